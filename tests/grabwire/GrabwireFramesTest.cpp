// Frame delivery and the frame-record pools, against the virtual camera.

#include "AllocCounter.h"
#include "SimCamera.h"

#include <grabwire/Grabwire.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

// The virtual camera streams through GLib and Aravis, which are not built
// for the race checker; their inner locking is invisible to it.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

namespace {

class GrabwireFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimCamera::reset();
        ASSERT_TRUE(SimCamera::open(m_camera, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial));
        ASSERT_TRUE(AllocCounter::watchLibrary("libGrabwire"));
        // Small frames, as fast as the camera goes.
        m_camera.SetIntegerNodeValue("Width", 64);
        m_camera.SetIntegerNodeValue("Height", 48);
        setFrameRate(1000);
        ASSERT_EQ(m_camera.StartGrabbing(), 0u);
    }
    void TearDown() override
    {
        m_camera.StopGrabbing();
        m_camera.Deinit();
        VeskSim_ClearFaults();
    }

    // One frame taken and given back; returns the status of the take.
    unsigned cycle()
    {
        _LUMO_DATA_INFO_ frame = {};
        unsigned status = m_camera.GetFrameInfo(&frame, 2000);
        if (status == 0) {
            EXPECT_EQ(m_camera.FreeFrameInfo(&frame), 0u);
        }
        return status;
    }

    // Software trigger without triggers: a grab then waits. Frames taken
    // before the mode changed are drained first.
    void waitForTriggers()
    {
        m_camera.StopGrabbing();
        ASSERT_EQ(m_camera.SetEnumNodeValue("TriggerSource", 1), 0u); // Software
        ASSERT_EQ(m_camera.SetEnumNodeValue("TriggerMode", 1), 0u);
        ASSERT_EQ(m_camera.StartGrabbing(), 0u);
        _LUMO_DATA_INFO_ early = {};
        for (int i = 0; i < 100 && m_camera.GetFrameInfo(&early, 20) == 0; ++i)
            m_camera.FreeFrameInfo(&early);
    }

    void setFrameRate(float rate)
    {
        m_camera.SetBoolNodeValue("AcquisitionFrameRateEnable", true);
        ASSERT_EQ(m_camera.SetFloatNodeValue("AcquisitionFrameRate", rate), 0u);
    }

    Grabwire m_camera;
};

const _LUMO_FRAME_INFO_* frameInfo(const _LUMO_DATA_INFO_& frame)
{
    return reinterpret_cast<const _LUMO_FRAME_INFO_*>(frame.pChunkList[0].pChunkData);
}

} // namespace

TEST_F(GrabwireFrames, DeliversDescriptionWatermarkAndImageInPlace)
{
    _LUMO_DATA_INFO_ frame = {};
    frame.nUserValue = 0xCAFE;
    ASSERT_EQ(m_camera.GetFrameInfo(&frame, 2000), 0u);
    ASSERT_EQ(frame.nChunkCount, 2u);
    EXPECT_EQ(frame.nUserValue, 0xCAFEu);
    EXPECT_EQ(frame.pChunkList[0].nChunkType, 0u);
    EXPECT_EQ(frame.pChunkList[0].nChunkLen, 56u);
    EXPECT_EQ(frame.pChunkList[1].nChunkType, 1u);
    EXPECT_EQ(frame.pChunkList[1].nChunkLen, 72u);
    const _LUMO_FRAME_INFO_* info = frameInfo(frame);
    EXPECT_EQ(info->nWidth, 64u);
    EXPECT_EQ(info->nHeight, 48u);
    EXPECT_NE(info->pImageBuf, nullptr);
    EXPECT_GE(info->nFrameLen, 64u * 48u);
    unsigned first = info->nFrameNum;
    ASSERT_EQ(m_camera.FreeFrameInfo(&frame), 0u);

    ASSERT_EQ(m_camera.GetFrameInfo(&frame, 2000), 0u);
    EXPECT_GT(frameInfo(frame)->nFrameNum, first);
    ASSERT_EQ(m_camera.FreeFrameInfo(&frame), 0u);
}

TEST_F(GrabwireFrames, SteadyStreamAllocatesNothing)
{
    // Two frames held at once make the pools grow to two records of each kind.
    _LUMO_DATA_INFO_ a = {}, b = {};
    ASSERT_EQ(m_camera.GetFrameInfo(&a, 2000), 0u);
    ASSERT_EQ(m_camera.GetFrameInfo(&b, 2000), 0u);
    EXPECT_NE(a.pChunkList, b.pChunkList);
    ASSERT_EQ(m_camera.FreeFrameInfo(&a), 0u);
    ASSERT_EQ(m_camera.FreeFrameInfo(&b), 0u);

    uint64_t before = AllocCounter::threadAllocationsByWatched();
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(m_camera.GetFrameInfo(&a, 2000), 0u);
        ASSERT_EQ(m_camera.GetFrameInfo(&b, 2000), 0u);
        ASSERT_EQ(m_camera.FreeFrameInfo(&b), 0u);
        ASSERT_EQ(m_camera.FreeFrameInfo(&a), 0u);
    }
    EXPECT_EQ(AllocCounter::threadAllocationsByWatched() - before, 0u);

    // A third frame held at once is the only thing that grows the pools.
    _LUMO_DATA_INFO_ c = {};
    before = AllocCounter::threadAllocationsByWatched();
    ASSERT_EQ(m_camera.GetFrameInfo(&a, 2000), 0u);
    ASSERT_EQ(m_camera.GetFrameInfo(&b, 2000), 0u);
    ASSERT_EQ(m_camera.GetFrameInfo(&c, 2000), 0u);
    EXPECT_GE(AllocCounter::threadAllocationsByWatched() - before, 4u); // record, pair, two blocks
    ASSERT_EQ(m_camera.FreeFrameInfo(&a), 0u);
    ASSERT_EQ(m_camera.FreeFrameInfo(&b), 0u);
    ASSERT_EQ(m_camera.FreeFrameInfo(&c), 0u);
}

