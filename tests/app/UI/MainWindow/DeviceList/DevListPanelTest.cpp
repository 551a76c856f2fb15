// The device list panel over the real device tree fed recorded event
// scripts: the directory, selection and the current camera, the enumeration
// requests, the information pane and the toolbar.

#include "DevListFixture.h"

#include "CameraTaskFixture.h"
#include "TestWait.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QDevListToolBar.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskDeviceInfoTree.h>
#include <VeskListenTools.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomPushButton.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <thread>

namespace {

// Hears the listener bus after the device list does.
class BusListener : public IVeskListen {
public:
    BusListener() { VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel2); }
    // Instances live on a test's stack, so they must leave the bus before they die; otherwise the
    // next broadcast would call a destroyed object.
    ~BusListener() { VeskListenTools::instance()->removeListener(this); }
    void notify(int event, void* data) override
    {
        // The bus carries other events too, and the payload is an untyped pointer. The event is
        // checked before the cast, since its data is an int here and may be something else
        // elsewhere, and null data is skipped.
        if (event == VESK_EVENT_CURRENT_CAMERA && data)
            types.append(*static_cast<int*>(data));
    }
    // Item types in the order they were broadcast. Repeats are kept, so comparing with a
    // one-element list proves that exactly one broadcast was sent.
    QList<int> types;
};

// Plays the part of another window choosing a camera: it changes the system's current camera and
// then tells the bus, without touching the panel or its tree.
void broadcastCurrent(long id, int type)
{
    // The id goes first because the event carries just the type: a listener that looks up the
    // current camera during the notification must find the new one.
    COMMONINTERFACE::setCurrentCameraID(id);
    // The payload is the address of a parameter of this function, valid during the call alone, so
    // a listener has to copy the value inside notify, as BusListener does.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_CURRENT_CAMERA, &type);
}

} // namespace

TEST_F(DevListTest, RegistersAsTheDeviceListAndListener)
{
    EXPECT_EQ(COMMONINTERFACE::devListWidget(), &panel());
    EXPECT_EQ(dynamic_cast<IVeskDeviceList*>(COMMONINTERFACE::devListWidget()), &panel());
    // The central window finds the list's operations on the widget it made.
    EXPECT_EQ(dynamic_cast<IVeskDevListWidget*>(COMMONINTERFACE::devListWidget()), &panel());
    // isVisibleTo tells whether the widget would show if the panel did, so these checks hold
    // although this test puts no window on the screen.
    EXPECT_TRUE(panel().placeholder()->isVisibleTo(&panel()));
    EXPECT_FALSE(panel().deviceInfoTree()->isVisibleTo(&panel()));
    // Every item type but the All item is shown.
    EXPECT_TRUE(item(VeskDeviceTree::ItemAll, -1)->isHidden());
    // An id of -1 addresses the group items, which stand for no single device.
    EXPECT_FALSE(item(VeskDeviceTree::ItemGigERoot, -1)->isHidden());
    EXPECT_EQ(tree().indentation(), 20);
}

TEST_F(DevListTest, DirectoryOfTheRecordedDevices)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    _LUMO_STRUCT_DEVICE_INFO_ device;
    ASSERT_TRUE(panel().GetDeviceInfo(Recorded::kGigeMono, device));
    EXPECT_STREQ(device.stDevInfo.chSerialNumber, "VKGM0001");
    // No recorded device has the id 9999, so the lookup has to report failure instead of handing
    // back an empty record as found.
    EXPECT_FALSE(panel().GetDeviceInfo(9999, device));
    EXPECT_EQ(panel().GetDeviceVector().size(), 6); // four GigE, one USB, one GenTL device
    EXPECT_EQ(panel().GetNetWorkVector().size(), 2);
    _LUMO_NETWORK_ card;
    ASSERT_TRUE(panel().GetNetWorkInfo(Recorded::kCard0, card));
    EXPECT_STREQ(card.chDisplayName, "eth0[192.168.10.2]");
    EXPECT_FALSE(panel().GetNetWorkInfo(Recorded::kGigeMono, card)) << "a camera is no card";
    _LUMO_GENTL_IF_INFO_ iface;
    ASSERT_TRUE(panel().GetGenTLInterfaceInfo(Recorded::kInterface0, iface));
    EXPECT_STREQ(iface.chInterfaceID, "VKCXP-IF0");
    EXPECT_TRUE(panel().IsGenTlInterface(Recorded::kInterface0));
    EXPECT_FALSE(panel().IsGenTlInterface(Recorded::kCard0));
    // The names come from the text of column 0 of the matching item, so they equal what the user
    // reads in the tree; an unknown id gives an empty string, not an error.
    EXPECT_EQ(panel().GetCameraName(Recorded::kGigeMono), camera(Recorded::kGigeMono)->text(0));
    EXPECT_TRUE(panel().GetCameraName(9999).isEmpty());
    EXPECT_EQ(panel().GetInterfaceName(Recorded::kInterface0), item(15, Recorded::kInterface0)->text(0));
    EXPECT_TRUE(panel().GetUSBControllerVector().isEmpty());

    // Only children of the interface with a task count as open devices.
    // The recorded GenTL device is queued for connection as it appears.
    VeskOperateCameraThread::waitForEnding(true);
    // The list starts with a foreign entry: an empty result then proves that the call clears what
    // it was given before adding, and does not append to it.
    QList<long> open { 42 };
    panel().GetAllInterfaceOpenDevice(Recorded::kInterface0, open);
    EXPECT_TRUE(open.isEmpty());
    // Adding a task for the GenTL device is the one change between the two calls, so it alone
    // moves the result from empty to that device's id.
    ASSERT_TRUE(addTask(Recorded::kCxp));
    panel().GetAllInterfaceOpenDevice(Recorded::kInterface0, open);
    EXPECT_EQ(open, QList<long>() << Recorded::kCxp);
}

