// Opening, closing, starting and stopping cameras and GenTL interfaces
// through the operation worker, and what the window wires or unwires when
// the worker reports an operation's end; a camera that drops off; the GigE
// checks after a connection.
#include "QVeskCentralWindow.h"

#include "COMMONINTERFACE.h"
#include "IVeskDeviceList.h"
#include "IVeskFeaturePanel.h"
#include "IVeskFeatureTree.h"
#include "IVeskMultiView.h"
#include "IVeskRenderView.h"
#include "IVeskThermalTool.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QTaskManager.h"
#include "VeskBandwidthAdjustInfoTools.h"
#include "VeskCollectInfoTools.h"
#include "VeskEmbeddedInfoTools.h"
#include "VeskEventLogWidget.h"
#include "VeskListenTools.h"
#include "VeskOperateCameraThread.h"
#include "VeskRenderViews.h"

#include <basekit/VeskStringUtil.h>
#include <skinkit/CustomDockWidget.h>
#include <skinkit/CustomLoadingDialog.h>

#include <QCoreApplication>
#include <QtDebug>

namespace {

using Worker = VeskOperateCameraThread;

// How often a wait for the worker looks again when no end notice wakes it.
constexpr int kWorkerCheckMs = 20;

QCameraTask* connectedCamera(long id, bool isInterface, QCameraBasicTask** basic = nullptr)
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(id, isInterface, false) : nullptr;
    if (basic)
        *basic = task;
    QCameraTask* camera = task ? task->_CameraTak() : nullptr;
    return camera && camera->IsConnect() ? camera : nullptr;
}

bool isDeleting(long id)
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager || !manager->IsInDeleting(id))
        return false;
    qInfo("disconnet callback Is Deleting the Camera");
    return true;
}

bool oneWindow()
{
    return COMMONINTERFACE::renderWidgetLayout() == RENDER_WIDGET_LAYOUT_1X1;
}

} // namespace

// ---- opening and closing ------------------------------------------------------------

bool QVeskCentralWindow::OnOpenCamera(long lCamID, bool bShowTip)
{
    if (lCamID < 0)
        return false;
    if (auto* directory = dynamic_cast<IVeskDeviceList*>(m_pDevListWidget.data())) {
        _LUMO_STRUCT_DEVICE_INFO_ device {};
        if (directory->GetDeviceInfo(lCamID, device) && device.nDevState == 3) {
            // An unreachable GigE camera: offer to fix its address instead.
            if (bShowTip) {
                if (IVeskDevListWidget* list = devList())
                    list->ForceDeviceIP(lCamID);
            }
            return false;
        }
    }
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return false;
    IVeskMultiView* multi = COMMONINTERFACE::multiView();
    if (connectedCamera(lCamID, false)) {
        if (oneWindow()) {
            changeFeatureWidget(lCamID);
            if (multi) {
                placeInFirstCell(lCamID);
                multi->setCurrentIndex(0, 0);
            }
        }
        return true;
    }
    if (oneWindow() && multi)
        multi->CloseCurrentLocalPreview();
    Worker::addOperateCamera(Worker::OPERATE_CONNECT_CAMERA, lCamID);
    return true;
}

void QVeskCentralWindow::OnCloseCamera(long lCameraID)
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager || (makers().devList && !m_pDevListWidget))
        return;
    if (isDeleting(lCameraID))
        return;
    if (!connectedCamera(lCameraID, false))
        return;
    manager->AddInDeletingCamera(lCameraID);
    if (IVeskRenderView* view = renderView(lCameraID))
        view->StartOrStopCaptureInfo(false);
    OnStopGrabbing(lCameraID, true, false);
    Worker::addOperateCamera(Worker::OPERATE_DISCONNECT_CAMERA, lCameraID);
}

void QVeskCentralWindow::OnActionConnect(long id)
{
    if (id < 0)
        return;
    QTaskManager* manager = QTaskManager::Instance();
    bool isInterface = false;
    if (IVeskDevListWidget* list = devList())
        isInterface = list->IsGenTlInterface(int(id));
    else
        isInterface = manager && manager->GetTaskByID(id, true, false);
    if (isInterface) {
        if (connectedCamera(id, true))
            OnCloseGenTLInterface(int(id));
        else
            OnOpenGenTLInterface(int(id));
        return;
    }
    QCameraTask* camera = connectedCamera(id, false);
    if (camera && camera->GetCameraState() != 0)
        OnCloseCamera(id);
    else
        OnOpenCamera(id, true);
}

