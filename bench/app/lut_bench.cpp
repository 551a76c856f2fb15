// The LUT editor and its worker against the bare work underneath:
//
// BM_DragRepaint: the repaint that a mouse move asks for while a control
// point of the curve is held, at n = 4096 (the curve rebuilt from its three
// control points, the background, 239 sampled pieces), rendered into an
// image. Next to it, a bare QPainter fill of the same image plus 239 line
// segments. Reported (medians): time per repaint for both and their ratio
// (goal at most 2), and beside them the move event itself.
//
// BM_WorkerTransfer: the worker's read and write jobs of the 4096-entry LUT
// of the virtual colour camera (VKGC0002) through the task registry and the
// camera task, from start to end; next to them, a bare loop of the same 8192
// wrapper accesses on the camera opened directly. Reported (medians): time
// per table for each and the ratios (goal at most 1.1).

#include "BenchCamera.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLUTDrawWidget.h>
#include <QTaskManager.h>
#include <VeskLUTThread.h>

#include <grabwire/Grabwire.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kCameraId = 72;
const char* const kSerial = "VKGC0002";

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Medians, so that a moment of load on a shared machine decides nothing.
struct Samples {
    void add(double value) { values.push_back(value); }
    double median()
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    }
    std::vector<double> values;
};

void mouse(QLUTDrawWidget& e, QEvent::Type type, const QPoint& logical)
{
    const QPoint at(logical.x() + 30, 270 - logical.y());
    QMouseEvent event(type, at, at, Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&e, &event);
}

void BM_DragRepaint(benchmark::State& state)
{
    BenchCamera::application();
    QLUTDrawWidget editor;
    QVector<QPoint> table;
    for (int i = 0; i < 4096; ++i)
        table.append(QPoint(i, i));
    editor.worker()->SetPointerVector(table);
    editor.UpdateLutInfo(4095, 4095, 239.0f / 4095.0f, 239.0f / 4095.0f);
    editor.SetDrawLineChanged(QLUTDrawWidget::LINE_CURVE);
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    editor.render(&image);
    // Logical x 120 is index 2047 of the window, which shows the whole table.
    mouse(editor, QEvent::MouseButtonPress, QPoint(120, int(editor.smoothTable()[2047].y() * 240.0 / 4095.0)));
    if (!editor.isPointSelected()) {
        state.SkipWithError("no control point held");
        return;
    }
    QVector<QLine> segments;
    for (int i = 1; i <= 239; ++i)
        segments.append(QLine(30 + i - 1, 270 - (i - 1), 30 + i, 270 - i));

    Samples moves, ours, bare;
    int step = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        mouse(editor, QEvent::MouseMove, QPoint(120, 40 + (step++ % 150)));
        const auto t1 = Clock::now();
        editor.render(&image);
        const auto t2 = Clock::now();
        {
            QPainter painter(&image);
            painter.fillRect(image.rect(), Qt::white);
            painter.setPen(QPen(Qt::blue, 2));
            painter.drawLines(segments);
        }
        const auto t3 = Clock::now();
        moves.add(seconds(t1 - t0));
        ours.add(seconds(t2 - t1));
        bare.add(seconds(t3 - t2));
        state.SetIterationTime(seconds(t2 - t1));
    }
    mouse(editor, QEvent::MouseButtonRelease, QPoint(120, 100));
    state.counters["repaint_us"] = ours.median() * 1e6;
    state.counters["bare_us"] = bare.median() * 1e6;
    state.counters["ratio"] = ours.median() / bare.median();
    // The move itself (the point follows, the tool tip shows the pair).
    state.counters["move_us"] = moves.median() * 1e6;
}
BENCHMARK(BM_DragRepaint)->Iterations(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The bare loop: the same accesses straight on the wrapper, with the readable
// check the camera task makes.
double bareTable(Grabwire& camera, bool write)
{
    const auto t0 = Clock::now();
    _VESKCC_INTVALUE_EX_T value {};
    for (int i = 0; i < 4096; ++i) {
        camera.SetIntegerNodeValue("LUTIndex", i);
        if (write)
            camera.SetIntegerNodeValue("LUTValue", 4095 - i);
        else
            camera.GetIntegerNodeValue("LUTValue", &value, true);
    }
    return seconds(Clock::now() - t0);
}

double workerJob(VeskLUTThread& worker, int type)
{
    const auto t0 = Clock::now();
    worker.SetThreadType(type);
    worker.start();
    worker.wait();
    return seconds(Clock::now() - t0);
}

void BM_WorkerTransfer(benchmark::State& state)
{
    BenchCamera::application();
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!BenchCamera::findDevice(kSerial, &record)) {
        state.SkipWithError("no virtual colour camera");
        return;
    }
    Samples read, write, bareRead, bareWrite;
    QTaskManager* registry = QTaskManager::Instance();
    for (auto _ : state) {
        {
            Grabwire camera;
            if (camera.Init(&record) != 0 || camera.Connect(VESK_ACCESS_EXCLUSIVE) != 0) {
                state.SkipWithError("camera does not open");
                return;
            }
            bareRead.add(bareTable(camera, false));
            bareWrite.add(bareTable(camera, true));
            camera.DisConnect();
        }
        QCameraBasicTask* task = registry->AddTask(kCameraId, false);
        task->_SetTaskInfo(kCameraId, record);
        if (task->_ConnectCamera(0) != 0) {
            state.SkipWithError("camera task does not connect");
            return;
        }
        {
            VeskLUTThread worker;
            worker.resetCameraID(kCameraId);
            const double r = workerJob(worker, VeskLUTThread::JOB_LOAD);
            QVector<QPoint> table;
            worker.GetPointerVector(table);
            if (table.size() != 4096) {
                state.SkipWithError("the read brought no table");
                return;
            }
            std::reverse(table.begin(), table.end());
            worker.SetPointerVector(table);
            const double w = workerJob(worker, VeskLUTThread::JOB_SET);
            read.add(r);
            write.add(w);
            state.SetIterationTime(r + w);
        }
        registry->DelTaskByID(kCameraId, false);
    }
    state.counters["read_ms"] = read.median() * 1e3;
    state.counters["bare_read_ms"] = bareRead.median() * 1e3;
    state.counters["write_ms"] = write.median() * 1e3;
    state.counters["bare_write_ms"] = bareWrite.median() * 1e3;
    state.counters["read_ratio"] = read.median() / bareRead.median();
    state.counters["write_ratio"] = write.median() / bareWrite.median();
}
BENCHMARK(BM_WorkerTransfer)->Iterations(16)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
