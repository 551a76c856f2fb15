// The event monitor fed as the program feeds it: records of the SDK's layout
// handed to a camera task's event callback on a thread of their own, which
// reaches the monitor through the hook table the program's start-up fills.

#include "CameraTaskFixture.h"
#include "ShellFixture.h"
#include "TempDataRoot.h"

#include <QFunction.h>
#include <QTaskManager.h>
#include <VeskEventLogTableView.h>
#include <VeskEventLogWidget.h>
#include <VeskHookInstaller.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomFolderSelectWidget.h>
#include <skinkit/CustomMessageBox.h>

#include <VeskCameraSim.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace ShellFixture;

// The virtual cameras run on GLib and Aravis, which are not built for the
// race checker.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // ThreadSanitizer reads this text as one rule per line, a report type and a pattern. The race
    // rules silence data races whose stack passes through the three named libraries. The deadlock
    // rule silences lock-order reports from the fourth. Races within the program's own code are
    // still reported.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

namespace {

// The id shows up in results. This camera's default log file is EventLog_21.txt, and kCam + 1 and
// kCam + 2 serve as further tasks, so a new value has to leave the next two ids free as well.
constexpr long kCam = 21; // VKGM0001, ticks at 1 GHz
constexpr long kInterface = 70001;
const char* const kCamSerial = "VKGM0001";

// Builds one event record as the callback receives it. The 64-bit tick count travels as two 32-bit
// halves, so 10000000000 ticks become high 2 and low 1410065408, since 2 * 4294967296 + 1410065408
// gives the value again.
_VESK_EVENT_OUT_INFO_ record(
    const char* name, unsigned short id, unsigned short channel, unsigned long long ticks)
{
    // The zeroed record supplies the terminator for shorter names, because the copy below takes
    // the characters of the name without its final null.
    _VESK_EVENT_OUT_INFO_ r {};
    // A name of 128 characters fills the field without a terminator.
    std::memcpy(r.EventName, name, std::min(std::strlen(name), sizeof r.EventName));
    r.nEventID = id;
    r.nStreamChannel = channel;
    r.nTimestampHigh = uint32_t(ticks >> 32);
    r.nTimestampLow = uint32_t(ticks);
    return r;
}

// Hands the records to the camera's event callback on a thread of its own,
// as the SDK's event thread does.
void fire(QCameraTask* camera, std::vector<_VESK_EVENT_OUT_INFO_> records)
{
    // Taking the records by reference works because the thread is joined before this function
    // returns.
    std::thread sdk([camera, &records] {
        for (_VESK_EVENT_OUT_INFO_& r : records)
            camera->OnCameraEventCallBack(&r);
    });
    // After the join every callback has returned. Tests rely on this when they check the pending
    // count or read the log file straight after fire(), without waiting.
    sdk.join();
}

// A file that cannot be opened gives the same empty result as an empty file, so a test expecting
// empty content does not tell the two apart.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test a fresh data root, one open camera task named "Left" and an undisplayed parent
// for the monitor windows. The helpers work the window through its own check boxes, so the
// reaction of the window to a click is tested along with the table and the file.
class EventMonitor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so TearDown has
        // to cope with a camera that was never opened.
        ASSERT_TRUE(m_root.isValid());
        CameraTaskFixture::resetSdk();
        VeskHookInstaller::Install();
        m_central = std::make_unique<QWidget>();
        m_camera = openCamera(kCam, LUMO_INTERFACE_GIGE, kCamSerial, QStringLiteral("Left"));
        ASSERT_NE(m_camera, nullptr);
    }
    void TearDown() override
    {
        // The list covers the ids used by any test of this fixture, and both calls also run for
        // ids the current test left alone. Each window goes before its task, so no window is left
        // for a task that has been closed.
        for (long id : { kCam, kInterface, kCam + 1, kCam + 2 }) {
            VeskEventLogWidget::release(id);
            closeTask(id);
        }
        // The parent is deleted here and not left to the destructor, so that any window still
        // under it goes while the hooks are in place.
        m_central.reset();
        // The hook table is static and outlives the fixture. Putting an empty one in its place
        // keeps the next test from inheriting this one.
        QCameraTask::SetHooks(QCameraTask::Hooks());
    }

    // The first call for an id creates the window and later calls return the same one. The check
    // is an EXPECT because a fatal assertion cannot be used in a function that returns a value.
    VeskEventLogWidget* monitor(long id)
    {
        VeskEventLogWidget* window = VeskEventLogWidget::instance(id, m_central.get());
        EXPECT_NE(window, nullptr);
        return window;
    }
    // Looks the check box up by its object name. findChild gives null for a name no child has, so
    // a box renamed in the window must be renamed in these tests too.
    static CustomCheckBox* box(VeskEventLogWidget* window, const char* name)
    {
        return window->findChild<CustomCheckBox*>(QString::fromLatin1(name));
    }
    static void logEvents(VeskEventLogWidget* window, bool on)
    {
        box(window, "MsgChannelBox")->setChecked(on);
    }
    // The window reacts within setChecked itself, so a test can look at the file, the chooser or
    // the box right afterwards without running the event loop.
    static void autoSave(VeskEventLogWidget* window, bool on) { box(window, "AutoSaveBox")->setChecked(on); }
    // Counts what the table model holds. Events still waiting for the timer are not in it;
    // pendingCount() tells those.
    static int rows(VeskEventLogWidget* window) { return window->tableView()->logModel()->rowCount(); }
    static QString cell(VeskEventLogWidget* window, int row, int column)
    {
        VeskEventLogModel* model = window->tableView()->logModel();
        return model->data(model->index(row, column)).toString();
    }
    // Waiting runs the event loop, which the table's timer needs to move a batch. The count must
    // match exactly, so surplus rows make the wait run out after five seconds as missing ones do.
    static bool waitForRows(VeskEventLogWidget* window, int count)
    {
        return QTest::qWaitFor([&] { return rows(window) == count; }, 5000);
    }

    // Declared first and so destroyed last: the folder outlasts the windows whose log files lie in
    // it.
    TempDataRoot m_root;
    std::unique_ptr<QWidget> m_central;
    // Not owned here. TearDown ends the task through its id.
    QCameraTask* m_camera = nullptr;
};

} // namespace

