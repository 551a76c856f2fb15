#include "LogKeeper.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_mutex;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker lock(&g_mutex);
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
    QMutexLocker lock(&g_mutex);
    return g_lines;
}

void LogKeeper::clear()
{
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
}
