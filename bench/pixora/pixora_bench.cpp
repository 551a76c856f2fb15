// Frames per second of the render engine (upload + display through the
// exported functions) next to a bare GLX loop (texture upload, one textured
// quad, swap) on the same window.
#include <benchmark/benchmark.h>

#include <pixora/Pixora.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace {

// Measures display speed by pushing one unchanging synthetic frame to an X window again and again,
// either through the ZQ_ functions or through direct GLX calls. Each BM_ function fixes a format
// and size and hands them to EngineLoop or BareLoop. Both loops call CheckServer first, because
// BenchWindow uses the display without testing it for null. The display connection and the windows
// live in function statics, so they outlast a single run, while handles and contexts are created
// and destroyed within each run.
Display* BenchDisplay()
{
    static Display* s_pDisplay = getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
    return s_pDisplay;
}

// One window per size, shared by the engine and the bare loop.
Window BenchWindow(int w, int h)
{
    static std::map<std::pair<int, int>, Window> s_windows;
    auto it = s_windows.find({ w, h });
    if (it != s_windows.end())
        return it->second;
    Display* pDisplay = BenchDisplay();
    const int nScreen = DefaultScreen(pDisplay);
    Window window = XCreateSimpleWindow(pDisplay, RootWindow(pDisplay, nScreen), 0, 0,
        static_cast<unsigned int>(w), static_cast<unsigned int>(h), 0, 0, 0);
    XMapWindow(pDisplay, window);
    // Waits until the server has handled the create and map requests, so the id already names a
    // window when it is returned, even for a user on another connection.
    XSync(pDisplay, False);
    s_windows[{ w, h }] = window;
    return window;
}

std::vector<unsigned char> MakeFrame(size_t nSize)
{
    // The size is in bytes and the pattern is deterministic, so every run uploads identical data.
    // For example, byte 100 is 700 >> 3 = 87.
    std::vector<unsigned char> frame(nSize);
    for (size_t i = 0; i < nSize; ++i)
        frame[i] = static_cast<unsigned char>((i * 7) >> 3);
    return frame;
}

bool CheckServer(benchmark::State& state, int w, int h)
{
    Display* pDisplay = BenchDisplay();
    if (!pDisplay) {
        state.SkipWithError("needs an X server (DISPLAY)");
        return false;
    }
    // Both dimensions must fit. A 1920x1080 screen is refused even for the 1920x1200 case, because
    // 1080 < 1200.
    if (DisplayWidth(pDisplay, DefaultScreen(pDisplay)) < w
        || DisplayHeight(pDisplay, DefaultScreen(pDisplay)) < h) {
        state.SkipWithError("screen smaller than the window; run Xvfb with -screen 0 2560x2160x24");
        return false;
    }
    return true;
}

