/*
 * Applies the skin's slider style sheet to a QSlider and turns mouse releases and focus changes
 * into signals, each sent before QSlider handles the event.
 */
#include "skinkit/CustomSlider.h"

#include <QEvent>

#include "skinkit/Custom.h"

CustomSlider::CustomSlider(QWidget* parent)
    : QSlider(parent)
{
    setStyleSheet(Custom::styleSheet(Custom::CustomSlider));
}

CustomSlider::CustomSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
    setStyleSheet(Custom::styleSheet(Custom::CustomSlider));
}

CustomSlider::~CustomSlider() = default;

void CustomSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // When a handle drag ends, isSliderDown() is still true here; the base class clears it
    // afterwards.
    emit SigSaveParam();
    QSlider::mouseReleaseEvent(event);
}

bool CustomSlider::event(QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        emit SigForceIn();
    else if (event->type() == QEvent::FocusOut)
        emit SigForceOut();
    return QSlider::event(event);
}
