// The frame ring of a camera task alone: slot choice, the overflow slot, the
// hand-over to processing and the giving back of frames, without a camera.
#include <VeskFrameRing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace {

// A record stands for its frame: its chunk count is the frame number.
_LUMO_DATA_INFO_ frame(unsigned number)
{
    _LUMO_DATA_INFO_ record {};
    record.nChunkCount = number;
    return record;
}

// A ring whose wrapper is a list of the frames given back.
class Ring {
public:
    explicit Ring(int slots)
        : ring([this](_LUMO_DATA_INFO_& record) {
            if (record.nChunkCount)
                released.push_back(record.nChunkCount);
        })
    {
        ring.Resize(slots);
    }

    // What the pull loop does for one frame that arrives.
    void pull(unsigned number)
    {
        if (SDK_FrameBuf_State* slot = ring.TakeFree()) {
            ring.ReleaseRecord(slot);
            slot->stFrame = frame(number);
            ring.MarkPulled(slot, int(number));
        } else {
            ring.ReleaseSpare();
            ring.Spare() = frame(number);
            ring.PutSpareIntoOverflow(int(number));
        }
    }

    // What the processing loop does with the next pending frame; 0 when none.
    unsigned process()
    {
        SDK_FrameBuf_State* slot = ring.TakeOldestPending();
        if (!slot)
            return 0;
        ring.Exchange(slot, current);
        ring.Finish(slot);
        return current.nChunkCount;
    }

    std::vector<unsigned> released; // guarded by the ring's mutex
    _LUMO_DATA_INFO_ current {};
    VeskFrameRing ring;
};

TEST(FrameRing, SlotsForTheSdkBufferCount)
{
    const struct {
        unsigned buffers;
        int slots;
    } cases[] = { { 0, 1 }, { 2, 1 }, { 4, 1 }, { 5, 3 }, { 6, 4 }, { 7, 5 }, { 8, 5 }, { 20, 5 } };
    for (const auto& c : cases)
        EXPECT_EQ(c.slots, VeskFrameRing::SlotCount(c.buffers)) << c.buffers << " buffers";
}

TEST(FrameRing, FreeSlotsNeverIncludeTheOverflowSlot)
{
    Ring one(1);
    EXPECT_EQ(nullptr, one.ring.TakeFree()) << "a single slot is never free for the ring";

    Ring three(3);
    SDK_FrameBuf_State* first = three.ring.TakeFree();
    ASSERT_NE(nullptr, first);
    three.ring.MarkPulled(first, 1);
    SDK_FrameBuf_State* second = three.ring.TakeFree();
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    three.ring.MarkPulled(second, 2);
    EXPECT_EQ(nullptr, three.ring.TakeFree()) << "only the overflow slot is left";
}

TEST(FrameRing, AStalledProcessingKeepsTheOldestAndTheNewestFrame)
{
    Ring r(3);
    for (unsigned n = 1; n <= 5; ++n)
        r.pull(n);
    // 1 and 2 wait; 3 and 4 were replaced in the overflow slot, 3 given back
    // by the pull of 5 and 4 waiting in the spare record for the next pull.
    EXPECT_EQ(std::vector<unsigned>({ 3 }), r.released);
    EXPECT_EQ(4u, r.ring.Spare().nChunkCount);

    // The camera pauses: a failed pull makes the newest frame pending.
    r.ring.MarkOverflowIfNewest(5);
    EXPECT_EQ(1u, r.process());
    EXPECT_EQ(2u, r.process());
    EXPECT_EQ(5u, r.process()) << "the newest frame is shown last";
    EXPECT_EQ(0u, r.process());
    EXPECT_EQ(std::vector<unsigned>({ 3, 1, 2 }), r.released)
        << "each frame goes back when the next comes in";
}

