#pragma once

#include <qwt_plot_picker.h>

class QwtPlotCurve;

// The picker on the tool window's plot canvas: a vertical cursor line and a
// box with the X position and each curve's value there. The values are
// step values (the sample at or left of X), not interpolated ones, as a
// histogram's bins are.
class CurveTracker : public QwtPlotPicker {
    Q_OBJECT
public:
    explicit CurveTracker(QWidget* canvas);

    void SetTipPrefix(QString const& prefix) { m_strPrefix = prefix; }
    int trackedX() const { return m_nTrackedX; }

    // The tracker text for a position in plot coordinates; moves the
    // tracked X unless the mouse is pressed.
    QwtText trackerTextF(QPointF const& pos) const override;
    QRect trackerRect(QFont const& font) const override;
    // The value text of a curve at X; empty where the curve has none.
    static QString curveInfoAt(const QwtPlotCurve* curve, int x);

protected:
    void drawRubberBand(QPainter* painter) const override;
    void drawTracker(QPainter* painter) const override;
    void widgetMousePressEvent(QMouseEvent* event) override;
    void widgetMouseReleaseEvent(QMouseEvent* event) override;

private:
    // Written while the text is made, which Qwt asks for from const
    // drawing code.
    mutable int m_nTrackedX = 0;
    QString m_strPrefix;
    bool m_bPressed = false;
};
