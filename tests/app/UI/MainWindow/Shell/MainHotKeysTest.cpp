// Hot keys of the main window on an X server: keys pressed in the window
// become dispatcher commands; while another window has the focus they are
// not taken, except in full screen.
#include "CentralFixture.h"
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>
#include <QVeskMainWindow.h>

#include <basekit/VeskFunction.h>
#include <skinkit/HotKeyEvent.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

#include <XcbDesktop.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using namespace CentralFixture;

namespace {

class MainHotKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        x = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(x)) << "needs an X display (run the tests under Xvfb)";
        screenRoot = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
        VeskInterface::setLanguage(QStringLiteral("ENG"));
        ASSERT_NE(f.makeMain(), nullptr);
        w = f.main.get();
        // Ctrl+R for the live view, Ctrl+I for zooming in.
        QLocalCfg* cfg = QLocalCfg::Instance();
        cfg->SetRenderModifierKey(int(Qt::ControlModifier));
        cfg->SetRenderShortcutKey(Qt::Key_R);
        cfg->SetZoomInModifierKey(int(Qt::ControlModifier));
        cfg->SetZoomInShortcutKey(Qt::Key_I);
        w->OnShortCutKeyChanged();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        activate();
        placeholder = f.view(-1);
        ASSERT_NE(placeholder, nullptr);
    }
    void TearDown() override
    {
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
        VeskInterface::setLanguage(QString());
        f.main.reset();
        if (x)
            xcb_disconnect(x);
    }

    void activate()
    {
        QApplication::setActiveWindow(w);
        w->activateWindow();
        xcb_set_input_focus(x, XCB_INPUT_FOCUS_POINTER_ROOT, xcb_window_t(w->winId()), XCB_CURRENT_TIME);
        xcb_flush(x);
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000));
    }
    void deactivate()
    {
        xcb_set_input_focus(x, XCB_INPUT_FOCUS_POINTER_ROOT, screenRoot, XCB_CURRENT_TIME);
        xcb_flush(x);
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 5000));
    }
    // A key with Ctrl pressed and released in the main window, as the
    // keyboard sends it.
    void pressCtrl(xcb_keysym_t sym)
    {
        XcbDesktop::sendKey(x, screenRoot, xcb_window_t(w->winId()), sym, XCB_MOD_MASK_CONTROL);
    }
    bool placeholderDid(const char* call, int waitMs = 2000)
    {
        return QTest::qWaitFor([&] { return placeholder->calls.contains(QLatin1String(call)); }, waitMs);
    }

    xcb_connection_t* x = nullptr;
    xcb_window_t screenRoot = 0;
    TempDataRoot root;
    Fixture f;
    QVeskMainWindow* w = nullptr;
    FakeView* placeholder = nullptr;
};

TEST_F(MainHotKeys, KeysPressedInTheWindowBecomeCommandsOfTheCurrentCamera)
{
    pressCtrl('r');
    EXPECT_TRUE(placeholderDid("ChangedDisplayMode"));
    // The skin engine lets one hot key through per 200 ms.
    QTest::qWait(250);
    pressCtrl('i');
    EXPECT_TRUE(placeholderDid("DisplayZoomIn"));
}

TEST_F(MainHotKeys, AnotherWindowsFocusTakesTheHotKeysAwayOutsideFullScreen)
{
    deactivate();
    EXPECT_FALSE(w->hotKeysRegistered());
    placeholder->calls.clear();
    QCoreApplication::postEvent(w, new HotKeyEvent(Qt::ControlModifier, Qt::Key_R, 3));
    QTest::qWait(100);
    EXPECT_TRUE(placeholder->calls.isEmpty());

    // In full screen they are taken, the full-screen key excepted.
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_4);
    QCoreApplication::postEvent(w, new HotKeyEvent(Qt::ControlModifier, Qt::Key_R, 3));
    EXPECT_TRUE(placeholderDid("ChangedDisplayMode"));
    w->OnShortCutActivated(6);
    EXPECT_EQ(COMMONINTERFACE::renderFullScreenMode(), COMMONINTERFACE::RenderMode_4);
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);

    // Coming back registers them again.
    activate();
    EXPECT_TRUE(w->hotKeysRegistered());
    placeholder->calls.clear();
    QTest::qWait(250);
    pressCtrl('r');
    EXPECT_TRUE(placeholderDid("ChangedDisplayMode"));
}

TEST_F(MainHotKeys, ThePreferentialAnswerSettingKeepsTheHotKeysWhileInactive)
{
    QLocalCfg::Instance()->SetPreferentialAnswer(true);
    f.list->calls.clear();
    deactivate();
    EXPECT_TRUE(w->hotKeysRegistered());
    // Automatic scanning stops all the same.
    EXPECT_TRUE(f.list->calls.contains("SetDetectAutoScan 0"));
    QLocalCfg::Instance()->SetPreferentialAnswer(false);
}

} // namespace
