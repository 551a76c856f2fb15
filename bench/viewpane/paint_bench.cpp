// Painting the image view with the screening tool's regions (10 points, 10
// polygons of 6 to 20 vertices, a line and a circle, filled as the defaults
// say) over a 2448 x 2048 frame, at fit size and at raw size, against a bare
// drawImage of the same frame into a target of the same size. Arg 1 paints
// the 22 regions, arg 10 ten times as many. The Live cases show a new frame
// at every paint.
#include "DisplayZoomShapeWidget.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "viewpane_paint_bench";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new QApplication(argc, argv);
    }();
    return *app;
}

QImage frame()
{
    QImage image(2448, 2048, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int v = (x / 8 + y / 8) & 0xff;
            line[x] = qRgb(v, v, v);
        }
    }
    return image;
}

void regions(DisplayZoomShapeWidget& view, int copies)
{
    for (int c = 0; c < copies; ++c) {
        const int group = 0x1001 + c;
        const double shift = 0.003 * c;
        QVector<PointShape> points;
        QVector<PolygonShape> polygons;
        for (int i = 0; i < 10; ++i) {
            PointShape p;
            p.dX = 0.05 + 0.09 * i + shift;
            p.dY = 0.1;
            points.append(p);
            PolygonShape poly;
            const int n = 6 + (i * 14) / 9; // 6 .. 20 vertices
            const double cx = 0.1 + 0.09 * i + shift;
            const double cy = 0.3 + 0.05 * (i % 3);
            for (int k = 0; k < n; ++k) {
                const double a = 2 * 3.14159265358979 * k / n;
                const double r = k % 2 == 0 ? 0.04 : 0.03;
                poly.vecPoints.append(QPointF(cx + r * std::cos(a), cy + r * std::sin(a) * 1.2));
            }
            polygons.append(poly);
        }
        LineShape line;
        line.dX1 = 0.1;
        line.dY1 = 0.8 + shift;
        line.dX2 = 0.9;
        line.dY2 = 0.85 + shift;
        CircleShape circle;
        circle.dCenterX = 0.7 + shift;
        circle.dCenterY = 0.65;
        circle.fRadius = 0.08f;
        view.SetPoints(points, false, group);
        view.SetPolygons(polygons, false, group);
        view.SetLines({ line }, false, group);
        view.SetCircles({ circle }, false, group);
    }
}

struct Setup {
    std::unique_ptr<QWidget> parent;
    DisplayZoomShapeWidget* view = nullptr;
};

Setup shown(bool raw, int copies)
{
    Setup s;
    s.parent = std::make_unique<QWidget>();
    s.parent->resize(1280, 960);
    s.view = new DisplayZoomShapeWidget(s.parent.get());
    s.view->SetImage(frame());
    s.view->ZoomFit();
    if (raw) {
        s.view->ZoomRawSize();
    }
    regions(*s.view, copies);
    return s;
}

void BM_PaintRegions(benchmark::State& state, bool raw)
{
    application();
    Setup s = shown(raw, static_cast<int>(state.range(0)));
    QImage target(s.view->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        s.view->render(&target);
    }
    state.counters["shapes"] = s.view->LastPaintedShapeCount();
    state.counters["width"] = target.width();
}

void BM_BareDrawImage(benchmark::State& state, bool raw)
{
    application();
    Setup s = shown(raw, 0);
    const QImage image = frame();
    QImage target(s.view->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(QRectF(0, 0, target.width(), target.height()), image, QRectF(image.rect()));
    }
    state.counters["width"] = target.width();
}

// A live camera: every paint shows a new frame (two frames taking turns),
// so nothing the view keeps of the frame itself can be reused.
QImage otherFrame()
{
    QImage image = frame();
    image.invertPixels();
    return image;
}

void BM_PaintRegionsLive(benchmark::State& state, bool raw)
{
    application();
    Setup s = shown(raw, static_cast<int>(state.range(0)));
    const QImage frames[2] = { frame(), otherFrame() };
    QImage target(s.view->size(), QImage::Format_RGB32);
    int i = 0;
    for (auto _ : state) {
        s.view->SetImage(frames[++i & 1]);
        s.view->render(&target);
    }
    state.counters["shapes"] = s.view->LastPaintedShapeCount();
    state.counters["width"] = target.width();
}

void BM_BareDrawImageLive(benchmark::State& state, bool raw)
{
    application();
    Setup s = shown(raw, 0);
    const QImage frames[2] = { frame(), otherFrame() };
    QImage target(s.view->size(), QImage::Format_RGB32);
    int i = 0;
    for (auto _ : state) {
        const QImage& image = frames[++i & 1];
        QPainter painter(&target);
        painter.drawImage(QRectF(0, 0, target.width(), target.height()), image, QRectF(image.rect()));
    }
    state.counters["width"] = target.width();
}

BENCHMARK_CAPTURE(BM_PaintRegions, fit, false)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareDrawImage, fit, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintRegions, raw, true)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareDrawImage, raw, true)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_PaintRegionsLive, fit, false)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareDrawImageLive, fit, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintRegionsLive, raw, true)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareDrawImageLive, raw, true)->Unit(benchmark::kMillisecond);

} // namespace
