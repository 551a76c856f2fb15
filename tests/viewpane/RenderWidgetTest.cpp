// The render widget's frame path and display switch: what LoadCameraImage
// refuses, that the render thread renders each frame number once, not
// while hidden, again after a range change, never more than one image
// ahead of the GUI thread, and what each display type shows.
#include "RenderWidget.h"
#include "CustomScaleDraw.h"
#include "DisplayProfileWidget.h"
#include "DrawZoomShapeWidget.h"
#include "RenderFrames.h"
#include "SysFunction.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <qwt_scale_draw.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Gives each test its own visible widget with rendering not yet started, so a test decides whether
// frames arrive before or after StartRender.
class RenderFixture : public ::testing::Test {
protected:
    // Runs once per suite, before the first fixture object and its widget are constructed, so the
    // library folder is already set by then.
    static void SetUpTestSuite() { SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR); }

    void SetUp() override
    {
        m_widget.resize(320, 240);
        m_widget.show();
        // A hidden widget renders nothing, so frame counts mean something only once the window is
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_widget));
    }
    // Runs after a failed assertion too, so the render thread is stopped before the widget is
    // destroyed. Tests that never started it are fine, as stopping then simply returns.
    void TearDown() override { m_widget.StopRender(); }

    bool waitRendered(quint64 count, int ms = 3000)
    {
        // qWaitFor keeps the event loop running between checks, which the GUI thread needs to take
        // finished images; a plain sleep would hold them up. It returns false when the time runs
        // out.
        return QTest::qWaitFor([&] { return m_widget.RenderedFrameCount() >= count; }, ms);
    }
    // Long enough for several polls of the render thread.
    void settle() { QTest::qWait(150); }

    RenderWidget m_widget { nullptr };
};

struct BadFrame {
    const char* name;
    int width;
    int height;
    unsigned pixelType;
    int lengthDelta; // to width x height x bytes per pixel
    bool nullData;
};

// Uses WithParamInterface because TestWithParam already derives from Test, and the fixture would
// then have two Test bases.
class Refused : public RenderFixture, public ::testing::WithParamInterface<BadFrame> { };

TEST_P(Refused, WithNoTargetAndNothingHeld)
{
    const BadFrame c = GetParam();
    std::vector<unsigned char> bytes(64 * 1024, 7);
    _RENDER_FRAME_INFO_ info;
    info.pData = c.nullData ? nullptr : bytes.data();
    info.nWidth = c.width;
    info.nHeight = c.height;
    info.nPixelType = c.pixelType;
    info.nFrameNum = 1;
    // A needed size that is not positive counts as 0, so lengthDelta alone sets the length:
    // NegativeHeight still claims 64 bytes. For 16 x 16 Mono8 the need is 256, so -1 gives 255 and
    // -256 gives 0. The upper bound never claims more than the buffer holds, and the lower one
    // keeps a negative sum from wrapping to a huge unsigned value.
    const int64_t need = DataProcess::GetPixelFormatNeedSize(c.pixelType, c.width, c.height);
    info.nDataLen = unsigned(std::max<int64_t>(
        0, std::min<int64_t>(int64_t(bytes.size()), (need > 0 ? need : 0) + c.lengthDelta)));
    EXPECT_EQ(m_widget.LoadCameraImage(info), int(VIEWPANE_E_NO_TARGET));
    // Rendering starts only after the refusal: a record that had been kept in spite of the error
    // code would now be drawn and counted.
    m_widget.StartRender();
    settle();
    EXPECT_EQ(m_widget.RenderedFrameCount(), 0u);
    EXPECT_TRUE(m_widget.GetImage().isNull());
}

// Each record has one thing wrong. The zero width and negative height come with a positive length,
// so they are refused for their size and not for being empty, and NullData claims the full 256
// bytes.
INSTANTIATE_TEST_SUITE_P(Records, Refused,
    ::testing::Values(BadFrame { "NullData", 16, 16, DataProcess::Mono8, 0, true },
        BadFrame { "ZeroLength", 16, 16, DataProcess::Mono8, -256, false },
        BadFrame { "OneByteShort", 16, 16, DataProcess::Mono8, -1, false },
        BadFrame { "Mono16OneByteShort", 16, 16, DataProcess::Mono16, -1, false },
        BadFrame { "ZeroWidth", 0, 16, DataProcess::Mono8, 16, false },
        BadFrame { "NegativeHeight", 16, -4, DataProcess::Mono8, 64, false },
        BadFrame { "HugeSizes", 100000, 100000, DataProcess::Mono8, 0, false }),
    [](const auto& i) { return std::string(i.param.name); });

