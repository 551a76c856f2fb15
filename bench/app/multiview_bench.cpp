// The multi-view with up to sixteen cameras of 1920 x 1200 BayerRG8 at
// 40 fps (the colour model of the virtual set under sixteen serial
// numbers), each drawn by the render engine into its view at the default
// display rate of 30 fps, the views bound through the grid's own binding
// call, the global thread pool as large as start-up makes it:
//   phase 1   one camera grabbing in a 2 x 2 division: its displayed rate
//             R1 and the cores the process keeps busy, u1 (process CPU
//             seconds per wall second)
//   flat out  the same view with its camera at its highest frame rate and
//             no display limit: its displayed rate L, the most one view
//             draws while it has the engine's lock to itself (all GL work
//             of the process runs under that one lock)
//   phase 2   all four grabbing: each view's displayed rate Ri from its
//             render manager, Ri / R1 against the goal
//             0.9 / max(1, 4 u1 / cores), and the frames each camera lost
//             (gaps in the frame numbers)
//   grid      9 cameras in a 3 x 3 division and 16 in a 4 x 4 custom one:
//             each view's displayed rate, the worst against the grid's
//             mean (goal at least 0.8: every view gets its share of the
//             lock), the views' total against L and against the lock's
//             own limit (goal at least 0.95: the lock is kept busy) and the
//             frames lost (goal 0). The lock's limit is measured just before
//             and just after, on its own: a bare loop of the engine's upload and display of
//             the converted 1920 x 1200 RGB8 frame into n windows of a
//             cell's size in turn, the work each displayed frame does under
//             the lock. It is measured once more beside n threads making
//             the views' Bayer conversions at the rate the views showed
//             (lock_limit_beside_conversions_fps): with software GL the
//             rasterizer and the conversions share the cores, and
//             total_over_loaded_limit is the grid against what they leave
//   poll      one tick of the grid's pointer poll with sixteen views in a
//             4 x 4 custom division, and its share of a core at 10 ticks
//             per second (goal below 1 %)
//   snapshot  the start of a cell drag of a 2448 x 2048 Mono8 camera: the
//             snapshot file written from its frame and the view drawn into
//             the drag image, against the bare steps in the same folder
//             (QImage::save of the frame as BMP, a QImage load of it and one
//             drawImage into an image of the view's size); GUI-thread ms of
//             each and their ratio (goal at most 1.5)
// Run under an X server with Qt's xcb platform:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" build-test/bench/multiview_bench
// MULTIVIEW_BENCH_SECONDS changes the length of each phase (default 20).
// MULTIVIEW_BENCH_BAYER sets the Bayer interpolation quality the cameras
// convert with (the program's setting, default 3, the image library's
// slowest and best): a grid's conversions share the cores with the
// software rasterizer that draws under the lock, and 0 or 1 (the quickest)
// shows how much of a grid's shortfall against the lock's limit is theirs.
//
// The views are the program's own camera views, made by the factory start-up
// registers; the benchmark opens, starts and stops them as the central window
// does around the cameras' steps.

#include "BenchCamera.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QRenderManager.h>
#include <QRenderWidget.h>
#include <QTaskManager.h>
#include <VeskHookInstaller.h>
#include <VeskListenTools.h>
#include <VeskMultiRenderWidget.h>
#include <VeskStartup.h>

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>

#include <VeskCameraSim.h>
#include <pixora/Pixora.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <Pixmill.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kCameras = 16;
// The cameras of the 2 x 2 phases; the grids take the first 9 and all 16.
constexpr int kFour = 4;
constexpr long kFirstId = 21;
long idOf(int i)
{
    return kFirstId + i;
}
// The 2448 x 2048 Mono8 camera of the drag snapshot.
constexpr long kLargeMono = 50;
constexpr float kCameraRate = 40.0f;

QCameraTask* cameraOf(long id)
{
    QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false);
    return task ? task->_CameraTak() : nullptr;
}