bool QVeskCentralWindow::OnOpenGenTLInterface(int nID)
{
    if (nID < 0)
        return false;
    if (connectedCamera(nID, true))
        return true;
    Worker::addOperateCamera(Worker::OPERATE_OPEN_INTERFACE, nID);
    return true;
}

void QVeskCentralWindow::OnCloseGenTLInterface(int nID)
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager || !connectedCamera(nID, true))
        return;
    QList<long> behind;
    if (IVeskDevListWidget* list = devList())
        list->GetAllInterfaceOpenDevice(nID, behind);
    QList<long> closing;
    for (long id : qAsConst(behind)) {
        if (manager->IsInDeleting(id))
            continue;
        manager->AddInDeletingCamera(id);
        closing << id;
    }
    if (!closing.isEmpty()) {
        Worker::addOperateCamera(Worker::OPERATE_STOP_GRABBING, closing);
        Worker::addOperateCamera(Worker::OPERATE_DISCONNECT_CAMERA, closing);
        Worker::waitForEnding(true);
    }
    Worker::addOperateCamera(Worker::OPERATE_CLOSE_INTERFACE, long(nID));
    Worker::waitForEnding(true);
}

void QVeskCentralWindow::closeAllOpenCamera(const QList<long>& keep)
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    // Identifiers first: each close may end (and delete tasks) while the
    // events are processed.
    QList<long> cameras;
    for (int i = manager->GetTaskCount(false) - 1; i >= 0; --i) {
        const QTaskManager::TaskRef task = manager->GetTaskRefByIndex(i, false);
        const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
        if (camera && camera->IsConnect() && !keep.contains(task->_GetCameraBasicTaskID()))
            cameras << task->_GetCameraBasicTaskID();
    }
    for (long id : qAsConst(cameras)) {
        OnCloseCamera(id);
        QCoreApplication::processEvents();
    }
    QList<long> interfaces;
    for (int i = manager->GetTaskCount(true) - 1; i >= 0; --i) {
        if (const QTaskManager::TaskRef task = manager->GetTaskRefByIndex(i, true))
            interfaces << task->_GetCameraBasicTaskID();
    }
    for (long id : qAsConst(interfaces)) {
        OnCloseGenTLInterface(int(id));
        QCoreApplication::processEvents();
    }
}

int QVeskCentralWindow::disconnetCount(const QList<long>& ids)
{
    QTaskManager* manager = QTaskManager::Instance();
    int count = 0;
    for (long id : ids) {
        if (!manager || !manager->GetTaskByID(id, false, false))
            ++count;
    }
    return count;
}

// ---- grabbing ------------------------------------------------------------------

void QVeskCentralWindow::OnActionGrabbing(long id, bool bRunOnce)
{
    QCameraBasicTask* task = nullptr;
    QTaskManager* manager = QTaskManager::Instance();
    task = manager ? manager->GetTaskByID(id, false, false) : nullptr;
    const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
    if (!camera || task->_IsGenTLInterface())
        return;
    switch (camera->GetCameraState()) {
    case 1:
        OnStartGrabbing(id, bRunOnce);
        break;
    case 2:
        OnStopGrabbing(id, true, true);
        break;
    default:
        break;
    }
}

void QVeskCentralWindow::OnStartGrabbing(long lCameraID, bool bIsRunOnce)
{
    if (isDeleting(lCameraID))
        return;
    QCameraBasicTask* task = nullptr;
    QCameraTask* camera = connectedCamera(lCameraID, false, &task);
    if (!camera || task->_GetDevType() == 8)
        return;
    if (!bIsRunOnce) {
        Worker::addOperateCamera(Worker::OPERATE_START_GRABBING, lCameraID);
        return;
    }
    long id = lCameraID;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_RUN_ONCE_START, &id);
    camera->SetRunOnceGetOneFrameEndCallBack(&QVeskCentralWindow::VeskRunOnceCallBack, this);
    Worker::OperateConfig config;
    config.bShowLoading = false;
    config.bModal = false;
    config.strLoadingText.clear();
    Worker::setConfig(config);
    Worker::addOperateCamera(Worker::OPERATE_START_GRAB_ONE_FRAME, lCameraID);
}

