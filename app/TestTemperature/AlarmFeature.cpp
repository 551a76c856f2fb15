#include "AlarmFeature.h"

#include <skinkit/ChangeSkinEvent.h>

#include "MultiAlarmItemWidget.h"
#include "SingleAlarmItemWidget.h"

#include <skinkit/Custom.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomWidget.h>

#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QScrollBar>
#include <QVBoxLayout>

#include <new>

namespace {

constexpr int kSlots = 22;
constexpr int kRules = 4;
constexpr int kMultiHeader = kSlots + 1;
// The room the rows leave at their right end, and the separator at both.
constexpr int kRowRightInset = 25;
constexpr int kFirstRule = kMultiHeader + 1;
const QString kShow = QStringLiteral("show");
const QString kHide = QStringLiteral("hide");
const QString kExpandImage = QStringLiteral(":/Vesk/Temperature/%1.png");

ROIActionType kindOfSlot(int slot)
{
    if (slot <= 9)
        return ROI_ACTION_POINT;
    if (slot <= 19)
        return ROI_ACTION_POLYGON;
    return slot == 20 ? ROI_ACTION_LINE : ROI_ACTION_CIRCLE;
}

QString colorName(const char* key)
{
    return Custom::getDataBaseColor(QLatin1String(key), QRect()).color().name();
}

void setupExpandButton(CustomPushButton* button)
{
    button->setFixedSize(24, 24);
    button->cSetBorderImage(kExpandImage.arg(QStringLiteral("icon_close")), Custom::Normal);
    button->cSetUserData(kShow);
}

} // namespace

AlarmFeature::AlarmFeature(QWidget* parent)
    : QWidget(parent)
{
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    UpdateWidgetText();
}

AlarmFeature::~AlarmFeature()
{
    Release();
}

void AlarmFeature::Release()
{
}

bool AlarmFeature::InitWidget()
{
    if (!InitCtrl() || !InitSignals() || !InitLayout()) {
        Release();
        return false;
    }
    return true;
}

bool AlarmFeature::InitCtrl()
{
    m_pSingleTitleLabel = new (std::nothrow) CustomLabel(this);
    m_pMultiTitleLabel = new (std::nothrow) CustomLabel(this);
    if (!m_pSingleTitleLabel || !m_pMultiTitleLabel)
        return false;
    for (CustomLabel* title : { m_pSingleTitleLabel, m_pMultiTitleLabel }) {
        title->setFixedHeight(32);
        title->cSetFontSize(14, Custom::Normal);
        title->cSetFontColor(
            QStringLiteral("DB_COLOR_TestTemperature_AlarmFeature_Title_Font"), Custom::Normal);
        QFont font = title->font();
        font.setWeight(75);
        title->setFont(font);
    }

    m_pSingleExpandButton = new (std::nothrow) CustomPushButton(this, CustomPushButton::Default);
    m_pMultiExpandButton = new (std::nothrow) CustomPushButton(this, CustomPushButton::Default);
    if (!m_pSingleExpandButton || !m_pMultiExpandButton)
        return false;
    m_pSingleExpandButton->setObjectName(QStringLiteral("SingleExpandButton"));
    m_pMultiExpandButton->setObjectName(QStringLiteral("MultiExpandButton"));
    setupExpandButton(m_pSingleExpandButton);
    setupExpandButton(m_pMultiExpandButton);

    m_pListWidget = new (std::nothrow) CustomListWidget(this);
    if (!m_pListWidget)
        return false;
    ApplySkinColours();
    return InitAlarmListWidget();
}

void AlarmFeature::ApplySkinColours()
{
    const QString background = colorName("TestTemperature_AlarmItemWidget_Background");
    m_pListWidget->setStyleSheet(
        QStringLiteral(".CustomListWidget{ background:%1; outline:0px; border:0px; }\t"
                       " .CustomListWidget::item { background:%1; }")
            .arg(background));
    m_pListWidget->verticalScrollBar()->setStyleSheet(Custom::styleSheet(Custom::CustomScrollBar)
        + QStringLiteral(
            "QScrollBar::handle:vertical { background:%1; border-radius:2px; border:1px solid %2; "
            "width:10px; min-height: 15px; } ")
              .arg(colorName("TestTemperature_TestTemperatureWidget_ScrollBar_Background"),
                  colorName("TestTemperature_TestTemperatureWidget_ScrollBar_Border")));
}

void AlarmFeature::customEvent(QEvent* event)
{
    QWidget::customEvent(event);
    // The list sets the skin's own list sheet again on the same event, maybe
    // after this page got it: the page's sheet follows once every widget has.
    if (event && event->type() == ChangeSkinEvent::EventType && m_pListWidget)
        QMetaObject::invokeMethod(
            this, [this] { ApplySkinColours(); }, Qt::QueuedConnection);
}

