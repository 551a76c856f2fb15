// The SDK's C functions, on the virtual devices of SimRuntime.
#include "VeskCameraControl.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "SimFeatureFile.h"
#include "SimHbCodec.h"
#include "SimRuntime.h"

namespace {

SimRuntime& rt()
{
    return SimRuntime::instance();
}

// Tells which status a call gets when the device is gone. USB3 has its own; the other transports,
// Camera Link and GenTL devices included, share the network status.
int unpluggedStatus(const SimDevice& d)
{
    return d.transport() == VESK_TL_USB3 ? VESK_ST_USB_DEVICE : VESK_ST_GIGE_NETWORK;
}

// A new, not yet opened handle on the device a record was matched to.
int createHandleOn(const std::shared_ptr<SimDevice>& d, void** handle)
{
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    // The node map has to exist before the handle is registered, so a device whose map cannot be
    // made yields its status and no handle.
    if (int st = d->ensureNodeMap())
        return st;
    *handle = rt().addHandle(std::make_shared<SimHandle>(d, false));
    return VESK_OK;
}

// A handle whose device is open and reachable.
int openHandle(void* h, std::shared_ptr<SimHandle>* out)
{
    // The checks run in a fixed order: unknown handle, unplugged device, handle not opened. An
    // unplugged device is therefore reported as such even on a handle that was not opened. The
    // output pointer is set on success only.
    std::shared_ptr<SimHandle> handle = rt().handle(h);
    if (!handle)
        return VESK_ST_BAD_HANDLE;
    if (!handle->device()->plugged())
        return unpluggedStatus(*handle->device());
    if (!handle->opened)
        return VESK_ST_CALL_ORDER;
    *out = std::move(handle);
    return VESK_OK;
}

// Clears the whole field, then copies at most width - 1 bytes, so the text is always terminated
// and no old bytes remain behind it. With a width of 8, "TriggerMode" is stored as "Trigger". The
// width must be at least 1, or width - 1 wraps around.
void copyText(char* dst, size_t width, const std::string& text)
{
    std::memset(dst, 0, width);
    std::memcpy(dst, text.data(), std::min(width - 1, text.size()));
}

// Node lookup under the device's node lock, with the SDK's status for
// a missing node or one of another kind.
struct NodeRef {
    // Declared before the lock on purpose: members are destroyed in reverse order, so the lock is
    // released while this pointer still keeps the device, and with it the mutex, alive.
    std::shared_ptr<SimHandle> handle;
    std::unique_lock<std::recursive_mutex> lock;
    ArvGcNode* node = nullptr;
    // Access mode as SimDevice::accessMode gave it. A negative value means there is none, and
    // VESK_XML_GetNodeAccessMode turns it into VESK_AM_Undefined.
    int mode = -1;
};

// Resolves a handle and a node name in one step and leaves the node lock held in ref, so the node
// may be used until ref goes out of scope or its lock is released. A null name is refused here,
// which is why callers can hand the same key to strcmp afterwards.
int node(void* h, const char* name, NodeRef* ref)
{
    if (!name)
        return VESK_ST_BAD_PARAMETER;
    int st = openHandle(h, &ref->handle);
    if (st)
        return st;
    SimDevice& d = *ref->handle->device();
    ref->lock = std::unique_lock<std::recursive_mutex>(d.nodeMutex());
    ref->mode = d.accessMode(name, &ref->node);
    if (!ref->node)
        return VESK_ST_GC_PARAMETER;
    return VESK_OK;
}

bool readable(int mode)
{
    return mode == VESK_AM_RO || mode == VESK_AM_RW;
}

bool writable(int mode)
{
    return mode == VESK_AM_WO || mode == VESK_AM_RW;
}

// Turns an Aravis error into an SDK status and frees it. The pointer is passed by value, so the
// caller's copy dangles after a failure and must not be used again; callers return at once or go
// on only when the status is zero. A null error means success, and an error that is not recognised
// becomes VESK_ST_GC_GENERIC.
int gcError(GError* error)
{
    if (!error)
        return VESK_OK;
    int st = VESK_ST_GC_GENERIC;
    // Error codes are numbers that mean something only within their domain, so a code from another
    // GLib domain must not reach the switch.
    if (error->domain == arv_gc_error_quark()) {
        switch (error->code) {
        case ARV_GC_ERROR_OUT_OF_RANGE:
            st = VESK_ST_GC_RANGE;
            break;
        case ARV_GC_ERROR_PROPERTY_NOT_DEFINED:
        case ARV_GC_ERROR_NODE_NOT_FOUND:
            st = VESK_ST_GC_PROPERTY;
            break;
        case ARV_GC_ERROR_ENUM_ENTRY_NOT_FOUND:
            st = VESK_ST_GC_RANGE;
            break;
        case ARV_GC_ERROR_READ_ONLY:
            st = VESK_ST_GC_ACCESS;
            break;
        default:
            break;
        }
    }
    g_clear_error(&error);
    return st;
}

// A node without bounds has the whole double range (Aravis reports
// -DBL_MAX and DBL_MAX), which the SDK's float records cannot hold: it is
// cut to what a float holds, so such a node spans the float range.
float floatOf(double v)
{
    // NaN has to be caught first: comparisons with it are false, so std::max and std::min would
    // both hand it through unchanged.
    if (std::isnan(v))
        return 0.0f;
    return float(std::min(std::max(v, double(-FLT_MAX)), double(FLT_MAX)));
}

// The increment of a float node as the SDK's records hold it: 0 for none
// (Aravis reports the smallest double for a node without one).
float floatIncrement(double inc)
{
    // The smallest normal double, about 2.2e-308, lies far below FLT_MIN, about 1.2e-38, so it
    // fails the lower bound and becomes 0. Negative, infinite and NaN increments end as 0 too.
    return std::isfinite(inc) && inc >= FLT_MIN && inc <= FLT_MAX ? float(inc) : 0.0f;
}

// After a write that may have switched the camera between free run and
// software trigger: the stream reads the new mode at its next frame, and
// triggers counted under the old mode are dropped. Takes the handle list
// without the node lock, which it releases.
void triggerWritten(const std::shared_ptr<SimDevice>& device, std::unique_lock<std::recursive_mutex>& lock)
{
    // When nothing changed the lock stays held; otherwise it is released below and not taken
    // again. Callers cannot count on either state afterwards, so this has to be the last thing
    // they do with the node.
    if (!device->refreshTrigger())
        return;
    lock.unlock();
    for (auto& h : rt().handlesOf(device.get()))
        h->clearTriggerCredits();
}

void deliverException(const std::shared_ptr<SimDevice>& device, unsigned msg)
{
    // Goes through the handles on the device and queues one call for each that has a callback. The
    // callback runs later from the runtime's queue, not inside this function's locks.
    for (auto& h : rt().handlesOf(device.get())) {
        VESK_CC_EXCEPTION_CALLBACK cb;
        void* user;
        {
            // The callback and its user pointer are copied under the same mutex that registration
            // holds while it writes them, so the pair always belongs to one registration.
            std::lock_guard<std::mutex> lock(h->mutex());
            cb = h->exceptionCallback;
            user = h->exceptionUser;
        }
        // The queued job also captures h, which keeps the handle object alive until the callback
        // has run, even if the client destroys the handle in between.
        if (cb)
            rt().post([cb, user, msg, h] { cb(msg, user); });
    }
}

} // namespace

// Exported for the test-control functions.
void veskSimDeliverException(const std::shared_ptr<SimDevice>& device, unsigned msg)
{
    deliverException(device, msg);
}

// Sends a camera event to the handles that registered an event callback. Without force the
// device's notification setting must allow it, else VESK_ST_PRECONDITION. VESK_OK means the event
// was queued for at least one handle, and VESK_ST_NO_DATA that no handle had a callback.
int veskSimFireEvent(
    const std::shared_ptr<SimDevice>& device, const std::string& name, unsigned short id, bool force)
{
    if (!force) {
        // Devices differ in how notification is switched: some keep a state per event name, the
        // others have one "EventNotification" value that holds for all names.
        const bool on = device->notificationPerEvent() ? device->eventNotificationOn(name)
                                                       : device->intValue("EventNotification", 0) != 0;
        if (!on)
            return VESK_ST_PRECONDITION;
    }
    // The time is taken once, before the loop, so all handles see the same timestamp for the same
    // event.
    auto ts = std::chrono::steady_clock::now().time_since_epoch();
    uint64_t ns = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(ts).count());
    int delivered = 0;
    for (auto& h : rt().handlesOf(device.get())) {
        VESK_CC_EVENT_CALLBACK cb;
        void* user;
        {
            std::lock_guard<std::mutex> lock(h->mutex());
            cb = h->eventCallback;
            user = h->eventUser;
        }
        if (!cb)
            continue;
        ++delivered;
        rt().post([cb, user, name, id, ns, h] {
            // The record lives on the stack of the queued job, so the pointer a client receives is
            // valid only until its callback returns.
            VESK_EVENT_OUT_INFO info {};
            copyText(info.EventName, sizeof info.EventName, name);
            info.nEventID = id;
            // The 64-bit nanosecond count is split into two halves. For example 5000000000 ns
            // gives high 1 and low 705032704, and the client rebuilds it as high * 2^32 + low.
            info.nTimestampHigh = uint32_t(ns >> 32);
            info.nTimestampLow = uint32_t(ns);
            cb(&info, user);
        });
    }
    return delivered ? VESK_OK : VESK_ST_NO_DATA;
}

