// The device list's context menu and the commands it carries out itself,
// over the real tree fed event scripts, the real task registry, and fakes
// of the feature panel, device tools and analysis tools.

#include "DevListFixture.h"

#include "ShellFixture.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskShortcutKeys.h>

#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskFunction.h>
#include <scoutlist/LumoRecordFields.h>
#include <skinkit/CustomMenu.h>

#include <QAddCameraWidget.h>
#include <VeskBuildInControlWidget.h>

#include <skinkit/CustomLabel.h>
#include <skinkit/CustomListWidget.h>

#include <QAction>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>

#include <CTreeStringItemValue.h>
#include <QPropertyLineEdit.h>
#include <VeskPropertyTreeItem.h>
#include <VeskRenameUserId.h>

namespace {

// Cards, groups and one camera of each kind: GigE 71 and 74 (under eth0), a
// virtual GigE 72, GigE 73 of category 2, USB 30071, GenTL device 50071 on
// interface 70071.
const char kDevices[]
    = "0\t1\t0\ti.kind=1\ti.id=80071\ti.name=eth0[192.168.10.2]\ti.mac=02:00:00:00:00:01\t"
      "i.count=1\ti.ip=192.168.10.2\ti.mask=255.255.255.0\ti.gw=3232238081\n"
      "3\t1\t0\td.tl=1\td.id=71\td.state=1\td.serial=G71\td.category=0\td.ip=192.168.10.71\t"
      "d.mask=255.255.255.0\td.gw=192.168.10.1\td.ipcfg=83886080\td.answered=192.168.10.2\t"
      "n.valid=1\tn.mac=02:00:00:00:00:01\tn.mask=255.255.0.0\n"
      "3\t1\t0\td.tl=1\td.id=74\td.state=1\td.serial=G74\td.category=0\td.answered=192.168.10.2\t"
      "n.valid=1\tn.mac=02:00:00:00:00:01\n"
      "3\t1\t0\td.tl=1\td.id=72\td.state=1\td.serial=G72\td.category=1\n"
      "3\t1\t0\td.tl=1\td.id=73\td.state=1\td.serial=G73\td.category=2\td.ip=10.1.2.73\t"
      "d.mask=255.255.0.0\td.answered=192.168.10.2\n"
      "3\t4\t0\td.tl=4\td.id=30071\td.state=8\td.serial=U71\td.bcd=768\td.devnum=1\td.ep=129,1,130,131\n"
      "0\t16\t0\ti.kind=16\tg.text=IF71\tg.name=Port 71\tg.id=70071\n"
      "3\t16\t0\td.tl=16\td.id=50071\td.state=21\td.serial=T71\tdg.text=IF71\tdg.id=70071\n";

// Menu entries as shown: the text, and " (off)" for a disabled one.
QStringList shownEntries(CustomMenu* menu)
{
    // Walks the actions in menu order, leaving out separators and hidden ones, so a test compares
    // the whole menu at once. An action's text may hold a tab and a shortcut; the suffix comes
    // after both.
    QStringList out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible())
            out << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return out;
}

// A connected task of a virtual camera under the item's identifier.
QCameraTask* openAs(long id, unsigned type, const char* serial)
{
    // Registers a task under the given identifier, fills it with the record of a simulated camera
    // and connects it. The identifier and the camera need not match: item 50071, a GenTL device,
    // is opened with the simulated GigE camera. Returns null when the task, the record or the
    // connection fails.
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager->AddTask(id, false);
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!task || !SimCamera::findDevice(type, serial, &record))
        return nullptr;
    task->_SetTaskInfo(id, record);
    task->_SetCameraName(QString::fromLatin1(serial));
    return task->_ConnectCamera(0) == 0 ? task->_CameraTak() : nullptr;
}

