/*
 * Tests how shapes on the profile plot are drawn, picked, reshaped and deleted with mouse and
 * keyboard. Input goes through ProfileScene to the canvas, and the result is read back from the
 * shape model, while a signal spy records every change the model reports. The fixture ProfileEdit
 * owns scene and spy, and the parameterised suites derive from it. Several tests clear the spy
 * between steps, so that an expected list covers only the step just made.
 */
#include "ProfileScene.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace {

using Report = QPair<int, int>;

// Turns the recorded signals into plain pairs, the shape kind first. Comparing whole lists checks
// number, order and content of the reports at once, so an extra report fails as well as a missing
// one.
QList<Report> reports(const QSignalSpy& spy)
{
    QList<Report> out;
    for (const QList<QVariant>& args : spy) {
        out.append({ args.at(0).toInt(), args.at(1).toInt() });
    }
    return out;
}

RectShape rect(double x, double y, double w, double h)
{
    RectShape r;
    r.dX = x;
    r.dY = y;
    r.dWidth = w;
    r.dHeight = h;
    return r;
}

CircleShape circle(double x, double y, float radius)
{
    CircleShape c;
    c.dCenterX = x;
    c.dCenterY = y;
    c.fRadius = radius;
    return c;
}

// Every scene: x and y 0..50 on 500 pixels, 10 pixels a unit, editing of
// all kinds switched on, drawing allowed.
class ProfileEdit : public ::testing::Test {
protected:
    ProfileEdit()
        : scene(50, 50, 500, 500)
        , changed(&scene.model, &DrawImageShapeModel::SigShapeChanged)
    {
        scene.model.SetAdjustShapeAvailable(true, DRAW_NONE);
        // With a maximum of 0 no shape can be drawn; 20 is more than any test here adds.
        scene.model.SetMaxDragDrawNum(20);
    }

    // Counts the rectangles stored under id 0, the id all tests here use.
    int rects()
    {
        QVector<RectShape> v;
        scene.model.GetRects(v, 0);
        return v.size();
    }
    int circles()
    {
        QVector<CircleShape> v;
        scene.model.GetCircles(v, 0);
        return v.size();
    }

    // Must stay declared before the spy: members are initialised in this order, and the spy
    // connects to the scene's model.
    ProfileScene scene;
    QSignalSpy changed;
};

// A press where a rectangle and a circle overlap picks both; Delete removes
// both and names the circle; a second Delete finds nothing picked and
// removes nothing, although other shapes now hold the same indices.
TEST_F(ProfileEdit, DeleteRemovesOnlyWhatThePressPicked)
{
    scene.model.SetRects({ rect(10, 10, 10, 10), rect(30, 30, 5, 5) }, false, 0);
    scene.model.SetCircles({ circle(18, 18, 4), circle(40, 10, 2) }, false, 0);
    // (17, 17) lies inside the rectangle from 10 to 20 and about 1.4 from the centre of the circle
    // with radius 4, so both are hit. The press reports only the rectangle, although Delete will
    // remove the two.
    scene.Click(17, 17);
    ASSERT_EQ(reports(changed), (QList<Report> { { DRAW_RECT, 0 } }));
    changed.clear();

    scene.Key(Qt::Key_Delete);
    EXPECT_EQ(reports(changed), (QList<Report> { { DRAW_CIRCLE, 0 } }));
    EXPECT_EQ(rects(), 1);
    EXPECT_EQ(circles(), 1);
    changed.clear();

    // The remaining rectangle and circle have moved up to index 0, the index of those just
    // removed. A pick that survived the first Delete would now take them too; the report (0, 0)
    // says that nothing was removed.
    scene.Key(Qt::Key_Delete);
    EXPECT_EQ(reports(changed), (QList<Report> { { 0, 0 } }));
    EXPECT_EQ(rects(), 1);
    EXPECT_EQ(circles(), 1);
}

struct DeleteCase {
    const char* name;
    std::function<void(ProfileScene&)> between; // after the press, before Delete
    QList<Report> report;
    int circlesLeft;
};

class ProfileDeleteAfter : public ProfileEdit, public ::testing::WithParamInterface<DeleteCase> { };

