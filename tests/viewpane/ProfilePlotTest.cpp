/*
 * Checks the profile plot widget from outside: how often its canvas repaints, which data points it
 * keeps, what its pointer label and highlight show, and how zooming, filter lines and vertex
 * removal respond. Nearly all of it runs on a ProfileScene, whose fixed axes make 10 pixels one
 * unit, so inputs and expected values can be given in axis units. A test feeds data or mouse
 * events, lets the event loop run where repaints or calls from another thread are pending, and
 * then reads the widget's accessors. The parameterised suites keep their inputs and expected
 * results together in small case structs.
 */
#include "PaintCounter.h"
#include "ProfileScene.h"

#include <QLabel>
#include <QSignalSpy>

#include <qwt_plot_curve.h>
#include <qwt_plot_magnifier.h>

#include <gtest/gtest.h>

#include <limits>
#include <thread>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Runs the event loop for the given time, then once more for what is still pending. Repaints and
// work handed over from another thread happen only while events are processed, so counts read
// without this would be too early.
void settle(int ms)
{
    QTest::qWait(ms);
    QCoreApplication::processEvents();
}

// A shown plot with nothing to do paints a few times and then stays idle;
// each data update asks for exactly one repaint of the canvas.
TEST(ProfilePlot, IdlePlotDoesNotRepaintAndOneUpdateRepaintsOnce)
{
    ProfileScene scene(50, 50, 500, 500);
    // The counter is made after the scene is shown and scaled, so the repaints of the construction
    // do not enter the count.
    PaintCounter paints(scene.plot.canvas());
    settle(200);
    const int settled = paints.count();
    settle(400);
    EXPECT_EQ(paints.count(), settled) << "the canvas keeps repainting while idle";
    EXPECT_LE(settled, 3);

    scene.plot.UpdateData({ 1, 2, 3 }, { 10, 20, 30 });
    settle(200);
    EXPECT_EQ(paints.count(), settled + 1);
    // The second wait catches a repaint that arrives late, which the first check alone would miss.
    settle(200);
    EXPECT_EQ(paints.count(), settled + 1);
}

// A store change on the model (from this thread or another) repaints the
// canvas once; the model does not depend on a canvas that repaints itself.
TEST(ProfilePlot, StoreChangeRepaintsTheCanvasOnce)
{
    ProfileScene scene(50, 50, 500, 500);
    PaintCounter paints(scene.plot.canvas());
    settle(200);
    const int settled = paints.count();
    CircleShape c;
    c.dCenterX = 10;
    c.dCenterY = 10;
    c.fRadius = 2;
    scene.model.AddCircle(c, true, 0);
    settle(100);
    EXPECT_EQ(paints.count(), settled + 1);

    // The join ends the store change before the wait starts. What is left for settle is the
    // repaint, which has to happen on the GUI thread, hence one more than after AddCircle.
    std::thread([&] { scene.model.ClearCircles(0); }).join();
    settle(100);
    EXPECT_EQ(paints.count(), settled + 2);
}

// What the highlight held at each repaint of the canvas.
class HighlightAtPaint : public QObject {
public:
    explicit HighlightAtPaint(DisplayProfileWidget& plot)
        : m_plot(plot)
    {
        // An event filter sees the paint event before the canvas handles it, so each entry records
        // the highlight as it stood when that repaint began.
        plot.canvas()->installEventFilter(this);
    }
    QVector<QPointF> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_plot.canvas() && event->type() == QEvent::Paint) {
            const QwtPlotCurve* curve = m_plot.PosCurve();
            // The size is checked before sample(0) is read. (-1, -1) stands for no highlight and
            // cannot be mistaken for a real one here, since the data of the test is positive.
            painted.append(curve != nullptr && curve->dataSize() == 1 ? curve->sample(0) : QPointF(-1, -1));
        }
        // Returning false passes the event on, so the canvas still paints as usual.
        return false;
    }

private:
    DisplayProfileWidget& m_plot;
};

