// Recording of a grabbing camera over the virtual cameras: the rules that
// decide whether and how a recording starts, what reaches the image library,
// the files left behind, and whole recordings read back with OpenCV.

#include "CameraTaskFixture.h"
#include "TestWait.h"

#include <IVeskListen.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QRenderManager.h>
#include <VeskCommonTypes.h>
#include <VeskListenTools.h>

#include <VeskCameraSim.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <opencv2/videoio.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

using namespace CameraTaskFixture;

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker; JPEG frames are decoded through OpenCV, whose GDAL
// plug-in takes its two inner locks in either order.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n"
           "race:libavcodec.so\nrace:libavformat.so\nrace:libavutil.so\n";
}

namespace {

constexpr unsigned kGigE = LUMO_INTERFACE_GIGE;
constexpr int kAvi = 0;
constexpr int kMp4 = 1;
constexpr int kRaw = 2;

// Stop notices (bus event 4) as the task sends them from its threads.
class StopNotices : public IVeskListen {
public:
    void notify(int event, void* data) override
    {
        if (event != 4 || !data)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_codes.push_back(static_cast<_STOP_RECORD_INFO_*>(data)->nErrorCode);
        m_fromReading.push_back(static_cast<_STOP_RECORD_INFO_*>(data)->bFromReading);
    }
    bool has(int code)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = 0; i < m_codes.size(); ++i) {
            if (m_codes[i] == code && m_fromReading[i])
                return true;
        }
        return false;
    }
    size_t count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_codes.size();
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_codes;
    std::vector<bool> m_fromReading;
};

int countVideoFrames(const QString& path, int* width = nullptr, int* height = nullptr)
{
    cv::VideoCapture video(path.toStdString(), cv::CAP_FFMPEG);
    if (!video.isOpened())
        return -1;
    int frames = 0;
    cv::Mat image;
    while (video.read(image)) {
        if (width)
            *width = image.cols;
        if (height)
            *height = image.rows;
        ++frames;
    }
    return frames;
}

class CameraRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSdk();
        ASSERT_TRUE(m_dir.isValid());
        QLocalCfg* cfg = QLocalCfg::Instance();
        cfg->SetSDKBufferSize(5);
        cfg->SetDisplayRate(30);
        cfg->SetVideoQuality(40);
        cfg->SetEnableFixedPlaybackSpeeed(false);
        cfg->SetFixedPlaybackSpeed(25.0f);
        cfg->SetImgSaveBufferSize(3);
        QCameraTask::Hooks hooks;
        StopNotices* notices = &m_notices;
        hooks.notifyListeners = [notices](int event, void* data) { notices->notify(event, data); };
        QCameraTask::SetHooks(hooks);
        VeskListenTools::instance()->addListener(&m_notices, 1);
    }
    void TearDown() override
    {
        if (m_camera && m_camera->IsRecording())
            m_camera->StopRecord();
        if (m_camera && m_camera->IsShotting())
            m_camera->StopGrabbing();
        m_task.reset();
        m_camera = nullptr;
        VeskListenTools::instance()->removeListener(&m_notices);
        QCameraTask::SetHooks(QCameraTask::Hooks());
        VeskSim_ClearFaults();
    }

    // Connects a camera with a small region, triggered by software.
    QCameraTask* open(const char* serial, int width = 64, int height = 48)
    {
        m_task = makeTask(++s_nextId, kGigE, serial);
        if (!m_task || m_task->_ConnectCamera(0) != 0)
            return nullptr;
        m_camera = m_task->_CameraTak();
        m_camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), width);
        m_camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), height);
        m_camera->SetEnumerationNodePropertyValue(QStringLiteral("TriggerSource"), 1);
        m_camera->SetEnumerationNodePropertyValue(QStringLiteral("TriggerMode"), 1);
        m_camera->SetDisplayWnd(kWindow, 200, 100);
        m_camera->RenderManager()->SetDisplayRectWaitMs(0);
        return m_camera;
    }
    void setResultingRate(float rate)
    {
        m_camera->SetBooleanNodePropertyValue(QStringLiteral("AcquisitionFrameRateEnable"), true);
        m_camera->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), rate);
    }
    // One triggered frame, processed.
    bool trigger()
    {
        const unsigned before = m_camera->GetRecvFrameNum();
        if (!m_camera->SetCommandNodePropertyValue(QStringLiteral("TriggerSoftware")))
            return false;
        return TestWait::until(
            [&] { return m_camera->GetRecvFrameNum() > before && m_camera->IsHaveFrameData(); }, 8000);
    }
    unsigned takenFrames()
    {
        _FRAME_BUF_INFO_ info;
        m_camera->GetBufferUsedInfo(info);
        return info.nTakenCount;
    }
    // One triggered frame, taken by the save loop into the recording.
    bool recordOne()
    {
        const unsigned before = takenFrames();
        if (!trigger()) {
            ADD_FAILURE() << "the triggered frame was not received (" << m_camera->GetRecvFrameNum()
                          << " frames so far)";
            return false;
        }
        if (!TestWait::until([&] { return takenFrames() > before || !m_camera->IsRecording(); }, 8000)) {
            ADD_FAILURE() << "the save loop did not take the frame (" << takenFrames() << " taken, " << before
                          << " before)";
            return false;
        }
        return true;
    }
    // Grabbing with one frame processed, so that a recording started now
    // knows the frame size.
    bool grabOneFrame() { return m_camera->StartGrabbing() == 0 && trigger(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QStringList filesInDir() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    StopNotices m_notices;
    std::unique_ptr<QCameraBasicTask> m_task;
    QCameraTask* m_camera = nullptr;
    static long s_nextId;
};
long CameraRecord::s_nextId = 400;

} // namespace

