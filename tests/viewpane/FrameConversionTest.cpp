// The frame converter: which frames it accepts, how depth becomes grey,
// what it hands the SDK's encoder, profile and point-cloud conversions,
// the 16-bit BMP and the result buffer's contents.
#include "DataProcess.h"
#include "SysFunction.h"

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>

#include "TempDataRoot.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class FrameConversion : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR); }
};

// Frame bytes in a buffer of exactly their size, so that a read past them
// is caught by the address checker.
std::unique_ptr<char[]> exact(const std::vector<unsigned char>& bytes)
{
    // No spare byte is added. The caller owns the buffer and must keep it for as long as the
    // pointer is in use.
    std::unique_ptr<char[]> p(new char[bytes.size()]);
    std::memcpy(p.get(), bytes.data(), bytes.size());
    return p;
}

// Copies the values as they lie in memory, in the byte order of the machine, which is how the
// frames other than the planar ones are built here.
template <typename T> std::vector<unsigned char> bytesOf(const std::vector<T>& values)
{
    std::vector<unsigned char> out(values.size() * sizeof(T));
    std::memcpy(out.data(), values.data(), out.size());
    return out;
}

// Builds the encoded image and reads it back through Qt. A null image means that either the
// converter refused or Qt could not load the result. The target has three bytes per pixel plus
// 1024 for headers, which also leaves room for very small frames.
QImage decode(DataProcess& dp)
{
    std::vector<char> out(size_t(dp.Width()) * dp.Height() * 3 + 1024);
    int length = 0;
    if (!dp.ConstructImage(out.data(), int(out.size()), &length))
        return QImage();
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(out.data()), length);
    return image;
}

// --- Frames refused before any read -------------------------------------

struct RefusedCase {
    const char* name;
    // Passes a null pointer with an otherwise fitting length. The file half of the test is
    // skipped, as a file has no such case.
    bool nullData;
    int length; // -1: the format's need minus one byte
    unsigned format;
    int width;
    int height;
};

// Takes the parameter interface beside the fixture, so that the suite setup of FrameConversion
// also runs for these cases.
class RefusedFrames : public FrameConversion, public ::testing::WithParamInterface<RefusedCase> { };

// Loads a good 2 x 2 frame, offers a bad one from memory and then from a file, and checks that
// format, size, bytes and image are still those of the good frame.
TEST_P(RefusedFrames, SetDataAndSetLocalDataKeepTheCurrentFrame)
{
    const RefusedCase c = GetParam();
    TempDataRoot root;
    DataProcess dp;
    const std::vector<unsigned char> current = { 1, 2, 3, 4 };
    auto currentBytes = exact(current);
    ASSERT_TRUE(dp.SetData(currentBytes.get(), 4, DataProcess::Mono8, 2, 2));

    // Kept in 64 bits: 65535 x 65535 pixels of 12 bytes need 51538034700 bytes. The cast to int
    // below is only reached by the small 7 x 3 cases.
    const int64_t need = DataProcess::GetPixelFormatNeedSize(c.format, c.width, c.height);
    int length = c.length;
    if (length == -1) {
        ASSERT_GT(need, 0);
        length = int(need - 1);
    }
    // At least one byte is allocated, so for a zero or negative length the pointer is still valid
    // and the length alone is the reason to refuse.
    const size_t have = length > 0 ? size_t(length) : 1;
    auto frame = exact(std::vector<unsigned char>(have, 0x5A));
    EXPECT_FALSE(dp.SetData(c.nullData ? nullptr : frame.get(), length, int(c.format), c.width, c.height));

    // A negative length cannot be written to a file. A zero length can, and gives an empty file.
    if (!c.nullData && length >= 0) {
        const QString file = root.filePath("frame.raw");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(frame.get(), length);
        out.close();
        EXPECT_FALSE(dp.SetLocalData(file.toLocal8Bit().constData(), c.format, c.width, c.height));
    }
    EXPECT_EQ(dp.PixelFormat(), DataProcess::Mono8);
    EXPECT_EQ(dp.Width(), 2u);
    EXPECT_EQ(dp.Height(), 2u);
    ASSERT_EQ(dp.DataLength(), 4);
    EXPECT_EQ(std::memcmp(dp.Data(), current.data(), 4), 0);
    const QImage image = decode(dp);
    ASSERT_FALSE(image.isNull());
    // Pixel (1, 1) of the 2 x 2 frame is its fourth byte, 4.
    EXPECT_EQ(qGray(image.pixel(1, 1)), 4);
}

