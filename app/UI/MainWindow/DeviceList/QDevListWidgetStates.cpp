// The states of the devices this program opens, written onto their items,
// and what the device list does when the tree announces, updates or removes
// an item.

#include "QDevListWidget.h"

#include "COMMONINTERFACE.h"
#include "IVeskFeaturePanel.h"
#include "IVeskFeatureTree.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QDevListToolBar.h"
#include "QTaskManager.h"
#include "VeskDeviceItemRecord.h"
#include "VeskEventLogWidget.h"
#include "VeskOperateCameraThread.h"
#include "VeskSkippedStep.h"

#include <scoutlist/LumoRecordFields.h>
#include <scoutlist/VeskDeviceTree.h>

#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

namespace {

// These values travel as plain int from the On... handlers through applyCameraState to nextState.
// OpStopGrabbing has no case label there and is served by the default branches, so a value added
// here would be treated as a stop until it gets its own case.
enum StateOperation { OpOpen, OpClose, OpStartGrabbing, OpStopGrabbing };

// The display state a camera of the transport shows after the operation,
// from the state it shows now; the same state when nothing changes.
unsigned nextState(unsigned transport, unsigned state, int operation, int multicastRole)
{
    switch (transport) {
    case LUMO_INTERFACE_GIGE:
        switch (operation) {
        case OpOpen:
            // The range test relies on the numeric order of the constants between LUMO_GIGE_FREE
            // and LUMO_GIGE_UNREACHABLE. A state outside it, other than multicast free, comes back
            // unchanged.
            if (state >= LUMO_GIGE_FREE && state <= LUMO_GIGE_UNREACHABLE)
                return LUMO_GIGE_CONNECTED;
            return state == LUMO_GIGE_MULTICAST_FREE ? LUMO_GIGE_MULTICAST_CONNECTED : state;
        case OpClose:
            // This is the one place that reads the role. Role 2 puts the camera back to multicast
            // free, and any other role to plain free.
            return multicastRole == 2 ? LUMO_GIGE_MULTICAST_FREE : LUMO_GIGE_FREE;
        case OpStartGrabbing:
            return LUMO_GIGE_GRABBING;
        default:
            return LUMO_GIGE_CONNECTED;
        }
    case LUMO_INTERFACE_USB3:
        switch (operation) {
        case OpOpen:
            if (state == LUMO_USB3_FREE || state == LUMO_USB3_IN_USE)
                return LUMO_USB3_CONNECTED;
            if (state == LUMO_USB2_FREE || state == LUMO_USB2_IN_USE)
                return LUMO_USB2_CONNECTED;
            return state;
        case OpClose:
            // Both USB speeds share one transport value, so the old state is what tells them
            // apart. A state from LUMO_USB2_FREE to LUMO_USB2_UNREACHABLE closes to
            // LUMO_USB2_FREE, and everything else to LUMO_USB3_FREE.
            return state >= LUMO_USB2_FREE && state <= LUMO_USB2_UNREACHABLE ? LUMO_USB2_FREE
                                                                             : LUMO_USB3_FREE;
        case OpStartGrabbing:
            return state >= LUMO_USB3_FREE && state <= LUMO_USB3_CONNECTED ? LUMO_USB3_GRABBING
                                                                           : LUMO_USB2_GRABBING;
        default:
            return state == LUMO_USB3_GRABBING ? LUMO_USB3_CONNECTED : LUMO_USB2_CONNECTED;
        }
    case LUMO_INTERFACE_CAMERALINK:
        switch (operation) {
        case OpOpen:
            return LUMO_CAMERALINK_CONNECTED;
        case OpClose:
            return LUMO_CAMERALINK_FREE;
        default:
            return state; // Camera Link acquisition shows no state of its own
        }
    case LUMO_INTERFACE_GENTL:
        switch (operation) {
        case OpOpen:
            return LUMO_GENTL_CONNECTED;
        case OpClose:
            return LUMO_GENTL_FREE;
        case OpStartGrabbing:
            return LUMO_GENTL_GRABBING;
        default:
            return LUMO_GENTL_CONNECTED;
        }
    // A transport not listed above keeps its state, so applyCameraState sees no change and leaves
    // icon and record alone. The bold font still follows opening and closing.
    default:
        return state;
    }
}

} // namespace

