#pragma once

#include <grabwire/GrabwireExport.h>
#include <grabwire/GrabwireTypes.h>

#include <VeskCameraControl.h>

#include <QString>
#include <mutex>
#include <utility>
#include <vector>

class CXPUpgradeProc;

// One camera (or one opened GenTL interface, or an object that only
// enumerates) over the camera SDK. Every operation returns a 32-bit status,
// 0 on success: the wrapper's own codes (GrabwireTypes.h) or SDK statuses
// translated by VeskError2Lumo. Pointer arguments are checked first, then the
// SDK handle, then the SDK is called. Nothing throws.
class GRABWIRE_EXPORT Grabwire {
public:
    Grabwire();
    ~Grabwire();
    Grabwire(const Grabwire&) = delete;
    Grabwire& operator=(const Grabwire&) = delete;

    // ---- statuses and record conversions ----
    static unsigned int VeskError2Lumo(int sdkStatus);
    static void VeskccDevice2Lumo(const VESK_CC_DEVICE_INFO* sdk, _LUMO_DEVICE_INFO_EX_* lumo);
    static void LumoDevice2Veskcc(const _LUMO_DEVICE_INFO_EX_* lumo, VESK_CC_DEVICE_INFO* sdk);
    static void VeskccGentlDevinfo2LumoDevice(const VESK_CC_GENTL_DEV_INFO* sdk, _LUMO_DEVICE_INFO_EX_* lumo);
    static void LumoDevice2Gentl(const _LUMO_DEVICE_INFO_EX_* lumo, VESK_CC_GENTL_DEV_INFO* sdk);
    static void VeskccGentlInfo2Lumo(const VESK_CC_GENTL_IF_INFO* sdk, _LUMO_GENTL_IF_INFO_* lumo);
    static void LumoGentlInfo2Veskcc(const _LUMO_GENTL_IF_INFO_* lumo, VESK_CC_GENTL_IF_INFO* sdk);
    static unsigned int LumoInterface2veskcc(unsigned int type);
    static void FrameOut2FrameInfo(const void* frameOut, _LUMO_FRAME_INFO_* info);
    static void FrameOut2WaterMarkInfo(const void* frameOut, _LUMO_WATERMARK_INFO_* info);

    // ---- enumeration, connection, lifecycle ----
    static QString GetSdkVersion(bool unused = false);
    unsigned int IsDriverWorking(bool* working);
    unsigned int EnumDevices(_LUMO_INTERFACE_TYPE_ type, _LUMO_DEVICE_INFO_LIST_* list, bool unused = false);
    unsigned int SetEnumAckMode(unsigned int mode);
    unsigned int EnumInterfacesByGenTL(_LUMO_GENTL_IF_INFO_LIST_* list, const char* producerPath);
    unsigned int GetInterfaceExtralInfo(
        _LUMO_GENTL_IF_INFO_* record, _LUMO_GENTL_IF_EXTRAL_INFO_CMD_ cmd, void* buf, unsigned int* len);
    unsigned int EnumDevicesByGenTL(_LUMO_GENTL_IF_INFO_* record, _LUMO_DEVICE_INFO_LIST_* list);
    unsigned int OpenGenTLInterface(void** interfaceHandle, _LUMO_GENTL_IF_INFO_* record);
    unsigned int EnumDevicesByGenTLEx(void* interfaceHandle, _LUMO_DEVICE_INFO_LIST_* list);
    unsigned int CloseGenTLInterface(void* interfaceHandle);
    unsigned int UnloadGenTLLibrary(const char* producerPath);
    unsigned int IsDeviceAccessible(_LUMO_DEVICE_INFO_EX_* record, int accessMode, bool* ok);
    unsigned int GetMulticastStatus(_LUMO_DEVICE_INFO_EX_* record, bool* on);
    unsigned int Init(_LUMO_DEVICE_INFO_EX_* record, bool unused = false);
    unsigned int ChangeDeviceInfo(const _LUMO_DEVICE_INFO_EX_* record);
    unsigned int CreateCamHandle(_LUMO_DEVICE_INFO_EX_* record);
    unsigned int GetDeviceInfo(_LUMO_DEVICE_INFO_EX_* out);
    unsigned int Connect(unsigned int accessMode);
    // Returns the SDK's own status of closing the device, untranslated.
    unsigned int DisConnect(bool unused = false);
    unsigned int Deinit();
    unsigned int ForceIP(unsigned int ip, unsigned int mask, unsigned int gateway);
    unsigned int ForceIPType(unsigned int type);
    unsigned int OpenDeviceForUpgrade(unsigned int accessMode, unsigned short key);
    void* GetDynamicFunc(const char* name);
    static void OutputDebugInfo(const char* text);