// Each case is meant to break one rule only. The frames of 65536 pixels, for instance, come with
// twice that many bytes, so their length cannot be the reason for the refusal, and the cases with
// length -1 miss their need by a single byte.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedFrames,
    ::testing::Values(RefusedCase { "NullData", true, 16, DataProcess::Mono8, 4, 4 },
        RefusedCase { "ZeroLength", false, 0, DataProcess::Mono8, 1, 1 },
        RefusedCase { "NegativeLength", false, -5, DataProcess::Mono8, 1, 1 },
        RefusedCase { "ZeroWidth", false, 16, DataProcess::Mono8, 0, 4 },
        RefusedCase { "NegativeHeight", false, 16, DataProcess::Mono8, 4, -4 },
        RefusedCase { "WiderThanTheSaveRecord", false, 65536 * 2, DataProcess::Mono8, 65536, 1 },
        RefusedCase { "TallerThanTheSaveRecord", false, 65536 * 2, DataProcess::Mono8, 1, 65536 },
        // 65535 x 65535 x 12 overflows 32 bits; the length cannot cover it.
        RefusedCase { "SizeOverflowing32Bits", false, 4096, DataProcess::ABC32, 65535, 65535 },
        RefusedCase { "ShortMono8", false, -1, DataProcess::Mono8, 7, 3 },
        RefusedCase { "ShortMono16", false, -1, DataProcess::Mono16, 7, 3 },
        RefusedCase { "ShortC16", false, -1, DataProcess::Coord3D_C16, 7, 3 },
        RefusedCase { "ShortC32", false, -1, DataProcess::C32, 7, 3 },
        RefusedCase { "ShortABC16", false, -1, DataProcess::Coord3D_ABC16, 7, 3 },
        RefusedCase { "ShortABC32f", false, -1, DataProcess::Coord3D_ABC32f, 7, 3 },
        RefusedCase { "ShortPlanar", false, -1, DataProcess::Coord3D_ABC32f_Planar, 7, 3 },
        RefusedCase { "ShortABC32", false, -1, DataProcess::ABC32, 7, 3 },
        RefusedCase { "ShortRGB8Planar", false, -1, DataProcess::RGB8_Planar, 7, 3 },
        RefusedCase { "ShortUnknownFormat", false, -1, 0x12345678u, 7, 3 }),
    [](const auto& i) { return std::string(i.param.name); });

// Three ways in which reading fails, each of which must leave the four bytes of the first frame in
// place, followed by a file that is read whole.
TEST_F(FrameConversion, LocalFileMissingOrUnreadableKeepsTheFrame)
{
    TempDataRoot root;
    DataProcess dp;
    const char current[] = { 9, 8, 7, 6 };
    ASSERT_TRUE(dp.SetData(current, 4, DataProcess::Mono8, 2, 2));
    EXPECT_FALSE(
        dp.SetLocalData(root.filePath("missing.raw").toLocal8Bit().constData(), DataProcess::Mono8, 2, 2));
    // A folder opens but reads nothing.
    EXPECT_FALSE(dp.SetLocalData(root.path().toLocal8Bit().constData(), DataProcess::Mono8, 2, 2));
    EXPECT_FALSE(dp.SetLocalData(nullptr, DataProcess::Mono8, 2, 2));
    EXPECT_EQ(std::memcmp(dp.Data(), current, 4), 0);

    // A whole file is taken, and its bytes can be had back.
    const QString file = root.filePath("frame.raw");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("\x01\x02\x03\x04\x05\x06", 6);
    out.close();
    ASSERT_TRUE(dp.SetLocalData(file.toLocal8Bit().constData(), DataProcess::Mono8, 3, 2));
    EXPECT_EQ(dp.Width(), 3u);
    EXPECT_EQ(dp.DataLength(), 6);
    unsigned char copy[6] = {};
    int copied = 0;
    // A target one byte short of the six gets nothing, not a part, and the count reads 0. With
    // room for all six, the last byte arrives too.
    dp.CopyFileData(copy, 5, &copied);
    EXPECT_EQ(copied, 0);
    dp.CopyFileData(copy, 6, &copied);
    EXPECT_EQ(copied, 6);
    EXPECT_EQ(copy[5], 6);
}

