// Adding a GigE camera by its address: the dialog, the record handed to the
// tree's GigE engine, and the camera's item made current.

#include "QDevListWidget.h"

#include "QAddCameraWidget.h"
#include "QFunction.h"

#include <basekit/VeskStringUtil.h>
#include <scoutlist/VeskDeviceTree.h>

#include <QTreeWidgetItem>

#include <cstring>

void QDevListWidget::OnAddRemoteCamera()
{
    if (!m_pDeviceTree)
        return;
    QAddCameraWidget dialog(this);
    if (!dialog.InitWidget()) {
        dialog.Release();
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString address = dialog.GetCameraIP();
    if (address.isEmpty())
        return;

    _LUMO_STRUCT_DEVICE_INFO_ device;
    std::memset(&device, 0, sizeof device);
    device.nDevState = LUMO_GIGE_FREE;
    device.stDevInfo.nTLayerType = LUMO_INTERFACE_GIGE;
    device.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp = VeskInterface::strIP2IntIP(address);
    // Asked from a network card: the camera is listed under that card.
    QTreeWidgetItem* current = m_pDeviceTree->currentItem();
    if (current && current->data(0, VeskDeviceTree::ItemTypeRole).toInt() == VeskDeviceTree::ItemNetWork) {
        _LUMO_NETWORK_ card;
        if (GetNetWorkInfo(current->data(0, VeskDeviceTree::ItemIdRole).toInt(), card))
            std::memcpy(device.stNetInfo.chNetMac, card.chMac, sizeof device.stNetInfo.chNetMac);
    }
    // Blocks until the GigE engine has asked the address.
    const long id = m_pDeviceTree->addRemoteDevice(device);
    if (id < 0) {
        QFunction::ShowMessage(this,
            tr("Failed to add the camera. Make sure the\n camera has been connected to the network.."),
            QString(), QString(), 3);
        return;
    }
    if (QTreeWidgetItem* item = m_pDeviceTree->findCameraItem(id))
        m_pDeviceTree->setCurrentItem(item);
}