// What may stand between the press and Delete.
TEST_P(ProfileDeleteAfter, KeepsUnpickedShapes)
{
    scene.model.SetCircles({ circle(10, 10, 3), circle(30, 30, 3) }, false, 0);
    scene.Click(10, 10);
    GetParam().between(scene);
    // Drops the reports of the click and of the step in between, so that only what Delete reports
    // is compared.
    changed.clear();
    scene.Key(Qt::Key_Delete);
    EXPECT_EQ(reports(changed), GetParam().report);
    EXPECT_EQ(circles(), GetParam().circlesLeft);
}

// Only the first case may lose a circle. The replaced stores again hold two circles, so index 0 is
// still valid and a pick remembered by index alone would delete an unpicked one. The threaded case
// does the same from outside the GUI thread and is joined before Delete is pressed.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileDeleteAfter,
    ::testing::Values(DeleteCase { "nothingBetween", [](ProfileScene&) {}, { { DRAW_CIRCLE, 0 } }, 1 },
        DeleteCase { "clickOnEmptySpace", [](ProfileScene& s) { s.Click(45, 45); }, { { 0, 0 } }, 2 },
        DeleteCase { "storeReplaced",
            [](ProfileScene& s) {
                s.model.SetCircles({ circle(1, 1, 1), circle(2, 2, 1) }, false, 0);
            },
            { { 0, 0 } }, 2 },
        DeleteCase { "storeReplacedFromAnotherThread",
            [](ProfileScene& s) {
                std::thread([&] {
                    s.model.SetCircles({ circle(1, 1, 1), circle(2, 2, 1) }, false, 0);
                }).join();
            },
            { { 0, 0 } }, 2 },
        DeleteCase { "editingSwitchedOff",
            [](ProfileScene& s) {
                s.model.SetAdjustShapeAvailable(false, DRAW_CIRCLE);
                s.Click(45, 45);
            },
            { { 0, 0 } }, 2 }),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// The field added is the expected rectangle in axis units.
struct DrawCase {
    const char* name;
    DrawZoomShape kind;
    QPointF from;
    QPointF to;
    QRectF added; // null: nothing added
};

class ProfileDrawRect : public ProfileEdit, public ::testing::WithParamInterface<DrawCase> { };

TEST_P(ProfileDrawRect, DragAddsTheNormalisedRectangle)
{
    const DrawCase& c = GetParam();
    // Set before the drag, because the new rectangle takes its nDrawID from the model's current
    // value.
    scene.model.SetCurrentDrawID(12);
    scene.model.SetMouseDrawShape(c.kind);
    scene.Drag(c.from.x(), c.from.y(), c.to.x(), c.to.y());
    QVector<RectShape> v;
    scene.model.GetRects(v, 0);
    // For a drag that encloses no area, neither a shape nor a report is expected.
    if (c.added.isNull()) {
        EXPECT_TRUE(v.isEmpty());
        EXPECT_TRUE(changed.isEmpty());
        return;
    }
    ASSERT_EQ(v.size(), 1);
    EXPECT_NEAR(v[0].dX, c.added.x(), 1e-9);
    EXPECT_NEAR(v[0].dY, c.added.y(), 1e-9);
    EXPECT_NEAR(v[0].dWidth, c.added.width(), 1e-9);
    EXPECT_NEAR(v[0].dHeight, c.added.height(), 1e-9);
    EXPECT_EQ(v[0].nDrawID, 12);
    EXPECT_EQ(v[0].bRotatable, c.kind == DRAW_ROTATABLE_RECT);
    EXPECT_EQ(reports(changed), (QList<Report> { { c.kind, 0 } }));
}

