// The Build-In Control dialog: the camera filters in CustomConfig.ini, which
// the device tree reads when it is built, and the lost-packet ignore number,
// which holds for the running program only.

#include "DevListFixture.h"

#include <QLocalCfg.h>
#include <VeskBuildInControlWidget.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QStackedWidget>

namespace {

// Fixture that gives each test a new dialog over a CustomConfig.ini with no keys in it. The order
// matters on both ends: the file is emptied before the dialog is built, and the dialog is
// destroyed before the base fixture takes down what it set up.
class BuildIn : public DevListTest {
protected:
    void SetUp() override
    {
        DevListTest::SetUp();
        // The program's CustomConfig.ini, without any filter key yet.
        QFile config(VeskInterface::programDataPath() + QStringLiteral("/CustomConfig.ini"));
        // Opening for writing alone truncates the file, so filter keys left by an earlier run are
        // gone. If this fails, the test body is skipped, but TearDown still runs with a null
        // dialog, which reset() accepts.
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.close();
        dialog = std::make_unique<VeskBuildInControlWidget>();
    }
    void TearDown() override
    {
        dialog.reset();
        DevListTest::TearDown();
    }
    CameraFilterWidget* filters() { return dialog->cameraFilterPage(); }
    // Asks whether the widget itself was hidden, not whether it can be seen now. isVisible() would
    // also be false for an edit whose page or dialog is not showing, and would mix up the two
    // cases.
    bool shown(QWidget* w) { return !w->isHidden(); }

    std::unique_ptr<VeskBuildInControlWidget> dialog;
};

} // namespace

// Without a stored state the common tools report the vendor exclude list
// (2) and no model filter (0).
TEST_F(BuildIn, NothingStoredShowsTheVendorExcludeListOn)
{
    dialog->show();
    EXPECT_TRUE(filters()->vendorExcludeSwitch()->isChecked());
    EXPECT_FALSE(filters()->modelExcludeSwitch()->isChecked());
    EXPECT_FALSE(filters()->vendorIncludeSwitch()->isChecked());
    EXPECT_FALSE(filters()->modelIncludeSwitch()->isChecked());
    EXPECT_TRUE(shown(filters()->vendorExcludeEdit()));
    EXPECT_FALSE(shown(filters()->vendorIncludeEdit()));
    EXPECT_TRUE(filters()->vendorExcludeEdit()->text().isEmpty());
    EXPECT_EQ(dialog->size(), QSize(640, 470));
    EXPECT_EQ(dialog->pages()->currentIndex(), 0);
}

TEST_F(BuildIn, OneSwitchOnTurnsItsOppositeOffAndOKStoresEveryText)
{
    dialog->show();
    // Typed while the exclude list is still on. The switch below hides this edit, and the text has
    // to survive that until OK stores it.
    filters()->vendorExcludeEdit()->setText(QStringLiteral("Other//Third"));
    filters()->vendorIncludeSwitch()->setChecked(true);
    EXPECT_FALSE(filters()->vendorExcludeSwitch()->isChecked());
    EXPECT_FALSE(shown(filters()->vendorExcludeEdit()));
    EXPECT_TRUE(shown(filters()->vendorIncludeEdit()));
    filters()->vendorIncludeEdit()->setText(QStringLiteral("Vesk/"));
    filters()->modelExcludeSwitch()->setChecked(false);
    // Never both on, whatever is clicked.
    for (CustomCheckBox* box : { filters()->modelIncludeSwitch(), filters()->modelExcludeSwitch(),
             filters()->vendorExcludeSwitch() }) {
        // Traced: model include goes on, then model exclude pushes it off, then vendor exclude
        // pushes off the vendor include switched on above. The pairs are checked after each step,
        // so a moment with both on would show.
        box->setChecked(true);
        EXPECT_FALSE(
            filters()->modelIncludeSwitch()->isChecked() && filters()->modelExcludeSwitch()->isChecked());
        EXPECT_FALSE(
            filters()->vendorIncludeSwitch()->isChecked() && filters()->vendorExcludeSwitch()->isChecked());
    }
    // The loop ends with both exclude switches on. These two lines bring back the state to be
    // stored: vendor include on gives vendor state 1, and both model switches off give model state
    // 0.
    filters()->vendorIncludeSwitch()->setChecked(true);
    filters()->modelExcludeSwitch()->setChecked(false);
    dialog->okButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(VeskInterface::vendorFilterState(), 1);
    EXPECT_EQ(VeskInterface::modelFilterState(), 0);
    EXPECT_EQ(VeskInterface::vendorFilterInclude(), QStringLiteral("Vesk/"));
    EXPECT_EQ(VeskInterface::vendorFilterExclude(), QStringLiteral("Other//Third"))
        << "stored though switched off";

    // The next showing starts from what is stored.
    dialog->hide();
    // Changed while the dialog is hidden and without OK, so the stored "Vesk/" must replace it on
    // the next show().
    filters()->vendorIncludeEdit()->setText(QStringLiteral("typed, not stored"));
    dialog->show();
    EXPECT_TRUE(filters()->vendorIncludeSwitch()->isChecked());
    EXPECT_EQ(filters()->vendorIncludeEdit()->text(), QStringLiteral("Vesk/"));
}

