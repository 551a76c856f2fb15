// The menus in the title bar, the top toolbar, their dispatch, and the rules
// for their check marks and enabled states.
#include "QVeskMainWindow.h"

#include "COMMONINTERFACE.h"
#include "QAboutDlg.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QLocalCfg.h"
#include "QTaskManager.h"
#include "QVeskCentralWindow.h"
#include "VeskShellHooks.h"
#include "VeskUtilities.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomMenu.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTitleBar.h>

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QtDebug>

#include <new>

namespace {

// Menu entries whose texts are translated; the language entries,
// "Development" and the skin entries keep the texts they were made with.
struct Entry {
    // The same number is the action's data, its key in m_mapActions and the case in
    // OnMenuActionTriggered, so it must be unique and change in all three together.
    int id;
    const char* text;
};
// Looked up by identifier, so the order here has no effect on the menus; InitMenu decides that.
// The macro only marks the texts for the translation tools, and its context must be the class
// name, because tr searches there at run time.
const Entry kEntries[] = {
    { 0, QT_TRANSLATE_NOOP("QVeskMainWindow", "Open") },
    { 4, QT_TRANSLATE_NOOP("QVeskMainWindow", "Save") },
    { 5, QT_TRANSLATE_NOOP("QVeskMainWindow", "Save As") },
    { 3, QT_TRANSLATE_NOOP("QVeskMainWindow", "Open Image") },
    { 6, QT_TRANSLATE_NOOP("QVeskMainWindow", "Exit") },
    { 7, QT_TRANSLATE_NOOP("QVeskMainWindow", "30 fps") },
    { 8, QT_TRANSLATE_NOOP("QVeskMainWindow", "60 fps") },
    { 17, QT_TRANSLATE_NOOP("QVeskMainWindow", "General") },
    { 18, QT_TRANSLATE_NOOP("QVeskMainWindow", "Recording/Capturing") },
    { 19, QT_TRANSLATE_NOOP("QVeskMainWindow", "Network") },
    { 20, QT_TRANSLATE_NOOP("QVeskMainWindow", "Buffer") },
    { 21, QT_TRANSLATE_NOOP("QVeskMainWindow", "Resend Packet") },
    { 22, QT_TRANSLATE_NOOP("QVeskMainWindow", "Shortcut") },
    { 35, QT_TRANSLATE_NOOP("QVeskMainWindow", "Tool Collection") },
    { 23, QT_TRANSLATE_NOOP("QVeskMainWindow", "IP Configuration Tool") },
    { 24, QT_TRANSLATE_NOOP("QVeskMainWindow", "Firmware Upgrade Tool") },
    { 25, QT_TRANSLATE_NOOP("QVeskMainWindow", "Feature Import/Export Tool") },
    { 26, QT_TRANSLATE_NOOP("QVeskMainWindow", "Log Viewer") },
    { 28, QT_TRANSLATE_NOOP("QVeskMainWindow", "CoaXPress Card Tool") },
    { 34, QT_TRANSLATE_NOOP("QVeskMainWindow", "Virtual Camera Tool") },
    { 29, QT_TRANSLATE_NOOP("QVeskMainWindow", "Bandwidth Manager") },
    { 30, QT_TRANSLATE_NOOP("QVeskMainWindow", "GigE Vision Action Command") },
    { 31, QT_TRANSLATE_NOOP("QVeskMainWindow", "Export All Devices Information") },
    { 39, QT_TRANSLATE_NOOP("QVeskMainWindow", "User Manual") },
    { 40, QT_TRANSLATE_NOOP("QVeskMainWindow", "About") },
};

// An unknown identifier gives an empty text, not null. Each one passed to the add helper in
// InitMenu therefore needs a row in kEntries, or its entry appears without a name.
const char* entryText(int id)
{
    for (const Entry& e : kEntries) {
        if (e.id == id)
            return e.text;
    }
    return "";
}

struct ToolButton {
    // Negative for a separator line, whose other fields are null and must not be read.
    int id;
    const char* objectName;
    const char* image; // below ":/Vesk/btn/", without ".png"
    const char* tip;
};
// The rows stand in the order in which InitToolBar adds them to the title bar. 0, 4 and 5 are also
// menu identifiers, so UpdateOperateFileActionState can switch an entry and its button together;
// 66 to 70 have no menu entry and leave through SigToolBarClicked. There may be only two separator
// rows, as there are two members to hold the lines.
const ToolButton kButtons[] = {
    { 0, "FileOpenBtn", "folder", QT_TRANSLATE_NOOP("QVeskMainWindow", "Open") },
    { 4, "FileSaveBtn", "save", QT_TRANSLATE_NOOP("QVeskMainWindow", "Save") },
    { 5, "FileSaveAsBtn", "saveAs", QT_TRANSLATE_NOOP("QVeskMainWindow", "Save As") },
    { -1, nullptr, nullptr, nullptr },
    { 66, "MultiFrameBtn", "frameChamge", QT_TRANSLATE_NOOP("QVeskMainWindow", "Window Division") },
    { 67, "FullSrceenBtn", "fullScreen", QT_TRANSLATE_NOOP("QVeskMainWindow", "Full Screen") },
    { -1, nullptr, nullptr, nullptr },
    { 69, "StatusWidgetBtn", "status", QT_TRANSLATE_NOOP("QVeskMainWindow", "Status") },
    { 68, "EmbeddedWidgetBtn", "embedded", QT_TRANSLATE_NOOP("QVeskMainWindow", "Embedded Information") },
    { 70, "LogsWidgetBtn", "logs", QT_TRANSLATE_NOOP("QVeskMainWindow", "Logs") },
};

// The utility each Tool entry starts.
bool utilityOfEntry(int id, VeskUtilities::Utility* utility)
{
    switch (id) {
    case 23:
        *utility = VeskUtilities::IpConfig;
        return true;
    case 24:
        *utility = VeskUtilities::FirmwareUpgrade;
        return true;
    case 25:
        *utility = VeskUtilities::FeatureTransfer;
        return true;
    case 26:
        *utility = VeskUtilities::LogViewer;
        return true;
    case 28:
        *utility = VeskUtilities::CxpCard;
        return true;
    case 29:
        *utility = VeskUtilities::BandwidthManager;
        return true;
    case 34:
        *utility = VeskUtilities::VirtualCamera;
        return true;
    case 35:
        *utility = VeskUtilities::ToolCollection;
        return true;
    // The output stays untouched here, so the caller gives it a value beforehand. Entry 30 ends up
    // here too, since it is a command for the dispatcher and not a separate program.
    default:
        return false;
    }
}

} // namespace

