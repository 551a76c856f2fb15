/*
 * Draws one camera's frames into its window through the rendering engine, with a navigator window
 * as a second port. Frames are pulled by the render job into a buffer owned here, placed there by
 * setRenderBuffer or shareRenderBuffer, or pushed by DisplayOneFrame on the caller's thread. A
 * display pass, serialised by m_passMutex, decodes or converts where needed, ensures an engine
 * handle for the format and window, uploads and displays. SetFrameDataInfo belongs before
 * StartRender, which sizes the buffer by the frame length. Where locks nest, the frame lock is
 * taken before the conversion or overlay lock.
 */
#include "QRenderManager.h"

#include "QLocalCfg.h"

#include <basekit/VeskClientStatus.h>

#include <VeskCameraControl.h>

#include <QThread>
#include <QtDebug>

#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace {

// The owned buffer is laid out as image bytes, then the frame info record, then the watermark
// record. With m_nBufferLength 1000 the frame info starts at byte 1000 and the watermark at 1000 +
// kRecordD.
constexpr unsigned kRecordD = sizeof(_LUMO_FRAME_INFO_);
constexpr unsigned kRecordW = sizeof(_LUMO_WATERMARK_INFO_);

QString Hex(unsigned code)
{
    return QString::number(code, 16);
}

} // namespace

QRenderManager::Hooks& QRenderManager::HookTable()
{
    // One table serves all managers, so a hook receives the camera identifier where it must tell
    // them apart.
    static Hooks hooks;
    return hooks;
}

// Replaces the whole table. Unlike a merge, an entry left empty here stays empty, which is why the
// users test a hook before calling it.
void QRenderManager::SetHooks(const Hooks& hooks)
{
    HookTable() = hooks;
}

QRenderManager::QRenderManager(long cameraId)
    : m_lCameraId(cameraId)
    , m_pThermal(new VeskThermalChunks)
    , m_pThermalPending(new VeskThermalChunks)
{
    // Equal ratios at unity are the starting point, since BayerFrameWb applies m_wbParam even
    // before a first measurement.
    m_wbParam.nRatioR = m_wbParam.nRatioG = m_wbParam.nRatioB = VESK_WB_UNITY;
    // The nothrow form can leave m_pProcess null. The conversion paths test for that and report
    // VESK_MP_E_HANDLE instead of calling it.
    m_pProcess.reset(new (std::nothrow) QDataProcessManager(cameraId));
    if (m_pProcess)
        m_pProcess->CreateHandle();
}

QRenderManager::~QRenderManager()
{
    SetDisplayFrameCall(nullptr, nullptr);
    StopRender();
    {
        std::lock_guard<std::mutex> lock(m_convertMutex);
        m_pConvertBuffer.Free();
    }
    // Must follow StopRender: the render job converts and decodes through m_pProcess until it has
    // finished.
    m_pProcess.reset();
    m_bStopSub = true;
    m_subJob.waitForFinished();
}

void QRenderManager::Notify(int what)
{
    if (HookTable().notify)
        HookTable().notify(m_lCameraId, what);
}

// With a data callback and a user pointer set, the render job pulls each frame itself, and
// shareRenderBuffer then refuses frames from outside.
void QRenderManager::SetGetFrameDataCallBack(FrameRateFunc rateFn, FrameDataFunc dataFn, void* user)
{
    m_pRateFn = rateFn;
    m_pDataFn = dataFn;
    m_pUser = user;
}

void QRenderManager::SetDisplayFrameCall(DisplayFrameFunc fn, void* user)
{
    // Under the frame lock, which the display pass holds around the call:
    // once this returns, a callback taken away is no longer running.
    std::lock_guard<std::mutex> lock(m_frameMutex);
    m_pFrameUser = user;
    m_pFrameFn = fn;
}

void* QRenderManager::DisplayFrameUser() const
{
    std::lock_guard<std::mutex> lock(m_frameMutex);
    // A user pointer without a function counts as no callback, so the answer is null in that case
    // too.
    return m_pFrameFn ? m_pFrameUser : nullptr;
}

void QRenderManager::SetPlayWnd(void* window, int width, int height)
{
    m_nWndWidth = width;
    m_nWndHeight = height;
    // A mere resize ends here: the new size is stored, and the handle and the held frame stay as
    // they are.
    if (window == m_hWnd.load())
        return;
    // The engine draws a sub-port only into the window it was added with; a
    // handle kept across the change would fail every pass until a stop.
    if (window && m_hWnd.load() && m_hGlowmill.load())
        m_bWindowChanged = true;
    if (m_hWnd.load() || !window || m_bCanUpdate) {
        m_hWnd = window;
        m_bRedisplay = false;
        if (!window) {
            std::lock_guard<std::mutex> lock(m_pacerMutex);
            // Without a window nothing is drawn, so the reported rate drops to 0 at once instead
            // of keeping its last value.
            m_pacer.SetActualRate(0.0f);
        }
    } else {
        // The first window while idle shows the held frame at once.
        m_hWnd = window;
        m_bRedisplay = true;
    }
}

float QRenderManager::GetActualRenderRate() const
{
    std::lock_guard<std::mutex> lock(m_pacerMutex);
    return m_pacer.ActualRate();
}

// Ends the render loop and waits until it has returned. The flag goes first because the loop
// leaves when it sees it. Call this with none of this class's mutexes held: the loop takes them
// during a pass, and the wait could then never end.
void QRenderManager::StopRenderJob()
{
    m_bStopRender = true;
    m_renderJob.waitForFinished();
}

// The caller holds m_handleMutex. The exchange takes the pointer out before the engine destroys
// the handle, so a load made after it reads null. With no handle there is just the navigator's
// port state to reset.
void QRenderManager::DestroyHandleLocked()
{
    void* handle = m_hGlowmill.exchange(nullptr);
    if (handle) {
        Api().DelSubPort(handle, 0);
        Api().DestroyHandle(handle);
    }
    // A new handle has every port number free.
    m_hBoundSubWnd = nullptr;
    m_bSubReleased = false;
}

