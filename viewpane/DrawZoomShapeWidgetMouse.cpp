// The drawing view's mouse and key events: presses, moves and releases
// handed to drawing or editing, the search for the shape under the
// pointer, the cursor and the reports of the pointer's image position.

#include "DrawZoomShapeWidget.h"

#include "DrawMaskEraserImageWidget.h"
#include "DrawZoomShapeWidgetPrivate.h"

#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

namespace {

QPoint roundedPos(const QMouseEvent* event)
{
    // Press, move and release are rounded in the same way, which lets the release handler compare
    // two positions exactly to recognise a click without movement.
    return QPoint(qRound(event->localPos().x()), qRound(event->localPos().y()));
}

} // namespace

// Events.

void DrawZoomShapeWidget::mousePressEvent(QMouseEvent* event)
{
    if (event == nullptr) {
        return;
    }
    DisplayQImage::mousePressEvent(event);
    const int W = width();
    const int H = height();
    if (W <= 0 || H <= 0) {
        return;
    }
    // keyPressEvent gets the Delete key through this focus.
    setFocus(Qt::MouseFocusReason);
    // Comes before the handlers below use the remembered shape indices.
    DropStaleRecords();

    // A right press doesn't set m_bMousePressed, so later moves still count as hovering and no
    // drag begins. The click information is copied while no drawing mode is active.
    if (event->button() == Qt::RightButton) {
        HandleRightButtonDrawShape();
        HandleRightButtonPolygonVertex(roundedPos(event), W, H);
        if (m_eMouseDrawShape == DRAW_NONE) {
            CopyClickPosInfo();
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }

    // From here until the release, moves edit the pressed shape instead of searching for one under
    // the pointer.
    m_bMousePressed = true;
    m_bPressAddedPoint = false;
    CopyClickPosInfo();
    // An arrow means that no handle or body cursor was chosen, so the hand shows a grip on the
    // image. The other cursors are kept.
    if (cursor().shape() == Qt::ArrowCursor) {
        setCursor(Qt::ClosedHandCursor);
    }
    m_pointPress = roundedPos(event);
    // In delete mode the press itself deletes, and no snapshots are taken because no drag follows.
    if (m_eMouseDrawShape == DRAW_DELETE) {
        DeleteShape();
        return;
    }
    // The press is kept twice: m_pointPress in whole pixels, for turning shapes and recognising
    // clicks, and p as a fraction of the widget, for drawing.
    QPointF p(static_cast<float>(m_pointPress.x()) / static_cast<float>(W),
        static_cast<float>(m_pointPress.y()) / static_cast<float>(H));
    // Code 7 is the detail marker. HandleMouseMoveRectPos ignores that code, so a press there
    // reports its screen position and drags nothing.
    if (m_nPressRectIndex >= 0 && m_nPressRectPos == 7) {
        emit SigMousePressInDetailPos(m_nPressRectIndex, mapToGlobal(m_pointPress));
    }
    AdjustPoint(p);
    // A press that draws never drags the image: the label would move under
    // the cursor, and the shape would be drawn in the moved label's
    // coordinates.
    const bool drawing
        = m_eMouseDrawShape != DRAW_NONE && m_eMouseDrawShape != DRAW_NO_ACTION && !IsDragDrawMax();
    if (drawing) {
        // Set before the press is handed on, because a press consumed by drawing returns at once
        // and doesn't reach the last line of this method.
        SetDragImageForceState(false);
        if (HandleMousePressDrawShape(p)) {
            return;
        }
    }

    // The order of this list is the order of precedence when shapes of several kinds lie under the
    // pointer.
    int* const pressCodes[] = { &m_nPressRectPos, &m_nPressArrayRectPos, &m_nPressCirclePos,
        &m_nPressArrayCirclePos, &m_nPressPolygonPos, &m_nPressAnnulusPos, &m_nPressLinePos };
    // Leaves at most one code standing, so that a single shape follows the mouse. With a rectangle
    // at 5 and a circle at 2, the circle's code is cleared. In a drawing mode the flag starts out
    // true, which clears them all.
    bool kept = m_eMouseDrawShape != DRAW_NONE;
    for (int* code : pressCodes) {
        if (kept) {
            *code = 0;
        } else if (*code != 0) {
            kept = true;
        }
    }

    TakePressSnapshots();

    bool anyPressCode = false;
    for (int* code : pressCodes) {
        anyPressCode = anyPressCode || *code != 0;
    }
    // The image may be dragged when the press hit no shape and draws nothing. Otherwise image and
    // shape would both follow the mouse.
    SetDragImageForceState(!anyPressCode && !drawing);
}

// Saves the geometry of the focused shapes as the starting point for the drag handlers, which add
// the whole way since the press to it. A kind without a focused record keeps its older values.
void DrawZoomShapeWidget::TakePressSnapshots()
{
    const int group = m_nCurrentEditType;
    // One lock spans all the reads, so the snapshots belong to the same state of the store.
    std::lock_guard<std::mutex> lock(m_mutexShape);
    RectShape rect;
    if (recordAt(m_mapRects, group, m_nFocusRectIndex, rect)) {
        m_rectPressRect = geometryOf(rect);
        m_fPressRectAngle = rect.fAngle;
        // The corner points go with the saved geometry: a corner drag measures its diagonal from
        // the opposite corner and its angle from the next one.
        m_pointPressOppositeCorner = m_pointFocusOppositeCorner;
        m_pointPressNextCorner = m_pointFocusNextCorner;
        m_bPressCornerOdd = m_bFocusCornerOdd;
    }
    RectArrayShape array;
    if (recordAt(m_mapArrayRects, group, m_nFocusArrayRectIndex, array)) {
        m_rectPressArrayRect = QRectF(array.dX, array.dY, array.dWidth, array.dHeight);
    }
    CircleShape circle;
    if (recordAt(m_mapCircles, group, m_nFocusCircleIndex, circle)) {
        m_pointPressCircleCenter = QPointF(circle.dCenterX, circle.dCenterY);
    }
    CircleArrayShape arc;
    if (recordAt(m_mapArrayCircles, group, m_nFocusArrayCircleIndex, arc)) {
        // Centres are kept as fractions of the widget, like the records. The drag handler scales
        // this one to pixels when it needs an angle.
        m_pointPressArrayCircleCenter = QPointF(arc.dCenterX, arc.dCenterY);
        m_fPressArrayCircleStartAngle = arc.fStartAngle;
        m_fPressArrayCircleEndAngle = arc.fEndAngle;
    }
    AnnulusShape annulus;
    if (recordAt(m_mapAnnuluses, group, m_nFocusAnnulusIndex, annulus)) {
        m_pointPressAnnulusCenter = QPointF(annulus.dCenterX, annulus.dCenterY);
        m_fPressAnnulusStartAngle = annulus.fStartAngle;
        m_fPressAnnulusEndAngle = annulus.fEndAngle;
    }
    PolygonShape polygon;
    if (recordAt(m_mapPolygons, group, m_nFocusPolygonIndex, polygon)) {
        // A polygon drag needs the whole outline even for one vertex, since it rebuilds the list
        // from here on each move.
        m_vecPressPolygonPoints = polygon.vecPoints;
        m_nPressPolygonPointIndex = m_nFocusPolygonPointIndex;
    }
    LineShape line;
    if (recordAt(m_mapLines, group, m_nFocusLineIndex, line)) {
        m_linePressLine = QLineF(line.dX1, line.dY1, line.dX2, line.dY2);
    }
}

// Splits into two paths by m_bMousePressed. While hovering, the searches fill the focus fields.
// During a press, the drag handlers run instead, and those whose press code is 0 return at once,
// so they can be called one after another.
void DrawZoomShapeWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event == nullptr) {
        return;
    }
    DisplayZoomShapeWidget::mouseMoveEvent(event);
    const int W = width();
    const int H = height();
    if (W <= 0 || H <= 0) {
        return;
    }
    DropStaleRecords();
    const QPoint p = roundedPos(event);
    QPointF pressN(static_cast<float>(m_pointPress.x()) / static_cast<float>(W),
        static_cast<float>(m_pointPress.y()) / static_cast<float>(H));
    QPointF curN(
        static_cast<float>(p.x()) / static_cast<float>(W), static_cast<float>(p.y()) / static_cast<float>(H));
    // Press and cursor go through the same adjustment, as the drag handlers work with the
    // difference between the two.
    AdjustPoint(pressN);
    AdjustPoint(curN);

    HandleMouseMoveDrawShape(pressN, curN);
    const bool pressed = m_bMousePressed;
    if (!pressed) {
        // The rectangle searches come before the cursor is chosen, which reads the codes they
        // find.
        HandleMouseMoveDragRectParams(p, W, H);
        HandleMouseMoveDragArrayRectParams(p, W, H);
    }
    HandleMouseMoveMouseType();
    if (pressed) {
        HandleMouseMoveRectPos(W, H, p, pressN, curN);
        HandleMouseMoveArrayRectPos(W, H, p, pressN, curN);
    }
    if (!pressed) {
        HandleMouseMoveDragCircleParams(p, W, H);
    } else {
        HandleMouseMoveCirclePos(W, H, p, pressN, curN);
    }
    if (!pressed) {
        HandleMouseMoveDragArrayCircleParams(p, W, H);
    } else {
        HandleMouseMoveArrayCirclePos(W, H, p, pressN, curN);
    }
    if (!pressed) {
        HandleMouseMoveDragPolygonParams(p, W, H);
    } else {
        HandleMouseMovePolygonPos(W, H, p, pressN, curN);
    }
    if (!pressed) {
        HandleMouseMoveDragAnnulusParams(p, W, H);
    } else {
        HandleMouseMoveAnnulusPos(W, H, p, pressN, curN);
    }
    if (!pressed) {
        HandleMouseMoveDragLineParams(p, W, H);
    } else {
        HandleMouseMoveLinePos(W, H, p, pressN, curN);
    }
    if (!pressed) {
        // The image position is reported while hovering and not during a drag.
        HandleMouseMoveImagePos(p, W, H);
    }
}

void DrawZoomShapeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event == nullptr) {
        return;
    }
    DisplayQImage::mouseReleaseEvent(event);
    // A release without a recorded left press, such as the one after a plain right click, has
    // nothing to finish.
    if (!m_bMousePressed) {
        return;
    }
    m_bMousePressed = false;
    DropStaleRecords();
    const QPoint release = roundedPos(event);

    // The dragged frame runs from press to release and has negative sides when drawn up or to the
    // left, which normalizing turns round. From (300, 200) to (100, 150), the size of -200 by -50
    // becomes a frame of 200 by 50 starting at (100, 150).
    if (m_eMouseDrawShape == DRAW_DELETE_RECT) {
        const QRectF rect
            = NormalizeRect(QRectF(QPointF(m_pointPress),
                                QSizeF(release.x() - m_pointPress.x(), release.y() - m_pointPress.y())),
                width(), height())
                  .normalized();
        HandleDrawingDeleteRectEvent(rect);
        zeroRect(m_rectDrawing);
        return;
    }

    // The point a press added is reported even when it filled the store
    // to its maximum.
    DrawRelease drawn = DrawRelease::HandOn;
    if (m_bPressAddedPoint || !IsDragDrawMax()) {
        // Without this call the result stays HandOn, so when the store is full the release still
        // counts as a possible edit.
        drawn = HandleMouseReleaseDrawShape();
    }
    m_bPressAddedPoint = false;
    // Stop skips the edit reports and leaves the drawing rectangle as it is, unlike the end of
    // this method, which clears it.
    if (drawn == DrawRelease::Stop) {
        return;
    }
    // A click without movement reports no edit.
    if (release == m_pointPress) {
        return;
    }
    // HandOn means that drawing had no use for the release, so it may have ended the edit of a
    // stored shape.
    if (drawn == DrawRelease::HandOn) {
        ReportEditedShape();
    }
    // Sent in addition to SigShapeChanged, and also for a drag that was cancelled at the border,
    // since that clears the index but not the press code.
    if (m_nPressRectPos != 0) {
        emit SigRectPosChanged();
    }
    if (m_nPressAnnulusPos != 0) {
        emit SigAnnulusPosChanged();
    }
    zeroRect(m_rectDrawing);
}

