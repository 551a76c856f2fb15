/*
 * Exercises the shape storage, painting counts and coordinate helpers of DisplayZoomShapeWidget.
 * The fixture-based tests share one pattern: write shapes into a numbered group, read them back
 * through a getter or a snapshot, and watch a paint counter to see whether the view was redrawn.
 * Paints arrive through the event loop, so a counter reading means something only after a wait.
 * The remaining tests call static helpers and free functions with tables of inputs and expected
 * results, covering zero-sized devices, NaN, infinity and huge values. Pixel figures in the
 * fixture tests depend on the view being 200 x 100.
 */
#include "DisplayZoomShapeWidget.h"
#include "PaintCounter.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// An arbitrary group key. Tests that also use small keys such as 1 and 2 rely on it being
// different from them.
constexpr int kGroup = 0x1001;
// NaN compares false with everything, so a range check written as "reject if below or above" would
// let it through; several tables include it for that reason.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// A shown 200 x 100 shape view in a viewport of its own size.
class ShapeStore : public ::testing::Test {
protected:
    // The view fills its parent exactly, so a fraction of 0.5 is pixel 100 across and 50 down. The
    // counter is attached last, after the event loop has run, so that the paints caused by showing
    // the window are not counted.
    void SetUp() override
    {
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(200, 100);
        m_view = new DisplayZoomShapeWidget(m_parent.get());
        m_view->setGeometry(0, 0, 200, 100);
        m_parent->show();
        settle();
        m_paints = std::make_unique<PaintCounter>(m_view);
    }

    // Runs the event loop for 30 ms, which lets queued repaints be delivered. Without it a counter
    // would be read before the paint had happened.
    static void settle() { QTest::qWait(30); }

    // Resets the counter and then waits, so the result covers the paints delivered during the
    // wait. A repaint queued by the call just before this one falls into that period and is
    // counted.
    int paintsAfter()
    {
        m_paints->reset();
        settle();
        return m_paints->count();
    }

    std::unique_ptr<QWidget> m_parent;
    // Owned by m_parent through Qt's parent-child link, so it is not deleted here. Members are
    // destroyed in reverse order: the counter goes first, while the view it watches still exists,
    // and the parent then deletes the view.
    DisplayZoomShapeWidget* m_view = nullptr;
    std::unique_ptr<PaintCounter> m_paints;
};

// Builds a zigzag: x grows by 0.1 per vertex from 0.1 and y alternates between 0.2 and 0.6. With 3
// vertices it gives (0.1, 0.2), (0.2, 0.6), (0.3, 0.2). The coordinates stay inside the unit
// square for up to 9 vertices, and 0 gives an empty polygon.
PolygonShape polygon(int vertices)
{
    PolygonShape p;
    for (int i = 0; i < vertices; ++i) {
        p.vecPoints.append(QPointF(0.1 + 0.1 * i, i % 2 == 0 ? 0.2 : 0.6));
    }
    return p;
}

// Takes fractions of the view for position and size, and degrees for the angle. The values are
// stored without a check, so tests can also pass NaN or 1e300 through it.
RectShape rect(double x, double y, double w, double h, float angle = 0.0f)
{
    RectShape r;
    r.dX = x;
    r.dY = y;
    r.dWidth = w;
    r.dHeight = h;
    r.fAngle = angle;
    return r;
}

// The three-vertex rule belongs to the Add calls: a single polygon is refused with false, while a
// batch drops its short members and keeps the others. SetPolygons applies no such rule.
TEST_F(ShapeStore, PolygonsNeedThreeVertices)
{
    settle();
    m_paints->reset();
    // Asks for a repaint with true, so the zero paints that follow come from the refusal and not
    // from the flag.
    EXPECT_FALSE(m_view->AddPolygon(polygon(2), true, kGroup));
    EXPECT_EQ(paintsAfter(), 0) << "a refused polygon does not repaint";
    QVector<PolygonShape> out;
    m_view->GetPolygons(out, kGroup);
    EXPECT_TRUE(out.isEmpty());

    m_view->SetPolygons({ polygon(2) }, true, kGroup);
    m_view->GetPolygons(out, kGroup);
    ASSERT_EQ(out.size(), 1) << "SetPolygons stores the vector as given";
    EXPECT_EQ(out[0].vecPoints.size(), 2);

    EXPECT_TRUE(m_view->AddPolygon(polygon(3), true, kGroup));
    m_paints->reset();
    m_view->AddPolygons({ polygon(1), polygon(4), polygon(0), polygon(5) }, false, kGroup);
    m_view->GetPolygons(out, kGroup);
    // Two polygons were there before the batch, one of 2 vertices and one of 3. From the batch of
    // 1, 4, 0 and 5 vertices two survive, giving 2 + 2 = 4, with the survivors in their original
    // order at indexes 2 and 3.
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[2].vecPoints.size(), 4);
    EXPECT_EQ(out[3].vecPoints.size(), 5);
}

