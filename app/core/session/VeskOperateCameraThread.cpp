#include "VeskOperateCameraThread.h"

#include <basekit/VeskRaceCheck.h>

#include "COMMONINTERFACE.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QFunction.h"
#include "QTaskManager.h"
#include "VeskListenTools.h"

#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskStringUtil.h>
#include <skinkit/CustomLoadingDialog.h>

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>

namespace {

constexpr int kLoadingDialogId = 2;
constexpr int kPollMs = 10;
// The longest a wait sleeps before it looks at the worker again.
constexpr int kWaitCheckMs = 50;
constexpr int kDrainLimitMs = 4999;
constexpr int kPendingCheckMs = 500;

// Queues are served in this order whatever order the callers used.
const int kPriority[] = {
    VeskOperateCameraThread::OPERATE_CONNECT_CAMERA,
    VeskOperateCameraThread::OPERATE_START_GRABBING,
    VeskOperateCameraThread::OPERATE_STOP_GRABBING,
    VeskOperateCameraThread::OPERATE_STOP_GRAB_ONE_FRAME,
    VeskOperateCameraThread::OPERATE_START_GRAB_ONE_FRAME,
    VeskOperateCameraThread::OPERATE_DISCONNECT_CAMERA,
    VeskOperateCameraThread::OPERATE_OPEN_INTERFACE,
    VeskOperateCameraThread::OPERATE_CLOSE_INTERFACE,
};

QString errorDetail(unsigned code)
{
    return VeskInterface::GenerateErrorDesc(int(code)) + QStringLiteral("\r\n")
        + VeskInterface::IntCode2DisplayCode(code);
}

QString hex(unsigned code)
{
    return QString::number(code, 16);
}

} // namespace

std::shared_ptr<VeskOperateCameraThread> VeskOperateCameraThread::s_Instance;
VeskOperateCameraThread::FeatureThreadStopper VeskOperateCameraThread::s_featureThreadStopper;

VeskOperateCameraThread::VeskOperateCameraThread()
{
    qRegisterMetaType<OperateResultInfo>("OperateResultInfo");
    connect(this, &VeskOperateCameraThread::sigThreadStart, this, &VeskOperateCameraThread::onThreadStart);
    // Every batch ends with one finished signal; a batch that waitForEnding
    // has already ended is not ended a second time when it arrives.
    connect(this, &QThread::finished, this, [this] {
        if (++m_nBatchFinished > m_nBatchEnded) {
            m_nBatchEnded = m_nBatchFinished;
            onThreadEnd();
        }
    });
    connect(this, &VeskOperateCameraThread::sigOperateStart, this, &VeskOperateCameraThread::onOperateStart);
    connect(this, &VeskOperateCameraThread::sigOperateEnd, this, &VeskOperateCameraThread::onOperateEnd);
    connect(this, &VeskOperateCameraThread::sigUpdateLoadingInfo, this,
        &VeskOperateCameraThread::onUpdateLoadingInfo);
    connect(&m_pendingTimer, &QTimer::timeout, this, &VeskOperateCameraThread::onPendingTimer);
    // The timer looks every 500 ms for ids left for the next batch; it runs
    // only while there are some, so that a program at rest is not woken
    // twice a second to find the queues empty.
    m_pendingTimer.setInterval(kPendingCheckMs);
    // The timer belongs to the GUI thread's event loop; it stops with it, so
    // that a worker released at process exit has no timer left to kill.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            m_bQuitting = true;
            m_pendingTimer.stop();
        });
}

void VeskOperateCameraThread::armPendingTimer()
{
    if (!m_bQuitting && !m_pendingTimer.isActive())
        m_pendingTimer.start();
}

VeskOperateCameraThread::~VeskOperateCameraThread()
{
    m_pendingTimer.stop();
    quit();
    wait();
    VeskRaceCheck::joined(this);
}

bool VeskOperateCameraThread::initInstance()
{
    if (!s_Instance)
        s_Instance.reset(new VeskOperateCameraThread);
    return s_Instance != nullptr;
}

