// The device tree widget over its real engines: construction, requests,
// round ends, the group and item buttons, devices added by address.

#include "EngineFixture.h"
#include "TreeFixture.h"

#include "DevicesEnum.h"
#include "VeskDeviceTreePrivate.h"

#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomPushButton.h>

#include <QSettings>
#include <QSignalSpy>

namespace {

// Checks a live device tree against simulated cameras and one canned network card. Tests either
// play scripted events into the tree or request engine rounds, then wait for the signal that ends
// a round. Each test starts from reset cameras and a hook that gives new engines the canned
// network. The hook has to be in place before the first call of tree(), because engines are set up
// as the tree is built. Results are read from text dumps, item data, signals, message boxes and
// the loading dialog.
class TreeWidget : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        SimCamera::reset();
        m_net = std::make_shared<CannedNetwork::State>();
        m_net->interfaces = { CannedNetwork::card("eth0", "02:00:00:00:00:01", "192.168.10.2") };
        // The hook holds its own shared pointer to the network state, so the state lives as long
        // as the hook does, and the engines it sets up see the same cards.
        VeskDeviceTreePrivate::setEngineSetup([net = m_net](CDevicesEnum& engine, unsigned int) {
            engine.SetNetworkSource(std::make_unique<CannedNetwork>(net));
        });
    }
    void TearDown() override
    {
        TreeFixture::TearDown();
        // The hook is static and would otherwise reach trees built by later tests; an empty
        // function removes it.
        VeskDeviceTreePrivate::setEngineSetup({});
        SimCamera::reset();
    }
    CustomPushButton* buttonOf(QTreeWidgetItem* item)
    {
        // The item data stores the button's address as an integer. An item without that role
        // converts to 0 and so gives a null pointer. The pointer does not keep the button alive.
        return reinterpret_cast<CustomPushButton*>(
            item->data(0, VeskDeviceTree::ItemRightBtnRole).toULongLong());
    }
    // The top-level groups are looked up with -1 in place of an identifier.
    QTreeWidgetItem* group(VeskDeviceTree::ItemType type) { return tree().findItem(type, -1); }

    std::shared_ptr<CannedNetwork::State> m_net;
};

} // namespace

TEST_F(TreeWidget, ConstructionMakesTheTopLevelItems)
{
    EXPECT_GOLDEN(QStringLiteral("Construction.txt"), dump());
    // The dump covers the items themselves; these checks cover the widget settings it leaves out.
    EXPECT_EQ(tree().currentItem(), group(VeskDeviceTree::ItemGigERoot));
    EXPECT_TRUE(tree().isHeaderHidden());
    EXPECT_EQ(tree().iconSize(), QSize(24, 24));
    EXPECT_EQ(tree().indentation(), 10);
    EXPECT_EQ(tree().cStyleSelector(), QStringLiteral("DeviceTree"));
}

TEST_F(TreeWidget, TwoTreesShareOneIconMapButNotTheirEngines)
{
    QList<CDevicesEnum*> engines;
    // Replaces the fixture's hook, so these engines get no canned network; the test requests no
    // round. It is installed before tree() so that the first tree's engine is caught as well.
    VeskDeviceTreePrivate::setEngineSetup([&](CDevicesEnum& engine, unsigned int type) {
        if (type == LUMO_INTERFACE_GENTL)
            engines << &engine;
    });
    tree();
    ASSERT_EQ(VeskDeviceTreePrivate::g_AllIcons.size(), 27);
    // A QIcon's cache key changes when its contents do, so an equal key after the second tree is
    // built shows that the icon was shared and not loaded again. A size of 27 alone would not show
    // that.
    const qint64 key = VeskDeviceTreePrivate::g_AllIcons.value(4).cacheKey();
    VeskDeviceTree second;
    EXPECT_EQ(VeskDeviceTreePrivate::g_AllIcons.size(), 27);
    EXPECT_EQ(VeskDeviceTreePrivate::g_AllIcons.value(4).cacheKey(), key);
    // Each made its GenTL engine at construction.
    ASSERT_EQ(engines.size(), 2);
    EXPECT_NE(engines[0], engines[1]);
}

