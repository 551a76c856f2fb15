// The client as a vision engineer uses it on the first day, in this process
// under X over the virtual cameras: the program's own start-up, then mouse
// and key events on its widgets only. The device list's double-click, the
// view's toolbar, the item's button and the title bar's close button do the
// work; the test only looks at what they left behind.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QTaskManager.h"
#include "QVeskMainWindow.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"
#include "XcbDesktop.h"

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>

#include <gtest/gtest.h>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";

// What each step left behind, checked after the program has ended.
struct Walk {
    long colour = -1, mono = -1, usb = -1;
    bool listed = false;
    bool colourConnected = false, colourView = false;
    bool grabbing = false;
    unsigned framesAfterStart = 0;
    // The status bar's image number and rate, and the task's counters read
    // right after them.
    double shownImages = -1, shownImagesLater = -1, shownRate = -1;
    unsigned taskFrames = 0;
    float taskRate = 0;
    bool exposureEditable = false, exposureWritten = false, widthWritten = false;
    bool refusedBox = false, refusedDetail = false, refusedRowRestored = false;
    float exposureAfterRefusal = 0;
    bool restartedWithOnePress = false;
    QString snapshotOffered, snapshot;
    QSize frameSize;
    struct Recording {
        QString offered, path;
        bool shown = false;
        unsigned beforePress = 0, afterPress = 0, beforeStop = 0, afterStop = 0;
        QCameraTask::RecordingFigures figures;
    } avi, mp4;
    bool bandwidthHidden = false;
    bool monoConnected = false;
    unsigned colourFramesBefore = 0, colourFramesAfter = 0;
    bool colourReleased = false, monoStillConnected = false;
    // The CoaXPress camera behind the grabber's first port.
    long cxp = -1;
    bool grabberOpened = false, cxpListed = false, cxpUnderGrabber = false, cxpConnected = false;
    bool cameraDeviceEnable = true;
    bool exitAsked = false;
};

// The grabber's first port as the device list shows it, and the camera on it.
const char kGrabberRow[] = "Grabber0 (VKG0001-P0)";
const char kCxpSerial[] = "VKCX0007";

// The opened GenTL interface's connection, null while none is open.
QCameraTask* openedInterface()
{
    QTaskManager* registry = QTaskManager::Instance();
    for (int i = 0; registry && i < registry->GetTaskCount(true); ++i) {
        QCameraBasicTask* task = registry->GetTaskByIndex(i, true);
        if (task && task->_CameraTak() && task->_CameraTak()->IsConnect())
            return task->_CameraTak();
    }
    return nullptr;
}

// The output folder the snapshot's dialog moves to.
const char kShots[] = "Tarvo/bin/Temp/Shots";

// Three seconds of recording from the toolbar's record button, its save
// dialog answered with the name it offers, turned into another file type.
void recordThreeSeconds(QWidget* w, long id, const QString& type, Walk::Recording* out)
{
    answerNextFileDialog(
        w,
        [type](const QString& offered) {
            QString name = QFileInfo(offered).fileName();
            return name.left(name.lastIndexOf(QLatin1Char('.')) + 1) + type;
        },
        &out->offered);
    // Past the button's guard against double clicks.
    QTest::qWait(200);
    out->beforePress = framesOf(id);
    if (!clickViewButton(id, "VeskRecord"))
        return;
    out->afterPress = framesOf(id);
    QTest::qWait(300);
    CustomPushButton* record = viewButton(id, "VeskRecord");
    out->shown = record && record->toolTip().contains(QLatin1String("Stop Recording"));
    QTest::qWait(2700);
    out->beforeStop = framesOf(id);
    clickViewButton(id, "VeskRecord");
    out->afterStop = framesOf(id);
    if (QCameraTask* task = cameraTask(id))
        out->figures = task->GetLastRecordingFigures();
    const QString path = out->offered.left(out->offered.lastIndexOf(QLatin1Char('.')) + 1) + type;
    if (QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 5000))
        out->path = path;
}

