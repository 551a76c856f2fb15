#pragma once

#include "PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixmill {

// A colour-correction matrix in RGB order, 1.0 = unity.
struct ColourMatrix {
    bool enabled = false;
    float m[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
};

// Converts frames between the library's pixel formats on OpenCV. Caller
// buffers are wrapped, not copied; the only intermediate is an 8-bit plane
// for deep or packed sources, kept between calls. Not thread-safe: one
// converter per user at a time.
class PixelConverter {
public:
    // Targets: Mono8, RGB8, BGR8. Sizes are checked by the caller: src holds
    // one whole frame, dst frameBytes(dst) bytes.
    unsigned convert(const PixelFormat& src, const uint8_t* srcData, unsigned width, unsigned height,
        const PixelFormat& dst, uint8_t* dstData, int interpolation, const ColourMatrix* ccm);

    static bool isTargetSupported(const PixelFormat& dst);

    // The high 8 bits of each sample of a deep or packed mono/Bayer frame.
    static void reduceTo8(const PixelFormat& src, const uint8_t* data, size_t pixels, uint8_t* out);
    // Deep or packed mono samples scaled to the full 16-bit range.
    static void expandTo16(const PixelFormat& src, const uint8_t* data, size_t pixels, uint16_t* out);

private:
    unsigned bayerToColour(const PixelFormat& src, const uint8_t* plane, unsigned width, unsigned height,
        const PixelFormat& dst, uint8_t* dstData, int interpolation, const ColourMatrix* ccm);

    // OpenCV's VNG runs on one thread; bands of the frame run it side by side.
    void vngInBands(const uint8_t* plane, int width, int height, int code, uint8_t* dstData, int channels);

    std::vector<uint8_t> m_plane;
    std::vector<uint8_t> m_sourceCopy;
    std::vector<std::vector<uint8_t>> m_bands; // one result per band, kept between calls
};

} // namespace pixmill