// --- Depth to grey --------------------------------------------------------

struct DepthCase {
    const char* name;
    unsigned format;
    // One row of samples, held in 32 bits for every format and narrowed in the test for the 16-bit
    // ones.
    std::vector<int32_t> values;
    // The cases use 1 for a range taken from the valid samples, 2 for limits given as sample
    // values and 3 for limits given in percent of the samples' span. Another number maps
    // everything to 0.
    int mode;
    // Limits a and b go to grey 0 and 255. With a above b the mapping is inverted.
    int a;
    int b;
    std::vector<int> expected; // per index listed in `at`
    std::vector<int> at;
};

class DepthToGrey : public FrameConversion, public ::testing::WithParamInterface<DepthCase> { };

// Both ends are included: ramp(0, 100) has 101 samples, so each sample equals its index and also
// its percentage of the span.
std::vector<int32_t> ramp(int from, int to)
{
    std::vector<int32_t> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

TEST_P(DepthToGrey, EncodedImageHoldsTheMappedGrey)
{
    const DepthCase c = GetParam();
    std::vector<unsigned char> bytes;
    // C32 samples take four bytes. Every other format used here takes two, so the values must fit
    // 16 bits.
    if (c.format == DataProcess::C32) {
        bytes = bytesOf(c.values);
    } else {
        std::vector<int16_t> s(c.values.begin(), c.values.end());
        bytes = bytesOf(s);
    }
    auto frame = exact(bytes);
    DataProcess dp;
    // The range must be set before the image is built, as the grey values come from it.
    dp.SetDepthImageRange(c.a, c.b, DataProcess::ENUM_DEPTH_RANGE_MODE(c.mode));
    // A single row, so sample k is the pixel at (k, 0).
    const int width = int(c.values.size());
    ASSERT_TRUE(dp.SetData(frame.get(), int(bytes.size()), int(c.format), width, 1));
    const QImage image = decode(dp);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), width);
    for (size_t k = 0; k < c.at.size(); ++k)
        EXPECT_EQ(qGray(image.pixel(c.at[k], 0)), c.expected[k]) << "sample " << c.at[k];
}

