/*
 * Polls a condition against a timer, pausing between polls with or without running events;
 * pumpFor() is the same loop with elapsed time as its condition.
 */
#include "TestWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace TestWait {

bool until(const std::function<bool()>& condition, int timeoutMs, Events events, int pollMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Asked before the time is looked at, so even a timeout of 0 gives one try.
        if (condition())
            return true;
        if (timer.elapsed() > timeoutMs)
            return false;
        QElapsedTimer pause;
        pause.start();
        do {
            if (events == WithEvents && QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            QThread::msleep(1);
        } while (pause.elapsed() < pollMs);
    }
}

void pumpFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    until([&] { return timer.elapsed() >= ms; }, ms + 1000);
}

} // namespace TestWait