double cpuSeconds(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int phaseSeconds()
{
    const int s = qEnvironmentVariableIntValue("MULTIVIEW_BENCH_SECONDS");
    return s > 0 ? s : 20;
}

QRenderWidget* viewOf(long id)
{
    return qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
}

// Sixteen colour cameras of one model under their own serial numbers.
QString writeConfig(const QTemporaryDir& dir)
{
    const QString models = QStringLiteral(TARVO_OUTPUT_DIR "/vesksim/models/gige_colour.xml");
    QString text = QStringLiteral("[Sim]\n");
    for (int i = 0; i < kCameras; ++i) {
        text += QStringLiteral(
            "[Device.VKBC%1]\nTransport=GigE\nCategory=0\nModel=VK-GC1920\nManufacturer=Vesk\n"
            "Version=2.0.3\nUserName=Bench%1\nMAC=00:1c:2d:20:00:%2\nIP=192.168.30.%3\n"
            "Mask=255.255.255.0\nGateway=192.168.30.1\nHostIP=192.168.30.2\nXML=%4\n"
            "Width=1920\nHeight=1200\nPixelFormat=BayerRG8\nFrameRate=%5\nPacketSize=8164\n")
                    .arg(i + 1, 4, 10, QLatin1Char('0'))
                    .arg(i + 1, 2, 16, QLatin1Char('0'))
                    .arg(11 + i)
                    .arg(models)
                    .arg(double(kCameraRate));
    }
    text += QStringLiteral(
        "[Device.VKBM0005]\nTransport=GigE\nCategory=0\nModel=VK-GM2448\nManufacturer=Vesk\n"
        "Version=2.0.3\nUserName=BenchMono\nMAC=00:1c:2d:20:01:01\nIP=192.168.30.50\n"
        "Mask=255.255.255.0\nGateway=192.168.30.1\nHostIP=192.168.30.2\nXML=%1\n"
        "Width=2448\nHeight=2048\nPixelFormat=Mono8\nFrameRate=10\nPacketSize=8164\n")
                .arg(QStringLiteral(TARVO_OUTPUT_DIR "/vesksim/models/gige_mono.xml"));
    const QString path = dir.filePath(QStringLiteral("multiview_bench.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text.toLatin1());
    return path;
}

// The program's skin, for the grid's frames and pictures.
void loadSkin()
{
    const QString dir = QStringLiteral(TARVO_OUTPUT_DIR "/rcc/");
    QResource::registerResource(dir + QStringLiteral("Skinkit_Default.rcc"));
    QResource::registerResource(dir + QStringLiteral("Client_Default.rcc"));
    Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
    Custom::changeSkin();
}

// The cameras, their views and the grid, set up once for all benchmarks.
struct Stand {
    QTemporaryDir dir;
    std::unique_ptr<QWidget> window;
    VeskMultiRenderWidget* grid = nullptr;
    QString error;

    Stand()
    {
        BenchCamera::application();
        // Every camera's loops and render job run on the global pool: with
        // Qt's default of one thread per core the later cameras would wait
        // for a thread.
        QThreadPool::globalInstance()->setMaxThreadCount(VeskStartup::kMaxThreadCount);
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            error = QStringLiteral("needs Qt's xcb platform under an X server (QT_QPA_PLATFORM=xcb)");
            return;
        }
        const QString config = writeConfig(dir);
        if (config.isEmpty() || VeskSim_LoadConfig(config.toLocal8Bit().constData()) != 0) {
            error = QStringLiteral("virtual camera configuration not loaded");
            return;
        }
        loadSkin();
        if (qEnvironmentVariableIsSet("MULTIVIEW_BENCH_BAYER"))
            QLocalCfg::Instance()->SetBayerInterpolationType(
                qEnvironmentVariableIntValue("MULTIVIEW_BENCH_BAYER"));
        // The sessions' hooks, the registry's view of the open cameras and
        // the camera views' factory, as start-up installs them.
        VeskHookInstaller::Install();

        for (int i = 0; i < kCameras; ++i) {
            _LUMO_DEVICE_INFO_EX_ record {};
            const QByteArray serial = QStringLiteral("VKBC%1").arg(i + 1, 4, 10, QLatin1Char('0')).toLatin1();
            if (!BenchCamera::findDevice(serial.constData(), &record)) {
                error = QStringLiteral("virtual camera %1 missing").arg(QLatin1String(serial));
                return;
            }
            QCameraBasicTask* basic = QTaskManager::Instance()->AddTask(idOf(i), false);
            basic->_SetTaskInfo(idOf(i), record);
            basic->_SetCameraName(QLatin1String(serial));
            if (basic->_ConnectCamera(0) != 0) {
                error = QStringLiteral("connect failed");
                return;
            }
        }

        _LUMO_DEVICE_INFO_EX_ mono {};
        if (!BenchCamera::findDevice("VKBM0005", &mono)) {
            error = QStringLiteral("virtual camera VKBM0005 missing");
            return;
        }
        QCameraBasicTask* large = QTaskManager::Instance()->AddTask(kLargeMono, false);
        large->_SetTaskInfo(kLargeMono, mono);
        large->_SetCameraName(QStringLiteral("VKBM0005"));
        if (large->_ConnectCamera(0) != 0) {
            error = QStringLiteral("connect failed");
            return;
        }

        window = std::make_unique<QWidget>();
        window->resize(1600, 1000);
        auto* box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        grid = new VeskMultiRenderWidget(window.get());
        box->addWidget(grid);
        window->show();
        QApplication::processEvents();
        applyDivision(RENDER_WIDGET_LAYOUT_2X2, QString());
        for (int i = 0; i < kCameras; ++i) {
            QWidget* view = COMMONINTERFACE::renderWidgetInstance(idOf(i));
            if (i < kFour) {
                grid->addRenderWidget(i / 2, i % 2, view);
                openView(i);
            }
        }
        if (grid->renderWidgetCount() != kFour)
            error = QStringLiteral("views not bound");
        for (int i = 0; i < kCameras && error.isEmpty(); ++i) {
            if (!viewOf(idOf(i)))
                error = QStringLiteral("no camera view of camera %1").arg(idOf(i));
        }
        settle(500);
    }

    // The first n cameras' views in a division of n cells (9: 3 x 3, 16: a
    // 4 x 4 custom one, else 2 x 2); true when all n are bound.
    bool bindGrid(int n)
    {
        for (int i = kFour; i < kCameras; ++i)
            grid->removeRenderWidget(idOf(i));
        if (n == 9) {
            applyDivision(RENDER_WIDGET_LAYOUT_3X3, QString());
        } else if (n == 16) {
            QList<QPair<QString, QString>> layouts;
            layouts.append(qMakePair(QStringLiteral("Grid16"),
                CustomMultiSquare::toCeilInfos(CustomMultiSquare::toCeilIndexs(4, 4))));
            QLocalCfg::Instance()->SetCustomLayout(layouts);
            applyDivision(RENDER_WIDGET_LAYOUT_CUSTOM, QStringLiteral("Grid16"));
        } else {
            applyDivision(RENDER_WIDGET_LAYOUT_2X2, QString());
        }
        const QList<CustomMultiSquare::CeilIndex> cells = grid->ceilIndexs();
        for (int i = kFour; i < n && i < cells.size(); ++i) {
            grid->addRenderWidget(cells.at(i), COMMONINTERFACE::renderWidgetInstance(idOf(i)));
            openView(i);
        }
        settle(500);
        if (grid->renderWidgetCount() != n)
            return false;
        for (int i = 0; i < n; ++i) {
            if (!grid->IsContainRenderWidget(COMMONINTERFACE::renderWidgetInstance(idOf(i))))
                return false;
        }
        return true;
    }

    // As the central window does once the camera connected and its view
    // is bound.
    void openView(int i)
    {
        if (opened[size_t(i)])
            return;
        if (QRenderWidget* v = viewOf(idOf(i))) {
            v->OnCameraOpen();
            opened[size_t(i)] = true;
        }
    }
    std::vector<bool> opened = std::vector<bool>(size_t(kCameras), false);

    static void applyDivision(_RENDER_WIDGET_LAYOUT_ layout, const QString& name)
    {
        COMMONINTERFACE::setRenderWidgetLayout(layout, name);
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_LAYOUT_CHANGED, nullptr);
    }
    static void settle(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QApplication::processEvents();
            QThread::msleep(2);
        }
    }
};

