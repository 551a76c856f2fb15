/*
 * Paints shape records through DisplayZoomShapeWidget and checks the result by probing single
 * pixels or the bounding box of changed ones. Most tests hold a plain grey 1000 x 500 image in
 * paint-image mode, add records with coordinates given as fractions of the frame, call DrawAll and
 * read the image back. The zoom, saving and tooltip tests also use a real child widget, which
 * needs show() and a short wait before its pixels or tip areas mean anything. Exact grey stands
 * for "untouched", so frame colour and probe helpers belong together.
 */
#include "DisplayZoomShapeWidget.h"
#include "TempDataRoot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

// The group the records are filed under. The order test also uses the numbers next to it.
constexpr int kGroup = 0x1001;
constexpr int kWidth = 1000;
constexpr int kHeight = 500;
// A grey that fails isRed and the colour filters given to colouredBox, and that survives the
// conversion to an 8-bit grey image unchanged.
const QColor kBackground(64, 64, 64);

QImage blankFrame(QImage::Format format = QImage::Format_RGB32)
{
    // Filled as RGB32 first and converted last, so each format starts from the same pixels.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kBackground);
    return format == QImage::Format_RGB32 ? image : image.convertToFormat(format);
}

bool isBackground(const QImage& image, int x, int y)
{
    // An exact comparison, so even a faint antialiased edge counts as painted. A position outside
    // the image gives an invalid colour, which is not the background either, so probes have to
    // stay inside the frame.
    return image.pixelColor(x, y) == kBackground;
}

// Tolerates antialiasing: red over the grey frame gives a red part of 64 + 191 * coverage, which
// passes 180 from about 61 % coverage on.
bool isRed(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}

// The pixels of a region that differ from the frame, as a bounding box.
QRect changedBox(const QImage& image, const QRect& region, const std::function<bool(int, int)>& skip)
{
    // Starts null. Uniting a null rectangle with a pixel gives just that pixel, and a result that
    // is still null means nothing in the region changed.
    QRect box;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (!skip(x, y) && !isBackground(image, x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

int changedInRow(const QImage& image, int y, int x0, int x1, int skipX)
{
    // Both ends of the row are included. The five columns around skipX are left out: with skipX
    // 500 these are 498 to 502, where the line itself runs.
    int n = 0;
    for (int x = x0; x <= x1; ++x) {
        if (std::abs(x - skipX) > 2 && !isBackground(image, x, y)) {
            ++n;
        }
    }
    return n;
}

// A view in paint-image mode over a 1000 x 500 frame: the painters draw
// into the held image, which the tests probe.
class ShapePaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_view = std::make_unique<DisplayZoomShapeWidget>(nullptr);
        m_view->SetPaintImageMode(blankFrame());
    }

    // Draws the records present at the time of the call, so a test adds its shapes first and calls
    // this once.
    QImage paint()
    {
        m_view->DrawAll();
        return m_view->GetImage();
    }

    std::unique_ptr<DisplayZoomShapeWidget> m_view;
};

TEST_F(ShapePaint, VerticalLineGetsAHeadAtEachEndPointingOutward)
{
    // Runs from (500, 100) to (500, 400) in pixels. A vertical line has no horizontal extent, so a
    // head direction taken from a slope would divide by zero here.
    LineShape line;
    line.dX1 = 0.5;
    line.dY1 = 0.2;
    line.dX2 = 0.5;
    line.dY2 = 0.8;
    line.color = Qt::red;
    line.nLineWidth = 2;
    line.nArrowFlags = 3;
    m_view->AddLine(line, false, kGroup);
    const QImage image = paint();
    ASSERT_TRUE(isRed(image, 500, 250)) << "the line itself";

    // Masks the line's own columns, so that only the wings of a head are measured.
    const auto offLine = [](int x, int) { return std::abs(x - 500) <= 2; };
    struct End {
        const char* name;
        QRect region;
        bool pointsUp;
    };
    // Each region reaches about 20 pixels beyond its line end, so a head that overshoots the end
    // at y 100 or 400 falls inside the box and fails the tip check.
    const End ends[] = {
        { "upper", QRect(470, 80, 61, 60), true },
        { "lower", QRect(470, 360, 61, 60), false },
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.name);
        const QRect head = changedBox(image, end.region, offLine);
        // Stops the test here, because the rows below are taken from this box and mean nothing
        // when it is null.
        ASSERT_FALSE(head.isNull());
        EXPECT_GE(head.width(), 8);
        EXPECT_LE(head.width(), 22) << "a head of at most 20 pixels and its outline";
        EXPECT_GE(head.height(), 6);
        // The tip is narrow, the wings wide: a head pointing up is widest at
        // its bottom.
        const int topRow = changedInRow(image, head.top() + 1, head.left(), head.right(), 500);
        // Both rows lie one pixel inside the box, past the outermost row, which may hold only a
        // faint edge of the outline.
        const int bottomRow = changedInRow(image, head.bottom() - 1, head.left(), head.right(), 500);
        if (end.pointsUp) {
            EXPECT_LT(topRow, bottomRow);
            // The end is at y 100; one row above it is allowed for antialiasing. The lower end at
            // 400 gets the same allowance with 401.
            EXPECT_GE(head.top(), 99) << "the tip is the end itself";
        } else {
            EXPECT_GT(topRow, bottomRow);
            EXPECT_LE(head.bottom(), 401);
        }
    }
}

