// The shell's logging windows against bare Qt doing the same work, each pair
// in one run:
//
// BM_EventOnSdkThread: 100000 events of a connected virtual GigE camera
// handed to its event callback on a thread of their own (as the SDK's event
// thread does), reaching the camera's event monitor through the hook the
// program's start-up installs, with messaging-channel logging and auto save
// on; the GUI thread runs its event loop meanwhile and moves the batches.
// Next to it, on a thread as well, a bare QFile write and flush of the same
// line, 100000 times. Reported: time per event on the thread for both
// (best of three runs each) and their ratio.
//
// BM_EventBatchOnGui: the GUI thread's work for one batch of
// EVENTLOG_BENCH_BATCH rows (default 1000, i.e. 5000 events a second):
// moving the pending rows into the monitor's table, with the window shown,
// including the layout and painting that follow. Next to it the same rows
// appended to a bare table model, alone and shown in a plain table view.
//
// BM_MessageLogInsert: 1000 entries through the message service into the
// shown message log sorted by date (descending), against a bare insertRow
// and four setItem per entry on a shown plain table widget.

#include "BenchCamera.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QMessageLogMngWidget.h>
#include <QTaskManager.h>
#include <VeskEventLogTableView.h>
#include <VeskEventLogWidget.h>
#include <VeskHookInstaller.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomSortHeaderView.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCodec>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

constexpr int kEvents = 100000;
constexpr long kCameraId = 5;

// Runs the GUI thread's event loop until the flag is set.
void runEventsUntil(const std::atomic<bool>& done)
{
    while (!done.load())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
}

double monitorRun(QCameraTask* camera)
{
    _VESK_EVENT_OUT_INFO_ record {};
    std::strcpy(record.EventName, "ExposureEnd");
    record.nEventID = 0x9002;
    record.nTimestampLow = 1000;
    std::atomic<bool> done { false };
    double elapsed = 0;
    std::thread sdk([&] {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kEvents; ++i)
            camera->OnCameraEventCallBack(&record);
        elapsed = seconds(Clock::now() - start);
        done = true;
    });
    runEventsUntil(done);
    sdk.join();
    return elapsed / kEvents;
}

double bareRun(const QString& path, const QByteArray& line)
{
    std::atomic<bool> done { false };
    double elapsed = 0;
    std::thread writer([&] {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kEvents; ++i) {
            file.write(line);
            file.flush();
        }
        elapsed = seconds(Clock::now() - start);
        done = true;
    });
    runEventsUntil(done);
    writer.join();
    return elapsed / kEvents;
}

void BM_EventOnSdkThread(benchmark::State& state)
{
    BenchCamera::application();
    VeskHookInstaller::Install();
    _LUMO_DEVICE_INFO_EX_ info {};
    if (!BenchCamera::findDevice("VKGM0001", &info)) {
        state.SkipWithError("no virtual camera");
        return;
    }
    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(kCameraId, false);
    task->_SetTaskInfo(kCameraId, info);
    task->_SetCameraName(QStringLiteral("Bench"));
    if (task->_ConnectCamera(0) != 0) {
        state.SkipWithError("camera not connected");
        return;
    }
    QCameraTask* camera = task->_CameraTak();
    QWidget central;
    VeskEventLogWidget* monitor = VeskEventLogWidget::instance(kCameraId, &central);
    monitor->findChild<CustomCheckBox*>(QStringLiteral("MsgChannelBox"))->setChecked(true);
    monitor->findChild<CustomCheckBox*>(QStringLiteral("AutoSaveBox"))->setChecked(true);
    const QString barePath = VeskInterface::userDataPath() + QStringLiteral("/bare.txt");
    const QString line = QStringLiteral("0.00000100 ExposureEnd[ID:0x9002] ChannelID:0 ")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz"))
        + QStringLiteral("\r\n");
    const QByteArray bytes = QTextCodec::codecForLocale()->fromUnicode(line);

    double ours = 1e9, bare = 1e9;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            bare = std::min(bare, bareRun(barePath, bytes));
            ours = std::min(ours, monitorRun(camera));
        }
        state.SetIterationTime(ours * kEvents);
    }
    monitor->findChild<CustomCheckBox*>(QStringLiteral("AutoSaveBox"))->setChecked(false);
    double noFile = 1e9;
    for (int round = 0; round < 3; ++round)
        noFile = std::min(noFile, monitorRun(camera));
    state.counters["monitor_no_autosave_us"] = noFile * 1e6;
    state.counters["monitor_us_per_event"] = ours * 1e6;
    state.counters["bare_us_per_event"] = bare * 1e6;
    state.counters["ratio"] = ours / bare;
    const QString monitorFile = monitor->tableView()->saveLogFile();
    VeskEventLogWidget::release(kCameraId);
    QTaskManager::Instance()->DelTaskByID(kCameraId, false);
    QFile::remove(monitorFile);
    QFile::remove(barePath);
}
BENCHMARK(BM_EventOnSdkThread)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A table model with nothing but appending.
class BareModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& = QModelIndex()) const override { return m_rows.size(); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        const OneEventLogInfo& row = m_rows.at(index.row());
        return index.column() == 0 ? row.strEventTime
            : index.column() == 1  ? row.strContent
                                   : row.strSystemTime;
    }
    // Takes the rows over, as a model handed a batch would.
    void append(QVector<OneEventLogInfo>&& rows)
    {
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + rows.size() - 1);
        for (OneEventLogInfo& row : rows)
            m_rows.append(std::move(row));
        endInsertRows();
    }
    void clear()
    {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }

private:
    QVector<OneEventLogInfo> m_rows;
};

int batchSize()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("EVENTLOG_BENCH_BATCH", &ok);
    return ok && n > 0 ? n : 1000;
}

