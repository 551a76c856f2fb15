// The grab pipeline of a camera task: the frame ring, the pull, processing
// and save loops, starting and stopping, the one-frame run mode and the rate
// and bandwidth figures.

#include "QCameraTask.h"

#include "QFrameBufManager.h"
#include "QLocalCfg.h"
#include "QRenderManager.h"

#include <basekit/VeskClientStatus.h>

#include <grabwire/Grabwire.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <cstring>

namespace {
constexpr unsigned kNoData = 0x9000610c;

// Runs one loop of the task in the pool. The hand-over to the pool thread
// and the join in waitLoop() are ordered by Qt's future and pool, whose
// locks the race checker cannot see (Qt is not built for it); the atomic
// gives it the same ordering in code it can see: what the starter did comes
// before the loop, and what the loop did comes before the code after the
// join.
template <typename Loop> QFuture<unsigned> runLoop(std::atomic<unsigned>& handovers, Loop loop)
{
    handovers.fetch_add(1, std::memory_order_release);
    return QtConcurrent::run(QThreadPool::globalInstance(), [&handovers, loop] {
        handovers.load(std::memory_order_acquire);
        const unsigned result = loop();
        handovers.fetch_add(1, std::memory_order_release);
        return result;
    });
}

void waitLoop(QFuture<unsigned>& job, const std::atomic<unsigned>& handovers)
{
    job.waitForFinished();
    handovers.load(std::memory_order_acquire);
}
} // namespace

// A released record is zeroed at once: the wrapper reuses its pool records,
// so a stale copy could later give back somebody else's frame.
#define RELEASE_RECORD(record)                                                                               \
    do {                                                                                                     \
        m_pCamera->FreeFrameInfo(&(record));                                                                 \
        std::memset(&(record), 0, sizeof(record));                                                           \
    } while (0)

unsigned QCameraTask::SetImageNodeNum(unsigned n)
{
    if (!m_pCamera) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    if (unsigned code = m_pCamera->SetImageNodeNum(n))
        return code;
    const int slotCount = RingSlotCount(n);
    QMutexLocker jobs(&m_jobMutex);
    const bool running = m_pullJob.isRunning() || m_processJob.isRunning();
    if (running) {
        // No slot may go away while a loop holds it: pause both loops,
        // give every frame back, resize, and go on.
        m_bStop = true;
        waitLoop(m_pullJob, m_nLoopHandovers);
        waitLoop(m_processJob, m_nLoopHandovers);
        ReleaseSDKFrame();
    }
    {
        QMutexLocker ring(&m_ringMutex);
        ResizeRingLocked(slotCount);
    }
    if (running && m_nState == 2) {
        m_bStop = false;
        m_pullJob = runLoop(m_nLoopHandovers, [this] { return GetFrameThreadFunc(); });
        m_processJob = runLoop(m_nLoopHandovers, [this] { return ProcessFrameThreadFunc(); });
    }
    return 0;
}

void QCameraTask::ResizeRingLocked(int slotCount)
{
    while (int(m_lstRing.size()) > slotCount) {
        if (m_pCamera)
            RELEASE_RECORD(m_lstRing.front().stFrame);
        m_lstRing.pop_front();
    }
    while (int(m_lstRing.size()) < slotCount)
        m_lstRing.emplace_back();
}

int QCameraTask::RingSize()
{
    QMutexLocker ring(&m_ringMutex);
    return int(m_lstRing.size());
}

SDK_FrameBuf_State* QCameraTask::GetFreeSDKFrame()
{
    QMutexLocker ring(&m_ringMutex);
    if (m_lstRing.size() < 2)
        return nullptr;
    auto last = std::prev(m_lstRing.end());
    for (auto it = m_lstRing.begin(); it != last; ++it) {
        if (!it->bPending && !it->bBusy)
            return &*it;
    }
    return nullptr;
}

SDK_FrameBuf_State* QCameraTask::GetPendingSDKFrame()
{
    QMutexLocker ring(&m_ringMutex);
    SDK_FrameBuf_State* best = nullptr;
    for (SDK_FrameBuf_State& slot : m_lstRing) {
        if (slot.bPending && !slot.bBusy && (!best || slot.nOrder < best->nOrder))
            best = &slot;
    }
    if (best)
        best->bBusy = true;
    return best;
}

