#include "DisplayZoomShapeWidget.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr int kGroup = 0x1001;
const QColor kFrame(64, 64, 64);
const QColor kOther(0, 0, 160);
const QColor kMagenta(255, 0, 255);

QImage plainFrame(const QColor& colour, int w = 400, int h = 200)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool isRed(const QImage& image, const QPoint& p)
{
    const QColor c = image.pixelColor(p);
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}

RectShape redBox(double x, double y, double w, double h)
{
    RectShape r;
    r.dX = x;
    r.dY = y;
    r.dWidth = w;
    r.dHeight = h;
    r.bFill = true;
    r.fFillOpacity = 1.0f;
    r.colorFill = Qt::red;
    r.color = Qt::red;
    return r;
}

// The pixel a normalised point lands on in a view of the given size.
QPoint at(double x, double y, const QSize& size)
{
    return QPoint(static_cast<int>(x * size.width()), static_cast<int>(y * size.height()));
}

// A 400 x 200 view at fit size in a parent of that size, rendered into
// images prefilled with magenta so that whatever the paint leaves shows.
class ShapeLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent.resize(400, 200);
        m_view = new DisplayZoomShapeWidget(&m_parent);
        m_view->SetImage(plainFrame(kFrame));
        m_view->ZoomFit();
    }

    QImage render()
    {
        QApplication::processEvents();
        QImage target(m_view->size(), QImage::Format_RGB32);
        target.fill(kMagenta);
        m_view->render(&target);
        return target;
    }

    QWidget m_parent;
    DisplayZoomShapeWidget* m_view = nullptr;
};

// Scenes of every kind the screening tools and the drawing view use, with
// antialiased wide pens, fills at an opacity and texts.
void regions(DisplayZoomShapeWidget& view)
{
    QVector<PointShape> points;
    QVector<PolygonShape> polygons;
    for (int i = 0; i < 5; ++i) {
        PointShape p;
        p.dX = 0.1 + 0.18 * i;
        p.dY = 0.15;
        points.append(p);
        PolygonShape poly;
        const int n = 6 + 3 * i;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * 3.14159265358979 * k / n;
            const double r = k % 2 == 0 ? 0.07 : 0.05;
            poly.vecPoints.append(QPointF(0.1 + 0.18 * i + r * std::cos(a), 0.5 + r * std::sin(a) * 1.5));
        }
        polygons.append(poly);
    }
    LineShape line;
    line.dX1 = 0.05;
    line.dY1 = 0.8;
    line.dX2 = 0.95;
    line.dY2 = 0.9;
    line.nArrowFlags = 3;
    CircleShape circle;
    circle.dCenterX = 0.7;
    circle.dCenterY = 0.6;
    circle.fRadius = 0.1f;
    view.SetPoints(points, false, kGroup);
    view.SetPolygons(polygons, false, kGroup);
    view.SetLines({ line }, false, kGroup);
    view.SetCircles({ circle }, false, kGroup);
}

void boxesAndTexts(DisplayZoomShapeWidget& view)
{
    RectShape rect = redBox(0.1, 0.2, 0.3, 0.4);
    rect.fFillOpacity = 0.4f;
    rect.strText = QStringLiteral("Region 1");
    rect.bShowSize = true;
    rect.nArrowType = 1;
    RectShape turned = redBox(0.55, 0.3, 0.3, 0.3);
    turned.bRotatable = true;
    turned.fAngle = 30.0f;
    turned.fFillOpacity = 0.7f;
    turned.colorFill = Qt::green;
    view.SetRects({ rect, turned }, false, kGroup, false);
    StringShape text;
    text.dX = 0.2;
    text.dY = 0.8;
    text.strText = QStringLiteral("Result: OK\nsecond line");
    text.color = Qt::yellow;
    view.SetStrings({ text }, false, kGroup);
    AnnulusShape ring;
    ring.dCenterX = 0.8;
    ring.dCenterY = 0.75;
    ring.fInnerRadius = 0.04f;
    ring.fOuterRadius = 0.08f;
    view.SetAnnuluses({ ring }, false, kGroup);
    CircleArrayShape arc;
    arc.dCenterX = 0.4;
    arc.dCenterY = 0.7;
    arc.fRadius = 0.1f;
    arc.fStartAngle = 0.0f;
    arc.fEndAngle = 120.0f;
    view.SetArrayCircles({ arc }, false, kGroup);
}

