#pragma once

#include <cstdint>

// Replaces the global operator new of the program that links it, so tests
// and the benchmark can count the allocations made on one thread (the
// SDK's own threads are not counted), tell those made by one library's code
// from the rest, and make non-throwing allocations fail on demand.
namespace AllocCounter {
// Allocations through operator new made by the calling thread so far.
uint64_t threadAllocations();
// Those of them whose caller's code lies in the watched library.
uint64_t threadAllocationsByWatched();
// Watches the loaded shared object whose file name contains the fragment
// (for example "libGrabwire"); false when none is loaded.
bool watchLibrary(const char* nameFragment);
// The n-th non-throwing allocation from now on this thread fails (1 = the
// next one); 0 switches failing off.
void failNothrowAllocation(int n);
} // namespace AllocCounter
