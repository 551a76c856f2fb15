#pragma once

#include <QPointF>
#include <QPointer>

#include <qwt_plot_canvas.h>

class DrawImageShapeModel;
#include <QMouseEvent>

// The profile plot's canvas. It hands every mouse and key event, in axis
// units, to the profile shape model and paints the model's shapes over the
// plot. It paints only when something asks for it: a replot, a shape
// change or an edit.
class CustomPlotCanvas : public QwtPlotCanvas {
    Q_OBJECT

public:
    explicit CustomPlotCanvas(QwtPlot* plot);
    ~CustomPlotCanvas() override;

    void SetDisplayShapeModel(DrawImageShapeModel* model);
    DrawImageShapeModel* DisplayShapeModel() const { return m_pShapeModel; }
    // (0, 0) when the canvas has no plot.
    QPointF ConvertWidgetPosToProfilePos(const QPointF& pos) const;

signals:
    void SigMousePress(QMouseEvent* pEvent);
    void SigUpdatePosLabel(QPoint point);
    void SigHidePosLabel();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF ModelPos(const QPoint& pos) const;

    QPointer<DrawImageShapeModel> m_pShapeModel; // not owned
    bool m_bEditShapeState = false;
};
