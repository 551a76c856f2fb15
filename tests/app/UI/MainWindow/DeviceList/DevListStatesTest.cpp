// The multicast settings of the camera items and the states the device list
// writes onto its items, over the real tree fed event scripts, the real task
// registry and worker, and fakes of the feature panel and device tools.

#include "DevListFixture.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>

#include <scoutlist/LumoRecordFields.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include <atomic>
#include <thread>

namespace {

const unsigned kGroup5 = 0xEFC00105; // 239.192.1.5

_STRUCT_MULTICAST_ setting(int role, bool enable, unsigned group = 0xEFC00101, unsigned port = 1042)
{
    _STRUCT_MULTICAST_ m;
    m.nRole = role;
    m.bEnable = enable;
    m.nGroupAddress = group;
    m.nPort = port;
    return m;
}

bool same(const _STRUCT_MULTICAST_& a, const _STRUCT_MULTICAST_& b)
{
    return a.nRole == b.nRole && a.bEnable == b.bEnable && a.nGroupAddress == b.nGroupAddress
        && a.nPort == b.nPort;
}

// A GigE camera under eth0 in the given state, streaming to 239.192.1.5:6000
// as enumeration reported it.
std::string gigeAt(long id, unsigned state, const char* serial)
{
    return "3\t1\t0\td.tl=1\td.id=" + std::to_string(id) + "\td.state=" + std::to_string(state)
        + "\td.serial=" + serial
        + "\td.ip=192.168.10.40\td.mask=255.255.255.0\td.answered=192.168.10.2\td.mcip=239.192.1.5\t"
          "d.mcport=6000\tn.valid=1\tn.mac=02:00:00:00:00:01\n";
}

} // namespace

TEST_F(DevListTest, TransmissionRecordOfASetting)
{
    struct Case {
        int role;
        bool enable;
        unsigned kind;
    };
    const Case cases[] = {
        { 0, false, 0 },
        { 1, false, 0 },
        { 0, true, 1 },
        { 2, true, 1 },
        { 1, true, 65537 },
    };
    for (const Case& c : cases) {
        const _VESK_TRANSMISSION_TYPE_T t
            = panel().GetTransmissionType(setting(c.role, c.enable, kGroup5, 6000));
        EXPECT_EQ(t.enTransmissionType, c.kind) << c.role << c.enable;
        EXPECT_EQ(t.nDestIp, kGroup5) << "the group goes along even when disabled";
        EXPECT_EQ(t.nDestPort, 6000);
        EXPECT_EQ(t.nReserved[0], 0u);
    }
}

