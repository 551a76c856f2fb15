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

#include <cstring>

namespace {
constexpr unsigned kNoData = 0x9000610c;
} // namespace

void QCameraTask::releaseRecord(_LUMO_DATA_INFO_& record)
{
    if (m_pCamera)
        m_pCamera->FreeFrameInfo(&record);
}

unsigned QCameraTask::SetImageNodeNum(unsigned n)
{
    if (!m_pCamera) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    if (unsigned code = m_pCamera->SetImageNodeNum(n))
        return code;
    const int slotCount = RingSlotCount(n);
    std::lock_guard<std::mutex> jobs(m_jobMutex);
    const bool running = m_pullJob.isRunning() || m_processJob.isRunning();
    if (running) {
        // No slot may go away while a loop holds it: pause both loops,
        // give every frame back, resize, and go on.
        m_bStop = true;
        m_pullJob.waitForFinished();
        m_processJob.waitForFinished();
        ReleaseSDKFrame();
    }
    m_lstRing.Resize(slotCount);
    if (running && m_nState == 2) {
        m_bStop = false;
        m_pullJob.start([this] { return GetFrameThreadFunc(); });
        m_processJob.start([this] { return ProcessFrameThreadFunc(); });
    }
    return 0;
}

int QCameraTask::RingSize()
{
    return m_lstRing.Size();
}

void QCameraTask::ChangedSucceedFrame(SDK_FrameBuf_State* slot)
{
    std::lock_guard<std::mutex> frame(m_frameMutex);
    m_lstRing.Exchange(slot, m_stCurFrame);
    // The copied description still names the released frame until the
    // new one is processed.
    m_bFrameStale = true;
}

void QCameraTask::ReleaseSDKFrame()
{
    if (!m_pCamera)
        return;
    std::lock_guard<std::mutex> frame(m_frameMutex);
    m_lstRing.ReleaseAll();
}

void QCameraTask::ResetSDKPendingFrame()
{
    m_lstRing.ResetPending();
}

void QCameraTask::startLoops()
{
    std::lock_guard<std::mutex> jobs(m_jobMutex);
    if (!m_pullJob.isRunning())
        m_pullJob.start([this] { return GetFrameThreadFunc(); });
    if (!m_processJob.isRunning())
        m_processJob.start([this] { return ProcessFrameThreadFunc(); });
    if (!m_saveJob.isRunning())
        m_saveJob.start([this] { return SaveImageThreadFunc(); });
}

void QCameraTask::stopPipelineLoops()
{
    std::lock_guard<std::mutex> jobs(m_jobMutex);
    m_bStop = true;
    m_pullJob.waitForFinished();
    m_processJob.waitForFinished();
}

void QCameraTask::stopSaveLoop()
{
    std::lock_guard<std::mutex> jobs(m_jobMutex);
    {
        std::unique_lock<std::mutex> lock(m_saveWaitMutex);
        m_bSaveStop = true;
        m_saveWake.notify_all();
    }
    m_saveJob.waitForFinished();
}

unsigned QCameraTask::StartGrabbing()
{
    if (m_nState == 2) {
        // A camera whose stop failed is still streaming: its loops were
        // ended, so a new start only has to bring them back.
        bool running;
        {
            std::lock_guard<std::mutex> jobs(m_jobMutex);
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
        std::lock_guard<std::mutex> frame(m_frameMutex);
        releaseRecord(m_stCurFrame);
        std::memset(&m_stCurFrame, 0, sizeof m_stCurFrame);
        std::memset(&m_stFrameInfo, 0, sizeof m_stFrameInfo);
        m_nCompressedLen = 0;
        m_nStatLength = 0;
    }
    std::memset(&m_lstRing.Spare(), 0, sizeof(_LUMO_DATA_INFO_));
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
    OpenRecordAhead();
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
        std::lock_guard<std::mutex> lock(m_runModeMutex);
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
        std::lock_guard<std::recursive_mutex> capture(m_captureMutex);
        dropSaveQueue();
        m_nCapturedImages = 0;
        m_nCaptureCounter = 0;
    }
    if (m_pRenderManager)
        m_pRenderManager->SetCanUpdateRender(false);
    m_nState = 1;
    m_bCapturing = false;
    m_bRecording = false;
    if (m_pRenderManager)
        m_pRenderManager->ClearOsdEnable();
    else
        m_stOsd.bEnable = false;
    return 0;
}