TEST(EventMonitorTime, TicksOverTheTickFrequencyWithEightDecimals)
{
    struct Case {
        unsigned long long ticks, frequency;
        const char* text;
    };
    // The second case shows the rounding: 1234567 / 1000000000 is 0.001234567, and the ninth
    // decimal, 7, lifts the eighth from 6 to 7.
    const Case cases[] = {
        { 1000000000ull, 100000000ull, "10.00000000" },
        { 1234567ull, 1000000000ull, "0.00123457" },
        { 0ull, 1000ull, "0.00000000" },
        // No frequency: the raw ticks.
        { 5ull, 0ull, "5.00000000" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(VeskEventLogWidget::eventTimeText(c.ticks, c.frequency), QString::fromLatin1(c.text))
            << c.ticks;
}

TEST(EventMonitorTime, SystemTimeIsTheLocalTimeNowInEveryTimeZone)
{
    const QByteArray zone = qgetenv("TZ");
    // An unset variable and an empty one both read as an empty array, so whether it was set is
    // kept separately and decides between restoring and unsetting below.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // Two of the zones lie a half hour off the full hour, which catches an offset handled in whole
    // hours.
    for (const char* tz : { "UTC", "Asia/Kolkata", "America/St_Johns" }) {
        SCOPED_TRACE(tz);
        qputenv("TZ", tz);
        QString text;
        QDateTime before;
        // A thread of its own starts without any time text made before.
        std::thread sdk([&] {
            // Taken before the text is made, so the shown time cannot be earlier than this one on
            // a steady clock. Both carry milliseconds, which is why a difference of 0 is allowed.
            before = QDateTime::currentDateTime();
            text = VeskEventLogTableView::systemTimeText();
        });
        sdk.join();
        const QDateTime shown = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz"));
        ASSERT_TRUE(shown.isValid()) << text.toStdString();
        EXPECT_GE(before.msecsTo(shown), 0) << text.toStdString();
        // A second leaves room for a slow machine and is still far below a zone error: UTC shown
        // as the time in Kolkata would be off by five and a half hours, or 19800000 ms.
        EXPECT_LE(before.msecsTo(shown), 1000) << text.toStdString();
    }
    if (hadZone)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
}

TEST(EventMonitorTime, TextsEqualQtsFixedFormattingOfTheQuotient)
{
    struct Pair {
        unsigned long long ticks, frequency;
    };
    // Halves at the ninth decimal (1/512 s = 0.001953125) round up, as Qt
    // rounds; quotients just below a whole second carry over.
    std::vector<Pair> pairs { { 1, 512 }, { 3, 1024 }, { 999999995, 1000000000 },
        { 123456999999995, 1000000000 }, { 0, 7 }, { 1, 1ull << 62 }, { ~0ull, 1 }, { ~0ull, 1000000000 },
        { 86399999999999, 1000000000 } };
    // Powers of two divide exactly in floating point. The quotients run from 2^-62 at k = 0
    // through exactly 1 at k = 31 up to 2^62 at k = 62, which covers both ends of the range
    // without any error from the division.
    for (int k = 0; k < 63; ++k)
        pairs.push_back({ 1ull << k, 1ull << (62 - k) });
    // A fixed seed yields the same pairs on each run, so a pair printed by a failure can be met
    // again.
    unsigned long long seed = 12345;
    for (int i = 0; i < 200000; ++i) {
        // The multiplication is meant to wrap. Unsigned arithmetic does so modulo 2^64 by
        // definition.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The shift lies between 0 and 60, below the width of the type, and spreads the tick
        // counts from a few bits to the full 64.
        const unsigned long long ticks = seed >> (seed % 61);
        // A third of the pairs use 1 GHz and a third 100 MHz. The rest take 24 bits of the seed
        // modulo 999983 plus 1, which gives 1 to 999983 and keeps zero out of the division below.
        const unsigned long long frequency = i % 3 == 0 ? 1000000000ull
            : i % 3 == 1                                ? 100000000ull
                                                        : (seed >> 40) % 999983 + 1;
        pairs.push_back({ ticks, frequency });
    }
    // The expected text comes from the quotient of two doubles, so the formatter must share their
    // rounding. For ~0ull the conversion already gives 2^64. ASSERT stops at the first mismatch
    // instead of printing up to 200000 of them.
    for (const Pair& p : pairs)
        ASSERT_EQ(VeskEventLogWidget::eventTimeText(p.ticks, p.frequency),
            QString::number(double(p.ticks) / double(p.frequency), 'f', 8))
            << p.ticks << " / " << p.frequency;
}

TEST_F(EventMonitor, EventRowsOfACameraAndOfAnInterface)
{
    QCameraTask* link = openInterface(kInterface, QStringLiteral("Link"));
    ASSERT_NE(link, nullptr);
    VeskEventLogWidget* camera = monitor(kCam);
    VeskEventLogWidget* iface = monitor(kInterface);
    logEvents(camera, true);
    logEvents(iface, true);

    // The array is one longer than the name because record() measures it with strlen. The record
    // itself receives the 128 characters and no terminator.
    char longName[129];
    std::memset(longName, 'N', 128);
    longName[128] = '\0';
    fire(m_camera,
        { record("ExposureEnd", 0x9002, 0, 10000000000ull), record("FrameTrigger", 0x12, 3, 1500000000ull),
            record(longName, 0xABCD, 1, 0) });
    fire(link, { record("LinkUp", 0x10, 5, 2000000000ull) });
    ASSERT_TRUE(waitForRows(camera, 3));
    ASSERT_TRUE(waitForRows(iface, 1));

    EXPECT_EQ(cell(camera, 0, 0), QStringLiteral("10.00000000"));
    EXPECT_EQ(cell(camera, 0, 1), QStringLiteral("ExposureEnd[ID:0x9002] ChannelID:0"));
    EXPECT_EQ(cell(camera, 1, 0), QStringLiteral("1.50000000"));
    // The id is shown as at least four upper-case hexadecimal digits, so 0x12 becomes 0x0012.
    EXPECT_EQ(cell(camera, 1, 1), QStringLiteral("FrameTrigger[ID:0x0012] ChannelID:3"));
    // A name filling the whole field ends there.
    EXPECT_EQ(cell(camera, 2, 1), QString(128, QLatin1Char('N')) + QStringLiteral("[ID:0xABCD] ChannelID:1"));
    // The record carried channel 5, yet an interface's row shows no channel. The blank that would
    // precede it stays, and the log file test depends on that blank too.
    EXPECT_EQ(cell(iface, 0, 1), QStringLiteral("LinkUp[ID:0x0010] "));
    EXPECT_EQ(cell(iface, 0, 0), QStringLiteral("2.00000000"));
    // The system time differs on each run, so its form alone is checked here. Note the colon, not
    // a dot, before the milliseconds.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}:\\d{3}$"))
                    .match(cell(camera, 0, 2))
                    .hasMatch());
}

TEST_F(EventMonitor, AutoSaveAppendsOneLinePerEvent)
{
    QCameraTask* link = openInterface(kInterface, QStringLiteral("Link"));
    ASSERT_NE(link, nullptr);
    VeskEventLogWidget* camera = monitor(kCam);
    VeskEventLogWidget* iface = monitor(kInterface);
    const QString cameraFile = VeskInterface::userDataPath() + QStringLiteral("/EventLog_21.txt");
    const QString ifaceFile = VeskInterface::userDataPath() + QStringLiteral("/EventLog_70001.txt");
    EXPECT_EQ(camera->findChild<CustomFolderSelectWidget*>()->text(), cameraFile);
    EXPECT_EQ(camera->tableView()->saveLogFile(), cameraFile);
    {
        // A file that is there already is appended to.
        QFile old(cameraFile);
        // WriteOnly creates the file or truncates it. The enclosing block closes it again before
        // the monitor opens the same path.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier line\r\n");
    }
    for (VeskEventLogWidget* window : { camera, iface }) {
        EXPECT_TRUE(box(window, "AutoSaveBox")->isEnabled());
        logEvents(window, true);
        autoSave(window, true);
        // The path chooser is locked while saving, so the file cannot be swapped through it under
        // an open log.
        EXPECT_FALSE(window->findChild<CustomFolderSelectWidget*>()->isEnabled());
    }
    fire(m_camera, { record("ExposureEnd", 0x9002, 0, 10000000000ull), record("FrameEnd", 0x9003, 2, 0) });
    fire(link, { record("LinkUp", 0x10, 0, 0) });

    const QString time = QStringLiteral("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}:\\d{3}\\r\\n");
    // The pattern is anchored at both ends, so it describes the whole file: the earlier line, then
    // one line per event in firing order, each made of event time, content and system time and
    // ended by CR LF.
    const QRegularExpression cameraLines(
        QStringLiteral("^earlier line\\r\\n"
                       "10\\.00000000 ExposureEnd\\[ID:0x9002\\] ChannelID:0 ")
        + time + QStringLiteral("0\\.00000000 FrameEnd\\[ID:0x9003\\] ChannelID:2 ") + time
        + QStringLiteral("$"));
    // No event loop has run since fire(), so the lines must be written out during the callback
    // itself and not with the timer's batch.
    const QString cameraText = QString::fromLatin1(readAll(cameraFile));
    EXPECT_TRUE(cameraLines.match(cameraText).hasMatch()) << cameraText.toStdString();
    // The interface's content ends in a blank, so two stand before the time.
    const QString ifaceText = QString::fromLatin1(readAll(ifaceFile));
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^0\\.00000000 LinkUp\\[ID:0x0010\\]  ") + time + QStringLiteral("$"))
                    .match(ifaceText)
                    .hasMatch())
        << ifaceText.toStdString();

    // Off again: the file is closed and the path can be chosen.
    autoSave(camera, false);
    EXPECT_FALSE(camera->tableView()->isLogFileOpen());
    EXPECT_TRUE(camera->findChild<CustomFolderSelectWidget*>()->isEnabled());
    // Logging is still on here and saving is off, so the event may reach the table but the file
    // must keep its former text.
    fire(m_camera, { record("Unsaved", 1, 0, 0) });
    EXPECT_EQ(QString::fromLatin1(readAll(cameraFile)), cameraText);
}

