#include "TimeScaleDraw.h"

#include <qwt_plot_curve.h>
#include <qwt_text.h>

#include <cmath>

namespace {

TimeScaleDraw::Clock& labelClock()
{
    static TimeScaleDraw::Clock s_clock;
    return s_clock;
}

} // namespace

TimeScaleDraw::TimeScaleDraw(const QDateTime& startTime, QwtPlotCurve* pCurve)
    : m_startTime(startTime)
    , m_pCurve(pCurve)
{
}

void TimeScaleDraw::SetClock(Clock c)
{
    labelClock() = std::move(c);
}

QDateTime TimeScaleDraw::Now()
{
    return labelClock() ? labelClock()() : QDateTime::currentDateTime();
}

void TimeScaleDraw::SetStartTime(const QDateTime& startTime)
{
    m_startTime = startTime;
    invalidateCache();
}

QwtText TimeScaleDraw::label(double v) const
{
    if (!m_pCurve || !std::isfinite(v) || v < 0 || !m_startTime.isValid())
        return QwtText();
    // Samples left out of the curve (not finite) still took their time: the
    // count is the index range, x being the sample's index.
    const size_t points = m_pCurve->dataSize();
    if (points < 1)
        return QwtText();
    const qint64 n = qint64(m_pCurve->sample(int(points - 1)).x()) + 1;
    if (n < 1)
        return QwtText();
    // A slow camera's history spans days: seconds times the tick index
    // passes 2^31 long before the history is cut. A tick panned far past the
    // samples is held where the product still fits 64 bits.
    const qint64 seconds = m_startTime.secsTo(Now());
    const qint64 tick = qint64(std::trunc(qMin(v, 1e9)));
    const qint64 offset = seconds * tick / n;
    return QwtText(m_startTime.addSecs(offset).toString(QStringLiteral("hh:mm")));
}
