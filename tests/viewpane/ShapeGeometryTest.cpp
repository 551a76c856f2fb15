/*
 * Pins the geometry of the drawing widget with tables of points and expected answers, mostly with
 * numbers that can be checked by hand. Free and static helpers (distances, angles, point in
 * polygon) run without a widget, and the rest goes through the fixture's widget. Mouse positions
 * and the shapes in the hit tests are in pixels, while stored shapes and the detail marker are
 * fractions from 0 to 1, so those results depend on the widget's size or, when shapes are kept
 * inside, on the image. A hit test answers with a code whose meaning differs per shape. It may
 * also write a distance or an edge index through its arguments and leave focus state in the
 * widget.
 */
#include "DrawImageShapeModel.h"
#include "DrawZoomShapeWidget.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A 200 x 200 drawing widget (not shown: the hit tests read only its size).
class Geometry : public ::testing::Test {
protected:
    // Runs before each TEST_F, so a test that resizes the widget or gives it an image leaves
    // nothing behind for the next one.
    void SetUp() override
    {
        m_view = std::make_unique<DrawZoomShapeWidget>(nullptr);
        // With 200 pixels on both axes a fraction of 0.005 is one pixel either way, which is why
        // results below are multiplied by 200.
        m_view->resize(200, 200);
    }

    std::unique_ptr<DrawZoomShapeWidget> m_view;
};

TEST(BoundaryPoint, Table)
{
    // The accepted range is not symmetric: 0.0001 is in, but at the far end 0.9999 is already out
    // and 0.9998 is the last row accepted. NaN counts as outside.
    const struct {
        QPointF p;
        bool inside;
    } cases[] = {
        { QPointF(0, 0.5), false },
        { QPointF(1, 0.5), false },
        { QPointF(0.5, 0.9999), false },
        { QPointF(0.0001, 0.5), true },
        { QPointF(0.5, 0.9998), true },
        { QPointF(0.5, 0.5), true },
        { QPointF(0.5, -0.2), false },
        { QPointF(std::nan(""), 0.5), false },
    };
    for (const auto& c : cases) {
        QPointF copy = c.p;
        EXPECT_EQ(CheckBoundaryPoint(copy), c.inside) << c.p.x() << ", " << c.p.y();
        // NaN is unequal to itself, so the comparison fails for that row even when the point is
        // untouched; the second half lets it pass.
        EXPECT_TRUE(copy == c.p || std::isnan(c.p.x())) << "the point is never changed";
    }
}

TEST(Distances, PointAndLine)
{
    EXPECT_FLOAT_EQ(GetPoint2PointDist(QPointF(0, 0), QPointF(3, 4)), 5.0f);
    EXPECT_NEAR(GetPoint2LineDist(QPointF(5, 5), QPointF(0, 0), QPointF(10, 0)), 5.0f, 1e-4);
    EXPECT_NEAR(GetPoint2LineDist(QPointF(50, 0), QPointF(0, 0), QPointF(10, 0)), 0.0f, 1e-4)
        << "the infinite line, not the segment";
    // Ends 0.00005 apart count as one point. There is no line to measure from then, and the answer
    // is exactly 0 although the point lies about 5.66 away.
    EXPECT_EQ(GetPoint2LineDist(QPointF(5, 5), QPointF(1, 1), QPointF(1.00005, 1)), 0.0f);
    EXPECT_EQ(GetPoint2LineDist(QPointF(5, 5), QPointF(1, 1), QPointF(1, 1)), 0.0f);

    // Points on a line within a widget, where the rounded Heron product
    // falls below zero: the distance is a number near 0, never NaN.
    int belowZero = 0;
    for (int i = 1; i < 40; ++i) {
        const QPointF a(0.37 * i, 1.3 * i);
        const QPointF b(3.1 * i + 7, 5.9 * i + 11);
        // The first four values of t lie between a and b, while 2.5 lies beyond b, so a different
        // side of the flat triangle is the longest one.
        for (double t : { 0.1, 0.33, 0.5, 0.77, 2.5 }) {
            const QPointF p = a + t * (b - a);
            const float base = GetPoint2PointDist(a, b);
            const float pa = GetPoint2PointDist(p, a);
            const float pb = GetPoint2PointDist(p, b);
            // Half the perimeter of the triangle a, b, p. For p between a and b, pa + pb equals
            // base, so s - base should be 0, and float rounding can push it to either side. The
            // product is computed in float here too, so that it shows the same sign change.
            const float s = (base + pa + pb) / 2.0f;
            if (s * (s - base) * (s - pa) * (s - pb) < 0.0f) {
                ++belowZero;
            }
            const float d = GetPoint2LineDist(p, a, b);
            ASSERT_FALSE(std::isnan(d)) << i << " " << t;
            // The bound is loose because a square root magnifies a tiny rounding error in the
            // product into a visible distance.
            EXPECT_LT(d, 0.5f) << i << " " << t;
        }
    }
    // Guards the loop itself: if no point gave a negative product, the NaN check above would pass
    // without testing anything.
    EXPECT_GT(belowZero, 0) << "the table holds the rounding case";
}

