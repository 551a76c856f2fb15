#include "VeskFrameRing.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

VeskFrameRing::VeskFrameRing(ReleaseFunc release)
    : m_release(std::move(release))
{
}

int VeskFrameRing::SlotCount(unsigned sdkBuffers)
{
    return sdkBuffers <= 4 ? 1 : int(std::min(sdkBuffers - 2, 5u));
}

void VeskFrameRing::release(_LUMO_DATA_INFO_& record)
{
    if (m_release)
        m_release(record);
    std::memset(&record, 0, sizeof record);
}

int VeskFrameRing::Size() const
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    return int(m_lstSlots.size());
}

void VeskFrameRing::Resize(int count)
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    while (int(m_lstSlots.size()) > count) {
        release(m_lstSlots.front().stFrame);
        m_lstSlots.pop_front();
    }
    while (int(m_lstSlots.size()) < count)
        m_lstSlots.emplace_back();
}

void VeskFrameRing::Clear()
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    m_lstSlots.clear();
}

SDK_FrameBuf_State* VeskFrameRing::TakeFree()
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    if (m_lstSlots.size() < 2)
        return nullptr;
    const auto overflow = std::prev(m_lstSlots.end());
    for (auto it = m_lstSlots.begin(); it != overflow; ++it) {
        if (!it->bPending && !it->bBusy)
            return &*it;
    }
    return nullptr;
}

SDK_FrameBuf_State* VeskFrameRing::First()
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    return m_lstSlots.empty() ? nullptr : &m_lstSlots.front();
}

void VeskFrameRing::ReleaseRecord(SDK_FrameBuf_State* slot)
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    release(slot->stFrame);
}

void VeskFrameRing::MarkPulled(SDK_FrameBuf_State* slot, int order, bool saved)
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    slot->bPending = true;
    slot->nOrder = order;
    slot->bSaved = saved;
}

void VeskFrameRing::MarkOverflowIfNewest(unsigned received)
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    if (m_lstSlots.empty())
        return;
    SDK_FrameBuf_State& overflow = m_lstSlots.back();
    if (!overflow.bPending && overflow.nOrder > 0 && unsigned(overflow.nOrder) == received)
        overflow.bPending = true;
}

void VeskFrameRing::ReleaseSpare()
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    release(m_stSpare);
}

void VeskFrameRing::PutSpareIntoOverflow(int order, bool saved)
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    if (m_lstSlots.empty())
        return;
    SDK_FrameBuf_State& overflow = m_lstSlots.back();
    overflow.nOrder = order;
    overflow.bSaved = saved;
    std::swap(overflow.stFrame, m_stSpare);
}

int VeskFrameRing::SaveUnsavedPending(
    const std::function<bool(const _LUMO_DATA_INFO_& record)>& save, bool* held)
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    if (held)
        *held = false;
    std::vector<SDK_FrameBuf_State*> waiting;
    for (SDK_FrameBuf_State& slot : m_lstSlots) {
        if (!slot.bPending || slot.bSaved)
            continue;
        if (slot.bBusy) {
            if (held)
                *held = true;
            return 1;
        }
        waiting.push_back(&slot);
    }
    std::sort(waiting.begin(), waiting.end(),
        [](const SDK_FrameBuf_State* a, const SDK_FrameBuf_State* b) { return a->nOrder < b->nOrder; });
    int left = int(waiting.size());
    for (SDK_FrameBuf_State* slot : waiting) {
        if (!save(slot->stFrame))
            break;
        slot->bSaved = true;
        --left;
    }
    return left;
}

bool VeskFrameRing::SkipOldestSaved()
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    if (m_lstSlots.size() < 2)
        return false;
    SDK_FrameBuf_State* oldest = nullptr;
    const auto overflow = std::prev(m_lstSlots.end());
    for (auto it = m_lstSlots.begin(); it != overflow; ++it) {
        if (it->bPending && it->bSaved && !it->bBusy && (!oldest || it->nOrder < oldest->nOrder))
            oldest = &*it;
    }
    if (!oldest)
        return false;
    oldest->bPending = false;
    return true;
}

bool VeskFrameRing::Saved(const SDK_FrameBuf_State* slot) const
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    return slot->bSaved;
}

SDK_FrameBuf_State* VeskFrameRing::TakeOldestPending(bool exclusive, bool* held, bool savedOnly)
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    SDK_FrameBuf_State* oldest = nullptr;
    bool busy = false;
    for (SDK_FrameBuf_State& slot : m_lstSlots) {
        busy = busy || slot.bBusy;
        if (slot.bPending && !slot.bBusy && (!oldest || slot.nOrder < oldest->nOrder))
            oldest = &slot;
    }
    if (held)
        *held = busy;
    if (exclusive && busy)
        return nullptr;
    if (savedOnly && oldest && !oldest->bSaved)
        return nullptr;
    if (oldest)
        oldest->bBusy = true;
    return oldest;
}

int VeskFrameRing::Order(const SDK_FrameBuf_State* slot) const
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    return slot->nOrder;
}

void VeskFrameRing::Exchange(SDK_FrameBuf_State* slot, _LUMO_DATA_INFO_& current)
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    release(current);
    std::swap(current, slot->stFrame);
}

void VeskFrameRing::Finish(SDK_FrameBuf_State* slot)
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    if (!m_lstSlots.empty() && slot == &m_lstSlots.back())
        slot->nOrder = 0;
    slot->bPending = false;
    slot->bBusy = false;
}

void VeskFrameRing::Skip(SDK_FrameBuf_State* slot)
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    slot->bPending = false;
    slot->bBusy = false;
}

void VeskFrameRing::ReleaseAll()
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    for (SDK_FrameBuf_State& slot : m_lstSlots) {
        if (slot.bBusy)
            continue;
        slot.bPending = false;
        release(slot.stFrame);
    }
    release(m_stSpare);
}

void VeskFrameRing::ResetPending()
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    for (SDK_FrameBuf_State& slot : m_lstSlots) {
        slot.bPending = false;
        slot.bBusy = false;
        slot.bSaved = false;
        slot.nOrder = 0;
        std::memset(&slot.stFrame, 0, sizeof slot.stFrame);
    }
}