// Takes over the format and size of the coming frames. On a change the render job is stopped
// first, so no pass runs with half-updated values, and it is not started again here; StartRender
// does that. A new pixel type also drops the handle, which is bound to one format, while a new
// size alone keeps it.
void QRenderManager::SetFrameDataInfo(VeskGvspPixelType type, unsigned width, unsigned height,
    unsigned frameLength, unsigned /*reserved*/, bool renderable)
{
    m_bRenderable = renderable;
    if (width != m_nWidth || height != m_nHeight || type != m_nPixelType) {
        StopRenderJob();
        // -1 means that no JPEG has been decoded yet; InitRender then goes by the announced type
        // instead of the decoded one.
        m_nDecodedType = -1;
        if (type != m_nPixelType) {
            std::lock_guard<std::mutex> lock(m_handleMutex);
            DestroyHandleLocked();
        }
        // A rectangle given for the former size or format no longer counts: drawing pauses until
        // SetMainDisplayRect is called again.
        m_bDisplayRectSet = false;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nPixelType = type;
    m_nFrameLength = frameLength;
    GenerateZQFrameSize(type, width, height);
}

// Copies a frame from outside into the owned buffer and asks for one redisplay. The data must hold
// m_nBufferLength image bytes followed by the frame info record; a shorter block, or a call before
// the buffer exists, is ignored.
void QRenderManager::setRenderBuffer(unsigned char* data, unsigned length)
{
    // Declared before the lock, so it is destroyed after the lock is released, and a large frame
    // is not freed while the render job waits.
    std::shared_ptr<const unsigned char[]> released;
    std::lock_guard<std::mutex> lock(m_frameMutex);
    if (!m_ownedBuffer || !m_pFrameBuffer || !data || length < m_nBufferLength + kRecordD)
        return;
    // A caller's shared frame is never written: the copy goes to our own.
    released = std::move(m_sharedFrame);
    m_pFrameBuffer = m_ownedBuffer.get();
    std::memcpy(m_pFrameBuffer, data, m_nBufferLength + kRecordD);
    // The record sits after the allocated length, not after the frame length. The two differ when
    // a smaller frame reuses a larger buffer.
    std::memcpy(&m_frameInfo, data + m_nBufferLength, kRecordD);
    m_bFramePresent = true;
    m_bRedisplay = true;
}

// Shows a frame without copying it by keeping a share of its ownership. It needs a started pull
// mode without a data callback, whose frames would otherwise replace the shared one. On false
// nothing has changed and the caller still holds its frame.
bool QRenderManager::shareRenderBuffer(std::shared_ptr<const unsigned char[]> frame, unsigned length)
{
    // The frame shown before is let go after the lock: this may be its last
    // holder, and freeing it need not delay the render job.
    std::shared_ptr<const unsigned char[]> released;
    std::lock_guard<std::mutex> lock(m_frameMutex);
    if (!m_bOwnBuffer || !m_ownedBuffer || m_pDataFn || !frame || length < m_nBufferLength + kRecordD)
        return false;
    released = std::exchange(m_sharedFrame, std::move(frame));
    // Read only: the upload, the conversion for display and the display
    // callback all take the frame as it stands.
    m_pFrameBuffer = const_cast<unsigned char*>(m_sharedFrame.get());
    std::memcpy(&m_frameInfo, m_pFrameBuffer + m_nBufferLength, kRecordD);
    m_bFramePresent = true;
    m_bRedisplay = true;
    return true;
}

void QRenderManager::CaptureThermalChunks(const _LUMO_WATERMARK_INFO_* watermark)
{
    // Runs on the thread that holds the frame: in push mode the processing
    // loop (straight into the record on screen), in pull mode the render
    // job inside its data callback (into the pending record).
    // Under the overlay lock in both modes: the render job swaps the two
    // records under it, and the frame may be copied from another thread
    // than the job's (a caller of GetFrameData) while it does.
    std::lock_guard<std::mutex> lock(m_overlayMutex);
    VeskThermalChunks* target = m_bOwnBuffer ? m_pThermalPending.get() : m_pThermal.get();
    // Cleared before the early return below, so a frame without chunks does not go on showing the
    // results of the frame before it.
    target->Clear();
    if (!watermark || watermark->nCarried == 0 || !watermark->pCarried)
        return;
    const auto* entries = static_cast<const VESK_CC_CHUNK_CONTENT*>(watermark->pCarried);
    for (uint32_t i = 0; i < watermark->nCarried; ++i) {
        const VESK_CC_CHUNK_CONTENT& e = entries[i];
        if (!e.pChunkData)
            continue;
        // The length must match exactly: a chunk of another size is skipped, not copied in part,
        // and its flag stays false. If one identifier occurs twice, the later chunk overwrites the
        // earlier one.
        if (e.nChunkID == VeskThermal::ChunkOutcome && e.nChunkLen == VeskThermal::OutcomeSize) {
            std::memcpy(target->outcome, e.pChunkData, VeskThermal::OutcomeSize);
            target->bOutcome = true;
        } else if (e.nChunkID == VeskThermal::ChunkAlarm && e.nChunkLen == VeskThermal::AlarmSize) {
            std::memcpy(target->alarm, e.pChunkData, VeskThermal::AlarmSize);
            target->bAlarm = true;
        } else if (e.nChunkID == VeskThermal::ChunkFullScreen && e.nChunkLen == VeskThermal::FullScreenSize) {
            std::memcpy(target->fullScreen, e.pChunkData, VeskThermal::FullScreenSize);
            target->bFullScreen = true;
        } else if (e.nChunkID == VeskThermal::ChunkOsd && e.nChunkLen == VeskThermal::OsdSize) {
            std::memcpy(target->osd, e.pChunkData, VeskThermal::OsdSize);
            target->bOsd = true;
        }
    }
}

// Gives the view time to answer a new frame size with its rectangle. It polls in steps of 2 ms, so
// a limit of 10 ms means at most five sleeps. Running out of time is no error: DisplayZQRender
// checks the flag again and skips the drawing.
void QRenderManager::WaitForDisplayRect()
{
    if (m_bOwnBuffer || !m_bDisplayOn || !m_bRenderable || !m_hWnd.load())
        return;
    for (int waited = 0; !m_bDisplayRectSet && waited < m_nRectWaitMs; waited += 2)
        QThread::msleep(2);
}

// Push mode: takes one frame and draws it on the calling thread before returning. The frame info,
// watermark and thermal chunks are taken over even when nothing can be drawn, so they stay in step
// with the camera while the view is hidden.
void QRenderManager::DisplayOneFrame(
    const _LUMO_FRAME_INFO_* frameInfo, const _LUMO_WATERMARK_INFO_* watermark, bool waitForRect)
{
    if (m_bOwnBuffer)
        return; // pull mode: the render job owns the frame buffer
    if (frameInfo)
        m_frameInfo = *frameInfo;
    if (watermark)
        m_watermark = *watermark;
    CaptureThermalChunks(watermark);
    // The chunk list stays with the camera's frame; nothing here follows it.
    m_watermark.nCarried = 0;
    m_watermark.nCarriedSlot = 0;
    {
        std::lock_guard<std::mutex> lock(m_frameMutex);
        // The image is not copied. The pointer leads into the caller's frame, which has to stay
        // valid throughout the display pass below.
        m_pFrameBuffer = frameInfo ? frameInfo->pImageBuf : nullptr;
    }
    if (!m_bDisplayOn || !m_bRenderable || !m_hWnd.load())
        return;
    m_bFramePresent = true;
    m_bSkipOverlay = false;
    {
        std::lock_guard<std::mutex> lock(m_pacerMutex);
        m_pacer.StatActualDisplayRate();
    }
    for (int waited = 0; waitForRect && !m_bDisplayRectSet && waited < m_nRectWaitMs; waited += 2)
        QThread::msleep(2);
    m_bBlink = !m_bBlink;
    // Keeps this pass apart from the InitRender call in StartRender and from a pass of the render
    // job, since all of them may replace the handle.
    std::lock_guard<std::mutex> pass(m_passMutex);
    InterExecDisplay();
}

// Starts pull mode (ownBuffer true) with a buffer and the render job, or push mode, where
// DisplayOneFrame does the drawing. Pull mode needs the frame length from SetFrameDataInfo. If the
// buffer cannot be allocated, VESK_CLIENT_MISSING_OBJECT is returned and the job is not started.
int QRenderManager::StartRender(bool ownBuffer)
{
    // The former mode is needed below: a change of mode drops the frame pointer, which in push
    // mode led into memory not owned here.
    const bool wasOwning = m_bOwnBuffer.exchange(ownBuffer);
    ClearRevFrameNum();
    {
        std::lock_guard<std::mutex> pass(m_passMutex);
        // The answer is not needed here: without a window yet this fails, and the display passes
        // call InitRender again.
        InitRender();
    }
    if (ownBuffer) {
        {
            std::lock_guard<std::mutex> lock(m_frameMutex);
            if (!wasOwning) {
                m_pFrameBuffer = nullptr;
                m_ownedBuffer.reset();
                m_sharedFrame.reset();
                m_nBufferLength = 0;
            }
            // The buffer grows but does not shrink. With 1000 bytes allocated, a frame length of
            // 800 keeps it, while 1200 replaces it.
            if (!m_ownedBuffer || m_nBufferLength < m_nFrameLength) {
                const unsigned length = m_nFrameLength;
                m_ownedBuffer.reset();
                // A shared frame of the former size is too short now.
                m_sharedFrame.reset();
                m_pFrameBuffer = nullptr;
                m_nBufferLength = 0;
                unsigned char* raw
                    = new (std::nothrow) unsigned char[static_cast<size_t>(length) + kRecordD + kRecordW];
                if (!raw)
                    return static_cast<int>(VESK_CLIENT_MISSING_OBJECT);
                // Zeroed, so the records behind the image read as empty until the first frame has
                // been copied.
                std::memset(raw, 0, static_cast<size_t>(length) + kRecordD + kRecordW);
                m_ownedBuffer.reset(raw);
                m_pFrameBuffer = raw;
                m_nBufferLength = length;
            }
        }
        m_bStopRender = false;
        // A job still running, idling since a switch to push mode for instance, is reused and not
        // started twice.
        if (!m_renderJob.isRunning())
            m_renderJob.start([this] { RenderThreadFunc(); });
    } else {
        std::lock_guard<std::mutex> lock(m_frameMutex);
        if (wasOwning) {
            m_ownedBuffer.reset();
            m_sharedFrame.reset();
            m_pFrameBuffer = nullptr;
        }
        m_nBufferLength = 0;
    }
    m_bRendering = true;
    m_bRenderSucceed = true;
    return 0;
}

// Takes everything down in the order of use: first the render job, then the engine handle, then
// the frame and conversion buffers that its passes read. Afterwards the turn is back at 0 and the
// size is unset.
void QRenderManager::StopRender()
{
    StopRenderJob();
    m_bInitFailureReported = false;
    {
        // A camera's close stops the rendering off the GUI thread, while
        // the view may be giving its rectangle: from here on that
        // rectangle is kept for the next start, as before the first one,
        // instead of meeting a handle on its way out.
        std::lock_guard<std::mutex> lock(m_handleMutex);
        m_bEngineReady = false;
        DestroyHandleLocked();
    }
    {
        std::lock_guard<std::mutex> lock(m_frameMutex);
        m_ownedBuffer.reset();
        m_sharedFrame.reset();
        m_pFrameBuffer = nullptr;
        // Length and size go to 0, so SetFrameDataInfo must come before the next start. A render
        // loop started without it just idles.
        m_nFrameLength = 0;
        m_nBufferLength = 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_convertMutex);
        m_pConvertBuffer.Free();
    }
    m_nRenderPixelType = VeskPixel::Undefined;
    m_nWidth = 0;
    m_nHeight = 0;
    m_bEngineReady = false;
    {
        std::lock_guard<std::mutex> lock(m_handleMutex);
        m_transform.nCount = 0;
        m_rotateEntry.fAngle = 0.0f;
        m_fRotateAngle = 0.0f;
    }
    m_bRendering = false;
}

