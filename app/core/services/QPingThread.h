#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <cstddef>
#include <functional>

// Tests on a thread of its own whether an IPv4 address answers the system's
// ping program, and reports the end with SigEndThread().
class QPingThread : public QThread {
    Q_OBJECT
public:
    // Runs a program with its arguments (no shell) and returns its standard
    // output. Replaceable so that tests never send traffic.
    using Runner = std::function<QString(const QString& program, const QStringList& arguments)>;
    // The same, also telling whether the program started and whether it
    // finished within its limit: only a finished run's output says anything.
    struct Outcome {
        bool started = false;
        bool finished = false;
        QString output;
    };
    using ProcessRunner = std::function<Outcome(const QString& program, const QStringList& arguments)>;
    // The same, given the time limit of the test: timeoutMs for the program
    // to start and again for it to finish.
    using TimedRunner
        = std::function<Outcome(const QString& program, const QStringList& arguments, int timeoutMs)>;
    // What one test found: nothing answered, something answered, or the
    // program could not start or finish (the address is then untested).
    enum class Answer { Free, InUse, Unknown };

    explicit QPingThread(QObject* parent = nullptr);
    ~QPingThread() override;

    void SetIPAddress(QString address);
    bool GetPingResult() const { return m_bResult; }
    // One test on the calling thread; true when something answered.
    bool PingIPAddr(QString address);
    // The same with the third outcome; an address isDottedIPv4 refuses is
    // Unknown and never reaches the program. The first form waits as long as
    // the thread's own test (kPingTimeoutMs to start and again to finish).
    Answer Probe(const QString& address);
    Answer Probe(const QString& address, int timeoutMs);
    void ExitThread();

    // A runner of output alone counts as always started and finished; one
    // without the time limit keeps its own.
    void setRunner(Runner runner);
    void setRunner(ProcessRunner runner);
    void setRunner(TimedRunner runner);
    // The runner every QPingThread made from now on starts with, for the
    // whole process (tests and the tools whose ping threads they cannot
    // reach); null restores QProcess. Any thread.
    static void setDefaultRunner(ProcessRunner runner);
    static void setDefaultRunner(TimedRunner runner);
    static void setDefaultRunner(std::nullptr_t);
    // True for a dotted IPv4 address of four decimal octets 0-255 without
    // leading zeros; anything else never reaches the ping program.
    static bool isDottedIPv4(const QString& address);
    // Runs the program through QProcess and gives up after timeoutMs.
    static QString runProcess(const QString& program, const QStringList& arguments, int timeoutMs);
    // The same, timeoutMs for the start and again for the end.
    static Outcome runProcessChecked(const QString& program, const QStringList& arguments, int timeoutMs);
    // The limit of the thread's own test: ping -w 1 ends after one second,
    // with room left to start and to exit.
    static constexpr int kPingTimeoutMs = 3000;

signals:
    void SigEndThread();

protected:
    void run() override;

private:
    std::atomic<bool> m_bBusy { false };
    QString m_strAddress;
    std::atomic<bool> m_bResult { false };
    TimedRunner m_runner;
};
