#include "LumoCameraIdMng.h"

#include <scoutlist/LumoRecordFields.h>

#include <basekit/VeskStringUtil.h>

#include <cstring>

std::mutex LumoCameraIdMng::s_keyMutex;
std::map<QString, int64_t> LumoCameraIdMng::s_Device2IDMap;

namespace {

QString utf8Field(const char* field, int width)
{
    return VeskInterface::uchar2QString(reinterpret_cast<const unsigned char*>(field), width, "UTF-8");
}

// Looks the key up, or numbers it base + keys so far + 1.
int64_t issue(std::mutex& mutex, std::map<QString, int64_t>& keys, const QString& key, int64_t base)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto it = keys.find(key);
    if (it != keys.end())
        return it->second;
    const int64_t id = base + static_cast<int64_t>(keys.size()) + 1;
    keys.emplace(key, id);
    return id;
}

} // namespace

LumoCameraIdMng::LumoCameraIdMng()
{
    Clear();
}

LumoCameraIdMng::~LumoCameraIdMng()
{
    Clear();
}

QString LumoCameraIdMng::deviceKey(const _LUMO_DEVICE_INFO_EX_& d)
{
    const QString serial = utf8Field(d.chSerialNumber, sizeof d.chSerialNumber);
    switch (d.nTLayerType) {
    case LUMO_INTERFACE_GIGE:
        return QStringLiteral("GIGE:") + serial + QString::number(d.SpecialInfo.stGigEInfo.nMacAddrHigh)
            + QString::number(d.SpecialInfo.stGigEInfo.nMacAddrLow);
    case LUMO_INTERFACE_USB3:
        return QStringLiteral("USB:") + serial;
    case LUMO_INTERFACE_CAMERALINK:
        return QStringLiteral("CAMERALINK:") + serial
            + utf8Field(d.SpecialInfo.stCamLInfo.chPortId, sizeof d.SpecialInfo.stCamLInfo.chPortId);
    case LUMO_INTERFACE_GENTL:
        return QStringLiteral("GenTL:") + serial
            + utf8Field(d.SpecialInfo.stGenTLInfo.chDeviceId, sizeof d.SpecialInfo.stGenTLInfo.chDeviceId);
    default:
        return QString();
    }
}

int64_t LumoCameraIdMng::getDeviceID(const _LUMO_STRUCT_DEVICE_INFO_& record)
{
    int64_t base = 0;
    switch (record.stDevInfo.nTLayerType) {
    case LUMO_INTERFACE_USB3:
        base = 30000;
        break;
    case LUMO_INTERFACE_CAMERALINK:
        base = 40000;
        break;
    case LUMO_INTERFACE_GENTL:
        base = 50000;
        break;
    default:
        break;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return issue(s_keyMutex, s_Device2IDMap, deviceKey(record.stDevInfo), base);
}

void LumoCameraIdMng::addDeviceID(int64_t id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_present.insert(id);
}

void LumoCameraIdMng::deleteDeviceID(int64_t id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_present.erase(id);
}

std::vector<int64_t> LumoCameraIdMng::DeviceIdList()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return std::vector<int64_t>(m_present.begin(), m_present.end());
}

void LumoCameraIdMng::updateDeviceInfo(int64_t id, const _LUMO_STRUCT_DEVICE_INFO_& record)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_records[id] = record;
}

_LUMO_STRUCT_DEVICE_INFO_ LumoCameraIdMng::getDeviceInfo(int64_t id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_records.find(id);
    if (it != m_records.end())
        return it->second;
    _LUMO_STRUCT_DEVICE_INFO_ none;
    std::memset(&none, 0, sizeof none);
    return none;
}

bool LumoCameraIdMng::findDeviceInfoByIP(uint32_t ip, _LUMO_STRUCT_DEVICE_INFO_& record)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& entry : m_records) {
        const _LUMO_DEVICE_INFO_EX_& d = entry.second.stDevInfo;
        if (d.nTLayerType == LUMO_INTERFACE_GIGE && d.SpecialInfo.stGigEInfo.nCurrentIp == ip) {
            record = entry.second;
            return true;
        }
    }
    return false;
}

void LumoCameraIdMng::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_present.clear();
    m_records.clear();
}

QString LumoCameraIdMng::stringFormat(const QString& text, int width)
{
    return text.rightJustified(width, QLatin1Char('0'));
}

int32_t GetGenTLInterfaceID(const char* interfaceText, uint32_t producerIndex)
{
    static std::mutex mutex;
    static std::map<QString, int64_t> keys;
    const QString text = interfaceText
        ? QString::fromUtf8(interfaceText, static_cast<int>(strnlen(interfaceText, 64)))
        : QString();
    return static_cast<int32_t>(issue(mutex, keys, text + QString::number(producerIndex), 70000));
}
