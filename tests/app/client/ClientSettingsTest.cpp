// The Settings dialog as a user reaches it: each Settings menu entry opens
// it on the page it names; a picture format chosen on the Recording page is
// the format of the next picture the grabbing VKGM0001 saves; a shortcut
// rebound on the Shortcut page runs its action after OK, through the X
// server as the keyboard sends it, while the old one no longer does, and a
// Cancel leaves the old one in force. While the dialog is open, a bound key
// runs nothing.
#include "COMMONINTERFACE.h"
#include "ClientKeyboard.h"
#include "ClientProgram.h"
#include "QBufferCfg.h"
#include "QLocalCfg.h"
#include "QOptionsWidget.h"
#include "QRecordingCfg.h"
#include "QShortcutKeyCfg.h"
#include "QVeskMainWindow.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"

#include <VeskCameraSim.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kMono = QStringLiteral("VKGM0001");
constexpr xcb_keysym_t kF6 = 0xffc3;
constexpr xcb_keysym_t kF7 = 0xffc4;

// Works the Settings dialog while its modal loop runs, then presses the
// named button of its button bar. Polls every 50 ms from a timer.
void workOptions(QWidget* owner, std::function<void(QOptionsWidget*)> work, const QString& button, bool* done)
{
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, work, button, done] {
        auto* dialog = qobject_cast<QOptionsWidget*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        work(dialog);
        for (CustomPushButton* b : dialog->findChildren<CustomPushButton*>()) {
            if (b->isVisible() && b->text() == button) {
                QTest::mouseClick(b, Qt::LeftButton);
                *done = true;
                break;
            }
        }
    });
    poll->start(50);
}

// Picks a page from the dialog's list with a click, as the user does.
void showPage(QOptionsWidget* dialog, int row)
{
    CustomListWidget* list = dialog->pageList();
    QListWidgetItem* item = list->item(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

// Binds the Capture Picture action to a key, pressed in its field.
void bindCapture(QOptionsWidget* dialog, Qt::Key key)
{
    showPage(dialog, OptionTab_Shortcut);
    CustomLineEdit* field = dialog->shortcutPage()->field(SHORTCUT_KEY_IMGSAVE);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, key);
}

int pictures(const QString& folder)
{
    return filesBelow(folder, QStringLiteral("*.png")).size()
        + filesBelow(folder, QStringLiteral("*.bmp")).size();
}

} // namespace