Stand& stand()
{
    static Stand* s_stand = new Stand;
    return *s_stand;
}

struct Phase {
    double wall = 0;
    double cpu = 0;
    double gui = 0; // the GUI thread's share of it
    std::vector<double> rate; // mean of the render managers' rate, sampled once a second
    std::vector<unsigned> lost;
};

// Grabs with the first n cameras for the phase's length, the GUI thread
// running its event loop meanwhile.
Phase runPhase(int n)
{
    Phase phase;
    std::vector<QCameraTask*> cameras;
    for (int i = 0; i < n; ++i) {
        QCameraTask* camera = cameraOf(idOf(i));
        camera->StartGrabbing();
        viewOf(idOf(i))->OnStartRender();
        cameras.push_back(camera);
    }
    // The first frames and the engines' start-up are no part of the figures.
    Stand::settle(2000);
    std::vector<double> sums(size_t(n), 0.0);
    int samples = 0;
    const double cpu0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double gui0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer clock;
    clock.start();
    const qint64 length = qint64(phaseSeconds()) * 1000;
    qint64 nextSample = 1000;
    while (clock.elapsed() < length) {
        QApplication::processEvents();
        QThread::msleep(2);
        if (clock.elapsed() >= nextSample) {
            nextSample += 1000;
            ++samples;
            for (int i = 0; i < n; ++i)
                sums[size_t(i)] += cameras[size_t(i)]->RenderManager()->GetActualRenderRate();
        }
    }
    phase.wall = clock.elapsed() / 1000.0;
    phase.cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    phase.gui = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - gui0;
    for (int i = 0; i < n; ++i) {
        phase.rate.push_back(samples ? sums[size_t(i)] / samples : 0.0);
        phase.lost.push_back(cameras[size_t(i)]->GetLostFrameCount());
        cameras[size_t(i)]->StopGrabbing();
        viewOf(idOf(i))->OnStopGrabbing();
    }
    Stand::settle(300);
    return phase;
}

