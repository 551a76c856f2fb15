// Editing stored shapes with the mouse in edit mode: the focus searches, the
// drags of rectangles, circles, annuli and polygons, the right-button vertex
// edits and what the releases report.

#include "DrawScene.h"

#include <QKeyEvent>

#include <cmath>

namespace {

// Stores shapes in the view, drives the pointer over them with synthetic mouse input, then reads
// the shapes back and compares them with worked-out positions. Shapes are stored in fractions of
// the frame while the pointer moves in widget pixels, so a pixel is divided by 400 across and by
// 200 down. Most tests go through dragThrough(), and many also compare changes(), the list of
// reported kind and index pairs. The parameterised suites run one test body over a table of cases.
RectShape rectAt(double x, double y, double w, double h)
{
    RectShape rect;
    rect.dX = x;
    rect.dY = y;
    rect.dWidth = w;
    rect.dHeight = h;
    // Zero minimums keep the size limits out of tests that are not about them; RectDrag overwrites
    // both from its case.
    rect.nMinWidth = 0;
    rect.nMinHeight = 0;
    return rect;
}

class DrawEdit : public DrawScene {
public:
    void SetUp() override
    {
        DrawScene::SetUp();
        m_view->SetAdjustRectEnable(true);
        m_view->SetAdjustArrayRectEnable(true);
        m_view->SetAdjustCircleEnable(true);
        m_view->SetAdjustArrayCircleEnable(true);
        m_view->SetAdjustPolygonEnable(true);
        m_view->SetAdjustAnnulusEnable(true);
        m_view->SetAdjustLineEnable(true);
    }

