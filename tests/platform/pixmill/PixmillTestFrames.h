#pragma once

// Frames built from an RGB scene in every camera layout, and the reference
// results the library's conversions must reproduce, computed here from
// first principles.

#include "Pixmill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pixmilltest {

using Bytes = std::vector<uint8_t>;

struct Rgb {
    int r, g, b;
};

// A smooth colour scene of deep samples: value(x, y, channel) in 0..maxValue.
struct Scene {
    int width, height, bits;
    std::vector<int> samples; // RGB, row-major

    int at(int x, int y, int c) const { return samples[(size_t(y) * width + x) * 3 + c]; }

    static Scene gradient(int width, int height, int bits)
    {
        Scene s { width, height, bits, {} };
        const int maxValue = (1 << bits) - 1;
        s.samples.resize(size_t(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int r = (x * maxValue) / std::max(1, width - 1);
                const int g = (y * maxValue) / std::max(1, height - 1);
                const int b = ((x + y) * maxValue) / std::max(1, width + height - 2);
                int* p = &s.samples[(size_t(y) * width + x) * 3];
                p[0] = r, p[1] = g, p[2] = maxValue - b;
            }
        }
        return s;
    }

    static Scene uniform(int width, int height, int bits, Rgb colour)
    {
        Scene s { width, height, bits, {} };
        s.samples.resize(size_t(width) * height * 3);
        for (size_t i = 0; i < size_t(width) * height; ++i) {
            s.samples[3 * i] = colour.r;
            s.samples[3 * i + 1] = colour.g;
            s.samples[3 * i + 2] = colour.b;
        }
        return s;
    }
};

// Colour sampled at (x, y) by a mosaic whose top-left 2x2 cell is given as
// four letters (e.g. "RGGB"; "RBGG" for the R B / G G layout).
inline int cfaChannel(const char* cell, int x, int y)
{
    const char c = cell[(y & 1) * 2 + (x & 1)];
    return c == 'R' ? 0 : c == 'G' ? 1 : 2;
}

// One sample per pixel: the mosaic of a scene, or the green channel as grey.
inline std::vector<int> mosaic(const Scene& s, const char* cell)
{
    std::vector<int> v(size_t(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            v[size_t(y) * s.width + x] = s.at(x, y, cfaChannel(cell, x, y));
    return v;
}

inline std::vector<int> greyOf(const Scene& s)
{
    std::vector<int> v(size_t(s.width) * s.height);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = s.samples[3 * i + 1];
    return v;
}

inline Bytes as8(const std::vector<int>& v)
{
    Bytes b(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        b[i] = uint8_t(v[i]);
    return b;
}

inline Bytes as16le(const std::vector<int>& v)
{
    Bytes b(v.size() * 2);
    for (size_t i = 0; i < v.size(); ++i) {
        b[2 * i] = uint8_t(v[i] & 0xFF);
        b[2 * i + 1] = uint8_t(v[i] >> 8);
    }
    return b;
}

// Two pixels in three bytes over the whole frame.
inline Bytes packed(const std::vector<int>& v, int bits)
{
    Bytes b((v.size() * 3 + 1) / 2);
    for (size_t k = 0; 2 * k < v.size(); ++k) {
        const int p0 = v[2 * k];
        const int p1 = 2 * k + 1 < v.size() ? v[2 * k + 1] : 0;
        uint8_t* g = &b[3 * k];
        if (bits == 12) {
            g[0] = uint8_t(p0 >> 4);
            g[1] = uint8_t((p0 & 0x0F) | ((p1 & 0x0F) << 4));
            if (2 * k + 1 < v.size())
                g[2] = uint8_t(p1 >> 4);
        } else {
            g[0] = uint8_t(p0 >> 2);
            g[1] = uint8_t((p0 & 0x03) | ((p1 & 0x03) << 4));
            if (2 * k + 1 < v.size())
                g[2] = uint8_t(p1 >> 2);
        }
    }
    return b;
}

// The high 8 bits of each sample.
inline Bytes top8(const std::vector<int>& v, int bits)
{
    Bytes b(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        b[i] = uint8_t(std::min(255, v[i] >> (bits - 8)));
    return b;
}

inline Bytes rgbOf(const Scene& s, bool bgr = false, bool alpha = false)
{
    const int n = alpha ? 4 : 3;
    Bytes b(size_t(s.width) * s.height * n);
    for (size_t i = 0; i < size_t(s.width) * s.height; ++i) {
        const int shift = s.bits - 8;
        const int r = s.samples[3 * i] >> shift, g = s.samples[3 * i + 1] >> shift,
                  bl = s.samples[3 * i + 2] >> shift;
        b[n * i] = uint8_t(bgr ? bl : r);
        b[n * i + 1] = uint8_t(g);
        b[n * i + 2] = uint8_t(bgr ? r : bl);
        if (alpha)
            b[n * i + 3] = uint8_t(i * 7);
    }
    return b;
}

// Bilinear demosaic of an 8-bit mosaic to RGB, for pixels at least one away
// from the border (the others are left 0).
inline Bytes bilinearReference(const Bytes& raw, int w, int h, const char* cell)
{
    Bytes out(size_t(w) * h * 3, 0);
    auto v = [&](int x, int y) { return int(raw[size_t(y) * w + x]); };
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0, n = 0;
                // Nearest samples of colour c within the 3x3 neighbourhood,
                // at the smallest distance present.
                for (int d = 0; d <= 2 && n == 0; ++d) {
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (std::abs(dx) + std::abs(dy) == d && cfaChannel(cell, x + dx, y + dy) == c) {
                                sum += v(x + dx, y + dy);
                                ++n;
                            }
                }
                out[(size_t(y) * w + x) * 3 + c] = uint8_t((sum + n / 2) / n);
            }
        }
    }
    return out;
}

inline int clamp8(double v)
{
    return int(std::clamp(v + 0.5, 0.0, 255.0));
}

// BT.601 video-range YUV to RGB.
inline Rgb yuvToRgb(int y, int u, int v)
{
    const double c = 1.164 * (y - 16);
    return { clamp8(c + 1.596 * (v - 128)), clamp8(c - 0.392 * (u - 128) - 0.813 * (v - 128)),
        clamp8(c + 2.017 * (u - 128)) };
}

} // namespace pixmilltest
