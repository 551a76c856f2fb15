// Drawing new shapes with the mouse: the press, drag, release, right
// button and double click of each drawing kind, and the outline of the
// shape being drawn.

#include "DrawZoomShapeWidget.h"

#include "DrawZoomShapeWidgetPrivate.h"

#include <QCursor>

#include <cmath>

namespace {

// An end at (-1, -1) stands for one not placed yet. Both coordinates have to match: (-1, 0.5)
// counts as placed.
bool isUnsetEnd(double x, double y)
{
    return std::fabs(x + 1.0) < 1e-12 && std::fabs(y + 1.0) < 1e-12;
}

} // namespace

// Drawing new shapes.

bool DrawZoomShapeWidget::HandleMousePressDrawShape(const QPointF& p)
{
    // The result is true only when the click lands on the polygon's first vertex and closes it.
    // Dragged rectangles have no case here, since HandleMouseMoveDrawShape builds them from the
    // press point and the cursor.
    const int group = m_nCurrentEditType;
    switch (m_eMouseDrawShape) {
    case DRAW_POINT: {
        PointShape point;
        point.dX = p.x();
        point.dY = p.y();
        AddPoint(point, true, group);
        // Tells the release that this press stored a point; without the flag the release reports
        // nothing.
        m_bPressAddedPoint = true;
        break;
    }
    case DRAW_LINE:
        // A line takes two clicks. The first release sets m_bLineStarted, so the second press
        // leaves the first end where it is.
        if (!m_bLineStarted) {
            m_lineDrawing.dX1 = p.x();
            m_lineDrawing.dY1 = p.y();
        }
        break;
    case DRAW_CIRCLE:
        m_circleDrawing.dCenterX = p.x();
        m_circleDrawing.dCenterY = p.y();
        break;
    case DRAW_ANNULUS:
        m_annulusDrawing.dCenterX = p.x();
        m_annulusDrawing.dCenterY = p.y();
        break;
    case DRAW_ARRAY_CIRCLE:
        m_arrayCircleDrawing.dCenterX = p.x();
        m_arrayCircleDrawing.dCenterY = p.y();
        break;
    case DRAW_POLYGON: {
        // Under three vertices no polygon can be had: the store refuses
        // it, so none is begun.
        if (m_nDrawPolygonMaxPointNum < 3) {
            break;
        }
        QVector<QPointF>& vertices = m_polygonDrawing.vecPoints;
        // The click is added before it is tested, so a size above 3 means that three vertices were
        // there already.
        vertices.append(p);
        const double W = width();
        const double H = height();
        const QPointF first = vertices.first();
        // The distance is measured in widget pixels, on each axis by itself. At a width of 1000, a
        // first vertex at x 0.200 and a click at 0.208 are 8 pixels apart, which closes the
        // polygon if y is as near.
        if (vertices.size() > 3 && std::fabs(W * first.x() - W * p.x()) <= 10.0
            && std::fabs(H * first.y() - H * p.y()) <= 10.0) {
            // The closing click only ends the outline and must not stay as a vertex of its own.
            vertices.removeLast();
            m_bPolygonClosed = true;
            return true;
        }
        // At the maximum the polygon closes by itself. The test for the first vertex comes
        // earlier, so with a maximum of 4 a fourth click near the start gives a triangle.
        if (vertices.size() == m_nDrawPolygonMaxPointNum) {
            m_bPolygonClosed = true;
        }
        break;
    }
    case DRAW_ROLATE_RECT_EX: {
        QVector<QPointF>& points = m_rolateRectDrawing.vecPoints;
        // The third point is the last cursor position that HandleMouseMoveDrawShape accepted, not
        // the click itself, which may lie where no rectangle can be formed. The size is then 3, so
        // the next test adds nothing.
        if (points.size() == 2) {
            points.append(m_pointCursor);
        }
        // A repeated click on the same spot is dropped, as two equal points would give a side
        // without length.
        if (points.size() <= 2 && !points.contains(p)) {
            points.append(p);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// Carries the shape being drawn along with the cursor and repaints only if something changed. It
// works on the drawing members alone; the store is not touched until the release.
void DrawZoomShapeWidget::HandleMouseMoveDrawShape(const QPointF& pressN, const QPointF& curN)
{
    // HandlePaintDragShape has the same guard, so a shape is neither changed nor outlined while
    // this holds.
    if (IsDragDrawMax()) {
        return;
    }
    const int W = width();
    const int H = height();
    // The drag distance as a radius in width units.
    const auto dragRadius = [&]() {
        // The height part is converted to width units before the root is taken. At 800 by 400,
        // moves of 0.03 and 0.08 are 24 and 32 pixels; ry is 0.04 and the radius 0.05, which is 40
        // pixels. It divides by the width, so callers check W first.
        const float dx = static_cast<float>(std::fabs(pressN.x() - curN.x()));
        const float dy = static_cast<float>(std::fabs(pressN.y() - curN.y()));
        const float ry = dy * static_cast<float>(H) / static_cast<float>(W);
        return std::sqrt(dx * dx + ry * ry);
    };
    // Width and height are negative when the drag goes left or up. The release puts that right for
    // the rectangles it stores.
    const QRectF dragged(pressN.x(), pressN.y(), curN.x() - pressN.x(), curN.y() - pressN.y());
    bool changed = false;
    switch (m_eMouseDrawShape) {
    case DRAW_LINE:
        // The second end follows the cursor with the button down and also between the two clicks.
        if (m_bLineStarted || m_bMousePressed) {
            m_lineDrawing.dX2 = curN.x();
            m_lineDrawing.dY2 = curN.y();
            changed = true;
        }
        break;
    case DRAW_CIRCLE:
    case DRAW_ANNULUS: {
        if (!m_bMousePressed || W <= 0) {
            break;
        }
        const bool circle = m_eMouseDrawShape == DRAW_CIRCLE;
        float cx = static_cast<float>(circle ? m_circleDrawing.dCenterX : m_annulusDrawing.dCenterX);
        float cy = static_cast<float>(circle ? m_circleDrawing.dCenterY : m_annulusDrawing.dCenterY);
        float r = dragRadius();
        // The radius is adapted on local copies. Only r is taken over afterwards, so the centre
        // stays at the press point.
        AdapteCircleParam(cx, cy, r, false);
        if (circle) {
            m_circleDrawing.fRadius = r;
        } else {
            m_annulusDrawing.fOuterRadius = r;
            m_annulusDrawing.fInnerRadius = r * 0.5f;
        }
        changed = true;
        break;
    }
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
    case DRAW_DELETE_RECT:
        if (m_bMousePressed) {
            setRect(m_rectDrawing, dragged);
            changed = true;
        }
        break;
    case DRAW_POLYGON:
        // No button is needed: the cursor acts as a loose next vertex, which the painting code
        // adds to a copy of the outline.
        m_pointCursor = curN;
        changed = true;
        break;
    case DRAW_ARRAY_RECT:
        if (m_bMousePressed) {
            m_arrayRectDrawing.dX = dragged.x();
            m_arrayRectDrawing.dY = dragged.y();
            m_arrayRectDrawing.dWidth = dragged.width();
            m_arrayRectDrawing.dHeight = dragged.height();
            changed = true;
        }
        break;
    case DRAW_ARRAY_CIRCLE:
        if (m_bMousePressed && W > 0) {
            m_arrayCircleDrawing.fRadius = dragRadius();
            changed = true;
        }
        break;
    case DRAW_ROLATE_RECT_EX: {
        // With fewer than two points placed, any position will do. From two on, the cursor must
        // pass CheckRolateRectExPos; otherwise m_pointCursor keeps its last good value, which the
        // third press then uses.
        QVector<QPointF> candidate = m_rolateRectDrawing.vecPoints;
        candidate.append(curN);
        if (candidate.size() <= 2 || CheckRolateRectExPos(candidate)) {
            m_pointCursor = curN;
            changed = true;
        }
        break;
    }
    case DRAW_FOLLOW_CURSOR_RECT:
        // Centres the rectangle on the cursor: at x 0.5 a width of 0.2 starts at 0.4. It may reach
        // over the widget's edge here; the release refuses it there.
        m_rectFollowCursor.dX = curN.x() - m_rectFollowCursor.dWidth / 2.0;
        m_rectFollowCursor.dY = curN.y() - m_rectFollowCursor.dHeight / 2.0;
        changed = true;
        break;
    default:
        break;
    }
    if (changed) {
        update();
    }
}

// Outlines the unfinished shape from the drawing members. Loose cursor points are added to copies,
// so painting never alters what the clicks have placed.
void DrawZoomShapeWidget::HandlePaintDragShape()
{
    if (IsDragDrawMax()) {
        return;
    }
    switch (m_eMouseDrawShape) {
    case DRAW_LINE:
        // Before the first move the second end may still be unset, and a line to (-1, -1) would
        // run off the widget.
        if ((m_bLineStarted || m_bMousePressed) && !isUnsetEnd(m_lineDrawing.dX1, m_lineDrawing.dY1)
            && !isUnsetEnd(m_lineDrawing.dX2, m_lineDrawing.dY2)) {
            DrawLines({ m_lineDrawing });
        }
        break;
    case DRAW_CIRCLE:
        DrawCircles({ m_circleDrawing });
        break;
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
    case DRAW_DELETE_RECT:
        DrawRects({ m_rectDrawing }, true);
        break;
    case DRAW_POLYGON: {
        if (m_nDrawPolygonMaxPointNum < 3) {
            break;
        }
        PolygonShape growing = m_polygonDrawing;
        growing.vecPoints.append(m_pointCursor);
        // One vertex and the cursor make a single edge, which is drawn as a line instead of a
        // polygon.
        if (growing.vecPoints.size() == 2) {
            LineShape line;
            line.dX1 = growing.vecPoints[0].x();
            line.dY1 = growing.vecPoints[0].y();
            line.dX2 = growing.vecPoints[1].x();
            line.dY2 = growing.vecPoints[1].y();
            DrawLines({ line });
        } else {
            DrawPolygons({ growing });
        }
        break;
    }
    case DRAW_ANNULUS:
        DrawAnnuluses({ m_annulusDrawing });
        break;
    case DRAW_ARRAY_RECT: {
        RectShape rect;
        rect.dX = m_arrayRectDrawing.dX;
        rect.dY = m_arrayRectDrawing.dY;
        rect.dWidth = m_arrayRectDrawing.dWidth;
        rect.dHeight = m_arrayRectDrawing.dHeight;
        DrawRects({ rect }, true);
        break;
    }
    case DRAW_ARRAY_CIRCLE: {
        CircleShape circle;
        circle.dCenterX = m_arrayCircleDrawing.dCenterX;
        circle.dCenterY = m_arrayCircleDrawing.dCenterY;
        circle.fRadius = m_arrayCircleDrawing.fRadius;
        DrawCircles({ circle });
        break;
    }
    case DRAW_ROLATE_RECT_EX: {
        RolateRectShapeEx growing = m_rolateRectDrawing;
        growing.vecPoints.append(m_pointCursor);
        DrawRolateRectEx(growing);
        break;
    }
    case DRAW_FOLLOW_CURSOR_RECT:
        // Hides the rectangle once the pointer has left the widget; without the test it would stay
        // at its last position. QCursor::pos() is in screen coordinates, hence the mapping.
        if (rect().contains(mapFromGlobal(QCursor::pos()))) {
            DrawRects({ m_rectFollowCursor }, false);
        }
        break;
    default:
        break;
    }
}

// Call this only after a successful add: it takes the new shape to be the last in its store, so a
// count of 4 reports index 3. The two kinds differ where several ways of drawing share the
// rectangle store.
void DrawZoomShapeWidget::ReportDrawnShape(int kind, int storeKind)
{
    emit SigShapeChanged(kind, CurrentStoreCount(storeKind) - 1);
}

// Finishes the shape if it has all its input. HandOn is returned when more clicks are needed or
// the kind is not handled, Done when the drawing has ended, and Stop when a rectangle is rejected
// for its size.
DrawZoomShapeWidget::DrawRelease DrawZoomShapeWidget::HandleMouseReleaseDrawShape()
{
    const int group = m_nCurrentEditType;
    const DrawZoomShape kind = m_eMouseDrawShape;
    switch (kind) {
    case DRAW_POINT:
        if (!m_bPressAddedPoint) {
            return DrawRelease::HandOn;
        }
        ReportDrawnShape(DRAW_POINT, DRAW_POINT);
        return DrawRelease::Done;
    case DRAW_LINE:
        if (!m_bLineStarted) {
            // The first release only starts the line, even after a drag; the second one stores it.
            m_bLineStarted = true;
            return DrawRelease::HandOn;
        }
        // A second click that no move led to (a double click on the
        // spot) leaves the second end unset; such a line is no line.
        if (m_lineDrawing.isValid()) {
            AddLine(m_lineDrawing, true, group);
            ReportDrawnShape(DRAW_LINE, DRAW_LINE);
        }
        return DrawRelease::Done;
    case DRAW_CIRCLE:
        m_circleDrawing.nDrawID = m_nCurrentDrawID;
        AddCircle(m_circleDrawing, true, group);
        ReportDrawnShape(DRAW_CIRCLE, DRAW_CIRCLE);
        return DrawRelease::Done;
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT: {
        m_rectDrawing.nDrawID = m_nCurrentDrawID;
        if (kind == DRAW_ROTATABLE_RECT) {
            // Set before the add, so that the stored record carries it; the deleting code reads it
            // to choose the kind it reports.
            m_rectDrawing.bRotatable = true;
        }
        // A drag from (0.6, 0.5) to (0.4, 0.2) has width -0.2 and height -0.3; normalized, it
        // starts at (0.4, 0.2) with both sizes positive.
        const QRectF geometry = geometryOf(m_rectDrawing).normalized();
        setRect(m_rectDrawing, geometry);
        // A click without a drag ends here. Written as a negated comparison, the test also rejects
        // NaN.
        if (!(geometry.width() > 0.0) || !(geometry.height() > 0.0)) {
            zeroRect(m_rectDrawing);
            update();
            return DrawRelease::Stop;
        }
        AdapteRectParam(m_rectDrawing);
        if (AddRect(m_rectDrawing, true, group, true)) {
            // The member is sent after AdapteRectParam has worked on it, so the signal carries the
            // adapted geometry, not the raw drag.
            emit SigDrawROIDone(geometryOf(m_rectDrawing), m_rectDrawing.fAngle);
            ReportDrawnShape(kind, DRAW_RECT);
        }
        return DrawRelease::Done;
    }
    case DRAW_POLYGON: {
        // Each click before the closing one ends here, and the vertices are kept for the next.
        if (!m_bPolygonClosed) {
            return DrawRelease::HandOn;
        }
        m_polygonDrawing.nDrawID = m_nCurrentDrawID;
        const bool added = AddPolygon(m_polygonDrawing, true, group);
        // Cleared whether the add succeeded or not, so the next polygon starts empty. After a
        // refusal the repaint takes the old outline off the screen.
        m_polygonDrawing.vecPoints.clear();
        m_bPolygonClosed = false;
        if (added) {
            ReportDrawnShape(DRAW_POLYGON, DRAW_POLYGON);
        } else {
            update();
        }
        return DrawRelease::Done;
    }
    case DRAW_ANNULUS:
        m_annulusDrawing.nDrawID = m_nCurrentDrawID;
        AddAnnulus(m_annulusDrawing, true, group);
        ReportDrawnShape(DRAW_ANNULUS, DRAW_ANNULUS);
        return DrawRelease::Done;
    case DRAW_ARRAY_RECT: {
        m_arrayRectDrawing.nDrawID = m_nCurrentDrawID;
        const QRectF geometry = QRectF(m_arrayRectDrawing.dX, m_arrayRectDrawing.dY,
            m_arrayRectDrawing.dWidth, m_arrayRectDrawing.dHeight)
                                    .normalized();
        m_arrayRectDrawing.dX = geometry.x();
        m_arrayRectDrawing.dY = geometry.y();
        m_arrayRectDrawing.dWidth = geometry.width();
        m_arrayRectDrawing.dHeight = geometry.height();
        AddArrayRect(m_arrayRectDrawing, true, group);
        ReportDrawnShape(DRAW_ARRAY_RECT, DRAW_ARRAY_RECT);
        return DrawRelease::Done;
    }
    case DRAW_ARRAY_CIRCLE:
        m_arrayCircleDrawing.nDrawID = m_nCurrentDrawID;
        AddArrayCircle(m_arrayCircleDrawing, true, group);
        ReportDrawnShape(DRAW_ARRAY_CIRCLE, DRAW_ARRAY_CIRCLE);
        return DrawRelease::Done;
    case DRAW_ROLATE_RECT_EX: {
        if (m_rolateRectDrawing.vecPoints.size() != 3) {
            return DrawRelease::HandOn;
        }
        // Starts from m_rectDrawing so that fields the conversion leaves alone have that
        // rectangle's values.
        RectShape rect = m_rectDrawing;
        rect.nDrawID = m_nCurrentDrawID;
        if (!RolateRectEx2QRectF(m_rolateRectDrawing, rect)) {
            // Kept, three points would block every later click: with three
            // a press adds none and the right button keeps them.
            m_rolateRectDrawing.vecPoints.clear();
            update();
            return DrawRelease::HandOn;
        }
        int imgW = 0;
        int imgH = 0;
        GetImageSize(&imgW, &imgH);
        // The points are cleared before the size test, so a rectangle that is too small also
        // leaves a fresh start.
        m_rolateRectDrawing.vecPoints.clear();
        // The sizes are fractions of the image: at an image width of 640, a dWidth of 0.01 is 6.4
        // pixels and fails a minimum of 10.
        if (imgW * rect.dWidth < rect.nMinWidth || imgH * rect.dHeight < rect.nMinHeight) {
            update();
            return DrawRelease::Stop;
        }
        if (AddRect(rect, true, group, false)) {
            emit SigDrawROIDone(geometryOf(rect), rect.fAngle);
            // Reported under its own kind but counted among the rectangles, where it is stored.
            ReportDrawnShape(DRAW_ROLATE_RECT_EX, DRAW_RECT);
        }
        return DrawRelease::Done;
    }
    case DRAW_FOLLOW_CURSOR_RECT: {
        m_rectFollowCursor.nDrawID = m_nCurrentDrawID;
        const QRectF geometry = geometryOf(m_rectFollowCursor).normalized();
        setRect(m_rectFollowCursor, geometry);
        // All four edges must lie within 0 to 1. At x 0.9 a width of 0.2 ends at 1.1, so nothing
        // is stored or reported, though the result is still Done.
        const bool inside = geometry.width() > 0.0 && geometry.height() > 0.0 && geometry.x() >= 0.0
            && geometry.y() >= 0.0 && geometry.x() + geometry.width() <= 1.0
            && geometry.y() + geometry.height() <= 1.0;
        if (inside && AddRect(m_rectFollowCursor, true, group, true)) {
            emit SigDrawROIDone(geometry, m_rectFollowCursor.fAngle);
            ReportDrawnShape(DRAW_FOLLOW_CURSOR_RECT, DRAW_RECT);
        }
        return DrawRelease::Done;
    }
    default:
        // DRAW_DELETE_RECT ends here as well: its rectangle is never added to the store.
        return DrawRelease::HandOn;
    }
}

// The right button takes back input: one vertex per click for a polygon, all points for a
// rectangle drawn by points. A closed polygon or a full set of three points is left for the
// release to finish.
void DrawZoomShapeWidget::HandleRightButtonDrawShape()
{
    if (m_eMouseDrawShape == DRAW_POLYGON && !m_bPolygonClosed && !m_polygonDrawing.vecPoints.isEmpty()) {
        m_polygonDrawing.vecPoints.removeLast();
        update();
    }
    if (m_eMouseDrawShape == DRAW_ROLATE_RECT_EX && m_rolateRectDrawing.vecPoints.size() != 3) {
        m_rolateRectDrawing.vecPoints.clear();
        update();
    }
}

// Closes the polygon without a click on its first vertex. It only sets the flag; the release that
// follows stores the shape.
void DrawZoomShapeWidget::HandleDoubleClickDrawShape()
{
    QVector<QPointF>& vertices = m_polygonDrawing.vecPoints;
    if (m_eMouseDrawShape != DRAW_POLYGON || m_bPolygonClosed || vertices.size() < 3) {
        return;
    }
    const QPointF last = vertices[vertices.size() - 1];
    const QPointF before = vertices[vertices.size() - 2];
    // The presses of a double click may have left two vertices on nearly the same spot, so one is
    // dropped. The limit is a fraction of the widget, 8 pixels at a width of 800.
    if (std::fabs(last.x() - before.x()) < 0.01 && std::fabs(last.y() - before.y()) < 0.01) {
        vertices.removeLast();
    }
    // Counted again after the removal: three vertices with a doubled last one leave two, and the
    // drawing goes on.
    if (vertices.size() >= 3) {
        m_bPolygonClosed = true;
    }
}