TEST_F(CameraRecord, IsRefusedBeforeAnythingIsArmed)
{
    // Not connected yet.
    m_task = makeTask(++s_nextId, kGigE, "VKGM0001");
    ASSERT_TRUE(m_task);
    ASSERT_EQ(m_task->_ConnectCamera(0), 0u);
    m_camera = m_task->_CameraTak();
    ASSERT_EQ(m_camera->DisConnectCamera(), 0u);
    EXPECT_EQ(m_camera->StartRecord(file("a.avi"), kAvi), 0x70000001);
    EXPECT_FALSE(m_camera->IsRecording());
    EXPECT_TRUE(filesInDir().isEmpty());
    m_task.reset();

    ASSERT_TRUE(open("VKGM0001"));
    // The library keeps 255 bytes of path and its terminating zero: counted
    // in UTF-8, so a path that is short in characters can still be too long.
    const QString base = m_dir.path() + QStringLiteral("/");
    const int room = 255 - base.toUtf8().size() - 4;
    ASSERT_GT(room, 10);
    const QString fits = base + QString(room, QLatin1Char('f')) + QStringLiteral(".avi");
    ASSERT_EQ(fits.toUtf8().size(), 255);
    QString wide = base + QString(room / 2 + 1, QChar(0x00e9)) + QStringLiteral(".avi");
    ASSERT_LT(wide.size(), 256);
    ASSERT_GT(wide.toUtf8().size(), 255);

    struct Case {
        const char* what;
        QString path;
        int expected;
    };
    const Case cases[] = {
        { "empty path", QString(), 0x70000004 },
        { "missing folder", file("missing/sub/a.avi"), 0x70000019 },
        { "256 bytes", fits.left(fits.size() - 4) + QStringLiteral("g.avi"), 0x7000001f },
        { "two-byte characters", wide, 0x7000001f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m_camera->StartRecord(c.path, kAvi), c.expected);
        EXPECT_FALSE(m_camera->IsRecording());
        EXPECT_EQ(m_camera->GetRecordType(), 3);
        EXPECT_TRUE(filesInDir().isEmpty());
    }
    // Exactly 255 bytes is taken, and handed over whole.
    EXPECT_EQ(m_camera->StartRecord(fits, kAvi), 0);
    EXPECT_TRUE(m_camera->IsRecording());
    EXPECT_EQ(m_camera->saveRecordPath(), fits);
    EXPECT_EQ(m_camera->StopRecord(), 0x70000018);
    EXPECT_TRUE(filesInDir().isEmpty());
}

