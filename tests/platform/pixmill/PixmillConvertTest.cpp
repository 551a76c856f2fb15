/*
 * Compares pixel conversions made through VESK_MP_ConvertPixelTypeEx with references computed on
 * the side. A table of cases pairs a function that builds the source bytes with one that builds
 * the expected bytes, both fed the same scene, and a single parameterised test runs them all.
 * Separate tests cover what the table can't: the RBGG mosaic pixel by pixel, the interpolation
 * methods, conversion in bands, saturation, in-place work and threads sharing a handle.
 * VESK_MP_GetPixelSizeEx sizes the output buffers in the convert helper, and its own values are
 * checked at the end.
 */
#include "PixmillTestFrames.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>

using namespace pixmilltest;

namespace {

// Ties the library handle to the scope of a test, so a failed ASSERT, which returns at once, still
// releases it. Don't copy it, since both copies would destroy the same pointer.
struct Handle {
    void* h = VESK_MP_CreateHandle();
    ~Handle() { VESK_MP_DestroyHandle(h); }
};

// Sizes dst for dstType, converts and hands back the status, leaving it to the caller to judge.
// The method defaults to 0 and matters for Bayer sources.
unsigned convert(
    void* h, int srcType, const Bytes& src, int w, int hgt, int dstType, Bytes& dst, int method = 0)
{
    // Filled with 0xEE and not zero, so that a byte the conversion leaves unwritten shows up as
    // 238 instead of passing for black.
    dst.assign(VESK_MP_GetPixelSizeEx(dstType, w, hgt), 0xEE);
    _VESK_CONVERT_PIXEL_PARAM_EX_ p {};
    p.nWidth = unsigned(w);
    p.nHeight = unsigned(hgt);
    p.enSrcPixelType = srcType;
    // The struct field is a pointer to non-const data, hence the cast on a source that is const
    // here.
    p.pSrcData = const_cast<uint8_t*>(src.data());
    p.nSrcDataLen = unsigned(src.size());
    p.enDstPixelType = dstType;
    p.pDstBuffer = dst.data();
    p.nDstBufferSize = unsigned(dst.size());
    p.nBayerInterpolation = method;
    const unsigned status = VESK_MP_ConvertPixelTypeEx(h, &p);
    if (status == VESK_MP_OK) {
        // The reported length is compared only after success. EXPECT and not ASSERT, because
        // ASSERT needs a function returning void.
        EXPECT_EQ(p.nDstLen, dst.size());
    }
    return status;
}

// Largest difference over the pixels at least `border` away from the edge.
int maxDifference(const Bytes& a, const Bytes& b, int w, int h, int channels, int border)
{
    // Both buffers must hold w * h * channels bytes, as the indices aren't checked. When the
    // border takes up the whole width or height nothing is compared and the result is 0, so frames
    // must be larger than twice the border.
    int worst = 0;
    for (int y = border; y < h - border; ++y)
        for (int x = border; x < w - border; ++x)
            for (int c = 0; c < channels; ++c) {
                const size_t i = (size_t(y) * w + x) * channels + c;
                worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
            }
    return worst;
}

// One row of the table. source and expected are given the same scene, so a reference never sees
// the bytes handed to the library.
struct Case {
    const char* name;
    int srcType;
    int dstType;
    std::function<Bytes(const Scene&)> source;
    std::function<Bytes(const Scene&)> expected;
    int bits; // sample depth of the scene
    int tolerance; // per sample
    int border; // pixels at the edge left out of the comparison
};

// cell names the colours of the 2 x 2 tile row by row: "GRBG" is green, red on even rows and blue,
// green on odd ones. bits is the depth of the samples, and packedForm tells the packed layouts
// from those with whole bytes per sample.
struct BayerForm {
    int type;
    const char* cell;
    int bits;
    bool packedForm;
};

// Shared by the reference cases and the uniform colour test. RBGG8 isn't listed; it has a
// reference of its own further down.
const BayerForm kBayerForms[] = {
    { VESK_PIXEL_TYPE_BayerGR8, "GRBG", 8, false },
    { VESK_PIXEL_TYPE_BayerRG8, "RGGB", 8, false },
    { VESK_PIXEL_TYPE_BayerGB8, "GBRG", 8, false },
    { VESK_PIXEL_TYPE_BayerBG8, "BGGR", 8, false },
    { VESK_PIXEL_TYPE_BayerGR10, "GRBG", 10, false },
    { VESK_PIXEL_TYPE_BayerRG10, "RGGB", 10, false },
    { VESK_PIXEL_TYPE_BayerGB10, "GBRG", 10, false },
    { VESK_PIXEL_TYPE_BayerBG10, "BGGR", 10, false },
    { VESK_PIXEL_TYPE_BayerGR12, "GRBG", 12, false },
    { VESK_PIXEL_TYPE_BayerRG12, "RGGB", 12, false },
    { VESK_PIXEL_TYPE_BayerGB12, "GBRG", 12, false },
    { VESK_PIXEL_TYPE_BayerBG12, "BGGR", 12, false },
    { VESK_PIXEL_TYPE_BayerGR16, "GRBG", 16, false },
    { VESK_PIXEL_TYPE_BayerRG16, "RGGB", 16, false },
    { VESK_PIXEL_TYPE_BayerGB16, "GBRG", 16, false },
    { VESK_PIXEL_TYPE_BayerBG16, "BGGR", 16, false },
    { VESK_PIXEL_TYPE_BayerGR10_Packed, "GRBG", 10, true },
    { VESK_PIXEL_TYPE_BayerRG10_Packed, "RGGB", 10, true },
    { VESK_PIXEL_TYPE_BayerGB10_Packed, "GBRG", 10, true },
    { VESK_PIXEL_TYPE_BayerBG10_Packed, "BGGR", 10, true },
    { VESK_PIXEL_TYPE_BayerGR12_Packed, "GRBG", 12, true },
    { VESK_PIXEL_TYPE_BayerRG12_Packed, "RGGB", 12, true },
    { VESK_PIXEL_TYPE_BayerGB12_Packed, "GBRG", 12, true },
    { VESK_PIXEL_TYPE_BayerBG12_Packed, "BGGR", 12, true },
};

Bytes bayerFrame(const BayerForm& f, const Scene& s)
{
    // The mosaic holds plain integers at the scene's full depth; only the storage differs after
    // this. Packed is tested first because 10 and 12 bits exist in both forms, then 8 bits take
    // one byte and the rest two.
    const std::vector<int> raw = mosaic(s, f.cell);
    if (f.packedForm)
        return packed(raw, f.bits);
    return f.bits == 8 ? as8(raw) : as16le(raw);
}

std::vector<Case> cases()
{
    std::vector<Case> c;
    // Makes the expected-frame function for a given depth. The inner lambda keeps its own copy of
    // bits, since it runs long after this call has ended.
    auto grey = [](int bits) { return [bits](const Scene& s) { return top8(greyOf(s), bits); }; };
    c.push_back({ "Mono8_to_Mono8", VESK_PIXEL_TYPE_Mono8, VESK_PIXEL_TYPE_Mono8,
        [](const Scene& s) { return as8(greyOf(s)); }, grey(8), 8, 0, 0 });
    c.push_back({ "Mono8_to_RGB8", VESK_PIXEL_TYPE_Mono8, VESK_PIXEL_TYPE_RGB8,
        [](const Scene& s) { return as8(greyOf(s)); },
        [](const Scene& s) {
            Bytes g = as8(greyOf(s)), out;
            for (uint8_t v : g)
                out.insert(out.end(), { v, v, v });
            return out;
        },
        8, 0, 0 });
    // Reducing depth to 8 bits involves no interpolation, so these cases allow no difference at
    // all.
    for (int bits : { 10, 12, 16 }) {
        const int type = bits == 10 ? VESK_PIXEL_TYPE_Mono10
            : bits == 12            ? VESK_PIXEL_TYPE_Mono12
                                    : VESK_PIXEL_TYPE_Mono16;
        c.push_back({ bits == 10 ? "Mono10_to_Mono8"
                : bits == 12     ? "Mono12_to_Mono8"
                                 : "Mono16_to_Mono8",
            type, VESK_PIXEL_TYPE_Mono8, [](const Scene& s) { return as16le(greyOf(s)); }, grey(bits), bits,
            0, 0 });
    }
    for (int bits : { 10, 12 }) {
        c.push_back({ bits == 10 ? "Mono10p_to_Mono8" : "Mono12p_to_Mono8",
            bits == 10 ? VESK_PIXEL_TYPE_Mono10_Packed : VESK_PIXEL_TYPE_Mono12_Packed, VESK_PIXEL_TYPE_Mono8,
            [bits](const Scene& s) { return packed(greyOf(s), bits); }, grey(bits), bits, 0, 0 });
    }
    // Bilinear demosaic checked against the reference away from the border.
    for (const BayerForm& f : kBayerForms) {
        // The reference interpolates samples already reduced to 8 bits. A tolerance of 1 leaves
        // room for rounding at another stage, and the outermost ring of pixels is left out.
        c.push_back({ "Bayer_bilinear", f.type, VESK_PIXEL_TYPE_RGB8,
            [f](const Scene& s) { return bayerFrame(f, s); },
            [f](const Scene& s) {
                return bilinearReference(top8(mosaic(s, f.cell), f.bits), s.width, s.height, f.cell);
            },
            f.bits, 1, 1 });
    }
    c.push_back({ "RGB8_to_BGR8", VESK_PIXEL_TYPE_RGB8, VESK_PIXEL_TYPE_BGR8,
        [](const Scene& s) { return rgbOf(s); }, [](const Scene& s) { return rgbOf(s, true); }, 8, 0, 0 });
    c.push_back({ "BGR8_to_RGB8", VESK_PIXEL_TYPE_BGR8, VESK_PIXEL_TYPE_RGB8,
        [](const Scene& s) { return rgbOf(s, true); }, [](const Scene& s) { return rgbOf(s); }, 8, 0, 0 });
    c.push_back({ "RGBA8_to_RGB8", VESK_PIXEL_TYPE_RGBA8, VESK_PIXEL_TYPE_RGB8,
        [](const Scene& s) { return rgbOf(s, false, true); }, [](const Scene& s) { return rgbOf(s); }, 8, 0,
        0 });
    c.push_back({ "BGRA8_to_RGB8", VESK_PIXEL_TYPE_BGRA8, VESK_PIXEL_TYPE_RGB8,
        [](const Scene& s) { return rgbOf(s, true, true); }, [](const Scene& s) { return rgbOf(s); }, 8, 0,
        0 });
    c.push_back({ "RGB8_to_Mono8", VESK_PIXEL_TYPE_RGB8, VESK_PIXEL_TYPE_Mono8,
        [](const Scene& s) { return rgbOf(s); },
        [](const Scene& s) {
            Bytes rgb = rgbOf(s), out;
            // The usual luma weights, which add up to 1: red 200, green 100, blue 40 give 59.8 +
            // 58.7 + 4.56 = 123.06. The tolerance of 1 absorbs a different rounding of the same
            // sum.
            for (size_t i = 0; i < rgb.size(); i += 3)
                out.push_back(uint8_t(clamp8(0.299 * rgb[i] + 0.587 * rgb[i + 1] + 0.114 * rgb[i + 2])));
            return out;
        },
        8, 1, 0 });
    // YUV 4:2:2 with distinct chroma per pair, in both byte orders.
    for (bool uyvy : { true, false }) {
        c.push_back({ uyvy ? "UYVY_to_RGB8" : "YUYV_to_RGB8",
            uyvy ? VESK_PIXEL_TYPE_YUV422_Packed : VESK_PIXEL_TYPE_YUV422_YUYV_Packed, VESK_PIXEL_TYPE_RGB8,
            [uyvy](const Scene& s) {
                Bytes b;
                for (int y = 0; y < s.height; ++y)
                    for (int x = 0; x < s.width; x += 2) {
                        // The scene's channels serve as raw material for luma and chroma, not as a
                        // colour to get back. Luma maps 0..255 to 16..235. Both chroma values stay
                        // between 64 and 192, which keeps them moderate. Reading x + 1 requires an
                        // even width.
                        const uint8_t y0 = uint8_t(16 + s.at(x, y, 1) * 219 / 255);
                        const uint8_t y1 = uint8_t(16 + s.at(x + 1, y, 1) * 219 / 255);
                        const uint8_t u = uint8_t(64 + s.at(x, y, 0) / 2),
                                      v = uint8_t(192 - s.at(x, y, 2) / 2);
                        if (uyvy)
                            b.insert(b.end(), { u, y0, v, y1 });
                        else
                            b.insert(b.end(), { y0, u, y1, v });
                    }
                return b;
            },
            [](const Scene& s) {
                Bytes b;
                for (int y = 0; y < s.height; ++y)
                    for (int x = 0; x < s.width; ++x) {
                        // Both pixels of a pair use the chroma of the even one, so x = 5 takes it
                        // from x = 4. The expressions must match those of the source builder
                        // above, as this side works out the same values again.
                        const int x0 = x & ~1;
                        const Rgb c = yuvToRgb(16 + s.at(x, y, 1) * 219 / 255, 64 + s.at(x0, y, 0) / 2,
                            192 - s.at(x0, y, 2) / 2);
                        b.insert(b.end(), { uint8_t(c.r), uint8_t(c.g), uint8_t(c.b) });
                    }
                return b;
            },
            8, 2, 0 });
    }
    return c;
}

// Carries no state; it only gives the parameterised test its type.
class ConvertCase : public ::testing::TestWithParam<Case> { };

TEST_P(ConvertCase, MatchesReference)
{
    const Case& c = GetParam();
    Handle h;
    // Odd-free sizes for YUV, an odd pixel count elsewhere to reach the
    // half group of packed frames.
    const bool yuv
        = c.srcType == VESK_PIXEL_TYPE_YUV422_Packed || c.srcType == VESK_PIXEL_TYPE_YUV422_YUYV_Packed;
    // 13 x 9 = 117 samples is odd, so a packed frame ends on half a group: 175.5 bytes, stored as
    // 176. YUV needs complete pairs and gets 14.
    const int w = yuv ? 14 : 13, hgt = 9;
    const Scene scene = Scene::gradient(w, hgt, c.bits);
    const Bytes src = c.source(scene);
    // Guards the builders: the library is told the length of src, and a wrongly sized frame would
    // test something other than the conversion.
    ASSERT_EQ(src.size(), VESK_MP_GetPixelSizeEx(c.srcType, w, hgt)) << c.name;
    Bytes out;
    ASSERT_EQ(convert(h.h, c.srcType, src, w, hgt, c.dstType, out), VESK_MP_OK) << c.name;
    const Bytes expected = c.expected(scene);
    // Must stop the test on a mismatch, because maxDifference indexes both buffers with the same
    // offsets.
    ASSERT_EQ(out.size(), expected.size());
    // 351 / 117 = 3 for colour targets, 1 for Mono8.
    const int channels = int(out.size() / (size_t(w) * hgt));
    EXPECT_LE(maxDifference(out, expected, w, hgt, channels, c.border), c.tolerance)
        << c.name << " type " << c.srcType;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ConvertCase, ::testing::ValuesIn(cases()), [](const ::testing::TestParamInfo<Case>& info) {
        // The type number makes the names unique, which GoogleTest requires: every Bayer case
        // shares the name "Bayer_bilinear".
        return std::string(info.param.name) + "_" + std::to_string(info.param.srcType);
    });

// A uniform colour seen through any mosaic must come back as that colour
// with every method: catches a mosaic read with the wrong phase (swapped red
// and blue, or green taken from the wrong sites).
TEST(PixmillBayer, EveryFormAndMethodRestoresAUniformColour)
{
    Handle h;
    const int w = 16, hgt = 12;
    std::vector<BayerForm> forms(std::begin(kBayerForms), std::end(kBayerForms));
    forms.push_back({ VESK_PIXEL_TYPE_BayerRBGG8, "RBGG", 8, false });
    for (const BayerForm& f : forms) {
        // Lifts the 8-bit colour to the depth of the form: a factor of 1, 4, 16 or 256, so red 200
        // becomes 3200 in 12 bits and is expected back as 200.
        const int scale = 1 << (f.bits - 8);
        const Scene scene = Scene::uniform(w, hgt, f.bits, { 200 * scale, 100 * scale, 40 * scale });
        const Bytes src = bayerFrame(f, scene);
        for (int method : { 0, 1, 2, 3 }) {
            for (int dstType : { VESK_PIXEL_TYPE_RGB8, VESK_PIXEL_TYPE_BGR8 }) {
                Bytes out;
                ASSERT_EQ(convert(h.h, f.type, src, w, hgt, dstType, out, method), VESK_MP_OK);
                // Green is in the middle in either order, so only the outer two bytes of the
                // expected pixel change places.
                const bool bgr = dstType == VESK_PIXEL_TYPE_BGR8;
                Bytes expected;
                for (int i = 0; i < w * hgt; ++i)
                    expected.insert(
                        expected.end(), { uint8_t(bgr ? 40 : 200), 100, uint8_t(bgr ? 200 : 40) });
                // VNG and edge-aware leave a two-pixel border of their own.
                EXPECT_LE(maxDifference(out, expected, w, hgt, 3, 2), 1)
                    << "type " << f.type << " method " << method << " dst " << dstType;
            }
        }
    }
}

TEST(PixmillBayer, RbggBordersKeepTheColourToo)
{
    Handle h;
    const int w = 7, hgt = 5; // odd sizes reach every clamped edge
    const Scene scene = Scene::uniform(w, hgt, 8, { 10, 120, 250 });
    Bytes out;
    // Compared exactly and without leaving out a border: the mean of equal samples is that same
    // value, at the edges too.
    ASSERT_EQ(convert(h.h, VESK_PIXEL_TYPE_BayerRBGG8, as8(mosaic(scene, "RBGG")), w, hgt,
                  VESK_PIXEL_TYPE_RGB8, out),
        VESK_MP_OK);
    for (int i = 0; i < w * hgt; ++i) {
        EXPECT_EQ(out[3 * i], 10) << i;
        EXPECT_EQ(out[3 * i + 1], 120) << i;
        EXPECT_EQ(out[3 * i + 2], 250) << i;
    }
}

// The R B / G G mosaic, demosaiced here pixel by pixel: each missing sample
// is the rounded mean of the nearest samples of its colour (two across, two
// up and down, or four on the diagonals), the frame mirrored at its edges.
Bytes rbggReference(const Bytes& raw, int w, int h, bool bgr)
{
    // Reflects about the edge sample without repeating it: -1 becomes 1 and size becomes size - 2.
    // Both steps keep the coordinate's parity, so the mirrored sample has the colour the missing
    // one would have had. Works one step beyond the frame and needs a size of at least 2.
    auto mirror = [](int v, int size) { return v < 0 ? 1 : v >= size ? size - 2 : v; };
    auto at = [&](int x, int y) { return int(raw[size_t(mirror(y, h)) * w + mirror(x, w)]); };
    // Halves round up: 10 and 13 give 24 >> 1 = 12. The four-sample mean below adds 2 before its
    // shift for the same reason.
    auto mean2 = [](int p, int q) { return (p + q + 1) >> 1; };
    Bytes out(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int r, g, b;
            // Even rows alternate red and blue, starting with red at x = 0. They hold no green,
            // which comes from the rows above and below.
            if ((y & 1) == 0) {
                const int own = at(x, y);
                const int across = mean2(at(x - 1, y), at(x + 1, y));
                g = mean2(at(x, y - 1), at(x, y + 1));
                r = (x & 1) == 0 ? own : across;
                b = (x & 1) == 0 ? across : own;
            } else {
                // Odd rows are green throughout, so red and blue both come from the neighbouring
                // rows: straight above and below where the column holds the wanted colour, on the
                // diagonals where it doesn't.
                g = at(x, y);
                const int vertical = mean2(at(x, y - 1), at(x, y + 1));
                const int diagonal
                    = (at(x - 1, y - 1) + at(x + 1, y - 1) + at(x - 1, y + 1) + at(x + 1, y + 1) + 2) >> 2;
                r = (x & 1) == 0 ? vertical : diagonal;
                b = (x & 1) == 0 ? diagonal : vertical;
            }
            uint8_t* p = &out[(size_t(y) * w + x) * 3];
            p[0] = uint8_t(bgr ? b : r);
            p[1] = uint8_t(g);
            p[2] = uint8_t(bgr ? r : b);
        }
    }
    return out;
}

