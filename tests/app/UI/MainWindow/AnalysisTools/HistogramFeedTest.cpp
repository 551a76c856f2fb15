// Displayed frames reach the histogram through the real camera and file
// tasks and their render managers (drawing into the recorded render calls),
// and the worker's thread computes while frames of changing sizes come in.

#include "CameraTaskFixture.h"
#include "HistogramRig.h"
#include "TempDataRoot.h"
#include "TestWait.h"
#include "ZQRecorder.h"

#include <QDataProcessManager.h>
#include <QLocalCfg.h>
#include <QLocalTask.h>
#include <QRenderManager.h>
#include <VeskCameraSim.h>

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

using namespace CameraTaskFixture;

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker; JPEG frames are decoded through OpenCV, whose GDAL
// plug-in takes its two inner locks in either order.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

namespace {

using Frame = std::vector<unsigned char>;

// Stands between the render manager and the intake: keeps a copy of the
// frame the callback got, then hands it on as the tool's callback does.
struct Tap {
    static void call(unsigned char* data, unsigned length, unsigned width, unsigned height, unsigned rotation,
        VeskGvspPixelType type, void* user)
    {
        Tap* tap = static_cast<Tap*>(user);
        {
            std::lock_guard<std::mutex> lock(tap->mutex);
            tap->frame.assign(data, data + length);
            tap->width = width;
            tap->height = height;
            tap->type = type;
            ++tap->calls;
        }
        displayFrameDataFunc(data, length, width, height, rotation, type, &tap->rig->intake);
    }
    HistogramRig* rig = nullptr;
    std::mutex mutex;
    Frame frame;
    unsigned width = 0, height = 0;
    VeskGvspPixelType type = 0;
    std::atomic<int> calls { 0 };
};

// The frame as the worker should see it: RGB8 for colour and JPEG frames,
// through the image library as the reference.
Frame reference(Frame& frame, unsigned& w, unsigned& h, VeskGvspPixelType type, VeskGvspPixelType& computed)
{
    if (type == VeskPixel::Mono8) {
        computed = VeskPixel::Mono8;
        return frame;
    }
    QDataProcessManager process(-78);
    process.CreateHandle();
    computed = VeskPixel::RGB8;
    Frame out(size_t(w) * h * 3);
    if (type == VeskPixel::Jpeg) {
        _VESK_DECODE_PARAM_ p;
        std::memset(&p, 0, sizeof p);
        p.pSrcData = frame.data();
        p.nSrcDataLen = unsigned(frame.size());
        p.pDstBuffer = out.data();
        p.nDstBufferSize = unsigned(out.size());
        p.nFlag = 1;
        p.enDstPixelType = VESK_PIXEL_TYPE_RGB8;
        EXPECT_EQ(0u, process.ParseJpg(p));
        w = p.nWidth;
        h = p.nHeight;
        return out;
    }
    _VESK_CONVERT_PIXEL_PARAM_EX_ p;
    std::memset(&p, 0, sizeof p);
    p.nWidth = w;
    p.nHeight = h;
    p.enSrcPixelType = QDataProcessManager::GetConvertPixelFormat(type);
    p.pSrcData = frame.data();
    p.nSrcDataLen = unsigned(frame.size());
    p.enDstPixelType = VESK_PIXEL_TYPE_RGB8;
    p.pDstBuffer = out.data();
    p.nDstBufferSize = unsigned(out.size());
    EXPECT_EQ(0u, process.CoverPixelType(p));
    return out;
}

// The last frame the callback got, counted as the worker must have counted it.
void expectCountsOfTheTappedFrame(Tap& tap, HistogramRig& rig)
{
    std::lock_guard<std::mutex> lock(tap.mutex);
    unsigned w = tap.width, h = tap.height;
    VeskGvspPixelType computed = 0;
    const Frame picture = reference(tap.frame, w, h, tap.type, computed);
    EXPECT_EQ(computed, rig.shown().pixelType);
    EXPECT_EQ(w, rig.shown().width);
    EXPECT_EQ(h, rig.shown().height);
    const int channels = computed == VeskPixel::Mono8 ? 1 : 3;
    for (int k = 0; k < channels; ++k) {
        std::vector<int32_t> counts(256, 0);
        for (size_t i = 0; i < size_t(w) * h; ++i)
            ++counts[picture[i * channels + k]];
        EXPECT_EQ(counts, rig.bins(k)) << "channel " << k;
        EXPECT_EQ(int(w * h), rig.shown().channels[k].count);
    }
}

class HistogramFeed : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSdk();
        ZQRecorder::instance().Clear();
        QLocalCfg::Instance()->SetSDKBufferSize(5);
        QLocalCfg::Instance()->SetDisplayRate(30);
    }
    void TearDown() override
    {
        m_task.reset();
        VeskSim_ClearFaults();
    }
    QCameraTask* open(const char* serial, int width, int height)
    {
        m_task = makeTask(++s_nextId, LUMO_INTERFACE_GIGE, serial);
        if (!m_task || m_task->_ConnectCamera(0) != 0)
            return nullptr;
        QCameraTask* camera = m_task->_CameraTak();
        camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), width);
        camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), height);
        camera->SetBooleanNodePropertyValue(QStringLiteral("AcquisitionFrameRateEnable"), true);
        camera->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), 60.0f);
        camera->SetDisplayWnd(kWindow, 200, 100);
        camera->RenderManager()->SetDisplayRectWaitMs(0);
        camera->SetFrameSizeChangedCallBack(
            [](int, int, void* user) {
                tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
                static_cast<QCameraTask*>(user)->SetMainDisplayRect(&full, &full);
            },
            camera);
        return camera;
    }

    std::unique_ptr<QCameraBasicTask> m_task;
    static long s_nextId;
};
long HistogramFeed::s_nextId = 400;

} // namespace

