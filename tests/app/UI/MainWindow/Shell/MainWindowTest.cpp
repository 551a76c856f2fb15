// The main window around the central window: geometry, menus and toolbar
// with their dispatch and enabled rules, the exit question, full screen, the
// settings dialog, languages, skins and the About box. It runs beside the
// built skin and translation files, as the program does.
#include "CentralFixture.h"
#include "LogKeeper.h"
#include "ShellFixture.h"
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <QAboutDlg.h>
#include <QLocalCfg.h>
#include <QMessageLogMngWidget.h>
#include <QVeskMainWindow.h>
#include <VeskListenTools.h>
#include <VeskShellHooks.h>

#include <basekit/VeskFunction.h>
#include <grabwire/Grabwire.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomDockWidget.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomMenu.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTitleBar.h>
#include <skinkit/HotKeyEvent.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QResource>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace CentralFixture;

// GoogleTest finds this through the namespace of its argument. QString is in the global one, so
// the function has to stay outside the unnamed namespace below. Failed comparisons then show
// readable text.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// For example, "Client" and "Blue" give rcc/Client_Blue.rcc beside the test program.
QString rcc(const char* group, const char* skin)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/rcc/%1_%2.rcc").arg(group, skin);
}

// Each test gets a fresh data folder and a main window in English with the default skin. Resources
// and languages are process-wide, so TearDown has to undo them.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        VeskInterface::setLanguage(QStringLiteral("ENG"));
        Custom::setLanguage(Custom::En_us);
        // As start-up: the default skin's files and the program's skin XML.
        for (const char* group : { "Client", "Skinkit", "ToolBarBtn" })
            QResource::registerResource(rcc(group, "Default"));
        // The path lies inside the resource files registered just above, so these have to come
        // first. changeSkin then reads the style sheets, and the window is built with the finished
        // skin.
        Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
        Custom::changeSkin();
        ASSERT_NE(f.makeMain(), nullptr);
        // Borrowed from the fixture, which owns the window; valid as long as f is.
        w = f.main.get();
    }
    void TearDown() override
    {
        // All three skins are covered because a test may end on any of them. Unregistering a file
        // that is not registered does no harm: Qt just returns false.
        for (const char* skin : { "Default", "GrayWhite", "Blue" }) {
            for (const char* group : { "Client", "Skinkit", "ToolBarBtn" })
                QResource::unregisterResource(rcc(group, skin));
        }
        VeskInterface::setLanguage(QString());
    }

    QAction* action(int id) const { return w->GetAction(id); }
    // Null if the toolbar has no button of this id or if it is of another class.
    CustomPushButton* button(int id) const
    {
        return qobject_cast<CustomPushButton*>(w->toolButtonGroup()->button(id));
    }
    // Calls the slot directly instead of QAction::trigger. That also reaches entries that are
    // hidden or disabled, and Qt does not toggle a checkable entry by itself, so any check mark
    // the tests see was set by the window.
    void trigger(int id) { w->OnMenuActionTriggered(action(id)); }

    TempDataRoot root;
    Fixture f;
    QVeskMainWindow* w = nullptr;
};

TEST(MainWindowGeometry, CentredFromFullHdDownToThe1366By768ScreenPercentagesBelow)
{
    EXPECT_EQ(QVeskMainWindow::initialGeometry(QSize(1366, 768)), QRect(0, 0, 1366, 768));
    // The fixed size is centred: (1920 - 1366) / 2 = 277 and (1080 - 768) / 2 = 156. On a screen
    // of exactly 1366 by 768 both offsets are 0, as above.
    EXPECT_EQ(QVeskMainWindow::initialGeometry(QSize(1920, 1080)), QRect(277, 156, 1366, 768));
    // One pixel less: 11 % to 78 % of the width, 2.5 % to 95 % of the height.
    EXPECT_EQ(QVeskMainWindow::initialGeometry(QSize(1365, 768)), QRect(150, 19, 914, 710));
    // One side below the limit is enough to switch to percentages, here only the height. Fractions
    // are dropped: 11 % of 1366 is 150.26, giving 150, and 92.5 % of 767 is 709.475, giving 709.
    EXPECT_EQ(QVeskMainWindow::initialGeometry(QSize(1366, 767)), QRect(150, 19, 915, 709));
}