extern "C" {

VESKCC_API unsigned int VESK_CC_GetSDKVersion(void)
{
    rt().enter(__func__);
    return 0x01020300u; // 1.2.3.0
}

VESKCC_API int VESK_CC_IsDriverWorking(void* handle)
{
    SIM_ENTER();
    std::shared_ptr<SimHandle> h = rt().handle(handle);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    // The answer shares its int with the status codes: 1 for reachable, 0 for unplugged, and
    // VESK_ST_BAD_HANDLE for an unknown handle. Callers should compare with 1 instead of testing
    // for nonzero.
    return h->device()->plugged() ? 1 : 0;
}

VESKCC_API int VESK_CC_EnumDevices(unsigned int type, VESK_CC_DEVICE_INFO_LIST* list)
{
    SIM_ENTER();
    if (!list)
        return VESK_ST_BAD_PARAMETER;
    // Type 0 asks for all transports. Otherwise the value is a mask of transport bits, and one
    // unknown bit is enough to refuse the whole call.
    if (type != 0 && (type & ~(VESK_TL_GIGE | VESK_TL_1394 | VESK_TL_USB3 | VESK_TL_CAMERALINK)))
        return VESK_ST_BAD_PARAMETER;
    std::vector<VESK_CC_DEVICE_INFO> records;
    for (auto& d : rt().cameras()) {
        // Devices that are unplugged or not discoverable are passed over silently, so an empty
        // list is a normal, successful result.
        if (!d->plugged() || !d->discoverable() || (type != 0 && !(type & d->transport())))
            continue;
        if (records.size() == VESK_MAX_DEVICE_NUM)
            break;
        records.push_back(d->record());
    }
    std::memset(list, 0, sizeof *list);
    // The count has to be read before the next statement moves the vector away. The list receives
    // pointers into the storage that keep returns, not copies of the records.
    uint32_t count = uint32_t(records.size());
    VESK_CC_DEVICE_INFO* kept = rt().keep(std::move(records));
    list->nDeviceNum = count;
    for (uint32_t i = 0; i < count; ++i)
        list->pDeviceInfo[i] = &kept[i];
    return VESK_OK;
}

VESKCC_API int VESK_GIGE_SetDiscoveryMode(unsigned int mode)
{
    SIM_ENTER();
    if (mode > VESK_DISCOVERY_BROADCAST)
        return VESK_ST_BAD_PARAMETER;
    rt().discoveryMode = mode;
    return VESK_OK;
}

VESKCC_API int VESK_CC_EnumInterfacesByGenTL(VESK_CC_GENTL_IF_INFO_LIST* list, const char* path)
{
    SIM_ENTER();
    if (!list || !path)
        return VESK_ST_BAD_PARAMETER;
    std::vector<std::shared_ptr<SimDevice>> ifs;
    int st = rt().loadProducer(path, &ifs);
    if (st)
        return st;
    std::vector<VESK_CC_GENTL_IF_INFO> records;
    for (auto& i : ifs)
        if (records.size() < VESK_MAX_DEVICE_NUM)
            records.push_back(i->interfaceRecord());
    // The list is cleared only once the producer has been loaded, so a failed call leaves the
    // caller's list as it was.
    std::memset(list, 0, sizeof *list);
    uint32_t count = uint32_t(records.size());
    VESK_CC_GENTL_IF_INFO* kept = rt().keep(std::move(records));
    list->nInterfaceNum = count;
    for (uint32_t i = 0; i < count; ++i)
        list->pIFInfo[i] = &kept[i];
    return VESK_OK;
}

// Shared filler for GenTL device lists. It does not check list for null, so callers must do that
// first. Devices beyond VESK_MAX_DEVICE_NUM are left off without an error, and the list points
// into storage held by the runtime.
int veskSimFillGenTLList(
    const std::vector<std::shared_ptr<SimDevice>>& devices, VESK_CC_GENTL_DEV_INFO_LIST* list)
{
    std::vector<VESK_CC_GENTL_DEV_INFO> records;
    for (auto& d : devices)
        if (records.size() < VESK_MAX_DEVICE_NUM)
            records.push_back(d->gentlRecord());
    std::memset(list, 0, sizeof *list);
    uint32_t count = uint32_t(records.size());
    VESK_CC_GENTL_DEV_INFO* kept = rt().keep(std::move(records));
    list->nDeviceNum = count;
    for (uint32_t i = 0; i < count; ++i)
        list->pDeviceInfo[i] = &kept[i];
    return VESK_OK;
}

VESKCC_API int VESK_CC_EnumDevicesByGenTL(VESK_CC_GENTL_IF_INFO* info, VESK_CC_GENTL_DEV_INFO_LIST* list)
{
    SIM_ENTER();
    if (!info || !list)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimDevice> iface = rt().findInterface(*info);
    if (!iface)
        return VESK_ST_BAD_PARAMETER;
    return veskSimFillGenTLList(rt().devicesOn(*iface), list);
}

VESKCC_API int VESK_CC_UnloadGenTLLibrary(const char* path)
{
    SIM_ENTER();
    if (!path)
        return VESK_ST_BAD_PARAMETER;
    return rt().unloadProducer(path);
}

// Answers whether an open in the given mode could work now. The result is a bool, so a refused
// entry, a null or unmatched record, an unplugged device and a mode out of range all come back as
// false.
VESKCC_API bool VESK_CC_IsDeviceAccessible(VESK_CC_DEVICE_INFO* info, int mode)
{
    if (rt().enter(__func__) || !info)
        return false;
    std::shared_ptr<SimDevice> d = rt().findRecord(*info);
    if (!d || !d->plugged() || mode < VESK_ACCESS_EXCLUSIVE || mode > VESK_ACCESS_MONITOR)
        return false;
    // Monitoring needs no control of the camera, so a multicasting device can be watched even when
    // it is not accessible from here.
    if (mode == VESK_ACCESS_MONITOR)
        return d->accessibleFromHere() || d->multicast();
    if (!d->accessibleFromHere())
        return false;
    // This leans on the numeric order of the access modes: those up to
    // VESK_ACCESS_EXCLUSIVE_WITH_SWITCH need a device nobody has open, while the ones above it are
    // allowed beside other openers.
    if (mode <= VESK_ACCESS_EXCLUSIVE_WITH_SWITCH)
        return d->openCount() == 0;
    return true;
}

VESKCC_API int VESK_GIGE_GetMulticastStatus(VESK_CC_DEVICE_INFO* info, bool* on)
{
    SIM_ENTER();
    if (!info || !on)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimDevice> d = rt().findRecord(*info);
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    if (d->transport() != VESK_TL_GIGE)
        return VESK_ST_UNSUPPORTED;
    *on = d->multicast();
    return VESK_OK;
}

VESKCC_API int VESK_CC_CreateHandle(void** handle, const VESK_CC_DEVICE_INFO* info)
{
    SIM_ENTER();
    if (!handle || !info)
        return VESK_ST_BAD_PARAMETER;
    *handle = nullptr;
    // The output is null by now, so a record that matches no device, or a node map that fails,
    // leaves the caller with a null handle and not an old value.
    return createHandleOn(rt().findRecord(*info), handle);
}

VESKCC_API int VESK_CC_CreateHandleByGenTL(void** handle, const VESK_CC_GENTL_DEV_INFO* info)
{
    SIM_ENTER();
    if (!handle || !info)
        return VESK_ST_BAD_PARAMETER;
    *handle = nullptr;
    return createHandleOn(rt().findGenTL(*info), handle);
}

VESKCC_API int VESK_CC_DestroyHandle(void* handle)
{
    SIM_ENTER();
    // The handle leaves the registry first, so later calls with it get VESK_ST_BAD_HANDLE, while
    // the local pointer keeps the object alive for the teardown below. A handle still grabbing or
    // open is accepted and wound down here.
    std::shared_ptr<SimHandle> h = rt().removeHandle(handle);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    // The stream is stopped before the device is closed, the reverse of the order in which they
    // were started.
    if (h->grabbing())
        h->stopGrabbing();
    if (h->opened) {
        h->opened = false;
        h->device()->close(h->accessMode);
    }
    return VESK_OK;
}

VESKCC_API int VESK_CC_GetDeviceInfo(void* handle, VESK_CC_DEVICE_INFO* info)
{
    SIM_ENTER();
    if (!info)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h = rt().handle(handle);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    // VESK_CC_DEVICE_INFO describes cameras; devices found through GenTL are described by the
    // records of VESK_CC_EnumDevicesByGenTL instead.
    if (h->device()->kind() != SimDevice::Camera)
        return VESK_ST_UNSUPPORTED;
    // The information is read from the device itself.
    if (!h->device()->plugged())
        return unpluggedStatus(*h->device());
    *info = h->device()->record();
    return VESK_OK;
}

// Common part of the two open calls. The handle is marked open only after the device has accepted
// the mode, so a refused open leaves it unchanged and it can be tried again.
static int openDevice(void* handle, unsigned mode, bool upgrade)
{
    std::shared_ptr<SimHandle> h = rt().handle(handle);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    // The mutex covers both the test of opened and the setting of it, so two threads opening the
    // same handle cannot both get through to the device.
    std::lock_guard<std::mutex> lock(h->mutex());
    if (h->opened)
        return VESK_ST_CALL_ORDER;
    int st = h->device()->open(mode);
    if (st)
        return st;
    h->opened = true;
    // The mode is kept because close must be given the same mode the device was opened with, and
    // because monitor handles are refused memory writes, file writes and upgrades.
    h->accessMode = mode;
    // VESK_CC_StartGrabbing refuses a handle with this flag.
    h->upgradeOnly = upgrade;
    return VESK_OK;
}

VESKCC_API int VESK_CC_OpenDevice(void* handle, unsigned int mode, unsigned short key)
{
    SIM_ENTER();
    (void)key;
    return openDevice(handle, mode, false);
}

VESKCC_API int VESK_CC_OpenDeviceForUpgrade(void* handle, unsigned int mode, unsigned short key)
{
    SIM_ENTER();
    (void)key;
    // Mode 0 stands for exclusive access here, while VESK_CC_OpenDevice hands its mode on
    // unchanged.
    return openDevice(handle, mode ? mode : VESK_ACCESS_EXCLUSIVE, true);
}

VESKCC_API int VESK_CC_CloseDevice(void* handle)
{
    SIM_ENTER();
    std::shared_ptr<SimHandle> h = rt().handle(handle);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    // The stream is stopped first, before the handle's mutex is taken, so that the device is not
    // closed under a running grab.
    if (h->grabbing())
        h->stopGrabbing();
    std::lock_guard<std::mutex> lock(h->mutex());
    if (!h->opened)
        return VESK_ST_CALL_ORDER;
    h->opened = false;
    h->device()->close(h->accessMode);
    return VESK_OK;
}

// Works on a handle that was only created: it looks the handle up directly instead of through
// openHandle, so a camera whose address does not allow an open can still be given another one. The
// device must be plugged in. VESK_GIGE_SetIpConfig follows the same rule.
VESKCC_API int VESK_GIGE_ForceIpEx(void* handle, unsigned int ip, unsigned int mask, unsigned int gateway)
{
    SIM_ENTER();
    std::shared_ptr<SimHandle> h = rt().handle(handle);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    if (!h->device()->plugged())
        return unpluggedStatus(*h->device());
    return h->device()->forceIp(ip, mask, gateway);
}

VESKCC_API int VESK_GIGE_SetIpConfig(void* handle, unsigned int type)
{
    SIM_ENTER();
    std::shared_ptr<SimHandle> h = rt().handle(handle);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    if (!h->device()->plugged())
        return unpluggedStatus(*h->device());
    return h->device()->setIpConfig(type);
}

// ---- nodes --------------------------------------------------------------

// Writes are written down whatever they returned, so that a test sees the
// order a client wrote in and which writes the camera refused.
static void noteWrite(void* handle, const char* key, uint32_t kind, const std::string& value, int status)
{
    // The handle is looked up without asking whether it is open, so a write refused because the
    // device was closed or unplugged is still recorded. With an unknown handle there is no device
    // to record on, and with a null key no name.
    std::shared_ptr<SimHandle> h = rt().handle(handle);
    if (!h || !key)
        return;
    VESKSIM_NODE_WRITE w {};
    copyText(w.strNode, sizeof w.strNode, key);
    copyText(w.strValue, sizeof w.strValue, value.c_str());
    w.nKind = kind;
    w.nStatus = status;
    h->device()->noteWrite(w);
}

// Nine significant digits are enough to read any float back exactly; 0.1f comes out as
// "0.100000001".
static std::string floatText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

// Checks kind, access mode and range in that order, then writes. The work is kept apart from
// VESK_CC_SetIntValueEx so that the exported call can record the outcome of every return path, and
// so that feature files can use the same checks.
static int setIntValue(void* handle, const char* key, int64_t value)
{
    NodeRef r;
    if (int st = node(handle, key, &r))
        return st;
    // Enumeration and boolean nodes are turned away even where they also pass the integer test;
    // they have setters of their own with other rules.
    if (!ARV_IS_GC_INTEGER(r.node) || ARV_IS_GC_ENUMERATION(r.node) || ARV_IS_GC_BOOLEAN(r.node))
        return VESK_ST_GC_PROPERTY;
    if (!writable(r.mode))
        return VESK_ST_GC_ACCESS;
    GError* error = nullptr;
    ArvGcInteger* n = ARV_GC_INTEGER(r.node);
    // An error while reading a bound or the increment does not fail the write: it is dropped and
    // the returned number is used. The error must be cleared between calls, as GLib expects a null
    // error pointer on entry.
    gint64 lo = arv_gc_integer_get_min(n, &error);
    g_clear_error(&error);
    gint64 hi = arv_gc_integer_get_max(n, &error);
    g_clear_error(&error);
    gint64 inc = arv_gc_integer_get_inc(n, &error);
    g_clear_error(&error);
    // Steps count from the minimum, not from zero. With a minimum of 16 and an increment of 8, 40
    // is taken since 24 divides evenly, and 42 is refused since 26 leaves 2. Testing inc > 1 first
    // also keeps a zero increment out of the modulo.
    if (value < lo || value > hi || (inc > 1 && (value - lo) % inc != 0))
        return VESK_ST_GC_RANGE;
    arv_gc_integer_set_value(n, value, &error);
    int st = gcError(error);
    if (!st) {
        // Each successful integer write is passed on with its key, cut to 32 bits. This must come
        // before triggerWritten, which may give up the node lock.
        r.handle->device()->noteActionKey(key, uint32_t(value));
        triggerWritten(r.handle->device(), r.lock);
    }
    return st;
}

VESKCC_API int VESK_CC_SetIntValueEx(void* handle, const char* key, int64_t value)
{
    SIM_ENTER();
    const int st = setIntValue(handle, key, value);
    noteWrite(handle, key, VESKSIM_WRITE_INTEGER, std::to_string(value), st);
    return st;
}

VESKCC_API int VESK_CC_GetIntValueEx(void* handle, const char* key, VESKCC_INTVALUE_EX* out)
{
    SIM_ENTER();
    if (!out)
        return VESK_ST_BAD_PARAMETER;
    NodeRef r;
    if (int st = node(handle, key, &r))
        return st;
    if (!ARV_IS_GC_INTEGER(r.node) || ARV_IS_GC_ENUMERATION(r.node) || ARV_IS_GC_BOOLEAN(r.node))
        return VESK_ST_GC_PROPERTY;
    if (!readable(r.mode))
        return VESK_ST_GC_ACCESS;
    GError* error = nullptr;
    ArvGcInteger* n = ARV_GC_INTEGER(r.node);
    VESKCC_INTVALUE_EX v {};
    // A failing value read fails the call, while failing bounds below are tolerated. The record is
    // built locally, so the caller's record stays untouched on an error.
    v.nCurValue = arv_gc_integer_get_value(n, &error);
    if (int st = gcError(error))
        return st;
    v.nMin = arv_gc_integer_get_min(n, &error);
    g_clear_error(&error);
    v.nMax = arv_gc_integer_get_max(n, &error);
    g_clear_error(&error);
    v.nInc = arv_gc_integer_get_inc(n, &error);
    g_clear_error(&error);
    // The reported increment is at least 1, so a client can divide by it or step with it.
    if (v.nInc < 1)
        v.nInc = 1;
    *out = v;
    return VESK_OK;
}

// Writes a float after fitting it to the node's bounds and steps. The value that reaches the node
// may therefore differ slightly from the one given, while VESK_CC_SetFloatValue records the
// caller's original.
static int setFloatValue(void* handle, const char* key, float value)
{
    NodeRef r;
    if (int st = node(handle, key, &r))
        return st;
    if (!ARV_IS_GC_FLOAT(r.node))
        return VESK_ST_GC_PROPERTY;
    if (!writable(r.mode))
        return VESK_ST_GC_ACCESS;
    GError* error = nullptr;
    ArvGcFloat* n = ARV_GC_FLOAT(r.node);
    // The bounds go through floatOf just as VESK_CC_GetFloatValue reports them, so a client can
    // write back the minimum or maximum it was told.
    double lo = floatOf(arv_gc_float_get_min(n, &error));
    g_clear_error(&error);
    double hi = floatOf(arv_gc_float_get_max(n, &error));
    g_clear_error(&error);
    const double inc = floatIncrement(arv_gc_float_get_inc(n, &error));
    g_clear_error(&error);
    // The caller's float is rounded: accept what rounds onto the bounds.
    double v = value;
    // The slack is a millionth of the bound, plus 1e-9 for bounds at zero. With a maximum of 100,
    // 100.00005 passes and is clamped to 100 below, while 100.001 is refused. The finite test is
    // needed because NaN would pass both comparisons.
    if (!std::isfinite(v) || v < lo - std::fabs(lo) * 1e-6 - 1e-9 || v > hi + std::fabs(hi) * 1e-6 + 1e-9)
        return VESK_ST_GC_RANGE;
    v = std::min(std::max(v, lo), hi);
    // A float with an increment takes the values of its steps from the
    // minimum only, as an integer does; what rounds onto a step is that step.
    if (inc > 0) {
        // A node without a lower bound has -FLT_MAX here, which is useless as a starting point for
        // steps, so they are counted from zero instead.
        const double origin = lo > -FLT_MAX ? lo : 0.0;
        // Finds the nearest step. With a minimum of 0.5 and an increment of 0.25, 1.1 lies 2.4
        // steps up, is rounded to step 2 at 1.0, and is refused for being 0.1 off. The float next
        // to 1 passes, as it is about 1.2e-7 off with 1.75e-6 allowed, and is written as exactly
        // 1.0.
        const double step = origin + std::round((v - origin) / inc) * inc;
        if (std::fabs(v - step) > (std::fabs(step) + std::fabs(origin)) * 1e-6 + inc * 1e-6)
            return VESK_ST_GC_RANGE;
        // Clamped again, because the computed step can land slightly outside the bounds through
        // rounding.
        v = std::min(std::max(step, lo), hi);
    }
    arv_gc_float_set_value(n, v, &error);
    return gcError(error);
}

VESKCC_API int VESK_CC_SetFloatValue(void* handle, const char* key, float value)
{
    SIM_ENTER();
    const int st = setFloatValue(handle, key, value);
    noteWrite(handle, key, VESKSIM_WRITE_FLOAT, floatText(value), st);
    return st;
}

VESKCC_API int VESK_CC_GetFloatValue(void* handle, const char* key, VESKCC_FLOATVALUE* out)
{
    SIM_ENTER();
    if (!out)
        return VESK_ST_BAD_PARAMETER;
    NodeRef r;
    if (int st = node(handle, key, &r))
        return st;
    if (!ARV_IS_GC_FLOAT(r.node))
        return VESK_ST_GC_PROPERTY;
    if (!readable(r.mode))
        return VESK_ST_GC_ACCESS;
    GError* error = nullptr;
    ArvGcFloat* n = ARV_GC_FLOAT(r.node);
    VESKCC_FLOATVALUE v {};
    v.fCurValue = floatOf(arv_gc_float_get_value(n, &error));
    if (int st = gcError(error))
        return st;
    v.fMin = floatOf(arv_gc_float_get_min(n, &error));
    g_clear_error(&error);
    v.fMax = floatOf(arv_gc_float_get_max(n, &error));
    g_clear_error(&error);
    v.fInc = floatIncrement(arv_gc_float_get_inc(n, &error));
    g_clear_error(&error);
    *out = v;
    return VESK_OK;
}

// Takes an entry by its number. The number must belong to an entry that is available now; one the
// node knows but does not currently offer gives VESK_ST_GC_RANGE, as an unknown one does.
static int setEnumValue(void* handle, const char* key, unsigned int value)
{
    NodeRef r;
    if (int st = node(handle, key, &r))
        return st;
    if (!ARV_IS_GC_ENUMERATION(r.node))
        return VESK_ST_GC_PROPERTY;
    if (!writable(r.mode))
        return VESK_ST_GC_ACCESS;
    GError* error = nullptr;
    ArvGcEnumeration* e = ARV_GC_ENUMERATION(r.node);
    guint n = 0;
    gint64* values = arv_gc_enumeration_dup_available_int_values(e, &n, &error);
    g_clear_error(&error);
    bool found = false;
    // The caller's value is widened to 64 bits instead of cutting the entries down, so an entry of
    // -1 is not mistaken for 4294967295. If the list could not be read, n stays 0 and nothing is
    // found.
    for (guint i = 0; i < n; ++i)
        found = found || values[i] == gint64(value);
    g_free(values);
    if (!found)
        return VESK_ST_GC_RANGE;
    arv_gc_enumeration_set_int_value(e, value, &error);
    int st = gcError(error);
    if (!st)
        triggerWritten(r.handle->device(), r.lock);
    return st;
}

VESKCC_API int VESK_CC_SetEnumValue(void* handle, const char* key, unsigned int value)
{
    SIM_ENTER();
    const int st = setEnumValue(handle, key, value);
    noteWrite(handle, key, VESKSIM_WRITE_ENUMERATION, std::to_string(value), st);
    return st;
}

VESKCC_API int VESK_CC_GetEnumValue(void* handle, const char* key, VESKCC_ENUMVALUE* out)
{
    SIM_ENTER();
    if (!out)
        return VESK_ST_BAD_PARAMETER;
    NodeRef r;
    if (int st = node(handle, key, &r))
        return st;
    if (!ARV_IS_GC_ENUMERATION(r.node))
        return VESK_ST_GC_PROPERTY;
    if (!readable(r.mode))
        return VESK_ST_GC_ACCESS;
    GError* error = nullptr;
    ArvGcEnumeration* e = ARV_GC_ENUMERATION(r.node);
    VESKCC_ENUMVALUE v {};
    v.nCurValue = uint32_t(arv_gc_enumeration_get_int_value(e, &error));
    if (int st = gcError(error))
        return st;
    guint n = 0;
    gint64* values = arv_gc_enumeration_dup_available_int_values(e, &n, &error);
    g_clear_error(&error);
    // Entries beyond VESK_MAX_ENUM_ENTRIES are left out, so the reported count is the number of
    // values stored and not always the number the node has.
    v.nSupportedNum = std::min<guint>(n, VESK_MAX_ENUM_ENTRIES);
    for (guint i = 0; i < v.nSupportedNum; ++i)
        v.nSupportValue[i] = uint32_t(values[i]);
    g_free(values);
    *out = v;
    return VESK_OK;
}

static int setBoolValue(void* handle, const char* key, bool value)
{
    NodeRef r;
    if (int st = node(handle, key, &r))
        return st;
    if (!ARV_IS_GC_BOOLEAN(r.node))
        return VESK_ST_GC_PROPERTY;
    if (!writable(r.mode))
        return VESK_ST_GC_ACCESS;
    GError* error = nullptr;
    arv_gc_boolean_set_value(ARV_GC_BOOLEAN(r.node), value, &error);
    return gcError(error);
}

VESKCC_API int VESK_CC_SetBoolValue(void* handle, const char* key, bool value)
{
    SIM_ENTER();
    const int st = setBoolValue(handle, key, value);
    noteWrite(handle, key, VESKSIM_WRITE_BOOLEAN, std::string(value ? "1" : "0"), st);
    return st;
}

VESKCC_API int VESK_CC_GetBoolValue(void* handle, const char* key, bool* out)
{
    SIM_ENTER();
    if (!out)
        return VESK_ST_BAD_PARAMETER;
    NodeRef r;
    if (int st = node(handle, key, &r))
        return st;
    if (!ARV_IS_GC_BOOLEAN(r.node))
        return VESK_ST_GC_PROPERTY;
    if (!readable(r.mode))
        return VESK_ST_GC_ACCESS;
    GError* error = nullptr;
    // Held in a local until the error has been checked, so a failed read does not change the
    // caller's variable.
    bool v = arv_gc_boolean_get_value(ARV_GC_BOOLEAN(r.node), &error);
    if (int st = gcError(error))
        return st;
    *out = v;
    return VESK_OK;
}

static int setStringValue(void* handle, const char* key, const char* value)
{
    if (!value)
        return VESK_ST_BAD_PARAMETER;
    NodeRef r;
    if (int st = node(handle, key, &r))
        return st;
    if (!ARV_IS_GC_STRING(r.node))
        return VESK_ST_GC_PROPERTY;
    if (!writable(r.mode))
        return VESK_ST_GC_ACCESS;
    GError* error = nullptr;
    // A limit of 16 takes at most 15 bytes of text, since the terminator needs one. A limit of 0
    // or less counts as no limit.
    gint64 maxLength = arv_gc_string_get_max_length(ARV_GC_STRING(r.node), &error);
    g_clear_error(&error);
    // The register holds the terminator too.
    if (maxLength > 0 && gint64(std::strlen(value)) >= maxLength)
        return VESK_ST_GC_RANGE;
    arv_gc_string_set_value(ARV_GC_STRING(r.node), value, &error);
    const int st = gcError(error);
    // What a discovery answer reports as the user-defined name is what the
    // camera holds in this node.
    if (st == VESK_OK && std::strcmp(key, "DeviceUserID") == 0)
        r.handle->device()->storeUserName(value);
    return st;
}

VESKCC_API int VESK_CC_SetStringValue(void* handle, const char* key, const char* value)
{
    SIM_ENTER();
    const int st = setStringValue(handle, key, value);
    // A null value is recorded as empty text along with the bad-parameter status, because a
    // std::string cannot be built from a null pointer.
    noteWrite(handle, key, VESKSIM_WRITE_STRING, std::string(value ? value : ""), st);
    return st;
}

VESKCC_API int VESK_CC_GetStringValue(void* handle, const char* key, VESKCC_STRINGVALUE* out)
{
    SIM_ENTER();
    if (!out)
        return VESK_ST_BAD_PARAMETER;
    NodeRef r;
    if (int st = node(handle, key, &r))
        return st;
    if (!ARV_IS_GC_STRING(r.node))
        return VESK_ST_GC_PROPERTY;
    if (!readable(r.mode))
        return VESK_ST_GC_ACCESS;
    GError* error = nullptr;
    // Declared outside the branch because v may point into it until the text is copied below.
    std::string served;
    const char* v = nullptr;
    // The load status follows the device's last user-set load.
    if (std::strcmp(key, "UserSetLoadStatus") == 0) {
        served = r.handle->device()->nextLoadStatus();
        v = served.c_str();
    } else {
        v = arv_gc_string_get_value(ARV_GC_STRING(r.node), &error);
    }
    // On the load-status path the error is still null, so this check passes and both paths share
    // the code that follows.
    if (int st = gcError(error))
        return st;
    VESKCC_STRINGVALUE s {};
    copyText(s.chCurValue, sizeof s.chCurValue, v ? v : "");
    s.nMaxLength = arv_gc_string_get_max_length(ARV_GC_STRING(r.node), &error);
    g_clear_error(&error);
    *out = s;
    return VESK_OK;
}

// Executes the command node, then carries out what the command means for the virtual device. These
// effects depend on the node's name and happen only if the execution succeeded.
static int setCommandValue(void* handle, const char* key)
{
    NodeRef r;
    if (int st = node(handle, key, &r))
        return st;
    if (!ARV_IS_GC_COMMAND(r.node))
        return VESK_ST_GC_PROPERTY;
    if (!writable(r.mode))
        return VESK_ST_GC_ACCESS;
    GError* error = nullptr;
    arv_gc_command_execute(ARV_GC_COMMAND(r.node), &error);
    int st = gcError(error);
    // The node lock is given up in this branch. The later branches test for other command names,
    // so none of them runs without the lock.
    if (!st && std::strcmp(key, "TriggerSoftware") == 0) {
        r.lock.unlock(); // the handle list is taken without the node lock
        for (auto& other : rt().handlesOf(r.handle->device().get()))
            other->noteSoftwareTrigger();
    }
    // A thermal camera measures in the regions its nodes hold once told to.
    if (!st && std::strcmp(key, "TempControlLoad") == 0 && r.handle->device()->isThermal())
        r.handle->device()->loadThermalRegions();
    if (!st && (std::strcmp(key, "UserSetSave") == 0 || std::strcmp(key, "UserSetLoad") == 0)) {
        SimDevice& d = *r.handle->device();
        // Saving and loading both act on the set chosen by "UserSetSelector", so a client has to
        // write the selector before the command.
        const long long set = d.intValue("UserSetSelector", 0);
        // The two names first differ at index 7: 'S' in "UserSetSave" and 'L' in "UserSetLoad".
        if (key[7] == 'S')
            d.saveUserSet(set);
        else
            d.loadUserSet(set);
    }
    // A latch copies the running device clock into its value node.
    const char* latched = !st && std::strcmp(key, "TimestampLatch") == 0 ? "TimestampLatchValue"
        : !st && std::strcmp(key, "GevTimestampControlLatch") == 0       ? "GevTimestampValue"
                                                                         : nullptr;
    if (latched) {
        // If the node map has no such value node, or it is not an integer, nothing is latched and
        // the command still succeeds.
        ArvGcNode* latch = arv_device_get_feature(r.handle->device()->arvDevice(), latched);
        if (latch && ARV_IS_GC_INTEGER(latch)) {
            // This is the same clock that veskSimFireEvent stamps events with, so latched values
            // and event timestamps can be compared directly.
            auto ns = std::chrono::steady_clock::now().time_since_epoch();
            arv_gc_integer_set_value(ARV_GC_INTEGER(latch),
                std::chrono::duration_cast<std::chrono::nanoseconds>(ns).count(), &error);
            g_clear_error(&error);
        }
    }
    return st;
}

VESKCC_API int VESK_CC_SetCommandValue(void* handle, const char* key)
{
    SIM_ENTER();
    const int st = setCommandValue(handle, key);
    noteWrite(handle, key, VESKSIM_WRITE_COMMAND, std::string(), st);
    return st;
}

// Reports whether the handle is open and its device reachable; no node is touched.
VESKCC_API int VESK_CC_InvalidateNodes(void* handle)
{
    SIM_ENTER();
    std::shared_ptr<SimHandle> h;
    return openHandle(handle, &h);
}

// Copies out the device's GenICam XML. The length is set before the buffer is judged, so a first
// call with null data returns VESK_ST_OUTPUT_BUFFER_SMALL and the size needed.
VESKCC_API int VESK_XML_GetGenICamXML(
    void* handle, unsigned char* data, unsigned int size, unsigned int* length)
{
    SIM_ENTER();
    if (!length)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    const std::string& xml = h->device()->xmlText();
    *length = unsigned(xml.size());
    if (!data || size < xml.size())
        return VESK_ST_OUTPUT_BUFFER_SMALL;
    std::memcpy(data, xml.data(), xml.size());
    // The terminator is added only if there is room: for 1000 bytes of XML a buffer of 1000
    // succeeds without one, and a buffer of 1001 gets it. Clients should go by the length.
    if (size > xml.size())
        data[xml.size()] = 0;
    return VESK_OK;
}

VESKCC_API int VESK_XML_GetNodeAccessMode(void* handle, const char* name, VESK_XML_AccessMode* mode)
{
    SIM_ENTER();
    if (!mode)
        return VESK_ST_BAD_PARAMETER;
    NodeRef r;
    // A name the node map does not have is an error here, whereas a node that exists without a
    // known mode is reported as undefined with VESK_OK.
    if (int st = node(handle, name, &r))
        return st;
    *mode = VESK_XML_AccessMode(r.mode < 0 ? VESK_AM_Undefined : r.mode);
    return VESK_OK;
}

// ---- memory -------------------------------------------------------------

VESKCC_API int VESK_CC_ReadMemory(void* handle, void* buffer, int64_t address, int64_t length)
{
    SIM_ENTER();
    // The signs are checked while address and length are still signed; after the conversion to
    // uint64_t below, a negative value would look like a huge one.
    if (!buffer || address < 0 || length <= 0)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    std::lock_guard<std::recursive_mutex> lock(h->device()->nodeMutex());
    return h->device()->readMemory(buffer, uint64_t(address), uint64_t(length));
}

VESKCC_API int VESK_CC_WriteMemory(void* handle, const void* buffer, int64_t address, int64_t length)
{
    SIM_ENTER();
    if (!buffer || address < 0 || length <= 0)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    // A monitoring handle may read memory but not write it.
    if (h->accessMode == VESK_ACCESS_MONITOR)
        return VESK_ST_GIGE_ACCESS;
    // A unique_lock and not a lock_guard, because triggerWritten may have to release it early.
    std::unique_lock<std::recursive_mutex> lock(h->device()->nodeMutex());
    int st = h->device()->writeMemory(buffer, uint64_t(address), uint64_t(length));
    // The trigger registers can be written directly too.
    if (!st)
        triggerWritten(h->device(), lock);
    return st;
}

// ---- feature files ------------------------------------------------------

namespace {
// Walks the category tree depth first and appends the names of the features it ends in, in the
// order the categories list them. A feature that two categories list is appended twice. The caller
// holds the node lock.
void collectFeatures(ArvGc* gc, const char* name, std::vector<std::string>& out, int depth)
{
    ArvGcNode* n = arv_gc_get_node(gc, name);
    // Names without a node are skipped. The depth limit ends the recursion if categories refer to
    // each other in a circle.
    if (!n || depth > 16)
        return;
    if (ARV_IS_GC_CATEGORY(n)) {
        for (const GSList* it = arv_gc_category_get_features(ARV_GC_CATEGORY(n)); it; it = it->next)
            collectFeatures(gc, static_cast<const char*>(it->data), out, depth + 1);
        return;
    }
    out.push_back(name);
}
} // namespace

// Writes the readable and writable features as name=value lines under a line with the model.
// VESK_CC_FeatureLoad compares that model with the device and refuses the file if they differ.
VESKCC_API int VESK_CC_FeatureSave(void* handle, const char* path)
{
    SIM_ENTER();
    if (!path)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    SimDevice& d = *h->device();
    std::lock_guard<std::recursive_mutex> lock(d.nodeMutex());
    ArvGc* gc = arv_device_get_genicam(d.arvDevice());
    std::vector<std::string> names;
    collectFeatures(gc, "Root", names, 0);
    std::ofstream out(path, std::ios::trunc);
    if (!out)
        return VESK_ST_BAD_PARAMETER;
    out << "# Vesk camera features\nModel=" << d.model() << "\n";
    GError* error = nullptr;
    for (const std::string& name : names) {
        ArvGcNode* n = nullptr;
        // Read-only nodes could not be loaded back, and write-only ones have no value to save, so
        // both are left out.
        if (d.accessMode(name.c_str(), &n) != VESK_AM_RW || !n)
            continue;
        std::string value;
        // Enumerations and booleans are tested before integers, as they may pass the integer test
        // too. An enumeration is saved by entry name and a boolean as 1 or 0, the forms
        // writeFeature expects.
        if (ARV_IS_GC_ENUMERATION(n)) {
            const char* s = arv_gc_enumeration_get_string_value(ARV_GC_ENUMERATION(n), &error);
            value = s ? s : "";
        } else if (ARV_IS_GC_BOOLEAN(n)) {
            value = arv_gc_boolean_get_value(ARV_GC_BOOLEAN(n), &error) ? "1" : "0";
        } else if (ARV_IS_GC_INTEGER(n)) {
            value = std::to_string(arv_gc_integer_get_value(ARV_GC_INTEGER(n), &error));
        } else if (ARV_IS_GC_FLOAT(n)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.9g", arv_gc_float_get_value(ARV_GC_FLOAT(n), &error));
            value = buf;
        } else if (ARV_IS_GC_STRING(n)) {
            const char* s = arv_gc_string_get_value(ARV_GC_STRING(n), &error);
            value = s ? s : "";
        } else {
            continue;
        }
        // A feature whose value cannot be read is left out and the save goes on. The error must be
        // cleared, or the next node would seem to have failed too.
        if (error) {
            g_clear_error(&error);
            continue;
        }
        out << name << "=" << value << "\n";
    }
    out.write(d.featureFileTrailer.data(), std::streamsize(d.featureFileTrailer.size()));
    // The stream remembers earlier failures, so this one test covers the lines written above as
    // well.
    return out ? VESK_OK : VESK_ST_UNKNOWN;
}

namespace {

// A whole number as a feature file gives it: decimal or "0x" hexadecimal,
// with a sign, nothing after it.
bool readInteger(const std::string& text, int64_t* value)
{
    // strtoll would skip leading white space by itself, so it is refused here explicitly.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
        return false;
    // strtoll sets errno on overflow but does not reset it on success, so a leftover ERANGE would
    // make a good number look too large.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 0);
    // Three refusals: a number that does not fit 64 bits, text with no digits, and text that goes
    // on after the number, such as "12abc". "0x10" is read to its end and gives 16.
    if (errno == ERANGE || end == text.c_str() || *end != '\0')
        return false;
    *value = v;
    return true;
}

bool readFloat(const std::string& text, double* value)
{
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
        return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also accepts words such as "inf" and "nan" and returns infinity on overflow; the
    // finite test turns these away.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// One line of a feature file written through the node map's own setters,
// as a client's write is: the value must be one the node takes now (type,
// range, increment, entries, access mode, availability), else it is
// refused and never reaches the device. Returns the write's status, and
// the node's kind (VESKSIM_WRITE_*) in *kind.
int writeFeature(void* handle, const std::string& name, const std::string& value, uint32_t* kind)
{
    int status = VESK_OK;
    *kind = VESKSIM_WRITE_STRING;
    enum class Kind { Enumeration, Boolean, Integer, Float, String, Other } type = Kind::Other;
    int64_t entry = 0;
    bool entryFound = false;
    {
        // This lookup's lock must end with the block. The mutex is recursive, so if it were still
        // held here, the unlock in triggerWritten would undo only the setter's own level and the
        // node lock would stay held.
        NodeRef r;
        // If the node cannot be found its kind is unknown, and the refusal is reported with the
        // string kind set above.
        if ((status = node(handle, name.c_str(), &r)))
            return status;
        if (ARV_IS_GC_ENUMERATION(r.node)) {
            type = Kind::Enumeration;
            for (const GSList* e = arv_gc_enumeration_get_entries(ARV_GC_ENUMERATION(r.node)); e;
                 e = e->next) {
                ArvGcEnumEntry* item = ARV_GC_ENUM_ENTRY(e->data);
                const char* itemName = arv_gc_feature_node_get_name(ARV_GC_FEATURE_NODE(item));
                // The text must equal the entry's name exactly, including case. A number in the
                // file matches only an entry with that number as its name.
                if (!itemName || value != itemName)
                    continue;
                GError* error = nullptr;
                entry = arv_gc_enum_entry_get_value(item, &error);
                // An entry whose value cannot be read counts as not found and ends as a range
                // error below.
                entryFound = !error;
                g_clear_error(&error);
                break;
            }
        } else if (ARV_IS_GC_BOOLEAN(r.node)) {
            type = Kind::Boolean;
        } else if (ARV_IS_GC_INTEGER(r.node)) {
            type = Kind::Integer;
        } else if (ARV_IS_GC_FLOAT(r.node)) {
            type = Kind::Float;
        } else if (ARV_IS_GC_STRING(r.node)) {
            type = Kind::String;
        }
    }
    // The setters take the node lock themselves, and give it up to tell the
    // device's handles of a trigger change.
    switch (type) {
    // Without the upper limit the cast would cut the value to 32 bits and could select another
    // entry: 4294967297 would become 1.
    case Kind::Enumeration:
        *kind = VESKSIM_WRITE_ENUMERATION;
        // An entry the enumeration does not have, or one whose value no
        // setter takes, is out of its range.
        status = entryFound && entry >= 0 && entry <= int64_t(UINT32_MAX)
            ? setEnumValue(handle, name.c_str(), unsigned(entry))
            : VESK_ST_GC_RANGE;
        break;
    case Kind::Boolean:
        *kind = VESKSIM_WRITE_BOOLEAN;
        // Only the two forms that VESK_CC_FeatureSave writes are taken; "true" is a conversion
        // error and does not reach the node.
        status = value == "1" || value == "0" ? setBoolValue(handle, name.c_str(), value == "1")
                                              : VESK_ST_GC_CONVERSION;
        break;
    case Kind::Integer: {
        *kind = VESKSIM_WRITE_INTEGER;
        int64_t v = 0;
        status = readInteger(value, &v) ? setIntValue(handle, name.c_str(), v) : VESK_ST_GC_CONVERSION;
        break;
    }
    case Kind::Float: {
        *kind = VESKSIM_WRITE_FLOAT;
        double v = 0;
        status = readFloat(value, &v) ? setFloatValue(handle, name.c_str(), float(v)) : VESK_ST_GC_CONVERSION;
        break;
    }
    case Kind::String:
        *kind = VESKSIM_WRITE_STRING;
        status = setStringValue(handle, name.c_str(), value.c_str());
        break;
    case Kind::Other:
        status = VESK_ST_GC_PROPERTY;
        break;
    }
    return status;
}

} // namespace

VESKCC_API int VESK_CC_FeatureLoad(void* handle, const char* path)
{
    SIM_ENTER();
    if (!path)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    SimDevice& d = *h->device();
    // The refusals of an earlier load are dropped before the file is opened, so if this load fails
    // early no old list is left to be taken for its own.
    d.setFeatureLoadRefusals({});
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return VESK_ST_BAD_PARAMETER;
    // Read up to one byte past the largest file taken; a path that opens
    // but cannot be read (a folder) is no feature file either.
    std::string bytes(SimFeatureFile::kMaxSize + 1, '\0');
    // A short read sets the end and fail flags, which is the normal case for a file below the
    // limit, so only bad() counts as an error here.
    in.read(&bytes[0], std::streamsize(bytes.size()));
    if (in.bad())
        return VESK_ST_BAD_PARAMETER;
    // Trims the buffer to what was read. If the extra byte was filled too, the size now exceeds
    // kMaxSize and the file is refused below.
    bytes.resize(size_t(in.gcount()));
    SimFeatureFile::Content file;
    if (bytes.size() > SimFeatureFile::kMaxSize || !SimFeatureFile::parse(bytes, &file))
        return VESK_ST_BAD_PARAMETER;
    // Checked before the first write, so a file for another model changes nothing on the device.
    if (file.model != d.model())
        return VESK_ST_VERSION;

    // Two rounds: a value may depend on one set later in the file (an
    // offset on the width, a feature made available by a mode).
    struct Pending {
        // Points into file.entries, so that vector must neither change nor go away while entries
        // are pending.
        const SimFeatureFile::Entry* entry;
        int status;
        uint32_t kind;
    };
    std::vector<Pending> pending;
    for (const SimFeatureFile::Entry& e : file.entries)
        pending.push_back(Pending { &e, VESK_OK, VESKSIM_WRITE_STRING });
    // If the width is 1000 of 1000 and the file sets the offset to 200 before the width to 800,
    // the offset has no room in round one and is refused, the width is taken, and round two sets
    // the offset. The loop ends early once nothing is pending.
    for (int round = 0; round < 2 && !pending.empty(); ++round) {
        std::vector<Pending> refused;
        for (Pending& p : pending) {
            // The internal setters are used and not the exported calls, so these writes do not
            // pass through noteWrite; only the refusals left at the end are reported.
            p.status = writeFeature(handle, p.entry->name, p.entry->value, &p.kind);
            if (p.status != VESK_OK)
                refused.push_back(p);
        }
        // Refused entries keep the order of the file, so the first one left after the last round
        // is also the first in the file.
        pending.swap(refused);
    }

    // What the camera did not take is told, and the load fails with the
    // first refusal's status.
    std::vector<VESKSIM_NODE_WRITE> refusals;
    for (const Pending& p : pending) {
        VESKSIM_NODE_WRITE w {};
        copyText(w.strNode, sizeof w.strNode, p.entry->name);
        copyText(w.strValue, sizeof w.strValue, p.entry->value);
        w.nKind = p.kind;
        w.nStatus = p.status;
        refusals.push_back(w);
        std::fprintf(stderr, "VeskCameraControl: %s: feature file %s: %s=%s not set (0x%08x)\n",
            d.serial().c_str(), path, p.entry->name.c_str(), p.entry->value.c_str(), unsigned(p.status));
    }
    d.setFeatureLoadRefusals(std::move(refusals));
    // There is no rollback: values that were taken stay set even when the load as a whole fails.
    return pending.empty() ? VESK_OK : pending.front().status;
}

VESKCC_API int VESK_CC_FileAccessRead(void* handle, VESK_CC_FILE_ACCESS* req)
{
    SIM_ENTER();
    if (!req || !req->pUserFileName || !req->pDevFileName)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    // The device is handed the handle's own counters, which VESK_CC_GetFileAccessProgress reads.
    // Progress therefore belongs to the handle that made the transfer, not to the device.
    return h->device()->fileRead(req->pUserFileName, req->pDevFileName, &h->fileDone, &h->fileTotal);
}

VESKCC_API int VESK_CC_FileAccessWrite(void* handle, VESK_CC_FILE_ACCESS* req)
{
    SIM_ENTER();
    if (!req || !req->pUserFileName || !req->pDevFileName)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    if (h->accessMode == VESK_ACCESS_MONITOR)
        return VESK_ST_GIGE_ACCESS;
    return h->device()->fileWrite(req->pUserFileName, req->pDevFileName, &h->fileDone, &h->fileTotal);
}

VESKCC_API int VESK_CC_GetFileAccessProgress(void* handle, VESK_CC_FILE_ACCESS_PROGRESS* progress)
{
    SIM_ENTER();
    if (!progress)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    progress->nCompleted = h->fileDone;
    progress->nTotal = h->fileTotal;
    return VESK_OK;
}

// ---- transport ----------------------------------------------------------

namespace {
// The handle is checked before the transport, so a closed handle gets the call-order status even
// if its transport would not fit either.
int transportHandle(void* handle, unsigned transport, std::shared_ptr<SimHandle>* h)
{
    if (int st = openHandle(handle, h))
        return st;
    return (*h)->device()->transport() == transport ? VESK_OK : VESK_ST_UNSUPPORTED;
}

// A Camera Link camera's serial port answers on a handle that was only
// created: the baud rate is set up before anything opens the camera.
int serialPortHandle(void* handle, std::shared_ptr<SimHandle>* h)
{
    *h = rt().handle(handle);
    if (!*h)
        return VESK_ST_BAD_HANDLE;
    if (!(*h)->device()->plugged())
        return unpluggedStatus(*(*h)->device());
    return (*h)->device()->transport() == VESK_TL_CAMERALINK ? VESK_OK : VESK_ST_UNSUPPORTED;
}
} // namespace

// Generates a getter for one transport setting. The member is a field of SimHandle, so each handle
// has its own value, and reading it needs an open handle on a device of the named transport.
#define TRANSPORT_GET(fn, transport, member)                                                                 \
    VESKCC_API int fn(void* handle, unsigned int* out)                                                       \
    {                                                                                                        \
        SIM_ENTER();                                                                                         \
        if (!out)                                                                                            \
            return VESK_ST_BAD_PARAMETER;                                                                    \
        std::shared_ptr<SimHandle> h;                                                                        \
        if (int st = transportHandle(handle, transport, &h))                                                 \
            return st;                                                                                       \
        *out = h->member;                                                                                    \
        return VESK_OK;                                                                                      \
    }
// Generates the matching setter. Both limits are accepted values, and a value outside them leaves
// the stored one as it was. The handle and transport are checked before the value.
#define TRANSPORT_SET(fn, transport, member, lo, hi)                                                         \
    VESKCC_API int fn(void* handle, unsigned int value)                                                      \
    {                                                                                                        \
        SIM_ENTER();                                                                                         \
        std::shared_ptr<SimHandle> h;                                                                        \
        if (int st = transportHandle(handle, transport, &h))                                                 \
            return st;                                                                                       \
        if (value < (lo) || value > (hi))                                                                    \
            return VESK_ST_BAD_PARAMETER;                                                                    \
        h->member = value;                                                                                   \
        return VESK_OK;                                                                                      \
    }

// The limits of the transfer size are 1024 and 67108864.
TRANSPORT_SET(VESK_USB_SetTransferSize, VESK_TL_USB3, usbTransferSize, 0x400u, 0x4000000u)
TRANSPORT_GET(VESK_USB_GetTransferSize, VESK_TL_USB3, usbTransferSize)
TRANSPORT_SET(VESK_USB_SetTransferWays, VESK_TL_USB3, usbTransferWays, 1u, 256u)
TRANSPORT_GET(VESK_USB_GetTransferWays, VESK_TL_USB3, usbTransferWays)
TRANSPORT_SET(VESK_GIGE_SetGvcpTimeout, VESK_TL_GIGE, gvcpTimeout, 1u, 10000u)
TRANSPORT_GET(VESK_GIGE_GetGvcpTimeout, VESK_TL_GIGE, gvcpTimeout)
TRANSPORT_SET(VESK_GIGE_SetRetryGvcpTimes, VESK_TL_GIGE, gvcpRetries, 1u, 100u)
TRANSPORT_GET(VESK_GIGE_GetRetryGvcpTimes, VESK_TL_GIGE, gvcpRetries)
TRANSPORT_SET(VESK_GIGE_SetGvspTimeout, VESK_TL_GIGE, gvspTimeout, 10u, 10000u)
TRANSPORT_GET(VESK_GIGE_GetGvspTimeout, VESK_TL_GIGE, gvspTimeout)

VESKCC_API int VESK_GIGE_SetResend(
    void* handle, unsigned int enable, unsigned int maxPercent, unsigned int timeout)
{
    SIM_ENTER();
    std::shared_ptr<SimHandle> h;
    if (int st = transportHandle(handle, VESK_TL_GIGE, &h))
        return st;
    // The three values are checked together before the first is stored, so a refused call changes
    // none of them.
    if (enable > 1 || maxPercent > 100 || timeout > 10000)
        return VESK_ST_BAD_PARAMETER;
    h->resendEnable = enable;
    h->resendPercent = maxPercent;
    h->resendTimeout = timeout;
    return VESK_OK;
}

VESKCC_API int VESK_GIGE_SetTransmissionType(void* handle, VESK_TRANSMISSION_TYPE* type)
{
    SIM_ENTER();
    if (!type)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = transportHandle(handle, VESK_TL_GIGE, &h))
        return st;
    if (type->enTransmissionType != VESK_TRANSTYPE_UNICAST
        && type->enTransmissionType != VESK_TRANSTYPE_MULTICAST
        && type->enTransmissionType != VESK_TRANSTYPE_MULTICAST_NO_RECEIVE)
        return VESK_ST_BAD_PARAMETER;
    if (type->enTransmissionType != VESK_TRANSTYPE_UNICAST && (type->nDestIp >> 28) != 0xE)
        return VESK_ST_BAD_PARAMETER; // a multicast group is 224.0.0.0/4
    h->transmission = *type;
    return VESK_OK;
}

VESKCC_API int VESK_CAML_SetDeviceBauderate(void* handle, unsigned int baud)
{
    SIM_ENTER();
    std::shared_ptr<SimHandle> h;
    if (int st = serialPortHandle(handle, &h))
        return st;
    return h->device()->setBaudrate(baud);
}

VESKCC_API int VESK_CAML_GetDeviceBauderate(void* handle, unsigned int* baud)
{
    SIM_ENTER();
    if (!baud)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = serialPortHandle(handle, &h))
        return st;
    *baud = h->device()->baudrate();
    return VESK_OK;
}

