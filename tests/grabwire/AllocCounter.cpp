/*
 * Replaces the global operator new and delete to count allocations per thread, and separately
 * those called from code of watched libraries. Each new passes its return address down; that
 * address is compared with the executable ranges recorded by watchLibrary, so a library must be
 * registered before its allocations count as watched. A countdown per thread can make one nothrow
 * allocation fail.
 */
#include "AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <new>

namespace {
thread_local uint64_t t_allocations = 0;
thread_local uint64_t t_watchedAllocations = 0;
thread_local int t_failCountdown = 0;

struct Range {
    uintptr_t begin;
    uintptr_t end;
};
constexpr int kMaxRanges = 8;
// A fixed array, because storage that grows would allocate from inside operator new and call
// itself again.
Range g_ranges[kMaxRanges];
std::atomic<int> g_rangeCount { 0 };

void note(const void* caller)
{
    ++t_allocations;
    uintptr_t at = reinterpret_cast<uintptr_t>(caller);
    // Pairs with the release store in collectRanges: whoever sees the new count also sees the
    // ranges below it.
    int n = g_rangeCount.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        if (at >= g_ranges[i].begin && at < g_ranges[i].end) {
            ++t_watchedAllocations;
            return;
        }
    }
}

void* allocate(std::size_t size, const void* caller)
{
    note(caller);
    // malloc may return null for a size of 0, which would look like a failure, so one byte is
    // requested instead.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* allocateNothrow(std::size_t size, const void* caller) noexcept
{
    // A countdown of 3 lets two calls pass and fails the third, then rests at 0. The failed call
    // is not counted, and the throwing forms ignore the countdown.
    if (t_failCountdown > 0 && --t_failCountdown == 0)
        return nullptr;
    note(caller);
    return std::malloc(size ? size : 1);
}

void* allocateAligned(std::size_t size, std::align_val_t align, const void* caller)
{
    note(caller);
    std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as C11 asks of aligned_alloc: 20
    // bytes at 16 become 32.
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (!p)
        throw std::bad_alloc();
    return p;
}

int collectRanges(struct dl_phdr_info* info, size_t, void* data)
{
    const char* fragment = static_cast<const char*>(data);
    if (!info->dlpi_name || !std::strstr(info->dlpi_name, fragment))
        return 0;
    int n = g_rangeCount.load();
    for (int i = 0; i < info->dlpi_phnum && n < kMaxRanges; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X)) {
            // Segment addresses are relative to where the library was loaded, so the load address
            // is added.
            g_ranges[n].begin = info->dlpi_addr + ph.p_vaddr;
            g_ranges[n].end = g_ranges[n].begin + ph.p_memsz;
            ++n;
        }
    }
    g_rangeCount.store(n, std::memory_order_release);
    // A nonzero result ends the iteration at the first library whose path contains the fragment,
    // and watchLibrary sees it as success. A further call appends its ranges to the earlier ones.
    return 1;
}
} // namespace

namespace AllocCounter {
uint64_t threadAllocations()
{
    return t_allocations;
}

uint64_t threadAllocationsByWatched()
{
    return t_watchedAllocations;
}

bool watchLibrary(const char* nameFragment)
{
    return dl_iterate_phdr(collectRanges, const_cast<char*>(nameFragment)) == 1;
}

void failNothrowAllocation(int n)
{
    t_failCountdown = n;
}
} // namespace AllocCounter

// A macro, because it must expand inside each operator new: within a helper function it would give
// an address in this file, not that of the allocating code.
#define CALLER __builtin_return_address(0)

void* operator new(std::size_t size)
{
    return allocate(size, CALLER);
}
void* operator new[](std::size_t size)
{
    return allocate(size, CALLER);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateNothrow(size, CALLER);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateNothrow(size, CALLER);
}
void* operator new(std::size_t size, std::align_val_t align)
{
    return allocateAligned(size, align, CALLER);
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return allocateAligned(size, align, CALLER);
}
void operator delete(void* p) noexcept
{
    // Memory from malloc and from aligned_alloc is both released with free, so every form of
    // delete can do the same.
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
