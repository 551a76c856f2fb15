// Project files, the recent-file list and the command line.
#include "QVeskMainWindow.h"

#include "COMMONINTERFACE.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QTaskManager.h"
#include "QVeskCentralWindow.h"
#include "VeskCommandLine.h"
#include "VeskConstants.h"
#include "VeskShellHooks.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMenu.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <QtDebug>

#include <new>

namespace {

// Length of the Open Recent list. A sixth path pushes out the entry at the bottom.
constexpr int kMaxRecentFiles = 5;
// Counted in UTF-8 bytes, not characters: 100 characters of three bytes each make 300 and are
// refused, while a path of exactly 256 bytes still passes.
constexpr int kMaxSavePathBytes = 256;
// How often the first-pass wait looks again when nothing else wakes it.
constexpr int kEnumCheckMs = 20;

QString recentFilePath()
{
    return VeskInterface::programDataPath() + VeskConstants::g_SaveRecentFile;
}

} // namespace

// An unset and an empty variable both give "/opt". cleanPath also drops a trailing slash, so
// "/data/tarvo/" becomes "/data/tarvo" and callers can append "/name" without doubling the
// separator.
QString QVeskMainWindow::installRoot()
{
    const QByteArray root = qgetenv("TARVO_DATA_ROOT");
    return root.isEmpty() ? QStringLiteral("/opt") : QDir::cleanPath(QString::fromLocal8Bit(root));
}

// Both parts go in through one arg call, so a percent sign in the translated text is not taken for
// a place marker. An extension of ".abc" would give "project file(*.abc)".
QString QVeskMainWindow::projectFilter() const
{
    return QStringLiteral("%1(*%2)").arg(tr("project file"), VeskConstants::g_ProjectFileFormat);
}

// ---- command line ------------------------------------------------------------

void QVeskMainWindow::SetMainFunctionInput(int argc, char** argv)
{
    // Carries out at most one request from the command line. A project file goes through
    // OpenProjectFile, just as if picked in the dialog; a serial number, MAC or IP address goes to
    // the central window as a camera search.
    if (!m_pCentralWindow)
        return;
    m_pCentralWindow->AfterInit();
    const QStringList arguments = VeskCommandLine::decodeArguments(argc, argv);
    for (const QString& argument : arguments)
        qDebug().noquote() << QStringLiteral("Command line argument: %1").arg(argument);
    // Only the ProjectFile kind fills candidate, so the check at the end leaves the camera
    // searches alone.
    const VeskCommandLine request = VeskCommandLine::parse(arguments);
    QString candidate;
    switch (request.kind) {
    case VeskCommandLine::ProjectFile:
        candidate = request.value;
        break;
    case VeskCommandLine::SerialNumber:
    case VeskCommandLine::MacAddress:
    case VeskCommandLine::IpAddress: {
        const IVeskDevListWidget::FindCameraType type = request.kind == VeskCommandLine::SerialNumber
            ? IVeskDevListWidget::FindBySerialNumber
            : request.kind == VeskCommandLine::MacAddress ? IVeskDevListWidget::FindByMac
                                                          : IVeskDevListWidget::FindByIP;
        // The search needs a filled device list, so the first enumeration pass must be over before
        // the command runs.
        WaitForEnumDeviceOnce();
        m_pCentralWindow->ExecCommandLine(type, request.value);
        break;
    }
    case VeskCommandLine::None:
        break;
    }
    // A file that does not qualify is passed over without a message; OpenProjectFile would show
    // one.
    if (!candidate.isEmpty() && VeskCommandLine::isOpenableProjectFile(candidate))
        OpenProjectFile(candidate);
}

// Blocks the caller, but not the window, until the device list has finished its first pass; once
// that is done, later calls return at once. Events go on being handled meanwhile, so other slots
// of this window can run before the call returns.
void QVeskMainWindow::WaitForEnumDeviceOnce()
{
    if (!m_pCentralWindow || m_pCentralWindow->IsEnumDeviceOnce())
        return;
    CustomLoadingDialog::showLoading(
        tr("Searching for the camera in the same subnet with the computer..."), 0);
    // The device list tells its pass only when asked: the loop sleeps until
    // an event or the next look is due, so the wait costs no processor time.
    QEventLoop loop;
    // Declared after the loop and thus destroyed before it, so the lambda's references stay valid
    // for as long as the timer can fire.
    QTimer check;
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (!m_pCentralWindow || m_pCentralWindow->IsEnumDeviceOnce())
            loop.quit();
    });
    check.start(kEnumCheckMs);
    loop.exec(QEventLoop::AllEvents);
    check.stop();
    CustomLoadingDialog::hideLoading(0);
}