VESKCC_API int VESK_CAML_GetSupportBauderates(void* handle, unsigned int* bauds)
{
    SIM_ENTER();
    if (!bauds)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = serialPortHandle(handle, &h))
        return st;
    *bauds = h->device()->supportedBaudrates();
    return VESK_OK;
}

namespace {

// The statistics a device answers: its own transport, or for a GenTL device
// the transport layer its producer names.
bool answersMatchType(const SimDevice& device, unsigned type)
{
    unsigned transport = device.transport();
    if (device.kind() != SimDevice::Camera) {
        std::string tl = device.tlType();
        // toupper is undefined for negative arguments, hence the detour over unsigned char. The
        // folding lets a producer name its layer in either case.
        for (char& c : tl)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        // Other layers give 0, which equals neither transport below, so such a device answers
        // neither kind of statistics.
        transport = tl == "GEV" ? VESK_TL_GIGE : tl == "U3V" ? VESK_TL_USB3 : 0;
    }
    // Any type that is not the network one is treated as USB, so the caller has to rule out
    // unknown types first, as VESK_CC_GetAllMatchInfo does.
    return type == VESK_MATCH_TYPE_NET_DETECT ? transport == VESK_TL_GIGE : transport == VESK_TL_USB3;
}

} // namespace

VESKCC_API int VESK_CC_GetAllMatchInfo(void* handle, VESK_ALL_MATCH_INFO* info)
{
    SIM_ENTER();
    if (!info || !info->pInfo)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    if (info->nType != VESK_MATCH_TYPE_NET_DETECT && info->nType != VESK_MATCH_TYPE_USB_DETECT)
        return VESK_ST_BAD_PARAMETER;
    if (!answersMatchType(*h->device(), info->nType))
        return VESK_ST_UNSUPPORTED;
    const bool net = info->nType == VESK_MATCH_TYPE_NET_DETECT;
    // The network record is 8 + 8 + 4 + 4 + 8 + 8 = 40 bytes. The USB one fills 16 of its 24
    // bytes, and the rest stays zero from the memset.
    const unsigned size = net ? 40 : 24;
    if (info->nInfoSize < size)
        return VESK_ST_OUTPUT_BUFFER_SMALL;
    uint8_t* p = static_cast<uint8_t*>(info->pInfo);
    int64_t bytes = int64_t(h->bytesReceived.load());
    uint32_t frames = uint32_t(h->framesReceived.load());
    VESKSIM_TRANSPORT_COUNTERS c {};
    // Without scripted counters c stays zero, so no losses or resends are reported. The byte count
    // comes from the handle unless the script sets its flag; the frame count is always the
    // handle's own.
    const bool scripted = h->device()->nextCounters(&c);
    if (scripted && (c.nFlags & VESKSIM_COUNT_BYTES))
        bytes = c.nBytesReceived;
    std::memset(p, 0, size);
    // The fields are copied by offset, because the client's buffer comes as an untyped pointer
    // with no promise about its alignment.
    std::memcpy(p, &bytes, 8);
    if (net) {
        std::memcpy(p + 8, &c.nPacketsLost, 8);
        std::memcpy(p + 16, &c.nFramesLost, 4);
        std::memcpy(p + 20, &frames, 4);
        std::memcpy(p + 24, &c.nPacketsResendRequested, 8);
        std::memcpy(p + 32, &c.nPacketsResent, 8);
    } else {
        std::memcpy(p + 8, &frames, 4);
        std::memcpy(p + 12, &c.nUsbErrorFrames, 4);
    }
    return VESK_OK;
}

