/*
 * Checks the shape store from two sides: some tests paint shapes through a ProfileScene, grab the
 * canvas and measure the magenta pixels, while others use a bare model and read back what it
 * stored. Shapes are kept per kind and per group, the group being the last argument of the add,
 * set, get and clear calls. The pixel tests rely on the scene's axes spanning 500 pixels, so
 * expected sizes follow from the axis ranges: a range of 50 gives 10 pixels per unit. The device
 * tests cover draw objects that lead to no plot, where conversions must fail and painting must
 * leave the target alone.
 */
#include "ProfileScene.h"

#include <QImage>
#include <QWidget>

#include <qwt_plot_canvas.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The bounding box of the pixels of one colour in a grab of the canvas.
QRect colourBox(const QImage& image, const std::function<bool(QRgb)>& match)
{
    // A default QRect is null, and uniting it with another rectangle yields that other one, so the
    // first match sets the box. Without a match the result stays null, which callers can test with
    // isNull().
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (match(image.pixel(x, y))) {
                // QRect counts both edge pixels: matches in columns 10 and 12 give a width of 3,
                // not 2.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

bool magenta(QRgb c)
{
    // A range instead of an exact match, so blended edge pixels can count. Over white, a pixel
    // that is 60 percent magenta has green 102 and counts; at half it has green 127 and does not.
    return qRed(c) > 150 && qBlue(c) > 150 && qGreen(c) < 110;
}

CircleShape circle(double x, double y, float r)
{
    CircleShape c;
    c.dCenterX = x;
    c.dCenterY = y;
    c.fRadius = r;
    c.bFill = false;
    // Must stay within what magenta() accepts, or the grabbed image yields a null box.
    c.color = QColor(255, 0, 255);
    c.nLineWidth = 1;
    return c;
}

// A circle's radius is in x units and scaled per axis: radius 1 over x
// 0..10 on 500 pixels and y 0..100 on 500 pixels is 100 by 10 pixels.
TEST(ProfileShapeModel, CircleIsScaledPerAxis)
{
    ProfileScene scene(10, 100, 500, 500);
    // The sizes expected below are worked out from 500 pixels per axis, so a scene laid out
    // otherwise stops the test here: 500 / 10 is 50 pixels per x unit, 500 / 100 is 5 per y unit.
    ASSERT_EQ(scene.Span(QwtPlot::xBottom), 500);
    ASSERT_EQ(scene.Span(QwtPlot::yLeft), 500);
    scene.model.AddCircle(circle(5, 50, 1), true, 0);
    const QImage image = scene.plot.canvas()->grab().toImage();
    const QRect box = colourBox(image, magenta);
    ASSERT_FALSE(box.isNull());
    // The diameter is 2 units: 2 x 50 pixels wide and 2 x 5 high, plus one because the box
    // includes the pixels at both ends. The tolerance of 2 absorbs pen width and rounding.
    EXPECT_NEAR(box.width(), 101, 2);
    EXPECT_NEAR(box.height(), 11, 2);
    EXPECT_NEAR(box.center().x(), scene.Pixel(5, 50).x(), 2);
    EXPECT_NEAR(box.center().y(), scene.Pixel(5, 50).y(), 2);
}

// A rectangle with text: unrotated text starts 5 pixels right of and 15
// below the lower left corner on the canvas.
TEST(ProfileShapeModel, ConversionsGoThroughTheCanvasMaps)
{
    ProfileScene scene(50, 50, 500, 500);
    const QPoint origin = scene.Pixel(0, 0);
    QPointF w;
    ASSERT_TRUE(scene.model.GetVirtualPointPos(QPointF(10, 20), w, 1, 1));
    // At 10 pixels per unit, (10, 20) lies 100 pixels right of the origin and 200 above it; widget
    // y grows downwards, hence the subtraction.
    EXPECT_EQ(w, QPointF(origin.x() + 100, origin.y() - 200));
    EXPECT_EQ(scene.model.ConvertWidgetPosToProfilePos(w), QPointF(10, 20));
    // The widget rectangle's top left is profile (10, 20), and 50 by 30 pixels are 5 by 3 units.
    // The profile rectangle starts at its smallest y, the lower edge on screen: 20 - 3 = 17.
    EXPECT_EQ(scene.model.ConvertWidgetRectToProfileRect(QRectF(w, QSizeF(50, 30))), QRectF(10, 17, 5, 3));
    const QRectF box
        = scene.model.GenerateProfileRectByProfileCenterPosAndAbstractLength(QPointF(10, 20), 10);
    // The length is in pixels and the position in profile units: 10 pixels become 1 unit on both
    // axes, centred on the position.
    EXPECT_NEAR(box.width(), 1.0, 1e-6);
    EXPECT_NEAR(box.height(), 1.0, 1e-6);
    EXPECT_NEAR(box.center().x(), 10.0, 1e-6);
    // Positions that are not finite have no pixel.
    EXPECT_FALSE(scene.model.GetVirtualPointPos(QPointF(std::nan(""), 1), w, 1, 1));
    // 1e300 is finite but refused as well: its pixel would lie far outside the range of an int.
    EXPECT_FALSE(scene.model.GetVirtualPointPos(QPointF(1e300, 1), w, 1, 1));
}

struct DeviceCase {
    const char* name;
    // Returns a bare pointer and leaves ownership in the vector passed in. A shared_ptr<void> made
    // from a typed one still deletes with the right type, so images and widgets can share one
    // vector.
    std::function<QPaintDevice*(std::vector<std::shared_ptr<void>>&)> make;
};

class ProfileShapeModelDevice : public ::testing::TestWithParam<DeviceCase> { };

// Without a plot behind the draw object nothing converts and nothing is
// painted.
TEST_P(ProfileShapeModelDevice, NoPlotPaintsNothing)
{
    // Declared before the model, so destroyed after it: the device stays alive as long as the
    // model may refer to it.
    std::vector<std::shared_ptr<void>> keep;
    DrawImageShapeModel model;
    QPaintDevice* device = GetParam().make(keep);
    // For the null case the setter is not called at all, which leaves the model as constructed.
    if (device != nullptr) {
        model.SetDrawObject(device);
    }
    model.AddCircle(circle(0.5, 0.5, 0.2), true, 0);
    RectShape r;
    model.AddRect(r, true, 0);
    QPointF w(7, 7);
    EXPECT_FALSE(model.GetVirtualPointPos(QPointF(1, 1), w, 1, 1));
    EXPECT_EQ(model.ConvertProfilePosToWidgetPos(QPointF(1, 1)), QPointF(0, 0));
    EXPECT_EQ(model.ConvertWidgetPosToProfilePos(QPointF(1, 1)), QPointF(0, 0));
    // Start values that no conversion of 10 is expected to give by chance. Unlike the position
    // conversions, which return (0, 0), this one must leave its outputs untouched when there is no
    // plot.
    float dx = 3;
    float dy = 4;
    model.ConvertWidgetLengthToProfileLength(10, &dx, &dy);
    EXPECT_EQ(dx, 3.0f);
    EXPECT_EQ(dy, 4.0f);
    // The cast gives null for the widgets and for a null device, so only the image case paints and
    // compares pixels.
    if (auto* image = dynamic_cast<QImage*>(device)) {
        const QImage before = image->copy();
        model.DrawShapes(1, 1);
        EXPECT_EQ(*image, before);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileShapeModelDevice,
    ::testing::Values(DeviceCase { "neverSet", [](std::vector<std::shared_ptr<void>>&) { return nullptr; } },
        DeviceCase { "image",
            [](std::vector<std::shared_ptr<void>>& keep) -> QPaintDevice* {
                auto image = std::make_shared<QImage>(100, 100, QImage::Format_RGB32);
                // A new QImage has uninitialised pixels; the fill gives the comparison before and
                // after painting a defined content.
                image->fill(Qt::white);
                keep.push_back(image);
                return image.get();
            } },
        DeviceCase { "plainWidget",
            [](std::vector<std::shared_ptr<void>>& keep) -> QPaintDevice* {
                auto widget = std::make_shared<QWidget>();
                keep.push_back(widget);
                return widget.get();
            } },
        DeviceCase { "canvasWithoutPlot",
            [](std::vector<std::shared_ptr<void>>& keep) -> QPaintDevice* {
                // The closest miss of the four cases: the right canvas class, but with no plot as
                // its parent, so there are no axis maps to convert with.
                auto canvas = std::make_shared<QwtPlotCanvas>(nullptr);
                keep.push_back(canvas);
                return canvas.get();
            } }),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

TEST(ProfileShapeModel, ModelOutlivingItsCanvasPaintsNothing)
{
    DrawImageShapeModel model;
    {
        // The canvas belongs to the plot and dies with it at the closing brace, while the model
        // lives on with a draw object that is gone.
        DisplayProfileWidget plot;
        model.SetDrawObject(plot.canvas());
    }
    QPointF w;
    EXPECT_FALSE(model.GetVirtualPointPos(QPointF(1, 1), w, 1, 1));
    model.AddCircle(circle(1, 1, 1), true, 0); // repaint request finds no canvas
    // Lets any repaint that was queued run now, while the model still exists and the canvas does
    // not.
    QCoreApplication::processEvents();
}

TEST(ProfileShapeModel, StoreByGroup)
{
    DrawImageShapeModel model;
    QVector<PointShape> points;
    model.GetPoints(points, 7);
    EXPECT_TRUE(points.isEmpty());
    // The get alone has created group 7: it is present in the maps, though empty.
    EXPECT_TRUE(model.TakeShapeMaps().points.contains(7));

    PointShape p;
    model.AddPoint(p, false, 7);
    model.SetPointClout({ p, p }, false, 7);
    model.AddRect(RectShape(), false, 7);
    model.AddCircle(CircleShape(), false, 7);
    model.AddPolygon(PolygonShape(), false, 7);
    model.AddLine(LineShape(), false, 7);
    model.AddString(StringShape(), false, 7);
    model.AddAnnulus(AnnulusShape(), false, 7);
    model.AddArrayRect(RectArrayShape(), false, 7);
    model.AddArrayCircle(CircleArrayShape(), false, 7);
    model.AddRect(RectShape(), false, 8);
    // Clearing group 7 empties each kind except the point cloud, whose two points stay, and leaves
    // the rectangle in group 8 alone.
    model.ClearShapes(true, 7);
    const DrawImageShapeModel::ShapeMaps maps = model.TakeShapeMaps();
    EXPECT_EQ(maps.pointCloud.value(7).size(), 2);
    // value() returns an empty container for a missing key too, so these checks hold whether
    // clearing empties the group or removes it.
    EXPECT_TRUE(maps.points.value(7).isEmpty());
    EXPECT_TRUE(maps.rects.value(7).isEmpty());
    EXPECT_TRUE(maps.circles.value(7).isEmpty());
    EXPECT_TRUE(maps.polygons.value(7).isEmpty());
    EXPECT_TRUE(maps.lines.value(7).isEmpty());
    EXPECT_TRUE(maps.strings.value(7).isEmpty());
    EXPECT_TRUE(maps.annuluses.value(7).isEmpty());
    EXPECT_TRUE(maps.arrayRects.value(7).isEmpty());
    EXPECT_TRUE(maps.arrayCircles.value(7).isEmpty());
    EXPECT_EQ(maps.rects.value(8).size(), 1);
}

struct ArcCase {
    float start;
    float end;
    float stored;
};

class ProfileArrayCircleArc : public ::testing::TestWithParam<ArcCase> { };

TEST_P(ProfileArrayCircleArc, EndIsNeverBelowStart)
{
    DrawImageShapeModel model;
    CircleArrayShape a;
    a.fStartAngle = GetParam().start;
    a.fEndAngle = GetParam().end;
    model.AddArrayCircle(a, false, 0);
    // The same shape goes in by both routes, a single add to group 0 and a whole list set in group
    // 1, because both must adjust the end angle alike.
    model.SetArrayCircles({ a }, false, 1);
    QVector<CircleArrayShape> added;
    QVector<CircleArrayShape> set;
    model.GetArrayCircles(added, 0);
    model.GetArrayCircles(set, 1);
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].fEndAngle, GetParam().stored);
    EXPECT_EQ(set[0].fEndAngle, GetParam().stored);
}

// Whole turns are added until the end is no longer below the start: 30 is below 300 and becomes
// 390; -710 needs two turns, -350 and then 10, and stops there because equal is enough. An end
// equal to its start stays as it is.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileArrayCircleArc,
    ::testing::Values(ArcCase { 300, 30, 390 }, ArcCase { 30, 30, 30 }, ArcCase { 10, -710, 10 }));

TEST(ProfileShapeModel, UpdateRectKeepsTheId)
{
    DrawImageShapeModel model;
    RectShape a;
    a.nDrawID = 3;
    RectShape b;
    b.nDrawID = 4;
    // Id 3 occurs twice, so the update must reach every match and not stop at the first.
    model.SetRects({ a, b, a }, false, 0);
    RectShape r;
    r.dX = 2;
    r.dWidth = 9;
    r.nDrawID = 9;
    // The argument 3 selects the rectangles; the 9 inside r must not be stored, or a later update
    // by id 3 would find nothing.
    model.UpdateRect(3, r, false, 0);
    QVector<RectShape> rects;
    model.GetRects(rects, 0);
    ASSERT_EQ(rects.size(), 3);
    EXPECT_EQ(rects[0].dX, 2);
    EXPECT_EQ(rects[0].nDrawID, 3);
    EXPECT_EQ(rects[2].dWidth, 9);
    EXPECT_EQ(rects[2].nDrawID, 3);
    EXPECT_EQ(rects[1].dX, b.dX);
    EXPECT_EQ(rects[1].nDrawID, 4);
}

// Arrow heads of a vertical line: half-width 10, height 17.32, the head at
// the end higher on the canvas pointing up.
TEST(ProfileShapeModel, VerticalArrowHeadsAndInfiniteLines)
{
    ProfileScene scene(50, 50, 500, 500);
    LineShape line;
    // Equal x at both ends leaves the line without a finite slope, so a head direction taken from
    // dy / dx would divide by zero.
    line.dX1 = 20;
    line.dY1 = 10;
    line.dX2 = 20;
    line.dY2 = 40;
    line.nArrowFlags = 3;
    line.color = QColor(255, 0, 255);
    line.nLineWidth = 1;
    scene.model.AddLine(line, true, 0);
    QImage image = scene.plot.canvas()->grab().toImage();
    QRect box = colourBox(image, magenta);
    const QPoint top = scene.Pixel(20, 40);
    const QPoint bottom = scene.Pixel(20, 10);
    // The line itself is one pixel wide; the 20 come from the heads, 10 to either side.
    EXPECT_NEAR(box.width(), 20, 3);
    EXPECT_NEAR(box.top(), top.y(), 3);
    EXPECT_NEAR(box.bottom(), bottom.y(), 3);
    // The head's base is 17 pixels below the upper tip: its full width shows
    // there, not at the tip.
    auto widthAt = [&](int y) {
        int n = 0;
        for (int x = box.left(); x <= box.right(); ++x) {
            n += magenta(image.pixel(x, y)) ? 1 : 0;
        }
        return n;
    };
    // The head widens evenly from its tip: 16 pixels down it is about 20 x 16 / 17.32 = 18 wide, 1
    // pixel down about 1. A head pointing the wrong way would swap the two results.
    EXPECT_GE(widthAt(top.y() + 16), 15);
    EXPECT_LE(widthAt(top.y() + 1), 5);

    line.bInfinite = true;
    // Setting replaces the group's lines. Were the arrowed line kept, its heads would hold the box
    // at 20 pixels; a width of at most 3 also shows that an infinite line gets no heads, although
    // its arrow flags are still set.
    scene.model.SetLines({ line }, true, 0);
    image = scene.plot.canvas()->grab().toImage();
    box = colourBox(image, magenta);
    EXPECT_LE(box.width(), 3);
}

} // namespace
