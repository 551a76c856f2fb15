// The client meeting bad input on a vision engineer's first day, in this
// process under X over the virtual cameras: a camera pulled out while it
// grabs and while it opens, a save folder on a full disk, a camera that
// refuses the first open. Each case starts the program's own start-up and drives it through
// its widgets only; the faults come from the virtual cameras and, for the
// full disk, from the free-space query of the save side.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "IVeskFeaturePanel.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QLocalCfg.h"
#include "QTaskManager.h"
#include "QVeskMainWindow.h"
#include "VeskOperateCameraThread.h"
#include "VeskSaveTools.h"
#include "VeskStartup.h"

#include "LogKeeper.h"
#include "TempDataRoot.h"
#include "TextFit.h"

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CustomPushButton.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStorageInfo>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <opencv2/videoio.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <iterator>
#include <vector>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

// One start of the program with a fresh data root: `walk` runs once the
// main window is up, and the program is closed from its title bar after it.
class ProgramRun {
public:
    ProgramRun() { placeVirtualProducer(m_root); }

    QString dataFolder() const { return m_root.filePath(QStringLiteral("Tarvo/bin/Temp/Data")); }
    QString rootPath() const { return m_root.path(); }

    // The program's exit code.
    int run(const std::function<void(QVeskMainWindow*)>& walk)
    {
        VeskInterface::setLanguage(QStringLiteral("ENG"));
        VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
            if (deviceList(w))
                walk(w);
            quitFromTitleBar(w, &m_exitAsked);
        });
        int argc = 1;
        char* argv[] = { g_programName, nullptr };
        const int code = VeskStartup::run(argc, argv);
        VeskStartup::setStartedHook({});
        VeskInterface::setLanguage(QString());
        return code;
    }

    bool exitAsked() const { return m_exitAsked; }

private:
    TempDataRoot m_root;
    bool m_exitAsked = false;
};

// A double-click on the camera's row, then its view in the cell.
bool openByDoubleClick(QTreeWidget* tree, const QString& serial, long id)
{
    return doubleClickRow(tree, serial) && QTest::qWaitFor([&] { return connected(id); }, 10000)
        && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(id) != nullptr; }, 5000);
}

// The view's grabbing button, then frames counting.
bool startFromToolbar(long id)
{
    if (!clickViewButton(id, "VeskGrabbing"))
        return false;
    if (!QTest::qWaitFor([&] { return grabbing(id); }, 5000))
        return false;
    const unsigned before = framesOf(id);
    return QTest::qWaitFor([&] { return framesOf(id) > before + 10; }, 5000);
}

// The feature panel's exposure row of the shown camera, holding the value
// the camera gives.
bool exposureRowReads(QVeskMainWindow* w, long id)
{
    if (!clickRow(w, QStringLiteral("Acquisition Control")))
        return false;
    auto* edit = featureEditor<QLineEdit>(w, QStringLiteral("ExposureTime"));
    QCameraTask* task = cameraTask(id);
    _VESKCC_FLOATVALUE_T v {};
    if (!edit || !task || !task->GetFloatNodePropertyValue(QStringLiteral("ExposureTime"), &v))
        return false;
    return QTest::qWaitFor([&] { return qAbs(edit->text().toDouble() - v.fCurValue) < 0.5; }, 3000);
}

// The name the program gives the camera in its messages.
QString cameraName(long id)
{
    QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false);
    return task ? task->_GetCameraName() : QString();
}

// The one cell shows the placeholder view that stands for no camera.
bool placeholderFillsTheCell()
{
    return QTest::qWaitFor(
        [] {
            QWidget* cell = cellView(0, 0);
            return cell && cell == placeholderView() && cell->isVisible();
        },
        5000);
}

} // namespace

