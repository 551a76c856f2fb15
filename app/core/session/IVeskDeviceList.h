#pragma once

#include <scoutlist/LumoDeviceRecords.h>

#include <VeskCameraControl.h>

#include <QMetaType>
#include <QString>
#include <QVector>

// Multicast setting of one GigE camera; the device list keeps one per camera
// on its tree item.
struct _STRUCT_MULTICAST_ {
    int nRole = 0; // 0 controller and data receiver, 1 controller, 2 data receiver
    bool bEnable = false;
    unsigned nGroupAddress = 0xEFC00101; // 239.192.1.1, first octet most significant
    unsigned nPort = 1042;
};
static_assert(sizeof(_STRUCT_MULTICAST_) == 16, "multicast setting");
Q_DECLARE_METATYPE(_STRUCT_MULTICAST_)

inline void registerMulticastType()
{
    qRegisterMetaType<_STRUCT_MULTICAST_>("StructMulticast");
}

// What the camera operation worker needs of the device list. The device list
// widget implements it and registers itself with
// COMMONINTERFACE::setDevListWidget; the worker finds it there.
//
// Every operation reads or writes device-tree items and so belongs to the
// GUI thread; the worker calls them there only.
class IVeskDeviceList {
public:
    // Copies the record kept on the camera's item; false when the camera is
    // not in the tree.
    virtual bool GetDeviceInfo(long camId, _LUMO_STRUCT_DEVICE_INFO_& out) = 0;
    // The text of the camera's item, empty when absent.
    virtual QString GetCameraName(long camId) = 0;
    // True when the camera must be opened as a multicast data receiver.
    virtual bool IsCameraReceiveMode(long camId) = 0;
    // Fills out with the setting that applies to the camera now and stores it
    // on the item.
    virtual void ChangeCameraMulticastInfo(long camId, _STRUCT_MULTICAST_& out) = 0;
    // The SDK's transmission record for a setting.
    virtual _VESK_TRANSMISSION_TYPE_T GetTransmissionType(const _STRUCT_MULTICAST_& m) = 0;
    // Stores a setting on the camera's item; nothing when it is not in the tree.
    virtual void UpdaterMulticast(long camId, _STRUCT_MULTICAST_ m) = 0;
    // Copies the interface record of the interface's item; false when absent.
    virtual bool GetGenTLInterfaceInfo(long ifId, _LUMO_GENTL_IF_INFO_& out) = 0;
    // The text of the interface's item, empty when absent.
    virtual QString GetInterfaceName(long ifId) = 0;
    // True when the interface was opened through a producer's virtual port.
    virtual bool IsOpenByVirtualPort(long ifId) = 0;
    // Whether GigE and USB (and with cameraLink Camera Link) have ended an
    // enumeration pass. A list that never enumerates has nothing to wait for.
    virtual bool IsEnumDeviceOnce(bool cameraLink)
    {
        (void)cameraLink;
        return true;
    }
    // The network cards and the cameras the list shows, in its order (none
    // for a list that keeps no cards).
    virtual QVector<_LUMO_NETWORK_> GetNetWorkVector() { return {}; }
    virtual QVector<_LUMO_STRUCT_DEVICE_INFO_> GetDeviceVector() { return {}; }

protected:
    // The device list is a widget owned by its parent, never deleted through
    // this interface.
    ~IVeskDeviceList() = default;
};
