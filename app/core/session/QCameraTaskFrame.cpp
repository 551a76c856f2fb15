// Frame processing of a camera task: the frame's records, HB decoding,
// format changes, embedded information, the frame copy for saving and the
// copy the render manager pulls.

#include "QCameraTask.h"

#include "QDataProcessManager.h"
#include "QFrameBufManager.h"
#include "QLocalCfg.h"
#include "QRenderManager.h"

#include <basekit/VeskClientStatus.h>

#include <grabwire/Grabwire.h>

#include <QDebug>

#include <cstring>
#include <new>

namespace {
// ReadChunkPair accepts an entry only when its length equals one of these two sizes. kRecordD is
// also the room kept behind the image bytes in each frame copy and save record, where the frame
// description goes.
constexpr unsigned kRecordD = sizeof(_LUMO_FRAME_INFO_);
constexpr unsigned kRecordW = sizeof(_LUMO_WATERMARK_INFO_);
// Ids of the carried chunks that fill the gray and the temperature plane of a thermal copy; chunks
// with other ids are passed over.
constexpr uint32_t kChunkGray = 0x510004;
constexpr uint32_t kChunkTemp = 0x510005;

// One inclusive range of HB pixel types and the size of their decoded pixels. A single type has
// the same value in both bounds.
struct HBEntry {
    VeskGvspPixelType first;
    VeskGvspPixelType last;
    // Bytes per pixel to reserve for decoding. It is a first estimate: decodeHBFrameLocked
    // enlarges the buffer when the decoder asks for more.
    unsigned factor;
};
// The ranges do not overlap, so at most one entry matches and their order does not matter. Each
// value has the top bit set, which ParseHBFormat clears to get the decoded type.
const HBEntry kHBTable[] = {
    { 0x81080001, 0x81080001, 1 },
    { 0x81080008, 0x8108000B, 4 },
    { 0x81080046, 0x81080046, 4 },
    { 0x810C0004, 0x810C0004, 2 },
    { 0x810C0006, 0x810C0006, 2 },
    { 0x810C0026, 0x810C002D, 4 },
    { 0x81100003, 0x81100003, 2 },
    { 0x81100005, 0x81100005, 2 },
    { 0x81100007, 0x81100007, 2 },
    { 0x8110000C, 0x81100013, 4 },
    { 0x8210001F, 0x8210001F, 2 },
    { 0x82100032, 0x82100032, 2 },
    { 0x82180014, 0x82180015, 3 },
    { 0x82200016, 0x82200017, 4 },
};

// Bytes of the gray (16-bit) and temperature (32-bit) planes of a thermal
// frame copy.
unsigned thermalPlanes(unsigned width, unsigned height)
{
    // Two bytes plus four bytes per pixel: 640 x 512 gives 327680 * 6 = 1966080. The fill code
    // splits the same space into width * height * 2 and width * height * 4, so the three figures
    // must change together.
    return width * height * 6;
}

// The frame description and the watermark of a frame record; only what the
// record holds is written. False without a description.
bool ReadChunkPair(const _LUMO_DATA_INFO_& frame, _LUMO_FRAME_INFO_& info, _LUMO_WATERMARK_INFO_& watermark)
{
    bool haveInfo = false;
    // A null list counts as empty, so the result is then false and both outputs keep what they
    // held.
    for (uint32_t i = 0; frame.pChunkList && i < frame.nChunkCount; ++i) {
        const _LUMO_CHUNK_DATA_CONTENT_& entry = frame.pChunkList[i];
        if (!entry.pChunkData)
            continue;
        // The exact length match lets the whole structure be copied without reading past the chunk
        // or leaving part of the target unset.
        if (entry.nChunkType == LUMO_CHUNK_WATERMARK_INFO && entry.nChunkLen == kRecordW) {
            std::memcpy(&watermark, entry.pChunkData, kRecordW);
        } else if (entry.nChunkType == LUMO_CHUNK_FRAME_INFO && entry.nChunkLen == kRecordD) {
            // This copies the structure, not the image: pImageBuf still points into the frame's
            // own buffer and is good only while the frame is held. With several descriptions in
            // one record, the last one counts.
            std::memcpy(&info, entry.pChunkData, kRecordD);
            haveInfo = true;
        }
    }
    return haveInfo;
}
// Same test as in ParseHBFormat but without touching m_bHBFrame, so queueFromRecord can check a
// record that is not the current frame.
bool isHBType(VeskGvspPixelType type)
{
    for (const HBEntry& e : kHBTable) {
        if (type >= e.first && type <= e.last)
            return true;
    }
    return false;
}
} // namespace