    // ---- node, register, file and transport access ----
    unsigned int SetIntegerNodeValue(const char* name, long long value);
    unsigned int SetFloatNodeValue(const char* name, float value);
    unsigned int SetEnumNodeValue(const char* name, unsigned int value);
    unsigned int SetBoolNodeValue(const char* name, bool value);
    unsigned int SetStringNodeValue(const char* name, const char* value);
    unsigned int SetCommandNodeValue(const char* name);
    unsigned int GetIntegerNodeValue(const char* name, _VESKCC_INTVALUE_EX_T* value, bool checkReadable);
    unsigned int GetFloatNodeValue(const char* name, _VESKCC_FLOATVALUE_T* value, bool checkReadable);
    unsigned int GetEnumNodeValue(const char* name, _VESKCC_ENUMVALUE_T* value, bool checkReadable);
    unsigned int GetBoolNodeValue(const char* name, bool* value, bool checkReadable);
    // buf receives the first size bytes of the value (at most 256), without a
    // terminator when the text fills them.
    unsigned int GetStringNodeValue(
        const char* name, char* buf, int size, int* maxLength, bool checkReadable);
    bool IsNodeReadable(const char* name);
    unsigned int GetNodeAccessMode(const char* name, VESK_XML_AccessMode* mode);
    unsigned int GetNodeAccessMode(const char* name, int* mode);
    unsigned int GetValueFromReg(long long address, void* buf, long long length);
    unsigned int SetValueFromReg(long long address, void* buf, long long length);
    unsigned int LoadFeatures(const char* path);
    unsigned int SaveFeatures(const char* path);
    unsigned int FileAccessRead(_VESK_CC_FILE_ACCESS_T* request);
    unsigned int FileAccessWrite(_VESK_CC_FILE_ACCESS_T* request);
    unsigned int FileAccessProgress(long long* total, long long* completed);
    unsigned int SetTransmissionType(_VESK_TRANSMISSION_TYPE_T* record);
    unsigned int SetUsbTransferSize(unsigned int size);
    unsigned int GetUsbTransferSize(unsigned int* size);
    unsigned int SetUsbTransferWays(unsigned int ways);
    unsigned int GetUsbTransferWays(unsigned int* ways);
    unsigned int SetGigeGvcpTimeout(unsigned int ms);
    unsigned int GetGigeGvcpTimeout(unsigned int* ms);
    unsigned int SetGigeRetryGvcpTimes(unsigned int times);
    unsigned int GetGigeRetryGvcpTimes(unsigned int* times);
    unsigned int SetGigeGvspTimeout(unsigned int ms);
    unsigned int GetGigeGvspTimeout(unsigned int* ms);
    unsigned int SetDeviceBaudrate(unsigned int baudrate);
    unsigned int GetDeviceBaudrate(unsigned int* baudrate);
    unsigned int GetSupportBaudrate(unsigned int* baudrates);
    unsigned int SetResendInfo(unsigned int enable, unsigned int maxPercent, unsigned int timeout);
    unsigned int GetMatchInfoDetect(_VESK_ALL_MATCH_INFO_* record);
    unsigned int GetGenICamXml(unsigned char* buf, unsigned int size, unsigned int* length);
    unsigned int RegisterExceptionCallBack(VESK_CC_EXCEPTION_CALLBACK callback, void* user);
    unsigned int RegisterAllCameraEventCB(VESK_CC_EVENT_CALLBACK callback, void* user);
    unsigned int InvalidateNodes();
    unsigned int HB_Decode(_VESK_CC_HB_DECODE_PARAM_T_* param);
    unsigned int ReadDebugInfo(int kind, char* buf, unsigned int size);
    unsigned int SetISPEnable(unsigned int value);
    unsigned int IssueActionCommand(
        _VESK_ACTION_CMD_INFO_T* command, _VESK_ACTION_CMD_RESULT_LIST_T* results);
    unsigned int GetOptimalPacketSize(unsigned int* size);
    unsigned int GetBoardDeviceType(_VESKCC_INTVALUE_EX_T* value);
    unsigned int SetSecForISP(
        bool flag, unsigned char* data, unsigned int length, unsigned char* out, unsigned int outLength);
    // CoaXPress devices upload through the wrapper's own protocol; progress
    // of either kind is then polled with GetUpgradeProgress.
    unsigned int LocalUpgrade(const void* path);
    unsigned int GetUpgradeProgress(unsigned int* percent);

