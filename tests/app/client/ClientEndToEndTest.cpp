// The client as a vision engineer uses it on the first day, in this process
// under X over the virtual cameras: the program's own start-up, then mouse
// and key events on its widgets only. The device list's double-click, the
// view's toolbar, the item's button and the title bar's close button do the
// work; the test only looks at what they left behind.
#include "COMMONINTERFACE.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QTaskManager.h"
#include "QVeskCentralWindow.h"
#include "QVeskMainWindow.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomPushButton.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <opencv2/videoio.hpp>

#include <gtest/gtest.h>

namespace {

char g_programName[] = "Tarvo";

// The program's producer folder with the virtual GenTL producer, its files
// named absolutely, as run.sh puts it.
void placeVirtualProducer(const TempDataRoot& root)
{
    const QString sim
        = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/vesksim");
    QFile cti(sim + QStringLiteral("/VeskSimGenTL.cti"));
    ASSERT_TRUE(cti.open(QIODevice::ReadOnly)) << cti.fileName().toStdString();
    QString text = QString::fromUtf8(cti.readAll());
    text.replace(
        QRegularExpression(QStringLiteral("^(XML|Dictionary)=([^/])"), QRegularExpression::MultilineOption),
        QStringLiteral("\\1=%1/\\2").arg(sim));
    const QString folder = root.filePath(QStringLiteral("Tarvo/lib/64"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile out(folder + QStringLiteral("/VeskFG_SimCXP.cti"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
}

QDevListWidget* deviceList(QVeskMainWindow* w)
{
    QVeskCentralWindow* central = w ? w->centralWindow() : nullptr;
    return central ? qobject_cast<QDevListWidget*>(central->devListWidget()) : nullptr;
}

QCameraTask* cameraTask(long id)
{
    QTaskManager* registry = QTaskManager::Instance();
    QCameraBasicTask* entry = registry ? registry->GetTaskByID(id, false, false) : nullptr;
    return entry ? entry->_CameraTak() : nullptr;
}

bool connected(long id)
{
    QCameraTask* task = cameraTask(id);
    return task && task->IsConnect();
}

bool grabbing(long id)
{
    QCameraTask* task = cameraTask(id);
    return task && task->IsShotting();
}

unsigned framesOf(long id)
{
    QCameraTask* task = cameraTask(id);
    return task ? task->GetRecvFrameNum() : 0;
}

// The device list's row of a camera, found by the serial number it shows.
QTreeWidgetItem* rowOf(QTreeWidget* tree, const QString& serial)
{
    const auto rows = tree->findItems(serial, Qt::MatchContains | Qt::MatchRecursive);
    return rows.isEmpty() ? nullptr : rows.first();
}

// The shown button of a camera view's toolbar with that name.
CustomPushButton* viewButton(long id, const char* name)
{
    QWidget* view = COMMONINTERFACE::findRenderWidget(id);
    if (!view)
        return nullptr;
    for (CustomPushButton* b : view->findChildren<CustomPushButton*>(QLatin1String(name))) {
        if (b->isVisible())
            return b;
    }
    return nullptr;
}

bool clickViewButton(long id, const char* name)
{
    CustomPushButton* b = nullptr;
    if (!QTest::qWaitFor([&] { return (b = viewButton(id, name)) && b->isEnabled(); }, 5000))
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

// Clicks the row showing that text in any of the window's item views.
bool clickRow(QWidget* window, const QString& text)
{
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        if (!view->isVisible() || !model || model->rowCount() == 0)
            continue;
        const QModelIndexList found = model->match(
            model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty())
            continue;
        view->scrollTo(found.first());
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(found.first()).center());
        return true;
    }
    return false;
}

QStringList filesBelow(const QString& folder, const QString& pattern)
{
    QStringList out;
    QDirIterator it(folder, { pattern }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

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
                for (QTreeWidget* t : list->findChildren<QTreeWidget*>()) {
                    if (rowOf(t, QStringLiteral("VKGC0002")))
                        tree = t;
                }
                return tree && walk.colour >= 0 && walk.mono >= 0 && walk.usb >= 0
                    && list->IsEnumDeviceOnce(false);
            },
            10000);

        // 2. A double-click on the camera's row connects it and gives it a cell.
        auto doubleClick = [&](const QString& serial) {
            QTreeWidgetItem* row = rowOf(tree, serial);
            if (!row)
                return false;
            tree->scrollToItem(row);
            const QPoint at = tree->visualItemRect(row).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            return true;
        };
        if (walk.listed && doubleClick(QStringLiteral("VKGC0002")))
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
            QLineEdit* edit = nullptr;
            QTest::qWaitFor(
                [&] {
                    for (QLineEdit* e : w->findChildren<QLineEdit*>(QStringLiteral("ExposureTime"))) {
                        if (e->isVisible())
                            edit = e;
                    }
                    return edit && edit->isEnabled() && !edit->isReadOnly();
                },
                5000);
            walk.exposureEditable = edit && edit->isEnabled() && !edit->isReadOnly();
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
            QAbstractSpinBox* width = nullptr;
            QTest::qWaitFor(
                [&] {
                    for (QAbstractSpinBox* e : w->findChildren<QAbstractSpinBox*>(QStringLiteral("Width"))) {
                        if (e->isVisible())
                            width = e;
                    }
                    return width && width->isEnabled() && !width->isReadOnly();
                },
                5000);
            if (width && width->isEnabled() && !width->isReadOnly()) {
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
            QTest::qWaitFor([&] { return !filesBelow(data, QStringLiteral("Image_*")).isEmpty(); }, 5000);
            const QStringList shots = filesBelow(data, QStringLiteral("Image_*"));
            if (!shots.isEmpty())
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
            QTest::qWaitFor([&] { return !filesBelow(data, QStringLiteral("Video_*")).isEmpty(); }, 5000);
            const QStringList videos = filesBelow(data, QStringLiteral("Video_*"));
            if (!videos.isEmpty())
                walk.video = videos.first();
            // The writer closes the file behind the button.
            QTest::qWait(1000);
        }

        // 7. A second camera takes the one cell; the first goes on grabbing.
        if (walk.grabbing && doubleClick(QStringLiteral("VKGM0001"))) {
            walk.monoConnected = QTest::qWaitFor([&] { return connected(walk.mono); }, 10000);
            walk.colourFramesBefore = framesOf(walk.colour);
            QTest::qWait(500);
            walk.colourFramesAfter = framesOf(walk.colour);
        }
        // The first camera's row, selected, shows its button at the row's
        // right end; it stops and closes the camera.
        if (walk.monoConnected) {
            if (QTreeWidgetItem* row = rowOf(tree, QStringLiteral("VKGC0002"))) {
                const QRect rect = tree->visualItemRect(row);
                // The pointer over the row brings its button up.
                QTest::mouseMove(tree->viewport(), rect.center());
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
                QTest::mouseMove(tree->viewport(), rect.center() + QPoint(1, 0));
                QTest::qWait(200);
                const QPoint middle = tree->viewport()->mapToGlobal(rect.center());
                for (CustomPushButton* b : tree->findChildren<CustomPushButton*>()) {
                    const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
                    if (b->isVisible() && at.top() <= middle.y() && middle.y() <= at.bottom()) {
                        QTest::mouseClick(b, Qt::LeftButton);
                        break;
                    }
                }
                walk.colourReleased = QTest::qWaitFor([&] { return !connected(walk.colour); }, 10000);
                walk.monoStillConnected = connected(walk.mono);
            }
        }

        // 8. The title bar's close button asks first; its OK is clicked.
        QTimer::singleShot(0, w, [&walk, w] {
            QTimer* answer = new QTimer(w);
            QObject::connect(answer, &QTimer::timeout, w, [&walk, answer] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    walk.exitAsked = true;
                    answer->stop();
                    for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
                        if (b->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
                            QTest::mouseClick(b, Qt::LeftButton);
                    }
                }
            });
            answer->start(200);
            auto* close = w->findChild<QAbstractButton*>(QStringLiteral("CloseBtn"));
            if (close)
                QTest::mouseClick(close, Qt::LeftButton);
            else
                w->close();
        });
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
