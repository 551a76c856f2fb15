/*
 * Makes the small styled controls that settings pages share and sets their common background. The
 * makers allocate without throwing and hand over a control parented to the caller's widget, so the
 * parent deletes it and the caller only has to test for null. Nothing is kept between calls.
 */
#include "VeskCfgPageLook.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomWidget.h>

#include <new>

namespace VeskCfgPageLook {

bool englishLayout()
{
    return VeskInterface::language() == QLatin1String("ENG");
}

CustomLabel* name(const QString& text, QWidget* parent)
{
    auto* label = new (std::nothrow) CustomLabel(text, parent);
    if (!label)
        return nullptr;
    label->cSetFontSize(14, Custom::Normal);
    label->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"), Custom::Normal);
    return label;
}

CustomLabel* title(const QString& text, QWidget* parent)
{
    auto* label = new (std::nothrow) CustomLabel(text, parent);
    if (!label)
        return nullptr;
    label->cSetFontSize(14, Custom::Normal);
    // font() returns a copy, so the changed weight has to be set back. It is read after the size
    // call so that the copy starts from the label's current font.
    QFont font = label->font();
    font.setWeight(75);
    label->setFont(font);
    return label;
}

CustomLabel* explanation(const QString& text, QWidget* parent)
{
    auto* label = new (std::nothrow) CustomLabel(text, parent);
    if (!label)
        return nullptr;
    label->cSetFontSize(12, Custom::Normal);
    label->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Label_Font_Light"), Custom::Normal);
    // Lets a long text break into several lines instead of widening the page.
    label->setWordWrap(true);
    return label;
}

CustomLineWidget* separator(QWidget* parent)
{
    auto* line = new (std::nothrow) CustomLineWidget(parent);
    if (!line)
        return nullptr;
    line->cSetLineType(CustomLineWidget::Horizontal);
    line->cSetBackgroundColor(QStringLiteral("DB_COLOR_CommonColor_SeparatorLine"), Custom::Normal);
    line->setFixedHeight(1);
    return line;
}

CustomCheckBox* onOff(QWidget* parent)
{
    return new (std::nothrow) CustomCheckBox(parent, CustomCheckBox::GraySwitch);
}

void pageBackground(QWidget* page)
{
    // A null pointer or a widget that is not a CustomWidget fails the cast and is left as it is.
    if (auto* custom = dynamic_cast<CustomWidget*>(page))
        custom->cSetBackgroundColor(
            QStringLiteral("DB_COLOR_QOptionsWidgetColor_Background"), Custom::Normal);
}

} // namespace VeskCfgPageLook
