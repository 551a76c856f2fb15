#include "TempCurvePlot.h"

#include "TimeScaleDraw.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_widget.h>

#include <QPen>

#include <cmath>

TempCurvePlot::TempCurvePlot(QWidget* parent)
    : QwtPlot(parent)
{
    // Alpha 0: the row's background shows through around the canvas.
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(QStringLiteral("#00404347"))));
    plotLayout()->setAlignCanvasToScales(true);
    setAutoReplot(false);

    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        if (QwtScaleWidget* scale = axisWidget(axis)) {
            scale->setMargin(0);
            scale->setStyleSheet(QStringLiteral("font-size:12px;color:#ACAEB0;"));
        }
    }
    setAxisMaxMinor(QwtPlot::xBottom, 0);
    setAxisMaxMinor(QwtPlot::yLeft, 0);
    // The row leaves the plot about 240 x 120 pixels: more clock times or
    // degrees than these run into each other.
    setAxisMaxMajor(QwtPlot::xBottom, 4);
    setAxisMaxMajor(QwtPlot::yLeft, 5);

    auto* canvas = new QwtPlotCanvas(this);
    canvas->setLineWidth(1);
    canvas->setFrameStyle(QFrame::Plain | QFrame::NoFrame);
    canvas->setPalette(QPalette(QColor(QStringLiteral("#404347"))));
    setCanvas(canvas);
    setContentsMargins(0, 0, 0, 0);

    new QwtPlotPanner(canvas);
    new QwtPlotMagnifier(canvas);

    m_pCurve = new QwtPlotCurve();
    m_pCurve->setCurveAttribute(QwtPlotCurve::Fitted, true);
    m_pCurve->setPen(
        QPen(QBrush(QColor(QStringLiteral("#ACAEB0"))), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    m_pCurve->attach(this);

    m_pAlarmCurve = new QwtPlotCurve();
    m_pAlarmCurve->setPen(QPen(QBrush(Qt::red), 1, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));

    m_pTimeScale = new TimeScaleDraw(TimeScaleDraw::Now(), m_pCurve);
    setAxisScaleDraw(QwtPlot::xBottom, m_pTimeScale);
}

TempCurvePlot::~TempCurvePlot()
{
    // Detached, the alarm line has no owner but the plot.
    if (!m_bShowAlarmLine)
        delete m_pAlarmCurve;
}

void TempCurvePlot::SetAlarmLine(bool bShow, float fValue)
{
    m_bShowAlarmLine = bShow;
    m_fAlarmValue = fValue;
    m_pAlarmCurve->attach(bShow ? this : nullptr);
}

void TempCurvePlot::UpDateCurveData(const QVector<float>& vecData, bool bReset, QDateTime start)
{
    if (!m_pCurve || !m_pAlarmCurve)
        return;
    const int count = vecData.size();
    if (m_bShowAlarmLine)
        m_pAlarmCurve->setSamples(
            QVector<QPointF> { QPointF(0, m_fAlarmValue), QPointF(count, m_fAlarmValue) });

    // Qwt 6.1 takes no y-only samples: x is the sample's index. A value that
    // is not a number would spoil the scale and the fit; it is left out.
    QVector<QPointF> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const float v = vecData[i];
        if (std::isfinite(v))
            points.append(QPointF(i, v));
    }
    m_pCurve->setSamples(points);

    if (bReset) {
        m_pTimeScale->SetStartTime(start);
        m_bAxisHeld = true;
    }
    if (m_bAxisHeld)
        setAxisScale(QwtPlot::xBottom, 0, count);
    m_pTimeScale->Refresh();
    replot();
}

void TempCurvePlot::ResetCurve()
{
    m_pTimeScale->SetStartTime(TimeScaleDraw::Now());
    m_bAxisHeld = false;
    setAxisAutoScale(QwtPlot::xBottom, true);
}
