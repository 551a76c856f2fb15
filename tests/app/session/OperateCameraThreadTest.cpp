// The camera operation worker over the task registry and the virtual cameras
// of the SDK stand-in, with a device list and a listener of the test's own.

#include "CameraTaskFixture.h"
#include "TestWait.h"

#include <COMMONINTERFACE.h>
#include <IVeskDeviceList.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>
#include <VeskOperateCameraThread.h>

#include <skinkit/CustomLoadingDialog.h>

#include <VeskCameraSim.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

using namespace CameraTaskFixture;

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    // ThreadSanitizer's runtime finds this function by its name, so nothing in the program calls
    // it; the attributes keep the symbol visible and stop it from being dropped. The string holds
    // one suppression per line as kind:pattern: the race entries silence reports that run through
    // the three streaming libraries, the deadlock entry silences lock-order reports from libgdal.
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

namespace {

using Worker = VeskOperateCameraThread;
using Info = VeskOperateCameraThread::OperateResultInfo;

constexpr long kMono = 11; // VKGM0001, GigE mono
constexpr long kColour = 12; // VKGC0002, GigE colour
// The test device list keeps the names of cameras and interfaces in one map, so this id must
// differ from the camera ids that are used beside it.
constexpr long kInterface = 40;

// Compares the calling thread with the one the application object lives in. An application object
// must exist before this is called, since its pointer is used unchecked.
bool onGui()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A device list over fixed records, as the real one keeps them on its items.
class TestDeviceList : public QWidget, public IVeskDeviceList {
public:
    // The SDK part of the record comes from the fixture's findDevice, so a serial stands for a
    // camera that the simulator really lists. Two ids may share one serial: the transmission test
    // adds VKGM0001 again as 21 while kMono stays unconnected.
    void addCamera(long id, const char* serial, const QString& name, unsigned type = LUMO_INTERFACE_GIGE)
    {
        _LUMO_STRUCT_DEVICE_INFO_ record {};
        record.nDeviceID = int32_t(id);
        record.nDevState = 1;
        // In a helper a fatal assertion leaves the helper alone, not the test. The test then runs
        // on with no record and no name stored under this id.
        ASSERT_TRUE(findDevice(type, serial, &record.stDevInfo));
        m_records.insert(id, record);
        m_names.insert(id, name);
    }
    void addInterface(long id, const QString& name, bool virtualPort)
    {
        _LUMO_GENTL_IF_INFO_ record {};
        ASSERT_TRUE(findInterface(&record));
        m_interfaces.insert(id, record);
        m_names.insert(id, name);
        // One flag serves the whole list, not one per interface, so the last addInterface call
        // decides what IsOpenByVirtualPort answers for any id.
        m_virtualPort = virtualPort;
    }

    // An unknown id gives false and leaves the output record untouched. The silent-connect test
    // relies on this with ids 99 and -3.
    bool GetDeviceInfo(long camId, _LUMO_STRUCT_DEVICE_INFO_& out) override
    {
        touch();
        if (!m_records.contains(camId))
            return false;
        out = m_records.value(camId);
        return true;
    }
    QString GetCameraName(long camId) override
    {
        touch();
        // The check goes against m_records because m_names also holds interface names; without it
        // an interface id would be answered as if it were a camera.
        return m_records.contains(camId) ? m_names.value(camId) : QString();
    }
    bool IsCameraReceiveMode(long) override
    {
        touch();
        return false;
    }
    void ChangeCameraMulticastInfo(long camId, _STRUCT_MULTICAST_& out) override
    {
        touch();
        // An id with nothing stored gets a default-built setting, which is then written back.
        // After the first call the id therefore has an entry of its own, and later calls return
        // that one.
        out = m_multicast.value(camId, _STRUCT_MULTICAST_());
        m_multicast.insert(camId, out);
    }
    // Address and port are copied whether multicast is on or not, while the type stays at its zero
    // value unless bEnable is set. With bEnable set, role 1 gives the no-receive type and any
    // other role, such as the default 0, plain multicast.
    _VESK_TRANSMISSION_TYPE_T GetTransmissionType(const _STRUCT_MULTICAST_& m) override
    {
        touch();
        _VESK_TRANSMISSION_TYPE_T t {};
        t.nDestIp = m.nGroupAddress;
        t.nDestPort = uint16_t(m.nPort);
        if (m.bEnable)
            t.enTransmissionType
                = m.nRole == 1 ? VESK_TRANSTYPE_MULTICAST_NO_RECEIVE : VESK_TRANSTYPE_MULTICAST;
        return t;
    }
    // Updates for ids without a camera record are dropped and not counted, so m_nMulticastUpdates
    // tells how often a known camera's setting was really replaced.
    void UpdaterMulticast(long camId, _STRUCT_MULTICAST_ m) override
    {
        touch();
        if (m_records.contains(camId)) {
            m_multicast.insert(camId, m);
            ++m_nMulticastUpdates;
        }
    }
    bool GetGenTLInterfaceInfo(long ifId, _LUMO_GENTL_IF_INFO_& out) override
    {
        touch();
        if (!m_interfaces.contains(ifId))
            return false;
        out = m_interfaces.value(ifId);
        return true;
    }
    QString GetInterfaceName(long ifId) override
    {
        touch();
        // Mirror of GetCameraName: the id must have an interface record, or the name stays empty
        // even if a camera is stored under that id.
        return m_interfaces.contains(ifId) ? m_names.value(ifId) : QString();
    }
    bool IsOpenByVirtualPort(long) override
    {
        touch();
        return m_virtualPort;
    }

