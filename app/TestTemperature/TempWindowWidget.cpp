#include "TempWindowWidget.h"

#include "TempAlarmValue.h"
#include "TempRegionTitle.h"

#include <basekit/VeskStringUtil.h>

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

namespace {
constexpr int kCurveWindow = 4;
} // namespace

TempWindowWidget::TempWindowWidget(int nRow, QWidget* parent)
    : CustomWidget(parent)
    , m_nRow(nRow)
{
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    UpdateWidgetText();
    cSetBackgroundColor(
        QStringLiteral("DB_COLOR_TestTemperature_TempWindowWidget_Background"), Custom::Normal);
    cSetBorderColor(
        QStringLiteral("DB_COLOR_TestTemperature_TempWindowWidget_Border"), Custom::AllEdge, Custom::Normal);
    cSetBorderWidth(1, Custom::AllEdge, Custom::Normal);
    cSetBorderRadius(4, Custom::AllCorner, Custom::Normal);
    setFixedSize(expandedSize());
}

TempWindowWidget::~TempWindowWidget()
{
    Release();
}

void TempWindowWidget::Release()
{
}

QSize TempWindowWidget::expandedSize() const
{
    return m_nRow == kCurveWindow ? QSize(272, 230) : QSize(272, 134);
}

bool TempWindowWidget::InitWidget()
{
    if (!InitCtrl() || !InitSignals() || !InitLayout()) {
        Release();
        return false;
    }
    return true;
}

bool TempWindowWidget::InitCtrl()
{
    m_pTitleLabel = new (std::nothrow) CustomLabel(this);
    m_pEnableCheckBox = new (std::nothrow) CustomCheckBox(this, CustomCheckBox::GraySwitch);
    m_pBodyWidget = new (std::nothrow) QWidget(this);
    m_pRegionComboBox = new (std::nothrow) CustomComboBox(m_pBodyWidget, CustomComboBox::DarkBlack, false);
    m_pSourceComboBox = new (std::nothrow) CustomComboBox(m_pBodyWidget, CustomComboBox::DarkBlack, false);
    m_pExampleLabel = new (std::nothrow) CustomLabel(m_pBodyWidget);
    if (!m_pTitleLabel || !m_pEnableCheckBox || !m_pBodyWidget || !m_pRegionComboBox || !m_pSourceComboBox
        || !m_pExampleLabel)
        return false;

    // Named for the tests and the text-fit report.
    m_pTitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    m_pEnableCheckBox->setObjectName(QStringLiteral("EnableCheckBox"));
    m_pBodyWidget->setObjectName(QStringLiteral("BodyWidget"));
    m_pRegionComboBox->setObjectName(QStringLiteral("RegionComboBox"));
    m_pSourceComboBox->setObjectName(QStringLiteral("SourceComboBox"));
    m_pExampleLabel->setObjectName(QStringLiteral("ExampleLabel"));

    m_pTitleLabel->setFixedHeight(40);
    m_pTitleLabel->cSetFontSize(14, Custom::Normal);
    m_pTitleLabel->cSetFontColor(
        QStringLiteral("DB_COLOR_TestTemperature_TempWindowWidget_Title_Font"), Custom::Normal);

    m_pEnableCheckBox->setFixedSize(48, 40);
    m_pEnableCheckBox->setChecked(false);

    if (m_nRow == kCurveWindow) {
        m_pBodyWidget->setFixedSize(254, 186);
        m_pBodyWidget->setStyleSheet(QStringLiteral(
            ".QWidget { border-image:url(:/Vesk/Temperature/bg_temperaturewindow_setting_linecharts.png);}"));
    } else {
        m_pBodyWidget->setFixedSize(256, 86);
        m_pBodyWidget->setStyleSheet(QStringLiteral(
            ".QWidget { border-image:url(:/Vesk/Temperature/bg_temperaturewindow_setting.png); }"));
    }

    m_pRegionComboBox->setFixedSize(224, 26);
    m_pRegionComboBox->cSetFontSize(14, Custom::Normal);
    m_pRegionComboBox->cSetFontColor(
        QStringLiteral("DB_COLOR_TestTemperature_TempWindowWidget_ComboBoxROI_Font"), Custom::Normal);
    QFont bold = m_pRegionComboBox->font();
    bold.setWeight(75);
    m_pRegionComboBox->setFont(bold);

    m_pSourceComboBox->setFixedSize(72, 26);
    m_pSourceComboBox->cSetFontSize(12, Custom::Normal);
    m_pSourceComboBox->cSetFontColor(
        QStringLiteral("DB_COLOR_TestTemperature_TempWindowWidget_ComboBoxSource_Font"), Custom::Normal);

    m_pExampleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pExampleLabel->setFixedHeight(26);
    m_pExampleLabel->cSetFontSize(20, Custom::Normal);
    m_pExampleLabel->cSetFontColor(
        QStringLiteral("DB_COLOR_TestTemperature_TempWindowWidget_LabelExample_Font"), Custom::Normal);
    // U+2103, the degree-Celsius sign, from its UTF-8 bytes.
    const char celsius[] = "\xE2\x84\x83";
    m_pExampleLabel->setText(
        QStringLiteral("%1 %2").arg(0).arg(VeskInterface::char2QString(celsius, 3, "UTF-8")));
    // The sign comes from a fallback font whose line is taller than the
    // 26 pixels the row has for a 20-pixel font; the label grows to hold the
    // line, and the body's bottom margin gives the pixels back so that the
    // panel keeps its size.
    const int line = m_pExampleLabel->fontMetrics().boundingRect(m_pExampleLabel->text()).height();
    m_pExampleLabel->setFixedHeight(qBound(26, line, 26 + 15));
    return true;
}

