// The device tree widget: construction, engines, enumeration requests, event
// dispatch, round ends, right buttons, stay-top order, drag and the GenTL
// producers. How each event changes the items is in VeskDeviceTreeItems.cpp.

#include <scoutlist/VeskDeviceTree.h>

#include <basekit/VeskRaceCheck.h>

#include "DevicesEnum.h"
#include "VeskDeviceTreeDelegate.h"
#include "VeskDeviceTreePrivate.h"
#include "VeskGenTLMenu.h"

#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskFunction.h>
#include <basekit/VeskStringUtil.h>
#include <grabwire/Grabwire.h>
#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>

#include <QDataStream>
#include <QEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPointer>
#include <QSettings>
#include <QTreeWidgetItemIterator>

namespace {

const int kLoadingId = 4097;
const char kDragFormat[] = "VeskDragTreeWidgetFormat";

QStringList splitFilter(const QString& text)
{
    return text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

VeskDeviceTree::VeskDeviceTree(QWidget* parent)
    : CustomTreeWidget(parent)
    , d(new VeskDeviceTreePrivate(this))
{
    registerLumoDeviceRecordTypes();
    VeskDeviceTreePrivate::fillIcons();

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFrameStyle(0);
    setHeaderHidden(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(1);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
    setIconSize(QSize(24, 24));
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(new VeskDeviceTreeDelegate(this));
    setIndentation(10);
    // Hovering is what shows a row's buttons.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover, true);

    struct Top {
        int type;
        QString text;
        qint64 button;
    };
    const Top tops[] = {
        { ItemAll, tr("All"), 0 },
        { ItemGigERoot, QStringLiteral("GigE"), -1 },
        { ItemUSBRoot, QStringLiteral("USB"), -2 },
        { ItemGenTLRoot, QStringLiteral("GenTL"), -4 },
    };
    for (const Top& top : tops) {
        QTreeWidgetItem* item = d->newTreeItem(nullptr, top.type, -1);
        item->setText(0, top.text);
        item->setData(0, ItemIdRole, -1);
        QFont bold = font();
        bold.setWeight(75);
        item->setFont(0, bold);
        item->setExpanded(true);
        if (top.button != 0) {
            CustomPushButton* button = d->getItemRightBtn(top.button, false);
            item->setData(
                0, ItemRightBtnRole, QVariant::fromValue(qulonglong(reinterpret_cast<quintptr>(button))));
        }
    }

    d->m_pGenTLMenu = new VeskGenTLMenu(this);
    d->m_pProducerBtn = new CustomPushButton(this);
    d->m_pProducerBtn->hide();
    d->m_pProducerBtn->cSetControlClickEvent(true);
    d->m_pProducerBtn->setMenu(d->m_pGenTLMenu);
    d->m_pProducerBtn->cSetBackgroundImage(
        QStringLiteral(":/Skinkit/tree/conf.png"), Custom::Normal, QStringList());
    d->m_pProducerBtn->cSetBackgroundImage(
        QStringLiteral(":/Skinkit/tree/conf_sel.png"), Custom::Hover, QStringList());
    d->m_pProducerBtn->cSetBackgroundImage(
        QStringLiteral(":/Skinkit/tree/conf_sel.png"), Custom::Pressed, QStringList());

    d->DoChangedCtiFile();
    d->makeGigEGroupCurrent();

    connect(this, &VeskDeviceTree::sigEventSink, this, &VeskDeviceTree::onEventSink);
    // Items leave the tree before they are deleted (by anyone), taken out or
    // cleared: so do they the index of camera items.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex& parent, int first, int last) {
            QTreeWidgetItem* parentItem = itemFromIndex(parent);
            for (int row = first; row <= last; ++row)
                d->forgetItems(parentItem ? parentItem->child(row) : topLevelItem(row));
        });
    connect(
        model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { d->m_hashCameraItems.clear(); });
    connect(d->m_pGenTLMenu, &VeskGenTLMenu::SigCtiChanged, this, &VeskDeviceTree::OnCtiFileChanged);

    d->m_nVendorFilterState = VeskInterface::vendorFilterState();
    d->m_nModelFilterState = VeskInterface::modelFilterState();
    d->m_listVendorInclude = splitFilter(VeskInterface::vendorFilterInclude());
    d->m_listVendorExclude = splitFilter(VeskInterface::vendorFilterExclude());
    d->m_listModelInclude = splitFilter(VeskInterface::modelFilterInclude());
    d->m_listModelExclude = splitFilter(VeskInterface::modelFilterExclude());

    cSetStyleSelector(QStringLiteral("DeviceTree"));

    QSettings local(
        VeskInterface::programDataPath() + QStringLiteral("/LocalConfig.ini"), QSettings::IniFormat);
    bool ok = false;
    int mode = local.value(QStringLiteral("General/EunmAckMode"), 1).toInt(&ok);
    if (!ok) {
        CrossPlatOutputDebugInfo(
            QStringLiteral("General/EunmAckMode is not a number; the default 1 is used"));
        mode = 1;
    }
    Grabwire().SetEnumAckMode(static_cast<unsigned int>(mode));
}

VeskDeviceTree::~VeskDeviceTree()
{
    // The base classes clear the model after this body.
    disconnect(model(), nullptr, this, nullptr);
    delete d;
    d = nullptr;
}

void VeskDeviceTree::cSetStyleSelector(const QString& selector)
{
    d->updateGroupBtnImages();
    CustomTreeWidget::cSetStyleSelector(selector);
}

QTreeWidgetItem* VeskDeviceTree::findItem(ItemType type, long id) const
{
    QTreeWidgetItemIterator it(const_cast<VeskDeviceTree*>(this));
    for (; *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (item->data(0, ItemTypeRole).toInt() == type
            && item->data(0, ItemIdRole).toInt() == static_cast<int>(id))
            return item;
    }
    return nullptr;
}

namespace {
QTreeWidgetItem* findInSubtree(QTreeWidgetItem* root, int type, int id)
{
    if (root->data(0, VeskDeviceTree::ItemTypeRole).toInt() == type
        && root->data(0, VeskDeviceTree::ItemIdRole).toInt() == id)
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (QTreeWidgetItem* hit = findInSubtree(root->child(i), type, id))
            return hit;
    return nullptr;
}
} // namespace

QTreeWidgetItem* VeskDeviceTree::findCameraItem(long id) const
{
    // An item in the index is still in the tree (it leaves the index as it
    // leaves the tree) and was a camera of its group when it was found.
    auto known = d->m_hashCameraItems.constFind(static_cast<int>(id));
    if (known != d->m_hashCameraItems.cend()
        && known.value()->data(0, ItemIdRole).toInt() == static_cast<int>(id))
        return known.value();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = topLevelItem(i);
        int cameraType;
        switch (top->data(0, ItemTypeRole).toInt()) {
        case ItemCameraLinkRoot:
            cameraType = ItemCameraLinkCamera;
            break;
        case ItemGenTLRoot:
            cameraType = ItemGenTLCamera;
            break;
        case ItemUSBRoot:
            cameraType = ItemUSBCamera;
            break;
        default:
            cameraType = ItemGigECamera;
            break;
        }
        if (QTreeWidgetItem* hit = findInSubtree(top, cameraType, static_cast<int>(id))) {
            d->m_hashCameraItems.insert(static_cast<int>(id), hit);
            return hit;
        }
    }
    return nullptr;
}