// Fixture with a shown panel whose tree holds the devices of kDevices. menuOf() opens the real
// context menu and reads it, while choose() skips the menu and triggers an entry directly, so a
// command can be tested even where its entry is disabled.
class DevListCommands : public DevListTest {
protected:
    void SetUp() override
    {
        DevListTest::SetUp();
        // The recorded GenTL device would be connected by the worker.
        panel().resize(320, 900);
        // The panel needs a size and has to be shown, because menuOf() takes its click positions
        // from the laid-out rows of the tree.
        panel().show();
        play(kDevices);
        // First the worker ends, then the short wait lets the event loop deliver what it posted,
        // and then the boxes are cleared. In another order a late message box could be counted by
        // a test that expects none.
        VeskOperateCameraThread::waitForEnding(true);
        QTest::qWait(10);
        boxes.clear(); // the worker's report of the GenTL device it could not open
    }
    // The menu of an item (none: empty space), as it opens; empty when no
    // menu opens.
    QStringList menuOf(QTreeWidgetItem* target, bool* shown = nullptr)
    {
        CustomMenu* menu = panel().contextMenu();
        bool opened = false;
        QStringList entries;
        // Reads the entries at the moment the menu is about to show, when they have been set for
        // this item. The close is put off with a zero timer because the menu is not open yet; the
        // timer fires once events are processed again, so no user is needed to dismiss it.
        auto connection = QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
            opened = true;
            entries = shownEntries(menu);
            QTimer::singleShot(0, menu, &QMenu::close);
        });
        // An item scrolled out of view has a rectangle outside the viewport, so it is brought into
        // view before its centre is taken. For empty space the tree scrolls to the GigE group, and
        // the point lies three pixels above the lower edge.
        tree().scrollToItem(target ? target : item(VeskDeviceTree::ItemGigERoot, -1));
        const QPoint pos
            = target ? tree().visualItemRect(target).center() : QPoint(5, tree().viewport()->height() - 3);
        // Emitting the signal by hand replaces the right click. The position is in viewport
        // coordinates, as visualItemRect() gives them.
        emit tree().customContextMenuRequested(pos);
        // The lambda holds references to locals of this call, so it must not stay connected: the
        // next popup would write into variables that no longer exist.
        QObject::disconnect(connection);
        // Tells a menu that did not open from one that opened without entries; the returned list
        // is empty in both cases.
        if (shown)
            *shown = opened;
        return entries;
    }
    QString grab(const char* text)
    {
        // Builds the expected acquisition entry from the shortcut configured at the time of the
        // call, so these comparisons hold for whatever keys are set.
        return QString::fromLatin1(text) + QLatin1Char('\t')
            + QLocalCfg::Instance()->GenerateShortCutString(SHORTCUT_KEY_GRABBING, nullptr);
    }
    void choose(QDevListWidget::MenuEntry entry, QTreeWidgetItem* current)
    {
        // The current item comes first, because the commands act on it. The menu's signal is then
        // emitted directly, which does not ask whether the action is enabled: GVCP settings can be
        // chosen for camera 71 while it is closed, although its menu shows that entry as off.
        tree().setCurrentItem(current);
        emit panel().contextMenu()->triggered(panel().menuAction(entry));
    }
};

} // namespace

