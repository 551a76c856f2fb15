/*
 * Holds the process-wide state of the simulated SDK: cameras, producers, open handles, fault and
 * latency rules, call counts and the action log. The configuration loads on first use or on
 * request, and a load discards what came before. The recursive m_mutex guards most of this state,
 * while the action log and the two background queues have mutexes of their own. Callers receive
 * shared pointers, so a device or handle outlives its removal from the tables while someone still
 * uses it. One detached thread runs posted tasks and another drops GObject references, each
 * started at first need.
 */
#include "SimRuntime.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

SimRuntime& SimRuntime::instance()
{
    // Never destroyed: callbacks may still run while the process exits.
    static SimRuntime* s_runtime = new SimRuntime();
    return *s_runtime;
}

SimRuntime::SimRuntime() = default;

namespace {
std::string libraryFolder()
{
    // dladdr names the loaded module that contains this function, so the folder is that of the
    // library itself when it is linked as a shared object, not the working directory.
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&SimRuntime::instance), &info) && info.dli_fname) {
        std::string path = info.dli_fname;
        size_t slash = path.find_last_of('/');
        if (slash != std::string::npos)
            return path.substr(0, slash);
    }
    return ".";
}

bool fileExists(const std::string& path)
{
    return access(path.c_str(), R_OK) == 0;
}

std::string defaultConfig()
{
    const char* env = std::getenv("VESK_SIM_CONFIG");
    if (env && *env)
        return env;
    std::string folder = libraryFolder();
    for (const std::string& candidate :
        { folder + "/vesksim/default.ini", folder + "/../vesksim/default.ini" })
        if (fileExists(candidate))
            return candidate;
    // With no candidate readable, the first path is still returned, so the load fails and
    // configPath tells where a file was expected.
    return folder + "/vesksim/default.ini";
}

std::string dataFolder()
{
    const char* env = std::getenv("VESK_SIM_DATA_DIR");
    if (env && *env)
        return env;
    const char* root = std::getenv("TARVO_DATA_ROOT");
    if (root && *root)
        return std::string(root) + "/vesksim-store";
    const char* tmp = std::getenv("TMPDIR");
    // The user id keeps the stores of different users apart in a shared temporary folder.
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/vesksim-store-" + std::to_string(getuid());
}

// A camera whose GenICam file cannot be read would list and then fail at
// opening with a generic error: it is named here, with the path, and left
// out of every enumeration.
bool listable(const SimDevice& device, const std::string& source)
{
    if (!device.xmlMissing())
        return true;
    std::fprintf(stderr, "VeskCameraControl: %s: camera %s not listed: its GenICam file %s cannot be read\n",
        source.c_str(), device.serial().c_str(), device.xmlPath().c_str());
    return false;
}

int faultMode(const std::string& text)
{
    if (text == "once")
        return VESKSIM_FAULT_ONCE;
    if (text == "times")
        return VESKSIM_FAULT_TIMES;
    if (text == "every")
        return VESKSIM_FAULT_EVERY_NTH;
    if (text == "always")
        return VESKSIM_FAULT_ALWAYS;
    // No valid mode is negative, so loadLocked can tell an unknown word and skip that fault entry.
    return -1;
}
} // namespace

// The caller must hold m_mutex. A failed load also sets m_loaded, so a bad configuration is not
// tried again on every call; only an explicit load tries again.
void SimRuntime::ensureLoaded()
{
    if (!m_loaded)
        loadLocked(defaultConfig());
}

int SimRuntime::load(const char* path)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return loadLocked(path && *path ? std::string(path) : defaultConfig());
}

