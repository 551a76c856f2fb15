/*
 * Slider with two marks on one track, a handle and a dot, kept as the first and second value of
 * the option it shares with CustomDrawSlider. The value setters only store a number and ask for a
 * repaint; initStyleOption later turns the dot's value into a position.
 */
#include "skinkit/CustomProcessSlider.h"

#include "skinkit/CustomDrawSliderPrivate.h"

CustomProcessSlider::CustomProcessSlider(QWidget* parent)
    : CustomDrawSlider(parent)
{
    d->m_option.m_nWidgetType = Custom::ProcessSlider;
    d->m_option.m_bShowToolTip = true;
    d->m_option.m_bShowDot = true;
}

CustomProcessSlider::~CustomProcessSlider() = default;

void CustomProcessSlider::cInitValue(qint64 dot, qint64 handle)
{
    d->m_option.m_nSecondValue = dot;
    d->m_option.m_nValue = handle;
    update();
}

void CustomProcessSlider::cSetHandleValue(qint64 value)
{
    d->m_option.m_nValue = value;
    update();
}

qint64 CustomProcessSlider::cHandleValue() const
{
    return d->m_option.m_nValue;
}

void CustomProcessSlider::cSetDotValue(qint64 value)
{
    d->m_option.m_nSecondValue = value;
    update();
}

qint64 CustomProcessSlider::cDotValue() const
{
    return d->m_option.m_nSecondValue;
}

void CustomProcessSlider::cSetShowDot(bool show)
{
    d->m_option.m_bShowDot = show;
}

void CustomProcessSlider::initStyleOption()
{
    CustomDrawSlider::initStyleOption();
    CustomDrawSliderOption& o = d->m_option;
    // While the second handle is pressed its position is left as it is, so the stored value does
    // not move it during the press.
    if (!o.m_bSecondPressed)
        o.m_dSecondHandlePos = valueToPosition(o.m_nSecondValue, o.m_nMinimum, o.m_nMaximum, d->m_lstStages);
}
