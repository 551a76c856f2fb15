/*
 * Puts a see-through window over the caller's display, on which a rectangle can be moved,
 * stretched or drawn. The rectangle is held twice, in the caller's virtual coordinates and in
 * pixels of a zoomable surface inside a scroll area, and is converted both ways. Cursor checks
 * leave hit flags behind, a press turns them into a drag, and a timer then polls the global cursor
 * position and applies one step at a time until the release applies the last. Each step updates
 * the virtual values, emits a signal and sets the viewport again.
 */
#include "skinkit/CustomDrawRect.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "WheelDelta.h"
#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomDrawRectPrivate.h"
#include "skinkit/CustomMenu.h"

// Size of the corner handles, shared by every rectangle dialog of the process.
int g_nFocusRectWidth = 0;

namespace {

// Milliseconds between two looks at the cursor while the dialog is shown.
constexpr int kPollInterval = 200;
// Surface coordinates stay far inside int, so that the sum of two of them
// never overflows whatever rectangle, range or zoom a caller hands in.
constexpr int kSurfaceLimit = 1 << 26;
// Image coordinates are the caller's ints; conversions saturate just inside.
constexpr float kImageLimit = 2.0e9f;
// The dialog is a window over the caller's display; an area beyond any
// screen would only ask for a window buffer nothing can hold.
constexpr qint64 kWindowLimit = 1 << 14;

float bounded(float value, float limit)
{
    // NaN has no order, so clamping cannot deal with it, and turning it into an int is undefined.
    // Infinities simply end up at the limit.
    if (std::isnan(value))
        return 0.0f;
    return qBound(-limit, value, limit);
}

int truncated(float value, float limit)
{
    // The cast cuts toward zero, 2.9 to 2 and -2.9 to -2. Clamping has to come first, since
    // casting a float outside int's range is undefined.
    return int(bounded(value, limit));
}

int rounded(float value, float limit)
{
    return qRound(bounded(value, limit));
}

// Takes 64 bits so that callers can add to an extreme int before the clamp.
int surface(qint64 value)
{
    return int(qBound<qint64>(-kSurfaceLimit, value, kSurfaceLimit));
}

// The pixels the outline of a rectangle covers, with a pixel to spare for
// antialiasing on each side.
QRegion outline(const QRect& r, int penWidth)
{
    if (r.isNull())
        return QRegion();
    // With a pen of 2 each strip is 4 thick: the spare pixel outside, the two stroke pixels and
    // one more inside.
    const int t = penWidth + 2;
    const QRect box = r.adjusted(-1, -1, 1, 1);
    QRegion region;
    region += QRect(box.left(), box.top(), box.width(), t);
    region += QRect(box.left(), box.bottom() - t + 1, box.width(), t);
    region += QRect(box.left(), box.top(), t, box.height());
    region += QRect(box.right() - t + 1, box.top(), t, box.height());
    return region;
}

void applyCursor(QWidget* widget, Qt::CursorShape shape)
{
    // Setting only on a difference keeps the regular poll from setting the same cursor over and
    // over. The attribute is tested as well because a widget without its own cursor reports the
    // inherited one.
    if (widget && (!widget->testAttribute(Qt::WA_SetCursor) || widget->cursor().shape() != shape))
        widget->setCursor(shape);
}

} // namespace

bool isTranslucent_DrawRect()
{
    return true;
}

// ---- drawing surface --------------------------------------------------------------

CDrawRectWidget::CDrawRectWidget(QWidget* parent)
    : QWidget(parent)
    , CustomObject(this, QStringLiteral("Default"))
{
}

CDrawRectWidget::~CDrawRectWidget() = default;

void CDrawRectWidget::mousePress(const QPoint&)
{
}

void CDrawRectWidget::mouseRelease()
{
}

void CDrawRectWidget::mouseMove(const QPoint&)
{
}

bool CDrawRectWidget::isStretching() const
{
    return true;
}

void CDrawRectWidget::cNotifyUpdateValue(const QString& name, const QString& value, Custom::ItemStatus status)
{
    CustomObject::cNotifyUpdateValue(name, value, status);
    // Whichever attribute changed, the cached colour is dropped, and the next paint looks it up
    // again.
    m_bPenColorKnown = false;
}

void CDrawRectWidget::customEvent(QEvent* event)
{
    cCustomEvent(event);
    // A new skin can give the same colour name another value, so the cache may not outlive the
    // event.
    if (event->type() == ChangeSkinEvent::EventType)
        m_bPenColorKnown = false;
}

