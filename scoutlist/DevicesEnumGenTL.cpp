// GenTL producers, their interfaces, the handles of opened interfaces and
// the devices listed through them.

#include "DevicesEnum.h"

#include <scoutlist/LumoRecordFields.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr unsigned int kNoWrapperGenTL = 0x90002003u;

bool hasInterface(const std::vector<_LUMO_GENTL_IF_INFO_>& list, int32_t id)
{
    for (const _LUMO_GENTL_IF_INFO_& i : list)
        if (LumoFields::gentlInterfaceId(i) == id)
            return true;
    return false;
}

// A path the wrapper could not be handed whole (it copies at most 511
// bytes, so a longer one would name another file) or at all.
bool unusablePath(const QByteArray& bytes)
{
    return bytes.isEmpty() || bytes.size() > CDevicesEnum::kMaxCtiPathBytes || bytes.contains('\0');
}
} // namespace

void CDevicesEnum::AddCtiPath(const QString& path)
{
    if (unusablePath(path.toLocal8Bit())) {
        CrossPlatOutputDebugInfo(
            QStringLiteral("GenTL producer path refused (empty or longer than %1 bytes): %2")
                .arg(kMaxCtiPathBytes)
                .arg(path.left(80)));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mapCtiLoadStatus[path] = GRABWIRE_E_PARAMETER;
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vecCtiChanges.push_back({ true, path });
    m_wake.notify_all();
}

void CDevicesEnum::RemoveCtiPath(const QString& path)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Its interfaces' handles go at once, so that nothing lists through them
    // after this call; unloading waits for the worker.
    auto listed = m_mapCtiInterfaces.find(path);
    if (listed != m_mapCtiInterfaces.end() && std::count(m_vecCtiPaths.begin(), m_vecCtiPaths.end(), path)) {
        const std::vector<int32_t> ids = listed->second;
        for (int32_t id : ids)
            forgetHandle(lock, id);
    }
    m_vecCtiChanges.push_back({ false, path });
    m_wake.notify_all();
}

void CDevicesEnum::applyProducerChanges()
{
    std::vector<CtiChange> changes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changes.swap(m_vecCtiChanges);
    }
    for (const CtiChange& c : changes) {
        bool unload = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            auto it = std::find(m_vecCtiPaths.begin(), m_vecCtiPaths.end(), c.path);
            if (c.add) {
                if (it == m_vecCtiPaths.end())
                    m_vecCtiPaths.push_back(c.path);
                continue;
            }
            if (it == m_vecCtiPaths.end())
                continue;
            m_vecCtiPaths.erase(it);
            // Handles given since the removal was asked for go as well.
            auto listed = m_mapCtiInterfaces.find(c.path);
            if (listed != m_mapCtiInterfaces.end()) {
                const std::vector<int32_t> ids = listed->second;
                for (int32_t id : ids)
                    forgetHandle(lock, id);
            }
            unload = m_pCamera != nullptr;
        }
        if (unload)
            m_pCamera->UnloadGenTLLibrary(c.path.toLocal8Bit().constData());
    }
}

void CDevicesEnum::forgetHandle(std::unique_lock<std::mutex>& lock, int32_t id)
{
    auto h = m_mapIfHandles.find(id);
    void* old = h == m_mapIfHandles.end() ? nullptr : h->second;
    if (h != m_mapIfHandles.end())
        m_mapIfHandles.erase(h);
    m_mapAwaiting.erase(id);
    if (old)
        m_handleFree.wait(lock, [&] { return m_pHandleInUse != old; });
}

void CDevicesEnum::SetGenTLInterfaceHandle(int32_t id, void* handle)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto h = m_mapIfHandles.find(id);
    void* old = h == m_mapIfHandles.end() ? nullptr : h->second;
    if (!handle) {
        // A closed interface: nothing may list through its handle again, and
        // the next pass takes it up with no handle, so that its devices are
        // neither listed nor carried over but reported gone.
        forgetHandle(lock, id);
        m_mapAwaiting[id] = nullptr;
        return;
    }
    m_mapIfHandles[id] = handle;
    m_mapAwaiting[id] = handle;
    if (old && old != handle)
        m_handleFree.wait(lock, [&] { return m_pHandleInUse != old; });
}