// Besides its two outputs this sets m_bHBFrame, on which the later steps for the frame branch. For
// an HB type, 0x810C0004 with 1920 x 1080 pixels gives the decoded type 0x010C0004 and 2073600 * 2
// = 4147200 bytes. For another type the type passes through and bufferSize is left alone, so the
// caller sets it beforehand.
void QCameraTask::ParseHBFormat(
    VeskGvspPixelType type, unsigned pixels, VeskGvspPixelType& decodedType, unsigned& bufferSize)
{
    for (const HBEntry& e : kHBTable) {
        if (type >= e.first && type <= e.last) {
            m_bHBFrame = true;
            // Provisional: after decoding, the type the decoder reports replaces it.
            decodedType = type & ~VeskGvspPixelType(0x80000000);
            bufferSize = pixels * e.factor;
            return;
        }
    }
    m_bHBFrame = false;
    decodedType = type;
}

// The form for frames that nobody has queued yet: a running capture or recording gets them.
bool QCameraTask::InterProcessFrame(bool pullModeDisplay)
{
    return InterProcessFrame(pullModeDisplay, true);
}

// Takes the current record through reading, format change, buffer growth and saving. It locks
// m_frameMutex for short stretches and its helpers lock it again, so it must be entered without
// that mutex. The grab loops hold m_processMutex around the call, which keeps the current frame
// from being exchanged between the steps.
bool QCameraTask::InterProcessFrame(bool pullModeDisplay, bool queueForSave)
{
    if (!m_pCamera)
        return false;
    ProcessedFrame frame;
    {
        std::lock_guard<std::mutex> lock(m_frameMutex);
        if (!readFrameRecordsLocked(frame))
            return false;
    }
    // For a JPEG frame applyFormatChange replaces this with the decoded size, since the compressed
    // length says nothing about the room the image needs.
    unsigned frameSize = frame.size;
    if (m_bFormatChangePending)
        frameSize = applyFormatChange(frame, pullModeDisplay);

    TestTempCamOperation();
    {
        std::lock_guard<std::mutex> lock(m_frameMutex);
        // Set only after a frame was read completely; until then the copy and information getters
        // answer with nothing.
        m_bHaveFrameData = true;
        // The description gets the decoded type here, so whoever reads it later sees the format of
        // the pixels they receive. The type the camera sent was needed before, to recognise an HB
        // frame.
        m_stFrameInfo.nPixelType = uint64_t(frame.decoded);
    }
    // Must come before the frame is queued: the length set here decides where the parts of a copy
    // lie.
    growFrameBuffers(frameSize);
    // The pending flag is cleared by now, so frame.changed carries the news to this point. The
    // pointer is loaded once, so clearing it between test and call cannot lead to a null call, and
    // m_frameMutex is free while the callback runs.
    if (frame.changed) {
        if (FrameSizeChangedCallBack fn = m_pFrameSizeFn.load())
            fn(int(frame.width), int(frame.height), m_pFrameSizeUser.load());
    }
    // An HB frame got its embedded information from the decoder already; reading the watermark
    // here would overwrite it.
    if (!m_bHBFrame)
        takeEmbeddedInfo(frame.width, frame.height);

    // queueForSave is false for a frame the pull side has queued or one that is only shown again;
    // queueing it here would save it twice.
    if (queueForSave && (m_bCapturing || m_bRecording))
        queueFrameForSave();
    return true;
}

// The caller holds m_frameMutex. The record is read straight into the members, then the frame is
// decoded or its length checked, and frame receives what the later steps need. False means the
// frame must be neither shown nor saved.
bool QCameraTask::readFrameRecordsLocked(ProcessedFrame& frame)
{
    if (!m_stCurFrame.pChunkList || m_stCurFrame.nChunkCount == 0)
        return false;
    if (!ReadChunkPair(m_stCurFrame, m_stFrameInfo, m_stWatermark) || !m_stFrameInfo.pImageBuf)
        return false;
    // The description was just replaced by that of the held frame, so its buffer may be read
    // again.
    m_bFrameStale = false;
    unsigned bufferSize = 0;
    ParseHBFormat(VeskGvspPixelType(m_stFrameInfo.nPixelType), m_stFrameInfo.nWidth * m_stFrameInfo.nHeight,
        frame.decoded, bufferSize);
    if (m_bHBFrame) {
        if (!decodeHBFrameLocked(bufferSize, frame.decoded))
            return false;
        // By now this is the size of the decode buffer, not the compressed length:
        // decodeHBFrameLocked has changed it.
        frame.size = m_stFrameInfo.nFrameLen;
    } else {
        frame.size = m_stFrameInfo.nFrameLen;
        // A frame shorter than its size and format need is never read.
        const int library = QDataProcessManager::GetConvertPixelFormat(frame.decoded);
        // Types without a conversion and JPEG have no fixed size to compare with. For the others,
        // if 307200 bytes are needed and 300000 arrived, the frame is counted as short and
        // refused.
        if (library >= 0 && frame.decoded != VeskPixel::Jpeg) {
            const unsigned needed = QDataProcessManager::GetPixelSize(
                _VESK_PIXEL_TYPE_(library), m_stFrameInfo.nWidth, m_stFrameInfo.nHeight);
            if (frame.size < needed) {
                ++m_nShortFrames;
                return false;
            }
        }
        // Nor is a frame without a byte: a compressed one has no size of its
        // own to be checked against, and an empty one would be shown, and
        // saved as an empty file, as if it were an image.
        if (frame.size == 0) {
            ++m_nShortFrames;
            return false;
        }
    }
    frame.width = m_stFrameInfo.nWidth;
    frame.height = m_stFrameInfo.nHeight;
    frame.data = m_stFrameInfo.pImageBuf;
    // Bandwidth is reckoned from the bytes that were transferred, hence the compressed length for
    // HB. It has its own field so that StatActualBandWidth can read it without m_frameMutex.
    m_nStatLength = m_bHBFrame ? m_nCompressedLen : m_stFrameInfo.nFrameLen;
    // Compared with the last format applied. StartGrabbing sets width and height to 0, so the
    // first frame with a real size after a start counts as a change.
    if (frame.height != m_nHeight || frame.width != m_nWidth || frame.decoded != m_nCurPixelType) {
        m_bFormatChangePending = true;
        frame.changed = true;
    }
    return true;
}

