// Enumeration, connection and the life of a Grabwire object.

#include <grabwire/CXPUpgradeProc.h>
#include <grabwire/Grabwire.h>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <new>

namespace {
const char* const kSdkLibraryName = "libVeskCameraControl.so";
constexpr unsigned int kMaxRecords = 256;
constexpr unsigned int kExtraInfoLength = 64;

std::mutex& versionMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The records handed out stay owned by the object, so one buffer is made on
// first use and reused by every later enumeration.
template <typename Record> bool ensureRecordBuffer(Record*& buf)
{
    if (!buf)
        buf = new (std::nothrow) Record[kMaxRecords]();
    return buf != nullptr;
}

template <typename SdkList, typename Convert>
unsigned int fillDeviceList(
    const SdkList& sdkList, _LUMO_DEVICE_INFO_EX_*& buf, _LUMO_DEVICE_INFO_LIST_* list, Convert convert)
{
    if (!ensureRecordBuffer(buf))
        return GRABWIRE_E_NO_MEMORY;
    unsigned int count = sdkList.nDeviceNum < kMaxRecords ? sdkList.nDeviceNum : kMaxRecords;
    for (unsigned int i = 0; i < count; ++i) {
        if (sdkList.pDeviceInfo[i])
            convert(sdkList.pDeviceInfo[i], &buf[i]);
        else
            std::memset(&buf[i], 0, sizeof(buf[i]));
        list->pDeviceInfo[i] = &buf[i];
    }
    list->nDeviceNum = count;
    return GRABWIRE_OK;
}
} // namespace

QString Grabwire::s_strVersion;

Grabwire::Grabwire()
{
    std::memset(&m_stDevInfo, 0, sizeof(m_stDevInfo));
}

Grabwire::~Grabwire()
{
    Deinit();
    // Deinit leaves everything alone when no handle is held (after ForceIP,
    // or on an object that only enumerated), so what is left goes here.
    destroyUpgrade();
    freeDictionaryCache();
    releaseFreePools();
    // Frames a caller still held when the object went away can no longer be
    // given back; their records would otherwise be lost with the map.
    for (auto& held : m_mapChunkFrame) {
        freeChunkPair(held.first);
        ::operator delete(held.second);
    }
    m_mapChunkFrame.clear();
    delete[] m_pDevInfoBuf;
    m_pDevInfoBuf = nullptr;
    delete[] m_pIfInfoBuf;
    m_pIfInfoBuf = nullptr;
    if (m_hLibHandle) {
        dlclose(m_hLibHandle);
        m_hLibHandle = nullptr;
    }
}

QString Grabwire::GetSdkVersion(bool)
{
    std::lock_guard<std::mutex> lock(versionMutex());
    if (s_strVersion.isEmpty()) {
        unsigned int v = VESK_CC_GetSDKVersion();
        s_strVersion = QString("%1.%2.%3.%4")
                           .arg((v >> 24) & 0xFF)
                           .arg((v >> 16) & 0xFF)
                           .arg((v >> 8) & 0xFF)
                           .arg(v & 0xFF);
    }
    return s_strVersion;
}

unsigned int Grabwire::IsDriverWorking(bool* working)
{
    if (!working)
        return GRABWIRE_E_PARAMETER;
    if (!m_hDevHandle)
        return GRABWIRE_E_NO_HANDLE;
    *working = VESK_CC_IsDriverWorking(m_hDevHandle) > 0;
    return GRABWIRE_OK;
}

unsigned int Grabwire::EnumDevices(_LUMO_INTERFACE_TYPE_ type, _LUMO_DEVICE_INFO_LIST_* list, bool)
{
    if (!list)
        return GRABWIRE_E_PARAMETER;
    VESK_CC_DEVICE_INFO_LIST sdkList;
    std::memset(&sdkList, 0, sizeof(sdkList));
    unsigned int status = VeskError2Lumo(VESK_CC_EnumDevices(LumoInterface2veskcc(type), &sdkList));
    if (status != 0)
        return status;
    return fillDeviceList(sdkList, m_pDevInfoBuf, list, VeskccDevice2Lumo);
}

unsigned int Grabwire::SetEnumAckMode(unsigned int mode)
{
    return VeskError2Lumo(VESK_GIGE_SetDiscoveryMode(mode));
}

