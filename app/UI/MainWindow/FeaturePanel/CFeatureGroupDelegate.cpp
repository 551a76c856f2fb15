#include "CFeatureGroupDelegate.h"

#include <VeskPropertyTreeItem.h>

#include <skinkit/Custom.h>

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kGroupShift = 20;
constexpr int kDigitWidth = 5;
constexpr int kCountFontPixels = 14;
constexpr int kBold = 75;

} // namespace

CFeatureGroupDelegate::CFeatureGroupDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void CFeatureGroupDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    auto* item = static_cast<VeskPropertyTreeItem*>(index.internalPointer());
    if (!index.isValid() || !VeskPropertyTreeItem::isLiveItem(item))
        return;

    QString count;
    int countRight = 0;
    const bool root = item->itemType() == VeskPropertyTreeItem::ItemType_Root;
    if (root) {
        opt.font.setWeight(kBold);
    } else {
        opt.rect.setLeft(opt.rect.left() - kGroupShift);
        const int matches = item->searchChildCount();
        m_paintedCounts.insert(item, matches);
        if (matches >= 1) {
            count = QString::number(matches);
            countRight = opt.rect.right();
            // The row's own text leaves room for the number.
            opt.rect.setRight(opt.rect.right() - kDigitWidth * count.size());
        }
    }

    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (count.isEmpty())
        return;

    painter->save();
    QFont font(Custom::globalFontFamily());
    font.setPixelSize(kCountFontPixels);
    painter->setFont(font);
    QPalette palette = opt.palette;
    palette.setBrush(QPalette::All, QPalette::WindowText,
        Custom::getDataBaseColor(QStringLiteral("CommonColor_PushButton_Bottom_Border")));
    const QRect area(QPoint(opt.rect.left(), opt.rect.top()), QPoint(countRight, opt.rect.bottom()));
    style->drawItemText(
        painter, area, int(Qt::AlignRight | Qt::AlignVCenter), palette, true, count, QPalette::WindowText);
    painter->restore();
}
