#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>

class RenderEngine;

// Renderer handles. Each handle is an address inside a reserved range that
// is mapped without any access, so a caller that dereferences one faults
// at once, and the library itself only ever compares it. Addresses are
// handed out in order and reused only after the whole range is spent, so
// a stale handle is recognised as destroyed rather than naming a newer
// renderer. m_mutex guards the maps and counters; it is never held while
// a renderer works.
class HandleTable {
public:
    static HandleTable& instance();

    // Null when the range could not be reserved or is full of live handles.
    void* add(std::shared_ptr<RenderEngine> engine);
    // The live renderer, or null with the call counted as one on a
    // destroyed or an unknown handle.
    std::shared_ptr<RenderEngine> find(void* handle);
    // The live renderer without counting a miss (for test control).
    std::shared_ptr<RenderEngine> peek(void* handle) const;
    // Takes the renderer out; a second destroy is counted.
    std::shared_ptr<RenderEngine> remove(void* handle);

    uint64_t destroyedHandleCalls() const;
    uint64_t secondDestroys() const;
    uint64_t unknownHandleCalls() const;
    uint32_t liveHandles() const;
    void resetCounters();

private:
    HandleTable();
    bool inRange(uintptr_t h) const;
    void countMiss(uintptr_t h, bool destroy);

    static constexpr uintptr_t kStride = 16;
    static constexpr size_t kRangeBytes = size_t(1) << 24; // a million handles
    uintptr_t m_base = 0;
    uintptr_t m_next = 0;
    mutable std::mutex m_mutex;
    std::map<uintptr_t, std::shared_ptr<RenderEngine>> m_live;
    std::set<uintptr_t> m_destroyed;
    uint64_t m_destroyedCalls = 0;
    uint64_t m_secondDestroys = 0;
    uint64_t m_unknownCalls = 0;
};
