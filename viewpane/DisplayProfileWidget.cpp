/*
 * Shows one profile as separate dots in a Qwt plot, with a label and an orange dot on the point
 * nearest the pointer in x. A new profile is filtered, sorted and stored in two forms: the points
 * as they came, for the curve and the region test, and a list with rising, distinct x for the
 * label's binary search. The stored vectors are guarded by m_mutexData, while plot items are
 * touched only on the widget's own thread, to which UpdateData and ClearData requeue themselves.
 * The label is placed from the axes' current ranges, so each change of data or zoom replots first
 * and refreshes the label afterwards.
 */
#include "DisplayProfileWidget.h"

#include "CustomPlotCanvas.h"
#include "CustomScaleDraw.h"
#include "DrawImageShapeModel.h"

#include <basekit/VeskRaceCheck.h>

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QThread>

#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <algorithm>
#include <cmath>

namespace {

// rgb(), not rgba() with three values: Qt drops such a colour.
const char kDarkLabelStyle[]
    = "#DisplayPos{border:1px solid rgb(213,213,213);font-size:14px;font-family: Microsoft "
      "YaHei;color: rgb(255,255,255);background-color:transparent;}";

// Qwt 6.1 keeps rescale protected; the zoom buttons need it. The wheel is
// left alone while the shape model holds a press, so a drag is never
// zoomed under the user's hand.
class ProfileMagnifier : public QwtPlotMagnifier {
public:
    ProfileMagnifier(QWidget* canvas, CustomPlotCanvas* profileCanvas)
        : QwtPlotMagnifier(canvas)
        , m_canvas(profileCanvas)
    {
    }
    void Rescale(double factor) { rescale(factor); }

protected:
    void widgetWheelEvent(QWheelEvent* event) override
    {
        // Asked at each wheel event, so a shape model set after the magnifier was created is
        // respected too. Without a model the wheel zooms freely.
        DrawImageShapeModel* model = m_canvas != nullptr ? m_canvas->DisplayShapeModel() : nullptr;
        if (model != nullptr && model->IsMousePressed()) {
            return;
        }
        QwtPlotMagnifier::widgetWheelEvent(event);
    }

private:
    CustomPlotCanvas* m_canvas;
};

// A NaN x would break the ordering that the sort and the label's binary searches depend on, so
// such points must be gone before either runs.
bool finitePair(double x, double z)
{
    return std::isfinite(x) && std::isfinite(z);
}

} // namespace

