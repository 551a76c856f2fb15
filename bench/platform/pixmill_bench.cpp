// Each Pixmill conversion of a 2448 x 2048 frame against the bare OpenCV
// call that produces the same result. Both run alternately in every
// iteration; the reported time is Pixmill's, the counters give the bare
// call's time and the ratio (goal: at most 1.2).

#include "Pixmill.h"

// Built only where the program is given OpenCV to compare with.
#if __has_include(<opencv2/core.hpp>)

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Times image conversions, JPEG decoding and video recording through the VESK_MP_ functions. The
// conversion cases build a random source and a lambda with the equivalent OpenCV work, then pass
// both to compare, which runs the two in turn and reports manual time with the bare_ms and ratio
// counters. JPEG decoding has its own loop of the same shape, and recording reports only a frame
// rate. All cases share the one handle from library(), and the helpers assume frames of kWidth by
// kHeight.
constexpr int kWidth = 2448;
constexpr int kHeight = 2048;

struct Library {
    void* handle = VESK_MP_CreateHandle();
    ~Library() { VESK_MP_DestroyHandle(handle); }
};

// The handle is created on first use and destroyed at program exit, so its creation happens once
// and outside the timed spans.
Library& library()
{
    static Library lib;
    return lib;
}

std::vector<uint8_t> noise(size_t bytes, unsigned mask = 0xFF)
{
    std::vector<uint8_t> v(bytes);
    // The Mat is only a header over the vector's memory, so randu fills v directly. Its upper
    // bound is exclusive, so 256 gives bytes from 0 to 255.
    cv::Mat m(1, int(bytes), CV_8UC1, v.data());
    cv::randu(m, 0, 256);
    for (uint8_t& b : v)
        b &= uint8_t(mask);
    return v;
}

// 16-bit samples of the given depth.
std::vector<uint8_t> deep(int bits)
{
    std::vector<uint8_t> v(size_t(kWidth) * kHeight * 2);
    cv::Mat m(kHeight, kWidth, CV_16UC1, v.data());
    // The bound is exclusive: 10 bits give samples from 0 to 1023, held in the low bits of each
    // 16-bit word.
    cv::randu(m, 0, 1 << bits);
    return v;
}

// Takes src by value, so the buffer that p.pSrcData points to lives through the whole run. The
// bare callback must write its result to the Mat it is given, which is reused between iterations.
void compare(benchmark::State& state, int srcType, int dstType, int method, std::vector<uint8_t> src,
    std::function<void(const std::vector<uint8_t>&, cv::Mat&)> bare)
{
    void* h = library().handle;
    std::vector<uint8_t> dst(VESK_MP_GetPixelSizeEx(dstType, kWidth, kHeight));
    cv::Mat bareOut;
    _VESK_CONVERT_PIXEL_PARAM_EX_ p {};
    p.nWidth = kWidth;
    p.nHeight = kHeight;
    p.enSrcPixelType = srcType;
    p.pSrcData = src.data();
    p.nSrcDataLen = unsigned(src.size());
    p.enDstPixelType = dstType;
    p.pDstBuffer = dst.data();
    p.nDstBufferSize = unsigned(dst.size());
    p.nBayerInterpolation = method;
    // Warm both paths (buffers, thread pool).
    if (VESK_MP_ConvertPixelTypeEx(h, &p) != VESK_MP_OK) {
        state.SkipWithError("conversion failed");
        return;
    }
    // This first call also lets OpenCV allocate bareOut. Later calls with the same size and type
    // reuse that memory, so the allocation stays out of the measured times.
    bare(src, bareOut);
    double mineTotal = 0, bareTotal = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        // t1 ends one span and starts the other. Because the two calls alternate, a change in
        // machine load or clock speed affects both totals alike and largely cancels out in the
        // ratio.
        const auto t0 = Clock::now();
        VESK_MP_ConvertPixelTypeEx(h, &p);
        const auto t1 = Clock::now();
        bare(src, bareOut);
        const auto t2 = Clock::now();
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        mineTotal += mine;
        bareTotal += std::chrono::duration<double>(t2 - t1).count();
        // Only the Pixmill span counts towards the minimum time, so a case runs longer on the wall
        // clock than its MinTime.
        state.SetIterationTime(mine);
        benchmark::DoNotOptimize(dst.data());
        benchmark::DoNotOptimize(bareOut.data);
    }
    const double n = double(state.iterations());
    // Turns total seconds into milliseconds per iteration: 0.5 s over 100 iterations is 5 ms. With
    // a Pixmill total of 0.6 s the ratio would be 1.2.
    state.counters["bare_ms"] = bareTotal / n * 1e3;
    state.counters["ratio"] = bareTotal > 0 ? mineTotal / bareTotal : 0;
}