void CDrawRectWidget::paintEvent(QPaintEvent* event)
{
    if (!m_rect.isNull()) {
        if (!m_bPenColorKnown) {
            m_penColor = cBorderColor(Custom::AllEdge).color();
            m_bPenColorKnown = true;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(m_penColor, m_nPenWidth));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the lines; inset by half of it, the stroke
        // covers exactly the rectangle's edge pixels.
        const int c = (m_nPenWidth + 1) / 2;
        // With a pen of 2, c is 1. A rectangle from 10 to 29 gets its lines at 11 and 29, and the
        // strokes cover pixels 10 and 11 on one side, 28 and 29 on the other.
        const int l = m_rect.left() + c;
        const int t = m_rect.top() + c;
        const int r = m_rect.right() + 1 - c;
        const int b = m_rect.bottom() + 1 - c;
        painter.drawLine(QPoint(l, t), QPoint(r, t));
        painter.drawLine(QPoint(r, t), QPoint(r, b));
        painter.drawLine(QPoint(l, b), QPoint(r, b));
        painter.drawLine(QPoint(l, t), QPoint(l, b));
    }
    QWidget::paintEvent(event);
}

CDrawRectScrollArea::CDrawRectScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
}

CDrawRectScrollArea::~CDrawRectScrollArea() = default;

void CDrawRectScrollArea::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event travels up to the parent widgets, so the area does not scroll by
    // itself and the dialog can report the event as a signal.
    event->ignore();
}

// ---- private part -----------------------------------------------------------------

CustomDrawRectDialogPrivate::CustomDrawRectDialogPrivate(CustomDrawRectDialog* owner)
    : m_color(Custom::getDataBaseColor(QStringLiteral("Custom_DrawRect_Color")).color())
    , m_pOwner(owner)
{
    const bool translucent = isTranslucent_DrawRect();
    // Has to be set before the layout margins further down are derived from it.
    if (translucent)
        g_nFocusRectWidth = 8;

    m_pDrawWidget = new CDrawRectWidget(owner);
    m_pDrawWidget->cSetClassName(QStringLiteral("CDrawRectWidget"));
    m_pDrawWidget->cSetStyleSelector(QStringLiteral("Default"));
    m_pDrawWidget->setMouseTracking(true);
    if (translucent)
        m_pDrawWidget->setAttribute(Qt::WA_TranslucentBackground);

    // See-through without a frame. Style sheets would do the same, at the
    // price of style-sheet painting on every repaint of the rectangle.
    m_pScrollArea = new CDrawRectScrollArea(owner);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setAutoFillBackground(false);
    m_pScrollArea->viewport()->setAutoFillBackground(false);
    // The bars are out of sight but still hold the scroll offset: cSetViewportPos writes their
    // values, and horizontalValue and verticalValue read them.
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setMinimumSize(1, 1);
    // The scroll area becomes the owner of the surface here, so it is deleted along with the area.
    m_pScrollArea->setWidget(m_pDrawWidget);
    // setWidget makes the widget fill its background; the surface stays see-through.
    m_pDrawWidget->setAutoFillBackground(false);

    m_pMenu = new CustomMenu(owner);
    m_pFinishAction = m_pMenu->addAction(QString());
    m_pCancelAction = m_pMenu->addAction(QString());
    QObject::connect(m_pFinishAction, &QAction::triggered, owner, &CustomDrawRectDialog::cSigFinish);
    QObject::connect(m_pCancelAction, &QAction::triggered, owner, &CustomDrawRectDialog::cSigCancel);

    auto* central = new QWidget(owner);
    auto* layout = new QHBoxLayout(central);
    // Half a handle of margin gives the handles room to stick out over the surface's edge. At size
    // 8 that is 4 pixels a side, which is why applyZoom takes a full handle off the window's size.
    const int half = g_nFocusRectWidth / 2;
    layout->setContentsMargins(half, half, half, half);
    layout->setSpacing(0);
    layout->addWidget(m_pScrollArea);
    owner->cSetCentralWidget(central);
}

CustomDrawRectDialogPrivate::~CustomDrawRectDialogPrivate()
{
    m_timer.stop();
}

// Gives pixels per virtual unit: a surface 800 wide over a range of 400 yields 2. An empty range
// or surface yields 1, so the result is above zero and actualToVirtual can divide by it.
float CustomDrawRectDialogPrivate::getXVirtual2Actual() const
{
    const int width = m_pDrawWidget ? m_pDrawWidget->width() : 0;
    if (m_nRangeWidth < 1 || width < 1)
        return 1.0f;
    return float(width) / float(m_nRangeWidth);
}