// mousePressEvent leaves at most one press code set, so the chain reports one shape. Kind and
// index go out with the signal, and receivers look up the geometry themselves.
void DrawZoomShapeWidget::ReportEditedShape()
{
    const int group = m_nCurrentEditType;
    if (m_nPressRectPos != 0) {
        RectShape rect;
        bool found = false;
        {
            // The inner block releases the lock before the signal goes out. A directly connected
            // slot runs inside the emit, and if it read shapes under this mutex it would block on
            // a lock its own thread holds.
            std::lock_guard<std::mutex> lock(m_mutexShape);
            found = recordAt(m_mapRects, group, m_nPressRectIndex, rect);
        }
        // An index of -1 is a drag cancelled at the border.
        if (found) {
            emit SigShapeChanged(rect.bRotatable ? DRAW_ROTATABLE_RECT : DRAW_RECT, m_nPressRectIndex);
        }
    } else if (m_nPressArrayRectPos != 0) {
        emit SigShapeChanged(DRAW_ARRAY_RECT, m_nPressArrayRectIndex);
    } else if (m_nPressPolygonPos != 0) {
        emit SigShapeChanged(DRAW_POLYGON, m_nPressPolygonIndex);
    } else if (m_nPressCirclePos != 0) {
        emit SigShapeChanged(DRAW_CIRCLE, m_nPressCircleIndex);
    } else if (m_nPressArrayCirclePos != 0) {
        emit SigShapeChanged(DRAW_ARRAY_CIRCLE, m_nPressArrayCircleIndex);
    } else if (m_nPressAnnulusPos != 0) {
        emit SigShapeChanged(DRAW_ANNULUS, m_nPressAnnulusIndex);
    } else if (m_nPressLinePos != 0) {
        emit SigShapeChanged(DRAW_LINE, m_nPressLineIndex);
    }
}

void DrawZoomShapeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event == nullptr) {
        return;
    }
    // Delivers the double click to mousePressEvent as a press.
    QWidget::mouseDoubleClickEvent(event);
    // By now the second press has been handled like a first one, so the drawing step starts from
    // the state that press left behind.
    if (event->button() == Qt::LeftButton && !IsDragDrawMax()) {
        HandleDoubleClickDrawShape();
    }
}

void DrawZoomShapeWidget::keyPressEvent(QKeyEvent* event)
{
    QLabel::keyPressEvent(event);
    HandleDeleteKey(event);
}

void DrawZoomShapeWidget::enterEvent(QEvent* event)
{
    // Keys come through the focus a press gives the view: grabbing the
    // keyboard here would take every key, Delete too, from the field the
    // user types into while the pointer merely rests over the image.
    DisplayZoomShapeWidget::enterEvent(event);
}

void DrawZoomShapeWidget::leaveEvent(QEvent* event)
{
    // With the pointer gone nothing is hovered, so the focus is reset before the repaint.
    InitShapeFocusPos();
    update();
    DisplayZoomShapeWidget::leaveEvent(event);
}

void DrawZoomShapeWidget::focusOutEvent(QFocusEvent* event)
{
    QLabel::focusOutEvent(event);
}

// Focus searches.

void DrawZoomShapeWidget::HandleMouseMoveDragRectParams(const QPoint& p, int W, int H)
{
    // During a press the focus stays frozen, so the pointer can cross other shapes without
    // changing what is focused.
    if (m_bMousePressed || !m_bAdjustRectEnable) {
        return;
    }
    // Cleared first, so that a search without a hit leaves -1 and 0, meaning no rectangle.
    m_nFocusRectIndex = -1;
    m_nFocusRectPos = 0;
    const QVector<RectShape> rects = CurrentShapes(m_mapRects);
    for (int j = 0; j < rects.size(); ++j) {
        const RectShape& rect = rects[j];
        if (!rect.bAdjustable) {
            continue;
        }
        float dist = 0.0f;
        // Stored fractions are scaled to widget pixels, the unit of the pointer.
        const int code = GetMousePosInRect(QPointF(p),
            QRectF(rect.dX * W, rect.dY * H, rect.dWidth * W, rect.dHeight * H), rect.fAngle,
            rect.bShowDetail, rect.bRotatable, dist);
        update();
        // A body hit is remembered but the search goes on, so a later rectangle wins where two
        // overlap. A handle ends the search: inside rectangle 0 and on a corner of rectangle 1,
        // the corner of 1 is taken.
        if (code == 5) {
            m_nFocusRectIndex = j;
            m_nFocusRectPos = 5;
        } else if (code != 0) {
            m_nFocusRectIndex = j;
            m_nFocusRectPos = code;
            break;
        }
    }
}

