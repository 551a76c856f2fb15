// The histogram tool window against what it costs the program around it:
//
// BM_DisplayWithTool/<camera>: the camera's displayed frames per second
// with the tool window shown (histogram mode, full frame, its worker at its
// own pace) against the window closed, display at its highest rate
// (every frame displayed), on the recorded render engine, alternating in
// the same run: VKGM0001 at 2448 x 2048 Mono8 and VKGC0002 at 1920 x 1200
// BayerRG8. Reported: both rates and their ratio (goal at least 0.9).
// ANALYSIS_BENCH_DISPLAY_SECONDS changes the length of each measurement
// (default 3).
//
// BM_RefreshWindow/<set>: one refresh of the shown window (statistics rows,
// curves built from the display set, replot) against a bare setSamples and
// replot of the same vectors on a plot of the same size: a Mono16 set over
// its full range (one curve of 65536 samples, every value present) and a
// colour line profile of a 65536-pixel row (three curves of 65536 samples).
// Both are painted on the offscreen platform before their clock stops.
// Reported (medians): both times and their ratio (goal at most 1.3).
//
// BM_ExportCsv: the export's writer of a 65536-line histogram against a bare
// QTextStream write of the same numbers to the same folder. Reported
// (medians): both times and their ratio (goal at most 1.5).

#include "BenchCamera.h"

#include <HistogramPlot.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QRenderManager.h>
#include <QTaskManager.h>
#include <VeskHistogramCsv.h>
#include <VeskHistogramIntake.h>
#include <VeskHistogramWidget.h>
#include <VeskHistogramWorker.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomTableWidget.h>

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

void* const kWindow = reinterpret_cast<void*>(0x5152);

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// ---- displayed rate with the tool shown --------------------------------------------------

struct CameraCase {
    const char* serial;
    unsigned width, height;
    VeskGvspPixelType format;
};
const CameraCase kCameras[] = {
    { "VKGM0001", 2448, 2048, VeskPixel::Mono8 },
    { "VKGC0002", 1920, 1200, VeskPixel::BayerRG8 },
};

double displayedRate(QCameraTask* camera, int ms)
{
    pump(300);
    const unsigned before = camera->GetProcessedFrameCount();
    QElapsedTimer t;
    t.start();
    pump(ms);
    return double(camera->GetProcessedFrameCount() - before) * 1000.0 / double(t.elapsed());
}

void BM_DisplayWithTool(benchmark::State& state)
{
    BenchCamera::application();
    const CameraCase& c = kCameras[state.range(0)];
    const long id = 80 + long(state.range(0));
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!QLocalCfg::Instance() || !BenchCamera::findDevice(c.serial, &record)) {
        state.SkipWithError("virtual camera missing");
        return;
    }
    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(id, false);
    task->_SetTaskInfo(id, record);
    if (task->_ConnectCamera(0) != 0) {
        state.SkipWithError("no connection");
        return;
    }
    QCameraTask* camera = task->_CameraTak();
    camera->SetEnumerationNodePropertyValue(QStringLiteral("PixelFormat"), unsigned(c.format));
    camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), c.width);
    camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), c.height);
    camera->SetBooleanNodePropertyValue(QStringLiteral("AcquisitionFrameRateEnable"), true);
    _VESKCC_FLOATVALUE_T rate {};
    camera->GetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), &rate);
    camera->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), rate.fMax);
    camera->SetDisplayRate(1000);
    QLocalCfg::Instance()->SetDisplayRate(1000);
    camera->SetDisplayWnd(kWindow, 200, 100);
    camera->RenderManager()->SetDisplayRectWaitMs(0);
    camera->SetFrameSizeChangedCallBack(&BenchCamera::fitView, camera);
    if (camera->StartGrabbing() != 0) {
        state.SkipWithError("no grabbing");
        return;
    }
    const int given = qEnvironmentVariableIntValue("ANALYSIS_BENCH_DISPLAY_SECONDS");
    const int ms = (given > 0 ? given : 3) * 1000;
    std::vector<double> closed, shown;
    for (auto _ : state) {
        closed.push_back(displayedRate(camera, ms));
        {
            VeskHistogramWidget tool(id, nullptr);
            tool.show();
            shown.push_back(displayedRate(camera, ms));
            // The tool drew what it was shown, as it does for the user.
            const int row = c.format == VeskPixel::Mono8 ? 0 : 1;
            if (tool.table()->isRowHidden(row)) {
                state.SkipWithError("the tool drew nothing");
                break;
            }
        }
        state.SetIterationTime(2.0 * ms / 1000.0);
    }
    camera->StopGrabbing();
    QTaskManager::Instance()->DelTaskByID(id, false);
    QLocalCfg::Instance()->SetDisplayRate(30);
    const double a = median(closed), b = median(shown);
    state.counters["closed_fps"] = a;
    state.counters["shown_fps"] = b;
    state.counters["ratio"] = a > 0 ? b / a : 0;
}

