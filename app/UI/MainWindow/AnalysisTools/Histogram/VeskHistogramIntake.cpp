/*
 * Receives camera frames, brings them to a format the histogram worker can compute and describes
 * each accepted one in a channel set. pushData drives it: it drops frames the worker will not
 * take, converts if needed, then fills m_pCollect with region, range and location, in that order
 * since the location is limited by the region. The setters only store what is asked for; it takes
 * effect with the next accepted frame. swapChannel turns the collected set into the displayed one.
 * m_mutex guards this state, and pushData holds it through the conversion.
 */
#include "VeskHistogramIntake.h"

#include "VeskHistogramWorker.h"

#include <QtDebug>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

namespace {

// How a format that the worker cannot compute is brought to one it can.
struct Conversion {
    int destination; // library type
    int sizeType; // library type the buffer size is asked with
    VeskGvspPixelType result;
};

// Returns false and leaves out alone for a format not listed. The listed Mono formats become Mono8
// and the colour ones RGB8, so the histogram of a converted frame covers 0 to 255 whatever the
// camera's depth.
bool conversionOf(VeskGvspPixelType type, Conversion& out)
{
    switch (type) {
    case VeskPixel::Mono10_Packed:
        out = { VESK_PIXEL_TYPE_Mono8, VESK_PIXEL_TYPE_Mono10_Packed, VeskPixel::Mono8 };
        return true;
    case VeskPixel::Mono12_Packed:
        out = { VESK_PIXEL_TYPE_Mono8, VESK_PIXEL_TYPE_Mono12_Packed, VeskPixel::Mono8 };
        return true;
    case VeskPixel::BayerGR8:
    case VeskPixel::BayerRG8:
    case VeskPixel::BayerGB8:
    case VeskPixel::BayerBG8:
    case VeskPixel::BayerGR10_Packed:
    case VeskPixel::BayerRG10_Packed:
    case VeskPixel::BayerGB10_Packed:
    case VeskPixel::BayerBG10_Packed:
    case VeskPixel::BayerGR12_Packed:
    case VeskPixel::BayerRG12_Packed:
    case VeskPixel::BayerGB12_Packed:
    case VeskPixel::BayerBG12_Packed:
    case VeskPixel::BayerGR10:
    case VeskPixel::BayerRG10:
    case VeskPixel::BayerGB10:
    case VeskPixel::BayerBG10:
    case VeskPixel::BayerGR12:
    case VeskPixel::BayerRG12:
    case VeskPixel::BayerGB12:
    case VeskPixel::BayerBG12:
    case VeskPixel::BayerGR16:
    case VeskPixel::BayerRG16:
    case VeskPixel::BayerGB16:
    case VeskPixel::BayerBG16:
    case VeskPixel::BayerRBGG8:
    case VeskPixel::YUV422_Packed:
    case VeskPixel::YUV422_YUYV_Packed:
    case VeskPixel::Jpeg:
        out = { VESK_PIXEL_TYPE_RGB8, VESK_PIXEL_TYPE_RGB8, VeskPixel::RGB8 };
        return true;
    default:
        return false;
    }
}

// Other angles, such as 45 or 360, count as no rotation.
unsigned normalRotation(unsigned rotation)
{
    return rotation == 90 || rotation == 180 || rotation == 270 ? rotation : 0;
}

} // namespace

VeskHistogramIntake::VeskHistogramIntake(long cameraId, QObject* parent)
    : QObject(parent)
    , m_lCameraId(cameraId)
{
    // If this allocation fails, convertFrame refuses its frames, while formats the worker computes
    // directly still pass.
    m_pProcess.reset(new (std::nothrow) QDataProcessManager(cameraId));
    if (m_pProcess)
        m_pProcess->CreateHandle();
}

VeskHistogramIntake::~VeskHistogramIntake()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pWorker = nullptr;
    m_pProcess.reset();
}

// pushData holds the same mutex while it uses the worker, so it no longer touches the old one once
// this returns. Null makes pushData drop frames.
void VeskHistogramIntake::setWorker(VeskHistogramWorker* worker)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pWorker = worker;
}

