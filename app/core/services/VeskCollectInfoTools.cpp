#include "VeskCollectInfoTools.h"

#include "VeskGuiThread.h"

QPointer<QWidget> VeskCollectInfoTools::m_pDisplayWidget;

void VeskCollectInfoTools::boundDisplayWidget(QWidget* panel)
{
    m_pDisplayWidget = panel;
}

void VeskCollectInfoTools::removeDisplayWidget()
{
    m_pDisplayWidget = nullptr;
}

QWidget* VeskCollectInfoTools::displayWidget()
{
    return m_pDisplayWidget.data();
}

void VeskCollectInfoTools::addCaptureCamera(long cameraId)
{
    VeskGuiThread::run([cameraId] {
        if (m_pDisplayWidget)
            QMetaObject::invokeMethod(
                m_pDisplayWidget.data(), "addCameraRow", Qt::DirectConnection, Q_ARG(long, cameraId));
    });
}

void VeskCollectInfoTools::removeCaptureCamera(long cameraId)
{
    VeskGuiThread::run([cameraId] {
        if (m_pDisplayWidget)
            QMetaObject::invokeMethod(
                m_pDisplayWidget.data(), "removeCameraRow", Qt::DirectConnection, Q_ARG(long, cameraId));
    });
}

void VeskCollectInfoTools::updateCaptureInfo(long cameraId, COLUMN column, const QString& text)
{
    VeskGuiThread::run([cameraId, column, text] {
        if (m_pDisplayWidget)
            QMetaObject::invokeMethod(m_pDisplayWidget.data(), "setData", Qt::DirectConnection,
                Q_ARG(long, cameraId), Q_ARG(int, int(column)), Q_ARG(QString, text));
    });
}
