// The Network page's "Packet Loss Prompt" switch is the central window's
// packet-loss notice, negated: shown as the real central window holds it,
// set there by OK at once, and left alone by a cancelled dialog.

#include "CentralFixture.h"
#include "TempDataRoot.h"

#include <QLocalCfg.h>
#include <QNetworkCfg.h>
#include <VeskLostPacketNotice.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>

#include <gtest/gtest.h>

using namespace CentralFixture;

TEST(NetworkPrompt, TheSwitchIsTheCentralWindowsNoticeNegated)
{
    TempDataRoot root;
    ASSERT_TRUE(root.isValid());
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    Fixture fixture;
    QVeskCentralWindow* central = fixture.makeCentral();
    ASSERT_NE(central, nullptr);
    VeskLostPacketNotice* notice = central->lostPacketNotice();
    ASSERT_NE(notice, nullptr);

    // At start the notice is shown: the switch is on.
    {
        QNetworkCfg page;
        EXPECT_TRUE(page.promptSwitch()->isChecked());
        page.promptSwitch()->setChecked(false);
        // Cancelled: no SaveCfgInfo, the notice stays as it was.
    }
    EXPECT_FALSE(notice->isSuppressed());

    // "Never show this again" ticked on the notice: the page opens off.
    notice->OnSigAdjustMsgBtn(0);
    ASSERT_TRUE(notice->isSuppressed());
    {
        QNetworkCfg page;
        EXPECT_FALSE(page.promptSwitch()->isChecked());
        page.promptSwitch()->setChecked(true);
        page.SaveCfgInfo();
        // At once, before any settings file is written.
        EXPECT_FALSE(notice->isSuppressed());
    }
    {
        QNetworkCfg page;
        EXPECT_TRUE(page.promptSwitch()->isChecked());
        page.promptSwitch()->setChecked(false);
        page.SaveCfgInfo();
    }
    EXPECT_TRUE(notice->isSuppressed());
    QLocalCfg::ReleaseInstance();
}