TEST(ClientSettings, MenuEntriesOpenTheirPagesAndOkAppliesWhatTheyChanged)
{
    Keyboard keys;
    ASSERT_TRUE(keys.usable()) << "needs an X display (run the tests under Xvfb)";
    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));

    struct {
        bool grabbing = false;
        bool focused = false;
        QList<int> pagesShown;
        int duringDialog = -1; // pictures saved by Ctrl+P while the dialog was open
        bool okDone = false, cancelDone = false;
        QString boundText;
        int byNewKey = -1, byOldKey = -1; // after OK
        int byOldAfterCancel = -1, byCancelledKey = -1;
        QStringList pngs;
        int pngsBefore = 0;
        uint64_t nodeCallsBefore = 0, nodeCallsAfter = 0;
    } seen;
    bool exitAsked = false;
    QString folder;

    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kMono, &id);
        seen.grabbing = tree && doubleClickRow(tree, kMono)
            && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(id) != nullptr; }, 5000)
            && clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > 5; }, 5000);
        seen.focused = seen.grabbing && keys.focus(w);
        QLocalCfg* cfg = QLocalCfg::Instance();
        if (!seen.focused || !cfg) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        folder = cfg->GetDataOutputFolder();
        if (folder.isEmpty())
            folder = VeskInterface::userDataPath() + QStringLiteral("/Data");

        // 1. Each entry opens its page; Cancel.
        const char* entries[] = { "SettingGeneralAction", "SettingRecordAction", "SettingNetworkAction",
            "SettingBufferAction", "SettingResendAction", "SettingShortcutKeyAction" };
        for (const char* entry : entries) {
            bool done = false;
            int shown = -1;
            workOptions(
                w, [&](QOptionsWidget* d) { shown = d->stack()->currentIndex(); }, QStringLiteral("Cancel"),
                &done);
            chooseMenuEntry(w, QStringLiteral("SettingMenu"), QString::fromLatin1(entry));
            seen.pagesShown << (done ? shown : -1);
        }

        // 2. PNG chosen and Capture Picture moved to F6; Ctrl+P pressed while
        // the dialog is open saves nothing.
        keys.focus(w);
        const int before = pictures(folder);
        workOptions(
            w,
            [&](QOptionsWidget* d) {
                keys.press(w, 'p', XCB_MOD_MASK_CONTROL);
                QTest::qWait(600);
                seen.duringDialog = pictures(folder) - before;
                CustomComboBox* format = d->recordingPage()->imageFormat();
                format->setFocus();
                for (int i = 0; i < 5 && format->currentData().toInt() != 3; ++i)
                    QTest::keyClick(format, Qt::Key_Down);
                bindCapture(d, Qt::Key_F6);
                seen.boundText = d->shortcutPage()->field(SHORTCUT_KEY_IMGSAVE)->text();
                // The streaming buffers, which OK hands to the open camera.
                showPage(d, OptionTab_Buffer);
                CustomSpinBox* buffers = d->bufferPage()->streamBuffers();
                QTest::mouseClick(buffers, Qt::LeftButton);
                QTest::keyClick(buffers, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(buffers, QStringLiteral("7"));
                seen.nodeCallsBefore = VeskSim_CallCount("VESK_CC_SetImageNodeNum");
            },
            QStringLiteral("OK"), &seen.okDone);
        chooseMenuEntry(w, QStringLiteral("SettingMenu"), QStringLiteral("SettingRecordAction"));

        seen.nodeCallsAfter = VeskSim_CallCount("VESK_CC_SetImageNodeNum");

        // 3. F6 now saves a PNG; Ctrl+P saves nothing.
        keys.focus(w);
        seen.pngsBefore = filesBelow(folder, QStringLiteral("*.png")).size();
        int count = pictures(folder);
        keys.press(w, kF6, 0);
        QTest::qWaitFor([&] { return pictures(folder) > count; }, 3000);
        seen.byNewKey = pictures(folder) - count;
        seen.pngs = filesBelow(folder, QStringLiteral("*.png"));
        QTest::qWait(300);
        count = pictures(folder);
        keys.press(w, 'p', XCB_MOD_MASK_CONTROL);
        QTest::qWait(1000);
        seen.byOldKey = pictures(folder) - count;

        // 4. Moved to F7 and cancelled: F6 still saves, F7 does not.
        workOptions(
            w, [&](QOptionsWidget* d) { bindCapture(d, Qt::Key_F7); }, QStringLiteral("Cancel"),
            &seen.cancelDone);
        chooseMenuEntry(w, QStringLiteral("SettingMenu"), QStringLiteral("SettingShortcutKeyAction"));
        keys.focus(w);
        QTest::qWait(300);
        count = pictures(folder);
        keys.press(w, kF7, 0);
        QTest::qWait(1000);
        seen.byCancelledKey = pictures(folder) - count;
        count = pictures(folder);
        keys.press(w, kF6, 0);
        QTest::qWaitFor([&] { return pictures(folder) > count; }, 3000);
        seen.byOldAfterCancel = pictures(folder) - count;
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    const int code = VeskStartup::run(argc, argv);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    EXPECT_EQ(code, 0);

    ASSERT_TRUE(seen.grabbing);
    ASSERT_TRUE(seen.focused);
    EXPECT_EQ(seen.pagesShown, (QList<int> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ(seen.duringDialog, 0);
    EXPECT_TRUE(seen.okDone);
    EXPECT_EQ(seen.boundText, QStringLiteral("F6"));
    EXPECT_EQ(seen.byNewKey, 1);
    EXPECT_EQ(seen.pngs.size(), seen.pngsBefore + 1);
    EXPECT_EQ(seen.byOldKey, 0);
    EXPECT_TRUE(seen.cancelDone);
    EXPECT_EQ(seen.byCancelledKey, 0);
    EXPECT_EQ(seen.byOldAfterCancel, 1);
    EXPECT_TRUE(exitAsked);
    // OK wrote the choices to LocalConfig.ini; the cancelled F7 is not there.
    const QSettings file(QLocalCfg::iniFilePath(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("Recording/ImgFormat")).toInt(), 3);
    EXPECT_EQ(file.value(QStringLiteral("ShortcutKey/ImgSave")).toInt(), int(Qt::Key_F6));
    EXPECT_EQ(file.value(QStringLiteral("Buffers/SDKBufferSize")).toInt(), 7);
    // ... and the grabbing camera took the new buffer count.
    EXPECT_GT(seen.nodeCallsAfter, seen.nodeCallsBefore);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