TEST_F(ShapePaint, InfiniteLineCrossesTheImageWithoutHeads)
{
    // The two points are at x 400 and 600, so red at x 2 and 997 can only come from the line being
    // extended to both edges.
    LineShape line;
    line.dX1 = 0.4;
    line.dY1 = 0.5;
    line.dX2 = 0.6;
    line.dY2 = 0.5;
    line.color = Qt::red;
    line.nLineWidth = 2;
    line.bInfinite = true;
    // Heads are asked for at both ends on purpose: the infinite line has to win over the flags.
    line.nArrowFlags = 3;
    m_view->AddLine(line, false, kGroup);
    const QImage image = paint();
    EXPECT_TRUE(isRed(image, 2, 250));
    EXPECT_TRUE(isRed(image, 997, 250));
    // The region covers x 380 to 419 around the first point and y 230 to 244. It ends above the
    // line at y 250, so the line itself does not count as a change.
    EXPECT_TRUE(changedBox(image, QRect(380, 230, 40, 15), [](int, int) { return false; }).isNull())
        << "no head at the ends handed in";
}

// One way of joining the same two arc ends. What one case lists as painted, the other lists as
// clear, so drawing the full circle or the wrong side fails both cases.
struct ArcCase {
    const char* name;
    bool majorArc;
    // Probes on the circle at these angles (counter-clockwise from three
    // o'clock), painted or not.
    QVector<int> painted;
    QVector<int> clear;
};

// Takes the view and frame from ShapePaint and adds the parameter; SetUp runs anew for both cases.
class ArcPaint : public ShapePaint, public ::testing::WithParamInterface<ArcCase> { };

