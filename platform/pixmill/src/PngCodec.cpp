/*
 * Encodes images to PNG and decodes them again, wholly in memory, with libpng reading and writing
 * through the small callbacks below. Errors in libpng end in a jump back to the setjmp of
 * encodePng or decodePng, which frees the libpng structures and returns a status. Objects that own
 * memory while libpng runs are therefore declared before that point, so a jump does not skip their
 * destructors. The encoder takes grey, BGR or BGRA; the decoder returns grey, RGB or RGBA, with
 * only grey kept at 16 bits.
 */
#include "PngCodec.h"

#include "Pixmill.h"

#include <png.h>

#include <cstring>

namespace pixmill {

namespace {

struct Output {
    std::vector<uint8_t>* bytes;
};

void writeBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<Output*>(png_get_io_ptr(png));
    // libpng is C: a failed allocation leaves through its error jump.
    bool grown = true;
    try {
        out->bytes->insert(out->bytes->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        // Only noted here: png_error jumps away, and a jump out of the handler would skip the
        // clean-up of the exception.
        grown = false;
    }
    if (!grown)
        png_error(png, "out of memory");
}

// The vector needs no flushing, but the function has to exist: given null, libpng falls back to
// its own flush, which treats the I/O pointer as a stdio file.
void flushNothing(png_structp)
{
}

struct Input {
    const uint8_t* data;
    size_t length;
    size_t pos;
};

void readBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* in = static_cast<Input*>(png_get_io_ptr(png));
    // pos never passes length, so the subtraction cannot wrap, whereas pos + size could. With 100
    // bytes and pos at 90, a request for 16 fails and one for 10 succeeds.
    if (size > in->length - in->pos)
        png_error(png, "file cut short");
    std::memcpy(data, in->data + in->pos, size);
    in->pos += size;
}

// Replaces libpng's default handler, which would print warnings to stderr.
void keepQuiet(png_structp, png_const_charp)
{
}

void leave(png_structp png, png_const_charp)
{
    // libpng does not expect its error handler to return, so control goes back to the setjmp of
    // the running call; the message is dropped.
    png_longjmp(png, 1);
}

int colourTypeOf(const cv::Mat& image)
{
    switch (image.type()) {
    case CV_8UC1:
    case CV_16UC1:
        return PNG_COLOR_TYPE_GRAY;
    case CV_8UC3:
        return PNG_COLOR_TYPE_RGB;
    case CV_8UC4:
        return PNG_COLOR_TYPE_RGBA;
    default:
        return -1;
    }
}

} // namespace

unsigned encodePng(const cv::Mat& image, int level, std::vector<uint8_t>& out)
{
    const int colourType = colourTypeOf(image);
    if (colourType < 0 || image.empty())
        return VESK_MP_E_ENCODE;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, leave, keepQuiet);
    if (!png)
        return VESK_MP_E_NOMEM;
    png_infop info = png_create_info_struct(png);
    Output output { &out };
    // Entered when the info structure is missing or when a later libpng call jumps back. Bytes
    // already written are cleared, so a failure does not leave half a file in out.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return VESK_MP_E_ENCODE;
    }
    png_set_write_fn(png, &output, writeBytes, flushNothing);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, png_uint_32(image.cols), png_uint_32(image.rows),
        image.depth() == CV_16U ? 16 : 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Set after png_write_info, as libpng expects for changes to the row data: the file stores
    // RGB, the Mat holds BGR.
    if (image.channels() >= 3)
        png_set_bgr(png);
    if (image.depth() == CV_16U)
        png_set_swap(png); // the file holds 16-bit values big-endian
    // Each row is looked up by itself, so a Mat with padding between its rows works too.
    for (int y = 0; y < image.rows; ++y)
        png_write_row(png, const_cast<png_bytep>(image.ptr<uint8_t>(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return VESK_MP_OK;
}

unsigned decodePng(const uint8_t* data, size_t length, DecodedImage& image)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, leave, keepQuiet);
    if (!png)
        return VESK_MP_E_NOMEM;
    png_infop info = png_create_info_struct(png);
    Input input { data, length, 0 };
    // The rows as libpng gives them: 1 to 4 channels of 8 or 16 bits.
    cv::Mat rows;
    std::vector<png_bytep> rowPointers;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return VESK_MP_E_DECODE;
    }
    png_set_read_fn(png, &input, readBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    // Palette images carry the colour bit and are not caught here. Grey is scaled to the full
    // range: the 2-bit value 3 becomes 255.
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // Transparency kept in a separate chunk becomes a real channel: grey then has two channels,
    // RGB and palette images four.
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_swap(png);
    png_set_interlace_handling(png);
    // Must follow the settings above and come before the queries below, which then describe the
    // converted rows: a 1-bit palette image reports 3 or 4 channels of 8 bits.
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    const bool deep = png_get_bit_depth(png, info) == 16;
    const int outChannels = channels == 1 ? 1 : channels == 3 ? 3 : 4;
    // Counts the image to be returned, not the rows: a 1000 x 1000 RGB image of 16 bits counts as
    // 3,000,000 bytes, since colour ends up in 8 bits.
    const uint64_t outBytes
        = uint64_t(width) * height * unsigned(outChannels) * (deep && channels == 1 ? 2 : 1);
    // Tested before the rows are allocated. No jump is involved here, so the structures are freed
    // by hand.
    if (channels < 1 || channels > 4 || width == 0 || height == 0 || outBytes > kMaxDecodedBytes) {
        png_destroy_read_struct(&png, &info, nullptr);
        return VESK_MP_E_UNSUPPORTED;
    }
    rows.create(int(height), int(width), CV_MAKETYPE(deep ? CV_16U : CV_8U, channels));
    rowPointers.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rowPointers[y] = rows.ptr<uint8_t>(int(y));
    png_read_image(png, rowPointers.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    // Grey of either depth and 8-bit colour are already in their final form; the Mat is passed on
    // without copying the pixels.
    if (channels == 1 || (!deep && channels != 2)) {
        image.pixels = rows;
        image.pixelType = channels == 1 ? (deep ? VESK_PIXEL_TYPE_Mono16 : VESK_PIXEL_TYPE_Mono8)
            : channels == 3             ? VESK_PIXEL_TYPE_RGB8
                                        : VESK_PIXEL_TYPE_RGBA8;
        return VESK_MP_OK;
    }
    // Colour is kept in 8 bits; grey with alpha becomes RGBA.
    cv::Mat pixels(int(height), int(width), CV_8UC(outChannels));
    for (int y = 0; y < int(height); ++y) {
        uint8_t* to = pixels.ptr<uint8_t>(y);
        const uint8_t* from8 = rows.ptr<uint8_t>(y);
        // Both pointers view the same row; deep decides which of them is read.
        const uint16_t* from16 = rows.ptr<uint16_t>(y);
        for (int x = 0; x < int(width); ++x) {
            uint8_t v[4];
            for (int c = 0; c < channels; ++c)
                v[c] = deep ? reduce16(from16[x * channels + c]) : from8[x * channels + c];
            uint8_t* px = to + x * outChannels;
            // Grey 120 with alpha 200 becomes 120, 120, 120, 200.
            if (channels == 2) {
                px[0] = px[1] = px[2] = v[0];
                px[3] = v[1];
            } else {
                std::memcpy(px, v, size_t(outChannels));
            }
        }
    }
    image.pixels = pixels;
    image.pixelType = outChannels == 3 ? VESK_PIXEL_TYPE_RGB8 : VESK_PIXEL_TYPE_RGBA8;
    return VESK_MP_OK;
}

} // namespace pixmill
