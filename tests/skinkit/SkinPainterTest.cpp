// The CSS-like border painter and the skinned background and border
// drawing, checked pixel by pixel on images.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include "SkinTestFiles.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomFrame.h"
#include "skinkit/CustomWidget.h"

namespace {

// What an unpainted pixel of blank() holds. Comparing raw pixels includes the alpha, whereas
// QColor(image.pixel(x, y)) drops it and turns an unpainted pixel into opaque black. Tests for
// "nothing painted" therefore use kEmpty or qAlpha().
const QRgb kEmpty = qRgba(0, 0, 0, 0);
const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0);

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage holds undefined memory, so it has to be cleared before pixels can be compared.
    image.fill(Qt::transparent);
    return image;
}

// Arguments for one call of the border painter. Styles, widths and colours are indexed Left,
// Right, Top, Bottom, the radii top-left, top-right, bottom-left, bottom-right. A new Border draws
// nothing, having widths of 0, and a radius of (-1, -1) means none.
struct Border {
    Custom::BorderStyle styles[4] = { Custom::Solid, Custom::Solid, Custom::Solid, Custom::Solid };
    int widths[4] = { 0, 0, 0, 0 };
    QBrush colors[4];
    QSize radii[4] = { QSize(-1, -1), QSize(-1, -1), QSize(-1, -1), QSize(-1, -1) };

    QImage draw(int w, int h, bool antialias = false) const
    {
        QImage image = blank(w, h);
        QPainter p(&image);
        // Off by default, so that edges fall on whole pixels and colours can be compared exactly.
        p.setRenderHint(QPainter::Antialiasing, antialias);
        Custom::cDrawBorder(&p, QRect(0, 0, w, h), styles, widths, colors, radii);
        return image;
    }
};

TEST(BorderPainter, OneOpaqueColourGivesPlainRectangles)
{
    Border b;
    for (int e = 0; e < 4; ++e) {
        b.widths[e] = 2;
        b.colors[e] = QBrush(kRed);
    }
    const QImage image = b.draw(10, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // A width of 2 on a 10-pixel box covers the indexes 0, 1, 8 and 9 in each direction.
            const bool frame = x < 2 || y < 2 || x >= 8 || y >= 8;
            EXPECT_EQ(image.pixel(x, y), frame ? kRed.rgb() : kEmpty) << x << "," << y;
        }
    }
}

TEST(BorderPainter, DifferentColoursMeetInMitres)
{
    Border b;
    const QColor colours[4] = { kRed, kGreen, kBlue, kYellow }; // Left, Right, Top, Bottom
    for (int e = 0; e < 4; ++e) {
        b.widths[e] = 4;
        b.colors[e] = QBrush(colours[e]);
    }
    const QImage image = b.draw(20, 20);
    struct Probe {
        int x, y;
        QColor expected;
    };
    // Corner points come in pairs mirrored on the corner's diagonal. In the 4x4 square at the top
    // left, (1, 3) is nearer to the left edge and red, and (3, 1) is nearer to the top and blue.
    const Probe probes[] = {
        { 1, 3, kRed },
        { 3, 1, kBlue }, // top-left corner split on its diagonal
        { 16, 1, kBlue },
        { 18, 3, kGreen }, // top-right
        { 1, 16, kRed },
        { 3, 18, kYellow }, // bottom-left
        { 18, 16, kGreen },
        { 16, 18, kYellow }, // bottom-right
        { 10, 1, kBlue },
        { 10, 18, kYellow },
        { 1, 10, kRed },
        { 18, 10, kGreen },
    };
    for (const Probe& p : probes)
        EXPECT_EQ(QColor(image.pixel(p.x, p.y)), p.expected) << p.x << "," << p.y;
    EXPECT_EQ(image.pixel(10, 10), kEmpty);
}

