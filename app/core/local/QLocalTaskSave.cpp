// Saving the frames of a local file: snapshots, captures, recordings and the
// RGB export.
#include "QDataProcessManager.h"
#include "QLocalCfg.h"
#include "QLocalTask.h"
#include "QRenderManager.h"
#include "VeskRgbExport.h"
#include "VeskSaveTools.h"

#include <basekit/VeskClientStatus.h>
#include <basekit/VeskSystemInfo_linux.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cstring>
#include <memory>
#include <new>

// ---- Save queue -------------------------------------------------------------

void QLocalTask::CreateBufFrameManager(unsigned frameLength)
{
    // An existing queue is kept, even if the length or the configured count has changed since.
    if (m_pFrameBufManager)
        return;
    // Set before the attempt, so a failed creation counts as requested too. SetImgSave and
    // StartRecord clear it for the next run.
    m_bSaveBufRequested = true;
    QLocalCfg* cfg = QLocalCfg::Instance();
    const int count = cfg ? qMax(1, cfg->GetImgSaveBufferSize()) : 3;
    std::unique_ptr<QFrameBufManager> queue = NewSaveQueue(count, frameLength, VeskSaveTools::ReadMemory());
    if (!queue)
        return;
    // The queue is built before locking, so the frame mutex is held only for the hand-over.
    std::lock_guard lock(m_frameMutex);
    m_pFrameBufManager = std::move(queue);
}

// ---- Captures ---------------------------------------------------------------

void QLocalTask::SaveImages()
{
    CaptureStep([this] { return SaveOneImage(); });
}

// Saves the record in m_pSaveBuf as one image. m_saveMutex is taken briefly for the frame number
// and again for writing; in between, while the folder is made and the disk checked, it is free.
int QLocalTask::SaveOneImage()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return VESK_CLIENT_MISSING_OBJECT;
    const QString prefix = cfg->GetImgSavePreFileName();
    const int indexType = cfg->GetImgSaveFileNameIndexType();
    const int format = cfg->GetImgSaveFormat();
    // Counts attempts: a capture that fails below is included in the number SetImgSave(false)
    // returns.
    ++m_nCapturedImages;

    quint32 number = 0;
    if (indexType == 1) {
        std::lock_guard lock(m_saveMutex);
        // The number lies behind the frame, so a shorter buffer would be read past its end.
        if (m_pSaveBuf.empty() || m_pSaveBuf.size() < RecordLength())
            return VESK_CLIENT_MISSING_OBJECT;
        std::memcpy(&number, m_pSaveBuf.data() + m_nFrameLength, kFrameNumberBytes);
    }
    // A file has no host time stamp: the time of saving stands in for it.
    QString index;
    // Milliseconds times 1000 give microseconds; the cast comes first so the product is 64-bit.
    if (!ImageIndex(indexType, number, quint64(QDateTime::currentMSecsSinceEpoch()) * 1000, index))
        return VESK_CLIENT_MISSING_OBJECT;

    const QString folder = QStringLiteral("%1/%2").arg(m_strSavePath, GetSaveCameFileName());
    const int imageType = VeskSaveTools::ImageTypeOfFormat(format);
    // Raw data gets its geometry in the name, without a rate, so GetRawDate opens such a file in
    // state 2.
    const QString name = VeskSaveTools::ImageFileName(
        folder, prefix, index, format, imageType < 0 ? GetRawParam(false) : QString());
    if (VeskSaveTools::PathTooLong(name))
        return VESK_CLIENT_PATH_TOO_LONG;
    QDir().mkpath(folder);
    // Asks for two bytes a pixel: 614400 for 640 x 480.
    if (VeskSaveTools::IsDiskFull(folder, qint64(m_nWidth) * m_nHeight * 2)) {
        qCritical("Storage disk is full.");
        return VESK_CLIENT_WRITE_FAILED;
    }
    std::lock_guard lock(m_saveMutex);
    int result = 0;
    if (imageType >= 0)
        result = VeskSaveTools::CheckWrittenFile(name, WriteImage(name, imageType, m_pSaveBuf.data()));
    else
        result = WriteRaw(name, m_pSaveBuf.data());
    return result;
}

