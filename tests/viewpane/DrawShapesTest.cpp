/*
 * Draws shapes with simulated mouse steps and checks what the view stores and which signals it
 * sends. Two tables drive most of it: kindCases() lists drawings that must succeed, refusedCases()
 * steps that must leave no shape and no report. The parameterised tests walk these tables by
 * index, and the single tests after them cover undoing, count limits, painting and panning.
 * Positions are given in view pixels and checked as fractions of the view, so (100, 50) becomes
 * (0.25, 0.25). Radii are fractions of the width.
 */
#include "DrawScene.h"

#include <QCursor>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>

namespace {

using Changes = std::vector<std::pair<int, int>>;

// Pixels of the 400 x 200 view; the frame is twice as large.
const QPoint kCentre(200, 100);

class DrawShapes : public DrawScene { };

// Every kind drawn through its mouse steps: what each release reports and
// what the store of the current group then holds.
struct KindCase {
    // Becomes the test's name once all but letters and digits is dropped, so names must still
    // differ after that.
    const char* name;
    DrawZoomShape kind;
    // Runs after the kind has been chosen. An ASSERT that fails in here or in check leaves just
    // the lambda, and the test itself goes on.
    std::function<void(DrawScene&)> steps;
    // The expected reports in order, each the number of the kind and the position the shape got in
    // its store.
    Changes changes;
    // How often SigDrawROIDone is expected: once per rectangle added, and not at all for other
    // shapes, rectangle arrays included.
    int roiDone;
    std::function<void(DrawZoomShapeWidget&)> check;
};

// The parameter is an index into kindCases().
class DrawEveryKind : public DrawShapes, public ::testing::WithParamInterface<int> { };

// The table is a local static because it is already read while the tests are being registered,
// before main runs; it is built at the first call, whoever makes it.
const std::vector<KindCase>& kindCases()
{
    static const std::vector<KindCase> cases = {
        { "point added at the press", DRAW_POINT, [](DrawScene& s) { s.click(QPoint(100, 50)); },
            { { 1, 0 } }, 0,
            [](DrawZoomShapeWidget& v) {
                QVector<PointShape> points;
                v.GetPoints(points, DrawScene::kGroup);
                ASSERT_EQ(points.size(), 1);
                EXPECT_NEAR(points[0].dX, 0.25, 1e-6);
                EXPECT_NEAR(points[0].dY, 0.25, 1e-6);
            } },
        { "lines share the first end point", DRAW_LINE,
            [](DrawScene& s) {
                // The first click fixes the start at (0.1, 0.2) and stores nothing. Each later
                // click adds a line from that same start, not from the end of the line before.
                s.click(QPoint(40, 40));
                s.click(QPoint(200, 100));
                s.click(QPoint(360, 20));
            },
            { { 3, 0 }, { 3, 1 } }, 0,
            [](DrawZoomShapeWidget& v) {
                QVector<LineShape> lines;
                v.GetLines(lines, DrawScene::kGroup);
                ASSERT_EQ(lines.size(), 2);
                for (const LineShape& line : lines) {
                    EXPECT_NEAR(line.dX1, 0.1, 1e-6);
                    EXPECT_NEAR(line.dY1, 0.2, 1e-6);
                }
                EXPECT_NEAR(lines[0].dX2, 0.5, 1e-6);
                EXPECT_NEAR(lines[0].dY2, 0.5, 1e-6);
                EXPECT_NEAR(lines[1].dX2, 0.9, 1e-6);
                EXPECT_NEAR(lines[1].dY2, 0.1, 1e-6);
            } },
        { "circle dragged from its centre", DRAW_CIRCLE,
            [](DrawScene& s) { s.drag(kCentre, QPoint(240, 100)); }, { { 4, 0 } }, 0,
            [](DrawZoomShapeWidget& v) {
                QVector<CircleShape> circles;
                v.GetCircles(circles, DrawScene::kGroup);
                ASSERT_EQ(circles.size(), 1);
                EXPECT_NEAR(circles[0].dCenterX, 0.5, 1e-6);
                EXPECT_NEAR(circles[0].dCenterY, 0.5, 1e-6);
                // 40 of 400 pixels give 0.1.
                EXPECT_NEAR(circles[0].fRadius, 0.1, 1e-5);
                EXPECT_EQ(circles[0].nDrawID, DrawScene::kDrawId);
            } },
        { "circle shrunk to stay inside the image", DRAW_CIRCLE,
            [](DrawScene& s) { s.drag(QPoint(380, 100), QPoint(20, 100)); }, { { 4, 0 } }, 0,
            [](DrawZoomShapeWidget& v) {
                QVector<CircleShape> circles;
                v.GetCircles(circles, DrawScene::kGroup);
                ASSERT_EQ(circles.size(), 1);
                // The pointer went 360 pixels away, but the centre at x 380 is 20 pixels from the
                // right border, and 20 / 400 is 0.05.
                EXPECT_NEAR(circles[0].fRadius, 0.05, 1e-5) << "the distance to the right border";
            } },
        { "rectangle dragged from bottom-right to top-left", DRAW_RECT,
            [](DrawScene& s) { s.drag(QPoint(300, 150), QPoint(100, 50)); }, { { 5, 0 } }, 1,
            [](DrawZoomShapeWidget& v) {
                QVector<RectShape> rects;
                v.GetRects(rects, DrawScene::kGroup);
                ASSERT_EQ(rects.size(), 1);
                // The release point is the top-left corner here: 100 / 400 and 50 / 200 are both
                // 0.25, and the size comes out positive despite the backward drag.
                EXPECT_NEAR(rects[0].dX, 0.25, 1e-6);
                EXPECT_NEAR(rects[0].dY, 0.25, 1e-6);
                EXPECT_NEAR(rects[0].dWidth, 0.5, 1e-6);
                EXPECT_NEAR(rects[0].dHeight, 0.5, 1e-6);
                EXPECT_FALSE(rects[0].bRotatable);
                EXPECT_EQ(rects[0].nDrawID, DrawScene::kDrawId);
            } },
        { "rotatable rectangle", DRAW_ROTATABLE_RECT,
            [](DrawScene& s) { s.drag(QPoint(100, 50), QPoint(300, 150)); }, { { 6, 0 } }, 1,
            [](DrawZoomShapeWidget& v) {
                QVector<RectShape> rects;
                v.GetRects(rects, DrawScene::kGroup);
                ASSERT_EQ(rects.size(), 1);
                EXPECT_TRUE(rects[0].bRotatable);
                EXPECT_NEAR(rects[0].dWidth, 0.5, 1e-6);
            } },
        { "polygon closed by a fourth click near the first vertex", DRAW_POLYGON,
            [](DrawScene& s) {
                s.click(QPoint(100, 40));
                s.click(QPoint(300, 40));
                s.click(QPoint(200, 160));
                ASSERT_TRUE(s.changes().empty()) << "open until it closes";
                // 8 pixels right of and 9 below the first vertex, so the closing click need not
                // hit it exactly.
                s.click(QPoint(108, 49));
            },
            { { 7, 0 } }, 0,
            [](DrawZoomShapeWidget& v) {
                QVector<PolygonShape> polygons;
                v.GetPolygons(polygons, DrawScene::kGroup);
                ASSERT_EQ(polygons.size(), 1);
                ASSERT_EQ(polygons[0].vecPoints.size(), 3) << "the closing click is no vertex";
                EXPECT_NEAR(polygons[0].vecPoints[2].x(), 0.5, 1e-6);
                EXPECT_EQ(polygons[0].nDrawID, DrawScene::kDrawId);
            } },
        { "polygon closed by a double click, its duplicate vertex dropped", DRAW_POLYGON,
            [](DrawScene& s) {
                s.click(QPoint(100, 40));
                s.click(QPoint(300, 40));
                // The first press of the double click sets the third vertex, and the second press
                // falls on the same spot. A count of 3 shows that the repeat was not kept.
                s.doubleClick(QPoint(200, 160));
            },
            { { 7, 0 } }, 0,
            [](DrawZoomShapeWidget& v) {
                QVector<PolygonShape> polygons;
                v.GetPolygons(polygons, DrawScene::kGroup);
                ASSERT_EQ(polygons.size(), 1);
                EXPECT_EQ(polygons[0].vecPoints.size(), 3);
            } },
        { "polygon closed at the vertex limit", DRAW_POLYGON,
            [](DrawScene& s) {
                // With the limit 4 the fourth click closes the polygon by itself, although it lies
                // 120 pixels from the first vertex.
                s.m_view->SetDrawPolygonMaxPointNum(4);
                s.click(QPoint(100, 40));
                s.click(QPoint(300, 40));
                s.click(QPoint(300, 160));
                s.click(QPoint(100, 160));
                // The next polygon starts afresh.
                s.click(QPoint(10, 10));
                s.click(QPoint(60, 10));
                s.click(QPoint(60, 60));
                s.click(QPoint(10, 60));
            },
            { { 7, 0 }, { 7, 1 } }, 0,
            [](DrawZoomShapeWidget& v) {
                QVector<PolygonShape> polygons;
                v.GetPolygons(polygons, DrawScene::kGroup);
                ASSERT_EQ(polygons.size(), 2);
                EXPECT_EQ(polygons[0].vecPoints.size(), 4);
                // 10 / 400, the first click of the second polygon; a vertex left over from the
                // first would give 0.25 or 0.75.
                EXPECT_NEAR(polygons[1].vecPoints[0].x(), 0.025, 1e-6);
            } },
        { "annulus with half the outer radius inside", DRAW_ANNULUS,
            [](DrawScene& s) { s.drag(kCentre, QPoint(200, 140)); }, { { 8, 0 } }, 0,
            [](DrawZoomShapeWidget& v) {
                QVector<AnnulusShape> annuli;
                v.GetAnnuluses(annuli, DrawScene::kGroup);
                ASSERT_EQ(annuli.size(), 1);
                // 40 pixels down are 0.2 of the height, 0.1 in width units.
                EXPECT_NEAR(annuli[0].fOuterRadius, 0.1, 1e-5);
                // The inner radius is half of the outer 0.1.
                EXPECT_NEAR(annuli[0].fInnerRadius, 0.05, 1e-5);
                EXPECT_EQ(annuli[0].nDrawID, DrawScene::kDrawId);
            } },
        { "rectangle array, normalised", DRAW_ARRAY_RECT,
            [](DrawScene& s) { s.drag(QPoint(300, 150), QPoint(100, 50)); }, { { 9, 0 } }, 0,
            [](DrawZoomShapeWidget& v) {
                QVector<RectArrayShape> arrays;
                v.GetArrayRects(arrays, DrawScene::kGroup);
                ASSERT_EQ(arrays.size(), 1);
                EXPECT_NEAR(arrays[0].dX, 0.25, 1e-6);
                EXPECT_NEAR(arrays[0].dWidth, 0.5, 1e-6);
                EXPECT_EQ(arrays[0].nDrawID, DrawScene::kDrawId);
            } },
        { "array circle, not shrunk to the image", DRAW_ARRAY_CIRCLE,
            [](DrawScene& s) { s.drag(QPoint(380, 100), QPoint(20, 100)); }, { { 10, 0 } }, 0,
            [](DrawZoomShapeWidget& v) {
                QVector<CircleArrayShape> arrays;
                v.GetArrayCircles(arrays, DrawScene::kGroup);
                ASSERT_EQ(arrays.size(), 1);
                // The full 360 pixels count, 360 / 400, and the centre stays at 380 / 400. A plain
                // circle drawn with the same drag is cut to 0.05.
                EXPECT_NEAR(arrays[0].fRadius, 0.9, 1e-5);
                EXPECT_NEAR(arrays[0].dCenterX, 0.95, 1e-6);
            } },
        { "rectangle of three clicks", DRAW_ROLATE_RECT_EX,
            [](DrawScene& s) {
                s.click(QPoint(100, 100));
                s.click(QPoint(300, 100));
                s.click(QPoint(200, 150));
            },
            { { 13, 0 } }, 1,
            [](DrawZoomShapeWidget& v) {
                QVector<RectShape> rects;
                v.GetRects(rects, DrawScene::kGroup);
                ASSERT_EQ(rects.size(), 1);
                // Opposite corners (300, 100) and (200, 150), sides along the
                // first two clicks.
                EXPECT_NEAR(rects[0].dX, 0.5, 1e-6);
                // The corners span y 100 to 150, so the rectangle starts at 100 / 200 and is 50 /
                // 200 high. The first click at (100, 100) gives only the direction of the sides;
                // as a corner it would have put x at 0.25.
                EXPECT_NEAR(rects[0].dY, 0.5, 1e-6);
                EXPECT_NEAR(rects[0].dWidth, 0.25, 1e-6);
                EXPECT_NEAR(rects[0].dHeight, 0.25, 1e-6);
                EXPECT_TRUE(rects[0].bRotatable);
                EXPECT_EQ(rects[0].nDrawID, DrawScene::kDrawId);
            } },
        { "follow-cursor rectangle added at each click", DRAW_FOLLOW_CURSOR_RECT,
            [](DrawScene& s) {
                RectShape follow;
                follow.dWidth = 0.1;
                follow.dHeight = 0.1;
                // Must follow the choice of the kind, which resets the rectangle; the opposite
                // order is among the refused cases.
                s.m_view->SetFollowCursorRectShape(follow);
                s.click(kCentre);
                s.click(QPoint(100, 50));
            },
            { { 14, 0 }, { 14, 1 } }, 2,
            [](DrawZoomShapeWidget& v) {
                QVector<RectShape> rects;
                v.GetRects(rects, DrawScene::kGroup);
                ASSERT_EQ(rects.size(), 2);
                // The click is the centre of the rectangle: 0.5 less half of 0.1 gives 0.45, and
                // for the second click 0.25 less 0.05 gives 0.2.
                EXPECT_NEAR(rects[0].dX, 0.45, 1e-6);
                EXPECT_NEAR(rects[0].dY, 0.45, 1e-6);
                EXPECT_NEAR(rects[1].dX, 0.2, 1e-6);
                EXPECT_EQ(rects[1].nDrawID, DrawScene::kDrawId);
            } },
    };
    return cases;
}

TEST_P(DrawEveryKind, ReleaseReportsTheShapeItAdded)
{
    const KindCase& c = kindCases()[GetParam()];
    SCOPED_TRACE(c.name);
    // Comes before the steps, as some of them set a vertex limit or a follow-cursor rectangle that
    // belongs to the chosen kind.
    m_view->SetMouseDrawShape(c.kind);
    c.steps(*this);
    EXPECT_EQ(changes(), c.changes);
    EXPECT_EQ(m_roiDone->count(), c.roiDone);
    c.check(*m_view);

    // Nothing went into another group.
    QVector<RectShape> rects;
    // Group 0 is read as a sample of the groups that are not the current one.
    QVector<PointShape> points;
    m_view->GetRects(rects, 0);
    m_view->GetPoints(points, 0);
    EXPECT_TRUE(rects.isEmpty() && points.isEmpty());
}

// The end of Range is exclusive, so the table size covers every index, and a new case in the table
// is picked up by itself.
INSTANTIATE_TEST_SUITE_P(Kinds, DrawEveryKind, ::testing::Range(0, static_cast<int>(kindCases().size())),
    [](const ::testing::TestParamInfo<int>& info) {
        std::string name;
        for (const char* p = kindCases()[info.param].name; *p != '\0'; ++p) {
            // Test names may not hold spaces or punctuation: "point added at the press" becomes
            // "pointaddedatthepress". The cast is needed because isalnum is undefined for negative
            // char values.
            if (std::isalnum(static_cast<unsigned char>(*p))) {
                name += *p;
            }
        }
        return name;
    });

TEST_F(DrawShapes, RectangleReportIsTheAddedGeometry)
{
    m_view->SetMouseDrawShape(DRAW_RECT);
    drag(QPoint(300, 150), QPoint(100, 50));
    ASSERT_EQ(m_roiDone->count(), 1);
    // The signal carries the rectangle as fractions, already turned the right way round although
    // the drag ran from bottom-right to top-left.
    const QRectF reported = m_roiDone->at(0).at(0).toRectF();
    EXPECT_NEAR(reported.x(), 0.25, 1e-6);
    EXPECT_NEAR(reported.y(), 0.25, 1e-6);
    EXPECT_NEAR(reported.width(), 0.5, 1e-6);
    EXPECT_NEAR(reported.height(), 0.5, 1e-6);
}

// What a release must neither add nor report.
struct RefusedCase {
    const char* name;
    // Has to choose the kind itself, unlike the steps of a KindCase, since one case may go through
    // several kinds.
    std::function<void(DrawScene&)> steps;
};

class DrawRefused : public DrawShapes, public ::testing::WithParamInterface<int> {
protected:
    // The default shape parameters are shared beyond one fixture, so they are put back after each
    // case. Otherwise a minimum width of 1000 would have rectangles refused in later tests too.
    void TearDown() override
    {
        SetDefaultShapeParam(DefaultShapeParam());
        DrawShapes::TearDown();
    }
};

// Tries the ways a polygon can close, one after another: reaching the limit, a double click, and a
// click 4 pixels from the first vertex. With a limit below 3 none of them may produce a polygon.
void polygonWithLimit(DrawScene& s, int limit)
{
    s.m_view->SetDrawPolygonMaxPointNum(limit);
    s.m_view->SetMouseDrawShape(DRAW_POLYGON);
    s.click(QPoint(100, 40));
    s.click(QPoint(300, 40));
    s.click(QPoint(300, 160));
    s.click(QPoint(100, 160));
    s.doubleClick(QPoint(200, 100));
    s.click(QPoint(104, 44));
}

const std::vector<RefusedCase>& refusedCases()
{
    static const std::vector<RefusedCase> cases = {
        { "rectangle the store refuses as outside the image",
            [](DrawScene& s) {
                // Grown to its minimum width it reaches past the image.
                DefaultShapeParam wide;
                wide.nRectMinWidth = 1000;
                SetDefaultShapeParam(wide);
                s.m_view->SetMouseDrawShape(DRAW_RECT);
                s.drag(QPoint(100, 50), QPoint(300, 150));
                // The rotatable kind goes through the same refusal as the plain one.
                s.m_view->SetMouseDrawShape(DRAW_ROTATABLE_RECT);
                s.drag(QPoint(100, 50), QPoint(300, 150));
            } },
        { "polygon with the vertex limit 2", [](DrawScene& s) { polygonWithLimit(s, 2); } },
        { "polygon with the vertex limit 1", [](DrawScene& s) { polygonWithLimit(s, 1); } },
        { "polygon with the vertex limit 0", [](DrawScene& s) { polygonWithLimit(s, 0); } },
        { "polygon with a negative vertex limit", [](DrawScene& s) { polygonWithLimit(s, -5); } },
        { "rectangle clicked without movement",
            [](DrawScene& s) {
                s.m_view->SetMouseDrawShape(DRAW_RECT);
                // Press and release fall on one pixel with no move between, so the rectangle has
                // no size.
                s.click(QPoint(100, 50));
            } },
        { "rectangle dragged back to its press pixel",
            [](DrawScene& s) {
                // Unlike a mere click, this one has a rubber band that grew before the drag came
                // back, so a movement during the press is not enough for a rectangle to be added.
                s.m_view->SetMouseDrawShape(DRAW_RECT);
                s.move(QPoint(100, 50));
                s.press(QPoint(100, 50));
                s.move(QPoint(200, 150), Qt::LeftButton);
                s.move(QPoint(100, 50), Qt::LeftButton);
                s.release(QPoint(100, 50));
            } },
        { "line whose second click no move led to",
            [](DrawScene& s) {
                s.m_view->SetMouseDrawShape(DRAW_LINE);
                // The second press comes without a move after the first click, so there is no end
                // point yet and no line of zero length is stored.
                s.doubleClick(QPoint(100, 50));
            } },
        { "follow-cursor rectangle larger than the image",
            [](DrawScene& s) {
                s.m_view->SetMouseDrawShape(DRAW_FOLLOW_CURSOR_RECT);
                RectShape follow;
                follow.dWidth = 1.2;
                follow.dHeight = 0.2;
                // Set after the kind, so that its width of 1.2 is the cause of the refusal and not
                // a reset.
                s.m_view->SetFollowCursorRectShape(follow);
                s.click(kCentre);
            } },
        { "follow-cursor rectangle reset by choosing the kind after it",
            [](DrawScene& s) {
                RectShape follow;
                follow.dWidth = 0.1;
                follow.dHeight = 0.1;
                // Set too early: choosing the kind on the next line empties it, and the click then
                // has nothing to add.
                s.m_view->SetFollowCursorRectShape(follow);
                s.m_view->SetMouseDrawShape(DRAW_FOLLOW_CURSOR_RECT);
                s.click(kCentre);
            } },
        { "delete rectangle",
            [](DrawScene& s) {
                s.m_view->SetMouseDrawShape(DRAW_DELETE_RECT);
                s.drag(QPoint(100, 50), QPoint(300, 150));
                // Dragged both ways, so the outcome does not hang on which corner came first.
                s.drag(QPoint(300, 150), QPoint(100, 50));
            } },
        { "every kind with the initial count limit 0",
            [](DrawScene& s) {
                s.m_view->SetMaxDragDrawNum(0);
                // The drag serves the kinds drawn with a held button. The clicks serve the point,
                // the line, the three-click rectangle and the polygon, whose first vertex at (100,
                // 50) is nearly met again at (104, 54).
                for (int kind = 0; kind <= 14; ++kind) {
                    s.m_view->SetMouseDrawShape(static_cast<DrawZoomShape>(kind));
                    s.drag(QPoint(100, 50), QPoint(300, 150));
                    s.click(QPoint(100, 50));
                    s.click(QPoint(300, 50));
                    s.click(QPoint(300, 150));
                    s.click(QPoint(104, 54));
                }
            } },
        { "every kind with a negative count limit",
            [](DrawScene& s) {
                // A negative limit must refuse like 0 and not pass for "no limit".
                s.m_view->SetMaxDragDrawNum(-1);
                for (int kind = 0; kind <= 14; ++kind) {
                    s.m_view->SetMouseDrawShape(static_cast<DrawZoomShape>(kind));
                    s.drag(QPoint(100, 50), QPoint(300, 150));
                    s.click(QPoint(100, 50));
                }
            } },
        { "kinds no drawing has",
            [](DrawScene& s) {
                // These values turn into DRAW_NO_ACTION, so neither a drag, nor clicks, nor a
                // double click may leave anything behind.
                for (int kind : { 2, 15, 100, -1 }) {
                    s.m_view->SetMouseDrawShape(static_cast<DrawZoomShape>(kind));
                    s.drag(QPoint(100, 50), QPoint(300, 150));
                    s.click(QPoint(100, 50));
                    s.click(QPoint(300, 50));
                    s.doubleClick(QPoint(300, 150));
                }
            } },
        { "a widget of no size",
            [](DrawScene& s) {
                // With no width or height there is nothing to divide a pixel position by. Each
                // kind goes through mouse steps and, by picture(), through painting as well.
                s.m_view->setGeometry(0, 0, 0, 0);
                for (int kind = 0; kind <= 14; ++kind) {
                    s.m_view->SetMouseDrawShape(static_cast<DrawZoomShape>(kind));
                    s.drag(QPoint(0, 0), QPoint(0, 0));
                    s.click(QPoint(0, 0));
                    s.doubleClick(QPoint(0, 0));
                    s.picture();
                }
            } },
    };
    return cases;
}

TEST_P(DrawRefused, NothingAddedNothingReported)
{
    const RefusedCase& c = refusedCases()[GetParam()];
    SCOPED_TRACE(c.name);
    c.steps(*this);
    // Sums all eight stores of the group, so a shape that ended up under another kind would show
    // too.
    EXPECT_EQ(storedShapes(), 0);
    EXPECT_TRUE(changes().empty());
    EXPECT_EQ(m_roiDone->count(), 0);
}

// The digits stay in the names, which keeps the vertex limits 2, 1 and 0 apart. The negative limit
// is spelled as a word, since a minus sign would be dropped.
INSTANTIATE_TEST_SUITE_P(Cases, DrawRefused, ::testing::Range(0, static_cast<int>(refusedCases().size())),
    [](const ::testing::TestParamInfo<int>& info) {
        std::string name;
        for (const char* p = refusedCases()[info.param].name; *p != '\0'; ++p) {
            if (std::isalnum(static_cast<unsigned char>(*p))) {
                name += *p;
            }
        }
        return name;
    });

TEST_F(DrawShapes, RefusedRectangleLeavesTheOthersUnreported)
{
    // A refused add must not name the rectangle already stored.
    m_view->SetMouseDrawShape(DRAW_RECT);
    drag(QPoint(20, 20), QPoint(60, 60));
    // Stops here on failure, while the default parameters are still untouched.
    ASSERT_EQ(changes(), (Changes { { 5, 0 } }));
    DefaultShapeParam wide;
    wide.nRectMinWidth = 1000;
    SetDefaultShapeParam(wide);
    m_view->SetMouseDrawShape(DRAW_RECT);
    drag(QPoint(100, 50), QPoint(300, 150));
    // Reset by hand, as this fixture has no TearDown of its own that does it. The checks come
    // afterwards, so a failing one cannot leave the wide minimum in place.
    SetDefaultShapeParam(DefaultShapeParam());
    EXPECT_EQ(changes(), (Changes { { 5, 0 } }));
    EXPECT_EQ(m_roiDone->count(), 1);
}

TEST_F(DrawShapes, ThreePointRectangleTakesTheLastAcceptedRubberBandPoint)
{
    m_view->SetMouseDrawShape(DRAW_ROLATE_RECT_EX);
    // The first side runs down-right, so a third point far to the right
    // puts a corner below the widget.
    click(QPoint(50, 50));
    click(QPoint(150, 150));
    // The side direction is (1, 1), so the corners are (150, 150), (190, 190), (240, 140) and
    // (200, 100).
    move(QPoint(240, 140)); // all four corners inside
    move(QPoint(390, 100)); // a corner at y 245: not taken
    // The press and release come at the refused position, yet the rectangle must be built from
    // (240, 140), the last point a move was allowed to set.
    press(QPoint(390, 100));
    release(QPoint(390, 100));
    ASSERT_EQ(changes(), (Changes { { 13, 0 } }));

    RolateRectShapeEx expected;
    // The view normalises in float, as the clicks were.
    expected.vecPoints = { QPointF(0.125, 0.25), QPointF(0.375, 0.75),
        QPointF(static_cast<double>(240.0f / 400.0f), static_cast<double>(140.0f / 200.0f)) };
    RectShape want;
    // The view's own conversion supplies the expected values, so the test checks which third point
    // was used and not the geometry itself.
    ASSERT_TRUE(m_view->RolateRectEx2QRectF(expected, want));
    QVector<RectShape> rects;
    m_view->GetRects(rects, kGroup);
    ASSERT_EQ(rects.size(), 1);
    // 1e-9 is finer than float precision. It holds only because the expected points were rounded
    // the same way: 240.0f / 400.0f is not exactly 0.6.
    EXPECT_NEAR(rects[0].dX, want.dX, 1e-9);
    EXPECT_NEAR(rects[0].dY, want.dY, 1e-9);
    EXPECT_NEAR(rects[0].dWidth, want.dWidth, 1e-9);
    EXPECT_NEAR(rects[0].dHeight, want.dHeight, 1e-9);
    EXPECT_FLOAT_EQ(rects[0].fAngle, want.fAngle);
}

TEST_F(DrawShapes, ThreePointRectangleIgnoresARepeatedPoint)
{
    m_view->SetMouseDrawShape(DRAW_ROLATE_RECT_EX);
    click(QPoint(100, 100));
    click(QPoint(100, 100));
    click(QPoint(300, 100));
    // Had the repeated click counted, (300, 100) would have been the third point and completed the
    // rectangle.
    EXPECT_TRUE(changes().empty()) << "two points so far";
    click(QPoint(200, 150));
    EXPECT_EQ(changes(), (Changes { { 13, 0 } }));
}

TEST_F(DrawShapes, ThreePointRectangleThatCannotBeFormedStartsAfresh)
{
    m_view->SetMouseDrawShape(DRAW_ROLATE_RECT_EX);
    click(QPoint(100, 100));
    click(QPoint(300, 100));
    // The click is taken apart so that the view can lose its size between the press and the
    // release.
    move(QPoint(200, 150));
    press(QPoint(200, 150));
    m_view->resize(0, 0); // no device to form the rectangle on
    release(QPoint(200, 150));
    EXPECT_TRUE(changes().empty());
    m_view->resize(kWidth, kHeight);
    // Exactly three new clicks must do. If any of the old points were still held, the rectangle
    // would be completed too early and from the wrong points.
    click(QPoint(50, 50));
    click(QPoint(150, 50));
    click(QPoint(100, 100));
    EXPECT_EQ(changes(), (Changes { { 13, 0 } }));
    QVector<RectShape> rects;
    m_view->GetRects(rects, kGroup);
    ASSERT_EQ(rects.size(), 1);
    // The opposite corners are (150, 50) and (100, 100), so x is 100 / 400 and the width 50 / 400.
    EXPECT_NEAR(rects[0].dX, 0.25, 1e-6) << "the new clicks, not the old ones";
    EXPECT_NEAR(rects[0].dWidth, 0.125, 1e-6);
}

TEST_F(DrawShapes, RightClickTakesBackTheLastPolygonVertex)
{
    m_view->SetMouseDrawShape(DRAW_POLYGON);
    click(QPoint(100, 40));
    click(QPoint(300, 40));
    click(QPoint(390, 190));
    // Removes the vertex at (390, 190) but keeps the polygon open, so (200, 160) becomes the new
    // third vertex and (104, 44) closes it.
    click(QPoint(390, 190), Qt::RightButton);
    click(QPoint(200, 160));
    click(QPoint(104, 44));
    ASSERT_EQ(changes(), (Changes { { 7, 0 } }));
    QVector<PolygonShape> polygons;
    m_view->GetPolygons(polygons, kGroup);
    ASSERT_EQ(polygons.size(), 1);
    ASSERT_EQ(polygons[0].vecPoints.size(), 3);
    // 200 / 400; the vertex that was removed would give 0.975.
    EXPECT_NEAR(polygons[0].vecPoints[2].x(), 0.5, 1e-6) << "the vertex taken back is gone";
}

TEST_F(DrawShapes, RightClickStartsAThreePointRectangleAfresh)
{
    m_view->SetMouseDrawShape(DRAW_ROLATE_RECT_EX);
    click(QPoint(50, 50));
    click(QPoint(50, 50), Qt::RightButton);
    // Were (50, 50) still held, the click at (300, 100) would already be the third point.
    click(QPoint(100, 100));
    click(QPoint(300, 100));
    click(QPoint(200, 150));
    ASSERT_EQ(changes(), (Changes { { 13, 0 } }));
    QVector<RectShape> rects;
    m_view->GetRects(rects, kGroup);
    ASSERT_EQ(rects.size(), 1);
    EXPECT_NEAR(rects[0].dX, 0.5, 1e-6) << "the point before the right click is gone";
}

TEST_F(DrawShapes, CountLimitStopsDrawingAtTheMaximum)
{
    PointShape stored;
    m_view->AddPoint(stored, false, kGroup);
    m_view->AddPoint(stored, false, kGroup);
    m_view->AddPoint(stored, false, 0); // another group counts for nothing
    // With two points stored in the group, the limit for points leaves room for one more. The
    // click at (100, 50) gets position 2 and the one at (200, 50) is refused.
    m_view->ResizeDragDrawNum(DRAW_POINT);
    m_view->SetMouseDrawShape(DRAW_POINT);
    click(QPoint(100, 50));
    click(QPoint(200, 50));
    EXPECT_EQ(changes(), (Changes { { 1, 2 } }));
    QVector<PointShape> points;
    m_view->GetPoints(points, kGroup);
    EXPECT_EQ(points.size(), 3);

    m_view->ResizeDragDrawNum(DRAW_ARRAY_RECT);
    EXPECT_TRUE(m_view->IsDragDrawMax()) << "arrays set the limit 0";
}

TEST_F(DrawShapes, DrawingCountsTheKindsTogether)
{
    // One point and one rectangle fill the limit of 2, so the circle is refused although no circle
    // has been stored yet.
    m_view->SetMaxDragDrawNum(2);
    m_view->SetMouseDrawShape(DRAW_POINT);
    click(QPoint(100, 50));
    m_view->SetMouseDrawShape(DRAW_RECT);
    drag(QPoint(100, 50), QPoint(200, 150));
    m_view->SetMouseDrawShape(DRAW_CIRCLE);
    drag(kCentre, QPoint(220, 100));
    EXPECT_EQ(changes(), (Changes { { 1, 0 }, { 5, 0 } }));
}

// The shape being drawn is painted over the image while it grows, and only
// while drawing is allowed.
TEST_F(DrawShapes, RectangleBeingDraggedIsPainted)
{
    m_view->SetMouseDrawShape(DRAW_RECT);
    // Done without drag(), because the picture has to be taken before the release.
    move(QPoint(100, 50));
    press(QPoint(100, 50));
    move(QPoint(300, 150), Qt::LeftButton);
    const QImage drawing = picture();
    // The top edge runs from x 100 to 300 in row 50; the sample leaves out 20 pixels at either
    // end, away from the corners.
    EXPECT_GT(paintedInRow(drawing, 50, 120, 280), 100) << "the top edge";
    release(QPoint(300, 150));
    ASSERT_EQ(changes(), (Changes { { 5, 0 } }));

    m_view->SetMaxDragDrawNum(0);
    // The stored rectangle has its top edge in the same row 50 and would be counted below.
    m_view->ClearRects(kGroup);
    m_view->SetMouseDrawShape(DRAW_RECT);
    move(QPoint(100, 50));
    press(QPoint(100, 50));
    move(QPoint(300, 150), Qt::LeftButton);
    const QImage refused = picture();
    EXPECT_EQ(paintedInRow(refused, 50, 0, kWidth - 1), 0) << "nothing drawn at the limit";
    release(QPoint(300, 150));
}

TEST_F(DrawShapes, OversizedFollowCursorRectangleIsShownButNotAdded)
{
    m_view->SetMouseDrawShape(DRAW_FOLLOW_CURSOR_RECT);
    RectShape follow;
    follow.dWidth = 1.2;
    follow.dHeight = 0.2;
    m_view->SetFollowCursorRectShape(follow);
    // Painting goes by the real cursor position, while the click is decided by the events sent, so
    // both are put at the centre.
    QCursor::setPos(m_view->mapToGlobal(kCentre));
    move(kCentre);
    const QImage shown = picture();
    // Top and bottom edges at 0.4 and 0.6 of the height.
    EXPECT_GT(paintedInRow(shown, 80, 0, kWidth - 1), kWidth / 2);
    // The rectangle is 480 pixels wide around x 200, from -40 to 440. Its sides fall outside the
    // view, and only the top and bottom edges can be seen.
    EXPECT_GT(paintedInRow(shown, 120, 0, kWidth - 1), kWidth / 2);
    click(kCentre);
    EXPECT_EQ(storedShapes(), 0);
    EXPECT_TRUE(changes().empty());

    // Off the widget the rectangle is not painted.
    QCursor::setPos(m_view->mapToGlobal(QPoint(kWidth + 50, kHeight + 50)));
    // Row 80 held the top edge before, so an empty row shows that the rectangle is gone from the
    // new picture.
    EXPECT_EQ(paintedInRow(picture(), 80, 0, kWidth - 1), 0);
}

TEST_F(DrawShapes, PolygonLimitBelowThreeDrawsNoRubberBand)
{
    m_view->SetDrawPolygonMaxPointNum(2);
    m_view->SetMouseDrawShape(DRAW_POLYGON);
    click(QPoint(100, 50));
    move(QPoint(300, 50));
    // Row 50 is where the edge from the vertex to the cursor would run, so an unpainted row means
    // that no band is drawn.
    EXPECT_EQ(paintedInRow(picture(), 50, 0, kWidth - 1), 0);

    m_view->SetDrawPolygonMaxPointNum(20);
    click(QPoint(100, 50));
    move(QPoint(300, 50));
    EXPECT_GT(paintedInRow(picture(), 50, 120, 280), 100) << "the edge to the cursor";
}

// A real drag through the window with panning left on: the press that
// draws holds the image still, so the rectangle has the dragged size.
TEST_F(DrawShapes, DragThatDrawsDoesNotPanTheImage)
{
    // With panning off the view could not move anyway and the test would prove nothing.
    ASSERT_TRUE(m_view->GetDragImageEnableState());
    m_view->SetMouseDrawShape(DRAW_RECT);
    QWindow* window = m_window->windowHandle();
    QTest::mouseMove(window, QPoint(100, 50));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    // Window coordinates stay put even if the view moves. Had the view followed the pointer, the
    // pointer would have kept its place on the image and the rectangle would not reach half the
    // width.
    QTest::mouseMove(window, QPoint(200, 100));
    QTest::mouseMove(window, QPoint(300, 150));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
    EXPECT_EQ(m_view->pos(), QPoint(0, 0));
    ASSERT_EQ(changes(), (Changes { { 5, 0 } }));
    QVector<RectShape> rects;
    m_view->GetRects(rects, kGroup);
    ASSERT_EQ(rects.size(), 1);
    EXPECT_NEAR(rects[0].dWidth, 0.5, 1e-6);
    EXPECT_NEAR(rects[0].dHeight, 0.5, 1e-6);

    // In edit mode a press on no shape still pans.
    m_view->SetMouseDrawShape(DRAW_NONE);
    QTest::mouseMove(window, QPoint(100, 50));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    QTest::mouseMove(window, QPoint(120, 60));
    QTest::mouseMove(window, QPoint(140, 70));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(140, 70));
    // The view moves by the way of the pointer, from (100, 50) to (140, 70).
    EXPECT_EQ(m_view->pos(), QPoint(40, 20));
}

} // namespace
