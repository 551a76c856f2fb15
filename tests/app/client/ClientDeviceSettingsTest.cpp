// The SDK-held settings dialogs from the device list's context menu as the
// program starts over the stand-in's default cameras: "Multicast Settings" on
// VKGC0002 opens the multicast dialog and its OK reaches the camera item's
// setting (and opens the camera); "U3V Transfer Setting" on the opened
// VKUC0003 writes the chosen values, which the camera's task then reads back.
// Pictures of the dialogs in the program.
#include "ClientProgram.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QMulitcastSettingDlg.h"
#include "QVeskMainWindow.h"
#include "VeskStartup.h"
#include "VeskUSBTransferSetDlg.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <basekit/VeskFunction.h>
#include <basekit/VeskStringUtil.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ClientProgram;

namespace {

// Writable, as the argv entries handed to the program are not const.
char g_programName[] = "Tarvo";

// Result of one trip through the context menu, filled by the polling slot. The picture is kept in
// memory and saved after the program has ended.
struct MenuRun {
    bool menuShown = false;
    bool entryClicked = false;
    bool dialogShown = false;
    QStringList trace;
    QImage picture;
    QStringList overflows; // texts that do not fit, in the program's fonts
};

// Opens the camera row's context menu, clicks the entry and, once the modal
// dialog it opens is up, hands it to act (which closes it). Returns when the
// dialog has gone or the run gave up.
void runFromContextMenu(QTreeWidget* tree, const QString& serial, const QString& entry,
    std::function<void(QWidget*)> act, MenuRun* run)
{
    // Without the row nothing is run, and the flags stay false for the test to report.
    QTreeWidgetItem* row = rowOf(tree, serial);
    if (!row)
        return;
    tree->scrollToItem(row);
    const QPoint at = tree->visualItemRect(row).center();
    // Owned by the tree, hence the guarded pointer: if the tree is deleted, the wait below sees
    // null and ends.
    QPointer<QTimer> poll = new QTimer(tree);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Captures by copy, act included. What act itself refers to must live until this function
    // returns, which holds for the test's locals.
    QObject::connect(poll, &QTimer::timeout, tree, [=] {
        // The 10 second limit lies below the 12 second wait at the end, so the slot normally gets
        // to clear away the popup and reject the dialog itself.
        if (clock->elapsed() > 10000) {
            poll->stop();
            run->trace << QStringLiteral("gave up");
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->hide();
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
            return;
        }
        // The slot has two phases: until the entry is clicked it looks for the menu, afterwards
        // for the dialog.
        if (!run->entryClicked) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                QWidget* modal = QApplication::activeModalWidget();
                const QString waiting = QStringLiteral("waiting: modal %1")
                                            .arg(modal ? modal->metaObject()->className() : "none");
                // Notes a blocking window only when it differs from the last line, so the trace
                // does not grow with each tick. On an empty trace the index is -1, for which
                // value() returns an empty string.
                if (run->trace.value(run->trace.size() - 1) != waiting)
                    run->trace << waiting;
                return;
            }
            run->menuShown = true;
            for (QAction* action : menu->actions()) {
                const QRect place = menu->actionGeometry(action);
                run->trace << QStringLiteral("entry %1 %2").arg(action->text()).arg(action->isEnabled());
                // Entries that are not laid out have an empty rectangle and are skipped even if
                // the text matches.
                if (action->text() != entry || place.isEmpty())
                    continue;
                // Set before the click is made, so the next tick does not click again. If the
                // entry is disabled it stays false, and the menu is hidden and the run stopped
                // below.
                run->entryClicked = action->isEnabled() && action->isVisible();
                if (!run->entryClicked)
                    break;
                // Deferred so that this slot returns first; otherwise a dialog opened by the click
                // could hold the slot, and no tick would be left to find it.
                QTimer::singleShot(0, menu, [menu, place] {
                    QTest::mouseMove(menu, place.center());
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
                });
                return;
            }
            menu->hide();
            poll->stop();
            return;
        }
        QWidget* dialog = QApplication::activeModalWidget();
        // Waits up to 100 ms for the window to be on screen, so the picture and the clicks meet a
        // laid-out dialog. If it is not there yet, the next tick tries again.
        if (!dialog || !dialog->isVisible() || !QTest::qWaitForWindowExposed(dialog, 100))
            return;
        // Stopped before act is called: act may let events run and closes the dialog, and another
        // tick could hand it the same window twice.
        poll->stop();
        run->dialogShown = true;
        run->trace << QStringLiteral("dialog %1").arg(dialog->objectName());
        // Picture and overflow check come before act, which changes the fields and closes the
        // dialog.
        run->picture = dialog->grab().toImage();
        run->overflows = TextFit::overflows(dialog);
        act(dialog);
    });
    // The timer must be running before the menu is requested, because sendEvent may not return
    // until the menu and its dialog are closed.
    poll->start(50);
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &request);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // Returns at once if the timer has already stopped during sendEvent.
    if (!QTest::qWaitFor([&] { return !poll || !poll->isActive(); }, 12000))
        run->trace << QStringLiteral("still waiting");
    delete poll.data();
}