TEST_F(MainWindow, TakesItsPlaceOnTheScreenAndItsFrame)
{
    // The available area leaves out panels and taskbars, so the expected place depends on the
    // machine and is computed here rather than written down.
    const QRect expected
        = QVeskMainWindow::initialGeometry(QGuiApplication::primaryScreen()->availableGeometry().size());
    EXPECT_EQ(w->geometry().topLeft(), expected.topLeft());
    EXPECT_EQ(w->minimumSize(), QSize(880, 386));
    EXPECT_EQ(w->windowFlags(), Qt::Window | Qt::FramelessWindowHint);
    ASSERT_NE(w->cTitleBar(), nullptr);
    EXPECT_EQ(w->cTitleBar()->height(), 80);
    EXPECT_TRUE(w->cTitleBar()->cTitleControls().testFlag(CustomTitleBar::TitleIcon));
    // The menus in the title bar, the skin's hidden.
    QStringList menus;
    for (CustomPushButton* b : w->cTitleBar()->findChildren<CustomPushButton*>()) {
        // isHidden is asked because the window has not been shown yet: isVisible would be false
        // for every button, while isHidden is true only for those hidden on purpose.
        if (b->menu() && !b->isHidden())
            menus << b->text();
    }
    EXPECT_EQ(menus, QStringList({ "File", "View", "Settings", "Tool", "Help" }));
    // Every toolbar id that the other tests click or query must have its button.
    for (int id : { 0, 4, 5, 66, 67, 69, 68, 70 })
        EXPECT_NE(button(id), nullptr) << id;
    // Only the first 11 characters, the length of "Full Screen", are compared; the tool tip may go
    // on after them.
    EXPECT_EQ(button(67)->toolTip().left(11), QStringLiteral("Full Screen"));
    EXPECT_NE(w->getMultiFrameEditorPosition(), QPoint(0, 0));
}

