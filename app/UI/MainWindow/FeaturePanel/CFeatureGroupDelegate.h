#pragma once

#include <QHash>
#include <QStyledItemDelegate>

class VeskPropertyTreeItem;

// Paints the rows of the feature navigator: page roots in bold, groups
// shifted left under their root and, during a search, the number of the
// group's matching features right-aligned at the row's end.
class CFeatureGroupDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CFeatureGroupDelegate(QObject* parent = nullptr);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The count last painted on the group's row (0: none shown), or -1 when
    // the row was never painted. A search repaints only the rows whose
    // count it changed.
    int paintedCount(const VeskPropertyTreeItem* group) const { return m_paintedCounts.value(group, -1); }
    // The room a count's number takes at the row's end.
    static int countWidth(const QString& count);

private:
    mutable QHash<const VeskPropertyTreeItem*, int> m_paintedCounts;
};