// Replaces the contents of a field by keyboard: the click gives it focus and Ctrl+A selects the
// old text. Without the selection, 5000 would be added to the 1042 already there.
void typeInto(QWidget* field, const QString& text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

void save(const QImage& picture, const char* name)
{
    // A dialog that never came up leaves a null picture, and no file is written for it.
    if (picture.isNull())
        return;
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    picture.save(dir + QStringLiteral("/%1.png").arg(QLatin1String(name)));
}

} // namespace

TEST(ClientDeviceSettings, TheContextMenuDialogsReachTheSettingsTheSdkHolds)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    struct {
        bool listed[2] = { false, false }; // VKGC0002, VKUC0003
        MenuRun multicast, usb;
        // Multicast
        QString role;
        bool roleLocked = false;
        QString address, port;
        bool receiverStored = false;
        _STRUCT_MULTICAST_ stored;
        bool portTyped = false;
        bool gcOpened = false;
        bool multicastClosed = false;
        // USB
        bool usbOpened = false;
        // -1 marks a value that was never read from the dialog.
        int sizeShown = -1, channelsShown = -1;
        unsigned size = 0, channels = 0;
        bool usbClosed = false;
    } seen;
    bool exitAsked = false;
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    // Works both cameras in turn while the program runs. The two halves do not depend on each
    // other's success, so a failure in the first still leaves results for the second.
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        QDevListWidget* list = deviceList(w);
        long gc = -1, uc = -1;
        QTreeWidget* gcTree = listedCamera(w, QStringLiteral("VKGC0002"), &gc);
        QTreeWidget* ucTree = listedCamera(w, QStringLiteral("VKUC0003"), &uc);
        seen.listed[0] = gcTree != nullptr;
        seen.listed[1] = ucTree != nullptr;

        if (gcTree) {
            runFromContextMenu(
                gcTree, QStringLiteral("VKGC0002"), QStringLiteral("Multicast Settings"),
                [&](QWidget* modal) {
                    auto* dialog = qobject_cast<QMulitcastSettingDlg*>(modal);
                    if (!dialog) {
                        // An unexpected dialog is rejected, since a modal window left open would
                        // block the steps that follow.
                        static_cast<QDialog*>(modal)->reject();
                        return;
                    }
                    // The values offered are read before anything is typed, so they can be checked
                    // against the defaults.
                    seen.role = dialog->roleBox()->currentText();
                    seen.roleLocked = !dialog->roleBox()->isEnabled();
                    seen.address = dialog->addressEdit()->text();
                    seen.port = dialog->portEdit()->text();
                    // A role the user may change comes with a port the user
                    // may change too.
                    if (dialog->portEdit()->isEnabled()) {
                        typeInto(dialog->portEdit(), QStringLiteral("5000"));
                        seen.portTyped = true;
                    }
                    QTest::mouseClick(dialog->cButton(0), Qt::LeftButton);
                },
                &seen.multicast);
            // The dialog has to be gone before the stored setting is read, as it is its OK that
            // stores it.
            seen.multicastClosed
                = QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
            seen.stored = list->GetMulticastInfo(gc);
            // Multicast switched on for a closed camera opens it.
            seen.gcOpened = QTest::qWaitFor([&] { return connected(gc); }, 15000);
            (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
        }

        if (ucTree) {
            doubleClickRow(ucTree, QStringLiteral("VKUC0003"));
            // Opened once the list shows it so and the busy indicator is gone:
            // a right click under the indicator opens no menu.
            seen.usbOpened = QTest::qWaitFor(
                [&] {
                    // Needs the connection, the row's state and the absence of a modal window
                    // together; the connection alone can come before the list is ready.
                    return connected(uc) && rowShowsOpen(ucTree, QStringLiteral("VKUC0003"))
                        && QApplication::activeModalWidget() == nullptr;
                },
                15000);
            QTest::qWait(300);
            if (seen.usbOpened) {
                runFromContextMenu(
                    ucTree, QStringLiteral("VKUC0003"), QStringLiteral("U3V Transfer Setting"),
                    [&](QWidget* modal) {
                        auto* dialog = qobject_cast<VeskUSBTransferSetDlg*>(modal);
                        if (!dialog) {
                            static_cast<QDialog*>(modal)->reject();
                            return;
                        }
                        // Spin box 0 holds the transfer size and spin box 1 the number of
                        // channels, in the order they are typed and read back.
                        seen.sizeShown = dialog->spinBox(0)->value();
                        seen.channelsShown = dialog->spinBox(1)->value();
                        typeInto(dialog->spinBox(0), QStringLiteral("2048"));
                        typeInto(dialog->spinBox(1), QStringLiteral("4"));
                        QTest::mouseClick(dialog->cButton(0), Qt::LeftButton);
                    },
                    &seen.usb);
                seen.usbClosed
                    = QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
                // Asks the camera's task and not the dialog, so the test sees what was applied. If
                // no task is found, both values stay 0 and the expectations fail.
                if (QCameraTask* task = cameraTask(uc)) {
                    task->GetUsbTransferSize(seen.size);
                    task->GetUsbTransferWays(seen.channels);
                }
            }
        }
        // Outside both branches, because run() has to return even when a camera was missing.
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    // The hook refers to locals of this test and must not outlive them.
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    // Saved ahead of the assertions, which leave the test at the first failure, so the pictures
    // are there to look at.
    save(seen.multicast.picture, "multicast-in-program");
    save(seen.usb.picture, "usb-transfer-in-program");

    ASSERT_TRUE(seen.listed[0]);
    EXPECT_TRUE(seen.multicast.menuShown) << seen.multicast.trace.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(seen.multicast.dialogShown) << seen.multicast.trace.join(QLatin1Char('\n')).toStdString();
    // A camera no other host streams: both roles offered, the group and port
    // editable; OK stores the typed port on its item and opens the camera.
    EXPECT_EQ(seen.role, QStringLiteral("Controller and Data Receiver"));
    // An enabled role box goes together with an editable port, which portTyped confirms.
    EXPECT_FALSE(seen.roleLocked);
    EXPECT_TRUE(seen.portTyped);
    EXPECT_EQ(seen.address, QStringLiteral("239.192.1.1"));
    EXPECT_EQ(seen.port, QStringLiteral("1042"));
    EXPECT_EQ(seen.stored.nRole, 0);
    EXPECT_TRUE(seen.stored.bEnable);
    EXPECT_EQ(seen.stored.nGroupAddress, 0xEFC00101u);
    // Differs from the 1042 first shown, which proves that the typed value reached the camera's
    // item.
    EXPECT_EQ(seen.stored.nPort, 5000u);
    EXPECT_EQ(seen.multicast.overflows.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_TRUE(seen.multicastClosed);
    EXPECT_TRUE(seen.gcOpened);

    ASSERT_TRUE(seen.listed[1]);
    ASSERT_TRUE(seen.usbOpened);
    ASSERT_TRUE(seen.usb.dialogShown) << seen.usb.trace.join(QLatin1Char('\n')).toStdString();
    // The starting values, 1024 and 8, differ from the typed 2048 and 4, so a write that did
    // nothing cannot pass the checks below.
    EXPECT_EQ(seen.sizeShown, 1024);
    EXPECT_EQ(seen.channelsShown, 8);
    EXPECT_EQ(seen.usb.overflows.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_TRUE(seen.usbClosed);
    // The dialog counts the size in units of 1024 bytes while the task returns bytes: 2048 typed
    // becomes 2048 * 1024 = 2097152.
    EXPECT_EQ(seen.size, 2048u << 10);
    EXPECT_EQ(seen.channels, 4u);
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Its result becomes the exit code, which is not 0 if a test failed.
    return RUN_ALL_TESTS();
}
