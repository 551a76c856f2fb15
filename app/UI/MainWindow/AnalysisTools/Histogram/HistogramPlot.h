#pragma once

#include <qwt_plot.h>

#include <QList>

class CurveTracker;
class QwtPlotCurve;
class QwtScaleEngine;

// The histogram tool's styled plot: one curve per channel row, created on
// first use and titled with its row number, and a left axis switched
// between a linear and a logarithmic engine.
class HistogramPlot : public QwtPlot {
    Q_OBJECT
public:
    // The parent is not taken: the layout that holds the plot gives it one.
    explicit HistogramPlot(QWidget* parent = nullptr);
    ~HistogramPlot() override;

    void SetLogScaleEngine(bool log);
    bool isLogScale() const;
    // The curve of a row, created with every missing row before it; null
    // for a negative row or one past the rows a plot can hold.
    QwtPlotCurve* GetPlotCurve(int index);
    int curveCount() const { return m_curves.size(); }

    void setTracker(CurveTracker* tracker) { m_pTracker = tracker; }
    CurveTracker* tracker() const { return m_pTracker; }

    // No tool draws more rows; a larger index is a caller's fault, not a
    // reason to create thousands of curves.
    static constexpr int kMaxCurves = 64;

private:
    // Only compared with the left axis' engine, which the plot owns.
    const QwtScaleEngine* m_pLinearEngine = nullptr;
    const QwtScaleEngine* m_pLogEngine = nullptr;
    CurveTracker* m_pTracker = nullptr;
    QList<QwtPlotCurve*> m_curves;
};
