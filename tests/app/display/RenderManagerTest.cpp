// The render manager against the recording engine stand-in: formats,
// conversions, rectangles, rotation, pacing and the pull/push switch.
#include "ZQRecorder.h"

#include <QDataProcessManager.h>
#include <QLocalCfg.h>
#include <QRenderManager.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Drives QRenderManager while ZQRecorder stands in for the engine and notes its calls, which the
// tests read back by name, order, handle and sub-port. The recorder is one shared instance, so it
// is cleared before each fixture test and again wherever only later calls should count. Drawing
// needs a window, a frame geometry, a start and a display rectangle; Prepare sets these up for
// push mode, where the test hands in the frames itself. In pull mode the manager's own job draws,
// so those tests poll with a time limit. The tables, the turn predicates and the pacer are tested
// without any engine call.
void* const kWindow = reinterpret_cast<void*>(0x5151);

// One row of expectations for a pixel format. The converter number must be the same from the
// manager's two lookups and from QDataProcessManager, and must lead back to the code through the
// reverse lookup unless it is 0.
struct FormatCase {
    VeskGvspPixelType code;
    const char* name;
    // The value GetZQPixelFormat hands out, which is also the one the engine is initialised with.
    int engine;
    int bytes; // render bytes per pixel, 0 none
    // True where the delivered bytes cannot go to the engine as they are; false in this table for
    // Mono8, RGB8 and BGR8.
    bool converted;
    int converter;
    // The converter's output in the same numbering: 27 is the number of the RGB8 row. Mono rows
    // and BGR8 have 0.
    int target;
};

// Mono rows end as one byte per pixel whatever their depth, and the Bayer and YUV rows as three.
// Converter numbers are unique here, which the reverse lookup depends on.
const FormatCase kFormats[] = {
    { 0x01080001, "Mono8", 0x40000, 1, false, 0, 0 },
    { 0x01100003, "Mono10", 0x40000, 1, true, 1, 0 },
    { 0x010C0004, "Mono10_Packed", 0x40000, 1, true, 3, 0 },
    { 0x01100005, "Mono12", 0x40000, 1, true, 2, 0 },
    { 0x010C0006, "Mono12_Packed", 0x40000, 1, true, 4, 0 },
    { 0x01100007, "Mono16", 0x40000, 1, true, 44, 0 },
    { 0x01080008, "BayerGR8", 0x2000, 3, true, 5, 27 },
    { 0x01080009, "BayerRG8", 0x2000, 3, true, 6, 27 },
    { 0x0108000A, "BayerGB8", 0x2000, 3, true, 7, 27 },
    { 0x0108000B, "BayerBG8", 0x2000, 3, true, 8, 27 },
    { 0x01080046, "BayerRBGG8", 0x2000, 3, true, 56, 27 },
    { 0x0110000C, "BayerGR10", 0x2000, 3, true, 15, 27 },
    { 0x0110000D, "BayerRG10", 0x2000, 3, true, 13, 27 },
    { 0x0110000E, "BayerGB10", 0x2000, 3, true, 9, 27 },
    { 0x0110000F, "BayerBG10", 0x2000, 3, true, 11, 27 },
    { 0x01100010, "BayerGR12", 0x2000, 3, true, 23, 27 },
    { 0x01100011, "BayerRG12", 0x2000, 3, true, 21, 27 },
    { 0x01100012, "BayerGB12", 0x2000, 3, true, 17, 27 },
    { 0x01100013, "BayerBG12", 0x2000, 3, true, 19, 27 },
    { 0x010C0026, "BayerGR10_Packed", 0x2000, 3, true, 16, 27 },
    { 0x010C0027, "BayerRG10_Packed", 0x2000, 3, true, 14, 27 },
    { 0x010C0028, "BayerGB10_Packed", 0x2000, 3, true, 10, 27 },
    { 0x010C0029, "BayerBG10_Packed", 0x2000, 3, true, 12, 27 },
    { 0x010C002A, "BayerGR12_Packed", 0x2000, 3, true, 24, 27 },
    { 0x010C002B, "BayerRG12_Packed", 0x2000, 3, true, 22, 27 },
    { 0x010C002C, "BayerGB12_Packed", 0x2000, 3, true, 18, 27 },
    { 0x010C002D, "BayerBG12_Packed", 0x2000, 3, true, 20, 27 },
    { 0x0110002E, "BayerGR16", 0x2000, 3, true, 50, 27 },
    { 0x0110002F, "BayerRG16", 0x2000, 3, true, 51, 27 },
    { 0x01100030, "BayerGB16", 0x2000, 3, true, 52, 27 },
    { 0x01100031, "BayerBG16", 0x2000, 3, true, 53, 27 },
    { 0x02180014, "RGB8", 0x2000, 3, false, 27, 27 },
    { 0x02180015, "BGR8", 0x2002, 0, false, 30, 0 },
    { 0x0210001F, "YUV422_Packed", 0x2000, 3, true, 25, 27 },
    { 0x02100032, "YUV422_YUYV_Packed", 0x2000, 3, true, 26, 27 },
};

TEST(RenderPixelFormats, TableOfThe35Formats)
{
    // Notices a row lost or added, which the loop alone would not.
    ASSERT_EQ(35u, sizeof(kFormats) / sizeof(kFormats[0]));
    // This manager gets no window and is not started; it serves the size calculation alone.
    QRenderManager manager(-998);
    int bayer = 0;
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QString::fromLatin1(c.name), QRenderManager::GetPixelFormatString(c.code));
        tagZQPixelFormat engine {};
        ASSERT_TRUE(QRenderManager::GetZQPixelFormat(c.code, engine));
        EXPECT_EQ(c.engine, engine);
        EXPECT_EQ(c.converted, QRenderManager::IsNeedZQFormatChange(c.code));
        EXPECT_EQ(c.converter, QRenderManager::GetConvertPixelFormat(c.code));
        EXPECT_EQ(c.converter, QRenderManager::GetLocalConvertPixelFormat(c.code));
        EXPECT_EQ(c.target, QRenderManager::GetZQDisplayPixelFormat(c.code));
        // The adapter's own numbering agrees with the converter numbers.
        EXPECT_EQ(c.converter, QDataProcessManager::GetConvertPixelFormat(c.code));
        // A frame of 10 by 7 has 70 pixels, so the render size is 70 for one byte per pixel and
        // 210 for three.
        if (c.bytes) {
            EXPECT_TRUE(manager.GenerateZQFrameSize(c.code, 10, 7));
            EXPECT_EQ(70u * c.bytes, manager.RenderSize());
        } else {
            // Sets a known size of 1 first, so that the refused call can be seen to leave it
            // alone.
            manager.GenerateZQFrameSize(VeskPixel::Mono8, 1, 1);
            EXPECT_FALSE(manager.GenerateZQFrameSize(c.code, 10, 7));
            EXPECT_EQ(1u, manager.RenderSize()) << "left unchanged";
        }
        // The prefix of the name is the independent measure for IsBayerFrame.
        const bool isBayer = QString::fromLatin1(c.name).startsWith("Bayer");
        EXPECT_EQ(isBayer, QRenderManager::IsBayerFrame(c.code));
        bayer += isBayer;
    }
    // Five 8-bit rows and four each of 10, 12, packed 10, packed 12 and 16 bits: 5 + 5 * 4 = 25.
    EXPECT_EQ(25, bayer);
}

// JPEG can be shown but is outside the name and converter tables; the formats in the loop are
// refused throughout.
TEST(RenderPixelFormats, JpegAndUnknownFormats)
{
    QRenderManager manager(-998);
    tagZQPixelFormat engine {};
    EXPECT_TRUE(QRenderManager::IsJPGFormat(VeskPixel::Jpeg));
    EXPECT_TRUE(QRenderManager::GetZQPixelFormat(VeskPixel::Jpeg, engine));
    EXPECT_EQ(ZQ_PIXEL_FORMAT_RGB8, engine);
    EXPECT_TRUE(manager.GenerateZQFrameSize(VeskPixel::Jpeg, 4, 5));
    // 4 by 5 pixels at three bytes each, the size of the decoded picture and not of the compressed
    // data.
    EXPECT_EQ(60u, manager.RenderSize());
    EXPECT_EQ(0, QRenderManager::GetConvertPixelFormat(VeskPixel::Jpeg));
    EXPECT_TRUE(QRenderManager::GetPixelFormatString(VeskPixel::Jpeg).isEmpty());
    // The two classes differ here: the manager answers 0 for a format without a converter, the
    // data process manager -1.
    EXPECT_EQ(-1, QDataProcessManager::GetConvertPixelFormat(VeskPixel::Jpeg));
    for (VeskGvspPixelType unknown : { VeskPixel::Mono14, VeskPixel::RGBA8 }) {
        EXPECT_TRUE(QRenderManager::GetPixelFormatString(unknown).isEmpty());
        EXPECT_FALSE(QRenderManager::GetZQPixelFormat(unknown, engine));
        EXPECT_FALSE(QRenderManager::IsNeedZQFormatChange(unknown));
        EXPECT_FALSE(QRenderManager::IsBayerFrame(unknown));
    }
}