// Pulled out while grabbing, the camera is reported offline, its cell falls
// back to the placeholder and its row leaves the list; plugged in again, it
// comes back to the list and opens and grabs as before.
TEST(ClientBadInput, CameraUnpluggedWhileGrabbingComesBackAfterReplug)
{
    struct {
        bool grabbing = false;
        bool taskReleased = false;
        bool rowGone = false;
        bool placeholderInCell = false;
        bool ownViewGone = false;
        QStringList loading;
        QStringList logEntry;
        bool relisted = false;
        bool reopened = false;
        bool grabsAgain = false;
        bool reopenedInCell = false;
        bool featuresAgain = false;
        bool relistedClosed = false;
    } seen;
    const QString offline = QStringLiteral("\"%1\" is offline.");
    QString name;

    ProgramRun program;
    EXPECT_EQ(program.run([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        if (!tree || !openByDoubleClick(tree, kColour, id))
            return;
        seen.grabbing = startFromToolbar(id);
        if (!seen.grabbing)
            return;
        name = cameraName(id);

        LoadingTexts loading;
        VeskSim_Unplug(kColour.toUtf8().constData());
        seen.taskReleased = QTest::qWaitFor([&] { return !cameraTask(id); }, 10000);
        seen.rowGone = QTest::qWaitFor([&] { return !rowOf(tree, kColour); }, 5000);
        seen.placeholderInCell = placeholderFillsTheCell();
        seen.ownViewGone = !COMMONINTERFACE::findRenderWidget(id)
            || COMMONINTERFACE::findRenderWidget(id) == placeholderView();
        seen.loading = loading.seen();
        seen.logEntry = messageLogEntry(w, offline.arg(name));

        // Plugged in again, the camera is listed by the next pass: the GigE
        // group's refresh button runs one at once.
        VeskSim_Replug(kColour.toUtf8().constData());
        clickRowButton(tree, QStringLiteral("GigE"));
        long again = -1;
        tree = listedCamera(w, kColour, &again, 10000);
        seen.relisted = tree != nullptr;
        if (!tree)
            return;
        seen.relistedClosed = !rowShowsOpen(tree, kColour);
        seen.reopened = openByDoubleClick(tree, kColour, again);
        // The view is made before the multi-view places it in its cell.
        seen.reopenedInCell = seen.reopened
            && QTest::qWaitFor(
                [&] { return cellView(0, 0) == COMMONINTERFACE::findRenderWidget(again); }, 5000);
        seen.grabsAgain = seen.reopened && startFromToolbar(again);
        seen.featuresAgain = seen.reopened && exposureRowReads(w, again);
    }),
        0);

    ASSERT_TRUE(seen.grabbing);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(seen.taskReleased);
    EXPECT_TRUE(seen.rowGone);
    EXPECT_TRUE(seen.placeholderInCell);
    EXPECT_TRUE(seen.ownViewGone);
    EXPECT_TRUE(seen.loading.contains(offline.arg(name)))
        << seen.loading.join(QLatin1Char('|')).toStdString();
    // The message log's Critical entry, from the camera.
    ASSERT_EQ(seen.logEntry.size(), 4);
    EXPECT_EQ(seen.logEntry.at(0), QStringLiteral("Critical"));
    EXPECT_EQ(seen.logEntry.at(3), name);
    ASSERT_TRUE(seen.relisted);
    EXPECT_TRUE(seen.relistedClosed);
    EXPECT_TRUE(seen.reopened);
    EXPECT_TRUE(seen.reopenedInCell);
    EXPECT_TRUE(seen.grabsAgain);
    EXPECT_TRUE(seen.featuresAgain);
    EXPECT_TRUE(program.exitAsked());
}

