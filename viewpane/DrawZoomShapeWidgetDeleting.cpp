// Deleting shapes: the pressed shape, the Delete key and the delete
// rectangle.

#include "DrawZoomShapeWidget.h"

#include "DrawImageShapeModel.h"
#include "DrawZoomShapeWidgetPrivate.h"

#include <QKeyEvent>

// Deleting.

void DrawZoomShapeWidget::DeleteShapeAfterRightBtn()
{
    // The flag is cleared first because HandleDeleteKey refuses to act while it is set.
    m_bMousePressed = false;
    DeleteShape();
}

// Deletes at most one shape of the current group. The press codes are tried in the order polygon,
// rectangle, circle, annulus, line, and the first that is not zero wins: with a polygon and a
// circle both hit, only the polygon goes.
void DrawZoomShapeWidget::DeleteShape()
{
    // This comes before the press codes and indexes are read, and before m_mutexShape is taken
    // below.
    DropStaleRecords();
    int slot = -1;
    int index = -1;
    if (m_nPressPolygonPos != 0) {
        slot = SlotPolygon;
        index = m_nPressPolygonIndex;
    } else if (m_nPressRectPos != 0) {
        slot = SlotRect;
        index = m_nPressRectIndex;
    } else if (m_nPressCirclePos != 0) {
        slot = SlotCircle;
        index = m_nPressCircleIndex;
    } else if (m_nPressAnnulusPos != 0) {
        slot = SlotAnnulus;
        index = m_nPressAnnulusIndex;
    } else if (m_nPressLinePos != 0) {
        slot = SlotLine;
        index = m_nPressLineIndex;
    } else {
        return;
    }
    const int group = m_nCurrentEditType;
    int kind = SlotKind(slot);
    bool removed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        // Generic because each map holds another shape type. The index dates from the press, so it
        // is checked against the store as it is now: index 3 in a group of three shapes returns
        // false and changes nothing. The caller must hold m_mutexShape.
        const auto removeAt = [&](auto& map) {
            const auto it = map.find(group);
            if (it == map.end() || index < 0 || index >= it->size()) {
                return false;
            }
            // Later shapes in the group move down by one, so indexes noted for them before this
            // point no longer fit.
            it->remove(index);
            return true;
        };
        switch (slot) {
        case SlotPolygon:
            removed = removeAt(m_mapPolygons);
            break;
        case SlotRect: {
            RectShape rect;
            // Plain and rotatable rectangles share one map, so the kind to report has to be read
            // from the record before it is removed.
            if (recordAt(m_mapRects, group, index, rect)) {
                kind = rect.bRotatable ? DRAW_ROTATABLE_RECT : DRAW_RECT;
            }
            removed = removeAt(m_mapRects);
            break;
        }
        case SlotCircle:
            removed = removeAt(m_mapCircles);
            break;
        case SlotAnnulus:
            removed = removeAt(m_mapAnnuluses);
            break;
        default:
            removed = removeAt(m_mapLines);
            break;
        }
        if (removed) {
            // The bump happens under the same lock as the removal. Reading the revision back
            // afterwards makes m_nSeenRevision include this widget's own change.
            BumpStoreRevision(SlotKind(slot), group);
            m_nSeenRevision[slot] = StoreRevision(SlotKind(slot), group);
        }
    }
    if (!removed) {
        return;
    }
    // The lock has been released by now. std::mutex is not recursive, so a directly connected slot
    // that locked m_mutexShape again would hang if the signal were sent from inside the block.
    ResetRecords(slot);
    update();
    // The index is the place the shape had before its removal, so it may already belong to the
    // next shape.
    emit SigShapeChanged(kind, index);
}