TEST_F(HistogramFeed, VirtualCamerasThroughTheirRenderManagers)
{
    struct Case {
        const char* serial;
        VeskGvspPixelType format;
        int compression; // -1: the camera's own
        VeskGvspPixelType delivered;
    };
    const Case cases[] = {
        { "VKGM0001", VeskPixel::Mono8, -1, VeskPixel::Mono8 },
        { "VKGC0002", VeskPixel::BayerRG8, -1, VeskPixel::BayerRG8 },
        { "VKGJ0006", VeskPixel::Mono8, 1, VeskPixel::Jpeg },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        QCameraTask* camera = open(c.serial, 64, 48);
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(
            camera->SetEnumerationNodePropertyValue(QStringLiteral("PixelFormat"), unsigned(c.format)));
        if (c.compression >= 0) {
            ASSERT_TRUE(camera->SetEnumerationNodePropertyValue(
                QStringLiteral("ImageCompressionMode"), unsigned(c.compression)));
        }
        HistogramRig rig(s_nextId);
        rig.start();
        Tap tap;
        tap.rig = &rig;
        camera->setDisplaycallBack(&Tap::call, &tap);
        ASSERT_EQ(camera->StartGrabbing(), 0u);
        ASSERT_TRUE(TestWait::until([&] { return tap.calls >= 3; }, 20000, TestWait::WithoutEvents));
        // Once the callback is taken away no call is still running.
        camera->setDisplaycallBack(nullptr, nullptr);
        const int calls = tap.calls;
        ASSERT_TRUE(rig.step());
        EXPECT_EQ(c.delivered, tap.type);
        expectCountsOfTheTappedFrame(tap, rig);
        EXPECT_EQ(calls, tap.calls.load());
        EXPECT_EQ(camera->StopGrabbing(), 0u);
        m_task.reset();
    }
}

