// The navigator of a camera view over a virtual camera's task with the
// recording render engine: the status bar's button opens it in the
// preview's lower right corner with the render side's second port bound to
// its surface and closes it again; dragging its rectangle moves the main
// view's visible part by the view's turn; the wheel over the rectangle zooms
// the main view about the pointed spot; a local-file view's navigator has no
// wheel and, without a port, shows its background.
#include "PreviewTestSupport.h"

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"
#include "ZQRecorder.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QPrevStatusBar.h>
#include <QRenderManager.h>
#include <QRenderWidget.h>
#include <QSubPrevWidget.h>
#include <VeskCommonTypes.h>
#include <VeskListenTools.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using Hook = QPreviewWidgetTestHook;

namespace {

constexpr long kCameraId = 51;
constexpr float kEps = 1e-4f;

void sendMouse(QWidget* w, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(at), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void wheel(QWidget* w, QPoint at, int delta)
{
    QWheelEvent event(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

tagZQRectF videoRect(QRenderWidget& view)
{
    tagZQRectF r {};
    view.GetDisplayRectVideo(r);
    return r;
}

class Navigator : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CameraTaskFixture::resetSdk();
        s_camera = PreviewTest::connectCamera(kCameraId, "VKGC0002");
        PreviewTest::loadSkin();
    }
    static void TearDownTestSuite()
    {
        PreviewTest::unloadSkin();
        PreviewTest::removeTask(kCameraId);
        COMMONINTERFACE::clearRenderWidget();
    }
    void SetUp() override
    {
        ASSERT_NE(s_camera, nullptr);
        ASSERT_TRUE(QLocalCfg::Instance());
        ZQRecorder::instance().Clear();
    }
    void TearDown() override
    {
        m_view.reset();
        if (camera())
            camera()->ResetRotateDegree();
    }
    static QCameraTask* camera() { return s_camera ? s_camera->_CameraTak() : nullptr; }
    // A shown view of the identifier whose preview got a 640 x 480 frame.
    QRenderWidget* makeView(long id)
    {
        m_view = std::make_unique<QRenderWidget>(id);
        m_view->resize(820, 680);
        m_view->show();
        QApplication::processEvents();
        // As the task's frame-size callback reports it.
        m_view->previewWidget()->SetRawVideoSize(640, 480);
        return m_view.get();
    }
    // The status bar's navigator button, which the status bar keeps hidden.
    void clickNavigatorButton() { QTest::mouseClick(m_view->statusBar()->subViewButton(), Qt::LeftButton); }
    QSubPrevWidget* navigator() const { return m_view->subPrevWidget(); }
    // Zoomed in far enough that the preview shows a part of the frame.
    void zoomIn(int steps)
    {
        for (int i = 0; i < steps; ++i)
            m_view->previewWidget()->OnDisplayZoomIn();
    }

    static QCameraBasicTask* s_camera;
    TempDataRoot m_root;
    std::unique_ptr<QRenderWidget> m_view;
};
QCameraBasicTask* Navigator::s_camera = nullptr;

} // namespace

TEST_F(Navigator, TheButtonOpensItInTheCornerOnTheSecondPortAndClosesIt)
{
    makeView(kCameraId);
    QSubPrevWidget* nav = navigator();
    ASSERT_NE(nav, nullptr);
    EXPECT_FALSE(nav->isVisible());
    EXPECT_EQ(nav->size(), QSize(200, 200));
    // The frame size reached it: the surface fills it but for its margin.
    EXPECT_EQ(nav->displayWidget()->size(), QSize(196, 196));
    EXPECT_TRUE(nav->displayWidget()->testAttribute(Qt::WA_NativeWindow));
    EXPECT_FALSE(m_view->testAttribute(Qt::WA_NativeWindow)) << "the view became native";

    clickNavigatorButton();
    ASSERT_TRUE(nav->isVisible());
    EXPECT_TRUE(m_view->statusBar()->isSubViewOpen());
    const QRect preview = m_view->previewWidget()->geometry();
    EXPECT_EQ(nav->geometry().right(), preview.right() - 11);
    EXPECT_EQ(nav->geometry().bottom(), preview.bottom() - 11);
    // The render side draws the navigator's own window (on its second port,
    // once its handle exists).
    QRenderManager* render = camera()->RenderManager();
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->SubWindow(), reinterpret_cast<void*>(nav->displayWidget()->winId()));

