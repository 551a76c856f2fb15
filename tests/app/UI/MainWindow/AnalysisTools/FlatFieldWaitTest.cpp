// The flat-field tool's wait for fresh frames in virtual time: a scripted
// frame source read at each poll, a clock that only the sleeps move, and
// the limits of 3, 6 and 31 s.
#include <VeskFlatFieldWait.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

namespace {

using Outcome = VeskFlatFieldWait::Outcome;

// What the camera holds at a virtual time: no record (false) or a record
// with its frame number.
using Source = std::function<bool(qint64 nowMs, quint64& number)>;

struct WaitRun {
    Outcome outcome;
    qint64 endedAtMs; // virtual time when run() returned
};

WaitRun runIn(const Source& source)
{
    qint64 now = 100000;
    const qint64 start = now;
    VeskFlatFieldWait wait(
        [&](quint64& n) { return source(now - start, n); }, [&] { return now; }, [&](int ms) { now += ms; });
    std::atomic<bool> cancel { false };
    const Outcome outcome = wait.run(cancel);
    return { outcome, now - start };
}

// A frame every periodMs from the start on, numbered from first.
Source framesEvery(qint64 periodMs, quint64 first = 7)
{
    return [=](qint64 t, quint64& n) {
        n = first + quint64(t / periodMs);
        return true;
    };
}

} // namespace

TEST(FlatFieldWait, EndsOnTwoFreshFramesButNeverBeforeThreeSeconds)
{
    const struct {
        const char* what;
        Source source;
        Outcome outcome;
        qint64 earliestMs, latestMs;
    } cases[] = {
        // Two new numbers at once still wait out the 3 s.
        { "frames every 10 ms", framesEvery(10), Outcome::TwoNewFrames, 3000, 3010 },
        { "frames every second", framesEvery(1000), Outcome::TwoNewFrames, 3000, 3010 },
        // Slower than 3 s: it ends with the second new frame.
        { "frames every 2.5 s", framesEvery(2500), Outcome::TwoNewFrames, 5000, 5020 },
        // A camera that stops after one new frame: 31 s after that change.
        { "one new frame, then none",
            [](qint64 t, quint64& n) {
                n = t < 500 ? 1 : 2;
                return true;
            },
            Outcome::NoNewFrame, 31500, 31520 },
        { "the same frame throughout",
            [](qint64, quint64& n) {
                n = 5;
                return true;
            },
            Outcome::NoNewFrame, 31000, 31020 },
        // Records stop coming: 6 s after the last one.
        { "records stop after 1 s",
            [](qint64 t, quint64& n) {
                n = 3;
                return t < 1000;
            },
            Outcome::NoRecords, 6990, 7020 },
        { "no record after the first",
            [](qint64 t, quint64& n) {
                n = 3;
                return t == 0;
            },
            Outcome::NoRecords, 6000, 6020 },
        // Records that come and go reset the 6 s each time one comes; the
        // first record 31 s after the last change ends it.
        { "a record every 5 s",
            [](qint64 t, quint64& n) {
                n = 3;
                return t % 5000 == 0;
            },
            Outcome::NoNewFrame, 35000, 35020 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WaitRun run = runIn(c.source);
        EXPECT_EQ(run.outcome, c.outcome);
        EXPECT_GE(run.endedAtMs, c.earliestMs);
        EXPECT_LE(run.endedAtMs, c.latestMs);
    }
}

TEST(FlatFieldWait, NoFirstRecordReturnsAtOnce)
{
    const WaitRun run = runIn([](qint64, quint64&) { return false; });
    EXPECT_EQ(run.outcome, Outcome::NoFirstRecord);
    EXPECT_EQ(run.endedAtMs, 0);
}

TEST(FlatFieldWait, TheClockIsTheMonotonicOneNotTheWallClock)
{
    // The given clock is the only time the wait reads: a real steady clock
    // keeps rising across a step of the wall clock, and the default is one.
    const VeskFlatFieldWait::Clock clock = VeskFlatFieldWait::steadyClock();
    const qint64 a = clock();
    VeskFlatFieldWait::threadSleep()(20);
    const qint64 b = clock();
    EXPECT_GE(b - a, 19);
    EXPECT_LT(b - a, 2000);
}

TEST(FlatFieldWait, CancelEndsAWaitAtOnce)
{
    std::atomic<bool> cancel { false };
    qint64 now = 0;
    int sleeps = 0;
    VeskFlatFieldWait wait(
        [](quint64& n) {
            n = 1;
            return true;
        },
        [&] { return now; },
        [&](int ms) {
            now += ms;
            if (++sleeps == 50)
                cancel = true;
        });
    EXPECT_EQ(wait.run(cancel), Outcome::Cancelled);
    EXPECT_LE(now, 510);
    // Also while waiting out the 3 s after two fresh frames.
    cancel = false;
    now = 0;
    sleeps = 0;
    quint64 next = 0;
    VeskFlatFieldWait fast(
        [&](quint64& n) {
            n = ++next;
            return true;
        },
        [&] { return now; },
        [&](int ms) {
            now += ms;
            if (++sleeps == 100)
                cancel = true;
        });
    EXPECT_EQ(fast.run(cancel), Outcome::Cancelled);
    EXPECT_LE(now, 1010);
}
