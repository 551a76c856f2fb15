#include "VeskFeatureDrawWidget.h"

#include <skinkit/CustomPushButton.h>

#include <QEvent>
#include <QHBoxLayout>

namespace {

const QString kFontUp = QStringLiteral("DB_COLOR_VeskFeatureDrawWidgetColor_Btn_Font");
const QString kFontDown = QStringLiteral("DB_COLOR_CommonColor_Label_Font_White");
const QString kBackgroundUp = QStringLiteral("DB_COLOR_VeskFeatureDrawWidgetColor_Btn_Background");
const QString kBackgroundDown = QStringLiteral("DB_COLOR_CommonColor_PushButton_Background_Hover");

CustomPushButton* makeButton(QWidget* parent)
{
    auto* button = new CustomPushButton(parent, CustomPushButton::DarkBlack);
    button->setFixedSize(65, 30);
    button->cSetUserData(QStringLiteral("0"));
    button->cSetFontColor(kFontUp, Custom::Normal);
    button->cSetBackgroundColor(kBackgroundUp, Custom::Normal);
    return button;
}

} // namespace

VeskFeatureDrawWidget::VeskFeatureDrawWidget(int kind, QWidget* parent)
    : QWidget(parent)
    , m_nKind(kind)
{
    m_pEditBtn = makeButton(this);
    m_pReDrawBtn = makeButton(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pReDrawBtn);
    layout->addSpacing(8);
    layout->addWidget(m_pEditBtn);
    layout->addStretch();
    connect(m_pReDrawBtn, &QPushButton::clicked, this, [this] { onClicked(m_pReDrawBtn); });
    connect(m_pEditBtn, &QPushButton::clicked, this, [this] { onClicked(m_pEditBtn); });
    updateText();
}

bool VeskFeatureDrawWidget::isDown(const CustomPushButton* button)
{
    return button && button->cUserData().toInt() == 1;
}

void VeskFeatureDrawWidget::setEnableReDrawBtn(bool enable)
{
    m_pReDrawBtn->setEnabled(enable);
}

void VeskFeatureDrawWidget::setEnableEditBtn(bool enable)
{
    m_pEditBtn->setEnabled(enable);
}

void VeskFeatureDrawWidget::showDown(CustomPushButton* button, bool down)
{
    button->cSetFontColor(down ? kFontDown : kFontUp, Custom::Normal);
    button->cSetBackgroundColor(down ? kBackgroundDown : kBackgroundUp, Custom::Normal);
    button->cSetUserData(down ? QStringLiteral("1") : QStringLiteral("0"));
}

void VeskFeatureDrawWidget::setButtonChecked(bool down, int which)
{
    CustomPushButton* button = which != Button_ReDraw ? m_pEditBtn : m_pReDrawBtn;
    CustomPushButton* other = button == m_pEditBtn ? m_pReDrawBtn : m_pEditBtn;
    if (!button)
        return;
    showDown(button, down);
    if (down && other)
        showDown(other, false);
}

void VeskFeatureDrawWidget::onClicked(CustomPushButton* button)
{
    CustomPushButton* other = button == m_pEditBtn ? m_pReDrawBtn : m_pEditBtn;
    if (isDown(button))
        showDown(button, false);
    else if (isDown(other))
        return;
    else
        showDown(button, true);
    m_nPressed = isDown(m_pReDrawBtn) ? Button_ReDraw : isDown(m_pEditBtn) ? Button_Edit : Button_None;
    emit SigButtonClicked();
}

void VeskFeatureDrawWidget::updateText()
{
    m_pReDrawBtn->setText(tr("ReDraw"));
    m_pEditBtn->setText(tr("Edit"));
}

void VeskFeatureDrawWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateText();
}
