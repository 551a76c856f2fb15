#pragma once

#include <scoutlist/LumoDeviceRecords.h>

#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

// Device registry of one enumeration engine: which devices the engine
// currently reports as present and the last record seen of each, over the
// process-wide numbering of device keys.
//
// Identifiers come from one key map shared by every engine of the process
// (s_Device2IDMap): a key, once numbered, keeps its identifier until the
// process ends, however often its device leaves and returns. The ranges:
// GigE from 1, USB 30001, Camera Link 40001, GenTL devices 50001, each base
// plus the number of keys of all transports already numbered plus one;
// records of an unconverted transport (type 0) all share the empty key.
//
// Threads: every operation takes the instance's recursive mutex (m_mutex,
// guarding m_present and m_records), so the engine's worker and the GUI
// thread (camera switched off, remote devices) may call in at any time;
// numbering a new key takes the process-wide s_keyMutex, which guards
// s_Device2IDMap, and nothing else while holding it.
class LumoCameraIdMng {
public:
    LumoCameraIdMng();
    ~LumoCameraIdMng();
    LumoCameraIdMng(const LumoCameraIdMng&) = delete;
    LumoCameraIdMng& operator=(const LumoCameraIdMng&) = delete;

    // The identifier of the record's key; numbers the key when it is new.
    int64_t getDeviceID(const _LUMO_STRUCT_DEVICE_INFO_& record);
    void addDeviceID(int64_t id);
    // The key and the last record stay.
    void deleteDeviceID(int64_t id);
    std::vector<int64_t> DeviceIdList();
    void updateDeviceInfo(int64_t id, const _LUMO_STRUCT_DEVICE_INFO_& record);
    // All zero when nothing is stored under id.
    _LUMO_STRUCT_DEVICE_INFO_ getDeviceInfo(int64_t id);
    // First stored GigE record, in ascending identifier order, whose current
    // address is ip.
    bool findDeviceInfoByIP(uint32_t ip, _LUMO_STRUCT_DEVICE_INFO_& record);
    // Empties the present set and the records; the numbering stays.
    void Clear();

    // The key text a record is numbered by.
    static QString deviceKey(const _LUMO_DEVICE_INFO_EX_& device);
    static QString stringFormat(const QString& text, int width);

private:
    std::recursive_mutex m_mutex;
    std::set<int64_t> m_present;
    std::map<int64_t, _LUMO_STRUCT_DEVICE_INFO_> m_records;

    static std::mutex s_keyMutex;
    static std::map<QString, int64_t> s_Device2IDMap;
};

// Identifier of a GenTL interface: its identifier text (up to the first NUL)
// followed by the decimal producer index, numbered from 70001 in a
// process-wide map guarded by a mutex of its own.
int32_t GetGenTLInterfaceID(const char* interfaceText, uint32_t producerIndex);
