#include "DisplayFeature.h"

#include "TempAlarmValue.h"
#include "TempWindowWidget.h"

#include <skinkit/Custom.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomWidget.h>

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <new>

namespace {

const QString kShow = QStringLiteral("show");
const QString kHide = QStringLiteral("hide");
const QString kExpandImage = QStringLiteral(":/Vesk/Temperature/%1.png");
const QString kLabelFont = QStringLiteral("DB_COLOR_TestTemperature_DisplayFeature_Label_Font");
// The room the separator line leaves at both ends.
constexpr int kSeparatorInset = 25;

void styleTitle(CustomLabel* title)
{
    title->setFixedHeight(32);
    title->cSetFontSize(14, Custom::Normal);
    title->cSetFontColor(
        QStringLiteral("DB_COLOR_TestTemperature_DisplayFeature_Title_Font"), Custom::Normal);
    QFont font = title->font();
    font.setWeight(75);
    title->setFont(font);
}

void styleExpandButton(CustomPushButton* button)
{
    button->setFixedSize(24, 24);
    button->cSetBorderImage(kExpandImage.arg(QStringLiteral("icon_close")), Custom::Normal);
    button->cSetUserData(kShow);
}

void styleLabel(CustomLabel* label)
{
    label->setFixedSize(140, 32);
    label->cSetFontSize(14, Custom::Normal);
    label->cSetFontColor(kLabelFont, Custom::Normal);
}

QHBoxLayout* plainRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

} // namespace

DisplayFeature::DisplayFeature(QWidget* parent)
    : QWidget(parent)
{
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    UpdateWidgetText();
}

DisplayFeature::~DisplayFeature()
{
    Release();
}

void DisplayFeature::Release()
{
}

bool DisplayFeature::InitWidget()
{
    if (!InitCtrl() || !InitSignals() || !InitLayout()) {
        Release();
        return false;
    }
    return true;
}

bool DisplayFeature::InitCtrl()
{
    m_pBasicTitleLabel = new (std::nothrow) CustomLabel(this);
    m_pBasicExpandButton = new (std::nothrow) CustomPushButton(this, CustomPushButton::Default);
    m_pTempBarLabel = new (std::nothrow) CustomLabel(this);
    m_pTempBarCheckBox = new (std::nothrow) CustomCheckBox(this, CustomCheckBox::GraySwitch);
    m_pOverlapLabel = new (std::nothrow) CustomLabel(this);
    m_pOverlapComboBox = new (std::nothrow) CustomComboBox(this, CustomComboBox::GrayWhite, false);
    m_pBasicWidget = new (std::nothrow) QWidget(this);
    m_pWindowTitleLabel = new (std::nothrow) CustomLabel(this);
    m_pWindowExpandButton = new (std::nothrow) CustomPushButton(this, CustomPushButton::Default);
    m_pWindowWidget = new (std::nothrow) QWidget(this);
    m_pScrollArea = new (std::nothrow) QScrollArea(this);
    if (!m_pBasicTitleLabel || !m_pBasicExpandButton || !m_pTempBarLabel || !m_pTempBarCheckBox
        || !m_pOverlapLabel || !m_pOverlapComboBox || !m_pBasicWidget || !m_pWindowTitleLabel
        || !m_pWindowExpandButton || !m_pWindowWidget || !m_pScrollArea)
        return false;

    // Named for the tests and the text-fit report.
    m_pBasicExpandButton->setObjectName(QStringLiteral("BasicExpandButton"));
    m_pWindowExpandButton->setObjectName(QStringLiteral("WindowExpandButton"));
    m_pTempBarCheckBox->setObjectName(QStringLiteral("TempBarCheckBox"));
    m_pOverlapComboBox->setObjectName(QStringLiteral("OverlapComboBox"));
    m_pBasicWidget->setObjectName(QStringLiteral("BasicWidget"));
    m_pWindowWidget->setObjectName(QStringLiteral("WindowWidget"));

    styleTitle(m_pBasicTitleLabel);
    styleExpandButton(m_pBasicExpandButton);
    styleLabel(m_pTempBarLabel);
    m_pTempBarCheckBox->setFixedSize(48, 40);
    styleLabel(m_pOverlapLabel);
    m_pOverlapComboBox->setFixedSize(120, 30);
    m_pOverlapComboBox->cSetFontSize(14, Custom::Normal);
    m_pOverlapComboBox->cSetFontColor(
        QStringLiteral("DB_COLOR_TestTemperature_DisplayFeature_ComboBox_Font"), Custom::Normal);
    styleTitle(m_pWindowTitleLabel);
    styleExpandButton(m_pWindowExpandButton);

    m_pScrollArea->setStyleSheet(Custom::styleSheet(Custom::CustomScrollBar)
        + QStringLiteral(
            "QScrollBar::handle:vertical { background:#D1CFCF; border-radius:2px; border:1px solid "
            "#BFBDBD; width:10px; min-height: 15px; } "));
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    for (int n = 0; n < kWindows; ++n) {
        auto* window = new (std::nothrow) TempWindowWidget(n, this);
        if (!window)
            return false;
        m_vecWindows.append(window);
    }
    return true;
}