float CustomDrawRectDialogPrivate::getYVirtual2Actual() const
{
    const int height = m_pDrawWidget ? m_pDrawWidget->height() : 0;
    if (m_nRangeHeight < 1 || height < 1)
        return 1.0f;
    return float(height) / float(m_nRangeHeight);
}

int CustomDrawRectDialogPrivate::horizontalValue() const
{
    return m_pScrollArea ? m_pScrollArea->horizontalScrollBar()->value() : 0;
}

int CustomDrawRectDialogPrivate::verticalValue() const
{
    return m_pScrollArea ? m_pScrollArea->verticalScrollBar()->value() : 0;
}

void CustomDrawRectDialogPrivate::virtualToActual()
{
    const float rx = getXVirtual2Actual();
    const float ry = getYVirtual2Actual();
    const float limit = float(kSurfaceLimit);
    // The subtraction runs in 64 bits, as two extreme ints could overflow. With origin 100, x 150
    // and ratio 2, left is 100; a width of 30 becomes 60, and the inclusive right edge is 159.
    const int left = rounded(float(qint64(m_nVirtualX) - m_nOriginX) * rx, limit);
    const int top = rounded(float(qint64(m_nVirtualY) - m_nOriginY) * ry, limit);
    const int width = rounded(float(m_nVirtualWidth) * rx, limit);
    const int height = rounded(float(m_nVirtualHeight) * ry, limit);
    m_pDrawWidget->m_rect = QRect(QPoint(left, top), QPoint(left + width - 1, top + height - 1));
}

void CustomDrawRectDialogPrivate::actualToVirtual()
{
    const float rx = getXVirtual2Actual();
    const float ry = getYVirtual2Actual();
    const QRect& r = m_pDrawWidget->m_rect;
    // Cuts toward zero where virtualToActual rounds: with origin 0 and ratio 2, pixel 101 becomes
    // 50.
    m_nVirtualX = truncated(float(m_nOriginX) + float(r.left()) / rx, kImageLimit);
    m_nVirtualY = truncated(float(m_nOriginY) + float(r.top()) / ry, kImageLimit);
    m_nVirtualWidth = truncated(float(qint64(r.right()) - r.left() + 1) / rx, kImageLimit);
    m_nVirtualHeight = truncated(float(qint64(r.bottom()) - r.top() + 1) / ry, kImageLimit);
}

void CustomDrawRectDialogPrivate::applyZoom()
{
    // QWIDGETSIZE_MAX itself would mean "no size limit" and leave the size alone.
    const float limit = float(QWIDGETSIZE_MAX - 1);
    const int fw = g_nFocusRectWidth;
    // The margins are taken off before zooming: a window 808 wide with handles of 8 at zoom 2
    // gives a surface of 1600.
    const int width = qMax(0, truncated(float(m_pOwner->width() - fw) * m_fZoomX, limit));
    const int height = qMax(0, truncated(float(m_pOwner->height() - fw) * m_fZoomY, limit));
    m_pDrawWidget->setFixedSize(width, height);
    // Must follow setFixedSize, because the ratios are read from the surface's size. The virtual
    // rectangle is the source, so repeated zooming does not add up rounding errors.
    virtualToActual();
    m_pDrawWidget->repaint();
    repaintEditRect();
}

// Works out where the four corner handles go and tells whether anything moved since the last call,
// so that repaintEditRect can skip needless updates. A corner scrolled out of view gets a null
// rectangle, which paintEvent leaves out.
bool CustomDrawRectDialogPrivate::calcEditRect()
{
    if (!m_pScrollArea || !m_pDrawWidget)
        return false;
    const int fw = g_nFocusRectWidth;
    const int hval = horizontalValue();
    const int vval = verticalValue();
    const QRect visible(
        QPoint(hval, vval), QPoint(hval + m_pScrollArea->width() - 1, vval + m_pScrollArea->height() - 1));
    const QRect& r = m_pDrawWidget->m_rect;
    auto handle = [&](const QPoint& corner, int x, int y) {
        return visible.contains(corner) ? QRect(x, y, fw, fw) : QRect();
    };
    // These are window coordinates. The layout margin of half a handle and the half handle needed
    // for centring cancel out, so neither shows up in the sums.
    const QRect topLeft = handle(r.topLeft(), r.left() - hval + 1, r.top() - vval + 1);
    const QRect topRight = handle(r.topRight(), r.right() - hval, r.top() - vval + 1);
    const QRect bottomLeft = handle(r.bottomLeft(), r.left() - hval + 1, r.bottom() - vval);
    const QRect bottomRight = handle(r.bottomRight(), r.right() - hval, r.bottom() - vval);
    const bool changed = topLeft != m_handleTopLeft || topRight != m_handleTopRight
        || bottomLeft != m_handleBottomLeft || bottomRight != m_handleBottomRight || r != m_lastRect;
    m_handleTopLeft = topLeft;
    m_handleTopRight = topRight;
    m_handleBottomLeft = bottomLeft;
    m_handleBottomRight = bottomRight;
    m_lastRect = r;
    return changed;
}

