// Editing the profile shapes: the drawing and editing switches, the
// cursor, the shape under the pointer and the drags that move and resize
// it.

#include "DrawImageShapeModel.h"

#include "DrawImageShapeModelPrivate.h"

#include <cmath>

// Editing settings.

void DrawImageShapeModel::SetMouseDrawShape(DrawZoomShape kind)
{
    // Choosing a kind starts its pending shape afresh, even if the kind was already active, so a
    // half-drawn polygon loses its vertices. Pending shapes of the other kinds are left as they
    // are.
    m_eMouseDrawShape = kind;
    switch (kind) {
    case DRAW_CIRCLE:
        m_circleDrawing = CircleShape();
        m_circleDrawing.dCenterX = m_circleDrawing.dCenterY = 0.0;
        m_circleDrawing.fRadius = 0.0f;
        break;
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
    case DRAW_DELETE_RECT:
        // The release handler sets bRotatable on this object to true and does not set it back.
        // Replacing the whole object returns it to its default when the user changes from
        // rotatable to plain rectangles.
        m_rectDrawing = RectShape();
        m_rectDrawing.dX = m_rectDrawing.dY = m_rectDrawing.dWidth = m_rectDrawing.dHeight = 0.0;
        break;
    case DRAW_POLYGON:
        m_polygonDrawing = PolygonShape();
        m_polygonDrawing.vecPoints.clear();
        break;
    default:
        break;
    }
}

DrawZoomShape DrawImageShapeModel::GetMouseDrawShape() const
{
    return m_eMouseDrawShape;
}

// DRAW_NONE stands for all three kinds here. Plain and rotatable rectangles share one switch, so
// turning either off stops both from being picked.
void DrawImageShapeModel::SetAdjustShapeAvailable(bool on, DrawZoomShape kind)
{
    // A kind switched off keeps no focus or selection: its shapes can no
    // longer be picked, so nothing of it is left for the Delete key.
    const bool rect = kind == DRAW_NONE || kind == DRAW_RECT || kind == DRAW_ROTATABLE_RECT;
    const bool circle = kind == DRAW_NONE || kind == DRAW_CIRCLE;
    const bool polygon = kind == DRAW_NONE || kind == DRAW_POLYGON;
    if (rect) {
        m_bAdjustRectEnable = on;
        if (!on) {
            ResetRectSelection();
        }
    }
    if (circle) {
        m_bAdjustCircleEnable = on;
        if (!on) {
            ResetCircleSelection();
        }
    }
    if (polygon) {
        m_bAdjustPolygonEnable = on;
        if (!on) {
            ResetPolygonSelection();
        }
    }
}

// The ID is stamped on circles, rectangles and polygons at release, not at press, so a change in
// the middle of a drag still applies to the shape being drawn.
void DrawImageShapeModel::SetCurrentDrawID(int id)
{
    m_nCurrentDrawID = id;
}

void DrawImageShapeModel::SetMaxDragDrawNum(int count)
{
    m_nMaxDragDrawNum = count;
}

int DrawImageShapeModel::GetFocusRectIndex() const
{
    return m_nFocusRectIndex;
}

// Takes m_mutexShape itself, so it must not be called with that lock held. All six kinds of the
// current edit group count together, and value() reads a group without creating an entry for it.
// Reaching the limit is enough: with a limit of 5, the fifth shape stops further drawing, and a
// limit of 0 stops it from the start.
bool DrawImageShapeModel::IsDragDrawMax()
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    const int g = m_nCurrentEditType;
    const qint64 count = qint64(m_mapLines.value(g).size()) + m_mapPoints.value(g).size()
        + m_mapCircles.value(g).size() + m_mapRects.value(g).size() + m_mapPolygons.value(g).size()
        + m_mapAnnuluses.value(g).size();
    return count >= m_nMaxDragDrawNum;
}

bool DrawImageShapeModel::GetEditShapeState() const
{
    // True when the last press left no shape to drag. The codes are not cleared on release, so the
    // answer holds until a later press or a selection reset changes them.
    return m_nPressRectPos == 0 && m_nPressCirclePos == 0 && m_nPressPolygonPos == 0;
}

QCursor DrawImageShapeModel::GetMouseCursor()
{
    // The codes are those UpdateDragRectPos acts on: 1 to 4 are corners, 8 to 11 are sides and 5
    // moves the whole rectangle. Codes 1 and 3 are the low-x, high-y and the high-x, low-y
    // corners, so their diagonal cursor fits an axis on which y grows upwards.
    switch (m_nFocusRectPos) {
    case 1:
    case 3:
        return QCursor(Qt::SizeFDiagCursor);
    case 2:
    case 4:
        return QCursor(Qt::SizeBDiagCursor);
    case 5:
        return QCursor(Qt::SizeAllCursor);
    case 8:
    case 10:
        return QCursor(Qt::SizeHorCursor);
    case 9:
    case 11:
        return QCursor(Qt::SizeVerCursor);
    case 0:
        // Reached only when no rectangle has focus. The circle goes before the polygon, as in the
        // press handler. Code 2 of either kind, the one that reshapes instead of moving, keeps the
        // cross.
        if (m_nFocusCirclePos == 1 || (m_nFocusCirclePos == 0 && m_nFocusPolygonPos == 1)) {
            return QCursor(Qt::SizeAllCursor);
        }
        break;
    default:
        break;
    }
    return QCursor(Qt::CrossCursor);
}

