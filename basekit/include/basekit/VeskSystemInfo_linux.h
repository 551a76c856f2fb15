#pragma once

#include <basekit/BasekitExport.h>

#include <QString>

namespace VeskInterface {

BASEKIT_EXPORT QString cpu();
BASEKIT_EXPORT QString numOfCpu();
BASEKIT_EXPORT QString totalMmeory();
BASEKIT_EXPORT QString availbleMmeory();
// A size text such as "16254908 kB" converted to the given unit (GB, MB,
// KB or bytes; empty means KB), truncating.
BASEKIT_EXPORT qint64 parseMmeory(const QString& text, const QString& unit);
BASEKIT_EXPORT QString byteOrder();
BASEKIT_EXPORT QString operatingSys();
// Platform code: 0 unknown, 8 Raspberry Pi, 9 ODROID, 10 Ubuntu, 11 CentOS,
// 12 Red Hat; computed once per process.
BASEKIT_EXPORT int systemName();
BASEKIT_EXPORT QString graphicsChips();
BASEKIT_EXPORT QString resolution();
BASEKIT_EXPORT int systemType();
BASEKIT_EXPORT bool isPCSleep();
BASEKIT_EXPORT void setIsPCSleep(bool asleep);

} // namespace VeskInterface
