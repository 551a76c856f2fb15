// The stereo library's functions, each served by its camera SDK
// counterpart on the handle's SDK device.
#include "VeskStereoAppCtrl.h"

#include <cstring>
#include <string>

#include "StereoHandles.h"
#include "VeskStereoSim.h"

namespace {

// Looks the pointer value up in the set without reading what it points to, so a stale or foreign
// pointer is turned down unread.
bool known(void* handle)
{
    return handle && StereoHandles::instance().contains(handle);
}

// Each transport layer keeps its serial in its own part of SpecialInfo, so nTLayerType has to pick
// the member to read. Other layers give an empty text.
std::string serialOf(const VESK_CC_DEVICE_INFO& r)
{
    switch (r.nTLayerType) {
    case VESK_TL_GIGE:
        // strnlen looks at 16 bytes at most, so a serial with no terminator among them still ends
        // there.
        return std::string(
            r.SpecialInfo.stGigEInfo.chSerialNumber, strnlen(r.SpecialInfo.stGigEInfo.chSerialNumber, 16));
    case VESK_TL_USB3:
        return std::string(
            r.SpecialInfo.stUsb3Info.chSerialNumber, strnlen(r.SpecialInfo.stUsb3Info.chSerialNumber, 64));
    case VESK_TL_CAMERALINK:
        return std::string(
            r.SpecialInfo.stCamLInfo.chSerialNumber, strnlen(r.SpecialInfo.stCamLInfo.chSerialNumber, 64));
    default:
        return {};
    }
}

} // namespace

// Ends the calling function either way: with VESK_ST_BAD_HANDLE, or with the SDK's status
// unchanged. The call is evaluated only after the handle is found, and the enclosing function must
// name its parameter "handle" for the check to work. Other arguments, null pointers included, go
// to the SDK as they came.
#define STA_FORWARD(call)                                                                                    \
    do {                                                                                                     \
        if (!known(handle))                                                                                  \
            return VESK_ST_BAD_HANDLE;                                                                       \
        return call;                                                                                         \
    } while (0)

