/*
 * Computes a synthetic height for a pixel and encodes it in the depth and point formats that
 * handles() accepts. fill() walks the frame row by row, asks height() for a value or a miss, and
 * hands the result to the small byte writers, so a new format needs a case in both handles() and
 * fill(). No state is kept, so the same size and format give the same bytes.
 */
#include "SimScene3D.h"

#include <VeskCameraControl.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

void putBigEndian(uint8_t* dst, uint32_t v)
{
    dst[0] = uint8_t(v >> 24);
    dst[1] = uint8_t(v >> 16);
    dst[2] = uint8_t(v >> 8);
    dst[3] = uint8_t(v);
}

// Copies the value in the host's byte order and moves the caller's pointer past it; memcpy spares
// dst any alignment demand.
template <typename T> void put(uint8_t*& dst, T v)
{
    std::memcpy(dst, &v, sizeof v);
    dst += sizeof v;
}

} // namespace

bool SimScene3D::height(uint32_t x, uint32_t y, uint32_t width, uint32_t height, int32_t* micrometres)
{
    const uint32_t patchX = width / 8, patchY = height / 8;
    // The minimum of 1 keeps an invalid sample in tiny frames: at width 80 the patch is columns 10
    // to 17, at width 5 just column 0.
    const uint32_t patchW = width / 10 ? width / 10 : 1, patchH = height / 10 ? height / 10 : 1;
    if (x >= patchX && x < patchX + patchW && y >= patchY && y < patchY + patchH)
        return false;
    const double u = (x + 0.5) / width, v = (y + 0.5) / height;
    double z = 500 + 1000 * u + 500 * v;
    const double dx = double(x) + 0.5 - width / 2.0, dy = double(y) + 0.5 - height / 2.0;
    const double r = (width < height ? width : height) / 4.0;
    const double d2 = dx * dx + dy * dy;
    // Inside the radius the root is of a positive number, so the bump rises smoothly from 0 at its
    // rim towards 2000 at the centre.
    if (r > 0 && d2 < r * r)
        z += 2000 * std::sqrt(1 - d2 / (r * r));
    *micrometres = int32_t(std::lround(z));
    return true;
}

bool SimScene3D::handles(uint32_t pixelType)
{
    switch (pixelType) {
    case VESK_PIXEL_Mono12:
    case VESK_PIXEL_Mono16:
    case VESK_PIXEL_Coord3D_C16:
    case VESK_PIXEL_C32:
    case VESK_PIXEL_Coord3D_ABC16:
    case VESK_PIXEL_Coord3D_ABC32f:
    case VESK_PIXEL_Coord3D_ABC32f_Planar:
    case VESK_PIXEL_ABC32:
        return true;
    default:
        return false;
    }
}

bool SimScene3D::fill(uint8_t* dst, uint32_t type, uint32_t width, uint32_t height)
{
    // Room in dst is not checked: a pixel takes 2 bytes in the first three formats, 4 in C32, 6 in
    // ABC16 and 12 in the others.
    if (!dst || !handles(type))
        return false;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            int32_t z = 0;
            const bool valid = SimScene3D::height(x, y, width, height, &z);
            const int32_t px = int32_t(x) * kPitchUm, py = int32_t(y) * kPitchUm;
            switch (type) {
            case VESK_PIXEL_Mono12:
            case VESK_PIXEL_Mono16:
            case VESK_PIXEL_Coord3D_C16:
                // Heights stay far below 32767, so the cast keeps them and -32768 can only mean an
                // invalid sample.
                put<int16_t>(dst, valid ? int16_t(z) : int16_t(-32768));
                break;
            case VESK_PIXEL_C32:
                put<int32_t>(dst, valid ? z : INT32_MIN);
                break;
            case VESK_PIXEL_Coord3D_ABC16:
                put<int16_t>(dst, valid ? int16_t(px) : int16_t(-32768));
                put<int16_t>(dst, valid ? int16_t(py) : int16_t(-32768));
                put<int16_t>(dst, valid ? int16_t(z) : int16_t(-32768));
                break;
            case VESK_PIXEL_Coord3D_ABC32f:
                put<float>(dst, valid ? float(px) : 0.0f);
                put<float>(dst, float(py));
                put<float>(dst, valid ? float(z) : 0.0f);
                break;
            case VESK_PIXEL_Coord3D_ABC32f_Planar: {
                const int32_t words[3] = { px, py, z };
                for (int32_t w : words) {
                    // The value goes into the upper 16 bits, so 20 is stored as the bytes 00 14 00
                    // 00. The words of one point lie side by side, and putBigEndian leaves the
                    // pointer to be advanced here.
                    putBigEndian(dst, valid ? uint32_t(w) << 16 : 0xFFFFFFFFu);
                    dst += 4;
                }
                break;
            }
            case VESK_PIXEL_ABC32:
                put<int32_t>(dst, valid ? px : 0);
                put<int32_t>(dst, valid ? py : 0);
                put<int32_t>(dst, valid ? z : 0);
                break;
            }
        }
    return true;
}