bool VeskDeviceTree::isCameraItem(QTreeWidgetItem* item) const
{
    if (!item)
        return false;
    const int type = item->data(0, ItemTypeRole).toInt();
    return type >= ItemGigECamera && type <= ItemGenTLCamera;
}

QString VeskDeviceTree::getCameraSerial(QTreeWidgetItem* item) const
{
    if (!isCameraItem(item))
        return QString();
    return VeskDeviceTreePrivate::serialOf(
        recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(item->data(0, ItemInfoRole)));
}

void VeskDeviceTree::setCameraItemIcon(QTreeWidgetItem* item, _LUMO_DEV_STATE_ state)
{
    d->setItemIcon(item, state);
}

int VeskDeviceTree::deviceType2ItemType(int deviceType)
{
    switch (deviceType) {
    case LUMO_INTERFACE_GIGE:
        return ItemGigECamera;
    case LUMO_INTERFACE_USB3:
        return ItemUSBCamera;
    case LUMO_INTERFACE_CAMERALINK:
        return ItemCameraLinkCamera;
    case LUMO_INTERFACE_GENTL:
        return ItemGenTLCamera;
    default:
        return ItemGigERoot;
    }
}

bool VeskDeviceTree::hasEnumOnce(unsigned int types) const
{
    for (int flag :
        { LUMO_INTERFACE_GIGE, LUMO_INTERFACE_USB3, LUMO_INTERFACE_CAMERALINK, LUMO_INTERFACE_GENTL })
        if ((types & static_cast<unsigned int>(flag)) && !d->m_listEndedTypes.contains(flag))
            return false;
    return true;
}

void VeskDeviceTree::setEnableEnumDevices(bool enable)
{
    d->m_bEnableEnum = enable;
}