    // An index past the end gives a default RectShape, so a lost rectangle shows up as failed
    // comparisons instead of an out-of-range read. The index must not be negative.
    RectShape storedRect(int index = 0)
    {
        QVector<RectShape> rects;
        m_view->GetRects(rects, kGroup);
        return index < rects.size() ? rects[index] : RectShape();
    }
    // Hover, press, the moves with the button held, release at the last.
    void dragThrough(const QPoint& from, const std::vector<QPoint>& path)
    {
        // The move without a button comes first so that the shape under the pointer is found
        // before the press.
        move(from);
        press(from);
        for (const QPoint& p : path) {
            move(p, Qt::LeftButton);
        }
        // The path must hold at least one point, as back() on an empty vector is undefined.
        release(path.back());
    }
};

// Rectangles (the view is 400 x 200 pixels over an 800 x 400 frame; the
// rectangle spans 100..200 x 50..150 pixels).
struct RectDragCase {
    const char* name;
    float angle;
    int minWidth; // image pixels
    int minHeight;
    QPoint from;
    std::vector<QPoint> path;
    QRectF expected; // normalised
    // The full list of reports in order, as kind and index; an extra or missing report fails the
    // case.
    std::vector<std::pair<int, int>> changes;
};

class RectDrag : public DrawEdit, public ::testing::WithParamInterface<RectDragCase> { };

TEST_P(RectDrag, EndsWhereTheRulesPutIt)
{
    const RectDragCase& c = GetParam();
    RectShape rect = rectAt(0.25, 0.25, 0.25, 0.5);
    rect.fAngle = c.angle;
    rect.nMinWidth = c.minWidth;
    rect.nMinHeight = c.minHeight;
    ASSERT_TRUE(m_view->SetRects({ rect }, true, kGroup, false));

    dragThrough(c.from, c.path);

    const RectShape stored = storedRect();
    // The tolerance of 1e-4 is 0.04 widget pixels across, well below one pointer step.
    EXPECT_NEAR(stored.dX, c.expected.x(), 1e-4) << c.name;
    EXPECT_NEAR(stored.dY, c.expected.y(), 1e-4) << c.name;
    EXPECT_NEAR(stored.dWidth, c.expected.width(), 1e-4) << c.name;
    EXPECT_NEAR(stored.dHeight, c.expected.height(), 1e-4) << c.name;
    EXPECT_FLOAT_EQ(stored.fAngle, c.angle) << c.name;
    // The minimums are in image pixels, hence the scaling by 800 and 400. The slack absorbs
    // rounding: a width of 0.05 should give exactly 40 but may come out a trace lower.
    EXPECT_GE(stored.dWidth * 800 + 1e-3, c.minWidth) << c.name;
    EXPECT_GE(stored.dHeight * 400 + 1e-3, c.minHeight) << c.name;
    EXPECT_EQ(changes(), c.changes) << c.name;
}

// A dragged corner puts the resulting size around the midpoint of the pointer and the opposite
// corner. In corner-min these are (190, 140) and (200, 150), so the middle is (195, 145), or
// 0.4875 and 0.725; taking off half of 0.05 and 0.1 gives 0.4625 and 0.675. In
// corner-past-opposite the middle of 250 and 200 is 225, or 0.5625. In body-slides the left side
// would reach 100 - 130 = -30 and is held at 0, while the top goes to 70 / 200 = 0.35.
INSTANTIATE_TEST_SUITE_P(Cases, RectDrag,
    ::testing::Values(
        // The top-left corner taken to 10 pixels before the opposite one: both
        // sides stop at 40 image pixels (20 widget pixels).
        RectDragCase { "corner-min", 0.0f, 40, 40, QPoint(100, 50), { QPoint(150, 100), QPoint(190, 140) },
            QRectF(0.4625, 0.675, 0.05, 0.1), { { DRAW_RECT, 0 } } },
        // Without a minimum, the corner taken past the opposite corner's
        // column leaves a width of 0.
        RectDragCase { "corner-past-opposite", 0.0f, 0, 0, QPoint(100, 50),
            { QPoint(150, 80), QPoint(250, 100) }, QRectF(0.5625, 0.5, 0.0, 0.25), { { DRAW_RECT, 0 } } },
        // An unturned rectangle's corner pinned at the left border, the
        // opposite corner kept.
        RectDragCase { "corner-pinned", 0.0f, 0, 0, QPoint(100, 50), { QPoint(60, 40), QPoint(-30, 30) },
            QRectF(0.0, 0.15, 0.5, 0.6), { { DRAW_RECT, 0 } } },
        // Dragged past the left border, an unturned rectangle slides along it
        // with its size.
        RectDragCase { "body-slides", 0.0f, 0, 0, QPoint(150, 100), { QPoint(100, 100), QPoint(20, 120) },
            QRectF(0.0, 0.35, 0.25, 0.5), { { DRAW_RECT, 0 } } },
        // A turned one stops at its last place inside; the drag ends with
        // the report, and the release adds none.
        RectDragCase { "turned-stops", 30.0f, 0, 0, QPoint(150, 100),
            { QPoint(130, 100), QPoint(20, 100), QPoint(150, 100) }, QRectF(0.2, 0.25, 0.25, 0.5),
            { { DRAW_RECT, 0 } } },
        // The left edge strip stops nMinWidth short of the right edge.
        RectDragCase { "left-edge-min", 0.0f, 40, 0, QPoint(95, 100), { QPoint(150, 100), QPoint(260, 100) },
            QRectF(0.45, 0.25, 0.05, 0.5), { { DRAW_RECT, 0 } } }),
    [](const ::testing::TestParamInfo<RectDragCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so the
        // hyphens are replaced. The names must also stay unique within the suite.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == '-') {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(DrawEdit, RectangleDoesNotMoveWhileImageDraggingIsOff)
{
    ASSERT_TRUE(m_view->SetRects({ rectAt(0.25, 0.25, 0.25, 0.5) }, true, kGroup, false));
    // The drag itself would fit: 100 pixels right and 20 down would put the rectangle at 0.5 and
    // 0.35, inside the frame. An unchanged position therefore comes from this switch and not from
    // the border.
    m_view->SetDragImageAvailable(false);
    dragThrough(QPoint(150, 100), { QPoint(200, 100), QPoint(250, 120) });
    EXPECT_NEAR(storedRect().dX, 0.25, 1e-9);
    EXPECT_NEAR(storedRect().dY, 0.25, 1e-9);
}

TEST_F(DrawEdit, FullTurnOfTheRotationHandleKeepsTheAngleInHalfTurns)
{
    RectShape rect = rectAt(0.25, 0.25, 0.25, 0.5);
    rect.bRotatable = true;
    rect.fAngle = 170.0f;
    ASSERT_TRUE(m_view->SetRects({ rect }, true, kGroup, false));
    const QPointF centre(150, 100);
    // Unturned, the handle stands at (150, 35), 15 pixels above the top side. It is turned about
    // the centre by the same 170 degrees as the rectangle.
    const QPointF handle = DisplayZoomShapeWidget::GetRotatePoint(centre, QPointF(150, 35), 170.0f);
    const QPoint from = handle.toPoint();
    move(from);
    press(from);
    // Stops here if the press missed the shape, since the turning below would then prove nothing.
    ASSERT_TRUE(m_view->IsHoverShape());
    float last = 0.0f;
    for (int k = 1; k <= 13; ++k) {
        // Each point is worked out from the starting point and not from the one before, so
        // rounding to whole pixels does not add up over the 13 steps.
        const QPoint p = DisplayZoomShapeWidget::GetRotatePoint(centre, QPointF(from), 30.0f * k).toPoint();
        move(p, Qt::LeftButton);
        last = storedRect().fAngle;
        EXPECT_GE(last, -180.0f) << k;
        EXPECT_LE(last, 180.0f) << k;
    }
    release(DisplayZoomShapeWidget::GetRotatePoint(centre, QPointF(from), 390.0f).toPoint());
    // 13 steps of 30 degrees: 30 beyond the start, one way or the other.
    const float turned = std::fabs(std::remainder(last - 170.0f, 360.0f));
    // remainder() brings the difference into -180..180. A start of 170 turned on by 30 is stored
    // as -160; the difference of -330 becomes 30. fabs() accepts the other direction too. The
    // tolerance covers pointer rounding, where one pixel at a radius of 65 is about 0.9 degrees.
    EXPECT_NEAR(turned, 30.0f, 1.5f);
    // Turning is reported as DRAW_ROTATABLE_RECT, and once for the whole drag, not once per step.
    EXPECT_EQ(changes(), (std::vector<std::pair<int, int>> { { DRAW_ROTATABLE_RECT, 0 } }));
}

TEST_F(DrawEdit, LeftSideHandleTurnsAboutTheRightSideMiddle)
{
    RectShape rect = rectAt(0.25, 0.25, 0.25, 0.5);
    rect.bRotatable = true;
    ASSERT_TRUE(m_view->SetRects({ rect }, true, kGroup, false));
    // The left side handle at (100, 100), swung 30 degrees about (200, 100).
    const QPoint to
        = DisplayZoomShapeWidget::GetRotatePoint(QPointF(200, 100), QPointF(100, 100), 30.0f).toPoint();
    dragThrough(QPoint(100, 100), { to });
    const RectShape stored = storedRect();
    EXPECT_GT(std::fabs(stored.fAngle), 25.0f);
    // The stored position is that of the unturned box, but turning about the centre leaves the
    // centre alone, so it can be computed without the angle.
    const QPointF c((stored.dX + stored.dWidth / 2) * 400, (stored.dY + stored.dHeight / 2) * 200);
    // Half the width of 100 pixels must remain between the centre and the pivot.
    EXPECT_NEAR(QLineF(c, QPointF(200, 100)).length(), 50.0, 1.5);
    // Rules out a turn about the rectangle's own centre, which would leave it at (150, 100).
    // Swinging 30 degrees about the pivot moves it by about 26 pixels.
    EXPECT_GT(QLineF(c, QPointF(150, 100)).length(), 10.0);
}

TEST_F(DrawEdit, ArrayDraggedOutThroughACornerIsPinnedAtTheBorder)
{
    RectArrayShape array;
    array.dX = 0.5;
    array.dY = 0.5;
    array.dWidth = 0.25;
    array.dHeight = 0.25;
    m_view->SetArrayRects({ array }, true, kGroup);
    // The bottom-right corner (300, 150) taken beyond the frame.
    dragThrough(QPoint(300, 150), { QPoint(350, 170), QPoint(420, 230) });
    QVector<RectArrayShape> arrays;
    m_view->GetArrayRects(arrays, kGroup);
    ASSERT_EQ(arrays.size(), 1);
    EXPECT_NEAR(arrays[0].dX, 0.5, 1e-6);
    // The last point is outside on both axes, 420 against 400 and 230 against 200, so right and
    // bottom both end at 1.0 while the left side keeps its 0.5.
    EXPECT_NEAR(arrays[0].dX + arrays[0].dWidth, 1.0, 1e-6);
    EXPECT_NEAR(arrays[0].dY + arrays[0].dHeight, 1.0, 1e-6);
    EXPECT_EQ(changes(), (std::vector<std::pair<int, int>> { { DRAW_ARRAY_RECT, 0 } }));
}

// Circles, annuli, polygons.

struct CircleDragCase {
    const char* name;
    bool allowOutside;
    QPoint to;
    // Expected centre as a fraction of the width; the drag is level, so the vertical centre stays
    // at 0.5 in both cases.
    double centreX;
};

class CircleDrag : public DrawEdit, public ::testing::WithParamInterface<CircleDragCase> { };

TEST_P(CircleDrag, StopsAtTheRightBorder)
{
    const CircleDragCase& c = GetParam();
    CircleShape circle;
    circle.dCenterX = 0.5;
    circle.dCenterY = 0.5;
    circle.fRadius = 0.1f;
    circle.bAllowOutside = c.allowOutside;
    m_view->SetCircles({ circle }, true, kGroup);
    // The first step to 300 is within the limits of both cases; only the second one tests the
    // border.
    dragThrough(QPoint(200, 100), { QPoint(300, 100), c.to });
    QVector<CircleShape> circles;
    m_view->GetCircles(circles, kGroup);
    ASSERT_EQ(circles.size(), 1);
    EXPECT_NEAR(circles[0].dCenterX, c.centreX, 1e-5) << c.name;
    EXPECT_NEAR(circles[0].dCenterY, 0.5, 1e-5) << c.name;
    EXPECT_FLOAT_EQ(circles[0].fRadius, 0.1f) << c.name;
    EXPECT_EQ(changes(), (std::vector<std::pair<int, int>> { { DRAW_CIRCLE, 0 } })) << c.name;
}

// With a radius of 0.1 the centre can go no further than 1 - 0.1 = 0.9, although the pointer
// reaches 390 / 400 = 0.975. Allowed outside, the centre follows the pointer to 399 / 400 =
// 0.9975. No name function is given, so the tests are numbered and c.name in the messages tells
// them apart.
INSTANTIATE_TEST_SUITE_P(Cases, CircleDrag,
    ::testing::Values(
        // Its rightmost point comes to rest on the border.
        CircleDragCase { "inside", false, QPoint(390, 100), 0.9 },
        // Allowed outside, only the centre stays in the frame.
        CircleDragCase { "outside", true, QPoint(399, 100), 0.9975 }));

struct AnnulusDragCase {
    const char* name;
    QPoint from;
    QPoint to;
    // Radii expected after the drag, as fractions of the frame width.
    float inner;
    float outer;
};

class AnnulusDrag : public DrawEdit, public ::testing::WithParamInterface<AnnulusDragCase> { };

TEST_P(AnnulusDrag, RadiiKeepTheirOrder)
{
    const AnnulusDragCase& c = GetParam();
    AnnulusShape annulus;
    annulus.dCenterX = 0.5;
    annulus.dCenterY = 0.5;
    annulus.fInnerRadius = 0.1f; // 40 pixels
    annulus.fOuterRadius = 0.2f; // 80 pixels
    annulus.fStartAngle = 0.0f;
    annulus.fEndAngle = 180.0f;
    m_view->SetAnnuluses({ annulus }, true, kGroup);
    // One step: a step between would be a drag of its own.
    dragThrough(c.from, { c.to });
    QVector<AnnulusShape> annuli;
    m_view->GetAnnuluses(annuli, kGroup);
    ASSERT_EQ(annuli.size(), 1);
    EXPECT_NEAR(annuli[0].fInnerRadius, c.inner, 1e-5) << c.name;
    EXPECT_NEAR(annuli[0].fOuterRadius, c.outer, 1e-5) << c.name;
    EXPECT_FLOAT_EQ(annuli[0].fStartAngle, 0.0f) << c.name;
    EXPECT_FLOAT_EQ(annuli[0].fEndAngle, 180.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, AnnulusDrag,
    ::testing::Values(
        // The outer handle at (280, 100) taken inside the inner radius.
        AnnulusDragCase { "outer-inside-inner", QPoint(280, 100), QPoint(220, 100), 0.1f, 0.2f },
        AnnulusDragCase { "outer-grows", QPoint(280, 100), QPoint(300, 100), 0.1f, 0.25f },
        // The inner handle at (240, 100) taken beyond the outer radius.
        AnnulusDragCase { "inner-beyond-outer", QPoint(240, 100), QPoint(300, 100), 0.1f, 0.2f },
        AnnulusDragCase { "inner-grows", QPoint(240, 100), QPoint(260, 100), 0.15f, 0.2f }),
    [](const ::testing::TestParamInfo<AnnulusDragCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == '-') {
                ch = '_';
            }
        }
        return name;
    });

struct RightClickCase {
    const char* name;
    QVector<QPointF> vertices;
    QPoint at;
    int maxPoints;
    // Number of vertices after the click, not the number added or removed.
    int expected;
};

class PolygonRightClick : public DrawEdit, public ::testing::WithParamInterface<RightClickCase> { };

TEST_P(PolygonRightClick, EditsVerticesWithinTheLimits)
{
    const RightClickCase& c = GetParam();
    PolygonShape polygon;
    polygon.vecPoints = c.vertices;
    polygon.bAdjustable = true;
    polygon.bSelectable = true;
    m_view->SetPolygons({ polygon }, true, kGroup);
    // The limit has to be in place before the click, as it decides whether a vertex may be added.
    m_view->SetDrawPolygonMaxPointNum(c.maxPoints);
    move(c.at);
    press(c.at, Qt::RightButton);
    release(c.at, Qt::RightButton);
    QVector<PolygonShape> polygons;
    m_view->GetPolygons(polygons, kGroup);
    ASSERT_EQ(polygons.size(), 1);
    EXPECT_EQ(polygons[0].vecPoints.size(), c.expected) << c.name;
    // Vertex edits alter the stored polygon without leaving an entry in changes(), unlike the
    // drags.
    EXPECT_TRUE(changes().empty()) << c.name;
}

// Also used by PolygonStaysWhereAVertexWouldLeaveTheFrame, whose expected positions depend on
// these vertices.
const QVector<QPointF> kTriangle { QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.5, 0.75) };
const QVector<QPointF> kSquare { QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.75, 0.75),
    QPointF(0.25, 0.75) };

