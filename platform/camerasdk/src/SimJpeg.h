#pragma once

#include <cstdint>
#include <vector>

// Baseline JPEG of an RGB frame, for the cameras that stream JPEG.
class SimJpeg {
public:
    static std::vector<uint8_t> encodeRgb(const uint8_t* rgb, uint32_t width, uint32_t height, int quality);
};
