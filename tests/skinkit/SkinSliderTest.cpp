// Painted sliders: value and position mapping, snapping, multi-stage
// tracks, mouse handling and the painter's groove and handle rectangles.
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include <gtest/gtest.h>

#include "SkinTestFiles.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomDotSlider.h"
#include "skinkit/CustomDrawSlider.h"
#include "skinkit/CustomDrawSliderPrivate.h"
#include "skinkit/CustomProcessSlider.h"
#include "skinkit/CustomSlider.h"
#include "skinkit/CustomTwoHandleSlider.h"

namespace {

// A single boundary means one stage: the value runs evenly along the whole track.
const QList<qint64> kSingle { 0 };
// Each number is where a stage begins, counted from the slider's minimum. The stages share the
// track equally, so here each gets a third however many values it holds.
const QList<qint64> kDefaultStages { 0, 5000, 50000 };

// The painted sliders take their look from the class "CustomDrawSlider"; the
// test gives it a 10 x 10 handle, a 4 px groove and two plain colours.
class Sliders : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The handle picture is saved before the skin
    // that names it is written and added.
    static void SetUpTestSuite()
    {
        s_files = new SkinFiles;
        // The handle rectangles expected further down are worked out from this size.
        QImage handle(10, 10, QImage::Format_ARGB32);
        handle.fill(Qt::green);
        handle.save(s_files->path("handle.png"));
        Custom::addXmlPath(s_files->writeSkin("sliders.xml",
            QStringLiteral(R"(
  <Class Name="CustomDrawSlider"><Selector Name="Default">
    <SubPageColor>#ff0000</SubPageColor>
    <AddPageColor>#0000ff</AddPageColor>
    <SliderThickness>4</SliderThickness>
    <HandleImage>%1/handle.png</HandleImage>
    <ToolTipBackgroundColor>#202020</ToolTipBackgroundColor>
    <ToolTipFontColor>#ffffff</ToolTipFontColor>
  </Selector></Class>)")
                .arg(QFileInfo(s_files->path("x")).path())));
    }
    // The pointer is cleared so that it doesn't dangle once the files object is gone.
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }
    static SkinFiles* s_files;
};
SkinFiles* Sliders::s_files = nullptr;

// Gives the slider's live option and not a copy, so a reference taken once shows what each later
// paint writes, and a test can change the painter's input through it. It must not outlive the
// slider.
CustomDrawSliderOption& option(CustomDrawSlider& slider)
{
    return slider.sliderData()->m_option;
}

// grab() paints at once. Painting also writes the groove and handle rectangles into the option, so
// this has to run before a test reads them or aims the mouse by them.
QImage paint(QWidget& widget)
{
    return widget.grab().toImage();
}

} // namespace

