/*
 * Defines the shared text and pattern constants. They are built during static initialization, so
 * static initializers in other source files must not read them: the order between files is not
 * fixed.
 */
#include "VeskConstants.h"

const QString g_DeviceDivisionGUID = QStringLiteral("\r\n7d93cf56-39fb-424b-94d0-1d10f6057f2f\r\n");
const QString g_FeatureDivisionGUID = QStringLiteral("\r\n34be7aa9-f6a1-4a50-9edf-8205286ad0c9\r\n");

namespace VeskConstants {
// Needs at least one digit and nothing else: "12" matches, while "", "-1" and "12a" do not.
const QRegExp c_DigitalRegex(QStringLiteral("^[0-9]+$"), Qt::CaseSensitive, QRegExp::RegExp);
const QString g_strCCMIni = QStringLiteral("Common/CCMValue");
const QString g_strCCMEnable = QStringLiteral("Common/CCMEnable");
const QString s_strCustom = QStringLiteral("Custom_");
const QString g_strDragTreeFormat = QStringLiteral("VeskDragTreeWidgetFormat");
const QString g_strTempImage = QStringLiteral("/TempImage");
const QString g_SaveRecentFile = QStringLiteral("/RecentFile.txt");
const QString g_ProjectFileFormat = QStringLiteral(".mcfg");
const QString s_strC = QString::fromUtf8("\xE2\x84\x83");
} // namespace VeskConstants