// Starts from the tree's own font, so only the weight differs from the other items. 75 and 50 are
// QFont::Bold and QFont::Normal on the weight scale of Qt 5. The tree is not checked here; callers
// have done so.
void QDevListWidget::setItemBold(QTreeWidgetItem* item, bool bold)
{
    QFont font = m_pDeviceTree->font();
    font.setWeight(bold ? 75 : 50);
    item->setData(0, Qt::FontRole, font);
}

// The record lives in the item as a QVariant, so it is read into a local copy, changed there and
// set back. Without the final setData the new state would be lost.
void QDevListWidget::writeCameraState(QTreeWidgetItem* item, unsigned state)
{
    _LUMO_STRUCT_DEVICE_INFO_ record;
    // A record that cannot be read is left alone rather than replaced by an
    // all-zero one carrying the state.
    if (!readItemRecord(item->data(0, VeskDeviceTree::ItemInfoRole), record))
        return;
    record.nDevState = state;
    item->setData(0, VeskDeviceTree::ItemInfoRole, QVariant::fromValue(record));
}

// Common path of the four camera handlers. It looks the item up by id, derives the new state from
// the one in the item's record, then adjusts the font or the interface's features as the operation
// asks. An id without an item is ignored.
void QDevListWidget::applyCameraState(long id, int operation)
{
    if (!m_pDeviceTree)
        return;
    QTreeWidgetItem* item = m_pDeviceTree->findCameraItem(id);
    if (!item)
        return;
    _LUMO_STRUCT_DEVICE_INFO_ record;
    if (readItemRecord(item->data(0, VeskDeviceTree::ItemInfoRole), record)) {
        // nextState looks at the multicast role only for a close, so the role is asked for only
        // then and 0 stands in otherwise.
        const int role = operation == OpClose ? GetMulticastInfo(id).nRole : 0;
        const unsigned state = nextState(record.stDevInfo.nTLayerType, record.nDevState, operation, role);
        // Icon and record change together, so the picture always matches the state the next
        // operation starts from. Opening a camera already at LUMO_CAMERALINK_CONNECTED yields the
        // same state and writes nothing.
        if (state != record.nDevState) {
            m_pDeviceTree->setCameraItemIcon(item, static_cast<_LUMO_DEV_STATE_>(state));
            writeCameraState(item, state);
        }
    }
    // Kept outside the record check: an item whose record cannot be read still turns bold on open
    // and normal on close.
    if (operation == OpOpen || operation == OpClose)
        setItemBold(item, operation == OpOpen);
    if (operation == OpStartGrabbing || operation == OpStopGrabbing)
        followInterfaceGrabbing(item);
}

// Acquisition on a GenTL device can lock features of the interface it hangs under. The parent item
// gives that interface's id, and its feature tree is asked to re-read the lock-dependent features.
// Other transports, and items without a parent, need nothing.
void QDevListWidget::followInterfaceGrabbing(QTreeWidgetItem* item)
{
    _LUMO_STRUCT_DEVICE_INFO_ record;
    if (!readItemRecord(item->data(0, VeskDeviceTree::ItemInfoRole), record)
        || record.stDevInfo.nTLayerType != LUMO_INTERFACE_GENTL || !item->parent())
        return;
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    if (!panel) {
        // The flag is static and handed to logSkippedStep, so it outlives the call and a repeated
        // skip can be told from the first one.
        static bool s_logged = false;
        logSkippedStep(
            s_logged, "interface features locked by acquisition are not re-read, no feature panel");
        return;
    }
    const long interfaceId = item->parent()->data(0, VeskDeviceTree::ItemIdRole).toInt();
    if (IVeskFeatureTree* tree = panel->featureTree(interfaceId, false))
        tree->UpdateFeatures(FEATURES_UPDATE_LOCK_DEPENDENT, QString(), 14, false, false);
}

// The toolbar is told about the opening even when the tree holds no item for the id, because
// applyCameraState returns quietly in that case.
void QDevListWidget::OnCameraOpen(long id)
{
    applyCameraState(id, OpOpen);
    if (m_pToolBar)
        m_pToolBar->updateBatchGrabbingBtnState(true);
}

void QDevListWidget::OnCameraClose(long id)
{
    applyCameraState(id, OpClose);
    if (m_pDeviceTree && m_pToolBar)
        m_pToolBar->updateBatchGrabbingBtnState(false);
}