// A record whose variant is not a device record is not found (the worker
// would otherwise connect an all-zero record of transport 0).
TEST_F(DevListTest, RecordsThatDoNotConvertAreNotFound)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    // Three ways for the conversion to fail, one for each kind of lookup: a string, a plain
    // integer and an invalid variant. The items stay in the tree, so the id is still found and
    // just the record is unusable.
    camera(Recorded::kGigeMono)->setData(0, VeskDeviceTree::ItemInfoRole, QStringLiteral("not a record"));
    item(5, Recorded::kCard0)->setData(0, VeskDeviceTree::ItemInfoRole, 17);
    item(15, Recorded::kInterface0)->setData(0, VeskDeviceTree::ItemInfoRole, QVariant());
    _LUMO_STRUCT_DEVICE_INFO_ device;
    _LUMO_NETWORK_ card;
    _LUMO_GENTL_IF_INFO_ iface;
    EXPECT_FALSE(panel().GetDeviceInfo(Recorded::kGigeMono, device));
    EXPECT_FALSE(panel().GetNetWorkInfo(Recorded::kCard0, card));
    EXPECT_FALSE(panel().GetGenTLInterfaceInfo(Recorded::kInterface0, iface));
    // The damaged camera is left out and the others still come back: six recorded devices less one
    // gives five.
    EXPECT_EQ(panel().GetDeviceVector().size(), 5);
    EXPECT_FALSE(panel().IsCameraReceiveMode(Recorded::kGigeMono));
    // Its state cannot be written either: the item keeps what it holds.
    panel().OnCameraOpen(Recorded::kGigeMono);
    // Opening a camera would normally update the record in its item. Reading the string back shows
    // that no default record was written over it.
    EXPECT_EQ(camera(Recorded::kGigeMono)->data(0, VeskDeviceTree::ItemInfoRole).toString(),
        QStringLiteral("not a record"));
}

// The worker may call the directory from its own thread only through the
// GUI thread: a direct call is refused and touches no item.
TEST_F(DevListTest, DirectoryRefusesOtherThreads)
{
    // The script line adds one GigE camera, id 7, with a multicast address and port. It is the
    // state in which the GUI thread calls below report a receiver and derive a role.
    play("3\t1\t0\td.tl=1\td.id=7\td.state=6\td.serial=MC7\td.mcip=239.192.1.5\td.mcport=6000\t"
         "d.answered=192.168.10.2\n");
    QDevListWidget& list = panel();
    // The starting values are the opposite of what a refusal returns: true for the two flags, some
    // text for the name and port 1 for the structure. An untouched or wrongly filled variable
    // would therefore show up in the checks.
    bool found = true;
    bool receiver = true;
    QString name = QStringLiteral("x");
    _STRUCT_MULTICAST_ derived;
    derived.nPort = 1;
    // The thread captures these locals by reference and makes no assertion itself; it just stores
    // results.
    std::thread worker([&] {
        _LUMO_STRUCT_DEVICE_INFO_ device;
        found = list.GetDeviceInfo(7, device);
        name = list.GetCameraName(7);
        receiver = list.IsCameraReceiveMode(7);
        list.ChangeCameraMulticastInfo(7, derived);
        _STRUCT_MULTICAST_ m;
        // A role is set so that storing this structure would leave a valid variant in the item,
        // which the check on ItemMulticastRole below would catch.
        m.nRole = 1;
        list.UpdaterMulticast(7, m);
    });
    // The join comes before the first check: it guarantees that the worker's writes are finished
    // and visible, and that the captured locals outlive the thread.
    worker.join();
    EXPECT_FALSE(found);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(receiver);
    EXPECT_EQ(derived.nPort, 1u) << "nothing derived";
    EXPECT_FALSE(camera(7)->data(0, VeskDeviceTree::ItemMulticastRole).isValid()) << "nothing stored";
    // The same calls on the GUI thread do their work.
    EXPECT_TRUE(list.IsCameraReceiveMode(7));
    list.ChangeCameraMulticastInfo(7, derived);
    // The derived structure now has a role of 2 where the refused call left it alone, so the
    // earlier result was due to the thread and not to the camera's record.
    EXPECT_EQ(derived.nRole, 2);
    EXPECT_TRUE(camera(7)->data(0, VeskDeviceTree::ItemMulticastRole).isValid());
}

