#pragma once

#include "ImageCodec.h"

namespace pixmill {

// Windows bitmaps: 8-bit grey (with a grey palette) or 24-bit BGR images
// are written bottom-up, uncompressed. Read: 1, 4 and 8 bits with a palette
// (also run-length coded), 16 bits (5-5-5 or bit fields), 24 bits and 32
// bits (alpha kept when the file names an alpha mask).
unsigned encodeBmp(const cv::Mat& image, std::vector<uint8_t>& out);
unsigned decodeBmp(const uint8_t* data, size_t length, DecodedImage& image);

} // namespace pixmill
