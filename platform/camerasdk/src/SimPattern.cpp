#include "SimPattern.h"

#include <cstring>

bool SimPattern::isRaw(uint32_t pixelType)
{
    return (pixelType & 0x80000000u) == 0;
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