void QRenderManager::ClearRevFrameNum()
{
    {
        std::lock_guard<std::mutex> lock(m_pacerMutex);
        m_pacer.Clear();
    }
    {
        std::lock_guard<std::mutex> lock(m_handleMutex);
        const float before = m_fRotateAngle.exchange(0.0f);
        // The angle starts again from 0; a handle kept from before must
        // stop drawing the old turn.
        void* handle = m_hGlowmill.load();
        if (handle && std::fabs(before) > 0.0001f) {
            // An entry count of 0 tells the engine to draw unturned. A local parameter is used, so
            // m_transform itself is left alone.
            tagZQTransformParam unturned { &m_rotateEntry, 0 };
            if (Api().Rotate(handle, 0, &unturned) != 1)
                qWarning("ZQ_Rotate Failed");
        }
    }
    // The frame held so far no longer counts: nothing is uploaded again until a new one has
    // arrived.
    m_bFramePresent = false;
}

// Draws what the engine already holds once more, without a new upload. False means the view is not
// ready or the engine refused.
bool QRenderManager::SetDisplayFrame()
{
    void* handle = m_hGlowmill.load();
    if (!m_bDisplayOn || !m_bRenderable || !m_bDisplayRectSet || !m_bEngineReady)
        return false;
    return Api().Display(handle, 0, m_hWnd.load()) == 1;
}

