// The temperature window page's curve, offscreen at the size the curve row
// gives it, one 500 ms hand-off of the camera view:
//   CurveUpdateFitted  the page's curve taking a history of 20000 samples
//                      (fitted, with the alarm line) and drawing it
//   CurveUpdateBare    a bare unfitted Qwt curve taking the same samples
//                      with setSamples and drawing them on a bare plot
// The page's curve should cost at most twice the bare one.
#include "SkinFiles.h"

#include <TempCurvePlot.h>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>

#include <QApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSamples = 20000;
// The plot's share of the curve row (286 x 208 less its margins and texts).
const QSize kPlotSize(239, 120);

void application()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "thermal_bench";
    static char* argv[] = { name, nullptr };
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// A live-looking history: a slow drift with some noise, in degrees.
QVector<float> history()
{
    QVector<float> values(kSamples);
    unsigned seed = 12345;
    for (int i = 0; i < kSamples; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float noise = float((seed >> 16) % 100) * 0.01f;
        values[i] = 35.0f + 3.0f * float(std::sin(i / 900.0)) + noise;
    }
    return values;
}

void CurveUpdateFitted(benchmark::State& state)
{
    application();
    const QVector<float> values = history();
    TempCurvePlot plot;
    plot.resize(kPlotSize);
    plot.SetAlarmLine(true, 37.5f);
    plot.show();
    const QDateTime start = QDateTime::currentDateTime();
    for (auto _ : state) {
        plot.UpDateCurveData(values, false, start);
        benchmark::DoNotOptimize(plot.canvas()->grab());
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(CurveUpdateFitted)->Unit(benchmark::kMillisecond);

void CurveUpdateBare(benchmark::State& state)
{
    application();
    const QVector<float> values = history();
    QwtPlot plot;
    plot.setAutoReplot(false);
    auto* curve = new QwtPlotCurve();
    curve->attach(&plot);
    plot.resize(kPlotSize);
    plot.show();
    for (auto _ : state) {
        QVector<QPointF> points;
        points.reserve(values.size());
        for (int i = 0; i < values.size(); ++i)
            points.append(QPointF(i, values[i]));
        curve->setSamples(points);
        plot.replot();
        benchmark::DoNotOptimize(plot.canvas()->grab());
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(CurveUpdateBare)->Unit(benchmark::kMillisecond);

} // namespace
