// The device list's information pane: the rows of the selected camera,
// network card, USB controller or GenTL interface, and the placeholder.

#include "QDevListWidget.h"

#include "VeskDeviceInfoTree.h"

#include <basekit/VeskFunction.h>
#include <basekit/VeskStringUtil.h>
#include <scoutlist/VeskDeviceTree.h>

#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QSplitter>
#include <QTreeWidgetItem>

#include <algorithm>
#include <new>

namespace {

// A fixed text field of a record decoded with the device-text encoding,
// reading at most limit bytes (-1: up to its NUL).
template <size_t N> QString encoded(const char (&field)[N], int limit)
{
    return VeskInterface::GetEncodeQStringFromUnChar(
        reinterpret_cast<const unsigned char*>(field), limit < 0 ? static_cast<int>(N) : limit);
}

QPair<QString, QString> row(const QString& label, const QString& value)
{
    return qMakePair(label, value);
}

QString address(uint32_t value)
{
    return VeskInterface::numIP2StrIP(static_cast<int>(value));
}

int labelColumnWidth()
{
    return VeskInterface::language() == QLatin1String("ENG") ? 150 : 130;
}

} // namespace

bool QDevListWidget::InitDeviceInfoTree()
{
    if (!m_pDeviceInfoTree)
        return false;
    VeskDeviceInfoTree* pane = m_pDeviceInfoTree;
    pane->clear();
    pane->setFrameShape(QFrame::NoFrame);
    pane->setHeaderHidden(true);
    pane->setSelectionBehavior(QAbstractItemView::SelectItems);
    pane->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pane->setColumnCount(2);
    pane->resizeColumnToContents(0);
    pane->resizeColumnToContents(1);
    pane->header()->setStretchLastSection(true);
    pane->setColumnWidth(0, labelColumnWidth());
    pane->setEnableCopy(true);
    pane->cSetStyleSelector(QStringLiteral("DeviceTree"));
    m_normalFont = pane->font();
    m_boldFont = m_normalFont;
    m_boldFont.setWeight(75);
    return true;
}

void QDevListWidget::clearInfoRows()
{
    m_pDeviceInfoTree->clear();
    m_bInfoRowsShown = false;
}

void QDevListWidget::ShowNoDeviceInfo(bool show)
{
    if (!m_bExpanded || !m_pDeviceInfoTree)
        return;
    clearInfoRows();
    m_pDeviceInfoTree->setVisible(!show);
    if (!m_pNoDeviceWidget)
        return;
    const bool wasHidden = m_pNoDeviceWidget->isHidden();
    m_pNoDeviceWidget->setVisible(show);
    // The layout follows at once, without running the event loop: a nested
    // loop here would run queued tree events (a removal among them) inside
    // the tree handler that called this.
    if (wasHidden == show && m_pInfoPageLayout)
        m_pInfoPageLayout->activate();
}

void QDevListWidget::showInfoRows(const QString& group, const InfoRowList& rows)
{
    // Every enumeration round shows the current item again; rows that read
    // the same are left as they are rather than rebuilt and repainted.
    if (m_bInfoRowsShown && group == m_strShownGroup && rows == m_shownRows && !m_pDeviceInfoTree->isHidden()
        && (!m_pNoDeviceWidget || m_pNoDeviceWidget->isHidden()))
        return;
    ShowNoDeviceInfo(false);
    auto* heading = new (std::nothrow) QTreeWidgetItem(m_pDeviceInfoTree);
    if (!heading)
        return;
    heading->setText(0, group);
    heading->setData(0, Qt::FontRole, m_boldFont);
    heading->setExpanded(true);
    // The heading takes the whole row, not only the label column.
    heading->setFirstColumnSpanned(true);
    for (const auto& row : rows) {
        auto* item = new (std::nothrow) QTreeWidgetItem(heading);
        if (!item)
            break; // the rows already added stay
        item->setText(0, row.first);
        item->setText(1, row.second);
        // A narrow panel cuts long labels and values; the tooltip gives
        // them whole.
        item->setToolTip(0, row.first);
        item->setToolTip(1, row.second);
    }
    m_strShownGroup = group;
    m_shownRows = rows;
    m_bInfoRowsShown = true;
    // The rows have their heights once the pane has laid them out.
    QMetaObject::invokeMethod(this, &QDevListWidget::fitInfoPane, Qt::QueuedConnection);
}

namespace {

// Height of the rows a tree shows, expanded ones included.
int rowsHeight(const QTreeView* tree)
{
    const QAbstractItemModel* model = tree->model();
    if (!model)
        return 0;
    int height = 0;
    for (QModelIndex row = model->index(0, 0, tree->rootIndex()); row.isValid(); row = tree->indexBelow(row))
        height += tree->visualRect(row).height();
    return height;
}

} // namespace

