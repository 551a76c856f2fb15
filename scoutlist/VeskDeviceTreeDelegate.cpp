#include "VeskDeviceTreeDelegate.h"

#include "VeskDeviceTreePrivate.h"

#include <scoutlist/VeskDeviceTree.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

VeskDeviceTreeDelegate::VeskDeviceTreeDelegate(VeskDeviceTree* tree)
    : QStyledItemDelegate(tree)
    , m_pTree(tree)
{
}

VeskDeviceTreeDelegate::~VeskDeviceTreeDelegate() = default;

void VeskDeviceTreeDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& viewOption, const QModelIndex& index) const
{
    QStyleOptionViewItem option(viewOption);
    initStyleOption(&option, index);
    if (!option.widget)
        return;
    VeskDeviceTreePrivate* d = m_pTree->d;
    CustomPushButton* button = d->rowButton(index);
    const int type = index.data(VeskDeviceTree::ItemTypeRole).toInt();
    const int iconAllowance = option.icon.isNull() ? 30 : 40;

    bool elide = false;
    if (!(option.state & QStyle::State_MouseOver)) {
        if (d->m_pProducerBtn->isVisibleTo(m_pTree)) {
            if (type == VeskDeviceTree::ItemGenTLRoot) {
                option.state |= QStyle::State_MouseOver;
                elide = true;
            }
        } else if (button && button->isVisibleTo(m_pTree)) {
            if (button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
                option.state |= QStyle::State_MouseOver;
                elide = true;
            } else {
                button->hide();
            }
        }
    } else if (m_pTree->rect().contains(m_pTree->mapFromGlobal(QCursor::pos())) && button) {
        const int h = option.rect.height();
        const int b = std::min(h, 32);
        button->move(option.rect.right() - 32, option.rect.top() + (h - b) / 2 + 7);
        if (!button->isVisibleTo(m_pTree)) {
            button->setFixedSize(35, b);
            m_pTree->setCurRightBtn(button, type == VeskDeviceTree::ItemGenTLRoot);
        }
        elide = true;
    } else {
        m_pTree->setCurRightBtn(nullptr, false);
    }

    if (elide) {
        const int width = option.rect.right() - option.rect.left() - iconAllowance - 34;
        option.text = option.fontMetrics.elidedText(option.text, Qt::ElideRight, width, 0);
    }
    if (index.column() == 0 && type >= VeskDeviceTree::ItemGigECamera
        && type <= VeskDeviceTree::ItemGenTLCamera)
        option.rect.setLeft(std::max(0, option.rect.left() - 20));

    m_pTree->style()->drawControl(QStyle::CE_ItemViewItem, &option, painter, m_pTree);

    if (index.data(VeskDeviceTree::ItemStayTopRole).toBool()) {
        option.rect.setLeft(0);
        const QBrush brush = Custom::getDataBaseColor(
            QStringLiteral("ScoutlistColor_VeskDeviceTreeDelegate_StayTopItemRole"), QRect());
        painter->fillRect(option.rect, brush.color());
    }
}

QSize VeskDeviceTreeDelegate::sizeHint(const QStyleOptionViewItem& viewOption, const QModelIndex& index) const
{
    const QVariant hint = index.data(Qt::SizeHintRole);
    if (hint.isValid()) {
        const QSize size = hint.toSize();
        if (size.isValid())
            return size;
    }
    QStyleOptionViewItem option(viewOption);
    initStyleOption(&option, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), widget);
}
