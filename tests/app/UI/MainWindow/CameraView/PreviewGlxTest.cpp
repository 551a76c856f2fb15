// A virtual colour camera drawn by the render engine into the preview's
// native window, through the real camera task: the first frame fits, Qt
// stops painting the surface once the engine drew, and zoom, pan and a
// quarter turn show the parts of the test pattern the preview chose, the
// turned one turned, read back from the X window.
#include "PreviewTestSupport.h"

#include "CameraTaskFixture.h"
#include "GlxReadBack.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker; images are decoded through OpenCV, whose GDAL
// plug-in takes its two inner locks in either order.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

using Hook = QPreviewWidgetTestHook;

namespace {

constexpr long kCameraId = 51;
constexpr int kFrameW = 640;
constexpr int kFrameH = 400;

using GlxReadBack::Decoder;
using GlxReadBack::dragBy;
using GlxReadBack::grab;

class PreviewGlx : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!getenv("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display";
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        PreviewTest::loadSkin("Default");
        CameraTaskFixture::resetSdk();
        m_task = PreviewTest::connectCamera(kCameraId, "VKGC0002");
        ASSERT_NE(m_task, nullptr);
        camera()->SetIntegerNodePropertyValue(QStringLiteral("Width"), kFrameW);
        camera()->SetIntegerNodePropertyValue(QStringLiteral("Height"), kFrameH);
        camera()->SetBooleanNodePropertyValue(QStringLiteral("AcquisitionFrameRateEnable"), true);
        camera()->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), 25.0f);
        ASSERT_TRUE(camera()->SetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), 2));
    }
    void TearDown() override
    {
        if (m_task && camera()) {
            camera()->StopGrabbing();
            camera()->SetFrameSizeChangedCallBack(nullptr, nullptr);
            camera()->SetDisplayWnd(nullptr, 1, 1);
        }
        m_preview = nullptr;
        m_holder.reset();
        if (m_task)
            PreviewTest::removeTask(kCameraId);
        if (m_display) {
            PreviewTest::unloadSkin("Default");
            XCloseDisplay(m_display);
        }
    }
    QCameraTask* camera() const { return m_task->_CameraTak(); }

    // The view's part: the preview in a window, the task drawing into the
    // surface, the rectangles of a drag handed to the task.
    void showView()
    {
        m_holder = std::make_unique<QWidget>();
        m_holder->setWindowTitle(QStringLiteral("Preview"));
        m_holder->resize(400, 300);
        m_preview = new QPreviewWidget(kCameraId, m_holder.get());
        m_preview->resize(400, 300);
        m_holder->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_holder.get()));
        // Other tests map windows on the same screen: with its own storage
        // this window's pixels stay its own.
        XCompositeRedirectWindow(m_display, Window(m_holder->winId()), CompositeRedirectManual);
        XSync(m_display, False);
        QObject::connect(m_preview, &QPreviewWidget::SigUpdateVideoDisplay, m_preview, [this] {
            tagZQRectF video, display;
            m_preview->GetDisplayRect(video, display);
            tagZQRectF whole { 0.0f, 1.0f, 0.0f, 1.0f };
            camera()->SetMainDisplayRect(&video, &whole);
        });
        m_preview->OnCameraOpen();
        camera()->SetDisplayWnd(reinterpret_cast<void*>(m_preview->GetDisplayWnd()), 400, 300);
    }

    // The fitted frame's region about a point lands where the turn puts it.
    bool showsFramePointAt(const Decoder& decoder, QPointF surfaceAt, QPointF framePoint, QString* failure)
    {
        return GlxReadBack::showsAt(m_display, m_preview, decoder, surfaceAt, framePoint, 0.04, failure);
    }
    QImage grabSurface() { return GlxReadBack::grabSurface(m_display, m_preview); }
    bool showsExpected(const Decoder& decoder, double tolerance, QString* failure)
    {
        const int left = GlxReadBack::leftQuarters(camera()->RotateDegree());
        return GlxReadBack::showsExpected(m_display, m_preview, decoder, left, tolerance, failure);
    }

    Display* m_display = nullptr;
    QCameraBasicTask* m_task = nullptr;
    std::unique_ptr<QWidget> m_holder;
    QPreviewWidget* m_preview = nullptr;
};

} // namespace

