#include "VeskHistogramWorker.h"

#include "VeskHistogramIntake.h"

#include <basekit/VeskFunction.h>

#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

uint32_t readValue(const unsigned char* p, int bytes)
{
    switch (bytes) {
    case 1:
        return p[0];
    case 2:
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
    case 3:
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    default:
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
}

// Prepares a channel for the set's range: statistics cleared, bins grown
// when the range needs more entries, every entry unwritten.
bool initChannel(_HISTOGRAM_CHANNEL& c, const _HISTOGRAM_CHANNEL_SET& set)
{
    c.start = set.rangeStart;
    c.end = set.rangeEnd;
    c.stddev = 0.0f;
    c.mean = 0.0f;
    c.sum = 0;
    c.max = 0;
    c.peak = 0;
    c.count = 0;
    c.min = -1;
    const uint32_t entries = c.end - c.start + 1;
    if (entries > c.capacity || !c.bins) {
        if (!c.binBuffer.Reserve(static_cast<unsigned long long>(entries) * sizeof(int32_t)))
            return false;
        c.bins = reinterpret_cast<int32_t*>(c.binBuffer.data());
        c.capacity = entries;
    }
    for (uint32_t i = 0; i < entries; ++i)
        c.bins[i] = -1;
    return true;
}

void noteValue(_HISTOGRAM_CHANNEL& c, uint32_t v)
{
    c.sum += v;
    c.count += 1;
    c.mean = static_cast<float>(static_cast<double>(c.sum) / c.count);
    if (static_cast<int32_t>(v) > c.max)
        c.max = static_cast<int32_t>(v);
    if (c.min == -1 || static_cast<int32_t>(v) < c.min)
        c.min = static_cast<int32_t>(v);
}

void countValue(_HISTOGRAM_CHANNEL& c, uint32_t v)
{
    if (v < c.start || v > c.end)
        return;
    int32_t& e = c.bins[v - c.start];
    e = e == -1 ? 1 : e + 1;
    if (e > c.peak)
        c.peak = e;
    noteValue(c, v);
}

void storeValue(_HISTOGRAM_CHANNEL& c, uint32_t position, uint32_t v)
{
    if (position < c.start || position > c.end)
        return;
    c.bins[position - c.start] = static_cast<int32_t>(v);
    noteValue(c, v);
}

// An empty selection shows zeros, not the "none" markers.
void finishChannel(_HISTOGRAM_CHANNEL& c, bool histogram)
{
    c.stddev = histogram ? VeskHistogramWorker::stdev1(&c) : VeskHistogramWorker::stdev2(&c);
    if (c.count == 0) {
        c.min = 0;
        c.max = 0;
        c.mean = 0.0f;
        c.stddev = 0.0f;
    }
}

// The loop bounds over the frame (ends exclusive). A mirrored pass walks the
// region's mirror image, so that position i of the profile is the displayed
// column or row and the pixel read is size - 1 - i.
struct Bounds {
    int64_t xStart, xEnd, yStart, yEnd;
};

Bounds boundsOf(const _HISTOGRAM_CHANNEL_SET& set, unsigned width, unsigned height, bool mirrored)
{
    Bounds b {};
    if (mirrored) {
        b.xStart = int64_t(width) - (int64_t(set.x1) + 1);
        b.xEnd = int64_t(width) - set.x0;
        b.yStart = int64_t(height) - (int64_t(set.y1) + 1);
        b.yEnd = int64_t(height) - set.y0;
    } else {
        b.xStart = set.x0;
        b.xEnd = int64_t(set.x1) + 1;
        b.yStart = set.y0;
        b.yEnd = int64_t(set.y1) + 1;
    }
    b.xEnd = std::min<int64_t>(b.xEnd, width);
    b.yEnd = std::min<int64_t>(b.yEnd, height);
    b.xStart = std::max<int64_t>(b.xStart, 0);
    b.yStart = std::max<int64_t>(b.yStart, 0);
    return b;
}

bool isMirrored(const _HISTOGRAM_CHANNEL_SET& set)
{
    return (set.mode != 0 && set.rotation == 180) || (set.mode == 1 && set.rotation == 270)
        || (set.mode == 2 && set.rotation == 90);
}

} // namespace

VeskHistogramWorker::VeskHistogramWorker(long cameraId, VeskHistogramIntake* owner, QObject* parent)
    : QObject(parent)
    , m_lCameraId(cameraId)
    , m_pOwner(owner)
    , m_pIn(new FrameSlot)
    , m_pWork(new FrameSlot)
{
}

VeskHistogramWorker::~VeskHistogramWorker()
{
    stopWork();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pIn->buffer.Free();
    m_pWork->buffer.Free();
}

