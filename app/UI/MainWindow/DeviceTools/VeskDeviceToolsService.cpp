#include "VeskDeviceToolsService.h"

#include "COMMONINTERFACE.h"
#include "IVeskDeviceList.h"
#include "QForceIPWidget.h"
#include "VeskActionCommandWidget.h"
#include "VeskFirmwareUpdateWidget.h"
#include "VeskModifyIPThread.h"

#include <QtDebug>

#include <new>

namespace {

// Each tool not in the program says so once per run.
void notBuilt(bool& logged, const char* tool)
{
    if (logged)
        return;
    logged = true;
    qWarning("Device tools: no %s in this program", tool);
}

} // namespace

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

int VeskDeviceToolsService::execMulticastDialog(QWidget*, bool, _STRUCT_MULTICAST_&)
{
    static bool s_logged = false;
    notBuilt(s_logged, "multicast settings dialog");
    return -1;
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

int VeskDeviceToolsService::execBauderatesDlg(long, const _LUMO_DEVICE_INFO_EX_&, QWidget*)
{
    static bool s_logged = false;
    notBuilt(s_logged, "Camera Link baud-rate dialog");
    return -1;
}

unsigned VeskDeviceToolsService::execGVCPDialog(long, QWidget*)
{
    static bool s_logged = false;
    notBuilt(s_logged, "GigE control-channel dialog");
    return 0;
}

unsigned VeskDeviceToolsService::execGVSPDialog(long, QWidget*)
{
    static bool s_logged = false;
    notBuilt(s_logged, "GigE stream-channel dialog");
    return 0;
}

void VeskDeviceToolsService::execUSBTransferDialog(long, QWidget*)
{
    static bool s_logged = false;
    notBuilt(s_logged, "USB3 Vision transfer dialog");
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
