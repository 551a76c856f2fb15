/*
 * Runs the drawing, context and locking internals against a real X server. Some tests drive CZQXgl
 * and COpenGLDraw directly and judge the result by pixels read from the back buffer. Others go
 * through the exported calls and then cast the handle to CZQManager to look at its contexts,
 * renderers and fish-eye state. A frame has to be uploaded before a display call can succeed,
 * since the upload is what gives a sub-port its context. The tests share process-wide state: the
 * display connection, the GL lock, the live-object counts and the GLX version override.
 */
#include <gtest/gtest.h>

#include "COpenGLDraw.h"
#include "COpenGLRender.h"
#include "CZQDisplay.h"
#include "CZQManager.h"
#include "CZQXgl.h"
#include "PixoraGlobals.h"
#include "XTestWindow.h"

#include <pixora/Pixora.h>

#include <GL/glx.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Owns the test's X connection and the windows made through NewWindow. The windows go in TearDown,
// after the test body has ended and its local CZQXgl objects are gone, so a context does not
// outlive its window there.
class PixoraInternalGlx : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two connections are needed: the test's own, which makes the windows, and the library's
        // global one, which draws into them.
        if (!m_display.Get() || !g_ZQDispaly.GetDispaly())
            GTEST_SKIP() << "needs an X server (DISPLAY)";
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp; the list is then empty and the broken display
        // is not touched.
        for (Window w : m_windows)
            m_display.DestroyWindow(w);
    }
    void* NewWindow(int w, int h)
    {
        m_windows.push_back(m_display.CreateWindow(w, h));
        return XTestDisplay::Handle(m_windows.back());
    }

    XTestDisplay m_display;
    std::vector<Window> m_windows;
};

// Reads the back buffer of the current context (bottom row first).
std::vector<unsigned char> ReadBackBuffer(int w, int h)
{
    // The cast comes first so the whole product is computed as size_t and not as int.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    // Rows are padded to 4 bytes by default. With w = 5 a row would take 16 bytes and not 15,
    // which would overrun the buffer and shift the pixels.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Whether any pixel within one of (x, y) (from the bottom) is lit.
bool LitNear(const std::vector<unsigned char>& pixels, int w, int x, int y)
{
    // One pixel of slack absorbs differences in how drivers rasterize edges. There is no bounds
    // check, so x and y must lie at least one pixel inside the image. Red alone is tested, which
    // is enough for white on black.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (pixels[(static_cast<size_t>(y + dy) * w + (x + dx)) * 3] > 128)
                return true;
    return false;
}

int LitCount(const std::vector<unsigned char>& pixels)
{
    int n = 0;
    for (size_t i = 0; i < pixels.size(); i += 3)
        n += pixels[i] > 128 ? 1 : 0;
    return n;
}

// NDC to the pixel of a 64x64 window.
int Px(float f)
{
    // For example -0.5 becomes 16, 0 becomes 32 and 0.5 becomes 48. An input of 1.0 gives 64,
    // which is already outside the window.
    return static_cast<int>((f + 1.0f) * 32.0f);
}

} // namespace