void VeskOperateCameraThread::releaseInstance()
{
    s_Instance.reset();
}

void VeskOperateCameraThread::setFeatureThreadStopper(FeatureThreadStopper stopper)
{
    s_featureThreadStopper = std::move(stopper);
}

bool VeskOperateCameraThread::onGuiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool VeskOperateCameraThread::handToGuiThread(const std::function<void()>& call)
{
    if (onGuiThread())
        return false;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, call, Qt::QueuedConnection);
    return true;
}

IVeskDeviceList* VeskOperateCameraThread::deviceList()
{
    return dynamic_cast<IVeskDeviceList*>(COMMONINTERFACE::devListWidget());
}

QString VeskOperateCameraThread::getLoadingInfo(int type)
{
    switch (type) {
    case OPERATE_CONNECT_CAMERA:
        return tr("Connecting camera...");
    case OPERATE_DISCONNECT_CAMERA:
        return tr("Disconnecting camera...");
    case OPERATE_START_GRABBING:
    case OPERATE_START_GRAB_ONE_FRAME:
        return tr("Start Grabbing...");
    case OPERATE_STOP_GRABBING:
    case OPERATE_STOP_GRAB_ONE_FRAME:
        return tr("Stop Grabbing...");
    case OPERATE_OPEN_INTERFACE:
        return tr("Open Interface...");
    case OPERATE_CLOSE_INTERFACE:
        return tr("Close Interface...");
    default:
        return QString();
    }
}

// ---- queuing (GUI thread) ---------------------------------------------------

void VeskOperateCameraThread::gather(OperateType type, const QList<long>& ids)
{
    IVeskDeviceList* list = deviceList();
    const bool isInterface = type == OPERATE_OPEN_INTERFACE || type == OPERATE_CLOSE_INTERFACE;
    if (type == OPERATE_DISCONNECT_CAMERA || type == OPERATE_CLOSE_INTERFACE) {
        // The feature tree's readers use the connection that is about to go.
        if (s_featureThreadStopper && (type == OPERATE_DISCONNECT_CAMERA || list)) {
            for (long id : ids) {
                if (id >= 0)
                    s_featureThreadStopper(id);
            }
        } else if (!s_featureThreadStopper) {
            static bool s_bLogged = false;
            if (!s_bLogged) {
                s_bLogged = true;
                qWarning("Camera operations: no feature readers are stopped, no feature panel is registered");
            }
        }
    }
    if (type != OPERATE_CONNECT_CAMERA && type != OPERATE_OPEN_INTERFACE && type != OPERATE_CLOSE_INTERFACE)
        return;

    QMap<long, DeviceSnapshot> gathered;
    for (long id : ids) {
        DeviceSnapshot s;
        s.bHaveDeviceList = list != nullptr;
        if (list && id >= 0) {
            if (type == OPERATE_CONNECT_CAMERA) {
                s.bHaveRecord = list->GetDeviceInfo(id, s.stDevice);
                if (s.bHaveRecord) {
                    s.strName = list->GetCameraName(id);
                    s.bReceiveMode = list->IsCameraReceiveMode(id);
                    s.stMulticast.nRole = 0;
                    s.stMulticast.bEnable = false;
                    s.stMulticast.nGroupAddress = VeskInterface::strIP2IntIP(QStringLiteral("239.192.1.1"));
                    s.stMulticast.nPort = 1042;
                    // The setting that applies is derived for a camera that
                    // is not open yet; an open one is not connected again.
                    QTaskManager* manager = QTaskManager::Instance();
                    const QTaskManager::TaskRef task
                        = manager ? manager->GetTaskRefByID(id, false, false) : nullptr;
                    QCameraTask* camera = task ? task->_CameraTak() : nullptr;
                    if (!camera || !camera->IsConnect())
                        list->ChangeCameraMulticastInfo(id, s.stMulticast);
                    s.stTransmission = list->GetTransmissionType(s.stMulticast);
                }
            } else if (type == OPERATE_OPEN_INTERFACE) {
                s.bHaveRecord = list->GetGenTLInterfaceInfo(id, s.stInterface);
                if (s.bHaveRecord) {
                    s.strName = list->GetInterfaceName(id);
                    s.bVirtualPort = list->IsOpenByVirtualPort(id);
                }
            }
        }
        gathered.insert(id, s);
    }
    std::lock_guard<std::mutex> lock(m_queueMutex);
    QMap<long, DeviceSnapshot>& target = isInterface ? m_mapInterfaceSnapshot : m_mapCameraSnapshot;
    for (auto it = gathered.cbegin(); it != gathered.cend(); ++it) {
        // A close only needs to know whether a device list was there; it
        // must not wipe the record an open queued with it still needs.
        if (type == OPERATE_CLOSE_INTERFACE && target.contains(it.key())) {
            target[it.key()].bHaveDeviceList = it->bHaveDeviceList;
            continue;
        }
        target.insert(it.key(), it.value());
    }
}

