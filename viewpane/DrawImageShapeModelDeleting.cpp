// Deleting profile shapes: the Delete key and the delete rectangle.

#include "DrawImageShapeModel.h"

#include "DrawImageShapeModelPrivate.h"

#include <QLineF>

#include <cmath>

// Removes or marks shapes of the current edit group, along two separate paths. The Delete key
// erases what the last press selected, clears that selection, repaints and reports a type and
// index. The delete rectangle only sets bDeleteMarked on the shapes it hits and emits their
// indices by kind, so the lists keep their length there. Both paths change the lists under
// m_mutexShape and emit after the lock is released, because std::mutex is not recursive and a
// directly connected slot that locks it again would hang.
void DrawImageShapeModel::OnDeleteKeyPressed()
{
    DropReplacedSelections();
    int type = 0;
    int index = 0;
    bool removedRect = false;
    bool removedCircle = false;
    bool removedPolygon = false;
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        const int g = m_nCurrentEditType;
        // Only what the last press picked: a kind whose press hit nothing
        // keeps its shapes, whatever index it still remembers.
        QVector<RectShape>& rects = m_mapRects[g];
        // The bounds test is needed because the list may have shrunk since the press: a remembered
        // index of 2 in a list of two shapes removes nothing.
        if (m_bRectSelected && m_nPressRectIndex >= 0 && m_nPressRectIndex < rects.size()) {
            // Read before the removal, since afterwards the same index names the next shape or
            // lies past the end.
            type = rects[m_nPressRectIndex].bRotatable ? DRAW_ROTATABLE_RECT : DRAW_RECT;
            index = m_nPressRectIndex;
            rects.remove(m_nPressRectIndex);
            removedRect = true;
        }
        QVector<CircleShape>& circles = m_mapCircles[g];
        // The three tests are independent, not else-if, so one key press can remove a rectangle, a
        // circle and a polygon together. The signal then carries only the last one written:
        // polygon before circle, circle before rectangle.
        if (m_bCircleSelected && m_nPressCircleIndex >= 0 && m_nPressCircleIndex < circles.size()) {
            type = DRAW_CIRCLE;
            index = m_nPressCircleIndex;
            circles.remove(m_nPressCircleIndex);
            removedCircle = true;
        }
        QVector<PolygonShape>& polygons = m_mapPolygons[g];
        if (m_bPolygonSelected && m_nPressPolygonIndex >= 0 && m_nPressPolygonIndex < polygons.size()) {
            type = DRAW_POLYGON;
            index = m_nPressPolygonIndex;
            polygons.remove(m_nPressPolygonIndex);
            removedPolygon = true;
        }
    }
    // The removed shape's index now names its neighbour.
    if (removedRect) {
        ResetRectSelection();
    }
    if (removedCircle) {
        ResetCircleSelection();
    }
    if (removedPolygon) {
        ResetPolygonSelection();
    }
    if (removedRect || removedCircle || removedPolygon) {
        UpdateDisplay();
    }
    // Also sent when nothing was removed, with type and index both still 0.
    emit SigShapeChanged(type, index);
}

