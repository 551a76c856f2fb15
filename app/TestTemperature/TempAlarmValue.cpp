/*
 * Converts edit texts to floats and back, limits them and selects combo box items, without keeping
 * state; read returns only finite numbers, so clamp needs no NaN test for them.
 */
#include "TempAlarmValue.h"

#include <QComboBox>

#include <cmath>
#include <limits>

namespace TempAlarmValue {

float read(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Tested as a double, because converting a value beyond the float range is undefined
    // behaviour.
    if (!ok || !std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        return 0.0f;
    return float(value);
}

float clamp(float v, float maximum, float minimum)
{
    if (std::isfinite(maximum) && v > maximum)
        v = maximum;
    if (std::isfinite(minimum) && v < minimum)
        v = minimum;
    return v;
}

QString text(float v)
{
    return QString::number(double(v), 'g', 6);
}

void selectIndex(QComboBox* box, int index)
{
    if (box && index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

} // namespace TempAlarmValue