TEST_F(DevListTest, SelectionSetsTheCurrentCameraWithoutEcho)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    BusListener bus;
    // Counts selection changes in the tree. The panel sets the current camera, broadcasts, and
    // hears its own broadcast; a second change here would mean that it answered itself.
    QSignalSpy selections(&tree(), &QTreeWidget::itemSelectionChanged);

    struct Case {
        int type;
        long id;
        long current; // the system's current camera afterwards
        bool placeholder;
    };
    // A card has an id of its own but is no camera, so the current camera becomes -1, while an
    // interface counts as current under its own id. Neighbouring cases select different items, so
    // each step really changes the selection.
    const Case cases[] = {
        { VeskDeviceTree::ItemNetWork, Recorded::kCard0, -1, false },
        { VeskDeviceTree::ItemGenTLInterface, Recorded::kInterface0, Recorded::kInterface0, false },
        { VeskDeviceTree::ItemGigECamera, Recorded::kGigeMono, Recorded::kGigeMono, false },
        { VeskDeviceTree::ItemUSBRoot, -1, -1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Both records are cleared in every round, since the checks below expect exactly one entry
        // from this step.
        bus.types.clear();
        selections.clear();
        // One call starts the whole chain: the tree's selection signal, the panel's handler, the
        // current camera, then the broadcast. It all runs before setCurrentItem returns, so no
        // waiting is needed.
        tree().setCurrentItem(item(c.type, c.id));
        EXPECT_EQ(COMMONINTERFACE::currentCameraID(), c.current);
        EXPECT_EQ(bus.types, QList<int>() << c.type) << "one broadcast with the item's type";
        EXPECT_EQ(selections.size(), 1) << "the panel's own event changes no selection";
        EXPECT_EQ(panel().placeholder()->isVisibleTo(&panel()), c.placeholder);
    }

    // A camera chosen elsewhere: the tree follows, nothing is broadcast back.
    bus.types.clear();
    selections.clear();
    broadcastCurrent(Recorded::kGigeColour, VeskDeviceTree::ItemGigECamera);
    // The opposite direction: the id was set and announced from outside, and the tree had to find
    // the item for it. One entry in the bus record shows that this selection was not announced
    // again.
    EXPECT_EQ(tree().currentItem(), camera(Recorded::kGigeColour));
    EXPECT_EQ(bus.types, QList<int>() << VeskDeviceTree::ItemGigECamera) << "only the sender's event";
    EXPECT_TRUE(infoRows().contains(QStringLiteral("Serial Number=VKGC0002")));
    // An unknown camera selects the GigE group and shows the placeholder;
    // the same event again changes nothing.
    broadcastCurrent(4242, VeskDeviceTree::ItemGigECamera);
    EXPECT_EQ(tree().currentItem(), item(VeskDeviceTree::ItemGigERoot, -1));
    EXPECT_TRUE(panel().placeholder()->isVisibleTo(&panel()));
    // Cleared after the first unknown id, which did move the selection to the group. The repeat
    // finds the group selected already and must cause no further change.
    selections.clear();
    broadcastCurrent(4242, VeskDeviceTree::ItemGigECamera);
    EXPECT_EQ(selections.size(), 0);
    // Falling back to the group is a matter of display; the panel must not replace the sender's id
    // with the group's -1.
    EXPECT_EQ(COMMONINTERFACE::currentCameraID(), 4242) << "the sender's id stays";
}

TEST_F(DevListTest, GesturesBecomeRequests)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    QSignalSpy open(&panel(), &QDevListWidget::SigOnOpenCamera);
    QSignalSpy openIf(&panel(), &QDevListWidget::SigOnOpenGenTLInterface);
    QSignalSpy close(&panel(), &QDevListWidget::SigCloseCamera);
    QSignalSpy command(&panel(), &QDevListWidget::SigToolBarBtnClicked);
    // The tree's signals are emitted directly, without mouse events. Of the four double clicks,
    // the camera yields an open request and the interface its own kind of request; the card and
    // the item with a negative id yield nothing.
    emit tree().itemDoubleClicked(camera(Recorded::kGigeMono), 0);
    emit tree().itemDoubleClicked(item(5, Recorded::kCard0), 0);
    emit tree().itemDoubleClicked(item(15, Recorded::kInterface0), 0);
    // The id is overwritten in the item, so from here on the USB camera is found as -3, a value
    // the panel must not pass on as a camera to open.
    camera(Recorded::kUsb)->setData(0, VeskDeviceTree::ItemIdRole, -3);
    emit tree().itemDoubleClicked(camera(-3), 0);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0][0].value<long>(), Recorded::kGigeMono);
    ASSERT_EQ(openIf.size(), 1);
    EXPECT_EQ(openIf[0][0].toInt(), int(Recorded::kInterface0));

    // The right button: open unless connected.
    emit tree().sigRightBtnClicked(Recorded::kGigeMono, false);
    // The spy keeps its earlier entry, so 2 means one new request: the double click above and this
    // right click, whose second argument says that the camera is not connected.
    EXPECT_EQ(open.size(), 2);
    EXPECT_EQ(close.size(), 0);

    tree().setCurrentItem(camera(Recorded::kGigeColour));
    // The button is enabled by hand because click() does nothing on a disabled button, and the
    // test is about what a click sends, not about when it is allowed.
    panel().toolBar()->button(QDevListToolBar::CommandConnect)->setEnabled(true);
    panel().toolBar()->button(QDevListToolBar::CommandConnect)->click();
    ASSERT_EQ(command.size(), 1);
    // The toolbar's click leaves the panel as a command number with the id of the current camera,
    // here the one selected just above.
    EXPECT_EQ(command[0][0].toInt(), 45);
    EXPECT_EQ(command[0][1].value<long>(), Recorded::kGigeColour);
}