// The caller holds m_frameMutex and m_copyMutex is taken inside it; other code that needs both
// keeps this order, and the reverse could deadlock. On success the pixels are in the frame copy
// and the description gives the decoded size, while pImageBuf still points to the compressed data.
bool QCameraTask::decodeHBFrameLocked(unsigned bufferSize, VeskGvspPixelType& decoded)
{
    std::lock_guard<std::mutex> copy(m_copyMutex);
    // Room for the description is reserved as well, so it can later go behind the pixels. The sum
    // is made in 64 bits and cannot wrap.
    if (!m_pFrameCopy.Reserve(qulonglong(bufferSize) + kRecordD))
        return false;
    _VESK_CC_HB_DECODE_PARAM_T_ param {};
    param.pSrcBuf = m_stFrameInfo.pImageBuf;
    param.nSrcLen = m_stFrameInfo.nFrameLen;
    param.pDstBuf = m_pFrameCopy.data();
    param.nDstBufSize = bufferSize;
    unsigned code = m_pCamera->HB_Decode(&param);
    // Only a failure that reports a larger need is tried again. With 2073600 bytes offered and
    // 3110400 reported, the second attempt gets 3110400; a second failure is final.
    if (code != 0 && param.nDstBufLen > bufferSize) {
        // The decoder says how much it needs: once more with that.
        const unsigned required = param.nDstBufLen;
        if (!m_pFrameCopy.Reserve(qulonglong(required) + kRecordD))
            return false;
        bufferSize = required;
        // Reserving may have moved the buffer, so the pointer is taken anew.
        param.pDstBuf = m_pFrameCopy.data();
        param.nDstBufSize = bufferSize;
        code = m_pCamera->HB_Decode(&param);
    }
    if (code != 0) {
        qInfo().noquote() << QStringLiteral("hb failed : %1").arg(code);
        return false;
    }
    ParseEmbeddedImageInfo(param.stFrameSpecInfo);
    m_stFrameInfo.nWidth = param.nWidth;
    m_stFrameInfo.nHeight = param.nHeight;
    decoded = VeskGvspPixelType(param.enDstPixelType);
    // Kept before the next line overwrites nFrameLen: CopyFromHBData needs the compressed length
    // to decode the same buffer again.
    m_nCompressedLen = m_stFrameInfo.nFrameLen;
    m_stFrameInfo.nFrameLen = bufferSize;
    return true;
}

// Runs without m_frameMutex. It stores the new size and type, tells the render manager, and
// returns the number of bytes the frame buffers must hold.
unsigned QCameraTask::applyFormatChange(const ProcessedFrame& frame, bool pullModeDisplay)
{
    m_nWidth = frame.width;
    m_nHeight = frame.height;
    m_nCurPixelType = frame.decoded;
    unsigned displaySize = frame.size;
    // The size comes from the image's own header information when it can be had. Otherwise three
    // bytes per pixel are assumed: 1920 x 1080 gives 6220800.
    if (frame.decoded == VeskPixel::Jpeg) {
        _GET_INFO_PARAM_T info {};
        info.pData = const_cast<unsigned char*>(frame.data);
        info.nDataLen = frame.size;
        info.nInfoType = 1;
        displaySize = m_pProcessManager && m_pProcessManager->GetImageInfo(info) == 0
            ? info.nInfo[0] * info.nInfo[1]
            : 3 * frame.width * frame.height;
    }
    // While grabbing this is IsRenderPixFormat(); a replayed frame is judged
    // by its own type.
    const bool renderable
        = frame.decoded == VeskPixel::Jpeg || QDataProcessManager::GetConvertPixelFormat(frame.decoded) >= 0;
    // One warning per unknown type, not one per frame; it is repeated only after another unknown
    // type came in between.
    if (!renderable && m_nUnknownLogged != frame.decoded) {
        m_nUnknownLogged = frame.decoded;
        qWarning().noquote()
            << QStringLiteral("Pixel format 0x%1 cannot be displayed.").arg(quint64(frame.decoded), 0, 16);
    }
    QLocalCfg* cfg = QLocalCfg::Instance();
    // The render manager must know the new format before rendering starts. During bandwidth
    // analysis it is told the format but rendering is not started.
    if (m_pRenderManager) {
        m_pRenderManager->SetFrameDataInfo(frame.decoded, frame.width, frame.height, displaySize,
            unsigned(cfg ? cfg->GetRenderEngine() : 1), renderable);
        if (!m_bBandwidthAnalyze)
            StartRender(pullModeDisplay);
    }
    // Cleared after the render manager has the new size: while the flag is set, GetFrameData hands
    // out nothing, so no frame is copied by the old size.
    m_bFormatChangePending = false;
    // A JPEG frame's size is what it decodes to.
    return displaySize;
}

