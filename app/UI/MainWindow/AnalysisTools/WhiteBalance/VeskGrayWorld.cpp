#include "VeskGrayWorld.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Row flag a and column flag b of each rgb2bayer pattern's first row; the
// four words after them are unused.
const int gStreamOrder[4][6] = {
    { 1, 0, 0, 0, 0, 0 },
    { 1, 1, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 0, 0 },
    { 0, 1, 0, 0, 0, 0 },
};

// Channel (0 red, 1 green, 2 blue) of a sample, by (column & 1) + 2b + 4a.
const int gPixelCell[8] = { 2, 1, 1, 2, 0, 1, 1, 0 };

enum Channel { Red = 0, Green = 1, Blue = 2 };

// The channels of a 2 x 2 cell: top-left, top-right, bottom-left,
// bottom-right; false for any format but the four 8-bit Bayer ones.
bool cellPhase(VeskGvspPixelType format, int phase[4])
{
    static const int gr[4] = { Green, Red, Blue, Green };
    static const int rg[4] = { Red, Green, Green, Blue };
    static const int gb[4] = { Green, Blue, Red, Green };
    static const int bg[4] = { Blue, Green, Green, Red };
    const int* table = nullptr;
    switch (format) {
    case VeskPixel::BayerGR8:
        table = gr;
        break;
    case VeskPixel::BayerRG8:
        table = rg;
        break;
    case VeskPixel::BayerGB8:
        table = gb;
        break;
    case VeskPixel::BayerBG8:
        table = bg;
        break;
    default:
        return false;
    }
    std::copy(table, table + 4, phase);
    return true;
}

// The single-precision product clipped to a byte; a negative or
// not-a-number product gives 0 (never a float-to-int conversion out of range).
inline unsigned char scaled(unsigned char value, float gain)
{
    const float product = float(value) * gain;
    if (product > 255.0f)
        return 255;
    if (!(product > 0.0f))
        return 0;
    return static_cast<unsigned char>(product);
}

} // namespace

int GetSupportBayerPixelFormat(VeskGvspPixelType format)
{
    switch (format) {
    case VeskPixel::BayerGR8:
    case VeskPixel::BayerGR10:
    case VeskPixel::BayerGR12:
    case VeskPixel::BayerGR10_Packed:
    case VeskPixel::BayerGR12_Packed:
    case VeskPixel::BayerGR16:
        return 5;
    case VeskPixel::BayerRG8:
    case VeskPixel::BayerRG10:
    case VeskPixel::BayerRG12:
    case VeskPixel::BayerRG10_Packed:
    case VeskPixel::BayerRG12_Packed:
    case VeskPixel::BayerRG16:
        return 6;
    case VeskPixel::BayerGB8:
    case VeskPixel::BayerGB10:
    case VeskPixel::BayerGB12:
    case VeskPixel::BayerGB10_Packed:
    case VeskPixel::BayerGB12_Packed:
    case VeskPixel::BayerGB16:
        return 7;
    case VeskPixel::BayerBG8:
    case VeskPixel::BayerBG10:
    case VeskPixel::BayerBG12:
    case VeskPixel::BayerBG10_Packed:
    case VeskPixel::BayerBG12_Packed:
    case VeskPixel::BayerBG16:
        return 8;
    default:
        return -1;
    }
}

void gray_awb_gain_rgb(unsigned char* data, int height, int width, int rowStart, int rowEnd, int colStart,
    int colEnd, float& gainR, float& gainG, float& gainB)
{
    rowStart = std::max(rowStart, 0);
    rowEnd = std::min(rowEnd, height);
    colStart = std::max(colStart, 0);
    colEnd = std::min(colEnd, width);
    if (rowEnd <= rowStart || !data) {
        gainR = gainG = gainB = 0.0f;
        return;
    }
    // Integer sums, as exact as sums in double (every partial sum of the
    // bytes of a frame is far below 2^53) and quicker: 16 pixels (48 bytes)
    // at a time go into 48 lanes, which the compiler adds as vectors; lane j
    // holds channel j % 3. The lanes are emptied before 255 x their adds
    // could overflow 32 bits.
    constexpr std::size_t kLanes = 48;
    constexpr std::size_t kFlushBlocks = std::size_t(1) << 24;
    std::uint64_t sums[3] = { 0, 0, 0 };
    const std::size_t bytes = colEnd > colStart ? std::size_t(colEnd - colStart) * 3u : 0u;
    for (int r = rowStart; r < rowEnd && bytes > 0; ++r) {
        const unsigned char* p = data + (std::size_t(r) * std::size_t(width) + std::size_t(colStart)) * 3u;
        std::size_t i = 0;
        while (i + kLanes <= bytes) {
            std::uint32_t lanes[kLanes] = {};
            const std::size_t stop = i + std::min((bytes - i) / kLanes, kFlushBlocks) * kLanes;
            for (; i < stop; i += kLanes) {
                for (std::size_t j = 0; j < kLanes; ++j)
                    lanes[j] += p[i + j];
            }
            for (std::size_t j = 0; j < kLanes; ++j)
                sums[j % 3] += lanes[j];
        }
        for (; i < bytes; ++i)
            sums[i % 3] += p[i];
    }
    const double red = double(sums[0]);
    const double green = double(sums[1]);
    const double blue = double(sums[2]);
    gainR = red > 0.0 ? float(green / red) : 0.0f;
    gainG = green > 0.0 ? 1.0f : 0.0f;
    gainB = blue > 0.0 ? float(green / blue) : 0.0f;
}

