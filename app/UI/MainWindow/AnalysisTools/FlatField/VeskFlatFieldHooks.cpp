/*
 * Keeps one table of replaceable calls for the whole process, filled with the real ones when it is
 * first needed. get() hands out that table, set() replaces it as a whole and reset() puts the real
 * calls back. Nothing here locks, so a change must not overlap a reader on another thread.
 */
#include "VeskFlatFieldHooks.h"

#include "VeskFlatFieldWait.h"

#include <skinkit/CustomMessageBox.h>

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace {

VeskFlatFieldHooks realHooks()
{
    VeskFlatFieldHooks hooks;
    hooks.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    hooks.errorBox = [](QWidget* parent, const QString& heading) {
        CustomMessageBox::error(parent, QString(), QString(), CustomMainWindow::OKBtn, heading);
    };
    hooks.clockMs = VeskFlatFieldWait::steadyClock();
    hooks.sleepMs = VeskFlatFieldWait::threadSleep();
    return hooks;
}

VeskFlatFieldHooks& table()
{
    static VeskFlatFieldHooks s_hooks = realHooks();
    return s_hooks;
}

} // namespace

const VeskFlatFieldHooks& VeskFlatFieldHooks::get()
{
    return table();
}

void VeskFlatFieldHooks::set(const VeskFlatFieldHooks& hooks)
{
    // Merging starts from the real calls, not from the table in use, so a second set() drops what
    // the first one replaced.
    VeskFlatFieldHooks merged = realHooks();
    if (hooks.openUrl)
        merged.openUrl = hooks.openUrl;
    if (hooks.errorBox)
        merged.errorBox = hooks.errorBox;
    if (hooks.clockMs)
        merged.clockMs = hooks.clockMs;
    if (hooks.sleepMs)
        merged.sleepMs = hooks.sleepMs;
    table() = merged;
}

void VeskFlatFieldHooks::reset()
{
    table() = realHooks();
}