// Every pixel of noise, at widths around the processor's vector lengths and
// heights split among threads, in every target and with every method (the
// mosaic has one method): the same bytes as the definition, the grey target
// the same as converting the colour result.
TEST(PixmillBayer, RbggEqualsItsDefinitionPixelForPixel)
{
    Handle h;
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // 2 x 2 is the smallest frame the mirroring of the reference allows. Later widths come in runs
    // such as 31 to 34 and 63 to 66, so leftover pixels after whole vectors vary in number.
    const struct {
        int w, h;
    } sizes[] = { { 2, 2 }, { 3, 2 }, { 2, 3 }, { 5, 4 }, { 16, 3 }, { 17, 5 }, { 18, 4 }, { 31, 7 },
        { 32, 6 }, { 33, 9 }, { 34, 2 }, { 63, 5 }, { 64, 3 }, { 65, 8 }, { 66, 7 }, { 127, 11 }, { 130, 9 },
        { 301, 203 }, { 2448, 16 } };
    for (const auto& size : sizes) {
        Bytes raw(size_t(size.w) * size.h);
        for (uint8_t& v : raw)
            v = uint8_t(random());
        const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h);
        for (int method : { 0, 1, 2, 3 }) {
            for (const bool bgr : { false, true }) {
                Bytes out;
                ASSERT_EQ(convert(h.h, VESK_PIXEL_TYPE_BayerRBGG8, raw, size.w, size.h,
                              bgr ? VESK_PIXEL_TYPE_BGR8 : VESK_PIXEL_TYPE_RGB8, out, method),
                    VESK_MP_OK);
                // No tolerance, and the edges count too; the method varies, yet the reference
                // takes no method, so all four must agree.
                ASSERT_EQ(out, rbggReference(raw, size.w, size.h, bgr))
                    << where << " method " << method << (bgr ? " BGR" : " RGB");
            }
            Bytes grey, greyOfColour;
            ASSERT_EQ(convert(h.h, VESK_PIXEL_TYPE_BayerRBGG8, raw, size.w, size.h, VESK_PIXEL_TYPE_Mono8,
                          grey, method),
                VESK_MP_OK);
            // The colour frame comes from the reference and is then turned grey by the library.
            // Equality means that going straight to Mono8 must include the rounding of the colour
            // step, not only come close to it.
            ASSERT_EQ(convert(h.h, VESK_PIXEL_TYPE_RGB8, rbggReference(raw, size.w, size.h, false), size.w,
                          size.h, VESK_PIXEL_TYPE_Mono8, greyOfColour),
                VESK_MP_OK);
            ASSERT_EQ(grey, greyOfColour) << where << " method " << method << " Mono8";
        }
    }
}

