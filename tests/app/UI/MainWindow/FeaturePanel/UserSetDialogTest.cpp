// "User Set Control" over the colour camera (VKGC0002) reached through its
// task and feature tree: saves and loads that reach the camera, the start-up
// set, restart, the load-status wait with its ends (status, time limit,
// closing, the tree going) and the load buttons following "UserSetLoad".

#include "DialogsFixture.h"

#include <CTreeItemValue.h>
#include <QCameraTask.h>
#include <VeskFeatureSaveWidget.h>
#include <VeskPropertyTreeItem.h>

#include <VeskCameraSim.h>

#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>

#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Each case configures the virtual camera, opens the dialog over its tree and clicks buttons, then
// compares the camera's own values with the messages and labels shown. A click on a load button
// returns only when the wait for the load status has ended, so anything that must happen during
// the wait is scheduled before the click. Camera values are read through the task, since the
// tree's copy can lag behind or be stale. Two further tests need no case table: one checks the
// static button and message tables, the other a camera that lacks the set nodes. Reports that
// involve the three native libraries named below are suppressed under ThreadSanitizer.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

// Indexes for VeskFeatureSaveWidget::button(). Saving set n is n - 1, loading it is 3 + n and
// making it the start-up set is 7 + n, with n = 0 for the default set, which has no save button.
// Load2 is thus 3 + 2 = 5 and Start2 is 7 + 2 = 9.
enum Button {
    Save1 = 0,
    Save2 = 1,
    LoadDefault = 3,
    Load1 = 4,
    Load2 = 5,
    StartDefault = 7,
    Start2 = 9,
    Restart = 11
};

// Five cases check that this text is absent and one that it appears. Only that one notices a
// change of wording, so keep it when the text is edited.
const QString kTimedOut = QStringLiteral("The user set did not finish loading in time.");

// Declared early because SetCase takes the fixture in its callback, while the fixture is itself
// parameterised by SetCase.
class UserSetDialog;

struct SetCase {
    const char* name;
    // Lines of the colour camera's configuration section.
    const char* device;
    // Runs once the tree is connected and the dialog is shown. An ASSERT that fails inside it
    // leaves the callback only.
    std::function<void(UserSetDialog& t, VeskFeatureSaveWidget& dialog, BoxAnswerer& boxes)> run;
};

class UserSetDialog : public DialogWiring, public ::testing::WithParamInterface<SetCase> {
public:
    void TearDown() override
    {
        // The clock is static and some cases install one that refers to their own local variable,
        // so the default is restored before the rest of the tear-down.
        VeskFeatureSaveWidget::setClock({});
        DialogWiring::TearDown();
    }

    // Set by the test body after connecting, so item() and writeGain() cannot be used before that.
    // One case removes the tree while its dialog is open.
    VeskFeatureTree* m_tree = nullptr;

