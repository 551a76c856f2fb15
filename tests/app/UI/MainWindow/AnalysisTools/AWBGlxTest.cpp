// The white-balance assistant with the real render engine under X: the
// colour camera's still gradient captured, corrected with ratios that
// double red and halve blue, and the "After" preview's native window read
// back: it shows the corrected frame (its mean colour), not the captured one.
#include "CameraTaskFixture.h"
#include "GlxReadBack.h"
#include "PreviewTestSupport.h"
#include "TempDataRoot.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QPreviewWidget.h>
#include <VeskAWBWidget.h>

#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

// ThreadSanitizer's runtime looks this function up by its unmangled name, hence the C linkage, the
// default visibility and the attribute that keeps it though nothing here calls it. It silences
// races reported inside the three named libraries. AWBWidgetTest.cpp defines the same symbol, so
// the two belong in separate programs.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

// Opens the dialog's members to the test. The buffers are returned by reference, so their content
// is that of the moment they are read.
struct VeskAWBWidgetTestHook {
    static const VeskByteBuffer& correctedBuffer(VeskAWBWidget& w) { return *w.m_correctedBuffer; }
    static const VeskByteBuffer& captureBuffer(VeskAWBWidget& w) { return *w.m_captureBuffer; }
    static int dataLength(VeskAWBWidget& w) { return w.m_nDataLength; }
    static QPreviewWidget* after(VeskAWBWidget& w) { return w.m_pAfterPreview; }
    static CustomSpinBox* spin(VeskAWBWidget& w, int channel) { return w.m_pSpins[channel]; }
    static CustomPushButton* button(VeskAWBWidget& w, int id) { return w.m_pButtons[id]; }
};

namespace {

using Hook = VeskAWBWidgetTestHook;
using Mean = std::array<double, 3>;

constexpr long kCameraId = 57;
constexpr int kFrameW = 480;
constexpr int kFrameH = 360;

// Mean colour of the middle half of an RGB8 frame in each direction.
Mean middleOfFrame(const unsigned char* rgb, int width, int height)
{
    Mean sums { 0, 0, 0 };
    long count = 0;
    // For 480 x 360 this takes rows 90 to 269 and columns 120 to 359, which keeps the edges out of
    // the mean. Rows are taken as packed, with no padding between them.
    for (int y = height / 4; y < height * 3 / 4; ++y) {
        for (int x = width / 4; x < width * 3 / 4; ++x) {
            const unsigned char* p = rgb + (size_t(y) * width + x) * 3;
            for (int k = 0; k < 3; ++k)
                sums[k] += p[k];
            ++count;
        }
    }
    for (double& s : sums)
        s /= double(count);
    return sums;
}

// Takes the same middle part in proportion, so a window image of another size can be compared with
// the frame.
Mean middleOfImage(const QImage& image)
{
    Mean sums { 0, 0, 0 };
    long count = 0;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
        for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x) {
            const QRgb p = image.pixel(x, y);
            sums[0] += qRed(p);
            sums[1] += qGreen(p);
            sums[2] += qBlue(p);
            ++count;
        }
    }
    for (double& s : sums)
        s /= double(count ? count : 1);
    return sums;
}

// True when no channel differs by more than the tolerance; a difference equal to it still passes.
bool near(const Mean& a, const Mean& b, double tolerance)
{
    for (int k = 0; k < 3; ++k) {
        if (std::abs(a[k] - b[k]) > tolerance)
            return false;
    }
    return true;
}

} // namespace

