/*
 * Polls one camera in a loop and turns its counters and rates into display texts. run() resets the
 * record, reads the packet size and the transport kind once, then in each cycle takes the
 * readings, emits a copy and pauses. Every polling step resolves the camera's task anew, asks it
 * without holding a lock and takes m_infoMutex only to store the texts; a step that returns 0 ends
 * the loop. The static functions hold the text rules and touch no member.
 */
#include "VeskCaptureInfoThread.h"

#include <basekit/VeskRaceCheck.h>

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int kLineRateBit = 0x1;
constexpr int kTemperatureBit = 0x4000;
constexpr unsigned long kCycleMs = 100;
constexpr unsigned kNetBufferSize = 40;
constexpr unsigned kUsbBufferSize = 24;

const QString& dashes()
{
    static const QString s = QStringLiteral("--");
    return s;
}

QString degrees(const QString& value)
{
    return value + QChar(0x2103);
}

// Copying the bytes avoids a misaligned read from the byte buffer; the value is taken in the
// host's byte order.
qint64 readInt64(const unsigned char* buffer, int offset)
{
    qint64 value = 0;
    std::memcpy(&value, buffer + offset, sizeof value);
    return value;
}

quint32 readUInt32(const unsigned char* buffer, int offset)
{
    quint32 value = 0;
    std::memcpy(&value, buffer + offset, sizeof value);
    return value;
}

} // namespace

// The task of one polling step. Holding both references keeps the task
// alive for the step even when the camera is closed meanwhile.
struct VeskCaptureInfoThread::StepTask {
    QTaskManager::TaskRef basic;
    QCameraBasicTask::CameraTaskRef camera;
};

VeskCaptureInfoThread::VeskCaptureInfoThread(QObject* parent)
    : QThread(parent)
{
    // The static registers the type once for the process, however many of these threads are made.
    static const int s_type
        = qRegisterMetaType<VeskCaptureInfoThread::CCaptureInfo>("VeskCaptureInfoThread::CCaptureInfo");
    Q_UNUSED(s_type)
    initInfo();
}

VeskCaptureInfoThread::~VeskCaptureInfoThread()
{
    // Ends and joins the loop while the record, the mutexes and the condition variable still
    // exist; in the base destructor they would already be gone.
    setCameraID(-1);
}

void VeskCaptureInfoThread::setCameraID(long id)
{
    m_lCameraID = id;
    // A camera to poll only clears the stop flag here; the caller starts the thread.
    m_bExit = id < 0;
    if (id >= 0)
        return;
    {
        // The flag is atomic, yet the mutex is needed: without it the notification could fall
        // between sleepCycle()'s test of the flag and its wait, be lost, and delay the stop by a
        // whole pause.
        std::lock_guard lock(m_sleepMutex);
        m_wake.notify_all();
    }
    quit();
    // Qt refuses a thread's wait on itself, so only another thread joins here.
    if (QThread::currentThread() != this) {
        wait();
        VeskRaceCheck::joined(this);
    }
}

void VeskCaptureInfoThread::updateLastInfo()
{
    // Without a task the texts stay as they were and are emitted all the same.
    otherInfo();
    emitInfo(false);
}

VeskCaptureInfoThread::CCaptureInfo VeskCaptureInfoThread::captureInfo() const
{
    std::lock_guard lock(m_infoMutex);
    return m_oCaptureInfo;
}

VeskCaptureInfoThread::StatisticsKind VeskCaptureInfoThread::statisticsKind(
    unsigned deviceType, const QString& genTLDeviceType)
{
    // Either the interface type or the GenTL name in any letter case is enough, so "gev" also
    // gives NetworkStatistics. With NoStatistics run() skips both transport queries, and the
    // packet counts stay at the "0" of initInfo().
    if (deviceType == LUMO_INTERFACE_GIGE
        || genTLDeviceType.compare(QLatin1String("GEV"), Qt::CaseInsensitive) == 0)
        return NetworkStatistics;
    if (deviceType == LUMO_INTERFACE_USB3
        || genTLDeviceType.compare(QLatin1String("U3V"), Qt::CaseInsensitive) == 0)
        return UsbStatistics;
    return NoStatistics;
}

