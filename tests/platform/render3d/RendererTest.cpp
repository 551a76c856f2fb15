// The 3D renderers against their headers, drawing into real windows under
// Xvfb: cloud drawing and read-back, resize, camera reset, profile line
// keeping, parameters, bounded read-back, destroyed handles; the kind-0
// names alike.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Beamcast.h"
#include "Lumo3DRender.h"
#include "Render3DSim.h"
#include "RenderWindow.h"
#include "VeskCameraControl.h"
#include "VeskCameraSim.h"

// Last: the X11 headers define names that Qt uses.
#include <GL/glx.h>

namespace {

// Drives two renderer interfaces, Q9T_ and LUMO_3DRENDER_, through handles bound to real X11
// windows, and checks the result by status codes, by counters read through Render3DSim_ and by the
// pixels on screen. A test sends points or parameters, waits in settle() for a frame begun after
// the change, then grabs the window and counts the pixels that are not background. Grabbing
// without settling could show an older frame. The fixture gives its tests a fresh window and
// handle, while the plain TESTs build their own. The simulator's counters are shared by the whole
// process, so tests that expect exact counts reset them first.
constexpr int kW = 320, kH = 240;

// A square patch with a bump in the middle: heights 0..50.
std::vector<float> bumpCloud(int n, float dx = 0)
{
    // Centres the patch on the origin, so the point at i = j = n/2 has r2 = 0 and height 50. The
    // divisor is about (n/4) squared: for n = 120 it is 900, which gives a height of 50/e, about
    // 18.4, at 30 units from the centre and almost 0 at the corners. It is an integer division, so
    // n must be at least 4; a smaller n divides by zero.
    std::vector<float> v;
    v.reserve(size_t(n) * n * 3);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = float(i) - n / 2.0f, y = float(j) - n / 2.0f;
            const float r2 = (x * x + y * y) / float(n * n / 16);
            v.push_back(x + dx);
            v.push_back(y);
            v.push_back(50.0f * std::exp(-r2));
        }
    return v;
}

// All three channels must be dark, so a pure blue point (0, 0, 255) still counts as drawn. White
// counts as drawn too, which makes an uncleared window fail the checks for zero lit pixels.
bool isBackground(QRgb p)
{
    // The renderer clears to a dark grey; the test window is white.
    return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40;
}

// Counts pixels that are not background. A given area has to lie inside the image, because pixel()
// has no meaningful answer outside it.
int litPixels(const QImage& img, QRect area = QRect())
{
    // A default QRect is null and stands for the whole image.
    if (area.isNull())
        area = img.rect();
    int n = 0;
    // bottom() and right() are the last row and column inside the rectangle, hence <=. QRect(0, 0,
    // 80, 240) runs to column 79 and row 239.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!isBackground(img.pixel(x, y)))
                ++n;
    return n;
}

QString shotPath(const char* name)
{
    // QStringLiteral needs TARVO_SHOT_DIR to be defined as a string literal. mkpath creates
    // missing parents and also succeeds when the directory is already there, so any test may be
    // the first to save a picture.
    QDir dir(QStringLiteral(TARVO_SHOT_DIR));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(QString::fromLatin1(name));
}

// Owns one window and one renderer bound to it for the length of a test. TearDown runs before the
// members are destroyed, so the renderer goes away while its window still exists.
class Renderer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp and keeps the test body from running. TearDown still runs
        // and finds the handle null.
        if (!m_win.ok())
            GTEST_SKIP() << "no X display";
        // Comes before the create, so the counts and the log of a test start with its own
        // Q9T_CreateHandle.
        Render3DSim_Reset();
        ASSERT_EQ(Q9T_CreateHandle(&m_handle, m_win.id(), 0, kW, kH), Q9T_OK);
    }
    void TearDown() override
    {
        // Null when SetUp did not get as far as creating a renderer, or when the test destroyed it
        // and cleared the member.
        if (m_handle)
            Q9T_DestroyHandle(m_handle);
    }
    // Sends the floats as x, y, z triples, with the length in bytes: 120 x 120 points are 43200
    // floats or 172800 bytes. A failing ASSERT leaves this helper only, and the calling test goes
    // on.
    void update(const std::vector<float>& v, int type = Q9T_DATA_POINT_CLOUD)
    {
        ASSERT_EQ(Q9T_UpdateData(m_handle, type, const_cast<float*>(v.data()), int(v.size() * 4)), Q9T_OK);
    }
    QImage shot()
    {
        // EXPECT and not ASSERT, since ASSERT can be used only in functions returning void. After
        // a timeout the window is grabbed all the same, so the pixel checks of the caller report
        // too.
        EXPECT_TRUE(RenderWindow::settle(m_handle));
        return m_win.grab(kW, kH);
    }

    // Built before SetUp runs, which needs its id to create the renderer.
    RenderWindow m_win { kW, kH };
    void* m_handle = nullptr;
};

