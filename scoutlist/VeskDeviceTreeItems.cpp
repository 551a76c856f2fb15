// How the engines' events change the tree: network cards, USB controllers,
// GenTL interfaces and cameras, their placement, the filters and the
// stay-top position of new cameras.

#include <scoutlist/VeskDeviceTree.h>

#include "DevicesEnum.h"
#include "VeskDeviceTreePrivate.h"

#include <scoutlist/LumoRecordFields.h>

#include <basekit/VeskStringUtil.h>
#include <skinkit/CustomPushButton.h>

#include <cstring>

namespace {

QVariant buttonAddress(CustomPushButton* button)
{
    return QVariant::fromValue(qulonglong(reinterpret_cast<quintptr>(button)));
}

// A fixed text field up to its first NUL, never past its width.
template <size_t N> QByteArray fieldBytes(const char (&field)[N])
{
    return QByteArray(field, static_cast<int>(strnlen(field, N)));
}

template <size_t N> QString utf8Field(const char (&field)[N])
{
    return QString::fromUtf8(fieldBytes(field));
}

QString vendorOf(const _LUMO_DEVICE_INFO_EX_& d)
{
    switch (d.nTLayerType) {
    case LUMO_INTERFACE_GIGE:
        return utf8Field(d.SpecialInfo.stGigEInfo.chManufacturerName);
    case LUMO_INTERFACE_USB3:
        return utf8Field(d.SpecialInfo.stUsb3VInfo.chManufacturerName);
    case LUMO_INTERFACE_CAMERALINK:
        return utf8Field(d.SpecialInfo.stCamLInfo.chManufacturerName);
    case LUMO_INTERFACE_GENTL:
        return utf8Field(d.SpecialInfo.stGenTLInfo.chManufacturerName);
    default:
        return QString();
    }
}

} // namespace

// ---- placement, filters, stay-top ---------------------------------------

int VeskDeviceTreePrivate::groupTypeOf(const _LUMO_STRUCT_DEVICE_INFO_& device) const
{
    const uint32_t category = LumoFields::deviceCategory(device.stDevInfo);
    switch (device.stDevInfo.nTLayerType) {
    case LUMO_INTERFACE_GIGE:
        return category == 1 ? VeskDeviceTree::ItemGigEVirtualRoot
            : category == 2  ? VeskDeviceTree::ItemGigEOtherRoot
                             : VeskDeviceTree::ItemGigERoot;
    case LUMO_INTERFACE_USB3:
        return category == 1 ? VeskDeviceTree::ItemUSBVirtualRoot : VeskDeviceTree::ItemUSBRoot;
    case LUMO_INTERFACE_CAMERALINK:
        return VeskDeviceTree::ItemCameraLinkRoot;
    case LUMO_INTERFACE_GENTL:
        return VeskDeviceTree::ItemGenTLRoot;
    default:
        return VeskDeviceTree::ItemGigERoot;
    }
}

bool VeskDeviceTreePrivate::passesFilter(
    int state, const QStringList& include, const QStringList& exclude, const QString& name) const
{
    switch (state) {
    case 0:
        return true;
    case 1:
        return include.isEmpty() || include.contains(name, Qt::CaseInsensitive);
    case 2:
        return exclude.isEmpty() || !exclude.contains(name, Qt::CaseInsensitive);
    default:
        return false;
    }
}

bool VeskDeviceTreePrivate::isValidDevice(const _LUMO_STRUCT_DEVICE_INFO_& device) const
{
    if (device.stDevInfo.nTLayerType == LUMO_INTERFACE_USB3) {
        uint8_t endpoints[4];
        LumoFields::usbEndpoints(device.stDevInfo, endpoints);
        // A control-in endpoint 0: the device is in its boot loader.
        if (endpoints[0] == 0)
            return false;
    }
    return passesFilter(
               m_nVendorFilterState, m_listVendorInclude, m_listVendorExclude, vendorOf(device.stDevInfo))
        && passesFilter(m_nModelFilterState, m_listModelInclude, m_listModelExclude,
            utf8Field(device.stDevInfo.chModelName));
}

QTreeWidgetItem* VeskDeviceTreePrivate::findOrMakeGroup(QTreeWidgetItem* parent, int type)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->data(0, VeskDeviceTree::ItemTypeRole).toInt() == type)
            return parent->child(i);
    QTreeWidgetItem* group = newTreeItem(parent, type, -1);
    group->setData(0, VeskDeviceTree::ItemIdRole, -1);
    group->setText(0,
        type == VeskDeviceTree::ItemGigEOtherRoot ? VeskDeviceTree::tr("Other Device")
                                                  : VeskDeviceTree::tr("Virtual Device"));
    group->setExpanded(true);
    return group;
}

