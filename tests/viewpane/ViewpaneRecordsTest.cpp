/*
 * Checks the records that describe shapes and the shared default parameters their fields start
 * from. SetDefaultShapeParam replaces those defaults for the whole process, and a record copies
 * them when it is constructed, so the order of setting defaults and building records decides what
 * a test sees. Tests that change the defaults hold a DefaultsGuard, because other tests here
 * expect the built-in values. The rest covers when a line counts as valid, the starting values of
 * the records, and the independence of copies.
 */
#include <viewpane/ViewpaneDefine.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// Puts the built-in defaults back whatever a test changed.
class DefaultsGuard {
public:
    DefaultsGuard() = default;
    // This relies on a freshly constructed DefaultShapeParam holding the built-in values and not
    // the ones currently set. As a destructor it runs however the test body is left.
    ~DefaultsGuard() { SetDefaultShapeParam(DefaultShapeParam()); }
    // A copy would reset the defaults when it died, possibly while the test still depends on its
    // changed values.
    DefaultsGuard(const DefaultsGuard&) = delete;
    DefaultsGuard& operator=(const DefaultsGuard&) = delete;
};

// One row of the validity table. The rows are filled by position, so the order name, first end,
// second end, result must stay as it is.
struct LineCase {
    const char* name;
    double x1, y1, x2, y2;
    bool valid;
};

TEST(LineShapeValid, Table)
{
    // Every ordered comparison with NaN is false, so a test written as "below 0 or above 1 is
    // invalid" would accept it. The last row pins that it is refused.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A line is valid when both ends lie in 0 to 1 with the limits included: the first row uses
    // exactly 0 and 1 and passes, while 1.0001 or -0.0001 in a single coordinate is enough to
    // fail.
    const LineCase cases[] = {
        { "corner to corner", 0, 0, 1, 1, true },
        { "inside", 0.25, 0.5, 0.75, 0.1, true },
        { "x1 at 1.0001", 1.0001, 0, 1, 1, false },
        { "y1 at 1.0001", 0, 1.0001, 1, 1, false },
        { "x2 at 1.0001", 0, 0, 1.0001, 1, false },
        { "y2 at 1.0001", 0, 0, 1, 1.0001, false },
        { "x1 at -0.0001", -0.0001, 0, 1, 1, false },
        { "y2 at -0.0001", 0, 0, 1, -0.0001, false },
        { "unset ends", -1, -1, -1, -1, false },
        { "not a number", nan, 0.5, 0.5, 0.5, false },
    };
    for (const LineCase& c : cases) {
        LineShape line;
        line.dX1 = c.x1;
        line.dY1 = c.y1;
        line.dX2 = c.x2;
        line.dY2 = c.y2;
        // The row's name is added to the message, since the loop carries on after a mismatch and
        // the values alone would not tell which row failed.
        EXPECT_EQ(line.isValid(), c.valid) << c.name;
    }
    EXPECT_FALSE(LineShape().isValid()) << "a default line has unset ends";
}

// Reads the shared defaults without setting them first, so it holds only while tests that change
// them put them back.
TEST(DefaultShape, BuiltInValues)
{
    const DefaultShapeParam* d = GetDefaultShapeParam();
    // Stops the test here on a null pointer, as the lines below dereference it.
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->bFill);
    EXPECT_EQ(d->nLineWidth, 2);
    EXPECT_TRUE(d->bPolygonClosed);
    EXPECT_EQ(d->colorLine, QColor(53, 133, 253));
    EXPECT_EQ(d->colorSecond, QColor(0, 255, 0));
    EXPECT_EQ(d->colorFill, QColor(53, 133, 253));
    EXPECT_EQ(d->colorThird, QColor(255, 0, 0));
    EXPECT_EQ(d->colorDelete, QColor(255, 0, 0));
    EXPECT_EQ(d->nRectMinWidth, 3);
    EXPECT_EQ(d->nRectMinHeight, 3);
    EXPECT_EQ(d->nRectArrowType, 0);
    EXPECT_TRUE(d->bPolygonAdjustable);
    EXPECT_EQ(d->colorLine.alpha(), 255);
}

