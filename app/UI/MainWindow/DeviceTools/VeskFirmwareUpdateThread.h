#pragma once

#include <grabwire/GrabwireTypes.h>
#include <scoutlist/LumoDeviceRecords.h>

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

class Grabwire;

// Uploads one firmware file into a camera or a GenTL interface (a frame
// grabber) on a thread of its own, through a Grabwire object of its own that
// lives for one run: open, start the upgrade, poll its progress every 200 ms
// until 100 %, a failure or 200 s without a rise, close. Reports through the
// three signals; SigEndUpdate is always the last one of a run.
//
// Threads: SetThreadInfo*, SetClock and start on the owner's thread while
// the thread is not running; run() owns every member between start and
// SigEndUpdate, so nothing is shared and there is no mutex (the running
// flag is atomic only so that isUpdating may be asked from the owner's
// thread). The destructor waits for a run to end: an upload is never cut
// off half-way by a closing dialog.
class VeskFirmwareUpdateThread : public QThread {
    Q_OBJECT
public:
    // Monotonic milliseconds, and a pause on the worker's thread; tests
    // replace both so that the stall limit passes in no time.
    using Clock = std::function<qint64()>;
    using Sleeper = std::function<void(int ms)>;

    static constexpr int kPollMs = 200;
    // The longest time without a rise of the device's progress.
    static constexpr qint64 kStallLimitMs = 200000;
    static constexpr unsigned kAccessExclusive = 1;

    VeskFirmwareUpdateThread();
    ~VeskFirmwareUpdateThread() override;

    // Camera mode.
    void SetThreadInfo(const _LUMO_STRUCT_DEVICE_INFO_& info, const QString& path);
    // Interface mode.
    void SetThreadInfo_Gentl(const _LUMO_GENTL_IF_INFO_& info, const QString& path);
    // An empty function keeps the real one.
    void SetClock(Clock clock, Sleeper sleeper);

    bool isInterfaceMode() const { return m_bInterfaceMode; }
    bool isUpdating() const { return m_bRunning; }

    // The overall progress shown for the device's percent: 10 once the
    // upgrade is accepted, 10 to 100 for the device's 0 to 100; a device
    // value above 100 shows as 100.
    static int overallProgress(unsigned devicePercent);

signals:
    void SigUpdateInfo(const QString& strMsg, const QString& strDetail, bool bFailed);
    void SigUpdateProgress(int nPercent);
    void SigEndUpdate();

protected:
    void run() override;

private:
    void DeviceUpdate();
    // Polls until the end; the object is open and the upgrade started.
    void pollProgress(Grabwire* control);
    void ExitThread();
    void ReleaseThread(Grabwire* control);
    void fail(const QString& message, unsigned code, Grabwire* control);
    qint64 now() const;
    void pause(int ms) const;

    std::atomic<bool> m_bRunning { false };
    QString m_strFilePath;
    _LUMO_STRUCT_DEVICE_INFO_ m_stDeviceInfo;
    _LUMO_GENTL_IF_INFO_ m_stInterfaceInfo;
    bool m_bInterfaceMode = false;
    void* m_hInterface = nullptr;
    Clock m_clock;
    Sleeper m_sleeper;
};
