// Frames per second through VESK_CC_GetImageBuffer/FreeImageBuffer of the
// 2448x2048 Mono8 virtual camera at its highest frame rate.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "VeskCameraControl.h"
#include "VeskCameraSim.h"

namespace {
// Finds the virtual camera by serial number, opens it exclusively and times how fast frames can be
// fetched and given back. Everything from the image size to the node count is set before grabbing
// starts, and the handle is destroyed after grabbing stops. Failed fetches are counted apart from
// delivered frames.
void* openMono()
{
    VeskSim_LoadConfig(nullptr);
    VESK_CC_DEVICE_INFO_LIST list {};
    if (VESK_CC_EnumDevices(VESK_TL_GIGE, &list) != VESK_OK)
        return nullptr;
    for (uint32_t i = 0; i < list.nDeviceNum; ++i) {
        // Building a std::string compares the text up to its terminator rather than the array's
        // address.
        if (std::string(list.pDeviceInfo[i]->SpecialInfo.stGigEInfo.chSerialNumber) != "VKGM0001")
            continue;
        void* h = nullptr;
        if (VESK_CC_CreateHandle(&h, list.pDeviceInfo[i]) != VESK_OK)
            return nullptr;
        if (VESK_CC_OpenDevice(h, VESK_ACCESS_EXCLUSIVE, 0) != VESK_OK)
            return nullptr;
        return h;
    }
    return nullptr;
}
} // namespace

static void BM_GrabMono8Full(benchmark::State& state)
{
    void* h = openMono();
    if (!h) {
        state.SkipWithError("virtual camera VKGM0001 not found");
        return;
    }
    VESKCC_FLOATVALUE rate {};
    VESK_CC_SetIntValueEx(h, "Width", 2448);
    VESK_CC_SetIntValueEx(h, "Height", 2048);
    VESK_CC_SetEnumValue(h, "PixelFormat", VESK_PIXEL_Mono8);
    VESK_CC_GetFloatValue(h, "AcquisitionFrameRate", &rate);
    // Uses the maximum just read from the camera, which is also reported as max_rate for
    // comparison with fps.
    VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", rate.fMax);
    VESK_CC_SetImageNodeNum(h, static_cast<unsigned>(state.range(0)));
    VESK_CC_StartGrabbing(h);
    VESK_CC_FRAME_OUT frame;
    uint64_t bytes = 0, frames = 0, failures = 0;
    for (auto _ : state) {
        if (VESK_CC_GetImageBuffer(h, &frame, 1000) != VESK_OK) {
            // A failed fetch still uses up an iteration, which is why the rates below rest on
            // frames and not on the iteration count.
            ++failures;
            continue;
        }
        // Reads the last byte of the frame, so the compiler cannot drop the access.
        benchmark::DoNotOptimize(frame.pBufAddr[frame.nFrameLen - 1]);
        bytes += frame.nFrameLen;
        ++frames;
        VESK_CC_FreeImageBuffer(h, &frame);
    }
    VESK_CC_StopGrabbing(h);
    VESK_CC_DestroyHandle(h);
    state.SetItemsProcessed(int64_t(frames));
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["failures"] = double(failures);
    state.counters["max_rate"] = rate.fMax;
}
// Runs once with 8 image nodes and once with 16, the value state.range(0) returns.
BENCHMARK(BM_GrabMono8Full)->Arg(8)->Arg(16)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
