// The capture statistics thread of a camera view, polling one grabbing
// virtual GigE camera with every status item chosen (line rate and
// temperature included), for VIEW_BENCH_CAPTURE_SECONDS (default 60):
//   cpu_pct_of_core  the thread's own CPU time over the wall time, read
//                    from its thread CPU clock; the goal is below 0.5
//   cycle_ms_mean    the time between two readings, against the 100 ms
//   cycle_ms_p99     pause of the loop (the rest is the polling itself)
//   cycle_ms_max
//   poll_us_mean     the polling part of a cycle: period less the pause
// The camera is not displayed; any Qt platform does:
//   build-test/bench/view_bench --benchmark_filter=CaptureInfo

#include "BenchCamera.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskCaptureInfoThread.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QVector>

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <numeric>

namespace {

constexpr long kCameraId = 8;
const char* const kSerial = "VKGC0002";

double threadCpuSeconds(clockid_t clock)
{
    timespec t {};
    if (clock_gettime(clock, &t) != 0)
        return -1.0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int benchSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VIEW_BENCH_CAPTURE_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 60;
}

void BM_CaptureInfoThread(benchmark::State& state)
{
    BenchCamera::application();
    QLocalCfg::Instance()->SetSDKBufferSize(5);
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!BenchCamera::findDevice(kSerial, &record)) {
        state.SkipWithError("virtual camera missing");
        return;
    }
    QCameraBasicTask* basic = QTaskManager::Instance()->AddTask(kCameraId, false);
    basic->_SetTaskInfo(kCameraId, record);
    basic->_SetCameraName(QStringLiteral("Bench"));
    if (basic->_ConnectCamera(0) != 0) {
        QTaskManager::Instance()->DelTaskByID(kCameraId, false);
        state.SkipWithError("connect failed");
        return;
    }
    QCameraTask* camera = basic->_CameraTak();
    camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), 640);
    camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), 480);
    if (camera->StartGrabbing() != 0) {
        QTaskManager::Instance()->DelTaskByID(kCameraId, false);
        state.SkipWithError("grabbing failed");
        return;
    }

    const int seconds = benchSeconds();
    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
    QVector<qint64> stamps; // nanoseconds of each reading
    for (auto _ : state) {
        VeskCaptureInfoThread thread;
        std::atomic<clockid_t> clock { clockid_t(-1) };
        std::atomic<bool> haveClock { false };
        QObject::connect(
            &thread, &QThread::started, &thread,
            [&] {
                clockid_t id;
                if (pthread_getcpuclockid(pthread_self(), &id) == 0) {
                    clock = id;
                    haveClock = true;
                }
            },
            Qt::DirectConnection);
        QMutex mutex;
        QElapsedTimer wall;
        stamps.clear();
        QObject::connect(
            &thread, &VeskCaptureInfoThread::SigUpdateCaputure, &thread,
            [&](const QVariant&) {
                QMutexLocker lock(&mutex);
                stamps.push_back(wall.nsecsElapsed());
            },
            Qt::DirectConnection);
        thread.setCameraID(kCameraId);
        thread.setStatusFlage(0xFFFF);
        thread.SetLineCamera(true);
        wall.start();
        thread.start();
        while (!haveClock)
            QThread::usleep(100);
        const double cpuStart = threadCpuSeconds(clock);
        const qint64 wallStart = wall.nsecsElapsed();
        // The GUI thread handles its events meanwhile, as the program's does.
        while (wall.nsecsElapsed() - wallStart < qint64(seconds) * 1000000000LL) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
        cpuSeconds = threadCpuSeconds(clock) - cpuStart;
        wallSeconds = double(wall.nsecsElapsed() - wallStart) * 1e-9;
        thread.setCameraID(-1);
        state.SetIterationTime(wallSeconds);
    }
    camera->StopGrabbing();
    QTaskManager::Instance()->DelTaskByID(kCameraId, false);

    // Periods between readings of the loop (the first record is the reset
    // one at the start of the run).
    QVector<double> periods;
    for (int i = 2; i < stamps.size(); ++i)
        periods.push_back(double(stamps[i] - stamps[i - 1]) * 1e-6);
    std::sort(periods.begin(), periods.end());
    const double mean = periods.isEmpty()
        ? 0.0
        : std::accumulate(periods.begin(), periods.end(), 0.0) / double(periods.size());
    state.counters["cpu_pct_of_core"] = wallSeconds > 0 ? 100.0 * cpuSeconds / wallSeconds : 0.0;
    state.counters["cycles"] = double(periods.size());
    state.counters["cycle_ms_mean"] = mean;
    state.counters["cycle_ms_p99"] = periods.isEmpty() ? 0.0 : periods[int(periods.size() * 0.99)];
    state.counters["cycle_ms_max"] = periods.isEmpty() ? 0.0 : periods.last();
    state.counters["poll_us_mean"] = (mean - 100.0) * 1000.0;
}

BENCHMARK(BM_CaptureInfoThread)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