// The length only grows here. Smaller frames keep the larger layout, so the description stays at
// the same offset and queued records remain readable.
void QCameraTask::growFrameBuffers(unsigned frameSize)
{
    if (m_nFrameBufLen >= frameSize)
        return;
    // An HB frame was just decoded into the copy, so freeing it would lose the current image.
    if (!m_bHBFrame) {
        std::lock_guard<std::mutex> copy(m_copyMutex);
        m_pFrameCopy.Free();
    }
    // The queued records are laid out by the old length: they go together
    // with it. A record the save loop holds keeps its own length, and its
    // queue until it is given back.
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_nFrameBufLen = frameSize;
    m_pFrameBufManager.reset();
    // Lets queueSaveRecord ask for a new queue of the new length.
    m_bSaveBufRequested = false;
}

// Called without m_frameMutex, which it takes itself.
void QCameraTask::takeEmbeddedInfo(unsigned width, unsigned height)
{
    std::lock_guard<std::mutex> frame(m_frameMutex);
    ParseChunkData(m_stWatermark);
    // Without chunk data the region is the whole frame. This has to follow ParseChunkData, which
    // writes the same two fields.
    if (!m_bChunkEnabled) {
        m_stEmbedded.nRoiWidth = width;
        m_stEmbedded.nRoiHeight = height;
    }
}

void QCameraTask::queueFrameForSave()
{
    // A recording is prepared before the frame is locked and copied. If that fails, the recording
    // ends and this frame is not queued.
    if (m_bRecording) {
        const int code = InitRecord(false, -1);
        if (code != 0) {
            notifyWidgetStopRecord(false, true, code);
            m_bRecording = false;
            return;
        }
    }

    std::lock_guard<std::mutex> frame(m_frameMutex);
    // An HB frame was decoded into the frame copy: the record is copied from
    // there; any other frame straight from the camera's buffer.
    std::lock_guard<std::mutex> copy(m_copyMutex);
    const unsigned char* bytes = m_bHBFrame ? m_pFrameCopy.data() : m_stFrameInfo.pImageBuf;
    if (!bytes || !queueSaveRecord(m_stFrameInfo, m_stWatermark, bytes, m_bThermal)) {
        // Tell the side that runs, once: a capture alone is not a recording.
        const bool recording = m_bRecording;
        notifyWidgetStopRecord(false, recording, VESK_CLIENT_NO_MEMORY);
        if (recording)
            m_bRecording = false;
        else
            m_bCapturing = false;
    }
}

// Queues a frame for saving without making it the current one: it reads into local structures and
// leaves m_stFrameInfo alone. NotMine asks for frame processing to take the frame, Full leaves it
// waiting in the ring. Queued means that nothing is left to do, which includes a frame that was
// too short or no longer wanted.
QCameraTask::PullQueue QCameraTask::queueFromRecord(const _LUMO_DATA_INFO_& record, bool overwrite)
{
    _LUMO_FRAME_INFO_ info {};
    _LUMO_WATERMARK_INFO_ watermark {};
    if (!ReadChunkPair(record, info, watermark) || !info.pImageBuf)
        return PullQueue::NotMine;
    const VeskGvspPixelType type = VeskGvspPixelType(info.nPixelType);
    // Only a frame that fits the format already processed may pass. A new size or type needs
    // applyFormatChange and growFrameBuffers first, and an HB frame must be decoded.
    if (info.nWidth != m_nWidth || info.nHeight != m_nHeight || type != m_nCurPixelType.load()
        || isHBType(type) || info.nFrameLen > m_nFrameBufLen)
        return PullQueue::NotMine;
    // A frame shorter than its size and format need is never saved; frame
    // processing refuses (and counts) it when it comes to it.
    const int library = QDataProcessManager::GetConvertPixelFormat(type);
    if (library >= 0
        && info.nFrameLen
            < QDataProcessManager::GetPixelSize(_VESK_PIXEL_TYPE_(library), info.nWidth, info.nHeight))
        return PullQueue::Queued;
    if (m_bRecording) {
        const int code = InitRecord(false, -1);
        if (code != 0) {
            notifyWidgetStopRecord(false, true, code);
            m_bRecording = false;
            return PullQueue::Queued;
        }
    }
    // The capture may have ended since the frame was pulled; it then counts as dealt with, so the
    // ring does not keep offering it.
    if (!m_bCapturing && !m_bRecording)
        return PullQueue::Queued;
    bool full = false;
    // Thermal is passed as false because pullSideCanQueue keeps thermal cameras off this path.
    if (!queueSaveRecord(info, watermark, info.pImageBuf, false, overwrite, &full)) {
        const bool recording = m_bRecording;
        notifyWidgetStopRecord(false, recording, VESK_CLIENT_NO_MEMORY);
        if (recording)
            m_bRecording = false;
        else
            m_bCapturing = false;
    }
    return full ? PullQueue::Full : PullQueue::Queued;
}