TEST_F(GrabwireFrames, TimeOutKeepsTheRecordForTheNextFrame)
{
    ASSERT_EQ(cycle(), 0u);
    ASSERT_EQ(VeskSim_TimeoutImages(SimCamera::kGigeSerial, 1), 0);
    uint64_t before = AllocCounter::threadAllocationsByWatched();
    _LUMO_DATA_INFO_ frame = {};
    EXPECT_EQ(m_camera.GetFrameInfo(&frame, 2000), 0x90006106u); // no data
    EXPECT_EQ(frame.pChunkList, nullptr);
    EXPECT_EQ(cycle(), 0u);
    EXPECT_EQ(AllocCounter::threadAllocationsByWatched() - before, 0u);
}

TEST_F(GrabwireFrames, SecondFreeOfTheSameFrameDoesNotReachTheSdk)
{
    _LUMO_DATA_INFO_ frame = {};
    ASSERT_EQ(m_camera.GetFrameInfo(&frame, 2000), 0u);
    ASSERT_EQ(m_camera.FreeFrameInfo(&frame), 0u);
    uint64_t frees = VeskSim_CallCount("VESK_CC_FreeImageBuffer");
    EXPECT_EQ(m_camera.FreeFrameInfo(&frame), 0u);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_FreeImageBuffer"), frees);
    // A pointer the wrapper never handed out is ignored the same way.
    _LUMO_CHUNK_DATA_CONTENT_ foreign[2] = {};
    _LUMO_DATA_INFO_ stranger = {};
    stranger.pChunkList = foreign;
    EXPECT_EQ(m_camera.FreeFrameInfo(&stranger), 0u);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_FreeImageBuffer"), frees);
}

TEST_F(GrabwireFrames, FailedSdkFreeIsReportedButRecordsAreRecycled)
{
    ASSERT_EQ(cycle(), 0u);
    _LUMO_DATA_INFO_ frame = {};
    ASSERT_EQ(m_camera.GetFrameInfo(&frame, 2000), 0u);
    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_FreeImageBuffer", static_cast<int>(0x80000008), VESKSIM_FAULT_ONCE, 1),
        0);
    EXPECT_EQ(m_camera.FreeFrameInfo(&frame), 0x90006107u);
    EXPECT_EQ(m_camera.FreeFrameInfo(&frame), 0u); // the entry is gone
    uint64_t before = AllocCounter::threadAllocationsByWatched();
    EXPECT_EQ(cycle(), 0u);
    EXPECT_EQ(AllocCounter::threadAllocationsByWatched() - before, 0u);
}

TEST_F(GrabwireFrames, SdkFailuresWhileWaiting)
{
    const std::pair<uint32_t, unsigned> cases[] = {
        { 0x80000005, 0x900061FF }, // not in the table
        { 0x8000000D, 0x9000610C }, // output buffer too small
        { 0x80000206, 0x90006306 }, // network
    };
    for (auto c : cases) {
        ASSERT_EQ(
            VeskSim_InjectFault("VESK_CC_GetImageBuffer", static_cast<int>(c.first), VESKSIM_FAULT_ONCE, 1),
            0);
        _LUMO_DATA_INFO_ frame = {};
        EXPECT_EQ(m_camera.GetFrameInfo(&frame, 2000), c.second) << std::hex << c.first;
        EXPECT_EQ(frame.nChunkCount, 0u);
    }
    EXPECT_EQ(cycle(), 0u);
}

