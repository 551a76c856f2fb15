// Recording of a grabbing camera into one AVI, MP4 or raw file.

#include "QCameraTask.h"

#include "QDataProcessManager.h"
#include "QLocalCfg.h"
#include "VeskSaveTools.h"

#include <basekit/VeskClientStatus.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kRgb8 = 27; // the image library's number of RGB8

bool videoType(int type)
{
    return type == 0 || type == 1;
}

// Removes a file this task wrote; true when none is left behind.
bool removeWritten(const QString& path)
{
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir())
        return true;
    return QFile::remove(path);
}

} // namespace

int QCameraTask::StartRecord(QString path, int type)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (path.isEmpty() || !cfg) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    if (m_nState == 0)
        return VESK_CLIENT_OPERATION_FAILED;
    if (!m_pProcessManager) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    // The library takes the path in a buffer of 256 bytes with its
    // terminating zero; a longer one would be cut and the video written
    // somewhere else.
    if (VeskSaveTools::PathTooLong(path, VESK_MP_PATH_SIZE - 1))
        return VESK_CLIENT_PATH_TOO_LONG;
    if (const int status = VeskSaveTools::FolderWriteStatus(path, true))
        return status;

    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        // Cleared only once the start is accepted: a refused start leaves a
        // running recording alone.
        m_bRecordInited = false;
        m_bRecordOpenedAhead = false;
        if (type >= 0 && type <= 2)
            m_nRecordType = type;
        m_strRecordPath = path;
        m_bRecordFileOpened = false;
        m_nRecordedFrames = 0;
        m_nRecordSent = 0;
    }
    {
        // A running capture names its images from this member: it keeps its
        // folder, the recording file is known to the recording itself.
        std::lock_guard<std::recursive_mutex> capture(m_captureMutex);
        if (!m_bCapturing)
            m_strSavePath = path;
    }
    if (m_nState == 2) {
        const int code = InitRecord(true, -1);
        if (code != 0) {
            std::lock_guard<std::mutex> lock(m_recordMutex);
            m_strRecordPath.clear();
            return code;
        }
    }
    ReadMemoryForSaveQueue();
    m_bSaveBufRequested = false;
    {
        std::lock_guard<std::mutex> info(m_bufInfoMutex);
        m_bufUsedInfo = _FRAME_BUF_INFO_();
    }
    ++m_nSaveStarts;
    m_bRecording = true;
    // The save loop naps while nothing is saved; the first frames must not
    // wait for the nap to end.
    std::unique_lock<std::mutex> wake(m_saveWaitMutex);
    m_saveWake.notify_all();
    return 0;
}

int QCameraTask::InitRecord(bool useMeasuredRate, int jpegPixelType)
{
    // Called for every frame while recording: once done, never wait for the
    // save loop, which holds the lock while the encoder takes a frame.
    if (m_bRecordInited && !m_bRecordOpenedAhead)
        return 0;
    std::lock_guard<std::mutex> lock(m_recordMutex);
    // Stopped meanwhile (the frame processing may have seen the flag just
    // before the stop), or already done for this recording.
    if ((m_bRecordInited && !m_bRecordOpenedAhead) || m_strRecordPath.isEmpty())
        return 0;
    // Started while grabbing but before the first frame (a triggered camera
    // waiting for its trigger): neither the size nor a measured rate is
    // known yet, so the first frame initialises it as for a recording armed
    // before grabbing.
    if (!m_bHaveFrameData)
        return 0;
    const int type = m_nRecordType;
    const bool jpeg = m_nCurPixelType.load() == VeskPixel::Jpeg;
    if (jpeg) {
        // The first decoded frame initialises the recording with its type.
        if (jpegPixelType == -1)
            return 0;
        if (type != 0)
            return VESK_CLIENT_JPEG_ONLY;
    }
    if (m_bRecordOpenedAhead) {
        // Opened from the camera's settings before the first frame: kept when
        // the frames are what the camera said, else opened again for them.
        m_bRecordOpenedAhead = false;
        const _VESK_RECORD_PARAM_& ahead = m_stLastRecordParam;
        if (ahead.nWidth == m_nWidth && ahead.nHeight == m_nHeight
            && m_nAheadPixelType == m_nCurPixelType.load())
            return 0;
        m_pProcessManager->StopRecord();
        removeWritten(m_strRecordPath);
        m_bRecordFileOpened = false;
        m_bRecordInited = false;
    }
    qInfo() << "InitRecord";
    m_bRecordInited = true;
    return openRecordingLocked(
        m_nWidth, m_nHeight, jpeg ? jpegPixelType : -1, m_nCurPixelType, useMeasuredRate);
}

