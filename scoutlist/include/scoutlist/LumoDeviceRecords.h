#pragma once

// Records of the enumeration engine and the device tree. They travel by value
// from the engines' worker threads to the device tree, and from there inside
// Qt variants to the program's device list and dialogs; the library and the
// program copy them bytewise, so every record is a plain fixed-size structure
// without pointers, with its gaps spelled out as reserved fields (as the
// wrapper's records are), and the asserts below pin each size and position.

#include <grabwire/GrabwireTypes.h>

#include <QMetaType>

#include <cstddef>
#include <cstdint>

// Event codes of an enumeration pass.
enum _LUMO_INTERFACE_STATE_ : int {
    LUMO_INTERFACE_ADD = 0, // a new network card or GenTL interface
    LUMO_INTERFACE_UPDATE = 1, // a known interface is still there (every pass)
    LUMO_INTERFACE_REMOVE = 2, // an interface vanished; its last content
    LUMO_DEVICE_ADD = 3, // a new device
    LUMO_DEVICE_UPDATE = 4, // a known device is still there (every pass)
    LUMO_DEVICE_REMOVE = 5, // a device vanished; its last content
    LUMO_ENUM_BEGIN = 6, // a pass begins
    LUMO_ENUM_END = 7, // the pass ended; the error argument is its result
};

// Display state of a device or GenTL interface. The engine reports the free,
// in-use, unreachable and joinable-multicast states; the connected, grabbing
// and opened states are written by the device tree's users.
enum _LUMO_DEV_STATE_ : unsigned int {
    LUMO_DEV_STATE_NONE = 0,
    LUMO_GIGE_FREE = 1,
    LUMO_GIGE_IN_USE = 2,
    LUMO_GIGE_UNREACHABLE = 3,
    LUMO_GIGE_CONNECTED = 4,
    LUMO_GIGE_GRABBING = 5,
    LUMO_GIGE_MULTICAST_FREE = 6, // a multicast stream that can be joined
    LUMO_GIGE_MULTICAST_CONNECTED = 7, // that stream joined
    LUMO_USB3_FREE = 8,
    LUMO_USB3_IN_USE = 9,
    LUMO_USB3_CONNECTED = 10,
    LUMO_USB3_GRABBING = 11,
    LUMO_USB3_UNREACHABLE = 12,
    LUMO_USB2_FREE = 13,
    LUMO_USB2_IN_USE = 14,
    LUMO_USB2_CONNECTED = 15,
    LUMO_USB2_GRABBING = 16,
    LUMO_USB2_UNREACHABLE = 17,
    LUMO_CAMERALINK_FREE = 18,
    LUMO_CAMERALINK_CONNECTED = 19,
    LUMO_CAMERALINK_UNREACHABLE = 20,
    LUMO_GENTL_FREE = 21,
    LUMO_GENTL_CONNECTED = 22,
    LUMO_GENTL_GRABBING = 23,
    LUMO_GENTL_IN_USE = 24,
    LUMO_GENTL_IF_FREE = 25,
    LUMO_GENTL_IF_OPEN = 26,
    LUMO_GENTL_IF_IN_USE = 27,
};

// The computer's network card through which a GigE device answered.
struct _LUMO_NET_ATTACH_INFO_ {
    uint8_t bValid; // 1 when a card was matched
    char chNetName[64]; // the card's display name
    char chNetExtra[64]; // the card record's extra text
    char chNetMac[64]; // the device tree finds the card's item by it
    uint8_t reserved[3];
    uint32_t nLinkSpeed; // Mbit/s; 1000 when no card was matched
    uint32_t nNetIp; // the matching address, first octet most significant
    uint32_t nNetMask;
    uint32_t nNetGateWay; // 0xFFFFFFFF when none was found
};

// One IPv4 address of a network card.
struct _LUMO_NET_ADDRESS_ {
    uint32_t nIp;
    uint32_t nMask;
    uint32_t nGateWay; // 0xFFFFFFFF when none was found
};

// One network card of the computer.
struct _LUMO_NETWORK_ {
    uint32_t nNetID; // from 80001 upward
    char chDisplayName[64]; // "eth0[192.168.1.10]", UTF-8
    char chExtraText[64]; // empty
    char chMac[64]; // "aa:bb:cc:dd:ee:ff"
    uint32_t nLinkSpeed; // Mbit/s
    uint32_t nAddressCount; // valid entries of stAddress
    _LUMO_NET_ADDRESS_ stAddress[256];
};

// One USB host controller.
struct _LUMO_USBCONTROLLER_INFO_ {
    uint32_t nControllerID;
    char chDescription[128];
    char chVendorID[64];
    char chDeviceID[64]; // tells two controllers apart
    char chSubSysID[64];
    char chRevision[64];
    // A USB device belongs to the controller when an entry equals its
    // control-in, control-out, event and stream endpoint bytes.
    uint8_t chPorts[16][4];
};