void VeskOperateCameraThread::startBatch()
{
    if (isRunning()) {
        // A running batch takes the ids, or the pending timer does later.
        armPendingTimer();
        return;
    }
    ++m_nBatchStarted;
    start(QThread::InheritPriority);
}

void VeskOperateCameraThread::addOperateCamera(OperateType type, const QList<long>& ids)
{
    if (ids.isEmpty())
        return;
    if (handToGuiThread([type, ids] { addOperateCamera(type, ids); }))
        return;
    if (!initInstance())
        return;
    VeskOperateCameraThread* self = s_Instance.get();
    self->gather(type, ids);
    {
        std::lock_guard<std::mutex> lock(self->m_queueMutex);
        self->m_mapOperate[type].append(ids);
    }
    self->startBatch();
    const OperateConfig config = self->m_config;
    if (config.bShowLoading && !config.strLoadingText.isEmpty()) {
        if (config.bModal)
            CustomLoadingDialog::execLoading(config.strLoadingText, kLoadingDialogId);
        else
            CustomLoadingDialog::showLoading(config.strLoadingText, kLoadingDialogId);
    }
}

void VeskOperateCameraThread::addOperateCamera(OperateType type, long id)
{
    addOperateCamera(type, QList<long>() << id);
}

void VeskOperateCameraThread::addPendingCamera(OperateType type, const QList<long>& ids)
{
    if (handToGuiThread([type, ids] { addPendingCamera(type, ids); }))
        return;
    if (!initInstance())
        return;
    qInfo().noquote() << QStringLiteral("addPendingCamera : %1").arg(ids.isEmpty() ? -1 : ids.first());
    VeskOperateCameraThread* self = s_Instance.get();
    if (!self->isRunning()) {
        addOperateCamera(type, ids);
        return;
    }
    if (ids.isEmpty())
        return;
    self->gather(type, ids);
    {
        std::lock_guard<std::mutex> lock(self->m_queueMutex);
        self->m_mapPending[type].append(ids);
    }
    self->armPendingTimer();
}

void VeskOperateCameraThread::setConfig(const OperateConfig& config)
{
    if (initInstance())
        s_Instance->m_config = config;
}

void VeskOperateCameraThread::setListener(IVeskListen* listener)
{
    if (initInstance())
        s_Instance->m_pListener = listener;
}

bool VeskOperateCameraThread::isOperating()
{
    return initInstance() && s_Instance->isRunning();
}

bool VeskOperateCameraThread::isDraining()
{
    return initInstance() && s_Instance->m_bDraining.load();
}

void VeskOperateCameraThread::waitForEnding(bool processEvents)
{
    if (!initInstance())
        return;
    VeskOperateCameraThread* self = s_Instance.get();
    // Ids queued while the batch was already in its drain wait are not
    // taken by it; they would wait for the pending timer, and the caller
    // (closing an interface, say) would go on before its operations ran.
    // They make another batch, waited for here as well.
    for (;;) {
        self->waitForBatch(processEvents);
        if (!self->hasQueuedIds())
            return;
        self->startBatch();
    }
}

