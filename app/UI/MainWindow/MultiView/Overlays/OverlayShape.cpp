#include "OverlayShape.h"

#include <QBitmap>
#include <QByteArray>
#include <QPainter>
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

bool isBlended(const QWidget* widget)
{
    return widget && widget->testAttribute(Qt::WA_TranslucentBackground);
}

namespace {

// A widget's window kind is fixed when its native window is made: to change
// it, the window (with its backing store) is given up and the next show makes
// a new one. QWidget::destroy is protected, hence the cast.
class WindowRemaker : public QWidget {
public:
    static void remake(QWidget* widget) { static_cast<WindowRemaker*>(widget)->destroy(true, true); }
};

} // namespace

void prepare(QWidget* widget)
{
    if (!widget || widget->isVisible())
        return;
    const bool blend = compositorRunning();
    if (isBlended(widget) == blend)
        return;
    if (widget->testAttribute(Qt::WA_WState_Created))
        WindowRemaker::remake(widget);
    widget->setAttribute(Qt::WA_TranslucentBackground, blend);
}

QRegion paintedRegion(const QSize& size, const std::function<void(QPainter&)>& paint)
{
    if (size.isEmpty())
        return QRegion();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        paint(painter);
    }
    // Every pixel with any colour in it: drawn without antialiasing the
    // pixels are painted whole or not at all.
    QImage bits(size, QImage::Format_MonoLSB);
    bits.setColor(0, QColor(Qt::white).rgb());
    bits.setColor(1, QColor(Qt::black).rgb());
    bits.fill(0);
    for (int y = 0; y < size.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* out = bits.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            if (qAlpha(line[x]) != 0)
                out[x >> 3] |= uchar(1u << (x & 7));
    }
    return QRegion(QBitmap::fromImage(bits));
}

void apply(QWidget* widget, const QRegion& drawn)
{
    if (!widget)
        return;
    if (isBlended(widget) && compositorRunning()) {
        if (!widget->mask().isEmpty())
            widget->clearMask();
        return;
    }
    // An empty mask would lift the cut and show the whole rectangle; nothing
    // drawn is a pixel outside the window.
    const QRegion region = drawn.isEmpty() ? QRegion(-1, -1, 1, 1) : drawn;
    if (widget->mask() != region)
        widget->setMask(region);
}

} // namespace OverlayShape
