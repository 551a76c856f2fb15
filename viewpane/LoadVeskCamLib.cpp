/*
 * Forwards camera calls to one of two libraries opened at run time, the camera SDK or the stereo
 * library, chosen by the type stored beside the camera handle. SetCameraHandle sets that pair and
 * comes before the calls that use a handle. Each of those calls names a slot pair and the exact
 * function signature; callPair picks the slot, gets the function's address and passes the
 * library's status back unchanged. Library handles and slots are shared by all LoadVeskCamLib
 * objects; the camera handle and its type belong to one object.
 */
#include <viewpane/LoadVeskCamLib.h>

#include "SysFunction.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<void*> g_nVeskCamInstance { nullptr };
std::atomic<void*> g_nVeskStereoInstance { nullptr };

const char* const kCameraLibrary = "libVeskCameraControl.so";
const char* const kStereoLibrary = "libVeskStereoAppCtrl.so";

// One process-wide slot per outside function.
struct Slot {
    const char* name;
    // A reference, not a copy: the slots are built during static initialisation and must see a
    // library handle that is stored after that.
    std::atomic<void*>& library;
    std::atomic<void*> function { nullptr };
    Slot(const char* n, std::atomic<void*>& lib)
        : name(n)
        , library(lib)
    {
    }
    template <typename Fn> Fn get()
    {
        // The cast checks nothing: Fn must match the exported function's real parameters and
        // return type, or the call goes wrong at run time without a compile error.
        return reinterpret_cast<Fn>(LookUpOutsideFunction(function, library, name));
    }
};

// The SDK's and the stereo library's function of one wrapper.
struct SlotPair {
    Slot sdk;
    Slot stereo;
    SlotPair(const char* sdkName, const char* stereoName)
        : sdk(sdkName, g_nVeskCamInstance)
        , stereo(stereoName, g_nVeskStereoInstance)
    {
    }
};

// No pair here: saving takes no camera handle and goes to the camera SDK even when the object's
// type is Stereo.
Slot g_saveImage("VESK_CC_SaveImage", g_nVeskCamInstance);
// The first name is the SDK's, the second the stereo library's. They follow no common pattern
// (StartGrabbing against Start), so both are spelled out; a misspelt name compiles and shows only
// as LOAD_LIB_E_MISSING.
SlotPair g_getInt("VESK_CC_GetIntValueEx", "VESK_STA_GetIntValue");
SlotPair g_setInt("VESK_CC_SetIntValueEx", "VESK_STA_SetIntValue");
SlotPair g_getFloat("VESK_CC_GetFloatValue", "VESK_STA_GetFloatValue");
SlotPair g_setFloat("VESK_CC_SetFloatValue", "VESK_STA_SetFloatValue");
SlotPair g_getEnum("VESK_CC_GetEnumValue", "VESK_STA_GetEnumValue");
SlotPair g_setEnum("VESK_CC_SetEnumValue", "VESK_STA_SetEnumValue");
SlotPair g_getBool("VESK_CC_GetBoolValue", "VESK_STA_GetBoolValue");
SlotPair g_setBool("VESK_CC_SetBoolValue", "VESK_STA_SetBoolValue");
SlotPair g_command("VESK_CC_SetCommandValue", "VESK_STA_SetCommandValue");
SlotPair g_readMemory("VESK_CC_ReadMemory", "VESK_STA_ReadAddressMem");
SlotPair g_writeMemory("VESK_CC_WriteMemory", "VESK_STA_WriteAddressMem");
SlotPair g_fileRead("VESK_CC_FileAccessRead", "VESK_STA_FileAccessRead");
SlotPair g_fileWrite("VESK_CC_FileAccessWrite", "VESK_STA_FileAccessWrite");
SlotPair g_start("VESK_CC_StartGrabbing", "VESK_STA_Start");
SlotPair g_stop("VESK_CC_StopGrabbing", "VESK_STA_Stop");
SlotPair g_setGvcp("VESK_GIGE_SetGvcpTimeout", "VESK_STA_SetGvcpTimeout");
SlotPair g_getGvcp("VESK_GIGE_GetGvcpTimeout", "VESK_STA_GetGvcpTimeout");
SlotPair g_deviceInfo("VESK_CC_GetDeviceInfo", "VESK_STA_GetDeviceInfo");
SlotPair g_accessMode("VESK_XML_GetNodeAccessMode", "VESK_STA_XML_GetNodeAccessMode");
SlotPair g_xml("VESK_XML_GetGenICamXML", "VESK_STA_GetCameraXML");

