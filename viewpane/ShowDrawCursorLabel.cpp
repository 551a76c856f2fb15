/*
 * Runs the handle by polling: a 100 ms timer reads the global mouse position, sets the cursor and
 * asks for a repaint, and the repaint picks the icon from the mouse position in turn. SetCorner
 * stores the anchor corner and rebuilds the triangle that both steps test, so the two have to
 * change together. Entering the handle restarts the timer while dragging is enabled, and leaving
 * it stops the timer.
 */
#include "ShowDrawCursorLabel.h"

#include <QCursor>
#include <QPainter>
#include <QTimer>

#include <cstdlib>
#include <new>

namespace {

constexpr int kCursorPollMs = 100;

const char* cornerSuffix(_RENDER_WIDGET_FOUR_CORNER_ corner)
{
    switch (corner) {
    case CORNER_LEFT_TOP:
        return "LT";
    case CORNER_RIGHT_TOP:
        return "RT";
    case CORNER_RIGHT_BOTTOM:
        return "RB";
    case CORNER_LEFT_BOTTOM:
        return "LB";
    }
    return "LT";
}

} // namespace

ShowDrawCursorLabel::ShowDrawCursorLabel(QWidget* parent)
    : QLabel(parent)
{
    m_strPixmapPath = QStringLiteral(":/Tarvo3D/Tarvo3D/ToolBar/move-normal_LT.png");
    m_pixmap.load(m_strPixmapPath);
    // The size has to be fixed first, because GenerateTriangle reads width() and height().
    setFixedSize(kSize, kSize);
    GenerateTriangle(m_corner);
    // Without a timer the handle still resizes and moves; it only keeps the
    // arrow cursor.
    m_pTimer = new (std::nothrow) QTimer();
    if (m_pTimer)
        connect(m_pTimer, &QTimer::timeout, this, &ShowDrawCursorLabel::OnUpdateCursorTimeOut);
}

ShowDrawCursorLabel::~ShowDrawCursorLabel()
{
    if (m_pTimer) {
        m_pTimer->stop();
        // The timer was created without a parent, so no parent widget deletes it.
        delete m_pTimer;
        m_pTimer = nullptr;
    }
}

void ShowDrawCursorLabel::EnableDragCursor(bool enable)
{
    m_bDragEnabled = enable;
    if (!m_pTimer)
        return;
    if (enable)
        m_pTimer->start(kCursorPollMs);
    else
        m_pTimer->stop();
}

bool ShowDrawCursorLabel::IsTimerActive() const
{
    return m_pTimer && m_pTimer->isActive();
}

// The icon is not reloaded here; the next paint with dragging enabled notices the changed path in
// UpdatePixmap.
void ShowDrawCursorLabel::SetCorner(_RENDER_WIDGET_FOUR_CORNER_ corner)
{
    m_corner = corner;
    GenerateTriangle(corner);
}

QPoint ShowDrawCursorLabel::GetCurrentCornerPos(QWidget* widget, _RENDER_WIDGET_FOUR_CORNER_ corner)
{
    if (!widget)
        return QPoint(0, 0);
    const int w = widget->width();
    const int h = widget->height();
    switch (corner) {
    case CORNER_LEFT_TOP:
        return QPoint(w, h);
    case CORNER_RIGHT_TOP:
        return QPoint(0, h);
    case CORNER_RIGHT_BOTTOM:
        return QPoint(0, 0);
    case CORNER_LEFT_BOTTOM:
        return QPoint(w, 0);
    }
    return QPoint(0, 0);
}

// Both limits are inclusive and form a square: for the corner (24, 24), the mouse at (19, 19) is
// in reach and (18, 24) is not.
bool ShowDrawCursorLabel::IsMouseInResizePos(const QPoint& corner, const QPoint& mouse)
{
    return std::abs(corner.x() - mouse.x()) <= kResizeReach
        && std::abs(corner.y() - mouse.y()) <= kResizeReach;
}

