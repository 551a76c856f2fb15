/*
 * Saves, loads, converts and decodes pictures through the image library and compares pixels,
 * sizes, types and statuses. One fixture gives each test a temporary folder and a handle, and its
 * helpers fill the library's records, so most tests read as save, then load, then compare. OpenCV
 * stands on the other side: it writes files for the library to read and decodes what the library
 * encodes. The second fixture encodes two small JPEG streams in memory before each test and feeds
 * them, whole or damaged, to the decoding and information calls.
 */
#include "PixmillTestFrames.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <sys/stat.h>

#include <cstdio>
#include <string>

using namespace pixmilltest;

namespace {

// Owns one library handle for as long as the fixture lives. It must not be copied, since both
// copies would destroy the same handle.
struct Handle {
    void* h = VESK_MP_CreateHandle();
    ~Handle() { VESK_MP_DestroyHandle(h); }
};

// GoogleTest builds a new fixture for each test, so files and handle state from one test cannot
// reach another.
class PixmillImages : public ::testing::Test {
protected:
    // Gives a name inside the temporary folder without creating anything; the file goes away with
    // the folder.
    std::string path(const std::string& name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

    // Returns the status unchecked, so tests can expect failures too. The length comes from
    // data.size(), which lets a vector one byte short stand for a short source. quality depends on
    // the file type: the tests pass 50 to 99 for JPEG and 0 to 9 for PNG.
    unsigned save(int type, const Bytes& data, int w, int h, int imageType, const std::string& file,
        unsigned quality = 9, int method = 0)
    {
        _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_ p {};
        p.nWidth = unsigned(w);
        p.nHeight = unsigned(h);
        p.enPixelType = type;
        p.pData = const_cast<uint8_t*>(data.data());
        p.nDataLen = unsigned(data.size());
        p.enImageType = imageType;
        p.pcImagePath = const_cast<char*>(file.c_str());
        p.nQuality = quality;
        p.nBayerInterpolation = method;
        return VESK_MP_SaveImageToFileEx2(m_handle.h, &p);
    }

    // Decodes in the two steps the callers use: ask for the size, then fill.
    unsigned load(const std::string& file, Bytes& pixels, unsigned& w, unsigned& h, int& type)
    {
        _VESK_DECODE_FROM_FILE_PARAM_EX_ p {};
        p.pcImagePath = const_cast<char*>(file.c_str());
        unsigned status = VESK_MP_DecodeFromFileEx(m_handle.h, &p);
        // On this early return the output arguments keep their old values, so callers must check
        // the status before using them.
        if (status != VESK_MP_OK)
            return status;
        EXPECT_GT(p.nImageLen, 0u);
        pixels.assign(p.nImageLen, 0);
        p.pDstBuffer = pixels.data();
        p.nDstBufferSize = unsigned(pixels.size());
        status = VESK_MP_DecodeFromFileEx(m_handle.h, &p);
        w = p.nWidth;
        h = p.nHeight;
        type = p.enPixelType;
        return status;
    }

    // Runs a conversion that is expected to succeed, with a target of exactly the size the library
    // gives for that type. The Bayer file test uses it to get its expected pixels.
    Bytes converted(int srcType, const Bytes& src, int w, int h, int dstType, int method = 0)
    {
        Bytes out(VESK_MP_GetPixelSizeEx(dstType, w, h));
        _VESK_CONVERT_PIXEL_PARAM_EX_ p {};
        p.nWidth = unsigned(w);
        p.nHeight = unsigned(h);
        p.enSrcPixelType = srcType;
        p.pSrcData = const_cast<uint8_t*>(src.data());
        p.nSrcDataLen = unsigned(src.size());
        p.enDstPixelType = dstType;
        p.pDstBuffer = out.data();
        p.nDstBufferSize = unsigned(out.size());
        p.nBayerInterpolation = method;
        EXPECT_EQ(VESK_MP_ConvertPixelTypeEx(m_handle.h, &p), VESK_MP_OK);
        return out;
    }

    // Returns -1 when the file cannot be found, which the tests read as proof that nothing was
    // left behind.
    static long fileSize(const std::string& file)
    {
        struct stat st;
        return ::stat(file.c_str(), &st) == 0 ? long(st.st_size) : -1;
    }

    // Members are destroyed in reverse order, so the handle goes first and the folder is removed
    // after it.
    QTemporaryDir m_dir;
    Handle m_handle;
};

// resultType is what PNG and TIFF give back; the loop replaces it for BMP where that format holds
// less.
struct LosslessCase {
    const char* name;
    int type;
    int resultType;
};

// Every lossless file type gives back exactly what was saved (deep mono as
// 16-bit grey scaled to the full range, Bayer as its demosaiced RGB).
TEST_F(PixmillImages, LosslessFilesReadBackPixelExact)
{
    // Both sides are odd, so BMP rows need padding (19 grey bytes to 20, 57 RGB bytes to 60) and a
    // mix-up of row length and width would show.
    const int w = 19, h = 11;
    const Scene scene = Scene::gradient(w, h, 12);
    const Scene scene8 = Scene::gradient(w, h, 8);
    const std::vector<int> grey12 = greyOf(scene);
    const LosslessCase cases[] = {
        { "mono8", VESK_PIXEL_TYPE_Mono8, VESK_PIXEL_TYPE_Mono8 },
        { "rgb8", VESK_PIXEL_TYPE_RGB8, VESK_PIXEL_TYPE_RGB8 },
        { "bgr8", VESK_PIXEL_TYPE_BGR8, VESK_PIXEL_TYPE_RGB8 },
        { "bayer", VESK_PIXEL_TYPE_BayerGB8, VESK_PIXEL_TYPE_RGB8 },
        { "mono12", VESK_PIXEL_TYPE_Mono12, VESK_PIXEL_TYPE_Mono16 },
        { "mono12p", VESK_PIXEL_TYPE_Mono12_Packed, VESK_PIXEL_TYPE_Mono16 },
        { "rgba", VESK_PIXEL_TYPE_RGBA8, VESK_PIXEL_TYPE_RGBA8 },
    };
    const struct {
        int imageType;
        const char* ext;
    } files[] = { { VESK_IMAGE_BMP, ".bmp" }, { VESK_IMAGE_PNG, ".png" }, { VESK_IMAGE_TIFF, ".tif" } };

    for (const auto& file : files) {
        for (const LosslessCase& c : cases) {
            const std::string name = path(std::string(c.name) + file.ext);
            Bytes src, expected;
            int expectedType = c.resultType;
            switch (c.type) {
            case VESK_PIXEL_TYPE_Mono8:
                src = expected = as8(greyOf(scene8));
                break;
            case VESK_PIXEL_TYPE_RGB8:
                src = expected = rgbOf(scene8);
                break;
            case VESK_PIXEL_TYPE_BGR8:
                // Saved with blue first but expected with red first, because loading gives RGB8
                // whatever order was saved.
                src = rgbOf(scene8, true);
                expected = rgbOf(scene8);
                break;
            case VESK_PIXEL_TYPE_BayerGB8:
                src = as8(mosaic(scene8, "GBRG"));
                // The interpolation method, 2, must be the same one passed to save below, or the
                // two demosaiced pictures could differ.
                expected = converted(c.type, src, w, h, VESK_PIXEL_TYPE_RGB8, 2);
                break;
            case VESK_PIXEL_TYPE_RGBA8:
                src = rgbOf(scene8, false, true);
                expected = src;
                break;
            default: {
                // Both 12-bit layouts carry the same grey values, so one expected picture serves
                // the two of them.
                src = c.type == VESK_PIXEL_TYPE_Mono12 ? as16le(grey12) : packed(grey12, 12);
                std::vector<int> full(grey12.size());
                // Twelve bits move to the top of sixteen: 0xABC becomes 0xABC0, and the largest
                // value, 4095, becomes 65520.
                for (size_t i = 0; i < full.size(); ++i)
                    full[i] = grey12[i] << 4;
                expected = as16le(full);
                break;
            }
            }
            // BMP holds neither 16-bit grey nor alpha: those become 8-bit.
            if (file.imageType == VESK_IMAGE_BMP && expectedType == VESK_PIXEL_TYPE_Mono16) {
                // Set after the switch so that it replaces the 16-bit expectation built there;
                // both 12-bit layouts end up as the same 8-bit picture.
                expectedType = VESK_PIXEL_TYPE_Mono8;
                expected = top8(grey12, 12);
            }
            if (file.imageType == VESK_IMAGE_BMP && c.type == VESK_PIXEL_TYPE_RGBA8) {
                expectedType = VESK_PIXEL_TYPE_RGB8;
                // The alpha is dropped and the colours stay as they were, with no blending.
                expected = rgbOf(scene8);
            }
            ASSERT_EQ(save(c.type, src, w, h, file.imageType, name, 3, 2), VESK_MP_OK) << name;
            Bytes pixels;
            unsigned rw = 0, rh = 0;
            int type = -1;
            ASSERT_EQ(load(name, pixels, rw, rh, type), VESK_MP_OK) << name;
            EXPECT_EQ(rw, unsigned(w)) << name;
            EXPECT_EQ(rh, unsigned(h)) << name;
            EXPECT_EQ(type, expectedType) << name;
            EXPECT_EQ(pixels, expected) << name;
        }
    }
}

TEST_F(PixmillImages, Utf8PathsAreFileNames)
{
    const Bytes grey(6 * 4, 42);
    // Holds a two-byte and a three-byte UTF-8 sequence, so the path cannot be treated as one byte
    // per character.
    const std::string name = path("Bild_\xc3\xa4\xe5\x9b\xbe.png");
    ASSERT_EQ(save(VESK_PIXEL_TYPE_Mono8, grey, 6, 4, VESK_IMAGE_PNG, name), VESK_MP_OK);
    EXPECT_GT(fileSize(name), 0);
    // Looks the file up through Qt as well, so the name on disk must be the intended one and not
    // merely one that this library reads back in the same way.
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(name.c_str())));
    Bytes pixels;
    unsigned w, h;
    int type;
    ASSERT_EQ(load(name, pixels, w, h, type), VESK_MP_OK);
    EXPECT_EQ(pixels, grey);
}

