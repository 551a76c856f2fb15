// Image files of the kinds other programs write, each built here byte by
// byte or with the format's own library, decoded through the library's
// file call: what each decodes to, pixel for pixel.

#include "Pixmill.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low 16 bits with the low byte first, as BMP fields need on any host: 0x1234 becomes
// 34 12. The bytes are overwritten in place, so b must already reach at + 1.
void put16(Bytes& b, size_t at, unsigned v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// The 32-bit counterpart, also low byte first and in place. A negative number cast to uint32_t
// keeps its two's complement bytes: -2 is written as FE FF FF FF.
void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// A bitmap: file header, an information header of infoSize bytes (12 is
// the old OS/2 one), then what follows it (masks, palette) and the pixels.
Bytes bitmap(int width, int height, unsigned bits, uint32_t compression, uint32_t infoSize,
    const Bytes& afterInfo, const Bytes& pixels, const std::vector<uint32_t>& infoMasks = {})
{
    // Pixels start after the 14-byte file header, the information header and whatever follows it.
    // With a 40-byte header and three palette entries of four bytes that is 14 + 40 + 12 = 66.
    const size_t offset = 14 + infoSize + afterInfo.size();
    // Fields not written below stay zero. Among them is the count of palette colours, where BMP
    // takes zero as the full 2^bits entries, although the palettes in these cases are shorter.
    Bytes b(offset + pixels.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, uint32_t(b.size()));
    put32(b, 10, uint32_t(offset));
    put32(b, 14, infoSize);
    // The 12-byte header has 16-bit sizes and no compression field, so its plane and bit counts
    // sit at other offsets and the compression argument is ignored.
    if (infoSize == 12) {
        put16(b, 18, unsigned(width));
        put16(b, 20, unsigned(height));
        put16(b, 22, 1);
        put16(b, 24, bits);
    } else {
        put32(b, 18, uint32_t(width));
        put32(b, 22, uint32_t(height));
        put16(b, 26, 1);
        put16(b, 28, bits);
        put32(b, 30, compression);
        // These masks lie inside the information header, from byte 54 on, so infoSize must leave
        // room for them: four masks need at least 56. With a 40-byte header the masks go in
        // afterInfo instead, since the copy below would write over this place.
        for (size_t i = 0; i < infoMasks.size(); ++i)
            put32(b, 14 + 40 + 4 * i, infoMasks[i]);
    }
    std::copy(afterInfo.begin(), afterInfo.end(), b.begin() + 14 + infoSize);
    std::copy(pixels.begin(), pixels.end(), b.begin() + offset);
    return b;
}

// Palette entries as blue, green, red, unused.
Bytes palette(const std::vector<std::array<uint8_t, 3>>& rgb, bool threeBytes = false)
{
    Bytes p;
    for (const auto& c : rgb) {
        // Reverses the channel order for the file: kRed { 200, 10, 20 } is stored as 20, 10, 200
        // and then a zero byte, unless three-byte entries are asked for.
        p.insert(p.end(), { c[2], c[1], c[0] });
        if (!threeBytes)
            p.push_back(0);
    }
    return p;
}

bool writeFile(const std::string& path, const Bytes& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its own result
    // counts too, because buffered bytes may reach the disk only at this point.
    return std::fclose(f) == 0 && ok;
}

// A PNG with the given colour type and depth; rows as the file holds them.
bool writePng(const std::string& path, int width, int height, int colourType, int depth, const Bytes& rows,
    const std::vector<png_color>& colours = {}, const Bytes& alphas = {}, bool interlaced = false)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports a failure by jumping back to this point, where
    // setjmp then returns nonzero. The writer and the file are released here and the caller sees a
    // fixture that could not be made.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, depth, colourType,
        interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alphas must be set before png_write_info, which writes them out ahead of
    // the image data. The alphas go by palette index, not by pixel.
    if (!colours.empty())
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
    if (!alphas.empty())
        png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    png_write_info(png, info);
    // The row length comes from the data itself, so rows must hold exactly height rows of equal
    // length. This also works below 8 bits: three 1-bit pixels in one row give a stride of 1.
    const size_t stride = rows.size() / size_t(height);
    std::vector<png_bytep> pointers(height);
    for (int y = 0; y < height; ++y)
        pointers[y] = const_cast<png_bytep>(rows.data() + stride * y);
    // Takes the whole picture at once and makes the Adam7 passes itself, so interlaced files need
    // no other row order from the caller.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// The defaults describe 8-bit grey in strips, so a case sets just what differs. samples counts the
// alpha as well: grey with alpha is samples 2 and extra 1.
struct TiffLayout {
    uint16_t samples = 1;
    uint16_t bits = 8;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t extra = 0; // samples beyond the colour, as unassociated alpha
    bool tiled = false;
    std::vector<uint16_t> colourMap; // red, then green, then blue, 16 bits each
};

// samples: interleaved (or plane after plane for separate planes), native
// 16-bit values for 16 bits.
bool writeTiff(const std::string& path, int width, int height, const TiffLayout& l, const Bytes& samples)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, l.samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, l.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, l.planar);
    if (l.extra) {
        const uint16_t kinds[] = { EXTRASAMPLE_UNASSALPHA };
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, kinds);
    }
    // The map holds three runs of equal length, one per channel. libtiff reads 2^bits entries from
    // each pointer, so 8-bit pictures need 3 * 256 values here.
    if (!l.colourMap.empty()) {
        const size_t n = l.colourMap.size() / 3;
        TIFFSetField(
            tif, TIFFTAG_COLORMAP, l.colourMap.data(), l.colourMap.data() + n, l.colourMap.data() + 2 * n);
    }
    // Whole bytes per sample, so bits has to be 8 or 16; a smaller depth would give zero and break
    // the offsets below.
    const size_t sampleBytes = l.bits / 8;
    bool ok = true;
    if (l.tiled) {
        // TIFF wants tile sides in multiples of 16, and 16 is the least of them. The picture may
        // therefore be at most 16 pixels wide and high in this branch.
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16u);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 16u);
        // One tile holds the whole (small) picture.
        Bytes tile(16 * 16 * l.samples * sampleBytes, 0);
        // Rows are copied one by one because the tile's rows are longer than the picture's. For 2
        // x 1 RGB, 6 bytes go into a tile row of 48, and the rest stays zero.
        for (int y = 0; y < height; ++y)
            std::memcpy(&tile[size_t(y) * 16 * l.samples * sampleBytes],
                &samples[size_t(y) * width * l.samples * sampleBytes],
                size_t(width) * l.samples * sampleBytes);
        ok = TIFFWriteTile(tif, tile.data(), 0, 0, 0, 0) >= 0;
    } else if (l.planar == PLANARCONFIG_SEPARATE) {
        // Each plane is a full picture of one sample, so row y of plane s starts s * height + y
        // rows in. With 1 4 2 5 3 6 for a 2 x 1 picture, plane 1 is 2 5. The first failed write
        // ends both loops.
        for (uint16_t s = 0; s < l.samples && ok; ++s)
            for (int y = 0; y < height && ok; ++y)
                ok = TIFFWriteScanline(tif,
                         const_cast<uint8_t*>(&samples[(size_t(s) * height + y) * width * sampleBytes]),
                         uint32_t(y), s)
                    >= 0;
    } else {
        for (int y = 0; y < height && ok; ++y)
            ok = TIFFWriteScanline(tif,
                     const_cast<uint8_t*>(&samples[size_t(y) * width * l.samples * sampleBytes]), uint32_t(y),
                     0)
                >= 0;
    }
    // Reached after a failed write as well, so the file is closed on every path once it is open.
    TIFFClose(tif);
    return ok;
}

