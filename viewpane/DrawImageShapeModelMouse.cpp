// The mouse events the plot's canvas hands to the profile shapes: press,
// move, release and double click, for drawing and editing.

#include "DrawImageShapeModel.h"

#include "DrawImageShapeModelPrivate.h"

#include <QLineF>

#include <cmath>

// Events.

void DrawImageShapeModel::AdjustMouseMovingShape(const QPointF& press, const QPointF& pos, float, float)
{
    // At the limit the pending shape is not updated. The check comes before the switch, so it also
    // covers the delete rectangle, whose release works from the press and release points instead.
    if (IsDragDrawMax()) {
        return;
    }
    switch (m_eMouseDrawShape) {
    case DRAW_CIRCLE:
        if (m_bMousePressed) {
            m_circleDrawing.dCenterX = press.x();
            m_circleDrawing.dCenterY = press.y();
            // The press point is the centre, and the distance from it to the pointer is the
            // radius.
            m_circleDrawing.fRadius = static_cast<float>(QLineF(press, pos).length());
        }
        break;
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
    case DRAW_DELETE_RECT:
        if (m_bMousePressed) {
            m_rectDrawing.dX = press.x();
            m_rectDrawing.dY = press.y();
            // Sizes are signed during the drag: from (10,10) to (4,15) the width is -6 and the
            // height 5. The release handler normalizes this to x = 4 and a width of 6.
            m_rectDrawing.dWidth = pos.x() - press.x();
            m_rectDrawing.dHeight = pos.y() - press.y();
        }
        break;
    case DRAW_POLYGON:
        // Followed without a pressed button, because a polygon is built from separate clicks.
        m_pointCursor = pos;
        break;
    default:
        break;
    }
}

void DrawImageShapeModel::OnMousePressEvent(const QPointF& pos, float, float)
{
    DropReplacedSelections();
    // The press takes over what the last hover found and does no hit test of its own. The codes
    // are copied before m_bMousePressed is set, which then keeps the hover methods from changing
    // the focus.
    m_nPressRectIndex = m_nFocusRectIndex;
    m_nPressRectPos = m_nFocusRectPos;
    m_nPressCircleIndex = m_nFocusCircleIndex;
    m_nPressCirclePos = m_nFocusCirclePos;
    m_nPressPolygonIndex = m_nFocusPolygonIndex;
    m_nPressPolygonPos = m_nFocusPolygonPos;
    m_bMousePressed = true;
    m_pointPress = pos;

    // Has to come before the lock taken for a point below, since IsDragDrawMax locks the same
    // mutex.
    if (!IsDragDrawMax()) {
        if (m_eMouseDrawShape == DRAW_CIRCLE) {
            m_circleDrawing.dCenterX = pos.x();
            m_circleDrawing.dCenterY = pos.y();
        } else if (m_eMouseDrawShape == DRAW_POLYGON) {
            QVector<QPointF> vertices = m_polygonDrawing.vecPoints;
            vertices.append(pos);
            m_polygonDrawing.vecPoints = vertices;
            // The vertex that reaches the maximum closes the polygon; the release of this same
            // click then stores it.
            if (vertices.size() == m_nDrawPolygonMaxPointNum) {
                m_bPolygonClosed = true;
            }
        } else if (m_eMouseDrawShape == DRAW_POINT) {
            // A point is complete at the press, so it is stored here and the release has nothing
            // to add for it.
            PointShape point;
            point.dX = pos.x();
            point.dY = pos.y();
            point.nLineWidth = 1;
            point.nCrossSize = 10;
            int index = 0;
            {
                std::lock_guard<std::mutex> lock(m_mutexShape);
                QVector<PointShape>& points = m_mapPoints[m_nCurrentEditType];
                points.append(point);
                index = points.size() - 1;
            }
            // Outside the inner scope, so the mutex is free while the display updates and slots
            // run.
            UpdateDisplay();
            emit SigShapeChanged(DRAW_POINT, index);
        }
    }

    // The selection is what the press hit, before drawing or the one-kind
    // rule below switch the press codes off.
    m_bRectSelected = m_nPressRectPos != 0 && m_nPressRectIndex >= 0;
    m_bCircleSelected = m_nPressCirclePos != 0 && m_nPressCircleIndex >= 0;
    m_bPolygonSelected = m_nPressPolygonPos != 0 && m_nPressPolygonIndex >= 0;

    // While drawing, the codes go to 0 and the drag methods leave existing shapes alone. Otherwise
    // one kind can be dragged, rectangle before circle before polygon. The selection flags keep
    // their values: a press on an overlapping rectangle and circle drags only the rectangle but
    // selects both.
    if (m_eMouseDrawShape != DRAW_NONE) {
        m_nPressRectPos = m_nPressCirclePos = m_nPressPolygonPos = 0;
    } else if (m_nPressRectPos != 0) {
        m_nPressCirclePos = m_nPressPolygonPos = 0;
    } else if (m_nPressCirclePos != 0) {
        m_nPressPolygonPos = 0;
    }

    // Saves the geometry that the drag methods measure from. It has to be taken at the press,
    // because they write their results into the stored shapes. The bounds checks leave the old
    // values when nothing has focus.
    const QVector<RectShape> rects = CurrentGroup(m_mapRects);
    if (m_nFocusRectIndex >= 0 && m_nFocusRectIndex < rects.size()) {
        const RectShape& r = rects[m_nFocusRectIndex];
        m_rectPressRect = QRectF(r.dX, r.dY, r.dWidth, r.dHeight);
    }
    const QVector<CircleShape> circles = CurrentGroup(m_mapCircles);
    if (m_nFocusCircleIndex >= 0 && m_nFocusCircleIndex < circles.size()) {
        m_pointPressCircleCenter
            = QPointF(circles[m_nFocusCircleIndex].dCenterX, circles[m_nFocusCircleIndex].dCenterY);
    }
    const QVector<PolygonShape> polygons = CurrentGroup(m_mapPolygons);
    if (m_nFocusPolygonIndex >= 0 && m_nFocusPolygonIndex < polygons.size()) {
        m_vecPressPolygonPoints = polygons[m_nFocusPolygonIndex].vecPoints;
        m_nPressPolygonPointIndex = m_nFocusPolygonPointIndex;
    }
}