// Grey is (value - low) / (high - low) * 255, cut off. AbsoluteC16: 200 in 100 to 300 gives 0.5,
// so 127. PercentMono12: 10 and 90 percent of 0 to 100 are 10 and 90, so 50 gives 40 / 80, again
// 127. AbsoluteInverted: 200 gives -100 / -200, so 127. The lowest value of the sample type marks
// an invalid point: it turns 0 and stays out of the automatic range, or 100 in AutoMono16 would
// come out almost white. A range without width gives 0 throughout.
INSTANTIATE_TEST_SUITE_P(Cases, DepthToGrey,
    ::testing::Values(DepthCase { "AutoMono16", DataProcess::Mono16, { -32768, 100, 200 }, 1, 0, 0,
                          { 0, 0, 255 }, { 0, 1, 2 } },
        DepthCase { "AbsoluteC16", DataProcess::Coord3D_C16, { -32768, 100, 200 }, 2, 100, 300, { 0, 0, 127 },
            { 0, 1, 2 } },
        DepthCase {
            "PercentMono12", DataProcess::Mono12, ramp(0, 100), 3, 10, 90, { 0, 127, 255 }, { 10, 50, 90 } },
        DepthCase { "AbsoluteInverted", DataProcess::Mono16, { 300, 100, 200 }, 2, 300, 100, { 0, 255, 127 },
            { 0, 1, 2 } },
        DepthCase {
            "AutoC32", DataProcess::C32, { INT32_MIN, 100, 200 }, 1, 0, 0, { 0, 0, 255 }, { 0, 1, 2 } },
        DepthCase { "AutoFlat", DataProcess::Mono16, { 7, 7, 7 }, 1, 0, 0, { 0, 0, 0 }, { 0, 1, 2 } },
        // No valid sample: nothing to map over, and no overflowing span.
        DepthCase {
            "AutoNoValidSample", DataProcess::C32, { INT32_MIN, INT32_MIN }, 1, 0, 0, { 0, 0 }, { 0, 1 } },
        DepthCase {
            "PercentNoValidSample", DataProcess::Mono16, { -32768, -32768 }, 3, 10, 90, { 0, 0 }, { 0, 1 } },
        DepthCase { "AbsoluteZeroRange", DataProcess::Mono16, { 1, 500 }, 2, 5, 5, { 0, 0 }, { 0, 1 } },
        DepthCase { "OtherMode", DataProcess::C32, { 1, 500 }, 7, 0, 0, { 0, 0 }, { 0, 1 } }),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(FrameConversion, DepthFrameGoesToTheEncoderAsMono8OfWidthTimesHeight)
{
    // 5 x 3 Coord3D_C16 with 6 bytes after the pixels, as padding would be.
    std::vector<int16_t> samples(15 + 3, 0);
    for (int i = 0; i < 15; ++i)
        samples[size_t(i)] = int16_t(i * 10);
    auto bytes = bytesOf(samples);
    auto frame = exact(bytes);
    DataProcess dp;
    ASSERT_TRUE(dp.SetData(frame.get(), int(bytes.size()), DataProcess::Coord3D_C16, 5, 3));
    // The simulated SDK counts encoder calls. Comparing with the count from before shows that this
    // one image took exactly one call, so the record read next belongs to it.
    const uint64_t before = VeskSim_SaveImageCount();
    ASSERT_FALSE(decode(dp).isNull());
    ASSERT_EQ(VeskSim_SaveImageCount(), before + 1);
    VESK_CC_SAVE_IMAGE_PARAM_EX given;
    ASSERT_EQ(VeskSim_LastSaveImage(&given, sizeof given), VESK_OK);
    // 5 x 3 grey bytes after the conversion, neither the 30 bytes of the 16-bit pixels nor the 36
    // of the whole frame.
    EXPECT_EQ(given.nSrcDataLen, 15u);
    EXPECT_EQ(given.enPixelType, uint64_t(VESK_PIXEL_Mono8));
    EXPECT_EQ(given.nWidth, 5);
    EXPECT_EQ(given.nHeight, 3);
    EXPECT_EQ(given.enImageType, VESK_IMAGE_TYPE_PNM);

    // An image frame goes as it came, with its own length.
    std::vector<unsigned char> grey(5 * 3 + 2, 40);
    auto greyFrame = exact(grey);
    ASSERT_TRUE(dp.SetData(greyFrame.get(), int(grey.size()), DataProcess::Mono8, 5, 3));
    ASSERT_FALSE(decode(dp).isNull());
    ASSERT_EQ(VeskSim_LastSaveImage(&given, sizeof given), VESK_OK);
    // 15 pixels plus the 2 trailing bytes: an image frame is not cut to width times height.
    EXPECT_EQ(given.nSrcDataLen, 17u);
}

// Pixel 0 takes the first byte of each plane (10, 20, 30) and pixel 1 the second (11, 21, 31). The
// conversion happens in SetData, so from then on the converter reports RGB8 and never the format
// it was given.
TEST_F(FrameConversion, RGB8PlanarIsKeptAsInterleavedRGB8)
{
    const std::vector<unsigned char> planes = { 10, 11, 20, 21, 30, 31 }; // 2 x 1: R, G, B planes
    auto frame = exact(planes);
    DataProcess dp;
    ASSERT_TRUE(dp.SetData(frame.get(), 6, DataProcess::RGB8_Planar, 2, 1));
    EXPECT_EQ(dp.PixelFormat(), DataProcess::RGB8);
    const unsigned char want[] = { 10, 20, 30, 11, 21, 31 };
    EXPECT_EQ(std::memcmp(dp.Data(), want, 6), 0);
    const QImage image = decode(dp);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(1, 0), qRgb(11, 21, 31));
}

