#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// A recursive mutex that is handed over in the order in which threads asked
// for it. The one lock around all OpenGL work of the process is of this
// kind: every camera view's render job takes it twice per frame, and a plain
// mutex lets the thread that just released it take it again before the
// waiting ones wake, so that in a full grid some views drew several times as
// often as others. In arrival order each view gets its turn, and the lock's
// whole rate is shared out evenly.
//
// The releasing thread hands the lock to the first waiter itself and wakes
// that thread alone: no other thread can take it in between, and the other
// waiters sleep on.
//
// A thread that holds the lock may take it again (the draw callback runs
// inside a call that holds it); it is released when each Lock has had its
// UnLock. UnLock by a thread that does not hold the lock is a caller's
// fault and is ignored.
class CZQFairMutex {
public:
    CZQFairMutex() = default;
    CZQFairMutex(const CZQFairMutex&) = delete;
    CZQFairMutex& operator=(const CZQFairMutex&) = delete;

    void Lock();
    void UnLock();
    // Threads that asked for the lock and do not hold it yet.
    unsigned int WaitingCount();

private:
    // One waiting thread, on its own stack while it waits.
    struct Waiter {
        std::thread::id id;
        std::condition_variable turn;
        bool given = false; // the lock is this thread's now
        Waiter* next = nullptr;
    };

    // Guards every member below; held only for the bookkeeping, never
    // while the lock's owner works.
    std::mutex m_mutex;
    std::thread::id m_owner; // none while the lock is free
    unsigned int m_nDepth = 0; // the owner's Lock calls not yet undone
    Waiter* m_pFirst = nullptr; // the waiters, first come first
    Waiter* m_pLast = nullptr;
    unsigned int m_nWaiting = 0;
};