TEST(BorderPainter, NeighbourOfStyleNoneOrTransparentLetsTheEdgeRunSquare)
{
    // Variant 0 turns the side edges off by style, variant 1 by a transparent colour. Both keep
    // their width of 4.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        Border b;
        for (int e = 0; e < 4; ++e)
            b.widths[e] = 4;
        b.colors[Custom::Top] = QBrush(kBlue);
        b.colors[Custom::Bottom] = QBrush(kYellow);
        if (variant == 0) {
            b.styles[Custom::Left] = b.styles[Custom::Right] = Custom::None;
            // Red would show at once if an edge of style None were painted.
            b.colors[Custom::Left] = b.colors[Custom::Right] = QBrush(kRed);
        } else {
            b.colors[Custom::Left] = b.colors[Custom::Right] = QBrush(Qt::transparent);
        }
        const QImage image = b.draw(20, 20);
        // These columns lie in the corner squares. With a mitre, pixel (0, 2) would belong to the
        // left edge and stay empty; here the top edge covers it.
        for (int x : { 0, 1, 2, 3, 16, 18, 19 }) {
            EXPECT_EQ(QColor(image.pixel(x, 2)), kBlue) << x;
            EXPECT_EQ(QColor(image.pixel(x, 17)), kYellow) << x;
        }
        // The left edge still has its width but leaves its own strip unpainted.
        EXPECT_EQ(qAlpha(image.pixel(1, 10)), 0);
    }
}

TEST(BorderPainter, EmptyBrushNeighbourStillMitresButPaintsNothing)
{
    // A default QBrush paints nothing, yet unlike the transparent colour of the test above it
    // still counts as a neighbour. The top edge is cut on the diagonal: (3, 1) is blue and (1, 3)
    // stays empty.
    Border b;
    for (int e = 0; e < 4; ++e)
        b.widths[e] = 4;
    b.colors[Custom::Top] = QBrush(kBlue);
    b.colors[Custom::Right] = QBrush(kBlue);
    b.colors[Custom::Bottom] = QBrush(kBlue);
    // Left has no colour at all.
    const QImage image = b.draw(20, 20);
    EXPECT_EQ(QColor(image.pixel(3, 1)), kBlue);
    EXPECT_EQ(image.pixel(1, 3), kEmpty);
    EXPECT_EQ(image.pixel(1, 10), kEmpty);
    // Same-coloured solid neighbours still paint over each other.
    EXPECT_EQ(QColor(image.pixel(18, 1)), kBlue);
    EXPECT_EQ(QColor(image.pixel(18, 18)), kBlue);
}

TEST(BorderPainter, RadiusNormalisationTable)
{
    struct Case {
        QRect box;
        QSize in[4];
        QSize out[4]; // tl, tr, bl, br
    };
    const QSize none(-1, -1);
    // Two radii that do not fit on their common side are both dropped, not scaled. In a box 15
    // wide, 10 + 10 is too much for the top while 5 + 5 fits the bottom. In the box 15 high the
    // same happens to the left side. A sum equal to the side, 10 + 10 on 20, still fits. A
    // negative component becomes 0 by itself, so (-3, 4) gives (0, 4), and a radius of 21 on a
    // side of 20 is dropped.
    const Case cases[] = {
        { QRect(0, 0, 15, 40), { { 10, 10 }, { 10, 10 }, { 5, 5 }, { 5, 5 } },
            { { 0, 0 }, { 0, 0 }, { 5, 5 }, { 5, 5 } } },
        { QRect(0, 0, 40, 15), { { 10, 10 }, { 3, 3 }, { 10, 10 }, { 3, 3 } },
            { { 0, 0 }, { 3, 3 }, { 0, 0 }, { 3, 3 } } },
        { QRect(0, 0, 20, 20), { { 10, 10 }, { 10, 10 }, { 10, 10 }, { 10, 10 } },
            { { 10, 10 }, { 10, 10 }, { 10, 10 }, { 10, 10 } } },
        { QRect(0, 0, 20, 20), { none, none, none, none }, { { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } },
        { QRect(5, 5, 20, 20), { { -3, 4 }, { 4, -3 }, { 0, 0 }, { 21, 1 } },
            { { 0, 4 }, { 4, 0 }, { 0, 0 }, { 0, 0 } } },
    };
    for (const Case& c : cases) {
        QSize tl, tr, bl, br;
        Custom::cNormalizeRadii(c.box, c.in, &tl, &tr, &bl, &br);
        EXPECT_EQ(tl, c.out[0]);
        EXPECT_EQ(tr, c.out[1]);
        EXPECT_EQ(bl, c.out[2]);
        EXPECT_EQ(br, c.out[3]);
    }
}

TEST(BorderPainter, ClipOutlineIsEmptyWithoutRadii)
{
    const int widths[4] = { 1, 1, 1, 1 };
    // Both (0, 0) and (-1, -1) count as no radius.
    const QSize zero[4] = { QSize(0, 0), QSize(-1, -1), QSize(0, 0), QSize(0, 0) };
    EXPECT_TRUE(Custom::cBorderClip(QRect(0, 0, 30, 30), widths, zero).isEmpty());
    // 20 + 20 does not fit on 30, so all four corners are dropped and the outline is empty, as if
    // no radius had been given.
    const QSize tooBig[4] = { QSize(20, 20), QSize(20, 20), QSize(20, 20), QSize(20, 20) };
    EXPECT_TRUE(Custom::cBorderClip(QRect(0, 0, 30, 30), widths, tooBig).isEmpty());

    const QSize round[4] = { QSize(8, 8), QSize(8, 8), QSize(8, 8), QSize(8, 8) };
    const QPainterPath path = Custom::cBorderClip(QRect(0, 0, 30, 30), widths, round);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.contains(QPointF(15, 15)));
    EXPECT_TRUE(path.contains(QPointF(15, 1)));
    EXPECT_FALSE(path.contains(QPointF(1, 1)));
    EXPECT_FALSE(path.contains(QPointF(29, 29)));
    // The outline runs along the middle of the border.
    EXPECT_NEAR(path.boundingRect().right(), 29.5, 1e-9);
}

