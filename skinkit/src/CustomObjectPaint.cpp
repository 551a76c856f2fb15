// Painting of the skinned check boxes, radio buttons and push buttons, and
// their size hints.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <QWindow>

#include "CustomObjectData.h"
#include "skinkit/CustomCheckBox.h"
#include "skinkit/CustomObject.h"
#include "skinkit/CustomRadioButton.h"

namespace {

// Paints check boxes, radio buttons and push buttons from skin attributes, falls back to the
// widget's own style where the skin supplies no picture, and measures the controls for layouts.
// cDrawWidget chooses a routine by control type; the button routines turn the option's state flags
// into an item status and use it to look up image, font and colour. They also write into the
// caller's option (rectangle, palette, icon), and later steps read the changed values, so the
// order of steps matters. cSizeHint keeps its result in d_obj next to the text it was measured
// for.
QStyleOptionButton* buttonOption(QStyleOption* option)
{
    // The static_cast below checks nothing itself, so type and version are tested first. A null
    // option or one of another kind gives nullptr, and the callers stop there.
    if (!option || option->version < 1 || option->type != QStyleOption::SO_Button)
        return nullptr;
    return static_cast<QStyleOptionButton*>(option);
}

void setAllGroups(QPalette* palette, QPalette::ColorRole role, const QColor& color)
{
    // An invalid colour leaves the palette alone, and the text then appears in the option's own
    // colour.
    if (!color.isValid())
        return;
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette->setBrush(group, role, QBrush(color));
}

// A radio button has two states, so whatever is not Unchecked, PartiallyChecked included, counts
// as on. Widgets of other classes get a null string.
QString checkSelector(QWidget* widget, Qt::CheckState state)
{
    if (auto* box = qobject_cast<CustomCheckBox*>(widget))
        return box->cSuffixString(state);
    if (auto* radio = qobject_cast<CustomRadioButton*>(widget))
        return radio->cSuffixString(state != Qt::Unchecked);
    return QString();
}

} // namespace

void CustomObject::cDrawWidget(
    Custom::CustomWidgetType type, QPainter* painter, const QRect& rect, QStyleOption* option)
{
    if (!d_obj)
        return;
    QWidget* widget = d_obj->m_pWidget;
    switch (type) {
    case Custom::CheckBox:
    case Custom::RadioButton:
        cDrawCheckBox(type, painter, rect, option, widget);
        break;
    case Custom::PushButton:
        cDrawPushButton(type, painter, rect, option, widget);
        break;
    case Custom::ComboBox:
        cDrawComboBox(type, painter, rect, option, widget);
        break;
    case Custom::Slider:
    case Custom::DotSlider:
    case Custom::TwoHandleSlider:
    case Custom::ProcessSlider:
        cDrawSlider(type, painter, rect, option, widget);
        break;
    default:
        // Types without a branch above get a plain box in its Normal look, whatever state the
        // option carries.
        cDrawBackground(painter, rect, Custom::Normal, QStringList());
        cDrawBorder(painter, rect, Custom::Normal, QStringList());
        break;
    }
}

