// The whole client with two cameras grabbing, as a user leaves it running:
// the program's own start-up in this process over the virtual cameras, the
// display rate stored as 60 fps (Common/DisplayRate in LocalConfig.ini, as
// the View menu's "60 fps" leaves it), VKGM0001 (2448 x 2048 Mono8, 30 fps)
// opened by a double-click on its row and started from its view's toolbar,
// then VKGC0002 (1920 x 1200 BayerRG8, 40 fps) opened and started the same
// way, taking the one cell of the default layout while VKGM0001 grabs on
// behind it. Both cameras run at their own configured rates. Then, for
// CLIENT_BENCH_SECONDS (default 600):
//   displayed   the shown view's displayed rate, as its render manager
//               measures it once a second (the figure the status bar shows,
//               unrounded), against min(the camera's received rate, the
//               display rate): goal at least 0.95
//   lost        per camera, the frames the camera sent that its task did
//               not receive (gaps in the frame numbers), and the frame
//               times the camera could not send because every buffer was
//               held: goal 0 for both
//   gui         the GUI thread's CPU time over wall time
//               (/proc/self/task/<tid>/stat): goal under 10 % of one core
//   rss         resident memory after the first minute (half the run when
//               it is shorter) and at the end: goal equal within 2 %
// The user's quit from the title bar ends the program. The render engine
// draws into X windows, so run under an X server with Qt's xcb platform:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-test/bin/client_bench
// CLIENT_BENCH_SECONDS=20 gives a short run; CLIENT_BENCH_DISPLAY_RATE=30
// stores the program's default display rate instead. The binary lives beside the
// program, whose start-up finds its skins, fonts and producer folder there.

#include "ClientProgram.h"

#include <COMMONINTERFACE.h>
#include <QCameraTask.h>
#include <QDevListWidget.h>
#include <QLocalCfg.h>
#include <QRenderManager.h>
#include <QVeskMainWindow.h>
#include <VeskStartup.h>

#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomLabel.h>

#include <VeskCameraSim.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");
const QString kMono = QStringLiteral("VKGM0001");

// CLIENT_BENCH_DISPLAY_RATE stores another display rate (30 is the
// program's default) to see the shown rate under it.
int displayRate()
{
    const int r = qEnvironmentVariableIntValue("CLIENT_BENCH_DISPLAY_RATE");
    return r > 0 ? r : 60;
}

int runSeconds()
{
    const int s = qEnvironmentVariableIntValue("CLIENT_BENCH_SECONDS");
    return s > 0 ? s : 600;
}

// User and system CPU seconds of one thread of this process.
double threadCpuSeconds(long tid)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The name in parentheses may hold blanks; the fields follow the last ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks; // utime, stime
}

double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                             : -1;
}

// One camera's counters at a moment.
struct Counters {
    unsigned received = 0;
    unsigned lost = 0; // gaps in the frame numbers the task saw
    unsigned handed = 0; // frames the task handed to its display
    uint64_t sent = 0; // frames the camera sent
    uint64_t unsent = 0; // frame times it had no free buffer for
};

Counters countersOf(long id, const QString& serial)
{
    Counters c;
    if (QCameraTask* task = cameraTask(id)) {
        c.received = task->GetRecvFrameNum();
        c.lost = task->GetLostFrameCount();
        c.handed = task->GetProcessedFrameCount();
    }
    VeskSim_StreamCounts(serial.toLatin1().constData(), &c.sent, &c.unsent);
    return c;
}

// The number in the shown view's "Display Rate: ..fps" item; -1 without one.
double statusBarDisplayRate(long id)
{
    QWidget* view = COMMONINTERFACE::findRenderWidget(id);
    if (!view)
        return -1;
    for (CustomLabel* label : view->findChildren<CustomLabel*>()) {
        QString text = label->text();
        if (!text.startsWith(QLatin1String("Display Rate: ")))
            continue;
        text = text.mid(14);
        text.chop(text.endsWith(QLatin1String("fps")) ? 3 : 0);
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok ? value : -1;
    }
    return -1;
}