double g_r1 = 0;
double g_u1 = 0;
double g_limit = 0;

void BM_Phase1_OneCamera(benchmark::State& state)
{
    Stand& s = stand();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toLocal8Bit().constData());
        return;
    }
    for (auto _ : state) {
        const Phase p = runPhase(1);
        g_r1 = p.rate.at(0);
        g_u1 = p.cpu / p.wall;
        state.counters["R1_fps"] = g_r1;
        state.counters["u1_cores"] = g_u1;
        state.counters["lost"] = p.lost.at(0);
        state.counters["gui_cores"] = p.gui / p.wall;
        state.SetIterationTime(p.wall);
    }
}

void BM_Phase2_FourCameras(benchmark::State& state)
{
    Stand& s = stand();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toLocal8Bit().constData());
        return;
    }
    if (g_r1 <= 0) {
        state.SkipWithError("phase 1 gave no single-view rate");
        return;
    }
    const double cores = double(std::max(1u, std::thread::hardware_concurrency()));
    const double goal = 0.9 / std::max(1.0, 4.0 * g_u1 / cores);
    for (auto _ : state) {
        const Phase p = runPhase(kFour);
        double worst = 1e9;
        unsigned lost = 0;
        for (int i = 0; i < kFour; ++i) {
            const std::string n = std::to_string(i + 1);
            state.counters["R" + n + "_fps"] = p.rate.at(size_t(i));
            state.counters["lost" + n] = p.lost.at(size_t(i));
            worst = std::min(worst, p.rate.at(size_t(i)) / g_r1);
            lost += p.lost.at(size_t(i));
        }
        state.counters["worst_Ri_over_R1"] = worst;
        state.counters["goal"] = goal;
        state.counters["met"] = worst >= goal && lost == 0 ? 1 : 0;
        state.counters["cores_busy"] = p.cpu / p.wall;
        state.counters["gui_cores"] = p.gui / p.wall;
        state.SetIterationTime(p.wall);
    }
}

// The first camera at its highest frame rate and its view without a display
// limit: as many frames as one view draws with the engine's lock to itself.
void BM_OneViewFlatOut(benchmark::State& state)
{
    Stand& s = stand();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toLocal8Bit().constData());
        return;
    }
    QCameraTask* camera = cameraOf(idOf(0));
    _VESKCC_FLOATVALUE_T rate {};
    if (!camera->GetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), &rate)
        || !camera->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), rate.fMax)) {
        state.SkipWithError("the camera's frame rate not set");
        return;
    }
    QLocalCfg::Instance()->SetDisplayRate(1000);
    camera->SetDisplayRate(1000);
    for (auto _ : state) {
        const Phase p = runPhase(1);
        g_limit = p.rate.at(0);
        state.counters["L_fps"] = g_limit;
        state.counters["camera_fps"] = rate.fMax;
        state.counters["cores_busy"] = p.cpu / p.wall;
        state.SetIterationTime(p.wall);
    }
    QLocalCfg::Instance()->SetDisplayRate(30);
    camera->SetDisplayRate(30);
    camera->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), kCameraRate);
}

