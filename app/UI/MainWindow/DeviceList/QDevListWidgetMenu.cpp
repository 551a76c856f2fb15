// The device list's context menu and the device commands it carries out
// itself: stay on top, the transport dialogs, removal of an imported
// producer, firmware update, dead-pixel correction, modify IP and rename.
// Every other entry goes to the central window's dispatcher.

#include "QDevListWidget.h"

#include "COMMONINTERFACE.h"
#include "IVeskAnalysisTools.h"
#include "IVeskDeviceTools.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QTaskManager.h"
#include "VeskDeviceItemRecord.h"
#include "VeskSkippedStep.h"

#include <basekit/VeskErrorDefine.h>
#include <scoutlist/LumoRecordFields.h>
#include <scoutlist/VeskDeviceTree.h>
#include <skinkit/CustomMenu.h>

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QTreeWidgetItem>

#include <cstring>
#include <new>

namespace {

// Ties a slot of m_pMenuActions to the id stored in its action and to the separator after it.
// InitContextMenu walks the rows in order, so a row's position is its place in the menu.
struct EntryInfo {
    QDevListWidget::MenuEntry entry;
    // Must agree with the switch in OnRBtnClicked: 59 to 65 have a case there, while the remaining
    // ids, such as 45 or 57, fall to its default and leave through SigToolBarBtnClicked.
    int command;
    bool separatorAfter;
};

// Menu order, command ids and separators.
const EntryInfo kEntries[] = {
    { QDevListWidget::MenuConnect, 45, false },
    { QDevListWidget::MenuGrabbing, 46, true },
    { QDevListWidget::MenuModifyIP, 51, false },
    { QDevListWidget::MenuMulticast, 52, false },
    { QDevListWidget::MenuRename, 53, true },
    { QDevListWidget::MenuStayTop, 59, true },
    { QDevListWidget::MenuU3VTransfer, 60, false },
    { QDevListWidget::MenuGVCP, 61, false },
    { QDevListWidget::MenuGVSP, 62, false },
    { QDevListWidget::MenuDeleteCti, 63, false },
    { QDevListWidget::MenuEventMonitor, 54, false },
    { QDevListWidget::MenuSaveXml, 55, false },
    { QDevListWidget::MenuAddRemote, 57, false },
    { QDevListWidget::MenuBaudRate, 58, false },
    { QDevListWidget::MenuFirmware, 64, false },
    { QDevListWidget::MenuDeadPixel, 65, false },
};

// The context string has to stay the same as in the QT_TRANSLATE_NOOP marks of SetMenuTexts; with
// another context the lookup finds no translation and returns the English source text.
QString menuText(const char* text)
{
    return QCoreApplication::translate("VeskDevListWidget", text);
}

// 0 not connected, 1 connected, 2 grabbing; a camera without a task or
// connection counts as not connected.
int cameraState(long id, QCameraTask** connection = nullptr)
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(id, false, false) : nullptr;
    QCameraTask* camera = task ? task->_CameraTak() : nullptr;
    // Written even when there is no connection, so a caller that asks for the pointer gets null
    // and never keeps a stale value.
    if (connection)
        *connection = camera;
    return camera ? camera->GetCameraState() : 0;
}

// Builds the detail part of a message box: the description on the first line, the display code on
// the second.
QString errorDetail(unsigned status)
{
    return VeskInterface::GenerateErrorDesc(static_cast<int>(status)) + QStringLiteral("\r\n")
        + VeskInterface::IntCode2DisplayCode(status);
}

// The flag is a static of the calling site and is passed by reference, so each site keeps its own
// record of having logged. The result may be null and callers have to test it.
IVeskDeviceTools* deviceTools(bool& logged, const char* step)
{
    IVeskDeviceTools* tools = COMMONINTERFACE::deviceTools();
    if (!tools)
        logSkippedStep(logged, step);
    return tools;
}

} // namespace