void DrawZoomShapeWidget::HandleMouseMoveDragArrayRectParams(const QPoint& p, int W, int H)
{
    if (m_bMousePressed || !m_bAdjustArrayRectEnable) {
        return;
    }
    m_nFocusArrayRectIndex = -1;
    m_nFocusArrayRectPos = 0;
    const QVector<RectArrayShape> arrays = CurrentShapes(m_mapArrayRects);
    for (int j = 0; j < arrays.size(); ++j) {
        const RectArrayShape& array = arrays[j];
        float dist = 0.0f;
        // Arrays are tested as unturned, without a detail marker and not rotatable. They have no
        // setting of their own to exclude them from editing here, just the switch for the whole
        // kind.
        const int code = GetMousePosInRect(QPointF(p),
            QRectF(array.dX * W, array.dY * H, array.dWidth * W, array.dHeight * H), 0.0f, false, false,
            dist);
        update();
        if (code == 5) {
            m_nFocusArrayRectIndex = j;
            m_nFocusArrayRectPos = 5;
        } else if (code != 0) {
            m_nFocusArrayRectIndex = j;
            m_nFocusArrayRectPos = code;
            break;
        }
    }
}

void DrawZoomShapeWidget::HandleMouseMoveDragCircleParams(const QPoint& p, int W, int H)
{
    if (m_bMousePressed || !m_bAdjustCircleEnable) {
        return;
    }
    m_nFocusCircleIndex = -1;
    m_nFocusCirclePos = 0;
    const QVector<CircleShape> circles = CurrentShapes(m_mapCircles);
    for (int j = 0; j < circles.size(); ++j) {
        const CircleShape& circle = circles[j];
        if (!circle.bAdjustable) {
            continue;
        }
        float dist = 0.0f;
        // The radius is scaled by W for both directions, as radii are fractions of the width.
        const int code = GetMousePosInCircle(
            QPointF(p), QPointF(circle.dCenterX * W, circle.dCenterY * H), circle.fRadius * W, dist);
        update();
        // Inside a circle the search continues, so a later circle takes precedence. The rim, code
        // 2, ends it, which lets a small circle's rim be caught inside a larger one.
        if (code == 1) {
            m_nFocusCircleIndex = j;
            m_nFocusCirclePos = 1;
        } else if (code == 2) {
            m_nFocusCircleIndex = j;
            m_nFocusCirclePos = 2;
            break;
        }
    }
}

void DrawZoomShapeWidget::HandleMouseMoveDragArrayCircleParams(const QPoint& p, int W, int H)
{
    if (m_bMousePressed || !m_bAdjustArrayCircleEnable) {
        return;
    }
    m_nFocusArrayCircleIndex = -1;
    m_nFocusArrayCirclePos = 0;
    const QVector<CircleArrayShape> arcs = CurrentShapes(m_mapArrayCircles);
    for (int j = 0; j < arcs.size(); ++j) {
        const CircleArrayShape& arc = arcs[j];
        const int code = GetMousePosInArc(QPointF(p), QPointF(arc.dCenterX * W, arc.dCenterY * H),
            arc.fRadius * W, arc.fStartAngle, arc.fEndAngle);
        update();
        // Any hit ends the search, so where arcs overlap the earlier one in the list wins, unlike
        // with circles and rectangles.
        if (code != 0) {
            m_nFocusArrayCircleIndex = j;
            m_nFocusArrayCirclePos = code;
            break;
        }
    }
}