QTreeWidgetItem* VeskDeviceTreePrivate::findNetWorkItemByMac(const QByteArray& mac) const
{
    QTreeWidgetItem* gige = gigeGroup();
    if (!gige)
        return nullptr;
    for (int i = 0; i < gige->childCount(); ++i) {
        QTreeWidgetItem* child = gige->child(i);
        if (child->data(0, VeskDeviceTree::ItemTypeRole).toInt() != VeskDeviceTree::ItemNetWork)
            continue;
        const QVariant record = child->data(0, VeskDeviceTree::ItemInfoRole);
        if (fieldBytes(recordIn<_LUMO_NETWORK_>(record).chMac) == mac)
            return child;
    }
    return nullptr;
}

QTreeWidgetItem* VeskDeviceTreePrivate::findDeviceCardItem(const QByteArray& mac) const
{
    // A card without a hardware address (a tunnel, a VPN interface) holds no
    // device: an attachment that is not valid has an empty address too.
    return mac.isEmpty() ? nullptr : findNetWorkItemByMac(mac);
}

QTreeWidgetItem* VeskDeviceTreePrivate::findGenTLInterfaceItem(int id) const
{
    QTreeWidgetItem* gentl = groupItem(VeskDeviceTree::ItemGenTLRoot);
    if (!gentl)
        return nullptr;
    for (int i = 0; i < gentl->childCount(); ++i) {
        QTreeWidgetItem* child = gentl->child(i);
        if (child->data(0, VeskDeviceTree::ItemTypeRole).toInt() == VeskDeviceTree::ItemGenTLInterface
            && child->data(0, VeskDeviceTree::ItemIdRole).toInt() == id)
            return child;
    }
    return nullptr;
}

int VeskDeviceTreePrivate::getStayTopIndex(
    const _LUMO_STRUCT_DEVICE_INFO_& device, QTreeWidgetItem* parent) const
{
    const int k = m_listStayTop.indexOf(serialOf(device));
    if (k < 0)
        return -1;
    if (k == m_listStayTop.size() - 1)
        return 0;
    QStringList counted;
    for (int j = k + 1; j < m_listStayTop.size(); ++j) {
        const QString& serial = m_listStayTop.at(j);
        if (counted.contains(serial))
            continue;
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            if (q->getCameraSerial(parent->child(i)) == serial) {
                counted.append(serial);
                break;
            }
        }
    }
    return counted.size();
}

QTreeWidgetItem* VeskDeviceTree::findActualParentItem(_LUMO_STRUCT_DEVICE_INFO_& device)
{
    const uint32_t category = LumoFields::deviceCategory(device.stDevInfo);
    switch (device.stDevInfo.nTLayerType) {
    case LUMO_INTERFACE_GIGE: {
        QTreeWidgetItem* gige = d->gigeGroup();
        if (!gige)
            return nullptr;
        if (category == 0) {
            QTreeWidgetItem* card = d->findDeviceCardItem(fieldBytes(device.stNetInfo.chNetMac));
            return card ? card : gige;
        }
        if (category == 1)
            return d->findOrMakeGroup(gige, ItemGigEVirtualRoot);
        if (category == 2)
            return d->findOrMakeGroup(gige, ItemGigEOtherRoot);
        return gige;
    }
    case LUMO_INTERFACE_USB3: {
        QTreeWidgetItem* usb = d->groupItem(ItemUSBRoot);
        if (!usb)
            return nullptr;
        if (category == 0) {
            const QByteArray controller = fieldBytes(device.stUsbInfo.chDeviceID);
            for (int i = 0; !controller.isEmpty() && i < usb->childCount(); ++i) {
                QTreeWidgetItem* child = usb->child(i);
                if (child->data(0, ItemTypeRole).toInt() != ItemUSBController)
                    continue;
                const QVariant record = child->data(0, ItemInfoRole);
                if (fieldBytes(recordIn<_LUMO_USBCONTROLLER_INFO_>(record).chDeviceID) == controller)
                    return child;
            }
            return usb;
        }
        if (category == 1)
            return d->findOrMakeGroup(usb, ItemUSBVirtualRoot);
        return usb;
    }
    case LUMO_INTERFACE_GENTL: {
        QTreeWidgetItem* gentl = d->groupItem(ItemGenTLRoot);
        if (!gentl)
            return nullptr;
        const QByteArray text = fieldBytes(device.stGenTLIfInfo.chInterfaceID);
        const uint32_t producer = LumoFields::gentlProducerIndex(device.stGenTLIfInfo);
        for (int i = 0; i < gentl->childCount(); ++i) {
            QTreeWidgetItem* child = gentl->child(i);
            if (child->data(0, ItemTypeRole).toInt() != ItemGenTLInterface)
                continue;
            const auto record = recordFrom<_LUMO_GENTL_IF_INFO_>(child->data(0, ItemInfoRole));
            if (fieldBytes(record.chInterfaceID) == text
                && LumoFields::gentlProducerIndex(record) == producer)
                return child;
        }
        return gentl;
    }
    case LUMO_INTERFACE_IEEE1394:
        return d->groupItem(Item1394Root);
    case LUMO_INTERFACE_CAMERALINK:
        return d->groupItem(ItemCameraLinkRoot);
    default:
        return nullptr;
    }
}

