/*
 * Keeps one program-wide table of replaceable calls for dialogs, message boxes, program starts and
 * URLs. The table is filled with the real calls on first use, and callers read it through get().
 * set() lays the given entries over a fresh set of real calls, and reset() puts the real calls
 * back.
 */
#include "VeskShellHooks.h"

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomMessageBox.h>

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace {

QString realSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& fileName,
    const QString& filter, const QString& defaultSuffix, const QStringList& acceptedSuffixes)
{
    return Custom::getSaveFileName(parent, caption, dir, fileName, filter, defaultSuffix, acceptedSuffixes);
}

QString realExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    return Custom::getExistingDirectory(parent, caption, dir, QFileDialog::ShowDirsOnly);
}

QString realOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return VeskInterface::getOpenFileName(parent, caption, dir, filter);
}

int realMessageBox(VeskShellHooks::BoxKind kind, QWidget* parent, const QString& text, const QString& title,
    const QString& heading)
{
    switch (kind) {
    case VeskShellHooks::Ask:
        return CustomMessageBox::ask(
            parent, text, title, CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn, heading);
    case VeskShellHooks::Error:
        return CustomMessageBox::error(parent, text, title, CustomMainWindow::OKBtn, heading);
    case VeskShellHooks::Warning:
        return CustomMessageBox::warning(parent, text, title, CustomMainWindow::OKBtn, heading);
    case VeskShellHooks::Information:
    // Information shares its branch with default, so a kind outside the enum still shows a box
    // with an OK button.
    default:
        return CustomMessageBox::information(parent, text, title, CustomMainWindow::OKBtn, heading);
    }
}

bool realStartDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool realOpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

VeskShellHooks realHooks()
{
    VeskShellHooks hooks;
    hooks.saveFileName = &realSaveFileName;
    hooks.existingDirectory = &realExistingDirectory;
    hooks.openFileName = &realOpenFileName;
    hooks.messageBox = &realMessageBox;
    hooks.startDetached = &realStartDetached;
    hooks.openUrl = &realOpenUrl;
    return hooks;
}

VeskShellHooks& table()
{
    // Built on the first call, so code that runs during static initialisation already finds the
    // entries filled.
    static VeskShellHooks s_hooks = realHooks();
    return s_hooks;
}

} // namespace

// The reference leads to the live table: a later set() or reset() shows through it and replaces
// the entries behind it.
const VeskShellHooks& VeskShellHooks::get()
{
    return table();
}

void VeskShellHooks::set(const VeskShellHooks& hooks)
{
    // Starts from the real calls, not from the table in use. After one set() that replaced
    // openUrl, a second set() that fills just messageBox brings the real openUrl back.
    VeskShellHooks merged = realHooks();
    if (hooks.saveFileName)
        merged.saveFileName = hooks.saveFileName;
    if (hooks.existingDirectory)
        merged.existingDirectory = hooks.existingDirectory;
    if (hooks.openFileName)
        merged.openFileName = hooks.openFileName;
    if (hooks.messageBox)
        merged.messageBox = hooks.messageBox;
    if (hooks.startDetached)
        merged.startDetached = hooks.startDetached;
    if (hooks.openUrl)
        merged.openUrl = hooks.openUrl;
    table() = merged;
}

void VeskShellHooks::reset()
{
    table() = realHooks();
}
