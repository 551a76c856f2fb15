#pragma once

#include <opencv2/core.hpp>

#include <functional>

namespace pixmill {

// Splits a range (rows, stripes, bands) into contiguous parts, a few for
// each thread OpenCV may use and none smaller than minPartSize, and runs
// the body on the parts side by side, on no more threads than OpenCV may
// use: the caller's and threads the library keeps for this, started once
// and reused by every later call. Each thread takes the next part left as
// it gets free. It returns when every part is done; the first part's
// failure (in part order) is rethrown then. Unlike OpenCV's pool, whose
// hand-over is hidden inside TBB, each part is handed over and reported
// done through a mutex, which orders every part's writes before what the
// caller does next in a way the race checker sees too.
void runInBands(
    const cv::Range& range, const std::function<void(const cv::Range&)>& body, int minPartSize = 16);

} // namespace pixmill
