// The histogram's frame intake: mode in frame orientation, conversion, the
// region and location mapped from the turned view, the X range, and the
// frames it ignores or refuses.

#include "HistogramRig.h"
#include "LogKeeper.h"

#include <QDataProcessManager.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Frame = std::vector<unsigned char>;

// Test bytes that vary without a short repeat. Byte 1 is 37 and byte 7 is (259 + 1) & 0xFF = 4.
// The i / 7 term keeps the pattern from starting over after 256 bytes: byte 256 is 36, not 0.
Frame ramp(size_t bytes)
{
    Frame f(bytes);
    for (size_t i = 0; i < bytes; ++i)
        f[i] = static_cast<unsigned char>((i * 37 + i / 7) & 0xFF);
    return f;
}

// Asks the library for the byte count of a w x h picture, so packed formats need no size
// arithmetic of their own here.
unsigned librarySize(int type, unsigned w, unsigned h)
{
    return QDataProcessManager::GetPixelSize(static_cast<_VESK_PIXEL_TYPE_>(type), w, h);
}

// Per-channel counts of an RGB8 picture over [0, 255].
std::array<std::vector<int32_t>, 3> rgbCounts(const unsigned char* rgb, unsigned w, unsigned h)
{
    // The three vectors start with no elements, so each must get its 256 bins before the loop may
    // index them by pixel value. Each channel's bins add up to w * h.
    std::array<std::vector<int32_t>, 3> counts;
    for (auto& c : counts)
        c.assign(256, 0);
    for (size_t i = 0; i < size_t(w) * h; ++i)
        for (int k = 0; k < 3; ++k)
            ++counts[k][rgb[i * 3 + k]];
    return counts;
}

// What the image library makes of a frame, as the reference.
Frame convertRef(const Frame& src, unsigned w, unsigned h, VeskGvspPixelType type, int destination)
{
    QDataProcessManager process(-77);
    process.CreateHandle();
    Frame out(librarySize(destination, w, h));
    // Zeroing the block first gives every field that is not set below a defined value.
    _VESK_CONVERT_PIXEL_PARAM_EX_ p;
    std::memset(&p, 0, sizeof p);
    p.nWidth = w;
    p.nHeight = h;
    p.enSrcPixelType = QDataProcessManager::GetConvertPixelFormat(type);
    p.pSrcData = const_cast<unsigned char*>(src.data());
    p.nSrcDataLen = unsigned(src.size());
    p.enDstPixelType = destination;
    p.pDstBuffer = out.data();
    p.nDstBufferSize = unsigned(out.size());
    // EXPECT, because gtest's ASSERT macros need a function that returns void. A failed conversion
    // is recorded as a test failure and the buffer is still returned.
    EXPECT_EQ(0u, process.CoverPixelType(p));
    return out;
}

// Encodes an RGB8 picture, so that the JPEG case has a real compressed frame to push.
Frame jpegOf(const Frame& rgb, unsigned w, unsigned h)
{
    QDataProcessManager process(-77);
    process.CreateHandle();
    // A very small picture can grow when encoded, since headers and tables outweigh its pixels. A
    // 16 x 8 picture has 384 bytes and gets a buffer of 4480.
    Frame out(rgb.size() + 4096);
    _VESK_MP_SAVE_IMAGE_PARAM_EX_ p;
    std::memset(&p, 0, sizeof p);
    p.nWidth = w;
    p.nHeight = h;
    p.enPixelType = VESK_PIXEL_TYPE_RGB8;
    p.pData = const_cast<unsigned char*>(rgb.data());
    p.nDataLen = unsigned(rgb.size());
    p.enImageType = VESK_IMAGE_JPEG;
    p.pImageBuffer = out.data();
    p.nBufferSize = unsigned(out.size());
    p.nQuality = 90;
    EXPECT_EQ(0u, process.SaveImage(p));
    // Cuts the spare room off, as the vector's size is later used as the frame's length. If the
    // encoder leaves nImageLen at zero, the result is empty and the caller's check on it stops the
    // test.
    out.resize(p.nImageLen);
    return out;
}

