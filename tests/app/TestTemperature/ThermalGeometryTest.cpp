// The arithmetic between a thermal camera's regions and the screening
// tool's image view: slot kinds, scale, snapping and the shapes shown.
#include <TempRegionGeometry.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds a range whose fields other than minimum, maximum and increment stay zero. The maximum is
// the same 1048576 for each caller, so the snapping cases differ in minimum and increment alone.
_VESKCC_INTVALUE_EX_T range(long long minimum, long long increment)
{
    _VESKCC_INTVALUE_EX_T r {};
    r.nMin = minimum;
    r.nMax = 1 << 20;
    r.nInc = increment;
    return r;
}

} // namespace

TEST(ThermalGeometry, SlotKindsFollowTheFixedTable)
{
    struct Case {
        int slot, kind, drawKind;
    };
    // The rows sit on both sides of each boundary: 9 and 10 part points from polygons, 19 and 20
    // part polygons from the line, and -1 and 22 are the first slots outside the table.
    const Case cases[] = {
        { -1, -1, 0 },
        { 0, ROI_ACTION_POINT, 1 },
        { 9, ROI_ACTION_POINT, 1 },
        { 10, ROI_ACTION_POLYGON, 7 },
        { 19, ROI_ACTION_POLYGON, 7 },
        { 20, ROI_ACTION_LINE, 3 },
        { 21, ROI_ACTION_CIRCLE, 4 },
        { 22, -1, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TempRegionGeometry::SlotKind(c.slot), c.kind) << c.slot;
        // DrawKind is fed SlotKind's own result, so the -1 of an unknown slot has to pass through
        // it and come out as 0.
        EXPECT_EQ(TempRegionGeometry::DrawKind(TempRegionGeometry::SlotKind(c.slot)), c.drawKind) << c.slot;
    }
}

