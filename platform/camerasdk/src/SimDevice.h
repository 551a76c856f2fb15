#pragma once

#include <arv.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SimIni.h"
#include "SimPattern.h"
#include "VeskCameraControl.h"
#include "VeskCameraSim.h"

// One virtual device: its records, its GenICam node map (an in-process
// Aravis fake device running the model's XML), the device memory beyond
// the fake camera's registers, and the services Aravis has no notion of
// (dictionary, file store, firmware upload, CoaXPress packets).
class SimDevice {
public:
    enum Kind { Camera, GenTLCamera, Interface };

    SimDevice(
        Kind kind, const SimIni::Section& cfg, const std::string& baseFolder, const std::string& dataFolder);
    ~SimDevice();
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    Kind kind() const { return m_kind; }
    const std::string& serial() const { return m_serial; }
    const std::string& model() const { return m_model; }
    unsigned transport() const { return m_transport; }
    bool isCxp() const { return m_tlType == "CXP"; }
    const std::string& interfaceId() const { return m_interfaceId; }
    // GenTL devices and interfaces: index of the producer that lists them.
    void setProducerIndex(unsigned index) { m_producerIndex = index; }
    bool isThermal() const { return m_thermal; }
    // Streams the 3D scene of SimScene3D in its depth and profile formats.
    bool isScene3D() const { return m_scene3d; }
    // Whether a fired event follows its own "EventNotification" (the one the
    // selector entry of its name chooses) instead of the selected one
    // (configuration key EventNotificationPerEvent).
    bool notificationPerEvent() const { return m_notificationPerEvent; }

    // Records as enumerations report them (under the record mutex).
    VESK_CC_DEVICE_INFO record();
    VESK_CC_GENTL_DEV_INFO gentlRecord();
    // DeviceUserID was written: the GigE and USB records report the name the
    // camera now holds instead of the configured one.
    void storeUserName(const std::string& name);
    VESK_CC_GENTL_IF_INFO interfaceRecord();
    std::string extraInfo(int cmd) const;

    bool plugged() const { return m_plugged; }
    void setPlugged(bool on) { m_plugged = on; }
    bool accessibleFromHere() const { return m_accessible; }
    bool multicast() const { return m_multicast; }
    // Left out of every enumeration; reached only by its address.
    bool discoverable() const { return m_discoverable; }

    // GigE addressing.
    int forceIp(uint32_t ip, uint32_t mask, uint32_t gateway);
    int setIpConfig(uint32_t type);
    uint32_t ip();
    uint32_t mask();

    // Opening (several handles may share the device).
    int open(unsigned mode);
    void close(unsigned mode);
    unsigned openCount() const { return m_openCount; }

    // Node map. Creating it is deferred until a handle needs it.
    int ensureNodeMap();
    ArvDevice* arvDevice() { return m_arv; }
    // Served as a GigE Vision camera on 127.0.0.1 and reached over GVCP/GVSP.
    bool loopback() const { return m_loopback; }
    ArvFakeCamera* fakeCamera() { return m_camera; }
    std::recursive_mutex& nodeMutex() { return m_nodeMutex; }
    const std::string& xmlText() const { return m_xml; }
    // The GenICam file as configured, resolved against the configuration's
    // folder (empty when none is named), and whether it could not be read.
    const std::string& xmlPath() const { return m_xmlPath; }
    bool xmlMissing() const { return m_xmlMissing; }
    // Whether frames wait for software triggers, as the node map said at the
    // last refresh; read by the camera's stream thread.
    bool softwareTrigger() const { return m_softwareTrigger; }
    // Reads the trigger nodes again after a write; true when that switched
    // between free run and software trigger. Under nodeMutex().
    bool refreshTrigger();
    // Access mode as the SDK numbers it (VESK_AM_*), honouring locks and
    // the access modes the description declares.
    int accessMode(const char* name, ArvGcNode** node);
    bool locked(const std::string& name);
    long long intValue(const char* name, long long fallback);
    double floatValue(const char* name, double fallback);
    // "EventNotification" of the "EventSelector" entry named event, read
    // with the selector moved there and put back; the selected one when the
    // selector has no such entry.
    bool eventNotificationOn(const std::string& event);

    // Device memory beyond the node map's registers.
    int readMemory(void* dst, uint64_t address, uint64_t length);
    int writeMemory(const void* src, uint64_t address, uint64_t length);

    // Device file store (FileSelector entries).
    std::string storeFolder() const { return m_storeFolder; }
    int fileWrite(const char* localPath, const char* deviceName, std::atomic<int64_t>* done,
        std::atomic<int64_t>* total);
    int fileRead(const char* localPath, const char* deviceName, std::atomic<int64_t>* done,
        std::atomic<int64_t>* total);