bool QRenderManager::IsNeedDisplay(float rate)
{
    std::lock_guard<std::mutex> lock(m_pacerMutex);
    return m_pacer.IsNeedDisplay(rate, m_fCameraFrameRate.load(), m_nDisplayRate.load(), m_bCanUpdate);
}

// Body of the render job in pull mode. Each round checks that there is something to draw on and
// from, asks the pacer whether a display is due, fetches a frame and runs one display pass. The
// sleeps keep idle rounds cheap, but StopRenderJob may have to wait out one of them, at most 200
// ms.
void QRenderManager::RenderThreadFunc()
{
    while (!m_bStopRender) {
        // StartRender(false) does not end a running job; it idles here while DisplayOneFrame
        // draws.
        if (!m_bOwnBuffer) {
            QThread::msleep(200);
            continue;
        }
        if (!m_bDisplayOn || !m_bRenderable || !m_hWnd.load()) {
            QThread::msleep(200);
            continue;
        }
        bool haveBuffer;
        {
            std::lock_guard<std::mutex> lock(m_frameMutex);
            haveBuffer = m_pFrameBuffer != nullptr;
        }
        if (!m_nWidth || !m_nHeight || !m_nFrameLength || !haveBuffer) {
            QThread::msleep(15);
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(m_pacerMutex);
            m_pacer.StatActualDisplayRate();
        }
        if (m_pRateFn && m_pUser) {
            // Starts from the last known rate, so a callback that leaves the value alone does not
            // reset it.
            float rate = m_fCameraFrameRate.load();
            m_pRateFn(rate, m_pUser);
            m_fCameraFrameRate.store(rate);
        }
        if (!IsNeedDisplay(-1.0f)) {
            QThread::msleep(1);
            continue;
        }
        if (m_pDataFn && m_pUser) {
            std::shared_ptr<unsigned char[]> buffer;
            unsigned length = 0;
            {
                std::lock_guard<std::mutex> lock(m_frameMutex);
                // The copied pointer keeps the memory alive while the callback writes to it
                // without a lock, even if StartRender replaces m_ownedBuffer meanwhile.
                buffer = m_ownedBuffer;
                length = m_nBufferLength;
            }
            if (buffer) {
                m_pThermalPending->Clear();
                bool gotFrame = false;
                // No lock of ours is held here: the callback takes the
                // task's frame lock, and the task may hold that lock while
                // it calls into this manager.
                m_pDataFn(buffer.get(), length + kRecordD + kRecordW, gotFrame, m_pUser);
                if (gotFrame) {
                    std::lock_guard<std::mutex> lock(m_frameMutex);
                    // StartRender may have swapped the buffer while no lock was held. A frame
                    // written to the former buffer is then dropped, as its layout no longer fits
                    // m_nBufferLength.
                    if (buffer == m_ownedBuffer && length == m_nBufferLength) {
                        // The frame just copied is shown, not a shared one.
                        m_sharedFrame.reset();
                        m_pFrameBuffer = buffer.get();
                        m_bBlink = !m_bBlink;
                        m_bFramePresent = true;
                        m_bSkipOverlay = false;
                        std::memcpy(&m_frameInfo, buffer.get() + length, kRecordD);
                        std::memcpy(&m_watermark, buffer.get() + length + kRecordD, kRecordW);
                        m_watermark.nCarried = 0;
                        m_watermark.nCarriedSlot = 0;
                        std::lock_guard<std::mutex> overlay(m_overlayMutex);
                        // Swapping the pointers publishes the chunks together with their frame,
                        // without a copy. The former record becomes the pending one for the next
                        // fetch.
                        m_pThermal.swap(m_pThermalPending);
                    }
                }
            }
        }
        {
            // Also reached when the callback brought no frame: the one already held is then drawn
            // again.
            std::lock_guard<std::mutex> pass(m_passMutex);
            InterExecDisplay();
        }
        // A pass that could not start the engine (a refused format or a
        // failing engine) counts no display, so the pacing's catch-up would
        // run the next one at once: wait as for a missing frame instead.
        if (!m_bRenderSucceed)
            QThread::msleep(15);
    }
}

// One display pass; the caller holds m_passMutex. A JPEG is decoded before InitRender because the
// decoded type decides which format the handle is made for.
void QRenderManager::InterExecDisplay()
{
    if ((m_bCanUpdate || m_bRedisplay) && m_bFramePresent && IsJPGFormat(m_nPixelType))
        ParserJPG();
    const bool ok = InitRender();
    m_bRenderSucceed = ok;
    if (!ok)
        return;
    DisplayZQRender();
}

// Makes sure that a handle for the current format and window exists. A fitting handle is kept, so
// a normal pass costs two comparisons; a changed format or window destroys it and builds a new
// one. False skips the pass, and the next pass tries again because the handle is still null.
bool QRenderManager::InitRender()
{
    VeskGvspPixelType format = m_nPixelType;
    if (IsJPGFormat(format) && m_nDecodedType != -1)
        format = ReverseGetConvertPixelFormat(m_nDecodedType);
    // The flag is taken back even when there is no handle: one made below is bound to the current
    // window in any case.
    const bool rebind = m_bWindowChanged.exchange(false) && m_hGlowmill.load();
    if ((format != m_nRenderPixelType || rebind) && m_hGlowmill.load()) {
        std::lock_guard<std::mutex> lock(m_handleMutex);
        DestroyHandleLocked();
    }
    m_nRenderPixelType = format;
    if (!m_hGlowmill.load()) {
        tagZQPixelFormat zq;
        if (!GetZQPixelFormat(format, zq))
            return false;
        if (!InitGlowmill(zq, 4, 1))
            return false;
        // A navigator opened before this handle (before the first frame, or
        // before a new pixel format) gets its port on it.
        if (rebind)
            RebindWindowState();
        else
            BindNavigator(m_hGlowmill.load());
    }
    m_bEngineReady = true;
    return true;
}

