// The camera view's preview on the GUI thread, each against the bare work
// it ends in, in one run:
//   zoom step   a zoom in or out about the centre of a zoomed view, up to and
//               with QCameraTask::SetMainDisplayRect
//   pan step    one drag step, up to and with the SetMainDisplayRect the view
//               makes of it
//   bare rect   QCameraTask::SetMainDisplayRect alone, on the same task
//   placeholder the empty view of 1920 x 1080 painted into an image
//   bare paint  a QPainter fill of the image plus a draw of the picture
//               scaled once
// The task draws a virtual camera into the preview's native window through
// the render engine, so run under an X server with Qt's xcb platform:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" build-test/bench/view_bench

#include "BenchCamera.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QPreviewWidget.h>
#include <QRenderManager.h>
#include <QTaskManager.h>

#include <skinkit/Custom.h>

#include <VeskCameraSim.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QResource>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr long kCameraId = 7;
const char* const kSerial = "VKGM0001";

// One camera task drawing into one preview, set up once for all benchmarks.
struct View {
    std::unique_ptr<QWidget> window;
    QPreviewWidget* preview = nullptr;
    QCameraTask* task = nullptr;
    QString error;

    View()
    {
        BenchCamera::application();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            error = QStringLiteral("needs Qt's xcb platform under an X server (QT_QPA_PLATFORM=xcb)");
            return;
        }
        VeskSim_LoadConfig(nullptr);
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!BenchCamera::findDevice(kSerial, &record)) {
            error = QStringLiteral("virtual camera missing");
            return;
        }
        QCameraBasicTask* basic = QTaskManager::Instance()->AddTask(kCameraId, false);
        basic->_SetTaskInfo(kCameraId, record);
        if (basic->_ConnectCamera(0) != 0) {
            error = QStringLiteral("connect failed");
            return;
        }
        task = basic->_CameraTak();
        task->SetIntegerNodePropertyValue(QStringLiteral("Width"), 800);
        task->SetIntegerNodePropertyValue(QStringLiteral("Height"), 600);
        window = std::make_unique<QWidget>();
        window->resize(640, 480);
        preview = new QPreviewWidget(kCameraId, window.get());
        preview->resize(640, 480);
        window->show();
        QApplication::processEvents();
        // As the camera view does: the surface to the task, a drag's
        // rectangles to the engine.
        QObject::connect(preview, &QPreviewWidget::SigUpdateVideoDisplay, preview, [this] {
            tagZQRectF video, display;
            preview->GetDisplayRect(video, display);
            tagZQRectF whole { 0.0f, 1.0f, 0.0f, 1.0f };
            task->SetMainDisplayRect(&video, &whole);
        });
        preview->OnCameraOpen();
        task->SetDisplayWnd(reinterpret_cast<void*>(preview->GetDisplayWnd()), 640, 480);
        preview->OnStartRender();
        task->StartGrabbing();
        QElapsedTimer clock;
        clock.start();
        while (
            !(task->IsRenderSucceed() && task->RenderManager()->IsEngineReady()) && clock.elapsed() < 10000) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        // Quiet from here on: the engine keeps its last frame.
        task->StopGrabbing();
        QApplication::processEvents();
        if (!task->IsRenderSucceed())
            error = QStringLiteral("the engine did not draw");
    }
};

// Kept to the end of the process: the task's threads and the X connection
// outlive the benchmarks.
View& view()
{
    static View* s_view = new View;
    return *s_view;
}

// A zoomed view: the frame larger than the preview in both directions.
void zoomIn(QPreviewWidget* preview)
{
    preview->OnDisplayZoomToFit(true);
    for (int i = 0; i < 12; ++i)
        preview->OnDisplayZoomIn();
}

void BM_ZoomStep(benchmark::State& state)
{
    View& v = view();
    if (!v.error.isEmpty()) {
        state.SkipWithError(v.error.toLocal8Bit().constData());
        return;
    }
    zoomIn(v.preview);
    bool in = true;
    for (auto _ : state) {
        if (in)
            v.preview->OnDisplayZoomIn();
        else
            v.preview->OnDisplayZoomOut();
        in = !in;
    }
    QApplication::processEvents();
}

void BM_PanStep(benchmark::State& state)
{
    View& v = view();
    if (!v.error.isEmpty()) {
        state.SkipWithError(v.error.toLocal8Bit().constData());
        return;
    }
    zoomIn(v.preview);
    QPoint at(320, 240);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(v.preview->mapToGlobal(at)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.preview, &press);
    int step = 2;
    for (auto _ : state) {
        // Back and forth over a few pixels, inside the frame.
        at.rx() += step;
        if (at.x() > 360 || at.x() < 280)
            step = -step;
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(v.preview->mapToGlobal(at)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v.preview, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(v.preview->mapToGlobal(at)),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v.preview, &release);
    QApplication::processEvents();
}

void BM_BareSetMainDisplayRect(benchmark::State& state)
{
    View& v = view();
    if (!v.error.isEmpty()) {
        state.SkipWithError(v.error.toLocal8Bit().constData());
        return;
    }
    zoomIn(v.preview);
    tagZQRectF video, display;
    v.preview->GetDisplayRect(video, display);
    tagZQRectF whole { 0.0f, 1.0f, 0.0f, 1.0f };
    float shift = 0.001f;
    for (auto _ : state) {
        video.fX1 += shift;
        video.fX2 += shift;
        shift = -shift;
        benchmark::DoNotOptimize(v.task->SetMainDisplayRect(&video, &whole));
    }
}

// The program's skin, for the placeholder picture and its colours.
bool loadSkin()
{
    static const bool loaded = [] {
        const QString dir = QStringLiteral(TARVO_OUTPUT_DIR "/rcc/");
        const bool ok = QResource::registerResource(dir + QStringLiteral("Skinkit_Default.rcc"))
            && QResource::registerResource(dir + QStringLiteral("Client_Default.rcc"));
        Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
        return ok;
    }();
    return loaded;
}

void BM_PlaceholderPaint(benchmark::State& state)
{
    BenchCamera::application();
    if (!loadSkin()) {
        state.SkipWithError("skin files missing (build tarvo_skins)");
        return;
    }
    QPreviewWidget empty(-1, nullptr);
    empty.resize(1920, 1080);
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        empty.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::ClobberMemory();
    }
}

void BM_BarePaint(benchmark::State& state)
{
    BenchCamera::application();
    if (!loadSkin()) {
        state.SkipWithError("skin files missing (build tarvo_skins)");
        return;
    }
    const QImage picture = QImage(QStringLiteral(":/Vesk/Background/backgroundImage.png"))
                               .scaled(1920, 1080, Qt::KeepAspectRatio, Qt::FastTransformation);
    const QColor fill
        = Custom::getDataBaseColor(QStringLiteral("QPreviewWidgetColor_Background_Default")).color();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, 1920, 1080), fill);
        painter.drawImage(QRect(108, 0, 1704, 1080), picture);
        painter.end();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSetMainDisplayRect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceholderPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePaint)->Unit(benchmark::kMillisecond);

} // namespace