TEST_F(PixoraInternalGlx, DisplayListDrawerDrawsItsShapes)
{
    void* hWnd = NewWindow(64, 64);
    CZQXgl xgl;
    // The context must be current before the GL calls below, as they act on the calling thread's
    // current context.
    ASSERT_EQ(xgl.ZQInit(hWnd), 1);
    ASSERT_EQ(xgl.ZQMakeCurrent(hWnd, 1), 1);
    glViewport(0, 0, 64, 64);
    glClearColor(0, 0, 0, 1);

    COpenGLDraw draw;
    tagZQPointF p1 = { 0.5f, 0.5f };
    tagZQPointF p2 = { -0.5f, -0.5f };
    // Without the unit lists nothing is drawn; circles and polygons need none.
    glClear(GL_COLOR_BUFFER_BIT);
    draw.SetColor(1, 1, 1, 1);
    EXPECT_EQ(draw.AddLine(&p1, &p2, 1.0f), 1);
    EXPECT_EQ(draw.AddRect(&p2, &p1, 1.0f, 0), 1);
    EXPECT_EQ(draw.AddArrow(&p1, &p2, 1.0f, 0), 1);
    // The three calls above report 1 although no pixel was lit, so their result does not tell
    // whether something was drawn.
    EXPECT_EQ(LitCount(ReadBackBuffer(64, 64)), 0);
    tagZQPointF centre = { 0.5f, 0.5f };
    // Circles take coordinates from 0 to 1, unlike lines and rectangles: centre 0.5 is pixel 32.
    // The radius is 32 pixels as well, so the corner point (4, 4), about 40 pixels away, stays
    // dark.
    EXPECT_EQ(draw.AddCircle(&centre, 0.5f, 0.5f, 0.0f, 1), 1);
    std::vector<unsigned char> disc = ReadBackBuffer(64, 64);
    EXPECT_TRUE(LitNear(disc, 64, 32, 32));
    EXPECT_FALSE(LitNear(disc, 64, 4, 4));

    ASSERT_EQ(draw.InitAll(), 1);
    const unsigned int lists[] = { draw.RecordList(), draw.LineList(), draw.RectList(), draw.ArrowList() };
    for (unsigned int nList : lists)
        EXPECT_NE(nList, 0u);
    // glIsList looks in the current context, so this confirms a real list and not just a stored
    // number.
    EXPECT_TRUE(glIsList(draw.LineList()));

    // A slanted line joins its own two points, not the mirrored diagonal.
    glClear(GL_COLOR_BUFFER_BIT);
    draw.SetColor(1, 1, 1, 1);
    draw.AddLine(&p1, &p2, 1.0f);
    std::vector<unsigned char> line = ReadBackBuffer(64, 64);
    // The line runs from pixel 16 to 48 on both axes. Pixel (40, 40) lies on it, (40, 24) lies on
    // the mirrored diagonal and (56, 56) lies past its end.
    EXPECT_TRUE(LitNear(line, 64, Px(0.25f), Px(0.25f)));
    EXPECT_TRUE(LitNear(line, 64, Px(-0.4f), Px(-0.4f)));
    EXPECT_FALSE(LitNear(line, 64, Px(0.25f), Px(-0.25f)));
    EXPECT_FALSE(LitNear(line, 64, Px(0.75f), Px(0.75f))) << "longer than the two points";

    // A recorded rectangle outline replays from the recording list.
    ASSERT_EQ(draw.Begin(), 1);
    draw.AddRect(&p2, &p1, 1.0f, 0);
    ASSERT_EQ(draw.End(), 1);
    // Clearing before the replay makes sure that lit pixels found afterwards come from Draw and
    // not from the slanted line.
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(LitCount(ReadBackBuffer(64, 64)), 0) << "recording draws nothing";
    draw.SetColor(1, 1, 1, 1);
    ASSERT_EQ(draw.Draw(), 1);
    std::vector<unsigned char> rect = ReadBackBuffer(64, 64);
    // The left edge sits at column 16 and the top edge just below row 48. The dark centre shows
    // that the last argument 0 gives an outline and no fill.
    EXPECT_TRUE(LitNear(rect, 64, Px(-0.5f), 32));
    EXPECT_TRUE(LitNear(rect, 64, 32, Px(0.5f) - 1));
    EXPECT_FALSE(LitNear(rect, 64, 32, 32));

    // An arrow from p2 to p1 with its head at p1, also when p1 lies below.
    tagZQPointF top = { 0.0f, 0.5f };
    tagZQPointF bottom = { 0.0f, -0.5f };
    glClear(GL_COLOR_BUFFER_BIT);
    draw.AddArrow(&bottom, &top, 1.0f, 0);
    std::vector<unsigned char> arrow = ReadBackBuffer(64, 64);
    EXPECT_TRUE(LitNear(arrow, 64, 32, 32));
    EXPECT_TRUE(LitNear(arrow, 64, 32, Px(-0.45f)));
    // Row 54 lies above the tip at row 48, so an arrow drawn too long would be caught.
    EXPECT_FALSE(LitNear(arrow, 64, 32, Px(0.7f)));

    // Polygon points also run from 0 to 1. The triangle spans pixels 16 to 48, so (32, 28) falls
    // inside it; read as NDC it would start at pixel 40 and miss that point.
    tagZQPointF a = { 0.25f, 0.25f }, b = { 0.75f, 0.25f }, c = { 0.5f, 0.75f };
    tagZQPointF* triangle[] = { &a, &b, &c };
    glClear(GL_COLOR_BUFFER_BIT);
    draw.SetColor(1, 1, 1, 1);
    EXPECT_EQ(draw.AddPolygon(triangle, 3, 1.0f, 1), 1);
    std::vector<unsigned char> polygon = ReadBackBuffer(64, 64);
    EXPECT_TRUE(LitNear(polygon, 64, 32, 28));
    EXPECT_FALSE(LitNear(polygon, 64, 10, 50));

    // The number is saved first because LineList returns 0 after DeInit, and glIsList needs the
    // old one.
    const unsigned int nLine = draw.LineList();
    ASSERT_EQ(draw.DeInit(), 1);
    EXPECT_FALSE(glIsList(nLine));
    EXPECT_EQ(draw.LineList(), 0u);
    EXPECT_EQ(draw.RecordList(), 0u);
    // A second DeInit finds nothing left to free and still succeeds. Both run before the context
    // is released, since lists can be deleted only in a current context.
    EXPECT_EQ(draw.DeInit(), 1);

    EXPECT_EQ(xgl.ZQMakeCurrent(hWnd, 0), 1);
}

