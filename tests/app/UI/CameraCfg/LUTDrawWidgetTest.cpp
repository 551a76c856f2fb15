// The LUT editor's curves, tables, zoom and mouse handling, without a camera:
// tables reach it the way a camera read hands them over (the worker's point
// vector, then UpdateLutInfo) or the way an import does (SetLUTInfo).

#include "LUTSkin.h"

#include <QLUTDrawWidget.h>
#include <VeskLUTThread.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Editor = QLUTDrawWidget;

QPoint widgetPoint(const QPoint& logical)
{
    // The plot's origin is at widget position (30, 270) and logical y grows upwards: (100, 100)
    // becomes (130, 170), and the top right corner (240, 240) becomes (270, 30).
    return QPoint(logical.x() + 30, 270 - logical.y());
}

void mouse(Editor& e, QEvent::Type type, const QPoint& logical)
{
    const QPoint at = widgetPoint(logical);
    // Qt reports the buttons still down after the event, so a release carries none while a press
    // or move carries the left one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, e.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    // sendEvent delivers synchronously, so a test can check the editor's state on the next line.
    QApplication::sendEvent(&e, &event);
}
void press(Editor& e, const QPoint& p)
{
    mouse(e, QEvent::MouseButtonPress, p);
}
void move(Editor& e, const QPoint& p)
{
    mouse(e, QEvent::MouseMove, p);
}
void release(Editor& e, const QPoint& p)
{
    mouse(e, QEvent::MouseButtonRelease, p);
}

// A delta of 120 is one notch of an ordinary wheel. Positive deltas zoom in and negative ones zoom
// out.
void wheel(Editor& e, const QPoint& logical, int delta)
{
    const QPointF at = widgetPoint(logical);
    QWheelEvent event(at, e.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&e, &event);
}

// Hands the editor a table as a camera read does.
void adoptRead(Editor& e, const QVector<QPoint>& table, int valueMax)
{
    // The points must be with the worker before UpdateLutInfo runs, since that call passes only
    // extents and rates and no table.
    e.worker()->SetPointerVector(table);
    // The extent is the last index, not the count, and it divides the rate below, so the table
    // needs at least two entries. For 4096 entries the rate is 239 / 4095, about 0.058.
    const int indexMax = table.size() - 1;
    e.UpdateLutInfo(indexMax, valueMax, 239.0f / float(indexMax), 239.0f / float(valueMax));
}

// Entry i has value i * scale: 1024 entries at scale 4 end at 4092, and scale 0 gives a level line
// at zero.
QVector<QPoint> straight(int n, int scale)
{
    QVector<QPoint> table;
    for (int i = 0; i < n; ++i)
        table.append(QPoint(i, i * scale));
    return table;
}

QVector<QPoint> settingPoints(Editor& e)
{
    // Starts empty, so an editor that reports no points yields an empty table, which the dynamic
    // and empty curve cases check.
    QVector<QPoint> out;
    e.GetSettinngPoints(out);
    return out;
}

// Paints once, which rebuilds the curve from its control points.
QImage paint(Editor& e)
{
    // grab renders the widget at once although it was never shown, so no event loop has to run.
    return e.grab().toImage();
}

