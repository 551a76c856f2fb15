// Per-frame cost of Grabwire::GetFrameInfo + FreeFrameInfo beyond the bare
// SDK calls VESK_CC_GetImageBuffer + VESK_CC_FreeImageBuffer, on the same
// virtual camera in the same run, and the allocations each makes per frame
// on the grabbing thread (counted through a replaced operator new).
//
//   grabwire_bench [--benchmark_...]
// The summary after the table gives the wrapper's overhead per frame.

#include "AllocCounter.h"

#include <grabwire/Grabwire.h>

#include <VeskCameraSim.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

const char* const kSerial = "VKGM0001";
constexpr int kWarmUp = 64;

struct Result {
    double nsPerFrame = 0;
    double cpuNsPerFrame = 0;
    double allocationsPerFrame = 0;
    bool valid = false;
};
Result g_bare, g_wrapper;
double g_wrapperOwnAllocationsPerFrame = -1;

bool findRecord(_LUMO_DEVICE_INFO_EX_* out)
{
    Grabwire enumerator;
    _LUMO_DEVICE_INFO_LIST_ list = {};
    if (enumerator.EnumDevices(LUMO_INTERFACE_GIGE, &list) != 0)
        return false;
    for (unsigned i = 0; i < list.nDeviceNum; ++i) {
        if (std::strcmp(list.pDeviceInfo[i]->chSerialNumber, kSerial) == 0) {
            *out = *list.pDeviceInfo[i];
            return true;
        }
    }
    return false;
}

// Frames are taken in bursts out of a full queue: the timing stops, the
// camera (at its highest rate) fills the SDK's buffers, then kBurst frames
// are taken and given back, each available at once. The figures are then
// the per-frame software cost, not the frame period.
constexpr int kBurst = 48;
constexpr unsigned kBuffers = 64;
constexpr int kRefillMs = 60;
constexpr int kBursts = 25;
constexpr int kRepetitions = 7;

void configure(Grabwire& camera)
{
    camera.SetIntegerNodeValue("Width", 64);
    camera.SetIntegerNodeValue("Height", 16);
    _VESKCC_FLOATVALUE_T rate = {};
    camera.SetBoolNodeValue("AcquisitionFrameRateEnable", true);
    if (camera.GetFloatNodeValue("AcquisitionFrameRate", &rate, false) == 0)
        camera.SetFloatNodeValue("AcquisitionFrameRate", rate.fMax);
}

void refill(benchmark::State& state)
{
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(kRefillMs));
    state.ResumeTiming();
}

void BM_BareSdkFrame(benchmark::State& state)
{
    _LUMO_DEVICE_INFO_EX_ record;
    if (VeskSim_LoadConfig(nullptr) != 0 || !findRecord(&record)) {
        state.SkipWithError("virtual camera not found");
        return;
    }
    // Node set-up through a wrapper object, then closed again so the bare
    // handle below is the only user of the camera.
    {
        Grabwire setup;
        if (setup.Init(&record) != 0 || setup.Connect(VESK_ACCESS_EXCLUSIVE) != 0) {
            state.SkipWithError("cannot open the camera");
            return;
        }
        configure(setup);
        setup.Deinit();
    }
    VESK_CC_DEVICE_INFO sdkRecord;
    std::memset(&sdkRecord, 0, sizeof(sdkRecord));
    Grabwire::LumoDevice2Veskcc(&record, &sdkRecord);
    void* handle = nullptr;
    if (VESK_CC_CreateHandle(&handle, &sdkRecord) != 0
        || VESK_CC_OpenDevice(handle, VESK_ACCESS_EXCLUSIVE, 0) != 0
        || VESK_CC_SetImageNodeNum(handle, kBuffers) != 0 || VESK_CC_StartGrabbing(handle) != 0) {
        state.SkipWithError("cannot grab through the SDK");
        return;
    }
    VESK_CC_FRAME_OUT frame;
    for (int i = 0; i < kWarmUp; ++i) {
        if (VESK_CC_GetImageBuffer(handle, &frame, 1000) == 0)
            VESK_CC_FreeImageBuffer(handle, &frame);
    }
    uint64_t allocations = AllocCounter::threadAllocations();
    int64_t frames = 0;
    for (auto _ : state) {
        refill(state);
        for (int i = 0; i < kBurst; ++i) {
            if (VESK_CC_GetImageBuffer(handle, &frame, 1000) != 0) {
                state.SkipWithError("no frame");
                break;
            }
            benchmark::DoNotOptimize(frame.pBufAddr);
            VESK_CC_FreeImageBuffer(handle, &frame);
            ++frames;
        }
    }
    allocations = AllocCounter::threadAllocations() - allocations;
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.SetItemsProcessed(frames);
    VESK_CC_StopGrabbing(handle);
    VESK_CC_CloseDevice(handle);
    VESK_CC_DestroyHandle(handle);
    g_bare.allocationsPerFrame = frames ? double(allocations) / double(frames) : 0.0;
}

