#pragma once

#include <QWheelEvent>
#include <QtGlobal>

// The wheel turn of an event in eighths of a degree, along whichever axis
// it mostly turned (what QWheelEvent::delta() answered).
inline int wheelDelta(const QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    return qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
}
