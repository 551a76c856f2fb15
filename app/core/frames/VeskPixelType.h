/*
 * Names the 64-bit codes by which the export code chooses how to read a frame. In the codes from
 * Mono8 to YUV422_YUYV_Packed, the third and fourth hex digits give the bits a pixel takes in the
 * stream: 08 is 8, 0C is 12, 10 is 16, 18 is 24 and 20 is 32. Formats that differ only in sample
 * depth can therefore share a size, as Mono10 and Mono16 do.
 */
#pragma once

#include <cstdint>

// Stream pixel formats as the cameras send them (GigE Vision GVSP codes).
// They are handled as 64-bit values everywhere: the JPEG code has its top
// bit set and the frame description carries a 64-bit field.
using VeskGvspPixelType = int64_t;

namespace VeskPixel {
// Negative, so it can never equal one of the codes below, which are all positive.
constexpr VeskGvspPixelType Undefined = -1;
constexpr VeskGvspPixelType Mono8 = 0x01080001;
constexpr VeskGvspPixelType Mono10 = 0x01100003;
// Packed to 12 bits per pixel: 1000 pixels take 1500 bytes here and 2000 as Mono10.
constexpr VeskGvspPixelType Mono10_Packed = 0x010C0004;
constexpr VeskGvspPixelType Mono12 = 0x01100005;
constexpr VeskGvspPixelType Mono12_Packed = 0x010C0006;
constexpr VeskGvspPixelType Mono14 = 0x01100025;
constexpr VeskGvspPixelType Mono16 = 0x01100007;
constexpr VeskGvspPixelType BayerGR8 = 0x01080008;
constexpr VeskGvspPixelType BayerRG8 = 0x01080009;
constexpr VeskGvspPixelType BayerGB8 = 0x0108000A;
constexpr VeskGvspPixelType BayerBG8 = 0x0108000B;
constexpr VeskGvspPixelType BayerRBGG8 = 0x01080046;
constexpr VeskGvspPixelType BayerGR10 = 0x0110000C;
constexpr VeskGvspPixelType BayerRG10 = 0x0110000D;
constexpr VeskGvspPixelType BayerGB10 = 0x0110000E;
constexpr VeskGvspPixelType BayerBG10 = 0x0110000F;
constexpr VeskGvspPixelType BayerGR12 = 0x01100010;
constexpr VeskGvspPixelType BayerRG12 = 0x01100011;
constexpr VeskGvspPixelType BayerGB12 = 0x01100012;
constexpr VeskGvspPixelType BayerBG12 = 0x01100013;
constexpr VeskGvspPixelType BayerGR10_Packed = 0x010C0026;
constexpr VeskGvspPixelType BayerRG10_Packed = 0x010C0027;
constexpr VeskGvspPixelType BayerGB10_Packed = 0x010C0028;
constexpr VeskGvspPixelType BayerBG10_Packed = 0x010C0029;
constexpr VeskGvspPixelType BayerGR12_Packed = 0x010C002A;
constexpr VeskGvspPixelType BayerRG12_Packed = 0x010C002B;
constexpr VeskGvspPixelType BayerGB12_Packed = 0x010C002C;
constexpr VeskGvspPixelType BayerBG12_Packed = 0x010C002D;
constexpr VeskGvspPixelType BayerGR16 = 0x0110002E;
constexpr VeskGvspPixelType BayerRG16 = 0x0110002F;
constexpr VeskGvspPixelType BayerGB16 = 0x01100030;
constexpr VeskGvspPixelType BayerBG16 = 0x01100031;
constexpr VeskGvspPixelType RGB8 = 0x02180014;
constexpr VeskGvspPixelType BGR8 = 0x02180015;
constexpr VeskGvspPixelType RGBA8 = 0x02200016;
constexpr VeskGvspPixelType YUV422_Packed = 0x0210001F;
constexpr VeskGvspPixelType YUV422_YUYV_Packed = 0x02100032;
// As a 64-bit value this stays positive, 2149056513; a 32-bit signed integer would turn it
// negative, and comparisons with this constant would fail.
constexpr VeskGvspPixelType Jpeg = 0x80180001;
} // namespace VeskPixel