void CustomObject::cDrawCheckBox(Custom::CustomWidgetType type, QPainter* painter, const QRect& rect,
    QStyleOption* option, QWidget* widget)
{
    QStyleOptionButton* button = buttonOption(option);
    if (!button || !painter || !widget)
        return;
    const Custom::ItemStatus status = cGetItemStatus(button->state);
    // State_On is tested before State_Off. An option with neither flag means a partly checked box,
    // which Qt marks with State_NoChange.
    const Qt::CheckState checkState = (button->state & QStyle::State_On) ? Qt::Checked
        : (button->state & QStyle::State_Off)                            ? Qt::Unchecked
                                                                         : Qt::PartiallyChecked;
    const QString selector = checkSelector(widget, checkState);
    button->rect = rect;
    const QFont font = cFont(status);
    // Setting a font makes the widget update itself, so doing it without this comparison would let
    // one paint ask for the next.
    if (widget->font() != font)
        widget->setFont(font);

    // The copy receives the small indicator rectangle, while the option itself keeps the full one
    // for placing the label.
    QStyleOptionButton copy(*button);
    const Qt::Alignment alignment
        = button->text.isEmpty() ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
    QStyle* style = widget->style();
    const QString imagePath = cBackgroundImage(status, QStringList { selector });
    if (imagePath.isEmpty()) {
        const QRect indicator = style->subElementRect(
            type == Custom::CheckBox ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, button,
            widget);
        copy.rect = QStyle::alignedRect(button->direction, alignment, indicator.size(), rect);
        style->proxy()->drawPrimitive(
            type == Custom::CheckBox ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton, &copy,
            painter, widget);
    } else {
        const QImage image = skinImage(imagePath);
        copy.rect = QStyle::alignedRect(button->direction, alignment, image.size(), rect);
        painter->drawImage(copy.rect.topLeft(), image);
    }

    if (button->text.isEmpty())
        return;
    // copy.rect is already mirrored for right-to-left layouts. visualRect turns it back into
    // left-to-right terms, the text area is computed there, and the second visualRect mirrors the
    // result. In a box 100 wide at x 0 with a 16 wide indicator, the text takes 26 to 99, or 0 to
    // 73 when mirrored.
    const QRect indicator = QStyle::visualRect(button->direction, button->rect, copy.rect);
    QRect textRect(indicator.left() + indicator.width() + 10, button->rect.top(),
        button->rect.width() - indicator.width() - 10, button->rect.height());
    textRect = QStyle::visualRect(button->direction, button->rect, textRect);
    int flags = int(QStyle::visualAlignment(button->direction, Qt::AlignLeft | Qt::AlignVCenter))
        | Qt::TextShowMnemonic;
    if (!style->styleHint(QStyle::SH_UnderlineShortcut, button, widget))
        flags |= Qt::TextHideMnemonic;
    setAllGroups(&button->palette, QPalette::WindowText, cFontColor(status));
    style->proxy()->drawItemText(painter, textRect, flags, button->palette,
        button->state & QStyle::State_Enabled, button->text, QPalette::WindowText);
}

