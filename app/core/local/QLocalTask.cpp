/*
 * Opens a local image or raw file, shows it through the render manager and, for raw files, plays
 * it frame by frame while captures and recordings are saved. A reader job fills the frame buffer,
 * which the render callback copies from under m_frameMutex; during a capture or recording it also
 * queues each frame with its number for a saver job. The saver takes the records into its own
 * buffer under m_saveMutex and passes them to the save steps. Shutdown has to follow that flow:
 * reader first, then saver, then rendering, and only then the queue and buffers. Workers report
 * errors by signals that are delivered on the task's own thread.
 */
#include "QLocalTask.h"

#include "QDataProcessManager.h"
#include "QLocalCfg.h"
#include "QRenderManager.h"
#include "VeskCommonTypes.h"
#include "VeskListenTools.h"
#include "VeskSaveTools.h"

#include <basekit/VeskClientStatus.h>

#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMessageBox.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtDebug>

#include <cstring>
#include <new>

namespace {

// Sleeps in short slices so that a stop request is seen soon.
void SleepUnless(const std::atomic<bool>& stop, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!stop && clock.elapsed() < ms) {
        // The time left is computed again after the loop test and may have reached 0 by then,
        // hence the lower bound of 1 ms. A wait of 40 ms is cut into slices of at most 10.
        const qint64 left = ms - clock.elapsed();
        QThread::msleep(static_cast<unsigned long>(qBound<qint64>(1, left, 10)));
    }
}

} // namespace

QLocalTask::Hooks& QLocalTask::HookTable()
{
    static Hooks hooks;
    return hooks;
}

void QLocalTask::SetHooks(const Hooks& hooks)
{
    HookTable() = hooks;
}

QLocalTask::QLocalTask(long id)
    : VeskSaveSide(id, nullptr)
    , m_lCameraId(id)
{
    if (!Initialize()) {
        // The destructor does not run for an object whose constructor throws, so what was already
        // made is taken down here.
        Release();
        throw std::bad_alloc();
    }
}

QLocalTask::~QLocalTask()
{
    Release();
}

bool QLocalTask::Initialize()
{
    // The constructor calls it and so may anyone: what a call made stays, so
    // a second call neither replaces the render manager (and the frames the
    // view draws from it) nor doubles the error boxes; what a failed call
    // left out is made now.
    if (!m_pRenderManager) {
        m_pRenderManager.reset(new (std::nothrow) QRenderManager(m_lCameraId));
        if (!m_pRenderManager)
            return false;
        // The manager keeps a bare pointer to this task and calls it from its render job, so
        // rendering must have ended before the task goes.
        m_pRenderManager->SetGetFrameDataCallBack(
            &QLocalTask::GetLocalFrameRateFunc, &QLocalTask::GetLocalFrameDataFunc, this);
    }
    if (!m_pProcess) {
        m_pProcess.reset(new (std::nothrow) QDataProcessManager(m_lCameraId));
        if (!m_pProcess)
            return false;
    }
    if (!m_pProcess->HasHandle())
        m_pProcess->CreateHandle();
    if (!m_pProcess->HasHandle())
        return false;
    // Queued, because the reader job emits these signals while the boxes belong to the task's
    // thread. Unique, so that a second Initialize does not connect the slots twice.
    const auto once = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(this, &QLocalTask::SigErrorInfo, this, &QLocalTask::OnErrorInfo, once);
    connect(this, &QLocalTask::SigShowLoadingDlg, this, &QLocalTask::ShowLoadingDlg, once);
    return true;
}

void QLocalTask::Release()
{
    // The reader goes first because it feeds the queue. The saver is stopped while the capture and
    // recording flags still stand: it drains the queue only as long as one of them is set, so
    // clearing them earlier would lose the last frames.
    m_bStopReader = true;
    m_readerJob.waitForFinished();
    StopSaveImage();
    m_bRecording = false;
    m_bCapturing = false;
    m_nCaptureCounter = 0;
    m_nCapturedImages = 0;
    // The render job calls back into this task: end it before the manager
    // goes.
    if (m_pRenderManager)
        m_pRenderManager->StopRender();
    m_pRenderManager.reset();
    m_pProcess.reset();
    DeleteSaveQueue();
    m_pFrameBuf.Free();
    m_pSaveBuf.Free();
}

void QLocalTask::DeleteSaveQueue()
{
    // This lock holds off the reader, which adds records under it. The saver takes records under
    // m_saveMutex instead, so it must have been stopped before the queue is dropped.
    std::lock_guard lock(m_frameMutex);
    m_pFrameBufManager.reset();
}