void DrawZoomShapeWidget::HandleMouseMoveDragAnnulusParams(const QPoint& p, int W, int H)
{
    if (m_bMousePressed || !m_bAdjustAnnulusEnable) {
        return;
    }
    m_nFocusAnnulusIndex = -1;
    m_nFocusAnnulusPos = 0;
    const QVector<AnnulusShape> annuli = CurrentShapes(m_mapAnnuluses);
    for (int j = 0; j < annuli.size(); ++j) {
        const AnnulusShape& annulus = annuli[j];
        if (!annulus.bAdjustable) {
            continue;
        }
        // Both radii are fractions of the width, while the angles are passed on in their stored
        // unit.
        const int code = GetMousePosInAnnulus(QPointF(p), QPointF(annulus.dCenterX * W, annulus.dCenterY * H),
            annulus.fInnerRadius * W, annulus.fOuterRadius * W, annulus.fStartAngle, annulus.fEndAngle);
        update();
        if (code != 0) {
            m_nFocusAnnulusIndex = j;
            m_nFocusAnnulusPos = code;
            break;
        }
    }
}

void DrawZoomShapeWidget::HandleMouseMoveDragPolygonParams(const QPoint& p, int W, int H)
{
    if (m_bMousePressed || !m_bAdjustPolygonEnable) {
        return;
    }
    m_nFocusPolygonIndex = -1;
    m_nFocusPolygonPos = 0;
    if (W <= 0 || H <= 0) {
        return;
    }
    const QVector<PolygonShape> polygons = CurrentShapes(m_mapPolygons);
    // Holds the vertex apart from the member, because the hit test on a following polygon would
    // wipe the member.
    int pointIndex = -1;
    for (int j = 0; j < polygons.size(); ++j) {
        const PolygonShape& polygon = polygons[j];
        // Being selectable is enough to be found here. Adding and removing vertices asks for
        // bAdjustable as well.
        if (!polygon.bSelectable) {
            continue;
        }
        QVector<QPointF> vertices;
        vertices.reserve(polygon.vecPoints.size());
        for (const QPointF& v : polygon.vecPoints) {
            vertices.append(QPointF(v.x() * W, v.y() * H));
        }
        int edge = -1;
        float dist = 0.0f;
        const int code = GetMousePosInPolygon(QPointF(p), vertices, edge, dist);
        update();
        // A hit on the body or an edge is provisional and a later polygon may replace it, while a
        // vertex ends the search. If polygon 0 is hit inside and polygon 1 at vertex 3, the result
        // is polygon 1 with point 3 and no edge.
        if (code == 1) {
            m_nFocusPolygonIndex = j;
            m_nFocusPolygonPos = 1;
            m_nFocusPolygonEdgeIndex = edge;
            pointIndex = -1;
        } else if (code == 2) {
            m_nFocusPolygonIndex = j;
            m_nFocusPolygonPos = 2;
            m_nFocusPolygonEdgeIndex = -1;
            pointIndex = m_nFocusPolygonPointIndex;
            break;
        }
    }
    // Each hit test starts by clearing the vertex; the one found stays.
    m_nFocusPolygonPointIndex = pointIndex;
}

void DrawZoomShapeWidget::HandleMouseMoveDragLineParams(const QPoint& p, int W, int H)
{
    if (m_bMousePressed || !m_bAdjustLineEnable) {
        return;
    }
    m_nFocusLineIndex = -1;
    m_nFocusLinePos = 0;
    if (W < 1 || H < 1) {
        return;
    }
    const QVector<LineShape> lines = CurrentShapes(m_mapLines);
    for (int j = 0; j < lines.size(); ++j) {
        const LineShape& line = lines[j];
        const int code = GetMousePosInLine(
            QPointF(p), QPointF(line.dX1 * W, line.dY1 * H), QPointF(line.dX2 * W, line.dY2 * H));
        update();
        // The code tells which end was hit: HandleMouseMoveLinePos moves the first end for 1 and
        // the second for 2. The first line hit wins.
        if (code != 0) {
            m_nFocusLineIndex = j;
            m_nFocusLinePos = code;
            break;
        }
    }
}

