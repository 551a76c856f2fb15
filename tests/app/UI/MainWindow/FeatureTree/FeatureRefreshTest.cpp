// A built tree kept current: the requests of the central window, the timers
// and listener events, the loading dialog, and the end of the tree, over
// virtual cameras reached through the worker and the stand-ins of the
// feature panel and the central window.

#include "FeatureTreeFixture.h"

#include "SignalLog.h"
#include <CTreeBooleanItemValue.h>
#include <CTreeEnumationItemValue.h>
#include <CTreeFloatItemValue.h>
#include <CTreeIntergerItemValue.h>
#include <CTreeItemValue.h>

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskFeatureTreeView.h>
#include <VeskListenTools.h>
#include <VeskPropertyTreeModel.h>

#include <skinkit/CustomLoadingDialog.h>

#include <VeskCameraSim.h>

#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

// The ThreadSanitizer runtime looks this hook up by its plain name, hence the C linkage and the
// default visibility. Nothing here calls it, so the used attribute keeps it from being dropped.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // One suppression per line. A race report is silenced when a stack frame matches one of the
    // patterns, so races purely between the tree, its readers and these tests are still reported.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeatureTreeTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

using Item = VeskPropertyTreeItem;

constexpr long kMono = 31; // VKGM0001
// An id is not tied to the serial beside it: the last test opens VKTH0005 under this one.
constexpr long kColour = 32; // VKGC0002
constexpr long kLine = 34; // VKCL0004
constexpr long kInterface = 40;

// A running total for the whole simulator, not for one camera or reader. Tests therefore compare
// two samples of it and never expect an absolute number. The same call is slowed with a latency to
// hold the readers in the middle of a pass.
uint64_t accessReads()
{
    return VeskSim_CallCount("VESK_XML_GetNodeAccessMode");
}

// A tree that counts what its panel and the bus make it do.
class WatchedTree : public VeskFeatureTree {
public:
    using VeskFeatureTree::VeskFeatureTree;
    // Counts the call itself, before the base class runs, so a rebuild that returns false is
    // counted too.
    bool GenerateFavoritesItems() override
    {
        ++m_nFavoriteBuilds;
        return VeskFeatureTree::GenerateFavoritesItems();
    }
    // The base class has to stop the readers before anything is sampled. The samples then describe
    // the moment StopThread returns, and any later growth of the read count means that a reader
    // went on after its stop.
    void StopThread(bool wait) override
    {
        VeskFeatureTree::StopThread(wait);
        m_readsAtStop = accessReads();
        m_bStopped = true;
        // A reader that does not exist counts as idle, so the flag also holds for a stop that
        // comes after the readers are gone.
        m_bIdleAfterStop = (!changeReader() || !changeReader()->isRunning())
            && (!fullReader() || !fullReader()->isRunning());
    }
    int m_nFavoriteBuilds = 0;
    // Value of accessReads() at the end of the latest stop; the disconnect test compares the
    // current total with it.
    uint64_t m_readsAtStop = 0;
    bool m_bStopped = false;
    bool m_bIdleAfterStop = false;
};

// Counts one listener event.
class EventCounter : public IVeskListen {
public:
    // Listening starts in the constructor, so a counter must be created before the action whose
    // events it is to count.
    explicit EventCounter(int event)
        : m_event(event)
    {
        VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel2);
    }
    // The bus was given a bare pointer to this object, so the registration has to end before the
    // object does.
    ~EventCounter() { VeskListenTools::instance()->removeListener(this); }
    void notify(int event, void* data) override
    {
        if (event == m_event) {
            ++m_nCount;
            // The payload is read as a long, so the class suits events that carry a camera id. The
            // value -100 means that no event has come yet or that the last one had no data;
            // m_nCount tells the two apart.
            m_lastId = data ? *static_cast<long*>(data) : -100;
        }
    }
    int m_event;
    int m_nCount = 0;
    long m_lastId = -100;
};

