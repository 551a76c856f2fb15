#include "TempWindowDisplayTools.h"

#include "IVeskTempWindowDisplay.h"
#include "VeskGuiThread.h"

#include <QtDebug>

QPointer<QWidget> TempWindowDisplayTools::m_pDisplayWidget;
IVeskTempWindowDisplay* TempWindowDisplayTools::m_pDisplayPage = nullptr;

void TempWindowDisplayTools::boundDisplayWidget(QWidget* panel)
{
    auto* page = dynamic_cast<IVeskTempWindowDisplay*>(panel);
    if (panel && !page) {
        qWarning("TempWindowDisplayTools: %s is not a temperature-window page; not bound",
            panel->metaObject()->className());
        panel = nullptr;
    }
    m_pDisplayWidget = panel;
    m_pDisplayPage = page;
}

void TempWindowDisplayTools::removeDisplayWidget()
{
    m_pDisplayWidget = nullptr;
    m_pDisplayPage = nullptr;
}

QWidget* TempWindowDisplayTools::displayWidget()
{
    return m_pDisplayWidget.data();
}

IVeskTempWindowDisplay* TempWindowDisplayTools::page()
{
    return m_pDisplayWidget ? m_pDisplayPage : nullptr;
}

void TempWindowDisplayTools::updateLabelInfo(
    DisplayWindowParam* window, QMap<int, TempRegionRowParam*>& regions)
{
    if (!VeskGuiThread::isGuiThread()) {
        // The records belong to the caller and cannot outlive this call.
        qWarning("TempWindowDisplayTools::updateLabelInfo called off the GUI thread; ignored");
        return;
    }
    if (IVeskTempWindowDisplay* bound = page())
        bound->updateLabelInfo(window, regions);
}

void TempWindowDisplayTools::updateCurrentData(int index, int value)
{
    VeskGuiThread::run([index, value] {
        if (IVeskTempWindowDisplay* bound = page())
            bound->updateCurrentData(index, value);
    });
}

void TempWindowDisplayTools::updateCurveData(
    int index, const QVector<float>& values, bool reset, QDateTime time)
{
    VeskGuiThread::run([index, values, reset, time] {
        if (IVeskTempWindowDisplay* bound = page())
            bound->updateCurveData(index, values, reset, time);
    });
}
