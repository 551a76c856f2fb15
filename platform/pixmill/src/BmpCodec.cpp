/*
 * Converts between OpenCV images and Windows bitmap bytes held in memory. Encoding works out every
 * size first, then fills one zeroed buffer with headers, palette and rows. Decoding checks the
 * headers, then settles the colour masks, the palette and the channel count in that order, because
 * the masks can move the palette and both decide the channels; pixel buffers are allocated only
 * after that. Run-length data first goes through expandRuns, so the same palette lookup serves
 * packed and plain indices. Multi-byte numbers are read and written byte by byte, so host byte
 * order and alignment do not matter.
 */
#include "BmpCodec.h"

#include "Pixmill.h"

#include <cstring>

namespace pixmill {

namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

void put16(uint8_t* at, unsigned v)
{
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}

void put32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

unsigned get16(const uint8_t* at)
{
    return unsigned(at[0]) | unsigned(at[1]) << 8;
}

uint32_t get32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// One colour of a bit-field pixel, scaled to 8 bits.
struct Field {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit Field(uint32_t m = 0)
        : mask(m)
    {
        // A zero mask has no lowest set bit, so the loop below would never find one. Leaving max
        // at 0 also tells of() to return 0 rather than divide by it.
        if (!mask)
            return;
        while (!(mask >> shift & 1))
            ++shift;
        max = mask >> shift;
    }
    // Adding max / 2 before dividing rounds to the nearest step. Mask 0x7C00 gives shift 10 and
    // max 31, so a stored 16 becomes (4080 + 15) / 31 = 132 and a stored 31 becomes 255. The
    // product is 64-bit because a wide mask times 255 would overflow 32 bits.
    uint8_t of(uint32_t pixel) const
    {
        if (!max)
            return 0;
        const uint32_t v = (pixel & mask) >> shift;
        return uint8_t((uint64_t(v) * 255 + max / 2) / max);
    }
};

struct Colour {
    uint8_t r, g, b;
};

// Run-length coded rows (8 or 4 bits an index) into one index a pixel,
// bottom row first; pixels the codes skip keep index 0.
bool expandRuns(const uint8_t* data, size_t length, int bits, uint32_t width, uint32_t height,
    std::vector<uint8_t>& indices)
{
    indices.assign(size_t(width) * height, 0);
    size_t pos = 0;
    uint32_t x = 0, y = 0;
    // Indices outside the picture are dropped, yet x still advances: a run that is too long does
    // not wrap into the next row, since only the codes below change y.
    auto put = [&](unsigned index) {
        if (x < width && y < height)
            indices[size_t(y) * width + x] = uint8_t(index);
        ++x;
    };
    while (pos + 2 <= length) {
        const unsigned count = data[pos], value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            // With 4 bits the two halves of value alternate, high half first: count 3 and value
            // 0x5A store 5, 10, 5.
            for (unsigned i = 0; i < count; ++i)
                put(bits == 8 ? value : (i % 2 ? value & 0x0F : value >> 4));
            continue;
        }
        switch (value) {
        case 0: // end of the row
            x = 0;
            ++y;
            break;
        case 1: // end of the picture
            return true;
        case 2: // move right and up
            if (pos + 2 > length)
                return false;
            // The step is relative to the current position and may land outside the picture, where
            // put ignores what follows.
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
            break;
        default: { // that many indices as they are, padded to a 16-bit word
            // Five 4-bit indices take (5 + 1) / 2 = 3 bytes, and pos then moves on by 4 to stay on
            // a 16-bit boundary.
            const size_t bytes = bits == 8 ? value : (value + 1) / 2;
            if (pos + bytes > length)
                return false;
            for (unsigned i = 0; i < value; ++i) {
                const uint8_t byte = data[pos + (bits == 8 ? i : i / 2)];
                put(bits == 8 ? byte : (i % 2 ? byte & 0x0F : byte >> 4));
            }
            pos += (bytes + 1) & ~size_t(1);
            break;
        }
        }
        // Nothing more can be stored once y has left the picture, so the end code may be absent.
        if (y >= height)
            return true;
    }
    // A picture cut short keeps what it holds.
    return true;
}

} // namespace