// Cursors.

QCursor DrawZoomShapeWidget::CustomCursor(int kind) const
{
    const auto it = m_mapCursorFilePath.constFind(kind);
    if (it == m_mapCursorFilePath.constEnd()) {
        return QCursor(Qt::ArrowCursor);
    }
    // A missing or unreadable file gives no image, and a cursor of no image
    // would hide the pointer.
    const QPixmap pixmap(it.value());
    if (pixmap.isNull()) {
        return QCursor(Qt::ArrowCursor);
    }
    // A hot spot of -1, -1 makes Qt use the centre of the image.
    return QCursor(pixmap, -1, -1);
}

void DrawZoomShapeWidget::HandleMouseMoveMouseType()
{
    // The tests run in order of rank. With image dragging disabled the cross shows even during a
    // press; otherwise a press keeps its cursor, then comes the eraser, and last the shape under
    // the pointer.
    if (!GetDragImageEnableState()) {
        setCursor(Qt::CrossCursor);
        return;
    }
    if (m_bMousePressed) {
        return;
    }
    if (m_bForceEraserCursor) {
        HandleEraserMouseCursor();
        return;
    }
    // Single shapes take precedence over arrays of the same form, and the switch below puts
    // rectangles before circles, then polygons, then annuli.
    const int a = m_nFocusRectPos != 0 ? m_nFocusRectPos : m_nFocusArrayRectPos;
    const int b = m_nFocusCirclePos != 0 ? m_nFocusCirclePos : m_nFocusArrayCirclePos;
    // Stays -1 while a standard cursor will do; a value of 0 or more selects an image from
    // CustomCursor at the end.
    int custom = -1;
    QCursor chosen(Qt::ArrowCursor);
    switch (a) {
    // Corners 1 and 3 face each other across the falling diagonal, 2 and 4 across the rising one,
    // so each pair shares a cursor.
    case 1:
    case 3:
        chosen = QCursor(Qt::SizeFDiagCursor);
        break;
    case 2:
    case 4:
        chosen = QCursor(Qt::SizeBDiagCursor);
        break;
    case 5:
        chosen = QCursor(Qt::SizeAllCursor);
        break;
    case 8:
    case 10:
        chosen = QCursor(Qt::SizeHorCursor);
        break;
    case 9:
    case 11:
        chosen = QCursor(Qt::SizeVerCursor);
        break;
    case 6:
    case 12:
    case 13:
        custom = MOUSE_CURSOR_ROTATE;
        break;
    case 0:
        if (b == 1) {
            custom = MOUSE_CURSOR_INSIDE;
        } else if (b >= 2 && b <= 4) {
            // Covers the rim of a circle, 2, and the two ends of an arc, 3 and 4.
            custom = MOUSE_CURSOR_HANDLE;
        } else if (b == 0) {
            if (m_nFocusPolygonPos == 1) {
                custom = MOUSE_CURSOR_INSIDE;
            } else if (m_nFocusPolygonPos == 2) {
                custom = MOUSE_CURSOR_HANDLE;
            } else if (m_nFocusAnnulusPos == 1) {
                custom = MOUSE_CURSOR_INSIDE;
            } else if (m_nFocusAnnulusPos >= 2 && m_nFocusAnnulusPos <= 5) {
                custom = MOUSE_CURSOR_HANDLE;
            }
        }
        break;
    // The detail marker, code 7, ends up here and keeps the arrow, which mousePressEvent then
    // turns into the closed hand.
    default:
        break;
    }
    if (custom >= 0) {
        chosen = CustomCursor(custom);
    }
    setCursor(chosen);
}