// Makes an entry and enters it in three places: the menu shows it, the group lets GetAction find
// it, and m_mapActions serves the state updates. The window is its parent and deletes it. Without
// a menu, a group or memory it returns null and enters nothing.
QAction* QVeskMainWindow::addAction(CustomMenu* menu, const QString& text, int id, const char* objectName)
{
    if (!menu || !m_pActionGroup)
        return nullptr;
    auto* action = new (std::nothrow) QAction(text, this);
    if (!action)
        return nullptr;
    if (objectName)
        action->setObjectName(QString::fromLatin1(objectName));
    action->setData(id);
    menu->addAction(action);
    m_pActionGroup->addAction(action);
    m_mapActions.insert(id, action);
    return action;
}

// Works in a fixed order: menus, their entries, the title-bar buttons, then texts and recent
// files. The action group must exist beforehand, as addAction refuses without it. What was built
// before a failure belongs to the window and goes with it.
bool QVeskMainWindow::InitMenu()
{
    CustomTitleBar* bar = cTitleBar();
    m_pFileMenu = new (std::nothrow) CustomMenu(this);
    m_pViewMenu = new (std::nothrow) CustomMenu(this);
    m_pSettingMenu = new (std::nothrow) CustomMenu(this);
    m_pToolMenu = new (std::nothrow) CustomMenu(this);
    m_pHelpMenu = new (std::nothrow) CustomMenu(this);
    m_pSkinMenu = new (std::nothrow) CustomMenu(this);
    if (!bar || !m_pFileMenu || !m_pViewMenu || !m_pSettingMenu || !m_pToolMenu || !m_pHelpMenu
        || !m_pSkinMenu)
        return false;
    m_pRecentMenu = new (std::nothrow) CustomMenu(m_pFileMenu);
    // Release deletes these two itself, so they are not their menus' children.
    m_pDisplayMenu = new (std::nothrow) CustomMenu(this);
    m_pLangMenu = new (std::nothrow) CustomMenu(this);
    if (!m_pRecentMenu || !m_pDisplayMenu || !m_pLangMenu)
        return false;
    m_pSettingMenu->setObjectName(QStringLiteral("SettingMenu"));
    m_pToolMenu->setObjectName(QStringLiteral("ToolsMenu"));
    m_pHelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    m_pSkinMenu->setObjectName(QStringLiteral("SkinMenu"));
    m_pRecentMenu->setObjectName(QStringLiteral("FileRecentMenu"));
    m_pDisplayMenu->setObjectName(QStringLiteral("ViewDisplayMenu"));
    m_pLangMenu->setObjectName(QStringLiteral("LangMenu"));

    // Collects failures, so that one check after all the entries is enough.
    bool ok = true;
    auto add = [&](CustomMenu* menu, int id, const char* objectName) {
        QAction* action = addAction(menu, tr(entryText(id)), id, objectName);
        // The action is made before ok is looked at, so an earlier failure does not keep later
        // entries from being built. Returning it lets the caller set its state in the same step.
        ok = ok && action;
        return action;
    };

    add(m_pFileMenu, 0, "FileOpenAction");
    m_pFileMenu->addMenu(m_pRecentMenu);
    m_pFileMenu->addSeparator();
    add(m_pFileMenu, 4, "FileSaveAction");
    add(m_pFileMenu, 5, "FileSaveAsAction");
    m_pFileMenu->addSeparator();
    // A local image can be opened only in the 1x1 layout. This sets the state at the start; later
    // changes come through SetFileOpenLocalActionEnable.
    if (QAction* openImage = add(m_pFileMenu, 3, "FileOpenLocalAction"))
        openImage->setEnabled(COMMONINTERFACE::renderWidgetLayout() == RENDER_WIDGET_LAYOUT_1X1);
    m_pFileMenu->addSeparator();
    add(m_pFileMenu, 6, "ExitAction");

    m_pViewMenu->addMenu(m_pDisplayMenu);
    if (QAction* thirty = add(m_pDisplayMenu, 7, "ThirtyFpsAction")) {
        thirty->setCheckable(true);
        // A starting value only; LoadSettingFromFile sets both marks from the stored rate.
        thirty->setChecked(true);
    }
    if (QAction* sixty = add(m_pDisplayMenu, 8, "SixtyFpsAction"))
        sixty->setCheckable(true);

    add(m_pSettingMenu, 17, "SettingGeneralAction");
    add(m_pSettingMenu, 18, "SettingRecordAction");
    add(m_pSettingMenu, 19, "SettingNetworkAction");
    add(m_pSettingMenu, 20, "SettingBufferAction");
    add(m_pSettingMenu, 21, "SettingResendAction");
    add(m_pSettingMenu, 22, "SettingShortcutKeyAction");

    // Hidden entries are still full actions: they are translated, GetAction finds them, and
    // OnMenuActionTriggered would carry them out. It accepts null because add can fail.
    auto hidden = [](QAction* action) {
        if (action)
            action->setVisible(false);
    };
    hidden(add(m_pToolMenu, 35, "ToolCollectionAction"));
    add(m_pToolMenu, 23, "ToolIPConfigAction");
    add(m_pToolMenu, 24, "ToolFirmwareUpgradeAction");
    add(m_pToolMenu, 25, "ToolFeatureTransferAction");
    add(m_pToolMenu, 26, "ToolLogViewerAction");
    hidden(add(m_pToolMenu, 28, "ToolCXPCardAction"));
    hidden(add(m_pToolMenu, 34, "ToolVirtualCameraAction"));
    m_pToolMenu->addSeparator();
    hidden(add(m_pToolMenu, 29, "ToolBandwidthAction"));
    add(m_pToolMenu, 30, "ToolActionCommandAction");
    hidden(add(m_pToolMenu, 31, "ToolExportDevicesAction"));

    m_pHelpMenu->addMenu(m_pLangMenu);
    // Each language is named in that language and has no row in kEntries, so a change of language
    // leaves both names as they are. That is why addAction is called directly and ok is kept by
    // hand.
    if (QAction* english = addAction(m_pLangMenu, QStringLiteral("English"), 36, "EngAction"))
        english->setCheckable(true);
    else
        ok = false;
    if (QAction* chinese = addAction(m_pLangMenu,
            QString::fromUtf8("\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87"), 37, "ChAction"))
        chinese->setCheckable(true);
    else
        ok = false;
    add(m_pHelpMenu, 39, "UserManualAction");
    // Here ok is tested first, so after an earlier failure this entry is not made at all; InitMenu
    // returns false in that case anyway.
    ok = ok && addAction(m_pHelpMenu, QStringLiteral("Development"), 38, "Development");
    add(m_pHelpMenu, 40, "AboutAction");

    // Identifiers 41 to 43 must stay consecutive, because OnActionSkin subtracts 41 to get the
    // skin's index.
    const struct {
        int id;
        const char* text;
        const char* objectName;
    } skins[] = {
        { 41, "Default Skin", "DefaultSkinAction" },
        { 42, "GrayWhite Skin", "WhiteSkinAction" },
        { 43, "BlueWhite Skin", "BlueSkinAction" },
    };
    for (const auto& skin : skins) {
        QAction* action = addAction(m_pSkinMenu, QString::fromLatin1(skin.text), skin.id, skin.objectName);
        if (!action) {
            ok = false;
            continue;
        }
        action->setCheckable(true);
        action->setChecked(skin.id == 41);
    }
    // Checked before the title bar gets its buttons, so an incomplete set of menus is never
    // attached to it.
    if (!ok)
        return false;

    m_pFileBtn = bar->cAddMenu(tr("File"), m_pFileMenu);
    m_pViewBtn = bar->cAddMenu(tr("View"), m_pViewMenu);
    m_pSettingBtn = bar->cAddMenu(tr("Settings"), m_pSettingMenu);
    m_pToolBtn = bar->cAddMenu(tr("Tool"), m_pToolMenu);
    m_pHelpBtn = bar->cAddMenu(tr("Help"), m_pHelpMenu);
    m_pSkinBtn = bar->cAddMenu(QStringLiteral("Skin"), m_pSkinMenu);
    // A missing button does not make InitMenu fail; every later use of one checks for null as
    // well.
    if (m_pFileBtn)
        m_pFileBtn->setObjectName(QStringLiteral("VeskFileMenu"));
    if (m_pViewBtn)
        m_pViewBtn->setObjectName(QStringLiteral("ViewMenu"));
    // The skin entries exist for the program itself; the user has no way in.
    if (m_pSkinBtn)
        m_pSkinBtn->hide();

    // Needs the entries and buttons made above. It also gives the recent, display and language
    // submenus their first titles; until now they have none.
    RefreshWidgetInfo();
    // The entries get the identifier 2 and join the same action group, so they are dispatched like
    // the fixed ones.
    LoadRecentFileFromLocal();
    return true;
}