// A JPEG of four inks stored inverted, as Adobe programs write them.
bool writeCmykJpeg(const std::string& path, int width, int height, const Bytes& inks)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager must be in place before jpeg_create_compress, which already reports
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // The defaults depend on the input colour space, so they come after it, and they would reset
    // the quality if set later. For CMYK input libjpeg keeps the four inks and adds an Adobe
    // marker, but does not invert the values; the caller passes them inverted.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(&inks[size_t(y) * width * 4]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Must come before the file is closed, since it writes the last coded data and the end marker
    // to the stream.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(f) == 0;
}

// What one file decoded to. When the first call fails, the type stays -1 and the sizes 0, as the
// table's refused cases also have them.
struct Decoded {
    unsigned status = 0;
    int type = -1;
    unsigned width = 0, height = 0;
    Bytes pixels;
};

// Decodes in two calls on one record with a handle of its own, so no state passes from one file to
// the next. The path pointer in the record stays valid because path outlives both calls.
Decoded decode(const std::string& path)
{
    void* handle = VESK_MP_CreateHandle();
    _VESK_DECODE_FROM_FILE_PARAM_EX_ p {};
    p.pcImagePath = const_cast<char*>(path.c_str());
    Decoded d;
    // The zeroed record has no target buffer, so this call asks for the size: it succeeds and
    // leaves the needed byte count in nImageLen.
    d.status = VESK_MP_DecodeFromFileEx(handle, &p);
    if (d.status == VESK_MP_OK) {
        d.pixels.assign(p.nImageLen, 0);
        p.pDstBuffer = d.pixels.data();
        p.nDstBufferSize = unsigned(d.pixels.size());
        // The second status replaces the first, so a file that can be measured but not decoded
        // still counts as failed.
        d.status = VESK_MP_DecodeFromFileEx(handle, &p);
        d.type = p.enPixelType;
        d.width = p.nWidth;
        d.height = p.nHeight;
    }
    VESK_MP_DestroyHandle(handle);
    return d;
}