extern "C" {

VESKSTA_API int VESK_STA_GetIntValue(void* handle, const char* strKey, VESKCC_INTVALUE_EX* value)
{
    STA_FORWARD(VESK_CC_GetIntValueEx(handle, strKey, value));
}

// The value stays int64_t down to the SDK's Ex call, so a number beyond 32 bits is not cut off
// here.
VESKSTA_API int VESK_STA_SetIntValue(void* handle, const char* strKey, int64_t value)
{
    STA_FORWARD(VESK_CC_SetIntValueEx(handle, strKey, value));
}

VESKSTA_API int VESK_STA_GetFloatValue(void* handle, const char* strKey, VESKCC_FLOATVALUE* value)
{
    STA_FORWARD(VESK_CC_GetFloatValue(handle, strKey, value));
}

VESKSTA_API int VESK_STA_SetFloatValue(void* handle, const char* strKey, float value)
{
    STA_FORWARD(VESK_CC_SetFloatValue(handle, strKey, value));
}

VESKSTA_API int VESK_STA_GetEnumValue(void* handle, const char* strKey, VESKCC_ENUMVALUE* value)
{
    STA_FORWARD(VESK_CC_GetEnumValue(handle, strKey, value));
}

VESKSTA_API int VESK_STA_SetEnumValue(void* handle, const char* strKey, unsigned int value)
{
    STA_FORWARD(VESK_CC_SetEnumValue(handle, strKey, value));
}

VESKSTA_API int VESK_STA_GetBoolValue(void* handle, const char* strKey, bool* value)
{
    STA_FORWARD(VESK_CC_GetBoolValue(handle, strKey, value));
}

VESKSTA_API int VESK_STA_SetBoolValue(void* handle, const char* strKey, bool value)
{
    STA_FORWARD(VESK_CC_SetBoolValue(handle, strKey, value));
}

VESKSTA_API int VESK_STA_SetCommandValue(void* handle, const char* strKey)
{
    STA_FORWARD(VESK_CC_SetCommandValue(handle, strKey));
}

VESKSTA_API int VESK_STA_ReadAddressMem(void* handle, void* buffer, int64_t address, int64_t length)
{
    STA_FORWARD(VESK_CC_ReadMemory(handle, buffer, address, length));
}

VESKSTA_API int VESK_STA_WriteAddressMem(void* handle, const void* buffer, int64_t address, int64_t length)
{
    STA_FORWARD(VESK_CC_WriteMemory(handle, buffer, address, length));
}

// The request record is passed by pointer as it came, so whatever the SDK writes into it reaches
// the caller directly.
VESKSTA_API int VESK_STA_FileAccessRead(void* handle, VESK_CC_FILE_ACCESS* request)
{
    STA_FORWARD(VESK_CC_FileAccessRead(handle, request));
}

VESKSTA_API int VESK_STA_FileAccessWrite(void* handle, VESK_CC_FILE_ACCESS* request)
{
    STA_FORWARD(VESK_CC_FileAccessWrite(handle, request));
}

VESKSTA_API int VESK_STA_Start(void* handle)
{
    STA_FORWARD(VESK_CC_StartGrabbing(handle));
}

VESKSTA_API int VESK_STA_Stop(void* handle)
{
    STA_FORWARD(VESK_CC_StopGrabbing(handle));
}

VESKSTA_API int VESK_STA_SetGvcpTimeout(void* handle, unsigned int ms)
{
    STA_FORWARD(VESK_GIGE_SetGvcpTimeout(handle, ms));
}

VESKSTA_API int VESK_STA_GetGvcpTimeout(void* handle, unsigned int* ms)
{
    STA_FORWARD(VESK_GIGE_GetGvcpTimeout(handle, ms));
}

VESKSTA_API int VESK_STA_GetDeviceInfo(void* handle, VESK_CC_DEVICE_INFO* info)
{
    // Written out instead of using STA_FORWARD, which would return before the record could be
    // copied to the caller.
    if (!known(handle))
        return VESK_ST_BAD_HANDLE;
    // Needed here because this function itself writes through info; the SDK is given only the
    // local record and never sees this pointer.
    if (!info)
        return VESK_ST_BAD_PARAMETER;
    // Filled whole here and copied in part: callers may hand in the
    // shorter record.
    VESK_CC_DEVICE_INFO full;
    std::memset(&full, 0, sizeof full);
    const int status = VESK_CC_GetDeviceInfo(handle, &full);
    // On failure the caller's record stays untouched.
    if (status == VESK_OK)
        std::memcpy(info, &full, VESK_STA_DEVICE_INFO_BYTES);
    return status;
}

VESKSTA_API int VESK_STA_XML_GetNodeAccessMode(void* handle, const char* name, VESK_XML_AccessMode* mode)
{
    STA_FORWARD(VESK_XML_GetNodeAccessMode(handle, name, mode));
}

VESKSTA_API int VESK_STA_GetCameraXML(
    void* handle, unsigned char* data, unsigned int size, unsigned int* length)
{
    STA_FORWARD(VESK_XML_GetGenICamXML(handle, data, size, length));
}

VESKSTASIM_API int VeskStereoSim_Open(const char* serial, void** handle)
{
    if (!serial || !handle)
        return VESK_ST_BAD_PARAMETER;
    VESK_CC_DEVICE_INFO_LIST list;
    std::memset(&list, 0, sizeof list);
    int status = VESK_CC_EnumDevices(VESK_TL_UNKNOWN, &list);
    if (status != VESK_OK)
        return status;
    // A reported count above VESK_MAX_DEVICE_NUM is cut to that number, and a count of 0 goes
    // straight to the final return.
    for (uint32_t i = 0; i < list.nDeviceNum && i < VESK_MAX_DEVICE_NUM; ++i) {
        // Empty slots are skipped before serialOf() would dereference them. The serial must match
        // in full, and the first match decides the result, even when that device fails to open.
        if (!list.pDeviceInfo[i] || serialOf(*list.pDeviceInfo[i]) != serial)
            continue;
        void* h = nullptr;
        status = VESK_CC_CreateHandle(&h, list.pDeviceInfo[i]);
        if (status != VESK_OK)
            return status;
        status = VESK_CC_OpenDevice(h, VESK_ACCESS_CONTROL, 0);
        if (status != VESK_OK) {
            // The handle exists already although the device did not open. Without this it would be
            // lost, since it is neither registered nor given to the caller.
            VESK_CC_DestroyHandle(h);
            return status;
        }
        // Registered only once the device is open, and before the caller gets the value, so the
        // first VESK_STA_ call on it is accepted.
        StereoHandles::instance().add(h);
        *handle = h;
        return VESK_OK;
    }
    // Reached when no listed serial matched, an empty list included; *handle is left as it was.
    return VESK_ST_BAD_PARAMETER;
}

VESKSTASIM_API int VeskStereoSim_Close(void* handle)
{
    // Taken out of the set before it is destroyed, so that calls arriving from here on are
    // refused, and a second close gets VESK_ST_BAD_HANDLE instead of destroying the handle twice.
    if (!StereoHandles::instance().remove(handle))
        return VESK_ST_BAD_HANDLE;
    return VESK_CC_DestroyHandle(handle);
}

} // extern "C"
