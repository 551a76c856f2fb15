#pragma once

#include <opencv2/core.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pixmill {

struct JpegHeader {
    unsigned width = 0;
    unsigned height = 0;
    unsigned components = 0;
};

// Reads the frame header of a JPEG stream without decoding it.
bool readJpegHeader(const uint8_t* data, size_t length, JpegHeader& header);

// Encodes an 8-bit grey, BGR or BGRA image, or a 16-bit grey one, as the
// library's image type. Returns a library status.
unsigned encodeImage(const cv::Mat& image, int imageType, unsigned quality, std::vector<uint8_t>& out);

// Writes the bytes to the file, leaving no partial file behind.
unsigned writeWholeFile(const char* path, const std::vector<uint8_t>& bytes);
unsigned readWholeFile(const char* path, std::vector<uint8_t>& bytes);

// An image file decoded into the library's layout: Mono8, Mono16, RGB8 or
// RGBA8 rows without padding.
struct DecodedImage {
    cv::Mat pixels;
    int pixelType = -1;
};
unsigned decodeImageFile(const char* path, DecodedImage& image);
// The same from the file's bytes; the kind of file is told by its first bytes.
unsigned decodeImage(const uint8_t* data, size_t length, DecodedImage& image);

// Files of 16-bit colour are read as 8-bit colour: each value rounded to
// the nearest of 256 steps.
inline uint8_t reduce16(unsigned value)
{
    return uint8_t((value * 2 + 257) / 514);
}

// Largest decoded image accepted, in bytes: the library's records count
// sizes in 32 bits.
constexpr uint64_t kMaxDecodedBytes = 0xFFFFFFFFu;

} // namespace pixmill
