// Firmware update from the device list as the program starts: the grabber's
// port opened to list its CoaXPress camera, the camera disconnected, then
// "Upgrade Firmware" from the camera row's context menu three times in a row
// (a file that cannot be sent, a good one, a camera error), the file picked
// in the answered file dialog, each upload ending with its result box and
// the user closing the dialog a failure brings back; once more on the
// grabber's port itself. Nothing leaves the process.
#include "ClientProgram.h"
#include "QDevListWidget.h"
#include "QVeskMainWindow.h"
#include "VeskFirmwareUpdateWidget.h"
#include "VeskStartup.h"

#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QTaskManager.h"
#include "TempDataRoot.h"

#include <VeskCameraSim.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CustomFolderSelectWidget.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kGrabberRow = QStringLiteral("Grabber0 (VKG0001-P0)");
const QString kCxpSerial = QStringLiteral("VKCX0007");

bool interfaceOpen()
{
    QTaskManager* registry = QTaskManager::Instance();
    for (int i = 0; registry && i < registry->GetTaskCount(true); ++i) {
        QCameraBasicTask* task = registry->GetTaskByIndex(i, true);
        if (task && task->_CameraTak() && task->_CameraTak()->IsConnect())
            return true;
    }
    return false;
}

// Right-clicks the row and clicks the menu entry with that text; the trace
// tells what the menu offered. False when the entry was not there enabled.
bool chooseFromContextMenu(QTreeWidget* tree, const QString& row, const QString& entry, QStringList* trace)
{
    QTreeWidgetItem* item = tree ? rowOf(tree, row) : nullptr;
    if (!item)
        return false;
    tree->scrollToItem(item);
    tree->setCurrentItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    bool clicked = false;
    QPointer<QTimer> poll = new QTimer(tree);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, tree, [=, &clicked] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (clock->elapsed() > 5000) {
                *trace << QStringLiteral("no menu came up");
                poll->stop();
            }
            return;
        }
        poll->stop();
        for (QAction* action : menu->actions()) {
            if (!action->isVisible())
                continue;
            *trace << QStringLiteral("entry %1 %2").arg(action->text()).arg(action->isEnabled());
            const QRect place = menu->actionGeometry(action);
            if (action->text() != entry || !action->isEnabled() || place.isEmpty())
                continue;
            clicked = true;
            QTimer::singleShot(0, menu, [menu, place] {
                QTest::mouseMove(menu, place.center());
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
            });
            return;
        }
        menu->hide();
    });
    poll->start(50);
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &request);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    (void)QTest::qWaitFor([&] { return !poll || !poll->isActive(); }, 6000);
    delete poll.data();
    return clicked;
}

// One upload as the user makes it, and what it showed.
struct Upload {
    bool dialogShown = false;
    bool interfaceMode = false;
    bool gateClosed = false;
    QString chosen;
    bool updated = false;
    QStringList boxes;
    bool progressSeen = false;
    bool dialogBack = false;
    bool closedByUser = false;
    bool gone = false;
    bool gateOpen = false;
    QStringList trace;
    QImage picture;
};