DisplayProfileWidget::DisplayProfileWidget(QWidget* parent)
    : QwtPlot(parent)
{
    setContentsMargins(16, 16, 16, 16);
    setMouseTracking(true);

    m_pCanvas = new CustomPlotCanvas(this);
    m_pCanvas->setContentsMargins(-1, -1, -1, -1);
    m_pCanvas->setMouseTracking(true);
    // The plot deletes its default canvas and adopts this one as a child. The panner and magnifier
    // are later created on the same canvas and go with it.
    setCanvas(m_pCanvas);
    connect(m_pCanvas, &CustomPlotCanvas::SigMousePress, this, &DisplayProfileWidget::SigMousePress);
    connect(m_pCanvas, &CustomPlotCanvas::SigUpdatePosLabel, this, &DisplayProfileWidget::OnUpdatePosLabel);
    connect(m_pCanvas, &CustomPlotCanvas::SigHidePosLabel, this, &DisplayProfileWidget::OnHidePosLabel);

    // Attached items belong to the plot, which deletes them with itself by Qwt's default; the
    // destructor therefore frees none of the items below.
    m_pGrid = new QwtPlotGrid();
    m_pGrid->setPen(Qt::black, 0, Qt::DotLine);
    m_pGrid->attach(this);

    m_pCurve = new QwtPlotCurve(QString());
    m_pCurve->setStyle(QwtPlotCurve::NoCurve);
    m_pCurve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, Qt::NoBrush, QPen(Qt::green), QSize(2, 2)));
    m_pCurve->attach(this);

    // The two filter limits are vertical lines of two points each. They have no samples, and so
    // draw nothing, until UpdateData supplies them.
    for (QwtPlotCurve** line : { &m_pFilterLeftCurve, &m_pFilterRightCurve }) {
        *line = new QwtPlotCurve(QString());
        (*line)->setStyle(QwtPlotCurve::Lines);
        (*line)->setPen(Qt::red, 0, Qt::SolidLine);
        (*line)->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, Qt::NoBrush, QPen(Qt::red), QSize(2, 2)));
        (*line)->attach(this);
    }

    m_pXZeroMarker = new QwtPlotMarker();
    m_pXZeroMarker->setLineStyle(QwtPlotMarker::VLine);
    m_pXZeroMarker->setXValue(0.0);
    m_pXZeroMarker->setLinePen(Qt::black, 0, Qt::SolidLine);
    m_pXZeroMarker->attach(this);
    m_pYZeroMarker = new QwtPlotMarker();
    m_pYZeroMarker->setLineStyle(QwtPlotMarker::HLine);
    m_pYZeroMarker->setYValue(0.0);
    m_pYZeroMarker->setLinePen(Qt::black, 0, Qt::SolidLine);
    m_pYZeroMarker->attach(this);

    m_pXScaleDraw = new CustomScaleDraw();
    m_pXScaleDraw->setTickLabelPosOffset(QPoint(0, -3));
    setAxisScaleDraw(QwtPlot::xBottom, m_pXScaleDraw);
    axisWidget(QwtPlot::xBottom)->setMargin(0);
    m_pYScaleDraw = new CustomScaleDraw();
    m_pYScaleDraw->setTickLabelPosOffset(QPoint(3, -1));
    setAxisScaleDraw(QwtPlot::yLeft, m_pYScaleDraw);
    axisWidget(QwtPlot::yLeft)->setMargin(0);
    plotLayout()->setAlignCanvasToScales(true);

    m_pPosLabel = new QLabel(this);
    m_pPosLabel->hide();
    m_pPosLabel->setObjectName(QStringLiteral("DisplayPos"));
    m_pPosLabel->setStyleSheet(QString::fromLatin1(kDarkLabelStyle));
    // The label lies over the canvas close to the pointer. If it took mouse events, the canvas
    // would stop seeing moves as soon as the pointer crossed it.
    m_pPosLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

DisplayProfileWidget::~DisplayProfileWidget() = default;