VESKCC_API int VESK_CC_GetOptimalPacketSize(void* handle)
{
    SIM_ENTER();
    std::shared_ptr<SimHandle> h;
    if (int st = transportHandle(handle, VESK_TL_GIGE, &h))
        return st;
    // On success the packet size itself is returned and not VESK_OK, so callers have to tell it
    // from a status.
    return int(h->device()->packetSize());
}

static int issueAction(VESK_ACTION_CMD_INFO* cmd, VESK_ACTION_CMD_RESULT_LIST* results);

VESKCC_API int VESK_GIGE_IssueActionCommand(VESK_ACTION_CMD_INFO* cmd, VESK_ACTION_CMD_RESULT_LIST* results)
{
    SIM_ENTER();
    if (!cmd || !results)
        return VESK_ST_BAD_PARAMETER;
    // Every command that gets here is logged with what the call returns.
    VESKSIM_ACTION_RECORD logged {};
    logged.nDeviceKey = cmd->nDeviceKey;
    logged.nGroupKey = cmd->nGroupKey;
    logged.nGroupMask = cmd->nGroupMask;
    logged.bActionTimeEnable = cmd->bActionTimeEnable;
    logged.nActionTime = cmd->nActionTime;
    if (cmd->pBroadcastAddress)
        std::snprintf(
            logged.strBroadcastAddress, sizeof logged.strBroadcastAddress, "%s", cmd->pBroadcastAddress);
    logged.bSpecialNetEnable = cmd->bSpecialNetEnable;
    if (cmd->bSpecialNetEnable && cmd->pSpecialNetAddress)
        std::snprintf(
            logged.strSpecialNetAddress, sizeof logged.strSpecialNetAddress, "%s", cmd->pSpecialNetAddress);
    logged.nTimeOut = cmd->nTimeOut;
    const int status = issueAction(cmd, results);
    logged.nStatus = status;
    // The result list is read only on success: issueAction clears it after its argument checks, so
    // after a refusal it still holds whatever the caller left in it.
    logged.nAnswers = status == VESK_OK ? results->nNumResults : 0;
    rt().logAction(logged);
    return status;
}

