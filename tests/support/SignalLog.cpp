#include "SignalLog.h"

#include "TestWait.h"

SignalLog::~SignalLog()
{
    QObject::disconnect(m_connection);
    // A sender's thread may have been the last to record (a thread's own
    // finished signal): its records go under the same lock.
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

int SignalLog::count() const
{
    std::lock_guard lock(m_mutex);
    return int(m_calls.size());
}

QVariantList SignalLog::at(int i) const
{
    std::lock_guard lock(m_mutex);
    return m_calls.value(i);
}

bool SignalLog::wait(int timeoutMs)
{
    const int before = count();
    return TestWait::until([&] { return count() > before; }, timeoutMs);
}

void SignalLog::record(QVariantList args)
{
    std::lock_guard lock(m_mutex);
    m_calls.append(std::move(args));
}