// A fixture and its expected result. The type, sizes and pixels matter only when status is
// VESK_MP_OK. The tolerance is per byte, and the default of zero asks for exact equality.
struct FileCase {
    const char* name;
    // Writes the file; false when the fixture could not be made.
    std::function<bool(const std::string&)> write;
    unsigned status;
    int type;
    unsigned width, height;
    Bytes pixels; // empty: not compared
    int tolerance = 0;
};

// The three channels differ within each of red, green and blue here, so a swapped channel order
// changes the bytes and fails the comparison.
const std::array<uint8_t, 3> kRed { 200, 10, 20 }, kGreen { 5, 180, 30 }, kBlue { 40, 50, 210 },
    kBlack { 0, 0, 0 }, kWhite { 255, 255, 255 };

std::vector<FileCase> bitmapCases()
{
    // The lambdas take a copy of this palette because they run after the function has returned.
    const Bytes threeColours = palette({ kRed, kGreen, kBlue });
    // The last two cases must be refused. A 4 x 4 picture of 24 bits needs 48 bytes and gets 20,
    // which is a decoding error; compression 4 marks an embedded JPEG, which is unsupported,
    // however many bytes follow.
    return {
        // 3 x 2 of black and white: bottom row 1 0 1, top row 0 1 1.
        { "bmp 1 bit, grey palette",
            [](const std::string& p) {
                // Rows are stored from the bottom and padded to four bytes, so 0xA0 (1 0 1) is the
                // lower row and 0x60 (0 1 1) the upper, which comes first in the result. A palette
                // of greys gives Mono8 rather than RGB8.
                return writeFile(
                    p, bitmap(3, 2, 1, 0, 40, palette({ kBlack, kWhite }), { 0xA0, 0, 0, 0, 0x60, 0, 0, 0 }));
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_Mono8, 3, 2, { 0, 255, 255, 255, 0, 255 } },
        { "bmp 4 bits, colour palette",
            [threeColours](const std::string& p) {
                // Two pixels share a byte, high half first: 0x12 0x00 gives indices 1, 2, 0, so
                // green, blue, red. The last half byte is padding.
                return writeFile(p, bitmap(3, 1, 4, 0, 40, threeColours, { 0x12, 0x00, 0, 0 }));
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 3, 1, { 5, 180, 30, 40, 50, 210, 200, 10, 20 } },
        // Bottom row: indices 1 2 1 as they are, then one of index 2; the
        // top row starts one pixel right (the skipped pixel keeps index 0)
        // with three of index 2.
        { "bmp 8 bits, run-length coded",
            [threeColours](const std::string& p) {
                // Read as: 0 3 copies three indices 1 2 1, with a zero to even the count; 1 2 is
                // one pixel of index 2; 0 0 ends the row; 0 2 1 0 moves one right and none up; 3 2
                // is three of index 2; 0 1 ends the picture.
                const Bytes runs = { 0, 3, 1, 2, 1, 0, 1, 2, 0, 0, 0, 2, 1, 0, 3, 2, 0, 1 };
                return writeFile(p, bitmap(4, 2, 8, 1, 40, threeColours, runs));
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 4, 2,
            { 200, 10, 20, 40, 50, 210, 40, 50, 210, 40, 50, 210, 5, 180, 30, 40, 50, 210, 5, 180, 30, 40, 50,
                210 } },
        { "bmp 4 bits, run-length coded",
            [threeColours](const std::string& p) {
                // In the 4-bit coding a run alternates the two halves of its byte, so 3, 0x12
                // gives indices 1 2 1. The pair 0 1 ends the picture.
                return writeFile(p, bitmap(3, 1, 4, 2, 40, threeColours, { 3, 0x12, 0, 1 }));
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 3, 1, { 5, 180, 30, 40, 50, 210, 5, 180, 30 } },
        // 5-5-5: full red, then full blue.
        { "bmp 16 bits, 5-5-5",
            [](const std::string& p) {
                // Low byte first, the pixels are 0x7C00 and 0x001F. The largest 5-bit value, 31,
                // must become 255 and not 248.
                return writeFile(p, bitmap(2, 1, 16, 0, 40, {}, { 0x00, 0x7C, 0x1F, 0x00 }));
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 2, 1, { 255, 0, 0, 0, 0, 255 } },
        { "bmp 16 bits, 5-6-5 bit fields after the header",
            [](const std::string& p) {
                Bytes masks(12);
                put32(masks, 0, 0xF800);
                put32(masks, 4, 0x07E0);
                put32(masks, 8, 0x001F);
                // The second pixel is 0x8410: red 16, green 32, blue 16. Scaled with rounding, 16
                // * 255 / 31 gives 132 and 32 * 255 / 63 gives 130, so the two field widths yield
                // different greys.
                return writeFile(p, bitmap(2, 1, 16, 3, 40, masks, { 0xE0, 0x07, 0x10, 0x84 }));
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 2, 1, { 0, 255, 0, 132, 130, 132 } },
        { "bmp 32 bits",
            [](const std::string& p) {
                // Bytes lie as blue, green, red and an unused fourth. The zero there must not be
                // read as alpha, so the result is plain RGB8.
                return writeFile(p, bitmap(2, 1, 32, 0, 40, {}, { 1, 2, 3, 0, 30, 20, 10, 0 }));
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 2, 1, { 3, 2, 1, 10, 20, 30 } },
        { "bmp 32 bits with an alpha mask",
            [](const std::string& p) {
                // The 108-byte header holds its own masks. The fourth one claims the top byte as
                // alpha, so 128 and 255 are kept and the type becomes RGBA8.
                return writeFile(p,
                    bitmap(2, 1, 32, 3, 108, {}, { 1, 2, 3, 128, 30, 20, 10, 255 },
                        { 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000 }));
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGBA8, 2, 1, { 3, 2, 1, 128, 10, 20, 30, 255 } },
        // A negative height: rows from the top.
        { "bmp 24 bits, top down",
            [](const std::string& p) {
                Bytes b = bitmap(1, 2, 24, 0, 40, {}, { 1, 2, 3, 0, 4, 5, 6, 0 });
                // Replaces the height of 2 written by bitmap. The first stored row is then the top
                // one, so 3 2 1 comes out before 6 5 4.
                put32(b, 22, uint32_t(-2));
                return writeFile(p, b);
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 1, 2, { 3, 2, 1, 6, 5, 4 } },
        { "bmp 24 bits, OS/2 header",
            [](const std::string& p) {
                // The smallest header puts the pixels at byte 26. Blue 9, green 8, red 7 come back
                // as 7 8 9.
                return writeFile(p, bitmap(1, 1, 24, 0, 12, {}, { 9, 8, 7, 0 }));
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 1, 1, { 7, 8, 9 } },
        { "bmp cut short",
            [](const std::string& p) { return writeFile(p, bitmap(4, 4, 24, 0, 40, {}, Bytes(20, 1))); },
            VESK_MP_E_DECODE, -1, 0, 0, {} },
        { "bmp holding a JPEG",
            [](const std::string& p) { return writeFile(p, bitmap(4, 4, 24, 4, 40, {}, Bytes(64, 1))); },
            VESK_MP_E_UNSUPPORTED, -1, 0, 0, {} },
    };
}

std::vector<FileCase> pngCases()
{
    // Copied into the palette lambdas, which outlive this function.
    const std::vector<png_color> colours = { { 200, 10, 20 }, { 5, 180, 30 } };
    return {
        { "png 1 bit grey",
            [](const std::string& p) { return writePng(p, 3, 1, PNG_COLOR_TYPE_GRAY, 1, { 0xA0 }); },
            VESK_MP_OK, VESK_PIXEL_TYPE_Mono8, 3, 1, { 255, 0, 255 } },
        { "png grey with alpha",
            [](const std::string& p) {
                // Grey is repeated into the three colours and the alpha kept, so the pair 10, 20
                // becomes 10 10 10 20.
                return writePng(p, 2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, { 10, 20, 30, 40 });
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGBA8, 2, 1, { 10, 10, 10, 20, 30, 30, 30, 40 } },
        { "png palette",
            [colours](const std::string& p) {
                return writePng(p, 2, 1, PNG_COLOR_TYPE_PALETTE, 8, { 1, 0 }, colours);
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 2, 1, { 5, 180, 30, 200, 10, 20 } },
        { "png palette with transparency",
            [colours](const std::string& p) {
                // Index 0 is transparent and index 1 opaque, and the pixels use 1 then 0. The
                // transparent pixel keeps its colour, 200 10 20, with alpha 0.
                return writePng(p, 2, 1, PNG_COLOR_TYPE_PALETTE, 8, { 1, 0 }, colours, { 0, 255 });
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGBA8, 2, 1, { 5, 180, 30, 255, 200, 10, 20, 0 } },
        { "png interlaced",
            [](const std::string& p) {
                // The 243 bytes count up from 0 without repeating a value, so a pixel put in the
                // wrong place by the interlace passes cannot go unnoticed.
                Bytes rows(9 * 9 * 3);
                for (size_t i = 0; i < rows.size(); ++i)
                    rows[i] = uint8_t(i);
                return writePng(p, 9, 9, PNG_COLOR_TYPE_RGB, 8, rows, {}, {}, true);
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 9, 9,
            [] {
                Bytes rows(9 * 9 * 3);
                for (size_t i = 0; i < rows.size(); ++i)
                    rows[i] = uint8_t(i);
                return rows;
            }() },
    };
}

std::vector<FileCase> tiffCases()
{
    return {
        { "tiff white is zero",
            [](const std::string& p) {
                TiffLayout l;
                l.photometric = PHOTOMETRIC_MINISWHITE;
                // The scale is turned round on decoding: 0 becomes 255 and 200 becomes 55.
                return writeTiff(p, 2, 1, l, { 0, 200 });
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_Mono8, 2, 1, { 255, 55 } },
        { "tiff grey with alpha",
            [](const std::string& p) {
                TiffLayout l;
                l.samples = 2;
                l.extra = 1;
                return writeTiff(p, 1, 1, l, { 90, 33 });
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGBA8, 1, 1, { 90, 90, 90, 33 } },
        { "tiff 16-bit colour",
            [](const std::string& p) {
                TiffLayout l;
                l.samples = 3;
                l.bits = 16;
                l.photometric = PHOTOMETRIC_RGB;
                // Each 16-bit sample keeps its high byte: 1, 128 and 255. Native values are right
                // here because libtiff takes samples in the host's byte order.
                const uint16_t v[] = { 0x0100, 0x8000, 0xFFFF };
                Bytes b(sizeof v);
                std::memcpy(b.data(), v, sizeof v);
                return writeTiff(p, 1, 1, l, b);
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 1, 1, { 1, 128, 255 } },
        { "tiff palette",
            [](const std::string& p) {
                TiffLayout l;
                l.photometric = PHOTOMETRIC_PALETTE;
                l.colourMap.assign(3 * 256, 0);
                // 200 * 257 is 0xC8C8, the 8-bit value in both halves, which is the exact 16-bit
                // equal of 200. Index 0 stays black.
                l.colourMap[1] = 200 * 257; // index 1: red 200, green 10, blue 20
                l.colourMap[256 + 1] = 10 * 257;
                l.colourMap[512 + 1] = 20 * 257;
                return writeTiff(p, 2, 1, l, { 1, 0 });
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 2, 1, { 200, 10, 20, 0, 0, 0 } },
        { "tiff in tiles",
            [](const std::string& p) {
                TiffLayout l;
                l.samples = 3;
                l.photometric = PHOTOMETRIC_RGB;
                l.tiled = true;
                return writeTiff(p, 2, 1, l, { 1, 2, 3, 4, 5, 6 });
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 2, 1, { 1, 2, 3, 4, 5, 6 } },
        { "tiff in separate planes",
            [](const std::string& p) {
                TiffLayout l;
                l.samples = 3;
                l.photometric = PHOTOMETRIC_RGB;
                l.planar = PLANARCONFIG_SEPARATE;
                // Planes of two samples: red 1 4, green 2 5, blue 3 6. Decoding has to interleave
                // them into 1 2 3 4 5 6.
                return writeTiff(p, 2, 1, l, { 1, 4, 2, 5, 3, 6 });
            },
            VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 2, 1, { 1, 2, 3, 4, 5, 6 } },
    };
}

std::vector<FileCase> jpegCases()
{
    // Red and blue inks as Adobe stores them: the light left of each ink.
    return { { "jpeg of four inks",
        [](const std::string& p) {
            Bytes inks;
            // Stored inverted, 255 means no ink and 0 full ink: no cyan, full magenta, full
            // yellow, no black, which is red. The flat colour leaves little for JPEG to lose, so a
            // tolerance of 3 is enough.
            for (int i = 0; i < 16 * 16; ++i)
                inks.insert(inks.end(), { 255, 0, 0, 255 });
            return writeCmykJpeg(p, 16, 16, inks);
        },
        VESK_MP_OK, VESK_PIXEL_TYPE_RGB8, 16, 16,
        [] {
            Bytes red;
            for (int i = 0; i < 16 * 16; ++i)
                red.insert(red.end(), { 255, 0, 0 });
            return red;
        }(),
        3 } };
}

TEST(PixmillFileKinds, EachKindDecodesToItsLayout)
{
    QTemporaryDir dir;
    std::vector<FileCase> cases = bitmapCases();
    for (auto more : { pngCases(), tiffCases(), jpegCases() })
        cases.insert(cases.end(), more.begin(), more.end());
    int n = 0;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The names carry no extension, so the kind of file has to be found from its contents.
        const std::string path = dir.filePath(QStringLiteral("file%1").arg(n++)).toStdString();
        // A fixture that cannot be written ends the whole test, so later cases do not run.
        ASSERT_TRUE(c.write(path));
        const Decoded d = decode(path);
        ASSERT_EQ(d.status, c.status);
        if (c.status != VESK_MP_OK)
            continue;
        EXPECT_EQ(d.type, c.type);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        // The lengths must agree before the bytes are compared, or the loop could read past the
        // decoded data. Every case with an OK status therefore has to list its pixels in full.
        ASSERT_EQ(d.pixels.size(), c.pixels.size());
        for (size_t i = 0; i < c.pixels.size(); ++i)
            EXPECT_NEAR(d.pixels[i], c.pixels[i], c.tolerance) << "byte " << i;
    }
}

} // namespace