// Turns a displayed point back into frame coordinates; width and height are those of the unrotated
// frame. In a frame 100 wide and 50 high, displayed (0, 0) is (0, 49) at rotation 90 and (99, 0)
// at 270. Nothing is limited here: a point outside the frame stays outside and may be negative.
QPoint VeskHistogramIntake::restore(
    QPoint const& point, unsigned int const& width, unsigned int const& height, unsigned int const& rotation)
{
    // Pixel indices mirror onto size - 1 - index: the first displayed column
    // of a half-turned frame is its last one.
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    switch (rotation) {
    case 180:
        return QPoint(w - 1 - point.x(), h - 1 - point.y());
    case 270:
        return QPoint(w - 1 - point.y(), point.x());
    case 90:
        return QPoint(point.y(), h - 1 - point.x());
    default:
        return point;
    }
}

uint32_t VeskHistogramIntake::maxValueOf(VeskGvspPixelType type)
{
    switch (type) {
    case VeskPixel::Mono12:
        return 4095;
    case VeskPixel::Mono16:
        return 65535;
    case VeskPixel::Mono10:
        return 1023;
    default:
        return 255;
    }
}

bool VeskHistogramIntake::isComputed(VeskGvspPixelType type)
{
    return bytesPerPixel(type) != 0;
}

// Zero means that the worker does not compute the format, and isComputed relies on that. A format
// added here is pushed as it is instead of being converted, and needs a case in maxValueOf if its
// values exceed 255.
unsigned VeskHistogramIntake::bytesPerPixel(VeskGvspPixelType type)
{
    switch (type) {
    case VeskPixel::Mono8:
        return 1;
    case VeskPixel::Mono10:
    case VeskPixel::Mono12:
    case VeskPixel::Mono16:
        return 2;
    case VeskPixel::RGB8:
    case VeskPixel::BGR8:
        return 3;
    case VeskHistogram::BGRA8:
        return 4;
    default:
        return 0;
    }
}

void VeskHistogramIntake::setViewMode(int mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unknown mode becomes 0, the histogram; 1 and 2 are the profiles along a row and along a
    // column.
    m_nViewMode = mode >= 0 && mode <= 2 ? mode : 0;
}

void VeskHistogramIntake::setFullFrame(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bFullFrame = on;
}

void VeskHistogramIntake::setRoi(const QRect& roi)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_roi = roi;
}

void VeskHistogramIntake::setLocation(int x, int y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_location = QPoint(x, y);
}

void VeskHistogramIntake::setXRangeValues(int from, int to)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_range.from = from;
    m_range.to = to;
}

void VeskHistogramIntake::setXRangeFocus(bool fromHasFocus, bool toHasFocus)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bFromFocus = fromHasFocus;
    m_bToFocus = toHasFocus;
}

// As long as the format stored here differs from the incoming one, applyRange resets the
// histogram's range with each accepted frame.
void VeskHistogramIntake::setLastDrawnFormat(VeskGvspPixelType type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastDrawnFormat = type;
    m_bHaveDrawnFormat = true;
}

void VeskHistogramIntake::setFirstShowPending(bool pending)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bFirstShowPending = pending;
}

void VeskHistogramIntake::SetWork(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bWork = on;
}

// After a reset applyRange ignores the control values until this is called, since they may still
// belong to the old range.
void VeskHistogramIntake::clearRangeResetPending()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bRangeResetPending = false;
}

VeskHistogramIntake::XRangeValues VeskHistogramIntake::xRangeValues() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_range;
}

bool VeskHistogramIntake::isRangeResetPending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bRangeResetPending;
}

bool VeskHistogramIntake::isWork() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bWork;
}

// Expects m_mutex to be held and does nothing while work is off. On the first call m_pDisplay is
// null, so the swap leaves m_pCollect empty and a new set is made. If that allocation fails,
// pushData tries again.
void VeskHistogramIntake::swapChannelLocked()
{
    if (!m_bWork)
        return;
    m_pCollect.swap(m_pDisplay);
    // The sets alternate; the one collecting next starts from the state the
    // newest frame left, so that changes of mode and size count against it.
    if (!m_pCollect)
        m_pCollect.reset(new (std::nothrow) _HISTOGRAM_CHANNEL_SET());
    if (m_pCollect && m_pDisplay)
        m_pCollect->CopyParameters(*m_pDisplay);
}

void VeskHistogramIntake::swapChannel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    swapChannelLocked();
}