void QRenderManager::RebindWindowState()
{
    void* handle = m_hGlowmill.load();
    if (!handle)
        return;
    // Same format and view: the rectangles and the navigator carry over.
    tagZQRectF src;
    tagZQRectF dst;
    bool given;
    {
        // The rectangles are copied out and the lock is released, because SetMainDisplayRect takes
        // the same mutex itself.
        std::lock_guard<std::mutex> lock(m_overlayMutex);
        src = m_mainSrcRect;
        dst = m_mainDstRect;
        given = m_bMainRectGiven;
    }
    if (m_bDisplayRectSet && given) {
        // Set ahead of time on purpose: SetMainDisplayRect passes the rectangle to the engine only
        // when the engine counts as ready.
        m_bEngineReady = true;
        if (SetMainDisplayRect(&src, &dst) != 0)
            qWarning("The display rectangle of the new window was refused");
    }
    BindNavigator(handle);
}

void QRenderManager::BindNavigator(void* handle)
{
    std::lock_guard<std::mutex> lock(m_handleMutex);
    BindNavigatorLocked(handle);
}

// Binds the navigator window as port 1; port 0 is the main view. The caller holds m_handleMutex.
// Without a window or a handle it does nothing, and InitRender calls it again once a handle has
// been made. Each step needs the success (1) of the one before, so the warning can stand for any
// of them.
void QRenderManager::BindNavigatorLocked(void* handle)
{
    void* sub = m_hSubWnd.load();
    if (!sub || !handle)
        return;
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    int r = Api().AddSubPort(handle, sub, 1, ZQ_EFFECT_NORMAL);
    if (r == 1) {
        m_hBoundSubWnd = sub;
        r = Api().SetDisplayRect(handle, 1, &full, &full);
        // A new handle draws unturned: the navigator follows the view's turn.
        if (m_transform.nCount > 0)
            Api().Rotate(handle, 1, &m_transform);
    }
    if (r == 1 && m_bSubWithCallback)
        r = Api().SetCallBack(handle, 1, 2, &QRenderManager::SubRenderCallBack, this);
    if (r != 1)
        qWarning("AddSubPort Failed---D3D");
}

// The answer is kept in m_bLinesFromTop when InitGlowmill makes a handle.
bool QRenderManager::EngineDrawsThroughProgram(tagZQPixelFormat format)
{
    switch (static_cast<int>(format)) {
    case ZQ_PIXEL_FORMAT_YV12:
    case ZQ_PIXEL_FORMAT_NV12:
    case ZQ_PIXEL_FORMAT_I420:
    case ZQ_PIXEL_FORMAT_MONO8:
        return true;
    default:
        return false;
    }
}

// Builds a complete handle for the window and stores it in m_hGlowmill at the end, so other
// threads do not meet one that is half set up. Failing to create or initialise it gives false; a
// refused port, sync period or callback is just logged. It takes m_handleMutex, so the caller must
// not hold it.
bool QRenderManager::InitGlowmill(tagZQPixelFormat format, int engine, int /*flag*/)
{
    void* window = m_hWnd.load();
    if (!window)
        return false;
    std::lock_guard<std::mutex> lock(m_handleMutex);
    DestroyHandleLocked();
    void* handle = Api().CreateHandle();
    if (!handle)
        return false;
    const int init = Api().Init(handle, format, static_cast<tagZQRenderEngine>(engine), 0);
    m_bLinesFromTop = EngineDrawsThroughProgram(format);
    if (init != 1) {
        // A handle that failed to initialise would hold a render port for
        // good; every later pass would take another one.
        Api().DestroyHandle(handle);
        // Every display pass tries again until the owner's stop arrives: the
        // user (and the log) hear of the failure once, not once a frame.
        if (!m_bInitFailureReported.exchange(true)) {
            const Hooks& hooks = HookTable();
            if (hooks.showPrompt)
                hooks.showPrompt(3,
                    QObject::tr("Stop acquisition and change the rendering engine to GDI in View -> "
                                "Rendering Engine."),
                    QObject::tr("D3D rendering engine initialization failed."));
            if (hooks.stopRender)
                hooks.stopRender(m_lCameraId);
            qCritical().noquote()
                << QStringLiteral("ZQ_Init failed.0x%1").arg(Hex(static_cast<unsigned>(init)));
        }
        return false;
    }
    // A success arms the report again: a failure after this one is shown to the user once more.
    m_bInitFailureReported = false;
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg) {
        Api().DestroyHandle(handle);
        return false;
    }
    int r = Api().AddSubPort(handle, window, 0, ZQ_EFFECT_NORMAL);
    if (r != 1)
        qWarning().noquote()
            << QStringLiteral("ZQ_AddSubPortEx failed.0x%1").arg(Hex(static_cast<unsigned>(r)));
    r = Api().SetVerticalSyncPeriod(handle, 0, cfg->GetZQVMode() ? 1 : 0);
    if (r != 1)
        qWarning().noquote()
            << QStringLiteral("ZQ_SetVerticalSyncPeriod failed.0x%1").arg(Hex(static_cast<unsigned>(r)));
    r = Api().SetCallBack(handle, 0, 1, &QRenderManager::DisplayCallBack, this);
    if (r != 1)
        qWarning().noquote()
            << QStringLiteral("ZQ_SetCallBack failed.0x%1").arg(Hex(static_cast<unsigned>(r)));
    m_hGlowmill = handle;
    // A new handle draws unturned, while the views and the overlay go on
    // with the angle: the engine is told it again.
    if (std::fabs(m_fRotateAngle.load()) > 0.0001f) {
        m_rotateEntry = { 0.0f, 0.0f, 1.0f, m_fRotateAngle.load() };
        m_transform.nCount = 1;
        if (Api().Rotate(handle, 0, &m_transform) != 1)
            qWarning("ZQ_Rotate Failed");
    }
    return true;
}