TEST(DefaultShape, ChangeReachesLaterRecordsOnly)
{
    DefaultsGuard guard;
    // Has to be built before SetDefaultShapeParam below, because it stands for a record that
    // already exists when the defaults change.
    const RectShape before;
    DefaultShapeParam changed;
    changed.nLineWidth = 5;
    changed.colorLine = Qt::red;
    SetDefaultShapeParam(changed);

    const RectShape after;
    EXPECT_EQ(after.nLineWidth, 5);
    EXPECT_EQ(after.color, QColor(Qt::red));
    // The earlier record keeps width 2 although the shared value is now 5, so records hold their
    // own copies and do not look the defaults up later.
    EXPECT_EQ(before.nLineWidth, 2);
    EXPECT_EQ(before.color, QColor(53, 133, 253));
    EXPECT_EQ(GetDefaultShapeParam()->nLineWidth, 5);

    // Two colours that never come from the defaults.
    EXPECT_EQ(RectArrayShape().colorSecond, QColor(0, 255, 0));
    EXPECT_EQ(RolateRectShapeEx().colorDelete, QColor(255, 0, 0));
}

// Every field marked "from the defaults", with defaults whose values differ
// from every built-in one.
TEST(DefaultShape, EveryRecordTakesItsFields)
{
    DefaultsGuard guard;
    // Each colour gets its own triple and the two minimum sizes differ (21 and 22), so a record
    // that takes the wrong field is caught as well as one that takes none.
    DefaultShapeParam d;
    d.bFill = false;
    d.nLineWidth = 7;
    d.bPolygonClosed = false;
    d.colorLine = QColor(1, 2, 3);
    d.colorSecond = QColor(4, 5, 6);
    d.colorFill = QColor(7, 8, 9);
    d.colorThird = QColor(10, 11, 12);
    d.colorDelete = QColor(13, 14, 15);
    d.nRectMinWidth = 21;
    d.nRectMinHeight = 22;
    d.nRectArrowType = 2;
    d.bPolygonAdjustable = false;
    SetDefaultShapeParam(d);

    // The records are constructed inside the callables, which run in the loop at the end, after
    // the defaults were replaced. The callables refer to d by reference, so d must outlive that
    // loop.
    struct Check {
        const char* name;
        std::function<bool()> holds;
    };
    // Note the first row: a point takes its colour from colorFill, whereas the other records
    // checked here take theirs from colorLine.
    const Check checks[] = {
        { "point colour is colorFill", [&] { return PointShape().color == d.colorFill; } },
        { "point width", [&] { return PointShape().nLineWidth == 7; } },
        { "line colour", [&] { return LineShape().color == d.colorLine; } },
        { "line width", [&] { return LineShape().nLineWidth == 7; } },
        { "circle colours",
            [&] {
                const CircleShape c;
                return c.color == d.colorLine && c.colorFill == d.colorFill && c.colorThird == d.colorThird;
            } },
        { "circle width and fill", [&] { return CircleShape().nLineWidth == 7 && !CircleShape().bFill; } },
        { "array circle",
            [&] { return CircleArrayShape().color == d.colorLine && CircleArrayShape().nLineWidth == 7; } },
        { "rectangle colours",
            [&] {
                const RectShape r;
                return r.color == d.colorLine && r.colorSecond == d.colorSecond && r.colorFill == d.colorFill
                    && r.colorThird == d.colorThird && r.colorDelete == d.colorDelete;
            } },
        { "rectangle sizes and arrow",
            [&] {
                const RectShape r;
                return r.nLineWidth == 7 && !r.bFill && r.nMinWidth == 21 && r.nMinHeight == 22
                    && r.nArrowType == 2;
            } },
        { "array rectangle",
            [&] { return RectArrayShape().color == d.colorLine && RectArrayShape().nLineWidth == 7; } },
        { "polygon colours",
            [&] {
                const PolygonShape p;
                return p.color == d.colorLine && p.colorSecond == d.colorSecond && p.colorFill == d.colorFill
                    && p.colorThird == d.colorThird && p.colorDelete == d.colorDelete;
            } },
        { "polygon flags",
            [&] {
                const PolygonShape p;
                return p.nLineWidth == 7 && !p.bFill && !p.bClosed && !p.bAdjustable;
            } },
        { "annulus",
            [&] {
                const AnnulusShape a;
                return a.color == d.colorLine && a.colorFill == d.colorFill && a.colorThird == d.colorThird
                    && a.colorDelete == d.colorDelete && a.nLineWidth == 7 && !a.bFill;
            } },
        { "three-point rectangle",
            [&] {
                const RolateRectShapeEx r;
                return r.color == d.colorLine && r.colorSecond == d.colorSecond && r.colorFill == d.colorFill
                    && r.colorThird == d.colorThird && r.nLineWidth == 7 && !r.bFill;
            } },
        { "three-point rectangle delete colour stays",
            [&] { return RolateRectShapeEx().colorDelete == QColor(255, 0, 0); } },
        { "array rectangle second colour stays",
            [&] { return RectArrayShape().colorSecond == QColor(0, 255, 0); } },
    };
    for (const Check& c : checks) {
        EXPECT_TRUE(c.holds()) << c.name;
    }
}