// Casts a ray to the left of p and flips the result at each edge it crosses. In the triangle (0,
// 0), (0, 24), (24, 0), the point (5, 5) crosses just the edge at x = 0 and is inside; (20, 20)
// also crosses the slanted edge at x = 4 and is outside. An empty polygon gives false.
bool ShowDrawCursorLabel::IsMouseInPolygon(const QVector<QPoint>& polygon, const QPoint& p)
{
    bool inside = false;
    const int n = polygon.size();
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const QPoint& a = polygon[i];
        const QPoint& b = polygon[j];
        // The edge's y-range holds p.y with the lower end left out and the
        // upper end in, so a vertex on the ray is counted once.
        const bool spans = (a.y() < p.y() && b.y() >= p.y()) || (b.y() < p.y() && a.y() >= p.y());
        if (!spans || (a.x() > p.x() && b.x() > p.x()))
            continue;
        // An edge that spans p.y has two different y values, so the divisor is not zero.
        const double xAtY = a.x() + double(p.y() - a.y()) / double(b.y() - a.y()) * double(b.x() - a.x());
        if (xAtY < p.x())
            inside = !inside;
    }
    return inside;
}

QString ShowDrawCursorLabel::PixmapPathFor(_RENDER_WIDGET_FOUR_CORNER_ corner, bool hover)
{
    return QStringLiteral(":/Tarvo3D/Tarvo3D/ToolBar/move-%1_%2.png")
        .arg(hover ? QStringLiteral("click") : QStringLiteral("normal"), QLatin1String(cornerSuffix(corner)));
}

// The right angle sits at the point GetCurrentCornerPos gives for the same corner. A value outside
// the four leaves the triangle empty, and then no point counts as inside.
void ShowDrawCursorLabel::GenerateTriangle(_RENDER_WIDGET_FOUR_CORNER_ corner)
{
    const int w = width();
    const int h = height();
    m_vecTriangle.clear();
    switch (corner) {
    case CORNER_LEFT_TOP:
        m_vecTriangle << QPoint(w, h) << QPoint(0, h) << QPoint(w, 0);
        break;
    case CORNER_RIGHT_TOP:
        m_vecTriangle << QPoint(w, h) << QPoint(0, h) << QPoint(0, 0);
        break;
    case CORNER_RIGHT_BOTTOM:
        m_vecTriangle << QPoint(0, 0) << QPoint(0, h) << QPoint(w, 0);
        break;
    case CORNER_LEFT_BOTTOM:
        m_vecTriangle << QPoint(w, h) << QPoint(0, 0) << QPoint(w, 0);
        break;
    }
}

void ShowDrawCursorLabel::UpdatePixmap(bool bHover)
{
    const QString path = PixmapPathFor(m_corner, bHover);
    // Painting repeats with the timer, so the file is loaded again only when the corner or hover
    // state changes the path.
    if (path == m_strPixmapPath)
        return;
    m_strPixmapPath = path;
    m_pixmap.load(path);
}

void ShowDrawCursorLabel::OnUpdateCursorTimeOut()
{
    QCursor cursor(Qt::ArrowCursor);
    const QPoint m = mapFromGlobal(QCursor::pos());
    // The resize zone overlaps the triangle around the corner point, so it has to be tested first
    // or the move cursor would hide it.
    if (IsMouseInResizePos(GetCurrentCornerPos(this, m_corner), m)) {
        const bool backDiagonal = m_corner == CORNER_RIGHT_TOP || m_corner == CORNER_LEFT_BOTTOM;
        cursor = QCursor(backDiagonal ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
    } else if (IsMouseInPolygon(m_vecTriangle, m)) {
        cursor = QCursor(Qt::SizeAllCursor);
    }
    setCursor(cursor);
    update();
}

void ShowDrawCursorLabel::paintEvent(QPaintEvent* event)
{
    if (m_bDragEnabled) {
        UpdatePixmap(IsMouseInPolygon(m_vecTriangle, mapFromGlobal(QCursor::pos())));
        if (!m_pixmap.isNull()) {
            // The painter must end with this block, before QLabel paints on the same widget.
            QPainter painter(this);
            painter.drawPixmap(QRect(0, 0, kSize, kSize), m_pixmap);
        }
    }
    QLabel::paintEvent(event);
}

void ShowDrawCursorLabel::enterEvent(QEvent* event)
{
    if (m_bDragEnabled && m_pTimer)
        m_pTimer->start(kCursorPollMs);
    update();
    QLabel::enterEvent(event);
}

void ShowDrawCursorLabel::leaveEvent(QEvent* event)
{
    if (m_pTimer)
        m_pTimer->stop();
    update();
    QLabel::leaveEvent(event);
}
