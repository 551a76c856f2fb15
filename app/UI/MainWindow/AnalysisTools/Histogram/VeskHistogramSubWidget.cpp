/*
 * Draws the small floating copy of the histogram curves and keeps it over one view's preview.
 * Curve data comes in through onPlotDataIn, one curve per call, which fills or detaches that
 * curve, thins out the X labels and replots. The plot covers the whole window, so dragging works
 * on the mouse signals the plot passes on, as a press, move and release sequence sharing
 * m_bDragging and m_lastPos. First placement and drag limits both take their edges from
 * previewEdges.
 */
#include "VeskHistogramSubWidget.h"

#include "SubHistogramPlot.h"

#include <QPreviewWidget.h>
#include <QRenderWidget.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomPushButton.h>

#include <qwt_plot_curve.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The overlay's rows by curve; rows 4 to 6 (Y, U, V) have no skin colour
// and draw with an invalid one.
QColor rowColour(int row)
{
    static const char* const keys[] = { "VeskHistogramWidgetColor_Gray", "VeskHistogramWidgetColor_Red",
        "VeskHistogramWidgetColor_Green", "VeskHistogramWidgetColor_Blue" };
    // keys has four entries, so this test also keeps the index inside the array.
    if (row < 0 || row > 3)
        return QColor();
    return Custom::getDataBaseColor(QString::fromLatin1(keys[row])).color();
}

} // namespace