void VeskHistogramWorker::push(
    unsigned char* data, unsigned length, unsigned width, unsigned height, VeskGvspPixelType pixelType)
{
    if (!data || length == 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pIn->buffer.size() < length || m_pIn->buffer.empty()) {
        m_pIn->buffer.Free();
        if (!m_pIn->buffer.Reserve(length)) {
            qCritical("VeskHistogramWorker::push  m_pHistogramDataIn->Buffer  malloc failed.");
            m_pIn->length = 0;
            m_pIn->fresh = false;
            return;
        }
    }
    CrossPlatMemcpy_s(m_pIn->buffer.data(), m_pIn->buffer.size(), data, length);
    m_pIn->length = length;
    m_pIn->width = width;
    m_pIn->height = height;
    m_pIn->pixelType = pixelType;
    m_pIn->fresh = true;
}

void VeskHistogramWorker::doWork()
{
    if (m_bRunning.exchange(true))
        return;
    while (m_bRunning) {
        step();
        QThread::msleep(static_cast<unsigned long>(m_nIntervalMs.load()));
    }
}

void VeskHistogramWorker::stopWork()
{
    m_bRunning = false;
    m_bHadStartWork = false;
}

void VeskHistogramWorker::step()
{
    genrateHistogramData();
    m_bHadStartWork = true;
}

void VeskHistogramWorker::genrateHistogramData()
{
    if (!m_pOwner) {
        emit genrated(false);
        return;
    }
    if (m_bBusy)
        return;
    _HISTOGRAM_CHANNEL_SET* set = nullptr;
    {
        std::lock_guard<std::mutex> ownerLock(m_pOwner->mutex());
        std::lock_guard<std::mutex> lock(m_mutex);
        // Without a new frame the sets stay as they are, so the display set
        // keeps the newest result instead of bringing back an older one.
        if (!m_pIn->fresh || m_pIn->length == 0) {
            set = nullptr;
        } else {
            m_pOwner->swapChannelLocked();
            set = m_pOwner->getDisplayChannels();
            if (set && set->rangeStart < set->rangeEnd) {
                m_pIn.swap(m_pWork);
                m_pIn->fresh = false;
                m_bBusy = true;
            } else {
                set = nullptr;
            }
        }
    }
    if (!set) {
        emit genrated(false);
        return;
    }
    const VeskGvspPixelType type = m_pWork->pixelType;
    const unsigned bpp = VeskHistogramIntake::bytesPerPixel(type);
    const unsigned long long need = static_cast<unsigned long long>(m_pWork->width) * m_pWork->height * bpp;
    if (bpp == 0) {
        qCritical("VeskGvspPixelType:%d is not supported.", static_cast<int>(type));
        emit genrated(false);
        return;
    }
    if (m_pWork->width == 0 || m_pWork->height == 0 || m_pWork->length < need) {
        emit genrated(false);
        return;
    }
    // The frame's own geometry, whatever the set was told.
    set->width = m_pWork->width;
    set->height = m_pWork->height;
    if (set->mode == 0)
        set->yMax = 0;
    bool ok = false;
    static const int rgb[3] = { 0, 1, 2 };
    static const int bgr[3] = { 2, 1, 0 };
    switch (type) {
    case VeskPixel::Mono16:
        ok = computeGrey(*set, 16);
        break;
    case VeskPixel::Mono10:
        ok = computeGrey(*set, 10);
        break;
    case VeskPixel::Mono12:
        ok = computeGrey(*set, 12);
        break;
    case VeskPixel::Mono8:
        ok = computeGrey(*set, 8);
        break;
    case VeskPixel::RGB8:
        ok = computeColour(*set, 3, rgb);
        break;
    case VeskHistogram::BGRA8:
        ok = computeColour(*set, 4, bgr);
        break;
    default: // BGR8
        ok = computeColour(*set, 3, bgr);
        break;
    }
    if (ok)
        set->pixelType = type;
    emit genrated(ok);
}

bool VeskHistogramWorker::computeGrey(_HISTOGRAM_CHANNEL_SET& set, int bitDepth)
{
    _HISTOGRAM_CHANNEL& c = set.channels[0];
    if (!initChannel(c, set))
        return false;
    const int bytes = bitDepth < 9 ? 1 : 2;
    const unsigned width = m_pWork->width, height = m_pWork->height;
    const unsigned char* frame = m_pWork->buffer.data();
    const bool mirrored = isMirrored(set);
    const Bounds b = boundsOf(set, width, height, mirrored);
    auto pixel = [&](int64_t r, int64_t col) {
        return readValue(frame + (size_t(r) * width + size_t(col)) * bytes, bytes);
    };
    switch (set.mode) {
    case 1: {
        const int64_t r = set.profileLocation;
        if (r < set.y0 || r > set.y1 || r < 0 || r >= int64_t(height))
            break;
        for (int64_t i = b.xStart; i < b.xEnd; ++i) {
            const int64_t col = mirrored ? int64_t(width) - 1 - i : i;
            storeValue(c, uint32_t(i), pixel(r, col));
        }
        break;
    }
    case 0: {
        if (set.locationX < set.x0 || set.locationX > set.x1 || set.locationY < set.y0
            || set.locationY > set.y1)
            break;
        for (int64_t r = b.yStart; r < b.yEnd; ++r) {
            const unsigned char* row = frame + size_t(r) * width * bytes;
            if (bytes == 1) {
                for (int64_t col = b.xStart; col < b.xEnd; ++col)
                    countValue(c, row[col]);
            } else {
                for (int64_t col = b.xStart; col < b.xEnd; ++col)
                    countValue(c, readValue(row + col * 2, 2));
            }
        }
        set.yMax = std::max<uint32_t>(set.yMax, uint32_t(c.peak));
        break;
    }
    case 2: {
        const int64_t col = set.profileLocation;
        if (col < set.x0 || col > set.x1 || col < 0 || col >= int64_t(width))
            break;
        for (int64_t i = b.yStart; i < b.yEnd; ++i) {
            const int64_t r = mirrored ? int64_t(height) - 1 - i : i;
            storeValue(c, uint32_t(i), pixel(r, col));
        }
        break;
    }
    default:
        return false;
    }
    finishChannel(c, set.mode == 0);
    return true;
}