// --- Profiles --------------------------------------------------------------

std::vector<unsigned char> planarPoint(std::vector<uint32_t> words)
{
    // Writes each word with its highest byte first, whatever the machine's own order: 0x00028000
    // becomes 00 02 80 00. The words are signed fixed point with 16 fraction bits, so this one is
    // 163840 / 65536 = 2.5, and 0xFFFE8000 is -1.5. The three words of a point stand together, as
    // the two-point cases show: words 3 to 5 become the second point.
    std::vector<unsigned char> out;
    for (uint32_t w : words)
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(uint8_t(w >> s));
    return out;
}

struct ProfileCase {
    const char* name;
    unsigned format;
    std::vector<unsigned char> bytes; // one line
    int width;
    // True drops invalid points and closes the gap, false keeps their place in the output.
    bool skipInvalid;
    std::vector<float> expected; // triplets kept
};

class ProfilePoints : public FrameConversion, public ::testing::WithParamInterface<ProfileCase> { };

// Converts a frame of one line and compares the floats exactly. The expected count also fixes the
// reported length, so a skipped point must shorten the result.
TEST_P(ProfilePoints, FirstLineAsFloatTriplets)
{
    const ProfileCase c = GetParam();
    auto frame = exact(c.bytes);
    DataProcess dp;
    ASSERT_TRUE(dp.SetData(frame.get(), int(c.bytes.size()), int(c.format), c.width, 1));
    std::vector<unsigned char> out(size_t(c.width) * 12 + 4);
    // Starts at -1, so a call that leaves the length unwritten is noticed.
    int length = -1;
    ASSERT_TRUE(dp.GetProfileABC32fData(out.data(), int(out.size()), &length, c.skipInvalid));
    ASSERT_EQ(length, int(c.expected.size() * 4));
    std::vector<float> got(c.expected.size());
    std::memcpy(got.data(), out.data(), size_t(length));
    EXPECT_EQ(got, c.expected);
    // Too small a target is refused.
    if (length > 0) {
        // One byte less than the result needs. The smaller size is worked out before the call, so
        // passing length again as the output does not disturb it.
        EXPECT_FALSE(dp.GetProfileABC32fData(out.data(), length - 1, &length, c.skipInvalid));
    }
}

