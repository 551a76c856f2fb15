#pragma once

#include "IVeskDeviceTools.h"
#include "QPingThread.h"

#include <QString>
#include <QThread>

// Applies a new IP configuration to one GigE camera on a thread of its own:
// the configuration type (static, DHCP, link-local) and, for a static one,
// address, mask and gateway, through the camera's QCameraBasicTask.
//
// Threads: exec and getResult on the owner's thread, exec only while the
// thread is not running, getResult only after QThread::finished. run() owns
// every member between the two; nothing is shared while it runs, so there is
// no mutex. The destructor waits for the run to end.
class VeskModifyIPThread : public QThread {
    Q_OBJECT
public:
    // The IP configuration codes a device is told to use.
    static constexpr unsigned kStatic = 0x5000000u;
    static constexpr unsigned kDhcp = 0x6000000u;
    static constexpr unsigned kLla = 0x4000000u;
    // Bits of a device's current configuration.
    static constexpr unsigned kStaticBit = 0x1u;
    static constexpr unsigned kDhcpBit = 0x2u;
    // Where the dialog's record keeps its two flags.
    static bool ipChanged(const _FORCEIP_SETTING_INFO& s) { return s.reserved[0] != 0; }
    static bool configChanged(const _FORCEIP_SETTING_INFO& s) { return s.reserved[1] != 0; }
    static void setIpChanged(_FORCEIP_SETTING_INFO& s, bool on) { s.reserved[0] = on ? 1 : 0; }
    static void setConfigChanged(_FORCEIP_SETTING_INFO& s, bool on) { s.reserved[1] = on ? 1 : 0; }
    // Configuration 0xFFFFFFFF, all else zero.
    static _FORCEIP_SETTING_INFO emptySetting();

    explicit VeskModifyIPThread(long cameraId);
    ~VeskModifyIPThread() override;

    void exec(bool accessible, _FORCEIP_SETTING_INFO newSetting, _FORCEIP_SETTING_INFO oldSetting);
    void getResult(bool& success, QString& message, QString& detail, int& iconStyle) const;

    // True when nothing answers at the address, on the calling thread. A test
    // that could not run counts as not free here.
    bool isFreeIP(QString address);
    bool isFreeIP(unsigned int address);

protected:
    void run() override;

private:
    void doDeviceAccessable();
    void doDeviceUnAccessable();
    // 0 when the way is done (the change made, or a failure reported);
    // otherwise the plain type change is still to be tried.
    int doDHCP();
    // A free address found in the suggested network is set; the outcome as
    // doDHCP's.
    int searchFreeAddress();
    QPingThread::Answer testAddress(const QString& address);
    void reportFailure(const QString& message, unsigned code);
    void reportUntested();
    // Puts the address into the task's device record, so that the calls
    // after it reach the device where it is now.
    void storeAddress(unsigned address);

    bool m_bSuccess = true;
    bool m_bAccessible = false;
    long m_lCameraId;
    _FORCEIP_SETTING_INFO m_stNew;
    _FORCEIP_SETTING_INFO m_stOld;
    QString m_strMessage;
    QString m_strDetail;
    int m_nIconStyle = 0;
    // The run's own free-address tester, on the run's stack.
    QPingThread* m_pPing = nullptr;
};
