#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The value of "Common/CtiDefault" in CtiConfig.ini: "name:state;" for every
// producer file of the product's producer folder. Pure text work, so that
// hand-edited and broken values can be checked alone.
namespace CtiConfigValue {

// Pieces split at ";" and each at ":", empty parts skipped; a piece with at
// least two parts gives name (first part, trimmed) and state (second part,
// trimmed, decimal; 0 when it is not a number). A later piece of the same
// name wins.
QMap<QString, int> parse(const QString& value);

// Whether the name can be written and read back as itself: not empty, no
// ":" or ";" and no white space at either end.
bool isStorable(const QString& name);

// "name:state;" for every storable name in the map's order; names that
// cannot be stored are left out and listed in skipped when it is given.
QString format(const QMap<QString, int>& states, QStringList* skipped = nullptr);

} // namespace CtiConfigValue
