// The white-balance assistant against the bare work it stands for, on a
// 1920 x 1200 BayerRG8 frame of the colour camera (VKGC0002) grabbing into
// the recorded render engine:
//
// BM_CaptureAndRatios: one capture of the assistant (the frame copied from
// the task, converted to RGB8, handed to the "Before" preview) and its
// recommended ratios over the whole frame, against a bare
// VESK_MP_ConvertPixelTypeEx of the same frame plus a plain three-channel
// sum of the result, alternating in the same run. Reported (medians): both
// times and their ratio (goal at most 1.2), and the bare conversion, the
// bare sum and the assistant's own sum (gray_awb_gain_rgb) apart.
//
// BM_CorrectRgb: gray_awb_correct_rgb over the converted frame against a
// bare per-byte gain loop over the same buffer. Reported (medians): both
// times and their ratio (goal at most 1.3).

#include "BenchCamera.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QRenderManager.h>
#include <QTaskManager.h>
#include <VeskAWBWidget.h>
#include <VeskGrayWorld.h>

#include <Pixmill.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

// The assistant's capture, reached as its tests reach it.
struct VeskAWBWidgetTestHook {
    static int capture(VeskAWBWidget& w) { return w.capture(); }
    static const VeskByteBuffer& captureBuffer(VeskAWBWidget& w) { return *w.m_captureBuffer; }
    static int dataLength(VeskAWBWidget& w) { return w.m_nDataLength; }
};

namespace {

using Clock = std::chrono::steady_clock;
using Hook = VeskAWBWidgetTestHook;

constexpr long kCameraId = 71;
constexpr unsigned kWidth = 1920;
constexpr unsigned kHeight = 1200;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

struct Samples {
    void add(double value) { values.push_back(value); }
    double median()
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    }
    std::vector<double> values;
};

void* const kWindow = reinterpret_cast<void*>(0x5151);

struct Setup {
    Setup()
    {
        BenchCamera::application();
        if (!QLocalCfg::Instance())
            return;
        QLocalCfg::Instance()->m_bAWBIgnoreNotice = true;
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!BenchCamera::findDevice("VKGC0002", &record))
            return;
        QCameraBasicTask* task = QTaskManager::Instance()->AddTask(kCameraId, false);
        task->_SetTaskInfo(kCameraId, record);
        if (task->_ConnectCamera(0) != 0)
            return;
        camera = task->_CameraTak();
        camera->SetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), 2);
        camera->SetDisplayWnd(kWindow, 200, 100);
        camera->RenderManager()->SetDisplayRectWaitMs(0);
        camera->SetFrameSizeChangedCallBack(&BenchCamera::fitView, camera);
        if (camera->StartGrabbing() != 0)
            return;
        QElapsedTimer wait;
        wait.start();
        _LUMO_FRAME_INFO_ info {};
        while (!(camera->GetFrameInfo(info) && info.nWidth == kWidth) && wait.elapsed() < 10000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        dialog = new VeskAWBWidget(nullptr);
        dialog->setParams(&ratios, kCameraId, 1, 16383, 40.0f);
        ready = info.nWidth == kWidth && info.nHeight == kHeight && Hook::capture(*dialog) != 0;
        adapter = VESK_MP_CreateHandle();
    }
    ~Setup()
    {
        delete dialog;
        if (adapter)
            VESK_MP_DestroyHandle(adapter);
        if (camera)
            camera->StopGrabbing();
        QTaskManager::Instance()->DelTaskByID(kCameraId, false);
    }

    QCameraTask* camera = nullptr;
    VeskAWBWidget* dialog = nullptr;
    _VESK_WHITE_BALANCE_PARAM_ ratios { 1024, 1024, 1024, 0, 0, 0, 0, 0 };
    void* adapter = nullptr;
    bool ready = false;
};