unsigned encodeBmp(const cv::Mat& image, std::vector<uint8_t>& out)
{
    if (image.empty() || (image.type() != CV_8UC1 && image.type() != CV_8UC3))
        return VESK_MP_E_ENCODE;
    const bool grey = image.channels() == 1;
    const size_t rowBytes = size_t(image.cols) * size_t(image.channels());
    // Rows are padded to a multiple of 4 bytes: 5 BGR pixels take 15 bytes and a stride of 16.
    const size_t stride = (rowBytes + 3) & ~size_t(3);
    const size_t palette = grey ? 256 * 4 : 0;
    const size_t offset = kFileHeader + kInfoHeader + palette;
    const uint64_t total = uint64_t(offset) + uint64_t(stride) * uint64_t(image.rows);
    // The header stores the file size in 32 bits, so the sum is made in 64 bits and checked before
    // it is narrowed.
    if (total > 0xFFFFFFFFu)
        return VESK_MP_E_ENCODE;
    // The zero fill supplies row padding, the fourth byte of each palette entry and the header
    // fields not written below.
    out.assign(size_t(total), 0);
    uint8_t* h = out.data();
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, uint32_t(total));
    put32(h + 10, uint32_t(offset));
    uint8_t* info = h + kFileHeader;
    put32(info, uint32_t(kInfoHeader));
    put32(info + 4, uint32_t(image.cols));
    put32(info + 8, uint32_t(image.rows)); // positive: bottom row first
    put16(info + 12, 1);
    put16(info + 14, grey ? 8 : 24);
    put32(info + 16, kRgb);
    put32(info + 20, uint32_t(stride * size_t(image.rows)));
    put32(info + 32, grey ? 256 : 0);
    if (grey) {
        uint8_t* entry = info + kInfoHeader;
        for (unsigned i = 0; i < 256; ++i, entry += 4)
            entry[0] = entry[1] = entry[2] = uint8_t(i);
    }
    for (int y = 0; y < image.rows; ++y)
        std::memcpy(h + offset + stride * size_t(image.rows - 1 - y), image.ptr<uint8_t>(y), rowBytes);
    return VESK_MP_OK;
}