TEST_F(ShapeStore, GroupsAreSeparate)
{
    PointShape p;
    p.dX = 0.25;
    m_view->AddPoint(p, false, 1);
    m_view->AddPoints({ p, p }, false, 2);
    QVector<PointShape> one;
    QVector<PointShape> two;
    QVector<PointShape> never;
    m_view->GetPoints(one, 1);
    m_view->GetPoints(two, 2);
    // Reading a group that was never written must yield an empty vector and not fail.
    m_view->GetPoints(never, 77);
    EXPECT_EQ(one.size(), 1);
    EXPECT_EQ(two.size(), 2);
    EXPECT_TRUE(never.isEmpty());
    // Setting an empty vector is a way to empty a group, and it must leave group 1 as it was.
    m_view->SetPoints({}, false, 2);
    // The vector still holds the two points of the earlier read, so finding it empty afterwards
    // also shows that the getter replaces the contents of its argument instead of appending.
    m_view->GetPoints(two, 2);
    EXPECT_TRUE(two.isEmpty());
    m_view->GetPoints(one, 1);
    EXPECT_EQ(one.size(), 1);
}

// One row for CheckRectIsOut: the rectangle in fractions, its angle in degrees, the device size in
// pixels, and whether some part is expected to lie outside.
struct OutCase {
    const char* name;
    double x, y, w, h;
    float angle;
    int devW, devH;
    bool out;
};

// The turn has to be worked out in pixels, not in fractions. The rectangle at (0.4, 0.1) of size
// 0.2 x 0.2 is 20 x 20 on a 100 x 100 device; turned by 45 degrees it reaches 14.1 pixels up from
// its centre at y = 20 and stays inside. On 400 x 100 it is 80 x 20, reaches 35.4 pixels up and
// leaves the top.
TEST(CheckRectIsOut, Table)
{
    // Touching an edge still counts as inside. Values that cannot be compared or are far too large
    // count as out, whereas a device without width makes the answer false even for a rectangle
    // past the edge.
    const OutCase cases[] = {
        { "reaches past the right edge", 0.9, 0.4, 0.2, 0.2, 0.0f, 100, 100, true },
        { "inside, turned by 45 degrees", 0.4, 0.4, 0.2, 0.2, 45.0f, 100, 100, false },
        { "whole image turned by 10 degrees", 0.0, 0.0, 1.0, 1.0, 10.0f, 100, 100, true },
        { "whole image unturned", 0.0, 0.0, 1.0, 1.0, 0.0f, 100, 100, false },
        { "touching the top, unturned", 0.4, 0.0, 0.2, 0.2, 0.0f, 100, 100, false },
        { "touching the top, turned by 45 degrees", 0.4, 0.0, 0.2, 0.2, 45.0f, 100, 100, true },
        { "near the top, turned by 45 degrees", 0.4, 0.1, 0.2, 0.2, 45.0f, 100, 100, false },
        { "near the top of a wide device, turned", 0.4, 0.1, 0.2, 0.2, 45.0f, 400, 100, true },
        { "no device", 0.9, 0.4, 0.2, 0.2, 0.0f, 0, 100, false },
        { "NaN left", kNan, 0.4, 0.2, 0.2, 0.0f, 100, 100, true },
        { "huge width", 0.1, 0.1, 1e300, 0.2, 0.0f, 100, 100, true },
        { "NaN angle", 0.4, 0.4, 0.2, 0.2, std::numeric_limits<float>::quiet_NaN(), 100, 100, true },
    };
    for (const OutCase& c : cases) {
        EXPECT_EQ(DisplayZoomShapeWidget::CheckRectIsOut(QRectF(c.x, c.y, c.w, c.h), c.angle, c.devW, c.devH),
            c.out)
            << c.name;
    }
}

// With the last argument true, a single bad rectangle rejects the entire call: nothing is stored
// and no repaint follows, though the flag asks for one. With it false, the same rectangles are
// stored unchecked.
TEST_F(ShapeStore, CheckedRectanglesAreRefusedWhole)
{
    // The first rectangle fits; the second runs from 0.9 to 1.1 and does not. The pair shows that
    // the good one is not stored on its own.
    const QVector<RectShape> mixed = { rect(0.1, 0.1, 0.2, 0.2), rect(0.9, 0.4, 0.2, 0.2) };
    settle();
    m_paints->reset();
    EXPECT_FALSE(m_view->AddRects(mixed, true, kGroup, true));
    EXPECT_FALSE(m_view->AddRect(rect(kNan, 0.1, 0.2, 0.2), true, kGroup, true));
    EXPECT_EQ(paintsAfter(), 0);
    QVector<RectShape> out;
    m_view->GetRects(out, kGroup);
    EXPECT_TRUE(out.isEmpty());

    EXPECT_TRUE(m_view->AddRects(mixed, true, kGroup, false));
    m_view->GetRects(out, kGroup);
    EXPECT_EQ(out.size(), 2);
    // On 200 x 100 this rectangle is 40 x 20 pixels with its centre at y = 20. Turned by 45
    // degrees it reaches (20 + 10) * 0.707 = 21.2 pixels up, which ends 1.2 pixels above the view.
    EXPECT_FALSE(m_view->SetRects({ rect(0.4, 0.1, 0.2, 0.2, 45.0f) }, false, kGroup, true))
        << "on the 2:1 view the turned rectangle reaches past the top";
    EXPECT_TRUE(m_view->SetRects({ rect(0.4, 0.4, 0.2, 0.2, 10.0f) }, false, kGroup, true));
    m_view->GetRects(out, kGroup);
    // The accepted SetRects replaced the two rectangles stored before, so one remains. The refused
    // SetRects just before it had changed nothing.
    EXPECT_EQ(out.size(), 1);
}