// What marks an invalid point depends on the format: an X word of 0xFFFFFFFF in the planar one,
// three zeros in ABC32, an X of -32768 in ABC16. When kept, the planar point turns into zeros,
// while the ABC16 point passes with its raw values. ABC32f is copied as it is, so even with
// skipping on, its zero point stays.
INSTANTIATE_TEST_SUITE_P(Cases, ProfilePoints,
    ::testing::Values(
        ProfileCase { "PlanarFixedPoint", DataProcess::Coord3D_ABC32f_Planar,
            planarPoint({ 0x00028000u, 0x00010000u, 0xFFFE8000u }), 1, false, { 2.5f, 1.0f, -1.5f } },
        ProfileCase { "PlanarInvalidKeptAsZero", DataProcess::Coord3D_ABC32f_Planar,
            planarPoint({ 0xFFFFFFFFu, 0x00010000u, 0x00020000u, 0x00028000u, 0, 0 }), 2, false,
            { 0, 0, 0, 2.5f, 0, 0 } },
        ProfileCase { "PlanarInvalidSkipped", DataProcess::Coord3D_ABC32f_Planar,
            planarPoint({ 0xFFFFFFFFu, 0x00010000u, 0x00020000u, 0x00028000u, 0, 0 }), 2, true,
            { 2.5f, 0, 0 } },
        ProfileCase { "ABC32", DataProcess::ABC32, bytesOf(std::vector<int32_t> { 0, 0, 0, -4, 5, 6 }), 2,
            false, { 0, 0, 0, -4, 5, 6 } },
        ProfileCase { "ABC32Skipped", DataProcess::ABC32, bytesOf(std::vector<int32_t> { 0, 0, 0, -4, 5, 6 }),
            2, true, { -4, 5, 6 } },
        ProfileCase { "ABC16InvalidKeptRaw", DataProcess::Coord3D_ABC16,
            bytesOf(std::vector<int16_t> { -32768, 3, 4, 7, 8, 9 }), 2, false, { -32768, 3, 4, 7, 8, 9 } },
        ProfileCase { "ABC16Skipped", DataProcess::Coord3D_ABC16,
            bytesOf(std::vector<int16_t> { -32768, 3, 4, 7, 8, 9 }), 2, true, { 7, 8, 9 } },
        ProfileCase { "ABC32fAsItIs", DataProcess::Coord3D_ABC32f,
            bytesOf(std::vector<float> { 0.5f, 1, 2, 0, 0, 0 }), 2, true, { 0.5f, 1, 2, 0, 0, 0 } }),
    [](const auto& i) { return std::string(i.param.name); });

// Both points have a Y but neither X nor Z. That is no error: the call succeeds and adds nothing.
TEST_F(FrameConversion, ProfileDataSkipsPointsWithoutXAndZ)
{
    DataProcess dp;
    const auto none = bytesOf(std::vector<int32_t> { 0, 5, 0, 0, 6, 0 });
    auto frame = exact(none);
    ASSERT_TRUE(dp.SetData(frame.get(), int(none.size()), DataProcess::ABC32, 2, 1));
    // Filled beforehand to show that the call does not clear the vectors. A caller who wants only
    // the new points must pass empty ones.
    std::vector<double> x = { 1 }, z = { 2 };
    EXPECT_TRUE(dp.GetProfileData(x, z));
    EXPECT_EQ(x, std::vector<double>({ 1 }));
    EXPECT_EQ(z, std::vector<double>({ 2 }));

    // Not a profile: refused.
    const char grey[4] = {};
    ASSERT_TRUE(dp.SetData(grey, 4, DataProcess::Mono8, 2, 2));
    EXPECT_FALSE(dp.GetProfileData(x, z));
}

TEST_F(FrameConversion, PointCloudServesOnlyABC32fRawAndOnlyItsPoints)
{
    DataProcess dp;
    int length = -1;
    const auto abc32 = bytesOf(std::vector<int32_t> { 1, 2, 3, 4, 5, 6 });
    auto frame = exact(abc32);
    ASSERT_TRUE(dp.SetData(frame.get(), int(abc32.size()), DataProcess::ABC32, 2, 1));
    // The same frame is refused with true, which asks for the raw float format, and converted with
    // false.
    EXPECT_EQ(dp.GetPointCloud(&length, true), nullptr);
    ASSERT_NE(dp.GetPointCloud(&length, false), nullptr);
    EXPECT_EQ(length, 24);

    // Bytes after the points (chunk data) are no points.
    std::vector<float> cloud = { 1, 2, 3, 4, 5, 6 };
    auto bytes = bytesOf(cloud);
    // The frame is now 32 bytes for two points of 12. The length reported below must be 24, from
    // width and height and not from the bytes given.
    bytes.resize(bytes.size() + 8, 0xEE);
    auto cloudFrame = exact(bytes);
    ASSERT_TRUE(dp.SetData(cloudFrame.get(), int(bytes.size()), DataProcess::Coord3D_ABC32f, 1, 2));
    const char* points = dp.GetPointCloud(&length, true);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(length, 24);
    EXPECT_EQ(std::memcmp(points, cloud.data(), 24), 0);
    // Without a place for the length the call is refused, even though the frame itself would do.
    EXPECT_EQ(dp.GetPointCloud(nullptr, true), nullptr);
}