    // It follows the view's size.
    m_view->resize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(nav->geometry().right(), m_view->previewWidget()->geometry().right() - 11);

    clickNavigatorButton();
    EXPECT_FALSE(nav->isVisible());
    EXPECT_FALSE(m_view->statusBar()->isSubViewOpen());
    EXPECT_EQ(render->SubWindow(), nullptr) << "the port was kept";
    // Closed, a new frame size sets up no port.
    m_view->previewWidget()->SetRawVideoSize(320, 240);
    EXPECT_EQ(render->SubWindow(), nullptr);

    // Opened again, then the view closes it when drawing starts.
    clickNavigatorButton();
    ASSERT_TRUE(nav->isVisible());
    COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_ROI);
    _DRAW_MODE_CHANGE_INFO_ info;
    info.nDrawKind = 1;
    info.nRequest = 0;
    info.lCameraID = kCameraId;
    m_view->notify(VESK_EVENT_DRAW_MODE_CHANGED, &info);
    COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None);
    EXPECT_FALSE(nav->isVisible());
    EXPECT_FALSE(m_view->statusBar()->isSubViewOpen());
}

TEST_F(Navigator, DraggingTheRectangleMovesTheMainViewByItsTurn)
{
    enum Turn { None, Clockwise, Half, CounterClockwise };
    struct Case {
        const char* what;
        Turn turn;
        bool onBorder;
        int dx;
        tagZQRectF after; // top, bottom, left, right of the frame
    };
    // Before: rows 0.2 to 0.6, columns 0.3 to 0.7 of the frame.
    const Case cases[] = {
        { "to the right", None, false, 20, { 0.2f, 0.6f, 0.4f, 0.8f } },
        { "beyond the left edge stops there", None, false, -100, { 0.2f, 0.6f, 0.0f, 0.4f } },
        { "beyond the right edge stops there", None, false, 100, { 0.2f, 0.6f, 0.6f, 1.0f } },
        { "a press on the border drags nothing", None, true, 20, { 0.2f, 0.6f, 0.3f, 0.7f } },
        { "turned clockwise: rows towards 0", Clockwise, false, 20, { 0.1f, 0.5f, 0.3f, 0.7f } },
        { "half turned: columns back", Half, false, 20, { 0.2f, 0.6f, 0.2f, 0.6f } },
        { "turned counter-clockwise: rows on", CounterClockwise, false, 20, { 0.3f, 0.7f, 0.3f, 0.7f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeView(kCameraId);
        zoomIn(12);
        const unsigned zoom = Hook::index(*m_view->previewWidget());
        switch (c.turn) {
        case Clockwise:
            camera()->RotateRight();
            break;
        case Half:
            camera()->RotateLeft();
            camera()->RotateLeft();
            break;
        case CounterClockwise:
            camera()->RotateLeft();
            break;
        case None:
            break;
        }
        clickNavigatorButton();
        tagZQRectF before { 0.2f, 0.6f, 0.3f, 0.7f };
        m_view->UpdatePrevWidgetRectVideoShow(&before);
        const tagZQRectF s = QPreviewWidget::screenOrientation(before, camera());
        QSubPrevWidget* nav = navigator();
        const QPoint press = c.onBorder
            ? QPoint(int(std::lround(s.fX1 * nav->width())), 100)
            : QPoint(int((s.fX1 + s.fX2) / 2 * nav->width()), int((s.fY1 + s.fY2) / 2 * nav->height()));
        sendMouse(nav, QEvent::MouseButtonPress, press);
        sendMouse(nav, QEvent::MouseMove, press + QPoint(c.dx, 0));
        sendMouse(nav, QEvent::MouseButtonRelease, press + QPoint(c.dx, 0));
        // A move after the release drags nothing more.
        sendMouse(nav, QEvent::MouseMove, press + QPoint(2 * c.dx, 0));
        const tagZQRectF r = videoRect(*m_view);
        EXPECT_NEAR(r.fY1, c.after.fY1, kEps);
        EXPECT_NEAR(r.fY2, c.after.fY2, kEps);
        EXPECT_NEAR(r.fX1, c.after.fX1, kEps);
        EXPECT_NEAR(r.fX2, c.after.fX2, kEps);
        EXPECT_EQ(Hook::index(*m_view->previewWidget()), zoom) << "the main view zoomed";
        m_view.reset();
        camera()->ResetRotateDegree();
    }
}

TEST_F(Navigator, TheWheelOverTheRectangleZoomsAboutThePointedSpot)
{
    struct Case {
        const char* what;
        QPointF at; // fractions of the visible rectangle; outside when beyond 0..1
        int delta;
        int steps;
    };
    const Case cases[] = {
        { "in, about a spot up left", { 0.25, 0.25 }, 120, 1 },
        { "out, about a spot down right", { 0.75, 0.6 }, -120, -1 },
        { "outside the rectangle", { 1.5, 0.5 }, 120, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeView(kCameraId);
        zoomIn(12);
        clickNavigatorButton();
        QPreviewWidget* preview = m_view->previewWidget();
        const unsigned zoom = Hook::index(*preview);
        const tagZQRectF before = videoRect(*m_view);
        QSubPrevWidget* nav = navigator();
        const QPoint at(int(std::lround((before.fX1 + c.at.x() * (before.fX2 - before.fX1)) * nav->width())),
            int(std::lround((before.fY1 + c.at.y() * (before.fY2 - before.fY1)) * nav->height())));
        // The frame point at that spot, as the rounded position names it.
        const double fx = double(at.x()) / nav->width();
        const double fy = double(at.y()) / nav->height();
        wheel(nav, at, c.delta);
        EXPECT_EQ(int(Hook::index(*preview)), int(zoom) + c.steps);
        if (!c.steps)
            continue;
        // The spot stays where it was in the main view.
        const tagZQRectF after = videoRect(*m_view);
        const double rx = (fx - before.fX1) / (before.fX2 - before.fX1);
        const double ry = (fy - before.fY1) / (before.fY2 - before.fY1);
        EXPECT_NEAR(after.fX1 + rx * (after.fX2 - after.fX1), fx, 0.01);
        EXPECT_NEAR(after.fY1 + ry * (after.fY2 - after.fY1), fy, 0.01);
    }
}

TEST_F(Navigator, ALocalFileViewsNavigatorHasNoWheel)
{
    makeView(-5);
    clickNavigatorButton();
    QSubPrevWidget* nav = navigator();
    ASSERT_TRUE(nav->isVisible());
    EXPECT_EQ(nav->cameraID(), -5);
    zoomIn(12);
    QPreviewWidget* preview = m_view->previewWidget();
    const unsigned zoom = Hook::index(*preview);
    const tagZQRectF before = videoRect(*m_view);
    const QPoint centre(int((before.fX1 + before.fX2) / 2 * nav->width()),
        int((before.fY1 + before.fY2) / 2 * nav->height()));
    wheel(nav, centre, 120);
    EXPECT_EQ(Hook::index(*preview), zoom);
    // Its drag works unturned.
    sendMouse(nav, QEvent::MouseButtonPress, centre);
    sendMouse(nav, QEvent::MouseMove, centre + QPoint(0, 10));
    EXPECT_NEAR(videoRect(*m_view).fY1, before.fY1 + 10.0f / nav->height(), kEps);
}

// A task whose connection has no render side gives no port: the navigator
// shows its own background instead of whatever the screen held there.
TEST_F(Navigator, WithoutAPortItShowsItsBackground)
{
    constexpr long kInterfaceId = 57;
    ASSERT_NE(PreviewTest::connectInterface(kInterfaceId), nullptr);
    makeView(kInterfaceId);
    m_view->SetDisplayUpdatesEnabled(false);
    clickNavigatorButton();
    QSubPrevWidget* nav = navigator();
    ASSERT_TRUE(nav->isVisible());
    EXPECT_TRUE(nav->displayWidget()->updatesEnabled());
    const QImage shot = nav->grab().toImage();
    const QColor background
        = Custom::getDataBaseColor(QStringLiteral("QSubPrevWidgetColor_Background")).color();
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)).name(), background.name());
    m_view.reset();
    PreviewTest::removeTask(kInterfaceId);
}