void* CDevicesEnum::GetGenTlInterfaceHandle(int32_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto h = m_mapIfHandles.find(id);
    return h == m_mapIfHandles.end() ? nullptr : h->second;
}

void CDevicesEnum::GetCtiInterfaceCount(const QString& path, int* count)
{
    if (!count)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_mapCtiInterfaces.find(path);
    *count = it == m_mapCtiInterfaces.end() ? 0 : static_cast<int>(it->second.size());
}

void CDevicesEnum::GetCtiInterfaceID(const QString& path, int index, int* id)
{
    if (!id)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    *id = -1;
    auto it = m_mapCtiInterfaces.find(path);
    if (it != m_mapCtiInterfaces.end() && index >= 0 && index < static_cast<int>(it->second.size()))
        *id = it->second[static_cast<size_t>(index)];
}

bool CDevicesEnum::GetCtiLoadStatus(const QString& path, unsigned int* status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_mapCtiLoadStatus.find(path);
    if (it == m_mapCtiLoadStatus.end())
        return false;
    if (status)
        *status = it->second;
    return true;
}

void CDevicesEnum::noteLoadStatus(const QString& path, unsigned int status)
{
    bool changed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_mapCtiLoadStatus.find(path);
        changed = it == m_mapCtiLoadStatus.end() || it->second != status;
        m_mapCtiLoadStatus[path] = status;
    }
    // Once per path and outcome, not on every pass.
    if (changed && status != 0)
        CrossPlatOutputDebugInfo(QStringLiteral("GenTL producer cannot be loaded [Error Code : 0x%1]: %2")
                                     .arg(status, 0, 16)
                                     .arg(path));
}

unsigned int CDevicesEnum::EnumGenTLInterface()
{
    std::vector<QString> paths;
    std::vector<_LUMO_GENTL_IF_INFO_> previous;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        paths = m_vecCtiPaths;
        previous = m_vecGenTLInterfaces;
    }
    std::vector<_LUMO_GENTL_IF_INFO_> current;
    for (const QString& path : paths)
        EnumOneGenTLInterface(path, current, previous);
    for (_LUMO_GENTL_IF_INFO_& r : previous) {
        if (hasInterface(current, LumoFields::gentlInterfaceId(r)))
            continue;
        _LUMO_INTERFACE_INFO_ event;
        std::memset(&event, 0, sizeof event);
        event.nInterfaceType = LUMO_INTERFACE_GENTL;
        event.Info.stGenTLIf = r;
        emitEvent(&event, nullptr, LUMO_INTERFACE_REMOVE, 0);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vecGenTLInterfaces = current;
    return 0;
}

unsigned int CDevicesEnum::EnumOneGenTLInterface(const QString& path, std::vector<_LUMO_GENTL_IF_INFO_>& out,
    const std::vector<_LUMO_GENTL_IF_INFO_>& previous)
{
    const QByteArray bytes = path.toLocal8Bit();
    if (unusablePath(bytes)) {
        noteLoadStatus(path, GRABWIRE_E_PARAMETER);
        return GRABWIRE_E_PARAMETER;
    }
    char buffer[kMaxCtiPathBytes + 1];
    std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!m_pCamera)
        return kNoWrapperGenTL;
    _LUMO_GENTL_IF_INFO_LIST_ list;
    std::memset(&list, 0, sizeof list);
    const unsigned int result = m_pCamera->EnumInterfacesByGenTL(&list, buffer);
    noteLoadStatus(path, result);
    if (result != 0)
        return result;
    const unsigned int count = std::min<unsigned int>(list.nInterfaceNum, 256);
    CrossPlatOutputDebugInfo(QStringLiteral("EnumGenTLInterface count : %1").arg(count));
    std::vector<int32_t> ids;
    std::vector<_LUMO_GENTL_IF_INFO_> kept;
    for (unsigned int i = 0; i < count; ++i) {
        if (!list.pIFInfo[i])
            continue;
        _LUMO_GENTL_IF_INFO_ r = *list.pIFInfo[i];
        const int32_t id = GetGenTLInterfaceID(r.chInterfaceID, LumoFields::gentlProducerIndex(r));
        LumoFields::setGentlInterfaceId(r, id);
        ids.push_back(id);
        kept.push_back(r);
        _LUMO_INTERFACE_INFO_ event;
        std::memset(&event, 0, sizeof event);
        event.nInterfaceType = LUMO_INTERFACE_GENTL;
        event.Info.stGenTLIf = r;
        emitEvent(
            &event, nullptr, hasInterface(previous, id) ? LUMO_INTERFACE_UPDATE : LUMO_INTERFACE_ADD, 0);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mapCtiInterfaces[path] = ids;
    }
    out.insert(out.end(), kept.begin(), kept.end());
    return 0;
}