// m_pToolBtnGroup must exist already, as it is used without a check; InitToolBar makes it first.
// The identifier goes into the group and into m_mapToolButtons, through which tool tips and
// enabled states are set.
CustomPushButton* QVeskMainWindow::addToolButton(const char* objectName, const char* image, int id)
{
    CustomTitleBar* bar = cTitleBar();
    CustomPushButton* button = bar ? bar->cAddToolButton(true, 12) : nullptr;
    if (!button)
        return nullptr;
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFixedSize(36, 36);
    // A click on the toolbar leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    // "save" gives ":/Vesk/btn/save.png" and, for the disabled state, ":/Vesk/btn/save_dis.png";
    // both must be in the resources.
    const QString base = QStringLiteral(":/Vesk/btn/") + QLatin1String(image);
    button->cSetBackgroundImage(base + QStringLiteral(".png"), Custom::Normal);
    button->cSetBackgroundImage(base + QStringLiteral("_dis.png"), Custom::Disabled);
    m_pToolBtnGroup->addButton(button, id);
    m_mapToolButtons.insert(id, button);
    return button;
}

bool QVeskMainWindow::InitToolBar()
{
    CustomTitleBar* bar = cTitleBar();
    m_pToolBtnGroup = new (std::nothrow) QButtonGroup(this);
    if (!bar || !m_pToolBtnGroup)
        return false;
    int separators = 0;
    for (const ToolButton& b : kButtons) {
        // The first such row fills m_pSeparator1, the second m_pSeparator2.
        if (b.id < 0) {
            CustomLineWidget* line = bar->cAddToolSeparatorLine();
            (separators++ == 0 ? m_pSeparator1 : m_pSeparator2) = line;
            continue;
        }
        CustomPushButton* button = addToolButton(b.objectName, b.image, b.id);
        if (!button)
            return false;
        if (b.id == 66)
            button->cSetControlClickEvent(true);
    }
    // InitMenu has already called this, but with no buttons to give tool tips to; the second call
    // supplies them.
    RefreshWidgetInfo();
    // Gives Open, Save and Save As their correct state from the start, before any command has run.
    UpdateOperateFileActionState();
    return true;
}