    QMap<long, _LUMO_STRUCT_DEVICE_INFO_> m_records;
    QMap<long, _LUMO_GENTL_IF_INFO_> m_interfaces;
    QMap<long, QString> m_names;
    QMap<long, _STRUCT_MULTICAST_> m_multicast;
    bool m_virtualPort = false;
    int m_nMulticastUpdates = 0;
    // Atomic because the calls it counts come from threads other than the GUI one, while TearDown
    // reads it on the GUI thread. The maps above have no lock and rely on this count staying 0.
    std::atomic<int> m_nCallsOffGui { 0 };

private:
    // Runs first in each overridden list method. It counts instead of asserting, so a wrong call
    // does not cut the operation short and TearDown reports the total once.
    void touch()
    {
        if (!onGui())
            ++m_nCallsOffGui;
    }
};

// One call of the message box runner. The content comes before the heading, in the order of the
// runner's arguments; the initialiser in SetUp fills the fields by position.
struct Box {
    QWidget* parent;
    QString content;
    QString heading;
    int icon;
};

// The central window's place: records events 10 and 11 with what was to be
// seen at that moment.
class TestListener : public IVeskListen {
public:
    struct Event {
        int event;
        // A copy, so the tests can read it after notify has returned and the sender's record may
        // be gone.
        Info info;
        bool loadingShown;
        QString loadingText;
        // Number of message boxes recorded when the event arrived. A 0 on the end notice of a
        // failed operation shows that its box was held back until later.
        size_t boxesSoFar;
        bool onGuiThread;
    };
    // The pointer is cast to the result record without a look at the event number, so this
    // listener fits only events that carry one. Dialog state and box count are taken here since
    // both may have changed by the time a test looks.
    void notify(int event, void* data) override
    {
        const bool shown = CustomLoadingDialog::isLoading(2);
        // The dialog is asked for its title only after isLoading has confirmed that it is up;
        // otherwise the text stays empty.
        const QString text = shown ? CustomLoadingDialog::loadingDialog(2)->windowTitle() : QString();
        events.push_back(
            { event, *static_cast<Info*>(data), shown, text, boxes ? boxes->size() : 0, onGui() });
        if (onEvent)
            onEvent(event, *static_cast<Info*>(data));
    }
    // Returns copies in order of arrival, so a test may clear events and still use the list it
    // fetched before.
    std::vector<Event> ends() const
    {
        std::vector<Event> out;
        for (const Event& e : events) {
            if (e.event == 11)
                out.push_back(e);
        }
        return out;
    }
    int count(int event) const
    {
        int n = 0;
        // The comparison binds tighter than the addition, so each matching event adds 1 and each
        // other event 0.
        for (const Event& e : events)
            n += e.event == event;
        return n;
    }
    std::vector<Event> events;
    // Borrowed from the fixture, which owns the vector. While it is null, events are recorded with
    // a box count of 0.
    const std::vector<Box>* boxes = nullptr;
    std::function<void(int, const Info&)> onEvent;
};

struct LogLine {
    int level;
    QString source;
    QString message;
};

// Gives each test a fresh device list with two cameras, a main window, and recorders for boxes,
// log lines and notices. Tests drive the worker through its static functions, then compare what
// was recorded. The worker, the task registry and the simulator are shared by the whole process,
// so TearDown must leave all of them empty for the next test.
class OperateCameraThread : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSdk();
        QLocalCfg::Instance()->SetSDKBufferSize(5);
        m_list = new TestDeviceList;
        m_list->addCamera(kMono, "VKGM0001", QStringLiteral("Mono camera"));
        m_list->addCamera(kColour, "VKGC0002", QStringLiteral("Colour camera"));
        // The list is handed over as a plain QWidget, so the worker has to find the device list
        // interface behind it. One of the later tests registers a widget that has none.
        COMMONINTERFACE::setDevListWidget(m_list);
        m_main = new QWidget;
        COMMONINTERFACE::setMainWindow(m_main);
        // Takes the place of real message boxes, which would wait for a user. Each request is
        // recorded and answered with 1 at once.
        QFunction::setMessageBoxRunner([this](QWidget* parent, const QString& content, const QString& heading,
                                           const QString&, int icon) {
            m_boxes.push_back({ parent, content, heading, icon });
            return 1;
        });
        // The connection has no receiver object and captures the fixture, so it lasts as long as
        // the sender. That is why TearDown also releases the QFunction instance.
        QObject::connect(QFunction::Instance(), &QFunction::SigShowMessage,
            [this](int level, QString source, QString message) {
                m_log.push_back({ level, source, message });
            });
        // Set before the listener is registered, so that the very first notice already sees the
        // box count.
        m_listener.boxes = &m_boxes;
        Worker::setListener(&m_listener);
    }
    void TearDown() override
    {
        // Any batch still running has to end first, while the listener, the device list and the
        // main window it reports to still exist. Those are detached and destroyed further down.
        Worker::waitForEnding(true);
        Worker::setListener(nullptr);
        // A stopper set by a test captures locals of the test body by reference, so it must not
        // stay installed for a later disconnect.
        Worker::setFeatureThreadStopper({});
        // Faults and latencies go before the clean-up below. An injected failure of stop or close
        // would otherwise hit the calls that empty the registry. The tests that set a latency
        // leave it to this place to reset it.
        VeskSim_ClearFaults();
        VeskSim_SetLatency("*", 0);
        QTaskManager* manager = QTaskManager::Instance();
        // Cameras still grabbing stop first, as the program stops them
        // before it closes them.
        for (int i = 0; i < manager->GetTaskCount(false); ++i) {
            // A task can be in the registry without a camera object, as after a closed interface,
            // so the pointer is checked before use.
            QCameraTask* c = manager->GetTaskByIndex(i, false)->_CameraTak();
            if (c && c->IsShotting())
                c->StopGrabbing();
        }
        // Deletes from the front until the count is 0, so entries moving up cannot be skipped, as
        // they could be with a rising index. The loop needs every deletion to lower the count.
        while (manager->GetTaskCount(false) > 0)
            manager->DelTaskByIndex(0, false);
        while (manager->GetTaskCount(true) > 0)
            manager->DelTaskByIndex(0, true);
        Worker::releaseInstance();
        CustomLoadingDialog::hideLoading(2);
        // Checked once no batch can add to the count any more and before the list itself is
        // deleted.
        EXPECT_EQ(m_list->m_nCallsOffGui, 0) << "the device list was used off the GUI thread";
        // The global pointers are cleared before the widgets are deleted, so they never point to
        // freed memory.
        COMMONINTERFACE::setDevListWidget(nullptr);
        COMMONINTERFACE::setMainWindow(nullptr);
        delete m_list;
        delete m_main;
        QFunction::setMessageBoxRunner({});
        QFunction::Release();
    }

    // Queues and runs one batch to its end.
    void runBatch(Worker::OperateType type, const QList<long>& ids)
    {
        Worker::addOperateCamera(type, ids);
        Worker::waitForEnding(true);
    }
    // The third argument is false, which also finds a task whose device is locked by a running
    // operation. Null means either that there is no task or that the task has no camera object.
    static QCameraTask* camera(long id)
    {
        QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false);
        return task ? task->_CameraTak() : nullptr;
    }
    // A missing task, a task without a camera object and a closed camera all give false. Tests
    // that care whether the task survived look it up separately.
    static bool connected(long id)
    {
        QCameraTask* c = camera(id);
        return c && c->IsConnect();
    }
    static bool grabbing(long id)
    {
        QCameraTask* c = camera(id);
        return c && c->IsShotting();
    }
    // Reduces the end notices to pairs of operation type and id in order of arrival. An operation
    // that ends silently, such as a connect of a connected camera, leaves no pair.
    std::vector<std::pair<int, long>> endOrder() const
    {
        std::vector<std::pair<int, long>> order;
        for (const auto& e : m_listener.ends())
            order.emplace_back(int(e.info.eType), e.info.lCameraID);
        return order;
    }

    TestDeviceList* m_list = nullptr;
    QWidget* m_main = nullptr;
    TestListener m_listener;
    std::vector<Box> m_boxes;
    std::vector<LogLine> m_log;
};