TEST_P(ArcPaint, ArcFromZeroToNinetyDegrees)
{
    const ArcCase& c = GetParam();
    CircleShape arc;
    arc.dCenterX = 0.5;
    arc.dCenterY = 0.5;
    // The radius is a fraction of the frame width, not of its height: 0.1 * 1000 = 100.
    arc.fRadius = 0.1f; // 100 pixels
    arc.bFullCircle = false;
    arc.bMajorArc = c.majorArc;
    // Points are scaled per axis, so 100 pixels are 0.1 across but 0.2 down: (0.6, 0.5) is pixel
    // (600, 250) and (0.5, 0.3) is (500, 150).
    arc.ptArcStart = QPointF(0.6, 0.5); // 0 degrees
    arc.ptArcEnd = QPointF(0.5, 0.3); // 90 degrees
    arc.color = Qt::red;
    arc.nLineWidth = 3;
    arc.bFill = true; // an arc is never filled
    m_view->AddCircle(arc, false, kGroup);
    const QImage image = paint();
    // Image rows grow downwards, hence the minus before the sine: 90 degrees gives (500, 150),
    // above the centre.
    const auto at = [](int degrees) {
        const double a = degrees * 3.14159265358979 / 180.0;
        return QPoint(qRound(500 + 100 * std::cos(a)), qRound(250 - 100 * std::sin(a)));
    };
    for (int a : c.painted) {
        EXPECT_TRUE(isRed(image, at(a).x(), at(a).y())) << a << " degrees";
    }
    for (int a : c.clear) {
        EXPECT_TRUE(isBackground(image, at(a).x(), at(a).y())) << a << " degrees";
    }
    // The centre would be red if bFill were obeyed for an arc.
    EXPECT_TRUE(isBackground(image, 500, 250)) << "not filled";
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Arcs, ArcPaint,
    ::testing::Values(ArcCase { "minor", false, { 30, 45, 60 }, { 135, 225, 315 } },
        ArcCase { "major", true, { 135, 225, 315 }, { 30, 45, 60 } }),
    [](const ::testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

TEST_F(ShapePaint, AnnulusFromThreeHundredToSixtyCoversOneHundredTwentyDegrees)
{
    // The centre is left at the record's default; the probes below rely on that being the middle
    // of the frame.
    AnnulusShape ring;
    ring.fInnerRadius = 0.1f;
    ring.fOuterRadius = 0.2f;
    // The end is smaller than the start, so the sweep passes through 0: 60 - 300 + 360 = 120
    // degrees. Swapping the two would give the other 240 degrees.
    ring.fStartAngle = 300.0f;
    ring.fEndAngle = 60.0f;
    ring.bFill = true;
    ring.fFillOpacity = 1.0f;
    ring.colorFill = Qt::red;
    ring.color = Qt::red;
    m_view->AddAnnulus(ring, false, kGroup);
    const QImage image = paint();
    // Probes at radius 150, halfway between the inner circle of 100 pixels and the outer one of
    // 200, well away from both outlines.
    const auto at = [](int degrees) {
        const double a = degrees * 3.14159265358979 / 180.0;
        return QPoint(qRound(500 + 150 * std::cos(a)), qRound(250 - 150 * std::sin(a)));
    };
    for (int a : { 0, 30, 330 }) {
        EXPECT_TRUE(isRed(image, at(a).x(), at(a).y())) << a;
    }
    // Angles outside the sweep; 270 is the nearest to it, 30 degrees short of the start.
    for (int a : { 90, 180, 270 }) {
        EXPECT_TRUE(isBackground(image, at(a).x(), at(a).y())) << a;
    }
}

// Text pixels of the given pure colour.
QRect colouredBox(const QImage& image, const std::function<bool(const QColor&)>& match)
{
    // Scans the whole image, so each text needs a colour that no other shape in it has. Null means
    // no pixel matched.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (match(image.pixelColor(x, y))) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST_F(ShapePaint, TextsTooWideAreShortenedOnlyStringTextsGetATip)
{
    // Both texts start at or right of x 800 and have at most 200 pixels of room, far too little
    // for 200 capital letters.
    const QString wide = QString(200, QLatin1Char('M'));
    RectShape rect;
    rect.dX = 0.8;
    rect.dY = 0.1;
    rect.dWidth = 0.15;
    rect.dHeight = 0.2;
    rect.bFill = false;
    rect.color = Qt::red;
    // Green here and blue below let the two texts be found separately in one image. The red
    // outline is kept out by the limit on the red part.
    rect.colorText = QColor(0, 255, 0);
    rect.strText = wide;
    m_view->AddRect(rect, false, kGroup, false);
    StringShape text;
    text.dX = 0.8;
    text.dY = 0.7;
    text.strText = wide + QStringLiteral("\nshort");
    text.color = QColor(0, 0, 255);
    m_view->AddString(text, false, kGroup);
    const QImage image = paint();

    const QRect rectText
        = colouredBox(image, [](const QColor& c) { return c.green() > 150 && c.red() < 100; });
    ASSERT_FALSE(rectText.isNull());
    // A text cut off by the image edge instead of shortened would reach the last column, 999.
    EXPECT_LT(rectText.right(), kWidth - 2) << "the text stops before the edge: it was shortened";
    const QRect stringText
        = colouredBox(image, [](const QColor& c) { return c.blue() > 150 && c.red() < 100; });
    ASSERT_FALSE(stringText.isNull());
    EXPECT_LT(stringText.right(), kWidth - 2);

    // Read after paint(), since shortening is decided while painting. Each entry pairs an area in
    // the view with the full text of that line.
    const auto tips = m_view->GetTipRects();
    ASSERT_EQ(tips.size(), 1) << "the long string line only: not the rectangle text, not the short line";
    EXPECT_EQ(tips[0].second, wide);
    EXPECT_TRUE(tips[0].first.intersects(stringText));
}

TEST_F(ShapePaint, StringTextOfPointSizeFontIsReadable)
{
    StringShape text;
    text.dX = 0.1;
    text.dY = 0.5;
    text.strText = QStringLiteral("HHHH");
    text.color = Qt::red;
    m_view->AddString(text, false, kGroup);
    const QImage image = paint();
    const QRect box = colouredBox(image, [](const QColor& c) { return c.red() > 150 && c.green() < 100; });
    ASSERT_FALSE(box.isNull());
    // The record's font has a point size only; its text is drawn at the
    // pixel size that size resolves to, not at the two-pixel floor.
    const int expected = QFontMetrics([&] {
        // Copies the record's font and sets only the pixel size, so family and style stay the same
        // in the measured text.
        QFont f = text.font;
        f.setPixelSize(QFontInfo(text.font).pixelSize());
        return f;
    }())
                             .tightBoundingRect(text.strText)
                             .height();
    // Two pixels less are accepted, because faint edge rows do not pass the colour filter.
    EXPECT_GE(box.height(), expected - 2);
    // An absolute lower limit, in case the expected height itself came out tiny and made the check
    // above meaningless.
    EXPECT_GT(box.height(), 4);
}

TEST_F(ShapePaint, KindsLieInTheirFixedOrder)
{
    // A filled rectangle, polygon and annulus over the same spot: the
    // annulus lies on top, the text below everything.
    StringShape text;
    text.dX = 0.5;
    text.dY = 0.5;
    text.strText = QStringLiteral("XXXXXXXX");
    text.color = Qt::white;
    m_view->AddString(text, false, kGroup);
    RectShape rect;
    rect.dX = 0.3;
    rect.dY = 0.3;
    rect.dWidth = 0.4;
    rect.dHeight = 0.4;
    rect.bFill = true;
    rect.fFillOpacity = 1.0f;
    rect.colorFill = Qt::green;
    m_view->AddRect(rect, false, kGroup + 1, false);
    AnnulusShape ring;
    ring.fInnerRadius = 0.0f;
    ring.fOuterRadius = 0.05f;
    ring.bFill = true;
    ring.fFillOpacity = 1.0f;
    ring.colorFill = Qt::red;
    // The ring has the lowest group number and the rectangle the highest, yet the ring has to end
    // on top: the kind decides the order, not the group.
    m_view->AddAnnulus(ring, false, kGroup - 1);
    const QImage image = paint();
    // Ten pixels right of the centre, well inside the ring's 50 pixels. The next probe, 120 pixels
    // to the left, is outside the ring but inside the rectangle, which spans x 300 to 700 and y
    // 150 to 350.
    EXPECT_TRUE(isRed(image, 510, 250)) << "the annulus over the rectangle";
    EXPECT_EQ(image.pixelColor(380, 200), QColor(Qt::green)) << "the rectangle over the text";
}

TEST_F(ShapePaint, MonoFrameGetsTheShapesInColour)
{
    // Replaces the colour frame from SetUp. A grey pixel has equal colour parts and can never pass
    // isRed, so the image has to be turned into a colour one before painting.
    m_view->SetPaintImageMode(blankFrame(QImage::Format_Grayscale8));
    RectShape rect;
    rect.bFill = true;
    rect.fFillOpacity = 1.0f;
    rect.colorFill = Qt::red;
    m_view->AddRect(rect, false, kGroup, false);
    const QImage image = paint();
    EXPECT_TRUE(isRed(image, 500, 250));
}

// Records a user or a caller may hand in: painted as far as they make sense
// or skipped, never a crash.
TEST_F(ShapePaint, OddRecordsAreSkippedOrPainted)
{
    RectShape flat;
    flat.dWidth = 0;
    flat.dHeight = 0;
    flat.bShowSize = true;
    flat.nArrowType = 1;
    flat.strText = QStringLiteral("t");
    RectShape wild;
    wild.bRotatable = true;
    // NaN makes every ordering comparison false, so a plain range check with < or > lets it
    // through.
    wild.fAngle = std::numeric_limits<float>::quiet_NaN();
    wild.nPenStyle = 99;
    wild.nFontSize = -5;
    wild.nLineWidth = -3;
    m_view->AddRects({ flat, wild }, false, kGroup, false);
    PolygonShape single;
    single.vecPoints = { QPointF(0.5, 0.5) };
    single.bShowVertexNumbers = true;
    m_view->SetPolygons({ single }, false, kGroup);
    CircleShape same;
    same.bFullCircle = false;
    // Start and end coincide, so the angle between them is zero and the major arc is the
    // degenerate case of a full turn.
    same.ptArcStart = QPointF(0.6, 0.5);
    same.ptArcEnd = QPointF(0.6, 0.5);
    same.bMajorArc = true;
    m_view->AddCircle(same, false, kGroup);
    StringShape picture;
    picture.strText = QStringLiteral("\n\nlines\n\nof text");
    picture.dPixmapWidth = 0.5;
    picture.dPixmapHeight = 0.5;
    StringShape huge;
    huge.bImageCoordinate = true;
    // Far beyond what an int can hold, and converting such a double to int is undefined in C++.
    // This is the one record the test expects to be counted as skipped.
    huge.dX = 1e300;
    m_view->SetStrings({ picture, huge }, false, kGroup);
    PointShape point;
    point.fPointSize = 1e30f;
    point.bScaleWithZoom = true;
    point.nCrossSize = 2000000000;
    m_view->AddPoint(point, false, kGroup);
    CircleArrayShape array;
    array.nElementCount = 5;
    array.nElementWidth = 10;
    array.nElementHeight = 10;
    m_view->AddArrayCircle(array, false, kGroup);
    RectArrayShape cells;
    cells.nColumns = 3;
    cells.nRows = 2;
    cells.bShowNumbers = true;
    // Numbering six cells upwards from the largest int would overflow at the second cell.
    cells.nFirstNumber = std::numeric_limits<int>::max();
    m_view->AddArrayRect(cells, false, kGroup);
    AnnulusShape ring;
    ring.fStartAngle = 1e30f;
    ring.fEndAngle = -1e30f;
    ring.bShowDirection = true;
    m_view->AddAnnulus(ring, false, kGroup);
    RolateRectShapeEx guides;
    guides.vecPoints = { QPointF(0.2, 0.2), QPointF(0.4, 0.2), QPointF(0.4, 0.6) };
    const QImage image = paint();
    // Drawn directly and not from the store, after the copy in image was taken. Nothing is
    // asserted about these pixels; the calls only have to return.
    m_view->DrawRolateRectEx(guides);
    guides.vecPoints = { QPointF(0.3, 0.2), QPointF(0.3, 0.7), QPointF(0.5, 0.7) };
    m_view->DrawRolateRectEx(guides);
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(m_view->LastSkippedShapeCount(), 1) << "the text far outside";
}

// Painted text heights against the metrics of the pixel size each zoom
// should give: the fit zoom keeps the font's size, twice the fit zoom adds
// three pixels, half of it takes three away.
TEST(ShapeTextZoom, StringFontFollowsTheZoomRelativeToFit)
{
    // Declared before the parent so that it outlives the view, which holds a pointer to it: locals
    // are destroyed in reverse order, and the parent deletes the view.
    QList<float> ratios;
    QWidget parent;
    parent.resize(400, 200);
    auto* view = new DisplayZoomShapeWidget(&parent);
    // The view starts the list as a copy of the shared one; the caller
    // then keeps it.
    view->SetZoomAloneRatioLst(&ratios);
    // The frame is as large as the parent, so fit is ratio 1. One step in then reaches 2 and one
    // step out reaches 0.5.
    ratios = { 0.5f, 1.0f, 2.0f };
    QImage frame(400, 200, QImage::Format_RGB32);
    frame.fill(kBackground);
    view->SetImage(frame);
    view->ZoomFit();
    StringShape text;
    text.dX = 0.1;
    text.dY = 0.5;
    text.strText = QStringLiteral("HHHH");
    text.color = Qt::red;
    view->AddString(text, false, kGroup);
    parent.show();
    QTest::qWait(20);
    const int base = QFontInfo(text.font).pixelSize();
    const auto expectedHeight = [&](int pixels) {
        QFont f = text.font;
        f.setPixelSize(pixels);
        return QFontMetrics(f).tightBoundingRect(text.strText).height();
    };
    // Renders the widget at its current zoom and measures the red text in the result.
    const auto paintedHeight = [&] {
        const QImage shown = view->grab().toImage();
        return colouredBox(shown, [](const QColor& c) { return c.red() > 150 && c.green() < 100; }).height();
    };
    struct Step {
        const char* name;
        std::function<void()> zoom;
        int step;
    };
    // The order matters, as each step starts from the zoom the last one left: 1, 2, 1, 0.5. The
    // number is the expected change of the font in pixels.
    const Step steps[] = {
        { "fit", [&] { view->ZoomFit(); }, 0 },
        { "twice the fit zoom", [&] { view->ZoomIn(); }, 3 },
        { "back to fit", [&] { view->ZoomOut(); }, 0 },
        { "half the fit zoom", [&] { view->ZoomOut(); }, -3 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.zoom();
        QTest::qWait(10);
        EXPECT_NEAR(paintedHeight(), expectedHeight(base + s.step), 1)
            << view->width() << "x" << view->height();
    }
    // Makes sure the steps can be told apart at all; with equal heights the checks above would
    // pass without any zooming.
    EXPECT_NE(expectedHeight(base + 3), expectedHeight(base - 3));
}

class ShapeSave : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test sees files another one has
    // written.
    TempDataRoot m_root;
};

TEST_F(ShapeSave, OutsidePaintImageModeTheImageIsSavedWithoutShapes)
{
    QWidget parent;
    parent.resize(200, 100);
    auto* view = new DisplayZoomShapeWidget(&parent);
    view->setGeometry(0, 0, 200, 100);
    QImage frame(200, 100, QImage::Format_RGB32);
    frame.fill(kBackground);
    view->SetImage(frame);
    RectShape rect;
    rect.bFill = true;
    rect.fFillOpacity = 1.0f;
    rect.colorFill = Qt::red;
    view->AddRect(rect, false, kGroup, false);
    parent.show();
    QTest::qWait(20);

    const QString path = m_root.filePath(QStringLiteral("plain.png"));
    ASSERT_TRUE(view->StartPaint2Image(path));
    const QImage saved(path);
    ASSERT_EQ(saved.size(), QSize(200, 100));
    // The middle of the frame, which the default rectangle covers. PNG is lossless, so the grey
    // can be compared exactly.
    EXPECT_EQ(saved.pixelColor(100, 50), kBackground);

    // The widget itself shows the shape over the image.
    const QImage shown = view->grab().toImage();
    // Shows that the rectangle was there to be painted, so its absence from the file is not down
    // to a missing record.
    EXPECT_TRUE(isRed(shown, 100, 50));
}

TEST_F(ShapeSave, InPaintImageModeTheShapesAreBurntIn)
{
    DisplayZoomShapeWidget view(nullptr);
    view.SetPaintImageMode(blankFrame());
    RectShape rect;
    rect.bFill = true;
    rect.fFillOpacity = 1.0f;
    rect.colorFill = Qt::red;
    view.AddRect(rect, false, kGroup, false);
    // The upper-case suffix checks that the format is found regardless of case.
    const QString path = m_root.filePath(QStringLiteral("burnt.BMP"));
    // No DrawAll before this: saving in paint-image mode has to paint the shapes itself.
    ASSERT_TRUE(view.StartPaint2Image(path));
    const QImage saved(path);
    ASSERT_EQ(saved.size(), QSize(kWidth, kHeight));
    EXPECT_TRUE(isRed(saved, 500, 250));
    EXPECT_TRUE(isBackground(saved, 100, 100));
}

TEST_F(ShapeSave, PathsThatCannotBeWrittenGiveFalseAndNoFile)
{
    DisplayZoomShapeWidget view(nullptr);
    view.SetPaintImageMode(blankFrame());
    view.AddRect(RectShape(), false, kGroup, false);
    struct Case {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        { "missing folder", m_root.filePath(QStringLiteral("missing/shapes.png")) },
        { "unknown suffix", m_root.filePath(QStringLiteral("shapes.xyz")) },
        { "no suffix", m_root.filePath(QStringLiteral("shapes")) },
        { "a folder", m_root.path() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(view.StartPaint2Image(c.path));
    }
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("missing"))));
    // Hidden entries are listed too, so a temporary or half-written file left by a failed save
    // would show up.
    const QStringList left
        = QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(',')).toStdString();

    // A view that was never given an image has nothing to save, even though this path could be
    // written.
    DisplayZoomShapeWidget empty(nullptr);
    EXPECT_FALSE(empty.StartPaint2Image(m_root.filePath(QStringLiteral("empty.png")))) << "no image yet";
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("empty.png"))));
}

