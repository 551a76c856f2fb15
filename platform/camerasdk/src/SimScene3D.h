#pragma once

#include <cstddef>
#include <cstdint>

// The one scene the virtual 3D cameras see: a tilted plane with a
// spherical bump in the middle and a patch without valid samples near the
// upper left corner, in whole micrometres (at most 4000, so that even
// Mono12 holds it). A depth image samples it per pixel; a profile frame
// takes line y of it, with points spaced kPitchUm apart in x and y.
class SimScene3D {
public:
    static constexpr int kPitchUm = 20;

    // Height at pixel (x, y) of a width x height frame; false where the
    // sample is invalid.
    static bool height(uint32_t x, uint32_t y, uint32_t width, uint32_t height, int32_t* micrometres);
    static bool handles(uint32_t pixelType);
    // Writes the frame in the format (SimPattern::frameBytes bytes); false
    // for formats the scene has no encoding in.
    static bool fill(uint8_t* dst, uint32_t pixelType, uint32_t width, uint32_t height);
};