// Dragging from (10, 20) back to (4, 15) must give the lower corner (4, 15) with width 6 and
// height 5, the same as the forward drag. Both kinds land in the same store and differ by
// bRotatable and the reported kind. The flat drag is 6 wide but 0 high and adds nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileDrawRect,
    ::testing::Values(DrawCase { "backwards", DRAW_RECT, { 10, 20 }, { 4, 15 }, QRectF(4, 15, 6, 5) },
        DrawCase { "rotatable", DRAW_ROTATABLE_RECT, { 4, 15 }, { 10, 20 }, QRectF(4, 15, 6, 5) },
        DrawCase { "flat", DRAW_RECT, { 4, 15 }, { 10, 15 }, QRectF() }),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileEdit, NothingIsDrawnAtTheDefaultMaximum)
{
    // Takes back the 20 set by the fixture.
    scene.model.SetMaxDragDrawNum(0);
    for (DrawZoomShape kind : { DRAW_POINT, DRAW_CIRCLE, DRAW_RECT, DRAW_POLYGON }) {
        scene.model.SetMouseDrawShape(kind);
        for (int i = 0; i < 10; ++i) {
            scene.Drag(5 + i, 5, 10 + i, 12);
        }
    }
    const DrawImageShapeModel::ShapeMaps maps = scene.model.TakeShapeMaps();
    EXPECT_TRUE(maps.points.value(0).isEmpty());
    EXPECT_TRUE(maps.circles.value(0).isEmpty());
    EXPECT_TRUE(maps.rects.value(0).isEmpty());
    EXPECT_TRUE(maps.polygons.value(0).isEmpty());
    EXPECT_TRUE(changed.isEmpty());
}

// Kind 7: the tenth click closes the polygon and its release adds it.
TEST_F(ProfileEdit, PolygonClosesAtTheVertexMaximum)
{
    scene.model.SetMouseDrawShape(DRAW_POLYGON);
    // The vertices zigzag, 3 units apart in x and alternating between y = 5 and 15, so no two
    // clicks fall on the same spot.
    for (int i = 0; i < 9; ++i) {
        scene.Click(5 + 3 * i, i % 2 == 0 ? 5 : 15);
    }
    QVector<PolygonShape> polygons;
    scene.model.GetPolygons(polygons, 0);
    EXPECT_TRUE(polygons.isEmpty());
    scene.Click(40, 40);
    scene.model.GetPolygons(polygons, 0);
    ASSERT_EQ(polygons.size(), 1);
    EXPECT_EQ(polygons[0].vecPoints.size(), 10);
    EXPECT_EQ(polygons[0].vecPoints.last(), QPointF(40, 40));
    EXPECT_EQ(reports(changed), (QList<Report> { { DRAW_POLYGON, 0 } }));
    // The vertices being drawn are emptied once the polygon is stored, so the next click starts a
    // new one.
    EXPECT_EQ(scene.model.DrawingPolygonVertexCount(), 0);
}

// A double click after three vertices closes the polygon early; the vertex
// its first click added on top of the previous one is dropped.
TEST_F(ProfileEdit, DoubleClickClosesEarlyWithoutTheDuplicate)
{
    scene.model.SetMouseDrawShape(DRAW_POLYGON);
    scene.Click(5, 5);
    scene.Click(20, 5);
    // Too early: two vertices.
    scene.Mouse(QEvent::MouseButtonDblClick, 20, 5);
    // The early double click must not leave a vertex behind either: the finished polygon below
    // contains (20, 5) only once.
    scene.Mouse(QEvent::MouseButtonRelease, 20, 5);
    QVector<PolygonShape> polygons;
    scene.model.GetPolygons(polygons, 0);
    EXPECT_TRUE(polygons.isEmpty());

    scene.Click(20, 20);
    // The double click on the last vertex: press, release, double click,
    // release.
    scene.Click(20, 20);
    // Up to here the clicks have placed (5, 5), (20, 5) and (20, 20) twice. Closing drops the
    // repeated one, which leaves three vertices.
    scene.Mouse(QEvent::MouseButtonDblClick, 20, 20);
    scene.Mouse(QEvent::MouseButtonRelease, 20, 20);
    scene.model.GetPolygons(polygons, 0);
    ASSERT_EQ(polygons.size(), 1);
    EXPECT_EQ(polygons[0].vecPoints, (QVector<QPointF> { { 5, 5 }, { 20, 5 }, { 20, 20 } }));
    EXPECT_EQ(reports(changed), (QList<Report> { { DRAW_POLYGON, 0 } }));
}

