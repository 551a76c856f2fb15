#include "VeskShellCalls.h"

#include "COMMONINTERFACE.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QWidget>
#include <QtDebug>

namespace VeskShellCalls {

namespace {

// Looks the operation up first, so that a window without it costs one log
// line, not a warning of Qt's on every call.
bool offers(const QObject* object, const char* signature)
{
    return object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

void missingOnce(bool& logged, const char* what)
{
    if (logged)
        return;
    logged = true;
    qWarning("The multi-view skips %s: the window does not offer it yet", what);
}

} // namespace

QWidget* programMainWindow()
{
    QWidget* main = COMMONINTERFACE::mainWindow();
    return main && main->inherits("QVeskMainWindow") ? main : nullptr;
}

bool isCentralWindow(const QWidget* widget)
{
    return widget && widget->inherits("QVeskCentralWindow");
}

void doFullScreen(QWidget* mainWindow, bool full)
{
    static bool s_logged = false;
    if (!mainWindow || !offers(mainWindow, "DoFullScreen(bool)")) {
        missingOnce(s_logged, "QVeskMainWindow::DoFullScreen");
        return;
    }
    QMetaObject::invokeMethod(mainWindow, "DoFullScreen", Qt::DirectConnection, Q_ARG(bool, full));
}

void setFileOpenLocalActionEnable(bool enable)
{
    static bool s_logged = false;
    QWidget* main = programMainWindow();
    if (!main)
        return;
    if (!offers(main, "SetFileOpenLocalActionEnable(bool)")) {
        missingOnce(s_logged, "QVeskMainWindow::SetFileOpenLocalActionEnable");
        return;
    }
    QMetaObject::invokeMethod(
        main, "SetFileOpenLocalActionEnable", Qt::DirectConnection, Q_ARG(bool, enable));
}

bool updateMenuActions()
{
    static bool s_logged = false;
    QWidget* main = programMainWindow();
    if (!main)
        return false;
    if (!offers(main, "UpdateMenuActions()")) {
        missingOnce(s_logged, "QVeskMainWindow::UpdateMenuActions");
        return true;
    }
    QMetaObject::invokeMethod(main, "UpdateMenuActions", Qt::DirectConnection);
    return true;
}

bool connectOpenLocal(QWidget* mainWindow, QObject* receiver, const char* slot)
{
    static bool s_logged = false;
    if (mainWindow->metaObject()->indexOfSignal("SigOpenLocal()") < 0) {
        missingOnce(s_logged, "the connection of QVeskMainWindow::SigOpenLocal");
        return true;
    }
    return QObject::connect(mainWindow, SIGNAL(SigOpenLocal()), receiver, slot);
}

void updateToolBarBtn(QWidget* centralWindow, int itemType, long cameraId)
{
    static bool s_logged = false;
    if (!centralWindow || !offers(centralWindow, "UpdateToolBarBtn(int,long)")) {
        missingOnce(s_logged, "QVeskCentralWindow::UpdateToolBarBtn");
        return;
    }
    QMetaObject::invokeMethod(
        centralWindow, "UpdateToolBarBtn", Qt::DirectConnection, Q_ARG(int, itemType), Q_ARG(long, cameraId));
}

} // namespace VeskShellCalls