TEST_F(TreeWidget, HasEnumOnceCountsOnlyTheFourTransports)
{
    // Each mask is answered true once its waited-for types have all ended a round. Mask 5 is 1
    // (GigE) plus 4 (USB): still false after GigE alone, true after USB. Mask 21 adds 16 (GenTL),
    // which never ends here, so it stays false. In 32 | 4 only the 4 is waited for, and an empty
    // mask is true from the start.
    const struct {
        unsigned int types;
        bool before, afterGigE, afterUsb;
    } cases[] = {
        { 5, false, false, true },
        { 1, false, true, true },
        { 2, true, true, true }, // IEEE 1394 is never waited for
        { 0, true, true, true },
        { 21, false, false, false },
        { 32 | 4, false, false, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(tree().hasEnumOnce(c.types), c.before) << c.types;
    // Code 7 ends a round; the second column is the type whose round it is.
    play("7  1  0");
    for (const auto& c : cases)
        EXPECT_EQ(tree().hasEnumOnce(c.types), c.afterGigE) << c.types;
    // This round ends with an error, and it still counts as having been run once.
    play("7  4  0x90006001");
    for (const auto& c : cases)
        EXPECT_EQ(tree().hasEnumOnce(c.types), c.afterUsb) << c.types;
}

TEST_F(TreeWidget, FindsItemsByTypeAndIdentifier)
{
    // The script makes a card, a GigE camera whose n.mac equals the card's i.mac, and a USB
    // camera. The matching address is what puts camera 1 under card 80001, as checked below.
    play("0  1  0  i.kind=1  i.id=80001  i.name=eth0[1.2.3.4]  i.mac=02:00:00:00:00:01\n"
         "3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S1  n.mac=02:00:00:00:00:01\n"
         "3  4  0  d.tl=4  d.id=30002  d.state=8  d.serial=U2  d.ep=1,2,3,4  d.devnum=2\n");
    EXPECT_EQ(tree().findItem(VeskDeviceTree::ItemGenTLRoot, -1), tree().topLevelItem(3));
    EXPECT_EQ(tree().findItem(VeskDeviceTree::ItemNetWork, 80001)->text(0), QStringLiteral("eth0[1.2.3.4]"));
    EXPECT_EQ(tree().findCameraItem(80001), nullptr); // only a card has it
    EXPECT_EQ(tree().findCameraItem(30002)->parent(), group(VeskDeviceTree::ItemUSBRoot));
    EXPECT_EQ(tree().findCameraItem(1)->parent(), tree().findItem(VeskDeviceTree::ItemNetWork, 80001));
    // Camera 1 exists but as a GigE camera: the item type has to match as well as the identifier.
    EXPECT_EQ(tree().findItem(VeskDeviceTree::ItemUSBCamera, 1), nullptr);
    EXPECT_EQ(tree().getCameraSerial(tree().findCameraItem(1)), QStringLiteral("S1"));
    EXPECT_EQ(tree().getCameraSerial(group(VeskDeviceTree::ItemGigERoot)), QString());
    EXPECT_TRUE(tree().isCameraItem(tree().findCameraItem(30002)));
    EXPECT_FALSE(tree().isCameraItem(nullptr));
    EXPECT_FALSE(tree().isNetWorkCameraConnected(nullptr));
}

// A failed round of the GenTL engine: the loading dialog closes, the failure
// is shown, and only after the box is closed is the round's end announced and
// the engine let go on. The engine's rounds never fail on their own here, so
// the test turns the end of the first round into a failure on its way to the
// tree.
TEST_F(TreeWidget, FailedGenTLRoundIsShownBeforeItsEndIsAnnounced)
{
    tree();
    // Cuts the tree's own path from signal to slot, so that the lambda below is the only way in;
    // with both connected, events would be handled twice.
    QObject::disconnect(&tree(), &VeskDeviceTree::sigEventSink, &tree(), &VeskDeviceTree::onEventSink);
    QStringList order;
    int begins = 0;
    QObject::connect(
        &tree(), &VeskDeviceTree::sigEventSink, &tree(),
        [&](const QVariant& iface, const QVariant& device, int code, int error, int type) {
            if (type == LUMO_INTERFACE_GENTL && code == LUMO_ENUM_BEGIN)
                order << QStringLiteral("begin %1").arg(++begins);
            // The counter goes up at each begin, so only the end that follows the first begin is
            // altered; the second round's end passes through with its own error code.
            if (type == LUMO_INTERFACE_GENTL && code == LUMO_ENUM_END && begins == 1)
                error = int(GRABWIRE_E_FUNC_ABSENT);
            // Delivery stays queued, as in the connection it replaces, so the slot still runs from
            // the event loop of the tree's thread.
            tree().onEventSink(iface, device, code, error, type);
        },
        Qt::QueuedConnection);
    MessageBoxCloser closer(300);
    // Records the state at the moment of the announcement. "loading=0 boxes=1 open=0" means that
    // the loading dialog is gone and that the box has been both shown and closed.
    QObject::connect(&tree(), &VeskDeviceTree::sigFinishEnumOnce, &tree(), [&](int type) {
        order << QStringLiteral("finish %1 loading=%2 boxes=%3 open=%4")
                     .arg(type)
                     .arg(CustomLoadingDialog::isLoading(4097))
                     .arg(closer.texts().size())
                     .arg(closer.isOpen());
    });
    tree().updateDeviceTypes(LUMO_INTERFACE_GENTL, true, true, true);
    EXPECT_TRUE(CustomLoadingDialog::isLoading(4097));
    EXPECT_EQ(CustomLoadingDialog::loadingDialog(4097)->cTextLabel()->text(),
        QStringLiteral("Searching for GenTL devices with the computer..."));
    tree().updateDeviceTypes(LUMO_INTERFACE_GENTL, true, true, false); // waits behind the first
    // Two rounds give four entries, a begin and a finish each. "begin 2" must come after the first
    // finish: had the engine gone on while the box was open, the two would be swapped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() >= 4; }, 10000)) << order.join(" | ").toStdString();
    EXPECT_EQ(order,
        QStringList({ "begin 1", "finish 16 loading=0 boxes=1 open=0", "begin 2",
            "finish 16 loading=0 boxes=1 open=0" }));
    // Still one box after both rounds, since the second one succeeded.
    ASSERT_EQ(closer.texts().size(), 1);
    EXPECT_EQ(closer.texts().first(),
        squeezed(QStringLiteral("Enumeration failed./")
            + VeskInterface::GenerateErrorDesc(int(GRABWIRE_E_FUNC_ABSENT))
            + VeskInterface::IntCode2DisplayCode(GRABWIRE_E_FUNC_ABSENT)));
    EXPECT_TRUE(tree().hasEnumOnce(LUMO_INTERFACE_GENTL));
}

TEST_F(TreeWidget, OnlyCameraLinkAndGenTLFailuresAreShown)
{
    MessageBoxCloser closer;
    QSignalSpy finished(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
    // Types 1, 4 and 8 fail and 16 succeeds, so the single box belongs to type 8. All four ends
    // are announced in script order, which puts type 8 at index 2.
    play("7  1  0x90006001\n7  4  0x90006001\n7  8  0x90006001\n7  16  0\n");
    EXPECT_EQ(closer.texts().size(), 1);
    ASSERT_EQ(finished.size(), 4);
    EXPECT_EQ(finished[2][0].toInt(), 8);
}

TEST_F(TreeWidget, GroupButtonsRequestRounds)
{
    QSignalSpy before(&tree(), &VeskDeviceTree::sigBeforeRefreshBtnClicked);
    QSignalSpy finished(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
    buttonOf(group(VeskDeviceTree::ItemGenTLRoot))->click();
    // The signal is emitted within click() itself, so no event loop has to run before this check.
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(before[0][0].toInt(), 16);
    EXPECT_TRUE(CustomLoadingDialog::isLoading(4097));
    EXPECT_EQ(CustomLoadingDialog::loadingDialog(4097)->cTextLabel()->text(),
        QStringLiteral("Searching for GenTL devices with the computer..."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 10000));
    EXPECT_FALSE(CustomLoadingDialog::isLoading(4097));

    // With enumeration off a refresh button still starts a round, whose
    // cards and cameras change nothing; its end is still announced.
    tree().setEnableEnumDevices(false);
    // Taken just before the round, as the state that the round must leave untouched.
    const QString dumped = dump();
    buttonOf(group(VeskDeviceTree::ItemGigERoot))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, 10000));
    EXPECT_EQ(finished[1][0].toInt(), 1);
    EXPECT_EQ(before[1][0].toInt(), 1);
    EXPECT_TRUE(tree().hasEnumOnce(LUMO_INTERFACE_GIGE));
    EXPECT_EQ(dump(), dumped);
    // ... while a request through the tree does nothing.
    tree().updateDeviceTypes(LUMO_INTERFACE_USB3, true, true, false);
    // Nothing signals that a request was ignored, so the test leaves time for a round to end and
    // then checks that the count has not moved.
    QTest::qWait(200);
    EXPECT_EQ(finished.size(), 2);

    tree().setEnableEnumDevices(true);
    buttonOf(group(VeskDeviceTree::ItemUSBRoot))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 3; }, 10000));
    EXPECT_EQ(before[2][0].toInt(), 4);
    QTreeWidgetItem* usb = group(VeskDeviceTree::ItemUSBRoot);
    QStringList serials;
    for (int i = 0; i < usb->childCount(); ++i)
        serials << tree().getCameraSerial(usb->child(i));
    // The cameras ignored while enumeration was off do not block later rounds: the USB group now
    // holds exactly its one camera. On failure the whole tree is printed.
    EXPECT_EQ(serials, QStringList({ QString::fromLatin1(SimCamera::kUsbSerial) })) << dump().toStdString();
}