TEST_F(DevListTest, SettingsThatApplyToACamera)
{
    play((gigeAt(21, 1, "FREE21") + gigeAt(22, 6, "MCAST22") + gigeAt(23, 6, "OPEN23")
        + gigeAt(24, 1, "LEFT24"))
             .c_str());
    // Never edited: the defaults; another type stored there reads as them too.
    EXPECT_TRUE(same(panel().GetMulticastInfo(21), _STRUCT_MULTICAST_()));
    camera(21)->setData(0, VeskDeviceTree::ItemMulticastRole, QStringLiteral("garbage"));
    EXPECT_TRUE(same(panel().GetMulticastInfo(21), _STRUCT_MULTICAST_()));
    EXPECT_TRUE(same(panel().GetMulticastInfo(999), _STRUCT_MULTICAST_()));

    struct Case {
        long id;
        _STRUCT_MULTICAST_ stored; // before
        bool open;
        _STRUCT_MULTICAST_ expected; // derived and stored
    };
    const Case cases[] = {
        { 21, setting(1, true), false, setting(1, true) },
        // Another host streams it: joined as a receiver of that group.
        { 22, setting(0, false), false, setting(2, true, kGroup5, 6000) },
        // Once open it keeps what is stored.
        { 23, setting(0, true), true, setting(0, true) },
        // A receiver setting left over from an earlier stream is dropped.
        { 24, setting(2, true, kGroup5, 6000), false, _STRUCT_MULTICAST_() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        panel().UpdaterMulticast(c.id, c.stored);
        if (c.open) {
            QCameraBasicTask* task = QTaskManager::Instance()->AddTask(c.id, false);
            _LUMO_DEVICE_INFO_EX_ record {};
            ASSERT_TRUE(SimCamera::findDevice(LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial, &record));
            task->_SetTaskInfo(c.id, record);
            ASSERT_EQ(task->_ConnectCamera(0), 0u);
        }
        _STRUCT_MULTICAST_ out;
        panel().ChangeCameraMulticastInfo(c.id, out);
        EXPECT_TRUE(same(out, c.expected)) << out.nRole << " " << out.bEnable << " " << out.nGroupAddress;
        EXPECT_TRUE(same(panel().GetMulticastInfo(c.id), c.expected));
    }
    EXPECT_TRUE(panel().IsCameraReceiveMode(22));
    EXPECT_FALSE(panel().IsCameraReceiveMode(21));
}

TEST_F(DevListTest, EditingTheMulticastSetting)
{
    play((gigeAt(31, 1, "CLOSED31") + gigeAt(32, 1, "OPEN32")).c_str());
    QSignalSpy open(&panel(), &QDevListWidget::SigOnOpenCamera);

    // Not registered: nothing is shown or stored.
    tree().setCurrentItem(camera(31));
    panel().OnEditMulticast();
    EXPECT_FALSE(camera(31)->data(0, VeskDeviceTree::ItemMulticastRole).isValid());

    COMMONINTERFACE::setDeviceTools(&m_deviceTools);
    struct Case {
        const char* what;
        int result;
        _STRUCT_MULTICAST_ answer;
        bool opens;
        _STRUCT_MULTICAST_ stored;
    };
    const Case closed[] = {
        { "cancelled", 0, setting(0, true), false, _STRUCT_MULTICAST_() },
        { "not built", -1, setting(0, true), false, _STRUCT_MULTICAST_() },
        { "receiver", 1, setting(2, true, kGroup5, 6000), false, setting(2, true, kGroup5, 6000) },
        { "controller", 1, setting(0, true, kGroup5, 6000), true, setting(0, true, kGroup5, 6000) },
    };
    for (const Case& c : closed) {
        SCOPED_TRACE(c.what);
        panel().UpdaterMulticast(31, _STRUCT_MULTICAST_());
        open.clear();
        m_deviceTools.multicastCalls.clear();
        m_deviceTools.multicastResult = c.result;
        m_deviceTools.multicastAnswer = c.answer;
        panel().OnEditMulticast();
        ASSERT_EQ(m_deviceTools.multicastCalls.size(), 1u);
        EXPECT_FALSE(m_deviceTools.multicastCalls[0].cameraOpen);
        EXPECT_EQ(m_deviceTools.multicastCalls[0].parent, &panel());
        EXPECT_TRUE(same(panel().GetMulticastInfo(31), c.stored));
        EXPECT_EQ(open.size(), c.opens ? 1 : 0);
    }

    // An open camera gets the setting at once.
    open.clear();
    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(32, false);
    _LUMO_DEVICE_INFO_EX_ record {};
    ASSERT_TRUE(SimCamera::findDevice(LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial, &record));
    task->_SetTaskInfo(32, record);
    ASSERT_EQ(task->_ConnectCamera(0), 0u);
    tree().setCurrentItem(camera(32));
    const _STRUCT_MULTICAST_ before = setting(0, true, kGroup5, 6000);
    panel().UpdaterMulticast(32, before);
    m_deviceTools.multicastResult = 1;
    m_deviceTools.multicastAnswer = setting(1, true, 0xEFC00109, 7000);
    VeskSim_ResetCallCounts();
    panel().OnEditMulticast();
    EXPECT_TRUE(m_deviceTools.multicastCalls.back().cameraOpen);
    EXPECT_TRUE(same(panel().GetMulticastInfo(32), m_deviceTools.multicastAnswer));
    EXPECT_EQ(VeskSim_CallCount("VESK_GIGE_SetTransmissionType"), 1u);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(open.size(), 0);

    // A setting the camera refuses (no multicast group): told, and the
    // previous one applied again and kept.
    const _STRUCT_MULTICAST_ kept = panel().GetMulticastInfo(32);
    m_deviceTools.multicastAnswer = setting(0, true, 0x0A000001, 7000);
    VeskSim_ResetCallCounts();
    panel().OnEditMulticast();
    EXPECT_TRUE(same(panel().GetMulticastInfo(32), kept));
    EXPECT_EQ(VeskSim_CallCount("VESK_GIGE_SetTransmissionType"), 2u) << "the refused one, then the old one";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].heading, QStringLiteral("Failed to set multicast."));
    EXPECT_TRUE(boxes[0].content.contains(QStringLiteral("Error Code : 0x")))
        << boxes[0].content.toStdString();
    EXPECT_EQ(boxes[0].icon, 3);
}

// ---- states of opened devices -------------------------------------------------------