// Frames per second of bare uploads and displays of a 1920 x 1200 RGB8
// frame into n native windows of a cell's size, one engine handle each,
// taken in turn back to back on this thread: the lock's own limit, all the
// time spent in the work each displayed frame does under it. (One handle
// alone draws less: each upload waits for its own context's last drawing.)
// 0 when the engine refused.
double bareLockLimit(int n, const QSize& cell)
{
    struct Port {
        std::unique_ptr<QWidget> window;
        void* native = nullptr;
        void* zq = nullptr;
    };
    std::vector<Port> ports(static_cast<size_t>(n));
    const int columns = n > 9 ? 4 : 3;
    for (int i = 0; i < n; ++i) {
        Port& port = ports[size_t(i)];
        port.window = std::make_unique<QWidget>();
        port.window->setAttribute(Qt::WA_NativeWindow);
        port.window->setWindowFlags(Qt::FramelessWindowHint);
        port.window->setGeometry(
            QRect(QPoint((i % columns) * cell.width(), (i / columns) * cell.height()), cell));
        port.window->show();
        port.native = reinterpret_cast<void*>(port.window->winId());
    }
    Stand::settle(200);
    std::vector<unsigned char> rgb(size_t(1920) * 1200 * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<unsigned char>((i * 131 + i / 5761) & 0xFF);
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    bool ok = true;
    for (Port& port : ports) {
        port.zq = ZQ_CreateHandle();
        ok = ok && port.zq && ZQ_Init(port.zq, ZQ_PIXEL_FORMAT_RGB8, ZQ_RENDER_ENGINE_OPENGL, 0) == 1
            && ZQ_AddSubPort(port.zq, port.native, 0, ZQ_EFFECT_NORMAL) == 1
            && ZQ_SetDisplayRect(port.zq, 0, &full, &full) == 1;
    }
    auto drawAll = [&] {
        for (Port& port : ports) {
            ok = ok && ZQ_UpdateFrameData(port.zq, rgb.data(), 1920, 1200, nullptr) == 1
                && ZQ_Display(port.zq, 0, port.native) == 1;
        }
    };
    double rate = 0;
    if (ok) {
        // The first frames make the contexts and the textures.
        drawAll();
        QElapsedTimer clock;
        clock.start();
        const qint64 length = std::max<qint64>(1000, qint64(phaseSeconds()) * 250);
        int frames = 0;
        while (ok && clock.elapsed() < length) {
            drawAll();
            frames += n;
        }
        rate = ok ? frames * 1000.0 / double(clock.elapsed()) : 0;
    }
    for (Port& port : ports) {
        if (port.zq) {
            ZQ_DelSubPort(port.zq, 0);
            ZQ_DestroyHandle(port.zq);
        }
        port.window->hide();
    }
    Stand::settle(100);
    return rate;
}

// The conversions a grid's views make beside the lock: n threads, each
// converting a 1920 x 1200 BayerRG8 frame to RGB8 with the program's Bayer
// quality at the rate one view of the grid showed, for as long as it lives.
// The bare limit measured beside it is what this machine's cores leave the
// lock when a grid's conversions share them with the software rasterizer.
class ConversionLoad {
public:
    ConversionLoad(int n, double fps)
    {
        const int quality = QLocalCfg::Instance()->GetBayerInterpolationType();
        const auto period = std::chrono::nanoseconds(qint64(1e9 / std::max(1.0, fps)));
        for (int i = 0; i < n; ++i)
            m_threads.emplace_back([this, quality, period, i] {
                std::vector<unsigned char> bayer(size_t(1920) * 1200);
                std::vector<unsigned char> rgb(bayer.size() * 3);
                for (size_t k = 0; k < bayer.size(); ++k)
                    bayer[k] = static_cast<unsigned char>((k * 37 + k / 1920 * 11 + size_t(i)) & 0xFF);
                void* handle = VESK_MP_CreateHandle();
                auto next = std::chrono::steady_clock::now();
                while (!m_stop.load()) {
                    _VESK_CONVERT_PIXEL_PARAM_EX_ param {};
                    param.nWidth = 1920;
                    param.nHeight = 1200;
                    param.enSrcPixelType = VESK_PIXEL_TYPE_BayerRG8;
                    param.pSrcData = bayer.data();
                    param.nSrcDataLen = unsigned(bayer.size());
                    param.enDstPixelType = VESK_PIXEL_TYPE_RGB8;
                    param.pDstBuffer = rgb.data();
                    param.nDstBufferSize = unsigned(rgb.size());
                    param.nBayerInterpolation = quality;
                    VESK_MP_ConvertPixelTypeEx(handle, &param);
                    next += period;
                    std::this_thread::sleep_until(next);
                }
                VESK_MP_DestroyHandle(handle);
            });
    }
    ~ConversionLoad()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop { false };
    std::vector<std::thread> m_threads;
};

// A full grid of n views (9 or 16), every camera grabbing: whether each
// view gets its share of the engine's one lock and the lock stays busy.
void BM_FullGrid(benchmark::State& state)
{
    Stand& s = stand();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toLocal8Bit().constData());
        return;
    }
    if (g_limit <= 0) {
        state.SkipWithError("the flat-out case gave no limit");
        return;
    }
    const int n = int(state.range(0));
    if (!s.bindGrid(n)) {
        s.bindGrid(kFour);
        state.SkipWithError("the grid's views not bound");
        return;
    }
    QWidget* first = COMMONINTERFACE::renderWidgetInstance(idOf(0));
    double lockLimit = bareLockLimit(n, first->size());
    if (lockLimit <= 0) {
        s.bindGrid(kFour);
        state.SkipWithError("the bare upload and display failed");
        return;
    }
    for (auto _ : state) {
        const Phase p = runPhase(n);
        // Measured on both sides of the grid's phase: the load of a shared
        // machine moves it.
        const double after = bareLockLimit(n, first->size());
        if (after > 0)
            lockLimit = (lockLimit + after) / 2;
        double total = 0;
        double worst = 1e9;
        double best = 0;
        unsigned lost = 0;
        for (int i = 0; i < n; ++i) {
            const double r = p.rate.at(size_t(i));
            state.counters["R" + std::to_string(i + 1) + "_fps"] = r;
            total += r;
            worst = std::min(worst, r);
            best = std::max(best, r);
            lost += p.lost.at(size_t(i));
        }
        const double mean = total / n;
        state.counters["mean_fps"] = mean;
        state.counters["min_fps"] = worst;
        state.counters["max_fps"] = best;
        state.counters["total_fps"] = total;
        state.counters["L_fps"] = g_limit;
        state.counters["worst_over_mean"] = mean > 0 ? worst / mean : 0;
        state.counters["total_over_L"] = total / g_limit;
        state.counters["lock_limit_fps"] = lockLimit;
        state.counters["total_over_lock_limit"] = total / lockLimit;
        double loadedLimit = 0;
        {
            const ConversionLoad load(n, mean);
            loadedLimit = bareLockLimit(n, first->size());
        }
        state.counters["lock_limit_beside_conversions_fps"] = loadedLimit;
        state.counters["total_over_loaded_limit"] = loadedLimit > 0 ? total / loadedLimit : 0;
        state.counters["view_w"] = first->width();
        state.counters["view_h"] = first->height();
        state.counters["lost"] = lost;
        const bool shared = mean > 0 && worst / mean >= 0.8;
        const bool busy = total / std::max(g_limit, lockLimit) >= 0.95;
        state.counters["met"] = shared && busy && lost == 0 ? 1 : 0;
        state.counters["cores_busy"] = p.cpu / p.wall;
        state.counters["gui_cores"] = p.gui / p.wall;
        state.SetIterationTime(p.wall);
    }
    s.bindGrid(kFour);
}