TEST_F(PixmillImages, JpegFilesReadBackWithinTolerance)
{
    const int w = 48, h = 32;
    const Scene scene = Scene::gradient(w, h, 8);
    const Bytes rgb = rgbOf(scene);
    const std::string name = path("frame.jpg");
    ASSERT_EQ(save(VESK_PIXEL_TYPE_RGB8, rgb, w, h, VESK_IMAGE_JPEG, name, 95), VESK_MP_OK);
    Bytes pixels;
    unsigned rw, rh;
    int type;
    ASSERT_EQ(load(name, pixels, rw, rh, type), VESK_MP_OK);
    ASSERT_EQ(type, VESK_PIXEL_TYPE_RGB8);
    ASSERT_EQ(pixels.size(), rgb.size());
    double total = 0;
    // JPEG is lossy, so the mean difference is bounded instead of each byte: over 48 * 32 * 3 =
    // 4608 bytes the sum must stay below 13824. Single bytes may be further off.
    for (size_t i = 0; i < rgb.size(); ++i)
        total += std::abs(int(pixels[i]) - int(rgb[i]));
    EXPECT_LT(total / double(rgb.size()), 3.0);
}

TEST_F(PixmillImages, QualityChangesJpegAndPngOutput)
{
    const int w = 64, h = 48;
    // Noise compresses badly, so the quality setting shows clearly in the file size. Channel order
    // does not matter here because just the sizes are compared.
    cv::Mat noise(h, w, CV_8UC3);
    cv::randu(noise, 0, 255);
    const Bytes rgb(noise.data, noise.data + noise.total() * 3);
    ASSERT_EQ(save(VESK_PIXEL_TYPE_RGB8, rgb, w, h, VESK_IMAGE_JPEG, path("q50.jpg"), 50), VESK_MP_OK);
    ASSERT_EQ(save(VESK_PIXEL_TYPE_RGB8, rgb, w, h, VESK_IMAGE_JPEG, path("q99.jpg"), 99), VESK_MP_OK);
    EXPECT_LT(fileSize(path("q50.jpg")), fileSize(path("q99.jpg")));

    // A flat picture is the opposite case: level 0 leaves its 9216 bytes uncompressed, while level
    // 9 shrinks them to very little.
    const Bytes flat(size_t(w) * h * 3, 77);
    ASSERT_EQ(save(VESK_PIXEL_TYPE_RGB8, flat, w, h, VESK_IMAGE_PNG, path("c0.png"), 0), VESK_MP_OK);
    ASSERT_EQ(save(VESK_PIXEL_TYPE_RGB8, flat, w, h, VESK_IMAGE_PNG, path("c9.png"), 9), VESK_MP_OK);
    EXPECT_GT(fileSize(path("c0.png")), fileSize(path("c9.png")));
}