void DrawZoomShapeWidget::HandleEraserMouseCursor()
{
    if (!GetDragImageEnableState() || !m_bForceEraserCursor || m_pDrawEraserWidget == nullptr) {
        return;
    }
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    if (imgW <= 0) {
        return;
    }
    // Widget pixels per image pixel, so the cursor grows with the zoom: an image 800 wide shown at
    // 1600 gives 2, and a draw radius of 10 then makes a square with a side of 20.
    const float scale = static_cast<float>(width()) / static_cast<float>(imgW);
    const float exact = scale * static_cast<float>(m_pDrawEraserWidget->GetDrawRadius());
    // A cursor image beyond a screen's size helps nobody and costs memory.
    const int side = exact >= 1.0f && exact < 4096.0f ? static_cast<int>(exact) : 0;
    // A size below one pixel, out of range or not a number arrives here as 0 and leaves the
    // current cursor in place.
    if (side < 1) {
        return;
    }
    QImage image(side, side, QImage::Format_ARGB32);
    const int border = m_nEraserBorderWidth;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Distance to the nearest side of the square, counted from 0. With a border of 2 and a
            // side of 20, pixel (1, 10) has distance 1 and gets the border colour, while (2, 10)
            // is filled.
            const int edge = std::min(std::min(x, y), std::min(side - 1 - x, side - 1 - y));
            image.setPixelColor(x, y, edge < border ? m_colorEraserBorder : m_colorEraserFill);
        }
    }
    setCursor(QCursor(QPixmap::fromImage(image), -1, -1));
}

// Position reports.

void DrawZoomShapeWidget::HandleMouseMoveImagePos(const QPoint& p, int W, int H)
{
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    if (imgW <= 0 || imgH <= 0 || W <= 0 || H <= 0) {
        return;
    }
    const float fx = static_cast<float>(p.x()) / static_cast<float>(W);
    const float fy = static_cast<float>(p.y()) / static_cast<float>(H);
    if (fx < 0.0f || fx > 1.0f || fy < 0.0f || fy > 1.0f) {
        return;
    }
    // Positions in this report count from 1: at x 160 in a widget 320 wide, an image of 640 pixels
    // gives 321.
    const int px = static_cast<int>(fx * imgW + 1);
    const int py = static_cast<int>(fy * imgH + 1);
    // At the far edge the fraction is 1 and the result is one past the last pixel, 641 for a width
    // of 640, so nothing is sent.
    if (px <= imgW && py <= imgH) {
        emit SigMouseInImagePosChanged(QPoint(px, py));
    }
}

void DrawZoomShapeWidget::SetMouseInImagePosUpdateTimer(int ms)
{
    // Created at the first call and connected just once, so later calls don't multiply the
    // reports. The widget is the parent and deletes the timer with itself.
    if (m_pMouseInImagePosTimer == nullptr) {
        m_pMouseInImagePosTimer = new QTimer(this);
        connect(m_pMouseInImagePosTimer, &QTimer::timeout, this,
            &DrawZoomShapeWidget::OnUpdateMousePosTimerTrigged);
    }
    // An interval below 1 switches the reports off. Starting a timer that already runs restarts it
    // with the new interval.
    if (ms < 1) {
        m_pMouseInImagePosTimer->stop();
    } else {
        m_pMouseInImagePosTimer->start(ms);
    }
}

void DrawZoomShapeWidget::OnUpdateMousePosTimerTrigged()
{
    const int W = width();
    const int H = height();
    // Reports are held back while the widget is hidden, the pointer is elsewhere or a drag is
    // under way.
    if (!isVisible() || W <= 0 || H <= 0 || !testAttribute(Qt::WA_UnderMouse) || m_bMousePressed) {
        return;
    }
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    if (imgW <= 0 || imgH <= 0) {
        return;
    }
    // The pointer is asked for its position instead of waiting for a move event, so the report
    // stays current when the image shifts or zooms under a resting mouse.
    const QPoint pos = mapFromGlobal(QCursor::pos());
    const float fx = static_cast<float>(pos.x()) / static_cast<float>(W);
    const float fy = static_cast<float>(pos.y()) / static_cast<float>(H);
    if (fx < 0.0f || fx > 1.0f || fy < 0.0f || fy > 1.0f) {
        return;
    }
    // Unlike the report on mouse moves, this one counts from 0: the middle of 640 pixels gives
    // 320, and the last valid position is 639.
    const int px = static_cast<int>(imgW * fx);
    const int py = static_cast<int>(imgH * fy);
    if (px < imgW && py < imgH) {
        emit SigTimerUpdateMouseInImagePos(QPoint(px, py));
    }
}