// Delivers an action command to the virtual GigE cameras it reaches. Finding none, or none whose
// keys match, is still VESK_OK, with an empty result list.
static int issueAction(VESK_ACTION_CMD_INFO* cmd, VESK_ACTION_CMD_RESULT_LIST* results)
{
    if (!cmd->pBroadcastAddress)
        return VESK_ST_BAD_PARAMETER;
    uint32_t target = 0;
    if (std::strcmp(cmd->pBroadcastAddress, "255.255.255.255") == 0)
        target = 0xFFFFFFFFu;
    else
        target = SimIni::parseIp(cmd->pBroadcastAddress);
    if (target == 0)
        return VESK_ST_BAD_PARAMETER;
    uint32_t viaInterface = 0;
    if (cmd->bSpecialNetEnable) {
        if (!cmd->pSpecialNetAddress || !(viaInterface = SimIni::parseIp(cmd->pSpecialNetAddress)))
            return VESK_ST_BAD_PARAMETER;
    }
    std::memset(results, 0, sizeof *results);
    // Only the virtual devices hear it: nothing goes onto a network.
    for (auto& d : rt().cameras()) {
        if (d->transport() != VESK_TL_GIGE || !d->plugged())
            continue;
        uint32_t ip = d->ip(), mask = d->mask();
        bool reached = target == 0xFFFFFFFFu || target == ((ip & mask) | ~mask);
        if (viaInterface) {
            VESK_CC_DEVICE_INFO r = d->record();
            // When an interface is chosen, the camera must hang on exactly that one, and the
            // interface must share the camera's subnet.
            reached = reached && (r.SpecialInfo.stGigEInfo.nHostInterfaceIp & mask) == (ip & mask)
                && viaInterface == r.SpecialInfo.stGigEInfo.nHostInterfaceIp;
        }
        if (!reached || !d->actionMatches(cmd->nDeviceKey, cmd->nGroupKey, cmd->nGroupMask))
            continue;
        d->countAction();
        // A timeout of 0 asks for no answers: the cameras still count the action, but the list
        // stays empty. Once the list is full, further cameras still act without being listed.
        if (cmd->nTimeOut > 0 && results->nNumResults < VESK_MAX_ACTION_RESULTS) {
            VESK_ACTION_CMD_RESULT& res = results->stResults[results->nNumResults++];
            in_addr a {};
            // The device's address is in host order, while inet_ntop expects network order.
            a.s_addr = htonl(ip);
            inet_ntop(AF_INET, &a, res.strDeviceAddress, sizeof res.strDeviceAddress);
            res.nStatus = VESK_OK;
        }
    }
    return VESK_OK;
}

