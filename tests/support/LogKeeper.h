#pragma once

#include <QStringList>
#include <QtGlobal>

// Keeps the texts of the log lines written while it lives (from any
// thread), in order, and hands every line on to the handler installed before
// it. One at a time per process; the lines stay readable after it goes,
// until the next one starts.
class LogKeeper {
public:
    LogKeeper();
    ~LogKeeper();
    LogKeeper(const LogKeeper&) = delete;
    LogKeeper& operator=(const LogKeeper&) = delete;

    static QStringList lines();
    static void clear();
};
