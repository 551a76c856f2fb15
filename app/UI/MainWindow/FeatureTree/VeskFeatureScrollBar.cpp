/*
 * Runs the normal scroll bar handling for presses, releases and moves, then marks each event as
 * ignored so that Qt also hands it to the parent widget.
 */
#include "VeskFeatureScrollBar.h"

#include <QMouseEvent>

VeskFeatureScrollBar::VeskFeatureScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
}

void VeskFeatureScrollBar::mousePressEvent(QMouseEvent* event)
{
    QScrollBar::mousePressEvent(event);
    event->ignore();
}

void VeskFeatureScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollBar::mouseReleaseEvent(event);
    event->ignore();
}

void VeskFeatureScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    QScrollBar::mouseMoveEvent(event);
    event->ignore();
}
