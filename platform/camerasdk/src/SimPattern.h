#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// Moving test pattern of one pixel format and frame size. The bytes of a
// long diagonal ramp are computed once; frame k is a copy starting k steps
// further into it, so producing a frame costs one memcpy.
class SimPattern {
public:
    // Bytes one frame needs (0 for JPEG and HB types, which are not raw).
    static size_t frameBytes(uint32_t pixelType, uint32_t width, uint32_t height);
    static bool isRaw(uint32_t pixelType);

    // Writes frame `index` into dst (frameBytes bytes). Thread-safe.
    void fill(uint8_t* dst, uint32_t pixelType, uint32_t width, uint32_t height, uint64_t index);
    // The value of the first byte of frame `index` (for checks).
    static uint8_t firstByte(uint32_t pixelType, uint32_t width, uint64_t index);

    // The bits of a pixel value the format carries: 10 or 12 for the 10-
    // and 12-bit formats (also when each value fills a 16-bit word), else
    // the format's bits per pixel.
    static int valueBits(uint32_t pixelType);

    // The still picture of the "Gradient" test pattern: red rises from the
    // left edge (0) to the right edge (255), green from the top edge to the
    // bottom edge and blue falls from left to right, so every pixel tells
    // where in the frame it lies. Mono8 carries the red ramp, the 10-, 12-
    // and 16-bit mono formats (packed or not) the same ramp over their whole
    // range (0 to 1023, 4095 or 65535), Bayer 8-bit formats sample the three
    // ramps in their mosaic. Writes frameBytes bytes and returns true; false
    // (nothing written) for other formats. Thread-safe.
    bool fillGradient(uint8_t* dst, uint32_t pixelType, uint32_t width, uint32_t height);
    static bool hasGradient(uint32_t pixelType);
    // The gradient's colour channel c (0 red, 1 green, 2 blue) at (x, y).
    static uint8_t gradientValue(int c, uint32_t x, uint32_t y, uint32_t width, uint32_t height);
    // The mono ramp's value in column x of a 10-, 12- or 16-bit format.
    static uint32_t monoGradientValue(uint32_t pixelType, uint32_t x, uint32_t width);

    // Step between frames, in bytes of the ramp: a multiple of every pixel
    // group size (1, 2, 3, 4, 6 bytes).
    static constexpr size_t kStep = 12;
    static constexpr size_t kPeriod = 256;

private:
    void prepare(uint32_t pixelType, uint32_t width, uint32_t height);

    std::mutex m_mutex;
    uint32_t m_type = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<uint8_t> m_ramp;
    // The gradient of the last format and size asked for.
    uint32_t m_gradientType = 0;
    uint32_t m_gradientWidth = 0;
    uint32_t m_gradientHeight = 0;
    std::vector<uint8_t> m_gradient;
};
