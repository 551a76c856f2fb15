/*
 * Encodes images to TIFF and decodes TIFF files wholly in memory, by giving libtiff callbacks that
 * work on a Memory instead of a file. Both directions begin with open(), which ties a TIFF handle
 * to a Memory that has to outlive it. Encoding sets the tags, writes the rows and closes the
 * handle before the output is complete. Decoding reads the tags first and then picks a reader:
 * plain 8 or 16-bit grey and RGB strips go to readScanlines, the rest to readAsRgba. Either reader
 * sets the image only after converting all rows.
 */
#include "TiffCodec.h"

#include "Pixmill.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace pixmill {

namespace {

// The file in memory: read from the caller's bytes, or written into a
// growing buffer that the writer may seek back into.
struct Memory {
    // decodeTiff sets in and encodeTiff sets out; the callbacks tell the direction by which one is
    // set. Neither buffer is owned here.
    const uint8_t* in = nullptr;
    std::vector<uint8_t>* out = nullptr;
    size_t length = 0;
    // May lie beyond length after a seek: a read there gives 0 bytes, a write there first grows
    // the buffer.
    size_t pos = 0;
};

tmsize_t readMemory(thandle_t handle, void* data, tmsize_t size)
{
    auto* m = static_cast<Memory*>(handle);
    if (size < 0 || m->pos >= m->length)
        return 0;
    // A read across the end is cut short: at pos 90 of 100 bytes, a request for 20 copies 10.
    const size_t n = std::min(size_t(size), m->length - m->pos);
    std::memcpy(data, (m->in ? m->in : m->out->data()) + m->pos, n);
    m->pos += n;
    return tmsize_t(n);
}

tmsize_t writeMemory(thandle_t handle, void* data, tmsize_t size)
{
    auto* m = static_cast<Memory*>(handle);
    if (!m->out || size < 0)
        return -1;
    try {
        // The buffer only grows, and resize fills a gap left by a seek with zeros: writing 4 bytes
        // at pos 10 into 8 bytes makes 14, with bytes 8 and 9 zero. Overwriting earlier bytes
        // leaves the size alone.
        if (m->pos + size_t(size) > m->out->size())
            m->out->resize(m->pos + size_t(size));
    } catch (const std::bad_alloc&) {
        // The exception must not travel through libtiff's C code, so it becomes a failed write.
        return -1;
    }
    std::memcpy(m->out->data() + m->pos, data, size_t(size));
    m->pos += size_t(size);
    m->length = std::max(m->length, m->pos);
    return size;
}

toff_t seekMemory(thandle_t handle, toff_t offset, int whence)
{
    auto* m = static_cast<Memory*>(handle);
    uint64_t to = offset;
    // The offset is unsigned, but a negative one still works by wrap-around: pos 100 with an
    // offset of -20 gives 80.
    if (whence == SEEK_CUR)
        to = m->pos + offset;
    else if (whence == SEEK_END)
        to = m->length + offset;
    // The limit of 2^40 also rejects a seek to before the start, which wraps to a huge number.
    if (to > (uint64_t(1) << 40))
        return toff_t(-1);
    m->pos = size_t(to);
    return to;
}

int closeMemory(thandle_t)
{
    // The bytes belong to the caller of the codec, so there is nothing to release.
    return 0;
}

toff_t sizeOfMemory(thandle_t handle)
{
    return static_cast<Memory*>(handle)->length;
}

// Bytes being read are already in memory: libtiff reads them in place (its
// readers of tiled files also rely on it).
int mapMemory(thandle_t handle, void** base, toff_t* size)
{
    auto* m = static_cast<Memory*>(handle);
    // Returning 0 while writing tells libtiff there is no mapping, and it uses the read and seek
    // callbacks instead.
    if (!m->in)
        return 0;
    *base = const_cast<uint8_t*>(m->in);
    *size = m->length;
    return 1;
}

void unmapMemory(thandle_t, void*, toff_t)
{
}

// Messages about a file are the caller's to report, as a status; they are
// not printed.
int keepQuiet(TIFF*, void*, const char*, const char*, va_list)
{
    // A nonzero result marks the message as handled, so libtiff does not pass it on to the
    // process-wide handler.
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using Tiff = std::unique_ptr<TIFF, TiffCloser>;

// The handle keeps the address of memory, so the Memory must be declared before the Tiff and stay
// in place until that is closed. Gives null when libtiff rejects the data.
Tiff open(Memory& memory, const char* mode)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    // Set for this handle alone; the process-wide handlers of other libtiff users stay as they
    // are.
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, keepQuiet, nullptr);
    TIFF* tif = TIFFClientOpenExt("memory", mode, &memory, readMemory, writeMemory, seekMemory, closeMemory,
        sizeOfMemory, mapMemory, unmapMemory, options);
    // libtiff has copied what it needs from the options by now, whether or not the open succeeded.
    TIFFOpenOptionsFree(options);
    return Tiff(tif);
}