// UpdateRect looks rectangles up by their nDrawID, not by index. It changes each match, leaves the
// group alone when nothing matches, and keeps the stored id instead of taking the one in the
// replacement.
TEST_F(ShapeStore, UpdateRectById)
{
    RectShape a = rect(0.1, 0.1, 0.1, 0.1);
    a.nDrawID = 4;
    RectShape b = rect(0.2, 0.2, 0.1, 0.1);
    b.nDrawID = 5;
    // Id 4 is stored twice on purpose, with id 5 between the two, to show that the search does not
    // end at the first match.
    m_view->SetRects({ a, b, a }, false, kGroup, false);

    RectShape replacement = rect(0.5, 0.5, 0.3, 0.3);
    // An id that differs from the one searched for. If it were copied along, the entry would read
    // 99 and later updates by id 4 would no longer find it.
    replacement.nDrawID = 99;
    m_view->UpdateRect(7, replacement, false, kGroup);
    QVector<RectShape> out;
    m_view->GetRects(out, kGroup);
    EXPECT_DOUBLE_EQ(out[0].dX, 0.1);
    EXPECT_DOUBLE_EQ(out[1].dX, 0.2);
    EXPECT_DOUBLE_EQ(out[2].dX, 0.1);

    m_view->UpdateRect(4, replacement, false, kGroup);
    m_view->GetRects(out, kGroup);
    EXPECT_DOUBLE_EQ(out[0].dX, 0.5);
    EXPECT_EQ(out[0].nDrawID, 4);
    EXPECT_DOUBLE_EQ(out[1].dX, 0.2);
    EXPECT_DOUBLE_EQ(out[2].dWidth, 0.3);
    EXPECT_EQ(out[2].nDrawID, 4);
}

// The angles handed in, in degrees, and the end angle expected in the store after whole turns have
// been added.
struct ArcCase {
    const char* name;
    float start;
    float end;
    float stored;
};

// An end angle below the start is raised by full turns until it is not below it: 30 becomes 390
// for a start of 300, and -700 becomes -700 + 720 = 20 for a start of 10. Equal angles stay equal
// and do not become a full circle.
TEST_F(ShapeStore, ArrayArcsRunUpward)
{
    const ArcCase cases[] = {
        { "300 to 30", 300.0f, 30.0f, 390.0f },
        { "10 to -700", 10.0f, -700.0f, 20.0f },
        { "already upward", 0.0f, 270.0f, 270.0f },
        { "equal", 45.0f, 45.0f, 45.0f },
    };
    for (const ArcCase& c : cases) {
        CircleArrayShape arc;
        arc.fStartAngle = c.start;
        arc.fEndAngle = c.end;
        m_view->AddArrayCircle(arc, false, 1);
        m_view->AddArrayCircles({ arc }, false, 2);
        m_view->SetArrayCircles({ arc }, false, 3);
        // Each of the three entry points writes its own group, so all of them are held to the same
        // rule. Groups 1 and 2 grow by one arc per case while group 3 is replaced, hence the look
        // at the last element.
        for (int group : { 1, 2, 3 }) {
            QVector<CircleArrayShape> out;
            m_view->GetArrayCircles(out, group);
            ASSERT_FALSE(out.isEmpty());
            EXPECT_FLOAT_EQ(out.last().fEndAngle, c.stored) << c.name << ", group " << group;
        }
    }

    // Angles where 360 is lost in the rounding, or infinite: stored without
    // hanging, the huge one running upward.
    CircleArrayShape huge;
    // In float, 1e30 + 360 is still 1e30, so adding turns one at a time would never reach the
    // start.
    huge.fStartAngle = 1e30f;
    huge.fEndAngle = 0.0f;
    CircleArrayShape infinite;
    infinite.fStartAngle = std::numeric_limits<float>::infinity();
    infinite.fEndAngle = 0.0f;
    m_view->SetArrayCircles({ huge, infinite }, false, 4);
    QVector<CircleArrayShape> out;
    m_view->GetArrayCircles(out, 4);
    ASSERT_EQ(out.size(), 2);
    EXPECT_GE(out[0].fEndAngle, out[0].fStartAngle);
    // No finite end can be raised to an infinite start, so the end stays as it was given.
    EXPECT_FLOAT_EQ(out[1].fEndAngle, 0.0f);
}

