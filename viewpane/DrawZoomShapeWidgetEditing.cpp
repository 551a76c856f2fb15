// Editing stored shapes with the mouse: moving, resizing and turning each
// kind, and the vertex edits of a polygon.

#include "DrawZoomShapeWidget.h"

#include "DrawZoomShapeWidgetPrivate.h"

#include <algorithm>
#include <cmath>

// Drags.

namespace {

// An angle in degrees brought into [-180, 180]: first the whole turns of
// its integer part, then one more turn when still beyond half of one.
float foldAngle(float angle)
{
    // A non-finite angle can't be converted to an integer below, so it becomes 0 here.
    if (!std::isfinite(angle)) {
        return 0.0f;
    }
    // Dividing by 360 in integers drops the fraction, which leaves whole turns: 725 loses 720 and
    // gives 5. An angle of 270 holds no whole turn, so the step below folds it to -90, while
    // exactly 180 stays 180.
    const long long whole = static_cast<long long>(angle);
    angle -= static_cast<float>((whole / 360) * 360);
    if (angle > 180.0f) {
        angle -= 360.0f;
    } else if (angle < -180.0f) {
        angle += 360.0f;
    }
    return angle;
}

} // namespace

// Runs one step of a rectangle drag. The press code picks the case: 1 to 4 are corners, 5 moves
// the shape, 6, 12 and 13 turn it, and 8 to 11 pull one edge. Moving and turning start from the
// geometry saved at the press, while the edge cases work on the stored record. Positions and sizes
// are fractions of the widget.
void DrawZoomShapeWidget::HandleMouseMoveRectPos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    if (!GetDragImageEnableState() || !m_bMousePressed || m_nPressRectPos == 0 || W <= 0 || H <= 0) {
        return;
    }
    RectShape rect;
    if (!ReadCurrent(m_mapRects, m_nPressRectIndex, rect)) {
        return;
    }
    int imgW = 0;
    int imgH = 0;
    GetImageSize(&imgW, &imgH);
    // The minimum size is stored in image pixels and becomes a fraction of the image: 20 pixels of
    // a 400 pixel wide image give 0.05. Without an image the minimum is 0, which also avoids the
    // division by zero.
    const double mw = imgW > 0 ? static_cast<float>(rect.nMinWidth) / static_cast<float>(imgW) : 0.0;
    const double mh = imgH > 0 ? static_cast<float>(rect.nMinHeight) / static_cast<float>(imgH) : 0.0;
    const double x0 = m_rectPressRect.x();
    const double y0 = m_rectPressRect.y();
    const double w0 = m_rectPressRect.width();
    const double h0 = m_rectPressRect.height();
    const double dx = curN.x() - pressN.x();
    const double dy = curN.y() - pressN.y();
    double x = rect.dX;
    double y = rect.dY;
    double w = rect.dWidth;
    double h = rect.dHeight;
    float angle = rect.fAngle;
    const int code = m_nPressRectPos;
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 4: {
        // The corner case works in widget pixels, because lengths and angles would be distorted in
        // fractions whenever W and H differ. The corner opposite the pressed one was saved at the
        // press and serves as the fixed end of the diagonal.
        const QPointF opposite = m_pointPressOppositeCorner;
        const QPointF cursor(p);
        const float length = static_cast<float>(QLineF(cursor, opposite).length());
        const double t = GetThrePointsAngle(m_pointPressNextCorner, opposite, cursor);
        // The diagonal is split into its parts along and across the side that runs from the
        // opposite corner to the next one. With a length of 100, a sine of 0.6 and a cosine of
        // 0.8, the parts are 60 across and 80 along.
        float width = static_cast<float>(std::sin(t)) * length;
        float height = static_cast<float>(std::cos(t)) * length;
        // For odd corners the side towards the next corner runs along the width instead of the
        // height, so the two parts change places.
        if (m_bPressCornerOdd) {
            std::swap(width, height);
        }
        // A part that turned negative because the cursor passed the opposite corner is raised to
        // the minimum here as well.
        width = std::max(width, static_cast<float>(mw * W));
        height = std::max(height, static_cast<float>(mh * H));
        w = width / W;
        h = height / H;
        // A rectangle turns about its centre, so the middle of the diagonal is the centre at any
        // angle. The stored origin belongs to the unturned rectangle and lies half a size away
        // from it.
        const QPointF centre((opposite.x() + cursor.x()) / 2.0 / W, (opposite.y() + cursor.y()) / 2.0 / H);
        x = centre.x() - w / 2.0;
        y = centre.y() - h / 2.0;
        // An unturned rectangle stops at the border with the edges that
        // crossed it, keeping the opposite ones, rather than ending the drag.
        if (angle == 0.0f && CheckRectIsOut(QRectF(x, y, w, h), angle, W, H)) {
            // Moving the left edge to 0 has to take the overhang off the width, or the right edge
            // would shift: x -0.1 with width 0.5 becomes x 0 with width 0.4, and the right edge
            // stays at 0.4. The top edge works alike.
            if (x < 0.0) {
                w += x;
                x = 0.0;
            }
            if (y < 0.0) {
                h += y;
                y = 0.0;
            }
            if (x + w > 1.0) {
                w = 1.0 - x;
            }
            if (y + h > 1.0) {
                h = 1.0 - y;
            }
        }
        break;
    }
    case 5: {
        // The whole way since the press is added to the saved centre, so rounding doesn't build up
        // from move to move. With x0 0.2, w0 0.4 and dx 0.1, the centre goes to 0.5 and x to 0.3.
        const double cx = x0 + w0 / 2.0 + dx;
        const double cy = y0 + h0 / 2.0 + dy;
        x = cx - w / 2.0;
        y = cy - h / 2.0;
        // An unturned rectangle slides along the border at its pressed size: with width 0.4, a
        // wanted x of 0.7 becomes 0.6. A turned one is not held back here and meets the check
        // after the switch.
        if (angle == 0.0f && CheckRectIsOut(QRectF(x, y, w, h), angle, W, H)) {
            if (x < 0.0) {
                x = 0.0;
                w = w0;
                h = h0;
            }
            if (y < 0.0) {
                y = 0.0;
                w = w0;
                h = h0;
            }
            if (x + w > 1.0) {
                x = 1.0 - w0;
                w = w0;
                h = h0;
            }
            if (y + h > 1.0) {
                y = 1.0 - h0;
                w = w0;
                h = h0;
            }
        }
        break;
    }
    case 6:
    case 12:
    case 13: {
        // The pivot is found in pixels, since a turn in fractions would skew the shape when W and
        // H differ. Code 6 turns about the centre, 12 about the middle of the right side and 13
        // about the middle of the left side, both carried to where the pressed angle puts them.
        const QPointF pressCentre((x0 + w0 / 2.0) * W, (y0 + h0 / 2.0) * H);
        QPointF pivot = pressCentre;
        if (code == 12) {
            pivot
                = GetRotatePoint(pressCentre, QPointF((x0 + w0) * W, (y0 + h0 / 2.0) * H), m_fPressRectAngle);
        } else if (code == 13) {
            pivot = GetRotatePoint(pressCentre, QPointF(x0 * W, (y0 + h0 / 2.0) * H), m_fPressRectAngle);
        }
        // The angle swept from the press point to the cursor, seen from the pivot, comes in
        // radians. The factor 57.29578 is 180 divided by pi and makes it degrees, the unit of the
        // stored angle.
        const float delta
            = static_cast<float>(GetThrePointsAngle(QPointF(m_pointPress), pivot, QPointF(p))) * 57.29578f;
        // With the pivot on a side, the centre itself travels around it by the same angle. For
        // code 6 the pivot is the centre, so the position stays.
        if (code != 6) {
            const QPointF centre = GetRotatePoint(pivot, pressCentre, delta);
            x = centre.x() / W - w / 2.0;
            y = centre.y() / H - h / 2.0;
        }
        // The sweep is added to the angle at the press, not to the stored one, which earlier moves
        // have already changed. A pressed angle of 170 with a sweep of 30 gives 200, folded to
        // -160.
        angle = foldAngle(m_fPressRectAngle + delta);
        break;
    }
    case 8: {
        // The left edge goes to the cursor but stops a minimum width short of the right edge. The
        // width has to be corrected while x still holds the old edge: x 0.2 and width 0.5 with the
        // cursor at 0.3 give width 0.4, and the right edge remains at 0.7.
        const double left = std::min(curN.x(), x + w - mw);
        w -= left - x;
        x = left;
        break;
    }
    case 9: {
        const double top = std::min(curN.y(), y + h - mh);
        h -= top - y;
        y = top;
        break;
    }
    case 10:
        // Here x stays, so the width alone follows the cursor, and the max keeps the right edge at
        // least a minimum width from the left one.
        w = std::max(curN.x(), x + mw) - x;
        break;
    case 11:
        h = std::max(curN.y(), y + mh) - y;
        break;
    default: // 7, the detail marker
        return;
    }

    // Edge drags and turned rectangles are not clipped in the switch, so this check is where they
    // meet the border.
    if (CheckRectIsOut(QRectF(x, y, w, h), angle, W, H)) {
        // The rectangle keeps its last position inside, and the drag is over
        // for this press.
        emit SigShapeChanged(rect.bRotatable ? DRAW_ROTATABLE_RECT : DRAW_RECT, m_nPressRectIndex);
        // ReportEditedShape finds no record for -1 when the button is released, so the change is
        // signalled before the index is cleared.
        m_nPressRectIndex = -1;
        setCursor(Qt::ArrowCursor);
        update();
        return;
    }
    // The geometry goes into the copy read at the start, which keeps its other settings, and the
    // copy then replaces the stored record.
    setRect(rect, QRectF(x, y, w, h).normalized());
    rect.fAngle = angle;
    WriteCurrent(m_mapRects, SlotRect, m_nPressRectIndex, rect);
    update();
}