// Compares whole menus, so a missing, extra or misplaced entry fails as well as a wrong enabled
// state. The same items are looked at closed, then connected, one of them also grabbing, and at
// last in the collapsed panel.
TEST_F(DevListCommands, MenuByItemCategoryAndState)
{
    // A Camera Link camera: the tree has no group of its own for them.
    auto* linkGroup = new QTreeWidgetItem(&tree());
    // The menu is chosen by the type and identifier stored in the item, so hand-made items with
    // these roles are enough to stand for a Camera Link group and its camera.
    linkGroup->setData(0, VeskDeviceTree::ItemTypeRole, int(VeskDeviceTree::ItemCameraLinkRoot));
    linkGroup->setData(0, VeskDeviceTree::ItemIdRole, -1);
    auto* link = new QTreeWidgetItem(linkGroup, { QStringLiteral("Line scan") });
    link->setData(0, VeskDeviceTree::ItemTypeRole, int(VeskDeviceTree::ItemCameraLinkCamera));
    link->setData(0, VeskDeviceTree::ItemIdRole, 40071);

    const QString stay = QStringLiteral("Stick to Top ");
    // For a closed GigE camera, changing the address and the multicast settings are on, and so is
    // sticking to the top. The other entries are off until the camera is connected.
    const QStringList closedGige = { grab("Start Acquisition") + " (off)", "Modify IP", "Multicast Settings",
        "Rename User ID (off)", stay, "GVCP Settings (off)", "GVSP Settings (off)", "Event Monitor (off)",
        "Save GenICam XML (off)", "Dead Pixel Correction (off)" };
    EXPECT_EQ(menuOf(camera(71)), closedGige);
    // A virtual device has no address, stream or correction entries.
    EXPECT_EQ(menuOf(camera(72)),
        QStringList(
            { grab("Start Acquisition") + " (off)", "Rename User ID (off)", "Save GenICam XML (off)" }));
    EXPECT_EQ(menuOf(camera(73)), closedGige) << "another device has them";
    EXPECT_EQ(menuOf(camera(30071)),
        QStringList({ grab("Start Acquisition") + " (off)", "Rename User ID (off)", stay,
            "U3V Transfer Setting (off)", "Event Monitor (off)", "Save GenICam XML (off)" }));
    EXPECT_EQ(menuOf(camera(50071)),
        QStringList({ grab("Start Acquisition") + " (off)", "Save GenICam XML (off)", "Upgrade Firmware" }));
    EXPECT_EQ(menuOf(item(15, 70071)),
        QStringList({ "Event Monitor (off)", "Save GenICam XML (off)", "Upgrade Firmware" }))
        << "no producer removal for a built-in one";
    EXPECT_EQ(menuOf(item(5, 80071)), QStringList({ "Add Remote Camera" }));
    EXPECT_EQ(menuOf(link), QStringList({ stay, "Save GenICam XML (off)", "Baud Rate Settings" }));

    // No menu for groups, the GenTL group and empty space.
    for (QTreeWidgetItem* group :
        { item(VeskDeviceTree::ItemGigERoot, -1), item(VeskDeviceTree::ItemUSBRoot, -1),
            item(VeskDeviceTree::ItemGenTLRoot, -1), static_cast<QTreeWidgetItem*>(nullptr) }) {
        // Starts as true, so the check passes just when menuOf() has set it to false.
        bool shown = true;
        menuOf(group, &shown);
        EXPECT_FALSE(shown) << (group ? group->text(0).toStdString() : "empty space");
    }

    // Open and grabbing.
    QCameraTask* gige = openAs(71, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial);
    ASSERT_NE(gige, nullptr);
    // Whether correction is offered depends on the simulated camera, so the expected text is taken
    // from the camera itself. While it grabs, the entry is off in either case.
    const QString dpc = gige->IsSupportDpc() ? "Dead Pixel Correction" : "Dead Pixel Correction (off)";
    // Connecting turns the closed menu around: the settings that need a connection come on, and
    // Modify IP goes off. Multicast stays on until grabbing starts.
    EXPECT_EQ(menuOf(camera(71)),
        QStringList({ grab("Start Acquisition"), "Modify IP (off)", "Multicast Settings", "Rename User ID",
            stay, "GVCP Settings", "GVSP Settings", "Event Monitor", "Save GenICam XML", dpc }));
    ASSERT_EQ(gige->StartGrabbing(), 0u);
    EXPECT_EQ(menuOf(camera(71)),
        QStringList({ grab("Stop Acquisition"), "Modify IP (off)", "Multicast Settings (off)",
            "Rename User ID", stay, "GVCP Settings", "GVSP Settings", "Event Monitor", "Save GenICam XML",
            "Dead Pixel Correction (off)" }));
    gige->StopGrabbing();
    ASSERT_NE(openAs(30071, LUMO_INTERFACE_USB3, SimCamera::kUsbSerial), nullptr);
    EXPECT_EQ(menuOf(camera(30071)),
        QStringList({ grab("Start Acquisition"), "Rename User ID", stay, "U3V Transfer Setting",
            "Event Monitor", "Save GenICam XML" }));
    // Here connecting enables saving the XML and disables the baud rate. Firmware upgrade of a
    // GenTL device or interface follows the same pattern and is on only while the item is closed.
    ASSERT_NE(openAs(40071, LUMO_INTERFACE_CAMERALINK, SimCamera::kCameraLinkSerial), nullptr);
    EXPECT_EQ(menuOf(link), QStringList({ stay, "Save GenICam XML", "Baud Rate Settings (off)" }));
    ASSERT_NE(openAs(50071, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial), nullptr);
    EXPECT_EQ(menuOf(camera(50071)),
        QStringList({ grab("Start Acquisition"), "Save GenICam XML", "Upgrade Firmware (off)" }));
    ASSERT_NE(ShellFixture::openInterface(70071, QStringLiteral("Port 71")), nullptr);
    EXPECT_EQ(menuOf(item(15, 70071)),
        QStringList({ "Event Monitor", "Save GenICam XML", "Upgrade Firmware (off)" }));

    // Collapsed, cameras offer their connect entry too.
    panel().OnSigExpand(false);
    EXPECT_EQ(menuOf(camera(72)),
        QStringList({ "Connect Camera", grab("Start Acquisition") + " (off)", "Rename User ID (off)",
            "Save GenICam XML (off)" }));
    // Camera 71 is still connected from above and 72 was not opened, so the same first entry shows
    // both of its texts.
    EXPECT_EQ(menuOf(camera(71)).value(0), QStringLiteral("Disconnect Camera"));
    panel().OnSigExpand(true);
}

