#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <utility>

// A long-running loop of a task (pull, processing and save loops, render and
// navigator jobs, file reader and saver) on the global thread pool. It ends
// by its owner's flag, never by cancellation; its owner starts, tests and
// joins it under the owner's own lock where several threads may do so.
//
// The hand-over to the pool thread and the join are ordered by Qt's future
// and pool, whose locks the race checker cannot see (Qt is not built for
// it); the job's atomic gives it the same ordering in code it can see: what
// the starter did comes before the loop, and what the loop did comes before
// the code after the join.
template <typename Result> class VeskPoolJob {
public:
    VeskPoolJob() = default;
    VeskPoolJob(const VeskPoolJob&) = delete;
    VeskPoolJob& operator=(const VeskPoolJob&) = delete;

    template <typename Loop> void start(Loop loop)
    {
        m_nHandovers.fetch_add(1, std::memory_order_release);
        std::atomic<unsigned>* handovers = &m_nHandovers;
        m_future = QtConcurrent::run(QThreadPool::globalInstance(), [handovers, loop]() mutable {
            handovers->load(std::memory_order_acquire);
            // Released on the way out, after the loop's result is made.
            struct Handover {
                std::atomic<unsigned>* count;
                ~Handover() { count->fetch_add(1, std::memory_order_release); }
            } handover { handovers };
            return loop();
        });
    }

    bool isRunning() const { return m_future.isRunning(); }

    void waitForFinished()
    {
        m_future.waitForFinished();
        m_nHandovers.load(std::memory_order_acquire);
    }

private:
    QFuture<Result> m_future;
    std::atomic<unsigned> m_nHandovers { 0 };
};