void QCameraTask::ChangedSucceedFrame(SDK_FrameBuf_State* slot)
{
    QMutexLocker frame(&m_frameMutex);
    QMutexLocker ring(&m_ringMutex);
    RELEASE_RECORD(m_stCurFrame);
    std::swap(m_stCurFrame, slot->stFrame);
    // The copied description still names the released frame until the
    // new one is processed.
    m_bFrameStale = true;
}

void QCameraTask::ReleaseSDKFrame()
{
    if (!m_pCamera)
        return;
    QMutexLocker frame(&m_frameMutex);
    QMutexLocker ring(&m_ringMutex);
    for (SDK_FrameBuf_State& slot : m_lstRing) {
        if (slot.bBusy)
            continue; // the processing loop's; it moves it out itself
        slot.bPending = false;
        RELEASE_RECORD(slot.stFrame);
    }
    RELEASE_RECORD(m_stSpareFrame);
}

void QCameraTask::ResetSDKPendingFrame()
{
    QMutexLocker ring(&m_ringMutex);
    for (SDK_FrameBuf_State& slot : m_lstRing) {
        slot.bPending = false;
        slot.bBusy = false;
        slot.nOrder = 0;
        std::memset(&slot.stFrame, 0, sizeof slot.stFrame);
    }
}

void QCameraTask::startLoops()
{
    QMutexLocker jobs(&m_jobMutex);
    if (!m_pullJob.isRunning())
        m_pullJob = runLoop(m_nLoopHandovers, [this] { return GetFrameThreadFunc(); });
    if (!m_processJob.isRunning())
        m_processJob = runLoop(m_nLoopHandovers, [this] { return ProcessFrameThreadFunc(); });
    if (!m_saveJob.isRunning())
        m_saveJob = runLoop(m_nLoopHandovers, [this] { return SaveImageThreadFunc(); });
}

void QCameraTask::stopPipelineLoops()
{
    QMutexLocker jobs(&m_jobMutex);
    m_bStop = true;
    waitLoop(m_pullJob, m_nLoopHandovers);
    waitLoop(m_processJob, m_nLoopHandovers);
}

void QCameraTask::stopSaveLoop()
{
    QMutexLocker jobs(&m_jobMutex);
    {
        QMutexLocker lock(&m_saveWaitMutex);
        m_bSaveStop = true;
        m_saveWake.wakeAll();
    }
    waitLoop(m_saveJob, m_nLoopHandovers);
}

unsigned QCameraTask::StartGrabbing()
{
    if (m_nState == 2) {
        // A camera whose stop failed is still streaming: its loops were
        // ended, so a new start only has to bring them back.
        bool running;
        {
            QMutexLocker jobs(&m_jobMutex);
            running = m_pullJob.isRunning() && m_processJob.isRunning();
        }
        if (!running) {
            m_bStop = false;
            m_bSaveStop = false;
            ResetSDKPendingFrame();
            startLoops();
        }
        return 0;
    }
    ClearRevFrameNum();
    if (m_pRenderManager) {
        m_pRenderManager->SetSkipOverlay(true);
        QElapsedTimer wait;
        wait.start();
        while (m_pRenderManager->IsInDrawCallBack() && wait.elapsed() < 2000)
            QThread::msleep(1);
    }
    m_bStop = false;
    m_bSaveStop = false;
    m_nWidth = 0;
    m_nHeight = 0;
    if (m_pCamera) {
        QMutexLocker frame(&m_frameMutex);
        QMutexLocker ring(&m_ringMutex);
        RELEASE_RECORD(m_stCurFrame);
        std::memset(&m_stFrameInfo, 0, sizeof m_stFrameInfo);
        m_nCompressedLen = 0;
        m_nStatLength = 0;
    }
    std::memset(&m_stSpareFrame, 0, sizeof m_stSpareFrame);
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        SetBayerInterpolation(cfg->GetBayerInterpolationType());
    if (!m_pCamera) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    if (unsigned code = m_pCamera->StartGrabbing())
        return code;
    m_nState = 2;
    ReReadValue(QStringLiteral("ResultingFrameRate"));
    bool enabled = false;
    GetChunkDataEnabled(enabled);
    m_bChunkEnabled = enabled;
    if (enabled)
        ParseChunkDataSelector();
    else
        ParseEmbeddedSelector();
    XML_TLParamsLock(true);
    ResetSDKPendingFrame();
    startLoops();
    return 0;
}

