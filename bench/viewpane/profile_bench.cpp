// The profile plot against the bare Qwt work it wraps: a 4096-point profile
// through UpdateData with its replot and paint against setSamples, replot
// and paint of the same points on a plain QwtPlot; the same profile at
// 10 Hz as the render thread feeds it; and the CPU a shown idle plot costs
// against an idle event loop.
#include "DisplayProfileWidget.h"
#include "DrawImageShapeModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "profile_bench";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new QApplication(argc, argv);
    }();
    return *app;
}

constexpr int kPoints = 4096;

void profile(int frame, QVector<double>& x, QVector<double>& z)
{
    x.resize(kPoints);
    z.resize(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        x[i] = i * 0.05;
        z[i] = 300.0 * std::sin(i * 0.01 + frame * 0.1) + 50.0 * std::cos(i * 0.003);
    }
}

double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Shapes as a user would have them over the profile.
void addShapes(DrawImageShapeModel& model)
{
    for (int i = 0; i < 5; ++i) {
        RectShape r;
        r.dX = 20 + 30 * i;
        r.dY = -100;
        r.dWidth = 15;
        r.dHeight = 200;
        r.strText = QStringLiteral("ROI %1").arg(i);
        model.AddRect(r, false, 0);
        CircleShape c;
        c.dCenterX = 30 + 30 * i;
        c.dCenterY = 100;
        c.fRadius = 5;
        model.AddCircle(c, false, 0);
    }
}

// Arg: 0 the profile alone, 1 with ten shapes over it.
void BM_ProfileUpdateData(benchmark::State& state)
{
    application();
    DisplayProfileWidget plot;
    DrawImageShapeModel model;
    model.SetDrawObject(plot.canvas());
    plot.SetDisplayShapeModel(&model);
    if (state.range(0) != 0) {
        addShapes(model);
    }
    plot.resize(1280, 720);
    plot.show();
    QTest::qWaitForWindowExposed(&plot);
    QVector<double> x;
    QVector<double> z;
    int frame = 0;
    for (auto _ : state) {
        profile(frame++, x, z);
        plot.UpdateData(x, z);
        // The paint the replot asked for.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileUpdateData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BareQwtSetSamples(benchmark::State& state)
{
    application();
    QwtPlot plot;
    auto* curve = new QwtPlotCurve();
    curve->setStyle(QwtPlotCurve::NoCurve);
    curve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, Qt::NoBrush, QPen(Qt::green), QSize(2, 2)));
    curve->attach(&plot);
    plot.resize(1280, 720);
    plot.show();
    QTest::qWaitForWindowExposed(&plot);
    QVector<double> x;
    QVector<double> z;
    int frame = 0;
    for (auto _ : state) {
        profile(frame++, x, z);
        curve->setSamples(x, z);
        plot.replot();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareQwtSetSamples)->Unit(benchmark::kMillisecond);

// The render thread's pace: one profile every 100 ms for 3 s. The counter
// is the process CPU in percent of one core.
void BM_ProfileAt10Hz(benchmark::State& state)
{
    application();
    DisplayProfileWidget plot;
    DrawImageShapeModel model;
    model.SetDrawObject(plot.canvas());
    plot.SetDisplayShapeModel(&model);
    addShapes(model);
    plot.resize(1280, 720);
    plot.show();
    QTest::qWaitForWindowExposed(&plot);
    QVector<double> x;
    QVector<double> z;
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        for (int frame = 0; frame < 30; ++frame) {
            profile(frame, x, z);
            plot.UpdateData(x, z);
            QTest::qWait(100);
        }
        const double seconds = wall.elapsed() / 1000.0;
        state.SetIterationTime(seconds);
        state.counters["cpu_percent"] = 100.0 * (processCpuSeconds() - cpu0) / seconds;
    }
}
BENCHMARK(BM_ProfileAt10Hz)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// 5 s of event loop, with (1) or without (0) a shown plot holding a profile
// and shapes. The counter is the process CPU in percent of one core.
void BM_IdleCpu(benchmark::State& state)
{
    application();
    DisplayProfileWidget plot;
    DrawImageShapeModel model;
    if (state.range(0) != 0) {
        model.SetDrawObject(plot.canvas());
        plot.SetDisplayShapeModel(&model);
        addShapes(model);
        plot.resize(1280, 720);
        plot.show();
        QTest::qWaitForWindowExposed(&plot);
        QVector<double> x;
        QVector<double> z;
        profile(0, x, z);
        plot.UpdateData(x, z);
        QTest::qWait(200);
    }
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(5000);
        const double seconds = wall.elapsed() / 1000.0;
        state.SetIterationTime(seconds);
        state.counters["cpu_percent"] = 100.0 * (processCpuSeconds() - cpu0) / seconds;
    }
}
BENCHMARK(BM_IdleCpu)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
