#include "VeskHistogramWorker.h"

#include "VeskHistogramIntake.h"

#include <basekit/VeskFunction.h>

#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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
// when the range needs more entries. Every entry starts empty, as 0: a pass
// writes only what it counts or stores, and the drawing counts on empty
// entries being 0. A profile pass clears only what its run leaves out
// (clipRun), as it overwrites the rest.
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
        if (!c.binBuffer.Reserve(static_cast<unsigned long long>(entries) * sizeof(int32_t))) {
            qCritical("VeskHistogramWorker: the bins of %u entries could not be allocated.", entries);
            return false;
        }
        c.bins = reinterpret_cast<int32_t*>(c.binBuffer.data());
        c.capacity = entries;
    }
    if (set.mode != 1 && set.mode != 2)
        std::fill(c.bins, c.bins + entries, 0);
    return true;
}

void clearChannel(_HISTOGRAM_CHANNEL& c)
{
    std::fill(c.bins, c.bins + (int64_t(c.end) - c.start + 1), 0);
}

// The statistics of a run already stored in a channel's entries. The walk
// along the frame only gathers (a column walk waits on memory, and a lean
// loop keeps many reads in flight); the sums are taken afterwards over the
// entries, which are then in cache. Byte values fit 32-bit sums for any
// run (at most 65536 entries of at most 255 squared), which lets the
// compiler sum several entries at once; wider values sum in 64 bits.
template <typename Sum> void runStats(_HISTOGRAM_CHANNEL& c, const int32_t* v, int64_t n)
{
    Sum sum = 0, squares = 0;
    uint32_t low = UINT32_MAX, high = 0;
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t x = static_cast<uint32_t>(v[i]);
        sum += x;
        squares += Sum(x) * x;
        low = x < low ? x : low;
        high = x > high ? x : high;
    }
    // A channel takes one run per pass: its statistics are those of the run.
    c.sum = static_cast<int64_t>(sum);
    c.count = static_cast<int32_t>(n);
    c.min = static_cast<int32_t>(low);
    c.max = static_cast<int32_t>(high);
    const double mean = double(sum) / double(n);
    const double variance = double(squares) / double(n) - mean * mean;
    c.stddev = static_cast<float>(std::sqrt(std::max(variance, 0.0)));
}

void storeStats(_HISTOGRAM_CHANNEL& c, const int32_t* v, int64_t n, int bytesPerValue)
{
    if (bytesPerValue == 1)
        runStats<uint32_t>(c, v, n);
    else
        runStats<uint64_t>(c, v, n);
}

// The positions of [lo, hi) inside a channel's range, [from, to); the
// entries outside them are cleared, as nothing is stored there.
void clipRun(_HISTOGRAM_CHANNEL& c, int64_t lo, int64_t hi, int64_t& from, int64_t& to)
{
    const int64_t entries = int64_t(c.end) - c.start + 1;
    from = std::max<int64_t>(lo, c.start);
    to = std::min<int64_t>(hi, int64_t(c.end) + 1);
    if (from >= to) {
        std::fill(c.bins, c.bins + entries, 0);
        return;
    }
    std::fill(c.bins, c.bins + (from - c.start), 0);
    std::fill(c.bins + (to - c.start), c.bins + entries, 0);
}

// Stores positions [lo, hi) of a row or column: position i is the pixel
// first + (i - lo) * step of the frame (a negative step for a mirrored
// pass). Only positions inside the channel's range are stored.
template <typename Read>
void storeRun(_HISTOGRAM_CHANNEL& c, int64_t lo, int64_t hi, const unsigned char* frame, int64_t first,
    int64_t step, int bytesPerPixel, Read read)
{
    int64_t from = 0, to = 0;
    clipRun(c, lo, hi, from, to);
    if (from >= to)
        return;
    const unsigned char* p = frame + (first + (from - lo) * step) * bytesPerPixel;
    const int64_t stride = step * bytesPerPixel;
    int32_t* out = c.bins + (from - c.start);
    const int64_t n = to - from;
    for (int64_t i = 0; i < n; ++i, p += stride)
        out[i] = static_cast<int32_t>(read(p));
    storeStats(c, out, n, bytesPerPixel);
}

// The three colour bytes of each pixel of a run, each into its channel, in
// one walk along the row or column (the channels share their range).
void storeColourRun(_HISTOGRAM_CHANNEL* const to[3], int64_t lo, int64_t hi, const unsigned char* frame,
    int64_t first, int64_t step, int bytesPerPixel)
{
    int64_t from = 0, end = 0;
    for (int k = 0; k < 3; ++k)
        clipRun(*to[k], lo, hi, from, end);
    if (from >= end)
        return;
    const unsigned char* p = frame + (first + (from - lo) * step) * bytesPerPixel;
    const int64_t stride = step * bytesPerPixel;
    int32_t* out0 = to[0]->bins + (from - to[0]->start);
    int32_t* out1 = to[1]->bins + (from - to[1]->start);
    int32_t* out2 = to[2]->bins + (from - to[2]->start);
    const int64_t n = end - from;
    for (int64_t i = 0; i < n; ++i, p += stride) {
        out0[i] = p[0];
        out1[i] = p[1];
        out2[i] = p[2];
    }
    for (int k = 0; k < 3; ++k)
        storeStats(*to[k], to[k]->bins + (from - to[k]->start), n, 1);
}