    // User sets: "UserSetSave" keeps the writable feature values under the
    // selected set, "UserSetLoad" writes them back and makes the set the
    // current one. Set 0 holds the values the node map started with. Under
    // nodeMutex().
    void saveUserSet(int64_t set);
    void loadUserSet(int64_t set);
    // The text "UserSetLoadStatus" serves now: the configured sequence
    // (key UserSetLoadStatus, comma-separated) from the last load on, its
    // last entry repeating; "Ready" without the key.
    std::string nextLoadStatus();

    // Firmware upgrade of devices that are not CoaXPress.
    int startUpgrade(const char* path);
    int upgradeProgress(unsigned* percent);
    // Progress reads of the upgrade served from a script instead of the
    // clock (see VeskSim_SetUpgradeScript); false for a malformed script.
    bool setUpgradeScript(const std::string& script);

    // CoaXPress upload registers.
    void setCxpScript(const std::string& script);
    VESKSIM_CXP_INFO cxpInfo();
    bool cxpPacketAt(unsigned index, std::vector<uint8_t>* packet);
    std::atomic<bool> extendedSize { true };
    // Bytes sent after the pixels of every raw frame (padding, as chunk
    // data would be), read when grabbing starts for the buffer size.
    std::atomic<unsigned> framePadding { 0 };

    // Transport statistics: the scripted readings of the test control.
    // Fills `out` with the reading to serve now and consumes it unless it is
    // the last; false while no reading is scripted.
    bool nextCounters(VESKSIM_TRANSPORT_COUNTERS* out);
    void pushCounters(const VESKSIM_TRANSPORT_COUNTERS& counters);
    void clearCounters();
    // The transport layer of a GenTL device ("CXP", "GEV", ...).
    const std::string& tlType() const { return m_tlType; }

    // Camera Link serial.
    unsigned supportedBaudrates() const { return m_baudrates; }
    unsigned baudrate() const { return m_baudrate; }
    int setBaudrate(unsigned bit);

    // Action commands.
    bool actionMatches(uint32_t deviceKey, uint32_t groupKey, uint32_t groupMask);
    // Keys written through the node map (the key node is write-only).
    void noteActionKey(const std::string& name, uint32_t value);
    void countAction() { ++m_actions; }
    uint32_t actionCount() const { return m_actions; }

    // Node writes through the SDK's setters, oldest first, the last
    // VESKSIM_WRITE_LOG_SIZE of them.
    void noteWrite(const VESKSIM_NODE_WRITE& write);
    size_t writeCount();
    bool writeAt(size_t index, VESKSIM_NODE_WRITE* out);
    void clearWrites();
    // The features the last feature-file load could not set, in file order
    // (node name, value as the file gives it, the write's status).
    void setFeatureLoadRefusals(std::vector<VESKSIM_NODE_WRITE> refusals);
    size_t featureLoadRefusalCount();
    bool featureLoadRefusalAt(size_t index, VESKSIM_NODE_WRITE* out);

    // Thermal cameras: "TempControlLoad" takes over the measurement regions
    // as the nodes hold them now (under nodeMutex()); the frames' chunks
    // report them from then on. False until the first load, when out gets
    // the regions the camera's nodes held when its node map was made: its
    // frames outline those, with readings of a fixed pattern.
    void loadThermalRegions();
    bool thermalRegions(std::vector<VESKSIM_THERMAL_REGION>* out);

    // Frames.
    SimPattern& pattern() { return m_pattern; }
    // The handle whose stream the camera fills. Camera threads may run on
    // after the device object is gone (a stream ends on the reaper thread),
    // so they reach it through a gate that is never freed.
    struct FillGate {
        std::mutex mutex;
        class SimHandle* filler = nullptr;
    };
    FillGate& fillGate() { return *m_gate; }
    std::atomic<uint64_t> fillIndex { 0 };
    unsigned packetSize() const { return m_packetSize; }
    std::atomic<unsigned> timeoutImages { 0 };
    // Bytes written at the end of every feature file; under nodeMutex().
    std::string featureFileTrailer;
    unsigned frameSpecSelector() const { return m_frameSpecSelector; }

    static uint32_t upgradeCrc(const uint8_t* data, size_t length);
    static std::string readFile(const std::string& path, bool* ok);
    static void setUpgradeDuration(unsigned ms) { s_upgradeMs = ms; }
    static void setFilePace(unsigned bytes, unsigned ms)
    {
        s_fileStep = bytes ? bytes : 65536;
        s_fileStepMs = ms;
    }

    static constexpr uint64_t kDictionaryLocator = 70400;
    static constexpr uint64_t kDictionaryAddress = 0x1A000;
    static constexpr uint64_t kCxpPacketAddressRegister = 202004;
    static constexpr uint64_t kCxpStateRegister = 202008;
    static constexpr uint64_t kCxpPacketAddress = 0x00400000;
    static constexpr uint64_t kMemoryLimit = 0x100000000ull;

private:
    void buildRecord(const SimIni::Section& cfg);
    void initNodes();
    void cxpPacket(const uint8_t* data, size_t length);
    uint32_t cxpState(bool* fail);
    void parseLocks();
    // The access the description declares for a node and the nodes its
    // value lies in (kDeclaredRead | kDeclaredWrite: nothing restricted).
    int declaredAccess(const std::string& name, ArvGcNode* node);
    bool validDeviceFileName(const char* name);