void QCameraTask::SetRunMode(RunMode mode)
{
    std::lock_guard<std::mutex> lock(m_runModeMutex);
    m_eRunMode = mode;
}

void QCameraTask::ResetRunOneData()
{
    std::lock_guard<std::mutex> lock(m_runModeMutex);
    m_eRunMode = RunMode_Continuous;
    m_bOneFrameDone = false;
    m_nOneFrameStopResult = VESK_CLIENT_OPERATION_FAILED;
}

bool QCameraTask::isWaitingForOneFrame()
{
    std::lock_guard<std::mutex> lock(m_runModeMutex);
    return m_eRunMode == RunMode_GetOneFrame && !m_bOneFrameDone;
}

bool QCameraTask::IsGetOneFrameDone()
{
    std::lock_guard<std::mutex> lock(m_runModeMutex);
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
        std::lock_guard<std::mutex> lock(m_runModeMutex);
        stopNow = m_eRunMode == RunMode_GetOneFrame && received == 1 && !m_bOneFrameDone;
    }
    if (!stopNow)
        return;
    // The camera is stopped without the run-mode mutex held.
    const unsigned code = m_pCamera->StopGrabbing();
    {
        std::lock_guard<std::mutex> lock(m_runModeMutex);
        m_nOneFrameStopResult = code;
        m_bOneFrameDone = true;
    }
    if (DisconnectCallBack fn = m_pOneFrameEndFn.load())
        fn(m_pOneFrameEndUser.load(), m_lCameraId);
}

void QCameraTask::waitForDisplayRect()
{
    // Outside the frame lock: the GUI thread that gives the rectangle may be
    // asking for the current frame meanwhile.
    if (m_pRenderManager)
        m_pRenderManager->WaitForDisplayRect();
}

void QCameraTask::DisplayCurrentFrameLocked()
{
    if (!m_pRenderManager)
        return;
    m_nLastDisplayedFrameNum = m_stFrameInfo.nFrameNum;
    ++m_nProcessedFrames;
    if (m_bHBFrame) {
        _LUMO_FRAME_INFO_ decoded = m_stFrameInfo;
        std::lock_guard<std::mutex> copy(m_copyMutex);
        decoded.pImageBuf = m_pFrameCopy.data();
        m_pRenderManager->DisplayOneFrame(&decoded, &m_stWatermark, false);
    } else {
        m_pRenderManager->DisplayOneFrame(&m_stFrameInfo, &m_stWatermark, false);
    }
}

void QCameraTask::processAndDisplay(bool queueForSave)
{
    if (InterProcessFrame(false, queueForSave)) {
        waitForDisplayRect();
        std::lock_guard<std::mutex> frame(m_frameMutex);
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
        // The end of a one-frame run is reported as soon as its frame is
        // counted, and the window then stops grabbing, which ends the
        // processing loop: the frame is processed and shown here, before it
        // is counted, or it may never be.
        const bool oneFrame = isWaitingForOneFrame();
        const bool saving = m_bCapturing || m_bRecording;
        if (!saving) {
            m_bPullQueues = false;
            m_bPullQueueRefused = false;
        } else if (!m_bPullQueues && slotCount > 1 && !oneFrame && pullSideCanQueue()) {
            m_bPullQueues = true;
        }
        PullStep step;
        if (slotCount == 1 || oneFrame || (saving && !m_bPullQueues))
            step = pullAndProcess(slotCount == 1, oneFrame, timeout);
        else if (saving)
            step = pullAndQueue(timeout);
        else if (SDK_FrameBuf_State* slot = GetFreeSDKFrame())
            step = pullIntoFreeSlot(slot, timeout);
        else
            step = pullIntoOverflow(timeout);
        if (step.counted) {
            countFrame();
            continue;
        }
        if (step.again)
            continue;
        if (step.code == kNoData) {
            ReleaseSDKFrame();
            continue;
        }
        QThread::msleep(m_fFrameRateCap > 100.0f ? 1 : 5);
    }
    return 0;
}