// ---- network cards --------------------------------------------------------

void VeskDeviceTree::onNewNetWork(const QVariant& record)
{
    if (!d->m_bEnableEnum)
        return;
    const auto card = recordFrom<_LUMO_NETWORK_>(record);
    if (d->findNetWorkItemByMac(fieldBytes(card.chMac))) {
        onUpdateNetWorkInfo(record);
        return;
    }
    QTreeWidgetItem* gige = d->gigeGroup();
    if (!gige)
        return;
    QTreeWidgetItem* item = d->newTreeItem(gige, ItemNetWork, -1);
    const QString text = VeskInterface::char2QStringLocale(card.chDisplayName, sizeof card.chDisplayName);
    item->setText(0, text);
    item->setToolTip(0, text);
    item->setData(0, ItemIdRole, static_cast<int>(card.nNetID));
    item->setData(0, ItemInfoRole, QVariant::fromValue(card));
    item->setExpanded(true);
    emit sigNewNetWorkItem(item);
}

void VeskDeviceTree::onUpdateNetWorkInfo(const QVariant& record)
{
    if (!d->m_bEnableEnum)
        return;
    const _LUMO_NETWORK_& card = recordIn<_LUMO_NETWORK_>(record);
    QTreeWidgetItem* item = d->findNetWorkItemByMac(fieldBytes(card.chMac));
    if (!item) {
        onNewNetWork(record);
        return;
    }
    const QString text = VeskInterface::char2QStringLocale(card.chDisplayName, sizeof card.chDisplayName);
    if (item->text(0) != text)
        item->setText(0, text);
    if (item->toolTip(0) != text)
        item->setToolTip(0, text);
    item->setData(0, ItemIdRole, static_cast<int>(card.nNetID));
    item->setData(0, ItemInfoRole,
        record.userType() == qMetaTypeId<_LUMO_NETWORK_>() ? record : QVariant::fromValue(card));
    emit sigUpdateNetWorkItem(item);
}

void VeskDeviceTree::onDeleteNetWork(const QVariant& record)
{
    if (!d->m_bEnableEnum)
        return;
    const auto card = recordFrom<_LUMO_NETWORK_>(record);
    QTreeWidgetItem* item = findItem(ItemNetWork, static_cast<int>(card.nNetID));
    // A card under which a camera is connected stays.
    if (!item || isNetWorkCameraConnected(item))
        return;
    if (currentItem() == item)
        d->makeGigEGroupCurrent();
    for (int i = item->childCount() - 1; i >= 0; --i)
        deleteCameraItem(item->child(i));
    emit sigDeleteNetWorkItem(item);
    const QString name = item->text(0);
    delete item;
    CrossPlatOutputDebugInfo(QStringLiteral("Delete NetWork: %1").arg(name));
}

// ---- USB controllers ------------------------------------------------------

void VeskDeviceTree::onNewUSBController(const QVariant& record)
{
    if (!d->m_bEnableEnum)
        return;
    const auto controller = recordFrom<_LUMO_USBCONTROLLER_INFO_>(record);
    QTreeWidgetItem* usb = d->groupItem(ItemUSBRoot);
    if (!usb)
        return;
    QTreeWidgetItem* item = d->newTreeItem(usb, ItemUSBController, -1);
    const QString text
        = VeskInterface::char2QStringLocale(controller.chDescription, sizeof controller.chDescription);
    item->setText(0, text);
    item->setToolTip(0, text);
    item->setData(0, ItemIdRole, static_cast<int>(controller.nControllerID));
    item->setData(0, ItemInfoRole, QVariant::fromValue(controller));
    item->setExpanded(true);
    emit sigNewUSBControllerItem(item);
}