TEST_F(BuildIn, CancelStoresNothing)
{
    dialog->show();
    // Stored, this would make the model state 1. The 0 expected after Cancel therefore shows that
    // the switch was dropped, as the empty text and the 100 do for the other two inputs.
    filters()->modelIncludeSwitch()->setChecked(true);
    filters()->modelIncludeEdit()->setText(QStringLiteral("VK-GM2448"));
    dialog->lostPacketPage()->spinBox()->setValue(7);
    dialog->cancelButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(VeskInterface::modelFilterState(), 0);
    EXPECT_TRUE(VeskInterface::modelFilterInclude().isEmpty());
    EXPECT_EQ(QLocalCfg::Instance()->GetIgnoreNumber(), 100);
}

TEST_F(BuildIn, IgnoreNumberHoldsForThisRunOnly)
{
    dialog->show();
    EXPECT_EQ(dialog->lostPacketPage()->spinBox()->value(), 100);
    dialog->lostPacketPage()->spinBox()->setValue(5000);
    // The spin box clamps instead of refusing: 5000 becomes 1000, its upper bound.
    EXPECT_EQ(dialog->lostPacketPage()->spinBox()->value(), 1000) << "0 to 1000";
    dialog->lostPacketPage()->spinBox()->setValue(37);
    dialog->okButton()->click();
    EXPECT_EQ(QLocalCfg::Instance()->GetIgnoreNumber(), 37);
    // Saves the configuration explicitly, so that the check below reads a file written while 37
    // was in force.
    QLocalCfg::Instance()->SaveDataToIniFile();
    QSettings stored(
        VeskInterface::programDataPath() + QStringLiteral("/LocalConfig.ini"), QSettings::IniFormat);
    // A missing key reads as 0, so this holds both when the number is left out of the file and
    // when another value is written.
    EXPECT_NE(stored.value(QStringLiteral("InsideParameter/IgnoreNum")).toInt(), 37);
    // Dropping the singleton stands in for a program restart: the next Instance() call makes a new
    // object, which has to start from 100 and not from the 37 set above.
    QLocalCfg::ReleaseInstance();
    EXPECT_EQ(QLocalCfg::Instance()->GetIgnoreNumber(), 100) << "a new run starts from the default";
}

TEST_F(BuildIn, PagesAndTheirListFollowTheLanguage)
{
    EXPECT_EQ(dialog->pageList()->width(), 230);
    EXPECT_EQ(dialog->pageList()->item(0)->text(), QStringLiteral("     Camera Filter"));
    EXPECT_EQ(dialog->pageList()->item(1)->text(), QStringLiteral("     Lostpacket Ignore Number"));
    // Selecting a row in the list is what switches the stacked page; the test does not touch the
    // stack itself.
    dialog->pageList()->setCurrentRow(1);
    EXPECT_EQ(dialog->pages()->currentIndex(), 1);
    VeskInterface::setLanguage(QStringLiteral("CH"));
    QEvent change(QEvent::LanguageChange);
    // The event is sent, not posted, so the dialog has handled it when the call returns and the
    // width can be read at once. It also lets the event live on the stack and be used a second
    // time.
    QCoreApplication::sendEvent(dialog.get(), &change);
    EXPECT_EQ(dialog->pageList()->width(), 160);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    QCoreApplication::sendEvent(dialog.get(), &change);
    EXPECT_EQ(dialog->pageList()->width(), 230);
}

// The device tree reads the filters once, when it is built; the dialog says
// so, and the next device list lists by the stored filters.
TEST_F(BuildIn, FiltersReachTheNextDeviceTree)
{
    dialog->show();
    EXPECT_TRUE(dialog->restartNote()->isVisible());
    EXPECT_TRUE(dialog->restartNote()->text().contains(QStringLiteral("next start")));

    // Two cameras that differ in vendor: 91 is Vesk and 92 is Other. Camera 92 is thus the one
    // that tells whether a vendor filter is at work.
    const char* cameras = "3\t1\t0\td.tl=1\td.id=91\td.state=1\td.serial=F91\td.vendor=Vesk\td.model=VK-A\n"
                          "3\t1\t0\td.tl=1\td.id=92\td.state=1\td.serial=F92\td.vendor=Other\td.model=VK-B\n";
    play(cameras);
    EXPECT_NE(camera(92), nullptr) << "nothing filtered yet";
    dialog->show();
    filters()->vendorIncludeSwitch()->setChecked(true);
    filters()->vendorIncludeEdit()->setText(QStringLiteral("Vesk//"));
    dialog->okButton()->click();
    play("5\t1\t0\td.tl=1\td.id=91\td.state=1\td.serial=F91\n"
         "5\t1\t0\td.tl=1\td.id=92\td.state=1\td.serial=F92\n");
    play(cameras);
    EXPECT_NE(camera(92), nullptr) << "the tree built before keeps its filters";
    // Dropping the panel drops its tree with it, so the next play goes to a newly built tree. That
    // one reads the stored include list "Vesk//", which lets 91 in and keeps 92 out.
    m_panel.reset();
    play(cameras);
    EXPECT_NE(camera(91), nullptr);
    EXPECT_EQ(camera(92), nullptr);
}