struct Scene {
    const char* name;
    std::function<void(DisplayZoomShapeWidget&)> fill;
};

// The kept layer shows what the painters draw straight onto the widget:
// the first paint of a frame (frame, then the layer) and later ones (the
// frame and the layer composed) against a paint without any layer. A
// premultiplied layer rounds an edge pixel's blend at most a step or two
// differently.
TEST_F(ShapeLayer, PaintsWhatTheDirectPaintDraws)
{
    const Scene scenes[] = {
        { "screening regions", regions },
        { "rectangles, texts, an annulus and an arc", boxesAndTexts },
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        m_view->ClearShapes(false, kGroup);
        scene.fill(*m_view);
        m_view->SetShapeLayerEnabled(false);
        const QImage direct = render();
        m_view->SetShapeLayerEnabled(true);
        const QImage first = render();
        const QImage composed = render();
        const QImage again = render();
        int worst = 0;
        int changed = 0;
        int drawn = 0;
        for (int y = 0; y < direct.height(); ++y) {
            for (int x = 0; x < direct.width(); ++x) {
                const QColor d = direct.pixelColor(x, y);
                const QColor f = first.pixelColor(x, y);
                const int diff = std::max({ std::abs(d.red() - f.red()), std::abs(d.green() - f.green()),
                    std::abs(d.blue() - f.blue()) });
                worst = std::max(worst, diff);
                changed += diff > 0 ? 1 : 0;
                drawn += d != kFrame ? 1 : 0;
            }
        }
        EXPECT_LE(worst, 2) << changed << " of " << drawn;
        EXPECT_GT(drawn, 500);
        EXPECT_LT(changed, drawn / 4) << drawn;
        EXPECT_EQ(composed, first);
        EXPECT_EQ(again, first);
        EXPECT_NE(direct.pixelColor(0, 0), kMagenta);
    }
}

// An unchanged scene draws its layer once; reads of the store and new
// frames of the same size keep it, and the new frame shows under it.
TEST_F(ShapeLayer, AnUnchangedSceneDrawsItsLayerOnce)
{
    m_view->SetRects({ redBox(0.5, 0.5, 0.4, 0.4) }, false, kGroup, false);
    render();
    const int renders = m_view->ShapeLayerRenderCount();
    EXPECT_EQ(renders, 1);
    render();
    QVector<RectShape> rects;
    m_view->GetRects(rects, kGroup);
    QVector<PointShape> points;
    m_view->GetPoints(points, kGroup);
    render();
    EXPECT_EQ(m_view->ShapeLayerRenderCount(), renders);

    m_view->SetImage(plainFrame(kOther));
    const QImage shown = render();
    EXPECT_EQ(shown.pixelColor(at(0.2, 0.2, shown.size())), kOther);
    EXPECT_TRUE(isRed(shown, at(0.7, 0.7, shown.size())));
    const QImage again = render();
    EXPECT_EQ(again, shown);
    EXPECT_EQ(m_view->ShapeLayerRenderCount(), renders);
}