TEST_F(DevListCommands, AcquisitionEntryCarriesItsShortcut)
{
    QLocalCfg::Instance()->SetGrabbingModifierKey(VeskShortcutKeys::kCtrl);
    QLocalCfg::Instance()->SetGrabbingShortcutKey('G');
    // The text is spelled out here instead of built with grab(), which uses the generator and
    // could not show a change in its format. The menu was not told of the new keys; it picks them
    // up when it opens.
    EXPECT_EQ(menuOf(camera(71)).value(0), QStringLiteral("Start Acquisition\tCtrl + G (off)"));
}

TEST_F(DevListCommands, StayTopIsStoredAndMovesTheItem)
{
    QTreeWidgetItem* card = item(5, 80071);
    QTreeWidgetItem* usb = camera(30071);
    choose(QDevListWidget::MenuStayTop, usb);
    // The list holds serial numbers, not item identifiers: camera 30071 is stored as U71.
    EXPECT_EQ(QLocalCfg::Instance()->GetStayTopCameras(), QStringList({ "U71" }));
    // Reads the file through its own settings object, without a save call before it, so the choice
    // must have been written when the entry was chosen.
    QSettings stored(
        VeskInterface::programDataPath() + QStringLiteral("/LocalConfig.ini"), QSettings::IniFormat);
    EXPECT_TRUE(stored.value(QStringLiteral("StayTop/Cameras")).toString().contains(QStringLiteral("U71")));
    EXPECT_TRUE(camera(30071)->data(0, VeskDeviceTree::ItemStayTopRole).toBool());
    EXPECT_EQ(menuOf(camera(30071)).value(2), QStringLiteral("Cancel Sticking to Top"));
    // A camera under a card goes to the card's top.
    ASSERT_GT(card->indexOfChild(camera(74)), 0);
    choose(QDevListWidget::MenuStayTop, camera(74));
    EXPECT_EQ(card->indexOfChild(camera(74)), 0);
    // The same entry chosen a second time takes the camera off the list again. U71 goes and G74,
    // added in between, stays.
    choose(QDevListWidget::MenuStayTop, camera(30071));
    EXPECT_EQ(QLocalCfg::Instance()->GetStayTopCameras(), QStringList({ "G74" }));
    EXPECT_FALSE(camera(30071)->data(0, VeskDeviceTree::ItemStayTopRole).toBool());
}