// Takes an empty picture first, so that the lit pixels counted later can come only from the cloud.
TEST_F(Renderer, DrawsTheCloudColouredByHeight)
{
    unsigned long window = 0;
    int w = 0, h = 0;
    ASSERT_EQ(Render3DSim_GetBinding(m_handle, &window, &w, &h), Q9T_OK);
    EXPECT_EQ(window, m_win.window());
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);

    const QImage empty = shot();
    EXPECT_EQ(litPixels(empty), 0);
    // Guards the check above: if white passed for background, a window never drawn into would look
    // empty as well.
    EXPECT_FALSE(isBackground(qRgb(255, 255, 255)));
    EXPECT_TRUE(isBackground(empty.pixel(kW / 2, kH / 2))) << "the renderer has not cleared the window";

    update(bumpCloud(120));
    const QImage img = shot();
    img.save(shotPath("renderer_cloud.png"));
    // Fitted to the window: points spread over most of it.
    EXPECT_GT(litPixels(img), kW * kH / 4);
    // The left quarter is columns 0 to 79 and the right quarter columns 240 to 319. Points in both
    // show that the view spans the width and is not a small blob in the middle.
    EXPECT_GT(litPixels(img, QRect(0, 0, kW / 4, kH)), 0);
    EXPECT_GT(litPixels(img, QRect(kW * 3 / 4, 0, kW / 4, kH)), 0);
    // Low points blue, the top of the bump red.
    int blue = 0, red = 0;
    // Adds the conditions as 0 or 1. The limits leave a wide gap between the two colours, and far
    // fewer red pixels are asked for because only the tip of the bump is near the top of the
    // range.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const QRgb p = img.pixel(x, y);
            blue += qBlue(p) > 200 && qRed(p) < 60;
            red += qRed(p) > 200 && qBlue(p) < 60 && qGreen(p) < 100;
        }
    EXPECT_GT(blue, 100);
    EXPECT_GT(red, 10);
    // Both calls of shot() waited for at least one further frame.
    EXPECT_GE(Render3DSim_FramesDrawn(m_handle), 2u);
}

TEST_F(Renderer, ExposureRedraws)
{
    update(bumpCloud(40));
    // Gets the cloud on screen before the count is read, so the wait below starts from a window
    // that already shows it.
    ASSERT_TRUE(RenderWindow::settle(m_handle));
    const uint64_t before = Render3DSim_FramesDrawn(m_handle);
    // Width and height 0 reach to the window's far edges, and True asks the server for Expose
    // events. The test makes no redraw call here, so the renderer has to react to the event.
    XClearArea(m_win.display(), m_win.window(), 0, 0, 0, 0, True);
    // Xlib buffers requests. Without the flush the clear could stay in this process while the test
    // waits for a frame that nothing has triggered.
    XFlush(m_win.display());
    EXPECT_EQ(Render3DSim_WaitFrames(m_handle, before + 1, 5000), 0);
    EXPECT_GT(litPixels(m_win.grab(kW, kH)), 0);
}

TEST_F(Renderer, ResizeLimitsTheDrawingToTheNewSize)
{
    update(bumpCloud(120));
    ASSERT_GT(litPixels(shot()), 0);
    // Changes the size the renderer draws at; the X window itself keeps its 320 x 240 pixels, so
    // the grab still covers the old area.
    ASSERT_EQ(Q9T_ResizeWindow(m_handle, kW / 2, kH / 2), Q9T_OK);
    int w = 0, h = 0;
    ASSERT_EQ(Render3DSim_GetBinding(m_handle, nullptr, &w, &h), Q9T_OK);
    EXPECT_EQ(w, kW / 2);
    EXPECT_EQ(h, kH / 2);
    const QImage img = shot();
    img.save(shotPath("renderer_resized.png"));
    // The drawing fills the lower left quarter, from the window's corner;
    // the rest is cleared.
    EXPECT_GT(litPixels(img, QRect(0, kH / 2, kW / 2, kH / 2)), kW * kH / 32);
    // Rows 0 to 117 and columns 162 to 319 must be empty. Two pixels next to the border of the 160
    // x 120 drawing are left unchecked.
    EXPECT_EQ(litPixels(img, QRect(0, 0, kW, kH / 2 - 2)), 0);
    EXPECT_EQ(litPixels(img, QRect(kW / 2 + 2, 0, kW / 2 - 2, kH)), 0);

    // Zero in either direction, a negative size and one above the maximum are all refused.
    for (auto size : { std::pair<int, int> { 0, 10 }, { 10, 0 }, { -1, 10 }, { Q9T_WINDOW_MAX + 1, 10 } })
        EXPECT_EQ(Q9T_ResizeWindow(m_handle, size.first, size.second), Q9T_ERR_PARAMETER);
    // Reads the binding again to show that the refused sizes did not replace the width of 160.
    ASSERT_EQ(Render3DSim_GetBinding(m_handle, nullptr, &w, &h), Q9T_OK);
    EXPECT_EQ(w, kW / 2);
}