TEST(BorderPainter, RoundedCornersLeaveTheCornerOpen)
{
    Border b;
    for (int e = 0; e < 4; ++e) {
        b.widths[e] = 2;
        b.colors[e] = QBrush(kRed);
        b.radii[e] = QSize(8, 8);
    }
    // Drawn with antialiasing, so solid colours are checked in the middle of the edges, away from
    // the blended pixels of the arcs.
    const QImage image = b.draw(40, 40, true);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(39, 39)), 0);
    EXPECT_EQ(QColor(image.pixel(20, 0)), kRed);
    EXPECT_EQ(QColor(image.pixel(0, 20)), kRed);
    EXPECT_EQ(QColor(image.pixel(39, 20)), kRed);
    EXPECT_EQ(QColor(image.pixel(20, 39)), kRed);
    // The arc passes near the diagonal of the corner square.
    bool arcPainted = false;
    // With radius 8 the outer arc crosses the diagonal about 8 - 8 / 1.414 = 2.3 pixels in and the
    // inner one, of radius 6, at about 3.8. One of the pixels 1 to 4 must therefore be more than
    // half covered.
    for (int d = 1; d < 5; ++d)
        arcPainted = arcPainted || qAlpha(image.pixel(d, d)) > 128;
    EXPECT_TRUE(arcPainted);
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 0);
}

TEST(BorderPainter, OnePixelDashedEdgeIsDotted)
{
    Border b;
    b.styles[Custom::Top] = Custom::Dashed;
    b.widths[Custom::Top] = 1;
    b.colors[Custom::Top] = QBrush(kRed);
    const QImage image = b.draw(40, 4);
    int longestRun = 0, run = 0, painted = 0;
    for (int x = 0; x < 40; ++x) {
        const bool on = qAlpha(image.pixel(x, 0)) > 0;
        // Length of the current run of painted pixels; a gap sets it back to 0.
        run = on ? run + 1 : 0;
        painted += on;
        longestRun = qMax(longestRun, run);
    }
    // Guards the next check: an edge that painted a single pixel would also have a longest run of
    // 1.
    EXPECT_GT(painted, 5);
    EXPECT_EQ(longestRun, 1);

    // From two pixels on, the same style gives real dashes, so some run has to be longer than 2.
    // Row 1 is the second row of that edge.
    b.widths[Custom::Top] = 2;
    const QImage dashed = b.draw(40, 4);
    run = longestRun = 0;
    for (int x = 0; x < 40; ++x) {
        run = qAlpha(dashed.pixel(x, 1)) > 0 ? run + 1 : 0;
        longestRun = qMax(longestRun, run);
    }
    EXPECT_GT(longestRun, 2);
}

