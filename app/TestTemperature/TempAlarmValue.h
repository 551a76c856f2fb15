#pragma once

#include <QString>

class QComboBox;

// The numbers the alarm rows' reference and recovery edits hold. The camera
// takes them as floats, and a NaN or an infinity would pass every range
// check and be written to it, so such a text counts as no number at all.
namespace TempAlarmValue {

// The text read as a float in the C locale ("36.5"; a decimal comma is no
// number); 0 for an empty text, a text that is no number, "nan", "inf" and
// a value beyond the float range such as "1e40".
float read(const QString& text);

// v forced into the range: the maximum first, then the minimum, so that the
// minimum wins when a camera reports an inverted range. A bound that is not
// finite is not applied.
float clamp(float v, float maximum, float minimum);

// The shortest of fixed and scientific notation with at most 6 significant
// digits, as the edits show their numbers.
QString text(float v);

// Makes item `index` of the box current when the box holds it; otherwise
// the box keeps its item, so that a value the camera reports outside the
// box's choices is not read back as -1 and written to the camera.
void selectIndex(QComboBox* box, int index);

} // namespace TempAlarmValue