// Positions run from 0 to 1, and values outside the range are held at the nearer end.
TEST_F(Sliders, ValueToPosition)
{
    // 2500 is half of the first stage, so it lies at half of a third, 1/6. In the last row 0 is
    // 100000 above the minimum, which is 50000 into a last stage of 150000, so it lies at 2/3 plus
    // a third of a third.
    const struct {
        qint64 value, min, max;
        QList<qint64> stages;
        double position;
    } cases[] = {
        { 0, 0, 100, kSingle, 0.0 },
        { 50, 0, 100, kSingle, 0.5 },
        { 100, 0, 100, kSingle, 1.0 },
        { 150, 0, 100, kSingle, 1.0 },
        { -10, 0, 100, kSingle, 0.0 },
        { 7, 5, 5, kSingle, 1.0 }, // empty range
        { 5000, 0, 1000000, kDefaultStages, 1.0 / 3 },
        { 50000, 0, 1000000, kDefaultStages, 2.0 / 3 },
        { 2500, 0, 1000000, kDefaultStages, 1.0 / 6 },
        { 1000000, 0, 1000000, kDefaultStages, 1.0 },
        { 0, -100000, 100000, kDefaultStages, 2.0 / 3 + (50000.0 / 150000.0) / 3 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CustomDrawSlider::valueToPosition(c.value, c.min, c.max, c.stages), c.position, 1e-9)
            << c.value << " in [" << c.min << ", " << c.max << "]";
}

TEST_F(Sliders, PositionToValueWithSnapping)
{
    // With a step of 10, position 0.34 is 34 and snaps to 30, while 0.36 goes up to 40. In the
    // last row the offset is 50, the nearest whole number of sevens is 49, and adding the minimum
    // of 10 gives 59. The 1e-9 puts the position just past the stage boundary, so that rounding
    // can't leave it in the stage before.
    const struct {
        double position;
        qint64 min, max;
        QList<qint64> stages;
        qint64 step, value;
    } cases[] = {
        { 0.5, 0, 100, kSingle, 1, 50 }, { 0.34, 0, 100, kSingle, 10, 30 },
        { 0.35, 0, 100, kSingle, 10, 30 }, // half a step rounds down
        { 0.36, 0, 100, kSingle, 10, 40 }, { 0.0, 0, 100, kSingle, 1, 0 }, { 1.0, 0, 100, kSingle, 1, 100 },
        { 1.0, 0, 1000000, kDefaultStages, 1, 1000000 },
        { 1.0 / 3 + 1e-9, 0, 1000000, kDefaultStages, 1, 5000 },
        { 0.5, 10, 110, kSingle, 7, 59 }, // steps count from the minimum
    };
    for (const auto& c : cases)
        EXPECT_EQ(CustomDrawSlider::positionToValue(c.position, c.min, c.max, c.stages, c.step), c.value)
            << c.position << " step " << c.step;
}

TEST_F(Sliders, TooManyBoundariesOrNoStepNeverDivideByZero)
{
    QList<qint64> many;
    // The list goes straight to the static function, so the limit that cSetEnableMultiStage() puts
    // on the number of stages does not apply here.
    for (int i = 0; i < 1500; ++i)
        many.append(i * 10);
    for (double p : { 0.0, 0.25, 0.9999, 1.0 }) {
        const qint64 v = CustomDrawSlider::positionToValue(p, 0, 100000, many, 1);
        // Only the bounds are checked, as no exact value is expected of so many stages.
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 100000);
    }
    // A step of 0 works like a step of 1, and an empty stage list like a single stage.
    EXPECT_EQ(CustomDrawSlider::positionToValue(0.5, 0, 100, kSingle, 0), 50);
    EXPECT_EQ(CustomDrawSlider::positionToValue(0.5, 0, 100, QList<qint64>(), 1), 50);

    CustomDrawSlider slider;
    // A short list to start from, so that a refused list can be told from an accepted one.
    slider.cSetEnableMultiStage(true, { 0, 10, 20 });
    QList<qint64> tooMany;
    // The <= makes the list one longer than the limit. It is refused as a whole and not cut short,
    // so the three stages set before remain.
    for (int i = 0; i <= CustomDrawSlider::MaxStages; ++i)
        tooMany.append(i);
    slider.cSetEnableMultiStage(true, tooMany);
    EXPECT_EQ(slider.cStages(), (QList<qint64> { 0, 10, 20 }));
    // Exactly at the limit, the list is accepted.
    tooMany.removeLast();
    slider.cSetEnableMultiStage(true, tooMany);
    EXPECT_EQ(slider.cStages().size(), CustomDrawSlider::MaxStages);
    // The setter does not keep a step of 0 but stores 1.
    slider.cSetSignleStep(0);
    EXPECT_EQ(slider.cSingleStep(), 1);
}

TEST_F(Sliders, RangeTurnsMultiStageOnAndValuesAreStoredAsGiven)
{
    CustomDrawSlider slider(Qt::Vertical);
    EXPECT_EQ(slider.cStages(), kSingle);
    // This range is wide enough to bring in the default stages without a call to
    // cSetEnableMultiStage().
    slider.cSetRange(0, 1000000);
    EXPECT_EQ(slider.cStages(), kDefaultStages);
    slider.cSetRange(0, 100);
    EXPECT_EQ(slider.cStages(), kDefaultStages); // a smaller range keeps it
    // Once on, the stages go only when they are turned off explicitly, and the slider is back to a
    // single stage.
    slider.cSetEnableMultiStage(false, {});
    EXPECT_EQ(slider.cStages(), kSingle);
    // 250 is above the maximum of 100 and is still stored. The clamping happens when a value is
    // turned into a position.
    slider.cSetValue(250);
    EXPECT_EQ(slider.cValue(), 250);
    EXPECT_EQ(slider.cClassName(), "CustomDrawSlider");
    // It shares the class name, so the skin written for this suite styles it too.
    CustomTwoHandleSlider two;
    EXPECT_EQ(two.cClassName(), "CustomDrawSlider");
}

