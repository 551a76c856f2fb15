#include "CZQFairMutex.h"

void CZQFairMutex::Lock()
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(m_mutex);
    if (m_nDepth > 0 && m_owner == self) {
        ++m_nDepth;
        return;
    }
    if (m_nDepth == 0) {
        m_owner = self;
        m_nDepth = 1;
        return;
    }
    Waiter waiter;
    waiter.id = self;
    if (m_pLast)
        m_pLast->next = &waiter;
    else
        m_pFirst = &waiter;
    m_pLast = &waiter;
    ++m_nWaiting;
    // UnLock makes this thread the owner before it wakes it.
    waiter.turn.wait(guard, [&] { return waiter.given; });
}

void CZQFairMutex::UnLock()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_nDepth == 0 || m_owner != std::this_thread::get_id())
        return;
    if (--m_nDepth > 0)
        return;
    Waiter* next = m_pFirst;
    if (!next) {
        m_owner = std::thread::id();
        return;
    }
    m_pFirst = next->next;
    if (!m_pFirst)
        m_pLast = nullptr;
    --m_nWaiting;
    m_owner = next->id;
    m_nDepth = 1;
    next->given = true;
    // Notified under the mutex: the waiter's record lives on its stack and
    // must not be gone before the call.
    next->turn.notify_one();
}

unsigned int CZQFairMutex::WaitingCount()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_nWaiting;
}