// ---- one refresh of the window -----------------------------------------------------------

// A shown window whose worker's own loop has ended, so that each step and
// each refresh is made here.
struct ShownTool {
    explicit ShownTool(int mode)
        : window(-90, nullptr)
    {
        window.worker()->setInterval(2);
        window.viewModeCombo()->setCurrentIndex(mode);
        window.resize(1366, 768);
        window.show();
        pump(200);
        window.worker()->stopWork();
        pump(200);
        window.worker()->step();
        QCoreApplication::processEvents();
    }
    bool compute(std::vector<unsigned char>& frame, unsigned w, unsigned h, VeskGvspPixelType type)
    {
        window.intake()->setFirstShowPending(false);
        displayFrameDataFunc(frame.data(), unsigned(frame.size()), w, h, 0, type, window.intake());
        window.worker()->step();
        // The window's own drawing of it, with the range reset it asks for.
        QCoreApplication::processEvents();
        const _HISTOGRAM_CHANNEL_SET* set = window.intake()->getDisplayChannels();
        return set && set->channels[0].count > 0;
    }
    VeskHistogramWidget window;
};

void BM_RefreshWindow(benchmark::State& state)
{
    BenchCamera::application();
    const bool profile = state.range(0) == 1;
    std::vector<unsigned char> frame;
    unsigned w = 0, h = 0;
    VeskGvspPixelType type = 0;
    if (profile) {
        w = 65536;
        h = 1;
        type = VeskPixel::RGB8;
        frame.resize(size_t(w) * 3);
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<unsigned char>(1 + (i * 7) % 250);
    } else {
        w = 256;
        h = 256;
        type = VeskPixel::Mono16;
        frame.resize(size_t(w) * h * 2);
        for (unsigned i = 0; i < w * h; ++i) {
            frame[i * 2] = static_cast<unsigned char>(i & 0xFF);
            frame[i * 2 + 1] = static_cast<unsigned char>(i >> 8);
        }
    }
    ShownTool tool(profile ? 1 : 0);
    if (!tool.compute(frame, w, h, type)) {
        state.SkipWithError("nothing computed");
        return;
    }
    HistogramPlot* shownPlot = tool.window.plot();
    const int rows = profile ? 3 : 1;
    const int firstRow = profile ? 1 : 0;
    // The same vectors on a bare plot of the same size.
    HistogramPlot bare;
    bare.resize(shownPlot->size());
    bare.show();
    std::vector<QVector<double>> xs(static_cast<size_t>(rows));
    std::vector<QVector<double>> ys(static_cast<size_t>(rows));
    for (int k = 0; k < rows; ++k) {
        const QwtPlotCurve* drawn = shownPlot->GetPlotCurve(firstRow + k);
        for (size_t i = 0; i < drawn->dataSize(); ++i) {
            xs[size_t(k)].append(drawn->sample(int(i)).x());
            ys[size_t(k)].append(drawn->sample(int(i)).y());
        }
        QwtPlotCurve* curve = bare.GetPlotCurve(k);
        curve->setPen(drawn->pen());
        curve->setBrush(drawn->brush());
        curve->setStyle(drawn->style());
        if (profile)
            curve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, drawn->brush(), drawn->pen(), QSize(1, 2)));
    }
    bare.setAxisScale(QwtPlot::xBottom, shownPlot->axisScaleDiv(QwtPlot::xBottom).lowerBound(),
        shownPlot->axisScaleDiv(QwtPlot::xBottom).upperBound());
    bare.setAxisScale(QwtPlot::yLeft, shownPlot->axisScaleDiv(QwtPlot::yLeft).lowerBound(),
        shownPlot->axisScaleDiv(QwtPlot::yLeft).upperBound());
    pump(100);
    std::vector<double> toolTimes, bareTimes;
    for (auto _ : state) {
        // Both drawn before the clock stops: replot only asks the canvas
        // for a paint, which the event loop would make later.
        auto t0 = Clock::now();
        tool.window.onGenrated(true);
        shownPlot->canvas()->repaint();
        auto t1 = Clock::now();
        for (int k = 0; k < rows; ++k)
            bare.GetPlotCurve(k)->setSamples(xs[size_t(k)], ys[size_t(k)]);
        bare.replot();
        bare.canvas()->repaint();
        auto t2 = Clock::now();
        toolTimes.push_back(seconds(t1 - t0));
        bareTimes.push_back(seconds(t2 - t1));
        state.SetIterationTime(seconds(t1 - t0));
        QCoreApplication::processEvents();
    }
    const double a = median(toolTimes), b = median(bareTimes);
    state.counters["samples"] = double(xs[0].size());
    state.counters["tool_ms"] = a * 1000;
    state.counters["bare_ms"] = b * 1000;
    state.counters["ratio"] = b > 0 ? a / b : 0;
}

