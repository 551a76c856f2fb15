#pragma once

#include <cstdint>

class QWidget;
struct _LUMO_DEVICE_INFO_EX_;
struct _LUMO_GENTL_IF_INFO_;
struct _LUMO_STRUCT_DEVICE_INFO_;
struct _STRUCT_MULTICAST_;

// What the modify-IP dialog starts from: the device's IP configuration and
// the computer-side address and mask it is reached through.
struct _FORCEIP_SETTING_INFO {
    uint32_t nFlags; // the device's current IP-configuration word
    uint32_t nDeviceIp;
    uint32_t nDeviceMask;
    uint32_t nDeviceGateway;
    uint32_t nNetIp;
    uint32_t nNetMask;
    uint8_t reserved[2]; // 0
};

// What the device list needs of the device and transport tools: their
// dialogs, run over the device list. The tools register an implementation
// with COMMONINTERFACE::setDeviceTools; while nothing is registered the
// callers skip the steps that need it. GUI thread only.
class IVeskDeviceTools {
public:
    // Runs the multicast settings dialog window-modally over parent, filled
    // with settings (cameraOpen: the role stays as it is; role 2 locks the
    // dialog to it). 1 when accepted, settings then holding the chosen ones;
    // 0 when cancelled; -1 when the dialog could not be built.
    virtual int execMulticastDialog(QWidget* parent, bool cameraOpen, _STRUCT_MULTICAST_& settings) = 0;

    // The central window's tools. A new hidden action-command tool
    // (VeskActionCommandWidget), owned by parent, which the central window
    // shows for command 30.
    virtual QWidget* createActionCommandWidget(QWidget* parent) = 0;
    // Hands the device list to the tool (VeskActionCommandWidget::SetDeviceListWidget).
    virtual void SetDeviceListWidget(QWidget* actionCommandWidget, QWidget* deviceList) = 0;
    // Runs the Camera Link baud-rate dialog VeskBauderatesDlg(id, device, parent)
    // modally (command 58).
    virtual int execBauderatesDlg(long cameraId, const _LUMO_DEVICE_INFO_EX_& device, QWidget* parent) = 0;

    // Runs the modify-IP dialog of the camera modally (deviceFree: a free
    // GigE device); its result, -1 when the dialog could not be built.
    virtual int execForceIPDialog(
        long cameraId, bool deviceFree, const _FORCEIP_SETTING_INFO& info, QWidget* parent)
        = 0;
    // Builds the GigE control-channel dialog and runs it modally, unless the
    // reads that fill it fail: then the dialog is not shown and their status
    // is returned (0 after the dialog ran).
    virtual unsigned execGVCPDialog(long cameraId, QWidget* parent) = 0;
    // The same for the GigE stream-channel dialog.
    virtual unsigned execGVSPDialog(long cameraId, QWidget* parent) = 0;
    // Runs the USB3 Vision transfer dialog of the camera modally.
    virtual void execUSBTransferDialog(long cameraId, QWidget* parent) = 0;
    // A new hidden firmware-update dialog owned by parent, or null when it
    // cannot be built.
    virtual QWidget* createFirmwareUpdateWidget(QWidget* parent) = 0;
    // Points a dialog of createFirmwareUpdateWidget at a camera (camera mode).
    virtual void setFirmwareDeviceInfo(QWidget* dialog, const _LUMO_STRUCT_DEVICE_INFO_& device) = 0;
    // Points it at a GenTL interface (interface mode).
    virtual void setFirmwareInterfaceInfo(QWidget* dialog, const _LUMO_GENTL_IF_INFO_& iface) = 0;

protected:
    // Registered for the program's life, never deleted through this
    // interface.
    ~IVeskDeviceTools() = default;
};