// A failing ASSERT leaves only this function: the scan stops at the first bad entry, but the
// calling case goes on.
void expectInside(const QVector<QPoint>& table, int valueMax, const char* what)
{
    for (const QPoint& p : table) {
        ASSERT_GE(p.y(), 0) << what << " at " << p.x();
        ASSERT_LE(p.y(), valueMax) << what << " at " << p.x();
    }
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct Case {
    const char* name;
    std::function<void()> check;
};
class LUTDrawCases : public ::testing::TestWithParam<Case> { };

// The table is built during static initialisation and holds only lambdas. Each creates its editors
// when it runs, because a widget must not be constructed before the QApplication.
const Case kCases[] = {
    { "DefaultFoldTableAt1024",
        [] {
            Editor e;
            e.ClearDraw();
            const QVector<QPoint> table = settingPoints(e);
            ASSERT_EQ(table.size(), 1024);
            for (int i = 0; i < 1024; ++i)
                ASSERT_EQ(table[i].x(), i);
            // Entry 1 is 1023 / 255 = 4.01, cut to 4. Entry 256 is one step of 4 past the control
            // point (255, 1023). Entry 255 is expected at 1022, one below its control point, so
            // the table is not simply the control points joined exactly.
            const std::pair<int, int> expected[] = { { 0, 0 }, { 1, 4 }, { 255, 1022 }, { 256, 1027 },
                { 511, 2047 }, { 767, 3071 }, { 1023, 4095 } };
            for (const auto& [index, value] : expected)
                EXPECT_EQ(table[index].y(), value) << "entry " << index;
        } },
    { "ScaledDefaultsAt4096By4095StayInsideTheExtents",
        [] {
            Editor e;
            adoptRead(e, straight(4096, 1), 4095);
            ASSERT_EQ(e.pointCount(), 4096);
            e.ClearDraw();
            // The inner control points sit one below each quarter of the count: 4096 / 4 - 1 =
            // 1023, then 2047 and 3071. With 1024 entries the same rule gives 255, 511 and 767.
            const QVector<QPoint> fold = { QPoint(0, 0), QPoint(1023, 1023), QPoint(2047, 2047),
                QPoint(3071, 3071), QPoint(4095, 4095) };
            EXPECT_EQ(e.foldPoints(), fold);
            // Relies on the line types being consecutive values. The dynamic line is left out
            // because it reports no points.
            for (int type = Editor::LINE_FOLD; type <= Editor::LINE_FREE; ++type) {
                e.SetDrawLineChanged(type);
                paint(e);
                const QVector<QPoint> table = settingPoints(e);
                EXPECT_EQ(table.size(), 4096) << "line type " << type;
                expectInside(table, 4095, "default");
            }
            // The free line's default is the straight line over the extents.
            EXPECT_EQ(e.freeTable()[4095], QPoint(4095, 4095));
            EXPECT_EQ(e.freeTable()[1000], QPoint(1000, 1000));
            EXPECT_EQ(e.smoothTable().last(), QPoint(4095, 4095));
        } },
    { "TwoEditorsKeepTheirOwnPointCounts",
        [] {
            Editor wide;
            Editor narrow;
            // The wide editor takes its 4096 entries before the narrow one is cleared, so a count
            // shared between editors would show up as a narrow table of the wrong size.
            adoptRead(wide, straight(4096, 1), 4095);
            narrow.ClearDraw();
            wide.ClearDraw();
            EXPECT_EQ(wide.pointCount(), 4096);
            EXPECT_EQ(narrow.pointCount(), 1024);
            EXPECT_EQ(narrow.freeTable().size(), 1024u);
            const QVector<QPoint> table = settingPoints(narrow);
            ASSERT_EQ(table.size(), 1024);
            EXPECT_EQ(table[1023], QPoint(1023, 4095));
            EXPECT_EQ(settingPoints(wide).size(), 4096);
        } },
    { "ShortTableThroughEveryPathReadsNoMissingEntry",
        [] {
            // The table has 100 entries while the extent passed with it claims 1024, so each path
            // below has to cope with indices beyond the table.
            Editor e;
            QVector<QPoint> table;
            for (int i = 0; i < 100; ++i)
                table.append(QPoint(i, 40 * i));
            for (int type = Editor::LINE_FOLD; type <= Editor::LINE_DYNAMIC; ++type) {
                e.SetLUTInfo(1023, 4095, table, type);
                // Positions 255 ... 1023 are missing: their control points
                // take the defaults.
                const QVector<QPoint> fold = { QPoint(0, 0), QPoint(255, 1023), QPoint(511, 2047),
                    QPoint(767, 3071), QPoint(1023, 4095) };
                EXPECT_EQ(e.foldPoints(), fold);
                // The smooth table keeps the size of the table handed in and is not padded to the
                // extent.
                EXPECT_EQ(e.smoothTable().size(), 100);
                paint(e);
                // -5 and 250 lie outside the plot's 0 to 240, while 239 and 240 test its right
                // edge. Painting between move and release covers the state where a point may still
                // be held.
                for (int x : { -5, 0, 30, 120, 239, 240, 250 }) {
                    press(e, QPoint(x, x / 2));
                    move(e, QPoint(x + 3, x / 2 + 40));
                    paint(e);
                    release(e, QPoint(x + 3, x / 2 + 40));
                }
                // Twelve notches in and twelve out around another point, with a paint while
                // zoomed, so drawing is also tried on a partial window.
                for (int k = 0; k < 12; ++k)
                    wheel(e, QPoint(200, 200), 120);
                paint(e);
                for (int k = 0; k < 12; ++k)
                    wheel(e, QPoint(10, 10), -120);
                // The result is not checked here; the request only has to complete with the short
                // table in place.
                settingPoints(e);
                e.ClearDraw();
                paint(e);
                EXPECT_EQ(e.GetCurrentDrawLine(), type);
            }
        } },
    { "ZoomBackToLevelZeroRestoresTheWholeWindow",
        [] {
            Editor e;
            // The window is listed as lowest index, highest index, lowest value, highest value.
            const QVector<int> whole = { 0, 1023, 0, 4095 };
            for (const QPoint& cursor : { QPoint(0, 0), QPoint(120, 60), QPoint(240, 240), QPoint(250, 3) }) {
                for (int k = 0; k < 10; ++k)
                    wheel(e, cursor, 120);
                EXPECT_EQ(e.zoomLevel(), 10);
                const QVector<int> w = e.viewWindow();
                EXPECT_GE(w[0], 0);
                EXPECT_LE(w[1], 1023);
                EXPECT_LT(w[1] - w[0], 1023);
                // Zooming out around a different point than zooming in means that undoing the
                // steps one by one would not land on the full window; level zero itself has to
                // restore it.
                for (int k = 0; k < 10; ++k)
                    wheel(e, QPoint(37, 191), -120);
                EXPECT_EQ(e.zoomLevel(), 0);
                EXPECT_EQ(e.viewWindow(), whole) << cursor.x() << "," << cursor.y();
            }
            // At level zero a further notch outwards changes neither the level nor the window.
            wheel(e, QPoint(100, 100), -120);
            EXPECT_EQ(e.zoomLevel(), 0);
            EXPECT_EQ(e.viewWindow(), whole);
            // Sixty notches are meant to run into the upper limit, so this part holds only while
            // kZoomLevels is at most 61.
            for (int k = 0; k < 60; ++k)
                wheel(e, QPoint(240, 240), 120);
            EXPECT_EQ(e.zoomLevel(), Editor::kZoomLevels - 1);
            const QVector<int> top = e.viewWindow();
            // At the limit a notch must not shift the window either, so the cursor is put at the
            // opposite corner, where a shift would show.
            wheel(e, QPoint(10, 10), 120);
            EXPECT_EQ(e.viewWindow(), top);
            EXPECT_LE(top[1], 1023);
            EXPECT_LE(top[3], 4095);
            EXPECT_GE(top[0], 0);
            EXPECT_GE(top[2], 0);
        } },
    { "ZoomUsesTheValueExtentOfTheCamera",
        [] {
            // A 10-bit value range: zooming in at the top right must keep the
            // window inside [0, 1023] rather than aim at a 4096 range.
            Editor e;
            adoptRead(e, straight(1024, 1), 1023);
            wheel(e, QPoint(240, 240), 120);
            const QVector<int> w = e.viewWindow();
            // With the cursor in the top right corner the window's top stays close to 1023 while
            // its bottom rises above zero.
            EXPECT_LE(w[3], 1023);
            EXPECT_GT(w[3], 1000);
            EXPECT_GT(w[2], 0);
        } },
    { "FastFreeStrokeFillsEveryIndexBetweenTheMousePositions",
        [] {
            // A new editor already has a free table of 1024 zero entries, so no camera table is
            // needed, and entries beside the stroke can be checked against zero.
            Editor e;
            e.SetDrawLineChanged(Editor::LINE_FREE);
            press(e, QPoint(10, 50));
            move(e, QPoint(200, 150));
            release(e, QPoint(200, 150));
            const std::vector<QPoint> forward = e.freeTable();
            // Index 0 + 1023/240 * (10 - 0.5) and (200 + 0.5), rounded.
            const int i1 = 40, i2 = 855;
            // One logical unit is 4095 / 240 = 17.0625 values: 50 gives 853.1 and 150 gives
            // 2559.4, stored as 853 and 2559.
            const int v1 = 853, v2 = 2559;
            EXPECT_EQ(forward[i1 - 1].y(), 0);
            EXPECT_EQ(forward[i2 + 1].y(), 0);
            EXPECT_EQ(forward[i1].y(), v1);
            EXPECT_EQ(forward[i2].y(), v2);
            for (int k = i1; k <= i2; ++k) {
                const double line = v1 + double(v2 - v1) * (k - i1) / (i2 - i1);
                // The tolerance of one leaves room for rounding each interpolated entry to a whole
                // value.
                ASSERT_NEAR(forward[k].y(), line, 1.0) << "index " << k;
                ASSERT_EQ(forward[k].x(), k);
            }
            // The same stroke drawn from right to left has to give an identical table, including
            // the half unit added at both ends.
            Editor back;
            back.SetDrawLineChanged(Editor::LINE_FREE);
            press(back, QPoint(200, 150));
            move(back, QPoint(10, 50));
            release(back, QPoint(10, 50));
            EXPECT_EQ(back.freeTable(), forward);
        } },
    { "PressOnTheCurveMakesItsPositionTheMiddleControlPoint",
        [] {
            Editor e;
            adoptRead(e, straight(1024, 4), 4095);
            e.SetDrawLineChanged(Editor::LINE_CURVE);
            e.ClearDraw();
            paint(e);
            // Logical x 60 is index 255; the curve is near value 1020 there.
            const int k = 255;
            // The press has to land near the curve, so its height is taken from the painted table:
            // a value near 1020 gives 1020 * 240 / 4095 = 59.8, cut to 59.
            const int y = int(e.smoothTable()[k].y() * 240.0 / 4095.0);
            press(e, QPoint(60, y));
            ASSERT_TRUE(e.isPointSelected());
            EXPECT_EQ(e.selectedControl(), k);
            move(e, QPoint(60, 200));
            release(e, QPoint(60, 200));
            paint(e);
            // The middle control point has moved from its default index 511 to the pressed index,
            // while the ends stay at (0, 0) and (1023, 4095).
            EXPECT_EQ(e.smoothMiddle(), k);
            const QVector<QPoint>& s = e.smoothTable();
            ASSERT_EQ(s.size(), 1024);
            // Height 200 is 200 * 4095 / 240 = 3412.5, cut to 3412.
            const int top = int(200 * 4095.0f / 240.0f);
            EXPECT_EQ(s[k].y(), top);
            EXPECT_EQ(s[0], QPoint(0, 0));
            EXPECT_EQ(s[1023], QPoint(1023, 4095));
            // Level at the middle: the arcs flatten out towards it.
            EXPECT_NEAR(s[k - 1].y(), top, 2);
            EXPECT_NEAR(s[k + 1].y(), top, 2);
            EXPECT_LT(s[k - 60].y(), top);
        } },
    { "PressNearTheFoldLineMovesTheNearestInnerControlPointOntoIt",
        [] {
            Editor e;
            e.ClearDraw();
            // Index 4.2625 * 100 = 426, nearer control point 2 (511) than 1
            // by the midpoint (255 + 511) / 2 = 383.
            press(e, QPoint(100, 100));
            ASSERT_TRUE(e.isPointSelected());
            EXPECT_EQ(e.selectedControl(), 2);
            // The press alone moves the control point from 511 to 426; no mouse move is needed.
            EXPECT_EQ(e.foldPoints()[2].x(), 426);
            // Height 100 is 100 * 4095 / 240 = 1706.25, within the tolerance of the expected 1705.
            EXPECT_NEAR(e.foldPoints()[2].y(), 1705, 2);
            EXPECT_EQ(e.foldPoints()[1], QPoint(255, 1023));
            // Dragged above the plot it stores the window's top.
            move(e, QPoint(100, 249));
            release(e, QPoint(100, 249));
            EXPECT_EQ(e.foldPoints()[2].y(), 4095);
            EXPECT_FALSE(e.isPointSelected());
            // Far from the line nothing is taken.
            press(e, QPoint(30, 200));
            EXPECT_FALSE(e.isPointSelected());
            // The end points are taken only at the plot's edges.
            press(e, QPoint(0, 0));
            EXPECT_EQ(e.selectedControl(), 0);
            move(e, QPoint(0, 0));
            release(e, QPoint(0, 0));
        } },
    { "ChangingTheLineTypeDropsAHeldPoint",
        [] {
            Editor e;
            e.ClearDraw();
            press(e, QPoint(100, 100));
            ASSERT_TRUE(e.isPointSelected());
            // Setting the type that is already active is no change and keeps the held point; only
            // a different type drops it and resets the selected index to 0.
            e.SetDrawLineChanged(Editor::LINE_FOLD);
            EXPECT_TRUE(e.isPointSelected());
            e.SetDrawLineChanged(Editor::LINE_CURVE);
            EXPECT_FALSE(e.isPointSelected());
            EXPECT_EQ(e.selectedControl(), 0);
        } },
    { "ExtentOfZeroStoresOnlyTheExtentsAndTheType",
        [] {
            Editor e;
            e.ClearDraw();
            const QVector<QPoint> fold = e.foldPoints();
            // An index extent of zero would be a divisor for the rate. The ten entries are
            // therefore not adopted, the fold points from ClearDraw survive and the rate is 0, but
            // the line type still changes.
            e.SetLUTInfo(0, 4095, straight(10, 1), Editor::LINE_FREE);
            EXPECT_EQ(e.indexExtent(), 0);
            EXPECT_EQ(e.GetCurrentDrawLine(), Editor::LINE_FREE);
            EXPECT_TRUE(e.cameraTable().isEmpty());
            EXPECT_EQ(e.foldPoints(), fold);
            EXPECT_FLOAT_EQ(e.xRate(), 0.0f);
            // Painting has to complete with an extent of zero as well.
            paint(e);
        } },
    { "DynamicLineDrawsHitsAndReportsNothing",
        [] {
            Editor e;
            e.ClearDraw();
            e.SetDrawLineChanged(Editor::LINE_DYNAMIC);
            // A gamma is set so that the paint runs with a value of its own; the line still offers
            // no point to take and no table to write.
            e.SetGammaValue(2.2f);
            paint(e);
            press(e, QPoint(100, 100));
            move(e, QPoint(120, 120));
            release(e, QPoint(120, 120));
            EXPECT_FALSE(e.isPointSelected());
            EXPECT_TRUE(settingPoints(e).isEmpty());
        } },
    { "EmptyCurveSelectsNothing",
        [] {
            // Neither a table nor ClearDraw has supplied control points yet, so a press at the
            // origin, where a default curve would start, has nothing to take.
            Editor e;
            e.SetDrawLineChanged(Editor::LINE_CURVE);
            paint(e);
            press(e, QPoint(0, 0));
            move(e, QPoint(5, 5));
            EXPECT_FALSE(e.isPointSelected());
            EXPECT_TRUE(settingPoints(e).isEmpty());
            e.SetDrawLineChanged(Editor::LINE_FOLD);
            press(e, QPoint(100, 100));
            EXPECT_FALSE(e.isPointSelected()); // no fold points before a camera
        } },
    { "OutOfOrderTableIsAdoptedAtItsOwnIndices",
        [] {
            Editor e;
            QVector<QPoint> table;
            // Positions and indices run in opposite directions, so code that took the position for
            // the index would store 3 at index 0 instead of 4095.
            for (int i = 1023; i >= 0; --i)
                table.append(QPoint(i, 4095 - 4 * i));
            // Index 7 first has 4095 - 28 = 4067 and is then overwritten with 1.
            table.append(QPoint(7, 1)); // a later duplicate wins
            e.SetLUTInfo(1023, 4095, table, Editor::LINE_FREE);
            EXPECT_EQ(e.freeTable()[0], QPoint(0, 4095));
            EXPECT_EQ(e.freeTable()[7], QPoint(7, 1));
            EXPECT_EQ(e.freeTable()[1023], QPoint(1023, 3));
            // The outer fold points come from indices 0 and 1023, not from the first and last
            // positions; the last position holds index 7.
            EXPECT_EQ(e.foldPoints()[0], QPoint(0, 4095));
            EXPECT_EQ(e.foldPoints()[4], QPoint(1023, 3));
            ASSERT_EQ(e.smoothTable().size(), 1024);
            EXPECT_EQ(e.smoothTable()[10], QPoint(10, 4055));
        } },
    { "ClearedCurveIsWrittenAsItShows",
        [] {
            // Without a repaint between the clear and the request the table
            // would mix the camera's entries with the three new control points.
            Editor e;
            adoptRead(e, straight(1024, 1), 4095);
            e.SetDrawLineChanged(Editor::LINE_CURVE);
            e.ClearDraw();
            // Requested before any paint, then compared with the table the paint produces, so the
            // request has to bring the curve up to date by itself.
            const QVector<QPoint> asked = settingPoints(e);
            paint(e);
            EXPECT_EQ(asked, e.smoothTable());
            ASSERT_EQ(asked.size(), 1024);
            EXPECT_EQ(asked[511], QPoint(511, 2047));
            EXPECT_EQ(asked[1023], QPoint(1023, 4095));
            // A straight line from (0, 0) to (511, 2047) would pass index 300 at about 1202, so
            // 1500 also tells the arc from a plain chord.
            EXPECT_GT(asked[300].y(), 1500); // on the rising arc, not the camera's 300
        } },
    { "AdoptingANewRangeShowsAllOfItAndTheSameRangeKeepsTheWindow",
        [] {
            // A camera of 4096 entries: the plot spans all of them, so that a
            // stroke across it reaches every entry.
            Editor e;
            adoptRead(e, straight(4096, 1), 4095);
            EXPECT_EQ(e.viewWindow(), QVector<int>({ 0, 4095, 0, 4095 }));
            EXPECT_FLOAT_EQ(e.xRate(), 239.0f / 4095.0f);
            // Zoomed in, a table of the same range keeps the window.
            for (int k = 0; k < 5; ++k)
                wheel(e, QPoint(120, 120), 120);
            const QVector<int> zoomed = e.viewWindow();
            // Without a window that really changed, the equality after the second read would prove
            // nothing.
            ASSERT_NE(zoomed, QVector<int>({ 0, 4095, 0, 4095 }));
            adoptRead(e, straight(4096, 1), 4095);
            EXPECT_EQ(e.viewWindow(), zoomed);
            EXPECT_EQ(e.zoomLevel(), 5);
            // A file import of another range resizes the table with it.
            e.SetLUTInfo(2047, 1023, straight(2048, 0), Editor::LINE_FREE);
            EXPECT_EQ(e.pointCount(), 2048);
            EXPECT_EQ(settingPoints(e).size(), 2048);
            EXPECT_EQ(e.viewWindow(), QVector<int>({ 0, 2047, 0, 1023 }));
            EXPECT_EQ(e.zoomLevel(), 0);
            // A 100-entry table draws its curve without reading past its end.
            e.SetDrawLineChanged(Editor::LINE_CURVE);
            // The extent follows the table this time, 99 for 100 entries, unlike the short table
            // case, where 1023 is claimed.
            adoptRead(e, straight(100, 1), 4095);
            paint(e);
            EXPECT_EQ(e.pointCount(), 100);
            EXPECT_EQ(e.viewWindow(), QVector<int>({ 0, 99, 0, 4095 }));
        } },
};

TEST_P(LUTDrawCases, Holds)
{
    GetParam().check();
}

// Names each instance after its case instead of its position, as in
// Editor/LUTDrawCases.Holds/DefaultFoldTableAt1024, so a filter still finds a case after the table
// is reordered.
INSTANTIATE_TEST_SUITE_P(Editor, LUTDrawCases, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A level fold segment above the zoomed window is not drawn into the plot.
TEST(LUTDrawPaint, LevelSegmentOutsideTheWindowLeavesThePlotEmpty)
{
    // The line's colour differs from the plot's only in a skin.
    ASSERT_TRUE(LUTSkin::load("Default"));
    Editor e;
    // Every entry is 4000, so the fold control points lie on one level and each segment between
    // them is horizontal.
    QVector<QPoint> table;
    for (int i = 0; i < 1024; ++i)
        table.append(QPoint(i, 4000));
    e.SetLUTInfo(1023, 4095, table, Editor::LINE_FOLD);
    const QImage whole = paint(e);
    for (int k = 0; k < 20; ++k)
        wheel(e, QPoint(0, 0), 120);
    // The precondition of the test: zooming at the bottom left corner must have brought the
    // window's top below the line.
    ASSERT_LT(e.viewWindow()[3], 4000);
    const QImage zoomed = paint(e);
    // The plot's inside, away from the grid lines and labels.
    auto differs = [](const QImage& a, const QImage& b) {
        int count = 0;
        // The plot covers pixels 30 to 270, and the loops stay two pixels inside it. Grid lines
        // repeat every 60 pixels, so offsets 0 and 1 are skipped, for example columns 90 and 91.
        for (int y = 32; y < 268; ++y)
            for (int x = 32; x < 268; ++x)
                if ((x - 30) % 60 > 1 && (y - 30) % 60 > 1 && a.pixel(x, y) != b.pixel(x, y))
                    ++count;
        return count;
    };
    // The reference has the same extents but no table and a line type without control points. It
    // gets the same twenty notches, so its window matches the zoomed editor's and only a drawn
    // line could differ.
    Editor blank;
    blank.SetLUTInfo(1023, 4095, {}, Editor::LINE_DYNAMIC);
    for (int k = 0; k < 20; ++k)
        wheel(blank, QPoint(0, 0), 120);
    EXPECT_GT(differs(whole, paint(blank)), 100); // the line shows when inside
    EXPECT_EQ(differs(zoomed, paint(blank)), 0);
    // Takes the skin out again so that it does not stay loaded for tests that run later in the
    // same process.
    LUTSkin::unload("Default");
}

} // namespace