void DisplayProfileWidget::UpdateData(const QVector<double>& x, const QVector<double>& z)
{
    if (QThread::currentThread() != thread()) {
        // The vectors go with the queued call; the checker is told of the
        // hand-over Qt orders under its own lock.
        struct Carried {
            QVector<double> x, z;
            VeskRaceCheck::Carried mark;
        };
        // With the widget as context, Qt drops the queued call if the widget is destroyed first.
        // The caller returns before the new profile is shown.
        QMetaObject::invokeMethod(
            this,
            [this, data = Carried { x, z, {} }]() {
                data.mark.take();
                UpdateData(data.x, data.z);
            },
            Qt::QueuedConnection);
        return;
    }
    // Only the common length is read, and a point without a finite x and
    // value has no place on the axes, in the label or in the scales.
    const int n = std::min(x.size(), z.size());
    const double* const inX = x.constData();
    const double* const inZ = z.constData();
    // Differing lengths also take the copying path below, which trims both vectors: 5 x values
    // with 3 z values give at most 3 points.
    bool allFinite = x.size() == z.size();
    for (int i = 0; i < n && allFinite; ++i) {
        allFinite = finitePair(inX[i], inZ[i]);
    }
    // The common case, a whole profile of numbers, shares the caller's data.
    QVector<double> xs = allFinite ? x : QVector<double>();
    QVector<double> zs = allFinite ? z : QVector<double>();
    if (!allFinite) {
        xs.reserve(n);
        zs.reserve(n);
        for (int i = 0; i < n; ++i) {
            if (finitePair(inX[i], inZ[i])) {
                xs.append(inX[i]);
                zs.append(inZ[i]);
            }
        }
    }
    // x -> value, sorted by x, one entry per distinct x, a later point
    // overriding an earlier one. A profile normally runs along x already,
    // so the sort is rarely needed. Read through const pointers: the
    // vectors are shared, and indexing them would check for a detach at
    // every point.
    const int count = xs.size();
    const double* const px = xs.constData();
    const double* const pz = zs.constData();
    QVector<QPointF> sorted(count);
    QPointF* const points = sorted.data();
    bool ascending = true;
    // The range starts at -100 to 100 and is only widened by the data. It serves the length of the
    // filter lines, not the axes directly.
    float zmin = -100.0f;
    float zmax = 100.0f;
    for (int i = 0; i < count; ++i) {
        // The comparison is strict, so equal neighbours such as x = 1, 2, 2 count as out of order
        // and go through the merging below.
        ascending = ascending && (i == 0 || px[i - 1] < px[i]);
        points[i] = QPointF(px[i], pz[i]);
        zmin = std::min(zmin, static_cast<float>(pz[i]));
        zmax = std::max(zmax, static_cast<float>(pz[i]));
    }
    if (!ascending) {
        // Stability keeps points of equal x in the order they arrived, which lets the last one
        // win. (2,10), (1,5), (2,30) sorts to (1,5), (2,10), (2,30) and is merged to (1,5),
        // (2,30).
        std::stable_sort(
            sorted.begin(), sorted.end(), [](const QPointF& l, const QPointF& r) { return l.x() < r.x(); });
        // Compacts in place: kept never runs ahead of i, so no entry is overwritten before it has
        // been read.
        int kept = 0;
        for (int i = 0; i < sorted.size(); ++i) {
            if (kept > 0 && sorted[kept - 1].x() == sorted[i].x()) {
                sorted[kept - 1] = sorted[i];
            } else {
                sorted[kept++] = sorted[i];
            }
        }
        sorted.resize(kept);
    }
    // The curve gets the points in arrival order, including those with a repeated x; only
    // m_vecProfile is reduced to one per x.
    m_pCurve->setSamples(xs, zs);
    const bool empty = xs.isEmpty();
    {
        // Held only while the shared vectors are handed over; the filtering and sorting above do
        // not block readers.
        std::lock_guard<std::mutex> lock(m_mutexData);
        m_vecX = xs;
        m_vecZ = zs;
        m_vecProfile = sorted;
    }
    if (m_pFilterLeftCurve != nullptr && m_pFilterRightCurve != nullptr) {
        if (!m_bDrawFilterRegion) {
            m_pFilterLeftCurve->setSamples(QVector<double>(), QVector<double>());
            m_pFilterRightCurve->setSamples(QVector<double>(), QVector<double>());
        } else if (m_fFilterLeft != 0.0f || m_fFilterRight != 0.0f) {
            // The lines reach 100 beyond the range at both ends: values from 20 to 350 give zmin
            // -100 and zmax 350, so the lines run from -200 to 450.
            const QVector<double> ends = { zmin - 100.0, zmax + 100.0 };
            m_pFilterLeftCurve->setSamples(QVector<double>(2, m_fFilterLeft), ends);
            m_pFilterRightCurve->setSamples(QVector<double>(2, m_fFilterRight), ends);
        }
    }
    // Returning here leaves m_bFirstUpdate set, so the first profile that has points still gets
    // its axes fitted.
    if (empty) {
        HidePosLabel(false);
        replot();
        return;
    }
    // Later profiles do not switch auto scaling back on, so a range the user has zoomed or panned
    // to survives new data.
    if (m_bFirstUpdate) {
        setAxisAutoScale(QwtPlot::xBottom, true);
        setAxisAutoScale(QwtPlot::yLeft, true);
        updateAxes();
    }
    // Must precede the label refresh, which reads the axis ranges and canvas maps that this brings
    // up to date.
    replot();
    m_bFirstUpdate = false;
    // The replot's repaint is still to come and shows the label's
    // highlight as set now: a second replot would only redo the axes.
    RefreshPosLabel(PointerInPlot(), false);
}

void DisplayProfileWidget::ClearData()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, VeskRaceCheck::posted([this]() { ClearData(); }), Qt::QueuedConnection);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutexData);
        // Replaced, never changed in place: a label search may still share
        // the old data on its way out.
        m_vecX = QVector<double>();
        m_vecZ = QVector<double>();
        m_vecProfile = QVector<QPointF>();
    }
    m_pCurve->setSamples(QVector<double>(), QVector<double>());
    // Gives up the user's zoom, so the next profile is fitted to the plot although m_bFirstUpdate
    // is not set again.
    setAxisAutoScale(QwtPlot::xBottom, true);
    setAxisAutoScale(QwtPlot::yLeft, true);
    updateAxes();
    replot();
}