    Kind m_kind;
    std::string m_serial, m_model, m_vendor, m_version, m_userName, m_tlType, m_interfaceId, m_deviceId;
    std::string m_displayName;
    unsigned m_transport = 0;
    bool m_thermal = false;
    bool m_thermalStartRegions = true; // StartRegions=0: shipped without regions
    bool m_scene3d = false;
    bool m_notificationPerEvent = false;
    // GigE: the byte order "GevDeviceModeIsBigEndian" reports (BigEndian=0: little).
    bool m_bigEndian = true;
    std::map<int, std::string> m_extra;
    std::mutex m_recordMutex;
    VESK_CC_DEVICE_INFO m_record {};
    std::atomic<bool> m_plugged { true };
    bool m_accessible = true;
    bool m_multicast = false;
    bool m_discoverable = true;
    unsigned m_producerIndex = 0;
    uint32_t m_multicastIp = 0, m_multicastPort = 0;
    std::atomic<unsigned> m_openCount { 0 };
    bool m_exclusive = false;

    std::string m_xmlPath, m_xml;
    bool m_xmlMissing = false;
    std::atomic<bool> m_softwareTrigger { false };
    std::map<std::string, std::string> m_init;
    std::map<std::string, int> m_accessModes; // node -> access mode the device reports instead
    uint32_t m_width = 640, m_height = 480, m_pixelFormat = VESK_PIXEL_Mono8;
    double m_frameRate = 30;
    unsigned m_packetSize = 1500;
    unsigned m_frameSpecSelector = 0x1FF;
    std::recursive_mutex m_nodeMutex;
    ArvDevice* m_arv = nullptr;
    ArvFakeCamera* m_camera = nullptr;
    bool m_loopback = false;
    FillGate* m_gate = nullptr;
    ArvGvFakeCamera* m_gvCamera = nullptr;
    std::map<std::string, std::string> m_locks; // node -> lock node
    static constexpr int kDeclaredRead = 1, kDeclaredWrite = 2;
    std::map<std::string, int> m_declaredAccess; // node -> kDeclared* bits, under m_nodeMutex

    std::mutex m_memoryMutex;
    std::map<uint64_t, std::vector<uint8_t>> m_pages;

    std::string m_storeFolder;
    std::vector<std::string> m_files;

    using FeatureValues = std::vector<std::pair<std::string, std::string>>;
    FeatureValues writableValues();
    void applyValues(FeatureValues values);
    std::map<int64_t, FeatureValues> m_userSets; // under m_nodeMutex
    std::vector<std::string> m_loadStatus;
    std::atomic<size_t> m_loadStatusPos { 0 };

    std::mutex m_upgradeMutex;
    std::chrono::steady_clock::time_point m_upgradeStart;
    bool m_upgrading = false;
    unsigned m_upgradePolls = 0;
    std::string m_upgradeModel;
    struct UpgradeStep {
        bool fail;
        unsigned percent;
        unsigned count;
    };
    std::vector<UpgradeStep> m_upgradeScript; // under m_upgradeMutex, as the two below
    size_t m_upgradeScriptPos = 0;
    unsigned m_upgradeScriptServed = 0;

    std::mutex m_cxpMutex;
    VESKSIM_CXP_INFO m_cxp {};
    std::vector<uint8_t> m_cxpFile;
    std::vector<std::vector<uint8_t>> m_cxpPackets;
    std::vector<std::string> m_cxpScript;
    size_t m_cxpScriptPos = 0;
    uint32_t m_cxpError = 0;

    std::mutex m_countersMutex;
    std::deque<VESKSIM_TRANSPORT_COUNTERS> m_counters;

    std::mutex m_writeMutex;
    std::deque<VESKSIM_NODE_WRITE> m_writes; // under m_writeMutex
    std::vector<VESKSIM_NODE_WRITE> m_loadRefusals; // under m_writeMutex

    std::mutex m_thermalMutex;
    bool m_thermalLoaded = false; // under m_thermalMutex, as the regions
    std::vector<VESKSIM_THERMAL_REGION> m_thermalRegions; // the start ones until loaded

    unsigned m_baudrates = 0, m_baudrate = 0;
    std::atomic<uint32_t> m_deviceKey { 0 }, m_groupKey { 0 }, m_groupMask { 0 };
    std::atomic<uint32_t> m_actions { 0 };
    SimPattern m_pattern;

    static std::atomic<unsigned> s_upgradeMs;
    static std::atomic<unsigned> s_fileStep;
    static std::atomic<unsigned> s_fileStepMs;
};