TEST_F(Renderer, ResetCameraFitsTheDataShownNow)
{
    update(bumpCloud(60));
    // At least 4800 of the 76800 pixels. The same limit is used after the reset, so the new cloud
    // must be fitted about as well as the first.
    ASSERT_GT(litPixels(shot()), kW * kH / 16);
    // New data far away stay out of the fitted view until the reset.
    update(bumpCloud(60, 5000));
    // The first cloud spans x from -30 to 29 and the new one from 4970 to 5029, so a view that has
    // not moved shows none of it.
    EXPECT_EQ(litPixels(shot()), 0);
    ASSERT_EQ(Q9T_ResetCamera(m_handle), Q9T_OK);
    EXPECT_GT(litPixels(shot()), kW * kH / 16);
}

// Counts points to see how many lines are held. The steps build on each other, so their order
// matters.
TEST_F(Renderer, ProfileLinesKeepTheLastLineNum)
{
    uint64_t points = 0;
    ASSERT_EQ(Q9T_SetParam(m_handle, "LineNum", "5"), Q9T_OK);
    std::vector<float> line;
    // Eight lines of ten points are sent with a limit of 5, so the three oldest drop out and 50
    // points stay. The vector still holds the last line after the loop and is sent again further
    // down.
    for (int l = 0; l < 8; ++l) {
        line.clear();
        for (int i = 0; i < 10; ++i)
            line.insert(line.end(), { float(i), float(l), float(i % 3) });
        update(line, Q9T_DATA_PROFILE_LINE);
    }
    ASSERT_EQ(Render3DSim_PointCount(m_handle, &points), Q9T_OK);
    EXPECT_EQ(points, 50u);
    EXPECT_GT(litPixels(shot()), 0);

    // Runs on the state left by the case before. Limit 3 cuts 50 points to 30, and raising it to
    // 10 brings no dropped line back. Text that is no number, zero and negative values all act as
    // a limit of one line, leaving 10.
    struct Case {
        const char* lineNum;
        uint64_t points;
    } cases[] = { { "3", 30 }, { "10", 30 }, { "abc", 10 }, { "0", 10 }, { "-4", 10 } };
    for (const Case& c : cases) {
        ASSERT_EQ(Q9T_SetParam(m_handle, "LineNum", c.lineNum), Q9T_OK);
        ASSERT_EQ(Render3DSim_PointCount(m_handle, &points), Q9T_OK);
        EXPECT_EQ(points, c.points) << c.lineNum;
    }
    // With room again, the one line left and the one sent now make 20 points.
    ASSERT_EQ(Q9T_SetParam(m_handle, "LineNum", "1000"), Q9T_OK);
    update(line, Q9T_DATA_PROFILE_LINE);
    ASSERT_EQ(Render3DSim_PointCount(m_handle, &points), Q9T_OK);
    EXPECT_EQ(points, 20u);
    // A cloud replaces the lines, and a line replaces the cloud.
    update(bumpCloud(4));
    ASSERT_EQ(Render3DSim_PointCount(m_handle, &points), Q9T_OK);
    EXPECT_EQ(points, 16u);
    // Yields 10 and not 20 or 30: the lines held before the cloud do not come back.
    update(line, Q9T_DATA_PROFILE_LINE);
    ASSERT_EQ(Render3DSim_PointCount(m_handle, &points), Q9T_OK);
    EXPECT_EQ(points, 10u);
}

TEST_F(Renderer, ParametersReadBackAsGiven)
{
    // Values are kept as text and not checked against a type, so "not a number" reads back
    // unchanged. The defaults are read before the first set, which works because the fixture's
    // handle is new and no key appears twice.
    struct Case {
        const char* key;
        const char* byDefault;
        const char* value;
    } cases[] = {
        { "Rate", "2", "5" },
        { "UserMaxZ", "0", "1200" },
        { "UserMinZ", "0", "-35" },
        { "ColorRangeType", "0", "1" },
        { "ExpanRatio", "20", "35" },
        { "NoisePercent_Up", "0.0005", "0.25" },
        { "NoisePercent_Down", "0.01", "0.125" },
        { "LineNum", "1000", "12" },
        { "IsSaveImage", "0", "not a number" },
    };
    char out[Q9T_PARAM_TEXT_MAX];
    for (const Case& c : cases) {
        ASSERT_EQ(Q9T_GetParam(m_handle, c.key, out), Q9T_OK) << c.key;
        EXPECT_STREQ(out, c.byDefault) << c.key;
        ASSERT_EQ(Q9T_SetParam(m_handle, c.key, c.value), Q9T_OK) << c.key;
        ASSERT_EQ(Q9T_GetParam(m_handle, c.key, out), Q9T_OK) << c.key;
        EXPECT_STREQ(out, c.value) << c.key;
    }
    // Keys must match exactly: a different case, an empty key and a trailing space are all
    // unknown.
    for (const char* key : { "rate", "Unknown", "", "LineNum " }) {
        EXPECT_EQ(Q9T_SetParam(m_handle, key, "1"), Q9T_ERR_UNKNOWN_KEY) << key;
        // Filled beforehand to show that a refused read leaves the caller's buffer alone.
        std::strcpy(out, "kept");
        EXPECT_EQ(Q9T_GetParam(m_handle, key, out), Q9T_ERR_UNKNOWN_KEY) << key;
        EXPECT_STREQ(out, "kept");
    }
    EXPECT_EQ(Q9T_SetParam(m_handle, nullptr, "1"), Q9T_ERR_PARAMETER);
    EXPECT_EQ(Q9T_SetParam(m_handle, "Rate", nullptr), Q9T_ERR_PARAMETER);
    EXPECT_EQ(Q9T_GetParam(m_handle, "Rate", nullptr), Q9T_ERR_PARAMETER);
    EXPECT_EQ(Q9T_GetParam(m_handle, nullptr, out), Q9T_ERR_PARAMETER);
}