// ---- callbacks ----------------------------------------------------------

VESKCC_API int VESK_CC_RegisterExceptionCallBack(void* handle, VESK_CC_EXCEPTION_CALLBACK cb, void* user)
{
    SIM_ENTER();
    // The exception callback can be registered before the device is opened, unlike the event
    // callback below, which needs an open handle.
    std::shared_ptr<SimHandle> h = rt().handle(handle);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    std::lock_guard<std::mutex> lock(h->mutex());
    h->exceptionCallback = cb;
    // A null callback unregisters, and the user pointer is dropped along with it.
    h->exceptionUser = cb ? user : nullptr;
    return VESK_OK;
}

VESKCC_API int VESK_CC_RegisterAllEventCallBack(void* handle, VESK_CC_EVENT_CALLBACK cb, void* user)
{
    SIM_ENTER();
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    std::lock_guard<std::mutex> lock(h->mutex());
    h->eventCallback = cb;
    h->eventUser = cb ? user : nullptr;
    return VESK_OK;
}

// ---- misc ---------------------------------------------------------------

VESKCC_API int VESK_CC_HB_Decode(void* handle, VESK_CC_HB_DECODE_PARAM* p)
{
    SIM_ENTER();
    if (!p || !p->pSrcBuf)
        return VESK_ST_BAD_PARAMETER;
    // The handle only has to exist: decoding works on the caller's buffers and needs no open or
    // reachable device.
    if (!rt().handle(handle))
        return VESK_ST_BAD_HANDLE;
    SimHbCodec::Header head {};
    size_t needed = 0;
    int st = SimHbCodec::decode(p->pSrcBuf, p->nSrcLen, p->pDstBuf, p->nDstBufSize, &head, &needed);
    // The size needed is passed back in nDstBufLen, so the client can enlarge its buffer and call
    // again. The other output fields are left alone.
    if (st == VESK_ST_OUTPUT_BUFFER_SMALL) {
        p->nDstBufLen = uint32_t(needed);
        return st;
    }
    if (st)
        return st;
    p->nWidth = head.width;
    p->nHeight = head.height;
    p->nDstBufLen = head.rawLength;
    p->enDstPixelType = head.pixelType;
    p->stFrameSpecInfo = head.spec;
    return VESK_OK;
}

