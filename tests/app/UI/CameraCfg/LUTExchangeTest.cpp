// The LUT editor's exchange with the camera and with text files: following
// the camera, loading, applying with its read-back, export and import, over
// the virtual cameras' real LUT tables through the task registry and the
// real camera wrapper, with faults injected while a transfer runs.

#include "FeatureSeamStubs.h"
#include "LUTCameraFixture.h"
#include "TempDataRoot.h"
#include "TestWait.h"

#include <QLUTDrawWidget.h>
#include <VeskLUTThread.h>

#include <COMMONINTERFACE.h>
#include <QFunction.h>

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <grabwire/GrabwireTypes.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <memory>

// The ThreadSanitizer runtime looks this function up by its C name, so it stays outside the
// unnamed namespace. Nothing here calls it; the attributes keep the symbol emitted and visible.
// Builds without the sanitizer are unaffected.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // One suppression per line: a race report is dropped when its stack runs through one of these
    // libraries. Races wholly within the program's own code are still reported.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

namespace {

using Editor = QLUTDrawWidget;

// SetUp connects the first two ids. kNoCamera is never connected, so following it stands for a
// camera that has gone.
constexpr long kLut = 91; // 1024 entries
constexpr long kGige = 92; // 4096 entries
constexpr long kNoCamera = 99;

// One message box as the runner in SetUp saw it. In the checks below icon 5 goes with a completed
// operation and icon 3 with a failed one.
struct Box {
    std::string text;
    int icon;
};

// Records the UpdateFeatures calls of the camera's tree.
struct TreeRecorder : FeatureTreeStub {
    // Keeps the first four arguments as one string and drops the last. Type 1, "LUTIndex", flags
    // 14 and clearCache false become "1 LUTIndex 14 0".
    void UpdateFeatures(int type, const QString& name, int flags, bool clearCache, bool) override
    {
        calls.append(QStringLiteral("%1 %2 %3 %4").arg(type).arg(name).arg(flags).arg(clearCache));
    }
    QStringList calls;
};
// Offers its tree for the camera id in treeId and for no other. SetUp puts treeId back to -1, so a
// test sees refreshes only after it has named its camera.
struct PanelRecorder : FeaturePanelStub {
    IVeskFeatureTree* featureTree(long id, bool) override { return id == treeId ? &tree : nullptr; }
    bool isFeatureTreeExist(long id) override { return id == treeId; }
    long treeId = -1;
    TreeRecorder tree;
};

// Sends one mouse event at a point given in the curve's coordinates. sendEvent runs the handler
// before it returns, so the editor has reacted by then and the event can live on the stack.
void mouse(Editor& e, QEvent::Type type, const QPoint& logical)
{
    // The plot's origin lies 30 pixels from the left and 270 from the top, with y growing upwards:
    // logical (20, 30) becomes widget (50, 240).
    const QPoint at(logical.x() + 30, 270 - logical.y());
    // Qt reports the buttons still down after the event, so a release carries none, while a press
    // and a drag carry the left one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, e.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&e, &event);
}

// A stroke of the free line through the given logical points.
void stroke(Editor& e, const QVector<QPoint>& points)
{
    // The line kind is chosen before the press, so that the drag draws into the free line. The
    // points must not be empty, since first() and last() need an element.
    e.SetDrawLineChanged(Editor::LINE_FREE);
    mouse(e, QEvent::MouseButtonPress, points.first());
    // The moves begin with the first point again, so even a stroke of one point has a move between
    // its press and its release.
    for (const QPoint& p : points)
        mouse(e, QEvent::MouseMove, p);
    mouse(e, QEvent::MouseButtonRelease, points.last());
}

QVector<QPoint> settingPoints(Editor& e)
{
    QVector<QPoint> out;
    e.GetSettinngPoints(out);
    return out;
}

// Drops the x of each point, so a value's position in the list stands for its index. That makes an
// editor table comparable with LUTCamera::deviceTable.
QVector<int> values(const QVector<QPoint>& table)
{
    QVector<int> out;
    for (const QPoint& p : table)
        out.append(p.y());
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that can't be opened reads as "<missing>", so a comparison tells a vanished file from
    // an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // The file is closed when f goes out of scope, so its buffered bytes have left the process's
    // buffer before the caller uses the path.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The text form of a table: index and value each on a line of their own. The pair (3, 1234)
// becomes "3\r\n1234\r\n".
QByteArray pairsText(const QVector<QPoint>& pairs, const char* end = "\r\n")
{
    QByteArray text;
    for (const QPoint& p : pairs)
        text += QByteArray::number(p.x()) + end + QByteArray::number(p.y()) + end;
    return text;
}

// Gives each test two connected virtual cameras and catches message boxes, file dialogs and
// feature tree refreshes. The helpers and records are public because the lambdas of kCases use
// them from outside the class.
class LUTExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs, so it has to cope
        // with a setup that went only part of the way.
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(LUTCamera::loadConfig(m_root.filePath("sim")));
        ASSERT_TRUE(LUTCamera::connect(kLut, LUMO_INTERFACE_USB3, LUTCamera::kLut1024Serial));
        ASSERT_TRUE(LUTCamera::connect(kGige, LUMO_INTERFACE_GIGE, LUTCamera::kGigeSerial));
        // Reset after the connections, so the calls made while connecting don't count towards
        // lutCalls().
        VeskSim_ResetCallCounts();
        QFunction::setMessageBoxRunner(
            [this](QWidget*, const QString& content, const QString& heading, const QString&, int icon) {
                // A box with a detail shows the text as its heading.
                const QString shown = heading.isEmpty() ? content : heading + " " + content;
                // The box is recorded before m_onBox runs, and the hook runs before the code that
                // raised the box goes on. A test can thus change the camera between a message and
                // what follows it.
                m_boxes.append({ shown.toStdString(), icon });
                if (m_onBox)
                    m_onBox();
                return 1;
            });
        Editor::FileDialogs dialogs;
        // Answers at once with m_chosen instead of opening a window, and notes caption and filter
        // as "caption | filter" for the checks.
        dialogs.saveFileName = [this](QWidget*, const QString& caption, const QString& filter) {
            m_dialogs.append(caption + " | " + filter);
            return m_chosen;
        };
        // Open and save share one answer and one record, so m_dialogs counts both kinds in the
        // order they were asked for.
        dialogs.openFileName = dialogs.saveFileName;
        Editor::setFileDialogs(dialogs);
        m_panel.treeId = -1;
        COMMONINTERFACE::setFeaturePanel(&m_panel);
    }
    void TearDown() override
    {
        // The panel, the dialogs and the runner point into this fixture, so they are taken back
        // before it is destroyed. Faults and latencies belong to the simulator and would otherwise
        // reach the next test.
        COMMONINTERFACE::setFeaturePanel(nullptr);
        Editor::setFileDialogs(Editor::FileDialogs());
        QFunction::setMessageBoxRunner(nullptr);
        VeskSim_ClearFaults();
        VeskSim_SetLatency("VESK_CC_GetIntValueEx", 0);
        VeskSim_SetLatency("VESK_CC_SetIntValueEx", 0);
        LUTCamera::remove(kLut);
        LUTCamera::remove(kGige);
    }

public:
    // Waits until the editor's jobs have reported their ends.
    static bool settle(Editor& e)
    {
        // Two conditions: the editor has handled the end of its jobs, and the worker thread has
        // really stopped. A table or a call count checked earlier could still change.
        return TestWait::until([&e] { return !e.isBusy(); }, 60000) && !e.worker()->isRunning();
    }
    // The editor following a camera, with its table read.
    static bool follow(Editor& e, long id)
    {
        // A fresh editor has no camera table, so a non-empty one after the wait shows that the
        // read succeeded. On an editor that already followed a camera this says less.
        e.resetCameraID(id);
        return settle(e) && !e.cameraTable().isEmpty();
    }
    // True means that some message box came, not that the export worked; callers look at lastBox()
    // for that. The boxes are cleared first, so an older message can't end the wait.
    bool exportTo(Editor& e, const QString& path)
    {
        m_chosen = path;
        m_boxes.clear();
        e.SaveToFile();
        return TestWait::until([this] { return !m_boxes.isEmpty(); }, 10000);
    }
    bool importFrom(Editor& e, const QString& path)
    {
        m_chosen = path;
        m_boxes.clear();
        e.LoadFromFile();
        return TestWait::until([this] { return !m_boxes.isEmpty(); }, 10000);
    }
    // With no box recorded this gives icon -1 and no text, so a check fails with a readable
    // difference instead of calling last() on an empty list.
    Box lastBox() const { return m_boxes.isEmpty() ? Box { std::string(), -1 } : m_boxes.last(); }