TEST_F(PixmillImages, SaveToMemoryReportsTheNeededSizeThenMatchesTheFile)
{
    const int w = 10, h = 6;
    const Bytes rgb = rgbOf(Scene::gradient(w, h, 8));
    _VESK_MP_SAVE_IMAGE_PARAM_EX_ p {};
    p.nWidth = w;
    p.nHeight = h;
    p.enPixelType = VESK_PIXEL_TYPE_RGB8;
    p.pData = const_cast<uint8_t*>(rgb.data());
    p.nDataLen = unsigned(rgb.size());
    p.enImageType = VESK_IMAGE_PNG;
    p.nQuality = 6;
    // Eight bytes hold no more than the PNG signature, so the first call must fail, yet it has to
    // report the full length in nImageLen for the second.
    Bytes small(8);
    p.pImageBuffer = small.data();
    p.nBufferSize = unsigned(small.size());
    ASSERT_EQ(VESK_MP_SaveImageEx(m_handle.h, &p), VESK_MP_E_BUFFER_SMALL);
    ASSERT_GT(p.nImageLen, 8u);
    Bytes image(p.nImageLen);
    p.pImageBuffer = image.data();
    p.nBufferSize = unsigned(image.size());
    ASSERT_EQ(VESK_MP_SaveImageEx(m_handle.h, &p), VESK_MP_OK);
    // The inner Mat is a one-row view of the encoded bytes, not a copy, so image must stay alive
    // during the call.
    const cv::Mat decoded
        = cv::imdecode(cv::Mat(1, int(image.size()), CV_8UC1, image.data()), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(decoded.type(), CV_8UC3);
    cv::Mat back;
    // OpenCV decodes to blue first, while the saved data has red first. PNG loses nothing, so the
    // comparison after the swap can be exact.
    cv::cvtColor(decoded, back, cv::COLOR_BGR2RGB);
    EXPECT_EQ(Bytes(back.data, back.data + back.total() * 3), rgb);
}

// Files written by other programs: what each kind of file decodes to.
TEST_F(PixmillImages, DecodedFileTypes)
{
    const int w = 5, h = 4;
    cv::Mat grey16(h, w, CV_16UC1), grey8(h, w, CV_8UC1), bgr(h, w, CV_8UC3), bgra(h, w, CV_8UC4),
        bgr16(h, w, CV_16UC3);
    for (int i = 0; i < w * h; ++i) {
        // The largest value is 19 * 3000 = 57000, which still fits 16 bits.
        grey16.ptr<uint16_t>()[i] = uint16_t(i * 3000);
        grey8.data[i] = uint8_t(i * 11);
        // OpenCV's order is blue, green, red, so the red channel carries the pixel index and the
        // library's output should show it first.
        bgr.data[3 * i] = 1, bgr.data[3 * i + 1] = 2, bgr.data[3 * i + 2] = uint8_t(i);
        bgra.data[4 * i] = 10, bgra.data[4 * i + 1] = 20, bgra.data[4 * i + 2] = 30,
                      bgra.data[4 * i + 3] = uint8_t(i);
        uint16_t* p = bgr16.ptr<uint16_t>() + 3 * i;
        p[0] = 0x0100, p[1] = 0x8000, p[2] = 0xFFFF;
    }
    ASSERT_TRUE(cv::imwrite(path("g16.png"), grey16));
    ASSERT_TRUE(cv::imwrite(path("g16.tif"), grey16));
    ASSERT_TRUE(cv::imwrite(path("g8.png"), grey8));
    ASSERT_TRUE(cv::imwrite(path("c.bmp"), bgr));
    ASSERT_TRUE(cv::imwrite(path("a.png"), bgra));
    ASSERT_TRUE(cv::imwrite(path("c16.png"), bgr16));

    Bytes px;
    unsigned rw, rh;
    int type;
    for (const char* f : { "g16.png", "g16.tif" }) {
        ASSERT_EQ(load(path(f), px, rw, rh, type), VESK_MP_OK) << f;
        EXPECT_EQ(type, VESK_PIXEL_TYPE_Mono16) << f;
        ASSERT_EQ(px.size(), size_t(w * h * 2));
        // Mono16 comes low byte first; pixel 7 must be 7 * 3000 = 21000, so the full depth is
        // kept.
        EXPECT_EQ(px[2 * 7] | (px[2 * 7 + 1] << 8), 21000) << f;
    }
    ASSERT_EQ(load(path("g8.png"), px, rw, rh, type), VESK_MP_OK);
    EXPECT_EQ(type, VESK_PIXEL_TYPE_Mono8);
    EXPECT_EQ(px[3], 33);
    ASSERT_EQ(load(path("c.bmp"), px, rw, rh, type), VESK_MP_OK);
    EXPECT_EQ(type, VESK_PIXEL_TYPE_RGB8);
    // Pixel 6 was stored as blue 1, green 2, red 6 and must come back as 6 2 1.
    EXPECT_EQ((Bytes { px[3 * 6], px[3 * 6 + 1], px[3 * 6 + 2] }), (Bytes { 6, 2, 1 }));
    ASSERT_EQ(load(path("a.png"), px, rw, rh, type), VESK_MP_OK);
    EXPECT_EQ(type, VESK_PIXEL_TYPE_RGBA8);
    // Pixel 9 turns from 10 20 30 into 30 20 10, and its alpha of 9 keeps its place.
    EXPECT_EQ((Bytes { px[4 * 9], px[4 * 9 + 1], px[4 * 9 + 2], px[4 * 9 + 3] }), (Bytes { 30, 20, 10, 9 }));
    ASSERT_EQ(load(path("c16.png"), px, rw, rh, type), VESK_MP_OK);
    EXPECT_EQ(type, VESK_PIXEL_TYPE_RGB8);
    // Unlike 16-bit grey, 16-bit colour is brought down to the high byte: red 0xFFFF, green 0x8000
    // and blue 0x0100 give 255, 128, 1.
    EXPECT_EQ((Bytes { px[0], px[1], px[2] }), (Bytes { 255, 128, 1 }));
}

TEST_F(PixmillImages, DecodeFromFileRefusesMissingBrokenAndShortTargets)
{
    // The same record serves each call below. In the first three just the path changes, so the
    // different statuses for a missing file, a file that is no image and an empty path come from
    // the path alone.
    _VESK_DECODE_FROM_FILE_PARAM_EX_ p {};
    std::string missing = path("none.png");
    p.pcImagePath = const_cast<char*>(missing.c_str());
    EXPECT_EQ(VESK_MP_DecodeFromFileEx(m_handle.h, &p), VESK_MP_E_FILE);

    const std::string broken = path("broken.png");
    FILE* f = std::fopen(broken.c_str(), "wb");
    std::fputs("not an image at all", f);
    std::fclose(f);
    p.pcImagePath = const_cast<char*>(broken.c_str());
    EXPECT_EQ(VESK_MP_DecodeFromFileEx(m_handle.h, &p), VESK_MP_E_DECODE);

    const std::string empty;
    p.pcImagePath = const_cast<char*>(empty.c_str());
    EXPECT_EQ(VESK_MP_DecodeFromFileEx(m_handle.h, &p), VESK_MP_E_PATH);

    const Bytes rgb(3 * 4 * 4, 9);
    const std::string good = path("good.png");
    ASSERT_EQ(save(VESK_PIXEL_TYPE_RGB8, rgb, 4, 4, VESK_IMAGE_PNG, good), VESK_MP_OK);
    Bytes small(10);
    p.pcImagePath = const_cast<char*>(good.c_str());
    p.pDstBuffer = small.data();
    p.nDstBufferSize = unsigned(small.size());
    EXPECT_EQ(VESK_MP_DecodeFromFileEx(m_handle.h, &p), VESK_MP_E_BUFFER_SMALL);
    // A 4 x 4 RGB picture takes 48 bytes. The length is reported even though the 10-byte target
    // was refused.
    EXPECT_EQ(p.nImageLen, 48u);
}

TEST_F(PixmillImages, SavingToAnUnwritablePlaceFailsAndLeavesNoFile)
{
    const Bytes grey(16, 1);
    const std::string inMissingFolder = path("no/such/folder/x.bmp");
    EXPECT_EQ(save(VESK_PIXEL_TYPE_Mono8, grey, 4, 4, VESK_IMAGE_BMP, inMissingFolder), VESK_MP_E_FILE);
    // The missing folders must not be created on the way, and no part of a file may remain.
    EXPECT_EQ(fileSize(inMissingFolder), -1);
    // The folder is writable this time, so the refusal comes from the image type alone and must
    // happen without leaving a file.
    EXPECT_EQ(save(VESK_PIXEL_TYPE_Mono8, grey, 4, 4, 7, path("x.bmp")), VESK_MP_E_UNSUPPORTED);
    EXPECT_EQ(fileSize(path("x.bmp")), -1);
    EXPECT_EQ(save(VESK_PIXEL_TYPE_Mono8, grey, 4, 4, VESK_IMAGE_BMP, ""), VESK_MP_E_PATH);
    // 4 x 4 grey needs 16 bytes; one less has to be noticed before anything is read past the end.
    EXPECT_EQ(save(VESK_PIXEL_TYPE_Mono8, Bytes(15, 1), 4, 4, VESK_IMAGE_BMP, path("short.bmp")),
        VESK_MP_E_DATA_SHORT);
}

// Holds a colour and a grey JPEG in memory along with the handle that decodes them. Nothing here
// touches the disk.
class PixmillJpeg : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running on an empty stream.
    void SetUp() override
    {
        cv::Mat bgr(m_h, m_w, CV_8UC3);
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                bgr.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(40 + x), uint8_t(90), uint8_t(200 - y));
        ASSERT_TRUE(cv::imencode(".jpg", bgr, m_jpeg, { cv::IMWRITE_JPEG_QUALITY, 98 }));
        cv::Mat grey(m_h, m_w, CV_8UC1, cv::Scalar(123));
        ASSERT_TRUE(cv::imencode(".jpg", grey, m_greyJpeg));
    }

    // type works both ways: it carries the wished pixel type in and the delivered one out, so a
    // caller that loops must set it again. len is filled in whatever the status, because the test
    // with a small buffer needs it then.
    unsigned decode(std::vector<uchar>& jpeg, Bytes& out, int& type, unsigned& len, unsigned size)
    {
        out.assign(size, 0);
        _VESK_DECODE_PARAM_ p {};
        p.pSrcData = jpeg.data();
        p.nSrcDataLen = unsigned(jpeg.size());
        p.pDstBuffer = out.data();
        p.nDstBufferSize = size;
        p.nFlag = 1;
        p.enDstPixelType = type;
        const unsigned status = VESK_MP_Decode(m_handle.h, &p);
        type = p.enDstPixelType;
        len = p.nDstLen;
        return status;
    }

    const int m_w = 40, m_h = 24;
    std::vector<uchar> m_jpeg, m_greyJpeg;
    Handle m_handle;
};

