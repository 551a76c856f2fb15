#pragma once

#include <scoutlist/LumoDeviceRecords.h>

#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

// Network-card registry of one enumeration engine: the cards the engine
// currently reports and the last record of each. Cards are numbered by
// their MAC text from 80001 in a process-wide key map (s_NetWork2IDMap),
// so two interfaces sharing a hardware address (a VLAN on a card) share an
// identifier and a card keeps its identifier when its address changes.
//
// Threads: as LumoCameraIdMng: every operation under the instance's
// recursive m_mutex (guarding m_present and m_records); numbering a key
// under the process-wide s_keyMutex (guarding s_NetWork2IDMap).
class LumoNetWorkIdMng {
public:
    LumoNetWorkIdMng();
    ~LumoNetWorkIdMng();
    LumoNetWorkIdMng(const LumoNetWorkIdMng&) = delete;
    LumoNetWorkIdMng& operator=(const LumoNetWorkIdMng&) = delete;

    int64_t getNetWorkID(const _LUMO_NETWORK_& card);
    // False, and nothing changes, when id is already present.
    bool addNetWorkID(int64_t id);
    void deleteNetWorkID(int64_t id);
    std::vector<int64_t> NetWorkIdList();
    void updateNetWorkInfo(int64_t id, const _LUMO_NETWORK_& card);
    // All zero when nothing is stored under id.
    _LUMO_NETWORK_ getNetWorkInfo(int64_t id);
    void Clear();

private:
    std::recursive_mutex m_mutex;
    std::set<int64_t> m_present;
    std::map<int64_t, _LUMO_NETWORK_> m_records;

    static std::mutex s_keyMutex;
    static std::map<QString, int64_t> s_NetWork2IDMap;
};