// Methods must really differ: an edge gives different results for the
// three choices.
TEST(PixmillBayer, InterpolationChoiceChangesTheResult)
{
    Handle h;
    const int w = 32, hgt = 32;
    Scene scene = Scene::uniform(w, hgt, 8, { 0, 0, 0 });
    // Blocks of 3 x 5 pixels, both odd, so edges fall on even as well as odd columns and rows of
    // the mosaic. All channels are equal, so the mosaic shows the plain pattern whatever the
    // colour of a site.
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                scene.samples[(size_t(y) * w + x) * 3 + c] = ((x / 3 + y / 5) & 1) ? 230 : 20;
    const Bytes src = as8(mosaic(scene, "RGGB"));
    Bytes quick, balance, optimal;
    ASSERT_EQ(
        convert(h.h, VESK_PIXEL_TYPE_BayerRG8, src, w, hgt, VESK_PIXEL_TYPE_RGB8, quick, 0), VESK_MP_OK);
    ASSERT_EQ(
        convert(h.h, VESK_PIXEL_TYPE_BayerRG8, src, w, hgt, VESK_PIXEL_TYPE_RGB8, balance, 2), VESK_MP_OK);
    ASSERT_EQ(
        convert(h.h, VESK_PIXEL_TYPE_BayerRG8, src, w, hgt, VESK_PIXEL_TYPE_RGB8, optimal, 3), VESK_MP_OK);
    // Each pair is compared, since two methods could share one path while the third differs.
    EXPECT_NE(quick, balance);
    EXPECT_NE(quick, optimal);
    EXPECT_NE(balance, optimal);
}