TEST_F(DevListTest, FindCameraByAddressMacAndSerial)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    // The USB camera's record holds the GUID where a GigE record holds its
    // address; read as an address it would be this text.
    const QString usbBytesAsAddress = QStringLiteral("48.67.85.75");
    // One search and its expected result; an id of -1 means that nothing matched.
    struct Case {
        QDevListWidget::FindCameraType type;
        QString value;
        long id;
    };
    // MAC addresses and serial numbers match by exact case: 00:1C finds the camera and 00:1c does
    // not. An empty serial number must find nothing, so a device with a blank field cannot be
    // returned by accident.
    const Case cases[] = {
        { QDevListWidget::FindByIP, QStringLiteral("192.168.10.12"), Recorded::kGigeColour },
        { QDevListWidget::FindByIP, usbBytesAsAddress, -1 },
        { QDevListWidget::FindByMac, QStringLiteral("00:1C:2D:10:00:01"), Recorded::kGigeMono },
        { QDevListWidget::FindByMac, QStringLiteral("00:1c:2d:10:00:01"), -1 },
        { QDevListWidget::FindBySerialNumber, QStringLiteral("VKUC0003"), Recorded::kUsb },
        { QDevListWidget::FindBySerialNumber, QStringLiteral("vkuc0003"), -1 },
        { QDevListWidget::FindBySerialNumber, QString(), -1 },
    };
    // Looked up as the central window does, through the list's operations.
    IVeskDevListWidget* list = dynamic_cast<IVeskDevListWidget*>(COMMONINTERFACE::devListWidget());
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(list->findCamera(c.type, c.value), c.id) << c.type << " " << c.value.toStdString();
}

// Camera Link is asked for only once a caller includes it: a flag for the
// first call alone would leave that caller waiting for ever.
TEST_F(DevListTest, EnumeratedOnceAsksForEachTransportOnce)
{
    QSignalSpy ended(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
    // The first call starts the enumeration and cannot have its result yet. The passes finish
    // while the event loop runs, which is why the following lines poll inside qWaitFor, asking
    // again many times over.
    EXPECT_FALSE(panel().IsEnumDeviceOnce(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel().IsEnumDeviceOnce(false); }, 15000));
    // The first phase excluded Camera Link, and the polling must not have requested it either.
    // Asking with true below then adds just that pass.
    EXPECT_FALSE(tree().hasEnumOnce(LUMO_INTERFACE_CAMERALINK));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel().IsEnumDeviceOnce(true); }, 15000));
    // Time for a surplus pass to end and be counted. Without it, a duplicate request still under
    // way would go unnoticed.
    QTest::qWait(100);
    QList<int> types;
    for (const QList<QVariant>& e : ended)
        types << e[0].toInt();
    // The passes may end in any order, so the types are sorted before they are compared.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, QList<int>() << 1 << 4 << 8) << "one pass of each, however often it was polled";
}

TEST_F(DevListTest, AutomaticRefreshEveryIntervalWhileTheGateIsOpen)
{
    {
        // The true argument asks the fixture for a panel with automatic refresh. The block ends
        // before the panel is reset, so neither this reference nor the spy outlives the widgets
        // they refer to.
        QDevListWidget& list = panel(true);
        EXPECT_TRUE(list.isAutoRefreshRunning());
        EXPECT_EQ(list.autoRefreshIntervalMs(), 30000);
        EXPECT_TRUE(list.refreshGate());
        // The pass asked for at construction.
        QSignalSpy ended(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree().hasEnumOnce(5); }, 15000));
    }
    // The interval is set through a static function before the next panel is made, so the old
    // panel goes first and the new one starts with 200 ms.
    m_panel.reset();
    QDevListWidget::setAutoRefreshIntervalMs(200);
    QDevListWidget& list = panel(true);
    QSignalSpy ended(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
    // Counts finished passes of type 1 alone. A refresh covers more than one transport, so
    // counting every signal would reach three without the timer repeating.
    auto gigeRounds = [&] {
        int n = 0;
        for (const QList<QVariant>& e : ended)
            n += e[0].toInt() == 1;
        return n;
    };
    // The pass requested at construction can supply one round; the remaining two have to come from
    // the timer, so it must have fired more than once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gigeRounds() >= 3; }, 15000)) << "the timer repeats";
    list.SetDetectAutoScan(false);
    EXPECT_FALSE(list.isAutoRefreshRunning());
}

// ---- information pane ----------------------------------------------------------