Upload upgrade(QDevListWidget* list, QTreeWidget* tree, const QString& row, const QString& file, bool close)
{
    Upload u;
    // What the camera's disconnect set going (its view leaving) settles
    // first: a window change closes an open menu.
    QTest::qWait(500);
    if (!chooseFromContextMenu(tree, row, QStringLiteral("Upgrade Firmware"), &u.trace)) {
        u.trace << QStringLiteral("not chosen");
        return u;
    }
    QPointer<VeskFirmwareUpdateWidget> dialog;
    u.dialogShown = QTest::qWaitFor(
        [&] {
            dialog = qobject_cast<VeskFirmwareUpdateWidget*>(list->firmwareDialog());
            return dialog && dialog->isVisible();
        },
        5000);
    if (!u.dialogShown)
        return u;
    u.interfaceMode = dialog->isInterfaceMode();
    u.gateClosed = !list->refreshGate();
    // The path field's search button opens the file dialog; it is answered.
    answerNextFileDialog(
        dialog, [&](const QString&) { return file; }, nullptr);
    QTest::mouseClick(dialog->fileEdit()->getSearchButton(), Qt::LeftButton);
    u.chosen = dialog->fileEdit()->text();
    u.picture = dialog->grab().toImage();
    {
        ModalWatcher boxes(list, QStringLiteral("OK"));
        QTest::mouseClick(dialog->updateButton(), Qt::LeftButton);
        u.updated = true;
        // A failure shows the dialog again; a success closes it.
        // The progress dialog is modal too; the boxes are the rest.
        const auto resultBoxes = [&] {
            QStringList found;
            for (const QString& texts : boxes.seen())
                if (!texts.contains(QStringLiteral("During firmware update")))
                    found << texts;
            return found;
        };
        (void)QTest::qWaitFor(
            [&] { return !resultBoxes().isEmpty() && (!dialog || dialog->isVisible()); }, 30000);
        u.boxes = resultBoxes();
        u.progressSeen = boxes.seen().size() > u.boxes.size();
    }
    u.dialogBack = dialog && dialog->isVisible();
    if (dialog && close) {
        // The title bar's close button, as the user closes it.
        if (auto* button = dialog->findChild<QAbstractButton*>(QStringLiteral("CloseBtn"))) {
            (void)QTest::qWaitFor([&] { return dialog->updateButton()->isEnabled(); }, 5000);
            QTest::mouseClick(button, Qt::LeftButton);
            u.closedByUser = true;
        }
    }
    u.gone = QTest::qWaitFor([&] { return dialog.isNull() && !list->firmwareDialog(); }, 5000);
    u.gateOpen = list->refreshGate();
    return u;
}

QString writeFile(const TempDataRoot& root, const QString& name, const QByteArray& content)
{
    const QString path = root.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

} // namespace

