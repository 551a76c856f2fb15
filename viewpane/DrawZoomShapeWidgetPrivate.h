#pragma once

// What the files of DrawZoomShapeWidget share: the copy of one record of a
// group, the rectangle record's fields, and the look-up and write-back of
// the current group's records under the store lock. Internal to the library.

#include "DrawZoomShapeWidget.h"

#include <QMap>
#include <QRectF>
#include <QVector>

#include <mutex>

namespace DrawZoomShapeWidgetDetail {

// Copies record `index` of a group; the caller holds the store lock.
template <typename T> bool recordAt(const QMap<int, QVector<T>>& map, int group, int index, T& out)
{
    const auto it = map.constFind(group);
    if (it == map.constEnd() || index < 0 || index >= it->size()) {
        return false;
    }
    out = it->at(index);
    return true;
}

inline void zeroRect(RectShape& rect)
{
    rect.dX = 0.0;
    rect.dY = 0.0;
    rect.dWidth = 0.0;
    rect.dHeight = 0.0;
}

inline void setRect(RectShape& rect, const QRectF& r)
{
    rect.dX = r.x();
    rect.dY = r.y();
    rect.dWidth = r.width();
    rect.dHeight = r.height();
}

inline QRectF geometryOf(const RectShape& rect)
{
    return QRectF(rect.dX, rect.dY, rect.dWidth, rect.dHeight);
}

} // namespace DrawZoomShapeWidgetDetail

using DrawZoomShapeWidgetDetail::geometryOf;
using DrawZoomShapeWidgetDetail::recordAt;
using DrawZoomShapeWidgetDetail::setRect;
using DrawZoomShapeWidgetDetail::zeroRect;

template <typename T> QVector<T> DrawZoomShapeWidget::CurrentShapes(const QMap<int, QVector<T>>& map)
{
    QVector<T> copy;
    std::lock_guard<std::mutex> lock(m_mutexShape);
    const auto it = map.constFind(m_nCurrentEditType);
    if (it != map.constEnd()) {
        copy = it.value();
        copy.detach();
    }
    return copy;
}

template <typename T>
bool DrawZoomShapeWidget::ReadCurrent(const QMap<int, QVector<T>>& map, int index, T& out)
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    return recordAt(map, m_nCurrentEditType, index, out);
}

template <typename T>
bool DrawZoomShapeWidget::WriteCurrent(QMap<int, QVector<T>>& map, int slot, int index, const T& record)
{
    const int group = m_nCurrentEditType;
    std::lock_guard<std::mutex> lock(m_mutexShape);
    if (group != m_nSeenGroup || StoreRevision(SlotKind(slot), group) != m_nSeenRevision[slot]) {
        return false;
    }
    const auto it = map.find(group);
    if (it == map.end() || index < 0 || index >= it->size()) {
        return false;
    }
    (*it)[index] = record;
    return true;
}