cv::Mat view16(const std::vector<uint8_t>& v)
{
    // Wraps the vector without copying. The const_cast is there because the Mat constructor takes
    // a non-const pointer, so callers must only read through the view and must not let it outlive
    // v.
    return cv::Mat(kHeight, kWidth, CV_16UC1, const_cast<uint8_t*>(v.data()));
}

cv::Mat view8(const std::vector<uint8_t>& v, int type = CV_8UC1)
{
    return cv::Mat(kHeight, kWidth, type, const_cast<uint8_t*>(v.data()));
}

// The high bytes of packed pairs: channels 0 and 2 of a three-byte view.
void unpackHigh(const std::vector<uint8_t>& v, cv::Mat& out)
{
    // Two pixels take three bytes, so the frame is 2,506,752 groups, or 7,520,256 bytes, seen as
    // one long row.
    const cv::Mat groups(1, kWidth * kHeight / 2, CV_8UC3, const_cast<uint8_t*>(v.data()));
    out.create(1, kWidth * kHeight / 2, CV_8UC2);
    // Pairs of source and destination channel: 0 goes to 0 and 2 goes to 1, and the middle byte is
    // dropped. mixChannels does not allocate its output, hence the create call above.
    const int fromTo[] = { 0, 0, 2, 1 };
    cv::mixChannels(&groups, 1, &out, 1, fromTo, 2);
}

void bmMono(benchmark::State& state, int type, int bits)
{
    compare(state, type, VESK_PIXEL_TYPE_Mono8, 0, deep(bits),
        [bits](const std::vector<uint8_t>& v, cv::Mat& out) {
            // Scales to 8 bits by a power of two: 10 bits divide by 4, 12 by 16 and 16 by 256.
            // convertTo rounds and saturates, so 1000 becomes 250, and 1023 / 4 = 255.75 ends at
            // 255.
            view16(v).convertTo(out, CV_8U, 1.0 / double(1 << (bits - 8)));
        });
}

void bmMonoPacked(benchmark::State& state, int type)
{
    compare(state, type, VESK_PIXEL_TYPE_Mono8, 0, noise(size_t(kWidth) * kHeight * 3 / 2), unpackHigh);
}

// OpenCV names a Bayer pattern by pixels in the second row, so a mosaic that starts with R G is
// BayerBG there. Methods 0 and 1 select bilinear, 2 edge-aware and anything higher VNG.
int opencvBayerRg(int method)
{
    return method <= 1 ? cv::COLOR_BayerBG2RGB
        : method == 2  ? cv::COLOR_BayerBG2RGB_EA
                       : cv::COLOR_BayerBG2RGB_VNG;
}

void bmBayer8(benchmark::State& state, int method)
{
    compare(state, VESK_PIXEL_TYPE_BayerRG8, VESK_PIXEL_TYPE_RGB8, method, noise(size_t(kWidth) * kHeight),
        [method](const std::vector<uint8_t>& v, cv::Mat& out) {
            cv::cvtColor(view8(v), out, opencvBayerRg(method));
        });
}

void bmBayerDeep(benchmark::State& state, int type, int bits)
{
    compare(state, type, VESK_PIXEL_TYPE_RGB8, 0, deep(bits),
        [bits](const std::vector<uint8_t>& v, cv::Mat& out) {
            // Kept between calls, so the intermediate plane is allocated once, in the warm-up
            // call, and not in each timed one.
            static thread_local cv::Mat plane;
            // The depth is reduced before the demosaic, and both steps count towards the bare
            // time.
            view16(v).convertTo(plane, CV_8U, 1.0 / double(1 << (bits - 8)));
            cv::cvtColor(plane, out, cv::COLOR_BayerBG2RGB);
        });
}

