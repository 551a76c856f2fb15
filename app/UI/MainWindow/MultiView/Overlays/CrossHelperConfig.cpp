/*
 * Loads one camera's cross-line values from a shared INI file on construction and writes them back
 * on destruction or on an explicit save. Each key is the group, a slash and the value's name. An
 * empty group turns both directions off and leaves the defaults in place. Numbers and switches are
 * read through helpers that fall back to the default when the text does not parse.
 */
#include "CrossHelperConfig.h"

#include <VeskSaveTools.h>

#include <basekit/VeskFunction.h>

#include <skinkit/Custom.h>

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// The file is written by hand as well: a value that does not read as its
// type keeps the default instead of turning into 0 or true.
int readInt(const QSettings& ini, const QString& key, int fallback)
{
    // toInt returns 0 on failure, which is also a real coordinate, so only the flag tells "abc"
    // from "0".
    bool ok = false;
    const int value = ini.value(key, fallback).toInt(&ok);
    return ok ? value : fallback;
}

bool readBool(const QSettings& ini, const QString& key, bool fallback)
{
    const QVariant raw = ini.value(key, fallback);
    if (raw.type() == QVariant::Bool)
        return raw.toBool();
    // QVariant::toBool would turn text such as "no" into true, so only true, 1, false and 0 count,
    // in either case and with blanks around them.
    const QString text = raw.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

} // namespace

CrossHelperConfig::CrossHelperConfig(const QString& groupName, QObject* parent)
    : QObject(parent)
    , m_strGroup(groupOf(groupName))
    , m_strColor(defaultColor())
{
    // Must come after the colour is set: the load uses m_strColor as the fallback for a missing
    // key, and keeps it when there is no group or no file.
    InitCrossHelperConfig();
}

CrossHelperConfig::~CrossHelperConfig()
{
    SaveCrossHelperConfig();
}

QString CrossHelperConfig::filePath()
{
    return VeskInterface::programDataPath() + QStringLiteral("/CrossHelperConfig.ini");
}

QString CrossHelperConfig::groupOf(const QString& serial)
{
    // A serial comes from the device: "/" or "\" would make sub-groups of
    // the file, so it passes the same filter as the file names built from it.
    return serial.isEmpty() ? QString() : VeskSaveTools::SafePathPart(serial);
}

QString CrossHelperConfig::defaultColor()
{
    return Custom::getDataBaseColor(QStringLiteral("CommonColor_Cross")).color().name();
}

void CrossHelperConfig::InitCrossHelperConfig()
{
    if (m_strGroup.isEmpty())
        return;
    const QString path = filePath();
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(VeskInterface::userDataPath() + QStringLiteral("/Data"));
        return;
    }
    QSettings ini(path, QSettings::IniFormat);
    const QString g = m_strGroup + QLatin1Char('/');
    m_bImageCoor = readBool(ini, g + QStringLiteral("CrossIsImageCoor"), false);
    m_nX = readInt(ini, g + QStringLiteral("CrossX"), -1);
    m_nY = readInt(ini, g + QStringLiteral("CrossY"), -1);
    m_nThickness = readInt(ini, g + QStringLiteral("CrossThickness"), 3);
    m_bCentral = readBool(ini, g + QStringLiteral("CrossCentral"), true);
    const QString color = ini.value(g + QStringLiteral("CrossColor"), m_strColor).toString();
    // A name QColor cannot parse is replaced in memory, so the next save writes the skin's colour
    // over it.
    m_strColor = QColor::isValidColor(color) ? color : defaultColor();
    m_bEnableZoom = readBool(ini, g + QStringLiteral("CrossEnableZoom"), false);
    m_bLocked = readBool(ini, g + QStringLiteral("CrossIsLocked"), false);
}

void CrossHelperConfig::SaveCrossHelperConfig()
{
    if (m_strGroup.isEmpty())
        return;
    // QSettings writes what is pending in its destructor, so the values are handed to the file by
    // the end of this method. Other groups are kept.
    QSettings ini(filePath(), QSettings::IniFormat);
    const QString g = m_strGroup + QLatin1Char('/');
    ini.setValue(g + QStringLiteral("CrossX"), m_nX);
    ini.setValue(g + QStringLiteral("CrossY"), m_nY);
    ini.setValue(g + QStringLiteral("CrossColor"), m_strColor);
    ini.setValue(g + QStringLiteral("CrossThickness"), m_nThickness);
    ini.setValue(g + QStringLiteral("CrossEnableZoom"), m_bEnableZoom);
    ini.setValue(g + QStringLiteral("CrossIsLocked"), m_bLocked);
    ini.setValue(g + QStringLiteral("CrossCentral"), m_bCentral);
    ini.setValue(g + QStringLiteral("CrossIsImageCoor"), m_bImageCoor);
}
