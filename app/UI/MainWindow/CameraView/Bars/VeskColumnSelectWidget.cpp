#include "VeskColumnSelectWidget.h"

#include <QLocalCfg.h>

#include <skinkit/CustomCheckBox.h>

#include <QButtonGroup>
#include <QEvent>
#include <QVBoxLayout>

VeskColumnSelectWidget::VeskColumnSelectWidget(QWidget* parent)
    : CustomMainWindow(parent)
{
}

VeskColumnSelectWidget::~VeskColumnSelectWidget() = default;

bool VeskColumnSelectWidget::InitWidget(const QMargins& margins, int spacing)
{
    return InitCtrl() && InitLayout(margins, spacing) && InitSignals();
}

bool VeskColumnSelectWidget::InitCtrl()
{
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setExclusive(false);
    for (int i = 0; i < kBoxCount; ++i) {
        auto* box = new CustomCheckBox(this, CustomCheckBox::GrayWhite);
        box->setFixedHeight(30);
        box->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Mid_Black"));
        m_pButtonGroup->addButton(box, i);
        m_vecBoxes.append(box);
    }
    return true;
}

bool VeskColumnSelectWidget::InitLayout(const QMargins& margins, int spacing)
{
    auto* holder = new QWidget(this);
    m_pLayout = new QVBoxLayout(holder);
    m_pLayout->setContentsMargins(margins);
    if (spacing >= 0)
        m_pLayout->setSpacing(spacing);
    for (CustomCheckBox* box : qAsConst(m_vecBoxes))
        m_pLayout->addWidget(box);
    cSetCentralWidget(holder);
    return true;
}

bool VeskColumnSelectWidget::InitSignals()
{
    return bool(
        connect(m_pButtonGroup, &QButtonGroup::idClicked, this, &VeskColumnSelectWidget::OnBtnClicked));
}

CustomCheckBox* VeskColumnSelectWidget::columnBox(int index) const
{
    return index >= 0 && index < m_vecBoxes.size() ? m_vecBoxes.at(index) : nullptr;
}

void VeskColumnSelectWidget::LoadFromXmlFile()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg || m_vecBoxes.size() != kBoxCount)
        return;
    const int mask = storedMask(cfg);
    bool all = true;
    for (int i = 0; i < kColumnCount; ++i) {
        // Boxes of clear bits keep their state.
        if (mask & (1 << i))
            m_vecBoxes.at(i)->setChecked(true);
        else
            all = false;
    }
    m_vecBoxes.at(kAllBox)->setChecked(all);
}

void VeskColumnSelectWidget::SaveToXmlFile()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg || m_vecBoxes.size() != kBoxCount)
        return;
    int mask = 0;
    for (int i = 0; i < kColumnCount; ++i) {
        if (m_vecBoxes.at(i)->isChecked())
            mask |= 1 << i;
    }
    storeMask(cfg, mask);
}

void VeskColumnSelectWidget::OnBtnClicked(int nBtnIndex)
{
    if (nBtnIndex < 0 || nBtnIndex >= kBoxCount || m_vecBoxes.size() != kBoxCount)
        return;
    if (nBtnIndex == kAllBox) {
        const bool all = m_vecBoxes.at(kAllBox)->isChecked();
        for (int i = 0; i < kColumnCount; ++i)
            m_vecBoxes.at(i)->setChecked(all);
    } else {
        bool all = true;
        for (int i = 0; i < kColumnCount; ++i)
            all = all && m_vecBoxes.at(i)->isChecked();
        m_vecBoxes.at(kAllBox)->setChecked(all);
    }
    emit SigItemToggled(nBtnIndex, m_vecBoxes.at(nBtnIndex)->isChecked());
    SaveToXmlFile();
}

void VeskColumnSelectWidget::changeEvent(QEvent* event)
{
    CustomMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}