bool DisplayFeature::InitLayout()
{
    // The content has no right margin: the expand buttons end where the
    // separator line ends, not at the page's edge.
    QHBoxLayout* basicTitle = plainRow();
    basicTitle->setContentsMargins(0, 0, kSeparatorInset, 0);
    basicTitle->addWidget(m_pBasicTitleLabel);
    basicTitle->addStretch();
    basicTitle->addWidget(m_pBasicExpandButton);

    QHBoxLayout* tempBar = plainRow();
    tempBar->addWidget(m_pTempBarLabel);
    tempBar->addWidget(m_pTempBarCheckBox);
    tempBar->addStretch();
    QHBoxLayout* overlap = plainRow();
    overlap->addWidget(m_pOverlapLabel);
    overlap->addWidget(m_pOverlapComboBox);
    overlap->addStretch();
    auto* basic = new QVBoxLayout(m_pBasicWidget);
    basic->setContentsMargins(0, 0, 0, 0);
    basic->setSpacing(0);
    basic->addSpacing(6);
    basic->addLayout(tempBar);
    basic->addSpacing(6);
    basic->addLayout(overlap);
    basic->addSpacing(14);

    auto* line = new CustomLineWidget(this);
    line->cSetLineType(CustomLineWidget::Horizontal);
    line->setFixedHeight(1);
    line->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_TestTemperature_DisplayFeature_SeparatorLine"), Custom::Normal);
    QHBoxLayout* separator = plainRow();
    separator->addSpacing(kSeparatorInset);
    separator->addWidget(line, 132);
    separator->addSpacing(kSeparatorInset);

    QHBoxLayout* windowTitle = plainRow();
    windowTitle->setContentsMargins(0, 0, kSeparatorInset, 0);
    windowTitle->addWidget(m_pWindowTitleLabel);
    windowTitle->addStretch();
    windowTitle->addWidget(m_pWindowExpandButton);

    auto* windows = new QVBoxLayout(m_pWindowWidget);
    windows->setContentsMargins(0, 0, 0, 0);
    windows->setSpacing(0);
    for (TempWindowWidget* window : m_vecWindows) {
        windows->addSpacing(6);
        windows->addWidget(window);
    }
    windows->addStretch();

    // The content paints the alarm page's background, not the style's light
    // window colour, on which the skin's text colours can be unreadable.
    auto* content = new CustomWidget(this);
    content->setObjectName(QStringLiteral("DisplayContent"));
    content->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_TestTemperature_AlarmItemWidget_Background"), Custom::Normal);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(30, 10, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addLayout(basicTitle);
    contentLayout->addWidget(m_pBasicWidget);
    contentLayout->addLayout(separator);
    contentLayout->addLayout(windowTitle);
    contentLayout->addWidget(m_pWindowWidget);
    contentLayout->addStretch();
    m_pScrollArea->setWidget(content);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pScrollArea);
    return true;
}

bool DisplayFeature::InitSignals()
{
    return connect(m_pBasicExpandButton, &QAbstractButton::clicked, this, &DisplayFeature::OnExpandClicked)
        && connect(m_pWindowExpandButton, &QAbstractButton::clicked, this, &DisplayFeature::OnExpandClicked);
}

void DisplayFeature::UpdateWidgetText()
{
    m_pBasicTitleLabel->setText(tr("Basic Display"));
    m_pTempBarLabel->setText(tr("Temperature Bar"));
    m_pOverlapLabel->setText(tr("Information Overlap"));
    m_pOverlapComboBox->clear();
    m_pOverlapComboBox->addItem(tr("None"), 0);
    m_pOverlapComboBox->addItem(tr("Camera"), 1);
    m_pOverlapComboBox->addItem(tr("Client"), 2);
    m_pWindowTitleLabel->setText(tr("Temperature Window"));
    for (TempWindowWidget* window : m_vecWindows)
        window->UpdateWidgetText();
}

void DisplayFeature::SetDisplayWindowParam(DisplayWindowParam* pParam)
{
    if (!pParam)
        return;
    for (int i = 0; i < m_vecWindows.size(); ++i)
        m_vecWindows[i]->SetAlarmParam(&pParam[i]);
}

void DisplayFeature::GetDisplayWindowParam(DisplayWindowParam* pParam)
{
    if (!pParam)
        return;
    for (int i = 0; i < m_vecWindows.size(); ++i)
        m_vecWindows[i]->GetAlarmParam(&pParam[i]);
}

void DisplayFeature::SetOtherParam(bool bTempBar, int nOverlap)
{
    if (!m_pTempBarCheckBox || !m_pOverlapComboBox)
        return;
    m_pTempBarCheckBox->setChecked(bTempBar);
    TempAlarmValue::selectIndex(m_pOverlapComboBox, nOverlap);
}

void DisplayFeature::GetOtherParam(bool& bTempBar, int& nOverlap)
{
    if (!m_pTempBarCheckBox || !m_pOverlapComboBox)
        return;
    bTempBar = m_pTempBarCheckBox->isChecked();
    nOverlap = m_pOverlapComboBox->currentIndex();
}

void DisplayFeature::SetROIChooseEnable(int nRow, bool bEnable)
{
    // Only the camera's 22 slots have a name to offer.
    if (nRow < 0 || nRow > 21)
        return;
    if (bEnable) {
        if (!m_vecROI.contains(nRow))
            m_vecROI.append(nRow);
    } else {
        m_vecROI.removeOne(nRow);
    }
}

void DisplayFeature::UpdateROIOption()
{
    for (TempWindowWidget* window : m_vecWindows)
        window->UpdateROIOption(m_vecROI);
}

void DisplayFeature::OnExpandClicked()
{
    auto* button = qobject_cast<CustomPushButton*>(sender());
    if (!button)
        return;
    const bool wasExpanded = button->cUserData().toString() == kShow;
    button->cSetUserData(wasExpanded ? kHide : kShow);
    button->cSetBorderImage(
        kExpandImage.arg(wasExpanded ? QStringLiteral("icon_open") : QStringLiteral("icon_close")),
        Custom::Normal);
    if (button == m_pBasicExpandButton)
        m_pBasicWidget->setVisible(!wasExpanded);
    else if (button == m_pWindowExpandButton)
        m_pWindowWidget->setVisible(!wasExpanded);
}