bool VeskOperateCameraThread::hasQueuedIds()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    for (const QList<long>& ids : qAsConst(m_mapOperate)) {
        if (!ids.isEmpty())
            return true;
    }
    return false;
}

void VeskOperateCameraThread::waitForBatch(bool processEvents)
{
    VeskOperateCameraThread* self = this;
    if (processEvents) {
        // The GUI thread keeps serving events while it waits, asleep between
        // them: woken by the batch's end or, should that be missed between
        // the look and the wait, by a timer.
        while (self->isRunning()) {
            QEventLoop loop;
            connect(self, &QThread::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(kWaitCheckMs, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::AllEvents);
        }
    } else {
        self->quit();
        self->wait();
    }
    VeskRaceCheck::joined(self);
    // The worker may have gone through its whole queue before the wait
    // above first looked: notices it posted without an end notice to wait
    // for (the start of a connect to a camera already open) are still
    // queued. Handled only after the batch end, a start notice would put
    // the loading dialog up again with nothing left to take it down.
    QCoreApplication::sendPostedEvents(self, QEvent::MetaCall);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(self->m_queueMutex);
            if (self->m_nOperatingNum <= 0)
                break;
        }
        if (processEvents) {
            QEventLoop loop;
            QTimer::singleShot(kPollMs, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::AllEvents);
        } else {
            QThread::msleep(kPollMs);
            QCoreApplication::processEvents();
        }
    }
    self->m_nBatchEnded = self->m_nBatchStarted;
    self->onThreadEnd();
}

// ---- the worker thread -----------------------------------------------------

bool VeskOperateCameraThread::getOperateCamera(long& id, int& type)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    id = -1;
    type = OPERATE_NONE;
    for (int candidate : kPriority) {
        auto it = m_mapOperate.find(candidate);
        if (it == m_mapOperate.end() || it->isEmpty())
            continue;
        id = it->takeFirst();
        type = candidate;
        if (it->isEmpty())
            m_mapOperate.erase(it);
        return true;
    }
    return false;
}

void VeskOperateCameraThread::updateOperatingNum(bool add)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_nOperatingNum += add ? 1 : -1;
}

void VeskOperateCameraThread::run()
{
    VeskRaceCheck::ThreadRun ran(this);
    emit sigThreadStart();
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_nOperatingNum = 0;
    }
    long id = -1;
    int type = OPERATE_NONE;
    while (getOperateCamera(id, type) && id >= 0) {
        OperateResultInfo info;
        info.eType = OperateType(type);
        info.lCameraID = id;
        emit sigOperateStart(info);
        const QString loading = getLoadingInfo(type);
        qInfo().noquote() << loading + QStringLiteral("begin. ID:%1").arg(id);
        switch (type) {
        case OPERATE_CONNECT_CAMERA:
            openCamera(info);
            break;
        case OPERATE_DISCONNECT_CAMERA:
            closeCamera(info);
            break;
        case OPERATE_START_GRABBING:
        case OPERATE_START_GRAB_ONE_FRAME:
            startGrabbing(info);
            break;
        case OPERATE_STOP_GRABBING:
        case OPERATE_STOP_GRAB_ONE_FRAME:
            stopGrabbing(info);
            break;
        case OPERATE_OPEN_INTERFACE:
            openInterface(info);
            break;
        case OPERATE_CLOSE_INTERFACE:
            closeInterface(info);
            break;
        default:
            break;
        }
        qInfo().noquote() << loading + QStringLiteral("end. ID:%1").arg(id);
    }

    // Stay alive until the GUI thread has handled every end notice, so that
    // the finished signal (and with it the batch end) comes after them all.
    m_bDraining = true;
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            if (m_nOperatingNum <= 0)
                break;
        }
        if (elapsed.elapsed() > kDrainLimitMs)
            break;
        QThread::msleep(kPollMs);
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_nOperatingNum = 0; // a lost notice must not block later batches
    }
    m_bDraining = false;
}

