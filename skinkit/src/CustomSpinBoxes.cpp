// The three skinned spin boxes share their event handling; the 64-bit one
// also keeps its own range and does its own validation and stepping.
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QWheelEvent>
#include <limits>

#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/CustomDoubleSpinBox.h"
#include "skinkit/CustomSpinBox.h"
#include "skinkit/CustomSpinBox64.h"

namespace {

// Focus signals go out before the base class sees the event, so a page can
// read the value it had when the user entered or left the field.
template <class Box> void emitFocusSignal(Box* box, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        emit box->SigForceIn();
    else if (event->type() == QEvent::FocusOut)
        emit box->SigForceOut();
}

bool isSkinChange(QEvent* event)
{
    return event && event->type() == ChangeSkinEvent::EventType;
}

// Overflow needs both numbers to have the same sign, so the sign of b picks the limit: max + 1
// gives max, min + -1 gives min.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

// Neither number is zero when the product overflows, so their signs decide: 2 * max gives max, -2
// * max gives min.
qint64 saturatingMul(qint64 a, qint64 b)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return product;
}

} // namespace

// ---- CustomSpinBox -----------------------------------------------------------

CustomSpinBox::CustomSpinBox(QWidget* parent, Custom::CommonStyleSelector selector)
    : QSpinBox(parent)
    , CustomQssHelper(this)
{
    cSetStyleSelector(selector);
    setStyleSheet(Custom::styleSheet(Custom::CustomSpinBox));
}

CustomSpinBox::~CustomSpinBox() = default;

QLineEdit* CustomSpinBox::cInterLineEdit() const
{
    return lineEdit();
}

bool CustomSpinBox::event(QEvent* event)
{
    emitFocusSignal(this, event);
    return QSpinBox::event(event);
}

void CustomSpinBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Sent for a release even if the value did not change; a receiver that cares must compare.
    emit SigSaveParam();
    QAbstractSpinBox::mouseReleaseEvent(event);
}

void CustomSpinBox::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event goes on to the parent, so scrolling a page with the pointer over the
    // box does not change the value.
    event->ignore();
}

void CustomSpinBox::keyPressEvent(QKeyEvent* event)
{
    cRespondHotKey(event);
    QAbstractSpinBox::keyPressEvent(event);
}

void CustomSpinBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QSpinBox::changeEvent(event);
}

void CustomSpinBox::customEvent(QEvent* event)
{
    // Custom::styleSheet() answers from a cache, so the cache must hold the new skin's text before
    // this event arrives.
    if (isSkinChange(event))
        setStyleSheet(Custom::styleSheet(Custom::CustomSpinBox));
}

// ---- CustomDoubleSpinBox -----------------------------------------------------

CustomDoubleSpinBox::CustomDoubleSpinBox(QWidget* parent, Custom::CommonStyleSelector selector)
    : QDoubleSpinBox(parent)
    , CustomQssHelper(this)
{
    cSetStyleSelector(selector);
    setStyleSheet(Custom::styleSheet(Custom::CustomDoubleSpinBox));
    // QDoubleSpinBox rounds its value to this many decimals, so the stored value is whole, like
    // the text that textFromValue() shows.
    setDecimals(0);
}

CustomDoubleSpinBox::~CustomDoubleSpinBox() = default;

QLineEdit* CustomDoubleSpinBox::cInterLineEdit() const
{
    return lineEdit();
}

QString CustomDoubleSpinBox::textFromValue(double value) const
{
    // Rounds half away from zero, since the cast cuts off the fraction: 2.5 becomes 3.0 and gives
    // 3, -2.5 becomes -3.0 and gives -3. Zero takes the second branch, and -0.5 is cut to 0.
    const qint64 whole = value > 0 ? static_cast<qint64>(value + 0.5) : static_cast<qint64>(value - 0.5);
    return QStringLiteral("%1").arg(whole, 0, 10);
}

bool CustomDoubleSpinBox::event(QEvent* event)
{
    emitFocusSignal(this, event);
    return QDoubleSpinBox::event(event);
}

