// The client as a vision engineer uses it on the first day, in this process
// under X over the virtual cameras: the program's own start-up, then mouse
// and key events on its widgets only. The device list's double-click, the
// view's toolbar, the item's button and the title bar's close button do the
// work; the test only looks at what they left behind.
#include "ClientProgram.h"
#include "COMMONINTERFACE.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QVeskMainWindow.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomPushButton.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <opencv2/videoio.hpp>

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
    bool exposureEditable = false, exposureWritten = false, widthWritten = false;
    int startPresses = 0;
    unsigned framesAfterStart = 0;
    QString snapshot;
    QString video;
    unsigned framesWhileRecording = 0;
    bool recordingShown = false;
    bool monoConnected = false;
    unsigned colourFramesBefore = 0, colourFramesAfter = 0;
    bool colourReleased = false, monoStillConnected = false;
    bool exitAsked = false;
};

} // namespace

// The program's shut-down releases the task registry for the rest of the
// process, so this walk runs in a process of its own.
TEST(ClientEndToEnd, FromTheDeviceListToALiveRecordedCameraAndOut)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const QString data = root.filePath(QStringLiteral("Tarvo/bin/Temp/Data"));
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

        // 4. The exposure typed into its row while grabbing reaches the camera.
        if (walk.grabbing && clickRow(w, QStringLiteral("Acquisition Control"))) {
            auto* edit = featureEditor<QLineEdit>(w, QStringLiteral("ExposureTime"));
            walk.exposureEditable = edit != nullptr;
            if (walk.exposureEditable) {
                QTest::mouseClick(edit, Qt::LeftButton);
                edit->selectAll();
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

        // Stopped from the toolbar, the width typed into its row, started
        // again: the frames that follow have the new width.
        if (walk.exposureWritten && clickViewButton(walk.colour, "VeskGrabbing")
            && QTest::qWaitFor([&] { return !grabbing(walk.colour); }, 5000)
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
            // The tree reads the camera again after the write; the start
            // is pressed again while it has not taken.
            const unsigned before = framesOf(walk.colour);
            walk.grabbing = false;
            for (int attempt = 0; attempt < 3 && !walk.grabbing; ++attempt) {
                QTest::qWait(500);
                if (!grabbing(walk.colour) && !clickViewButton(walk.colour, "VeskGrabbing"))
                    break;
                walk.grabbing = QTest::qWaitFor([&] { return grabbing(walk.colour); }, 2000);
                walk.startPresses = attempt + 1;
            }
            walk.grabbing
                = walk.grabbing && QTest::qWaitFor([&] { return framesOf(walk.colour) > before + 5; }, 5000);
        }

        // 5. A snapshot from the toolbar lands in the save folder.
        if (walk.grabbing && clickViewButton(walk.colour, "VeskSaveImg")) {
            const bool saved
                = QTest::qWaitFor([&] { return !filesBelow(data, QStringLiteral("Image_*")).isEmpty(); }, 5000);
            const QStringList shots = filesBelow(data, QStringLiteral("Image_*"));
            if (saved && !shots.isEmpty())
                walk.snapshot = shots.first();
        }

        // 6. Three seconds of recording from the toolbar.
        if (walk.grabbing && clickViewButton(walk.colour, "VeskRecord")) {
            const unsigned before = framesOf(walk.colour);
            QTest::qWait(300);
            CustomPushButton* record = viewButton(walk.colour, "VeskRecord");
            walk.recordingShown = record && record->toolTip().contains(QLatin1String("Stop Recording"));
            QTest::qWait(2700);
            walk.framesWhileRecording = framesOf(walk.colour) - before;
            clickViewButton(walk.colour, "VeskRecord");
            const bool written
                = QTest::qWaitFor([&] { return !filesBelow(data, QStringLiteral("Video_*")).isEmpty(); }, 5000);
            const QStringList videos = filesBelow(data, QStringLiteral("Video_*"));
            if (written && !videos.isEmpty())
                walk.video = videos.first();
            // The writer closes the file behind the button.
            QTest::qWait(1000);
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

        // 8. The title bar's close button asks first; its OK is clicked.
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
    EXPECT_TRUE(walk.exposureEditable);
    EXPECT_TRUE(walk.exposureWritten);
    EXPECT_TRUE(walk.widthWritten);
    if (walk.startPresses > 1)
        qWarning() << "the start after the width's write took" << walk.startPresses << "presses";

    ASSERT_FALSE(walk.snapshot.isEmpty());
    const QImage shot(walk.snapshot);
    EXPECT_EQ(shot.size(), QSize(1280, 1200)) << walk.snapshot.toStdString();

    EXPECT_TRUE(walk.recordingShown);
    ASSERT_FALSE(walk.video.isEmpty());
    cv::VideoCapture video(walk.video.toStdString());
    ASSERT_TRUE(video.isOpened()) << walk.video.toStdString();
    const double frames = video.get(cv::CAP_PROP_FRAME_COUNT);
    EXPECT_GT(frames, 0.5 * walk.framesWhileRecording) << walk.framesWhileRecording;
    EXPECT_LE(frames, walk.framesWhileRecording + 40.0);
    EXPECT_EQ(video.get(cv::CAP_PROP_FRAME_WIDTH), 1280);

    EXPECT_TRUE(walk.monoConnected);
    EXPECT_GT(walk.colourFramesAfter, walk.colourFramesBefore);
    EXPECT_TRUE(walk.colourReleased);
    EXPECT_TRUE(walk.monoStillConnected);

    EXPECT_TRUE(walk.exitAsked);
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("Tarvo/bin/Cfg/LocalConfig.ini"))));
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