void VeskDeviceTree::onDeleteUSBController(const QVariant& record)
{
    if (!d->m_bEnableEnum)
        return;
    const auto controller = recordFrom<_LUMO_USBCONTROLLER_INFO_>(record);
    QTreeWidgetItem* item = findItem(ItemUSBController, static_cast<int>(controller.nControllerID));
    if (!item)
        return;
    if (currentItem() == item)
        d->makeGigEGroupCurrent();
    for (int i = item->childCount() - 1; i >= 0; --i)
        deleteCameraItem(item->child(i));
    emit sigDeleteUSBCtrollerItem(item);
    removeItemWidget(item, 0);
    const QString name = item->text(0);
    delete item;
    CrossPlatOutputDebugInfo(QStringLiteral("Delete USBController: %1").arg(name));
}

// ---- GenTL interfaces ---------------------------------------------------

void VeskDeviceTree::onNewGenTLInterface(const QVariant& record)
{
    if (!d->m_bEnableEnum)
        return;
    const auto gentl = recordFrom<_LUMO_GENTL_IF_INFO_>(record);
    QTreeWidgetItem* group = d->groupItem(ItemGenTLRoot);
    if (!group)
        return;
    const int id = LumoFields::gentlInterfaceId(gentl);
    QTreeWidgetItem* item = d->newTreeItem(group, ItemGenTLInterface, -1);
    item->setText(0, VeskDeviceTreePrivate::interfaceText(gentl));
    item->setToolTip(0, VeskDeviceTreePrivate::interfaceToolTip(gentl));
    item->setData(0, ItemIdRole, id);
    item->setData(0, ItemInfoRole, QVariant::fromValue(gentl));
    item->setData(0, ItemRightBtnRole, buttonAddress(d->getItemRightBtn(id, true)));
    item->setExpanded(true);
    d->setItemIcon(item, LUMO_GENTL_IF_FREE);
    emit sigNewGenTLInterfaceItem(item);
}

void VeskDeviceTree::onUpdateGenTLInterface(const QVariant& record)
{
    if (!d->m_bEnableEnum)
        return;
    const auto gentl = recordFrom<_LUMO_GENTL_IF_INFO_>(record);
    QTreeWidgetItem* item = d->findGenTLInterfaceItem(LumoFields::gentlInterfaceId(gentl));
    if (!item) {
        onNewGenTLInterface(record);
        return;
    }
    item->setText(0, VeskDeviceTreePrivate::interfaceText(gentl));
    item->setData(0, ItemInfoRole, QVariant::fromValue(gentl));
    item->setToolTip(0, VeskDeviceTreePrivate::interfaceToolTip(gentl));
    emit sigUpdateGenTLInterfaceItem(item);
}

void VeskDeviceTree::onDeleteGenTLInterface(const QVariant& record)
{
    if (!d->m_bEnableEnum)
        return;
    const auto gentl = recordFrom<_LUMO_GENTL_IF_INFO_>(record);
    QTreeWidgetItem* item = findItem(ItemGenTLInterface, LumoFields::gentlInterfaceId(gentl));
    if (!item)
        return;
    if (currentItem() == item)
        d->makeGigEGroupCurrent();
    // Its cameras leave first, each announced, as under a card: the users of
    // the tree drop what they keep of them before the items are gone.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        if (isCameraItem(item->child(i)))
            deleteCameraItem(item->child(i));
    }
    emit sigDeleteGenTLInterfaceItem(item);
    removeItemWidget(item, 0);
    const QString name = item->toolTip(0);
    delete item;
    CrossPlatOutputDebugInfo(QStringLiteral("Delete GenTL Interface: %1").arg(name));
}

// ---- devices ----------------------------------------------------------------

void VeskDeviceTree::onNewDevice(const QVariant& record)
{
    if (!d->m_bEnableEnum)
        return;
    auto device = recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(record);
    if (!d->isTypeVisible(d->groupTypeOf(device)))
        return;
    if (findCameraItem(device.nDeviceID)) {
        onUpdateDeviceInfo(record);
        return;
    }
    if (!d->isValidDevice(device))
        return;
    QTreeWidgetItem* parent = findActualParentItem(device);
    if (!parent)
        return;
    const int index = d->getStayTopIndex(device, parent);
    QTreeWidgetItem* item
        = d->newTreeItem(parent, deviceType2ItemType(static_cast<int>(device.stDevInfo.nTLayerType)), index);
    d->applyCameraText(item, device);
    item->setData(0, ItemIdRole, device.nDeviceID);
    item->setData(0, ItemInfoRole, QVariant::fromValue(device));
    item->setData(0, ItemRightBtnRole, buttonAddress(d->getItemRightBtn(device.nDeviceID, false)));
    if (device.stDevInfo.nTLayerType == LUMO_INTERFACE_GIGE)
        item->setData(0, ItemConnectedRole, false);
    d->setItemIcon(item, device.nDevState);
    CrossPlatOutputDebugInfo(QStringLiteral("CameraName:%1   To   CameraID:%2")
                                 .arg(item->text(0), QString::number(device.nDeviceID)));
    emit sigNewDeviceItem(item);
}

