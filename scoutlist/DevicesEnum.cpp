// The engine's life, its worker, the device pass, device states, filters and
// devices added by address. GenTL and network cards have files of their own.

#include "DevicesEnum.h"

#include <scoutlist/LumoRecordFields.h>

#include <basekit/VeskStringUtil.h>

#include <QMessageLogger>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {
constexpr unsigned int kNoWrapper = 0x90000000u;
constexpr int kAccessQuery = 3; // accessibility of a camera to be controlled
constexpr int kAccessMonitor = 7; // a receiver of a stream someone else controls
constexpr auto kIdlePoll = std::chrono::milliseconds(10);

QString fieldText(const char* field, int width)
{
    return VeskInterface::uchar2QString(reinterpret_cast<const unsigned char*>(field), width, "UTF-8");
}

_LUMO_STRUCT_DEVICE_INFO_ zeroDevice()
{
    _LUMO_STRUCT_DEVICE_INFO_ d;
    std::memset(&d, 0, sizeof d);
    return d;
}
} // namespace

void CrossPlatOutputDebugInfo(const QString& text)
{
    QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO, "default").info().noquote() << text;
}

void CrossPlatstrcpy_s(char* dst, size_t size, const char* src)
{
    if (!dst || size == 0)
        return;
    size_t n = src ? strnlen(src, size - 1) : 0;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

bool CrossPlatContainInVec(const std::vector<int64_t>& values, int64_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool CDevicesEnum::testFlag(unsigned int flag, unsigned int value)
{
    if (flag == 0)
        return value == 0;
    return (flag & value) == flag;
}

CDevicesEnum::CDevicesEnum()
    : m_pNetworkSource(new CNetworkSource())
{
    std::memset(&m_stDeviceList, 0, sizeof m_stDeviceList);
}

CDevicesEnum::~CDevicesEnum()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_bRunning = false;
        m_wake.notify_all();
        // The current pass completes, callbacks included.
        m_wake.wait(lock, [this] { return m_bWorkerDone; });
    }
    if (m_worker.joinable())
        m_worker.join();
    // The worker is gone: what it would have taken up is done here.
    applyProducerChanges();
    std::vector<QString> paths;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        paths = m_vecCtiPaths;
        m_mapIfHandles.clear();
        m_mapAwaiting.clear();
    }
    if (m_pCamera) {
        for (const QString& path : paths)
            m_pCamera->UnloadGenTLLibrary(path.toLocal8Bit().constData());
    }
    m_pCamera.reset();
}

int CDevicesEnum::RegisterEventSink(LumoEnumEventCallBack callback, void* userData)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pCallback = callback;
    m_pUser = userData;
    return 0;
}

int CDevicesEnum::Init(unsigned int type, bool flag)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nInterfaceType = type;
    m_bWrapperFlag = flag;
    m_bRunning = true;
    if (!m_pCamera)
        m_pCamera.reset(new Grabwire());
    if (m_bWorkerDone) {
        // A worker that ended has let go of the lock for good: only its
        // return is left to wait for.
        if (m_worker.joinable())
            m_worker.join();
        m_bWorkerDone = false;
        m_worker = std::thread([this] { EnumThreadProc(); });
    }
    return 0;
}

int CDevicesEnum::UpdateOnce(bool report, bool requeueHandles)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_nPendingRequests;
    m_bReport = report;
    if (requeueHandles) {
        for (const _LUMO_GENTL_IF_INFO_& i : m_vecGenTLInterfaces) {
            const int32_t id = LumoFields::gentlInterfaceId(i);
            auto h = m_mapIfHandles.find(id);
            if (h != m_mapIfHandles.end() && h->second && !m_mapAwaiting.count(id))
                m_mapAwaiting[id] = h->second;
        }
    }
    m_wake.notify_all();
    return 0;
}

void CDevicesEnum::FinishOneEnum()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bReady = true;
    m_wake.notify_all();
}

void CDevicesEnum::SetSleepTime(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nSleepTime = ms;
}

