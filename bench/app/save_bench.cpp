// The save side of a camera task over the virtual cameras, in one run:
//
// BM_RawCapture/<fps>: a continuous raw capture (one file per frame, frame
// span 1, frames named by their frame number) of the 2448 x 2048 Mono8
// camera at 100 fps (and flat out) through QCameraTask into a temporary
// folder, next to a bare sequential write of files of the same size into
// the same folder (POSIX open/write/close, one file after the other, no
// fsync, as the capture does not sync either: at 100 fps as many files as
// the camera sends, above 100 fps for as long as the capture writes),
// run before and after the capture; their mean is the comparison.
// Reported: frames and bytes per second of both and their ratio, the
// frames the camera sent, frames the save queue overwrote, frames missing
// from the written frame numbers and frames the pipeline never received;
// the bare write's longest single file, the files of it that took longer
// than the save queue's records last at 100 fps and its slowest 20 files
// in a row (both runs); and
// the bare write once more with the camera streaming beside it, nothing
// saved, and the capture's ratio to that; and that again with a thread
// beside it copying a frame into one of the save queue's records as often
// as the camera sent frames in the capture (the one copy a frame takes
// into the queue, which overwrites its oldest record when it is full),
// and the capture's ratio to that.
//
// BM_MjpegRecord: MJPEG AVI recordings of the 1920 x 1200 BayerRG8 camera,
// a few seconds each at rising camera rates. Every frame the camera sends
// from the first one on is recorded (the recording is armed before
// grabbing starts); before the stop the camera is slowed to 0.1 fps and
// the save queue drained, so the frames in the file can be held against
// the frames the camera sent. A rate is kept up with when the file holds
// every frame the camera sent and the camera sent at that rate; the
// highest rate up to which every step kept up is reported, and the same
// forgiving drops in the first second of a file (start-up).
//
// BM_Record/<type>/<width>/<mono>: AVI and MP4 recordings at 1920 x 1200 and
// 640 x 480 against the bare encoder of the same run (flat out, and fed at
// the recording's rate through the save queue's records alone, through as
// many records as the recording has, and so beside the camera streaming at
// that rate), with
// the first-second case (a recording's first second: frames sent against
// frames in the file); see the case itself.
//
// BM_LiveViewWhileRecording: the display rate of a live 2448 x 2048 camera
// while it records, against the same view without the recording.
//
// SAVE_BENCH_DIR: folder in which the temporary output folder is made
// (default: the system's temporary folder). SAVE_BENCH_SECONDS: capture
// length at 100 fps (default 10; the flat-out capture takes half).
// SAVE_BENCH_RECORD_SECONDS: length of each recording (default 3).
// SAVE_BENCH_RATES: comma-separated camera rates of the recordings
// (default 20,40,60,80,100,120,160). SAVE_BENCH_QUEUE: records of the save
// queue (default 3, the program's default). With DISPLAY set the camera is
// also shown live in an X window, as in the program.

#include "BenchCamera.h"
#include <IVeskListen.h>

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QDataProcessManager.h>
#include <QLocalCfg.h>
#include <VeskCommonTypes.h>
#include <VeskListenTools.h>

#include <grabwire/Grabwire.h>

#include <VeskCameraSim.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using BenchCamera::application;
using BenchCamera::fitView;

double envSeconds(const char* name, double fallback)
{
    const char* text = std::getenv(name);
    const double value = text ? std::atof(text) : fallback;
    return value > 0 ? value : fallback;
}

std::vector<float> recordRates()
{
    std::vector<float> rates;
    const QString text = qEnvironmentVariable("SAVE_BENCH_RATES");
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const float rate = part.trimmed().toFloat();
        if (rate > 0)
            rates.push_back(rate);
    }
    if (rates.empty())
        rates = { 20, 40, 60, 80, 100, 120, 160 };
    return rates;
}

// Records of the save queue (Buffers/ImgSaveBufferSize): the program's
// default unless SAVE_BENCH_QUEUE says otherwise.
int queueRecords()
{
    const int records = qEnvironmentVariableIntValue("SAVE_BENCH_QUEUE");
    return records > 0 ? records : 3;
}

QString outputParent()
{
    const QString chosen = qEnvironmentVariable("SAVE_BENCH_DIR");
    return chosen.isEmpty() ? QDir::tempPath() : chosen;
}

// The stop notices of the save loop (bus event 4), seen on this thread.
class StopListener : public IVeskListen {
public:
    StopListener() { VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1); }
    ~StopListener() { VeskListenTools::instance()->removeListener(this); }
    void notify(int event, void* data) override
    {
        if (event != VESK_EVENT_STOP_RECORD || !data)
            return;
        ++count;
        code = static_cast<_STOP_RECORD_INFO_*>(data)->nErrorCode;
    }
    int count = 0;
    int code = 0;
};