TEST_F(DevListCommands, ForwardedEntriesCarryTheCurrentItem)
{
    QSignalSpy forwarded(&panel(), &QDevListWidget::SigToolBarBtnClicked);
    // Entries the panel does not carry out itself but passes on as a signal with a command number
    // and the item's identifier. All are tried on one USB camera, also those its menu does not
    // have, since choose() does not open the menu.
    const QDevListWidget::MenuEntry entries[]
        = { QDevListWidget::MenuConnect, QDevListWidget::MenuGrabbing, QDevListWidget::MenuModifyIP,
              QDevListWidget::MenuMulticast, QDevListWidget::MenuRename, QDevListWidget::MenuEventMonitor,
              QDevListWidget::MenuSaveXml, QDevListWidget::MenuAddRemote, QDevListWidget::MenuBaudRate };
    for (QDevListWidget::MenuEntry e : entries)
        choose(e, camera(30071));
    QList<int> commands;
    for (const QList<QVariant>& f : forwarded) {
        commands << f[0].toInt();
        EXPECT_EQ(f[1].value<long>(), 30071);
    }
    // Listed in the order of the entries above, so each number belongs to the entry at the same
    // place: connecting gives 45, Modify IP 51 and the baud rate 58. A change on one side has to
    // be made on the other.
    EXPECT_EQ(commands, QList<int>({ 45, 46, 51, 52, 53, 54, 55, 57, 58 }));
}

TEST_F(DevListCommands, TransportDialogsAndTheirFailures)
{
    // Not registered: nothing happens.
    choose(QDevListWidget::MenuGVCP, camera(71));
    EXPECT_TRUE(boxes.empty());

    COMMONINTERFACE::setDeviceTools(&m_deviceTools);
    COMMONINTERFACE::setAnalysisTools(&m_analysisTools);
    choose(QDevListWidget::MenuGVCP, camera(71));
    choose(QDevListWidget::MenuGVSP, camera(71));
    choose(QDevListWidget::MenuU3VTransfer, camera(30071));
    choose(QDevListWidget::MenuDeadPixel, camera(71));
    EXPECT_EQ(m_deviceTools.gvcp, QList<long>({ 71 }));
    EXPECT_EQ(m_deviceTools.gvsp, QList<long>({ 71 }));
    EXPECT_EQ(m_deviceTools.usbTransfer, QList<long>({ 30071 }));
    EXPECT_EQ(m_analysisTools.deadPixel, QList<long>({ 71 }));
    // The dialog gets the panel as its parent.
    EXPECT_EQ(m_analysisTools.parents.value(0), &panel());
    EXPECT_TRUE(boxes.empty());

    // A failing first read: the error instead of the dialog.
    m_deviceTools.gvcpResult = 0x90006206;
    choose(QDevListWidget::MenuGVCP, camera(71));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].heading, QStringLiteral("Operation failed."));
    EXPECT_EQ(boxes[0].content,
        VeskInterface::GenerateErrorDesc(int(0x90006206)) + QStringLiteral("\r\n")
            + VeskInterface::IntCode2DisplayCode(0x90006206));
    EXPECT_EQ(boxes[0].icon, 3);
}