TEST_F(DevListTest, InformationRowsPerDevice)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    // Records for the edge cases: a card with no address, a camera with a user ID of 21 letters
    // and few other fields, a card whose gateway has all 32 bits set, and an interface with just a
    // name and an identifier.
    play("0\t1\t0\ti.kind=1\ti.id=80009\ti.name=eth9[]\ti.mac=02:00:00:00:00:09\ti.count=0\n"
         "3\t1\t0\td.tl=1\td.id=11\td.state=1\td.serial=VKGX0011\td.user=ABCDEFGHIJKLMNOPQRSTU\t"
         "d.ip=10.0.0.5\td.holder=10.0.0.9\td.answered=192.168.10.2\n"
         "0\t1\t0\ti.kind=1\ti.id=80010\ti.name=eth8[10.1.1.1]\ti.mac=02:00:00:00:00:08\ti.count=1\t"
         "i.ip=10.1.1.1\ti.mask=255.255.0.0\ti.gw=4294967295\n"
         "0\t16\t0\ti.kind=16\tg.text=PLAIN-IF\tg.name=Plain Port\tg.id=70009\n");
    // Rows are written as label=value in the order shown; the first is the heading, which has no
    // value.
    struct Case {
        int type;
        long id;
        QStringList rows;
    };
    // Missing data is treated differently by kind. A GigE camera keeps its rows and shows them
    // empty or as zeros; a card without an address ends after the MAC row, and a GenTL interface
    // drops its empty rows. The gateway 4294967295 must be read as unsigned to give
    // 255.255.255.255.
    const Case cases[] = {
        { 11, Recorded::kGigeMono,
            { "Device Information", "Device user ID=LineA-Top", "Mac Address=00:1C:2D:10:00:01",
                "IP Address=192.168.10.11", "Subnet Mask=255.255.255.0", "Gateway=192.168.10.1",
                "Manufacturer=Vesk", "Model=VK-GM2448", "Serial Number=VKGM0001", "Version=2.1.0",
                "Occupy User IP=0.0.0.0" } },
        // The user ID field holds 16 bytes, even without an ending zero.
        { 11, 11,
            { "Device Information", "Device user ID=ABCDEFGHIJKLMNOP", "Mac Address=00:00:00:00:00:00",
                "IP Address=10.0.0.5", "Subnet Mask=0.0.0.0", "Gateway=0.0.0.0", "Manufacturer=", "Model=",
                "Serial Number=VKGX0011", "Version=", "Occupy User IP=10.0.0.9" } },
        { 12, Recorded::kUsb,
            { "Device Information", "Device user ID=Bench", "Model=VK-UC1280", "Serial Number=VKUC0003",
                "GUID=VK-VKUC0003", "Manufacturer=Vesk", "Version=1.4.0" } },
        { 14, Recorded::kCxp,
            { "Device Information", "Device user ID=CXP", "Display Name=VK-CXP5120 (VKCX0007)",
                "Device ID=VKCXP-IF0-Dev0", "Model=VK-CXP5120", "Serial Number=VKCX0007", "Manufacturer=Vesk",
                "Version=1.0.0" } },
        { 5, Recorded::kCard0,
            { "Interface Information", "Mac Address=02:00:00:00:00:01", "IP Address=192.168.10.2",
                "Subnet Mask=255.255.255.0", "Gateway=192.168.10.1" } },
        { 5, 80009, { "Interface Information", "Mac Address=02:00:00:00:00:09" } },
        { 5, 80010,
            { "Interface Information", "Mac Address=02:00:00:00:00:08", "IP Address=10.1.1.1",
                "Subnet Mask=255.255.0.0", "Gateway=255.255.255.255" } },
        { 15, Recorded::kInterface0,
            { "Interface Information", "Description=Vesk CXP-4 Grabber Port 0", "Device ID=VKCXP-IF0",
                "Device user ID=Grabber0", "Manufacturer=Vesk", "Model=VK-CXP4", "Serial Number=VKG0001-P0",
                "Version=1.2.0" } },
        { 15, 70009, { "Interface Information", "Description=Plain Port", "Device ID=PLAIN-IF" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Types 11 to 14 are the camera items, which the fixture finds by id alone; cards and
        // interfaces need their type as well.
        QTreeWidgetItem* target = c.type >= 11 && c.type <= 14 ? camera(c.id) : item(c.type, c.id);
        ASSERT_NE(target, nullptr);
        tree().setCurrentItem(target);
        EXPECT_EQ(infoRows(), c.rows);
        EXPECT_TRUE(panel().deviceInfoTree()->isVisibleTo(&panel()));
        EXPECT_FALSE(panel().placeholder()->isVisibleTo(&panel()));
    }
}

TEST_F(DevListTest, OnlyValuesCanBeCopied)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    tree().setCurrentItem(camera(Recorded::kGigeMono));
    VeskDeviceInfoTree* pane = panel().deviceInfoTree();
    QTreeWidgetItem* group = pane->topLevelItem(0);
    ASSERT_NE(group, nullptr);
    // A test for bold: 75 is the bold weight on Qt 5's scale, and comparing with at least also
    // accepts heavier ones.
    EXPECT_GE(group->font(0).weight(), 75);
    EXPECT_TRUE(group->isExpanded());
    const QModelIndex groupIndex = pane->model()->index(0, 0);
    // The four indexes cover both columns of the heading and both columns of its first row. Just
    // the last, column 1 below the heading, holds a value worth copying.
    EXPECT_FALSE(pane->isItemEnableCopy(groupIndex));
    EXPECT_FALSE(pane->isItemEnableCopy(pane->model()->index(0, 1)));
    EXPECT_FALSE(pane->isItemEnableCopy(pane->model()->index(0, 0, groupIndex)));
    EXPECT_TRUE(pane->isItemEnableCopy(pane->model()->index(0, 1, groupIndex)));
}