int QCameraTask::openRecordingLocked(
    unsigned width, unsigned height, int jpegPixelType, VeskGvspPixelType pixelType, bool useMeasuredRate)
{
    const int type = m_nRecordType;
    const bool jpeg = jpegPixelType != -1;
    if (videoType(type) && (width < 32 || width > 8000 || height < 32 || height > 8000))
        return VESK_CLIENT_BAD_RESOLUTION;

    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    _VESK_RECORD_PARAM_ param {};
    param.nBitRate = static_cast<int>(cfg->GetVideoQuality() / 100.0 * 8036 + 128);
    param.enPixelType = jpeg ? jpegPixelType : QDataProcessManager::GetConvertPixelFormat(pixelType);
    param.nWidth = static_cast<unsigned short>(width);
    param.nHeight = static_cast<unsigned short>(height);
    // The measured rate needs a second of frames; a recording started
    // within the first second of grabbing takes the camera's own rate, as
    // one armed before grabbing does.
    float rate = 0.0f;
    if (cfg->GetIsEnableFixedPlaybackSpeed())
        rate = cfg->GetFixedPlaybackSpeed();
    else if (useMeasuredRate && m_fFrameRate.load() > 0.0001f)
        rate = m_fFrameRate;
    else
        rate = m_fFrameRateCap;
    if (!(rate > 0.0001f))
        return VESK_CLIENT_BAD_FRAME_RATE;
    param.fFrameRate = rate;
    param.enRecordFormat = type == 0 ? VESK_RECORD_AVI : VESK_RECORD_MP4;
    if (VeskSaveTools::PathTooLong(m_strRecordPath, VESK_MP_PATH_SIZE - 1))
        return VESK_CLIENT_PATH_TOO_LONG;
    const QByteArray utf8 = m_strRecordPath.toUtf8();
    std::memcpy(param.strFilePath, utf8.constData(), static_cast<size_t>(utf8.size()));
    m_stLastRecordParam = param;

    if (!m_pProcessManager) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return VESK_CLIENT_MISSING_OBJECT;
    }
    // A start that fails must not leave a file of its own behind; a file
    // the user already had is only removed when the attempt emptied it.
    const bool existed = QFileInfo::exists(m_strRecordPath);
    const unsigned code = m_pProcessManager->StartRecord(param, type, m_strRecordPath);
    if (code != 0) {
        qCritical().noquote() << QStringLiteral("StartRecord failed.Error Code:0x%1").arg(code, 0, 16);
        if (!existed || QFileInfo(m_strRecordPath).size() == 0)
            removeWritten(m_strRecordPath);
        return VESK_CLIENT_OPERATION_FAILED;
    }
    m_bRecordFileOpened = true;
    return 0;
}

void QCameraTask::OpenRecordAhead()
{
    // A recording armed before grabbing is opened now, from the camera's
    // size, format and resulting rate, which is what its first frame would
    // open it with: the encoder's start then costs the first frames nothing.
    // Formats whose frames differ from the camera's settings (JPEG, HB) and
    // sizes the encoder refuses wait for the first frame as ever.
    if (!m_bRecording || m_bRecordInited || !m_pProcessManager)
        return;
    qint64 width = 0;
    qint64 height = 0;
    VeskGvspPixelType type = 0;
    if (!GetWidth(width) || !GetHeight(height) || !GetPixelFormat(type))
        return;
    if (type == VeskPixel::Jpeg || (type & 0x80000000u)
        || QDataProcessManager::GetConvertPixelFormat(type) < 0)
        return;
    const int recordType = m_nRecordType;
    if (videoType(recordType) && (width < 32 || width > 8000 || height < 32 || height > 8000))
        return;
    std::lock_guard<std::mutex> lock(m_recordMutex);
    if (m_bRecordInited || m_strRecordPath.isEmpty())
        return;
    qInfo() << "InitRecord";
    m_bRecordInited = true;
    if (openRecordingLocked(unsigned(width), unsigned(height), -1, type, false) != 0) {
        // The first frame tries again and reports what it finds.
        m_bRecordInited = false;
        return;
    }
    m_bRecordOpenedAhead = true;
    m_nAheadPixelType = type;
}

bool QCameraTask::InitImgOutBuf()
{
    return m_pImgOutBuf.Reserve(static_cast<unsigned long long>(m_nWidth) * m_nHeight * 3ull + 1024ull);
}