TEST(ThreePointAngle, Table)
{
    const double quarter = M_PI / 2;
    // The result is in radians. Its sign tells the side only when p1-p2 is not horizontal: with a
    // horizontal p1-p2 both right angles are positive, with a vertical one p0 on the left gives
    // the negative value.
    const struct {
        const char* name;
        QPointF p0, p1, p2;
        double angle;
    } cases[] = {
        { "p0 on p1", QPointF(1, 1), QPointF(1, 1), QPointF(5, 1), 0.0 },
        { "p2 on p1", QPointF(5, 1), QPointF(1, 1), QPointF(1, 1), 0.0 },
        { "right angle, p1-p2 horizontal, p0 above", QPointF(0, -10), QPointF(0, 0), QPointF(10, 0),
            quarter },
        { "right angle, p1-p2 horizontal, p0 below", QPointF(0, 10), QPointF(0, 0), QPointF(10, 0), quarter },
        { "straight on", QPointF(-10, 0), QPointF(0, 0), QPointF(10, 0), M_PI },
        { "vertical p1-p2, p2 left of p0", QPointF(10, 0), QPointF(0, 0), QPointF(0, 10), quarter },
        { "vertical p1-p2, p2 right of p0", QPointF(-10, 0), QPointF(0, 0), QPointF(0, 10), -quarter },
        // Both rays along one direction: the cosine rounds to 1.0000000000000002.
        { "one direction", QPointF(33.05412909945653, 257.1803549277246), QPointF(0, 0),
            QPointF(19.758028085922728, 153.72895351501197), 0.0 },
    };
    for (const auto& c : cases) {
        const double a = DrawZoomShapeWidget::GetThrePointsAngle(c.p0, c.p1, c.p2);
        // The arc cosine of a value just above 1 is NaN, so the last row needs the cosine limited
        // to 1 first.
        ASSERT_FALSE(std::isnan(a)) << c.name;
        EXPECT_NEAR(a, c.angle, 1e-6) << c.name;
    }
    // p1 and p2 on one horizontal line: never negative.
    for (double y : { -30.0, -1.0, 1.0, 30.0 }) {
        for (double x : { -20.0, 5.0, 40.0 }) {
            // p2 lies right of p1 in this call and left of it in the next, so both directions of
            // the horizontal line are covered with p0 above and below it.
            EXPECT_GE(
                DrawZoomShapeWidget::GetThrePointsAngle(QPointF(x, y), QPointF(3, 7), QPointF(12, 7)), 0.0);
            EXPECT_GE(
                DrawZoomShapeWidget::GetThrePointsAngle(QPointF(x, y), QPointF(3, 7), QPointF(-12, 7)), 0.0);
        }
    }
}