TEST_F(DevListTest, LabelColumnFollowsTheLanguage)
{
    QDevListWidget& list = panel();
    EXPECT_EQ(list.deviceInfoTree()->columnWidth(0), 150);
    // The language has to be set before the event goes out, because the panel picks the column
    // width while it handles the event.
    VeskInterface::setLanguage(QStringLiteral("CH"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&list, &change);
    EXPECT_EQ(list.deviceInfoTree()->columnWidth(0), 130);
    // Besides checking the way back, this restores a setting that is static and would otherwise
    // carry over into later tests.
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    QCoreApplication::sendEvent(&list, &change);
    EXPECT_EQ(list.deviceInfoTree()->columnWidth(0), 150);
}

TEST_F(DevListTest, ChineseTextsAfterALanguageChange)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    tree().setCurrentItem(camera(Recorded::kGigeMono));
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(TARVO_OUTPUT_DIR "/Translation/Client_zh_CN.qm")));
    // The translator is in place before the events are sent, so that handlers fetching their texts
    // again get the translated ones.
    QCoreApplication::installTranslator(&chinese);
    VeskInterface::setLanguage(QStringLiteral("CH"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&panel(), &change);
    QCoreApplication::sendEvent(panel().toolBar(), &change);
    const QStringList rows = infoRows();
    // value(0) gives an empty string for an empty pane, so a failure here is reported as a
    // mismatch and does not end in an out-of-range access.
    EXPECT_EQ(rows.value(0), QStringLiteral("设备信息"));
    EXPECT_TRUE(rows.contains(QStringLiteral("序列号=VKGM0001")))
        << rows.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(panel().deviceInfoTree()->columnWidth(0), 130);
    // Just the beginning is compared, because the connect tip goes on with its shortcut. The batch
    // button below has no shortcut, so its whole text must match.
    EXPECT_TRUE(panel()
                    .toolBar()
                    ->button(QDevListToolBar::CommandConnect)
                    ->toolTip()
                    .startsWith(QStringLiteral("连接相机")));
    EXPECT_EQ(panel().toolBar()->button(QDevListToolBar::CommandBatchStart)->toolTip(),
        QStringLiteral("开始批量采集"));
    // The translator and the language apply to the whole process, so both are put back for the
    // tests that follow.
    QCoreApplication::removeTranslator(&chinese);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
}

// The placeholder's layout follows at once: no event loop runs inside the
// selection handler, so a removal queued before it cannot delete the item
// the handler is showing.
TEST_F(DevListTest, ShowingInformationRunsNoQueuedEvents)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    // Starting on a group leaves the placeholder visible, so the next selection has to swap it for
    // the information pane, the step in which the layout changes.
    tree().setCurrentItem(item(VeskDeviceTree::ItemGigERoot, -1));
    ASSERT_TRUE(panel().placeholder()->isVisibleTo(&panel()));
    bool removed = false;
    // The removal waits in the tree's event queue and runs as soon as something processes events.
    // If the selection handler did so, the item it is working on would be deleted beneath it.
    QMetaObject::invokeMethod(
        &tree(),
        [&] {
            removed = true;
            tree().deleteCameraItem(camera(Recorded::kGigeMono));
        },
        Qt::QueuedConnection);
    tree().setCurrentItem(camera(Recorded::kGigeMono));
    EXPECT_FALSE(removed) << "a queued removal ran inside the handler";
    EXPECT_FALSE(panel().placeholder()->isVisibleTo(&panel()));
    // Row 8 counts from the heading as row 0, then user ID, four address rows, manufacturer and
    // model. Its presence shows that the pane was filled completely without the queue running.
    EXPECT_EQ(infoRows().value(8), QStringLiteral("Serial Number=VKGM0001"));
    // Runs the event loop so that the removal happens now. It must do so before the test returns,
    // since the queued function refers to a local variable.
    QTest::qWait(20);
    EXPECT_TRUE(removed);
    EXPECT_EQ(camera(Recorded::kGigeMono), nullptr);
}

// The information pane takes the height of its rows from a device tree that
// does not need all of its share, until the user drags the line between the
// two: then it keeps the height the user gave it.
TEST_F(DevListTest, InformationPaneTakesItsRowsHeightUntilTheUserSizesIt)
{
    // The panel is really shown here because the test measures splitter sizes and row positions,
    // which need a laid-out window.
    panel().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel()));
    playFile(QStringLiteral("scripts/recorded_start.events"));
    VeskDeviceInfoTree* pane = panel().deviceInfoTree();
    // True when the last row is fully visible: the heading has rows, the pane is not scrolled, and
    // the bottom of the last row lies within the viewport. Without the scroll check, a pane
    // scrolled to its end would pass too.
    const auto lastRowWhole = [pane] {
        const QTreeWidgetItem* heading = pane->topLevelItem(0);
        return heading && heading->childCount() > 0 && pane->verticalScrollBar()->value() == 0
            && pane->visualItemRect(heading->child(heading->childCount() - 1)).bottom()
            <= pane->viewport()->rect().bottom();
    };
    tree().setCurrentItem(camera(Recorded::kGigeMono));
    auto* splitter = panel().findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    const QList<int> start = splitter->sizes();
    ASSERT_EQ(start.size(), 2);
    // A pane far lower than its rows below a tree with room to spare.
    splitter->setSizes({ start[0] + start[1] - 100, 100 });
    tree().setCurrentItem(camera(Recorded::kGigeColour));
    // Right after the selection the pane still has its old height: the adjustment is made later,
    // from the event loop, so the next line waits for it.
    EXPECT_FALSE(lastRowWhole());
    EXPECT_TRUE(TestWait::until(lastRowWhole, 2000));
    // The device tree gave only what it does not need itself.
    EXPECT_EQ(tree().verticalScrollBar()->maximum(), 0);

    // Handle 1 lies between the two widgets; the splitter's handle 0 is not a line the user can
    // drag.
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint from = handle->rect().center();
    // Moving the line down by 120 pixels enlarges the tree and takes the height from the pane
    // below it.
    const QPoint to = from + QPoint(0, 120);
    // Press, move and release go to the handle itself, as in a real drag. The setSizes call above
    // must not count as the user's choice, or the pane would not have grown afterwards.
    QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    // A move names no button as its cause but still reports the left one as held, which makes it
    // part of the drag.
    QMouseEvent move(
        QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &release);
    const QList<int> sized = splitter->sizes();
    // A precondition for the last check: the pane must be too low for its rows, or unchanged sizes
    // would prove nothing because no adjustment would be due.
    ASSERT_FALSE(lastRowWhole());
    tree().setCurrentItem(camera(Recorded::kGigeMono));
    // The adjustment comes late when it comes at all, so the loop runs for a while before the
    // sizes are compared.
    TestWait::pumpFor(100);
    EXPECT_EQ(splitter->sizes(), sized);
}