// What a recording left: every frame handed to it is in the file or counted
// as dropped, and it was handed the frames the camera sent meanwhile.
void checkRecording(const Walk::Recording& r, const QString& type)
{
    SCOPED_TRACE(type.toStdString());
    EXPECT_TRUE(r.shown);
    ASSERT_FALSE(r.path.isEmpty()) << r.offered.toStdString();
    EXPECT_TRUE(r.path.endsWith(QLatin1Char('.') + type));
    int width = 0;
    const int frames = framesInVideo(r.path, &width);
    qInfo().noquote() << QStringLiteral("%1: %2 frames in the file, %3 sent, %4 dropped")
                             .arg(type)
                             .arg(frames)
                             .arg(r.figures.sent)
                             .arg(r.figures.dropped);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(unsigned(frames), r.figures.sent - r.figures.dropped)
        << "sent " << r.figures.sent << " dropped " << r.figures.dropped << " written " << r.figures.written;
    EXPECT_EQ(r.figures.written, r.figures.sent - r.figures.dropped);
    // The camera's frames between the start and the stop, as far as the
    // clicks let the test see them; one frame on its way at either end.
    EXPECT_GE(r.figures.sent + 1, r.beforeStop - r.afterPress);
    EXPECT_LE(r.figures.sent, r.afterStop - r.beforePress + 1);
    EXPECT_GT(r.figures.sent, 60u);
}

// The status bar of the camera's view shows the items a user chose.
bool bandwidthLeftOut(long id)
{
    return !viewStatusText(id, QStringLiteral("Acquisition Rate: ")).isEmpty()
        && !viewStatusText(id, QStringLiteral("Image Number: ")).isEmpty()
        && viewStatusText(id, QStringLiteral("BW: ")).isEmpty();
}

} // namespace