void VeskDeviceTree::setVisibleItemTypes(const QList<int>& types)
{
    d->m_listVisibleTypes = types;
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it)
        (*it)->setHidden(!d->isTypeVisible((*it)->data(0, ItemTypeRole).toInt()));
}

bool VeskDeviceTree::isNetWorkCameraConnected(QTreeWidgetItem* item) const
{
    if (!item)
        return false;
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->data(0, ItemConnectedRole).toBool())
            return true;
    return false;
}

void VeskDeviceTree::SetEnableVirtualPort(bool enable)
{
    d->m_pGenTLMenu->SetEnableVirtualPort(enable);
}

void VeskDeviceTree::updateDeviceTypes(unsigned int types, bool report, bool requeueHandles, bool showLoading)
{
    if (!d->m_bEnableEnum)
        return;
    for (unsigned int flag :
        { LUMO_INTERFACE_GIGE, LUMO_INTERFACE_USB3, LUMO_INTERFACE_CAMERALINK, LUMO_INTERFACE_GENTL }) {
        if (!VeskInterface::testFlag(flag, types))
            continue;
        CDevicesEnum* engine = d->getThread(flag);
        if (flag != LUMO_INTERFACE_GENTL) {
            engine->UpdateOnce(true, true);
            continue;
        }
        if (showLoading)
            CustomLoadingDialog::showLoading(
                tr("Searching for GenTL devices with the computer..."), kLoadingId);
        engine->UpdateOnce(report, requeueHandles);
    }
}

void VeskDeviceTree::setGenTLInterfaceHandle(int interfaceId, void* handle)
{
    d->getThread(LUMO_INTERFACE_GENTL)->SetGenTLInterfaceHandle(interfaceId, handle);
}

long VeskDeviceTree::addRemoteDevice(_LUMO_STRUCT_DEVICE_INFO_& device)
{
    return d->getThread(LUMO_INTERFACE_GIGE)->AddRemoteDevice(device);
}

void VeskDeviceTree::SetOffCameraID(long id)
{
    d->getThread(LUMO_INTERFACE_GENTL)->SetOffCameraID(id);
}

void VeskDeviceTree::deleteCameraItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (currentItem() == item)
        d->makeGigEGroupCurrent();
    emit sigDeleteDeviceItem(item);
    d->removeItemRightBtn(item->data(0, ItemIdRole).toInt());
    delete item;
}

void VeskDeviceTree::setCurRightBtn(CustomPushButton* button, bool showProducerButton)
{
    if (d->m_pGenTLMenu->isVisible())
        return;
    bool changed = false;
    const bool showProducer = showProducerButton && button;
    if (showProducer) {
        d->m_pProducerBtn->setFixedSize(button->size());
        d->m_pProducerBtn->move(button->pos() - QPoint(button->width(), 0));
    }
    if (d->m_pProducerBtn->isVisibleTo(this) != showProducer) {
        d->m_pProducerBtn->setVisible(showProducer);
        changed = true;
    }
    if (!d->m_bRightBtnVisible)
        return;
    for (CustomPushButton* b : qAsConst(d->m_mapRightBtns)) {
        const bool show = b == button;
        if (b->isVisibleTo(this) != show) {
            b->setVisible(show);
            changed = true;
        }
    }
    // Only a change repaints: the delegate calls this while painting.
    if (changed)
        viewport()->update();
}

void VeskDeviceTree::setRightBtnVisible(bool visible)
{
    if (!visible && d->m_bRightBtnVisible)
        setCurRightBtn(nullptr, false);
    d->m_bRightBtnVisible = visible;
}

void VeskDeviceTree::onRightBtnClicked()
{
    auto* button = qobject_cast<CustomPushButton*>(sender());
    const qint64 key = d->m_mapRightBtns.key(button, -1);
    switch (key) {
    case -1:
        emit sigBeforeRefreshBtnClicked(LUMO_INTERFACE_GIGE);
        d->getThread(LUMO_INTERFACE_GIGE)->UpdateOnce(true, true);
        break;
    case -2:
        emit sigBeforeRefreshBtnClicked(LUMO_INTERFACE_USB3);
        d->getThread(LUMO_INTERFACE_USB3)->UpdateOnce(true, true);
        break;
    case -3:
        emit sigBeforeRefreshBtnClicked(LUMO_INTERFACE_CAMERALINK);
        CustomLoadingDialog::showLoading(
            tr("Searching for CameraLink camera(s) in the same subnet with the computer..."), kLoadingId);
        d->getThread(LUMO_INTERFACE_CAMERALINK)->UpdateOnce(true, true);
        break;
    case -4:
        emit sigBeforeRefreshBtnClicked(LUMO_INTERFACE_GENTL);
        CustomLoadingDialog::showLoading(tr("Searching for GenTL devices with the computer..."), kLoadingId);
        d->getThread(LUMO_INTERFACE_GENTL)->UpdateOnce(true, true);
        break;
    default:
        emit sigRightBtnClicked(static_cast<long>(key), button && button->cUserData().toBool());
        break;
    }
}