TEST(SmallHelpers, Table)
{
    // The codes run clockwise on the screen from the top left, judged against the centre (10, 10).
    // A corner on the centre itself gives 3, so ties go to the right and the bottom.
    const struct {
        QPointF corner;
        int code;
    } corners[] = { { QPointF(0, 0), 1 }, { QPointF(20, 0), 2 }, { QPointF(20, 20), 3 },
        { QPointF(0, 20), 4 }, { QPointF(10, 10), 3 } };
    for (const auto& c : corners) {
        EXPECT_EQ(DrawZoomShapeWidget::GetRectCornerPos(c.corner, QPointF(10, 10)), c.code);
    }

    QPointF a(1, 2);
    QPointF b(3, 4);
    DrawZoomShapeWidget::SwapTwoPoints(a, b);
    EXPECT_EQ(a, QPointF(3, 4));
    EXPECT_EQ(b, QPointF(1, 2));

    // Handles of an arc: angle 0 to the right, 90 up on the screen.
    const QRectF right = DrawZoomShapeWidget::GetArcPointRect(QPointF(100, 100), 50, 0, 20, 20);
    // The handle's centre is 100 + 50 = 150 across and 100 down; taking off half of its 20 pixels
    // gives (140, 90).
    EXPECT_EQ(right, QRectF(140, 90, 20, 20));
    const QRectF up = DrawZoomShapeWidget::GetArcPointRect(QPointF(100, 100), 50, 90, 20, 20);
    // Compared with a tolerance because the cosine of 90 degrees does not come out as exactly 0 in
    // floating point.
    EXPECT_NEAR(up.center().x(), 100, 1e-4);
    EXPECT_NEAR(up.center().y(), 50, 1e-4);

    // Each strip is centred on its side: the left one starts at 10 - 5 = 5, the right one at 110 -
    // 5 = 105, the bottom one at 70 - 5 = 65. The order is left, top, right, bottom, the same as
    // hit codes 8 to 11 further down.
    const QList<QRectF> strips = DrawZoomShapeWidget::GetBorderRectsFromRect(QRectF(10, 20, 100, 50), 10);
    ASSERT_EQ(strips.size(), 4);
    EXPECT_EQ(strips[0], QRectF(5, 20, 10, 50));
    EXPECT_EQ(strips[1], QRectF(10, 15, 100, 10));
    EXPECT_EQ(strips[2], QRectF(105, 20, 10, 50));
    EXPECT_EQ(strips[3], QRectF(10, 65, 100, 10));
}

TEST_F(Geometry, AdjustPoint)
{
    // Each coordinate is clamped to 0..1 on its own and in place. The result may still fail
    // CheckBoundaryPoint, which rejects (0, 0.5).
    const struct {
        QPointF in;
        QPointF out;
    } cases[] = { { QPointF(-0.5, 0.5), QPointF(0, 0.5) }, { QPointF(0.2, 1.7), QPointF(0.2, 1) },
        { QPointF(0.3, 0.4), QPointF(0.3, 0.4) } };
    for (const auto& c : cases) {
        QPointF p = c.in;
        m_view->AdjustPoint(p);
        EXPECT_EQ(p, c.out);
    }
}

// One row of the rectangle table: mouse and rect in pixels, the angle in degrees about the
// rectangle's centre, and the expected code.
struct RectHit {
    const char* name;
    QPointF mouse;
    QRectF rect;
    float angle;
    bool showDetail;
    bool rotatable;
    int code;
};

