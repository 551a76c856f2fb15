#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QVariant>

#include <mutex>
#include <type_traits>

// A QSignalSpy for signals emitted on other threads. The spy appends on the
// emitting thread and is read on the test's, with nothing between them;
// this log records under a lock, so what the test reads is what the other
// thread wrote before it, also for the race checker.
class SignalLog {
public:
    template <typename Sender, typename... Args>
    SignalLog(const Sender* sender, void (Sender::*signal)(Args...))
    {
        m_connection = QObject::connect(
            sender, signal, &m_context,
            [this](
                Args... args) { record(QVariantList { QVariant::fromValue(std::decay_t<Args>(args))... }); },
            Qt::DirectConnection);
    }
    ~SignalLog();
    SignalLog(const SignalLog&) = delete;
    SignalLog& operator=(const SignalLog&) = delete;

    int count() const;
    QVariantList at(int i) const;
    QVariantList operator[](int i) const { return at(i); }
    // Runs the event loop until another emission arrives or the time is up.
    bool wait(int timeoutMs = 5000);

private:
    void record(QVariantList args);

    QObject m_context;
    QMetaObject::Connection m_connection;
    mutable std::mutex m_mutex; // m_calls
    QList<QVariantList> m_calls;
};