TEST_F(GrabwireFrames, AllocationFailuresGiveTheFrameBack)
{
    // The wrapper's non-throwing allocations for a fresh frame, in order:
    // the frame record, the chunk pair, its description and watermark blocks.
    Grabwire fresh;
    m_camera.StopGrabbing();
    m_camera.Deinit();
    ASSERT_TRUE(SimCamera::open(fresh, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial));
    ASSERT_EQ(fresh.StartGrabbing(), 0u);
    for (int n = 1; n <= 4; ++n) {
        uint64_t gets = VeskSim_CallCount("VESK_CC_GetImageBuffer");
        uint64_t frees = VeskSim_CallCount("VESK_CC_FreeImageBuffer");
        _LUMO_DATA_INFO_ frame = {};
        AllocCounter::failNothrowAllocation(n);
        EXPECT_EQ(fresh.GetFrameInfo(&frame, 2000), 0x90006002u) << n;
        AllocCounter::failNothrowAllocation(0);
        EXPECT_EQ(frame.pChunkList, nullptr);
        // Without a record the SDK is not asked; with one the image goes back.
        EXPECT_EQ(VeskSim_CallCount("VESK_CC_GetImageBuffer") - gets, n == 1 ? 0u : 1u) << n;
        EXPECT_EQ(VeskSim_CallCount("VESK_CC_FreeImageBuffer") - frees, n == 1 ? 0u : 1u) << n;
    }
    _LUMO_DATA_INFO_ frame = {};
    ASSERT_EQ(fresh.GetFrameInfo(&frame, 2000), 0u);
    EXPECT_EQ(fresh.FreeFrameInfo(&frame), 0u);
    fresh.StopGrabbing();
}

TEST_F(GrabwireFrames, FramesHeldOverDeinitAreNotFreedThroughIt)
{
    _LUMO_DATA_INFO_ frame = {};
    ASSERT_EQ(m_camera.GetFrameInfo(&frame, 2000), 0u);
    m_camera.StopGrabbing();
    EXPECT_EQ(m_camera.Deinit(), 0u);
    EXPECT_EQ(m_camera.FreeFrameInfo(&frame), 0x90006003u);
    EXPECT_EQ(m_camera.GetFrameInfo(&frame, 10), 0x90006003u);
    // The destructor releases the held records (checked by the leak checker).
}

TEST_F(GrabwireFrames, WaitingForAFrameHoldsBackNoFree)
{
    // While one thread waits inside the SDK for its next frame, another
    // gives a held frame back at once: the pool lock is not held meanwhile.
    _LUMO_DATA_INFO_ held = {};
    ASSERT_EQ(m_camera.GetFrameInfo(&held, 2000), 0u);
    waitForTriggers();
    uint64_t waits = VeskSim_CallCount("VESK_CC_GetImageBuffer");
    auto waiting = std::async(std::launch::async, [this] {
        _LUMO_DATA_INFO_ frame = {};
        unsigned status = m_camera.GetFrameInfo(&frame, 10000);
        if (status == 0)
            m_camera.FreeFrameInfo(&frame);
        return status;
    });
    while (VeskSim_CallCount("VESK_CC_GetImageBuffer") == waits)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_camera.FreeFrameInfo(&held), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    ASSERT_EQ(m_camera.SetCommandNodeValue("TriggerSoftware"), 0u);
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(waiting.get(), 0u);
}

TEST_F(GrabwireFrames, UnplugWakesAWaitingGrab)
{
    waitForTriggers();
    auto waiting = std::async(std::launch::async, [this] {
        _LUMO_DATA_INFO_ frame = {};
        return m_camera.GetFrameInfo(&frame, 10000);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(VeskSim_Unplug(SimCamera::kGigeSerial), 0);
    // Well before its own ten-second time-out.
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    EXPECT_EQ(waiting.get(), 0x90006306u); // network
    // Later calls fail with a status as well.
    _LUMO_DATA_INFO_ frame = {};
    EXPECT_EQ(m_camera.GetFrameInfo(&frame, 100), 0x90006306u);
    EXPECT_EQ(frame.pChunkList, nullptr);
    _VESKCC_INTVALUE_EX_T value = {};
    EXPECT_EQ(m_camera.GetIntegerNodeValue("Width", &value, false), 0x90006306u);
}

TEST_F(GrabwireFrames, HeldFramesCrossFromTheGrabThreadToAFreeThread)
{
    // The grab thread pulls frames and queues them; the free thread gives
    // them back later, so up to a few frames are held at any time.
    constexpr int kFrames = 300;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<_LUMO_DATA_INFO_> held;
    bool done = false;
    unsigned grabError = 0, freeError = 0;
    unsigned lastNumber = 0;
    bool ordered = true;

    std::thread freer([&] {
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return done || held.size() >= 3; });
            if (held.empty() && done)
                return;
            _LUMO_DATA_INFO_ frame = held.front();
            held.pop_front();
            lock.unlock();
            changed.notify_all();
            unsigned status = m_camera.FreeFrameInfo(&frame);
            if (status != 0)
                freeError = status;
        }
    });
    for (int i = 0; i < kFrames; ++i) {
        _LUMO_DATA_INFO_ frame = {};
        unsigned status = m_camera.GetFrameInfo(&frame, 2000);
        if (status != 0) {
            grabError = status;
            break;
        }
        unsigned number = frameInfo(frame)->nFrameNum;
        if (number <= lastNumber)
            ordered = false;
        lastNumber = number;
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return held.size() < 4; });
        held.push_back(frame);
        lock.unlock();
        changed.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    changed.notify_all();
    freer.join();
    EXPECT_EQ(grabError, 0u);
    EXPECT_EQ(freeError, 0u);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(cycle(), 0u);
}