// Takes the plain counts of every value into the channel: values outside
// its range enter neither the bins nor the statistics.
void foldCounts(_HISTOGRAM_CHANNEL& c, const uint32_t* counts, uint32_t values)
{
    if (c.start >= values)
        return;
    const uint32_t last = std::min(c.end, values - 1);
    for (uint32_t v = c.start; v <= last; ++v) {
        const uint32_t e = counts[v];
        if (e == 0)
            continue;
        c.bins[v - c.start] = static_cast<int32_t>(e);
        c.peak = std::max(c.peak, static_cast<int32_t>(e));
        c.sum += int64_t(v) * e;
        c.count += static_cast<int32_t>(e);
        if (c.min == -1)
            c.min = static_cast<int32_t>(v);
        c.max = static_cast<int32_t>(v);
    }
}

// Counts the bytes of a grey region, four tables in turn so that runs of
// equal values do not wait on one another.
void countBytes(const unsigned char* row, int64_t from, int64_t to, uint32_t* tables)
{
    int64_t i = from;
    for (; i + 4 <= to; i += 4) {
        ++tables[row[i]];
        ++tables[256 + row[i + 1]];
        ++tables[512 + row[i + 2]];
        ++tables[768 + row[i + 3]];
    }
    for (; i < to; ++i)
        ++tables[row[i]];
}

// An empty selection shows zeros, not the "none" markers.
void finishChannel(_HISTOGRAM_CHANNEL& c, bool histogram)
{
    c.mean = c.count ? static_cast<float>(static_cast<double>(c.sum) / c.count) : 0.0f;
    if (histogram)
        c.stddev = VeskHistogramWorker::stdev1(&c);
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

bool VeskHistogramWorker::pushWith(unsigned capacity, unsigned width, unsigned height,
    VeskGvspPixelType pixelType,
    const std::function<bool(unsigned char* dst, unsigned size, unsigned& width, unsigned& height)>& fill)
{
    if (capacity == 0)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pIn->buffer.size() < capacity || m_pIn->buffer.empty()) {
        m_pIn->buffer.Free();
        if (!m_pIn->buffer.Reserve(capacity)) {
            qCritical("VeskHistogramWorker::push  m_pHistogramDataIn->Buffer  malloc failed.");
            m_pIn->length = 0;
            m_pIn->fresh = false;
            return false;
        }
    }
    if (!fill(m_pIn->buffer.data(), m_pIn->buffer.size(), width, height)) {
        // Whatever the slot held is overwritten in part.
        m_pIn->length = 0;
        m_pIn->fresh = false;
        return false;
    }
    m_pIn->length = m_pIn->buffer.size();
    m_pIn->width = width;
    m_pIn->height = height;
    m_pIn->pixelType = pixelType;
    m_pIn->fresh = true;
    return true;
}

void VeskHistogramWorker::doWork()
{
    if (m_bRunning.exchange(true))
        return;
    while (m_bRunning) {
        step();
        const int interval = m_nIntervalMs.load();
        m_nNextStepMs = steadyMs() + interval;
        QThread::msleep(static_cast<unsigned long>(interval));
    }
    m_nNextStepMs = 0;
}

bool VeskHistogramWorker::isStepDueWithin(int64_t leadMs) const
{
    const int64_t next = m_nNextStepMs.load();
    return next == 0 || steadyMs() + leadMs >= next;
}

bool VeskHistogramWorker::hasWaitingFrame()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pIn->fresh;
}

void VeskHistogramWorker::stopWork()
{
    m_bRunning = false;
    m_nNextStepMs = 0;
    m_bHadStartWork = false;
}

void VeskHistogramWorker::step()
{
    genrateHistogramData();
    m_bHadStartWork = true;
}

