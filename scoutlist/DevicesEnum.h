#pragma once

#include "LumoCameraIdMng.h"
#include "LumoNetWorkIdMng.h"
#include "NetworkSource.h"

#include <scoutlist/LumoDeviceRecords.h>

#include <grabwire/Grabwire.h>

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Filter of the enumerated devices, by vendor and by model.
struct _DEVICE_FILTER_ {
    uint32_t nVendorFilterMode; // 0 none, 1 include list, 2 exclude list, other: nothing passes
    char chVendorInclude[64];
    char chVendorExclude[64];
    uint32_t nModelFilterMode;
    char chModelInclude[64];
    char chModelExclude[64];
};

// The enumeration engine of one interface type (GigE 1, USB 4, Camera Link
// 8, GenTL 16). It owns one worker job on the global thread pool that runs
// one enumeration pass per request through the engine's own Grabwire object
// and reports, through the registered callback, every network card, GenTL
// interface and device of the pass as new, still present or gone (event
// codes of LumoDeviceRecords.h), framed by a begin (6) and an end (7) event.
//
// Threads and ownership (the conventions of this tree):
// - GUI thread: construction, RegisterEventSink, Init, UpdateOnce,
//   FinishOneEnum, AddRemoteDevice, RemoveRemoteDevice, SetOffCameraID, the
//   GenTL operations and destruction. SetSleepTime and SetFilter from any
//   thread.
// - Worker (one job per engine, for the engine's whole life): every pass and
//   every callback of a pass. The one callback on another thread is the
//   code 3 of AddRemoteDevice, raised on its caller's thread. The callback
//   must copy what it needs (records are valid during the call only) and
//   must not block; several engines may call it at once.
// - A pass starts only when a request is pending and the owner has
//   acknowledged the previous pass with FinishOneEnum; n requests cost n
//   passes. The idle worker wakes every 10 ms; a request wakes it at once.
// - Producer files added and removed (AddCtiPath, RemoveCtiPath) are queued
//   and taken up by the worker between passes, so a producer is never
//   unloaded while the worker is inside it. An interface handle nulled or
//   replaced (SetGenTLInterfaceHandle, RemoveCtiPath) is never used by the
//   engine after the call returns: the call waits while the worker is
//   listing devices through that handle.
// - m_mutex guards everything both threads touch: the pending count, the
//   ready and report flags, the filters, the remote devices, the producer
//   queue, paths, interfaces and load states, the GenTL interfaces, the
//   interface handles, the awaiting interfaces and the handle in use. It is
//   never held across a Grabwire call or a callback. The registries carry
//   their own locks. The network cards, the device list and the Grabwire
//   object are the worker's alone.
class CDevicesEnum {
public:
    CDevicesEnum();
    ~CDevicesEnum();
    CDevicesEnum(const CDevicesEnum&) = delete;
    CDevicesEnum& operator=(const CDevicesEnum&) = delete;

    int RegisterEventSink(LumoEnumEventCallBack callback, void* userData);
    int Init(unsigned int type, bool flag);
    int UpdateOnce(bool report, bool requeueHandles);
    void FinishOneEnum();
    void SetSleepTime(int ms);
    void SetFilter(const _DEVICE_FILTER_* filter);
    // A GigE device by its address: the identifier of the known camera
    // there, else of the camera that answers (announced as new, code 3, on
    // the caller's thread), else -1.
    int32_t AddRemoteDevice(_LUMO_STRUCT_DEVICE_INFO_& device);
    int RemoveRemoteDevice(_LUMO_STRUCT_DEVICE_INFO_* device);
    // The next pass announces the device as new again.
    void SetOffCameraID(int64_t id);

    // ---- GenTL ----
    void AddCtiPath(const QString& path);
    void RemoveCtiPath(const QString& path);
    void SetGenTLInterfaceHandle(int32_t id, void* handle);
    void* GetGenTlInterfaceHandle(int32_t id);
    void GetCtiInterfaceCount(const QString& path, int* count);
    void GetCtiInterfaceID(const QString& path, int index, int* id);
    // The status of the last load of a producer (0 loaded); false when the
    // engine has not tried it yet. A producer that cannot be loaded is
    // otherwise only logged, so the owner tells the user from this.
    bool GetCtiLoadStatus(const QString& path, unsigned int* status);

    // Replaces where network cards and routes come from (tests); call
    // before Init. The default reads the system.
    void SetNetworkSource(std::unique_ptr<CNetworkSource> source);