void DrawImageShapeModel::OnMouseMoveEvent(const QPointF& pos, float sx, float sy)
{
    DropReplacedSelections();
    AdjustMouseMovingShape(m_pointPress, pos, 1, 1);
    // Each kind has a hover step that returns while the button is down and a drag step that
    // returns while it is up, so only one of the two acts on a given move.
    UpdateMouseMoveRectParams(pos, sx, sy);
    UpdateDragRectPos(pos, sx, sy);
    UpdateMouseMoveCircleParams(pos, sx, sy);
    UpdateDragCirclePos(pos, sx, sy);
    UpdateMouseMovePolygonParams(pos, sx, sy);
    UpdateDragPolygonPos(pos, sx, sy);
    if (m_bMousePressed) {
        UpdateDisplay();
    }
}

void DrawImageShapeModel::OnMouseReleaseEvent(const QPointF& pos, float sx, float sy)
{
    DropReplacedSelections();
    // Read once, so that the shape is added to and read back from the same group.
    const int group = m_nCurrentEditType;
    const auto finish = [this]() {
        m_bMousePressed = false;
        UpdateDisplay();
    };
    // Placed ahead of the limit check, so shapes can still be marked for deletion in a full group.
    if (m_eMouseDrawShape == DRAW_DELETE_RECT && m_bMousePressed) {
        const QRectF d = NormalizeRect(QRectF(m_pointPress.x(), m_pointPress.y(), pos.x() - m_pointPress.x(),
                                           pos.y() - m_pointPress.y()),
            toInt(sx), toInt(sy));
        HandleDrawingDeleteRectEvent(d, 1, 1);
        // Emptied so that the used rectangle is not kept as a pending shape.
        m_rectDrawing.dX = m_rectDrawing.dY = m_rectDrawing.dWidth = m_rectDrawing.dHeight = 0.0;
        finish();
        return;
    }
    if (!IsDragDrawMax()) {
        if (m_eMouseDrawShape == DRAW_CIRCLE) {
            m_circleDrawing.nDrawID = m_nCurrentDrawID;
            AddCircle(m_circleDrawing, true, group);
            m_circleDrawing.fRadius = 0.0f;
            QVector<CircleShape> circles;
            GetCircles(circles, group);
            emit SigShapeChanged(DRAW_CIRCLE, circles.size() - 1);
            finish();
            return;
        }
        if (m_eMouseDrawShape == DRAW_RECT || m_eMouseDrawShape == DRAW_ROTATABLE_RECT) {
            const QRectF g
                = QRectF(m_rectDrawing.dX, m_rectDrawing.dY, m_rectDrawing.dWidth, m_rectDrawing.dHeight)
                      .normalized();
            m_rectDrawing.dX = g.x();
            m_rectDrawing.dY = g.y();
            m_rectDrawing.dWidth = g.width();
            m_rectDrawing.dHeight = g.height();
            // A drag straight along one axis has no area, so it adds no rectangle and sends no
            // signal; the handler still finishes normally.
            if (g.width() > 0 && g.height() > 0) {
                m_rectDrawing.nDrawID = m_nCurrentDrawID;
                if (m_eMouseDrawShape == DRAW_ROTATABLE_RECT) {
                    m_rectDrawing.bRotatable = true;
                }
                AddRect(m_rectDrawing, true, group);
                QVector<RectShape> rects;
                GetRects(rects, group);
                emit SigShapeChanged(m_eMouseDrawShape, rects.size() - 1);
            }
            finish();
            return;
        }
        // An open polygon falls through to the end. Its press codes were set to 0 while drawing,
        // so the release only repaints and waits for the next click.
        if (m_eMouseDrawShape == DRAW_POLYGON && m_bPolygonClosed) {
            m_polygonDrawing.nDrawID = m_nCurrentDrawID;
            AddPolygon(m_polygonDrawing, true, group);
            // The vertices and the closed flag are reset together, so the next click starts a new
            // polygon.
            m_polygonDrawing.vecPoints = QVector<QPointF>();
            m_bPolygonClosed = false;
            QVector<PolygonShape> polygons;
            GetPolygons(polygons, group);
            emit SigShapeChanged(DRAW_POLYGON, polygons.size() - 1);
            finish();
            return;
        }
    }
    // Reports the end of an edit, also for a click without movement. The press handler leaves at
    // most one code set, so the order of these branches does not matter. Rectangles are read back
    // because the signal tells rotatable ones from plain ones.
    if (m_nPressRectPos != 0) {
        QVector<RectShape> rects;
        GetRects(rects, group);
        if (m_nPressRectIndex >= 0 && m_nPressRectIndex < rects.size()) {
            emit SigShapeChanged(
                rects[m_nPressRectIndex].bRotatable ? DRAW_ROTATABLE_RECT : DRAW_RECT, m_nPressRectIndex);
        }
    } else if (m_nPressPolygonPos != 0) {
        emit SigShapeChanged(DRAW_POLYGON, m_nPressPolygonIndex);
    } else if (m_nPressCirclePos != 0) {
        emit SigShapeChanged(DRAW_CIRCLE, m_nPressCircleIndex);
    }
    finish();
}

void DrawImageShapeModel::OnMouseDoubleClickEvent(const QPointF&, float, float)
{
    // Only marks the polygon as closed; storing it is left to the release that follows the double
    // click.
    if (IsDragDrawMax() || m_eMouseDrawShape != DRAW_POLYGON || m_bPolygonClosed
        || m_polygonDrawing.vecPoints.size() < 3) {
        return;
    }
    QVector<QPointF> vertices = m_polygonDrawing.vecPoints;
    const QPointF last = vertices[vertices.size() - 1];
    const QPointF before = vertices[vertices.size() - 2];
    // Two vertices at nearly the same spot count as one: after (5,5), a last vertex at (5.004,5)
    // is dropped.
    if (std::fabs(last.x() - before.x()) < 0.01 && std::fabs(last.y() - before.y()) < 0.01) {
        vertices.removeLast();
    }
    m_polygonDrawing.vecPoints = vertices;
    // Checked again because the drop may leave too few: three vertices with a doubled last one
    // become two, and the polygon stays open with the shortened list.
    if (vertices.size() >= 3) {
        m_bPolygonClosed = true;
    }
}
