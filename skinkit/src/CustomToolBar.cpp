#include "skinkit/CustomToolBar.h"

#include <QHBoxLayout>

#include "skinkit/CustomComboBox.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomLineWidget.h"
#include "skinkit/CustomPushButton.h"

class CustomToolBarPrivate {
public:
    CustomToolBar* q_ptr = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
};

CustomToolBar::CustomToolBar(QWidget* parent)
    : CustomWidget(parent)
    , d(new CustomToolBarPrivate)
{
    d->q_ptr = this;
    initUI();
}

CustomToolBar::~CustomToolBar()
{
    delete d;
}

void CustomToolBar::initUI()
{
    d->m_pLayout = new QHBoxLayout;
    d->m_pLayout->setContentsMargins(0, 0, 0, 0);
    d->m_pLayout->setSpacing(0);
    setLayout(d->m_pLayout);
}

CustomPushButton* CustomToolBar::cAddButton(CustomPushButton* button)
{
    if (!button)
        button = new CustomPushButton(this, CustomPushButton::Default);
    d->m_pLayout->addWidget(button);
    return button;
}

CustomLabel* CustomToolBar::cAddLabel(CustomLabel* label)
{
    if (!label)
        label = new CustomLabel(this);
    d->m_pLayout->addWidget(label);
    return label;
}

CustomComboBox* CustomToolBar::cAddCommBox(CustomComboBox* comboBox)
{
    if (!comboBox)
        comboBox = new CustomComboBox(this, CustomComboBox::DarkBlack, false);
    d->m_pLayout->addWidget(comboBox);
    return comboBox;
}

void CustomToolBar::cAddSpacing(int pixels)
{
    d->m_pLayout->addSpacing(pixels);
}

void CustomToolBar::cAddEnd()
{
    d->m_pLayout->addStretch(0);
}

CustomLineWidget* CustomToolBar::cAddSeperator()
{
    auto* line = new CustomLineWidget(this);
    line->cSetLineType(CustomLineWidget::Vertical);
    line->cSetBackgroundColor(QStringLiteral("DB_COLOR_Custom_ToolBar_Background"), Custom::Normal);
    line->cSetIsDottedLine(true);
    line->setFixedSize(1, 18);
    d->m_pLayout->addWidget(line);
    return line;
}

void CustomToolBar::cClear()
{
    while (QLayoutItem* item = d->m_pLayout->takeAt(0))
        delete item;
    delete d->m_pLayout;
    d->m_pLayout = nullptr;
    initUI();
}
