#include "ImageCodec.h"

#include "Pixmill.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>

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
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0xD9 || marker == 0xDA || pos + 2 > length)
            return false;
        const size_t segment = (size_t(data[pos]) << 8) | data[pos + 1];
        if (segment < 2 || pos + segment > length)
            return false;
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
    std::vector<int> params;
    const char* ext = nullptr;
    switch (imageType) {
    case VESK_IMAGE_BMP:
        ext = ".bmp";
        break;
    case VESK_IMAGE_JPEG:
        ext = ".jpg";
        params = { cv::IMWRITE_JPEG_QUALITY, quality == 0 ? 80 : int(std::min(quality, 100u)) };
        break;
    case VESK_IMAGE_TIFF:
        ext = ".tif";
        break;
    case VESK_IMAGE_PNG:
        ext = ".png";
        params = { cv::IMWRITE_PNG_COMPRESSION, int(std::min(quality, 9u)) };
        break;
    default:
        return VESK_MP_E_UNSUPPORTED;
    }
    try {
        if (!cv::imencode(ext, image, out, params) || out.empty())
            return VESK_MP_E_ENCODE;
    } catch (const cv::Exception&) {
        return VESK_MP_E_ENCODE;
    } catch (const std::bad_alloc&) {
        return VESK_MP_E_NOMEM;
    }
    return VESK_MP_OK;
}

unsigned writeWholeFile(const char* path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return VESK_MP_E_FILE;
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
            status = size == 0 ? VESK_MP_E_DECODE : VESK_MP_E_FILE;
        } else {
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

unsigned decodeImageFile(const char* path, DecodedImage& image)
{
    std::vector<uint8_t> bytes;
    unsigned status = readWholeFile(path, bytes);
    if (status != VESK_MP_OK)
        return status;
    cv::Mat decoded;
    try {
        decoded = cv::imdecode(cv::Mat(1, int(bytes.size()), CV_8UC1, bytes.data()),
            cv::IMREAD_UNCHANGED | cv::IMREAD_IGNORE_ORIENTATION);
    } catch (const cv::Exception&) {
        return VESK_MP_E_DECODE;
    }
    if (decoded.empty())
        return VESK_MP_E_DECODE;

    const int channels = decoded.channels();
    if (decoded.depth() == CV_16U && channels == 1) {
        image.pixels = decoded;
        image.pixelType = VESK_PIXEL_TYPE_Mono16;
        return VESK_MP_OK;
    }
    if (decoded.depth() == CV_16U) {
        cv::Mat reduced;
        decoded.convertTo(reduced, CV_8U, 1.0 / 257.0);
        decoded = reduced;
    } else if (decoded.depth() != CV_8U) {
        return VESK_MP_E_UNSUPPORTED;
    }
    switch (channels) {
    case 1:
        image.pixels = decoded;
        image.pixelType = VESK_PIXEL_TYPE_Mono8;
        return VESK_MP_OK;
    case 2: {
        // Grey with alpha.
        cv::Mat rgba(decoded.size(), CV_8UC4);
        const int fromTo[] = { 0, 0, 0, 1, 0, 2, 1, 3 };
        cv::mixChannels(&decoded, 1, &rgba, 1, fromTo, 4);
        image.pixels = rgba;
        image.pixelType = VESK_PIXEL_TYPE_RGBA8;
        return VESK_MP_OK;
    }
    case 3:
        cv::cvtColor(decoded, image.pixels, cv::COLOR_BGR2RGB);
        image.pixelType = VESK_PIXEL_TYPE_RGB8;
        return VESK_MP_OK;
    case 4:
        cv::cvtColor(decoded, image.pixels, cv::COLOR_BGRA2RGBA);
        image.pixelType = VESK_PIXEL_TYPE_RGBA8;
        return VESK_MP_OK;
    default:
        return VESK_MP_E_UNSUPPORTED;
    }
}

} // namespace pixmill