TEST_F(EventMonitor, EventsAreDroppedWhileLoggingIsOff)
{
    VeskEventLogWidget* window = monitor(kCam);
    autoSave(window, true);
    fire(m_camera, { record("Dropped", 1, 0, 0) });
    // Two timer periods are enough for a wrongly queued event to show up in the table; checking at
    // once would prove nothing.
    QTest::qWait(2 * VeskEventLogTableView::kUpdateIntervalMs);
    EXPECT_EQ(rows(window), 0);
    EXPECT_EQ(readAll(window->tableView()->saveLogFile()), QByteArray());
}

TEST_F(EventMonitor, OneModelInsertionPerBatch)
{
    VeskEventLogWidget* window = monitor(kCam);
    // The signal carries parent, first row and last row, so arguments 1 and 2 below are the bounds
    // of the inserted range, both included.
    QSignalSpy inserted(window->tableView()->logModel(), &QAbstractItemModel::rowsInserted);
    logEvents(window, true);
    std::vector<_VESK_EVENT_OUT_INFO_> burst;
    for (int i = 0; i < 300; ++i)
        burst.push_back(record("Burst", 1, 0, i));
    fire(m_camera, burst);
    // Nothing reaches the table before the timer moves the batch.
    EXPECT_EQ(rows(window), 0);
    // The timer runs on the test's thread, which was busy in fire(), so the count is exact and
    // does not depend on speed.
    EXPECT_EQ(window->tableView()->pendingCount(), 300);
    ASSERT_TRUE(waitForRows(window, 300));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 299);

    // The second batch must extend the table: after rows 0 to 299 its two events become rows 300
    // and 301, again in one insertion.
    fire(m_camera, { record("Next", 1, 0, 0), record("Next", 1, 0, 0) });
    ASSERT_TRUE(waitForRows(window, 302));
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 300);
    EXPECT_EQ(inserted.at(1).at(2).toInt(), 301);
}

