#pragma once

class QObject;
class QWidget;

// The multi-view's calls into the main window and the central window, made
// by the operations' names. A window without the operation is a programming
// error: debug builds stop on it; other builds skip the step and log it once
// per operation. GUI thread only.
namespace VeskShellCalls {

// The registered main window when it is the program's main window
// (QVeskMainWindow), else null.
QWidget* programMainWindow();
// Whether the widget is the program's central window (QVeskCentralWindow).
bool isCentralWindow(const QWidget* widget);

// QVeskMainWindow::DoFullScreen(bool).
void doFullScreen(QWidget* mainWindow, bool full);
// QVeskMainWindow::SetFileOpenLocalActionEnable(bool), when the program's
// main window is registered.
void setFileOpenLocalActionEnable(bool enable);
// QVeskMainWindow::UpdateMenuActions(), when the program's main window is
// registered; false when it is not.
bool updateMenuActions();
// Connects the main window's SigOpenLocal() to the receiver's slot. False
// only when the main window offers the signal and the connection failed.
bool connectOpenLocal(QWidget* mainWindow, QObject* receiver, const char* slot);
// QVeskCentralWindow::UpdateToolBarBtn(int itemType, long cameraId).
void updateToolBarBtn(QWidget* centralWindow, int itemType, long cameraId);

} // namespace VeskShellCalls