// The optimal method on a frame big enough to be converted in bands must
// give exactly what one whole-frame pass of the same method gives: no seam
// where bands meet, no mosaic phase lost at a band's start, whatever the
// number of rows.
TEST(PixmillBayer, OptimalMethodInBandsEqualsOneWholePass)
{
    Handle h;
    std::mt19937 random(7);
    // An even height with many rows, a smaller one and an odd one, so rows can't always be divided
    // into equal bands.
    for (const int hgt : { 1200, 390, 257 }) {
        const int w = 320;
        Bytes src(size_t(w) * hgt);
        for (uint8_t& v : src)
            v = uint8_t(random());
        // OpenCV names a Bayer layout after the second row's second and third samples, so its
        // BayerBG is the layout starting R G / G B, called BayerRG8 here.
        const struct {
            int type;
            int code;
        } targets[] = { { VESK_PIXEL_TYPE_RGB8, cv::COLOR_BayerBG2RGB_VNG },
            { VESK_PIXEL_TYPE_BGR8, cv::COLOR_BayerBG2BGR_VNG } };
        for (const auto& t : targets) {
            Bytes out;
            ASSERT_EQ(convert(h.h, VESK_PIXEL_TYPE_BayerRG8, src, w, hgt, t.type, out, 3), VESK_MP_OK);
            cv::Mat whole;
            // The Mat only wraps src without copying it. This single call over the whole frame is
            // the reference.
            cv::cvtColor(cv::Mat(hgt, w, CV_8UC1, src.data()), whole, t.code);
            // The next line reads the image as one run of bytes, which holds only when no padding
            // follows the rows.
            ASSERT_TRUE(whole.isContinuous());
            const Bytes expected(whole.data, whole.data + whole.total() * whole.elemSize());
            ASSERT_EQ(out.size(), expected.size());
            size_t first = 0;
            // Finding the first difference lets a failure name its row: with 320 * 3 = 960 bytes
            // per row, offset 96000 is row 100. If all bytes agree, first ends at out.size().
            while (first < out.size() && out[first] == expected[first])
                ++first;
            EXPECT_EQ(first, out.size()) << "height " << hgt << " type " << t.type
                                         << ": first difference in row " << first / (size_t(w) * 3);
        }
    }
}

