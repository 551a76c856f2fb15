/*
 * Styles a Qwt plot for histograms, hands out its curves and switches its left axis between a
 * linear and a logarithmic scale. The constructor sets up axes, canvas and grid once. Curves come
 * into being in GetPlotCurve and stay in m_curves until the destructor frees them, so a returned
 * pointer lasts as long as the plot. The scale state is not kept as a flag but read from the
 * engine the axis holds.
 */
#include "HistogramPlot.h"

#include <skinkit/Custom.h>

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include <QtDebug>

HistogramPlot::HistogramPlot(QWidget* /*parent*/)
    : QwtPlot(nullptr)
{
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    plotLayout()->setAlignCanvasToScales(true);
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        QwtScaleWidget* scale = axisWidget(axis);
        scale->setMargin(0);
        scale->setStyleSheet(QStringLiteral("font-size:12px;color:#A0A0A4;"));
        axisScaleDraw(axis)->setTickLength(QwtScaleDiv::MajorTick, 5);
    }
    auto* canvas = new QwtPlotCanvas();
    canvas->setLineWidth(1);
    canvas->setFrameStyle(QFrame::Plain | QFrame::NoFrame);
    QPalette canvasPalette(Qt::white);
    canvasPalette.setColor(QPalette::WindowText, QColor(133, 190, 232));
    canvas->setPalette(canvasPalette);
    // The plot takes the canvas over and deletes the one it had.
    setCanvas(canvas);
    setContentsMargins(0, 0, 15, 0);
    axisScaleDraw(QwtPlot::xBottom)->setTickLength(QwtScaleDiv::MinorTick, 0);
    axisScaleDraw(QwtPlot::xBottom)->setTickLength(QwtScaleDiv::MediumTick, 0);
    axisScaleDraw(QwtPlot::yLeft)->setTickLength(QwtScaleDiv::MinorTick, 0);
    axisScaleDraw(QwtPlot::yLeft)->setTickLength(QwtScaleDiv::MediumTick, 0);
    axisScaleEngine(QwtPlot::xBottom)->setAttribute(QwtScaleEngine::Floating, false);
    setAxisMaxMinor(QwtPlot::xBottom, 0);
    setAxisMaxMinor(QwtPlot::yLeft, 0);

    auto* grid = new QwtPlotGrid();
    grid->setPen(Custom::getDataBaseColor(QStringLiteral("VeskHistogramWidgetColor_CrossLine")).color(), 0,
        Qt::DotLine);
    grid->enableX(false);
    // An attached item belongs to the plot, which deletes the grid with itself.
    grid->attach(this);
}

HistogramPlot::~HistogramPlot()
{
    // The curves are this plot's; detached first so that the plot's own
    // clean-up does not delete them a second time.
    for (QwtPlotCurve* curve : m_curves) {
        curve->detach();
        delete curve;
    }
    m_curves.clear();
}

bool HistogramPlot::isLogScale() const
{
    return m_pLogEngine && axisScaleEngine(QwtPlot::yLeft) == m_pLogEngine;
}

void HistogramPlot::SetLogScaleEngine(bool log)
{
    if (isLogScale() == log)
        return;
    QwtScaleEngine* engine = nullptr;
    if (log) {
        engine = new QwtLogScaleEngine(10);
        m_pLogEngine = engine;
    } else {
        engine = new QwtLinearScaleEngine(10);
        m_pLinearEngine = engine;
    }
    // The plot deletes its old engine here. The new one was allocated while the old still existed,
    // so their addresses differ and isLogScale cannot take one for the other.
    setAxisScaleEngine(QwtPlot::yLeft, engine);
}

QwtPlotCurve* HistogramPlot::GetPlotCurve(int index)
{
    if (index < 0 || index >= kMaxCurves) {
        qDebug() << "QwtPlotCurve* HistogramPlot::GetPlotCurve(int)"
                 << "index out of bounds:" << index;
        return nullptr;
    }
    // GetPlotCurve(2) on an empty plot creates the curves titled 0, 1 and 2, so a curve's title
    // equals its index.
    while (m_curves.size() <= index) {
        auto* curve = new QwtPlotCurve(QString::number(m_curves.size()));
        curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
        curve->setPen(QPen(Qt::NoPen));
        curve->attach(this);
        m_curves.append(curve);
    }
    return m_curves.at(index);
}
