/*
 * Gives the tests their simulated cameras: it resets the simulator, looks devices up by
 * enumeration, opens them, and copies the GenTL producer's description to another folder. open()
 * goes through findDevice(), which enumerates with a camera object of its own, so the camera
 * passed in is left alone until a matching record is found.
 */
#include "SimCamera.h"

#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace SimCamera {

const char* const kGigeSerial = "VKGM0001";
const char* const kUsbSerial = "VKUC0003";
const char* const kCameraLinkSerial = "VKCL0004";
const char* const kCxpSerial = "VKCX0007";

std::string producerPath()
{
    return std::string(TARVO_SIM_DIR) + "/VeskSimGenTL.cti";
}

std::string installProducer(const std::string& folder, const std::string& name)
{
    std::ifstream in(producerPath());
    if (!in)
        return std::string();
    std::string made;
    // Makes the folder one level at a time, since mkdir creates no parents: for "/a/b" the search
    // starts past the leading slash and makes "/a", then "/a/b" once no slash is left. A level
    // that exists already makes mkdir fail, which is ignored.
    for (size_t at = 0; at != std::string::npos;) {
        at = folder.find('/', at + 1);
        made = folder.substr(0, at);
        if (!made.empty())
            mkdir(made.c_str(), 0755);
    }
    const std::string target = folder + "/" + name;
    std::ofstream out(target);
    std::string line;
    const std::string base = std::string(TARVO_SIM_DIR) + "/";
    while (std::getline(in, line)) {
        // With TARVO_SIM_DIR "/sim", "XML=a.xml" becomes "XML=/sim/a.xml". Absolute names, empty
        // values and other lines are copied as they are.
        for (const char* key : { "XML=", "Dictionary=" }) {
            const size_t n = std::strlen(key);
            if (line.compare(0, n, key) == 0 && line.size() > n && line[n] != '/')
                line.insert(n, base);
        }
        out << line << '\n';
    }
    return out ? target : std::string();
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
