/*
 * Describes how each supported pixel type lies in memory and how many bytes a frame of it takes. A
 * type code is looked up in one constant table, and the entry found supplies the kind, depth,
 * mosaic and YUV byte order that frameBytes and PixelConverter branch on.
 */
#include "PixelFormat.h"

#include "Pixmill.h"

namespace pixmill {

namespace {

using K = FormatKind;
using P = CfaPattern;

// Columns are type code, kind, significant bits, mosaic and whether YUV is in UYVY order. The kind
// gives the storage, not the depth: Mono12 is Mono16 with 12 bits, from which
// PixelConverter::reduceTo8 gets its shift of 12 - 8 = 4. BayerRBGG8 has no CfaPattern because its
// own kind selects a separate demosaic.
const PixelFormat kFormats[] = {
    { VESK_PIXEL_TYPE_Mono8, K::Mono8, 8, P::None, false },
    { VESK_PIXEL_TYPE_Mono10, K::Mono16, 10, P::None, false },
    { VESK_PIXEL_TYPE_Mono12, K::Mono16, 12, P::None, false },
    { VESK_PIXEL_TYPE_Mono10_Packed, K::MonoPacked, 10, P::None, false },
    { VESK_PIXEL_TYPE_Mono12_Packed, K::MonoPacked, 12, P::None, false },
    { VESK_PIXEL_TYPE_BayerGR8, K::Bayer8, 8, P::GR, false },
    { VESK_PIXEL_TYPE_BayerRG8, K::Bayer8, 8, P::RG, false },
    { VESK_PIXEL_TYPE_BayerGB8, K::Bayer8, 8, P::GB, false },
    { VESK_PIXEL_TYPE_BayerBG8, K::Bayer8, 8, P::BG, false },
    { VESK_PIXEL_TYPE_BayerGB10, K::Bayer16, 10, P::GB, false },
    { VESK_PIXEL_TYPE_BayerGB10_Packed, K::BayerPacked, 10, P::GB, false },
    { VESK_PIXEL_TYPE_BayerBG10, K::Bayer16, 10, P::BG, false },
    { VESK_PIXEL_TYPE_BayerBG10_Packed, K::BayerPacked, 10, P::BG, false },
    { VESK_PIXEL_TYPE_BayerRG10, K::Bayer16, 10, P::RG, false },
    { VESK_PIXEL_TYPE_BayerRG10_Packed, K::BayerPacked, 10, P::RG, false },
    { VESK_PIXEL_TYPE_BayerGR10, K::Bayer16, 10, P::GR, false },
    { VESK_PIXEL_TYPE_BayerGR10_Packed, K::BayerPacked, 10, P::GR, false },
    { VESK_PIXEL_TYPE_BayerGB12, K::Bayer16, 12, P::GB, false },
    { VESK_PIXEL_TYPE_BayerGB12_Packed, K::BayerPacked, 12, P::GB, false },
    { VESK_PIXEL_TYPE_BayerBG12, K::Bayer16, 12, P::BG, false },
    { VESK_PIXEL_TYPE_BayerBG12_Packed, K::BayerPacked, 12, P::BG, false },
    { VESK_PIXEL_TYPE_BayerRG12, K::Bayer16, 12, P::RG, false },
    { VESK_PIXEL_TYPE_BayerRG12_Packed, K::BayerPacked, 12, P::RG, false },
    { VESK_PIXEL_TYPE_BayerGR12, K::Bayer16, 12, P::GR, false },
    { VESK_PIXEL_TYPE_BayerGR12_Packed, K::BayerPacked, 12, P::GR, false },
    { VESK_PIXEL_TYPE_YUV422_Packed, K::Yuv422, 8, P::None, true },
    { VESK_PIXEL_TYPE_YUV422_YUYV_Packed, K::Yuv422, 8, P::None, false },
    { VESK_PIXEL_TYPE_RGB8, K::Rgb8, 8, P::None, false },
    { VESK_PIXEL_TYPE_BGR8, K::Bgr8, 8, P::None, false },
    { VESK_PIXEL_TYPE_RGBA8, K::Rgba8, 8, P::None, false },
    { VESK_PIXEL_TYPE_Mono16, K::Mono16, 16, P::None, false },
    { VESK_PIXEL_TYPE_BGRA8, K::Bgra8, 8, P::None, false },
    { VESK_PIXEL_TYPE_BayerGR16, K::Bayer16, 16, P::GR, false },
    { VESK_PIXEL_TYPE_BayerRG16, K::Bayer16, 16, P::RG, false },
    { VESK_PIXEL_TYPE_BayerGB16, K::Bayer16, 16, P::GB, false },
    { VESK_PIXEL_TYPE_BayerBG16, K::Bayer16, 16, P::BG, false },
    { VESK_PIXEL_TYPE_BayerRBGG8, K::BayerRbgg8, 8, P::None, false },
};

} // namespace

// Linear search; returns null for a code not in the table, so callers must test the result. The
// pointer refers to static storage and is never to be freed.
const PixelFormat* pixelFormat(int type)
{
    for (const PixelFormat& f : kFormats) {
        if (f.type == type)
            return &f;
    }
    return nullptr;
}

// Rows are taken as contiguous, with no padding at their ends.
uint64_t frameBytes(const PixelFormat& format, uint64_t width, uint64_t height)
{
    const uint64_t pixels = width * height;
    switch (format.kind) {
    case K::Mono8:
    case K::Bayer8:
    case K::BayerRbgg8:
        return pixels;
    case K::Mono16:
    case K::Bayer16:
    // Two neighbouring pixels share their chroma in four bytes, which averages two per pixel.
    case K::Yuv422:
        return pixels * 2;
    case K::MonoPacked:
    case K::BayerPacked:
        // Two pixels take three bytes, rounded up over the whole frame and not per row. Five
        // pixels give (15 + 1) / 2 = 8: two full groups of 3, plus 2 bytes for the last pixel,
        // whose low bits expandTo16 reads from the second.
        return (pixels * 3 + 1) / 2;
    case K::Rgb8:
    case K::Bgr8:
        return pixels * 3;
    case K::Rgba8:
    case K::Bgra8:
        return pixels * 4;
    }
    // Reached only for a kind outside the cases above; 0 then means the size is unknown.
    return 0;
}

} // namespace pixmill
