#include "TempWindowDisplayTools.h"

#include "VeskGuiThread.h"

#include <QtDebug>

QPointer<QWidget> TempWindowDisplayTools::m_pDisplayWidget;

void TempWindowDisplayTools::boundDisplayWidget(QWidget* panel)
{
    m_pDisplayWidget = panel;
}

void TempWindowDisplayTools::removeDisplayWidget()
{
    m_pDisplayWidget = nullptr;
}

QWidget* TempWindowDisplayTools::displayWidget()
{
    return m_pDisplayWidget.data();
}

void TempWindowDisplayTools::updateLabelInfo(
    DisplayWindowParam* window, QMap<int, TempRegionRowParam*>& regions)
{
    if (!VeskGuiThread::isGuiThread()) {
        // The records belong to the caller and cannot outlive this call.
        qWarning("TempWindowDisplayTools::updateLabelInfo called off the GUI thread; ignored");
        return;
    }
    if (m_pDisplayWidget)
        QMetaObject::invokeMethod(m_pDisplayWidget.data(), "updateLabelInfo", Qt::DirectConnection,
            QGenericArgument("DisplayWindowParam*", &window),
            QGenericArgument("QMap<int,TempRegionRowParam*>&", &regions));
}

void TempWindowDisplayTools::updateCurrentData(int index, int value)
{
    VeskGuiThread::run([index, value] {
        if (m_pDisplayWidget)
            QMetaObject::invokeMethod(m_pDisplayWidget.data(), "updateCurrentData", Qt::DirectConnection,
                Q_ARG(int, index), Q_ARG(int, value));
    });
}

void TempWindowDisplayTools::updateCurveData(
    int index, const QVector<float>& values, bool reset, QDateTime time)
{
    VeskGuiThread::run([index, values, reset, time] {
        if (m_pDisplayWidget)
            QMetaObject::invokeMethod(m_pDisplayWidget.data(), "updateCurveData", Qt::DirectConnection,
                Q_ARG(int, index), Q_ARG(QVector<float>, values), Q_ARG(bool, reset), Q_ARG(QDateTime, time));
    });
}