QWidget* AlarmFeature::sectionHeader(CustomLabel* title, CustomPushButton* button)
{
    auto* header = new QWidget(this);
    auto* titleRow = new QHBoxLayout;
    // The list has no right margin: the expand button ends where the rows'
    // fields and the separator line end, not at the page's edge.
    titleRow->setContentsMargins(0, 0, kRowRightInset, 0);
    titleRow->setSpacing(0);
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(button);

    auto* line = new CustomLineWidget(header);
    line->cSetLineType(CustomLineWidget::Horizontal);
    line->setFixedHeight(1);
    line->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_TestTemperature_AlarmFeature_SeparatorLine"), Custom::Normal);
    auto* lineRow = new QHBoxLayout;
    lineRow->setContentsMargins(0, 0, 0, 0);
    lineRow->setSpacing(0);
    lineRow->addSpacing(kRowRightInset);
    lineRow->addWidget(line, 132);
    lineRow->addSpacing(kRowRightInset);

    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(titleRow);
    layout->addLayout(lineRow);
    return header;
}

bool AlarmFeature::InitAlarmListWidget()
{
    auto* singleHeader = new QListWidgetItem;
    singleHeader->setSizeHint(QSize(272, 40));
    m_pListWidget->addItem(singleHeader);
    m_pListWidget->setItemWidget(singleHeader, sectionHeader(m_pSingleTitleLabel, m_pSingleExpandButton));

    for (int slot = 0; slot < kSlots; ++slot) {
        auto* item = new QListWidgetItem;
        item->setSizeHint(QSize(272, 40));
        auto* row = new (std::nothrow) SingleAlarmItemWidget(slot, kindOfSlot(slot), this);
        if (!row) {
            delete item;
            return false;
        }
        if (!connect(
                row, &SingleAlarmItemWidget::SigChangeHeight, this, &AlarmFeature::OnSingleAlarmItemExpand))
            return false;
        m_pListWidget->addItem(item);
        item->setHidden(true);
        m_pListWidget->setItemWidget(item, row);
    }

    auto* multiHeader = new QListWidgetItem;
    multiHeader->setSizeHint(QSize(272, 40));
    m_pListWidget->addItem(multiHeader);
    m_pListWidget->setItemWidget(multiHeader, sectionHeader(m_pMultiTitleLabel, m_pMultiExpandButton));

    for (int rule = 0; rule < kRules; ++rule) {
        auto* item = new QListWidgetItem;
        item->setSizeHint(QSize(272, 40));
        auto* row = new (std::nothrow) MultiAlarmItemWidget(rule, this);
        if (!row) {
            delete item;
            return false;
        }
        if (!connect(
                row, &MultiAlarmItemWidget::SigChangeHeight, this, &AlarmFeature::OnMultiAlarmItemExpand))
            return false;
        m_pListWidget->addItem(item);
        m_pListWidget->setItemWidget(item, row);
    }
    return true;
}

bool AlarmFeature::InitSignals()
{
    return connect(m_pSingleExpandButton, &QAbstractButton::clicked, this, &AlarmFeature::OnExpandClicked)
        && connect(m_pMultiExpandButton, &QAbstractButton::clicked, this, &AlarmFeature::OnExpandClicked);
}

bool AlarmFeature::InitLayout()
{
    auto* background = new CustomWidget(this);
    background->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_TestTemperature_AlarmItemWidget_Background"), Custom::Normal);
    auto* inner = new QVBoxLayout(background);
    inner->setContentsMargins(30, 10, 0, 0);
    inner->setSpacing(0);
    inner->addWidget(m_pListWidget);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(background);
    return true;
}

void AlarmFeature::UpdateWidgetText()
{
    m_pSingleTitleLabel->setText(tr("Single Region Alarm"));
    m_pMultiTitleLabel->setText(tr("Multi-Region Alarm"));
    if (!m_pListWidget)
        return;
    for (int i = 1; i <= kSlots; ++i) {
        QListWidgetItem* item = m_pListWidget->item(i);
        auto* row = item ? qobject_cast<SingleAlarmItemWidget*>(m_pListWidget->itemWidget(item)) : nullptr;
        if (!row)
            break;
        row->UpdateWidgetText();
    }
    for (int i = kFirstRule; i < kFirstRule + kRules; ++i) {
        QListWidgetItem* item = m_pListWidget->item(i);
        auto* rule = item ? qobject_cast<MultiAlarmItemWidget*>(m_pListWidget->itemWidget(item)) : nullptr;
        if (!rule)
            break;
        rule->UpdateWidgetText();
    }
}

void AlarmFeature::SetSingleAlarmParam(int nRow, TempRegionRowParam* pParam)
{
    if (!m_pListWidget || !pParam || nRow < 0 || nRow >= kSlots)
        return;
    QListWidgetItem* item = m_pListWidget->item(nRow + 1);
    auto* row = item ? qobject_cast<SingleAlarmItemWidget*>(m_pListWidget->itemWidget(item)) : nullptr;
    if (!row)
        return;
    row->SetAlarmParam(pParam);
    SetSingleAlarmItemVisible(nRow, pParam->bEnable);
}