// Base of the tests below. They open a camera, then usually wait for the first full read and for
// idle readers, because until then the rows are not filled and a pass still running would blur the
// counts and states being compared.
class FeatureRefresh : public FeatureTreeWiring {
protected:
    void SetUp() override
    {
        FeatureTreeWiring::SetUp();
        // The factory has to be in place before a test connects a camera, since the panel builds
        // its trees through it.
        m_panel->m_make = [](long id) { return new WatchedTree(id); };
    }
    // The cast is unchecked. It holds because the factory set in SetUp, and the one the first test
    // puts in its place, both make a WatchedTree.
    static WatchedTree* watched(VeskFeatureTree* tree) { return static_cast<WatchedTree*>(tree); }
    // Gives null both for a missing row and for a row whose value has another type. It takes no
    // lock, so a caller that reads the value while a reader may write it holds a
    // VeskItemDataLocker itself.
    template <typename T> static T* value(VeskFeatureTree* tree, const char* name)
    {
        Item* i = tree->propertyItemByName(QString::fromLatin1(name));
        return i ? dynamic_cast<T*>(i->value()) : nullptr;
    }
    // The item is locked while its flag is read, as a reader thread may be updating it. A missing
    // row gives false, just like a writable one.
    static bool readOnly(VeskFeatureTree* tree, const char* name)
    {
        Item* i = tree->propertyItemByName(QString::fromLatin1(name));
        VeskItemDataLocker lock(i);
        return i && i->readOnly();
    }
};

TEST_F(FeatureRefresh, TheFirstFullReadIsAnnouncedOnce)
{
    EventCounter readEnd(VESK_EVENT_FEATURE_READ_END);
    // The spy is attached inside the factory, before the panel gets the tree. Connected after
    // connect() returned, it could miss an early announcement. It has no parent, so it travels as
    // a dynamic property and is deleted by hand at the end.
    m_panel->m_make = [](long id) {
        auto* tree = new WatchedTree(id);
        tree->setProperty("spy",
            QVariant::fromValue<QObject*>(new QSignalSpy(tree, &VeskFeatureTree::SigFirstEndUpdateFeature)));
        return tree;
    };
    VeskFeatureTree* tree = connect(kMono, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(tree, nullptr);
    auto* spy = static_cast<QSignalSpy*>(tree->property("spy").value<QObject*>());
    ASSERT_TRUE(waitFirstRead(tree));
    ASSERT_TRUE(waitIdle(tree));
    EXPECT_EQ(spy->count(), 1);
    // First argument of the first emission: the id of the camera, 31 here.
    EXPECT_EQ(spy->at(0).at(0).toLongLong(), kMono);
    EXPECT_EQ(readEnd.m_nCount, 1);
    EXPECT_EQ(readEnd.m_lastId, kMono);
    // Favourites are rebuilt at the end of the build, once.
    EXPECT_EQ(watched(tree)->m_nFavoriteBuilds, 1);
    EXPECT_TRUE(tree->noCacheTimer()->isActive());
    EXPECT_EQ(tree->noCacheTimer()->interval(), 2000);

    // A later full pass must not announce itself as the first one again.
    tree->RefreshFeatures();
    ASSERT_TRUE(runUntil([&] { return !tree->fullReader()->isRunning(); }));
    // The thread may have ended with its signals still queued; this lets them arrive before the
    // counts are compared.
    spin(20);
    EXPECT_EQ(spy->count(), 1);
    EXPECT_EQ(readEnd.m_nCount, 1);

    // A second build request on a built tree changes nothing.
    Item* width = tree->propertyItemByName(QStringLiteral("Width"));
    // Mode 2 makes a tree read-only when it is set before connecting, as a later test shows. Here
    // the tree is already built, so the same row object must remain and editing stays allowed.
    tree->OnCameraOpen(2);
    EXPECT_EQ(tree->propertyItemByName(QStringLiteral("Width")), width);
    EXPECT_TRUE(tree->isCanEdit());
    delete spy;
}

TEST_F(FeatureRefresh, OnlyCameraLinkShowsTheLoadingDialog)
{
    // Slow reads keep the readers busy long enough to be seen.
    VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 3);
    VeskFeatureTree* gige = connect(kMono, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(gige, nullptr);
    EXPECT_FALSE(CustomLoadingDialog::isLoading(1));
    // The dialog is looked for straight after the click, while the slowed readers are still at
    // work.
    gige->OnBtnRefresh();
    EXPECT_FALSE(CustomLoadingDialog::isLoading(1));
    ASSERT_TRUE(waitIdle(gige));

    VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 10);
    VeskFeatureTree* line = connect(kLine, LUMO_INTERFACE_CAMERALINK, SimCamera::kCameraLinkSerial);
    ASSERT_NE(line, nullptr);
    // The dialog of a camera is filed under its id plus 3, so 34 gives 37.
    const int index = int(kLine + 3);
    // The wait also ends when the first read is over. A dialog that never came up then fails at
    // the next check instead of running into the time limit.
    ASSERT_TRUE(runUntil([&] { return CustomLoadingDialog::isLoading(index) || line->HadUpdatedOnce(); }));
    EXPECT_TRUE(CustomLoadingDialog::isLoading(index));
    EXPECT_EQ(
        CustomLoadingDialog::loadingDialog(index)->windowTitle(), QStringLiteral("Updating features..."));
    ASSERT_TRUE(waitFirstRead(line));
    // The dialog may close a little after the first read is reported, so its end is waited for
    // separately.
    ASSERT_TRUE(runUntil([&] { return !CustomLoadingDialog::isLoading(index); }));
    line->OnBtnRefresh();
    // No event loop runs in between: the dialog must be up by the time OnBtnRefresh returns.
    EXPECT_TRUE(CustomLoadingDialog::isLoading(index));
    ASSERT_TRUE(waitIdle(line));
    ASSERT_TRUE(runUntil([&] { return !CustomLoadingDialog::isLoading(index); }));
    EXPECT_FALSE(CustomLoadingDialog::isLoading(1));
}

