#include "CFeatureGroupDelegate.h"

#include <VeskPropertyTreeItem.h>

#include <skinkit/Custom.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kGroupShift = 20;
constexpr int kDigitWidth = 5;
constexpr int kCountFontPixels = 14;
constexpr int kBold = 75;

} // namespace

int CFeatureGroupDelegate::countWidth(const QString& count)
{
    QFont font(Custom::globalFontFamily());
    font.setPixelSize(kCountFontPixels);
    // A little air between the row's text and the number.
    return QFontMetrics(font).horizontalAdvance(count) + 6;
}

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
    QStyleOptionViewItem whole;
    const bool root = item->itemType() == VeskPropertyTreeItem::ItemType_Root;
    if (root) {
        opt.font.setWeight(kBold);
    } else {
        opt.rect.setLeft(opt.rect.left() - kGroupShift);
        const int matches = item->searchChildCount();
        m_paintedCounts.insert(item, matches);
        if (matches >= 1) {
            whole = opt;
            count = QString::number(matches);
            countRight = opt.rect.right();
            // The row's own text leaves room for the number: at least the
            // fixed room per digit, as much as the number's font needs.
            opt.rect.setRight(opt.rect.right() - qMax(kDigitWidth * count.size(), countWidth(count)));
        }
    }

    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The row's background, selection included, runs on under the number.
    if (!count.isEmpty()) {
        whole.text.clear();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &whole, painter, widget);
    }
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (count.isEmpty())
        return;

    painter->save();
    QFont font(Custom::globalFontFamily());
    font.setPixelSize(kCountFontPixels);
    painter->setFont(font);
    QPalette palette = opt.palette;
    // On the selection the accent colour may be the selection's own: the
    // number takes the selection's text colour there.
    const bool selected = opt.state & QStyle::State_Selected;
    palette.setBrush(QPalette::All, QPalette::WindowText,
        Custom::getDataBaseColor(selected ? QStringLiteral("Skinkit_Selection_Font")
                                          : QStringLiteral("CommonColor_PushButton_Bottom_Border")));
    const QRect area(QPoint(opt.rect.left(), opt.rect.top()), QPoint(countRight, opt.rect.bottom()));
    style->drawItemText(
        painter, area, int(Qt::AlignRight | Qt::AlignVCenter), palette, true, count, QPalette::WindowText);
    painter->restore();
}