// Converts the frame into the worker's input and, on success, changes type to what was written;
// for a JPEG, width and height as well. Called with m_mutex held and m_pWorker already checked by
// pushData.
bool VeskHistogramIntake::convertFrame(
    unsigned char* data, unsigned length, unsigned& width, unsigned& height, VeskGvspPixelType& type)
{
    Conversion conv {};
    if (!conversionOf(type, conv) || !m_pProcess)
        return false;
    const bool jpeg = type == VeskPixel::Jpeg;
    const int source = QDataProcessManager::GetConvertPixelFormat(type);
    // A compressed picture has no fixed length to compare with, so only the raw formats are
    // checked.
    if (!jpeg) {
        if (source < 0)
            return false;
        // The library reads a whole frame of the source format.
        const unsigned need
            = QDataProcessManager::GetPixelSize(static_cast<_VESK_PIXEL_TYPE_>(source), width, height);
        if (need == 0 || length < need)
            return false;
    }
    const unsigned size
        = QDataProcessManager::GetPixelSize(static_cast<_VESK_PIXEL_TYPE_>(conv.sizeType), width, height);
    if (size == 0)
        return false;
    QDataProcessManager& process = *m_pProcess;
    // The conversion writes into the worker's input slot itself: the frame
    // is copied once, by the conversion.
    const bool ok = m_pWorker->pushWith(size, width, height, conv.result,
        [&](unsigned char* dst, unsigned dstSize, unsigned& w, unsigned& h) {
            unsigned code = 0;
            if (jpeg) {
                _VESK_DECODE_PARAM_ param;
                std::memset(&param, 0, sizeof(param));
                param.pSrcData = data;
                param.nSrcDataLen = length;
                param.pDstBuffer = dst;
                param.nDstBufferSize = dstSize;
                param.nFlag = 1;
                param.enDstPixelType = VESK_PIXEL_TYPE_RGB8;
                // A picture larger than the frame says is refused rather
                // than given a buffer its header alone asks for.
                code = process.ParseJpg(param);
                if (code == 0 && param.enDstPixelType != VESK_PIXEL_TYPE_RGB8)
                    code = VESK_MP_E_UNSUPPORTED;
                // An empty picture would make width - 1 wrap around in applyRegion.
                if (code == 0 && (param.nWidth == 0 || param.nHeight == 0))
                    code = VESK_MP_E_DECODE;
                if (code == 0) {
                    // The picture's own size, which the frame description
                    // may not know.
                    w = width = param.nWidth;
                    h = height = param.nHeight;
                }
            } else {
                _VESK_CONVERT_PIXEL_PARAM_EX_ param;
                std::memset(&param, 0, sizeof(param));
                param.nWidth = w;
                param.nHeight = h;
                param.enSrcPixelType = source;
                param.pSrcData = data;
                param.nSrcDataLen = length;
                param.enDstPixelType = conv.destination;
                param.pDstBuffer = dst;
                param.nDstBufferSize = dstSize;
                code = process.CoverPixelType(param);
            }
            if (code != 0)
                qCritical().noquote() << QStringLiteral("CoverPixelType failed.Error code:%1").arg(code);
            return code == 0;
        });
    // applyRange compares this converted format with the last drawn one, so a change between two
    // sources that both become Mono8 does not reset the range.
    if (ok)
        type = conv.result;
    return ok;
}