void CustomDoubleSpinBox::mouseReleaseEvent(QMouseEvent* event)
{
    emit SigSaveParam();
    QAbstractSpinBox::mouseReleaseEvent(event);
}

void CustomDoubleSpinBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void CustomDoubleSpinBox::keyPressEvent(QKeyEvent* event)
{
    cRespondHotKey(event);
    QAbstractSpinBox::keyPressEvent(event);
}

void CustomDoubleSpinBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QDoubleSpinBox::changeEvent(event);
}

void CustomDoubleSpinBox::customEvent(QEvent* event)
{
    if (isSkinChange(event))
        setStyleSheet(Custom::styleSheet(Custom::CustomDoubleSpinBox));
}

// ---- CustomSpinBox64 ---------------------------------------------------------

class CustomSpinBox64Private {
public:
    qint64 value = 0;
    // Until setRange() is called, values are clamped to 0 to 1.
    qint64 maximum = 1;
    qint64 minimum = 0;
    qint64 singleStep = 1;
    CustomSpinBox64* owner = nullptr;
};

CustomSpinBox64::CustomSpinBox64(QWidget* parent, Custom::CommonStyleSelector selector)
    : QAbstractSpinBox(parent)
    , CustomQssHelper(this)
    , d(new CustomSpinBox64Private)
{
    d->owner = this;
    cSetStyleSelector(selector);
    setStyleSheet(Custom::styleSheet(Custom::CustomSpinBox));
    // Connected before outside code can connect, so slots added later find the value already
    // updated.
    connect(this, &QAbstractSpinBox::editingFinished, this, &CustomSpinBox64::onEditingFinished);
}

CustomSpinBox64::~CustomSpinBox64()
{
    delete d;
}

qint64 CustomSpinBox64::value() const
{
    return d->value;
}

qint64 CustomSpinBox64::minimum() const
{
    return d->minimum;
}

qint64 CustomSpinBox64::maximum() const
{
    return d->maximum;
}

qint64 CustomSpinBox64::singleStep() const
{
    return d->singleStep;
}

QLineEdit* CustomSpinBox64::interLineEdit() const
{
    return lineEdit();
}

// Setters, steps and finished typing meet here, and setRange() keeps minimum <= maximum as
// qBound() needs. The value is stored and shown before the signal, so a slot reads the new one.
// alwaysWriteText matters when clamping leads back to the old value: with 0 to 100 and value 100,
// a typed 250 becomes 100 and nothing is signalled, yet the text must be put back.
void CustomSpinBox64::applyValue(qint64 value, bool alwaysWriteText)
{
    const qint64 clamped = qBound(d->minimum, value, d->maximum);
    const bool changed = clamped != d->value;
    d->value = clamped;
    if (changed || alwaysWriteText)
        lineEdit()->setText(textFromValue(d->value));
    if (changed)
        emit valueChanged(d->value);
}

void CustomSpinBox64::setValue(qint64 value)
{
    if (value == d->value)
        return;
    applyValue(value, true);
}

void CustomSpinBox64::setRange(qint64 min, qint64 max)
{
    d->minimum = min;
    // A maximum below the minimum is raised to it. setMinimum(200) on 0 to 100 thus gives 200 to
    // 200, and setMaximum(-5) gives 0 to 0.
    d->maximum = max < min ? min : max;
    applyValue(d->value, true);
}

void CustomSpinBox64::setMinimum(qint64 min)
{
    setRange(min, d->maximum);
}

void CustomSpinBox64::setMaximum(qint64 max)
{
    setRange(d->minimum, max);
}

void CustomSpinBox64::setSingleStep(qint64 step)
{
    // With a step of at least 1, negating it and subtracting it from the upper limit cannot
    // overflow in stepEnabled().
    d->singleStep = step < 1 ? 1 : step;
}