TEST(EventMonitorModel, BatchesPastTheCapKeepTheNewestRows)
{
    // The time column holds a running number, so the first and last rows tell which part of the
    // input survived.
    auto rowsOf = [](int first, int count) {
        QVector<OneEventLogInfo> list;
        for (int i = first; i < first + count; ++i)
            list.append(OneEventLogInfo { QString::number(i), QString(), QString() });
        return list;
    };
    VeskEventLogModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.addLogs(rowsOf(0, 39990));
    // 39990 + 10 reaches the cap of 40000 exactly, which is still allowed and causes no reset.
    model.addLogs(rowsOf(39990, 10));
    EXPECT_EQ(model.rowCount(), 40000);
    EXPECT_EQ(resets.count(), 0);
    // 40020 rows exceed the cap, so the model is cut to the newest 20000 in a single reset. The
    // first row left is 40020 - 20000 = 20020. Cutting to half the cap leaves room for many
    // batches before the next reset.
    model.addLogs(rowsOf(40000, 20));
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(model.rowCount(), 20000);
    EXPECT_EQ(model.rows().first().strEventTime, QStringLiteral("20020"));
    EXPECT_EQ(model.rows().last().strEventTime, QStringLiteral("40019"));
    // A single batch larger than the cap.
    model.addLogs(rowsOf(0, 45000));
    ASSERT_EQ(model.rowCount(), 20000);
    // The same rule drops the old rows altogether: of the 45000 new ones the last 20000 remain,
    // starting at 25000.
    EXPECT_EQ(model.rows().first().strEventTime, QStringLiteral("25000"));
}