// The program's shut-down releases the task registry for the rest of the
// process, so this walk runs in a process of its own; the second start over
// its data root is a second process of this program.
TEST(ClientEndToEnd, FromTheDeviceListToALiveRecordedCameraAndOut)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const QString data = root.filePath(QStringLiteral("Tarvo/bin/Temp/Data"));
    const QString shots = root.filePath(QLatin1String(kShots));
    ASSERT_TRUE(QDir().mkpath(shots));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString ini = root.filePath(QStringLiteral("Tarvo/bin/Cfg/LocalConfig.ini"));
    {
        // The settings of an earlier day: automatic saving turned off, so
        // that every save asks for its file.
        QSettings earlier(ini, QSettings::IniFormat);
        earlier.setValue(QStringLiteral("Recording/AutoSave"), false);
        earlier.setValue(QStringLiteral("Recording/OutputFolder"), data);
    }
    Walk walk;
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        QDevListWidget* list = deviceList(w);
        if (!list) {
            QTimer::singleShot(0, w, &QWidget::close);
            return;
        }
        // The list's tree of devices (the information box below it is a tree too).
        QTreeWidget* tree = nullptr;
        // 1. The first passes list the GigE and USB cameras.
        walk.listed = QTest::qWaitFor(
            [&] {
                walk.colour
                    = list->findCamera(IVeskDevListWidget::FindBySerialNumber, QStringLiteral("VKGC0002"));
                walk.mono
                    = list->findCamera(IVeskDevListWidget::FindBySerialNumber, QStringLiteral("VKGM0001"));
                walk.usb
                    = list->findCamera(IVeskDevListWidget::FindBySerialNumber, QStringLiteral("VKUC0003"));
                tree = deviceTree(list, QStringLiteral("VKGC0002"));
                return tree && walk.colour >= 0 && walk.mono >= 0 && walk.usb >= 0
                    && list->IsEnumDeviceOnce(false);
            },
            10000);

        // 2. A double-click on the camera's row connects it and gives it a cell.
        if (walk.listed && doubleClickRow(tree, QStringLiteral("VKGC0002")))
            walk.colourConnected = QTest::qWaitFor([&] { return connected(walk.colour); }, 10000);
        walk.colourView = walk.colourConnected
            && QTest::qWaitFor(
                [&] { return COMMONINTERFACE::findRenderWidget(walk.colour) != nullptr; }, 5000);

        // 3. The view's grabbing button starts the camera; frames arrive.
        if (walk.colourView && clickViewButton(walk.colour, "VeskGrabbing")) {
            walk.grabbing = QTest::qWaitFor([&] { return grabbing(walk.colour); }, 5000)
                && QTest::qWaitFor([&] { return framesOf(walk.colour) > 10; }, 5000);
            walk.framesAfterStart = framesOf(walk.colour);
        }
        // The status bar counts with the task: its image number, read as a
        // user reads it, is the task's of a moment ago, and its rate the
        // task's.
        const QString images = QStringLiteral("Image Number: ");
        const QString rate = QStringLiteral("Acquisition Rate: ");
        if (walk.grabbing) {
            QTest::qWaitFor(
                [&] {
                    walk.shownImages = statusNumber(viewStatusText(walk.colour, images), images);
                    walk.shownRate = statusNumber(viewStatusText(walk.colour, rate), rate);
                    walk.taskFrames = framesOf(walk.colour);
                    QCameraTask* task = cameraTask(walk.colour);
                    walk.taskRate = task ? task->GetActualFrameRate() : 0.0f;
                    return walk.shownImages > walk.framesAfterStart && walk.shownRate > 1.0;
                },
                5000);
            QTest::qWaitFor(
                [&] {
                    walk.shownImagesLater = statusNumber(viewStatusText(walk.colour, images), images);
                    return walk.shownImagesLater > walk.shownImages;
                },
                3000);
        }

        // 4. The exposure typed into its row while grabbing reaches the camera.
        if (walk.grabbing && clickRow(w, QStringLiteral("Acquisition Control"))) {
            auto* edit = featureEditor<QLineEdit>(w, QStringLiteral("ExposureTime"));
            walk.exposureEditable = edit != nullptr;
            if (walk.exposureEditable) {
                QTest::mouseClick(edit, Qt::LeftButton);
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, QStringLiteral("2500"));
                QTest::keyClick(edit, Qt::Key_Return);
                walk.exposureWritten = QTest::qWaitFor(
                    [&] {
                        QCameraTask* task = cameraTask(walk.colour);
                        _VESKCC_FLOATVALUE_T v {};
                        return task && task->GetFloatNodePropertyValue(QStringLiteral("ExposureTime"), &v)
                            && qAbs(v.fCurValue - 2500.0f) < 0.5f;
                    },
                    5000);
            }
        }

        // Pictures of the live view with the exposure's row, in each skin.
        if (walk.exposureWritten) {
            const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
            QDir().mkpath(folder);
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(500);
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    folder + QStringLiteral("/live_exposure_%1.png").arg(QLatin1String(skin.name)));
            }
        }

        // Stopped from the toolbar, the width typed into its row.
        QElapsedTimer sinceStop;
        if (walk.exposureWritten && clickViewButton(walk.colour, "VeskGrabbing")
            && (sinceStop.start(), QTest::qWaitFor([&] { return !grabbing(walk.colour); }, 5000))
            && clickRow(w, QStringLiteral("Image Format Control"))) {
            auto* width = featureEditor<QAbstractSpinBox>(w, QStringLiteral("Width"));
            if (width) {
                QTest::mouseClick(width, Qt::LeftButton);
                QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(width, QStringLiteral("1280"));
                QTest::keyClick(width, Qt::Key_Return);
                walk.widthWritten = QTest::qWaitFor(
                    [&] {
                        QCameraTask* task = cameraTask(walk.colour);
                        _VESKCC_INTVALUE_EX_T v {};
                        return task && task->GetIntegerNodePropertyValue(QStringLiteral("Width"), &v)
                            && v.nCurValue == 1280;
                    },
                    5000);
            }
            // Still stopped, a write the camera refuses is told and the row
            // shows the camera's value again.
            if (walk.widthWritten && clickRow(w, QStringLiteral("Acquisition Control"))) {
                auto* edit = featureEditor<QLineEdit>(w, QStringLiteral("ExposureTime"));
                if (edit
                    && VeskSim_InjectFault("VESK_CC_SetFloatValue", VESK_ST_GC_ACCESS, VESKSIM_FAULT_ONCE, 0)
                        == 0) {
                    QTest::mouseClick(edit, Qt::LeftButton);
                    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(edit, QStringLiteral("3000"));
                    QTest::keyClick(edit, Qt::Key_Return);
                    QWidget* box = nullptr;
                    walk.refusedBox = QTest::qWaitFor(
                        [&] {
                            return (
                                box = messageBoxShowing(QStringLiteral("Failed to set the feature value.")));
                        },
                        5000);
                    walk.refusedDetail = walk.refusedBox
                        && messageBoxShowing(
                               QStringLiteral("Node 'ExposureTime':failed to save value '3000'."))
                            == box;
                    walk.refusedRowRestored = QTest::qWaitFor(
                        [&] {
                            auto* row = featureEditor<QLineEdit>(w, QStringLiteral("ExposureTime"), 200);
                            return row && qAbs(row->text().toDouble() - 2500.0) < 0.5;
                        },
                        5000);
                    QCameraTask* task = cameraTask(walk.colour);
                    _VESKCC_FLOATVALUE_T v {};
                    if (task && task->GetFloatNodePropertyValue(QStringLiteral("ExposureTime"), &v))
                        walk.exposureAfterRefusal = v.fCurValue;
                    clickBoxButton(box, QStringLiteral("OK"));
                }
                VeskSim_ClearFaults();
            }
            // Started again with one press, while the tree still reads the
            // camera back: the frames that follow have the new width. The
            // button swallows a press within 100 ms of its last click (its
            // guard against double clicks), which this walk outpaces.
            QTest::qWait(qMax(0, 200 - int(sinceStop.elapsed())));
            // (The task counts the frames of each acquisition from 0.)
            walk.grabbing = clickViewButton(walk.colour, "VeskGrabbing")
                && QTest::qWaitFor([&] { return grabbing(walk.colour); }, 3000);
            walk.restartedWithOnePress = walk.grabbing;
            walk.grabbing = walk.grabbing && QTest::qWaitFor([&] { return framesOf(walk.colour) > 5; }, 5000);
            if (QCameraTask* task = cameraTask(walk.colour)) {
                _LUMO_FRAME_INFO_ frame {};
                if (task->GetFrameInfo(frame))
                    walk.frameSize = QSize(int(frame.nWidth), int(frame.nHeight));
            }
        }

        // 5. A snapshot from the toolbar: its dialog offers the output folder
        // and a name; the user keeps the name and picks another folder.
        if (walk.grabbing) {
            answerNextFileDialog(
                w,
                [&](const QString& offered) {
                    return shots + QLatin1Char('/') + QFileInfo(offered).fileName();
                },
                &walk.snapshotOffered);
            if (clickViewButton(walk.colour, "VeskSaveImg")) {
                const QString path = shots + QLatin1Char('/') + QFileInfo(walk.snapshotOffered).fileName()
                    + QStringLiteral(".bmp");
                if (QTest::qWaitFor([&] { return QFileInfo(path).size() > 0; }, 5000))
                    walk.snapshot = path;
            }
        }

        // 6. Three seconds of AVI, then of MP4, into the folder the snapshot chose.
        if (walk.grabbing) {
            recordThreeSeconds(w, walk.colour, QStringLiteral("avi"), &walk.avi);
            recordThreeSeconds(w, walk.colour, QStringLiteral("mp4"), &walk.mp4);
        }

        // 7. A second camera takes the one cell; the first goes on grabbing.
        if (walk.grabbing && doubleClickRow(tree, QStringLiteral("VKGM0001"))) {
            walk.monoConnected = QTest::qWaitFor([&] { return connected(walk.mono); }, 10000);
            walk.colourFramesBefore = framesOf(walk.colour);
            QTest::qWait(500);
            walk.colourFramesAfter = framesOf(walk.colour);
        }
        // The first camera's row, selected, shows its button at the row's
        // right end; it stops and closes the camera.
        if (walk.monoConnected && clickRowButton(tree, QStringLiteral("VKGC0002"))) {
            walk.colourReleased = QTest::qWaitFor([&] { return !connected(walk.colour); }, 10000);
            walk.monoStillConnected = connected(walk.mono);
        }

        // The status bar of the remaining view, grabbing, without the bandwidth.
        if (walk.monoStillConnected && clickViewButton(walk.mono, "VeskGrabbing")
            && QTest::qWaitFor(
                [&] { return !viewStatusText(walk.mono, QStringLiteral("BW: ")).isEmpty(); }, 5000)
            && toggleStatusItem(walk.mono, QStringLiteral("Bandwidth")))
            walk.bandwidthHidden = QTest::qWaitFor([&] { return bandwidthLeftOut(walk.mono); }, 3000);

        // 8. The grabber's port, opened by a double-click on its row, lists
        // the CoaXPress camera under it (the program opens the port without
        // the virtual port, which turns its CameraDeviceEnable off), and the
        // program opens a camera behind an opened port as it appears.
        QTreeWidget* gentl = deviceTree(list, QLatin1String(kGrabberRow));
        if (walk.listed && doubleClickRow(gentl, QLatin1String(kGrabberRow))) {
            QCameraTask* port = nullptr;
            walk.grabberOpened
                = QTest::qWaitFor([&] { return (port = openedInterface()) != nullptr; }, 10000);
            if (port)
                port->GetBooleanNodePropertyValue(
                    QStringLiteral("CameraDeviceEnable"), &walk.cameraDeviceEnable);
        }
        if (walk.grabberOpened) {
            walk.cxpListed = QTest::qWaitFor(
                [&] {
                    walk.cxp
                        = list->findCamera(IVeskDevListWidget::FindBySerialNumber, QLatin1String(kCxpSerial));
                    return walk.cxp >= 0 && rowOf(gentl, QLatin1String(kCxpSerial));
                },
                10000);
        }
        if (walk.cxpListed) {
            QTreeWidgetItem* camera = rowOf(gentl, QLatin1String(kCxpSerial));
            walk.cxpUnderGrabber
                = camera->parent() && camera->parent() == rowOf(gentl, QLatin1String(kGrabberRow));
            walk.cxpConnected = QTest::qWaitFor(
                [&] { return connected(walk.cxp) && COMMONINTERFACE::findRenderWidget(walk.cxp); }, 10000);
        }

        // 9. The title bar's close button asks first; its OK is clicked.
        quitFromTitleBar(w, &walk.exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(walk.listed);
    EXPECT_GE(walk.usb, 0);
    ASSERT_TRUE(walk.colourConnected);
    EXPECT_TRUE(walk.colourView);
    ASSERT_TRUE(walk.grabbing);
    EXPECT_GT(walk.framesAfterStart, 10u);

    EXPECT_GT(walk.shownImages, 0.0);
    EXPECT_LE(walk.shownImages, double(walk.taskFrames));
    // The bar is refreshed once a second.
    EXPECT_LE(double(walk.taskFrames) - walk.shownImages, 2.0 * walk.taskRate + 2.0)
        << walk.taskFrames << " " << walk.shownImages;
    EXPECT_GT(walk.shownImagesLater, walk.shownImages);
    EXPECT_NEAR(walk.shownRate, walk.taskRate, qMax(1.0, 0.05 * walk.taskRate));

    EXPECT_TRUE(walk.exposureEditable);
    EXPECT_TRUE(walk.exposureWritten);
    EXPECT_TRUE(walk.refusedBox);
    EXPECT_TRUE(walk.refusedDetail);
    EXPECT_TRUE(walk.refusedRowRestored);
    EXPECT_NEAR(walk.exposureAfterRefusal, 2500.0f, 0.5f);
    EXPECT_TRUE(walk.widthWritten);
    EXPECT_TRUE(walk.restartedWithOnePress);

    ASSERT_FALSE(walk.snapshot.isEmpty()) << walk.snapshotOffered.toStdString();
    EXPECT_TRUE(QFileInfo(walk.snapshotOffered).fileName().startsWith(QLatin1String("Image_")));
    EXPECT_EQ(QFileInfo(walk.snapshotOffered).absolutePath(), data);
    EXPECT_EQ(walk.frameSize, QSize(1280, 1200));
    EXPECT_EQ(QImage(walk.snapshot).size(), walk.frameSize) << walk.snapshot.toStdString();
    EXPECT_EQ(decodedByImageLibrary(walk.snapshot), walk.frameSize);

    EXPECT_EQ(QFileInfo(walk.avi.offered).absolutePath(), shots);
    EXPECT_TRUE(QFileInfo(walk.avi.offered).fileName().startsWith(QLatin1String("Video_")));
    checkRecording(walk.avi, QStringLiteral("avi"));
    checkRecording(walk.mp4, QStringLiteral("mp4"));

    EXPECT_TRUE(walk.monoConnected);
    EXPECT_GT(walk.colourFramesAfter, walk.colourFramesBefore);
    EXPECT_TRUE(walk.colourReleased);
    EXPECT_TRUE(walk.monoStillConnected);
    EXPECT_TRUE(walk.bandwidthHidden);

    EXPECT_TRUE(walk.grabberOpened);
    EXPECT_FALSE(walk.cameraDeviceEnable);
    EXPECT_TRUE(walk.cxpListed);
    EXPECT_TRUE(walk.cxpUnderGrabber);
    EXPECT_TRUE(walk.cxpConnected);

    EXPECT_TRUE(walk.exitAsked);
    ASSERT_TRUE(QFileInfo::exists(ini));
    {
        QSettings saved(ini, QSettings::IniFormat);
        EXPECT_EQ(saved.value(QStringLiteral("Recording/OutputFolder")).toString(), shots);
        EXPECT_EQ(saved.value(QStringLiteral("Recording/AutoSave")).toString(), QStringLiteral("false"));
        // The default items less the bandwidth.
        EXPECT_EQ(saved.value(QStringLiteral("View/StatusShowFlage")).toInt(), 638 & ~0x10);
    }

    // A second start over the same data root, in a process of its own.
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVO_CLIENT_SECOND_START"), QStringLiteral("1"));
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
        { QStringLiteral("--gtest_filter=ClientEndToEnd.SecondStartShowsTheSameLayout") });
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
}

