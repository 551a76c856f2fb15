// When the camera view's floating toolbar comes up under the pointer, under
// X: the view of a virtual camera opened through the operation worker, a
// main window beside it, the application activated. The band about two
// thirds down the view shows the toolbar; everything that means the user is
// not working with this view keeps it hidden.
#include "RenderViewTestSupport.h"

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>
#include <QRenderToolBar.h>
#include <QRenderWidget.h>
#include <QStatusItemSelectWidget.h>
#include <QTaskManager.h>
#include <VeskHookInstaller.h>
#include <VeskListenTools.h>

#include <skinkit/CustomMenu.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status
#undef KeyPress
#undef KeyRelease

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

namespace {

using Worker = VeskOperateCameraThread;
using M = COMMONINTERFACE;

constexpr long kCameraId = 41;
constexpr long kOtherCamera = 42;

// What a case does to the program around the view before the pointer comes.
enum class Around {
    Nothing,
    OtherCameraCurrent,
    ApplicationInactive,
    ContextMenuOpen,
    ChooserOpen,
    Drawing,
    MainMinimised,
    MainHidden,
    ViewHidden,
};

struct Case {
    const char* what;
    int mode;
    int viewHeight;
    // Where the pointer is, from the view's top-left corner; x -1 is the
    // middle of the view.
    int x;
    int y;
    Around around;
    bool shown;
    // The event 9's data: the focus on this camera, on another, or none.
    enum Focus { This, Other, NoData } focus = This;
};

class RenderViewModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!getenv("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display";
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QLocalCfg::Instance());
        CameraTaskFixture::resetSdk();
        VeskHookInstaller::Install();
        m_central = std::make_unique<ViewTest::CentralStandIn>();
        ASSERT_TRUE(m_central->addCamera(kCameraId, LUMO_INTERFACE_GIGE, "VKGC0002"));
        ASSERT_TRUE(m_central->run(Worker::OPERATE_CONNECT_CAMERA, kCameraId));
        m_view = ViewTest::CentralStandIn::viewOf(kCameraId);
        ASSERT_NE(m_view, nullptr);

