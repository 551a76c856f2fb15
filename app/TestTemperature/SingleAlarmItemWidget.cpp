/*
 * Shows one region's alarm rule as a switch with the fields that belong to it, and moves that rule
 * between a parameter record and the controls. SetAlarmParam fills the controls and stores the
 * record's limits; OnEditingFinished later holds typed numbers to those limits, and GetAlarmParam
 * copies the controls back. The switch drives the layout: its state change shows or hides the
 * fields, shrinks or restores their grid rows and reports the new state through SigChangeHeight.
 * Combo box positions are the values kept in the record, so the order of the items is part of the
 * data.
 */
#include "SingleAlarmItemWidget.h"

#include "TempAlarmValue.h"
#include "TempRegionTitle.h"

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomPushButton.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <new>

namespace {
const QString kLabelFont = QStringLiteral("DB_COLOR_TestTemperature_AlarmItemWidget_Label_Font");
const QString kComboFont = QStringLiteral("DB_COLOR_TestTemperature_AlarmItemWidget_ComboBox_Font");
} // namespace

SingleAlarmItemWidget::SingleAlarmItemWidget(int nRow, ROIActionType oType, QWidget* parent)
    : QWidget(parent)
    , m_nRow(nRow)
    , m_eActionType(oType)
{
    // On failure the QWidget base still deletes the children already made, although this class's
    // destructor does not run after the throw.
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    UpdateWidgetText();
    // A new check box is unchecked and sends no stateChanged, so the collapsed look is set by
    // hand. The call needs the grid that InitLayout makes. No outside object can be connected yet,
    // so the owner does not hear of this first state.
    OnCheckStateChanged(0);
}

SingleAlarmItemWidget::~SingleAlarmItemWidget()
{
    Release();
}

// Nothing to free by hand: the controls and layouts belong to this widget through Qt's parent
// ownership.
void SingleAlarmItemWidget::Release()
{
}

bool SingleAlarmItemWidget::InitWidget()
{
    // The order is fixed: connecting and laying out use the controls without a null test, which
    // only InitCtrl makes.
    if (!InitCtrl() || !InitSignals() || !InitLayout()) {
        Release();
        return false;
    }
    return true;
}