// Started by the walk over its data root: the camera's view comes up with
// the status items chosen the day before.
TEST(ClientEndToEnd, SecondStartShowsTheSameLayout)
{
    if (qEnvironmentVariableIsEmpty("TARVO_CLIENT_SECOND_START"))
        GTEST_SKIP() << "run by the walk over its data root";
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    long mono = -1;
    bool connectedAgain = false, sameItems = false, asked = false;
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        QTreeWidget* tree = deviceList(w) ? listedCamera(w, QStringLiteral("VKGM0001"), &mono) : nullptr;
        const bool listed = tree != nullptr;
        if (listed && doubleClickRow(tree, QStringLiteral("VKGM0001")))
            connectedAgain = QTest::qWaitFor([&] { return connected(mono); }, 10000);
        if (connectedAgain && clickViewButton(mono, "VeskGrabbing"))
            sameItems = QTest::qWaitFor([&] { return framesOf(mono) > 5 && bandwidthLeftOut(mono); }, 5000);
        quitFromTitleBar(w, &asked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    EXPECT_TRUE(connectedAgain);
    EXPECT_TRUE(sameItems);
    EXPECT_TRUE(asked);
}

namespace {

// The status bar under a camera's image, whose background comes from the skin.
QWidget* viewStatusBar(long id)
{
    QWidget* view = COMMONINTERFACE::findRenderWidget(id);
    if (!view)
        return nullptr;
    for (QWidget* child : view->findChildren<QWidget*>()) {
        if (child->inherits("QPrevStatusBar"))
            return child;
    }
    return nullptr;
}

QString statusBarColour(long id)
{
    QWidget* bar = viewStatusBar(id);
    return bar ? bar->palette().color(bar->backgroundRole()).name() : QString();
}

// ---- the file entries as drawn ----

int colourDistance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

QString colourName(QRgb c)
{
    return QColor(c).name();
}

// The colour of what is drawn over a background in the area: the pixel that
// differs most from it.
QRgb inkOf(const QImage& image, const QRect& area, QRgb background)
{
    QRgb ink = background;
    int best = -1;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int d = colourDistance(image.pixel(x, y), background);
            if (d > best) {
                best = d;
                ink = image.pixel(x, y);
            }
        }
    }
    return ink;
}

