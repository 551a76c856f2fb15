#include "LumoNetWorkIdMng.h"

#include <basekit/VeskStringUtil.h>

#include <cstring>

std::mutex LumoNetWorkIdMng::s_keyMutex;
std::map<QString, int64_t> LumoNetWorkIdMng::s_NetWork2IDMap;

LumoNetWorkIdMng::LumoNetWorkIdMng()
{
    Clear();
}

LumoNetWorkIdMng::~LumoNetWorkIdMng()
{
    Clear();
}

int64_t LumoNetWorkIdMng::getNetWorkID(const _LUMO_NETWORK_& card)
{
    const QString key = VeskInterface::uchar2QString(
        reinterpret_cast<const unsigned char*>(card.chMac), sizeof card.chMac, "UTF-8");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::lock_guard<std::mutex> keys(s_keyMutex);
    auto it = s_NetWork2IDMap.find(key);
    if (it != s_NetWork2IDMap.end())
        return it->second;
    const int64_t id = 80000 + static_cast<int64_t>(s_NetWork2IDMap.size()) + 1;
    s_NetWork2IDMap.emplace(key, id);
    return id;
}

bool LumoNetWorkIdMng::addNetWorkID(int64_t id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_present.insert(id).second;
}

void LumoNetWorkIdMng::deleteNetWorkID(int64_t id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_present.erase(id);
}

std::vector<int64_t> LumoNetWorkIdMng::NetWorkIdList()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return std::vector<int64_t>(m_present.begin(), m_present.end());
}

void LumoNetWorkIdMng::updateNetWorkInfo(int64_t id, const _LUMO_NETWORK_& card)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_records[id] = card;
}

_LUMO_NETWORK_ LumoNetWorkIdMng::getNetWorkInfo(int64_t id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_records.find(id);
    if (it != m_records.end())
        return it->second;
    _LUMO_NETWORK_ none;
    std::memset(&none, 0, sizeof none);
    return none;
}

void LumoNetWorkIdMng::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_present.clear();
    m_records.clear();
}
