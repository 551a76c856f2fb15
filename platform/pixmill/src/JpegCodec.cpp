/*
 * Compresses 8-bit images to JPEG in memory and decodes JPEG streams into pixel rows through
 * libjpeg, turning its fatal errors into status codes. Both directions install the same error
 * handlers and mark a return point before any libjpeg object is created, so a failure deep in the
 * library lands back in the function that began the work. decodeJpeg reads the header, picks grey
 * or RGB, allocates the picture and lets decodeJpegInto fill it; decodeJpegInto can also be given
 * the caller's own rows directly.
 */
#include "JpegCodec.h"

#include "Pixmill.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace pixmill {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the call that started the work.
struct JpegError {
    // Must stay the first member: leave() gets only a pointer to this part and casts it to the
    // whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void leave(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

// A damaged stream still gives its picture (the missing part grey); the
// warnings about it are not printed on every frame of a camera.
void keepQuiet(j_common_ptr, int)
{
}

void setUpErrors(JpegError& error)
{
    // Fills in every handler, so the two replacements have to come after it.
    jpeg_std_error(&error.manager);
    error.manager.error_exit = leave;
    // The standard handler also counts warnings; with this one in place num_warnings stays 0 and
    // cannot be used to detect damage.
    error.manager.emit_message = keepQuiet;
}

} // namespace

unsigned encodeJpeg(const cv::Mat& image, int quality, std::vector<uint8_t>& out)
{
    if (image.depth() != CV_8U || (image.channels() != 1 && image.channels() != 3) || image.empty())
        return VESK_MP_E_ENCODE;
    jpeg_compress_struct info;
    JpegError error;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    info.err = &error.manager;
    setUpErrors(error);
    if (setjmp(error.back)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return VESK_MP_E_ENCODE;
    }
    // Clears the struct but keeps err, which therefore has to be set beforehand for errors raised
    // in here to reach leave().
    jpeg_create_compress(&info);
    // Given a null buffer and size 0, libjpeg allocates the output with malloc and enlarges it as
    // needed; releasing it falls to this function, with free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.cols);
    info.image_height = JDIMENSION(image.rows);
    info.input_components = image.channels();
    info.in_color_space = image.channels() == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // Derives its settings from in_color_space, so that comes first; it also sets a default
    // quality, so jpeg_set_quality comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Asking the Mat for each row honours its step, so a region of a larger image with gaps
        // between rows encodes properly. libjpeg only reads the row; the cast is there because its
        // type is not const.
        JSAMPROW row = const_cast<JSAMPROW>(image.ptr<uint8_t>(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes the last bytes and stores the final pointer and length in buffer and size, so the
    // copy into out must follow it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    unsigned status = VESK_MP_OK;
    // The exception is caught here so that buffer is still freed when out cannot grow.
    try {
        out.assign(buffer, buffer + size);
    } catch (const std::bad_alloc&) {
        status = VESK_MP_E_NOMEM;
    }
    std::free(buffer);
    return status;
}

unsigned decodeJpegInto(const uint8_t* data, size_t length, JpegColour colour, unsigned width,
    unsigned height, uint8_t* target, size_t stride)
{
    jpeg_decompress_struct info;
    JpegError error;
    // Adobe CMYK rows, when the stream holds four inks.
    std::vector<uint8_t> inks;
    info.err = &error.manager;
    setUpErrors(error);
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        return VESK_MP_E_DECODE;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    // The caller sized target from width and height, so a stream that declares other dimensions is
    // refused before a row is written.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width != width
        || info.image_height != height) {
        jpeg_destroy_decompress(&info);
        return VESK_MP_E_DECODE;
    }
    // libjpeg turns YCCK into CMYK but neither into RGB or grey, so four-ink streams are read as
    // CMYK and converted below. The output space has to be chosen between reading the header and
    // starting decompression.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        info.out_color_space = JCS_CMYK;
    else if (colour == JpegColour::Grey)
        info.out_color_space = JCS_GRAYSCALE;
    else
        info.out_color_space = colour == JpegColour::Rgb ? JCS_EXT_RGB : JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    if (cmyk)
        inks.resize(size_t(width) * 4);
    while (info.output_scanline < info.output_height) {
        uint8_t* row = target + stride * info.output_scanline;
        JSAMPROW into = cmyk ? inks.data() : row;
        if (jpeg_read_scanlines(&info, &into, 1) != 1)
            break;
        if (!cmyk)
            continue;
        // Adobe writes the inks inverted: each stored value is the light
        // left, so a channel is its value times the black's.
        for (unsigned x = 0; x < width; ++x) {
            // With stored red 200 and black 128, r = 200 * 128 / 255 = 100; black 255 leaves the
            // channel unchanged and black 0 makes it 0.
            const uint8_t* ink = &inks[size_t(x) * 4];
            const unsigned k = ink[3];
            const uint8_t r = uint8_t(ink[0] * k / 255), g = uint8_t(ink[1] * k / 255),
                          b = uint8_t(ink[2] * k / 255);
            if (colour == JpegColour::Grey) {
                // The weights add up to 256, so white stays 255: (255 * 256 + 128) >> 8 = 255. The
                // 128 rounds to nearest.
                row[x] = uint8_t((r * 77 + g * 150 + b * 29 + 128) >> 8);
            } else {
                uint8_t* px = row + size_t(x) * 3;
                px[0] = colour == JpegColour::Rgb ? r : b;
                px[1] = g;
                px[2] = colour == JpegColour::Rgb ? b : r;
            }
        }
    }
    // Raises a fatal error if rows are still unread, so leaving the loop early ends in
    // VESK_MP_E_DECODE.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return VESK_MP_OK;
}

unsigned decodeJpeg(const uint8_t* data, size_t length, DecodedImage& image)
{
    JpegHeader header;
    if (!readJpegHeader(data, length, header))
        return VESK_MP_E_DECODE;
    const bool grey = header.components == 1;
    const int channels = grey ? 1 : 3;
    // Checked before allocating, since a tiny file can declare a huge picture; the 64-bit product
    // cannot wrap.
    if (uint64_t(header.width) * header.height * unsigned(channels) > kMaxDecodedBytes)
        return VESK_MP_E_UNSUPPORTED;
    cv::Mat pixels(int(header.height), int(header.width), grey ? CV_8UC1 : CV_8UC3);
    const unsigned status = decodeJpegInto(data, length, grey ? JpegColour::Grey : JpegColour::Rgb,
        header.width, header.height, pixels.data, pixels.step[0]);
    if (status != VESK_MP_OK)
        return status;
    // Assigned only after a full decode, so on failure the caller's image is left as it was.
    image.pixels = pixels;
    image.pixelType = grey ? VESK_PIXEL_TYPE_Mono8 : VESK_PIXEL_TYPE_RGB8;
    return VESK_MP_OK;
}

} // namespace pixmill
