/*
 * Shows a single-precision number with four decimals, or nothing while it is marked unreadable,
 * and fits a wanted number to the limits and the increment. snapped() calculates in double, to
 * keep float rounding out of the step count, and returns the result without storing it; setValue()
 * stores what it gets unchanged.
 */
#include "CTreeFloatItemValue.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

QString CTreeFloatItemValue::displayValue() const
{
    if (unreadable())
        return QString();
    return QString::number(double(m_fValue), 'f', 4);
}

QVariant CTreeFloatItemValue::value() const
{
    return QVariant(m_fValue);
}

void CTreeFloatItemValue::setValue(const QVariant& value)
{
    m_fValue = value.toFloat();
}

QString CTreeFloatItemValue::createCurrentStauts(bool readOnly)
{
    return CTreeItemValue::createCurrentStauts(readOnly)
        + QStringLiteral("m_fValue:%1; m_fMinValue:%2; m_fMaxValue:%3")
              .arg(double(m_fValue), 0, 'f', 3)
              .arg(double(m_fMinValue), 0, 'f', 3)
              .arg(double(m_fMaxValue), 0, 'f', 3)
        + (unreadable() ? QStringLiteral(" Unreadable") : QString());
}

void CTreeFloatItemValue::copy(CTreeItemValue* other, bool withCommon)
{
    CTreeItemValue::copy(other, withCommon);
    if (auto* same = dynamic_cast<CTreeFloatItemValue*>(other)) {
        m_fValue = same->m_fValue;
        m_fMinValue = same->m_fMinValue;
        m_fMaxValue = same->m_fMaxValue;
        m_fIncrement = same->m_fIncrement;
        m_readState = same->m_readState;
    }
}

float CTreeFloatItemValue::snapped(float value) const
{
    const double low = m_fMinValue;
    const double high = m_fMaxValue;
    const double v = std::min(std::max(double(value), low), high);
    const double inc = m_fIncrement;
    // Written as a negation so that a NaN increment also counts as none.
    if (!(inc > 0))
        return float(v);
    // Steps count from the minimum; a float without a lower bound counts
    // them from 0. A text typed as a step may come back a hair below it from
    // the float it was read into.
    const double origin = low > -double(FLT_MAX) ? low : 0.0;
    // With a minimum of 0 and an increment of 0.1, the float read from 0.7 divides to about
    // 6.9999998; the added 1e-4 makes floor give 7 instead of 6. A value of 0.75 still goes down
    // to step 7.
    double step = origin + std::floor((v - origin) / inc + 1e-4) * inc;
    // The 1e-4 can also lift a value to a step just above the maximum, when the range ends a hair
    // before it.
    if (step > high)
        step -= inc;
    if (step < low)
        step += inc;
    return float(step);
}