bool VeskHistogramWorker::computeColour(_HISTOGRAM_CHANNEL_SET& set, int bytesPerPixel, const int order[3])
{
    for (_HISTOGRAM_CHANNEL& c : set.channels) {
        if (!initChannel(c, set))
            return false;
    }
    const unsigned width = m_pWork->width, height = m_pWork->height;
    const unsigned char* frame = m_pWork->buffer.data();
    const bool mirrored = isMirrored(set);
    const Bounds b = boundsOf(set, width, height, mirrored);
    _HISTOGRAM_CHANNEL* to[3] = { &set.channels[order[0]], &set.channels[order[1]], &set.channels[order[2]] };
    auto at
        = [&](int64_t r, int64_t col) { return frame + (size_t(r) * width + size_t(col)) * bytesPerPixel; };
    switch (set.mode) {
    case 1: {
        const int64_t r = set.profileLocation;
        if (r < set.y0 || r > set.y1 || r < 0 || r >= int64_t(height))
            break;
        for (int64_t i = b.xStart; i < b.xEnd; ++i) {
            const unsigned char* p = at(r, mirrored ? int64_t(width) - 1 - i : i);
            for (int k = 0; k < 3; ++k)
                storeValue(*to[k], uint32_t(i), p[k]);
        }
        break;
    }
    case 0: {
        if (set.locationX < set.x0 || set.locationX > set.x1 || set.locationY < set.y0
            || set.locationY > set.y1)
            break;
        for (int64_t r = b.yStart; r < b.yEnd; ++r) {
            for (int64_t col = b.xStart; col < b.xEnd; ++col) {
                const unsigned char* p = at(r, col);
                countValue(*to[0], p[0]);
                countValue(*to[1], p[1]);
                countValue(*to[2], p[2]);
            }
        }
        for (const _HISTOGRAM_CHANNEL& c : set.channels)
            set.yMax = std::max<uint32_t>(set.yMax, uint32_t(c.peak));
        break;
    }
    case 2: {
        const int64_t col = set.profileLocation;
        if (col < set.x0 || col > set.x1 || col < 0 || col >= int64_t(width))
            break;
        for (int64_t i = b.yStart; i < b.yEnd; ++i) {
            const unsigned char* p = at(mirrored ? int64_t(height) - 1 - i : i, col);
            for (int k = 0; k < 3; ++k)
                storeValue(*to[k], uint32_t(i), p[k]);
        }
        break;
    }
    default:
        return false;
    }
    for (_HISTOGRAM_CHANNEL& c : set.channels)
        finishChannel(c, set.mode == 0);
    return true;
}

float VeskHistogramWorker::stdev1(_HISTOGRAM_CHANNEL* channel)
{
    if (!channel || !channel->bins)
        return 0.0f;
    double sum = 0.0;
    const double mean = channel->count ? static_cast<double>(channel->sum) / channel->count : 0.0;
    for (uint32_t v = channel->start;; ++v) {
        int32_t& e = channel->bins[v - channel->start];
        if (e == -1)
            e = 0;
        else
            sum += (double(v) - mean) * (double(v) - mean) * e;
        if (v == channel->end)
            break;
    }
    return channel->count ? static_cast<float>(std::sqrt(sum / channel->count)) : 0.0f;
}

float VeskHistogramWorker::stdev2(_HISTOGRAM_CHANNEL* channel)
{
    if (!channel || !channel->bins)
        return 0.0f;
    double sum = 0.0;
    const double mean = channel->count ? static_cast<double>(channel->sum) / channel->count : 0.0;
    for (uint32_t v = channel->start;; ++v) {
        int32_t& e = channel->bins[v - channel->start];
        if (e == -1)
            e = 0;
        else
            sum += (double(e) - mean) * (double(e) - mean);
        if (v == channel->end)
            break;
    }
    return channel->count ? static_cast<float>(std::sqrt(sum / channel->count)) : 0.0f;
}