// ---- project files -----------------------------------------------------------

void QVeskMainWindow::OnActionFileOpen()
{
    // An empty path means that the dialog was cancelled; nothing is changed then.
    const QString path
        = VeskShellHooks::get().openFileName(this, tr("Select Project File"), QString(), projectFilter());
    if (path.isEmpty())
        return;
    OpenProjectFile(QDir::toNativeSeparators(path));
}

bool QVeskMainWindow::DoubleClickProjectFile(const QString& path)
{
    return OpenProjectFile(path);
}

// The one way into a project for the dialog, a double click, the recent list and the command line.
// The return value tells whether the file was usable, not whether it is now open: a device
// mismatch returns true as well, so OpenRecentFile drops an entry only for a result of 0. The path
// is taken by value because it is rewritten with native separators.
bool QVeskMainWindow::OpenProjectFile(QString path)
{
    if (!m_pCentralWindow || path.isEmpty())
        return false;
    const VeskShellHooks& ui = VeskShellHooks::get();
    // Opening the current project again changes nothing and counts as success, so a recent entry
    // for it is kept.
    if (path == COMMONINTERFACE::projectFile()) {
        ui.messageBox(VeskShellHooks::Information, this, tr("The project file is already opened."),
            tr("Prompt"), QString());
        return true;
    }
    WaitForEnumDeviceOnce();
    // Asked before the central window loads anything, since the save must still catch the state of
    // the old project.
    AskSaveBeforOpenFile();
    path = QDir::toNativeSeparators(path);
    QStringList missing;
    // 2 means opened, possibly with some devices missing; 0 means an unreadable or absent file;
    // any other value means that no device matches. Only 2 makes the path the current project, but
    // a mismatch still puts it in the recent list.
    const int result = m_pCentralWindow->OpenProjectFile(path, missing);
    if (result == 2) {
        COMMONINTERFACE::setProjectFile(path);
        AddOpenRecentFileAction(path, false);
        UpdateOperateFileActionState();
        if (!missing.isEmpty()) {
            QStringList numbered;
            // Numbered from 1 and joined into one line: devices A and B show as "1. A" and "2. B"
            // with a run of spaces between them.
            for (int i = 0; i < missing.size(); ++i)
                numbered << QStringLiteral("%1. %2").arg(i + 1).arg(missing.at(i));
            ui.messageBox(VeskShellHooks::Information, this, numbered.join(QStringLiteral("        ")),
                tr("Prompt"), tr("Can't find the following matching device"));
        }
    } else if (result == 0) {
        ui.messageBox(VeskShellHooks::Information, this, tr("Invalid file or the file doesn't exist."),
            tr("Prompt"), QString());
    } else {
        AddOpenRecentFileAction(path, false);
        ui.messageBox(VeskShellHooks::Information, this,
            tr("Failed to find the device that matches the project file.Possible version mismatch."),
            tr("Prompt"), QString());
    }
    // Clicking a checkable entry has already toggled its mark. Setting the marks from the stored
    // project path puts them right after a failure too, when the old project is still the current
    // one.
    SetCurOpenRecentFileChecked(COMMONINTERFACE::projectFile());
    return result != 0;
}

void QVeskMainWindow::AskSaveBeforOpenFile()
{
    // The question is put only when Save is enabled and a project has a name. SaveProjectFile then
    // writes to that name without opening a file dialog. Any answer other than 1 goes on without
    // saving.
    QAction* save = m_mapActions.value(4);
    if (!save || !save->isEnabled() || COMMONINTERFACE::projectFile().isEmpty())
        return;
    if (VeskShellHooks::get().messageBox(
            VeskShellHooks::Ask, this, tr("Save the project file?"), tr("Ask"), QString())
        == 1)
        SaveProjectFile();
}

void QVeskMainWindow::OnActionFileSave()
{
    // The states are worked out after the save because Save As depends on the project having a
    // name: a first save can turn it on, a failed one turns it off.
    SaveProjectFile();
    UpdateOperateFileActionState();
}

