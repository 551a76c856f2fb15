// A virtual colour camera drawn by the render engine into the preview's
// native window, through the real camera task: the first frame fits, Qt
// stops painting the surface once the engine drew, and zoom, pan and a
// quarter turn show the parts of the test pattern the preview chose, read
// back from the X window.
#include "PreviewTestSupport.h"

#include "CameraTaskFixture.h"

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

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#undef None
#undef Bool
#undef Status
#undef Success
#undef KeyPress
#undef KeyRelease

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

QImage grab(Display* display, WId window, int w, int h)
{
    XSync(display, False);
    XImage* image = XGetImage(display, Window(window), 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setPixel(x, y, QRgb(XGetPixel(image, x, y)) | 0xFF000000u);
    XDestroyImage(image);
    return out;
}

// The gradient's red rises with the frame column, its green with the frame
// row. The engine's levels may differ from the camera's, so the mapping is
// measured once on the fitted frame and inverted afterwards.
struct Decoder {
    double r0 = 0, r1 = 1, g0 = 0, g1 = 1; // channel at frame fraction 0.25 and 0.75
    QPointF frameAt(QRgb p) const
    {
        const double fx = 0.25 + 0.5 * (qRed(p) - r0) / (r1 - r0);
        const double fy = 0.25 + 0.5 * (qGreen(p) - g0) / (g1 - g0);
        return QPointF(fx, fy);
    }
};

// The frame fraction the engine should show at a surface pixel: the visible
// rectangle spread over the surface. The engine does not turn pictures (its
// rotation call does nothing), so a turned view shows that rectangle unturned
// in the surface the preview shaped for the turned frame.
QPointF expectedAt(const tagZQRectF& video, const QSize& surface, QPoint at)
{
    const double sx = (at.x() + 0.5) / surface.width();
    const double sy = (at.y() + 0.5) / surface.height();
    return QPointF(video.fX1 + sx * (video.fX2 - video.fX1), video.fY1 + sy * (video.fY2 - video.fY1));
}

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

    QImage grabSurface()
    {
        const QSize size = m_preview->displayWidget()->size();
        return grab(m_display, m_preview->GetDisplayWnd(), size.width(), size.height());
    }

    // Polls until every probe of the surface shows the expected frame point.
    bool showsExpected(const Decoder& decoder, double tolerance, QString* failure)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 8000) {
            QTest::qWait(60);
            tagZQRectF video, display;
            m_preview->GetDisplayRect(video, display);
            const QSize size = m_preview->displayWidget()->size();
            const QImage image = grabSurface();
            if (image.isNull())
                continue;
            bool all = true;
            for (double px : { 0.2, 0.5, 0.8 }) {
                for (double py : { 0.2, 0.5, 0.8 }) {
                    const QPoint at(int(px * size.width()), int(py * size.height()));
                    const QPointF got = decoder.frameAt(image.pixel(at));
                    const QPointF want = expectedAt(video, size, at);
                    if (std::fabs(got.x() - want.x()) > tolerance
                        || std::fabs(got.y() - want.y()) > tolerance) {
                        all = false;
                        *failure = QStringLiteral("at %1,%2 shows %3,%4, expected %5,%6")
                                       .arg(at.x())
                                       .arg(at.y())
                                       .arg(got.x())
                                       .arg(got.y())
                                       .arg(want.x())
                                       .arg(want.y());
                    }
                }
            }
            if (all)
                return true;
        }
        return false;
    }

    Display* m_display = nullptr;
    QCameraBasicTask* m_task = nullptr;
    std::unique_ptr<QWidget> m_holder;
    QPreviewWidget* m_preview = nullptr;
};

void dragBy(QWidget* w, QPoint from, QPoint by)
{
    auto send = [w](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, QPointF(at), w->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    send(QEvent::MouseButtonPress, from);
    send(QEvent::MouseMove, from + by / 2);
    send(QEvent::MouseMove, from + by);
    send(QEvent::MouseButtonRelease, from + by);
}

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
    for (int i = 0; i < 6; ++i)
        m_preview->OnDisplayZoomIn();
    EXPECT_TRUE(showsExpected(decoder, 0.04, &failure)) << "turned and zoomed: " << failure.toStdString();
    grab(m_display, m_holder->winId(), 400, 300).save(folder + QStringLiteral("/preview_turned_zoomed.png"));
}