VeskOperateCameraThread::DeviceSnapshot VeskOperateCameraThread::snapshot(long id, bool isInterface)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    const QMap<long, DeviceSnapshot>& map = isInterface ? m_mapInterfaceSnapshot : m_mapCameraSnapshot;
    return map.value(id);
}

void VeskOperateCameraThread::endOperation(const OperateResultInfo& info)
{
    updateOperatingNum(true);
    emit sigOperateEnd(info);
}

namespace {

// Holds a device locked for one operation: lookups that skip locked devices,
// the worker's own included, do not find it meanwhile.
class ScopedDeviceLock {
public:
    ScopedDeviceLock(QTaskManager* manager, long id)
        : m_manager(manager)
        , m_id(id)
    {
        m_manager->LockDevice(m_id);
    }
    ~ScopedDeviceLock() { m_manager->UnLockDevice(m_id); }
    ScopedDeviceLock(const ScopedDeviceLock&) = delete;
    ScopedDeviceLock& operator=(const ScopedDeviceLock&) = delete;

private:
    QTaskManager* const m_manager;
    const long m_id;
};

} // namespace

// What an operation tells about its outcome. Log texts are the program
// log's (%1 the code in hexadecimal and %2 the id, or %1 the id); message
// texts are translated, %1 the camera's name and %2 the error (or, without a
// name, %1 the error). A failure with a heading is shown in a message box
// after the batch, its detail the error description with the display code;
// other failures name only the description.
struct VeskOperateCameraThread::OperateReport {
    const char* failedLog;
    const char* succeededLog;
    const char* failedHeading;
    const char* failedMessage;
    const char* succeededMessage;
    bool named; // the messages and the result's source name the camera
    bool messageIsDetail; // the failure's message is also its message box's text
};

const VeskOperateCameraThread::OperateReport VeskOperateCameraThread::s_connectReport {
    "ConnectCamera failed.0x%1 [CameraID:%2]",
    "ConnectCamera succeed. [CameraID:%1]",
    QT_TRANSLATE_NOOP("VeskOperateCameraThread", "Failed to connect camera."),
    QT_TRANSLATE_NOOP("VeskOperateCameraThread", "Failed to connect camera %1.(%2)"),
    QT_TRANSLATE_NOOP("VeskOperateCameraThread", "%1 is connected"),
    true,
    false,
};
const VeskOperateCameraThread::OperateReport VeskOperateCameraThread::s_disconnectReport {
    "DisConnectCamera failed.0x%1 [CameraID:%2]",
    "DisConnectCamera succeed. [CameraID:%1]",
    nullptr,
    QT_TRANSLATE_NOOP("VeskOperateCameraThread", "Failed to disconnect camera %1: %2"),
    QT_TRANSLATE_NOOP("VeskOperateCameraThread", "%1 is disconnected."),
    true,
    false,
};
const VeskOperateCameraThread::OperateReport VeskOperateCameraThread::s_startReport {
    "StartGrabbing failed. 0x%1 [CameraID:%2]",
    "StartGrabbing Succeed. [CameraID:%1]",
    QT_TRANSLATE_NOOP("VeskOperateCameraThread", "Failed to start acquisition."),
    QT_TRANSLATE_NOOP("VeskOperateCameraThread", "%1 failed to start acquisition. (%2)"),
    QT_TRANSLATE_NOOP("VeskOperateCameraThread", "%1 started acquisition."),
    true,
    false,
};
const VeskOperateCameraThread::OperateReport VeskOperateCameraThread::s_stopReport {
    "StopGrabbing failed. 0x%1 [CameraID:%2]",
    "StopGrabbing Succeed. [CameraID:%1]",
    nullptr,
    QT_TRANSLATE_NOOP("VeskOperateCameraThread", "%1 failed to stop acquisition. (%2)"),
    QT_TRANSLATE_NOOP("VeskOperateCameraThread", "%1 stopped acquisition."),
    true,
    false,
};
const VeskOperateCameraThread::OperateReport VeskOperateCameraThread::s_openInterfaceReport {
    nullptr,
    nullptr,
    QT_TRANSLATE_NOOP("VeskOperateCameraThread", "Failed to open interface."),
    QT_TRANSLATE_NOOP("VeskOperateCameraThread", "Failed to open interface : (%1)"),
    nullptr,
    false,
    false,
};
const VeskOperateCameraThread::OperateReport VeskOperateCameraThread::s_closeInterfaceReport {
    nullptr,
    nullptr,
    nullptr,
    QT_TRANSLATE_NOOP("VeskOperateCameraThread", "Failed to close interface : %1"),
    nullptr,
    false,
    true,
};