// With an ignore number of 10, a count of 12 gives "2" and a count of 10 gives "0".
QString VeskCaptureInfoThread::countAboveIgnore(qint64 count, qint64 ignore)
{
    // Counts come from the device: nothing below zero is shown, and the
    // difference cannot overflow for any pair of 64-bit values.
    if (count <= 0 || (ignore > 0 && count <= ignore))
        return QStringLiteral("0");
    // A negative ignore number adds to the count, so the result is capped: with -5, any count
    // above the maximum less 5 gives the maximum. The sum in the test cannot overflow, as its
    // second term is negative.
    if (ignore < 0 && count > std::numeric_limits<qint64>::max() + ignore)
        return QString::number(std::numeric_limits<qint64>::max());
    return QString::number(count - ignore);
}

QString VeskCaptureInfoThread::rateText(float rate, int decimals)
{
    // The negated comparison also catches NaN, for which every ordered comparison is false.
    if (!(rate >= 0.0f) || !std::isfinite(rate))
        return dashes();
    return QString::number(double(rate), 'f', decimals);
}

bool VeskCaptureInfoThread::lossSerious(
    qint64 lostDelta, qint64 receivedDelta, qint64 lostTotal, qint64 ignore)
{
    // Also keeps the division below from a zero divisor.
    if (receivedDelta <= 0 || lostDelta < 0)
        return false;
    // For 1000 packets received, 100 lost are not yet serious (0.1 - 0.0001 is below 0.1), while
    // 101 are (0.1009), provided the total is above the ignore number.
    const float ratio = float(lostDelta) / float(receivedDelta);
    return ratio - 0.0001f > 0.1f && lostTotal > ignore;
}

QString VeskCaptureInfoThread::displayRateText(
    float renderRate, const QString& acquisitionRate, bool haveFrame, bool grabbing, bool displaying)
{
    // A text that is no number, such as "--", counts as rate 0, which makes the display rate "0"
    // as well.
    bool parsed = false;
    float acquisition = acquisitionRate.toFloat(&parsed);
    if (!parsed || !std::isfinite(acquisition))
        acquisition = 0.0f;
    float shown = renderRate;
    // A render rate of 59.9 beside an acquisition rate of "45.70" becomes 45.7, and the step below
    // cuts it to 45. The small margin keeps float noise from counting as a difference.
    if (acquisition < renderRate - 0.0001f)
        shown = acquisition;
    if (shown > 30.0f)
        shown = std::floor(shown);
    if (!(shown >= 0.0f) || !std::isfinite(shown) || !haveFrame || !grabbing || !displaying)
        return QStringLiteral("0");
    // Rounds to the nearest whole number: 24.6 gives "25". Rates above 30 are whole already and
    // stay as they are.
    return QString::number(qint64(double(shown) + 0.5));
}

QString VeskCaptureInfoThread::temperatureText(bool read, float value)
{
    if (!read || !std::isfinite(value))
        return degrees(dashes());
    return degrees(QString::number(double(value), 'f', 1));
}

bool VeskCaptureInfoThread::resolve(StepTask& step) const
{
    // Since each polling step comes through here, a stop request takes effect at the next step and
    // not only after the pause.
    if (m_bExit)
        return false;
    QTaskManager* registry = QTaskManager::Instance();
    if (!registry)
        return false;
    step.basic = registry->GetTaskRefByID(m_lCameraID, false, false);
    if (!step.basic)
        return false;
    step.camera = step.basic->_CameraTaskRef();
    return bool(step.camera);
}

void VeskCaptureInfoThread::initInfo()
{
    // Built outside the lock, which then covers just the assignment. Counts start at "0", measured
    // values at dashes.
    CCaptureInfo reset;
    const QString zero = QStringLiteral("0");
    reset.strErrors = zero;
    reset.strPacketsLost = zero;
    reset.strPacketsRequestedToResend = zero;
    reset.strPacketsResent = zero;
    reset.strImageNumber = zero;
    reset.strLineRate = dashes();
    reset.strAcquisitionRate = dashes();
    reset.strBandwidth = dashes();
    reset.strDisplayRate = dashes();
    reset.strTemperature = degrees(dashes());
    std::lock_guard lock(m_infoMutex);
    m_oCaptureInfo = reset;
}

void VeskCaptureInfoThread::emitInfo(bool fromLoop)
{
    CCaptureInfo copy;
    {
        std::lock_guard lock(m_infoMutex);
        // Once the loop is asked to stop, its readings would arrive after
        // the view's last one and replace it.
        if (fromLoop && m_bExit)
            return;
        copy = m_oCaptureInfo;
    }
    const QVariant value = QVariant::fromValue(copy);
    // Shared with the queued call's copy, read on the GUI thread: receivers
    // take it over from the record's address.
    VeskRaceCheck::handOver(value.constData());
    // Emitted after the lock is released: a directly connected receiver calling captureInfo()
    // would otherwise lock the non-recursive mutex a second time.
    emit SigUpdateCaputure(value);
}

