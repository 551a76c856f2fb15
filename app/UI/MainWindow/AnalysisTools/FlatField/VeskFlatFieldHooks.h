#pragma once

#include <QtGlobal>

#include <functional>

class QString;
class QUrl;
class QWidget;

// The flat-field tool's calls that leave the program, wait for the user or
// read the time: the desktop's URL handler (the manual), the error box, and
// the clock and sleep of the wait for fresh frames. Each entry's default is
// the real call; tests replace entries. Set on the GUI thread while no
// acquisition runs: a job takes the clock and sleep when it starts.
struct VeskFlatFieldHooks {
    // QDesktopServices::openUrl.
    std::function<bool(const QUrl& url)> openUrl;
    // CustomMessageBox::error with the text as the heading and no body.
    std::function<void(QWidget* parent, const QString& heading)> errorBox;
    // Milliseconds of a monotonic clock, and a sleep of the job's thread.
    std::function<qint64()> clockMs;
    std::function<void(int milliseconds)> sleepMs;

    // The table in use; entries left empty by set() keep their real call.
    static const VeskFlatFieldHooks& get();
    static void set(const VeskFlatFieldHooks& hooks);
    static void reset();
};