// Both libraries have the same signature for a wrapper's pair.
template <typename Fn, typename... Args>
int callPair(SlotPair& pair, LoadVeskCamLib::SDKHandleType type, void* handle, Args... args)
{
    // Chosen afresh on every call, so a new type counts from the next call on. A type other than
    // SDK or Stereo ends with LOAD_LIB_E_UNSUPPORTED before any lookup.
    Slot* slot = type == LoadVeskCamLib::SDK ? &pair.sdk
        : type == LoadVeskCamLib::Stereo     ? &pair.stereo
                                             : nullptr;
    if (!slot)
        return LOAD_LIB_E_UNSUPPORTED;
    Fn function = slot->get<Fn>();
    if (!function)
        return LOAD_LIB_E_MISSING;
    return function(handle, args...);
}
} // namespace

LoadVeskCamLib::LoadVeskCamLib()
{
    // Both are opened because the type is not known yet. A failure is not reported here; it shows
    // later as LOAD_LIB_E_MISSING from the calls that need the library.
    OpenOutsideLibrary(g_nVeskCamInstance, kCameraLibrary);
    OpenOutsideLibrary(g_nVeskStereoInstance, kStereoLibrary);
}

// Closes neither library: other objects may still use them, and the slots may hold addresses
// inside them. The camera handle is not released either.
LoadVeskCamLib::~LoadVeskCamLib() = default;

// The handle must come from the library that type names, because the type alone decides which
// library receives it. Asking for the library again gives one that was not open after construction
// another try.
void LoadVeskCamLib::SetCameraHandle(void* handle, SDKHandleType type)
{
    m_pHandle = handle;
    m_enType = type;
    if (type == SDK)
        OpenOutsideLibrary(g_nVeskCamInstance, kCameraLibrary);
    else if (type == Stereo)
        OpenOutsideLibrary(g_nVeskStereoInstance, kStereoLibrary);
}

int LoadVeskCamLib::SaveImageEx(_LOAD_LIB_SAVE_IMAGE_PARAM_T_EX_* param)
{
    auto function = g_saveImage.get<int (*)(_LOAD_LIB_SAVE_IMAGE_PARAM_T_EX_*)>();
    if (!function)
        return LOAD_LIB_E_MISSING;
    return function(param);
}

int LoadVeskCamLib::GetIntValue(const char* name, _LOAD_LIB_INTVALUE_EX_& value)
{
    return callPair<int (*)(void*, const char*, _LOAD_LIB_INTVALUE_EX_*)>(
        g_getInt, m_enType, m_pHandle, name, &value);
}

int LoadVeskCamLib::SetIntValue(const char* name, int64_t value)
{
    return callPair<int (*)(void*, const char*, int64_t)>(g_setInt, m_enType, m_pHandle, name, value);
}

int LoadVeskCamLib::GetFloatValue(const char* name, _LOAD_LIB_FLOATVALUE_& value)
{
    return callPair<int (*)(void*, const char*, _LOAD_LIB_FLOATVALUE_*)>(
        g_getFloat, m_enType, m_pHandle, name, &value);
}

int LoadVeskCamLib::SetFloatValue(const char* name, float value)
{
    return callPair<int (*)(void*, const char*, float)>(g_setFloat, m_enType, m_pHandle, name, value);
}

int LoadVeskCamLib::GetEnumVlaue(const char* name, _LOAD_LIB_ENUMVALUE_T& value)
{
    return callPair<int (*)(void*, const char*, _LOAD_LIB_ENUMVALUE_T*)>(
        g_getEnum, m_enType, m_pHandle, name, &value);
}

int LoadVeskCamLib::SetEnumValue(const char* name, unsigned value)
{
    return callPair<int (*)(void*, const char*, unsigned)>(g_setEnum, m_enType, m_pHandle, name, value);
}

int LoadVeskCamLib::GetBoolValue(const char* name, bool& value)
{
    return callPair<int (*)(void*, const char*, bool*)>(g_getBool, m_enType, m_pHandle, name, &value);
}

int LoadVeskCamLib::SetBoolValue(const char* name, bool value)
{
    return callPair<int (*)(void*, const char*, bool)>(g_setBool, m_enType, m_pHandle, name, value);
}

int LoadVeskCamLib::SetCommand(const char* name)
{
    return callPair<int (*)(void*, const char*)>(g_command, m_enType, m_pHandle, name);
}