void VeskDeviceTree::onUpdateDeviceInfo(const QVariant& record)
{
    if (!d->m_bEnableEnum)
        return;
    // Read in place: every camera is updated on every round.
    const _LUMO_STRUCT_DEVICE_INFO_& device = recordIn<_LUMO_STRUCT_DEVICE_INFO_>(record);
    QTreeWidgetItem* item = findCameraItem(device.nDeviceID);
    if (!item) {
        onNewDevice(record);
        return;
    }
    switch (device.stDevInfo.nTLayerType) {
    case LUMO_INTERFACE_GIGE:
    case LUMO_INTERFACE_GENTL:
        d->applyCameraText(item, device);
        break;
    case LUMO_INTERFACE_USB3:
        d->applyCameraText(item, device);
        CrossPlatOutputDebugInfo(QStringLiteral("CameraName:%1   To   CameraID:%2")
                                     .arg(item->text(0), QString::number(device.nDeviceID)));
        break;
    default:
        break;
    }
    const QVariant storedRecord = item->data(0, ItemInfoRole);
    const _LUMO_STRUCT_DEVICE_INFO_& stored = recordIn<_LUMO_STRUCT_DEVICE_INFO_>(storedRecord);
    if (VeskDeviceTreePrivate::isConnectedState(stored.nDevState)) {
        _LUMO_STRUCT_DEVICE_INFO_ kept = recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(record);
        kept.nDevState = stored.nDevState;
        if (std::memcmp(&kept, &stored, sizeof kept) != 0)
            item->setData(0, ItemInfoRole, QVariant::fromValue(kept));
    } else {
        // The stored state is the one applied last: the same state again
        // changes nothing.
        if (device.nDevState != stored.nDevState)
            d->setItemIcon(item, device.nDevState);
        // Most rounds bring the record unchanged; a record is compared by its
        // bytes here, which is what the item would do at greater cost.
        if (std::memcmp(&device, &stored, sizeof device) != 0)
            item->setData(0, ItemInfoRole,
                record.userType() == qMetaTypeId<_LUMO_STRUCT_DEVICE_INFO_>() ? record
                                                                              : QVariant::fromValue(device));
    }
    emit sigUpdateDeviceItem(item);
}

void VeskDeviceTree::onDeleteDevice(const QVariant& record)
{
    if (!d->m_bEnableEnum)
        return;
    const auto device = recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(record);
    CrossPlatOutputDebugInfo(QStringLiteral("Enter onDeleteDevice,   CameraID:%1").arg(device.nDeviceID));
    QTreeWidgetItem* item = findCameraItem(device.nDeviceID);
    if (!item)
        return;
    const auto stored = recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(item->data(0, ItemInfoRole));
    // A connected camera stays in the list.
    if (VeskDeviceTreePrivate::isConnectedState(stored.nDevState))
        return;
    deleteCameraItem(item);
    switch (device.stDevInfo.nTLayerType) {
    case LUMO_INTERFACE_GIGE:
        CrossPlatOutputDebugInfo(QStringLiteral("CameraName:%1   To   CameraID:%2")
                                     .arg(VeskInterface::GetEncodeQStringFromChar(
                                              device.stDevInfo.SpecialInfo.stGigEInfo.chUserDefinedName, 16),
                                         QString::number(device.nDeviceID)));
        break;
    case LUMO_INTERFACE_USB3:
        CrossPlatOutputDebugInfo(QStringLiteral("CameraName:%1   To   CameraID:%2")
                                     .arg(VeskInterface::GetEncodeQStringFromChar(
                                              device.stDevInfo.SpecialInfo.stUsb3VInfo.chUserDefinedName, 64),
                                         QString::number(device.nDeviceID)));
        break;
    case LUMO_INTERFACE_CAMERALINK:
        CrossPlatOutputDebugInfo(QStringLiteral("Delete CameraLink,   CameraID:%1").arg(device.nDeviceID));
        break;
    default:
        CrossPlatOutputDebugInfo(QStringLiteral("Delete Interface,   CameraID:%1").arg(device.nDeviceID));
        break;
    }
}
