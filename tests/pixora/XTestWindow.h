/*
 * Opens an X connection and creates, resizes and destroys plain windows on it, with an XSync after
 * each change so that the server has handled it before the method returns. Without a display
 * CreateWindow answers 0; Resize and DestroyWindow need an open connection.
 */
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>

// Native X11 windows for render tests, on the test's own connection (the
// library keeps a connection of its own).
class XTestDisplay {
public:
    // XOpenDisplay(nullptr) reads DISPLAY itself.
    XTestDisplay()
        : m_pDisplay(getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr)
    {
    }
    ~XTestDisplay()
    {
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
    }
    // A copy would close the same connection twice.
    XTestDisplay(const XTestDisplay&) = delete;
    XTestDisplay& operator=(const XTestDisplay&) = delete;

    Display* Get() const { return m_pDisplay; }

    Window CreateWindow(int nWidth, int nHeight)
    {
        if (!m_pDisplay)
            return 0;
        const int nScreen = DefaultScreen(m_pDisplay);
        Window window = XCreateSimpleWindow(m_pDisplay, RootWindow(m_pDisplay, nScreen), 0, 0,
            static_cast<unsigned int>(nWidth), static_cast<unsigned int>(nHeight), 0,
            BlackPixel(m_pDisplay, nScreen), BlackPixel(m_pDisplay, nScreen));
        XMapWindow(m_pDisplay, window);
        XSync(m_pDisplay, False);
        return window;
    }

    void Resize(Window window, int nWidth, int nHeight)
    {
        XResizeWindow(
            m_pDisplay, window, static_cast<unsigned int>(nWidth), static_cast<unsigned int>(nHeight));
        XSync(m_pDisplay, False);
    }

    void DestroyWindow(Window window)
    {
        XDestroyWindow(m_pDisplay, window);
        XSync(m_pDisplay, False);
    }

    // A Window is an integer id, widened to pointer size before the cast.
    static void* Handle(Window window) { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

private:
    Display* m_pDisplay;
};