TEST(BorderPainter, NarrowDoubleIsSolidAndWideDoubleHasTwoStrips)
{
    Border d;
    Border s;
    for (int e = 0; e < 4; ++e) {
        d.widths[e] = s.widths[e] = 2;
        d.colors[e] = s.colors[e] = QBrush(kRed);
        d.styles[e] = Custom::Double;
    }
    // Comparing two images compares all their pixels: a double border 2 wide is drawn exactly like
    // a solid one.
    EXPECT_EQ(d.draw(12, 12), s.draw(12, 12));
    for (int e = 0; e < 4; ++e)
        d.widths[e] = 6;
    // A width of 6 is split into thirds: rows 0 and 1 are painted, 2 and 3 open, 4 and 5 painted,
    // and row 6 is already inside the border.
    const QImage wide = d.draw(30, 30);
    EXPECT_EQ(QColor(wide.pixel(15, 0)), kRed);
    EXPECT_EQ(QColor(wide.pixel(15, 1)), kRed);
    EXPECT_EQ(qAlpha(wide.pixel(15, 2)), 0);
    EXPECT_EQ(qAlpha(wide.pixel(15, 3)), 0);
    EXPECT_EQ(QColor(wide.pixel(15, 4)), kRed);
    EXPECT_EQ(QColor(wide.pixel(15, 5)), kRed);
    EXPECT_EQ(qAlpha(wide.pixel(15, 6)), 0);
}

TEST(BorderPainter, InsetAndOutsetLightenOppositeEdges)
{
    Border b;
    for (int e = 0; e < 4; ++e) {
        b.widths[e] = 3;
        b.colors[e] = QBrush(QColor(100, 0, 0));
        b.styles[e] = Custom::Outset;
    }
    // lighter(150) raises the red part from 100 to 150. Outset gives this shade to the top and
    // left and keeps the plain colour at the bottom.
    const QColor lighter = QColor(100, 0, 0).lighter(150);
    QImage image = b.draw(20, 20);
    EXPECT_EQ(QColor(image.pixel(10, 1)), lighter);
    EXPECT_EQ(QColor(image.pixel(1, 10)), lighter);
    EXPECT_EQ(QColor(image.pixel(10, 18)), QColor(100, 0, 0));
    // Taken by reference so that the styles of `b` itself change; Inset then lightens the right
    // edge and leaves the top plain.
    for (auto& s : b.styles)
        s = Custom::Inset;
    image = b.draw(20, 20);
    EXPECT_EQ(QColor(image.pixel(10, 1)), QColor(100, 0, 0));
    EXPECT_EQ(QColor(image.pixel(18, 10)), lighter);
}

// ---- background and border of skinned widgets ----------------------------

QImage paintWidget(CustomObject* object, const QRect& rect, bool background = true, bool border = true,
    bool* painted = nullptr)
{
    // The image also covers the offset of the rectangle, so a rectangle that does not start at 0
    // still lies inside it.
    QImage image = blank(rect.width() + rect.x(), rect.height() + rect.y());
    QPainter p(&image);
    // Tells whether either call reported painting. The draw call stands to the left of ||, so it
    // runs even if `any` is already true.
    bool any = false;
    if (background)
        any = object->cDrawBackground(&p, rect) || any;
    if (border)
        any = object->cDrawBorder(&p, rect) || any;
    // Drawing must hand the painter back with antialiasing off, as it was, even after rounded
    // shapes.
    EXPECT_FALSE(p.testRenderHint(QPainter::Antialiasing));
    if (painted)
        *painted = any;
    return image;
}

TEST(SkinnedDrawing, ColourWithBorderWidthButNoRadiusFillsThePlainRectangle)
{
    CustomWidget w;
    w.cSetBackgroundColor("#ff0000");
    // A stored border width, even one of 0, must not keep the colour from reaching the edge of the
    // rectangle. The border itself is not drawn below, so the pixels come from the background
    // alone.
    w.cSetBorderWidth(0);
    bool painted = false;
    const QImage image = paintWidget(&w, QRect(0, 0, 12, 8), true, false, &painted);
    EXPECT_TRUE(painted);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(image.pixel(x, y), kRed.rgb());
}

TEST(SkinnedDrawing, RoundedFillAndRadiiThatDoNotFit)
{
    CustomWidget w;
    w.cSetBackgroundColor("#00ff00");
    // 6 + 6 fits on 30 pixels, so this radius is kept and the corner pixel stays open.
    w.cSetBorderRadius(6);
    QImage image = paintWidget(&w, QRect(0, 0, 30, 30));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(QColor(image.pixel(15, 15)), kGreen);
    // Radii of 20 on a 30-pixel box are all dropped: the plain rectangle again.
    w.cSetBorderRadius(20);
    image = paintWidget(&w, QRect(0, 0, 30, 30));
    EXPECT_EQ(QColor(image.pixel(0, 0)), kGreen);
}

