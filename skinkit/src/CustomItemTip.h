#pragma once

#include <QFontMetrics>
#include <QPoint>
#include <QString>
#include <QVariant>

class QWidget;

// Shared by the tree and the table: the detail-tip rule, the balloon and the
// stamp that tells a live item from a new one at the address of a deleted one.
namespace CustomItemTip {

constexpr int nReservedWidth = 5;

inline bool needTip(const QFontMetrics& metrics, const QString& text, int width)
{
    return width < metrics.horizontalAdvance(text) + nReservedWidth;
}

// Data role that carries the stamp of an item whose tip is stored.
constexpr int StampRole = Qt::UserRole + 0x7e11;
quint64 nextStamp();

void showText(const QPoint& globalPos, const QString& text, QWidget* widget, bool forceNew);

} // namespace CustomItemTip