void QDevListWidget::OnStartGrabbing(long id)
{
    applyCameraState(id, OpStartGrabbing);
}

void QDevListWidget::OnStopGrabbing(long id)
{
    applyCameraState(id, OpStopGrabbing);
}

// Interfaces carry their own record type and state word, so they do not pass through
// applyCameraState. Font and icon are set first and do not depend on the record being readable.
void QDevListWidget::OnGenTLInterfaceOpen(long id)
{
    if (!m_pDeviceTree)
        return;
    QTreeWidgetItem* item = m_pDeviceTree->findItem(VeskDeviceTree::ItemGenTLInterface, id);
    if (!item)
        return;
    setItemBold(item, true);
    m_pDeviceTree->setCameraItemIcon(item, LUMO_GENTL_IF_OPEN);
    _LUMO_GENTL_IF_INFO_ record;
    if (readItemRecord(item->data(0, VeskDeviceTree::ItemInfoRole), record)) {
        // This changes the local copy only; the setData after it puts the state into the item.
        LumoFields::setGentlStateWord(record, LUMO_GENTL_IF_OPEN);
        item->setData(0, VeskDeviceTree::ItemInfoRole, QVariant::fromValue(record));
    }
}

// Mirror of OnGenTLInterfaceOpen. The two must touch the same three things, font, icon and state
// word, or a closed interface would keep a trace of being open.
void QDevListWidget::OnGenTLInterfaceClose(long id)
{
    if (!m_pDeviceTree)
        return;
    QTreeWidgetItem* item = m_pDeviceTree->findItem(VeskDeviceTree::ItemGenTLInterface, id);
    if (!item)
        return;
    setItemBold(item, false);
    m_pDeviceTree->setCameraItemIcon(item, LUMO_GENTL_IF_FREE);
    _LUMO_GENTL_IF_INFO_ record;
    if (readItemRecord(item->data(0, VeskDeviceTree::ItemInfoRole), record)) {
        LumoFields::setGentlStateWord(record, LUMO_GENTL_IF_FREE);
        item->setData(0, VeskDeviceTree::ItemInfoRole, QVariant::fromValue(record));
    }
}

// A null item or an unreadable record is ignored, and a camera of another transport is not
// connected from here. The id handed on comes from the record, not from the item's id role.
void QDevListWidget::OnNewCamera(QTreeWidgetItem* pDevItem)
{
    _LUMO_STRUCT_DEVICE_INFO_ record;
    if (!pDevItem || !readItemRecord(pDevItem->data(0, VeskDeviceTree::ItemInfoRole), record))
        return;
    // GenTL devices are listed only behind an interface this program opened:
    // they are connected as soon as they appear.
    if (record.stDevInfo.nTLayerType == LUMO_INTERFACE_GENTL)
        VeskOperateCameraThread::addPendingCamera(
            VeskOperateCameraThread::OPERATE_CONNECT_CAMERA, QList<long>() << record.nDeviceID);
}

// Takes one of two paths. A connected camera only passes its new name to the task. An unconnected
// one has the task's device info refreshed and its place in the tree checked, which can delete the
// item. Both end by refreshing title and device info.
void QDevListWidget::OnUpdateCamera(QTreeWidgetItem* pDevItem)
{
    if (!pDevItem || !m_pDeviceTree)
        return;
    const long id = pDevItem->data(0, VeskDeviceTree::ItemIdRole).toInt();
    if (VeskEventLogWidget* monitor = VeskEventLogWidget::made(id))
        monitor->setTitltText(pDevItem->text(0));
    QTaskManager* manager = QTaskManager::Instance();
    // The second argument selects the kind of task: the camera handlers pass false, the interface
    // handlers true. The calls have to agree on it.
    QCameraBasicTask* task = manager ? manager->GetTaskByID(id, false, false) : nullptr;
    QCameraTask* camera = task ? task->_CameraTak() : nullptr;
    if (camera && camera->IsConnect()) {
        task->_SetCameraName(pDevItem->text(0));
    } else {
        // A camera just closed or being opened keeps its task and place
        // until the operation is over.
        if ((manager && manager->IsDeleteRecently(id)) || VeskOperateCameraThread::isOperating())
            return;
        _LUMO_STRUCT_DEVICE_INFO_ record;
        if (task && readItemRecord(pDevItem->data(0, VeskDeviceTree::ItemInfoRole), record))
            task->_ChangeDeviceInfo(record.stDevInfo);
        // This can delete the very item passed in. The lookup after it therefore compares pointers
        // only, and pDevItem must not be dereferenced until that test has passed.
        DeleteUnNormalGigECamera(id);
        // A misplaced item is gone now; the next round lists it again.
        if (m_pDeviceTree->findCameraItem(id) != pDevItem)
            return;
    }
    emit SigUpdatePreTitle(id);
    if (m_pDeviceTree->currentItem() == pDevItem)
        ShowDeviceInfo(id);
}

