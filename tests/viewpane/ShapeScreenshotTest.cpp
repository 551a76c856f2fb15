/*
 * Renders one scene with every kind of shape twice and writes both results as PNG files for
 * viewing. The first pass shows the records in a widget inside a window and grabs it; the second
 * burns the same records into an equal frame in paint-image mode. Both take their records from one
 * function, so the two pictures can be compared side by side. The checks cover only saving, text
 * overflow and skipped records, not the look of the shapes.
 */
#include "DisplayZoomShapeWidget.h"
#include "TextFit.h"

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr int kGroup = 0x1001;

// A gradient with a grid line every 50 pixels instead of a flat colour, so see-through fills and
// misplaced shapes can be spotted. In a 1000 pixel wide frame, a position of 0.05 falls on the
// first line after the edge.
QImage frame(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, w, h);
    gradient.setColorAt(0, QColor(30, 30, 30));
    gradient.setColorAt(1, QColor(120, 120, 120));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(90, 90, 90));
    for (int x = 0; x < w; x += 50) {
        painter.drawLine(x, 0, x, h);
    }
    for (int y = 0; y < h; y += 50) {
        painter.drawLine(0, y, w, y);
    }
    return image;
}

// One record of every kind, with the decorations the painters offer.
void everyKind(DisplayZoomShapeWidget& view)
{
    StringShape text;
    text.dX = 0.02;
    text.dY = 0.05;
    text.strText = QStringLiteral("Region texts lie lowest\nsecond line");
    view.AddString(text, false, kGroup);
    // Starts at x 750 of 1000, which leaves 250 pixels for the text, so this one shows the
    // shortening.
    StringShape wide;
    wide.dX = 0.75;
    wide.dY = 0.93;
    wide.color = Qt::yellow;
    wide.strText = QStringLiteral("A text too wide for the room to the right edge");
    view.AddString(wide, false, kGroup);

    QVector<PointShape> points;
    for (int i = 0; i < 4; ++i) {
        PointShape p;
        p.dX = 0.05 + 0.05 * i;
        p.dY = 0.2;
        // Gives 0, 8, 16 and 24, so the row runs from a point with cross size zero to a large
        // cross.
        p.nCrossSize = 8 * i;
        p.color = i % 2 == 0 ? QColor(Qt::green) : QColor(255, 128, 0);
        points.append(p);
    }
    view.SetPoints(points, false, kGroup);

    LineShape arrows;
    arrows.dX1 = 0.05;
    arrows.dY1 = 0.35;
    arrows.dX2 = 0.3;
    arrows.dY2 = 0.45;
    arrows.nArrowFlags = 3;
    // A copy keeps the x positions and both heads; only the height, the head style, the dots and
    // the colour change, which puts the two styles right below each other.
    LineShape open = arrows;
    open.dY1 = 0.5;
    open.dY2 = 0.6;
    open.bSolidArrow = false;
    open.bDotted = true;
    open.color = Qt::yellow;
    LineShape vertical;
    vertical.dX1 = 0.35;
    vertical.dY1 = 0.3;
    vertical.dX2 = 0.35;
    vertical.dY2 = 0.7;
    vertical.nArrowFlags = 3;
    vertical.color = Qt::red;
    view.SetLines({ arrows, open, vertical }, false, kGroup);

    CircleShape circle;
    circle.dCenterX = 0.5;
    circle.dCenterY = 0.3;
    circle.fRadius = 0.06f;
    // Copies the radius and the height of the full circle. The start lies to the right of the new
    // centre and the end above it, 0 and 90 degrees, and bMajorArc asks for the 270 degrees the
    // other way round.
    CircleShape arc = circle;
    arc.dCenterX = 0.65;
    arc.bFullCircle = false;
    arc.ptArcStart = QPointF(0.7, 0.3);
    arc.ptArcEnd = QPointF(0.65, 0.2);
    arc.bMajorArc = true;
    arc.color = Qt::green;
    view.SetCircles({ circle, arc }, false, kGroup);

    CircleArrayShape array;
    array.dCenterX = 0.85;
    array.dCenterY = 0.3;
    array.fRadius = 0.06f;
    array.fStartAngle = 0;
    array.fEndAngle = 180;
    array.nElementCount = 5;
    array.nElementWidth = 12;
    array.nElementHeight = 12;
    view.AddArrayCircle(array, false, kGroup);

    RectShape sized;
    sized.dX = 0.45;
    sized.dY = 0.5;
    sized.dWidth = 0.2;
    sized.dHeight = 0.2;
    sized.bShowSize = true;
    sized.strText = QStringLiteral("size");
    sized.nArrowType = 1;
    // The copies below inherit every decoration of this record, so each has to switch off what it
    // should not show. A decoration added to the first rectangle also appears on the others unless
    // it is reset there.
    RectShape turned = sized;
    turned.dX = 0.72;
    turned.bRotatable = true;
    turned.fAngle = 20;
    turned.bShowSize = false;
    turned.strText = QStringLiteral("turned");
    turned.colorTextBack = QColor(0, 0, 0, 160);
    turned.nArrowType = 2;
    RectShape marked = sized;
    marked.dX = 0.05;
    marked.dY = 0.75;
    marked.dWidth = 0.1;
    marked.dHeight = 0.1;
    marked.bDeleteMarked = true;
    marked.bShowSize = false;
    // With the text, size and arrows gone, the delete mark is the only decoration left on this
    // rectangle.
    marked.strText.clear();
    marked.nArrowType = 0;
    view.AddRects({ sized, turned, marked }, false, kGroup, false);

    RectArrayShape cells;
    cells.dX = 0.2;
    cells.dY = 0.75;
    cells.dWidth = 0.2;
    cells.dHeight = 0.15;
    cells.nColumns = 3;
    cells.nRows = 2;
    cells.nColumnGap = 4;
    cells.nRowGap = 4;
    cells.bShowNumbers = true;
    // Three columns by two rows, so the numbers run from 1 to 6.
    cells.nFirstNumber = 1;
    view.AddArrayRect(cells, false, kGroup);

    PolygonShape polygon;
    polygon.vecPoints = { QPointF(0.45, 0.75), QPointF(0.6, 0.78), QPointF(0.58, 0.92), QPointF(0.47, 0.9) };
    polygon.bShowVertexNumbers = true;
    PolygonShape polyline;
    polyline.vecPoints = { QPointF(0.62, 0.75), QPointF(0.68, 0.85), QPointF(0.74, 0.76) };
    polyline.bClosed = false;
    polyline.color = Qt::magenta;
    view.SetPolygons({ polygon, polyline }, false, kGroup);

    AnnulusShape ring;
    ring.dCenterX = 0.88;
    ring.dCenterY = 0.75;
    ring.fInnerRadius = 0.03f;
    ring.fOuterRadius = 0.07f;
    // The sweep passes through 0 and covers 120 degrees, so the direction mark is seen on a ring
    // that crosses the zero angle.
    ring.fStartAngle = 300;
    ring.fEndAngle = 60;
    ring.bShowDirection = true;
    ring.color = Qt::cyan;
    ring.colorFill = Qt::cyan;
    view.AddAnnulus(ring, false, kGroup);
}

