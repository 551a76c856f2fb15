#include "OverlayShape.h"

#include <QByteArray>
#include <QWidget>
#include <QtX11Extras/QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>

namespace OverlayShape {

bool compositorRunning()
{
    if (!QX11Info::isPlatformX11())
        return true;
    xcb_connection_t* connection = QX11Info::connection();
    if (!connection)
        return true;
    // Asked each time: a compositor may start or stop while the program runs.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(QX11Info::appScreen());
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return true;
    xcb_get_selection_owner_reply_t* owner
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    std::free(atom);
    // A failed question leaves the window as it is, the way it looks with a
    // compositor.
    const bool running = !owner || owner->owner != XCB_NONE;
    std::free(owner);
    return running;
}

void apply(QWidget* widget, const QRegion& drawn)
{
    if (!widget)
        return;
    if (compositorRunning()) {
        if (!widget->mask().isEmpty())
            widget->clearMask();
        return;
    }
    // An empty mask would lift the cut and black out the whole rectangle;
    // nothing drawn is a pixel outside the window.
    const QRegion region = drawn.isEmpty() ? QRegion(-1, -1, 1, 1) : drawn;
    if (widget->mask() != region)
        widget->setMask(region);
}

} // namespace OverlayShape