    // ---- grabbing ----
    unsigned int StartGrabbing();
    unsigned int StopGrabbing();
    unsigned int SetThrowAbnormalImage(bool drop);
    unsigned int SetImageNodeNum(unsigned int count);
    // Waits up to timeoutMs for the next frame. The records it points to stay
    // valid until FreeFrameInfo of the same frame.
    unsigned int GetFrameInfo(_LUMO_DATA_INFO_* frame, int timeoutMs);
    unsigned int FreeFrameInfo(_LUMO_DATA_INFO_* frame);
    void* GetFrameOut(int unused = 0);
    _LUMO_CHUNK_DATA_CONTENT_* GetChunk(int unused = 0);

    // ---- device dictionary ----
    // *needed is written only when buf is too small (GRABWIRE_E_BUFFER_SMALL).
    unsigned int GetGenICamTranslateXml(unsigned char* buf, unsigned int size, unsigned int* needed);

    // Largest dictionary archive the wrapper reads from a device.
    static constexpr unsigned int kMaxDictionaryLength = 4u * 1024u * 1024u;

private:
    bool isCxpDevice() const;
    unsigned int fillDictionaryCache();
    void freeDictionaryCache();
    void destroyUpgrade();
    void releaseFreePools();
    static void freeChunkPair(_LUMO_CHUNK_DATA_CONTENT_* pair);

    void* m_hDevHandle = nullptr;
    void* m_hLibHandle = nullptr;
    _LUMO_DEVICE_INFO_EX_ m_stDevInfo;
    _LUMO_DEVICE_INFO_EX_* m_pDevInfoBuf = nullptr;
    _LUMO_GENTL_IF_INFO_* m_pIfInfoBuf = nullptr;
    unsigned int m_nAccessMode = 0;

    // Frame pools; all three guarded by m_poolMutex. Plain vectors keep
    // their capacity, so a steady stream of frames allocates nothing.
    std::vector<void*> m_lstFreeFrameOut;
    int m_nPoolLimit = 1;
    std::vector<_LUMO_CHUNK_DATA_CONTENT_*> m_lstFreeChunk;
    std::vector<std::pair<_LUMO_CHUNK_DATA_CONTENT_*, void*>> m_mapChunkFrame; // sorted by chunk pair
    // A standard mutex rather than Qt's: the race checker sees through
    // pthread locking, not through the uninstrumented Qt library.
    std::recursive_mutex m_poolMutex;

    CXPUpgradeProc* m_pUpgrade = nullptr;
    unsigned char* m_pDictCache = nullptr;
    unsigned int m_nDictCacheLen = 0;

    // Set while the handle is an opened GenTL interface rather than a camera.
    bool m_bInterfaceHandle = false;
    std::mutex m_libMutex; // guards opening m_hLibHandle

    static QString s_strVersion;
};