TEST_F(DevListTest, ItemStatesAfterEachOperation)
{
    play("3\t1\t0\td.tl=1\td.id=41\td.state=3\td.serial=G41\n"
         "3\t1\t0\td.tl=1\td.id=42\td.state=6\td.serial=G42\n"
         "3\t1\t0\td.tl=1\td.id=43\td.state=1\td.serial=G43\n"
         "3\t4\t0\td.tl=4\td.id=30041\td.state=8\td.serial=U41\td.bcd=768\td.devnum=1\td.ep=129,1,130,131\n"
         "3\t4\t0\td.tl=4\td.id=30042\td.state=13\td.serial=U42\td.bcd=528\td.devnum=1\td.ep=129,1,130,132\n"
         "3\t16\t0\td.tl=16\td.id=50041\td.state=21\td.serial=T41\n");
    // Camera Link cameras have no group in the tree: one is put there by hand.
    auto* linkGroup = new QTreeWidgetItem(&tree());
    linkGroup->setData(0, VeskDeviceTree::ItemTypeRole, int(VeskDeviceTree::ItemCameraLinkRoot));
    linkGroup->setData(0, VeskDeviceTree::ItemIdRole, -1);
    auto* link = new QTreeWidgetItem(linkGroup);
    link->setData(0, VeskDeviceTree::ItemTypeRole, int(VeskDeviceTree::ItemCameraLinkCamera));
    link->setData(0, VeskDeviceTree::ItemIdRole, 40041);
    _LUMO_STRUCT_DEVICE_INFO_ linkRecord {};
    linkRecord.nDeviceID = 40041;
    linkRecord.nDevState = LUMO_CAMERALINK_FREE;
    linkRecord.stDevInfo.nTLayerType = LUMO_INTERFACE_CAMERALINK;
    link->setData(0, VeskDeviceTree::ItemInfoRole, QVariant::fromValue(linkRecord));

    panel().UpdaterMulticast(42, setting(2, true));
    enum Op { Open, Start, Stop, Close };
    struct Case {
        long id;
        Op op;
        unsigned state;
        int bold; // -1: unchanged
    };
    const Case cases[] = {
        { 41, Open, 4, 1 }, // unreachable still opens as connected
        { 41, Start, 5, -1 },
        { 41, Stop, 4, -1 },
        { 41, Close, 1, 0 },
        { 42, Open, 7, 1 }, // another host's multicast stream joined
        { 42, Start, 5, -1 },
        { 42, Stop, 4, -1 }, // back to connected, not to 7
        { 42, Close, 6, 0 }, // still a receiver
        { 43, Open, 4, 1 },
        { 43, Close, 1, 0 },
        { 30041, Open, 10, 1 },
        { 30041, Start, 11, -1 },
        { 30041, Stop, 10, -1 },
        { 30041, Close, 8, 0 },
        { 30042, Open, 15, 1 },
        { 30042, Start, 16, -1 },
        { 30042, Stop, 15, -1 },
        { 30042, Close, 13, 0 },
        { 40041, Open, 19, 1 },
        { 40041, Start, 19, -1 },
        { 40041, Stop, 19, -1 },
        { 40041, Close, 18, 0 },
        { 50041, Open, 22, 1 },
        { 50041, Start, 23, -1 },
        { 50041, Stop, 22, -1 },
        { 50041, Close, 21, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " op " << int(c.op));
        const bool boldBefore = isBold(c.id);
        switch (c.op) {
        case Open:
            panel().OnCameraOpen(c.id);
            break;
        case Start:
            panel().OnStartGrabbing(c.id);
            break;
        case Stop:
            panel().OnStopGrabbing(c.id);
            break;
        case Close:
            panel().OnCameraClose(c.id);
            break;
        }
        EXPECT_EQ(stateOf(c.id), c.state);
        EXPECT_EQ(isBold(c.id), c.bold < 0 ? boldBefore : c.bold == 1);
    }
    // The icon follows the record.
    panel().OnCameraOpen(41);
    const QVariant icon = camera(41)->data(0, Qt::DecorationRole);
    EXPECT_EQ(TreeDump::iconState(icon.value<QIcon>()), 4u);
    // No item: nothing to write, and no failure.
    panel().OnCameraOpen(777);
    panel().OnCameraClose(777);
}