TEST_F(Renderer, GetParamWritesAtMostTheTextMaximum)
{
    // The maximum includes the terminating null, so the longest value that fits has one character
    // less.
    const std::string longest(Q9T_PARAM_TEXT_MAX - 1, '7');
    ASSERT_EQ(Q9T_SetParam(m_handle, "UserMaxZ", longest.c_str()), Q9T_OK);
    const std::string tooLong(Q9T_PARAM_TEXT_MAX, '8');
    EXPECT_EQ(Q9T_SetParam(m_handle, "UserMaxZ", tooLong.c_str()), Q9T_ERR_VALUE_TOO_LONG);
    // Both the key and the value are bad here; the unknown key is the one reported.
    EXPECT_EQ(Q9T_SetParam(m_handle, "Nonsense", tooLong.c_str()), Q9T_ERR_UNKNOWN_KEY);

    // The 32 bytes beyond the maximum hold a known pattern, so a write past the end changes one of
    // them.
    unsigned char buf[Q9T_PARAM_TEXT_MAX + 32];
    std::memset(buf, 0xAA, sizeof buf);
    ASSERT_EQ(Q9T_GetParam(m_handle, "UserMaxZ", reinterpret_cast<char*>(buf)), Q9T_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf)), longest) << "the refused value must not replace it";
    for (size_t i = Q9T_PARAM_TEXT_MAX; i < sizeof buf; ++i)
        ASSERT_EQ(buf[i], 0xAA) << "byte " << i << " written past the maximum";
}

TEST_F(Renderer, ColourRangeFollowsTheRangeKeys)
{
    // Heights 0..999, one point each.
    std::vector<float> v;
    // The height equals the index, so leaving out the k lowest of the 1000 points gives k as the
    // low end, and leaving out the k highest gives 999 - k. The x and y values only spread the
    // points over a grid 40 wide.
    for (int i = 0; i < 1000; ++i)
        v.insert(v.end(), { float(i % 40), float(i / 40), float(i) });
    update(v);
    // The NoisePercent keys are fractions of the point count: 0.01 leaves out 10 points, so the
    // high end is 989, and 0.5 leaves out 500, giving 499. Text that is no number counts as 0, and
    // a fraction of 2 ends with both limits at the highest point. With ColorRangeType 1 the User
    // keys set the range and the heights play no part.
    struct Case {
        std::vector<std::pair<const char*, const char*>> params;
        float low, high;
    } cases[] = {
        { {}, 10, 999 }, // defaults: lowest 1 % and highest 0.05 % (none of 1000) left out
        { { { "NoisePercent_Up", "0.01" } }, 10, 989 },
        { { { "NoisePercent_Down", "0" }, { "NoisePercent_Up", "0" } }, 0, 999 },
        { { { "NoisePercent_Down", "junk" }, { "NoisePercent_Up", "0.5" } }, 0, 499 },
        { { { "NoisePercent_Down", "2" }, { "NoisePercent_Up", "2" } }, 999, 999 },
        { { { "ColorRangeType", "1" }, { "UserMinZ", "100" }, { "UserMaxZ", "200" } }, 100, 200 },
        { { { "ColorRangeType", "1" }, { "UserMinZ", "x" }, { "UserMaxZ", "64.5" } }, 0, 64.5f },
    };
    for (const Case& c : cases) {
        // Parameters stay on the handle from case to case, so the three keys are set back first.
        // The User keys need no reset, because they matter only with type 1 and both of those
        // cases set them.
        for (auto kv : std::initializer_list<std::pair<const char*, const char*>> { { "ColorRangeType", "0" },
                 { "NoisePercent_Up", "0.0005" }, { "NoisePercent_Down", "0.01" } })
            ASSERT_EQ(Q9T_SetParam(m_handle, kv.first, kv.second), Q9T_OK);
        for (auto kv : c.params)
            ASSERT_EQ(Q9T_SetParam(m_handle, kv.first, kv.second), Q9T_OK);
        // No case expects -1, so a value that was not written fails the comparison.
        float low = -1, high = -1;
        ASSERT_EQ(Render3DSim_ColourRange(m_handle, &low, &high), Q9T_OK);
        EXPECT_FLOAT_EQ(low, c.low);
        EXPECT_FLOAT_EQ(high, c.high);
    }
}