void CDevicesEnum::SetFilter(const _DEVICE_FILTER_* filter)
{
    if (!filter)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nVendorFilterMode = filter->nVendorFilterMode;
    m_nModelFilterMode = filter->nModelFilterMode;
    m_vecVendorInclude.push_back(fieldText(filter->chVendorInclude, sizeof filter->chVendorInclude));
    m_vecVendorExclude.push_back(fieldText(filter->chVendorExclude, sizeof filter->chVendorExclude));
    m_vecModelInclude.push_back(fieldText(filter->chModelInclude, sizeof filter->chModelInclude));
    m_vecModelExclude.push_back(fieldText(filter->chModelExclude, sizeof filter->chModelExclude));
}

void CDevicesEnum::SetOffCameraID(int64_t id)
{
    m_cameraIdMng.deleteDeviceID(id);
}

void CDevicesEnum::SetNetworkSource(std::unique_ptr<CNetworkSource> source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (source)
        m_pNetworkSource = std::move(source);
}

void CDevicesEnum::emitEvent(
    _LUMO_INTERFACE_INFO_* iface, _LUMO_STRUCT_DEVICE_INFO_* device, _LUMO_INTERFACE_STATE_ state, int error)
{
    LumoEnumEventCallBack callback;
    void* user;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_pCallback;
        user = m_pUser;
    }
    if (callback)
        callback(iface, device, state, error, user);
}

void CDevicesEnum::EnumThreadProc()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const unsigned int type = m_nInterfaceType;
    while (m_bRunning) {
        if (!m_vecCtiChanges.empty()) {
            lock.unlock();
            applyProducerChanges();
            lock.lock();
            continue;
        }
        if (m_nPendingRequests >= 1 && m_bReady) {
            m_bReady = false;
            lock.unlock();
            emitEvent(nullptr, nullptr, LUMO_ENUM_BEGIN, 0);
            CrossPlatOutputDebugInfo(QStringLiteral("Begin Enum Devices; CameraType: %1").arg(type));
            if (testFlag(LUMO_INTERFACE_GIGE, type))
                EnumNetWorks();
            if (testFlag(LUMO_INTERFACE_USB3, type))
                EnumUSBControllers();
            const unsigned int result = EnumDevices();
            emitEvent(nullptr, nullptr, LUMO_ENUM_END, static_cast<int>(result));
            CrossPlatOutputDebugInfo(QStringLiteral("End Enum Devices; CameraType: %1").arg(type));
            lock.lock();
            --m_nPendingRequests;
            continue;
        }
        m_wake.wait_for(lock, kIdlePoll);
    }
    m_bWorkerDone = true;
    m_wake.notify_all();
}

unsigned int CDevicesEnum::EnumDevices()
{
    unsigned int result;
    if (m_nInterfaceType == LUMO_INTERFACE_GENTL) {
        result = EnumGenTLInterface();
    } else if (!m_pCamera) {
        return kNoWrapper;
    } else {
        result = m_pCamera->EnumDevices(
            static_cast<_LUMO_INTERFACE_TYPE_>(m_nInterfaceType), &m_stDeviceList, m_bWrapperFlag);
    }
    if (result != 0)
        return result;

    std::vector<_LUMO_STRUCT_DEVICE_INFO_> devices
        = m_nInterfaceType == LUMO_INTERFACE_GENTL ? GenerateGenTLDevicesInfo() : GenerateDevicesInfo();
    const std::vector<int64_t> old = m_cameraIdMng.DeviceIdList();
    std::vector<int64_t> seen;
    bool report;
    std::vector<_LUMO_STRUCT_DEVICE_INFO_> remotes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        report = m_bReport;
        remotes = m_vecRemoteDevices;
    }

    if (report) {
        for (_LUMO_STRUCT_DEVICE_INFO_& d : devices) {
            const int64_t id = m_cameraIdMng.getDeviceID(d);
            d.nDeviceID = static_cast<int32_t>(id);
            d.nDevState = GetDevState(d, *m_pCamera);
            m_cameraIdMng.updateDeviceInfo(id, d);
            seen.push_back(id);
            if (!CrossPlatContainInVec(old, id)) {
                emitEvent(nullptr, &d, LUMO_DEVICE_ADD, 0);
                m_cameraIdMng.addDeviceID(id);
            } else {
                emitEvent(nullptr, &d, LUMO_DEVICE_UPDATE, 0);
            }
        }
    }

    for (_LUMO_STRUCT_DEVICE_INFO_& r : remotes) {
        const int64_t id = r.nDeviceID;
        if (!CrossPlatContainInVec(old, id))
            continue;
        seen.push_back(id);
        if (GetRemoteDevice(r)) {
            r.nDevState = GetDevState(r, *m_pCamera);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (_LUMO_STRUCT_DEVICE_INFO_& stored : m_vecRemoteDevices)
                    if (stored.nDeviceID == r.nDeviceID) {
                        stored = r;
                        break;
                    }
            }
            m_cameraIdMng.updateDeviceInfo(id, r);
            emitEvent(nullptr, &r, LUMO_DEVICE_UPDATE, 0);
        } else {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (auto it = m_vecRemoteDevices.begin(); it != m_vecRemoteDevices.end(); ++it)
                    if (it->nDeviceID == r.nDeviceID) {
                        m_vecRemoteDevices.erase(it);
                        break;
                    }
            }
            emitEvent(nullptr, &r, LUMO_DEVICE_REMOVE, 0);
            m_cameraIdMng.deleteDeviceID(id);
        }
    }

    for (int64_t id : old) {
        if (CrossPlatContainInVec(seen, id))
            continue;
        _LUMO_STRUCT_DEVICE_INFO_ d = m_cameraIdMng.getDeviceInfo(id);
        if (testFlag(d.stDevInfo.nTLayerType, m_nInterfaceType)) {
            emitEvent(nullptr, &d, LUMO_DEVICE_REMOVE, 0);
            m_cameraIdMng.deleteDeviceID(id);
        }
    }
    return 0;
}

