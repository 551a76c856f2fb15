// The analysis tools against the bare work they do. One histogram step
// (histogram, line and column profile of the whole frame) on a 2448 x 2048
// Mono8 and a 1920 x 1200 RGB8 frame against cv::calcHist, a plain counting
// loop and a plain loop over the same row or column; the histogram's frame
// intake against a bare copy of the frame and, for Bayer frames, against a
// bare conversion, while the worker takes every frame. The flat-field
// tool's column profile of a 16384 x 2048 grey and a 4096 x 2048 colour
// image against a bare scan-line column-mean loop over the same image.
#include <CustomPixelPlot.h>
#include <QDataProcessManager.h>
#include <VeskHistogramIntake.h>
#include <VeskHistogramWorker.h>

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// bpp counts bytes per pixel, not bits, so a frame takes w * h * bpp bytes. A raw Bayer frame has
// one byte per pixel.
struct Shape {
    VeskGvspPixelType type;
    unsigned w, h, bpp;
};
const Shape kMono { VeskPixel::Mono8, 2448, 2048, 1 };
const Shape kRgb { VeskPixel::RGB8, 1920, 1200, 3 };
const Shape kBayer { VeskPixel::BayerRG8, 2448, 2048, 1 };

std::vector<unsigned char> frameOf(const Shape& s)
{
    std::vector<unsigned char> f(size_t(s.w) * s.h * s.bpp);
    // A fixed pattern, so a tool and its bare counterpart work on the same bytes. 131 is odd, so
    // the low byte passes through all 256 values (0, 131, 6, ...), and i / 4093 slowly shifts the
    // sequence along the frame.
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = static_cast<unsigned char>((i * 131 + i / 4093) & 0xFF);
    return f;
}

// A tool without its window, shown and stepping, in one of its modes.
struct Tool {
    Tool(int mode, unsigned rotation = 0)
        : intake(3)
        , worker(3, &intake)
    {
        intake.setWorker(&worker);
        intake.setFirstShowPending(false);
        intake.setViewMode(mode);
        // The position lies inside every test frame and matches the row and column 500 that
        // bareProfile reads.
        intake.setLocation(500, 500);
        worker.step();
        worker.releaseBusy();
        m_rotation = rotation;
    }
    void push(std::vector<unsigned char>& f, const Shape& s)
    {
        intake.pushData(f.data(), unsigned(f.size()), s.w, s.h, m_rotation, s.type);
    }
    // Declared before the worker, which is given its address: members are built in this order and
    // destroyed in reverse, so the intake outlives the worker.
    VeskHistogramIntake intake;
    VeskHistogramWorker worker;
    unsigned m_rotation = 0;
};

// Times only the computation. Each iteration pushes a new frame with the clock stopped, then times
// the worker's step together with the releaseBusy that follows it.
void step(benchmark::State& state, const Shape& s, int mode)
{
    auto frame = frameOf(s);
    Tool tool(mode);
    for (auto _ : state) {
        state.PauseTiming();
        tool.push(frame, s);
        state.ResumeTiming();
        tool.worker.step();
        tool.worker.releaseBusy();
    }
    // Checked once after the loop: a step that computed nothing would look very fast, so an empty
    // result turns the run into an error.
    const _HISTOGRAM_CHANNEL_SET* set = tool.intake.getDisplayChannels();
    if (!set || set->channels[0].count == 0)
        state.SkipWithError("nothing computed");
}

void BM_StepHistogramMono8(benchmark::State& state)
{
    step(state, kMono, 0);
}
void BM_StepLineMono8(benchmark::State& state)
{
    step(state, kMono, 1);
}
void BM_StepColumnMono8(benchmark::State& state)
{
    step(state, kMono, 2);
}
void BM_StepHistogramRgb8(benchmark::State& state)
{
    step(state, kRgb, 0);
}
void BM_StepLineRgb8(benchmark::State& state)
{
    step(state, kRgb, 1);
}
void BM_StepColumnRgb8(benchmark::State& state)
{
    step(state, kRgb, 2);
}

void BM_BareCalcHistMono8(benchmark::State& state)
{
    auto frame = frameOf(kMono);
    // The Mat wraps the vector's memory without copying it, so frame must stay alive and unresized
    // while image is in use.
    const cv::Mat image(int(kMono.h), int(kMono.w), CV_8UC1, frame.data());
    const int channels[] = { 0 };
    const int size[] = { 256 };
    // The upper bound is exclusive; 256 is needed for the value 255 to be counted, which gives one
    // bin per value.
    const float range[] = { 0, 256 };
    const float* ranges[] = { range };
    cv::Mat hist;
    for (auto _ : state) {
        cv::calcHist(&image, 1, channels, cv::Mat(), hist, 1, size, ranges);
        benchmark::DoNotOptimize(hist.data);
    }
}

