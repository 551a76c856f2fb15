#pragma once

#include <skinkit/CustomTreeWidget.h>

#include <QStyledItemDelegate>

// The details of the device list's selected item: bold group rows with one
// row per detail below, label and value. Only a value can be selected,
// hovered and copied. GUI thread only.
class VeskDeviceInfoTree : public CustomTreeWidget {
    Q_OBJECT
public:
    explicit VeskDeviceInfoTree(QWidget* parent = nullptr);
    ~VeskDeviceInfoTree() override;

    // True only for the value cell of a detail row.
    bool isItemEnableCopy(const QModelIndex& index) override;
    // The width the label column needs for its widest label, indentation
    // included.
    int labelsWidth() const { return sizeHintForColumn(0); }
};

// Paints labels and group rows without their selected and hover states.
class VeskDeviceInfoTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit VeskDeviceInfoTreeDelegate(QObject* parent = nullptr);
    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