VESKCC_API int VESK_CC_ReadDebugInfo(void* handle, int kind, char* buffer, unsigned int size)
{
    SIM_ENTER();
    if (!buffer || size == 0)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    if (kind < 0 || kind > 2)
        return VESK_ST_BAD_PARAMETER;
    SimDevice& d = *h->device();
    std::ostringstream text;
    text << "model=" << d.model() << ";serial=" << d.serial() << ";kind=" << kind
         << ";frames=" << h->framesReceived.load() << ";uptime_ms=0";
    std::string t = text.str();
    // The terminator counts: a text of 50 characters needs a buffer of 51. A smaller buffer gets
    // nothing, not a shortened text.
    if (t.size() + 1 > size)
        return VESK_ST_OUTPUT_BUFFER_SMALL;
    std::memcpy(buffer, t.c_str(), t.size() + 1);
    return VESK_OK;
}

VESKCC_API int VESK_CC_SetISPEnable(void* handle, unsigned int enable)
{
    SIM_ENTER();
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    if (enable > 1)
        return VESK_ST_BAD_PARAMETER;
    h->ispEnabled = enable != 0;
    return VESK_OK;
}

VESKCC_API int VESK_CC_GetBoardDeviceType(void* handle, VESK_CC_BOARD_TYPE* type)
{
    SIM_ENTER();
    if (!type)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    if (h->device()->kind() == SimDevice::Camera)
        return VESK_ST_UNSUPPORTED;
    // Board kinds: 1 CoaXPress grabber, 2 Camera Link grabber.
    type->nCurValue = h->device()->isCxp() ? 1 : 2;
    type->nMin = 1;
    type->nMax = 2;
    type->nInc = 1;
    return VESK_OK;
}

