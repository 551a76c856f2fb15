#include "VeskModifyIPThread.h"

#include "QCameraBasicTask.h"
#include "QTaskManager.h"

#include <basekit/VeskClientStatus.h>
#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskStringUtil.h>

#include <cstring>

namespace {

constexpr int kIconError = 3;
constexpr int kIconInformation = 1;
// The free-address test waits this long for the ping program to start and
// again for it to finish: a slow answer is still an answer, and an address
// in use must never be taken for a free one.
constexpr int kFreeAddressTimeoutMs = 30000;

QTaskManager::TaskRef taskOf(long cameraId)
{
    QTaskManager* manager = QTaskManager::Instance();
    return manager ? manager->GetTaskRefByID(cameraId, false, true) : nullptr;
}

} // namespace

_FORCEIP_SETTING_INFO VeskModifyIPThread::emptySetting()
{
    _FORCEIP_SETTING_INFO s;
    std::memset(&s, 0, sizeof s);
    s.nFlags = 0xFFFFFFFFu;
    return s;
}

VeskModifyIPThread::VeskModifyIPThread(long cameraId)
    : QThread(nullptr)
    , m_lCameraId(cameraId)
    , m_stNew(emptySetting())
    , m_stOld(emptySetting())
{
}

VeskModifyIPThread::~VeskModifyIPThread()
{
    wait();
}

void VeskModifyIPThread::exec(
    bool accessible, _FORCEIP_SETTING_INFO newSetting, _FORCEIP_SETTING_INFO oldSetting)
{
    m_bAccessible = accessible;
    m_stNew = newSetting;
    m_stOld = oldSetting;
    m_strMessage.clear();
    m_strDetail.clear();
    m_nIconStyle = 0;
    m_bSuccess = true;
    start(QThread::InheritPriority);
}

void VeskModifyIPThread::getResult(bool& success, QString& message, QString& detail, int& iconStyle) const
{
    success = m_bSuccess;
    message = m_strMessage;
    detail = m_strDetail;
    iconStyle = m_nIconStyle;
}

void VeskModifyIPThread::run()
{
    QPingThread ping;
    m_pPing = &ping;
    struct Forget {
        QPingThread*& ping;
        ~Forget() { ping = nullptr; }
    } forget { m_pPing };

    if (m_stNew.nFlags == kStatic && m_stNew.nDeviceIp != m_stOld.nDeviceIp) {
        switch (testAddress(VeskInterface::numIP2StrIP(static_cast<int>(m_stNew.nDeviceIp)))) {
        case QPingThread::Answer::InUse:
            m_bSuccess = false;
            m_strMessage = tr("The IP address is in use.");
            m_nIconStyle = kIconError;
            return;
        case QPingThread::Answer::Unknown:
            reportUntested();
            return;
        case QPingThread::Answer::Free:
            break;
        }
    }
    if (m_bAccessible)
        doDeviceAccessable();
    else
        doDeviceUnAccessable();
    if (m_strMessage.isEmpty() && configChanged(m_stNew)) {
        m_strMessage
            = tr("It is recommended to reboot the device to ensure the change of IP configuration type "
                 "take effect.");
        m_nIconStyle = kIconInformation;
    }
}

void VeskModifyIPThread::reportFailure(const QString& message, unsigned code)
{
    m_bSuccess = false;
    m_strMessage = message;
    m_strDetail = VeskInterface::GenerateErrorDesc(static_cast<int>(code)) + QStringLiteral("\r\n")
        + VeskInterface::IntCode2DisplayCode(code);
    m_nIconStyle = kIconError;
}

void VeskModifyIPThread::reportUntested()
{
    m_bSuccess = false;
    m_strMessage = tr("Could not test whether the IP address is in use.");
    m_strDetail.clear();
    m_nIconStyle = kIconError;
}

void VeskModifyIPThread::doDeviceAccessable()
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    if (manager->IsInDeleting(m_lCameraId)) {
        m_bSuccess = true;
        return;
    }
    bool typeSent = false;
    if (configChanged(m_stNew)) {
        const QTaskManager::TaskRef task = taskOf(m_lCameraId);
        const unsigned code = task ? task->_ForceIpType(m_stNew.nFlags) : VESK_CLIENT_OPERATION_FAILED;
        if (code != 0) {
            reportFailure(tr("Failed to change the IP configuration type."), code);
            return;
        }
        typeSent = true;
    }
    if (ipChanged(m_stNew)) {
        const QTaskManager::TaskRef task = taskOf(m_lCameraId);
        if (!task) {
            if (!typeSent)
                reportFailure(tr("Failed to edit IP address. The device may be \nin use."),
                    VESK_CLIENT_OPERATION_FAILED);
            return;
        }
        const unsigned code = task->_ForceIp(m_stNew.nDeviceIp, m_stNew.nDeviceMask, m_stNew.nDeviceGateway);
        if (code != 0)
            reportFailure(tr("Failed to edit IP address. The device may be \nin use."), code);
    }
}