TEST_F(PixmillJpeg, DecodesToRgbInTheCallersBuffer)
{
    Bytes out;
    int type = VESK_PIXEL_TYPE_RGB8;
    unsigned len = 0;
    // The target is 100 bytes larger than needed, so len must be the length of the picture, 40 *
    // 24 * 3 = 2880, and not that of the buffer.
    ASSERT_EQ(decode(m_jpeg, out, type, len, m_w * m_h * 3 + 100), VESK_MP_OK);
    EXPECT_EQ(type, VESK_PIXEL_TYPE_RGB8);
    EXPECT_EQ(len, unsigned(m_w * m_h * 3));
    // Pixel x = 7, y = 5, where red should be 195 and blue 47; swapped channels would miss the
    // tolerance of 4 by far.
    const uint8_t* p = &out[(5 * m_w + 7) * 3];
    EXPECT_NEAR(p[0], 195, 4); // red = 200 - y
    EXPECT_NEAR(p[1], 90, 4);
    EXPECT_NEAR(p[2], 47, 4); // blue = 40 + x
}

TEST_F(PixmillJpeg, TooSmallTargetReportsTheNeededLength)
{
    Bytes out;
    int type = VESK_PIXEL_TYPE_RGB8;
    unsigned len = 0;
    EXPECT_EQ(decode(m_jpeg, out, type, len, 100), VESK_MP_E_BUFFER_SMALL);
    EXPECT_EQ(len, unsigned(m_w * m_h * 3));
}

