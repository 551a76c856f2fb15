#include "PoolThreads.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QThreadPool>

namespace {

// The name the pool gives each of its threads, as the system shows it
// (fifteen characters at most).
const QByteArray kPoolThreadName = QByteArrayLiteral("Thread (pooled)");

} // namespace

int PoolThreads::running()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int count = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == kPoolThreadName)
            ++count;
    }
    return count;
}

bool PoolThreads::endAll(int timeoutMs)
{
    // Waits for the running jobs, then ends and deletes every thread.
    QThreadPool::globalInstance()->waitForDone();
    QElapsedTimer clock;
    clock.start();
    while (running() > 0) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}