void QLocalTask::SaveRecord()
{
    if (!m_pProcess) {
        qCritical("CAMERA_POINT_NULL_RETURN");
        return;
    }
    unsigned code = 0;
    {
        std::lock_guard lock(m_saveMutex);
        // Only the frame is passed on; the frame number behind it stays out of the recording. The
        // lock ends before the notice below, because StopRecord takes the same non-recursive
        // mutex.
        code = m_pProcess->SaveRecord(m_pSaveBuf.data(), m_nFrameLength);
    }
    if (code != 0) {
        // A single failed frame ends the recording.
        notifyWidgetStopRecord(false, true, static_cast<int>(code));
        m_bRecording = false;
    }
}

// ---- Writers ----------------------------------------------------------------

int QLocalTask::WriteImage(const QString& path, int imageType, const unsigned char* source)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    const int q = cfg ? cfg->GetImgQuality() : 40;
    const int library = GetConvertPixelFormat(m_nPixelType);
    // The parameter block points into this array, so it has to live until SaveImageToFile returns.
    QByteArray utf8 = path.toUtf8();
    _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_ param {};
    param.nWidth = m_nWidth;
    param.nHeight = m_nHeight;
    param.enPixelType = library;
    param.pData = const_cast<unsigned char*>(source);
    param.nDataLen
        = QDataProcessManager::GetPixelSize(static_cast<_VESK_PIXEL_TYPE_>(library), m_nWidth, m_nHeight);
    param.enImageType = imageType;
    param.pcImagePath = utf8.data();
    // Type 3 takes a falling scale, 3 for quality 1 down to 0 for 100; the others rise from 50 to
    // 99. Fractions are cut off: quality 40 gives 1 and 69.
    param.nQuality
        = static_cast<unsigned>(imageType == 3 ? int(3 - 3 * (q - 1) / 99.0) : int(50 + 49 * q / 100.0));
    param.nBayerInterpolation = m_nBayerInterpolation;
    return static_cast<int>(m_pProcess->SaveImageToFile(param));
}

// Writes m_nFrameLength bytes, which leaves out the frame number at the end of a record.
int QLocalTask::WriteRaw(const QString& path, const unsigned char* source)
{
    return VeskSaveTools::WriteBlock(
        path, source, m_nFrameLength, { "CAMEAR_OPERATE_FILE_FAILED", "ferror error.", "ferror error." });
}

// While a capture or recording runs, a snapshot is taken of the frame being
// saved, otherwise of the frame on show.
template <typename Write> int QLocalTask::SnapWith(const QString& path, Write write)
{
    if (path.isEmpty() || m_pFrameBuf.empty() || !m_pProcess || m_nPixelType == VeskPixel::Undefined) {
        qCritical("CAMERA_POINT_NULL_RETURN");
        return VESK_CLIENT_MISSING_OBJECT;
    }
    // m_saveMutex comes before m_frameMutex; code that needs both must keep this order to avoid a
    // deadlock. The write callback runs under these locks and must not take them again.
    std::lock_guard save(m_saveMutex);
    if (m_bCapturing || m_bRecording) {
        // Before the first record arrives the snapshot fails; it does not fall back to the frame
        // on show.
        if (m_pSaveBuf.empty())
            return VESK_CLIENT_MISSING_OBJECT;
        return write(m_pSaveBuf.data());
    }
    std::lock_guard frame(m_frameMutex);
    return write(m_pFrameBuf.data());
}

int QLocalTask::SnapCurrentPicture(const QString& path, int imageType)
{
    return SnapWith(path, [&](const unsigned char* source) {
        return VeskSaveTools::CheckWrittenFile(path, WriteImage(path, imageType, source));
    });
}

int QLocalTask::SnapCurrentRawData(const QString& path)
{
    return SnapWith(path, [&](const unsigned char* source) { return WriteRaw(path, source); });
}

