// The whole client with two cameras grabbing, as a user leaves it running:
// the program's own start-up, in a process of its own, over the virtual
// cameras, the display rate stored as 60 fps (Common/DisplayRate in
// LocalConfig.ini, as the View menu's "60 fps" leaves it), VKGM0001
// (2448 x 2048 Mono8, 30 fps) opened by a double-click on its row and
// started from its view's toolbar, then VKGC0002 (1920 x 1200 BayerRG8,
// 40 fps) opened and started the same way, taking the one cell of the
// default layout while VKGM0001 grabs on behind it. Both cameras run at
// their own configured rates. Then, for CLIENT_BENCH_SECONDS (default 600):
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
//
// The second case is the first with a third camera: VKUC0003 (1280 x 1024
// BayerGB8, 60 fps) opened and started the same way before the other two,
// grabbing on behind them; its figures are reported beside theirs, with the
// same goals.
//
// The third case opens VKGC0002 alone, with the same stored display rate,
// and turns on three tools from its view's toolbar as a user would: the
// histogram window (its curves following the frames), the cross line and
// an AVI recording into the save folder, whose overlay is expanded to show
// the save queue's rows. Then, for CLIENT_BENCH_SECONDS (default 60; every
// second of it is about 25 MiB of video in the system's temporary folder,
// or in CLIENT_BENCH_VIDEO_DIR, and the case does not start without room for
// it and 2 GiB more):
//   displayed   as above: goal at least 0.95
//   lost        the camera's frames as above, and the recording's: the
//               frames the task received while it recorded that are not in
//               the file (decoded and counted after the stop), and the
//               frames it counted as dropped: goal 0 for all
//   gui         the GUI thread's share of a core as above: goal under 15 %
//   histogram   the histogram's computations a second (about 2.5: one step
//               every 400 ms plus its work)
//
// The fourth case starts the program and opens no camera: the main window
// with its device list as the user finds it, left alone with the pointer
// resting over the view area for CLIENT_BENCH_IDLE_SECONDS (default 30):
//   gui         the GUI thread's share of a core, by its own CPU clock:
//               goal under 0.5 %
// and beside it, in the same run, a bare Qt program doing the same: a
// maximised window with a label, its event loop at rest for as long
// (bare_gui); the ratio of the two is idle_over_bare.
//
// Every measured spell runs the GUI thread's own event loop, as the
// program runs when nothing drives it.
//
// The opening of a camera, from the double-click to its view and feature
// tree, against a bare program in the same run: client_bench_open.cpp.
//
// The program's shut-down releases its singletons for the rest of a
// process, so each case runs the program in a process of its own (this
// program started again for that case), which hands its figures back
// through a pipe.

#include "ClientBench.h"
#include "ClientProgram.h"

#include <COMMONINTERFACE.h>
#include <HistogramPlot.h>
#include <QCameraTask.h>
#include <QDevListWidget.h>
#include <QLocalCfg.h>
#include <QRenderManager.h>
#include <QRenderWidget.h>
#include <QVeskMainWindow.h>
#include <VeskCrossHelperWidget.h>
#include <VeskHistogramWidget.h>
#include <VeskHistogramWorker.h>
#include <VeskRecordingTipWidget.h>
#include <VeskStartup.h>

#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTableWidget.h>

#include <VeskCameraSim.h>

#include <qwt_plot_curve.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace ClientProgram;

