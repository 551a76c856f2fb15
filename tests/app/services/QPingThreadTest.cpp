/*
 * Checks how QPingThread decides whether an address is in use: it validates the address, has a
 * runner execute the ping program, and looks for a TTL in the output. Replacing the runner lets
 * most tests supply that output themselves and count the runs. Probe tells three answers apart,
 * whereas PingIPAddr reduces them to yes or no. The thread tests set the address, start the
 * thread, wait for it and then read the result, and they expect one end signal for a run. Two
 * tests start real programs, the simulator's ping and the system's own.
 */
#include "QPingThread.h"

#include "SignalLog.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct Call {
    QString program;
    QStringList arguments;
};

TEST(PingThread, OnlyStrictDottedIPv4AddressesReachThePingProgram)
{
    const char* valid[] = { "127.0.0.1", "0.0.0.0", "255.255.255.255", "10.1.22.233" };
    // The address must be four decimal numbers from 0 to 255 and nothing else. Blanks are not
    // trimmed, and leading zeros, signs and hexadecimal digits are refused.
    const char* invalid[] = {
        "1.2.3.4;reboot",
        "1.2.3.4 -c 1000",
        "1.2.3.4 ",
        " 1.2.3.4",
        "1.2.3.4\n",
        "$(id).1.1.1",
        "`id`.1.1.1",
        "256.1.1.1",
        "1.2.3",
        "1.2.3.4.5",
        "01.2.3.4",
        "1..3.4",
        "",
        "a.b.c.d",
        "-1.2.3.4",
        "+1.2.3.4",
        "1.2.3.0x4",
        "1234.1.1.1",
        "localhost",
        "::1",
    };
    std::vector<Call> calls;
    QPingThread ping;
    // The runner's output always contains a TTL, so a false result can come only from the address
    // check.
    ping.setRunner([&](const QString& program, const QStringList& arguments) {
        calls.push_back({ program, arguments });
        return QStringLiteral("64 bytes from x: icmp_seq=1 ttl=64 time=0.1 ms");
    });
    for (const char* address : invalid) {
        EXPECT_FALSE(QPingThread::isDottedIPv4(QString::fromLatin1(address))) << address;
        EXPECT_FALSE(ping.PingIPAddr(QString::fromLatin1(address))) << address;
    }
    EXPECT_TRUE(calls.empty());
    for (const char* address : valid) {
        EXPECT_TRUE(QPingThread::isDottedIPv4(QString::fromLatin1(address))) << address;
        // Emptied for each address, so that the size check counts this run alone.
        calls.clear();
        EXPECT_TRUE(ping.PingIPAddr(QString::fromLatin1(address))) << address;
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].program, QStringLiteral("ping"));
        // The address is an argument of its own in the list, ahead of the options, and is passed
        // on unchanged.
        EXPECT_EQ(calls[0].arguments, (QStringList { QString::fromLatin1(address), "-w", "1" }));
    }
}

TEST(PingThread, AnswerIsTtlInAnyLetterCase)
{
    // The third output names the address but has no TTL, so finding the address in the reply is
    // not enough.
    const std::pair<const char*, bool> outputs[] = {
        { "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.05 ms", true },
        { "Reply from 127.0.0.1: bytes=32 time<1ms TTL=128", true },
        { "From 127.0.0.1 icmp_seq=1 Destination Host Unreachable", false },
        { "", false },
    };
    for (const auto& o : outputs) {
        QPingThread ping;
        ping.setRunner([&](const QString&, const QStringList&) { return QString::fromLatin1(o.first); });
        EXPECT_EQ(ping.PingIPAddr(QStringLiteral("127.0.0.1")), o.second) << o.first;
    }
}

// Only a run that started and finished says anything about the address.
TEST(PingThread, ARunThatCannotStartOrFinishLeavesTheAddressUntested)
{
    const struct {
        bool started, finished;
        const char* output;
        QPingThread::Answer answer;
    } cases[] = {
        { true, true, "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64", QPingThread::Answer::InUse },
        { true, true, "1 packets transmitted, 0 received", QPingThread::Answer::Free },
        { false, false, "", QPingThread::Answer::Unknown },
        { true, false, "", QPingThread::Answer::Unknown },
        // Output read after a kill is no answer either.
        { true, false, "ttl=64", QPingThread::Answer::Unknown },
    };
    for (const auto& c : cases) {
        QPingThread ping;
        ping.setRunner([&](const QString&, const QStringList&) {
            return QPingThread::Outcome { c.started, c.finished, QString::fromLatin1(c.output) };
        });
        // Finished output without a TTL means Free, but a run that did not finish stays Unknown
        // even when its output has one.
        EXPECT_EQ(ping.Probe(QStringLiteral("127.0.0.1")), c.answer) << c.output;
        // False covers both Free and Unknown, so a caller that must know an address is unused has
        // to ask Probe.
        EXPECT_EQ(ping.PingIPAddr(QStringLiteral("127.0.0.1")), c.answer == QPingThread::Answer::InUse);
    }
    QPingThread ping;
    // No runner is set because none is needed: a malformed address is Unknown before anything is
    // run.
    EXPECT_EQ(ping.Probe(QStringLiteral("1.2.3.4;id")), QPingThread::Answer::Unknown);
}