TEST_F(FeatureRefresh, GrabbingThroughTheWorkerReReadsTheLockDependentFeatures)
{
    VeskFeatureTree* tree = connect(kMono, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree));
    ASSERT_TRUE(waitIdle(tree));
    // Both rows must start out writable, or the change to read-only below would prove nothing.
    ASSERT_FALSE(readOnly(tree, "Width"));
    ASSERT_FALSE(readOnly(tree, "PixelFormat"));
    EXPECT_TRUE(tree->index().lockedFeatures().contains(QStringLiteral("Width")));

    // Logged from before the grab, so that the pass caused by the start is counted as well as the
    // one caused by the stop.
    SignalLog ends(tree->changeReader(), &QGetFeaturesThread::sigThreadEnd);
    // The start goes through the worker and not through the tree, so the tree has to learn of it
    // from outside.
    runBatch(Worker::OPERATE_START_GRABBING, { kMono });
    ASSERT_TRUE(camera(kMono)->IsShotting());
    // The request stays readable in the reader, which shows that the grab asked for the
    // lock-dependent features and not for a full read.
    EXPECT_EQ(tree->changeReader()->FeaturesUpdateType(), FEATURES_UPDATE_LOCK_DEPENDENT);
    EXPECT_EQ(tree->changeReader()->updateStatus(), kRefreshFlags);
    ASSERT_TRUE(runUntil([&] { return readOnly(tree, "Width") && readOnly(tree, "PixelFormat"); }));
    EXPECT_FALSE(tree->isAcquisitionStopped());
    // The rows tell how the camera grabs: continuously, and active while it
    // does (the status is polled, the worker starts the camera itself).
    const auto mode = [&] {
        // The lock lives until the lambda returns, so it covers the read of the value in the next
        // line.
        VeskItemDataLocker lock(tree->propertyItemByName(QStringLiteral("AcquisitionMode")));
        return value<CTreeEnumationItemValue>(tree, "AcquisitionMode")->displayValue();
    };
    const auto active = [&] {
        VeskItemDataLocker lock(tree->propertyItemByName(QStringLiteral("AcquisitionActive")));
        return value<CTreeBooleanItemValue>(tree, "AcquisitionActive")->m_bValue;
    };
    EXPECT_EQ(mode(), QStringLiteral("Continuous"));
    // The tree's timer fires every 2000 ms, so 5000 ms leaves room for two rounds of polling.
    EXPECT_TRUE(runUntil([&] { return active(); }, 5000));

    runBatch(Worker::OPERATE_STOP_GRABBING, { kMono });
    ASSERT_TRUE(runUntil([&] { return !readOnly(tree, "Width") && !readOnly(tree, "PixelFormat"); }));
    EXPECT_TRUE(tree->isAcquisitionStopped());
    EXPECT_TRUE(runUntil([&] { return !active(); }, 5000));
    EXPECT_EQ(mode(), QStringLiteral("Continuous"));
    ASSERT_TRUE(waitIdle(tree));
    // One pass for the start and one for the stop. Polling may add more, hence a lower bound.
    EXPECT_GE(ends.count(), 2);
}