// ClearShapes empties the ordinary shapes of one group and repaints only if told to. It leaves
// other groups and the point-cloud marks alone; those marks have their own Clear call.
TEST_F(ShapeStore, ClearsAndRepaints)
{
    m_view->AddPoint(PointShape(), false, kGroup);
    m_view->SetPointClout({ PointShape(), PointShape() }, false, kGroup);
    m_view->AddLine(LineShape(), false, kGroup);
    m_view->AddCircle(CircleShape(), false, kGroup);
    m_view->AddArrayRect(RectArrayShape(), false, kGroup);
    m_view->AddAnnulus(AnnulusShape(), false, kGroup);
    m_view->AddString(StringShape(), false, kGroup);
    m_view->AddRect(RectShape(), false, kGroup, false);
    // A point in a second group, there to show that clearing kGroup does not reach it.
    m_view->AddPoint(PointShape(), false, 2);
    settle();

    m_paints->reset();
    m_view->ClearShapes(false, kGroup);
    EXPECT_EQ(paintsAfter(), 0);
    QVector<PointShape> points;
    m_view->GetPoints(points, kGroup);
    EXPECT_TRUE(points.isEmpty());
    QVector<LineShape> lines;
    m_view->GetLines(lines, kGroup);
    EXPECT_TRUE(lines.isEmpty());
    QVector<AnnulusShape> annuluses;
    m_view->GetAnnuluses(annuluses, kGroup);
    EXPECT_TRUE(annuluses.isEmpty());
    m_view->GetPoints(points, 2);
    EXPECT_EQ(points.size(), 1) << "other groups stay";
    // The snapshot gives access to the stores by kind and group, here used for the point cloud,
    // the strings and the rectangle arrays.
    const DisplayZoomShapeWidget::ShapeSnapshot shapes = m_view->TakeShapeSnapshot();
    EXPECT_EQ(shapes.pointCloud.value(kGroup).size(), 2) << "point-cloud marks stay";
    EXPECT_TRUE(shapes.strings.value(kGroup).isEmpty());
    EXPECT_TRUE(shapes.arrayRects.value(kGroup).isEmpty());

    // Each Clear repaints, even of an empty vector.
    using Clear = void (DisplayZoomShapeWidget::*)(int);
    const Clear clears[] = {
        &DisplayZoomShapeWidget::ClearPoints,
        &DisplayZoomShapeWidget::ClearLines,
        &DisplayZoomShapeWidget::ClearStrings,
        &DisplayZoomShapeWidget::ClearCircles,
        &DisplayZoomShapeWidget::ClearArrayCircles,
        &DisplayZoomShapeWidget::ClearRects,
        &DisplayZoomShapeWidget::ClearArrayRects,
        &DisplayZoomShapeWidget::ClearPolygons,
        &DisplayZoomShapeWidget::ClearPointCloud,
    };
    // Most of these stores are already empty after ClearShapes, so a Clear that skipped the
    // repaint when it had nothing to remove would fail here. The count is checked as at least one
    // because other paints may arrive during the wait.
    for (Clear clear : clears) {
        m_paints->reset();
        (m_view->*clear)(kGroup);
        settle();
        EXPECT_GE(m_paints->count(), 1);
    }
    EXPECT_TRUE(m_view->TakeShapeSnapshot().pointCloud.value(kGroup).isEmpty());

    m_paints->reset();
    m_view->ClearShapes(true, kGroup);
    settle();
    EXPECT_GE(m_paints->count(), 1);
}

// Shapes with coordinates that cannot become pixels are kept as given, and
// painting passes them by.
TEST_F(ShapeStore, UnconvertibleShapesAreKeptAndSkipped)
{
    const double inf = std::numeric_limits<double>::infinity();
    PointShape good;
    PointShape bad;
    bad.dX = kNan;
    PointShape far;
    far.dY = 1e300;
    // One of the three points can be drawn: the second has a NaN x and the third a y of 1e300,
    // which is finite but far beyond the range of an int pixel.
    m_view->AddPoints({ good, bad, far }, false, kGroup);

    LineShape line;
    line.dX1 = 0;
    line.dY1 = 0;
    line.dX2 = inf;
    line.dY2 = 1;
    m_view->AddLine(line, false, kGroup);
    m_view->AddRect(rect(0.1, 0.1, 1e300, 0.2), false, kGroup, false);
    m_view->AddRect(rect(0.1, 0.1, 0.2, 0.2), false, kGroup, false);
    PolygonShape poly = polygon(3);
    // One bad vertex out of three makes painting skip the whole polygon and not just that corner.
    poly.vecPoints[1] = QPointF(kNan, 0.5);
    m_view->AddPolygon(poly, false, kGroup);
    CircleShape circle;
    circle.fRadius = std::numeric_limits<float>::infinity();
    m_view->AddCircle(circle, false, kGroup);
    RectArrayShape array;
    array.dWidth = -1e200;
    m_view->AddArrayRect(array, false, kGroup);
    CircleArrayShape arc;
    arc.dCenterX = kNan;
    // Count and element size are usable, so the NaN centre is what makes this array impossible to
    // draw.
    arc.nElementCount = 3;
    arc.nElementWidth = 4;
    arc.nElementHeight = 4;
    m_view->AddArrayCircle(arc, false, kGroup);
    StringShape text;
    text.bImageCoordinate = true;
    text.dX = 1e200;
    m_view->AddString(text, false, kGroup);

    QVector<PointShape> points;
    m_view->GetPoints(points, kGroup);
    ASSERT_EQ(points.size(), 3);
    EXPECT_TRUE(std::isnan(points[1].dX));
    EXPECT_EQ(points[2].dY, 1e300);
    QVector<RectShape> rects;
    m_view->GetRects(rects, kGroup);
    ASSERT_EQ(rects.size(), 2);

    // repaint() paints at once, unlike a queued update, so the two counts can be read on the next
    // lines and belong to this paint.
    m_view->repaint();
    EXPECT_EQ(m_view->LastPaintedShapeCount(), 2) << "the good point and the good rectangle";
    // Two points, the line, the wide rectangle, the polygon, the circle, the rectangle array, the
    // arc array and the text make 9. An array counts as one shape however many elements it asks
    // for.
    EXPECT_EQ(m_view->LastSkippedShapeCount(), 9);

    // A value no successful conversion here would produce. It must survive both failed calls,
    // which shows that the output is written only on success.
    QPoint pixel(-7, -7);
    EXPECT_FALSE(m_view->GetVirtualPointPos(QPointF(kNan, 0.5), pixel));
    EXPECT_FALSE(m_view->GetVirtualPointPos(QPointF(0.5, 1e300), pixel));
    EXPECT_EQ(pixel, QPoint(-7, -7));
    // The static helpers have no success flag, so they answer unusable input with a zero point or
    // a null rectangle.
    EXPECT_EQ(DisplayZoomShapeWidget::UnnormalizePoint(QPointF(inf, 0.5), 200, 100), QPoint());
    EXPECT_TRUE(DisplayZoomShapeWidget::UnnormalizeRect(QRectF(0.1, kNan, 0.2, 0.2), 200, 100).isNull());
    QVector<QRectF> cells;
    DisplayZoomShapeWidget::CalcRectInsideRects(array, 200, 100, cells);
    DisplayZoomShapeWidget::CalcCircleBorderRects(arc, 200, 100, cells);
    EXPECT_TRUE(cells.isEmpty());
}

