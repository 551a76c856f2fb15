// Node, register, file and transport access, and the firmware upgrade.

#include <grabwire/CXPUpgradeProc.h>
#include <grabwire/Grabwire.h>

#include <cstring>
#include <new>

#define GRABWIRE_NEED_HANDLE(code)                                                                           \
    do {                                                                                                     \
        if (!m_hDevHandle)                                                                                   \
            return (code);                                                                                   \
    } while (0)

unsigned int Grabwire::SetIntegerNodeValue(const char* name, long long value)
{
    if (!name)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_SetIntValueEx(m_hDevHandle, name, value));
}

unsigned int Grabwire::SetFloatNodeValue(const char* name, float value)
{
    if (!name)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_SetFloatValue(m_hDevHandle, name, value));
}

unsigned int Grabwire::SetEnumNodeValue(const char* name, unsigned int value)
{
    if (!name)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_SetEnumValue(m_hDevHandle, name, value));
}

unsigned int Grabwire::SetBoolNodeValue(const char* name, bool value)
{
    if (!name)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_SetBoolValue(m_hDevHandle, name, value));
}

unsigned int Grabwire::SetStringNodeValue(const char* name, const char* value)
{
    if (!name || !value)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_SetStringValue(m_hDevHandle, name, value));
}

unsigned int Grabwire::SetCommandNodeValue(const char* name)
{
    if (!name)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_SetCommandValue(m_hDevHandle, name));
}

bool Grabwire::IsNodeReadable(const char* name)
{
    VESK_XML_AccessMode mode = VESK_AM_Undefined;
    GetNodeAccessMode(name, &mode);
    return mode == VESK_AM_WO || mode == VESK_AM_RO || mode == VESK_AM_RW;
}

unsigned int Grabwire::GetNodeAccessMode(const char* name, VESK_XML_AccessMode* mode)
{
    if (!name || !mode)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_CALL_ORDER);
    return VeskError2Lumo(VESK_XML_GetNodeAccessMode(m_hDevHandle, name, mode));
}

unsigned int Grabwire::GetNodeAccessMode(const char* name, int* mode)
{
    if (!name || !mode)
        return GRABWIRE_E_PARAMETER;
    VESK_XML_AccessMode value = VESK_AM_Undefined;
    unsigned int status = GetNodeAccessMode(name, &value);
    if (status == 0)
        *mode = static_cast<int>(value);
    return status;
}

unsigned int Grabwire::GetIntegerNodeValue(const char* name, _VESKCC_INTVALUE_EX_T* value, bool checkReadable)
{
    if (!name || !value)
        return GRABWIRE_E_PARAMETER;
    if (checkReadable && !IsNodeReadable(name))
        return GRABWIRE_E_NODE_NOT_READABLE;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    _VESKCC_INTVALUE_EX_T local;
    std::memset(&local, 0, sizeof(local));
    unsigned int status = VeskError2Lumo(VESK_CC_GetIntValueEx(m_hDevHandle, name, &local));
    if (status == 0) {
        value->nCurValue = local.nCurValue;
        value->nMax = local.nMax;
        value->nMin = local.nMin;
        value->nInc = local.nInc;
    }
    return status;
}

unsigned int Grabwire::GetFloatNodeValue(const char* name, _VESKCC_FLOATVALUE_T* value, bool checkReadable)
{
    if (!name || !value)
        return GRABWIRE_E_PARAMETER;
    if (checkReadable && !IsNodeReadable(name))
        return GRABWIRE_E_NODE_NOT_READABLE;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    _VESKCC_FLOATVALUE_T local;
    std::memset(&local, 0, sizeof(local));
    unsigned int status = VeskError2Lumo(VESK_CC_GetFloatValue(m_hDevHandle, name, &local));
    if (status == 0) {
        value->fCurValue = local.fCurValue;
        value->fMax = local.fMax;
        value->fMin = local.fMin;
        // A float with an increment is edited in its steps.
        value->fInc = local.fInc;
    }
    return status;
}