// (100, 50) is the first vertex of both polygons, 0.25 of 400 and of 200. Removal takes the square
// from 4 to 3, but a triangle keeps its last 3. (200, 60) is inside the square and away from its
// vertices, so it adds a fifth unless the limit is already reached at 4.
INSTANTIATE_TEST_SUITE_P(Cases, PolygonRightClick,
    ::testing::Values(RightClickCase { "triangle-vertex-kept", kTriangle, QPoint(100, 50), 20, 3 },
        RightClickCase { "square-vertex-removed", kSquare, QPoint(100, 50), 20, 3 },
        RightClickCase { "inside-adds", kSquare, QPoint(200, 60), 20, 5 },
        RightClickCase { "inside-at-limit", kSquare, QPoint(200, 60), 4, 4 }),
    [](const ::testing::TestParamInfo<RightClickCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == '-') {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(DrawEdit, ArcEndTurnedBelowItsStartGoesOnAFullTurn)
{
    CircleArrayShape arc;
    arc.dCenterX = 0.5;
    arc.dCenterY = 0.5;
    arc.fRadius = 0.1f; // 40 pixels
    arc.fStartAngle = 0.0f;
    arc.fEndAngle = 90.0f;
    m_view->SetArrayCircles({ arc }, true, kGroup);
    // The end handle at 90 degrees, (200, 60), taken round to -45 degrees,
    // below the start, where the pointer leaves it.
    dragThrough(QPoint(200, 60), { QPoint(228, 72), QPoint(240, 100), QPoint(228, 128) });
    QVector<CircleArrayShape> arcs;
    m_view->GetArrayCircles(arcs, kGroup);
    ASSERT_EQ(arcs.size(), 1);
    EXPECT_FLOAT_EQ(arcs[0].fStartAngle, 0.0f);
    // Angles grow counter-clockwise on the screen, so the path runs from 90 through 45 and 0 to
    // -45 degrees. Adding 360 gives 315, which keeps the end above the start.
    EXPECT_NEAR(arcs[0].fEndAngle, 315.0f, 1.0f);
    // The radius follows the pointer as well: (28, 28) from the centre is 39.6 pixels, and 39.6 /
    // 400 is 0.099.
    EXPECT_NEAR(arcs[0].fRadius, 0.099f, 0.002f);
    EXPECT_EQ(changes(), (std::vector<std::pair<int, int>> { { DRAW_ARRAY_CIRCLE, 0 } }));
}

TEST_F(DrawEdit, PolygonStaysWhereAVertexWouldLeaveTheFrame)
{
    PolygonShape polygon;
    polygon.vecPoints = kTriangle;
    polygon.bSelectable = true;
    m_view->SetPolygons({ polygon }, true, kGroup);
    // Inside at (200, 100): 40 pixels right is fine, 120 would take the
    // right vertex (300, 50) past the border.
    dragThrough(QPoint(200, 100), { QPoint(240, 100), QPoint(320, 100) });
    QVector<PolygonShape> polygons;
    m_view->GetPolygons(polygons, kGroup);
    ASSERT_EQ(polygons.size(), 1);
    // Only the first step counts, 40 / 400 = 0.1 added to 0.25 and 0.75. The second is refused as
    // a whole: the polygon neither slides on to the border nor loses its shape.
    EXPECT_NEAR(polygons[0].vecPoints[0].x(), 0.35, 1e-5);
    EXPECT_NEAR(polygons[0].vecPoints[1].x(), 0.85, 1e-5);
    EXPECT_EQ(changes(), (std::vector<std::pair<int, int>> { { DRAW_POLYGON, 0 } }));
}

TEST_F(DrawEdit, LinePressedInTheMiddleMovesNothingYetIsReported)
{
    LineShape line;
    line.dX1 = 0.25;
    line.dY1 = 0.5;
    line.dX2 = 0.75;
    line.dY2 = 0.5;
    m_view->SetLines({ line }, true, kGroup);
    // The line runs from (100, 100) to (300, 100), so this press lands near its middle, 2 pixels
    // below it. The next drag takes hold of the right end.
    dragThrough(QPoint(200, 102), { QPoint(220, 130) });
    dragThrough(QPoint(300, 100), { QPoint(320, 60) });
    QVector<LineShape> lines;
    m_view->GetLines(lines, kGroup);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_NEAR(lines[0].dX1, 0.25, 1e-9);
    // The right end follows the pointer to (320, 60), which is 0.8 and 0.3.
    EXPECT_NEAR(lines[0].dX2, 0.8, 1e-5);
    EXPECT_NEAR(lines[0].dY2, 0.3, 1e-5);
    // One entry per drag, the first one although it moved nothing.
    EXPECT_EQ(changes(), (std::vector<std::pair<int, int>> { { DRAW_LINE, 0 }, { DRAW_LINE, 0 } }));
}

// The press records of the event skeleton, now that shapes can be pressed.

TEST_F(DrawEdit, ClickOnAShapeWithoutMovingReportsNothing)
{
    ASSERT_TRUE(m_view->SetRects({ rectAt(0.25, 0.25, 0.25, 0.5) }, true, kGroup, false));
    // Created after SetRects so that it counts only what the click causes.
    QSignalSpy rectMoved(m_view, &DrawZoomShapeWidget::SigRectPosChanged);
    click(QPoint(150, 100));
    EXPECT_TRUE(changes().empty());
    EXPECT_EQ(rectMoved.count(), 0);
    EXPECT_NEAR(storedRect().dX, 0.25, 1e-9);
}

TEST_F(DrawEdit, PressedArrayIsNoHoveredShape)
{
    RectArrayShape array;
    array.dX = 0.5;
    array.dY = 0.5;
    array.dWidth = 0.25;
    array.dHeight = 0.25;
    m_view->SetArrayRects({ array }, true, kGroup);
    ASSERT_TRUE(m_view->SetRects({ rectAt(0.1, 0.1, 0.2, 0.2) }, true, kGroup, false));
    // The array covers 200..300 x 100..150 and the rectangle 40..120 x 20..60. They do not
    // overlap, so each press can meet only one of them.
    move(QPoint(250, 125));
    press(QPoint(250, 125));
    EXPECT_FALSE(m_view->IsHoverShape());
    release(QPoint(250, 125));
    move(QPoint(80, 40));
    press(QPoint(80, 40));
    // The counterpart in the same scene: a pressed plain rectangle does count, so the false above
    // is due to the array.
    EXPECT_TRUE(m_view->IsHoverShape());
    release(QPoint(80, 40));
}

TEST_F(DrawEdit, LeavingClearsTheFocusSoNoHandlesRemain)
{
    CircleShape circle;
    circle.dCenterX = 0.5;
    circle.dCenterY = 0.5;
    circle.fRadius = 0.1f;
    circle.color = QColor(255, 0, 0);
    circle.colorFill = QColor(255, 0, 0);
    m_view->SetCircles({ circle }, true, kGroup);
    // The radius handle's square is painted around (240, 100).
    const QImage bare = picture();
    move(QPoint(200, 100));
    const QImage focused = picture();
    // Shows that the handle was painted at all; without this the last comparison could pass with
    // no handle ever drawn. The pixel is 49 from the centre, beyond the circle's 40, so it belongs
    // to the handle and not to the fill.
    EXPECT_NE(focused.pixelColor(249, 100), bare.pixelColor(249, 100));
    // Sent by hand, since the synthetic moves never take the pointer out of the view.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_view, &leave);
    EXPECT_EQ(picture().pixelColor(249, 100), bare.pixelColor(249, 100));
}

} // namespace
