// A 5-megapixel Mono8 camera (VKGM0001, 2448 x 2048) at 30, 60 and 90
// frames per second, 20 s each, grabbed through libGrabwire on a grab
// thread into a shown Viewpane: the frames rendered against those
// delivered, frame numbers rendered twice, and the render thread's CPU time
// per frame against a bare copy, ConstructImage and decode of the same
// frame. RENDER_BENCH_SECONDS changes the length of each rate (default 20).
#include "DataProcess.h"
#include "RenderWidget.h"
#include "SysFunction.h"

#include <viewpane/Viewpane.h>

#include "SimCamera.h"
#include "TempDataRoot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "render_bench";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

int runSeconds()
{
    const int s = qEnvironmentVariableIntValue("RENDER_BENCH_SECONDS");
    return s > 0 ? s : 20;
}

// The last frame of a run, for the bare loop.
std::vector<unsigned char> g_lastFrame;

void LiveCamera(benchmark::State& state)
{
    application();
    SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR);
    const float rate = float(state.range(0));
    TempDataRoot root;
    Grabwire camera;
    if (!SimCamera::open(camera, LUMO_INTERFACE_GIGE, "VKGM0001")) {
        state.SkipWithError("no camera");
        return;
    }
    camera.SetEnumNodeValue("PixelFormat", DataProcess::Mono8);
    camera.SetIntegerNodeValue("Width", 2448);
    camera.SetIntegerNodeValue("Height", 2048);
    camera.SetBoolNodeValue("AcquisitionFrameRateEnable", true);
    camera.SetFloatNodeValue("AcquisitionFrameRate", rate);

    for (auto _ : state) {
        Viewpane pane(nullptr, false);
        pane.resize(800, 670);
        pane.show();
        RenderWidget* widget = pane.InnerWidget();
        std::vector<qint64> rendered;
        double cpuFirst = 0, cpuLast = 0;
        QObject::connect(
            widget, &RenderWidget::SigImageUpdate, widget,
            [&](const QImage&) {
                // Runs on the render thread, right after each conversion.
                const double now = threadCpuSeconds();
                if (rendered.empty())
                    cpuFirst = now;
                cpuLast = now;
                rendered.push_back(widget->HandedOverFrameNumber());
            },
            Qt::DirectConnection);
        pane.StartRender();
        std::atomic<bool> feeding { true };
        std::atomic<unsigned> delivered { 0 };
        std::mutex lastMutex;
        camera.StartGrabbing();
        std::thread grab([&] {
            while (feeding) {
                _LUMO_DATA_INFO_ frame = {};
                if (camera.GetFrameInfo(&frame, 500) != 0)
                    continue;
                const auto* info = reinterpret_cast<const _LUMO_FRAME_INFO_*>(frame.pChunkList[0].pChunkData);
                _RENDER_FRAME_INFO_ r;
                r.pData = info->pImageBuf;
                r.nPixelType = unsigned(info->nPixelType);
                r.nWidth = int(info->nWidth);
                r.nHeight = int(info->nHeight);
                r.nDataLen = info->nFrameLen;
                r.nFrameNum = info->nFrameNum;
                if (pane.LoadCameraImage(r) == 0)
                    ++delivered;
                if (delivered == 1) {
                    std::lock_guard<std::mutex> lock(lastMutex);
                    g_lastFrame.assign(info->pImageBuf, info->pImageBuf + info->nFrameLen);
                }
                camera.FreeFrameInfo(&frame);
            }
        });
        const int seconds = runSeconds();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        feeding = false;
        grab.join();
        camera.StopGrabbing();
        // The frame still held may render once more.
        QElapsedTimer tail;
        tail.start();
        while (tail.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        pane.StopRender();

        std::map<qint64, int> seen;
        int duplicates = 0;
        for (qint64 n : rendered)
            if (++seen[n] == 2)
                ++duplicates;
        state.counters["delivered"] = double(delivered.load());
        state.counters["rendered"] = double(rendered.size());
        state.counters["rendered_per_delivered"] = delivered ? double(rendered.size()) / delivered : 0.0;
        state.counters["duplicates"] = double(duplicates);
        state.counters["delivered_fps"] = double(delivered.load()) / seconds;
        state.counters["cpu_ms_per_frame"]
            = rendered.size() > 1 ? (cpuLast - cpuFirst) * 1000.0 / double(rendered.size() - 1) : 0.0;
    }
    camera.DisConnect();
    camera.Deinit();
}
BENCHMARK(LiveCamera)->Arg(30)->Arg(60)->Arg(90)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same work without the widget: copy the frame, convert, decode.
void BareLoop(benchmark::State& state)
{
    application();
    SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR);
    std::vector<unsigned char> frame = g_lastFrame;
    if (frame.size() != size_t(2448) * 2048) {
        frame.assign(size_t(2448) * 2048, 0);
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<unsigned char>(i * 7 + i / 2448);
    }
    std::vector<unsigned char> copy(frame.size());
    std::vector<char> out(size_t(2448) * 2048 * 3 + 1024);
    DataProcess dp;
    int frames = 0;
    const double cpu0 = threadCpuSeconds();
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.data(), frame.size());
        if (!dp.SetData(reinterpret_cast<const char*>(copy.data()), int(copy.size()), int(DataProcess::Mono8),
                2448, 2048)) {
            state.SkipWithError("frame refused");
            break;
        }
        int length = 0;
        if (!dp.ConstructImage(out.data(), int(out.size()), &length)) {
            state.SkipWithError("conversion failed");
            break;
        }
        QImage image;
        image.loadFromData(reinterpret_cast<const uchar*>(out.data()), length);
        benchmark::DoNotOptimize(image);
        ++frames;
    }
    state.counters["cpu_ms_per_frame"] = frames ? (threadCpuSeconds() - cpu0) * 1000.0 / frames : 0.0;
}
BENCHMARK(BareLoop)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