// The colour of an icon image: its most opaque pixel.
QRgb inkOfIcon(const QString& path)
{
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QRgb ink = 0;
    int alpha = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > alpha) {
                alpha = qAlpha(image.pixel(x, y));
                ink = image.pixel(x, y);
            }
        }
    }
    return ink;
}

QImage screenArea(const QRect& global)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), global.width(), global.height())
        .toImage();
}

// How the File menu's Open, Open Recent, Save and Save As entries and the
// title bar's Open, Save and Save As buttons are drawn in the skin in force,
// read from the screen: each must be in the skin's disabled colours (a
// button also with the pointer on it), while Exit shows the enabled text
// colour. Faults as texts; the pictures go to the folder.
QStringList fileEntriesDrawnDisabled(QVeskMainWindow* w, const QString& skin, const QString& folder)
{
    QStringList faults;
    // The pointer moved through the X server, as the mouse moves it.
    XcbDesktop x;
    if (!x.hasXTest())
        return { QStringLiteral("no XTest") };
    const QRgb enabledText = Custom::getDataBaseColor(QStringLiteral("Skinkit_Font")).color().rgb();
    const QRgb disabledText = Custom::getDataBaseColor(QStringLiteral("Skinkit_Font_Disabled")).color().rgb();
    auto* fileButton = w->findChild<QPushButton*>(QStringLiteral("VeskFileMenu"));
    QMenu* menu = fileButton ? fileButton->menu() : nullptr;
    if (!menu)
        return { QStringLiteral("no File menu") };
    QMap<QString, QAction*> entries;
    for (QAction* a : menu->actions()) {
        if (!a->objectName().isEmpty())
            entries.insert(a->objectName(), a);
        else if (a->menu() && a->menu()->objectName() == QLatin1String("FileRecentMenu"))
            entries.insert(QStringLiteral("FileRecentMenu"), a);
    }
    const QStringList off { QStringLiteral("FileOpenAction"), QStringLiteral("FileRecentMenu"),
        QStringLiteral("FileSaveAction"), QStringLiteral("FileSaveAsAction") };
    for (const QString& name : off + QStringList { QStringLiteral("ExitAction") }) {
        if (!entries.value(name))
            return { QStringLiteral("no entry %1").arg(name) };
    }
    // The text of an entry, left of the shortcut and arrow column.
    auto textArea = [&](QAction* a) {
        const QRect r = menu->actionGeometry(a);
        return QRect(r.x() + 14, r.y() + 4, r.width() - 50, r.height() - 8);
    };
    auto backgroundOf = [&](const QImage& image, QAction* a) {
        const QRect r = menu->actionGeometry(a);
        return image.pixel(r.x() + 5, r.center().y());
    };
    int ticks = 0;
    bool looked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!menu->isVisible())
            return;
        ++ticks;
        if (ticks == 4) {
            const QImage image = screenArea(menu->geometry());
            image.save(QStringLiteral("%1/file_menu_%2.png").arg(folder, skin));
            for (const QString& name : off) {
                const QRgb ink = inkOf(image, textArea(entries[name]), backgroundOf(image, entries[name]));
                if (colourDistance(ink, disabledText) > 30)
                    faults << QStringLiteral("%1 drawn %2, not the disabled %3")
                                  .arg(name, colourName(ink), colourName(disabledText));
            }
            QAction* exit = entries[QStringLiteral("ExitAction")];
            const QRgb exitInk = inkOf(image, textArea(exit), backgroundOf(image, exit));
            if (colourDistance(exitInk, enabledText) > 30)
                faults << QStringLiteral("Exit drawn %1, not the enabled %2")
                              .arg(colourName(exitInk), colourName(enabledText));
            looked = true;
            poll.stop();
            menu->hide();
        }
    });
    poll.start(50);
    QTest::mouseClick(fileButton, Qt::LeftButton);
    QTest::qWait(100);
    poll.stop();
    if (!looked)
        faults << QStringLiteral("the File menu did not come up");

    // The title bar's buttons, as they are and with the pointer on them.
    const struct {
        const char* name;
        const char* image;
    } buttons[] = {
        { "FileOpenBtn", "folder" },
        { "FileSaveBtn", "save" },
        { "FileSaveAsBtn", "saveAs" },
    };
    for (const auto& b : buttons) {
        auto* button = w->findChild<CustomPushButton*>(QLatin1String(b.name));
        if (!button || !button->isVisible()) {
            faults << QStringLiteral("no shown %1").arg(QLatin1String(b.name));
            continue;
        }
        const QRgb disabledIcon
            = inkOfIcon(QStringLiteral(":/Vesk/btn/%1_dis.png").arg(QLatin1String(b.image)));
        const QRgb normalIcon = inkOfIcon(QStringLiteral(":/Vesk/btn/%1.png").arg(QLatin1String(b.image)));
        if (colourDistance(disabledIcon, normalIcon) < 60)
            faults << QStringLiteral("%1: the skin's disabled image looks like its normal one")
                          .arg(QLatin1String(b.name));
        const QRect area(button->mapToGlobal(QPoint(0, 0)), button->size());
        for (const bool pointerOn : { false, true }) {
            x.movePointer(pointerOn ? area.center() : w->mapToGlobal(w->rect().center()));
            x.sync();
            QTest::qWait(120);
            const QImage image = screenArea(area);
            if (pointerOn && b.image == QLatin1String("folder"))
                image.save(QStringLiteral("%1/file_open_button_%2.png").arg(folder, skin));
            const QRgb ink = inkOf(image, image.rect().adjusted(2, 2, -2, -2), image.pixel(1, 1));
            if (colourDistance(ink, disabledIcon) > 30)
                faults << QStringLiteral("%1%2 drawn %3, not the disabled %4")
                              .arg(QLatin1String(b.name),
                                  pointerOn ? QStringLiteral(" under the pointer") : QString(),
                                  colourName(ink), colourName(disabledIcon));
        }
    }
    screenArea(QRect(w->mapToGlobal(QPoint(0, 0)), QSize(w->width(), 90)))
        .save(QStringLiteral("%1/title_bar_%2.png").arg(folder, skin));
    return faults;
}

} // namespace