// Lays a record out as image area, description, gray plane, temperature plane. For a 640 x 512
// thermal frame with length 327680, gray begins at 327680 + kRecordD, temperature 655360 bytes
// later, and the record ends 1310720 bytes after that. FillFrameCopyLocked writes the same layout,
// so change both together.
void QCameraTask::fillSaveRecord(unsigned char* record, unsigned length, const _LUMO_FRAME_INFO_& info,
    const _LUMO_WATERMARK_INFO_& watermark, const unsigned char* bytes, bool thermal) const
{
    // A frame shorter than length leaves the rest of the image area as it was; nFrameLen in the
    // description tells how many bytes count.
    std::memcpy(record, bytes, std::min(info.nFrameLen, length));
    if (thermal) {
        // One layout for writer and readers: the gray plane right after the
        // description, the temperature plane after it.
        const unsigned grayAt = length + kRecordD;
        const unsigned grayBytes = info.nWidth * info.nHeight * 2;
        const unsigned tempAt = grayAt + grayBytes;
        const unsigned tempBytes = info.nWidth * info.nHeight * 4;
        // Cleared first, so that a missing or short chunk reads as zeros and not as leftovers of
        // an earlier frame.
        std::memset(record + grayAt, 0, grayBytes + tempBytes);
        const auto* entries = static_cast<const VESK_CC_CHUNK_CONTENT*>(watermark.pCarried);
        for (uint32_t i = 0; entries && i < watermark.nCarried; ++i) {
            const VESK_CC_CHUNK_CONTENT& e = entries[i];
            if (!e.pChunkData)
                continue;
            if (e.nChunkID == kChunkGray)
                std::memcpy(record + grayAt, e.pChunkData, std::min(e.nChunkLen, grayBytes));
            else if (e.nChunkID == kChunkTemp)
                std::memcpy(record + tempAt, e.pChunkData, std::min(e.nChunkLen, tempBytes));
        }
    }
    // The offset depends on length and not on this frame's size, so readers find the description
    // without knowing the frame.
    std::memcpy(record + length, &info, kRecordD);
}

// False means that no record can be made from this frame, and callers end the capture or recording
// on it. A full queue, or none at all, still returns true, with full set in the first case.
bool QCameraTask::queueSaveRecord(const _LUMO_FRAME_INFO_& info, const _LUMO_WATERMARK_INFO_& watermark,
    const unsigned char* bytes, bool thermal, bool overwrite, bool* full)
{
    unsigned length = 0;
    std::shared_ptr<QFrameBufManager> queue = saveQueue(&length);
    if (length == 0 || info.nFrameLen > length)
        return false;
    // Summed in 64 bits so that the check below sees the true size before it is narrowed to
    // unsigned.
    const unsigned long long size
        = 0ull + length + kRecordD + (thermal ? thermalPlanes(info.nWidth, info.nHeight) : 0);
    if (size > 0xffffffffull)
        return false;
    if (!queue && !m_bSaveBufRequested) {
        CreateBufFrameManager(unsigned(size));
        // Queue and length are fetched together again, as both may have changed meanwhile; the
        // frame is therefore checked against the new length too.
        queue = saveQueue(&length);
    }
    // No queue: it was refused (and told), frames wait for the next start.
    // The frame that creates the queue is the first one of the capture.
    if (!queue || info.nFrameLen > length)
        return true;
    // One pointer captured: the filler fits std::function without a heap
    // allocation per frame.
    struct Parts {
        const QCameraTask* task;
        unsigned length;
        const _LUMO_FRAME_INFO_& info;
        const _LUMO_WATERMARK_INFO_& watermark;
        const unsigned char* bytes;
        bool thermal;
    } parts { this, length, info, watermark, bytes, thermal };
    const Parts* p = &parts;
    // parts lives on this stack, so the queue has to run the filler before its call returns and
    // must not keep it.
    auto fill = [p](unsigned char* record) {
        p->task->fillSaveRecord(record, p->length, p->info, p->watermark, p->bytes, p->thermal);
    };
    // With overwrite the record goes in even when the queue is full. Without it a full queue takes
    // nothing, and the frame is not counted as sent.
    if (overwrite) {
        queue->AddOneFrameWith(unsigned(size), fill);
    } else if (!queue->TryAddOneFrameWith(unsigned(size), fill)) {
        if (full)
            *full = true;
        return true;
    }
    if (m_bRecording)
        ++m_nRecordSent;
    return true;
}