// Each case opens the camera and the assistant for itself and closes both
// before the next case: the camera is free for the cases after these, and
// the window goes while the application still stands (a static one would
// be deleted after Qt's own statics at exit).
void BM_CaptureAndRatios(benchmark::State& state)
{
    Setup s;
    if (!s.ready) {
        state.SkipWithError("the colour camera delivered no frame to the assistant");
        return;
    }
    std::vector<unsigned char> raw(kWidth * kHeight + 56);
    std::vector<unsigned char> rgb(kWidth * kHeight * 3);
    while (!s.camera->GetLatestFrameData(raw.data(), unsigned(raw.size())))
        QThread::msleep(1);
    Samples ours, bare, bareConvert, bareSum, gainSum;
    for (auto _ : state) {
        const Clock::time_point a = Clock::now();
        const int took = Hook::capture(*s.dialog);
        const Clock::time_point b = Clock::now();
        _VESK_CONVERT_PIXEL_PARAM_EX_ p {};
        p.nWidth = kWidth;
        p.nHeight = kHeight;
        p.enSrcPixelType = 6;
        p.pSrcData = raw.data();
        p.nSrcDataLen = kWidth * kHeight;
        p.enDstPixelType = 27;
        p.pDstBuffer = rgb.data();
        p.nDstBufferSize = unsigned(rgb.size());
        const unsigned code = VESK_MP_ConvertPixelTypeEx(s.adapter, &p);
        const Clock::time_point converted = Clock::now();
        double sums[3] = { 0, 0, 0 };
        for (size_t i = 0; i < rgb.size(); i += 3) {
            sums[0] += rgb[i];
            sums[1] += rgb[i + 1];
            sums[2] += rgb[i + 2];
        }
        benchmark::DoNotOptimize(sums);
        const Clock::time_point c = Clock::now();
        if (!took || code != 0) {
            state.SkipWithError("a capture or a conversion failed");
            return;
        }
        // The assistant's own sum alone, outside both timings.
        float gains[3];
        gray_awb_gain_rgb(const_cast<unsigned char*>(Hook::captureBuffer(*s.dialog).data()), int(kHeight),
            int(kWidth), 0, int(kHeight), 0, int(kWidth), gains[0], gains[1], gains[2]);
        benchmark::DoNotOptimize(gains);
        const Clock::time_point d = Clock::now();
        gainSum.add(seconds(d - c));
        ours.add(seconds(b - a));
        bare.add(seconds(c - b));
        bareConvert.add(seconds(converted - b));
        bareSum.add(seconds(c - converted));
        state.SetIterationTime(seconds(c - a));
    }
    state.counters["capture_ratios_ms"] = ours.median() * 1e3;
    state.counters["bare_convert_sum_ms"] = bare.median() * 1e3;
    state.counters["ratio"] = ours.median() / bare.median();
    // Where the bare time goes, to tell the conversion from the sum.
    state.counters["bare_convert_ms"] = bareConvert.median() * 1e3;
    state.counters["bare_sum_ms"] = bareSum.median() * 1e3;
    state.counters["gain_sum_ms"] = gainSum.median() * 1e3;
}
BENCHMARK(BM_CaptureAndRatios)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CorrectRgb(benchmark::State& state)
{
    Setup s;
    if (!s.ready) {
        state.SkipWithError("the colour camera delivered no frame to the assistant");
        return;
    }
    const unsigned char* frame = Hook::captureBuffer(*s.dialog).data();
    const size_t length = size_t(Hook::dataLength(*s.dialog));
    std::vector<unsigned char> ours(frame, frame + length), bare(frame, frame + length);
    const float gains[3] = { 1.25f, 1.0f, 0.8f };
    Samples oursTime, bareTime;
    for (auto _ : state) {
        std::memcpy(ours.data(), frame, length);
        std::memcpy(bare.data(), frame, length);
        const Clock::time_point a = Clock::now();
        gray_awb_correct_rgb(ours.data(), int(kHeight), int(kWidth), gains[0], gains[1], gains[2]);
        const Clock::time_point b = Clock::now();
        unsigned char* p = bare.data();
        for (size_t i = 0; i < length; i += 3) {
            for (int k = 0; k < 3; ++k) {
                const float v = float(p[i + k]) * gains[k];
                p[i + k] = v > 255.0f ? 255 : (unsigned char)v;
            }
        }
        benchmark::DoNotOptimize(bare.data());
        const Clock::time_point c = Clock::now();
        oursTime.add(seconds(b - a));
        bareTime.add(seconds(c - b));
        state.SetIterationTime(seconds(c - a));
    }
    if (ours != bare)
        state.SkipWithError("the correction differs from the bare loop");
    state.counters["correct_ms"] = oursTime.median() * 1e3;
    state.counters["bare_loop_ms"] = bareTime.median() * 1e3;
    state.counters["ratio"] = oursTime.median() / bareTime.median();
}
BENCHMARK(BM_CorrectRgb)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