// Pulled out while recording, the camera's recording is ended first: the
// video written up to then stays a playable file and is reported saved, and
// the camera is torn down as for any loss, with the offline text and the
// message log's Critical entry.
TEST(ClientBadInput, CameraUnpluggedWhileRecordingKeepsTheVideo)
{
    bool recording = false, taskReleased = false, placeholderInCell = false;
    QStringList boxes, loading, logEntry;
    QStringList videos;
    QString name;

    ProgramRun program;
    EXPECT_EQ(program.run([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        if (!tree || !openByDoubleClick(tree, kColour, id) || !startFromToolbar(id))
            return;
        name = cameraName(id);
        if (!clickViewButton(id, "VeskRecord"))
            return;
        recording = QTest::qWaitFor(
            [&] {
                QCameraTask* task = cameraTask(id);
                return task && task->IsRecording();
            },
            3000);
        if (!recording)
            return;
        QTest::qWait(1000);

        ModalWatcher watcher(w, QStringLiteral("OK"));
        LoadingTexts shown;
        VeskSim_Unplug(kColour.toUtf8().constData());
        taskReleased = QTest::qWaitFor([&] { return !cameraTask(id); }, 10000);
        placeholderInCell = placeholderFillsTheCell();
        QTest::qWait(500);
        boxes = watcher.seen();
        loading = shown.seen();
        videos = filesBelow(program.dataFolder(), QStringLiteral("Video_*"));
        logEntry = messageLogEntry(w, QStringLiteral("\"%1\" is offline.").arg(name));
        VeskSim_Replug(kColour.toUtf8().constData());
    }),
        0);

    ASSERT_TRUE(recording);
    EXPECT_TRUE(taskReleased);
    EXPECT_TRUE(placeholderInCell);
    EXPECT_TRUE(loading.contains(QStringLiteral("\"%1\" is offline.").arg(name)))
        << loading.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(logEntry.size(), 4);
    EXPECT_EQ(logEntry.at(0), QStringLiteral("Critical"));
    EXPECT_EQ(logEntry.at(3), name);
    // The only box is the saved hint of the video.
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.first().contains(QLatin1String("Video files saved."))) << boxes.first().toStdString();
    ASSERT_EQ(videos.size(), 1) << videos.join(QLatin1Char('|')).toStdString();
    cv::VideoCapture video(videos.first().toStdString());
    ASSERT_TRUE(video.isOpened()) << videos.first().toStdString();
    EXPECT_GT(video.get(cv::CAP_PROP_FRAME_COUNT), 5.0);
    EXPECT_TRUE(program.exitAsked());
}

