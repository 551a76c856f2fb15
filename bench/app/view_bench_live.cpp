// The camera view with a grabbing camera, in one run: VIEW_BENCH_LIVE_ROUNDS
// (default 3) rounds of the bare and the view part in turn, each part for
// VIEW_BENCH_LIVE_SECONDS (default 5), then the idle part once:
//   bare        the 1280 x 720 colour virtual camera at its highest rate
//               (160 frames per second),
//               its task's render manager drawing every frame into a bare
//               native window of the size of the view's image area
//   view        the same camera displayed in a QRenderWidget made by the
//               widget registry, grabbing, its timers running, the pointer
//               over the image (sampled every 200 ms with a screen grab)
//   idle        the same GUI event loop without a view, for the baseline
// Reported: displayed frames per second of bare and view and their ratio
// (goal at least 0.95), received frames per second, and the GUI thread's
// CPU time over the wall time in the view part and in the idle part (goal:
// the view's share under 2 % of one core). The engine draws into X windows,
// so run under an X server with Qt's xcb platform:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24"
//     build-test/bench/view_bench --benchmark_filter=LiveView
// (one command line).

#include "BenchCamera.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QPreviewWidget.h>
#include <QRenderManager.h>
#include <QRenderWidget.h>
#include <QTaskManager.h>
#include <VeskCameraViewRegistry.h>

#include <VeskCameraSim.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <time.h>

namespace {

constexpr long kCameraId = 9;
const char* const kSerial = "VKGC0002";

double guiThreadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int partSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VIEW_BENCH_LIVE_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 5;
}

int partRounds()
{
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("VIEW_BENCH_LIVE_ROUNDS", &ok);
    return ok && rounds > 0 ? rounds : 3;
}

void fullSpeed(QCameraTask* task)
{
    task->SetIntegerNodePropertyValue(QStringLiteral("Width"), 1280);
    task->SetIntegerNodePropertyValue(QStringLiteral("Height"), 720);
    task->SetBooleanNodePropertyValue(QStringLiteral("AcquisitionFrameRateEnable"), true);
    task->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), 160.0f);
    // Every frame that arrives is drawn.
    task->SetDisplayRate(1000);
    QLocalCfg::Instance()->SetDisplayRate(1000);
}

struct Part {
    double displayed = 0; // per second
    double received = 0;
    double guiCpu = 0; // share of one core
};

// Runs the GUI event loop for a while and measures what the task received
// and displayed meanwhile, and the GUI thread's CPU time.
Part measure(QCameraTask* task, int seconds)
{
    // Settle first: the engine starts, the first frames fit.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const unsigned displayed0 = task ? task->GetProcessedFrameCount() : 0;
    const unsigned received0 = task ? task->GetRecvFrameNum() : 0;
    const double cpu0 = guiThreadCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double wall = double(clock.elapsed()) / 1000.0;
    Part part;
    part.guiCpu = (guiThreadCpuSeconds() - cpu0) / wall;
    if (task) {
        part.displayed = double(task->GetProcessedFrameCount() - displayed0) / wall;
        part.received = double(task->GetRecvFrameNum() - received0) / wall;
    }
    return part;
}

void BM_LiveView(benchmark::State& state)
{
    BenchCamera::application();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs Qt's xcb platform under an X server (QT_QPA_PLATFORM=xcb)");
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("needs an X server (DISPLAY)");
        return;
    }
    VeskSim_LoadConfig(nullptr);
    QLocalCfg::Instance()->SetSDKBufferSize(5);
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!BenchCamera::findDevice(kSerial, &record)) {
        state.SkipWithError("virtual camera missing");
        return;
    }
    QCameraBasicTask* basic = QTaskManager::Instance()->AddTask(kCameraId, false);
    basic->_SetTaskInfo(kCameraId, record);
    basic->_SetCameraName(QString::fromLatin1(kSerial));
    if (basic->_ConnectCamera(0) != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    QCameraTask* task = basic->_CameraTak();
    fullSpeed(task);
    COMMONINTERFACE::setTaskProbe(
        [](long id, int*) { return QTaskManager::Instance()->GetTaskByID(id, false, false) != nullptr; });
    VeskCameraViewRegistry::Install();
    const int seconds = partSeconds();

    for (auto _ : state) {
        // The view, made by the registry as the central window has it made.
        auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::renderWidgetInstance(kCameraId));
        if (!view) {
            state.SkipWithError("no camera view");
            return;
        }
        view->resize(900, 600);
        view->show();
        QApplication::processEvents();
        const QSize area = view->previewWidget()->size();

        // Rounds of both parts in turn, so that the load of the machine
        // falls on both alike.
        Part bare, shown;
        const int rounds = partRounds();
        for (int round = 0; round < rounds; ++round) {
            // Bare: the same task into a bare window of the view's image area.
            view->hide();
            QApplication::processEvents();
            const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                unsigned(area.width()), unsigned(area.height()), 0, 0, 0);
            XMapWindow(display, window);
            XSync(display, False);
            task->SetFrameSizeChangedCallBack(&BenchCamera::fitView, task);
            task->SetDisplayWnd(reinterpret_cast<void*>(window), area.width(), area.height());
            task->StartGrabbing();
            const Part b = measure(task, seconds);
            task->StopGrabbing();
            // The engine's port is bound to the window it was made for.
            task->StopRender();
            task->SetFrameSizeChangedCallBack(nullptr, nullptr);
            task->SetDisplayWnd(nullptr, 1, 1);
            XDestroyWindow(display, window);
            XSync(display, False);

            // View: shown as the multi-view binds it; grabbing and display
            // started as the central window does.
            view->show();
            QApplication::processEvents();
            view->OnCameraOpen();
            view->resetCameraWinId();
            task->StartGrabbing();
            view->OnStartRender();
            QWidget* image = view->previewWidget();
            QCursor::setPos(image->mapToGlobal(QPoint(image->width() / 2, image->height() / 2)));
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(image, &enter);
            const Part v = measure(task, seconds);
            task->StopGrabbing();
            view->OnStopGrabbing();
            view->OnStopRender();

            bare.displayed += b.displayed / rounds;
            bare.received += b.received / rounds;
            bare.guiCpu += b.guiCpu / rounds;
            shown.displayed += v.displayed / rounds;
            shown.received += v.received / rounds;
            shown.guiCpu += v.guiCpu / rounds;
        }
        COMMONINTERFACE::removeRenderWidget(kCameraId);
        const Part idle = measure(nullptr, seconds);

        state.counters["bare_fps"] = bare.displayed;
        state.counters["view_fps"] = shown.displayed;
        state.counters["ratio"] = bare.displayed > 0 ? shown.displayed / bare.displayed : 0.0;
        state.counters["received_fps_bare"] = bare.received;
        state.counters["received_fps_view"] = shown.received;
        state.counters["gui_cpu_pct_view"] = shown.guiCpu * 100.0;
        state.counters["gui_cpu_pct_bare"] = bare.guiCpu * 100.0;
        state.counters["gui_cpu_pct_idle"] = idle.guiCpu * 100.0;
    }
    COMMONINTERFACE::setRenderWidgetFactory(nullptr);
    COMMONINTERFACE::setCameraViews(nullptr);
    XCloseDisplay(display);
}

BENCHMARK(BM_LiveView)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
