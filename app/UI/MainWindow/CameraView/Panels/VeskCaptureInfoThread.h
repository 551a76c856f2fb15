#pragma once

#include <QMetaType>
#include <QString>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <mutex>

// The capture statistics of one camera view: while the camera grabs, a
// thread of its own asks the camera's task about every 100 ms for its
// transport statistics, rates, received images and temperature, turns them
// into display texts and emits a copy of the texts with each reading. It
// never touches a widget.
//
// Threads: run() and its polling steps on the statistics thread;
// setCameraID, setStatusFlage, SetLineCamera and updateLastInfo on the GUI
// thread. m_infoMutex guards the record m_oCaptureInfo, which the polling
// steps of both threads write; it is never held across a call into the
// camera task. The loss counters and the packet size belong to the
// statistics thread alone.
class VeskCaptureInfoThread : public QThread {
    Q_OBJECT
public:
    // One reading as display texts.
    struct CCaptureInfo {
        bool bLostPacketSerious = false;
        QString strErrors;
        QString strPacketsLost;
        QString strPacketsRequestedToResend;
        QString strPacketsResent;
        QString strImageNumber;
        QString strLineRate;
        QString strAcquisitionRate;
        QString strBandwidth;
        QString strDisplayRate;
        QString strTemperature;
    };

    // Which transport statistics a camera has.
    enum StatisticsKind { NoStatistics = 0, NetworkStatistics = 1, UsbStatistics = 2 };

    explicit VeskCaptureInfoThread(QObject* parent = nullptr);
    ~VeskCaptureInfoThread() override;

    // A camera to poll; a negative identifier stops the loop and returns
    // once it has ended.
    void setCameraID(long id);
    long cameraID() const { return m_lCameraID; }
    // The view's status-item mask: bit 0 reads the line rate (line-scan
    // cameras), bit 14 the device temperature.
    void setStatusFlage(int mask) { m_nStatusFlage = mask; }
    void SetLineCamera(bool line) { m_bLineCamera = line; }
    // Refreshes the image number, bandwidth and display rate here and emits
    // the record; the view calls it when grabbing stopped, before it stops
    // the loop.
    void updateLastInfo();
    // A copy of the record as it is now.
    CCaptureInfo captureInfo() const;

    // The rules behind the texts, on their own.
    static StatisticsKind statisticsKind(unsigned deviceType, const QString& genTLDeviceType);
    // A count less the ignore number, never below 0.
    static QString countAboveIgnore(qint64 count, qint64 ignore);
    // A measured rate with the given decimals; "--" while not measured.
    static QString rateText(float rate, int decimals);
    // Losses between two readings count as serious above a tenth of the
    // packets received, once the total passes the ignore number. Readings
    // whose counters went back (a replugged camera) give no ratio.
    static bool lossSerious(qint64 lostDelta, qint64 receivedDelta, qint64 lostTotal, qint64 ignore);
    // The display rate shown beside the acquisition rate: never above it,
    // whole frames above 30 per second, "0" while nothing is displayed.
    static QString displayRateText(
        float renderRate, const QString& acquisitionRate, bool haveFrame, bool grabbing, bool displaying);
    static QString temperatureText(bool read, float degrees);

signals:
    void SigUpdateCaputure(QVariant oCaputureInfo);

protected:
    void run() override;

private:
    struct StepTask;

    bool resolve(StepTask& step) const;
    void initInfo();
    void emitInfo(bool fromLoop);
    // One statistics query into a zeroed buffer, with the ignore number;
    // false without the settings or the task (the loop then ends).
    bool queryStatistics(
        unsigned type, unsigned char* buffer, unsigned size, qint64& ignore, unsigned& result) const;
    int matchInfoNetDetect();
    int matchInfoUSBDetect();
    int resultingFrameRate();
    int lineRate();
    int temperature();
    int otherInfo();
    void sleepCycle();

    std::atomic<bool> m_bExit { false };
    // Statistics thread only.
    qint64 m_nLastLostPackets = 0;
    qint64 m_nLastRecvPackets = 0;
    qint64 m_nPacketSize = 0;
    StatisticsKind m_eKind = NoStatistics;

    std::atomic<long> m_lCameraID { -1 };
    mutable std::mutex m_infoMutex;
    CCaptureInfo m_oCaptureInfo; // m_infoMutex
    std::atomic<int> m_nStatusFlage { 0 };
    std::atomic<bool> m_bLineCamera { false };

    // Wakes the 100 ms pause when the loop is asked to stop.
    std::mutex m_sleepMutex;
    std::condition_variable m_wake;
};

Q_DECLARE_METATYPE(VeskCaptureInfoThread::CCaptureInfo)
