// The white-balance assistant over the colour GigE camera (BayerRG8) reached
// through the task registry and the real camera wrapper, with the recorded
// render engine: capture and conversion (also of frames longer than their
// pixels), recommended ratios over the frame and a drawn rectangle, the
// wait for fresh frames, the notice, the camera going away, the corrected
// "After" frame, and the answer the opener gets.

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"
#include "TestWait.h"
#include "ZQRecorder.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QDataProcessManager.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QPreviewWidget.h>
#include <QRenderManager.h>
#include <QTaskManager.h>
#include <VeskAWBWidget.h>
#include <VeskAnalysisTools.h>
#include <VeskGrayWorld.h>

#include <Pixmill.h>
#include <VeskCameraSim.h>

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// The thread sanitizer calls this at start-up, so reports from the camera library and GLib do not
// fail the tests here.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

// What the tests look at inside the dialog.
struct VeskAWBWidgetTestHook {
    static int waitCount(VeskAWBWidget& w) { return w.m_nWaitCount; }
    static int capture(VeskAWBWidget& w) { return w.capture(); }
    static const VeskByteBuffer& captureBuffer(VeskAWBWidget& w) { return *w.m_captureBuffer; }
    static const VeskByteBuffer& correctedBuffer(VeskAWBWidget& w) { return *w.m_correctedBuffer; }
    static int dataLength(VeskAWBWidget& w) { return w.m_nDataLength; }
    // Null until a frame has been drawn on that side, which the tests use as a sign that nothing
    // was shown.
    static QRenderManager* before(VeskAWBWidget& w) { return w.m_pBeforeRender.get(); }
    static QRenderManager* after(VeskAWBWidget& w) { return w.m_pAfterRender.get(); }
    static CustomSpinBox* spin(VeskAWBWidget& w, int channel) { return w.m_pSpins[channel]; }
    static CustomPushButton* button(VeskAWBWidget& w, int id) { return w.m_pButtons[id]; }
    static QPreviewWidget* beforePreview(VeskAWBWidget& w) { return w.m_pBeforePreview; }
    static CustomMainWindow* notice(VeskAWBWidget& w) { return w.m_pNotice; }
    static CustomCheckBox* noticeCheck(VeskAWBWidget& w) { return w.m_pNoticeCheck; }
    static bool timerActive(VeskAWBWidget& w) { return w.m_pTimer->isActive(); }
    static long cameraId(VeskAWBWidget& w) { return w.m_lCameraID; }
    // Puts an RGB8 frame into the capture buffer as a capture would.
    static void setFrame(
        VeskAWBWidget& w, const std::vector<unsigned char>& rgb, unsigned width, unsigned height)
    {
        // Room for the pixels and for the frame information that follows them directly.
        ASSERT_TRUE(w.m_captureBuffer->Reserve(rgb.size() + sizeof(_LUMO_FRAME_INFO_)));
        std::memcpy(w.m_captureBuffer->data(), rgb.data(), rgb.size());
        _LUMO_FRAME_INFO_ info = {};
        info.nWidth = width;
        info.nHeight = height;
        info.nPixelType = uint64_t(VeskPixel::RGB8);
        info.nFrameLen = unsigned(rgb.size());
        // Copied bytewise, since the offset depends on the frame size and need not be aligned for
        // the structure.
        std::memcpy(w.m_captureBuffer->data() + rgb.size(), &info, sizeof info);
        // Counts the pixels without the information behind them, so it is also the offset of that
        // information.
        w.m_nDataLength = int(rgb.size());
    }
};

namespace {

using Hook = VeskAWBWidgetTestHook;
using Bytes = std::vector<unsigned char>;

constexpr long kId = 4;
const char* const kSerial = "VKGC0002";
constexpr unsigned kGige = 1;
// Width and height differ, so swapped dimensions would show up in the region checks.
constexpr unsigned kWidth = 64;
constexpr unsigned kHeight = 48;
constexpr int kMinimum = 1;
constexpr int kMaximum = 16383;

// Holds what all tests of this program share: one data root, with the settings and function
// singletons created inside it. Anything a test changes in them has to be put back by that test.
class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_root = std::make_unique<TempDataRoot>();
        ASSERT_TRUE(m_root->isValid());
        ASSERT_NE(QLocalCfg::Instance(), nullptr);
        ASSERT_NE(QFunction::Instance(), nullptr);
    }
    void TearDown() override
    {
        // The tasks go first, then the settings, and the data root last.
        QTaskManager::ReleaseInstance();
        QLocalCfg::ReleaseInstance();
        m_root.reset();
    }