unsigned int Grabwire::EnumInterfacesByGenTL(_LUMO_GENTL_IF_INFO_LIST_* list, const char* producerPath)
{
    if (!list || !producerPath)
        return GRABWIRE_E_PARAMETER;
    VESK_CC_GENTL_IF_INFO_LIST sdkList;
    std::memset(&sdkList, 0, sizeof(sdkList));
    unsigned int status = VeskError2Lumo(VESK_CC_EnumInterfacesByGenTL(&sdkList, producerPath));
    if (status != 0)
        return status;
    if (!ensureRecordBuffer(m_pIfInfoBuf))
        return GRABWIRE_E_NO_MEMORY;
    unsigned int count = sdkList.nInterfaceNum < kMaxRecords ? sdkList.nInterfaceNum : kMaxRecords;
    for (unsigned int i = 0; i < count; ++i) {
        _LUMO_GENTL_IF_INFO_& record = m_pIfInfoBuf[i];
        std::memset(&record, 0, sizeof(record));
        if (sdkList.pIFInfo[i])
            VeskccGentlInfo2Lumo(sdkList.pIFInfo[i], &record);
        list->pIFInfo[i] = &record;
        char* texts[5] = { record.chSerialNumber, record.chModelName, record.chDeviceVersion,
            record.chManufacturerName, record.chUserDefinedName };
        const _LUMO_GENTL_IF_EXTRAL_INFO_CMD_ cmds[5]
            = { LUMO_GENTL_IF_SERIAL_NUMBER, LUMO_GENTL_IF_MODEL_NAME, LUMO_GENTL_IF_DEVICE_VERSION,
                  LUMO_GENTL_IF_MANUFACTURER_NAME, LUMO_GENTL_IF_USER_DEFINED_NAME };
        unsigned int last = 0;
        for (int k = 0; k < 5; ++k) {
            // The SDK may write the text length back into len, so every query
            // starts again from the full field width.
            unsigned int len = kExtraInfoLength;
            last = GetInterfaceExtralInfo(&record, cmds[k], texts[k], &len);
            texts[k][kExtraInfoLength - 1] = '\0';
        }
        record.bExtralInfoSupport = last != GRABWIRE_E_FUNC_ABSENT ? 1 : 0;
    }
    list->nInterfaceNum = count;
    return GRABWIRE_OK;
}

unsigned int Grabwire::GetInterfaceExtralInfo(
    _LUMO_GENTL_IF_INFO_* record, _LUMO_GENTL_IF_EXTRAL_INFO_CMD_ cmd, void* buf, unsigned int* len)
{
    if (!record || !buf || !len)
        return GRABWIRE_E_PARAMETER;
    VESK_CC_GENTL_IF_INFO sdkInterface;
    std::memset(&sdkInterface, 0, sizeof(sdkInterface));
    LumoGentlInfo2Veskcc(record, &sdkInterface);
    std::memset(buf, 0, *len);
    auto fn = reinterpret_cast<VESK_CC_GetInterfaceExtralInfo_Fn>(
        GetDynamicFunc("VESK_CC_GetInterfaceExtralInfo"));
    if (!fn) {
        OutputDebugInfo("VESK_CC_GetInterfaceExtralInfo NULL\n");
        return GRABWIRE_E_FUNC_ABSENT;
    }
    return VeskError2Lumo(fn(&sdkInterface, cmd, buf, len));
}

unsigned int Grabwire::EnumDevicesByGenTL(_LUMO_GENTL_IF_INFO_* record, _LUMO_DEVICE_INFO_LIST_* list)
{
    if (!record || !list)
        return GRABWIRE_E_PARAMETER;
    VESK_CC_GENTL_IF_INFO sdkInterface;
    std::memset(&sdkInterface, 0, sizeof(sdkInterface));
    LumoGentlInfo2Veskcc(record, &sdkInterface);
    VESK_CC_GENTL_DEV_INFO_LIST sdkList;
    std::memset(&sdkList, 0, sizeof(sdkList));
    unsigned int status = VeskError2Lumo(VESK_CC_EnumDevicesByGenTL(&sdkInterface, &sdkList));
    if (status != 0)
        return status;
    return fillDeviceList(sdkList, m_pDevInfoBuf, list, VeskccGentlDevinfo2LumoDevice);
}

unsigned int Grabwire::OpenGenTLInterface(void** interfaceHandle, _LUMO_GENTL_IF_INFO_* record)
{
    if (!interfaceHandle || !record)
        return GRABWIRE_E_PARAMETER;
    VESK_CC_GENTL_IF_INFO sdkInterface;
    std::memset(&sdkInterface, 0, sizeof(sdkInterface));
    LumoGentlInfo2Veskcc(record, &sdkInterface);
    auto fn
        = reinterpret_cast<VESK_CC_OpenInterfaceByGenTL_Fn>(GetDynamicFunc("VESK_CC_OpenInterfaceByGenTL"));
    if (!fn)
        return GRABWIRE_E_FUNC_ABSENT;
    unsigned int status = VeskError2Lumo(fn(&m_hDevHandle, &sdkInterface, ""));
    *interfaceHandle = m_hDevHandle;
    if (status == 0)
        m_bInterfaceHandle = true;
    return status;
}