void QVeskMainWindow::SaveProjectFile()
{
    if (!m_pCentralWindow)
        return;
    const VeskShellHooks& ui = VeskShellHooks::get();
    QString target = COMMONINTERFACE::projectFile();
    // True only for a project without a name yet. Just then a name is asked for, its length
    // checked and the path added to the recent list; a named project is written straight back to
    // its file.
    const bool chosen = target.isEmpty();
    if (chosen) {
        target = ui.saveFileName(this, tr("Save Project File"), QString(), QString(), projectFilter(),
            VeskConstants::g_ProjectFileFormat, QStringList());
        if (target.isEmpty())
            return;
        target = QDir::toNativeSeparators(target);
        if (target.toUtf8().size() > kMaxSavePathBytes) {
            ui.messageBox(
                VeskShellHooks::Error, this, tr("The file path is too long."), tr("Prompt"), QString());
            return;
        }
    }
    if (m_pCentralWindow->SaveProjectFile(target)) {
        // The entry must exist before SetCurOpenRecentFileChecked runs, as that only walks through
        // the actions already in the map.
        if (chosen)
            AddOpenRecentFileAction(target, false);
        COMMONINTERFACE::setProjectFile(target);
        SetCurOpenRecentFileChecked(target);
        ShowSaveDoneTip(target);
        return;
    }
    ui.messageBox(
        VeskShellHooks::Information, this, tr("Saving the project file failed."), tr("Prompt"), QString());
    // After a failed save the project has no name any more, so the next Save asks for one, and no
    // recent entry stays checked.
    COMMONINTERFACE::setProjectFile(QString());
    SetCurOpenRecentFileChecked(QString());
}

void QVeskMainWindow::OnActionFileSaveAs()
{
    if (!m_pCentralWindow)
        return;
    const VeskShellHooks& ui = VeskShellHooks::get();
    // Asks for a name each time, even when the project has one. The current project changes only
    // after the file has been written, so cancelling, a path that is too long and a failed write
    // leave it as it was.
    QString target = ui.saveFileName(this, tr("Save Project File"), QString(), QString(), projectFilter(),
        VeskConstants::g_ProjectFileFormat, QStringList());
    if (target.isEmpty())
        return;
    target = QDir::toNativeSeparators(target);
    if (target.toUtf8().size() > kMaxSavePathBytes) {
        ui.messageBox(VeskShellHooks::Error, this, tr("The file path is too long."), tr("Prompt"), QString());
        return;
    }
    if (!m_pCentralWindow->SaveProjectFile(target)) {
        // Unlike Save, the open project stays as it was; the user is told.
        ui.messageBox(VeskShellHooks::Information, this, tr("Saving the project file failed."), tr("Prompt"),
            QString());
        return;
    }
    COMMONINTERFACE::setProjectFile(target);
    AddOpenRecentFileAction(target, false);
    SetCurOpenRecentFileChecked(target);
    // Done before the tip, whose exec holds this method until the user closes it.
    UpdateOperateFileActionState();
    ShowSaveDoneTip(target);
}

void QVeskMainWindow::ShowSaveDoneTip(const QString& path)
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    QString text = tr("Saved.");
    const int count = manager->GetTaskCount(false);
    // One connected camera of device type 8 is enough for the remark; the break keeps it from
    // being added twice. A task that is null or has no camera is skipped.
    for (int i = 0; i < count; ++i) {
        const QTaskManager::TaskRef task = manager->GetTaskRefByIndex(i, false);
        const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
        if (camera && camera->IsConnect() && task->_GetDevType() == 8) {
            text += tr("(Not include the CameraLink cameras)");
            break;
        }
    }
    CustomSaveDoneHintDlg hint(this, text, path);
    hint.SetMsgText(text, path);
    hint.exec();
}

// ---- recent files --------------------------------------------------------------

void QVeskMainWindow::LoadRecentFileFromLocal()
{
    // A file that cannot be opened, as on a first start, simply leaves the list empty. The menu
    // and the action group must exist already, or AddOpenRecentFileAction ignores each path.
    QFile file(recentFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        QString line = in.readLine();
        // Text mode already takes care of a normal "\r\n"; this removes carriage returns that are
        // still left, which would otherwise become part of the path.
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The first empty line ends the list, even if more paths follow it.
        if (line.isEmpty())
            break;
        // Appending keeps the order of the file, which is written with the newest path first.
        AddOpenRecentFileAction(QDir::toNativeSeparators(line), true);
    }
}