// Finds out which edge or area lies under p, given in window coordinates, and keeps it in
// m_nHitFlags for the next press. It returns early while the button is held, so a drag keeps the
// kind it began with.
void CustomDrawRectDialogPrivate::resetCursorShape(const QPoint& p)
{
    if (!m_pOwner || m_bPressed || !m_pDrawWidget)
        return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (m_bDrawingMode) {
        shape = Qt::CrossCursor;
    } else {
        constexpr int tolerance = 4;
        const QRect& r = m_pDrawWidget->m_rect;
        const int hval = horizontalValue();
        const int vval = verticalValue();
        const int xl = r.left() - hval;
        const int xr = r.right() - hval + 1;
        const int yt = r.top() - vval;
        const int yb = r.bottom() - vval + 1;
        // An edge counts only while p is also level with the rectangle, give or take 4 pixels, so
        // the prolongation of an edge does not match. For an unscrolled rectangle from 100 to 199,
        // xr is 200 and HitRight covers x from 196 to 204.
        const bool inRows = p.y() >= yt - tolerance && p.y() <= yb + tolerance;
        const bool inColumns = p.x() >= xl - tolerance && p.x() <= xr + tolerance;
        quint32 flags = 0;
        // Right is asked before left, and bottom before top. In a rectangle so small that the
        // bands overlap, the right or bottom edge wins, and the two opposite flags are never set
        // together.
        if (inRows && p.x() >= xr - tolerance && p.x() <= xr + tolerance)
            flags |= HitRight;
        else if (inRows && p.x() >= xl - tolerance && p.x() <= xl + tolerance)
            flags |= HitLeft;
        if (inColumns && p.y() >= yb - tolerance && p.y() <= yb + tolerance)
            flags |= HitBottom;
        else if (inColumns && p.y() >= yt - tolerance && p.y() <= yt + tolerance)
            flags |= HitTop;
        if (flags == 0) {
            // Reached only when no edge matched. A rectangle 8 pixels wide or less has an empty
            // inner area and cannot be grabbed for moving.
            const QRect inner(QPoint(xl + tolerance, yt + tolerance),
                QPoint(xl + (r.right() - r.left()) - tolerance, yt + (r.bottom() - r.top()) - tolerance));
            if (!inner.isEmpty() && inner.contains(p))
                flags |= HitInside;
        }
        // cDoMousePress and strech compare with HitNothing, so a plain 0 must not be stored. The
        // local flags stay as they are for the tests below.
        m_nHitFlags = flags ? flags : quint32(HitNothing);

        const bool top = flags & HitTop;
        const bool bottom = flags & HitBottom;
        const bool left = flags & HitLeft;
        const bool right = flags & HitRight;
        if ((top && left) || (bottom && right))
            shape = Qt::SizeFDiagCursor;
        else if ((top && right) || (bottom && left))
            shape = Qt::SizeBDiagCursor;
        else if (top || bottom)
            shape = Qt::SizeVerCursor;
        else if (left || right)
            shape = Qt::SizeHorCursor;
        else if (flags & HitInside)
            shape = Qt::SizeAllCursor;
    }
    applyCursor(m_pOwner, shape);
    // The parent window gets the same shape; applyCursor copes with a dialog that has no parent.
    applyCursor(m_pOwner->parentWidget(), shape);
}

