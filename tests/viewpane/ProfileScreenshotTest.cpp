// The profile plot in its dark and light styles, and the dark style without
// ticks, with shapes and the position label, rendered to PNG files for
// looking at.
#include "CustomScaleDraw.h"
#include "ProfileScene.h"
#include "TextFit.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Both style sheets select by object name, so they take effect only on a widget named DisplayPos.
const char kDarkLabel[]
    = "#DisplayPos{border:1px solid rgb(213,213,213);font-size:14px;font-family: Microsoft "
      "YaHei;color: rgb(255,255,255);background-color:transparent;}";
const char kLightLabel[]
    = "#DisplayPos{border:1px solid rgb(145,145,145);font-size:12px;font-family: Microsoft "
      "YaHei;color: rgb(128,128,128);background-color:transparent;}";

// The colours the owner's profile styles set, in their order.
void applyStyle(DisplayProfileWidget& plot, int style)
{
    // Styles 0 and 2 share the dark colours; 2 differs only in the axis parts switched off at the
    // end.
    const bool light = style == 1;
    QColor grid(light ? "#979797" : "#0F0F0F");
    // The grid has the same colour as the zero line but is partly transparent, so the zero line
    // stands out from it.
    grid.setAlphaF(light ? 0.4 : 0.6);
    plot.SetWidgetColor(QColor(light ? "#E2E2E2" : "#272829"), DisplayProfileWidget::COLOR_BACKGROUND);
    plot.SetWidgetColor(QColor(light ? "#919191" : "#121212"), DisplayProfileWidget::COLOR_TICK);
    plot.SetWidgetColor(QColor(light ? "#808080" : "#BEBEBE"), DisplayProfileWidget::COLOR_TICK_LABEL);
    plot.SetWidgetColor(QColor("#0BC537"), DisplayProfileWidget::COLOR_PROFILE_POINT);
    plot.SetWidgetColor(grid, DisplayProfileWidget::COLOR_GRID);
    plot.SetWidgetColor(QColor(light ? "#979797" : "#0F0F0F"), DisplayProfileWidget::COLOR_ZERO_LINE);
    plot.SetPosLabelStyle(QString::fromLatin1(light ? kLightLabel : kDarkLabel));
    if (style == 2) {
        for (int axis : { int(QwtPlot::xBottom), int(QwtPlot::yLeft) }) {
            // The components belong to the scale draw and not to the plot, so each axis is changed
            // through its own draw. An axis with another kind of draw is left as it is.
            if (auto* draw = dynamic_cast<CustomScaleDraw*>(plot.axisScaleDraw(axis))) {
                draw->enableComponent(QwtAbstractScaleDraw::Ticks, false);
                draw->enableComponent(QwtAbstractScaleDraw::Labels, false);
            }
        }
        plot.updateAxes();
    }
}

// Adds shapes of six kinds, placed to fit a view of x 0 to 50 and y -50 to 50. The model's y grows
// upwards, so "ROI 1" with dY = -20 and height 30 reaches from -20 up to 10.
void addShapes(DrawImageShapeModel& model)
{
    RectShape r;
    r.dX = 5;
    r.dY = -20;
    r.dWidth = 8;
    r.dHeight = 30;
    r.strText = QStringLiteral("ROI 1");
    r.nFontSize = 10;
    model.AddRect(r, false, 0);
    // A copy of the first rectangle, so size and font stay equal and the two differ in position,
    // rotation and text.
    RectShape turned = r;
    turned.dX = 30;
    turned.bRotatable = true;
    turned.fAngle = 20;
    turned.strText = QStringLiteral("ROI 2");
    model.AddRect(turned, false, 0);
    CircleShape c;
    c.dCenterX = 22;
    c.dCenterY = 30;
    c.fRadius = 3;
    c.bFill = true;
    c.fFillOpacity = 0.3f;
    model.AddCircle(c, false, 0);
    PolygonShape p;
    p.vecPoints = { { 40, 20 }, { 47, 25 }, { 44, 40 }, { 38, 35 } };
    p.bFill = true;
    p.fFillOpacity = 0.25f;
    model.AddPolygon(p, false, 0);
    LineShape l;
    l.dX1 = 2;
    l.dY1 = -40;
    l.dX2 = 20;
    l.dY2 = -30;
    l.nArrowFlags = 3;
    l.nLineWidth = 2;
    model.AddLine(l, false, 0);
    PointShape pt;
    pt.dX = 15;
    pt.dY = 40;
    pt.nCrossSize = 8;
    model.AddPoint(pt, false, 0);
    StringShape s;
    s.dX = 2;
    s.dY = 45;
    s.strText = QStringLiteral("profile 1");
    s.color = QColor(255, 200, 0);
    model.AddString(s, false, 0);
}

class ProfileScreenshot : public ::testing::TestWithParam<int> { };

// Renders one picture per style. The test itself checks only that the file was saved and that
// TextFit finds no overflowing text; the look is left to the person opening the picture.
TEST_P(ProfileScreenshot, RendersWithShapesAndLabel)
{
    ProfileScene scene(50, 50, 700, 420);
    applyStyle(scene.plot, GetParam());
    scene.model.SetAdjustShapeAvailable(true, DRAW_NONE);
    addShapes(scene.model);
    QVector<double> x;
    QVector<double> z;
    for (int i = 0; i < 500; ++i) {
        x.append(i * 0.1);
        // The two waves together stay within -30 and 30, so the whole curve fits the view set
        // below.
        z.append(25 * std::sin(i * 0.03) + 5 * std::cos(i * 0.2));
    }
    scene.plot.UpdateData(x, z);
    // The scene was built with y from 0 to 50, which would cut off the lower half of the curve.
    // The scales have to be set before the moves, because Move converts positions with the maps
    // then in force.
    scene.plot.setAxisScale(QwtPlot::xBottom, 0, 50);
    scene.plot.setAxisScale(QwtPlot::yLeft, -50, 50);
    scene.plot.replot();
    scene.Move(25.05, 0); // the label names the nearest point
    // (9, 10) is the middle of the upper side of "ROI 1", which spans x 5 to 13.
    scene.Move(9, 10); // and the rectangle's corner handles show
    QTest::qWait(50);
    const QPixmap shot = scene.plot.grab();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // Saving does not create directories, so the folder has to exist first; mkpath also succeeds
    // if it already does.
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/profile_style%1.png").arg(GetParam());
    ASSERT_TRUE(shot.save(file));
    // Checked after saving, so a style with overflowing text still leaves its picture to look at.
    const QStringList overflows = TextFit::overflows(&scene.plot);
    EXPECT_TRUE(overflows.isEmpty()) << overflows.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Styles, ProfileScreenshot, ::testing::Values(0, 1, 2));

} // namespace
