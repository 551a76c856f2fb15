#pragma once

// Named access to the fields of the wrapper's records that the enumeration
// and the device tree read under their own meaning. The records keep the
// wrapper's layout (they are copied bytewise across libraries); these
// accessors only say which carried word holds what.

#include <grabwire/GrabwireTypes.h>

#include <cstdint>
#include <cstring>

namespace LumoFields {

// Device category: 0 listed under its network card or USB controller, 1 a
// virtual device, 2 another device. Carried from the SDK record (GigE and
// USB only); other transports have none and read 0.
inline uint32_t deviceCategory(const _LUMO_DEVICE_INFO_EX_& d)
{
    switch (d.nTLayerType) {
    case LUMO_INTERFACE_GIGE:
        return d.SpecialInfo.stGigEInfo.nSdkWords[3];
    case LUMO_INTERFACE_USB3:
        return d.SpecialInfo.stUsb3VInfo.nSdkWords[1];
    default:
        return 0;
    }
}

// ---- GigE ----
// Computer-side address through which the device answered.
inline uint32_t gigeAnsweredThrough(const _LUMO_DEVICE_INFO_EX_& d)
{
    return d.SpecialInfo.stGigEInfo.nNetExport;
}
inline uint32_t gigeMulticastIp(const _LUMO_DEVICE_INFO_EX_& d)
{
    return d.SpecialInfo.stGigEInfo.nSdkWords[1];
}
inline void setGigeMulticastIp(_LUMO_DEVICE_INFO_EX_& d, uint32_t ip)
{
    d.SpecialInfo.stGigEInfo.nSdkWords[1] = ip;
}
inline uint32_t gigeMulticastPort(const _LUMO_DEVICE_INFO_EX_& d)
{
    return d.SpecialInfo.stGigEInfo.nSdkWords[2];
}
inline void setGigeMulticastPort(_LUMO_DEVICE_INFO_EX_& d, uint32_t port)
{
    d.SpecialInfo.stGigEInfo.nSdkWords[2] = port;
}

// ---- USB ----
// Greater than 0x2FF for a USB3 link.
inline uint32_t usbVersion(const _LUMO_DEVICE_INFO_EX_& d)
{
    return d.SpecialInfo.stUsb3VInfo.nCarriedValues[0];
}
// 0 when the device cannot be reached.
inline uint32_t usbDeviceNumber(const _LUMO_DEVICE_INFO_EX_& d)
{
    return d.SpecialInfo.stUsb3VInfo.nIntValue;
}
// Control-in, control-out, event and stream endpoint, in this order.
inline void usbEndpoints(const _LUMO_DEVICE_INFO_EX_& d, uint8_t out[4])
{
    const uint8_t* b = d.SpecialInfo.stUsb3VInfo.nByteValues;
    out[0] = b[0];
    out[1] = b[1];
    out[2] = b[3];
    out[3] = b[2];
}

// ---- GenTL device ----
inline uint32_t gentlDeviceProducerIndex(const _LUMO_DEVICE_INFO_EX_& d)
{
    return d.SpecialInfo.stGenTLInfo.nCarried;
}

// ---- GenTL interface ----
inline uint32_t gentlProducerIndex(const _LUMO_GENTL_IF_INFO_& i)
{
    return i.nCarried;
}
// The interface identifier the enumeration issued (0 from the wrapper).
inline int32_t gentlInterfaceId(const _LUMO_GENTL_IF_INFO_& i)
{
    return static_cast<int32_t>(i.nCleared);
}
inline void setGentlInterfaceId(_LUMO_GENTL_IF_INFO_& i, int32_t id)
{
    i.nCleared = static_cast<uint32_t>(id);
}
// The interface's display state, written by the device list.
inline uint32_t gentlStateWord(const _LUMO_GENTL_IF_INFO_& i)
{
    uint32_t v;
    std::memcpy(&v, i.reserved1, sizeof v);
    return v;
}
inline void setGentlStateWord(_LUMO_GENTL_IF_INFO_& i, uint32_t state)
{
    std::memcpy(i.reserved1, &state, sizeof state);
}

} // namespace LumoFields