TEST_F(Renderer, BadDataIsRefusedAndChangesNothing)
{
    const auto cloud = bumpCloud(10);
    update(cloud);
    float three[3] = { 1, 2, 3 };
    // A point takes 12 bytes, so a length of 11 is refused, as are a negative length and a null
    // pointer with a length above 0. The other rows use type values that are not accepted.
    struct Case {
        int type;
        void* data;
        int length;
        int status;
    } cases[] = {
        { 2, three, 12, Q9T_ERR_DATA_TYPE },
        { 0, three, 12, Q9T_ERR_DATA_TYPE },
        { -1, three, 12, Q9T_ERR_DATA_TYPE },
        { Q9T_DATA_POINT_CLOUD, three, 11, Q9T_ERR_PARAMETER },
        { Q9T_DATA_POINT_CLOUD, three, -12, Q9T_ERR_PARAMETER },
        { Q9T_DATA_POINT_CLOUD, nullptr, 12, Q9T_ERR_PARAMETER },
        { Q9T_DATA_PROFILE_LINE, nullptr, 24, Q9T_ERR_PARAMETER },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Q9T_UpdateData(m_handle, c.type, c.data, c.length), c.status) << c.type << " " << c.length;
        uint64_t points = 0;
        ASSERT_EQ(Render3DSim_PointCount(m_handle, &points), Q9T_OK);
        // The 10 x 10 cloud sent first is still held after each refusal.
        EXPECT_EQ(points, 100u);
    }
    // Non-finite samples are not drawn.
    float bad[9] = { NAN, 0, 0, 0, INFINITY, 0, 1, 1, 1 };
    // Two of the three points hold a NaN or an infinity and are dropped; the call itself succeeds.
    ASSERT_EQ(Q9T_UpdateData(m_handle, Q9T_DATA_POINT_CLOUD, bad, int(sizeof bad)), Q9T_OK);
    uint64_t points = 0;
    ASSERT_EQ(Render3DSim_PointCount(m_handle, &points), Q9T_OK);
    EXPECT_EQ(points, 1u);
    // Null with length 0 is valid and empties the renderer, unlike null with a length.
    EXPECT_EQ(Q9T_UpdateData(m_handle, Q9T_DATA_POINT_CLOUD, nullptr, 0), Q9T_OK);
    ASSERT_EQ(Render3DSim_PointCount(m_handle, &points), Q9T_OK);
    EXPECT_EQ(points, 0u);
}

TEST_F(Renderer, CallsOnADestroyedHandleAreRefusedAndCounted)
{
    update(bumpCloud(10));
    // Keeps the value after the destroy. The member is cleared so that TearDown does not add a
    // further refused call.
    void* h = m_handle;
    ASSERT_EQ(Q9T_DestroyHandle(h), Q9T_OK);
    m_handle = nullptr;
    EXPECT_EQ(Render3DSim_LiveHandles(), 0u);
    float p[3] = { 0, 0, 0 };
    char out[Q9T_PARAM_TEXT_MAX];
    // A braced list is evaluated from left to right. The eight calls include two more destroys,
    // which gives the 8 destroyed-handle calls and 2 second destroys expected below.
    const int statuses[] = {
        Q9T_DestroyHandle(h),
        Q9T_ResizeWindow(h, 10, 10),
        Q9T_ResetCamera(h),
        Q9T_UpdateData(h, Q9T_DATA_POINT_CLOUD, p, 12),
        Q9T_SetModelData(h, Q9T_DATA_POINT_CLOUD, p, 12),
        Q9T_SetParam(h, "Rate", "1"),
        Q9T_GetParam(h, "Rate", out),
        Q9T_DestroyHandle(h),
    };
    for (int st : statuses)
        EXPECT_EQ(st, Q9T_ERR_BAD_HANDLE);
    EXPECT_EQ(Render3DSim_DestroyedHandleCalls(), 8u);
    EXPECT_EQ(Render3DSim_SecondDestroys(), 2u);
    EXPECT_EQ(Render3DSim_UnknownHandleCalls(), 0u);

    // Values that never were handles: null, a pointer to real memory, an
    // address just beside a handle.
    int local = 0;
    for (void* bogus : { static_cast<void*>(nullptr), static_cast<void*>(&local),
             static_cast<void*>(static_cast<char*>(h) + 1) })
        EXPECT_EQ(Q9T_ResetCamera(bogus), Q9T_ERR_BAD_HANDLE);
    EXPECT_EQ(Render3DSim_UnknownHandleCalls(), 3u);
    // Values that never were handles are counted apart, so this number has not moved.
    EXPECT_EQ(Render3DSim_DestroyedHandleCalls(), 8u);

    // A new renderer never gets the destroyed handle's value back.
    void* again = nullptr;
    ASSERT_EQ(Q9T_CreateHandle(&again, m_win.id(), 0, kW, kH), Q9T_OK);
    EXPECT_NE(again, h);
    EXPECT_EQ(Q9T_ResetCamera(h), Q9T_ERR_BAD_HANDLE);
    EXPECT_EQ(Q9T_ResetCamera(again), Q9T_OK);
    EXPECT_EQ(Q9T_DestroyHandle(again), Q9T_OK);
    // Refused calls count too: the first destroy, the two refused ones and that of the new
    // renderer.
    EXPECT_EQ(Render3DSim_CallCount("Q9T_DestroyHandle"), 4u);
}