// Processes a frame that did not come from the grab loops, and therefore refuses while grabbing
// (state 2), when those own the current frame.
bool QCameraTask::ProcessFrameRecord(const _LUMO_DATA_INFO_& frame)
{
    if (!m_pCamera || m_nState == 2)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_frameMutex);
        // The previous current frame goes back to the camera before its record is overwritten, or
        // its buffer could no longer be returned.
        m_pCamera->FreeFrameInfo(&m_stCurFrame);
        m_stCurFrame = frame;
    }
    const bool ok = InterProcessFrame(false);
    std::lock_guard<std::mutex> lock(m_frameMutex);
    // The record is wiped, not freed: its buffers stay with the caller. The description still
    // points into them, hence the stale mark, which keeps later reads away.
    std::memset(&m_stCurFrame, 0, sizeof m_stCurFrame);
    m_bFrameStale = true;
    return ok;
}

bool QCameraTask::InitTmpFrameBuf()
{
    const unsigned needed = m_nFrameBufLen + kRecordD
        + (m_bThermal ? thermalPlanes(m_stFrameInfo.nWidth, m_stFrameInfo.nHeight) : 0);
    // An HB frame was decoded into the copy already.
    return m_pFrameCopy.Reserve(needed, m_bHBFrame ? VeskByteBuffer::KeepContents : VeskByteBuffer::Fresh);
}

// The caller holds m_frameMutex and m_copyMutex, since the current description and the frame copy
// are both used.
bool QCameraTask::FillFrameCopyLocked()
{
    return FillFrameCopyLocked(m_stFrameInfo, m_stWatermark);
}

bool QCameraTask::FillFrameCopyLocked(const _LUMO_FRAME_INFO_& info, const _LUMO_WATERMARK_INFO_& watermark)
{
    const unsigned length = m_nFrameBufLen;
    const unsigned width = info.nWidth;
    const unsigned height = info.nHeight;
    if (!InitTmpFrameBuf())
        return false;
    // For HB the decoded pixels are in place already, and pImageBuf holds compressed data that
    // would destroy them.
    if (!m_bHBFrame)
        std::memcpy(m_pFrameCopy.data(), info.pImageBuf, std::min(info.nFrameLen, length));
    if (m_bThermal) {
        // One layout for writer and readers: the gray plane right after the
        // description, the temperature plane after it.
        const unsigned grayAt = length + kRecordD;
        const unsigned grayBytes = width * height * 2;
        const unsigned tempAt = grayAt + grayBytes;
        const unsigned tempBytes = width * height * 4;
        std::memset(m_pFrameCopy.data() + grayAt, 0, grayBytes + tempBytes);
        const auto* entries = static_cast<const VESK_CC_CHUNK_CONTENT*>(watermark.pCarried);
        for (uint32_t i = 0; entries && i < watermark.nCarried; ++i) {
            const VESK_CC_CHUNK_CONTENT& e = entries[i];
            if (!e.pChunkData)
                continue;
            if (e.nChunkID == kChunkGray)
                std::memcpy(m_pFrameCopy.data() + grayAt, e.pChunkData, std::min(e.nChunkLen, grayBytes));
            else if (e.nChunkID == kChunkTemp)
                std::memcpy(m_pFrameCopy.data() + tempAt, e.pChunkData, std::min(e.nChunkLen, tempBytes));
        }
    }
    std::memcpy(m_pFrameCopy.data() + length, &info, kRecordD);
    return true;
}

// The caller holds m_frameMutex and must keep it while reading the pixels: the next exchange of
// frames takes the same mutex and gives the buffer back.
bool QCameraTask::LatestFrameLocked(_LUMO_FRAME_INFO_& info, _LUMO_WATERMARK_INFO_& watermark)
{
    if (!m_bHaveFrameData)
        return false;
    // The current frame was processed and is still held, so the members describe it.
    if (!m_bFrameStale) {
        if (!m_stFrameInfo.pImageBuf)
            return false;
        info = m_stFrameInfo;
        watermark = m_stWatermark;
        return true;
    }
    if (m_bHBFrame) {
        // The copy still holds the last decoded frame, which the description
        // describes; the chunks of its released record are gone.
        info = m_stFrameInfo;
        watermark = _LUMO_WATERMARK_INFO_ {};
        return true;
    }
    // The display pacing skipped the held frame: it is the latest all the
    // same, and as long as it is what the processing last saw (size and
    // format), it is read from its own record.
    watermark = _LUMO_WATERMARK_INFO_ {};
    return ReadChunkPair(m_stCurFrame, info, watermark) && info.pImageBuf && info.nWidth == m_nWidth
        && info.nHeight == m_nHeight && VeskGvspPixelType(info.nPixelType) == m_nCurPixelType
        && info.nFrameLen <= m_nFrameBufLen;
}