// Runs the event loop (stop notices arrive through it) while waiting.
void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// A connected camera task, shown in an X window when there is a display.
class Session {
public:
    Session(long id, const char* serial)
    {
        application();
        VeskSim_LoadConfig(nullptr);
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!BenchCamera::findDevice(serial, &record)) {
            error = "virtual camera missing";
            return;
        }
        QLocalCfg::Instance()->SetDisplayRate(30);
        QLocalCfg::Instance()->SetSDKBufferSize(5);
        task.reset(QCameraBasicTask::_NewInstance(false));
        task->_SetTaskInfo(id, record);
        task->_SetCameraName(QString::fromLatin1(serial));
        if (task->_ConnectCamera(0) != 0) {
            error = "connect failed";
            task.reset();
            return;
        }
        camera = task->_CameraTak();
        if (std::getenv("DISPLAY"))
            display = XOpenDisplay(nullptr);
        if (display) {
            const int screen = DefaultScreen(display);
            window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 800, 600, 0, 0, 0);
            XMapWindow(display, window);
            XSync(display, False);
            camera->SetDisplayWnd(reinterpret_cast<void*>(static_cast<uintptr_t>(window)), 800, 600);
            camera->SetFrameSizeChangedCallBack(fitView, camera);
        }
    }
    ~Session()
    {
        if (camera && camera->IsShotting())
            camera->StopGrabbing();
        task.reset();
        if (display) {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }
    void setRate(float rate)
    {
        camera->SetBooleanNodePropertyValue(QStringLiteral("AcquisitionFrameRateEnable"), true);
        camera->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), rate);
    }
    // Slows the camera to one frame in ten seconds and waits until its last
    // frames are in and the save loop has taken (or the queue dropped)
    // every frame that reached the queue.
    bool quiesce(const std::function<void()>& watch = [] {})
    {
        setRate(0.1f);
        unsigned seen = camera->GetRecvFrameNum();
        QElapsedTimer still;
        still.start();
        if (!waitUntil(
                [&] {
                    watch();
                    const unsigned now = camera->GetRecvFrameNum();
                    if (now != seen) {
                        seen = now;
                        still.restart();
                    }
                    return still.elapsed() > 300;
                },
                5000))
            return false;
        // A loop that stopped by itself (its notice says why) takes nothing more.
        return waitUntil(
            [&] {
                watch();
                if (!camera->IsCapturing() && !camera->IsRecording())
                    return true;
                _FRAME_BUF_INFO_ info;
                camera->GetBufferUsedInfo(info);
                return info.nTakenCount + info.nDroppedCount >= camera->GetRecvFrameNum();
            },
            60000);
    }
    bool displayed() const { return display != nullptr; }

    std::unique_ptr<QCameraBasicTask> task;
    QCameraTask* camera = nullptr;
    const char* error = nullptr;

private:
    Display* display = nullptr;
    Window window = 0;
};

struct Written {
    qint64 files = 0;
    qint64 bytes = 0;
    qint64 missing = 0; // frame numbers absent between 1 and the highest written
};

// The files of a capture named "<prefix><frame number>_w..": how many, how
// large, and which frame numbers are absent.
Written scanCapture(const QString& folder, const QString& prefix)
{
    Written out;
    QSet<unsigned> numbers;
    unsigned highest = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        ++out.files;
        out.bytes += info.size();
        QString name = info.fileName();
        if (!name.startsWith(prefix))
            continue;
        name = name.mid(prefix.size());
        const unsigned number = name.left(name.indexOf(QLatin1Char('_'))).toUInt();
        if (number) {
            numbers.insert(number);
            highest = std::max(highest, number);
        }
    }
    out.missing = qint64(highest) - numbers.size();
    return out;
}

// The disk is shared: a run that would leave less than 2 GiB free does not
// start (it writes `bytes` at a time, deleting them again).
bool roomFor(const QString& folder, double bytes)
{
    struct statvfs fs { };
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    const double free = double(fs.f_bavail) * double(fs.f_frsize);
    return free - bytes > 2.0 * 1024 * 1024 * 1024;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// The longest single file of a bare write, and the files that took longer
// than `slowNs` each (the kernel holding a writer back while it writes
// dirty pages out shows here, whatever the mean rate).
// Also the slowest run of kWindow files one after the other, as files a
// second: a rate the mean hides, which a queue of a few records cannot
// ride out for longer than it holds.
struct BareStalls {
    static constexpr int kWindow = 20;
    qint64 slowNs = 0;
    qint64 longestNs = 0;
    int slow = 0;
    double slowestWindowFps = 0;
};

// The bare write: `count` files of `size` bytes, one after the other, or
// with `seconds` above 0 as many as it writes in that time (stopping short
// of the last 2 GiB of the disk). Files written a second; 0 on a failure.
double bareWriteRate(
    const QString& folder, int count, size_t size, double seconds, BareStalls* stalls = nullptr)
{
    std::vector<unsigned char> frame(size);
    for (size_t i = 0; i < size; ++i)
        frame[i] = static_cast<unsigned char>(i * 7);
    std::vector<qint64> ends;
    ends.reserve(size_t(std::max(count, 1)));
    QElapsedTimer timer;
    timer.start();
    int i = 1;
    for (;; ++i) {
        if (seconds > 0 ? timer.nsecsElapsed() >= qint64(seconds * 1e9) : i > count)
            break;
        if (seconds > 0 && i % 50 == 0 && !roomFor(folder, double(size) * 50))
            break;
        const qint64 fileStart = timer.nsecsElapsed();
        const QByteArray name
            = QFile::encodeName(QStringLiteral("%1/Bare_%2_w2448_h2048_pMono8.raw").arg(folder).arg(i));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return 0;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd, frame.data() + done, size - done);
            if (n <= 0) {
                ::close(fd);
                return 0;
            }
            done += size_t(n);
        }
        ::close(fd);
        if (stalls) {
            const qint64 end = timer.nsecsElapsed();
            const qint64 took = end - fileStart;
            stalls->longestNs = std::max(stalls->longestNs, took);
            if (took > stalls->slowNs)
                ++stalls->slow;
            ends.push_back(end);
            const size_t n = ends.size();
            if (n > size_t(BareStalls::kWindow)) {
                const double window
                    = BareStalls::kWindow / (double(end - ends[n - 1 - BareStalls::kWindow]) / 1e9);
                if (stalls->slowestWindowFps == 0 || window < stalls->slowestWindowFps)
                    stalls->slowestWindowFps = window;
            }
        }
    }
    const double took = double(timer.nsecsElapsed()) / 1e9;
    return i > 1 && took > 0 ? (i - 1) / took : 0;
}