// Shows, moves or hides the corner handles for the present cursor position, then refreshes cursor
// shape and hit flags. It runs on each timer tick and after zooming, scrolling or a new rectangle.
void CustomDrawRectDialogPrivate::repaintEditRect()
{
    if (!m_pOwner || !m_pScrollArea || !m_pDrawWidget)
        return;
    const int fw = g_nFocusRectWidth;
    const QPoint p = m_pOwner->mapFromGlobal(QCursor::pos());
    const QRect& r = m_pDrawWidget->m_rect;
    // Surface to window coordinates: add the margin, take off the scroll offset.
    const QRect shifted = r.translated(fw / 2 - horizontalValue(), fw / 2 - verticalValue());
    const QRect area(m_pScrollArea->mapTo(m_pOwner, QPoint(0, 0)), m_pScrollArea->size());
    // The cursor has to be over both the visible area and the rectangle, and the shorter side must
    // measure at least four handles, 32 pixels at size 8.
    const bool show = area.contains(p) && shifted.contains(p) && qMin(r.width(), r.height()) >= 4 * fw;
    if (show) {
        // Called ahead of the test and not inside it: with the handles still hidden, the || would
        // skip the call and the new positions would not be stored.
        const bool changed = calcEditRect();
        if (!m_bShowHandles || changed) {
            m_bShowHandles = true;
            m_pOwner->update();
        }
    } else if (m_bShowHandles) {
        m_bShowHandles = false;
        m_pOwner->update();
    }
    resetCursorShape(p);
}

// Carries out one step of a drag up to the current cursor position. The timer calls it repeatedly
// and the release once more; without a press it does nothing.
void CustomDrawRectDialogPrivate::strech()
{
    if (!m_bPressed || (!m_bDrawingMode && m_nHitFlags == HitNothing))
        return;
    if (!m_pOwner || !m_pScrollArea || !m_pDrawWidget || !m_pScrollArea->horizontalScrollBar()
        || !m_pScrollArea->verticalScrollBar())
        return;
    const float rx = getXVirtual2Actual();
    const float ry = getYVirtual2Actual();
    // The minimum size arrives in virtual units and is needed in pixels: 10 at ratio 2.5 becomes
    // 25. A negative minimum counts as 0.
    const int mw = qMax(0, truncated(float(m_nMinWidth) * rx, float(kSurfaceLimit)));
    const int mh = qMax(0, truncated(float(m_nMinHeight) * ry, float(kSurfaceLimit)));
    const int hval = horizontalValue();
    const int vval = verticalValue();
    const int visibleRight = hval + m_pScrollArea->width();
    const int visibleBottom = vval + m_pScrollArea->height();
    const QPoint a = m_pressPoint;
    const QPoint p = m_pOwner->mapFromGlobal(QCursor::pos());
    const QRect& r = m_pDrawWidget->m_rect;
    int left = r.left();
    int top = r.top();
    // With exclusive edges the size is plainly right - left; the 1 comes off again when the moved
    // rectangle is stored.
    int right = surface(qint64(r.right()) + 1); // exclusive
    int bottom = surface(qint64(r.bottom()) + 1); // exclusive

    if (!m_bDrawingMode) {
        const int dx = p.x() - a.x();
        const int dy = p.y() - a.y();
        if (m_nHitFlags & HitInside) {
            // A move keeps the size unless the visible part stops one side.
            auto shift = [](int d, int low, int high, int lowBound, int highBound, int minSize) {
                if (d <= 0) {
                    // The visible border limits the step first and the minimum size second, so the
                    // minimum wins if they conflict. From 50 to 150 with lowBound 0, a d of -80
                    // stops at 0 and returns -50. That one value is added to both sides.
                    int newLow = qMax(low + d, lowBound);
                    if (newLow > high - minSize)
                        newLow = high - minSize;
                    return newLow - low;
                }
                int newHigh = qMin(high + d, highBound);
                if (newHigh < low + minSize)
                    newHigh = low + minSize;
                return newHigh - high;
            };
            const int sx = shift(dx, left, right, hval, visibleRight, mw);
            const int sy = shift(dy, top, bottom, vval, visibleBottom, mh);
            left += sx;
            right += sx;
            top += sy;
            bottom += sy;
        } else {
            if (m_nHitFlags & HitLeft)
                left = qMin(qMax(left + dx, hval), right - mw);
            else if (m_nHitFlags & HitRight)
                right = qMax(qMin(right + dx, visibleRight), left + mw);
            if (m_nHitFlags & HitTop)
                top = qMin(qMax(top + dy, vval), bottom - mh);
            else if (m_nHitFlags & HitBottom)
                bottom = qMax(qMin(bottom + dy, visibleBottom), top + mh);
        }
        // A move or stretch measures from the last step, so the grab point travels along. Drawing
        // leaves it alone, because there it is the fixed corner.
        m_pressPoint = p;
        m_pDrawWidget->m_rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    } else {
        // Drawing may go in any direction, so the two points are first sorted into an upper left
        // and a lower right one.
        const QPoint lo(qMin(p.x(), a.x()), qMin(p.y(), a.y()));
        const QPoint hi(qMax(p.x(), a.x()), qMax(p.y(), a.y()));
        // Scroll offsets turn window into surface positions. A click at 100 without movement, with
        // hval 0 and mw 20, puts the left edge at 80 and the right at 100, so the minimum is
        // reached by growing to the left.
        const int newLeft = qMin(qMax(hval + lo.x(), hval), hval + hi.x() - mw);
        const int newTop = qMin(qMax(vval + lo.y(), vval), vval + hi.y() - mh);
        const int newRight = qMax(qMin(hval + hi.x(), visibleRight), newLeft + mw);
        const int newBottom = qMax(qMin(vval + hi.y(), visibleBottom), newTop + mh);
        m_pDrawWidget->m_rect = QRect(QPoint(newLeft, newTop), QPoint(newRight, newBottom));
    }

    // Has to come before the signal, so that a slot calling cGetVirtualRect gets the new values.
    actualToVirtual();
    // A slot may delete the dialog, and this object goes with it. After the signal no member may
    // be touched until the guard has been checked.
    QPointer<CustomDrawRectDialog> alive(m_pOwner);
    emit m_pOwner->cSigDrawRectChange();
    if (!alive)
        return;
    m_pDrawWidget->update();
    // Scrolls to the stored viewport and, through repaintEditRect, brings the handles in line with
    // the new rectangle.
    m_pOwner->cSetViewportPos(m_fViewportX, m_fViewportY);
}