bool SingleAlarmItemWidget::InitCtrl()
{
    m_pTitleLabel = new (std::nothrow) CustomLabel(this);
    m_pEnableCheckBox = new (std::nothrow) CustomCheckBox(this, CustomCheckBox::GraySwitch);
    m_pPointTempLabel = new (std::nothrow) CustomLabel(this);
    m_pSourceComboBox = new (std::nothrow) CustomComboBox(this, CustomComboBox::GrayWhite, false);
    m_pConditionComboBox = new (std::nothrow) CustomComboBox(this, CustomComboBox::GrayWhite, false);
    m_pReferenceLineEdit = new (std::nothrow) CustomLineEdit(this, CustomLineEdit::GrayWhite);
    m_pRecoveryLabel = new (std::nothrow) CustomLabel(this);
    m_pRecoveryHelpButton = new (std::nothrow) CustomPushButton(this, CustomPushButton::Default);
    m_pRecoveryLineEdit = new (std::nothrow) CustomLineEdit(this, CustomLineEdit::GrayWhite);
    if (!m_pTitleLabel || !m_pEnableCheckBox || !m_pPointTempLabel || !m_pSourceComboBox
        || !m_pConditionComboBox || !m_pReferenceLineEdit || !m_pRecoveryLabel || !m_pRecoveryHelpButton
        || !m_pRecoveryLineEdit)
        return false;

    // Named for the tests and the text-fit report.
    m_pTitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    m_pEnableCheckBox->setObjectName(QStringLiteral("EnableCheckBox"));
    m_pPointTempLabel->setObjectName(QStringLiteral("PointTempLabel"));
    m_pSourceComboBox->setObjectName(QStringLiteral("SourceComboBox"));
    m_pConditionComboBox->setObjectName(QStringLiteral("ConditionComboBox"));
    m_pReferenceLineEdit->setObjectName(QStringLiteral("ReferenceLineEdit"));
    m_pRecoveryLabel->setObjectName(QStringLiteral("RecoveryLabel"));
    m_pRecoveryHelpButton->setObjectName(QStringLiteral("RecoveryHelpButton"));
    m_pRecoveryLineEdit->setObjectName(QStringLiteral("RecoveryLineEdit"));

    m_pTitleLabel->setFixedHeight(32);
    m_pTitleLabel->cSetFontSize(14, Custom::Normal);
    m_pTitleLabel->cSetFontColor(
        QStringLiteral("DB_COLOR_TestTemperature_AlarmItemWidget_Title_Font"), Custom::Normal);

    m_pPointTempLabel->setFixedHeight(32);
    m_pPointTempLabel->cSetFontSize(14, Custom::Normal);
    m_pPointTempLabel->cSetFontColor(kLabelFont, Custom::Normal);

    m_pSourceComboBox->setFixedSize(101, 30);
    m_pSourceComboBox->cSetFontSize(14, Custom::Normal);
    m_pSourceComboBox->cSetFontColor(kComboFont, Custom::Normal);

    m_pConditionComboBox->setFixedSize(70, 30);
    m_pConditionComboBox->cSetFontSize(14, Custom::Normal);
    m_pConditionComboBox->cSetFontColor(kComboFont, Custom::Normal);
    // GetAlarmParam stores the position in this list, so ">" must stay at 0 and "<" at 1 for
    // records to keep their meaning.
    m_pConditionComboBox->addItem(QStringLiteral(">"), 0);
    m_pConditionComboBox->addItem(QStringLiteral("<"), 1);

    m_pReferenceLineEdit->setFixedHeight(30);
    m_pReferenceLineEdit->setText(QStringLiteral("0.0"));

    m_pRecoveryLabel->setFixedHeight(32);
    m_pRecoveryLabel->cSetFontSize(14, Custom::Normal);
    m_pRecoveryLabel->cSetFontColor(kLabelFont, Custom::Normal);

    m_pRecoveryHelpButton->setFixedSize(14, 14);
    m_pRecoveryHelpButton->cSetBorderImage(
        QStringLiteral(":/Vesk/Temperature/icon_question_normal.png"), Custom::Normal);

    m_pRecoveryLineEdit->setFixedHeight(30);
    // The starting text equals the default lower limit of the tolerance, 1, so it is within range
    // before a record has been loaded.
    m_pRecoveryLineEdit->setText(QStringLiteral("1.0"));

    // A point has one temperature, so it names it instead of offering a choice.
    m_pPointTempLabel->setVisible(m_eActionType == ROI_ACTION_POINT);
    m_pSourceComboBox->setVisible(m_eActionType != ROI_ACTION_POINT);
    return true;
}

bool SingleAlarmItemWidget::InitSignals()
{
    // stateChanged also fires when code changes the box, so a record loaded by SetAlarmParam opens
    // or closes the row just as a click does. The two edits share a slot that picks the limits by
    // sender.
    return connect(
               m_pEnableCheckBox, &QCheckBox::stateChanged, this, &SingleAlarmItemWidget::OnCheckStateChanged)
        && connect(m_pReferenceLineEdit, &QLineEdit::editingFinished, this,
            &SingleAlarmItemWidget::OnEditingFinished)
        && connect(m_pRecoveryLineEdit, &QLineEdit::editingFinished, this,
            &SingleAlarmItemWidget::OnEditingFinished);
}