unsigned int Grabwire::GetEnumNodeValue(const char* name, _VESKCC_ENUMVALUE_T* value, bool checkReadable)
{
    if (!name || !value)
        return GRABWIRE_E_PARAMETER;
    if (checkReadable && !IsNodeReadable(name))
        return GRABWIRE_E_NODE_NOT_READABLE;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    _VESKCC_ENUMVALUE_T local;
    std::memset(&local, 0, sizeof(local));
    unsigned int status = VeskError2Lumo(VESK_CC_GetEnumValue(m_hDevHandle, name, &local));
    if (status == 0) {
        uint32_t count
            = local.nSupportedNum < VESK_MAX_ENUM_ENTRIES ? local.nSupportedNum : VESK_MAX_ENUM_ENTRIES;
        value->nCurValue = local.nCurValue;
        value->nSupportedNum = count;
        std::memcpy(value->nSupportValue, local.nSupportValue, count * sizeof(local.nSupportValue[0]));
    }
    return status;
}

unsigned int Grabwire::GetBoolNodeValue(const char* name, bool* value, bool checkReadable)
{
    if (!name || !value)
        return GRABWIRE_E_PARAMETER;
    if (checkReadable && !IsNodeReadable(name))
        return GRABWIRE_E_NODE_NOT_READABLE;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_GetBoolValue(m_hDevHandle, name, value));
}

unsigned int Grabwire::GetStringNodeValue(
    const char* name, char* buf, int size, int* maxLength, bool checkReadable)
{
    if (!name || !buf || size < 0)
        return GRABWIRE_E_PARAMETER;
    if (checkReadable && !IsNodeReadable(name))
        return GRABWIRE_E_NODE_NOT_READABLE;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    _VESKCC_STRINGVALUE_T local;
    std::memset(&local, 0, sizeof(local));
    unsigned int status = VeskError2Lumo(VESK_CC_GetStringValue(m_hDevHandle, name, &local));
    if (status == 0) {
        std::memset(buf, 0, static_cast<size_t>(size));
        size_t n = static_cast<size_t>(size) < sizeof(local.chCurValue) ? static_cast<size_t>(size)
                                                                        : sizeof(local.chCurValue);
        std::memcpy(buf, local.chCurValue, n);
        if (maxLength)
            *maxLength = static_cast<int>(static_cast<uint32_t>(local.nMaxLength & 0xFFFFFFFF));
    }
    return status;
}

unsigned int Grabwire::GetValueFromReg(long long address, void* buf, long long length)
{
    if (!buf)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_ReadMemory(m_hDevHandle, buf, address, length));
}

unsigned int Grabwire::SetValueFromReg(long long address, void* buf, long long length)
{
    if (!buf)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_WriteMemory(m_hDevHandle, buf, address, length));
}

unsigned int Grabwire::LoadFeatures(const char* path)
{
    if (!path)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_FeatureLoad(m_hDevHandle, path));
}

unsigned int Grabwire::SaveFeatures(const char* path)
{
    if (!path)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_FeatureSave(m_hDevHandle, path));
}

unsigned int Grabwire::FileAccessRead(_VESK_CC_FILE_ACCESS_T* request)
{
    if (!request)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_FileAccessRead(m_hDevHandle, request));
}

unsigned int Grabwire::FileAccessWrite(_VESK_CC_FILE_ACCESS_T* request)
{
    if (!request)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_FileAccessWrite(m_hDevHandle, request));
}

unsigned int Grabwire::FileAccessProgress(long long* total, long long* completed)
{
    if (!total || !completed)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    *total = 0;
    *completed = 0;
    VESK_CC_FILE_ACCESS_PROGRESS progress;
    std::memset(&progress, 0, sizeof(progress));
    unsigned int status = VeskError2Lumo(VESK_CC_GetFileAccessProgress(m_hDevHandle, &progress));
    if (status == 0) {
        *completed = progress.nCompleted;
        *total = progress.nTotal;
    }
    return status;
}

unsigned int Grabwire::SetTransmissionType(_VESK_TRANSMISSION_TYPE_T* record)
{
    if (!record)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_GIGE_SetTransmissionType(m_hDevHandle, record));
}

