/*
 * Chooses the codec for an image and moves whole files to and from memory. Writing selects an
 * encoder by the requested image type, while reading ignores file names and goes by the leading
 * bytes; reading from disk loads the complete file and then takes the same route as bytes in
 * memory. Results are status codes, with allocation failure caught here and other exceptions left
 * to the caller. A separate JPEG header walk finds the image size without decoding.
 */
#include "ImageCodec.h"

#include "BmpCodec.h"
#include "JpegCodec.h"
#include "Pixmill.h"
#include "PngCodec.h"
#include "TiffCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace pixmill {

bool readJpegHeader(const uint8_t* data, size_t length, JpegHeader& header)
{
    if (!data || length < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    size_t pos = 2;
    while (pos + 1 < length) {
        if (data[pos] != 0xFF)
            return false;
        uint8_t marker = data[pos + 1];
        // Fill bytes before a marker.
        while (marker == 0xFF && pos + 2 < length) {
            ++pos;
            marker = data[pos + 1];
        }
        pos += 2;
        // These markers stand alone with no length field, so the next marker follows at once.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        // After the end marker or the start of scan data no frame header can be expected, so the
        // search fails.
        if (marker == 0xD9 || marker == 0xDA || pos + 2 > length)
            return false;
        // The big-endian length counts its own two bytes, so a value below 2 is invalid and could
        // stall the walk.
        const size_t segment = (size_t(data[pos]) << 8) | data[pos + 1];
        if (segment < 2 || pos + segment > length)
            return false;
        // The three excluded codes lie in the same range but do not start a frame.
        const bool frameHeader
            = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            if (segment < 8)
                return false;
            header.height = (unsigned(data[pos + 3]) << 8) | data[pos + 4];
            header.width = (unsigned(data[pos + 5]) << 8) | data[pos + 6];
            header.components = data[pos + 7];
            return header.width > 0 && header.height > 0 && header.components > 0;
        }
        pos += segment;
    }
    return false;
}

unsigned encodeImage(const cv::Mat& image, int imageType, unsigned quality, std::vector<uint8_t>& out)
{
    out.clear();
    try {
        switch (imageType) {
        case VESK_IMAGE_BMP:
            return encodeBmp(image, out);
        case VESK_IMAGE_JPEG:
            // Quality depends on the type: for JPEG 0 means 80 and values above 100 become 100,
            // while PNG caps it at 9 and keeps 0.
            return encodeJpeg(image, quality == 0 ? 80 : int(std::min(quality, 100u)), out);
        case VESK_IMAGE_TIFF:
            return encodeTiff(image, out);
        case VESK_IMAGE_PNG:
            return encodePng(image, int(std::min(quality, 9u)), out);
        default:
            return VESK_MP_E_UNSUPPORTED;
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        return VESK_MP_E_NOMEM;
    }
}

unsigned writeWholeFile(const char* path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return VESK_MP_E_FILE;
    // Each result is stored before the test, so the file is closed even after a failed write, and
    // an error that appears only on flush or close still counts. Opening has already emptied any
    // earlier file at this path.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        std::remove(path);
        return VESK_MP_E_FILE;
    }
    return VESK_MP_OK;
}

unsigned readWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return VESK_MP_E_FILE;
    unsigned status = VESK_MP_OK;
    if (std::fseek(file, 0, SEEK_END) != 0) {
        status = VESK_MP_E_FILE;
    } else {
        const long size = std::ftell(file);
        if (size <= 0 || std::fseek(file, 0, SEEK_SET) != 0) {
            // An empty file opened correctly but holds no image, hence the decode status; a failed
            // ftell or seek is a file error.
            status = size == 0 ? VESK_MP_E_DECODE : VESK_MP_E_FILE;
        } else {
            // Caught here rather than by the caller so that the file is still closed below.
            try {
                bytes.resize(size_t(size));
                if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
                    status = VESK_MP_E_FILE;
            } catch (const std::bad_alloc&) {
                status = VESK_MP_E_NOMEM;
            }
        }
    }
    std::fclose(file);
    return status;
}

unsigned decodeImage(const uint8_t* data, size_t length, DecodedImage& image)
{
    static const uint8_t kPng[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    static const uint8_t kTiffLittle[] = { 'I', 'I', 42, 0 };
    static const uint8_t kTiffBig[] = { 'M', 'M', 0, 42 };
    // The length is tested first, so input shorter than the signature is never read past its end.
    auto startsWith = [&](const uint8_t* magic, size_t size) {
        return length >= size && std::memcmp(data, magic, size) == 0;
    };
    try {
        if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
            return decodeJpeg(data, length, image);
        if (startsWith(kPng, sizeof kPng))
            return decodePng(data, length, image);
        if (startsWith(kTiffLittle, sizeof kTiffLittle) || startsWith(kTiffBig, sizeof kTiffBig))
            return decodeTiff(data, length, image);
        if (length >= 2 && data[0] == 'B' && data[1] == 'M')
            return decodeBmp(data, length, image);
    } catch (const std::bad_alloc&) {
        // Drops anything a decoder had already stored before memory ran out.
        image = DecodedImage();
        return VESK_MP_E_NOMEM;
    }
    return VESK_MP_E_DECODE;
}

unsigned decodeImageFile(const char* path, DecodedImage& image)
{
    std::vector<uint8_t> bytes;
    const unsigned status = readWholeFile(path, bytes);
    if (status != VESK_MP_OK)
        return status;
    return decodeImage(bytes.data(), bytes.size(), image);
}

} // namespace pixmill
