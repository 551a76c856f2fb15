/*
 * Confines the selected and hovered look to value cells by clearing those states before the style
 * draws any other cell; isItemEnableCopy applies the matching test to copying.
 */
#include "VeskDeviceInfoTree.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

VeskDeviceInfoTree::VeskDeviceInfoTree(QWidget* parent)
    : CustomTreeWidget(parent)
{
    // The view does not own its delegate, so the tree is made its parent.
    setItemDelegate(new VeskDeviceInfoTreeDelegate(this));
}

VeskDeviceInfoTree::~VeskDeviceInfoTree() = default;

bool VeskDeviceInfoTree::isItemEnableCopy(const QModelIndex& index)
{
    return index.isValid() && index.column() == 1 && index.parent().isValid();
}

VeskDeviceInfoTreeDelegate::VeskDeviceInfoTreeDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void VeskDeviceInfoTreeDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // The flags are cleared in a copy, since option is const.
    if (index.column() == 0 || !index.parent().isValid())
        cell.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
}
