#include "MultiAlarmItemWidget.h"

#include "TempAlarmValue.h"
#include "TempRegionTitle.h"

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomLineWidget.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <initializer_list>
#include <new>

namespace {

const QString kLabelFont = QStringLiteral("DB_COLOR_TestTemperature_AlarmItemWidget_Label_Font");
const QString kComboFont = QStringLiteral("DB_COLOR_TestTemperature_AlarmItemWidget_ComboBox_Font");

void styleLabel(CustomLabel* label)
{
    label->setFixedHeight(32);
    label->cSetFontSize(14, Custom::Normal);
    label->cSetFontColor(kLabelFont, Custom::Normal);
}

void styleCombo(CustomComboBox* box)
{
    box->cSetFontSize(14, Custom::Normal);
    box->cSetFontColor(kComboFont, Custom::Normal);
}

QHBoxLayout* plainRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

// The slot of the box's current item, -1 when the box is empty.
int currentSlot(const CustomComboBox* box)
{
    return box->count() == 0 ? -1 : box->currentData().toInt();
}

} // namespace

MultiAlarmItemWidget::MultiAlarmItemWidget(int nRow, QWidget* parent)
    : QWidget(parent)
    , m_nRow(nRow)
{
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    UpdateWidgetText();
    OnCheckStateChanged(0);
}

MultiAlarmItemWidget::~MultiAlarmItemWidget()
{
    Release();
}

void MultiAlarmItemWidget::Release()
{
}

bool MultiAlarmItemWidget::InitWidget()
{
    if (!InitCtrl() || !InitSignals() || !InitLayout()) {
        Release();
        return false;
    }
    return true;
}

bool MultiAlarmItemWidget::InitCtrl()
{
    m_pTitleLabel = new (std::nothrow) CustomLabel(this);
    m_pEnableCheckBox = new (std::nothrow) CustomCheckBox(this, CustomCheckBox::GraySwitch);
    m_pRegionOneLabel = new (std::nothrow) CustomLabel(this);
    m_pRegionOneComboBox = new (std::nothrow) CustomComboBox(this, CustomComboBox::GrayWhite, false);
    m_pRegionTwoLabel = new (std::nothrow) CustomLabel(this);
    m_pRegionTwoComboBox = new (std::nothrow) CustomComboBox(this, CustomComboBox::GrayWhite, false);
    m_pSourceComboBox = new (std::nothrow) CustomComboBox(this, CustomComboBox::GrayWhite, false);
    m_pConditionComboBox = new (std::nothrow) CustomComboBox(this, CustomComboBox::GrayWhite, false);
    m_pReferenceLineEdit = new (std::nothrow) CustomLineEdit(this, CustomLineEdit::GrayWhite);
    if (!m_pTitleLabel || !m_pEnableCheckBox || !m_pRegionOneLabel || !m_pRegionOneComboBox
        || !m_pRegionTwoLabel || !m_pRegionTwoComboBox || !m_pSourceComboBox || !m_pConditionComboBox
        || !m_pReferenceLineEdit)
        return false;

    // Named for the tests and the text-fit report.
    m_pTitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    m_pEnableCheckBox->setObjectName(QStringLiteral("EnableCheckBox"));
    m_pRegionOneLabel->setObjectName(QStringLiteral("RegionOneLabel"));
    m_pRegionOneComboBox->setObjectName(QStringLiteral("RegionOneComboBox"));
    m_pRegionTwoLabel->setObjectName(QStringLiteral("RegionTwoLabel"));
    m_pRegionTwoComboBox->setObjectName(QStringLiteral("RegionTwoComboBox"));
    m_pSourceComboBox->setObjectName(QStringLiteral("SourceComboBox"));
    m_pConditionComboBox->setObjectName(QStringLiteral("ConditionComboBox"));
    m_pReferenceLineEdit->setObjectName(QStringLiteral("ReferenceLineEdit"));

    styleLabel(m_pTitleLabel);
    styleLabel(m_pRegionOneLabel);
    m_pRegionOneComboBox->setFixedHeight(30);
    styleCombo(m_pRegionOneComboBox);
    styleLabel(m_pRegionTwoLabel);
    m_pRegionTwoComboBox->setFixedHeight(30);
    styleCombo(m_pRegionTwoComboBox);
    m_pSourceComboBox->setFixedSize(101, 30);
    styleCombo(m_pSourceComboBox);
    m_pConditionComboBox->setFixedSize(70, 30);
    styleCombo(m_pConditionComboBox);
    m_pConditionComboBox->addItem(QStringLiteral(">"), 0);
    m_pConditionComboBox->addItem(QStringLiteral("<"), 1);
    m_pReferenceLineEdit->setFixedHeight(30);
    m_pReferenceLineEdit->setText(QStringLiteral("0.0"));
    return true;
}