void VeskDeviceTree::onEventSink(const QVariant& iface, const QVariant& device, int code, int error, int type)
{
    // Filled on the enumeration thread, handed over with the queued call.
    VeskRaceCheck::takeOver(iface.constData());
    VeskRaceCheck::takeOver(device.constData());
    switch (code) {
    case LUMO_INTERFACE_ADD:
    case LUMO_INTERFACE_UPDATE:
    case LUMO_INTERFACE_REMOVE: {
        const _LUMO_INTERFACE_INFO_ record = recordFrom<_LUMO_INTERFACE_INFO_>(iface);
        switch (record.nInterfaceType) {
        case LUMO_INTERFACE_GIGE: {
            const QVariant card = QVariant::fromValue(record.Info.stNetWork);
            if (code == LUMO_INTERFACE_ADD)
                onNewNetWork(card);
            else if (code == LUMO_INTERFACE_UPDATE)
                onUpdateNetWorkInfo(card);
            else
                onDeleteNetWork(card);
            break;
        }
        case LUMO_INTERFACE_GENTL: {
            const QVariant gentl = QVariant::fromValue(record.Info.stGenTLIf);
            if (code == LUMO_INTERFACE_ADD)
                onNewGenTLInterface(gentl);
            else if (code == LUMO_INTERFACE_UPDATE)
                onUpdateGenTLInterface(gentl);
            else
                onDeleteGenTLInterface(gentl);
            break;
        }
        case LUMO_INTERFACE_USB3: {
            const QVariant controller = QVariant::fromValue(record.Info.stUsbController);
            if (code == LUMO_INTERFACE_ADD)
                onNewUSBController(controller);
            else if (code == LUMO_INTERFACE_REMOVE)
                onDeleteUSBController(controller);
            break;
        }
        default:
            break;
        }
        break;
    }
    case LUMO_DEVICE_ADD:
        onNewDevice(device);
        break;
    case LUMO_DEVICE_UPDATE:
        onUpdateDeviceInfo(device);
        break;
    case LUMO_DEVICE_REMOVE:
        onDeleteDevice(device);
        break;
    case LUMO_ENUM_END:
        onEndThread(type, error);
        break;
    default:
        break;
    }
}

void VeskDeviceTree::onEndThread(int type, int error)
{
    if (!d->m_listEndedTypes.contains(type))
        d->m_listEndedTypes.append(type);
    QPointer<VeskDeviceTree> guard(this);
    if (type == LUMO_INTERFACE_CAMERALINK || type == LUMO_INTERFACE_GENTL) {
        CustomLoadingDialog::hideLoading(kLoadingId);
        if (error != 0) {
            const QString content = VeskInterface::GenerateErrorDesc(error) + QStringLiteral("\r\n")
                + VeskInterface::IntCode2DisplayCode(static_cast<unsigned int>(error));
            CustomMessageBox::simple(
                nullptr, content, tr("Enumeration failed."), QString(), CustomMessageBox::Error);
            if (!guard)
                return;
        }
        if (type == LUMO_INTERFACE_GENTL) {
            d->reportRefusedProducers();
            if (!guard)
                return;
        }
    }
    emit sigFinishEnumOnce(type);
    if (!guard)
        return;
    d->getThread(static_cast<unsigned int>(type))->FinishOneEnum();
}

void VeskDeviceTree::OnCtiFileChanged()
{
    d->DoChangedCtiFile();
    CustomLoadingDialog::showLoading(tr("Searching for GenTL devices with the computer..."), kLoadingId);
    d->getThread(LUMO_INTERFACE_GENTL)->UpdateOnce(true, true);
}

void VeskDeviceTree::GetInterfaceItemList(const QString& ctiPath, QList<QTreeWidgetItem*>& out)
{
    out.clear();
    CDevicesEnum* engine = d->getThread(LUMO_INTERFACE_GENTL);
    int count = 0;
    engine->GetCtiInterfaceCount(ctiPath, &count);
    for (int i = 0; i < count; ++i) {
        int id = -1;
        engine->GetCtiInterfaceID(ctiPath, i, &id);
        if (id < 0)
            continue;
        if (QTreeWidgetItem* item = d->findGenTLInterfaceItem(id))
            out.append(item);
    }
}