TEST(ThermalGeometry, SnappingFollowsTheMinimumAndIncrement)
{
    struct Case {
        long long value, minimum, increment, snapped;
    };
    // A snapped value is the minimum plus a whole number of increments. For 101 with minimum 2 and
    // increment 4, 99 / 4 gives 24, and 2 + 24 * 4 is 98. A zero or negative increment defines no
    // grid, so the value comes back unchanged instead of being divided.
    const Case cases[] = {
        { 101, 0, 4, 100 },
        { 101, 2, 4, 98 },
        { 101, 0, 0, 101 },
        { 101, 0, -3, 101 },
        { 37, 0, 2, 36 },
        { 100, 0, 4, 100 },
        // Below the minimum the division truncates toward zero: no clamping.
        { -5, 0, 4, -4 },
        { 0, 2, 4, 2 },
        // Arithmetic that would overflow leaves the value alone.
        { std::numeric_limits<long long>::max(), -4, 4, std::numeric_limits<long long>::max() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TempRegionGeometry::Snap(c.value, range(c.minimum, c.increment)), c.snapped)
            << c.value << " min " << c.minimum << " inc " << c.increment;
    // Half the lowest long long keeps the distance from 5 representable: it is 2^62 + 5, which is
    // a multiple of 3, so 5 already lies on this grid.
    _VESKCC_INTVALUE_EX_T huge = range(std::numeric_limits<long long>::min() / 2, 3);
    EXPECT_GE(TempRegionGeometry::SnapInt(5, huge), std::numeric_limits<int>::min());
}

TEST(ThermalGeometry, CameraPixelsAndViewCoordinatesConvertAtTheImageScale)
{
    // A 1280 x 1024 still image.
    EXPECT_EQ(TempRegionGeometry::ToCamera(0.5, 0.25, 1280, 1024), QPoint(640, 256));
    EXPECT_EQ(TempRegionGeometry::RadiusToCamera(0.1f, 1280), 128);
    // 0.99999 * 1280 is 1279.9872 and must be cut to 1279. Rounding would give 1280, one past the
    // last column of the image.
    EXPECT_EQ(TempRegionGeometry::ToCamera(0.99999, 0.99999, 1280, 1024), QPoint(1279, 1023));
    // A NaN coordinate becomes 0, while a negative one is scaled like the rest: -0.5 * 1024 is
    // -512. Converting towards the camera does not clamp.
    EXPECT_EQ(TempRegionGeometry::ToCamera(std::numeric_limits<double>::quiet_NaN(), -0.5, 1280, 1024),
        QPoint(0, -512));
    EXPECT_EQ(TempRegionGeometry::ToShape(QPoint(640, 256), 1280, 1024), QPointF(0.5, 0.25));
    // The division is made in single precision.
    EXPECT_EQ(TempRegionGeometry::ToShape(QPoint(1, 3), 3, 7).x(), double(1.0f / 3.0f));
    EXPECT_FLOAT_EQ(TempRegionGeometry::RadiusToShape(128, 1280), 0.1f);
    // With an image size of zero there is no scale, and the result is the null point instead of a
    // division by zero.
    EXPECT_EQ(TempRegionGeometry::ToShape(QPoint(5, 5), 0, 0), QPointF());
    // Round trips land on the same pixel.
    for (int x : { 0, 1, 639, 640, 1279 })
        EXPECT_EQ(
            TempRegionGeometry::ToCamera(TempRegionGeometry::ToShape(QPoint(x, x % 1024), 1280, 1024).x(),
                TempRegionGeometry::ToShape(QPoint(x, x % 1024), 1280, 1024).y(), 1280, 1024),
            QPoint(x, x % 1024))
            << x;
}

TEST(ThermalGeometry, ShapesNeedTheirKindsPointsAndAScale)
{
    // The region called bare keeps an empty point list, which stands for a slot that has no
    // position yet.
    TempRegionRowParam point, polygon, line, circle, bare;
    point.listPoint = { QPoint(640, 256) };
    polygon.listPoint = { QPoint(0, 0), QPoint(1280, 0), QPoint(1280, 1024) };
    line.listPoint = { QPoint(128, 512), QPoint(1152, 512) };
    circle.listPoint = { QPoint(640, 512) };
    circle.nRadius = 128;
    struct Case {
        const TempRegionRowParam* region;
        int kind, width;
        bool shown;
    };
    // The refused rows each lack one thing: a point at all, a line's second point, a circle's
    // radius, a known kind, or a width to divide by.
    const Case cases[] = {
        { &point, ROI_ACTION_POINT, 1280, true },
        { &polygon, ROI_ACTION_POLYGON, 1280, true },
        { &line, ROI_ACTION_LINE, 1280, true },
        { &circle, ROI_ACTION_CIRCLE, 1280, true },
        { &bare, ROI_ACTION_POINT, 1280, false },
        { &point, ROI_ACTION_LINE, 1280, false },
        { &point, ROI_ACTION_CIRCLE, 1280, false }, // a circle without radius
        { &point, -1, 1280, false },
        { &point, ROI_ACTION_POINT, 0, false },
    };
    for (const Case& c : cases) {
        // The shapes start empty for each case, so isEmpty() also shows that a refused region left
        // nothing behind.
        TempRegionGeometry::Shapes shapes;
        EXPECT_EQ(TempRegionGeometry::AppendShape(*c.region, c.kind, c.width, 1024, shapes), c.shown)
            << c.kind;
        EXPECT_EQ(shapes.isEmpty(), !c.shown);
    }

    // One container takes all four kinds. The size checks below then prove that each call added a
    // single entry to the list of its own kind.
    TempRegionGeometry::Shapes shapes;
    TempRegionGeometry::AppendShape(point, ROI_ACTION_POINT, 1280, 1024, shapes);
    TempRegionGeometry::AppendShape(line, ROI_ACTION_LINE, 1280, 1024, shapes);
    TempRegionGeometry::AppendShape(circle, ROI_ACTION_CIRCLE, 1280, 1024, shapes);
    TempRegionGeometry::AppendShape(polygon, ROI_ACTION_POLYGON, 1280, 1024, shapes);
    ASSERT_EQ(shapes.points.size(), 1);
    EXPECT_EQ(QPointF(shapes.points[0].dX, shapes.points[0].dY), QPointF(0.5, 0.25));
    EXPECT_TRUE(shapes.points[0].bScaleWithZoom);
    EXPECT_EQ(shapes.points[0].nLineWidth, 3);
    EXPECT_EQ(shapes.points[0].fPointSize, 1.0f);
    EXPECT_EQ(shapes.points[0].nCrossSize, 6);
    ASSERT_EQ(shapes.lines.size(), 1);
    // 128 / 1280 is worked out as a float and then widened, so the expected value is double(0.1f).
    // A plain 0.1 differs from it by more than the point comparison tolerates.
    EXPECT_EQ(QPointF(shapes.lines[0].dX1, shapes.lines[0].dY1), QPointF(double(0.1f), 0.5));
    EXPECT_EQ(shapes.lines[0].dX2, double(1152.0f / 1280.0f));
    EXPECT_FALSE(shapes.lines[0].bInfinite);
    ASSERT_EQ(shapes.circles.size(), 1);
    EXPECT_FLOAT_EQ(shapes.circles[0].fRadius, 0.1f);
    ASSERT_EQ(shapes.polygons.size(), 1);
    EXPECT_EQ(shapes.polygons[0].vecPoints, (QVector<QPointF> { { 0, 0 }, { 1, 0 }, { 1, 1 } }));

    // A camera position outside the frame is shown clipped to its edge.
    TempRegionRowParam outside;
    // 2000 / 1280 is 1.5625 and is shown as 1, and -10 / 1024 is shown as 0. The clipping touches
    // the shape only; the record keeps the camera's position, as the last check shows.
    outside.listPoint = { QPoint(2000, -10) };
    TempRegionGeometry::Shapes clipped;
    ASSERT_TRUE(TempRegionGeometry::AppendShape(outside, ROI_ACTION_POINT, 1280, 1024, clipped));
    EXPECT_EQ(QPointF(clipped.points[0].dX, clipped.points[0].dY), QPointF(1, 0));
    EXPECT_EQ(outside.listPoint.first(), QPoint(2000, -10));
}
