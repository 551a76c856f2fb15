#pragma once

#include <cstdint>

namespace pixmill {

enum class FormatKind {
    Mono8,
    Mono16,
    MonoPacked,
    Bayer8,
    Bayer16,
    BayerPacked,
    BayerRbgg8,
    Yuv422,
    Rgb8,
    Bgr8,
    Rgba8,
    Bgra8
};

// Colour of the top-left 2x2 cell of a Bayer mosaic.
enum class CfaPattern { None, RG, GR, GB, BG };

struct PixelFormat {
    int type;
    FormatKind kind;
    int bits; // significant bits per sample
    CfaPattern pattern; // Bayer forms only
    bool uyvy; // YUV422: U Y V Y order (else Y U Y V)
};

// The format of a library pixel-type number, or null when unknown.
const PixelFormat* pixelFormat(int type);

// Bytes of one frame; 0 for an unknown type.
uint64_t frameBytes(const PixelFormat& format, uint64_t width, uint64_t height);

inline bool isBayer(const PixelFormat& f)
{
    return f.kind == FormatKind::Bayer8 || f.kind == FormatKind::Bayer16 || f.kind == FormatKind::BayerPacked
        || f.kind == FormatKind::BayerRbgg8;
}

inline bool isMonoDeep(const PixelFormat& f)
{
    return f.kind == FormatKind::Mono16 || f.kind == FormatKind::MonoPacked;
}

} // namespace pixmill
