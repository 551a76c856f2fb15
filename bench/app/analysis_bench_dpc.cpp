// The dead-pixel transfers against the bare work they stand for, on a full
// table of 4096 entries (16384 bytes at 0x70000) of the mono GigE camera
// (VKGM0001), alternating in the same run:
//
// BM_DpcExport: the dialog's whole export job (the camera's features, the
// heartbeat raised and put back, the register block read, the CSV made and
// written) against a bare register block read of the same length plus a
// bare write of the same CSV text to a file.
//
// BM_DpcImport: the whole import job (features, heartbeat, the file read and
// parsed, the block written) against a bare read of the same file plus a
// bare register block write of the same length.
//
// Reported (medians): both times and their ratio (goal at most 1.5).

#include "BenchCamera.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>
#include <VeskDeadPixelDialog.h>
#include <VeskDpcTable.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

// The transfer job, run as the dialog runs it on the pool.
struct VeskDeadPixelDialogTestHook {
    static QString run(bool import, long cameraId, const QString& path)
    {
        QString summary;
        return VeskDeadPixelDialog::ExecProc(import, cameraId, path, &summary);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kCameraId = 72;
constexpr int kEntries = 4096;
constexpr int kLength = 4 * kEntries;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Setup {
    Setup()
    {
        BenchCamera::application();
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!BenchCamera::findDevice("VKGM0001", &record))
            return;
        QCameraBasicTask* task = QTaskManager::Instance()->AddTask(kCameraId, false);
        task->_SetTaskInfo(kCameraId, record);
        if (task->_ConnectCamera(0) != 0)
            return;
        camera = task->_CameraTak();
        // Every entry a pixel, none free: the longest file.
        table = QByteArray(kLength, '\0');
        for (int e = 0; e < kEntries; ++e)
            VeskDpcTable::encode(reinterpret_cast<unsigned char*>(table.data()) + 4 * e, true,
                unsigned(e % 2000), unsigned(e / 2000));
        if (!camera->SetValueFromReg(0x70000, table.data(), kLength))
            return;
        csv = VeskDpcTable::toCsv(table, { 2447, 2047 }, true).csv;
        folder = QDir::tempPath()
            + QStringLiteral("/tarvo-dpc-bench-%1").arg(QCoreApplication::applicationPid());
        ready = QDir().mkpath(folder);
    }
    ~Setup()
    {
        QTaskManager::Instance()->DelTaskByID(kCameraId, false);
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }

    QCameraTask* camera = nullptr;
    QByteArray table;
    QByteArray csv;
    QString folder;
    bool ready = false;
};

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void BM_DpcExport(benchmark::State& state)
{
    Setup s;
    if (!s.ready) {
        state.SkipWithError("the mono camera did not take its table");
        return;
    }
    const QString ours = s.folder + QStringLiteral("/export.CSV");
    const QString bare = s.folder + QStringLiteral("/bare.CSV");
    std::vector<double> oursTime, bareTime;
    QByteArray block(kLength, '\0');
    for (auto _ : state) {
        const Clock::time_point a = Clock::now();
        const QString error = VeskDeadPixelDialogTestHook::run(false, kCameraId, ours);
        const Clock::time_point b = Clock::now();
        const bool read = s.camera->GetValueFromReg(0x70000, block.data(), kLength);
        const bool written = writeAll(bare, s.csv);
        const Clock::time_point c = Clock::now();
        if (!error.isEmpty() || !read || !written) {
            state.SkipWithError("an export or a bare transfer failed");
            return;
        }
        oursTime.push_back(seconds(b - a));
        bareTime.push_back(seconds(c - b));
        state.SetIterationTime(seconds(c - a));
    }
    QFile check(ours);
    if (!check.open(QIODevice::ReadOnly) || check.readAll() != s.csv)
        state.SkipWithError("the exported file is not the table's");
    state.counters["export_ms"] = median(oursTime) * 1e3;
    state.counters["bare_read_write_ms"] = median(bareTime) * 1e3;
    state.counters["ratio"] = median(oursTime) / median(bareTime);
}
BENCHMARK(BM_DpcExport)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DpcImport(benchmark::State& state)
{
    Setup s;
    if (!s.ready || !writeAll(s.folder + QStringLiteral("/import.CSV"), s.csv)) {
        state.SkipWithError("the mono camera did not take its table");
        return;
    }
    const QString file = s.folder + QStringLiteral("/import.CSV");
    std::vector<double> oursTime, bareTime;
    QByteArray block = s.table;
    for (auto _ : state) {
        const Clock::time_point a = Clock::now();
        const QString error = VeskDeadPixelDialogTestHook::run(true, kCameraId, file);
        const Clock::time_point b = Clock::now();
        QFile in(file);
        const bool read = in.open(QIODevice::ReadOnly) && in.readAll().size() == s.csv.size();
        const bool written = s.camera->SetValueFromReg(0x70000, block.data(), kLength);
        const Clock::time_point c = Clock::now();
        if (!error.isEmpty() || !read || !written) {
            state.SkipWithError("an import or a bare transfer failed");
            return;
        }
        oursTime.push_back(seconds(b - a));
        bareTime.push_back(seconds(c - b));
        state.SetIterationTime(seconds(c - a));
    }
    QByteArray after(kLength, '\0');
    if (!s.camera->GetValueFromReg(0x70000, after.data(), kLength) || after != s.table)
        state.SkipWithError("the imported table is not the file's");
    state.counters["import_ms"] = median(oursTime) * 1e3;
    state.counters["bare_read_write_ms"] = median(bareTime) * 1e3;
    state.counters["ratio"] = median(oursTime) / median(bareTime);
}
BENCHMARK(BM_DpcImport)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