TEST_F(FeatureRefresh, ListenerEventsOfOtherTreesAndCameras)
{
    VeskFeatureTree* tree = connect(kMono, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree));
    ASSERT_TRUE(waitIdle(tree));
    // Later checks are relative to this count, as the build has already made the favourites once.
    const int builds = watched(tree)->m_nFavoriteBuilds;

    // Favourites changed in another camera's tree: this one rebuilds its
    // own; a change of its own, or without data, does nothing.
    long other = kMono + 1;
    // The payload is the id of the camera whose favourites changed: 32 differs from this tree's
    // 31, so it rebuilds. The count is checked without a wait, so the rebuild must happen within
    // the notification.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FAVORITE_CHANGED, &other);
    EXPECT_EQ(watched(tree)->m_nFavoriteBuilds, builds + 1);
    long self = kMono;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FAVORITE_CHANGED, &self);
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FAVORITE_CHANGED, nullptr);
    EXPECT_EQ(watched(tree)->m_nFavoriteBuilds, builds + 1);

    // A feature changed elsewhere: this camera's is read again, another
    // camera's is not.
    ASSERT_TRUE(camera(kMono)->SetIntegerNodePropertyValue(QStringLiteral("Brightness"), 17));
    _FEATURE_CHANGED_INFO_ elsewhere { kMono + 1, "Brightness" };
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FEATURE_CHANGED_ELSEWHERE, &elsewhere);
    // Gives a wrongly started read time to show itself before the row is checked.
    spin(100);
    EXPECT_EQ(value<CTreeIntergerItemValue>(tree, "Brightness")->m_nValue, 100);
    _FEATURE_CHANGED_INFO_ here { kMono, "Brightness" };
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FEATURE_CHANGED_ELSEWHERE, &here);
    EXPECT_EQ(tree->changeReader()->updateStatus(), kRefreshFlags);
    ASSERT_TRUE(runUntil([&] {
        VeskItemDataLocker lock(tree->propertyItemByName(QStringLiteral("Brightness")));
        return value<CTreeIntergerItemValue>(tree, "Brightness")->m_nValue == 17;
    }));
}