bool DrawImageShapeModel::RemoveLastDrawingPolygonVertex()
{
    // A closed polygon is refused because it is complete and only waits for the release that
    // stores it. True is returned only if a vertex was really taken off.
    if (m_eMouseDrawShape != DRAW_POLYGON || m_bPolygonClosed || m_polygonDrawing.vecPoints.isEmpty()) {
        return false;
    }
    QVector<QPointF> vertices = m_polygonDrawing.vecPoints;
    vertices.removeLast();
    m_polygonDrawing.vecPoints = vertices;
    return true;
}

// Hover.

void DrawImageShapeModel::UpdateMouseMoveRectParams(const QPointF& pos, float sx, float sy)
{
    // Hover stands still while the button is down, so the focus remains the shape the press took
    // even when the pointer crosses another one.
    if (m_bMousePressed || !m_bAdjustRectEnable) {
        return;
    }
    // Cleared before the search, so a pointer over no rectangle ends with index -1 and code 0.
    m_nFocusRectIndex = -1;
    m_nFocusRectPos = 0;
    const QVector<RectShape> rects = CurrentGroup(m_mapRects);
    for (int i = 0; i < rects.size(); ++i) {
        const RectShape& r = rects[i];
        if (!r.bAdjustable) {
            continue;
        }
        const int code = GetProfilePointInProfileRectPos(
            QPointF(pos.x() * sx, pos.y() * sy), QRectF(r.dX * sx, r.dY * sx, r.dWidth * sx, r.dHeight * sy));
        if (code != 0) {
            m_nFocusRectIndex = i;
            m_nFocusRectPos = code;
            // The first hit in list order wins; where rectangles overlap, the one with the lower
            // index gets the focus.
            return;
        }
    }
}

void DrawImageShapeModel::UpdateMouseMoveCircleParams(const QPointF& pos, float, float)
{
    // Same rule as for rectangles: no new focus during a drag, nor while circles are switched off.
    if (m_bMousePressed || !m_bAdjustCircleEnable) {
        return;
    }
    m_nFocusCirclePos = 0;
    m_nFocusCircleIndex = -1;
    const QVector<CircleShape> circles = CurrentGroup(m_mapCircles);
    for (int i = 0; i < circles.size(); ++i) {
        const CircleShape& c = circles[i];
        if (!c.bAdjustable) {
            continue;
        }
        const int code = GetProfilePointInProfileCirclePos(pos, QPointF(c.dCenterX, c.dCenterY), c.fRadius);
        if (code != 0) {
            m_nFocusCircleIndex = i;
            m_nFocusCirclePos = code;
            return;
        }
    }
}

void DrawImageShapeModel::UpdateMouseMovePolygonParams(const QPointF& pos, float, float)
{
    if (m_bMousePressed || !m_bAdjustPolygonEnable) {
        return;
    }
    m_nFocusPolygonIndex = -1;
    m_nFocusPolygonPos = 0;
    const QVector<PolygonShape> polygons = CurrentGroup(m_mapPolygons);
    int vertex = -1;
    for (int i = 0; i < polygons.size(); ++i) {
        // Polygons are filtered by bSelectable, whereas rectangles and circles are filtered by
        // bAdjustable.
        if (!polygons[i].bSelectable) {
            continue;
        }
        const int code = GetProfilePointInProfilePolygonPos(pos, polygons[i].vecPoints);
        if (code != 0) {
            m_nFocusPolygonIndex = i;
            m_nFocusPolygonPos = code;
            return;
        }
    }
    m_nFocusPolygonPointIndex = vertex;
}

// Drags.