void VeskHistogramWorker::genrateHistogramData()
{
    // Every genrated is answered by one releaseBusy, so each one goes
    // busy first, the empty ones too: an empty pass's late release must not
    // free the display set of a newer result while the window reads it.
    if (m_bBusy)
        return;
    if (!m_pOwner) {
        m_bBusy = true;
        emit genrated(false);
        return;
    }
    _HISTOGRAM_CHANNEL_SET* set = nullptr;
    bool refused = false;
    VeskGvspPixelType refusedType = 0;
    {
        std::lock_guard<std::mutex> ownerLock(m_pOwner->mutex());
        std::lock_guard<std::mutex> lock(m_mutex);
        const unsigned bpp = VeskHistogramIntake::bytesPerPixel(m_pIn->pixelType);
        const unsigned long long need = static_cast<unsigned long long>(m_pIn->width) * m_pIn->height * bpp;
        // Without a new frame, or with one that cannot be computed, the sets
        // stay as they are: the display set keeps the newest result instead
        // of bringing back an older one.
        if (m_pIn->fresh && bpp == 0) {
            refused = true;
            refusedType = m_pIn->pixelType;
            m_pIn->fresh = false;
        } else if (m_pIn->fresh && (m_pIn->width == 0 || m_pIn->height == 0 || m_pIn->length < need)) {
            m_pIn->fresh = false;
        } else if (m_pIn->fresh) {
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
    if (refused)
        qCritical("VeskGvspPixelType:%d is not supported.", static_cast<int>(refusedType));
    if (!set) {
        m_bBusy = true;
        emit genrated(false);
        return;
    }
    const VeskGvspPixelType type = m_pWork->pixelType;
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
    m_pOwner->publishResult();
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
    auto readByte = [](const unsigned char* p) { return uint32_t(p[0]); };
    auto readWord = [](const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); };
    switch (set.mode) {
    case 1: {
        const int64_t r = set.profileLocation;
        if (r < set.y0 || r > set.y1 || r < 0 || r >= int64_t(height)) {
            clearChannel(c);
            break;
        }
        const int64_t first = r * width + (mirrored ? int64_t(width) - 1 - b.xStart : b.xStart);
        if (bytes == 1)
            storeRun(c, b.xStart, b.xEnd, frame, first, mirrored ? -1 : 1, 1, readByte);
        else
            storeRun(c, b.xStart, b.xEnd, frame, first, mirrored ? -1 : 1, 2, readWord);
        break;
    }
    case 0: {
        if (set.locationX < set.x0 || set.locationX > set.x1 || set.locationY < set.y0
            || set.locationY > set.y1)
            break;
        if (bytes == 1) {
            m_counts.assign(4 * 256, 0);
            for (int64_t r = b.yStart; r < b.yEnd; ++r)
                countBytes(frame + size_t(r) * width, b.xStart, b.xEnd, m_counts.data());
            for (int v = 0; v < 256; ++v)
                m_counts[v] += m_counts[256 + v] + m_counts[512 + v] + m_counts[768 + v];
            foldCounts(c, m_counts.data(), 256);
        } else {
            m_counts.assign(65536, 0);
            for (int64_t r = b.yStart; r < b.yEnd; ++r) {
                const unsigned char* row = frame + size_t(r) * width * 2;
                for (int64_t col = b.xStart; col < b.xEnd; ++col)
                    ++m_counts[readValue(row + col * 2, 2)];
            }
            foldCounts(c, m_counts.data(), 65536);
        }
        set.yMax = std::max<uint32_t>(set.yMax, uint32_t(c.peak));
        break;
    }
    case 2: {
        const int64_t col = set.profileLocation;
        if (col < set.x0 || col > set.x1 || col < 0 || col >= int64_t(width)) {
            clearChannel(c);
            break;
        }
        const int64_t first = (mirrored ? int64_t(height) - 1 - b.yStart : b.yStart) * width + col;
        const int64_t step = mirrored ? -int64_t(width) : int64_t(width);
        if (bytes == 1)
            storeRun(c, b.yStart, b.yEnd, frame, first, step, 1, readByte);
        else
            storeRun(c, b.yStart, b.yEnd, frame, first, step, 2, readWord);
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
        if (r < set.y0 || r > set.y1 || r < 0 || r >= int64_t(height)) {
            for (_HISTOGRAM_CHANNEL& c : set.channels)
                clearChannel(c);
            break;
        }
        const int64_t first = r * width + (mirrored ? int64_t(width) - 1 - b.xStart : b.xStart);
        storeColourRun(to, b.xStart, b.xEnd, frame, first, mirrored ? -1 : 1, bytesPerPixel);
        break;
    }
    case 0: {
        if (set.locationX < set.x0 || set.locationX > set.x1 || set.locationY < set.y0
            || set.locationY > set.y1)
            break;
        m_counts.assign(3 * 256, 0);
        uint32_t* t0 = m_counts.data();
        uint32_t* t1 = t0 + 256;
        uint32_t* t2 = t0 + 512;
        for (int64_t r = b.yStart; r < b.yEnd && b.xStart < b.xEnd; ++r) {
            const unsigned char* p = at(r, b.xStart);
            for (int64_t col = b.xStart; col < b.xEnd; ++col, p += bytesPerPixel) {
                ++t0[p[0]];
                ++t1[p[1]];
                ++t2[p[2]];
            }
        }
        foldCounts(*to[0], t0, 256);
        foldCounts(*to[1], t1, 256);
        foldCounts(*to[2], t2, 256);
        for (const _HISTOGRAM_CHANNEL& c : set.channels)
            set.yMax = std::max<uint32_t>(set.yMax, uint32_t(c.peak));
        break;
    }
    case 2: {
        const int64_t col = set.profileLocation;
        if (col < set.x0 || col > set.x1 || col < 0 || col >= int64_t(width)) {
            for (_HISTOGRAM_CHANNEL& c : set.channels)
                clearChannel(c);
            break;
        }
        const int64_t first = (mirrored ? int64_t(height) - 1 - b.yStart : b.yStart) * width + col;
        storeColourRun(
            to, b.yStart, b.yEnd, frame, first, mirrored ? -int64_t(width) : int64_t(width), bytesPerPixel);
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
