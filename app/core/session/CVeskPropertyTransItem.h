#pragma once

#include <QMap>
#include <QString>

// The device's own translation of one feature, read from its translation
// XML at connection: names and descriptions in English and Chinese and the
// entries of an enumeration.
struct CVeskPropertyTransItem {
    struct EnumEntry {
        QString strName;
        QString strDisplayNameEn;
        QString strDisplayNameCn;
    };
    QString strName;
    QString strDisplayNameEn;
    QString strDisplayNameCn;
    QString strDescriptionEn;
    QString strDescriptionCn;
    QMap<QString, EnumEntry> mapEnumEntries;
};
