#include "SignalLog.h"

#include "TestWait.h"

SignalLog::~SignalLog()
{
    QObject::disconnect(m_connection);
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