bool MultiAlarmItemWidget::InitSignals()
{
    return connect(
               m_pEnableCheckBox, &QCheckBox::stateChanged, this, &MultiAlarmItemWidget::OnCheckStateChanged)
        && connect(m_pReferenceLineEdit, &QLineEdit::editingFinished, this,
            &MultiAlarmItemWidget::OnEditingFinished);
}

bool MultiAlarmItemWidget::InitLayout()
{
    m_pGridLayout = new QGridLayout;
    m_pGridLayout->setContentsMargins(0, 0, 0, 0);
    m_pGridLayout->setSpacing(0);
    m_pGridLayout->setColumnMinimumWidth(0, 124);
    m_pGridLayout->setColumnMinimumWidth(1, 162);
    for (int row = 0; row < 4; ++row)
        m_pGridLayout->setRowMinimumHeight(row, 38);

    m_pGridLayout->addWidget(m_pTitleLabel, 0, 0);
    m_pGridLayout->addWidget(m_pEnableCheckBox, 0, 1, Qt::AlignLeft);

    QHBoxLayout* one = plainRow();
    one->addWidget(m_pRegionOneComboBox);
    one->addSpacing(25);
    m_pGridLayout->addWidget(m_pRegionOneLabel, 1, 0);
    m_pGridLayout->addLayout(one, 1, 1);

    QHBoxLayout* two = plainRow();
    two->addWidget(m_pRegionTwoComboBox);
    two->addSpacing(25);
    m_pGridLayout->addWidget(m_pRegionTwoLabel, 2, 0);
    m_pGridLayout->addLayout(two, 2, 1);

    QHBoxLayout* reference = plainRow();
    reference->addWidget(m_pConditionComboBox);
    reference->addSpacing(6);
    reference->addWidget(m_pReferenceLineEdit);
    reference->addSpacing(25);
    m_pGridLayout->addWidget(m_pSourceComboBox, 3, 0);
    m_pGridLayout->addLayout(reference, 3, 1);

    auto* line = new CustomLineWidget(this);
    line->cSetLineType(CustomLineWidget::Horizontal);
    line->setFixedHeight(1);
    line->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_TestTemperature_AlarmItemWidget_SeparatorLine"), Custom::Normal);
    QHBoxLayout* separator = plainRow();
    separator->addSpacing(25);
    separator->addWidget(line, 132);
    separator->addSpacing(25);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(m_pGridLayout);
    layout->addLayout(separator);
    layout->addStretch();
    return true;
}

void MultiAlarmItemWidget::UpdateWidgetText()
{
    m_pTitleLabel->setText(QStringLiteral("%1%2").arg(tr("Rule")).arg(m_nRow));
    m_pRegionOneLabel->setText(tr("Region Index 1"));
    m_pRegionTwoLabel->setText(tr("Region Index 2"));
    m_pSourceComboBox->clear();
    m_pSourceComboBox->addItem(tr("Maximum"), 0);
    m_pSourceComboBox->addItem(tr("Minimum"), 1);
    m_pSourceComboBox->addItem(tr("Average"), 2);
    m_pSourceComboBox->addItem(tr("Variation"), 3);
}

