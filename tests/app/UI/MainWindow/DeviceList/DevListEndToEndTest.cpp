// The device list over the real engines, wrapper, virtual cameras, task
// registry, operation worker and camera tasks; the test stands in for the
// central window, which opens what the device list asks for and tells it
// the end of every operation.

#include "DevListFixture.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>

#include <mutex>

namespace {

// Critical log lines of the device list refusing a call off the GUI thread.
std::mutex g_refusedMutex;
QStringList g_refused;
QtMessageHandler g_previous = nullptr;

void catchRefusals(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtCriticalMsg && text.contains(QStringLiteral("refused"))) {
        std::lock_guard<std::mutex> lock(g_refusedMutex);
        g_refused << text;
    }
    if (g_previous)
        g_previous(type, context, text);
}

class DevListEndToEnd : public DevListTest {
protected:
    void SetUp() override
    {
        DevListTest::SetUp();
        g_refused.clear();
        g_previous = qInstallMessageHandler(&catchRefusals);
    }
    void TearDown() override
    {
        qInstallMessageHandler(g_previous);
        DevListTest::TearDown();
    }
    QStringList refused()
    {
        std::lock_guard<std::mutex> lock(g_refusedMutex);
        return g_refused;
    }
    long idOf(const char* serial)
    {
        QTreeWidgetItem* item = cameraBySerial(serial);
        return item ? item->data(0, VeskDeviceTree::ItemIdRole).toInt() : -1;
    }
};

} // namespace

TEST_F(DevListEndToEnd, GigECameraThroughItsStates)
{
    CentralStandIn central(panel());
    rounds(LUMO_INTERFACE_GIGE);
    const long id = idOf(SimCamera::kGigeSerial);
    ASSERT_GE(id, 0);
    EXPECT_EQ(stateOf(id), 1u);

    // The item's button opens it; the worker reads its record and setting
    // from the device list on the GUI thread.
    emit tree().sigRightBtnClicked(id, false);
    ASSERT_TRUE(central.waitEnded(VeskOperateCameraThread::OPERATE_CONNECT_CAMERA, id));
    VeskOperateCameraThread::addOperateCamera(VeskOperateCameraThread::OPERATE_START_GRABBING, id);
    ASSERT_TRUE(central.waitEnded(VeskOperateCameraThread::OPERATE_START_GRABBING, id));
    VeskOperateCameraThread::addOperateCamera(VeskOperateCameraThread::OPERATE_STOP_GRABBING, id);
    ASSERT_TRUE(central.waitEnded(VeskOperateCameraThread::OPERATE_STOP_GRABBING, id));
    // Connected now: the same button closes it.
    emit tree().sigRightBtnClicked(id, false);
    ASSERT_TRUE(central.waitEnded(VeskOperateCameraThread::OPERATE_DISCONNECT_CAMERA, id));

    std::vector<unsigned> states;
    std::vector<bool> bold;
    for (const CentralStandIn::Ended& e : central.ended) {
        EXPECT_FALSE(e.failed) << e.type;
        states.push_back(e.stateAfter);
        bold.push_back(e.boldAfter);
    }
    EXPECT_EQ(states, (std::vector<unsigned> { 4, 5, 4, 1 }));
    EXPECT_EQ(bold, (std::vector<bool> { true, true, true, false }));
    EXPECT_TRUE(refused().isEmpty()) << refused().join(QLatin1Char('\n')).toStdString();

    // A round after the close finds it free and leaves it so.
    rounds(LUMO_INTERFACE_GIGE);
    EXPECT_EQ(stateOf(id), 1u);
}

