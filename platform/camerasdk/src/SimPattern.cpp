#include "SimPattern.h"

#include <VeskCameraControl.h>

#include <cstring>

bool SimPattern::isRaw(uint32_t pixelType)
{
    return (pixelType & VESK_PIXEL_HB_FLAG) == 0 || pixelType == VESK_PIXEL_C32 || pixelType == VESK_PIXEL_ABC32;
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

void SimPattern::prepare(uint32_t pixelType, uint32_t width, uint32_t height)
{
    size_t bytes = frameBytes(pixelType, width, height);
    m_ramp.resize(bytes + kStep * kPeriod);
    for (size_t j = 0; j < m_ramp.size(); ++j)
        m_ramp[j] = rampByte(j);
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
        for (uint32_t y = 0; y < height; ++y) {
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