// A save folder on a full disk: the recording and the capture started from
// the toolbar both end with the disk-full message, the camera goes on
// grabbing without saving, and nothing says a file was saved.
TEST(ClientBadInput, FullDiskStopsRecordingAndCapture)
{
    struct Outcome {
        bool started = false;
        bool ended = false;
        bool buttonBack = false;
        QStringList boxes;
    };
    Outcome recording, capture;
    bool grabbingAfter = false;
    QStringList savedFiles, snapshotBoxes;
    QString diskFull;

    ProgramRun program;
    const QString root = program.rootPath();
    // The data root's file system reads as full; every other one as it is.
    VeskSaveTools::SetFreeSpaceFunc([root](const QString& path) -> qint64 {
        if (QDir::cleanPath(path).startsWith(root))
            return 4096;
        QStorageInfo storage(path);
        return storage.isValid() ? storage.bytesAvailable() : -1;
    });
    EXPECT_EQ(program.run([&](QVeskMainWindow* w) {
        // The program's own text, in the language it runs in.
        diskFull = VeskInterface::GenerateErrorDesc(0x70000019);
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        if (!tree || !openByDoubleClick(tree, kColour, id) || !startFromToolbar(id))
            return;

        const auto attempt = [&](Outcome& out) {
            ModalWatcher boxes(w, QStringLiteral("OK"));
            if (!clickViewButton(id, "VeskRecord"))
                return;
            out.started = true;
            out.ended = QTest::qWaitFor(
                [&] {
                    QCameraTask* task = cameraTask(id);
                    return task && !task->IsRecording() && !task->IsCapturing() && !boxes.seen().isEmpty();
                },
                10000);
            // Late boxes would come within this time.
            QTest::qWait(500);
            CustomPushButton* record = viewButton(id, "VeskRecord");
            out.buttonBack = record && !record->toolTip().contains(QLatin1String("Stop"));
            out.boxes = boxes.seen();
        };
        attempt(recording);
        // The record button's mode pop-up switches it to continuous capture;
        // the pop-up runs its own loop, so its button is pressed from a timer.
        bool switched = false;
        QTimer pick;
        QObject::connect(&pick, &QTimer::timeout, [&] {
            if (clickButtonWithToolTip(QStringLiteral("Continuous Capture"))) {
                switched = true;
                pick.stop();
            }
        });
        pick.start(100);
        if (clickViewButton(id, "VeskRecordEdit") && QTest::qWaitFor([&] { return switched; }, 3000))
            attempt(capture);
        pick.stop();
        // A snapshot from the toolbar meets the same full disk.
        {
            ModalWatcher boxes(w, QStringLiteral("OK"));
            if (clickViewButton(id, "VeskSaveImg")) {
                QTest::qWaitFor([&] { return !boxes.seen().isEmpty(); }, 5000);
                QTest::qWait(300);
                snapshotBoxes = boxes.seen();
            }
        }
        grabbingAfter = grabbing(id) && [&] {
            const unsigned before = framesOf(id);
            return QTest::qWaitFor([&] { return framesOf(id) > before + 5; }, 5000);
        }();
        savedFiles = filesBelow(program.dataFolder(), QStringLiteral("*"));
    }),
        0);
    VeskSaveTools::SetFreeSpaceFunc({});

    ASSERT_TRUE(recording.started);
    EXPECT_TRUE(recording.ended);
    EXPECT_TRUE(recording.buttonBack);
    EXPECT_EQ(recording.boxes.size(), 1) << recording.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(recording.boxes.value(0).contains(QLatin1String("Recording failed.")))
        << recording.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(recording.boxes.value(0).contains(diskFull))
        << recording.boxes.join(QLatin1Char('|')).toStdString();

    ASSERT_TRUE(capture.started);
    EXPECT_TRUE(capture.ended);
    EXPECT_TRUE(capture.buttonBack);
    EXPECT_EQ(capture.boxes.size(), 1) << capture.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(capture.boxes.value(0).contains(diskFull))
        << capture.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(snapshotBoxes.size(), 1) << snapshotBoxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(snapshotBoxes.value(0).contains(QLatin1String("Failed to save the captured image.")))
        << snapshotBoxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(snapshotBoxes.value(0).contains(diskFull))
        << snapshotBoxes.join(QLatin1Char('|')).toStdString();
    for (const QStringList* boxes : { &recording.boxes, &capture.boxes, &snapshotBoxes }) {
        for (const QString& box : *boxes) {
            EXPECT_FALSE(box.contains(QLatin1String("saved."))) << box.toStdString();
        }
    }
    EXPECT_TRUE(grabbingAfter);
    EXPECT_TRUE(savedFiles.isEmpty()) << savedFiles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(program.exitAsked());
}

