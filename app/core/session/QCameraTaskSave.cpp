// Capture of a grabbing camera: the save queue, the save loop, the capture
// modes and file names, and the stop notice.

#include "QCameraTask.h"

#include "QFrameBufManager.h"
#include "QLocalCfg.h"
#include "QRenderManager.h"
#include "VeskSaveTools.h"

#include <basekit/VeskClientStatus.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QtDebug>

#include <chrono>
#include <cmath>
#include <cstring>

namespace {
// Each queued record holds the frame bytes, then one frame info of this size, then, for a
// temperature device, the gray and temperature planes.
constexpr unsigned kRecordD = sizeof(_LUMO_FRAME_INFO_);
} // namespace

// The return value has two meanings: switching on gives 0 or a status code, switching off gives
// the number of images attempted since the count was last reset.
int QCameraTask::SetImgSave(bool on)
{
    if (!on) {
        // SaveImages holds this mutex for a whole step, so switching off waits for an image being
        // written, and no later one starts because the flag is tested again under the lock. Locks
        // nest as capture, save buffer, queue; taking them in another order can deadlock.
        std::lock_guard<std::recursive_mutex> capture(m_captureMutex);
        m_bCapturing = false;
        m_nCaptureCounter = 0;
        {
            std::unique_lock<std::mutex> save(m_saveBufMutex);
            if (std::shared_ptr<QFrameBufManager> queue = saveQueue())
                queue->RemoveAllFrameBuf();
        }
        {
            std::lock_guard<std::mutex> info(m_bufInfoMutex);
            m_bufUsedInfo = _FRAME_BUF_INFO_();
        }
        return m_nCapturedImages.exchange(0);
    }
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg) {
        qCritical("CAMERA_POINT_NULL_RETURN");
        return VESK_CLIENT_MISSING_OBJECT;
    }
    const QString folder = cfg->GetDataOutputFolder();
    if (const int status = VeskSaveTools::FolderWriteStatus(folder, false))
        return status;
    const QString path = CaptureFolder(folder);
    ReadMemoryForSaveQueue();
    {
        std::lock_guard<std::recursive_mutex> capture(m_captureMutex);
        // Lets CreateBufFrameManager try again for this start, since it makes one attempt for each
        // clearing of this flag.
        m_bSaveBufRequested = false;
        m_strSavePath = path;
        // Raised before the flag, so that a save loop which sees the capture running also sees a
        // new start and resets its disk gauges before the first image.
        ++m_nSaveStarts;
        m_bCapturing = true;
    }
    // The save loop naps while nothing is saved; the first frames of the
    // capture must not wait for the nap to end.
    std::unique_lock<std::mutex> wake(m_saveWaitMutex);
    m_saveWake.notify_all();
    return 0;
}

// Hands out the copy the save loop leaves after a record it has worked on, so a caller never waits
// for the queue or for a write.
void QCameraTask::GetBufferUsedInfo(_FRAME_BUF_INFO_& info)
{
    std::lock_guard<std::mutex> lock(m_bufInfoMutex);
    info = m_bufUsedInfo;
}

QString QCameraTask::GetFileName(const QString& path)
{
    return VeskSaveTools::PathUpToDot(path);
}

QString QCameraTask::SaveFolderName() const
{
    return VeskSaveTools::SafePathPart(m_strSaveFileName);
}

// The returned pointer keeps the queue alive even if dropSaveQueue lets go of it meanwhile. The
// record length is read under the same lock, so that both come from the same moment.
std::shared_ptr<QFrameBufManager> QCameraTask::saveQueue(unsigned* frameBufLen)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (frameBufLen)
        *frameBufLen = m_nFrameBufLen;
    return m_pFrameBufManager;
}

// The caller holds m_saveBufMutex. A record goes back to the very queue it came from, with the
// generation it was taken under, which need not be the current queue. Pointers from
// saveRecordData() must not be used afterwards. A second call does nothing, as the pointer is null
// by then.
void QCameraTask::giveBackSaveRecordLocked()
{
    if (m_pSaveRecord && m_pSaveRecordQueue)
        m_pSaveRecordQueue->GiveBackRecord(m_pSaveRecord, m_nSaveRecordGeneration);
    else if (m_pSaveRecord)
        CBufList::FreeNode(m_pSaveRecord);
    m_pSaveRecord = nullptr;
    m_pSaveRecordQueue.reset();
    m_nSaveRecordLen = 0;
}

