/*
 * Finds out whether an IPv4 address replies to ping by running the system program and searching
 * its output. Starting the thread enters run(), which sends the stored address through PingIPAddr
 * to Probe, keeps the result and then signals the end. Each object copies the process-wide default
 * runner when it is made, so a later default does not reach it. Address and runner have no lock:
 * set them before start().
 */
#include "QPingThread.h"

#include <basekit/VeskRaceCheck.h>

#include <QProcess>
#include <QRegularExpression>
#include <QtDebug>

#include <mutex>

namespace {
std::mutex s_defaultMutex; // s_defaultRunner
QPingThread::TimedRunner s_defaultRunner;

QPingThread::TimedRunner defaultRunner()
{
    std::lock_guard<std::mutex> lock(s_defaultMutex);
    if (s_defaultRunner)
        return s_defaultRunner;
    return &QPingThread::runProcessChecked;
}

QPingThread::TimedRunner untimed(QPingThread::ProcessRunner runner)
{
    // An empty runner must stay empty: wrapped in the lambda it would test as set, and calling it
    // would throw std::bad_function_call.
    if (!runner)
        return nullptr;
    return [runner = std::move(runner)](const QString& program, const QStringList& arguments, int) {
        return runner(program, arguments);
    };
}
} // namespace

QPingThread::QPingThread(QObject* parent)
    : QThread(parent)
    , m_runner(defaultRunner())
{
}

void QPingThread::setDefaultRunner(ProcessRunner runner)
{
    setDefaultRunner(untimed(std::move(runner)));
}

void QPingThread::setDefaultRunner(TimedRunner runner)
{
    std::lock_guard<std::mutex> lock(s_defaultMutex);
    s_defaultRunner = std::move(runner);
}

void QPingThread::setDefaultRunner(std::nullptr_t)
{
    setDefaultRunner(TimedRunner());
}

QPingThread::~QPingThread()
{
    quit();
    // run() has no event loop for quit() to end, so this waits out a test in progress: with
    // runProcessChecked up to about 9 seconds, 3 each for start, finish and the wait after kill().
    wait();
    VeskRaceCheck::joined(this);
}

void QPingThread::SetIPAddress(QString address)
{
    m_strAddress = address;
}

void QPingThread::setRunner(Runner runner)
{
    if (!runner) {
        // Without a runner Probe answers Unknown; it does not fall back to the default.
        m_runner = nullptr;
        return;
    }
    m_runner = [runner = std::move(runner)](const QString& program, const QStringList& arguments, int) {
        return Outcome { true, true, runner(program, arguments) };
    };
}

void QPingThread::setRunner(ProcessRunner runner)
{
    m_runner = untimed(std::move(runner));
}

void QPingThread::setRunner(TimedRunner runner)
{
    m_runner = std::move(runner);
}

bool QPingThread::isDottedIPv4(const QString& address)
{
    static const QRegularExpression octet(
        QRegularExpression::anchoredPattern(QStringLiteral("0|[1-9][0-9]{0,2}")));
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        // The pattern allows up to three digits, so 256 passes it and fails the range test, while
        // 01 and an empty part fail the pattern.
        if (!octet.match(part).hasMatch() || part.toInt() > 255)
            return false;
    }
    return true;
}

QString QPingThread::runProcess(const QString& program, const QStringList& arguments, int timeoutMs)
{
    return runProcessChecked(program, arguments, timeoutMs).output;
}

QPingThread::Outcome QPingThread::runProcessChecked(
    const QString& program, const QStringList& arguments, int timeoutMs)
{
    Outcome outcome;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return outcome;
    outcome.started = true;
    outcome.finished = process.waitForFinished(timeoutMs);
    // The flag stays false after the kill, so Probe answers Unknown whatever partial output is
    // read below.
    if (!outcome.finished) {
        process.kill();
        process.waitForFinished(timeoutMs);
    }
    outcome.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return outcome;
}

QPingThread::Answer QPingThread::Probe(const QString& address)
{
    return Probe(address, kPingTimeoutMs);
}

QPingThread::Answer QPingThread::Probe(const QString& address, int timeoutMs)
{
    if (!isDottedIPv4(address)) {
        qWarning() << "PingIPAddr: not a dotted IPv4 address:" << address;
        return Answer::Unknown;
    }
    if (!m_runner)
        return Answer::Unknown;
    const Outcome outcome
        = m_runner(QStringLiteral("ping"), { address, QStringLiteral("-w"), QStringLiteral("1") }, timeoutMs);
    if (!outcome.started || !outcome.finished)
        return Answer::Unknown;
    // An echo reply prints a ttl field, in capitals on Windows; a finished run without one, such
    // as a timeout, counts as Free.
    return outcome.output.contains(QLatin1String("ttl="), Qt::CaseInsensitive) ? Answer::InUse : Answer::Free;
}

bool QPingThread::PingIPAddr(QString address)
{
    return Probe(address) == Answer::InUse;
}

void QPingThread::ExitThread()
{
    m_bBusy = false;
    emit SigEndThread();
}

void QPingThread::run()
{
    VeskRaceCheck::ThreadRun ran(this);
    bool expected = false;
    if (!m_bBusy.compare_exchange_strong(expected, true))
        return;
    // The result is stored before the signal goes out, so a slot of SigEndThread can read it
    // through GetPingResult.
    m_bResult = PingIPAddr(m_strAddress);
    ExitThread();
}
