/*
 * Passes image conversion, decoding, saving and recording to the image library through one handle
 * per adapter. CreateHandle comes before the calls that use the handle. A static registry, under
 * its own lock, groups the adapters by camera id for the colour-matrix broadcast. Recording has a
 * separate lock per adapter: StartRecord picks the type, SaveRecord sends each frame to the raw
 * file or to the library accordingly, and StopRecord ends it.
 */
#include "QDataProcessManager.h"

#include <basekit/VeskClientStatus.h>

#include <QFile>
#include <QtDebug>

#include <cstring>
#include <map>
#include <set>

namespace {

// Adapters come and go on worker threads (render managers and local tasks
// are made and freed there), so the registry has its own lock. A broadcast
// holds it while it calls the adapters, which keeps them alive meanwhile.
std::mutex s_registryMutex;
// An id keeps its entry, with an empty set, after its last adapter has gone.
std::map<long, std::set<QDataProcessManager*>> s_AllProcessManagers;

struct PixelEntry {
    VeskGvspPixelType camera;
    int library;
};

// Searched from the top by camera type. The library numbers have gaps (27 is followed by 30), so a
// position in the table cannot stand in for the number.
constexpr PixelEntry kPixelTable[] = {
    { VeskPixel::Mono8, 0 },
    { VeskPixel::Mono10, 1 },
    { VeskPixel::Mono12, 2 },
    { VeskPixel::Mono10_Packed, 3 },
    { VeskPixel::Mono12_Packed, 4 },
    { VeskPixel::BayerGR8, 5 },
    { VeskPixel::BayerRG8, 6 },
    { VeskPixel::BayerGB8, 7 },
    { VeskPixel::BayerBG8, 8 },
    { VeskPixel::BayerGB10, 9 },
    { VeskPixel::BayerGB10_Packed, 10 },
    { VeskPixel::BayerBG10, 11 },
    { VeskPixel::BayerBG10_Packed, 12 },
    { VeskPixel::BayerRG10, 13 },
    { VeskPixel::BayerRG10_Packed, 14 },
    { VeskPixel::BayerGR10, 15 },
    { VeskPixel::BayerGR10_Packed, 16 },
    { VeskPixel::BayerGB12, 17 },
    { VeskPixel::BayerGB12_Packed, 18 },
    { VeskPixel::BayerBG12, 19 },
    { VeskPixel::BayerBG12_Packed, 20 },
    { VeskPixel::BayerRG12, 21 },
    { VeskPixel::BayerRG12_Packed, 22 },
    { VeskPixel::BayerGR12, 23 },
    { VeskPixel::BayerGR12_Packed, 24 },
    { VeskPixel::YUV422_Packed, 25 },
    { VeskPixel::YUV422_YUYV_Packed, 26 },
    { VeskPixel::RGB8, 27 },
    { VeskPixel::BGR8, 30 },
    { VeskPixel::Mono16, 44 },
    { VeskPixel::BayerGR16, 50 },
    { VeskPixel::BayerRG16, 51 },
    { VeskPixel::BayerGB16, 52 },
    { VeskPixel::BayerBG16, 53 },
    { VeskPixel::BayerRBGG8, 56 },
};

} // namespace

// Registers at once, before there is a handle, so a broadcast can reach an adapter that has not
// called CreateHandle yet.
QDataProcessManager::QDataProcessManager(long cameraId)
    : m_lCameraId(cameraId)
{
    std::lock_guard lock(s_registryMutex);
    s_AllProcessManagers[m_lCameraId].insert(this);
}

QDataProcessManager::~QDataProcessManager()
{
    {
        // Leaves the registry first: this waits for a running broadcast to end, and no later one
        // can find the adapter once its handle is destroyed.
        std::lock_guard lock(s_registryMutex);
        auto it = s_AllProcessManagers.find(m_lCameraId);
        if (it != s_AllProcessManagers.end())
            it->second.erase(this);
    }
    if (m_pHandle) {
        VESK_MP_DestroyHandle(m_pHandle);
        m_pHandle = nullptr;
    }
    if (m_pRawFile) {
        m_pRawFile->close();
        m_pRawFile.reset();
    }
}

void QDataProcessManager::CreateHandle()
{
    if (!m_pHandle)
        m_pHandle = VESK_MP_CreateHandle();
}

// Nulls the pointer so that the destructor does not destroy the handle again and CreateHandle can
// make a new one. The adapter stays registered.
void QDataProcessManager::DestroyHandle()
{
    if (m_pHandle) {
        VESK_MP_DestroyHandle(m_pHandle);
        m_pHandle = nullptr;
    }
}

unsigned QDataProcessManager::GetPixelSize(_VESK_PIXEL_TYPE_ type, unsigned width, unsigned height)
{
    return VESK_MP_GetPixelSizeEx(type, width, height);
}

int QDataProcessManager::GetConvertPixelFormat(VeskGvspPixelType type)
{
    for (const PixelEntry& e : kPixelTable) {
        if (e.camera == type)
            return e.library;
    }
    // -1 marks a type without an entry; 0 is a valid number, that of Mono8.
    return -1;
}

// Returns the library's code unchanged, as do the wrappers down to WhiteBalanceProcess. None of
// them takes m_mutex, which covers the recording calls alone.
unsigned QDataProcessManager::CoverPixelType(_VESK_CONVERT_PIXEL_PARAM_EX_& param)
{
    return VESK_MP_ConvertPixelTypeEx(m_pHandle, &param);
}

