#pragma once

#include <QRegExp>
#include <QString>

// Lines that frame each camera's section of a project file: the device line
// starts a camera's section, the feature line separates the camera's serial
// number from its feature text. Each is CR LF, an identifier, CR LF.
extern const QString g_DeviceDivisionGUID;
extern const QString g_FeatureDivisionGUID;

// Values owned by single windows and tools, kept here so that they are fixed
// in one place.
namespace VeskConstants {
// Decimal digit strings (action command tool).
extern const QRegExp c_DigitalRegex;
// Keys of the colour-matrix files.
extern const QString g_strCCMIni;
extern const QString g_strCCMEnable;
// Prefix of the program's own pseudo-feature names (common-features page).
extern const QString s_strCustom;
// MIME format of a camera dragged from the device tree onto the multi-view.
extern const QString g_strDragTreeFormat;
// Sub-folder of the user-data folder for temporary images (multi-view).
extern const QString g_strTempImage;
// Recent-files list and project-file extension (main window).
extern const QString g_SaveRecentFile;
extern const QString g_ProjectFileFormat;
// Unit text of temperatures: the degree-Celsius sign.
extern const QString s_strC;
} // namespace VeskConstants