void QVeskCentralWindow::OnStopGrabbing(long lCameraID, bool, bool bNeedUpdateFeature)
{
    if (bNeedUpdateFeature && isDeleting(lCameraID))
        return;
    QCameraBasicTask* task = nullptr;
    QCameraTask* camera = connectedCamera(lCameraID, false, &task);
    if (!camera || task->_GetDevType() == 8)
        return;
    if (camera->IsRecording())
        OnActionRecord(lCameraID, true, true, false, 0);
    camera = connectedCamera(lCameraID, false);
    if (camera && camera->IsCapturing())
        OnActionRecord(lCameraID, true, true, false, 0);
    camera = connectedCamera(lCameraID, false);
    if (!camera || !camera->IsShotting())
        return;
    if (camera->GetRunMode() == RunMode_Continuous) {
        Worker::addOperateCamera(Worker::OPERATE_STOP_GRABBING, lCameraID);
        return;
    }
    // The one-frame start may still be running: its end must come first.
    waitUntil([] { return !Worker::isOperating(); }, kWorkerCheckMs);
    if (connectedCamera(lCameraID, false))
        Worker::addOperateCamera(Worker::OPERATE_STOP_GRAB_ONE_FRAME, lCameraID);
}

void QVeskCentralWindow::OnRunOnceAcquireOneFrame(long id)
{
    OnStopGrabbing(id, true, true);
}

void QVeskCentralWindow::VeskRunOnceCallBack(void* user, long id)
{
    if (auto* window = static_cast<QVeskCentralWindow*>(user))
        emit window->SigRunOnceAcquireOneFrame(id);
}

void QVeskCentralWindow::ResetRunOnceState(long id)
{
    if (QCameraTask* camera = connectedCamera(id, false)) {
        camera->SetRunOnceGetOneFrameEndCallBack(nullptr, nullptr);
        camera->ResetRunOneData();
    }
    long cameraId = id;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_RUN_ONCE_RESET, &cameraId);
}

void QVeskCentralWindow::OnActionStartBatchGrabbing()
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    QList<long> ids;
    const int count = manager->GetTaskCount(false);
    for (int i = 0; i < count; ++i) {
        const QTaskManager::TaskRef task = manager->GetTaskRefByIndex(i, false);
        const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
        if (camera && camera->GetCameraState() == 1 && task->_GetDevType() != 8)
            ids << task->_GetCameraBasicTaskID();
    }
    if (ids.isEmpty())
        return;
    Worker::addOperateCamera(Worker::OPERATE_START_GRABBING, ids);
    if (ids.contains(m_lCurrentCameraID))
        UpdateToolBarBtn(COMMONINTERFACE::deviceTreeItemType(m_lCurrentCameraID), m_lCurrentCameraID);
}

void QVeskCentralWindow::OnActionStopBatchGrabbing()
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    QList<long> grabbing;
    for (int i = 0; i < manager->GetTaskCount(false); ++i) {
        const QTaskManager::TaskRef task = manager->GetTaskRefByIndex(i, false);
        const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
        if (camera && camera->GetCameraState() == 2)
            grabbing << task->_GetCameraBasicTaskID();
    }
    QList<long> ids;
    for (long id : qAsConst(grabbing)) {
        QCameraTask* camera = connectedCamera(id, false);
        if (camera && camera->IsRecording())
            OnActionRecord(id, true, true, false, 0);
        camera = connectedCamera(id, false);
        if (camera && camera->IsCapturing())
            OnActionRecord(id, true, true, false, 0);
        camera = connectedCamera(id, false);
        if (camera && camera->IsShotting())
            ids << id;
    }
    if (ids.isEmpty())
        return;
    Worker::addOperateCamera(Worker::OPERATE_STOP_GRABBING, ids);
    if (ids.contains(m_lCurrentCameraID))
        UpdateToolBarBtn(COMMONINTERFACE::deviceTreeItemType(m_lCurrentCameraID), m_lCurrentCameraID);
}

void QVeskCentralWindow::OnActionLocalGrabbing(long id)
{
    IVeskRenderView* view = renderView(id);
    if (!view)
        return;
    view->OnActionLocalPlaying();
    // Listeners take the data as the view itself.
    VeskListenTools::instance()->notifyListeners(
        VESK_EVENT_LOCAL_PLAYBACK, COMMONINTERFACE::findRenderWidget(id));
}

// ---- the end of an operation -----------------------------------------------------------

