#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

class TempDataRoot;
class XcbDesktop;

// How often the tests outside the program look at its log and at the X
// server: often enough for the program's pace, rarely enough to leave the
// server shared with the other tests alone.
constexpr int kProgramPollMs = 10;

// The built program in a process of its own under X, as a user starts it:
// its data root is the test's temporary folder, and what it logs (its
// console, which carries every log line) is kept for the test to read.
class ProgramProcess {
public:
    explicit ProgramProcess(const TempDataRoot& root);
    // Ends the program if a failed test left it running.
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    void setEnvironment(const QString& name, const QString& value);
    bool start(const QString& program, const QStringList& arguments = QStringList());
    qint64 pid() const;
    bool isRunning() const;

    // Everything logged so far.
    const QByteArray& log();
    // Where text first shows in the log at or after from, waiting up to
    // timeoutMs for it; -1 when it did not come or the program ended first.
    int waitForLog(const QByteArray& text, int from, int timeoutMs);
    bool waitForExit(int timeoutMs);
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

    // The program's one mapped top-level window named name, once it shows,
    // or XCB_NONE after timeoutMs. Other tests show windows of the same
    // name on the same server, so the window must belong to this process.
    xcb_window_t waitForWindow(XcbDesktop& x, const QByteArray& name, int timeoutMs);

private:
    QProcess m_process;
    QProcessEnvironment m_environment;
    QByteArray m_log;
};

// Closes the program's main window through the X server as a user does:
// asks it to close (as the title bar's close button of a window manager
// does), then answers the exit question with the keyboard, from the box's
// close button to OK, pressed. False when no question came.
bool quitThroughXServer(XcbDesktop& x, ProgramProcess& program, xcb_window_t mainWindow);

// The program ended by itself with 0 and logged its release steps in
// order, the main window last.
void expectOrderlyExit(ProgramProcess& program);