void bmBayerPacked(benchmark::State& state, int type)
{
    compare(state, type, VESK_PIXEL_TYPE_RGB8, 0, noise(size_t(kWidth) * kHeight * 3 / 2),
        [](const std::vector<uint8_t>& v, cv::Mat& out) {
            static thread_local cv::Mat plane;
            unpackHigh(v, plane);
            // The plane is one continuous row of 2,506,752 two-channel elements. Reshaping to one
            // channel and 2048 rows gives 2448 columns without a copy.
            cv::cvtColor(plane.reshape(1, kHeight), out, cv::COLOR_BayerBG2RGB);
        });
}

// No OpenCV call reads this mosaic; the nearest bare call is the bilinear
// demosaic of an ordinary 8-bit Bayer frame.
void bmRbgg(benchmark::State& state, int method)
{
    // The method reaches only the Pixmill side. The bare call stays bilinear, so the ratio here is
    // a reference and not a like-for-like comparison.
    compare(state, VESK_PIXEL_TYPE_BayerRBGG8, VESK_PIXEL_TYPE_RGB8, method, noise(size_t(kWidth) * kHeight),
        [](const std::vector<uint8_t>& v, cv::Mat& out) {
            cv::cvtColor(view8(v), out, cv::COLOR_BayerBG2RGB);
        });
}

void bmColour(benchmark::State& state, int type, int cvType, int code)
{
    // With 8-bit channels this is also the number of bytes per pixel: 2 for the YUV 4:2:2 formats,
    // 3 for BGR and 4 for RGBA or BGRA.
    const int channels = CV_MAT_CN(cvType);
    compare(state, type, VESK_PIXEL_TYPE_RGB8, 0, noise(size_t(kWidth) * kHeight * channels),
        [cvType, code](
            const std::vector<uint8_t>& v, cv::Mat& out) { cv::cvtColor(view8(v, cvType), out, code); });
}

void bmJpegDecode(benchmark::State& state)
{
    cv::Mat scene(kHeight, kWidth, CV_8UC3);
    cv::randu(scene, 0, 256);
    // Blurring turns the noise into smooth content. Unblurred noise compresses very poorly and
    // would make the decoder work through far more data.
    cv::GaussianBlur(scene, scene, cv::Size(15, 15), 5);
    std::vector<uint8_t> jpeg;
    cv::imencode(".jpg", scene, jpeg, { cv::IMWRITE_JPEG_QUALITY, 90 });
    std::vector<uint8_t> dst(size_t(kWidth) * kHeight * 3);
    void* h = library().handle;
    double mineTotal = 0, bareTotal = 0;
    using Clock = std::chrono::steady_clock;
    cv::Mat bareOut, rgb;
    for (auto _ : state) {
        // The parameters are rebuilt in each iteration, before t0, so this setup is not timed.
        _VESK_DECODE_PARAM_ p {};
        p.pSrcData = jpeg.data();
        p.nSrcDataLen = unsigned(jpeg.size());
        p.pDstBuffer = dst.data();
        p.nDstBufferSize = unsigned(dst.size());
        p.nFlag = 1;
        p.enDstPixelType = VESK_PIXEL_TYPE_RGB8;
        const auto t0 = Clock::now();
        VESK_MP_Decode(h, &p);
        const auto t1 = Clock::now();
        bareOut = cv::imdecode(jpeg, cv::IMREAD_COLOR);
        // imdecode returns BGR, while Pixmill is asked for RGB8, so the channel swap belongs in
        // the bare time.
        cv::cvtColor(bareOut, rgb, cv::COLOR_BGR2RGB);
        const auto t2 = Clock::now();
        mineTotal += std::chrono::duration<double>(t1 - t0).count();
        bareTotal += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["bare_ms"] = bareTotal / double(state.iterations()) * 1e3;
    state.counters["ratio"] = bareTotal > 0 ? mineTotal / bareTotal : 0;
}

// Recording throughput of 1920 x 1200 RGB frames: InputData waits only
// while the encoder is behind, so frames per second here is the encoder's
// rate (file in a fresh temporary folder, removed afterwards).
void bmRecord(benchmark::State& state, int format)
{
    const int w = 1920, h = 1200;
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/pixmill-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string file = std::string(folder) + (format == VESK_RECORD_AVI ? "/bench.avi" : "/bench.mp4");
    cv::Mat scene(h, w, CV_8UC3);
    cv::randu(scene, 0, 256);
    cv::GaussianBlur(scene, scene, cv::Size(9, 9), 3);
    // Copies 1920 * 1200 * 3 = 6,912,000 bytes. Taking them as one range relies on the Mat being
    // continuous, as a freshly allocated one is.
    std::vector<uint8_t> frame(scene.data, scene.data + scene.total() * 3);
    void* handle = library().handle;
    _VESK_RECORD_PARAM_ p {};
    p.enPixelType = VESK_PIXEL_TYPE_RGB8;
    p.nWidth = w;
    p.nHeight = h;
    p.fFrameRate = 30;
    p.nBitRate = 3342;
    p.enRecordFormat = format;
    std::snprintf(p.strFilePath, sizeof(p.strFilePath), "%s", file.c_str());
    if (VESK_MP_SetRecordParam(handle, &p) != VESK_MP_OK) {
        state.SkipWithError("recording did not start");
        return;
    }
    for (auto _ : state)
        VESK_MP_InputData(handle, frame.data(), unsigned(frame.size()));
    // Stops after the timed loop, so finishing the file is not part of fps. It also comes before
    // the clean-up, where the file must go first because rmdir removes only an empty folder.
    VESK_MP_StopRecord(handle);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    std::remove(file.c_str());
    rmdir(folder);
}

// For functions that call SetIterationTime, which UseManualTime depends on. The first variadic
// argument is the case name, and the rest are passed on after state.
#define PIXMILL_BENCH(name, ...)                                                                             \
    BENCHMARK_CAPTURE(name, __VA_ARGS__)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5)