namespace ClientBench {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");
const QString kMono = QStringLiteral("VKGM0001");
const QString kUsb = QStringLiteral("VKUC0003");

// CLIENT_BENCH_DISPLAY_RATE stores another display rate (30 is the
// program's default) to see the shown rate under it.
int displayRate()
{
    const int r = qEnvironmentVariableIntValue("CLIENT_BENCH_DISPLAY_RATE");
    return r > 0 ? r : 60;
}

int runSeconds(int fallback = 600)
{
    const int s = qEnvironmentVariableIntValue("CLIENT_BENCH_SECONDS");
    return s > 0 ? s : fallback;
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

// Runs the GUI thread's own event loop for the time, as the program runs
// when nothing drives it. QTest::qWait would not do: it wakes the thread
// every 10 ms to poll, which a measure of the thread at rest would count.
void runEventLoopFor(qint64 ms)
{
    QEventLoop loop;
    QTimer::singleShot(int(std::max<qint64>(1, ms)), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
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
    double colourFps = 0, monoFps = 0, usbFps = 0;
    Counters colour, mono, usb; // over the measured spell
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

// With withUsb, VKUC0003 (1280 x 1024 BayerGB8, 60 fps) is opened and
// started first and grabs on behind the other two as well.
void drive(QVeskMainWindow* w, Result& r, bool withUsb)
{
    const long gui = long(syscall(SYS_gettid));
    QDevListWidget* list = deviceList(w);
    QTreeWidget* tree = nullptr;
    long colour = -1, mono = -1, usb = -1;
    const bool listed = list
        && QTest::qWaitFor(
            [&] {
                colour = list->findCamera(IVeskDevListWidget::FindBySerialNumber, kColour);
                mono = list->findCamera(IVeskDevListWidget::FindBySerialNumber, kMono);
                usb = list->findCamera(IVeskDevListWidget::FindBySerialNumber, kUsb);
                tree = deviceTree(list, kColour);
                return tree && colour >= 0 && mono >= 0 && rowOf(tree, kMono)
                    && (!withUsb || (usb >= 0 && rowOf(tree, kUsb)));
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
    if (withUsb)
        r.error = openAndStart(tree, usb, kUsb);
    if (r.error.isEmpty())
        r.error = openAndStart(tree, mono, kMono);
    if (r.error.isEmpty())
        r.error = openAndStart(tree, colour, kColour);
    if (!r.error.isEmpty())
        return;
    QWidget* colourView = COMMONINTERFACE::findRenderWidget(colour);
    QWidget* monoView = COMMONINTERFACE::findRenderWidget(mono);
    QWidget* usbView = withUsb ? COMMONINTERFACE::findRenderWidget(usb) : nullptr;
    r.colourShown = colourView && colourView->isVisible() && !(monoView && monoView->isVisible())
        && !(usbView && usbView->isVisible());
    QCameraTask* colourTask = cameraTask(colour);
    if (!colourTask || !colourTask->RenderManager()) {
        r.error = QStringLiteral("no display for the colour camera");
        return;
    }
    // The engine's start-up and the first fits are no part of the figures.
    QTest::qWait(3000);

    const Counters colour0 = countersOf(colour, kColour), mono0 = countersOf(mono, kMono);
    const Counters usb0 = withUsb ? countersOf(usb, kUsb) : Counters();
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
        runEventLoopFor(next - clock.elapsed());
        if (!grabbing(colour) || !grabbing(mono) || (withUsb && !grabbing(usb))) {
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
    if (withUsb)
        r.usb = countersOf(usb, kUsb) - usb0;
    r.displayed = samples ? sum / samples : 0;
    r.handedFps = r.colour.handed / r.wall;
    r.colourFps = r.colour.received / r.wall;
    r.monoFps = r.mono.received / r.wall;
    r.usbFps = r.usb.received / r.wall;
}

// LocalConfig.ini as a user left it: the display rate, and the lines a case
// adds.
bool storeSettings(const TempDataRoot& root, const QByteArray& more)
{
    const QString cfg = root.filePath(QStringLiteral("Tarvo/bin/Cfg"));
    QDir().mkpath(cfg);
    QFile ini(cfg + QStringLiteral("/LocalConfig.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(QByteArray("[Common]\nDisplayRate=") + QByteArray::number(displayRate()) + '\n' + more);
    return ini.error() == QFileDevice::NoError;
}

// Runs the program with the hook and answers the exit question; the
// hook's failure, or a failed run, comes back as the error.
QString runProgram(const std::function<void(QVeskMainWindow*)>& drive, const QString* failed)
{
    bool asked = false;
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        drive(w);
        quitFromTitleBar(w, &asked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    const int code = VeskStartup::run(argc, argv);
    VeskStartup::setStartedHook({});
    if (!failed->isEmpty())
        return *failed;
    return code != 0 ? QStringLiteral("the program ended with %1").arg(code) : QString();
}

Outcome camerasGrabbing(bool withUsb)
{
    Outcome o;
    TempDataRoot root;
    placeVirtualProducer(root);
    if (!storeSettings(root)) {
        o.error = QStringLiteral("LocalConfig.ini not written");
        return o;
    }
    VeskInterface::setLanguage(QStringLiteral("ENG"));

    Result r;
    o.error = runProgram([&](QVeskMainWindow* w) { drive(w, r, withUsb); }, &r.error);
    if (!o.error.isEmpty())
        return o;
    o.wall = r.wall;
    const double limit = std::min(r.colourFps, double(displayRate()));
    const double ratio = limit > 0 ? r.displayed / limit : 0;
    const double lost
        = double(r.colour.lost) + r.colour.unsent + r.mono.lost + r.mono.unsent + r.usb.lost + r.usb.unsent;
    const double growth = r.rssFirst > 0 ? (r.rssLast - r.rssFirst) / r.rssFirst * 100.0 : 0;
    auto& c = o.counters;
    c["shown_fps"] = r.displayed;
    c["shown_min_fps"] = r.displayedMin;
    c["status_min"] = r.statusMin;
    c["status_max"] = r.statusMax;
    c["handed_fps"] = r.handedFps;
    c["VKGC_fps"] = r.colourFps;
    c["VKGM_fps"] = r.monoFps;
    c["ratio"] = ratio;
    c["VKGC_lost"] = r.colour.lost;
    c["VKGC_unsent"] = double(r.colour.unsent);
    c["VKGC_backlog"] = double(r.colour.sent) - r.colour.received - r.colour.lost;
    c["VKGM_lost"] = r.mono.lost;
    c["VKGM_unsent"] = double(r.mono.unsent);
    c["VKGM_backlog"] = double(r.mono.sent) - r.mono.received - r.mono.lost;
    if (withUsb) {
        c["VKUC_fps"] = r.usbFps;
        c["VKUC_lost"] = r.usb.lost;
        c["VKUC_unsent"] = double(r.usb.unsent);
        c["VKUC_backlog"] = double(r.usb.sent) - r.usb.received - r.usb.lost;
    }
    c["gui_pct"] = r.guiPct;
    c["gui_pct_clock"] = r.guiPctClock;
    c["cores_busy"] = r.processCores;
    c["rss_first_MiB"] = r.rssFirst;
    c["rss_first_s"] = r.firstMark;
    c["rss_last_MiB"] = r.rssLast;
    c["rss_growth_pct"] = growth;
    c["colour_in_cell"] = r.colourShown ? 1 : 0;
    c["met"]
        = ratio >= 0.95 && lost == 0 && r.guiPct < 10.0 && std::fabs(growth) <= 2.0 && r.colourShown ? 1 : 0;
    return o;
}

Outcome twoCameras()
{
    return camerasGrabbing(false);
}

Outcome threeCameras()
{
    return camerasGrabbing(true);
}

// ---- the colour camera with the histogram, the cross line and a recording ----

struct ToolsResult {
    QString error;
    double wall = 0;
    double displayed = 0;
    double displayedMin = 1e9;
    double statusMin = 1e9, statusMax = -1;
    double colourFps = 0;
    Counters colour; // over the measured spell
    double guiPct = 0, guiPctClock = 0;
    double processCores = 0;
    int histogramSteps = 0; // the histogram's computations over the spell
    bool curvesDrawn = false;
    bool toolsKept = true; // the three stayed on over the whole spell
    // The recording: frames received between the clicks (the first after
    // the start's, the last before the stop's, so that every one of them
    // belongs in the file) and the task's own figures at its stop.
    unsigned recordStartFrame = 0, recordStopFrame = 0;
    QCameraTask::RecordingFigures figures;
    int overlayDropped = -1; // "Frame Dropped" of the overlay at the end
};

int overlayNumber(const QString& text)
{
    bool ok = false;
    const int n = QString(text).remove(QLatin1Char('%')).trimmed().toInt(&ok);
    return ok ? n : -1;
}

// A click on a view's toolbar button past its guard against double clicks,
// then the wait for what it turns on.
QString turnOn(long id, const char* button, const std::function<bool()>& on, const QString& what)
{
    QTest::qWait(250);
    if (!clickViewButton(id, button))
        return QStringLiteral("no %1 button").arg(QLatin1String(button));
    return QTest::qWaitFor(on, 5000) ? QString() : what + QStringLiteral(" did not come up");
}

void driveTools(QVeskMainWindow* w, ToolsResult& r)
{
    const long gui = long(syscall(SYS_gettid));
    long colour = -1;
    QTreeWidget* tree = listedCamera(w, kColour, &colour, 15000);
    if (!tree) {
        r.error = QStringLiteral("the camera was not listed");
        return;
    }
    const int stored = QLocalCfg::Instance() ? QLocalCfg::Instance()->GetDisplayRate() : -1;
    if (stored != displayRate()) {
        r.error = QStringLiteral("the program took the display rate as %1").arg(stored);
        return;
    }
    r.error = openAndStart(tree, colour, kColour);
    if (!r.error.isEmpty())
        return;
    auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(colour));
    QCameraTask* task = cameraTask(colour);
    auto* histogram = view ? qobject_cast<VeskHistogramWidget*>(view->histogramWidget()) : nullptr;
    VeskCrossHelperWidget* cross = view ? view->crossHelperWidget() : nullptr;
    VeskRecordingTipWidget* tip = view ? view->recordingTip() : nullptr;
    if (!task || !task->RenderManager() || !histogram || !cross || !tip) {
        r.error = QStringLiteral("the view lacks its display or a tool");
        return;
    }

    r.error = turnOn(
        colour, "VeskHistogram", [&] { return histogram->isVisible(); }, QStringLiteral("the histogram"));
    // The colour rows' statistics: the tool has computed a frame.
    CustomTableWidget* table = histogram->table();
    if (r.error.isEmpty()
        && !QTest::qWaitFor(
            [&] { return table && !table->isRowHidden(1) && !table->item(1, 2)->text().isEmpty(); }, 10000))
        r.error = QStringLiteral("the histogram showed no statistics");
    if (r.error.isEmpty())
        r.error = turnOn(
            colour, "VeskCrossHelper", [&] { return cross->isVisible(); }, QStringLiteral("the cross line"));
    if (r.error.isEmpty()) {
        QTest::qWait(250);
        if (!clickViewButton(colour, "VeskRecord"))
            r.error = QStringLiteral("no record button");
        else
            r.recordStartFrame = framesOf(colour) + 1;
    }
    if (r.error.isEmpty() && !QTest::qWaitFor([&] { return task->IsRecording() && tip->isVisible(); }, 5000))
        r.error = QStringLiteral("the recording did not start");
    if (r.error.isEmpty()) {
        QTest::mouseClick(tip->expandButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return tip->isInfoPartShown(); }, 3000))
            r.error = QStringLiteral("the recording overlay did not expand");
    }
    if (!r.error.isEmpty())
        return;
    // The engine's start-up, the first fits and the encoder's start are no
    // part of the figures.
    QTest::qWait(3000);

    int steps = 0;
    const QMetaObject::Connection counting = QObject::connect(histogram->worker(),
        &VeskHistogramWorker::genrated, w, [&steps](bool done) { steps += done ? 1 : 0; });
    const Counters colour0 = countersOf(colour, kColour);
    const double gui0 = threadCpuSeconds(gui);
    timespec t0 {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
    const double process0 = processCpuSeconds();
    const int seconds = runSeconds(60);
    QElapsedTimer clock;
    clock.start();
    double sum = 0;
    int samples = 0;
    for (qint64 next = 1000; next <= qint64(seconds) * 1000; next += 1000) {
        runEventLoopFor(next - clock.elapsed());
        if (!grabbing(colour) || !task->IsRecording()) {
            r.error = QStringLiteral("the camera stopped grabbing or recording");
            break;
        }
        r.toolsKept = r.toolsKept && histogram->isVisible() && cross->isVisible() && tip->isVisible();
        const double rate = task->GetActualRenderRate();
        sum += rate;
        ++samples;
        r.displayedMin = std::min(r.displayedMin, rate);
        const double shown = statusBarDisplayRate(colour);
        r.statusMin = std::min(r.statusMin, shown);
        r.statusMax = std::max(r.statusMax, shown);
    }
    r.wall = double(clock.elapsed()) / 1000.0;
    timespec t1 {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
    r.guiPct = (threadCpuSeconds(gui) - gui0) / r.wall * 100.0;
    r.guiPctClock = (double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) * 1e-9) / r.wall * 100.0;
    r.processCores = (processCpuSeconds() - process0) / r.wall;
    r.colour = countersOf(colour, kColour) - colour0;
    QObject::disconnect(counting);
    r.histogramSteps = steps;
    r.displayed = samples ? sum / samples : 0;
    r.colourFps = r.colour.received / r.wall;
    if (HistogramPlot* plot = histogram->plot()) {
        const QwtPlotCurve* red = plot->GetPlotCurve(1);
        r.curvesDrawn = red && red->plot() && red->dataSize() > 0;
    }
    r.overlayDropped = overlayNumber(tip->droppedText());

    r.recordStopFrame = framesOf(colour);
    QTest::qWait(250);
    if (!clickViewButton(colour, "VeskRecord")
        || !QTest::qWaitFor([&] { return !task->IsRecording(); }, 10000)) {
        if (r.error.isEmpty())
            r.error = QStringLiteral("the recording did not stop");
        return;
    }
    r.figures = task->GetLastRecordingFigures();
}

Outcome threeTools()
{
    Outcome o;
    TempDataRoot root;
    placeVirtualProducer(root);
    // CLIENT_BENCH_VIDEO_DIR holds the save folder elsewhere (a memory
    // file system, for one), in a folder of this run.
    const QString videoBase = qEnvironmentVariableIsEmpty("CLIENT_BENCH_VIDEO_DIR")
        ? root.path()
        : qEnvironmentVariable("CLIENT_BENCH_VIDEO_DIR");
    QTemporaryDir videoDir(videoBase + QStringLiteral("/client_bench-XXXXXX"));
    if (!videoDir.isValid()) {
        o.error = QStringLiteral("no save folder in %1").arg(videoBase);
        return o;
    }
    const QString videos = videoDir.path();
    // Videos saved without asking into that folder, as AVI.
    if (!storeSettings(root,
            "[Recording]\nAutoSave=true\nRecdingVedioFormat=0\nOutputFolder=" + videos.toUtf8() + '\n')) {
        o.error = QStringLiteral("LocalConfig.ini not written");
        return o;
    }
    VeskInterface::setLanguage(QStringLiteral("ENG"));

    // The recording keeps about 0.6 MiB a frame of the colour camera; the
    // estimate takes 0.75 MiB at 40 fps over the run and its start, and
    // leaves 2 GiB to the rest of the machine.
    const double needMiB = (runSeconds(60) + 10) * 40.0 * 0.75 + 2048.0;
    const double freeMiB = double(QStorageInfo(videos).bytesAvailable()) / (1024.0 * 1024.0);
    if (freeMiB < needMiB) {
        o.error = QStringLiteral("the recording needs %1 GiB free in %2, %3 GiB are")
                      .arg(needMiB / 1024.0, 0, 'f', 1)
                      .arg(videos)
                      .arg(freeMiB / 1024.0, 0, 'f', 1);
        return o;
    }

    ToolsResult r;
    o.error = runProgram([&](QVeskMainWindow* w) { driveTools(w, r); }, &r.error);
    if (!o.error.isEmpty())
        return o;
    const QStringList files = filesBelow(videos, QStringLiteral("*.avi"));
    if (files.size() != 1) {
        o.error = QStringLiteral("%1 video files in the save folder").arg(files.size());
        return o;
    }
    const int inFile = framesInVideo(files.first());
    if (inFile < 0) {
        o.error = QStringLiteral("the video does not open");
        return o;
    }
    o.wall = r.wall;
    const double limit = std::min(r.colourFps, double(displayRate()));
    const double ratio = limit > 0 ? r.displayed / limit : 0;
    const double between = double(r.recordStopFrame) - double(r.recordStartFrame) + 1;
    const double recordMissing = std::max(0.0, between - inFile);
    const double lost = double(r.colour.lost) + double(r.colour.unsent) + recordMissing + r.figures.dropped
        + std::max(0, r.overlayDropped);
    const double histogramRate = r.histogramSteps / r.wall;
    auto& c = o.counters;
    c["shown_fps"] = r.displayed;
    c["shown_min_fps"] = r.displayedMin;
    c["status_min"] = r.statusMin;
    c["status_max"] = r.statusMax;
    c["VKGC_fps"] = r.colourFps;
    c["ratio"] = ratio;
    c["VKGC_lost"] = r.colour.lost;
    c["VKGC_unsent"] = double(r.colour.unsent);
    c["VKGC_backlog"] = double(r.colour.sent) - r.colour.received - r.colour.lost;
    c["rec_received"] = between;
    c["rec_in_file"] = inFile;
    c["rec_sent"] = r.figures.sent;
    c["rec_written"] = r.figures.written;
    c["video_MiB"] = double(QFileInfo(files.first()).size()) / (1024.0 * 1024.0);
    c["rec_dropped"] = r.figures.dropped;
    c["rec_missing"] = recordMissing;
    c["overlay_dropped"] = r.overlayDropped;
    c["hist_steps_per_s"] = histogramRate;
    c["gui_pct"] = r.guiPct;
    c["gui_pct_clock"] = r.guiPctClock;
    c["cores_busy"] = r.processCores;
    c["met"] = ratio >= 0.95 && lost == 0 && r.overlayDropped == 0 && r.guiPct < 15.0 && histogramRate > 1.0
            && r.curvesDrawn && r.toolsKept
        ? 1
        : 0;
    return o;
}

int idleSeconds()
{
    const int s = qEnvironmentVariableIntValue("CLIENT_BENCH_IDLE_SECONDS");
    return s > 0 ? s : 30;
}

// The GUI thread's share of one core while its event loop runs for the
// idle time with nothing happening, and the wall time it took. The thread's
// own CPU clock counts in nanoseconds: a thread at rest uses far less than
// the scheduler's 10 ms ticks would show over the run.
double guiShareAtRest(double* wall)
{
    timespec t0 {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
    QElapsedTimer clock;
    clock.start();
    runEventLoopFor(qint64(idleSeconds()) * 1000);
    *wall = double(clock.nsecsElapsed()) * 1e-9;
    timespec t1 {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
    const double cpu = double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) * 1e-9;
    return cpu / *wall * 100.0;
}

Outcome idle()
{
    Outcome o;
    TempDataRoot root;
    placeVirtualProducer(root);
    if (!storeSettings(root)) {
        o.error = QStringLiteral("LocalConfig.ini not written");
        return o;
    }
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    double share = -1;
    QString failed;
    o.error = runProgram(
        [&](QVeskMainWindow* w) {
            // The device list filled and every start-up step done; the
            // pointer over the middle of the view area, as a user leaves it.
            long id = -1;
            if (!listedCamera(w, kColour, &id)) {
                failed = QStringLiteral("the cameras were not listed");
                return;
            }
            QCursor::setPos(w->mapToGlobal(w->rect().center()));
            QTest::qWait(2000);
            share = guiShareAtRest(&o.wall);
        },
        &failed);
    if (!o.error.isEmpty())
        return o;
    o.counters["gui_pct"] = share;
    o.counters["met"] = share >= 0 && share < 0.5 ? 1 : 0;
    return o;
}

// A bare Qt program at rest, the yardstick of the idle case.
Outcome bareIdle()
{
    Outcome o;
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("At rest"));
    window.showMaximized();
    if (!QTest::qWaitForWindowExposed(&window, 5000)) {
        o.error = QStringLiteral("the bare window did not show");
        return o;
    }
    QCursor::setPos(window.mapToGlobal(window.rect().center()));
    QTest::qWait(2000);
    o.counters["gui_pct"] = guiShareAtRest(&o.wall);
    return o;
}

// The cases by the names their child processes are started with.
const struct {
    const char* name;
    Outcome (*run)();
} kCases[] = { { "TwoCameras", twoCameras }, { "ThreeCameras", threeCameras }, { "ThreeTools", threeTools },
    { "Idle", idle }, { "BareIdle", bareIdle }, { "OpenCamera", openCameraInProgram }, { "BareOpen", bareOpenCamera } };

const char kCaseVariable[] = "CLIENT_BENCH_CASE";
const char kFiguresVariable[] = "CLIENT_BENCH_FIGURES_FD";

// In a case's child process: runs the case and writes its figures as
// "name value" lines, or an "error" line, to the pipe it was handed.
int runCase(const QByteArray& name)
{
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue(kFiguresVariable, &ok);
    if (!ok || fd < 0)
        return 2;
    Outcome o;
    o.error = QStringLiteral("no case %1").arg(QString::fromLatin1(name));
    for (const auto& c : kCases) {
        if (name == c.name)
            o = c.run();
    }
    QByteArray text;
    if (!o.error.isEmpty()) {
        text = "error " + o.error.simplified().toUtf8() + '\n';
    } else {
        text = "wall " + QByteArray::number(o.wall, 'g', 17) + '\n';
        for (const auto& c : o.counters)
            text += QByteArray::fromStdString(c.first) + ' ' + QByteArray::number(c.second, 'g', 17) + '\n';
    }
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 3;
        done += n;
    }
    close(fd);
    return 0;
}

// Runs a case in a fresh process of this program (see the top): a fork
// alone would share the render library's X connection, opened before main,
// with the parent and every later case. Reports the figures handed back.
void runInChild(benchmark::State& state, const char* name)
{
    int fds[2];
    if (pipe(fds) != 0) {
        state.SkipWithError("no pipe to a child process");
        return;
    }
    // The child's surroundings, made before the fork: only the exec runs
    // between the two.
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        if (std::strncmp(*v, kCaseVariable, sizeof kCaseVariable - 1) != 0
            && std::strncmp(*v, kFiguresVariable, sizeof kFiguresVariable - 1) != 0)
            variables.emplace_back(*v);
    }
    variables.push_back(std::string(kCaseVariable) + '=' + name);
    variables.push_back(std::string(kFiguresVariable) + '=' + std::to_string(fds[1]));
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    // Started under its own file name, which names its process and threads
    // (in top or perf) as this program.
    char self[4096] = {};
    const ssize_t selfLength = readlink("/proc/self/exe", self, sizeof self - 1);
    if (selfLength <= 0 || size_t(selfLength) >= sizeof self - 1) {
        close(fds[0]);
        close(fds[1]);
        state.SkipWithError("this program's file not found");
        return;
    }
    char* argv[] = { self, nullptr };
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        state.SkipWithError("no child process");
        return;
    }
    if (child == 0) {
        close(fds[0]);
        execve(self, argv, envp.data());
        _exit(127);
    }
    close(fds[1]);
    QByteArray text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, int(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }

    QString error;
    double wall = 0;
    std::map<std::string, double> counters;
    for (const QByteArray& line : text.split('\n')) {
        const int blank = line.indexOf(' ');
        if (blank <= 0)
            continue;
        const QByteArray key = line.left(blank), value = line.mid(blank + 1);
        if (key == "error")
            error = QString::fromUtf8(value);
        else if (key == "wall")
            wall = value.toDouble();
        else
            counters[key.toStdString()] = value.toDouble();
    }
    if (error.isEmpty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        error = WIFSIGNALED(status)
            ? QStringLiteral("the program's process ended by signal %1").arg(WTERMSIG(status))
            : QStringLiteral("the program's process ended with %1").arg(WEXITSTATUS(status));
    if (error.isEmpty() && wall <= 0)
        error = QStringLiteral("the program's process handed back no figures");
    if (!error.isEmpty()) {
        state.SkipWithError(error.toLocal8Bit().constData());
        return;
    }
    state.SetIterationTime(wall);
    for (const auto& c : counters)
        state.counters[c.first] = c.second;
}

bool xcbPlatform(benchmark::State& state)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qgetenv("DISPLAY").isEmpty()) {
        state.SkipWithError("needs an X server and Qt's xcb platform");
        return false;
    }
    return true;
}

void BM_TwoCamerasGrabbing(benchmark::State& state)
{
    if (!xcbPlatform(state))
        return;
    for (auto _ : state)
        runInChild(state, "TwoCameras");
}

void BM_ThreeCamerasGrabbing(benchmark::State& state)
{
    if (!xcbPlatform(state))
        return;
    for (auto _ : state)
        runInChild(state, "ThreeCameras");
}

void BM_ColourWithHistogramCrossLineAndRecording(benchmark::State& state)
{
    if (!xcbPlatform(state))
        return;
    for (auto _ : state)
        runInChild(state, "ThreeTools");
}

// The program at rest without a camera, against a bare Qt program at rest in
// the same run: the second case carries both and their ratio.
void BM_IdleWithoutCamera(benchmark::State& state)
{
    if (!xcbPlatform(state))
        return;
    for (auto _ : state) {
        benchmark::State* s = &state;
        runInChild(*s, "BareIdle");
        const double bare = state.counters["gui_pct"];
        runInChild(*s, "Idle");
        state.counters["bare_gui_pct"] = bare;
        state.counters["idle_over_bare"] = bare > 0 ? double(state.counters["gui_pct"]) / bare : 0;
    }
}

BENCHMARK(BM_TwoCamerasGrabbing)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ThreeCamerasGrabbing)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleWithoutCamera)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ColourWithHistogramCrossLineAndRecording)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace ClientBench

using namespace ClientBench;

int main(int argc, char** argv)
{
    // As the client tests run the program: X, and no GL of Qt's own beside
    // the render engine's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    const QByteArray caseName = qgetenv(kCaseVariable);
    if (!caseName.isEmpty())
        return runCase(caseName);
    // An X server resets when its last client goes, and a case's process
    // that connects meanwhile loses its connection: this one stays
    // connected over all the cases.
    Display* keepServer = qgetenv("QT_QPA_PLATFORM") == "xcb" ? XOpenDisplay(nullptr) : nullptr;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (keepServer)
        XCloseDisplay(keepServer);
    return 0;
}
