// VESK_CC_FeatureLoad over arbitrary files, on an open virtual camera: the
// load takes a file or refuses it, and whatever it takes leaves the camera
// holding only values its node map allows; it fails exactly when it names a
// feature it did not set.
#include "VeskCameraControl.h"
#include "VeskCameraSim.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const char kSerial[] = "VKGM0001";
void* g_handle = nullptr;
std::string g_path;

bool open()
{
    if (VeskSim_LoadConfig(nullptr) != VESK_OK)
        return false;
    VESK_CC_DEVICE_INFO_LIST list {};
    if (VESK_CC_EnumDevices(VESK_TL_GIGE, &list) != VESK_OK)
        return false;
    for (uint32_t i = 0; i < list.nDeviceNum; ++i) {
        const VESK_CC_GIGE_INFO& g = list.pDeviceInfo[i]->SpecialInfo.stGigEInfo;
        if (std::string(g.chSerialNumber, strnlen(g.chSerialNumber, sizeof g.chSerialNumber)) != kSerial)
            continue;
        return VESK_CC_CreateHandle(&g_handle, list.pDeviceInfo[i]) == VESK_OK
            && VESK_CC_OpenDevice(g_handle, VESK_ACCESS_CONTROL, 0) == VESK_OK;
    }
    return false;
}

// An integer feature within its range and on its increment.
bool integerHolds(const char* name)
{
    VESKCC_INTVALUE_EX v {};
    if (VESK_CC_GetIntValueEx(g_handle, name, &v) != VESK_OK)
        return true;
    return v.nCurValue >= v.nMin && v.nCurValue <= v.nMax && (v.nCurValue - v.nMin) % v.nInc == 0;
}

bool floatHolds(const char* name)
{
    VESKCC_FLOATVALUE v {};
    if (VESK_CC_GetFloatValue(g_handle, name, &v) != VESK_OK)
        return true;
    const float slack = std::fabs(v.fMax) * 1e-6f + 1e-6f;
    return std::isfinite(v.fCurValue) && v.fCurValue >= v.fMin - slack && v.fCurValue <= v.fMax + slack;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!open())
        std::abort();
    char folder[] = "/tmp/fuzz_feature_load.XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    g_path = std::string(folder) + "/features.ubx";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(g_path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    const int status = VESK_CC_FeatureLoad(g_handle, g_path.c_str());
    const uint32_t refused = VeskSim_FeatureLoadRefusalCount(kSerial);
    // Refused whole, or taken in part naming what it did not set.
    const bool whole = status == VESK_OK || status == VESK_ST_BAD_PARAMETER || status == VESK_ST_VERSION;
    if (whole != (refused == 0))
        std::abort();
    for (const char* name :
        { "Width", "Height", "OffsetX", "OffsetY", "GainRaw", "BlackLevel", "Brightness" }) {
        if (!integerHolds(name))
            std::abort();
    }
    for (const char* name : { "Gain", "ExposureTime", "Gamma", "AcquisitionFrameRate" }) {
        if (!floatHolds(name))
            std::abort();
    }
    return 0;
}