// Unlike DeleteShape, this goes through every press code that is set, array shapes included, and
// can remove one shape of each slot in a single key press.
void DrawZoomShapeWidget::HandleDeleteKey(QKeyEvent* event)
{
    // The key has no effect during a mouse press or while a drawing kind is selected, so no shape
    // goes away in the middle of a drag.
    if (event == nullptr || m_bMousePressed || m_eMouseDrawShape != DRAW_NONE) {
        return;
    }
    if (event->key() != Qt::Key_Delete) {
        update();
        return;
    }
    DropStaleRecords();
    const int group = m_nCurrentEditType;
    struct Pressed {
        int slot;
        int code;
        int index;
    };
    // The codes and indexes are copied here, so the loop works on fixed values and the members can
    // be reset later. The order matters for the signal: type and reported are overwritten at each
    // removal, so with a rectangle and a line both removed it names the line.
    const Pressed pressed[] = {
        { SlotRect, m_nPressRectPos, m_nPressRectIndex },
        { SlotArrayRect, m_nPressArrayRectPos, m_nPressArrayRectIndex },
        { SlotCircle, m_nPressCirclePos, m_nPressCircleIndex },
        { SlotArrayCircle, m_nPressArrayCirclePos, m_nPressArrayCircleIndex },
        { SlotAnnulus, m_nPressAnnulusPos, m_nPressAnnulusIndex },
        { SlotPolygon, m_nPressPolygonPos, m_nPressPolygonIndex },
        { SlotLine, m_nPressLinePos, m_nPressLineIndex },
    };
    int type = 0;
    int reported = 0;
    // Notes which slots lost a shape, so that their records are reset only after the lock is
    // released.
    bool removedSlot[kEditSlots] = {};
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        for (const Pressed& item : pressed) {
            // Only what the last press hit: a press beside every shape, or
            // a shape deleted already, leaves nothing to delete.
            if (item.code == 0) {
                continue;
            }
            const int index = item.index;
            const auto removeAt = [&](auto& map) {
                const auto it = map.find(group);
                if (it == map.end() || index < 0 || index >= it->size()) {
                    return false;
                }
                it->remove(index);
                return true;
            };
            // For rectangles this is only a starting value, made exact from the record before the
            // removal, as in DeleteShape.
            int kind = SlotKind(item.slot);
            bool removed = false;
            switch (item.slot) {
            case SlotRect: {
                RectShape rect;
                if (recordAt(m_mapRects, group, index, rect)) {
                    kind = rect.bRotatable ? DRAW_ROTATABLE_RECT : DRAW_RECT;
                }
                removed = removeAt(m_mapRects);
                break;
            }
            case SlotArrayRect:
                removed = removeAt(m_mapArrayRects);
                break;
            case SlotCircle:
                removed = removeAt(m_mapCircles);
                break;
            case SlotArrayCircle:
                removed = removeAt(m_mapArrayCircles);
                break;
            case SlotAnnulus:
                removed = removeAt(m_mapAnnuluses);
                break;
            case SlotPolygon:
                removed = removeAt(m_mapPolygons);
                break;
            default:
                removed = removeAt(m_mapLines);
                break;
            }
            if (removed) {
                BumpStoreRevision(SlotKind(item.slot), group);
                m_nSeenRevision[item.slot] = StoreRevision(SlotKind(item.slot), group);
                removedSlot[item.slot] = true;
                type = kind;
                reported = index;
            }
        }
    }
    for (int slot = 0; slot < kEditSlots; ++slot) {
        if (removedSlot[slot]) {
            ResetRecords(slot);
        }
    }
    emit SigShapeChanged(type, reported);
    setFocus(Qt::MouseFocusReason);
    update();
}