TEST_F(DevListTest, InterfaceStatesAndTheirFeatures)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    QTreeWidgetItem* iface = item(15, Recorded::kInterface0);
    panel().OnGenTLInterfaceOpen(Recorded::kInterface0);
    EXPECT_GE(iface->font(0).weight(), 75);
    EXPECT_EQ(LumoFields::gentlStateWord(
                  recordFrom<_LUMO_GENTL_IF_INFO_>(iface->data(0, VeskDeviceTree::ItemInfoRole))),
        26u);
    panel().OnGenTLInterfaceClose(Recorded::kInterface0);
    EXPECT_LT(iface->font(0).weight(), 75);
    EXPECT_EQ(LumoFields::gentlStateWord(
                  recordFrom<_LUMO_GENTL_IF_INFO_>(iface->data(0, VeskDeviceTree::ItemInfoRole))),
        25u);

    // Grabbing a GenTL device re-reads its interface's lock-dependent features.
    panel().OnStartGrabbing(Recorded::kCxp); // no panel yet: skipped
    COMMONINTERFACE::setFeaturePanel(&m_featurePanel);
    ASSERT_TRUE(addTask(Recorded::kInterface0, true));
    panel().OnStartGrabbing(Recorded::kCxp);
    panel().OnStopGrabbing(Recorded::kCxp);
    panel().OnStartGrabbing(Recorded::kGigeMono);
    FakeFeatureTree* tree = m_featurePanel.tree(Recorded::kInterface0);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->updates.size(), 2u);
    EXPECT_EQ(tree->updates[0].type, int(FEATURES_UPDATE_LOCK_DEPENDENT));
    EXPECT_EQ(tree->updates[0].flags, 14);
    EXPECT_TRUE(tree->updates[0].name.isEmpty());
    EXPECT_FALSE(tree->updates[0].clearCache);
    EXPECT_FALSE(tree->updates[0].skipSelf);
    EXPECT_EQ(m_featurePanel.trees.size(), 1u) << "nothing for a GigE camera";
}

TEST_F(DevListTest, NewGenTLDevicesAreConnectedAsTheyAppear)
{
    CentralStandIn central(panel());
    play("3\t1\t0\td.tl=1\td.id=61\td.state=1\td.serial=G61\n"
         "3\t16\t0\td.tl=16\td.id=50061\td.state=21\td.serial=T61\n");
    ASSERT_TRUE(central.waitEnded(VeskOperateCameraThread::OPERATE_CONNECT_CAMERA, 50061));
    QTest::qWait(50);
    int connects = 0;
    for (const CentralStandIn::Ended& e : central.ended) {
        EXPECT_NE(e.id, 61) << "a new GigE camera is left alone";
        connects += e.id == 50061;
    }
    EXPECT_EQ(connects, 1) << "once per announcement";
}

TEST_F(DevListTest, RemovedAndLostDevicesTakeTheirTasksAlong)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    COMMONINTERFACE::setFeaturePanel(&m_featurePanel);
    QTaskManager* manager = QTaskManager::Instance();
    ASSERT_TRUE(addTask(Recorded::kGigeMono));
    m_featurePanel.featureTree(Recorded::kGigeMono, true);
    FakeFeatureTree* featureTree = m_featurePanel.tree(Recorded::kGigeMono);
    ASSERT_TRUE(addTask(Recorded::kInterface0, true));
    m_featurePanel.featureTree(Recorded::kInterface0, true);

    // A removal round of the GigE camera.
    play("5\t1\t0\td.tl=1\td.id=1\td.state=1\td.serial=VKGM0001\n");
    EXPECT_EQ(camera(Recorded::kGigeMono), nullptr);
    EXPECT_EQ(manager->GetTaskByID(Recorded::kGigeMono, false, false), nullptr);
    EXPECT_EQ(featureTree->readied, 1) << "its readers stopped before it goes";
    EXPECT_TRUE(m_featurePanel.removed.contains(Recorded::kGigeMono));
    EXPECT_EQ(m_featurePanel.tree(-1), nullptr) << "never the placeholder";

    // The interface goes with its producer.
    play("2\t16\t0\ti.kind=16\tg.text=VKCXP-IF0\tg.id=70001\n");
    EXPECT_EQ(item(15, Recorded::kInterface0), nullptr);
    EXPECT_EQ(manager->GetTaskByID(Recorded::kInterface0, true, false), nullptr);
    EXPECT_TRUE(m_featurePanel.removed.contains(Recorded::kInterface0));

    // A lost connection drops the item; the USB camera has no feature tree.
    panel().OnCameraDisconnect(Recorded::kUsb);
    EXPECT_EQ(camera(Recorded::kUsb), nullptr);
    panel().OnCameraDisconnect(4242);
}