QAction* QVeskMainWindow::GetAction(long id) const
{
    if (!m_pActionGroup)
        return nullptr;
    // Searches the group and not m_mapActions, so recent files are found too: 2 gives the first of
    // them in the group. An identifier that no action has gives null.
    for (QAction* action : m_pActionGroup->actions()) {
        if (action->data().toLongLong() == id)
            return action;
    }
    return nullptr;
}

// ---- dispatch ---------------------------------------------------------------

void QVeskMainWindow::OnMenuActionTriggered(QAction* pAction)
{
    // Every menu entry passes through here: its identifier picks the command, and afterwards the
    // settings, the check marks and the enabled states are brought up to date whatever the command
    // was. Without a central window nothing is dispatched.
    if (!pAction || !m_pCentralWindow)
        return;
    // Read before the command runs. A recent file that cannot be opened has its action deleted on
    // the way, so pAction must not be used after the switch.
    const int id = pAction->data().toInt();
    VeskUtilities::Utility utility = VeskUtilities::IpConfig;
    switch (id) {
    case 0:
        OnActionFileOpen();
        break;
    case 2:
        OnActionFileRecent(pAction);
        break;
    case 3:
        emit SigOpenLocal();
        break;
    case 4:
        OnActionFileSave();
        break;
    case 5:
        OnActionFileSaveAs();
        break;
    case 6:
        // Leads to closeEvent, which can refuse. The window object may therefore live on, and the
        // updates after the switch still run.
        close();
        break;
    case 7:
    case 8:
        // The member is set first, because SaveSettingToFile below stores it.
        m_nDisplayRate = id == 7 ? 30 : 60;
        OnActionDisplayRate(m_nDisplayRate);
        break;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
        // The identifiers 17 to 22 become the tabs 0 to 5, so Shortcut, 22, opens tab 5. The
        // entries and the dialog's tabs must keep the same order.
        OnActionOptions(id - 17);
        break;
    case 31:
        m_pCentralWindow->ExportAllDeviceInfo();
        break;
    case 36:
        OnActionLangEng();
        break;
    case 37:
        OnActionLangCh();
        break;
    case 38:
        // With the default root this is "/opt/" followed by the program's name; true asks for a
        // folder.
        openInstalled(QStringLiteral("%1/%2").arg(installRoot(), VeskInterface::appName()), true);
        break;
    case 39: {
        // There are two manuals, and every language but "ENG" gets the Chinese one.
        const QString language = VeskInterface::language() == QLatin1String("ENG")
            ? QStringLiteral("English")
            : QStringLiteral("Chinese");
        openInstalled(QStringLiteral("%1/%2/bin/").arg(installRoot(), VeskInterface::appName())
                + QStringLiteral("User_Manual_of_Client_Software_") + language + QStringLiteral(".pdf"),
            false);
        break;
    }
    case 40:
        OnActionAboutVesk();
        break;
    case 41:
    case 42:
    case 43:
        OnActionSkin(id);
        break;
    default:
        // What is neither a case above nor a utility is a command for the receivers of
        // SigToolBarClicked, with -1 in place of a camera. A utility that does not start is
        // reported with its full path.
        if (utilityOfEntry(id, &utility)) {
            if (!VeskUtilities::launch(utility))
                reportNotStarted(tr("The file %1 cannot be started.")
                                     .arg(QDir::toNativeSeparators(VeskUtilities::programPath(utility))));
        } else
            emit SigToolBarClicked(id, -1);
        break;
    }
    SaveSettingToFile();
    // Needed even when nothing changed: clicking the checked "30 fps" again unchecks it, and this
    // checks it once more.
    UpdateMenuActionsCheckable(id);
    UpdateMenuActions();
}