    VeskPropertyTreeItem* item(const char* name)
    {
        return m_tree->propertyItemByName(QString::fromLatin1(name));
    }
    static void click(VeskFeatureSaveWidget& dialog, int index)
    {
        CustomPushButton* button = dialog.button(index);
        ASSERT_NE(button, nullptr);
        // A mouse click on a disabled button does nothing, and the checks for absent messages
        // would then pass without a test.
        ASSERT_TRUE(button->isEnabled()) << index;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    float cameraGain()
    {
        // Zeroed first, so a failed read returns 0 besides being reported.
        _VESKCC_FLOATVALUE_T v {};
        EXPECT_TRUE(camera(kColour)->GetFloatNodePropertyValue(QStringLiteral("Gain"), &v));
        return v.fCurValue;
    }
    unsigned cameraEnum(const char* name)
    {
        _VESKCC_ENUMVALUE_T v {};
        EXPECT_TRUE(camera(kColour)->GetEnumerationNodePropertyValue(QString::fromLatin1(name), &v));
        return v.nCurValue;
    }
    // Writes through the tree, as an edit in the panel would, so the tree's copy follows. A result
    // of 0 means success.
    void writeGain(double gain) { ASSERT_EQ(m_tree->setFeatureValue(item("Gain"), gain, true), 0u); }
};

// The status texts the dialog was told of, on whatever thread.
struct StatusLog {
    // Guards texts: the slot runs on whichever thread emits the signal, while the case reads the
    // list on its own.
    QMutex mutex;
    QStringList texts;
};

void logStatus(VeskFeatureSaveWidget& dialog, VeskPropertyTreeItem* status, StatusLog& log)
{
    // The direct connection reads the text at the moment of the signal. A queued one would run
    // later and could find a newer text, missing a short "Loading".
    QObject::connect(
        &dialog, &VeskFeatureSaveWidget::sigUpdateEditorData, &dialog,
        [status, &log](VeskPropertyTreeItem* item) {
            if (item != status)
                return;
            // The item is locked before its value is read, and the log's mutex is taken second.
            // Keep this order wherever both are needed.
            VeskItemDataLocker lock(item);
            QMutexLocker hold(&log.mutex);
            log.texts << item->value()->displayValue();
        },
        Qt::DirectConnection);
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores. In the device line, the status texts after "=" are reported in turn and the last
// one stays, so a lone "Loading" never finishes.
const SetCase kCases[] = {
    { "SaveChangeLoadBringsTheValueBack", "UserSetLoadStatus=Loading,Loading,Loading,Ready",
        [](UserSetDialog& t, VeskFeatureSaveWidget& dialog, BoxAnswerer& boxes) {
            StatusLog log;
            logStatus(dialog, t.item("UserSetLoadStatus"), log);
            t.writeGain(5.0);
            UserSetDialog::click(dialog, Save2);
            EXPECT_TRUE(boxes.saw(QStringLiteral("user set2 saved.")));
            // The gain has to differ from the saved 5.0, otherwise the load could not be told from
            // doing nothing.
            t.writeGain(9.0);
            EXPECT_FLOAT_EQ(t.cameraGain(), 9.0f);
            UserSetDialog::click(dialog, Load2);
            EXPECT_FLOAT_EQ(t.cameraGain(), 5.0f);
            EXPECT_TRUE(boxes.saw(QStringLiteral("user set2 loaded.")))
                << boxes.seen().join('|').toStdString();
            EXPECT_FALSE(boxes.saw(kTimedOut));
            EXPECT_FALSE(dialog.isLoadRunning());
            // The wait ran through the status texts up to the first without "Load".
            {
                // The block releases the mutex before the runUntil() further down. That call runs
                // the event loop, where logStatus's slot may need the same non-recursive mutex on
                // this very thread.
                QMutexLocker hold(&log.mutex);
                ASSERT_FALSE(log.texts.isEmpty());
                EXPECT_TRUE(log.texts.contains(QStringLiteral("Loading")))
                    << log.texts.join('|').toStdString();
                EXPECT_EQ(log.texts.last(), QStringLiteral("Ready")) << log.texts.join('|').toStdString();
            }
            _VESKCC_INTVALUE_EX_T current {};
            EXPECT_TRUE(
                t.camera(kColour)->GetIntegerNodePropertyValue(QStringLiteral("UserSetCurrent"), &current));
            // The camera's own set number is right as soon as the click returns; the label below
            // comes from the tree and may need its next re-read.
            EXPECT_EQ(current.nCurValue, 2);
            // The current set follows the load once the tree re-read it.
            EXPECT_TRUE(runUntil(
                [&] { return dialog.currentSetLabel()->text() == QStringLiteral("User Set 2"); }, 5000))
                << dialog.currentSetLabel()->text().toStdString() << " item "
                << t.item("UserSetCurrent")->value()->value().toInt();
        } },
    { "ASelectorAlreadyNamingTheSetIsStillWritten", "",
        [](UserSetDialog& t, VeskFeatureSaveWidget& dialog, BoxAnswerer& boxes) {
            ASSERT_EQ(t.m_tree->setFeatureValue(t.item("UserSetSelector"), 2, true), 0u);
            // Behind the tree's back: its cached selector goes stale.
            ASSERT_TRUE(
                t.camera(kColour)->SetEnumerationNodePropertyValue(QStringLiteral("UserSetSelector"), 1));
            t.writeGain(7.0);
            UserSetDialog::click(dialog, Save2);
            // The tree believes the selector is 2 while the camera holds 1. If the dialog skipped
            // the write as unchanged, the gain of 7.0 would be saved into set 1.
            EXPECT_EQ(t.cameraEnum("UserSetSelector"), 2u);
            EXPECT_TRUE(boxes.saw(QStringLiteral("user set2 saved.")));
            // Set 2, not set 1, holds what was saved.
            t.writeGain(1.0);
            // Selecting and loading go straight to the camera, so the check of what set 2 holds
            // does not rely on the dialog.
            ASSERT_TRUE(
                t.camera(kColour)->SetEnumerationNodePropertyValue(QStringLiteral("UserSetSelector"), 2));
            ASSERT_TRUE(t.camera(kColour)->SetCommandNodePropertyValue(QStringLiteral("UserSetLoad")));
            EXPECT_FLOAT_EQ(t.cameraGain(), 7.0f);
        } },
    { "TheFirstTextWithoutCapitalLoadEndsTheWait", "UserSetLoadStatus=Loading,Loading,loaded",
        [](UserSetDialog&, VeskFeatureSaveWidget& dialog, BoxAnswerer& boxes) {
            // The match is case-sensitive: "Loading" contains "Load" and keeps the wait going,
            // while "loaded" does not and ends it.
            UserSetDialog::click(dialog, Load1);
            EXPECT_TRUE(boxes.saw(QStringLiteral("user set1 loaded.")))
                << boxes.seen().join('|').toStdString();
            EXPECT_FALSE(boxes.saw(kTimedOut));
        } },
    { "TheWaitEndsAfterThirtySecondsWithAMessage", "UserSetLoadStatus=Loading",
        [](UserSetDialog&, VeskFeatureSaveWidget& dialog, BoxAnswerer& boxes) {
            // Each look at the clock is 1 s later.
            qint64 ms = 0;
            // The simulated clock makes the time limit pass without really waiting for it.
            VeskFeatureSaveWidget::setClock([&ms] { return ms += 1000; });
            UserSetDialog::click(dialog, Load1);
            EXPECT_TRUE(boxes.saw(kTimedOut)) << boxes.seen().join('|').toStdString();
            EXPECT_FALSE(boxes.saw(QStringLiteral("user set1 loaded.")));
            EXPECT_GE(ms, VeskFeatureSaveWidget::kLoadTimeoutMs);
            // The first look already reads 1000 and serves as the start, so the limit is reached a
            // little above its own value. With a limit of 30000 the wait would end at about 31000;
            // the margin allows for up to three extra looks.
            EXPECT_LE(ms, VeskFeatureSaveWidget::kLoadTimeoutMs + 3000);
            EXPECT_FALSE(dialog.isLoadRunning());
        } },
    { "AFailedLoadCommandDoesNotWait", "UserSetLoadStatus=Loading",
        [](UserSetDialog&, VeskFeatureSaveWidget& dialog, BoxAnswerer& boxes) {
            qint64 ms = 0;
            VeskFeatureSaveWidget::setClock([&ms] { return ms += 1000; });
            // The fault applies to one call only, so it hits the load command of the next click.
            // The code is cast because 0x80000003 does not fit a positive int.
            VeskSim_InjectFault("VESK_CC_SetCommandValue", int(0x80000003), VESKSIM_FAULT_ONCE, 0);
            UserSetDialog::click(dialog, Load1);
            VeskSim_ClearFaults();
            // The clock adds 1000 at each look, so 0 proves that it was never asked and that no
            // wait began.
            EXPECT_EQ(ms, 0);
            EXPECT_FALSE(boxes.saw(kTimedOut));
            EXPECT_FALSE(boxes.saw(QStringLiteral("loaded.")));
            EXPECT_FALSE(dialog.isLoadRunning());
        } },
    { "TheTreeGoingDuringTheWaitClosesTheDialog", "UserSetLoadStatus=Loading",
        [](UserSetDialog& t, VeskFeatureSaveWidget& dialog, BoxAnswerer& boxes) {
            // Scheduled before the click because the click does not return until the wait ends;
            // the timer fires inside that wait, 600 ms in.
            QTimer::singleShot(600, [&t] { t.m_panel->removeFeatureTree(kColour); });
            UserSetDialog::click(dialog, Load1);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_FALSE(dialog.isLoadRunning());
            EXPECT_FALSE(boxes.saw(kTimedOut));
            EXPECT_FALSE(boxes.saw(QStringLiteral("loaded.")));
            EXPECT_FALSE(t.m_panel->isFeatureTreeExist(kColour));
            // Notices still queued about the freed items change nothing.
            spin(600);
            EXPECT_FALSE(dialog.isLoadRunning());
            // Releasing the dialog after its tree is gone must neither fail nor bring the tree
            // back.
            dialog.Release();
            EXPECT_FALSE(t.m_panel->isFeatureTreeExist(kColour));
        } },
    { "ClosingTheDialogEndsTheWait", "UserSetLoadStatus=Loading",
        [](UserSetDialog&, VeskFeatureSaveWidget& dialog, BoxAnswerer& boxes) {
            // The dialog is the timer's context object, so the call is dropped if the dialog is
            // destroyed first.
            QTimer::singleShot(600, &dialog, [&dialog] { dialog.close(); });
            UserSetDialog::click(dialog, Load1);
            EXPECT_FALSE(dialog.isLoadRunning());
            EXPECT_FALSE(boxes.saw(kTimedOut));
            EXPECT_FALSE(boxes.saw(QStringLiteral("loaded.")));
        } },
    { "TheStartUpSetAlreadyNamedWritesNothingAndSaysSo", "",
        [](UserSetDialog& t, VeskFeatureSaveWidget& dialog, BoxAnswerer& boxes) {
            EXPECT_EQ(dialog.startSetLabel()->text(), QStringLiteral("Default"));
            // Counted right before the click, so that enumeration writes made while connecting are
            // left out.
            const uint64_t writes = VeskSim_CallCount("VESK_CC_SetEnumValue");
            UserSetDialog::click(dialog, StartDefault);
            EXPECT_EQ(VeskSim_CallCount("VESK_CC_SetEnumValue"), writes);
            EXPECT_TRUE(
                boxes.saw(QStringLiteral("The camera will load the default UserSet when it is rebooted.")));
            UserSetDialog::click(dialog, Start2);
            // A set that differs from the current start-up set is written, and the camera holds it
            // as soon as the click returns. The label follows only after the tree's update.
            EXPECT_EQ(t.cameraEnum("UserSetDefault"), 2u);
            EXPECT_TRUE(boxes.saw(QStringLiteral("The camera will load the UserSet2 when it is rebooted.")));
            EXPECT_TRUE(runUntil(
                [&] { return dialog.startSetLabel()->text() == QStringLiteral("User Set 2"); }, 5000));
        } },
    { "RestartClosesWithoutASuccessMessage", "",
        [](UserSetDialog&, VeskFeatureSaveWidget& dialog, BoxAnswerer& boxes) {
            UserSetDialog::click(dialog, Restart);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_FALSE(boxes.saw(QStringLiteral("saved.")));
            EXPECT_FALSE(boxes.saw(QStringLiteral("loaded.")));
            EXPECT_FALSE(boxes.saw(QStringLiteral("Configuration succeeded")));
        } },
    { "AReadOnlyLoadDisablesExactlyTheLoadButtons", "AccessMode.UserSetLoad=3",
        [](UserSetDialog&, VeskFeatureSaveWidget& dialog, BoxAnswerer&) {
            // Indexes 3 to 6 are the load buttons and must be disabled. For example, 2 (a save
            // button) and 7 (StartDefault) stay enabled.
            for (int i = 0; i < VeskFeatureSaveWidget::kButtonCount; ++i)
                EXPECT_EQ(dialog.button(i)->isEnabled(), i < 3 || i > 6) << i;
        } },
};

TEST_P(UserSetDialog, OverTheColourCamera)
{
    // The configuration has to be loaded before the camera is connected, so that the tree is built
    // from it.
    ASSERT_TRUE(loadDevices(QString::fromLatin1(GetParam().device)));
    m_tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(m_tree, nullptr);
    // Declared before the dialog so that it is destroyed after it and covers every box the dialog
    // opens.
    BoxAnswerer boxes;
    VeskFeatureSaveWidget dialog(kColour, m_panel);
    ASSERT_TRUE(dialog.IsSupport());
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(370, 438));
    EXPECT_EQ(dialog.currentSetLabel()->text(), QStringLiteral("Default"));
    GetParam().run(*this, dialog, boxes);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserSetDialog, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

TEST(UserSetTables, NamesSetsAndMessages)
{
    const struct {
        // Values on either side of the valid range 0 to 3 give an empty name.
        int value;
        const char* name;
    } names[] = { { -1, "" }, { 0, "Default" }, { 1, "User Set 1" }, { 2, "User Set 2" }, { 3, "User Set 3" },
        { 4, "" } };
    for (const auto& n : names)
        EXPECT_EQ(VeskFeatureSaveWidget::GetSelectorName(n.value), QString::fromLatin1(n.name)) << n.value;
    const int sets[] = { 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 0 };
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(VeskFeatureSaveWidget::getBtnMapSelector(i), sets[i]) << i;
    // An index outside the table gives 0, the same number as the default set, so 0 alone does not
    // show that a button stands for a set.
    EXPECT_EQ(VeskFeatureSaveWidget::getBtnMapSelector(-1), 0);
    EXPECT_EQ(VeskFeatureSaveWidget::successTip(3), QStringLiteral("user default loaded."));
    // Index 11 is the restart button, which has no success text.
    EXPECT_TRUE(VeskFeatureSaveWidget::successTip(11).isEmpty());
}

// A fixture of its own without parameters, because a suite cannot mix TEST_F and TEST_P.
class UserSetSupport : public DialogWiring { };

TEST_F(UserSetSupport, ACameraWithoutTheSetNodesIsNotSupported)
{
    // The monochrome camera has no "UserSetCurrent"; without a task there
    // is no window at all.
    ASSERT_NE(connectRead(kMono, LUMO_INTERFACE_GIGE, "VKGM0001"), nullptr);
    for (long id : { kMono, 4242L }) {
        VeskFeatureSaveWidget dialog(id, m_panel);
        EXPECT_FALSE(dialog.IsSupport()) << id;
        // With a task the window is built even though the sets are unsupported, so the label
        // exists for the monochrome camera. For 4242, which has no task, it stays null.
        EXPECT_EQ(dialog.currentSetLabel() != nullptr, id == kMono) << id;
    }
    // The panel's command warns instead, through start-up's wiring.
    VeskMainFeatureWidget::Hooks hooks;
    hooks.runUserSetDialog = &VeskFeatureSaveWidget::runForCamera;
    VeskMainFeatureWidget::SetHooks(hooks);
    // The panel's save command acts on the current camera, so this has to be set before
    // onSaveFeatures().
    CentralStandIn::makeCurrent(kMono);
    BoxAnswerer boxes;
    m_panel->onSaveFeatures();
    spin(100);
    EXPECT_TRUE(boxes.saw(QStringLiteral("Not supported."))) << boxes.seen().join('|').toStdString();
    // The hooks are static and would otherwise stay in force for later tests.
    VeskMainFeatureWidget::SetHooks({});
}

} // namespace