// Works like the rectangle drag, but an array has no angle and no minimum size here. Codes 1 to 4
// are the top left, top right, bottom right and bottom left corners, 5 moves the array, and 8 to
// 11 are the left, top, right and bottom edges.
void DrawZoomShapeWidget::HandleMouseMoveArrayRectPos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(p);
    if (!GetDragImageEnableState() || !m_bMousePressed || m_nPressArrayRectPos == 0 || W <= 0 || H <= 0) {
        return;
    }
    RectArrayShape array;
    if (!ReadCurrent(m_mapArrayRects, m_nPressArrayRectIndex, array)) {
        return;
    }
    const double x0 = m_rectPressArrayRect.x();
    const double y0 = m_rectPressArrayRect.y();
    const double w0 = m_rectPressArrayRect.width();
    const double h0 = m_rectPressArrayRect.height();
    const double dx = curN.x() - pressN.x();
    const double dy = curN.y() - pressN.y();
    double x = array.dX;
    double y = array.dY;
    double w = array.dWidth;
    double h = array.dHeight;
    const int code = m_nPressArrayRectPos;
    switch (code) {
    case 1: {
        // The corner keeps its distance from the cursor, because the way since the press is added
        // to the saved corner. Size is adjusted before position, so the difference is still taken
        // from the old edge and the opposite edge holds.
        const double nx = x0 + dx;
        w -= nx - x;
        x = nx;
        const double ny = y0 + dy;
        h -= ny - y;
        y = ny;
        break;
    }
    case 2: {
        const double ny = y0 + dy;
        h -= ny - y;
        y = ny;
        w = x0 + w0 + dx - x;
        break;
    }
    case 3:
        w = x0 + w0 + dx - x;
        h = y0 + h0 + dy - y;
        break;
    case 4: {
        const double nx = x0 + dx;
        w -= nx - x;
        x = nx;
        h = y0 + h0 + dy - y;
        break;
    }
    case 5: {
        // As in a rectangle move, the saved centre takes the whole shift. A position beyond the
        // border is then set back to 0, or to 1 less the pressed size.
        x = x0 + w0 / 2.0 + dx - w / 2.0;
        y = y0 + h0 / 2.0 + dy - h / 2.0;
        if (CheckRectIsOut(QRectF(x, y, w, h), 0.0f, W, H)) {
            if (x < 0.0) {
                x = 0.0;
                w = w0;
                h = h0;
            }
            if (y < 0.0) {
                y = 0.0;
                w = w0;
                h = h0;
            }
            if (x + w > 1.0) {
                x = 1.0 - w0;
                w = w0;
                h = h0;
            }
            if (y + h > 1.0) {
                y = 1.0 - h0;
                w = w0;
                h = h0;
            }
        }
        break;
    }
    case 8:
        w -= curN.x() - x;
        x = curN.x();
        break;
    case 9:
        h -= curN.y() - y;
        y = curN.y();
        break;
    case 10:
        w = curN.x() - x;
        break;
    case 11:
        h = curN.y() - y;
        break;
    default:
        return;
    }
    // Corner drags are cut at the border with the opposite edges kept. Edge drags skip this, and
    // if they leave the image the next check ends the drag.
    if (code >= 1 && code <= 4 && CheckRectIsOut(QRectF(x, y, w, h), 0.0f, W, H)) {
        if (x < 0.0) {
            w += x;
            x = 0.0;
        }
        if (y < 0.0) {
            h += y;
            y = 0.0;
        }
        if (x + w > 1.0) {
            w = 1.0 - x;
        }
        if (y + h > 1.0) {
            h = 1.0 - y;
        }
    }
    if (CheckRectIsOut(QRectF(x, y, w, h), 0.0f, W, H)) {
        m_nPressArrayRectIndex = -1;
        setCursor(Qt::ArrowCursor);
        update();
        return;
    }
    // An edge pulled past the opposite one gives a negative size. Normalizing swaps the two edges:
    // x 0.6 with width -0.2 is stored as x 0.4 with width 0.2.
    const QRectF geometry = QRectF(x, y, w, h).normalized();
    array.dX = geometry.x();
    array.dY = geometry.y();
    array.dWidth = geometry.width();
    array.dHeight = geometry.height();
    WriteCurrent(m_mapArrayRects, SlotArrayRect, m_nPressArrayRectIndex, array);
    update();
}

