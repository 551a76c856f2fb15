// VESK_CC_SaveImage: encoded frames decode pixel-exact with Qt, fit the
// buffer the render widget hands in, and bad records are refused without
// reading or writing outside the buffers given.
#include <QImage>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "VeskCameraControl.h"

namespace {

std::vector<unsigned char> pattern(unsigned w, unsigned h, unsigned bpp)
{
    std::vector<unsigned char> v(size_t(w) * h * bpp);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = (unsigned char)((i * 7 + i / 13) & 0xFF);
    return v;
}

VESK_CC_SAVE_IMAGE_PARAM_EX record(const std::vector<unsigned char>& src, uint32_t pixel, unsigned w,
    unsigned h, std::vector<unsigned char>& out)
{
    VESK_CC_SAVE_IMAGE_PARAM_EX p;
    std::memset(&p, 0, sizeof p);
    p.pSrcData = src.data();
    p.nSrcDataLen = uint32_t(src.size());
    p.enPixelType = pixel;
    p.nWidth = uint16_t(w);
    p.nHeight = uint16_t(h);
    p.pImageBuffer = out.data();
    p.nBufferSize = uint32_t(out.size());
    p.enImageType = VESK_IMAGE_TYPE_PNM;
    return p;
}

struct FormatCase {
    const char* name;
    uint32_t pixel;
    unsigned bpp;
};

class SaveImageFormat : public ::testing::TestWithParam<FormatCase> { };

TEST_P(SaveImageFormat, DecodesPixelExactWithoutHint)
{
    const FormatCase c = GetParam();
    const unsigned w = 37, h = 11; // odd width: row padding would show
    auto src = pattern(w, h, c.bpp);
    std::vector<unsigned char> out(w * h * 3 + 1024, 0xEE);
    auto p = record(src, c.pixel, w, h, out);
    ASSERT_EQ(VESK_CC_SaveImage(&p), VESK_OK);
    ASSERT_GT(p.nImageLen, 0u);
    ASSERT_LE(p.nImageLen, out.size());
    QImage img;
    ASSERT_TRUE(img.loadFromData(out.data(), int(p.nImageLen)));
    ASSERT_EQ(img.width(), int(w));
    ASSERT_EQ(img.height(), int(h));
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            const unsigned char* s = &src[(size_t(y) * w + x) * c.bpp];
            const QRgb px = img.pixel(int(x), int(y));
            int r = s[0], g = s[0], b = s[0];
            if (c.pixel == VESK_PIXEL_RGB8_Packed) {
                g = s[1];
                b = s[2];
            } else if (c.pixel == VESK_PIXEL_BGR8_Packed) {
                r = s[2];
                g = s[1];
                b = s[0];
            }
            ASSERT_EQ(qRed(px), r) << x << "," << y;
            ASSERT_EQ(qGreen(px), g) << x << "," << y;
            ASSERT_EQ(qBlue(px), b) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveImageFormat,
    ::testing::Values(FormatCase { "Mono8", VESK_PIXEL_Mono8, 1 },
        FormatCase { "RGB8", VESK_PIXEL_RGB8_Packed, 3 }, FormatCase { "BGR8", VESK_PIXEL_BGR8_Packed, 3 }),
    [](const auto& i) { return std::string(i.param.name); });

// The render widget's buffer is width x height x 3 + 1024; a padded 24-bit
// BMP of this size would not fit in it.
TEST(SaveImage, WideRgbFrameFitsTheRenderBuffer)
{
    const unsigned w = 1003, h = 2048;
    auto src = pattern(w, h, 3);
    std::vector<unsigned char> out(size_t(w) * h * 3 + 1024);
    auto p = record(src, VESK_PIXEL_RGB8_Packed, w, h, out);
    ASSERT_EQ(VESK_CC_SaveImage(&p), VESK_OK);
    QImage img;
    ASSERT_TRUE(img.loadFromData(out.data(), int(p.nImageLen)));
    EXPECT_EQ(img.size(), QSize(int(w), int(h)));
    const unsigned char* last = &src[src.size() - 3];
    EXPECT_EQ(img.pixel(int(w) - 1, int(h) - 1), qRgb(last[0], last[1], last[2]));
}

struct ErrorCase {
    const char* name;
    void (*edit)(VESK_CC_SAVE_IMAGE_PARAM_EX&);
    int status;
};

class SaveImageError : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(SaveImageError, RefusedWithoutTouchingTheOutput)
{
    const unsigned w = 8, h = 4;
    auto src = pattern(w, h, 3);
    std::vector<unsigned char> out(w * h * 3 + 1024, 0xEE);
    auto p = record(src, VESK_PIXEL_RGB8_Packed, w, h, out);
    GetParam().edit(p);
    EXPECT_EQ(VESK_CC_SaveImage(&p), GetParam().status);
    for (unsigned char b : out)
        ASSERT_EQ(b, 0xEE);
}

INSTANTIATE_TEST_SUITE_P(Errors, SaveImageError,
    ::testing::Values(ErrorCase { "ImageTypeZero", [](auto& p) { p.enImageType = 0; }, VESK_ST_UNSUPPORTED },
        ErrorCase { "ImageTypeTwo", [](auto& p) { p.enImageType = 2; }, VESK_ST_UNSUPPORTED },
        ErrorCase { "Mono16", [](auto& p) { p.enPixelType = VESK_PIXEL_Mono16; }, VESK_ST_UNSUPPORTED },
        ErrorCase { "Bayer", [](auto& p) { p.enPixelType = VESK_PIXEL_BayerRG8; }, VESK_ST_UNSUPPORTED },
        ErrorCase {
            "PixelTypeHighBits", [](auto& p) { p.enPixelType |= uint64_t(1) << 40; }, VESK_ST_UNSUPPORTED },
        ErrorCase { "ZeroWidth", [](auto& p) { p.nWidth = 0; }, VESK_ST_BAD_PARAMETER },
        ErrorCase { "ZeroHeight", [](auto& p) { p.nHeight = 0; }, VESK_ST_BAD_PARAMETER },
        ErrorCase { "NullSource", [](auto& p) { p.pSrcData = nullptr; }, VESK_ST_BAD_PARAMETER },
        ErrorCase { "SourceOneByteShort", [](auto& p) { p.nSrcDataLen -= 1; }, VESK_ST_INPUT_BUFFER_SMALL },
        ErrorCase {
            "SourceMono8LengthForRgb", [](auto& p) { p.nSrcDataLen /= 3; }, VESK_ST_INPUT_BUFFER_SMALL },
        ErrorCase { "SizeLargerThanSource", [](auto& p) { p.nHeight = 5; }, VESK_ST_INPUT_BUFFER_SMALL },
        ErrorCase { "NullOutputWithSize", [](auto& p) { p.pImageBuffer = nullptr; }, VESK_ST_BAD_PARAMETER },
        ErrorCase {
            "OutputTooSmall", [](auto& p) { p.nBufferSize = 8 * 4 * 3; }, VESK_ST_OUTPUT_BUFFER_SMALL }),
    [](const auto& i) { return std::string(i.param.name); });

TEST(SaveImage, NullRecordIsRefused)
{
    EXPECT_EQ(VESK_CC_SaveImage(nullptr), VESK_ST_BAD_PARAMETER);
}

TEST(SaveImage, SmallBufferReportsTheLengthNeeded)
{
    const unsigned w = 5, h = 3;
    auto src = pattern(w, h, 1);
    std::vector<unsigned char> out(w * h, 0xEE);
    auto p = record(src, VESK_PIXEL_Mono8, w, h, out);
    ASSERT_EQ(VESK_CC_SaveImage(&p), VESK_ST_OUTPUT_BUFFER_SMALL);
    const uint32_t needed = p.nImageLen;
    EXPECT_GT(needed, w * h);
    // A size query (null buffer, size 0) gives the same answer.
    auto q = record(src, VESK_PIXEL_Mono8, w, h, out);
    q.pImageBuffer = nullptr;
    q.nBufferSize = 0;
    ASSERT_EQ(VESK_CC_SaveImage(&q), VESK_ST_OUTPUT_BUFFER_SMALL);
    EXPECT_EQ(q.nImageLen, needed);
    out.assign(needed, 0);
    p = record(src, VESK_PIXEL_Mono8, w, h, out);
    ASSERT_EQ(VESK_CC_SaveImage(&p), VESK_OK);
    EXPECT_EQ(p.nImageLen, needed);
}

// A longer source than the pixels is accepted: only width x height x bytes
// per pixel are read.
TEST(SaveImage, LongerSourceLengthReadsOnlyThePixels)
{
    const unsigned w = 4, h = 2;
    auto src = pattern(w, h, 1);
    std::vector<unsigned char> out(1024);
    auto p = record(src, VESK_PIXEL_Mono8, w, h, out);
    p.nSrcDataLen = w * h * 2; // the raw length of a 16-bit depth frame
    ASSERT_EQ(VESK_CC_SaveImage(&p), VESK_OK);
    QImage img;
    ASSERT_TRUE(img.loadFromData(out.data(), int(p.nImageLen)));
    EXPECT_EQ(qGray(img.pixel(3, 1)), src[7]);
}

} // namespace