// The caller must pass the picture's true size: the output buffer is sized from it, 16 * 8 * 3 =
// 384 bytes for the frame used here.
Frame decodeRef(Frame& jpeg, unsigned w, unsigned h)
{
    QDataProcessManager process(-77);
    process.CreateHandle();
    Frame out(size_t(w) * h * 3);
    _VESK_DECODE_PARAM_ p;
    std::memset(&p, 0, sizeof p);
    p.pSrcData = jpeg.data();
    p.nSrcDataLen = unsigned(jpeg.size());
    p.pDstBuffer = out.data();
    p.nDstBufferSize = unsigned(out.size());
    p.nFlag = 1;
    p.enDstPixelType = VESK_PIXEL_TYPE_RGB8;
    EXPECT_EQ(0u, process.ParseJpg(p));
    return out;
}

// The collecting set's parameters as the intake left them.
std::unique_ptr<_HISTOGRAM_CHANNEL_SET> collected(HistogramRig& rig)
{
    // The collecting set belongs to the intake and is guarded by its mutex, so the lock is held
    // until the parameters are copied. The caller gets its own copy, which later pushes and steps
    // cannot change.
    std::lock_guard<std::mutex> lock(rig.intake.mutex());
    auto copy = std::make_unique<_HISTOGRAM_CHANNEL_SET>();
    // No set is being collected before a frame has been accepted. The caller then gets a
    // default-constructed set, not a null pointer.
    if (rig.intake.collectingChannels())
        copy->CopyParameters(*rig.intake.collectingChannels());
    return copy;
}

// One pushed frame and what must come of it. An empty reference means that only the range, the
// computed format and the pixel count are checked, not the bins.
struct FormatCase {
    std::string name;
    VeskGvspPixelType type;
    unsigned w, h;
    Frame frame;
    // Last value of the X range, inclusive, in terms of the computed format: 1023 for Mono10, but
    // 255 for Mono10_Packed, which is counted as Mono8.
    uint32_t rangeEnd;
    // The format the shown result must report. It differs from type when the intake converts the
    // frame first.
    VeskGvspPixelType computed;
    // The picture the worker should count, RGB8, when it is a colour one.
    Frame reference;
};

} // namespace