using Order = std::vector<std::pair<int, long>>;

} // namespace

TEST_F(OperateCameraThread, ConnectsThenAlreadyConnectedGivesNoEndNotice)
{
    // The first connect must give one start notice, one end notice and one log line, and no box.
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono });
    ASSERT_TRUE(connected(kMono));
    ASSERT_EQ(m_listener.count(10), 1);
    const auto ends = m_listener.ends();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].info.bFailed);
    EXPECT_EQ(ends[0].info.strSource, QStringLiteral("Mono camera"));
    EXPECT_TRUE(ends[0].info.strErrorDetail.isEmpty());
    EXPECT_TRUE(ends[0].onGuiThread);
    // The task carries what the device list knew.
    EXPECT_EQ(QTaskManager::Instance()->GetTaskByID(kMono, false, false)->_GetCameraSerialNum(),
        QStringLiteral("VKGM0001"));
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].level, MESSAGE_LOG_INFORMATION);
    EXPECT_EQ(m_log[0].source, QStringLiteral("Mono camera"));
    EXPECT_EQ(m_log[0].message, QStringLiteral("Mono camera is connected"));
    EXPECT_TRUE(m_boxes.empty());

    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono });
    // The events are not cleared between the two batches, so the counts add up: the start notices
    // go from 1 to 2, while the single end notice and log line are still those of the first batch.
    EXPECT_EQ(m_listener.count(10), 2);
    EXPECT_EQ(m_listener.count(11), 1);
    EXPECT_EQ(m_log.size(), 1u);
    EXPECT_TRUE(connected(kMono));
}

TEST_F(OperateCameraThread, AStartNoticeWithoutAnEndIsHandledBeforeTheBatchEnds)
{
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono });
    ASSERT_TRUE(connected(kMono));
    m_listener.events.clear();

    // An already connected camera: the operation gives a start notice and
    // no end notice. The worker is through its queue before the GUI thread
    // looks again, so the start notice still waits in the event queue when
    // the batch is ended; handled only afterwards, it would put the loading
    // dialog up again with nothing left to take it down.
    Worker::addOperateCamera(Worker::OPERATE_CONNECT_CAMERA, kMono);
    QElapsedTimer timer;
    timer.start();
    // Sleeps without handling events, which keeps the queued start notice undelivered. The loop
    // ends when the worker drains or is already done; the time limit turns a stuck worker into a
    // failure instead of a hang.
    while (Worker::isOperating() && !Worker::isDraining()) {
        ASSERT_LT(timer.elapsed(), 15000);
        QThread::msleep(1);
    }
    QThread::msleep(50);
    Worker::waitForEnding(true);
    // The notice was still queued when the wait began, so a count of 1 here shows that the wait
    // itself delivered it.
    EXPECT_EQ(m_listener.count(10), 1);
    EXPECT_EQ(m_listener.count(11), 0);
    // A few rounds of event handling give a leftover notice the chance to arrive. The count must
    // stay at 1 and the dialog must stay down.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    EXPECT_EQ(m_listener.count(10), 1);
    EXPECT_FALSE(CustomLoadingDialog::isLoading(2)) << "the loading dialog outlived its batch";
}