unsigned decodeBmp(const uint8_t* data, size_t length, DecodedImage& image)
{
    // These 26 bytes cover the file header and the smallest info header, so the reads up to
    // infoSize stay inside the data.
    if (length < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M')
        return VESK_MP_E_DECODE;
    const uint32_t offset = get32(data + 10);
    const uint8_t* info = data + kFileHeader;
    const uint32_t infoSize = get32(info);
    if (infoSize < 12 || kFileHeader + infoSize > length)
        return VESK_MP_E_DECODE;
    int64_t width = 0, height = 0;
    unsigned bits = 0;
    uint32_t compression = kRgb, coloursUsed = 0;
    size_t paletteEntry = 4;
    if (infoSize == 12) {
        // The old OS/2 header: 16-bit sizes, three-byte palette entries.
        width = get16(info + 4);
        height = int16_t(get16(info + 6));
        bits = get16(info + 10);
        paletteEntry = 3;
    } else {
        if (infoSize < kInfoHeader)
            return VESK_MP_E_DECODE;
        width = int32_t(get32(info + 4));
        height = int32_t(get32(info + 8));
        bits = get16(info + 14);
        compression = get32(info + 16);
        coloursUsed = get32(info + 32);
    }
    // A negative height marks rows stored top down. The height is held in 64 bits, so negating the
    // lowest 32-bit value gives 0x80000000, which the range check then rejects, instead of
    // overflowing.
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return VESK_MP_E_DECODE;
    const uint32_t w = uint32_t(width), h = uint32_t(height);

    // Bit fields: in the header from its version 2 on, else right after it.
    uint32_t masks[4] = { 0, 0, 0, 0 };
    size_t paletteAt = kFileHeader + infoSize;
    if (compression == kBitFields || compression == kAlphaBitFields) {
        const unsigned count = compression == kAlphaBitFields ? 4 : 3;
        // The masks start 40 bytes into the info header in both layouts. With a 40-byte header
        // that is just past its end, so the palette position has to move behind them; with a
        // longer one they are part of it.
        const uint8_t* at = info + kInfoHeader;
        if (infoSize == kInfoHeader) {
            if (paletteAt + 4 * count > length)
                return VESK_MP_E_DECODE;
            paletteAt += 4 * count;
        } else if (infoSize < kInfoHeader + 4 * count) {
            return VESK_MP_E_DECODE;
        }
        for (unsigned i = 0; i < count; ++i)
            masks[i] = get32(at + 4 * i);
    }
    // Plain bit fields name three masks, but a header of 56 bytes or more has room for a fourth,
    // which is taken as alpha.
    if (infoSize >= kInfoHeader + 16 && compression == kBitFields)
        masks[3] = get32(info + kInfoHeader + 12);

    const bool paletted = bits == 1 || bits == 4 || bits == 8;
    const bool supported = (paletted
                               && (compression == kRgb || (compression == kRle8 && bits == 8)
                                   || (compression == kRle4 && bits == 4)))
        || (bits == 16
            && (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields))
        || (bits == 24 && compression == kRgb)
        || (bits == 32
            && (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields));
    if (!supported)
        return VESK_MP_E_UNSUPPORTED;
    if (offset >= length)
        return VESK_MP_E_DECODE;

    std::vector<Colour> palette;
    bool greyPalette = true;
    if (paletted) {
        // A colour count of zero, or one too large for the bit depth, means a full table. The
        // table is always allocated at full size, so no index can run past it: a 4-bit file with
        // 10 colours gets 16 entries, the last six black.
        const size_t entries = coloursUsed && coloursUsed <= (1u << bits) ? coloursUsed : size_t(1) << bits;
        palette.assign(size_t(1) << bits, Colour { 0, 0, 0 });
        for (size_t i = 0; i < entries; ++i) {
            const size_t at = paletteAt + i * paletteEntry;
            // The palette has to end before the pixels begin; entries that would cross that point
            // stay black.
            if (at + 3 > offset || at + 3 > length)
                break;
            palette[i] = Colour { data[at + 2], data[at + 1], data[at] };
        }
        // One entry with unequal parts makes the whole image colour. Unfilled black entries count
        // as grey and do not affect the result.
        for (const Colour& c : palette)
            greyPalette = greyPalette && c.r == c.g && c.g == c.b;
    }
    if (bits == 16 && compression == kRgb) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    const Field red(masks[0]), green(masks[1]), blue(masks[2]), alphaField(masks[3]);
    const bool alpha = (bits == 32 || bits == 16) && masks[3] != 0;
    const int channels = paletted && greyPalette ? 1 : alpha ? 4 : 3;
    // Checked before expandRuns and the output allocate anything, as both sizes come straight from
    // the header. Each side is below 2^31, so the 64-bit product with up to 4 channels cannot
    // overflow.
    if (uint64_t(w) * h * unsigned(channels) > kMaxDecodedBytes)
        return VESK_MP_E_UNSUPPORTED;

    const uint8_t* pixels = data + offset;
    const size_t available = length - offset;
    std::vector<uint8_t> runs;
    const bool rle = compression == kRle8 || compression == kRle4;
    if (rle) {
        if (topDown || !expandRuns(pixels, available, int(bits), w, h, runs))
            return VESK_MP_E_DECODE;
    }
    // Rounds the row's bits up to whole 32-bit words: 10 pixels of 1 bit give (10 + 31) / 32 = 1
    // word, so 4 bytes. Plain rows must all be present, whereas run-length data may end early.
    const size_t stride = ((uint64_t(w) * bits + 31) / 32) * 4;
    if (!rle && stride * h > available)
        return VESK_MP_E_DECODE;

    cv::Mat out(int(h), int(w), CV_8UC(channels));
    for (uint32_t row = 0; row < h; ++row) {
        // Row 0 of the picture is the file's last unless it is stored top down.
        const uint32_t fileRow = topDown ? row : h - 1 - row;
        const uint8_t* line = rle ? nullptr : pixels + stride * fileRow;
        uint8_t* to = out.ptr<uint8_t>(int(row));
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* px = to + size_t(x) * unsigned(channels);
            if (paletted) {
                // Each branch yields a value below 2^bits, which is the palette's size. The
                // leftmost pixel sits in the highest bits: at 1 bit, x = 10 reads bit 5 of byte 1.
                unsigned index;
                if (rle)
                    index = runs[size_t(fileRow) * w + x];
                else if (bits == 8)
                    index = line[x];
                else if (bits == 4)
                    index = x % 2 ? line[x / 2] & 0x0F : line[x / 2] >> 4;
                else
                    index = line[x / 8] >> (7 - x % 8) & 1;
                const Colour& c = palette[index];
                if (channels == 1) {
                    px[0] = c.r;
                } else {
                    px[0] = c.r;
                    px[1] = c.g;
                    px[2] = c.b;
                }
                continue;
            }
            if (bits == 24) {
                const uint8_t* s = line + size_t(x) * 3;
                px[0] = s[2];
                px[1] = s[1];
                px[2] = s[0];
                continue;
            }
            const uint32_t value = bits == 16 ? get16(line + size_t(x) * 2) : get32(line + size_t(x) * 4);
            // No masks are set for this layout, so the Field objects would return 0 for every
            // colour; the bytes are taken directly and the top one is ignored.
            if (bits == 32 && compression == kRgb) {
                px[0] = uint8_t(value >> 16);
                px[1] = uint8_t(value >> 8);
                px[2] = uint8_t(value);
                continue;
            }
            px[0] = red.of(value);
            px[1] = green.of(value);
            px[2] = blue.of(value);
            if (alpha)
                px[3] = alphaField.of(value);
        }
    }
    // Assigned only after every check has passed, so a failed decode leaves image as it was. The
    // Mat shares its buffer here rather than copying the pixels.
    image.pixels = out;
    image.pixelType = channels == 1 ? VESK_PIXEL_TYPE_Mono8
        : channels == 4             ? VESK_PIXEL_TYPE_RGBA8
                                    : VESK_PIXEL_TYPE_RGB8;
    return VESK_MP_OK;
}

} // namespace pixmill