TEST(AwbGlx, AfterPreviewShowsTheCorrectedFrame)
{
    // Reading a native window back needs a running X server and Qt's xcb platform; elsewhere the
    // test is skipped, not failed.
    if (!getenv("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no X display";
    TempDataRoot root;
    // A connection of the test's own, beside Qt's, used for the redirection and the read-back.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    PreviewTest::loadSkin("Default");
    CameraTaskFixture::resetSdk();
    QCameraBasicTask* task = PreviewTest::connectCamera(kCameraId, "VKGC0002");
    ASSERT_NE(task, nullptr);
    QCameraTask* camera = task->_CameraTak();
    camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), kFrameW);
    camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), kFrameH);
    // A still pattern makes successive frames alike, so it does not matter which one the dialog
    // captures.
    ASSERT_TRUE(camera->SetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), 2));
    // The camera's own view: a plain native window.
    auto view = std::make_unique<QWidget>();
    view->resize(200, 150);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    camera->SetDisplayWnd(reinterpret_cast<void*>(view->winId()), 200, 150);
    ASSERT_EQ(camera->StartGrabbing(), 0u);
    // Waits for a frame that already has the new width, because grabbing starts before the first
    // one arrives.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            _LUMO_FRAME_INFO_ info {};
            return camera->GetFrameInfo(info) && info.nWidth == unsigned(kFrameW);
        },
        10000));

    // Without the notice, showing the dialog leads to a capture with no click needed.
    QLocalCfg::Instance()->m_bAWBIgnoreNotice = true;
    _VESK_WHITE_BALANCE_PARAM_ record { 1024, 1024, 1024, 0, 0, 0, 0, 0 };
    QPointer<VeskAWBWidget> dialog = new VeskAWBWidget(nullptr);
    dialog->setParams(&record, kCameraId, 1, 16383, 40.0f);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    // Redirected, the window is drawn into off-screen storage, from which its content can be read
    // back. XSync() makes the server process the request before the test goes on.
    XCompositeRedirectWindow(display, Window(dialog->winId()), CompositeRedirectManual);
    XSync(display, False);
    // The Optimize button becomes enabled once a capture has succeeded, so this is the sign that a
    // frame is there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Hook::button(*dialog, VeskAWBWidget::OptimizeBtn)->isEnabled(); }, 5000));
    // Set after the capture, which writes its own recommendations into the boxes. A ratio of 1024
    // means a gain of 1, so these give 2, 1 and 0.5.
    Hook::spin(*dialog, 0)->setValue(2048);
    Hook::spin(*dialog, 1)->setValue(1024);
    Hook::spin(*dialog, 2)->setValue(512);
    QTest::mouseClick(Hook::button(*dialog, VeskAWBWidget::OptimizeBtn), Qt::LeftButton);

    const int length = Hook::dataLength(*dialog);
    // 480 x 360 x 3 is 518400 bytes; the means below read the buffers on the strength of this
    // size.
    ASSERT_EQ(length, kFrameW * kFrameH * 3);
    const Mean corrected = middleOfFrame(Hook::correctedBuffer(*dialog).data(), kFrameW, kFrameH);
    const Mean captured = middleOfFrame(Hook::captureBuffer(*dialog).data(), kFrameW, kFrameH);
    // Some channel must differ by more than 20. As the match below allows 8, a picture that passes
    // is still more than 12 away from the captured frame in that channel.
    ASSERT_FALSE(near(corrected, captured, 20)) << "the ratios change too little to tell the frames apart";
    QPreviewWidget* after = Hook::after(*dialog);
    Mean shown {};
    // Drawing lags behind the click, so the window is read repeatedly; a null image means another
    // try. The last mean is kept for the failure message.
    const bool matches = QTest::qWaitFor(
        [&] {
            const QImage image = GlxReadBack::grabSurface(display, after);
            if (image.isNull())
                return false;
            shown = middleOfImage(image);
            return near(shown, corrected, 8);
        },
        5000);
    EXPECT_TRUE(matches) << "shown " << shown[0] << "," << shown[1] << "," << shown[2] << " corrected "
                         << corrected[0] << "," << corrected[1] << "," << corrected[2];

    // The dialog goes before the camera it uses, and the camera gives up the view's window before
    // that window is destroyed.
    delete dialog.data();
    camera->StopGrabbing();
    camera->SetDisplayWnd(nullptr, 1, 1);
    view.reset();
    PreviewTest::removeTask(kCameraId);
    QLocalCfg::ReleaseInstance();
    PreviewTest::unloadSkin("Default");
    XCloseDisplay(display);
}
