#include "TempRegionTitle.h"

#include <QObject>

QString GetTitleContent(int nRow)
{
    if (nRow < 0 || nRow > 21)
        return QString();
    if (nRow <= 9)
        return QStringLiteral("%1.%2").arg(nRow).arg(QObject::tr("Point"));
    if (nRow <= 19)
        return QStringLiteral("%1.%2").arg(nRow - 10).arg(QObject::tr("Polygon"));
    if (nRow == 20)
        return QStringLiteral("%1.%2").arg(0).arg(QObject::tr("Line"));
    return QStringLiteral("%1.%2").arg(0).arg(QObject::tr("Circle"));
}
