#pragma once

#include <basekit/BasekitExport.h>

#include <QString>
#include <functional>

// Hooks for the library's own tests: they reset process-wide caches and
// replace the shell behind the system information, so that parsers can be
// checked against canned command output.
namespace VeskInterface {
namespace TestHooks {

BASEKIT_EXPORT void resetCachedValues();
// Stands in for the folder of the executable (empty: the real one).
BASEKIT_EXPORT void setProgramFolder(const QString& folder);

using CommandRunner = std::function<QString(const QString& command)>;
// Replaces the command runner of the system information; an empty runner
// restores the shell. Also forgets the cached platform code.
BASEKIT_EXPORT void setSystemCommandRunner(CommandRunner runner);

} // namespace TestHooks
} // namespace VeskInterface