TEST_F(Renderer, CallLogNamesCallsAndStatuses)
{
    // A second reset in the test drops the entry for the create made in SetUp. The handle stays
    // usable, as the calls below show.
    Render3DSim_Reset();
    ASSERT_EQ(Q9T_SetParam(m_handle, "ExpanRatio", "30"), Q9T_OK);
    EXPECT_EQ(Q9T_SetParam(m_handle, "Bogus", "1"), Q9T_ERR_UNKNOWN_KEY);
    ASSERT_EQ(Render3DSim_CallLogSize(), 2u);
    char entry[256];
    ASSERT_EQ(Render3DSim_CallLogEntry(0, entry, sizeof entry), 0);
    EXPECT_NE(std::strstr(entry, "Q9T_SetParam"), nullptr);
    // An entry holds key=value and the returned status in hex; the second one shows the code for
    // the unknown key.
    EXPECT_NE(std::strstr(entry, "ExpanRatio=30 -> 0x0"), nullptr) << entry;
    ASSERT_EQ(Render3DSim_CallLogEntry(1, entry, sizeof entry), 0);
    EXPECT_NE(std::strstr(entry, "-> 0x80090006"), nullptr) << entry;
    // Valid indexes are 0 and 1 here; one past the end gives -1.
    EXPECT_EQ(Render3DSim_CallLogEntry(2, entry, sizeof entry), -1);
    EXPECT_EQ(Render3DSim_CallCount("Q9T_SetParam"), 2u);
    // The name "*" counts the calls of all functions together.
    EXPECT_EQ(Render3DSim_CallCount("*"), 2u);
}

TEST(RendererCreate, RefusesBadArgumentsLeavingNothing)
{
    RenderWindow win(64, 64);
    if (!win.ok())
        GTEST_SKIP() << "no X display";
    // The counters are not reset here, so the checks compare with the number of handles found at
    // the start.
    const uint32_t live = Render3DSim_LiveHandles();
    // A marker value: a failed create must leave the caller's variable as it was.
    void* h = reinterpret_cast<void*>(0x1234);
    struct Case {
        void** handle;
        void* window;
        int w, h;
        int status;
    } cases[] = {
        { nullptr, win.id(), 64, 64, Q9T_ERR_PARAMETER },
        { &h, nullptr, 64, 64, Q9T_ERR_PARAMETER },
        { &h, win.id(), 0, 64, Q9T_ERR_PARAMETER },
        { &h, win.id(), 64, -1, Q9T_ERR_PARAMETER },
        { &h, win.id(), Q9T_WINDOW_MAX + 1, 64, Q9T_ERR_PARAMETER },
        // An id no window has (the server hands out ids from its own base).
        { &h, reinterpret_cast<void*>(uintptr_t(win.window()) + 0x7777), 64, 64, Q9T_ERR_BAD_WINDOW },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Q9T_CreateHandle(c.handle, c.window, 0, c.w, c.h), c.status);
        EXPECT_EQ(h, reinterpret_cast<void*>(0x1234));
        EXPECT_EQ(Render3DSim_LiveHandles(), live);
    }
    // No display to connect to.
    const std::string display = std::getenv("DISPLAY");
    setenv("DISPLAY", ":9876", 1);
    // EXPECT lets the test run on to the line that restores DISPLAY. An ASSERT failing here would
    // leave the bad value for the tests that follow.
    EXPECT_EQ(Q9T_CreateHandle(&h, win.id(), 0, 64, 64), Q9T_ERR_NO_DISPLAY);
    void* lumo = nullptr;
    EXPECT_EQ(LUMO_3DRENDER_CreateHandle(&lumo, win.id(), 64, 64), LUMO_3DRENDER_ERR_NO_DISPLAY);
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(lumo, nullptr);
    EXPECT_EQ(Render3DSim_LiveHandles(), live);
}

// A window destroyed under a live renderer: the renderer goes on without
// touching the process (no X error ends it) and is destroyed normally.
TEST(RendererCreate, SurvivesItsWindowBeingDestroyed)
{
    // Held by pointer so that the window can be destroyed halfway through the test.
    auto win = std::make_unique<RenderWindow>(64, 64);
    if (!win->ok())
        GTEST_SKIP() << "no X display";
    void* h = nullptr;
    ASSERT_EQ(Q9T_CreateHandle(&h, win->id(), 0, 64, 64), Q9T_OK);
    const auto cloud = bumpCloud(8);
    ASSERT_EQ(
        Q9T_UpdateData(h, Q9T_DATA_POINT_CLOUD, const_cast<float*>(cloud.data()), int(cloud.size() * 4)),
        Q9T_OK);
    ASSERT_TRUE(RenderWindow::settle(h));
    win.reset();
    // Calls still succeed; nothing is drawn into the vanished window.
    EXPECT_EQ(Q9T_ResizeWindow(h, 32, 32), Q9T_OK);
    EXPECT_EQ(
        Q9T_UpdateData(h, Q9T_DATA_POINT_CLOUD, const_cast<float*>(cloud.data()), int(cloud.size() * 4)),
        Q9T_OK);
    const uint64_t frames = Render3DSim_FramesDrawn(h);
    Render3DSim_Redraw(h);
    // A non-zero result is wanted: the wait must time out. Asking for two more frames tolerates a
    // single one still being counted after the window has gone.
    EXPECT_NE(Render3DSim_WaitFrames(h, frames + 2, 400), 0);
    EXPECT_EQ(Q9T_DestroyHandle(h), Q9T_OK);
}

