// The rectangle dialog against bare Qt: moving the rectangle (a synchronous
// repaint of the drawing surface) next to a plain widget of the same size
// that paints the same four antialiased lines, and the CPU a shown, idle
// dialog takes with its 200 ms pointer poll next to an idle event loop.
// SKINKIT_BENCH_IDLE_SECONDS changes the length of each idle run (30 s).
// Offscreen by default; on an X server the pointer poll asks the server:
//   QT_QPA_PLATFORM=xcb xvfb-run -a build-test/bench/skinkit_bench --benchmark_filter='DrawRect|Idle'
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <ctime>
#include <memory>

#include "SkinkitBenchApp.h"
#include "skinkit/CustomDrawRect.h"
#include "skinkit/CustomDrawRectPrivate.h"

namespace {

const QRect kArea(100, 100, 640, 360);

QApplication* application()
{
    return &skinkitBenchApplication();
}

double processCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

int idleSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("SKINKIT_BENCH_IDLE_SECONDS");
    return seconds > 0 ? seconds : 30;
}

// The same lines the dialog's surface paints, on a plain widget.
class BareLines : public QWidget {
public:
    using QWidget::QWidget;
    QRect rect;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(255, 204, 0), 2));
        const int l = rect.left() + 1, t = rect.top() + 1, r = rect.right(), b = rect.bottom();
        painter.drawLine(QPoint(l, t), QPoint(r, t));
        painter.drawLine(QPoint(r, t), QPoint(r, b));
        painter.drawLine(QPoint(l, b), QPoint(r, b));
        painter.drawLine(QPoint(l, t), QPoint(l, b));
    }
};

std::unique_ptr<CustomDrawRectDialog> shownDialog()
{
    application();
    auto dialog = std::make_unique<CustomDrawRectDialog>();
    dialog->cSetShowArea(kArea);
    dialog->cSetVirtualMaxRange(0, 0, 1920, 1080);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        qWarning("the dialog was not shown; is there an X server?");
    QApplication::processEvents();
    return dialog;
}

void BM_DrawRectSetVirtualRect(benchmark::State& state)
{
    auto dialog = shownDialog();
    int i = 0;
    for (auto _ : state) {
        const int x = 200 + (i++ % 64) * 4;
        dialog->cSetVirtualRect(x, 300, 600, 400);
    }
    QApplication::processEvents();
}
BENCHMARK(BM_DrawRectSetVirtualRect)->Unit(benchmark::kMicrosecond);

void BM_BarePainterFourLines(benchmark::State& state)
{
    application();
    // A see-through window of the dialog's size holding a widget of the surface's size.
    QWidget window;
    window.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setGeometry(kArea.adjusted(-4, -4, 4, 4));
    auto* lines = new BareLines(&window);
    lines->setAttribute(Qt::WA_TranslucentBackground);
    lines->setGeometry(4, 4, kArea.width(), kArea.height());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("the window was not shown; is there an X server?");
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        const int x = 200 + (i++ % 64) * 4;
        // The dialog's conversion at this zoom: a third of the image coordinates.
        lines->rect = QRect(x / 3, 100, 200, 133);
        lines->repaint();
    }
    QApplication::processEvents();
}
BENCHMARK(BM_BarePainterFourLines)->Unit(benchmark::kMicrosecond);

// A plain event loop for a while; QTest::qWait would poll every 10 ms.
void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop for the idle time and reports the process's CPU use.
void runIdle(benchmark::State& state)
{
    // What earlier runs left in the queues settles first.
    runEventLoop(1000);
    for (auto _ : state) {
        const double cpu = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runEventLoop(idleSeconds() * 1000);
        const double seconds = double(wall.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        state.counters["cpu_percent_of_one_core"] = (processCpuSeconds() - cpu) / seconds * 100.0;
    }
}

void BM_IdleEventLoop(benchmark::State& state)
{
    application();
    runIdle(state);
}
BENCHMARK(BM_IdleEventLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_IdleDrawRectDialog(benchmark::State& state)
{
    auto dialog = shownDialog();
    dialog->cSetVirtualRect(600, 300, 720, 420);
    runIdle(state);
}
BENCHMARK(BM_IdleDrawRectDialog)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