int SimRuntime::loadLocked(const std::string& path)
{
    // These extra references postpone the destruction of handles until old.clear(), when the
    // tables are already empty and the new paths are set. Otherwise their destructors could run in
    // the middle of m_handles.clear().
    std::vector<std::shared_ptr<SimHandle>> old;
    for (auto& h : m_handles)
        old.push_back(h.second);
    m_handles.clear();
    m_cameras.clear();
    m_producers.clear();
    m_producerCount = 0;
    m_faults.clear();
    m_latency.clear();
    m_counts.clear();
    m_total = 0;
    // Takes m_actionMutex while m_mutex is held. Code holding m_actionMutex must therefore not
    // take m_mutex, or the two orders could deadlock.
    clearActionLog();
    m_loaded = true;
    m_configPath = path;
    m_dataFolder = dataFolder();
    old.clear();

    SimIni ini;
    // A failed read leaves the runtime loaded but empty, since the old state is already gone.
    if (!ini.load(path))
        return VESK_ST_BAD_PARAMETER;
    for (const SimIni::Section& s : ini.sections()) {
        if (s.name.rfind("Device.", 0) == 0) {
            auto camera = std::make_shared<SimDevice>(SimDevice::Camera, s, ini.folder(), m_dataFolder);
            if (!listable(*camera, path))
                continue;
            // An unplugged camera still joins the list, so it can be plugged in later and its
            // place in file order is kept.
            m_cameras.push_back(std::move(camera));
            if (s.integer("Unplugged", 0))
                m_cameras.back()->setPlugged(false);
            if (s.has("TimeoutImages"))
                m_cameras.back()->timeoutImages = unsigned(s.integer("TimeoutImages"));
        } else if (s.name == "Sim") {
            for (const auto& e : s.entries) {
                if (e.first.rfind("Fault.", 0) == 0) {
                    // The value reads "status, mode, n". "5, times, 3" makes the first three calls
                    // return 5; with the mode left out the fault applies to every call, and n
                    // defaults to 1.
                    std::vector<std::string> p = SimIni::split(e.second, ',');
                    int mode = p.size() > 1 ? faultMode(p[1]) : VESKSIM_FAULT_ALWAYS;
                    unsigned n = p.size() > 2 ? unsigned(SimIni::parseInteger(p[2], 1)) : 1;
                    if (!p.empty() && mode >= 0)
                        injectFault(e.first.substr(6), int(SimIni::parseInteger(p[0])), mode, n);
                } else if (e.first.rfind("Latency.", 0) == 0) {
                    // setLatency and injectFault lock m_mutex again although this function runs
                    // with it held, which is why the mutex has to be recursive.
                    setLatency(e.first.substr(8), unsigned(SimIni::parseInteger(e.second)));
                } else if (e.first == "UpgradeMs") {
                    SimDevice::setUpgradeDuration(unsigned(SimIni::parseInteger(e.second, 200)));
                }
            }
        }
    }
    return VESK_OK;
}

std::string SimRuntime::configPath()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_configPath;
}

// Counts the call, then works out its delay and its injected status under the lock. A result of 0
// means that no fault applies.
int SimRuntime::enter(const char* function)
{
    unsigned latency = 0;
    int status = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Has to come before the lookups, so that faults and latencies from the configuration file
        // already affect the first call.
        ensureLoaded();
        ++m_counts[function];
        ++m_total;
        std::string_view name(function);
        // A latency set for the function replaces the "*" one; the two are not added.
        auto l = m_latency.find(name);
        if (l == m_latency.end())
            l = m_latency.find("*");
        if (l != m_latency.end())
            latency = l->second;
        // The function's own rule goes first. If it yields a status the loop stops, and the "*"
        // rule neither counts this call nor uses up one of its failures.
        for (std::string_view key : { name, std::string_view("*") }) {
            auto it = m_faults.find(key);
            if (it == m_faults.end())
                continue;
            Fault& f = it->second;
            ++f.calls;
            switch (f.mode) {
            case VESKSIM_FAULT_ONCE:
            case VESKSIM_FAULT_TIMES:
                if (f.remaining > 0) {
                    --f.remaining;
                    status = f.status;
                }
                break;
            case VESKSIM_FAULT_EVERY_NTH:
                // With n = 3, calls 3, 6 and 9 fail, counted from the moment the rule was set.
                if (f.n && f.calls % f.n == 0)
                    status = f.status;
                break;
            default:
                status = f.status;
                break;
            }
            if (status)
                break;
        }
    }
    // Sleeping after the lock is released lets other threads enter meanwhile. The delay also
    // applies to calls that are about to fail.
    if (latency)
        std::this_thread::sleep_for(std::chrono::milliseconds(latency));
    return status;
}

int SimRuntime::injectFault(const std::string& function, int status, int mode, unsigned n)
{
    // The range test relies on ONCE being the lowest mode constant and ALWAYS the highest; a new
    // mode must lie between them.
    if (function.empty() || mode < VESKSIM_FAULT_ONCE || mode > VESKSIM_FAULT_ALWAYS)
        return VESK_ST_BAD_PARAMETER;
    // TIMES with 0 would never fire, and EVERY_NTH divides by n.
    if ((mode == VESKSIM_FAULT_TIMES || mode == VESKSIM_FAULT_EVERY_NTH) && n == 0)
        return VESK_ST_BAD_PARAMETER;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Replaces an earlier rule for the same name and restarts its call counter. ONCE gets one
    // failure whatever n says.
    m_faults[function] = Fault { status, mode, n, mode == VESKSIM_FAULT_ONCE ? 1u : n, 0 };
    return VESK_OK;
}