// One drag on the rectangle, with the rectangle expected after it.
struct HandleCase {
    const char* name;
    QPointF from;
    QPointF to;
    QRectF result;
};

class ProfileRectHandles : public ProfileEdit, public ::testing::WithParamInterface<HandleCase> { };

// Dragging corners, sides and the inside of the rectangle (10, 10, 10, 10);
// each drag passes its midpoint, so a side dragged past the opposite one
// stays where the midpoint left it.
TEST_P(ProfileRectHandles, DragReshapesFromThePressGeometry)
{
    const HandleCase& c = GetParam();
    scene.model.SetRects({ rect(10, 10, 10, 10) }, false, 0);
    scene.Drag(c.from.x(), c.from.y(), c.to.x(), c.to.y());
    QVector<RectShape> v;
    scene.model.GetRects(v, 0);
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(QRectF(v[0].dX, v[0].dY, v[0].dWidth, v[0].dHeight), c.result);
    // One drag gives one report, however many moves it consists of.
    EXPECT_EQ(reports(changed), (QList<Report> { { DRAW_RECT, 0 } }));
}

// The inside drag shifts by (10, -3), so (10, 10) becomes (20, 7) with the size kept. For the
// lower left corner the opposite corner (20, 20) stays, so moving to (8, 6) gives width 12 and
// height 14. The right edge is taken from 20 to 5: the stop at 12.5 gives width 2.5, and the last
// move, past the left side at 10, is ignored.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileRectHandles,
    ::testing::Values(HandleCase { "inside", { 15, 15 }, { 25, 12 }, QRectF(20, 7, 10, 10) },
        HandleCase { "upperRightCorner", { 20, 20 }, { 24, 26 }, QRectF(10, 10, 14, 16) },
        HandleCase { "lowerLeftCorner", { 10, 10 }, { 8, 6 }, QRectF(8, 6, 12, 14) },
        HandleCase { "rightEdgePastTheLeftStops", { 20, 15 }, { 5, 15 }, QRectF(10, 10, 2.5, 10) },
        HandleCase { "upperEdge", { 15, 20 }, { 15, 30 }, QRectF(10, 10, 10, 20) }),
    [](const ::testing::TestParamInfo<HandleCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileEdit, CircleRadiusHandleAndMove)
{
    scene.model.SetCircles({ circle(20, 20, 5) }, false, 0);
    // (25, 20) is on the rim. The new radius is the distance from the centre to the release point,
    // 8 across and 4 up, about 8.94. The radius is a float, hence the wider tolerance below.
    scene.Drag(25, 20, 28, 24);
    QVector<CircleShape> v;
    scene.model.GetCircles(v, 0);
    ASSERT_EQ(v.size(), 1);
    EXPECT_NEAR(v[0].fRadius, std::sqrt(8.0 * 8 + 4 * 4), 1e-4);
    // Pressed at the centre, the same circle moves as a whole and its centre follows the pointer.
    scene.Drag(20, 20, 30, 10);
    scene.model.GetCircles(v, 0);
    EXPECT_EQ(QPointF(v[0].dCenterX, v[0].dCenterY), QPointF(30, 10));
    EXPECT_EQ(reports(changed), (QList<Report> { { DRAW_CIRCLE, 0 }, { DRAW_CIRCLE, 0 } }));
}

TEST_F(ProfileEdit, PolygonVertexAndMove)
{
    PolygonShape p;
    p.vecPoints = { { 10, 10 }, { 30, 10 }, { 20, 30 } };
    scene.model.SetPolygons({ p }, false, 0);
    // The press is exactly on the second vertex, so only that vertex moves.
    scene.Drag(30, 10, 35, 5);
    QVector<PolygonShape> v;
    scene.model.GetPolygons(v, 0);
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v[0].vecPoints, (QVector<QPointF> { { 10, 10 }, { 35, 5 }, { 20, 30 } }));
    // (20, 15) is inside and away from the vertices, so the whole polygon is shifted by (2, 1).
    scene.Drag(20, 15, 22, 16);
    scene.model.GetPolygons(v, 0);
    EXPECT_EQ(v[0].vecPoints, (QVector<QPointF> { { 12, 11 }, { 37, 6 }, { 22, 31 } }));
}

