/*
 * Balances the colours of 8-bit images by grey-world gains: the measuring step averages red, green
 * and blue over a region and turns the averages into fixed-point ratios, and the applying step
 * multiplies samples by them through lookup tables. Both take rows as tightly packed, and both
 * find a Bayer sample's colour from the parity of its row and column through one shared layout
 * helper, so measuring and applying agree.
 */
#include "WhiteBalance.h"

#include "RowBands.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>

namespace pixmill {

namespace {

// Colour (0 red, 1 green, 2 blue) of each cell of the top-left 2x2 block.
void cellColours(const PixelFormat& format, int colour[2][2])
{
    // This kind has its own layout, red and blue above two greens, whatever format.pattern holds,
    // so it is settled before the pattern is looked at.
    switch (format.kind) {
    case FormatKind::BayerRbgg8:
        colour[0][0] = 0, colour[0][1] = 2, colour[1][0] = 1, colour[1][1] = 1;
        return;
    default:
        break;
    }
    switch (format.pattern) {
    case CfaPattern::RG:
        colour[0][0] = 0, colour[0][1] = 1, colour[1][0] = 1, colour[1][1] = 2;
        break;
    case CfaPattern::GR:
        colour[0][0] = 1, colour[0][1] = 0, colour[1][0] = 2, colour[1][1] = 1;
        break;
    case CfaPattern::GB:
        colour[0][0] = 1, colour[0][1] = 2, colour[1][0] = 0, colour[1][1] = 1;
        break;
    default:
        colour[0][0] = 2, colour[0][1] = 1, colour[1][0] = 1, colour[1][1] = 0;
        break;
    }
}

// Gain in 1/1024 steps that brings mean up or down to reference: 120 against 80 gives 1536, or
// 1.5. A channel without signal keeps gain 1.0 instead of dividing by zero, and the lower clamp of
// 1 keeps the ratio from becoming 0.
unsigned ratioOf(double reference, double mean)
{
    if (mean <= 0.0 || reference <= 0.0)
        return 1024;
    const double r = std::round(reference / mean * 1024.0);
    return unsigned(std::clamp(r, 1.0, 65535.0));
}

} // namespace

Ratios measureGreyWorld(
    const PixelFormat& format, const uint8_t* data, unsigned width, unsigned height, Region region)
{
    // A start beyond the frame is pulled to its edge, which leaves nothing to sum. A zero width or
    // height extends the region from its start to the right and bottom edges, so a default Region
    // covers the whole frame.
    unsigned x0 = std::min(region.x, width), y0 = std::min(region.y, height);
    unsigned x1 = width, y1 = height;
    if (region.width > 0 && region.height > 0) {
        // Added in 64 bits, since x0 + width can wrap in unsigned and end up left of x0.
        x1 = unsigned(std::min<uint64_t>(uint64_t(x0) + region.width, width));
        y1 = unsigned(std::min<uint64_t>(uint64_t(y0) + region.height, height));
    }
    double sum[3] = { 0, 0, 0 };
    uint64_t count[3] = { 0, 0, 0 };
    const bool packedColour = format.kind == FormatKind::Rgb8 || format.kind == FormatKind::Bgr8;
    if (packedColour) {
        const int ri = format.kind == FormatKind::Rgb8 ? 0 : 2;
        for (unsigned y = y0; y < y1; ++y) {
            const uint8_t* row = data + size_t(y) * width * 3;
            uint64_t s[3] = { 0, 0, 0 };
            for (unsigned x = x0; x < x1; ++x) {
                s[0] += row[3 * x + ri];
                s[1] += row[3 * x + 1];
                s[2] += row[3 * x + 2 - ri];
            }
            for (int c = 0; c < 3; ++c)
                sum[c] += double(s[c]);
        }
        for (int c = 0; c < 3; ++c)
            count[c] = uint64_t(x1 - x0) * (y1 - y0);
    } else {
        int colour[2][2];
        cellColours(format, colour);
        for (unsigned y = y0; y < y1; ++y) {
            const uint8_t* row = data + size_t(y) * width;
            uint64_t s[2] = { 0, 0 };
            uint64_t n[2] = { 0, 0 };
            for (unsigned x = x0; x < x1; ++x) {
                // Parity is taken from frame coordinates, not from the region's corner, so a
                // region starting on an odd column or row still meets the right colours.
                s[x & 1] += row[x];
                ++n[x & 1];
            }
            for (int p = 0; p < 2; ++p) {
                sum[colour[y & 1][p]] += double(s[p]);
                count[colour[y & 1][p]] += n[p];
            }
        }
    }
    double mean[3];
    // An empty region has zero counts and means of 0, which ratioOf turns into 1024.
    for (int c = 0; c < 3; ++c)
        mean[c] = count[c] ? sum[c] / double(count[c]) : 0.0;
    Ratios ratios;
    // Green is the reference, so ratios.g stays at its default of 1024.
    ratios.r = ratioOf(mean[1], mean[0]);
    ratios.b = ratioOf(mean[1], mean[2]);
    return ratios;
}

void applyRatios(const PixelFormat& format, const uint8_t* in, uint8_t* out, unsigned width, unsigned height,
    const Ratios& ratios)
{
    uint8_t lut[3][256];
    const unsigned gain[3] = { ratios.r, ratios.g, ratios.b };
    for (int c = 0; c < 3; ++c) {
        // Adding 512 rounds to nearest before the shift: with gain 1536, 100 becomes 150, and 200
        // becomes 300, stored as 255. The product is 64-bit because a large gain times 255 can
        // exceed 32 bits.
        for (unsigned v = 0; v < 256; ++v)
            lut[c][v] = uint8_t(std::min<uint64_t>(255u, (uint64_t(v) * gain[c] + 512) >> 10));
    }
    if (format.kind == FormatKind::Rgb8 || format.kind == FormatKind::Bgr8) {
        const int ri = format.kind == FormatKind::Rgb8 ? 0 : 2;
        const uint8_t* lr = lut[0];
        const uint8_t* lg = lut[1];
        const uint8_t* lb = lut[2];
        // A row touches only its own bytes and each sample is read before its place is written, so
        // rows may run in any order, also in place.
        runInBands(cv::Range(0, int(height)), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                const uint8_t* src = in + size_t(y) * width * 3;
                uint8_t* dst = out + size_t(y) * width * 3;
                for (unsigned x = 0; x < width; ++x) {
                    dst[3 * x + ri] = lr[src[3 * x + ri]];
                    dst[3 * x + 1] = lg[src[3 * x + 1]];
                    dst[3 * x + 2 - ri] = lb[src[3 * x + 2 - ri]];
                }
            }
        });
        return;
    }
    int colour[2][2];
    cellColours(format, colour);
    runInBands(cv::Range(0, int(height)), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const uint8_t* src = in + size_t(y) * width;
            uint8_t* dst = out + size_t(y) * width;
            const uint8_t* even = lut[colour[y & 1][0]];
            const uint8_t* odd = lut[colour[y & 1][1]];
            unsigned x = 0;
            for (; x + 1 < width; x += 2) {
                dst[x] = even[src[x]];
                dst[x + 1] = odd[src[x + 1]];
            }
            // An odd width leaves one last sample, whose column index is even.
            if (x < width)
                dst[x] = even[src[x]];
        }
    });
}

} // namespace pixmill
