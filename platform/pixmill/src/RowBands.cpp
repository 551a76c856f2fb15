#include "RowBands.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace pixmill {

void runInBands(const cv::Range& range, const std::function<void(const cv::Range&)>& body, int minPartSize)
{
    const int size = range.size();
    if (size <= 0)
        return;
    const int parts = std::max(1, std::min(cv::getNumThreads(), size / std::max(1, minPartSize)));
    if (parts == 1) {
        body(range);
        return;
    }
    std::vector<std::exception_ptr> failures;
    failures.resize(size_t(parts));
    auto runPart = [&](int part) {
        // Parts differ by at most one element.
        const int begin = range.start + int((int64_t(size) * part) / parts);
        const int end = range.start + int((int64_t(size) * (part + 1)) / parts);
        try {
            body(cv::Range(begin, end));
        } catch (...) {
            failures[size_t(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> others;
    others.reserve(size_t(parts - 1));
    for (int part = 1; part < parts; ++part) {
        try {
            others.emplace_back(runPart, part);
        } catch (const std::system_error&) {
            // No thread to be had: the part runs here.
            runPart(part);
        }
    }
    runPart(0);
    for (std::thread& t : others)
        t.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace pixmill