TEST_F(DevListTest, UpdatedCamerasFollowTheirRecord)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    // Nothing happens to a camera while the worker runs (the recorded GenTL
    // device is being connected).
    VeskOperateCameraThread::waitForEnding(true);
    QSignalSpy title(&panel(), &QDevListWidget::SigUpdatePreTitle);
    QCameraBasicTask* task = addTask(Recorded::kGigeColour);
    ASSERT_TRUE(task);

    // A new address reaches the task of a camera that is not open.
    tree().setCurrentItem(camera(Recorded::kGigeColour));
    play("4\t1\t0\td.tl=1\td.id=2\td.state=1\td.serial=VKGC0002\td.ip=192.168.10.77\td.mask=255.255.255.0\t"
         "d.answered=192.168.10.2\tn.valid=1\tn.mac=02:00:00:00:00:01\n");
    EXPECT_EQ(task->_GetIP(), 0xC0A80A4Du);
    EXPECT_EQ(title.size(), 1);
    EXPECT_TRUE(infoRows().contains(QStringLiteral("IP Address=192.168.10.77")));

    // Listed under the wrong card now: the item goes, the next round lists
    // it under the right one.
    play("4\t1\t0\td.tl=1\td.id=2\td.state=1\td.serial=VKGC0002\td.ip=192.168.20.77\td.mask=255.255.255.0\t"
         "d.answered=192.168.20.2\tn.valid=1\tn.mac=02:00:00:00:00:02\n");
    EXPECT_EQ(camera(Recorded::kGigeColour), nullptr);
    EXPECT_EQ(title.size(), 1) << "no title for an item that went";
    play("4\t1\t0\td.tl=1\td.id=2\td.state=1\td.serial=VKGC0002\td.ip=192.168.20.77\td.mask=255.255.255.0\t"
         "d.answered=192.168.20.2\tn.valid=1\tn.mac=02:00:00:00:00:02\n");
    ASSERT_NE(camera(Recorded::kGigeColour), nullptr);
    EXPECT_EQ(camera(Recorded::kGigeColour)->parent(), item(5, 80002));
}

// While the worker runs (it may be opening this very camera) an update
// neither hands the task a new record nor moves the item.
TEST_F(DevListTest, UpdateDuringAWorkerBatchLeavesTheTask)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    VeskOperateCameraThread::waitForEnding(true);
    QCameraBasicTask* task = addTask(Recorded::kGigeColour);
    ASSERT_TRUE(task);
    const unsigned ip = task->_GetIP();

    // A slow connect of another camera keeps the worker busy.
    CentralStandIn central(panel());
    VeskSim_SetLatency("VESK_CC_OpenDevice", 600);
    VeskOperateCameraThread::addOperateCamera(
        VeskOperateCameraThread::OPERATE_CONNECT_CAMERA, Recorded::kGigeMono);
    ASSERT_TRUE(QTest::qWaitFor([] { return VeskOperateCameraThread::isOperating(); }, 5000));
    play("4\t1\t0\td.tl=1\td.id=2\td.state=1\td.serial=VKGC0002\td.ip=192.168.20.77\td.mask=255.255.255.0\t"
         "d.answered=192.168.20.2\tn.valid=1\tn.mac=02:00:00:00:00:02\n");
    EXPECT_EQ(task->_GetIP(), ip);
    EXPECT_NE(camera(Recorded::kGigeColour), nullptr) << "not moved";
    ASSERT_TRUE(central.waitEnded(VeskOperateCameraThread::OPERATE_CONNECT_CAMERA, Recorded::kGigeMono));
    VeskSim_SetLatency("VESK_CC_OpenDevice", 0);
}

// A failed connect removes its task on the operation worker while the GUI
// thread looks through the tasks after a camera's close, for the toolbar's
// batch buttons. Each task looked at is held until the look is done: the
// race checker sees a removal that frees a task being read.
TEST_F(DevListTest, TheBatchButtonsLookAtTasksTheWorkerRemoves)
{
    constexpr long kTransient = 990001;
    QTaskManager* manager = QTaskManager::Instance();
    ASSERT_TRUE(manager);
    std::atomic<bool> stop { false };
    std::atomic<int> removed { 0 };
    std::thread worker([&] {
        while (!stop) {
            if (manager->AddTask(kTransient, false))
                manager->DelTaskByID(kTransient, false);
            ++removed;
        }
    });
    QElapsedTimer clock;
    clock.start();
    int looks = 0;
    while (clock.elapsed() < 400 || removed < 100) {
        panel().OnCameraClose(kTransient);
        ++looks;
    }
    stop = true;
    worker.join();
    EXPECT_GT(looks, 10);
    EXPECT_EQ(manager->GetTaskByID(kTransient, false, false), nullptr);
}