// Marks shapes of the current group that the rectangle touches and reports their indexes; it
// removes nothing, so those indexes still fit the store. Each mark is computed anew, and a shape
// no longer touched loses its old one. Coordinates are fractions of the widget's width and height.
// The annulus test reads the edges as they stand, so rect should have no negative width or height.
void DrawZoomShapeWidget::HandleDrawingDeleteRectEvent(const QRectF& rect)
{
    const int W = width();
    const int H = height();
    // Turns a radius in width units into height units. At 800 by 400 the aspect is 2, and a radius
    // of 0.1 is 80 pixels, or 0.2 of the height. A widget without area gets 1.0, which avoids a
    // division by zero.
    const double aspect = W > 0 && H > 0 ? static_cast<double>(W) / H : 1.0;
    const int group = m_nCurrentEditType;
    // Keyed by shape kind. An entry is made at the first hit, so a kind with no hits is absent.
    QMap<int, QVector<int>> touched;

    // A segment's bounding box, given some thickness where it has none, so
    // that a crossing on a level or upright segment lies in it.
    const auto segmentBox = [](const QLineF& line) {
        QRectF box = QRectF(line.p1(), line.p2()).normalized();
        // QRectF::contains is false for a box without width or height. A level segment at y 0.5
        // therefore gets a box from 0.495 to 0.505.
        if (box.width() <= 0.0) {
            box.adjust(-0.005, 0.0, 0.005, 0.0);
        }
        if (box.height() <= 0.0) {
            box.adjust(0.0, -0.005, 0.0, 0.005);
        }
        return box;
    };
    const QLineF sides[4] = {
        QLineF(rect.topLeft(), rect.topRight()),
        QLineF(rect.topRight(), rect.bottomRight()),
        QLineF(rect.bottomRight(), rect.bottomLeft()),
        QLineF(rect.bottomLeft(), rect.topLeft()),
    };
    // The far corners add width and height to left and top because QRect::right() and bottom()
    // give one pixel less: left 10 and width 50 end at 60, while right() says 59.
    const QRect pixels = UnnormalizeRect(rect, W, H);
    const QPointF corners[4] = {
        QPointF(pixels.left(), pixels.top()),
        QPointF(pixels.left() + pixels.width(), pixels.top()),
        QPointF(pixels.left() + pixels.width(), pixels.top() + pixels.height()),
        QPointF(pixels.left(), pixels.top() + pixels.height()),
    };
    // Three tests, as none covers every case: crossing edges, a polygon vertex inside the
    // rectangle, which finds a polygon lying wholly within it, and a rectangle corner inside the
    // polygon, which finds the reverse.
    const auto polygonTouched = [&](const QVector<QPointF>& vertices) {
        const int n = vertices.size();
        for (int i = 0; i < n; ++i) {
            // The modulo joins the last vertex to the first: with four vertices, i = 3 gives the
            // edge from 3 to 0.
            const QLineF edge(vertices[i], vertices[(i + 1) % n]);
            for (const QLineF& side : sides) {
                QPointF crossing;
                // QLineF::intersects also reports crossings on the extensions of the two lines.
                // The box tests keep only those that lie on both segments.
                if (side.intersects(edge, &crossing) != QLineF::NoIntersection
                    && segmentBox(side).contains(crossing) && segmentBox(edge).contains(crossing)) {
                    return true;
                }
            }
        }
        for (const QPointF& v : vertices) {
            if (rect.contains(v)) {
                return true;
            }
        }
        QVector<QPointF> inPixels;
        inPixels.reserve(n);
        for (const QPointF& v : vertices) {
            // The corners are in pixels, so the vertices must be scaled alike before the two are
            // compared.
            inPixels.append(QPointF(v.x() * W, v.y() * H));
        }
        for (const QPointF& corner : corners) {
            if (DrawImageShapeModel::IsPointInPolygon(corner, inPixels)) {
                return true;
            }
        }
        return false;
    };

    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        // The marks replace each record whole.
        const auto rects = m_mapRects.find(group);
        if (rects != m_mapRects.end()) {
            for (int i = 0; i < rects->size(); ++i) {
                RectShape shape = rects->at(i);
                shape.bDeleteMarked = rect.intersects(geometryOf(shape));
                if (shape.bDeleteMarked) {
                    // Rotatable rectangles are listed under DRAW_RECT too, since the indexes refer
                    // to the map they share.
                    touched[DRAW_RECT].append(i);
                }
                (*rects)[i] = shape;
            }
        }
        const auto annuli = m_mapAnnuluses.find(group);
        if (annuli != m_mapAnnuluses.end()) {
            for (int i = 0; i < annuli->size(); ++i) {
                AnnulusShape shape = annuli->at(i);
                const double r = shape.fOuterRadius;
                // The ring counts by the bounding box of its outer circle, hole included. With the
                // left edge at 0.5 and a radius of 0.1, a centre is near enough from x 0.4 on;
                // vertically the margin is the radius times aspect.
                shape.bDeleteMarked = shape.dCenterX >= rect.left() - r && shape.dCenterX <= rect.right() + r
                    && shape.dCenterY >= rect.top() - aspect * r
                    && shape.dCenterY <= rect.bottom() + aspect * r;
                if (shape.bDeleteMarked) {
                    touched[DRAW_ANNULUS].append(i);
                }
                (*annuli)[i] = shape;
            }
        }
        const auto polygons = m_mapPolygons.find(group);
        if (polygons != m_mapPolygons.end()) {
            for (int i = 0; i < polygons->size(); ++i) {
                PolygonShape shape = polygons->at(i);
                shape.bDeleteMarked = polygonTouched(shape.vecPoints);
                if (shape.bDeleteMarked) {
                    touched[DRAW_POLYGON].append(i);
                }
                (*polygons)[i] = shape;
            }
        }
    }
    // Sent after the lock is released, so a directly connected slot can take m_mutexShape.
    emit SigDrawDeleteROIDone(touched);
}