// A save folder on a read-only disk, as a root user meets it: recording,
// capture and a snapshot from the toolbar are each refused with the file
// operation's failure, never with a missing permission, and the log says why
// with the folder.
TEST(ClientBadInput, ReadOnlyFolderRefusesRecordingCaptureAndSnapshotWithItsReason)
{
    QStringList recordBoxes, captureBoxes, snapshotBoxes;
    bool captureOffered = false, grabbingAfter = false;
    QString fileFailed, noPermission;
    QStringList savedFiles;

    ProgramRun program;
    const QString root = program.rootPath();
    // The data root's file system reads as read-only; every other one is
    // asked as it is.
    VeskSaveTools::SetFolderProbeFunc(
        [root](const QString& folder) { return QDir::cleanPath(folder).startsWith(root) ? EROFS : 0; });
    EXPECT_EQ(program.run([&](QVeskMainWindow* w) {
        // After the start-up, which installs the program's own log handler.
        LogKeeper log;
        fileFailed = VeskInterface::GenerateErrorDesc(0x70000019);
        noPermission = VeskInterface::GenerateErrorDesc(0x7000001E);
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        if (!tree || !openByDoubleClick(tree, kColour, id) || !startFromToolbar(id))
            return;
        const auto boxesOf = [&](const char* button, QStringList& out) {
            ModalWatcher boxes(w, QStringLiteral("OK"));
            if (!clickViewButton(id, button))
                return;
            if (!QTest::qWaitFor([&] { return !boxes.seen().isEmpty(); }, 5000))
                return;
            // Late boxes would come within this time.
            QTest::qWait(300);
            out = boxes.seen();
        };
        boxesOf("VeskRecord", recordBoxes);
        boxesOf("VeskSaveImg", snapshotBoxes);
        // The record button's mode pop-up switches it to continuous capture;
        // the pop-up runs its own loop, so its button is pressed from a timer.
        QTimer pick;
        QObject::connect(&pick, &QTimer::timeout, [&] {
            if (clickButtonWithToolTip(QStringLiteral("Continuous Capture"))) {
                captureOffered = true;
                pick.stop();
            }
        });
        pick.start(100);
        if (clickViewButton(id, "VeskRecordEdit") && QTest::qWaitFor([&] { return captureOffered; }, 3000))
            boxesOf("VeskRecord", captureBoxes);
        pick.stop();
        grabbingAfter = grabbing(id) && !cameraTask(id)->IsRecording() && !cameraTask(id)->IsCapturing();
        savedFiles = filesBelow(program.dataFolder(), QStringLiteral("*"));
    }),
        0);
    VeskSaveTools::SetFolderProbeFunc({});

    const struct {
        const char* what;
        const QStringList& boxes;
        const char* heading;
    } outcomes[] = {
        { "recording", recordBoxes, "Recording failed." },
        { "snapshot", snapshotBoxes, "Failed to save the captured image." },
        { "capture", captureBoxes, "No picture saved." },
    };
    ASSERT_TRUE(captureOffered);
    for (const auto& o : outcomes) {
        SCOPED_TRACE(o.what);
        ASSERT_EQ(o.boxes.size(), 1) << o.boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(o.boxes.first().contains(QLatin1String(o.heading))) << o.boxes.first().toStdString();
        EXPECT_TRUE(o.boxes.first().contains(fileFailed)) << o.boxes.first().toStdString();
        EXPECT_FALSE(o.boxes.first().contains(noPermission)) << o.boxes.first().toStdString();
    }
    // The folder and the system's reason, once for each of the three.
    const QStringList reasons
        = LogKeeper::lines().filter(QStringLiteral("cannot take a new file: Read-only file system"));
    EXPECT_EQ(reasons.size(), 3) << LogKeeper::lines().join(QLatin1Char('\n')).toStdString();
    for (const QString& line : reasons)
        EXPECT_TRUE(line.contains(root)) << line.toStdString();
    EXPECT_TRUE(grabbingAfter);
    EXPECT_TRUE(savedFiles.isEmpty()) << savedFiles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(program.exitAsked());
}

// A LocalConfig.ini that the settings library cannot read is kept aside and
// the defaults are used; the user is told once as the main window shows, in
// a box and in the message log, with the kept copy named.
TEST(ClientBadInput, UnreadableSettingsFileIsKeptAsideAndToldOnce)
{
    QString boxText;
    QStringList overflows, later, entry;
    int userLevel = -1;
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);

    ProgramRun program;
    const QString ini = program.rootPath() + QStringLiteral("/Tarvo/bin/Cfg/LocalConfig.ini");
    const QByteArray broken = "[General\nUserLevel=3\n[Recording]\nImgQuality=77\n";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).path()));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(broken);
    }
    EXPECT_EQ(program.run([&](QVeskMainWindow* w) {
        bool answered = false;
        // The box as it comes up, for looking at; its texts fit.
        whenWindowShown("CustomMessageBox", [&](QWidget* box) {
            boxText = textsOf(box);
            QTest::qWait(200);
            QGuiApplication::primaryScreen()
                ->grabWindow(0, box->x(), box->y(), box->width(), box->height())
                .save(folder + QStringLiteral("/settings_aside.png"));
            overflows = TextFit::overflows(box);
            answered = clickBoxButton(box, QStringLiteral("OK"));
        });
        if (!QTest::qWaitFor([&] { return answered; }, 8000))
            return;
        {
            // A second notice would come within this time.
            ModalWatcher watcher(w, QStringLiteral("OK"));
            QTest::qWait(500);
            later = watcher.seen();
        }
        entry = messageLogEntry(w, QStringLiteral("LocalConfig.ini.unreadable-"));
        userLevel = QLocalCfg::Instance()->GetUserLevel();
    }),
        0);

    const QStringList kept = QDir(QFileInfo(ini).path())
                                 .entryList({ QStringLiteral("LocalConfig.ini.unreadable-*") }, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = QFileInfo(ini).path() + QLatin1Char('/') + kept.first();
    QFile keptFile(keptPath);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), broken);
    EXPECT_EQ(userLevel, 1) << "the defaults are in use";

    EXPECT_TRUE(boxText.contains(QLatin1String("The settings could not be read"))) << boxText.toStdString();
    EXPECT_TRUE(boxText.contains(keptPath)) << boxText.toStdString();
    EXPECT_TRUE(overflows.isEmpty()) << overflows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(later.isEmpty()) << later.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(entry.size(), 4);
    EXPECT_EQ(entry.at(0), QStringLiteral("Warning"));
    EXPECT_TRUE(entry.at(2).contains(keptPath)) << entry.at(2).toStdString();
    EXPECT_EQ(entry.at(3), QStringLiteral("LocalConfig.ini"));
    EXPECT_TRUE(program.exitAsked());
}