bool SingleAlarmItemWidget::InitLayout()
{
    // Made without a parent; the outer layout takes ownership when it is added below. The pointer
    // is kept because OnCheckStateChanged changes the row heights.
    m_pGridLayout = new QGridLayout;
    m_pGridLayout->setContentsMargins(0, 0, 0, 0);
    m_pGridLayout->setSpacing(0);
    m_pGridLayout->setColumnMinimumWidth(0, 124);
    m_pGridLayout->setColumnMinimumWidth(1, 162);
    // Three rows of 38 give the open grid a minimum height of 114. With the switch off, only the
    // title row keeps its 38.
    for (int row = 0; row < 3; ++row)
        m_pGridLayout->setRowMinimumHeight(row, 38);

    m_pGridLayout->addWidget(m_pTitleLabel, 0, 0);
    m_pGridLayout->addWidget(m_pEnableCheckBox, 0, 1, Qt::AlignLeft);

    // The label and the box share one cell. At most one of them is visible, and a hidden widget
    // takes no room in the layout.
    auto* source = new QHBoxLayout;
    source->setContentsMargins(0, 0, 0, 0);
    source->setSpacing(0);
    source->addWidget(m_pPointTempLabel);
    source->addWidget(m_pSourceComboBox);
    m_pGridLayout->addLayout(source, 1, 0, Qt::AlignLeft);

    auto* reference = new QHBoxLayout;
    reference->setContentsMargins(0, 0, 0, 0);
    reference->setSpacing(0);
    reference->addWidget(m_pConditionComboBox);
    reference->addSpacing(6);
    reference->addWidget(m_pReferenceLineEdit);
    reference->addSpacing(25);
    m_pGridLayout->addLayout(reference, 1, 1);

    auto* recoveryLabel = new QHBoxLayout;
    recoveryLabel->setContentsMargins(0, 0, 2, 0);
    recoveryLabel->setSpacing(0);
    recoveryLabel->addWidget(m_pRecoveryLabel);
    recoveryLabel->addSpacing(2);
    recoveryLabel->addWidget(m_pRecoveryHelpButton);
    m_pGridLayout->addLayout(recoveryLabel, 2, 0);

    auto* recovery = new QHBoxLayout;
    recovery->setContentsMargins(0, 0, 0, 0);
    recovery->setSpacing(0);
    recovery->addWidget(m_pRecoveryLineEdit);
    recovery->addSpacing(25);
    m_pGridLayout->addLayout(recovery, 2, 1);

    auto* line = new CustomLineWidget(this);
    line->cSetLineType(CustomLineWidget::Horizontal);
    line->setFixedHeight(1);
    line->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_TestTemperature_AlarmItemWidget_SeparatorLine"), Custom::Normal);
    auto* separator = new QHBoxLayout;
    separator->setContentsMargins(0, 0, 0, 0);
    separator->setSpacing(0);
    separator->addSpacing(25);
    // 132 is a stretch factor, not a width: as the only stretching item, the line fills whatever
    // lies between the two 25 pixel margins.
    separator->addWidget(line, 132);
    separator->addSpacing(25);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(m_pGridLayout);
    layout->addLayout(separator);
    // Takes up spare height, so the rows stay at the top when the widget is taller than its
    // content.
    layout->addStretch();
    return true;
}

void SingleAlarmItemWidget::UpdateWidgetText()
{
    m_pTitleLabel->setText(GetTitleContent(m_nRow));
    m_pPointTempLabel->setText(tr("Point Temp"));
    // Cleared first so that a repeated call does not add the four entries twice. Their order gives
    // the index stored as nAlarmSource: 0 maximum, 1 minimum, 2 average, 3 variation.
    m_pSourceComboBox->clear();
    m_pSourceComboBox->addItem(tr("Maximum"), 0);
    m_pSourceComboBox->addItem(tr("Minimum"), 1);
    m_pSourceComboBox->addItem(tr("Average"), 2);
    m_pSourceComboBox->addItem(tr("Variation"), 3);
    m_pRecoveryLabel->setText(tr("Tolerance Temp"));
    m_pRecoveryHelpButton->setToolTip(tr("Set the threshold of restoring alarm for the ROIs."));
}