// Uploads the current frame if one is due, then has the engine draw. While updates are paused and
// no redisplay is asked for, the upload is left out and the engine draws the image it already has.
// Nothing happens before the view has given a rectangle.
void QRenderManager::DisplayZQRender()
{
    void* handle = m_hGlowmill.load();
    if (!handle || !m_bDisplayRectSet)
        return;
    const VeskGvspPixelType type = m_nPixelType;
    if ((m_bCanUpdate || m_bRedisplay) && m_bFramePresent) {
        m_bRedisplay = false;
        bool fromConversion = false;
        if (IsJPGFormat(type)) {
            fromConversion = true;
        } else if (IsNeedZQFormatChange(type)) {
            if (!ChangeZQToDisplayFrame())
                return;
            fromConversion = true;
        }
        // Turns the angle, which counts left turns as positive, into clockwise degrees from 0 to
        // 359. One left turn (90) gives ((-90 % 360) + 360) % 360 = 270, and one right turn (-90)
        // gives 90.
        const int angle = static_cast<int>(-m_fRotateAngle.load());
        const unsigned rotation = static_cast<unsigned>(((angle % 360) + 360) % 360);
        // The frame lock on both paths: the display callback reads the
        // frame itself even when the converted copy is uploaded, and a
        // file's frame is written under it (setRenderBuffer).
        std::lock_guard<std::mutex> lock(m_frameMutex);
        // Locked after the frame mutex, the same order as in ChangeZQToDisplayFrame and ParserJPG;
        // the opposite order could deadlock with them.
        std::unique_lock<std::mutex> convertLock(m_convertMutex, std::defer_lock);
        if (fromConversion)
            convertLock.lock();
        unsigned char* upload = fromConversion ? m_pConvertBuffer.data() : m_pFrameBuffer;
        const int r = upload ? Api().UpdateFrameData(handle, upload, m_nWidth, m_nHeight, nullptr) : 0;
        if (r != 1) {
            qWarning().noquote()
                << QStringLiteral("ZQ_UpdateFrameData failed.0x%1").arg(Hex(static_cast<unsigned>(r)));
        } else if (m_pFrameFn) {
            // The callback gets the camera's frame and its own pixel type, not the converted copy.
            // It runs under the frame lock, so it must not call back into methods that take that
            // lock, such as SetDisplayFrameCall or setRenderBuffer.
            m_pFrameFn(m_pFrameBuffer, m_nFrameLength, m_nWidth, m_nHeight, rotation, type, m_pFrameUser);
        } else {
            Notify(16);
        }
    }
    void* window = m_hWnd.load();
    if (window && m_bDisplayOn && m_bRenderable) {
        const int r = Api().Display(handle, 0, window);
        if (r != 1 && m_bFramePresent)
            qWarning().noquote()
                << QStringLiteral("ZQ_Display failed.0x%1").arg(Hex(static_cast<unsigned>(r)));
    }
    std::lock_guard<std::mutex> lock(m_pacerMutex);
    m_pacer.CountDisplayed();
}

// Takes m_convertMutex itself, so the callers call it before they lock. After a failure the buffer
// is freed, not kept at a size that is too small.
bool QRenderManager::EnsureConversionBuffer(unsigned size)
{
    std::lock_guard<std::mutex> lock(m_convertMutex);
    if (m_pConvertBuffer.Reserve(size))
        return true;
    m_pConvertBuffer.Free();
    return false;
}

// Converts a frame the engine cannot take directly into m_pConvertBuffer. False makes
// DisplayZQRender skip the rest of the pass, so the engine is not fed a buffer whose conversion
// failed.
bool QRenderManager::ChangeZQToDisplayFrame()
{
    const VeskGvspPixelType type = m_nPixelType;
    if (!GenerateZQFrameSize(type, m_nWidth, m_nHeight))
        return false;
    if (!EnsureConversionBuffer(m_nRenderSize))
        return false;
    _VESK_CONVERT_PIXEL_PARAM_EX_ param;
    std::memset(&param, 0, sizeof(param));
    param.nWidth = m_nWidth;
    param.nHeight = m_nHeight;
    param.enSrcPixelType = GetConvertPixelFormat(type);
    param.nSrcDataLen = m_nFrameLength;
    param.enDstPixelType = GetZQDisplayPixelFormat(type);
    param.nDstBufferSize = m_nRenderSize;
    param.nBayerInterpolation = m_nBayerInterpolation;
    unsigned code;
    {
        std::lock_guard<std::mutex> frameLock(m_frameMutex);
        std::lock_guard<std::mutex> convertLock(m_convertMutex);
        param.pSrcData = m_pFrameBuffer;
        param.pDstBuffer = m_pConvertBuffer.data();
        // Without a converter or a frame the error code is set directly and the library is not
        // called.
        code = m_pProcess && m_pFrameBuffer ? m_pProcess->CoverPixelType(param) : VESK_MP_E_HANDLE;
    }
    if (code != 0) {
        qWarning().noquote() << QStringLiteral(
            "CoverPixelType Failed.[Error code:%1] [PixelType:%2] [SrcImgSize:%3] [DstImgSize:%4]")
                                    .arg(Hex(code))
                                    .arg(type)
                                    .arg(m_nFrameLength.load())
                                    .arg(m_nRenderSize);
        // For identifiers below -1 a failed conversion ends the rendering and tells the user; for
        // the others it is logged and a later pass tries again. The flag is set without waiting,
        // because this can run on the render job, which cannot wait for its own end.
        if (m_lCameraId < -1) {
            m_bStopRender = true;
            const Hooks& hooks = HookTable();
            if (hooks.showPrompt)
                hooks.showPrompt(
                    3, QObject::tr("Convert PixelType Failed. Error code:0x%1").arg(Hex(code)), QString());
            if (hooks.stopRender)
                hooks.stopRender(m_lCameraId);
        }
    }
    return code == 0;
}