// The checks run before a frame is touched, and the first failure is returned. The type goes
// through the same format table as captures.
int QLocalTask::OnLocalFrameSaveAs(const QString& path, int type)
{
    if (!m_bHaveFrame)
        return VESK_CLIENT_NO_FRAME_DATA;
    if (const int status = VeskSaveTools::FolderWriteStatus(path, true))
        return status;
    if (VeskSaveTools::IsDiskFull(path, qint64(m_nWidth) * m_nHeight * 2)) {
        qCritical("Storage disk is full.");
        return VESK_CLIENT_WRITE_FAILED;
    }
    if (VeskSaveTools::PathTooLong(path))
        return VESK_CLIENT_PATH_TOO_LONG;
    const int imageType = VeskSaveTools::ImageTypeOfFormat(type);
    if (imageType >= 0)
        return SnapCurrentPicture(path, imageType);
    // Only -1 means raw data; another negative value writes nothing and returns 0.
    return imageType == -1 ? SnapCurrentRawData(path) : 0;
}

int QLocalTask::RGBExport(const QString& path)
{
    auto copyFrame = [this](VeskByteBuffer& bytes, VeskRgbExport::Frame& frame) {
        std::lock_guard lock(m_frameMutex);
        // The conversion to int gives both returns the same type, which the deduced return type of
        // the lambda requires. The frame mutex is held only while the lambda runs.
        if (m_pFrameBuf.empty() || m_nFrameLength == 0)
            return int(VESK_CLIENT_NO_FRAME_DATA);
        return VeskRgbExport::TakeCopy(bytes, frame,
            { m_pFrameBuf.data(), m_nFrameLength, m_nWidth, m_nHeight, m_nPixelType, m_nBayerInterpolation },
            m_nFrameLength + unsigned(sizeof(_LUMO_FRAME_INFO_)));
    };
    return VeskRgbExport::Export(path, m_bHaveFrame, copyFrame, m_pProcess.get(), 2);
}

// ---- RecordInterface --------------------------------------------------------

QString QLocalTask::saveRecordPath()
{
    return m_strSavePath;
}

QString QLocalTask::GetSaveCameFileName()
{
    return VeskSaveTools::PathUpToDot(m_strFileName);
}

// The result depends on the direction: switching on returns 0 or an error status, switching off
// returns how many images were attempted.
int QLocalTask::SetImgSave(bool on)
{
    if (!on) {
        m_bCapturing = false;
        m_nCaptureCounter = 0;
        std::lock_guard lock(m_saveMutex);
        if (m_pFrameBufManager)
            m_pFrameBufManager->RemoveAllFrameBuf();
        m_bufUsedInfo = _FRAME_BUF_INFO_();
        // Reads and zeroes the counter in one step, so the next capture counts from 0.
        return m_nCapturedImages.exchange(0);
    }
    QLocalCfg* cfg = QLocalCfg::Instance();
    const QString folder = cfg ? cfg->GetDataOutputFolder() : QString();
    if (const int status = VeskSaveTools::FolderWriteStatus(folder, false))
        return status;
    m_bSaveBufRequested = false;
    // SaveOneImage builds its folder from this path, so it is set before the capture flag.
    m_strSavePath = CaptureFolder(folder);
    m_bCapturing = true;
    return 0;
}