// The process-wide runner reaches ping threads made after it, not before.
TEST(PingThread, TheDefaultRunnerReachesThreadsMadeAfterIt)
{
    QPingThread before;
    std::atomic<int> runs { 0 };
    QPingThread::setDefaultRunner([&](const QString&, const QStringList&) {
        ++runs;
        return QPingThread::Outcome { true, true, QStringLiteral("TTL=64") };
    });
    {
        QPingThread after;
        EXPECT_EQ(after.Probe(QStringLiteral("127.0.0.1")), QPingThread::Answer::InUse);
    }
    // The default runner refers to the local counter, so it has to be removed before the test
    // ends.
    QPingThread::setDefaultRunner(nullptr);
    EXPECT_EQ(runs, 1);
    // A runner that returns a plain string counts as started and finished, so empty output reads
    // as Free.
    before.setRunner([](const QString&, const QStringList&) { return QString(); });
    EXPECT_EQ(before.Probe(QStringLiteral("127.0.0.1")), QPingThread::Answer::Free);
    EXPECT_EQ(runs, 1);
}

// The stand-in ping that runs over the virtual cameras find first: it
// answers for the configured virtual addresses only and refuses anything
// that is not a dotted address. It sends nothing.
TEST(PingThread, TheStandInPingAnswersForTheVirtualCamerasOnly)
{
    const QString program = QStringLiteral(TARVO_SIM_DIR "/bin/ping");
    const QString config = QStringLiteral(TARVO_SIM_DIR "/default.ini");
    // The child process inherits this variable, which is why it is set in the test's own
    // environment and removed again at the end.
    qputenv("VESK_SIM_CONFIG", config.toLocal8Bit());
    const struct {
        const char* address;
        QPingThread::Answer answer;
    } cases[] = {
        { "192.168.10.11", QPingThread::Answer::InUse },
        { "192.168.10.12", QPingThread::Answer::InUse },
        { "192.168.10.77", QPingThread::Answer::Free },
        { "192.168.10.1", QPingThread::Answer::Free },
        { "127.0.0.1", QPingThread::Answer::Free },
    };
    for (const auto& c : cases) {
        QPingThread ping;
        // The name is only checked; the program started is the simulator's, by its full path, so
        // the system's ping stays out of the test.
        ping.setRunner([&](const QString& name, const QStringList& arguments) {
            EXPECT_EQ(name, QStringLiteral("ping"));
            return QPingThread::runProcessChecked(program, arguments, 5000);
        });
        EXPECT_EQ(ping.Probe(QString::fromLatin1(c.address)), c.answer) << c.address;
    }
    // A partial address is no pattern: "192.168.10.1." must not match .11.
    const QPingThread::Outcome refused
        = QPingThread::runProcessChecked(program, { QStringLiteral("192.168.10.1."), "-w", "1" }, 5000);
    EXPECT_TRUE(refused.finished);
    EXPECT_FALSE(refused.output.contains(QLatin1String("ttl="), Qt::CaseInsensitive));
    qunsetenv("VESK_SIM_CONFIG");
}

TEST(PingThread, RunReportsTheEndAndStartWhileBusyStartsNoSecondTest)
{
    // The first semaphore tells the test that the runner has been entered, the second holds the
    // runner there. That keeps the thread busy for as long as the test needs.
    QSemaphore entered, release;
    std::atomic<int> runs { 0 };
    QPingThread ping;
    ping.setRunner([&](const QString&, const QStringList&) {
        ++runs;
        entered.release();
        release.acquire();
        return QStringLiteral("ttl=64");
    });
    SignalLog ended(&ping, &QPingThread::SigEndThread);
    // Whatever fails below, the thread ends before the log it tells goes.
    struct Joined {
        QThread& thread;
        ~Joined() { thread.wait(); }
    } joined { ping };
    ping.SetIPAddress(QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(ping.GetPingResult());
    ping.start();
    ASSERT_TRUE(entered.tryAcquire(1, 5000));
    // QThread ignores a start while it is running, so the count of runs stays at 1.
    ping.start(); // busy
    release.release();
    ASSERT_TRUE(ping.wait(5000));
    EXPECT_EQ(runs, 1);
    // The signal may already be in the log or may still be on its way, so the test waits only if
    // it has not been counted.
    EXPECT_TRUE(ended.count() == 1 || ended.wait(5000));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(ping.GetPingResult());

    // Idle again: a new start runs a new test.
    release.release();
    ping.start();
    ASSERT_TRUE(ping.wait(5000));
    EXPECT_EQ(runs, 2);
}

TEST(PingThread, InvalidAddressEndsWithoutRunningAnything)
{
    std::atomic<int> runs { 0 };
    QPingThread ping;
    ping.setRunner([&](const QString&, const QStringList&) {
        ++runs;
        return QStringLiteral("ttl=1");
    });
    SignalLog ended(&ping, &QPingThread::SigEndThread);
    ping.SetIPAddress(QStringLiteral("127.0.0.1; touch /tmp/x"));
    ping.start();
    ASSERT_TRUE(ping.wait(5000));
    // The end is signalled even when nothing was run, so an owner waiting for it is not left
    // hanging.
    EXPECT_TRUE(ended.count() == 1 || ended.wait(5000));
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(ping.GetPingResult());
}

// The real program against the loopback address only; containers may lack
// ping or refuse ICMP, so only the time limit is certain.
TEST(PingThread, RealPingOfLoopbackEndsInTime)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ping")).isEmpty())
        GTEST_SKIP() << "no ping program";
    QPingThread ping;
    QElapsedTimer timer;
    timer.start();
    // The result is dropped on purpose, as it depends on the machine.
    ping.PingIPAddr(QStringLiteral("127.0.0.1"));
    EXPECT_LT(timer.elapsed(), 8000);
}

TEST(PingThread, MissingProgramGivesEmptyOutput)
{
    // A program that cannot be started is reported as empty output, the same as one that printed
    // nothing.
    EXPECT_EQ(
        QPingThread::runProcess(QStringLiteral("/nonexistent/ping"), { QStringLiteral("127.0.0.1") }, 1000),
        QString());
}

} // namespace
