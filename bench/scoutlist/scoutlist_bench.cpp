// Enumeration engines over the virtual cameras:
//  - idle cost: four engines waiting after their first passes, against four
//    bare threads sleeping 10 ms in a loop (SCOUTLIST_BENCH_IDLE_S seconds
//    each, default 60);
//  - pass time from begin to end event per engine, against the bare SDK
//    enumeration of that type, and that plus the accessibility queries a
//    pass makes (GenTL: its interface and device listings);
//  - the GigE card part (time in the interface list and route table) and
//    processes started per pass;
//  - the delay from a request to the begin event (median, p99).

#include "DevicesEnum.h"

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>

#include <benchmark/benchmark.h>

#include <QString>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string producerPath()
{
    return std::string(TARVO_SIM_DIR) + "/VeskSimGenTL.cti";
}

// Records when each pass began and ended.
struct PassClock {
    // Guards ends, begin and end, which sink writes and the benchmark's thread reads.
    std::mutex mutex;
    std::condition_variable cv;
    int ends = 0;
    Clock::time_point begin, end;

    // The user pointer is the PassClock given to RegisterEventSink, so a clock has to outlive the
    // engine that reports to it.
    static void sink(
        _LUMO_INTERFACE_INFO_*, _LUMO_STRUCT_DEVICE_INFO_*, _LUMO_INTERFACE_STATE_ state, int, void* user)
    {
        auto* self = static_cast<PassClock*>(user);
        // Taken before the lock, so that waiting for the mutex does not count towards the pass.
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(self->mutex);
        if (state == LUMO_ENUM_BEGIN)
            self->begin = now;
        if (state == LUMO_ENUM_END) {
            self->end = now;
            ++self->ends;
            self->cv.notify_all();
        }
    }
    // Here n is the running total of ended passes, not a number of further ones. An end event that
    // arrived before the call satisfies the wait at once; otherwise it returns after 30 s at the
    // latest.
    void waitEnds(int n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait_for(lock, std::chrono::seconds(30), [&] { return ends >= n; });
    }
};

// The system's interfaces and routes, timed.
class TimedSource : public CNetworkSource {
public:
    // Time spent in both calls together, while reads counts route table calls alone. Both are
    // atomic, so the benchmark can read them whichever thread the engine calls from.
    std::atomic<int64_t> nanos { 0 };
    std::atomic<int> reads { 0 };
    QList<CNetInterfaceEntry> interfaces() override
    {
        const Clock::time_point t = Clock::now();
        QList<CNetInterfaceEntry> out = CNetworkSource::interfaces();
        nanos += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t).count();
        return out;
    }
    QString routeTable() override
    {
        const Clock::time_point t = Clock::now();
        QString out = CNetworkSource::routeTable();
        nanos += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t).count();
        ++reads;
        return out;
    }
};

// Processes started on the whole machine since boot.
uint64_t machineForks()
{
    // Looks for the line that starts with "processes" and skips the rest of every line before it;
    // the large limit is there for lines with very many numbers. Without a readable file or such a
    // line the result is 0, so differences between two calls are 0 as well.
    std::ifstream in("/proc/stat");
    std::string key;
    uint64_t value = 0;
    while (in >> key) {
        if (key == "processes") {
            in >> value;
            return value;
        }
        in.ignore(1 << 20, '\n');
    }
    return 0;
}

// User plus system time of the whole process, so work done on the engines' threads is included.
double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Unset or empty means 60 s; text that does not start with a number becomes 0 through atof.
double idleSeconds()
{
    const char* env = std::getenv("SCOUTLIST_BENCH_IDLE_S");
    return env && *env ? std::atof(env) : 60.0;
}

// The engines log two lines a pass; the figures are what this program prints.
void quietLog(QtMsgType, const QMessageLogContext&, const QString&)
{
}
// Installing the handler in this initialiser silences the log before any benchmark runs.
const QtMessageHandler g_previousHandler = qInstallMessageHandler(quietLog);