VeskHistogramSubWidget::VeskHistogramSubWidget(QRenderWidget* view, QWidget* parent)
    : CustomMainWindow(parent)
    , m_pView(view)
{
    cSetWindowLever(CustomMainWindow::TopLever);
    cSetBorderWidth(0, Custom::AllEdge);
    cSetTitleVisible(false);
    cSetBackgroundColor(QStringLiteral("DB_COLOR_VeskHistogramSubWidgetColor_Background"));
    setFixedSize(kWidth, kHeight);

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pPlot = new SubHistogramPlot(content);
    m_pPlot->setFixedSize(kWidth, kHeight);
    layout->addWidget(m_pPlot);
    cSetCentralWidget(content);

    // Pen and brush are set once here; onPlotDataIn reads them back from the curve to colour the
    // profile dots.
    for (int row = 0; row < 7; ++row) {
        QwtPlotCurve* curve = m_pPlot->GetPlotCurve(row);
        const QColor colour = rowColour(row);
        curve->setPen(QPen(QBrush(colour), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        curve->setBrush(QBrush(colour, Qt::SolidPattern));
    }

    m_pUnfoldBtn = new CustomPushButton(this);
    m_pUnfoldBtn->setFixedSize(16, 16);
    // The button lies outside the layout: 191 + 16 leaves 8 of the 215 pixels to its right, the
    // same as above it. It overlaps the plot, hence the raise() below.
    m_pUnfoldBtn->move(191, 8);
    m_pUnfoldBtn->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/ic_unfold_normal.png"), Custom::Normal);
    m_pUnfoldBtn->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/ic_unfold_click.png"), Custom::Hover);
    m_pUnfoldBtn->cSetBackgroundImage(QStringLiteral(":/Vesk/btn/ic_unfold_click.png"), Custom::Pressed);
    m_pUnfoldBtn->raise();

    connect(m_pPlot, &SubHistogramPlot::sigMouseMoveEvent, this, &VeskHistogramSubWidget::onMouseMoveEvent);
    connect(m_pPlot, &SubHistogramPlot::sigMousePressEvent, this, &VeskHistogramSubWidget::onMousePressEvent);
    connect(
        m_pPlot, &SubHistogramPlot::sigMouseReleaseEvent, this, &VeskHistogramSubWidget::onMouseReleaseEvent);
    connect(m_pUnfoldBtn, &QPushButton::clicked, this, &VeskHistogramSubWidget::onButtonClicked);
}

bool VeskHistogramSubWidget::previewEdges(QPoint& origin, QRect& preview) const
{
    // Without a view or a preview the two output arguments stay untouched, so callers must test
    // the result first.
    const QPreviewWidget* p = m_pView ? m_pView->previewWidget() : nullptr;
    if (!p)
        return false;
    origin = m_pView->mapToGlobal(QPoint(0, 0));
    preview = p->geometry();
    return true;
}

void VeskHistogramSubWidget::onResize()
{
    QPoint g;
    QRect preview;
    if (!previewEdges(g, preview))
        return;
    // QRect's right and bottom are inclusive, hence width() - 1. With the view at x 100 and
    // preview.right() 799, x is 100 + 799 - 214 - 11 = 674, so the last column is 888, 11 short of
    // the preview's 899.
    move(g.x() + preview.right() - (width() - 1) - 11, g.y() + preview.bottom() - (height() - 1) - 11);
}

void VeskHistogramSubWidget::onHistogramShow(bool const& bShow)
{
    // The flag speaks of the histogram window, and the overlay takes the opposite state.
    setVisible(!bShow);
}

void VeskHistogramSubWidget::onButtonClicked()
{
    hide();
    emit sigShow(false);
}

void VeskHistogramSubWidget::showEvent(QShowEvent* event)
{
    CustomMainWindow::showEvent(event);
    emit sigShow(true);
    // Placed at the first show; later shows leave the overlay where the user dragged it.
    if (m_bFirstShow) {
        m_bFirstShow = false;
        onResize();
    }
}

void VeskHistogramSubWidget::onPlotDataIn(QVector<double> const& vecX, QVector<double> const& vecY,
    _DataRange_ const& stRange, int const& nType, bool const& bvisible, bool const& bIsHistogram)
{
    if (!m_pPlot)
        return;
    QwtPlotCurve* curve = m_pPlot->GetPlotCurve(nType);
    if (bvisible) {
        if (stRange != m_range) {
            m_pPlot->setAxisScale(QwtPlot::xBottom, stRange.lower, stRange.upper);
            m_range = stRange;
        }
        if (curve) {
            curve->attach(m_pPlot);
            // A curve takes as many points as both vectors have.
            const int n = std::min(vecX.size(), vecY.size());
            // setSamples copies the values, so the vectors need not outlive the call.
            curve->setSamples(vecX.constData(), vecY.constData(), n);
            if (bIsHistogram) {
                curve->setStyle(QwtPlotCurve::Lines);
                curve->setSymbol(nullptr);
            } else {
                curve->setStyle(QwtPlotCurve::NoCurve);
                // The curve owns its symbol and deletes the previous one when a new one or null is
                // set.
                curve->setSymbol(
                    new QwtSymbol(QwtSymbol::Ellipse, curve->brush(), curve->pen(), QSize(1, 2)));
            }
        }
    } else if (curve) {
        curve->detach();
    }
    m_pPlot->setAxisAutoScale(QwtPlot::xBottom, true);
    m_pPlot->setAxisAutoScale(QwtPlot::yLeft, true);
    fitXLabels();
    m_pPlot->replot();
}

// The plot is small: at the full plot's count of steps the X labels run into
// each other, and the wider the numbers of a range, the fewer fit.
void VeskHistogramSubWidget::fitXLabels()
{
    const QwtScaleDraw* draw = m_pPlot->axisScaleDraw(QwtPlot::xBottom);
    const QFont font = m_pPlot->axisWidget(QwtPlot::xBottom)->font();
    // Tries 5 steps down to 2. updateAxes has to run in each round, because it rebuilds the scale
    // division that the ticks are read from.
    for (int steps = kMaxXSteps; steps > 1; --steps) {
        m_pPlot->setAxisMaxMajor(QwtPlot::xBottom, steps);
        m_pPlot->updateAxes();
        const QList<double> ticks = m_pPlot->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick);
        bool apart = true;
        for (int i = 1; i < ticks.size() && apart; ++i)
            apart = draw->boundingLabelRect(font, ticks.at(i - 1)).right() + kLabelGap
                < draw->boundingLabelRect(font, ticks.at(i)).left();
        if (apart)
            return;
    }
    // A single step is taken without a check, as the last resort.
    m_pPlot->setAxisMaxMajor(QwtPlot::xBottom, 1);
    m_pPlot->updateAxes();
}

void VeskHistogramSubWidget::onMousePressEvent(QMouseEvent* event)
{
    if (!event)
        return;
    m_bDragging = true;
    // Global coordinates, because the window moves under the cursor and local positions would
    // shift with it.
    m_lastPos = event->globalPos();
}

void VeskHistogramSubWidget::onMouseMoveEvent(QMouseEvent* event)
{
    if (!event || !m_bDragging || event->buttons() != Qt::LeftButton)
        return;
    const QPoint now = event->globalPos();
    // m_lastPos stays as it is here, so small moves add up until they pass the drag distance.
    if ((now - m_lastPos).manhattanLength() <= QApplication::startDragDistance())
        return;
    QPoint target = pos() + (now - m_lastPos);
    QPoint g;
    QRect preview;
    if (previewEdges(g, preview)) {
        const int minX = g.x() + preview.left() + 10;
        const int maxX = g.x() + preview.right() - (width() - 1) - 10;
        const int minY = g.y() + preview.top() + 10;
        const int maxY = g.y() + preview.bottom() - (height() - 1) - 10;
        // The lower limit is applied last and wins when the preview is smaller than the overlay:
        // limits of 10 and -25 give 10.
        target.setX(std::max(std::min(target.x(), maxX), minX));
        target.setY(std::max(std::min(target.y(), maxY), minY));
    }
    move(target);
    m_lastPos = now;
}

void VeskHistogramSubWidget::onMouseReleaseEvent(QMouseEvent* /*event*/)
{
    m_bDragging = false;
}