TEST_F(CameraRecord, VideoNeedsAFrameSizeWithinTheEncoderLimitsRawDoesNot)
{
    struct Case {
        int width;
        int height;
        int type;
        int expected;
    };
    const Case cases[] = {
        { 64, 16, kMp4, 0x70000020 },
        { 64, 16, kAvi, 0x70000020 },
        { 64, 16, kRaw, 0 },
        { 32, 32, kMp4, 0 },
        { 16, 48, kAvi, 0x70000020 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " type " << c.type);
        ASSERT_TRUE(open("VKGM0001", c.width, c.height));
        ASSERT_TRUE(grabOneFrame());
        const QString path = file(QStringLiteral("size.%1").arg(c.type == kRaw ? "raw" : "vid"));
        EXPECT_EQ(m_camera->StartRecord(path, c.type), c.expected);
        EXPECT_EQ(m_camera->IsRecording(), c.expected == 0);
        if (c.expected == 0) {
            EXPECT_EQ(m_camera->GetLastRecordParam().nHeight, c.height);
            m_camera->StopRecord();
        } else {
            EXPECT_FALSE(QFileInfo::exists(path));
        }
        m_camera->StopGrabbing();
        m_task.reset();
        m_camera = nullptr;
    }
}

TEST_F(CameraRecord, HandsBitRateFormatTypeAndPathToTheLibrary)
{
    struct Case {
        const char* serial;
        int quality;
        int type;
        int bitRate;
        int format;
        int pixelType;
    };
    const Case cases[] = {
        { "VKGM0001", 40, kAvi, 3342, 1, 0 }, { "VKGM0001", 100, kMp4, 8164, 0, 0 },
        { "VKGM0001", 0, kRaw, 128, 0, 0 }, { "VKGC0002", 55, kAvi, 4547, 1, 6 }, // BayerRG8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.serial << " quality " << c.quality);
        QLocalCfg::Instance()->SetVideoQuality(c.quality);
        ASSERT_TRUE(open(c.serial));
        ASSERT_TRUE(grabOneFrame());
        const QString path = file(QStringLiteral("q%1.bin").arg(c.quality));
        ASSERT_EQ(m_camera->StartRecord(path, c.type), 0);
        EXPECT_EQ(m_camera->GetRecordType(), c.type);
        const _VESK_RECORD_PARAM_ param = m_camera->GetLastRecordParam();
        EXPECT_EQ(param.nBitRate, c.bitRate);
        EXPECT_EQ(param.enRecordFormat, c.format);
        EXPECT_EQ(param.enPixelType, c.pixelType);
        EXPECT_EQ(param.nWidth, 64);
        EXPECT_EQ(param.nHeight, 48);
        EXPECT_EQ(QString::fromUtf8(param.strFilePath), path);
        // No frame reached the file: it is removed again.
        EXPECT_EQ(m_camera->StopRecord(), 0x70000018);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(m_camera->GetRecordType(), 3);
        EXPECT_TRUE(m_camera->saveRecordPath().isEmpty());
        m_camera->StopGrabbing();
        m_task.reset();
        m_camera = nullptr;
    }
}

TEST_F(CameraRecord, FixedPlaybackSpeedOverridesAndTooLowARateIsRefused)
{
    struct Case {
        float fixed;
        int expected;
    };
    const Case cases[] = {
        { 12.5f, 0 },
        { 0.001f, 0 },
        { 0.0001f, 0x7000001a },
        { 0.0f, 0x7000001a },
        { -5.0f, 0x7000001a },
    };
    ASSERT_TRUE(open("VKGM0001"));
    setResultingRate(40.0f);
    ASSERT_TRUE(grabOneFrame());
    QLocalCfg::Instance()->SetEnableFixedPlaybackSpeeed(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixed);
        QLocalCfg::Instance()->SetFixedPlaybackSpeed(c.fixed);
        const QString path = file(QStringLiteral("rate.avi"));
        EXPECT_EQ(m_camera->StartRecord(path, kAvi), c.expected);
        EXPECT_EQ(m_camera->IsRecording(), c.expected == 0);
        if (c.expected == 0) {
            EXPECT_FLOAT_EQ(m_camera->GetLastRecordParam().fFrameRate, c.fixed);
            EXPECT_EQ(m_camera->StopRecord(), 0x70000018);
        }
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

TEST_F(CameraRecord, StartedWhileGrabbingUsesTheMeasuredRate)
{
    ASSERT_TRUE(open("VKGM0001"));
    setResultingRate(77.0f);
    ASSERT_EQ(m_camera->StartGrabbing(), 0u);
    // Before the first second of frames nothing is measured yet: the
    // camera's own rate stands in.
    ASSERT_TRUE(trigger());
    ASSERT_EQ(m_camera->GetActualFrameRate(), 0.0f);
    ASSERT_EQ(m_camera->StartRecord(file("early.raw"), kRaw), 0);
    EXPECT_NEAR(m_camera->GetLastRecordParam().fFrameRate, 77.0f, 0.01f);
    EXPECT_EQ(m_camera->StopRecord(), 0x70000018);
    // About ten triggered frames a second for a little over a second give a
    // measured rate well away from the camera's own 77.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1300 || m_camera->GetActualFrameRate() <= 0.0f) {
        ASSERT_TRUE(trigger());
        QThread::msleep(90);
        ASSERT_LT(timer.elapsed(), 8000);
    }
    const float measured = m_camera->GetActualFrameRate();
    ASSERT_GT(measured, 1.0f);
    ASSERT_LT(measured, 40.0f);
    ASSERT_EQ(m_camera->StartRecord(file("measured.raw"), kRaw), 0);
    EXPECT_FLOAT_EQ(m_camera->GetLastRecordParam().fFrameRate, measured);
    EXPECT_EQ(m_camera->StopRecord(), 0x70000018);
}