TEST(PixmillConvert, DeepValuesAboveTheirRangeSaturate)
{
    Handle h;
    // Long enough for the vector path and an odd tail for the plain one.
    std::vector<int> values, expected;
    for (int i = 0; i < 75; ++i) {
        // 1023 is the largest 10-bit value and gives 255. 1024 >> 2 = 256 would wrap to 0 if cut
        // to a byte, and 4000 and 65535 lie further out; all three must give 255. The last branch
        // stays in range: 74 * 13 = 962 gives 240.
        const int v = (i % 5 == 0) ? 1023
            : (i % 5 == 1)         ? 1024
            : (i % 5 == 2)         ? 4000
            : (i % 5 == 3)         ? 65535
                                   : i * 13;
        values.push_back(v);
        expected.push_back(std::min(255, v >> 2));
    }
    Bytes out;
    ASSERT_EQ(
        convert(h.h, VESK_PIXEL_TYPE_Mono10, as16le(values), 75, 1, VESK_PIXEL_TYPE_Mono8, out), VESK_MP_OK);
    EXPECT_EQ(out, as8(expected));
}

TEST(PixmillConvert, OverlappingBuffersConvertAsIfCopiedFirst)
{
    Handle h;
    const int w = 8, hgt = 4;
    const Scene scene = Scene::gradient(w, hgt, 8);
    Bytes buffer = rgbOf(scene);
    // Built from the scene and not from buffer, which the conversion overwrites.
    const Bytes expected = rgbOf(scene, true);
    _VESK_CONVERT_PIXEL_PARAM_EX_ p {};
    p.nWidth = w;
    p.nHeight = hgt;
    p.enSrcPixelType = VESK_PIXEL_TYPE_RGB8;
    p.pSrcData = buffer.data();
    p.nSrcDataLen = unsigned(buffer.size());
    p.enDstPixelType = VESK_PIXEL_TYPE_BGR8;
    // Source and destination start at the same address. Swapping red and blue in place goes wrong
    // if one is written before the other has been read.
    p.pDstBuffer = buffer.data();
    p.nDstBufferSize = unsigned(buffer.size());
    ASSERT_EQ(VESK_MP_ConvertPixelTypeEx(h.h, &p), VESK_MP_OK);
    EXPECT_EQ(buffer, expected);
}