void CustomDrawRectDialogPrivate::limitCursorRect()
{
}

void CustomDrawRectDialogPrivate::SetCurrentBackground(QPixmap pixmap)
{
    if (m_pDrawWidget)
        m_pDrawWidget->m_background = pixmap;
}

// ---- dialog -----------------------------------------------------------------------

CustomDrawRectDialog::CustomDrawRectDialog(QWidget* parent)
    : CustomMainWindow(parent)
    , m_pPrivate(nullptr)
{
    m_pPrivate = new CustomDrawRectDialogPrivate(this);
    cSetWindowLever(CustomMainWindow::BottomLever);
    cSetBackgroundColor(QStringLiteral("#00000000"), Custom::Normal);
    cSetBorderWidth(0, Custom::AllEdge, Custom::Normal);
    cSetTitleVisible(false);
    setMouseTracking(true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    if (isTranslucent_DrawRect())
        setAttribute(Qt::WA_TranslucentBackground);
}

CustomDrawRectDialog::~CustomDrawRectDialog()
{
    delete m_pPrivate;
    // The other methods test this pointer before they use it.
    m_pPrivate = nullptr;
}

void CustomDrawRectDialog::cSetVirtualMaxRange(int x, int y, int w, int h)
{
    if (!m_pPrivate)
        return;
    // Only stored: the pixel rectangle follows at the next cSetVirtualRect, cSetZoomInRatio or
    // cSetShowArea, so the range belongs before those calls.
    m_pPrivate->m_nOriginX = x;
    m_pPrivate->m_nOriginY = y;
    m_pPrivate->m_nRangeWidth = w;
    m_pPrivate->m_nRangeHeight = h;
}

void CustomDrawRectDialog::cGetVirtualMaxRange(int& x, int& y, int& w, int& h) const
{
    if (!m_pPrivate)
        return;
    x = m_pPrivate->m_nOriginX;
    y = m_pPrivate->m_nOriginY;
    w = m_pPrivate->m_nRangeWidth;
    h = m_pPrivate->m_nRangeHeight;
}

void CustomDrawRectDialog::cSetVirtualMinRange(int w, int h)
{
    if (!m_pPrivate)
        return;
    m_pPrivate->m_nMinWidth = w;
    m_pPrivate->m_nMinHeight = h;
}

void CustomDrawRectDialog::cSetVirtualRect(int x, int y, int w, int h)
{
    if (!m_pPrivate || !m_pPrivate->m_pDrawWidget)
        return;
    m_pPrivate->m_nVirtualX = x;
    m_pPrivate->m_nVirtualY = y;
    m_pPrivate->m_nVirtualWidth = w;
    m_pPrivate->m_nVirtualHeight = h;
    CDrawRectWidget* surface = m_pPrivate->m_pDrawWidget;
    // Copied before the conversion overwrites m_rect, since the old outline has to be erased too.
    // The local name surface hides the function of that name in this method.
    const QRect before = surface->m_rect;
    m_pPrivate->virtualToActual();
    // At once, but only where the old and the new outline lie.
    surface->repaint(outline(before, surface->m_nPenWidth) + outline(surface->m_rect, surface->m_nPenWidth));
    m_pPrivate->repaintEditRect();
}

void CustomDrawRectDialog::cGetVirtualRect(int& x, int& y, int& w, int& h) const
{
    if (!m_pPrivate)
        return;
    x = m_pPrivate->m_nVirtualX;
    y = m_pPrivate->m_nVirtualY;
    w = m_pPrivate->m_nVirtualWidth;
    h = m_pPrivate->m_nVirtualHeight;
}

void CustomDrawRectDialog::cSetZoomInRatio(float x, float y)
{
    if (!m_pPrivate || !m_pPrivate->m_pDrawWidget)
        return;
    // One NaN or infinite ratio rejects the call, and both axes keep their zoom. Ratios below 1
    // are raised, so 0.5 acts like 1.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    m_pPrivate->m_fZoomX = qMax(1.0f, x);
    m_pPrivate->m_fZoomY = qMax(1.0f, y);
    m_pPrivate->applyZoom();
}

void CustomDrawRectDialog::cSetShowArea(const QRect& area)
{
    if (!m_pPrivate || !m_pPrivate->m_pDrawWidget)
        return;
    const int fw = g_nFocusRectWidth;
    const int half = fw / 2;
    // The window is one handle larger than the area. For an area at 100, 400 wide, with handles of
    // 8 it sits at 96 and is 408 wide, and the margins of 4 place the surface exactly over the
    // area.
    const qint64 width = qint64(area.right()) - area.left() + 1 + fw;
    const qint64 height = qint64(area.bottom()) - area.top() + 1 + fw;
    setGeometry(surface(qint64(area.left()) - half), surface(qint64(area.top()) - half),
        int(qBound<qint64>(0, width, kWindowLimit)), int(qBound<qint64>(0, height, kWindowLimit)));
    // Follows setGeometry because it reads the window's size.
    m_pPrivate->applyZoom();
}

void CustomDrawRectDialog::cSetViewportPos(float x, float y)
{
    if (!m_pPrivate || !m_pPrivate->m_pScrollArea || !m_pPrivate->m_pDrawWidget)
        return;
    // Comparisons with NaN are false, so the negated form turns NaN away as well.
    if (!(x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f))
        return;
    CustomDrawRectDialogPrivate* d = m_pPrivate;
    d->m_fViewportX = x;
    d->m_fViewportY = y;
    const float limit = float(QWIDGETSIZE_MAX);
    // x is the centre of the view as a share of the surface, and half the visible share comes off
    // to reach its left edge. Surface 1600, zoom 2, x 0.5: 1600 * (0.5 - 0.25) = 400. Near the
    // borders the scroll bar clamps the value to its range.
    const float h = float(d->m_pDrawWidget->width()) * (x - 1.0f / (2.0f * d->m_fZoomX));
    const float v = float(d->m_pDrawWidget->height()) * (y - 1.0f / (2.0f * d->m_fZoomY));
    d->m_pScrollArea->horizontalScrollBar()->setValue(truncated(h, limit));
    d->m_pScrollArea->verticalScrollBar()->setValue(truncated(v, limit));
    d->repaintEditRect();
    // repaintEditRect computes the handles only when it shows them; otherwise their positions are
    // brought up to date here after the scroll.
    if (!d->m_bShowHandles)
        d->calcEditRect();
}

void CustomDrawRectDialog::cGetViewportPos(float& x, float& y) const
{
    if (!m_pPrivate)
        return;
    x = m_pPrivate->m_fViewportX;
    y = m_pPrivate->m_fViewportY;
}

bool CustomDrawRectDialog::cDoMousePress(const QPoint& globalPos)
{
    if (!m_pPrivate)
        return false;
    CustomDrawRectDialogPrivate* d = m_pPrivate;
    const QPoint p = mapFromGlobal(globalPos);
    // Decided from the flags of the last cursor check. resetCursorShape then looks again at p, and
    // must do so before m_bPressed is set, as it returns early during a press.
    const bool started = d->m_bDrawingMode || d->m_nHitFlags != CustomDrawRectDialogPrivate::HitNothing;
    d->resetCursorShape(p);
    d->m_bPressed = started;
    d->limitCursorRect();
    d->m_pressPoint = p;
    update();
    return started;
}

void CustomDrawRectDialog::cDoMouseRelease()
{
    if (!m_pPrivate || !m_pPrivate->m_bPressed)
        return;
    QPointer<CustomDrawRectDialog> alive(this);
    // The last poll may be up to 200 ms old, so a final step catches up with the cursor. It needs
    // m_bPressed to be still set, and its signal may end the dialog's life.
    m_pPrivate->strech();
    if (!alive || !m_pPrivate)
        return;
    CustomDrawRectDialogPrivate* d = m_pPrivate;
    d->repaintEditRect();
    d->m_bPressed = false;
    d->limitCursorRect();
    d->calcEditRect();
    // Drawing mode lasts for one drag; the next press moves or stretches again.
    d->m_bDrawingMode = false;
    update();
}

bool CustomDrawRectDialog::cIsMousePressed() const
{
    return m_pPrivate && m_pPrivate->m_pDrawWidget && m_pPrivate->m_bPressed;
}

bool CustomDrawRectDialog::cDrawingMode() const
{
    return m_pPrivate && m_pPrivate->m_pDrawWidget && m_pPrivate->m_bDrawingMode;
}

void CustomDrawRectDialog::cSetDrawingMode(const bool& drawing)
{
    if (!m_pPrivate || !m_pPrivate->m_pDrawWidget)
        return;
    m_pPrivate->m_bDrawingMode = drawing;
}

void CustomDrawRectDialog::cSetDrawRectColor(const QColor& color)
{
    if (!m_pPrivate || !m_pPrivate->m_pDrawWidget)
        return;
    // m_color paints the corner handles and the border attribute paints the rectangle, so both are
    // set and both widgets updated.
    m_pPrivate->m_color = color;
    m_pPrivate->m_pDrawWidget->cSetBorderColor(Custom::color2String(color), Custom::AllEdge, Custom::Normal);
    m_pPrivate->m_pDrawWidget->update();
    update();
}

void CustomDrawRectDialog::SetCurrentBackground(QPixmap pixmap)
{
    if (m_pPrivate)
        m_pPrivate->SetCurrentBackground(pixmap);
}

void CustomDrawRectDialog::timerEvent(QTimerEvent* event)
{
    if (m_pPrivate && event->timerId() == m_pPrivate->m_timer.timerId()) {
        if (!isVisible())
            return;
        // The step may emit the change signal, and a slot may delete the dialog before the handles
        // are refreshed.
        QPointer<CustomDrawRectDialog> alive(this);
        m_pPrivate->strech();
        if (alive && m_pPrivate)
            m_pPrivate->repaintEditRect();
        return;
    }
    CustomMainWindow::timerEvent(event);
}

void CustomDrawRectDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        cDoMousePress(QPoint(qRound(event->screenPos().x()), qRound(event->screenPos().y())));
    CustomMainWindow::mousePressEvent(event);
}

void CustomDrawRectDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        QPointer<CustomDrawRectDialog> alive(this);
        // Can run the caller's slots too, so the base handler is called only if the dialog
        // survived.
        cDoMouseRelease();
        if (!alive)
            return;
    }
    CustomMainWindow::mouseReleaseEvent(event);
}

void CustomDrawRectDialog::wheelEvent(QWheelEvent* event)
{
    event->ignore();
    const QPointF global = event->globalPosition();
    emit cSigWheelEvent(QPoint(qRound(global.x()), qRound(global.y())), wheelDelta(event));
}

void CustomDrawRectDialog::paintEvent(QPaintEvent* event)
{
    if (m_pPrivate && !m_pPrivate->m_bDrawingMode && m_pPrivate->m_bShowHandles) {
        // This painter ends with the block, before the base class paints: a widget allows only one
        // active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(m_pPrivate->m_color, 2));
        painter.setBrush(Qt::NoBrush);
        for (const QRect& handle : { m_pPrivate->m_handleTopLeft, m_pPrivate->m_handleTopRight,
                 m_pPrivate->m_handleBottomLeft, m_pPrivate->m_handleBottomRight }) {
            if (handle.isValid())
                painter.drawRect(handle);
        }
    }
    CustomMainWindow::paintEvent(event);
}

void CustomDrawRectDialog::contextMenuEvent(QContextMenuEvent* event)
{
    // The see-through dialog leaves the context menu to the window under it.
    event->ignore();
}

void CustomDrawRectDialog::showEvent(QShowEvent* event)
{
    CustomMainWindow::showEvent(event);
    if (!m_pPrivate)
        return;
    // Ticks only while the dialog is shown; hideEvent stops it again.
    m_pPrivate->m_timer.start(kPollInterval, this);
    // Scroll ranges are known only once the window is laid out; a viewport
    // forwarded while it was hidden takes effect now.
    cSetViewportPos(m_pPrivate->m_fViewportX, m_pPrivate->m_fViewportY);
}

void CustomDrawRectDialog::hideEvent(QHideEvent* event)
{
    if (m_pPrivate)
        m_pPrivate->m_timer.stop();
    CustomMainWindow::hideEvent(event);
}