// Creates the menu and its actions once; later openings only change texts, visibility and
// enabling. A failed allocation returns false with the menu partly built, which is why the request
// handler tests the slots again. A new MenuEntry needs a row in kEntries, or its slot gets no
// action here.
bool QDevListWidget::InitContextMenu()
{
    m_pContextMenu = new (std::nothrow) CustomMenu(this);
    if (!m_pContextMenu)
        return false;
    for (const EntryInfo& e : kEntries) {
        auto* action = new (std::nothrow) QAction(this);
        if (!action)
            return false;
        // The only link from an action back to its command: OnRBtnClicked reads this number, not
        // the slot or the text.
        action->setData(e.command);
        m_pMenuActions[e.entry] = action;
        m_pContextMenu->addAction(action);
        if (e.separatorAfter)
            m_pContextMenu->addSeparator();
    }
    SetMenuTexts();
    return true;
}

// Puts back the neutral texts. It runs at creation and again before each menu is prepared, which
// wipes what the previous item left, such as "Disconnect Camera" or the shortcut added to the
// acquisition entry.
void QDevListWidget::SetMenuTexts()
{
    const struct {
        MenuEntry entry;
        const char* text;
    } texts[] = {
        { MenuConnect, QT_TRANSLATE_NOOP("VeskDevListWidget", "Connect Camera") },
        { MenuGrabbing, QT_TRANSLATE_NOOP("VeskDevListWidget", "Start Acquisition") },
        { MenuModifyIP, QT_TRANSLATE_NOOP("VeskDevListWidget", "Modify IP") },
        { MenuMulticast, QT_TRANSLATE_NOOP("VeskDevListWidget", "Multicast Settings") },
        { MenuRename, QT_TRANSLATE_NOOP("VeskDevListWidget", "Rename User ID") },
        { MenuStayTop, QT_TRANSLATE_NOOP("VeskDevListWidget", "Stick to Top ") },
        { MenuU3VTransfer, QT_TRANSLATE_NOOP("VeskDevListWidget", "U3V Transfer Setting") },
        { MenuGVCP, QT_TRANSLATE_NOOP("VeskDevListWidget", "GVCP Settings") },
        { MenuGVSP, QT_TRANSLATE_NOOP("VeskDevListWidget", "GVSP Settings") },
        { MenuDeleteCti, QT_TRANSLATE_NOOP("VeskDevListWidget", "Delete cti. File") },
        { MenuEventMonitor, QT_TRANSLATE_NOOP("VeskDevListWidget", "Event Monitor") },
        { MenuSaveXml, QT_TRANSLATE_NOOP("VeskDevListWidget", "Save GenICam XML") },
        { MenuAddRemote, QT_TRANSLATE_NOOP("VeskDevListWidget", "Add Remote Camera") },
        { MenuBaudRate, QT_TRANSLATE_NOOP("VeskDevListWidget", "Baud Rate Settings") },
        { MenuFirmware, QT_TRANSLATE_NOOP("VeskDevListWidget", "Upgrade Firmware") },
        { MenuDeadPixel, QT_TRANSLATE_NOOP("VeskDevListWidget", "Dead Pixel Correction") },
    };
    for (const auto& t : texts)
        if (m_pMenuActions[t.entry])
            m_pMenuActions[t.entry]->setText(menuText(t.text));
}

// Sets both properties because the actions are reused: prepareContextMenu resets visibility but
// not enabling, so an entry greyed for one camera would stay grey for the next. Entries shown with
// setVisible alone, stay on top and cti removal, rely on nothing here disabling them.
void QDevListWidget::setEntry(MenuEntry entry, bool visible, bool enabled)
{
    m_pMenuActions[entry]->setVisible(visible);
    m_pMenuActions[entry]->setEnabled(enabled);
}

