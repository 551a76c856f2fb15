#include "LogKeeper.h"

#include <mutex>

namespace {

std::mutex g_mutex;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_lines << text;
    }
    if (g_previous)
        g_previous(type, context, text);
}

} // namespace

LogKeeper::LogKeeper()
{
    clear();
    g_previous = qInstallMessageHandler(&keep);
}

LogKeeper::~LogKeeper()
{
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
