// Test control of the virtual devices.
#include "VeskCameraSim.h"

#include <cstring>

#include "SimRuntime.h"
#include "SimScene3D.h"

void veskSimDeliverException(const std::shared_ptr<SimDevice>& device, unsigned msg);
int veskSimFireEvent(
    const std::shared_ptr<SimDevice>& device, const std::string& name, unsigned short id, bool force);

namespace {
SimRuntime& rt()
{
    return SimRuntime::instance();
}
std::shared_ptr<SimDevice> device(const char* serial)
{
    return serial ? rt().findSerial(serial) : nullptr;
}
} // namespace

extern "C" {

VESKSIM_API int VeskSim_LoadConfig(const char* path)
{
    return rt().load(path);
}

VESKSIM_API const char* VeskSim_ConfigPath(void)
{
    static thread_local std::string path;
    path = rt().configPath();
    return path.c_str();
}

VESKSIM_API int VeskSim_InjectFault(const char* function, int status, int mode, unsigned int n)
{
    return function ? rt().injectFault(function, status, mode, n) : VESK_ST_BAD_PARAMETER;
}

VESKSIM_API void VeskSim_ClearFaults(void)
{
    rt().clearFaults();
}

VESKSIM_API int VeskSim_SetLatency(const char* function, unsigned int ms)
{
    if (!function)
        return VESK_ST_BAD_PARAMETER;
    rt().setLatency(function, ms);
    return VESK_OK;
}

VESKSIM_API int VeskSim_TimeoutImages(const char* serial, unsigned int count)
{
    auto d = device(serial);
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    d->timeoutImages = count;
    return VESK_OK;
}

VESKSIM_API uint64_t VeskSim_CallCount(const char* function)
{
    return function ? rt().callCount(function) : 0;
}

VESKSIM_API void VeskSim_ResetCallCounts(void)
{
    rt().resetCounts();
}

VESKSIM_API int VeskSim_Unplug(const char* serial)
{
    auto d = device(serial);
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    if (!d->plugged())
        return VESK_OK;
    d->setPlugged(false);
    for (auto& h : rt().handlesOf(d.get())) {
        if (h->grabbing())
            h->stopGrabbing();
    }
    veskSimDeliverException(d, VESK_EXCEPTION_DEV_DISCONNECT);
    return VESK_OK;
}

VESKSIM_API int VeskSim_Replug(const char* serial)
{
    auto d = device(serial);
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    d->setPlugged(true);
    return VESK_OK;
}

VESKSIM_API int VeskSim_FireEvent(const char* serial, const char* name, unsigned short id, int force)
{
    auto d = device(serial);
    if (!d || !name)
        return VESK_ST_BAD_PARAMETER;
    return veskSimFireEvent(d, name, id, force != 0);
}

VESKSIM_API int VeskSim_FireException(const char* serial, unsigned int msgType)
{
    auto d = device(serial);
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    veskSimDeliverException(d, msgType);
    return VESK_OK;
}

VESKSIM_API int VeskSim_SetFeatureFileTrailer(const char* serial, const void* bytes, unsigned int length)
{
    auto d = device(serial);
    if (!d || (length && !bytes))
        return VESK_ST_BAD_PARAMETER;
    std::lock_guard<std::recursive_mutex> lock(d->nodeMutex());
    d->featureFileTrailer.assign(static_cast<const char*>(bytes), length);
    return VESK_OK;
}

VESKSIM_API int VeskSim_SetExtendedSize(const char* serial, int on)
{
    auto d = device(serial);
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    d->extendedSize = on != 0;
    return VESK_OK;
}

VESKSIM_API int VeskSim_SetFramePadding(const char* serial, unsigned int bytes)
{
    auto d = device(serial);
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    d->framePadding = bytes;
    return VESK_OK;
}

VESKSIM_API int VeskSim_GetCxpPacket(
    const char* serial, unsigned int index, void* buf, unsigned int size, unsigned int* length)
{
    auto d = device(serial);
    if (!d || !d->isCxp() || !length)
        return VESK_ST_BAD_PARAMETER;
    std::vector<uint8_t> packet;
    if (!d->cxpPacketAt(index, &packet))
        return VESK_ST_NO_DATA;
    *length = unsigned(packet.size());
    if (!buf || size < packet.size())
        return VESK_ST_OUTPUT_BUFFER_SMALL;
    std::memcpy(buf, packet.data(), packet.size());
    return VESK_OK;
}

VESKSIM_API void VeskSim_FlushEvents(void)
{
    rt().flush();
}

VESKSIM_API int VeskSim_SetCxpScript(const char* serial, const char* script)
{
    auto d = device(serial);
    if (!d || !d->isCxp())
        return VESK_ST_BAD_PARAMETER;
    d->setCxpScript(script ? script : "");
    return VESK_OK;
}

VESKSIM_API int VeskSim_SetUpgradeScript(const char* serial, const char* script)
{
    auto d = device(serial);
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    return d->setUpgradeScript(script ? script : "") ? VESK_OK : VESK_ST_BAD_PARAMETER;
}

VESKSIM_API uint32_t VeskSim_NodeWriteCount(const char* serial)
{
    auto d = device(serial);
    return d ? uint32_t(d->writeCount()) : 0u;
}

VESKSIM_API int VeskSim_NodeWriteEntry(const char* serial, uint32_t index, VESKSIM_NODE_WRITE* out)
{
    auto d = device(serial);
    if (!d || !out)
        return VESK_ST_BAD_PARAMETER;
    return d->writeAt(index, out) ? VESK_OK : VESK_ST_BAD_PARAMETER;
}

VESKSIM_API int VeskSim_ClearNodeWrites(const char* serial)
{
    auto d = device(serial);
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    d->clearWrites();
    return VESK_OK;
}

VESKSIM_API uint32_t VeskSim_FeatureLoadRefusalCount(const char* serial)
{
    auto d = device(serial);
    return d ? uint32_t(d->featureLoadRefusalCount()) : 0u;
}

VESKSIM_API int VeskSim_FeatureLoadRefusal(const char* serial, uint32_t index, VESKSIM_NODE_WRITE* out)
{
    auto d = device(serial);
    if (!d || !out)
        return VESK_ST_BAD_PARAMETER;
    return d->featureLoadRefusalAt(index, out) ? VESK_OK : VESK_ST_BAD_PARAMETER;
}

VESKSIM_API int VeskSim_ThermalRegions(const char* serial, VESKSIM_THERMAL_REGION* out, unsigned int room)
{
    auto d = device(serial);
    if (!d)
        return -1;
    std::vector<VESKSIM_THERMAL_REGION> regions;
    if (!d->thermalRegions(&regions))
        return 0;
    for (size_t i = 0; out && i < regions.size() && i < room; ++i)
        out[i] = regions[i];
    return int(regions.size());
}

VESKSIM_API unsigned int VeskSim_HandleCount(const char* serial)
{
    auto d = device(serial);
    return d ? unsigned(rt().handlesOf(d.get()).size()) : 0u;
}

VESKSIM_API int VeskSim_GetTransportSettings(const char* serial, VESKSIM_TRANSPORT_SETTINGS* out)
{
    auto d = device(serial);
    if (!d || !out)
        return VESK_ST_BAD_PARAMETER;
    for (auto& h : rt().handlesOf(d.get())) {
        std::lock_guard<std::mutex> lock(h->mutex());
        if (!h->opened || h->isInterface())
            continue;
        std::memset(out, 0, sizeof *out);
        out->nGvcpTimeout = h->gvcpTimeout;
        out->nGvcpRetries = h->gvcpRetries;
        out->nGvspTimeout = h->gvspTimeout;
        out->nTransmissionType = h->transmission.enTransmissionType;
        out->nDestIp = h->transmission.nDestIp;
        out->nDestPort = h->transmission.nDestPort;
        return VESK_OK;
    }
    return VESK_ST_NO_DATA;
}

VESKSIM_API int VeskSim_GetCxpInfo(const char* serial, VESKSIM_CXP_INFO* info)
{
    auto d = device(serial);
    if (!d || !d->isCxp() || !info)
        return VESK_ST_BAD_PARAMETER;
    *info = d->cxpInfo();
    return VESK_OK;
}

VESKSIM_API int VeskSim_PushTransportCounters(const char* serial, const VESKSIM_TRANSPORT_COUNTERS* counters)
{
    auto d = device(serial);
    if (!d || !counters)
        return VESK_ST_BAD_PARAMETER;
    d->pushCounters(*counters);
    return VESK_OK;
}

VESKSIM_API int VeskSim_ClearTransportCounters(const char* serial)
{
    auto d = device(serial);
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    d->clearCounters();
    return VESK_OK;
}

VESKSIM_API unsigned int VeskSim_DiscoveryMode(void)
{
    return rt().discoveryMode.load();
}

VESKSIM_API uint32_t VeskSim_ActionCount(const char* serial)
{
    auto d = device(serial);
    return d ? d->actionCount() : 0;
}

VESKSIM_API uint32_t VeskSim_ActionLogCount(void)
{
    return static_cast<uint32_t>(rt().actionLog().size());
}

VESKSIM_API int VeskSim_ActionLogEntry(uint32_t index, VESKSIM_ACTION_RECORD* out)
{
    const std::vector<VESKSIM_ACTION_RECORD> log = rt().actionLog();
    if (!out || index >= log.size())
        return VESK_ST_BAD_PARAMETER;
    *out = log[index];
    return VESK_OK;
}

VESKSIM_API void VeskSim_ClearActionLog(void)
{
    rt().clearActionLog();
}

VESKSIM_API void VeskSim_SetUpgradeDuration(unsigned int ms)
{
    SimDevice::setUpgradeDuration(ms);
}

VESKSIM_API void VeskSim_SetFileAccessPace(unsigned int bytes, unsigned int ms)
{
    SimDevice::setFilePace(bytes, ms);
}

VESKSIM_API int VeskSim_StreamCounts(const char* serial, uint64_t* sent, uint64_t* unsent)
{
    auto d = device(serial);
    if (!d)
        return VESK_ST_BAD_PARAMETER;
    uint64_t filled = 0, missed = 0;
    for (auto& h : rt().handlesOf(d.get())) {
        uint64_t f = 0, m = 0;
        if (h->streamCounts(&f, &m)) {
            filled += f;
            missed += m;
        }
    }
    if (sent)
        *sent = filled;
    if (unsent)
        *unsent = missed;
    return VESK_OK;
}

VESKSIM_API int VeskSim_DeviceStorePath(const char* serial, char* buf, unsigned int size)
{
    auto d = device(serial);
    if (!d || !buf)
        return VESK_ST_BAD_PARAMETER;
    std::string p = d->storeFolder();
    if (p.size() + 1 > size)
        return VESK_ST_OUTPUT_BUFFER_SMALL;
    std::memcpy(buf, p.c_str(), p.size() + 1);
    return VESK_OK;
}

VESKSIM_API int VeskSim_Scene3DHeight(
    unsigned int x, unsigned int y, unsigned int width, unsigned int height, int32_t* micrometres)
{
    if (!micrometres || x >= width || y >= height)
        return 0;
    return SimScene3D::height(x, y, width, height, micrometres) ? 1 : 0;
}

} // extern "C"
