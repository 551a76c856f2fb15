#include "MyVeskCustomScrollArea.h"

#include <QWheelEvent>

MyVeskCustomScrollArea::MyVeskCustomScrollArea(QWidget* parent)
    : VeskCustomScrollArea(parent)
{
    m_bWheelEnable = true;
}

void MyVeskCustomScrollArea::wheelEvent(QWheelEvent* event)
{
    if (m_bWheelEnable) {
        VeskCustomScrollArea::wheelEvent(event);
        return;
    }
    // Handled here, so that no parent scrolls instead.
    event->accept();
}