void MultiAlarmItemWidget::OnCheckStateChanged(int nState)
{
    const bool on = nState != 0;
    for (QWidget* w :
        std::initializer_list<QWidget*> { m_pRegionOneLabel, m_pRegionOneComboBox, m_pRegionTwoLabel,
            m_pRegionTwoComboBox, m_pSourceComboBox, m_pConditionComboBox, m_pReferenceLineEdit })
        w->setVisible(on);
    for (int row = 1; row < 4; ++row)
        m_pGridLayout->setRowMinimumHeight(row, on ? 38 : 0);
    emit SigChangeHeight(m_nRow, on);
}

void MultiAlarmItemWidget::OnEditingFinished()
{
    auto* edit = qobject_cast<CustomLineEdit*>(sender());
    if (!edit)
        return;
    const float v
        = TempAlarmValue::clamp(TempAlarmValue::read(edit->text()), m_fReferenceMax, m_fReferenceMin);
    const bool blocked = edit->blockSignals(true);
    edit->setText(TempAlarmValue::text(v));
    edit->blockSignals(blocked);
}

void MultiAlarmItemWidget::UpdateROIOption(QVector<int>& vecROI)
{
    const int prevOne = currentSlot(m_pRegionOneComboBox);
    const int prevTwo = currentSlot(m_pRegionTwoComboBox);
    m_pRegionOneComboBox->clear();
    m_pRegionTwoComboBox->clear();
    if (vecROI.isEmpty())
        return;
    for (int slot : vecROI) {
        m_pRegionOneComboBox->addItem(GetTitleContent(slot), slot);
        m_pRegionTwoComboBox->addItem(GetTitleContent(slot), slot);
    }
    const int atOne = vecROI.lastIndexOf(prevOne);
    if (atOne >= 0)
        m_pRegionOneComboBox->setCurrentIndex(atOne);
    const int atTwo = vecROI.lastIndexOf(prevTwo);
    if (atTwo >= 0)
        m_pRegionTwoComboBox->setCurrentIndex(atTwo);
}

void MultiAlarmItemWidget::SetAlarmParam(MultiAlarmRowParam* pParam)
{
    if (!pParam) {
        m_pEnableCheckBox->setChecked(false);
        return;
    }
    m_pEnableCheckBox->setChecked(pParam->bEnable);
    // A title the box does not offer (the empty title of region -1, or a
    // region no longer in use) leaves the box on its item.
    const int one = m_pRegionOneComboBox->findText(GetTitleContent(pParam->nRegionOne));
    if (one >= 0)
        m_pRegionOneComboBox->setCurrentIndex(one);
    const int two = m_pRegionTwoComboBox->findText(GetTitleContent(pParam->nRegionTwo));
    if (two >= 0)
        m_pRegionTwoComboBox->setCurrentIndex(two);
    TempAlarmValue::selectIndex(m_pSourceComboBox, pParam->nAlarmSource);
    TempAlarmValue::selectIndex(m_pConditionComboBox, pParam->nAlarmCondition);
    m_fReferenceMax = pParam->stAlarmReference.fMax;
    m_fReferenceMin = pParam->stAlarmReference.fMin;
    m_pReferenceLineEdit->setText(TempAlarmValue::text(pParam->stAlarmReference.fCurValue));
    m_pReferenceLineEdit->setToolTip(
        tr("Min:%1; Max:%2;")
            .arg(TempAlarmValue::text(m_fReferenceMin), TempAlarmValue::text(m_fReferenceMax)));
}

void MultiAlarmItemWidget::GetAlarmParam(MultiAlarmRowParam* pParam)
{
    if (!pParam)
        return;
    pParam->bEnable = m_pEnableCheckBox->isChecked();
    // An empty box names no region: -1, which the camera is sent as 0 (none);
    // 0 would be region 0, written as 1, a real region.
    pParam->nRegionOne = currentSlot(m_pRegionOneComboBox);
    pParam->nRegionTwo = currentSlot(m_pRegionTwoComboBox);
    pParam->nAlarmSource = m_pSourceComboBox->currentIndex();
    pParam->nAlarmCondition = m_pConditionComboBox->currentIndex();
    pParam->stAlarmReference.fCurValue = TempAlarmValue::read(m_pReferenceLineEdit->text());
}
