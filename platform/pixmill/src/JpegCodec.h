#pragma once

#include "ImageCodec.h"

namespace pixmill {

enum class JpegColour { Grey, Rgb, Bgr };

// 8-bit grey or BGR images; quality 1..100.
unsigned encodeJpeg(const cv::Mat& image, int quality, std::vector<uint8_t>& out);

// Decodes a stream whose frame header gave width x height into the caller's
// rows (stride bytes apart) in the colour layout asked for, whatever the
// stream's own. Returns a library status.
unsigned decodeJpegInto(const uint8_t* data, size_t length, JpegColour colour, unsigned width,
    unsigned height, uint8_t* target, size_t stride);

// A JPEG file: Mono8 for a grey stream, RGB8 for any other.
unsigned decodeJpeg(const uint8_t* data, size_t length, DecodedImage& image);

} // namespace pixmill
