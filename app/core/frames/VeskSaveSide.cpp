/*
 * Decides when an image is due, how it is indexed and when saving has to end. CaptureStep keeps
 * its progress in a counter and two times between calls; in timed mode a counter of 0 makes it
 * start a new time grid. A failed save, a finished capture, a full disk and a refused queue are
 * all announced through notifyWidgetStopRecord, which prefers the caller's function to the
 * listener bus.
 */
#include "VeskSaveSide.h"

#include "QLocalCfg.h"
#include "VeskCommonTypes.h"
#include "VeskListenTools.h"

#include <basekit/VeskClientStatus.h>

#include <QDir>

#include <utility>

VeskSaveSide::VeskSaveSide(long cameraId, NotifyFunc notify)
    : m_lNoticeCameraId(cameraId)
    , m_notify(std::move(notify))
{
}

void VeskSaveSide::notifyWidgetStopRecord(bool bShowImg, bool bFromReading, int nErrorCode)
{
    // Lives on the stack, so a receiver must not keep the pointer beyond this call.
    _STOP_RECORD_INFO_ info;
    info.lCameraID = m_lNoticeCameraId;
    info.bShowImg = bShowImg;
    info.bFromReading = bFromReading;
    info.nErrorCode = nErrorCode;
    if (m_notify)
        m_notify(VESK_EVENT_STOP_RECORD, &info);
    else if (VeskListenTools* bus = VeskListenTools::instance())
        bus->notifyListeners(VESK_EVENT_STOP_RECORD, &info);
}

QString VeskSaveSide::CaptureFolder(const QString& folder)
{
    QString path = QDir::fromNativeSeparators(folder);
    // Strips trailing slashes but leaves a lone "/" intact, since an empty path would no longer
    // name the root.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

void VeskSaveSide::CaptureStep(const std::function<int()>& saveOne)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    int error = 0;
    bool finished = false;
    const int mode = cfg->GetImgSaveMode();
    if (mode == 0) {
        // The options dialog allows 1..10000; an edited file may hold less.
        const unsigned span = unsigned(qMax(1, cfg->GetImgSaveSpanFrames()));
        // Counts frames here, not images. With a span of 5 and a fixed number of 3, frames 5, 10
        // and 15 are saved and the capture finishes at 15 / 5 = 3.
        ++m_nCaptureCounter;
        if (m_nCaptureCounter % span == 0)
            error = saveOne();
        if (!error && cfg->GetCheckImgSaveFixedFrames()
            && m_nCaptureCounter / span >= unsigned(qMax(0, cfg->GetImgSaveFixedFramesNum())))
            finished = true;
    } else if (mode == 1) {
        const qint64 span = VeskSaveTools::UnitMs(cfg->GetImgSaveSpanTime(), cfg->GetImgSaveSpanTimeUnit());
        const qint64 fixed
            = VeskSaveTools::UnitMs(cfg->GetImgSaveFixedTimeNum(), cfg->GetImgSaveFixedTimeUnit());
        const QDateTime now = VeskSaveTools::Now();
        if (m_nCaptureCounter == 0) {
            m_captureStart = now;
            m_nextCaptureTime = now;
            m_nCaptureCounter = 1;
        }
        // m_nextCaptureTime holds the last grid point, so an image is due one span after it: with
        // a span of 1000 ms the first comes 1000 ms after the start, not at once.
        if (m_nextCaptureTime.msecsTo(now) >= span) {
            error = saveOne();
            if (!error) {
                ++m_nCaptureCounter;
                // From the due time, not from now: images keep the grid
                // start + k x span.
                m_nextCaptureTime = m_nextCaptureTime.addMSecs(span);
            }
        }
        if (!error && span > 0 && cfg->GetCheckImgSaveFixedTimes()) {
            // Leaves time for an image due right at the end, 200 ms for a span of 400 and at most
            // 500. The counter starts at 1, so 3000 ms at a span of 1000 finishes when it reaches
            // 4, after three images.
            const qint64 tolerance = span > 1000 ? 500 : span / 2;
            if (m_captureStart.msecsTo(now) > fixed + tolerance
                || m_nCaptureCounter >= unsigned(fixed / span + 1))
                finished = true;
        }
    }
    if (error != 0) {
        // Cleared before the notification, so a listener that checks the state finds the capture
        // already ended.
        m_bCapturing = false;
        notifyWidgetStopRecord(false, false, error);
    } else if (finished) {
        m_bCapturing = false;
        notifyWidgetStopRecord(true, false, 0);
    }
}

bool VeskSaveSide::ImageIndex(int indexType, quint64 frameNumber, quint64 hostTimeStamp, QString& index)
{
    switch (indexType) {
    case 0: {
        const QString time = VeskSaveTools::Now().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
        index = time;
        // Images within one millisecond get the plain time, then the time with _1, _2 and so on; a
        // new time restarts the suffix.
        if (time == m_strLastTimeName)
            index += QStringLiteral("_%1").arg(++m_nSameTimeIndex);
        else
            m_nSameTimeIndex = 0;
        m_strLastTimeName = time;
        return true;
    }
    case 1:
        index = QString::number(frameNumber);
        return true;
    case 2:
        // Zero-padded to 16 digits, so names sort in time order: 1234 becomes 0000000000001234.
        index = QStringLiteral("%1").arg(hostTimeStamp, 16, 10, QLatin1Char('0'));
        return true;
    default:
        return false;
    }
}

bool VeskSaveSide::DiskCheckStep(qint64 frameBytes, int captureFactor)
{
    const qint64 need = frameBytes * (m_bRecording ? 2 : captureFactor);
    if (!IsSaveDiskFull(need))
        return true;
    // Must precede the two resets, because m_bRecording tells the receiver whether a recording was
    // stopped.
    notifyWidgetStopRecord(false, m_bRecording, VESK_CLIENT_WRITE_FAILED);
    m_bRecording = false;
    m_bCapturing = false;
    return false;
}

std::unique_ptr<QFrameBufManager> VeskSaveSide::NewSaveQueue(
    int count, unsigned recordSize, const VeskSaveTools::MemoryFigures& memory, unsigned consumerRecords)
{
    std::unique_ptr<QFrameBufManager> queue;
    // The product is taken in 64 bits: 100 records of 50000000 bytes are 5000000000, more than 32
    // bits hold.
    if (count > 0 && VeskSaveTools::QueueFitsMemory(qint64(count) * recordSize, memory))
        queue.reset(QFrameBufManager::newInstance(unsigned(count), recordSize, consumerRecords));
    // Covers both a refusal above and a failed newInstance. The caller gets null, and the stop has
    // already been announced.
    if (!queue)
        notifyWidgetStopRecord(false, m_bRecording, VESK_CLIENT_SAVE_QUEUE_REFUSED);
    return queue;
}
