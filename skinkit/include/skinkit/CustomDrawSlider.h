#pragma once

#include <QList>
#include <QStringList>

#include "skinkit/CustomWidget.h"
#include "skinkit/SkinkitExport.h"

class CustomDrawSliderPrivate;

// Horizontal slider over signed 64-bit values, painted by the skin painter.
// Large ranges map piecewise onto the track (equal parts between stage
// boundaries) so that small values get fine control; dragged values snap to
// the single step.
class SKINKIT_EXPORT CustomDrawSlider : public CustomWidget {
    Q_OBJECT
public:
    enum ShowTextPosition { TextAtEnds = 0, TextUnderGroove = 1 };

    // The most stage boundaries a slider accepts: each part of the track
    // needs at least one of the thousand steps of the position.
    static constexpr int MaxStages = 1000;

    explicit CustomDrawSlider(QWidget* parent = nullptr);
    CustomDrawSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~CustomDrawSlider() override;

    void cSetRange(qint64 min, qint64 max);
    void cSetEnableMultiStage(bool enable, QList<qint64> stages);
    void cSetValue(qint64 value);
    qint64 cValue() const;
    void cSetSignleStep(qint64 step);
    void cSetShowToolTip(bool show);
    void cSetReverse(bool reverse);
    void cSetShowTextTip(bool show, const QStringList& texts, CustomDrawSlider::ShowTextPosition position);

    qint64 cMinimum() const;
    qint64 cMaximum() const;
    qint64 cSingleStep() const;
    QList<qint64> cStages() const;
    CustomDrawSliderPrivate* sliderData() const { return d; }

    static double valueToPosition(qint64 value, qint64 min, qint64 max, const QList<qint64>& stages);
    static qint64 positionToValue(
        double position, qint64 min, qint64 max, const QList<qint64>& stages, qint64 step);

    virtual void initStyleOption();

signals:
    void valueChanged(qint64 value);
    void sliderRelease();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Moves the first (or second) handle to the mouse x; true when its value changed.
    bool moveHandleTo(int x, bool second);

    CustomDrawSliderPrivate* d;

private:
    void init();
};