void DisplayProfileWidget::ZoomIn()
{
    // The cast holds because SetImageEditType creates nothing but a ProfileMagnifier here; keep it
    // so. With zoom editing off the pointer is null and the button does nothing.
    auto* magnifier = static_cast<ProfileMagnifier*>(m_pMagnifier);
    if (magnifier == nullptr) {
        return;
    }
    // The factor scales the visible range, so a value below 1 zooms in: a range of 110 becomes
    // 100. The fixed range this sets also ends auto scaling for the profiles that follow.
    magnifier->Rescale(1.0 / 1.1);
    replot();
    UpdatePosLabel(PointerInPlot());
}

void DisplayProfileWidget::ZoomOut()
{
    auto* magnifier = static_cast<ProfileMagnifier*>(m_pMagnifier);
    if (magnifier == nullptr) {
        return;
    }
    // The inverse of ZoomIn's factor, so one step each way returns to the same range.
    magnifier->Rescale(1.1);
    replot();
    UpdatePosLabel(PointerInPlot());
}

// Needs no magnifier, so it works with zoom editing off too. The axes then follow each new profile
// until the next zoom or pan.
void DisplayProfileWidget::ZoomFitSize()
{
    setAxisAutoScale(QwtPlot::xBottom, true);
    setAxisAutoScale(QwtPlot::yLeft, true);
    updateAxes();
    replot();
    UpdatePosLabel(PointerInPlot());
}

// The type is a set of flags, so panning and zooming may be on together. A tool that is already on
// is kept as it is; one whose flag is absent is deleted, which also frees its mouse button for
// other handlers on the canvas.
void DisplayProfileWidget::SetImageEditType(ProfileEditType type)
{
    if (type & PROFILE_EDIT_PAN) {
        if (m_pPanner == nullptr) {
            m_pPanner = new QwtPlotPanner(m_pCanvas);
            m_pPanner->setMouseButton(Qt::LeftButton, Qt::NoModifier);
        }
    } else {
        delete m_pPanner;
        m_pPanner = nullptr;
    }
    if (type & PROFILE_EDIT_ZOOM) {
        if (m_pMagnifier == nullptr) {
            m_pMagnifier = new ProfileMagnifier(m_pCanvas, m_pCanvas);
            m_pMagnifier->setMouseButton(Qt::MiddleButton, Qt::NoModifier);
            m_pMagnifier->setWheelFactor(1.1);
        }
    } else {
        delete m_pMagnifier;
        m_pMagnifier = nullptr;
    }
    m_nImageEditType = type;
}

DisplayProfileWidget::ProfileEditType DisplayProfileWidget::GetImageEditType() const
{
    return m_nImageEditType;
}

void DisplayProfileWidget::SetWidgetColor(const QColor& colour, PlotWidgetColorType role)
{
    QPen pen(colour);
    switch (role) {
    case COLOR_BACKGROUND:
        // name() yields #rrggbb without alpha, so a translucent colour is applied as opaque.
        setStyleSheet(QStringLiteral("background:%1").arg(colour.name()));
        update();
        break;
    case COLOR_TICK:
        m_pXScaleDraw->setTickColor(colour);
        m_pXScaleDraw->setBaseLineColor(colour);
        m_pYScaleDraw->setTickColor(colour);
        m_pYScaleDraw->setBaseLineColor(colour);
        break;
    case COLOR_TICK_LABEL:
        m_pXScaleDraw->setTickLabelColor(colour);
        m_pYScaleDraw->setTickLabelColor(colour);
        break;
    case COLOR_GRID:
        pen.setDashPattern({ 5, 3, 5, 3 });
        m_pGrid->setPen(pen);
        break;
    case COLOR_ZERO_LINE:
        m_pXZeroMarker->setLinePen(pen);
        m_pYZeroMarker->setLinePen(pen);
        break;
    case COLOR_PROFILE_POINT:
        m_pCurve->setPen(pen);
        break;
    default:
        break;
    }
}

void DisplayProfileWidget::SetPosLabelStyle(const QString& styleSheet)
{
    m_pPosLabel->setStyleSheet(styleSheet);
}

