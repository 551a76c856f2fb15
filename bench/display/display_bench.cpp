// Frames per second of the render manager converting and displaying a
// 2448x2048 BayerRG8 frame, next to the bare library sequence (convert,
// upload, display) on the same window. Run under
//   xvfb-run -a -s "-screen 0 2560x2160x24" build/bench/display_bench
#include <QLocalCfg.h>
#include <QRenderManager.h>

#include <Pixmill.h>
#include <pixora/Pixora.h>

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr unsigned kW = 2448, kH = 2048;
constexpr int kInterpolation = 3; // the render manager's default

// The settings store is made on first use; keep it out of the user's folders.
struct DataRoot {
    // Runs before main, and so before the first use of the store. A root already set in the
    // environment is kept; otherwise the temporary folder serves and is removed at exit.
    DataRoot()
    {
        if (qEnvironmentVariableIsEmpty("TARVO_DATA_ROOT"))
            qputenv("TARVO_DATA_ROOT", dir.path().toLocal8Bit());
    }
    QTemporaryDir dir;
} s_dataRoot;

// Opened once and kept for the whole process. It is null without DISPLAY or when the connection
// fails, so CheckServer has to pass before the window is used.
Display* BenchDisplay()
{
    static Display* s_display = getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
    return s_display;
}

// Created on the first call and then shared, so both benchmarks draw into the same window.
Window BenchWindow()
{
    static Window s_window = [] {
        Display* d = BenchDisplay();
        const int screen = DefaultScreen(d);
        Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, kW, kH, 0, 0, 0);
        XMapWindow(d, w);
        XSync(d, False);
        return w;
    }();
    return s_window;
}

void* WindowHandle()
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(BenchWindow()));
}

bool CheckServer(benchmark::State& state)
{
    Display* d = BenchDisplay();
    if (!d) {
        state.SkipWithError("needs an X server (DISPLAY)");
        return false;
    }
    // A window reaching past the screen is clipped, so the run would not show the whole frame.
    if (DisplayWidth(d, DefaultScreen(d)) < static_cast<int>(kW)
        || DisplayHeight(d, DefaultScreen(d)) < static_cast<int>(kH)) {
        state.SkipWithError("screen smaller than the frame; run Xvfb with -screen 0 2560x2160x24");
        return false;
    }
    return true;
}

std::vector<unsigned char>& BayerFrame()
{
    static std::vector<unsigned char> frame = [] {
        std::vector<unsigned char> f(static_cast<size_t>(kW) * kH);
        // A diagonal ramp that wraps at 256: at x = 1000, y = 0 it is 3000 >> 2 = 750, stored as
        // 238.
        for (unsigned y = 0; y < kH; ++y)
            for (unsigned x = 0; x < kW; ++x)
                f[static_cast<size_t>(y) * kW + x] = static_cast<unsigned char>((x * 3 + y * 5) >> 2);
        return f;
    }();
    return frame;
}

void BM_RenderManager(benchmark::State& state)
{
    if (!CheckServer(state) || !QLocalCfg::Instance())
        return;
    auto& frame = BayerFrame();
    auto manager = std::make_unique<QRenderManager>(1);
    manager->SetPlayWnd(WindowHandle(), kW, kH);
    manager->SetCanUpdateRender(true);
    manager->SetBayerInterpolation(kInterpolation);
    manager->SetFrameDataInfo(VeskPixel::BayerRG8, kW, kH, kW * kH, 0, true);
    manager->StartRender(false);
    // Both rectangles span 0 to 1 on each axis, the same area that BM_BareSequence displays.
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    if (manager->SetMainDisplayRect(&full, &full) != 0) {
        state.SkipWithError("display rectangle refused");
        return;
    }
    _LUMO_FRAME_INFO_ info {};
    info.nWidth = kW;
    info.nHeight = kH;
    info.nPixelType = VeskPixel::BayerRG8;
    info.nFrameLen = kW * kH;
    info.pImageBuf = frame.data();
    _LUMO_WATERMARK_INFO_ watermark {};
    for (auto _ : state)
        manager->DisplayOneFrame(&info, &watermark);
    // Success is asked for once, after the loop, which keeps the check out of the timing.
    if (!manager->IsRenderSucceed())
        state.SkipWithError("the manager did not display");
    manager->StopRender();
    // kIsRate divides the frame count by the elapsed time, wall time here because of UseRealTime:
    // 500 frames in 2.5 s give 200.
    state.counters["fps"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BareSequence(benchmark::State& state)
{
    if (!CheckServer(state))
        return;
    auto& frame = BayerFrame();
    std::vector<unsigned char> rgb(static_cast<size_t>(kW) * kH * 3);
    void* mill = VESK_MP_CreateHandle();
    void* zq = ZQ_CreateHandle();
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    // The libraries report success differently: these ZQ calls return 1, the conversion below
    // returns 0. The chain stops at the first failure, so the port is added only to an initialised
    // engine and the rectangle set only on an existing port.
    if (!mill || !zq || ZQ_Init(zq, ZQ_PIXEL_FORMAT_RGB8, ZQ_RENDER_ENGINE_OPENGL, 0) != 1
        || ZQ_AddSubPort(zq, WindowHandle(), 0, ZQ_EFFECT_NORMAL) != 1
        || ZQ_SetDisplayRect(zq, 0, &full, &full) != 1) {
        state.SkipWithError("engine or library refused");
        return;
    }
    _VESK_CONVERT_PIXEL_PARAM_EX_ param;
    // Zeroed so that fields not set below hold 0. Filling it once is enough, as every iteration
    // converts the same frame into the same buffer.
    std::memset(&param, 0, sizeof(param));
    param.nWidth = kW;
    param.nHeight = kH;
    param.enSrcPixelType = VESK_PIXEL_TYPE_BayerRG8;
    param.pSrcData = frame.data();
    param.nSrcDataLen = kW * kH;
    param.enDstPixelType = VESK_PIXEL_TYPE_RGB8;
    param.pDstBuffer = rgb.data();
    param.nDstBufferSize = static_cast<unsigned>(rgb.size());
    param.nBayerInterpolation = kInterpolation;
    bool ok = true;
    for (auto _ : state) {
        // &= remembers a failure from any iteration without short-circuiting, so all three calls
        // still run each time and the measured work stays the same.
        ok &= VESK_MP_ConvertPixelTypeEx(mill, &param) == 0;
        ok &= ZQ_UpdateFrameData(zq, rgb.data(), kW, kH, nullptr) == 1;
        ok &= ZQ_Display(zq, 0, WindowHandle()) == 1;
    }
    if (!ok)
        state.SkipWithError("a call failed");
    // The port is removed while the engine handle that holds it still exists.
    ZQ_DelSubPort(zq, 0);
    ZQ_DestroyHandle(zq);
    VESK_MP_DestroyHandle(mill);
    state.counters["fps"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Alternating pairs, so that neither side gets a quieter machine.
#define TARVO_DISPLAY_PAIR()                                                                                 \
    BENCHMARK(BM_BareSequence)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();                  \
    BENCHMARK(BM_RenderManager)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()
// The four pairs register eight runs, bare and manager in turn, each measured for at least 2 s.
TARVO_DISPLAY_PAIR();
TARVO_DISPLAY_PAIR();
TARVO_DISPLAY_PAIR();
TARVO_DISPLAY_PAIR();

} // namespace