// A rectangle in fractions, the device size, and the exact pixel rectangle expected from it.
struct PixelCase {
    const char* name;
    QRectF normalised;
    int w, h;
    QRect pixels;
};

// Conversion drops the fraction but must absorb floating-point error first. 100 * 0.57 is slightly
// below 57 in double and still has to give 57, while 0.666 of 10 is 6.66 and gives 6, not 7, so
// rounding to nearest would be wrong too.
TEST(CoordinateHelpers, UnnormalizeRect)
{
    const PixelCase cases[] = {
        { "0.57 of 100 is 57", QRectF(0.57, 0.57, 0.1, 0.1), 100, 100, QRect(57, 57, 10, 10) },
        { "plain", QRectF(0.25, 0.5, 0.5, 0.25), 200, 100, QRect(50, 50, 100, 25) },
        { "truncated toward zero", QRectF(0.333, 0.666, 0.1, 0.1), 10, 10, QRect(3, 6, 1, 1) },
        { "zero device", QRectF(0.5, 0.5, 0.5, 0.5), 0, 0, QRect(0, 0, 0, 0) },
    };
    for (const PixelCase& c : cases) {
        EXPECT_EQ(DisplayZoomShapeWidget::UnnormalizeRect(c.normalised, c.w, c.h), c.pixels) << c.name;
    }
    EXPECT_EQ(static_cast<int>(100 * 0.57), 56) << "what plain truncation would give";
}

// Covers the conversions to and from fractions and the range checks. A device side that is zero or
// negative gives zeros instead of a division by it.
TEST(CoordinateHelpers, NormalizeAndChecks)
{
    EXPECT_EQ(DisplayZoomShapeWidget::NormalizePoint(QPointF(50, 25), 200, 100), QPointF(0.25, 0.25));
    EXPECT_EQ(DisplayZoomShapeWidget::NormalizePoint(QPointF(50, 25), 0, 100), QPointF(0, 0));
    EXPECT_EQ(DisplayZoomShapeWidget::NormalizePoint(QPointF(50, 25), 200, -3), QPointF(0, 0));
    EXPECT_EQ(
        DisplayZoomShapeWidget::NormalizeRect(QRectF(20, 10, 100, 50), 200, 100), QRectF(0.1, 0.1, 0.5, 0.5));
    EXPECT_EQ(DisplayZoomShapeWidget::NormalizeRect(QRectF(20, 10, 100, 50), 0, 100), QRectF(0, 0, 0, 0));
    EXPECT_EQ(DisplayZoomShapeWidget::UnnormalizePoint(QPointF(0.999, 0.5), 100, 10), QPoint(99, 5));

    // The unit square has a small tolerance at both ends: an excess of 0.00005 passes and one of
    // 0.0002 does not. NaN and infinity are outside.
    const struct {
        QPointF p;
        bool inside;
    } points[] = {
        { QPointF(0, 0), true },
        { QPointF(1, 1), true },
        { QPointF(1.00005, 0.5), true },
        { QPointF(-0.00005, 0.5), true },
        { QPointF(1.0002, 0.5), false },
        { QPointF(0.5, -0.0002), false },
        { QPointF(kNan, 0.5), false },
        { QPointF(0.5, std::numeric_limits<double>::infinity()), false },
    };
    for (const auto& c : points) {
        EXPECT_EQ(DisplayZoomShapeWidget::CheckPoint(c.p), c.inside) << c.p.x() << ", " << c.p.y();
    }

    // The far edge is what gets checked: 0.5 + 0.50005 = 1.00005 is within the tolerance and 0.5 +
    // 0.6 = 1.1 is not. Width must be greater than zero.
    const struct {
        QRectF r;
        bool inside;
    } rects[] = {
        { QRectF(0, 0, 1, 1), true },
        { QRectF(0.5, 0.5, 0.50005, 0.5), true },
        { QRectF(0.5, 0.5, 0.6, 0.2), false },
        { QRectF(0.5, 0.5, 0, 0.2), false },
        { QRectF(0.5, 0.5, -0.1, 0.2), false },
        { QRectF(kNan, 0.5, 0.1, 0.1), false },
    };
    for (const auto& c : rects) {
        EXPECT_EQ(DisplayZoomShapeWidget::CheckRect(c.r), c.inside) << c.r.x() << " " << c.r.width();
    }

    // The float comparisons use a similar tolerance. A difference of 0.00009 counts as equal and
    // 0.0002 does not; "less" and "greater" hold only when the difference exceeds the tolerance.
    EXPECT_TRUE(isEqualFloat(1.0f, 1.00009f));
    EXPECT_FALSE(isEqualFloat(1.0f, 1.0002f));
    EXPECT_TRUE(isLessThanFloat(1.0f, 1.0002f));
    EXPECT_FALSE(isLessThanFloat(1.0f, 1.00005f));
    EXPECT_TRUE(isGreaterThanFloat(1.0002f, 1.0f));
    EXPECT_FALSE(isGreaterThanFloat(1.00005f, 1.0f));
}

