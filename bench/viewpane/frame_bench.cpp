// The render thread's work per frame on a 5-megapixel camera: the frame
// copied into the converter, made an image file (depth mapped to grey
// first) by the SDK's encoder and decoded by Qt; against the bare steps of
// the same work on the same frames: map, copy into an image file, decode.
#include "DataProcess.h"
#include "SysFunction.h"

#include <VeskCameraControl.h>

#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const int kWidth = 2448;
const int kHeight = 2048;

std::vector<char> monoFrame()
{
    std::vector<char> frame(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = char((i * 7 + i / kWidth) & 0xFF);
    return frame;
}

std::vector<char> depthFrame()
{
    std::vector<int16_t> samples(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            samples[size_t(y) * kWidth + x]
                = (x < 64 && y < 64) ? int16_t(-32768) : int16_t(500 + x / 2 + y / 3);
    std::vector<char> frame(samples.size() * 2);
    std::memcpy(frame.data(), samples.data(), frame.size());
    return frame;
}

// ConstructImage and the decode of its file: what the render thread does
// for every frame (and again at every retry of one that did not decode).
void construct(benchmark::State& state, unsigned format)
{
    SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR);
    const std::vector<char> frame = format == DataProcess::Mono8 ? monoFrame() : depthFrame();
    DataProcess dp;
    std::vector<char> out(size_t(kWidth) * kHeight * 3 + 1024);
    if (!dp.SetData(frame.data(), int(frame.size()), int(format), kWidth, kHeight)) {
        state.SkipWithError("frame refused");
        return;
    }
    for (auto _ : state) {
        int length = 0;
        if (!dp.ConstructImage(out.data(), int(out.size()), &length)) {
            state.SkipWithError("conversion failed");
            break;
        }
        QImage image;
        image.loadFromData(reinterpret_cast<const uchar*>(out.data()), length);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

// The same with the frame copied into the converter first (SetData), as
// for every new frame.
void frameAndConstruct(benchmark::State& state, unsigned format)
{
    SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR);
    const std::vector<char> frame = format == DataProcess::Mono8 ? monoFrame() : depthFrame();
    DataProcess dp;
    std::vector<char> out(size_t(kWidth) * kHeight * 3 + 1024);
    for (auto _ : state) {
        int length = 0;
        if (!dp.SetData(frame.data(), int(frame.size()), int(format), kWidth, kHeight)
            || !dp.ConstructImage(out.data(), int(out.size()), &length)) {
            state.SkipWithError("conversion failed");
            break;
        }
        QImage image;
        image.loadFromData(reinterpret_cast<const uchar*>(out.data()), length);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

// The same work without the converter: a grey map over the valid range
// (depth only), the pixels copied behind an image header, decoded.
void bare(benchmark::State& state, unsigned format)
{
    const std::vector<char> frame = format == DataProcess::Mono8 ? monoFrame() : depthFrame();
    std::vector<unsigned char> grey(size_t(kWidth) * kHeight);
    std::vector<char> out(size_t(kWidth) * kHeight * 3 + 1024);
    for (auto _ : state) {
        const unsigned char* pixels = reinterpret_cast<const unsigned char*>(frame.data());
        if (format != DataProcess::Mono8) {
            const auto* s = reinterpret_cast<const int16_t*>(frame.data());
            const size_t n = grey.size();
            int lo = 32767, hi = -32768;
            for (size_t i = 0; i < n; ++i)
                if (s[i] != -32768) {
                    lo = std::min<int>(lo, s[i]);
                    hi = std::max<int>(hi, s[i]);
                }
            const float scale = hi > lo ? 255.0f / float(hi - lo) : 0.0f;
            for (size_t i = 0; i < n; ++i)
                grey[i] = s[i] == -32768 ? 0 : (unsigned char)(float(s[i] - lo) * scale);
            pixels = grey.data();
        }
        const int header = std::snprintf(out.data(), 32, "P5\n%d %d\n255\n", kWidth, kHeight);
        std::memcpy(out.data() + header, pixels, grey.size());
        QImage image;
        image.loadFromData(reinterpret_cast<const uchar*>(out.data()), header + int(grey.size()));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(construct, Mono8, DataProcess::Mono8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bare, Mono8, DataProcess::Mono8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frameAndConstruct, Mono8, DataProcess::Mono8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(construct, Coord3D_C16, DataProcess::Coord3D_C16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bare, Coord3D_C16, DataProcess::Coord3D_C16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frameAndConstruct, Coord3D_C16, DataProcess::Coord3D_C16)->Unit(benchmark::kMillisecond);
