#pragma once

#include "ImageCodec.h"

namespace pixmill {

// 8-bit grey, BGR or BGRA and 16-bit grey images, LZW-compressed strips.
unsigned encodeTiff(const cv::Mat& image, std::vector<uint8_t>& out);
// The first image of the file.
unsigned decodeTiff(const uint8_t* data, size_t length, DecodedImage& image);

} // namespace pixmill
