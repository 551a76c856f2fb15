// Sixteen recording overlays, one in each cell of a 4 x 4 custom division,
// recording with the gauge open against two grabbing virtual cameras: their
// clock (1000 ms), dot (500 ms), save-queue (300 ms) and gauge (500 ms)
// timers read the live tasks and repaint. Against them, in the same run,
// sixteen plain widgets with the same labels, set to the same texts and
// repainted at the same periods without reading any task:
//   overlays   GUI-thread CPU seconds per wall second (the overlays' share
//              of one core)
//   plain      the same for the plain widgets
//   ratio      overlays / plain (goal at most 1.5)
//
// The grid's paint of a 1920 x 1080 overlay against a bare QPainter drawing
// the same lines with the same pen into an image of that size, in the same
// run (goal at most 1.5 at spacing 30; spacing 1 is reported), and the cross
// line's hover test per pointer poll against a bare mapFromGlobal of the
// same position (reported).
//
// Run under an X server with Qt's xcb platform:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" build-test/bench/overlay_bench
// OVERLAY_BENCH_SECONDS changes the length of each phase (default 10).

#include "BenchCamera.h"

#include <InterSharpnessWidget.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskCrossHelperWidget.h>
#include <VeskGridWidget.h>
#include <VeskHookInstaller.h>
#include <VeskRecordingTipWidget.h>

#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kCells = 16;
const long kIds[2] = { 61, 62 };
const char* const kSerials[2] = { "VKGM0001", "VKGC0002" };

double threadCpu()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int phaseSeconds()
{
    const int s = qEnvironmentVariableIntValue("OVERLAY_BENCH_SECONDS");
    return s > 0 ? s : 10;
}

// The GUI thread's CPU seconds per wall second while the event loop runs.
double loadOfLoop(int seconds)
{
    // A real event loop, which sleeps between the timers' ticks.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    const double cpu0 = threadCpu();
    wall.start();
    loop.exec();
    return (threadCpu() - cpu0) / (double(wall.elapsed()) / 1000.0);
}

// Counts the paint events the widgets of one phase receive, to show both
// phases paint alike.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A 4 x 4 grid of preview-sized cells in one window.
std::unique_ptr<QWidget> makeGrid(std::vector<QWidget*>& cells)
{
    auto window = std::make_unique<QWidget>();
    window->resize(1600, 1000);
    auto* grid = new QGridLayout(window.get());
    grid->setSpacing(2);
    for (int i = 0; i < kCells; ++i) {
        auto* cell = new QWidget(window.get());
        cell->setAutoFillBackground(true);
        grid->addWidget(cell, i / 4, i % 4);
        cells.push_back(cell);
    }
    return window;
}

// The plain counterpart of one overlay: the same labels, the same texts at
// the same periods, and a widget repainted at the gauge's period.
class PlainTip : public QWidget {
public:
    explicit PlainTip(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(200, 214);
        auto* box = new QVBoxLayout(this);
        for (QLabel** l : { &m_dot, &m_time, &m_count, &m_usage, &m_processed, &m_dropped })
            box->addWidget(*l = new CustomLabel(this));
        for (const char* caption : { "Pictures", "Buffer Usage", "Frame Processed", "Frame Dropped" })
            box->addWidget(new CustomLabel(QString::fromLatin1(caption), this));
        m_gauge = new QWidget(this);
        m_gauge->setFixedSize(200, 64);
        box->addWidget(m_gauge);
        m_red = QPixmap(12, 12);
        m_red.fill(Qt::red);
        connect(&m_clock, &QTimer::timeout, this, [this] {
            ++m_seconds;
            m_time->setText(
                QString::asprintf("%02d:%02d:%02d", m_seconds / 3600, m_seconds / 60 % 60, m_seconds % 60));
        });
        connect(&m_blink, &QTimer::timeout, this, [this] {
            m_lit = !m_lit;
            m_dot->setPixmap(m_lit ? m_red : QPixmap());
        });
        // The queue's figures as a recording shows them: the usage and the
        // dropped frames stay, the processed frames count up, and the
        // picture count is set on its hidden label.
        m_count->hide();
        connect(&m_buffer, &QTimer::timeout, this, [this] {
            m_n += 3;
            m_usage->setText(QStringLiteral("0%"));
            m_processed->setText(QString::number(m_n));
            m_dropped->setText(QStringLiteral("0"));
            m_count->setText(QStringLiteral("0"));
        });
        // The gauge's tick, which repaints nothing.
        connect(&m_gaugeTick, &QTimer::timeout, m_gauge, [] {});
        m_clock.start(1000);
        m_blink.start(500);
        m_buffer.start(300);
        m_gaugeTick.start(500);
    }

private:
    QLabel *m_dot = nullptr, *m_time = nullptr, *m_count = nullptr, *m_usage = nullptr,
           *m_processed = nullptr, *m_dropped = nullptr;
    QWidget* m_gauge = nullptr;
    QPixmap m_red;
    QTimer m_clock, m_blink, m_buffer, m_gaugeTick;
    int m_seconds = 0;
    int m_n = 0;
    bool m_lit = false;
};

