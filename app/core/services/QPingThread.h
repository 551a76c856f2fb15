#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>

// Tests on a thread of its own whether an IPv4 address answers the system's
// ping program, and reports the end with SigEndThread().
class QPingThread : public QThread {
    Q_OBJECT
public:
    // Runs a program with its arguments (no shell) and returns its standard
    // output. Replaceable so that tests never send traffic.
    using Runner = std::function<QString(const QString& program, const QStringList& arguments)>;

    explicit QPingThread(QObject* parent = nullptr);
    ~QPingThread() override;

    void SetIPAddress(QString address);
    bool GetPingResult() const { return m_bResult; }
    // One test on the calling thread.
    bool PingIPAddr(QString address);
    void ExitThread();

    void setRunner(Runner runner);
    // True for a dotted IPv4 address of four decimal octets 0-255 without
    // leading zeros; anything else never reaches the ping program.
    static bool isDottedIPv4(const QString& address);
    // Runs the program through QProcess and gives up after timeoutMs.
    static QString runProcess(const QString& program, const QStringList& arguments, int timeoutMs);

signals:
    void SigEndThread();

protected:
    void run() override;

private:
    std::atomic<bool> m_bBusy { false };
    QString m_strAddress;
    std::atomic<bool> m_bResult { false };
    Runner m_runner;
};