// --- The result buffer ---------------------------------------------------

TEST_F(FrameConversion, ResultBufferEqualsAFullyZeroedRun)
{
    // Same frame size throughout: the buffer is allocated once.
    const auto full = bytesOf(std::vector<int32_t> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 });
    const auto sparse = bytesOf(std::vector<int32_t> { 0, 0, 0, 4, 5, 6, 0, 0, 0, 0, 0, 0 });
    const auto depth = bytesOf(std::vector<int32_t> { 5, 1, 2, 3 });
    // These buffers outlive the steps, whose lambdas capture them by reference.
    auto fullFrame = exact(full), sparseFrame = exact(sparse), depthFrame = exact(depth);

    struct Step {
        const char* name;
        // Takes the converter as an argument, so that the same step can run on the long-lived one
        // and on a fresh one. An ASSERT inside ends only the lambda, not the test.
        std::function<void(DataProcess&)> run;
    };
    // The order gives each later step something to clear: AllPoints fills 48 bytes, and
    // OnePointKept then writes only 12 of them.
    const std::vector<Step> steps = {
        { "AllPoints",
            [&](DataProcess& dp) {
                int n = 0;
                ASSERT_TRUE(dp.SetData(fullFrame.get(), int(full.size()), DataProcess::ABC32, 4, 1));
                ASSERT_NE(dp.GetPointCloud(&n, false), nullptr);
            } },
        { "OnePointKept",
            [&](DataProcess& dp) {
                int n = 0;
                ASSERT_TRUE(dp.SetData(sparseFrame.get(), int(sparse.size()), DataProcess::ABC32, 4, 1));
                ASSERT_NE(dp.GetPointCloud(&n, false), nullptr);
                ASSERT_EQ(n, 12);
            } },
        { "DepthToGrey",
            [&](DataProcess& dp) {
                ASSERT_TRUE(dp.SetData(depthFrame.get(), int(depth.size()), DataProcess::C32, 4, 1));
                ASSERT_FALSE(decode(dp).isNull());
            } },
    };
    // After every step of a sequence, the buffer is what the same step gives
    // on a fresh converter.
    DataProcess sequence;
    // The second round lets AllPoints, too, run after another step, since in the first it meets a
    // new converter.
    for (int round = 0; round < 2; ++round) {
        for (const Step& step : steps) {
            step.run(sequence);
            DataProcess fresh;
            step.run(fresh);
            // Sizes first: the comparison below reads that many bytes from both buffers.
            ASSERT_EQ(sequence.ResultBufferSize(), fresh.ResultBufferSize()) << step.name;
            EXPECT_EQ(
                std::memcmp(sequence.ResultBuffer(), fresh.ResultBuffer(), size_t(fresh.ResultBufferSize())),
                0)
                << step.name << " in round " << round;
        }
    }
}

// --- The 16-bit BMP -----------------------------------------------------------

