// The colour-matrix editor's read job against the bare work underneath:
//
// BM_CCMReadCamera: one camera-mode read of the virtual colour camera
// (VKGC0002) through the task registry and the camera task, from start to
// end: "ColorTransformationEnable", nine selector writes and value reads,
// "CCMEnable" (absent here, so the read fails). Next to it, a bare loop of
// the same 20 wrapper accesses on the camera opened directly. Reported
// (medians): time per read for each and their ratio; the job's time holds
// the start and end of its thread too, about as long as the accesses.
//
// BM_CCMReadSoftware: one software-mode read of the camera's settings file
// (opened by the first read and kept, as the editor keeps it), and the bare
// QSettings reads of the ten keys from a settings object already open.

#include "BenchCamera.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>
#include <VeskCCMUpdateThread.h>
#include <VeskRWCCMValue.h>

#include <grabwire/Grabwire.h>

#include <QApplication>
#include <QSettings>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSerial = "VKGC0002";
constexpr long kCameraId = 82;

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

double bareRead(Grabwire& camera)
{
    const auto t0 = Clock::now();
    bool flag = false;
    camera.GetBoolNodeValue("ColorTransformationEnable", &flag, true);
    _VESKCC_FLOATVALUE_T value {};
    for (unsigned i = 0; i < 9; ++i) {
        camera.SetEnumNodeValue("ColorTransformationValueSelector", i);
        camera.GetFloatNodeValue("ColorTransformationValue", &value, true);
    }
    camera.GetBoolNodeValue("CCMEnable", &flag, true);
    return seconds(Clock::now() - t0);
}

double job(VeskCCMUpdateThread& reader)
{
    const auto t0 = Clock::now();
    reader.start();
    reader.wait();
    return seconds(Clock::now() - t0);
}

bool connectTask(const _LUMO_DEVICE_INFO_EX_& record)
{
    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(kCameraId, false);
    task->_SetTaskInfo(kCameraId, record);
    return task->_ConnectCamera(0) == 0;
}

void BM_CCMReadCamera(benchmark::State& state)
{
    BenchCamera::application();
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!BenchCamera::findDevice(kSerial, &record)) {
        state.SkipWithError("no virtual colour camera");
        return;
    }
    Samples ours, bare;
    {
        Grabwire camera;
        if (camera.Init(&record) != 0 || camera.Connect(VESK_ACCESS_EXCLUSIVE) != 0) {
            state.SkipWithError("camera does not open");
            return;
        }
        for (int i = 0; i < 64; ++i)
            bare.add(bareRead(camera));
        camera.DisConnect();
    }
    if (!connectTask(record)) {
        state.SkipWithError("camera task does not connect");
        return;
    }
    VeskCCMUpdateThread reader(true, kCameraId, nullptr);
    for (auto _ : state) {
        const double t = job(reader);
        ours.add(t);
        state.SetIterationTime(t);
    }
    float matrix[9] = {};
    reader.cameraMatrix(matrix);
    if (matrix[0] != 1.0f || matrix[4] != 1.0f || matrix[8] != 1.0f)
        state.SkipWithError("the read brought no identity matrix");
    QTaskManager::Instance()->DelTaskByID(kCameraId, false);
    state.counters["read_ms"] = ours.median() * 1e3;
    state.counters["bare_read_ms"] = bare.median() * 1e3;
    state.counters["ratio"] = ours.median() / bare.median();
}
BENCHMARK(BM_CCMReadCamera)->Iterations(64)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CCMReadSoftware(benchmark::State& state)
{
    BenchCamera::application();
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!BenchCamera::findDevice(kSerial, &record) || !connectTask(record)) {
        state.SkipWithError("camera task does not connect");
        return;
    }
    Samples ours, bare;
    VeskCCMUpdateThread reader(false, kCameraId, std::make_shared<VeskRWCCMValue::Holder>());
    job(reader); // opens the file
    for (auto _ : state) {
        const double t = job(reader);
        ours.add(t);
        state.SetIterationTime(t);
    }
    QSettings settings(VeskRWCCMValue::filePath(QString::fromLatin1(kSerial)), QSettings::IniFormat);
    for (int i = 0; i < 64; ++i) {
        const auto t0 = Clock::now();
        int matrix[9] = {};
        VeskRWCCMValue::readMatrix(settings, matrix);
        benchmark::DoNotOptimize(VeskRWCCMValue::readEnable(settings));
        benchmark::DoNotOptimize(matrix);
        bare.add(seconds(Clock::now() - t0));
    }
    QTaskManager::Instance()->DelTaskByID(kCameraId, false);
    state.counters["read_us"] = ours.median() * 1e6;
    state.counters["bare_read_us"] = bare.median() * 1e6;
}
BENCHMARK(BM_CCMReadSoftware)->Iterations(64)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
