#include "ProgramProcess.h"

#include "TempDataRoot.h"
#include "TestWait.h"
#include "XcbDesktop.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

ProgramProcess::ProgramProcess(const TempDataRoot& root)
    : m_environment(QProcessEnvironment::systemEnvironment())
{
    m_environment.insert(QStringLiteral("TARVO_DATA_ROOT"), root.path());
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The window needs no OpenGL of Qt's; without it Mesa's software driver
    // is not loaded, nor unloaded again with an allocation the leak check
    // cannot name.
    m_environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

ProgramProcess::~ProgramProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void ProgramProcess::setEnvironment(const QString& name, const QString& value)
{
    m_environment.insert(name, value);
}

bool ProgramProcess::start(const QString& program, const QStringList& arguments)
{
    m_process.setProcessEnvironment(m_environment);
    m_process.start(program, arguments);
    return m_process.waitForStarted(10000);
}

qint64 ProgramProcess::pid() const
{
    return m_process.processId();
}

bool ProgramProcess::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

const QByteArray& ProgramProcess::log()
{
    m_log += m_process.readAll();
    return m_log;
}

int ProgramProcess::waitForLog(const QByteArray& text, int from, int timeoutMs)
{
    int at = -1;
    TestWait::until(
        [&] {
            at = log().indexOf(text, from);
            return at >= 0 || !isRunning();
        },
        timeoutMs, TestWait::WithEvents, kProgramPollMs);
    // What came before the end is still read.
    return at >= 0 ? at : log().indexOf(text, from);
}

bool ProgramProcess::waitForExit(int timeoutMs)
{
    const bool ended
        = TestWait::until([&] { return !isRunning(); }, timeoutMs, TestWait::WithEvents, kProgramPollMs);
    m_process.waitForFinished(1000);
    log();
    return ended;
}

xcb_window_t ProgramProcess::waitForWindow(XcbDesktop& x, const QByteArray& name, int timeoutMs)
{
    xcb_window_t found = XCB_NONE;
    TestWait::until(
        [&] {
            log();
            int named = 0;
            for (xcb_window_t w : x.windowsOf(pid())) {
                if (x.windowName(w) == name) {
                    found = w;
                    ++named;
                }
            }
            if (named != 1)
                found = XCB_NONE;
            return found != XCB_NONE || !isRunning();
        },
        timeoutMs, TestWait::WithEvents, kProgramPollMs);
    return found;
}

bool quitThroughXServer(XcbDesktop& x, ProgramProcess& program, xcb_window_t mainWindow)
{
    // While a loading dialog of the program is up the main window takes no
    // input, so the close is asked again each second, as a user would click
    // again. The question is the program's modal window without a title;
    // the loading dialogs carry their text as title.
    xcb_window_t question = XCB_NONE;
    QElapsedTimer sinceAsked;
    x.askToClose(mainWindow);
    sinceAsked.start();
    TestWait::until(
        [&] {
            program.log();
            if (sinceAsked.elapsed() > 1000) {
                x.askToClose(mainWindow);
                sinceAsked.restart();
            }
            for (xcb_window_t w : x.windowsOf(program.pid())) {
                if (w != mainWindow && x.isModal(w) && x.windowName(w).isEmpty())
                    question = w;
            }
            return question != XCB_NONE || !program.isRunning();
        },
        20000, TestWait::WithEvents, kProgramPollMs);
    if (question == XCB_NONE)
        return false;
    // The box takes keys once it holds the input focus; on a loaded machine
    // that comes a while after it is mapped.
    TestWait::until(
        [&] {
            program.log();
            return x.inputFocus() == question || !program.isRunning();
        },
        20000, TestWait::WithEvents, kProgramPollMs);
    QThread::msleep(200);
    x.pressKey(0xff09); // Tab
    x.pressKey(0x0020); // space
    return true;
}

void expectOrderlyExit(ProgramProcess& program)
{
    ASSERT_TRUE(program.waitForExit(30000)) << program.log().toStdString();
    const QByteArray& log = program.log();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << log.toStdString();
    EXPECT_GE(log.indexOf("Accept close Client"), 0) << log.toStdString();
    // The settings reach the file first; the camera operations and tasks go
    // before the message service and the settings store they use.
    int last = -1;
    for (const char* step : { "Settings saved", "Camera operations released", "Camera tasks released",
             "Message service released", "Settings store released", "Close Client" }) {
        const int at = log.indexOf(step, last + 1);
        EXPECT_GT(at, last) << step << "\n" << log.toStdString();
        if (at > last)
            last = at;
    }
}
