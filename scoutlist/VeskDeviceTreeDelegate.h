#pragma once

#include <QStyledItemDelegate>

class VeskDeviceTree;

// Paints the device tree's rows: shortens the text so that it stays clear of
// the row's buttons, places and shows the hovered row's right button (and
// the producer button on the GenTL group), draws camera rows further left
// and covers pinned rows with the stay-top colour.
class VeskDeviceTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit VeskDeviceTreeDelegate(VeskDeviceTree* tree);
    ~VeskDeviceTreeDelegate() override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    VeskDeviceTree* m_pTree;
};