// Together with the next test this fixes how the worker picks queued work: by operation type, not
// by time of queuing. Connects come first, then starts, then stops, then disconnects.
TEST_F(OperateCameraThread, StopRunsBeforeDisconnectWhateverTheQueuingOrder)
{
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono, kColour });
    runBatch(Worker::OPERATE_START_GRABBING, { kMono });
    ASSERT_TRUE(grabbing(kMono));
    m_listener.events.clear();

    // The colour camera's slow start holds the worker while the disconnect
    // and then the stop of the mono camera are queued.
    VeskSim_SetLatency("VESK_CC_StartGrabbing", 300);
    Worker::addOperateCamera(Worker::OPERATE_START_GRABBING, kColour);
    Worker::addOperateCamera(Worker::OPERATE_DISCONNECT_CAMERA, kMono);
    Worker::addOperateCamera(Worker::OPERATE_STOP_GRABBING, kMono);
    Worker::waitForEnding(true);

    // Queued as start, disconnect, stop, but run as start, stop, disconnect. The camera is thus no
    // longer grabbing when it is disconnected.
    EXPECT_EQ(endOrder(),
        (Order { { Worker::OPERATE_START_GRABBING, kColour }, { Worker::OPERATE_STOP_GRABBING, kMono },
            { Worker::OPERATE_DISCONNECT_CAMERA, kMono } }));
    for (const auto& e : m_listener.ends())
        EXPECT_FALSE(e.info.bFailed) << e.info.eType;
    EXPECT_FALSE(connected(kMono));
}

TEST_F(OperateCameraThread, ConnectQueuedDuringABatchRunsBeforeQueuedStartsAndStops)
{
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono });
    m_listener.events.clear();

    VeskSim_SetLatency("VESK_CC_StartGrabbing", 300);
    Worker::addOperateCamera(Worker::OPERATE_START_GRABBING, kMono);
    // The worker must have taken the first start before anything else is queued. Otherwise the
    // connect of the colour camera could overtake it and the expected order would not hold.
    ASSERT_TRUE(TestWait::until([&] { return m_listener.count(10) == 1; }, 15000));
    Worker::addOperateCamera(Worker::OPERATE_STOP_GRABBING, kMono);
    Worker::addOperateCamera(Worker::OPERATE_START_GRABBING, kColour);
    Worker::addOperateCamera(Worker::OPERATE_CONNECT_CAMERA, kColour);
    Worker::waitForEnding(true);

    // Behind the running start the queue got stop, start, connect, and it runs as connect, start,
    // stop. The colour camera is connected in time for its own start, although that start was
    // queued earlier.
    EXPECT_EQ(endOrder(),
        (Order { { Worker::OPERATE_START_GRABBING, kMono }, { Worker::OPERATE_CONNECT_CAMERA, kColour },
            { Worker::OPERATE_START_GRABBING, kColour }, { Worker::OPERATE_STOP_GRABBING, kMono } }));
}

TEST_F(OperateCameraThread, EmptyListDoesNothingNotEvenTheDialog)
{
    Worker::OperateConfig config;
    // With a text configured, the dialog comes up as soon as ids are queued, as another test
    // checks. The empty list therefore has to be noticed before the dialog is shown.
    config.strLoadingText = QStringLiteral("Opening cameras");
    Worker::setConfig(config);
    Worker::addOperateCamera(Worker::OPERATE_CONNECT_CAMERA, QList<long>());
    Worker::addPendingCamera(Worker::OPERATE_CONNECT_CAMERA, QList<long>());
    EXPECT_FALSE(Worker::isOperating());
    EXPECT_FALSE(CustomLoadingDialog::isLoading(2));
    // Delivers any notice that might be waiting, so that an empty event list means none was sent.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_listener.events.empty());
}

TEST_F(OperateCameraThread, FailedConnectsRemoveTheTaskAndShowOneBoxEachAfterTheBatch)
{
    // The fault stays active for both cameras, so each connect in the batch fails.
    ASSERT_EQ(VeskSim_InjectFault("VESK_CC_OpenDevice", VESK_ST_PRECONDITION, VESKSIM_FAULT_ALWAYS, 0), 0);
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono, kColour });

    const auto ends = m_listener.ends();
    ASSERT_EQ(ends.size(), 2u);
    for (const auto& e : ends) {
        EXPECT_TRUE(e.info.bFailed);
        EXPECT_EQ(e.info.strErrorText, QStringLiteral("Failed to connect camera."));
        EXPECT_TRUE(e.info.strErrorDetail.contains(QStringLiteral("\r\n")));
        // This covers the second camera too: its end notice comes after the first failure, and
        // even then no box may have been shown.
        EXPECT_EQ(e.boxesSoFar, 0u) << "a box was shown before the batch ended";
        EXPECT_EQ(QTaskManager::Instance()->GetTaskByID(e.info.lCameraID, false, false), nullptr);
    }
    ASSERT_EQ(m_boxes.size(), 2u);
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        EXPECT_EQ(m_boxes[i].heading, QStringLiteral("Failed to connect camera."));
        // The boxes follow the order of the end notices, so box i belongs to failure i.
        EXPECT_EQ(m_boxes[i].content, ends[i].info.strErrorDetail);
        EXPECT_EQ(m_boxes[i].icon, 3);
        EXPECT_EQ(m_boxes[i].parent, m_main);
    }
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[0].level, MESSAGE_LOG_CRITICAL);
    EXPECT_TRUE(m_log[0].message.startsWith(QStringLiteral("Failed to connect camera Mono camera.(")));

    // The next batch starts with an empty list of failures.
    VeskSim_ClearFaults();
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono });
    EXPECT_TRUE(connected(kMono));
    // Still the two boxes of the first batch; had the failures been kept, this successful batch
    // would show them again.
    EXPECT_EQ(m_boxes.size(), 2u);
}