TEST_F(CameraRecord, StoppedBeforeItsFirstFrameLeavesNoFile)
{
    for (int type : { kAvi, kMp4, kRaw }) {
        SCOPED_TRACE(type);
        const QString extension = QString::fromLatin1(type == kAvi ? ".avi" : type == kMp4 ? ".mp4" : ".raw");
        ASSERT_TRUE(open("VKGM0001"));
        // Armed before grabbing: nothing has touched the path yet, so a file
        // the user already had there stays.
        const QString armed = file(QStringLiteral("armed") + extension);
        {
            QFile old(armed);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("kept");
        }
        ASSERT_EQ(m_camera->StartRecord(armed, type), 0);
        EXPECT_TRUE(m_camera->IsRecording());
        EXPECT_EQ(m_camera->saveRecordPath(), armed);
        EXPECT_EQ(m_camera->StopRecord(), 0x70000018);
        EXPECT_FALSE(m_camera->IsRecording());
        EXPECT_TRUE(m_camera->saveRecordPath().isEmpty());
        EXPECT_EQ(QFileInfo(armed).size(), 4);
        ASSERT_TRUE(QFile::remove(armed));

        // Started while grabbing: the file is open, but no frame comes.
        ASSERT_TRUE(grabOneFrame());
        const QString started = file(QStringLiteral("started") + extension);
        ASSERT_EQ(m_camera->StartRecord(started, type), 0);
        EXPECT_TRUE(QFileInfo::exists(started) || type != kRaw);
        EXPECT_EQ(m_camera->StopRecord(), 0x70000018);
        EXPECT_TRUE(filesInDir().isEmpty()) << filesInDir().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(m_camera->GetRecordType(), 3);
        m_camera->StopGrabbing();
        m_task.reset();
        m_camera = nullptr;
    }
}

TEST_F(CameraRecord, AFailedLibraryStartLeavesNothingArmedAndNoFile)
{
    ASSERT_TRUE(open("VKGM0001"));
    ASSERT_TRUE(grabOneFrame());
    // A folder where the file should go: neither the library nor the raw
    // writer can open it.
    for (int type : { kAvi, kMp4, kRaw }) {
        SCOPED_TRACE(type);
        const QString blocked = file(QStringLiteral("blocked.%1")
                                         .arg(type == kAvi      ? "avi"
                                                 : type == kMp4 ? "mp4"
                                                                : "raw"));
        ASSERT_TRUE(QDir().mkpath(blocked));
        EXPECT_EQ(m_camera->StartRecord(blocked, type), 0x70000001);
        EXPECT_FALSE(m_camera->IsRecording());
        EXPECT_TRUE(QFileInfo(blocked).isDir());
        EXPECT_TRUE(QDir(blocked).isEmpty());
        EXPECT_TRUE(filesInDir().isEmpty()) << filesInDir().join(QLatin1Char(' ')).toStdString();
    }
    // The camera still records afterwards.
    EXPECT_EQ(m_camera->StartRecord(file("after.raw"), kRaw), 0);
    EXPECT_EQ(m_camera->StopRecord(), 0x70000018);
}

// ---- whole recordings through the save loop ------------------------------