// The connect and acquisition entries of a camera in a state; the connect
// entry only while the panel is collapsed (its row's button does that job).
void QDevListWidget::setConnectEntries(int state)
{
    m_pMenuActions[MenuConnect]->setVisible(!m_bExpanded);
    m_pMenuActions[MenuConnect]->setEnabled(true);
    m_pMenuActions[MenuConnect]->setText(
        state == 0 ? menuText("Connect Camera") : menuText("Disconnect Camera"));
    // Acquisition stays visible but grey without a connection. State 0 gives a grey "Start
    // Acquisition", state 1 an active one, and state 2 an active "Stop Acquisition".
    m_pMenuActions[MenuGrabbing]->setVisible(true);
    m_pMenuActions[MenuGrabbing]->setEnabled(state != 0);
    m_pMenuActions[MenuGrabbing]->setText(
        state == 2 ? menuText("Stop Acquisition") : menuText("Start Acquisition"));
}

// Fits the shared actions to one item and returns whether any entry is left to show. It
// dereferences the tree, the settings and each action without a test;
// OnDevListCunstomContextMenuRequested checks them beforehand.
bool QDevListWidget::prepareContextMenu(QTreeWidgetItem* item)
{
    // Starts from nothing visible, so each case below names only what its item type offers, and a
    // type without a case ends with an empty menu.
    for (QAction* action : m_pMenuActions)
        action->setVisible(false);
    const int type = item->data(0, VeskDeviceTree::ItemTypeRole).toInt();
    const long id = item->data(0, VeskDeviceTree::ItemIdRole).toInt();
    QLocalCfg* cfg = QLocalCfg::Instance();
    // The same case-sensitive test as in OnStayTopClicked, so the text announces what the click
    // will do.
    const bool stayTop
        = cfg->GetStayTopCameras().contains(m_pDeviceTree->getCameraSerial(item), Qt::CaseSensitive);
    m_pMenuActions[MenuStayTop]->setText(
        stayTop ? menuText("Cancel Sticking to Top") : menuText("Stick to Top "));
    _LUMO_STRUCT_DEVICE_INFO_ record;
    // The result of the read below is not looked at, so the record is cleared first; otherwise the
    // category could be taken from uninitialised memory.
    std::memset(&record, 0, sizeof record);
    readItemRecord(item->data(0, VeskDeviceTree::ItemInfoRole), record);
    const bool virtualDevice = LumoFields::deviceCategory(record.stDevInfo) == 1;

    switch (type) {
    case VeskDeviceTree::ItemGigECamera: {
        QCameraTask* camera = nullptr;
        const int state = cameraState(id, &camera);
        setConnectEntries(state);
        const bool open = state != 0;
        setEntry(MenuRename, true, open);
        setEntry(MenuSaveXml, true, open);
        // Category 1 keeps connecting, acquisition, rename and XML export, but gets none of the
        // transport, event or stay-on-top entries.
        if (!virtualDevice) {
            // The IP can be changed only while the camera is closed, multicast until acquisition
            // runs. In state 1 "Modify IP" is grey and multicast active; in state 2 both are grey.
            setEntry(MenuModifyIP, true, state == 0);
            setEntry(MenuMulticast, true, state != 2);
            setEntry(MenuEventMonitor, true, open);
            m_pMenuActions[MenuStayTop]->setVisible(true);
            setEntry(MenuGVCP, true, open);
            setEntry(MenuGVSP, true, open);
            // Needs a connected camera that is not grabbing. The pointer test stands before the
            // IsSupportDpc call that uses it.
            setEntry(MenuDeadPixel, true, state == 1 && camera && camera->IsSupportDpc());
        }
        break;
    }
    case VeskDeviceTree::ItemUSBCamera: {
        const int state = cameraState(id);
        setConnectEntries(state);
        const bool open = state != 0;
        setEntry(MenuRename, true, open);
        setEntry(MenuSaveXml, true, open);
        if (!virtualDevice) {
            setEntry(MenuEventMonitor, true, open);
            m_pMenuActions[MenuStayTop]->setVisible(true);
            setEntry(MenuU3VTransfer, true, open);
        }
        break;
    }
    case VeskDeviceTree::ItemCameraLinkCamera: {
        QCameraTask* camera = nullptr;
        // Only the pointer matters here, not the returned state: an existing connection object
        // blocks the baud rate and allows the XML export, even if its state is 0.
        cameraState(id, &camera);
        m_pMenuActions[MenuStayTop]->setVisible(true);
        setEntry(MenuBaudRate, true, !camera);
        setEntry(MenuSaveXml, true, camera != nullptr);
        break;
    }
    case VeskDeviceTree::ItemGenTLCamera: {
        const int state = cameraState(id);
        setConnectEntries(state);
        setEntry(MenuSaveXml, true, state != 0);
        setEntry(MenuFirmware, true, state == 0);
        break;
    }
    case VeskDeviceTree::ItemGenTLInterface: {
        QTaskManager* manager = QTaskManager::Instance();
        // The second argument is true for an interface, whereas the camera lookups pass false; the
        // id alone does not say which of the two is meant.
        QCameraBasicTask* task = manager ? manager->GetTaskByID(id, true, false) : nullptr;
        const bool open = task && task->_CameraTak();
        setEntry(MenuEventMonitor, true, open);
        setEntry(MenuFirmware, true, !open);
        setEntry(MenuSaveXml, true, open);
        if (m_pDeviceTree->Is3rdCtiInterface(item))
            m_pMenuActions[MenuDeleteCti]->setVisible(true);
        break;
    }
    case VeskDeviceTree::ItemNetWork:
        setEntry(MenuAddRemote, true, true);
        break;
    default:
        break;
    }
    QAction* grabbing = m_pMenuActions[MenuGrabbing];
    // Qt menus draw the part after a tab in the shortcut column. This has to follow the switch,
    // since setConnectEntries replaces the whole text, and it relies on SetMenuTexts having run,
    // or the shortcut would be appended again at each opening.
    grabbing->setText(
        grabbing->text() + QLatin1Char('\t') + cfg->GenerateShortCutString(SHORTCUT_KEY_GRABBING, nullptr));
    for (QAction* action : m_pMenuActions)
        if (action->isVisible())
            return true;
    return false;
}

