#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SimDevice.h"
#include "SimHandle.h"
#include "VeskCameraControl.h"
#include "VeskCameraSim.h"

// Process-wide state of the SDK: the configured devices, the loaded GenTL
// producers, the live handles, injected faults and call counts, and the
// SDK event thread on which callbacks run.
class SimRuntime {
public:
    static SimRuntime& instance();

    // Counts the call and applies latency and faults; non-zero: return it.
    int enter(const char* function);

    int load(const char* path);
    std::string configPath();

    std::vector<std::shared_ptr<SimDevice>> cameras();
    std::shared_ptr<SimDevice> findSerial(const std::string& serial);
    std::shared_ptr<SimDevice> findRecord(const VESK_CC_DEVICE_INFO& record);
    std::shared_ptr<SimDevice> findGenTL(const VESK_CC_GENTL_DEV_INFO& record);
    std::shared_ptr<SimDevice> findInterface(const VESK_CC_GENTL_IF_INFO& record);

    // GenTL producers (description files).
    int loadProducer(const std::string& path, std::vector<std::shared_ptr<SimDevice>>* interfaces);
    int unloadProducer(const std::string& path);
    std::vector<std::shared_ptr<SimDevice>> devicesOn(const SimDevice& iface);

    // Handles are addresses in a reserved, inaccessible range: they never
    // alias caller memory, so a stale handle is told apart from a pointer
    // to a slot that holds one.
    void* addHandle(std::shared_ptr<SimHandle> handle);
    bool isHandleValue(const void* h) const;
    std::shared_ptr<SimHandle> handle(void* h);
    std::shared_ptr<SimHandle> removeHandle(void* h);
    std::vector<std::shared_ptr<SimHandle>> handlesOf(const SimDevice* device);

    // Records handed out by enumerations stay valid for a few later calls.
    template <class T> T* keep(std::vector<T> records);

    // Drops a reference on a thread of its own: ending a stream joins the
    // camera's thread, which may sleep for a whole frame period.
    void release(void* object);

    void post(std::function<void()> task);
    void flush();

    // Faults and counters.
    int injectFault(const std::string& function, int status, int mode, unsigned n);
    void clearFaults();
    void setLatency(const std::string& function, unsigned ms);
    uint64_t callCount(const std::string& function);
    void resetCounts();

    std::atomic<unsigned> discoveryMode { 1 };

    // The last action commands issued (test control), under their own mutex.
    void logAction(const VESKSIM_ACTION_RECORD& record);
    std::vector<VESKSIM_ACTION_RECORD> actionLog();
    void clearActionLog();

private:
    SimRuntime();
    void ensureLoaded();
    void eventLoop();
    int loadLocked(const std::string& path);

    struct Fault {
        int status;
        int mode;
        unsigned n;
        unsigned remaining;
        uint64_t calls;
    };
    struct Producer {
        unsigned index;
        std::vector<std::shared_ptr<SimDevice>> interfaces;
        std::vector<std::shared_ptr<SimDevice>> cameras;
    };

    std::recursive_mutex m_mutex;
    bool m_loaded = false;
    std::string m_configPath, m_dataFolder;
    std::vector<std::shared_ptr<SimDevice>> m_cameras;
    std::map<std::string, Producer> m_producers;
    unsigned m_producerCount = 0;
    std::map<void*, std::shared_ptr<SimHandle>> m_handles;
    char* m_tokens = nullptr;
    size_t m_nextToken = 0;
    // Keyed for lookups without building strings on every call.
    std::map<std::string, Fault, std::less<>> m_faults;
    std::map<std::string, unsigned, std::less<>> m_latency;
    std::map<const char*, uint64_t> m_counts; // by the function's own name literal
    uint64_t m_total = 0;
    std::deque<std::shared_ptr<void>> m_kept;

    std::mutex m_eventMutex;
    std::condition_variable m_eventCv;
    std::deque<std::function<void()>> m_events;
    uint64_t m_posted = 0, m_done = 0;
    bool m_eventThread = false;

    std::mutex m_reapMutex;
    std::mutex m_actionMutex; // m_actionLog
    std::deque<VESKSIM_ACTION_RECORD> m_actionLog;
    std::condition_variable m_reapCv;
    std::deque<void*> m_reap;
    bool m_reapThread = false;
};

template <class T> T* SimRuntime::keep(std::vector<T> records)
{
    auto holder = std::make_shared<std::vector<T>>(std::move(records));
    T* data = holder->data();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_kept.push_back(holder);
    while (m_kept.size() > 16)
        m_kept.pop_front();
    return data;
}

// Opens every exported function: the runtime counts the call and may answer
// it with an injected fault, which the function then returns at once.
#define SIM_ENTER()                                                                                          \
    do {                                                                                                     \
        int st_ = SimRuntime::instance().enter(__func__);                                                    \
        if (st_)                                                                                             \
            return st_;                                                                                      \
    } while (0)
