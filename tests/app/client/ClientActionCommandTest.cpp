// The action-command tool in the program as it starts: the Tool menu's
// "GigE Vision Action Command" opens the window with the device list's
// network cards; one send with VKGM0001's keys reaches the stand-in SDK and
// its acknowledgement is listed. Only the stand-in's virtual cameras hear it.
#include "ClientProgram.h"
#include "QDevListWidget.h"
#include "QVeskMainWindow.h"
#include "VeskActionCommandWidget.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"

#include <VeskCameraSim.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ClientProgram;

namespace {

// A writable array, because argv takes char* and a string literal does not convert to that in C++.
char g_programName[] = "Tarvo";

// Replaces a field's text as a user would: the click gives it the focus, Ctrl+A selects the old
// text so that the typed keys overwrite it, and Return commits the entry.
void typeInto(CustomLineEdit* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

TEST(ClientActionCommand, TheToolMenuOpensTheToolWhoseSendTheCamerasAcknowledge)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    // The hook only records here and the checks follow after the run: a failed ASSERT inside the
    // hook would leave it before the program is told to quit. The defaults are the failing values,
    // hence madeBefore starts true, so a step that was never reached cannot pass.
    struct {
        bool listed = false;
        bool madeBefore = true;
        bool chosen = false;
        bool shown = false;
        QStringList cards, listCards;
        QString deviceKey;
        bool sent = false;
        VESKSIM_ACTION_RECORD last {};
        QStringList acks;
        QImage picture;
        bool closed = false;
    } seen;
    bool exitAsked = false;
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        seen.listed = listedCamera(w, QStringLiteral("VKGM0001"), &id) != nullptr;
        if (seen.listed) {
            for (const _LUMO_NETWORK_& card : deviceList(w)->GetNetWorkVector())
                seen.listCards << QString::fromUtf8(card.chDisplayName);
            // The tool is made when it is first opened.
            seen.madeBefore = w->findChild<VeskActionCommandWidget*>() != nullptr;
            seen.chosen
                = chooseMenuEntry(w, QStringLiteral("ToolsMenu"), QStringLiteral("ToolActionCommandAction"));
            VeskActionCommandWidget* tool = nullptr;
            // The lookup is repeated on each try, since the tool may not exist yet right after the
            // menu entry is chosen; the pointer found last is used below.
            seen.shown = QTest::qWaitFor(
                [&] {
                    tool = w->findChild<VeskActionCommandWidget*>();
                    return tool && tool->isVisible();
                },
                5000);
            if (seen.shown) {
                QTest::qWaitForWindowExposed(tool);
                CustomListWidget* cards = tool->interfaceList();
                for (int i = 0; i < cards->count(); ++i)
                    if (auto* box = qobject_cast<CustomCheckBox*>(cards->itemWidget(cards->item(i))))
                        seen.cards << box->text();
                // Typed in decimal and read back after Return, when the field is expected to show
                // the same number in hexadecimal.
                typeInto(tool->keyEdit(VeskActionCommandWidget::DeviceKey),
                    QStringLiteral("305419896")); // 0x12345678
                seen.deviceKey = tool->keyEdit(VeskActionCommandWidget::DeviceKey)->text();
                typeInto(tool->keyEdit(VeskActionCommandWidget::GroupKey), QStringLiteral("1"));
                typeInto(tool->keyEdit(VeskActionCommandWidget::GroupMask), QStringLiteral("0x1"));
                // Emptied just before the click, so a count of 1 or more can only come from this
                // send.
                VeskSim_ClearActionLog();
                QTest::mouseClick(tool->cButton(0), Qt::LeftButton);
                seen.sent = QTest::qWaitFor([] { return VeskSim_ActionLogCount() >= 1; }, 3000);
                if (seen.sent)
                    VeskSim_ActionLogEntry(VeskSim_ActionLogCount() - 1, &seen.last);
                // Keeps the event loop running a little longer, so that acknowledgements still
                // under way can reach the list before its rows are read.
                QTest::qWait(50);
                for (int i = 0; i < tool->acknowledgementList()->count(); ++i)
                    seen.acks << tool->acknowledgementList()->item(i)->text();
                seen.picture = tool->grab().toImage();
                QTest::mouseClick(tool->cButton(1), Qt::LeftButton);
                seen.closed = !tool->isVisible();
            }
        }
        // Outside both conditions, so the program is also asked to close when an earlier step
        // failed; otherwise run() would not return.
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    // The hook holds references to this test's locals, so it is removed before they go out of
    // scope.
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.listed);
    EXPECT_FALSE(seen.madeBefore);
    ASSERT_TRUE(seen.chosen);
    ASSERT_TRUE(seen.shown);
    // Checked first because two empty lists would also compare equal; the comparison then covers
    // both the names and their order.
    EXPECT_FALSE(seen.cards.isEmpty());
    EXPECT_EQ(seen.cards, seen.listCards);
    EXPECT_EQ(seen.deviceKey, QStringLiteral("0x12345678"));
    ASSERT_TRUE(seen.sent);
    EXPECT_EQ(seen.last.nDeviceKey, 0x12345678u);
    EXPECT_EQ(seen.last.nGroupKey, 1u);
    EXPECT_EQ(seen.last.nGroupMask, 1u);
    // The test types no timeout, so 100 is what the tool sends by itself.
    EXPECT_EQ(seen.last.nTimeOut, 100u);
    EXPECT_EQ(seen.last.nStatus, 0);
    // Looks for one camera's line among the rows, so acknowledgements from other virtual cameras
    // do not matter.
    EXPECT_TRUE(seen.acks.contains(QStringLiteral("[192.168.10.11] Status:OK")))
        << seen.acks.join(';').toStdString();
    EXPECT_TRUE(seen.closed);
    EXPECT_TRUE(exitAsked);
    if (!seen.picture.isNull()) {
        const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
        QDir().mkpath(dir);
        seen.picture.save(dir + QStringLiteral("/action-command-in-program.png"));
    }
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