TEST_F(DevListEndToEnd, AnotherHostsMulticastStreamOpensAsReceiver)
{
    loadDevices(
        "[Device.VKGC0002]\nTransport=GigE\nCategory=0\nModel=VK-GC1920\nMAC=00:1c:2d:10:00:02\n"
        "IP=192.168.10.12\nMask=255.255.255.0\nHostIP=192.168.10.2\nAccessible=0\nOccupiedBy=192.168.10.99\n"
        "Multicast=1\nMulticastIP=239.192.1.5\nMulticastPort=6000\nXML=gige_colour.xml\n"
        "Width=640\nHeight=480\nPixelFormat=Mono8\n");
    CentralStandIn central(panel());
    rounds(LUMO_INTERFACE_GIGE);
    const long id = idOf("VKGC0002");
    ASSERT_GE(id, 0);
    ASSERT_EQ(stateOf(id), unsigned(LUMO_GIGE_MULTICAST_FREE));
    EXPECT_TRUE(panel().IsCameraReceiveMode(id));

    emit tree().sigRightBtnClicked(id, false);
    ASSERT_TRUE(central.waitEnded(VeskOperateCameraThread::OPERATE_CONNECT_CAMERA, id));
    ASSERT_FALSE(central.ended.back().failed);
    EXPECT_EQ(central.ended.back().stateAfter, unsigned(LUMO_GIGE_MULTICAST_CONNECTED));
    const _STRUCT_MULTICAST_ joined = panel().GetMulticastInfo(id);
    EXPECT_EQ(joined.nRole, 2);
    EXPECT_TRUE(joined.bEnable);
    EXPECT_EQ(joined.nGroupAddress, 0xEFC00105u);
    EXPECT_EQ(joined.nPort, 6000u);
    QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false);
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->_IsCameramReceiveMode());

    // Closed again it is still another host's stream.
    emit tree().sigRightBtnClicked(id, false);
    ASSERT_TRUE(central.waitEnded(VeskOperateCameraThread::OPERATE_DISCONNECT_CAMERA, id));
    EXPECT_EQ(stateOf(id), unsigned(LUMO_GIGE_MULTICAST_FREE));
    EXPECT_TRUE(refused().isEmpty()) << refused().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DevListEndToEnd, OpenedInterfaceConnectsItsCamera)
{
    installProducer(true);
    CentralStandIn central(panel());
    rounds(LUMO_INTERFACE_GENTL);
    QTreeWidgetItem* port0 = nullptr;
    QTreeWidgetItem* gentl = item(VeskDeviceTree::ItemGenTLRoot, -1);
    ASSERT_NE(gentl, nullptr);
    for (int i = 0; i < gentl->childCount(); ++i)
        if (recordFrom<_LUMO_GENTL_IF_INFO_>(gentl->child(i)->data(0, VeskDeviceTree::ItemInfoRole))
                .chInterfaceID
            == QByteArray("VKCXP-IF0"))
            port0 = gentl->child(i);
    ASSERT_NE(port0, nullptr);
    const long ifId = port0->data(0, VeskDeviceTree::ItemIdRole).toInt();
    // Nothing of the producer open: switching it off queues nothing.
    emit tree().sigBeforeDeleteCti(m_producer);
    EXPECT_TRUE(central.ended.empty());
    EXPECT_FALSE(VeskOperateCameraThread::isOperating());

    emit tree().itemDoubleClicked(port0, 0);
    ASSERT_TRUE(central.waitEnded(VeskOperateCameraThread::OPERATE_OPEN_INTERFACE, ifId));
    EXPECT_GE(port0->font(0).weight(), 75);
    // The pass behind the interface lists the camera, which connects by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cameraBySerial(SimCamera::kCxpSerial) != nullptr; }, 15000));
    const long camId = idOf(SimCamera::kCxpSerial);
    EXPECT_EQ(cameraBySerial(SimCamera::kCxpSerial)->parent(), port0);
    ASSERT_TRUE(central.waitEnded(VeskOperateCameraThread::OPERATE_CONNECT_CAMERA, camId));
    EXPECT_FALSE(central.ended.back().failed);
    EXPECT_EQ(stateOf(camId), unsigned(LUMO_GENTL_CONNECTED));
    EXPECT_TRUE(isBold(camId));

    // Switching the producer off stops and closes the camera, then the
    // interface, before the producer goes.
    central.ended.clear();
    emit tree().sigBeforeDeleteCti(m_producer);
    std::vector<std::pair<int, long>> order;
    for (const CentralStandIn::Ended& e : central.ended)
        order.emplace_back(e.type, e.id);
    EXPECT_EQ(order,
        (std::vector<std::pair<int, long>> { { VeskOperateCameraThread::OPERATE_STOP_GRABBING, camId },
            { VeskOperateCameraThread::OPERATE_DISCONNECT_CAMERA, camId },
            { VeskOperateCameraThread::OPERATE_CLOSE_INTERFACE, ifId } }));
    EXPECT_LT(port0->font(0).weight(), 75);
    EXPECT_EQ(QTaskManager::Instance()->GetTaskByID(ifId, true, false), nullptr);
    EXPECT_TRUE(refused().isEmpty()) << refused().join(QLatin1Char('\n')).toStdString();
}