// The other side of the length limit: 64 x 48 = 3072 bytes, neither one short nor one over, must
// be accepted.
TEST_F(RenderFixture, ExactLengthFrameIsShown)
{
    TestFrame f = TestFrame::mono8(64, 48, 1, 200);
    m_widget.StartRender();
    ASSERT_EQ(m_widget.LoadCameraImage(f.info), 0);
    ASSERT_TRUE(waitRendered(1));
    // The count rises on the render thread, but the image appears only when the GUI thread takes
    // it, so a second wait is needed before reading it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_widget.GetImage().isNull(); }, 2000));
    const QImage shown = m_widget.GetImage();
    EXPECT_EQ(shown.size(), QSize(64, 48));
    EXPECT_EQ(qGray(shown.pixel(10, 10)), 200);
}

TEST_F(RenderFixture, NullDataAfterAFrameKeepsTheFrameAndSkipsTheRecord)
{
    TestFrame f = TestFrame::mono8(32, 32, 5, 90);
    ASSERT_EQ(m_widget.LoadCameraImage(f.info), 0);
    _RENDER_FRAME_INFO_ empty = f.info;
    empty.pData = nullptr;
    empty.nFrameNum = 6;
    EXPECT_EQ(m_widget.LoadCameraImage(empty), int(VIEWPANE_E_NO_TARGET));
    // Both records were offered before the thread runs, so a count of exactly 1 shows that frame 5
    // is still held after the refusal of record 6.
    m_widget.StartRender();
    ASSERT_TRUE(waitRendered(1));
    settle();
    EXPECT_EQ(m_widget.RenderedFrameCount(), 1u);
}

TEST_F(RenderFixture, EachFrameNumberRendersOnce)
{
    m_widget.StartRender();
    TestFrame a = TestFrame::mono8(32, 32, 10, 10);
    ASSERT_EQ(m_widget.LoadCameraImage(a.info), 0);
    ASSERT_TRUE(waitRendered(1));
    // Same number, other grey: the load succeeds, yet nothing is drawn, because the number and not
    // the content decides whether a frame is new.
    TestFrame again = TestFrame::mono8(32, 32, 10, 20);
    ASSERT_EQ(m_widget.LoadCameraImage(again.info), 0);
    settle();
    EXPECT_EQ(m_widget.RenderedFrameCount(), 1u);
    TestFrame next = TestFrame::mono8(32, 32, 11, 30);
    ASSERT_EQ(m_widget.LoadCameraImage(next.info), 0);
    ASSERT_TRUE(waitRendered(2));
    settle();
    EXPECT_EQ(m_widget.RenderedFrameCount(), 2u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return qGray(m_widget.GetImage().pixel(1, 1)) == 30; }, 2000));
}

TEST_F(RenderFixture, HiddenRendersNothingShownRendersTheLatest)
{
    m_widget.StartRender();
    m_widget.hide();
    TestFrame a = TestFrame::mono8(32, 32, 1, 40);
    TestFrame b = TestFrame::mono8(32, 32, 2, 50);
    ASSERT_EQ(m_widget.LoadCameraImage(a.info), 0);
    // There is no queue: the second frame replaces the first while the widget is hidden, so
    // showing it gives one render, with grey 50, and not two.
    ASSERT_EQ(m_widget.LoadCameraImage(b.info), 0);
    settle();
    EXPECT_EQ(m_widget.RenderedFrameCount(), 0u);
    m_widget.show();
    ASSERT_TRUE(waitRendered(1));
    settle();
    EXPECT_EQ(m_widget.RenderedFrameCount(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return qGray(m_widget.GetImage().pixel(1, 1)) == 50; }, 2000));
}