void QCameraTask::dropSaveQueue()
{
    std::unique_lock<std::mutex> save(m_saveBufMutex);
    giveBackSaveRecordLocked();
    // Taken after the save buffer lock, the same order as in the callers that ask saveQueue() for
    // the queue while holding the save buffer.
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_pFrameBufManager.reset();
}

void QCameraTask::ReadMemoryForSaveQueue()
{
    if (saveQueue())
        return;
    const VeskSaveTools::MemoryFigures memory = VeskSaveTools::ReadMemory();
    std::lock_guard<std::mutex> lock(m_memoryMutex);
    m_memoryAtStart = memory;
    m_memoryAge.start();
}

// Builds the queue on the first frame after a start, when the record size is known. If building
// fails, the request flag stays set, so later frames do not repeat the attempt until the next
// start.
void QCameraTask::CreateBufFrameManager(unsigned recordSize)
{
    if (saveQueue())
        return;
    // Both loops may queue frames: one creation per start.
    if (m_bSaveBufRequested.exchange(true))
        return;
    QLocalCfg* cfg = QLocalCfg::Instance();
    const int count = cfg ? cfg->GetImgSaveBufferSize() : 3;
    // The figures read at the start serve while fresh; the frames of a
    // capture armed long before grabbing meet today's memory instead.
    VeskSaveTools::MemoryFigures memory;
    bool fresh = false;
    {
        std::lock_guard<std::mutex> lock(m_memoryMutex);
        // Figures aged 4999 ms are used, at 5000 ms memory is read again. The timer is invalidated
        // below either way, so one reading serves one creation at most.
        fresh = m_memoryAge.isValid() && m_memoryAge.elapsed() < 5000;
        if (fresh)
            memory = m_memoryAtStart;
        m_memoryAge.invalidate();
    }
    if (!fresh)
        memory = VeskSaveTools::ReadMemory();
    // Built before m_queueMutex is taken, so that saveQueue() callers are not held up while the
    // buffers are set up.
    std::unique_ptr<QFrameBufManager> queue = NewSaveQueue(count, recordSize, memory, 1);
    if (!queue)
        return;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // A queue for another record size came too late.
    if (m_pFrameBufManager || recordSize < m_nFrameBufLen)
        return;
    m_pFrameBufManager = std::move(queue);
}

bool QCameraTask::IsDiskFull(uint32_t*, qint64 needBytes)
{
    QString path;
    {
        std::lock_guard<std::recursive_mutex> capture(m_captureMutex);
        path = m_strSavePath;
    }
    // Without a save path the capture or recording has ended and nothing
    // will be written. A capture folder is measured itself, a recording at
    // its file's folder.
    return !path.isEmpty() && VeskSaveTools::IsDiskFull(path, needBytes);
}

// Unlike IsDiskFull, this goes through the gauge that noteSaveWritten feeds and that the save loop
// resets at each new start.
bool QCameraTask::IsSaveDiskFull(qint64 need)
{
    QString path;
    {
        std::lock_guard<std::recursive_mutex> capture(m_captureMutex);
        path = m_strSavePath;
    }
    return !path.isEmpty() && m_saveDiskGauge.IsFull(path, need);
}

// Images and recordings both report here, and both gauges are told, so that what one writes also
// counts in the check made for the other.
void QCameraTask::noteSaveWritten(qint64 bytes)
{
    m_saveDiskGauge.Wrote(bytes);
    m_imageDiskGauge.Wrote(bytes);
}

