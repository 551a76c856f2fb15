// A whole save run of a live camera task over a virtual camera and the real
// image library: the camera grabs, a capture writes a fixed number of
// images and ends itself with the stop notice on the listener bus, and a
// recording writes a video file; everything written is read back.

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"
#include "TestWait.h"
#include "ZQRecorder.h"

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
#include <QFileInfo>
#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace CameraTaskFixture;

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker; the image library's codecs run on OpenCV and FFmpeg.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n"
           "race:libavcodec.so\nrace:libopencv_imgcodecs.so\n";
}

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Byte j of frame n of the virtual cameras' moving pattern (raw formats):
// bands twelve bytes wide rising by one, starting at n.
uint8_t patternByte(unsigned frame, size_t j)
{
    return uint8_t(frame + j / 12);
}

// The stop notices of the bus, as the central window receives them.
class StopNotices : public IVeskListen {
public:
    StopNotices() { VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1); }
    ~StopNotices() { VeskListenTools::instance()->removeListener(this); }
    void notify(int event, void* data) override
    {
        if (event == VESK_EVENT_STOP_RECORD && data)
            received.push_back(*static_cast<_STOP_RECORD_INFO_*>(data));
    }
    std::vector<_STOP_RECORD_INFO_> received;
};

class SaveEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSdk();
        QLocalCfg* cfg = QLocalCfg::Instance();
        cfg->SetSDKBufferSize(5);
        cfg->SetDisplayRate(30);
        cfg->SetImgSaveMode(0);
        cfg->SetImgSaveSpanFrames(1);
        cfg->SetImgSaveFileNameIndexType(1);
        cfg->SetImgSavePreFileName(QStringLiteral("Image_"));
        cfg->SetCheckImgSaveFixedFrames(false);
        cfg->SetEnableFixedPlaybackSpeeed(false);
        cfg->SetImgSaveBufferSize(3);
        cfg->SetDataOutputFolder(m_root.filePath(QStringLiteral("Data")));
        QDir().mkpath(cfg->GetDataOutputFolder());
    }
    void TearDown() override
    {
        if (m_camera && m_camera->IsShotting())
            m_camera->StopGrabbing();
        m_task.reset();
        QCameraTask::SetHooks(QCameraTask::Hooks());
        VeskSim_ClearFaults();
        // The recording render engine keeps every displayed frame.
        ZQRecorder::instance().Clear();
    }

    // The Mono8 camera with a small region at a steady rate, shown in the
    // recording render engine's window.
    QCameraTask* open(float rate)
    {
        m_task = makeTask(++s_nextId, LUMO_INTERFACE_GIGE, "VKGM0001");
        if (!m_task || m_task->_ConnectCamera(0) != 0)
            return nullptr;
        m_camera = m_task->_CameraTak();
        m_camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), kWidth);
        m_camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), kHeight);
        setRate(rate);
        m_camera->SetDisplayWnd(kWindow, 200, 100);
        m_camera->RenderManager()->SetDisplayRectWaitMs(0);
        return m_camera;
    }
    void setRate(float rate)
    {
        m_camera->SetBooleanNodePropertyValue(QStringLiteral("AcquisitionFrameRateEnable"), true);
        m_camera->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), rate);
    }
    // Slows the camera to one frame in ten seconds, then waits until every
    // frame that reached the save queue has been taken out (or dropped), so
    // that a stop afterwards cuts nothing off.
    bool drainSaveQueue()
    {
        setRate(0.1f);
        unsigned seen = m_camera->GetRecvFrameNum();
        QElapsedTimer still;
        still.start();
        const bool quiet = TestWait::until(
            [&] {
                const unsigned now = m_camera->GetRecvFrameNum();
                if (now != seen) {
                    seen = now;
                    still.restart();
                }
                return still.elapsed() > 300;
            },
            20000);
        // Every received frame accounted for, or (once a capture ended
        // beside the recording and emptied the queue) nothing left queued.
        unsigned taken = ~0u;
        QElapsedTimer steady;
        steady.start();
        return quiet
            && TestWait::until(
                [&] {
                    _FRAME_BUF_INFO_ info;
                    m_camera->GetBufferUsedInfo(info);
                    if (info.nTakenCount + info.nDroppedCount >= m_camera->GetRecvFrameNum())
                        return true;
                    if (info.nTakenCount != taken) {
                        taken = info.nTakenCount;
                        steady.restart();
                    }
                    return info.nUsedPercent == 0 && steady.elapsed() > 500;
                },
                20000);
    }
    QString captureFolder() const
    {
        return QLocalCfg::Instance()->GetDataOutputFolder() + QLatin1Char('/')
            + m_camera->GetSaveCameFileName();
    }

    TempDataRoot m_root;
    std::unique_ptr<QCameraBasicTask> m_task;
    QCameraTask* m_camera = nullptr;
    static long s_nextId;
};
long SaveEndToEnd::s_nextId = 900;

