#pragma once

#include <VeskByteBuffer.h>
#include <VeskPixelType.h>

#include <cstdint>

// The results of one colour channel: a histogram (one entry per value) or a
// profile (one entry per position) over [start, end], with its statistics.
// The worker hands over no entry of -1 (the mark of one never written, which
// stdev1 and stdev2 turn into 0): the drawing counts on empty entries being
// 0. With nothing counted every statistic is 0.
struct _HISTOGRAM_CHANNEL {
    int32_t* bins = nullptr; // into binBuffer; capacity entries
    int32_t min = -1;
    int32_t max = 0;
    int64_t sum = 0;
    int32_t count = 0;
    int32_t peak = 0;
    float stddev = 0.0f;
    uint32_t start = 0;
    uint32_t end = 0;
    float mean = 0.0f;

    // Grows with the largest range asked for and is never shrunk, so that a
    // 16-bit histogram allocates its 65536 entries once.
    VeskByteBuffer binBuffer;
    uint32_t capacity = 0;
};
using HISTOGRAM_CHANNEL = _HISTOGRAM_CHANNEL;

// Everything one computation needs and produces. The intake writes the
// collecting set under the tool's mutex; the worker computes the display set.
struct _HISTOGRAM_CHANNEL_SET {
    _HISTOGRAM_CHANNEL channels[3]; // grey, red or Y / green or U / blue or V
    uint32_t rangeStart = 0; // X range, inclusive
    uint32_t rangeEnd = 0;
    VeskGvspPixelType pixelType = 0; // of the frame that produced the results
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t mode = 0; // 0 histogram, 1 line profile, 2 column profile, in frame orientation
    uint32_t yMax = 0;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0; // region, inclusive, frame coordinates
    bool fullFrame = false;
    int32_t profileLocation = 0; // frame row (mode 1) or column (mode 2)
    int32_t locationX = 0, locationY = 0; // histogram mode
    uint32_t rotation = 0; // of the camera view, degrees

    // The scalar fields (not the channels) of another set.
    void CopyParameters(const _HISTOGRAM_CHANNEL_SET& o)
    {
        rangeStart = o.rangeStart;
        rangeEnd = o.rangeEnd;
        pixelType = o.pixelType;
        width = o.width;
        height = o.height;
        mode = o.mode;
        yMax = o.yMax;
        x0 = o.x0;
        y0 = o.y0;
        x1 = o.x1;
        y1 = o.y1;
        fullFrame = o.fullFrame;
        profileLocation = o.profileLocation;
        locationX = o.locationX;
        locationY = o.locationY;
        rotation = o.rotation;
    }
};
using HISTOGRAM_CHANNEL_SET = _HISTOGRAM_CHANNEL_SET;

namespace VeskHistogram {
// The four-byte colour format the worker computes (bytes B, G, R, A).
constexpr VeskGvspPixelType BGRA8 = 0x02200017;
// Entries of one channel at most: a 16-bit histogram.
constexpr uint32_t kMaxBins = 65536;
} // namespace VeskHistogram

// The X range the curves are drawn over, sent with them to the overlay.
struct _DataRange_ {
    double lower = 0.0;
    double upper = 0.0;
    bool operator==(const _DataRange_& o) const { return lower == o.lower && upper == o.upper; }
    bool operator!=(const _DataRange_& o) const { return !(*this == o); }
};