void QVeskMainWindow::openInstalled(const QString& path, bool folder)
{
    // The desktop's handler answers for a missing file too, often without a
    // word: look first.
    const QFileInfo target(path);
    // The handler is asked only if the path exists and is of the expected kind; a folder in place
    // of the file counts as missing.
    if ((folder ? target.isDir() : target.isFile())
        && VeskShellHooks::get().openUrl(QUrl::fromLocalFile(path)))
        return;
    const QString shown = QDir::toNativeSeparators(path);
    reportNotStarted(folder ? tr("The folder %1 cannot be opened.").arg(shown)
                            : tr("The file %1 cannot be opened.").arg(shown));
}

void QVeskMainWindow::reportNotStarted(const QString& message)
{
    // Logged first, since the message box may hold the method until the user answers.
    qWarning().noquote() << message;
    VeskShellHooks::get().messageBox(
        VeskShellHooks::Error, this, message, tr("Prompt"), tr("Operation failed."));
}

void QVeskMainWindow::OnSigToolBarBtnClicked(int id)
{
    // The file buttons call the same methods as their menu entries; the others go out as a signal,
    // with -1 for the camera. Unlike the menu dispatch, this neither stores the settings nor
    // touches check marks, but it does renew the enabled states.
    switch (id) {
    case 0:
        OnActionFileOpen();
        break;
    case 4:
        OnActionFileSave();
        break;
    case 5:
        OnActionFileSaveAs();
        break;
    default:
        emit SigToolBarClicked(id, -1);
        break;
    }
    UpdateMenuActions();
}