struct Stand {
    QString error;

    Stand()
    {
        BenchCamera::application();
        VeskHookInstaller::Install();
        for (int i = 0; i < 2; ++i) {
            _LUMO_DEVICE_INFO_EX_ record {};
            if (!BenchCamera::findDevice(kSerials[i], &record)) {
                error = QStringLiteral("virtual camera %1 missing").arg(QLatin1String(kSerials[i]));
                return;
            }
            QCameraBasicTask* basic = QTaskManager::Instance()->AddTask(kIds[i], false);
            basic->_SetTaskInfo(kIds[i], record);
            basic->_SetCameraName(QLatin1String(kSerials[i]));
            if (basic->_ConnectCamera(0) != 0 || basic->_CameraTak()->StartGrabbing() != 0) {
                error = QStringLiteral("camera %1 does not grab").arg(QLatin1String(kSerials[i]));
                return;
            }
        }
    }
    ~Stand()
    {
        QTaskManager* tasks = QTaskManager::Instance();
        for (long id : kIds) {
            if (QCameraBasicTask* basic = tasks->GetTaskByID(id, false, false)) {
                if (QCameraTask* camera = basic->_CameraTak())
                    camera->StopGrabbing();
                basic->_DisConnectCamera();
                tasks->DelTaskByID(id, false);
            }
        }
    }
};

void BM_SixteenOverlaysAgainstPlainWidgets(benchmark::State& state)
{
    Stand stand;
    if (!stand.error.isEmpty()) {
        state.SkipWithError(stand.error.toUtf8().constData());
        return;
    }
    const int seconds = phaseSeconds();
    double overlays = 0, plain = 0;
    int overlayPaints = 0, plainPaints = 0;
    QString clock;
    for (auto _ : state) {
        {
            std::vector<QWidget*> cells;
            auto window = makeGrid(cells);
            for (int i = 0; i < kCells; ++i) {
                auto* tip = new VeskRecordingTipWidget(cells[i], kIds[i % 2]);
                tip->SetRecordState(true, true);
                tip->ChangedOpenSharpness();
                tip->expandButton()->click();
            }
            window->show();
            QApplication::processEvents();
            // Placed as the view places it, once the cells have their size.
            for (QWidget* cell : cells) {
                auto* tip = cell->findChild<VeskRecordingTipWidget*>();
                tip->move(cell->width() - tip->width(), 0);
            }
            PaintCounter counter;
            qApp->installEventFilter(&counter);
            overlays = loadOfLoop(seconds);
            qApp->removeEventFilter(&counter);
            overlayPaints = counter.paints;
            auto* first = cells[0]->findChild<VeskRecordingTipWidget*>();
            clock = first->elapsedText();
        }
        {
            std::vector<QWidget*> cells;
            auto window = makeGrid(cells);
            for (int i = 0; i < kCells; ++i)
                new PlainTip(cells[i]);
            window->show();
            QApplication::processEvents();
            for (QWidget* cell : cells) {
                auto* tip = cell->findChild<PlainTip*>();
                tip->move(cell->width() - tip->width(), 0);
            }
            PaintCounter counter;
            qApp->installEventFilter(&counter);
            plain = loadOfLoop(seconds);
            qApp->removeEventFilter(&counter);
            plainPaints = counter.paints;
        }
    }
    state.counters["overlays_core_share"] = overlays;
    state.counters["plain_core_share"] = plain;
    state.counters["ratio"] = plain > 0 ? overlays / plain : 0;
    state.counters["goal_ratio"] = 1.5;
    state.counters["overlay_paints"] = overlayPaints;
    state.counters["plain_paints"] = plainPaints;
    state.SetLabel(QStringLiteral("first overlay's clock %1").arg(clock).toStdString());
}
BENCHMARK(BM_SixteenOverlaysAgainstPlainWidgets)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Mean seconds of one call of fn over enough calls to fill about half a
// second.
template <class Fn> double secondsPerCall(Fn fn)
{
    fn();
    QElapsedTimer wall;
    wall.start();
    int calls = 0;
    while (wall.nsecsElapsed() < 500000000LL || calls < 5) {
        fn();
        ++calls;
    }
    return double(wall.nsecsElapsed()) * 1e-9 / calls;
}