// The tooltip through the view's own paint and mouse handling.
TEST(ShapeTip, MovingOverAShortenedTextShowsItWhole)
{
    QWidget parent;
    parent.resize(400, 200);
    auto* view = new DisplayZoomShapeWidget(&parent);
    view->setGeometry(0, 0, 400, 200);
    // Qt delivers moves without a pressed button only to widgets that track the mouse.
    view->setMouseTracking(true);
    QImage frame(400, 200, QImage::Format_RGB32);
    frame.fill(kBackground);
    view->SetImage(frame);
    StringShape text;
    text.dX = 0.5;
    text.dY = 0.5;
    // The text starts at x 200 of 400, so 80 wide letters cannot fit and a tip area is created.
    text.strText = QString(80, QLatin1Char('W'));
    view->AddString(text, true, kGroup);
    parent.show();
    QTest::qWait(30);
    // Paints at once instead of on a later event, so the tip areas read next belong to the current
    // state.
    view->repaint();
    const auto tips = view->GetTipRects();
    ASSERT_EQ(tips.size(), 1);
    const auto moveTo = [view](const QPoint& p) {
        QMouseEvent move(
            QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::qWait(30);
    };
    moveTo(tips[0].first.center());
    EXPECT_EQ(QToolTip::text(), text.strText);
    EXPECT_TRUE(QToolTip::isVisible());
    // Near the top left corner, away from the text that starts at (200, 100).
    moveTo(QPoint(5, 5));
    // The tip fades out on Qt's own timer.
    for (int i = 0; i < 50 && QToolTip::isVisible(); ++i) {
        // Waits at most 50 * 20 ms, one second, and stops as soon as the tip is gone.
        QTest::qWait(20);
    }
    EXPECT_FALSE(QToolTip::isVisible());
}

} // namespace