// Returns the whole copy, not just the pixels: the description stands at offset m_nFrameBufLen,
// with the thermal planes behind it. An empty array means that there is no held frame or no
// memory.
QByteArray QCameraTask::CopyCurrentFrame()
{
    std::lock_guard<std::mutex> frame(m_frameMutex);
    if (!m_bHaveFrameData || m_bFrameStale || !m_stFrameInfo.pImageBuf)
        return QByteArray();
    std::lock_guard<std::mutex> copy(m_copyMutex);
    if (!FillFrameCopyLocked())
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(m_pFrameCopy.data()), int(m_pFrameCopy.size()));
}

// dst must hold nFrameLen bytes, and the frame must still be held. An HB frame is decoded again
// straight into dst, so the frame copy and its mutex are not needed.
void QCameraTask::CopyFromHBData(unsigned char* dst)
{
    if (m_bHBFrame) {
        _VESK_CC_HB_DECODE_PARAM_T_ param {};
        param.pSrcBuf = m_stFrameInfo.pImageBuf;
        param.nSrcLen = m_nCompressedLen;
        param.pDstBuf = dst;
        param.nDstBufSize = m_stFrameInfo.nFrameLen;
        m_pCamera->HB_Decode(&param);
    } else {
        std::memcpy(dst, m_stFrameInfo.pImageBuf, m_stFrameInfo.nFrameLen);
    }
}

// Refuses while the description is stale, because its buffer has been given back, and while a
// format change is pending, because the caller's size may still be the old one.
bool QCameraTask::GetFrameData(unsigned char* dst, unsigned len)
{
    std::lock_guard<std::mutex> frame(m_frameMutex);
    if (!dst || m_nRecvFrames == 0 || m_bFrameStale || !m_stFrameInfo.pImageBuf
        || len < m_stFrameInfo.nFrameLen || m_bFormatChangePending || m_bBandwidthAnalyze)
        return false;
    CopyFromHBData(dst);
    // The records go to the end of dst, not directly behind the pixels. With len 400000 and a
    // frame of 307200 bytes, the watermark starts at 400000 - kRecordW and the description
    // kRecordD before it. With less room the watermark is left out first, then the description.
    if (len >= m_stFrameInfo.nFrameLen + kRecordD + kRecordW) {
        std::memcpy(dst + len - kRecordW, &m_stWatermark, kRecordW);
        std::memcpy(dst + len - kRecordD - kRecordW, &m_stFrameInfo, kRecordD);
    } else if (len >= m_stFrameInfo.nFrameLen + kRecordD) {
        std::memcpy(dst + len - kRecordD, &m_stFrameInfo, kRecordD);
    }
    // The thermal chunks go with the copy while the frame is still held.
    if (m_pRenderManager)
        m_pRenderManager->CaptureThermalChunks(&m_stWatermark);
    ++m_nProcessedFrames;
    return true;
}

// Like GetFrameData, but it also serves a frame that the display pacing skipped, read from its own
// record.
bool QCameraTask::GetLatestFrameData(unsigned char* dst, unsigned len)
{
    {
        // The lock ends with this block because GetFrameData takes the same non-recursive mutex;
        // it repeats the checks, as the state may change in between.
        std::lock_guard<std::mutex> frame(m_frameMutex);
        if (!dst || m_nRecvFrames == 0 || m_bFormatChangePending || m_bBandwidthAnalyze)
            return false;
        if (m_bFrameStale && !m_bHBFrame) {
            _LUMO_FRAME_INFO_ info {};
            _LUMO_WATERMARK_INFO_ watermark {};
            if (!LatestFrameLocked(info, watermark) || len < info.nFrameLen)
                return false;
            std::memcpy(dst, info.pImageBuf, info.nFrameLen);
            if (len >= info.nFrameLen + kRecordD)
                std::memcpy(dst + len - kRecordD, &info, kRecordD);
            return true;
        }
    }
    return GetFrameData(dst, len);
}

// Plain function form of GetFrameData for use as a callback, with the task as user. Without a user
// gotFrame keeps its value.
void GetFrameDataFunc(unsigned char* dst, unsigned len, bool& gotFrame, void* user)
{
    if (user)
        gotFrame = static_cast<QCameraTask*>(user)->GetFrameData(dst, len);
}

// Also answers after the frame was released, so callers should use the figures and not read
// through pImageBuf.
bool QCameraTask::GetFrameInfo(_LUMO_FRAME_INFO_& info)
{
    std::lock_guard<std::mutex> frame(m_frameMutex);
    if (!m_bHaveFrameData || !m_stFrameInfo.pImageBuf)
        return false;
    info = m_stFrameInfo;
    return true;
}

QString QCameraTask::GetHostTimeStamp()
{
    std::lock_guard<std::mutex> frame(m_frameMutex);
    if (!m_bHaveFrameData || !m_stFrameInfo.pImageBuf)
        return QString();
    // Padded with zeros to 16 digits: 1234567 becomes 0000000001234567.
    return QStringLiteral("%1").arg(quint64(m_stFrameInfo.nHostTimeStamp), 16, 10, QLatin1Char('0'));
}