// The camera refuses the first open: the double-click gets the connect
// failure, the row stays closed, and a second double-click opens it.
TEST(ClientBadInput, RefusedOpenFailsOnceThenTheSecondDoubleClickConnects)
{
    bool listed = false, failedShown = false, stillClosed = false, rowClosed = false;
    bool connectedSecond = false, rowOpen = false, viewInCell = false, featuresShown = false;
    bool placeholderAfterFailure = false;
    QStringList boxes;

    ProgramRun program;
    EXPECT_EQ(program.run([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        listed = tree != nullptr;
        if (!tree)
            return;
        {
            ModalWatcher watcher(w, QStringLiteral("OK"));
            VeskSim_InjectFault("VESK_CC_OpenDevice", VESK_ST_GIGE_ACCESS, VESKSIM_FAULT_ONCE, 0);
            doubleClickRow(tree, kColour);
            failedShown = QTest::qWaitFor([&] { return !watcher.seen().isEmpty(); }, 10000);
            QTest::qWait(300);
            boxes = watcher.seen();
            stillClosed = !connected(id);
            rowClosed = rowOf(tree, kColour) && !rowShowsOpen(tree, kColour);
            placeholderAfterFailure = cellView(0, 0) == placeholderView();
        }
        connectedSecond = openByDoubleClick(tree, kColour, id);
        rowOpen = QTest::qWaitFor([&] { return rowShowsOpen(tree, kColour); }, 3000);
        viewInCell
            = QTest::qWaitFor([&] { return cellView(0, 0) == COMMONINTERFACE::findRenderWidget(id); }, 5000);
        featuresShown = connectedSecond && exposureRowReads(w, id);
    }),
        0);
    VeskSim_ClearFaults();

    ASSERT_TRUE(listed);
    EXPECT_TRUE(failedShown);
    EXPECT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.value(0).contains(QLatin1String("Failed to connect camera.")))
        << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(stillClosed);
    EXPECT_TRUE(rowClosed);
    EXPECT_TRUE(connectedSecond);
    EXPECT_TRUE(rowOpen);
    EXPECT_TRUE(viewInCell);
    EXPECT_TRUE(featuresShown);
    EXPECT_TRUE(placeholderAfterFailure);
    EXPECT_TRUE(program.exitAsked());
}