TEST_F(FrameConversion, Bmp16HasStandardHeadersAndBottomUpPaddedRows)
{
    // 3 x 2 C32: rows padded by one sample, the low 16 bits kept.
    const auto values = bytesOf(std::vector<int32_t> { 1, 2, 3, 0x10004, 5, -1 });
    auto frame = exact(values);
    DataProcess dp;
    ASSERT_TRUE(dp.SetData(frame.get(), int(values.size()), DataProcess::C32, 3, 2));
    // 54 bytes of headers, then two rows of 8 bytes: three 16-bit samples are 6 bytes, filled up
    // to a multiple of four. That makes 70, so a target of 69 is refused.
    std::vector<unsigned char> out(54 + 16);
    int length = 0;
    EXPECT_FALSE(dp.ConstructBMP16Bit(reinterpret_cast<char*>(out.data()), 69, &length));
    ASSERT_TRUE(dp.ConstructBMP16Bit(reinterpret_cast<char*>(out.data()), 70, &length));
    EXPECT_EQ(length, 70);
    // Puts the number together from single bytes, lowest first, so neither alignment nor the
    // machine's byte order matters.
    auto u32 = [&](int at) {
        return uint32_t(out[at]) | uint32_t(out[at + 1]) << 8 | uint32_t(out[at + 2]) << 16
            | uint32_t(out[at + 3]) << 24;
    };
    auto u16 = [&](int at) { return unsigned(out[at]) | unsigned(out[at + 1]) << 8; };
    EXPECT_EQ(out[0], 'B');
    EXPECT_EQ(out[1], 'M');
    // File size at 2, start of the pixels at 10, then from 14 the 40-byte info header with width,
    // height, planes, bits per pixel, compression and image size. A positive height means that the
    // bottom row comes first.
    EXPECT_EQ(u32(2), 70u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 3u);
    EXPECT_EQ(u32(22), 2u);
    EXPECT_EQ(u16(26), 1u);
    EXPECT_EQ(u16(28), 16u);
    EXPECT_EQ(u32(30), 0u);
    EXPECT_EQ(u32(34), 16u);
    // The second row of the frame comes first: 0x10004 keeps its low half, 4, and -1 becomes
    // 0xFFFF. The 0 that ends each row is the padding.
    const unsigned rows[] = { 4, 5, 0xFFFF, 0, 1, 2, 3, 0 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(u16(54 + 2 * i), rows[i]) << "sample " << i;

    const char grey[4] = {};
    // An 8-bit grey frame is refused, although the target is large enough.
    ASSERT_TRUE(dp.SetData(grey, 4, DataProcess::Mono8, 2, 2));
    EXPECT_FALSE(dp.ConstructBMP16Bit(reinterpret_cast<char*>(out.data()), int(out.size()), &length));
}

// --- Helpers nothing else calls -------------------------------------------------

TEST_F(FrameConversion, ColourRampAndTwoModeHelpers)
{
    struct Ramp {
        int v, r, g, b;
    };
    // The values sit on both sides of each bend. Red at 0 goes to yellow at 51, green at 102 and
    // cyan at 153 in steps of 5, so 52 has red 255 - 5 = 250. From there green falls by about 2.5
    // a step until 255 is pure blue.
    const Ramp ramps[] = { { 0, 255, 0, 0 }, { 51, 255, 255, 0 }, { 52, 250, 255, 0 }, { 102, 0, 255, 0 },
        { 103, 0, 255, 5 }, { 153, 0, 255, 255 }, { 154, 0, 252, 255 }, { 204, 0, 127, 255 },
        { 205, 0, 125, 255 }, { 255, 0, 0, 255 } };
    for (const Ramp& c : ramps) {
        // -1 is no colour value, so a channel left unwritten fails the check.
        int r = -1, g = -1, b = -1;
        DataProcess::GenerateColorRGB(c.v, r, g, b);
        EXPECT_EQ(r, c.r) << c.v;
        EXPECT_EQ(g, c.g) << c.v;
        EXPECT_EQ(b, c.b) << c.v;
    }
    int r = 1, g = 2, b = 3;
    // 256 lies past the end of the ramp and leaves all three arguments as they were: 1 + 2 + 3 =
    // 6.
    DataProcess::GenerateColorRGB(256, r, g, b);
    EXPECT_EQ(r + g + b, 6);

    const int16_t s16[] = { -32768, 0, 100 };
    unsigned char out[3] = {};
    // Limits 0 and 100 are given, so 100 turns 255, and the invalid -32768 turns 0.
    ASSERT_TRUE(DataProcess::ConvertMono16ToChar(s16, 3, 1, out, 0, 100));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 255);
    const int32_t s32[] = { INT32_MIN, 10, 20 };
    // With both limits 0 the range comes from the valid samples, here 10 to 20. Were INT32_MIN
    // counted, 10 would not come out as 0.
    ASSERT_TRUE(DataProcess::ConvertC32ToChar(s32, 3, 1, out, 0, 0));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 255);
    EXPECT_FALSE(DataProcess::ConvertC32ToChar(nullptr, 3, 1, out, 0, 0));
}

} // namespace