// Codes: 0 outside, 1 to 4 corners clockwise from the top left, 5 body, 6 rotation handle, 7
// detail marker, 8 to 11 edge strips, 12 and 13 the left and right side handles. Where areas
// overlap the order of the checks decides: a corner wins over the rotation handle, and a side
// handle over the strip beneath it.
TEST_F(Geometry, RectanglePositionCodes)
{
    // Spans x 50 to 150 and y 50 to 110, so its centre is (100, 80).
    const QRectF r(50, 50, 100, 60);
    // So small that the top-left corner box and the rotation handle above the top side overlap,
    // which brings out which of them is checked first.
    const QRectF tiny(50, 50, 10, 10);
    const RectHit cases[] = {
        { "top-left corner", QPointF(52, 48), r, 0, false, false, 1 },
        { "top-right corner", QPointF(150, 50), r, 0, false, false, 2 },
        { "bottom-right corner", QPointF(146, 113), r, 0, false, false, 3 },
        { "bottom-left corner", QPointF(50, 110), r, 0, false, false, 4 },
        { "body", QPointF(100, 80), r, 0, false, false, 5 },
        { "left strip", QPointF(50, 80), r, 0, false, false, 8 },
        { "top strip", QPointF(100, 52), r, 0, false, false, 9 },
        { "right strip", QPointF(153, 80), r, 0, false, false, 10 },
        { "bottom strip", QPointF(100, 106), r, 0, false, false, 11 },
        { "outside", QPointF(20, 20), r, 0, false, false, 0 },
        { "rotation handle", QPointF(100, 35), r, 0, false, true, 6 },
        { "rotation handle needs rotatable", QPointF(100, 35), r, 0, false, false, 0 },
        { "left side handle wins over the strip", QPointF(50, 80), r, 0, false, true, 12 },
        { "right side handle", QPointF(155, 85), r, 0, false, true, 13 },
        { "corner box wins over the rotation handle", QPointF(50, 45), tiny, 0, false, true, 1 },
        { "rotation handle alone", QPointF(55, 30), tiny, 0, false, true, 6 },
        { "detail marker", QPointF(168, 80), r, 0, true, false, 7 },
        { "detail marker needs showDetail", QPointF(168, 80), r, 0, false, false, 0 },
        { "turned body", QPointF(100, 80), r, 30, false, false, 5 },
        { "turned, outside", QPointF(20, 20), r, 30, false, false, 0 },
        // The top-left corner turned by 90 degrees about (100, 80) lies at
        // (130, 30): up-right of the centre.
        { "turned corner reports its place on the screen", QPointF(130, 30), r, 90, false, false, 2 },
    };
    for (const RectHit& c : cases) {
        // Starts at a value no row expects, so a call that leaves the distance unwritten fails.
        float dist = -1;
        EXPECT_EQ(
            m_view->GetMousePosInRect(c.mouse, c.rect, c.angle, c.showDetail, c.rotatable, dist), c.code)
            << c.name;
        // From (100, 80) the left and right sides are 50 pixels away and the top and bottom 30, so
        // 30 is expected. The distance for the turned body is left unchecked.
        if (c.code == 5 && c.angle == 0) {
            EXPECT_FLOAT_EQ(dist, 30.0f) << c.name << ": nearest edge";
        } else if (c.code != 5) {
            EXPECT_EQ(dist, 0.0f) << c.name;
        }
    }
}

// Strip codes belong to angle 0 alone; even half a degree of turn must switch them off. The scan
// covers the widget in steps of 3 pixels with both flags on, so that handles and marker are hit as
// well.
TEST_F(Geometry, TurnedRectanglesHaveNoEdgeStrips)
{
    const QRectF r(50, 50, 100, 60);
    for (float angle : { 0.5f, 30.0f, 90.0f, 180.0f, -45.0f, 359.0f }) {
        for (int x = 0; x < 200; x += 3) {
            for (int y = 0; y < 200; y += 3) {
                float dist = 0;
                const int code = m_view->GetMousePosInRect(QPointF(x, y), r, angle, true, true, dist);
                ASSERT_FALSE(code >= 8 && code <= 11) << angle << " at " << x << ", " << y;
            }
        }
    }
    // Unturned, the strips are there.
    float dist = 0;
    // Asked without rotatable, because at this very point the left side handle would otherwise win
    // with code 12.
    EXPECT_EQ(m_view->GetMousePosInRect(QPointF(50, 80), r, 0.0f, false, false, dist), 8);
}

// A hit test also records what was hit, so its answer and the widget's focus state have to be read
// together, before the next hit test overwrites them.
TEST_F(Geometry, CornerHitKeepsTheFocusCorners)
{
    // Through a subclass: the focus corners are the editor's own state.
    struct Probe : DrawZoomShapeWidget {
        Probe()
            : DrawZoomShapeWidget(nullptr)
        {
            resize(200, 200);
        }
        QPointF opposite() const { return m_pointFocusOppositeCorner; }
        QPointF next() const { return m_pointFocusNextCorner; }
        bool odd() const { return m_bFocusCornerOdd; }
        int vertex() const { return m_nFocusPolygonPointIndex; }
    } probe;
    float dist = 0;
    // The top-right corner is hit, so the opposite corner is the bottom left (50, 110) and the
    // next one clockwise is the bottom right (150, 110).
    ASSERT_EQ(probe.GetMousePosInRect(QPointF(150, 50), QRectF(50, 50, 100, 60), 0, false, false, dist), 2);
    EXPECT_EQ(probe.opposite(), QPointF(50, 110));
    EXPECT_EQ(probe.next(), QPointF(150, 110));
    EXPECT_TRUE(probe.odd());

    int edge = 0;
    const QVector<QPointF> square
        = { QPointF(50, 50), QPointF(150, 50), QPointF(150, 150), QPointF(50, 150) };
    // The 2 returned here is the code for a vertex; the 2 on the next line is the zero-based index
    // of (150, 150). They are equal only by coincidence.
    EXPECT_EQ(probe.GetMousePosInPolygon(QPointF(155, 145), square, edge, dist), 2);
    EXPECT_EQ(probe.vertex(), 2);
    EXPECT_EQ(probe.GetMousePosInPolygon(QPointF(100, 100), square, edge, dist), 1);
    // A hit on the body resets the index, so the vertex from the previous call does not linger.
    EXPECT_EQ(probe.vertex(), -1);
}