// Decodes the held JPEG into m_pConvertBuffer and records the resulting pixel type for InitRender.
// When the buffer cannot be reserved, the type decoded earlier stays in place.
unsigned QRenderManager::ParserJPG()
{
    GenerateZQFrameSize(VeskPixel::Jpeg, m_nWidth, m_nHeight);
    if (!EnsureConversionBuffer(m_nRenderSize))
        return VESK_CLIENT_NO_MEMORY;
    _VESK_DECODE_PARAM_ param;
    std::memset(&param, 0, sizeof(param));
    // The length comes from the frame's own record because the size of compressed data differs
    // from frame to frame; m_nFrameLength is the announced length.
    param.nSrcDataLen = m_frameInfo.nFrameLen;
    param.nFlag = 1;
    param.nDstBufferSize = m_nRenderSize;
    param.enDstPixelType = VESK_PIXEL_TYPE_UNKNOWN;
    unsigned code;
    {
        std::lock_guard<std::mutex> frameLock(m_frameMutex);
        std::lock_guard<std::mutex> convertLock(m_convertMutex);
        param.pSrcData = m_pFrameBuffer;
        param.pDstBuffer = m_pConvertBuffer.data();
        code = m_pProcess && m_pFrameBuffer ? m_pProcess->ParseJpg(param) : VESK_MP_E_HANDLE;
    }
    // The decoder reports its output format through param, so this has to be read after the call.
    m_nDecodedType = param.enDstPixelType;
    if (code != 0)
        qWarning().noquote() << QStringLiteral(
            "ParserJPG Failed.[Error code:%1] [ImageFormat:%2] [SrcImgSize:%3] [DstImgSize:%4]")
                                    .arg(Hex(code))
                                    .arg(param.enDstPixelType)
                                    .arg(param.nSrcDataLen)
                                    .arg(m_nRenderSize);
    return code;
}

// Sets which part of the image (src, in fractions from 0 to 1) is drawn where in the window (dst).
// 0 means success, also while the engine is not ready and the rectangles are just recorded.
int QRenderManager::SetMainDisplayRect(tagZQRectF* src, tagZQRectF* dst)
{
    if (!src || !dst)
        return static_cast<int>(VESK_CLIENT_MISSING_OBJECT);
    {
        std::lock_guard<std::mutex> lock(m_overlayMutex);
        // Stored before clamping, so MainSourceRect and a later rebind work with what the view
        // asked for.
        m_mainSrcRect = *src;
        m_mainDstRect = *dst;
        m_bMainRectGiven = true;
    }
    tagZQRectF clamped = *src;
    // Moves a range back inside 0 to 1 and keeps its length, for lengths up to 1. A range of 0.7
    // to 1.2 becomes 0.5 to 1.0, and -0.1 to 0.4 becomes 0.0 to 0.5.
    auto clamp = [](float& start, float& end) {
        if (start < 0.0f) {
            end -= start;
            start = 0.0f;
        }
        if (end > 1.0f) {
            start -= end - 1.0f;
            end = 1.0f;
        }
    };
    clamp(clamped.fY1, clamped.fY2);
    clamp(clamped.fX1, clamped.fX2);
    // The handle stays while it is used here (a stop destroys it under
    // this lock).
    std::lock_guard<std::mutex> lock(m_handleMutex);
    if (!m_bEngineReady) {
        // Counts as given from now on, which ends the waiting in WaitForDisplayRect and
        // DisplayOneFrame.
        m_bDisplayRectSet = true;
        return 0;
    }
    void* handle = m_hGlowmill.load();
    if (!handle) {
        qWarning("m_hGlowmill is null");
        return static_cast<int>(VESK_CLIENT_MISSING_OBJECT);
    }
    Api().WndResolutionChange(handle, 0);
    const int r = Api().SetDisplayRect(handle, 0, &clamped, dst);
    // The engine refused the rectangles: its own answer for that is 0, which to
    // the callers would read as success.
    if (r != 1)
        return r == 0 ? static_cast<int>(VESK_CLIENT_DISPLAY_REGION_FAILED) : r;
    m_bDisplayRectSet = true;
    return 0;
}

// Sets the navigator's rectangles on port 1, without clamping and without storing them. A
// navigator bound to a new handle starts with full rectangles again, so its owner has to set them
// anew.
int QRenderManager::SetSubDisplayRect(tagZQRectF* src, tagZQRectF* dst)
{
    if (!src || !dst)
        return static_cast<int>(VESK_CLIENT_MISSING_OBJECT);
    std::lock_guard<std::mutex> lock(m_handleMutex);
    if (!m_bEngineReady)
        return 0;
    void* handle = m_hGlowmill.load();
    if (!handle) {
        qWarning("m_hGlowmill is null");
        return static_cast<int>(VESK_CLIENT_MISSING_OBJECT);
    }
    const int r = Api().SetDisplayRect(handle, 1, src, dst);
    if (r == 1)
        return 0;
    return r == 0 ? static_cast<int>(VESK_CLIENT_DISPLAY_REGION_FAILED) : r;
}

tagZQRectF QRenderManager::MainSourceRect() const
{
    std::lock_guard<std::mutex> lock(m_overlayMutex);
    return m_mainSrcRect;
}

// The handle lock keeps a turn and a handle made on the render job apart:
// either the new handle is told the turn, or the turn reaches the new handle.
int QRenderManager::RotateLeft()
{
    std::lock_guard<std::mutex> lock(m_handleMutex);
    // The angle runs on without wrapping: four left turns give 360, not 0. The angle tests below
    // therefore use the remainder.
    m_fRotateAngle = m_fRotateAngle.load() + 90.0f;
    m_rotateEntry = { 0.0f, 0.0f, 1.0f, m_fRotateAngle.load() };
    m_transform.nCount = 1;
    return Api().Rotate(m_hGlowmill.load(), 0, &m_transform);
}

int QRenderManager::RotateRight()
{
    std::lock_guard<std::mutex> lock(m_handleMutex);
    m_fRotateAngle = m_fRotateAngle.load() - 90.0f;
    m_rotateEntry = { 0.0f, 0.0f, 1.0f, m_fRotateAngle.load() };
    m_transform.nCount = 1;
    return Api().Rotate(m_hGlowmill.load(), 0, &m_transform);
}

// Clears the turn with an entry count of 0, which makes the engine draw unturned, and sets the
// angle to 0 with it so that a later handle is not turned either.
int QRenderManager::ResetRotateDegree()
{
    std::lock_guard<std::mutex> lock(m_handleMutex);
    m_transform.nCount = 0;
    m_rotateEntry = { 0.0f, 0.0f, 0.0f, 0.0f };
    m_fRotateAngle = 0.0f;
    return Api().Rotate(m_hGlowmill.load(), 0, &m_transform);
}

// The turning methods above act on port 0 alone. This call passes the same transform on to the
// navigator.
void QRenderManager::RotateSubDisplayPort()
{
    std::lock_guard<std::mutex> lock(m_handleMutex);
    if (void* handle = m_hGlowmill.load())
        Api().Rotate(handle, 1, &m_transform);
}

// True while the image stands upright, which includes full turns such as 360 or -720.
bool QRenderManager::IsMeetZoomCondition() const
{
    return static_cast<int>(m_fRotateAngle.load()) % 360 == 0;
}