void CustomSpinBox64::stepBy(int steps)
{
    // Saturation keeps a huge target on the correct side, and setValue() clamps it: 80 plus 10
    // steps of 10 is 180, which becomes 100 in 0 to 100.
    setValue(saturatingAdd(d->value, saturatingMul(steps, d->singleStep)));
}

QAbstractSpinBox::StepEnabled CustomSpinBox64::stepEnabled() const
{
    // A direction is on only if a whole step fits: with 0 to 100 and step 10, 90 can go up but 95
    // cannot. The second test in each condition catches a sum cut off at the type's limit, which
    // the first could take for a fit.
    StepEnabled enabled = StepNone;
    if (saturatingAdd(d->value, d->singleStep) <= d->maximum
        && d->value <= std::numeric_limits<qint64>::max() - d->singleStep)
        enabled |= StepUpEnabled;
    if (saturatingAdd(d->value, -d->singleStep) >= d->minimum
        && d->value >= std::numeric_limits<qint64>::min() + d->singleStep)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State CustomSpinBox64::validate(QString& input, int&) const
{
    // Intermediate lets the user go on typing, while Invalid refuses the keystroke.
    if (input.trimmed().isEmpty())
        return QValidator::Intermediate;
    qint64 number = 0;
    bool ok = false;
    if (input.startsWith(QLatin1Char('-'))) {
        if (d->minimum >= 0)
            return QValidator::Invalid;
        // A lone minus counts as 0 so that digits can follow.
        if (input.size() == 1) {
            number = 0;
        } else {
            // Read the digits with their sign so that the 64-bit minimum,
            // whose magnitude has no positive twin, is still a number.
            number = input.toLongLong(&ok, 10);
            if (!ok || input.at(1) == QLatin1Char('-') || input.at(1) == QLatin1Char('+'))
                return QValidator::Invalid;
        }
    } else {
        number = input.toLongLong(&ok, 10);
        if (!ok)
            return QValidator::Invalid;
    }
    // A number above the maximum may be typed; applyValue() clamps it when editing ends.
    if (number > d->maximum)
        return QValidator::Intermediate;
    if (number >= 0)
        return QValidator::Acceptable;
    return number >= d->minimum ? QValidator::Acceptable : QValidator::Intermediate;
}

void CustomSpinBox64::fixup(QString& input) const
{
    if (isGroupSeparatorShown())
        return;
    // toLongLong() does not read group separators, so where the comma is one, "1,234" becomes
    // "1234".
    input.remove(locale().groupSeparator());
}

qint64 CustomSpinBox64::valueFromText(const QString& text) const
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    return ok ? number : 0;
}

QString CustomSpinBox64::textFromValue(qint64 value) const
{
    return QString::number(value, 10);
}

void CustomSpinBox64::onEditingFinished()
{
    const QString text = lineEdit()->text();
    if (text.isEmpty()) {
        lineEdit()->setText(textFromValue(d->value));
        return;
    }
    // Text that is no number, such as a lone minus, is read as 0 here.
    const qint64 typed = valueFromText(text);
    // setValue() returns early for an equal value, so the text is rewritten here and "007" turns
    // into "7".
    if (typed == d->value)
        lineEdit()->setText(textFromValue(d->value));
    else
        setValue(typed);
}

bool CustomSpinBox64::event(QEvent* event)
{
    emitFocusSignal(this, event);
    return QAbstractSpinBox::event(event);
}

void CustomSpinBox64::mouseReleaseEvent(QMouseEvent* event)
{
    emit SigSaveParam();
    QAbstractSpinBox::mouseReleaseEvent(event);
}

void CustomSpinBox64::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void CustomSpinBox64::keyPressEvent(QKeyEvent* event)
{
    cRespondHotKey(event);
    QAbstractSpinBox::keyPressEvent(event);
}

void CustomSpinBox64::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    QAbstractSpinBox::changeEvent(event);
}

void CustomSpinBox64::customEvent(QEvent* event)
{
    if (isSkinChange(event))
        setStyleSheet(Custom::styleSheet(Custom::CustomSpinBox));
}
