#pragma once

#include <opencv2/core.hpp>

#include <functional>

namespace pixmill {

// Splits a range (rows, stripes, bands) into as many contiguous parts as
// OpenCV may use threads, and runs the body on each part side by side: on
// the caller's thread and on threads the library keeps for this, started
// once and reused by every later call. It returns when every part is done;
// the first part's failure (in part order) is rethrown then. Unlike
// OpenCV's pool, whose hand-over is hidden inside TBB, each part is handed
// over and reported done through a mutex, which orders every part's writes
// before what the caller does next in a way the race checker sees too.
void runInBands(
    const cv::Range& range, const std::function<void(const cv::Range&)>& body, int minPartSize = 16);

} // namespace pixmill
