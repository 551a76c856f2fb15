// The firmware update worker over a 60 s simulated upload (the stand-in's
// GigE camera, its progress script rising one percent every three reads of
// the worker's 200 ms polling): the worker thread's CPU time against the
// upload's wall time in the same run, as a share of one core (goal: at most
// 0.5 %). Real clock and real pauses; nothing goes onto a network.
// DEVICETOOLS_BENCH_UPLOAD_SECONDS changes the upload's length (default 60;
// below 20 s the percentage rises in larger steps).

#include "VeskFirmwareUpdateThread.h"

#include <VeskCameraSim.h>
#include <grabwire/Grabwire.h>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <string>

namespace {

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

bool gigeRecord(const char* serial, _LUMO_STRUCT_DEVICE_INFO_* out)
{
    std::memset(out, 0, sizeof *out);
    Grabwire enumerator;
    _LUMO_DEVICE_INFO_LIST_ list = {};
    if (enumerator.EnumDevices(LUMO_INTERFACE_GIGE, &list) != 0)
        return false;
    for (unsigned i = 0; i < list.nDeviceNum; ++i) {
        if (std::strcmp(list.pDeviceInfo[i]->chSerialNumber, serial) == 0) {
            out->stDevInfo = *list.pDeviceInfo[i];
            return true;
        }
    }
    return false;
}

void BM_FirmwareWorkerOver60sUpload(benchmark::State& state)
{
    VeskSim_LoadConfig(nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("VKFW:VK-GM2448\nfirmware image\n") <= 0) {
            state.SkipWithError("no firmware file");
            return;
        }
    }
    _LUMO_STRUCT_DEVICE_INFO_ device;
    if (!gigeRecord("VKGM0001", &device)) {
        state.SkipWithError("the virtual camera is not listed");
        return;
    }
    // 300 reads of 200 ms at the default: one percent every three.
    const int uploadSeconds = qEnvironmentVariableIntValue("DEVICETOOLS_BENCH_UPLOAD_SECONDS");
    const int reads = (uploadSeconds > 0 ? uploadSeconds : 60) * 5;
    const int steps = std::min(100, reads);
    std::string script;
    for (int i = 0; i < steps; ++i)
        script += std::to_string(i * 100 / steps) + "*" + std::to_string(std::max(1, reads / steps)) + ",";
    script += "100";
    VeskSim_SetUpgradeScript("VKGM0001", script.c_str());

    double cpu = 0, wall = 0;
    int64_t runs = 0;
    bool completed = true;
    for (auto _ : state) {
        VeskFirmwareUpdateThread worker;
        worker.SetThreadInfo(device, path);
        std::atomic<double> workerCpu { -1 };
        std::atomic<bool> done { false };
        // The last signal of a run, on the worker's thread: its CPU time so far.
        QObject context;
        QObject::connect(
            &worker, &VeskFirmwareUpdateThread::SigEndUpdate, &context,
            [&] { workerCpu = threadCpuSeconds(); }, Qt::DirectConnection);
        QObject::connect(
            &worker, &VeskFirmwareUpdateThread::SigUpdateInfo, &context,
            [&](const QString& message, const QString&, bool failed) {
                done = !failed && message == QLatin1String("Update Completed.");
            },
            Qt::DirectConnection);
        QElapsedTimer clock;
        clock.start();
        worker.start();
        worker.wait();
        wall += clock.nsecsElapsed() * 1e-9;
        cpu += workerCpu;
        completed = completed && done && workerCpu >= 0;
        ++runs;
    }
    if (!completed)
        state.SkipWithError("an upload did not complete");
    state.counters["worker_cpu_ms"] = cpu / runs * 1e3;
    state.counters["upload_wall_s"] = wall / runs;
    state.counters["core_share_pct"] = wall > 0 ? cpu / wall * 100 : 0;
}
BENCHMARK(BM_FirmwareWorkerOver60sUpload)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