void VeskOperateCameraThread::report(
    OperateResultInfo& info, unsigned code, const QString& name, const OperateReport& texts)
{
    const long id = info.lCameraID;
    info.bFailed = code != 0;
    if (texts.named)
        info.strSource = name;
    if (code == 0) {
        if (texts.succeededLog)
            qInfo().noquote() << QString::fromLatin1(texts.succeededLog).arg(id);
        if (texts.succeededMessage)
            info.strLogMessage = tr(texts.succeededMessage).arg(name);
        return;
    }
    if (texts.failedLog)
        qCritical().noquote() << QString::fromLatin1(texts.failedLog).arg(hex(code)).arg(id);
    const bool box = texts.failedHeading != nullptr;
    const QString error = box ? errorDetail(code) : VeskInterface::GenerateErrorDesc(int(code));
    info.strLogMessage
        = texts.named ? tr(texts.failedMessage).arg(name, error) : tr(texts.failedMessage).arg(error);
    if (box) {
        info.strErrorText = tr(texts.failedHeading);
        info.strErrorDetail = error;
    } else if (texts.messageIsDetail) {
        info.strErrorDetail = info.strLogMessage;
    }
}

QTaskManager::TaskRef VeskOperateCameraThread::taskToOpen(
    long id, bool isInterface, const DeviceSnapshot& device)
{
    if (!device.bHaveDeviceList || id < 0 || !device.bHaveRecord)
        return nullptr;
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return nullptr;
    // The caller holds the device locked.
    QTaskManager::TaskRef task = manager->GetTaskRefByID(id, isInterface, false);
    if (!task) {
        const bool added = manager->AddTask(id, isInterface, [&](QCameraBasicTask& made) {
            if (isInterface) {
                made._SetGenTLInfo(id, device.stInterface);
                made._SetCameraName(device.strName);
            } else {
                made._SetTaskInfo(id, device.stDevice);
                made._SetCameraName(device.strName);
                made._SetCameramReceiveMode(device.bReceiveMode);
            }
        }) != nullptr;
        // Taken again as a reference: the GUI thread may have removed it
        // already, and then there is nothing to open.
        if (added)
            task = manager->GetTaskRefByID(id, isInterface, false);
        if (!task)
            return nullptr;
    }
    QCameraTask* camera = task->_CameraTak();
    return camera && camera->IsConnect() ? nullptr : task;
}

void VeskOperateCameraThread::openTask(OperateResultInfo& info, bool isInterface)
{
    const long id = info.lCameraID;
    const DeviceSnapshot device = snapshot(id, isInterface);
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    {
        // Locked before the task is looked up: a removal on the GUI thread
        // (its device gone) skips a locked task, and found between the
        // look-up and the lock it was freed under the open. The reference
        // keeps it whole in any case.
        ScopedDeviceLock lock(manager, id);
        QTaskManager::TaskRef task = taskToOpen(id, isInterface, device);
        if (!task)
            return;
        const QString name = isInterface ? QString() : task->_GetCameraName();
        const unsigned code = task->_ConnectCamera(isInterface ? 0 : device.stMulticast.nRole);
        report(info, code, name, isInterface ? s_openInterfaceReport : s_connectReport);
        if (code != 0) {
            manager->DelTaskByID(id, isInterface);
            task.reset();
        } else if (isInterface) {
            enableVirtualPort(task.get(), device);
        } else {
            applyTransmission(info, task.get(), device);
        }
    }
    endOperation(info);
}