// With the pointer over the canvas, each update repaints the canvas once,
// and that repaint already shows the highlight of the point now nearest.
TEST(ProfilePlot, UpdateUnderThePointerRepaintsOnceWithTheNewHighlight)
{
    ProfileScene scene(50, 50, 500, 500);
    // This moves the real cursor instead of sending a move event as scene.Move does, so the
    // pointer is still over the canvas when the updates arrive. At x = 3 it is equally far from
    // the points 2 and 4, and the one above, 4, is expected.
    QCursor::setPos(scene.plot.canvas()->mapToGlobal(scene.Pixel(3, 25)));
    settle(200);
    HighlightAtPaint paints(scene.plot);

    // Only the last value differs between the two rounds, so the key stays 4 while highlight and
    // text must change from 40 to 30. A highlight left over from the round before would fail the
    // second round.
    const struct {
        QVector<double> z;
        QPointF highlight;
        QString text;
    } updates[] = {
        { { 10, 20, 40 }, QPointF(4, 40), QStringLiteral("x:4(um)\nvalue:40(um)") },
        { { 10, 20, 30 }, QPointF(4, 30), QStringLiteral("x:4(um)\nvalue:30(um)") },
    };
    for (const auto& u : updates) {
        paints.painted.clear();
        scene.plot.UpdateData({ 1, 2, 4 }, u.z);
        settle(200);
        // This has to be an ASSERT: the next line reads element 0, which does not exist if no
        // repaint came.
        ASSERT_EQ(paints.painted.size(), 1) << u.text.toStdString();
        EXPECT_EQ(paints.painted[0], u.highlight);
        EXPECT_TRUE(scene.plot.PosLabel()->isVisible());
        EXPECT_EQ(scene.plot.PosLabel()->text(), u.text);
    }
    // The real pointer outlives the scene, so it is moved away from where the plot stood.
    QCursor::setPos(0, 0);
}

// One input for UpdateData with the expected map and the expected number of curve points. The two
// are separate because they can differ: points with equal x share one map key but stay separate in
// the curve.
struct LengthCase {
    const char* name;
    QVector<double> x;
    QVector<double> z;
    QMap<double, double> map;
    int curvePoints;
};

class ProfileUpdateData : public ::testing::TestWithParam<LengthCase> { };

// Only the common length is read, and points whose x or value is not finite
// stay out of the map and the curve.
TEST_P(ProfileUpdateData, ReadsOnlyFinitePairsOfTheCommonLength)
{
    const LengthCase& c = GetParam();
    ProfileScene scene(50, 50, 500, 500);
    // The scene has already loaded the point (0, 0). No expected map contains the key 0, so each
    // case also shows that an update replaces the old data and does not add to it.
    scene.plot.UpdateData(c.x, c.z);
    EXPECT_EQ(scene.plot.ProfileMap(), c.map);
    EXPECT_EQ(static_cast<int>(scene.plot.ProfileCurve()->dataSize()), c.curvePoints);
}