unsigned int Grabwire::EnumDevicesByGenTLEx(void* interfaceHandle, _LUMO_DEVICE_INFO_LIST_* list)
{
    if (!interfaceHandle || !list)
        return GRABWIRE_E_PARAMETER;
    auto fn
        = reinterpret_cast<VESK_CC_EnumDevicesByGenTLEx_Fn>(GetDynamicFunc("VESK_CC_EnumDevicesByGenTLEx"));
    if (!fn)
        return GRABWIRE_E_FUNC_ABSENT;
    VESK_CC_GENTL_DEV_INFO_LIST sdkList;
    std::memset(&sdkList, 0, sizeof(sdkList));
    unsigned int status = VeskError2Lumo(fn(interfaceHandle, &sdkList));
    if (status != 0)
        return status;
    return fillDeviceList(sdkList, m_pDevInfoBuf, list, VeskccGentlDevinfo2LumoDevice);
}

unsigned int Grabwire::CloseGenTLInterface(void* interfaceHandle)
{
    if (!interfaceHandle)
        return GRABWIRE_E_PARAMETER;
    auto fn
        = reinterpret_cast<VESK_CC_CloseInterfaceByGenTL_Fn>(GetDynamicFunc("VESK_CC_CloseInterfaceByGenTL"));
    if (!fn)
        return GRABWIRE_E_FUNC_ABSENT;
    unsigned int status = VeskError2Lumo(fn(m_hDevHandle));
    if (status == 0) {
        m_hDevHandle = nullptr;
        m_bInterfaceHandle = false;
    }
    return status;
}

unsigned int Grabwire::UnloadGenTLLibrary(const char* producerPath)
{
    if (!producerPath)
        return GRABWIRE_E_PARAMETER;
    VESK_CC_UnloadGenTLLibrary(producerPath);
    return GRABWIRE_OK;
}

unsigned int Grabwire::IsDeviceAccessible(_LUMO_DEVICE_INFO_EX_* record, int accessMode, bool* ok)
{
    if (!record || !ok)
        return GRABWIRE_E_PARAMETER;
    VESK_CC_DEVICE_INFO sdkRecord;
    std::memset(&sdkRecord, 0, sizeof(sdkRecord));
    LumoDevice2Veskcc(record, &sdkRecord);
    *ok = VESK_CC_IsDeviceAccessible(&sdkRecord, accessMode);
    return GRABWIRE_OK;
}

unsigned int Grabwire::GetMulticastStatus(_LUMO_DEVICE_INFO_EX_* record, bool* on)
{
    if (!record || !on)
        return GRABWIRE_E_PARAMETER;
    VESK_CC_DEVICE_INFO sdkRecord;
    std::memset(&sdkRecord, 0, sizeof(sdkRecord));
    LumoDevice2Veskcc(record, &sdkRecord);
    return VeskError2Lumo(VESK_GIGE_GetMulticastStatus(&sdkRecord, on));
}

unsigned int Grabwire::Init(_LUMO_DEVICE_INFO_EX_* record, bool)
{
    if (!record)
        return GRABWIRE_E_PARAMETER;
    std::memcpy(&m_stDevInfo, record, sizeof(m_stDevInfo));
    return CreateCamHandle(&m_stDevInfo);
}

unsigned int Grabwire::ChangeDeviceInfo(const _LUMO_DEVICE_INFO_EX_* record)
{
    if (!record)
        return GRABWIRE_E_PARAMETER;
    std::memcpy(&m_stDevInfo, record, sizeof(m_stDevInfo));
    return GRABWIRE_OK;
}

unsigned int Grabwire::CreateCamHandle(_LUMO_DEVICE_INFO_EX_* record)
{
    if (!record)
        return GRABWIRE_E_PARAMETER;
    if (m_hDevHandle)
        return GRABWIRE_OK;
    unsigned int status;
    if (record->nTLayerType == LUMO_INTERFACE_GENTL) {
        VESK_CC_GENTL_DEV_INFO sdkRecord;
        std::memset(&sdkRecord, 0, sizeof(sdkRecord));
        LumoDevice2Gentl(record, &sdkRecord);
        status = VeskError2Lumo(VESK_CC_CreateHandleByGenTL(&m_hDevHandle, &sdkRecord));
    } else {
        VESK_CC_DEVICE_INFO sdkRecord;
        std::memset(&sdkRecord, 0, sizeof(sdkRecord));
        LumoDevice2Veskcc(record, &sdkRecord);
        status = VeskError2Lumo(VESK_CC_CreateHandle(&m_hDevHandle, &sdkRecord));
    }
    if (status != 0)
        m_hDevHandle = nullptr;
    return status;
}

