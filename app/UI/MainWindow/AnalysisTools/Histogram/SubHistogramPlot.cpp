/*
 * Passes mouse events on as signals without calling the base class; the event pointer is valid
 * only during the emit.
 */
#include "SubHistogramPlot.h"

#include <QMouseEvent>

SubHistogramPlot::SubHistogramPlot(QWidget* parent)
    : HistogramPlot(parent)
{
}

void SubHistogramPlot::mousePressEvent(QMouseEvent* event)
{
    emit sigMousePressEvent(event);
}

void SubHistogramPlot::mouseReleaseEvent(QMouseEvent* event)
{
    emit sigMouseReleaseEvent(event);
}

void SubHistogramPlot::mouseMoveEvent(QMouseEvent* event)
{
    emit sigMouseMoveEvent(event);
}