QCameraTask::PullStep QCameraTask::pullAndProcess(bool single, bool showAlways, int timeout)
{
    // Frames are handled here from now on. Those still pending came while
    // the capture or recording was starting (a pull already waiting when it
    // started puts its frame into the ring): they are processed here, oldest
    // first, and so saved like every later frame, not given back unseen. A
    // slot the processing loop holds is waited for.
    bool held = false;
    std::unique_lock<std::mutex> process(m_processMutex);
    if (SDK_FrameBuf_State* pending = m_lstRing.TakeOldestPending(true, &held)) {
        // One the pull side queued already is not queued again.
        const bool saved = m_lstRing.Saved(pending);
        ChangedSucceedFrame(pending);
        const bool ok = InterProcessFrame(false, !saved);
        if (ok && m_pRenderManager && m_pRenderManager->IsNeedDisplay(5.0f)) {
            waitForDisplayRect();
            std::lock_guard<std::mutex> frame(m_frameMutex);
            DisplayCurrentFrameLocked();
        }
        m_lstRing.Finish(pending);
        m_bPullQueueRefused = false;
        return PullStep::Again();
    }
    process.unlock();
    if (held) {
        QThread::msleep(1);
        return PullStep::Again();
    }
    // Nothing is pending and nobody holds a slot, and only this loop makes
    // slots pending: the first slot is this loop's until it pulls again.
    SDK_FrameBuf_State* slot = m_lstRing.First();
    m_lstRing.ReleaseRecord(slot);
    const unsigned code = m_pCamera->GetFrameInfo(&slot->stFrame, timeout);
    if (code != 0)
        return PullStep::Failed(code);
    noteFrameNumber(slot->stFrame);
    process.lock();
    ChangedSucceedFrame(slot);
    // One slot: the render manager pulls the frame itself (pull mode).
    const bool ok = InterProcessFrame(single);
    m_bPullQueueRefused = false;
    if (ok && (single || showAlways || (m_pRenderManager && m_pRenderManager->IsNeedDisplay(5.0f)))) {
        if (!single)
            waitForDisplayRect();
        std::lock_guard<std::mutex> frame(m_frameMutex);
        if (single) {
            m_nLastDisplayedFrameNum = m_stFrameInfo.nFrameNum;
            ++m_nProcessedFrames;
        } else {
            DisplayCurrentFrameLocked();
        }
    }
    return PullStep::Counted();
}

bool QCameraTask::pullSideCanQueue() const
{
    // The record layout and the recording are set up by frame processing at
    // the first frame of a size and format; HB frames are decoded, JPEG and
    // thermal frames need more than the frame bytes.
    return m_bHaveFrameData && !m_bFormatChangePending && !m_bPullQueueRefused && !m_bHBFrame && !m_bThermal
        && m_nCurPixelType.load() != VeskPixel::Jpeg && m_nFrameBufLen > 0 && !m_bBandwidthAnalyze;
}

QCameraTask::PullStep QCameraTask::pullAndQueue(int timeout)
{
    // Frames that came before the pull side began queueing, and frames that
    // found the queue full, wait in the ring (the camera's own buffers): they
    // are queued first, oldest first, so that the saved frames keep their
    // order, and while there is room no frame is overwritten.
    bool held = false;
    bool refused = false;
    bool force = false;
    auto save = [&](const _LUMO_DATA_INFO_& record) {
        const PullQueue result = queueFromRecord(record, force);
        refused = refused || result == PullQueue::NotMine;
        return result == PullQueue::Queued;
    };
    auto fallBack = [this] {
        // A new size or format: frame processing takes it, on this thread,
        // before anything newer is queued.
        m_bPullQueueRefused = true;
        m_bPullQueues = false;
        return PullStep::Again();
    };
    int waiting = m_lstRing.SaveUnsavedPending(save, &held);
    if (refused)
        return fallBack();
    if (held) {
        QThread::msleep(1);
        return PullStep::Again();
    }
    SDK_FrameBuf_State* slot = GetFreeSDKFrame();
    // A frame that is saved already and still waits for the display gives
    // its place to the next frame: the display skips it, as its pacing does.
    if (!slot && m_lstRing.SkipOldestSaved())
        slot = GetFreeSDKFrame();
    if (!slot && waiting > 0) {
        // No place left in the ring either. The save loop is most likely
        // about to give a record back: the waiting frames get one frame's
        // time (a millisecond or two) for it, woken by the give-back, and
        // only then go into the queue over its oldest records (dropped, as a
        // full queue does), so that none of them is replaced unseen.
        std::shared_ptr<QFrameBufManager> queue = saveQueue();
        const float rate = m_fFrameRate;
        const int patience = rate > 500.0f ? 1 : 2;
        if (queue && queue->WaitForRoom(patience)) {
            waiting = m_lstRing.SaveUnsavedPending(save, &held);
            if (refused)
                return fallBack();
        }
        if (waiting > 0 && !held) {
            force = true;
            waiting = m_lstRing.SaveUnsavedPending(save, &held);
            if (refused)
                return fallBack();
        }
        if (held || waiting > 0) {
            QThread::msleep(1);
            return PullStep::Again();
        }
    }
    _LUMO_DATA_INFO_* record = nullptr;
    if (slot) {
        m_lstRing.ReleaseRecord(slot);
        record = &slot->stFrame;
    } else {
        m_lstRing.ReleaseSpare();
        record = &m_lstRing.Spare();
    }
    const unsigned code = m_pCamera->GetFrameInfo(record, timeout);
    if (code != 0) {
        if (slot)
            m_lstRing.MarkOverflowIfNewest(m_nRecvFrames);
        return PullStep::Failed(code);
    }
    noteFrameNumber(*record);
    // Behind waiting frames a frame waits too; one for the overflow slot,
    // whose frame the next may replace, is queued at once.
    PullQueue result = PullQueue::Full;
    if (!slot || waiting == 0)
        result = queueFromRecord(*record, !slot);
    const bool saved = result == PullQueue::Queued;
    if (result == PullQueue::NotMine) {
        m_bPullQueueRefused = true;
        m_bPullQueues = false;
    }
    const int order = int(m_nRecvFrames + 1);
    if (slot) {
        m_lstRing.MarkPulled(slot, order, saved);
    } else {
        m_lstRing.PutSpareIntoOverflow(order, saved);
        if (!saved)
            m_lstRing.MarkOverflowIfNewest(unsigned(order));
    }
    return PullStep::Counted();
}