void CustomObject::cDrawPushButton(
    Custom::CustomWidgetType, QPainter* painter, const QRect& rect, QStyleOption* option, QWidget* widget)
{
    QStyleOptionButton* button = buttonOption(option);
    if (!button || !painter || !widget || !widget->style())
        return;
    QStyle* style = widget->style();
    const Custom::ItemStatus status = cGetItemStatus(button->state);
    // Both calls run before the test, so a border is painted on top of a background too. The
    // style's bevel appears when both report false.
    const bool background = cDrawBackground(painter, rect, status, QStringList());
    const bool border = cDrawBorder(painter, rect, status, QStringList());
    if (!background && !border)
        style->proxy()->drawControl(QStyle::CE_PushButtonBevel, button, painter, widget);

    const QString iconPath = cAttributeValue(QStringLiteral("Icon"), status);
    if (!iconPath.isEmpty())
        button->icon = QIcon(iconPath);
    const QString iconAlign = cAttributeValue(QStringLiteral("IconAlignment"));

    button->rect = button->rect.adjusted(1, 1, -1, -1);
    QRect textRect = button->rect;
    // The attribute is read as a decimal number of Qt alignment bits, for example "32" for
    // AlignTop; text that is not a number gives 0. The centre bits are set as well, so the layout
    // below has to test the Left, Right, Top and Bottom bits.
    int flags = int(iconAlign.toUInt()) | Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (iconAlign.isEmpty())
        flags |= button->icon.isNull() ? Qt::AlignHCenter : Qt::AlignLeft;
    if (!style->styleHint(QStyle::SH_UnderlineShortcut, button, widget))
        flags |= Qt::TextHideMnemonic;

    QFont textFont;
    textFont.setFamily(cFontFamily(status));
    // Without a positive size the font keeps its default one, as QFont refuses pixel sizes of zero
    // or less.
    const int pixelSize = cFontSize(status);
    if (pixelSize > 0)
        textFont.setPixelSize(pixelSize);
    // Colour, metrics and painter font must be in place before cDrawContent, which receives the
    // same option and painter and may finish the job by returning true.
    setAllGroups(&button->palette, QPalette::ButtonText, cFontColor(status));
    button->fontMetrics = QFontMetrics(textFont);
    painter->setFont(textFont);

    if (cDrawContent(painter, option))
        return;

    const bool shifted = button->state & (QStyle::State_On | QStyle::State_Sunken);
    const QPoint shift = shifted
        ? QPoint(style->pixelMetric(QStyle::PM_ButtonShiftHorizontal, button, widget),
            style->pixelMetric(QStyle::PM_ButtonShiftVertical, button, widget))
        : QPoint();
    if (!button->icon.isNull()) {
        const QIcon::Mode mode = !(button->state & QStyle::State_Enabled) ? QIcon::Disabled
            : (button->state & QStyle::State_HasFocus)                    ? QIcon::Active
                                                                          : QIcon::Normal;
        const QIcon::State iconState = (button->state & QStyle::State_On) ? QIcon::On : QIcon::Off;
        const QPixmap pixmap
            = button->icon.pixmap(widget->window()->windowHandle(), button->iconSize, mode, iconState);
        // Pixmaps are measured in device pixels. Dividing by the ratio gives layout units: 32
        // pixels at ratio 2 take up 16.
        const int pw = int(pixmap.width() / pixmap.devicePixelRatio());
        const int ph = int(pixmap.height() / pixmap.devicePixelRatio());
        int labelWidth = pw;
        int labelHeight = ph;
        if (!button->text.isEmpty()) {
            const QRect br = QFontMetrics(textFont).boundingRect(button->text);
            // Beside the icon the text adds to the width: text 40 and icon 16 give 40 + 4 + 16 =
            // 60. Above or below it adds to the height.
            if (flags & (Qt::AlignLeft | Qt::AlignRight)) {
                labelWidth = br.width() + 4 + pw;
                labelHeight = ph;
            } else {
                labelWidth = pw;
                labelHeight = br.height() + 4 + ph;
            }
        }
        // Centres icon and text as one block. A 100 x 30 button leaves (1, 1, 98, 28); a 60 x 16
        // block then gets top 1 + 12 / 2 = 7 and, below, left 1 + 38 / 2 = 20.
        textRect.setTop(textRect.top() + (textRect.height() - labelHeight) / 2);
        textRect.setBottom(textRect.top() + labelHeight - 1);
        QRect iconRect(0, textRect.top() + (labelHeight - ph) / 2, pw, ph);
        textRect.setLeft(textRect.left() + (textRect.width() - labelWidth) / 2);
        if (flags & Qt::AlignLeft) {
            // With the block at 20 and a 16 wide icon, the icon starts at 22 and the text at 22 +
            // 16 + 4 = 42.
            iconRect.moveLeft(textRect.left() + 2);
            textRect.setLeft(iconRect.left() + pw + 4);
            textRect.setWidth(labelWidth);
            flags = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (flags & Qt::AlignRight) {
            iconRect.moveLeft(textRect.left() + labelWidth - pw);
            textRect.setRight(iconRect.left() - 4);
            flags = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (flags & Qt::AlignTop) {
            iconRect.moveLeft(textRect.left() + (labelWidth - pw) / 2);
            iconRect.moveTop(textRect.top() + 2);
            textRect.setTop(iconRect.top() + ph);
            textRect.setHeight(labelHeight);
            // In this layout the block is no wider than the icon, so the text gets nearly the full
            // button width and is centred in that.
            textRect.setLeft(2);
            textRect.setRight(button->rect.right() - button->rect.left() - 2);
            flags = Qt::AlignHCenter | Qt::AlignTop;
        } else if (flags & Qt::AlignBottom) {
            iconRect.moveLeft(textRect.left() + (labelWidth - pw) / 2);
            // For a block top of 11, icon height 32 and text height 12, the block is 48 high, the
            // icon starts at 11 + 48 - 32 = 27 and the text area ends at 23.
            iconRect.moveTop(textRect.top() + labelHeight - ph);
            textRect.setBottom(iconRect.top() - 4);
            textRect.setLeft(2);
            textRect.setRight(button->rect.right() - button->rect.left() - 2);
            flags = Qt::AlignHCenter | Qt::AlignTop;
        } else {
            iconRect.moveLeft(textRect.left() + 2);
            textRect.setLeft(iconRect.left() + pw + 4);
            textRect.setWidth(labelWidth);
            flags = Qt::AlignLeft | Qt::AlignVCenter;
        }
        // Icon and label are moved by the same shift, so they stay together while the button is
        // pressed or checked.
        iconRect.translate(shift);
        painter->drawPixmap(iconRect, pixmap);
    }
    if (!button->text.isEmpty()) {
        textRect.translate(shift);
        style->proxy()->drawItemText(painter, textRect, flags, button->palette,
            button->state & QStyle::State_Enabled, button->text, QPalette::ButtonText);
    }
}

QSize CustomObject::cSizeHint(QStyleOption* option) const
{
    if (!option || !d_obj)
        return QSize(-1, -1);
    d_obj->initData();
    QWidget* widget = d_obj->m_pWidget;
    if (!widget)
        return d_obj->m_sizeHint;

    auto* checkBox = qobject_cast<CustomCheckBox*>(widget);
    auto* radio = qobject_cast<CustomRadioButton*>(widget);
    if (checkBox || radio) {
        const QString text = checkBox ? checkBox->text() : radio->text();
        const QString selector = checkBox ? checkBox->cSuffixString(checkBox->checkState())
                                          : radio->cSuffixString(radio->isChecked());
        // The stored hint is matched by text alone. After a change of font, icon or image it stays
        // in use until the text changes or m_sizeHint is made negative.
        if (d_obj->m_strSizeHintText == text && d_obj->m_sizeHint.width() >= 0
            && d_obj->m_sizeHint.height() >= 0)
            return d_obj->m_sizeHint;
        QStyleOptionButton* button = buttonOption(option);
        if (!button)
            return QSize(-1, -1);
        // Polishing may change the font, so it has to come before widget->font() is measured.
        widget->ensurePolished();
        const Custom::ItemStatus status = cGetItemStatus(button->state);
        const QSize textSize
            = widget->style()
                  ->itemTextRect(QFontMetrics(widget->font()), QRect(), Qt::TextShowMnemonic, false, text)
                  .size();
        int w = textSize.width();
        int h = textSize.height();
        if (!button->icon.isNull()) {
            h = qMax(h, button->iconSize.height());
            w += button->iconSize.width() + 4;
        }
        const QString imagePath = cBackgroundImage(status, QStringList { selector });
        QSize size;
        if (imagePath.isEmpty()) {
            size = widget->style()
                       ->sizeFromContents(QStyle::CT_CheckBox, button, QSize(w, h), widget)
                       .expandedTo(QApplication::globalStrut());
            size.rwidth() += 6;
        } else {
            const QSize image = skinImage(imagePath).size();
            // The 10 matches the gap that cDrawCheckBox leaves after the image. Text 60 x 14 with
            // a 16 x 16 image gives 86 x 16.
            const int spacing = (!button->icon.isNull() || !button->text.isEmpty()) ? 10 : 0;
            size = QSize(w + spacing + image.width(), qMax(h, image.height()));
        }
        d_obj->m_strSizeHintText = text;
        d_obj->m_sizeHint = size;
        return size;
    }

    if (auto* push = qobject_cast<QPushButton*>(widget)) {
        const QString text = push->text();
        if (d_obj->m_strSizeHintText == text && d_obj->m_sizeHint.width() >= 0
            && d_obj->m_sizeHint.height() >= 0)
            return d_obj->m_sizeHint;
        // A button skinned with a picture takes the picture's size, background before border. An
        // image that did not load measures 0 x 0, fails the test below and leads on to the text
        // measurement.
        if (cHasParameter(Custom::DrawBackgroundImage))
            d_obj->m_sizeHint = skinImage(cBackgroundImage(Custom::Normal)).size();
        else if (cHasParameter(Custom::DrawBorderImage))
            d_obj->m_sizeHint = skinImage(cBorderImage(Custom::Normal)).size();
        if (d_obj->m_sizeHint.width() > 0 && d_obj->m_sizeHint.height() > 0)
            return d_obj->m_sizeHint;
        widget->ensurePolished();
        QStyleOptionButton* button = buttonOption(option);
        if (!button)
            return d_obj->m_sizeHint;
        int w = 0;
        int h = 0;
        if (!push->icon().isNull()) {
            w = button->iconSize.width() + 4;
            h = qMax(button->iconSize.height(), 0);
        }
        // An empty label is measured as "XXXX", so a button with neither text nor icon still gets
        // a usable size. An icon makes w and h nonzero and that measurement is then ignored: a 16
        // x 16 icon gives 20 x 16 and a hint of 30 x 22.
        const QString s = text.isEmpty() ? QStringLiteral("XXXX") : text;
        const QSize sz = QFontMetrics(cFont(Custom::Normal)).size(Qt::TextShowMnemonic, s);
        if (!text.isEmpty() || w == 0)
            w += sz.width();
        if (!text.isEmpty() || h == 0)
            h = qMax(h, sz.height());
        // A style may derive the menu indicator from the option's rectangle, so the content size
        // is stored there before pixelMetric is asked.
        button->rect.setSize(QSize(w, h));
        if (push->menu())
            w += widget->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, button, widget);
        d_obj->m_sizeHint = QSize(w + 10, h + 6);
        d_obj->m_strSizeHintText = text;
        return d_obj->m_sizeHint;
    }
    return d_obj->m_sizeHint;
}