// ---- View wiring -----------------------------------------------------------

void QLocalTask::SetDisplayWnd(void* window)
{
    if (m_pRenderManager)
        m_pRenderManager->SetPlayWnd(window, 1, 1);
    m_bHasWindow = window != nullptr;
}

int QLocalTask::SetMainDisplayRect(tagZQRectF* src, tagZQRectF* dst)
{
    if (!m_pRenderManager) {
        qCritical("CAMERA_POINT_NULL_RETURN");
        return VESK_CLIENT_MISSING_OBJECT;
    }
    return m_pRenderManager->SetMainDisplayRect(src, dst);
}

bool QLocalTask::AddSubPort(void* window, bool withCallback)
{
    return m_pRenderManager && m_pRenderManager->AddSubPort(window, withCallback);
}

void QLocalTask::DelSubPort()
{
    if (m_pRenderManager)
        m_pRenderManager->DelSubPort();
}

void QLocalTask::setDisplaycallBack(
    void (*fn)(unsigned char*, unsigned, unsigned, unsigned, unsigned, VeskGvspPixelType, void*), void* user)
{
    if (m_pRenderManager)
        m_pRenderManager->SetDisplayFrameCall(fn, user);
}

bool QLocalTask::IsDisplay() const
{
    return m_pRenderManager && m_pRenderManager->IsDisplay();
}

void QLocalTask::SetBayerInterpolation(int method)
{
    // Kept here as well as passed on, since GetImageData converts with it whether or not a render
    // manager exists.
    m_nBayerInterpolation = method;
    if (m_pRenderManager)
        m_pRenderManager->SetBayerInterpolation(method);
}

void QLocalTask::StopRender()
{
    if (m_pRenderManager)
        m_pRenderManager->StopRender();
    // Rendering has ended by now, so the callback no longer copies from the buffer. A reader still
    // playing finds it empty, gets 0 bytes and leaves its loop.
    std::lock_guard lock(m_frameMutex);
    m_pFrameBuf.Free();
}

// Formats outside the table (the JPEG stream included) have no number.
int QLocalTask::GetConvertPixelFormat(VeskGvspPixelType type)
{
    return QDataProcessManager::GetConvertPixelFormat(type);
}

void QLocalTask::AnnounceSize()
{
    const auto& fn = HookTable().rawVideoSize;
    if (fn)
        fn(m_lCameraId, m_nWidth, m_nHeight);
}

// ---- Opening ----------------------------------------------------------------

bool QLocalTask::ReadLocalFile(const QString& path)
{
    if (m_pProcess) {
        m_pProcess->DestroyHandle();
        m_pProcess->CreateHandle();
    }
    // A paused reader counts as running too, as it waits inside its loop. It has to be gone before
    // the path, the counters and the queue of the former file are replaced. The stop flag stays
    // set until ActionLocalPlaying clears it for the next start.
    if (m_readerJob.isRunning()) {
        m_bStopReader = true;
        m_readerJob.waitForFinished();
        StopSaveImage();
        m_bPlaying = false;
        DeleteSaveQueue();
    }
    if (m_pRenderManager && m_pRenderManager->IsRendering())
        m_pRenderManager->StopRender();
    // The values set in this code are 1 for a loaded still image, 3 for paused or played to the
    // end, and 4 for playing. State 2 makes ActionLocalPlaying refuse and the reader leave its
    // loop.
    m_nLocalState = 0;
    m_bHaveFrame = false;
    m_bFramePending = false;
    ClearRevFrameNum();
    m_strCopyTarget.clear();
    m_strPath = path;
    // Accepts both kinds of separator and takes the later one. Without any, the whole path is the
    // file name.
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    m_strFileName = slash >= 0 ? path.mid(slash + 1) : path;

    const int dot = m_strFileName.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot >= 0 ? m_strFileName.mid(dot + 1) : QString();
    static const QStringList kImages { "jpg", "JPG", "bmp", "BMP", "png", "PNG", "tif", "TIF" };
    if (kImages.contains(ext)) {
        if (!GetImageData())
            return false;
        m_nLocalState = 1;
    } else if (ext == QLatin1String("raw") || ext == QLatin1String("RAW")) {
        if (!GetRawDate())
            return false;
    } else {
        // Nothing was loaded: reporting an open would leave the view showing
        // a file it does not have.
        qWarning() << "Unsupported local file type" << ext;
        return false;
    }
    // Listeners hear only of the first successful open; a failed one has returned before this and
    // does not count.
    if (++m_nOpenCount == 1) {
        if (VeskListenTools* bus = VeskListenTools::instance())
            bus->notifyListeners(VESK_EVENT_LOCAL_TASK_READ, this);
    }
    return true;
}