// Keeps three things in step: the ordered path list, the map from path to action, and the menu.
// With append false the path goes to the top, as for a file just used; with append true it goes to
// the bottom, as when loading. Opening F with A B C D E in the list drops E and gives F A B C D.
void QVeskMainWindow::AddOpenRecentFileAction(const QString& path, bool append)
{
    if (!m_pRecentMenu || !m_pActionGroup || path.isEmpty())
        return;
    if (m_lstRecentFile.contains(path)) {
        // While loading, a repeated line must not move the entry that is already there.
        if (append)
            return;
        QAction* action = m_mapRecentFileAction.value(path);
        m_lstRecentFile.removeAll(path);
        m_lstRecentFile.prepend(path);
        if (action) {
            m_pRecentMenu->removeAction(action);
            const QList<QAction*> actions = m_pRecentMenu->actions();
            // Inserting before a null action appends, which covers a menu that has just become
            // empty.
            m_pRecentMenu->insertAction(actions.isEmpty() ? nullptr : actions.first(), action);
        }
        return;
    }
    if (m_lstRecentFile.size() >= kMaxRecentFiles)
        RemoveRecentFileAction(m_lstRecentFile.last());
    auto* action = new (std::nothrow) QAction(path, this);
    if (!action)
        return;
    action->setCheckable(true);
    // All recent entries share the identifier 2, which leads OnMenuActionTriggered to
    // OnActionFileRecent; the action itself then tells which path is meant. They stay out of
    // m_mapActions, where they would replace each other.
    action->setData(2);
    m_pActionGroup->addAction(action);
    m_mapRecentFileAction.insert(path, action);
    if (append) {
        m_pRecentMenu->addAction(action);
        m_lstRecentFile.append(path);
    } else {
        const QList<QAction*> actions = m_pRecentMenu->actions();
        m_pRecentMenu->insertAction(actions.isEmpty() ? nullptr : actions.first(), action);
        m_lstRecentFile.prepend(path);
    }
}

void QVeskMainWindow::RemoveRecentFileAction(const QString& path)
{
    if (!m_lstRecentFile.contains(path) || !m_mapRecentFileAction.contains(path))
        return;
    // Taken out of the map, the group and the menu before it is deleted, so none of them keeps a
    // dangling pointer.
    QAction* action = m_mapRecentFileAction.take(path);
    m_lstRecentFile.removeAll(path);
    if (m_pActionGroup)
        m_pActionGroup->removeAction(action);
    if (m_pRecentMenu)
        m_pRecentMenu->removeAction(action);
    delete action;
}

void QVeskMainWindow::SetCurOpenRecentFileChecked(const QString& path)
{
    // An empty path clears all the marks. setChecked does not emit triggered, so no file is opened
    // from here.
    for (auto it = m_mapRecentFileAction.cbegin(); it != m_mapRecentFileAction.cend(); ++it)
        it.value()->setChecked(!path.isEmpty() && it.key() == path);
}

void QVeskMainWindow::OnActionFileRecent(QAction* action)
{
    if (!action)
        return;
    // The map gives the exact path; the action's text, which was made from the path, serves only
    // if the action is not in the map.
    const QString path = m_mapRecentFileAction.key(action, action->text());
    OpenRecentFile(path);
}

void QVeskMainWindow::OpenRecentFile(const QString& path)
{
    if (path == COMMONINTERFACE::projectFile()) {
        // The click has just toggled the mark of the project that is already open; this sets it
        // again.
        SetCurOpenRecentFileChecked(path);
        return;
    }
    if (!OpenProjectFile(path)) {
        // Only a file that could not be used loses its entry, and the shortened list is stored at
        // once. This deletes the action whose click may have led here, so callers must not use it
        // afterwards.
        RemoveRecentFileAction(path);
        SaveRecentFileIntoLocal();
    }
}

void QVeskMainWindow::SaveRecentFileIntoLocal()
{
    QFile file(recentFilePath());
    // Opened without the Text flag, so the "\r\n" written below reaches the file unchanged on
    // every platform. The paths are UTF-8, as LoadRecentFileFromLocal expects.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QByteArray bytes;
    for (const QString& path : qAsConst(m_lstRecentFile))
        bytes += path.toUtf8() + "\r\n";
    file.write(bytes);
}
