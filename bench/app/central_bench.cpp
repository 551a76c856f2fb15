// The central and main windows' waits, each made to last about two seconds
// by stand-in latency, against an idle event loop of the same length in the
// same run: the GUI thread's processor time over wall time (share of one
// core). The built program's start-up is startup_bench's.
#include "BenchCamera.h"
#include "CentralFixture.h"

#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <QVeskMainWindow.h>
#include <VeskConstants.h>
#include <VeskSaveTools.h>

#include <skinkit/CustomSaveDoneHintDlg.h>

#include <VeskCameraSim.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <ctime>
#include <memory>

using namespace CentralFixture;

namespace {

// Long beside the time that starting and ending a wait takes, so the share of a core describes the
// waiting itself.
constexpr int kLatencyMs = 2000;

// Counts only the thread that calls it, so it has to run on the GUI thread; work done by worker
// threads does not show in the figures.
double threadCpu()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// One measured stretch, in seconds. The share is a percentage of one core: 0.05 s of CPU over 2 s
// of wall time gives 2.5. A spell never measured has no wall time and gives 0 instead of a
// division by zero.
struct Spell {
    double wall = 0;
    double cpu = 0;
    double share() const { return wall > 0 ? cpu / wall * 100.0 : 0.0; }
};

// Runs fn on the calling thread and returns once fn does. The CPU clock is read just outside the
// wall clock at both ends, so no CPU time spent in fn is missed.
template <typename Fn> Spell measure(Fn fn)
{
    QElapsedTimer wall;
    const double cpu0 = threadCpu();
    wall.start();
    fn();
    Spell s;
    s.wall = double(wall.nsecsElapsed()) / 1e9;
    s.cpu = threadCpu() - cpu0;
    return s;
}

// The GUI thread in its event loop with nothing to do, as long as the wait.
Spell idleFor(double seconds)
{
    return measure([seconds] {
        QEventLoop loop;
        QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
        loop.exec();
    });
}

// Called once, after the benchmark's loop. The idle spell runs here for as long as the wait did,
// so a case takes about twice its wait, but only the wait is given as iteration time.
void report(benchmark::State& state, const Spell& wait)
{
    const Spell idle = idleFor(wait.wall);
    state.SetIterationTime(wait.wall);
    state.counters["wait_s"] = wait.wall;
    state.counters["gui_pct_of_core"] = wait.share();
    state.counters["idle_pct_of_core"] = idle.share();
    state.counters["above_idle_pct"] = wait.share() - idle.share();
    // The limit is a difference in percentage points, not a ratio: 2.5 against 0.4 idle is 2.1
    // above and gives 0, while 2.3 gives 1.
    state.counters["met"] = wait.share() - idle.share() <= 2.0 ? 1 : 0;
}

// One stand of the windows for every measurement.
struct Stand {
    std::unique_ptr<Fixture> f;
    // Empty when the main window was built. Each benchmark checks it before it touches the
    // fixture.
    QString error;
    QTemporaryDir dir;

