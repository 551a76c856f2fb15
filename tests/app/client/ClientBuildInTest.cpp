// The BuildIn hot key of the program as it starts: Ctrl+Alt+M pressed in
// the main window, sent through the X server as the keyboard sends it,
// brings up the program's own Build-In Control dialog; its lost-packet
// number is taken by OK, left by Cancel, and never reaches LocalConfig.ini.
#include "ClientKeyboard.h"
#include "ClientProgram.h"
#include "QLocalCfg.h"
#include "QVeskMainWindow.h"
#include "VeskBuildInControlWidget.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";

// What one showing of the dialog looked like and what was done in it.
struct Showing {
    bool shown = false;
    bool modal = false;
    QString title;
    int valueShown = -1; // the lost-packet number it started from
    bool pageShown = false; // its lost-packet page came up from the page list
    QPointer<QWidget> dialog;
    const void* address = nullptr; // kept beyond the program's end
};

// Works the dialog while its modal loop runs: the lost-packet page is
// picked in the page list, the number typed over, and the button pressed.
// Polls every 50 ms from a timer, as the dialog's own loop holds the caller.
void answerBuildIn(QWidget* owner, int typed, const QString& button, Showing* out)
{
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, typed, button, out] {
        auto* dialog = qobject_cast<VeskBuildInControlWidget*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        out->shown = true;
        out->dialog = dialog;
        out->address = dialog;
        out->modal = dialog->isModal();
        out->title = dialog->windowTitle();
        CustomListWidget* pages = dialog->pageList();
        LostPacketThresholdWidget* page = dialog->lostPacketPage();
        CustomSpinBox* spin = page ? page->spinBox() : nullptr;
        if (!pages || !spin || pages->count() < 2)
            return;
        QListWidgetItem* item = pages->item(1);
        pages->scrollToItem(item);
        QTest::mouseClick(
            pages->viewport(), Qt::LeftButton, Qt::NoModifier, pages->visualItemRect(item).center());
        out->pageShown = QTest::qWaitFor([&] { return spin->isVisible(); }, 2000);
        out->valueShown = spin->value();
        // Typed over, as a user selects the field's text and types.
        QLineEdit* edit = spin->findChild<QLineEdit*>();
        if (edit) {
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QString::number(typed));
        }
        for (CustomPushButton* b : dialog->findChildren<CustomPushButton*>()) {
            if (b->isVisible() && b->text() == button) {
                QTest::mouseClick(b, Qt::LeftButton);
                break;
            }
        }
    });
    poll->start(50);
}

} // namespace

TEST(ClientBuildIn, TheHotKeyOpensTheDialogWhoseNumberOkTakesAndCancelLeaves)
{
    Keyboard keys;
    ASSERT_TRUE(keys.usable()) << "needs an X display (run the tests under Xvfb)";
    TempDataRoot root;
    placeVirtualProducer(root);

    const int kTaken = 357;
    const int kDropped = 12;
    bool focused = false, exitAsked = false, returned = false;
    int startValue = -1, afterOk = -1, afterCancel = -1;
    Showing first, second;

    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        QLocalCfg* cfg = QLocalCfg::Instance();
        focused = keys.focus(w);
        if (cfg && focused) {
            startValue = cfg->GetIgnoreNumber();
            answerBuildIn(w, kTaken, QStringLiteral("OK"), &first);
            keys.press(w, 'm', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
            // The dialog's own loop runs inside the key's handling; the wait
            // ends once it has been closed.
            returned = QTest::qWaitFor(
                [&] { return first.shown && first.dialog && !first.dialog->isVisible(); }, 10000);
            afterOk = cfg->GetIgnoreNumber();

            // The hot keys let one press through per 200 ms. The focus goes
            // back to the main window, as a window manager gives it back when
            // the dialog closes (the bare X server leaves it at the root).
            QTest::qWait(300);
            focused = keys.focus(w);
            answerBuildIn(w, kDropped, QStringLiteral("Cancel"), &second);
            keys.press(w, 'm', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
            returned
                = QTest::qWaitFor(
                      [&] { return second.shown && second.dialog && !second.dialog->isVisible(); }, 10000)
                && returned;
            afterCancel = cfg->GetIgnoreNumber();
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    const int code = VeskStartup::run(argc, argv);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    EXPECT_EQ(code, 0);

    ASSERT_TRUE(focused);
    ASSERT_TRUE(first.shown) << "Ctrl+Alt+M brought no Build-In Control dialog up";
    EXPECT_TRUE(returned);
    EXPECT_TRUE(first.modal);
    EXPECT_EQ(first.title, QStringLiteral("Build-In Control"));
    EXPECT_TRUE(first.pageShown);
    EXPECT_EQ(first.valueShown, startValue);
    EXPECT_NE(startValue, kTaken);
    EXPECT_EQ(afterOk, kTaken);

    // The second press shows the same dialog again, from the number taken.
    ASSERT_TRUE(second.shown);
    EXPECT_EQ(second.address, first.address);
    EXPECT_TRUE(second.pageShown);
    EXPECT_EQ(second.valueShown, kTaken);
    EXPECT_EQ(afterCancel, kTaken);
    EXPECT_TRUE(exitAsked);

    // The number holds for that run only: the settings written at the end
    // do not carry it.
    const QSettings file(QLocalCfg::iniFilePath(), QSettings::IniFormat);
    ASSERT_TRUE(QFileInfo::exists(QLocalCfg::iniFilePath()));
    EXPECT_NE(file.value(QStringLiteral("InsideParameter/IgnoreNum")).toInt(), kTaken);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