// A utility that does not start, a manual that is missing and a folder the
// desktop refuses are each told in a message naming the file, and logged;
// what opens is not reported.
TEST_F(MainWindow, WhatCannotBeStartedIsToldByName)
{
    const QString install = root.path() + QStringLiteral("/Tarvo");
    const QString manual = install + QStringLiteral("/bin/User_Manual_of_Client_Software_English.pdf");
    const QString utility = QCoreApplication::applicationDirPath() + QStringLiteral("/TarvoLogViewer");
    // One round of the loop: which entry is triggered, whether the manual exists and whether the
    // system call succeeds, with the message expected from that.
    struct Case {
        const char* what;
        int entry;
        bool manualThere;
        bool starts; // the start or the desktop's handler succeeds
        QString message; // empty: none
    };
    // Entry 26 starts the log viewer, 38 opens the installation folder and 39 the manual. For the
    // missing manual the desktop would succeed, so its message can only come from the check that
    // the file exists.
    const Case cases[] = {
        { "a utility that starts", 26, false, true, QString() },
        { "a utility that does not start", 26, false, false,
            QStringLiteral("The file %1 cannot be started.").arg(QDir::toNativeSeparators(utility)) },
        { "a missing manual", 39, false, true,
            QStringLiteral("The file %1 cannot be opened.").arg(QDir::toNativeSeparators(manual)) },
        { "a manual the desktop opens", 39, true, true, QString() },
        { "a manual the desktop refuses", 39, true, false,
            QStringLiteral("The file %1 cannot be opened.").arg(QDir::toNativeSeparators(manual)) },
        { "the installation folder the desktop opens", 38, true, true, QString() },
        { "the installation folder the desktop refuses", 38, true, false,
            QStringLiteral("The folder %1 cannot be opened.").arg(QDir::toNativeSeparators(install)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the manual of the previous round; otherwise the case with a missing one would
        // find it.
        QDir(install).removeRecursively();
        if (c.manualThere) {
            // This also creates the installation folder itself, which the two cases for entry 38
            // need.
            ASSERT_TRUE(QDir().mkpath(install + QStringLiteral("/bin")));
            QFile file(manual);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Starts from the hooks in force and replaces only two, so the fixture goes on recording
        // the message boxes.
        VeskShellHooks hooks = VeskShellHooks::get();
        // The replacements refer to this round's case, so they are set anew in every round.
        hooks.startDetached = [&](const QString& program, const QStringList& arguments) {
            f.started << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
            return c.starts;
        };
        hooks.openUrl = [&](const QUrl& url) {
            f.urls << url.toLocalFile();
            return c.starts;
        };
        VeskShellHooks::set(hooks);
        f.shellBoxes.clear();
        f.urls.clear();
        f.started.clear();
        LogKeeper log;
        trigger(c.entry);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(f.shellBoxes.isEmpty());
        } else {
            // An assertion that ends the test, since at(0) on an empty list would abort the whole
            // program.
            ASSERT_EQ(f.shellBoxes.size(), 1);
            EXPECT_EQ(f.shellBoxes.at(0).text, c.message);
            EXPECT_EQ(f.shellBoxes.at(0).heading, QStringLiteral("Operation failed."));
            EXPECT_EQ(f.shellBoxes.at(0).icon, int(VeskShellHooks::Error));
            EXPECT_TRUE(LogKeeper::lines().contains(c.message))
                << LogKeeper::lines().join('\n').toStdString();
        }
        // A missing document is not handed to the desktop at all.
        if (c.entry != 26) {
            // An existing target is handed over exactly once, even when the desktop then refuses
            // it.
            EXPECT_EQ(f.urls.size(), c.manualThere ? 1 : 0);
        } else {
            // A failed start is still attempted once and not repeated. The language follows the
            // program name as its argument.
            EXPECT_EQ(f.started, QStringList { utility + QStringLiteral(" ENG") });
        }
    }
}

TEST_F(MainWindow, GrabbingCameraLinkAndTheProjectFileDecideWhatCanBeOpenedAndSaved)
{
    // Four digits, 1 for enabled: entry 0, the recent files menu, entry 4 and entry 5. "1110" thus
    // means that only entry 5 is off.
    auto state = [&] {
        return QStringLiteral("%1%2%3%4")
            .arg(action(0)->isEnabled())
            .arg(w->recentMenu()->menuAction()->isEnabled())
            .arg(action(4)->isEnabled())
            .arg(action(5)->isEnabled());
    };
    EXPECT_EQ(state(), QStringLiteral("1100"));
    ASSERT_TRUE(f.connect(kCameraLink, 8, SimCamera::kCameraLinkSerial));
    w->UpdateMenuActions();
    // A Camera Link camera alone does not enable entry 4; it takes the GigE camera connected next.
    EXPECT_EQ(state(), QStringLiteral("1100"));
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    w->UpdateMenuActions();
    EXPECT_EQ(state(), QStringLiteral("1110"));
    // Entry 5 stays off until a project file is set, although entry 4 is already on.
    COMMONINTERFACE::setProjectFile(root.filePath(QStringLiteral("a.mcfg")));
    w->UpdateMenuActions();
    EXPECT_EQ(state(), QStringLiteral("1111"));
    EXPECT_TRUE(button(5)->isEnabled());
    ASSERT_TRUE(f.startGrabbing(kGige));
    // UpdateMenuActions is not called here: starting to grab has to update the entries by itself.
    EXPECT_EQ(state(), QStringLiteral("0000"));
    EXPECT_FALSE(button(0)->isEnabled());
    EXPECT_FALSE(button(4)->isEnabled());
}

TEST_F(MainWindow, MenuEntriesReachTheirActionsAndKeepTheViewSettings)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    // Hand-edited values survive any menu entry.
    cfg->SetRenderEngine(2);
    cfg->SetZQMode(3);
    cfg->SetZQVMode(true);
    cfg->SetDisplayRate(25);
    // Brings the menu in line with the values set above. The rate of 25 belongs to entry 8, which
    // is therefore checked.
    w->LoadSettingFromFile();
    EXPECT_TRUE(action(8)->isChecked());
    EXPECT_FALSE(action(7)->isChecked());

    // Entry 7 sets the rate to 30 and takes over the check mark. The other three settings must
    // keep their unusual values, which shows that the entry does not write defaults over them.
    trigger(7);
    EXPECT_EQ(cfg->GetDisplayRate(), 30);
    EXPECT_EQ(cfg->GetRenderEngine(), 2);
    EXPECT_EQ(cfg->GetZQFilterMode(), 3);
    EXPECT_TRUE(cfg->GetZQVMode());
    EXPECT_TRUE(action(7)->isChecked());
    EXPECT_FALSE(action(8)->isChecked());

    trigger(30);
    EXPECT_TRUE(f.tools.calls.contains("SetDeviceListWidget"));
    for (int id = 17; id <= 22; ++id)
        trigger(id);
    // Entries 17 to 22 open the settings dialog at tab id - 17, so 17 gives tab 0 and 22 gives tab
    // 5.
    EXPECT_EQ(f.options.tabs, QList<int>({ 0, 1, 2, 3, 4, 5 }));

    // The installation the Help entries open.
    const QString install = root.path() + QStringLiteral("/Tarvo");
    ASSERT_TRUE(QDir().mkpath(install + QStringLiteral("/bin")));
    // Both manuals have to exist, because a missing one is reported in a message box instead of
    // being opened.
    for (const char* language : { "English", "Chinese" }) {
        QFile manual(install + QStringLiteral("/bin/User_Manual_of_Client_Software_%1.pdf").arg(language));
        ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    }
    trigger(38);
    trigger(39);
    // Only the language value changes and no menu entry is used, so the second manual shows that
    // the language is looked up at each opening.
    VeskInterface::setLanguage(QStringLiteral("CH"));
    trigger(39);
    EXPECT_TRUE(f.shellBoxes.isEmpty());
    ASSERT_EQ(f.urls.size(), 3);
    EXPECT_EQ(f.urls.at(0), QUrl::fromLocalFile(install).toString());
    EXPECT_EQ(f.urls.at(1),
        QUrl::fromLocalFile(install + QStringLiteral("/bin/User_Manual_of_Client_Software_English.pdf"))
            .toString());
    EXPECT_EQ(f.urls.at(2),
        QUrl::fromLocalFile(install + QStringLiteral("/bin/User_Manual_of_Client_Software_Chinese.pdf"))
            .toString());

    const QString folder = QCoreApplication::applicationDirPath();
    // The language is still CH from above, so each program gets CH as its argument. The order of
    // the ids is the order of the expected list.
    for (int id : { 23, 24, 25, 26, 28, 29, 34, 35 })
        trigger(id);
    EXPECT_EQ(f.started,
        QStringList({ folder + "/TarvoIPConfig CH", folder + "/TarvoFirmware CH",
            folder + "/TarvoFeatureIO CH", folder + "/TarvoLogViewer CH", folder + "/TarvoCXPCard CH",
            folder + "/TarvoBandwidth CH", folder + "/TarvoVirtualCam CH", folder + "/TarvoToolbox CH" }));
    // Entries the user cannot reach are hidden.
    for (int id : { 35, 28, 34, 29, 31 })
        EXPECT_FALSE(action(id)->isVisible()) << id;

    // "Open Image" is the multi-view's, whose file dialog is cancelled here.
    QSignalSpy openLocal(w, &QVeskMainWindow::SigOpenLocal);
    // The file dialog runs its own event loop inside trigger(3), so the test gets no further until
    // it closes. The timer has to run beforehand; it looks every 20 ms and rejects the dialog once
    // it is visible.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible())
                dialog->reject();
        }
    });
    cancel.start(20);
    trigger(3);
    cancel.stop();
    // The signal is sent even though the dialog was cancelled afterwards.
    EXPECT_EQ(openLocal.count(), 1);
}