TEST_F(CameraRecord, ArmedBeforeGrabbingRecordsEveryFrameAtTheCamerasRate)
{
    struct Case {
        const char* serial;
        int type;
        const char* name;
    };
    const Case cases[] = {
        { "VKGM0001", kAvi, "mono.avi" },
        { "VKGC0002", kMp4, "colour.mp4" },
        { "VKGC0002", kAvi, "colour.avi" },
    };
    constexpr int kFrames = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(c.serial));
        setResultingRate(37.0f);
        const QString path = file(QString::fromLatin1(c.name));
        ASSERT_EQ(m_camera->StartRecord(path, c.type), 0);
        ASSERT_EQ(m_camera->StartGrabbing(), 0u);
        // The camera waits for its trigger: the encoder was started from
        // the camera's settings before the first frame, which then costs
        // nothing to open it.
        EXPECT_EQ(takenFrames(), 0u);
        EXPECT_EQ(m_camera->GetLastRecordParam().nWidth, 64u);
        for (int i = 0; i < kFrames; ++i)
            ASSERT_TRUE(recordOne()) << "frame " << i;
        EXPECT_TRUE(m_camera->IsRecording());
        EXPECT_NEAR(m_camera->GetLastRecordParam().fFrameRate, 37.0f, 0.01f);
        EXPECT_EQ(m_camera->StopRecord(), 0);
        int width = 0;
        int height = 0;
        EXPECT_EQ(countVideoFrames(path, &width, &height), kFrames);
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 48);
        m_camera->StopGrabbing();
        m_task.reset();
        m_camera = nullptr;
    }
}

TEST_F(CameraRecord, StartedBeforeATriggeredCamerasFirstFrameWaitsForIt)
{
    ASSERT_TRUE(open("VKGM0001"));
    setResultingRate(20.0f);
    ASSERT_EQ(m_camera->StartGrabbing(), 0u);
    // Grabbing, but the trigger has not come: no size and no rate yet.
    const QString path = file("waiting.avi");
    ASSERT_EQ(m_camera->StartRecord(path, kAvi), 0);
    EXPECT_TRUE(m_camera->IsRecording());
    EXPECT_EQ(m_camera->GetLastRecordParam().nBitRate, 0);
    // A frame the pull loop was already waiting for when the recording
    // started goes back unprocessed: trigger until one reaches the file.
    for (int i = 0; i < 20 && takenFrames() == 0; ++i) {
        ASSERT_TRUE(m_camera->SetCommandNodePropertyValue(QStringLiteral("TriggerSoftware")));
        TestWait::until([&] { return takenFrames() > 0; }, 300);
    }
    ASSERT_GT(takenFrames(), 0u);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(recordOne()) << "frame " << i;
    const _VESK_RECORD_PARAM_ param = m_camera->GetLastRecordParam();
    EXPECT_EQ(param.nWidth, 64);
    EXPECT_EQ(param.nHeight, 48);
    EXPECT_NEAR(param.fFrameRate, 20.0f, 0.01f);
    const int taken = int(takenFrames());
    EXPECT_TRUE(m_camera->IsRecording());
    EXPECT_EQ(m_camera->StopRecord(), 0);
    EXPECT_EQ(countVideoFrames(path), taken);
}

TEST_F(CameraRecord, RawRecordingHoldsTheFramesBackToBack)
{
    // A 16-line region is too small for video but fine for raw.
    ASSERT_TRUE(open("VKGM0001", 64, 16));
    const QString path = file("frames.raw");
    ASSERT_TRUE(grabOneFrame());
    ASSERT_EQ(m_camera->StartRecord(path, kRaw), 0);
    constexpr int kFrames = 5;
    unsigned shown = 0;
    for (int i = 0; i < kFrames; ++i) {
        shown = m_camera->GetProcessedFrameCount();
        ASSERT_TRUE(recordOne()) << "frame " << i;
        // A second start that is refused leaves the running file alone.
        if (i == 1) {
            EXPECT_EQ(m_camera->StartRecord(file(QString(300, QLatin1Char('x'))), kRaw), 0x7000001f);
        }
    }
    EXPECT_EQ(m_camera->StopRecord(), 0);
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_EQ(bytes.size(), kFrames * 64 * 16);
    // While recording, frames are queued as they are pulled and shown by the
    // processing loop later, the one before the last possibly after the last
    // was saved: the last one in the file becomes the current frame once the
    // loop has shown everything.
    const QByteArray last = bytes.right(64 * 16);
    EXPECT_TRUE(TestWait::until([&] { return m_camera->CopyCurrentFrame().left(64 * 16) == last; }, 8000));
    EXPECT_GT(m_camera->GetProcessedFrameCount(), shown);
}