// Whatever the shapes are drawn from changes, the next paint shows it:
// stores written from another thread, the zoom, the widget's size.
TEST_F(ShapeLayer, ChangesBeyondTheLayerRedrawIt)
{
    struct Case {
        const char* name;
        std::function<void(DisplayZoomShapeWidget&, QWidget&)> change;
        // Where to look after the change, and whether the box is there.
        double x;
        double y;
        bool red;
    };
    const Case cases[] = {
        { "a box added from another thread",
            [](DisplayZoomShapeWidget& view, QWidget&) {
                std::thread writer([&] { view.AddRect(redBox(0.05, 0.05, 0.2, 0.2), true, kGroup, false); });
                writer.join();
            },
            0.15, 0.15, true },
        { "the boxes cleared from another thread",
            [](DisplayZoomShapeWidget& view, QWidget&) {
                std::thread writer([&] { view.ClearRects(kGroup); });
                writer.join();
            },
            0.7, 0.7, false },
        { "every shape of the group cleared from another thread",
            [](DisplayZoomShapeWidget& view, QWidget&) {
                std::thread writer([&] { view.ClearShapes(true, kGroup); });
                writer.join();
            },
            0.7, 0.7, false },
        { "zoomed in", [](DisplayZoomShapeWidget& view, QWidget&) { view.ZoomIn(); }, 0.85, 0.85, true },
        { "zoomed out", [](DisplayZoomShapeWidget& view, QWidget&) { view.ZoomOut(); }, 0.55, 0.55, true },
        { "the widget resized",
            [](DisplayZoomShapeWidget& view, QWidget& parent) {
                parent.resize(700, 300);
                view.ZoomFit();
            },
            0.85, 0.85, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_parent.resize(400, 200);
        m_view->ZoomFit();
        m_view->ClearShapes(false, kGroup);
        m_view->SetRects({ redBox(0.5, 0.5, 0.4, 0.4) }, false, kGroup, false);
        const QImage before = render();
        render();
        const QSize oldSize = m_view->size();
        const int renders = m_view->ShapeLayerRenderCount();

        c.change(*m_view, m_parent);
        const QImage after = render();
        EXPECT_GT(m_view->ShapeLayerRenderCount(), renders);
        const QPoint probe = at(c.x, c.y, after.size());
        EXPECT_EQ(isRed(after, probe), c.red) << after.width() << "x" << after.height();
        if (after.size() != oldSize) {
            // The probe lies where the box was not before, so a layer kept
            // from the old size would fail it.
            const QRect old(at(0.5, 0.5, oldSize), at(0.9, 0.9, oldSize));
            EXPECT_FALSE(old.contains(probe) && isRed(before, probe));
        } else {
            EXPECT_NE(isRed(before, probe), c.red);
        }
        EXPECT_EQ(render(), after);
    }
}

// Qt paints no background under an opaque frame; where the frame does not
// cover the widget (none, or with alpha) the background is painted again,
// and a view in paint-image mode hands it back to Qt.
TEST_F(ShapeLayer, TheBackgroundShowsWhereNoOpaqueFrameCoversIt)
{
    render();
    render();
    EXPECT_TRUE(m_view->testAttribute(Qt::WA_OpaquePaintEvent));
    const QColor background = m_view->palette().color(m_view->backgroundRole());
    ASSERT_NE(background, kMagenta);

    QImage clear(400, 200, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    m_view->SetImage(clear);
    const QImage seeThrough = render();
    EXPECT_EQ(seeThrough.pixelColor(10, 10), background);
    EXPECT_EQ(render().pixelColor(10, 10), background);
    EXPECT_FALSE(m_view->testAttribute(Qt::WA_OpaquePaintEvent));

    m_view->SetImage(plainFrame(kFrame));
    render();
    m_view->SetImage(QImage());
    EXPECT_EQ(render().pixelColor(10, 10), background);

    m_view->SetImage(plainFrame(kFrame));
    render();
    render();
    m_view->SetPaintImageMode(plainFrame(kFrame));
    EXPECT_FALSE(m_view->testAttribute(Qt::WA_OpaquePaintEvent));
}

// A second thread keeps rewriting the store while the GUI thread paints;
// every paint shows one whole state, and once the writer stops the paint
// shows the last one.
TEST_F(ShapeLayer, ThePaintAfterAStreamOfWritesShowsTheLastState)
{
    m_view->SetRects({ redBox(0.05, 0.3, 0.4, 0.4) }, false, kGroup, false);
    std::atomic<bool> done { false };
    std::atomic<int> rounds { 0 };
    std::thread writer([&] {
        for (int i = 0; !done || i < 50; ++i) {
            const bool left = i % 2 == 0;
            m_view->SetRects({ redBox(left ? 0.05 : 0.55, 0.3, 0.4, 0.4) }, true, kGroup, false);
            PointShape p;
            p.dX = 0.5;
            p.dY = 0.9;
            m_view->AddPoint(p, true, kGroup);
            m_view->ClearPoints(kGroup);
            rounds = i;
        }
        // The last state: the box on the right.
        m_view->SetRects({ redBox(0.55, 0.3, 0.4, 0.4) }, true, kGroup, false);
    });
    int mixed = 0;
    for (int round = 0; round < 100; ++round) {
        const QImage image = render();
        const bool left = isRed(image, at(0.25, 0.5, image.size()));
        const bool right = isRed(image, at(0.75, 0.5, image.size()));
        if (left == right) {
            ++mixed;
        }
    }
    done = true;
    writer.join();
    EXPECT_EQ(mixed, 0);
    const QImage last = render();
    EXPECT_FALSE(isRed(last, at(0.25, 0.5, last.size())));
    EXPECT_TRUE(isRed(last, at(0.75, 0.5, last.size())));
}

} // namespace