// Copies a frame of `size` bytes into one of `records` records in turn,
// `rate` times a second, until `stop` is set (late copies are not made up
// for: the camera's frames would have been dropped before the queue).
void pacedQueueCopies(size_t size, unsigned records, double rate, const std::atomic<bool>& stop)
{
    std::vector<unsigned char> frame(size, 0x5a);
    std::vector<std::vector<unsigned char>> ring(std::max(1u, records), std::vector<unsigned char>(size));
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(rate, 1.0)));
    auto next = std::chrono::steady_clock::now();
    size_t i = 0;
    while (!stop.load(std::memory_order_relaxed)) {
        std::memcpy(ring[i++ % ring.size()].data(), frame.data(), size);
        benchmark::DoNotOptimize(ring.data());
        next += step;
        const auto now = std::chrono::steady_clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;
    }
}

void BM_RawCapture(benchmark::State& state)
{
    constexpr unsigned kW = 2448, kH = 2048;
    const float kRate = float(state.range(0));
    // The runs above 100 fps are half as long, to keep the whole program
    // bounded.
    const double length = envSeconds("SAVE_BENCH_SECONDS", 10.0) * (kRate > 100 ? 0.5 : 1.0);
    // At 100 fps the bare write writes the files the camera sends (100 a
    // second for the capture's length); above it, it writes for as long as
    // the capture writes, so that at the same rate both leave the same
    // amount of data to the kernel's write-back (a shorter write stays
    // under its thresholds and is not held back as the capture is).
    const int frames = int(100 * length);
    const double bareSeconds = kRate > 100 ? length : 0;
    const size_t frameBytes = size_t(kW) * kH;

    application();
    for (auto _ : state) {
        QTemporaryDir out(outputParent() + QStringLiteral("/save_bench-XXXXXX"));
        if (!out.isValid()) {
            state.SkipWithError("no temporary output folder");
            return;
        }
        if (!roomFor(out.path(), double(frames) * double(frameBytes))) {
            state.SkipWithError("not enough free disk space for the capture");
            return;
        }

        // The bare write runs before and after the capture (the disk's
        // write-back state drifts); its files go again each time.
        const QString bareFolder = out.filePath(QStringLiteral("bare"));
        // A file of the bare write that takes longer than the save queue's
        // records last at 100 fps is a pause a capture at that rate can
        // only ride out in its queue.
        BareStalls stalls;
        stalls.slowNs = qint64(queueRecords()) * 10'000'000;
        auto bareWrite = [&](BareStalls* into) {
            QDir().mkpath(bareFolder);
            syncFolder(out.path());
            const double rate = bareWriteRate(bareFolder, frames, frameBytes, bareSeconds, into);
            QDir(bareFolder).removeRecursively();
            syncFolder(out.path());
            return rate;
        };
        const double bareBefore = bareWrite(&stalls);
        if (bareBefore <= 0) {
            state.SkipWithError("bare write failed");
            return;
        }

        const QString captureFolder = out.filePath(QStringLiteral("capture"));
        QDir().mkpath(captureFolder);
        QLocalCfg* cfg = QLocalCfg::Instance();
        cfg->SetDataOutputFolder(captureFolder);
        cfg->SetImgSaveFormat(2);
        cfg->SetImgSaveMode(0);
        cfg->SetImgSaveSpanFrames(1);
        cfg->SetCheckImgSaveFixedFrames(false);
        cfg->SetImgSaveFileNameIndexType(1);
        cfg->SetImgSavePreFileName(QStringLiteral("Image_"));
        cfg->SetImgSaveBufferSize(queueRecords());

        Session session(1, "VKGM0001");
        if (session.error) {
            state.SkipWithError(session.error);
            return;
        }
        StopListener stops;
        QCameraTask* camera = session.camera;
        camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), kW);
        camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), kH);
        session.setRate(kRate);

        // The capture runs from the camera's first frame on.
        if (camera->SetImgSave(true) != 0) {
            state.SkipWithError("capture refused to start");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        if (camera->StartGrabbing() != 0) {
            state.SkipWithError("grabbing failed");
            return;
        }
        waitUntil([&] { return camera->GetRecvFrameNum() > 0; }, 5000);
        const qint64 firstFrameNs = timer.nsecsElapsed();
        // The writes are timed from the first frame to the moment the save
        // loop took the last record out of the queue.
        unsigned lastTaken = 0;
        qint64 lastTakenNs = firstFrameNs;
        // A capture that brings the shared disk below 2 GiB free is ended
        // here, long before the task's own check (twice a frame) would.
        bool lowDisk = false;
        QElapsedTimer roomCheck;
        roomCheck.start();
        auto watchTaken = [&] {
            if (!lowDisk && roomCheck.elapsed() >= 50) {
                roomCheck.restart();
                if (!roomFor(captureFolder, 0)) {
                    lowDisk = true;
                    camera->SetImgSave(false);
                }
            }
            _FRAME_BUF_INFO_ info;
            camera->GetBufferUsedInfo(info);
            if (info.nTakenCount != lastTaken) {
                lastTaken = info.nTakenCount;
                lastTakenNs = timer.nsecsElapsed();
            }
        };
        waitUntil(
            [&] {
                watchTaken();
                return timer.nsecsElapsed() - firstFrameNs >= qint64(length * 1e9);
            },
            int(length * 1000) + 1000);
        const unsigned sentInTime = camera->GetRecvFrameNum() + camera->GetLostFrameCount();
        const bool drained = session.quiesce(watchTaken);
        _FRAME_BUF_INFO_ queue;
        camera->GetBufferUsedInfo(queue);
        const unsigned received = camera->GetRecvFrameNum();
        const unsigned lost = camera->GetLostFrameCount();
        const bool stillCapturing = camera->IsCapturing() || lowDisk;
        const int saved = camera->SetImgSave(false);
        camera->StopGrabbing();

        const Written written = scanCapture(captureFolder, QStringLiteral("Image_"));
        QDir(captureFolder).removeRecursively();
        syncFolder(out.path());
        const double bareAfter = bareWrite(&stalls);
        // The bare write once more with the camera streaming at the same
        // rate beside it (and shown, where it is shown), nothing saved: what
        // the machine writes while the camera's frames cross its memory too.
        // Then with the queue's copy of each frame the camera sent beside it.
        double beside = 0;
        double besideCopies = 0;
        const double sentFps = double(sentInTime) / length;
        if (camera->StartGrabbing() == 0) {
            waitUntil([&] { return camera->GetRecvFrameNum() > 0; }, 5000);
            beside = bareWrite(nullptr);
            std::atomic<bool> stopCopies { false };
            std::thread copies([&] { pacedQueueCopies(frameBytes, queueRecords(), sentFps, stopCopies); });
            besideCopies = bareWrite(nullptr);
            stopCopies = true;
            copies.join();
            camera->StopGrabbing();
        }
        // Files a second throughout: every file has the frame's size.
        const double bare = bareAfter > 0 ? (bareBefore + bareAfter) / 2 : bareBefore;
        const double seconds = double(lastTakenNs - firstFrameNs) / 1e9;
        const double capture = written.files / seconds;
        const double mb = double(frameBytes) / 1e6;
        state.SetIterationTime(seconds);
        state.counters["capture_fps"] = capture;
        state.counters["capture_MBps"] = written.bytes / seconds / 1e6;
        state.counters["bare_fps"] = bare;
        state.counters["bare_MBps"] = bare * mb;
        state.counters["bare_before_MBps"] = bareBefore * mb;
        state.counters["bare_after_MBps"] = bareAfter * mb;
        state.counters["ratio"] = capture / bare;
        state.counters["camera_sent"] = received + lost;
        state.counters["camera_sent_fps"] = sentFps;
        state.counters["written"] = double(written.files);
        state.counters["saved_count"] = saved;
        state.counters["queue_dropped"] = queue.nDroppedCount;
        state.counters["missing_numbers"] = double(written.missing);
        state.counters["pipeline_lost"] = lost;
        state.counters["unwritten"] = double(received + lost) - double(written.files);
        state.counters["drained"] = drained;
        state.counters["stopped_early"] = !stillCapturing;
        state.counters["stopped_low_disk"] = lowDisk;
        state.counters["stop_code"] = stops.count ? stops.code : 0;
        state.counters["display"] = session.displayed();
        state.counters["queue_records"] = queueRecords();
        state.counters["bare_beside_stream_fps"] = beside;
        state.counters["ratio_beside_stream"] = beside > 0 ? capture / beside : 0;
        state.counters["bare_beside_stream_copies_fps"] = besideCopies;
        state.counters["ratio_beside_stream_copies"] = besideCopies > 0 ? capture / besideCopies : 0;
        state.counters["bare_longest_file_ms"] = double(stalls.longestNs) / 1e6;
        state.counters["bare_files_over_queue"] = stalls.slow;
        state.counters["bare_slowest_20_files_fps"] = stalls.slowestWindowFps;
    }
}
// 100 fps as asked of the product; 200 fps, below the mean rate of a bare
// write here, shows the frames a queue of the default size loses to the
// slower stretches of the disk; 1000 fps (the camera's highest setting,
// more than the virtual camera delivers) shows what the save path writes
// when the camera is not the limit.
BENCHMARK(BM_RawCapture)
    ->Arg(100)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