void SingleAlarmItemWidget::OnCheckStateChanged(int nState)
{
    // Qt passes 0 for unchecked and 2 for checked; a partial state, 1, would count as on.
    const bool on = nState != 0;
    m_pPointTempLabel->setVisible(on && m_eActionType == ROI_ACTION_POINT);
    m_pSourceComboBox->setVisible(on && m_eActionType != ROI_ACTION_POINT);
    m_pConditionComboBox->setVisible(on);
    m_pReferenceLineEdit->setVisible(on);
    m_pRecoveryLabel->setVisible(on);
    m_pRecoveryHelpButton->setVisible(on);
    m_pRecoveryLineEdit->setVisible(on);
    // Hiding the fields is not enough, since an empty grid row keeps its minimum height; 0 lets
    // both rows collapse.
    m_pGridLayout->setRowMinimumHeight(1, on ? 38 : 0);
    m_pGridLayout->setRowMinimumHeight(2, on ? 38 : 0);
    // Sent last, so a listener that measures the row finds the fields and row heights already
    // changed.
    emit SigChangeHeight(m_nRow, on);
}

void SingleAlarmItemWidget::OnEditingFinished()
{
    // The sender decides which limits apply; a direct call has no sender and changes nothing.
    auto* edit = qobject_cast<CustomLineEdit*>(sender());
    if (!edit)
        return;
    // A text that is no number becomes 0 before the limits apply: with the default limits "abc"
    // ends as "0" in the reference edit but as "1" in the tolerance edit, and a reference of
    // "12000" becomes "10000".
    float v = TempAlarmValue::read(edit->text());
    if (edit == m_pReferenceLineEdit)
        v = TempAlarmValue::clamp(v, m_fReferenceMax, m_fReferenceMin);
    else if (edit == m_pRecoveryLineEdit)
        v = TempAlarmValue::clamp(v, m_fRecoveryMax, m_fRecoveryMin);
    // Keeps listeners from getting textChanged for the corrected text. The earlier blocking state
    // is put back rather than false, in case the edit was already blocked.
    const bool blocked = edit->blockSignals(true);
    edit->setText(TempAlarmValue::text(v));
    edit->blockSignals(blocked);
}

void SingleAlarmItemWidget::SetAlarmParam(TempRegionRowParam* pParam)
{
    if (!pParam)
        return;
    m_pEnableCheckBox->setChecked(pParam->bAlarm);
    // An index outside the box leaves the current choice as it is. For a point the source box is
    // hidden but still filled, so its index survives loading and storing.
    TempAlarmValue::selectIndex(m_pSourceComboBox, pParam->nAlarmSource);
    TempAlarmValue::selectIndex(m_pConditionComboBox, pParam->nAlarmCondition);

    m_fReferenceMax = pParam->stAlarmReference.fMax;
    m_fReferenceMin = pParam->stAlarmReference.fMin;
    // The record's value is shown as it came: setText does not emit editingFinished, so the new
    // limits act only once the user finishes an edit.
    m_pReferenceLineEdit->setText(TempAlarmValue::text(pParam->stAlarmReference.fCurValue));
    m_pReferenceLineEdit->setToolTip(
        tr("Min:%1; Max:%2;")
            .arg(TempAlarmValue::text(m_fReferenceMin), TempAlarmValue::text(m_fReferenceMax)));

    m_fRecoveryMax = pParam->stAlarmRecovery.fMax;
    m_fRecoveryMin = pParam->stAlarmRecovery.fMin;
    m_pRecoveryLineEdit->setText(TempAlarmValue::text(pParam->stAlarmRecovery.fCurValue));
    m_pRecoveryLineEdit->setToolTip(
        tr("Min:%1; Max:%2;")
            .arg(TempAlarmValue::text(m_fRecoveryMin), TempAlarmValue::text(m_fRecoveryMax)));
}

void SingleAlarmItemWidget::GetAlarmParam(TempRegionRowParam* pParam)
{
    if (!pParam)
        return;
    pParam->bAlarm = m_pEnableCheckBox->isChecked();
    pParam->nAlarmSource = m_pSourceComboBox->currentIndex();
    pParam->nAlarmCondition = m_pConditionComboBox->currentIndex();
    // The number comes from the displayed text, so it has at most six significant digits after
    // loading: 36.54321 is shown and stored as 36.5432.
    pParam->stAlarmReference.fCurValue = TempAlarmValue::read(m_pReferenceLineEdit->text());
    pParam->stAlarmRecovery.fCurValue = TempAlarmValue::read(m_pRecoveryLineEdit->text());
}