// Mixes constants of the records with values taken from the shared defaults, such as the point's
// colour, so it too needs the built-in defaults to be in force.
TEST(Records, FixedDefaults)
{
    const PointShape point;
    EXPECT_DOUBLE_EQ(point.dX, 0.5);
    EXPECT_EQ(point.color, QColor(53, 133, 253));
    EXPECT_FLOAT_EQ(point.fPointSize, 5.0f); // a dot pen of 2 x 5 = 10 pixels
    EXPECT_EQ(point.nCrossSize, 0);
    EXPECT_FALSE(point.bScaleWithZoom);

    const CircleShape circle;
    EXPECT_FLOAT_EQ(circle.fRadius, 0.2f);
    EXPECT_TRUE(circle.bFullCircle);
    EXPECT_FLOAT_EQ(circle.fFillOpacity, 0.3f);
    EXPECT_TRUE(circle.bAdjustable);

    const CircleArrayShape arc;
    EXPECT_FLOAT_EQ(arc.fEndAngle, 270.0f);
    EXPECT_EQ(arc.nElementCount, 0);

    const RectShape rect;
    EXPECT_DOUBLE_EQ(rect.dWidth, 0.2);
    // A default constructed QColor is invalid, which is distinct from black or any other colour,
    // so "no text colour chosen" can be told apart.
    EXPECT_FALSE(rect.colorText.isValid());
    EXPECT_FALSE(rect.colorTextBack.isValid());
    EXPECT_EQ(rect.nFontSize, 12);
    EXPECT_EQ(rect.nPenStyle, static_cast<int>(Qt::SolidLine));

    const RectArrayShape array;
    EXPECT_EQ(array.nDrawID, -1);
    EXPECT_EQ(array.nFirstNumber, -1);
    EXPECT_EQ(array.nReserved, 2);

    const PolygonShape polygon;
    EXPECT_TRUE(polygon.vecPoints.isEmpty());
    EXPECT_TRUE(polygon.bSelectable);

    const AnnulusShape annulus;
    EXPECT_FLOAT_EQ(annulus.fInnerRadius, 0.2f);
    EXPECT_FLOAT_EQ(annulus.fOuterRadius, 0.4f);
    EXPECT_FLOAT_EQ(annulus.fEndAngle, 360.0f);

    const StringShape text;
    EXPECT_TRUE(text.pixmap.isNull());
    EXPECT_EQ(text.color, QColor(Qt::white));
    EXPECT_EQ(text.font.family(), QStringLiteral("Microsoft yahei"));
    EXPECT_TRUE(text.bReserved);

    const RolateRectShapeEx three;
    EXPECT_EQ(three.nReserved, 3);
    EXPECT_TRUE(three.vecPoints.isEmpty());
}

TEST(Records, CopiesAreIndependent)
{
    PolygonShape a;
    a.vecPoints = { QPointF(0, 0), QPointF(1, 0), QPointF(1, 1) };
    PolygonShape b = a;
    // QVector shares its data between copies until one is written to. The non-const index makes b
    // detach first, so a keeps its point at (0, 0).
    b.vecPoints[0] = QPointF(0.5, 0.5);
    EXPECT_EQ(a.vecPoints[0], QPointF(0, 0));
    EXPECT_EQ(b.vecPoints.size(), 3);
}

} // namespace
