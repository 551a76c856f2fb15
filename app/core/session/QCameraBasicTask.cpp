/*
 * Keeps one device's stored identity and builds, shares and drops the connection object made from
 * it. Connecting creates a QCameraTask from the stored records, opens it and then applies the
 * local settings; disconnecting closes it and clears the shared pointer. The id and the records
 * therefore have to be set before a connect, since the task takes its own copy when it is built.
 * The pointer is read and swapped under one mutex, and methods work on a reference of their own,
 * so a disconnect elsewhere cannot destroy the object under them.
 */
#include "QCameraBasicTask.h"

#include "QCameraTask.h"
#include "QLocalCfg.h"

#include <basekit/VeskClientStatus.h>
#include <basekit/VeskStringUtil.h>

#include <QDebug>

#include <new>

namespace {

QString hex(unsigned code)
{
    // Digits only, without a prefix: 255 gives "ff".
    return QString::number(code, 16);
}
} // namespace

QCameraBasicTask* QCameraBasicTask::_NewInstance(bool isInterface)
{
    // Null when memory runs out; otherwise the caller owns the object.
    return new (std::nothrow) QCameraBasicTask(isInterface);
}

QCameraBasicTask::QCameraBasicTask(bool isInterface)
    : m_bInterface(isInterface)
{
}

QCameraBasicTask::~QCameraBasicTask() = default;

void QCameraBasicTask::_SetTaskInfo(long id, const _LUMO_DEVICE_INFO_EX_& info)
{
    m_lTaskId = id;
    m_stDevInfo = info;
}

void QCameraBasicTask::_SetGenTLInfo(long id, const _LUMO_GENTL_IF_INFO_& info)
{
    m_lTaskId = id;
    m_stIfInfo = info;
}

int QCameraBasicTask::_GetCamSacnType()
{
    CameraTaskRef task = _CameraTaskRef();
    // -1 stands for "no connection object", so it must not be read as a scan type.
    return task ? task->GetCamSacnType() : -1;
}

QString QCameraBasicTask::_GetCameraSerialNum() const
{
    return VeskInterface::GetEncodeQStringFromUnChar(
        reinterpret_cast<const unsigned char*>(m_stDevInfo.chSerialNumber),
        sizeof m_stDevInfo.chSerialNumber);
}

QString QCameraBasicTask::_GetCameraModelName() const
{
    // An interface has no model; its display name takes that place, also in the save file name
    // that _ConnectCamera builds.
    if (m_bInterface)
        return VeskInterface::GetEncodeQStringFromUnChar(
            reinterpret_cast<const unsigned char*>(m_stIfInfo.chDisplayName),
            sizeof m_stIfInfo.chDisplayName);
    return VeskInterface::GetEncodeQStringFromUnChar(
        reinterpret_cast<const unsigned char*>(m_stDevInfo.chModelName), sizeof m_stDevInfo.chModelName);
}

void QCameraBasicTask::_SetCameraName(const QString& name)
{
    m_strCameraName = name;
    // Without a connection the name is only stored, and _ConnectCamera hands it on later.
    if (CameraTaskRef task = _CameraTaskRef())
        task->SetCameraName(name);
}

void QCameraBasicTask::_ChangeDeviceInfo(const _LUMO_DEVICE_INFO_EX_& info)
{
    _SetVeskCCDevInfo(info);
    if (CameraTaskRef task = _CameraTaskRef())
        task->ChangeDeviceInfo(info);
}

unsigned QCameraBasicTask::_GetIP() const
{
    return m_stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp;
}

unsigned QCameraBasicTask::_GetNetIp() const
{
    // All bits set marks "no network address" for devices that are not GigE.
    if (m_stDevInfo.nTLayerType != LUMO_INTERFACE_GIGE)
        return 0xFFFFFFFFu;
    return m_stDevInfo.SpecialInfo.stGigEInfo.nNetExport;
}

QString QCameraBasicTask::_GetGenTLInterfaceID() const
{
    return VeskInterface::GetEncodeQStringFromUnChar(
        reinterpret_cast<const unsigned char*>(m_stIfInfo.chInterfaceID), 64);
}