TEST_F(OperateCameraThread, DisconnectKeepsTheBasicTaskFailedOrNot)
{
    struct Case {
        bool fail;
        const char* logStart;
        bool stillConnected;
    };
    // The order of the cases matters, since both use the same connection. The first disconnect
    // fails and leaves the camera connected, which the second one needs in order to succeed.
    const Case cases[] = {
        { true, "Failed to disconnect camera Mono camera: ", true },
        { false, "Mono camera is disconnected.", false },
    };
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fail);
        m_listener.events.clear();
        m_log.clear();
        if (c.fail)
            VeskSim_InjectFault("VESK_CC_CloseDevice", VESK_ST_PRECONDITION, VESKSIM_FAULT_ONCE, 1);
        runBatch(Worker::OPERATE_DISCONNECT_CAMERA, { kMono });
        const auto ends = m_listener.ends();
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].info.bFailed, c.fail);
        // After a successful disconnect the task stays in the registry as well, unlike after a
        // failed connect, which removes it.
        EXPECT_NE(QTaskManager::Instance()->GetTaskByID(kMono, false, false), nullptr);
        EXPECT_EQ(connected(kMono), c.stillConnected);
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_TRUE(m_log[0].message.startsWith(QString::fromLatin1(c.logStart)))
            << m_log[0].message.toStdString();
        EXPECT_EQ(m_log[0].level, c.fail ? MESSAGE_LOG_CRITICAL : MESSAGE_LOG_INFORMATION);
        // A failed disconnect is only logged.
        EXPECT_TRUE(m_boxes.empty());
    }
    // A camera that is not connected any more is not disconnected again.
    m_listener.events.clear();
    runBatch(Worker::OPERATE_DISCONNECT_CAMERA, { kMono });
    EXPECT_EQ(m_listener.count(11), 0);
}

TEST_F(OperateCameraThread, MulticastFailureKeepsTheCameraConnectedAndIsShownAfterTheBatch)
{
    // Role 0 is the default, so enabling multicast makes the device list answer with the plain
    // multicast type. The entry goes straight into the map because UpdaterMulticast would count it
    // and spoil the update count checked below.
    _STRUCT_MULTICAST_ stored;
    stored.bEnable = true;
    m_list->m_multicast.insert(kMono, stored);
    ASSERT_EQ(
        VeskSim_InjectFault("VESK_GIGE_SetTransmissionType", VESK_ST_PRECONDITION, VESKSIM_FAULT_ONCE, 1), 0);
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono });

    EXPECT_TRUE(connected(kMono));
    const auto ends = m_listener.ends();
    ASSERT_EQ(ends.size(), 1u);
    // The connect itself counts as a success: the end notice reports no failure and the log line
    // is the usual one, so the box is the only notice of the multicast problem.
    EXPECT_FALSE(ends[0].info.bFailed);
    EXPECT_EQ(ends[0].boxesSoFar, 0u);
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].message, QStringLiteral("Mono camera is connected"));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].heading,
        QStringLiteral("Failed to set multicast. The camera will be connected in non-multicast mode."));
    EXPECT_TRUE(m_boxes[0].content.contains(QStringLiteral("\r\n")));
    // The stored setting is switched off, on the GUI thread.
    EXPECT_EQ(m_list->m_nMulticastUpdates, 1);
    EXPECT_FALSE(m_list->m_multicast.value(kMono).bEnable);
}

TEST_F(OperateCameraThread, TransmissionIsSetOnlyOnGigECamerasThatAreNotThermal)
{
    struct Case {
        long id;
        const char* serial;
        unsigned type;
        uint64_t calls;
    };
    // Expected calls per connect: one for the GigE camera, none for the thermal camera although it
    // is GigE too, none for the USB camera.
    const Case cases[] = {
        { 21, "VKGM0001", LUMO_INTERFACE_GIGE, 1 },
        { 22, "VKTH0005", LUMO_INTERFACE_GIGE, 0 },
        { 23, "VKUC0003", LUMO_INTERFACE_USB3, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        m_list->addCamera(c.id, c.serial, QString::fromLatin1(c.serial), c.type);
        // Reset for each case, or the single call of the first case would still be counted in the
        // two that expect 0.
        VeskSim_ResetCallCounts();
        runBatch(Worker::OPERATE_CONNECT_CAMERA, { c.id });
        EXPECT_TRUE(connected(c.id));
        EXPECT_EQ(VeskSim_CallCount("VESK_GIGE_SetTransmissionType"), c.calls);
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(OperateCameraThread, FailedOperationsAreLoggedAndBoxedAsTheirKindAsks)
{
    struct Case {
        Worker::OperateType type;
        long id;
        const char* function;
        const char* logStart;
        const char* boxHeading; // null: logged only
    };
    m_list->addInterface(kInterface, QStringLiteral("Grabber"), false);
    // Each case needs a different state beforehand: the mono camera connected but idle, the colour
    // camera grabbing, the interface not yet open. The set-up after this table provides it.
    const Case cases[] = {
        { Worker::OPERATE_START_GRABBING, kMono, "VESK_CC_StartGrabbing",
            "Mono camera failed to start acquisition. (", "Failed to start acquisition." },
        { Worker::OPERATE_STOP_GRABBING, kColour, "VESK_CC_StopGrabbing",
            "Colour camera failed to stop acquisition. (", nullptr },
        { Worker::OPERATE_OPEN_INTERFACE, kInterface, "VESK_CC_OpenInterfaceByGenTL",
            "Failed to open interface : (", "Failed to open interface." },
    };
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono, kColour });
    runBatch(Worker::OPERATE_START_GRABBING, { kColour });
    ASSERT_TRUE(grabbing(kColour));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        m_listener.events.clear();
        m_log.clear();
        m_boxes.clear();
        // Injected only now, since the set-up above starts the colour camera through the same SDK
        // function that the first case makes fail.
        ASSERT_EQ(VeskSim_InjectFault(c.function, VESK_ST_PRECONDITION, VESKSIM_FAULT_ALWAYS, 0), 0);
        runBatch(c.type, { c.id });
        VeskSim_ClearFaults();
        const auto ends = m_listener.ends();
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_TRUE(ends[0].info.bFailed);
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_EQ(m_log[0].level, MESSAGE_LOG_CRITICAL);
        EXPECT_TRUE(m_log[0].message.startsWith(QString::fromLatin1(c.logStart)))
            << m_log[0].message.toStdString();
        // Failed starts and opens are boxed, a failed stop is logged without a box. The box
        // repeats the detail text of the end notice.
        if (c.boxHeading) {
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0].heading, QString::fromLatin1(c.boxHeading));
            EXPECT_EQ(m_boxes[0].content, ends[0].info.strErrorDetail);
        } else {
            EXPECT_TRUE(m_boxes.empty());
        }
    }
    // A failed open leaves no interface task behind.
    EXPECT_EQ(QTaskManager::Instance()->GetTaskByID(kInterface, true, false), nullptr);
}