QVector<OneEventLogInfo> batchRows(int n)
{
    QVector<OneEventLogInfo> rows;
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz"));
    for (int i = 0; i < n; ++i)
        rows.append({ QString::number(i * 0.0002, 'f', 8), time,
            QStringLiteral("ExposureEnd[ID:0x9002] ChannelID:0") });
    return rows;
}

void BM_EventBatchOnGui(benchmark::State& state)
{
    BenchCamera::application();
    QTaskManager::Instance()->AddTask(kCameraId, false)->_SetTaskInfo(kCameraId, _LUMO_DEVICE_INFO_EX_ {});
    QWidget central;
    VeskEventLogWidget* monitor = VeskEventLogWidget::instance(kCameraId, &central);
    VeskEventLogTableView* table = monitor->tableView();
    VeskEventLogWidget::showEventWidget(kCameraId);
    // The update timer stays off: the benchmark moves the batches itself.
    table->setIsUpdate(true);
    table->setIsUpdate(false);
    const int n = batchSize();
    const QVector<OneEventLogInfo> rows = batchRows(n);

    BareModel bare;
    // The same model under a table view like the monitor's, to tell the
    // view's share of a batch.
    BareModel bareInView;
    QTableView sameView;
    sameView.setModel(&bareInView);
    sameView.verticalHeader()->hide();
    sameView.resize(822, 398);
    sameView.show();
    BareModel bareShown;
    QTableView plainView;
    plainView.setModel(&bareShown);
    plainView.resize(822, 398);
    plainView.show();

    // Up to 20 batches into each table before it is emptied again (not
    // timed), so that every table grows alike.
    constexpr int kBatchesPerFill = 20;
    double ours = 0, oursShown = 0, bareAlone = 0, bareAppendInView = 0, bareView = 0;
    long long batches = 0;
    for (auto _ : state) {
        if (batches % kBatchesPerFill == 0) {
            table->clearLog();
            bare.clear();
            bareInView.clear();
            bareShown.clear();
            QCoreApplication::processEvents();
        }
        // Filling the queue is the event thread's work, not timed here.
        table->setIsUpdate(true);
        for (const OneEventLogInfo& row : rows)
            table->addLog(row.strContent, row.strEventTime);
        Clock::time_point start = Clock::now();
        table->onUpdateLog();
        const double batch = seconds(Clock::now() - start);
        QCoreApplication::processEvents();
        oursShown += seconds(Clock::now() - start);
        ours += batch;
        table->setIsUpdate(false);

        QVector<OneEventLogInfo> copy = rows;
        copy.detach();
        start = Clock::now();
        bare.append(std::move(copy));
        bareAlone += seconds(Clock::now() - start);

        copy = rows;
        copy.detach();
        start = Clock::now();
        bareInView.append(std::move(copy));
        bareAppendInView += seconds(Clock::now() - start);

        copy = rows;
        copy.detach();
        start = Clock::now();
        bareShown.append(std::move(copy));
        QCoreApplication::processEvents();
        bareView += seconds(Clock::now() - start);
        ++batches;
        state.SetIterationTime(batch);
    }
    state.counters["rows"] = n;
    state.counters["monitor_us_per_batch"] = ours / batches * 1e6;
    state.counters["bare_model_us"] = bareAlone / batches * 1e6;
    state.counters["ratio"] = ours / bareAlone;
    state.counters["bare_model_in_view_us"] = bareAppendInView / batches * 1e6;
    state.counters["ratio_in_view"] = ours / bareAppendInView;
    state.counters["monitor_shown_us"] = oursShown / batches * 1e6;
    state.counters["bare_view_shown_us"] = bareView / batches * 1e6;
    state.counters["ratio_shown"] = oursShown / bareView;
    VeskEventLogWidget::release(kCameraId);
    QTaskManager::Instance()->DelTaskByID(kCameraId, false);
}
BENCHMARK(BM_EventBatchOnGui)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MessageLogInsert(benchmark::State& state)
{
    BenchCamera::application();
    QWidget central;
    QMessageLogMngWidget log(&central);
    log.show();
    emit log.findChild<CustomSortHeaderView*>()->SigSortByColumn(1, false);
    QTableWidget plain(0, 4);
    plain.resize(822, 414);
    plain.show();
    QCoreApplication::processEvents();
    QFunction* service = QFunction::Instance();
    const QString source = QStringLiteral("Camera 1");
    const QString message = QStringLiteral("Image saved to /opt/Tarvo/bin/Temp/Image_0001.bmp");
    constexpr int kEntries = 1000;

    double ours = 0, bare = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kEntries; ++i)
            service->InsertMessageLog(MESSAGE_LOG_INFORMATION, source, message);
        ours += seconds(Clock::now() - start);

        plain.setRowCount(0);
        start = Clock::now();
        for (int i = 0; i < kEntries; ++i) {
            plain.insertRow(0);
            plain.setItem(0, 0, new QTableWidgetItem(QStringLiteral("Information")));
            plain.setItem(0, 1, new QTableWidgetItem(QStringLiteral("2024-01-01 00:00:00.000")));
            plain.setItem(0, 2, new QTableWidgetItem(message));
            plain.setItem(0, 3, new QTableWidgetItem(source));
        }
        bare += seconds(Clock::now() - start);
        state.SetIterationTime(ours);
        QCoreApplication::processEvents();
    }
    state.counters["log_us_per_entry"] = ours / state.iterations() / kEntries * 1e6;
    state.counters["bare_us_per_entry"] = bare / state.iterations() / kEntries * 1e6;
    state.counters["ratio"] = ours / bare;
}
BENCHMARK(BM_MessageLogInsert)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