TEST(RenderPixelFormats, ReverseTable)
{
    // Every converter number of the table maps back to its format.
    for (const FormatCase& c : kFormats) {
        // Leaves out the 0 of Mono8, which the second table covers.
        if (c.converter >= 1) {
            EXPECT_EQ(c.code, QRenderManager::ReverseGetConvertPixelFormat(c.converter)) << c.name;
        }
    }
    struct Case {
        int number;
        VeskGvspPixelType expected;
    };
    // Numbers without a row of their own fall back to Mono8: gaps such as 28 and 45, the negative
    // one, and those past 56, the highest in the format table.
    const Case cases[] = {
        { 31, 0x02200016 },
        { 30, VeskPixel::BGR8 },
        { 27, VeskPixel::RGB8 },
        { 28, VeskPixel::Mono8 },
        { 29, VeskPixel::Mono8 },
        { 45, VeskPixel::Mono8 },
        { 54, VeskPixel::Mono8 },
        { 0, VeskPixel::Mono8 },
        { -1, VeskPixel::Mono8 },
        { 57, VeskPixel::Mono8 },
        { 1000, VeskPixel::Mono8 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, QRenderManager::ReverseGetConvertPixelFormat(c.number)) << c.number;
}

// A manager in push mode with a window, a frame geometry and a display
// rectangle, drawing into the recorder.
class PushFixture : public ::testing::Test {
protected:
    // The configuration must exist before a manager is made, and calls recorded by an earlier test
    // must not be counted in this one.
    void SetUp() override
    {
        ASSERT_TRUE(QLocalCfg::Instance());
        ZQRecorder::instance().Clear();
    }
    // Brings a manager to the point where DisplayOneFrame can draw. The geometry comes before the
    // start, which needs it to set up the engine, and the rectangle after it, so that it goes to a
    // live handle. Return values are ignored because formats the engine cannot show pass through
    // here as well.
    void Prepare(QRenderManager& m, VeskGvspPixelType type, unsigned w, unsigned h, unsigned length)
    {
        // The size of 200 by 100 matters to the navigator test, whose outline points are pixels of
        // this window.
        m.SetPlayWnd(kWindow, 200, 100);
        m.SetCanUpdateRender(true);
        // A missing rectangle then makes a frame return at once instead of waiting for one.
        m.SetDisplayRectWaitMs(0);
        m.SetFrameDataInfo(type, w, h, length, 0, true);
        m.StartRender(false);
        // The members run top, bottom, left, right, so this is the whole frame.
        tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
        m.SetMainDisplayRect(&full, &full);
    }
    // The description points into the caller's vector without copying it, so the vector must stay
    // alive and keep its size until the frame has been displayed.
    _LUMO_FRAME_INFO_ Info(VeskGvspPixelType type, unsigned w, unsigned h, std::vector<unsigned char>& data)
    {
        _LUMO_FRAME_INFO_ fi {};
        fi.nWidth = w;
        fi.nHeight = h;
        fi.nPixelType = static_cast<uint64_t>(type);
        fi.nFrameLen = static_cast<uint32_t>(data.size());
        fi.pImageBuf = data.data();
        return fi;
    }
};

// Follows one frame of each kind from the call to the upload: passed through, converted, or
// dropped.
TEST_F(PushFixture, FormatsReachTheEngineAsTheTableSays)
{
    struct Case {
        VeskGvspPixelType type;
        unsigned bytesPerPixel; // delivered
        int engine; // 0: nothing displayed
        // True if the engine must get the caller's own pointer, false if it must get the manager's
        // converted copy.
        bool uploadedInPlace;
    };
    const Case cases[] = {
        { VeskPixel::Mono8, 1, 0x40000, true },
        { VeskPixel::Mono12, 2, 0x40000, false },
        { VeskPixel::BayerRG8, 1, 0x2000, false },
        { VeskPixel::BGR8, 3, 0x2002, true },
        { VeskPixel::RGB8, 3, 0x2000, true },
        { VeskPixel::Mono14, 2, 0, false },
        { VeskPixel::RGBA8, 4, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::number(c.type, 16).toStdString());
        // Cleared for each case, so the single Init and the single upload expected below belong to
        // this case's manager.
        ZQRecorder::instance().Clear();
        const unsigned w = 8, h = 4;
        std::vector<unsigned char> data(w * h * c.bytesPerPixel, 0);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<unsigned char>(i * 7);
        QRenderManager m(3);
        Prepare(m, c.type, w, h, static_cast<unsigned>(data.size()));
        auto fi = Info(c.type, w, h, data);
        _LUMO_WATERMARK_INFO_ wm {};
        m.DisplayOneFrame(&fi, &wm);
        auto inits = ZQRecorder::instance().Calls("Init");
        auto uploads = ZQRecorder::instance().Calls("UpdateFrameData");
        // An unsupported format must not even initialise the engine, let alone upload, and the
        // frame counts as not rendered.
        if (c.engine == 0) {
            EXPECT_TRUE(inits.empty());
            EXPECT_TRUE(uploads.empty());
            EXPECT_FALSE(m.IsRenderSucceed());
            continue;
        }
        ASSERT_EQ(1u, inits.size());
        EXPECT_EQ(c.engine, inits[0].value);
        ASSERT_EQ(1u, uploads.size());
        EXPECT_EQ(w, uploads[0].width);
        EXPECT_EQ(h, uploads[0].height);
        // Comparing addresses shows whether a copy was made, which comparing bytes could not.
        EXPECT_EQ(c.uploadedInPlace, uploads[0].data == data.data());
        EXPECT_TRUE(m.IsRenderSucceed());
        EXPECT_EQ(1, ZQRecorder::instance().Count("Display"));
    }
}

// The frames go in without a watermark here: a null pointer is accepted for it.
TEST_F(PushFixture, Mono12IsConvertedToItsHighBitsAndBayerToRgb)
{
    const unsigned w = 4, h = 2;
    std::vector<unsigned char> mono12(w * h * 2);
    for (unsigned i = 0; i < w * h; ++i) {
        // The highest sample is 7 * 500 = 3500, within the 4095 that 12 bits can hold. Shifted
        // right by four it must come out as 218, and the second sample, 500, as 31.
        const uint16_t v = static_cast<uint16_t>(i * 500); // 0..3500
        std::memcpy(&mono12[i * 2], &v, 2);
    }
    {
        // This manager lives in a block of its own, so its teardown is recorded before the
        // recorder is cleared for the Bayer part.
        QRenderManager m(3);
        Prepare(m, VeskPixel::Mono12, w, h, static_cast<unsigned>(mono12.size()));
        auto fi = Info(VeskPixel::Mono12, w, h, mono12);
        m.DisplayOneFrame(&fi, nullptr);
        auto uploads = ZQRecorder::instance().Calls("UpdateFrameData");
        ASSERT_EQ(1u, uploads.size());
        ASSERT_EQ(w * h, uploads[0].bytes.size());
        for (unsigned i = 0; i < w * h; ++i)
            EXPECT_EQ((i * 500) >> 4, uploads[0].bytes[i]) << i;
    }
    ZQRecorder::instance().Clear();
    // 256 one-byte samples become 768 bytes of RGB.
    const unsigned bw = 16, bh = 16;
    std::vector<unsigned char> bayer(bw * bh, 90);
    QRenderManager m(3);
    Prepare(m, VeskPixel::BayerRG8, bw, bh, bw * bh);
    auto fi = Info(VeskPixel::BayerRG8, bw, bh, bayer);
    m.DisplayOneFrame(&fi, nullptr);
    auto uploads = ZQRecorder::instance().Calls("UpdateFrameData");
    ASSERT_EQ(1u, uploads.size());
    EXPECT_EQ(bw * bh * 3, uploads[0].bytes.size());
    EXPECT_EQ(bw * bh * 3, m.RenderSize());
    for (unsigned char v : uploads[0].bytes)
        EXPECT_EQ(90, v); // a flat grey field stays grey
}

TEST_F(PushFixture, FrameCallbackGetsTheDeliveredFrameAndRotation)
{
    struct Seen {
        unsigned char* data = nullptr;
        // A value no quarter turn can give, so a callback that did not run cannot be mistaken for
        // one reporting no turn.
        unsigned rotation = 99;
        int calls = 0;
    } seen;
    const unsigned w = 4, h = 4;
    std::vector<unsigned char> bayer(w * h, 1);
    QRenderManager m(3);
    Prepare(m, VeskPixel::BayerRG8, w, h, w * h);
    // The callback is a plain function, so the lambda captures nothing and finds its results
    // through the user pointer.
    m.SetDisplayFrameCall(
        [](unsigned char* data, unsigned, unsigned, unsigned, unsigned rotation, VeskGvspPixelType,
            void* user) {
            auto* s = static_cast<Seen*>(user);
            s->data = data;
            s->rotation = rotation;
            ++s->calls;
        },
        &seen);
    // One turn to the right reaches the callback as 90, whereas RotateDegree counts the same turn
    // as -90.
    m.RotateRight();
    auto fi = Info(VeskPixel::BayerRG8, w, h, bayer);
    m.DisplayOneFrame(&fi, nullptr);
    EXPECT_EQ(1, seen.calls);
    EXPECT_EQ(bayer.data(), seen.data) << "not the converted copy";
    EXPECT_EQ(90u, seen.rotation);
}

TEST_F(PushFixture, NothingIsDrawnBeforeADisplayRectangle)
{
    QRenderManager m(3);
    m.SetPlayWnd(kWindow, 200, 100);
    m.SetCanUpdateRender(true);
    // With no rectangle set, the frame below is held for this long in case one arrives, then
    // dropped.
    m.SetDisplayRectWaitMs(20);
    std::vector<unsigned char> data(16, 1);
    m.SetFrameDataInfo(VeskPixel::Mono8, 4, 4, 16, 0, true);
    m.StartRender(false);
    auto fi = Info(VeskPixel::Mono8, 4, 4, data);
    const auto start = std::chrono::steady_clock::now();
    m.DisplayOneFrame(&fi, nullptr);
    // Two milliseconds less than the wait that was set, as slack for timing.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(18))
        << "waited for the rectangle";
    EXPECT_EQ(0, ZQRecorder::instance().Count("UpdateFrameData"));
    EXPECT_EQ(0, ZQRecorder::instance().Count("Display"));
    // Presenting again without a new frame is refused for the same lack of a rectangle.
    EXPECT_FALSE(m.SetDisplayFrame());
}

TEST_F(PushFixture, MainRectangleIsClampedForTheEngineAndKeptAsGiven)
{
    QRenderManager m(3);
    tagZQRectF src { -0.2f, 0.6f, 0.5f, 1.3f };
    tagZQRectF dst { 0.0f, 1.0f, 0.0f, 1.0f };
    // A missing source is refused with an error code even before the engine is started.
    EXPECT_EQ(0x70000004, m.SetMainDisplayRect(nullptr, &dst));
    EXPECT_EQ(0, m.SetMainDisplayRect(&src, &dst)) << "engine not ready: only remembered";
    EXPECT_EQ(0, ZQRecorder::instance().Count("SetDisplayRect"));

    Prepare(m, VeskPixel::Mono8, 4, 4, 16);
    ZQRecorder::instance().Clear();
    struct Case {
        tagZQRectF in;
        tagZQRectF out;
    };
    // A rectangle that sticks out is moved, not cut. In the first case top and bottom go from
    // -0.2..0.6 to 0..0.8, and left and right from 0.5..1.3 to 0.2..1.0, so the zoom is kept. The
    // second lies inside and stays; in the third, 0.5..1.5 fills the whole height.
    const Case cases[] = {
        { { -0.2f, 0.6f, 0.5f, 1.3f }, { 0.0f, 0.8f, 0.2f, 1.0f } },
        { { 0.1f, 0.4f, 0.7f, 0.9f }, { 0.1f, 0.4f, 0.7f, 0.9f } },
        { { 0.5f, 1.5f, -0.5f, 0.25f }, { 0.0f, 1.0f, 0.0f, 0.75f } },
    };
    for (const Case& c : cases) {
        tagZQRectF in = c.in;
        EXPECT_EQ(0, m.SetMainDisplayRect(&in, &dst));
        // The record grows from case to case, so the latest call is the one to look at.
        auto rects = ZQRecorder::instance().Calls("SetDisplayRect");
        ASSERT_FALSE(rects.empty());
        const tagZQRectF got = rects.back().src;
        EXPECT_FLOAT_EQ(c.out.fY1, got.fY1);
        EXPECT_FLOAT_EQ(c.out.fY2, got.fY2);
        EXPECT_FLOAT_EQ(c.out.fX1, got.fX1);
        EXPECT_FLOAT_EQ(c.out.fX2, got.fX2);
        // The manager remembers the rectangle as it was given, not the clamped one sent to the
        // engine.
        const tagZQRectF kept = m.MainSourceRect();
        EXPECT_FLOAT_EQ(c.in.fY1, kept.fY1);
        EXPECT_FLOAT_EQ(c.in.fX2, kept.fX2);
    }
    // One for each of the three main rectangles since the recorder was cleared; the navigator's
    // rectangle has not been set yet.
    EXPECT_EQ(3, ZQRecorder::instance().Count("WndResolutionChange"));
    // The navigator's rectangle goes to sub-port 1 unclamped.
    tagZQRectF odd { -0.5f, 0.5f, 0.0f, 1.0f };
    EXPECT_EQ(0, m.SetSubDisplayRect(&odd, &dst));
    auto rects = ZQRecorder::instance().Calls("SetDisplayRect");
    EXPECT_EQ(1u, rects.back().subPort);
    EXPECT_FLOAT_EQ(-0.5f, rects.back().src.fY1);
}

// The engine answers 1 for rectangles it took; its 0 is a refusal and must
// not reach the callers as success.
TEST_F(PushFixture, RectanglesTheEngineRefusesAreReportedAsFailures)
{
    QRenderManager m(3);
    Prepare(m, VeskPixel::Mono8, 4, 4, 16);
    tagZQRectF src { 0.1f, 0.4f, 0.7f, 0.9f };
    tagZQRectF dst { 0.0f, 1.0f, 0.0f, 1.0f };
    struct Case {
        int engine;
        int result;
    };
    // The engine's 1 becomes 0, the callers' success, and its 0 becomes an error code. Other
    // answers, such as -5 and 7, pass through unchanged.
    const Case cases[] = { { 1, 0 }, { 0, 0x7000000D }, { -5, -5 }, { 7, 7 } };
    for (const Case& c : cases) {
        ZQRecorder::instance().setDisplayRectResult = c.engine;
        EXPECT_EQ(c.result, m.SetMainDisplayRect(&src, &dst)) << "engine answered " << c.engine;
        EXPECT_EQ(c.result, m.SetSubDisplayRect(&src, &dst)) << "engine answered " << c.engine;
    }
    // The recorder is shared, so the accepting answer is put back.
    ZQRecorder::instance().setDisplayRectResult = 1;
}

// A camera's close stops the rendering on the operations thread while the
// view, on the GUI thread, may give its rectangle. A rectangle given while
// the handle is being destroyed waits for the stop and is then kept as one
// given before the first start: never drawn through the handle on its way
// out, never answered as a missing engine (which the view reports as a
// failure).
TEST_F(PushFixture, ARectangleGivenWhileTheRenderingStopsIsKeptNotRefused)
{
    QRenderManager m(3);
    std::vector<unsigned char> mono(16, 1);
    Prepare(m, VeskPixel::Mono8, 4, 4, 16);
    auto fi = Info(VeskPixel::Mono8, 4, 4, mono);
    m.DisplayOneFrame(&fi, nullptr);
    ASSERT_EQ(1, ZQRecorder::instance().Count("Display"));

    tagZQRectF src { 0.25f, 0.75f, 0.25f, 0.75f };
    tagZQRectF dst { 0.0f, 1.0f, 0.0f, 1.0f };
    // Declared out here because the future of std::async waits for its call when it is destroyed.
    // Inside the hook it would wait for a call that is itself waiting for the stop to end.
    std::future<int> given;
    int rectanglesBefore = -1;
    // Runs in the middle of StopRender, on this thread, while the handle is being destroyed; the
    // rectangle comes from a second thread, as the view's would.
    ZQRecorder::instance().onDestroyHandle = [&](void*) {
        rectanglesBefore = ZQRecorder::instance().Count("SetDisplayRect");
        given = std::async(std::launch::async, [&] { return m.SetMainDisplayRect(&src, &dst); });
        // Long enough for the call to end if nothing holds it back while
        // the handle goes.
        given.wait_for(std::chrono::milliseconds(200));
    };
    m.StopRender();
    ZQRecorder::instance().onDestroyHandle = nullptr;
    // Shows that the hook ran at all; otherwise the comparisons below would prove nothing.
    ASSERT_TRUE(given.valid());
    // Waits for the call to end, which it can now that the stop is over.
    EXPECT_EQ(0, given.get());
    EXPECT_EQ(rectanglesBefore, ZQRecorder::instance().Count("SetDisplayRect"))
        << "the rectangle reached the engine after its handle began to go";
    EXPECT_EQ(src.fX1, m.MainSourceRect().fX1);
    EXPECT_EQ(src.fY2, m.MainSourceRect().fY2);
}

TEST_F(PushFixture, NewFormatDropsTheHandleAndNeedsANewRectangle)
{
    QRenderManager m(3);
    std::vector<unsigned char> mono(16, 1);
    Prepare(m, VeskPixel::Mono8, 4, 4, 16);
    auto fi = Info(VeskPixel::Mono8, 4, 4, mono);
    m.DisplayOneFrame(&fi, nullptr);
    ASSERT_EQ(1, ZQRecorder::instance().Count("Display"));

    // 4 by 4 pixels of three bytes: the 48 given as the frame length below.
    std::vector<unsigned char> rgb(4 * 4 * 3, 2);
    m.SetFrameDataInfo(VeskPixel::RGB8, 4, 4, 48, 0, true);
    // The old handle goes at once with the new geometry, not with the next frame.
    EXPECT_EQ(1, ZQRecorder::instance().Count("DestroyHandle"));
    auto fi2 = Info(VeskPixel::RGB8, 4, 4, rgb);
    m.DisplayOneFrame(&fi2, nullptr);
    EXPECT_EQ(1, ZQRecorder::instance().Count("Display")) << "no rectangle for the new handle yet";
    auto inits = ZQRecorder::instance().Calls("Init");
    // One Init for the Mono8 handle and one for its RGB8 successor, made although no rectangle was
    // there to draw with.
    ASSERT_EQ(2u, inits.size());
    EXPECT_EQ(ZQ_PIXEL_FORMAT_RGB8, inits[1].value);
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    EXPECT_EQ(0, m.SetMainDisplayRect(&full, &full));
    // The same frame that was held back above is drawn now that the new handle has its rectangle.
    m.DisplayOneFrame(&fi2, nullptr);
    EXPECT_EQ(2, ZQRecorder::instance().Count("Display"));
}

// The engine draws a sub-port only into the window it was added with. A
// view whose window is made anew (moved to another cell of the multi-view)
// gets a handle bound to the new window, with the view's rectangles and the
// navigator carried over; the old handle is not drawn into the new window.
TEST_F(PushFixture, ANewWindowOfTheViewIsDrawnThroughAHandleBoundToIt)
{
    QRenderManager m(3);
    std::vector<unsigned char> mono(16, 1);
    Prepare(m, VeskPixel::Mono8, 4, 4, 16);
    tagZQRectF src { 0.0f, 0.5f, 0.25f, 0.75f }; // y1, y2, x1, x2
    tagZQRectF dst { 0.0f, 1.0f, 0.0f, 1.0f };
    ASSERT_EQ(0, m.SetMainDisplayRect(&src, &dst));
    // Window handles here are made-up numbers: the recorder notes them, and the tests compare
    // them.
    void* const navigator = reinterpret_cast<void*>(0x6262);
    m.AddSubPort(navigator, false);
    auto fi = Info(VeskPixel::Mono8, 4, 4, mono);
    m.DisplayOneFrame(&fi, nullptr);

    void* const moved = reinterpret_cast<void*>(0x7373);
    // From here on the record holds just what the change of window causes.
    ZQRecorder::instance().Clear();
    m.SetPlayWnd(moved, 300, 200);
    m.DisplayOneFrame(&fi, nullptr);
    // Ends the navigator's drawing before the record is examined. The calls noted so far stay in
    // it.
    m.DelSubPort();

    // Finds the handle that a sub-port was bound to in a given window, or null if that binding was
    // not made.
    auto boundTo = [](unsigned sub, void* window) -> void* {
        for (const auto& c : ZQRecorder::instance().Calls("AddSubPort"))
            if (c.subPort == sub && c.window == window)
                return c.handle;
        return nullptr;
    };
    void* const handle = boundTo(0, moved);
    ASSERT_NE(handle, nullptr) << "no handle was bound to the new window";
    EXPECT_EQ(1, ZQRecorder::instance().Count("DestroyHandle"));
    int drawn = 0;
    for (const auto& c : ZQRecorder::instance().Calls("Display")) {
        // Displays of the navigator's sub-port may be mixed in and are left out of the count.
        if (c.subPort != 0)
            continue;
        EXPECT_EQ(c.window, moved);
        EXPECT_EQ(c.handle, handle);
        ++drawn;
    }
    EXPECT_EQ(1, drawn);
    bool rectangle = false;
    // Exact comparison of floats works because 0.25, 0.5 and 0.75 have exact binary forms and
    // should be handed on untouched.
    for (const auto& c : ZQRecorder::instance().Calls("SetDisplayRect"))
        rectangle = rectangle
            || (c.handle == handle && c.subPort == 0 && c.src.fX1 == 0.25f && c.src.fX2 == 0.75f
                && c.src.fY1 == 0.0f && c.src.fY2 == 0.5f);
    EXPECT_TRUE(rectangle) << "the view's rectangle did not reach the new handle";
    // Sub-port 1 must be on the very handle that draws the view, not on one of its own.
    EXPECT_EQ(boundTo(1, navigator), handle) << "the navigator did not follow";
    EXPECT_EQ(1, ZQRecorder::instance().Count("SetCallBack")) << "only the main sub-port's callback";

    // The same window again keeps the handle.
    ZQRecorder::instance().Clear();
    m.SetPlayWnd(moved, 300, 200);
    m.DisplayOneFrame(&fi, nullptr);
    EXPECT_EQ(0, ZQRecorder::instance().Count("DestroyHandle"));
    EXPECT_EQ(1, ZQRecorder::instance().Count("Display"));
}

TEST_F(PushFixture, NavigatorDrawsSubPortOneUntilRemoved)
{
    // No frame is pushed in this test, so the displays of sub-port 1 come from the manager's own
    // navigator drawing.
    QRenderManager m(3);
    Prepare(m, VeskPixel::Mono8, 4, 4, 16);
    void* const navigator = reinterpret_cast<void*>(0x6262);
    EXPECT_TRUE(m.AddSubPort(navigator, true));
    auto adds = ZQRecorder::instance().Calls("AddSubPort");
    ASSERT_FALSE(adds.empty());
    EXPECT_EQ(1u, adds.back().subPort);
    EXPECT_EQ(navigator, adds.back().window);
    auto callbacks = ZQRecorder::instance().Calls("SetCallBack");
    ASSERT_FALSE(callbacks.empty());
    EXPECT_EQ(1u, callbacks.back().subPort);
    EXPECT_EQ(2, callbacks.back().value);
    auto subDisplays = [] {
        int n = 0;
        for (const auto& c : ZQRecorder::instance().Calls("Display"))
            n += c.subPort == 1;
        return n;
    };
    // Up to 200 polls of 5 ms, about a second, and left early once two passes have been seen.
    for (int i = 0; i < 200 && subDisplays() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(subDisplays(), 2);
    m.DelSubPort();
    // Counted right after the removal: a display recorded in the next 80 ms would mean that
    // drawing went on after DelSubPort had returned.
    const int after = subDisplays();
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(after, subDisplays());
    auto dels = ZQRecorder::instance().Calls("DelSubPort");
    ASSERT_FALSE(dels.empty());
    EXPECT_EQ(1u, dels.back().subPort);
}

// The engine binds a port number once per handle: a navigator closed and
// opened again gets a new handle with its port and the view's rectangle,
// turned as the view is; opened again while open it keeps the handle.
TEST_F(PushFixture, ANavigatorOpenedAgainIsDrawnOnANewHandle)
{
    QRenderManager m(3);
    Prepare(m, VeskPixel::Mono8, 4, 4, 16);
    tagZQRectF src { 0.0f, 0.5f, 0.25f, 0.75f };
    tagZQRectF dst { 0.0f, 1.0f, 0.0f, 1.0f };
    m.SetMainDisplayRect(&src, &dst);
    std::vector<unsigned char> mono(16, 100);
    auto fi = Info(VeskPixel::Mono8, 4, 4, mono);
    m.DisplayOneFrame(&fi, nullptr);
    void* const navigator = reinterpret_cast<void*>(0x6262);
    m.AddSubPort(navigator, true);
    // Compared below to tell a kept handle from a replaced one; the recorder must therefore give
    // out different values for the two.
    void* const first = m.RenderHandle();
    ASSERT_NE(first, nullptr);

    // Open again while open: same handle, no second binding.
    ZQRecorder::instance().Clear();
    m.AddSubPort(navigator, true);
    m.DisplayOneFrame(&fi, nullptr);
    EXPECT_EQ(m.RenderHandle(), first);
    EXPECT_EQ(ZQRecorder::instance().Count("AddSubPort"), 0);

    m.DelSubPort();
    // Turned while the navigator is closed, so its new sub-port has to be told an angle it did not
    // see change.
    m.RotateLeft();
    ZQRecorder::instance().Clear();
    m.AddSubPort(navigator, true);
    m.DisplayOneFrame(&fi, nullptr);
    void* const second = m.RenderHandle();
    EXPECT_NE(second, first);
    bool bound = false, turned = false, rectangle = false;
    // One walk through the record looks for three things on the new handle: the navigator's
    // binding, the turn of sub-port 1, and the main rectangle, known by its left edge of 0.25.
    for (const auto& c : ZQRecorder::instance().All()) {
        bound = bound
            || (c.name == "AddSubPort" && c.handle == second && c.subPort == 1 && c.window == navigator);
        turned = turned || (c.name == "Rotate" && c.handle == second && c.subPort == 1);
        rectangle = rectangle
            || (c.name == "SetDisplayRect" && c.handle == second && c.subPort == 0 && c.src.fX1 == 0.25f);
    }
    EXPECT_TRUE(bound);
    EXPECT_TRUE(turned);
    EXPECT_TRUE(rectangle);
    m.DelSubPort();
}

// The navigator's port draws the whole frame; its callback outlines the part
// the main view shows, turned as the picture is, in the engine's line
// coordinates (pixels of the main view's window; y from the top, as the
// engine draws Mono8 through its shader program).
TEST_F(PushFixture, NavigatorOutlinesTheMainViewsVisiblePart)
{
    struct Case {
        const char* what;
        int lefts; // quarter turns to the left; negative: to the right
        tagZQRectF visible; // top, bottom, left, right
        // The four corners as x and y in turn, starting at the top left and going clockwise.
        std::vector<float> points; // none: nothing drawn
    };
    const tagZQRectF part { 0.5f, 1.0f, 0.25f, 0.75f };
    // In the 200 by 100 window the unturned part covers x 0.25..0.75, or 50..150, and y 0.5..1, or
    // 50..100. A left turn takes (x, y) to (y, 1 - x): x becomes 0.5..1, or 100..200, and y
    // 0.25..0.75, or 25..75. A right turn takes it to (1 - y, x), giving 0..100 and 25..75.
    const Case cases[] = {
        { "unturned", 0, part, { 50, 50, 150, 50, 150, 100, 50, 100 } },
        { "turned left", 1, part, { 100, 25, 200, 25, 200, 75, 100, 75 } },
        { "turned right", -1, part, { 0, 25, 100, 25, 100, 75, 0, 75 } },
        { "half turned", 2, part, { 50, 0, 150, 0, 150, 50, 50, 50 } },
        { "the whole frame in view", 0, { 0.0f, 1.0f, 0.0f, 1.0f }, {} },
    };
    std::vector<unsigned char> mono(16, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZQRecorder::instance().Clear();
        QRenderManager m(3);
        Prepare(m, VeskPixel::Mono8, 4, 4, 16);
        for (int i = 0; i < c.lefts; ++i)
            m.RotateLeft();
        // Counts down from zero, so -1 gives one turn to the right, and a positive count skips
        // this loop as a negative one skips the loop above.
        for (int i = 0; i > c.lefts; --i)
            m.RotateRight();
        // A copy, because the manager takes a pointer to a rectangle it could change, and the case
        // is const.
        tagZQRectF visible = c.visible;
        tagZQRectF whole { 0.0f, 1.0f, 0.0f, 1.0f };
        m.SetMainDisplayRect(&visible, &whole);
        // Opened before the first frame: the frame's handle gets the port.
        void* const navigator = reinterpret_cast<void*>(0x6262);
        m.AddSubPort(navigator, true);
        auto fi = Info(VeskPixel::Mono8, 4, 4, mono);
        m.DisplayOneFrame(&fi, nullptr);
        auto outlines = [] {
            std::vector<ZQCall> out;
            for (const auto& call : ZQRecorder::instance().Calls("DrawLines"))
                out.push_back(call);
            return out;
        };
        auto subDisplays = [] {
            int n = 0;
            for (const auto& call : ZQRecorder::instance().Calls("Display"))
                n += call.subPort == 1;
            return n;
        };
        // A second pass shows that the first is over, so the outline has had its chance to be
        // drawn, and in the last case to be left out.
        for (int i = 0; i < 200 && subDisplays() < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GE(subDisplays(), 2) << "the navigator's port was never drawn";
        // Stops the drawing before the record is read, so the last outline found is the final one.
        m.DelSubPort();
        const std::vector<ZQCall> lines = outlines();
        if (c.points.empty()) {
            // With the whole frame in view there is no part to mark.
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().closed, 1u);
        ASSERT_EQ(lines.back().points.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i)
            EXPECT_NEAR(lines.back().points[i], c.points[i], 1e-3f) << i;
    }
}

// The angle adds up without wrapping, and the predicates must look at it modulo a full turn.
TEST(RenderRotation, Predicates)
{
    struct Case {
        int lefts;
        int rights;
        float angle;
        bool zoom, reverseXY, r180, right90;
    };
    // Seven left turns are 630 degrees, one full turn and 270, which look like a single right
    // turn, so right90 is true. Six right turns are -540 and count as a half turn. Zoom is allowed
    // at whole turns here, and the axes swap at odd quarter turns.
    const Case cases[] = {
        { 0, 0, 0.0f, true, false, false, false },
        { 0, 1, -90.0f, false, true, false, true },
        { 0, 2, -180.0f, false, false, true, false },
        { 1, 0, 90.0f, false, true, false, false },
        { 3, 0, 270.0f, false, true, false, true },
        { 4, 0, 360.0f, true, false, false, false },
        { 7, 0, 630.0f, false, true, false, true },
        { 0, 4, -360.0f, true, false, false, false },
        { 0, 6, -540.0f, false, false, true, false },
    };
    for (const Case& c : cases) {
        QRenderManager m(-998);
        for (int i = 0; i < c.lefts; ++i)
            m.RotateLeft();
        for (int i = 0; i < c.rights; ++i)
            m.RotateRight();
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(c.angle, m.RotateDegree());
        EXPECT_EQ(c.zoom, m.IsMeetZoomCondition());
        EXPECT_EQ(c.reverseXY, m.IsNeedReverseXYAfterRotate());
        EXPECT_EQ(c.r180, m.IsRotate180Degree());
        EXPECT_EQ(c.right90, m.IsRotateRight90Degree());
        m.ResetRotateDegree();
        EXPECT_FLOAT_EQ(0.0f, m.RotateDegree());
    }
}

TEST_F(PushFixture, RotationIsHandedToTheEngineAndClearedByStop)
{
    QRenderManager m(3);
    Prepare(m, VeskPixel::Mono8, 4, 4, 16);
    m.RotateLeft();
    m.RotateLeft();
    auto rotates = ZQRecorder::instance().Calls("Rotate");
    // One call for each turn, carrying the angle reached so far: the second says 180, not another
    // 90.
    ASSERT_EQ(2u, rotates.size());
    EXPECT_EQ(1u, rotates.back().count);
    EXPECT_FLOAT_EQ(180.0f, rotates.back().angle);
    m.StopRender();
    // The stop clears the angle, so a later start does not inherit it.
    EXPECT_FLOAT_EQ(0.0f, m.RotateDegree());
    EXPECT_FALSE(m.IsEngineReady());
    EXPECT_EQ(1, ZQRecorder::instance().Count("DestroyHandle"));
}

namespace {

// At file level because a Qt message handler is a plain function and cannot carry a counter of its
// own.
int s_rotateFailures = 0;
// Counts on the exact text, so rewording the log message breaks the test. Other messages are
// swallowed while the handler is installed.
void countRotateFailures(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (text == QLatin1String("ZQ_Rotate Failed"))
        ++s_rotateFailures;
}

} // namespace

// The engine draws the turn the views work with: a handle made anew after a
// turn (another window here) is told the angle again, a new start that
// zeroes the angle turns the live handle back, and a refused turn is logged.
TEST_F(PushFixture, EveryHandleDrawsTheTurnTheViewsWorkWith)
{
    QRenderManager m(3);
    Prepare(m, VeskPixel::Mono8, 4, 4, 16);
    std::vector<unsigned char> mono(16, 1);
    auto fi = Info(VeskPixel::Mono8, 4, 4, mono);
    // Two left turns and one right leave 90 + 90 - 90 = 90 degrees.
    m.RotateLeft();
    m.RotateLeft();
    m.RotateRight();
    ASSERT_FLOAT_EQ(90.0f, m.RotateDegree());

    ZQRecorder::instance().Clear();
    void* const moved = reinterpret_cast<void*>(0x7373);
    m.SetPlayWnd(moved, 300, 200);
    m.DisplayOneFrame(&fi, nullptr);
    auto created = ZQRecorder::instance().Calls("CreateHandle");
    ASSERT_EQ(1u, created.size());
    auto rotates = ZQRecorder::instance().Calls("Rotate");
    // The new handle gets the sum in one call; the three turns are not replayed.
    ASSERT_EQ(1u, rotates.size()) << "the new handle was not told the turn";
    EXPECT_EQ(created[0].handle, rotates[0].handle);
    EXPECT_EQ(0u, rotates[0].subPort);
    EXPECT_EQ(1u, rotates[0].count);
    EXPECT_FLOAT_EQ(90.0f, rotates[0].angle);
    // Looks through the calls up to the first turn: the main sub-port must have been added by
    // then, since the turn is addressed to it.
    bool before = false;
    for (const auto& c : ZQRecorder::instance().All()) {
        if (c.name == "Rotate")
            break;
        before = before || (c.name == "AddSubPort" && c.subPort == 0);
    }
    EXPECT_TRUE(before) << "turned before its sub-port existed";

    // Unturned, a new handle gets no turn.
    m.ResetRotateDegree();
    // Cleared after the reset, which may itself turn the live handle back, so that only the new
    // handle's calls count.
    ZQRecorder::instance().Clear();
    m.SetPlayWnd(kWindow, 200, 100);
    m.DisplayOneFrame(&fi, nullptr);
    EXPECT_EQ(1, ZQRecorder::instance().Count("CreateHandle"));
    EXPECT_EQ(0, ZQRecorder::instance().Count("Rotate"));

    m.RotateRight();
    ZQRecorder::instance().Clear();
    // The handle is still alive and turned, so zeroing the angle must reach it: a turn with a
    // count of 0.
    m.StartRender(false);
    EXPECT_FLOAT_EQ(0.0f, m.RotateDegree());
    rotates = ZQRecorder::instance().Calls("Rotate");
    ASSERT_EQ(1u, rotates.size());
    EXPECT_EQ(0u, rotates[0].count);
    EXPECT_NE(nullptr, rotates[0].handle);
    ZQRecorder::instance().Clear();
    m.StartRender(false);
    EXPECT_EQ(0, ZQRecorder::instance().Count("Rotate")) << "nothing to turn back";

    // A refused turn, when the vertical-sync mode sends the list again.
    m.RotateLeft();
    s_rotateFailures = 0;
    QtMessageHandler previous = qInstallMessageHandler(countRotateFailures);
    // The first of the two calls is accepted and must log nothing; the second is refused and
    // accounts for the one failure.
    m.SetZQVMode(true);
    ZQRecorder::instance().rotateResult = 0;
    m.SetZQVMode(true);
    // The previous handler is back before the expectations, so their messages are not swallowed.
    qInstallMessageHandler(previous);
    EXPECT_EQ(1, s_rotateFailures);
    // RotateLeft made one call and each SetZQVMode another.
    EXPECT_EQ(3, ZQRecorder::instance().Count("Rotate"));
}

// Pacing, driven by a clock the test moves. One display pass is a call of
// the statistics, the question and, when due, a displayed frame.
struct Drive {
    // Its clock reads now through this object's address, so a Drive must not be copied or moved.
    VeskDisplayPacer pacer;
    long long now = 0;
    std::vector<long long> shown;
    Drive()
    {
        pacer.SetClock([this] { return now; });
    }
    // Continues from the present time up to but not including untilMs. The statistics are updated
    // before the question because the answer may depend on the rate achieved so far, and a display
    // is counted only when it was due.
    void Run(long long untilMs, int stepMs, float rate, float cameraRate, int displayRate)
    {
        for (; now < untilMs; now += stepMs) {
            pacer.StatActualDisplayRate();
            if (pacer.IsNeedDisplay(rate, cameraRate, displayRate, true)) {
                pacer.CountDisplayed();
                shown.push_back(now);
            }
        }
    }
    // Takes a gap if the frame that opens it lies at or after fromMs, which lets a test leave out
    // the pacer's settling.
    std::vector<long long> GapsAfter(long long fromMs) const
    {
        std::vector<long long> gaps;
        for (size_t i = 1; i < shown.size(); ++i) {
            if (shown[i - 1] >= fromMs)
                gaps.push_back(shown[i] - shown[i - 1]);
        }
        return gaps;
    }
};

TEST(RenderPacing, IntervalsForDisplayAndCameraRates)
{
    struct Case {
        float rate;
        float camera;
        int display;
        bool arriving;
        unsigned interval;
        int limit;
    };
    // A rate of -1 leaves the choice to the smaller of camera and display rate, with 5 per second
    // as the floor: 30 gives 1000 / 30 = 33 ms, and a camera at 3 gives 200 ms. No arriving frames
    // also means the floor. A positive rate is taken in place of the two, as 10 with its 100 ms
    // shows.
    const Case cases[] = {
        { -1.0f, 100.0f, 30, true, 33, 30 },
        { -1.0f, 3.0f, 30, true, 200, 5 },
        { -1.0f, 100.0f, 30, false, 200, 5 },
        { 5.0f, 100.0f, 30, true, 200, 5 },
        { 10.0f, 100.0f, 30, true, 100, 10 },
        { -1.0f, 20.0f, 30, true, 50, 20 },
        // Above 1000 frames per second the interval stays at 1 ms.
        { -1.0f, 2500.0f, 5000, true, 1, 2500 },
        { 1001.0f, 0.0f, 2000, true, 1, 1001 },
    };
    for (const Case& c : cases) {
        int limit = 0;
        EXPECT_EQ(c.interval, VeskDisplayPacer::Interval(c.rate, c.camera, c.display, c.arriving, &limit))
            << c.rate << " " << c.camera << " " << c.display;
        EXPECT_EQ(c.limit, limit);
    }
}

TEST(RenderPacing, ThirtyOfAHundredFramesPerSecond)
{
    Drive d;
    // Questions come every 10 ms, so an interval of 33 ms cannot be met exactly. Gaps of 30, 30
    // and 40 ms make 100 ms for three frames, an average of 33.3; waiting for the next question
    // after 33 ms each time would give 40 ms and just 25 frames per second.
    d.Run(5000, 10, -1.0f, 100.0f, 30); // a camera frame every 10 ms
    const auto gaps = d.GapsAfter(2000);
    // Three seconds at 30 per second give about 90 gaps.
    ASSERT_GT(gaps.size(), 80u);
    long long total = 0;
    for (long long g : gaps) {
        EXPECT_TRUE(g == 30 || g == 40) << g;
        total += g;
    }
    EXPECT_NEAR(33.3, static_cast<double>(total) / gaps.size(), 1.0);
    EXPECT_NEAR(30.0, d.pacer.ActualRate(), 1.5);
}

TEST(RenderPacing, SlowCameraIsRedrawnEvery200Ms)
{
    Drive d; // the render job asks every millisecond
    // A camera at 3 frames per second is below the floor of 5, so the last picture is shown again
    // every 200 ms; the 2.5 s measured hold about twelve such gaps.
    d.Run(5000, 1, -1.0f, 3.0f, 30);
    const auto gaps = d.GapsAfter(2500);
    ASSERT_GT(gaps.size(), 10u);
    for (long long g : gaps)
        EXPECT_EQ(200, g);
}

TEST(RenderPacing, PolledEveryMillisecondNeverRacesAhead)
{
    // The render job asks every millisecond; a one-second window sometimes
    // counts 29 of 30 displays, which must not start a catch-up.
    Drive d;
    d.Run(6000, 1, -1.0f, 100.0f, 30);
    const auto gaps = d.GapsAfter(100); // the first two frames come together
    ASSERT_GT(gaps.size(), 150u);
    for (long long g : gaps)
        EXPECT_TRUE(g == 33 || g == 34) << g;
}

TEST(RenderPacing, LaggingDisplayCatchesUp)
{
    // Each pass takes 50 ms: at most 20 per second against a limit of 30.
    Drive d;
    // Written out instead of using Run because here a display itself takes time.
    for (; d.now < 5000; ++d.now) {
        d.pacer.StatActualDisplayRate();
        if (d.pacer.IsNeedDisplay(-1.0f, 100.0f, 30, true)) {
            d.pacer.CountDisplayed();
            d.shown.push_back(d.now);
            // The pass costs 50 ms and the loop adds one more before the next question: 51 ms from
            // frame to frame, or 1000 / 51 = 19.6 per second.
            d.now += 50;
        }
    }
    const auto gaps = d.GapsAfter(2000);
    ASSERT_FALSE(gaps.empty());
    for (long long g : gaps)
        EXPECT_EQ(51, g) << "drawn again at the first poll after a pass";
    EXPECT_NEAR(19.6, d.pacer.ActualRate(), 1.0);
}

TEST(RenderPacing, VeryFastSourceNeverDividesByZero)
{
    Drive d;
    // At 4000 per second the interval in whole milliseconds would be 0; it is held at 1, so the
    // gaps stay within 2 ms.
    d.Run(3000, 1, 4000.0f, 4000.0f, 4000);
    const auto gaps = d.GapsAfter(2000);
    ASSERT_FALSE(gaps.empty());
    for (long long g : gaps)
        EXPECT_LE(g, 2);
}

TEST_F(PushFixture, ManagerPacesPushedFramesWithItsClock)
{
    QRenderManager m(3);
    long long now = 0;
    // Set before the first frame, so the pacing runs on the test's time alone and four seconds
    // pass without waiting.
    m.SetClock([&now] { return now; });
    std::vector<unsigned char> data(16, 1);
    Prepare(m, VeskPixel::Mono8, 4, 4, 16);
    auto fi = Info(VeskPixel::Mono8, 4, 4, data);
    // The camera's processing loop: 100 frames per second for 4 s.
    std::vector<long long> shown;
    for (; now < 4000; now += 10) {
        // Only the camera's rate is handed in; the limit of 30 comes from the manager's own
        // display rate.
        if (m.IsNeedDisplay(100.0f)) {
            m.DisplayOneFrame(&fi, nullptr);
            shown.push_back(now);
        }
    }
    int late = 0;
    // Counts the frames of the last second, when the start-up has settled.
    for (long long t : shown)
        late += t >= 3000;
    EXPECT_NEAR(30, late, 2);
    EXPECT_NEAR(30.0, m.GetActualRenderRate(), 2.0);
}

// Pull mode: a task whose data callback takes the task's frame lock, and a
// processing thread that switches the manager between pull and push mode
// and pushes frames while it holds that lock. Both orders of taking the
// locks would meet in a deadlock.
struct FakeTask {
    // Stands for the task's frame lock: held by the processing thread around its calls into the
    // manager, and taken by the data callback that the manager calls.
    std::mutex frameMutex;
    std::vector<unsigned char> frame = std::vector<unsigned char>(64, 42);
    _LUMO_FRAME_INFO_ info {};
    std::atomic<int> pulls { 0 };

    static void Rate(float& rate, void*) { rate = 200.0f; }
    // Fills the manager's buffer: the frame at the front, the frame description and then the
    // watermark at the very end. With 64 bytes of frame the description starts at byte 64. The
    // watermark's place is left as it was.
    static void Data(unsigned char* dst, unsigned length, bool& got, void* user)
    {
        auto* t = static_cast<FakeTask*>(user);
        std::lock_guard<std::mutex> lock(t->frameMutex);
        const unsigned d = sizeof(_LUMO_FRAME_INFO_), w = sizeof(_LUMO_WATERMARK_INFO_);
        // Too small for the two descriptions; returning without setting got reports no frame, and
        // the check keeps the unsigned subtraction below from wrapping.
        if (length < d + w)
            return;
        // The smaller of the two sizes, so the copy neither runs into the descriptions nor reads
        // past the frame.
        const unsigned frameBytes
            = std::min<unsigned>(length - d - w, static_cast<unsigned>(t->frame.size()));
        std::memcpy(dst, t->frame.data(), frameBytes);
        std::memcpy(dst + length - d - w, &t->info, d);
        got = true;
        ++t->pulls;
    }
};

TEST_F(PushFixture, PullPushSwitchUnderTheTaskLockDoesNotDeadlock)
{
    FakeTask task;
    task.info.nWidth = 8;
    task.info.nHeight = 8;
    task.info.nPixelType = VeskPixel::Mono8;
    task.info.nFrameLen = 64;
    task.info.pImageBuf = task.frame.data();
    auto* m = new QRenderManager(3);
    // The callbacks are in place before the pull-mode start, whose job asks them for frames.
    m->SetGetFrameDataCallBack(&FakeTask::Rate, &FakeTask::Data, &task);
    m->SetPlayWnd(kWindow, 200, 100);
    m->SetCanUpdateRender(true);
    m->SetDisplayRectWaitMs(0);
    m->SetFrameDataInfo(VeskPixel::Mono8, 8, 8, 64, 0, true);
    m->StartRender(true);
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    m->SetMainDisplayRect(&full, &full);

    auto processing = std::async(std::launch::async, [&] {
        for (int i = 0; i < 300; ++i) {
            // Held over the switch and the drawing, while the render job may be waiting for the
            // same lock in the data callback. Switching to push mode must therefore not wait for
            // that callback to finish.
            std::lock_guard<std::mutex> lock(task.frameMutex);
            // Of 300 rounds, 100 go to pull mode and 200 to push mode with a frame, so both
            // directions of the switch occur many times.
            if (i % 3 == 0) {
                m->StartRender(true);
            } else {
                m->StartRender(false);
                _LUMO_WATERMARK_INFO_ wm {};
                m->DisplayOneFrame(&task.info, &wm);
            }
        }
        // A last switch to pull mode, whatever the final round did, for the check after the thread
        // has ended.
        std::lock_guard<std::mutex> lock(task.frameMutex);
        m->StartRender(true);
    });
    if (processing.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "pull/push switch deadlocked";
        // Leaves the process at once: returning would destroy the future, which waits for the
        // stuck thread for ever.
        std::_Exit(1);
    }
    // The render job keeps pulling after the switch back.
    const int before = task.pulls;
    for (int i = 0; i < 200 && task.pulls == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A count above the one noted after the switch back proves that the job is pulling again.
    EXPECT_GT(task.pulls.load(), before);
    delete m;
}

TEST_F(PushFixture, FailedEngineInitialisationIsReportedOnceAndFreesTheHandle)
{
    int prompts = 0;
    long stopped = 0;
    QRenderManager::Hooks hooks;
    // The hooks are kept for the class as a whole and refer to locals of this test, so they are
    // emptied at its end.
    hooks.showPrompt = [&](int icon, const QString&, const QString& heading) {
        EXPECT_EQ(3, icon);
        EXPECT_EQ(QStringLiteral("D3D rendering engine initialization failed."), heading);
        ++prompts;
    };
    hooks.stopRender = [&](long id) { stopped = id; };
    QRenderManager::SetHooks(hooks);
    // Makes the recorder's Init answer 0, which the manager has to treat as failure.
    ZQRecorder::instance().initResult = 0;
    {
        QRenderManager m(12);
        m.SetPlayWnd(kWindow, 200, 100);
        m.SetFrameDataInfo(VeskPixel::Mono8, 4, 4, 16, 0, true);
        m.StartRender(false);
        // The engine is initialised by the start, so the failure shows before any frame is handed
        // in.
        EXPECT_FALSE(m.IsEngineReady());
        EXPECT_EQ(1, prompts);
        // The manager names itself to the stop hook by the number it was built with.
        EXPECT_EQ(12, stopped);
        // As many handles destroyed as created, so the failed one is not left behind.
        EXPECT_EQ(
            ZQRecorder::instance().Count("CreateHandle"), ZQRecorder::instance().Count("DestroyHandle"));
    }
    QRenderManager::SetHooks({});
}

TEST_F(PushFixture, SetRenderBufferNeedsTheWholeFrameAndItsDescription)
{
    QRenderManager m(-999);
    m.SetPlayWnd(kWindow, 200, 100);
    m.SetFrameDataInfo(VeskPixel::Mono8, 4, 4, 16, 0, true);
    // Started in pull mode without a data callback: the frames come from setRenderBuffer.
    ASSERT_EQ(0, m.StartRender(true));
    // Sixteen bytes of frame and then room for its description. Both are filled with 5, but only
    // the sixteen may reach the engine.
    std::vector<unsigned char> data(16 + sizeof(_LUMO_FRAME_INFO_), 5);
    m.setRenderBuffer(data.data(), static_cast<unsigned>(data.size() - 1));
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    m.SetMainDisplayRect(&full, &full);
    // Long enough for the render job to draw if the short buffer had been taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(0, ZQRecorder::instance().Count("UpdateFrameData")) << "too short: nothing taken";
    m.setRenderBuffer(data.data(), static_cast<unsigned>(data.size()));
    for (int i = 0; i < 200 && ZQRecorder::instance().Count("UpdateFrameData") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto uploads = ZQRecorder::instance().Calls("UpdateFrameData");
    ASSERT_FALSE(uploads.empty());
    // The description behind the frame is not part of the upload.
    EXPECT_EQ(std::vector<unsigned char>(16, 5), uploads[0].bytes);
    m.StopRender();
}

// A file's frame converted for display (Bayer) reaches the display callback
// under the frame lock: a new frame handed over meanwhile waits until the
// callback is done with the one it got.
TEST_F(PushFixture, ConvertedFilesFrameStaysWholeWhileTheCallbackReadsIt)
{
    const unsigned w = 4, h = 4;
    // Carries the test into the callback. It is declared before the manager and so outlives it.
    struct Probe {
        QRenderManager* manager = nullptr;
        std::vector<unsigned char> next;
        std::thread writer;
        std::atomic<int> calls { 0 };
        std::atomic<bool> done { false };
        bool changed = false;
    } probe;
    QRenderManager m(-999);
    probe.manager = &m;
    probe.next.assign(w * h + sizeof(_LUMO_FRAME_INFO_), 9);
    m.SetPlayWnd(kWindow, 200, 100);
    m.SetDisplayRectWaitMs(0);
    // BayerRG8 has to be converted for display, which puts the manager's frame and its converted
    // copy into play.
    m.SetFrameDataInfo(VeskPixel::BayerRG8, w, h, w * h, 0, true);
    m.SetDisplayFrameCall(
        [](unsigned char* data, unsigned length, unsigned, unsigned, unsigned, VeskGvspPixelType,
            void* user) {
            auto* p = static_cast<Probe*>(user);
            // The test is made in the first call; later ones return at once so that a second
            // writer is not started.
            if (p->calls.fetch_add(1) != 0)
                return;
            const std::vector<unsigned char> seen(data, data + length);
            // A thread of its own, as the hand-over is expected to wait until this callback has
            // returned.
            p->writer
                = std::thread([p] { p->manager->setRenderBuffer(p->next.data(), unsigned(p->next.size())); });
            // Gives the writer time to overwrite the frame if no lock holds it back; the bytes are
            // then compared with the copy taken before.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            p->changed = std::vector<unsigned char>(data, data + length) != seen;
            // Set last, so a test that sees it also finds the result in changed.
            p->done = true;
        },
        &probe);
    ASSERT_EQ(0, m.StartRender(true));
    std::vector<unsigned char> first(w * h + sizeof(_LUMO_FRAME_INFO_), 5);
    m.setRenderBuffer(first.data(), unsigned(first.size()));
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    m.SetMainDisplayRect(&full, &full);
    for (int i = 0; i < 400 && !probe.done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(probe.done.load());
    // Taking the callback away waits for a call still running.
    m.SetDisplayFrameCall(nullptr, nullptr);
    // A thread still joinable when destroyed would end the program. The writer can finish by now,
    // as the callback that held it up is over.
    if (probe.writer.joinable())
        probe.writer.join();
    EXPECT_FALSE(probe.changed) << "the frame was written while the callback read it";
    m.StopRender();
}

// A frame the caller keeps is shown where it lies (no copy) and is only
// read: after each hand-over the frame shown before is no longer read nor
// held, a copied frame goes to the manager's own buffer, and the manager
// lets go of the caller's frame when it stops.
TEST_F(PushFixture, SharedFrameIsShownInPlaceAndOnlyRead)
{
    // Sixteen bytes of frame followed by its description, the layout a hand-over has to have.
    const unsigned w = 4, h = 4, length = w * h + sizeof(_LUMO_FRAME_INFO_);
    struct Seen {
        std::mutex mutex;
        std::vector<const unsigned char*> data;
        std::vector<unsigned> lengths;
    } seen;
    // Builds a frame filled with one value, so the bytes tell the frames apart, with its
    // description copied in directly behind the pixels.
    auto frame = [&](unsigned char value) {
        std::shared_ptr<unsigned char[]> made(new unsigned char[length]);
        std::memset(made.get(), value, w * h);
        _LUMO_FRAME_INFO_ info {};
        info.nWidth = w;
        info.nHeight = h;
        info.nFrameLen = w * h;
        info.nPixelType = static_cast<uint64_t>(VeskPixel::Mono8);
        std::memcpy(made.get() + w * h, &info, sizeof info);
        return made;
    };
    // Waits up to two seconds for the wanted number of callbacks from a given index on. One
    // callback with another address ends it with false, so a stray read of an older frame is not
    // overlooked.
    auto seenSince = [&](size_t from, const unsigned char* expected, int atLeast) {
        for (int i = 0; i < 400; ++i) {
            {
                std::lock_guard<std::mutex> lock(seen.mutex);
                int count = 0;
                for (size_t k = from; k < seen.data.size(); ++k) {
                    if (seen.data[k] != expected)
                        return false;
                    ++count;
                }
                if (count >= atLeast)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };
    auto seenCount = [&] {
        std::lock_guard<std::mutex> lock(seen.mutex);
        return seen.data.size();
    };
    QRenderManager m(-999);
    m.SetPlayWnd(kWindow, 200, 100);
    m.SetDisplayRectWaitMs(0);
    m.SetCanUpdateRender(true);
    m.SetFrameDataInfo(VeskPixel::Mono8, w, h, w * h, 0, true);
    m.SetDisplayFrameCall(
        [](unsigned char* data, unsigned frameLength, unsigned, unsigned, unsigned, VeskGvspPixelType,
            void* user) {
            auto* s = static_cast<Seen*>(user);
            std::lock_guard<std::mutex> lock(s->mutex);
            s->data.push_back(data);
            s->lengths.push_back(frameLength);
        },
        &seen);
    ASSERT_EQ(0, m.StartRender(true));
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    m.SetMainDisplayRect(&full, &full);

    const std::shared_ptr<unsigned char[]> first = frame(7);
    EXPECT_FALSE(m.shareRenderBuffer(first, length - 1)) << "too short for the frame and its description";
    // A refused frame must not be held: the test's pointer is still the only owner.
    EXPECT_EQ(1, first.use_count());
    ASSERT_TRUE(m.shareRenderBuffer(first, length));
    EXPECT_TRUE(seenSince(0, first.get(), 2)) << "the shared frame is not the one shown";
    {
        auto uploads = ZQRecorder::instance().Calls("UpdateFrameData");
        ASSERT_FALSE(uploads.empty());
        // The address shows that the engine reads the caller's memory and not a copy.
        EXPECT_EQ(first.get(), uploads.back().data);
        EXPECT_EQ(std::vector<unsigned char>(w * h, 7), uploads.back().bytes);
        std::lock_guard<std::mutex> lock(seen.mutex);
        EXPECT_EQ(w * h, seen.lengths.back());
    }

    // Every pass runs under the frame lock the hand-over takes: once it has
    // returned, the first frame is neither read nor held.
    const std::shared_ptr<unsigned char[]> second = frame(8);
    ASSERT_TRUE(m.shareRenderBuffer(second, length));
    // Taken after the hand-over has returned, so entries from this index on must all show the
    // second frame.
    const size_t after = seenCount();
    // The manager has already dropped the first frame, without waiting for the second to be drawn.
    EXPECT_EQ(1, first.use_count());
    EXPECT_TRUE(seenSince(after, second.get(), 2));

    // A frame handed over by copy is written into the manager's own buffer,
    // never into the caller's shared one, which it lets go.
    std::vector<unsigned char> copied(length, 9);
    m.setRenderBuffer(copied.data(), length);
    const size_t afterCopy = seenCount();
    // Waits for one more callback than were counted after the copy was handed over, so the last
    // entry shows the copied frame.
    for (int i = 0; i < 400 && seenCount() <= afterCopy; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GT(seenCount(), afterCopy);
    {
        std::lock_guard<std::mutex> lock(seen.mutex);
        // Neither the shared frame nor the caller's vector: the copy lies in a third place.
        EXPECT_NE(second.get(), seen.data.back());
        EXPECT_NE(copied.data(), seen.data.back());
    }
    // Still 8 throughout, so the 9s were not written into the shared frame.
    EXPECT_EQ(
        std::vector<unsigned char>(w * h, 8), std::vector<unsigned char>(second.get(), second.get() + w * h));
    EXPECT_EQ(1, second.use_count());
    EXPECT_EQ(
        std::vector<unsigned char>(w * h, 9), ZQRecorder::instance().Calls("UpdateFrameData").back().bytes);

    const std::shared_ptr<unsigned char[]> third = frame(10);
    ASSERT_TRUE(m.shareRenderBuffer(third, length));
    m.SetDisplayFrameCall(nullptr, nullptr);
    m.StopRender();
    // Whether or not the third frame was ever drawn, the stop must have released it.
    EXPECT_EQ(1, third.use_count()) << "stopping keeps the caller's frame";
}

// Where the manager writes into the frame it shows (a data callback fills it
// in pull mode) or shows the caller's frame in place (push mode), a shared
// frame is refused and the frame on show stays.
TEST_F(PushFixture, SharedFrameRefusedWhereTheManagerFillsOrHasNoBuffer)
{
    const unsigned length = 16 + sizeof(_LUMO_FRAME_INFO_);
    std::shared_ptr<unsigned char[]> frame(new unsigned char[length]());
    {
        // In pull mode with a data callback, the manager would write into whatever buffer it
        // shows.
        QRenderManager pulled(-999);
        pulled.SetFrameDataInfo(VeskPixel::Mono8, 4, 4, 16, 0, true);
        // Reports no frame each time, so nothing is drawn and the refusal alone is tested.
        pulled.SetGetFrameDataCallBack(
            [](float&, void*) {}, [](unsigned char*, unsigned, bool& got, void*) { got = false; }, &pulled);
        ASSERT_EQ(0, pulled.StartRender(true));
        EXPECT_FALSE(pulled.shareRenderBuffer(frame, length));
        pulled.StopRender();
    }
    {
        // Prepare starts this one in push mode, where the frame shown belongs to the caller of
        // DisplayOneFrame.
        QRenderManager pushed(5);
        Prepare(pushed, VeskPixel::Mono8, 4, 4, 16);
        EXPECT_FALSE(pushed.shareRenderBuffer(frame, length));
        pushed.StopRender();
    }
    // Both refusals left the test as the only owner.
    EXPECT_EQ(1, frame.use_count());
}

} // namespace