void gray_awb_correct_rgb(unsigned char* data, int height, int width, float gainR, float gainG, float gainB)
{
    if (!data || height <= 0 || width <= 0)
        return;
    const std::size_t pixels = std::size_t(height) * std::size_t(width);
    unsigned char* p = data;
    for (std::size_t i = 0; i < pixels; ++i, p += 3) {
        p[0] = scaled(p[0], gainR);
        p[1] = scaled(p[1], gainG);
        p[2] = scaled(p[2], gainB);
    }
}

void gray_awb_gain(unsigned char* data, int height, int width, int rowStart, int rowEnd, int colStart,
    int colEnd, float& gainR, float& gainG, float& gainB, VeskGvspPixelType format)
{
    double sums[3] = { 0.0, 0.0, 0.0 };
    int phase[4];
    if (data && cellPhase(format, phase)) {
        // A start before the image would read before the buffer: the region
        // begins at the first row and column at the least.
        rowStart = std::max(rowStart, 0);
        colStart = std::max(colStart, 0);
        rowStart += rowStart & 1;
        colStart += colStart & 1;
        for (int r = rowStart; r < rowEnd && r + 1 < height; r += 2) {
            const unsigned char* top = data + std::size_t(r) * std::size_t(width);
            const unsigned char* bottom = top + width;
            for (int c = colStart; c < colEnd && c + 1 < width; c += 2) {
                sums[phase[0]] += top[c];
                sums[phase[1]] += top[c + 1];
                sums[phase[2]] += bottom[c];
                sums[phase[3]] += bottom[c + 1];
            }
        }
    }
    const double avg = (sums[Red] + sums[Green] + sums[Blue]) * 0.25;
    gainR = float(avg / sums[Red]);
    gainG = float(2.0 * avg / sums[Green]);
    gainB = float(avg / sums[Blue]);
}

void gray_awb_correct(unsigned char* data, int height, int width, float gainR, float gainG, float gainB,
    VeskGvspPixelType format)
{
    int phase[4];
    if (!data || !cellPhase(format, phase))
        return;
    const float gains[3] = { gainR, gainG, gainB };
    for (int r = 0; r + 1 < height; r += 2) {
        unsigned char* top = data + std::size_t(r) * std::size_t(width);
        unsigned char* bottom = top + width;
        for (int c = 0; c + 1 < width; c += 2) {
            top[c] = scaled(top[c], gains[phase[0]]);
            top[c + 1] = scaled(top[c + 1], gains[phase[1]]);
            bottom[c] = scaled(bottom[c], gains[phase[2]]);
            bottom[c + 1] = scaled(bottom[c + 1], gains[phase[3]]);
        }
    }
}

int rgb2bayer(unsigned char* rgb, unsigned char* bayer, int pattern, int width, int height)
{
    if (!rgb || !bayer || height <= 0 || width <= 0 || pattern < 0 || pattern > 3)
        return 0;
    int a = gStreamOrder[pattern][0];
    int b = gStreamOrder[pattern][1];
    for (int r = 0; r < height; ++r) {
        const std::size_t rowStart = std::size_t(r) * std::size_t(width);
        for (int c = 0; c < width; ++c) {
            const int k = gPixelCell[(c & 1) + 2 * b + 4 * a];
            bayer[rowStart + c] = rgb[(rowStart + c) * 3u + k];
        }
        a = 1 - a;
        b = 1 - b;
    }
    return width * height;
}