void QDevListWidget::fitInfoPane()
{
    if (!m_pDeviceInfoTree || m_pDeviceInfoTree->isHidden())
        return;
    // The label column keeps its width unless a label needs more; it never
    // takes more than half the pane from the values.
    const int labels = std::max(labelColumnWidth(),
        std::min(m_pDeviceInfoTree->labelsWidth(), m_pDeviceInfoTree->viewport()->width() / 2));
    if (m_pDeviceInfoTree->columnWidth(0) != labels)
        m_pDeviceInfoTree->setColumnWidth(0, labels);

    if (m_bSplitterMoved || !m_pSplitter || !m_pDeviceTree)
        return;
    const QList<int> sizes = m_pSplitter->sizes();
    if (sizes.size() != 2)
        return;
    const int missing = rowsHeight(m_pDeviceInfoTree) - m_pDeviceInfoTree->viewport()->height();
    if (missing <= 0)
        return;
    const int treeNeeds = std::max(m_pTreePage->minimumSizeHint().height(),
        rowsHeight(m_pDeviceTree) + m_pDeviceTree->height() - m_pDeviceTree->viewport()->height());
    const int spare = std::min(missing, sizes[0] - treeNeeds);
    if (spare > 0)
        m_pSplitter->setSizes({ sizes[0] - spare, sizes[1] + spare });
}

void QDevListWidget::ShowDeviceInfo(long id)
{
    if (!m_bExpanded || !m_pDeviceInfoTree)
        return;
    _LUMO_STRUCT_DEVICE_INFO_ device;
    if (!GetDeviceInfo(id, device)) {
        ShowNoDeviceInfo(false);
        return;
    }
    switch (device.stDevInfo.nTLayerType) {
    case LUMO_INTERFACE_GIGE:
        ShowGigEDeviceInfo(device);
        break;
    case LUMO_INTERFACE_USB3:
        ShowUSBDeviceInfo(device);
        break;
    case LUMO_INTERFACE_CAMERALINK:
        ShowCamLinkDeviceInfo(device);
        break;
    case LUMO_INTERFACE_GENTL:
        ShowGenTLDeviceInfo(device);
        break;
    default:
        ShowNoDeviceInfo(false);
        break;
    }
}

void QDevListWidget::ShowGigEDeviceInfo(_LUMO_STRUCT_DEVICE_INFO_& device)
{
    if (!m_bExpanded || !m_pDeviceInfoTree)
        return;
    const _LUMO_DEVICE_INFO_EX_& info = device.stDevInfo;
    const _LUMO_GIGE_DEVICE_INFO_& gige = info.SpecialInfo.stGigEInfo;
    InfoRowList rows;
    rows.append(row(tr("Device user ID"), encoded(gige.chUserDefinedName, 16)));
    rows.append(
        row(tr("Mac Address"), VeskInterface::int2StringMacAddress(gige.nMacAddrHigh, gige.nMacAddrLow)));
    rows.append(row(tr("IP Address"), address(gige.nCurrentIp)));
    rows.append(row(tr("Subnet Mask"), address(gige.nCurrentSubNetMask)));
    rows.append(row(tr("Gateway"), address(gige.nDefaultGateWay)));
    rows.append(row(tr("Manufacturer"), encoded(gige.chManufacturerName, 32)));
    rows.append(row(tr("Model"), encoded(info.chModelName, 32)));
    rows.append(row(tr("Serial Number"), encoded(info.chSerialNumber, 16)));
    rows.append(row(tr("Version"), encoded(info.chDeviceVersion, 32)));
    rows.append(row(tr("Occupy User IP"), address(gige.nOccupyHostIp)));
    showInfoRows(tr("Device Information"), rows);
}

void QDevListWidget::ShowUSBDeviceInfo(_LUMO_STRUCT_DEVICE_INFO_& device)
{
    if (!m_bExpanded || !m_pDeviceInfoTree)
        return;
    const _LUMO_DEVICE_INFO_EX_& info = device.stDevInfo;
    const _LUMO_USB3_DEVICE_INFO_& usb = info.SpecialInfo.stUsb3VInfo;
    InfoRowList rows;
    rows.append(row(tr("Device user ID"), encoded(usb.chUserDefinedName, 64)));
    rows.append(row(tr("Model"), encoded(info.chModelName, 64)));
    rows.append(row(tr("Serial Number"), encoded(info.chSerialNumber, 64)));
    rows.append(row(tr("GUID"), encoded(usb.chDeviceGUID, 64)));
    rows.append(row(tr("Manufacturer"), encoded(usb.chManufacturerName, 64)));
    rows.append(row(tr("Version"), encoded(info.chDeviceVersion, 64)));
    showInfoRows(tr("Device Information"), rows);
}