// Without a size, pixels and fractions cannot be converted into each other. The calls must then
// report no hit or failure and leave their outputs as they were.
TEST_F(Geometry, WidgetOfSizeZero)
{
    m_view->resize(0, 0);
    ASSERT_EQ(m_view->width(), 0);
    float dist = 0;
    // This point is the centre of the rectangle, which gives code 5 at the same angle in a widget
    // of 200 x 200.
    EXPECT_EQ(
        m_view->GetMousePosInRect(QPointF(100, 80), QRectF(50, 50, 100, 60), 30.0f, true, false, dist), 0);
    EXPECT_EQ(
        m_view->GetMousePosInRect(QPointF(170, 80), QRectF(50, 50, 100, 60), 0.0f, true, false, dist), 0);

    // Distinct values, so that any write to either output shows.
    QLineF line(1, 2, 3, 4);
    QRectF box(5, 6, 7, 8);
    m_view->GetDetailWidgetPos({ QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1) }, line, box);
    EXPECT_EQ(line, QLineF(1, 2, 3, 4));
    EXPECT_EQ(box, QRectF(5, 6, 7, 8));

    RectShape rect;
    RolateRectShapeEx three;
    three.vecPoints = { QPointF(0.6, 0.2), QPointF(0.2, 0.2), QPointF(0.6, 0.5) };
    EXPECT_FALSE(m_view->RolateRectEx2QRectF(three, rect));
    // The same three points give a dX of 0.2 in a 200 x 200 widget, so a rectangle written despite
    // the failure would be noticed.
    EXPECT_DOUBLE_EQ(rect.dX, 0.4) << "unchanged";
    QVector<QPointF> points = three.vecPoints;
    EXPECT_FALSE(m_view->CheckRolateRectExPos(points));
    QPoint pixel;
    EXPECT_FALSE(m_view->GetVirtualPointPos(QPointF(0.5, 0.5), pixel));
}

TEST_F(Geometry, DetailMarkerPlace)
{
    QLineF line;
    QRectF box;
    // Room on the right: the marker sits right of the rectangle's right side.
    m_view->GetDetailWidgetPos(
        { QPointF(50, 50), QPointF(150, 50), QPointF(150, 110), QPointF(50, 110) }, line, box);
    // A 10 pixel line leads from the right side at 150 to a 16 pixel box at 160. The box is
    // centred on the side's middle: 80 - 8 = 72.
    EXPECT_NEAR(line.p1().x() * 200, 150, 1e-6);
    EXPECT_NEAR(line.p2().x() * 200, 160, 1e-6);
    EXPECT_NEAR(box.left() * 200, 160, 1e-6);
    EXPECT_NEAR(box.top() * 200, 72, 1e-6);
    EXPECT_NEAR(box.width() * 200, 16, 1e-6);
    // Less than 26 pixels to the right border: it goes to the left.
    m_view->GetDetailWidgetPos(
        { QPointF(50, 50), QPointF(190, 50), QPointF(190, 110), QPointF(50, 110) }, line, box);
    // The line and the box need 10 + 16 = 26 pixels, but only 200 - 190 = 10 are left. Mirrored to
    // the left side, the line runs from 50 to 40 and the box from 24 to 40.
    EXPECT_NEAR(line.p1().x() * 200, 50, 1e-6);
    EXPECT_NEAR(line.p2().x() * 200, 40, 1e-6);
    EXPECT_NEAR(box.left() * 200, 24, 1e-6);
    // Not four corners: nothing changes.
    const QRectF before = box;
    m_view->GetDetailWidgetPos({ QPointF(1, 1) }, line, box);
    EXPECT_EQ(box, before);
}