namespace {

// The drag distance from the centre c0 to the cursor as a radius in width
// units.
float dragDistance(const QPointF& c0, const QPointF& curN, int W, int H)
{
    // Radii are fractions of the width, so the vertical part is rescaled by H / W before the two
    // are combined. In a widget of 800 by 400, offsets of 0.3 and 0.8 become 0.3 and 0.4, a radius
    // of 0.5 or 400 pixels.
    const float ex = static_cast<float>(std::fabs(c0.x() - curN.x()));
    const float ey
        = static_cast<float>(std::fabs(c0.y() - curN.y())) * static_cast<float>(H) / static_cast<float>(W);
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

// Code 1 moves the centre by the way since the press, and code 2 sets the radius to the cursor's
// distance from the centre saved at the press. Other codes change nothing.
void DrawZoomShapeWidget::HandleMouseMoveCirclePos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(p);
    if (!m_bMousePressed || m_nPressCirclePos == 0 || W < 1 || H < 1) {
        return;
    }
    CircleShape circle;
    if (!ReadCurrent(m_mapCircles, m_nPressCircleIndex, circle)) {
        return;
    }
    const QPointF c0 = m_pointPressCircleCenter;
    if (m_nPressCirclePos == 1) {
        float cx = static_cast<float>(c0.x() + curN.x() - pressN.x());
        float cy = static_cast<float>(c0.y() + curN.y() - pressN.y());
        // A circle that may reach outside is passed on with radius 0, so that its extent plays no
        // part in adapting the centre. The stored radius is not touched by a move.
        float r = circle.bAllowOutside ? 0.0f : circle.fRadius;
        AdapteCircleParam(cx, cy, r, true);
        circle.dCenterX = cx;
        circle.dCenterY = cy;
    } else if (m_nPressCirclePos == 2) {
        float r = dragDistance(c0, curN, W, H);
        if (!circle.bAllowOutside) {
            // These are working copies for the call: in this case the radius alone is written
            // back, so the centre stays as stored.
            float cx = static_cast<float>(c0.x());
            float cy = static_cast<float>(c0.y());
            AdapteCircleParam(cx, cy, r, false);
        }
        circle.fRadius = r;
    } else {
        return;
    }
    WriteCurrent(m_mapCircles, SlotCircle, m_nPressCircleIndex, circle);
    update();
}

// Code 1 moves the arc. Codes 3 and 4 drag its start and its end, and both set the radius from the
// cursor's distance as well as the angle.
void DrawZoomShapeWidget::HandleMouseMoveArrayCirclePos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    if (!m_bMousePressed || m_nPressArrayCirclePos == 0 || W < 1 || H < 1) {
        return;
    }
    CircleArrayShape arc;
    if (!ReadCurrent(m_mapArrayCircles, m_nPressArrayCircleIndex, arc)) {
        return;
    }
    const QPointF c0 = m_pointPressArrayCircleCenter;
    const int code = m_nPressArrayCirclePos;
    if (code == 1) {
        float cx = static_cast<float>(c0.x() + curN.x() - pressN.x());
        float cy = static_cast<float>(c0.y() + curN.y() - pressN.y());
        float r = arc.fRadius;
        AdapteCircleParam(cx, cy, r, true);
        arc.dCenterX = cx;
        arc.dCenterY = cy;
    } else if (code == 3 || code == 4) {
        float r = dragDistance(c0, curN, W, H);
        float cx = static_cast<float>(c0.x());
        float cy = static_cast<float>(c0.y());
        AdapteCircleParam(cx, cy, r, false);
        arc.fRadius = r;
        // The cursor is the first point and the press the last, the reverse of the rectangle's
        // turn, which is why the result is subtracted. A result of -20 takes a start angle of 30
        // to 50. The centre is scaled to pixels to match the two mouse points.
        const float delta = static_cast<float>(GetThrePointsAngle(
                                QPointF(p), QPointF(c0.x() * W, c0.y() * H), QPointF(m_pointPress)))
            * 57.29578f;
        if (code == 3) {
            arc.fStartAngle = m_fPressArrayCircleStartAngle - delta;
        } else {
            arc.fEndAngle = m_fPressArrayCircleEndAngle - delta;
        }
        // Bounded: angles too large for 360 to change them stay as they are.
        for (int turns = 0; arc.fEndAngle < arc.fStartAngle && turns < 4; ++turns) {
            // Whole turns bring the end angle up to the start: a start of 350 with an end of 20
            // becomes 350 to 380, a sweep of 30.
            arc.fEndAngle += 360.0f;
        }
    } else {
        return;
    }
    WriteCurrent(m_mapArrayCircles, SlotArrayCircle, m_nPressArrayCircleIndex, arc);
    update();
}