TEST(SkinnedDrawing, BackgroundImageAlignmentTable)
{
    SkinFiles files;
    // In the 20-pixel box this 4-pixel picture starts at 0 for left or top, at (20 - 4) / 2 = 8
    // for centred and at 20 - 4 = 16 for right or bottom.
    QImage dot(4, 4, QImage::Format_ARGB32);
    dot.fill(Qt::blue);
    ASSERT_TRUE(dot.save(files.path("dot.png")));
    struct Case {
        const char* alignment; // empty: not set
        Custom::ItemStatus status;
        QPoint topLeft;
    };
    // The alignment is the number of the Qt flags as text. Without one the picture is centred; a
    // text that is not a number puts it at the top left.
    const Case cases[] = {
        { "", Custom::Normal, { 8, 8 } }, { "1", Custom::Normal, { 0, 0 } },
        { "129", Custom::Normal, { 0, 8 } }, // left | vertical centre
        { "8", Custom::Normal, { 0, 0 } }, // justify alone counts nothing
        { "34", Custom::Normal, { 16, 0 } }, // right | top
        { "66", Custom::Normal, { 16, 16 } }, // right | bottom
        { "132", Custom::Normal, { 8, 8 } }, { "abc", Custom::Normal, { 0, 0 } },
        { "1", Custom::Hover, { 8, 8 } }, // alignment is read for Normal only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        CustomWidget w;
        w.cSetBackgroundImage(files.path("dot.png"));
        if (*c.alignment)
            w.cSetAttributeValue("Alignment", c.alignment, c.status);
        const QImage image = paintWidget(&w, QRect(0, 0, 20, 20), true, false);
        EXPECT_EQ(QColor(image.pixel(c.topLeft)), kBlue);
        EXPECT_EQ(QColor(image.pixel(c.topLeft + QPoint(3, 3))), kBlue);
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                count += qAlpha(image.pixel(x, y)) > 0;
        // 4 * 4 pixels: the picture is drawn once, neither stretched nor repeated.
        EXPECT_EQ(count, 16);
    }
}

// Global because a Qt message handler is a plain function pointer and cannot capture a local list.
QStringList g_warnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}

// A state the skin gives no picture paints none and asks for no file: no
// warning about an empty file name at every repaint.
TEST(SkinnedDrawing, AStateWithoutPicturePaintsNoneQuietly)
{
    SkinFiles files;
    QImage dot(4, 4, QImage::Format_ARGB32);
    dot.fill(Qt::blue);
    ASSERT_TRUE(dot.save(files.path("dot.png")));
    CustomWidget w;
    // Both pictures exist for Hover alone, while the widget is painted in its normal state.
    w.cSetBackgroundImage(files.path("dot.png"), Custom::Hover);
    w.cSetBorderImage(files.path("dot.png"), Custom::Hover);
    // The base picture is switched on without any file set, a third way to ask for an empty name.
    w.cSetParameter(Custom::DrawBaseBackgroundImage, true);
    g_warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    const QImage image = paintWidget(&w, QRect(0, 0, 10, 10), true, true);
    // Put back right after painting, so that later messages reach the usual handler again.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(image.pixel(5, 5), kEmpty);
}

TEST(SkinnedDrawing, BaseImageCountsAsNotPaintedAndGivesWayToTheColour)
{
    SkinFiles files;
    QImage base(2, 2, QImage::Format_ARGB32);
    base.fill(Qt::red);
    ASSERT_TRUE(base.save(files.path("base.png")));
    CustomWidget w;
    w.cSetAttributeValue("BaseBackgroundImage", files.path("base.png"));
    w.cSetParameter(Custom::DrawBaseBackgroundImage, true);
    // Starts as true, so the check below fails unless paintWidget() reports false.
    bool painted = true;
    QImage image = paintWidget(&w, QRect(0, 0, 10, 10), true, true, &painted);
    EXPECT_FALSE(painted);
    // The 2-pixel picture reaches the far corner of the box, so unlike the background image it
    // covers the whole rectangle. It is painted, yet the result says it was not.
    EXPECT_EQ(QColor(image.pixel(9, 9)), kRed);
    w.cSetBackgroundColor("#0000ff");
    image = paintWidget(&w, QRect(0, 0, 10, 10), true, true, &painted);
    EXPECT_TRUE(painted);
    EXPECT_EQ(QColor(image.pixel(9, 9)), kBlue);
}

