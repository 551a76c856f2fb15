// The grab pipeline of QCameraTask against a bare loop of the wrapper, on
// the 2448 x 2048 Mono8 virtual camera at its highest rate, in one run:
//   bare loop   GetFrameInfo + memcpy + FreeFrameInfo
//   pipeline    QCameraTask grabbing, display at 30 fps into a native window
// Reported: frames per second of both and their ratio, frames lost by the
// pipeline (gaps in the frame numbers), process CPU time per pipeline frame,
// resident memory after 1000 and after 10000 frames.
// PIPELINE_BENCH_SECONDS sets the length of each part (default 20).

#include "BenchCamera.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QRenderManager.h>

#include <grabwire/Grabwire.h>

#include <VeskCameraSim.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using BenchCamera::application;
using BenchCamera::fitView;

// Size of the X window the pipeline draws into; the camera's own image size is set in fullSpeed.
constexpr unsigned kW = 800, kH = 600;
const char* const kSerial = "VKGM0001";

// atof yields 0 for text that is no number, so "abc", "0" and "-5" all end up at 20, as does an
// unset variable.
double seconds()
{
    const char* text = std::getenv("PIPELINE_BENCH_SECONDS");
    const double value = text ? std::atof(text) : 20.0;
    return value > 0 ? value : 20.0;
}

// Counts the CPU time of every thread in the process, so work done on the pipeline's own threads
// is included. 1 s and 500000000 ns give 1.5.
double cpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The second field of statm is the resident size in pages: with 4096-byte pages, 2560 pages become
// 10240 KiB. If the file can't be read the result is 0.
long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A template so that the bare wrapper and, through Adapter, the camera task get identical
// settings; a change made here reaches both sides of the ratio.
template <class Camera> void fullSpeed(Camera& camera)
{
    camera.SetIntegerNodeValue("Width", 2448);
    camera.SetIntegerNodeValue("Height", 2048);
    camera.SetBoolNodeValue("AcquisitionFrameRateEnable", true);
    camera.SetFloatNodeValue("AcquisitionFrameRate", 1000.0f);
}

// Gives QCameraTask the setter names fullSpeed calls. The pointer is borrowed, so the adapter is
// of no use once the task is destroyed.
struct Adapter {
    QCameraTask* task;
    void SetIntegerNodeValue(const char* n, long long v) { task->SetIntegerNodePropertyValue(n, v); }
    void SetBoolNodeValue(const char* n, bool v) { task->SetBooleanNodePropertyValue(n, v); }
    void SetFloatNodeValue(const char* n, float v) { task->SetFloatNodePropertyValue(n, v); }
};