private:
    std::unique_ptr<TempDataRoot> m_root;
};

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

void fitView(int, int, void* user)
{
    // Shows the whole frame in both rectangles. The user pointer is cast back without a check, so
    // it must be the camera task passed at registration.
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    static_cast<QCameraTask*>(user)->SetMainDisplayRect(&full, &full);
}

QCameraTask* camera()
{
    // Looked up at each call instead of stored, so the result is null when the camera was never
    // connected or has been removed.
    QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(kId, false, false);
    return task ? task->_CameraTak() : nullptr;
}

// The camera's frame as the test converts it itself: RGB8, w x h x 3.
Bytes ownConversion(QCameraTask* cam)
{
    // Any failure in this function ends in an empty vector, which the size comparisons of the
    // callers catch.
    _LUMO_FRAME_INFO_ info = {};
    if (!cam->GetFrameInfo(info))
        return {};
    // The read buffer holds the frame as sent, padding included, plus the information structure.
    Bytes raw(info.nFrameLen + sizeof info);
    if (!TestWait::until([&] { return cam->GetLatestFrameData(raw.data(), unsigned(raw.size())); }, 2000))
        return {};
    Bytes rgb(size_t(info.nWidth) * info.nHeight * 3);
    QDataProcessManager adapter(-5);
    adapter.CreateHandle();
    _VESK_CONVERT_PIXEL_PARAM_EX_ p = {};
    p.nWidth = info.nWidth;
    p.nHeight = info.nHeight;
    p.enSrcPixelType = QDataProcessManager::GetConvertPixelFormat(VeskGvspPixelType(info.nPixelType));
    p.pSrcData = raw.data();
    // Only the pixels: whatever follows them is not part of the picture.
    p.nSrcDataLen = info.nWidth * info.nHeight;
    p.enDstPixelType = 27;
    p.pDstBuffer = rgb.data();
    p.nDstBufferSize = unsigned(rgb.size());
    if (adapter.CoverPixelType(p) != 0)
        return {};
    return rgb;
}

int expectedRatio(float gain, int maximum)
{
    // Worked out apart from the dialog and clamped as a double before the cast. A gain of 0.9
    // gives 921.6 and therefore 921; 20 gives 20480, which is held at 16383.
    const double scaled = double(gain) * 1024.0;
    return scaled >= maximum ? maximum : (scaled <= kMinimum ? kMinimum : int(scaled));
}

// One scenario on the grabbing camera.
struct Context {
    // Lets a case reach the dialog and the opener's record, which the test body owns.
    VeskAWBWidget* dialog = nullptr;
    _VESK_WHITE_BALANCE_PARAM_ record = {};
};

// One scenario: what SetUp() gives the camera and the settings, what the dialog is opened with,
// and the steps to run. Padding and format reach the camera; the maximum and the frame rate go
// just to the dialog.
struct AwbCase {
    const char* name;
    VeskGvspPixelType format = VeskPixel::BayerRG8;
    // Bytes the camera sends after the pixels of each frame.
    unsigned padding = 0;
    // Copied into the settings before the dialog is created; false makes the notice appear.
    bool ignoreNotice = true;
    float frameRate = 40.0f;
    int maximum = kMaximum;
    std::function<void(Context&)> run;
};