// Callers share one handle between threads; its scratch planes must not
// mix their frames.
TEST(PixmillConvert, ThreadsSharingAHandleGetTheirOwnFrames)
{
    Handle h;
    const int w = 64, hgt = 48;
    // Each thread has its own source, output and result flag and shares only the handle. It stops
    // at its first failure, and the flags are read after both joins.
    auto work = [&](int value, bool* ok) {
        // A raw frame with one value at every site is grey, so each output byte must equal value:
        // 40 is stored as 640 in 12 bits and comes back as 40.
        const Bytes src = as16le(std::vector<int>(size_t(w) * hgt, value << 4));
        for (int i = 0; i < 200 && *ok; ++i) {
            Bytes out;
            *ok = convert(h.h, VESK_PIXEL_TYPE_BayerRG12, src, w, hgt, VESK_PIXEL_TYPE_RGB8, out)
                    == VESK_MP_OK
                && out == Bytes(out.size(), uint8_t(value));
        }
    };
    bool okA = true, okB = true;
    // The two values lie far apart, so bytes from the other thread's frame can't pass for
    // rounding.
    std::thread a(work, 40, &okA), b(work, 210, &okB);
    a.join();
    b.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

TEST(PixmillPixelSize, EveryTypeHasItsFrameSize)
{
    struct Size {
        int type;
        unsigned bytes; // of a 5 x 3 frame
    };
    // Uses bare type numbers, so a renumbered constant is noticed as well. The 15 pixels take 15,
    // 30, 45 or 60 bytes at one to four bytes each. Packed types need 22.5 and round up once for
    // the whole frame to 23; rounding each row would give 3 * 8 = 24. Numbers without a pixel type
    // yield 0.
    const Size sizes[] = {
        { 0, 15 },
        { 1, 30 },
        { 2, 30 },
        { 3, 23 },
        { 4, 23 },
        { 5, 15 },
        { 6, 15 },
        { 7, 15 },
        { 8, 15 },
        { 9, 30 },
        { 10, 23 },
        { 11, 30 },
        { 12, 23 },
        { 13, 30 },
        { 14, 23 },
        { 15, 30 },
        { 16, 23 },
        { 17, 30 },
        { 18, 23 },
        { 19, 30 },
        { 20, 23 },
        { 21, 30 },
        { 22, 23 },
        { 23, 30 },
        { 24, 23 },
        { 25, 30 },
        { 26, 30 },
        { 27, 45 },
        { 30, 45 },
        { 31, 60 },
        { 44, 30 },
        { 45, 60 },
        { 50, 30 },
        { 51, 30 },
        { 52, 30 },
        { 53, 30 },
        { 56, 15 },
        { 28, 0 },
        { 29, 0 },
        { -1, 0 },
        { 57, 0 },
    };
    for (const Size& s : sizes)
        EXPECT_EQ(VESK_MP_GetPixelSizeEx(s.type, 5, 3), s.bytes) << "type " << s.type;
    EXPECT_EQ(VESK_MP_GetPixelSizeEx(VESK_PIXEL_TYPE_RGB8, 2448, 2048), 2448u * 2048u * 3u);
    // Beyond 32 bits the size cannot be reported.
    EXPECT_EQ(VESK_MP_GetPixelSizeEx(VESK_PIXEL_TYPE_RGBA8, 65536, 65536), 0u);
}

} // namespace