unsigned QDataProcessManager::ParseJpg(_VESK_DECODE_PARAM_& param)
{
    return VESK_MP_Decode(m_pHandle, &param);
}

unsigned QDataProcessManager::GetImageInfo(_GET_INFO_PARAM_T& param)
{
    return VESK_MP_GetImageInfo(m_pHandle, &param);
}

unsigned QDataProcessManager::SaveImage(_VESK_MP_SAVE_IMAGE_PARAM_EX_& param)
{
    return VESK_MP_SaveImageEx(m_pHandle, &param);
}

unsigned QDataProcessManager::SaveImageToFile(_VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_& param)
{
    return VESK_MP_SaveImageToFileEx2(m_pHandle, &param);
}

unsigned QDataProcessManager::DecodeFromFile(_VESK_DECODE_FROM_FILE_PARAM_EX_& param)
{
    return VESK_MP_DecodeFromFileEx(m_pHandle, &param);
}

unsigned QDataProcessManager::GetWhiteBalance(_VESK_IMG_CONVERT_PARAM_* image, _VESK_WHITE_BALANCE_PARAM_* wb)
{
    return VESK_MP_GetWhiteBalance(m_pHandle, image, wb);
}

unsigned QDataProcessManager::WhiteBalanceProcess(
    _VESK_IMG_CONVERT_PARAM_* image, _VESK_WHITE_BALANCE_PARAM_* wb)
{
    return VESK_MP_WhiteBalanceProcess(m_pHandle, image, wb);
}

void QDataProcessManager::SetBayerCCM(bool enable, int* matrix)
{
    _VESK_BAYER_CCM_PARAM_ param;
    std::memset(&param, 0, sizeof(param));
    param.bCCMEnable = enable ? 1 : 0;
    // A null matrix is sent as zeros; otherwise the caller's array must be as large as nCCMatrix,
    // because that many bytes are copied.
    if (matrix)
        std::memcpy(param.nCCMatrix, matrix, sizeof(param.nCCMatrix));
    VESK_MP_SetBayerCCMParam(m_pHandle, &param);
}

// The registry lock is held and is not recursive, so nothing called from the loop may create or
// destroy an adapter: that would deadlock. The matrix is not stored, so an adapter made later does
// not receive it.
void QDataProcessManager::SetBayerCCMParam(long cameraId, bool enable, int* matrix)
{
    std::lock_guard lock(s_registryMutex);
    for (QDataProcessManager* manager : s_AllProcessManagers[cameraId])
        manager->SetBayerCCM(enable, matrix);
}

int QDataProcessManager::RegisteredCount(long cameraId)
{
    std::lock_guard lock(s_registryMutex);
    // Uses find, not operator[], so that asking about an unknown id adds no entry.
    auto it = s_AllProcessManagers.find(cameraId);
    return it == s_AllProcessManagers.end() ? 0 : static_cast<int>(it->second.size());
}

unsigned QDataProcessManager::StartRecord(_VESK_RECORD_PARAM_& param, int type, const QString& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Type and flag are set before the outcome is known and stay set when starting fails.
    m_nRecordType = type;
    m_bStopped = false;
    // strnlen stops at the end of the array, so a path that fills it without a terminating zero is
    // still read within bounds.
    m_strRecordFileName = QString::fromUtf8(
        param.strFilePath, static_cast<int>(strnlen(param.strFilePath, sizeof(param.strFilePath))));
    if (type != 2)
        return VESK_MP_SetRecordParam(m_pHandle, &param);
    // A raw recording that is still open is closed before the new file is opened, which matters
    // when both have the same path.
    if (m_pRawFile) {
        m_pRawFile->close();
        m_pRawFile.reset();
    }
    m_pRawFile = std::make_unique<QFile>(path);
    if (m_pRawFile->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    m_pRawFile.reset();
    return VESK_CLIENT_WRITE_FAILED;
}

unsigned QDataProcessManager::SaveRecord(unsigned char* data, unsigned len)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nRecordType == 2) {
        // With no open file, after a failed open, a failed write or StopRecord, the frame is
        // ignored and reported as success. A write error is therefore returned once, not for every
        // following frame.
        if (!m_pRawFile)
            return 0;
        const qint64 written = m_pRawFile->write(reinterpret_cast<const char*>(data), len);
        // Flushing after each frame makes an error show up with the frame that caused it. A short
        // write counts as failure too: 600 of 1000 bytes closes the file and ends the raw
        // recording.
        if (written != static_cast<qint64>(len) || !m_pRawFile->flush()) {
            m_pRawFile->close();
            m_pRawFile.reset();
            return VESK_CLIENT_WRITE_FAILED;
        }
        return 0;
    }
    // Keeps frames that arrive before a start or after StopRecord away from the library.
    if (m_bStopped)
        return 0;
    const unsigned code = VESK_MP_InputData(m_pHandle, data, len);
    // The library's own code goes to the log, in hex; the caller gets the general write error. The
    // recording is not stopped, so the next frame is tried again.
    if (code != 0) {
        qDebug().noquote() << QStringLiteral("VESK_MP_InputData : ") + QString::number(code, 16);
        return VESK_CLIENT_WRITE_FAILED;
    }
    return 0;
}

unsigned QDataProcessManager::StopRecord()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nRecordType == 2) {
        if (m_pRawFile) {
            m_pRawFile->close();
            m_pRawFile.reset();
        }
        return 0;
    }
    const unsigned code = VESK_MP_StopRecord(m_pHandle);
    // Set even when the library reports an error, so no more frames are fed to it.
    m_bStopped = true;
    return code;
}