// Changes only the unit text of the label, from its next refresh on; no value is converted.
void DisplayProfileWidget::SetUnitSize(bool mm)
{
    m_bUnitMM = mm;
}

void DisplayProfileWidget::SetShowPosLabel(bool show)
{
    m_bShowPosLabel = show;
}

void DisplayProfileWidget::SetDrawFilterRegionEnable(bool enable)
{
    m_bDrawFilterRegion = enable;
}

// The limits are x positions on the bottom axis. They are only stored here, and the lines move
// with the next UpdateData; with both limits 0 it leaves the lines' samples untouched.
void DisplayProfileWidget::SetFilterRegionRange(float left, float right)
{
    m_fFilterLeft = left;
    m_fFilterRight = right;
}

// The model goes to both places: the widget asks it for the cursor, while the magnifier finds it
// through the canvas.
void DisplayProfileWidget::SetDisplayShapeModel(DrawImageShapeModel* model)
{
    m_pShapeModel = model;
    m_pCanvas->SetDisplayShapeModel(model);
}

void DisplayProfileWidget::UpdateMouseCursor()
{
    if (m_pShapeModel == nullptr) {
        return;
    }
    const QCursor cursor = m_pShapeModel->GetMouseCursor();
    // Set on both, since a child widget with a cursor of its own does not take its parent's.
    setCursor(cursor);
    m_pCanvas->setCursor(cursor);
}

