#include "SimCamera.h"

#include <cstring>

namespace SimCamera {

const char* const kGigeSerial = "VKGM0001";
const char* const kUsbSerial = "VKUC0003";
const char* const kCameraLinkSerial = "VKCL0004";
const char* const kCxpSerial = "VKCX0007";

std::string producerPath()
{
    return std::string(TARVO_SIM_DIR) + "/VeskSimGenTL.cti";
}

void reset()
{
    VeskSim_LoadConfig(nullptr);
    VeskSim_ClearFaults();
    VeskSim_ResetCallCounts();
}

bool findDevice(unsigned type, const char* serial, _LUMO_DEVICE_INFO_EX_* out)
{
    Grabwire enumerator;
    _LUMO_DEVICE_INFO_LIST_ list = {};
    if (type == LUMO_INTERFACE_GENTL) {
        _LUMO_GENTL_IF_INFO_LIST_ interfaces = {};
        std::string producer = producerPath();
        if (enumerator.EnumInterfacesByGenTL(&interfaces, producer.c_str()) != 0)
            return false;
        for (unsigned i = 0; i < interfaces.nInterfaceNum; ++i) {
            if (enumerator.EnumDevicesByGenTL(interfaces.pIFInfo[i], &list) != 0)
                continue;
            for (unsigned k = 0; k < list.nDeviceNum; ++k) {
                if (std::strcmp(list.pDeviceInfo[k]->chSerialNumber, serial) == 0) {
                    *out = *list.pDeviceInfo[k];
                    return true;
                }
            }
        }
        return false;
    }
    if (enumerator.EnumDevices(static_cast<_LUMO_INTERFACE_TYPE_>(type), &list) != 0)
        return false;
    for (unsigned i = 0; i < list.nDeviceNum; ++i) {
        if (std::strcmp(list.pDeviceInfo[i]->chSerialNumber, serial) == 0) {
            *out = *list.pDeviceInfo[i];
            return true;
        }
    }
    return false;
}

bool open(Grabwire& camera, unsigned type, const char* serial)
{
    _LUMO_DEVICE_INFO_EX_ record;
    if (!findDevice(type, serial, &record))
        return false;
    return camera.Init(&record) == 0 && camera.Connect(VESK_ACCESS_EXCLUSIVE) == 0;
}

} // namespace SimCamera