// Writes the region as inclusive frame coordinates with x0, y0 as the upper left corner. width and
// height must not be 0, which pushData and convertFrame ensure, because width - 1 is unsigned.
void VeskHistogramIntake::applyRegion(
    _HISTOGRAM_CHANNEL_SET& set, unsigned width, unsigned height, unsigned rotation) const
{
    const bool none = m_roi.left() == 0 && m_roi.top() == 0 && m_roi.right() == -1 && m_roi.bottom() == -1;
    if (set.fullFrame || none) {
        set.x0 = 0;
        set.y0 = 0;
        set.x1 = static_cast<int32_t>(width - 1);
        set.y1 = static_cast<int32_t>(height - 1);
        set.rotation = rotation;
        return;
    }
    const QRect r = m_roi.normalized();
    QPoint first, second;
    // Which displayed corner lands at the frame's upper left depends on the rotation. At 180 in a
    // frame 100 wide, a rectangle from x 10 to 19 starts with its right edge: 99 - 19 = 80 becomes
    // x0 and 99 - 10 = 89 becomes x1. With the corners unswapped, x0 would be greater than x1.
    switch (rotation) {
    case 90:
        first = QPoint(r.right(), r.top());
        second = QPoint(r.left(), r.bottom());
        break;
    case 180:
        first = QPoint(r.right(), r.bottom());
        second = QPoint(r.left(), r.top());
        break;
    case 270:
        first = QPoint(r.left(), r.bottom());
        second = QPoint(r.right(), r.top());
        break;
    default:
        first = QPoint(r.left(), r.top());
        second = QPoint(r.right(), r.bottom());
        break;
    }
    first = restore(first, width, height, rotation);
    second = restore(second, width, height, rotation);
    set.x0 = std::max(first.x(), 0);
    set.y0 = std::max(first.y(), 0);
    set.x1 = second.x();
    set.y1 = second.y();
    // Compared unsigned: a corner left of or above the frame also becomes
    // its last column or row.
    if (static_cast<unsigned>(set.x1) >= width)
        set.x1 = static_cast<int32_t>(width - 1);
    if (static_cast<unsigned>(set.y1) >= height)
        set.y1 = static_cast<int32_t>(height - 1);
    set.rotation = rotation;
}

// Brings the range controls and the set's range together. True means that they differed, which
// pushData signals; a reset returns false and shows through isRangeResetPending instead. set must
// still hold the size of the previous frame.
bool VeskHistogramIntake::applyRange(
    _HISTOGRAM_CHANNEL_SET& set, int previousMode, unsigned width, unsigned height, VeskGvspPixelType type)
{
    const bool sizeChanged = width != set.width || height != set.height;
    const bool modeChanged = previousMode != set.mode;
    const uint32_t maxValue = maxValueOf(type);
    // A profile holds one entry per position; no channel grows past the
    // largest histogram.
    const uint32_t lastBin = VeskHistogram::kMaxBins - 1;
    uint32_t limit = maxValue;
    bool reset = false;
    if (set.mode == 1 || set.mode == 2) {
        set.yMax = maxValue;
        limit = std::min((set.mode == 1 ? width : height) - 1, lastBin);
        // A profile's positions depend on the frame size; a histogram's values do not.
        reset = sizeChanged || modeChanged;
    } else {
        reset = !m_bHaveDrawnFormat || type != m_lastDrawnFormat || previousMode != 0;
    }
    if (reset) {
        set.rangeStart = 0;
        set.rangeEnd = limit;
        m_bRangeResetPending = true;
        return false;
    }
    if (m_bRangeResetPending)
        return false;
    // Values outside what the controls allow are taken at the nearest bound.
    const uint32_t from = static_cast<uint32_t>(std::clamp<int64_t>(m_range.from, 0, limit));
    const uint32_t to = static_cast<uint32_t>(std::clamp<int64_t>(m_range.to, 0, limit));
    bool differed = false;
    // With a range of 0 to 100, a start of 120 is not taken, as it lies past the end. Without
    // focus m_range.from returns to 0; with focus it stays 120 and is tried again at the next
    // frame. A value outside the bounds also counts as different: -5 becomes 0 and is reported
    // even if the start is 0 already.
    if (from != set.rangeStart || static_cast<int64_t>(m_range.from) != from) {
        differed = true;
        if (from < set.rangeEnd)
            set.rangeStart = from;
        else if (!m_bFromFocus)
            m_range.from = static_cast<int>(set.rangeStart);
    }
    if (to != set.rangeEnd || static_cast<int64_t>(m_range.to) != to) {
        differed = true;
        if (to > set.rangeStart)
            set.rangeEnd = to;
        else if (!m_bToFocus)
            m_range.to = static_cast<int>(set.rangeEnd);
    }
    // The worker computes ranges inside the format's values only.
    set.rangeEnd = std::min(set.rangeEnd, limit);
    return differed;
}