struct RoundHit {
    const char* name;
    QPointF mouse;
    int code;
};

// For all three shapes 0 is outside and 1 inside; the handle codes differ. A circle has one handle
// (2), an arc has start (3) and end (4), and an annulus has inner start and end (2, 3), then outer
// start and end (4, 5).
TEST_F(Geometry, CircleArcAnnulusCodes)
{
    const QPointF c(100, 100);
    const RoundHit circle[] = {
        { "radius handle", QPointF(150, 100), 2 },
        { "radius handle box edge", QPointF(160, 110), 2 },
        { "inside", QPointF(110, 100), 1 },
        { "outside", QPointF(100, 30), 0 },
    };
    for (const RoundHit& h : circle) {
        float dist = -1;
        EXPECT_EQ(m_view->GetMousePosInCircle(h.mouse, c, 50, dist), h.code) << h.name;
        // (110, 100) is 10 pixels from the centre, so 50 - 10 = 40 remain to the circle; handle
        // and outside hits report 0.
        EXPECT_FLOAT_EQ(dist, h.code == 1 ? 40.0f : 0.0f) << h.name;
    }

    // The inside row lies down and left of the centre, outside the sweep from 0 to 90 degrees, so
    // the whole disc counts as inside. The annulus row at (60, 120) shows the same.
    const RoundHit arc[] = {
        { "start handle at 0", QPointF(150, 100), 3 },
        { "end handle at 90 (up)", QPointF(100, 50), 4 },
        { "inside", QPointF(90, 110), 1 },
        { "outside", QPointF(10, 10), 0 },
    };
    for (const RoundHit& h : arc) {
        EXPECT_EQ(m_view->GetMousePosInArc(h.mouse, c, 50, 0, 90), h.code) << h.name;
    }

    const RoundHit annulus[] = {
        { "inner at start", QPointF(130, 100), 2 },
        { "outer at start", QPointF(160, 100), 4 },
        { "inner at end", QPointF(100, 70), 3 },
        { "outer at end", QPointF(100, 40), 5 },
        { "inside the outer circle", QPointF(60, 120), 1 },
        { "outside", QPointF(190, 190), 0 },
    };
    for (const RoundHit& h : annulus) {
        EXPECT_EQ(m_view->GetMousePosInAnnulus(h.mouse, c, 30, 60, 0, 90), h.code) << h.name;
    }
}

TEST_F(Geometry, PolygonCodes)
{
    // Edge i runs from vertex i to the next, and the last one closes the polygon: 0 is the bottom,
    // 1 the right and 2 the left edge. The first row is about 11.3 pixels from its vertex but only
    // 8 on each axis, so the reach of 10 applies per axis.
    const QVector<QPointF> triangle = { QPointF(50, 150), QPointF(150, 150), QPointF(100, 50) };
    const struct {
        const char* name;
        QPointF mouse;
        int code;
        int edge;
    } cases[] = {
        { "within 10 pixels of a vertex, outside", QPointF(42, 158), 2, -1 },
        { "on a vertex", QPointF(100, 50), 2, -1 },
        { "inside near the right edge", QPointF(118, 95), 1, 1 },
        { "inside near the left edge", QPointF(85, 95), 1, 2 },
        // The bottom edge is horizontal: it qualifies only on its own height,
        // and the two slanted edges tie; the earlier wins.
        { "inside above the bottom edge", QPointF(100, 145), 1, 1 },
        { "outside", QPointF(20, 20), 0, -1 },
    };
    for (const auto& c : cases) {
        // Neither start value is a possible answer; outside and on a vertex the edge must be set
        // to -1.
        int edge = 7;
        float dist = -1;
        EXPECT_EQ(m_view->GetMousePosInPolygon(c.mouse, triangle, edge, dist), c.code) << c.name;
        EXPECT_EQ(edge, c.edge) << c.name;
    }
    // Inside, where only vertical edges qualify: code 1, edge 0, no distance.
    const QVector<QPointF> square = { QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), QPointF(0, 100) };
    int edge = 7;
    float dist = -1;
    EXPECT_EQ(m_view->GetMousePosInPolygon(QPointF(50, 50), square, edge, dist), 1);
    EXPECT_EQ(edge, 0);
    EXPECT_EQ(dist, 0.0f);
    EXPECT_EQ(m_view->GetMousePosInPolygon(QPointF(50, 50), {}, edge, dist), 0);
}