bool VeskDeviceTree::Is3rdCtiInterface(QTreeWidgetItem* item)
{
    if (!item)
        return false;
    QList<QTreeWidgetItem*> list;
    for (auto it = d->m_mapAppliedCti.cbegin(); it != d->m_mapAppliedCti.cend(); ++it) {
        if (it.value() != 3)
            continue;
        GetInterfaceItemList(it.key(), list);
        if (list.contains(item))
            return true;
    }
    return false;
}

void VeskDeviceTree::DeleteCtiFile(QTreeWidgetItem* item)
{
    if (!item)
        return;
    QList<QTreeWidgetItem*> list;
    const QMap<QString, int> applied = d->m_mapAppliedCti;
    for (auto it = applied.cbegin(); it != applied.cend(); ++it) {
        if (it.value() != 3)
            continue;
        GetInterfaceItemList(it.key(), list);
        if (list.contains(item)) {
            d->m_pGenTLMenu->Delete3rdCti(it.key());
            return;
        }
    }
}

bool VeskDeviceTree::IsOpenByVirtualPort(long interfaceId)
{
    QTreeWidgetItem* item = findItem(ItemGenTLInterface, interfaceId);
    if (!item)
        return false;
    QList<QTreeWidgetItem*> list;
    for (auto it = d->m_mapAppliedCti.cbegin(); it != d->m_mapAppliedCti.cend(); ++it) {
        if (it.value() != 2)
            continue;
        GetInterfaceItemList(it.key(), list);
        if (list.contains(item))
            return true;
    }
    return false;
}

void VeskDeviceTree::setStayTopList(const QStringList& serials)
{
    d->m_listStayTop = serials;
    QTreeWidgetItem* current = currentItem();
    QList<QTreeWidgetItem*> all;
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it) {
        (*it)->setData(0, ItemStayTopRole, false);
        all.append(*it);
    }
    for (const QString& serial : serials) {
        QList<QTreeWidgetItem*> matches;
        for (QTreeWidgetItem* item : qAsConst(all))
            if (getCameraSerial(item) == serial && item->parent())
                matches.append(item);
        for (QTreeWidgetItem* item : qAsConst(matches)) {
            QTreeWidgetItem* parent = item->parent();
            parent->takeChild(parent->indexOfChild(item));
            parent->insertChild(0, item);
            item->setData(0, ItemStayTopRole, true);
        }
    }
    // Taking an item out of the tree moves the current item elsewhere.
    if (current && currentItem() != current)
        setCurrentItem(current);
}

void VeskDeviceTree::refreshEncodeType(int encoding)
{
    VeskInterface::SetEncodingType(encoding == 0 ? ENCODING_TYPE_UTF8 : ENCODING_TYPE_LOCALE);
    // Every camera, wherever it hangs: under cards, controllers, interfaces,
    // virtual or other groups, or directly under its group.
    QList<QTreeWidgetItem*> cameras;
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it)
        if (isCameraItem(*it))
            cameras.append(*it);
    for (QTreeWidgetItem* item : qAsConst(cameras)) {
        const QVariant record = item->data(0, ItemInfoRole);
        d->applyCameraText(item, recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(record));
        item->setData(0, ItemInfoRole, record);
        onUpdateDeviceInfo(record);
    }
}

void VeskDeviceTree::leaveEvent(QEvent* event)
{
    setCurRightBtn(nullptr, false);
    CustomTreeWidget::leaveEvent(event);
}

void VeskDeviceTree::changeEvent(QEvent* event)
{
    CustomTreeWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        d->retranslate();
}

void VeskDeviceTree::customEvent(QEvent* event)
{
    // The state icons are read from the skin files registered now.
    if (event->type() == ChangeSkinEvent::EventType)
        viewport()->update();
    CustomTreeWidget::customEvent(event);
}

void VeskDeviceTree::startDrag(Qt::DropActions supportedActions)
{
    CustomTreeWidget::startDrag(supportedActions);
    emit sigEndDrag();
}

QMimeData* VeskDeviceTree::mimeData(const QList<QTreeWidgetItem*> items) const
{
    if (items.size() != 1 || !isCameraItem(items.first()))
        return nullptr;
    const auto record = recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(items.first()->data(0, ItemInfoRole));
    if (!VeskDeviceTreePrivate::isConnectedState(record.nDevState))
        return nullptr;
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << qint32(items.first()->data(0, ItemIdRole).toInt());
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDragFormat), payload);
    return data;
}