// True when width and height change places, as at 90, -90 or 270; at 180 they do not.
bool QRenderManager::IsNeedReverseXYAfterRotate() const
{
    return static_cast<int>(m_fRotateAngle.load()) % 180 != 0;
}

bool QRenderManager::IsRotate180Degree() const
{
    const int angle = static_cast<int>(m_fRotateAngle.load());
    // Holds for 180, -180 and 540: a half turn remains after full turns are taken off, whatever
    // the direction.
    return angle % 360 != 0 && angle % 180 == 0;
}

bool QRenderManager::IsRotateRight90Degree() const
{
    const int angle = static_cast<int>(m_fRotateAngle.load());
    // Adding 360 maps negative remainders into the positive range: one right turn (-90) and three
    // left turns (270) both give 270.
    return ((angle % 360) + 360) % 360 == 270;
}

void QRenderManager::SetZQVMode(bool on)
{
    std::lock_guard<std::mutex> lock(m_handleMutex);
    void* handle = m_hGlowmill.load();
    int r = Api().SetVerticalSyncPeriod(handle, 0, on ? 1 : 0);
    // Repeats the current turn after the sync period has changed. The small threshold stands in
    // for a comparison with zero on a float.
    if (r == 1 && std::fabs(m_fRotateAngle.load()) > 0.0001f) {
        m_transform.nCount = 1;
        r = Api().Rotate(handle, 0, &m_transform);
    }
    if (r != 1)
        qWarning("ZQ_Rotate Failed");
}

// Shows the navigator in a window and starts its draw job if none is running. Without a handle the
// window is just remembered, and InitRender binds it to the next one. The result is true in each
// case; a refused binding is logged by BindNavigatorLocked.
bool QRenderManager::AddSubPort(void* window, bool withCallback)
{
    m_hSubWnd = window;
    m_bSubWithCallback = withCallback;
    m_bStopSub = false;
    if (!m_subJob.isRunning())
        m_subJob.start([this] { SubRenderThreadFunc(); });
    std::lock_guard<std::mutex> lock(m_handleMutex);
    void* handle = m_hGlowmill.load();
    if (handle && m_hBoundSubWnd == window)
        return true; // still bound: the navigator's window is drawn again
    if (handle && (m_hBoundSubWnd || m_bSubReleased)) {
        // The engine binds a port number once per handle: the next pass
        // makes a new handle, which gets the view's rectangles and this
        // window again.
        m_bWindowChanged = true;
        return true;
    }
    BindNavigatorLocked(handle);
    return true;
}

// Takes the navigator away. The job is finished first, so it is not drawing port 1 while the
// engine removes that port.
void QRenderManager::DelSubPort()
{
    m_hSubWnd = nullptr;
    m_bStopSub = true;
    m_subJob.waitForFinished();
    std::lock_guard<std::mutex> lock(m_handleMutex);
    if (void* handle = m_hGlowmill.load()) {
        Api().DelSubPort(handle, 1);
        // Remembers that this handle has already used its port 1. A later AddSubPort then asks for
        // a new handle instead of binding the number again.
        m_bSubReleased = m_bSubReleased || m_hBoundSubWnd;
        m_hBoundSubWnd = nullptr;
    }
}

// Redraws the navigator with a 30 ms pause between draws, independent of the main view's pacing.
// It uploads nothing and shows the image that a display pass last gave the engine.
void QRenderManager::SubRenderThreadFunc()
{
    while (!m_bStopSub) {
        void* window = m_hSubWnd.load();
        if (m_bDisplayOn && m_bRenderable && window) {
            const int r = Api().Display(m_hGlowmill.load(), 1, window);
            if (r != 1)
                qDebug().noquote()
                    << QStringLiteral("SubRenderThreadFunc failed.0x%1").arg(Hex(static_cast<unsigned>(r)));
        }
        QThread::msleep(30);
    }
}

void QRenderManager::SubRenderCallBack(void* user, unsigned, unsigned, void*, unsigned, unsigned)
{
    if (auto* manager = static_cast<QRenderManager*>(user))
        manager->DrawVisibleOutline();
}

void QRenderManager::DisplayCallBack(void* user, unsigned, unsigned, void*, unsigned, unsigned)
{
    auto* manager = static_cast<QRenderManager*>(user);
    if (!manager)
        return;
    // The flag marks the time in which the overlay is being drawn from within the engine's
    // callback.
    manager->m_bInDrawCallBack = true;
    manager->DisplayDrawCallBack();
    manager->m_bInDrawCallBack = false;
}

// Applies white balance to a Bayer frame in place, so data must be writable and hold a whole frame
// of the current size. The ratios in m_wbParam outlive the call: with measuring off, the last ones
// measured are still applied.
void QRenderManager::BayerFrameWb(VeskGvspPixelType type, unsigned char* data)
{
    static std::atomic<unsigned> s_frameCounter { 0 };
    if (!data || !m_pProcess)
        return;
    const int library = GetConvertPixelFormat(type);
    const unsigned size
        = QDataProcessManager::GetPixelSize(static_cast<_VESK_PIXEL_TYPE_>(library), m_nWidth, m_nHeight);
    _VESK_IMG_CONVERT_PARAM_ image;
    std::memset(&image, 0, sizeof(image));
    image.nWidth = m_nWidth;
    image.nHeight = m_nHeight;
    image.enSrcPixelType = library;
    image.pSrcData = data;
    // Source and destination are the same buffer and the same format, so the frame keeps its size
    // and place.
    image.nSrcDataLen = size;
    image.enDstPixelType = library;
    image.pDstBuffer = data;
    image.nDstBufferSize = size;
    image.nBayerInterpolation = m_nBayerInterpolation;
    if (m_eWbMode == BAYER_WB_CONTINUOUS && s_frameCounter.load() == 0) {
        m_pProcess->GetWhiteBalance(&image, &m_wbParam);
    } else if (m_eWbMode == BAYER_WB_ONCE) {
        m_pProcess->GetWhiteBalance(&image, &m_wbParam);
        // One measurement is enough for this mode. It switches itself off, and the following
        // frames reuse the ratios just found.
        m_eWbMode = BAYER_WB_OFF;
    }
    m_pProcess->WhiteBalanceProcess(&image, &m_wbParam);
    s_frameCounter = (s_frameCounter.load() + 1) % 20;
}
