// Editing on the image view: 20 pointer moves over a group of N rectangles
// with every edit switch on (each move runs the focus searches, which copy
// the group's vectors under the store lock) against the same moves with
// editing off, and the drag of one stored rectangle (press, 20 moves,
// release), each step replacing the record under the lock.
#include "DrawZoomShapeWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Measures what pointer moves cost on a view holding N rectangles, and what moving one of them
// costs. shown() prepares the view with the edit switches all on or all off, and send() delivers
// the events synchronously. The hover benchmark holds no button down, while the drag one presses
// on a known rectangle and restores the group untimed before the next pass. The view's fixed size
// ties the two together: the drag works out its pixel positions from it.
constexpr int kGroup = 0x1001;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "viewpane_edit_bench";
    static char* argv[] = { name, nullptr };
    // Created on the first call and never deleted; later calls return the same object, since a Qt
    // program may have just one.
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct Setup {
    std::unique_ptr<QWidget> parent;
    DrawZoomShapeWidget* view = nullptr;
};

// The editing flag goes to all five adjust switches, so the two hover variants differ in nothing
// else.
Setup shown(int stored, bool editing)
{
    Setup s;
    s.parent = std::make_unique<QWidget>();
    s.parent->resize(1280, 960);
    s.view = new DrawZoomShapeWidget(s.parent.get());
    QImage frame(2448, 2048, QImage::Format_RGB32);
    frame.fill(QColor(60, 60, 60));
    s.view->SetImage(frame);
    s.view->ZoomFit();
    // Exactly half of 2448 x 2048 in both directions, so the frame's shape is kept.
    // BM_DragStoredRectangle multiplies by the same 1224 and 1024, so a change here must be made
    // there too.
    s.view->setGeometry(0, 0, 1224, 1024);
    s.view->SetCurrentEditType(kGroup);
    s.view->SetAdjustRectEnable(editing);
    s.view->SetAdjustCircleEnable(editing);
    s.view->SetAdjustPolygonEnable(editing);
    s.view->SetAdjustAnnulusEnable(editing);
    s.view->SetAdjustLineEnable(editing);
    QVector<RectShape> rects;
    for (int i = 0; i < stored; ++i) {
        RectShape r;
        r.dX = 0.01 * (i % 90);
        r.dY = 0.01 * (i % 90);
        r.dWidth = 0.05;
        r.dHeight = 0.05;
        r.nMinWidth = 0;
        r.nMinHeight = 0;
        rects.append(r);
    }
    s.view->SetRects(rects, false, kGroup, false);
    return s;
}

void send(QWidget* view, QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The first button is the one that caused the event, the second set is what is held
    // afterwards; a drag move therefore passes NoButton with LeftButton held.
    QMouseEvent event(type, QPointF(p), QPointF(view->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

void BM_Hover(benchmark::State& state, bool editing)
{
    application();
    Setup s = shown(static_cast<int>(state.range(0)), editing);
    for (auto _ : state) {
        for (int i = 1; i <= 20; ++i) {
            // Walks from (130, 120) to (700, 500) in steps of 30 and 20 pixels, across the
            // diagonal on which the rectangles lie.
            send(s.view, QEvent::MouseMove, QPoint(100 + 30 * i, 100 + 20 * i), Qt::NoButton, Qt::NoButton);
        }
    }
}

void BM_DragStoredRectangle(benchmark::State& state)
{
    application();
    Setup s = shown(static_cast<int>(state.range(0)), true);
    RectShape target;
    target.dX = 0.4;
    target.dY = 0.4;
    target.dWidth = 0.1;
    target.dHeight = 0.1;
    QVector<RectShape> keep;
    s.view->GetRects(keep, kGroup);
    // The target joins the snapshot, so restoring from keep brings it back along with the N
    // others.
    keep.append(target);
    s.view->SetRects(keep, false, kGroup, false);
    // The rectangle's centre in view pixels.
    const QPoint centre(static_cast<int>(0.45 * 1224), static_cast<int>(0.45 * 1024));
    for (auto _ : state) {
        // A move without a button comes first, so the view has seen the pointer over the rectangle
        // before the press, as with a real mouse.
        send(s.view, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
        send(s.view, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 20; ++i) {
            send(s.view, QEvent::MouseMove, centre + QPoint(i, i), Qt::NoButton, Qt::LeftButton);
        }
        send(s.view, QEvent::MouseButtonRelease, centre + QPoint(20, 20), Qt::LeftButton, Qt::NoButton);
        state.PauseTiming();
        // Puts the rectangles back where they were; otherwise the next press at the fixed centre
        // would meet whatever the last drag left there. The pause keeps this out of the result.
        s.view->SetRects(keep, false, kGroup, false);
        state.ResumeTiming();
    }
}

// The same two group sizes run with editing off and on, so the difference at one size is the cost
// of the edit switches.
BENCHMARK_CAPTURE(BM_Hover, editing_off, false)->Arg(22)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Hover, editing_on, true)->Arg(22)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStoredRectangle)->Arg(22)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