TEST_F(Geometry, LineCodes)
{
    // The reach of the line lies between the two diagonal rows, at about 7.1 and 14.8 pixels. The
    // row beyond the end has distance 0 to the infinite line, so the ends must be checked as well.
    // The same goes for coincident ends, where GetPoint2LineDist gives 0 for any point.
    const struct {
        const char* name;
        QPointF mouse;
        QPointF p1, p2;
        int code;
    } cases[] = {
        { "first end", QPointF(52, 48), QPointF(50, 50), QPointF(150, 150), 1 },
        { "second end", QPointF(158, 150), QPointF(50, 50), QPointF(150, 150), 2 },
        { "on the line", QPointF(100, 100), QPointF(50, 50), QPointF(150, 150), 3 },
        { "7 pixels off", QPointF(105, 95), QPointF(50, 50), QPointF(150, 150), 3 },
        { "15 pixels off", QPointF(110, 89), QPointF(50, 50), QPointF(150, 150), 0 },
        { "beyond the end, on the line's run", QPointF(190, 190), QPointF(50, 50), QPointF(150, 150), 0 },
        { "horizontal, just above", QPointF(100, 42), QPointF(20, 50), QPointF(180, 50), 3 },
        { "coincident ends", QPointF(100, 100), QPointF(60, 60), QPointF(60, 60), 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_view->GetMousePosInLine(c.mouse, c.p1, c.p2), c.code) << c.name;
    }
}

TEST(PointInPolygon, Square)
{
    const QVector<QPointF> square = { QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10) };
    EXPECT_TRUE(DrawImageShapeModel::IsPointInPolygon(QPointF(5, 5), square));
    EXPECT_FALSE(DrawImageShapeModel::IsPointInPolygon(QPointF(15, 5), square));
    EXPECT_FALSE(DrawImageShapeModel::IsPointInPolygon(QPointF(-1, 5), square));
    EXPECT_FALSE(DrawImageShapeModel::IsPointInPolygon(QPointF(5, 5), {}));
    EXPECT_FALSE(DrawImageShapeModel::IsPointInPolygon(QPointF(5, 5), { QPointF(5, 5) }));
    // A concave polygon: the notch is outside.
    const QVector<QPointF> notch
        = { QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(5, 3), QPointF(0, 10) };
    // At height 8 the notch is open from about x 1.4 to 8.6, so (5, 8) is outside although it lies
    // within the bounding box.
    EXPECT_FALSE(DrawImageShapeModel::IsPointInPolygon(QPointF(5, 8), notch));
    EXPECT_TRUE(DrawImageShapeModel::IsPointInPolygon(QPointF(2, 2), notch));
}

