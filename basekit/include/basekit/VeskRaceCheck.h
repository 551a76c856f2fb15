#pragma once

#include <utility>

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

// First in a QThread's run(): what the run did is handed over to whoever
// sees the thread ended (QThread::wait or isRunning, ordered inside Qt),
// who calls `joined` with the same thread afterwards; a run also follows
// the run before it.
class ThreadRun {
public:
    explicit ThreadRun(const void* thread)
        : m_thread(thread)
    {
        takeOver(thread);
    }
    ~ThreadRun() { handOver(m_thread); }
    ThreadRun(const ThreadRun&) = delete;
    ThreadRun& operator=(const ThreadRun&) = delete;

private:
    const void* m_thread;
};

inline void joined(const void* thread)
{
    takeOver(thread);
}

// A record carried by a queued call. Qt copies the argument into the call's
// event on the sending thread and hands the event over under its own lock;
// as the last member of the record, this tells the checker of that copy once
// the members before it are copied. The receiving slot calls `take()` before
// it reads the record.
class Carried {
public:
    Carried() = default;
    Carried(const Carried&) noexcept { handOver(this); }
    Carried& operator=(const Carried&) noexcept
    {
        handOver(this);
        return *this;
    }
    void take() const { takeOver(this); }
};

// A functor handed to a queued call (QMetaObject::invokeMethod with a
// functor): Qt moves it into its call object on the sending thread and runs
// it on the receiving one, ordered under its own lock. Wrapped by `posted`,
// the checker hears of that move once the functor is in place, and the call
// takes it over before it reads what the functor holds.
template <typename F> struct Posted {
    F call;
    Carried mark;
    void operator()()
    {
        mark.take();
        call();
    }
};
template <typename F> Posted<F> posted(F f)
{
    return Posted<F> { std::move(f), Carried() };
}
} // namespace VeskRaceCheck