void QVeskMainWindow::OnActionDisplayRate(int rate)
{
    if (m_pCentralWindow)
        m_pCentralWindow->OnDisplayModeChanged(rate);
}

void QVeskMainWindow::OnActionAboutVesk()
{
    // An allocation failure while the box is built or shown ends here with a log entry, and the
    // program goes on; other exceptions pass through.
    try {
        QAboutDlg about(this);
        about.exec();
    } catch (const std::bad_alloc&) {
        qCritical() << "The About box could not be built";
    }
}

// ---- settings, check marks and enabled states ----------------------------------

void QVeskMainWindow::SaveSettingToFile()
{
    // Copies the window's own values into the configuration object. It runs after every menu
    // command, so LoadSettingFromFile must have filled the members before, or their defaults would
    // replace the stored values.
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    cfg->SetRenderEngine(m_nRenderEngine);
    cfg->SetDisplayRate(m_nDisplayRate);
    cfg->SetZQMode(m_nZQMode);
    cfg->SetZQVMode(m_bZQVMode);
}

void QVeskMainWindow::LoadSettingFromFile()
{
    // Needs the menus to exist if the marks are to follow the values; an entry not yet made is
    // passed over, while the members are still filled.
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    m_nRenderEngine = cfg->GetRenderEngine();
    m_nDisplayRate = cfg->GetDisplayRate();
    if (QAction* thirty = m_mapActions.value(7))
        thirty->setChecked(m_nDisplayRate == 30);
    // Any rate other than 30 checks the 60 entry, so exactly one of the two is checked.
    if (QAction* sixty = m_mapActions.value(8))
        sixty->setChecked(m_nDisplayRate != 30);
    m_nZQMode = cfg->GetZQFilterMode();
    m_bZQVMode = cfg->GetZQVMode();
    // Only "CH" checks the Chinese entry; every other value checks the English one.
    const bool chinese = VeskInterface::language() == QLatin1String("CH");
    if (QAction* english = m_mapActions.value(36))
        english->setChecked(!chinese);
    if (QAction* ch = m_mapActions.value(37))
        ch->setChecked(chinese);
}

void QVeskMainWindow::UpdateMenuActionsCheckable(int id)
{
    QAction* thirty = m_mapActions.value(7);
    QAction* sixty = m_mapActions.value(8);
    QAction* english = m_mapActions.value(36);
    QAction* chinese = m_mapActions.value(37);
    // Works only once all four entries exist, since each pair is set as a whole.
    if (!thirty || !sixty || !english || !chinese)
        return;
    // Exactly one entry of the affected pair ends up checked. Other identifiers change no mark
    // here; skins and recent files have methods of their own.
    switch (id) {
    case 7:
    case 8:
        thirty->setChecked(id == 7);
        sixty->setChecked(id == 8);
        break;
    case 36:
    case 37:
        english->setChecked(id == 36);
        chinese->setChecked(id == 37);
        break;
    default:
        break;
    }
}

void QVeskMainWindow::UpdateMenuActions()
{
    // Both dispatchers call this after each command.
    UpdateOperateFileActionState();
}