TEST_F(TreeWidget, ItemButtonsNameTheirDeviceOrInterface)
{
    play("3  1  0  d.tl=1  d.id=1  d.state=1  d.serial=S1\n"
         "0  16  0  i.kind=16  g.text=IF0  g.name=Port 0  g.pidx=1  g.id=70001\n");
    QSignalSpy clicked(&tree(), &VeskDeviceTree::sigRightBtnClicked);
    buttonOf(tree().findCameraItem(1))->click();
    buttonOf(tree().findItem(VeskDeviceTree::ItemGenTLInterface, 70001))->click();
    ASSERT_EQ(clicked.size(), 2);
    // The signal carries the identifier and a flag that is false for a camera and true for an
    // interface.
    EXPECT_EQ(clicked[0][0].value<long>(), 1L);
    EXPECT_FALSE(clicked[0][1].toBool());
    EXPECT_EQ(clicked[1][0].value<long>(), 70001L);
    EXPECT_TRUE(clicked[1][1].toBool());
    // A deleted camera's button goes with it.
    QPointer<CustomPushButton> button = buttonOf(tree().findCameraItem(1));
    tree().deleteCameraItem(tree().findCameraItem(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.isNull(); }, 1000));
    // A null item must be accepted without effect.
    tree().deleteCameraItem(nullptr);
}