void BM_GrabwireFrame(benchmark::State& state)
{
    _LUMO_DEVICE_INFO_EX_ record;
    if (VeskSim_LoadConfig(nullptr) != 0 || !findRecord(&record)) {
        state.SkipWithError("virtual camera not found");
        return;
    }
    AllocCounter::watchLibrary("libGrabwire");
    Grabwire camera;
    if (camera.Init(&record) != 0 || camera.Connect(VESK_ACCESS_EXCLUSIVE) != 0) {
        state.SkipWithError("cannot open the camera");
        return;
    }
    configure(camera);
    if (camera.SetImageNodeNum(kBuffers) != 0 || camera.StartGrabbing() != 0) {
        state.SkipWithError("cannot grab");
        return;
    }
    _LUMO_DATA_INFO_ frame = {};
    for (int i = 0; i < kWarmUp; ++i) {
        if (camera.GetFrameInfo(&frame, 1000) == 0)
            camera.FreeFrameInfo(&frame);
    }
    uint64_t allocations = AllocCounter::threadAllocations();
    uint64_t own = AllocCounter::threadAllocationsByWatched();
    int64_t frames = 0;
    for (auto _ : state) {
        refill(state);
        for (int i = 0; i < kBurst; ++i) {
            if (camera.GetFrameInfo(&frame, 1000) != 0) {
                state.SkipWithError("no frame");
                break;
            }
            benchmark::DoNotOptimize(frame.pChunkList);
            camera.FreeFrameInfo(&frame);
            ++frames;
        }
    }
    allocations = AllocCounter::threadAllocations() - allocations;
    own = AllocCounter::threadAllocationsByWatched() - own;
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["wrapper_allocs_per_frame"] = frames ? double(own) / double(frames) : 0.0;
    state.SetItemsProcessed(frames);
    g_wrapperOwnAllocationsPerFrame = frames ? double(own) / double(frames) : 0.0;
    camera.StopGrabbing();
    camera.Deinit();
    g_wrapper.allocationsPerFrame = frames ? double(allocations) / double(frames) : 0.0;
}

// Keeps the per-frame times of the two runs for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // The medians of the repetitions are compared.
            if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            // Time per frame: a run's iteration is one burst.
            double ns
                = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9 / kBurst;
            double cpu
                = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9 / kBurst;
            std::string name = run.benchmark_name();
            if (name.find("BM_BareSdkFrame") == 0) {
                g_bare.nsPerFrame = ns;
                g_bare.cpuNsPerFrame = cpu;
                g_bare.valid = true;
            } else if (name.find("BM_GrabwireFrame") == 0) {
                g_wrapper.nsPerFrame = ns;
                g_wrapper.cpuNsPerFrame = cpu;
                g_wrapper.valid = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_BareSdkFrame)->Unit(benchmark::kMicrosecond)->Iterations(kBursts)->Repetitions(kRepetitions);
BENCHMARK(BM_GrabwireFrame)->Unit(benchmark::kMicrosecond)->Iterations(kBursts)->Repetitions(kRepetitions);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_bare.valid && g_wrapper.valid) {
        std::printf(
            "\nper frame (median of the repetitions): bare SDK %.0f ns, wrapper %.0f ns, wrapper overhead "
            "%.0f ns (goal < 5000 ns)\n",
            g_bare.nsPerFrame, g_wrapper.nsPerFrame, g_wrapper.nsPerFrame - g_bare.nsPerFrame);
        // Wall time also holds any wait for a frame the camera had not yet
        // delivered; the grabbing thread's processor time does not.
        std::printf(
            "per frame, processor time of the grabbing thread: bare SDK %.0f ns, wrapper %.0f ns, wrapper "
            "overhead %.0f ns\n",
            g_bare.cpuNsPerFrame, g_wrapper.cpuNsPerFrame, g_wrapper.cpuNsPerFrame - g_bare.cpuNsPerFrame);
        std::printf(
            "allocations per frame after warm-up on the grabbing thread: wrapper run %.3f, bare SDK run "
            "%.3f, beyond the SDK %.3f; made by libGrabwire's own code %.3f\n",
            g_wrapper.allocationsPerFrame, g_bare.allocationsPerFrame,
            g_wrapper.allocationsPerFrame - g_bare.allocationsPerFrame, g_wrapperOwnAllocationsPerFrame);
    }
    return 0;
}