QString outputDir()
{
    // The macro has to expand to a string literal, or QStringLiteral does not compile.
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    // Also succeeds when the folder exists already. The result is not looked at; a folder that
    // could not be made shows up as a failed save.
    QDir().mkpath(dir);
    return dir;
}

TEST(ShapeScreenshot, EveryKindOverAFrame)
{
    QWidget window;
    window.resize(1000, 500);
    auto* view = new DisplayZoomShapeWidget(&window);
    view->setGeometry(0, 0, 1000, 500);
    view->SetImage(frame(1000, 500));
    everyKind(*view);
    window.show();
    // Ends the test if the window never appears, before a grab of it is judged.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    const QImage shown = view->grab().toImage();
    EXPECT_TRUE(shown.save(outputDir() + QStringLiteral("/every-kind.png")));
    EXPECT_TRUE(TextFit::overflows(&window).isEmpty());
    // Holds only while each record in everyKind can be painted; a record added there with
    // senseless values makes this fail.
    EXPECT_EQ(view->LastSkippedShapeCount(), 0);

    DisplayZoomShapeWidget burnt(nullptr);
    // The same size as the window's view, so fractions give the same pixel positions in both
    // pictures.
    burnt.SetPaintImageMode(frame(1000, 500));
    everyKind(burnt);
    EXPECT_TRUE(burnt.StartPaint2Image(outputDir() + QStringLiteral("/every-kind-burnt.png")));
}

} // namespace