// Brings a real camera task to the point where frames of the wanted size arrive, before the test
// body opens a dialog on it.
class AwbAssistant : public ::testing::TestWithParam<AwbCase> {
protected:
    void SetUp() override
    {
        CameraTaskFixture::resetSdk();
        // The recorder is shared by the tests, so old draw calls are cleared; otherwise a search
        // could find a frame from an earlier test.
        ZQRecorder::instance().Clear();
        const AwbCase& c = GetParam();
        ASSERT_EQ(VeskSim_SetFramePadding(kSerial, c.padding), 0);
        ASSERT_TRUE(CameraTaskFixture::connectRegistered(kId, kGige, kSerial));
        QCameraTask* cam = camera();
        ASSERT_NE(cam, nullptr);
        // Size, pattern and format are all set before grabbing starts, so the frames already have
        // them.
        ASSERT_TRUE(cam->SetIntegerNodePropertyValue(QStringLiteral("Width"), kWidth));
        ASSERT_TRUE(cam->SetIntegerNodePropertyValue(QStringLiteral("Height"), kHeight));
        // One still picture in which red rises to the right and green down.
        ASSERT_TRUE(cam->SetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), 2));
        ASSERT_TRUE(cam->SetEnumerationNodePropertyValue(QStringLiteral("PixelFormat"), unsigned(c.format)));
        cam->SetDisplayWnd(CameraTaskFixture::kWindow, 200, 100);
        cam->RenderManager()->SetDisplayRectWaitMs(0);
        // Registered before grabbing, so that the first frame size already reaches fitView().
        cam->SetFrameSizeChangedCallBack(&fitView, cam);
        ASSERT_EQ(cam->StartGrabbing(), 0u);
        // A started camera has no frame yet; a capture made too early would find nothing.
        ASSERT_TRUE(TestWait::until(
            [&] {
                _LUMO_FRAME_INFO_ info = {};
                return cam->GetFrameInfo(info) && info.nWidth == kWidth;
            },
            10000));
        QLocalCfg::Instance()->m_bAWBIgnoreNotice = c.ignoreNotice;
    }
    void TearDown() override
    {
        // The task can be missing when SetUp() stopped halfway, so the lookup is checked first.
        if (QCameraTask* cam = camera()) {
            if (cam->IsShotting())
                cam->StopGrabbing();
        }
        QTaskManager::Instance()->DelTaskByID(kId, false);
        // The settings outlive the test, so the flag goes back to false for the next one.
        QLocalCfg::Instance()->m_bAWBIgnoreNotice = false;
    }
};

TEST_P(AwbAssistant, Behaves)
{
    const AwbCase& c = GetParam();
    Context ctx;
    // Uneven ratios, so a test can tell the opener's values from recommended ones and from the
    // neutral 1024.
    ctx.record = { 1100, 1024, 900, 0, 0, 0, 0, 0 };
    // Turns null if the dialog is destroyed during the case, which keeps the delete below from
    // running twice.
    QPointer<VeskAWBWidget> dialog = new VeskAWBWidget(nullptr);
    ctx.dialog = dialog;
    dialog->setParams(&ctx.record, kId, kMinimum, c.maximum, c.frameRate);
    c.run(ctx);
    if (dialog)
        delete dialog.data();
}

void click(VeskAWBWidget& w, int id)
{
    CustomPushButton* button = Hook::button(w, id);
    ASSERT_NE(button, nullptr);
    // Goes through real mouse events, so a disabled button ignores the click as it would for a
    // user. Several cases depend on that.
    QTest::mouseClick(button, Qt::LeftButton);
}

// The spin boxes hold the test's own grey-world ratios of the camera's
// converted frame over a region.
void expectRatiosOfRegion(VeskAWBWidget& w, int maximum, int r0, int r1, int c0, int c1)
{
    // Converted from the live camera and not from the dialog's buffer, so a wrong conversion in
    // the dialog cannot confirm itself. It works because the picture stands still.
    const Bytes rgb = ownConversion(camera());
    ASSERT_EQ(rgb.size(), size_t(kWidth) * kHeight * 3);
    float g[3] = {};
    // Rows come before columns, and the ends are exclusive: the full frame is 0 to 48 and 0 to 64.
    gray_awb_gain_rgb(
        const_cast<unsigned char*>(rgb.data()), int(kHeight), int(kWidth), r0, r1, c0, c1, g[0], g[1], g[2]);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(Hook::spin(w, channel)->value(), expectedRatio(g[channel], maximum))
            << "channel " << channel;
}

// Checks that the capture buffer holds RGB8 pixels, then matching frame information, and that the
// pixels equal the test's own conversion.
void expectConvertedCapture(VeskAWBWidget& w)
{
    const int length = Hook::dataLength(w);
    ASSERT_EQ(length, int(kWidth * kHeight * 3));
    const VeskByteBuffer& buffer = Hook::captureBuffer(w);
    // Checked first, because the information is read from beyond the pixels, at offset 9216 for
    // this frame size.
    ASSERT_GE(buffer.size(), unsigned(length) + 56u);
    _LUMO_FRAME_INFO_ info;
    std::memcpy(&info, buffer.data() + length, sizeof info);
    EXPECT_EQ(info.nPixelType, uint64_t(VeskPixel::RGB8));
    EXPECT_EQ(info.nFrameLen, unsigned(length));
    EXPECT_EQ(info.nWidth, kWidth);
    const Bytes own = ownConversion(camera());
    EXPECT_TRUE(own == Bytes(buffer.data(), buffer.data() + length)) << "the frame shown is not the camera's";
}