// Code 1 moves the ring, 4 and 5 set the outer radius, and 2 and 3 set the inner one. A radius
// that would meet or cross the other is refused, and the ring keeps its last size while the drag
// goes on.
void DrawZoomShapeWidget::HandleMouseMoveAnnulusPos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(p);
    if (!m_bMousePressed || m_nPressAnnulusPos == 0 || W < 1 || H < 1) {
        return;
    }
    AnnulusShape annulus;
    if (!ReadCurrent(m_mapAnnuluses, m_nPressAnnulusIndex, annulus)) {
        return;
    }
    const QPointF c0 = m_pointPressAnnulusCenter;
    const int code = m_nPressAnnulusPos;
    if (code == 1) {
        float cx = static_cast<float>(c0.x() + curN.x() - pressN.x());
        float cy = static_cast<float>(c0.y() + curN.y() - pressN.y());
        float r = annulus.fOuterRadius;
        AdapteCircleParam(cx, cy, r, true);
        annulus.dCenterX = cx;
        annulus.dCenterY = cy;
    } else if (code == 4 || code == 5) {
        float r = dragDistance(c0, curN, W, H);
        // Written as a negated comparison so that a radius that is not a number is refused too.
        if (!(r > annulus.fInnerRadius)) {
            return;
        }
        float cx = static_cast<float>(c0.x());
        float cy = static_cast<float>(c0.y());
        AdapteCircleParam(cx, cy, r, false);
        annulus.fOuterRadius = r;
    } else if (code == 2 || code == 3) {
        // The angles stay: only the radius follows the inner handles.
        const float r = dragDistance(c0, curN, W, H);
        if (!(r < annulus.fOuterRadius)) {
            return;
        }
        annulus.fInnerRadius = r;
    } else {
        return;
    }
    WriteCurrent(m_mapAnnuluses, SlotAnnulus, m_nPressAnnulusIndex, annulus);
    update();
}

