#include "VeskShellCalls.h"

#include "COMMONINTERFACE.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QWidget>
#include <QtDebug>

namespace VeskShellCalls {

namespace {

// The operations are called by name, since the multi-view is built below the
// windows it calls. Every window of the program has them: one that is
// missing is a programming error (a slot renamed or removed), which stops a
// debug build at once and is logged once in any other, instead of a warning
// of Qt's on every call.
bool offers(const QObject* object, const char* signature)
{
    return object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

void missingOnce(bool& logged, const char* what)
{
    Q_ASSERT_X(false, what, "the window has no operation of this signature");
    if (logged)
        return;
    logged = true;
    qCritical("The multi-view cannot call %s: the window has no operation of this signature", what);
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
    if (!mainWindow)
        return;
    if (!offers(mainWindow, "DoFullScreen(bool)")) {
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
    if (!centralWindow)
        return;
    if (!offers(centralWindow, "UpdateToolBarBtn(int,long)")) {
        missingOnce(s_logged, "QVeskCentralWindow::UpdateToolBarBtn");
        return;
    }
    QMetaObject::invokeMethod(
        centralWindow, "UpdateToolBarBtn", Qt::DirectConnection, Q_ARG(int, itemType), Q_ARG(long, cameraId));
}

} // namespace VeskShellCalls