// Used as a frame rate; comparisons with it are false, so the wait must come from the slow-rate
// branch, giving the same 22 as 0.05.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Cases, AwbAssistant,
    ::testing::Values(
        AwbCase { "CaptureRecommendsGreyWorldRatios", VeskPixel::BayerRG8, 0, true, 40.0f, kMaximum,
            [](Context& ctx) {
                VeskAWBWidget& w = *ctx.dialog;
                // The dialog is not shown here: the click alone captures, and the result is
                // checked without waiting.
                click(w, VeskAWBWidget::CaptureBtn);
                EXPECT_TRUE(Hook::button(w, VeskAWBWidget::OptimizeBtn)->isEnabled());
                expectConvertedCapture(w);
                expectRatiosOfRegion(w, kMaximum, 0, kHeight, 0, kWidth);
                ASSERT_NE(Hook::before(w), nullptr);
            } },
        // The ratios above the camera's maximum are held at it.
        AwbCase { "RatiosClampedToTheMaximum", VeskPixel::BayerRG8, 0, true, 40.0f, 1000,
            [](Context& ctx) {
                VeskAWBWidget& w = *ctx.dialog;
                click(w, VeskAWBWidget::CaptureBtn);
                // The same limit goes into the expected values, so a channel that needs no
                // clamping is still compared exactly.
                expectRatiosOfRegion(w, 1000, 0, kHeight, 0, kWidth);
                // Green's gain is 1.0 by definition: 1024 held at 1000.
                EXPECT_EQ(Hook::spin(w, 1)->value(), 1000);
            } },
        // A frame whose pixels are followed by more bytes than an RGB8 copy of
        // it takes is still converted and shown as RGB8, never copied past a
        // buffer.
        AwbCase { "PaddedBayerFrameConverted", VeskPixel::BayerRG8, 2 * kWidth* kHeight + 100, true, 40.0f,
            kMaximum,
            [](Context& ctx) {
                VeskAWBWidget& w = *ctx.dialog;
                _LUMO_FRAME_INFO_ info = {};
                ASSERT_TRUE(camera()->GetFrameInfo(info));
                // Makes sure the case tests what it claims: 3072 pixel bytes and 6244 bytes of
                // padding make 9316, more than the 9216 of the RGB8 copy.
                ASSERT_GE(info.nFrameLen, 3 * kWidth * kHeight) << "the camera sent no padding";
                click(w, VeskAWBWidget::CaptureBtn);
                EXPECT_TRUE(Hook::button(w, VeskAWBWidget::OptimizeBtn)->isEnabled());
                expectConvertedCapture(w);
                click(w, VeskAWBWidget::OptimizeBtn);
                // The corrected buffer needs the same room behind its pixels as the capture.
                EXPECT_GE(Hook::correctedBuffer(w).size(), unsigned(Hook::dataLength(w)) + 56u);
                EXPECT_NE(Hook::after(w), nullptr);
            } },
        AwbCase { "MonoFrameNeverEnablesOptimize", VeskPixel::Mono8, 0, true, 40.0f, kMaximum,
            [](Context& ctx) {
                VeskAWBWidget& w = *ctx.dialog;
                click(w, VeskAWBWidget::CaptureBtn);
                // A mono frame has no colours to balance, so it must leave no trace: no renderer,
                // no data length, and the opener's 1100 still in the first box.
                EXPECT_FALSE(Hook::button(w, VeskAWBWidget::OptimizeBtn)->isEnabled());
                EXPECT_EQ(Hook::before(w), nullptr);
                EXPECT_EQ(Hook::dataLength(w), 0);
                EXPECT_EQ(Hook::spin(w, 0)->value(), 1100) << "ratios taken from a frame not shown";
            } },
        AwbCase { "WaitAtTenFramesASecond", VeskPixel::BayerRG8, 0, true, 10.0f, kMaximum,
            [](Context& ctx) { EXPECT_EQ(Hook::waitCount(*ctx.dialog), 2); } },
        AwbCase { "WaitAtOneFrameASecond", VeskPixel::BayerRG8, 0, true, 1.0f, kMaximum,
            [](Context& ctx) { EXPECT_EQ(Hook::waitCount(*ctx.dialog), 4); } },
        AwbCase { "WaitAtASlowRate", VeskPixel::BayerRG8, 0, true, 0.05f, kMaximum,
            [](Context& ctx) { EXPECT_EQ(Hook::waitCount(*ctx.dialog), 22); } },
        AwbCase { "WaitAtNoRate", VeskPixel::BayerRG8, 0, true, kNaN, kMaximum,
            [](Context& ctx) { EXPECT_EQ(Hook::waitCount(*ctx.dialog), 22); } },
        AwbCase { "WaitAtANegativeRate", VeskPixel::BayerRG8, 0, true, -5.0f, kMaximum,
            [](Context& ctx) { EXPECT_EQ(Hook::waitCount(*ctx.dialog), 22); } },
        // With the notice dismissed for good the timer captures on show and
        // stops after its ticks.
        AwbCase { "TimerCapturesAfterShow", VeskPixel::BayerRG8, 0, true, 10.0f, kMaximum,
            [](Context& ctx) {
                VeskAWBWidget& w = *ctx.dialog;
                // Nothing may be captured before the dialog is shown, or the wait below would
                // prove nothing.
                EXPECT_FALSE(Hook::button(w, VeskAWBWidget::OptimizeBtn)->isEnabled());
                w.show();
                EXPECT_TRUE(TestWait::until(
                    [&] { return Hook::button(w, VeskAWBWidget::OptimizeBtn)->isEnabled(); }, 3000));
                // The button may be enabled before the last tick, so the end of the timer is
                // awaited separately. The count, 2 at this rate, must then have run down to 0.
                EXPECT_TRUE(TestWait::until([&] { return !Hook::timerActive(w); }, 3000));
                EXPECT_EQ(Hook::waitCount(w), 0);
                expectConvertedCapture(w);
            } },
        // The notice holds the tools back until it is closed; its check box
        // keeps it away for good.
        AwbCase { "NoticeHoldsCaptureUntilClosed", VeskPixel::BayerRG8, 0, false, 10.0f, kMaximum,
            [](Context& ctx) {
                VeskAWBWidget& w = *ctx.dialog;
                w.show();
                EXPECT_TRUE(Hook::notice(w)->isVisible());
                EXPECT_EQ(Hook::waitCount(w), 0);
                // Runs the event loop long enough for a timer started by mistake to show itself by
                // a capture.
                TestWait::pumpFor(700);
                EXPECT_FALSE(Hook::button(w, VeskAWBWidget::OptimizeBtn)->isEnabled());
                EXPECT_FALSE(Hook::button(w, VeskAWBWidget::CaptureBtn)->isEnabled());
                EXPECT_EQ(Hook::dataLength(w), 0);
                // Ticked before the close click, since the choice is expected in the settings as
                // soon as the notice closes.
                Hook::noticeCheck(w)->setChecked(true);
                click(w, VeskAWBWidget::CloseNoticeBtn);
                EXPECT_FALSE(Hook::notice(w)->isVisible());
                EXPECT_TRUE(QLocalCfg::Instance()->m_bAWBIgnoreNotice);
                EXPECT_TRUE(Hook::button(w, VeskAWBWidget::OptimizeBtn)->isEnabled());
                EXPECT_TRUE(Hook::button(w, VeskAWBWidget::CaptureBtn)->isEnabled());
            } },
        // A drawn rectangle (inclusive corners) gives the ratios of its
        // pixels; one inverted or outside the image gives no gains.
        AwbCase { "RectangleRatios", VeskPixel::BayerRG8, 0, true, 40.0f, kMaximum,
            [](Context& ctx) {
                VeskAWBWidget& w = *ctx.dialog;
                QPreviewWidget* before = Hook::beforePreview(w);
                // Before any capture the rectangle button does nothing.
                click(w, VeskAWBWidget::RectangleBtn);
                // The signal is raised directly in place of drawing with the mouse. With no frame
                // captured it must leave the opener's 1100 alone.
                emit before->SigHistogramROIChanged(QRect(QPoint(2, 3), QPoint(20, 30)));
                EXPECT_EQ(Hook::spin(w, 0)->value(), 1100);
                click(w, VeskAWBWidget::CaptureBtn);
                click(w, VeskAWBWidget::RectangleBtn);
                emit before->SigHistogramROIChanged(QRect(QPoint(40, 3), QPoint(60, 30)));
                // The inclusive corners 40 to 60 and 3 to 30 become columns 40 up to 61 and rows 3
                // up to 31, so 21 x 28 pixels. Forgetting the added 1 would lose the last row and
                // column.
                expectRatiosOfRegion(w, kMaximum, 3, 31, 40, 61);
                emit before->SigHistogramROIChanged(QRect(QPoint(-10, -10), QPoint(200, 200)));
                // A rectangle larger than the image is cut to it and so equals the full frame.
                expectRatiosOfRegion(w, kMaximum, 0, kHeight, 0, kWidth);
                emit before->SigHistogramROIChanged(QRect(QPoint(100, 100), QPoint(120, 120)));
                // Entirely outside the 64 x 48 image there are no pixels to average, and each
                // ratio falls to the minimum of 1.
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_EQ(Hook::spin(w, channel)->value(), kMinimum);
                // Back to the whole frame.
                click(w, VeskAWBWidget::FullFrameBtn);
                expectRatiosOfRegion(w, kMaximum, 0, kHeight, 0, kWidth);
                // In full-frame mode a rectangle signal must be ignored; the ratios stay those of
                // the whole image.
                emit before->SigHistogramROIChanged(QRect(QPoint(40, 3), QPoint(60, 30)));
                expectRatiosOfRegion(w, kMaximum, 0, kHeight, 0, kWidth);
            } },
        // A gain whose ratio does not fit an int is held at the maximum
        // before it becomes an integer.
        AwbCase { "HugeGainClamped", VeskPixel::BayerRG8, 0, true, 40.0f, kMaximum,
            [](Context& ctx) {
                VeskAWBWidget& w = *ctx.dialog;
                // The size matters. Red adds up to 1 and green to 2304000 x 255 = 587520000, so
                // the red gain times 1024 is about 6.0e11, far above the int range. At 64 x 48 it
                // would be 802160640, which still fits.
                const unsigned width = 1920, height = 1200;
                Bytes rgb(size_t(width) * height * 3, 0);
                for (size_t i = 0; i < size_t(width) * height; ++i)
                    rgb[3 * i + 1] = 255;
                rgb[0] = 1;
                rgb[2] = 255;
                Hook::setFrame(w, rgb, width, height);
                // Run directly on the planted frame; a capture would replace it with the camera's
                // picture.
                w.awb_gain();
                EXPECT_EQ(Hook::spin(w, 0)->value(), kMaximum);
                EXPECT_EQ(Hook::spin(w, 1)->value(), 1024);
            } },
        // After the camera's task announced its end, capturing does nothing
        // and the last frame stays.
        AwbCase { "TaskDestroyedNoticeStopsCapture", VeskPixel::BayerRG8, 0, true, 40.0f, kMaximum,
            [](Context& ctx) {
                VeskAWBWidget& w = *ctx.dialog;
                click(w, VeskAWBWidget::CaptureBtn);
                ASSERT_TRUE(Hook::button(w, VeskAWBWidget::OptimizeBtn)->isEnabled());
                // A copy, because the comparison at the end needs the bytes as they were before
                // the notices.
                const Bytes kept(
                    Hook::captureBuffer(w).data(), Hook::captureBuffer(w).data() + Hook::dataLength(w));
                // First the same notice for another camera, which the dialog must ignore, then the
                // one for its own.
                QFunction::Instance()->Notify(kId + 1, 17);
                QCoreApplication::processEvents();
                EXPECT_EQ(Hook::cameraId(w), kId) << "another camera's notice was taken";
                QFunction::Instance()->Notify(kId, 17);
                // Lets a queued delivery of the notice run before the next click.
                QCoreApplication::processEvents();
                click(w, VeskAWBWidget::CaptureBtn);
                EXPECT_FALSE(Hook::button(w, VeskAWBWidget::OptimizeBtn)->isEnabled());
                EXPECT_TRUE(kept
                    == Bytes(
                        Hook::captureBuffer(w).data(), Hook::captureBuffer(w).data() + Hook::dataLength(w)));
            } },
        // "Optimize" draws the corrected frame in "After": the engine gets
        // the capture with each channel scaled by its ratio / 1024.
        AwbCase { "OptimizeShowsTheCorrectedFrame", VeskPixel::BayerRG8, 0, true, 40.0f, kMaximum,
            [](Context& ctx) {
                VeskAWBWidget& w = *ctx.dialog;
                click(w, VeskAWBWidget::CaptureBtn);
                // Set after the capture, which would overwrite them. They stand for gains of 2.0,
                // 0.5 and 1.5, the factors used for the expected frame below.
                Hook::spin(w, 0)->setValue(2048);
                Hook::spin(w, 1)->setValue(512);
                Hook::spin(w, 2)->setValue(1536);
                click(w, VeskAWBWidget::OptimizeBtn);
                const int length = Hook::dataLength(w);
                Bytes expected(Hook::captureBuffer(w).data(), Hook::captureBuffer(w).data() + length);
                // Corrects in place, so it works on a copy and leaves the capture buffer for the
                // dialog.
                gray_awb_correct_rgb(expected.data(), int(kHeight), int(kWidth), 2.0f, 0.5f, 1.5f);
                EXPECT_TRUE(expected
                    == Bytes(Hook::correctedBuffer(w).data(), Hook::correctedBuffer(w).data() + length));
                QRenderManager* after = Hook::after(w);
                ASSERT_NE(after, nullptr);
                EXPECT_TRUE(TestWait::until(
                    [&] {
                        for (const ZQCall& call : ZQRecorder::instance().Calls("UpdateFrameData")) {
                            // The handle singles out the "After" renderer, as "Before" and the
                            // camera's own view are recorded too. The bytes are compared because
                            // an earlier upload may hold another frame.
                            if (call.handle == after->RenderHandle() && call.bytes == expected)
                                return true;
                        }
                        return false;
                    },
                    5000))
                    << "the engine never got the corrected frame";
                // Restore puts the opener's ratios back.
                click(w, VeskAWBWidget::RestoreBtn);
                EXPECT_EQ(Hook::spin(w, 0)->value(), 1100);
                EXPECT_EQ(Hook::spin(w, 1)->value(), 1024);
                EXPECT_EQ(Hook::spin(w, 2)->value(), 900);
            } }),
    [](const ::testing::TestParamInfo<AwbCase>& info) { return std::string(info.param.name); });