// Takes a copy, so sorting leaves the caller's order alone. The rank is rounded to the nearest
// index: with 300 values, p = 0.5 gives index 150 and p = 0.99 gives 296.01 + 0.5, cut to 296.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void BM_IdleEngines(benchmark::State& state)
{
    VeskSim_LoadConfig(nullptr);
    for (auto _ : state) {
        // Declared before the engines and so destroyed after them, because each engine holds a
        // pointer to its clock.
        PassClock clocks[4];
        std::vector<std::unique_ptr<CDevicesEnum>> engines;
        const unsigned int types[4] = { 1, 4, 8, 16 };
        for (int i = 0; i < 4; ++i) {
            engines.push_back(std::make_unique<CDevicesEnum>());
            engines.back()->RegisterEventSink(&PassClock::sink, &clocks[i]);
            engines.back()->Init(types[i], false);
            if (types[i] == 16)
                engines.back()->AddCtiPath(QString::fromStdString(producerPath()));
            engines.back()->UpdateOnce(true, true);
        }
        // Each engine's first pass has to end before the CPU reading below, or the cost of
        // enumerating would be counted as idle cost.
        for (int i = 0; i < 4; ++i) {
            clocks[i].waitEnds(1);
            engines[size_t(i)]->FinishOneEnum();
        }
        const double cpu0 = cpuSeconds();
        const Clock::time_point t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds()));
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        const double cpu = cpuSeconds() - cpu0;
        state.SetIterationTime(wall);
        // CPU seconds over wall seconds: 0.6 s of CPU in a 60 s spell is 1 per cent of one core.
        state.counters["cpu_pct_of_core"] = 100.0 * cpu / wall;
    }
}
// One iteration already lasts the whole idle spell. Manual time reports that spell alone, without
// the set-up and first passes.
BENCHMARK(BM_IdleEngines)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_IdleBareThreads(benchmark::State& state)
{
    for (auto _ : state) {
        std::atomic<bool> stop { false };
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] {
                while (!stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            });
        const double cpu0 = cpuSeconds();
        const Clock::time_point t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds()));
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        const double cpu = cpuSeconds() - cpu0;
        // Set after the CPU reading, so stopping is not measured. The joins must come before the
        // vector is destroyed, as destroying a joinable thread ends the program.
        stop = true;
        for (std::thread& t : threads)
            t.join();
        state.SetIterationTime(wall);
        state.counters["cpu_pct_of_core"] = 100.0 * cpu / wall;
    }
}
BENCHMARK(BM_IdleBareThreads)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// One engine's passes; GenTL with one opened interface, listed every pass.
void BM_EnginePass(benchmark::State& state)
{
    const unsigned int type = unsigned(state.range(0));
    VeskSim_LoadConfig(nullptr);
    PassClock clock;
    CDevicesEnum engine;
    // The engine takes ownership on the next line; this raw pointer is kept to read the counters
    // while the engine lives.
    auto* source = new TimedSource();
    engine.SetNetworkSource(std::unique_ptr<CNetworkSource>(source));
    engine.RegisterEventSink(&PassClock::sink, &clock);
    engine.Init(type, false);
    const QString producer = QString::fromStdString(producerPath());
    Grabwire owner;
    void* handle = nullptr;
    // One pass runs before the engine is asked for the id of the producer's interface 0. The
    // interface is then opened through owner, and its handle is given to the engine under that id.
    // If none is listed, the handle stays null.
    if (type == 16) {
        engine.AddCtiPath(producer);
        engine.UpdateOnce(true, true);
        clock.waitEnds(1);
        int id = -1;
        engine.GetCtiInterfaceID(producer, 0, &id);
        Grabwire lister;
        _LUMO_GENTL_IF_INFO_LIST_ list {};
        lister.EnumInterfacesByGenTL(&list, producerPath().c_str());
        if (list.nInterfaceNum > 0) {
            _LUMO_GENTL_IF_INFO_ first = *list.pIFInfo[0];
            owner.OpenGenTLInterface(&handle, &first);
        }
        engine.SetGenTLInterfaceHandle(id, handle);
        engine.FinishOneEnum();
    }
    std::vector<double> delays;
    // Starts at the passes already ended, 1 after the GenTL set-up and 0 otherwise, so that ++done
    // below names the pass just requested.
    int done = clock.ends;
    // Starting values, subtracted later so that calls made during set-up drop out of the per-pass
    // figures.
    const int64_t cardNanos0 = source->nanos;
    const int reads0 = source->reads;
    const uint64_t forks0 = machineForks();
    const Clock::time_point wall0 = Clock::now();
    for (auto _ : state) {
        const Clock::time_point asked = Clock::now();
        engine.UpdateOnce(true, true);
        clock.waitEnds(++done);
        {
            std::lock_guard<std::mutex> lock(clock.mutex);
            // The reported time runs from begin event to end event; the delay from request to
            // begin goes into its own list, in microseconds.
            state.SetIterationTime(std::chrono::duration<double>(clock.end - clock.begin).count());
            delays.push_back(std::chrono::duration<double, std::micro>(clock.begin - asked).count());
        }
        engine.FinishOneEnum();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    const uint64_t forks = machineForks() - forks0;
    // The machine's own process starts over an equally long quiet spell.
    const uint64_t quiet0 = machineForks();
    // The process count covers the whole machine, so a quiet spell of equal length estimates what
    // other programs start. With 12 starts in the loop and 9 in the quiet spell, 3 are shared
    // among the passes; more starts in the quiet spell give a negative figure.
    std::this_thread::sleep_for(std::chrono::duration<double>(wall));
    const uint64_t quiet = machineForks() - quiet0;
    const double passes = double(state.iterations());
    state.counters["request_to_begin_us_median"] = percentile(delays, 0.5);
    state.counters["request_to_begin_us_p99"] = percentile(delays, 0.99);
    if (type == 1) {
        state.counters["card_part_us"] = double(source->nanos - cardNanos0) / 1000.0 / passes;
        state.counters["route_reads_per_pass"] = double(source->reads - reads0) / passes;
        state.counters["processes_per_pass"] = (double(forks) - double(quiet)) / passes;
    }
    if (handle)
        owner.CloseGenTLInterface(handle);
}
// With 300 samples, three delays lie above the one reported as p99.
BENCHMARK(BM_EnginePass)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The SDK calls alone: the enumeration (GenTL: interface and device
// listing of one opened interface), with range(1) the accessibility query
// of every device as well.
void BM_BareSdk(benchmark::State& state)
{
    const unsigned int type = unsigned(state.range(0));
    const bool access = state.range(1) != 0;
    VeskSim_LoadConfig(nullptr);
    // Opened once outside the timed loop, so the GenTL case measures listing and not opening.
    void* handle = nullptr;
    if (type == 16) {
        VESK_CC_GENTL_IF_INFO_LIST list {};
        VESK_CC_EnumInterfacesByGenTL(&list, producerPath().c_str());
        if (list.nInterfaceNum > 0)
            VESK_CC_OpenInterfaceByGenTL(&handle, list.pIFInfo[0], "");
    }
    for (auto _ : state) {
        if (type == 16) {
            VESK_CC_GENTL_IF_INFO_LIST list {};
            benchmark::DoNotOptimize(VESK_CC_EnumInterfacesByGenTL(&list, producerPath().c_str()));
            VESK_CC_GENTL_DEV_INFO_LIST devices {};
            benchmark::DoNotOptimize(VESK_CC_EnumDevicesByGenTLEx(handle, &devices));
            continue;
        }
        VESK_CC_DEVICE_INFO_LIST list {};
        benchmark::DoNotOptimize(VESK_CC_EnumDevices(type, &list));
        // Type 8 makes no accessibility query, so its two argument pairs measure the same work.
        if (access && type != 8)
            for (uint32_t i = 0; i < list.nDeviceNum; ++i)
                benchmark::DoNotOptimize(VESK_CC_IsDeviceAccessible(list.pDeviceInfo[i], 3));
    }
    if (handle)
        VESK_CC_CloseInterfaceByGenTL(handle);
}
// There is no { 16, 1 } pair, because the GenTL branch continues before the access flag is looked
// at.
BENCHMARK(BM_BareSdk)
    ->Args({ 1, 0 })
    ->Args({ 1, 1 })
    ->Args({ 4, 0 })
    ->Args({ 4, 1 })
    ->Args({ 8, 0 })
    ->Args({ 8, 1 })
    ->Args({ 16, 0 })
    ->Unit(benchmark::kMicrosecond);

} // namespace