unsigned int Grabwire::GetDeviceInfo(_LUMO_DEVICE_INFO_EX_* out)
{
    if (!out)
        return GRABWIRE_E_PARAMETER;
    if (!m_hDevHandle) {
        unsigned int status = CreateCamHandle(&m_stDevInfo);
        if (status != 0)
            return status;
    }
    VESK_CC_DEVICE_INFO sdkRecord;
    std::memset(&sdkRecord, 0, sizeof(sdkRecord));
    unsigned int status = VeskError2Lumo(VESK_CC_GetDeviceInfo(m_hDevHandle, &sdkRecord));
    if (status == 0)
        VeskccDevice2Lumo(&sdkRecord, out);
    return status;
}

unsigned int Grabwire::Connect(unsigned int accessMode)
{
    if (!m_hDevHandle) {
        unsigned int status = CreateCamHandle(&m_stDevInfo);
        if (status != 0)
            return status;
    }
    unsigned int status = VeskError2Lumo(VESK_CC_OpenDevice(m_hDevHandle, accessMode, 0));
    if (status == 0)
        m_nAccessMode = accessMode;
    return status;
}

unsigned int Grabwire::DisConnect(bool)
{
    if (!m_hDevHandle)
        return GRABWIRE_OK;
    destroyUpgrade();
    freeDictionaryCache();
    return static_cast<unsigned int>(VESK_CC_CloseDevice(m_hDevHandle));
}

unsigned int Grabwire::Deinit()
{
    if (!m_hDevHandle)
        return GRABWIRE_OK;
    destroyUpgrade();
    freeDictionaryCache();
    delete[] m_pIfInfoBuf;
    m_pIfInfoBuf = nullptr;
    bool closed = false;
    if (m_bInterfaceHandle) {
        // An opened interface is closed the way it was opened.
        auto fn = reinterpret_cast<VESK_CC_CloseInterfaceByGenTL_Fn>(
            GetDynamicFunc("VESK_CC_CloseInterfaceByGenTL"));
        if (fn) {
            fn(m_hDevHandle);
            closed = true;
        }
        m_bInterfaceHandle = false;
    }
    if (!closed) {
        VESK_CC_CloseDevice(m_hDevHandle);
        VESK_CC_DestroyHandle(m_hDevHandle);
    }
    m_hDevHandle = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_libMutex);
        if (m_hLibHandle) {
            dlclose(m_hLibHandle);
            m_hLibHandle = nullptr;
        }
    }
    releaseFreePools();
    return GRABWIRE_OK;
}

unsigned int Grabwire::ForceIP(unsigned int ip, unsigned int mask, unsigned int gateway)
{
    unsigned int status = CreateCamHandle(&m_stDevInfo);
    if (status != 0)
        return status;
    status = VeskError2Lumo(VESK_GIGE_ForceIpEx(m_hDevHandle, ip, mask, gateway));
    if (status != 0)
        return status;
    m_stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp = ip;
    m_stDevInfo.SpecialInfo.stGigEInfo.nCurrentSubNetMask = mask;
    m_stDevInfo.SpecialInfo.stGigEInfo.nDefaultGateWay = gateway;
    VESK_CC_DestroyHandle(m_hDevHandle);
    m_hDevHandle = nullptr;
    return GRABWIRE_OK;
}

unsigned int Grabwire::ForceIPType(unsigned int type)
{
    unsigned int status = CreateCamHandle(&m_stDevInfo);
    if (status != 0)
        return status;
    status = VeskError2Lumo(VESK_GIGE_SetIpConfig(m_hDevHandle, type));
    if (status == 0) {
        VESK_CC_DestroyHandle(m_hDevHandle);
        m_hDevHandle = nullptr;
    }
    return status;
}

unsigned int Grabwire::OpenDeviceForUpgrade(unsigned int accessMode, unsigned short key)
{
    if (!m_hDevHandle)
        return GRABWIRE_E_CALL_ORDER;
    return VeskError2Lumo(VESK_CC_OpenDeviceForUpgrade(m_hDevHandle, accessMode, key));
}

void* Grabwire::GetDynamicFunc(const char* name)
{
    if (!name)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_libMutex);
    if (!m_hLibHandle) {
        m_hLibHandle = dlopen(kSdkLibraryName, RTLD_NOW | RTLD_GLOBAL);
        if (!m_hLibHandle) {
            const char* error = dlerror();
            if (error) {
                OutputDebugInfo(error);
                OutputDebugInfo("\n");
            }
            return nullptr;
        }
    }
    return dlsym(m_hLibHandle, name);
}

void Grabwire::OutputDebugInfo(const char* text)
{
    if (!text)
        return;
    std::printf("%s", text);
    std::fflush(stdout);
}

void Grabwire::destroyUpgrade()
{
    if (m_pUpgrade) {
        m_pUpgrade->Stop();
        delete m_pUpgrade;
        m_pUpgrade = nullptr;
    }
}