// "Before" draws the capture where it lies, not a copy of it, and a
// correction never writes the frame "Before" shows.
INSTANTIATE_TEST_SUITE_P(Sharing, AwbAssistant,
    ::testing::Values(AwbCase { "BeforeShowsTheCaptureInPlace", VeskPixel::BayerRG8, 0, true, 40.0f, kMaximum,
        [](Context& ctx) {
            VeskAWBWidget& w = *ctx.dialog;
            // Compares the address handed to the engine, not the content, since a copy with equal
            // bytes must fail here.
            auto uploaded = [](QRenderManager* manager, const unsigned char* data) {
                return TestWait::until(
                    [&] {
                        for (const ZQCall& call : ZQRecorder::instance().Calls("UpdateFrameData")) {
                            if (call.handle == manager->RenderHandle() && call.data == data)
                                return true;
                        }
                        return false;
                    },
                    5000);
            };
            // The second round captures again after a correction, which would reveal buffers that
            // trade places or a capture that draws from a copy.
            for (int round = 0; round < 2; ++round) {
                click(w, VeskAWBWidget::CaptureBtn);
                ASSERT_TRUE(Hook::button(w, VeskAWBWidget::OptimizeBtn)->isEnabled());
                QRenderManager* before = Hook::before(w);
                ASSERT_NE(before, nullptr);
                // Read again in each round, since a new capture may place the buffer elsewhere.
                const unsigned char* shown = Hook::captureBuffer(w).data();
                EXPECT_TRUE(uploaded(before, shown)) << "round " << round << ": a copy was drawn";
                // The bytes before the correction; the pointer alone could not show whether they
                // were overwritten.
                const Bytes kept(shown, shown + Hook::dataLength(w));
                Hook::spin(w, 0)->setValue(2048);
                click(w, VeskAWBWidget::OptimizeBtn);
                EXPECT_NE(Hook::correctedBuffer(w).data(), shown);
                EXPECT_TRUE(kept == Bytes(shown, shown + Hook::dataLength(w)))
                    << "the correction wrote the frame on show";
                expectConvertedCapture(w);
            }
        } }),
    [](const ::testing::TestParamInfo<AwbCase>& info) { return std::string(info.param.name); });