void SimRuntime::clearFaults()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_faults.clear();
    m_latency.clear();
}

void SimRuntime::setLatency(const std::string& function, unsigned ms)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A latency of 0 removes the entry instead of storing it, so the function falls back to the
    // "*" latency if one is set.
    if (ms)
        m_latency[function] = ms;
    else
        m_latency.erase(function);
}

uint64_t SimRuntime::callCount(const std::string& function)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (function == "*")
        return m_total;
    uint64_t n = 0;
    // Compares the text of each key and sums the matches, so the result holds even if one name
    // sits under several keys.
    for (const auto& c : m_counts)
        if (function == c.first)
            n += c.second;
    return n;
}

void SimRuntime::resetCounts()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_counts.clear();
    m_total = 0;
}

// Returns a copy, which stays usable when another thread reloads the configuration. Unplugged
// cameras are included, so callers that want only present ones must filter.
std::vector<std::shared_ptr<SimDevice>> SimRuntime::cameras()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ensureLoaded();
    return m_cameras;
}

// Configured cameras win over producer devices with the same serial, and within one producer
// cameras come before interfaces.
std::shared_ptr<SimDevice> SimRuntime::findSerial(const std::string& serial)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ensureLoaded();
    for (auto& d : m_cameras)
        if (d->serial() == serial)
            return d;
    for (auto& p : m_producers) {
        for (auto& d : p.second.cameras)
            if (d->serial() == serial)
                return d;
        for (auto& d : p.second.interfaces)
            if (d->serial() == serial)
                return d;
    }
    return nullptr;
}

namespace {
// A fixed-size record field may be filled to its last byte without a terminator, so the length is
// bounded by the width.
std::string field(const char* text, size_t width)
{
    return std::string(text, strnlen(text, width));
}
} // namespace

// Maps a device record back to the live device. The union member to read depends on the layer
// type, so the serial is taken per type, and an unhandled type finds nothing.
std::shared_ptr<SimDevice> SimRuntime::findRecord(const VESK_CC_DEVICE_INFO& r)
{
    std::string serial;
    switch (r.nTLayerType) {
    case VESK_TL_GIGE:
        serial = field(r.SpecialInfo.stGigEInfo.chSerialNumber, 16);
        break;
    case VESK_TL_USB3:
        serial = field(r.SpecialInfo.stUsb3Info.chSerialNumber, 64);
        break;
    case VESK_TL_CAMERALINK:
        serial = field(r.SpecialInfo.stCamLInfo.chSerialNumber, 64);
        break;
    default:
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ensureLoaded();
    // A GigE record that holds only an address (a camera added by its IP)
    // names the camera answering there.
    if (r.nTLayerType == VESK_TL_GIGE && serial.empty() && r.nMacHigh == 0 && r.nMacLow == 0) {
        // Address 0 matches nothing; otherwise an empty record would find a GigE camera that has
        // no address set.
        for (auto& d : m_cameras)
            if (d->transport() == VESK_TL_GIGE && r.SpecialInfo.stGigEInfo.nIpAddress != 0
                && d->ip() == r.SpecialInfo.stGigEInfo.nIpAddress)
                return d;
        return nullptr;
    }
    for (auto& d : m_cameras) {
        // GigE serial fields hold 16 bytes: compare what fits.
        std::string own = r.nTLayerType == VESK_TL_GIGE ? d->serial().substr(0, 15) : d->serial();
        if (d->transport() == r.nTLayerType && own == serial)
            return d;
    }
    return nullptr;
}

// Matches by serial when the record has one and by device ID only when it does not. Producers are
// added only by loadProducer, which loads the configuration itself, so no ensureLoaded is needed
// here.
std::shared_ptr<SimDevice> SimRuntime::findGenTL(const VESK_CC_GENTL_DEV_INFO& r)
{
    std::string serial = field(r.chSerialNumber, 64);
    std::string id = field(r.chDeviceID, 64);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& p : m_producers)
        for (auto& d : p.second.cameras) {
            VESK_CC_GENTL_DEV_INFO own = d->gentlRecord();
            if ((!serial.empty() && d->serial() == serial)
                || (serial.empty() && field(own.chDeviceID, 64) == id))
                return d;
        }
    return nullptr;
}

std::shared_ptr<SimDevice> SimRuntime::findInterface(const VESK_CC_GENTL_IF_INFO& r)
{
    std::string id = field(r.chInterfaceID, 64);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& p : m_producers)
        for (auto& d : p.second.interfaces)
            if (d->serial() == id && (r.nCtiIndex == 0 || r.nCtiIndex == p.second.index))
                return d;
    return nullptr;
}

