#include "VeskDeviceToolsService.h"

#include "COMMONINTERFACE.h"
#include "IVeskDeviceList.h"
#include "QForceIPWidget.h"
#include "QMulitcastSettingDlg.h"
#include "VeskActionCommandWidget.h"
#include "VeskBauderatesDlg.h"
#include "VeskFirmwareUpdateWidget.h"
#include "VeskGVCPSetDlg.h"
#include "VeskGVSPSetDlg.h"
#include "VeskModifyIPThread.h"
#include "VeskUSBTransferSetDlg.h"

#include <QtDebug>

#include <new>

VeskDeviceToolsService* VeskDeviceToolsService::service()
{
    static VeskDeviceToolsService s_service;
    return &s_service;
}

void VeskDeviceToolsService::install()
{
    IVeskDeviceTools* registered = COMMONINTERFACE::deviceTools();
    if (!registered || registered == service())
        COMMONINTERFACE::setDeviceTools(service());
}

void VeskDeviceToolsService::uninstall()
{
    if (COMMONINTERFACE::deviceTools() == service())
        COMMONINTERFACE::setDeviceTools(nullptr);
}

unsigned VeskDeviceToolsService::ipConfigBits(unsigned word)
{
    switch (word) {
    case VeskModifyIPThread::kStatic:
        return VeskModifyIPThread::kStaticBit;
    case VeskModifyIPThread::kDhcp:
        return VeskModifyIPThread::kDhcpBit;
    case VeskModifyIPThread::kLla:
        return 0;
    default:
        return word;
    }
}

int VeskDeviceToolsService::execForceIPDialog(
    long cameraId, bool deviceFree, const _FORCEIP_SETTING_INFO& info, QWidget* parent)
{
    QForceIPWidget dialog(cameraId, deviceFree, parent);
    if (!dialog.InitWidget()) {
        dialog.Release();
        return -1;
    }
    _FORCEIP_SETTING_INFO current = info;
    current.nFlags = ipConfigBits(info.nFlags);
    dialog.SetDeviceInfo(current);
    return dialog.exec();
}

int VeskDeviceToolsService::execMulticastDialog(
    QWidget* parent, bool cameraOpen, _STRUCT_MULTICAST_& settings)
{
    QMulitcastSettingDlg dialog(parent);
    if (!dialog.InitWidget()) {
        dialog.Release();
        return -1;
    }
    dialog.SetMulitcastInfo(cameraOpen, settings);
    if (dialog.exec() != 1)
        return 0;
    dialog.GetMulitcastInfo(settings);
    return 1;
}

QWidget* VeskDeviceToolsService::createActionCommandWidget(QWidget* parent)
{
    try {
        auto* window = new VeskActionCommandWidget(parent);
        window->hide();
        return window;
    } catch (const std::bad_alloc&) {
        qWarning("Device tools: the action-command tool could not be built");
        return nullptr;
    }
}

void VeskDeviceToolsService::SetDeviceListWidget(QWidget* actionCommandWidget, QWidget* deviceList)
{
    auto* window = qobject_cast<VeskActionCommandWidget*>(actionCommandWidget);
    if (!window)
        return;
    window->SetDeviceListWidget(dynamic_cast<IVeskDeviceList*>(deviceList));
}

int VeskDeviceToolsService::execBauderatesDlg(
    long cameraId, const _LUMO_DEVICE_INFO_EX_& device, QWidget* parent)
{
    _LUMO_DEVICE_INFO_EX_ record = device;
    VeskBauderatesDlg dialog(cameraId, &record, parent);
    return dialog.exec();
}

unsigned VeskDeviceToolsService::execGVCPDialog(long cameraId, QWidget* parent)
{
    VeskGVCPSetDlg dialog(cameraId, parent);
    if (const int status = dialog.GetInitResult())
        return static_cast<unsigned>(status);
    dialog.exec();
    return 0;
}

unsigned VeskDeviceToolsService::execGVSPDialog(long cameraId, QWidget* parent)
{
    VeskGVSPSetDlg dialog(cameraId, parent);
    if (const int status = dialog.GetInitResult())
        return static_cast<unsigned>(status);
    dialog.exec();
    return 0;
}

void VeskDeviceToolsService::execUSBTransferDialog(long cameraId, QWidget* parent)
{
    VeskUSBTransferSetDlg dialog(cameraId, parent);
    dialog.exec();
}

QWidget* VeskDeviceToolsService::createFirmwareUpdateWidget(QWidget* parent)
{
    try {
        auto* dialog = new VeskFirmwareUpdateWidget(parent);
        dialog->hide();
        return dialog;
    } catch (const std::bad_alloc&) {
        qWarning("Device tools: the firmware update dialog could not be built");
        return nullptr;
    }
}

void VeskDeviceToolsService::setFirmwareDeviceInfo(QWidget* dialog, const _LUMO_STRUCT_DEVICE_INFO_& device)
{
    if (auto* firmware = qobject_cast<VeskFirmwareUpdateWidget*>(dialog))
        firmware->SetDeviceInfo(device);
}

void VeskDeviceToolsService::setFirmwareInterfaceInfo(QWidget* dialog, const _LUMO_GENTL_IF_INFO_& iface)
{
    if (auto* firmware = qobject_cast<VeskFirmwareUpdateWidget*>(dialog))
        firmware->SetGentlInterfaceInfo(iface);
}