void DrawImageShapeModel::UpdateDragRectPos(const QPointF& pos, float, float)
{
    if (!m_bMousePressed) {
        return;
    }
    // Held for the whole step because r refers straight into the stored list.
    std::lock_guard<std::mutex> lock(m_mutexShape);
    QVector<RectShape>& rects = m_mapRects[m_nCurrentEditType];
    if (m_nPressRectIndex < 0 || m_nPressRectIndex >= rects.size()) {
        return;
    }
    RectShape& r = rects[m_nPressRectIndex];
    const double x = r.dX;
    const double y = r.dY;
    const double w = r.dWidth;
    const double h = r.dHeight;
    // Written as a negation so that a NaN size is turned away along with zero and negative ones.
    if (!(w > 0) || !(h > 0)) {
        return;
    }
    double nx = x;
    double ny = y;
    double nw = w;
    double nh = h;
    // For a corner or side, the opposite side has to stay where it is. Moving the low-x side
    // therefore changes both the origin and the width: with x = 10 and w = 20, a pointer at 15
    // gives x = 15 and w = 15, and the far side remains at 30. Moving the high-x side changes the
    // width alone.
    switch (m_nPressRectPos) {
    case 1:
        nx = pos.x();
        nw = w - (pos.x() - x);
        nh = pos.y() - y;
        break;
    case 2:
        nw = pos.x() - x;
        nh = pos.y() - y;
        break;
    case 3:
        nw = pos.x() - x;
        ny = pos.y();
        nh = h - (pos.y() - y);
        break;
    case 4:
        nx = pos.x();
        nw = w - (pos.x() - x);
        ny = pos.y();
        nh = h - (pos.y() - y);
        break;
    case 8:
        nx = pos.x();
        nw = w - (pos.x() - x);
        break;
    case 9:
        ny = pos.y();
        nh = h - (pos.y() - y);
        break;
    case 10:
        nw = pos.x() - x;
        break;
    case 11:
        nh = pos.y() - y;
        break;
    case 5: {
        // Worked out from the rectangle as it was at the press plus the whole pointer travel, so
        // steps do not add up. With a pressed centre of (20,20), a press at (18,18) and the
        // pointer at (23,18), the centre becomes (25,20).
        const QPointF centre = m_rectPressRect.center() + (pos - m_pointPress);
        r.dX = centre.x() - w / 2;
        r.dY = centre.y() - h / 2;
        return;
    }
    default:
        return;
    }
    // A drag past the opposite side is ignored and the last valid rectangle stays. With x = 10 and
    // w = 20, pulling the low-x side to 35 would give a width of -5. Both sizes must pass, so a
    // bad width also holds back a good height.
    if (nw > 0 && nh > 0) {
        r.dX = nx;
        r.dY = ny;
        r.dWidth = nw;
        r.dHeight = nh;
    }
}

void DrawImageShapeModel::UpdateDragCirclePos(const QPointF& pos, float sx, float sy)
{
    if (!m_bMousePressed) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutexShape);
    QVector<CircleShape>& circles = m_mapCircles[m_nCurrentEditType];
    if (m_nPressCircleIndex < 0 || m_nPressCircleIndex >= circles.size()) {
        return;
    }
    CircleShape& c = circles[m_nPressCircleIndex];
    if (m_nPressCirclePos == 1) {
        // The centre saved at the press plus the total travel, which keeps the grabbed point under
        // the pointer.
        const QPointF centre = m_pointPressCircleCenter + (pos - m_pointPress);
        c.dCenterX = centre.x();
        c.dCenterY = centre.y();
    } else if (m_nPressCirclePos == 2 && sx > 0) {
        const float dx = static_cast<float>(std::fabs(m_pointPressCircleCenter.x() - pos.x()));
        const float dy = static_cast<float>(std::fabs(m_pointPressCircleCenter.y() - pos.y()));
        // Brings the vertical distance into horizontal units, so that the radius is measured along
        // x. With sx = 2, sy = 4, dx = 3 and dy = 2, k is 4 and the radius is 5.
        const float k = sy / sx * dy;
        c.fRadius = std::sqrt(dx * dx + k * k);
    }
}

void DrawImageShapeModel::UpdateDragPolygonPos(const QPointF& pos, float, float)
{
    if (!m_bMousePressed) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutexShape);
    QVector<PolygonShape>& polygons = m_mapPolygons[m_nCurrentEditType];
    if (m_nPressPolygonIndex < 0 || m_nPressPolygonIndex >= polygons.size()) {
        return;
    }
    const QPointF delta = pos - m_pointPress;
    // Starts from the vertices saved at the press, not the current ones, because delta is the
    // total travel since then. A press at (10,10) with the pointer at (13,10) puts a vertex from
    // (5,5) at (8,5), however many moves came between.
    QVector<QPointF> vertices = m_vecPressPolygonPoints;
    if (m_nPressPolygonPos == 1) {
        for (QPointF& v : vertices) {
            v += delta;
        }
    } else if (m_nPressPolygonPos == 2 && m_nPressPolygonPointIndex >= 0
        && m_nPressPolygonPointIndex < vertices.size()) {
        vertices[m_nPressPolygonPointIndex] += delta;
    } else {
        return;
    }
    // A fresh vertex list: the old one may be shared with a painting copy.
    polygons[m_nPressPolygonIndex].vecPoints = vertices;
}