TEST_F(ProfileEdit, ClickAddsPointAndCircleOfRadiusZero)
{
    scene.model.SetMouseDrawShape(DRAW_POINT);
    scene.Click(7, 8);
    QVector<PointShape> points;
    scene.model.GetPoints(points, 0);
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(QPointF(points[0].dX, points[0].dY), QPointF(7, 8));
    EXPECT_EQ(points[0].nCrossSize, 10);
    scene.model.SetMouseDrawShape(DRAW_CIRCLE);
    // A click without a drag still adds a circle, of radius 0, unlike a rectangle without area,
    // which is dropped.
    scene.Click(30, 30);
    QVector<CircleShape> v;
    scene.model.GetCircles(v, 0);
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v[0].fRadius, 0.0f);
    EXPECT_EQ(reports(changed), (QList<Report> { { DRAW_POINT, 0 }, { DRAW_CIRCLE, 0 } }));
}

TEST_F(ProfileEdit, DeleteRectangleReportsTouchedShapes)
{
    QSignalSpy done(&scene.model, &DrawImageShapeModel::SigDrawDeleteROIDone);
    scene.model.SetRects({ rect(10, 10, 4, 4), rect(40, 40, 4, 4) }, false, 0);
    PolygonShape crossing;
    crossing.vecPoints = { { 5, 22 }, { 30, 22 }, { 30, 28 }, { 5, 28 } }; // edges cross, no vertex inside
    scene.model.SetPolygons({ crossing }, false, 0);
    AnnulusShape ring;
    ring.dCenterX = 3; // 5 left of the left side
    ring.dCenterY = 40;
    ring.fInnerRadius = 3;
    ring.fOuterRadius = 6;
    scene.model.SetAnnuluses({ ring }, false, 0);
    scene.model.SetMouseDrawShape(DRAW_DELETE_RECT);
    // The drag covers x 8 to 20 and y 8 to 35. The first rectangle lies inside it and the second,
    // at 40, outside. The polygon's corners at x = 5 and 30 are outside too, so it is found only
    // if its edges are tested as well.
    scene.Drag(8, 8, 20, 35);
    ASSERT_EQ(done.count(), 1);
    const auto map = done.at(0).at(0).value<QMap<int, QVector<int>>>();
    EXPECT_EQ(map.value(DRAW_RECT), QVector<int> { 0 });
    EXPECT_EQ(map.value(DRAW_POLYGON), QVector<int> { 0 });
    EXPECT_EQ(map.value(DRAW_ANNULUS), QVector<int> { 0 });
    // The model only reports what was touched, by kind and index; both rectangles are still
    // stored, and removing them is up to the receiver of the signal.
    EXPECT_EQ(rects(), 2);
}

// The cursor is checked in the model and, for the corners, on the canvas as well. Because y grows
// upwards, (20, 20) is the upper right corner on the screen and takes the rising diagonal, while
// (20, 10) is the lower right one and takes the falling diagonal. The middle of a horizontal side
// gives the vertical arrow, the inside the move cursor, and empty space the cross.
TEST_F(ProfileEdit, CursorFollowsTheHoveredHandle)
{
    scene.model.SetRects({ rect(10, 10, 10, 10) }, false, 0);
    scene.Move(20, 20);
    EXPECT_EQ(scene.model.GetMouseCursor().shape(), Qt::SizeBDiagCursor);
    EXPECT_EQ(scene.plot.canvas()->cursor().shape(), Qt::SizeBDiagCursor);
    scene.Move(20, 10);
    EXPECT_EQ(scene.plot.canvas()->cursor().shape(), Qt::SizeFDiagCursor);
    scene.Move(15, 10);
    EXPECT_EQ(scene.model.GetMouseCursor().shape(), Qt::SizeVerCursor);
    scene.Move(15, 15);
    EXPECT_EQ(scene.model.GetMouseCursor().shape(), Qt::SizeAllCursor);
    scene.Move(40, 40);
    EXPECT_EQ(scene.model.GetMouseCursor().shape(), Qt::CrossCursor);
}

} // namespace
