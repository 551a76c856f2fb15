#pragma once

#include "PixelFormat.h"

#include <cstdint>

namespace pixmill {

struct Region {
    unsigned x = 0, y = 0, width = 0, height = 0;
};

struct Ratios {
    unsigned r = 1024, g = 1024, b = 1024;
};

// Grey-world ratios (1024 = 1.0) of an 8-bit Bayer plane (pattern given by
// the format) or an RGB8/BGR8 image, over the region (clamped to the frame).
Ratios measureGreyWorld(
    const PixelFormat& format, const uint8_t* data, unsigned width, unsigned height, Region region);

// Multiplies every sample by its colour's ratio, saturating; in and out may
// be the same buffer.
void applyRatios(const PixelFormat& format, const uint8_t* in, uint8_t* out, unsigned width, unsigned height,
    const Ratios& ratios);

} // namespace pixmill