#define GRABWIRE_SETTER(method, sdk)                                                                         \
    unsigned int Grabwire::method(unsigned int value)                                                        \
    {                                                                                                        \
        GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);                                                          \
        return VeskError2Lumo(sdk(m_hDevHandle, value));                                                     \
    }
#define GRABWIRE_GETTER(method, sdk)                                                                         \
    unsigned int Grabwire::method(unsigned int* value)                                                       \
    {                                                                                                        \
        if (!value)                                                                                          \
            return GRABWIRE_E_PARAMETER;                                                                     \
        GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);                                                          \
        return VeskError2Lumo(sdk(m_hDevHandle, value));                                                     \
    }

GRABWIRE_SETTER(SetUsbTransferSize, VESK_USB_SetTransferSize)
GRABWIRE_GETTER(GetUsbTransferSize, VESK_USB_GetTransferSize)
GRABWIRE_SETTER(SetUsbTransferWays, VESK_USB_SetTransferWays)
GRABWIRE_GETTER(GetUsbTransferWays, VESK_USB_GetTransferWays)
GRABWIRE_SETTER(SetGigeGvcpTimeout, VESK_GIGE_SetGvcpTimeout)
GRABWIRE_GETTER(GetGigeGvcpTimeout, VESK_GIGE_GetGvcpTimeout)
GRABWIRE_SETTER(SetGigeRetryGvcpTimes, VESK_GIGE_SetRetryGvcpTimes)
GRABWIRE_GETTER(GetGigeRetryGvcpTimes, VESK_GIGE_GetRetryGvcpTimes)
GRABWIRE_SETTER(SetGigeGvspTimeout, VESK_GIGE_SetGvspTimeout)
GRABWIRE_GETTER(GetGigeGvspTimeout, VESK_GIGE_GetGvspTimeout)
GRABWIRE_SETTER(SetDeviceBaudrate, VESK_CAML_SetDeviceBauderate)
GRABWIRE_GETTER(GetDeviceBaudrate, VESK_CAML_GetDeviceBauderate)
GRABWIRE_GETTER(GetSupportBaudrate, VESK_CAML_GetSupportBauderates)

unsigned int Grabwire::SetResendInfo(unsigned int enable, unsigned int maxPercent, unsigned int timeout)
{
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_GIGE_SetResend(m_hDevHandle, enable, maxPercent, timeout));
}

unsigned int Grabwire::GetMatchInfoDetect(_VESK_ALL_MATCH_INFO_* record)
{
    if (!record)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_GetAllMatchInfo(m_hDevHandle, record));
}

unsigned int Grabwire::GetGenICamXml(unsigned char* buf, unsigned int size, unsigned int* length)
{
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_XML_GetGenICamXML(m_hDevHandle, buf, size, length));
}

unsigned int Grabwire::RegisterExceptionCallBack(VESK_CC_EXCEPTION_CALLBACK callback, void* user)
{
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_RegisterExceptionCallBack(m_hDevHandle, callback, user));
}

unsigned int Grabwire::RegisterAllCameraEventCB(VESK_CC_EVENT_CALLBACK callback, void* user)
{
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_RegisterAllEventCallBack(m_hDevHandle, callback, user));
}

unsigned int Grabwire::InvalidateNodes()
{
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    return VeskError2Lumo(VESK_CC_InvalidateNodes(m_hDevHandle));
}

unsigned int Grabwire::HB_Decode(_VESK_CC_HB_DECODE_PARAM_T_* param)
{
    if (!param)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_CALL_ORDER);
    return VeskError2Lumo(VESK_CC_HB_Decode(m_hDevHandle, param));
}

unsigned int Grabwire::ReadDebugInfo(int kind, char* buf, unsigned int size)
{
    if (!buf)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_CALL_ORDER);
    return VeskError2Lumo(VESK_CC_ReadDebugInfo(m_hDevHandle, kind, buf, size));
}