void SimRuntime::logAction(const VESKSIM_ACTION_RECORD& record)
{
    std::lock_guard<std::mutex> lock(m_actionMutex);
    m_actionLog.push_back(record);
    // Drops the oldest records, so the log keeps the latest VESKSIM_ACTION_LOG_SIZE actions.
    while (m_actionLog.size() > VESKSIM_ACTION_LOG_SIZE)
        m_actionLog.pop_front();
}

std::vector<VESKSIM_ACTION_RECORD> SimRuntime::actionLog()
{
    std::lock_guard<std::mutex> lock(m_actionMutex);
    return std::vector<VESKSIM_ACTION_RECORD>(m_actionLog.begin(), m_actionLog.end());
}

void SimRuntime::clearActionLog()
{
    std::lock_guard<std::mutex> lock(m_actionMutex);
    m_actionLog.clear();
}

// Reads a description file once per path. Later calls with the same path return the interfaces
// already built, without reading the file again, so device state survives.
int SimRuntime::loadProducer(const std::string& path, std::vector<std::shared_ptr<SimDevice>>* interfaces)
{
    // The length test must come first, because size() - 4 would wrap around for a shorter path.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".cti") != 0)
        return VESK_ST_BAD_PARAMETER;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ensureLoaded();
    auto it = m_producers.find(path);
    if (it == m_producers.end()) {
        bool ok = false;
        // The ELF marker tested below is written as two literals because E is a hex digit: in one
        // literal the escape \x7f would take it in as well.
        std::string text = SimDevice::readFile(path, &ok);
        // Real producers are shared libraries; this SDK runs description files only.
        if (!ok
            || text.rfind("\x7f"
                          "ELF",
                   0)
                == 0)
            return VESK_ST_LIBRARY_LOAD;
        SimIni ini;
        if (!ini.parse(text))
            return VESK_ST_LIBRARY_LOAD;
        size_t slash = path.find_last_of('/');
        std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
        Producer p;
        // Indices are never reused while the configuration stays loaded.
        p.index = ++m_producerCount;
        for (const SimIni::Section& s : ini.sections()) {
            if (s.name.rfind("Interface.", 0) == 0) {
                SimIni::Section c = s;
                // Section "Interface.Sim0" gets the ID "Sim0". Placed first, this entry wins over
                // an ID key inside the section, since lookups return the first match.
                c.entries.insert(c.entries.begin(), { "ID", s.name.substr(10) });
                p.interfaces.push_back(
                    std::make_shared<SimDevice>(SimDevice::Interface, c, folder, m_dataFolder));
            } else if (s.name.rfind("Device.", 0) == 0) {
                auto camera = std::make_shared<SimDevice>(SimDevice::GenTLCamera, s, folder, m_dataFolder);
                if (listable(*camera, path))
                    p.cameras.push_back(std::move(camera));
            }
        }
        for (auto* list : { &p.interfaces, &p.cameras })
            for (auto& d : *list)
                d->setProducerIndex(p.index);
        // The producer is stored only once it is complete, so the failure returns above leave no
        // half-built entry.
        it = m_producers.emplace(path, std::move(p)).first;
    }
    if (interfaces)
        *interfaces = it->second.interfaces;
    return VESK_OK;
}

// Refuses while a handle refers to one of the producer's cameras or interfaces. Plain device
// pointers held elsewhere do not block it; they just keep those devices alive.
int SimRuntime::unloadProducer(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_producers.find(path);
    if (it == m_producers.end())
        return VESK_ST_BAD_PARAMETER;
    // Devices with live handles keep the producer loaded.
    for (auto& h : m_handles)
        for (auto* list : { &it->second.cameras, &it->second.interfaces })
            for (auto& d : *list)
                if (h.second->device() == d)
                    return VESK_ST_CALL_ORDER;
    m_producers.erase(it);
    return VESK_OK;
}

std::vector<std::shared_ptr<SimDevice>> SimRuntime::devicesOn(const SimDevice& iface)
{
    std::vector<std::shared_ptr<SimDevice>> out;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& p : m_producers) {
        bool mine = false;
        // Finds the owning producer by object address, so equal interface IDs in two producers do
        // not mix their cameras.
        for (auto& i : p.second.interfaces)
            mine = mine || i.get() == &iface;
        if (!mine)
            continue;
        for (auto& d : p.second.cameras)
            if (d->interfaceId() == iface.serial() && d->plugged())
                out.push_back(d);
    }
    return out;
}

namespace {
// 64 MiB of addresses in steps of 16 give 4,194,303 tokens, as offset 0 is left out.
constexpr size_t kTokenRange = size_t(1) << 26;
constexpr size_t kTokenStep = 16;
} // namespace

