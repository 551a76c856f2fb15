/*
 * Reads the root window's children over a second, short-lived connection to the X server, which
 * lists them bottom first; the list is empty if no display opens or the query fails.
 */
#include "X11Stacking.h"

#include <QtX11Extras/QX11Info>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

QList<unsigned long> x11Stacking()
{
    QList<unsigned long> order;
    if (xcb_connection_t* qt = QX11Info::connection())
        xcb_flush(qt);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return order;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i)
            order.append(children[i]);
        // Xlib allocated the array.
        XFree(children);
    }
    XCloseDisplay(display);
    return order;
}
