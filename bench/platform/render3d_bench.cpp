// A 1,000,000-point cloud drawn into an 800 x 600 Xvfb window: frames per
// second of the renderer (libBeamcast, redrawing unchanged data) against a
// bare GLX loop drawing the same vertex array into the same window with the
// same state. The bare loop runs first; the renderer's "ratio" counter is
// its rate over the bare one (goal: at least 0.8).
#include "Beamcast.h"
#include "Render3DSim.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Window, bare viewport and renderer handle all take this size, and fittedOrtho derives its
// aspect, 800 / 600 = 1.333, from it.
constexpr int kWidth = 800, kHeight = 600;
constexpr int kSide = 1000; // kSide x kSide points

// The window and cloud are built once, on the first get(), so both benchmarks share them. A window
// of 0 means that no display could be opened and the arrays are empty; both benchmarks test for it
// first.
struct BenchWindow {
    Display* display = nullptr;
    Window window = 0;
    std::vector<float> points;
    std::vector<uint8_t> colours;

    static BenchWindow& get()
    {
        static BenchWindow w;
        return w;
    }

private:
    BenchWindow()
    {
        if (!std::getenv("DISPLAY") || !(display = XOpenDisplay(nullptr)))
            return;
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0,
            BlackPixel(display, screen), BlackPixel(display, screen));
        XMapWindow(display, window);
        // Waits until the server has handled the create and map requests, so the window exists
        // there before its id is handed to the renderer.
        XSync(display, False);
        points.reserve(size_t(kSide) * kSide * 3);
        colours.reserve(size_t(kSide) * kSide * 3);
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i) {
                // Centres the grid on the origin: index 0 becomes -500 and index 999 becomes 499.
                const float x = float(i) - kSide / 2.0f, y = float(j) - kSide / 2.0f;
                // A Gaussian hill 100 high. The divisor is 1000 * 1000 / 16 = 62500 = 250 squared,
                // so 250 units from the centre the height is 100 / e, about 36.8.
                const float z = 100.0f * std::exp(-(x * x + y * y) / (kSide * kSide / 16.0f));
                points.insert(points.end(), { x, y, z });
                // Heights lie between 0 and 100, so the factor 2.55 keeps both casts within 0 to
                // 255; the peak comes out red, the rim blue.
                colours.insert(colours.end(), { uint8_t(z * 2.55f), 128, uint8_t(255 - z * 2.55f) });
            }
    }
};

// Set by bmBareGlx and read by bmRenderer; still 0 if the bare loop was filtered out or skipped,
// and then no ratio is reported.
double g_bareFps = 0;

// The projection the renderer fits to the cloud (ExpanRatio 20: heights
// doubled), so that both loops cover the same pixels.
std::vector<double> fittedOrtho(const std::vector<float>& p)
{
    const float pi = 3.14159265358979f;
    const float cz = std::cos(-35 * pi / 180), sz = std::sin(-35 * pi / 180);
    const float cx = std::cos(-60 * pi / 180), sx = std::sin(-60 * pi / 180);
    float lo[3] = { INFINITY, INFINITY, INFINITY }, hi[3] = { -INFINITY, -INFINITY, -INFINITY };
    for (size_t i = 0; i + 2 < p.size(); i += 3) {
        // Doubled before rotating, because glScalef is the last matrix call in the bare loop and
        // so the first to act on a vertex.
        const float z = p[i + 2] * 2;
        const float x1 = p[i] * cz - p[i + 1] * sz, y1 = p[i] * sz + p[i + 1] * cz;
        const float r[3] = { x1, y1 * cx - z * sx, y1 * sx + z * cx };
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], r[k]);
            hi[k] = std::max(hi[k], r[k]);
        }
    }
    const float aspect = float(kWidth) / kHeight;
    const float cu = (lo[0] + hi[0]) / 2, cv = (lo[1] + hi[1]) / 2;
    // The larger of the two half extents, brought to the window's aspect, plus a 5 per cent
    // margin. An extent of 1000 x 900 gives max(500, 1.333 * 450 = 600) * 1.05 = 630, and halfH
    // 472.5.
    const float halfW = std::max((hi[0] - lo[0]) / 2, aspect * (hi[1] - lo[1]) / 2) * 1.05f;
    const float halfH = halfW / aspect;
    const float depth = (hi[2] - lo[2]) * 0.1f + 1;
    // In glOrtho's argument order. The eye looks down negative z, so the near plane comes from the
    // largest z and the far plane from the smallest, both negated.
    return { cu - halfW, cu + halfW, cv - halfH, cv + halfH, -hi[2] - depth, -lo[2] + depth };
}