void QDevListWidget::OnDevListCunstomContextMenuRequested(const QPoint& pos)
{
    if (!m_pDeviceTree || !m_pContextMenu || !QLocalCfg::Instance())
        return;
    // One missing action is enough to show no menu, because prepareContextMenu touches all of
    // them.
    for (QAction* action : m_pMenuActions)
        if (!action)
            return;
    SetMenuTexts();
    QTreeWidgetItem* item = m_pDeviceTree->itemAt(pos);
    if (!item)
        return;
    // Groups, controllers and the All item have no menu at all.
    if (prepareContextMenu(item))
        m_pContextMenu->exec(QCursor::pos());
}

void QDevListWidget::OnRBtnClicked(QAction* pAction)
{
    if (!pAction || !m_pDeviceTree)
        return;
    // An action carries a command but no item, so the command applies to the tree's current item.
    QTreeWidgetItem* current = m_pDeviceTree->currentItem();
    if (!current)
        return;
    const int command = pAction->data().toInt();
    const long id = current->data(0, VeskDeviceTree::ItemIdRole).toInt();
    switch (command) {
    case 59:
        OnStayTopClicked(current);
        break;
    case 60: {
        static bool s_logged = false;
        if (IVeskDeviceTools* tools
            = deviceTools(s_logged, "no USB transfer dialog, the device tools are not registered"))
            tools->execUSBTransferDialog(id, this);
        break;
    }
    case 61:
    case 62: {
        static bool s_logged = false;
        IVeskDeviceTools* tools
            = deviceTools(s_logged, "no GVCP or GVSP dialog, the device tools are not registered");
        if (!tools)
            break;
        const unsigned status
            = command == 61 ? tools->execGVCPDialog(id, this) : tools->execGVSPDialog(id, this);
        if (status != 0)
            QFunction::ShowMessage(this, tr("Operation failed."), errorDetail(status), QString(), 3);
        break;
    }
    case 63: {
        // An imported producer goes at once, without the notice a switched-off
        // one gives: what is open behind any of its interfaces closes first.
        // They all come from the producer of this interface.
        const QList<QTreeWidgetItem*> interfaces = interfacesOfProducer(current);
        // Closing has to come before the removal below, which is called whether or not this test
        // holds.
        if (interfaces.contains(current) && m_pDeviceTree->Is3rdCtiInterface(current))
            closeBehindInterfaces(interfaces);
        m_pDeviceTree->DeleteCtiFile(current);
        break;
    }
    case 64:
        OnFirmwareUpdate();
        break;
    case 65:
        OnDeadPixelCorrection();
        break;
    default:
        emit SigToolBarBtnClicked(command, id);
        break;
    }
}