void QDevListWidget::ShowCamLinkDeviceInfo(_LUMO_STRUCT_DEVICE_INFO_& device)
{
    if (!m_bExpanded || !m_pDeviceInfoTree)
        return;
    const _LUMO_DEVICE_INFO_EX_& info = device.stDevInfo;
    const _LUMO_CAMERALINK_DEVICE_INFO_& link = info.SpecialInfo.stCamLInfo;
    InfoRowList rows;
    rows.append(row(tr("Port ID"), encoded(link.chPortId, 64)));
    rows.append(row(tr("Model"), encoded(info.chModelName, 64)));
    rows.append(row(tr("Serial Number"), encoded(info.chSerialNumber, 64)));
    rows.append(row(tr("Manufacturer"), encoded(link.chManufacturerName, 64)));
    rows.append(row(tr("Version"), encoded(info.chDeviceVersion, 64)));
    showInfoRows(tr("Device Information"), rows);
}

void QDevListWidget::ShowGenTLDeviceInfo(_LUMO_STRUCT_DEVICE_INFO_& device)
{
    if (!m_bExpanded || !m_pDeviceInfoTree)
        return;
    const _LUMO_DEVICE_INFO_EX_& info = device.stDevInfo;
    const _LUMO_GENTL_DEVICE_INFO_& gentl = info.SpecialInfo.stGenTLInfo;
    InfoRowList rows;
    rows.append(row(tr("Device user ID"), encoded(gentl.chUserDefinedName, 64)));
    rows.append(row(tr("Display Name"), encoded(gentl.chDisplayName, 64)));
    rows.append(row(tr("Device ID"), encoded(gentl.chDeviceId, 64)));
    rows.append(row(tr("Model"), encoded(info.chModelName, 64)));
    rows.append(row(tr("Serial Number"), encoded(info.chSerialNumber, 64)));
    rows.append(row(tr("Manufacturer"), encoded(gentl.chManufacturerName, 64)));
    rows.append(row(tr("Version"), encoded(info.chDeviceVersion, 64)));
    showInfoRows(tr("Device Information"), rows);
}

void QDevListWidget::ShowNetworkInfo(long id)
{
    if (!m_bExpanded || !m_pDeviceInfoTree)
        return;
    _LUMO_NETWORK_ card;
    if (!GetNetWorkInfo(id, card)) {
        clearInfoRows();
        return;
    }
    InfoRowList rows;
    rows.append(
        row(tr("Mac Address"), VeskInterface::GetEncodeQStringFromChar(card.chMac, sizeof card.chMac)));
    // The count comes with the record: never read past its entries.
    const uint32_t count
        = qMin<uint32_t>(card.nAddressCount, sizeof card.stAddress / sizeof card.stAddress[0]);
    for (uint32_t i = 0; i < count; ++i) {
        rows.append(row(tr("IP Address"), address(card.stAddress[i].nIp)));
        rows.append(row(tr("Subnet Mask"), address(card.stAddress[i].nMask)));
    }
    if (count != 0)
        rows.append(row(tr("Gateway"), address(card.stAddress[0].nGateWay)));
    showInfoRows(tr("Interface Information"), rows);
}

void QDevListWidget::ShowUSBControlInfo(long id)
{
    if (!m_bExpanded || !m_pDeviceInfoTree)
        return;
    _LUMO_USBCONTROLLER_INFO_ controller;
    if (!GetUSBControlInfo(id, controller)) {
        clearInfoRows();
        return;
    }
    auto local = [](const auto& field) {
        return VeskInterface::char2QStringLocale(field, static_cast<int>(sizeof field));
    };
    InfoRowList rows;
    rows.append(row(tr("Description"), local(controller.chDescription)));
    rows.append(row(tr("Vendor ID"), local(controller.chVendorID)));
    rows.append(row(tr("Device ID"), local(controller.chDeviceID)));
    rows.append(row(tr("SubSystem ID"), local(controller.chSubSysID)));
    rows.append(row(tr("Revision"), local(controller.chRevision)));
    showInfoRows(tr("Interface Information"), rows);
}

void QDevListWidget::ShowGenTLInterface(long id)
{
    if (!m_bExpanded || !m_pDeviceInfoTree)
        return;
    _LUMO_GENTL_IF_INFO_ iface;
    if (!GetGenTLInterfaceInfo(id, iface)) {
        clearInfoRows();
        return;
    }
    InfoRowList rows;
    rows.append(row(tr("Description"), encoded(iface.chDisplayName, -1)));
    rows.append(row(tr("Device ID"),
        QString::fromUtf8(iface.chInterfaceID,
            static_cast<int>(qstrnlen(iface.chInterfaceID, sizeof iface.chInterfaceID)))));
    if (iface.bExtralInfoSupport) {
        auto extra
            = [](const char(&field)[64]) { return VeskInterface::GetEncodeQStringFromChar(field, 64); };
        rows.append(row(tr("Device user ID"), extra(iface.chUserDefinedName)));
        rows.append(row(tr("Manufacturer"), extra(iface.chManufacturerName)));
        rows.append(row(tr("Model"), extra(iface.chModelName)));
        rows.append(row(tr("Serial Number"), extra(iface.chSerialNumber)));
        rows.append(row(tr("Version"), extra(iface.chDeviceVersion)));
    }
    showInfoRows(tr("Interface Information"), rows);
}