std::vector<_LUMO_STRUCT_DEVICE_INFO_> CDevicesEnum::GenerateDevicesInfo()
{
    std::vector<_LUMO_STRUCT_DEVICE_INFO_> out;
    const unsigned int count = std::min<unsigned int>(m_stDeviceList.nDeviceNum, 256);
    for (unsigned int i = 0; i < count; ++i) {
        const _LUMO_DEVICE_INFO_EX_* e = m_stDeviceList.pDeviceInfo[i];
        if (!e || !filterDevice(*e))
            continue;
        _LUMO_STRUCT_DEVICE_INFO_ d = zeroDevice();
        d.stDevInfo = *e;
        addGeneratedDevice(out, d);
    }
    return out;
}

void CDevicesEnum::addGeneratedDevice(
    std::vector<_LUMO_STRUCT_DEVICE_INFO_>& out, _LUMO_STRUCT_DEVICE_INFO_& d)
{
    for (const _LUMO_STRUCT_DEVICE_INFO_& known : out)
        if (CompareDevice(known, d))
            return;
    if (d.stDevInfo.nTLayerType == 0 && m_bWrapperFlag) {
        d.stDevInfo.nTLayerType = LUMO_INTERFACE_GIGE;
    } else if (d.stDevInfo.nTLayerType == LUMO_INTERFACE_GIGE) {
        d.stNetInfo = GetDeviceNetWorkInfo(d.stDevInfo);
    } else if (d.stDevInfo.nTLayerType == LUMO_INTERFACE_USB3) {
        GetDeviceUSBControlInfo(d);
    }
    out.push_back(d);
}

bool CDevicesEnum::CompareDevice(const _LUMO_STRUCT_DEVICE_INFO_& a, const _LUMO_STRUCT_DEVICE_INFO_& b) const
{
    if (m_nInterfaceType == LUMO_INTERFACE_GENTL)
        return false;
    const _LUMO_DEVICE_INFO_EX_& x = a.stDevInfo;
    const _LUMO_DEVICE_INFO_EX_& y = b.stDevInfo;
    if (x.nTLayerType != y.nTLayerType)
        return false;
    auto same
        = [](const char* p, const char* q, int width) { return fieldText(p, width) == fieldText(q, width); };
    if (!same(x.chSerialNumber, y.chSerialNumber, 64) || !same(x.chDeviceVersion, y.chDeviceVersion, 64)
        || !same(x.chModelName, y.chModelName, 64))
        return false;
    switch (x.nTLayerType) {
    case LUMO_INTERFACE_GIGE: {
        const _LUMO_GIGE_DEVICE_INFO_& g = x.SpecialInfo.stGigEInfo;
        const _LUMO_GIGE_DEVICE_INFO_& h = y.SpecialInfo.stGigEInfo;
        return g.nMacAddrHigh == h.nMacAddrHigh && g.nMacAddrLow == h.nMacAddrLow
            && g.nNetExport == h.nNetExport;
    }
    case LUMO_INTERFACE_USB3:
        return true;
    case LUMO_INTERFACE_CAMERALINK:
        return same(x.SpecialInfo.stCamLInfo.chPortId, y.SpecialInfo.stCamLInfo.chPortId, 64);
    default:
        return false;
    }
}