TEST_F(PreviewGlx, ZoomPanAndTurnShowTheChosenPartOfTheFrame)
{
    showView();
    ASSERT_NE(m_preview->GetDisplayWnd(), WId(0));
    EXPECT_TRUE(camera()->IsHaveRenderWindow());
    m_preview->OnStartRender();
    ASSERT_EQ(camera()->StartGrabbing(), 0u);

    // The first frame fits: 640 x 400 in 400 x 300 is 400 x 250, centred.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Hook::video(*m_preview) == QSize(kFrameW, kFrameH); }, 10000));
    EXPECT_TRUE(Hook::fitted(*m_preview));
    EXPECT_EQ(m_preview->displayWidget()->geometry(), QRect(0, 25, 400, 250));

    // Once the engine drew, Qt no longer paints the surface.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            m_preview->update();
            return camera()->IsRenderSucceed() && !m_preview->displayWidget()->updatesEnabled();
        },
        10000));
    EXPECT_FALSE(Hook::renderStarted(*m_preview));

    // Measure the engine's levels on the whole frame.
    Decoder decoder;
    QImage fitted;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            fitted = grabSurface();
            return !fitted.isNull() && qRed(fitted.pixel(300, 125)) > qRed(fitted.pixel(100, 125)) + 60;
        },
        10000));
    decoder.r0 = qRed(fitted.pixel(100, 125));
    decoder.r1 = qRed(fitted.pixel(300, 125));
    decoder.g0 = qGreen(fitted.pixel(200, 62));
    decoder.g1 = qGreen(fitted.pixel(200, 187));
    ASSERT_GT(decoder.g1 - decoder.g0, 60) << "green rises down the frame";
    QString failure;
    EXPECT_TRUE(showsExpected(decoder, 0.03, &failure)) << "fitted: " << failure.toStdString();
    const QString folder = QStringLiteral(TARVO_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    grab(m_display, m_holder->winId(), 400, 300).save(folder + QStringLiteral("/preview_fitted.png"));

    // Zoom in about a point off the centre. While the frame is wider than
    // the preview but not yet taller it is centred vertically, so only the
    // column under the point stays; the pixel lookup names what is shown.
    int px0 = 0, py0 = 0;
    const QPoint anchor(120, 90);
    ASSERT_TRUE(m_preview->GetPtLocateInRawVideo(anchor, px0, py0));
    for (int i = 0; i < 18; ++i)
        m_preview->doWheelEvent(anchor, 120);
    EXPECT_FALSE(Hook::fitted(*m_preview));
    EXPECT_EQ(m_preview->displayWidget()->geometry(), QRect(0, 0, 400, 300));
    EXPECT_TRUE(showsExpected(decoder, 0.03, &failure)) << "zoomed: " << failure.toStdString();
    {
        int px1 = 0, py1 = 0;
        ASSERT_TRUE(m_preview->GetPtLocateInRawVideo(anchor, px1, py1));
        EXPECT_NEAR(px1, px0, 2);
        const QImage image = grabSurface();
        const QPointF under = decoder.frameAt(image.pixel(anchor));
        EXPECT_NEAR(under.x() * kFrameW, px1, kFrameW * 0.03);
        EXPECT_NEAR(under.y() * kFrameH, py1, kFrameH * 0.03);
    }

    // A pan: the picture follows the mouse.
    tagZQRectF before, display;
    m_preview->GetDisplayRect(before, display);
    dragBy(m_preview, QPoint(200, 150), QPoint(-60, -40));
    tagZQRectF after;
    m_preview->GetDisplayRect(after, display);
    EXPECT_GT(after.fX1, before.fX1);
    EXPECT_GT(after.fY1, before.fY1);
    EXPECT_TRUE(showsExpected(decoder, 0.03, &failure)) << "panned: " << failure.toStdString();

    const QImage shot = grab(m_display, m_holder->winId(), 400, 300);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/preview_zoomed_panned.png")));

    // A quarter turn as the view does it: fit, turn, swap, fit.
    m_preview->OnDisplayZoomToFit(true);
    camera()->RotateRight();
    m_preview->OnDisplayZoomToFitByRotate();
    m_preview->OnDisplayZoomToFit(true);
    EXPECT_EQ(Hook::video(*m_preview), QSize(kFrameH, kFrameW));
    const QRect turned = m_preview->displayWidget()->geometry();
    EXPECT_EQ(turned.height(), 300);
    EXPECT_NEAR(turned.width(), 300 * kFrameH / kFrameW, 1);
    EXPECT_NEAR(turned.center().x(), 200, 1);
    EXPECT_TRUE(showsExpected(decoder, 0.04, &failure)) << "turned: " << failure.toStdString();
    // A right turn takes the frame's top-left corner to the top-right.
    EXPECT_TRUE(showsFramePointAt(decoder, QPointF(0.85, 0.15), QPointF(0.15, 0.15), &failure))
        << "turned right: " << failure.toStdString();
    EXPECT_TRUE(showsFramePointAt(decoder, QPointF(0.15, 0.85), QPointF(0.85, 0.85), &failure))
        << "turned right: " << failure.toStdString();
    for (int i = 0; i < 6; ++i)
        m_preview->OnDisplayZoomIn();
    EXPECT_TRUE(showsExpected(decoder, 0.04, &failure)) << "turned and zoomed: " << failure.toStdString();
    grab(m_display, m_holder->winId(), 400, 300).save(folder + QStringLiteral("/preview_turned_zoomed.png"));
}
