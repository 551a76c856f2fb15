#pragma once

#include <qwt_plot.h>

#include <QDateTime>
#include <QVector>

class QwtPlotCurve;
class TimeScaleDraw;

// The temperature curve of the last display window: the sample history in
// degrees over the sample index, labelled with clock times by its
// TimeScaleDraw, and a dashed red line at the alarm threshold while the
// window's alarm applies. The user pans and wheels the view.
class TempCurvePlot : public QwtPlot {
public:
    explicit TempCurvePlot(QWidget* parent = nullptr);
    ~TempCurvePlot() override;

    // Attaches the alarm line at the height, or detaches it; the next
    // update draws it.
    void SetAlarmLine(bool bShow, float fValue);
    // A time reset restarts the time axis at start and holds the bottom
    // axis to the samples from then on, so that later samples stay in view.
    void UpDateCurveData(const QVector<float>& vecData, bool bReset, QDateTime start);
    // The time axis starts now and scales on its own again.
    void ResetCurve();

    QwtPlotCurve* Curve() const { return m_pCurve; }
    QwtPlotCurve* AlarmCurve() const { return m_pAlarmCurve; }
    bool IsAlarmLineShown() const { return m_bShowAlarmLine; }
    float AlarmValue() const { return m_fAlarmValue; }
    TimeScaleDraw* TimeScale() const { return m_pTimeScale; }

private:
    bool m_bShowAlarmLine = false;
    float m_fAlarmValue = 0.0f;
    QwtPlotCurve* m_pCurve = nullptr;
    QwtPlotCurve* m_pAlarmCurve = nullptr;
    // Owned by the bottom axis.
    TimeScaleDraw* m_pTimeScale = nullptr;
    // Set by a time reset: the bottom axis follows the sample count instead
    // of scaling over the attached curves, until ResetCurve.
    bool m_bAxisHeld = false;
};
