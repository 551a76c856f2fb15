#pragma once

#include "VeskHistogramRecords.h"

#include <skinkit/CustomMainWindow.h>

#include <QPoint>
#include <QVector>

class CustomPushButton;
class QMouseEvent;
class QRenderWidget;
class SubHistogramPlot;

// The small overlay that stands in for the hidden histogram window while
// the user draws a region on the camera view: it floats over the
// bottom-right corner of the view's preview, shows the same curves, can be
// dragged within the preview and brings the window back with its button.
class VeskHistogramSubWidget : public CustomMainWindow {
    Q_OBJECT
public:
    VeskHistogramSubWidget(QRenderWidget* view, QWidget* parent);

    SubHistogramPlot* plot() const { return m_pPlot; }
    CustomPushButton* unfoldButton() const { return m_pUnfoldBtn; }

    static constexpr int kWidth = 215;
    static constexpr int kHeight = 136;
    // Most steps on the X axis, and the least room between two of its labels.
    static constexpr int kMaxXSteps = 5;
    static constexpr int kLabelGap = 6;

signals:
    void sigShow(bool const& bShow);

public slots:
    void onResize();
    void onHistogramShow(bool const& bShow);
    void onMousePressEvent(QMouseEvent* event);
    void onMouseMoveEvent(QMouseEvent* event);
    void onMouseReleaseEvent(QMouseEvent* event);
    void onButtonClicked();
    void onPlotDataIn(QVector<double> const& vecX, QVector<double> const& vecY, _DataRange_ const& stRange,
        int const& nType, bool const& bvisible, bool const& bIsHistogram);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The view's origin in global coordinates and the preview's inclusive
    // edges within the view; false without a preview.
    bool previewEdges(QPoint& origin, QRect& preview) const;
    void fitXLabels();

    QRenderWidget* const m_pView;
    SubHistogramPlot* m_pPlot = nullptr;
    CustomPushButton* m_pUnfoldBtn = nullptr;
    bool m_bDragging = false;
    QPoint m_lastPos;
    _DataRange_ m_range;
    bool m_bFirstShow = true;
};
