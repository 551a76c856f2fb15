// Multicast settings of the camera items: where they live, how they follow
// what enumeration reports, their transmission record and the edit command.

#include "QDevListWidget.h"

#include "COMMONINTERFACE.h"
#include "IVeskDeviceTools.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QFunction.h"
#include "QTaskManager.h"
#include "VeskDeviceItemRecord.h"
#include "VeskSkippedStep.h"

#include <basekit/VeskErrorDefine.h>
#include <scoutlist/LumoRecordFields.h>
#include <scoutlist/VeskDeviceTree.h>

#include <cstring>

namespace {

// The connection of a camera this program has open, or null.
QCameraTask* openCamera(QTaskManager* manager, long id)
{
    QCameraBasicTask* task = manager ? manager->GetTaskByID(id, false, false) : nullptr;
    return task ? task->_CameraTak() : nullptr;
}

// A data receiver of the group and port enumeration reported for the camera.
_STRUCT_MULTICAST_ receiverOf(const _LUMO_STRUCT_DEVICE_INFO_& device)
{
    _STRUCT_MULTICAST_ m;
    m.nRole = 2;
    m.bEnable = true;
    m.nGroupAddress = LumoFields::gigeMulticastIp(device.stDevInfo);
    m.nPort = LumoFields::gigeMulticastPort(device.stDevInfo);
    return m;
}

} // namespace

_STRUCT_MULTICAST_ QDevListWidget::GetMulticastInfo(long id)
{
    _STRUCT_MULTICAST_ settings;
    if (!guiThreadOnly("GetMulticastInfo") || !m_pDeviceTree)
        return settings;
    QTreeWidgetItem* item = m_pDeviceTree->findCameraItem(id);
    _STRUCT_MULTICAST_ stored;
    if (item && readItemRecord(item->data(0, VeskDeviceTree::ItemMulticastRole), stored))
        settings = stored;
    return settings;
}

void QDevListWidget::UpdaterMulticast(long camId, _STRUCT_MULTICAST_ m)
{
    if (!guiThreadOnly("UpdaterMulticast") || !m_pDeviceTree)
        return;
    if (QTreeWidgetItem* item = m_pDeviceTree->findCameraItem(camId))
        item->setData(0, VeskDeviceTree::ItemMulticastRole, QVariant::fromValue(m));
}

void QDevListWidget::ChangeCameraMulticastInfo(long camId, _STRUCT_MULTICAST_& out)
{
    if (!guiThreadOnly("ChangeCameraMulticastInfo"))
        return;
    out = GetMulticastInfo(camId);
    _LUMO_STRUCT_DEVICE_INFO_ device;
    if (!GetDeviceInfo(camId, device))
        return;
    QTaskManager* manager = QTaskManager::Instance();
    if (device.nDevState == LUMO_GIGE_MULTICAST_FREE) {
        // Another host streams it: join exactly that group, unless this
        // program has it open already.
        if (!manager || openCamera(manager, camId))
            return;
        out = receiverOf(device);
        UpdaterMulticast(camId, out);
        return;
    }
    if (out.nRole != 2 || !manager)
        return;
    // A receiver setting left from an earlier stream is dropped once the
    // camera is neither streamed elsewhere nor open here.
    out = openCamera(manager, camId) ? receiverOf(device) : _STRUCT_MULTICAST_();
    UpdaterMulticast(camId, out);
}

_VESK_TRANSMISSION_TYPE_T QDevListWidget::GetTransmissionType(const _STRUCT_MULTICAST_& m)
{
    _VESK_TRANSMISSION_TYPE_T type;
    std::memset(&type, 0, sizeof type);
    if (!guiThreadOnly("GetTransmissionType"))
        return type;
    type.nDestIp = m.nGroupAddress;
    type.nDestPort = static_cast<uint16_t>(m.nPort);
    if (m.bEnable)
        type.enTransmissionType
            = m.nRole == 1 ? VESK_TRANSTYPE_MULTICAST_NO_RECEIVE : VESK_TRANSTYPE_MULTICAST;
    else
        type.enTransmissionType = VESK_TRANSTYPE_UNICAST;
    return type;
}

bool QDevListWidget::IsCameraReceiveMode(long camId)
{
    if (!guiThreadOnly("IsCameraReceiveMode"))
        return false;
    _LUMO_STRUCT_DEVICE_INFO_ device;
    return GetDeviceInfo(camId, device)
        && (device.nDevState == LUMO_GIGE_MULTICAST_FREE
            || device.nDevState == LUMO_GIGE_MULTICAST_CONNECTED);
}

void QDevListWidget::OnEditMulticast()
{
    if (!m_pDeviceTree)
        return;
    QTreeWidgetItem* current = m_pDeviceTree->currentItem();
    if (!current)
        return;
    const long id = current->data(0, VeskDeviceTree::ItemIdRole).toInt();
    _STRUCT_MULTICAST_ settings;
    ChangeCameraMulticastInfo(id, settings);

    IVeskDeviceTools* tools = COMMONINTERFACE::deviceTools();
    if (!tools) {
        static bool s_logged = false;
        logSkippedStep(s_logged, "no multicast settings dialog, the device tools are not registered");
        return;
    }
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    const bool wasOpen = openCamera(manager, id) != nullptr;
    _STRUCT_MULTICAST_ chosen = settings;
    if (tools->execMulticastDialog(this, wasOpen, chosen) != 1)
        return;
    if (!wasOpen) {
        UpdaterMulticast(id, chosen);
        // Controller multicast for a closed camera opens it; the worker then
        // applies the setting.
        if (chosen.nRole != 2 && chosen.bEnable)
            emit SigOnOpenCamera(id);
        return;
    }
    // The dialog ran modally: the camera may have been closed meanwhile.
    QCameraTask* camera = openCamera(manager, id);
    if (!camera) {
        UpdaterMulticast(id, chosen);
        return;
    }
    _VESK_TRANSMISSION_TYPE_T type = GetTransmissionType(chosen);
    const unsigned status = camera->SetTransmissionType(&type);
    if (status == 0) {
        UpdaterMulticast(id, chosen);
        return;
    }
    const QString detail = VeskInterface::GenerateErrorDesc(static_cast<int>(status)) + QStringLiteral("\r\n")
        + VeskInterface::IntCode2DisplayCode(status);
    QFunction::ShowMessage(this, tr("Failed to set multicast."), detail, QString(), 3);
    _VESK_TRANSMISSION_TYPE_T previous = GetTransmissionType(settings);
    camera->SetTransmissionType(&previous);
}