bool QLocalTask::GetImageData()
{
    const QByteArray utf8 = m_strPath.toUtf8();
    // The limit is in UTF-8 bytes: 256 still pass, 257 do not.
    if (utf8.size() >= 257) {
        qCritical("The file path is too long.");
        emit SigErrorInfo(tr("The file path is too long."), 0);
        return false;
    }
    if (!m_pProcess)
        return false;
    QByteArray pathBuffer = utf8;
    // Decoding takes two passes. This one has no target buffer and only tells the size of the
    // image; the second fills a buffer of exactly that size. An unreadable file shows here as a
    // zero length, width or height.
    _VESK_DECODE_FROM_FILE_PARAM_EX_ probe {};
    probe.pcImagePath = pathBuffer.data();
    m_pProcess->DecodeFromFile(probe);
    if (probe.nImageLen == 0 || probe.nWidth == 0 || probe.nHeight == 0) {
        qCritical("File size error.\n");
        emit SigErrorInfo(tr("Failed to open the file."), 0);
        return false;
    }
    std::unique_ptr<unsigned char[]> image(new (std::nothrow) unsigned char[probe.nImageLen]);
    if (!image) {
        qCritical("CAMERA_CREAT_BUF_FAILED");
        return false;
    }
    _VESK_DECODE_FROM_FILE_PARAM_EX_ decode {};
    unsigned code = 0;
    {
        std::lock_guard lock(m_frameMutex);
        decode.pcImagePath = pathBuffer.data();
        decode.pDstBuffer = image.get();
        decode.nDstBufferSize = probe.nImageLen;
        code = m_pProcess->DecodeFromFile(decode);
    }
    if (code != 0) {
        qCritical("File size error.\n");
        emit SigErrorInfo(tr("Failed to open the file."), 0);
        return false;
    }
    const unsigned w = decode.nWidth;
    const unsigned h = decode.nHeight;
    int type = decode.enPixelType;
    unsigned length = decode.nImageLen;
    // Images with an alpha channel become RGB8 and 16-bit grey becomes Mono8; every other type is
    // kept as decoded.
    if (type == VESK_PIXEL_TYPE_RGBA8 || type == VESK_PIXEL_TYPE_BGRA8 || type == VESK_PIXEL_TYPE_Mono16) {
        const int target = type == VESK_PIXEL_TYPE_Mono16 ? VESK_PIXEL_TYPE_Mono8 : VESK_PIXEL_TYPE_RGB8;
        const unsigned size = QDataProcessManager::GetPixelSize(static_cast<_VESK_PIXEL_TYPE_>(target), w, h);
        std::unique_ptr<unsigned char[]> out(new (std::nothrow) unsigned char[size ? size : 1]);
        _VESK_CONVERT_PIXEL_PARAM_EX_ param {};
        param.nWidth = w;
        param.nHeight = h;
        param.enSrcPixelType = type;
        param.pSrcData = image.get();
        param.nSrcDataLen = decode.nImageLen;
        param.enDstPixelType = target;
        param.pDstBuffer = out.get();
        param.nDstBufferSize = size;
        param.nBayerInterpolation = m_nBayerInterpolation;
        // A failed allocation and a size of 0 are reported the same way as a failed conversion,
        // and the converter is not called for either.
        const unsigned cc = (out && size) ? m_pProcess->CoverPixelType(param) : VESK_CLIENT_NO_MEMORY;
        if (cc != 0) {
            qCritical("VESK_MP_ConvertPixelType Failed.[Error code:%u]\n", cc);
            emit SigErrorInfo(tr("Convert PixelType Failed."), static_cast<int>(cc));
            return false;
        }
        image = std::move(out);
        type = target;
        length = size;
    }
    {
        std::lock_guard lock(m_frameMutex);
        // The room behind the image is for the frame number that goes with a saved frame; it is
        // not part of m_nFrameLength.
        if (!m_pFrameBuf.Reserve(length + kFrameNumberBytes)) {
            qCritical("CAMERA_CREAT_BUF_FAILED");
            return false;
        }
        std::memcpy(m_pFrameBuf.data(), image.get(), length);
        m_nWidth = w;
        m_nHeight = h;
        m_nFrameLength = length;
        // The decoder and the view number their pixel types differently, so the type is translated
        // back before the render manager gets it.
        m_nPixelType = QRenderManager::ReverseGetConvertPixelFormat(type);
    }
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (m_pRenderManager) {
        m_pRenderManager->SetFrameDataInfo(
            m_nPixelType, w, h, length, cfg ? cfg->GetRenderEngine() : 1, true);
        m_pRenderManager->StartRender(true);
    }
    // GetFrameData hands out nothing while this count is 0 and no frame is pending, so the render
    // job gets the picture only from here on.
    ++m_nFramesRead;
    m_bHaveFrame = true;
    AnnounceSize();
    return true;
}

