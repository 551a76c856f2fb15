#pragma once

#include <basekit/VeskRaceCheck.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <functional>

// Widgets and the registries belong to the GUI thread. Worker threads hand
// their work over with these helpers instead of touching widgets themselves.
namespace VeskGuiThread {

// True on the application's thread, and in programs without an application
// object (which have no event loop to hand over to).
inline bool isGuiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Runs fn now on the GUI thread, or queues it there from any other thread.
inline void run(std::function<void()> fn)
{
    if (isGuiThread()) {
        fn();
        return;
    }
    // Qt moves the functor into its call object under its own lock; the race
    // checker hears of that hand-over through the wrapper.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), VeskRaceCheck::posted(std::move(fn)), Qt::QueuedConnection);
}

} // namespace VeskGuiThread