TEST_F(MainWindow, TheToolbarSendsItsCommandsToTheDispatcher)
{
    QSignalSpy commands(w, &QVeskMainWindow::SigToolBarClicked);
    // Clicks the real buttons, so the path from the button group to the signal is tested too.
    button(69)->click();
    button(70)->click();
    ASSERT_EQ(commands.count(), 2);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 69);
    // The signal carries a long, which QVariant has no accessor for, hence the cast.
    EXPECT_EQ(qvariant_cast<long>(commands.at(0).at(1)), -1L);
    // The commands not only leave the window: the status panel and the message log are visible
    // afterwards.
    EXPECT_TRUE(f.statusPanel()->isVisible());
    EXPECT_TRUE(f.central->messageLogWidget()->isVisible());
    // The window-division button opens the pop-up at the button.
    button(66)->click();
    EXPECT_EQ(f.frameSelectRuns, 1);
}

TEST_F(MainWindow, TheExitQuestionDecidesWhetherTheWindowCloses)
{
    // An open camera shows on which answer the cameras are closed.
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    w->show();
    // Answer 0 declines, so close() returns false and everything must stay as it was: window, hot
    // keys and camera.
    f.shellAnswer = 0;
    EXPECT_FALSE(w->close());
    ASSERT_EQ(f.shellBoxes.size(), 1);
    EXPECT_EQ(f.shellBoxes.first().text, QStringLiteral("Exit the client?"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->hotKeysRegistered());
    EXPECT_NE(f.camera(kGige), nullptr);

    f.shellAnswer = 1;
    EXPECT_TRUE(w->close());
    // The hot keys are released only once the window really closes, not when the question is
    // asked.
    EXPECT_FALSE(w->hotKeysRegistered());
    // The central window closed every camera.
    EXPECT_EQ(f.camera(kGige), nullptr);
}

TEST_F(MainWindow, TheExitQuestionIsTheSkinnedBox)
{
    // Drops the fixture's hooks, which would answer the question without a box.
    VeskShellHooks::reset();
    w->show();
    QString asked;
    // Has to be arranged before close(), which does not return until the box has been answered.
    ShellFixture::answerModal("CustomMessageBox", [&](QWidget* box) {
        asked = box->findChildren<QLabel*>().isEmpty() ? QString() : QStringLiteral("shown");
        // Rejecting the box counts as declining, accepting it below as agreeing.
        static_cast<QDialog*>(box)->reject();
    });
    EXPECT_FALSE(w->close());
    EXPECT_EQ(asked, QStringLiteral("shown"));
    ShellFixture::answerModal("CustomMessageBox", [](QWidget* box) { static_cast<QDialog*>(box)->accept(); });
    EXPECT_TRUE(w->close());
}

TEST_F(MainWindow, FullScreenComesBackToTheWindowItLeft)
{
    w->show();
    // The first round starts maximized, since full screen has to remember that state and not just
    // a size.
    w->cShowMaximized();
    w->DoFullScreen(true);
    EXPECT_TRUE(w->cTitleBar()->isHidden());
    EXPECT_FALSE(f.central->deviceDock()->isVisible());
    w->DoFullScreen(false);
    EXPECT_FALSE(w->cTitleBar()->isHidden());
    // Leaving full screen returns to the maximized state, not to a normal window.
    EXPECT_TRUE(w->cTitleBar()->cIsMaximized());
    // Only the top edge keeps its border.
    EXPECT_EQ(w->cBorderWidth(Custom::Top, Custom::Normal, QStringList(), nullptr), 2);
    EXPECT_EQ(w->cBorderWidth(Custom::Left, Custom::Normal, QStringList(), nullptr), 0);

    // The second round starts from a normal window, which must get back exactly the geometry it
    // had.
    w->cShowNormal();
    const QRect normal = w->geometry();
    w->DoFullScreen(true);
    w->DoFullScreen(false);
    EXPECT_FALSE(w->cTitleBar()->cIsMaximized());
    EXPECT_EQ(w->geometry(), normal);
}

TEST_F(MainWindow, HotKeysBecomeDispatcherCommandsOfTheCurrentCamera)
{
    w->show();
    // No camera is connected, so the commands go to the view registered under -1.
    FakeView* placeholder = f.view(-1);
    ASSERT_NE(placeholder, nullptr);
    struct Case {
        int hotKey;
        const char* call;
    };
    const Case cases[] = {
        { 3, "ChangedDisplayMode" },
        { 7, "DisplayZoomIn" },
        { 8, "DisplayZoomOut" },
        { 9, "DisplayZoomToFit" },
        { 10, "DisplayResume" },
    };
    // The hot keys are taken in full screen whatever the application's state.
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_1);
    for (const Case& c : cases) {
        // Cleared for each key, so the comparison shows that the key caused this one call and no
        // other.
        placeholder->calls.clear();
        w->OnShortCutActivated(c.hotKey);
        EXPECT_EQ(placeholder->calls, QStringList { c.call }) << c.hotKey;
    }
    // In full screen the full-screen key does nothing.
    w->OnShortCutActivated(6);
    EXPECT_EQ(COMMONINTERFACE::renderFullScreenMode(), COMMONINTERFACE::RenderMode_1);
    // The Build-In key opens the dialog and sends no command.
    placeholder->calls.clear();
    w->OnShortCutActivated(12);
    // Ends the test if the dialog was not created, since the next line uses it.
    ASSERT_TRUE(f.buildIn);
    EXPECT_EQ(f.buildIn->runs, 1);
    EXPECT_TRUE(placeholder->calls.isEmpty());
    // The mode is global, so the tests that follow would otherwise run in full screen.
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
}