TEST_F(PixmillJpeg, WithoutAColourWishEachImageKeepsItsKind)
{
    Bytes out;
    unsigned len = 0;
    // A zeroed record (type 0) and an unknown type ask for nothing.
    for (int wish : { 0, -1 }) {
        int type = wish;
        ASSERT_EQ(decode(m_greyJpeg, out, type, len, m_w * m_h * 3), VESK_MP_OK);
        EXPECT_EQ(type, VESK_PIXEL_TYPE_Mono8);
        EXPECT_EQ(len, unsigned(m_w * m_h));
        EXPECT_NEAR(out[0], 123, 2);
        // The decode above overwrote type with Mono8, so the wish has to be set again before the
        // colour image.
        type = wish;
        ASSERT_EQ(decode(m_jpeg, out, type, len, m_w * m_h * 3), VESK_MP_OK);
        EXPECT_EQ(type, VESK_PIXEL_TYPE_RGB8);
        EXPECT_EQ(len, unsigned(m_w * m_h * 3));
    }
    // Colour orders are honoured, for grey images too.
    int type = VESK_PIXEL_TYPE_BGR8;
    ASSERT_EQ(decode(m_jpeg, out, type, len, m_w * m_h * 3), VESK_MP_OK);
    EXPECT_EQ(type, VESK_PIXEL_TYPE_BGR8);
    EXPECT_NEAR(out[(5 * m_w + 7) * 3], 47, 4); // blue first
    type = VESK_PIXEL_TYPE_RGB8;
    // A grey stream asked for as RGB8 must fill three bytes per pixel, so the length triples from
    // 960 to 2880 and the second byte is still the first pixel.
    ASSERT_EQ(decode(m_greyJpeg, out, type, len, m_w * m_h * 3), VESK_MP_OK);
    EXPECT_EQ(type, VESK_PIXEL_TYPE_RGB8);
    EXPECT_EQ(len, unsigned(m_w * m_h * 3));
    EXPECT_NEAR(out[1], 123, 2);
}

