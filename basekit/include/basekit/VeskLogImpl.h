#pragma once

#include <basekit/BasekitExport.h>

#include <QString>

namespace VeskInterface {

// Configures the log once per process from a log4j-style property file and
// routes Qt's message log (file, line, function, category) into it. The
// file can name the user-data folder as ${UserDataPath}. Later calls, with
// whatever path, change nothing.
BASEKIT_EXPORT void initLog4qtConfig(const QString& configPath);

} // namespace VeskInterface