void VeskOperateCameraThread::openCamera(OperateResultInfo info)
{
    openTask(info, false);
}

void VeskOperateCameraThread::openInterface(OperateResultInfo info)
{
    openTask(info, true);
}

void VeskOperateCameraThread::enableVirtualPort(QCameraBasicTask* task, const DeviceSnapshot& device)
{
    const bool virtualPort = device.bVirtualPort;
    qInfo().noquote() << QStringLiteral("succeed to open the interface, virtual port : %1")
                             .arg(virtualPort ? QStringLiteral("true") : QStringLiteral("false"));
    if (QCameraTask* opened = task->_CameraTak())
        opened->SetBooleanNodePropertyValue(QStringLiteral("CameraDeviceEnable"), virtualPort);
}

void VeskOperateCameraThread::applyTransmission(
    OperateResultInfo& info, QCameraBasicTask* task, const DeviceSnapshot& device)
{
    QCameraTask* camera = task->_CameraTak();
    if (task->_GetDevType() != LUMO_INTERFACE_GIGE || !camera || camera->IsTestTempDevice())
        return;
    _VESK_TRANSMISSION_TYPE_T transmission = device.stTransmission;
    const unsigned code = camera->SetTransmissionType(&transmission);
    if (code == 0)
        return;
    const long id = info.lCameraID;
    qCritical().noquote()
        << QStringLiteral("SetTransmissionType failed.0x%1 [CameraID:%2]").arg(hex(code)).arg(id);
    info.strErrorText = tr("Failed to set multicast. The camera will be connected in non-multicast mode.");
    info.strErrorDetail = errorDetail(code);
    _STRUCT_MULTICAST_ multicast = device.stMulticast;
    multicast.bEnable = false;
    // The setting lives on the device-tree item: store it there, on the GUI
    // thread, ahead of the end notice.
    QMetaObject::invokeMethod(
        this,
        [id, multicast] {
            if (IVeskDeviceList* list = deviceList())
                list->UpdaterMulticast(id, multicast);
        },
        Qt::QueuedConnection);
}

QCameraTask* VeskOperateCameraThread::findCamera(
    long id, bool isInterface, QTaskManager::TaskRef& task)
{
    QTaskManager* manager = QTaskManager::Instance();
    task = manager ? manager->GetTaskRefByID(id, isInterface, false) : nullptr;
    return task ? task->_CameraTak() : nullptr;
}

void VeskOperateCameraThread::operate(OperateResultInfo& info, bool isInterface, bool needConnected,
    const OperateReport& texts, const OperateBody& body)
{
    const long id = info.lCameraID;
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    {
        // Locked before the look-up, as for an open.
        ScopedDeviceLock lock(manager, id);
        QTaskManager::TaskRef task;
        QCameraTask* camera = findCamera(id, isInterface, task);
        if (!camera || (needConnected && !camera->IsConnect()))
            return;
        QString name;
        const unsigned code = body(*task, *camera, name);
        report(info, code, name, texts);
    }
    endOperation(info);
}

void VeskOperateCameraThread::closeCamera(OperateResultInfo info)
{
    operate(info, false, true, s_disconnectReport,
        [](QCameraBasicTask& task, QCameraTask& camera, QString& name) {
            camera.SetCameraDisconnectCallBackInfo(nullptr, nullptr);
            name = task._GetCameraName();
            return task._DisConnectCamera();
        });
}