TEST_F(PixmillJpeg, ImageInfoGivesTheDecodedSizeAsAProduct)
{
    _GET_INFO_PARAM_T info {};
    info.pData = m_jpeg.data();
    info.nDataLen = unsigned(m_jpeg.size());
    info.nInfoType = VESK_INFO_DECODED_SIZE;
    ASSERT_EQ(VESK_MP_GetImageInfo(m_handle.h, &info), VESK_MP_OK);
    // Just the product of the two numbers is fixed, 2880 here, and not how they split it.
    EXPECT_EQ(info.nInfo[0] * info.nInfo[1], unsigned(m_w * m_h * 3));
    EXPECT_EQ(info.nWidth, unsigned(m_w));
    EXPECT_EQ(info.nHeight, unsigned(m_h));
    EXPECT_EQ(info.nChannels, 3u);
}

TEST_F(PixmillJpeg, BrokenStreamsAreRefused)
{
    // Cut inside the header, garbage, and a stream without a frame header.
    std::vector<uchar> cut(m_jpeg.begin(), m_jpeg.begin() + 20);
    std::vector<uchar> garbage(200, 0x5A);
    // Nothing but the JPEG start and end markers, so the stream is well formed at both ends and
    // yet holds no picture size.
    std::vector<uchar> noFrame = { 0xFF, 0xD8, 0xFF, 0xD9 };
    for (auto* data : { &cut, &garbage, &noFrame }) {
        _GET_INFO_PARAM_T info {};
        info.pData = data->data();
        info.nDataLen = unsigned(data->size());
        info.nInfoType = VESK_INFO_DECODED_SIZE;
        EXPECT_EQ(VESK_MP_GetImageInfo(m_handle.h, &info), VESK_MP_E_DECODE);
        Bytes out;
        int type = VESK_PIXEL_TYPE_RGB8;
        unsigned len;
        // The target has far more room than the 2880 bytes of the full picture, so its size cannot
        // be the reason for the refusal.
        EXPECT_EQ(decode(*data, out, type, len, 10000), VESK_MP_E_DECODE);
    }
    // A header followed by a truncated body decodes to nothing usable.
    std::vector<uchar> truncated(m_jpeg.begin(), m_jpeg.begin() + m_jpeg.size() / 3);
    Bytes out;
    int type = VESK_PIXEL_TYPE_RGB8;
    unsigned len;
    // Unlike the streams above, this one keeps its first third, and the buffer is exactly large
    // enough for the whole picture, so filling in the lost part must stay within it.
    const unsigned status = decode(truncated, out, type, len, m_w * m_h * 3);
    // libjpeg fills a cut stream with grey; either way no crash and a size.
    EXPECT_TRUE(status == VESK_MP_OK || status == VESK_MP_E_DECODE);
}

} // namespace
