/*
 * Turns mouse, wheel and key input on a plot canvas into calls on a shape model, and draws that
 * model's shapes after the plot. Positions pass through the plot's scale maps on the way. Without
 * a model the press and position signals still go out. A left press also stores the model's edit
 * state, which later moves read to decide whether to pass the event on.
 */
#include "CustomPlotCanvas.h"

#include "DrawImageShapeModel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <qwt_plot.h>
#include <qwt_scale_map.h>

CustomPlotCanvas::CustomPlotCanvas(QwtPlot* plot)
    : QwtPlotCanvas(plot)
{
}

CustomPlotCanvas::~CustomPlotCanvas() = default;

void CustomPlotCanvas::SetDisplayShapeModel(DrawImageShapeModel* model)
{
    // Held through a QPointer, which turns null when the model is destroyed, so the handlers test
    // it on each event.
    m_pShapeModel = model;
}

QPointF CustomPlotCanvas::ConvertWidgetPosToProfilePos(const QPointF& pos) const
{
    const QwtPlot* owner = plot();
    if (owner == nullptr) {
        return QPointF(0, 0);
    }
    // If the bottom map spans 0 to 100 over pixels 0 to 200, x = 50 gives 25.
    return QPointF(owner->canvasMap(QwtPlot::xBottom).invTransform(pos.x()),
        owner->canvasMap(QwtPlot::yLeft).invTransform(pos.y()));
}

QPointF CustomPlotCanvas::ModelPos(const QPoint& pos) const
{
    return ConvertWidgetPosToProfilePos(QPointF(pos));
}

void CustomPlotCanvas::mousePressEvent(QMouseEvent* event)
{
    emit SigMousePress(event);
    if (m_pShapeModel == nullptr) {
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pShapeModel->OnMousePressEvent(ModelPos(event->pos()), 1, 1);
        // Read after the model has handled the press, so that it reflects what the press did.
        m_bEditShapeState = m_pShapeModel->GetEditShapeState();
        QWidget::mousePressEvent(event);
    } else if (event->button() == Qt::RightButton) {
        if (m_pShapeModel->RemoveLastDrawingPolygonVertex()) {
            update();
        }
    }
}

void CustomPlotCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_pShapeModel != nullptr) {
        m_pShapeModel->OnMouseReleaseEvent(ModelPos(event->pos()), 1, 1);
    }
}

void CustomPlotCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QWidget's own handler would call mousePressEvent, and the model would see the second click
    // as another press.
    if (m_pShapeModel != nullptr) {
        m_pShapeModel->OnMouseDoubleClickEvent(ModelPos(event->pos()), 1, 1);
    }
}

void CustomPlotCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // The signal carries parent coordinates: with the canvas at (40, 10), the point (5, 5) goes
    // out as (45, 15).
    emit SigUpdatePosLabel(parentWidget() != nullptr ? mapToParent(event->pos()) : event->pos());
    if (m_pShapeModel == nullptr) {
        return;
    }
    // The cursor shows what is under it after this move, not before.
    m_pShapeModel->OnMouseMoveEvent(ModelPos(event->pos()), 1, 1);
    setCursor(m_pShapeModel->GetMouseCursor());
    if (m_bEditShapeState) {
        QWidget::mouseMoveEvent(event);
    }
}

void CustomPlotCanvas::wheelEvent(QWheelEvent* event)
{
    // While the model reports a pressed mouse the wheel is swallowed and no position goes out.
    if (m_pShapeModel != nullptr && m_pShapeModel->IsMousePressed()) {
        return;
    }
    QWidget::wheelEvent(event);
    const QPoint pos = event->position().toPoint();
    emit SigUpdatePosLabel(parentWidget() != nullptr ? mapToParent(pos) : pos);
}

void CustomPlotCanvas::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete && m_pShapeModel != nullptr) {
        m_pShapeModel->OnDeleteKeyPressed();
        update();
    }
}

void CustomPlotCanvas::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit SigHidePosLabel();
}

// No repaint is scheduled from here: the canvas paints on a replot, a shape
// change or an edit, and stays idle otherwise.
void CustomPlotCanvas::paintEvent(QPaintEvent* event)
{
    QwtPlotCanvas::paintEvent(event);
    if (m_pShapeModel != nullptr) {
        m_pShapeModel->DrawShapes(1, 1);
    }
}