// ---- Frame hand-over --------------------------------------------------------

bool QLocalTask::GetFrameData(unsigned char* dst, unsigned length)
{
    if (!dst)
        return false;
    if (m_nFramesRead == 0 && !m_bFramePending)
        return false;
    std::lock_guard lock(m_frameMutex);
    // Checked under the lock, because opening a file or StopRender can change the buffer and its
    // length. The target must hold a whole frame; a smaller one is refused, not partly filled.
    if (length < m_nFrameLength || m_pFrameBuf.empty() || m_pFrameBuf.size() < m_nFrameLength)
        return false;
    std::memcpy(dst, m_pFrameBuf.data(), m_nFrameLength);
    if (m_pRenderManager)
        m_pRenderManager->SetNeedGetLastFrame(true);
    m_bFramePending = false;
    return true;
}

void QLocalTask::GetLocalFrameDataFunc(unsigned char* dst, unsigned length, bool& gotFrame, void* user)
{
    auto* task = static_cast<QLocalTask*>(user);
    gotFrame = task && task->GetFrameData(dst, length);
}

void QLocalTask::GetLocalFrameRateFunc(float& fps, void* user)
{
    auto* task = static_cast<QLocalTask*>(user);
    if (task)
        fps = task->m_fActualFrameRate;
}

// ---- Playback ---------------------------------------------------------------

void QLocalTask::ActionLocalPlaying()
{
    if (m_nLocalState == 2)
        return;
    // Switches between playing and paused and returns the former state. Pausing leaves both jobs
    // alive: the reader idles at its current frame, and the next call resumes from there.
    const bool wasPlaying = m_bPlaying.exchange(!m_bPlaying);
    if (wasPlaying) {
        m_nLocalState = 3;
        return;
    }
    // The reader has ended before the first play and after the end of a file. The stop flag must
    // be cleared before the start, or the loop would end without showing a frame.
    if (!m_readerJob.isRunning()) {
        m_bStopReader = false;
        m_readerJob.start([this] { GetRawThreadFunc(); });
    }
    // Tested apart from the reader, since the saver is a job of its own that StopSaveImage can
    // end.
    if (!m_saverJob.isRunning()) {
        m_bStopSaver = false;
        m_saverJob.start([this] { SaveImageThreadFunc(); });
    }
    m_nLocalState = 4;
}

void QLocalTask::WaitForReader()
{
    // A paused reader does not finish by itself, so this returns only when playback has run out or
    // a stop was requested.
    m_readerJob.waitForFinished();
}

void QLocalTask::StatActualFrameRate()
{
    if (!m_measureClock.isValid()) {
        m_measureClock.start();
        m_nFramesAtMeasure = m_nFramesRead;
        return;
    }
    const qint64 elapsed = m_measureClock.elapsed();
    if (elapsed >= 1000) {
        const unsigned frames = m_nFramesRead - m_nFramesAtMeasure;
        // Thirty frames in 1200 ms give 25 frames per second. An interval without new frames keeps
        // the last rate instead of showing 0.
        if (frames > 0)
            m_fActualFrameRate = static_cast<float>(frames * 1000.0 / static_cast<double>(elapsed));
        m_nFramesAtMeasure = m_nFramesRead;
        m_measureClock.restart();
    }
}

void QLocalTask::ClearRevFrameNum()
{
    m_fActualFrameRate = 0.0f;
    m_nFramesRead = 0;
    m_nFramesAtMeasure = 0;
    // Makes the next StatActualFrameRate call take a new starting point, so that time from before
    // the reset does not enter the rate.
    m_measureClock.invalidate();
}