TEST(Lumo3DRender, DrawsAndCountsLikeTheProfileRenderer)
{
    RenderWindow win(kW, kH);
    if (!win.ok())
        GTEST_SKIP() << "no X display";
    Render3DSim_Reset();
    void* h = nullptr;
    ASSERT_EQ(LUMO_3DRENDER_CreateHandle(&h, win.id(), kW, kH), LUMO_3DRENDER_OK);
    auto cloud = bumpCloud(80);
    // An all-zero record does not mean black. Points painted black would pass for background and
    // the count of lit pixels below would fail.
    LUMO_3DRENDER_COLOR zero { 0, 0, 0 };
    ASSERT_EQ(LUMO_3DRENDER_UpdateData(
                  h, LUMO_3DRENDER_DATA_POINT_CLOUD, cloud.data(), int(cloud.size() * 4), &zero, 1, nullptr),
        LUMO_3DRENDER_OK);
    ASSERT_TRUE(RenderWindow::settle(h));
    QImage img = win.grab(kW, kH);
    img.save(shotPath("lumo_cloud.png"));
    EXPECT_GT(litPixels(img), kW * kH / 8);

    // One colour record that is not zero paints every point with it.
    LUMO_3DRENDER_COLOR green { 0, 255, 0 };
    ASSERT_EQ(LUMO_3DRENDER_UpdateData(
                  h, LUMO_3DRENDER_DATA_POINT_CLOUD, cloud.data(), int(cloud.size() * 4), &green, 1, nullptr),
        LUMO_3DRENDER_OK);
    ASSERT_TRUE(RenderWindow::settle(h));
    img = win.grab(kW, kH);
    // Each lit pixel must be exactly (0, 255, 0), so no colouring by height may show through. The
    // check on lit keeps an empty picture from passing.
    int lit = 0, notGreen = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const QRgb p = img.pixel(x, y);
            if (isBackground(p))
                continue;
            ++lit;
            notGreen += !(qGreen(p) == 255 && qRed(p) == 0 && qBlue(p) == 0);
        }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(notGreen, 0);

    // Type 1 is refused by LUMO_3DRENDER_UpdateData but accepted by LUMO_3DRENDER_SetModelData
    // further down.
    EXPECT_EQ(
        LUMO_3DRENDER_UpdateData(h, 1, cloud.data(), 12, &zero, 1, nullptr), LUMO_3DRENDER_ERR_DATA_TYPE);
    EXPECT_EQ(LUMO_3DRENDER_SetParam(h, "ExpanRatio", "10"), LUMO_3DRENDER_OK);
    EXPECT_EQ(LUMO_3DRENDER_SetParam(h, "Other", "10"), LUMO_3DRENDER_ERR_UNKNOWN_KEY);
    EXPECT_EQ(LUMO_3DRENDER_ResizeWindow(h, 100, 50), LUMO_3DRENDER_OK);
    int w = 0, hh = 0;
    ASSERT_EQ(Render3DSim_GetBinding(h, nullptr, &w, &hh), 0);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(hh, 50);
    // 24 bytes are two points. They are added to the 80 x 80 cloud instead of replacing it, which
    // makes 6402.
    ASSERT_EQ(LUMO_3DRENDER_SetModelData(h, 1, cloud.data(), 24, nullptr), LUMO_3DRENDER_OK);
    uint64_t points = 0;
    ASSERT_EQ(Render3DSim_PointCount(h, &points), 0);
    EXPECT_EQ(points, 80u * 80u + 2u);

    ASSERT_EQ(LUMO_3DRENDER_DestroyHandle(h), LUMO_3DRENDER_OK);
    EXPECT_EQ(LUMO_3DRENDER_DestroyHandle(h), LUMO_3DRENDER_ERR_BAD_HANDLE);
    EXPECT_EQ(LUMO_3DRENDER_SetParam(h, "Rate", "1"), LUMO_3DRENDER_ERR_BAD_HANDLE);
    // The second destroy and the SetParam after it are two calls on a destroyed handle, one of
    // them a destroy.
    EXPECT_EQ(Render3DSim_SecondDestroys(), 1u);
    EXPECT_EQ(Render3DSim_DestroyedHandleCalls(), 2u);
    EXPECT_EQ(Render3DSim_CallCount("LUMO_3DRENDER_DestroyHandle"), 2u);
    // Calls are counted under the name they were made by, so the other interface's destroy stays
    // at 0.
    EXPECT_EQ(Render3DSim_CallCount("Q9T_DestroyHandle"), 0u);
}

} // namespace