void* SimRuntime::addHandle(std::shared_ptr<SimHandle> handle)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_tokens) {
        // Handle values are addresses in a reserved range without access rights. No other object
        // can lie there while it is mapped, and reading through a handle faults at once instead of
        // returning data.
        void* range
            = mmap(nullptr, kTokenRange, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (range == MAP_FAILED)
            return nullptr;
        m_tokens = static_cast<char*>(range);
    }
    // Counting onward instead of taking the lowest free slot keeps a closed handle's value from
    // returning before the range wraps. From the last offset, 67108848, the sum wraps to 0 and the
    // next line moves it to 16.
    m_nextToken = (m_nextToken + kTokenStep) % kTokenRange;
    if (m_nextToken == 0)
        m_nextToken = kTokenStep;
    void* key = m_tokens + m_nextToken;
    m_handles[key] = std::move(handle);
    return key;
}

bool SimRuntime::isHandleValue(const void* h) const
{
    const char* p = static_cast<const char*>(h);
    // Tests only the range and does not dereference the pointer. A closed handle still passes;
    // handle() tells whether a value is live.
    return m_tokens && p >= m_tokens && p < m_tokens + kTokenRange;
}

std::shared_ptr<SimHandle> SimRuntime::handle(void* h)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_handles.find(h);
    // The shared pointer keeps the object alive for the caller even if another thread removes the
    // handle meanwhile.
    return it == m_handles.end() ? nullptr : it->second;
}

std::shared_ptr<SimHandle> SimRuntime::removeHandle(void* h)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_handles.find(h);
    if (it == m_handles.end())
        return nullptr;
    // Handing the reference out means that, if it is the last one, the handle is destroyed in the
    // caller after this lock is released.
    std::shared_ptr<SimHandle> out = it->second;
    m_handles.erase(it);
    return out;
}

std::vector<std::shared_ptr<SimHandle>> SimRuntime::handlesOf(const SimDevice* device)
{
    std::vector<std::shared_ptr<SimHandle>> out;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& h : m_handles)
        if (h.second->device().get() == device)
            out.push_back(h.second);
    return out;
}

// Queues one GObject reference to be dropped on the background thread, so a finalizer set off by
// it does not run in the calling thread.
void SimRuntime::release(void* object)
{
    if (!object)
        return;
    std::lock_guard<std::mutex> lock(m_reapMutex);
    if (!m_reapThread) {
        m_reapThread = true;
        // The new thread first waits for m_reapMutex, held here until the object is queued.
        // Capturing this in a detached thread relies on the runtime never being destroyed.
        std::thread([this] {
            std::unique_lock<std::mutex> l(m_reapMutex);
            while (true) {
                m_reapCv.wait(l, [&] { return !m_reap.empty(); });
                void* o = m_reap.front();
                m_reap.pop_front();
                // The mutex is free during the unref, so a finalizer may call release() itself
                // without deadlock.
                l.unlock();
                g_object_unref(o);
                l.lock();
            }
        }).detach();
    }
    m_reap.push_back(object);
    m_reapCv.notify_one();
}

void SimRuntime::post(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(m_eventMutex);
    if (!m_eventThread) {
        m_eventThread = true;
        std::thread([this] { eventLoop(); }).detach();
    }
    m_events.push_back(std::move(task));
    ++m_posted;
    // Both eventLoop and flush wait on this condition. Waking only one waiter could pick a flush
    // and leave the task lying.
    m_eventCv.notify_all();
}

void SimRuntime::flush()
{
    std::unique_lock<std::mutex> lock(m_eventMutex);
    // Waits only for tasks posted so far: with 7 posted and 5 done it returns after two more, even
    // if others arrive. It gives up after five seconds without telling the caller. Inside a task
    // it would wait the full time, since that task is not yet counted as done.
    uint64_t target = m_posted;
    m_eventCv.wait_for(lock, std::chrono::seconds(5), [&] { return m_done >= target; });
}

// A single thread takes tasks from the front, so they run one at a time in the order they were
// posted.
void SimRuntime::eventLoop()
{
    std::unique_lock<std::mutex> lock(m_eventMutex);
    while (true) {
        m_eventCv.wait(lock, [&] { return !m_events.empty(); });
        std::function<void()> task = std::move(m_events.front());
        m_events.pop_front();
        // Unlocked while the task runs, so the task can post further ones and other threads are
        // not held up.
        lock.unlock();
        task();
        lock.lock();
        // Counted after the task has returned, so flush does not report a task as done while it is
        // still running.
        ++m_done;
        m_eventCv.notify_all();
    }
}
