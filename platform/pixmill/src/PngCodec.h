#pragma once

#include "ImageCodec.h"

namespace pixmill {

// 8-bit grey, BGR or BGRA and 16-bit grey images; level 0 (stored) to 9
// (smallest).
unsigned encodePng(const cv::Mat& image, int level, std::vector<uint8_t>& out);
unsigned decodePng(const uint8_t* data, size_t length, DecodedImage& image);

} // namespace pixmill