// Opens the camera by a double-click on its row and starts it from its
// view's toolbar; presses start again while it has not taken.
QString openAndStart(QTreeWidget* tree, long id, const QString& serial)
{
    if (!doubleClickRow(tree, serial))
        return serial + QStringLiteral(": no row");
    if (!QTest::qWaitFor([&] { return connected(id); }, 15000))
        return serial + QStringLiteral(": not connected");
    if (!QTest::qWaitFor(
            [&] {
                QWidget* view = COMMONINTERFACE::findRenderWidget(id);
                return view && view->isVisible();
            },
            5000))
        return serial + QStringLiteral(": its view is not shown");
    for (int attempt = 0; attempt < 3 && !grabbing(id); ++attempt) {
        if (!clickViewButton(id, "VeskGrabbing"))
            return serial + QStringLiteral(": no grabbing button");
        (void)QTest::qWaitFor([&] { return grabbing(id); }, 3000);
    }
    const unsigned before = framesOf(id);
    if (!grabbing(id) || !QTest::qWaitFor([&] { return framesOf(id) > before + 10; }, 5000))
        return serial + QStringLiteral(": no frames");
    return QString();
}

struct Result {
    QString error;
    double wall = 0;
    double displayed = 0; // mean of the render manager's once-a-second rate
    double displayedMin = 1e9;
    double statusMin = 1e9, statusMax = -1;
    double handedFps = 0;
    double colourFps = 0, monoFps = 0;
    Counters colour, mono; // over the measured spell
    double guiPct = 0, guiPctClock = 0;
    double processCores = 0;
    double rssFirst = 0, rssLast = 0;
    double firstMark = 0;
    int storedRate = 0;
    bool colourShown = false;
};

Counters operator-(const Counters& a, const Counters& b)
{
    return { a.received - b.received, a.lost - b.lost, a.handed - b.handed, a.sent - b.sent,
        a.unsent - b.unsent };
}