bool TempWindowWidget::InitSignals()
{
    return connect(m_pEnableCheckBox, &QCheckBox::stateChanged, this, &TempWindowWidget::OnCheckStateChanged);
}

bool TempWindowWidget::InitLayout()
{
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    titleRow->addSpacing(4);
    titleRow->addWidget(m_pTitleLabel);
    titleRow->addStretch();
    titleRow->addWidget(m_pEnableCheckBox);

    auto* valueRow = new QHBoxLayout;
    valueRow->setContentsMargins(0, 0, 0, 0);
    valueRow->setSpacing(0);
    valueRow->addWidget(m_pSourceComboBox);
    valueRow->addStretch();
    valueRow->addWidget(m_pExampleLabel);

    auto* body = new QVBoxLayout(m_pBodyWidget);
    body->setContentsMargins(16, 12, 16, 15 - (m_pExampleLabel->height() - 26));
    body->setSpacing(7);
    body->addWidget(m_pRegionComboBox);
    body->addLayout(valueRow);
    body->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(0);
    layout->addLayout(titleRow);
    layout->addWidget(m_pBodyWidget);
    layout->addStretch();
    return true;
}

void TempWindowWidget::UpdateWidgetText()
{
    m_pTitleLabel->setText(
        QStringLiteral("%1.%2").arg(m_nRow + 1).arg(m_nRow == kCurveWindow ? tr("Curve") : tr("Value")));
    m_pSourceComboBox->clear();
    m_pSourceComboBox->addItem(tr("Max"), 0);
    m_pSourceComboBox->addItem(tr("Min"), 1);
    m_pSourceComboBox->addItem(tr("Avg"), 2);
    m_pSourceComboBox->addItem(tr("Var"), 3);
}

void TempWindowWidget::OnCheckStateChanged(int nState)
{
    m_pBodyWidget->setVisible(nState != 0);
    setFixedSize(nState == 0 ? QSize(272, 40) : expandedSize());
}

void TempWindowWidget::UpdateROIOption(QVector<int>& vecROI)
{
    if (!m_pRegionComboBox)
        return;
    const int prev = m_pRegionComboBox->count() == 0 ? -1 : m_pRegionComboBox->currentData().toInt();
    m_pRegionComboBox->clear();
    std::sort(vecROI.begin(), vecROI.end());
    for (int slot : vecROI)
        m_pRegionComboBox->addItem(GetTitleContent(slot), slot);
    const int at = vecROI.indexOf(prev);
    if (at >= 0)
        m_pRegionComboBox->setCurrentIndex(at);
}

void TempWindowWidget::SetAlarmParam(DisplayWindowParam* pParam)
{
    if (!pParam || !m_pEnableCheckBox || !m_pRegionComboBox || !m_pSourceComboBox)
        return;
    m_pEnableCheckBox->setChecked(pParam->bEnable);
    const int at = m_pRegionComboBox->findData(pParam->nRegionID);
    m_pRegionComboBox->setCurrentIndex(at >= 0 ? at : 0);
    TempAlarmValue::selectIndex(m_pSourceComboBox, pParam->nValueType);
    // The size and the body follow the switch even when it did not change.
    OnCheckStateChanged(m_pEnableCheckBox->checkState());
}

void TempWindowWidget::GetAlarmParam(DisplayWindowParam* pParam)
{
    if (!pParam || !m_pEnableCheckBox || !m_pRegionComboBox || !m_pSourceComboBox)
        return;
    const bool empty = m_pRegionComboBox->count() == 0;
    pParam->bEnable = m_pEnableCheckBox->isChecked() && !empty;
    pParam->nRegionID = empty ? 0 : m_pRegionComboBox->currentData().toInt();
    pParam->nValueType = m_pSourceComboBox->currentIndex();
}
