// Hand-overs that Qt orders out of the race checker's sight, told to it.
// Under the checker's build the case fails with a race report when the
// annotation is missing; in other builds it checks the values handed over.
#include <basekit/VeskRaceCheck.h>

#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

class Counter : public QThread {
public:
    std::vector<int> values;

protected:
    void run() override
    {
        VeskRaceCheck::ThreadRun ran(this);
        for (int i = 0; i < 100; ++i)
            values.push_back(i);
    }
};

TEST(RaceCheck, AThreadEndedBeforeItsWaitHandsItsWorkOver)
{
    // Waited for only after it ended, so that the wait does not block and
    // Qt's own lock is all that orders its end before what follows.
    Counter counter;
    for (int round = 0; round < 2; ++round) {
        counter.start();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        counter.wait();
        VeskRaceCheck::joined(&counter);
        ASSERT_EQ(counter.values.size(), size_t(100 * (round + 1)));
        counter.values.push_back(-1);
        counter.values.pop_back();
    }
}

} // namespace
