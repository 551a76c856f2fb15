#include "skinkit/CustomDrawSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <limits>

#include "skinkit/CustomDrawSliderPrivate.h"

namespace {

// Differences of user values saturate instead of overflowing.
qint64 diff(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_sub_overflow(a, b, &r))
        return a > b ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

qint64 sum(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

qint64 toInt64(double v)
{
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(std::llround(v));
}

const QList<qint64>& usable(const QList<qint64>& stages)
{
    static const QList<qint64> single { 0 };
    return stages.isEmpty() ? single : stages;
}

} // namespace

CustomDrawSlider::CustomDrawSlider(QWidget* parent)
    : CustomWidget(parent)
    , d(new CustomDrawSliderPrivate)
{
    init();
}

CustomDrawSlider::CustomDrawSlider(Qt::Orientation, QWidget* parent)
    : CustomWidget(parent)
    , d(new CustomDrawSliderPrivate)
{
    init();
}

CustomDrawSlider::~CustomDrawSlider()
{
    delete d;
}

void CustomDrawSlider::init()
{
    cSetClassName(QLatin1String(CustomDrawSlider::staticMetaObject.className()));
    d->m_option.m_nWidgetType = Custom::Slider;
}

void CustomDrawSlider::cSetRange(qint64 min, qint64 max)
{
    d->m_option.m_nMinimum = min;
    d->m_option.m_nMaximum = max;
    if (diff(max, min) > 50000)
        cSetEnableMultiStage(true, QList<qint64>());
    update();
}

void CustomDrawSlider::cSetEnableMultiStage(bool enable, QList<qint64> stages)
{
    if (!enable) {
        d->m_lstStages = { 0 };
    } else if (stages.isEmpty()) {
        d->m_lstStages = { 0, 5000, 50000 };
    } else if (stages.size() <= MaxStages) {
        d->m_lstStages = stages;
    }
    // A longer list would leave parts of the track without a single step of
    // the position; it is refused and the boundaries stay as they were.
}

void CustomDrawSlider::cSetValue(qint64 value)
{
    d->m_option.m_nValue = value;
    update();
}

qint64 CustomDrawSlider::cValue() const
{
    return d->m_option.m_nValue;
}

void CustomDrawSlider::cSetSignleStep(qint64 step)
{
    // Snapping divides by the step.
    d->m_option.m_nSingleStep = qMax<qint64>(1, step);
}

void CustomDrawSlider::cSetShowToolTip(bool show)
{
    d->m_option.m_bShowToolTip = show;
    update();
}

void CustomDrawSlider::cSetReverse(bool reverse)
{
    d->m_option.m_bReverse = reverse;
    update();
}

void CustomDrawSlider::cSetShowTextTip(
    bool show, const QStringList& texts, CustomDrawSlider::ShowTextPosition position)
{
    d->m_option.m_bShowTextTip = show;
    d->m_option.m_nTextPosition = position;
    d->m_option.m_lstTextTip = texts;
    update();
}

qint64 CustomDrawSlider::cMinimum() const
{
    return d->m_option.m_nMinimum;
}

qint64 CustomDrawSlider::cMaximum() const
{
    return d->m_option.m_nMaximum;
}

qint64 CustomDrawSlider::cSingleStep() const
{
    return d->m_option.m_nSingleStep;
}

QList<qint64> CustomDrawSlider::cStages() const
{
    return d->m_lstStages;
}

double CustomDrawSlider::valueToPosition(qint64 value, qint64 min, qint64 max, const QList<qint64>& stageList)
{
    const QList<qint64>& s = usable(stageList);
    const qint64 range = diff(max, min);
    if (range < 1)
        return 1.0;
    const int n = s.size();
    const qint64 offset = diff(value, min);
    int i = n - 1;
    qint64 lower = s.at(n - 1);
    qint64 upper = range;
    for (int k = 0; k <= n - 2; ++k) {
        if (offset < s.at(k + 1)) {
            i = k;
            lower = s.at(k);
            upper = s.at(k + 1);
            break;
        }
    }
    const qint64 span = diff(upper, lower);
    if (span < 1)
        return 1.0;
    const double position = double(i) / n + (double(diff(offset, lower)) / double(span)) / n;
    if (position <= 0)
        return 0.0;
    if (position > 1)
        return 1.0;
    return position;
}

qint64 CustomDrawSlider::positionToValue(
    double position, qint64 min, qint64 max, const QList<qint64>& stageList, qint64 step)
{
    const QList<qint64>& s = usable(stageList);
    const qint64 range = diff(max, min);
    const int n = s.size();
    const int k = qBound(0, int(position * 1000), 1000);
    // More boundaries than steps of the position would divide by zero.
    const int per = qMax(1, 1000 / n);
    int i = k / per;
    if (i >= n)
        i = n - 1;
    const qint64 lower = s.at(i);
    const qint64 upper = i < n - 1 ? s.at(i + 1) : range;
    const double f = double(k - i * per) / per;
    qint64 value = toInt64(double(sum(lower, min)) + f * double(diff(upper, lower)));
    const qint64 t = qMax<qint64>(1, step);
    const qint64 r = diff(value, min) % t;
    value = r <= t / 2 ? diff(value, r) : sum(value, diff(t, r));
    return qBound(min, value, qMax(min, max));
}

void CustomDrawSlider::initStyleOption()
{
    CustomDrawSliderOption& o = d->m_option;
    if (!o.m_bPressed)
        o.m_dHandlePos = valueToPosition(o.m_nValue, o.m_nMinimum, o.m_nMaximum, d->m_lstStages);
}

void CustomDrawSlider::paintEvent(QPaintEvent* event)
{
    CustomWidget::paintEvent(event);
    initStyleOption();
    QPainter painter(this);
    cDrawWidget(Custom::CustomWidgetType(d->m_option.m_nWidgetType), &painter, QRect(0, 0, width(), height()),
        &d->m_option);
}

bool CustomDrawSlider::moveHandleTo(int x, bool second)
{
    CustomDrawSliderOption& o = d->m_option;
    double& position = second ? o.m_dSecondHandlePos : o.m_dHandlePos;
    qint64& value = second ? o.m_nSecondValue : o.m_nValue;
    if (x <= o.m_nGrooveStart)
        position = 0.0;
    else if (x >= o.m_nGrooveEnd)
        position = 1.0;
    else if (o.m_nGrooveStart < o.m_nGrooveEnd)
        position = double(x - o.m_nGrooveStart) / double(o.m_nGrooveEnd - o.m_nGrooveStart);
    const qint64 computed
        = positionToValue(position, o.m_nMinimum, o.m_nMaximum, d->m_lstStages, o.m_nSingleStep);
    if (computed == value)
        return false;
    value = computed;
    return true;
}

void CustomDrawSlider::mousePressEvent(QMouseEvent* event)
{
    CustomDrawSliderOption& o = d->m_option;
    if (o.m_rectHandle.contains(event->localPos().toPoint())) {
        o.m_bPressed = true;
        if (o.m_nCurrentHandle != -1)
            o.m_nCurrentHandle = 0;
        update();
    }
}

void CustomDrawSlider::mouseMoveEvent(QMouseEvent* event)
{
    CustomDrawSliderOption& o = d->m_option;
    if (!o.m_bPressed)
        return;
    const bool changed = moveHandleTo(event->localPos().toPoint().x(), false);
    update();
    if (changed)
        emit valueChanged(o.m_nValue);
}

void CustomDrawSlider::mouseReleaseEvent(QMouseEvent* event)
{
    CustomDrawSliderOption& o = d->m_option;
    if (!o.m_bPressed && !d->m_bJumpOnClick)
        return;
    o.m_bPressed = false;
    const bool changed = moveHandleTo(event->localPos().toPoint().x(), false);
    update();
    emit sliderRelease();
    if (changed)
        emit valueChanged(o.m_nValue);
}