void QVeskCentralWindow::NotifyOperateEnd(int, void* result)
{
    auto* info = static_cast<Worker::OperateResultInfo*>(result);
    QTaskManager* manager = QTaskManager::Instance();
    if (!info || !manager)
        return;
    const int type = info->eType;
    // The worker has reported a failure itself; only a disconnect or an
    // interface close is torn down whatever its outcome.
    if (info->bFailed && type != Worker::OPERATE_DISCONNECT_CAMERA && type != Worker::OPERATE_CLOSE_INTERFACE)
        return;
    const long id = info->lCameraID;
    const bool isInterface
        = type == Worker::OPERATE_OPEN_INTERFACE || type == Worker::OPERATE_CLOSE_INTERFACE;
    QCameraBasicTask* task = manager->GetTaskByID(id, isInterface, false);
    if (!task)
        return;
    // A device list that is installed but could not be made ends the steps
    // that need it; one that was not installed is passed over.
    const bool listMissing = makers().devList && !m_pDevListWidget;
    IVeskDevListWidget* list = m_pDevListWidget ? devList() : nullptr;
    IVeskMultiView* multi = COMMONINTERFACE::multiView();
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    const int itemType = COMMONINTERFACE::deviceTreeItemType(id);

    switch (type) {
    case Worker::OPERATE_CONNECT_CAMERA: {
        QCameraTask* camera = task->_CameraTak();
        if (!camera)
            return;
        auto* directory = dynamic_cast<IVeskDeviceList*>(m_pDevListWidget.data());
        _LUMO_STRUCT_DEVICE_INFO_ listed;
        if (directory && !directory->GetDeviceInfo(id, listed)) {
            // The device went while the worker opened it: its row went then,
            // but the task under the open stayed. Nothing is wired to it; it
            // goes as a camera that drops off does, once this end is handled
            // (the loss waits for the worker, which waits for this end).
            QMetaObject::invokeMethod(
                this, [this, id] { OnCameraDisconnect(id); }, Qt::QueuedConnection);
            return;
        }
        _STRUCT_MULTICAST_ multicast;
        multicast.nRole = 0;
        multicast.bEnable = false;
        multicast.nGroupAddress = VeskInterface::strIP2IntIP(QStringLiteral("239.192.1.1"));
        multicast.nPort = 1042;
        if (directory)
            directory->ChangeCameraMulticastInfo(id, multicast);
        QLocalCfg* cfg = QLocalCfg::Instance();
        if (!cfg)
            return;
        const int rate = cfg->GetDisplayRate();
        camera->SetDisplayRate(rate);
        if (IVeskFeatureTree* tree = featureTree(id))
            tree->OnCameraOpen(unsigned(multicast.nRole));
        if (listMissing)
            return;
        if (list)
            list->OnCameraOpen(id);
        // An empty dock (no feature panel in the program yet) stays hidden.
        if (m_pFeaturesDock && m_pFeaturesDock->widget())
            m_pFeaturesDock->show();
        changeFeatureWidget(id);
        UpdateToolBarBtn(itemType, id);
        if (IVeskRenderView* view = renderView(id)) {
            view->OnCameraOpen();
            view->OnDispalyRateChanged(rate);
        }
        disOrConnectRenderSig(id, true);
        VeskCollectInfoTools::addCaptureCamera(id);
        VeskEmbeddedInfoTools::addEmbeddedCamera(id);
        VeskEventLogWidget::prepare(id, this);
        camera->SetCameraDisconnectCallBackInfo(&QVeskCentralWindow::VeskCamDisconnectCallBack, this);
        if (task->_GetDevType() == 1) {
            CheckDriverWorking(id);
            if (task->_GetVirtualType() == 0) {
                CheckGigESpeed(id);
                CheckJumbPacket(id);
            }
        }
        if (oneWindow() && multi) {
            placeInFirstCell(id);
            multi->setCurrentIndex(0, 0);
        }
        if (COMMONINTERFACE::currentCameraID() != id)
            sendCurrentCamera(id);
        break;
    }
    case Worker::OPERATE_DISCONNECT_CAMERA: {
        if (multi)
            multi->removeRenderWidget(id);
        if (IVeskRenderView* view = VeskRenderViews::find(id))
            view->OnStopRender();
        disOrConnectRenderSig(id, false);
        VeskCollectInfoTools::removeCaptureCamera(id);
        VeskEmbeddedInfoTools::removeEmbeddedCamera(id);
        if (list)
            list->OnCameraClose(id);
        if (m_lCurrentCameraID == id)
            changeFeatureWidget(-1);
        UpdateToolBarBtn(itemType, id);
        if (panel)
            panel->removeFeatureTree(id);
        COMMONINTERFACE::removeRenderWidget(id);
        manager->DelTaskByID(id, false);
        VeskEventLogWidget::release(id);
        manager->RemoveInDeletingCamera(id);
        if (oneWindow() && multi) {
            auto* first = dynamic_cast<IVeskRenderView*>(multi->renderWidget(0, 0));
            if (!multi->renderWidget(0, 0) || (first && first->GetCameraID() == id))
                placeInFirstCell(-1);
        }
        break;
    }
    case Worker::OPERATE_START_GRABBING:
    case Worker::OPERATE_START_GRAB_ONE_FRAME: {
        if (listMissing)
            return;
        if (list)
            list->OnStartGrabbing(id);
        if (IVeskRenderView* view = renderView(id))
            view->OnStartRender();
        if (IVeskFeatureTree* tree = featureTree(id))
            tree->OnCameraStartShot();
        UpdateToolBarBtn(itemType, id);
        SetToolBarCrossHelperBtnEnable(id);
        if (multi)
            multi->doAfterShot(id);
        if (task->_GetDevType() == 1)
            VeskBandwidthAdjustInfoTools::addBandwidthAdjustCamera(id);
        break;
    }
    case Worker::OPERATE_STOP_GRABBING:
    case Worker::OPERATE_STOP_GRAB_ONE_FRAME: {
        UpdateToolBarBtn(itemType, id);
        if (listMissing)
            return;
        if (list)
            list->OnStopGrabbing(id);
        if (IVeskRenderView* view = renderView(id))
            view->OnStopGrabbing();
        if (IVeskFeatureTree* tree = featureTree(id))
            tree->OnCameraStopShot();
        if (multi)
            multi->doAfterShot(id);
        VeskBandwidthAdjustInfoTools::removeBandwidthAdjustCamera(id);
        ResetRunOnceState(id);
        break;
    }
    case Worker::OPERATE_OPEN_INTERFACE: {
        if (IVeskFeatureTree* tree = featureTree(id))
            tree->OnCameraOpen(0);
        QCameraTask* camera = task->_CameraTak();
        if (!camera)
            return;
        if (list) {
            list->EnumInterfaceCamera(int(id), camera->GetGenTLInterfaceHandle());
            list->OnGenTLInterfaceOpen(id);
        }
        // An empty dock (no feature panel in the program yet) stays hidden.
        if (m_pFeaturesDock && m_pFeaturesDock->widget())
            m_pFeaturesDock->show();
        changeFeatureWidget(id);
        if (panel)
            panel->UpdateToolBarBtn(id);
        VeskEventLogWidget::prepare(id, this);
        if (COMMONINTERFACE::currentCameraID() != id) {
            COMMONINTERFACE::setCurrentCameraID(id);
            int interfaceType = 15;
            VeskListenTools::instance()->notifyListeners(VESK_EVENT_CURRENT_CAMERA, &interfaceType);
        }
        break;
    }
    case Worker::OPERATE_CLOSE_INTERFACE: {
        if (panel)
            panel->removeFeatureTree(id);
        manager->DelTaskByID(id, true);
        VeskEventLogWidget::release(id);
        if (list) {
            list->EnumInterfaceCamera(int(id), nullptr);
            list->OnGenTLInterfaceClose(id);
        }
        break;
    }
    default:
        break;
    }
}