// Each round gives back the previous record, takes the next, and offers that same record first to
// the capture and then to the recording, so both can run from one queue. The record stays held
// until the next round, which is why the save functions can read it in place.
unsigned QCameraTask::SaveImageThreadFunc()
{
    while (!m_bSaveStop) {
        if (!m_bCapturing && !m_bRecording) {
            std::unique_lock<std::mutex> lock(m_saveWaitMutex);
            // The flags are tested again under the mutex the starts hold while notifying;
            // otherwise a start between the first test and the wait would go unnoticed for up to a
            // second.
            if (!m_bSaveStop && !m_bCapturing && !m_bRecording)
                m_saveWake.wait_for(lock, std::chrono::seconds(1));
            continue;
        }
        bool taken = false;
        unsigned length = 0;
        std::shared_ptr<QFrameBufManager> queue = saveQueue(&length);
        {
            // The next record is read where it lies in the queue; the one
            // before goes back first.
            std::unique_lock<std::mutex> save(m_saveBufMutex);
            giveBackSaveRecordLocked();
            if (queue) {
                m_pSaveRecord = queue->TakeOneRecord(m_nSaveRecordGeneration);
                if (m_pSaveRecord) {
                    m_pSaveRecordQueue = queue;
                    m_nSaveRecordLen = length;
                    taken = true;
                }
            }
        }
        if (!taken) {
            // Nothing to save: a millisecond at most, woken by the next
            // record queued.
            if (queue)
                queue->WaitForRecord(1);
            else
                QThread::msleep(1);
            continue;
        }
        // The held record has its own reference in m_pSaveRecordQueue. Without this reset, a queue
        // dropped during a long write would stay in memory until the round ended.
        queue.reset();
        // A capture or recording that ended while this record was taken has
        // nothing to write it to: the record is dropped, never reported as a
        // write failure.
        if (!m_bCapturing && !m_bRecording)
            continue;
        const unsigned starts = m_nSaveStarts;
        if (starts != m_nSaveStartsSeen) {
            m_nSaveStartsSeen = starts;
            m_saveDiskGauge.Reset();
            m_imageDiskGauge.Reset();
            m_strCheckedFolder.clear();
        }
        // Four bytes per pixel are asked for: 640 x 512 gives 1,310,720. The cast comes first so
        // that the product is formed in 64 bits. On false the record is skipped and goes back in
        // the next round.
        if (!DiskCheckStep(qint64(m_nWidth) * m_nHeight * 4, IsTestTempDevice() ? 3 : 1))
            continue;
        if (m_bCapturing)
            SaveImages();
        if (m_bRecording)
            SaveRecord();
        _FRAME_BUF_INFO_ info;
        bool haveInfo = false;
        if (std::shared_ptr<QFrameBufManager> queue = saveQueue()) {
            queue->GetBufferUsedInfo(info);
            haveInfo = true;
        }
        if (haveInfo) {
            std::lock_guard<std::mutex> lock(m_bufInfoMutex);
            m_bufUsedInfo = info;
        }
    }
    std::unique_lock<std::mutex> save(m_saveBufMutex);
    giveBackSaveRecordLocked();
    return 0;
}

// The flag is tested again under the lock because the capture may have been switched off since the
// loop looked. The step's outcome is not passed on; the return value is 0 in either case.
int QCameraTask::SaveImages()
{
    std::lock_guard<std::recursive_mutex> capture(m_captureMutex);
    if (m_bCapturing)
        CaptureStep([this] { return SaveOneImage(); });
    return 0;
}

// The caller holds m_saveBufMutex. The info begins right after the frame bytes, at offset
// m_nSaveRecordLen, and is copied out with memcpy because that offset need not be aligned for the
// struct. On false, info is left as it was.
bool QCameraTask::SaveRecordInfoLocked(_LUMO_FRAME_INFO_& info) const
{
    if (!m_pSaveRecord || m_nSaveRecordLen == 0 || m_nSaveRecordLen + kRecordD > saveRecordSize())
        return false;
    std::memcpy(&info, saveRecordData() + m_nSaveRecordLen, kRecordD);
    return true;
}

