/*
 * Extends a slider whose base class handles the first handle with a second one. Both values sit in
 * the option struct behind d, and either may be the larger: the large and little accessors compare
 * them on each call. Mouse events go to the base class first, and the second handle is taken up
 * only if the base has not pressed the first. Step calls move whichever handle m_nCurrentHandle
 * names.
 */
#include "skinkit/CustomTwoHandleSlider.h"

#include <QMouseEvent>

#include "skinkit/CustomDrawSliderPrivate.h"

CustomTwoHandleSlider::CustomTwoHandleSlider(QWidget* parent)
    : CustomDrawSlider(parent)
{
    d->m_option.m_nWidgetType = Custom::TwoHandleSlider;
    d->m_option.m_bShowToolTip = true;
    d->m_option.m_nCurrentHandle = 0;
    d->m_bJumpOnClick = false;
}

CustomTwoHandleSlider::~CustomTwoHandleSlider() = default;

void CustomTwoHandleSlider::cInitValue(qint64 first, qint64 second)
{
    d->m_option.m_nValue = first;
    d->m_option.m_nSecondValue = second;
    update();
}

void CustomTwoHandleSlider::stepCurrentHandle(qint64 delta)
{
    CustomDrawSliderOption& o = d->m_option;
    qint64& value = o.m_nCurrentHandle == 0 ? o.m_nValue : o.m_nSecondValue;
    qint64 next = 0;
    // The sum may not fit in qint64; on overflow the handle goes to the end it was heading for.
    if (__builtin_add_overflow(value, delta, &next))
        next = delta > 0 ? o.m_nMaximum : o.m_nMinimum;
    // With a range of 0 to 100, 95 plus a step of 10 gives 105 and is stored as 100. The qMax
    // keeps the upper bound from falling below the lower one, so an inverted range yields the
    // minimum.
    value = qBound(o.m_nMinimum, next, qMax(o.m_nMinimum, o.m_nMaximum));
    update();
}

void CustomTwoHandleSlider::cIncreaseCurrentHandle()
{
    stepCurrentHandle(d->m_option.m_nSingleStep);
}

void CustomTwoHandleSlider::cDecreaseCurrentHandle()
{
    stepCurrentHandle(-d->m_option.m_nSingleStep);
}

void CustomTwoHandleSlider::cSetLargeValue(qint64 value)
{
    CustomDrawSliderOption& o = d->m_option;
    // On a tie the first value is replaced, here and in cSetLittleValue: from 10 and 10, a large
    // value of 20 leaves 20 and 10.
    if (o.m_nValue < o.m_nSecondValue)
        o.m_nSecondValue = value;
    else
        o.m_nValue = value;
    update();
}

void CustomTwoHandleSlider::cSetLittleValue(qint64 value)
{
    CustomDrawSliderOption& o = d->m_option;
    if (o.m_nSecondValue >= o.m_nValue)
        o.m_nValue = value;
    else
        o.m_nSecondValue = value;
    update();
}

qint64 CustomTwoHandleSlider::cLargeValue() const
{
    return qMax(d->m_option.m_nValue, d->m_option.m_nSecondValue);
}

qint64 CustomTwoHandleSlider::cLittleValue() const
{
    return qMin(d->m_option.m_nValue, d->m_option.m_nSecondValue);
}

qint64 CustomTwoHandleSlider::cSecondValue() const
{
    return d->m_option.m_nSecondValue;
}

int CustomTwoHandleSlider::cCurrentHandle() const
{
    return d->m_option.m_nCurrentHandle;
}

void CustomTwoHandleSlider::initStyleOption()
{
    CustomDrawSlider::initStyleOption();
    CustomDrawSliderOption& o = d->m_option;
    // During a drag the position is left as it stands instead of being derived from the value
    // again.
    if (!o.m_bSecondPressed)
        o.m_dSecondHandlePos = valueToPosition(o.m_nSecondValue, o.m_nMinimum, o.m_nMaximum, d->m_lstStages);
}

void CustomTwoHandleSlider::mousePressEvent(QMouseEvent* event)
{
    CustomDrawSlider::mousePressEvent(event);
    CustomDrawSliderOption& o = d->m_option;
    // Where the handles overlap, the first one wins, because the base class has already seen the
    // press.
    if (!o.m_bPressed && o.m_rectSecondHandle.contains(event->localPos().toPoint())) {
        o.m_bSecondPressed = true;
        o.m_nCurrentHandle = 1;
        update();
    }
}

void CustomTwoHandleSlider::mouseMoveEvent(QMouseEvent* event)
{
    CustomDrawSlider::mouseMoveEvent(event);
    CustomDrawSliderOption& o = d->m_option;
    if (!o.m_bSecondPressed)
        return;
    const bool changed = moveHandleTo(event->localPos().toPoint().x(), true);
    update();
    if (changed)
        emit valueChanged(o.m_nSecondValue);
}

void CustomTwoHandleSlider::mouseReleaseEvent(QMouseEvent* event)
{
    CustomDrawSlider::mouseReleaseEvent(event);
    CustomDrawSliderOption& o = d->m_option;
    if (!o.m_bSecondPressed)
        return;
    // Cleared before the repaint and the signals, so that initStyleOption derives the position
    // from the value again.
    o.m_bSecondPressed = false;
    const bool changed = moveHandleTo(event->localPos().toPoint().x(), true);
    update();
    emit sliderRelease();
    if (changed)
        emit valueChanged(o.m_nSecondValue);
}