unsigned int Grabwire::SetISPEnable(unsigned int value)
{
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_CALL_ORDER);
    return VeskError2Lumo(VESK_CC_SetISPEnable(m_hDevHandle, value));
}

unsigned int Grabwire::IssueActionCommand(
    _VESK_ACTION_CMD_INFO_T* command, _VESK_ACTION_CMD_RESULT_LIST_T* results)
{
    if (!command || !results)
        return GRABWIRE_E_PARAMETER;
    return VeskError2Lumo(VESK_GIGE_IssueActionCommand(command, results));
}

unsigned int Grabwire::GetOptimalPacketSize(unsigned int* size)
{
    if (!size)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    int result = VESK_CC_GetOptimalPacketSize(m_hDevHandle);
    if (result < 0)
        return VeskError2Lumo(result);
    *size = static_cast<unsigned int>(result);
    return GRABWIRE_OK;
}

unsigned int Grabwire::GetBoardDeviceType(_VESKCC_INTVALUE_EX_T* value)
{
    if (!value)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_CALL_ORDER);
    VESK_CC_BOARD_TYPE record;
    std::memset(&record, 0, sizeof(record));
    unsigned int status = VeskError2Lumo(VESK_CC_GetBoardDeviceType(m_hDevHandle, &record));
    if (status == 0) {
        value->nCurValue = static_cast<int64_t>(static_cast<uint64_t>(record.nCurValue));
        value->nMax = static_cast<int64_t>(static_cast<uint64_t>(record.nMax));
        value->nMin = static_cast<int64_t>(static_cast<uint64_t>(record.nMin));
        value->nInc = static_cast<int64_t>(static_cast<uint64_t>(record.nInc));
    }
    return status;
}

unsigned int Grabwire::SetSecForISP(
    bool flag, unsigned char* data, unsigned int length, unsigned char* out, unsigned int outLength)
{
    if (!out)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    auto fn = reinterpret_cast<VESK_CC_SetSecForISP_Fn>(GetDynamicFunc("VESK_CC_SetSecForISP"));
    if (!fn)
        return GRABWIRE_E_FUNC_ABSENT;
    return VeskError2Lumo(fn(m_hDevHandle, flag, data, length, out, outLength));
}

bool Grabwire::isCxpDevice() const
{
    // Only a GenTL record has a transport-layer text at this position; in
    // the other tails the same bytes belong to other fields.
    if (m_stDevInfo.nTLayerType != LUMO_INTERFACE_GENTL)
        return false;
    const char* tl = m_stDevInfo.SpecialInfo.stGenTLInfo.chTLType;
    return std::strncmp(tl, "CXP", sizeof(m_stDevInfo.SpecialInfo.stGenTLInfo.chTLType)) == 0;
}

unsigned int Grabwire::LocalUpgrade(const void* path)
{
    if (!path)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    if (!isCxpDevice())
        return VeskError2Lumo(VESK_CC_LocalUpgrade(m_hDevHandle, path));
    if (!m_pUpgrade) {
        m_pUpgrade = new (std::nothrow) CXPUpgradeProc;
        if (!m_pUpgrade)
            return GRABWIRE_E_NO_MEMORY;
    }
    // A second request while an upload runs starts nothing and succeeds.
    if (m_pUpgrade->IsBusy())
        return GRABWIRE_OK;
    m_pUpgrade->SetThreadInfo(m_hDevHandle, path);
    m_pUpgrade->SetSendPackageSize(96);
    return VeskError2Lumo(static_cast<int>(m_pUpgrade->StartUpg()));
}

unsigned int Grabwire::GetUpgradeProgress(unsigned int* percent)
{
    if (!percent)
        return GRABWIRE_E_PARAMETER;
    GRABWIRE_NEED_HANDLE(GRABWIRE_E_NO_HANDLE);
    if (!isCxpDevice())
        return VeskError2Lumo(VESK_CC_GetUpgradeProcess(m_hDevHandle, percent));
    if (!m_pUpgrade)
        return GRABWIRE_E_NO_HANDLE;
    return VeskError2Lumo(static_cast<int>(m_pUpgrade->GetProcess(percent)));
}
