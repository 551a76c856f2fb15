#pragma once

#include <xcb/xcb.h>

class QWidget;

namespace ClientProgram {

// The X server's side of a client test: focus and key events for a window
// of the program, sent as the keyboard sends them, so that the program's
// global hot keys see them.
class Keyboard {
public:
    Keyboard();
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    bool usable() const { return m_root != 0; }

    // The window takes the focus, as a click on it gives it; asked again
    // until the window is up on the server and has it.
    bool focus(QWidget* w);

    // The key pressed and released in the window with the modifiers held.
    void press(QWidget* w, xcb_keysym_t sym, uint16_t modifiers);

private:
    xcb_connection_t* m_x;
    xcb_window_t m_root = 0;
};

} // namespace ClientProgram