std::vector<_LUMO_STRUCT_DEVICE_INFO_> CDevicesEnum::GenerateGenTLDevicesInfo()
{
    std::vector<_LUMO_STRUCT_DEVICE_INFO_> out;
    if (!m_pCamera)
        return out;
    std::map<int32_t, void*> taken;
    std::vector<_LUMO_GENTL_IF_INFO_> interfaces;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        taken.swap(m_mapAwaiting);
        interfaces = m_vecGenTLInterfaces;
    }
    for (auto it = taken.begin(); it != taken.end();) {
        const int32_t id = it->first;
        void* handle = it->second;
        {
            // A handle closed, before or since it was taken, is never used:
            // the interface stays taken, so its devices are reported gone. One
            // replaced since is not used either; its devices are carried over
            // and listed through the new handle in the next pass.
            std::lock_guard<std::mutex> lock(m_mutex);
            auto current = m_mapIfHandles.find(id);
            if (!handle || current == m_mapIfHandles.end()) {
                ++it;
                continue;
            }
            if (current->second != handle) {
                it = taken.erase(it);
                continue;
            }
            m_pHandleInUse = handle;
        }
        CrossPlatOutputDebugInfo(QStringLiteral("before EnumDevicesByGenTLEx"));
        const unsigned int result = m_pCamera->EnumDevicesByGenTLEx(handle, &m_stDeviceList);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pHandleInUse = nullptr;
        }
        m_handleFree.notify_all();
        const unsigned int count = result == 0 ? std::min<unsigned int>(m_stDeviceList.nDeviceNum, 256) : 0;
        CrossPlatOutputDebugInfo(QStringLiteral("After EnumDevicesByGenTLEx count :%1   ; nRet : %2")
                                     .arg(count)
                                     .arg(static_cast<int>(result)));
        for (unsigned int i = 0; i < count; ++i) {
            const _LUMO_DEVICE_INFO_EX_* e = m_stDeviceList.pDeviceInfo[i];
            if (!e || !filterGentlDevice(*e))
                continue;
            _LUMO_STRUCT_DEVICE_INFO_ d;
            std::memset(&d, 0, sizeof d);
            d.stDevInfo = *e;
            GetGENTLIFInfo(out, d, interfaces);
        }
        ++it;
    }
    for (int64_t id : m_cameraIdMng.DeviceIdList()) {
        _LUMO_STRUCT_DEVICE_INFO_ d = m_cameraIdMng.getDeviceInfo(id);
        if (!taken.count(LumoFields::gentlInterfaceId(d.stGenTLIfInfo)))
            GetGENTLIFInfo(out, d, interfaces);
    }
    return out;
}

void CDevicesEnum::GetGENTLIFInfo(std::vector<_LUMO_STRUCT_DEVICE_INFO_>& out, _LUMO_STRUCT_DEVICE_INFO_& d,
    const std::vector<_LUMO_GENTL_IF_INFO_>& interfaces)
{
    const _LUMO_GENTL_DEVICE_INFO_& g = d.stDevInfo.SpecialInfo.stGenTLInfo;
    const int32_t id
        = GetGenTLInterfaceID(g.chInterfaceId, LumoFields::gentlDeviceProducerIndex(d.stDevInfo));
    for (const _LUMO_GENTL_IF_INFO_& i : interfaces)
        if (LumoFields::gentlInterfaceId(i) == id) {
            d.stGenTLIfInfo = i;
            out.push_back(d);
            return;
        }
}