TEST_F(FeatureRefresh, APolledFeatureOfAnInterfaceReReadsItsDependentsNotItself)
{
    VeskFeatureTree* tree = openInterface(kInterface);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree));
    ASSERT_TRUE(waitIdle(tree));
    // The feature asks to be polled every 1000 ms, while the tree's timer ticks every 2000 ms, so
    // the timer sets the real pace.
    EXPECT_EQ(tree->index().pollingTimes().value(QStringLiteral("BoardTemperature")), 1000);
    // The pointer is kept for the whole test, which relies on the passes updating the value object
    // in place.
    auto* status = value<CTreeEnumationItemValue>(tree, "BoardTemperatureStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->m_nValue, 0);
    // The list runs from cause to effect: a change of the temperature makes the status outdated.
    EXPECT_TRUE(tree->GetFeatureInvalidatorList(QStringLiteral("BoardTemperature"))
                    .contains(QStringLiteral("BoardTemperatureStatus")));

    // What the change reader reads while it follows the polled change.
    std::atomic<uint64_t> floatsAtStart { 0 }, enumsAtStart { 0 }, floats { 0 }, enums { 0 };
    // The direct connection runs the lambda in the emitting thread. QThread emits started there
    // before run() begins, so the counts are taken ahead of the first read of the pass. A queued
    // call would come too late.
    QObject::connect(
        tree->changeReader(), &QThread::started, tree->changeReader(),
        [&] {
            floatsAtStart = VeskSim_CallCount("VESK_CC_GetFloatValue");
            enumsAtStart = VeskSim_CallCount("VESK_CC_GetEnumValue");
        },
        Qt::DirectConnection);
    // Runs at the end of the pass, again in the reader's thread, and turns the totals into what
    // was read during this pass. A further pass would overwrite the numbers.
    QObject::connect(
        tree->changeReader(), &QGetFeaturesThread::sigThreadEnd, tree->changeReader(),
        [&] {
            floats = VeskSim_CallCount("VESK_CC_GetFloatValue") - floatsAtStart;
            enums = VeskSim_CallCount("VESK_CC_GetEnumValue") - enumsAtStart;
        },
        Qt::DirectConnection);
    // Connected after the lambda above. Slots are called in the order of connection, so once this
    // log has counted a pass its numbers are already stored.
    SignalLog passes(tree->changeReader(), &QGetFeaturesThread::sigThreadEnd);
    QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(kInterface, true, false);
    ASSERT_TRUE(task && task->_CameraTak());
    // Sets the sensor at the device. No listener event is sent, so polling has to discover the new
    // temperature.
    ASSERT_TRUE(
        task->_CameraTak()->SetFloatNodePropertyValue(QStringLiteral("BoardTemperatureSensor"), 70.0f));
    // Polling (every 2 s by the tree's timer) notices within about 3 s.
    ASSERT_TRUE(runUntil(
        [&] {
            VeskItemDataLocker lock(tree->propertyItemByName(QStringLiteral("BoardTemperatureStatus")));
            return status->m_nValue == 1;
        },
        8000));
    // The status row may change before the pass is over; the counts are final once the end was
    // signalled and the thread has stopped.
    ASSERT_TRUE(runUntil([&] { return passes.count() >= 1 && !tree->changeReader()->isRunning(); }));
    EXPECT_GE(enums.load(), 1u);
    EXPECT_EQ(floats.load(), 0u) << "the polled feature itself was read again";
    // The row holds the new 70 although the change reader read no float, so the value came from
    // the polling read.
    EXPECT_FLOAT_EQ(value<CTreeFloatItemValue>(tree, "BoardTemperature")->m_fValue, 70.0f);
}

