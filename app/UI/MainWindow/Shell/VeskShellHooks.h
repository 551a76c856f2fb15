#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QUrl;
class QWidget;

// The calls of the main and central windows that leave the program or wait
// for the user: file dialogs, message boxes, starting another program and the
// desktop's URL handler. Each entry's default is the real call; tests replace
// entries to answer a dialog or to see a program start without starting it.
// GUI thread only.
struct VeskShellHooks {
    // Custom::getSaveFileName with no selected filter; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir,
        const QString& fileName, const QString& filter, const QString& defaultSuffix,
        const QStringList& acceptedSuffixes)>
        saveFileName;
    // Custom::getExistingDirectory (folders only); empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir)> existingDirectory;
    // VeskInterface::getOpenFileName; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)>
        openFileName;
    // The skinned message boxes of the windows (kind below), with the title
    // each box is given (the skinned box does not show it) and the heading
    // above the text; the result is the box's result, 1 for OK.
    enum BoxKind { Ask = 0, Information = 1, Error = 2, Warning = 3 };
    std::function<int(
        BoxKind kind, QWidget* parent, const QString& text, const QString& title, const QString& heading)>
        messageBox;
    // QProcess::startDetached.
    std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
    // QDesktopServices::openUrl.
    std::function<bool(const QUrl& url)> openUrl;

    // The table in use; entries left empty by set() keep their real call.
    static const VeskShellHooks& get();
    static void set(const VeskShellHooks& hooks);
    // Back to the real calls.
    static void reset();
};