int LoadVeskCamLib::ReadMomory(void* buffer, int64_t address, int64_t length)
{
    return callPair<int (*)(void*, void*, int64_t, int64_t)>(
        g_readMemory, m_enType, m_pHandle, buffer, address, length);
}

int LoadVeskCamLib::WriteMemory(const void* buffer, int64_t address, int64_t length)
{
    return callPair<int (*)(void*, const void*, int64_t, int64_t)>(
        g_writeMemory, m_enType, m_pHandle, buffer, address, length);
}

int LoadVeskCamLib::FileAccessRead(_LOAD_LIB_FILE_ACCESS_& request)
{
    return callPair<int (*)(void*, _LOAD_LIB_FILE_ACCESS_*)>(g_fileRead, m_enType, m_pHandle, &request);
}

int LoadVeskCamLib::FileAccessWrite(_LOAD_LIB_FILE_ACCESS_& request)
{
    return callPair<int (*)(void*, _LOAD_LIB_FILE_ACCESS_*)>(g_fileWrite, m_enType, m_pHandle, &request);
}

int LoadVeskCamLib::StartGrabbing()
{
    return callPair<int (*)(void*)>(g_start, m_enType, m_pHandle);
}

int LoadVeskCamLib::StopGrabbing()
{
    return callPair<int (*)(void*)>(g_stop, m_enType, m_pHandle);
}

int LoadVeskCamLib::SetGvcpTimeout(int milliseconds)
{
    // The library takes an unsigned value, so a negative argument would wrap: -1 arrives as
    // 4294967295.
    return callPair<int (*)(void*, unsigned)>(g_setGvcp, m_enType, m_pHandle, unsigned(milliseconds));
}

int LoadVeskCamLib::GetGvcpTimeout(unsigned* milliseconds)
{
    return callPair<int (*)(void*, unsigned*)>(g_getGvcp, m_enType, m_pHandle, milliseconds);
}

int LoadVeskCamLib::GetDeviceInfo(_LOAD_LIB_DEVICE_INFO_& info)
{
    return callPair<int (*)(void*, _LOAD_LIB_DEVICE_INFO_*)>(g_deviceInfo, m_enType, m_pHandle, &info);
}

int LoadVeskCamLib::GetNodeAccessMode(const char* name, LOAD_LIB_XML_AccessMode* mode)
{
    return callPair<int (*)(void*, const char*, LOAD_LIB_XML_AccessMode*)>(
        g_accessMode, m_enType, m_pHandle, name, mode);
}

int LoadVeskCamLib::GetCameraXML(unsigned char* buffer, unsigned size, unsigned* length)
{
    return callPair<int (*)(void*, unsigned char*, unsigned, unsigned*)>(
        g_xml, m_enType, m_pHandle, buffer, size, length);
}

// The buffer needs room for 64 bytes whichever camera answers: a GigE serial writes 17 of them, 16
// plus a terminator, and a USB3 serial writes all 64. A failed device query writes nothing.
int LoadVeskCamLib::GetDeviceSerialNum(char* out)
{
    if (!out)
        return LOAD_LIB_E_MISSING;
    _LOAD_LIB_DEVICE_INFO_ info;
    // Cleared first, so that fields the library leaves alone read as zero and not as stack
    // leftovers.
    std::memset(&info, 0, sizeof info);
    const int status = GetDeviceInfo(info);
    if (status != 0)
        return status;
    const size_t kOut = 64;
    // The layer type tells which member of SpecialInfo to read. Any other layer leaves the buffer
    // as it was and still returns 0, so a caller can tell that case only by clearing the buffer
    // beforehand.
    if (info.nTLayerType == LOAD_LIB_TL_GIGE) {
        const auto& serial = info.SpecialInfo.stGigEInfo.chSerialNumber;
        std::memcpy(out, serial, sizeof serial);
        // A serial that fills its 16 bytes carries no terminator of its own.
        out[sizeof serial] = '\0';
    } else if (info.nTLayerType == LOAD_LIB_TL_USB3) {
        const auto& serial = info.SpecialInfo.stUsb3Info.chSerialNumber;
        static_assert(sizeof serial == kOut, "USB3 serial fills the caller's 64 bytes");
        std::memcpy(out, serial, sizeof serial);
        // Overwrites the last byte copied, so at most 63 characters of a USB3 serial reach the
        // caller.
        out[kOut - 1] = '\0';
    }
    return 0;
}