// The skin switched over and over while a camera grabs, the status bar
// counting and the feature tree reading the camera back: every widget takes
// each new skin while the frames and the status items go on, and the
// program stays up until it is closed.
TEST(ClientEndToEnd, SkinsSwitchedWhileGrabbing)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    // The skins' status-bar backgrounds, the last one the skin the program
    // starts with.
    const struct {
        int action;
        const char* statusBar;
        const char* name;
    } skins[] = { { 42, "#e8ebef", "GrayWhite" }, { 43, "#112947", "Blue" }, { 41, "#1a1d21", "Default" } };
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QStringList fileFaults;
    // Each switch lands at another moment of the once-a-quarter-second
    // status refresh and of the frames on their way.
    const int kRounds = 12;
    long colour = -1;
    bool grabbingAtStart = false, treeOpen = false, asked = false;
    int switches = 0;
    QStringList wrongColours;
    unsigned framesBefore = 0, framesAfter = 0, shownBefore = 0, shownAfter = 0;
    double imagesBefore = -1, imagesAfter = -1;
    const QString images = QStringLiteral("Image Number: ");
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        QTreeWidget* tree = deviceList(w) ? listedCamera(w, QStringLiteral("VKGC0002"), &colour) : nullptr;
        const bool listed = tree != nullptr;
        if (listed && doubleClickRow(tree, QStringLiteral("VKGC0002"))
            && QTest::qWaitFor([&] { return connected(colour); }, 10000)
            && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(colour) != nullptr; }, 5000)
            && clickViewButton(colour, "VeskGrabbing")) {
            grabbingAtStart = QTest::qWaitFor([&] { return grabbing(colour); }, 5000)
                && QTest::qWaitFor(
                    [&] { return statusNumber(viewStatusText(colour, images), images) > 0; }, 5000);
        }
        // The feature rows with their editors are re-skinned too.
        treeOpen = grabbingAtStart && clickRow(w, QStringLiteral("Acquisition Control"))
            && featureEditor<QLineEdit>(w, QStringLiteral("ExposureTime")) != nullptr;

        if (grabbingAtStart) {
            for (int round = 0; round < kRounds; ++round) {
                for (const auto& skin : skins) {
                    QAction* action = w->GetAction(skin.action);
                    if (!action)
                        continue;
                    action->trigger();
                    ++switches;
                    const QString shown = statusBarColour(colour);
                    if (shown != QLatin1String(skin.statusBar))
                        wrongColours << QStringLiteral("%1 for %2").arg(shown, QLatin1String(skin.statusBar));
                    QTest::qWait(20 + (round * 37 + skin.action * 11) % 140);
                }
            }
            // While the camera grabs, the file entries and buttons are drawn
            // disabled in every skin.
            QDir().mkpath(folder);
            for (const auto& skin : skins) {
                w->GetAction(skin.action)->trigger();
                QTest::qWait(300);
                for (const QString& fault : fileEntriesDrawnDisabled(w, QLatin1String(skin.name), folder))
                    fileFaults << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), fault);
            }
            QCameraTask* task = cameraTask(colour);
            framesBefore = framesOf(colour);
            shownBefore = task ? task->GetLastDisplayedFrameNum() : 0;
            imagesBefore = statusNumber(viewStatusText(colour, images), images);
            QTest::qWaitFor(
                [&] {
                    QCameraTask* t = cameraTask(colour);
                    framesAfter = framesOf(colour);
                    shownAfter = t ? t->GetLastDisplayedFrameNum() : 0;
                    imagesAfter = statusNumber(viewStatusText(colour, images), images);
                    return framesAfter > framesBefore + 10 && shownAfter > shownBefore + 10
                        && imagesAfter > imagesBefore;
                },
                5000);
        }
        quitFromTitleBar(w, &asked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(grabbingAtStart);
    EXPECT_TRUE(treeOpen);
    EXPECT_EQ(switches, kRounds * 3);
    EXPECT_TRUE(wrongColours.isEmpty()) << wrongColours.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(fileFaults.isEmpty()) << fileFaults.join(QLatin1Char('\n')).toStdString();
    // Frames go on arriving, being shown and being counted in the status bar.
    EXPECT_GT(framesAfter, framesBefore + 10);
    EXPECT_GT(shownAfter, shownBefore + 10);
    EXPECT_GT(imagesAfter, imagesBefore);
    EXPECT_GT(imagesBefore, 0);
    EXPECT_TRUE(asked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