TEST_F(RenderFixture, RangeChangeRendersTheHeldFrameAgain)
{
    m_widget.StartRender();
    TestFrame a = TestFrame::mono8(32, 32, 3, 40);
    ASSERT_EQ(m_widget.LoadCameraImage(a.info), 0);
    ASSERT_TRUE(waitRendered(1));
    // No new frame is loaded here. The change of range alone makes frame 3 count as due again, and
    // only once, as the count still being 2 after the pause shows.
    m_widget.SetRangeImageRange(100, 500);
    ASSERT_TRUE(waitRendered(2));
    settle();
    EXPECT_EQ(m_widget.RenderedFrameCount(), 2u);
}

TEST_F(RenderFixture, SlowPainterLeavesOneImageInFlight)
{
    m_widget.StartRender();
    std::atomic<bool> feeding { true };
    std::thread grab([&] {
        unsigned n = 100;
        while (feeding) {
            // Each frame gets a fresh number, so none is skipped as a repeat and the count below
            // is limited only by the GUI thread. The cast lets the grey wrap after 255.
            TestFrame f = TestFrame::mono8(64, 48, n, static_cast<unsigned char>(n));
            ++n;
            m_widget.LoadCameraImage(f.info);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // The GUI thread paints nothing for 400 ms: the render thread hands
    // over one image and waits for it to be taken.
    QThread::msleep(400);
    // At one frame every 2 ms, up to 200 were loaded during the sleep, yet one image was handed
    // over. The sleep has to block: qWait would run the event loop and let the image be taken.
    EXPECT_EQ(m_widget.HandedOverCount(), 1u);
    EXPECT_TRUE(m_widget.IsResultInFlight());
    // Taken, the next one follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_widget.HandedOverCount() >= 3; }, 3000));
    // The feeding loop ends only when this flag is cleared, so it must come before the join; the
    // join in turn must come before the widget goes, since the thread calls into it.
    feeding = false;
    grab.join();
}

TEST_F(RenderFixture, UnknownTypeHidesEveryViewAndCountsFrames)
{
    // 7 is not one of the display types the tests name. It is stored as given, and no view matches
    // it.
    m_widget.SetDisplayType(_RENDER_WIDGET_DISPLAY_TYPE_(7));
    EXPECT_EQ(int(m_widget.GetDisplayType()), 7);
    EXPECT_TRUE(m_widget.ImageContainer()->isHidden());
    EXPECT_TRUE(m_widget.ProfileWidget()->isHidden());
    EXPECT_TRUE(m_widget.PointCloudLabel()->isHidden());
    m_widget.StartRender();
    TestFrame a = TestFrame::mono8(32, 32, 1, 40);
    ASSERT_EQ(m_widget.LoadCameraImage(a.info), 0);
    // The render loop does the counting, not a view, so the frame counts although no image is set.
    ASSERT_TRUE(waitRendered(1));
    EXPECT_TRUE(m_widget.GetImage().isNull());
}

TEST_F(RenderFixture, ProfileFramesReachThePlot)
{
    m_widget.SetDisplayType(RENDER_DISPLAY_PROFILE);
    EXPECT_FALSE(m_widget.ProfileWidget()->isHidden());
    m_widget.StartRender();
    TestFrame p = TestFrame::profile(40, 1);
    ASSERT_EQ(m_widget.LoadCameraImage(p.info), 0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_widget.ProfileWidget()->ProfilePoints().size() == 40; }, 3000));
    // The helper writes i + 1 as x and half of that as z, so point 3 is x 4, z 2.0. The plot shows
    // z as its y; the middle coordinate, 0 throughout, is not what is plotted.
    EXPECT_DOUBLE_EQ(m_widget.ProfileWidget()->ProfilePoints().at(3).y(), 2.0);
}

TEST_F(RenderFixture, DirectDataSwitchesTheType)
{
    m_widget.SetDisplayType(RENDER_DISPLAY_PROFILE);
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Direct data does not pass through the render thread: it was never started, and type and
    // image are checked at once, without a wait.
    EXPECT_EQ(m_widget.SetQImage(image), 0);
    EXPECT_EQ(m_widget.GetDisplayType(), RENDER_DISPLAY_IMAGE);
    EXPECT_EQ(m_widget.GetImage().size(), QSize(20, 10));

    QVector<double> x { 1, 2, 3 }, z { 4, 5, 6 };
    EXPECT_EQ(m_widget.SetProfileData(x, z), 0);
    EXPECT_EQ(m_widget.GetDisplayType(), RENDER_DISPLAY_PROFILE);
    EXPECT_EQ(m_widget.ProfileWidget()->ProfilePoints().size(), 3);
    EXPECT_TRUE(m_widget.ImageContainer()->isHidden());
}

TEST_F(RenderFixture, StartTwiceRunsOneThreadStopWithoutStartReturns)
{
    m_widget.StopRender();
    EXPECT_FALSE(m_widget.IsRendering());
    m_widget.StartRender();
    // Starts are not counted: after two of them a single StopRender must end rendering.
    m_widget.StartRender();
    EXPECT_TRUE(m_widget.IsRendering());
    m_widget.StopRender();
    EXPECT_FALSE(m_widget.IsRendering());
    // A stopped widget can be started again; TearDown stops this last run.
    m_widget.StartRender();
    EXPECT_TRUE(m_widget.IsRendering());
}

// The count is in bytes and a point takes three floats, 12 bytes. So 13 is no whole number of
// points, while -12 divides evenly and must be caught by its sign.
struct CloudCase {
    const char* name;
    bool data;
    int count;
};

class BadCloud : public RenderFixture, public ::testing::WithParamInterface<CloudCase> { };

TEST_P(BadCloud, RefusedBeforeTheRenderer)
{
    const CloudCase c = GetParam();
    // Holds four points, more than any count in the table claims.
    unsigned char bytes[48] = {};
    EXPECT_EQ(m_widget.SetPointCloudData(c.data ? bytes : nullptr, c.count, 4, 1), int(VIEWPANE_E_NO_TARGET));
}

INSTANTIATE_TEST_SUITE_P(Counts, BadCloud,
    ::testing::Values(CloudCase { "Negative", true, -12 }, CloudCase { "NotWholePoints", true, 13 },
        CloudCase { "NullData", false, 12 }),
    [](const auto& i) { return std::string(i.param.name); });

struct StyleCase {
    const char* name;
    int style;
    const char* labelColour; // in the position label's style sheet; null: unchanged
    bool ticks;
};

class Styles : public RenderFixture, public ::testing::WithParamInterface<StyleCase> { };

TEST_P(Styles, ColoursLabelAndTicks)
{
    const StyleCase c = GetParam();
    // A known starting point: the unknown style can then be seen to change nothing, as both the
    // style sheet and the ticks must remain those of the light style.
    m_widget.SetProfileStyle(PROFILE_STYLE_LIGHT);
    const QString before = m_widget.ProfileWidget()->PosLabel()->styleSheet();
    m_widget.SetProfileStyle(_PROFILE_WIDGET_STYLE_(c.style));
    const QString sheet = m_widget.ProfileWidget()->PosLabel()->styleSheet();
    if (c.labelColour)
        EXPECT_TRUE(sheet.contains(QLatin1String(c.labelColour))) << sheet.toStdString();
    else
        EXPECT_EQ(sheet, before);
    // Cast to int so that the list has the type axisScaleDraw() takes.
    for (int axis : { int(QwtPlot::xBottom), int(QwtPlot::yLeft) }) {
        const QwtScaleDraw* draw = m_widget.ProfileWidget()->axisScaleDraw(axis);
        // The cast gives null for a plain QwtScaleDraw, so this fails if applying a style leaves
        // an axis without the custom one. It has to pass before draw is used below.
        ASSERT_NE(dynamic_cast<const CustomScaleDraw*>(draw), nullptr);
        EXPECT_EQ(draw->hasComponent(QwtAbstractScaleDraw::Ticks), c.ticks) << axis;
        // Labels follow the ticks: a style without ticks shows no numbers on the axes either.
        EXPECT_EQ(draw->hasComponent(QwtAbstractScaleDraw::Labels), c.ticks) << axis;
    }
}

// Dark and DarkWithoutTicks share a label colour and differ only in the ticks. The unknown style
// expects ticks because the light style set before it has them.
INSTANTIATE_TEST_SUITE_P(Values, Styles,
    ::testing::Values(StyleCase { "Dark", 0, "rgb(213,213,213)", true },
        StyleCase { "Light", 1, "rgb(145,145,145)", true },
        StyleCase { "DarkWithoutTicks", 2, "rgb(213,213,213)", false },
        StyleCase { "UnknownChangesNothing", 9, nullptr, true }),
    [](const auto& i) { return std::string(i.param.name); });

} // namespace
