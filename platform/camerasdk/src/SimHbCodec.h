#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "VeskCameraControl.h"

// The HB frame encoding of the virtual cameras: a small header (magic,
// size, decoded type, embedded frame information) followed by the raw
// bytes as byte deltas, run-length coded in (count, delta) pairs. The
// moving test pattern shrinks to a few per cent of its size.
class SimHbCodec {
public:
    static constexpr uint32_t kMagic = 0x31424856; // "VHB1"
    struct Header {
        uint32_t magic;
        uint32_t width;
        uint32_t height;
        uint32_t pixelType; // decoded type, HB flag cleared
        uint32_t rawLength;
        uint32_t codedLength;
        VESK_CC_FRAME_SPEC_INFO spec;
    };

    // Encodes into dst (capacity bytes); returns the bytes written or 0
    // when the coded frame does not fit.
    static size_t encode(
        const uint8_t* raw, size_t rawLength, const Header& head, uint8_t* dst, size_t capacity);
    // Decodes; returns a VESK status. On VESK_ST_OUTPUT_BUFFER_SMALL
    // *needed holds the decoded size.
    static int decode(
        const uint8_t* src, size_t srcLength, uint8_t* dst, size_t dstSize, Header* head, size_t* needed);
};
