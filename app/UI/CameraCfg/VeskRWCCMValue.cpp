#include "VeskRWCCMValue.h"

#include <VeskSaveTools.h>

#include <basekit/VeskFunction.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <cmath>
#include <limits>

namespace {

const QString kEnableKey = QStringLiteral("Common/CCMEnable");

int defaultEntry(int index)
{
    return index % 4 == 0 ? VeskRWCCMValue::kUnity : 0;
}

} // namespace

VeskRWCCMValue::Holder::~Holder()
{
    delete settings;
}

QString VeskRWCCMValue::folderPath()
{
    return VeskInterface::userDataPath() + QStringLiteral("/CCMList");
}

QString VeskRWCCMValue::filePath(const QString& serial)
{
    return folderPath() + QStringLiteral("/CCMList_%1.ini").arg(VeskSaveTools::SafePathPart(serial));
}

QString VeskRWCCMValue::valueKey(int index)
{
    return QStringLiteral("Common/CCMValue%1").arg(index);
}

QString VeskRWCCMValue::enableKey()
{
    return kEnableKey;
}

void VeskRWCCMValue::createSetting(QSettings** holder, const QString& serial)
{
    if (!holder || *holder)
        return;
    QDir().mkpath(folderPath());
    const QString path = filePath(serial);
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            qWarning().noquote() << QStringLiteral("Colour matrix file %1 cannot be created: %2")
                                        .arg(path, file.errorString());
            return;
        }
        file.close();
    }
    *holder = new QSettings(path, QSettings::IniFormat);
}

void VeskRWCCMValue::readMatrix(QSettings& settings, int* matrix)
{
    for (int i = 0; i < kEntries; ++i) {
        const QString key = valueKey(i);
        matrix[i] = defaultEntry(i);
        if (!settings.contains(key))
            continue;
        bool ok = false;
        const int value = settings.value(key).toString().trimmed().toInt(&ok);
        if (ok)
            matrix[i] = value;
        else
            qWarning().noquote() << QStringLiteral("%1 in %2 holds no integer; %3 is used.")
                                        .arg(key, settings.fileName())
                                        .arg(matrix[i]);
    }
}

bool VeskRWCCMValue::readEnable(QSettings& settings)
{
    if (!settings.contains(kEnableKey))
        return false;
    // QVariant takes any text but "false" and "0" as true.
    const QString text = settings.value(kEnableKey).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text != QLatin1String("false") && text != QLatin1String("0"))
        qWarning().noquote() << QStringLiteral("%1 in %2 is no Boolean; the matrix stays off.")
                                    .arg(kEnableKey, settings.fileName());
    return false;
}

void VeskRWCCMValue::identity(int* matrix)
{
    for (int i = 0; i < kEntries; ++i)
        matrix[i] = defaultEntry(i);
}

int VeskRWCCMValue::storedOf(double value)
{
    const double stored = std::floor(value * kUnity + 0.5);
    if (!std::isfinite(stored))
        return 0;
    if (stored >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (stored <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(stored);
}