TEST_F(PixoraInternalGlx, ContextIsMadeLazilyAndReleasingWithoutOneFails)
{
    void* hWnd = NewWindow(16, 16);
    CZQXgl xgl;
    EXPECT_EQ(xgl.ZQInit(nullptr), 0);
    ASSERT_EQ(xgl.ZQInit(hWnd), 1);
    // ZQInit prepares the window but makes no context; the first successful ZQMakeCurrent does.
    EXPECT_FALSE(xgl.HasContext());
    // Neither releasing nor binding with a null window may create a context as a side effect.
    EXPECT_EQ(xgl.ZQMakeCurrent(nullptr, 0), 0);
    EXPECT_EQ(xgl.ZQMakeCurrent(nullptr, 1), 0);
    EXPECT_FALSE(xgl.HasContext());
    ASSERT_EQ(xgl.ZQMakeCurrent(hWnd, 1), 1);
    EXPECT_TRUE(xgl.HasContext());
    EXPECT_EQ(xgl.GLXMajor(), 1);
    // A minor version above 2 matters because the framebuffer-config functions came with GLX 1.3.
    EXPECT_GT(xgl.GLXMinor(), 2);
    EXPECT_TRUE(glXIsDirect(g_ZQDispaly.GetDispaly(), glXGetCurrentContext()));
    EXPECT_EQ(xgl.ZQMakeCurrent(hWnd, 0), 1);
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    EXPECT_EQ(xgl.ZQSwap(nullptr), 0);
}

TEST_F(PixoraInternalGlx, AnnouncedResizeReadsAnUnchangedSizeTwice)
{
    void* hWnd = NewWindow(40, 30);
    CZQXgl xgl;
    ASSERT_EQ(xgl.ZQInit(hWnd), 1);
    int w = 0, h = 0;
    ASSERT_EQ(xgl.GetWndResolution(hWnd, &w, &h), 1);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);

    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(xgl.GetWndResolution(hWnd, &w, &h), 1);
    // The bounds of 40 ms here and 45 ms below do not overlap, so a cached answer and an announced
    // resize cannot both pass with the same timing.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40)) << "cached: no wait";

    // The announcement drops the shortcut for the next query, which takes the slow way although
    // the window kept its size.
    xgl.WndResolutionChange();
    start = std::chrono::steady_clock::now();
    ASSERT_EQ(xgl.GetWndResolution(hWnd, &w, &h), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
    EXPECT_EQ(w, 40);
}

