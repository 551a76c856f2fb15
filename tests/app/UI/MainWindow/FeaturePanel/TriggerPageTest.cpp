// The "Trigger" page over virtual cameras reached through the task registry
// and the operation worker: its groups and the software auto trigger, whose
// ticks execute "TriggerSoftware" and bring frames through the grab
// pipeline.

#include "FeaturePanelFixture.h"

#include <COMMONINTERFACE.h>
#include <CTreeIntergerItemValue.h>
#include <CTreeItemValue.h>
#include <IVeskFeaturePanel.h>
#include <QCameraTask.h>
#include <VeskFeaturePanelService.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeModel.h>
#include <VeskTriggerFeature.h>

#include <VeskCameraSim.h>

#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

// Reports that involve the three native libraries named below are suppressed under
// ThreadSanitizer. The tests open a virtual device first, then change rows through the page,
// through its model or through the camera task, and compare what the rows show with the tree's
// auto trigger timer and the simulator's call and frame counts. Commands and frames are checked as
// differences from a starting count, so each baseline has to be taken before the step it measures.
// Timer ticks and tree updates need a running event loop, which is why waits stand between the
// steps.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

class TriggerPage : public PanelWiring {
protected:
    VeskTriggerFeature* page() const
    {
        // The cast is unchecked, so this tab index has to hold a VeskTriggerFeature.
        return static_cast<VeskTriggerFeature*>(
            m_panel->page(VeskMainFeatureWidget::FeatureTabIndex_Trigger));
    }
    // Gives null when the device has no such row, so callers that are unsure of the row assert on
    // it before use.
    Item* row(const char* nodeName, long cameraId = kColour) const
    {
        return page()->getItemByNodeName(QLatin1String(nodeName), nullptr, cameraId);
    }
    // Goes to the page alone and returns the page's own answer; the model plays no part, unlike in
    // edit().
    bool setRow(const char* tag, const char* nodeName, const QVariant& value)
    {
        return page()->setFeatureValue(QLatin1String(tag), QLatin1String(nodeName), value);
    }
    // A row edited as the page's model does it: the page writes, then the
    // model stores the value in the row.
    bool edit(const char* nodeName, const QVariant& value)
    {
        VeskPropertyTreeModel* model = page()->treeView()->propertyModel();
        return model->setData(model->indexFromItem(row(nodeName), 1), value, Qt::EditRole);
    }
    // Counts by function name and not by node, so any other command sent to the camera would be
    // included. Tests therefore compare two readings taken around the step of interest.
    static quint64 executions() { return VeskSim_CallCount("VESK_CC_SetCommandValue"); }
};