// Runs under m_captureMutex, taken by SaveImages, which keeps m_strSavePath steady while the name
// is built and the file written.
int QCameraTask::SaveOneImage()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg) {
        qCritical("CAMERA_POINT_NULL_RETURN");
        return VESK_CLIENT_MISSING_OBJECT;
    }
    const QString prefix = cfg->GetImgSavePreFileName();
    const int indexType = cfg->GetImgSaveFileNameIndexType();
    const int format = cfg->GetImgSaveFormat();
    _LUMO_FRAME_INFO_ info {};
    bool haveRecord = false;
    {
        std::unique_lock<std::mutex> save(m_saveBufMutex);
        haveRecord = SaveRecordInfoLocked(info);
    }
    VeskGvspPixelType type = haveRecord ? VeskGvspPixelType(info.nPixelType) : m_nCurPixelType.load();
    if (IsJPGFormat(type) && format != 1)
        return VESK_CLIENT_JPEG_ONLY;
    // Counted before the name, disk and write checks, so the total returned by SetImgSave(false)
    // includes images that failed there.
    ++m_nCapturedImages;

    QString index;
    if (!ImageIndex(indexType, info.nFrameNum, info.nHostTimeStamp, index) || !haveRecord) {
        qCritical("CAMERA_POINT_NULL_RETURN");
        return VESK_CLIENT_MISSING_OBJECT;
    }

    const QString folder = QStringLiteral("%1/%2").arg(m_strSavePath, SaveFolderName());
    // A negative type means raw: the name then carries the size and pixel format from GetRawParam,
    // and SnapRawData writes the file instead of SnapPicture.
    const int imageType = VeskSaveTools::ImageTypeOfFormat(format);
    const QString name = VeskSaveTools::ImageFileName(
        folder, prefix, index, format, imageType < 0 ? GetRawParam(false) : QString());
    if (VeskSaveTools::PathTooLong(name))
        return VESK_CLIENT_PATH_TOO_LONG;
    // A raw image's writer makes its folder again should it go during the
    // capture; the image library's writers need it made before each image.
    const bool raw = imageType < 0;
    if (!raw || folder != m_strCheckedFolder) {
        if (!QFileInfo(folder).isDir())
            QDir().mkpath(folder);
        m_strCheckedFolder = raw ? folder : QString();
    }

    const unsigned width = info.nWidth;
    const unsigned height = info.nHeight;
    qint64 need = qint64(width) * height * 4;
    if (IsTestTempDevice())
        need *= 3;
    if (m_imageDiskGauge.IsFull(folder, need)) {
        qCritical("Storage disk is full.");
        return VESK_CLIENT_WRITE_FAILED;
    }

    if (IsTestTempDevice()) {
        std::unique_lock<std::mutex> save(m_saveBufMutex);
        // Six bytes per pixel: two of gray, then four of temperature. For 640 x 512 that is
        // 655,360 + 1,310,720 = 1,966,080 bytes, which must fit behind the frame bytes and the
        // info.
        const qint64 planes = qint64(width) * height * 6;
        if (!!m_pSaveRecord && m_nSaveRecordLen
            && qint64(m_nSaveRecordLen) + kRecordD + planes <= saveRecordSize()
            && WriteThermalSides(name, saveRecordData() + m_nSaveRecordLen + kRecordD, width, height) == 0)
            noteSaveWritten(planes);
    }

    // A raw image is the capture's own whole write: its outcome needs no
    // look at the file afterwards.
    qint64 written = 0;
    int result;
    if (raw) {
        result = SnapRawData(name, &written);
        result = VeskSaveTools::CheckWrittenBlock(name, result, written);
    } else {
        result = VeskSaveTools::CheckWrittenFile(name, SnapPicture(name, imageType), &written);
    }
    if (result == 0)
        noteSaveWritten(written);
    return result;
}

// The planes point into the held record, so the caller keeps m_saveBufMutex throughout. The
// temperature file is tried even when the gray one failed, and if both fail the temperature status
// is returned.
int QCameraTask::WriteThermalSides(
    const QString& name, const unsigned char* planes, unsigned width, unsigned height)
{
    const QString base = GetFileName(name);
    const qint64 gray = qint64(width) * height * 2;
    int result = VeskSaveTools::SaveFileToLocal(base + QStringLiteral("_Gray.raw"), planes, gray);
    if (result != 0)
        qCritical("Save GrayData Failed");
    const int temp = VeskSaveTools::SaveFileToLocal(
        base + QStringLiteral("_Temp.raw"), planes + gray, qint64(width) * height * 4);
    if (temp != 0) {
        qCritical("Save TempData Failed");
        result = temp;
    }
    return result;
}

// Locks m_saveBufMutex itself, which is not recursive, so it must be called without it, as
// SaveOneImage does.
QString QCameraTask::GetRawParam(bool withRate)
{
    qint64 width = m_nWidth;
    qint64 height = m_nHeight;
    VeskGvspPixelType type = m_nCurPixelType;
    bool haveBuffer = false;
    {
        std::unique_lock<std::mutex> save(m_saveBufMutex);
        _LUMO_FRAME_INFO_ info {};
        haveBuffer = !!m_pSaveRecord;
        if (SaveRecordInfoLocked(info)) {
            width = info.nWidth;
            height = info.nHeight;
            type = VeskGvspPixelType(info.nPixelType);
        }
    }
    // With a record held, the camera's answers take precedence over the record's values; a getter
    // that fails leaves the earlier value standing.
    if (haveBuffer) {
        qint64 value = 0;
        if (GetWidth(value))
            width = value;
        if (GetHeight(value))
            height = value;
        VeskGvspPixelType camera = 0;
        if (GetPixelFormat(camera))
            type = camera;
    }
    QString text = QStringLiteral("_w%1_h%2_p%3")
                       .arg(width)
                       .arg(height)
                       .arg(QRenderManager::GetPixelFormatString(type));
    // The rate is rounded to a whole number: 24.97 becomes "_f25".
    if (withRate)
        text = QStringLiteral("%1_f%2").arg(text).arg(double(std::lround(m_fFrameRate.load())), 0, 'g');
    return text;
}
