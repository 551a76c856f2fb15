#pragma once

#include <grabwire/GrabwireTypes.h>

#include <functional>
#include <list>
#include <mutex>

// One slot of the frame ring: a frame held from the camera wrapper.
struct SDK_FrameBuf_State {
    bool bPending = false; // holds a frame not yet processed
    int nOrder = 0; // arrival number of its frame, 0 for none
    _LUMO_DATA_INFO_ stFrame {};
    // Taken by a processing loop until it is finished; the pull loop never
    // pulls into it then.
    bool bBusy = false;
    // Its frame was queued for saving as it was pulled: processing it must
    // not queue it again.
    bool bSaved = false;
};

// The frame ring of a grabbing camera: one to five slots of frames held
// from the camera wrapper, and a spare record for the pull loop. The pull
// loop fills free slots and marks them pending; the processing side takes
// pending slots oldest first and finishes them. The last slot is the
// overflow slot: it is never handed out as free, and it takes the newest
// frame while all others are pending, so that the newest frame is always
// shown.
//
// The ring owns its mutex (the task's ring mutex): every operation takes it
// for slot selection and state changes only. A pull into a slot runs without
// it, on a slot nobody else may take because it is not pending. Callers may
// hold the frame mutex around an operation (lock order frame -> ring), never
// the other way round.
class VeskFrameRing {
public:
    // Gives a record back to the camera wrapper; the ring zeroes it after,
    // because the wrapper reuses its pool records and a stale copy could
    // later give back somebody else's frame.
    using ReleaseFunc = std::function<void(_LUMO_DATA_INFO_& record)>;

    explicit VeskFrameRing(ReleaseFunc release);
    VeskFrameRing(const VeskFrameRing&) = delete;
    VeskFrameRing& operator=(const VeskFrameRing&) = delete;

    // Slots for a number of SDK buffers: 1 up to 4 buffers, else n - 2 up
    // to 5.
    static int SlotCount(unsigned sdkBuffers);
    int Size() const;
    // Surplus slots go from the front, their records given back; new slots
    // are appended. Only while no loop uses the ring.
    void Resize(int count);
    // Drops every slot without giving anything back (the wrapper is gone).
    void Clear();

    // ---- the pull loop ----
    // A free slot to pull into: the first one neither pending nor taken
    // among all but the overflow slot; null with fewer than two slots or
    // when all of them are pending.
    SDK_FrameBuf_State* TakeFree();
    // The first slot, into which the pull loop pulls while it processes
    // every frame itself.
    SDK_FrameBuf_State* First();
    // Gives the slot's record back before a pull into it.
    void ReleaseRecord(SDK_FrameBuf_State* slot);
    // A pull into a free slot succeeded: it is pending with this order
    // (saved: its frame is queued for saving already).
    void MarkPulled(SDK_FrameBuf_State* slot, int order, bool saved = false);
    // A pull failed: the overflow slot, when it holds the newest of the
    // received frames and is not pending, becomes pending again, so that the
    // newest frame is shown when the stream pauses.
    void MarkOverflowIfNewest(unsigned received);
    // The pull loop's own record, for a pull when no slot is free.
    _LUMO_DATA_INFO_& Spare() { return m_stSpare; }
    void ReleaseSpare();
    // A pull into the spare record succeeded: the overflow slot takes its
    // frame with this order (its pending flag unchanged) and the spare gets
    // the overflow slot's older frame, given back by the next pull into it.
    void PutSpareIntoOverflow(int order, bool saved = false);
    // The pending frames not yet queued for saving, oldest first, each
    // handed to save under the ring mutex (no processing side can take it
    // meanwhile) and marked saved when save accepts it; the first it refuses
    // ends the walk. Nothing is handed while a processing side holds such a
    // frame (*held then true): it is older, and goes first.
    // Returns the number of such frames left unsaved.
    int SaveUnsavedPending(const std::function<bool(const _LUMO_DATA_INFO_& record)>& save, bool* held);
    // Frees the slot of the oldest pending frame that is queued for saving
    // already and not taken (it is not displayed, as one the display pacing
    // skips); false when there is none. Never the overflow slot.
    bool SkipOldestSaved();
    // Whether a taken slot's frame is queued for saving already.
    bool Saved(const SDK_FrameBuf_State* slot) const;

    // ---- the processing side ----
    // The pending slot with the smallest order (the first on equal orders),
    // taken until it is finished or skipped; null when none is pending.
    // Exclusive: also null while another taker holds a slot, *held then true.
    // savedOnly: null also while the oldest pending frame is not queued for
    // saving yet (the pull side queues it first).
    SDK_FrameBuf_State* TakeOldestPending(
        bool exclusive = false, bool* held = nullptr, bool savedOnly = false);
    int Order(const SDK_FrameBuf_State* slot) const;
    // Gives the current record back to the camera wrapper and exchanges it
    // with the slot's record; the slot now holds a released record.
    void Exchange(SDK_FrameBuf_State* slot, _LUMO_DATA_INFO_& current);
    // A processed slot: neither pending nor taken; the overflow slot's order
    // goes back to 0.
    void Finish(SDK_FrameBuf_State* slot);
    // A slot whose frame was skipped: neither pending nor taken, its order
    // kept.
    void Skip(SDK_FrameBuf_State* slot);

    // ---- the whole ring ----
    // Every slot not taken by a processing loop becomes not pending and its
    // record is given back (a taker gives its own back itself); then the
    // spare record.
    void ReleaseAll();
    // Every slot not pending, not taken, order 0, record zeroed; nothing is
    // given back (used when no frame can be held).
    void ResetPending();

private:
    void release(_LUMO_DATA_INFO_& record);

    const ReleaseFunc m_release;
    // A standard mutex: the race checker sees its hand-overs also when the
    // two loops contend for it, which it cannot for Qt's.
    mutable std::mutex m_ringMutex;
    std::list<SDK_FrameBuf_State> m_lstSlots; // m_ringMutex
    _LUMO_DATA_INFO_ m_stSpare {}; // the pull loop's; others only while the loops are stopped
};