TEST(SkinnedDrawing, ColoursAndRadiiAloneDrawNoBorder)
{
    CustomWidget w;
    w.cSetBorderColor("#ff0000");
    w.cSetBorderRadius(4);
    bool painted = true;
    paintWidget(&w, QRect(0, 0, 10, 10), false, true, &painted);
    EXPECT_FALSE(painted);
    // The width is what makes a border; the colour and the radius set above take effect only now.
    w.cSetBorderWidth(1);
    const QImage image = paintWidget(&w, QRect(0, 0, 20, 20), false, true, &painted);
    EXPECT_TRUE(painted);
    EXPECT_EQ(QColor(image.pixel(10, 0)), kRed);
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);
}

// Values for all edges or corners come first, then those of a single one replace them. The width 3
// holds for Left and Right while Top has its own 0, and the radius 5 holds except for the right
// bottom corner with its 2.
TEST(SkinnedDrawing, BorderParameterTakesAllEdgeThenEdgeValues)
{
    CustomWidget w;
    w.cSetBorderWidth(3);
    w.cSetAttributeValue("BorderWidth:Top", "0");
    w.cSetAttributeValue("BorderWidth:Left", "");
    w.cSetBorderColor("#00ff00");
    w.cSetBorderColor("#0000ff", Custom::Bottom);
    w.cSetBorderRadius(5);
    w.cSetBorderRadius(2, Custom::RightBottom);
    // Starts at -1 so that an entry that was not written can be told from a width of 0.
    int widths[4] = { -1, -1, -1, -1 };
    QSize radii[4];
    QBrush colors[4];
    w.cGetBorderParameter(widths, radii, colors, QRect(0, 0, 20, 20));
    EXPECT_EQ(widths[Custom::Left], 3);
    EXPECT_EQ(widths[Custom::Right], 3);
    EXPECT_EQ(widths[Custom::Top], 0);
    EXPECT_EQ(radii[Custom::LeftTop], QSize(5, 5));
    EXPECT_EQ(radii[Custom::RightBottom], QSize(2, 2));
    EXPECT_EQ(colors[Custom::Left].color(), kGreen);
    EXPECT_EQ(colors[Custom::Bottom].color(), kBlue);
    // Each output is optional; the call has to cope with all three being null.
    w.cGetBorderParameter(nullptr, nullptr, nullptr, QRect(0, 0, 20, 20));
}

TEST(SkinnedDrawing, ColourRectanglesInsideTheAreaOnly)
{
    CustomFrame frame;
    frame.resize(30, 30);
    frame.cSetParameter(Custom::DrawColorRect, true);
    frame.cSetColorRect(1, QRect(5, 5, 10, 10), QBrush(kRed));
    // 20 + 11 = 31 goes past the area of 30. Such a rectangle is left out as a whole and not cut
    // to fit, so (22, 22), well inside the area, stays empty.
    frame.cSetColorRect(2, QRect(20, 20, 11, 5), QBrush(kBlue)); // one pixel outside
    QImage image = blank(30, 30);
    {
        // The block ends the painter before the image is read and later replaced; a QImage must
        // not go away while a painter is active on it.
        QPainter p(&image);
        frame.cDrawColorRect(&p, QRect(0, 0, 30, 30));
    }
    EXPECT_EQ(QColor(image.pixel(7, 7)), kRed);
    EXPECT_EQ(qAlpha(image.pixel(22, 22)), 0);

    // With rounded corners the rectangle is clipped to the outline.
    frame.cSetBorderRadius(10);
    // Setting id 1 again replaces its first rectangle. The new one fills the area exactly, which
    // still counts as inside.
    frame.cSetColorRect(1, QRect(0, 0, 30, 30), QBrush(kGreen));
    image = blank(30, 30);
    {
        QPainter p(&image);
        frame.cDrawColorRect(&p, QRect(0, 0, 30, 30));
    }
    EXPECT_EQ(QColor(image.pixel(15, 15)), kGreen);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST(SkinnedDrawing, WidgetWithoutSkinShowsItsParentThrough)
{
    QWidget parent;
    parent.resize(20, 20);
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, kYellow);
    parent.setPalette(pal);
    // Makes the parent paint its Window colour, so there is something to show through the child.
    parent.setAutoFillBackground(true);
    auto* child = new CustomWidget(&parent);
    child->setGeometry(0, 0, 20, 20);
    // grab() renders the children as well. The child covers the whole parent, so yellow in the
    // middle proves that a widget without a skin paints no background of its own.
    const QImage image = parent.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(10, 10)), kYellow);
    child->cSetBackgroundColor("#ff0000");
    EXPECT_EQ(QColor(parent.grab().toImage().pixel(10, 10)), kRed);
}

} // namespace