struct RecordStep {
    float rate = 0;
    unsigned sent = 0; // frames the camera numbered while recording
    double sentFps = 0; // their rate between the first and the last
    int inFile = -1; // frames cv::VideoCapture reads from the file
    unsigned dropped = 0; // overwritten in the save queue
    unsigned lost = 0; // never received by the pipeline
    unsigned droppedEarly = 0; // of them, dropped in the first second
    int startCode = 0, stopCode = 0, noticeCode = 0;
    bool keptUp = false;
};

int countFrames(const QString& path)
{
    cv::VideoCapture video(QFile::encodeName(path).toStdString());
    if (!video.isOpened())
        return -1;
    int frames = 0;
    while (video.grab())
        ++frames;
    return frames;
}

RecordStep recordAt(Session& session, const QString& path, float rate, double seconds, int type = 0)
{
    RecordStep step;
    step.rate = rate;
    QCameraTask* camera = session.camera;
    QLocalCfg* cfg = QLocalCfg::Instance();
    cfg->SetEnableFixedPlaybackSpeeed(true);
    cfg->SetFixedPlaybackSpeed(rate);
    StopListener stops;
    session.setRate(rate);
    // Armed before grabbing: the file takes every frame from the first.
    step.startCode = camera->StartRecord(path, type);
    if (step.startCode != 0)
        return step;
    camera->StartGrabbing();
    QElapsedTimer timer;
    timer.start();
    qint64 firstNs = -1, lastNs = -1;
    unsigned seen = 0;
    bool early = false;
    while (timer.elapsed() < qint64(seconds * 1000) + 200) {
        const unsigned now = camera->GetRecvFrameNum();
        if (now != seen) {
            if (firstNs < 0)
                firstNs = timer.nsecsElapsed();
            lastNs = timer.nsecsElapsed();
            seen = now;
        }
        if (firstNs >= 0 && timer.nsecsElapsed() - firstNs > qint64(seconds * 1e9))
            break;
        if (!early && firstNs >= 0 && timer.nsecsElapsed() - firstNs > qint64(1e9)) {
            _FRAME_BUF_INFO_ info;
            camera->GetBufferUsedInfo(info);
            step.droppedEarly = info.nDroppedCount;
            early = true;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(500);
    }
    session.quiesce();
    _FRAME_BUF_INFO_ queue;
    camera->GetBufferUsedInfo(queue);
    step.dropped = queue.nDroppedCount;
    step.lost = camera->GetLostFrameCount();
    step.sent = camera->GetRecvFrameNum() + step.lost;
    step.stopCode = camera->StopRecord();
    camera->StopGrabbing();
    pump(50);
    step.noticeCode = stops.count ? stops.code : 0;
    // The rate of the frames counted while watching, first to last.
    if (seen > 1 && lastNs > firstNs)
        step.sentFps = double(seen - 1) / (double(lastNs - firstNs) / 1e9);
    step.inFile = countFrames(path);
    step.keptUp = step.stopCode == 0 && step.noticeCode == 0 && step.inFile == int(step.sent)
        && step.dropped == 0 && step.lost == 0 && step.sentFps >= 0.97 * rate;
    QFile::remove(path);
    return step;
}

void BM_MjpegRecord(benchmark::State& state)
{
    const double seconds = envSeconds("SAVE_BENCH_RECORD_SECONDS", 3.0);
    const std::vector<float> rates = recordRates();
    for (auto _ : state) {
        QTemporaryDir out(outputParent() + QStringLiteral("/save_bench-XXXXXX"));
        if (!out.isValid()) {
            state.SkipWithError("no temporary output folder");
            return;
        }
        if (!roomFor(out.path(), 1024.0 * 1024 * 1024)) {
            state.SkipWithError("not enough free disk space for the recordings");
            return;
        }
        Session session(2, "VKGC0002");
        if (session.error) {
            state.SkipWithError(session.error);
            return;
        }
        QLocalCfg::Instance()->SetImgSaveBufferSize(queueRecords());
        QCameraTask* camera = session.camera;
        camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), 1920);
        camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), 1200);

        QElapsedTimer total;
        total.start();
        float best = 0, bestSteady = 0;
        bool failedOnce = false, steadyFailedOnce = false;
        for (float rate : rates) {
            const QString path = out.filePath(QStringLiteral("Video_%1.avi").arg(double(rate)));
            const RecordStep step = recordAt(session, path, rate, seconds);
            std::string key = QStringLiteral("%1fps_").arg(double(rate)).toStdString();
            for (int again = 2; state.counters.count(key + "sent"); ++again)
                key = QStringLiteral("%1fps_%2_").arg(double(rate)).arg(again).toStdString();
            state.counters[key + "sent"] = step.sent;
            state.counters[key + "sent_fps"] = step.sentFps;
            state.counters[key + "in_file"] = step.inFile;
            state.counters[key + "queue_dropped"] = step.dropped;
            state.counters[key + "dropped_in_1st_s"] = step.droppedEarly;
            state.counters[key + "kept_up"] = step.keptUp;
            if (step.startCode || step.stopCode || step.noticeCode)
                state.counters[key + "code"] = double(unsigned(step.startCode ? step.startCode
                        : step.stopCode                                       ? step.stopCode
                                                                              : step.noticeCode));
            if (step.keptUp && !failedOnce)
                best = rate;
            // The same, forgiving drops in the first second of the file.
            const bool steady = step.stopCode == 0 && step.noticeCode == 0 && step.inFile >= 0
                && unsigned(step.inFile) + step.droppedEarly == step.sent && step.lost == 0
                && step.sentFps >= 0.97 * rate;
            if (steady && !steadyFailedOnce)
                bestSteady = rate;
            if (!steady)
                steadyFailedOnce = true;
            if (!step.keptUp)
                failedOnce = true;
        }
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
        state.counters["highest_kept_fps"] = best;
        state.counters["highest_kept_after_1st_s_fps"] = bestSteady;
        state.counters["queue_records"] = queueRecords();
        state.counters["display"] = session.displayed();
    }
}
BENCHMARK(BM_MjpegRecord)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A few distinct frames of the camera, frame bytes only, as the recorder
// hands them to the image library.
std::vector<QByteArray> sampleFrames(Session& session, int count)
{
    QCameraTask* camera = session.camera;
    std::vector<QByteArray> frames;
    session.setRate(30);
    if (camera->StartGrabbing() != 0)
        return frames;
    unsigned last = 0;
    waitUntil(
        [&] {
            _LUMO_FRAME_INFO_ info {};
            if (camera->GetFrameInfo(info) && info.nFrameNum != last) {
                const QByteArray copy = camera->CopyCurrentFrame();
                if (copy.size() >= int(info.nFrameLen)) {
                    frames.push_back(copy.left(int(info.nFrameLen)));
                    last = info.nFrameNum;
                }
            }
            return int(frames.size()) >= count;
        },
        10000);
    camera->StopGrabbing();
    return frames;
}