void EngineLoop(benchmark::State& state, tagZQPixelFormat eFormat, int w, int h, int nBytesPerPixel)
{
    if (!CheckServer(state, w, h))
        return;
    void* hWnd = reinterpret_cast<void*>(static_cast<uintptr_t>(BenchWindow(w, h)));
    // The cast comes first so that the whole product is computed in size_t: 1920 * 1200 * 3 =
    // 6,912,000 bytes.
    std::vector<unsigned char> frame = MakeFrame(static_cast<size_t>(w) * h * nBytesPerPixel);
    void* hHandle = ZQ_CreateHandle();
    ZQ_Init(hHandle, eFormat, ZQ_RENDER_ENGINE_OPENGL, 0);
    if (!ZQ_AddSubPort(hHandle, hWnd, 0, ZQ_EFFECT_NORMAL)) {
        state.SkipWithError("ZQ_AddSubPort failed");
        ZQ_DestroyHandle(hHandle);
        return;
    }
    for (auto _ : state) {
        // Upload and display are timed together, and the short-circuit skips the display when the
        // upload fails.
        if (!ZQ_UpdateFrameData(
                hHandle, frame.data(), static_cast<unsigned int>(w), static_cast<unsigned int>(h), nullptr)
            || !ZQ_Display(hHandle, 0, hWnd)) {
            state.SkipWithError("frame failed");
            // SkipWithError does not leave the loop by itself. Breaking out still reaches
            // ZQ_DestroyHandle below.
            break;
        }
    }
    // kIsRate divides the count by the elapsed time, so 120 iterations in 2 seconds report 60.
    state.counters["fps"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ZQ_DestroyHandle(hHandle);
}

void BareLoop(benchmark::State& state, GLenum nFormat, int w, int h, int nBytesPerPixel)
{
    if (!CheckServer(state, w, h))
        return;
    Display* pDisplay = BenchDisplay();
    Window window = BenchWindow(w, h);
    int attributes[] = { GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, None };
    int nCount = 0;
    GLXFBConfig* pConfigs = glXChooseFBConfig(pDisplay, DefaultScreen(pDisplay), attributes, &nCount);
    XWindowAttributes windowAttributes;
    XGetWindowAttributes(pDisplay, window, &windowAttributes);
    GLXFBConfig config = pConfigs[0];
    // The context's config has to fit the visual the window was created with, or making it current
    // fails with BadMatch. The first config is only the fallback when no visual id matches.
    for (int i = 0; i < nCount; ++i) {
        int nVisual = 0;
        glXGetFBConfigAttrib(pDisplay, pConfigs[i], GLX_VISUAL_ID, &nVisual);
        if (static_cast<VisualID>(nVisual) == XVisualIDFromVisual(windowAttributes.visual)) {
            config = pConfigs[i];
            break;
        }
    }
    GLXContext context = glXCreateNewContext(pDisplay, config, GLX_RGBA_TYPE, nullptr, True);
    // Frees just the array. The chosen GLXFBConfig was copied out and stays usable.
    XFree(pConfigs);
    glXMakeContextCurrent(pDisplay, window, window, context);
    std::vector<unsigned char> frame = MakeFrame(static_cast<size_t>(w) * h * nBytesPerPixel);
    glViewport(0, 0, w, h);
    // Rows are tightly packed, so no padding may be assumed, whatever the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The default minifying filter expects mipmaps. Only level 0 is uploaded, so with that default
    // the texture would be incomplete and the quad would be drawn without it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glTexImage2D(
            GL_TEXTURE_2D, 0, static_cast<GLint>(nFormat), w, h, 0, nFormat, GL_UNSIGNED_BYTE, frame.data());
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        // Texture row 0 goes to the top edge, so the first image row appears at the top. No matrix
        // is set, so corners at -1 and 1 fill the viewport.
        glVertex2f(-1, 1);
        glTexCoord2f(1, 0);
        glVertex2f(1, 1);
        glTexCoord2f(1, 1);
        glVertex2f(1, -1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, -1);
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glXSwapBuffers(pDisplay, window);
    }
    state.counters["fps"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The context is released first, since a context that is still current is not destroyed until
    // it stops being so.
    glXMakeContextCurrent(pDisplay, None, None, nullptr);
    glXDestroyContext(pDisplay, context);
}

void BM_Engine_Mono8_2448x2048(benchmark::State& state)
{
    EngineLoop(state, ZQ_PIXEL_FORMAT_MONO8, 2448, 2048, 1);
}
void BM_Bare_Mono8_2448x2048(benchmark::State& state)
{
    BareLoop(state, GL_LUMINANCE, 2448, 2048, 1);
}
void BM_Engine_RGB8_1920x1200(benchmark::State& state)
{
    EngineLoop(state, ZQ_PIXEL_FORMAT_RGB8, 1920, 1200, 3);
}
void BM_Bare_RGB8_1920x1200(benchmark::State& state)
{
    BareLoop(state, GL_RGB, 1920, 1200, 3);
}

} // namespace

// Wall time drives both the minimum run and the fps rate, so time spent blocked in a swap counts
// too.
BENCHMARK(BM_Bare_Mono8_2448x2048)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Engine_Mono8_2448x2048)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Bare_RGB8_1920x1200)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Engine_RGB8_1920x1200)->UseRealTime()->MinTime(2.0);