TEST_F(HistogramFeed, LocalBayerFileThroughItsRenderManager)
{
    TempDataRoot root;
    ASSERT_TRUE(root.isValid());
    QLocalCfg::Instance()->SetDataOutputFolder(root.filePath("out"));
    const unsigned w = 16, h = 8, frames = 40;
    QByteArray data;
    for (unsigned f = 0; f < frames; ++f)
        for (unsigned i = 0; i < w * h; ++i)
            data.append(char((f * 7 + i * 13 + (i / w) * 5) & 0xFF));
    const QString path = root.filePath("belt_w16_h8_pBayerRG8_f50.raw");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    auto task = std::make_unique<QLocalTask>(-6);
    ASSERT_TRUE(task->ReadLocalFile(path));
    task->SetDisplayWnd(reinterpret_cast<void*>(0x4343));
    task->RenderManager()->SetDisplayRectWaitMs(0);
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    task->SetMainDisplayRect(&full, &full);
    HistogramRig rig(-6);
    rig.start();
    Tap tap;
    tap.rig = &rig;
    task->setDisplaycallBack(&Tap::call, &tap);
    task->ActionLocalPlaying();
    ASSERT_TRUE(TestWait::until([&] { return tap.calls >= 3; }, 20000, TestWait::WithoutEvents));
    task->setDisplaycallBack(nullptr, nullptr);
    ASSERT_TRUE(rig.step());
    EXPECT_EQ(VeskPixel::BayerRG8, tap.type);
    expectCountsOfTheTappedFrame(tap, rig);
    task->WaitForReader();
    task.reset();
}

// The worker steps on its thread while a render thread pushes frames whose
// size, format and length change, and the GUI thread reads each result and
// changes the choices: every result is one frame's, whole.
TEST(HistogramFeedThreads, ChangingSizesPushedDuringSteps)
{
    VeskHistogramIntake intake(9);
    VeskHistogramWorker worker(9, &intake);
    intake.setWorker(&worker);
    worker.setInterval(1);
    QThread thread;
    worker.moveToThread(&thread);
    thread.start();
    std::atomic<int> good { 0 }, bad { 0 };
    QObject receiver;
    QObject::connect(
        &worker, &VeskHistogramWorker::genrated, &receiver,
        [&](bool ok) {
            // The display set is this thread's only between a computed
            // result and its release.
            const _HISTOGRAM_CHANNEL_SET* s = ok ? intake.getDisplayChannels() : nullptr;
            if (s && s->mode == 0) {
                // Frame k has side 4 * k and every pixel k (grey) or k, 2k, 3k.
                const unsigned k = s->width / 4;
                const bool whole = k >= 1 && k <= 4 && s->height == 2 * k
                    && s->channels[0].count == int(s->width * s->height) && s->channels[0].min == int(k)
                    && s->channels[0].max == int(k);
                (whole ? good : bad)++;
            }
            worker.releaseBusy();
        },
        Qt::QueuedConnection);
    intake.setFirstShowPending(false);
    QMetaObject::invokeMethod(&worker, "doWork", Qt::QueuedConnection);

    std::atomic<bool> stop { false };
    std::thread render([&] {
        std::array<Frame, 5> grey, colour;
        for (unsigned k = 1; k <= 4; ++k) {
            grey[k].assign(size_t(4 * k) * (2 * k), static_cast<unsigned char>(k));
            for (unsigned i = 0; i < 4 * k * 2 * k; ++i) {
                colour[k].push_back(static_cast<unsigned char>(k));
                colour[k].push_back(static_cast<unsigned char>(2 * k));
                colour[k].push_back(static_cast<unsigned char>(3 * k));
            }
        }
        for (unsigned n = 0; !stop; ++n) {
            const unsigned k = 1 + n % 4;
            if (n % 3 == 0)
                intake.pushData(colour[k].data(), unsigned(colour[k].size()), 4 * k, 2 * k, 90 * (n % 4),
                    VeskPixel::RGB8);
            else
                intake.pushData(grey[k].data(), unsigned(grey[k].size()), 4 * k, 2 * k, 0, VeskPixel::Mono8);
            // A frame that claims more than it holds.
            intake.pushData(grey[k].data(), unsigned(grey[k].size()), 4 * k + 1, 2 * k, 0, VeskPixel::Mono8);
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < 60 && good < 20; ++round) {
        intake.setViewMode(round % 7 == 3 ? 1 : 0);
        intake.setRoi(round % 2 ? QRect(QPoint(1, 1), QPoint(2, 2)) : QRect());
        intake.setFullFrame(true);
        intake.setXRangeValues(0, 255);
        TestWait::pumpFor(20);
    }
    stop = true;
    render.join();
    worker.stopWork();
    thread.quit();
    thread.wait();
    EXPECT_GE(good.load(), 5);
    EXPECT_EQ(0, bad.load());
}
