#include "LogKeeper.h"

#include <mutex>

namespace {

// Guards the lines and the handler they are handed on to: a worker may log
// while a keeper is being installed or removed.
std::mutex g_mutex;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QtMessageHandler previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_lines << text;
        previous = g_previous;
    }
    if (previous)
        previous(type, context, text);
}

} // namespace

LogKeeper::LogKeeper()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
    g_previous = qInstallMessageHandler(&keep);
}

LogKeeper::~LogKeeper()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

QStringList LogKeeper::lines()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lines;
}

void LogKeeper::clear()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
}