// ---- a camera that drops off ------------------------------------------------------------

void QVeskCentralWindow::VeskCamDisconnectCallBack(void* user, long id)
{
    if (auto* window = static_cast<QVeskCentralWindow*>(user))
        window->OnCameraDisconnectCallBack(id);
}

void QVeskCentralWindow::OnCameraDisconnectCallBack(long id)
{
    emit SigCameraDisconnect(id);
}

void QVeskCentralWindow::OnCameraDisconnect(long id)
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    if (manager->IsInDeleting(id)) {
        qInfo("VeskOperateCameraThread Is Deleting the Camera");
        return;
    }
    QCameraBasicTask* task = manager->GetTaskByID(id, false, false);
    if (!task || !task->_CameraTak())
        return;
    const QString name = task->_GetCameraName();
    const QString text = tr("\"%1\" is offline.").arg(name);
    // The camera is marked before any event is processed: a second report
    // of the same loss waiting in the queue must find it being deleted.
    manager->AddInDeletingCamera(id);
    CustomLoadingDialog::showLoading(text, 0);
    QCoreApplication::processEvents();
    task = manager->GetTaskByID(id, false, false);
    if (!task) {
        manager->RemoveInDeletingCamera(id);
        CustomLoadingDialog::hideLoading(0);
        return;
    }

    IVeskMultiView* multi = COMMONINTERFACE::multiView();
    if (multi && multi->IsFullScreen())
        multi->InOrOutFullScreen();
    for (int pass = 0; pass < 2; ++pass) {
        QCameraTask* camera = task->_CameraTak();
        const bool running = camera && (pass == 0 ? camera->IsRecording() : camera->IsCapturing());
        if (running) {
            OnActionRecord(id, true, true, false, 0);
            QCoreApplication::processEvents();
        }
        task = manager->GetTaskByID(id, false, false);
        if (!task)
            break;
    }
    if (IVeskThermalTool* thermal = COMMONINTERFACE::thermalTool())
        thermal->HideWindows(id);
    qCritical().noquote() << QStringLiteral("Device is offline. [CameraID:%1]").arg(id);
    if (QFunction* function = QFunction::Instance())
        function->InsertMessageLog(MESSAGE_LOG_CRITICAL, name, text);

    // A camera lost before its open was wired has no tree: none is made
    // for it here.
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    if (IVeskFeatureTree* tree = panel && panel->isFeatureTreeExist(id) ? featureTree(id) : nullptr)
        tree->readyForDelete();
    if (IVeskRenderView* view = VeskRenderViews::find(id))
        view->StartOrStopCaptureInfo(false);
    VeskEventLogWidget::release(id);
    // The worker may be in the middle of an operation on this camera (a start
    // or stop the user asked for): the task goes only after the worker has
    // let go of it, so that operation ends as a failure instead of using a
    // deleted task.
    waitUntil([] { return !Worker::isOperating(); }, kWorkerCheckMs);
    task = manager->GetTaskByID(id, false, false);
    if (task) {
        if (QCameraTask* camera = task->_CameraTak())
            camera->DisConnectCameraCallBack();
        manager->DelTaskByID(id, false);
    }
    // Like the end of a disconnect, the panels lose the camera's rows.
    VeskCollectInfoTools::removeCaptureCamera(id);
    VeskEmbeddedInfoTools::removeEmbeddedCamera(id);
    VeskBandwidthAdjustInfoTools::removeBandwidthAdjustCamera(id);

    if (IVeskDevListWidget* list = m_pDevListWidget ? devList() : nullptr)
        list->OnCameraDisconnect(id);
    QCoreApplication::processEvents();
    if (m_lCurrentCameraID == id)
        changeFeatureWidget(-1);
    manager->RemoveInDeletingCamera(id);
    CustomLoadingDialog::hideLoading(0);
}

