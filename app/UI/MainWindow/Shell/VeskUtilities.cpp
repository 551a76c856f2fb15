#include "VeskUtilities.h"

#include "VeskShellHooks.h"

#include <basekit/VeskFunction.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QtDebug>

namespace VeskUtilities {

namespace {

struct Entry {
    const char* fileName;
    const char* busyKey; // empty: the utility keeps no busy flag
};

// The deployment's file names (at most 15 characters, the length of a
// process name the system keeps whole) and busy-flag keys.
const Entry kTable[UtilityCount] = {
    { "TarvoIPConfig", "IPConfigBusy" },
    { "TarvoFirmware", "FirmwareBusy" },
    { "TarvoFeatureIO", "FeatureIOBusy" },
    { "TarvoLogViewer", "" },
    { "TarvoSysInfo", "" },
    { "TarvoBandwidth", "" },
    { "TarvoCXPCard", "" },
    { "TarvoVirtualCam", "" },
    { "TarvoToolbox", "" },
    { "TarvoNetAdapter", "" },
};

QString g_overrides[UtilityCount];

const char* const kFirmwareMarker = "FirmwareExeUpgrading";

bool busy(Utility utility)
{
    const QString key = busyKey(utility);
    return !key.isEmpty() && IsToolProcessing(key);
}

// Kills the running process of the utility and starts it again, unless it
// is not running or keep says it must be left alone.
void restart(Utility utility, bool keep)
{
    const qint64 pid = VeskInterface::processID(fileName(utility));
    if (pid <= 0)
        return;
    if (keep) {
        qInfo().noquote() << QStringLiteral("%1 is busy and keeps running").arg(fileName(utility));
        return;
    }
    VeskInterface::killProcess(pid);
    launch(utility);
}

} // namespace

QString fileName(Utility utility)
{
    if (utility < 0 || utility >= UtilityCount)
        return QString();
    if (!g_overrides[utility].isEmpty())
        return g_overrides[utility];
    return QString::fromLatin1(kTable[utility].fileName);
}

QString busyKey(Utility utility)
{
    if (utility < 0 || utility >= UtilityCount)
        return QString();
    return QString::fromLatin1(kTable[utility].busyKey);
}

QString programPath(Utility utility)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName(utility);
}

QString languageArgument()
{
    return VeskInterface::language() == QLatin1String("ENG") ? QStringLiteral("ENG") : QStringLiteral("CH");
}

bool launch(Utility utility)
{
    const QString program = programPath(utility);
    const bool started = VeskShellHooks::get().startDetached(program, QStringList() << languageArgument());
    if (!started)
        qInfo().noquote() << QStringLiteral("Utility not started: %1").arg(program);
    return started;
}

bool IsToolProcessing(const QString& key)
{
    QSettings settings(
        VeskInterface::programDataPath() + QStringLiteral("/LocalConfig.ini"), QSettings::IniFormat);
    return settings.value(QStringLiteral("View/%1").arg(key), false).toBool();
}

bool isFirmwareUpgrading()
{
    return QFile::exists(
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kFirmwareMarker));
}

void NotifyProcessChgLangue()
{
    restart(IpConfig, busy(IpConfig));
    restart(FirmwareUpgrade, busy(FirmwareUpgrade) || isFirmwareUpgrading());
    restart(FeatureTransfer, busy(FeatureTransfer));
    restart(LogViewer, false);
    restart(SystemInfo, false);
}

void NotifyProcessChgEncodingType()
{
    // The busy flags count here as on a language change: a restart in the
    // middle of an IP change or a feature import would break it off.
    restart(IpConfig, busy(IpConfig));
    restart(FirmwareUpgrade, busy(FirmwareUpgrade) || isFirmwareUpgrading());
    restart(FeatureTransfer, busy(FeatureTransfer));
    restart(BandwidthManager, false);
}

void setFileName(Utility utility, const QString& name)
{
    if (utility >= 0 && utility < UtilityCount)
        g_overrides[utility] = name;
}

} // namespace VeskUtilities