void VeskOperateCameraThread::startGrabbing(OperateResultInfo info)
{
    const bool oneFrame = info.eType == OPERATE_START_GRAB_ONE_FRAME;
    operate(info, false, false, s_startReport,
        [oneFrame](QCameraBasicTask& task, QCameraTask& camera, QString& name) {
            camera.ResetRunOneData();
            if (oneFrame)
                camera.SetRunMode(RunMode_GetOneFrame);
            const unsigned code = camera.StartGrabbing();
            name = task._GetCameraName();
            return code;
        });
}

void VeskOperateCameraThread::stopGrabbing(OperateResultInfo info)
{
    operate(info, false, false, s_stopReport, [](QCameraBasicTask& task, QCameraTask& camera, QString& name) {
        name = task._GetCameraName();
        return camera.StopGrabbing();
    });
}

void VeskOperateCameraThread::closeInterface(OperateResultInfo info)
{
    const DeviceSnapshot iface = snapshot(info.lCameraID, true);
    if (!iface.bHaveDeviceList || info.lCameraID < 0)
        return;
    operate(info, true, true, s_closeInterfaceReport,
        [](QCameraBasicTask& task, QCameraTask&, QString&) { return task._DisConnectCamera(); });
}

// ---- GUI thread ------------------------------------------------------------

void VeskOperateCameraThread::onOperateStart(const OperateResultInfo& info)
{
    info.carried.take();
    if (m_config.bShowLoading && m_config.strLoadingText.isEmpty()
        && info.eType != OPERATE_STOP_GRAB_ONE_FRAME)
        CustomLoadingDialog::showLoading(getLoadingInfo(info.eType), kLoadingDialogId);
    OperateResultInfo copy = info;
    VeskListenTools::instance()->notifySpecifiedListener(m_pListener, VESK_EVENT_OPERATE_START, &copy);
}

void VeskOperateCameraThread::onOperateEnd(const OperateResultInfo& info)
{
    info.carried.take();
    OperateResultInfo copy = info;
    VeskListenTools::instance()->notifySpecifiedListener(m_pListener, VESK_EVENT_OPERATE_END, &copy);
    if (!info.strErrorDetail.isEmpty()) {
        std::lock_guard<std::mutex> lock(m_failMutex);
        m_listFailed.append(info);
    }
    if (!info.strLogMessage.isEmpty()) {
        if (QFunction* function = QFunction::Instance()) {
            function->InsertMessageLog(info.bFailed ? MESSAGE_LOG_CRITICAL : MESSAGE_LOG_INFORMATION,
                info.strSource, info.strLogMessage);
        }
    }
    updateOperatingNum(false);
}

void VeskOperateCameraThread::onPendingTimer()
{
    if (isRunning())
        return;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Ids queued after the last batch had found its queues empty are
        // still in the operation queues: they run in this batch together
        // with the pending ones, appended behind them.
        for (auto it = m_mapPending.cbegin(); it != m_mapPending.cend(); ++it)
            m_mapOperate[it.key()].append(it.value());
        m_mapPending.clear();
        bool empty = true;
        for (const QList<long>& ids : qAsConst(m_mapOperate))
            empty = empty && ids.isEmpty();
        // Nothing waits any more: the timer rests until ids are left again.
        m_pendingTimer.stop();
        if (empty)
            return;
    }
    startBatch();
}

void VeskOperateCameraThread::onThreadEnd()
{
    if (m_config.bShowLoading) {
        CustomLoadingDialog::hideLoading(kLoadingDialogId);
        if (QWidget* multiView = COMMONINTERFACE::multiRenderWidget())
            multiView->setFocus(Qt::OtherFocusReason);
    }
    QList<OperateResultInfo> failed;
    {
        std::lock_guard<std::mutex> lock(m_failMutex);
        failed.swap(m_listFailed);
    }
    for (const OperateResultInfo& info : qAsConst(failed))
        QFunction::ShowMessage(
            COMMONINTERFACE::mainWindow(), info.strErrorText, info.strErrorDetail, QString(), 3);
    m_config = OperateConfig();
}