TEST_F(TriggerPage, GroupsAndTheAutoTriggerRows)
{
    ASSERT_NE(connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002"), nullptr);
    Item* root = page()->getRootItem(kColour, false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->value()->displayName(), QStringLiteral("Trigger"));
    // The names are compared as an ordered list, so a row that moves within its group fails just
    // as a missing one does.
    const struct {
        int group;
        const char* display;
        QStringList names;
        bool shown;
    } cases[] = {
        { 0, "IO Input",
            { "TriggerSelector", "TriggerMode", "TriggerSource", "TriggerActivation", "Custom_AutoTrigTime",
                "Custom_EnableAutoTrig", "TriggerSoftware" },
            true },
        { 1, "IO Output", { "LineSelector", "LineMode", "LineSource" }, true },
        { 2, "Encoder Control", {}, false },
        { 3, "Frequency Converter Control", {}, false },
    };
    // Asserted before the loop, because the loop dereferences root->child() for indexes 0 to 3.
    ASSERT_EQ(root->childCount(), 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        Item* group = root->child(c.group);
        EXPECT_EQ(group->value()->displayName(), QLatin1String(c.display));
        QStringList names;
        for (Item* child : group->children())
            names << child->value()->m_strNodeName;
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(group->visible(), c.shown);
    }
    Item* period = row("Custom_AutoTrigTime");
    auto* ms = dynamic_cast<CTreeIntergerItemValue*>(period->value());
    ASSERT_NE(ms, nullptr);
    EXPECT_EQ(period->tagName(), QStringLiteral("Integer"));
    // The period is in milliseconds. Its upper bound of 1000000000 still fits the int that QTimer
    // takes as interval, whose maximum is 2147483647.
    EXPECT_EQ(ms->m_nValue, 1000);
    EXPECT_EQ(ms->m_nMinValue, 1);
    EXPECT_EQ(ms->m_nMaxValue, 1000000000);
    EXPECT_EQ(ms->m_nIncrement, 1);
    EXPECT_EQ(period->value()->displayName(), QStringLiteral("Auto Trigger Time(ms)"));
    EXPECT_EQ(row("Custom_EnableAutoTrig")->tagName(), QStringLiteral("Boolean"));
    EXPECT_EQ(row("Custom_EnableAutoTrig")->value()->displayName(), QStringLiteral("Enable Auto Trigger"));
    for (const char* name : { "Custom_AutoTrigTime", "Custom_EnableAutoTrig" }) {
        EXPECT_TRUE(row(name)->visible()) << name;
        EXPECT_FALSE(readOnlyNow(row(name))) << name;
    }

    // The rows follow "TriggerSoftware" when it is hidden or shown.
    Item* command = row("TriggerSoftware");
    // Hiding comes first: the rows are visible at this point, so starting with true would pass
    // without any change. The loop also leaves the command shown again.
    for (bool visible : { false, true }) {
        command->setVisible(visible, kColour);
        // The change may arrive later through the event loop. Only the switch row is waited for;
        // the period row is then checked at once, so both have to change together.
        EXPECT_TRUE(runUntil([&] { return row("Custom_EnableAutoTrig")->visible() == visible; }, 3000));
        EXPECT_EQ(row("Custom_AutoTrigTime")->visible(), visible);
    }
}

TEST_F(TriggerPage, WritesWithoutATreeFail)
{
    // A page that no panel serves: nothing can reach a camera.
    VeskTriggerFeature standalone;
    VeskFeaturePanelService::uninstall();
    ASSERT_EQ(COMMONINTERFACE::featurePanel(), nullptr);
    const struct {
        const char* tag;
        const char* node;
    } cases[] = {
        { "Boolean", "Custom_EnableAutoTrig" },
        { "Integer", "Custom_AutoTrigTime" },
        { "Enumeration", "TriggerMode" },
    };
    // The value 1 is valid for these rows (on, 1 ms as the smallest period, trigger mode 1), so
    // the refusal comes from the missing route to a camera and not from the value.
    for (const auto& c : cases)
        EXPECT_FALSE(standalone.setFeatureValue(QLatin1String(c.tag), QLatin1String(c.node), 1)) << c.node;
    // The service is shared by the whole process, so it is put back for the tests that run after
    // this one.
    VeskFeaturePanelService::install();
    ASSERT_NE(COMMONINTERFACE::featurePanel(), nullptr);
}

TEST_F(TriggerPage, AutoTriggerExecutesTriggerSoftwareAtItsPeriod)
{
    VeskFeatureTree* tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    QCameraTask* task = camera(kColour);
    // Mode and source are written straight to the camera before grabbing starts, so that frames
    // come only on a software trigger.
    ASSERT_TRUE(task->SetEnumerationNodePropertyValue(QStringLiteral("TriggerMode"), 1));
    ASSERT_TRUE(task->SetEnumerationNodePropertyValue(QStringLiteral("TriggerSource"), 1)); // Software
    runBatch(Worker::OPERATE_START_GRABBING, { kColour });
    ASSERT_TRUE(task->IsShotting());
    // Lets anything still arriving from the start settle before the idle count is read.
    spin(300);
    // Triggered, the camera sends nothing by itself.
    const unsigned idleFrames = task->GetRecvFrameNum();
    spin(500);
    EXPECT_EQ(task->GetRecvFrameNum(), idleFrames);

    const QTimer* timer = tree->autoTriggerTimer();
    ASSERT_NE(timer, nullptr);
    // The spy and both baselines have to exist before the switch goes on, or the first tick, its
    // command or its frame would be missed.
    QSignalSpy ticks(timer, &QTimer::timeout);
    const quint64 before = executions();
    const unsigned framesBefore = task->GetRecvFrameNum();
    ASSERT_TRUE(setRow("Boolean", "Custom_EnableAutoTrig", true));
    EXPECT_TRUE(timer->isActive());
    // The period row was not edited here, so the timer runs with the row's initial 1000 ms.
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(readOnlyNow(row("TriggerSoftware")));
    EXPECT_TRUE(readOnlyNow(row("Custom_AutoTrigTime")));
    // The command is locked in the tree too: it is the tree's own item.
    EXPECT_TRUE(readOnlyNow(tree->propertyItemByName(QStringLiteral("TriggerSoftware"))));

    // A full re-read of the tree keeps the command locked.
    tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(),
        QGetFeaturesThread::UpdateValue | QGetFeaturesThread::UpdateVisibility
            | QGetFeaturesThread::UpdateAttributes,
        false, false);
    // Gives the re-read time to begin, so that waitIdle() does not return for a tree that has not
    // started yet.
    spin(100);
    ASSERT_TRUE(waitIdle(tree));
    EXPECT_TRUE(readOnlyNow(row("TriggerSoftware")));
    // Each tick executes the command once and brings one frame through the
    // grab pipeline.
    ASSERT_TRUE(runUntil([&] { return ticks.count() >= 3; }, 6000));
    const int counted = ticks.count();
    // Compared without waiting: once a tick is counted, its command must already have been
    // executed.
    EXPECT_EQ(executions() - before, quint64(counted));
    // Frames arrive after their command, hence the wait. 800 ms is shorter than the 1000 ms
    // period, so normally no further tick falls inside it; with 3 ticks counted, exactly 3 new
    // frames are expected.
    EXPECT_TRUE(runUntil([&] { return task->GetRecvFrameNum() - framesBefore >= unsigned(counted); }, 800));
    ASSERT_EQ(ticks.count(), counted) << "a tick came in while the frames were counted";
    EXPECT_EQ(task->GetRecvFrameNum() - framesBefore, unsigned(counted));

    // Another feature changes; the auto trigger goes on.
    ASSERT_TRUE(tree->setFeatureValue(
        QStringLiteral("Enumeration"), QStringLiteral("TriggerMode"), QVariant(qint64(0))));
    ASSERT_TRUE(tree->setFeatureValue(
        QStringLiteral("Enumeration"), QStringLiteral("TriggerMode"), QVariant(qint64(1))));
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(runUntil([&] { return ticks.count() >= counted + 2; }, 4000));
    // Only commands are compared from here on. While the mode was 0 the camera was not waiting for
    // triggers, so the frame count need no longer match the ticks.
    EXPECT_EQ(executions() - before, quint64(ticks.count()));

    ASSERT_TRUE(setRow("Boolean", "Custom_EnableAutoTrig", false));
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(readOnlyNow(row("TriggerSoftware")));
    EXPECT_FALSE(readOnlyNow(row("Custom_AutoTrigTime")));
    EXPECT_FALSE(tree->isAutoTriggerOn());
    spin(300); // the last tick's frame on its way
    const quint64 stopped = executions();
    const unsigned framesStopped = task->GetRecvFrameNum();
    // Longer than one 1000 ms period, so a timer that was still running would tick at least once
    // and change the counts.
    spin(1500);
    EXPECT_EQ(executions(), stopped);
    EXPECT_EQ(task->GetRecvFrameNum(), framesStopped);
    runBatch(Worker::OPERATE_STOP_GRABBING, { kColour });
}

