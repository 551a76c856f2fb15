#pragma once

#include <skinkit/CustomWidget.h>

#include <QDateTime>
#include <QVector>

class CustomLabel;
class TempCurvePlot;

// One row of the temperature window page: the region's title, the kind of
// value shown, the alarm condition and the current temperature, which turns
// red while the condition holds. Row 4 also draws the temperature curve.
class WindowDisplayItemWidget : public CustomWidget {
public:
    // Throws std::bad_alloc when a control cannot be made.
    WindowDisplayItemWidget(int nIndex, QWidget* parent = nullptr);
    ~WindowDisplayItemWidget() override;

    void SetROIName(int nRegion);
    void SetSourceType(int nType);
    // Condition 0 alarms above the threshold, 1 below it, 2 never (the
    // threshold is then not taken).
    void SetAlarmParam(int nCondition, float fThreshold);
    // Degrees.
    void SetCurrentTemp(float fTemp);
    void ChangeAlarmState(bool bAlarm);
    // The last sample is the current value; an empty history changes nothing.
    void SetCurveTemp(const QVector<float>& vecData, bool bReset, QDateTime start);
    void ResetCurve();

    int Index() const { return m_nIndex; }
    bool IsAlarm() const { return m_bAlarm; }
    int AlarmRule() const { return m_nAlarmRule; }
    float AlarmValue() const { return m_fAlarmValue; }
    TempCurvePlot* CurvePlot() const { return m_pCurvePlot; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitLine(QWidget* label);
    // Draws the value at the designed size, or smaller where it would not
    // fit the room the row leaves it.
    void FitValue();
    bool InitWidget();
    bool InitCtrl();
    bool InitSignals();
    bool InitLayout();
    void Release();
    QString BackgroundImage(bool bAlarm) const;

    bool m_bAlarm = false;
    int m_nIndex;
    int m_nAlarmRule = 2;
    float m_fAlarmValue = 0.0f;
    int m_nValuePixels = 30;
    CustomLabel* m_pNameLabel = nullptr;
    CustomLabel* m_pSourceLabel = nullptr;
    CustomLabel* m_pAlarmLabel = nullptr;
    CustomLabel* m_pValueLabel = nullptr;
    TempCurvePlot* m_pCurvePlot = nullptr;
};