void VeskCaptureInfoThread::run()
{
    VeskRaceCheck::ThreadRun ran(this);
    initInfo();
    // Receivers get the reset texts even when the camera turns out not to be grabbing and the
    // thread ends below.
    emitInfo(false);
    m_nLastLostPackets = 0;
    m_nLastRecvPackets = 0;
    {
        // The references end with this block, so the thread does not hold the task through its
        // pauses.
        StepTask step;
        if (!resolve(step) || !step.camera->IsShotting())
            return;
        _VESKCC_INTVALUE_EX_T packetSize {};
        // Read once per run. A size that cannot be read becomes 0; matchInfoNetDetect() then
        // counts no received packets and never reports a serious loss.
        m_nPacketSize = step.camera->GetIntegerNodePropertyValue(
                            QStringLiteral("GevSCPSPacketSize"), &packetSize, nullptr, true)
            ? packetSize.nCurValue
            : 0;
        m_eKind = statisticsKind(step.basic->_GetDevType(), step.basic->_GetGenTLDeviceType());
    }
    if (m_bExit)
        return;
    for (;;) {
        if (m_eKind == NetworkStatistics && !matchInfoNetDetect())
            return;
        if (m_eKind == UsbStatistics && !matchInfoUSBDetect())
            return;
        // Must come before otherInfo(), which limits the display rate by the acquisition rate
        // stored here.
        if (!resultingFrameRate())
            return;
        // One copy serves the whole cycle; a mask changed meanwhile counts from the next one.
        const int mask = m_nStatusFlage;
        if ((mask & kLineRateBit) && m_bLineCamera && !lineRate())
            return;
        if ((mask & kTemperatureBit) && !temperature())
            return;
        if (!otherInfo())
            return;
        emitInfo(true);
        sleepCycle();
        if (m_bExit)
            return;
    }
}

void VeskCaptureInfoThread::sleepCycle()
{
    std::unique_lock lock(m_sleepMutex);
    // Tested under the mutex that setCameraID() takes before notifying, so a stop is either seen
    // here or wakes the wait. A spurious wake-up merely shortens one pause.
    if (!m_bExit)
        m_wake.wait_for(lock, std::chrono::milliseconds(kCycleMs));
}

// Two outcomes are kept apart: false ends the loop, while a non-zero result concerns this query
// alone, and the callers show "0" for its counts and go on.
bool VeskCaptureInfoThread::queryStatistics(
    unsigned type, unsigned char* buffer, unsigned size, qint64& ignore, unsigned& result) const
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return false;
    ignore = cfg->GetIgnoreNumber();
    StepTask step;
    if (!resolve(step))
        return false;
    std::memset(buffer, 0, size);
    _VESK_ALL_MATCH_INFO_ query {};
    query.nType = type;
    query.pInfo = buffer;
    query.nInfoSize = size;
    result = step.camera->GetMatchInfoDetect(query);
    return true;
}

int VeskCaptureInfoThread::matchInfoNetDetect()
{
    unsigned char buffer[kNetBufferSize];
    qint64 ignore = 0;
    unsigned result = 0;
    if (!queryStatistics(VESK_MATCH_TYPE_NET_DETECT, buffer, kNetBufferSize, ignore, result))
        return 0;

    std::lock_guard lock(m_infoMutex);
    CCaptureInfo& info = m_oCaptureInfo;
    // The last counters are left alone, so the next good reading is compared with the last good
    // one.
    if (result != 0) {
        const QString zero = QStringLiteral("0");
        info.strPacketsLost = zero;
        info.strErrors = zero;
        info.strPacketsRequestedToResend = zero;
        info.strPacketsResent = zero;
        return 1;
    }
    // The last field ends at 32 + 8 = 40, exactly kNetBufferSize; bytes 20 to 23 are not read.
    const qint64 bytes = readInt64(buffer, 0);
    const qint64 lost = readInt64(buffer, 8);
    const quint32 framesLost = readUInt32(buffer, 16);
    const qint64 resendRequested = readInt64(buffer, 24);
    const qint64 resent = readInt64(buffer, 32);

    info.strErrors = countAboveIgnore(qint64(framesLost), ignore);
    // Packets are worked out from the bytes, rounded down: 15,000,000 bytes at a packet size of
    // 1500 give 10,000.
    const qint64 received = m_nPacketSize > 0 ? bytes / m_nPacketSize : 0;
    info.bLostPacketSerious = false;
    if (received != m_nLastRecvPackets) {
        // Counters are 64-bit end to end: at 10 Gbit/s a 32-bit packet count
        // wraps within hours. Differences of values that went back (a
        // replugged camera) are no ratio at all.
        const bool forward = received > m_nLastRecvPackets && lost >= m_nLastLostPackets;
        info.bLostPacketSerious
            = forward && lossSerious(lost - m_nLastLostPackets, received - m_nLastRecvPackets, lost, ignore);
    }
    // Stored even when the counters went back, so that the next reading is measured from the new
    // start.
    m_nLastLostPackets = lost;
    m_nLastRecvPackets = received;
    info.strPacketsLost = countAboveIgnore(lost, ignore);
    info.strPacketsRequestedToResend = countAboveIgnore(resendRequested, 0);
    info.strPacketsResent = countAboveIgnore(resent, 0);
    return 1;
}

