#pragma once

#include <viewpane/LoadLibDefine.h>
#include <viewpane/ViewpaneExport.h>

#include <cstdint>

// The camera SDK (libVeskCameraControl) and the stereo-camera library
// (libVeskStereoAppCtrl), opened at run time from libViewpane's folder and
// looked up function by function on first use. Both libraries are opened
// by the first loader made; their handles and the function slots are shared
// by every loader and kept for the life of the process.
//
// Every wrapper returns the outside function's status unchanged, or
// LOAD_LIB_E_MISSING when the function cannot be found (looked up again at
// the next call). The node, grab, memory, file, device and XML wrappers call
// the SDK's function for type 0 and the stereo library's for type 1, with
// the handle of SetCameraHandle first; any other type gives
// LOAD_LIB_E_UNSUPPORTED. SaveImageEx needs no handle and always calls the
// SDK.
//
// A loader object is not itself thread-safe (its handle and type); the
// shared handles and slots are.
class VIEWPANE_EXPORT LoadVeskCamLib {
public:
    // Any int: a type other than these is refused by every wrapper.
    enum SDKHandleType : int { SDK = 0, Stereo = 1 };

    LoadVeskCamLib();
    ~LoadVeskCamLib();
    LoadVeskCamLib(const LoadVeskCamLib&) = delete;
    LoadVeskCamLib& operator=(const LoadVeskCamLib&) = delete;

    // Stores both; type 0 then opens the SDK, type 1 the stereo library,
    // when not open yet.
    void SetCameraHandle(void* handle, SDKHandleType type);

    int SaveImageEx(_LOAD_LIB_SAVE_IMAGE_PARAM_T_EX_* param);

    int GetIntValue(const char* name, _LOAD_LIB_INTVALUE_EX_& value);
    int SetIntValue(const char* name, int64_t value);
    int GetFloatValue(const char* name, _LOAD_LIB_FLOATVALUE_& value);
    int SetFloatValue(const char* name, float value);
    int GetEnumVlaue(const char* name, _LOAD_LIB_ENUMVALUE_T& value);
    int SetEnumValue(const char* name, unsigned value);
    int GetBoolValue(const char* name, bool& value);
    int SetBoolValue(const char* name, bool value);
    int SetCommand(const char* name);
    int ReadMomory(void* buffer, int64_t address, int64_t length);
    int WriteMemory(const void* buffer, int64_t address, int64_t length);
    int FileAccessRead(_LOAD_LIB_FILE_ACCESS_& request);
    int FileAccessWrite(_LOAD_LIB_FILE_ACCESS_& request);
    int StartGrabbing();
    int StopGrabbing();
    int SetGvcpTimeout(int milliseconds);
    int GetGvcpTimeout(unsigned* milliseconds);
    int GetDeviceInfo(_LOAD_LIB_DEVICE_INFO_& info);
    int GetNodeAccessMode(const char* name, LOAD_LIB_XML_AccessMode* mode);
    int GetCameraXML(unsigned char* buffer, unsigned size, unsigned* length);

    // The camera's serial number from its device record: the GigE one
    // (16 bytes) or the USB3 one (64 bytes), nothing for other transports.
    // `out` holds 64 bytes; null gives LOAD_LIB_E_MISSING.
    int GetDeviceSerialNum(char* out);

private:
    void* m_pHandle = nullptr;
    SDKHandleType m_enType = SDK;
};