// ---- the export --------------------------------------------------------------------------

void BM_ExportCsv(benchmark::State& state)
{
    QTemporaryDir folder;
    VeskHistogramCsv::Values values;
    values.statistics.append(QStringList { "grey", "0", "65535", "32767.5", "18918.6" });
    values.entries[0].resize(65536);
    for (size_t i = 0; i < values.entries[0].size(); ++i)
        values.entries[0][i] = int32_t((i * 2654435761u) % 100000);
    const QString toolPath = folder.filePath(QStringLiteral("tool.csv"));
    const QString barePath = folder.filePath(QStringLiteral("bare.csv"));
    std::vector<double> toolTimes, bareTimes;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const bool written = VeskHistogramCsv::write(toolPath, values) == VeskHistogramCsv::Written;
        auto t1 = Clock::now();
        {
            QFile file(barePath);
            file.open(QIODevice::WriteOnly);
            QTextStream out(&file);
            out << "Channel,Min,Max,Mean,Std.Deviation\n"
                << values.statistics[0].join(',') << "\n\naxis x,grey\n";
            for (size_t i = 0; i < values.entries[0].size(); ++i)
                out << int(i) << ',' << values.entries[0][i] << '\n';
            out.flush();
        }
        auto t2 = Clock::now();
        if (!written) {
            state.SkipWithError("not written");
            return;
        }
        toolTimes.push_back(seconds(t1 - t0));
        bareTimes.push_back(seconds(t2 - t1));
        state.SetIterationTime(seconds(t1 - t0));
    }
    const double a = median(toolTimes), b = median(bareTimes);
    state.counters["tool_ms"] = a * 1000;
    state.counters["bare_ms"] = b * 1000;
    state.counters["ratio"] = b > 0 ? a / b : 0;
}

} // namespace

BENCHMARK(BM_DisplayWithTool)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RefreshWindow)->Arg(0)->Arg(1)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
