#pragma once

#include "IVeskDeviceTools.h"

// The device and transport tools of the program, one implementation for
// every window that opens them, registered once at start-up. Tools not in
// the program yet say so once and do nothing. GUI thread only.
class VeskDeviceToolsService final : public IVeskDeviceTools {
public:
    // Registers the service unless other device tools are registered.
    static void install();
    // Takes the service off the registry, if it is the one registered.
    static void uninstall();
    static VeskDeviceToolsService* service();

    // The device record's IP-configuration word as the modify-IP dialog
    // reads it (bit 0 static, bit 1 DHCP): the SDK reports the code of the
    // configuration in use (0x5000000, 0x6000000, 0x4000000), other words
    // are taken as bits.
    static unsigned ipConfigBits(unsigned word);

    int execMulticastDialog(QWidget* parent, bool cameraOpen, _STRUCT_MULTICAST_& settings) override;
    QWidget* createActionCommandWidget(QWidget* parent) override;
    void SetDeviceListWidget(QWidget* actionCommandWidget, QWidget* deviceList) override;
    int execBauderatesDlg(long cameraId, const _LUMO_DEVICE_INFO_EX_& device, QWidget* parent) override;
    int execForceIPDialog(
        long cameraId, bool deviceFree, const _FORCEIP_SETTING_INFO& info, QWidget* parent) override;
    unsigned execGVCPDialog(long cameraId, QWidget* parent) override;
    unsigned execGVSPDialog(long cameraId, QWidget* parent) override;
    void execUSBTransferDialog(long cameraId, QWidget* parent) override;
    QWidget* createFirmwareUpdateWidget(QWidget* parent) override;
    void setFirmwareDeviceInfo(QWidget* dialog, const _LUMO_STRUCT_DEVICE_INFO_& device) override;
    void setFirmwareInterfaceInfo(QWidget* dialog, const _LUMO_GENTL_IF_INFO_& iface) override;

private:
    VeskDeviceToolsService() = default;
    ~VeskDeviceToolsService() = default;
};