TEST_F(CameraRecord, AFrameThatArrivesAsTheRecordingStartsIsRecorded)
{
    ASSERT_TRUE(open("VKGM0001", 64, 16));
    ASSERT_TRUE(grabOneFrame());
    // The pull that is already waiting when the recording starts puts its
    // frame into the ring for the processing loop, which is slow to take
    // it here: the frame must still reach the file.
    m_camera->SetProcessingPaused(true);
    const QString path = file("first.raw");
    ASSERT_EQ(m_camera->StartRecord(path, kRaw), 0);
    const bool recorded = recordOne();
    const unsigned shown = m_camera->GetProcessedFrameCount();
    m_camera->SetProcessingPaused(false);
    ASSERT_TRUE(recorded);
    // The frame was queued as it was pulled; it becomes the current frame
    // once the processing loop has shown it.
    ASSERT_TRUE(TestWait::until([&] { return m_camera->GetProcessedFrameCount() > shown; }, 8000));
    const QByteArray frame = m_camera->CopyCurrentFrame().left(64 * 16);
    EXPECT_EQ(m_camera->StopRecord(), 0);
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), frame);
}

TEST_F(CameraRecord, ArmedVideoOfATooSmallRegionEndsAtTheFirstFrame)
{
    ASSERT_TRUE(open("VKGM0001", 64, 16));
    const QString path = file("small.mp4");
    ASSERT_EQ(m_camera->StartRecord(path, kMp4), 0);
    ASSERT_EQ(m_camera->StartGrabbing(), 0u);
    ASSERT_TRUE(trigger());
    ASSERT_TRUE(TestWait::until([&] { return !m_camera->IsRecording(); }, 8000));
    EXPECT_TRUE(TestWait::until([&] { return m_notices.has(0x70000020); }, 8000));
    EXPECT_EQ(m_camera->StopRecord(), 0x70000018);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(CameraRecord, JpegCameraRecordsAviFromDecodedFramesOnly)
{
    constexpr int kFrames = 4;
    for (int type : { kAvi, kMp4, kRaw }) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(open("VKGJ0006", 96, 64));
        ASSERT_TRUE(m_camera->SetEnumerationNodePropertyValue(QStringLiteral("ImageCompressionMode"), 1));
        const QString path = file(QStringLiteral("jpeg%1.%2").arg(type).arg(type == kRaw ? "raw" : "avi"));
        const size_t noticesBefore = m_notices.count();
        ASSERT_TRUE(grabOneFrame());
        ASSERT_EQ(m_camera->GetCurrentPixelType(), VeskPixel::Jpeg);
        // Started while grabbing, yet nothing is handed to the library before
        // the first frame is decoded.
        ASSERT_EQ(m_camera->StartRecord(path, type), 0);
        EXPECT_EQ(m_camera->GetLastRecordParam().nBitRate, 0);
        if (type == kAvi) {
            for (int i = 0; i < kFrames; ++i)
                ASSERT_TRUE(recordOne()) << "frame " << i;
            EXPECT_TRUE(m_camera->IsRecording());
            EXPECT_EQ(m_camera->GetLastRecordParam().enPixelType, 27); // RGB8
            EXPECT_EQ(m_camera->StopRecord(), 0);
            int width = 0;
            int height = 0;
            EXPECT_EQ(countVideoFrames(path, &width, &height), kFrames);
            EXPECT_EQ(width, 96);
            EXPECT_EQ(height, 64);
        } else {
            ASSERT_TRUE(trigger());
            ASSERT_TRUE(TestWait::until([&] { return !m_camera->IsRecording(); }, 8000));
            EXPECT_TRUE(TestWait::until([&] { return m_notices.has(0x70000014); }, 8000));
            EXPECT_GT(m_notices.count(), noticesBefore);
            // The frame never reached a file: the library was not started.
            EXPECT_EQ(m_camera->StopRecord(), 0x70000018);
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_EQ(m_camera->GetLastRecordParam().nBitRate, 0);
        }
        m_camera->StopGrabbing();
        m_task.reset();
        m_camera = nullptr;
    }
}

