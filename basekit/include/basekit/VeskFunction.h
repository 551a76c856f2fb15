#pragma once

#include <basekit/BasekitExport.h>

#include <QFileDialog>
#include <QList>
#include <QString>

class QWidget;

// Path of the read-only application INI (the program sets it before asking
// for any folder; otherwise readonlyCfg/app.ini beside the program).
BASEKIT_EXPORT QString GetAppIniFile();

// Copies count bytes unless they do not fit: then the whole destination is
// zeroed and nothing is copied.
BASEKIT_EXPORT void CrossPlatMemcpy_s(void* dst, unsigned int dstSize, const void* src, unsigned int count);

namespace VeskInterface {

// ---- Application environment and CustomConfig.ini ----------------------

BASEKIT_EXPORT void setAppIniFile(const QString& path);
BASEKIT_EXPORT QString appName();
BASEKIT_EXPORT QString softwareVersion();
BASEKIT_EXPORT QString curExeVersion();
BASEKIT_EXPORT QString softwareConfigInfor(QString key);

// The data folders live below "/opt" unless TARVO_DATA_ROOT names another
// root; programDataPath and userDataPath create their folder when missing.
BASEKIT_EXPORT QString programDataPath();
BASEKIT_EXPORT QString userDataPath();
BASEKIT_EXPORT QString systemTemp();
BASEKIT_EXPORT QString readonlyCfgPath();
BASEKIT_EXPORT QString commonFilesPath();
BASEKIT_EXPORT QString localPath();
BASEKIT_EXPORT QString systemDir(int kind);

BASEKIT_EXPORT QString language(bool reread = false);
BASEKIT_EXPORT void setLanguage(const QString& language);
BASEKIT_EXPORT void storeLanguage();

BASEKIT_EXPORT bool isNeutralVision();
BASEKIT_EXPORT QString enumFilter();
BASEKIT_EXPORT QString unEnumFilter();
BASEKIT_EXPORT int vendorFilterState();
BASEKIT_EXPORT int modelFilterState();
BASEKIT_EXPORT void setVendorFilterState(const int& state);
BASEKIT_EXPORT void setModelFilterState(const int& state);
BASEKIT_EXPORT QString vendorFilterInclude();
BASEKIT_EXPORT QString vendorFilterExclude();
BASEKIT_EXPORT QString modelFilterInclude();
BASEKIT_EXPORT QString modelFilterExclude();
BASEKIT_EXPORT void setVendorFilterInclude(const QString& text);
BASEKIT_EXPORT void setVendorFilterExclude(const QString& text);
BASEKIT_EXPORT void setModelFilterInclude(const QString& text);
BASEKIT_EXPORT void setModelFilterExclude(const QString& text);
BASEKIT_EXPORT QString basicFeatureFilter();
BASEKIT_EXPORT unsigned int toolsSupportNum();
BASEKIT_EXPORT void setCustomConfig(const QString& key, const QString& value);
BASEKIT_EXPORT QString getCustomConfig(const QString& key);

BASEKIT_EXPORT bool testFlag(int flag, int value);
BASEKIT_EXPORT bool testFlag(unsigned int flag, unsigned int value);
BASEKIT_EXPORT QString toHexadecimalString(int low, int high, int width);

// ---- Processes, shell, dialogs and disks --------------------------------

// Runs a command line through the shell and returns its whole standard output.
BASEKIT_EXPORT QString execCommand(const QString& command);
// Ids of the processes of that name (no shell involved; names other than
// plain program names are refused with -1).
BASEKIT_EXPORT qint64 processID(const QString& name, QList<qint64>* ids = nullptr);
BASEKIT_EXPORT void killProcess(qint64 pid);
BASEKIT_EXPORT void killProcess(const QString& name);

BASEKIT_EXPORT void setFileDialogDefaultPath(const QString& folder);
BASEKIT_EXPORT bool isSupportDir(const QString& folder);
BASEKIT_EXPORT QString getOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
    const QString& dir = QString(), const QString& filter = QString(), QString* selectedFilter = nullptr,
    QFileDialog::Options options = QFileDialog::Options());
BASEKIT_EXPORT QString getSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
    const QString& dir = QString(), const QString& fileName = QString(), const QString& filter = QString(),
    bool* ok = nullptr, QString* selectedFilter = nullptr,
    QFileDialog::Options options = QFileDialog::Options());
BASEKIT_EXPORT QString getExistingDirectory(QWidget* parent = nullptr, const QString& caption = QString(),
    const QString& dir = QString(), bool* ok = nullptr,
    QFileDialog::Options options = QFileDialog::ShowDirsOnly);

BASEKIT_EXPORT bool IsDiskFull(const QString& path, qint64 needed, bool* ok = nullptr);
BASEKIT_EXPORT bool testDirPermission(const QString& path, bool isFile);

// ---- Device files (.ubq) and their text form ----------------------------

BASEKIT_EXPORT bool ChangeUbqToTxt(const QString& ubqPath);
BASEKIT_EXPORT bool ChangeTxtToUbq(const QString& ubqPath);
BASEKIT_EXPORT bool GetAnalyticFormat(const QString& description, unsigned int& unit, unsigned int& valid,
    unsigned int& endian, unsigned int& meaning);
// Name of the text file that sits beside a container.
BASEKIT_EXPORT QString ubqTextFilePath(const QString& ubqPath);

} // namespace VeskInterface