PIXMILL_BENCH(bmMono, Mono10, VESK_PIXEL_TYPE_Mono10, 10);
PIXMILL_BENCH(bmMono, Mono12, VESK_PIXEL_TYPE_Mono12, 12);
PIXMILL_BENCH(bmMono, Mono16, VESK_PIXEL_TYPE_Mono16, 16);
PIXMILL_BENCH(bmMonoPacked, Mono10p, VESK_PIXEL_TYPE_Mono10_Packed);
PIXMILL_BENCH(bmMonoPacked, Mono12p, VESK_PIXEL_TYPE_Mono12_Packed);
// The methods 0, 2 and 3 reach each of the three branches of opencvBayerRg.
PIXMILL_BENCH(bmBayer8, BayerRG8_quick, 0);
PIXMILL_BENCH(bmBayer8, BayerRG8_balance, 2);
PIXMILL_BENCH(bmBayer8, BayerRG8_optimal, 3);
PIXMILL_BENCH(bmBayerDeep, BayerRG10, VESK_PIXEL_TYPE_BayerRG10, 10);
PIXMILL_BENCH(bmBayerDeep, BayerRG12, VESK_PIXEL_TYPE_BayerRG12, 12);
PIXMILL_BENCH(bmBayerDeep, BayerRG16, VESK_PIXEL_TYPE_BayerRG16, 16);
PIXMILL_BENCH(bmBayerPacked, BayerRG10p, VESK_PIXEL_TYPE_BayerRG10_Packed);
PIXMILL_BENCH(bmBayerPacked, BayerRG12p, VESK_PIXEL_TYPE_BayerRG12_Packed);
PIXMILL_BENCH(bmRbgg, BayerRBGG8, 0);
PIXMILL_BENCH(bmColour, YUV422_UYVY, VESK_PIXEL_TYPE_YUV422_Packed, CV_8UC2, cv::COLOR_YUV2RGB_UYVY);
PIXMILL_BENCH(bmColour, YUV422_YUYV, VESK_PIXEL_TYPE_YUV422_YUYV_Packed, CV_8UC2, cv::COLOR_YUV2RGB_YUYV);
PIXMILL_BENCH(bmColour, BGR8, VESK_PIXEL_TYPE_BGR8, CV_8UC3, cv::COLOR_BGR2RGB);
PIXMILL_BENCH(bmColour, RGBA8, VESK_PIXEL_TYPE_RGBA8, CV_8UC4, cv::COLOR_RGBA2RGB);
PIXMILL_BENCH(bmColour, BGRA8, VESK_PIXEL_TYPE_BGRA8, CV_8UC4, cv::COLOR_BGRA2RGB);
// Registered without the macro because bmRecord sets no iteration time. Its fps is taken over wall
// time.
BENCHMARK_CAPTURE(bmRecord, AVI_MJPEG_1920x1200, VESK_RECORD_AVI)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK_CAPTURE(bmRecord, MP4_H264_1920x1200, VESK_RECORD_MP4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(bmJpegDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

#endif
