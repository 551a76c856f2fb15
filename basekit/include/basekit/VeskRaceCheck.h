#pragma once

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

// Hand-overs between threads that are ordered inside an uninstrumented
// library (a QThread's end and its join, a queue inside GLib), told to the
// race checker in its builds so that the code on both sides is checked
// against each other. Nothing in other builds. `handOver` goes where the
// giving thread is done with the data, `takeOver` where the taking thread
// starts on it; both name the same address.
namespace VeskRaceCheck {

inline void handOver(const void* address)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(address));
#else
    static_cast<void>(address);
#endif
}

inline void takeOver(const void* address)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(address));
#else
    static_cast<void>(address);
#endif
}

} // namespace VeskRaceCheck