TEST_F(FeatureRefresh, ReadOnlyTreesDropTheNodeCacheBeforeEveryFullRead)
{
    // The mode has to be set before connect(), which builds the tree with it.
    m_central.m_connectMode = 2;
    VeskFeatureTree* tree = connect(kMono, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->isCanEdit());
    EXPECT_FALSE(tree->treeView()->isCanEdit());
    ASSERT_TRUE(waitFirstRead(tree));
    ASSERT_TRUE(waitIdle(tree));
    const uint64_t drops = VeskSim_CallCount("VESK_CC_InvalidateNodes");
    tree->RefreshFeatures();
    // Checked without waiting for the reader, so the cache is dropped before RefreshFeatures
    // returns.
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_InvalidateNodes"), drops + 1);
    ASSERT_TRUE(waitIdle(tree));
    tree->OnCameraStartShot();
    // The start of a grab leads to a partial read, which leaves the cache alone: the total stays
    // at drops + 1.
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_InvalidateNodes"), drops + 1);
    ASSERT_TRUE(waitIdle(tree));

    // An editable tree of another transport drops it only when asked.
    m_central.m_connectMode = 0;
    VeskFeatureTree* colour = connect(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(colour, nullptr);
    ASSERT_TRUE(waitFirstRead(colour));
    // The read-only tree is still open and shares this total. The test runs no event loop between
    // here and the checks, which keeps the timer of that tree out of the numbers.
    const uint64_t before = VeskSim_CallCount("VESK_CC_InvalidateNodes");
    colour->RefreshFeatures();
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_InvalidateNodes"), before);
    colour->UpdateFeatures(FEATURES_UPDATE_INVALIDATED, QStringLiteral("Gain"), kOpenFlags, true, false);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_InvalidateNodes"), before + 1);
    ASSERT_TRUE(waitIdle(colour));
}

TEST_F(FeatureRefresh, RemovingTheItemsStopsBothReadersAndTheTimerFirst)
{
    // The same teardown by two routes: removeCameraID leaves a tree that can be built again,
    // Release gives up the readers and the timer as well.
    for (const bool release : { false, true }) {
        SCOPED_TRACE(release ? "Release" : "removeCameraID");
        VeskFeatureTree* tree = connect(kMono, LUMO_INTERFACE_GIGE, "VKGM0001");
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(waitFirstRead(tree));
        ASSERT_TRUE(waitIdle(tree));
        // Both readers mid-pass, slowly.
        VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 10);
        tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(), kOpenFlags, false, false);
        // All the names are handed over so that the change reader's pass is long enough to overlap
        // with the full one.
        QStringList all = tree->AllTreeItemsMap()->keys();
        // The request is set before start(), while the thread is idle, so the pass begins with the
        // complete list.
        tree->changeReader()->SetThreadInfo(FEATURES_UPDATE_INVALIDATED, all, kOpenFlags);
        tree->changeReader()->start();
        ASSERT_TRUE(
            runUntil([&] { return tree->changeReader()->isRunning() && tree->fullReader()->isRunning(); }));
        spin(30);
        // Fetched while the row exists. After the removal the pointer is just an address to ask
        // about and must not be followed.
        Item* width = tree->propertyItemByName(QStringLiteral("Width"));
        if (release)
            tree->Release();
        else
            tree->removeCameraID(kMono);
        EXPECT_FALSE(Item::isLiveItem(width));
        if (!release) {
            // The tree keeps its readers and timer, stopped, ready for the next build.
            EXPECT_FALSE(tree->changeReader()->isRunning());
            EXPECT_FALSE(tree->fullReader()->isRunning());
            EXPECT_FALSE(tree->noCacheTimer()->isActive());
            EXPECT_EQ(tree->propertyItemByName(QStringLiteral("Width")), nullptr);
            EXPECT_FALSE(tree->isInitialized(kMono));
        } else {
            // After Release the accessors give null, so there is nothing left to ask whether it
            // runs.
            EXPECT_EQ(tree->changeReader(), nullptr);
            EXPECT_EQ(tree->fullReader(), nullptr);
            EXPECT_EQ(tree->noCacheTimer(), nullptr);
        }
        // With both readers caught in a slowed pass, one that had survived would raise the total
        // during the spin that follows.
        const uint64_t afterwards = accessReads();
        spin(100);
        EXPECT_EQ(accessReads(), afterwards) << "a reader read after the items went";
        // Back to full speed, for the rebuild below and for the first read of the next round.
        VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 0);
        if (!release) {
            // Built again: the readers are armed again and fill the new items.
            tree->OnCameraOpen(0);
            ASSERT_TRUE(waitFirstRead(tree));
            auto* rebuilt = value<CTreeIntergerItemValue>(tree, "Width");
            ASSERT_NE(rebuilt, nullptr);
            // The new row starts empty, so the 2448 shows that the restarted readers reached it.
            EXPECT_EQ(rebuilt->m_nValue, 2448);
            ASSERT_TRUE(waitIdle(tree));
        }
        // The tree goes before its camera, and both must be gone before the next round connects
        // the same id again.
        m_panel->removeFeatureTree(kMono);
        runBatch(Worker::OPERATE_DISCONNECT_CAMERA, { kMono });
    }
}

TEST_F(FeatureRefresh, ADisconnectThroughTheWorkerStopsTheReadersFirst)
{
    VeskFeatureTree* tree = connect(kMono, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree));
    ASSERT_TRUE(waitIdle(tree));
    VeskSim_SetLatency("VESK_XML_GetNodeAccessMode", 10);
    tree->RefreshFeatures();
    ASSERT_TRUE(runUntil([&] { return tree->fullReader()->isRunning(); }));
    spin(30);
    // The disconnect arrives in the middle of a slowed full pass, so the worker has to stop the
    // readers before it takes the camera away.
    runBatch(Worker::OPERATE_DISCONNECT_CAMERA, { kMono });
    EXPECT_EQ(camera(kMono), nullptr);
    // An assertion, because the samples checked below are taken in StopThread and mean nothing if
    // it never ran.
    ASSERT_TRUE(watched(tree)->m_bStopped) << "the worker's stopper did not reach the tree";
    EXPECT_TRUE(watched(tree)->m_bIdleAfterStop);
    EXPECT_TRUE(tree->fullReader()->isStopped());
    // Equal totals show that neither a reader nor the rest of the disconnect read an access mode
    // after StopThread returned.
    EXPECT_EQ(accessReads(), watched(tree)->m_readsAtStop) << "a reader read after the stop";
    // Stopped readers take no requests: the timer's next polling does nothing.
    tree->OnTimerFeatureNoCache();
    EXPECT_FALSE(tree->fullReader()->isRunning());
    // The panel keeps the tree through the disconnect; it is removed last, since the checks above
    // still use it.
    m_panel->removeFeatureTree(kMono);
}