// ---- ratios and waits alone ---------------------------------------------------------------

struct RatioCase {
    // A gain and the ratio expected for it, with no camera or dialog involved.
    const char* name;
    float gain;
    int expected;
};

class GainRatio : public ::testing::TestWithParam<RatioCase> { };

TEST_P(GainRatio, IsTheGainTimes1024ClampedToTheRange)
{
    EXPECT_EQ(VeskAWBWidget::ratioOfGain(GetParam().gain, kMinimum, kMaximum), GetParam().expected);
}

// 1.9999 x 1024 is 2047.9 and is cut to 2047, not rounded. Gains of 0 and below end at the
// minimum, infinity at the maximum. NaN compares false with any bound and must still give a valid
// ratio, the minimum.
INSTANTIATE_TEST_SUITE_P(Gains, GainRatio,
    ::testing::Values(RatioCase { "Unity", 1.0f, 1024 }, RatioCase { "Double", 2.0f, 2048 },
        RatioCase { "TruncatedTowardZero", 1.9999f, 2047 }, RatioCase { "Zero", 0.0f, kMinimum },
        RatioCase { "AboveTheMaximum", 20.0f, kMaximum },
        // x 1024 is far beyond what an int holds.
        RatioCase { "BeyondAnInt", 3.0e9f, kMaximum },
        RatioCase { "Infinite", std::numeric_limits<float>::infinity(), kMaximum },
        RatioCase { "NotANumber", std::numeric_limits<float>::quiet_NaN(), kMinimum },
        RatioCase { "Negative", -4.0f, kMinimum }),
    [](const ::testing::TestParamInfo<RatioCase>& info) { return std::string(info.param.name); });

