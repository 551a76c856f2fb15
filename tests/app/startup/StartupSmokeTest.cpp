// Runs the program's start-up in this process under X (Xvfb in the test
// runs), looks at the shown main window and lets it shut down.
#include "COMMONINTERFACE.h"
#include "QCameraBasicTask.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QTaskManager.h"
#include "QVeskMainWindow.h"
#include "VeskShellHooks.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomTitleBar.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A writable array, because argv holds char* and a string literal does not convert to that.
char g_programName[] = "Tarvo";

// Filled inside the started hook while the application and window exist, and checked after run()
// has returned, when they can no longer be asked. The defaults differ from the expected values, so
// a hook that never ran fails the test.
struct Observed {
    bool visible = false;
    bool exposed = false;
    bool titleBarMaximised = false;
    QRect geometry;
    QRect available;
    QString style;
    int maxThreads = 0;
    bool appIni = false;
    bool skinXml = false;
    bool libraryXml = false;
    bool toolBarImage = false;
    bool iconSet = false;
    bool fontLoaded = false;
    QString appName;
    QString windowColour;
    QString iniPath;
    QString dataPath;
    bool registered = false;
    bool featureTable = false;
    bool shortcutWidget = false;
    int openCameraItemType = 0;
};

} // namespace

// The hook takes its readings, connects to the destruction of three objects and schedules the
// close of the window. run() returns only after that close and the shut-down, so the destruction
// order is complete when it is compared.
TEST(StartupSmoke, ShowsMaximisedWindowAndReleasesSingletonsInOrder)
{
    // Holds the program's data for this run. The check that dataPath starts with root.path()
    // proves that start-up used it.
    TempDataRoot root;
    Observed seen;
    std::vector<std::string> order;
    bool iniWrittenWhenStoreGone = false;

    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        // Processes events until the window is on screen, so the geometry read below is that of
        // the shown window.
        seen.exposed = QTest::qWaitForWindowExposed(w, 5000);
        seen.visible = w->isVisible();
        seen.titleBarMaximised = w->cTitleBar() && w->cTitleBar()->cIsMaximized();
        seen.geometry = w->geometry();
        seen.available = QGuiApplication::primaryScreen()->availableGeometry();
        seen.style = QApplication::style()->objectName();
        seen.maxThreads = QThreadPool::globalInstance()->maxThreadCount();
        // Paths that begin with ":/" are Qt resources and exist only while the resource data
        // holding them is registered.
        seen.appIni = QFile::exists(QStringLiteral(":/Vesk/app.ini"));
        seen.skinXml = QFile::exists(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
        seen.libraryXml = QFile::exists(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
        seen.toolBarImage = QFile::exists(QStringLiteral(":/ToolBarBtn/Connect.png"));
        seen.iconSet = !QApplication::windowIcon().isNull();
        seen.fontLoaded = QFontDatabase().families().contains(QStringLiteral("DejaVu Sans"));
        seen.appName = VeskInterface::appName();
        seen.windowColour
            = Custom::getDataBaseColor(QStringLiteral("DB_COLOR_Vesk_MainWindow_Background")).color().name();
        seen.iniPath = QLocalCfg::iniFilePath();
        seen.dataPath = VeskInterface::programDataPath();
        seen.registered = COMMONINTERFACE::mainWindow() == w;
        // The program's table of Chinese feature names, placed when absent.
        seen.featureTable = QFile::exists(seen.dataPath + QStringLiteral("/Features.xml"));
        seen.shortcutWidget = Custom::mainDialog() == w;
        // Start-up told the widget registry where the open cameras are.
        QTaskManager* registry = QTaskManager::Instance();
        // A short-lived task under an otherwise unused id. Its layer type 4 has to come back as
        // item type 12; an id without a task reads as 11, so 12 shows that the lookup reached this
        // task.
        if (QCameraBasicTask* task = registry ? registry->AddTask(900, false) : nullptr) {
            _LUMO_DEVICE_INFO_EX_ usb {};
            usb.nTLayerType = 4;
            task->_SetTaskInfo(900, usb);
            seen.openCameraItemType = COMMONINTERFACE::deviceTreeItemType(900);
            // Removed again so that shut-down does not find this made-up camera.
            registry->DelTaskByID(900, false);
        }

        // destroyed is emitted from the QObject destructor, so the entries in order follow the
        // real sequence of destruction.
        QObject::connect(QFunction::Instance(), &QObject::destroyed, [&] { order.push_back("QFunction"); });
        QObject::connect(QLocalCfg::Instance(), &QObject::destroyed, [&] {
            order.push_back("QLocalCfg");
            // Looked up at the moment the settings object goes, which shows that the file was
            // written by then and not later in the shut-down.
            iniWrittenWhenStoreGone = QFile::exists(seen.iniPath);
        });
        QObject::connect(w, &QObject::destroyed, [&] { order.push_back("QVeskMainWindow"); });

        // Let the window paint, keep a picture of it, then close it as a user would.
        QTimer::singleShot(500, w, [w] {
            const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
            QDir().mkpath(folder);
            // Window id 0 takes the whole screen. The result of save() is ignored, so a picture
            // that cannot be written does not fail the test.
            QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/startup.png"));
            w->close();
        });
    });

    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    // The hook holds references to locals of this test and must be gone before they are.
    VeskStartup::setStartedHook({});

    EXPECT_TRUE(seen.exposed);
    EXPECT_TRUE(seen.visible);
    EXPECT_TRUE(seen.titleBarMaximised);
    // geometry() excludes a native window frame, so the two are equal only if the window's own
    // area fills all the available space.
    EXPECT_EQ(seen.geometry, seen.available);
    EXPECT_EQ(seen.style.toStdString(), "fusion");
    EXPECT_EQ(seen.maxThreads, 200);
    EXPECT_TRUE(seen.appIni);
    EXPECT_TRUE(seen.skinXml);
    EXPECT_TRUE(seen.libraryXml);
    EXPECT_TRUE(seen.toolBarImage);
    EXPECT_TRUE(seen.iconSet);
    EXPECT_TRUE(seen.fontLoaded);
    EXPECT_EQ(seen.appName.toStdString(), "Tarvo");
    // The program's colour table of the default skin came through.
    EXPECT_EQ(seen.windowColour.toStdString(), "#15171a");
    EXPECT_TRUE(seen.registered);
    EXPECT_TRUE(seen.featureTable);
    EXPECT_TRUE(seen.shortcutWidget);
    EXPECT_EQ(seen.openCameraItemType, 12);
    EXPECT_TRUE(seen.dataPath.startsWith(root.path())) << seen.dataPath.toStdString();

    const std::vector<std::string> expected { "QFunction", "QLocalCfg", "QVeskMainWindow" };
    // The window has to go last, after both singletons.
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(iniWrittenWhenStoreGone);
    EXPECT_TRUE(QFile::exists(seen.iniPath)) << seen.iniPath.toStdString();
    EXPECT_EQ(COMMONINTERFACE::mainWindow(), nullptr);
}

