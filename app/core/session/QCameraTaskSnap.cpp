// Snapshots and image writers of a camera task, and the RGB export.

#include "QCameraTask.h"

#include "QDataProcessManager.h"
#include "QLocalCfg.h"
#include "VeskRgbExport.h"
#include "VeskSaveTools.h"

#include <basekit/VeskClientStatus.h>

#include <QFile>
#include <QTextStream>
#include <QtDebug>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {
constexpr unsigned kRecordD = sizeof(_LUMO_FRAME_INFO_);

const VeskSaveTools::BlockTexts kJpegTexts { "CAMEAR_OPERATE_FILE_FAILED", "ferror error.",
    "SnapPicture remove file failed." };
const VeskSaveTools::BlockTexts kRawTexts { "File point is null.", "ferror error.",
    "SnapRawData remove file failed." };

int NoObject()
{
    qCritical("CAMERA_POINT_NULL_RETURN");
    return VESK_CLIENT_MISSING_OBJECT;
}
} // namespace

int QCameraTask::WriteImageFile(
    const QString& path, int imageType, const _LUMO_FRAME_INFO_& info, const unsigned char* data)
{
    const int library = QDataProcessManager::GetConvertPixelFormat(VeskGvspPixelType(info.nPixelType));
    const unsigned length
        = QDataProcessManager::GetPixelSize(_VESK_PIXEL_TYPE_(library), info.nWidth, info.nHeight);
    // The frame area of a copy is the frame-buffer length; a geometry that
    // claims more is never handed to the encoder.
    if (library < 0 || length == 0 || length > m_nFrameBufLen)
        return NoObject();
    QLocalCfg* cfg = QLocalCfg::Instance();
    const int quality = cfg ? cfg->GetImgQuality() : 40;
    QByteArray utf8 = path.toUtf8();
    _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_ param {};
    param.nWidth = info.nWidth;
    param.nHeight = info.nHeight;
    param.enPixelType = library;
    param.pData = const_cast<unsigned char*>(data);
    param.nDataLen = length;
    param.enImageType = imageType;
    param.pcImagePath = utf8.data();
    param.nQuality = imageType == 3 ? 9u : unsigned(quality / 100.0 * 49 + 50);
    param.nBayerInterpolation = m_nBayerInterpolation;
    return int(m_pProcessManager->SaveImageToFile(param));
}

int QCameraTask::SnapPicture(QString path, int imageType)
{
    // The save loop refills the work buffer between records and the frame
    // processing may replace it: it is read only under its mutex.
    std::unique_lock<std::mutex> save(m_saveBufMutex);
    _LUMO_FRAME_INFO_ info {};
    if (path.isEmpty() || !m_pProcessManager || m_nCurPixelType == VeskPixel::Undefined
        || !SaveRecordInfoLocked(info))
        return NoObject();
    VeskGvspPixelType type = VeskGvspPixelType(info.nPixelType);
    if (IsJPGFormat(type))
        return VeskSaveTools::WriteBlock(
            path, saveRecordData(), std::min(info.nFrameLen, m_nSaveRecordLen), kJpegTexts);
    return WriteImageFile(path, imageType, info, saveRecordData());
}

int QCameraTask::SnapRawData(QString path, qint64* written)
{
    std::unique_lock<std::mutex> save(m_saveBufMutex);
    _LUMO_FRAME_INFO_ info {};
    if (path.isEmpty() || !m_pProcessManager || m_nCurPixelType == VeskPixel::Undefined
        || !SaveRecordInfoLocked(info))
        return NoObject();
    // Straight from the queued record.
    const unsigned length = std::min(info.nFrameLen, m_nSaveRecordLen);
    const int result = VeskSaveTools::WriteBlock(path, saveRecordData(), length, kRawTexts, true);
    if (written)
        *written = result == 0 ? qint64(length) : 0;
    return result;
}

int QCameraTask::SnapCurrentPicture(QString path, int imageType, unsigned frameLen)
{
    int result = 0;
    {
        std::lock_guard<std::mutex> copy(m_copyMutex);
        VeskGvspPixelType type = m_nCurPixelType;
        if (path.isEmpty() || m_pFrameCopy.empty() || !m_pProcessManager || type == VeskPixel::Undefined)
            return NoObject();
        if (IsJPGFormat(type))
            return VeskSaveTools::WriteBlock(path, m_pFrameCopy.data(),
                std::min({ frameLen, m_nFrameBufLen.load(), m_pFrameCopy.size() }), kJpegTexts);
        _LUMO_FRAME_INFO_ info {};
        info.nWidth = m_nWidth;
        info.nHeight = m_nHeight;
        info.nPixelType = uint64_t(type);
        result = WriteImageFile(path, imageType, info, m_pFrameCopy.data());
    }
    return VeskSaveTools::CheckWrittenFile(path, result);
}

