// The grey-world white-balance functions on small images whose sums are
// known: which formats count as Bayer, the gains of RGB and Bayer regions
// with their clamping and empty cases, the corrections' clipping and the
// RGB-to-Bayer patterns.

#include <VeskGrayWorld.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

struct Gains {
    float r, g, b;
};

// An RGB image of one colour.
Bytes flatRgb(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    Bytes out;
    for (int i = 0; i < width * height; ++i) {
        out.push_back(r);
        out.push_back(g);
        out.push_back(b);
    }
    return out;
}

// ---- formats -----------------------------------------------------------------------------

struct FormatCase {
    const char* name;
    VeskGvspPixelType format;
    int expected;
};

class BayerFormat : public ::testing::TestWithParam<FormatCase> { };

TEST_P(BayerFormat, MapsToTheLibraryTypeOfTheSameColourPhase)
{
    EXPECT_EQ(GetSupportBayerPixelFormat(GetParam().format), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, BayerFormat,
    ::testing::Values(FormatCase { "BayerBG12_Packed", VeskPixel::BayerBG12_Packed, 8 },
        FormatCase { "BayerGR16", VeskPixel::BayerGR16, 5 },
        FormatCase { "BayerRG8", VeskPixel::BayerRG8, 6 },
        FormatCase { "BayerRG10_Packed", VeskPixel::BayerRG10_Packed, 6 },
        FormatCase { "BayerGB12", VeskPixel::BayerGB12, 7 },
        FormatCase { "BayerBG8", VeskPixel::BayerBG8, 8 }, FormatCase { "Mono8", VeskPixel::Mono8, -1 },
        FormatCase { "RGB8", VeskPixel::RGB8, -1 },
        // Bayer, but not one of the formats the tools convert.
        FormatCase { "BayerRBGG8", VeskPixel::BayerRBGG8, -1 }, FormatCase { "Jpeg", VeskPixel::Jpeg, -1 }),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// ---- gains -------------------------------------------------------------------------------

struct GainCase {
    const char* name;
    std::function<void(Gains&)> run;
    Gains expected;
    bool notANumber = false; // every gain is not-a-number
};

class GrayWorldGain : public ::testing::TestWithParam<GainCase> { };

TEST_P(GrayWorldGain, GivesTheGainsOfTheRegion)
{
    Gains got { -7.f, -7.f, -7.f };
    GetParam().run(got);
    if (GetParam().notANumber) {
        EXPECT_TRUE(std::isnan(got.r));
        EXPECT_TRUE(std::isnan(got.g));
        EXPECT_TRUE(std::isnan(got.b));
        return;
    }
    EXPECT_FLOAT_EQ(got.r, GetParam().expected.r);
    EXPECT_FLOAT_EQ(got.g, GetParam().expected.g);
    EXPECT_FLOAT_EQ(got.b, GetParam().expected.b);
}

void rgbGain(Gains& out, Bytes image, int height, int width, int r0, int r1, int c0, int c1)
{
    gray_awb_gain_rgb(image.data(), height, width, r0, r1, c0, c1, out.r, out.g, out.b);
}

// A 4 x 4 RGB image whose left half is (10, 20, 40) and right half
// (40, 20, 10): a region tells by its gains which columns it covered.
Bytes halves()
{
    Bytes out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const bool left = c < 2;
            out.push_back(left ? 10 : 40);
            out.push_back(20);
            out.push_back(left ? 40 : 10);
        }
    }
    return out;
}

void bayerGain(
    Gains& out, Bytes image, int height, int width, int r0, int r1, int c0, int c1, VeskGvspPixelType format)
{
    gray_awb_gain(image.data(), height, width, r0, r1, c0, c1, out.r, out.g, out.b, format);
}

