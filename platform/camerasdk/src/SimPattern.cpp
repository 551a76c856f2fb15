#include "SimPattern.h"

#include <VeskCameraControl.h>

#include <cstring>

bool SimPattern::isRaw(uint32_t pixelType)
{
    return (pixelType & VESK_PIXEL_HB_FLAG) == 0 || pixelType == VESK_PIXEL_C32
        || pixelType == VESK_PIXEL_ABC32;
}

size_t SimPattern::frameBytes(uint32_t pixelType, uint32_t width, uint32_t height)
{
    if (!isRaw(pixelType))
        return 0;
    uint32_t bits = (pixelType >> 16) & 0xFF;
    return (size_t(width) * height * bits + 7) / 8;
}

// Ramp byte j: bands of one step's width, rising by one per band, so
// consecutive frames look like the bands sliding to the left.
static inline uint8_t rampByte(size_t j)
{
    return uint8_t(j / SimPattern::kStep);
}

uint8_t SimPattern::firstByte(uint32_t, uint32_t, uint64_t index)
{
    return rampByte((index % kPeriod) * kStep);
}

int SimPattern::valueBits(uint32_t pixelType)
{
    switch (pixelType) {
    case VESK_PIXEL_Mono10:
    case VESK_PIXEL_Mono10_Packed:
    case VESK_PIXEL_BayerGR10:
    case VESK_PIXEL_BayerRG10:
    case VESK_PIXEL_BayerGB10:
    case VESK_PIXEL_BayerBG10:
    case VESK_PIXEL_BayerGR10_Packed:
    case VESK_PIXEL_BayerRG10_Packed:
    case VESK_PIXEL_BayerGB10_Packed:
    case VESK_PIXEL_BayerBG10_Packed:
        return 10;
    case VESK_PIXEL_Mono12:
    case VESK_PIXEL_Mono12_Packed:
    case VESK_PIXEL_BayerGR12:
    case VESK_PIXEL_BayerRG12:
    case VESK_PIXEL_BayerGB12:
    case VESK_PIXEL_BayerBG12:
    case VESK_PIXEL_BayerGR12_Packed:
    case VESK_PIXEL_BayerRG12_Packed:
    case VESK_PIXEL_BayerGB12_Packed:
    case VESK_PIXEL_BayerBG12_Packed:
        return 12;
    default:
        return int(VESK_PIXEL_BITS(pixelType));
    }
}

void SimPattern::prepare(uint32_t pixelType, uint32_t width, uint32_t height)
{
    size_t bytes = frameBytes(pixelType, width, height);
    m_ramp.resize(bytes + kStep * kPeriod);
    for (size_t j = 0; j < m_ramp.size(); ++j)
        m_ramp[j] = rampByte(j);
    // A 10- or 12-bit value in a 16-bit word, as a camera sends it: the
    // word's high byte keeps only the value's top bits, so no value passes
    // the format's maximum. Frames start on even bytes (the step is even),
    // so the odd bytes are always high bytes; the low bytes, the frames'
    // first byte among them, stay the ramp's.
    const int bits = valueBits(pixelType);
    if (VESK_PIXEL_BITS(pixelType) == 16 && bits < 16) {
        for (size_t j = 1; j < m_ramp.size(); j += 2)
            m_ramp[j] = uint8_t(m_ramp[j] >> (16 - bits));
    }
    m_type = pixelType;
    m_width = width;
    m_height = height;
}

void SimPattern::fill(uint8_t* dst, uint32_t pixelType, uint32_t width, uint32_t height, uint64_t index)
{
    size_t bytes = frameBytes(pixelType, width, height);
    if (!dst || bytes == 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_type != pixelType || m_width != width || m_height != height || m_ramp.size() < bytes)
        prepare(pixelType, width, height);
    std::memcpy(dst, m_ramp.data() + (index % kPeriod) * kStep, bytes);
}

bool SimPattern::hasGradient(uint32_t pixelType)
{
    switch (pixelType) {
    case VESK_PIXEL_Mono8:
    case VESK_PIXEL_Mono10:
    case VESK_PIXEL_Mono10_Packed:
    case VESK_PIXEL_Mono12:
    case VESK_PIXEL_Mono12_Packed:
    case VESK_PIXEL_Mono16:
    case VESK_PIXEL_BayerGR8:
    case VESK_PIXEL_BayerRG8:
    case VESK_PIXEL_BayerGB8:
    case VESK_PIXEL_BayerBG8:
    case VESK_PIXEL_RGB8_Packed:
    case VESK_PIXEL_BGR8_Packed:
        return true;
    default:
        return false;
    }
}