TEST(StartupSmoke, ExitsWithZeroWhateverTheEventLoopReturns)
{
    TempDataRoot root;
    bool started = false;
    VeskStartup::setStartedHook([&](QVeskMainWindow*) {
        started = true;
        // exit() has no effect before an event loop runs, so the zero timer puts it off to the
        // loop's first pass. The loop then returns 3, while run() still has to return 0.
        QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    // Without this, a run that ended before the hook would pass with 0 and prove nothing about the
    // code 3.
    EXPECT_TRUE(started);
}

TEST(StartupSmoke, ChineseLanguageSelectsTheChineseSkinFontsAndTranslations)
{
    TempDataRoot root;
    // Has to be set before run(), as start-up chooses skin, fonts and translations from it.
    VeskInterface::setLanguage(QStringLiteral("CH"));
    // Starts as English, so Chinese can only come from the hook's reading.
    Custom::Language language = Custom::En_us;
    QString prompt;
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        language = Custom::language();
        // translate() returns the source text "Prompt" when no translation is installed, which
        // would fail the comparison below.
        prompt = QCoreApplication::translate("QFunction", "Prompt");
        QTimer::singleShot(0, w, &QWidget::close);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    // The language belongs to the process and would otherwise carry over into a later run().
    VeskInterface::setLanguage(QString());
    EXPECT_EQ(language, Custom::Zh_cn);
    EXPECT_EQ(prompt, QString::fromUtf8("\xe6\x8f\x90\xe7\xa4\xba"));
}

// No QApplication is made here: run() brings up its own for each test, and only one may exist at a
// time.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The tests close the main window the way a user does; the question
    // before it closes is answered with OK.
    VeskShellHooks hooks;
    hooks.messageBox
        = [](VeskShellHooks::BoxKind, QWidget*, const QString&, const QString&, const QString&) { return 1; };
    // Set once for all three tests, before the first run() can raise a question.
    VeskShellHooks::set(hooks);
    return RUN_ALL_TESTS();
}