// Grey or RGB samples read as they are stored, one strip row at a time.
unsigned readScanlines(TIFF* tif, uint32_t width, uint32_t height, uint16_t bits, uint16_t samples,
    uint16_t photometric, DecodedImage& image)
{
    const bool deep = bits == 16;
    const bool grey = photometric != PHOTOMETRIC_RGB;
    // One grey sample stays one channel and three samples stay three. Grey with alpha (2 samples)
    // and RGB with alpha (4 samples) both give four.
    const int outChannels = grey && samples == 1 ? 1 : samples == 3 ? 3 : 4;
    // Only single-channel grey keeps 16 bits; deep colour is reduced to 8 bits a sample.
    const size_t outSample = deep && outChannels == 1 ? 2 : 1;
    if (uint64_t(width) * height * unsigned(outChannels) * outSample > kMaxDecodedBytes)
        return VESK_MP_E_UNSUPPORTED;
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    // The loops below index width * samples values in the line, so a shorter scanline would be
    // read past its end. For 100 pixels of 16-bit RGB it must hold at least 600 bytes.
    if (lineSize < tmsize_t(size_t(width) * samples * (deep ? 2 : 1)))
        return VESK_MP_E_DECODE;
    std::vector<uint8_t> line(static_cast<size_t>(lineSize));
    cv::Mat pixels(int(height), int(width), outSample == 2 ? CV_16UC1 : CV_8UC(outChannels));
    const bool inverted = photometric == PHOTOMETRIC_MINISWHITE;
    for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
            return VESK_MP_E_DECODE;
        const uint16_t* line16 = reinterpret_cast<const uint16_t*>(line.data());
        auto sample = [&](size_t i) -> unsigned {
            const unsigned v = deep ? line16[i] : line[i];
            // In a white-is-zero file 0 means white, so grey is flipped to black-is-zero: a stored
            // 0 becomes 255, or 65535 when deep.
            return inverted ? (deep ? 0xFFFFu : 0xFFu) - v : v;
        };
        if (outChannels == 1) {
            if (deep) {
                uint16_t* to = pixels.ptr<uint16_t>(int(y));
                for (uint32_t x = 0; x < width; ++x)
                    to[x] = uint16_t(sample(x));
            } else {
                uint8_t* to = pixels.ptr<uint8_t>(int(y));
                for (uint32_t x = 0; x < width; ++x)
                    to[x] = uint8_t(sample(x));
            }
            continue;
        }
        uint8_t* to = pixels.ptr<uint8_t>(int(y));
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = size_t(x) * samples;
            uint8_t* px = to + size_t(x) * unsigned(outChannels);
            auto eight = [&](size_t i) { return deep ? reduce16(sample(i)) : uint8_t(sample(i)); };
            if (grey) {
                // Grey with alpha becomes RGBA.
                px[0] = px[1] = px[2] = eight(at);
                px[3] = eight(at + 1);
            } else {
                px[0] = eight(at);
                px[1] = eight(at + 1);
                px[2] = eight(at + 2);
                if (outChannels == 4)
                    px[3] = eight(at + 3);
            }
        }
    }
    image.pixels = pixels;
    image.pixelType = outChannels == 1 ? (deep ? VESK_PIXEL_TYPE_Mono16 : VESK_PIXEL_TYPE_Mono8)
        : outChannels == 3             ? VESK_PIXEL_TYPE_RGB8
                                       : VESK_PIXEL_TYPE_RGBA8;
    return VESK_MP_OK;
}

// Every other kind of image (palettes, YCbCr, tiles, separate planes, few
// bits, ...) through libtiff's RGBA reader: grey stays grey, alpha is kept.
unsigned readAsRgba(TIFF* tif, uint32_t width, uint32_t height, bool grey, bool alpha, DecodedImage& image)
{
    const int outChannels = grey ? 1 : alpha ? 4 : 3;
    // The limit applies to the raster, which takes 4 bytes a pixel even when the result is grey.
    if (uint64_t(width) * height * 4 > kMaxDecodedBytes)
        return VESK_MP_E_UNSUPPORTED;
    std::vector<uint32_t> raster(size_t(width) * height);
    // Asks for the top row first, since libtiff's default raster starts at the bottom. The final 0
    // lets it carry on past damaged strips or tiles where it can.
    if (!TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0))
        return VESK_MP_E_DECODE;
    cv::Mat pixels(int(height), int(width), CV_8UC(outChannels));
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* to = pixels.ptr<uint8_t>(int(y));
        const uint32_t* from = &raster[size_t(y) * width];
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t v = from[x];
            uint8_t* px = to + size_t(x) * unsigned(outChannels);
            // For grey images libtiff sets red, green and blue alike, so red alone is the grey
            // value.
            px[0] = uint8_t(TIFFGetR(v));
            if (grey)
                continue;
            px[1] = uint8_t(TIFFGetG(v));
            px[2] = uint8_t(TIFFGetB(v));
            if (alpha)
                px[3] = uint8_t(TIFFGetA(v));
        }
    }
    image.pixels = pixels;
    image.pixelType = grey ? VESK_PIXEL_TYPE_Mono8 : alpha ? VESK_PIXEL_TYPE_RGBA8 : VESK_PIXEL_TYPE_RGB8;
    return VESK_MP_OK;
}

} // namespace