TEST_F(Sliders, PainterWritesGrooveAndHandleAndFillsSegments)
{
    CustomDrawSlider slider;
    // The pixel numbers below follow from this size: the groove runs from x = 2 to 208, and the 10
    // px handle sits at y = (30 - 10) / 2 = 10.
    slider.setFixedSize(210, 30);
    slider.cSetRange(0, 100);
    slider.show();
    slider.cSetValue(0);
    QImage image = paint(slider);
    // Being a reference, this shows the new geometry after each paint() below without being
    // fetched again.
    const CustomDrawSliderOption& o = option(slider);
    EXPECT_EQ(o.m_nGrooveStart, 2);
    EXPECT_EQ(o.m_nGrooveEnd, 2 + 209 - 3);
    // The handle (10 x 10) is centred on the groove start, kept inside x >= 0.
    EXPECT_EQ(o.m_rectHandle, QRect(0, 10, 10, 10));
    // The middle of the 4 px groove. At x = 100 the sample is far from the handle at either end,
    // so its green never gets into the colour checks.
    const int cy = 15;
    EXPECT_EQ(image.pixelColor(100, cy), QColor(Qt::blue)); // all add-page at position 0

    slider.cSetValue(100);
    image = paint(slider);
    EXPECT_EQ(image.pixelColor(100, cy), QColor(Qt::red));
    // At the right end the handle stops at the groove end minus its width.
    EXPECT_EQ(o.m_rectHandle.right(), o.m_nGrooveEnd - 1);

    // The value stays at 100, so the change from red to blue comes from the direction alone.
    slider.cSetReverse(true);
    image = paint(slider);
    EXPECT_EQ(image.pixelColor(100, cy), QColor(Qt::blue));
    // The painter leaves the slider's own background attribute as it was.
    EXPECT_TRUE(slider.cAttributeValue("BackgroundColor").isEmpty());
}

TEST_F(Sliders, ReleaseMovesTheHandleThereAndReports)
{
    CustomDrawSlider slider;
    slider.setFixedSize(210, 30);
    slider.cSetRange(0, 100);
    slider.show();
    // The groove's ends are only known after a paint, and the click below is aimed by them.
    paint(slider);
    QSignalSpy values(&slider, &CustomDrawSlider::valueChanged);
    QSignalSpy releases(&slider, &CustomDrawSlider::sliderRelease);
    const CustomDrawSliderOption& o = option(slider);
    // 2 + 206 / 2 = 105, exactly half of the groove, which is the value 50 in a range of 0 to 100.
    const int middle = o.m_nGrooveStart + (o.m_nGrooveEnd - o.m_nGrooveStart) / 2;
    // The click lands on the bare groove and not on the handle, so this slider jumps to where it
    // is clicked. Press and release together report one change and one release.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(middle, 15));
    EXPECT_EQ(slider.cValue(), 50);
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.at(0).at(0).toLongLong(), 50);
    EXPECT_EQ(releases.count(), 1);

    // Dragging the handle follows the mouse; past the end gives the maximum.
    paint(slider);
    // The handle has moved to the middle, so the press relies on the paint just before it for the
    // new rectangle.
    QTest::mousePress(&slider, Qt::LeftButton, {}, o.m_rectHandle.center());
    // A second spy, because the first already holds the click's signal.
    QSignalSpy moved(&slider, &CustomDrawSlider::valueChanged);
    // A move event names no button that changed, but gives the left one as held, which makes it a
    // drag. x = 500 is far outside the 210 px widget.
    QMouseEvent move(QEvent::MouseMove, QPointF(500, 15), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&slider, &move);
    EXPECT_EQ(slider.cValue(), 100);
    EXPECT_EQ(moved.count(), 1);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(500, 15));
    EXPECT_EQ(slider.cValue(), 100);
}

