// The window divisions' costs on the GUI thread, offscreen:
//   ChooserBuild       building the pop-up with four saved divisions, as every
//                      press of "Window Division" does
//   EditorOpen         building the editor over four stored 4X4 layouts of
//                      sixteen cells (parse, tiling check, list entries)
//   ParseLayout        parsing one 4X4 layout text alone
//   ParseAndCheck      the same text parsed and checked to tile its square,
//                      as the editor loads it (ratio = check's share)
//   CanvasPaint        one paint of the canvas with sixteen cells, four
//                      of them selected, into an image of the canvas's size
#include "BenchCamera.h"

#include <CCeilWidget.h>
#include <QLocalCfg.h>
#include <VeskCustomRenderLayout.h>
#include <VeskMultiFrameSelectWidget.h>

#include <QImage>
#include <QPair>

#include <benchmark/benchmark.h>

namespace {

using CeilIndex = CustomMultiSquare::CeilIndex;

QString sixteenCells()
{
    return CustomMultiSquare::toCeilInfos(CustomMultiSquare::toCeilIndexs(4, 4));
}

void storeFour()
{
    BenchCamera::application();
    QList<QPair<QString, QString>> layouts;
    for (const char* name : { "A", "B", "C", "D" })
        layouts << qMakePair(QString::fromLatin1(name), sixteenCells());
    QLocalCfg::Instance()->SetCustomLayout(layouts);
}

void BM_ChooserBuild(benchmark::State& state)
{
    storeFour();
    for (auto _ : state) {
        VeskMultiFrameSelectWidget chooser(nullptr);
        benchmark::DoNotOptimize(chooser.height());
    }
}

void BM_EditorOpen(benchmark::State& state)
{
    storeFour();
    for (auto _ : state) {
        VeskCustomRenderLayout editor(nullptr);
        benchmark::DoNotOptimize(editor.names().size());
    }
}

void BM_ParseLayout(benchmark::State& state)
{
    const QString text = sixteenCells();
    for (auto _ : state) {
        int rows = 0;
        int columns = 0;
        benchmark::DoNotOptimize(CustomMultiSquare::toCeilIndexs(text, &rows, &columns));
    }
}

void BM_ParseAndCheck(benchmark::State& state)
{
    const QString text = sixteenCells();
    for (auto _ : state) {
        int rows = 0;
        int columns = 0;
        const QList<CeilIndex> cells = CustomMultiSquare::toCeilIndexs(text, &rows, &columns);
        benchmark::DoNotOptimize(rows == columns && VeskCustomRenderLayout::isSquareTiling(cells, rows));
    }
}

void BM_CanvasPaint(benchmark::State& state)
{
    BenchCamera::application();
    CCeilWidget canvas(nullptr);
    canvas.resize(560, 370);
    const QList<CeilIndex> cells = CustomMultiSquare::toCeilIndexs(4, 4);
    canvas.resetCeils(4, 4, cells, cells.mid(0, 4));
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

} // namespace

BENCHMARK(BM_ChooserBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseLayout)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ParseAndCheck)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CanvasPaint)->Unit(benchmark::kMicrosecond);