TEST_F(DevListCommands, FirmwareDialogClosesTheGateUntilItGoes)
{
    COMMONINTERFACE::setDeviceTools(&m_deviceTools);
    choose(QDevListWidget::MenuFirmware, camera(50071));
    ASSERT_EQ(m_deviceTools.firmwareDialogs.size(), 1);
    // A QPointer turns null when the dialog is deleted, which lets the test check that it is gone
    // without touching freed memory.
    QPointer<QWidget> first = m_deviceTools.firmwareDialogs[0];
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isModal());
    EXPECT_EQ(m_deviceTools.firmwareDevices, QList<long>({ 50071 }));
    // The refresh gate is closed for as long as a firmware dialog exists, so no enumeration pass
    // runs during an upgrade.
    EXPECT_FALSE(panel().refreshGate());
    // Asked again: the earlier dialog goes first; an interface gets its own mode.
    choose(QDevListWidget::MenuFirmware, item(15, 70071));
    EXPECT_TRUE(first.isNull());
    // A device is handed over by its identifier, 50071, but an interface by the text of its
    // record, IF71.
    EXPECT_EQ(m_deviceTools.firmwareInterfaces, QStringList({ "IF71" }));
    // The first dialog went away while the second was being opened. Its end must not leave the
    // gate open under the second one.
    EXPECT_FALSE(panel().refreshGate());
    // Closed by the user: it deletes itself and the gate opens.
    m_deviceTools.firmwareDialogs[1]->close();
    // Gives the event loop a turn, because a dialog that deletes itself on closing may do so only
    // after close() has returned.
    QTest::qWait(10);
    EXPECT_TRUE(m_deviceTools.firmwareDialogs[1].isNull());
    EXPECT_TRUE(panel().refreshGate());
    // While the gate is closed, the automatic pass does not run.
    choose(QDevListWidget::MenuFirmware, camera(50071));
    QSignalSpy rounds(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
    QDevListWidget::setAutoRefreshIntervalMs(50);
    panel().SetDetectAutoScan(true);
    // At an interval of 50 ms, 400 ms leave room for about eight passes, so a count of 0 means
    // they were held back and not merely late.
    QTest::qWait(400);
    EXPECT_EQ(rounds.size(), 0);
    // Deleted outright this time, not closed: the gate must follow the dialog's end, however it
    // comes. With the scan still switched on, passes then start without another request.
    delete m_deviceTools.firmwareDialogs[2].data();
    EXPECT_TRUE(panel().refreshGate());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rounds.size() >= 2; }, 15000));
    // Stops the automatic scan before the last case, so no pass runs into its check of the gate.
    panel().SetDetectAutoScan(false);
    // A dialog that cannot be built leaves the gate open.
    m_deviceTools.firmwareBuildable = false;
    choose(QDevListWidget::MenuFirmware, camera(50071));
    EXPECT_TRUE(panel().refreshGate());
}

TEST_F(DevListCommands, ModifyIPOfACameraThisProgramHasNotOpened)
{
    QSignalSpy rounds(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
    // Not registered: the gate stays open, no pass.
    choose(QDevListWidget::MenuModifyIP, camera(71));
    panel().OnModifiedIP();
    EXPECT_TRUE(panel().refreshGate());

    COMMONINTERFACE::setDeviceTools(&m_deviceTools);
    // Starts as true, so the false expected below also shows that the callback ran while the
    // dialog was open.
    bool gateDuringDialog = true;
    m_deviceTools.forceIPResult = 1;
    m_deviceTools.duringDialog = [&] { gateDuringDialog = panel().refreshGate(); };
    // OnModifiedIP() takes the camera from the current item, whereas ForceDeviceIP(), used further
    // down, is given an identifier.
    tree().setCurrentItem(camera(71));
    panel().OnModifiedIP();
    EXPECT_FALSE(gateDuringDialog) << "no pass while the dialog is open";
    ASSERT_EQ(m_deviceTools.forceIP.size(), 1u);
    const FakeDeviceTools::ForceIPCall& ip = m_deviceTools.forceIP[0];
    EXPECT_EQ(ip.id, 71);
    EXPECT_TRUE(ip.deviceFree);
    // A camera under its card: the card's side of the link.
    EXPECT_EQ(ip.info.nFlags, 83886080u);
    EXPECT_EQ(ip.info.nDeviceIp, 0xC0A80A47u);
    EXPECT_EQ(ip.info.nDeviceMask, 0xFFFFFF00u);
    EXPECT_EQ(ip.info.nDeviceGateway, 0xC0A80A01u);
    EXPECT_EQ(ip.info.nNetIp, 0xC0A80A02u);
    EXPECT_EQ(ip.info.nNetMask, 0xFFFF0000u);
    EXPECT_EQ(ip.info.reserved[0], 0);
    // The dialog had a task to work with; the one made for it is gone.
    EXPECT_NE(ip.taskDuringDialog, nullptr);
    // The panel adds a task for the dialog when the camera has none and has to take it away
    // afterwards; otherwise the camera would stay registered without anyone using it.
    EXPECT_EQ(QTaskManager::Instance()->GetTaskByID(71, false, false), nullptr);
    EXPECT_TRUE(panel().refreshGate());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rounds.size() >= 2; }, 15000)) << "a pass after the dialog";

    // Another category: the device's own address and mask.
    panel().ForceDeviceIP(73);
    EXPECT_EQ(m_deviceTools.forceIP[1].info.nNetIp, 0x0A010249u);
    EXPECT_EQ(m_deviceTools.forceIP[1].info.nNetMask, 0xFFFF0000u);

    // A task that was there stays there: someone else owns it.
    QCameraBasicTask* owned = addTask(71);
    panel().ForceDeviceIP(71);
    EXPECT_EQ(m_deviceTools.forceIP[2].taskDuringDialog, owned);
    EXPECT_EQ(QTaskManager::Instance()->GetTaskByID(71, false, false), owned);

    // A dialog that cannot be built: gate open again, no pass.
    QTaskManager::Instance()->DelTaskByID(71, false);
    VeskOperateCameraThread::waitForEnding(true);
    // The passes the two dialogs above asked for end before the count
    // starts: on a loaded machine they came after it.
    for (int seen = -1, waited = 0; seen != rounds.size() && waited < 15000; waited += 1000) {
        seen = rounds.size();
        QTest::qWait(1000);
    }
    rounds.clear();
    m_deviceTools.forceIPResult = -1;
    panel().ForceDeviceIP(71);
    EXPECT_TRUE(panel().refreshGate());
    // The temporary task must go on this path too, where the dialog did not come up.
    EXPECT_EQ(QTaskManager::Instance()->GetTaskByID(71, false, false), nullptr);
    QTest::qWait(200);
    EXPECT_EQ(rounds.size(), 0);
    // No record: nothing.
    panel().ForceDeviceIP(4242);
    // Four calls so far: one through OnModifiedIP() and three through ForceDeviceIP(), the one
    // that could not be built among them. The unknown identifier 4242 must not add a fifth.
    EXPECT_EQ(m_deviceTools.forceIP.size(), 4u);
}