TEST(FrameRing, TheOverflowSlotIsPendingAgainOnlyWhileItHoldsTheNewestFrame)
{
    struct Case {
        const char* name;
        unsigned received; // frames counted when the pull fails
        bool processedBefore; // the overflow frame was already shown
        bool pending;
    };
    const Case cases[] = {
        { "newest", 3, false, true },
        { "older than the last frame", 4, false, false },
        { "shown already", 3, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ring r(2);
        r.pull(1); // free slot
        r.pull(2); // overflow slot
        r.pull(3); // overflow slot, 2 into the spare record
        EXPECT_EQ(1u, r.process());
        if (c.processedBefore) {
            r.ring.MarkOverflowIfNewest(3);
            EXPECT_EQ(3u, r.process());
        }
        r.ring.MarkOverflowIfNewest(c.received);
        EXPECT_EQ(c.pending ? 3u : 0u, r.process());
    }
}

TEST(FrameRing, AFrameSkippedForPacingKeepsItsOrderAProcessedOneDoesNot)
{
    for (bool skip : { true, false }) {
        SCOPED_TRACE(skip ? "skipped" : "processed");
        Ring r(2);
        r.pull(1);
        r.pull(2); // overflow slot
        r.ring.MarkOverflowIfNewest(2);
        EXPECT_EQ(1u, r.process());
        SDK_FrameBuf_State* overflow = r.ring.TakeOldestPending();
        ASSERT_NE(nullptr, overflow);
        EXPECT_EQ(2, r.ring.Order(overflow));
        r.ring.Exchange(overflow, r.current);
        if (skip)
            r.ring.Skip(overflow);
        else
            r.ring.Finish(overflow);
        EXPECT_EQ(skip ? 2 : 0, r.ring.Order(overflow));
    }
}

TEST(FrameRing, AnExclusiveTakeWaitsForASlotAnotherTakerHolds)
{
    Ring r(3);
    r.pull(1);
    r.pull(2);
    SDK_FrameBuf_State* held = r.ring.TakeOldestPending();
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(1, r.ring.Order(held));

    bool busy = false;
    EXPECT_EQ(nullptr, r.ring.TakeOldestPending(true, &busy));
    EXPECT_TRUE(busy);
    SDK_FrameBuf_State* next = r.ring.TakeOldestPending(false, &busy);
    ASSERT_NE(nullptr, next) << "a shared take passes the held slot by";
    EXPECT_EQ(2, r.ring.Order(next));
    EXPECT_EQ(nullptr, r.ring.TakeFree()) << "no taken slot is free";

    r.ring.Finish(held);
    r.ring.Finish(next);
    EXPECT_EQ(nullptr, r.ring.TakeOldestPending(true, &busy));
    EXPECT_FALSE(busy);
}

TEST(FrameRing, ReleasingAllLeavesAHeldSlotToItsTaker)
{
    Ring r(3);
    r.pull(1);
    r.pull(2);
    r.pull(3); // overflow, not pending
    r.pull(4); // overflow; 3 into the spare record
    SDK_FrameBuf_State* held = r.ring.TakeOldestPending();
    ASSERT_NE(nullptr, held);
    r.ring.ReleaseAll();
    std::vector<unsigned> released = r.released;
    std::sort(released.begin(), released.end());
    EXPECT_EQ(std::vector<unsigned>({ 2, 3, 4 }), released);
    EXPECT_EQ(1u, held->stFrame.nChunkCount) << "the taker gives its frame back itself";
    EXPECT_EQ(nullptr, r.ring.TakeOldestPending()) << "nothing is pending after a release";

    r.released.clear();
    r.ring.ResetPending();
    EXPECT_TRUE(r.released.empty()) << "a reset gives nothing back";
    EXPECT_EQ(0u, held->stFrame.nChunkCount);
}

TEST(FrameRing, ShrinkingGivesBackTheFramesOfTheSlotsThatGo)
{
    Ring r(5);
    for (unsigned n = 1; n <= 4; ++n)
        r.pull(n);
    r.ring.Resize(2);
    EXPECT_EQ(2, r.ring.Size());
    std::vector<unsigned> released = r.released;
    std::sort(released.begin(), released.end());
    EXPECT_EQ(std::vector<unsigned>({ 1, 2, 3 }), released) << "slots go from the front";
    r.ring.Resize(4);
    EXPECT_EQ(4, r.ring.Size());
    EXPECT_EQ(3u, r.released.size()) << "growing gives nothing back";
}

TEST(FrameRing, FramesWaitingToBeSavedGoOldestFirstAndAreNotDisplayedBefore)
{
    // Five slots: four the pull loop fills, one overflow slot.
    Ring r(5);
    for (unsigned n = 1; n <= 3; ++n) {
        SDK_FrameBuf_State* slot = r.ring.TakeFree();
        ASSERT_NE(nullptr, slot);
        slot->stFrame = frame(n);
        // Frame 2 was queued as it came; 1 and 3 found the queue full.
        r.ring.MarkPulled(slot, int(n), n == 2);
    }
    // The display side takes only a frame that is saved and the oldest.
    EXPECT_EQ(nullptr, r.ring.TakeOldestPending(false, nullptr, true));

    // The queue takes one frame, then is full again: the walk stops there.
    std::vector<unsigned> saved;
    int room = 1;
    auto save = [&](const _LUMO_DATA_INFO_& record) {
        if (room == 0)
            return false;
        --room;
        saved.push_back(record.nChunkCount);
        return true;
    };
    bool held = true;
    EXPECT_EQ(1, r.ring.SaveUnsavedPending(save, &held));
    EXPECT_FALSE(held);
    EXPECT_EQ((std::vector<unsigned> { 1 }), saved);

    // Frame 1 may be displayed now; frame 3 is saved while it is.
    SDK_FrameBuf_State* slot = r.ring.TakeOldestPending(false, nullptr, true);
    ASSERT_NE(nullptr, slot);
    EXPECT_EQ(1u, slot->stFrame.nChunkCount);
    room = 5;
    EXPECT_EQ(0, r.ring.SaveUnsavedPending(save, &held));
    EXPECT_FALSE(held);
    EXPECT_EQ((std::vector<unsigned> { 1, 3 }), saved);
    r.ring.Finish(slot);

    // A saved frame still waiting for the display gives its slot up, the
    // oldest first; a frame not saved never does.
    EXPECT_TRUE(r.ring.SkipOldestSaved());
    SDK_FrameBuf_State* next = r.ring.TakeOldestPending(false, nullptr, true);
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(3u, next->stFrame.nChunkCount);
    r.ring.Finish(next);
    EXPECT_FALSE(r.ring.SkipOldestSaved());
}

// A pull loop and a processing loop on two threads: every frame goes back to
// the camera exactly once, and none is processed twice.
TEST(FrameRing, TwoLoopsGiveEveryFrameBackOnceAndProcessEachAtMostOnce)
{
    constexpr unsigned kFrames = 20000;
    Ring r(5);
    std::atomic<bool> done { false };
    std::vector<unsigned> processed;
    std::thread processing([&] {
        for (;;) {
            const bool last = done.load();
            while (const unsigned n = r.process())
                processed.push_back(n);
            if (last)
                break;
            std::this_thread::yield();
        }
    });
    for (unsigned n = 1; n <= kFrames; ++n) {
        r.pull(n);
        // Now and then the camera pauses and the newest frame is shown.
        if (n % 7 == 0)
            r.ring.MarkOverflowIfNewest(n);
    }
    done = true;
    processing.join();
    r.ring.ReleaseAll();
    r.ring.Exchange(r.ring.First(), r.current); // gives the last current frame back

    EXPECT_FALSE(processed.empty());
    std::sort(processed.begin(), processed.end());
    EXPECT_EQ(processed.end(), std::adjacent_find(processed.begin(), processed.end()))
        << "no frame processed twice";
    std::map<unsigned, int> times;
    for (unsigned n : r.released)
        ++times[n];
    EXPECT_EQ(kFrames, times.size());
    for (const auto& entry : times)
        ASSERT_EQ(1, entry.second) << "frame " << entry.first;
}

} // namespace
