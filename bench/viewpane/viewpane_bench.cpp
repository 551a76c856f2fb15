// The image view and its shape store against the bare Qt work they wrap:
// a zoom step against a plain setGeometry, painting the view (with its shape
// snapshot) against a bare scaled drawImage, a store write and copy-out
// against a vector behind a mutex, and the hit tests per call.
#include "DisplayZoomShapeWidget.h"
#include "DrawImageShapeModel.h"
#include "DrawZoomShapeWidget.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "viewpane_bench";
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
    image.fill(Qt::darkGray);
    return image;
}

void BM_ZoomStep(benchmark::State& state)
{
    application();
    QWidget parent;
    parent.resize(1280, 960);
    auto* view = new DisplayQImage(&parent);
    view->SetImage(frame());
    parent.show();
    bool in = true;
    for (auto _ : state) {
        if (in) {
            view->ZoomIn();
        } else {
            view->ZoomOut();
        }
        in = !in;
    }
}
BENCHMARK(BM_ZoomStep);

void BM_BareSetGeometry(benchmark::State& state)
{
    application();
    QWidget parent;
    parent.resize(1280, 960);
    auto* label = new QLabel(&parent);
    parent.show();
    bool in = true;
    for (auto _ : state) {
        label->setGeometry(in ? QRect(-100, -80, 1480, 1120) : QRect(0, 0, 1280, 960));
        in = !in;
    }
}
BENCHMARK(BM_BareSetGeometry);

void fill(DisplayZoomShapeWidget& view, int count)
{
    QVector<RectShape> rects;
    QVector<PointShape> points;
    QVector<PolygonShape> polygons;
    for (int i = 0; i < count; ++i) {
        RectShape r;
        r.dX = (i % 40) / 50.0;
        r.dY = (i / 40 % 40) / 50.0;
        r.dWidth = 0.01;
        r.dHeight = 0.01;
        rects.append(r);
        PointShape p;
        p.dX = r.dX;
        points.append(p);
        PolygonShape poly;
        poly.vecPoints = { QPointF(r.dX, r.dY), QPointF(r.dX + 0.01, r.dY), QPointF(r.dX, r.dY + 0.01) };
        polygons.append(poly);
    }
    view.SetRects(rects, false, 1, false);
    view.SetPoints(points, false, 1);
    view.SetPolygons(polygons, false, 1);
}

// Painting the view into an image of its size, with 3 x N stored shapes.
void BM_PaintView(benchmark::State& state)
{
    application();
    QWidget parent;
    parent.resize(1280, 960);
    auto* view = new DisplayZoomShapeWidget(&parent);
    view->SetImage(frame());
    fill(*view, static_cast<int>(state.range(0)));
    QImage target(view->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view->render(&target);
    }
    state.counters["shapes"] = view->LastPaintedShapeCount();
}
BENCHMARK(BM_PaintView)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_BareScaledDrawImage(benchmark::State& state)
{
    application();
    const QImage image = frame();
    QImage target(1146, 958, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(QRectF(0, 0, target.width(), target.height()), image, QRectF(image.rect()));
    }
}
BENCHMARK(BM_BareScaledDrawImage)->Unit(benchmark::kMillisecond);

// One rectangle added and the group copied out, with N rectangles stored:
// the copy is shared, so the next add detaches and copies the vector (the
// group grows to N + 100 and is set back).
void BM_StoreAddAndCopy(benchmark::State& state)
{
    application();
    DisplayZoomShapeWidget view(nullptr);
    QVector<RectShape> start(static_cast<int>(state.range(0)));
    view.SetRects(start, false, 1, false);
    QVector<RectShape> out;
    const RectShape r;
    for (auto _ : state) {
        view.AddRect(r, false, 1, false);
        view.GetRects(out, 1);
        if (out.size() > state.range(0) + 100) {
            state.PauseTiming();
            view.SetRects(start, false, 1, false);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_StoreAddAndCopy)->Arg(10)->Arg(1000);

void BM_BareLockedVector(benchmark::State& state)
{
    std::mutex mutex;
    QVector<RectShape> stored(static_cast<int>(state.range(0)));
    const QVector<RectShape> start = stored;
    QVector<RectShape> out;
    const RectShape r;
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stored.append(r);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            out = stored;
        }
        if (out.size() > state.range(0) + 100) {
            state.PauseTiming();
            stored = start;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_BareLockedVector)->Arg(10)->Arg(1000);

void BM_HitTestRect(benchmark::State& state)
{
    application();
    DrawZoomShapeWidget view(nullptr);
    view.resize(1280, 960);
    const float angle = static_cast<float>(state.range(0));
    int x = 0;
    for (auto _ : state) {
        float dist = 0;
        benchmark::DoNotOptimize(view.GetMousePosInRect(
            QPointF(x % 1280, 400), QRectF(300, 300, 400, 200), angle, true, true, dist));
        x += 7;
    }
}
BENCHMARK(BM_HitTestRect)->Arg(0)->Arg(30);

void BM_PointInPolygon(benchmark::State& state)
{
    QVector<QPointF> polygon;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        polygon.append(QPointF(500 + 300 * std::cos(a), 500 + 300 * std::sin(a)));
    }
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawImageShapeModel::IsPointInPolygon(QPointF(x % 1000, 500), polygon));
        x += 7;
    }
}
BENCHMARK(BM_PointInPolygon)->Arg(10)->Arg(100);

} // namespace