void BM_GridPaintAgainstBarePainter(benchmark::State& state)
{
    BenchCamera::application();
    const int spacing = int(state.range(0));
    QLocalCfg::Instance()->SetRenderGridGap(spacing);
    QLocalCfg::Instance()->SetRenderGridColor(QStringLiteral("#ff0000"));
    QWidget parent;
    VeskGridWidget grid(&parent);
    grid.setGeometry(0, 0, 1920, 1080);
    grid.updateGrid();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const QColor colour = grid.color();
    double overlay = 0, bare = 0;
    for (auto _ : state) {
        overlay = secondsPerCall([&] {
            image.fill(Qt::transparent);
            grid.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        });
        bare = secondsPerCall([&] {
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(colour, 1));
            for (int x = spacing; x <= 1919; x += spacing)
                painter.drawLine(QPoint(x, 0), QPoint(x, 1079));
            for (int y = spacing; y <= 1079; y += spacing)
                painter.drawLine(QPoint(0, y), QPoint(1919, y));
        });
    }
    state.counters["grid_ms"] = overlay * 1e3;
    state.counters["bare_ms"] = bare * 1e3;
    state.counters["ratio"] = bare > 0 ? overlay / bare : 0;
    state.counters["goal_ratio"] = 1.5;
}
BENCHMARK(BM_GridPaintAgainstBarePainter)
    ->Arg(30)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CrossHoverAgainstMapFromGlobal(benchmark::State& state)
{
    BenchCamera::application();
    QWidget parent;
    VeskCrossHelperWidget cross(QString(), &parent);
    cross.setGeometry(0, 0, 1920, 1080);
    cross.show();
    QApplication::processEvents();
    cross.updateCrossHelper();
    // The pointer polls of a user moving over the image: mostly away from
    // the cross, now and then over a line or the centre.
    std::vector<QPoint> path;
    for (int i = 0; i < 64; ++i)
        path.push_back(QPoint(30 * i, 17 * i));
    path.push_back(QPoint(960, 540));
    path.push_back(QPoint(960, 100));
    path.push_back(QPoint(100, 540));
    size_t next = 0;
    double hover = 0, bare = 0;
    int sink = 0;
    for (auto _ : state) {
        hover = secondsPerCall([&] {
            cross.setCursorPosition(path[next]);
            next = (next + 1) % path.size();
        });
        QApplication::processEvents();
        bare = secondsPerCall([&] {
            sink += cross.mapFromGlobal(path[next]).x();
            next = (next + 1) % path.size();
        });
    }
    benchmark::DoNotOptimize(sink);
    state.counters["hover_us"] = hover * 1e6;
    state.counters["mapFromGlobal_us"] = bare * 1e6;
    state.counters["ratio"] = bare > 0 ? hover / bare : 0;
}
BENCHMARK(BM_CrossHoverAgainstMapFromGlobal)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