INSTANTIATE_TEST_SUITE_P(Regions, GrayWorldGain,
    ::testing::Values(
        GainCase { "RgbTwoByTwo", [](Gains& g) { rgbGain(g, flatRgb(2, 2, 10, 20, 40), 2, 2, 0, 2, 0, 2); },
            { 2.0f, 1.0f, 0.5f } },
        GainCase { "RgbEmptyRows", [](Gains& g) { rgbGain(g, flatRgb(8, 8, 10, 20, 40), 8, 8, 5, 5, 0, 8); },
            { 0, 0, 0 } },
        GainCase { "RgbInvertedRows",
            [](Gains& g) { rgbGain(g, flatRgb(8, 8, 10, 20, 40), 8, 8, 6, 2, 0, 8); }, { 0, 0, 0 } },
        GainCase { "RgbRegionOutsideTheImage",
            [](Gains& g) { rgbGain(g, flatRgb(4, 4, 10, 20, 40), 4, 4, 10, 20, 0, 4); }, { 0, 0, 0 } },
        // Negative starts are clamped to 0: the whole left half is read, not
        // bytes before the image.
        GainCase { "RgbNegativeStartClamped", [](Gains& g) { rgbGain(g, halves(), 4, 4, -3, 4, -5, 2); },
            { 2.0f, 1.0f, 0.5f } },
        // Ends beyond the image are clamped: left and right halves average out.
        GainCase { "RgbEndsBeyondClamped", [](Gains& g) { rgbGain(g, halves(), 4, 4, 0, 99, 0, 99); },
            { 0.8f, 1.0f, 0.8f } },
        GainCase { "RgbRightHalfOnly", [](Gains& g) { rgbGain(g, halves(), 4, 4, 0, 4, 2, 4); },
            { 0.5f, 1.0f, 2.0f } },
        GainCase { "RgbRedSumZero", [](Gains& g) { rgbGain(g, flatRgb(2, 2, 0, 20, 40), 2, 2, 0, 2, 0, 2); },
            { 0.0f, 1.0f, 0.5f } },
        GainCase { "RgbGreenSumZero",
            [](Gains& g) { rgbGain(g, flatRgb(2, 2, 10, 0, 40), 2, 2, 0, 2, 0, 2); }, { 0.0f, 0.0f, 0.0f } },
        GainCase { "BayerRG8OneCell",
            [](Gains& g) {
                bayerGain(g, Bytes { 50, 100, 100, 150 }, 2, 2, 0, 2, 0, 2, VeskPixel::BayerRG8);
            },
            { 2.0f, 1.0f, 0.6666667f } },
        GainCase { "BayerBG8OneCell",
            [](Gains& g) {
                bayerGain(g, Bytes { 150, 100, 100, 50 }, 2, 2, 0, 2, 0, 2, VeskPixel::BayerBG8);
            },
            { 2.0f, 1.0f, 0.6666667f } },
        GainCase { "BayerGR8OneCell",
            [](Gains& g) {
                bayerGain(g, Bytes { 100, 50, 150, 100 }, 2, 2, 0, 2, 0, 2, VeskPixel::BayerGR8);
            },
            { 2.0f, 1.0f, 0.6666667f } },
        GainCase { "BayerGB8OneCell",
            [](Gains& g) {
                bayerGain(g, Bytes { 100, 150, 50, 100 }, 2, 2, 0, 2, 0, 2, VeskPixel::BayerGB8);
            },
            { 2.0f, 1.0f, 0.6666667f } },
        // An odd start rounds up to the next cell: rows 0-1 (all 10) are not
        // read, only rows 2-3.
        GainCase { "BayerOddStartRoundsUp",
            [](Gains& g) {
                bayerGain(
                    g, Bytes { 10, 10, 10, 10, 50, 100, 100, 150 }, 4, 2, 1, 4, 0, 2, VeskPixel::BayerRG8);
            },
            { 2.0f, 1.0f, 0.6666667f } },
        // A start before the image reads the first cell, never before the buffer.
        GainCase { "BayerNegativeStart",
            [](Gains& g) {
                bayerGain(g, Bytes { 50, 100, 100, 150 }, 2, 2, -3, 2, -1, 2, VeskPixel::BayerRG8);
            },
            { 2.0f, 1.0f, 0.6666667f } },
        GainCase { "BayerTenBitIsNotRead",
            [](Gains& g) {
                bayerGain(g, Bytes { 50, 100, 100, 150 }, 2, 2, 0, 2, 0, 2, VeskPixel::BayerGR10);
            },
            {}, true },
        // A cell reaching past the last row is not taken: nothing is left.
        GainCase { "BayerCellPastTheImage",
            [](Gains& g) {
                bayerGain(g, Bytes { 50, 100, 100 }, 1, 3, 0, 1, 0, 3, VeskPixel::BayerRG8);
            },
            {}, true }),
    [](const ::testing::TestParamInfo<GainCase>& info) { return std::string(info.param.name); });