TEST(ClientFirmware, UpgradeFirmwareFromTheDeviceListsMenu)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    QByteArray image("VKFW:VK-CXP5120\n");
    for (int i = 0; image.size() < 3000; ++i)
        image.append(char((i * 37 + 11) & 0xFF));
    const QString good = writeFile(root, QStringLiteral("VK-CXP5120_V1.1.0.bin"), image);
    const QString blank = writeFile(root, QStringLiteral("blank.bin"), QByteArray());
    const QString grabber = writeFile(root, QStringLiteral("VK-CXP4_V1.3.0.dav"), "VKFW:VK-CXP4\nimage\n");
    ASSERT_FALSE(good.isEmpty());
    ASSERT_FALSE(blank.isEmpty());
    ASSERT_FALSE(grabber.isEmpty());

    struct {
        bool portListed = false;
        bool portOpened = false;
        bool cameraListed = false;
        bool cameraClosed = false;
        Upload runs[3];
        VESKSIM_CXP_INFO afterGood {};
        bool portClosed = false;
        Upload grabber;
    } seen;
    bool exitAsked = false;
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        QDevListWidget* list = deviceList(w);
        QTreeWidget* tree = nullptr;
        seen.portListed
            = QTest::qWaitFor([&] { return (tree = deviceTree(list, kGrabberRow)) != nullptr; }, 10000);
        // The port opened lists its camera, which the program opens; the
        // camera's firmware is updated while it is closed.
        if (seen.portListed && doubleClickRow(tree, kGrabberRow))
            seen.portOpened = QTest::qWaitFor(interfaceOpen, 10000);
        long camera = -1;
        if (seen.portOpened) {
            seen.cameraListed = QTest::qWaitFor(
                [&] {
                    camera = list->findCamera(IVeskDevListWidget::FindBySerialNumber, kCxpSerial);
                    return camera >= 0 && rowOf(tree, kCxpSerial) && connected(camera);
                },
                10000);
        }
        if (seen.cameraListed && clickRowButton(tree, kCxpSerial))
            seen.cameraClosed = QTest::qWaitFor([&] { return !connected(camera); }, 10000);
        if (seen.cameraClosed) {
            seen.runs[0] = upgrade(list, tree, kCxpSerial, blank, true);
            seen.runs[1] = upgrade(list, tree, kCxpSerial, good, true);
            VeskSim_GetCxpInfo(kCxpSerial.toLatin1().constData(), &seen.afterGood);
            VeskSim_SetCxpScript(kCxpSerial.toLatin1().constData(), "0x00000010,0x80010032");
            seen.runs[2] = upgrade(list, tree, kCxpSerial, good, true);
            VeskSim_SetCxpScript(kCxpSerial.toLatin1().constData(), "");
            // The port closed again (its row's button), then its own
            // firmware.
            if (clickRowButton(tree, kGrabberRow))
                seen.portClosed = QTest::qWaitFor([] { return !interfaceOpen(); }, 10000);
            if (seen.portClosed)
                seen.grabber = upgrade(list, tree, kGrabberRow, grabber, true);
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.portListed);
    ASSERT_TRUE(seen.portOpened);
    ASSERT_TRUE(seen.cameraListed);
    ASSERT_TRUE(seen.cameraClosed);
    const struct {
        const char* name;
        QStringList box;
        bool back;
    } expected[] = {
        { "blank file", { QStringLiteral("Failed to update.") }, true },
        { "good file", { QStringLiteral("Update Completed.") }, false },
        { "camera error", { QStringLiteral("Failed to get update progress."), QStringLiteral("Error Code") },
            true },
    };
    for (int i = 0; i < 3; ++i) {
        const Upload& u = seen.runs[i];
        const std::string trace = u.trace.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(u.dialogShown) << expected[i].name << "\n" << trace;
        EXPECT_FALSE(u.interfaceMode) << expected[i].name;
        EXPECT_TRUE(u.gateClosed) << expected[i].name << ": no enumeration pass while the dialog is open";
        EXPECT_FALSE(u.chosen.isEmpty()) << expected[i].name;
        EXPECT_TRUE(u.updated) << expected[i].name;
        ASSERT_EQ(u.boxes.size(), 1) << expected[i].name << " "
                                     << u.boxes.join(QLatin1String(" / ")).toStdString();
        for (const QString& text : expected[i].box)
            EXPECT_TRUE(u.boxes[0].contains(text)) << expected[i].name << ": " << u.boxes[0].toStdString();
        EXPECT_EQ(u.dialogBack, expected[i].back) << expected[i].name;
        EXPECT_EQ(u.closedByUser, expected[i].back) << expected[i].name;
        EXPECT_TRUE(u.gone) << expected[i].name;
        EXPECT_TRUE(u.gateOpen) << expected[i].name;
    }
    EXPECT_EQ(seen.runs[0].chosen, blank);
    EXPECT_EQ(seen.runs[1].chosen, good);
    // The good file reached the camera whole.
    EXPECT_EQ(seen.afterGood.nBytesReceived, unsigned(image.size()));
    EXPECT_EQ(seen.afterGood.nBadPackets, 0u);

    ASSERT_TRUE(seen.portClosed);
    const Upload& g = seen.grabber;
    ASSERT_TRUE(g.dialogShown) << g.trace.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(g.interfaceMode);
    EXPECT_EQ(g.chosen, grabber);
    ASSERT_EQ(g.boxes.size(), 1);
    EXPECT_TRUE(g.boxes[0].contains(QStringLiteral("Update Completed.")));
    EXPECT_TRUE(g.boxes[0].contains(QStringLiteral("restart the PC"))) << g.boxes[0].toStdString();
    EXPECT_FALSE(g.dialogBack);
    EXPECT_TRUE(g.gone);
    EXPECT_TRUE(g.gateOpen);
    EXPECT_TRUE(exitAsked);
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    if (!seen.runs[1].picture.isNull())
        seen.runs[1].picture.save(dir + QStringLiteral("/firmware-camera-in-program.png"));
    if (!g.picture.isNull())
        g.picture.save(dir + QStringLiteral("/firmware-interface-in-program.png"));
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
