#pragma once

#include <QString>

#include <functional>

class QVeskMainWindow;

// Raises the process's core-file size limit (soft and hard) to 1 GiB; a
// refusal leaves the limits as they were.
void Linux_CoredDump();
// Sets the skin engine's language from the stored language code: "CH" is
// Chinese, anything else English.
void InitLanguage();
// Releases the application-wide singletons at exit.
void ClearVesk();

namespace VeskStartup {

// The core-file limit Linux_CoredDump asks for.
constexpr unsigned long long kCoreFileLimit = 0x40000000ULL;
// The cap of the global thread pool, shared by every camera's loops.
constexpr int kMaxThreadCount = 200;

// The whole program: start-up, the event loop and shut-down. 0, or 1 when
// the main window could not be built.
int run(int& argc, char** argv);

// Adds every file of the folder to the application font database; returns
// how many were taken as fonts. They go into fontconfig's application fonts,
// which Qt lists beside the system's: fontconfig keeps a cache of the
// folder, so its files are read at the first start after they change, not
// at every start, and not a second time when Qt builds its font database
// (as fonts added through QFontDatabase would be). Must run before anything
// uses a font. A later QFontDatabase::addApplicationFont anywhere in the
// program would drop them: Qt clears fontconfig's application fonts when
// its own change.
int loadApplicationFonts(const QString& folder);

// Called with the main window once it is shown, before the event loop runs
// (used by the start-up test to look at the window and end the loop).
using StartedHook = std::function<void(QVeskMainWindow*)>;
void setStartedHook(StartedHook hook);

} // namespace VeskStartup
