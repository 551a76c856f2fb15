#include "VeskFirmwareUpdateThread.h"

#include <basekit/VeskErrorDefine.h>
#include <grabwire/Grabwire.h>

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

QString errorDetail(unsigned code)
{
    return VeskInterface::GenerateErrorDesc(static_cast<int>(code)) + QStringLiteral("\r\n")
        + VeskInterface::IntCode2DisplayCode(code);
}

// The path as the SDK gets it, in the local 8-bit encoding; empty when that
// encoding cannot carry it. A character it lacks would come out as another
// character and a NUL would cut the name short: either would name another
// file.
QByteArray localPath(const QString& path)
{
    const QByteArray local = path.toLocal8Bit();
    if (local.isEmpty() || local.contains('\0') || QString::fromLocal8Bit(local) != path)
        return QByteArray();
    return local;
}

} // namespace

VeskFirmwareUpdateThread::VeskFirmwareUpdateThread()
{
    std::memset(&m_stDeviceInfo, 0, sizeof m_stDeviceInfo);
    std::memset(&m_stInterfaceInfo, 0, sizeof m_stInterfaceInfo);
}

VeskFirmwareUpdateThread::~VeskFirmwareUpdateThread()
{
    wait();
}

void VeskFirmwareUpdateThread::SetThreadInfo(const _LUMO_STRUCT_DEVICE_INFO_& info, const QString& path)
{
    m_stDeviceInfo = info;
    m_strFilePath = path;
    m_bInterfaceMode = false;
}

void VeskFirmwareUpdateThread::SetThreadInfo_Gentl(const _LUMO_GENTL_IF_INFO_& info, const QString& path)
{
    m_stInterfaceInfo = info;
    m_strFilePath = path;
    m_bInterfaceMode = true;
    m_hInterface = nullptr;
}

void VeskFirmwareUpdateThread::SetClock(Clock clock, Sleeper sleeper)
{
    m_clock = std::move(clock);
    m_sleeper = std::move(sleeper);
}

int VeskFirmwareUpdateThread::overallProgress(unsigned devicePercent)
{
    return static_cast<int>(std::min<qint64>(100, qint64(devicePercent) * 90 / 100 + 10));
}

qint64 VeskFirmwareUpdateThread::now() const
{
    if (m_clock)
        return m_clock();
    // One monotonic clock for every worker: a step of the wall clock must
    // neither end an upload early nor keep a stalled one polling.
    static const QElapsedTimer s_start = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return s_start.elapsed();
}

void VeskFirmwareUpdateThread::pause(int ms) const
{
    if (m_sleeper)
        m_sleeper(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}

void VeskFirmwareUpdateThread::run()
{
    DeviceUpdate();
}

void VeskFirmwareUpdateThread::ExitThread()
{
    m_bRunning = false;
    emit SigEndUpdate();
}

void VeskFirmwareUpdateThread::ReleaseThread(Grabwire* control)
{
    if (!control)
        return;
    if (m_bInterfaceMode) {
        if (m_hInterface)
            control->CloseGenTLInterface(m_hInterface);
        m_hInterface = nullptr;
    } else {
        control->DisConnect(false);
    }
    // Destroys whatever handle the object still holds.
    delete control;
    ExitThread();
}

void VeskFirmwareUpdateThread::fail(const QString& message, unsigned code, Grabwire* control)
{
    emit SigUpdateInfo(message, errorDetail(code), true);
    ReleaseThread(control);
}

void VeskFirmwareUpdateThread::DeviceUpdate()
{
    if (m_strFilePath.isEmpty() || m_bRunning) {
        // A refusal, not a success: the dialog shows it as an error and
        // comes back.
        emit SigUpdateInfo(tr("Please select the update file."), QString(), true);
        ExitThread();
        return;
    }
    m_bRunning = true;
    auto* control = new (std::nothrow) Grabwire;
    if (!control) {
        emit SigUpdateInfo(tr("Failed to create handle."), errorDetail(GRABWIRE_E_NO_MEMORY), true);
        ExitThread();
        return;
    }
    if (!m_bInterfaceMode) {
        const unsigned status = control->Init(&m_stDeviceInfo.stDevInfo, false);
        if (status != 0) {
            emit SigUpdateInfo(tr("Failed to create handle."), errorDetail(status), true);
            delete control;
            ExitThread();
            return;
        }
    }
    emit SigUpdateProgress(5);

    m_hInterface = nullptr;
    const unsigned opened = m_bInterfaceMode ? control->OpenGenTLInterface(&m_hInterface, &m_stInterfaceInfo)
                                             : control->Connect(kAccessExclusive);
    if (opened != 0) {
        fail(tr("Failed to open device."), opened, control);
        return;
    }

    const QByteArray path = localPath(m_strFilePath);
    const unsigned started
        = path.isEmpty() ? unsigned(GRABWIRE_E_PARAMETER) : control->LocalUpgrade(path.constData());
    if (started != 0) {
        fail(tr("Failed to update."), started, control);
        return;
    }
    emit SigUpdateProgress(10);
    pollProgress(control);
}

void VeskFirmwareUpdateThread::pollProgress(Grabwire* control)
{
    unsigned progress = 0;
    unsigned last = 0;
    qint64 stallMark = now();
    for (;;) {
        if (progress == 100) {
            emit SigUpdateInfo(tr("Update Completed."),
                m_bInterfaceMode
                    ? tr("The upgrade of frame grabber will take effect after you restart the PC.")
                    : QString(),
                false);
            ReleaseThread(control);
            return;
        }
        unsigned read = 0;
        const unsigned status = control->GetUpgradeProgress(&read);
        if (status != 0) {
            fail(tr("Failed to get update progress."), status, control);
            return;
        }
        progress = read;
        // Only a rise restarts the limit; a falling value does not.
        if (progress > last)
            stallMark = now();
        emit SigUpdateProgress(overallProgress(progress));
        if (progress != last) {
            pause(kPollMs);
            last = progress;
            continue;
        }
        if (now() - stallMark <= kStallLimitMs) {
            pause(kPollMs);
            continue;
        }
        emit SigUpdateInfo(tr("Getting progress timeout."), QString(), true);
        ReleaseThread(control);
        return;
    }
}