TEST_F(OperateCameraThread, ModalDialogHoldsTheCallerUntilTheBatchHasEnded)
{
    Worker::OperateConfig config;
    config.bModal = true;
    config.strLoadingText = QStringLiteral("Opening cameras");
    Worker::setConfig(config);
    // Should the batch never end, the test must not hang in the dialog.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { CustomLoadingDialog::hideLoading(2); });
    guard.start(10000);
    Worker::addOperateCamera(Worker::OPERATE_CONNECT_CAMERA, { kMono, kColour });
    // A single-shot timer turns inactive once it has fired, so an active one proves that the
    // dialog closed before the 10 seconds were over.
    EXPECT_TRUE(guard.isActive()) << "the dialog was closed by the guard, not by the batch end";
    // No waitForEnding was called: both end notices must have been handled by the time the queuing
    // call returned.
    EXPECT_EQ(m_listener.count(11), 2);
    EXPECT_FALSE(CustomLoadingDialog::isLoading(2));
    EXPECT_TRUE(connected(kMono));
    EXPECT_TRUE(connected(kColour));
}

TEST_F(OperateCameraThread, DeviceIsLockedWhileItsOperationRuns)
{
    // Stretches the connect so that the locked state lasts long enough to be observed.
    VeskSim_SetLatency("VESK_CC_OpenDevice", 300);
    Worker::addOperateCamera(Worker::OPERATE_CONNECT_CAMERA, kMono);
    QTaskManager* manager = QTaskManager::Instance();
    EXPECT_TRUE(TestWait::until(
        [&] {
            // With true as third argument the lookup gives null both for a locked device and for a
            // missing task. The first lookup rules out the missing task, so the pair is true only
            // during the operation.
            return manager->GetTaskByID(kMono, false, false) && !manager->GetTaskByID(kMono, false, true);
        },
        15000));
    Worker::waitForEnding(true);
    EXPECT_NE(manager->GetTaskByID(kMono, false, true), nullptr);
    EXPECT_TRUE(connected(kMono));
}

TEST_F(OperateCameraThread, WaitForEndingReturnsAfterTheBatchEndWithTheConfigurationReset)
{
    Worker::OperateConfig config;
    config.strLoadingText = QStringLiteral("Opening cameras");
    Worker::setConfig(config);
    // The fault hits one connect, that of the mono camera, which is taken first. One box is
    // expected, and the colour camera is connected for the start and stop further down.
    ASSERT_EQ(VeskSim_InjectFault("VESK_CC_OpenDevice", VESK_ST_PRECONDITION, VESKSIM_FAULT_ONCE, 1), 0);
    Worker::addOperateCamera(Worker::OPERATE_CONNECT_CAMERA, { kMono, kColour });
    // No events have been handled yet, so the queuing call itself put the dialog up.
    EXPECT_TRUE(CustomLoadingDialog::isLoading(2));
    Worker::waitForEnding(true);

    EXPECT_FALSE(Worker::isOperating());
    EXPECT_FALSE(CustomLoadingDialog::isLoading(2));
    EXPECT_EQ(m_boxes.size(), 1u);
    // A configured text replaces the per-operation dialog.
    for (const auto& e : m_listener.events) {
        if (e.event == 10) {
            EXPECT_EQ(e.loadingText, QStringLiteral("Opening cameras"));
        }
    }
    // Without processing events waitForEnding returns before the batch's
    // finished signal is handled; a configuration set right after it holds
    // for the next batch, the late signal does not end a batch again.
    Worker::addOperateCamera(Worker::OPERATE_CONNECT_CAMERA, 99); // not in the list: ends silently
    Worker::waitForEnding(false);
    config.strLoadingText = QStringLiteral("Starting");
    Worker::setConfig(config);
    // The condition never holds, so this merely handles events for 100 ms. The late finished
    // signal arrives in that time and must leave the new configuration alone.
    TestWait::until([] { return false; }, 100);
    m_listener.events.clear();
    runBatch(Worker::OPERATE_START_GRABBING, { kColour });
    ASSERT_EQ(m_listener.count(10), 1);
    // Had the late signal reset the configuration, the per-operation text would appear here
    // instead.
    EXPECT_EQ(m_listener.events[0].loadingText, QStringLiteral("Starting"));
    // After that batch the defaults are back: per-operation texts.
    m_listener.events.clear();
    runBatch(Worker::OPERATE_STOP_GRABBING, { kColour });
    ASSERT_EQ(m_listener.count(10), 1);
    EXPECT_EQ(m_listener.events[0].loadingText, QStringLiteral("Stop Grabbing..."));
    EXPECT_EQ(m_boxes.size(), 1u);
}

TEST_F(OperateCameraThread, PerOperationDialogByTypeAndConfiguration)
{
    struct Case {
        Worker::OperateType type;
        bool showLoading;
        const char* expected; // null: no dialog
        RunMode runMode;
    };
    // The order matters: each start leaves the camera grabbing for the stop that follows. Stopping
    // a single frame shows no dialog even with loading enabled, while the third case has none
    // because the configuration turns it off.
    const Case cases[] = {
        { Worker::OPERATE_START_GRAB_ONE_FRAME, true, "Start Grabbing...", RunMode_GetOneFrame },
        { Worker::OPERATE_STOP_GRAB_ONE_FRAME, true, nullptr, RunMode_GetOneFrame },
        { Worker::OPERATE_START_GRABBING, false, nullptr, RunMode_Continuous },
        { Worker::OPERATE_STOP_GRABBING, true, "Stop Grabbing...", RunMode_Continuous },
    };
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono });
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        m_listener.events.clear();
        Worker::OperateConfig config;
        config.bShowLoading = c.showLoading;
        // Set again for each case, as the end of a batch restores the defaults.
        Worker::setConfig(config);
        runBatch(c.type, { kMono });
        ASSERT_EQ(m_listener.events.size(), 2u);
        const auto& start = m_listener.events[0];
        EXPECT_EQ(start.event, 10);
        EXPECT_EQ(start.loadingShown, c.expected != nullptr);
        if (c.expected) {
            EXPECT_EQ(start.loadingText, QString::fromLatin1(c.expected));
        }
        EXPECT_FALSE(m_listener.events[1].info.bFailed);
        // The run mode is chosen by the start and outlasts the stop, so both cases of a pair
        // expect the same value.
        EXPECT_EQ(camera(kMono)->GetRunMode(), c.runMode);
        EXPECT_FALSE(CustomLoadingDialog::isLoading(2));
    }
}