// A camera added by address is announced on the GUI thread, inside the call.
TEST_F(TreeWidget, RemoteCameraIsListedWhenTheCallReturns)
{
    QSignalSpy added(&tree(), &VeskDeviceTree::sigNewDeviceItem);
    _LUMO_STRUCT_DEVICE_INFO_ record;
    // Fields not set below have to be zero, as the record is passed on whole.
    std::memset(&record, 0, sizeof record);
    record.stDevInfo.nTLayerType = LUMO_INTERFACE_GIGE;
    record.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp = 0xC0A80A0B; // 192.168.10.11
    const long id = tree().addRemoteDevice(record);
    ASSERT_GT(id, 0);
    // No event loop has run since the call, so a queued announcement would not be counted yet.
    ASSERT_EQ(added.size(), 1);
    QTreeWidgetItem* item = tree().findCameraItem(id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(tree().getCameraSerial(item), QString::fromLatin1(SimCamera::kGigeSerial));
    // Asked again: the same camera, no second item.
    EXPECT_EQ(tree().addRemoteDevice(record), id);
    EXPECT_EQ(added.size(), 1);
    // Nobody answers there.
    std::memset(&record, 0, sizeof record);
    record.stDevInfo.nTLayerType = LUMO_INTERFACE_GIGE;
    // Only the last byte differs from the camera's address: 0xFE (254) instead of 0x0B (11). The
    // failure is reported as -1.
    record.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp = 0xC0A80AFE;
    EXPECT_EQ(tree().addRemoteDevice(record), -1);
}

TEST_F(TreeWidget, AcknowledgeModeIsHandedToTheSdk)
{
    // The "0" rows put the SDK back to mode 0, so that a 1 in the next row must come from that
    // row. A missing key and the unreadable "two" both fall back to 1. For "7" the call is still
    // made, but the mode stays at the 0 set by the row before.
    const struct {
        const char* value; // null: no key
        unsigned int mode;
    } cases[] = {
        { "0", 0 }, { nullptr, 1 }, { "0", 0 }, { "two", 1 }, { "0", 0 },
        { "7", 0 }, // handed on; the SDK refuses a mode it does not know
    };
    for (const auto& c : cases) {
        {
            // The inner block ends the life of the settings object, which writes the file out
            // before the tree below reads it.
            QSettings local(
                VeskInterface::programDataPath() + QStringLiteral("/LocalConfig.ini"), QSettings::IniFormat);
            if (c.value)
                local.setValue(QStringLiteral("General/EunmAckMode"), QString::fromLatin1(c.value));
            else
                local.remove(QStringLiteral("General/EunmAckMode"));
        }
        const uint64_t calls = VeskSim_CallCount("VESK_GIGE_SetDiscoveryMode");
        // A fresh tree for each row, since the mode is handed over during construction; the call
        // count must rise by exactly one.
        VeskDeviceTree tree;
        EXPECT_EQ(VeskSim_CallCount("VESK_GIGE_SetDiscoveryMode"), calls + 1);
        EXPECT_EQ(VeskSim_DiscoveryMode(), c.mode) << (c.value ? c.value : "none");
    }
}