unsigned QCameraTask::StopGrabbing()
{
    if (m_nState != 2)
        return VESK_CLIENT_NOT_GRABBING;
    if (!m_pCamera) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    unsigned code = 0;
    bool stoppedOnce;
    {
        QMutexLocker lock(&m_runModeMutex);
        stoppedOnce = m_eRunMode == RunMode_GetOneFrame && m_bOneFrameDone && m_nOneFrameStopResult == 0;
    }
    if (!stoppedOnce)
        code = m_pCamera->StopGrabbing();
    stopPipelineLoops();
    stopSaveLoop();
    ReleaseSDKFrame();
    if (code)
        return code; // still streaming: state stays 2, StartGrabbing brings the loops back
    XML_TLParamsLock(false);
    {
        // The GUI may be ending the capture at the same time.
        QMutexLocker capture(&m_captureMutex);
        QMutexLocker save(&m_saveBufMutex);
        m_pFrameBufManager.reset();
        m_nCapturedImages = 0;
        m_nCaptureCounter = 0;
    }
    if (m_pRenderManager)
        m_pRenderManager->SetCanUpdateRender(false);
    m_nState = 1;
    m_bCapturing = false;
    m_bRecording = false;
    m_stOsd.bEnable = false;
    return 0;
}

void QCameraTask::SetRunMode(RunMode mode)
{
    QMutexLocker lock(&m_runModeMutex);
    m_eRunMode = mode;
}

void QCameraTask::ResetRunOneData()
{
    QMutexLocker lock(&m_runModeMutex);
    m_eRunMode = RunMode_Continuous;
    m_bOneFrameDone = false;
    m_nOneFrameStopResult = VESK_CLIENT_OPERATION_FAILED;
}

bool QCameraTask::IsGetOneFrameDone()
{
    QMutexLocker lock(&m_runModeMutex);
    return m_bOneFrameDone;
}

float QCameraTask::GetActualRenderRate()
{
    if (!m_pRenderManager) {
        qCritical() << "POINT_NULL_RETURN";
        return float(VESK_CLIENT_MISSING_OBJECT);
    }
    return m_pRenderManager->GetActualRenderRate();
}

void QCameraTask::ClearRevFrameNum()
{
    m_nRecvFrames = 0;
    m_nRatePeriodCount = 0;
    m_nLastSeenCount = 0;
    m_fFrameRate = 0.0f;
    m_fBandwidth = 0.0f;
    m_nLostFrames = 0;
}

void QCameraTask::SetProcessingPaused(bool paused)
{
    m_bProcessingPaused = paused;
}

void QCameraTask::StatActualFrameRate()
{
    m_nRateElapsed = m_rateTimer.isValid() ? int(m_rateTimer.elapsed()) : 0;
    const unsigned received = m_nRecvFrames;
    if (received == 0) {
        m_rateTimer.start();
        return;
    }
    if (m_nRateElapsed < 1000) {
        m_nLastSeenCount = received;
        return;
    }
    if (received <= m_nLastSeenCount)
        return;
    float rate = float(double(received - m_nRatePeriodCount) * 1000.0 / double(m_nRateElapsed));
    if (rate > m_fFrameRateCap)
        rate = m_fFrameRateCap;
    m_fFrameRate = rate;
    m_nLastSeenCount = m_nRatePeriodCount = received;
    m_rateTimer.start();
    m_nRateElapsed = 0;
}

void QCameraTask::StatActualBandWidth()
{
    // Never waits for the frame mutex: the display holds it while it draws.
    const unsigned length = m_nStatLength;
    m_fBandwidth = float(length) * m_fFrameRate * 8.0f / 1000.0f / 1000.0f;
}