unsigned encodeTiff(const cv::Mat& image, std::vector<uint8_t>& out)
{
    const int channels = image.channels();
    if (image.empty()
        || !(image.type() == CV_8UC1 || image.type() == CV_16UC1 || image.type() == CV_8UC3
            || image.type() == CV_8UC4))
        return VESK_MP_E_ENCODE;
    out.clear();
    Memory memory;
    memory.out = &out;
    // The "m" turns off memory mapping, as the output buffer moves when it grows.
    Tiff tif = open(memory, "wm");
    if (!tif)
        return VESK_MP_E_ENCODE;
    const uint16_t bits = image.depth() == CV_16U ? 16 : 8;
    TIFFSetField(tif.get(), TIFFTAG_IMAGEWIDTH, uint32_t(image.cols));
    TIFFSetField(tif.get(), TIFFTAG_IMAGELENGTH, uint32_t(image.rows));
    TIFFSetField(tif.get(), TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif.get(), TIFFTAG_SAMPLESPERPIXEL, uint16_t(channels));
    TIFFSetField(tif.get(), TIFFTAG_PHOTOMETRIC, channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The compression has to be set before the predictor, because libtiff knows the predictor tag
    // only once the LZW codec is chosen.
    TIFFSetField(tif.get(), TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif.get(), TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tif.get(), TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (channels == 4) {
        // Declares the fourth sample as alpha not multiplied into the colours. decodeTiff finds
        // this one extra sample and reads the file back through readScanlines.
        const uint16_t extra[] = { EXTRASAMPLE_UNASSALPHA };
        TIFFSetField(tif.get(), TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    // The argument of -1 asks for libtiff's own choice, which it works out from the row size, so
    // width, bits and samples must be set by now.
    TIFFSetField(tif.get(), TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif.get(), uint32_t(-1)));
    // Each row goes through a buffer of its own: the predictor works in the
    // buffer it is handed, which must not be the caller's frame. The file's
    // colour order is RGB.
    std::vector<uint8_t> row(size_t(image.cols) * image.elemSize());
    for (int y = 0; y < image.rows; ++y) {
        const uint8_t* from = image.ptr<uint8_t>(y);
        if (channels >= 3) {
            for (int x = 0; x < image.cols; ++x) {
                const uint8_t* s = from + x * channels;
                uint8_t* d = &row[size_t(x) * size_t(channels)];
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                if (channels == 4)
                    d[3] = s[3];
            }
        } else {
            std::memcpy(row.data(), from, row.size());
        }
        if (TIFFWriteScanline(tif.get(), row.data(), uint32_t(y), 0) < 0) {
            out.clear();
            return VESK_MP_E_ENCODE;
        }
    }
    if (!TIFFWriteDirectory(tif.get())) {
        out.clear();
        return VESK_MP_E_ENCODE;
    }
    // Closing may still write through the Memory, so it comes before the final size is taken from
    // memory.length.
    tif.reset();
    out.resize(memory.length);
    return VESK_MP_OK;
}

unsigned decodeTiff(const uint8_t* data, size_t length, DecodedImage& image)
{
    Memory memory;
    memory.in = data;
    memory.length = length;
    Tiff tif = open(memory, "r");
    if (!tif)
        return VESK_MP_E_DECODE;
    uint32_t width = 0, height = 0;
    // The starting values are the TIFF defaults for tags that a file may leave out.
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG,
             format = SAMPLEFORMAT_UINT, extraCount = 0;
    uint16_t* extra = nullptr;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width)
        || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0)
        return VESK_MP_E_DECODE;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    // Without a photometric tag the sample count decides: three or more are taken as RGB, fewer as
    // grey.
    if (!TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric))
        photometric = samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    // readScanlines can only index unsigned 8 or 16-bit samples stored side by side in strips. A
    // tiled 16-bit grey file therefore takes the other way and comes out as Mono8.
    const bool stored = (bits == 8 || bits == 16) && format == SAMPLEFORMAT_UINT
        && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tif.get())
        && ((grey && (samples == 1 || (samples == 2 && extraCount == 1)))
            || (photometric == PHOTOMETRIC_RGB && (samples == 3 || (samples == 4 && extraCount == 1))));
    if (stored)
        return readScanlines(tif.get(), width, height, bits, samples, photometric, image);
    // Grey with further samples is not passed as grey, so that its alpha survives: a tiled grey
    // and alpha image becomes RGBA8.
    return readAsRgba(tif.get(), width, height, grey && samples == 1, extraCount > 0, image);
}

} // namespace pixmill
