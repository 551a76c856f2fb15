/*
 * Turns a frame's bytes into a header plus coded pairs and back, keeping no state between calls.
 * Both loops track the previous byte from a start of 0 and let differences wrap modulo 256, so
 * they must change together. Decoding checks the header first, then each pair before writing its
 * bytes.
 */
#include "SimHbCodec.h"

#include <cstring>

size_t SimHbCodec::encode(
    const uint8_t* raw, size_t rawLength, const Header& head, uint8_t* dst, size_t capacity)
{
    if (capacity < sizeof(Header))
        return 0;
    size_t out = sizeof(Header);
    uint8_t prev = 0;
    size_t i = 0;
    while (i < rawLength) {
        uint8_t d = uint8_t(raw[i] - prev);
        size_t run = 1;
        prev = raw[i];
        // Bytes 10, 11, 12, 12 give the pairs (1,10), (2,1), (1,0). A run ends at 255 because the
        // count is stored in one byte.
        while (i + run < rawLength && run < 255 && uint8_t(raw[i + run] - prev) == d) {
            prev = raw[i + run];
            ++run;
        }
        if (out + 2 > capacity)
            return 0;
        dst[out++] = uint8_t(run);
        dst[out++] = d;
        i += run;
    }
    Header h = head;
    h.magic = kMagic;
    h.rawLength = uint32_t(rawLength);
    h.codedLength = uint32_t(out - sizeof(Header));
    std::memcpy(dst, &h, sizeof(Header));
    return out;
}

int SimHbCodec::decode(
    const uint8_t* src, size_t srcLength, uint8_t* dst, size_t dstSize, Header* head, size_t* needed)
{
    if (!src || srcLength < sizeof(Header))
        return VESK_ST_BAD_PARAMETER;
    Header h;
    std::memcpy(&h, src, sizeof(Header));
    // An even length guarantees that p[1] exists whenever p is below end.
    if (h.magic != kMagic || h.codedLength > srcLength - sizeof(Header) || (h.codedLength & 1))
        return VESK_ST_ABNORMAL_IMAGE;
    if (head)
        *head = h;
    if (needed)
        *needed = h.rawLength;
    if (!dst || dstSize < h.rawLength)
        return VESK_ST_OUTPUT_BUFFER_SMALL;
    const uint8_t* p = src + sizeof(Header);
    const uint8_t* end = p + h.codedLength;
    size_t o = 0;
    uint8_t prev = 0;
    while (p < end) {
        size_t run = p[0];
        uint8_t d = p[1];
        p += 2;
        // Keeps writes inside the rawLength bytes already checked against dstSize.
        if (run == 0 || o + run > h.rawLength)
            return VESK_ST_ABNORMAL_IMAGE;
        for (size_t k = 0; k < run; ++k) {
            prev = uint8_t(prev + d);
            dst[o++] = prev;
        }
    }
    return o == h.rawLength ? VESK_OK : VESK_ST_ABNORMAL_IMAGE;
}