// Sixteen views, one per cell of a 4 x 4 custom division (local-file views:
// the poll does not ask for a camera).
void BM_PointerPollSixteenViews(benchmark::State& state)
{
    Stand& s = stand();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toLocal8Bit().constData());
        return;
    }
    QList<QPair<QString, QString>> layouts;
    layouts.append(qMakePair(
        QStringLiteral("Sixteen"), CustomMultiSquare::toCeilInfos(CustomMultiSquare::toCeilIndexs(4, 4))));
    QLocalCfg::Instance()->SetCustomLayout(layouts);
    Stand::applyDivision(RENDER_WIDGET_LAYOUT_CUSTOM, QStringLiteral("Sixteen"));
    int bound = 0;
    for (const CustomMultiSquare::CeilIndex& cell : s.grid->ceilIndexs()) {
        const long id = -2 - bound++;
        s.grid->addRenderWidget(cell, COMMONINTERFACE::renderWidgetInstance(id));
    }
    Stand::settle(200);
    if (s.grid->renderWidgetCount() != 16) {
        state.SkipWithError("sixteen views not bound");
        return;
    }
    timespec t0 {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
    for (auto _ : state)
        s.grid->on_ToolBarTimer();
    timespec t1 {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
    const double tickUs = (double(t1.tv_sec - t0.tv_sec) * 1e6 + double(t1.tv_nsec - t0.tv_nsec) / 1e3)
        / double(state.iterations());
    state.counters["tick_us"] = tickUs;
    // The share of one core at ten ticks per second.
    state.counters["core_pct"] = tickUs * 10.0 / 1e6 * 100.0;
}

double msSince(const timespec& t0)
{
    timespec t1 {};
    clock_gettime(CLOCK_MONOTONIC, &t1);
    return double(t1.tv_sec - t0.tv_sec) * 1e3 + double(t1.tv_nsec - t0.tv_nsec) / 1e6;
}

void BM_DragSnapshotLargeMono(benchmark::State& state)
{
    Stand& s = stand();
    if (!s.error.isEmpty()) {
        state.SkipWithError(s.error.toLocal8Bit().constData());
        return;
    }
    Stand::applyDivision(RENDER_WIDGET_LAYOUT_2X2, QString());
    QWidget* view = COMMONINTERFACE::renderWidgetInstance(kLargeMono);
    s.grid->addRenderWidget(0, 0, view);
    if (QRenderWidget* v = viewOf(kLargeMono))
        v->OnCameraOpen();
    QCameraTask* camera = cameraOf(kLargeMono);
    camera->StartGrabbing();
    QElapsedTimer wait;
    wait.start();
    while (camera->GetProcessedFrameCount() < 3 && wait.elapsed() < 10000)
        Stand::settle(50);
    camera->StopGrabbing();
    Stand::settle(300);
    const QByteArray pixels = camera->CopyCurrentFrame().left(2448 * 2048);
    if (s.grid->renderWidget(0, 0) != view || pixels.size() != 2448 * 2048) {
        state.SkipWithError("no 2448 x 2048 frame in the bound view");
        return;
    }
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_2);
    const CustomMultiSquare::CeilIndex cell(0, 0, 0, 0);
    const QImage frame(
        reinterpret_cast<const uchar*>(pixels.constData()), 2448, 2048, 2448, QImage::Format_Grayscale8);
    const QString bare = VeskInterface::userDataPath() + QStringLiteral("/TempImage/bare.bmp");
    double snapshotMs = 0;
    double bareMs = 0;
    for (auto _ : state) {
        QPixmap dragImage(view->parentWidget()->size());
        timespec t0 {};
        clock_gettime(CLOCK_MONOTONIC, &t0);
        bool painted = false;
        s.grid->doBeforeExchangeCell(cell, &dragImage, painted);
        const double one = msSince(t0);
        snapshotMs += one;
        state.SetIterationTime(one / 1e3);

        QImage target(view->size(), QImage::Format_ARGB32_Premultiplied);
        clock_gettime(CLOCK_MONOTONIC, &t0);
        frame.save(bare, "BMP");
        const QImage back(bare);
        QPainter painter(&target);
        painter.drawImage(QRect(QPoint(0, 0), target.size()), back);
        painter.end();
        bareMs += msSince(t0);
        benchmark::DoNotOptimize(painted);
    }
    const double n = double(state.iterations());
    state.counters["snapshot_ms"] = snapshotMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["ratio"] = bareMs > 0 ? snapshotMs / bareMs : 0;
    s.grid->removeRenderWidget(kLargeMono);
}

} // namespace

BENCHMARK(BM_Phase1_OneCamera)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_OneViewFlatOut)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Phase2_FourCameras)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FullGrid)->Arg(9)->Arg(16)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PointerPollSixteenViews)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragSnapshotLargeMono)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