// Code 1 shifts the whole polygon and code 2 a single vertex. Both start from the vertices saved
// at the press, so a refused step loses nothing: once the cursor is back inside, the next move
// gives the full shift again.
void DrawZoomShapeWidget::HandleMouseMovePolygonPos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(p);
    if (!m_bMousePressed || m_nPressPolygonPos == 0 || W <= 0 || H <= 0) {
        return;
    }
    PolygonShape polygon;
    if (!ReadCurrent(m_mapPolygons, m_nPressPolygonIndex, polygon)) {
        return;
    }
    const QPointF shift(curN.x() - pressN.x(), curN.y() - pressN.y());
    QVector<QPointF> moved;
    if (m_nPressPolygonPos == 1) {
        moved.reserve(m_vecPressPolygonPoints.size());
        for (const QPointF& v : m_vecPressPolygonPoints) {
            moved.append(v + shift);
        }
    } else if (m_nPressPolygonPos == 2 && m_nPressPolygonPointIndex >= 0
        && m_nPressPolygonPointIndex < m_vecPressPolygonPoints.size()) {
        moved = m_vecPressPolygonPoints;
        // Writing through the index gives this list its own data first, since QVector copies share
        // theirs until one is changed. The saved vertices therefore stay as they were at the
        // press.
        moved[m_nPressPolygonPointIndex] += shift;
    } else {
        return;
    }
    // One vertex outside refuses the whole step, because moving the others would bend the shape.
    // Unlike a rectangle at the border, the drag itself is not ended.
    for (const QPointF& v : moved) {
        if (!CheckBoundaryPoint(v)) {
            update();
            return;
        }
    }
    moved.detach();
    polygon.vecPoints = moved;
    WriteCurrent(m_mapPolygons, SlotPolygon, m_nPressPolygonIndex, polygon);
    update();
}