TEST_F(TriggerPage, PeriodIsStoredUntilTheNextStart)
{
    VeskFeatureTree* tree = connectRead(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    const QTimer* timer = tree->autoTriggerTimer();
    auto* ms = dynamic_cast<CTreeIntergerItemValue*>(row("Custom_AutoTrigTime")->value());
    ASSERT_NE(ms, nullptr);
    // The first case stores 250 with the switch off and must not start the timer. The later ones
    // show that the interval is taken from the row at each start, both shorter and longer than
    // before.
    const struct {
        qint64 period;
        bool switchOn;
        int interval; // read back while on
    } cases[] = {
        { 250, false, 0 },
        { 250, true, 250 },
        { 40, true, 40 },
        { 1000, true, 1000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        ASSERT_TRUE(edit("Custom_AutoTrigTime", c.period));
        EXPECT_EQ(ms->m_nValue, c.period);
        EXPECT_FALSE(timer->isActive());
        if (!c.switchOn)
            continue;
        ASSERT_TRUE(edit("Custom_EnableAutoTrig", true));
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), c.interval);
        // The period row is read-only while the auto trigger runs, so it is switched off before
        // the next case edits it.
        ASSERT_TRUE(edit("Custom_EnableAutoTrig", false));
    }
    // Switching without its rows fails, and the model then keeps the old value.
    CentralStandIn::makeCurrent(-1);
    // With -1 as the current camera the page finds no rows to switch, so the write has to report
    // failure.
    EXPECT_FALSE(setRow("Boolean", "Custom_EnableAutoTrig", true));
}

TEST_F(TriggerPage, CameraWithoutTriggerSoftwareHasNoAutoTrigger)
{
    // The thermal camera lists trigger features too; take the interface,
    // whose tree has none of them.
    ASSERT_NE(openInterface(kInterface), nullptr);
    Item* root = page()->getRootItem(kInterface, false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(page()->getItemByNodeName(QStringLiteral("TriggerSoftware"), nullptr, kInterface), nullptr);
    for (const char* name : { "Custom_AutoTrigTime", "Custom_EnableAutoTrig" }) {
        // The two custom rows exist even though the interface has no "TriggerSoftware"; they are
        // hidden, not left out. That is why the test asserts on the item first and on its
        // visibility second.
        Item* item = row(name, kInterface);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->visible()) << name;
    }
    for (Item* group : root->children())
        EXPECT_FALSE(group->visible());
}

} // namespace