// ---- the opener's answer --------------------------------------------------------------------

class AwbOpener : public AwbAssistant { };

// Presses a button of the assistant once it runs modally.
void pressWhenShown(int id, const std::function<void(VeskAWBWidget&)>& before = {})
{
    // Queued before the modal call, which blocks its caller; the timer then fires inside the
    // dialog's own event loop. Both arguments are copied because this function has returned by
    // then.
    QTimer::singleShot(0, [id, before] {
        VeskAWBWidget* w = nullptr;
        // The dialog may not be the active modal widget yet when the timer fires, so it is awaited
        // for up to five seconds.
        TestWait::until(
            [&] {
                w = qobject_cast<VeskAWBWidget*>(QApplication::activeModalWidget());
                return w != nullptr;
            },
            5000);
        ASSERT_NE(w, nullptr);
        // Optional steps inside the open dialog, run before the closing button is pressed.
        if (before)
            before(*w);
        click(*w, id);
    });
}

TEST_P(AwbOpener, ApplyHandsBackTheRatiosAndCancelKeepsTheRecord)
{
    VeskAnalysisTools tools;
    _VESK_WHITE_BALANCE_PARAM_ record = { 1100, 1024, 900, 0, 0, 0, 0, 0 };
    // A ratio is changed before Cancel, so an unchanged record proves that the edit was thrown
    // away.
    pressWhenShown(VeskAWBWidget::CancelBtn, [](VeskAWBWidget& w) { Hook::spin(w, 0)->setValue(3000); });
    EXPECT_EQ(tools.execWhiteBalanceAssistant(&record, kId, kMinimum, kMaximum, 40.0f, nullptr), 0);
    EXPECT_EQ(record.nRatioR, 1100);
    EXPECT_EQ(record.nRatioB, 900);

    int shown[3] = {};
    // Captured by reference, which is valid because the call below does not return until the
    // dialog has closed.
    pressWhenShown(VeskAWBWidget::ApplyBtn, [&shown](VeskAWBWidget& w) {
        click(w, VeskAWBWidget::CaptureBtn);
        // Read after the capture and before Apply, so these are the values the record has to
        // receive.
        for (int channel = 0; channel < 3; ++channel)
            shown[channel] = Hook::spin(w, channel)->value();
    });
    EXPECT_EQ(tools.execWhiteBalanceAssistant(&record, kId, kMinimum, kMaximum, 40.0f, nullptr), 1);
    EXPECT_EQ(record.nRatioR, shown[0]);
    EXPECT_EQ(record.nRatioG, shown[1]);
    EXPECT_EQ(record.nRatioB, shown[2]);
    // If the capture left the opener's ratio in place, the comparisons above would pass without
    // proving anything.
    EXPECT_NE(shown[0], 1100) << "the capture recommended nothing";

    // Closed from its title bar: no answer, the record as it was.
    const _VESK_WHITE_BALANCE_PARAM_ kept = record;
    // pressWhenShown() presses a button; closing the window itself needs this variant.
    QTimer::singleShot(0, [] {
        QWidget* w = nullptr;
        TestWait::until(
            [&] {
                w = QApplication::activeModalWidget();
                return w != nullptr;
            },
            5000);
        ASSERT_NE(w, nullptr);
        w->close();
    });
    EXPECT_EQ(tools.execWhiteBalanceAssistant(&record, kId, kMinimum, kMaximum, 40.0f, nullptr), 0);
    // Compares the whole record bytewise, so the members besides the three ratios are covered as
    // well.
    EXPECT_EQ(std::memcmp(&kept, &record, sizeof record), 0);
}

// The steps are left empty because this test opens the dialog through the tools object and does
// not call run.
INSTANTIATE_TEST_SUITE_P(Opener, AwbOpener,
    ::testing::Values(AwbCase { "ColourCamera", VeskPixel::BayerRG8, 0, true, 40.0f, kMaximum, {} }),
    [](const ::testing::TestParamInfo<AwbCase>& info) { return std::string(info.param.name); });

} // namespace