    static bool testFlag(unsigned int flag, unsigned int value);
    // Longest producer path (local 8-bit bytes) that can be handed on.
    static constexpr int kMaxCtiPathBytes = 511;

private:
    void EnumThreadProc();
    void applyProducerChanges();
    unsigned int EnumDevices();
    std::vector<_LUMO_STRUCT_DEVICE_INFO_> GenerateDevicesInfo();
    void addGeneratedDevice(std::vector<_LUMO_STRUCT_DEVICE_INFO_>& out, _LUMO_STRUCT_DEVICE_INFO_& d);
    unsigned int GetDevState(_LUMO_STRUCT_DEVICE_INFO_& d, Grabwire& query);
    bool IsReachable(const _LUMO_STRUCT_DEVICE_INFO_& d) const;
    bool IsMultiOpened(_LUMO_STRUCT_DEVICE_INFO_& d, Grabwire& query);
    static bool IsMultiIPAdder(uint32_t address);
    bool GetRemoteDevice(_LUMO_STRUCT_DEVICE_INFO_& d);
    bool CompareDevice(const _LUMO_STRUCT_DEVICE_INFO_& a, const _LUMO_STRUCT_DEVICE_INFO_& b) const;
    bool filterVendor(const QString& vendor) const;
    bool filterModel(const QString& model) const;
    bool filterDevice(const _LUMO_DEVICE_INFO_EX_& d);
    bool filterGentlDevice(const _LUMO_DEVICE_INFO_EX_& d);
    bool filterTexts(const QString& vendor, const QString& model);
    void GetDeviceUSBControlInfo(_LUMO_STRUCT_DEVICE_INFO_& d) const;
    void EnumUSBControllers();

    // Network cards.
    void EnumNetWorks();
    _LUMO_NET_ATTACH_INFO_ GetDeviceNetWorkInfo(const _LUMO_DEVICE_INFO_EX_& device) const;

    // GenTL.
    unsigned int EnumGenTLInterface();
    unsigned int EnumOneGenTLInterface(const QString& path, std::vector<_LUMO_GENTL_IF_INFO_>& out,
        const std::vector<_LUMO_GENTL_IF_INFO_>& previous);
    std::vector<_LUMO_STRUCT_DEVICE_INFO_> GenerateGenTLDevicesInfo();
    void GetGENTLIFInfo(std::vector<_LUMO_STRUCT_DEVICE_INFO_>& out, _LUMO_STRUCT_DEVICE_INFO_& d,
        const std::vector<_LUMO_GENTL_IF_INFO_>& interfaces);
    void noteLoadStatus(const QString& path, unsigned int status);
    // Drops a handle from every map; waits while the worker lists through it.
    void forgetHandle(std::unique_lock<std::mutex>& lock, int32_t id);

    void emitEvent(_LUMO_INTERFACE_INFO_* iface, _LUMO_STRUCT_DEVICE_INFO_* device,
        _LUMO_INTERFACE_STATE_ state, int error);

    // ---- members (order as the engine's record) ----
    int m_nSleepTime = 30000;
    bool m_bRunning = false; // under m_mutex
    std::unique_ptr<Grabwire> m_pCamera; // worker only once Init started it
    LumoEnumEventCallBack m_pCallback = nullptr;
    void* m_pUser = nullptr;
    // A thread of its own rather than a pool job: its start and join are
    // then orders the race checker sees.
    std::thread m_worker;
    bool m_bWorkerDone = true; // under m_mutex; the worker's own end, seen by the destructor
    int m_nUsbControllerIndex = 0;
    int m_nPendingRequests = 0; // under m_mutex
    unsigned int m_nInterfaceType = 0;
    bool m_bWrapperFlag = false;
    bool m_bReport = true; // under m_mutex
    bool m_bReady = true; // under m_mutex
    std::vector<_LUMO_NETWORK_> m_vecNetWorks;
    std::vector<_LUMO_USBCONTROLLER_INFO_> m_vecUsbControllers;
    _LUMO_DEVICE_INFO_LIST_ m_stDeviceList;
    std::vector<_LUMO_STRUCT_DEVICE_INFO_> m_vecRemoteDevices; // under m_mutex
    uint32_t m_nVendorFilterMode = 0;
    uint32_t m_nModelFilterMode = 0;
    std::vector<QString> m_vecVendorInclude, m_vecVendorExclude, m_vecModelInclude, m_vecModelExclude;
    LumoNetWorkIdMng m_netWorkIdMng;
    LumoCameraIdMng m_cameraIdMng;
    // GenTL, all under m_mutex.
    struct CtiChange {
        bool add;
        QString path;
    };
    std::vector<CtiChange> m_vecCtiChanges; // queued for the worker
    std::vector<QString> m_vecCtiPaths; // in the order added
    std::map<QString, std::vector<int32_t>> m_mapCtiInterfaces; // of the last good listing
    std::map<QString, unsigned int> m_mapCtiLoadStatus;
    std::vector<_LUMO_GENTL_IF_INFO_> m_vecGenTLInterfaces; // of the last interface pass
    std::map<int32_t, void*> m_mapIfHandles;
    std::map<int32_t, void*> m_mapAwaiting;
    void* m_pHandleInUse = nullptr; // the worker is listing devices through it
    std::unique_ptr<CNetworkSource> m_pNetworkSource;
    QString m_strRouteTable; // worker only: the routes of the current pass

    std::mutex m_mutex;
    std::condition_variable m_wake; // a request or a change for the worker
    std::condition_variable m_handleFree; // the worker stopped using a handle
};

// Log lines of the engine: information messages of the category "default".
void CrossPlatOutputDebugInfo(const QString& text);
void CrossPlatstrcpy_s(char* dst, size_t size, const char* src);
bool CrossPlatContainInVec(const std::vector<int64_t>& values, int64_t value);