TEST_F(DevListTest, CollapsedPanelShowsCamerasOnly)
{
    playFile(QStringLiteral("scripts/recorded_start.events"));
    tree().setCurrentItem(camera(Recorded::kGigeMono));
    QDevListWidget& list = panel();
    list.OnSigExpand(false);
    EXPECT_FALSE(list.isExpanded());
    // Without groups to be nested under, the cameras need no indentation and start at the left
    // edge.
    EXPECT_EQ(tree().indentation(), 0);
    EXPECT_FALSE(list.toolBar()->isVisibleTo(&list));
    EXPECT_FALSE(list.deviceInfoTree()->isVisibleTo(&list));
    EXPECT_FALSE(list.placeholder()->isVisibleTo(&list));
    // Cards and groups shrink to zero height and are not hidden, because hiding a tree item would
    // hide the cameras below it as well.
    EXPECT_EQ(item(5, Recorded::kCard0)->sizeHint(0), QSize(0, 0));
    EXPECT_EQ(item(VeskDeviceTree::ItemGigERoot, -1)->sizeHint(0), QSize(0, 0));
    // Cameras get no size hint of their own, so they keep their natural row height.
    EXPECT_FALSE(camera(Recorded::kGigeMono)->data(0, Qt::SizeHintRole).isValid());
    // Selecting meanwhile leaves the pane alone.
    const QStringList before = infoRows();
    tree().setCurrentItem(camera(Recorded::kUsb));
    // The selection moved to the USB camera, yet the rows are still those of the camera chosen
    // before the panel collapsed.
    EXPECT_EQ(infoRows(), before);

    list.OnSigExpand(true);
    EXPECT_EQ(tree().indentation(), 20);
    EXPECT_TRUE(list.toolBar()->isVisibleTo(&list));
    // An invalid size of -1 by -1 is Qt's way of saying that no hint is set, so the row returns to
    // its natural height.
    EXPECT_EQ(item(5, Recorded::kCard0)->sizeHint(0), QSize(-1, -1));
    // Expanding makes up for the selection missed while collapsed: the pane now shows the USB
    // camera without being asked again.
    EXPECT_TRUE(infoRows().contains(QStringLiteral("Serial Number=VKUC0003")));
}

// ---- toolbar -------------------------------------------------------------------

namespace {

// What the toolbar shows at one moment. The enabled flags and the looks are separate, since a
// button can look connected or grabbing whether or not it can be pressed.
struct Look {
    bool connectEnabled;
    bool grabEnabled;
    bool connectedLook;
    bool grabbingLook;
};

Look lookOf(QDevListToolBar* bar)
{
    // The values are assigned by position, so their order must follow the fields of Look; all four
    // are bool, and a swap would compile unnoticed.
    return { bar->button(QDevListToolBar::CommandConnect)->isEnabled(),
        bar->button(QDevListToolBar::CommandGrabbing)->isEnabled(), bar->isConnectedLook(),
        bar->isGrabbingLook() };
}

// Makes a task with a live connection, without the panel taking part. It returns null if adding
// the task, finding the device or connecting fails, so callers assert on the result before using
// it.
QCameraTask* connectTask(long id, unsigned type, const char* serial, bool isInterface = false)
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager->AddTask(id, isInterface);
    if (!task)
        return nullptr;
    // An interface needs a different record and must be marked as one before it connects. Here
    // type is not used, and serial serves just as the task's name.
    if (isInterface) {
        _LUMO_GENTL_IF_INFO_ record {};
        if (!CameraTaskFixture::findInterface(&record))
            return nullptr;
        task->_SetIsGenTLInterface(true);
        task->_SetGenTLInfo(id, record);
    } else {
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!SimCamera::findDevice(type, serial, &record))
            return nullptr;
        task->_SetTaskInfo(id, record);
    }
    task->_SetCameraName(QString::fromLatin1(serial));
    // The record and name are set before this point because connecting works from them. A result
    // of 0 means success; the camera task is handed out in that case alone.
    return task->_ConnectCamera(0) == 0 ? task->_CameraTak() : nullptr;
}

} // namespace