namespace {
// 0 passes everything, 1 only the included texts, 2 all but the excluded;
// an empty list lets everything through; any other mode nothing.
bool passesFilter(uint32_t mode, const std::vector<QString>& include, const std::vector<QString>& exclude,
    const QString& text)
{
    switch (mode) {
    case 0:
        return true;
    case 1:
        return include.empty() || std::find(include.begin(), include.end(), text) != include.end();
    case 2:
        return exclude.empty() || std::find(exclude.begin(), exclude.end(), text) == exclude.end();
    default:
        return false;
    }
}
} // namespace

bool CDevicesEnum::filterVendor(const QString& vendor) const
{
    return passesFilter(m_nVendorFilterMode, m_vecVendorInclude, m_vecVendorExclude, vendor);
}

bool CDevicesEnum::filterModel(const QString& model) const
{
    return passesFilter(m_nModelFilterMode, m_vecModelInclude, m_vecModelExclude, model);
}

bool CDevicesEnum::filterTexts(const QString& vendor, const QString& model)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return filterVendor(vendor) && filterModel(model);
}

bool CDevicesEnum::filterDevice(const _LUMO_DEVICE_INFO_EX_& d)
{
    QString vendor;
    switch (d.nTLayerType) {
    case LUMO_INTERFACE_GIGE:
        vendor = fieldText(d.SpecialInfo.stGigEInfo.chManufacturerName, 64);
        break;
    case LUMO_INTERFACE_USB3:
        vendor = fieldText(d.SpecialInfo.stUsb3VInfo.chManufacturerName, 64);
        break;
    case LUMO_INTERFACE_CAMERALINK:
        vendor = fieldText(d.SpecialInfo.stCamLInfo.chManufacturerName, 64);
        break;
    default:
        return filterTexts(QString(), QString());
    }
    return filterTexts(vendor, fieldText(d.chModelName, 64));
}

bool CDevicesEnum::filterGentlDevice(const _LUMO_DEVICE_INFO_EX_& d)
{
    return filterTexts(
        fieldText(d.SpecialInfo.stGenTLInfo.chManufacturerName, 64), fieldText(d.chModelName, 64));
}

unsigned int CDevicesEnum::GetDevState(_LUMO_STRUCT_DEVICE_INFO_& d, Grabwire& query)
{
    switch (d.stDevInfo.nTLayerType) {
    case LUMO_INTERFACE_GIGE: {
        if (LumoFields::deviceCategory(d.stDevInfo) == 0 && !IsReachable(d) && !d.bRemote)
            return 3;
        bool accessible = false;
        if (query.IsDeviceAccessible(&d.stDevInfo, kAccessQuery, &accessible) == 0 && accessible)
            return 1;
        if (IsMultiOpened(d, query))
            return 6;
        return 2;
    }
    case LUMO_INTERFACE_USB3: {
        const bool usb3 = LumoFields::usbVersion(d.stDevInfo) > 0x2FF;
        if (LumoFields::usbDeviceNumber(d.stDevInfo) == 0)
            return usb3 ? 12 : 17;
        bool accessible = false;
        if (query.IsDeviceAccessible(&d.stDevInfo, kAccessQuery, &accessible) == 0 && accessible)
            return usb3 ? 8 : 13;
        return usb3 ? 9 : 14;
    }
    case LUMO_INTERFACE_CAMERALINK:
        return 18;
    case LUMO_INTERFACE_GENTL:
        return 21;
    default:
        return 0;
    }
}

bool CDevicesEnum::IsReachable(const _LUMO_STRUCT_DEVICE_INFO_& d) const
{
    const _LUMO_GIGE_DEVICE_INFO_& g = d.stDevInfo.SpecialInfo.stGigEInfo;
    if (d.stNetInfo.bValid == 1)
        return ((d.stNetInfo.nNetIp ^ g.nCurrentIp) & (g.nCurrentSubNetMask | d.stNetInfo.nNetMask)) == 0;
    return ((g.nNetExport ^ g.nCurrentIp) & g.nCurrentSubNetMask) == 0;
}