QCameraTask::PullStep QCameraTask::pullIntoFreeSlot(SDK_FrameBuf_State* slot, int timeout)
{
    m_lstRing.ReleaseRecord(slot);
    const unsigned code = m_pCamera->GetFrameInfo(&slot->stFrame, timeout);
    if (code != 0) {
        m_lstRing.MarkOverflowIfNewest(m_nRecvFrames);
        return PullStep::Failed(code);
    }
    noteFrameNumber(slot->stFrame);
    m_lstRing.MarkPulled(slot, int(m_nRecvFrames + 1));
    return PullStep::Counted();
}

QCameraTask::PullStep QCameraTask::pullIntoOverflow(int timeout)
{
    // Every slot but the overflow slot is pending: the newest frame goes to
    // the overflow slot, the frame it replaces back to the camera.
    m_lstRing.ReleaseSpare();
    _LUMO_DATA_INFO_& spare = m_lstRing.Spare();
    const unsigned code = m_pCamera->GetFrameInfo(&spare, timeout);
    if (code != 0)
        return PullStep::Failed(code);
    noteFrameNumber(spare);
    m_lstRing.PutSpareIntoOverflow(int(m_nRecvFrames + 1));
    return PullStep::Counted();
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
        // While a capture or recording runs, the frames are queued for saving
        // on the pull thread; when it cannot (it processes every frame
        // itself then), nothing is taken here: a frame skipped for the
        // display pacing would not be saved.
        const bool saving = m_bCapturing || m_bRecording;
        std::unique_lock<std::mutex> process(m_processMutex);
        // Frames the pull side has still to queue are left to it.
        SDK_FrameBuf_State* slot = m_bProcessingPaused || (saving && !m_bPullQueues)
            ? nullptr
            : m_lstRing.TakeOldestPending(false, nullptr, saving);
        if (!slot) {
            process.unlock();
            QThread::usleep(100);
            if (marker && !m_bProcessingPaused && m_pRenderManager
                && m_pRenderManager->IsNeedDisplay(displayRate())) {
                // The stream paused: the skipped frame is still current, and
                // was queued (or not to be) when it came.
                process.lock();
                processAndDisplay(false);
                marker = 0;
            }
            continue;
        }
        // A frame pulled before the saving began, not queued by the pull
        // side, is queued here and so never skipped.
        const bool mustQueue = saving && !m_lstRing.Saved(slot);
        ChangedSucceedFrame(slot);
        const int order = m_lstRing.Order(slot);
        if (!mustQueue && (!m_pRenderManager || !m_pRenderManager->IsNeedDisplay(displayRate()))) {
            m_lstRing.Skip(slot);
            marker = order;
            continue;
        }
        processAndDisplay(mustQueue);
        if (marker && order >= marker)
            marker = 0;
        m_lstRing.Finish(slot);
    }
    return 0;
}

void GetFrameRateFunc(float& fps, void* user)
{
    if (user)
        fps = static_cast<QCameraTask*>(user)->GetActualFrameRate();
}
