#include "OverlayShape.h"

#include <QBitmap>
#include <QByteArray>
#include <QEvent>
#include <QPainter>
#include <QVector>
#include <QWidget>
#include <QtX11Extras/QX11Info>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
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

// True when the X server shapes windows, the one this process talks to.
bool serverShapes()
{
    if (!QX11Info::isPlatformX11())
        return false;
    xcb_connection_t* connection = QX11Info::connection();
    if (!connection)
        return false;
    // Asked of the server once per connection; xcb keeps the answer.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    return shape && shape->present;
}

int16_t coordinate(double value)
{
    return int16_t(std::max(-32768.0, std::min(std::round(value), 32767.0)));
}

uint16_t extent(double value)
{
    return uint16_t(std::max(0.0, std::min(std::round(value), 65535.0)));
}

// The cut of one overlay on X, kept with its widget: sent as the shape of
// each X window the widget is given, the one it has now and any made later.
class CutKeeper : public QObject {
public:
    static CutKeeper* of(const QWidget* widget)
    {
        return static_cast<CutKeeper*>(
            widget->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }
    static CutKeeper* make(QWidget* widget)
    {
        CutKeeper* keeper = of(widget);
        return keeper ? keeper : new CutKeeper(widget);
    }

    QRegion region() const { return m_region; }

    void set(const QRegion& region)
    {
        m_region = region;
        send();
    }

    // A window made anew for the other case starts whole.
    void forget()
    {
        m_region = QRegion();
        m_sentTo = 0;
        m_sent = QRegion();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::WinIdChange)
            send();
        return false;
    }

private:
    static constexpr const char* kName = "OverlayShapeCut";

    explicit CutKeeper(QWidget* widget)
        : QObject(widget)
        , m_widget(widget)
    {
        setObjectName(QLatin1String(kName));
        widget->installEventFilter(this);
    }

    void send()
    {
        // No window yet: the cut goes to it when it is made.
        const WId window = m_widget->testAttribute(Qt::WA_WState_Created) ? m_widget->internalWinId() : 0;
        xcb_connection_t* connection = QX11Info::connection();
        if (!window || !connection) {
            m_sentTo = 0;
            return;
        }
        if (window == m_sentTo && m_region == m_sent)
            return;
        const auto id = xcb_window_t(window);
        if (m_region.isEmpty()) {
            xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_NONE);
        } else {
            // The server counts in device pixels.
            const double scale = m_widget->devicePixelRatioF();
            QVector<xcb_rectangle_t> rectangles;
            rectangles.reserve(m_region.rectCount());
            for (const QRect& r : m_region)
                rectangles.append({ coordinate(r.x() * scale), coordinate(r.y() * scale),
                    extent(r.width() * scale), extent(r.height() * scale) });
            xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, uint32_t(rectangles.size()), rectangles.constData());
        }
        // Sent with the connection's next flush, ahead of the paint that
        // follows it, as Qt sends its own requests.
        m_sentTo = window;
        m_sent = m_region;
    }

    QWidget* m_widget;
    QRegion m_region;
    WId m_sentTo = 0;
    QRegion m_sent;
};

} // namespace

void prepare(QWidget* widget)
{
    if (!widget || widget->isVisible())
        return;
    const bool blend = compositorRunning();
    if (isBlended(widget) == blend)
        return;
    if (CutKeeper* keeper = CutKeeper::of(widget))
        keeper->forget();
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
    QRegion region;
    if (!isBlended(widget) || !compositorRunning()) {
        // An empty region would lift the cut and show the whole rectangle;
        // nothing drawn is a pixel outside the window.
        region = drawn.isEmpty() ? QRegion(-1, -1, 1, 1) : drawn;
    }
    if (serverShapes()) {
        CutKeeper* keeper = region.isEmpty() ? CutKeeper::of(widget) : CutKeeper::make(widget);
        if (keeper)
            keeper->set(region);
        return;
    }
    if (region.isEmpty()) {
        if (!widget->mask().isEmpty())
            widget->clearMask();
    } else if (widget->mask() != region) {
        widget->setMask(region);
    }
}

QRegion cut(const QWidget* widget)
{
    if (!widget)
        return QRegion();
    if (const CutKeeper* keeper = CutKeeper::of(widget))
        return keeper->region();
    return widget->mask();
}

} // namespace OverlayShape
