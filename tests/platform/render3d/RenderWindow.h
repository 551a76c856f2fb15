#pragma once

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <QImage>

#include <cstdint>
#include <unistd.h>

#include <cstdlib>

#include "Render3DSim.h"

// A native X11 window on the test's own connection (the renderer keeps one
// of its own), with read-back of what was drawn into it.
class RenderWindow {
public:
    RenderWindow(int width, int height)
    {
        // A busy server refuses connections for a moment (EAGAIN).
        for (int i = 0; i < 50 && !m_display && std::getenv("DISPLAY"); ++i) {
            m_display = XOpenDisplay(nullptr);
            if (!m_display)
                usleep(20000);
        }
        if (!m_display)
            return;
        const int screen = DefaultScreen(m_display);
        // In the screen's bottom right corner, on top: GL reads back only
        // the pixels the window owns, and the other tests' windows sharing
        // the X server open at the top left.
        const int x = std::max(0, DisplayWidth(m_display, screen) - width - 16);
        const int y = std::max(0, DisplayHeight(m_display, screen) - height - 16);
        m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), x, y, unsigned(width),
            unsigned(height), 0, WhitePixel(m_display, screen), WhitePixel(m_display, screen));
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
    }
    ~RenderWindow()
    {
        if (m_display) {
            if (m_window)
                XDestroyWindow(m_display, m_window);
            XCloseDisplay(m_display);
        }
    }
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;

    bool ok() const { return m_display && m_window; }
    Display* display() const { return m_display; }
    Window window() const { return m_window; }
    void* id() const { return reinterpret_cast<void*>(uintptr_t(m_window)); }

    QImage grab(int width, int height) const
    {
        XImage* image
            = XGetImage(m_display, m_window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        QImage out(width, height, QImage::Format_RGB32);
        if (!image) {
            out.fill(Qt::magenta);
            return out;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                out.setPixel(x, y, qRgb(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)));
            }
        XDestroyImage(image);
        return out;
    }

    // Waits for a frame that shows every change made before the call: a
    // change waits for a frame being drawn, so any frame finished after the
    // count is read started after it.
    static bool settle(void* handle)
    {
        const uint64_t before = Render3DSim_FramesDrawn(handle);
        Render3DSim_Redraw(handle);
        return Render3DSim_WaitFrames(handle, before + 1, 10000) == 0;
    }

private:
    Display* m_display = nullptr;
    Window m_window = 0;
};