TEST_F(OperateCameraThread, LateAndPendingIdsAreNotLost)
{
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono });
    m_listener.events.clear();

    // Without the GUI thread handling the end notice the batch stays in its
    // drain wait: ids queued now come after it found its queues empty.
    Worker::addOperateCamera(Worker::OPERATE_START_GRABBING, kMono);
    QElapsedTimer timer;
    timer.start();
    // Sleeping instead of handling events keeps the end notice undelivered, and the batch waits in
    // its drain. The limit lets the assertion below report a worker that never gets there.
    while (!Worker::isDraining() && timer.elapsed() < 4000)
        QThread::msleep(2);
    ASSERT_TRUE(Worker::isDraining());
    Worker::addOperateCamera(Worker::OPERATE_CONNECT_CAMERA, kColour); // late
    Worker::addPendingCamera(Worker::OPERATE_STOP_GRABBING, { kMono }); // pending
    Worker::waitForEnding(true);

    // The late id ran in another batch before the wait returned; the
    // pending timer runs the pending one.
    ASSERT_TRUE(TestWait::until([&] { return m_listener.count(11) == 3; }, 5000));
    // The third end notice may arrive before its batch is completely over, so the batch is waited
    // for as well.
    Worker::waitForEnding(true);
    EXPECT_EQ(endOrder(),
        (Order { { Worker::OPERATE_START_GRABBING, kMono }, { Worker::OPERATE_CONNECT_CAMERA, kColour },
            { Worker::OPERATE_STOP_GRABBING, kMono } }));
    EXPECT_TRUE(connected(kColour));
    EXPECT_FALSE(grabbing(kMono));
}

// Closing an interface queues the stops and disconnects of its cameras and
// waits for them before it closes the interface. Ids queued while the batch
// already sits in its drain wait were left for the pending timer, so the
// wait returned with the cameras still connected (and the close behind them
// then raced the timer's batch).
TEST_F(OperateCameraThread, WaitForEndingAlsoRunsIdsQueuedDuringTheDrain)
{
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono, kColour });
    Worker::addOperateCamera(Worker::OPERATE_START_GRABBING, kMono);
    QElapsedTimer timer;
    timer.start();
    while (!Worker::isDraining() && timer.elapsed() < 4000)
        QThread::msleep(2);
    ASSERT_TRUE(Worker::isDraining());
    Worker::addOperateCamera(Worker::OPERATE_STOP_GRABBING, kMono);
    // The mono camera is queued for both stop and disconnect; the disconnect relies on the stop
    // being run first.
    Worker::addOperateCamera(Worker::OPERATE_DISCONNECT_CAMERA, { kMono, kColour });

    Worker::waitForEnding(true);
    EXPECT_FALSE(Worker::isOperating());
    // Checked straight after the wait, with no event handling in between, so neither the stop nor
    // the disconnects can have been left to a timer.
    EXPECT_FALSE(grabbing(kMono));
    EXPECT_FALSE(connected(kMono));
    EXPECT_FALSE(connected(kColour));
}

TEST_F(OperateCameraThread, FeatureThreadsStopOnTheGuiThreadBeforeTheDisconnect)
{
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { kMono });
    std::vector<std::pair<long, bool>> stops; // id, connected at that time
    bool guiOnly = true;
    // The lambda refers to locals of this test. It records whether the camera was still connected
    // at the call, which shows the order of the two steps.
    Worker::setFeatureThreadStopper([&](long id) {
        // Once false it stays false, so a single call from another thread is enough to fail the
        // check.
        guiOnly = guiOnly && onGui();
        stops.emplace_back(id, connected(id));
    });
    runBatch(Worker::OPERATE_DISCONNECT_CAMERA, { kMono });
    ASSERT_EQ(stops.size(), 1u);
    // One call for the one camera, made while it was still connected.
    EXPECT_EQ(stops[0], std::make_pair(kMono, true));
    EXPECT_TRUE(guiOnly);
    EXPECT_FALSE(connected(kMono));
}

TEST_F(OperateCameraThread, WithoutADeviceListOrRecordTheConnectEndsSilently)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> list;
        long id;
    };
    // Registered as the device list for one case, so it must outlive that batch.
    QWidget plain;
    const Case cases[] = {
        { "no device list", [] { return static_cast<QWidget*>(nullptr); }, kMono },
        { "not a device list", [&] { return &plain; }, kMono },
        { "camera not in the list", [&] { return static_cast<QWidget*>(m_list); }, 99 },
        { "negative id", [&] { return static_cast<QWidget*>(m_list); }, -3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_listener.events.clear();
        COMMONINTERFACE::setDevListWidget(c.list());
        runBatch(Worker::OPERATE_CONNECT_CAMERA, { c.id });
        EXPECT_EQ(m_listener.count(11), 0);
        // Checked along with the missing end notice: a connect that found no record must not leave
        // an empty task in the registry.
        EXPECT_EQ(QTaskManager::Instance()->GetTaskCount(false), 0);
        // The log is not cleared between cases, so it has to stay empty through the whole table.
        EXPECT_TRUE(m_log.empty());
    }
    // Puts the fixture's list back whatever case ran last, so that no pointer to the local widget
    // stays registered.
    COMMONINTERFACE::setDevListWidget(m_list);
}