TEST_F(MainWindow, SettingsDialogOkAppliesTheSettingsAndCancelRestoresTheHotKeys)
{
    ASSERT_TRUE(f.connect(kGige, 1, SimCamera::kGigeSerial));
    QLocalCfg* cfg = QLocalCfg::Instance();
    f.list->calls.clear();
    bool editingDuringDialog = false;
    // Runs while the dialog is open. The hot keys must be off then and the shortcut flag set, so
    // that keys typed into the dialog do not trigger commands. The result is checked after the
    // dialog has closed.
    f.options.beforeAnswer = [&] {
        editingDuringDialog = COMMONINTERFACE::isShortcutSetting() && !w->hotKeysRegistered();
        // Changes two settings as a user would, so that pressing OK has something to apply.
        cfg->SetEnumAckMode(2);
        cfg->SetBayerInterpolationType(1);
    };
    // Connecting the camera may already have made SDK calls; from here on only those of the dialog
    // are counted.
    VeskSim_ResetCallCounts();
    w->OnActionOptions(0);
    EXPECT_TRUE(editingDuringDialog);
    EXPECT_FALSE(COMMONINTERFACE::isShortcutSetting());
    EXPECT_TRUE(w->hotKeysRegistered());
    // OK passes the settings on to the device list, the panel, the open camera and the SDK. Each
    // of these lines checks one receiver.
    EXPECT_TRUE(f.list->calls.contains(QStringLiteral("SetDetectAutoScan %1").arg(cfg->GetAutoScanNewDev())));
    EXPECT_TRUE(f.list->calls.contains(QStringLiteral("refreshEncodeType %1").arg(cfg->GetEncodingType())));
    EXPECT_TRUE(f.panel.calls.contains("OnUserLeverChanged"));
    // The value 1 stored during the dialog has reached the camera that is already open.
    EXPECT_EQ(f.camera(kGige)->GetBayerInterpolation(), 1);
    EXPECT_EQ(VeskSim_CallCount("VESK_GIGE_SetDiscoveryMode"), 1u);

    // Answer 0 stands for Cancel. The hook is removed so that this run changes no setting.
    f.options.answer = 0;
    f.options.beforeAnswer = nullptr;
    f.list->calls.clear();
    w->OnActionOptions(5);
    EXPECT_TRUE(w->hotKeysRegistered());
    EXPECT_FALSE(COMMONINTERFACE::isShortcutSetting());
    // The list was cleared before the dialog, so an empty list means that Cancel applied nothing
    // to it.
    EXPECT_TRUE(f.list->calls.isEmpty());
}