TEST_F(EventMonitor, ARunawayQueueIsCutToTheNewestRowsTheTableWouldShow)
{
    VeskEventLogWidget* window = monitor(kCam);
    logEvents(window, true);
    VeskEventLogTableView* table = window->tableView();
    // The GUI thread does not get to the queue meanwhile.
    std::thread sdk([table] {
        for (int i = 0; i < 50000; ++i)
            table->addLog(QStringLiteral("e%1").arg(i), QString());
    });
    sdk.join();
    // Checked before the event loop has run, so the limit has to be enforced in addLog() on the
    // calling thread and cannot wait for the timer.
    EXPECT_LE(table->pendingCount(), VeskEventLogModel::kMaxRows);
    ASSERT_TRUE(waitForRows(window, VeskEventLogModel::kKeptRows));
    // Of e0 to e49999 the newest 20000 are kept, so the first row is 50000 - 20000 = 30000.
    EXPECT_EQ(cell(window, 0, 1), QStringLiteral("e30000"));
    EXPECT_EQ(cell(window, VeskEventLogModel::kKeptRows - 1, 1), QStringLiteral("e49999"));
}

TEST_F(EventMonitor, UncheckingDropsPendingEvents)
{
    VeskEventLogWidget* window = monitor(kCam);
    logEvents(window, true);
    fire(m_camera, { record("Pending", 1, 0, 0), record("Pending", 1, 0, 0) });
    // Both events are still queued because nothing has run the event loop since they were fired.
    // That is the state the next line has to clear.
    EXPECT_EQ(window->tableView()->pendingCount(), 2);
    logEvents(window, false);
    EXPECT_EQ(window->logFlags(), 0);
    EXPECT_EQ(window->tableView()->pendingCount(), 0);
    // An event arriving after the box was cleared must not be queued either, so the count stays
    // zero after the wait.
    fire(m_camera, { record("Late", 1, 0, 0) });
    QTest::qWait(2 * VeskEventLogTableView::kUpdateIntervalMs);
    EXPECT_EQ(rows(window), 0);
    EXPECT_EQ(window->tableView()->pendingCount(), 0);
}

TEST_F(EventMonitor, ReleaseAndFileChangesDuringABurstAreSafe)
{
    // Both values are shared between the firing thread and the test's thread, hence atomic.
    std::atomic<bool> stop { false };
    std::atomic<int> fired { 0 };
    std::thread sdk([&] {
        // One record serves for all calls. Its 1000 ticks at 1 GHz are 0.000001 s, which gives the
        // text 0.00000100 looked for in the files.
        _VESK_EVENT_OUT_INFO_ r = record("Burst", 7, 0, 1000);
        while (!stop.load()) {
            m_camera->OnCameraEventCallBack(&r);
            ++fired;
        }
    });
    // Succeeds once more than 20 further callbacks have returned. This shows that the firing
    // thread got past the change just made and is not blocked by it, while the wait also lets the
    // table's timer run.
    auto firing = [&] {
        const int before = fired.load();
        return QTest::qWaitFor([&] { return fired.load() > before + 20; }, 5000);
    };
    const QString first = m_root.filePath(QStringLiteral("first.txt"));
    const QString other = m_root.filePath(QStringLiteral("other.txt"));
    // Windows come and go, and their files change, while events keep coming.
    for (int round = 0; round < 100; ++round) {
        VeskEventLogWidget* window = monitor(kCam);
        ASSERT_NE(window, nullptr);
        logEvents(window, true);
        VeskEventLogTableView* table = window->tableView();
        // Even rounds start with the first file and odd rounds with the other. The swap further
        // down then happens while saving is on and events are arriving.
        ASSERT_TRUE(table->setSaveLogFile(round % 2 ? other : first));
        autoSave(window, true);
        ASSERT_TRUE(firing());
        table->setSaveLogFile(round % 2 ? first : other);
        // Every third round, starting with round 0, switches saving off in the middle of the
        // stream; the others set it on again.
        table->setIsSavingLog(round % 3 != 0);
        ASSERT_TRUE(firing());
        VeskEventLogWidget::release(kCam);
        // Without a parent the call can find a window but not create one, so null shows that the
        // release took it out of the map.
        EXPECT_EQ(VeskEventLogWidget::instance(kCam, nullptr), nullptr);
    }
    ASSERT_TRUE(firing());
    stop = true;
    // The files are read once the writer has ended, so a line still being written cannot be
    // mistaken for a broken one.
    sdk.join();
    // Every line that reached a file is whole.
    for (const QString& name : { first, other }) {
        const QList<QByteArray> lines = readAll(name).split('\n');
        EXPECT_GT(lines.size(), 100);
        // Splitting after the final line break leaves an empty last element, which the loop leaves
        // out.
        for (int i = 0; i + 1 < lines.size(); ++i)
            ASSERT_TRUE(lines.at(i).startsWith("0.00000100 Burst[ID:0x0007] ChannelID:0 "))
                << lines.at(i).constData();
    }
}