TEST_F(Geometry, KeepingShapesInside)
{
    // No image: nothing changes.
    float cx = 0.95f;
    float cy = 0.5f;
    float r = 0.1f;
    // The circle reaches 0.95 + 0.1 = 1.05 and would be moved if there were an image to measure
    // against.
    m_view->AdapteCircleParam(cx, cy, r, true);
    EXPECT_FLOAT_EQ(cx, 0.95f);
    RectShape rect;
    rect.dWidth = 0.001;
    m_view->AdapteRectParam(rect);
    EXPECT_DOUBLE_EQ(rect.dWidth, 0.001);

    // 200 x 100: a radius of 0.1 of the width is 0.2 of the height.
    QImage image(200, 100, QImage::Format_RGB32);
    m_view->SetImage(image);
    // The radius is a fraction of the image's width on both axes. With keep set the centre moves
    // and the radius stays; without it the centre stays and the radius shrinks. At the top, a cy
    // of 0.1 leaves 10 pixels, which is 10 / 200 = 0.05.
    const struct {
        const char* name;
        float cx, cy, r;
        bool keep;
        // The trailing underscore is needed because "or" is an operator token in C++.
        float ox, oy, or_;
    } circles[] = {
        { "moved in from the right", 0.95f, 0.5f, 0.1f, true, 0.9f, 0.5f, 0.1f },
        { "moved down from the top", 0.5f, 0.1f, 0.1f, true, 0.5f, 0.2f, 0.1f },
        { "moved in from the left", 0.02f, 0.5f, 0.1f, true, 0.1f, 0.5f, 0.1f },
        { "shrunk at the right", 0.95f, 0.5f, 0.1f, false, 0.95f, 0.5f, 0.05f },
        { "shrunk at the top", 0.5f, 0.1f, 0.1f, false, 0.5f, 0.1f, 0.05f },
        { "inside unchanged", 0.5f, 0.5f, 0.1f, false, 0.5f, 0.5f, 0.1f },
    };
    for (const auto& c : circles) {
        float x = c.cx;
        float y = c.cy;
        float radius = c.r;
        m_view->AdapteCircleParam(x, y, radius, c.keep);
        EXPECT_NEAR(x, c.ox, 1e-6) << c.name;
        EXPECT_NEAR(y, c.oy, 1e-6) << c.name;
        EXPECT_NEAR(radius, c.or_, 1e-6) << c.name;
    }

    RectShape small;
    small.dX = 0.995;
    small.dY = 0.5;
    small.dWidth = 0.001;
    small.dHeight = 0.001;
    small.nMinWidth = 4; // 0.02 of 200
    small.nMinHeight = 3; // 0.03 of 100
    // Growing has to come before moving: 0.995 + 0.001 still fits, but with the minimum width
    // 0.995 + 0.02 = 1.015 does not, so dX goes to 1 - 0.02 = 0.98.
    m_view->AdapteRectParam(small);
    EXPECT_DOUBLE_EQ(small.dWidth, 0.02);
    EXPECT_DOUBLE_EQ(small.dHeight, 0.03);
    EXPECT_NEAR(small.dX, 0.98, 1e-12) << "brought back inside, keeping its grown width";
    EXPECT_DOUBLE_EQ(small.dY, 0.5);
}

TEST_F(Geometry, ThreePointRectangle)
{
    RolateRectShapeEx shape;
    RectShape rect;
    shape.vecPoints = { QPointF(0.6, 0.2), QPointF(0.2, 0.2) };
    EXPECT_FALSE(m_view->RolateRectEx2QRectF(shape, rect)) << "two points are not enough";

    // P1 (40, 40) a corner, P0 (120, 40) along its side, P2 (120, 100) the
    // opposite corner: an 80 x 60 rectangle.
    shape.vecPoints = { QPointF(0.6, 0.2), QPointF(0.2, 0.2), QPointF(0.6, 0.5) };
    ASSERT_TRUE(m_view->RolateRectEx2QRectF(shape, rect));
    EXPECT_NEAR(rect.dWidth * 200, 80, 1e-3);
    EXPECT_NEAR(rect.dHeight * 200, 60, 1e-3);
    EXPECT_NEAR(rect.dX * 200, 40, 1e-3);
    EXPECT_NEAR(rect.dY * 200, 40, 1e-3);
    // Half a turn about the centre covers the same pixels, so the position above is still the
    // corner (40, 40).
    EXPECT_FLOAT_EQ(rect.fAngle, 180.0f);
    EXPECT_TRUE(rect.bRotatable);

    QVector<QPointF> two = { QPointF(0.1, 0.1), QPointF(0.5, 0.1) };
    // Two points pass this check although RolateRectEx2QRectF refuses them.
    EXPECT_TRUE(m_view->CheckRolateRectExPos(two));
    QVector<QPointF> inside = shape.vecPoints;
    EXPECT_TRUE(m_view->CheckRolateRectExPos(inside));
    // Along a side turned by 45 degrees, the far corner leaves the device.
    QVector<QPointF> leaving = { QPointF(0.5, 0.1), QPointF(0.1, 0.5), QPointF(0.9, 0.9) };
    // In pixels the points are (100, 20), (20, 100) and (180, 180), all inside. Projecting P2 onto
    // the side from P1 puts one derived corner at (60, 60) and the other at (140, 220), below the
    // widget's 200.
    EXPECT_FALSE(m_view->CheckRolateRectExPos(leaving));
    QVector<QPointF> coincident = { QPointF(0.2, 0.2), QPointF(0.2, 0.2), QPointF(0.6, 0.5) };
    // With P0 on P1 the side has no direction, so no rectangle can be derived.
    EXPECT_FALSE(m_view->CheckRolateRectExPos(coincident));
}

} // namespace