// Compares the item's present parent with the one findActualParentItem derives from the record,
// and deletes the item when they differ. There is no test of the transport, so it applies to any
// camera item that has a parent. A caller holding the item pointer must look it up again
// afterwards.
void QDevListWidget::DeleteUnNormalGigECamera(long lDevID)
{
    if (!m_pDeviceTree)
        return;
    QTreeWidgetItem* item = m_pDeviceTree->findCameraItem(lDevID);
    _LUMO_STRUCT_DEVICE_INFO_ record;
    if (!item || !item->parent() || !readItemRecord(item->data(0, VeskDeviceTree::ItemInfoRole), record))
        return;
    if (item->parent() != m_pDeviceTree->findActualParentItem(record))
        m_pDeviceTree->deleteCameraItem(item);
}

// Interfaces get the name and title refresh but no placement check, so the item stays valid
// throughout and can be compared with the current one at the end.
void QDevListWidget::OnUpdateInterface(QTreeWidgetItem* pDevItem)
{
    if (!pDevItem || !m_pDeviceTree)
        return;
    const long id = pDevItem->data(0, VeskDeviceTree::ItemIdRole).toInt();
    if (VeskEventLogWidget* monitor = VeskEventLogWidget::made(id))
        monitor->setTitltText(pDevItem->text(0));
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(id, true, false) : nullptr;
    QCameraTask* connection = task ? task->_CameraTak() : nullptr;
    if (connection && connection->IsConnect())
        task->_SetCameraName(pDevItem->text(0));
    if (m_pDeviceTree->currentItem() == pDevItem)
        ShowGenTLInterface(id);
}

namespace {

// Step of a removal: the feature panel's tree of the device goes first, its
// readers stopped.
void removeFeatureTreeOf(long id)
{
    // Without a panel there is no tree to take down, and the callers go on to end the device's
    // task all the same.
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    if (!panel) {
        static bool s_logged = false;
        logSkippedStep(s_logged, "no feature tree to remove with a device, no feature panel");
        return;
    }
    if (!panel->isFeatureTreeExist(id))
        return;
    // The tree of exactly this device: never the placeholder of -1.
    if (IVeskFeatureTree* tree = panel->featureTree(id, true))
        tree->readyForDelete();
    panel->removeFeatureTree(id);
}

} // namespace

// What uses the device goes before the device: the render widget first, then the feature tree,
// then the connection and last the task. Reversing this would leave views working on a task that
// is gone.
void QDevListWidget::OnDeleteCamera(QTreeWidgetItem* pDevItem)
{
    if (!pDevItem)
        return;
    const long id = pDevItem->data(0, VeskDeviceTree::ItemIdRole).toInt();
    COMMONINTERFACE::removeRenderWidget(id);
    removeFeatureTreeOf(id);
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    if (QCameraBasicTask* task = manager->GetTaskByID(id, false, true)) {
        // Disconnecting needs the task, so it comes before DelTaskByID, after which the pointer
        // must not be used.
        task->_DisConnectCamera();
        manager->DelTaskByID(id, false);
    }
}

// Same order as OnDeleteCamera without the render widget. The true passed to both manager calls
// makes them look for the interface's task, not a camera's.
void QDevListWidget::OnDeleteInterface(QTreeWidgetItem* pDevItem)
{
    if (!pDevItem)
        return;
    const long id = pDevItem->data(0, VeskDeviceTree::ItemIdRole).toInt();
    removeFeatureTreeOf(id);
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    if (QCameraBasicTask* task = manager->GetTaskByID(id, true, true)) {
        task->_DisConnectCamera();
        manager->DelTaskByID(id, true);
    }
}