TEST_F(EventMonitor, ChoosingTheLogFile)
{
    VeskEventLogWidget* window = monitor(kCam);
    auto* path = window->findChild<CustomFolderSelectWidget*>();
    const QString original = path->text();
    // Cancelled: nothing changes.
    answerModal("QFileDialog", [](QWidget* dialog) { static_cast<QFileDialog*>(dialog)->reject(); });
    window->on_changeFile();
    EXPECT_EQ(path->text(), original);
    EXPECT_EQ(window->tableView()->saveLogFile(), original);

    const QString chosen = m_root.filePath(QStringLiteral("chosen/EventLog_21.txt"));
    // The dialog is answered with a file in a subfolder that does not exist yet, so the folder is
    // made first.
    QDir().mkpath(QFileInfo(chosen).absolutePath());
    // The answer is set up before on_changeFile(), because that call does not return until the
    // dialog has been closed.
    answerModal("QFileDialog", [chosen](QWidget* dialog) {
        auto* files = static_cast<QFileDialog*>(dialog);
        files->selectFile(chosen);
        // accept() is protected in QFileDialog, so it is called by name as a slot. Queuing it lets
        // this handler return first.
        QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
    });
    window->on_changeFile();
    EXPECT_EQ(path->text(), chosen);
    EXPECT_EQ(window->tableView()->saveLogFile(), chosen);
    EXPECT_TRUE(box(window, "AutoSaveBox")->isEnabled());

    // The file already set, while saving: it stays open and keeps its lines.
    logEvents(window, true);
    autoSave(window, true);
    fire(m_camera, { record("One", 1, 0, 0) });
    EXPECT_TRUE(window->tableView()->setSaveLogFile(chosen));
    EXPECT_TRUE(window->tableView()->isLogFileOpen());
    fire(m_camera, { record("Two", 2, 0, 0) });
    // Two line breaks mean that neither the repeated path nor the second event cost the file its
    // first line.
    EXPECT_EQ(readAll(chosen).count('\n'), 2);
}

