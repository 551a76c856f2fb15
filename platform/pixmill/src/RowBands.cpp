#include "RowBands.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace pixmill {

namespace {

constexpr int kPartsPerThread = 4;

// One call's parts: taken in order by the caller and the pool's threads.
struct BandJob {
    const std::function<void(const cv::Range&)>* body = nullptr;
    cv::Range range;
    int parts = 0;
    int helpers = 0; // the pool's threads asked to take parts beside the caller
    int next = 0; // the first part nobody has taken
    int done = 0;
    std::vector<std::exception_ptr> failures;
    std::condition_variable finished;
};

// Threads kept for the parts of every call, started as calls need more of
// them than wait idle, so that a frame's conversion does not pay for
// starting threads. Each hand-over goes through one mutex, which the race
// checker sees as it sees a thread's start and join. The threads live as
// long as the process (they hold nothing but the wait).
class BandPool {
public:
    static BandPool& instance()
    {
        static BandPool* pool = new BandPool;
        return *pool;
    }

    void run(BandJob& job)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_jobs.push_back(&job);
        const int helpers = job.helpers;
        for (int started = m_idle; started < helpers; ++started) {
            try {
                std::thread(&BandPool::serve, this).detach();
                ++m_idle;
            } catch (const std::system_error&) {
                // No thread to be had: the caller takes the parts left.
                break;
            }
        }
        for (int woken = 0; woken < helpers; ++woken)
            m_wake.notify_one();
        // The caller works through its own parts too, and waits only for
        // the parts a thread of the pool has taken.
        while (job.next < job.parts)
            runNextPart(job, lock);
        job.finished.wait(lock, [&] { return job.done == job.parts; });
    }

private:
    BandPool() = default;

    // Called with the lock held and a part left; returns with the lock held.
    void runNextPart(BandJob& job, std::unique_lock<std::mutex>& lock)
    {
        const int part = job.next++;
        if (job.next == job.parts)
            m_jobs.erase(std::find(m_jobs.begin(), m_jobs.end(), &job));
        lock.unlock();
        // Parts differ by at most one element.
        const int size = job.range.size();
        const int begin = job.range.start + int((int64_t(size) * part) / job.parts);
        const int end = job.range.start + int((int64_t(size) * (part + 1)) / job.parts);
        try {
            (*job.body)(cv::Range(begin, end));
        } catch (...) {
            job.failures[size_t(part)] = std::current_exception();
        }
        lock.lock();
        if (++job.done == job.parts)
            job.finished.notify_all();
    }

    void serve()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return !m_jobs.empty(); });
            --m_idle;
            runNextPart(*m_jobs.front(), lock);
            ++m_idle;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<BandJob*> m_jobs; // the calls with parts nobody has taken
    int m_idle = 0; // threads waiting for a part
};

} // namespace

void runInBands(const cv::Range& range, const std::function<void(const cv::Range&)>& body, int minPartSize)
{
    const int size = range.size();
    if (size <= 0)
        return;
    // A few parts for each thread OpenCV may use: each thread takes the next
    // part as it gets free, so a thread that starts late or is held up costs
    // the call a small part, not a whole share of the range.
    const int threads = std::max(1, cv::getNumThreads());
    const int parts = std::max(1, std::min(kPartsPerThread * threads, size / std::max(1, minPartSize)));
    if (parts == 1) {
        body(range);
        return;
    }
    BandJob job;
    job.body = &body;
    job.range = range;
    job.parts = parts;
    job.helpers = std::min(parts, threads) - 1;
    job.failures.resize(size_t(parts));
    BandPool::instance().run(job);
    for (const std::exception_ptr& failure : job.failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace pixmill