void QLocalTask::GetRawThreadFunc()
{
    m_bSaveBufRequested = false;
    if (!m_strCopyTarget.isEmpty()) {
        QString target = m_strCopyTarget;
        const int dot = m_strCopyTarget.lastIndexOf(QLatin1Char('.'));
        // A dot counts only behind the last "/", so a dot in a folder name does not cut the path.
        // When "/d/clip.raw" exists, "/d/clip(1).raw" is tried, then "/d/clip(2).raw".
        const QString base = dot > m_strCopyTarget.lastIndexOf(QLatin1Char('/')) ? m_strCopyTarget.left(dot)
                                                                                 : m_strCopyTarget;
        for (int n = 1; QFileInfo::exists(target); ++n)
            target = QStringLiteral("%1(%2).raw").arg(base).arg(n);
        // Measured after the numbering, which may have made the name longer.
        if (target.toUtf8().size() > 256) {
            qCritical("The file path is too long.");
            emit SigErrorInfo(tr("The file path is too long."), 0);
            return;
        }
        emit SigShowLoadingDlg(true);
        const bool copied = QFile::copy(m_strPath, target);
        emit SigShowLoadingDlg(false);
        if (!copied) {
            qCritical("Failed to rename the file.\n");
            emit SigErrorInfo(tr("Failed to rename the file."), 0);
            return;
        }
        emit SigFileRename(target);
        // Playback goes on from the copy. Clearing the target keeps the next play from copying the
        // file once more.
        m_strPath = target;
        m_strCopyTarget.clear();
    }

    QFile file(m_strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical("Failed to open the file.\n");
        emit SigErrorInfo(tr("Failed to open the file."), 0);
        return;
    }
    const qint64 size = file.size();
    // The file must hold whole frames: with frames of 1000 bytes, 5000 bytes are 5 frames and 5001
    // are refused. The test for 0 stands first because the remainder would otherwise divide by it.
    if (m_nFrameLength == 0 || size <= 0 || size % m_nFrameLength != 0) {
        qCritical("File size error.\n");
        emit SigErrorInfo(tr("Failed to open the file."), 0);
        file.close();
        return;
    }
    m_nCurrentFrame = 0;
    m_nTotalFrames = static_cast<unsigned>(size / m_nFrameLength);

    while (!m_bStopReader && m_nCurrentFrame < static_cast<int>(m_nTotalFrames)) {
        if (!m_bPlaying) {
            QThread::msleep(15);
            continue;
        }
        StatActualFrameRate();
        qint64 got = 0;
        {
            std::lock_guard lock(m_frameMutex);
            if (!m_pFrameBuf.empty() && m_pFrameBuf.size() >= m_nFrameLength) {
                // Widened before multiplying: frame 5000 at 1000000 bytes a frame starts at
                // 5000000000, beyond 32 bits. The lock keeps the render callback from copying a
                // half-read frame.
                file.seek(qint64(m_nCurrentFrame) * m_nFrameLength);
                got = file.read(reinterpret_cast<char*>(m_pFrameBuf.data()), m_nFrameLength);
            }
        }
        // A short read ends playback, and so does a buffer that was freed meanwhile, which leaves
        // got at 0.
        if (got != static_cast<qint64>(m_nFrameLength))
            break;
        m_bHaveFrame = true;
        ++m_nFramesRead;
        // Rendering starts only now that the buffer holds a frame, and the size is announced
        // before the first picture is drawn.
        if (m_pRenderManager && !m_pRenderManager->IsRendering()) {
            AnnounceSize();
            m_pRenderManager->StartRender(true);
        }
        if (m_bCapturing || m_bRecording) {
            bool ok = false;
            {
                // The saver copies records into this buffer under the same lock, so it must not be
                // resized during such a copy.
                std::lock_guard lock(m_saveMutex);
                ok = m_pSaveBuf.Reserve(RecordLength());
            }
            if (!ok) {
                qCritical("Failed to create the buffer.\n");
                emit SigErrorInfo(tr("Failed to create the buffer."), 0);
                file.close();
                return;
            }
            // The flag allows one attempt, so a refused queue is not asked for again with every
            // frame.
            if (!m_pFrameBufManager && !m_bSaveBufRequested)
                CreateBufFrameManager(RecordLength());
            std::lock_guard lock(m_frameMutex);
            if (m_pFrameBufManager && m_pFrameBuf.size() >= RecordLength()) {
                const quint32 number = static_cast<quint32>(m_nCurrentFrame);
                // The number goes right behind the image bytes, and both enter the queue as one
                // record. It is taken before the increment below, so the first frame is number 0.
                std::memcpy(m_pFrameBuf.data() + m_nFrameLength, &number, kFrameNumberBytes);
                m_pFrameBufManager->AddOneFrameToList(m_pFrameBuf.data(), RecordLength());
            }
        }
        if (m_nLocalState == 2)
            break;
        m_bNewFrameForSaver = true;
        ++m_nCurrentFrame;
        // At 25 frames per second this waits 40 ms, on top of the time spent reading and queuing,
        // so the measured rate can lie a little below the set one.
        SleepUnless(m_bStopReader, static_cast<int>(1000.0f / m_fFrameRate));
    }
    file.close();
    m_bPlaying = false;
    // Waits until the saver has written the queued frames of a running capture or recording, so
    // SigThreadFinished comes after them.
    StopSaveImage();
    int playing = 4;
    // Only a state of 4 becomes 3; any other value set meanwhile is kept.
    m_nLocalState.compare_exchange_strong(playing, 3);
    m_nCurrentFrame = 0;
    emit SigThreadFinished();
}