// Derives the state of Open, Open Recent, Save and Save As, and of their buttons, from the camera
// tasks and the project's name. Nothing is remembered between calls, so it has to be called again
// whenever a camera or the project changes. Without the two save entries or the task manager,
// everything stays as it is.
void QVeskMainWindow::UpdateOperateFileActionState()
{
    QAction* save = m_mapActions.value(4);
    QAction* saveAs = m_mapActions.value(5);
    QTaskManager* manager = QTaskManager::Instance();
    if (!save || !saveAs || !manager)
        return;
    // With no tasks at all, these values stand: a project can be opened, but there is nothing to
    // save.
    bool canOpen = true;
    bool canSave = false;
    const int count = manager->GetTaskCount(false);
    for (int i = 0; i < count; ++i) {
        const QTaskManager::TaskRef task = manager->GetTaskRefByIndex(i, false);
        const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
        if (!camera)
            continue;
        // One such camera blocks opening and saving altogether. canSave is reset because an
        // earlier camera may have set it: a connected first camera gives true, and a second one
        // reporting IsShotting takes it back.
        if (camera->IsShotting()) {
            canOpen = false;
            canSave = false;
            break;
        }
        const unsigned type = task->_GetDevType();
        // At least one connected camera of another type is needed; types 8 and 16 alone do not
        // enable saving.
        if (camera->IsConnect() && type != 8 && type != 16)
            canSave = true;
    }
    // Save As also needs a project with a name; before the first save only Save is enabled, and
    // that asks for one.
    const bool canSaveAs = canSave && !COMMONINTERFACE::projectFile().isEmpty();
    if (QAction* open = m_mapActions.value(0))
        open->setEnabled(canOpen);
    // A submenu is switched off through the action that stands for it in its parent menu.
    if (m_pRecentMenu)
        m_pRecentMenu->menuAction()->setEnabled(canOpen);
    save->setEnabled(canSave);
    saveAs->setEnabled(canSaveAs);
    // The buttons are missing until InitToolBar has run, and value then gives null.
    if (CustomPushButton* button = m_mapToolButtons.value(0))
        button->setEnabled(canOpen);
    if (CustomPushButton* button = m_mapToolButtons.value(4))
        button->setEnabled(canSave);
    if (CustomPushButton* button = m_mapToolButtons.value(5))
        button->setEnabled(canSaveAs);
}

void QVeskMainWindow::SetFileOpenLocalActionEnable(bool enable)
{
    // Open Image follows the window layout and not the cameras, so UpdateOperateFileActionState
    // leaves it alone.
    if (QAction* openImage = m_mapActions.value(3))
        openImage->setEnabled(enable);
}

// Sets the visible texts anew from their English sources through tr, so it can be called after any
// change of language. Each part is checked for null because InitMenu calls this before the toolbar
// exists. A new text has to be added here as well, or it keeps the language it was made in.
void QVeskMainWindow::RefreshWidgetInfo()
{
    if (m_pFileMenu)
        m_pFileMenu->setTitle(tr("File"));
    if (m_pRecentMenu)
        m_pRecentMenu->setTitle(tr("Open Recent"));
    if (m_pDisplayMenu)
        m_pDisplayMenu->setTitle(tr("Display Mode"));
    if (m_pSettingMenu)
        m_pSettingMenu->setTitle(tr("Settings"));
    if (m_pToolMenu)
        m_pToolMenu->setTitle(tr("Tool"));
    if (m_pLangMenu)
        m_pLangMenu->setTitle(tr("Language"));
    if (m_pHelpMenu)
        m_pHelpMenu->setTitle(tr("Help"));
    // Texts missing from kEntries, such as the language names and the skins, stay as they are.
    for (const Entry& e : kEntries) {
        if (QAction* action = m_mapActions.value(e.id))
            action->setText(tr(e.text));
    }
    if (m_pFileBtn)
        m_pFileBtn->setText(tr("File"));
    if (m_pViewBtn)
        m_pViewBtn->setText(tr("View"));
    if (m_pSettingBtn)
        m_pSettingBtn->setText(tr("Settings"));
    if (m_pToolBtn)
        m_pToolBtn->setText(tr("Tool"));
    if (m_pHelpBtn)
        m_pHelpBtn->setText(tr("Help"));
    for (const ToolButton& b : kButtons) {
        // The tip of a separator row is null, and there is no button to set it on.
        if (b.id < 0)
            continue;
        if (CustomPushButton* button = m_mapToolButtons.value(b.id))
            button->setToolTip(tr(b.tip));
    }
    // Called last, because the loop above has just put every tool tip back to its plain text.
    OnUpdateShortCutTips();
}