bool CDevicesEnum::IsMultiIPAdder(uint32_t address)
{
    const uint32_t first = address >> 24;
    return first >= 224 && first <= 239;
}

bool CDevicesEnum::IsMultiOpened(_LUMO_STRUCT_DEVICE_INFO_& d, Grabwire& query)
{
    bool multicast = false;
    if (query.GetMulticastStatus(&d.stDevInfo, &multicast) != 0 || !multicast)
        return false;
    Grabwire receiver;
    bool result = false;
    if (receiver.Init(&d.stDevInfo) == 0 && receiver.Connect(kAccessMonitor) == 0) {
        _VESKCC_INTVALUE_EX_T group;
        _VESKCC_INTVALUE_EX_T port;
        std::memset(&group, 0, sizeof group);
        std::memset(&port, 0, sizeof port);
        const bool groupRead = receiver.GetIntegerNodeValue("GevSCDA", &group, true) == 0;
        if (groupRead)
            LumoFields::setGigeMulticastIp(d.stDevInfo, static_cast<uint32_t>(group.nCurValue));
        const bool portRead = receiver.GetIntegerNodeValue("GevSCPHostPort", &port, true) == 0;
        if (portRead)
            LumoFields::setGigeMulticastPort(d.stDevInfo, static_cast<uint32_t>(port.nCurValue));
        result = groupRead && portRead && IsMultiIPAdder(static_cast<uint32_t>(group.nCurValue));
    }
    receiver.DisConnect();
    return result;
}

bool CDevicesEnum::GetRemoteDevice(_LUMO_STRUCT_DEVICE_INFO_& d)
{
    Grabwire camera;
    if (camera.Init(&d.stDevInfo) != 0)
        return false;
    return camera.GetDeviceInfo(&d.stDevInfo) == 0;
}

int32_t CDevicesEnum::AddRemoteDevice(_LUMO_STRUCT_DEVICE_INFO_& device)
{
    const uint32_t ip = device.stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp;
    _LUMO_STRUCT_DEVICE_INFO_ known;
    if (m_cameraIdMng.findDeviceInfoByIP(ip, known)) {
        const std::vector<int64_t> present = m_cameraIdMng.DeviceIdList();
        if (CrossPlatContainInVec(present, known.nDeviceID))
            return known.nDeviceID;
    }
    if (!GetRemoteDevice(device))
        return -1;
    const int64_t id = m_cameraIdMng.getDeviceID(device);
    device.nDeviceID = static_cast<int32_t>(id);
    device.bRemote = 1;
    Grabwire query;
    device.nDevState = GetDevState(device, query);
    device.stNetInfo.nLinkSpeed = 1000;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecRemoteDevices.push_back(device);
    }
    m_cameraIdMng.updateDeviceInfo(id, device);
    emitEvent(nullptr, &device, LUMO_DEVICE_ADD, 0);
    m_cameraIdMng.addDeviceID(id);
    return device.nDeviceID;
}

int CDevicesEnum::RemoveRemoteDevice(_LUMO_STRUCT_DEVICE_INFO_* device)
{
    if (!device)
        return 0;
    const int64_t id = m_cameraIdMng.getDeviceID(*device);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_vecRemoteDevices.begin(); it != m_vecRemoteDevices.end(); ++it)
            if (it->nDeviceID == id) {
                m_vecRemoteDevices.erase(it);
                break;
            }
    }
    emitEvent(nullptr, device, LUMO_DEVICE_REMOVE, 0);
    m_cameraIdMng.deleteDeviceID(id);
    return 0;
}

void CDevicesEnum::GetDeviceUSBControlInfo(_LUMO_STRUCT_DEVICE_INFO_& d) const
{
    uint8_t endpoints[4];
    LumoFields::usbEndpoints(d.stDevInfo, endpoints);
    for (const _LUMO_USBCONTROLLER_INFO_& c : m_vecUsbControllers)
        for (const auto& port : c.chPorts)
            if (std::memcmp(port, endpoints, 4) == 0) {
                d.stUsbInfo = c;
                return;
            }
}

void CDevicesEnum::EnumUSBControllers()
{
    // No controller enumeration on this platform: USB cameras hang on their group.
}