TEST_F(DevListCommands, RenameWritesTheUserIdThroughTheFeatureTree)
{
    COMMONINTERFACE::setFeaturePanel(&m_featurePanel);
    addTask(71);
    // The panel asks for the feature tree of the same camera, so whatever is put into this fake is
    // what the rename command finds and writes to.
    auto* tree71 = static_cast<FakeFeatureTree*>(m_featurePanel.featureTree(71, false));
    VeskPropertyTreeItem node;
    // The tag name decides which kind of value the node has. The cast below checks that it is the
    // string kind, which carries the text and the maximum length.
    node.setTagName(QStringLiteral("String"));
    auto* value = dynamic_cast<CTreeStringItemValue*>(node.value());
    ASSERT_NE(value, nullptr);
    value->m_strValue = QStringLiteral("Old");
    value->m_nMaxLength = 8;
    tree71->items.insert(QStringLiteral("DeviceUserID"), &node);

    struct Case {
        const char* what;
        unsigned status;
        bool told;
        bool pass;
    };
    // A pass is expected in all three rows, after a refused write as well. Only the skipped write
    // brings up a message box.
    const Case cases[] = {
        { "written", 0, false, true },
        { "skipped", IVeskFeatureTree::kStatusWriteSkipped, true, true },
        { "refused", 0x90006206, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes and writes pile up across the rows, so both are emptied; the counts below are for
        // one rename each.
        boxes.clear();
        tree71->writes.clear();
        tree71->writeResult = c.status;
        // Lets the worker finish what the row before started, before the new spy begins to count
        // rounds.
        VeskOperateCameraThread::waitForEnding(true);
        QSignalSpy rounds(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
        QString shown;
        // Has to be set up before the command is called, because OnRenameUserID() opens a modal
        // dialog and does not return until it is answered. The editor's text is read before it is
        // replaced, to check that the old name was offered.
        ShellFixture::answerModal("VeskRenameUserId", [&](QWidget* w) {
            auto* dialog = static_cast<VeskRenameUserId*>(w);
            shown = dialog->editor()->text();
            // Seven bytes fit (the node's length less one); the two-byte
            // character that would cross that is left out whole.
            dialog->editor()->setText(QStringLiteral("ABCDEFé"));
            dialog->accept();
        });
        tree().setCurrentItem(camera(71));
        panel().OnRenameUserID();
        EXPECT_EQ(shown, QStringLiteral("Old"));
        // Fatal on failure, since the lines below read the first write and would go past the end
        // of an empty list.
        ASSERT_EQ(tree71->writes.size(), 1u);
        EXPECT_EQ(tree71->writes[0].item, &node);
        // In UTF-8 the six letters take 6 bytes and é takes 2, so the text has 8 where 7 are
        // allowed. Cutting at byte 7 would split é, so 6 bytes remain.
        EXPECT_EQ(tree71->writes[0].value.toString(), QStringLiteral("ABCDEF"));
        EXPECT_TRUE(tree71->writes[0].updateItem);
        EXPECT_EQ(boxes.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(boxes[0].heading, QStringLiteral("The device user ID was not changed."));
        }
        if (c.pass) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return rounds.size() >= 2; }, 15000));
        } else {
            EXPECT_FALSE(QTest::qWaitFor([&] { return rounds.size() > 0; }, 300));
        }
    }

    // Cancelled: nothing is written and no pass is asked for.
    tree71->writes.clear();
    VeskOperateCameraThread::waitForEnding(true);
    QSignalSpy rounds(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
    // Rejecting replaces the handler that typed a name. The dialog still opens, but what follows
    // it must not happen.
    ShellFixture::answerModal("VeskRenameUserId", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    tree().setCurrentItem(camera(71));
    panel().OnRenameUserID();
    EXPECT_TRUE(tree71->writes.empty());
    // Waits 300 ms for a round that must not come; the wait ends early, and the test fails, as
    // soon as one is seen.
    EXPECT_FALSE(QTest::qWaitFor([&] { return rounds.size() > 0; }, 300));
}

// The menu and the dialogs of the commands take the program's Chinese texts
// on a language change; menu entries are set again at every popup.
TEST_F(DevListCommands, ChineseTextsOfTheMenuAndDialogs)
{
    QTranslator chinese;
    // The translation is loaded from the build's output folder, so the Client_zh_CN.qm file has to
    // be there before this test runs.
    ASSERT_TRUE(chinese.load(QStringLiteral(TARVO_OUTPUT_DIR "/Translation/Client_zh_CN.qm")));
    QCoreApplication::installTranslator(&chinese);
    // The translator and the program's language setting are two separate things and are switched
    // together here. The page list width of 160, for one, belongs to the CH setting.
    VeskInterface::setLanguage(QStringLiteral("CH"));
    const QStringList entries = menuOf(camera(71));
    // Compares the beginning alone, up to the tab: the shortcut and the mark for a disabled entry
    // follow it.
    EXPECT_TRUE(entries.value(0).startsWith(QStringLiteral("开始采集\t"))) << entries.value(0).toStdString();
    EXPECT_EQ(entries.value(1), QStringLiteral("修改IP"));
    EXPECT_EQ(entries.value(4), QStringLiteral("置顶"));
    EXPECT_EQ(menuOf(item(5, 80071)), QStringList({ QStringLiteral("添加远程相机") }));

    QAddCameraWidget add(&panel());
    ASSERT_TRUE(add.InitWidget());
    QStringList labels;
    // Looks through all labels for the text instead of picking one by name, so the check does not
    // depend on how the dialog is laid out.
    for (CustomLabel* label : add.findChildren<CustomLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("相机IP地址："))) << labels.join(' ').toStdString();

    // Built while Chinese is active, so its texts must be right from the start, without a language
    // change event.
    VeskBuildInControlWidget buildIn(&panel());
    EXPECT_EQ(buildIn.windowTitle(), QStringLiteral("内置控制"));
    EXPECT_EQ(buildIn.pageList()->item(0)->text(), QStringLiteral("     相机过滤"));
    EXPECT_EQ(buildIn.pageList()->width(), 160);

    QCoreApplication::removeTranslator(&chinese);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    QEvent change(QEvent::LanguageChange);
    // The dialog is still open to change after it was built: with the translator gone and the
    // language back to ENG, the event makes it set its texts again, and the title can be read
    // right after the call.
    QCoreApplication::sendEvent(&buildIn, &change);
    EXPECT_EQ(buildIn.windowTitle(), QStringLiteral("Build-In Control"));
}