bool QCameraBasicTask::_IsVirtualGenTLInterface() const
{
    if (!m_bInterface)
        return false;
    const QString type = VeskInterface::uchar2QString(
        reinterpret_cast<const unsigned char*>(m_stIfInfo.chCarriedText), 64, "UTF-8");
    // Exact, case-sensitive matches; other texts count as a real interface.
    return type == QLatin1String("VIRGEV") || type == QLatin1String("VIRU3V");
}

unsigned QCameraBasicTask::_GetVirtualType() const
{
    // GigE and USB3 return a raw SDK word, GenTL only 0 or 1, so callers can rely on zero against
    // non-zero but not on a common value. For GenTL a serial such as "Vir01" gives 1 and "vir01"
    // gives 0, as the prefix test is case-sensitive.
    switch (m_stDevInfo.nTLayerType) {
    case LUMO_INTERFACE_GIGE:
        return m_stDevInfo.SpecialInfo.stGigEInfo.nSdkWords[3]; // the SDK's virtual-device flags
    case LUMO_INTERFACE_USB3:
        return m_stDevInfo.SpecialInfo.stUsb3VInfo.nSdkWords[1];
    case LUMO_INTERFACE_GENTL:
        return VeskInterface::char2QString(m_stDevInfo.chSerialNumber, 64, "UTF-8")
                   .startsWith(QLatin1String("Vir"))
            ? 1
            : 0;
    default:
        return 0;
    }
}

QString QCameraBasicTask::_GetGenTLDeviceType() const
{
    if (m_stDevInfo.nTLayerType != LUMO_INTERFACE_GENTL)
        return QString();
    return VeskInterface::char2QString(m_stDevInfo.SpecialInfo.stGenTLInfo.chTLType, 64, "UTF-8");
}

unsigned QCameraBasicTask::createCameraTask(bool isInterface)
{
    // An existing object is kept and counts as success, so a repeated connect reuses it.
    if (_CameraTaskRef())
        return 0;
    // The QCameraTask constructor reports a failed set-up as bad_alloc, which becomes a status
    // code here.
    try {
        // Built outside the lock: the GUI thread only waits for the swap.
        setCameraTask(std::make_shared<QCameraTask>(m_lTaskId, isInterface, m_stDevInfo));
    } catch (const std::bad_alloc&) {
        setCameraTask(nullptr);
        return VESK_CLIENT_NO_MEMORY;
    }
    return 0;
}

void QCameraBasicTask::setCameraTask(CameraTaskRef task)
{
    CameraTaskRef old;
    {
        std::lock_guard lock(m_taskMutex);
        // The swap moves the old reference out without releasing it, so no camera tear-down runs
        // while other threads wait for the mutex.
        old.swap(m_pCameraTask);
        m_pCameraTask = std::move(task);
    }
    // The last reference's camera object goes outside the lock.
}

unsigned QCameraBasicTask::_ConnectCamera(int role)
{
    if (unsigned code = createCameraTask(m_bInterface))
        return code;
    CameraTaskRef task = _CameraTaskRef();
    // Must come before ConnectCamera, which opens the interface with this record.
    if (m_bInterface)
        task->SetGenTLInterfaceInfo(m_stIfInfo);
    task->SetSaveImgFileName(_GetCameraModelName() + QLatin1Char('+') + _GetCameraSerialNum());
    // Role 2, the data receiver, opens with access mode 7; the other roles use 3.
    const unsigned result = task->ConnectCamera(role == 2 ? 7 : 3);
    if (result != 0 || m_bInterface)
        return result;

    task->SetCameraName(m_strCameraName);
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    // A setting that fails from here on is only logged: the camera is open and stays usable, and
    // the result remains 0.
    if (unsigned code = task->SetImageNodeNum(unsigned(cfg->GetSDKBufferSize())))
        qCritical().noquote() << QStringLiteral("SetImageNodeNum failed.Error code:[%1]").arg(hex(code));
    if (_GetDevType() == LUMO_INTERFACE_GIGE) {
        if (unsigned code = task->OnSetThrowAbnormalImage(cfg->GetAutoCheckThrowFrame()))
            qCritical().noquote()
                << QStringLiteral("OnSetThrowAbnormalImage failed.Error code:[%1]").arg(hex(code));
        if (cfg->GetAutoCheckNetwork() && !task->IsTestTempDevice())
            _OnAutoSetPacketSize();
        if (unsigned code = task->setResendInfo(
                cfg->IsResendChecked(), unsigned(cfg->GetResendPercent()), unsigned(cfg->GetResendTime())))
            qCritical().noquote() << QStringLiteral("setResendInfo failed.Error code:[%1]").arg(hex(code));
    }
    return result;
}