TEST(HistogramIntake, FormatsTheirRangesAndConversions)
{
    const unsigned w = 16, h = 8;
    std::vector<FormatCase> cases;
    cases.push_back({ "Mono8", VeskPixel::Mono8, w, h, ramp(w * h), 255, VeskPixel::Mono8, {} });
    // Both bytes of each sample are 1, so a sample reads 257 in either byte order. That fits even
    // the 10-bit range, and all 128 pixels must be counted.
    cases.push_back({ "Mono10", VeskPixel::Mono10, w, h, Frame(w * h * 2, 1), 1023, VeskPixel::Mono10, {} });
    cases.push_back({ "Mono12", VeskPixel::Mono12, w, h, Frame(w * h * 2, 1), 4095, VeskPixel::Mono12, {} });
    cases.push_back({ "Mono16", VeskPixel::Mono16, w, h, Frame(w * h * 2, 1), 65535, VeskPixel::Mono16, {} });
    cases.push_back({ "BGR8", VeskPixel::BGR8, w, h, ramp(w * h * 3), 255, VeskPixel::BGR8, {} });
    // Kept in a variable because the same bytes are both pushed and converted for the reference;
    // the bins agree only if both start from one frame.
    const Frame bayer = ramp(w * h);
    cases.push_back({ "BayerRG8", VeskPixel::BayerRG8, w, h, bayer, 255, VeskPixel::RGB8,
        convertRef(bayer, w, h, VeskPixel::BayerRG8, VESK_PIXEL_TYPE_RGB8) });
    const Frame bayer16 = ramp(w * h * 2);
    cases.push_back({ "BayerGB16", VeskPixel::BayerGB16, w, h, bayer16, 255, VeskPixel::RGB8,
        convertRef(bayer16, w, h, VeskPixel::BayerGB16, VESK_PIXEL_TYPE_RGB8) });
    const Frame yuv = ramp(w * h * 2);
    cases.push_back({ "YUV422_YUYV_Packed", VeskPixel::YUV422_YUYV_Packed, w, h, yuv, 255, VeskPixel::RGB8,
        convertRef(yuv, w, h, VeskPixel::YUV422_YUYV_Packed, VESK_PIXEL_TYPE_RGB8) });
    cases.push_back({ "Mono10_Packed", VeskPixel::Mono10_Packed, w, h,
        ramp(librarySize(VESK_PIXEL_TYPE_Mono10_Packed, w, h)), 255, VeskPixel::Mono8, {} });
    cases.push_back({ "Mono12_Packed", VeskPixel::Mono12_Packed, w, h,
        ramp(librarySize(VESK_PIXEL_TYPE_Mono12_Packed, w, h)), 255, VeskPixel::Mono8, {} });
    // A JPEG is decoded, not converted as if it were grey pixels.
    Frame picture(w * h * 3);
    // Red and blue are constant while green climbs from 0 to 254 over the 128 pixels, just inside
    // a byte. The three channels thus have clearly different counts, and a swapped channel shows
    // up.
    for (unsigned i = 0; i < w * h; ++i) {
        picture[i * 3] = 200;
        picture[i * 3 + 1] = static_cast<unsigned char>(i * 2);
        picture[i * 3 + 2] = 40;
    }
    Frame jpeg = jpegOf(picture, w, h);
    ASSERT_FALSE(jpeg.empty());
    // JPEG loses detail, so the expected picture is the decoded one and not the picture that was
    // encoded.
    cases.push_back({ "JPEG", VeskPixel::Jpeg, w, h, jpeg, 255, VeskPixel::RGB8, decodeRef(jpeg, w, h) });

    for (FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each format: the first frame it gets must set the full range and mark a
        // reset as pending, which would not be tested if state carried over.
        HistogramRig rig;
        rig.start();
        rig.push(c.frame, c.w, c.h, c.type);
        // Read between push and step, while the set still holds what the intake wrote. The pointer
        // is kept in a variable because a reference taken from the temporary would dangle after
        // this statement.
        const auto setp = collected(rig);
        const _HISTOGRAM_CHANNEL_SET& set = *setp;
        EXPECT_EQ(0u, set.rangeStart);
        EXPECT_EQ(c.rangeEnd, set.rangeEnd);
        EXPECT_TRUE(rig.intake.isRangeResetPending());
        ASSERT_TRUE(rig.step());
        EXPECT_EQ(c.computed, rig.shown().pixelType);
        EXPECT_EQ(c.w * c.h, unsigned(rig.shown().channels[0].count));
        if (!c.reference.empty()) {
            const auto counts = rgbCounts(c.reference.data(), c.w, c.h);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(counts[k], rig.bins(k)) << "channel " << k;
        }
    }
}

