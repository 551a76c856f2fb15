#include "QPingThread.h"

#include <basekit/VeskRaceCheck.h>

#include <QProcess>
#include <QRegularExpression>
#include <QtDebug>

namespace {
// ping -w 1 ends after one second; leave it room to start and to exit.
constexpr int kPingTimeoutMs = 3000;
} // namespace

QPingThread::QPingThread(QObject* parent)
    : QThread(parent)
    , m_runner([](const QString& program, const QStringList& arguments) {
        return runProcess(program, arguments, kPingTimeoutMs);
    })
{
}

QPingThread::~QPingThread()
{
    quit();
    wait();
    VeskRaceCheck::joined(this);
}

void QPingThread::SetIPAddress(QString address)
{
    m_strAddress = address;
}

void QPingThread::setRunner(Runner runner)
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
        if (!octet.match(part).hasMatch() || part.toInt() > 255)
            return false;
    }
    return true;
}

QString QPingThread::runProcess(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return QString();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(timeoutMs);
    }
    return QString::fromLatin1(process.readAllStandardOutput());
}

bool QPingThread::PingIPAddr(QString address)
{
    if (!isDottedIPv4(address)) {
        qWarning() << "PingIPAddr: not a dotted IPv4 address:" << address;
        return false;
    }
    if (!m_runner)
        return false;
    const QString output
        = m_runner(QStringLiteral("ping"), { address, QStringLiteral("-w"), QStringLiteral("1") });
    return output.contains(QLatin1String("ttl="), Qt::CaseInsensitive);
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
    m_bResult = PingIPAddr(m_strAddress);
    ExitThread();
}