TEST_F(OperateCameraThread, OpensAndClosesAGenTLInterface)
{
    m_list->addInterface(kInterface, QStringLiteral("Grabber"), true);
    runBatch(Worker::OPERATE_OPEN_INTERFACE, { kInterface });
    QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(kInterface, true, false);
    ASSERT_NE(task, nullptr);
    ASSERT_NE(task->_CameraTak(), nullptr);
    EXPECT_TRUE(task->_CameraTak()->IsConnect());
    EXPECT_EQ(task->_GetCameraName(), QStringLiteral("Grabber"));
    auto ends = m_listener.ends();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].info.bFailed);
    // A successful open sends an end notice but has no text for the log, unlike the connect of a
    // camera.
    EXPECT_TRUE(ends[0].info.strLogMessage.isEmpty());

    m_listener.events.clear();
    runBatch(Worker::OPERATE_CLOSE_INTERFACE, { kInterface });
    ends = m_listener.ends();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].info.bFailed);
    task = QTaskManager::Instance()->GetTaskByID(kInterface, true, false);
    ASSERT_NE(task, nullptr);
    // Closing removes the camera object but keeps the task, so a caller must expect a task whose
    // camera pointer is null.
    EXPECT_EQ(task->_CameraTak(), nullptr);
    EXPECT_TRUE(m_boxes.empty());
}

TEST(TaskRecordFromDeviceTree, SetTaskInfoTakesTheDeviceRecordInsideTheTreeRecord)
{
    _LUMO_STRUCT_DEVICE_INFO_ tree {};
    tree.nDeviceID = 7;
    tree.nDevState = 2;
    tree.stDevInfo.nTLayerType = LUMO_INTERFACE_GIGE;
    std::strcpy(tree.stDevInfo.chSerialNumber, "SN-TREE");
    tree.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp = 0xC0A80105;
    std::strcpy(tree.stNetInfo.chNetName, "eth0[192.168.1.2]");
    // The new task belongs to the caller; the smart pointer deletes it at the end of the test, and
    // the registry does not take part.
    std::unique_ptr<QCameraBasicTask> task(QCameraBasicTask::_NewInstance(false));
    task->_SetTaskInfo(7, tree);
    EXPECT_EQ(task->_GetCameraBasicTaskID(), 7);
    EXPECT_EQ(task->_GetDevType(), unsigned(LUMO_INTERFACE_GIGE));
    EXPECT_EQ(task->_GetCameraSerialNum(), QStringLiteral("SN-TREE"));
    // The number has to come back as it was stored, without its bytes being swapped.
    EXPECT_EQ(task->_GetIP(), 0xC0A80105u);
}

TEST(DeviceRecords, TravelInVariantsUnderTheirNames)
{
    // Registration has to come before the lookups, since QMetaType::type gives 0 for a name it
    // does not know.
    registerLumoDeviceRecordTypes();
    registerMulticastType();
    struct Name {
        const char* name;
        int id;
        int size;
    };
    // Pairs each registered name, written without the outer underscores of the type, with the id
    // of the type and its size in bytes. A changed field in one of these records shows up here as
    // a different size.
    const Name names[] = {
        { "LUMO_STRUCT_DEVICE_INFO", qMetaTypeId<_LUMO_STRUCT_DEVICE_INFO_>(), 1836 },
        { "LUMO_INTERFACE_INFO", qMetaTypeId<_LUMO_INTERFACE_INFO_>(), 3280 },
        { "LUMO_NETWORK", qMetaTypeId<_LUMO_NETWORK_>(), 3276 },
        { "LUMO_USBCONTROLLER_INFO", qMetaTypeId<_LUMO_USBCONTROLLER_INFO_>(), 452 },
        { "LUMO_GENTL_IF_INFO", qMetaTypeId<_LUMO_GENTL_IF_INFO_>(), 560 },
        { "StructMulticast", qMetaTypeId<_STRUCT_MULTICAST_>(), 16 },
    };
    for (const Name& n : names) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(QMetaType::type(n.name), n.id);
        EXPECT_EQ(QMetaType::sizeOf(n.id), n.size);
    }

    _LUMO_STRUCT_DEVICE_INFO_ record {};
    record.nDeviceID = 30002;
    record.bRemote = 1;
    std::strcpy(record.stNetInfo.chNetMac, "00:1c:2d:10:00:31");
    record.stGenTLIfInfo.bExtralInfoSupport = 1;
    const QVariant v = QVariant::fromValue(record);
    const _LUMO_STRUCT_DEVICE_INFO_ back = v.value<_LUMO_STRUCT_DEVICE_INFO_>();
    // Compares the records byte by byte, so a field lost on the way through the variant is noticed
    // even if it is not set above.
    EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);

    _LUMO_INTERFACE_INFO_ iface {};
    iface.nInterfaceType = 1;
    std::strcpy(iface.Info.stNetWork.chDisplayName, "eth0[192.168.1.10]");
    const _LUMO_INTERFACE_INFO_ ifaceBack = QVariant::fromValue(iface).value<_LUMO_INTERFACE_INFO_>();
    EXPECT_STREQ(ifaceBack.Info.stNetWork.chDisplayName, "eth0[192.168.1.10]");

    // Built without an initialiser, so these values come from the record itself. The multicast
    // test depends on them, as it sets nothing but bEnable.
    const _STRUCT_MULTICAST_ defaults;
    EXPECT_EQ(defaults.nRole, 0);
    EXPECT_FALSE(defaults.bEnable);
    EXPECT_EQ(defaults.nGroupAddress, 0xEFC00101u);
    EXPECT_EQ(defaults.nPort, 1042u);
}
