#pragma once

#include <qwt_scale_draw.h>

#include <QDateTime>

#include <functional>

class QwtPlotCurve;

// The time axis of the temperature curve. The camera view sends the sample
// history without time stamps, so the samples are taken to be spread evenly
// between the history's start time and the moment of labelling: tick v of n
// samples reads start + (now - start) * v / n, as "hh:mm".
class TimeScaleDraw : public QwtScaleDraw {
public:
    using Clock = std::function<QDateTime()>;

    TimeScaleDraw(const QDateTime& startTime, QwtPlotCurve* pCurve);

    QwtText label(double v) const override;

    void SetStartTime(const QDateTime& startTime);
    QDateTime StartTime() const { return m_startTime; }
    // The labels move with the clock: they are built anew at each replot.
    void Refresh() { invalidateCache(); }

    // "Now" for the labels; the system clock unless a test sets its own.
    // An empty clock restores the system clock.
    static void SetClock(Clock clock);
    static QDateTime Now();

private:
    QDateTime m_startTime;
    QwtPlotCurve* m_pCurve;
};
