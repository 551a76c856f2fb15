/*
 * Answers a few menu queries with fixed values and hands the others to QCommonStyle, so metrics
 * not listed keep their defaults.
 */
#include "CMenuStyle.h"

#include <QStyleOptionMenuItem>

int CMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_MenuHMargin:
        return 3;
    case PM_MenuVMargin:
        return 6;
    default:
        return QCommonStyle::pixelMetric(metric, option, widget);
    }
}

QSize CMenuStyle::sizeFromContents(
    ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const
{
    if (type == CT_MenuItem) {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // A separator grows from its own height, so 100 by 10 becomes 165 by 22. Other items, and
        // an option that fails the cast, get a fixed height of 30.
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator)
            return QSize(size.width() + 65, size.height() + 12);
        return QSize(size.width() + 65, 30);
    }
    return QCommonStyle::sizeFromContents(type, option, size, widget);
}

int CMenuStyle::styleHint(
    StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const
{
    // Lets disabled entries become the active one and makes the menu follow the mouse.
    if (hint == SH_Menu_AllowActiveAndDisabled || hint == SH_Menu_MouseTracking)
        return 1;
    return QCommonStyle::styleHint(hint, option, widget, returnData);
}