// Opens the bare encoder on the path with the parameters a recording of
// this camera gets.
bool startBareEncoder(QDataProcessManager& encoder, const QString& path, int type,
    VeskGvspPixelType pixelType, int width, int height, float rate)
{
    encoder.CreateHandle();
    _VESK_RECORD_PARAM_ param {};
    param.enPixelType = QDataProcessManager::GetConvertPixelFormat(pixelType);
    param.nWidth = static_cast<unsigned short>(width);
    param.nHeight = static_cast<unsigned short>(height);
    param.fFrameRate = rate;
    param.nBitRate = static_cast<int>(40 / 100.0 * 8036 + 128);
    param.enRecordFormat = type == 0 ? VESK_RECORD_AVI : VESK_RECORD_MP4;
    const QByteArray utf8 = path.toUtf8();
    std::memcpy(param.strFilePath, utf8.constData(), size_t(utf8.size()));
    return encoder.StartRecord(param, type, path) == 0;
}

// The bare encoder: the image library through a processing adapter of its
// own, fed the sampled frames one after the other for `seconds`, with the
// parameters a recording of this camera gets.
double bareEncodeFps(const QString& path, int type, VeskGvspPixelType pixelType, int width, int height,
    float rate, const std::vector<QByteArray>& frames, double seconds, double* firstFrameMs = nullptr)
{
    if (frames.empty())
        return 0;
    QDataProcessManager encoder(-9000);
    if (!startBareEncoder(encoder, path, type, pixelType, width, height, rate))
        return 0;
    QElapsedTimer timer;
    timer.start();
    qint64 count = 0;
    while (timer.nsecsElapsed() < qint64(seconds * 1e9)) {
        QByteArray& frame = const_cast<QByteArray&>(frames[size_t(count) % frames.size()]);
        if (encoder.SaveRecord(reinterpret_cast<unsigned char*>(frame.data()), unsigned(frame.size())) != 0)
            break;
        if (count == 0 && firstFrameMs)
            *firstFrameMs = double(timer.nsecsElapsed()) / 1e6;
        ++count;
    }
    const double took = double(timer.nsecsElapsed()) / 1e9;
    encoder.StopRecord();
    QFile::remove(path);
    return took > 0 ? double(count) / took : 0;
}