void QCameraTask::noteFrameNumber(const _LUMO_DATA_INFO_& frame)
{
    if (frame.nChunkCount > 0 && frame.pChunkList && frame.pChunkList[0].pChunkData
        && frame.pChunkList[0].nChunkLen == sizeof(_LUMO_FRAME_INFO_)) {
        _LUMO_FRAME_INFO_ info;
        std::memcpy(&info, frame.pChunkList[0].pChunkData, sizeof info);
        if (m_nLastPulledFrameNum && info.nFrameNum > m_nLastPulledFrameNum + 1)
            m_nLostFrames += info.nFrameNum - m_nLastPulledFrameNum - 1;
        m_nLastPulledFrameNum = info.nFrameNum;
    }
}

void QCameraTask::countFrame()
{
    const unsigned received = ++m_nRecvFrames;
    bool stopNow;
    {
        QMutexLocker lock(&m_runModeMutex);
        stopNow = m_eRunMode == RunMode_GetOneFrame && received == 1 && !m_bOneFrameDone;
    }
    if (!stopNow)
        return;
    // The camera is stopped without the run-mode mutex held.
    const unsigned code = m_pCamera->StopGrabbing();
    {
        QMutexLocker lock(&m_runModeMutex);
        m_nOneFrameStopResult = code;
        m_bOneFrameDone = true;
    }
    if (DisconnectCallBack fn = m_pOneFrameEndFn.load())
        fn(m_pOneFrameEndUser.load(), m_lCameraId);
}

void QCameraTask::DisplayCurrentFrameLocked()
{
    if (!m_pRenderManager)
        return;
    m_nLastDisplayedFrameNum = m_stFrameInfo.nFrameNum;
    ++m_nProcessedFrames;
    if (m_bHBFrame) {
        _LUMO_FRAME_INFO_ decoded = m_stFrameInfo;
        QMutexLocker copy(&m_copyMutex);
        decoded.pImageBuf = m_pFrameCopy.data();
        m_pRenderManager->DisplayOneFrame(&decoded, &m_stWatermark);
    } else {
        m_pRenderManager->DisplayOneFrame(&m_stFrameInfo, &m_stWatermark);
    }
}

void QCameraTask::processAndDisplay()
{
    if (InterProcessFrame(false)) {
        QMutexLocker frame(&m_frameMutex);
        DisplayCurrentFrameLocked();
    } else {
        qWarning() << "InterProcessFrame failed";
    }
}