struct ImageCase {
    int format; // Recording/ImgFormat
    const char* tail; // what follows the frame number in the file name
};

// The frame number in "Image_<n><tail>", 0 when the name is not of that form.
unsigned frameNumberOf(const QString& fileName, const char* tail)
{
    const QString end = QLatin1String(tail);
    if (!fileName.startsWith(QLatin1String("Image_")) || !fileName.endsWith(end))
        return 0;
    bool ok = false;
    const unsigned frame = fileName.mid(6, fileName.size() - 6 - end.size()).toUInt(&ok);
    return ok ? frame : 0;
}

// The 8-bit pixels of a written file: decoded, or the bytes of a raw file.
QByteArray pixelsOf(const QString& path, int format)
{
    if (format == 2) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    const QImage image(path);
    if (image.isNull() || image.size() != QSize(kWidth, kHeight))
        return QByteArray();
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    for (int y = 0; y < kHeight; ++y)
        pixels.append(reinterpret_cast<const char*>(gray.constScanLine(y)), kWidth);
    return pixels;
}

// Every file of the folder holds the frame its name gives, pixel for pixel;
// returns the frame numbers.
std::vector<unsigned> checkImages(const QString& folder, const ImageCase& c)
{
    std::vector<unsigned> frames;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        const unsigned frame = frameNumberOf(file.fileName(), c.tail);
        EXPECT_NE(frame, 0u) << "not a captured image name";
        const QByteArray pixels = pixelsOf(file.filePath(), c.format);
        EXPECT_EQ(pixels.size(), kWidth * kHeight)
            << "not readable as a " << kWidth << "x" << kHeight << " image";
        if (frame == 0 || pixels.size() != kWidth * kHeight)
            continue;
        int wrong = 0;
        for (int j = 0; j < pixels.size(); ++j)
            wrong += uint8_t(pixels[j]) != patternByte(frame, size_t(j));
        EXPECT_EQ(wrong, 0) << "pixels differ from frame " << frame;
        frames.push_back(frame);
    }
    return frames;
}

} // namespace

TEST_F(SaveEndToEnd, FixedCountCaptureWritesReadableImagesAndEndsWithTheNotice)
{
    // Raw files carry their size and format in their names, for playback.
    const ImageCase cases[] = { { 0, ".bmp" }, { 3, ".png" }, { 2, "_w320_h240_pMono8.raw" } };
    ASSERT_NE(open(50.0f), nullptr);
    QLocalCfg* cfg = QLocalCfg::Instance();
    cfg->SetCheckImgSaveFixedFrames(true);
    cfg->SetImgSaveFixedFramesNum(10);
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.tail);
        cfg->SetImgSaveFormat(c.format);
        StopNotices notices;
        ASSERT_EQ(m_camera->SetImgSave(true), 0);
        ASSERT_EQ(m_camera->StartGrabbing(), 0u);
        ASSERT_TRUE(TestWait::until([&] { return !notices.received.empty(); }, 20000))
            << "no stop notice; capturing " << m_camera->IsCapturing() << ", images "
            << m_camera->GetCapturedImages() << ", frames " << m_camera->GetRecvFrameNum();
        const _STOP_RECORD_INFO_ notice = notices.received.front();
        EXPECT_EQ(notice.lCameraID, m_camera->GetCameraID());
        EXPECT_TRUE(notice.bShowImg);
        EXPECT_FALSE(notice.bFromReading);
        EXPECT_EQ(notice.nErrorCode, 0);
        EXPECT_FALSE(m_camera->IsCapturing());
        // Frames go on arriving; the ended capture writes none of them.
        const unsigned before = m_camera->GetRecvFrameNum();
        ASSERT_TRUE(TestWait::until([&] { return m_camera->GetRecvFrameNum() >= before + 10; }, 20000));
        EXPECT_EQ(notices.received.size(), 1u);
        // As the central window does on the notice.
        EXPECT_EQ(m_camera->SetImgSave(false), 10);
        EXPECT_EQ(m_camera->GetCapturedImages(), 0);
        EXPECT_EQ(m_camera->StopGrabbing(), 0u);

        std::vector<unsigned> frames = checkImages(captureFolder(), c);
        ASSERT_EQ(frames.size(), 10u);
        // Ten different frames.
        std::sort(frames.begin(), frames.end());
        EXPECT_EQ(std::adjacent_find(frames.begin(), frames.end()), frames.end());
        QDir(captureFolder()).removeRecursively();
    }
}