namespace {

// A profile frame of the virtual 3D camera, as the 3D view hands it on:
// the camera's own points drawn as one cloud.
TEST(RendererScene, DrawsAFrameOfTheVirtual3DCamera)
{
    RenderWindow win(kW, kH);
    if (!win.ok())
        GTEST_SKIP() << "no X display";
    ASSERT_EQ(VeskSim_LoadConfig(TARVO_SIM_DIR "/scene3d.ini"), VESK_OK);
    VESK_CC_DEVICE_INFO_LIST list;
    std::memset(&list, 0, sizeof list);
    ASSERT_EQ(VESK_CC_EnumDevices(VESK_TL_GIGE, &list), VESK_OK);
    ASSERT_GE(list.nDeviceNum, 1u);
    void* cam = nullptr;
    ASSERT_EQ(VESK_CC_CreateHandle(&cam, list.pDeviceInfo[0]), VESK_OK);
    ASSERT_EQ(VESK_CC_OpenDevice(cam, VESK_ACCESS_CONTROL, 0), VESK_OK);
    // Delivers x, y and z as three floats per point, the layout Q9T_UpdateData takes, so the frame
    // needs no conversion.
    ASSERT_EQ(VESK_CC_SetEnumValue(cam, "PixelFormat", VESK_PIXEL_Coord3D_ABC32f), VESK_OK);
    ASSERT_EQ(VESK_CC_StartGrabbing(cam), VESK_OK);
    VESK_CC_FRAME_OUT f;
    std::memset(&f, 0, sizeof f);
    ASSERT_EQ(VESK_CC_GetImageBuffer(cam, &f, 3000), VESK_OK);
    // The frame length is in bytes. The points are copied out before the buffer is given back, so
    // the camera can be closed before anything is drawn.
    std::vector<float> points(f.nFrameLen / 4);
    std::memcpy(points.data(), f.pBufAddr, points.size() * 4);
    VESK_CC_FreeImageBuffer(cam, &f);
    VESK_CC_StopGrabbing(cam);
    VESK_CC_DestroyHandle(cam);

    void* h = nullptr;
    ASSERT_EQ(Q9T_CreateHandle(&h, win.id(), 0, kW, kH), Q9T_OK);
    ASSERT_EQ(Q9T_SetParam(h, "ExpanRatio", "10"), Q9T_OK);
    ASSERT_EQ(Q9T_UpdateData(h, Q9T_DATA_POINT_CLOUD, points.data(), int(points.size() * 4)), Q9T_OK);
    ASSERT_TRUE(RenderWindow::settle(h));
    const QImage img = win.grab(kW, kH);
    img.save(shotPath("renderer_scene3d.png"));
    EXPECT_GT(litPixels(img), kW * kH / 4);
    float low = 0, high = 0;
    ASSERT_EQ(Render3DSim_ColourRange(h, &low, &high), Q9T_OK);
    // The invalid patch (x = z = 0) lies below the 1 % left out at the bottom.
    EXPECT_GT(low, 500);
    EXPECT_LE(high, 4000);
    EXPECT_GT(high, 3000);
    EXPECT_EQ(Q9T_DestroyHandle(h), Q9T_OK);
}

} // namespace

namespace {

// Creating a renderer on a thread that draws with GL itself leaves that
// thread's context current.
TEST(RendererCreate, KeepsTheCallersCurrentContext)
{
    // One window for the caller's own GL drawing, another for the renderer, so the drawable
    // checked below can be told apart as well.
    RenderWindow own(32, 32), target(64, 64);
    if (!own.ok() || !target.ok())
        GTEST_SKIP() << "no X display";
    int attributes[] = { GLX_RGBA, None };
    XVisualInfo* visual = glXChooseVisual(own.display(), DefaultScreen(own.display()), attributes);
    ASSERT_NE(visual, nullptr);
    GLXContext context = glXCreateContext(own.display(), visual, nullptr, True);
    // The visual belongs to the caller and is not needed once the context exists.
    XFree(visual);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(glXMakeCurrent(own.display(), own.window(), context));
    void* h = nullptr;
    ASSERT_EQ(Q9T_CreateHandle(&h, target.id(), 0, 64, 64), Q9T_OK);
    EXPECT_EQ(glXGetCurrentContext(), context);
    EXPECT_EQ(glXGetCurrentDrawable(), own.window());
    EXPECT_EQ(Q9T_DestroyHandle(h), Q9T_OK);
    // Releases the context before destroying it, as GLX puts off the destruction of a context that
    // is still current. Both must happen before the window's destructor closes the connection.
    glXMakeCurrent(own.display(), None, nullptr);
    glXDestroyContext(own.display(), context);
}

} // namespace
