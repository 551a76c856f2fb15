// Drawing a shape with the mouse on the image view: the events of one
// rectangle drag (press, 20 moves, release and the add) over a group that
// already holds N shapes, and a paint of the view while a polygon is being
// drawn against one with nothing being drawn, over a 2448 x 2048 frame at
// fit size. Each move reads the group's count under the store lock.
#include "DrawZoomShapeWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <climits>
#include <memory>

namespace {

// Drives the view with synthetic mouse events and times either a whole rectangle drag or a
// repaint. Both benchmarks get their view from shown(), which loads a frame and fills group
// kGroup, and then feed it through send(). The drag changes the stored group, so the group is put
// back outside the timed part; the paint benchmark does all its drawing before the loop and leaves
// the shape open. The application object has to exist before shown() creates widgets.
constexpr int kGroup = 0x1001;

QApplication& application()
{
    // QApplication keeps references to argc and argv, so they are static and live as long as it
    // does.
    static int argc = 1;
    static char name[] = "viewpane_draw_bench";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        // Offscreen is a default; a platform already set in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The parent widget owns the view, so the view pointer is valid just as long as the parent is
// held.
struct Setup {
    std::unique_ptr<QWidget> parent;
    DrawZoomShapeWidget* view = nullptr;
};

Setup shown(int stored)
{
    Setup s;
    s.parent = std::make_unique<QWidget>();
    s.parent->resize(1280, 960);
    s.view = new DrawZoomShapeWidget(s.parent.get());
    QImage frame(2448, 2048, QImage::Format_RGB32);
    frame.fill(QColor(60, 60, 60));
    s.view->SetImage(frame);
    s.view->ZoomFit();
    s.view->SetCurrentEditType(kGroup);
    s.view->SetMaxDragDrawNum(INT_MAX);
    s.view->SetDrawPolygonMaxPointNum(20);
    QVector<RectShape> rects;
    for (int i = 0; i < stored; ++i) {
        RectShape r;
        // Offsets run from 0 to 0.89 and start again at the 91st shape, so with a size of 0.05 no
        // rectangle reaches past 0.94.
        r.dX = 0.01 * (i % 90);
        r.dY = 0.01 * (i % 90);
        r.dWidth = 0.05;
        r.dHeight = 0.05;
        rects.append(r);
    }
    s.view->SetRects(rects, false, kGroup, false);
    return s;
}

void send(QWidget* view, QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(p), QPointF(view->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    // sendEvent runs the handler before it returns, which puts its cost inside the timed loop and
    // lets the event live on the stack.
    QApplication::sendEvent(view, &event);
}

void BM_RectangleDrag(benchmark::State& state)
{
    application();
    const int stored = static_cast<int>(state.range(0));
    Setup s = shown(stored);
    s.view->SetMouseDrawShape(DRAW_RECT);
    QVector<RectShape> keep;
    // Snapshot of the group before any drag, used to restore it after each one.
    s.view->GetRects(keep, kGroup);
    for (auto _ : state) {
        send(s.view, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 20; ++i) {
            send(s.view, QEvent::MouseMove, QPoint(100 + 10 * i, 100 + 5 * i), Qt::NoButton, Qt::LeftButton);
        }
        // Released where the 20th move ended: 100 + 200 and 100 + 100. The held buttons are
        // already empty, as Qt reports the state after the release.
        send(s.view, QEvent::MouseButtonRelease, QPoint(300, 200), Qt::LeftButton, Qt::NoButton);
        state.PauseTiming();
        // Without this the shapes added by earlier drags would pile up, and later passes would run
        // over more than N shapes.
        s.view->SetRects(keep, false, kGroup, false);
        state.ResumeTiming();
    }
}

void BM_PaintWhileDrawing(benchmark::State& state, bool drawing)
{
    application();
    Setup s = shown(static_cast<int>(state.range(0)));
    if (drawing) {
        s.view->SetMouseDrawShape(DRAW_POLYGON);
        // Ten clicks on a zigzag, (100, 100), (140, 180), (180, 100) and so on, which stays below
        // the limit of 20 points set in shown().
        for (int i = 0; i < 10; ++i) {
            const QPoint p(100 + 40 * i, 100 + (i % 2) * 80);
            send(s.view, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
            send(s.view, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
            send(s.view, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        }
        // One more move with no button held takes the pointer away from the last point while the
        // polygon is still unfinished.
        send(s.view, QEvent::MouseMove, QPoint(300, 400), Qt::NoButton, Qt::NoButton);
    }
    QImage target(s.view->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        s.view->render(&target);
    }
    state.counters["width"] = target.width();
}

BENCHMARK(BM_RectangleDrag)->Arg(0)->Arg(22)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintWhileDrawing, idle, false)->Arg(22)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintWhileDrawing, polygon, true)->Arg(22)->Unit(benchmark::kMillisecond);

} // namespace