TEST(HistogramIntake, FramesThatAreRefusedChangeNothing)
{
    LogKeeper log;
    struct Case {
        std::string name;
        Frame frame;
        // The claimed length is separate from the vector, so a row can announce more or fewer
        // bytes than it owns.
        unsigned length, w, h;
        VeskGvspPixelType type;
        // Start of a log line that must appear. A null pointer means the log is not checked for
        // that row.
        const char* logLine;
    };
    // 64 bytes are exactly one 8 x 8 Mono8 frame. The same bytes are too few for 8 x 8 RGB8 (192)
    // or 16 x 8 Bayer (128), but enough for 4 x 4 Mono14 (32), so that row is refused for its
    // format and not for its length.
    Frame some(64, 3);
    const Case cases[] = {
        { "null frame", {}, 64, 8, 8, VeskPixel::Mono8, nullptr },
        { "empty frame", some, 0, 8, 8, VeskPixel::Mono8, nullptr },
        { "zero width", some, 64, 0, 8, VeskPixel::Mono8, nullptr },
        { "zero height", some, 64, 8, 0, VeskPixel::Mono8, nullptr },
        { "shorter than its geometry", some, 63, 8, 8, VeskPixel::Mono8, nullptr },
        { "colour frame shorter than its geometry", some, 64, 8, 8, VeskPixel::RGB8, nullptr },
        { "Bayer frame shorter than its geometry", some, 64, 16, 8, VeskPixel::BayerRG8, nullptr },
        { "unknown format", some, 64, 8, 8, 0x02200016, "VeskGvspPixelType:35651606 is not supported." },
        { "Mono14", some, 64, 4, 4, VeskPixel::Mono14, "VeskGvspPixelType:17825829 is not supported." },
        { "broken JPEG", some, 64, 8, 8, VeskPixel::Jpeg, "CoverPixelType failed.Error code:" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistogramRig rig;
        rig.start();
        // A shown result that must stay.
        Frame good(16, 9);
        // The shown frame holds 9 and the refused ones hold 3, so a minimum that is still 9
        // afterwards proves that no refused pixel was counted.
        rig.push(good, 4, 4, VeskPixel::Mono8);
        ASSERT_TRUE(rig.step());
        const auto beforep = collected(rig);
        const _HISTOGRAM_CHANNEL_SET& before = *beforep;
        // Cleared just before the refused push, so that a matching line can only come from that
        // push or what follows it.
        LogKeeper::clear();
        Frame frame = c.frame;
        // data() of an empty vector need not be null, so the null frame is passed explicitly.
        rig.intake.pushData(frame.empty() ? nullptr : frame.data(), c.length, c.w, c.h, 0, c.type);
        EXPECT_FALSE(rig.step()) << "no frame reached the worker";
        EXPECT_EQ(9, rig.shown().channels[0].min);
        const auto afterp = collected(rig);
        const _HISTOGRAM_CHANNEL_SET& after = *afterp;
        EXPECT_EQ(before.width, after.width);
        EXPECT_EQ(before.rangeEnd, after.rangeEnd);
        if (c.logLine) {
            bool found = false;
            for (const QString& line : LogKeeper::lines())
                found = found || line.startsWith(QString::fromLatin1(c.logLine));
            EXPECT_TRUE(found) << LogKeeper::lines().join('\n').toStdString();
        }
    }
}

TEST(HistogramIntake, RegionCornersFollowTheRotation)
{
    const unsigned W = 100, H = 80;
    struct Case {
        unsigned rotation;
        bool fullFrame;
        QRect roi;
        int x0, y0, x1, y1;
    };
    // QRect built from two points includes both corners, so this region is 21 x 21 pixels.
    const QRect roi(QPoint(10, 20), QPoint(30, 40));
    // At 90 degrees a displayed point (x, y) is frame pixel (y, H - 1 - x). Columns 20..40 come
    // from the displayed rows, and displayed columns 10..30 become rows 69..49. Turning swaps
    // which corner is the smaller one, so the corners must be put in order again to give 49..69.
    const Case cases[] = {
        { 0, false, roi, 10, 20, 30, 40 },
        { 90, false, roi, 20, int(H) - 31, 40, int(H) - 11 },
        { 180, false, roi, int(W) - 31, int(H) - 41, int(W) - 11, int(H) - 21 },
        { 270, false, roi, int(W) - 41, 10, int(W) - 21, 30 },
        // A rotation the view never has is taken as none.
        { 45, false, roi, 10, 20, 30, 40 },
        // Full frame, and a rectangle that was never set, give the frame.
        { 90, true, roi, 0, 0, int(W) - 1, int(H) - 1 },
        { 0, false, QRect(), 0, 0, int(W) - 1, int(H) - 1 },
        { 90, false, QRect(), 0, 0, int(W) - 1, int(H) - 1 },
        { 180, false, QRect(), 0, 0, int(W) - 1, int(H) - 1 },
        { 270, false, QRect(), 0, 0, int(W) - 1, int(H) - 1 },
        // Drawn from right to left: the same rectangle.
        { 0, false, QRect(QPoint(30, 40), QPoint(10, 20)), 10, 20, 30, 40 },
        // Beyond the frame: cut at its last column and row.
        { 0, false, QRect(QPoint(90, 70), QPoint(500, 600)), 90, 70, int(W) - 1, int(H) - 1 },
        { 0, false, QRect(QPoint(-5, -5), QPoint(3, 3)), 0, 0, 3, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.rotation << " full " << c.fullFrame << " roi " << c.roi.left() << "," << c.roi.top() << ","
            << c.roi.right() << "," << c.roi.bottom());
        HistogramRig rig;
        rig.start();
        // The choices must be set before the push, because the intake works out the region when it
        // takes the frame.
        rig.intake.setFullFrame(c.fullFrame);
        rig.intake.setRoi(c.roi);
        Frame f(W * H, 1);
        rig.push(f, W, H, VeskPixel::Mono8, c.rotation);
        const auto sp = collected(rig);
        const _HISTOGRAM_CHANNEL_SET& s = *sp;
        EXPECT_EQ(c.x0, s.x0);
        EXPECT_EQ(c.y0, s.y0);
        EXPECT_EQ(c.x1, s.x1);
        EXPECT_EQ(c.y1, s.y1);
        EXPECT_EQ(c.rotation == 45 ? 0u : c.rotation, s.rotation);
        EXPECT_EQ(c.fullFrame, s.fullFrame);
        ASSERT_TRUE(rig.step());
        // Both ends belong to the region, hence the + 1: the first row gives 21 * 21 = 441, and
        // the one cut at the frame's edge gives 10 * 10 = 100. The grey value 1 lies in the full
        // range, so no pixel is left out.
        const int pixels = (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1);
        EXPECT_EQ(pixels, rig.shown().channels[0].count);
    }
}

TEST(HistogramIntake, RestoreMapsDisplayedPointsToFramePixels)
{
    struct Case {
        unsigned rotation;
        QPoint in, out;
    };
    // A 10 x 6 frame: the corners of the turned picture land on its corners.
    const Case cases[] = {
        { 0, { 3, 4 }, { 3, 4 } },
        { 180, { 0, 0 }, { 9, 5 } },
        { 180, { 9, 5 }, { 0, 0 } },
        { 90, { 0, 0 }, { 0, 5 } },
        { 90, { 5, 9 }, { 9, 0 } },
        { 270, { 0, 0 }, { 9, 0 } },
        { 270, { 5, 9 }, { 0, 5 } },
        { 33, { 3, 4 }, { 3, 4 } },
    };
    // The size passed is the frame's, not the turned picture's. At 90 degrees the view is 6 wide
    // and 10 high, so its last corner (5, 9) maps to (9, 5 - 5) = (9, 0). An angle such as 33
    // leaves the point as it is.
    for (const Case& c : cases)
        EXPECT_EQ(c.out, VeskHistogramIntake::restore(c.in, 10, 6, c.rotation)) << c.rotation;
}

TEST(HistogramIntake, ModeInFrameOrientation)
{
    struct Case {
        int viewMode;
        unsigned rotation;
        int setMode;
    };
    // A quarter turn makes a displayed line a frame column and the reverse, so modes 1 and 2
    // change places at 90 and 270 degrees and stay at 0 and 180. An unknown mode such as 7 falls
    // back to the histogram, mode 0.
    const Case cases[] = {
        { 1, 90, 2 },
        { 2, 90, 1 },
        { 1, 270, 2 },
        { 2, 270, 1 },
        { 1, 0, 1 },
        { 2, 180, 2 },
        { 0, 90, 0 },
        { 7, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewMode << " at " << c.rotation);
        HistogramRig rig;
        rig.start();
        rig.intake.setViewMode(c.viewMode);
        // 6 wide and 4 high, so the range end tells the two profiles apart: 5 along a row, 3 along
        // a column. Equal sides would hide a mix-up.
        Frame f(6 * 4, 1);
        rig.push(f, 6, 4, VeskPixel::Mono8, c.rotation);
        const auto sp = collected(rig);
        const _HISTOGRAM_CHANNEL_SET& s = *sp;
        EXPECT_EQ(c.setMode, s.mode);
        if (c.setMode == 1) {
            EXPECT_EQ(5u, s.rangeEnd) << "a line holds one entry per column";
        }
        if (c.setMode == 2) {
            EXPECT_EQ(3u, s.rangeEnd) << "a column holds one entry per row";
        }
        // In a profile the X axis is a position and the grey value moves to the Y axis, which for
        // Mono8 ends at 255.
        if (c.setMode != 0) {
            EXPECT_EQ(255u, s.yMax);
        }
    }
}

TEST(HistogramIntake, XRangeResetsAndFollowsTheControls)
{
    // One rig goes through the whole sequence, so each block depends on the range, mode and
    // pending flag the previous one left. The step after each push lets the worker take that frame
    // before the next one comes.
    HistogramRig rig;
    QSignalSpy spin(&rig.intake, &VeskHistogramIntake::sigUpDateSpin);
    rig.start();
    rig.intake.setViewMode(1);
    Frame small(8 * 4, 1), wide(20 * 4, 1);
    rig.push(small, 8, 4, VeskPixel::Mono8);
    EXPECT_EQ(7u, collected(rig)->rangeEnd);
    ASSERT_TRUE(rig.step());
    // A new size in a profile mode resets the range to the new width.
    rig.intake.clearRangeResetPending();
    rig.push(wide, 20, 4, VeskPixel::Mono8);
    EXPECT_EQ(19u, collected(rig)->rangeEnd);
    EXPECT_TRUE(rig.intake.isRangeResetPending());
    ASSERT_TRUE(rig.step());
    EXPECT_EQ(20, rig.shown().channels[0].count);
    // The column profile takes the height.
    rig.intake.clearRangeResetPending();
    rig.intake.setViewMode(2);
    rig.push(wide, 20, 4, VeskPixel::Mono8);
    EXPECT_EQ(3u, collected(rig)->rangeEnd);
    ASSERT_TRUE(rig.step());

    // While a reset is pending the controls are not read.
    rig.intake.setXRangeValues(1, 2);
    // The step above did not clear the pending flag; only clearRangeResetPending() does. The
    // values 1 and 2 are therefore ignored, the range stays 0..3, and no sigUpDateSpin is sent.
    rig.push(wide, 20, 4, VeskPixel::Mono8);
    EXPECT_EQ(0u, collected(rig)->rangeStart);
    EXPECT_EQ(3u, collected(rig)->rangeEnd);
    EXPECT_EQ(0, spin.count());
    ASSERT_TRUE(rig.step());
    rig.intake.clearRangeResetPending();

    // Valid values are taken.
    rig.intake.setXRangeValues(1, 2);
    rig.push(wide, 20, 4, VeskPixel::Mono8);
    EXPECT_EQ(1u, collected(rig)->rangeStart);
    EXPECT_EQ(2u, collected(rig)->rangeEnd);
    EXPECT_EQ(1, spin.count());
    ASSERT_TRUE(rig.step());
    // Positions 1 and 2, both ends included.
    EXPECT_EQ(2, rig.shown().channels[0].count);

    // A "from" at or above the end leaves the range; the box is set back
    // only when it does not have the focus.
    rig.intake.setXRangeFocus(true, false);
    // The end is 2, so a start of 2 would leave no span and the old start of 1 is kept.
    rig.intake.setXRangeValues(2, 2);
    rig.push(wide, 20, 4, VeskPixel::Mono8);
    EXPECT_EQ(1u, collected(rig)->rangeStart);
    EXPECT_EQ(2, rig.intake.xRangeValues().from) << "being typed";
    ASSERT_TRUE(rig.step());
    rig.intake.setXRangeFocus(false, false);
    // No new values are set here: the rejected 2 is still in the controls, and this push checks it
    // again. With the focus gone, it is now replaced by 1.
    rig.push(wide, 20, 4, VeskPixel::Mono8);
    EXPECT_EQ(1u, collected(rig)->rangeStart);
    EXPECT_EQ(1, rig.intake.xRangeValues().from) << "set back";
    ASSERT_TRUE(rig.step());
    // A "to" at or below the start likewise.
    rig.intake.setXRangeValues(1, 0);
    // 0 is below the start of 1, so the end stays 2 and the control is set back to it.
    rig.push(wide, 20, 4, VeskPixel::Mono8);
    EXPECT_EQ(2u, collected(rig)->rangeEnd);
    EXPECT_EQ(2, rig.intake.xRangeValues().to);
    ASSERT_TRUE(rig.step());
    // Beyond the profile's last position: taken at the last position.
    rig.intake.setXRangeValues(0, 1000);
    // The frame is 4 rows high, so the column profile ends at position 3 and 1000 is cut to that.
    rig.push(wide, 20, 4, VeskPixel::Mono8);
    EXPECT_EQ(3u, collected(rig)->rangeEnd);
    ASSERT_TRUE(rig.step());

    // Histogram mode: a format other than the one drawn last resets.
    rig.intake.setViewMode(0);
    rig.push(wide, 20, 4, VeskPixel::Mono8);
    EXPECT_EQ(255u, collected(rig)->rangeEnd);
    ASSERT_TRUE(rig.step());
    rig.intake.clearRangeResetPending();
    // With Mono8 noted as the last drawn format, the next Mono8 frame is no change and the
    // controls' 10 and 20 are read. The Mono12 frame after it differs, so the range goes back to
    // 0..4095 although the controls still hold 10 and 20.
    rig.intake.setLastDrawnFormat(VeskPixel::Mono8);
    rig.intake.setXRangeValues(10, 20);
    rig.push(wide, 20, 4, VeskPixel::Mono8);
    EXPECT_EQ(10u, collected(rig)->rangeStart);
    EXPECT_EQ(20u, collected(rig)->rangeEnd);
    ASSERT_TRUE(rig.step());
    Frame mono12(20 * 4 * 2, 0);
    rig.push(mono12, 20, 4, VeskPixel::Mono12);
    EXPECT_EQ(0u, collected(rig)->rangeStart);
    EXPECT_EQ(4095u, collected(rig)->rangeEnd);
}

TEST(HistogramIntake, LocationIsLimitedByTheRegionInTheFrame)
{
    struct Case {
        std::string name;
        int viewMode;
        unsigned rotation;
        QRect roi;
        QPoint location;
        int profileLocation;
    };
    const unsigned W = 40, H = 30;
    // Columns 5..9 and rows 6..12 as displayed. The two spans differ, so limiting a location by
    // the wrong axis gives a wrong number.
    const QRect roi(QPoint(5, 6), QPoint(9, 12));
    // At 180 degrees the region covers frame rows 17..23. Displayed row 8 becomes 29 - 8 = 21,
    // which is inside and needs no limiting.
    const Case cases[] = {
        // Displayed row 8 of a straight view is frame row 8.
        { "line inside", 1, 0, roi, { 7, 8 }, 8 },
        // Below the region: its last row, never the row after it.
        { "line below", 1, 0, roi, { 7, 100 }, 12 },
        { "line above", 1, 0, roi, { 7, -3 }, 6 },
        // Turned by 90 degrees the displayed line is a frame column, limited
        // by the region as the frame holds it (columns 6..12), not by the
        // rectangle as the view drew it.
        { "line at 90 degrees", 1, 90, roi, { 7, 100 }, 12 },
        { "line at 90 degrees inside", 1, 90, roi, { 7, 8 }, 8 },
        { "column at 270 degrees", 2, 270, roi, { 500, 0 }, 9 },
        { "line at 180 degrees", 1, 180, roi, { 7, 8 }, int(H) - 1 - 8 },
        { "whole frame", 2, 0, QRect(), { 1000, 3 }, int(W) - 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistogramRig rig;
        rig.start();
        rig.intake.setViewMode(c.viewMode);
        // Only the last row has a null rectangle, and it asks for the full frame; there column
        // 1000 is limited to 39.
        rig.intake.setFullFrame(c.roi.isNull());
        rig.intake.setRoi(c.roi);
        rig.intake.setLocation(c.location.x(), c.location.y());
        Frame f(W * H, 1);
        rig.push(f, W, H, VeskPixel::Mono8, c.rotation);
        const auto sp = collected(rig);
        const _HISTOGRAM_CHANNEL_SET& s = *sp;
        EXPECT_EQ(c.profileLocation, s.profileLocation);
        ASSERT_TRUE(rig.step());
        EXPECT_GT(rig.shown().channels[0].count, 0) << "the profile lies in the region";
    }
}

TEST(HistogramIntake, FramesAreTakenOnlyWhileTheWorkerWillComputeThem)
{
    Frame f(16, 4);
    // The worker is stepped and released by hand, without start(), so the pending first show is
    // what keeps this rig's frame out.
    HistogramRig rig;
    // Before the first show.
    rig.worker.step();
    rig.worker.releaseBusy();
    rig.push(f, 4, 4, VeskPixel::Mono8);
    EXPECT_EQ(nullptr, rig.intake.collectingChannels());
    // Shown, but the worker has not stepped since it was started.
    HistogramRig fresh;
    fresh.intake.setFirstShowPending(false);
    fresh.push(f, 4, 4, VeskPixel::Mono8);
    EXPECT_EQ(nullptr, fresh.intake.collectingChannels());
    // There is nothing to compute, but this step is what lets the intake accept the next frame.
    EXPECT_FALSE(fresh.step());
    // After the step it takes frames; after a stop it waits for a step again.
    fresh.push(f, 4, 4, VeskPixel::Mono8);
    EXPECT_TRUE(fresh.step());
    fresh.worker.stopWork();
    Frame other(16, 8);
    fresh.push(other, 4, 4, VeskPixel::Mono8);
    // The frame pushed after the stop was dropped, not stored: the step finds nothing and the
    // shown value stays 4. It also opens the intake again for the push below.
    EXPECT_FALSE(fresh.step());
    EXPECT_EQ(4, fresh.shown().channels[0].min);
    // While the window holds a result, frames are neither converted nor copied.
    fresh.push(other, 4, 4, VeskPixel::Mono8);
    // Steps the worker directly, so the result is computed but not released and the worker stays
    // busy for the next push.
    fresh.worker.step();
    ASSERT_TRUE(fresh.worker.IsBusy());
    Frame third(16, 12);
    fresh.push(third, 4, 4, VeskPixel::Mono8);
    fresh.worker.releaseBusy();
    // The frame of 12 that came while the worker was busy is lost for good. Releasing the worker
    // does not bring it back, and the shown result is still the 8.
    EXPECT_FALSE(fresh.step());
    EXPECT_EQ(8, fresh.shown().channels[0].min);
    // The display callback without its user does nothing.
    displayFrameDataFunc(third.data(), 16, 4, 4, 0, VeskPixel::Mono8, nullptr);
    // The same frame with the intake as user is accepted, which shows that the missing user was
    // the reason the call before had no effect.
    displayFrameDataFunc(third.data(), 16, 4, 4, 0, VeskPixel::Mono8, &fresh.intake);
    EXPECT_TRUE(fresh.step());
    EXPECT_EQ(12, fresh.shown().channels[0].min);
}