// Pulled out while the worker opens it, with the open slowed in one of its
// calls, the camera loses its row to the next pass while its task is kept
// for the open; once the open is over, the camera has no task, no row, no
// view in the cell and no features in the dock, whether the open failed on
// the gone device or went through on it (then it is reported offline, as a
// camera lost while it grabs). Plugged in again, it is listed and opens.
TEST(ClientBadInput, CameraUnpluggedWhileOpeningLeavesNothingOfIt)
{
    const struct Case {
        const char* slowed;
        bool openFails;
    } cases[] = {
        // The device is gone when it is to be opened.
        { "VESK_CC_OpenDevice", true },
        // The device is open by then; what fails after it does not fail the
        // open.
        { "VESK_CC_SetImageNodeNum", false },
    };
    struct Seen {
        bool listed = false, opening = false, rowGoneDuringOpen = false, taskDuringOpen = false;
        bool openEnded = false, taskReleased = false, rowGone = false, placeholderInCell = false;
        bool ownViewGone = false, featuresGone = false, loggedOffline = false, relisted = false;
    };
    std::vector<Seen> seen(std::size(cases));
    bool reopened = false;
    const QString offline = QStringLiteral("\"%1\" is offline.");

    ProgramRun program;
    EXPECT_EQ(program.run([&](QVeskMainWindow* w) {
        ModalWatcher watcher(w, QStringLiteral("OK"));
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        for (size_t i = 0; i < std::size(cases) && tree; ++i) {
            const Case& c = cases[i];
            Seen& s = seen[i];
            s.listed = true;
            VeskSim_SetLatency(c.slowed, 3000);
            doubleClickRow(tree, kColour);
            s.opening = QTest::qWaitFor([&] { return cameraTask(id) != nullptr; }, 5000);
            const QString name = cameraName(id);
            VeskSim_Unplug(kColour.toUtf8().constData());
            // The loading dialog of the open keeps the list's buttons from
            // the user: the list's timed pass drops the row, as the one that
            // switching the timer on runs at once.
            deviceList(w)->SetDetectAutoScan(true);
            s.rowGoneDuringOpen = QTest::qWaitFor([&] { return !rowOf(tree, kColour); }, 2500);
            deviceList(w)->SetDetectAutoScan(QLocalCfg::Instance()->GetAutoScanNewDev());
            s.taskDuringOpen = cameraTask(id) != nullptr;
            s.openEnded = QTest::qWaitFor([] { return !VeskOperateCameraThread::isOperating(); }, 10000);
            VeskSim_SetLatency(c.slowed, 0);
            s.taskReleased = QTest::qWaitFor(
                [&] { return !QTaskManager::Instance()->GetTaskByID(id, false, false); }, 5000);
            s.rowGone = !rowOf(tree, kColour);
            s.placeholderInCell = placeholderFillsTheCell();
            s.ownViewGone = !COMMONINTERFACE::findRenderWidget(id)
                || COMMONINTERFACE::findRenderWidget(id) == placeholderView();
            IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
            s.featuresGone = panel && !panel->isFeatureTreeExist(id);
            s.loggedOffline = messageLogHas(w, offline.arg(name));

            // The boxes of the open answered, the GigE group's refresh
            // button lists it again.
            VeskSim_Replug(kColour.toUtf8().constData());
            QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
            clickRowButton(tree, QStringLiteral("GigE"));
            tree = listedCamera(w, kColour, &id, 10000);
            s.relisted = tree != nullptr;
        }
        reopened = tree && openByDoubleClick(tree, kColour, id);
    }),
        0);
    for (const Case& c : cases)
        VeskSim_SetLatency(c.slowed, 0);

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].slowed);
        const Seen& s = seen[i];
        ASSERT_TRUE(s.listed);
        ASSERT_TRUE(s.opening) << "no task for the open";
        EXPECT_TRUE(s.rowGoneDuringOpen);
        EXPECT_TRUE(s.taskDuringOpen) << "the open ended before the row went";
        EXPECT_TRUE(s.openEnded);
        EXPECT_TRUE(s.taskReleased);
        EXPECT_TRUE(s.rowGone);
        EXPECT_TRUE(s.placeholderInCell);
        EXPECT_TRUE(s.ownViewGone);
        EXPECT_TRUE(s.featuresGone);
        // A failed open is the worker's to report; one that went through
        // meets the loss of its device.
        EXPECT_EQ(s.loggedOffline, !cases[i].openFails);
        EXPECT_TRUE(s.relisted);
    }
    EXPECT_TRUE(reopened);
    EXPECT_TRUE(program.exitAsked());
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