TEST_F(Sliders, MultiStageDragToTheEnd)
{
    CustomDrawSlider slider;
    slider.setFixedSize(310, 30);
    // Brings in the default stages, so 5000 is the first boundary and lies at a third of the
    // track.
    slider.cSetRange(0, 1000000);
    slider.cSetValue(5000);
    slider.show();
    paint(slider);
    const CustomDrawSliderOption& o = option(slider);
    EXPECT_NEAR(o.m_dHandlePos, 1.0 / 3, 1e-9);
    // The last pixel of the groove has to give the full maximum, although the last stage packs
    // 950000 values into a third of the track.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(o.m_nGrooveEnd, 15));
    EXPECT_EQ(slider.cValue(), 1000000);
}

TEST_F(Sliders, TwoHandlesReportTheHandleThatMoved)
{
    CustomTwoHandleSlider slider;
    slider.setFixedSize(210, 50);
    slider.cSetRange(0, 100);
    // The first value belongs to the first handle and the second to the second, whichever is
    // larger.
    slider.cInitValue(20, 80);
    slider.show();
    paint(slider);
    const CustomDrawSliderOption& o = option(slider);
    // Fatal, since the press below is aimed at the centre of this rectangle.
    ASSERT_FALSE(o.m_rectSecondHandle.isEmpty());
    QSignalSpy values(&slider, &CustomDrawSlider::valueChanged);
    // A click away from both handles moves nothing.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(105, o.m_rectHandle.bottom()));
    // x = 105 lies between the handles at 20 and 80. Unlike the single slider, this one does not
    // jump to a click on the groove.
    EXPECT_EQ(values.count(), 0);
    EXPECT_EQ(slider.cValue(), 20);

    // Copied, so that the point stays put when a later paint rewrites the rectangle.
    const QPoint grab = o.m_rectSecondHandle.center();
    QTest::mousePress(&slider, Qt::LeftButton, {}, grab);
    // Handles count from 0, so 1 is the second one.
    EXPECT_EQ(slider.cCurrentHandle(), 1);
    QMouseEvent move(QEvent::MouseMove,
        QPointF(o.m_nGrooveStart + (o.m_nGrooveEnd - o.m_nGrooveStart) / 2, grab.y()), Qt::NoButton,
        Qt::LeftButton, {});
    QApplication::sendEvent(&slider, &move);
    EXPECT_EQ(values.count(), 1);
    QTest::mouseRelease(&slider, Qt::LeftButton, {},
        QPoint(o.m_nGrooveStart + (o.m_nGrooveEnd - o.m_nGrooveStart) / 2, grab.y()));
    // The release may report the value once more, so at least one signal is asked for and the last
    // one is read.
    ASSERT_GE(values.count(), 1);
    EXPECT_EQ(values.last().at(0).toLongLong(), 50);
    EXPECT_EQ(slider.cSecondValue(), 50);
    EXPECT_EQ(slider.cValue(), 20);

    // The second handle is still the current one after the drag, and the step is 1.
    slider.cIncreaseCurrentHandle();
    EXPECT_EQ(slider.cSecondValue(), 51);
    // The second value may be the smaller one. Large and little go by size and not by handle, so
    // after the step they are 100 and 41.
    slider.cInitValue(100, 40);
    slider.cIncreaseCurrentHandle(); // the second handle, clamped to nothing more than the maximum
    EXPECT_EQ(slider.cSecondValue(), 41);
    EXPECT_EQ(slider.cLargeValue(), 100);
    EXPECT_EQ(slider.cLittleValue(), 41);

    // With both values equal, either setter could take either handle. Both take the first, and
    // setting the little value leaves the second at 30.
    slider.cInitValue(30, 30);
    slider.cSetLargeValue(60);
    EXPECT_EQ(slider.cValue(), 60);
    slider.cInitValue(30, 30);
    slider.cSetLittleValue(10);
    EXPECT_EQ(slider.cValue(), 10);
    EXPECT_EQ(slider.cSecondValue(), 30);
}

