#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

#include <vector>

// The X server as a test outside the program sees it: the top-level windows
// of a process and their properties, and input through the XTest extension,
// which the server delivers as if it came from the pointer and the keyboard
// (to the window under the pointer, and to the window with the input focus).
class XcbDesktop {
public:
    // Connects to $DISPLAY.
    XcbDesktop();
    ~XcbDesktop();
    XcbDesktop(const XcbDesktop&) = delete;
    XcbDesktop& operator=(const XcbDesktop&) = delete;

    bool isConnected() const;
    // The connection's error (XCB_CONN_ERROR, ...), 0 when connected.
    int connectionError() const;
    bool hasXTest() const { return m_xtest; }
    xcb_window_t root() const { return m_root; }
    QRect screen() const;

    // Mapped top-level windows of process pid, as Qt records it in _NET_WM_PID.
    std::vector<xcb_window_t> windowsOf(qint64 pid) const;
    // Mapped child windows of a window: the program's native widgets, such
    // as a camera view's drawing surface.
    std::vector<xcb_window_t> mappedChildren(xcb_window_t w) const;
    QByteArray windowName(xcb_window_t w) const;
    // The window's rectangle in root coordinates; empty when it is gone.
    QRect geometry(xcb_window_t w) const;
    bool isModal(xcb_window_t w) const;
    // The name of the window's first _NET_WM_WINDOW_TYPE (such as
    // "_NET_WM_WINDOW_TYPE_POPUP_MENU"); empty when it has none.
    QByteArray windowType(xcb_window_t w) const;
    xcb_window_t inputFocus() const;

    // From this call on, the server tells this connection of every
    // top-level window mapped or unmapped, so that a window that comes and
    // goes between two looks at the tree is still seen.
    void watchTopLevels();
    struct MapChange {
        xcb_window_t window;
        bool mapped;
    };
    // The changes told since the last call, in order.
    std::vector<MapChange> takeTopLevelChanges();

    // Asks the window to close as a window manager does (WM_DELETE_WINDOW).
    void askToClose(xcb_window_t w);

    void movePointer(const QPoint& at);
    // The pointer moved to at, then the left button pressed and released.
    void click(const QPoint& at);
    void doubleClick(const QPoint& at);
    // The left button pressed where the pointer stands, and released: a
    // drag is a press, pointer moves and a release.
    void pressLeft() { button(true); }
    void releaseLeft() { button(false); }
    // A key pressed and released; false when no key code gives that symbol.
    bool pressKey(xcb_keysym_t sym);
    // The key code of the connection's keyboard that gives the symbol, 0
    // when none does.
    static xcb_keycode_t keycodeOf(xcb_connection_t* c, xcb_keysym_t sym);
    // The key pressed and released in window `to` with the modifiers held,
    // sent to it as the key events the keyboard's would be (no XTest: the
    // window need not have the focus).
    static void sendKey(
        xcb_connection_t* c, xcb_window_t root, xcb_window_t to, xcb_keysym_t sym, uint16_t modifiers);
    // Waits until the server has taken every request sent so far.
    void sync();

private:
    xcb_atom_t atom(const char* name) const;
    void button(bool press);

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = XCB_NONE;
    bool m_xtest = false;
};
