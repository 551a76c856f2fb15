#include "VeskCamSelecteWidget.h"

#include "VeskActionCommandWidget.h"

#include <basekit/VeskStringUtil.h>
#include <skinkit/CustomTitleBar.h>
#include <skinkit/CustomTreeWidget.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidgetItem>

#include <cstring>
#include <new>

namespace {
constexpr int kNetworkRole = Qt::UserRole + 1;
constexpr int kDeviceRole = Qt::UserRole + 2;
constexpr int kCardMark = -1;
} // namespace

VeskCamSelecteWidget::VeskCamSelecteWidget(QWidget* parent)
    : CustomMainWindow(parent)
{
    setObjectName(QStringLiteral("VeskCamSelecteWidget"));
    std::memset(&m_stChosen, 0, sizeof m_stChosen);
    if (!InitWidget())
        throw std::bad_alloc();
}

VeskCamSelecteWidget::~VeskCamSelecteWidget()
{
    Release();
}

void VeskCamSelecteWidget::Release()
{
}

bool VeskCamSelecteWidget::InitWidget()
{
    CustomTitleBar* title = cTitleBar();
    if (!title)
        return false;
    title->cSetTitleControls(CustomTitleBar::CloseBtn);
    title->cSetTitleText(tr("Select Camera"));
    cSetButtons(CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn);
    cSetEnableButtonBar(true);
    return CreatCtrls() && InitSlots() && InitLayout();
}

bool VeskCamSelecteWidget::CreatCtrls()
{
    m_pTree = new (std::nothrow) CustomTreeWidget(this);
    if (!m_pTree)
        return false;
    m_pTree->setFixedWidth(300);
    m_pTree->cSetStyleSelector(QStringLiteral("ToolTree"));
    m_pTree->setHeaderHidden(true);
    return true;
}

bool VeskCamSelecteWidget::InitSlots()
{
    return true;
}

bool VeskCamSelecteWidget::InitLayout()
{
    auto* central = new (std::nothrow) QWidget(this);
    auto* row = central ? new (std::nothrow) QHBoxLayout(central) : nullptr;
    if (!row)
        return false;
    row->addStretch();
    row->addWidget(m_pTree);
    row->addStretch();
    cSetCentralWidget(central);
    return true;
}

void VeskCamSelecteWidget::InitVectors(
    const QVector<_LUMO_NETWORK_>& cards, const QVector<_LUMO_STRUCT_DEVICE_INFO_>& devices)
{
    m_cards = cards;
    m_devices = devices;
    for (const _LUMO_NETWORK_& card : m_cards)
        InsertNetworkListItem(card);
    for (const _LUMO_STRUCT_DEVICE_INFO_& device : m_devices) {
        if (device.stDevInfo.nTLayerType != LUMO_INTERFACE_GIGE)
            continue;
        InsertCameraListItem(VeskActionCommandWidget::cameraText(device), device);
    }
}

void VeskCamSelecteWidget::InsertNetworkListItem(const _LUMO_NETWORK_& card)
{
    auto* item = new QTreeWidgetItem(m_pTree);
    const QString name = VeskInterface::char2QStringLocale(card.chDisplayName, sizeof card.chDisplayName);
    item->setText(0, name);
    item->setToolTip(0, name);
    item->setData(0, kNetworkRole, QVariant::fromValue(card));
    item->setData(0, kDeviceRole, kCardMark);
    QFont bold = item->font(0);
    bold.setWeight(75);
    item->setData(0, Qt::FontRole, bold);
    item->setExpanded(true);
}

QTreeWidgetItem* VeskCamSelecteWidget::FindNetwork(const _LUMO_STRUCT_DEVICE_INFO_& device)
{
    const uint32_t host = device.stDevInfo.SpecialInfo.stGigEInfo.nNetExport;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pTree->topLevelItem(i);
        const QVariant value = item->data(0, kNetworkRole);
        if (!value.canConvert<_LUMO_NETWORK_>())
            continue;
        const _LUMO_NETWORK_ card = value.value<_LUMO_NETWORK_>();
        const uint32_t count = std::min<uint32_t>(card.nAddressCount, 256);
        for (uint32_t a = 0; a < count; ++a)
            if (card.stAddress[a].nIp == host)
                return item;
    }
    return nullptr;
}

void VeskCamSelecteWidget::InsertCameraListItem(const QString& text, const _LUMO_STRUCT_DEVICE_INFO_& device)
{
    QTreeWidgetItem* card = FindNetwork(device);
    if (!card)
        return;
    auto* item = new QTreeWidgetItem(card);
    item->setText(0, text);
    item->setToolTip(0, text);
    item->setData(0, kDeviceRole, QVariant::fromValue(device));
    card->setExpanded(true);
}

void VeskCamSelecteWidget::cOnOKClicked()
{
    QTreeWidgetItem* current = m_pTree ? m_pTree->currentItem() : nullptr;
    if (!current)
        return;
    const QVariant value = current->data(0, kDeviceRole);
    if (value.userType() == QMetaType::Int && value.toInt() == kCardMark)
        return;
    std::memset(&m_stChosen, 0, sizeof m_stChosen);
    if (value.canConvert<_LUMO_STRUCT_DEVICE_INFO_>())
        m_stChosen = value.value<_LUMO_STRUCT_DEVICE_INFO_>();
    accept();
}