void AlarmFeature::GetSingleAlarmParam(int nRow, TempRegionRowParam* pParam)
{
    if (!m_pListWidget || !pParam || nRow < 0 || nRow >= kSlots)
        return;
    QListWidgetItem* item = m_pListWidget->item(nRow + 1);
    auto* row = item ? qobject_cast<SingleAlarmItemWidget*>(m_pListWidget->itemWidget(item)) : nullptr;
    if (row)
        row->GetAlarmParam(pParam);
}

void AlarmFeature::SetMultiAlarmParam(int nRow, MultiAlarmRowParam* pParam)
{
    if (!m_pListWidget || nRow < 0 || nRow >= kRules)
        return;
    QListWidgetItem* item = m_pListWidget->item(nRow + kFirstRule);
    auto* rule = item ? qobject_cast<MultiAlarmItemWidget*>(m_pListWidget->itemWidget(item)) : nullptr;
    if (rule)
        rule->SetAlarmParam(pParam);
}

void AlarmFeature::GetMultiAlarmParam(int nRow, MultiAlarmRowParam* pParam)
{
    if (!m_pListWidget || !pParam || nRow < 0 || nRow >= kRules)
        return;
    QListWidgetItem* item = m_pListWidget->item(nRow + kFirstRule);
    auto* rule = item ? qobject_cast<MultiAlarmItemWidget*>(m_pListWidget->itemWidget(item)) : nullptr;
    if (rule)
        rule->GetAlarmParam(pParam);
}

void AlarmFeature::SetSingleAlarmItemVisible(int nRow, bool bVisible)
{
    if (!m_pListWidget || nRow < 0 || nRow >= kSlots)
        return;
    if (bVisible) {
        if (!m_vecROI.contains(nRow))
            m_vecROI.append(nRow);
    } else {
        m_vecROI.removeOne(nRow);
    }
    // While the section is collapsed its rows stay hidden; expanding it
    // lists the rows of the regions in use then.
    if (m_pSingleExpandButton->cUserData().toString() != kShow)
        return;
    if (QListWidgetItem* item = m_pListWidget->item(nRow + 1))
        item->setHidden(!bVisible);
}

void AlarmFeature::UpdateMultiAlarmROIOption()
{
    if (!m_pListWidget)
        return;
    for (int i = kFirstRule; i < kFirstRule + kRules; ++i) {
        QListWidgetItem* item = m_pListWidget->item(i);
        auto* rule = item ? qobject_cast<MultiAlarmItemWidget*>(m_pListWidget->itemWidget(item)) : nullptr;
        if (!rule)
            break;
        rule->UpdateROIOption(m_vecROI);
    }
}

void AlarmFeature::Reset()
{
    if (!m_pListWidget)
        return;
    for (int i = 0; i < m_pListWidget->count(); ++i) {
        if (auto* rule
            = qobject_cast<MultiAlarmItemWidget*>(m_pListWidget->itemWidget(m_pListWidget->item(i))))
            rule->SetAlarmParam(nullptr);
    }
}

void AlarmFeature::OnExpandClicked()
{
    auto* button = qobject_cast<CustomPushButton*>(sender());
    if (!button || !m_pListWidget)
        return;
    const bool wasExpanded = button->cUserData().toString() == kShow;
    button->cSetUserData(wasExpanded ? kHide : kShow);
    button->cSetBorderImage(
        kExpandImage.arg(wasExpanded ? QStringLiteral("icon_open") : QStringLiteral("icon_close")),
        Custom::Normal);
    if (button == m_pSingleExpandButton) {
        for (int i = 1; i <= kSlots; ++i) {
            if (QListWidgetItem* item = m_pListWidget->item(i))
                item->setHidden(wasExpanded || !m_vecROI.contains(i - 1));
        }
    } else if (button == m_pMultiExpandButton) {
        for (int i = kFirstRule; i < kFirstRule + kRules; ++i) {
            if (QListWidgetItem* item = m_pListWidget->item(i))
                item->setHidden(wasExpanded);
        }
    }
}

void AlarmFeature::OnSingleAlarmItemExpand(int nRow, bool bExpand)
{
    if (!m_pListWidget || nRow < 0 || nRow >= kSlots)
        return;
    if (QListWidgetItem* item = m_pListWidget->item(nRow + 1))
        item->setSizeHint(QSize(272, bExpand ? 116 : 40));
}

void AlarmFeature::OnMultiAlarmItemExpand(int nRow, bool bExpand)
{
    if (!m_pListWidget || nRow < 0 || nRow >= kRules)
        return;
    if (QListWidgetItem* item = m_pListWidget->item(nRow + kFirstRule))
        item->setSizeHint(QSize(272, bExpand ? 154 : 40));
}
