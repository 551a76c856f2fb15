/*
 * Hands out addresses as renderer handles and maps them back to shared renderers under one mutex.
 * add() enters an address in m_live, find() and peek() look it up there, and remove() moves it to
 * m_destroyed, which lets countMiss() tell a destroyed handle from one that was not handed out.
 * Look-ups return a shared_ptr, so a renderer stays alive for a call in progress even when another
 * thread destroys its handle.
 */
#include "HandleTable.h"

#include <sys/mman.h>

HandleTable& HandleTable::instance()
{
    static HandleTable table;
    return table;
}

HandleTable::HandleTable()
{
    void* p = mmap(nullptr, kRangeBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED)
        m_base = reinterpret_cast<uintptr_t>(p);
}

// Handles sit on 16-byte steps: m_base + 32 passes, m_base + 40 does not. Without a reservation
// m_base is 0 and nothing passes.
bool HandleTable::inRange(uintptr_t h) const
{
    return m_base && h >= m_base && h < m_base + kRangeBytes && (h - m_base) % kStride == 0;
}

void* HandleTable::add(std::shared_ptr<RenderEngine> engine)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_base)
        return nullptr;
    const size_t slots = kRangeBytes / kStride;
    // One full turn over the 1048576 slots at most; addresses of long-lived renderers are stepped
    // over.
    for (size_t tries = 0; tries < slots; ++tries) {
        const uintptr_t h = m_base + (m_next % slots) * kStride;
        ++m_next;
        if (m_live.count(h))
            continue;
        // A reused address is live again, so its destroyed mark has to go.
        m_destroyed.erase(h);
        m_live.emplace(h, std::move(engine));
        return reinterpret_cast<void*>(h);
    }
    return nullptr;
}

// The caller holds m_mutex, which is not recursive, so it must not be locked here.
void HandleTable::countMiss(uintptr_t h, bool destroy)
{
    if (inRange(h) && m_destroyed.count(h)) {
        ++m_destroyedCalls;
        if (destroy)
            ++m_secondDestroys;
    } else {
        ++m_unknownCalls;
    }
}

std::shared_ptr<RenderEngine> HandleTable::find(void* handle)
{
    const auto h = reinterpret_cast<uintptr_t>(handle);
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_live.find(h);
    if (it != m_live.end())
        return it->second;
    countMiss(h, false);
    return nullptr;
}

std::shared_ptr<RenderEngine> HandleTable::peek(void* handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_live.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_live.end() ? nullptr : it->second;
}

std::shared_ptr<RenderEngine> HandleTable::remove(void* handle)
{
    const auto h = reinterpret_cast<uintptr_t>(handle);
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_live.find(h);
    if (it == m_live.end()) {
        countMiss(h, true);
        return nullptr;
    }
    // Moved out instead of destroyed here: the renderer's destructor joins a thread and has to run
    // after the lock is released.
    auto engine = std::move(it->second);
    m_live.erase(it);
    m_destroyed.insert(h);
    return engine;
}

uint64_t HandleTable::destroyedHandleCalls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_destroyedCalls;
}

uint64_t HandleTable::secondDestroys() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_secondDestroys;
}

uint64_t HandleTable::unknownHandleCalls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unknownCalls;
}

uint32_t HandleTable::liveHandles() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return uint32_t(m_live.size());
}

void HandleTable::resetCounters()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_destroyedCalls = m_secondDestroys = m_unknownCalls = 0;
}