// m_location is a displayed point, so it goes through restore first. Mode 1 reads one row and
// needs y, mode 2 one column and needs x.
void VeskHistogramIntake::applyLocation(
    _HISTOGRAM_CHANNEL_SET& set, unsigned width, unsigned height, unsigned rotation) const
{
    // Limited by the region as the frame holds it, so that the worker's row
    // or column always lies inside the region it reads.
    const QPoint p = restore(m_location, width, height, rotation);
    const int x = std::max(std::min(p.x(), set.x1), set.x0);
    const int y = std::max(std::min(p.y(), set.y1), set.y0);
    if (set.mode == 1) {
        set.profileLocation = y;
    } else if (set.mode == 2) {
        set.profileLocation = x;
    } else {
        set.locationX = x;
        set.locationY = y;
    }
}

void VeskHistogramIntake::pushData(unsigned char* data, unsigned length, unsigned width, unsigned height,
    unsigned rotation, VeskGvspPixelType pixelType)
{
    if (!data || length == 0 || width == 0 || height == 0)
        return;
    bool updateSpin = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Frames are converted and copied only while the worker will take
        // them: shown, its loop stepping, and not held by a drawing.
        if (!m_pWorker || m_bFirstShowPending || !m_pWorker->isHadStartWork() || m_pWorker->IsBusy())
            return;
        // While the worker's loop sleeps, a frame already waiting is kept
        // until shortly before the next step (two frame gaps ahead), from
        // when on every frame replaces it: the step still takes the newest,
        // and a fast camera is not copied or converted hundreds of times
        // for one step.
        const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
                                .count();
        // The first frame has no predecessor and counts as gap 0. The time is stored before the
        // frame may be skipped, so the gap measures arrival, not acceptance.
        const int64_t gap = m_nLastFrameMs ? now - m_nLastFrameMs : 0;
        m_nLastFrameMs = now;
        // With frames 30 ms apart the window is 80 ms: if the step is further away and a frame is
        // waiting, this one is skipped.
        if (!m_pWorker->isStepDueWithin(2 * gap + 20) && m_pWorker->hasWaitingFrame())
            return;
        Conversion conv {};
        const bool computed = isComputed(pixelType);
        if (!computed && !conversionOf(pixelType, conv)) {
            qCritical("VeskGvspPixelType:%d is not supported.", static_cast<int>(pixelType));
            return;
        }
        if (computed) {
            // Multiplied in 64 bits, since a large width times height could wrap in 32 and let a
            // short buffer pass.
            const unsigned long long need
                = static_cast<unsigned long long>(width) * height * bytesPerPixel(pixelType);
            if (length < need)
                return;
        }
        if (!m_pCollect) {
            m_pCollect.reset(new (std::nothrow) _HISTOGRAM_CHANNEL_SET());
            if (!m_pCollect) {
                qCritical("VeskHistogramWidget::pushData  the channel set could not be allocated.");
                return;
            }
        }
        // The set is written for the converted frame; a failed conversion
        // leaves the newest result as it is.
        VeskGvspPixelType type = pixelType;
        if (!computed && !convertFrame(data, length, width, height, type))
            return;
        _HISTOGRAM_CHANNEL_SET& set = *m_pCollect;
        rotation = normalRotation(rotation);
        int mode = m_nViewMode;
        // A quarter turn makes a displayed row a frame column, so modes 1 and 2 change places: 3 -
        // 1 = 2 and 3 - 2 = 1.
        if ((rotation == 90 || rotation == 270) && mode != 0)
            mode = 3 - mode;
        const int previousMode = set.mode;
        set.mode = mode;
        set.fullFrame = m_bFullFrame;
        applyRegion(set, width, height, rotation);
        updateSpin = applyRange(set, previousMode, width, height, type);
        applyLocation(set, width, height, rotation);
        // Stored only after applyRange has compared them with the previous frame's size; earlier,
        // a change would go unnoticed.
        set.width = width;
        set.height = height;
        if (computed)
            m_pWorker->push(data, length, width, height, type);
    }
    // Emitted after the lock is released: a directly connected slot that calls xRangeValues would
    // otherwise block on a mutex its own thread holds.
    if (updateSpin)
        emit sigUpDateSpin();
}

// Plain function for a callback interface: user carries the VeskHistogramIntake, which must stay
// alive as long as frames may arrive. A null user drops the frame.
void displayFrameDataFunc(unsigned char* data, unsigned int length, unsigned int width, unsigned int height,
    unsigned int rotation, VeskGvspPixelType pixelType, void* user)
{
    if (!user)
        return;
    static_cast<VeskHistogramIntake*>(user)->pushData(data, length, width, height, rotation, pixelType);
}
