#include "VeskBandwidthAdjustInfoTools.h"

#include "VeskGuiThread.h"

QPointer<QWidget> VeskBandwidthAdjustInfoTools::m_pDisplayWidget;

void VeskBandwidthAdjustInfoTools::boundDisplayWidget(QWidget* panel)
{
    m_pDisplayWidget = panel;
}

void VeskBandwidthAdjustInfoTools::removeDisplayWidget()
{
    m_pDisplayWidget = nullptr;
}

QWidget* VeskBandwidthAdjustInfoTools::displayWidget()
{
    return m_pDisplayWidget.data();
}

void VeskBandwidthAdjustInfoTools::addBandwidthAdjustCamera(long cameraId)
{
    VeskGuiThread::run([cameraId] {
        if (m_pDisplayWidget)
            QMetaObject::invokeMethod(
                m_pDisplayWidget.data(), "addCameraRow", Qt::DirectConnection, Q_ARG(long, cameraId));
    });
}

void VeskBandwidthAdjustInfoTools::removeBandwidthAdjustCamera(long cameraId)
{
    VeskGuiThread::run([cameraId] {
        if (m_pDisplayWidget)
            QMetaObject::invokeMethod(
                m_pDisplayWidget.data(), "removeCameraRow", Qt::DirectConnection, Q_ARG(long, cameraId));
    });
}

void VeskBandwidthAdjustInfoTools::updateBandwidthAdjustInfo(
    long cameraId, COLUMN column, const QString& text)
{
    VeskGuiThread::run([cameraId, column, text] {
        if (m_pDisplayWidget)
            QMetaObject::invokeMethod(m_pDisplayWidget.data(), "setData", Qt::DirectConnection,
                Q_ARG(long, cameraId), Q_ARG(int, int(column)), Q_ARG(QString, text));
    });
}

void VeskBandwidthAdjustInfoTools::updateBandwidth(
    long cameraId, unsigned int value, unsigned int minimum, unsigned int maximum)
{
    VeskGuiThread::run([cameraId, value, minimum, maximum] {
        if (m_pDisplayWidget)
            QMetaObject::invokeMethod(m_pDisplayWidget.data(), "setBandwidthData", Qt::DirectConnection,
                Q_ARG(long, cameraId), Q_ARG(unsigned int, value), Q_ARG(unsigned int, minimum),
                Q_ARG(unsigned int, maximum));
    });
}