void BM_BareCountRgb8(benchmark::State& state)
{
    auto frame = frameOf(kRgb);
    for (auto _ : state) {
        // Cleared inside the timed part, since each iteration has to yield the counts of one frame
        // rather than a running total.
        int32_t counts[3][256] = {};
        const unsigned char* p = frame.data();
        for (size_t i = 0; i < size_t(kRgb.w) * kRgb.h; ++i, p += 3) {
            ++counts[0][p[0]];
            ++counts[1][p[1]];
            ++counts[2][p[2]];
        }
        benchmark::DoNotOptimize(counts);
    }
}

// Row picks the direction at compile time: true reads the w pixels of row 500, false the h pixels
// of column 500. The output keeps a pixel's channels next to each other.
template <bool Row> void bareProfile(benchmark::State& state, const Shape& s)
{
    auto frame = frameOf(s);
    const unsigned n = Row ? s.w : s.h;
    std::vector<int32_t> out(size_t(n) * s.bpp);
    std::vector<unsigned char> copy(frame.size());
    for (auto _ : state) {
        // The step's frame is handed over untimed; so is this one.
        state.PauseTiming();
        std::memcpy(copy.data(), frame.data(), frame.size());
        state.ResumeTiming();
        for (unsigned i = 0; i < n; ++i) {
            // For column 500 of the RGB frame, i = 2 gives pixel 2 * 1920 + 500 = 4340, whose
            // first channel is at byte 13020.
            const size_t pixel = Row ? size_t(500) * s.w + i : size_t(i) * s.w + 500;
            for (unsigned k = 0; k < s.bpp; ++k)
                out[size_t(i) * s.bpp + k] = copy[pixel * s.bpp + k];
        }
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_BareLineMono8(benchmark::State& state)
{
    bareProfile<true>(state, kMono);
}
void BM_BareColumnMono8(benchmark::State& state)
{
    bareProfile<false>(state, kMono);
}
void BM_BareLineRgb8(benchmark::State& state)
{
    bareProfile<true>(state, kRgb);
}
void BM_BareColumnRgb8(benchmark::State& state)
{
    bareProfile<false>(state, kRgb);
}

// Times pushData alone; no step runs between the pushes. The one step after the loop serves only
// to prove that a frame got through.
void intake(benchmark::State& state, const Shape& s)
{
    auto frame = frameOf(s);
    Tool tool(0);
    for (auto _ : state)
        tool.push(frame, s);
    // The worker took the frames: a step has one to compute.
    tool.worker.step();
    // Channel 0 must hold exactly one count per pixel, 2448 * 2048 = 5013504 for both shapes used
    // here, so a partly taken frame fails too.
    const _HISTOGRAM_CHANNEL_SET* set = tool.intake.getDisplayChannels();
    if (!set || set->channels[0].count != int(s.w * s.h))
        state.SkipWithError("the frames were not taken");
}
void BM_PushDataMono8(benchmark::State& state)
{
    intake(state, kMono);
}
void BM_PushDataBayerRG8(benchmark::State& state)
{
    intake(state, kBayer);
}

void BM_BareCopyMono8(benchmark::State& state)
{
    auto frame = frameOf(kMono);
    std::vector<unsigned char> copy(frame.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.data(), frame.size());
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_BareConvertBayerRG8(benchmark::State& state)
{
    auto frame = frameOf(kBayer);
    // The converter and its handle are set up once, outside the timing; the loop pays only for
    // filling the parameters and converting.
    QDataProcessManager process(4);
    process.CreateHandle();
    std::vector<unsigned char> rgb(size_t(kBayer.w) * kBayer.h * 3);
    for (auto _ : state) {
        _VESK_CONVERT_PIXEL_PARAM_EX_ p;
        // Clears the fields that are not set below, so none reaches the converter with an
        // indeterminate value.
        std::memset(&p, 0, sizeof p);
        p.nWidth = kBayer.w;
        p.nHeight = kBayer.h;
        p.enSrcPixelType = VESK_PIXEL_TYPE_BayerRG8;
        p.pSrcData = frame.data();
        p.nSrcDataLen = unsigned(frame.size());
        p.enDstPixelType = VESK_PIXEL_TYPE_RGB8;
        p.pDstBuffer = rgb.data();
        p.nDstBufferSize = unsigned(rgb.size());
        // SkipWithError does not leave the loop body by itself; the rest of this iteration still
        // runs and the loop ends at its next check.
        if (process.CoverPixelType(p) != 0)
            state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(rgb.data());
    }
}

QApplication* application()
{
    // The platform plugin is chosen while QApplication is constructed, so the variable has to be
    // set before that. A value from the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "analysis_bench";
    static char* argv[] = { name, nullptr };
    // Created on the first call and never deleted, so it is not torn down among the static
    // destructors at exit.
    static QApplication* s_app = new QApplication(argc, argv);
    return s_app;
}

QImage profileImage(bool grey)
{
    QImage image(grey ? 16384 : 4096, 2048, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int i = 0; i < image.bytesPerLine(); ++i)
            line[i] = static_cast<uchar>((i * 131 + y * 7) & 0xFF);
    }
    return image;
}

void readImagePixel(benchmark::State& state, bool grey)
{
    // The application has to exist before the plot is built; it, the image and the plot are all
    // made outside the timing.
    application();
    const QImage image = profileImage(grey);
    CustomPixelPlot plot;
    for (auto _ : state) {
        if (!plot.ReadImagePixel(image))
            state.SkipWithError("not read");
    }
}
void BM_ReadImagePixelGrey(benchmark::State& state)
{
    readImagePixel(state, true);
}
void BM_ReadImagePixelColour(benchmark::State& state)
{
    readImagePixel(state, false);
}

// The plain reading of the same image: column sums by scan line, then the
// means.
void bareColumnMeans(benchmark::State& state, bool grey)
{
    const QImage image = profileImage(grey);
    const int w = image.width(), h = image.height(), channels = grey ? 1 : 3;
    // The channels lie one after another: w red sums, then w green, then w blue. With w = 4096,
    // column 10 uses entries 10, 4106 and 8202.
    std::vector<uint64_t> sums(size_t(w) * channels);
    std::vector<double> means(sums.size());
    for (auto _ : state) {
        // The buffers are reused between iterations, so the sums must return to zero or the means
        // would grow with each one.
        std::fill(sums.begin(), sums.end(), 0);
        // Rows form the outer loop, so memory is read in order although the result is per column.
        for (int y = 0; y < h; ++y) {
            const uchar* line = image.constScanLine(y);
            if (grey) {
                for (int x = 0; x < w; ++x)
                    sums[size_t(x)] += line[x];
            } else {
                // Format_RGB32 stores each pixel as one 32-bit QRgb, which is what makes this cast
                // valid; the fourth byte is ignored.
                const QRgb* p = reinterpret_cast<const QRgb*>(line);
                for (int x = 0; x < w; ++x) {
                    sums[size_t(x)] += qRed(p[x]);
                    sums[size_t(w) + x] += qGreen(p[x]);
                    sums[size_t(2 * w) + x] += qBlue(p[x]);
                }
            }
        }
        // Every column has h samples: a grey column of 255 sums to 522240, and 522240 / 2048 gives
        // back 255.
        for (size_t i = 0; i < sums.size(); ++i)
            means[i] = double(sums[i]) / h;
        benchmark::DoNotOptimize(means.data());
    }
}
void BM_BareColumnMeanGrey(benchmark::State& state)
{
    bareColumnMeans(state, true);
}
void BM_BareColumnMeanColour(benchmark::State& state)
{
    bareColumnMeans(state, false);
}

} // namespace

// Each tool case is registered right before its bare counterpart, so the two stand next to each
// other in the report; keep the unit the same within a pair.
BENCHMARK(BM_ReadImagePixelGrey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareColumnMeanGrey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadImagePixelColour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareColumnMeanColour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepHistogramMono8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCalcHistMono8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepHistogramRgb8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCountRgb8)->Unit(benchmark::kMillisecond);
// Line and column profiles touch only one row or column, hence microseconds here and milliseconds
// for the whole-frame cases.
BENCHMARK(BM_StepLineMono8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLineMono8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepColumnMono8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareColumnMono8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepLineRgb8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLineRgb8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepColumnRgb8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareColumnRgb8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PushDataMono8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCopyMono8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushDataBayerRG8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareConvertBayerRG8)->Unit(benchmark::kMillisecond);
