#include "VeskEmbeddedInfoTools.h"

#include "VeskGuiThread.h"

QPointer<QWidget> VeskEmbeddedInfoTools::m_pDisplayWidget;

void VeskEmbeddedInfoTools::boundDisplayWidget(QWidget* panel)
{
    m_pDisplayWidget = panel;
}

void VeskEmbeddedInfoTools::removeDisplayWidget()
{
    m_pDisplayWidget = nullptr;
}

QWidget* VeskEmbeddedInfoTools::displayWidget()
{
    return m_pDisplayWidget.data();
}

void VeskEmbeddedInfoTools::addEmbeddedCamera(long cameraId)
{
    VeskGuiThread::run([cameraId] {
        if (m_pDisplayWidget)
            QMetaObject::invokeMethod(
                m_pDisplayWidget.data(), "addCameraRow", Qt::DirectConnection, Q_ARG(long, cameraId));
    });
}

void VeskEmbeddedInfoTools::removeEmbeddedCamera(long cameraId)
{
    VeskGuiThread::run([cameraId] {
        if (m_pDisplayWidget)
            QMetaObject::invokeMethod(
                m_pDisplayWidget.data(), "removeCameraRow", Qt::DirectConnection, Q_ARG(long, cameraId));
    });
}

void VeskEmbeddedInfoTools::updateEmbeddedInfo(long cameraId, COLUMN column, const QString& text)
{
    VeskGuiThread::run([cameraId, column, text] {
        if (m_pDisplayWidget)
            QMetaObject::invokeMethod(m_pDisplayWidget.data(), "setData", Qt::DirectConnection,
                Q_ARG(long, cameraId), Q_ARG(int, int(column)), Q_ARG(QString, text));
    });
}
