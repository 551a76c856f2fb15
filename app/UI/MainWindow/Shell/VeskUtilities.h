#pragma once

#include <QString>

// The separate utility programs the Tool menu (and dispatcher command 56)
// starts: executables in the program's folder, started detached with the
// language ("CH" or "ENG") as their only argument, and found again by their
// file name when a change of language or text encoding must restart them.
// Some keep a busy flag, a boolean key of group "View" of LocalConfig.ini
// that only they write; while it is true they are in the middle of an
// operation and are not restarted. The firmware upgrade utility is also
// never restarted while its marker file "FirmwareExeUpgrading" lies in the
// program's folder. GUI thread only.
namespace VeskUtilities {

enum Utility {
    IpConfig = 0,
    FirmwareUpgrade,
    FeatureTransfer,
    LogViewer,
    SystemInfo,
    BandwidthManager,
    CxpCard,
    VirtualCamera,
    ToolCollection,
    NetworkAdapter,
    UtilityCount
};

// The executable's file name (also its process name).
QString fileName(Utility utility);
// The busy flag's key in group "View", empty for a utility without one.
QString busyKey(Utility utility);
// The path started: the program's folder, "/" and the file name.
QString programPath(Utility utility);
// The argument the utilities get: "ENG" for English, "CH" for every other
// language.
QString languageArgument();

// Starts the utility detached and logs a start that failed; true when it
// started. Telling the user is the caller's part.
bool launch(Utility utility);
// "View/<key>" of LocalConfig.ini in the program-data folder, read afresh;
// false when absent.
bool IsToolProcessing(const QString& key);
// Whether the marker of a running firmware upgrade exists.
bool isFirmwareUpgrading();

// After a language change: the IP configuration, firmware upgrade, feature
// import/export, log viewer and system information utilities that run are
// killed and started again with the new language, except those busy (and
// the firmware utility while its marker exists).
void NotifyProcessChgLangue();
// After a change of the text encoding: the IP configuration, firmware
// upgrade, feature import/export and bandwidth manager utilities, under the
// same busy and marker rules.
void NotifyProcessChgEncodingType();

// Tests name the utilities uniquely, so that nothing else on the machine is
// found, killed or started; an empty name restores the deployment's.
void setFileName(Utility utility, const QString& name);

} // namespace VeskUtilities