void DrawZoomShapeWidget::HandleMouseMoveLinePos(
    int W, int H, const QPoint& p, const QPointF& pressN, const QPointF& curN)
{
    Q_UNUSED(p);
    if (!m_bMousePressed || m_nPressLinePos == 0 || W < 1 || H < 1) {
        return;
    }
    LineShape line;
    if (!ReadCurrent(m_mapLines, m_nPressLineIndex, line)) {
        return;
    }
    const double dx = curN.x() - pressN.x();
    const double dy = curN.y() - pressN.y();
    // Each end is placed from its own position at the press, and the other end keeps its stored
    // value.
    if (m_nPressLinePos == 1) {
        line.dX1 = m_linePressLine.x1() + dx;
        line.dY1 = m_linePressLine.y1() + dy;
    } else if (m_nPressLinePos == 2) {
        line.dX2 = m_linePressLine.x2() + dx;
        line.dY2 = m_linePressLine.y2() + dy;
    } else {
        update();
        return;
    }
    WriteCurrent(m_mapLines, SlotLine, m_nPressLineIndex, line);
    update();
}

// Acts on the shape under the pointer, from the focus fields the last hover search filled, not on
// the press fields. On a vertex it removes that vertex, and on an edge it adds one at the pointer.
void DrawZoomShapeWidget::HandleRightButtonPolygonVertex(const QPoint& p, int W, int H)
{
    DropStaleRecords();
    PolygonShape polygon;
    if (W <= 0 || H <= 0 || !ReadCurrent(m_mapPolygons, m_nFocusPolygonIndex, polygon)
        || !polygon.bAdjustable) {
        return;
    }
    QVector<QPointF> vertices = polygon.vecPoints;
    vertices.detach();
    if (m_nFocusPolygonPos == 2) {
        // A triangle keeps its vertices: fewer would be no polygon.
        if (vertices.size() <= 3 || m_nFocusPolygonPointIndex < 0
            || m_nFocusPolygonPointIndex >= vertices.size()) {
            return;
        }
        vertices.remove(m_nFocusPolygonPointIndex);
        m_nFocusPolygonPointIndex = -1;
    } else if (m_nFocusPolygonPos == 1) {
        // An edge index of -1 means that no edge was found, and then nothing is added. A polygon
        // already at its maximum number of points is left alone too.
        if (vertices.size() >= m_nDrawPolygonMaxPointNum || m_nFocusPolygonEdgeIndex < 0
            || m_nFocusPolygonEdgeIndex >= vertices.size()) {
            return;
        }
        // Edge i starts at vertex i, so the new vertex goes in at i + 1. For the closing edge of a
        // 4 point polygon, i is 3 and the vertex is appended at 4.
        vertices.insert(m_nFocusPolygonEdgeIndex + 1,
            QPointF(static_cast<double>(p.x()) / W, static_cast<double>(p.y()) / H));
    } else {
        return;
    }
    polygon.vecPoints = vertices;
    WriteCurrent(m_mapPolygons, SlotPolygon, m_nFocusPolygonIndex, polygon);
    update();
}