void QCameraTask::SaveRecord()
{
    if (!m_pProcessManager) {
        qCritical() << "CAMERA_POINT_NULL_RETURN";
        return;
    }
    _LUMO_FRAME_INFO_ info {};
    {
        std::unique_lock<std::mutex> save(m_saveBufMutex);
        if (!SaveRecordInfoLocked(info))
            return;
    }

    unsigned result = 0;
    if (info.nPixelType == VeskPixel::Jpeg) {
        if (!InitImgOutBuf()) {
            qCritical() << "CAMERA_CREAT_BUF_FAILED";
            return;
        }
        std::memset(m_pImgOutBuf.data(), 0, m_pImgOutBuf.size());
        _VESK_DECODE_PARAM_ decode {};
        decode.pDstBuffer = m_pImgOutBuf.data();
        decode.nDstBufferSize = m_pImgOutBuf.size();
        decode.nFlag = 1;
        decode.enDstPixelType = kRgb8;
        unsigned code = 0;
        {
            // The save buffer is held too: the frame processing frees it
            // when a larger frame arrives.
            std::lock_guard<std::mutex> frame(m_frameMutex);
            std::unique_lock<std::mutex> save(m_saveBufMutex);
            if (!SaveRecordInfoLocked(info))
                return;
            decode.pSrcData = saveRecordData();
            decode.nSrcDataLen = std::min(info.nFrameLen, m_nSaveRecordLen);
            code = m_pProcessManager->ParseJpg(decode);
        }
        if (code != 0) {
            qCritical() << "ParseJpg FAILED";
            return;
        }
        const int init = InitRecord(true, decode.enDstPixelType);
        if (init != 0) {
            notifyWidgetStopRecord(false, true, init);
            m_bRecording = false;
            return;
        }
        std::lock_guard<std::mutex> lock(m_recordMutex);
        if (!m_bRecordFileOpened)
            return;
        result = m_pProcessManager->SaveRecord(m_pImgOutBuf.data(), decode.nDstLen);
        if (result == 0) {
            ++m_nRecordedFrames;
            // An encoded frame is taken at twice its input, more than the
            // encoder ever makes of it.
            noteSaveWritten(2 * qint64(decode.nDstLen));
        }
    } else {
        // Held across the write so that a stop sees every frame that went
        // into the file.
        std::lock_guard<std::mutex> lock(m_recordMutex);
        if (!m_bRecordFileOpened)
            return;
        std::unique_lock<std::mutex> save(m_saveBufMutex);
        if (!SaveRecordInfoLocked(info))
            return;
        const unsigned length = std::min(info.nFrameLen, m_nSaveRecordLen);
        result = m_pProcessManager->SaveRecord(saveRecordData(), length);
        if (result == 0) {
            ++m_nRecordedFrames;
            noteSaveWritten(m_nRecordType == 2 ? qint64(length) : 2 * qint64(length));
        }
    }
    // Outside the locks: a listener may stop the recording right away.
    if (result != 0) {
        notifyWidgetStopRecord(false, true, static_cast<int>(result));
        m_bRecording = false;
    }
}

int QCameraTask::StopRecord()
{
    qInfo() << "StopRecord";
    m_bRecording = false;
    std::unique_lock<std::mutex> lock(m_recordMutex);
    // Counted by the recording itself: the queue's fill state is also reset
    // when a capture that ran alongside ends, which says nothing about the
    // frames already in this file.
    const bool nothingWritten = m_nRecordedFrames == 0;
    m_stLastRecording.sent = m_nRecordSent;
    m_stLastRecording.written = m_nRecordedFrames;
    m_stLastRecording.dropped = m_stLastRecording.sent > m_stLastRecording.written
        ? m_stLastRecording.sent - m_stLastRecording.written
        : 0;
    if (m_pProcessManager) {
        const unsigned code = m_pProcessManager->StopRecord();
        // A recording that never got a frame is removed whatever the library
        // says about finishing it: an empty container is no video.
        if (code != 0) {
            qCritical().noquote() << QStringLiteral("StopRecord failed.Error Code:0x%1").arg(code, 0, 16);
            if (!nothingWritten)
                return VESK_CLIENT_OPERATION_FAILED;
        }
    }
    int result = 0;
    if (nothingWritten) {
        // Only a file this recording opened is removed: one armed before
        // grabbing that never saw a frame has not touched the path.
        if (m_bRecordFileOpened && !removeWritten(m_strRecordPath))
            result = VESK_CLIENT_REMOVE_FAILED;
        else
            result = VESK_CLIENT_NO_FRAME_DATA;
    }
    const QString recorded = m_strRecordPath;
    m_strRecordPath.clear();
    m_bRecordFileOpened = false;
    m_bRecordOpenedAhead = false;
    m_nRecordType = 3;
    lock.unlock();
    {
        // A running capture (also one started meanwhile) keeps its folder.
        std::lock_guard<std::recursive_mutex> capture(m_captureMutex);
        if (!m_bCapturing || m_strSavePath == recorded)
            m_strSavePath.clear();
    }
    {
        std::unique_lock<std::mutex> save(m_saveBufMutex);
        if (std::shared_ptr<QFrameBufManager> queue = saveQueue())
            queue->RemoveAllFrameBuf();
    }
    std::lock_guard<std::mutex> info(m_bufInfoMutex);
    m_bufUsedInfo = _FRAME_BUF_INFO_();
    return result;
}

QCameraTask::RecordingFigures QCameraTask::GetLastRecordingFigures()
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    return m_stLastRecording;
}

_VESK_RECORD_PARAM_ QCameraTask::GetLastRecordParam()
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    return m_stLastRecordParam;
}