// Two cameras' views: while one holds the GL lock, the other's display waits;
// when the holder releases the lock and asks for it again at once (a render
// job between its upload and its display), the waiting display draws first.
// Its draw callback runs under the lock and marks the order.
TEST_F(PixoraInternalGlx, DisplaysTakeTheGlLockInArrivalOrder)
{
    void* hWnd = NewWindow(16, 16);
    void* h = ZQ_CreateHandle();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(ZQ_Init(h, ZQ_PIXEL_FORMAT_MONO8, ZQ_RENDER_ENGINE_OPENGL, 0), 1);
    ASSERT_EQ(ZQ_AddSubPort(h, hWnd, 0, ZQ_EFFECT_NORMAL), 1);
    struct Order {
        std::mutex mutex;
        std::vector<int> marks;
        // The marks are added from two threads, hence the mutex. The callback has no captures, so
        // it can be passed as a plain function pointer and reaches this object through its user
        // argument.
        void Add(int who)
        {
            std::lock_guard<std::mutex> guard(mutex);
            marks.push_back(who);
        }
    } order;
    ASSERT_EQ(ZQ_SetCallBack(
                  h, 0, 1,
                  [](void* user, unsigned int, unsigned int, void*, unsigned int, unsigned int) {
                      static_cast<Order*>(user)->Add(1);
                  },
                  &order),
        1);
    std::vector<unsigned char> frame(16 * 16, 128);
    // The upload comes before the lock is taken, so the second thread has a frame ready and needs
    // just the lock to draw.
    ASSERT_EQ(ZQ_UpdateFrameData(h, frame.data(), 16, 16, nullptr), 1);

    g_csContext.Lock();
    int drawn = 0;
    std::thread other([&] { drawn = ZQ_Display(h, 0, hWnd); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g_csContext.WaitingCount() != 1 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The release below must not happen before the other thread is queued; otherwise this thread
    // could take the lock again first and the order would prove nothing.
    ASSERT_EQ(g_csContext.WaitingCount(), 1u);
    g_csContext.UnLock();
    // The waiter was queued first, so this request goes behind it and the marks read 1, 0. A lock
    // that let the releasing thread back in would give 0, 1.
    g_csContext.Lock();
    order.Add(0);
    g_csContext.UnLock();
    other.join();
    EXPECT_EQ(drawn, 1);
    // The marks are read without the mutex because the join has ended the only other writer.
    EXPECT_EQ(order.marks, (std::vector<int> { 1, 0 }));
    EXPECT_EQ(ZQ_DestroyHandle(h), 1);
}

// Tear-down frees sub-ports with a context and sub-ports added after the last
// upload (no context yet) alike.
TEST_F(PixoraInternalGlx, TearDownFreesSubPortsWithAndWithoutContext)
{
    // The counts cover the whole process, so the test compares against their values at the start.
    const int nContexts = CZQXgl::LiveCount();
    const int nRenderers = COpenGLRender::LiveCount();
    void* hFirst = NewWindow(16, 16);
    void* hSecond = NewWindow(16, 16);
    void* h = ZQ_CreateHandle();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(ZQ_Init(h, ZQ_PIXEL_FORMAT_MONO8, ZQ_RENDER_ENGINE_OPENGL, 0), 1);
    ASSERT_EQ(ZQ_AddSubPort(h, hFirst, 2, ZQ_EFFECT_NORMAL), 1);
    std::vector<unsigned char> frame(16 * 16, 128);
    ASSERT_EQ(ZQ_UpdateFrameData(h, frame.data(), 16, 16, nullptr), 1);
    // This sub-port arrives after the upload, so it has a context object but no GL context inside
    // it, while sub-port 2 has both.
    ASSERT_EQ(ZQ_AddSubPort(h, hSecond, 7, ZQ_EFFECT_NORMAL), 1);
    auto* pManager = static_cast<CZQManager*>(h);
    EXPECT_TRUE(pManager->Context(2)->HasContext());
    EXPECT_FALSE(pManager->Context(7)->HasContext());
    EXPECT_EQ(CZQXgl::LiveCount(), nContexts + 2);
    EXPECT_EQ(COpenGLRender::LiveCount(), nRenderers + 2);
    ASSERT_EQ(ZQ_DestroyHandle(h), 1);
    EXPECT_EQ(CZQXgl::LiveCount(), nContexts);
    EXPECT_EQ(COpenGLRender::LiveCount(), nRenderers);
}

// The display call hands the fish-eye state to the program in the slot order
// of the interface; PTZ effects get the PTZ zoom in slot 4.
TEST_F(PixoraInternalGlx, DisplayPushesTheFishEyeStateIntoTheRenderer)
{
    void* hWnd = NewWindow(16, 16);
    void* h = NOX_CreateHandle();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(NOX_Init(h, ZQ_PIXEL_FORMAT_YV12, 0), 1);
    ASSERT_EQ(NOX_AddSubPortEx(h, hWnd, 3, ZQ_EFFECT_PTZ_FLOOR), 1);
    ASSERT_EQ(NOX_AddSubPort(h, 3, ZQ_EFFECT_PTZ_FLOOR), 1);
    ASSERT_EQ(NOX_FEC_UpDateCircyeParam(h, 3, 0.1f, 0.9f, 0.2f, 0.8f), 1);
    ASSERT_EQ(NOX_FEC_UpDateRangeParam(h, 3, 0.5f), 1);
    ASSERT_EQ(NOX_FEC_UpDatePTZPosition(h, 3, 0.5f, 0.3f), 1);
    // YV12 takes one full plane and two quarter planes: 256 + 64 + 64 = 384 bytes for 16x16.
    std::vector<unsigned char> frame(16 * 16 * 3 / 2, 128);
    ASSERT_EQ(NOX_UpdateFrameData(h, frame.data(), 16, 16), 1);
    // The display call copies the state into the renderer, so the values are read after it.
    ASSERT_EQ(NOX_Display(h, 3, hWnd, 0), 1);

    auto* pManager = static_cast<CZQManager*>(h);
    const CZQManager::FishState state = pManager->GetFishState(3);
    const float* pValues = static_cast<COpenGLRender*>(pManager->Renderer(3))->FishParams();
    ASSERT_NE(pValues, nullptr);
    // Slots 0 to 3 hold the circle, slot 4 the zoom from range 0.5 (1 + 7 * 0.5 = 4.5), and slots
    // 5 to 8 the two cosine and sine pairs.
    const float expected[9]
        = { 0.1f, 0.9f, 0.2f, 0.8f, 4.5f, state.fHCos, state.fHSin, state.fVCos, state.fVSin };
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(pValues[i], expected[i]) << "slot " << i;
    // The point (0.5, 0.3) lies straight above the centre, which a floor mount turns into a
    // horizontal cosine of -1.
    EXPECT_FLOAT_EQ(state.fHCos, -1.0f);
    // Nine slots are numbered 0 to 8, so 9 is the first one refused.
    EXPECT_EQ(ZQ_SetFishParam(h, 3, 1.0f, 9), 0);
    EXPECT_EQ(ZQ_SetFishParam(h, 3, 0.25f, 0), 1);
    // The pointer fetched earlier sees the new value, so it refers to the renderer's own array and
    // not to a copy.
    EXPECT_FLOAT_EQ(pValues[0], 0.25f);
    EXPECT_EQ(ZQ_DestroyHandle(h), 1);
}

namespace {
int g_nXErrors = 0;
// Xlib's default handler ends the process on a protocol error. Returning from this one lets a
// refused context come back as a failed call; Xlib ignores the returned number.
int CountXError(Display*, XErrorEvent*)
{
    ++g_nXErrors;
    return 0;
}
} // namespace

// A GLX 1.2 server gets the visual path and an indirect context. Servers that
// refuse indirect contexts (Xvfb without +iglx) make the upload fail cleanly.
TEST_F(PixoraInternalGlx, GLX12UsesTheVisualPathWithAnIndirectContext)
{
    void* hWnd = NewWindow(16, 16);
    XErrorHandler previous = XSetErrorHandler(&CountXError);
    g_nXErrors = 0;
    // The override is static and applies beyond this handle, so it is set before the handle is
    // made and reset at the end.
    CZQXgl::SetVersionOverride(1, 2);
    void* h = ZQ_CreateHandle();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(ZQ_Init(h, ZQ_PIXEL_FORMAT_RGB8, ZQ_RENDER_ENGINE_OPENGL, 0), 1);
    ASSERT_EQ(ZQ_AddSubPort(h, hWnd, 0, ZQ_EFFECT_NORMAL), 1);
    std::vector<unsigned char> frame(16 * 16 * 3, 200);
    // The result is kept and not asserted at once, because success depends on whether the server
    // allows indirect contexts.
    const int nUploaded = ZQ_UpdateFrameData(h, frame.data(), 16, 16, nullptr);
    auto* pManager = static_cast<CZQManager*>(h);
    CZQXgl* pXgl = pManager->Context(0);
    EXPECT_EQ(pXgl->GLXMinor(), 2);
    if (pXgl->HasContext()) {
        EXPECT_EQ(nUploaded, 1);
        // The context is bound by hand because glXGetCurrentContext reports the binding of the
        // calling thread.
        ASSERT_EQ(pXgl->ZQMakeCurrent(hWnd, 1), 1);
        EXPECT_FALSE(glXIsDirect(g_ZQDispaly.GetDispaly(), glXGetCurrentContext()));
        EXPECT_EQ(pXgl->ZQMakeCurrent(hWnd, 0), 1);
        EXPECT_EQ(ZQ_Display(h, 0, hWnd), 1);
    } else {
        EXPECT_EQ(nUploaded, 0);
        EXPECT_EQ(ZQ_Display(h, 0, hWnd), 0);
    }
    EXPECT_EQ(ZQ_DestroyHandle(h), 1);
    CZQXgl::SetVersionOverride(0, 0);
    // X errors arrive asynchronously. XSync waits for the pending ones while the counting handler
    // is still installed; restoring the old handler first could let a late error end the process.
    XSync(g_ZQDispaly.GetDispaly(), False);
    XSetErrorHandler(previous);
}