// The RGB gains are those of sums in double precision to the last bit, over
// any region of a noisy frame and over a row longer than a 32-bit run of
// bright bytes can hold.
Gains doubleSumGains(const Bytes& image, int width, int r0, int r1, int c0, int c1)
{
    double sum[3] = { 0, 0, 0 };
    for (int r = r0; r < r1; ++r) {
        for (int c = c0; c < c1; ++c) {
            for (int k = 0; k < 3; ++k)
                sum[k] += image[(size_t(r) * size_t(width) + size_t(c)) * 3 + size_t(k)];
        }
    }
    return { sum[0] > 0 ? float(sum[1] / sum[0]) : 0.f, sum[1] > 0 ? 1.f : 0.f,
        sum[2] > 0 ? float(sum[1] / sum[2]) : 0.f };
}

TEST(GrayWorldRgbSums, MatchSumsInDoubleExactly)
{
    const int width = 641, height = 479;
    Bytes image(size_t(width) * height * 3);
    unsigned state = 12345;
    for (unsigned char& byte : image) {
        state = state * 1103515245u + 12345u;
        byte = (unsigned char)(state >> 23);
    }
    const int regions[][4]
        = { { 0, height, 0, width }, { 3, 200, 5, 640 }, { 478, 479, 0, 1 }, { 100, 101, 17, 600 } };
    for (const auto& region : regions) {
        Gains got {};
        gray_awb_gain_rgb(
            image.data(), height, width, region[0], region[1], region[2], region[3], got.r, got.g, got.b);
        const Gains want = doubleSumGains(image, width, region[0], region[1], region[2], region[3]);
        EXPECT_EQ(want.r, got.r) << region[0] << " " << region[2];
        EXPECT_EQ(want.g, got.g);
        EXPECT_EQ(want.b, got.b);
    }
    // 2^24 + 70000 pixels of (255, 128, 1): the red sum of the row passes
    // 2^32.
    const int longWidth = (1 << 24) + 70000;
    Bytes row = flatRgb(longWidth, 1, 255, 128, 1);
    Gains got {};
    gray_awb_gain_rgb(row.data(), 1, longWidth, 0, 1, 0, longWidth, got.r, got.g, got.b);
    EXPECT_EQ(float(128.0 / 255.0), got.r);
    EXPECT_EQ(1.0f, got.g);
    EXPECT_EQ(128.0f, got.b);
}

// ---- corrections -------------------------------------------------------------------------

struct CorrectCase {
    const char* name;
    Bytes input;
    int height, width;
    Gains gains;
    Bytes expected;
    bool bayer = false;
    VeskGvspPixelType format = VeskPixel::BayerRG8;
};

class GrayWorldCorrect : public ::testing::TestWithParam<CorrectCase> { };