// The bare encoder (opened as bareEncodeFps opens it, for encoderRate) fed
// at `rate` by a thread of its own through `depth` records, as a recording
// is fed from the camera through the save queue and the camera's own
// buffers: a frame that finds every record waiting takes the oldest one's
// place (dropped). The frames fed, dropped and encoded, and the encoder's
// longest single call.
struct PacedBare {
    unsigned sent = 0;
    unsigned dropped = 0;
    unsigned encoded = 0;
    double longestCallMs = 0;
};

PacedBare bareEncodePaced(const QString& path, int type, VeskGvspPixelType pixelType, int width, int height,
    float encoderRate, float rate, const std::vector<QByteArray>& frames, int depth, double seconds)
{
    PacedBare out;
    if (frames.empty() || rate <= 0 || depth < 1)
        return out;
    QDataProcessManager encoder(-9001);
    if (!startBareEncoder(encoder, path, type, pixelType, width, height, encoderRate))
        return out;
    std::mutex mutex;
    std::condition_variable wake;
    int waiting = 0;
    bool fed = false;
    std::thread feeder([&] {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const std::chrono::duration<double> period(1.0 / rate);
        for (unsigned n = 0; n * period.count() < seconds; ++n) {
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(period * n));
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++out.sent;
                if (waiting == depth)
                    ++out.dropped;
                else
                    ++waiting;
            }
            wake.notify_one();
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            fed = true;
        }
        wake.notify_one();
    });
    for (size_t k = 0;; ++k) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return waiting > 0 || fed; });
            if (waiting == 0)
                break;
        }
        QByteArray& frame = const_cast<QByteArray&>(frames[k % frames.size()]);
        QElapsedTimer call;
        call.start();
        const bool ok
            = encoder.SaveRecord(reinterpret_cast<unsigned char*>(frame.data()), unsigned(frame.size())) == 0;
        out.longestCallMs = std::max(out.longestCallMs, double(call.nsecsElapsed()) / 1e6);
        std::lock_guard<std::mutex> lock(mutex);
        --waiting;
        out.encoded += ok ? 1 : 0;
    }
    feeder.join();
    encoder.StopRecord();
    QFile::remove(path);
    return out;
}

