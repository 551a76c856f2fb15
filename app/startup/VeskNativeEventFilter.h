#pragma once

#include <QAbstractNativeEventFilter>

class QVeskMainWindow;

// Installed on the application while the main window lives; passes every
// native event on to Qt unchanged.
class VeskNativeEventFilter : public QAbstractNativeEventFilter {
public:
    explicit VeskNativeEventFilter(QVeskMainWindow* mainWindow)
        : m_pMainWindow(mainWindow)
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    QVeskMainWindow* m_pMainWindow = nullptr; // not owned
};
