#pragma once

#include "HistogramPlot.h"

class QMouseEvent;

// The overlay's plot: the same styling, and its mouse events handed to the
// overlay, which drags itself with them.
class SubHistogramPlot : public HistogramPlot {
    Q_OBJECT
public:
    explicit SubHistogramPlot(QWidget* parent = nullptr);

signals:
    void sigMousePressEvent(QMouseEvent* event);
    void sigMouseMoveEvent(QMouseEvent* event);
    void sigMouseReleaseEvent(QMouseEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