TEST_F(SaveEndToEnd, RecordingHoldsEveryFrameTheTaskSaved)
{
    struct Case {
        int type;
        const char* name;
    };
    const Case cases[] = { { 0, "Video.avi" }, { 1, "Video.mp4" } };
    ASSERT_NE(open(25.0f), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRate(25.0f);
        const QString path = m_root.filePath(QLatin1String(c.name));
        StopNotices notices;
        // Armed before grabbing: the first frame starts the file at the
        // camera's own rate.
        ASSERT_EQ(m_camera->StartRecord(path, c.type), 0);
        EXPECT_TRUE(m_camera->IsRecording());
        ASSERT_EQ(m_camera->StartGrabbing(), 0u);
        TestWait::pumpFor(5000);
        ASSERT_TRUE(drainSaveQueue());
        _FRAME_BUF_INFO_ queue;
        m_camera->GetBufferUsedInfo(queue);
        const unsigned received = m_camera->GetRecvFrameNum();
        EXPECT_TRUE(m_camera->IsRecording());
        EXPECT_EQ(m_camera->StopRecord(), 0);
        EXPECT_FALSE(m_camera->IsRecording());
        EXPECT_EQ(m_camera->StopGrabbing(), 0u);
        TestWait::pumpFor(20);
        EXPECT_TRUE(notices.received.empty())
            << "the recording stopped itself with 0x" << std::hex << notices.received.front().nErrorCode;

        // Every received frame went through the queue; about five seconds' worth.
        EXPECT_EQ(queue.nTakenCount + queue.nDroppedCount, received);
        EXPECT_GE(queue.nTakenCount, 100u);

        cv::VideoCapture video(QFile::encodeName(path).toStdString());
        ASSERT_TRUE(video.isOpened());
        EXPECT_NEAR(video.get(cv::CAP_PROP_FPS), 25.0, 0.5);
        unsigned frames = 0, wrongSize = 0;
        cv::Mat frame;
        while (video.read(frame)) {
            ++frames;
            wrongSize += frame.cols != kWidth || frame.rows != kHeight;
        }
        EXPECT_EQ(frames, queue.nTakenCount);
        EXPECT_EQ(wrongSize, 0u);
    }
}

TEST_F(SaveEndToEnd, CaptureAndRecordingRunTogetherOnTheSameFrames)
{
    ASSERT_NE(open(25.0f), nullptr);
    QLocalCfg* cfg = QLocalCfg::Instance();
    cfg->SetImgSaveFormat(3);
    cfg->SetCheckImgSaveFixedFrames(true);
    cfg->SetImgSaveFixedFramesNum(10);
    const QString path = m_root.filePath(QStringLiteral("Both.avi"));
    StopNotices notices;
    ASSERT_EQ(m_camera->SetImgSave(true), 0);
    ASSERT_EQ(m_camera->StartRecord(path, 0), 0);
    ASSERT_EQ(m_camera->StartGrabbing(), 0u);
    ASSERT_TRUE(TestWait::until([&] { return !notices.received.empty(); }, 20000)) << "no stop notice";
    EXPECT_EQ(notices.received.front().nErrorCode, 0);
    EXPECT_TRUE(notices.received.front().bShowImg);
    EXPECT_EQ(m_camera->SetImgSave(false), 10);
    // The recording goes on without the capture.
    EXPECT_TRUE(m_camera->IsRecording());
    TestWait::pumpFor(1000);
    ASSERT_TRUE(drainSaveQueue());
    const unsigned received = m_camera->GetRecvFrameNum();
    EXPECT_EQ(m_camera->StopRecord(), 0);
    EXPECT_EQ(m_camera->StopGrabbing(), 0u);
    EXPECT_EQ(notices.received.size(), 1u);

    EXPECT_EQ(checkImages(captureFolder(), { 3, ".png" }).size(), 10u);
    cv::VideoCapture video(QFile::encodeName(path).toStdString());
    ASSERT_TRUE(video.isOpened());
    unsigned frames = 0;
    while (video.grab())
        ++frames;
    // Ending the capture empties the shared queue: the few frames queued at
    // that moment are all the recording may miss.
    EXPECT_LE(frames, received);
    EXPECT_GE(frames + QLocalCfg::Instance()->GetImgSaveBufferSize() + 1, received);
}
