/*
 * Checks white balance and the Bayer colour matrix through the VESK_MP_ C calls, on scenes whose
 * right answer can be worked out by hand. A scene becomes bytes in some pixel layout, a parameter
 * struct is pointed at them, and the call's status and output are compared with exact values.
 * Gains and matrix terms are integers in which 1024 stands for 1.0. The parameter structs hold raw
 * pointers into Bytes vectors, so a vector must stay alive and keep its size until the call using
 * it has returned.
 */
#include "PixmillTestFrames.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace pixmilltest;

namespace {

// Destroys the handle on leaving the test, also when a failed ASSERT returns early. Not to be
// copied: a copy would hold the same pointer and destroy it a second time.
struct Handle {
    void* h = VESK_MP_CreateHandle();
    ~Handle() { VESK_MP_DestroyHandle(h); }
};

// Pass a null dst for calls that only measure or that work in place: the output pointer and size
// then stay zero and the caller sets them where needed. Otherwise dst is resized for dstType and
// cleared, which may move its storage, so a frame built earlier on the same vector must not be
// used again.
_VESK_IMG_CONVERT_PARAM_ frameOf(int type, Bytes& src, int w, int h, int dstType, Bytes* dst)
{
    _VESK_IMG_CONVERT_PARAM_ p {};
    p.nWidth = unsigned(w);
    p.nHeight = unsigned(h);
    p.enSrcPixelType = type;
    p.pSrcData = src.data();
    p.nSrcDataLen = unsigned(src.size());
    p.enDstPixelType = dstType;
    if (dst) {
        dst->assign(VESK_MP_GetPixelSizeEx(dstType, w, h), 0);
        p.pDstBuffer = dst->data();
        p.nDstBufferSize = unsigned(dst->size());
    }
    return p;
}

// Green is the reference: red needs 100 / 50 = 2.0 (2048) and blue 100 / 200 = 0.5 (512). Once
// balanced all three are 100, hence the comparisons with buffers filled with 100.
const Rgb kCast { 50, 100, 200 };

// Grey world: the ratios bring red and blue means to green's, whatever the
// layout of the frame.
TEST(PixmillWhiteBalance, MeasuresGreyWorldRatiosOnEveryLayout)
{
    Handle h;
    const int w = 12, hgt = 8;
    struct Layout {
        int type;
        std::function<Bytes(const Scene&)> build;
    };
    const Layout layouts[] = {
        { VESK_PIXEL_TYPE_RGB8, [](const Scene& s) { return rgbOf(s); } },
        { VESK_PIXEL_TYPE_BGR8, [](const Scene& s) { return rgbOf(s, true); } },
        { VESK_PIXEL_TYPE_BayerRG8, [](const Scene& s) { return as8(mosaic(s, "RGGB")); } },
        { VESK_PIXEL_TYPE_BayerGR8, [](const Scene& s) { return as8(mosaic(s, "GRBG")); } },
        { VESK_PIXEL_TYPE_BayerGB8, [](const Scene& s) { return as8(mosaic(s, "GBRG")); } },
        { VESK_PIXEL_TYPE_BayerBG8, [](const Scene& s) { return as8(mosaic(s, "BGGR")); } },
        { VESK_PIXEL_TYPE_BayerRBGG8, [](const Scene& s) { return as8(mosaic(s, "RBGG")); } },
        { VESK_PIXEL_TYPE_BayerBG12,
            [](const Scene& s) {
                // The 8-bit cast moves up to 12 bits, 50 becoming 800 and 200 becoming 3200. All
                // three means grow by the same factor, so the expected ratios stay the same for
                // every depth.
                Scene deep = s;
                for (int& v : deep.samples)
                    v <<= 4;
                return as16le(mosaic(deep, "BGGR"));
            } },
        { VESK_PIXEL_TYPE_BayerGR10_Packed,
            [](const Scene& s) {
                Scene deep = s;
                for (int& v : deep.samples)
                    v <<= 2;
                return packed(mosaic(deep, "GRBG"), 10);
            } },
    };
    const Scene scene = Scene::uniform(w, hgt, 8, kCast);
    for (const Layout& l : layouts) {
        Bytes src = l.build(scene);
        // Measuring writes to wb only, so the frame gets no output buffer and its destination type
        // merely repeats the source type.
        _VESK_IMG_CONVERT_PARAM_ frame = frameOf(l.type, src, w, hgt, l.type, nullptr);
        // The region is left at zero width and height, and the call is still expected to measure
        // the frame and not to refuse it.
        _VESK_WHITE_BALANCE_PARAM_ wb {};
        ASSERT_EQ(VESK_MP_GetWhiteBalance(h.h, &frame, &wb), VESK_MP_OK) << l.type;
        EXPECT_EQ(wb.nRatioR, 2048) << l.type;
        EXPECT_EQ(wb.nRatioG, 1024) << l.type;
        EXPECT_EQ(wb.nRatioB, 512) << l.type;
    }
}

TEST(PixmillWhiteBalance, RegionLimitsTheMeasurementAndBlackIsNeutral)
{
    Handle h;
    const int w = 8, hgt = 4;
    // Left half neutral grey, right half cast.
    Scene scene = Scene::uniform(w, hgt, 8, { 80, 80, 80 });
    for (int y = 0; y < hgt; ++y)
        for (int x = 4; x < w; ++x) {
            int* p = &scene.samples[(size_t(y) * w + x) * 3];
            p[0] = kCast.r, p[1] = kCast.g, p[2] = kCast.b;
        }
    Bytes src = rgbOf(scene);
    _VESK_IMG_CONVERT_PARAM_ frame
        = frameOf(VESK_PIXEL_TYPE_RGB8, src, w, hgt, VESK_PIXEL_TYPE_RGB8, nullptr);
    _VESK_WHITE_BALANCE_PARAM_ wb {};
    // Columns 4 to 7 of all four rows, exactly the half with the cast. A measurement that let grey
    // pixels in would pull both ratios towards 1024.
    wb.nRoiX = 4;
    wb.nRoiWidth = 4;
    wb.nRoiHeight = 4;
    ASSERT_EQ(VESK_MP_GetWhiteBalance(h.h, &frame, &wb), VESK_MP_OK);
    EXPECT_EQ(wb.nRatioR, 2048);
    EXPECT_EQ(wb.nRatioB, 512);
    // Only the region moves. The struct still carries 2048 and 512 from the call before, so this
    // also shows that old ratios are replaced and have no influence on the new ones.
    wb.nRoiX = 0;
    ASSERT_EQ(VESK_MP_GetWhiteBalance(h.h, &frame, &wb), VESK_MP_OK);
    EXPECT_EQ(wb.nRatioR, 1024);
    EXPECT_EQ(wb.nRatioB, 1024);

    Bytes black(size_t(w) * hgt, 0);
    frame = frameOf(VESK_PIXEL_TYPE_BayerRG8, black, w, hgt, VESK_PIXEL_TYPE_BayerRG8, nullptr);
    // With every mean at zero there is no quotient to form, and the expected answer is a gain of
    // 1.0 for each colour.
    _VESK_WHITE_BALANCE_PARAM_ none {};
    ASSERT_EQ(VESK_MP_GetWhiteBalance(h.h, &frame, &none), VESK_MP_OK);
    EXPECT_EQ(none.nRatioR, 1024);
    EXPECT_EQ(none.nRatioG, 1024);
    EXPECT_EQ(none.nRatioB, 1024);
}

TEST(PixmillWhiteBalance, MeasuredRatiosApplyToNeutral)
{
    Handle h;
    const int w = 10, hgt = 6;
    const Scene scene = Scene::uniform(w, hgt, 8, kCast);
    _VESK_WHITE_BALANCE_PARAM_ wb {};
    wb.nRatioR = 2048;
    wb.nRatioG = 1024;
    wb.nRatioB = 512;

    // RGB in place.
    Bytes rgb = rgbOf(scene);
    _VESK_IMG_CONVERT_PARAM_ frame
        = frameOf(VESK_PIXEL_TYPE_RGB8, rgb, w, hgt, VESK_PIXEL_TYPE_RGB8, nullptr);
    // Source and destination are the same buffer with the same layout, so each sample is replaced
    // by its balanced value.
    frame.pDstBuffer = rgb.data();
    frame.nDstBufferSize = unsigned(rgb.size());
    ASSERT_EQ(VESK_MP_WhiteBalanceProcess(h.h, &frame, &wb), VESK_MP_OK);
    EXPECT_EQ(rgb, Bytes(rgb.size(), 100));

    // A Bayer frame balanced in its own layout, then demosaiced to neutral.
    Bytes raw = as8(mosaic(scene, "GBRG"));
    // The gain has to follow the colour of each site. With the phase wrong, a blue 200 taken for
    // red would end at 255 and not at 100.
    frame = frameOf(VESK_PIXEL_TYPE_BayerGB8, raw, w, hgt, VESK_PIXEL_TYPE_BayerGB8, nullptr);
    frame.pDstBuffer = raw.data();
    frame.nDstBufferSize = unsigned(raw.size());
    ASSERT_EQ(VESK_MP_WhiteBalanceProcess(h.h, &frame, &wb), VESK_MP_OK);
    EXPECT_EQ(raw, Bytes(raw.size(), 100));

    // In 12 bits red is 800, doubled to 1600, and 1600 >> 4 = 100 in the 8-bit output. Balance,
    // demosaic and depth reduction all happen in this one call.
    Bytes deep = as16le(mosaic(Scene::uniform(w, hgt, 12, { 50 << 4, 100 << 4, 200 << 4 }), "RGGB"));
    Bytes out;
    frame = frameOf(VESK_PIXEL_TYPE_BayerRG12, deep, w, hgt, VESK_PIXEL_TYPE_RGB8, &out);
    ASSERT_EQ(VESK_MP_WhiteBalanceProcess(h.h, &frame, &wb), VESK_MP_OK);
    EXPECT_EQ(out, Bytes(out.size(), 100));

    // Only the ratios to green count: equal ratios of any size are neutral,
    // doubled ratios act as the plain ones.
    for (const auto& r :
        { std::array<unsigned short, 3> { 1, 1, 1 }, std::array<unsigned short, 3> { 1024, 1024, 1024 },
            std::array<unsigned short, 3> { 4096, 2048, 1024 } }) {
        _VESK_WHITE_BALANCE_PARAM_ scaled {};
        // For the last triple 4096 / 2048 = 2.0 and 1024 / 2048 = 0.5, the same gains as wb. The
        // check below tells the neutral triples apart by their equal red and green.
        scaled.nRatioR = r[0], scaled.nRatioG = r[1], scaled.nRatioB = r[2];
        Bytes cast = rgbOf(scene);
        frame = frameOf(VESK_PIXEL_TYPE_RGB8, cast, w, hgt, VESK_PIXEL_TYPE_RGB8, &out);
        ASSERT_EQ(VESK_MP_WhiteBalanceProcess(h.h, &frame, &scaled), VESK_MP_OK);
        EXPECT_EQ(out, r[0] == r[1] ? cast : Bytes(out.size(), 100)) << r[0] << "/" << r[1] << "/" << r[2];
    }

    // Saturation instead of wrap-around.
    Bytes bright = rgbOf(Scene::uniform(w, hgt, 8, { 200, 10, 10 }));
    frame = frameOf(VESK_PIXEL_TYPE_RGB8, bright, w, hgt, VESK_PIXEL_TYPE_RGB8, &out);
    ASSERT_EQ(VESK_MP_WhiteBalanceProcess(h.h, &frame, &wb), VESK_MP_OK);
    // Red is 200 * 2 = 400, which must stop at 255; keeping just the low byte would give 144.
    EXPECT_EQ(out[0], 255);
}

TEST(PixmillWhiteBalance, RefusesFormatsWithoutColour)
{
    Handle h;
    Bytes mono(16, 5), dst(16);
    _VESK_WHITE_BALANCE_PARAM_ wb {};
    // Usable ratios, so that the refusals below can only come from the mono format.
    wb.nRatioR = wb.nRatioG = wb.nRatioB = 1024;
    _VESK_IMG_CONVERT_PARAM_ frame = frameOf(VESK_PIXEL_TYPE_Mono8, mono, 4, 4, VESK_PIXEL_TYPE_Mono8, &dst);
    EXPECT_EQ(VESK_MP_GetWhiteBalance(h.h, &frame, &wb), VESK_MP_E_UNSUPPORTED);
    EXPECT_EQ(VESK_MP_WhiteBalanceProcess(h.h, &frame, &wb), VESK_MP_E_UNSUPPORTED);
    // The frame is still mono here, so a null result struct has to be reported ahead of the
    // unsupported format.
    EXPECT_EQ(VESK_MP_GetWhiteBalance(h.h, &frame, nullptr), VESK_MP_E_PARAM);
}

// Always reads raw as BayerRG8 and leaves the interpolation method at zero. out is rebuilt on each
// call, so results of two conversions can't be compared through the same vector.
unsigned convertBayer(void* h, Bytes& raw, int w, int hgt, int dstType, Bytes& out)
{
    out.assign(VESK_MP_GetPixelSizeEx(dstType, w, hgt), 0);
    _VESK_CONVERT_PIXEL_PARAM_EX_ p {};
    p.nWidth = w;
    p.nHeight = hgt;
    p.enSrcPixelType = VESK_PIXEL_TYPE_BayerRG8;
    p.pSrcData = raw.data();
    p.nSrcDataLen = unsigned(raw.size());
    p.enDstPixelType = dstType;
    p.pDstBuffer = out.data();
    p.nDstBufferSize = unsigned(out.size());
    return VESK_MP_ConvertPixelTypeEx(h, &p);
}

TEST(PixmillColourMatrix, AppliesToBayerConversionsOfItsHandleOnly)
{
    Handle h, other;
    const int w = 8, hgt = 8;
    Bytes raw = as8(mosaic(Scene::uniform(w, hgt, 8, { 200, 100, 40 }), "RGGB"));
    // Red and blue exchanged, green halved (row-major, 1024 = 1.0).
    _VESK_BAYER_CCM_PARAM_ ccm {};
    ccm.bCCMEnable = 1;
    // Each row makes one output channel: red = blue = 40, green = 100 * 512 / 1024 = 50, blue =
    // red = 200.
    const int m[9] = { 0, 0, 1024, 0, 512, 0, 1024, 0, 0 };
    std::copy(m, m + 9, ccm.nCCMatrix);
    ASSERT_EQ(VESK_MP_SetBayerCCMParam(h.h, &ccm), VESK_MP_OK);

    Bytes out;
    ASSERT_EQ(convertBayer(h.h, raw, w, hgt, VESK_PIXEL_TYPE_RGB8, out), VESK_MP_OK);
    // Byte offset of pixel (4, 4), well inside the 8 x 8 frame, so the treatment of the edges
    // plays no part.
    const size_t centre = (4 * w + 4) * 3;
    EXPECT_EQ((Bytes { out[centre], out[centre + 1], out[centre + 2] }), (Bytes { 40, 50, 200 }));
    // The matrix is defined on red, green and blue, whatever the output order: the same colour
    // comes out, with just its bytes reversed.
    ASSERT_EQ(convertBayer(h.h, raw, w, hgt, VESK_PIXEL_TYPE_BGR8, out), VESK_MP_OK);
    EXPECT_EQ((Bytes { out[centre], out[centre + 1], out[centre + 2] }), (Bytes { 200, 50, 40 }));

    // No matrix was ever set on this handle, so the one set on h must not show here.
    ASSERT_EQ(convertBayer(other.h, raw, w, hgt, VESK_PIXEL_TYPE_RGB8, out), VESK_MP_OK);
    EXPECT_EQ((Bytes { out[centre], out[centre + 1], out[centre + 2] }), (Bytes { 200, 100, 40 }));

    // Not a Bayer frame: left alone.
    Bytes rgb = rgbOf(Scene::uniform(2, 2, 8, { 200, 100, 40 }));
    Bytes bgr(rgb.size());
    _VESK_CONVERT_PIXEL_PARAM_EX_ p {};
    p.nWidth = 2;
    p.nHeight = 2;
    p.enSrcPixelType = VESK_PIXEL_TYPE_RGB8;
    p.pSrcData = rgb.data();
    p.nSrcDataLen = unsigned(rgb.size());
    p.enDstPixelType = VESK_PIXEL_TYPE_BGR8;
    p.pDstBuffer = bgr.data();
    p.nDstBufferSize = unsigned(bgr.size());
    // The exchange matrix is still enabled on h. Were it applied here, the pixel would read 200,
    // 50, 40.
    ASSERT_EQ(VESK_MP_ConvertPixelTypeEx(h.h, &p), VESK_MP_OK);
    EXPECT_EQ((Bytes { bgr[0], bgr[1], bgr[2] }), (Bytes { 40, 100, 200 }));

    // Negative terms and saturation, then disabling restores the plain result.
    const int strong[9] = { 2048, -1024, 0, 0, 1024, 0, 0, 0, 1024 };
    std::copy(strong, strong + 9, ccm.nCCMatrix);
    ASSERT_EQ(VESK_MP_SetBayerCCMParam(h.h, &ccm), VESK_MP_OK);
    ASSERT_EQ(convertBayer(h.h, raw, w, hgt, VESK_PIXEL_TYPE_RGB8, out), VESK_MP_OK);
    EXPECT_EQ(out[centre], 255); // 400 - 100 saturates
    // The strong matrix stays in the struct, so the flag alone must switch the correction off.
    ccm.bCCMEnable = 0;
    ASSERT_EQ(VESK_MP_SetBayerCCMParam(h.h, &ccm), VESK_MP_OK);
    ASSERT_EQ(convertBayer(h.h, raw, w, hgt, VESK_PIXEL_TYPE_RGB8, out), VESK_MP_OK);
    EXPECT_EQ((Bytes { out[centre], out[centre + 1], out[centre + 2] }), (Bytes { 200, 100, 40 }));
}

} // namespace