TEST_F(Sliders, TwoHandleBalloonsDoNotOverlap)
{
    CustomTwoHandleSlider slider;
    slider.setFixedSize(210, 50);
    slider.cSetRange(0, 100);
    // One value apart on a groove of 206 px puts the handles only about 2 px from each other, so
    // their balloons compete for the same space.
    slider.cInitValue(50, 51);
    slider.show();
    // Painted for the geometry it writes into the option; the picture itself is not examined.
    const QImage image = paint(slider);
    const CustomDrawSliderOption& o = option(slider);
    // Both handle rectangles reach up to the balloons.
    EXPECT_LT(o.m_rectHandle.top(), o.m_rectHandle.bottom() - 10);
    EXPECT_EQ(o.m_rectHandle.top(), o.m_rectSecondHandle.top());
    Q_UNUSED(image);
}

TEST_F(Sliders, KindsStartWithTheirSettings)
{
    CustomDotSlider dots;
    EXPECT_TRUE(option(dots).m_bShowTextTip);
    EXPECT_EQ(option(dots).m_nTextPosition, 1);
    EXPECT_EQ(option(dots).m_lstTextTip, (QStringList { "Low", "Middle", "High" }));
    EXPECT_EQ(option(dots).m_nWidgetType, int(Custom::DotSlider));
    dots.cSetDotCount(3);
    EXPECT_EQ(option(dots).m_nDotCount, 3);

    CustomProcessSlider process;
    EXPECT_TRUE(option(process).m_bShowToolTip);
    EXPECT_TRUE(option(process).m_bShowDot);
    // The dot's value comes first, then the handle's.
    process.cInitValue(70, 20);
    EXPECT_EQ(process.cDotValue(), 70);
    EXPECT_EQ(process.cHandleValue(), 20);
    process.resize(200, 40);
    process.show();
    paint(process);
    // The dot's place is kept in the field for the second handle, so 70 gives 0.7 there once the
    // slider has been painted.
    EXPECT_NEAR(option(process).m_dSecondHandlePos, 0.7, 1e-9);

    CustomTwoHandleSlider two;
    EXPECT_EQ(option(two).m_nCurrentHandle, 0);
    EXPECT_FALSE(two.sliderData()->m_bJumpOnClick);

    // An option of version 0 is not painted and nothing is written back.
    CustomDrawSlider plain;
    plain.resize(100, 20);
    // Set before the first paint, so the groove end still has its starting value of 0 afterwards
    // if the painter really did nothing.
    option(plain).version = 0;
    plain.show();
    paint(plain);
    EXPECT_EQ(option(plain).m_nGrooveEnd, 0);
}

TEST_F(Sliders, PlainSliderReportsReleaseAndFocus)
{
    CustomSlider slider(Qt::Horizontal);
    slider.resize(120, 20);
    slider.show();
    QSignalSpy save(&slider, &CustomSlider::SigSaveParam);
    QSignalSpy in(&slider, &CustomSlider::SigForceIn);
    QSignalSpy out(&slider, &CustomSlider::SigForceOut);
    // Records whether the slider was still held at the moment of the signal. The lambda runs
    // inside the emit, so it sees the state of that instant.
    bool downWhenSaved = false;
    QObject::connect(&slider, &CustomSlider::SigSaveParam, [&]() { downWhenSaved = slider.isSliderDown(); });
    slider.setValue(0);
    // At the minimum the handle is at the left edge, and y = 10 is half the widget's height.
    const QPoint handle(3, 10);
    QTest::mousePress(&slider, Qt::LeftButton, {}, handle);
    // Whether a press at this point takes hold of the handle depends on the style, so the state is
    // recorded here and compared, not assumed to be true.
    const bool pressedDown = slider.isSliderDown();
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, handle);
    EXPECT_EQ(save.count(), 1);
    EXPECT_EQ(downWhenSaved, pressedDown); // emitted before the slider's own release handling
    // The focus events are sent straight to the slider, so the test does not depend on its window
    // being active.
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(&slider, &focusIn);
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(&slider, &focusOut);
    EXPECT_EQ(in.count(), 1);
    EXPECT_EQ(out.count(), 1);
}