// Toggles the entry by serial number, so the choice belongs to the camera and not to its row or
// id. The tree is then given the list as the settings now hold it.
void QDevListWidget::OnStayTopClicked(QTreeWidgetItem* item)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg || !item || !m_pDeviceTree)
        return;
    const QString serial = m_pDeviceTree->getCameraSerial(item);
    const bool stayTop = cfg->GetStayTopCameras().contains(serial, Qt::CaseSensitive);
    cfg->SetCameraIsStayTop(serial, !stayTop);
    // Kept in the settings file, so that it holds after a restart.
    cfg->SaveDataToIniFile();
    m_pDeviceTree->setStayTopList(cfg->GetStayTopCameras());
}

// Prepares the dialog completely before showing it. It is shown with show(), so this method
// returns while the dialog is still open, and eventFilter does the clean-up.
void QDevListWidget::OnFirmwareUpdate()
{
    // Keeps at most one dialog. One that an early return below left hidden was never closed, so
    // WA_DeleteOnClose has not removed it.
    if (m_pFirmwareDlg)
        delete m_pFirmwareDlg.data();
    static bool s_logged = false;
    IVeskDeviceTools* tools
        = deviceTools(s_logged, "no firmware update dialog, the device tools are not registered");
    if (!tools || !m_pDeviceTree)
        return;
    QWidget* dialog = tools->createFirmwareUpdateWidget(this);
    if (!dialog)
        return;
    m_pFirmwareDlg = dialog;
    dialog->installEventFilter(this);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QTreeWidgetItem* current = m_pDeviceTree->currentItem();
    if (!current)
        return; // hidden until the next call deletes it
    const long id = current->data(0, VeskDeviceTree::ItemIdRole).toInt();
    // An interface and a camera are described by different records. If the lookup fails, the
    // dialog stays hidden and the refresh gate is not touched.
    if (current->data(0, VeskDeviceTree::ItemTypeRole).toInt() == VeskDeviceTree::ItemGenTLInterface) {
        _LUMO_GENTL_IF_INFO_ iface;
        if (!GetGenTLInterfaceInfo(id, iface))
            return;
        tools->setFirmwareInterfaceInfo(dialog, iface);
    } else {
        _LUMO_STRUCT_DEVICE_INFO_ device;
        if (!GetDeviceInfo(id, device))
            return;
        tools->setFirmwareDeviceInfo(dialog, device);
    }
    // No enumeration pass while the upgrade runs; the gate opens again when
    // the dialog goes (eventFilter).
    m_bRefreshGate = false;
    dialog->show();
}