        // The main window stands beside the view: hiding it leaves the view
        // on the screen and the application active.
        m_main.setWindowTitle(QStringLiteral("Main window"));
        m_main.setGeometry(1300, 0, 300, 200);
        m_main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_main));
        COMMONINTERFACE::setMainWindow(&m_main);
        COMMONINTERFACE::setCurrentCameraID(kCameraId);

        m_view->setWindowTitle(QStringLiteral("Camera view"));
        m_view->move(20, 10);
        m_view->resize(1200, 900);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view));
        activate();
    }
    void TearDown() override
    {
        COMMONINTERFACE::setMainWindow(nullptr);
        COMMONINTERFACE::setCurrentCameraID(-1);
        COMMONINTERFACE::setDrawingMode(M::DrawingMode_None);
        COMMONINTERFACE::setRenderFullScreenMode(M::RenderMode_Normal);
        if (m_view)
            m_central->run(Worker::OPERATE_DISCONNECT_CAMERA, kCameraId);
        COMMONINTERFACE::clearRenderWidget();
        m_central.reset();
        QTaskManager* tasks = QTaskManager::Instance();
        while (tasks && tasks->GetTaskCount(false) > 0)
            tasks->DelTaskByIndex(0, false);
        COMMONINTERFACE::setRenderWidgetFactory(nullptr);
        COMMONINTERFACE::setCameraViews(nullptr);
        COMMONINTERFACE::setTaskProbe(nullptr);
        if (m_display)
            XCloseDisplay(m_display);
    }

    // Without a window manager nobody activates a window but the test.
    void activate()
    {
        m_view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_view));
        ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    }

    void announce(int mode, Case::Focus focus)
    {
        COMMONINTERFACE::setRenderFullScreenMode(static_cast<M::RenderFullScreenMode>(mode));
        long id = focus == Case::This ? kCameraId : kOtherCamera;
        VeskListenTools::instance()->notifyListeners(
            VESK_EVENT_FULLSCREEN_CHANGED, focus == Case::NoData ? nullptr : &id);
    }

    void apply(Around around, bool on)
    {
        switch (around) {
        case Around::Nothing:
            break;
        case Around::OtherCameraCurrent:
            COMMONINTERFACE::setCurrentCameraID(on ? kOtherCamera : kCameraId);
            break;
        case Around::ApplicationInactive:
            if (on) {
                // The input focus leaves the program's windows.
                XSetInputFocus(m_display, PointerRoot, RevertToPointerRoot, CurrentTime);
                XSync(m_display, False);
                ASSERT_TRUE(QTest::qWaitFor(
                    [] { return QGuiApplication::applicationState() == Qt::ApplicationInactive; }, 5000));
            } else {
                // Given back at the server's present time: the program's own
                // request carries the time of its last event, older than the
                // focus change above, and the server would ignore it.
                XSetInputFocus(m_display, Window(m_view->winId()), RevertToParent, CurrentTime);
                XSync(m_display, False);
                activate();
            }
            break;
        case Around::ContextMenuOpen:
            if (on)
                m_view->contextMenu()->popup(m_view->mapToGlobal(QPoint(30, 30)));
            else
                m_view->contextMenu()->hide();
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->contextMenu()->isVisible() == on; }));
            break;
        case Around::ChooserOpen:
            m_view->statusItemSelectWidget()->setVisible(on);
            ASSERT_EQ(m_view->statusItemSelectWidget()->isVisible(), on);
            break;
        case Around::Drawing:
            COMMONINTERFACE::setDrawingMode(on ? M::DrawingMode_ROI : M::DrawingMode_None);
            break;
        case Around::MainMinimised:
            if (on)
                m_main.showMinimized();
            else
                m_main.showNormal();
            ASSERT_EQ(m_main.isMinimized(), on);
            break;
        case Around::MainHidden:
            m_main.setVisible(!on);
            if (!on) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_main));
                // Shown again, the main window may take the focus from the
                // view (the X server gives it when the map lands): the user
                // goes back to the view, as after the view was hidden.
                activate();
            }
            break;
        case Around::ViewHidden:
            m_view->setVisible(!on);
            if (!on) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view));
                activate();
            }
            break;
        }
        QApplication::processEvents();
    }

    TempDataRoot m_root;
    Display* m_display = nullptr;
    std::unique_ptr<ViewTest::CentralStandIn> m_central;
    QRenderWidget* m_view = nullptr;
    QWidget m_main;
};

} // namespace