// Angles run counter-clockwise as seen on the screen, although y grows downward: a point above the
// centre, at y = -10, is at 90 degrees. Results go up to 360 without turning negative, so the
// lower right gives 315 and not -45. The centre itself gives 0.
TEST(CoordinateHelpers, ArcAngle)
{
    const struct {
        QPoint p;
        double degrees;
    } cases[] = {
        { QPoint(10, 0), 0.0 },
        { QPoint(0, -10), 90.0 },
        { QPoint(-10, 0), 180.0 },
        { QPoint(0, 10), 270.0 },
        { QPoint(10, 10), 315.0 },
        { QPoint(0, 0), 0.0 },
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(getArcAngle(QPoint(0, 0), c.p), c.degrees, 1e-4) << c.p.x() << ", " << c.p.y();
    }
}

// Positive angles turn clockwise on the screen here, the opposite sense to getArcAngle. Mixing the
// two without changing a sign mirrors the result.
TEST(CoordinateHelpers, RotatePoint)
{
    EXPECT_EQ(DisplayZoomShapeWidget::GetRotatePoint(QPointF(0, 0), QPointF(3, 4), 0.0f), QPointF(3, 4));
    const QPointF turned = DisplayZoomShapeWidget::GetRotatePoint(QPointF(0, 0), QPointF(10, 0), 90.0f);
    EXPECT_NEAR(turned.x(), 0.0, 1e-5);
    EXPECT_NEAR(turned.y(), 10.0, 1e-5) << "clockwise on the screen: right turns to down";
}

// Shared by both line tests: the input ends, the expected return value, and the expected output
// ends. AdaptiveLine's test reads the output ends only where ok is true.
struct LineCase {
    const char* name;
    double x1, y1, x2, y2;
    bool ok;
    double ox1, oy1, ox2, oy2;
};

TEST(CoordinateHelpers, StraightLine)
{
    const LineCase cases[] = {
        { "vertical", 0.3, 0.2, 0.3, 0.7, true, 0.3, 0, 0.3, 1 },
        { "horizontal", 0.2, 0.4, 0.6, 0.4, true, 0, 0.4, 1, 0.4 },
        { "diagonal", 0.25, 0.25, 0.75, 0.75, true, 0, 0, 1, 1 },
        { "steep, enters at the top", 0.5, 0.25, 0.6, 0.75, true, 0.45, 0, 0.65, 1 },
        { "outside end", 0.5, 0.5, 1.2, 0.5, false, -1, -1, -1, -1 },
    };
    for (const LineCase& c : cases) {
        LineShape in;
        in.dX1 = c.x1;
        in.dY1 = c.y1;
        in.dX2 = c.x2;
        in.dY2 = c.y2;
        LineShape out;
        out.nLineWidth = 9;
        ASSERT_EQ(DisplayZoomShapeWidget::CalcStraightLinePos(in, out), c.ok) << c.name;
        EXPECT_EQ(out.nLineWidth, 9) << "only the coordinates are written";
        EXPECT_NEAR(out.dX1, c.ox1, 1e-5) << c.name;
        EXPECT_NEAR(out.dY1, c.oy1, 1e-5) << c.name;
        EXPECT_NEAR(out.dX2, c.ox2, 1e-5) << c.name;
        EXPECT_NEAR(out.dY2, c.oy2, 1e-5) << c.name;
    }
}

