#pragma once

#include <QMap>
#include <QString>

// The translation of one enumeration entry.
struct CVeskPropertyTransEnumEntry {
    QString strName;
    QString strDisplayNameEn;
    QString strDisplayNameCn;
};

// The translation of one feature, as "Features.xml" and a device's own
// translation XML describe it: names and descriptions in English and Chinese
// and the entries of an enumeration. Tables of these records own them.
struct CVeskPropertyTransItem {
    QString strName;
    QString strDisplayNameEn;
    QString strDisplayNameCn;
    QString strDescriptionEn;
    QString strDescriptionCn;
    QMap<QString, CVeskPropertyTransEnumEntry> mapEnumEntries;
};
