#include "basekit/VeskSystemInfo_linux.h"
#include "VeskTestHooks.h"
#include "basekit/VeskFunction.h"

#include <QGuiApplication>
#include <QScreen>

#include <atomic>
#include <sys/sysinfo.h>

#include <mutex>

namespace {

std::mutex g_runnerMutex;
VeskInterface::TestHooks::CommandRunner g_runner;

std::atomic<bool> g_sleepFlag { false };
std::atomic<int> g_systemType { 0 };

std::mutex g_platformMutex;
bool g_platformKnown = false;
int g_platformCode = 0;

QString run(const QString& command)
{
    VeskInterface::TestHooks::CommandRunner runner;
    {
        std::lock_guard lock(g_runnerMutex);
        runner = g_runner;
    }
    return runner ? runner(command) : VeskInterface::execCommand(command);
}

QString runTrimmed(const QString& command)
{
    return run(command).trimmed();
}

qint64 leadingNumber(const QString& text)
{
    // Only the first number counts: "Cached" also matches "SwapCached".
    const QString first = text.trimmed().section(QLatin1Char('\n'), 0, 0);
    return first.toLongLong();
}

} // namespace

namespace VeskInterface {

void TestHooks::setSystemCommandRunner(CommandRunner runner)
{
    {
        std::lock_guard lock(g_runnerMutex);
        g_runner = std::move(runner);
    }
    std::lock_guard lock(g_platformMutex);
    g_platformKnown = false;
    g_platformCode = 0;
}

QString cpu()
{
    return runTrimmed(QStringLiteral("cat /proc/cpuinfo | grep name | cut -f2 -d: | uniq -c"));
}

QString numOfCpu()
{
    return QString::number(get_nprocs_conf());
}

QString totalMmeory()
{
    return runTrimmed(QStringLiteral("cat /proc/meminfo | grep MemTotal | cut -f2 -d:"));
}

QString availbleMmeory()
{
    const QString available
        = runTrimmed(QStringLiteral("cat /proc/meminfo | grep MemAvailable | cut -f2 -d:"));
    if (!available.isEmpty())
        return available;
    const QString freeText = runTrimmed(QStringLiteral("cat /proc/meminfo | grep MemFree | cut -f2 -d:"));
    const QString buffersText = runTrimmed(QStringLiteral("cat /proc/meminfo | grep Buffers | cut -f2 -d:"));
    const QString cachedText = runTrimmed(QStringLiteral("cat /proc/meminfo | grep Cached | cut -f2 -d:"));
    const QString unit = QStringLiteral(" KB");
    const qint64 freeKb = parseMmeory(freeText.section(QLatin1Char('\n'), 0, 0).trimmed(), unit);
    const qint64 buffersKb = parseMmeory(buffersText.section(QLatin1Char('\n'), 0, 0).trimmed(), unit);
    const qint64 cachedKb = parseMmeory(cachedText.section(QLatin1Char('\n'), 0, 0).trimmed(), unit);
    const double total = double(freeKb) + 0.8 * double(buffersKb + cachedKb);
    return QString::number(static_cast<qint64>(total)) + unit;
}

qint64 parseMmeory(const QString& text, const QString& unit)
{
    const QString target = unit.isEmpty() ? QStringLiteral("KB") : unit;
    qint64 divisor = 1;
    if (target.contains(QLatin1String("GB"), Qt::CaseInsensitive))
        divisor = qint64(1) << 30;
    else if (target.contains(QLatin1String("MB"), Qt::CaseInsensitive))
        divisor = qint64(1) << 20;
    else if (target.contains(QLatin1String("KB"), Qt::CaseInsensitive))
        divisor = qint64(1) << 10;

    static const struct {
        const char* name;
        qint64 multiplier;
    } units[]
        = { { "GB", qint64(1) << 30 }, { "MB", qint64(1) << 20 }, { "KB", qint64(1) << 10 }, { "B", 1 } };
    for (const auto& u : units) {
        const int at = text.indexOf(QLatin1String(u.name), 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        if (at < 1)
            return 0;
        const qint64 number = text.left(at).trimmed().toLongLong();
        return number * u.multiplier / divisor;
    }
    return leadingNumber(text) / divisor;
}

QString byteOrder()
{
    return QStringLiteral("Little Endian");
}

QString operatingSys()
{
    const QString description = runTrimmed(QStringLiteral("lsb_release -a | grep Description | cut -f2 -d:"));
    if (!description.isEmpty())
        return description;
    return run(QStringLiteral("cat /etc/redhat-release"));
}

int systemName()
{
    std::lock_guard lock(g_platformMutex);
    if (g_platformKnown)
        return g_platformCode;
    g_platformKnown = true;
    int code = 0;
    const QString kernel = run(QStringLiteral("uname -a"));
    if (kernel.contains(QLatin1String("raspberrypi"), Qt::CaseInsensitive))
        code = 8;
    if (kernel.contains(QLatin1String("odroid"))) {
        code = 9;
    } else if (kernel.contains(QLatin1String("Ubuntu"))) {
        code = 10;
    } else {
        const QString os = operatingSys();
        if (os.contains(QLatin1String("CentOS")))
            code = 11;
        else if (os.contains(QLatin1String("RedHat")))
            code = 12;
    }
    g_platformCode = code;
    return code;
}

QString graphicsChips()
{
    return QString();
}

QString resolution()
{
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr;
    if (screen == nullptr)
        return QStringLiteral("0*0");
    const QRect geometry = screen->geometry();
    return QStringLiteral("%1*%2")
        .arg(geometry.right() - geometry.left() + 1)
        .arg(geometry.bottom() - geometry.top() + 1);
}

int systemType()
{
    g_systemType.store(2);
    return 2;
}

bool isPCSleep()
{
    return g_sleepFlag.load();
}

void setIsPCSleep(bool asleep)
{
    g_sleepFlag.store(asleep);
}

} // namespace VeskInterface