void bmBareGlx(benchmark::State& state)
{
    BenchWindow& w = BenchWindow::get();
    if (!w.window) {
        state.SkipWithError("no X display");
        return;
    }
    XWindowAttributes attributes {};
    XGetWindowAttributes(w.display, w.window, &attributes);
    XVisualInfo pattern {};
    // XCreateSimpleWindow inherits its parent's visual, and the context has to match it for
    // glXMakeCurrent to succeed, so the visual is looked up by id instead of chosen.
    pattern.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(w.display, VisualIDMask, &pattern, &count);
    GLXContext context = visual ? glXCreateContext(w.display, visual, nullptr, True) : nullptr;
    if (visual)
        XFree(visual);
    if (!context || !glXMakeCurrent(w.display, w.window, context)) {
        state.SkipWithError("no GLX context");
        return;
    }
    // The inherited visual may have no depth buffer; depth test and depth clear are used only if
    // it has one.
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    const size_t n = w.points.size() / 3;
    const std::vector<double> ortho = fittedOrtho(w.points);
    uint64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        glViewport(0, 0, kWidth, kHeight);
        if (depthBits > 0)
            glEnable(GL_DEPTH_TEST);
        glClearColor(0.08f, 0.08f, 0.10f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | (depthBits > 0 ? GL_DEPTH_BUFFER_BIT : 0));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(ortho[0], ortho[1], ortho[2], ortho[3], ortho[4], ortho[5]);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(-60, 1, 0, 0);
        glRotatef(-35, 0, 0, 1);
        glScalef(1, 1, 2);
        glPointSize(1);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, w.points.data());
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, w.colours.data());
        glDrawArrays(GL_POINTS, 0, GLsizei(n));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glXSwapBuffers(w.display, w.window);
        // Waits until the frame is really drawn; without it the loop would count frames that are
        // merely queued.
        glFinish();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Released first, since a context that is still current is not destroyed until it stops being
    // so.
    glXMakeCurrent(w.display, None, nullptr);
    glXDestroyContext(w.display, context);
    g_bareFps = seconds > 0 ? double(frames) / seconds : 0;
    state.counters["fps"] = g_bareFps;
    state.SetItemsProcessed(int64_t(frames * n));
}

void bmRenderer(benchmark::State& state)
{
    BenchWindow& w = BenchWindow::get();
    if (!w.window) {
        state.SkipWithError("no X display");
        return;
    }
    void* h = nullptr;
    if (Q9T_CreateHandle(&h, reinterpret_cast<void*>(uintptr_t(w.window)), 0, kWidth, kHeight) != Q9T_OK) {
        state.SkipWithError("no renderer");
        return;
    }
    Q9T_UpdateData(h, Q9T_DATA_POINT_CLOUD, w.points.data(), int(w.points.size() * sizeof(float)));
    // The data's first frame (colours and fit) is not timed.
    Render3DSim_WaitFrames(h, 1, 30000);
    uint64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Read before the redraw is requested. Read afterwards, it might already include the new
        // frame, and the wait would be for one that nobody asked for.
        const uint64_t before = Render3DSim_FramesDrawn(h);
        Render3DSim_Redraw(h);
        if (Render3DSim_WaitFrames(h, before + 1, 30000) != Q9T_OK) {
            state.SkipWithError("no frame");
            break;
        }
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Q9T_DestroyHandle(h);
    const double fps = seconds > 0 ? double(frames) / seconds : 0;
    state.counters["fps"] = fps;
    if (g_bareFps > 0)
        state.counters["ratio"] = fps / g_bareFps;
    state.SetItemsProcessed(int64_t(frames * (w.points.size() / 3)));
}

} // namespace

// Registration order is run order, which the ratio depends on. Real time is used because waiting
// for a frame costs this thread little CPU time.
BENCHMARK(bmBareGlx)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(bmRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