TEST_F(DevListTest, ToolbarShowsTheCurrentCamerasState)
{
    QDevListToolBar* bar = panel().toolBar();
    EXPECT_FALSE(bar->button(QDevListToolBar::CommandBatchStart)->isEnabled());
    // An id of -1 stands for no current camera, which leaves nothing to connect or grab.
    panel().UpdateToolBarBtn(-1);
    Look look = lookOf(bar);
    EXPECT_FALSE(look.connectEnabled);
    EXPECT_FALSE(look.grabEnabled);

    // No task exists for id 12, so it counts as a closed camera: it can be connected, but grabbing
    // has to wait until it is.
    panel().UpdateToolBarBtn(12); // not open
    look = lookOf(bar);
    EXPECT_TRUE(look.connectEnabled);
    EXPECT_FALSE(look.grabEnabled);
    EXPECT_FALSE(look.connectedLook);

    QCameraTask* gige = connectTask(5, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial);
    ASSERT_NE(gige, nullptr);
    panel().UpdateToolBarBtn(5);
    look = lookOf(bar);
    // With an idle connection both buttons work, and the connect button now offers the opposite
    // action, as its tip shows.
    EXPECT_TRUE(look.connectEnabled && look.grabEnabled && look.connectedLook && !look.grabbingLook);
    EXPECT_TRUE(bar->button(QDevListToolBar::CommandConnect)
                    ->toolTip()
                    .startsWith(QStringLiteral("Disconnect Camera")));

    // A grabbing Camera Link camera is not grabbed from here.
    QCameraTask* link = connectTask(40001, LUMO_INTERFACE_CAMERALINK, SimCamera::kCameraLinkSerial);
    ASSERT_NE(link, nullptr);
    // Grabbing is started on the task itself, because the toolbar is expected to refuse it for
    // this camera. The bar must still show the grabbing look, which therefore follows the task's
    // state and not a click.
    ASSERT_EQ(link->StartGrabbing(), 0u);
    panel().UpdateToolBarBtn(40001);
    look = lookOf(bar);
    EXPECT_TRUE(look.connectEnabled);
    EXPECT_FALSE(look.grabEnabled);
    EXPECT_TRUE(look.connectedLook);
    EXPECT_TRUE(look.grabbingLook);
    // The grab is ended here, since the task stays connected while the rest of the test runs.
    link->StopGrabbing();

    // An open GenTL interface: connected look, nothing to grab.
    ASSERT_NE(connectTask(70001, 0, "interface", true), nullptr);
    panel().UpdateToolBarBtn(70001);
    look = lookOf(bar);
    EXPECT_TRUE(look.connectEnabled);
    EXPECT_FALSE(look.grabEnabled);
    EXPECT_TRUE(look.connectedLook);
    EXPECT_FALSE(look.grabbingLook);
}

TEST_F(DevListTest, BatchButtonsWhileACameraIsConnected)
{
    QDevListToolBar* bar = panel().toolBar();
    // True just when both batch buttons are enabled, so one of them lagging behind the other fails
    // the expectations that they are on.
    auto batch = [&] {
        return bar->button(QDevListToolBar::CommandBatchStart)->isEnabled()
            && bar->button(QDevListToolBar::CommandBatchStop)->isEnabled();
    };
    ASSERT_NE(connectTask(1, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial), nullptr);
    // The task is connected first and the panel is told afterwards, so a look at the task manager
    // during the call already finds an open camera.
    panel().OnCameraOpen(1);
    ASSERT_NE(connectTask(30001, LUMO_INTERFACE_USB3, SimCamera::kUsbSerial), nullptr);
    panel().OnCameraOpen(30001);
    EXPECT_TRUE(batch());
    // One of two closed: the other keeps them on.
    QTaskManager::Instance()->DelTaskByID(1, false);
    // The task is gone before the panel hears of the close. One connection is left the first time
    // and none the second, which is when the buttons go off.
    panel().OnCameraClose(1);
    EXPECT_TRUE(batch());
    QTaskManager::Instance()->DelTaskByID(30001, false);
    panel().OnCameraClose(30001);
    EXPECT_FALSE(batch());
}

TEST_F(DevListTest, ToolbarTipsCarryTheShortcuts)
{
    QDevListToolBar* bar = panel().toolBar();
    // The shortcut text is taken from the configuration and not written out, so the test holds
    // whichever key is assigned.
    const QString grab = QLocalCfg::Instance()->GenerateShortCutString(SHORTCUT_KEY_GRABBING, nullptr);
    EXPECT_EQ(bar->button(QDevListToolBar::CommandGrabbing)->toolTip(),
        QStringLiteral("Start Acquisition  ") + grab);
    EXPECT_EQ(
        bar->button(QDevListToolBar::CommandBatchStop)->toolTip(), QStringLiteral("Stop Batch Acquisition"));
    // The grabbing look is set before the tips are rebuilt. Rebuilding must choose the text by the
    // present look: a tip reset to the start text would contradict the stop image checked at the
    // end.
    bar->UpdateContinousShotBtn(true);
    bar->UpdateShortCutTips();
    EXPECT_TRUE(bar->isGrabbingLook()) << "the look stays";
    EXPECT_EQ(bar->button(QDevListToolBar::CommandGrabbing)->toolTip(),
        QStringLiteral("Stop Acquisition  ") + grab);
    EXPECT_EQ(bar->button(QDevListToolBar::CommandGrabbing)->cBackgroundImage(Custom::Normal),
        QStringLiteral(":/VeskToolBarBtn/stop.png"));
}