TEST_F(EventMonitor, AnUnopenableLogFileTurnsAutoSaveOffWithOneWarning)
{
    VeskEventLogWidget* window = monitor(kCam);
    // A folder exists but cannot be opened for writing, which makes the failure certain on any
    // system.
    const QString folder = m_root.filePath(QStringLiteral("a-folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Accepted because saving is off: the path is merely stored, and opening it is left to the
    // moment saving starts.
    ASSERT_TRUE(window->tableView()->setSaveLogFile(folder));
    QSignalSpy messages(QFunction::Instance(), &QFunction::SigShowMessage);
    autoSave(window, true);
    EXPECT_FALSE(box(window, "AutoSaveBox")->isChecked());
    EXPECT_FALSE(window->tableView()->isSavingLog());
    EXPECT_TRUE(window->findChild<CustomFolderSelectWidget*>()->isEnabled());
    // Clearing the box from within its own change must not lead to a second message.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toInt(), int(MESSAGE_LOG_WARNING));
    EXPECT_EQ(messages.at(0).at(1).toString(), QStringLiteral("Left"));
    EXPECT_TRUE(messages.at(0).at(2).toString().contains(folder));
}

TEST_F(EventMonitor, ClearAsksAndLeavesTheFile)
{
    VeskEventLogWidget* window = monitor(kCam);
    logEvents(window, true);
    autoSave(window, true);
    fire(m_camera, { record("Kept", 1, 0, 0), record("Kept", 1, 0, 0) });
    ASSERT_TRUE(waitForRows(window, 2));
    // Read before the first question, so the comparison at the end covers both the refused and the
    // accepted clearing.
    const QByteArray lines = readAll(window->tableView()->saveLogFile());
    ASSERT_EQ(lines.count('\n'), 2);

    answerModal("CustomMessageBox", [](QWidget* box) { static_cast<CustomMessageBox*>(box)->reject(); });
    window->on_clearLogClicked();
    EXPECT_EQ(rows(window), 2);
    answerModal("CustomMessageBox", [](QWidget* box) { static_cast<CustomMessageBox*>(box)->accept(); });
    window->on_clearLogClicked();
    EXPECT_EQ(rows(window), 0);
    EXPECT_EQ(readAll(window->tableView()->saveLogFile()), lines);
}

TEST_F(EventMonitor, FollowsTheNewestRowsOnlyWhileScrolledToTheEnd)
{
    VeskEventLogWidget* window = monitor(kCam);
    logEvents(window, true);
    // The scroll bar has a range only after the table is laid out, so the window has to be shown
    // first.
    VeskEventLogWidget::showEventWidget(kCam);
    std::vector<_VESK_EVENT_OUT_INFO_> burst(100, record("Row", 1, 0, 0));
    fire(m_camera, burst);
    ASSERT_TRUE(waitForRows(window, 100));
    QScrollBar* bar = window->tableView()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }, 2000));
    // Leaving the end of the list is what stops the table from following new rows.
    bar->setValue(0);
    fire(m_camera, burst);
    ASSERT_TRUE(waitForRows(window, 200));
    // Gives a scroll that comes after the insertion time to happen, so that its absence is really
    // tested.
    QTest::qWait(50);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(EventMonitor, WindowsPerCameraAreFoundCreatedShownAndCascaded)
{
    // No task, or no parent for a new window: none.
    EXPECT_EQ(VeskEventLogWidget::instance(999, m_central.get()), nullptr);
    EXPECT_EQ(VeskEventLogWidget::instance(kCam, nullptr), nullptr);
    VeskEventLogWidget::showEventWidget(kCam);
    // Showing or releasing an id without a window or task has to pass without effect; these three
    // calls have no result to check.
    VeskEventLogWidget::showEventWidget(999);
    VeskEventLogWidget::release(999);

    // The windows open centred over their shown parent.
    m_central->resize(1400, 1000);
    m_central->show();
    addTask(kCam + 1, QStringLiteral("Right"));
    addTask(kCam + 2, QStringLiteral("Third"));
    VeskEventLogWidget* first = monitor(kCam);
    VeskEventLogWidget* second = monitor(kCam + 1);
    VeskEventLogWidget* third = monitor(kCam + 2);
    EXPECT_EQ(VeskEventLogWidget::instance(kCam, nullptr), first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Event Monitor--Left"));
    second->setTitltText(QStringLiteral("Renamed"));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Event Monitor--Renamed"));

    VeskEventLogWidget::showEventWidget(kCam);
    ASSERT_TRUE(first->isVisible());
    EXPECT_NE(first->pos(), QPoint(0, 0));
    VeskEventLogWidget::showEventWidget(kCam + 1);
    VeskEventLogWidget::showEventWidget(kCam + 2);
    // Each further window opens 20 pixels right of and below the one before, so the third stands
    // at 40. The offsets are compared with the first window because its own place depends on the
    // parent.
    EXPECT_EQ(second->pos(), first->pos() + QPoint(20, 20));
    EXPECT_EQ(third->pos(), first->pos() + QPoint(40, 40));

    VeskEventLogWidget::release(kCam + 1);
    EXPECT_EQ(VeskEventLogWidget::instance(kCam + 1, nullptr), nullptr);
    // A window its parent deletes leaves the map too.
    m_central.reset();
    EXPECT_EQ(VeskEventLogWidget::instance(kCam, nullptr), nullptr);
    // The task is still open after its window is gone, so the event must end without reaching the
    // deleted window.
    fire(m_camera, { record("After", 1, 0, 0) });
}

TEST_F(EventMonitor, TextsFollowALanguageChange)
{
    // Marks the texts of one context with "T:" and returns a null string for others, which Qt
    // treats as not translated.
    class Marking : public QTranslator {
    public:
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            return qstrcmp(context, "VeskEventLogWidget") == 0
                ? QStringLiteral("T:") + QString::fromUtf8(source)
                : QString();
        }
        // A QTranslator without a loaded file counts as empty, and installTranslator() reports
        // false for an empty one, so this has to say otherwise.
        bool isEmpty() const override { return false; }
    } translator;
    VeskEventLogWidget* window = monitor(kCam);
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // The application passes the language change on to its windows as posted events, which are
    // delivered here.
    QCoreApplication::processEvents();
    // The fixed part is translated and the camera's name is added untouched.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("T:Event Monitor--Left"));
    VeskEventLogModel* model = window->tableView()->logModel();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("T:Event Timestamp(sec)"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("T:System Time"));
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("ClearLogButton"))->text(),
        QStringLiteral("T:Clear Log"));
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Content"));
}

