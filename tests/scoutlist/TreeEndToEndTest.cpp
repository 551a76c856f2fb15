// The device tree over the real engines, wrapper and virtual cameras, with
// the virtual GenTL producer in the producer folder under a name that loads
// by default, and canned network cards.

#include "EngineFixture.h"
#include "TreeFixture.h"

#include "CDefaultCtiSelWidget.h"
#include "DevicesEnum.h"
#include "VeskDeviceTreePrivate.h"

#include <QSignalSpy>

namespace {

class TreeEndToEnd : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        SimCamera::reset();
        m_net = std::make_shared<CannedNetwork::State>();
        m_net->interfaces = { CannedNetwork::card("eth0", "02:00:00:00:00:01", "192.168.10.2"),
            CannedNetwork::card("eth1", "02:00:00:00:00:02", "192.168.20.2") };
        m_net->routes = QStringLiteral("0.0.0.0 192.168.10.1 0.0.0.0 UG 100 0 0 eth0\n");
        VeskDeviceTreePrivate::setEngineSetup([net = m_net](CDevicesEnum& engine, unsigned int) {
            engine.SetNetworkSource(std::make_unique<CannedNetwork>(net));
        });
        m_producer = SimCamera::installProducer(
            CDefaultCtiSelWidget::GetCtiDir().toStdString(), "VeskFG_SimCXP.cti");
        ASSERT_FALSE(m_producer.empty());
    }
    void TearDown() override
    {
        TreeFixture::TearDown();
        VeskDeviceTreePrivate::setEngineSetup({});
        SimCamera::reset();
    }
    void rounds(unsigned int types, bool requeue = true)
    {
        QSignalSpy finished(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
        int expected = 0;
        for (unsigned int flag : { 1u, 4u, 8u, 16u })
            expected += (types & flag) ? 1 : 0;
        tree().updateDeviceTypes(types, true, requeue, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == expected; }, 15000));
    }
    QTreeWidgetItem* camera(const char* serial)
    {
        QTreeWidgetItemIterator it(&tree());
        for (; *it; ++it)
            if (tree().getCameraSerial(*it) == QLatin1String(serial))
                return *it;
        return nullptr;
    }

    std::shared_ptr<CannedNetwork::State> m_net;
    std::string m_producer;
};

} // namespace

TEST_F(TreeEndToEnd, CamerasInterfacesUnplugAndOpenedInterface)
{
    // One after the other: identifiers are issued in the order cameras are
    // first seen, and engines of different types run side by side.
    rounds(LUMO_INTERFACE_GIGE);
    rounds(LUMO_INTERFACE_USB3);
    rounds(LUMO_INTERFACE_GENTL);
    EXPECT_TRUE(tree().hasEnumOnce(21));
    // All three at once still gives every transport its round.
    rounds(LUMO_INTERFACE_GIGE | LUMO_INTERFACE_USB3 | LUMO_INTERFACE_GENTL);
    EXPECT_GOLDEN(QStringLiteral("EndToEnd_FirstRounds.txt"), dump());
    QTreeWidgetItem* gige = camera(SimCamera::kGigeSerial);
    ASSERT_NE(gige, nullptr) << dump().toStdString();
    EXPECT_EQ(gige->parent()->text(0), QStringLiteral("eth0[192.168.10.2]"));
    ASSERT_NE(camera(SimCamera::kUsbSerial), nullptr);
    EXPECT_EQ(camera(SimCamera::kCameraLinkSerial), nullptr); // no Camera Link group
    QTreeWidgetItem* gentl = tree().findItem(VeskDeviceTree::ItemGenTLRoot, -1);
    ASSERT_EQ(gentl->childCount(), 2);
    const int gigeId = gige->data(0, VeskDeviceTree::ItemIdRole).toInt();

    // Unplugged: gone at the next round; plugged in again: back with its id.
    ASSERT_EQ(VeskSim_Unplug(SimCamera::kGigeSerial), 0);
    rounds(LUMO_INTERFACE_GIGE);
    EXPECT_EQ(camera(SimCamera::kGigeSerial), nullptr);
    EXPECT_EQ(tree().findCameraItem(gigeId), nullptr);
    ASSERT_EQ(VeskSim_Replug(SimCamera::kGigeSerial), 0);
    rounds(LUMO_INTERFACE_GIGE);
    ASSERT_NE(camera(SimCamera::kGigeSerial), nullptr);
    EXPECT_EQ(camera(SimCamera::kGigeSerial)->data(0, VeskDeviceTree::ItemIdRole).toInt(), gigeId);

    // A connected camera outlives its unplugging, as the device list relies on.
    QTreeWidgetItem* usb = camera(SimCamera::kUsbSerial);
    auto record = recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(usb->data(0, VeskDeviceTree::ItemInfoRole));
    record.nDevState = LUMO_USB3_CONNECTED;
    usb->setData(0, VeskDeviceTree::ItemInfoRole, QVariant::fromValue(record));
    tree().setCameraItemIcon(usb, LUMO_USB3_CONNECTED);
    ASSERT_EQ(VeskSim_Unplug(SimCamera::kUsbSerial), 0);
    rounds(LUMO_INTERFACE_USB3);
    EXPECT_EQ(camera(SimCamera::kUsbSerial), usb);
    ASSERT_EQ(VeskSim_Replug(SimCamera::kUsbSerial), 0);

    // An interface opened by the program and handed over lists its camera.
    QTreeWidgetItem* port0 = nullptr;
    for (int i = 0; i < gentl->childCount(); ++i)
        if (recordFrom<_LUMO_GENTL_IF_INFO_>(gentl->child(i)->data(0, VeskDeviceTree::ItemInfoRole))
                .chInterfaceID
            == QByteArray("VKCXP-IF0"))
            port0 = gentl->child(i);
    ASSERT_NE(port0, nullptr);
    auto ifRecord = recordFrom<_LUMO_GENTL_IF_INFO_>(port0->data(0, VeskDeviceTree::ItemInfoRole));
    Grabwire owner;
    void* handle = nullptr;
    ASSERT_EQ(owner.OpenGenTLInterface(&handle, &ifRecord), 0u);
    tree().setGenTLInterfaceHandle(port0->data(0, VeskDeviceTree::ItemIdRole).toInt(), handle);
    rounds(LUMO_INTERFACE_GENTL, false);
    QTreeWidgetItem* cxp = camera(SimCamera::kCxpSerial);
    ASSERT_NE(cxp, nullptr) << dump().toStdString();
    EXPECT_EQ(cxp->parent(), port0);
    EXPECT_EQ(cxp->data(0, VeskDeviceTree::ItemTypeRole).toInt(), int(VeskDeviceTree::ItemGenTLCamera));
    EXPECT_GOLDEN(QStringLiteral("EndToEnd_OpenedInterface.txt"), dump());

    tree().setGenTLInterfaceHandle(port0->data(0, VeskDeviceTree::ItemIdRole).toInt(), nullptr);
    owner.CloseGenTLInterface(handle);
}
