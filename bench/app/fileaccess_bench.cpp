// A device file export through the "File Access" dialog against the bare
// file worker, on the colour camera (VKGC0002) with its 16 MiB device file
// "UserSet1", the virtual camera paced at 64 KiB per 40 ms so that one
// transfer lasts about 10 s:
//
// BM_BareTransfer: VeskFileAccessThread alone, started and waited for on the
// GUI thread, as the dialog starts it.
// BM_DialogExport: the dialog's Export with the file chosen, its progress
// window polling the camera task every 200 ms, until the result hint (closed
// at once) has gone.
//
// Reported: bytes per second of each and, after both ran, the dialog's rate
// over the bare one (goal at least 0.95).

#include "BenchCamera.h"

#include <QCameraBasicTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskFeatureTree.h>
#include <VeskFileAccessDialog.h>
#include <VeskFileAccessThread.h>
#include <VeskMainFeatureWidget.h>

#include <VeskCameraSim.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kCameraId = 62;
constexpr qint64 kFileBytes = 16 * 1024 * 1024;
// The 16 MiB file is 256 steps of this size, so at 40 ms a step the pace alone takes 10.24 s,
// about 1.64 million bytes per second.
constexpr unsigned kStepBytes = 64 * 1024;
constexpr unsigned kStepMs = 40;

// Zero stands for "not measured yet". BM_BareTransfer leaves its rate here for BM_DialogExport,
// which divides by it.
double g_bareRate = 0;
double g_dialogRate = 0;

// Checks the condition before the clock, so a condition that already holds returns true without
// handling an event. Events run between checks because the awaited work may need the GUI thread.
// The 200 microsecond sleep keeps the loop from spinning and adds little to a 10 s measurement.
// The default limit of 60 s leaves a paced transfer about six times its expected length.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    return true;
}

// Brings the camera, its tree and the device file up once for both benchmarks. Each failing step
// returns early and leaves ready false, which the benchmarks turn into a skip.
struct Setup {
    Setup()
    {
        BenchCamera::application();
        QResource::registerResource(QStringLiteral(TARVO_OUTPUT_DIR "/rcc/Skinkit_Default.rcc"));
        QResource::registerResource(QStringLiteral(TARVO_OUTPUT_DIR "/rcc/Client_Default.rcc"));
        Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
        Custom::changeSkin();
        if (!QLocalCfg::Instance())
            return;
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!BenchCamera::findDevice("VKGC0002", &record))
            return;
        QCameraBasicTask* task = QTaskManager::Instance()->AddTask(kCameraId, false);
        task->_SetTaskInfo(kCameraId, record);
        task->_SetCameraName(QStringLiteral("VKGC0002"));
        if (task->_ConnectCamera(0) != 0)
            return;
        VeskMainFeatureWidget* panel = VeskMainFeatureWidget::instance(nullptr);
        VeskFeatureTree* tree = panel->featureTree(kCameraId, false);
        tree->OnCameraOpen(0);
        // The tree's first update is waited for here, outside the timed stretches.
        if (!runUntil([&] { return tree->HadUpdatedOnce(); }))
            return;
        char store[1024] = {};
        if (VeskSim_DeviceStorePath("VKGC0002", store, sizeof store) != 0)
            return;
        QDir().mkpath(QString::fromLocal8Bit(store));
        QFile file(QString::fromLocal8Bit(store) + QStringLiteral("/UserSet1"));
        if (!file.open(QIODevice::WriteOnly))
            return;
        // Byte i holds i * 7 modulo 256, a pattern that repeats every 256 bytes. The loop below
        // writes whole blocks, 16 of them, so the block size must divide kFileBytes or the exact
        // size checks on the exported files would fail.
        QByteArray block(1024 * 1024, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 7);
        for (qint64 written = 0; written < kFileBytes; written += block.size())
            file.write(block);
        file.close();
        // With the variable unset this becomes a path relative to the working directory.
        folder = QDir(qEnvironmentVariable("TARVO_DATA_ROOT")).filePath(QStringLiteral("fileaccess_bench"));
        QDir().mkpath(folder);
        VeskSim_SetFileAccessPace(kStepBytes, kStepMs);
        CustomSaveDoneHintDlg::cSetCloseInterval(1);
        ready = true;
    }
    QString folder;
    bool ready = false;
};

Setup& setup()
{
    // Built on the first call and kept, so the second benchmark reuses the connected camera, and a
    // failed set-up is not tried again.
    static Setup s_setup;
    return s_setup;
}

// Needs a duration above zero. SetBytesProcessed expects the total over all iterations, so passing
// one file's size is right only while the benchmarks run a single iteration.
void report(benchmark::State& state, double seconds, qint64 bytes, double* rate)
{
    *rate = double(bytes) / seconds;
    state.counters["bytes_per_s"] = *rate;
    state.counters["seconds"] = seconds;
    state.SetBytesProcessed(bytes);
}

void BM_BareTransfer(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no colour camera");
        return;
    }
    const QString target = s.folder + QStringLiteral("/bare.ubq");
    for (auto _ : state) {
        // A file left by an earlier run has the right size and would let a failed transfer pass
        // the check below.
        QFile::remove(target);
        VeskFileAccessThread worker(kCameraId);
        bool ended = false, ok = false;
        QObject::connect(&worker, &VeskFileAccessThread::SigEndFileAccessThread,
            [&](int, bool result, QString) { ended = true, ok = result; });
        worker.setThreadInfo(VeskFileAccessThread::THREAD_EXPORT, target, QStringLiteral("UserSet1"));
        const Clock::time_point start = Clock::now();
        worker.start(QThread::InheritPriority);
        if (!runUntil([&] { return ended; })) {
            state.SkipWithError("the transfer did not end");
            return;
        }
        // The clock is read before the result is checked, so looking at the file costs no measured
        // time.
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok || QFileInfo(target).size() != kFileBytes) {
            state.SkipWithError("the transfer failed");
            return;
        }
        report(state, took, kFileBytes, &g_bareRate);
    }
}

void BM_DialogExport(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no colour camera");
        return;
    }
    const QString target = s.folder + QStringLiteral("/dialog.ubq");
    VeskFileAccessDialog::FileChooser chooser;
    chooser.saveFile
        = [&](QWidget*, const QString&, const QString&, const QString&, const QString&) { return target; };
    VeskFileAccessDialog::setFileChooser(chooser);
    for (auto _ : state) {
        QFile::remove(target);
        VeskFileAccessDialog dialog(kCameraId, nullptr);
        dialog.fileList()->setCurrentIndex(0);
        dialog.show();
        // Handles the events of showing the dialog before the clock starts.
        QCoreApplication::processEvents();
        const Clock::time_point start = Clock::now();
        // Nothing waits after this call, so the time and the size check rely on it returning only
        // once the export is over.
        dialog.onButtonCliked(1);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        if (QFileInfo(target).size() != kFileBytes) {
            state.SkipWithError("the export failed");
            return;
        }
        report(state, took, kFileBytes, &g_dialogRate);
    }
    VeskFileAccessDialog::setFileChooser({});
    // Left out when the bare benchmark was filtered away or failed, which also avoids dividing by
    // zero. For example, 1.60 over 1.64 million bytes per second gives about 0.976.
    if (g_bareRate > 0)
        state.counters["rate_over_bare"] = g_dialogRate / g_bareRate;
}

// Registration order is running order, and the bare rate must exist before the ratio is taken.
// Real time is used because the GUI thread mostly sleeps while it waits, so its CPU time would say
// little about the transfer.
BENCHMARK(BM_BareTransfer)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_DialogExport)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
