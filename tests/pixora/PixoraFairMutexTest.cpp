#include <gtest/gtest.h>

#include "CZQFairMutex.h"
#include "CZQLock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Waits (bounded) until n threads wait for the lock.
bool WaitForWaiters(CZQFairMutex& mutex, unsigned int n)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mutex.WaitingCount() != n) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct Order {
    void Add(int who)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_order.push_back(who);
    }
    std::vector<int> Get()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_order;
    }
    std::mutex m_mutex;
    std::vector<int> m_order;
};

} // namespace

// Threads get the lock in the order they asked for it, and the holder that
// releases and asks again at once (as a render job does between a frame's
// upload and its display) goes behind every thread already waiting.
TEST(PixoraFairMutex, HandsOverInArrivalOrderAndARepeatedAskWaitsItsTurn)
{
    CZQFairMutex mutex;
    Order order;
    mutex.Lock();
    std::vector<std::thread> threads;
    for (int i = 1; i <= 4; ++i) {
        threads.emplace_back([&, i] {
            CZQLock lock(&mutex);
            order.Add(i);
        });
        ASSERT_TRUE(WaitForWaiters(mutex, unsigned(i)));
    }
    mutex.UnLock();
    mutex.Lock();
    order.Add(0);
    mutex.UnLock();
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(order.Get(), (std::vector<int> { 1, 2, 3, 4, 0 }));
    EXPECT_EQ(mutex.WaitingCount(), 0u);
}

// The owner takes the lock again without waiting for itself; it is released
// when every Lock has had its UnLock, and not by another thread's UnLock.
TEST(PixoraFairMutex, IsRecursiveAndReleasedOnlyByItsOwnersLastUnlock)
{
    CZQFairMutex mutex;
    std::atomic<bool> got { false };
    mutex.Lock();
    mutex.Lock();
    mutex.Lock();
    std::thread waiter([&] {
        CZQLock lock(&mutex);
        got = true;
    });
    ASSERT_TRUE(WaitForWaiters(mutex, 1));

    std::thread([&] { mutex.UnLock(); }).join();
    mutex.UnLock();
    mutex.UnLock();
    EXPECT_EQ(mutex.WaitingCount(), 1u);
    EXPECT_FALSE(got);

    mutex.UnLock();
    waiter.join();
    EXPECT_TRUE(got);
    EXPECT_EQ(mutex.WaitingCount(), 0u);
}

// Many threads, nested locks, a plain counter guarded by the lock alone:
// every increment lands (and the race checker sees the lock as a lock).
TEST(PixoraFairMutex, GuardsSharedStateUnderContention)
{
    CZQFairMutex mutex;
    long counter = 0;
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                CZQLock outer(&mutex);
                const long seen = counter;
                CZQLock inner(&mutex);
                counter = seen + 1;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(counter, long(kThreads) * kRounds);
    EXPECT_EQ(mutex.WaitingCount(), 0u);
}