// Uses the analysis tools, a separate registration from the device tools behind the other dialogs.
void QDevListWidget::OnDeadPixelCorrection()
{
    if (!m_pDeviceTree || !m_pDeviceTree->currentItem())
        return;
    IVeskAnalysisTools* tools = COMMONINTERFACE::analysisTools();
    if (!tools) {
        static bool s_logged = false;
        logSkippedStep(s_logged, "no dead-pixel correction dialog, the analysis tools are not registered");
        return;
    }
    tools->execDeadPixelDialog(
        m_pDeviceTree->currentItem()->data(0, VeskDeviceTree::ItemIdRole).toInt(), this);
}

void QDevListWidget::OnModifiedIP()
{
    if (!m_pDeviceTree || !m_pDeviceTree->currentItem())
        return;
    ForceDeviceIP(m_pDeviceTree->currentItem()->data(0, VeskDeviceTree::ItemIdRole).toInt());
}

// Works on a copy of the device record, lends the dialog a task if none exists, and cleans up in
// reverse order. An id without a record returns before the gate is closed, so there is nothing to
// restore.
void QDevListWidget::ForceDeviceIP(long id)
{
    _LUMO_STRUCT_DEVICE_INFO_ device;
    if (!GetDeviceInfo(id, device))
        return;
    // No enumeration pass while the dialog is open; every path below opens
    // the gate again.
    m_bRefreshGate = false;
    QTaskManager* manager = QTaskManager::Instance();
    static bool s_logged = false;
    IVeskDeviceTools* tools
        = deviceTools(s_logged, "no modify-IP dialog, the device tools are not registered");
    if (!manager || !tools) {
        m_bRefreshGate = true;
        return;
    }
    // The dialog needs a task for its handle. A task that is there already
    // belongs to someone else (the worker may be using it): only one made
    // here goes again afterwards.
    bool made = false;
    if (!manager->GetTaskByID(id, false, true)) {
        const QString name = GetCameraName(id);
        // The callback gives the new task its record and name. A null result means no task was
        // made, so the dialog is skipped.
        QCameraBasicTask* task = manager->AddTask(id, false, [&](QCameraBasicTask& fresh) {
            fresh._SetTaskInfo(id, device);
            fresh._SetCameraName(name);
        });
        if (!task) {
            m_bRefreshGate = true;
            return;
        }
        made = true;
    }
    const _LUMO_GIGE_DEVICE_INFO_& gige = device.stDevInfo.SpecialInfo.stGigEInfo;
    _FORCEIP_SETTING_INFO info;
    std::memset(&info, 0, sizeof info);
    info.nFlags = gige.nCurrentIpConfig;
    info.nDeviceIp = gige.nCurrentIp;
    info.nDeviceMask = gige.nCurrentSubNetMask;
    info.nDeviceGateway = gige.nDefaultGateWay;
    // Category 0 takes the network side from the card the camera answered through. Otherwise the
    // camera's own values are used, so nNetIp equals nDeviceIp and nNetMask equals nDeviceMask.
    if (LumoFields::deviceCategory(device.stDevInfo) == 0) {
        info.nNetIp = LumoFields::gigeAnsweredThrough(device.stDevInfo);
        info.nNetMask = device.stNetInfo.nNetMask;
    } else {
        info.nNetIp = gige.nCurrentIp;
        info.nNetMask = gige.nCurrentSubNetMask;
    }
    const int result = tools->execForceIPDialog(id, device.nDevState == LUMO_GIGE_FREE, info, this);
    // Only after the dialog has returned, since it works with this task.
    if (made)
        manager->DelTaskByID(id, false);
    m_bRefreshGate = true;
    // Zero or more asks for a new enumeration so the list can pick up the address; a negative
    // result leaves the list as it is.
    if (result >= 0)
        AutoEnumGigeU3V();
}

// Reopens the gate that OnFirmwareUpdate closed, however the dialog is destroyed. The comparison
// keeps other watched objects from opening it, and the event still goes on to the base class.
bool QDevListWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Destroy && watched && watched == m_pFirmwareDlg.data()) {
        m_pFirmwareDlg = nullptr;
        m_bRefreshGate = true;
    }
    return CustomWidget::eventFilter(watched, event);
}