// ---- GigE checks --------------------------------------------------------------------

void QVeskCentralWindow::CheckDriverWorking(long id)
{
    QCameraBasicTask* task = nullptr;
    QCameraTask* camera = connectedCamera(id, false, &task);
    if (!camera)
        return;
    QFunction* function = QFunction::Instance();
    if (camera->IsDriverWorking()) {
        qInfo("GigE driver is enabled.");
        if (function)
            function->InsertMessageLog(
                MESSAGE_LOG_INFORMATION, task->_GetCameraName(), tr("The GEV driver is enabled."));
    } else {
        qCritical("GigE driver is not enabled.");
        if (function)
            function->InsertMessageLog(MESSAGE_LOG_WARNING, task->_GetCameraName(),
                tr("The GEV driver is not installed or enabled."));
    }
}

void QVeskCentralWindow::CheckGigESpeed(long id)
{
    auto* directory = dynamic_cast<IVeskDeviceList*>(m_pDevListWidget.data());
    if (!directory)
        return;
    _LUMO_STRUCT_DEVICE_INFO_ device {};
    if (!directory->GetDeviceInfo(id, device))
        return;
    if (device.stNetInfo.nLinkSpeed < 1000)
        QFunction::ShowMessage(this,
            tr("The network speed is less than 1.0 Gbps. Please check the network connection."), QString(),
            tr("Prompt"), 1);
}

void QVeskCentralWindow::CheckJumbPacket(long id)
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(id, false, false) : nullptr;
    if (!task)
        return;
    const unsigned address = task->_GetNetIp();
    if (address == 0xFFFFFFFFu)
        return;
    if (!COMMONINTERFACE::IsJumbPacketEnabled(address))
        QFunction::ShowMessage(this,
            tr("Enable the Jumbo Frame of the network adapter first via the Lanwright."), QString(),
            tr("Prompt"), 1);
}