void DrawImageShapeModel::HandleDrawingDeleteRectEvent(const QRectF& d, float sx, float sy)
{
    // Keyed by draw kind. Indices are appended in ascending order, and a kind without hits gets no
    // key. Rotatable rectangles are filed under DRAW_RECT too.
    QMap<int, QVector<int>> touched;
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        const int g = m_nCurrentEditType;
        QVector<RectShape>& rects = m_mapRects[g];
        for (int i = 0; i < rects.size(); ++i) {
            // QRectF::intersects needs a real overlap: a shape starting at x = 10 is not hit by a
            // rectangle that ends at x = 10.
            const bool hit
                = d.intersects(QRectF(rects[i].dX, rects[i].dY, rects[i].dWidth, rects[i].dHeight));
            // Written for misses as well, so a mark left by an earlier rectangle is cleared.
            rects[i].bDeleteMarked = hit;
            if (hit) {
                touched[DRAW_RECT].append(i);
            }
        }
        QVector<AnnulusShape>& annuluses = m_mapAnnuluses[g];
        for (int i = 0; i < annuluses.size(); ++i) {
            const AnnulusShape& a = annuluses[i];
            const double ri = a.fInnerRadius;
            const double ro = a.fOuterRadius;
            const double ds[] = { std::fabs(a.dCenterX - d.x()), std::fabs(a.dCenterX - (d.x() + d.width())),
                std::fabs(a.dCenterY - d.y()), std::fabs(a.dCenterY - (d.y() + d.height())) };
            bool hit = false;
            for (double v : ds) {
                hit = hit || (v >= ri && v <= ro);
            }
            annuluses[i].bDeleteMarked = hit;
            if (hit) {
                touched[DRAW_ANNULUS].append(i);
            }
        }
        const QLineF sides[] = { QLineF(d.topLeft(), d.topRight()), QLineF(d.topRight(), d.bottomRight()),
            QLineF(d.bottomRight(), d.bottomLeft()), QLineF(d.bottomLeft(), d.topLeft()) };
        // A horizontal or vertical segment has a bounding box with no height or width, and
        // QRectF::contains rejects every point for such a box. The 0.01 gives it some thickness:
        // the side (0,0)-(10,0) becomes a box 10 by 0.01, which contains (4,0).
        const auto box = [](const QLineF& l) {
            QRectF b = QRectF(l.p1(), l.p2()).normalized();
            if (b.width() == 0) {
                b.setWidth(0.01);
            }
            if (b.height() == 0) {
                b.setHeight(0.01);
            }
            return b;
        };
        const QRect u = UnnormalizeRect(d, toInt(sx), toInt(sy));
        // Built from left() + width(), because QRect::right() is one less than that.
        const QPointF corners[] = { QPointF(u.left(), u.top()), QPointF(u.left() + u.width(), u.top()),
            QPointF(u.left() + u.width(), u.top() + u.height()), QPointF(u.left(), u.top() + u.height()) };
        QVector<PolygonShape>& polygons = m_mapPolygons[g];
        for (int i = 0; i < polygons.size(); ++i) {
            const QVector<QPointF>& v = polygons[i].vecPoints;
            const int n = v.size();
            bool hit = false;
            for (int k = 0; k < n && !hit; ++k) {
                // The modulo closes the outline: with four vertices, the edge at k = 3 runs back
                // to vertex 0.
                const QLineF edge(v[k], v[(k + 1) % n]);
                for (const QLineF& side : sides) {
                    QPointF x;
                    // QLineF also reports crossings that lie beyond the ends of the segments, so
                    // the point must fall within the boxes of both.
                    if (edge.intersects(side, &x) != QLineF::NoIntersection && box(edge).contains(x)
                        && box(side).contains(x)) {
                        hit = true;
                        break;
                    }
                }
            }
            // Catches a polygon lying wholly inside the rectangle, where no edges cross.
            for (int k = 0; k < n && !hit; ++k) {
                hit = d.contains(v[k]);
            }
            // The last case is a rectangle wholly inside the polygon. For a square from (0,0) to
            // (100,100) and a rectangle from (40,40) to (50,50), no edges cross and no vertex is
            // contained, so only the corner test can find it.
            if (!hit) {
                QVector<QPointF> scaled;
                for (const QPointF& p : v) {
                    scaled.append(QPointF(p.x() * sx, p.y() * sy));
                }
                for (const QPointF& c : corners) {
                    if (IsPointInPolygon(c, scaled)) {
                        hit = true;
                        break;
                    }
                }
            }
            polygons[i].bDeleteMarked = hit;
            if (hit) {
                touched[DRAW_POLYGON].append(i);
            }
        }
    }
    emit SigDrawDeleteROIDone(touched);
}