// bareEncodePaced on a thread of its own while the camera streams at the
// same rate through the program's pipeline, not recording, and this thread
// serves the events as a recording's does: the camera's and the pipeline's
// own work on the same cores, without the recorder.
PacedBare pacedBesideStream(Session& session, const QString& path, int type, VeskGvspPixelType pixelType,
    int width, int height, float rate, const std::vector<QByteArray>& frames, int depth, double seconds)
{
    QCameraTask* camera = session.camera;
    session.setRate(rate);
    camera->StartGrabbing();
    PacedBare out;
    std::atomic<bool> done { false };
    std::thread encoder([&] {
        out = bareEncodePaced(path, type, pixelType, width, height, rate, rate, frames, depth, seconds);
        done = true;
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(500);
    }
    encoder.join();
    session.quiesce();
    camera->StopGrabbing();
    pump(50);
    return out;
}

// BM_Record/<type>/<width>/<mono>: AVI (0) or MP4 (1) recordings of the
// BayerRG8 colour camera (mono 0; it goes up to 160 fps) or the Mono8 camera
// (mono 1; up to 1000 fps) at 1920 x 1200 or 640 x 480, with the save queue of the program's
// default size. The bare encoder's rate E is measured first, in the same
// run (before and after the recordings, their mean is the baseline); then
// the camera is set to 0.9 E (or as fast as it goes, when that is less)
// and recorded twice from its first frame on: one second (the first-second
// case: the frames the camera sent in a recording's first second against
// the frames in its file) and SAVE_BENCH_RECORD_SECONDS. Every frame sent
// must be in the file.
void BM_Record(benchmark::State& state)
{
    const int type = int(state.range(0));
    const int width = int(state.range(1));
    const int height = width >= 1920 ? 1200 : 480;
    const double seconds = envSeconds("SAVE_BENCH_RECORD_SECONDS", 3.0);
    const char* ext = type == 0 ? "avi" : "mp4";
    const bool mono = state.range(2) != 0;
    for (auto _ : state) {
        QTemporaryDir out(outputParent() + QStringLiteral("/save_bench-XXXXXX"));
        if (!out.isValid() || !roomFor(out.path(), 1024.0 * 1024 * 1024)) {
            state.SkipWithError("no room for the recordings");
            return;
        }
        Session session(3, mono ? "VKGM0001" : "VKGC0002");
        if (session.error) {
            state.SkipWithError(session.error);
            return;
        }
        QLocalCfg* cfg = QLocalCfg::Instance();
        cfg->SetImgSaveBufferSize(queueRecords());
        cfg->SetVideoQuality(40);
        QCameraTask* camera = session.camera;
        camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), width);
        camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), height);
        const std::vector<QByteArray> frames = sampleFrames(session, 8);
        const VeskGvspPixelType pixelType = camera->GetCurrentPixelType();
        const QString barePath = out.filePath(QStringLiteral("bare.%1").arg(QLatin1String(ext)));
        double firstFrameMs = 0;
        // 2 s of the bare encoder flat out, less when the recordings are shorter.
        const double bareSeconds = std::min(2.0, seconds);
        const double bareBefore
            = bareEncodeFps(barePath, type, pixelType, width, height, 30, frames, bareSeconds, &firstFrameMs);
        if (bareBefore <= 0) {
            state.SkipWithError(frames.empty() ? "no frames sampled" : "bare encoder failed");
            return;
        }
        // The camera's own ceiling, where it is below 0.9 E, is the limit.
        _VESKCC_FLOATVALUE_T range {};
        camera->GetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), &range);
        const float ceiling = range.fMax > 0 ? range.fMax : 1000.0f;
        const float target = std::min(float(0.9 * bareBefore), ceiling);
        const RecordStep first = recordAt(
            session, out.filePath(QStringLiteral("first.%1").arg(QLatin1String(ext))), target, 1.0, type);
        const RecordStep steady = recordAt(session,
            out.filePath(QStringLiteral("steady.%1").arg(QLatin1String(ext))), target, seconds, type);
        // The same rate and length through as many records as the recording
        // had (the save queue and the camera's buffers) into the bare
        // encoder, opened for that rate as the recording's is: where it
        // drops too, the encoder's own pauses are the limit.
        const int depth = queueRecords() + cfg->GetSDKBufferSize();
        const PacedBare paced = bareEncodePaced(
            barePath, type, pixelType, width, height, target, target, frames, depth, seconds + 1);
        // And through the save queue's records alone, as if the camera's
        // buffers took no frame that finds the queue full (the view and the
        // processing hold some of them): between this and the above lies
        // what the recording can have.
        const PacedBare queueOnly = bareEncodePaced(
            barePath, type, pixelType, width, height, target, target, frames, queueRecords(), seconds + 1);
        // And again beside the camera streaming at that rate: where this
        // drops as the recording does, the camera's own work on the same
        // machine is the limit, not the recorder.
        const PacedBare beside = pacedBesideStream(
            session, barePath, type, pixelType, width, height, target, frames, depth, seconds + 1);
        const double bareAfter
            = bareEncodeFps(barePath, type, pixelType, width, height, 30, frames, bareSeconds);
        const double bare = bareAfter > 0 ? (bareBefore + bareAfter) / 2 : bareBefore;
        state.SetIterationTime(seconds + 1);
        state.counters["bare_fps"] = bare;
        state.counters["bare_before_fps"] = bareBefore;
        // The encoder's own start-up: its first frame takes this long.
        state.counters["bare_first_frame_ms"] = firstFrameMs;
        state.counters["bare_after_fps"] = bareAfter;
        state.counters["asked_fps"] = target;
        state.counters["camera_ceiling_fps"] = ceiling;
        auto report = [&](const char* key, const RecordStep& step) {
            const std::string k(key);
            state.counters[k + "sent"] = step.sent;
            state.counters[k + "sent_fps"] = step.sentFps;
            state.counters[k + "sent_per_bare"] = step.sentFps / bare;
            state.counters[k + "in_file"] = step.inFile;
            state.counters[k + "queue_dropped"] = step.dropped;
            state.counters[k + "pipeline_lost"] = step.lost;
            state.counters[k + "kept_all"] = step.inFile == int(step.sent) && step.sent > 0;
            if (step.startCode || step.stopCode || step.noticeCode)
                state.counters[k + "code"] = double(unsigned(step.startCode ? step.startCode
                        : step.stopCode                                     ? step.stopCode
                                                                            : step.noticeCode));
        };
        report("first_second_", first);
        report("steady_", steady);
        state.counters["queue_records"] = queueRecords();
        state.counters["paced_depth"] = depth;
        state.counters["paced_bare_sent"] = paced.sent;
        state.counters["paced_bare_dropped"] = paced.dropped;
        state.counters["paced_bare_encoded"] = paced.encoded;
        state.counters["bare_longest_call_ms"] = paced.longestCallMs;
        state.counters["paced_queue_only_dropped"] = queueOnly.dropped;
        state.counters["paced_queue_only_sent"] = queueOnly.sent;
        state.counters["paced_beside_stream_sent"] = beside.sent;
        state.counters["paced_beside_stream_dropped"] = beside.dropped;
        state.counters["paced_beside_stream_encoded"] = beside.encoded;
        state.counters["beside_stream_longest_call_ms"] = beside.longestCallMs;
        state.counters["display"] = session.displayed();
    }
}
BENCHMARK(BM_Record)
    ->Args({ 0, 1920, 0 })
    ->Args({ 1, 1920, 0 })
    ->Args({ 0, 640, 0 })
    ->Args({ 1, 640, 0 })
    ->Args({ 0, 1920, 1 })
    ->Args({ 1, 1920, 1 })
    ->Args({ 0, 640, 1 })
    ->Args({ 1, 640, 1 })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The mean display rate over `ms`, sampled every 100 ms after a settling