void VeskModifyIPThread::doDeviceUnAccessable()
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    if (manager->IsInDeleting(m_lCameraId)) {
        m_bSuccess = true;
        return;
    }
    if (ipChanged(m_stNew)) {
        // Without a task nothing reached the device: that is no success.
        const QTaskManager::TaskRef task = taskOf(m_lCameraId);
        const unsigned code = task
            ? task->_ForceIp(m_stNew.nDeviceIp, m_stNew.nDeviceMask, m_stNew.nDeviceGateway)
            : VESK_CLIENT_OPERATION_FAILED;
        if (code != 0) {
            reportFailure(tr("Failed to edit IP address. The device may be \nin use."), code);
            return;
        }
        storeAddress(m_stNew.nDeviceIp);
    }
    if (!configChanged(m_stNew))
        return;
    // Only a static device going to DHCP needs its address dropped first; a
    // link-local or static target keeps the plain type change.
    if ((m_stOld.nFlags & kStaticBit) && m_stNew.nFlags == kDhcp) {
        if (doDHCP() == 0)
            return;
    }
    const QTaskManager::TaskRef task = taskOf(m_lCameraId);
    const unsigned code = task ? task->_ForceIpType(m_stNew.nFlags) : VESK_CLIENT_OPERATION_FAILED;
    if (code != 0)
        reportFailure(tr("Failed to change the IP configuration type."), code);
}

int VeskModifyIPThread::doDHCP()
{
    const QTaskManager::TaskRef task = taskOf(m_lCameraId);
    if (!task)
        return 1;
    if (task->_ForceIp(0, m_stNew.nDeviceMask, m_stNew.nDeviceGateway) == 0) {
        storeAddress(0);
        if (task->_ForceIpType(m_stNew.nFlags) == 0)
            return 0;
    }
    return searchFreeAddress();
}

int VeskModifyIPThread::searchFreeAddress()
{
    // The search stays in the network the device is reached through: a
    // suggestion outside the card's network (or none) has no candidates.
    const unsigned suggested = m_stNew.nDeviceIp;
    const unsigned nicMask = m_stOld.nNetMask;
    if (suggested == 0 || nicMask == 0 || m_stOld.nNetIp == 0
        || ((suggested ^ m_stOld.nNetIp) & nicMask) != 0)
        return 1;
    const QString text = VeskInterface::numIP2StrIP(static_cast<int>(suggested));
    const QString prefix = text.left(text.lastIndexOf(QLatin1Char('.')) + 1);
    for (int n = 253; n >= 1; --n) {
        const QString candidate = prefix + QString::number(n);
        if (!VeskInterface::CheckIpAble(candidate))
            continue;
        const QPingThread::Answer answer = testAddress(candidate);
        if (answer == QPingThread::Answer::InUse)
            continue;
        if (answer == QPingThread::Answer::Unknown) {
            reportUntested();
            return 0;
        }
        const unsigned address = VeskInterface::strIP2IntIP(candidate);
        const QTaskManager::TaskRef task = taskOf(m_lCameraId);
        if (!task || task->_ForceIp(address, m_stNew.nDeviceMask, m_stNew.nDeviceGateway) != 0)
            return 1;
        storeAddress(address);
        // The temporary address only makes the device reachable; the
        // configuration asked for still has to be sent.
        const unsigned code = task->_ForceIpType(m_stNew.nFlags);
        if (code != 0)
            reportFailure(tr("Failed to change the IP configuration type."), code);
        return 0;
    }
    return 1;
}

void VeskModifyIPThread::storeAddress(unsigned address)
{
    const QTaskManager::TaskRef task = taskOf(m_lCameraId);
    if (!task)
        return;
    _LUMO_DEVICE_INFO_EX_ record;
    task->_GetVeskCCDevInfo(record);
    record.SpecialInfo.stGigEInfo.nCurrentIp = address;
    task->_ChangeDeviceInfo(record);
}

QPingThread::Answer VeskModifyIPThread::testAddress(const QString& address)
{
    if (m_pPing)
        return m_pPing->Probe(address, kFreeAddressTimeoutMs);
    QPingThread ping;
    return ping.Probe(address, kFreeAddressTimeoutMs);
}

bool VeskModifyIPThread::isFreeIP(QString address)
{
    return testAddress(address) == QPingThread::Answer::Free;
}

bool VeskModifyIPThread::isFreeIP(unsigned int address)
{
    return isFreeIP(VeskInterface::numIP2StrIP(static_cast<int>(address)));
}