// In "sameXLaterWins" the pairs (1, 10) and (1, 15) leave one key with 15, so the map has 2
// entries and the curve 3 points. In "notFinite" the second, third and fifth pairs drop out, the
// third because of its value alone, which leaves (1, 10) and (4, 40).
INSTANTIATE_TEST_SUITE_P(Cases, ProfileUpdateData,
    ::testing::Values(LengthCase { "longerX", { 1, 2, 3, 4, 5, 6, 7, 8 }, { 10, 20, 30 },
                          { { 1, 10 }, { 2, 20 }, { 3, 30 } }, 3 },
        LengthCase { "longerZ", { 1, 2 }, { 10, 20, 30, 40, 50 }, { { 1, 10 }, { 2, 20 } }, 2 },
        LengthCase { "sameXLaterWins", { 1, 1, 2 }, { 10, 15, 20 }, { { 1, 15 }, { 2, 20 } }, 3 },
        LengthCase {
            "notFinite", { 1, kNaN, 3, 4, kInf }, { 10, 20, kInf, 40, 50 }, { { 1, 10 }, { 4, 40 } }, 2 }),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

// Values that are not numbers do not reach the automatic scales.
TEST(ProfilePlot, AutomaticScalesIgnoreValuesThatAreNotFinite)
{
    // A bare widget is used here because ProfileScene fixes its axes with setAxisScale, which
    // turns automatic scaling off.
    DisplayProfileWidget plot;
    plot.resize(600, 500);
    plot.show();
    QTest::qWaitForWindowExposed(&plot);
    plot.UpdateData({ 1, 2, kNaN, 4 }, { 10, kInf, 30, 40 });
    const QwtInterval y = plot.axisInterval(QwtPlot::yLeft);
    EXPECT_TRUE(std::isfinite(y.minValue()) && std::isfinite(y.maxValue()));
    // The largest finite value is 40, so an upper end above 100 would mean that something else had
    // stretched the scale.
    EXPECT_LE(y.maxValue(), 100.0);
    EXPECT_TRUE(std::isfinite(plot.axisInterval(QwtPlot::xBottom).width()));
}

// The fields text and highlight are read only when shown is true; the hidden cases leave them
// empty.
struct LabelCase {
    const char* name;
    QVector<double> x;
    QVector<double> z;
    double pointerX;
    bool shown;
    QString text;
    QPointF highlight;
};

class ProfileLabel : public ::testing::TestWithParam<LabelCase> { };

// The label follows the pointer over the canvas and names the nearest
// profile point; on a tie the one above wins.
TEST_P(ProfileLabel, NamesTheNearestPoint)
{
    const LabelCase& c = GetParam();
    ProfileScene scene(50, 50, 500, 500);
    scene.plot.UpdateData(c.x, c.z);
    scene.Move(c.pointerX, 25);
    QLabel* label = scene.plot.PosLabel();
    EXPECT_EQ(label->isVisible(), c.shown);
    // The highlight curve exists exactly when the label is visible, so callers have to expect a
    // null PosCurve.
    EXPECT_EQ(scene.plot.PosCurve() != nullptr, c.shown);
    if (c.shown) {
        EXPECT_EQ(label->text(), c.text);
        ASSERT_NE(scene.plot.PosCurve(), nullptr);
        EXPECT_EQ(scene.plot.PosCurve()->sample(0), c.highlight);
    }
}

// With the view at 0 to 50, pointer 3 ties between 2 and 4 and takes 4, and pointer 1 lies left of
// all data and takes the first key, 4. Pointer 3.9 is nearest to 4, but its value 400 is above the
// view, so nothing is shown rather than the next point that would fit. Keys 60 and 70 are outside
// the view altogether.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileLabel,
    ::testing::Values(LabelCase { "tieTakesTheKeyAbove", { 1, 2, 4 }, { 10, 20, 40 }, 3, true,
                          QStringLiteral("x:4(um)\nvalue:40(um)"), QPointF(4, 40) },
        LabelCase { "leftOfTheData", { 4, 6 }, { 10, 20 }, 1, true, QStringLiteral("x:4(um)\nvalue:10(um)"),
            QPointF(4, 10) },
        LabelCase { "valueOutsideTheView", { 1, 2, 4 }, { 10, 20, 400 }, 3.9, false, QString(), QPointF() },
        LabelCase { "noPointInView", { 60, 70 }, { 10, 20 }, 3, false, QString(), QPointF() }),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST(ProfilePlot, EmptyVectorsHideTheLabelAndKeepTheScales)
{
    ProfileScene scene(50, 50, 500, 500);
    scene.plot.UpdateData({ 1, 2, 4 }, { 10, 20, 40 });
    scene.Move(3, 25);
    // The label has to be visible first; otherwise its absence after the empty update would prove
    // nothing.
    ASSERT_TRUE(scene.plot.PosLabel()->isVisible());
    scene.plot.UpdateData({}, {});
    EXPECT_FALSE(scene.plot.PosLabel()->isVisible());
    EXPECT_EQ(scene.plot.PosCurve(), nullptr);
    EXPECT_EQ(scene.plot.axisInterval(QwtPlot::xBottom).maxValue(), 50.0);
    EXPECT_EQ(scene.plot.axisInterval(QwtPlot::yLeft).maxValue(), 50.0);
}

TEST(ProfilePlot, ZoomNeedsTheMagnifier)
{
    ProfileScene scene(50, 50, 500, 500);
    scene.plot.UpdateData({ 1, 2, 4 }, { 10, 20, 40 });
    scene.plot.ZoomIn();
    scene.plot.ZoomOut();
    EXPECT_EQ(scene.plot.axisInterval(QwtPlot::xBottom).width(), 50.0);
    EXPECT_EQ(scene.plot.Magnifier(), nullptr);
    EXPECT_EQ(scene.plot.Panner(), nullptr);

    scene.plot.SetImageEditType(DisplayProfileWidget::PROFILE_EDIT_ALL);
    ASSERT_NE(scene.plot.Magnifier(), nullptr);
    EXPECT_NE(scene.plot.Panner(), nullptr);
    scene.plot.ZoomIn();
    // One step in divides the visible width by 1.1, so 50 becomes about 45.45, and one step out
    // multiplies it back to 50. The tolerance covers the rounding of the two steps.
    EXPECT_NEAR(scene.plot.axisInterval(QwtPlot::xBottom).width(), 50.0 / 1.1, 1e-9);
    scene.plot.ZoomOut();
    EXPECT_NEAR(scene.plot.axisInterval(QwtPlot::xBottom).width(), 50.0, 1e-9);

    // Changing to the pan type takes the magnifier away again, so a pointer obtained from
    // Magnifier() must not be kept across a change of type.
    scene.plot.SetImageEditType(DisplayProfileWidget::PROFILE_EDIT_PAN);
    EXPECT_EQ(scene.plot.Magnifier(), nullptr);
    EXPECT_EQ(scene.plot.GetImageEditType(), DisplayProfileWidget::PROFILE_EDIT_PAN);
}

// The fields leftX and rightX matter only when points is 2, that is, when the lines are drawn.
struct FilterCase {
    const char* name;
    bool enabled;
    float left;
    float right;
    int points;
    double leftX;
    double rightX;
};

class ProfileFilterLines : public ::testing::TestWithParam<FilterCase> { };

TEST_P(ProfileFilterLines, FollowTheRegionAsGiven)
{
    const FilterCase& c = GetParam();
    ProfileScene scene(50, 50, 500, 500);
    // Lines at 3 and 7 are set up first, so that every case starts from existing lines. Switching
    // off then has to empty the curves, and a range of 0 to 0 has to leave 3 and 7 in place.
    scene.plot.SetDrawFilterRegionEnable(true);
    scene.plot.SetFilterRegionRange(3, 7);
    scene.plot.UpdateData({ 1, 2 }, { 10, 500 });
    scene.plot.SetDrawFilterRegionEnable(c.enabled);
    scene.plot.SetFilterRegionRange(c.left, c.right);
    scene.plot.UpdateData({ 1, 2 }, { 10, 500 });
    ASSERT_EQ(static_cast<int>(scene.plot.FilterLeftCurve()->dataSize()), c.points);
    ASSERT_EQ(static_cast<int>(scene.plot.FilterRightCurve()->dataSize()), c.points);
    if (c.points == 2) {
        EXPECT_EQ(scene.plot.FilterLeftCurve()->sample(0).x(), c.leftX);
        EXPECT_EQ(scene.plot.FilterRightCurve()->sample(1).x(), c.rightX);
        // Each line is vertical and has two points, the lower end first. For the data values 10
        // and 500 it runs from -200 to 600, beyond the data on both sides.
        EXPECT_EQ(scene.plot.FilterLeftCurve()->sample(0).y(), -200.0);
        EXPECT_EQ(scene.plot.FilterLeftCurve()->sample(1).y(), 600.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileFilterLines,
    ::testing::Values(FilterCase { "disabledEmpty", false, 3, 7, 0, 0, 0 },
        FilterCase { "leftAboveRightAsGiven", true, 8, 2, 2, 8, 2 },
        FilterCase { "bothZeroKeepsTheLines", true, 0, 0, 2, 3, 7 }),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(ProfilePlot, RightClickDropsTheLastVertexOfAnOpenPolygon)
{
    ProfileScene scene(50, 50, 500, 500);
    // Drawing needs a maximum above 0; at 0 the clicks below would add no vertices.
    scene.model.SetMaxDragDrawNum(10);
    scene.model.SetMouseDrawShape(DRAW_POLYGON);
    // With no polygon begun, a right click must neither start one nor take the count below 0.
    scene.Mouse(QEvent::MouseButtonPress, 5, 5, Qt::RightButton);
    scene.Mouse(QEvent::MouseButtonRelease, 5, 5, Qt::RightButton);
    EXPECT_EQ(scene.model.DrawingPolygonVertexCount(), 0);
    scene.Click(5, 5);
    scene.Click(10, 5);
    ASSERT_EQ(scene.model.DrawingPolygonVertexCount(), 2);
    // The click is away from both vertices: what it removes is the last one added, not the one
    // nearest to the pointer.
    scene.Mouse(QEvent::MouseButtonPress, 20, 20, Qt::RightButton);
    scene.Mouse(QEvent::MouseButtonRelease, 20, 20, Qt::RightButton);
    EXPECT_EQ(scene.model.DrawingPolygonVertexCount(), 1);
}

TEST(ProfilePlot, PressIsRelayedAndRegionCheckNeedsPointsInEveryRectangle)
{
    ProfileScene scene(50, 50, 500, 500);
    QSignalSpy presses(&scene.plot, &DisplayProfileWidget::SigMousePress);
    scene.Click(5, 5);
    EXPECT_EQ(presses.count(), 1);
    scene.plot.UpdateData({ 1, 2, 4 }, { 10, 20, 40 });
    // The first rectangle covers x 0 to 2 and y 5 to 15 and holds (1, 10); the second covers 3 to
    // 5 and 30 to 50 and holds (4, 40). One rectangle without a point makes the answer false, and
    // so does an empty list.
    EXPECT_TRUE(scene.plot.CheckIsTherePointInRegion({ QRectF(0, 5, 2, 10), QRectF(3, 30, 2, 20) }));
    EXPECT_FALSE(scene.plot.CheckIsTherePointInRegion({ QRectF(0, 5, 2, 10), QRectF(10, 0, 2, 2) }));
    EXPECT_FALSE(scene.plot.CheckIsTherePointInRegion({}));
}

// From another thread the data is handed to the GUI thread.
TEST(ProfilePlot, UpdateFromAnotherThreadArrivesOnTheGuiThread)
{
    ProfileScene scene(50, 50, 500, 500);
    // The thread and its temporary vectors are gone before settle runs, so the hand-over has to
    // hold the data itself.
    std::thread([&] { scene.plot.UpdateData({ 1, 2 }, { 3, 4 }); }).join();
    settle(50);
    EXPECT_EQ(scene.plot.ProfileMap(), (QMap<double, double> { { 1, 3 }, { 2, 4 } }));
    EXPECT_EQ(static_cast<int>(scene.plot.ProfileCurve()->dataSize()), 2);
}

} // namespace