void QCameraTask::GetEmbeddedImageInfo(long& selector, _EMBEDDED_IMAGE_INFO_& info)
{
    std::lock_guard<std::mutex> frame(m_frameMutex);
    selector = m_lEmbeddedSelector;
    info = m_stEmbedded;
}

void QCameraTask::ParseEmbeddedSelector()
{
    // Stays 1 when the register cannot be read.
    m_lEmbeddedSelector = 1;
    _VESKCC_INTVALUE_EX_T value {};
    if (GetIntegerNodePropertyValue(QStringLiteral("FrameSpecInfo_Reg"), &value))
        m_lEmbeddedSelector = long(value.nCurValue);
}

void QCameraTask::ParseChunkDataSelector()
{
    m_lEmbeddedSelector = 1;
    bool active = false;
    _VESKCC_INTVALUE_EX_T value {};
    // The register is read only when chunk mode is supported and active; if any step fails the
    // selector stays 1.
    if (m_bChunkSupported && GetBooleanNodePropertyValue(QStringLiteral("ChunkModeActive"), &active) && active
        && GetIntegerNodePropertyValue(QStringLiteral("ChunkEnable_Reg"), &value))
        m_lEmbeddedSelector = long(value.nCurValue);
}

void QCameraTask::ParseChunkData(const _LUMO_WATERMARK_INFO_& w)
{
    m_stEmbedded.nTimeStamp[0] = w.nTimeStamp1;
    m_stEmbedded.nTimeStamp[1] = w.nTimeStamp2;
    m_stEmbedded.nTimeStamp[2] = w.nTimeStamp3;
    // The watermark carries the bits of a float in an integer field, so they are copied and not
    // converted: 0x3F800000 becomes 1.0, where an assignment would give 1065353216.
    std::memcpy(&m_stEmbedded.fGain, &w.nGain, 4);
    std::memcpy(&m_stEmbedded.fExposure, &w.nExposure, 4);
    m_stEmbedded.fExposureFactor = 1.0f;
    m_stEmbedded.nBrightness = w.nBrightness;
    m_stEmbedded.nRed = w.nRedBalance;
    m_stEmbedded.nGreen = w.nGreenBalance;
    m_stEmbedded.nBlue = w.nBlueBalance;
    m_stEmbedded.nFrameCounter = w.nFrameCounter;
    m_stEmbedded.nExtTriggerCount = w.nTriggerCount;
    m_stEmbedded.nLineInput = w.nInputLineStatus;
    m_stEmbedded.nLineOutput = w.nOutputLineStatus;
    m_stEmbedded.nRoiOffsetX = w.nOffsetX;
    m_stEmbedded.nRoiOffsetY = w.nOffsetY;
    m_stEmbedded.nRoiWidth = w.nRoiWidth;
    m_stEmbedded.nRoiHeight = w.nRoiHeight;
}

// The HB counterpart of ParseChunkData: it fills the same fields from what the decoder reports.
// Gain and exposure are floats here and are simply assigned.
void QCameraTask::ParseEmbeddedImageInfo(const _VESK_CC_FRAME_SPEC_INFO_& s)
{
    m_stEmbedded.nTimeStamp[0] = s.nSecondCount;
    m_stEmbedded.nTimeStamp[1] = s.nCycleCount;
    m_stEmbedded.nTimeStamp[2] = s.nCycleOffset;
    m_stEmbedded.fGain = s.fGain;
    m_stEmbedded.fExposure = s.fExposureTime;
    m_stEmbedded.fExposureFactor = 1.0f;
    m_stEmbedded.nBrightness = s.nAverageBrightness;
    m_stEmbedded.nRed = s.nRed;
    m_stEmbedded.nGreen = s.nGreen;
    m_stEmbedded.nBlue = s.nBlue;
    m_stEmbedded.nFrameCounter = s.nFrameCounter;
    m_stEmbedded.nExtTriggerCount = s.nTriggerIndex;
    m_stEmbedded.nLineInput = s.nInput;
    m_stEmbedded.nLineOutput = s.nOutput;
    m_stEmbedded.nRoiOffsetX = s.nOffsetX;
    m_stEmbedded.nRoiOffsetY = s.nOffsetY;
    m_stEmbedded.nRoiWidth = s.nFrameWidth;
    m_stEmbedded.nRoiHeight = s.nFrameHeight;
}

// While grabbing the type of the last processed frame decides; otherwise the camera is asked, and
// a failed read counts as not renderable.
bool QCameraTask::IsRenderPixFormat()
{
    VeskGvspPixelType type = m_nCurPixelType;
    if (m_nState != 2 && !GetPixelFormat(type))
        return false;
    return type == VeskPixel::Jpeg || QDataProcessManager::GetConvertPixelFormat(type) >= 0;
}

bool QCameraTask::IsEnableSharpness()
{
    return m_nCurPixelType == VeskPixel::Mono8 && m_bHaveFrameData;
}

// Gives 0 x 0 from a start of grabbing until the first frame has been processed.
void QCameraTask::GetImageSize(int& width, int& height) const
{
    width = int(m_nWidth);
    height = int(m_nHeight);
}
