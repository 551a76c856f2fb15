// Starts the built program as a user would, closes its main window through
// the X server and checks how it ends.
#include "ProgramProcess.h"
#include "TempDataRoot.h"
#include "XcbDesktop.h"

#include <QDirIterator>

#include <gtest/gtest.h>

TEST(TarvoProcess, ClosingTheMainWindowEndsWithZeroAndWritesTheSettings)
{
    // Declared before the process object, so it is destroyed after it: the folder outlives the
    // program that writes there.
    TempDataRoot root;
    ASSERT_TRUE(root.isValid());
    XcbDesktop x;
    ASSERT_TRUE(x.isConnected()) << "needs an X display (run the tests under Xvfb); connection error "
                                 << x.connectionError();
    ASSERT_TRUE(x.hasXTest());

    ProgramProcess tarvo(root);
    ASSERT_TRUE(tarvo.start(QStringLiteral(TARVO_OUTPUT_DIR "/Tarvo")));
    ASSERT_GE(tarvo.waitForLog("Main window shown", 0, 30000), 0) << tarvo.log().toStdString();
    const xcb_window_t window = tarvo.waitForWindow(x, QByteArrayLiteral("Tarvo"), 30000);
    ASSERT_NE(window, XCB_NONE) << tarvo.log().toStdString();

    // The order matters: the program is asked to quit, its end is checked, and then the folder is
    // searched, so that settings written during shutdown are counted.
    ASSERT_TRUE(quitThroughXServer(x, tarvo, window)) << tarvo.log().toStdString();
    expectOrderlyExit(tarvo);

    QStringList settings;
    QDirIterator it(
        root.path(), { QStringLiteral("LocalConfig.ini") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        settings << it.next();
    // None means that nothing was saved, two that it went to more than one folder; the message
    // lists the paths found.
    EXPECT_EQ(settings.size(), 1) << settings.join(' ').toStdString();
}