// ---- Saver ------------------------------------------------------------------

void QLocalTask::StopSaveImage()
{
    m_bStopSaver = true;
    // The counters below belong to the save loop and are reset only once it has ended. For the
    // same reason the saver itself must not call this: it would wait for its own end.
    m_saverJob.waitForFinished();
    m_nCaptureCounter = 0;
    m_nSameTimeIndex = 0;
}

void QLocalTask::SaveImageThreadFunc()
{
    // A stop request ends the loop only once the queue holds nothing more for
    // a running capture or recording: frames the reader queued just before
    // the end of the file belong to the recording.
    for (;;) {
        if (!m_bCapturing && !m_bRecording) {
            if (m_bStopSaver)
                break;
            // Look again soon, so that a capture or recording started now
            // begins with the next frame.
            QThread::msleep(10);
            continue;
        }
        bool taken = false;
        {
            std::lock_guard lock(m_saveMutex);
            if (m_pFrameBufManager && !m_pSaveBuf.empty() && m_pSaveBuf.size() >= RecordLength())
                taken = m_pFrameBufManager->GetOneFrame(m_pSaveBuf.data(), RecordLength());
        }
        // A frame taken out of the queue is saved even when the reader has
        // not yet flagged it: dropping it would lose a frame of the capture.
        if (!taken) {
            if (m_bStopSaver)
                break;
            QThread::msleep(1);
            continue;
        }
        // A 1920 x 1080 frame counts as 4147200 bytes. A capture alone then needs twice that free,
        // 8294400 bytes, and a recording 16588800. On failure the record is dropped and both flags
        // are down, so the loop returns to idling or ends.
        if (!DiskCheckStep(qint64(m_nWidth) * m_nHeight * 2, 1))
            continue;
        // One record serves both when a capture and a recording run together, as it can be taken
        // from the queue only once.
        if (m_bCapturing)
            SaveImages();
        if (m_bRecording)
            SaveRecord();
        m_bNewFrameForSaver = false;
        std::lock_guard lock(m_saveMutex);
        if (m_pFrameBufManager)
            m_pFrameBufManager->GetBufferUsedInfo(m_bufUsedInfo);
    }
}

bool QLocalTask::IsSaveDiskFull(qint64 need)
{
    return VeskSaveTools::IsDiskFull(m_strSavePath, need);
}

// ---- Messages ---------------------------------------------------------------

void QLocalTask::OnErrorInfo(QString text, int code)
{
    // The unsigned cast keeps a code with its top bit set from being printed with a minus sign.
    // Code 0 means there is only the text.
    if (code != 0)
        text += tr("[Error code:0x") + QString::number(static_cast<unsigned>(code), 16) + QStringLiteral("]");
    if (text.isEmpty())
        return;
    const auto& fn = HookTable().errorBox;
    if (fn)
        fn(text);
    else
        CustomMessageBox::error(nullptr, QString(), QString(), CustomMainWindow::OKBtn, text);
}

void QLocalTask::ShowLoadingDlg(bool show)
{
    const QString text = tr("Copying and renaming ...");
    const auto& fn = HookTable().loadingDialog;
    if (fn) {
        fn(show, text);
        return;
    }
    // The reader shows the dialog before its copy and hides it afterwards whether or not the copy
    // worked, so a failed copy does not leave it standing.
    if (show)
        CustomLoadingDialog::showLoading(text, 0);
    else
        CustomLoadingDialog::hideLoading(0);
}