unsigned QCameraTask::GetFrameThreadFunc()
{
    if (!m_pCamera || RingSize() == 0)
        return 1;
    m_bSaveBufRequested = false;
    m_nLastPulledFrameNum = 0;
    ResetSDKPendingFrame();
    while (!m_bStop) {
        StatActualFrameRate();
        StatActualBandWidth();
        const int timeout = m_fFrameRate < 10.0f ? 100 : 1000;
        const int slotCount = RingSize();
        unsigned code = 0;
        bool counted = false;
        if (slotCount == 1 || m_bCapturing || m_bRecording) {
            // Frames are handled here from now on. Those still pending came
            // while the capture or recording was starting (a pull already
            // waiting when it started puts its frame into the ring): they are
            // processed here, oldest first, and so saved like every later
            // frame, not given back unseen. A slot the processing loop holds
            // is waited for.
            SDK_FrameBuf_State* slot = nullptr;
            SDK_FrameBuf_State* pending = nullptr;
            bool busy = false;
            {
                QMutexLocker ring(&m_ringMutex);
                for (SDK_FrameBuf_State& s : m_lstRing) {
                    busy = busy || s.bBusy;
                    if (s.bPending && (!pending || s.nOrder < pending->nOrder))
                        pending = &s;
                }
                if (busy)
                    pending = nullptr;
                else if (pending)
                    pending->bBusy = true;
                else
                    slot = &m_lstRing.front();
            }
            if (pending) {
                ChangedSucceedFrame(pending);
                const bool ok = InterProcessFrame(false);
                if (ok && m_pRenderManager && m_pRenderManager->IsNeedDisplay(5.0f)) {
                    QMutexLocker frame(&m_frameMutex);
                    DisplayCurrentFrameLocked();
                }
                QMutexLocker ring(&m_ringMutex);
                if (pending == &m_lstRing.back())
                    pending->nOrder = 0;
                pending->bPending = false;
                pending->bBusy = false;
                continue;
            }
            if (!slot) {
                QThread::msleep(1);
                continue;
            }
            {
                QMutexLocker ring(&m_ringMutex);
                RELEASE_RECORD(slot->stFrame);
            }
            code = m_pCamera->GetFrameInfo(&slot->stFrame, timeout);
            if (code == 0) {
                noteFrameNumber(slot->stFrame);
                ChangedSucceedFrame(slot);
                const bool single = slotCount == 1;
                const bool ok = InterProcessFrame(single);
                {
                    QMutexLocker ring(&m_ringMutex);
                    slot->bPending = false;
                }
                if (ok && (single || (m_pRenderManager && m_pRenderManager->IsNeedDisplay(5.0f)))) {
                    QMutexLocker frame(&m_frameMutex);
                    if (single) {
                        m_nLastDisplayedFrameNum = m_stFrameInfo.nFrameNum;
                        ++m_nProcessedFrames;
                    } else {
                        DisplayCurrentFrameLocked();
                    }
                }
                counted = true;
            }
        } else if (SDK_FrameBuf_State* slot = GetFreeSDKFrame()) {
            {
                QMutexLocker ring(&m_ringMutex);
                RELEASE_RECORD(slot->stFrame);
            }
            code = m_pCamera->GetFrameInfo(&slot->stFrame, timeout);
            if (code == 0)
                noteFrameNumber(slot->stFrame);
            QMutexLocker ring(&m_ringMutex);
            if (code == 0) {
                slot->bPending = true;
                slot->nOrder = int(m_nRecvFrames + 1);
                counted = true;
            } else {
                SDK_FrameBuf_State& overflow = m_lstRing.back();
                if (!overflow.bPending && overflow.nOrder > 0 && unsigned(overflow.nOrder) == m_nRecvFrames)
                    overflow.bPending = true;
            }
        } else {
            RELEASE_RECORD(m_stSpareFrame);
            code = m_pCamera->GetFrameInfo(&m_stSpareFrame, timeout);
            if (code == 0) {
                noteFrameNumber(m_stSpareFrame);
                QMutexLocker ring(&m_ringMutex);
                SDK_FrameBuf_State& overflow = m_lstRing.back();
                overflow.nOrder = int(m_nRecvFrames + 1);
                std::swap(overflow.stFrame, m_stSpareFrame);
                counted = true;
            }
        }
        if (counted) {
            countFrame();
            continue;
        }
        if (code == kNoData) {
            ReleaseSDKFrame();
            continue;
        }
        QThread::msleep(m_fFrameRateCap > 100.0f ? 1 : 5);
    }
    return 0;
}

unsigned QCameraTask::ProcessFrameThreadFunc()
{
    if (!m_pCamera)
        return 1;
    int marker = 0; // order of the last frame skipped for pacing
    auto displayRate = [] {
        QLocalCfg* cfg = QLocalCfg::Instance();
        return float(cfg ? cfg->GetDisplayRate() : 30);
    };
    while (!m_bStop) {
        // While a capture or recording runs the pull loop processes every
        // frame, those still pending included: a frame skipped here for the
        // display pacing would not be saved.
        SDK_FrameBuf_State* slot
            = m_bProcessingPaused || m_bCapturing || m_bRecording ? nullptr : GetPendingSDKFrame();
        if (!slot) {
            QThread::usleep(100);
            if (marker && !m_bProcessingPaused && m_pRenderManager
                && m_pRenderManager->IsNeedDisplay(displayRate())) {
                // The stream paused: the skipped frame is still current.
                processAndDisplay();
                marker = 0;
            }
            continue;
        }
        ChangedSucceedFrame(slot);
        int order;
        {
            QMutexLocker ring(&m_ringMutex);
            order = slot->nOrder;
        }
        if (!m_pRenderManager || !m_pRenderManager->IsNeedDisplay(displayRate())) {
            QMutexLocker ring(&m_ringMutex);
            slot->bPending = false;
            slot->bBusy = false;
            marker = order;
            continue;
        }
        processAndDisplay();
        if (marker && order >= marker)
            marker = 0;
        QMutexLocker ring(&m_ringMutex);
        if (slot == &m_lstRing.back())
            slot->nOrder = 0;
        slot->bPending = false;
        slot->bBusy = false;
    }
    return 0;
}

void GetFrameRateFunc(float& fps, void* user)
{
    if (user)
        fps = static_cast<QCameraTask*>(user)->GetActualFrameRate();
}