int QCameraTask::SnapCurrentRawData(QString path, unsigned frameLen)
{
    std::lock_guard<std::mutex> copy(m_copyMutex);
    if (path.isEmpty() || m_pFrameCopy.empty() || !m_pProcessManager
        || m_nCurPixelType == VeskPixel::Undefined)
        return NoObject();
    return VeskSaveTools::WriteBlock(path, m_pFrameCopy.data(),
        std::min({ frameLen, m_nFrameBufLen.load(), m_pFrameCopy.size() }), kRawTexts);
}

int QCameraTask::SaveCurrentFrame(QString& path, int type, bool checkWritable)
{
    {
        std::lock_guard<std::mutex> frame(m_frameMutex);
        _LUMO_FRAME_INFO_ info {};
        _LUMO_WATERMARK_INFO_ watermark {};
        if (!LatestFrameLocked(info, watermark))
            return VESK_CLIENT_NO_FRAME_DATA;
    }
    if (checkWritable) {
        if (const int status = VeskSaveTools::FolderWriteStatus(path, true))
            return status;
    }
    if (VeskSaveTools::PathTooLong(path))
        return VESK_CLIENT_PATH_TOO_LONG;
    VeskGvspPixelType pixelType = m_nCurPixelType;
    if (IsJPGFormat(pixelType) && type != 1)
        return VESK_CLIENT_JPEG_ONLY;
    qint64 need = qint64(m_nWidth) * m_nHeight * 4;
    if (IsTestTempDevice())
        need *= 3;
    // The snapshot's own folder: the capture folder may lie on another disk.
    if (VeskSaveTools::IsDiskFull(path, need)) {
        qCritical("Storage disk is full.");
        return VESK_CLIENT_WRITE_FAILED;
    }

    unsigned frameLen = 0;
    unsigned width = 0, height = 0;
    {
        std::lock_guard<std::mutex> frame(m_frameMutex);
        std::lock_guard<std::mutex> copy(m_copyMutex);
        _LUMO_FRAME_INFO_ info {};
        if (const int code = FillLatestFrameCopyLocked(info))
            return code;
        frameLen = info.nFrameLen;
        width = info.nWidth;
        height = info.nHeight;
        QLocalCfg* cfg = QLocalCfg::Instance();
        if (cfg && cfg->GetImgSaveFileNameIndexType() == 1) {
            const int at = path.indexOf(QLatin1String("%1"));
            if (at >= 0)
                path.replace(at, 2, QString::number(info.nFrameNum));
        }
    }
    if (VeskSaveTools::PathTooLong(path))
        return VESK_CLIENT_PATH_TOO_LONG;

    int result = 0;
    if (IsTestTempDevice()) {
        std::lock_guard<std::mutex> copy(m_copyMutex);
        const qint64 at = qint64(m_nFrameBufLen) + kRecordD;
        if (!m_pFrameCopy.empty() && at + qint64(width) * height * 6 <= m_pFrameCopy.size())
            result = WriteThermalSides(path, m_pFrameCopy.data() + at, width, height);
    }
    const int imageType = VeskSaveTools::ImageTypeOfFormat(type);
    if (imageType >= 0)
        return SnapCurrentPicture(path, imageType, frameLen);
    return imageType == -1 ? SnapCurrentRawData(path, frameLen) : result;
}

bool QCameraTask::SaveGenICamXml(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCritical("Open SaveGenICamXml pfile Failed.");
        return false;
    }
    QTextStream stream(&file);
    m_domXml.save(stream, 2);
    stream.flush();
    file.close();
    return true;
}

int QCameraTask::FillLatestFrameCopyLocked(_LUMO_FRAME_INFO_& info)
{
    _LUMO_WATERMARK_INFO_ watermark {};
    if (!LatestFrameLocked(info, watermark))
        return VESK_CLIENT_NO_FRAME_DATA;
    return FillFrameCopyLocked(info, watermark) ? 0 : int(VESK_CLIENT_NO_MEMORY);
}

int QCameraTask::RGBExport(const QString& path)
{
    auto copyFrame = [this](VeskByteBuffer& bytes, VeskRgbExport::Frame& frame) {
        std::lock_guard<std::mutex> frameLock(m_frameMutex);
        std::lock_guard<std::mutex> copy(m_copyMutex);
        _LUMO_FRAME_INFO_ info {};
        if (const int code = FillLatestFrameCopyLocked(info))
            return code;
        const unsigned length = m_nFrameBufLen;
        return VeskRgbExport::TakeCopy(bytes, frame,
            { m_pFrameCopy.data(), length, m_nWidth, m_nHeight, m_nCurPixelType, m_nBayerInterpolation },
            length);
    };
    return VeskRgbExport::Export(path, m_bHaveFrameData, copyFrame, m_pProcessManager.get(), 4);
}