// One enumerated camera as the device tree keeps it.
struct _LUMO_STRUCT_DEVICE_INFO_ {
    int32_t nDeviceID; // widened to the camera identifier everywhere else
    uint32_t nDevState; // display state
    _LUMO_DEVICE_INFO_EX_ stDevInfo;
    _LUMO_NET_ATTACH_INFO_ stNetInfo; // GigE devices only
    _LUMO_USBCONTROLLER_INFO_ stUsbInfo; // USB devices only
    _LUMO_GENTL_IF_INFO_ stGenTLIfInfo; // GenTL devices: the interface it was found on
    uint8_t bRemote; // 1 for a GigE device added by address
    uint8_t reserved[3];
};

// The interface record of an interface event.
struct _LUMO_INTERFACE_INFO_ {
    uint32_t nInterfaceType; // 1 network card, 4 USB controller, 16 GenTL interface
    union {
        _LUMO_NETWORK_ stNetWork;
        _LUMO_USBCONTROLLER_INFO_ stUsbController;
        _LUMO_GENTL_IF_INFO_ stGenTLIf;
    } Info;
};

// The engine's event callback: interface record or null, device record or
// null, event code, the pass's result (code 7 only, else 0), the user pointer
// given at registration. The records are valid during the call only.
using LumoEnumEventCallBack = void (*)(_LUMO_INTERFACE_INFO_* iface, _LUMO_STRUCT_DEVICE_INFO_* device,
    _LUMO_INTERFACE_STATE_ state, int error, void* user);

static_assert(sizeof(_LUMO_NET_ATTACH_INFO_) == 212, "network-card attachment");
static_assert(offsetof(_LUMO_NET_ATTACH_INFO_, chNetName) == 1, "network-card attachment");
static_assert(offsetof(_LUMO_NET_ATTACH_INFO_, chNetMac) == 129, "network-card attachment");
static_assert(offsetof(_LUMO_NET_ATTACH_INFO_, nLinkSpeed) == 196, "network-card attachment");
static_assert(offsetof(_LUMO_NET_ATTACH_INFO_, nNetGateWay) == 208, "network-card attachment");

static_assert(sizeof(_LUMO_NETWORK_) == 3276, "network card");
static_assert(offsetof(_LUMO_NETWORK_, chDisplayName) == 4, "network card");
static_assert(offsetof(_LUMO_NETWORK_, chMac) == 132, "network card");
static_assert(offsetof(_LUMO_NETWORK_, nLinkSpeed) == 196, "network card");
static_assert(offsetof(_LUMO_NETWORK_, stAddress) == 204, "network card");

static_assert(sizeof(_LUMO_USBCONTROLLER_INFO_) == 452, "USB controller");
static_assert(offsetof(_LUMO_USBCONTROLLER_INFO_, chDeviceID) == 196, "USB controller");
static_assert(offsetof(_LUMO_USBCONTROLLER_INFO_, chPorts) == 388, "USB controller");

static_assert(sizeof(_LUMO_STRUCT_DEVICE_INFO_) == 1836, "device-tree record");
static_assert(offsetof(_LUMO_STRUCT_DEVICE_INFO_, nDevState) == 4, "device-tree record");
static_assert(offsetof(_LUMO_STRUCT_DEVICE_INFO_, stDevInfo) == 8, "device-tree record");
static_assert(offsetof(_LUMO_STRUCT_DEVICE_INFO_, stNetInfo) == 608, "device-tree record");
static_assert(offsetof(_LUMO_STRUCT_DEVICE_INFO_, stUsbInfo) == 820, "device-tree record");
static_assert(offsetof(_LUMO_STRUCT_DEVICE_INFO_, stGenTLIfInfo) == 1272, "device-tree record");
static_assert(offsetof(_LUMO_STRUCT_DEVICE_INFO_, bRemote) == 1832, "device-tree record");

static_assert(sizeof(_LUMO_INTERFACE_INFO_) == 3280, "interface record");
static_assert(offsetof(_LUMO_INTERFACE_INFO_, Info) == 4, "interface record");

Q_DECLARE_METATYPE(_LUMO_STRUCT_DEVICE_INFO_)
Q_DECLARE_METATYPE(_LUMO_INTERFACE_INFO_)
Q_DECLARE_METATYPE(_LUMO_NETWORK_)
Q_DECLARE_METATYPE(_LUMO_USBCONTROLLER_INFO_)
Q_DECLARE_METATYPE(_LUMO_GENTL_IF_INFO_)

// Registers the records under the names by which variants and queued
// signals carry them. Safe to call more than once.
inline void registerLumoDeviceRecordTypes()
{
    qRegisterMetaType<_LUMO_STRUCT_DEVICE_INFO_>("LUMO_STRUCT_DEVICE_INFO");
    qRegisterMetaType<_LUMO_INTERFACE_INFO_>("LUMO_INTERFACE_INFO");
    qRegisterMetaType<_LUMO_NETWORK_>("LUMO_NETWORK");
    qRegisterMetaType<_LUMO_USBCONTROLLER_INFO_>("LUMO_USBCONTROLLER_INFO");
    qRegisterMetaType<_LUMO_GENTL_IF_INFO_>("LUMO_GENTL_IF_INFO");
}