TEST_F(FeatureRefresh, TheGuiReadsEveryRowWhileAFullPassWritesThem)
{
    VeskFeatureTree* tree = connect(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitFirstRead(tree));
    ASSERT_TRUE(waitIdle(tree));
    VeskPropertyTreeModel* model = tree->treeView()->propertyModel();
    QList<QModelIndex> rows;
    // A std::function, because the lambda calls itself for the children. These hang below column
    // 0, so the value column is listed but not descended into.
    std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex name = model->index(r, 0, parent);
            rows << name << model->index(r, 1, parent);
            collect(name);
        }
    };
    // Plain indexes are collected once and used through both passes. That holds as long as a full
    // pass changes the contents of the rows and not the structure of the model.
    collect(QModelIndex());
    ASSERT_GT(rows.size(), 100);
    SignalLog ends(tree->fullReader(), &QGetFeaturesThread::sigThreadEnd);
    for (int pass = 0; pass < 2; ++pass) {
        tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(), kOpenFlags, false, false);
        // The GUI side keeps asking for as long as the reader writes. The results are not compared
        // with anything: the overlap of the two threads is the point, and a data race shows up
        // under ThreadSanitizer.
        while (tree->fullReader()->isRunning()) {
            for (const QModelIndex& index : rows) {
                model->data(index, Qt::DisplayRole);
                model->data(index, Qt::ToolTipRole);
                model->data(index, Qt::ForegroundRole);
                model->flags(index);
                if (Item* item = model->itemFromIndex(index))
                    item->visible();
                // Selecting needs one index per row, so the value column is skipped. This is also
                // what fills the description checked at the end.
                if (index.column() == 0)
                    tree->OnChangeItem(index);
            }
            // Lets the signals the reader has queued take effect between the rounds, as they would
            // in a running window.
            QCoreApplication::processEvents();
        }
    }
    EXPECT_GE(ends.count(), 2);
    EXPECT_FALSE(tree->descriptionEdit()->toPlainText().isEmpty());
}

} // namespace

namespace {

TEST_F(FeatureRefresh, TheRegionDisplaySelectorIsWrittenBackAsTheTreeHoldsIt)
{
    VeskFeatureTree* mono = connect(kMono, LUMO_INTERFACE_GIGE, "VKGM0001");
    ASSERT_NE(mono, nullptr);
    ASSERT_TRUE(waitFirstRead(mono));
    // A camera without the selector.
    EXPECT_FALSE(mono->GetOstSettingData());

    VeskFeatureTree* thermal = connect(kColour, LUMO_INTERFACE_GIGE, "VKTH0005");
    ASSERT_NE(thermal, nullptr);
    ASSERT_TRUE(waitFirstRead(thermal));
    ASSERT_TRUE(waitIdle(thermal));
    // With the timer off, polling cannot bring the 2 set below into the tree before it is written
    // back.
    thermal->noCacheTimer()->stop();
    // The camera now says 2 while the tree still holds the 0 it read. GetOstSettingData must write
    // the tree's value, so the camera is back at 0 afterwards.
    ASSERT_TRUE(camera(kColour)->SetEnumerationNodePropertyValue(QStringLiteral("RegionDisplaySelector"), 2));
    ASSERT_TRUE(thermal->GetOstSettingData());
    _VESKCC_ENUMVALUE_T now {};
    // Asked from the camera itself, as the row in the tree would show 0 whether or not the write
    // took place.
    ASSERT_TRUE(
        camera(kColour)->GetEnumerationNodePropertyValue(QStringLiteral("RegionDisplaySelector"), &now));
    EXPECT_EQ(now.nCurValue, 0u);
    // Reading the selector goes on afterwards.
    EXPECT_FALSE(thermal->changeReader()->hasPendingNames());
}

} // namespace
