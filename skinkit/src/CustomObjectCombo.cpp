// Painting of the closed skinned combo box.
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "CustomObjectData.h"
#include "skinkit/CustomObject.h"

static const QString s_strDownArrow = QStringLiteral("down-arrow");

void CustomObject::cDrawComboBox(
    Custom::CustomWidgetType, QPainter* painter, const QRect& rect, QStyleOption* option, QWidget* widget)
{
    // The static_cast below checks nothing at run time, so the option's type and version are
    // tested here.
    if (!option || option->version < 1 || option->type != QStyleOption::SO_ComboBox || !painter || !widget)
        return;
    auto* combo = static_cast<QStyleOptionComboBox*>(option);
    QStyle* style = widget->style();
    const Custom::ItemStatus status = cGetItemStatus(combo->state);
    // With QPalette::NoRole, drawItemText uses the painter's pen, so the skin's text colour goes
    // there first.
    painter->setPen(cFontColor(status));
    const bool background = cDrawBackground(painter, rect, status, QStringList());
    const bool border = cDrawBorder(painter, rect, status, QStringList());
    // The style draws the frame only when the skin claims neither; a zero-width border still
    // counts as claimed.
    if (!background && !border) {
        style->drawComplexControl(QStyle::CC_ComboBox, combo, painter, widget);
    } else {
        const QStringList arrow { s_strDownArrow };
        const QImage image = skinImage(cBackgroundImage(status, arrow));
        // A 16 by 16 arrow in a 120 by 24 rect at the origin lands at (104, 8).
        const QRect arrowRect
            = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignRight | Qt::AlignBottom, image.size(), rect);
        cDrawBackground(painter, arrowRect, status, arrow);
        cDrawBorder(painter, arrowRect, status, arrow);
    }
    const QRect edit
        = style->subControlRect(QStyle::CC_ComboBox, combo, QStyle::SC_ComboBoxEditField, widget);
    // Only the width of edit is used: with left 0 and width 100 the text may cover columns 7 to
    // 99.
    const QRect clip(
        QPoint(rect.left() + 7, 0), QPoint(rect.left() + edit.width() - 1, widget->height() - 1));
    painter->setClipRect(clip);
    // An editable combo shows its text in its own line edit.
    if (!combo->currentText.isEmpty() && !combo->editable) {
        painter->setFont(widget->font());
        style->drawItemText(painter, clip.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
            combo->palette, combo->state & QStyle::State_Enabled, combo->currentText, QPalette::NoRole);
    }
}