void BM_Pipeline(benchmark::State& state)
{
    application();
    Display* display = getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
    if (!display) {
        state.SkipWithError("needs an X server (DISPLAY)");
        return;
    }
    VeskSim_LoadConfig(nullptr);
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!BenchCamera::findDevice(kSerial, &record)) {
        state.SkipWithError("virtual camera missing");
        return;
    }
    const double length = seconds();
    for (auto _ : state) {
        // Bare loop.
        double bareRate = 0;
        {
            // This block stops and disconnects the wrapper before the pipeline connects to the
            // same device, so the two never stream at once.
            Grabwire camera;
            camera.Init(&record);
            camera.Connect(3);
            fullSpeed(camera);
            camera.StartGrabbing();
            // One byte per Mono8 pixel, allocated ahead of the timer so that the loop measures
            // only the copy.
            std::vector<unsigned char> copy(2448 * 2048);
            unsigned frames = 0;
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < length * 1000) {
                _LUMO_DATA_INFO_ frame {};
                // A wait that brings no frame adds nothing to the count, but its time still lowers
                // the rate.
                if (camera.GetFrameInfo(&frame, 1000) != 0)
                    continue;
                const auto* info = reinterpret_cast<const _LUMO_FRAME_INFO_*>(frame.pChunkList[0].pChunkData);
                std::memcpy(copy.data(), info->pImageBuf, std::min<size_t>(info->nFrameLen, copy.size()));
                // Released only after the copy, because info points into this frame's chunk data.
                camera.FreeFrameInfo(&frame);
                ++frames;
            }
            // Divides by the time really taken, since the last wait can overrun the length: 6000
            // frames in 20010 ms give 299.85.
            bareRate = frames * 1000.0 / double(timer.elapsed());
            camera.StopGrabbing();
            camera.DisConnect();
        }

        // Pipeline.
        const int screen = DefaultScreen(display);
        Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kW, kH, 0, 0, 0);
        XMapWindow(display, window);
        // Waits until the server has handled the requests, so the window exists before its id goes
        // to the task.
        XSync(display, False);
        QLocalCfg::Instance()->SetDisplayRate(30);
        QLocalCfg::Instance()->SetSDKBufferSize(5);
        std::unique_ptr<QCameraBasicTask> task(QCameraBasicTask::_NewInstance(false));
        task->_SetTaskInfo(1, record);
        if (task->_ConnectCamera(0) != 0) {
            state.SkipWithError("connect failed");
            return;
        }
        QCameraTask* camera = task->_CameraTak();
        Adapter adapter { camera };
        fullSpeed(adapter);
        // A Window is an integer id, not an address; the pointer type merely carries it.
        camera->SetDisplayWnd(reinterpret_cast<void*>(static_cast<uintptr_t>(window)), int(kW), int(kH));
        camera->SetFrameSizeChangedCallBack(fitView, camera);
        // Zero also means "not sampled yet", and stays in the report if the run ends first: 10000
        // frames in 20 s need 500 fps.
        long rss1000 = 0, rss10000 = 0;
        // Taken before StartGrabbing, like the timer, so start-up counts in both the CPU time and
        // the rate.
        const double cpuStart = cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        camera->StartGrabbing();
        while (timer.elapsed() < length * 1000) {
            // Polled about every 5 ms, so a memory sample falls at the first poll at or past its
            // frame count, not exactly on it.
            const unsigned frames = camera->GetRecvFrameNum();
            if (!rss1000 && frames >= 1000)
                rss1000 = residentKiB();
            if (!rss10000 && frames >= 10000)
                rss10000 = residentKiB();
            QThread::msleep(5);
        }
        // The figures are read while still grabbing, which keeps the shutdown out of them, and
        // before the reset below ends the task that camera comes from.
        const unsigned frames = camera->GetRecvFrameNum();
        const double elapsed = double(timer.elapsed()) / 1000.0;
        const double cpu = cpuSeconds() - cpuStart;
        const unsigned lost = camera->GetLostFrameCount();
        const float rendered = camera->GetActualRenderRate();
        camera->StopGrabbing();
        // The task goes before the window, so nothing is left drawing into a destroyed one.
        task.reset();
        XDestroyWindow(display, window);
        XSync(display, False);

        const double pipelineRate = frames / elapsed;
        state.SetIterationTime(elapsed);
        state.counters["bare_fps"] = bareRate;
        state.counters["pipeline_fps"] = pipelineRate;
        state.counters["ratio"] = bareRate > 0 ? pipelineRate / bareRate : 0;
        state.counters["frames"] = frames;
        state.counters["lost"] = lost;
        state.counters["render_fps"] = rendered;
        // For example, 10 s of CPU time over 5000 frames is 2000 us; with several threads busy it
        // can exceed the time between frames.
        state.counters["cpu_us_per_frame"] = frames ? cpu * 1e6 / frames : 0;
        state.counters["rss_kib_1000"] = double(rss1000);
        state.counters["rss_kib_10000"] = double(rss10000);
        // Sampled after the task is destroyed, so it shows what the process still holds then.
        state.counters["rss_kib_end"] = double(residentKiB());
    }
    XCloseDisplay(display);
}
// One iteration already runs both parts for their full length; the time reported is the pipeline's
// alone, from SetIterationTime.
BENCHMARK(BM_Pipeline)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