uint8_t SimPattern::gradientValue(int c, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    auto ramp = [](uint32_t at, uint32_t size) {
        return size > 1 ? uint8_t((uint64_t(at) * 255 + (size - 1) / 2) / (size - 1)) : uint8_t(0);
    };
    if (c == 0)
        return ramp(x, width);
    if (c == 1)
        return ramp(y, height);
    return uint8_t(255 - ramp(x, width));
}

uint32_t SimPattern::monoGradientValue(uint32_t pixelType, uint32_t x, uint32_t width)
{
    const uint64_t maxValue = (uint64_t(1) << valueBits(pixelType)) - 1;
    return width > 1 ? uint32_t((uint64_t(x) * maxValue + (width - 1) / 2) / (width - 1)) : 0u;
}

// The mono ramp of a format of more than 8 bits: 16-bit words (little
// endian, the value in the low bits), or two pixels in three bytes for the
// packed forms (the high 8 bits of each pixel in bytes 0 and 2, the low bits
// in byte 1: 12-bit pixel 0 in bits 0-3 and pixel 1 in bits 4-7, 10-bit
// pixel 0 in bits 0-1 and pixel 1 in bits 4-5).
static void fillWideMono(uint8_t* out, uint32_t pixelType, uint32_t width, uint32_t height)
{
    const int bits = SimPattern::valueBits(pixelType);
    const bool packed = VESK_PIXEL_BITS(pixelType) != 16;
    const size_t pixels = size_t(width) * height;
    auto value
        = [&](size_t i) { return SimPattern::monoGradientValue(pixelType, uint32_t(i % width), width); };
    if (!packed) {
        for (size_t i = 0; i < pixels; ++i) {
            const uint32_t v = value(i);
            out[2 * i] = uint8_t(v & 0xFF);
            out[2 * i + 1] = uint8_t(v >> 8);
        }
        return;
    }
    const int low = bits - 8;
    const uint32_t lowMask = (1u << low) - 1;
    for (size_t i = 0; i < pixels; i += 2) {
        uint8_t* group = out + 3 * (i / 2);
        const uint32_t v0 = value(i);
        group[0] = uint8_t(v0 >> low);
        group[1] = uint8_t(v0 & lowMask);
        if (i + 1 < pixels) {
            const uint32_t v1 = value(i + 1);
            group[2] = uint8_t(v1 >> low);
            group[1] = uint8_t(group[1] | ((v1 & lowMask) << 4));
        }
    }
}

bool SimPattern::fillGradient(uint8_t* dst, uint32_t pixelType, uint32_t width, uint32_t height)
{
    if (!dst || !hasGradient(pixelType))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_gradientType != pixelType || m_gradientWidth != width || m_gradientHeight != height) {
        m_gradient.assign(frameBytes(pixelType, width, height), 0);
        // The colour of each Bayer site: the first two letters name the
        // even row, the last two the odd row.
        int mosaic[2][2] = { { 0, 1 }, { 1, 2 } };
        if (pixelType == VESK_PIXEL_BayerGR8)
            mosaic[0][0] = 1, mosaic[0][1] = 0, mosaic[1][0] = 2, mosaic[1][1] = 1;
        else if (pixelType == VESK_PIXEL_BayerGB8)
            mosaic[0][0] = 1, mosaic[0][1] = 2, mosaic[1][0] = 0, mosaic[1][1] = 1;
        else if (pixelType == VESK_PIXEL_BayerBG8)
            mosaic[0][0] = 2, mosaic[0][1] = 1, mosaic[1][0] = 1, mosaic[1][1] = 0;
        uint8_t* out = m_gradient.data();
        // Every other format with a gradient has 8 bits a channel.
        const bool wideMono = VESK_PIXEL_BITS(pixelType) > 8 && (pixelType >> 24) == 0x01;
        if (wideMono)
            fillWideMono(out, pixelType, width, height);
        for (uint32_t y = 0; y < height && !wideMono; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                switch (pixelType) {
                case VESK_PIXEL_Mono8:
                    *out++ = gradientValue(0, x, y, width, height);
                    break;
                case VESK_PIXEL_RGB8_Packed:
                case VESK_PIXEL_BGR8_Packed:
                    for (int c = 0; c < 3; ++c) {
                        const int channel = pixelType == VESK_PIXEL_RGB8_Packed ? c : 2 - c;
                        *out++ = gradientValue(channel, x, y, width, height);
                    }
                    break;
                default:
                    *out++ = gradientValue(mosaic[y % 2][x % 2], x, y, width, height);
                    break;
                }
            }
        }
        m_gradientType = pixelType;
        m_gradientWidth = width;
        m_gradientHeight = height;
    }
    std::memcpy(dst, m_gradient.data(), m_gradient.size());
    return true;
}
