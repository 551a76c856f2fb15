// Functions callers look up at run time; the variant library built
// without this file lets them test their fallbacks.
#include "VeskCameraControl.h"

#include <cstring>

#include "SimRuntime.h"

extern "C" int veskSimFillGenTLList(
    const std::vector<std::shared_ptr<SimDevice>>& devices, VESK_CC_GENTL_DEV_INFO_LIST* list);

namespace {
SimRuntime& rt()
{
    return SimRuntime::instance();
}
} // namespace

extern "C" {

VESKCC_API int VESK_CC_EnumDevicesByGenTLEx(void* hInterface, VESK_CC_GENTL_DEV_INFO_LIST* list)
{
    SIM_ENTER();
    if (!list)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h = rt().handle(hInterface);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    if (!h->isInterface())
        return VESK_ST_UNSUPPORTED;
    // A producer lists the cameras behind its interface whatever the
    // interface's CameraDeviceEnable says.
    return veskSimFillGenTLList(rt().devicesOn(*h->device()), list);
}

VESKCC_API int VESK_CC_OpenInterfaceByGenTL(
    void** hInterface, const VESK_CC_GENTL_IF_INFO* info, const char* config)
{
    SIM_ENTER();
    (void)config;
    if (!hInterface || !info)
        return VESK_ST_BAD_PARAMETER;
    *hInterface = nullptr;
    std::shared_ptr<SimDevice> d = rt().findInterface(*info);
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    if (int st = d->ensureNodeMap())
        return st;
    auto h = std::make_shared<SimHandle>(d, true);
    h->opened = true;
    h->accessMode = VESK_ACCESS_CONTROL;
    d->open(VESK_ACCESS_CONTROL);
    *hInterface = rt().addHandle(h);
    return VESK_OK;
}

VESKCC_API int VESK_CC_CloseInterfaceByGenTL(void* hInterface)
{
    SIM_ENTER();
    if (!hInterface)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h = rt().handle(hInterface);
    if (!h) {
        if (rt().isHandleValue(hInterface))
            return VESK_ST_BAD_HANDLE; // closed before
        // Callers may hand over the slot that holds the handle.
        void* inner = *static_cast<void**>(hInterface);
        h = rt().handle(inner);
        if (!h)
            return VESK_ST_BAD_HANDLE;
        hInterface = inner;
    }
    if (!h->isInterface())
        return VESK_ST_BAD_HANDLE;
    rt().removeHandle(hInterface);
    h->device()->close(VESK_ACCESS_CONTROL);
    return VESK_OK;
}

VESKCC_API int VESK_CC_GetInterfaceExtralInfo(
    const VESK_CC_GENTL_IF_INFO* info, int cmd, void* buffer, unsigned int* length)
{
    SIM_ENTER();
    if (!info || !buffer || !length)
        return VESK_ST_BAD_PARAMETER;
    if (cmd < VESK_GENTL_IF_INFO_MODEL || cmd > VESK_GENTL_IF_INFO_USER_NAME)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimDevice> d = rt().findInterface(*info);
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    std::string text = d->extraInfo(cmd);
    if (text.size() + 1 > *length) {
        *length = unsigned(text.size() + 1);
        return VESK_ST_OUTPUT_BUFFER_SMALL;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *length = unsigned(text.size() + 1);
    return VESK_OK;
}

VESKCC_API int VESK_CC_SetSecForISP(void* handle, bool flag, unsigned char* data, unsigned int length,
    unsigned char* out, unsigned int outLength)
{
    SIM_ENTER();
    if (!out || (length && !data))
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h = rt().handle(handle);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    if (!h->opened)
        return VESK_ST_CALL_ORDER;
    if (outLength < length)
        return VESK_ST_OUTPUT_BUFFER_SMALL;
    // The virtual ISP answers the challenge with its bytes inverted, or
    // echoed when the flag is off.
    for (unsigned i = 0; i < length; ++i)
        out[i] = flag ? uint8_t(~data[i]) : data[i];
    return VESK_OK;
}

} // extern "C"