TEST_F(EventMonitor, EventsOfTheVirtualCameraReachItsMonitorAndFile)
{
    VeskEventLogWidget* window = monitor(kCam);
    logEvents(window, true);
    autoSave(window, true);
    // This event comes from the camera itself and not from a direct call of the callback, so its
    // notification has to be switched on first.
    ASSERT_TRUE(m_camera->SetEnumerationNodePropertyValue(QStringLiteral("EventNotification"), 1));
    for (unsigned short id : { 0x9002, 0x9003, 0x9004 })
        ASSERT_EQ(VeskSim_FireEvent(kCamSerial, "ExposureEnd", id, 0), VESK_OK);
    ASSERT_TRUE(waitForRows(window, 3));
    EXPECT_EQ(cell(window, 0, 1), QStringLiteral("ExposureEnd[ID:0x9002] ChannelID:0"));
    EXPECT_EQ(cell(window, 2, 1), QStringLiteral("ExposureEnd[ID:0x9004] ChannelID:0"));
    // The stand-in stamps events with its clock in nanoseconds, the camera's
    // tick frequency.
    EXPECT_GT(cell(window, 0, 0).toDouble(), 0.0);
    const QList<QByteArray> lines = readAll(window->tableView()->saveLogFile()).split('\n');
    // Three lines and the empty piece after the last line break make four. Splitting at the line
    // feed leaves the carriage return at the end of each line.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.at(1).contains(" ExposureEnd[ID:0x9003] ChannelID:0 "));
    EXPECT_TRUE(lines.at(2).endsWith("\r"));
}

// A camera whose time stamps tick at 100 MHz, from a configuration of the
// stand-in with its own copy of the GigE description.
TEST(EventMonitorTick, TimeStampsOfA100MHzCamera)
{
    TempDataRoot root;
    const std::string models = std::string(TARVO_SIM_DIR) + "/models/";
    QFile source(QString::fromStdString(models + "gige_mono.xml"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray xml = source.readAll();
    const QByteArray node = "<Integer Name=\"GevTimestampTickFrequency\" "
                            "NameSpace=\"Standard\"><ImposedAccessMode>RO</ImposedAccessMode><Value>";
    const int at = xml.indexOf(node);
    ASSERT_GE(at, 0);
    // Ten characters after the opening tag are replaced, so the value in the description has to be
    // ten digits long. The new one has nine, which is fine because the lengths may differ.
    xml.replace(at + node.size(), 10, "100000000");
    const QString xmlPath = root.filePath(QStringLiteral("tick.xml"));
    QFile out(xmlPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml);
    // Closing writes the buffered text out before the configuration that names this file is
    // loaded.
    out.close();
    const QString ini = root.filePath(QStringLiteral("tick.ini"));
    QFile cfg(ini);
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("[Device.VKTK0100]\nTransport=GigE\nModel=VK-GM2448\nIP=192.168.10.30\nMask=255.255.255.0\n"
              "XML="
        + xmlPath.toUtf8() + "\nWidth=64\nHeight=48\n");
    cfg.close();
    ASSERT_EQ(VeskSim_LoadConfig(ini.toLocal8Bit().constData()), VESK_OK);

    VeskHookInstaller::Install();
    QWidget central;
    QCameraTask* camera = openCamera(90, LUMO_INTERFACE_GIGE, "VKTK0100", QStringLiteral("Tick"));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetTimestampTick(), 100000000ull);
    VeskEventLogWidget* window = VeskEventLogWidget::instance(90, &central);
    ASSERT_NE(window, nullptr);
    window->findChild<CustomCheckBox*>(QStringLiteral("MsgChannelBox"))->setChecked(true);
    // 1000000000 ticks at 100 MHz are 10 seconds. A monitor that assumed 1 GHz would show
    // 1.00000000.
    fire(camera, { record("Tick", 1, 0, 1000000000ull) });
    VeskEventLogModel* model = window->tableView()->logModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 1; }, 5000));
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("10.00000000"));

    // This test has no fixture, so it cleans up itself, in the fixture's order: window, task,
    // hooks. The SDK is reset last, which also drops the configuration loaded above for later
    // tests.
    VeskEventLogWidget::release(90);
    closeTask(90);
    QCameraTask::SetHooks(QCameraTask::Hooks());
    CameraTaskFixture::resetSdk();
}