int VeskCaptureInfoThread::matchInfoUSBDetect()
{
    unsigned char buffer[kUsbBufferSize];
    qint64 ignore = 0;
    unsigned result = 0;
    if (!queryStatistics(VESK_MATCH_TYPE_USB_DETECT, buffer, kUsbBufferSize, ignore, result))
        return 0;

    std::lock_guard lock(m_infoMutex);
    CCaptureInfo& info = m_oCaptureInfo;
    // USB has no packet resend.
    info.strPacketsRequestedToResend = dashes();
    info.strPacketsResent = dashes();
    if (result != 0) {
        info.strPacketsLost = QStringLiteral("0");
        info.strErrors = QStringLiteral("0");
        return 1;
    }
    // Widened to 64 bits first, so a count above the signed 32-bit range does not turn negative.
    info.strErrors = countAboveIgnore(qint64(readUInt32(buffer, 12)), ignore);
    return 1;
}

int VeskCaptureInfoThread::resultingFrameRate()
{
    StepTask step;
    if (!resolve(step))
        return 0;
    const QString text = rateText(step.camera->GetActualFrameRate(), 2);
    std::lock_guard lock(m_infoMutex);
    m_oCaptureInfo.strAcquisitionRate = text;
    return 1;
}

int VeskCaptureInfoThread::lineRate()
{
    StepTask step;
    if (!resolve(step))
        return 0;
    qint64 rate = 0;
    const QString text = step.camera->GetActualLineRate(rate) ? QString::number(rate) : dashes();
    std::lock_guard lock(m_infoMutex);
    m_oCaptureInfo.strLineRate = text;
    return 1;
}

int VeskCaptureInfoThread::temperature()
{
    StepTask step;
    if (!resolve(step))
        return 0;
    _VESKCC_FLOATVALUE_T value {};
    const bool read
        = step.camera->GetFloatNodePropertyValue(QStringLiteral("DeviceTemperature"), &value, nullptr, true);
    // The zeroed value is not shown as 0.0 when the read fails; the text is then dashes with the
    // unit.
    const QString text = temperatureText(read, value.fCurValue);
    std::lock_guard lock(m_infoMutex);
    m_oCaptureInfo.strTemperature = text;
    return 1;
}

int VeskCaptureInfoThread::otherInfo()
{
    StepTask step;
    if (!resolve(step))
        return 0;
    // The plain pointer is valid only as long as step holds its reference.
    QCameraTask* camera = step.camera.get();
    const QString frames = QString::number(camera->GetRecvFrameNum());
    const QString bandwidth = rateText(camera->GetActualBandWidth(), 1);
    const float render = camera->GetActualRenderRate();
    const bool haveFrame = camera->IsHaveFrameData();
    const bool grabbing = camera->IsShotting();
    const bool displaying = camera->IsDisplay();

    // Needed because this step also runs on the GUI thread, through updateLastInfo(). The camera
    // has been asked by now, so the lock spans no call into it.
    std::lock_guard lock(m_infoMutex);
    CCaptureInfo& info = m_oCaptureInfo;
    info.strImageNumber = frames;
    info.strBandwidth = bandwidth;
    // Uses the acquisition text as last stored, so the call has to stay under the lock.
    info.strDisplayRate = displayRateText(render, info.strAcquisitionRate, haveFrame, grabbing, displaying);
    return 1;
}