// second.
double meanRenderRate(QCameraTask* camera, int ms)
{
    pump(1000);
    double sum = 0;
    int samples = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        pump(100);
        sum += camera->GetActualRenderRate();
        ++samples;
    }
    return samples ? sum / samples : 0;
}

// BM_LiveViewWhileRecording: the 2448 x 2048 camera at 30 fps shown live
// (needs DISPLAY), its display rate without and then with an AVI
// recording running; the ratio is the figure.
void BM_LiveViewWhileRecording(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir out(outputParent() + QStringLiteral("/save_bench-XXXXXX"));
        if (!out.isValid() || !roomFor(out.path(), 1024.0 * 1024 * 1024)) {
            state.SkipWithError("no room for the recording");
            return;
        }
        Session session(4, "VKGM0001");
        if (session.error) {
            state.SkipWithError(session.error);
            return;
        }
        if (!session.displayed()) {
            state.SkipWithError("no display");
            return;
        }
        QLocalCfg::Instance()->SetImgSaveBufferSize(queueRecords());
        QLocalCfg::Instance()->SetEnableFixedPlaybackSpeeed(false);
        QCameraTask* camera = session.camera;
        camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), 2448);
        camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), 2048);
        session.setRate(30);
        StopListener stops;
        camera->StartGrabbing();
        const double bare = meanRenderRate(camera, 3000);
        const float cameraBare = camera->GetActualFrameRate();
        const QString path = out.filePath(QStringLiteral("live.avi"));
        const int start = camera->StartRecord(path, 0);
        const double recording = meanRenderRate(camera, 3000);
        const float cameraRecording = camera->GetActualFrameRate();
        _FRAME_BUF_INFO_ queue;
        camera->GetBufferUsedInfo(queue);
        camera->StopRecord();
        camera->StopGrabbing();
        state.SetIterationTime(8);
        state.counters["display_fps"] = bare;
        state.counters["display_recording_fps"] = recording;
        state.counters["ratio"] = bare > 0 ? recording / bare : 0;
        state.counters["camera_fps"] = cameraBare;
        state.counters["camera_recording_fps"] = cameraRecording;
        state.counters["queue_dropped"] = queue.nDroppedCount;
        state.counters["start_code"] = start;
        state.counters["stop_code"] = stops.count ? stops.code : 0;
    }
}
BENCHMARK(BM_LiveViewWhileRecording)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
