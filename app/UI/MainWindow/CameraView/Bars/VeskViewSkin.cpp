/*
 * Wraps three chores of the bars: colouring a background through the palette, giving a button its
 * status pictures and sizing a widget to its text. The helpers keep no state, and each returns at
 * once for a null widget.
 */
#include "VeskViewSkin.h"

#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>

#include <QPalette>
#include <QRect>

namespace VeskViewSkin {

void fillBackground(QWidget* widget, const QString& colorKey)
{
    if (!widget)
        return;
    const QBrush brush = Custom::getDataBaseColor(colorKey, QRect());
    QPalette palette = widget->palette();
    // All three groups get the brush, so the colour stays when the window loses focus or the
    // widget is disabled.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setBrush(group, widget->backgroundRole(), brush);
    widget->setPalette(palette);
    // Without this flag Qt does not fill a child widget with its palette brush.
    widget->setAutoFillBackground(true);
}

void setPictures(CustomPushButton* button, const QString& normal, const QString& hover,
    const QString& pressed, const QString& disabled)
{
    if (!button)
        return;
    const struct {
        Custom::ItemStatus status;
        const QString& path;
    } pictures[] = {
        { Custom::Normal, normal },
        { Custom::Hover, hover },
        { Custom::Pressed, pressed },
        { Custom::Disabled, disabled },
    };
    for (const auto& p : pictures) {
        if (!p.path.isEmpty())
            button->cSetBackgroundImage(p.path, p.status);
    }
    button->update();
}

int fixWidthToText(QWidget* widget)
{
    if (!widget)
        return 0;
    // Shrunk first, so that the hint is not the width it had.
    widget->setFixedWidth(1);
    const int width = widget->sizeHint().width();
    widget->setFixedWidth(width);
    return width;
}

} // namespace VeskViewSkin