TEST_P(GrayWorldCorrect, ScalesClipsAndLeavesTheRestAlone)
{
    CorrectCase c = GetParam();
    Bytes image = c.input;
    if (c.bayer)
        gray_awb_correct(image.data(), c.height, c.width, c.gains.r, c.gains.g, c.gains.b, c.format);
    else
        gray_awb_correct_rgb(image.data(), c.height, c.width, c.gains.r, c.gains.g, c.gains.b);
    EXPECT_EQ(image, c.expected);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Images, GrayWorldCorrect,
    ::testing::Values(
        CorrectCase { "RgbClipAndTruncate", { 200, 101, 77 }, 1, 1, { 1.5f, 0.5f, 1.0f }, { 255, 50, 77 } },
        // Products that are negative, not a number or infinite never become
        // an out-of-range integer.
        CorrectCase { "RgbOddGains", { 100, 0, 100 }, 1, 1, { -2.0f, kInf, kNaN }, { 0, 0, 0 } },
        CorrectCase { "RgbInfiniteGain", { 1, 1, 1 }, 1, 1, { kInf, 1.0f, 1.0f }, { 255, 1, 1 } },
        CorrectCase { "RgbEmptyImage", { 9, 9, 9 }, 0, 1, { 2.0f, 2.0f, 2.0f }, { 9, 9, 9 } },
        // RGGB cell plus a last odd column that stays as it is.
        CorrectCase { "BayerCellAndOddColumn", { 100, 100, 7, 100, 100, 7 }, 2, 3, { 2.0f, 0.5f, 3.0f },
            { 200, 50, 7, 50, 255, 7 }, true },
        CorrectCase { "BayerOtherFormatUntouched", { 100, 100, 100, 100 }, 2, 2, { 2.0f, 2.0f, 2.0f },
            { 100, 100, 100, 100 }, true, VeskPixel::BayerGR10 }),
    [](const ::testing::TestParamInfo<CorrectCase>& info) { return std::string(info.param.name); });

// ---- RGB to Bayer ------------------------------------------------------------------------

struct BayerPatternCase {
    const char* name;
    int pattern;
    // Channel of each sample of a 2 x 2 image: top-left, top-right,
    // bottom-left, bottom-right (0 red, 1 green, 2 blue).
    int channels[4];
};

class RgbToBayer : public ::testing::TestWithParam<BayerPatternCase> { };

TEST_P(RgbToBayer, WritesThePatternsSamples)
{
    // Each pixel's channels carry its position and channel: 10 x pixel + channel.
    Bytes rgb;
    for (int p = 0; p < 4; ++p) {
        for (int k = 0; k < 3; ++k)
            rgb.push_back((unsigned char)(10 * p + k));
    }
    Bytes bayer(5, 0xEE);
    EXPECT_EQ(rgb2bayer(rgb.data(), bayer.data(), GetParam().pattern, 2, 2), 4);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(bayer[p], 10 * p + GetParam().channels[p]) << "sample " << p;
    EXPECT_EQ(bayer[4], 0xEE) << "written past width x height";
}

INSTANTIATE_TEST_SUITE_P(Patterns, RgbToBayer,
    ::testing::Values(BayerPatternCase { "RGGB", 0, { 0, 1, 1, 2 } },
        BayerPatternCase { "GRBG", 1, { 1, 0, 2, 1 } }, BayerPatternCase { "BGGR", 2, { 2, 1, 1, 0 } },
        BayerPatternCase { "GBRG", 3, { 1, 2, 0, 1 } }),
    [](const ::testing::TestParamInfo<BayerPatternCase>& info) { return std::string(info.param.name); });

TEST(RgbToBayerRefusal, WritesNothingForAnEmptyImageOrAnUnknownPattern)
{
    Bytes rgb(12, 1);
    Bytes bayer(4, 0xEE);
    EXPECT_EQ(rgb2bayer(rgb.data(), bayer.data(), 0, 0, 2), 0);
    EXPECT_EQ(rgb2bayer(rgb.data(), bayer.data(), 0, 2, -1), 0);
    EXPECT_EQ(rgb2bayer(rgb.data(), bayer.data(), 4, 2, 2), 0);
    EXPECT_EQ(rgb2bayer(rgb.data(), bayer.data(), -1, 2, 2), 0);
    EXPECT_EQ(bayer, Bytes(4, 0xEE));
}

} // namespace
