#pragma once

#include <CVeskPropertyTransItem.h>

#include <QMap>
#include <QString>

class QDomElement;

// The program's table of Chinese feature names, descriptions and
// enumeration texts, read from "Features.xml" in the program-data folder by
// the first look-up, and the parser that also reads a camera's own
// translation XML (same layout: "Feature" elements with a "Name" attribute,
// "DisplayName::en|cn", "Description::en|cn" and "EnumEntry" children).
//
// The file is outside input: a missing, empty or broken file, or records
// without a name, give empty answers, never a failure.
//
// Threads: look-ups come from the GUI thread and the value readers; one
// mutex (inside) guards the table, which is filled once under it, so a
// look-up sees it complete or empty.

// Makes the record of one "Feature" element and stores it under its name
// (a missing name is stored under ""); a record of the same name is
// replaced and freed, as the table owns its records. Within the feature, a
// later entry of the same name replaces the earlier one.
void parseOneFeature(const QDomElement& feature, QMap<QString, CVeskPropertyTransItem*>& table);

// Fills the table from the file unless it already holds records. While it
// stays empty the file is tried again, but read only once it appeared or
// changed since the last try.
void parsePropertyTransXml();

QString getPropDisplayNameTrans(const QString& nodeName);
QString getPropDescriptionTrans(const QString& nodeName);
QString getPropEnumerationTrans(const QString& nodeName, const QString& entryName);

// Frees every record; the next look-up reads the file again.
void releasePropertyTransTable();

// The file the table is read from.
QString propertyTransXmlPath();

// Puts the table the program ships in the program-data folder unless a file
// is there already (a user's own table is kept). True when the folder holds
// a table afterwards.
bool placeDefaultPropertyTransXml();