long long QCameraBasicTask::FitPacketSize(
    unsigned optimal, long long minimum, long long maximum, long long increment)
{
    // Clamps first, then rounds down onto the grid that starts at the minimum, so the result
    // cannot exceed the maximum. With a range of 220 to 9156 and a step of 8, an optimum of 1503
    // gives 220 + 8 * (1283 / 8) = 1500.
    long long value = static_cast<long long>(optimal);
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
    // A zero increment would divide by zero; the clamped value is then used as it is.
    if (increment > 0)
        value = minimum + increment * ((value - minimum) / increment);
    return value;
}

void QCameraBasicTask::_OnAutoSetPacketSize()
{
    CameraTaskRef task = _CameraTaskRef();
    if (!task) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return;
    }
    unsigned optimal = 0;
    // Without an optimum the node keeps its present value.
    if (task->GetOptimalPacketSize(&optimal) != 0)
        return;
    _VESKCC_INTVALUE_EX_T value {};
    if (!task->GetIntegerNodePropertyValue(QStringLiteral("GevSCPSPacketSize"), &value)) {
        qCritical() << "Get GevSCPSPacketSize failed.";
        return;
    }
    const long long fitted = FitPacketSize(optimal, value.nMin, value.nMax, value.nInc);
    if (!task->SetIntegerNodePropertyValue(QStringLiteral("GevSCPSPacketSize"), fitted))
        qCritical() << "Set GevSCPSPacketSize failed.";
}

unsigned QCameraBasicTask::_DisConnectCamera()
{
    CameraTaskRef task = _CameraTaskRef();
    if (!task) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    // On failure the object stays in place, so the caller can try again.
    if (unsigned code = task->DisConnectCamera())
        return code;
    // Whoever still holds a reference keeps the disconnected object until
    // they let it go.
    setCameraTask(nullptr);
    return 0;
}

unsigned QCameraBasicTask::onUnopenedCamera(const std::function<unsigned(QCameraTask& camera)>& call)
{
    if (m_bInterface)
        return VESK_CLIENT_OPERATION_FAILED;
    // An open camera's task is in use by its views and tools: changing its
    // address is for devices that are not opened.
    if (CameraTaskRef open = _CameraTaskRef(); open && open->IsConnect())
        return VESK_CLIENT_OPERATION_FAILED;
    // May pick up a task that exists but is not connected; it is dropped below like a new one.
    if (unsigned code = createCameraTask(false))
        return code;
    const CameraTaskRef task = _CameraTaskRef();
    const unsigned code = task ? call(*task) : VESK_CLIENT_MISSING_OBJECT;
    // Dropped whatever the call returned, so the next connect builds a fresh object from the
    // stored record.
    setCameraTask(nullptr);
    return code;
}

unsigned QCameraBasicTask::_ForceIp(unsigned ip, unsigned mask, unsigned gateway)
{
    // Capturing by reference is sound because the call runs before onUnopenedCamera returns.
    return onUnopenedCamera([&](QCameraTask& camera) { return camera.ForceIP(ip, mask, gateway); });
}

unsigned QCameraBasicTask::_ForceIpType(unsigned type)
{
    return onUnopenedCamera([&](QCameraTask& camera) { return camera.ForceIPType(type); });
}