// Clips a line to the unit square instead of extending it: parts outside are cut off and a line
// already inside is unchanged. A line with no part inside, or with a NaN end, returns false.
TEST(CoordinateHelpers, AdaptiveLine)
{
    const LineCase cases[] = {
        { "both left", -0.5, 0.2, -0.1, 0.8, false, 0, 0, 0, 0 },
        { "both below", 0.2, 1.5, 0.8, 1.1, false, 0, 0, 0, 0 },
        { "vertical clamped", 0.3, -0.5, 0.3, 1.5, true, 0.3, 0, 0.3, 1 },
        { "vertical outside", 1.3, 0.2, 1.3, 0.5, false, 0, 0, 0, 0 },
        { "horizontal clamped", -1, 0.4, 2, 0.4, true, 0, 0.4, 1, 0.4 },
        { "diagonal clipped", -0.5, -0.5, 1.5, 1.5, true, 0, 0, 1, 1 },
        { "inside unchanged", 0.1, 0.2, 0.7, 0.9, true, 0.1, 0.2, 0.7, 0.9 },
        { "not a number", kNan, 0.2, 0.7, 0.9, false, 0, 0, 0, 0 },
    };
    for (const LineCase& c : cases) {
        LineShape in;
        in.dX1 = c.x1;
        in.dY1 = c.y1;
        in.dX2 = c.x2;
        in.dY2 = c.y2;
        in.nArrowFlags = 3;
        LineShape out;
        ASSERT_EQ(DisplayZoomShapeWidget::AdaptiveLine(in, out), c.ok) << c.name;
        // Checked before the result is looked at, so the arrow flags are expected in the output
        // for refused lines as well. CalcStraightLinePos differs: it leaves the output's other
        // fields alone.
        EXPECT_EQ(out.nArrowFlags, 3) << c.name;
        if (c.ok) {
            EXPECT_NEAR(out.dX1, c.ox1, 1e-5) << c.name;
            EXPECT_NEAR(out.dY1, c.oy1, 1e-5) << c.name;
            EXPECT_NEAR(out.dX2, c.ox2, 1e-5) << c.name;
            EXPECT_NEAR(out.dY2, c.oy2, 1e-5) << c.name;
        }
    }
}

// The array covers 50 x 50 pixels, so 2 x 2 cells without gaps are 25 x 25 each. Cells come row by
// row: index 1 is to the right of index 0 and index 2 is below it.
TEST(CoordinateHelpers, RectArrayCells)
{
    RectArrayShape array;
    array.dX = 0.0;
    array.dY = 0.0;
    array.dWidth = 0.5;
    array.dHeight = 0.5;
    array.nColumns = 2;
    array.nRows = 2;
    QVector<QRectF> cells;
    DisplayZoomShapeWidget::CalcRectInsideRects(array, 100, 100, cells);
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(DisplayZoomShapeWidget::UnnormalizeRect(cells[0], 100, 100), QRect(0, 0, 25, 25));
    EXPECT_EQ(DisplayZoomShapeWidget::UnnormalizeRect(cells[1], 100, 100), QRect(25, 0, 25, 25));
    EXPECT_EQ(DisplayZoomShapeWidget::UnnormalizeRect(cells[2], 100, 100), QRect(0, 25, 25, 25));

    array.nColumnGap = 10; // (50 - 10) / 2 = 20 wide
    cells.clear();
    DisplayZoomShapeWidget::CalcRectInsideRects(array, 100, 100, cells);
    ASSERT_EQ(cells.size(), 4);
    // The second cell starts after the first one and the gap, at 20 + 10 = 30. Its height stays 25
    // because only the column gap was set.
    EXPECT_EQ(DisplayZoomShapeWidget::UnnormalizeRect(cells[1], 100, 100), QRect(30, 0, 20, 25));

    const struct {
        const char* name;
        int w, h, columns, rows;
    } none[]
        = { { "no device", 0, 100, 2, 2 }, { "no columns", 100, 100, 0, 2 }, { "no rows", 100, 100, 2, -1 } };
    for (const auto& c : none) {
        // Each row starts from a copy of the valid array, so the value under test is the only
        // reason for an empty result.
        RectArrayShape a = array;
        a.nColumns = c.columns;
        a.nRows = c.rows;
        cells.clear();
        DisplayZoomShapeWidget::CalcRectInsideRects(a, c.w, c.h, cells);
        EXPECT_TRUE(cells.isEmpty()) << c.name;
    }
    // Gaps that overflow an int multiplication.
    RectArrayShape wild = array;
    wild.nColumns = 2000000000;
    wild.nColumnGap = 2000000000;
    cells.clear();
    DisplayZoomShapeWidget::CalcRectInsideRects(wild, 100, 100, cells);
    // However many cells are asked for, the result may not exceed one per device pixel, which
    // bounds both time and memory.
    EXPECT_LE(cells.size(), 100 * 100);
}