// The record has to be read and the identifier given back before the item is deleted, because it
// comes from the item's own data. An unreadable record skips only that step; the item goes either
// way.
void QDevListWidget::OnCameraDisconnect(long id)
{
    if (!m_pDeviceTree)
        return;
    QTreeWidgetItem* item = m_pDeviceTree->findCameraItem(id);
    if (!item)
        return;
    _LUMO_STRUCT_DEVICE_INFO_ record;
    // A GenTL device gives its identifier back, so that it is announced
    // anew (and connected again) when it returns.
    if (readItemRecord(item->data(0, VeskDeviceTree::ItemInfoRole), record)
        && record.stDevInfo.nTLayerType == LUMO_INTERFACE_GENTL)
        m_pDeviceTree->SetOffCameraID(record.nDeviceID);
    m_pDeviceTree->deleteCameraItem(item);
}

void QDevListWidget::OnBeforeDeleteCtiFile(const QString& strCtiFile)
{
    if (!m_pDeviceTree)
        return;
    QList<QTreeWidgetItem*> interfaces;
    m_pDeviceTree->GetInterfaceItemList(strCtiFile, interfaces);
    closeBehindInterfaces(interfaces);
}

// Reads the producer index of the given interface and walks the whole tree for interfaces with the
// same index. The given one is part of the result when it is in the tree. The list is empty if the
// tree or item is missing or the record cannot be read.
QList<QTreeWidgetItem*> QDevListWidget::interfacesOfProducer(QTreeWidgetItem* iface) const
{
    QList<QTreeWidgetItem*> out;
    _LUMO_GENTL_IF_INFO_ record;
    if (!m_pDeviceTree || !iface || !readItemRecord(iface->data(0, VeskDeviceTree::ItemInfoRole), record))
        return out;
    const uint32_t producer = LumoFields::gentlProducerIndex(record);
    QTreeWidgetItemIterator it(m_pDeviceTree);
    for (; *it; ++it) {
        _LUMO_GENTL_IF_INFO_ other;
        // The type is tested first, so a camera's record is not read as an interface record.
        if ((*it)->data(0, VeskDeviceTree::ItemTypeRole).toInt() == VeskDeviceTree::ItemGenTLInterface
            && readItemRecord((*it)->data(0, VeskDeviceTree::ItemInfoRole), other)
            && LumoFields::gentlProducerIndex(other) == producer)
            out.append(*it);
    }
    return out;
}

// Works in two phases: it first gathers the ids that have a task, then queues the operations. No
// item pointer is used after the gathering, so the tree may change while the operations run. With
// three devices of which two have tasks, two ids are queued.
void QDevListWidget::closeBehindInterfaces(const QList<QTreeWidgetItem*>& interfaces)
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    QList<long> devices;
    QList<long> openInterfaces;
    for (QTreeWidgetItem* iface : interfaces) {
        for (int i = 0; i < iface->childCount(); ++i) {
            const long id = iface->child(i)->data(0, VeskDeviceTree::ItemIdRole).toInt();
            if (manager->GetTaskByID(id, false, false))
                devices.append(id);
        }
        const long id = iface->data(0, VeskDeviceTree::ItemIdRole).toInt();
        if (manager->GetTaskByID(id, true, false))
            openInterfaces.append(id);
    }
    if (devices.isEmpty() && openInterfaces.isEmpty())
        return;
    // Everything behind the producer closes before it is unloaded.
    if (!devices.isEmpty()) {
        // Grabbing is stopped before the devices are disconnected, and the wait lets both end
        // before an interface is closed.
        VeskOperateCameraThread::addOperateCamera(VeskOperateCameraThread::OPERATE_STOP_GRABBING, devices);
        VeskOperateCameraThread::addOperateCamera(
            VeskOperateCameraThread::OPERATE_DISCONNECT_CAMERA, devices);
        VeskOperateCameraThread::waitForEnding(true);
    }
    // Interfaces come after the devices reached through them. An interface with a task but no such
    // device skips the step above and is closed directly. The second wait lets the caller unload
    // the producer once this returns.
    if (!openInterfaces.isEmpty()) {
        VeskOperateCameraThread::addOperateCamera(
            VeskOperateCameraThread::OPERATE_CLOSE_INTERFACE, openInterfaces);
        VeskOperateCameraThread::waitForEnding(true);
    }
}