TEST_F(RenderViewModes, FloatingToolbarShowsInItsBandOnlyWhileTheUserWorksWithTheView)
{
    const Case cases[] = {
        // The band of a 900 pixels high view in mode 1 (toolbar 600 x 60 at
        // 600): 540 to 719 below the top, the view's width wide.
        { "mode 1, band top", 1, 900, -1, 540, Around::Nothing, true },
        { "mode 1, above the band", 1, 900, -1, 539, Around::Nothing, false },
        { "mode 1, band bottom", 1, 900, -1, 719, Around::Nothing, true },
        { "mode 1, below the band", 1, 900, -1, 720, Around::Nothing, false },
        { "mode 1, band's left end", 1, 900, 0, 600, Around::Nothing, true },
        { "mode 1, right of the view", 1, 900, 1200, 600, Around::Nothing, false },
        { "mode 5, focus here", 5, 900, -1, 600, Around::Nothing, true },
        // A view lower than twice the toolbar: the band starts at its top and
        // is three toolbars (3 x 40) tall.
        { "mode 2, 60 high, top", 2, 60, -1, 0, Around::Nothing, true },
        { "mode 2, 60 high, band bottom", 2, 60, -1, 119, Around::Nothing, true },
        { "mode 2, 60 high, below the band", 2, 60, -1, 120, Around::Nothing, false },
        { "mode 4", 4, 900, -1, 600, Around::Nothing, true },
        // The embedded toolbar in use: the floating one never shows.
        { "mode 0", 0, 900, -1, 600, Around::Nothing, false },
        { "mode 3, focus here", 3, 900, -1, 600, Around::Nothing, false },
        // The user works elsewhere.
        { "another camera's view", 1, 900, -1, 600, Around::OtherCameraCurrent, false },
        { "mode 3, focus on another", 3, 900, -1, 600, Around::OtherCameraCurrent, false, Case::Other },
        { "mode 5 announced without data", 5, 900, -1, 600, Around::OtherCameraCurrent, false, Case::NoData },
        { "application inactive", 1, 900, -1, 600, Around::ApplicationInactive, false },
        { "context menu open", 1, 900, -1, 600, Around::ContextMenuOpen, false },
        { "status-item chooser open", 1, 900, -1, 600, Around::ChooserOpen, false },
        { "drawing a region", 1, 900, -1, 600, Around::Drawing, false },
        { "main window minimised", 1, 900, -1, 600, Around::MainMinimised, false },
        { "main window hidden", 1, 900, -1, 600, Around::MainHidden, false },
        { "view hidden", 1, 900, -1, 600, Around::ViewHidden, false },
        // A mode code the program does not know shows nothing.
        { "mode 7", 7, 900, -1, 600, Around::Nothing, false },
    };
    QRenderToolBar* floating = m_view->floatToolBar();
    ASSERT_NE(floating, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_view->resize(1200, c.viewHeight);
        announce(c.mode, c.focus);
        QApplication::processEvents();
        ASSERT_EQ(m_view->height(), c.viewHeight);
        const QPoint at(c.x < 0 ? m_view->width() / 2 : c.x, c.y);
        apply(c.around, true);
        if (HasFatalFailure())
            return;
        m_view->SetCursorPostion(m_view->mapToGlobal(at));
        EXPECT_EQ(floating->isVisible(), c.shown);
        if (c.shown && (c.mode == 1 || c.mode == 5))
            EXPECT_EQ(floating->size(), QSize(600, 60));
        else if (c.shown)
            EXPECT_EQ(floating->size(), QSize(270, 40));
        apply(c.around, false);
        if (HasFatalFailure())
            return;
        // The same pointer once the obstacle is gone: each case's own reason
        // kept the toolbar hidden.
        if (c.around != Around::Nothing) {
            announce(1, Case::This);
            QApplication::processEvents();
            m_view->SetCursorPostion(m_view->mapToGlobal(at));
            EXPECT_TRUE(floating->isVisible()) << "without the obstacle";
        }
        // The pointer far away hides it for the next case.
        m_view->SetCursorPostion(QPoint(-500, -500));
        EXPECT_FALSE(floating->isVisible());
    }
}

// In a cell of the multi-view the view draws the cell: its parent with the
// view in it, where the parent holds it.
TEST_F(RenderViewModes, ImageOfTheCellIsTheParentWithTheViewInIt)
{
    QWidget cell;
    QPalette green = cell.palette();
    green.setColor(QPalette::Window, QColor(0, 200, 0));
    cell.setPalette(green);
    cell.setAutoFillBackground(true);
    cell.setGeometry(0, 0, 660, 500);
    m_view->setParent(&cell);
    m_view->setGeometry(30, 20, 600, 450);
    cell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cell));
    const QRgb sentinel = qRgb(1, 2, 3);
    QImage ofCell(cell.size(), QImage::Format_ARGB32_Premultiplied);
    ofCell.fill(sentinel);
    m_view->renderImage(&ofCell, true);
    QImage ofView(m_view->size(), QImage::Format_ARGB32_Premultiplied);
    ofView.fill(sentinel);
    m_view->renderImage(&ofView, false);
    // Out of the cell, a window of its own again before the cell goes: the
    // preview's native surface moves over to the view's new window.
    m_view->setParent(nullptr);
    m_view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view));

    EXPECT_EQ(ofCell.pixel(10, 10), qRgb(0, 200, 0)) << "the cell's own background";
    EXPECT_EQ(ofCell.pixel(645, 480), qRgb(0, 200, 0));
    // The view lies in the picture of the cell where the cell holds it.
    int differing = 0;
    for (int y = 0; y < ofView.height(); y += 5)
        for (int x = 0; x < ofView.width(); x += 5)
            differing += ofCell.pixel(x + 30, y + 20) != ofView.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    EXPECT_NE(ofView.pixel(300, 225), sentinel);
}