TEST_F(MainWindow, SkinsSwapTheirResourceFilesAndAreNotStored)
{
    const QString key = QStringLiteral("DB_COLOR_QVeskMainWindowColor_Background");
    // Taken before the first change, to compare with when entry 41 brings the default skin back.
    const QString defaultColour = Custom::getDataBaseColor(key).color().name();
    trigger(42);
    const QString grayWhite = Custom::getDataBaseColor(key).color().name();
    // A different colour under the same key proves that the new skin's data was really read, not
    // just that the menu mark moved.
    EXPECT_NE(grayWhite, defaultColour);
    EXPECT_TRUE(action(42)->isChecked());
    EXPECT_FALSE(action(41)->isChecked());
    trigger(43);
    EXPECT_TRUE(action(43)->isChecked());
    EXPECT_FALSE(action(42)->isChecked());
    trigger(41);
    EXPECT_EQ(Custom::getDataBaseColor(key).color().name(), defaultColour);
    // The program's own style sheet is read again with the skin.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml")));
    QSettings settings(QLocalCfg::iniFilePath(), QSettings::IniFormat);
    // No key may contain the word "Skin", whichever group it is in.
    EXPECT_FALSE(settings.allKeys().join(' ').contains(QStringLiteral("Skin")));
}

TEST_F(MainWindow, LanguagesInstallAndRemoveTheFiveTranslations)
{
    trigger(37);
    EXPECT_EQ(w->installedTranslatorCount(), 5);
    EXPECT_EQ(VeskInterface::language(true), QStringLiteral("CH"));
    EXPECT_EQ(Custom::language(), Custom::Zh_cn);
    EXPECT_TRUE(action(37)->isChecked());
    // Asks Qt itself for a text, which shows that the translators are in use and not merely
    // counted.
    EXPECT_EQ(
        QCoreApplication::translate("QFunction", "Prompt"), QString::fromUtf8("\xe6\x8f\x90\xe7\xa4\xba"));
    // Qt posts the language change to the windows, so their texts change only once the events have
    // been processed.
    QCoreApplication::processEvents();
    // The window's own texts follow.
    EXPECT_NE(action(0)->text(), QStringLiteral("Open"));

    trigger(36);
    // English needs no translator because the texts in the source are English; going back means
    // removing all five.
    EXPECT_EQ(w->installedTranslatorCount(), 0);
    EXPECT_EQ(VeskInterface::language(true), QStringLiteral("ENG"));
    EXPECT_TRUE(action(36)->isChecked());
    EXPECT_FALSE(action(37)->isChecked());
    QCoreApplication::processEvents();
    EXPECT_EQ(action(0)->text(), QStringLiteral("Open"));
    // TearDown resets only the language of VeskInterface, so the one of the skin library is put
    // back here.
    Custom::setLanguage(Custom::En_us);
}