TEST_F(CameraRecord, ACaptureAndARecordingShareTheFramesEachIntoItsOwnPlace)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    const QString folder = file("captures");
    ASSERT_TRUE(QDir().mkpath(folder));
    cfg->SetDataOutputFolder(folder);
    cfg->SetImgSaveFormat(2); // raw
    cfg->SetImgSaveMode(0);
    cfg->SetImgSaveSpanFrames(1);
    cfg->SetImgSaveFileNameIndexType(1); // frame number
    ASSERT_TRUE(open("VKGM0001", 64, 32));
    ASSERT_TRUE(grabOneFrame());
    ASSERT_EQ(m_camera->SetImgSave(true), 0);
    const QString path = file("together.raw");
    ASSERT_EQ(m_camera->StartRecord(path, kRaw), 0);
    EXPECT_TRUE(m_camera->IsRecording());
    EXPECT_TRUE(m_camera->IsCapturing());
    constexpr int kFrames = 4;
    for (int i = 0; i < kFrames; ++i)
        ASSERT_TRUE(recordOne()) << "frame " << i;
    EXPECT_EQ(m_camera->StopRecord(), 0);
    // The capture goes on into its own folder after the recording ended.
    ASSERT_TRUE(TestWait::until([&] { return m_camera->GetCapturedImages() >= kFrames; }, 8000));
    ASSERT_TRUE(trigger());
    ASSERT_TRUE(TestWait::until([&] { return m_camera->GetCapturedImages() >= kFrames + 1; }, 8000));
    EXPECT_EQ(m_camera->SetImgSave(false), kFrames + 1);
    EXPECT_EQ(QFileInfo(path).size(), kFrames * 64 * 32);
    QStringList images;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        images += QDir(info.filePath()).entryList(QDir::Files);
    EXPECT_EQ(images.size(), kFrames + 1) << images.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QFileInfo(path).isDir());
}

TEST_F(CameraRecord, ACaptureEndingFirstLeavesTheRecordingItsFrames)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    cfg->SetDataOutputFolder(file("captures"));
    ASSERT_TRUE(QDir().mkpath(file("captures")));
    cfg->SetImgSaveFormat(2);
    cfg->SetImgSaveMode(0);
    cfg->SetImgSaveSpanFrames(1);
    ASSERT_TRUE(open("VKGM0001", 64, 32));
    const QString path = file("kept.raw");
    ASSERT_EQ(m_camera->SetImgSave(true), 0);
    ASSERT_EQ(m_camera->StartRecord(path, kRaw), 0);
    ASSERT_EQ(m_camera->StartGrabbing(), 0u);
    constexpr int kFrames = 3;
    for (int i = 0; i < kFrames; ++i)
        ASSERT_TRUE(recordOne()) << "frame " << i;
    // Ending the capture resets the queue's fill state; no frame follows.
    ASSERT_TRUE(TestWait::until([&] { return m_camera->GetCapturedImages() >= kFrames; }, 8000));
    EXPECT_EQ(m_camera->SetImgSave(false), kFrames);
    EXPECT_EQ(m_camera->StopRecord(), 0);
    EXPECT_EQ(QFileInfo(path).size(), kFrames * 64 * 32);
}

