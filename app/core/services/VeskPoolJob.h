#pragma once

#include <QRunnable>
#include <QThreadPool>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define VESK_POOL_HANDOVER_RELEASE(address) __tsan_release(address)
#define VESK_POOL_HANDOVER_ACQUIRE(address) __tsan_acquire(address)
#else
#define VESK_POOL_HANDOVER_RELEASE(address) static_cast<void>(address)
#define VESK_POOL_HANDOVER_ACQUIRE(address) static_cast<void>(address)
#endif

// A long-running loop of a task (pull, processing and save loops, render and
// navigator jobs, file reader and saver) on the global thread pool. It ends
// by its owner's flag, never by cancellation. Starting, testing and joining
// are safe from several threads (a render job is started from a camera's
// loop and stopped from the GUI thread); whether a start after a test still
// makes sense is the owner's to order. The loop's result is not kept.
//
// The job's state (running or not) is kept under a standard mutex and
// condition variable rather than in a QFuture: Qt's future and pool order
// the hand-over and the join with locks inside Qt, which the race checker
// cannot see (Qt is not instrumented for it), so every loop on the pool looked like
// a race with its starter. The one hand-over left inside Qt, the pool
// queueing the job for its thread, is announced to the checker explicitly.
template <typename Result> class VeskPoolJob {
public:
    VeskPoolJob() = default;
    VeskPoolJob(const VeskPoolJob&) = delete;
    VeskPoolJob& operator=(const VeskPoolJob&) = delete;

    template <typename Loop> void start(Loop loop)
    {
        auto state = std::make_shared<State>();
        auto* job = new Job(state, [loop]() mutable { static_cast<void>(loop()); });
        state->job = job;
        {
            std::lock_guard<std::mutex> lock(m_stateMutex);
            m_state = state;
        }
        VESK_POOL_HANDOVER_RELEASE(job);
        QThreadPool::globalInstance()->start(job);
    }

    bool isRunning() const
    {
        const std::shared_ptr<State> state = current();
        if (!state)
            return false;
        std::lock_guard<std::mutex> lock(state->mutex);
        return !state->finished;
    }

    // A job the pool has not started yet (every pool thread busy) is taken
    // back and run here, as QFuture did, so that a join never waits on a
    // loop that would only start after it.
    void waitForFinished()
    {
        const std::shared_ptr<State> current = this->current();
        if (!current)
            return;
        State& state = *current;
        std::unique_lock<std::mutex> lock(state.mutex);
        if (!state.started && state.job && QThreadPool::globalInstance()->tryTake(state.job)) {
            Job* job = state.job;
            lock.unlock();
            // Ours now: the pool will not run or delete it.
            job->run();
            delete job;
            lock.lock();
        }
        state.done.wait(lock, [&state] { return state.finished; });
    }

private:
    class Job;
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        Job* job = nullptr; // valid until started (then the pool or the joiner deletes it)
        bool started = false;
        bool finished = false;
    };

    class Job : public QRunnable {
    public:
        Job(std::shared_ptr<State> state, std::function<void()> body)
            : m_state(std::move(state))
            , m_body(std::move(body))
        {
            setAutoDelete(true);
        }
        void run() override
        {
            VESK_POOL_HANDOVER_ACQUIRE(this);
            {
                std::lock_guard<std::mutex> lock(m_state->mutex);
                m_state->started = true;
                m_state->job = nullptr;
            }
            m_body();
            std::lock_guard<std::mutex> lock(m_state->mutex);
            m_state->finished = true;
            m_state->done.notify_all();
        }

    private:
        std::shared_ptr<State> m_state;
        std::function<void()> m_body;
    };

    std::shared_ptr<State> current() const
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        return m_state;
    }

    mutable std::mutex m_stateMutex; // m_state
    std::shared_ptr<State> m_state;
};