TEST_F(MainWindow, AboutBoxShowsTheVersionsAndTheNoticeOfTheLanguage)
{
    QAboutDlg about(w);
    EXPECT_EQ(about.nameLabel()->text(),
        VeskInterface::appName() + QLatin1Char(' ') + VeskInterface::curExeVersion());
    const QString version = QStringLiteral("V%1 build%2(SDK:V%3)")
                                .arg(VeskInterface::softwareVersion(), QAboutDlg::GetSoftwareBuildDate(),
                                    Grabwire::GetSdkVersion());
    EXPECT_EQ(about.versionLabel()->text(), version);
    // Year, month and day without separators, as in 20240401.
    EXPECT_EQ(QAboutDlg::GetSoftwareBuildDate().size(), 8);
    EXPECT_EQ(about.noticeLabel()->text(),
        QString::fromUtf8("Copyright \xc2\xa9 Tarvo developers. All rights reserved."));
    EXPECT_EQ(about.height(), 380);

    // Only the skin library's language is switched and no translator is installed, so the notice
    // has to follow that language by itself.
    Custom::setLanguage(Custom::Zh_cn);
    QEvent change(QEvent::LanguageChange);
    // Delivered at once, unlike a posted event, so the label can be checked on the next line.
    QCoreApplication::sendEvent(&about, &change);
    EXPECT_TRUE(about.noticeLabel()->text().startsWith(QString::fromUtf8("\xe7\x89\x88\xe6\x9d\x83")));
    EXPECT_TRUE(about.noticeLabel()->text().contains(QChar(0x00A9)));
    Custom::setLanguage(Custom::En_us);

    // The unbranded edition shows no notice.
    QSettings custom(
        VeskInterface::programDataPath() + QStringLiteral("/CustomConfig.ini"), QSettings::IniFormat);
    // Stored as Base64, like the language in the same file.
    custom.setValue(QStringLiteral("Vision"), QByteArray("NEU").toBase64());
    custom.sync();
    // The value is picked up without creating a new dialog, since the text comes from a static
    // method.
    EXPECT_TRUE(QAboutDlg::noticeText().isEmpty());
    custom.remove(QStringLiteral("Vision"));
    custom.sync();

    // Help > About runs it modally with the main window as parent.
    QTimer::singleShot(50, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    trigger(40);
}

TEST(AboutDate, TheCompilersDateBecomesYearMonthDay)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // A one-digit day comes with two spaces, as compilers write it, and is padded to 01 or 05. An
    // unknown month is kept as it is, so "Foo 12 2020" becomes "2020Foo12". Text without exactly
    // three parts, such as "Apr 2024" with two or "a b c d e" with five, gives an empty result.
    const Case cases[] = {
        { "Apr  1 2024", "20240401" },
        { "Jan  5 2025", "20250105" },
        { "Dec 31 2024", "20241231" },
        { "Foo 12 2020", "2020Foo12" },
        { "Apr 2024", "" },
        { "a b c d e", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QAboutDlg::ConvertDateFormat(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected))
            << c.text;
}

} // namespace
