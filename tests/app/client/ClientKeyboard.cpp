/*
 * Opens an X connection of its own beside Qt's and sends focus requests and keys through it; the
 * root window found at construction is what press() sends with.
 */
#include "ClientKeyboard.h"

#include <XcbDesktop.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

namespace ClientProgram {

Keyboard::Keyboard()
    : m_x(xcb_connect(nullptr, nullptr))
{
    // xcb_connect never returns null, so a failed connection shows only here; m_root then stays 0
    // and usable() is false.
    if (!xcb_connection_has_error(m_x))
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
}

Keyboard::~Keyboard()
{
    xcb_disconnect(m_x);
}

bool Keyboard::focus(QWidget* w)
{
    if (!QTest::qWaitForWindowExposed(w, 5000))
        return false;
    return QTest::qWaitFor(
        [&] {
            QApplication::setActiveWindow(w);
            xcb_set_input_focus(
                m_x, XCB_INPUT_FOCUS_POINTER_ROOT, xcb_window_t(w->winId()), XCB_CURRENT_TIME);
            // Requests wait in xcb's buffer until flushed.
            xcb_flush(m_x);
            QTest::qWait(20);
            return QGuiApplication::applicationState() == Qt::ApplicationActive
                && QApplication::activeWindow() == w;
        },
        5000);
}

void Keyboard::press(QWidget* w, xcb_keysym_t sym, uint16_t modifiers)
{
    XcbDesktop::sendKey(m_x, m_root, xcb_window_t(w->winId()), sym, modifiers);
}

} // namespace ClientProgram