// Checks everything first and raises m_bRecording last, once the library has accepted the
// recording and the path and counters are in place.
int QLocalTask::StartRecord(QString path, int type)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (path.isEmpty() || !cfg) {
        qCritical("CAMERA_POINT_NULL_RETURN");
        return VESK_CLIENT_MISSING_OBJECT;
    }
    if (m_nLocalState != 4)
        return VESK_CLIENT_NOT_GRABBING;
    if (!m_pProcess) {
        qCritical("CAMERA_POINT_NULL_RETURN");
        return VESK_CLIENT_MISSING_OBJECT;
    }
    if (const int status = VeskSaveTools::FolderWriteStatus(path, true))
        return status;
    _VESK_RECORD_PARAM_ param {};
    param.enPixelType = GetConvertPixelFormat(m_nPixelType);
    // Types 0 and 1 need both sides within 32 to 8000, so 640 x 24 is refused; other types skip
    // this test.
    if ((type == 0 || type == 1) && (m_nWidth < 32 || m_nWidth > 8000 || m_nHeight < 32 || m_nHeight > 8000))
        return VESK_CLIENT_BAD_RESOLUTION;
    param.nWidth = static_cast<unsigned short>(m_nWidth);
    param.nHeight = static_cast<unsigned short>(m_nHeight);
    // A file without a rate holds -1 here and can be recorded only with the fixed playback speed
    // enabled. The negated test below also refuses NaN.
    const float rate = cfg->GetIsEnableFixedPlaybackSpeed() ? cfg->GetFixedPlaybackSpeed() : m_fFrameRate;
    if (!(rate > 0.0001f))
        return VESK_CLIENT_BAD_FRAME_RATE;
    param.fFrameRate = rate;
    // Maps quality linearly: 0 gives 128, 50 gives 4146 and 100 gives 8164.
    param.nBitRate = static_cast<int>(cfg->GetVideoQuality() / 100.0 * 8036 + 128);
    param.enRecordFormat = type == 0 ? VESK_RECORD_AVI : VESK_RECORD_MP4;
    if (VeskSaveTools::PathTooLong(path, VESK_MP_PATH_SIZE - 1))
        return VESK_CLIENT_PATH_TOO_LONG;
    const QByteArray utf8 = path.toUtf8();
    // Copies no terminating zero; the zeroed struct supplies it, which is why the path limit above
    // is one less than the array.
    std::memcpy(param.strFilePath, utf8.constData(), static_cast<size_t>(utf8.size()));
    // A type outside 0 to 2 leaves the earlier record type in force.
    if (type >= 0 && type <= 2)
        m_nRecordType = type;
    const unsigned code = m_pProcess->StartRecord(param, m_nRecordType, path);
    if (code != 0) {
        qCritical("StartRecord failed.Error Code:0x%x", code);
        emit SigErrorInfo(tr("Start Record failed."), static_cast<int>(code));
        return VESK_CLIENT_OPERATION_FAILED;
    }
    m_bSaveBufRequested = false;
    // Holds the path of the recorded file here, but a folder during captures; StopRecord deletes
    // this file if it stayed empty.
    m_strSavePath = path;
    {
        std::lock_guard lock(m_saveMutex);
        // StopRecord judges by the taken count whether anything was saved, so counts from an
        // earlier run have to go.
        m_bufUsedInfo = _FRAME_BUF_INFO_();
    }
    m_bRecording = true;
    return 0;
}

// Lowers the flag first, then closes the recording. If the library reports an error, path, type
// and counters stay as they were.
int QLocalTask::StopRecord()
{
    m_bRecording = false;
    if (!m_pProcess) {
        qCritical("CAMERA_POINT_NULL_RETURN");
        return VESK_CLIENT_MISSING_OBJECT;
    }
    const unsigned code = m_pProcess->StopRecord();
    if (code != 0) {
        qCritical("Stop Record failed.Error Code:0x%x", code);
        emit SigErrorInfo(tr("Stop Record failed."), static_cast<int>(code));
        return VESK_CLIENT_OPERATION_FAILED;
    }
    int result = 0;
    // Has to come before the lock below, as IsNoDataSaved takes m_saveMutex itself, and before the
    // counters are reset, as it reads them.
    if (IsNoDataSaved()) {
        QFile::remove(m_strSavePath);
        result = VESK_CLIENT_NO_FRAME_DATA;
    }
    m_strSavePath.clear();
    // Back to the initial value, which is none of the types StartRecord stores.
    m_nRecordType = 3;
    std::lock_guard lock(m_saveMutex);
    if (m_pFrameBufManager)
        m_pFrameBufManager->RemoveAllFrameBuf();
    m_bufUsedInfo = _FRAME_BUF_INFO_();
    return result;
}
