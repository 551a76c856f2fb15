#pragma once

#include <QStyledItemDelegate>

// Paints the rows of the feature navigator: page roots in bold, groups
// shifted left under their root and, during a search, the number of the
// group's matching features right-aligned at the row's end.
class CFeatureGroupDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CFeatureGroupDelegate(QObject* parent = nullptr);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