TEST_F(CameraRecord, AStreamRecordedFromItsFirstFrameHoldsEveryFrame)
{
    // A free-running camera, recorded from grabbing's start on: the first
    // frame opens the file while the next ones are already coming, and none
    // of them may be lost on the way (the encoder keeps up easily here).
    struct Case {
        const char* serial;
        int type;
        float rate;
        const char* name;
    };
    // Rates well within what the encoders take at this size on a busy
    // machine (the H.264 encoder is the slowest), with the three-record
    // queue and the camera's five buffers as the only slack. At 150 fps
    // that slack is 20 ms, which a CI machine running the benches beside
    // the tests can outlast; at 60 fps it is 50 ms, and the address checker's
    // two to three times slower encoder keeps up too. Under the race
    // checker every frame's copy and the encoder's own code run several
    // times slower, and the stress runs put eight such processes side by
    // side: the free-running cameras send 25 fps there.
#if defined(__SANITIZE_THREAD__)
    constexpr float kFast = 25.0f;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    constexpr float kFast = 25.0f;
#else
    constexpr float kFast = 60.0f;
#endif
#else
    constexpr float kFast = 60.0f;
#endif
    const Case cases[] = {
        { "VKGM0001", kAvi, kFast, "stream.avi" },
        { "VKGC0002", kMp4, 25.0f, "stream.mp4" },
        { "VKGM0001", kRaw, kFast, "stream.raw" },
    };
    constexpr int kWidth = 640;
    constexpr int kHeight = 480;
    constexpr unsigned kFrames = 100;
    // A loss at the start depends on timing: each case starts twice. An
    // encoder that starts on the first frame drops the frames behind it at
    // every start; a busy machine may stall the encoder's thread past the
    // queue's slack once in a while. So every frame must be accounted for at
    // every start (written, or counted as dropped), and at least one of the
    // two starts must have written them all.
    constexpr int kStarts = 2;
    unsigned fewestDropped = ~0u;
    for (int start = 0; start < kStarts * int(sizeof cases / sizeof cases[0]); ++start) {
        const Case& c = cases[start / kStarts];
        SCOPED_TRACE(c.name);
        if (start % kStarts == 0)
            fewestDropped = ~0u;
        ASSERT_TRUE(open(c.serial, kWidth, kHeight));
        m_camera->SetEnumerationNodePropertyValue(QStringLiteral("TriggerMode"), 0);
        setResultingRate(c.rate);
        const QString path = file(QString::fromLatin1(c.name));
        ASSERT_EQ(m_camera->StartRecord(path, c.type), 0);
        ASSERT_EQ(m_camera->StartGrabbing(), 0u);
        ASSERT_TRUE(TestWait::until([&] { return m_camera->GetRecvFrameNum() >= kFrames; }, 20000));
        // The camera pauses; the save loop takes what is queued.
        setResultingRate(0.1f);
        unsigned seen = m_camera->GetRecvFrameNum();
        QElapsedTimer still;
        still.start();
        ASSERT_TRUE(TestWait::until(
            [&] {
                const unsigned now = m_camera->GetRecvFrameNum();
                if (now != seen) {
                    seen = now;
                    still.restart();
                }
                _FRAME_BUF_INFO_ info;
                m_camera->GetBufferUsedInfo(info);
                return still.elapsed() > 300 && info.nTakenCount + info.nDroppedCount >= seen;
            },
            20000));
        const unsigned received = m_camera->GetRecvFrameNum();
        EXPECT_EQ(m_camera->GetLostFrameCount(), 0u) << "of " << received << " received, start " << start;
        ASSERT_EQ(m_camera->StopRecord(), 0);
        const QCameraTask::RecordingFigures figures = m_camera->GetLastRecordingFigures();
        EXPECT_EQ(figures.sent, received) << "start " << start;
        EXPECT_EQ(figures.written + figures.dropped, received) << "start " << start;
        if (c.type == kRaw)
            EXPECT_EQ(QFileInfo(path).size(), qint64(figures.written) * kWidth * kHeight);
        else
            EXPECT_EQ(countVideoFrames(path), int(figures.written));
        fewestDropped = std::min(fewestDropped, figures.dropped);
        if (start % kStarts == kStarts - 1)
            EXPECT_EQ(fewestDropped, 0u)
                << "dropped at each start, the fewest " << fewestDropped << " of " << received << " received";
        m_camera->StopGrabbing();
        m_task.reset();
        m_camera = nullptr;
    }
}

TEST_F(CameraRecord, TheLiveViewKeepsItsRateWhileItRecords)
{
    // 30 frames a second shown at a display rate of 30: a recording must not
    // thin the view out (it once fell to 5 frames a second).
    ASSERT_TRUE(open("VKGM0001", 64, 48));
    m_camera->SetEnumerationNodePropertyValue(QStringLiteral("TriggerMode"), 0);
    setResultingRate(30.0f);
    ASSERT_EQ(m_camera->StartRecord(file("view.raw"), kRaw), 0);
    ASSERT_EQ(m_camera->StartGrabbing(), 0u);
    ASSERT_TRUE(TestWait::until([&] { return m_camera->GetRecvFrameNum() >= 5; }, 8000));
    const unsigned shownBefore = m_camera->GetProcessedFrameCount();
    const unsigned receivedBefore = m_camera->GetRecvFrameNum();
    TestWait::pumpFor(2000);
    const unsigned shown = m_camera->GetProcessedFrameCount() - shownBefore;
    const unsigned received = m_camera->GetRecvFrameNum() - receivedBefore;
    EXPECT_TRUE(m_camera->IsRecording());
    EXPECT_GE(received, 40u);
    EXPECT_GE(shown, received * 7 / 10) << shown << " of " << received << " frames shown";
    EXPECT_EQ(m_camera->StopRecord(), 0);
}