VESKCC_API int VESK_CC_LocalUpgrade(void* handle, const void* path)
{
    SIM_ENTER();
    if (!path)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    if (h->accessMode == VESK_ACCESS_MONITOR)
        return VESK_ST_GIGE_ACCESS;
    return h->device()->startUpgrade(static_cast<const char*>(path));
}

VESKCC_API int VESK_CC_GetUpgradeProcess(void* handle, unsigned int* percent)
{
    SIM_ENTER();
    if (!percent)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    return h->device()->upgradeProgress(percent);
}

// ---- grabbing -----------------------------------------------------------

VESKCC_API int VESK_CC_StartGrabbing(void* handle)
{
    SIM_ENTER();
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    if (h->isInterface() || h->upgradeOnly)
        return VESK_ST_UNSUPPORTED;
    // One handle per device may grab at a time, so a second one gets the busy status. The handle
    // itself is left out of the test; a repeated start on it is for startGrabbing to judge.
    for (auto& other : rt().handlesOf(h->device().get()))
        if (other != h && other->grabbing())
            return VESK_ST_GIGE_BUSY;
    int st = h->startGrabbing();
    // The event's own status is ignored, so a start succeeds even if no callback is registered or
    // this event is switched off.
    if (!st && h->device()->intValue("EventNotification", 0))
        veskSimFireEvent(h->device(), "AcquisitionStart", 0x9000, false);
    return st;
}

VESKCC_API int VESK_CC_StopGrabbing(void* handle)
{
    SIM_ENTER();
    // Looked up without the open and plugged checks, so a grab can still be ended after the device
    // has been unplugged.
    std::shared_ptr<SimHandle> h = rt().handle(handle);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    int st = h->stopGrabbing();
    if (!st && h->device()->intValue("EventNotification", 0))
        veskSimFireEvent(h->device(), "AcquisitionEnd", 0x9001, false);
    return st;
}

VESKCC_API int VESK_CC_SetThrowAbnormalImage(void* handle, bool drop)
{
    SIM_ENTER();
    std::shared_ptr<SimHandle> h = rt().handle(handle);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    h->setThrowAbnormal(drop);
    return VESK_OK;
}

VESKCC_API int VESK_CC_SetImageNodeNum(void* handle, unsigned int n)
{
    SIM_ENTER();
    std::shared_ptr<SimHandle> h = rt().handle(handle);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    if (n < 1 || n > 256)
        return VESK_ST_BAD_PARAMETER;
    h->setNodeNum(n);
    return VESK_OK;
}

VESKCC_API int VESK_CC_GetImageBuffer(void* handle, void* frame, int ms)
{
    SIM_ENTER();
    if (!frame)
        return VESK_ST_BAD_PARAMETER;
    std::shared_ptr<SimHandle> h;
    if (int st = openHandle(handle, &h))
        return st;
    SimDevice& d = *h->device();
    // Takes one from the device's count of calls that are to time out and returns at once, without
    // waiting ms. With the count at 2, the next two calls on any handle of the device get
    // VESK_ST_NO_DATA and the third asks for a frame. A failed exchange reloads the count, so two
    // threads never use up the same one and it cannot drop below zero.
    for (unsigned t = d.timeoutImages; t > 0; t = d.timeoutImages)
        if (d.timeoutImages.compare_exchange_weak(t, t - 1))
            return VESK_ST_NO_DATA;
    return h->getImage(static_cast<VESK_CC_FRAME_OUT*>(frame), ms);
}

VESKCC_API int VESK_CC_FreeImageBuffer(void* handle, void* frame)
{
    SIM_ENTER();
    if (!frame)
        return VESK_ST_BAD_PARAMETER;
    // No open or plugged check here either, so a client can give back a buffer it still holds
    // after the device was closed or lost.
    std::shared_ptr<SimHandle> h = rt().handle(handle);
    if (!h)
        return VESK_ST_BAD_HANDLE;
    return h->freeImage(static_cast<VESK_CC_FRAME_OUT*>(frame));
}

} // extern "C"