    Stand()
    {
        BenchCamera::application();
        CustomSaveDoneHintDlg::cSetCloseInterval(10);
        f = std::make_unique<Fixture>();
        if (!f->makeMain()) {
            error = QStringLiteral("main window not built");
            return;
        }
        QLocalCfg::Instance()->SetDataOutputFolder(dir.path());
    }
    ~Stand()
    {
        // The fixture goes here, in the destructor's body, because dir is declared after f and
        // would otherwise be removed first, with the windows still using it as their output
        // folder.
        VeskSim_ClearFaults();
        f.reset();
    }
};

// Built by the first benchmark that asks and kept until the process exits. What one case leaves
// behind meets the next, so the cases take back their latencies and hooks and close their cameras
// after measuring.
Stand& stand()
{
    static Stand s;
    return s;
}

void quietWorker()
{
    Worker::OperateConfig config;
    config.bShowLoading = false;
    Worker::setConfig(config);
}

void BM_RunOnceStopWait(benchmark::State& state)
{
    Stand& s = stand();
    if (!s.error.isEmpty())
        return state.SkipWithError(s.error.toLocal8Bit().constData());
    Fixture& f = *s.f;
    if (!f.connect(kGige, 1, SimCamera::kGigeSerial) || !f.list->addCamera(kColour, 1, "VKGC0002"))
        return state.SkipWithError("cameras");
    // A camera grabbing one frame, while the worker is busy opening another.
    QCameraTask* camera = f.camera(kGige);
    camera->SetRunMode(RunMode_GetOneFrame);
    quietWorker();
    Worker::addOperateCamera(Worker::OPERATE_START_GRAB_ONE_FRAME, kGige);
    f.settle();
    // Set only after the first camera is open and settled, so that the delay falls on the second
    // camera's opening alone. Nothing settles after that opening is queued: the stop must find it
    // still under way.
    VeskSim_SetLatency("VESK_CC_OpenDevice", kLatencyMs);
    quietWorker();
    Worker::addOperateCamera(Worker::OPERATE_CONNECT_CAMERA, kColour);
    Spell wait;
    for (auto _ : state)
        wait = measure([&] { f.central->OnStopGrabbing(kGige, true, true); });
    VeskSim_SetLatency("VESK_CC_OpenDevice", 0);
    f.settle();
    report(state, wait);
    f.central->closeAllOpenCamera({});
    f.settle();
}

void BM_InterfaceClose(benchmark::State& state)
{
    Stand& s = stand();
    if (!s.error.isEmpty())
        return state.SkipWithError(s.error.toLocal8Bit().constData());
    Fixture& f = *s.f;
    if (!f.list->addInterface(kInterface))
        return state.SkipWithError("interface");
    emit f.list->SigOnOpenGenTLInterface(int(kInterface));
    f.settle();
    // Without an opened interface the close would have nothing to wait for, and the figure would
    // mean nothing.
    if (!QTaskManager::Instance()->GetTaskByID(kInterface, true, false))
        return state.SkipWithError("interface not opened");
    VeskSim_SetLatency("VESK_CC_CloseInterfaceByGenTL", kLatencyMs);
    Spell wait;
    for (auto _ : state)
        wait = measure([&] { f.central->OnCloseGenTLInterface(int(kInterface)); });
    VeskSim_SetLatency("VESK_CC_CloseInterfaceByGenTL", 0);
    report(state, wait);
}

void BM_RgbExport(benchmark::State& state)
{
    Stand& s = stand();
    if (!s.error.isEmpty())
        return state.SkipWithError(s.error.toLocal8Bit().constData());
    Fixture& f = *s.f;
    if (!f.connect(kGige, 1, SimCamera::kGigeSerial) || !f.startGrabbing(kGige))
        return state.SkipWithError("camera");
    f.central->OnToolBarBtnClicked(46, kGige);
    f.settle();
    // The export's look at the free space takes the latency.
    VeskSaveTools::SetFreeSpaceFunc([](const QString&) {
        QThread::msleep(kLatencyMs);
        // 2^40 bytes, 1 TiB, so the export does not run short of space.
        return qint64(1) << 40;
    });
    Spell wait;
    for (auto _ : state) {
        f.saveAnswers = { s.dir.filePath(QStringLiteral("rgb.csv")) };
        wait = measure([&] { f.central->OnToolBarBtnClicked(88, kGige); });
    }
    VeskSaveTools::SetFreeSpaceFunc(nullptr);
    report(state, wait);
    f.central->closeAllOpenCamera({});
    f.settle();
}

void BM_FirstPassWait(benchmark::State& state)
{
    Stand& s = stand();
    if (!s.error.isEmpty())
        return state.SkipWithError(s.error.toLocal8Bit().constData());
    Fixture& f = *s.f;
    Spell wait;
    for (auto _ : state) {
        // The device list finishes its first pass two seconds from now.
        QElapsedTimer since;
        since.start();
        // A count too high to run out by itself; only the timer below ends the wait, by setting it
        // to 0. The timer fires in this thread's event processing, so the measured wait has to
        // handle events to finish.
        f.list->passesToWait = 1 << 30;
        QTimer::singleShot(kLatencyMs, [&] { f.list->passesToWait = 0; });
        wait = measure([&] { f.main->WaitForEnumDeviceOnce(); });
    }
    report(state, wait);
}

void BM_ProjectOpenWithSlowImports(benchmark::State& state)
{
    Stand& s = stand();
    if (!s.error.isEmpty())
        return state.SkipWithError(s.error.toLocal8Bit().constData());
    Fixture& f = *s.f;
    if (!f.list->addCamera(kGige, 1, SimCamera::kGigeSerial))
        return state.SkipWithError("camera");
    f.panel.configure = [](FakeFeatureTree* tree) { tree->delayMs = kLatencyMs; };
    const QString path = s.dir.filePath(QStringLiteral("slow.mcfg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return state.SkipWithError("project file");
    // One device section with a single feature, A=1.
    file.write(
        (g_DeviceDivisionGUID + QStringLiteral("VKGM0001") + g_FeatureDivisionGUID + QStringLiteral("A=1"))
            .toUtf8());
    // Closed before the project is opened, since QFile buffers its writes and the text might not
    // yet be on disk.
    file.close();
    Spell wait;
    for (auto _ : state)
        wait = measure([&] { f.main->OpenProjectFile(path); });
    report(state, wait);
    f.panel.configure = nullptr;
    f.central->closeAllOpenCamera({});
    f.settle();
}

} // namespace

// One iteration each: report() gets only the last spell and sets one iteration time, which the
// library divides by the iteration count. Three iterations would show a third of the wait.
BENCHMARK(BM_RunOnceStopWait)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_InterfaceClose)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RgbExport)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FirstPassWait)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProjectOpenWithSlowImports)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The windows are not built here but on first use, so listing the benchmarks starts no fixture.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