    TempDataRoot m_root;
    QList<Box> m_boxes;
    // Empty unless a test sets it; then it runs once for each box.
    std::function<void()> m_onBox;
    QString m_chosen;
    QStringList m_dialogs;
    // The program holds a plain pointer to this member between SetUp and TearDown.
    PanelRecorder m_panel;
};

// The name becomes part of the test's name, so it must be unique within its list and made of
// letters, digits and underscores.
struct Case {
    const char* name;
    std::function<void(LUTExchange&)> check;
};
class LUTExchangeCases : public LUTExchange, public ::testing::WithParamInterface<Case> { };

// The same message is expected for each refusal, be it a wrong format, too many pairs or a path
// that is a directory.
const std::string kImportFailed = "Failed to import file. Incorrect file format.";

// Makes folder refuse new files, also for root; false when the system
// allows no such thing here.
bool makeUnwritable(const QString& folder, bool on)
{
    // For an ordinary user, taking write permission from the folder stops entries from being
    // created, renamed or removed in it. Root passes over permission bits and needs the immutable
    // flag below.
    if (geteuid() != 0)
        return QFile::setPermissions(folder,
            on ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
               : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    // The flags are read first and written back with one bit changed, so the folder keeps its
    // other attributes. A file system without such flags fails here, and the caller skips its
    // test.
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

const Case kCases[] = {
    { "LoadReportsTheTableItRead",
        [](LUTExchange& t) {
            Editor e;
            ASSERT_TRUE(LUTExchange::follow(e, kLut));
            // Following may leave messages behind, so they are dropped. The tree is opened only
            // now as well, which leaves just the two refreshes of the explicit load in its record.
            t.m_boxes.clear();
            t.m_panel.treeId = kLut;
            e.LoadFromCamera();
            ASSERT_TRUE(LUTExchange::settle(e));
            EXPECT_EQ(t.lastBox().text, "Loading from camera completed.");
            EXPECT_EQ(t.lastBox().icon, 5);
            EXPECT_EQ(values(e.cameraTable()), LUTCamera::deviceTable(kLut, 1024));
            EXPECT_EQ(e.pointCount(), 1024);
            // The tree refreshes the LUT nodes after the adoption and the end.
            EXPECT_EQ(t.m_panel.tree.calls, QStringList({ "1 LUTIndex 14 0", "1 LUTIndex 14 0" }));
        } },
    { "LoadWhoseReadsFailKeepsThePreviousCurve",
        [](LUTExchange& t) {
            Editor e;
            ASSERT_TRUE(LUTExchange::follow(e, kLut));
            // The stroke makes the curve differ from the table read from the camera, so a load
            // that wrongly replaced the curve would show.
            stroke(e, { QPoint(20, 30), QPoint(200, 220) });
            const QVector<QPoint> curve = settingPoints(e);
            const QVector<QPoint> table = e.cameraTable();
            // Failing each 700th read instead of the first lets entries through before the load
            // breaks. A table taken over entry by entry would then show in the last two checks.
            ASSERT_EQ(VeskSim_InjectFault(
                          "VESK_CC_GetIntValueEx", VESK_ST_GC_TIMEOUT, VESKSIM_FAULT_EVERY_NTH, 700),
                0);
            t.m_boxes.clear();
            e.LoadFromCamera();
            ASSERT_TRUE(LUTExchange::settle(e));
            ASSERT_EQ(t.m_boxes.size(), 1);
            EXPECT_EQ(t.lastBox().text, "Loading from camera failed.");
            EXPECT_EQ(t.lastBox().icon, 3);
            EXPECT_EQ(settingPoints(e), curve);
            EXPECT_EQ(e.cameraTable(), table);
        } },
    { "ApplyWithRefusedWritesCountsThemAndReadsTheCameraBack",
        [](LUTExchange& t) {
            Editor e;
            ASSERT_TRUE(LUTExchange::follow(e, kGige));
            stroke(e, { QPoint(0, 200), QPoint(240, 10) });
            // The 8 failures expected below fit two writes per entry, index and value: 4096
            // entries make about 8192 writes, and calls 1000, 2000 up to 8000 are refused.
            ASSERT_EQ(VeskSim_InjectFault(
                          "VESK_CC_SetIntValueEx", VESK_ST_GC_TIMEOUT, VESKSIM_FAULT_EVERY_NTH, 1000),
                0);
            // The read-back after the message reads a camera working again.
            t.m_onBox = [] { VeskSim_ClearFaults(); };
            t.m_boxes.clear();
            e.SetToCamera();
            ASSERT_TRUE(LUTExchange::settle(e));
            ASSERT_EQ(t.m_boxes.size(), 1);
            EXPECT_EQ(t.lastBox().text, "Applying to camera failed. 8 of 4096 entries could not be written.");
            EXPECT_EQ(t.lastBox().icon, 3);
            // Some entries were refused, so the camera no longer holds exactly what was drawn.
            // Both the table and the curve must show the device's content, not the stroke.
            const QVector<int> device = LUTCamera::deviceTable(kGige, 4096);
            EXPECT_EQ(values(e.cameraTable()), device);
            EXPECT_EQ(values(settingPoints(e)), device);
        } },
    { "ApplyWithEveryEntryWrittenReportsSuccess",
        [](LUTExchange& t) {
            Editor e;
            ASSERT_TRUE(LUTExchange::follow(e, kLut));
            e.ClearDraw();
            t.m_boxes.clear();
            e.SetToCamera();
            ASSERT_TRUE(LUTExchange::settle(e));
            ASSERT_EQ(t.m_boxes.size(), 1);
            EXPECT_EQ(t.lastBox().text, "Applied to camera successfully.");
            EXPECT_EQ(t.lastBox().icon, 5);
            const QVector<int> device = LUTCamera::deviceTable(kLut, 1024);
            // A single straight line from 0 to 4095 would give about 1020.7 at index 255, so this
            // value pins the bends of the default line as well as its end.
            EXPECT_EQ(device[255], 1022);
            EXPECT_EQ(device[1023], 4095);
        } },
    { "ExportOfTheDefaultFoldLine",
        [](LUTExchange& t) {
            Editor e;
            e.ClearDraw();
            const QString path = t.m_root.filePath("fold.txt");
            ASSERT_TRUE(t.exportTo(e, path));
            EXPECT_EQ(t.lastBox().text, "Exporting to file completed.");
            EXPECT_EQ(t.lastBox().icon, 5);
            EXPECT_EQ(t.m_dialogs.last().toStdString(), "Save as txt File | txt File (*.txt)");
            const QByteArray text = readAll(path);
            // 1024 entries at two lines each give 2048 line ends. The equal count of line feeds
            // shows that none stands without its carriage return.
            EXPECT_EQ(text.count("\r\n"), 2048);
            EXPECT_EQ(text.count('\n'), 2048);
            EXPECT_TRUE(text.startsWith("0\r\n0\r\n1\r\n4\r\n2\r\n8\r\n"));
            EXPECT_TRUE(text.endsWith("\r\n1023\r\n4095\r\n"));
        } },
    { "ExportIntoAnUnwritableFolderLeavesTheEarlierFile",
        [](LUTExchange& t) {
            const QString folder = t.m_root.filePath("locked");
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + "/lut.txt";
            // Written before the folder is locked, as no file can be created in it afterwards.
            ASSERT_TRUE(writeFile(path, "earlier\r\n"));
            if (!makeUnwritable(folder, true))
                GTEST_SKIP() << "no way to lock a folder here";
            Editor e;
            e.ClearDraw();
            // The answer is kept and asserted only after the unlock. An early return would leave a
            // locked folder that the temporary directory could not remove.
            const bool answered = t.exportTo(e, path);
            makeUnwritable(folder, false);
            ASSERT_TRUE(answered);
            EXPECT_EQ(t.lastBox().text, "File operation failed, possible storage disk is full.");
            EXPECT_EQ(t.lastBox().icon, 3);
            // The lock stops new files but not writes into an existing one, so the unchanged
            // content shows that a failed export doesn't write straight into its target.
            EXPECT_EQ(readAll(path).toStdString(), "earlier\r\n");
        } },
    { "ExportOntoAFullFileSystemLeavesTheEarlierFile",
        [](LUTExchange& t) {
            const QString folder = t.m_root.filePath("small");
            ASSERT_TRUE(QDir().mkpath(folder));
            const QByteArray where = QFile::encodeName(folder);
            // A small file system filled up; where none can be mounted, a
            // file size limit of the process stands in for it.
            const bool mounted = ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=16k") == 0;
            const QString path = folder + "/lut.txt";
            ASSERT_TRUE(writeFile(path, "earlier\r\n"));
            rlimit before {};
            getrlimit(RLIMIT_FSIZE, &before);
            // Passing the size limit raises SIGXFSZ, which by default ends the process. Ignored,
            // it lets the write fail with an error that the export can report.
            auto oldSignal = signal(SIGXFSZ, SIG_IGN);
            if (mounted) {
                QFile filler(folder + "/filler");
                ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
                const QByteArray block(1024, 'x');
                // QFile buffers its writes, so the flush is what brings out the error of a full
                // disk. The loop ends at the first block that doesn't fit.
                while (filler.write(block) == block.size() && filler.flush()) { }
            } else {
                rlimit small = before;
                // The 2048 line ends alone take 4096 bytes, so the export passes this limit once
                // the digits are added. Only the soft limit is lowered, because a process may
                // raise that again without privileges.
                small.rlim_cur = 4096;
                setrlimit(RLIMIT_FSIZE, &small);
            }
            Editor e;
            e.ClearDraw();
            const bool answered = t.exportTo(e, path);
            // Cleanup comes before the assertions, and in this order: the limit is lifted first,
            // the file is read while its file system is still mounted, and the signal is restored
            // once nothing can raise it.
            setrlimit(RLIMIT_FSIZE, &before);
            const QByteArray left = readAll(path);
            if (mounted)
                ::umount(where.constData());
            signal(SIGXFSZ, oldSignal);
            ASSERT_TRUE(answered);
            EXPECT_EQ(t.lastBox().text, "File operation failed, possible storage disk is full.");
            EXPECT_EQ(t.lastBox().icon, 3);
            EXPECT_EQ(left.toStdString(), "earlier\r\n");
        } },
    { "OutOfOrderFileAppliedWritesEachValueAtItsIndex",
        [](LUTExchange& t) {
            Editor e;
            ASSERT_TRUE(LUTExchange::follow(e, kLut));
            QVector<QPoint> pairs;
            // Indices run downwards with values that wrap at 4096, so a value stored by its line
            // position would land wrong: index 1000 gets 13005 % 4096 = 717.
            for (int i = 1023; i >= 0; --i)
                pairs.append(QPoint(i, (i * 13 + 5) % 4096));
            pairs.append(QPoint(3, 1234)); // later duplicates win
            const QString path = t.m_root.filePath("reversed.txt");
            ASSERT_TRUE(writeFile(path, pairsText(pairs)));
            e.SetDrawLineChanged(Editor::LINE_FREE);
            // One pair more than the table has entries: refused whole.
            ASSERT_TRUE(t.importFrom(e, path));
            EXPECT_EQ(t.lastBox().text, kImportFailed);
            // Drops the pair for index 1023. The file now has 1024 pairs, with index 3 in it twice
            // and 1023 not at all.
            pairs.removeAt(0);
            ASSERT_TRUE(writeFile(path, pairsText(pairs)));
            ASSERT_TRUE(t.importFrom(e, path));
            EXPECT_EQ(t.lastBox().text, "Importing from file completed.");
            t.m_boxes.clear();
            e.SetToCamera();
            ASSERT_TRUE(LUTExchange::settle(e));
            EXPECT_EQ(t.lastBox().text, "Applied to camera successfully.");
            const QVector<int> device = LUTCamera::deviceTable(kLut, 1024);
            ASSERT_EQ(device.size(), 1024);
            // Index 1023 is left out because the file doesn't set it, and index 3 because its
            // first value, 44, is replaced by the later 1234.
            for (int i = 0; i < 1023; ++i) {
                if (i != 3)
                    ASSERT_EQ(device[i], (i * 13 + 5) % 4096) << "index " << i;
            }
            EXPECT_EQ(device[3], 1234);
        } },
    { "FollowingTheSameCameraDoesNothingAndNoneKeepsTheCurves",
        [](LUTExchange& t) {
            Editor e;
            ASSERT_TRUE(LUTExchange::follow(e, kLut));
            stroke(e, { QPoint(20, 30), QPoint(200, 220) });
            const QVector<QPoint> curve = settingPoints(e);
            // From here the counter sees only the two resetCameraID calls, neither of which may
            // start a job or touch a LUT node.
            VeskSim_ResetCallCounts();
            e.resetCameraID(kLut);
            EXPECT_FALSE(e.isBusy());
            e.resetCameraID(-1);
            EXPECT_FALSE(e.isBusy());
            EXPECT_EQ(settingPoints(e), curve);
            EXPECT_EQ(LUTCamera::lutCalls(), 0u);
            EXPECT_TRUE(t.m_boxes.isEmpty());
        } },
    { "CameraSwitchDuringASlowedJobStopsAfterItsEntryAndAdoptsNothing",
        [](LUTExchange&) {
            Editor e;
            ASSERT_TRUE(LUTExchange::follow(e, kLut));
            const QVector<QPoint> table = e.cameraTable();
            // The delay keeps the read of 4096 entries running long enough for the switch to fall
            // in the middle of it.
            VeskSim_SetLatency("VESK_CC_GetIntValueEx", 2);
            VeskSim_SetLatency("VESK_CC_SetIntValueEx", 2);
            VeskSim_ResetCallCounts();
            e.resetCameraID(kGige);
            ASSERT_TRUE(
                TestWait::until([] { return LUTCamera::lutCalls() > 20; }, 10000, TestWait::WithoutEvents));
            // The wait above handles no events, so the job is still in progress when the count is
            // taken.
            const uint64_t before = LUTCamera::lutCalls();
            // A camera closed meanwhile: its read touches no node.
            e.resetCameraID(kNoCamera);
            // At most the two calls of the entry in hand may follow. This is checked as soon as
            // the switch returns, and again after settling to show that the job didn't resume.
            EXPECT_LE(LUTCamera::lutCalls() - before, 2u);
            ASSERT_TRUE(LUTExchange::settle(e));
            EXPECT_LE(LUTCamera::lutCalls() - before, 2u);
            // The second camera's range was taken when it was followed; its
            // stopped read adopted no entry, and the first camera's table,
            // of another range, is gone.
            EXPECT_TRUE(e.cameraTable().isEmpty());
            // Shows that the first camera's range differs, so the 4096 points below can only come
            // from the second camera.
            EXPECT_NE(table.size(), 4096);
            EXPECT_EQ(e.pointCount(), 4096);
        } },
    { "DestructionDuringASlowedJobStopsAfterItsEntry",
        [](LUTExchange&) {
            auto e = std::make_unique<Editor>();
            VeskSim_SetLatency("VESK_CC_GetIntValueEx", 2);
            VeskSim_SetLatency("VESK_CC_SetIntValueEx", 2);
            e->resetCameraID(kGige);
            ASSERT_TRUE(
                TestWait::until([] { return LUTCamera::lutCalls() > 20; }, 10000, TestWait::WithoutEvents));
            const uint64_t before = LUTCamera::lutCalls();
            // The destructor must end the running job itself; the count taken right after it
            // allows no more than the entry in hand.
            e.reset();
            EXPECT_LE(LUTCamera::lutCalls() - before, 2u);
            // Delivers whatever the stopped job still had queued. A report aimed at the destroyed
            // editor would surface here and not in a later test.
            QApplication::processEvents();
        } },
};

TEST_P(LUTExchangeCases, Holds)
{
    // An ASSERT in a case returns from its lambda only. Since the call is the whole test body,
    // that ends the test as well.
    GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(Exchange, LUTExchangeCases, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Files the import must refuse, each leaving the editor's tables as they were,
// and files it must take.
struct FileCase {
    const char* name;
    // Held as a QByteArray and not a C string, so a file may contain a zero byte.
    QByteArray bytes;
    bool accepted;
};
class LUTImportFiles : public LUTExchange, public ::testing::WithParamInterface<FileCase> { };

// A falling table with an entry for each index of the 1024-entry camera. Its values stay in range,
// from 4095 at index 0 down to 4095 - 4092 = 3 at index 1023.
QByteArray fullTable(const char* end)
{
    QVector<QPoint> pairs;
    for (int i = 0; i < 1024; ++i)
        pairs.append(QPoint(i, 4095 - 4 * i));
    return pairsText(pairs, end);
}

// The 1024-entry camera takes indices to 1023 and values to 4095, so 1024 and 4096 are the first
// ones refused. The byte order mark is a separate literal because the "0" after it would otherwise
// be read as part of the last hex escape.
const FileCase kFiles[] = {
    { "ExactlyNPairs", fullTable("\r\n"), true },
    { "LineFeedsOnly", fullTable("\n"), true },
    { "NoLineEndAfterTheLastValue", QByteArray("0\r\n7\r\n5\r\n9"), true },
    { "FewerPairsThanTheFoldPositions", QByteArray("0\r\n100\r\n1\r\n104\r\n"), true },
    { "OnePairTooMany", fullTable("\r\n") + "0\r\n0\r\n", false },
    { "TrailingBlankLine", QByteArray("0\r\n7\r\n\r\n"), false },
    { "ValueAboveTheExtent", QByteArray("0\r\n4096\r\n"), false },
    { "IndexAboveTheExtent", QByteArray("1024\r\n5\r\n"), false },
    { "NegativeIndex", QByteArray("-1\r\n5\r\n"), false },
    { "PlusSign", QByteArray("0\r\n+5\r\n"), false },
    { "Hexadecimal", QByteArray("0\r\n0x10\r\n"), false },
    { "LeadingBlank", QByteArray("0\r\n 7\r\n"), false },
    { "DigitsPast64Bits", QByteArray("0\r\n123456789012345678901234567890\r\n"), false },
    { "EmptyLine", QByteArray("0\r\n\r\n1\r\n5\r\n"), false },
    { "IndexWithoutValue", QByteArray("0\r\n5\r\n1\r\n"), false },
    { "NulByte", QByteArray("0\r\n5\0\r\n", 6), false },
    { "ByteOrderMark",
        QByteArray("\xEF\xBB\xBF"
                   "0\r\n5\r\n"),
        false },
    { "Empty", QByteArray(), false },
};

TEST_P(LUTImportFiles, ImportsOrLeavesTheTables)
{
    const FileCase& c = GetParam();
    Editor e;
    ASSERT_TRUE(follow(e, kLut));
    // The curve is chosen beforehand so that the test can see the import leave the chosen line
    // kind alone.
    e.SetDrawLineChanged(Editor::LINE_CURVE);
    const QVector<QPoint> table = e.cameraTable();
    const QVector<QPoint> fold = e.foldPoints();
    const QString path = m_root.filePath("import.txt");
    ASSERT_TRUE(writeFile(path, c.bytes));
    // Holds for accepted and refused files alike, as both end in a message box.
    ASSERT_TRUE(importFrom(e, path));
    EXPECT_EQ(m_dialogs.last().toStdString(), "Open txt File | txt Files (*.txt)");
    if (c.accepted) {
        EXPECT_EQ(lastBox().text, "Importing from file completed.");
        EXPECT_EQ(lastBox().icon, 5);
        EXPECT_NE(e.cameraTable(), table);
        EXPECT_EQ(e.GetCurrentDrawLine(), Editor::LINE_CURVE);
        // The fold line keeps its five points even when the file has only two pairs.
        EXPECT_EQ(e.foldPoints().size(), 5);
    } else {
        EXPECT_EQ(lastBox().text, kImportFailed);
        EXPECT_EQ(lastBox().icon, 3);
        EXPECT_EQ(e.cameraTable(), table);
        EXPECT_EQ(e.foldPoints(), fold);
    }
}

INSTANTIATE_TEST_SUITE_P(Exchange, LUTImportFiles, ::testing::ValuesIn(kFiles),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST_F(LUTExchange, DirectoryFailsTheImport)
{
    Editor e;
    e.ClearDraw();
    ASSERT_TRUE(importFrom(e, m_root.path()));
    EXPECT_EQ(lastBox().text, kImportFailed);
    // No camera is followed, so the table was empty before; it must not have gained entries from
    // the failed import.
    EXPECT_TRUE(e.cameraTable().isEmpty());
}

TEST_F(LUTExchange, CancelledDialogsDoNothing)
{
    Editor e;
    e.ClearDraw();
    // With no name chosen, both dialogs answer as if cancelled.
    m_chosen.clear();
    e.SaveToFile();
    e.LoadFromFile();
    // The result isn't used, because the count is checked below. The extra round of events gives a
    // wrongly raised message the chance to be recorded.
    TestWait::until([this] { return m_dialogs.size() == 2; }, 5000);
    QApplication::processEvents();
    EXPECT_EQ(m_dialogs.size(), 2);
    EXPECT_TRUE(m_boxes.isEmpty());
}

// A free stroke applied to the 1024-entry camera is what its memory holds;
// exported, imported into a fresh editor following the 4096-entry camera and
// applied there, it lands at the same indices and leaves the rest alone.
TEST_F(LUTExchange, StrokeRoundTripsThroughAFileOntoAnotherCamera)
{
    const QString path = m_root.filePath("stroke.txt");
    QVector<int> drawn;
    {
        // This editor ends with the block, so the second half gets the stroke through the file
        // alone.
        Editor e;
        ASSERT_TRUE(follow(e, kLut));
        stroke(e, { QPoint(0, 10), QPoint(60, 200), QPoint(130, 40), QPoint(240, 230) });
        drawn = values(settingPoints(e));
        ASSERT_EQ(drawn.size(), 1024);
        m_boxes.clear();
        e.SetToCamera();
        ASSERT_TRUE(settle(e));
        EXPECT_EQ(lastBox().text, "Applied to camera successfully.");
        EXPECT_EQ(LUTCamera::deviceTable(kLut, 1024), drawn);
        EXPECT_EQ(values(e.cameraTable()), drawn);
        ASSERT_TRUE(exportTo(e, path));
        EXPECT_EQ(lastBox().text, "Exporting to file completed.");
    }
    // Taken before anything is written to this camera, as the reference for the entries that the
    // file doesn't cover.
    const QVector<int> before = LUTCamera::deviceTable(kGige, 4096);
    Editor fresh;
    ASSERT_TRUE(follow(fresh, kGige));
    ASSERT_EQ(fresh.pointCount(), 4096);
    fresh.SetDrawLineChanged(Editor::LINE_FREE);
    ASSERT_TRUE(importFrom(fresh, path));
    EXPECT_EQ(lastBox().text, "Importing from file completed.");
    m_boxes.clear();
    fresh.SetToCamera();
    ASSERT_TRUE(settle(fresh));
    EXPECT_EQ(lastBox().text, "Applied to camera successfully.");
    const QVector<int> device = LUTCamera::deviceTable(kGige, 4096);
    ASSERT_EQ(device.size(), 4096);
    // The file holds indices 0 to 1023, so the drawn values fill the first quarter and the other
    // 3072 entries keep what the camera held.
    EXPECT_EQ(device.mid(0, 1024), drawn);
    EXPECT_EQ(device.mid(1024), before.mid(1024));
}

// The export through the program's own save dialog, answered as a user does.
TEST_F(LUTExchange, ExportThroughTheSaveDialog)
{
    // Removes the answers installed by SetUp, so the editor opens its real dialog.
    Editor::setFileDialogs(Editor::FileDialogs());
    const QString path = m_root.filePath("chosen.txt");
    QString title;
    auto* timer = new QTimer(qApp);
    // A modal dialog may block SaveToFile, so a timer has to answer it. It polls because the
    // dialog need not be up at the first tick. It holds title by reference and must be stopped
    // before the test returns.
    QObject::connect(timer, &QTimer::timeout, [&title, path, timer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        // Qt's own dialog has a line edit of this name, and setting its text equals typing the
        // path. A dialog without it gets the path through selectFile.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        else
            dialog->selectFile(path);
        timer->stop();
        // Queued, so the dialog closes only after this handler has returned. The call goes by name
        // because accept is not public in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    timer->start(50);
    Editor e;
    e.ClearDraw();
    e.SaveToFile();
    // An EXPECT, so that the timer is stopped and freed even when no message came.
    EXPECT_TRUE(TestWait::until([this] { return !m_boxes.isEmpty(); }, 15000));
    timer->stop();
    timer->deleteLater();
    EXPECT_EQ(title.toStdString(), "Save as txt File");
    EXPECT_EQ(lastBox().text, "Exporting to file completed.");
    EXPECT_EQ(readAll(path).count("\r\n"), 2048);
}

} // namespace