// True only if each region holds at least one point; with two regions and points in just one of
// them the answer is false. No regions or no data also give false. It tests the points as they
// came, so those merged out of m_vecProfile by a repeated x count too.
bool DisplayProfileWidget::CheckIsTherePointInRegion(const QList<QRectF>& regions)
{
    if (regions.isEmpty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutexData);
    if (m_vecX.size() != m_vecZ.size() || m_vecX.isEmpty()) {
        return false;
    }
    for (const QRectF& region : regions) {
        bool found = false;
        for (int i = 0; i < m_vecX.size() && !found; ++i) {
            found = region.contains(QPointF(m_vecX[i], m_vecZ[i]));
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

QMap<double, double> DisplayProfileWidget::ProfileMap()
{
    QMap<double, double> map;
    for (const QPointF& p : ProfilePoints()) {
        map.insert(p.x(), p.y());
    }
    return map;
}

// The copy shares its data, so the lock is brief. UpdateData and ClearData replace the member
// instead of editing it, so a caller can go on reading its copy unlocked.
QVector<QPointF> DisplayProfileWidget::ProfilePoints()
{
    std::lock_guard<std::mutex> lock(m_mutexData);
    return m_vecProfile;
}

// The result may lie outside the widget, even with negative coordinates; RefreshPosLabel checks
// for that.
QPoint DisplayProfileWidget::PointerInPlot() const
{
    return mapFromGlobal(QCursor::pos());
}

void DisplayProfileWidget::HidePosLabel()
{
    HidePosLabel(true);
}

// Deleting the highlight curve also detaches it from the plot, but it stays on screen until a
// replot. Pass false when the caller replots itself.
void DisplayProfileWidget::HidePosLabel(bool replotAfter)
{
    if (m_pPosCurve != nullptr) {
        delete m_pPosCurve;
        m_pPosCurve = nullptr;
        if (replotAfter) {
            replot();
        }
    }
    // A label that lies under the pointer stays visible.
    if (m_pPosLabel != nullptr && !m_pPosLabel->geometry().contains(PointerInPlot())) {
        m_pPosLabel->hide();
    }
}

void DisplayProfileWidget::UpdatePosLabel(QPoint point)
{
    RefreshPosLabel(point, true);
}

// Finds the point nearest in x among those within the visible x range, then places label and
// highlight there. The point is in this widget's coordinates.
void DisplayProfileWidget::RefreshPosLabel(QPoint point, bool replotAfter)
{
    if (m_pCanvas == nullptr || !rect().contains(point) || !m_bShowPosLabel || m_pPosLabel == nullptr) {
        HidePosLabel(replotAfter);
        return;
    }
    const QwtScaleMap xMap = canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = canvasMap(QwtPlot::yLeft);
    // The scale maps work in canvas pixels, hence the step from plot to canvas coordinates before
    // the inverse transform.
    double px = xMap.invTransform(m_pCanvas->mapFrom(this, point).x());
    // An inverted axis has its bounds swapped; normalizing keeps minValue the smaller one for the
    // searches.
    const QwtInterval xi = axisInterval(QwtPlot::xBottom).normalized();
    const QVector<QPointF> points = ProfilePoints();
    const auto byX = [](const QPointF& p, double v) { return p.x() < v; };
    // [first, end) are the visible points: with x = 0, 10, 20, 30 and an axis from 5 to 25 it
    // holds 10 and 20. An axis from 12 to 18 leaves it empty, and the label is hidden.
    const auto first = std::lower_bound(points.cbegin(), points.cend(), xi.minValue(), byX);
    const auto end = std::upper_bound(
        points.cbegin(), points.cend(), xi.maxValue(), [](double v, const QPointF& p) { return v < p.x(); });
    if (first == points.cend() || first == end || !std::isfinite(px)) {
        HidePosLabel(replotAfter);
        return;
    }
    // The pointer may be over the scales or beyond the outermost points. With 10 and 20 visible, 2
    // becomes 10 and 28 becomes 20.
    px = std::max(first->x(), std::min((end - 1)->x(), px));
    // The first point at or above px; px lies within the visible keys, so
    // there is one.
    const auto above = std::lower_bound(first, end, px, byX);
    auto nearest = above;
    // Between 10 and 20, a px of 14 picks 10 (distance 4 against 6); at 15 the tie goes to the
    // upper point, 20.
    if (above->x() != px && above != first) {
        const auto below = above - 1;
        if (px - below->x() < above->x() - px) {
            nearest = below;
        }
    }
    const double key = nearest->x();
    const double zv = nearest->y();
    const QwtInterval zi = axisInterval(QwtPlot::yLeft).normalized();
    // Nearness counts in x alone, so the chosen point may be above or below the visible part of
    // the value axis. No other point is tried then.
    if (zv < zi.minValue() || zv > zi.maxValue()) {
        HidePosLabel(replotAfter);
        return;
    }
    const QString unit = m_bUnitMM ? QStringLiteral("mm") : QStringLiteral("um");
    m_pPosLabel->setText(
        QStringLiteral("x:%1(%3)\nvalue:%2(%3)").arg(key, 0, 'g', -1).arg(zv, 0, 'g', -1).arg(unit));
    // Sized to its new text before the width and height are used to choose its side.
    m_pPosLabel->resize(m_pPosLabel->sizeHint());

    const QPoint c = m_pCanvas->mapTo(
        this, QPoint(static_cast<int>(xMap.transform(key)), static_cast<int>(yMap.transform(zv))));
    const int w = m_pPosLabel->width();
    const int h = m_pPosLabel->height();
    // The label goes right of and below the point, and flips where it would not fit. In a plot 600
    // wide, a point at 500 with a label 120 wide gives 625, beyond 599, so it starts at 385.
    // Downwards, 25 pixels at the bottom edge are kept free.
    int lx = c.x() + 5;
    if (lx + w > width() - 1) {
        lx = c.x() + 5 - w;
    }
    int ly = c.y() + 5;
    if (ly + h >= height() - 25) {
        ly = c.y() + 5 - h;
    }
    m_pPosLabel->move(lx, ly);
    m_pPosLabel->show();

    // Created on demand, because HidePosLabel deletes the highlight each time the label has no
    // point to show.
    if (m_pPosCurve == nullptr) {
        m_pPosCurve = new QwtPlotCurve(QString());
        m_pPosCurve->setStyle(QwtPlotCurve::NoCurve);
        const QColor orange(247, 105, 0, 255);
        m_pPosCurve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(orange), QPen(orange), QSize(5, 5)));
        m_pPosCurve->attach(this);
    }
    m_pPosCurve->setSamples(QVector<double> { key }, QVector<double> { zv });
    if (replotAfter) {
        replot();
    }
}

void DisplayProfileWidget::OnUpdatePosLabel(QPoint point)
{
    UpdatePosLabel(point);
}

void DisplayProfileWidget::OnHidePosLabel()
{
    HidePosLabel();
}