void drive(QVeskMainWindow* w, Result& r)
{
    const long gui = long(syscall(SYS_gettid));
    QDevListWidget* list = deviceList(w);
    QTreeWidget* tree = nullptr;
    long colour = -1, mono = -1;
    const bool listed = list
        && QTest::qWaitFor(
            [&] {
                colour = list->findCamera(IVeskDevListWidget::FindBySerialNumber, kColour);
                mono = list->findCamera(IVeskDevListWidget::FindBySerialNumber, kMono);
                tree = deviceTree(list, kColour);
                return tree && colour >= 0 && mono >= 0 && rowOf(tree, kMono);
            },
            15000);
    if (!listed) {
        r.error = QStringLiteral("the cameras were not listed");
        return;
    }
    r.storedRate = QLocalCfg::Instance() ? QLocalCfg::Instance()->GetDisplayRate() : -1;
    if (r.storedRate != displayRate()) {
        r.error = QStringLiteral("the program took the display rate as %1").arg(r.storedRate);
        return;
    }
    r.error = openAndStart(tree, mono, kMono);
    if (r.error.isEmpty())
        r.error = openAndStart(tree, colour, kColour);
    if (!r.error.isEmpty())
        return;
    QWidget* colourView = COMMONINTERFACE::findRenderWidget(colour);
    QWidget* monoView = COMMONINTERFACE::findRenderWidget(mono);
    r.colourShown = colourView && colourView->isVisible() && !(monoView && monoView->isVisible());
    QCameraTask* colourTask = cameraTask(colour);
    if (!colourTask || !colourTask->RenderManager()) {
        r.error = QStringLiteral("no display for the colour camera");
        return;
    }
    // The engine's start-up and the first fits are no part of the figures.
    QTest::qWait(3000);

    const Counters colour0 = countersOf(colour, kColour), mono0 = countersOf(mono, kMono);
    const double gui0 = threadCpuSeconds(gui);
    timespec t0 {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
    const double process0 = processCpuSeconds();
    const int seconds = runSeconds();
    const qint64 firstMarkMs = qint64(std::min(60, std::max(1, seconds / 2))) * 1000;
    QElapsedTimer clock;
    clock.start();
    double sum = 0;
    int samples = 0;
    for (qint64 next = 1000; next <= qint64(seconds) * 1000; next += 1000) {
        QTest::qWait(int(std::max<qint64>(1, next - clock.elapsed())));
        if (!grabbing(colour) || !grabbing(mono)) {
            r.error = QStringLiteral("a camera stopped grabbing");
            return;
        }
        const double rate = colourTask->GetActualRenderRate();
        sum += rate;
        ++samples;
        r.displayedMin = std::min(r.displayedMin, rate);
        const double shown = statusBarDisplayRate(colour);
        r.statusMin = std::min(r.statusMin, shown);
        r.statusMax = std::max(r.statusMax, shown);
        if (r.rssFirst == 0 && clock.elapsed() >= firstMarkMs) {
            r.rssFirst = residentMiB();
            r.firstMark = double(clock.elapsed()) / 1000.0;
        }
    }
    r.wall = double(clock.elapsed()) / 1000.0;
    r.rssLast = residentMiB();
    timespec t1 {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
    r.guiPct = (threadCpuSeconds(gui) - gui0) / r.wall * 100.0;
    r.guiPctClock = (double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) * 1e-9) / r.wall * 100.0;
    r.processCores = (processCpuSeconds() - process0) / r.wall;
    r.colour = countersOf(colour, kColour) - colour0;
    r.mono = countersOf(mono, kMono) - mono0;
    r.displayed = samples ? sum / samples : 0;
    r.handedFps = r.colour.handed / r.wall;
    r.colourFps = r.colour.received / r.wall;
    r.monoFps = r.mono.received / r.wall;
}

void BM_TwoCamerasGrabbing(benchmark::State& state)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qgetenv("DISPLAY").isEmpty()) {
        state.SkipWithError("needs an X server and Qt's xcb platform");
        return;
    }
    for (auto _ : state) {
        TempDataRoot root;
        placeVirtualProducer(root);
        const QString cfg = root.filePath(QStringLiteral("Tarvo/bin/Cfg"));
        QDir().mkpath(cfg);
        QFile ini(cfg + QStringLiteral("/LocalConfig.ini"));
        if (!ini.open(QIODevice::WriteOnly)) {
            state.SkipWithError("LocalConfig.ini not written");
            return;
        }
        ini.write(QByteArray("[Common]\nDisplayRate=") + QByteArray::number(displayRate()) + '\n');
        ini.close();
        VeskInterface::setLanguage(QStringLiteral("ENG"));

        Result r;
        bool asked = false;
        VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
            drive(w, r);
            quitFromTitleBar(w, &asked);
        });
        int argc = 1;
        char* argv[] = { g_programName, nullptr };
        const int code = VeskStartup::run(argc, argv);
        VeskStartup::setStartedHook({});
        if (code != 0 && r.error.isEmpty())
            r.error = QStringLiteral("the program ended with %1").arg(code);
        if (!r.error.isEmpty()) {
            state.SkipWithError(r.error.toLocal8Bit().constData());
            return;
        }
        state.SetIterationTime(r.wall);
        const double limit = std::min(r.colourFps, double(displayRate()));
        const double ratio = limit > 0 ? r.displayed / limit : 0;
        const double lost = double(r.colour.lost) + r.colour.unsent + r.mono.lost + r.mono.unsent;
        const double growth = r.rssFirst > 0 ? (r.rssLast - r.rssFirst) / r.rssFirst * 100.0 : 0;
        state.counters["shown_fps"] = r.displayed;
        state.counters["shown_min_fps"] = r.displayedMin;
        state.counters["status_min"] = r.statusMin;
        state.counters["status_max"] = r.statusMax;
        state.counters["handed_fps"] = r.handedFps;
        state.counters["VKGC_fps"] = r.colourFps;
        state.counters["VKGM_fps"] = r.monoFps;
        state.counters["ratio"] = ratio;
        state.counters["VKGC_lost"] = r.colour.lost;
        state.counters["VKGC_unsent"] = double(r.colour.unsent);
        state.counters["VKGC_backlog"] = double(r.colour.sent) - r.colour.received - r.colour.lost;
        state.counters["VKGM_lost"] = r.mono.lost;
        state.counters["VKGM_unsent"] = double(r.mono.unsent);
        state.counters["VKGM_backlog"] = double(r.mono.sent) - r.mono.received - r.mono.lost;
        state.counters["gui_pct"] = r.guiPct;
        state.counters["gui_pct_clock"] = r.guiPctClock;
        state.counters["cores_busy"] = r.processCores;
        state.counters["rss_first_MiB"] = r.rssFirst;
        state.counters["rss_first_s"] = r.firstMark;
        state.counters["rss_last_MiB"] = r.rssLast;
        state.counters["rss_growth_pct"] = growth;
        state.counters["colour_in_cell"] = r.colourShown ? 1 : 0;
        state.counters["met"]
            = ratio >= 0.95 && lost == 0 && r.guiPct < 10.0 && std::fabs(growth) <= 2.0 && r.colourShown ? 1
                                                                                                         : 0;
    }
}

// One run: the program's shut-down releases its singletons for the rest of
// the process.
BENCHMARK(BM_TwoCamerasGrabbing)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    // As the client tests run the program: X, and no GL of Qt's own beside
    // the render engine's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