// Elements are spread evenly with one on each end of the span: 3 elements over 180 degrees sit at
// 0, 90 and 180. With a radius of 50 around (100, 100) that gives the three centres in the table.
TEST(CoordinateHelpers, CircleArrayElements)
{
    CircleArrayShape arc;
    arc.dCenterX = 0.5;
    arc.dCenterY = 0.5;
    arc.fRadius = 0.25; // 50 pixels on 200
    arc.fStartAngle = 0.0f;
    arc.fEndAngle = 180.0f;
    arc.nElementCount = 3;
    arc.nElementWidth = 10;
    arc.nElementHeight = 10;
    QVector<QRectF> boxes;
    DisplayZoomShapeWidget::CalcCircleBorderRects(arc, 200, 200, boxes);
    ASSERT_EQ(boxes.size(), 3);
    const QPointF centres[] = { QPointF(150, 100), QPointF(100, 50), QPointF(50, 100) };
    for (int i = 0; i < 3; ++i) {
        const QPointF c(boxes[i].center().x() * 200, boxes[i].center().y() * 200);
        EXPECT_NEAR(c.x(), centres[i].x(), 1e-3) << i;
        EXPECT_NEAR(c.y(), centres[i].y(), 1e-3) << i << ": counter-clockwise on the screen";
    }
    // A span of 400 degrees counts as 40.
    arc.fEndAngle = 400.0f;
    arc.nElementCount = 2;
    boxes.clear();
    DisplayZoomShapeWidget::CalcCircleBorderRects(arc, 200, 200, boxes);
    ASSERT_EQ(boxes.size(), 2);
    // Offset from the arc's centre with y flipped to point up, so that atan2 gives the
    // counter-clockwise angle in which the shape is described.
    const QPointF last(boxes[1].center().x() * 200 - 100, 100 - boxes[1].center().y() * 200);
    EXPECT_NEAR(std::atan2(last.y(), last.x()) * 180.0 / M_PI, 40.0, 1e-3);

    arc.nElementCount = 0;
    boxes.clear();
    DisplayZoomShapeWidget::CalcCircleBorderRects(arc, 200, 200, boxes);
    DisplayZoomShapeWidget::CalcCircleBorderRects(CircleArrayShape(), 0, 200, boxes);
    EXPECT_TRUE(boxes.isEmpty());
}

// These helpers work on the current paint device, which is the view until an image is set. The
// order matters: the view's own figures are checked first, then those of a 64 x 32 image, then a
// null image.
TEST_F(ShapeStore, DeviceHelpers)
{
    EXPECT_EQ(m_view->GetDeviceWidth(), 200);
    EXPECT_EQ(m_view->GetDeviceHieght(), 100);
    EXPECT_EQ(m_view->GetPaintDevice(), m_view);
    QPoint p;
    ASSERT_TRUE(m_view->GetVirtualPointPos(QPointF(0.5, 0.25), p));
    EXPECT_EQ(p, QPoint(100, 25));
    // A size of 3 comes back as a square of 10 pixels. In fractions its sides differ, 0.05 by 0.1,
    // because the view is twice as wide as high.
    const QRectF square = m_view->GenerateRectByCenter(QPointF(0.5, 0.5), 3);
    EXPECT_NEAR(square.width() * 200, 10, 1e-4);
    EXPECT_NEAR(square.height() * 100, 10, 1e-4);
    EXPECT_NEAR(square.center().x(), 0.5, 1e-6);
    QVector<QRectF> corners;
    m_view->GenerateRectCornerRects(QRectF(0.1, 0.2, 0.4, 0.4), corners);
    ASSERT_EQ(corners.size(), 4);
    // Index 2 is the lower right corner: 0.1 + 0.4 = 0.5 across and 0.2 + 0.4 = 0.6 down.
    EXPECT_NEAR(corners[2].center().x(), 0.5, 1e-6);
    EXPECT_NEAR(corners[2].center().y(), 0.6, 1e-6);

    // Text of 40 x 10 at the angle 0: centred on the point, its baseline
    // below it.
    EXPECT_EQ(m_view->CalcTextDrawPos(QPoint(100, 50), 40, 10, 0.0f), QPoint(80, 55));
    // Centring alone would put this text at (179, 104), past the right and bottom edges. It has to
    // be moved back until it fits, with 3 pixels left below the baseline.
    const QPoint kept = m_view->CalcTextDrawPos(QPoint(199, 99), 40, 10, 0.0f);
    EXPECT_LE(kept.x() + 40, 200);
    EXPECT_LE(kept.y(), 100 - 3);
    // No position is checked; the call only has to return for an angle too large to be reduced by
    // subtracting 360 step by step.
    m_view->CalcTextDrawPos(QPoint(100, 50), 40, 10, 1e30f);

    m_view->SetPaintImageMode(QImage(64, 32, QImage::Format_ARGB32));
    EXPECT_EQ(m_view->GetDeviceWidth(), 64);
    EXPECT_EQ(m_view->GetDeviceHieght(), 32);
    EXPECT_NE(m_view->GetPaintDevice(), m_view);

    // No device at all.
    m_view->SetPaintImageMode(QImage());
    // A null image has no size, and it counts as the device even though the view is still 200 x
    // 100, so the conversions fail instead of falling back to the view.
    EXPECT_FALSE(m_view->GetVirtualPointPos(QPointF(0.5, 0.5), p));
    EXPECT_EQ(m_view->GenerateRectByCenter(QPointF(0.5, 0.5), 10), QRectF(0, 0, 0, 0));
    EXPECT_FALSE(DisplayZoomShapeWidget::CheckRectIsOut(QRectF(0.9, 0.9, 0.5, 0.5), 0.0f, 0, 0));
}

} // namespace
