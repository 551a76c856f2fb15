// The profile shapes' set-up, store and geometry: the store operations of
// each kind, the conversions between axis units and canvas pixels, the
// static shape arithmetic and the hit tests.

#include "DrawImageShapeModel.h"

#include "DrawImageShapeModelPrivate.h"

#include <basekit/VeskRaceCheck.h>

#include <QLineF>
#include <QThread>
#include <QWidget>

#include <qwt_interval.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include <cmath>

namespace {

// A grid or arc of more items than this is not a picture anybody reads; it
// is refused rather than allocated.
constexpr qint64 kMaxItems = 65536;

// Copies group by group through ownCopy. A plain QMap copy is implicitly shared, and so are the
// vectors in it, so assigning the map would leave reader and store on the same buffers.
template <typename T> QMap<int, QVector<T>> ownMap(const QMap<int, QVector<T>>& map)
{
    QMap<int, QVector<T>> copy;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        copy.insert(it.key(), ownCopy(it.value()));
    }
    return copy;
}

// Appends one record at a time, so the stored vector keeps a buffer of its own instead of taking
// over the one behind the caller's vector.
template <typename T> void appendAll(QVector<T>& stored, const QVector<T>& shapes)
{
    for (const T& shape : shapes) {
        stored.append(shape);
    }
}

// Raises the end angle by full turns until it is not below the start, so an arc runs upwards from
// start to end: 350 to 10 becomes 350 to 370, a span of 20 degrees. An end already at or above the
// start stays as it is, even if it is more than a turn ahead.
void normaliseArcEnd(CircleArrayShape& shape)
{
    // An infinite or NaN angle has no matching turn. The record is stored unchanged, and
    // CalcCircleBorderRects later produces no cells for it.
    if (!std::isfinite(shape.fStartAngle) || !std::isfinite(shape.fEndAngle)) {
        return;
    }
    // Adding 360 one step at a time never ends where 360 is lost in the
    // rounding of large angles, so large gaps are closed in one step.
    const double gap = static_cast<double>(shape.fStartAngle) - shape.fEndAngle;
    // For example, start 720010 and end 0 leave a gap of 720010; divided by 360 and rounded up
    // that is 2001 turns, so the end becomes 720360.
    if (gap > 360.0 * 1000.0) {
        const float end = static_cast<float>(shape.fEndAngle + std::ceil(gap / 360.0) * 360.0);
        // Rounding the sum to float can land just under the start; the clamp keeps the end from
        // falling below it.
        shape.fEndAngle = end < shape.fStartAngle ? shape.fStartAngle : end;
        return;
    }
    while (shape.fEndAngle < shape.fStartAngle) {
        shape.fEndAngle += 360.0f;
    }
}

} // namespace

// The model has no parent, so it belongs to the thread that creates it. UpdateDisplay posts
// repaints to that thread, which therefore has to be the GUI thread.
DrawImageShapeModel::DrawImageShapeModel()
    : QObject(nullptr)
{
    // The delete-rectangle report crosses queued connections of the owner.
    qRegisterMetaType<QMap<int, QVector<int>>>("QMap<int,QVector<int> >");
    // Gives the drawing records defined, empty geometry before the first drag writes to them.
    m_rectDrawing.dX = m_rectDrawing.dY = m_rectDrawing.dWidth = m_rectDrawing.dHeight = 0.0;
    m_circleDrawing.fRadius = 0.0f;
}

// The draw object is not owned: one member is a plain pointer and the other a QPointer, and
// neither deletes it.
DrawImageShapeModel::~DrawImageShapeModel() = default;

// Set-up.

void DrawImageShapeModel::SetDrawObject(QPaintDevice* device)
{
    // Plot only compares this pointer with the live widget and does not dereference it, since a
    // plain pointer cannot tell that the device has been destroyed.
    m_pDrawObject = device;
    // Null for a device that is not a widget, such as an image; Plot then finds no canvas and the
    // conversions fall back to zero.
    m_drawWidget = dynamic_cast<QWidget*>(device);
}

void DrawImageShapeModel::SetCurrentEditType(int editType)
{
    // The field is atomic because MarkReplaced reads it on whichever thread calls the store. The
    // selections are not reset here.
    m_nCurrentEditType = editType;
}

int DrawImageShapeModel::GetCurrentEditType() const
{
    return m_nCurrentEditType;
}

void DrawImageShapeModel::SetDrawPolygonMaxPointNum(int count)
{
    m_nDrawPolygonMaxPointNum = count;
}

void DrawImageShapeModel::UpdateDisplay()
{
    // The widget is tested when the repaint runs, not when it is asked for, so a canvas destroyed
    // while the call was queued is noticed. QWidget::update only schedules painting, so several
    // requests in a row can end in one paint event.
    const auto repaint = [this]() {
        if (m_drawWidget) {
            m_drawWidget->update();
        }
    };
    if (QThread::currentThread() == thread()) {
        repaint();
    } else {
        // QWidget::update may only be called on the GUI thread. With the model as context object,
        // Qt discards the queued call if the model is destroyed first.
        QMetaObject::invokeMethod(this, VeskRaceCheck::posted(repaint), Qt::QueuedConnection);
    }
}

// Every change asks for one repaint: the canvas no longer repaints on its
// own, so a change kept back by a false flag would stay unseen.
void DrawImageShapeModel::StoreChanged(bool)
{
    // The store operations call this after their locked block has ended, so the mutex is not held
    // while the repaint is requested.
    UpdateDisplay();
}

// The selections are indices into the current group, so replacing another group leaves them valid
// and raises nothing. Bits accumulate until they are consumed: replacing rectangles and then
// circles leaves 1 | 2 = 3.
void DrawImageShapeModel::MarkReplaced(int kinds, int nEditType)
{
    if (nEditType == m_nCurrentEditType) {
        m_nReplacedKinds.fetch_or(kinds);
    }
}

void DrawImageShapeModel::DropReplacedSelections()
{
    // Reading and zeroing in one atomic step means that a flag raised meanwhile by another thread
    // is either taken now or kept for the next call. The resets below write unlocked editing
    // fields, so this has to run on the GUI thread.
    const int kinds = m_nReplacedKinds.exchange(0);
    if (kinds & kRectKind) {
        ResetRectSelection();
    }
    if (kinds & kCircleKind) {
        ResetCircleSelection();
    }
    if (kinds & kPolygonKind) {
        ResetPolygonSelection();
    }
}

// Index -1 stands for no rectangle, and position 0 is what the hit test returns for a miss. The
// press geometry in m_rectPressRect is left alone, so it means something only while
// m_bRectSelected is set.
void DrawImageShapeModel::ResetRectSelection()
{
    m_nFocusRectIndex = m_nPressRectIndex = -1;
    m_nFocusRectPos = m_nPressRectPos = 0;
    m_bRectSelected = false;
}

void DrawImageShapeModel::ResetCircleSelection()
{
    m_nFocusCircleIndex = m_nPressCircleIndex = -1;
    m_nFocusCirclePos = m_nPressCirclePos = 0;
    m_bCircleSelected = false;
}

void DrawImageShapeModel::ResetPolygonSelection()
{
    m_nFocusPolygonIndex = m_nPressPolygonIndex = -1;
    m_nFocusPolygonPos = m_nPressPolygonPos = 0;
    // A polygon selection also remembers a single vertex, which has to go too: the replacing
    // polygon may have fewer vertices.
    m_nFocusPolygonPointIndex = m_nPressPolygonPointIndex = -1;
    m_bPolygonSelected = false;
}

// Store.

#define VIEWPANE_LOCKED std::lock_guard<std::mutex> lock(m_mutexShape)

void DrawImageShapeModel::AddPoint(const PointShape& shape, bool update, int nEditType)
{
    {
        // The inner block bounds the lock, here and in the other writers. StoreChanged follows
        // once the mutex is free.
        VIEWPANE_LOCKED;
        // QMap's operator[] creates an empty group for an edit type not used before, so no group
        // has to be set up first.
        m_mapPoints[nEditType].append(shape);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::AddPoints(const QVector<PointShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        appendAll(m_mapPoints[nEditType], shapes);
    }
    StoreChanged(update);
}

// Replaces the whole group. No replaced flag is raised, because only rectangles, circles and
// polygons have a selection that could go stale.
void DrawImageShapeModel::SetPoints(const QVector<PointShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapPoints[nEditType] = ownCopy(shapes);
    }
    StoreChanged(update);
}

// Overwrites whatever out held. Asking for an unknown group yields an empty vector and also
// inserts that group into the map, so even this read has to hold the lock.
void DrawImageShapeModel::GetPoints(QVector<PointShape>& out, int nEditType)
{
    VIEWPANE_LOCKED;
    out = ownCopy(m_mapPoints[nEditType]);
}

void DrawImageShapeModel::ClearPoints(int nEditType)
{
    {
        VIEWPANE_LOCKED;
        // The key stays in the map with an empty vector.
        m_mapPoints[nEditType].clear();
    }
    StoreChanged(true);
}

// The cloud has its own map beside the ordinary points: SetPoints, ClearPoints and ClearShapes
// leave it untouched, so it stays until it is set again or ClearPointCloud is called.
void DrawImageShapeModel::SetPointClout(const QVector<PointShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapPointCloud[nEditType] = ownCopy(shapes);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::ClearPointCloud(int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapPointCloud[nEditType].clear();
    }
    StoreChanged(true);
}

// Appending puts the new circle last, so the indices held by a selection still name the same
// circles and no flag is needed. AddRect and AddPolygon rely on the same rule.
void DrawImageShapeModel::AddCircle(const CircleShape& shape, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapCircles[nEditType].append(shape);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::AddCircles(const QVector<CircleShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        appendAll(m_mapCircles[nEditType], shapes);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::SetCircles(const QVector<CircleShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapCircles[nEditType] = ownCopy(shapes);
    }
    // The old indices may now name other circles or none. The flag goes up before the repaint is
    // requested, so the paint that follows can already drop the selection.
    MarkReplaced(kCircleKind, nEditType);
    StoreChanged(update);
}

void DrawImageShapeModel::GetCircles(QVector<CircleShape>& out, int nEditType)
{
    VIEWPANE_LOCKED;
    out = ownCopy(m_mapCircles[nEditType]);
}

void DrawImageShapeModel::ClearCircles(int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapCircles[nEditType].clear();
    }
    MarkReplaced(kCircleKind, nEditType);
    StoreChanged(true);
}

void DrawImageShapeModel::AddArrayCircle(const CircleArrayShape& shape, bool update, int nEditType)
{
    // The caller's record is const, so the end angle is adjusted in a copy, and before the lock is
    // taken.
    CircleArrayShape stored = shape;
    normaliseArcEnd(stored);
    {
        VIEWPANE_LOCKED;
        m_mapArrayCircles[nEditType].append(stored);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::AddArrayCircles(const QVector<CircleArrayShape>& shapes, bool update, int nEditType)
{
    // Copying and normalising the whole batch outside the lock keeps other threads waiting only
    // for the append.
    QVector<CircleArrayShape> stored = ownCopy(shapes);
    for (CircleArrayShape& s : stored) {
        normaliseArcEnd(s);
    }
    {
        VIEWPANE_LOCKED;
        appendAll(m_mapArrayCircles[nEditType], stored);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::SetArrayCircles(const QVector<CircleArrayShape>& shapes, bool update, int nEditType)
{
    QVector<CircleArrayShape> stored = ownCopy(shapes);
    for (CircleArrayShape& s : stored) {
        normaliseArcEnd(s);
    }
    {
        VIEWPANE_LOCKED;
        // Plain assignment is enough here: stored is already a private copy, and its local handle
        // is gone when the method returns.
        m_mapArrayCircles[nEditType] = stored;
    }
    StoreChanged(update);
}

void DrawImageShapeModel::GetArrayCircles(QVector<CircleArrayShape>& out, int nEditType)
{
    VIEWPANE_LOCKED;
    out = ownCopy(m_mapArrayCircles[nEditType]);
}

void DrawImageShapeModel::ClearArrayCircles(int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapArrayCircles[nEditType].clear();
    }
    StoreChanged(true);
}

void DrawImageShapeModel::AddLine(const LineShape& shape, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapLines[nEditType].append(shape);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::AddLines(const QVector<LineShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        appendAll(m_mapLines[nEditType], shapes);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::SetLines(const QVector<LineShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapLines[nEditType] = ownCopy(shapes);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::GetLines(QVector<LineShape>& out, int nEditType)
{
    VIEWPANE_LOCKED;
    out = ownCopy(m_mapLines[nEditType]);
}

void DrawImageShapeModel::ClearLines(int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapLines[nEditType].clear();
    }
    StoreChanged(true);
}

void DrawImageShapeModel::AddPolygon(const PolygonShape& shape, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapPolygons[nEditType].append(shape);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::AddPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        appendAll(m_mapPolygons[nEditType], shapes);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::SetPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapPolygons[nEditType] = ownCopy(shapes);
    }
    MarkReplaced(kPolygonKind, nEditType);
    StoreChanged(update);
}

void DrawImageShapeModel::GetPolygons(QVector<PolygonShape>& out, int nEditType)
{
    VIEWPANE_LOCKED;
    out = ownCopy(m_mapPolygons[nEditType]);
}

void DrawImageShapeModel::ClearPolygons(int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapPolygons[nEditType].clear();
    }
    // Clearing strands a selected polygon just as replacing does, so the flag is raised here as
    // well.
    MarkReplaced(kPolygonKind, nEditType);
    StoreChanged(true);
}

void DrawImageShapeModel::AddRect(const RectShape& shape, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapRects[nEditType].append(shape);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::AddRects(const QVector<RectShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        appendAll(m_mapRects[nEditType], shapes);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::SetRects(const QVector<RectShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapRects[nEditType] = ownCopy(shapes);
    }
    MarkReplaced(kRectKind, nEditType);
    StoreChanged(update);
}

void DrawImageShapeModel::GetRects(QVector<RectShape>& out, int nEditType)
{
    VIEWPANE_LOCKED;
    out = ownCopy(m_mapRects[nEditType]);
}

void DrawImageShapeModel::ClearRects(int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapRects[nEditType].clear();
    }
    MarkReplaced(kRectKind, nEditType);
    StoreChanged(true);
}

void DrawImageShapeModel::UpdateRect(int id, const RectShape& rect, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        QVector<RectShape>& rects = m_mapRects[nEditType];
        // The loop does not stop at the first match, so rectangles sharing an id are all updated.
        // With no match nothing is stored, yet a repaint is still requested. Positions in the
        // vector do not change, so selections stay valid.
        for (RectShape& r : rects) {
            if (r.nDrawID == id) {
                r = rect;
                // The assignment above also copied rect's own id. Updating id 7 with a record
                // whose nDrawID is -1 must leave 7, or the next update by id would miss it.
                r.nDrawID = id;
            }
        }
    }
    StoreChanged(update);
}

// The grid is stored as given, without checks; CalcRectInsideRects is where unusable counts and
// sizes are turned away.
void DrawImageShapeModel::AddArrayRect(const RectArrayShape& shape, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapArrayRects[nEditType].append(shape);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::AddArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        appendAll(m_mapArrayRects[nEditType], shapes);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::SetArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapArrayRects[nEditType] = ownCopy(shapes);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::GetArrayRects(QVector<RectArrayShape>& out, int nEditType)
{
    VIEWPANE_LOCKED;
    out = ownCopy(m_mapArrayRects[nEditType]);
}

void DrawImageShapeModel::ClearArrayRects(int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapArrayRects[nEditType].clear();
    }
    StoreChanged(true);
}

void DrawImageShapeModel::AddAnnulus(const AnnulusShape& shape, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapAnnuluses[nEditType].append(shape);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::AddAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        appendAll(m_mapAnnuluses[nEditType], shapes);
    }
    StoreChanged(update);
}

// Annuluses have no clear operation of their own: passing an empty vector here empties the group,
// as does ClearShapes.
void DrawImageShapeModel::SetAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapAnnuluses[nEditType] = ownCopy(shapes);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::GetAnnuluses(QVector<AnnulusShape>& out, int nEditType)
{
    VIEWPANE_LOCKED;
    out = ownCopy(m_mapAnnuluses[nEditType]);
}

void DrawImageShapeModel::AddString(const StringShape& shape, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapStrings[nEditType].append(shape);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::SetStrings(const QVector<StringShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapStrings[nEditType] = ownCopy(shapes);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::ClearStrings(int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapStrings[nEditType].clear();
    }
    StoreChanged(true);
}

void DrawImageShapeModel::ClearShapes(bool update, int nEditType)
{
    {
        // One lock spans all the clears, so a snapshot taken on another thread sees the group
        // either before or after, not half emptied.
        VIEWPANE_LOCKED;
        m_mapStrings[nEditType].clear();
        m_mapPoints[nEditType].clear();
        m_mapCircles[nEditType].clear();
        m_mapArrayCircles[nEditType].clear();
        m_mapLines[nEditType].clear();
        m_mapPolygons[nEditType].clear();
        m_mapRects[nEditType].clear();
        m_mapAnnuluses[nEditType].clear();
        m_mapArrayRects[nEditType].clear();
    }
    MarkReplaced(kRectKind | kCircleKind | kPolygonKind, nEditType);
    StoreChanged(update);
}

// All ten maps are copied under one lock, so the snapshot is consistent across kinds. It holds
// every edit type, not just the current one, so its cost grows with the whole store and writers
// wait meanwhile.
DrawImageShapeModel::ShapeMaps DrawImageShapeModel::TakeShapeMaps()
{
    VIEWPANE_LOCKED;
    ShapeMaps maps;
    maps.strings = ownMap(m_mapStrings);
    maps.points = ownMap(m_mapPoints);
    maps.pointCloud = ownMap(m_mapPointCloud);
    maps.lines = ownMap(m_mapLines);
    maps.circles = ownMap(m_mapCircles);
    maps.arrayCircles = ownMap(m_mapArrayCircles);
    maps.rects = ownMap(m_mapRects);
    maps.arrayRects = ownMap(m_mapArrayRects);
    maps.polygons = ownMap(m_mapPolygons);
    maps.annuluses = ownMap(m_mapAnnuluses);
    return maps;
}

#undef VIEWPANE_LOCKED

// Conversions.

QwtPlot* DrawImageShapeModel::Plot() const
{
    // The QPointer reads null once the widget is destroyed, and the cast gives null for a widget
    // of another class, so both cases end in the null return below.
    auto* canvas = qobject_cast<QwtPlotCanvas*>(m_drawWidget.data());
    if (canvas == nullptr || static_cast<QPaintDevice*>(canvas) != m_pDrawObject) {
        return nullptr;
    }
    return canvas->plot();
}

bool DrawImageShapeModel::CanPaint() const
{
    return Plot() != nullptr;
}

// Keeps fractions of a pixel, unlike GetVirtualPointPos. The (0, 0) returned without a plot is
// also a valid pixel, so a caller that must tell the two apart needs GetVirtualPointPos or
// CanPaint.
QPointF DrawImageShapeModel::ConvertProfilePosToWidgetPos(const QPointF& p)
{
    QwtPlot* plot = Plot();
    if (plot == nullptr) {
        return QPointF(0, 0);
    }
    return QPointF(
        plot->canvasMap(QwtPlot::xBottom).transform(p.x()), plot->canvasMap(QwtPlot::yLeft).transform(p.y()));
}

QPointF DrawImageShapeModel::ConvertWidgetPosToProfilePos(const QPointF& p)
{
    QwtPlot* plot = Plot();
    if (plot == nullptr) {
        return QPointF(0, 0);
    }
    return QPointF(plot->canvasMap(QwtPlot::xBottom).invTransform(p.x()),
        plot->canvasMap(QwtPlot::yLeft).invTransform(p.y()));
}

// The two scale arguments are ignored; the canvas maps already carry the zoom. On failure
// widgetPos is zeroed if there is no plot but left unchanged if the position is rejected, so
// callers must test the result.
bool DrawImageShapeModel::GetVirtualPointPos(const QPointF& profilePos, QPointF& widgetPos, float, float)
{
    QwtPlot* plot = Plot();
    if (plot == nullptr) {
        widgetPos = QPointF(0, 0);
        return false;
    }
    const double x = plot->canvasMap(QwtPlot::xBottom).transform(profilePos.x());
    const double y = plot->canvasMap(QwtPlot::yLeft).transform(profilePos.y());
    // This has to come before the casts: converting a NaN or an out-of-range double to int is
    // undefined behaviour.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxPixel || std::fabs(y) > kMaxPixel) {
        return false;
    }
    // The casts cut towards zero: 12.9 becomes 12 and -0.5 becomes 0.
    widgetPos = QPointF(static_cast<int>(x), static_cast<int>(y));
    return true;
}

QRectF DrawImageShapeModel::ConvertWidgetRectToProfileRect(const QRectF& r)
{
    const QPointF a = ConvertWidgetPosToProfilePos(QPointF(r.x(), r.y()));
    const QPointF b = ConvertWidgetPosToProfilePos(QPointF(r.x() + r.width(), r.y() + r.height()));
    // Pixel y grows downwards while profile values normally grow upwards, so the second corner
    // usually has the smaller y. Normalising swaps the edges to give a positive height.
    return QRectF(a, b).normalized();
}

// Scales a pixel length by the average units per pixel over each whole axis: with 0 to 100 across
// 500 pixels, a length of 10 gives 2 units. This holds at every position only on a linear axis.
// The outputs are written only on success, so callers have to preset them.
void DrawImageShapeModel::ConvertWidgetLengthToProfileLength(int length, float* dx, float* dy)
{
    QwtPlot* plot = Plot();
    if (plot == nullptr || dx == nullptr || dy == nullptr) {
        return;
    }
    const QwtInterval X = plot->axisInterval(QwtPlot::xBottom);
    const QwtInterval Y = plot->axisInterval(QwtPlot::yLeft);
    QPointF p0;
    QPointF p1;
    if (!GetVirtualPointPos(QPointF(X.minValue(), Y.minValue()), p0, 1, 1)
        || !GetVirtualPointPos(QPointF(X.maxValue(), Y.maxValue()), p1, 1, 1)) {
        return;
    }
    const int spanX = static_cast<int>(p1.x() - p0.x());
    // Subtracted the other way round from spanX, because the axis maximum lies at the smaller
    // pixel y.
    const int spanY = static_cast<int>(p0.y() - p1.y());
    // A collapsed canvas has no pixel scale.
    if (spanX == 0 || spanY == 0) {
        return;
    }
    *dx = static_cast<float>((X.maxValue() - X.minValue()) * length / spanX);
    *dy = static_cast<float>((Y.maxValue() - Y.minValue()) * length / spanY);
}

QRectF DrawImageShapeModel::GenerateProfileRectByProfileCenterPosAndAbstractLength(
    const QPointF& centre, int length)
{
    // These zeros remain if the conversion fails, and the result is then an empty rectangle at
    // centre. On an axis that runs backwards the size can come out negative, which is why the
    // polygon hit test normalises it.
    float dx = 0.0f;
    float dy = 0.0f;
    ConvertWidgetLengthToProfileLength(length, &dx, &dy);
    return QRectF(centre.x() - dx * 0.5, centre.y() - dy * 0.5, dx, dy);
}

// Static helpers.

QPointF DrawImageShapeModel::GetRotatePoint(const QPointF& centre, const QPointF& point, float angle)
{
    // Returns the point untouched, whereas the path below rounds its result to float.
    if (angle == 0.0f) {
        return point;
    }
    const float t = angle / kDegPerRad;
    const float dx = static_cast<float>(point.x() - centre.x());
    const float dy = static_cast<float>(point.y() - centre.y());
    const float c = std::cos(t);
    const float s = std::sin(t);
    // With y pointing down, a positive angle turns clockwise on screen: (10, 0) about the origin
    // by 90 degrees goes to about (0, 10).
    return QPointF(
        static_cast<float>(centre.x() + dx * c - dy * s), static_cast<float>(centre.y() + dx * s + dy * c));
}

QRectF DrawImageShapeModel::GetArcPointRect(const QPointF& centre, float radius, float angle, int w, int h)
{
    // The negated angle makes the arc run anticlockwise where y points down: radius 10 at 90
    // degrees lies 10 above the centre.
    const QPointF p = GetRotatePoint(centre, QPointF(centre.x() + radius, centre.y()), -angle);
    // The halves are integer divisions, so a width of 5 puts the left edge 2 before the point and
    // the right edge 3 after it.
    return QRectF(p.x() - w / 2, p.y() - h / 2, w, h);
}

QRectF DrawImageShapeModel::NormalizeRect(const QRectF& r, int w, int h)
{
    // An empty image has no fractions to express; this avoids dividing by zero.
    if (w <= 0 || h <= 0) {
        return QRectF();
    }
    return QRectF(r.x() / w, r.y() / h, r.width() / w, r.height() / h);
}

QRect DrawImageShapeModel::UnnormalizeRect(const QRectF& r, int w, int h)
{
    // Position and size are converted separately, so the right edge can differ by a pixel from
    // converting that edge directly.
    return QRect(toInt(w * r.x()), toInt(h * r.y()), toInt(w * r.width()), toInt(h * r.height()));
}

QPointF DrawImageShapeModel::NormalizePoint(const QPointF& p, int w, int h)
{
    if (w <= 0 || h <= 0) {
        return QPointF(0, 0);
    }
    return QPointF(p.x() / w, p.y() / h);
}

QRectF DrawImageShapeModel::GenerateRectByCenter(const QPointF& c, int size, float sx, float sy)
{
    if (sx <= 0.0f || sy <= 0.0f) {
        return QRectF();
    }
    // Dividing by the scale keeps the box the same size once drawn scaled: size 10 at scale 2
    // gives 5 units.
    const float w = static_cast<float>(size / sx);
    const float h = static_cast<float>(size / sy);
    return QRectF(c.x() - w * 0.5, c.y() - h * 0.5, w, h);
}

void DrawImageShapeModel::GenerateRectCornerRects(const QRectF& r, QVector<QRectF>& out, float sx, float sy)
{
    // Goes round from (x, y) by way of (x + width, y). The boxes are added behind what out already
    // holds; a scale of zero or less still adds four, all empty, so positions keep their meaning.
    out.append(GenerateRectByCenter(QPointF(r.x(), r.y()), 10, sx, sy));
    out.append(GenerateRectByCenter(QPointF(r.x() + r.width(), r.y()), 10, sx, sy));
    out.append(GenerateRectByCenter(QPointF(r.x() + r.width(), r.y() + r.height()), 10, sx, sy));
    out.append(GenerateRectByCenter(QPointF(r.x(), r.y() + r.height()), 10, sx, sy));
}

void DrawImageShapeModel::CalcRectInsideRects(const RectArrayShape& a, int W, int H, QVector<QRectF>& out)
{
    if (W < 1 || H < 1 || a.nColumns < 1 || a.nRows < 1) {
        return;
    }
    // The outer rectangle is held in fractions of W and H. Cells are worked out in whole pixels
    // and turned back into fractions when they are appended.
    const QRect r = UnnormalizeRect(QRectF(a.dX, a.dY, a.dWidth, a.dHeight), W, H);
    if (r.width() <= 0 || r.height() <= 0) {
        return;
    }
    // 64-bit: the counts and gaps are the caller's ints.
    const auto cells = [](qint64 length, qint64 count, qint64 gap, qint64& size) {
        // Length 100, count 3 and gap 5 give (100 - 10) / 3 = 30, and the count derived again from
        // that size is 70 / 35 + 1 = 3. If the gaps leave no room, as with length 10, count 3 and
        // gap 10, one cell takes the full length.
        size = (length - (count - 1) * gap) / count;
        if (size <= 0) {
            size = length;
        }
        // The sum is zero when a negative gap cancels the size, as with length 100 and gap -100;
        // one cell is returned instead of dividing by zero.
        return gap + size == 0 ? qint64(1) : (length - size) / (gap + size) + 1;
    };
    qint64 cw = 0;
    qint64 ch = 0;
    const qint64 nc = cells(r.width(), a.nColumns, a.nColumnGap, cw);
    const qint64 nr = cells(r.height(), a.nRows, a.nRowGap, ch);
    // Checked before the first append, so a refused grid leaves out as it was.
    if (nc < 1 || nr < 1 || nc * nr > kMaxItems) {
        return;
    }
    // Cells come out column by column: the cell in column i and row j is the (i * nr + j)th added,
    // counting from 0.
    for (qint64 i = 0; i < nc; ++i) {
        for (qint64 j = 0; j < nr; ++j) {
            out.append(QRectF(a.dX + static_cast<double>(i * (cw + a.nColumnGap)) / W,
                a.dY + static_cast<double>(j * (ch + a.nRowGap)) / H, static_cast<double>(cw) / W,
                static_cast<double>(ch) / H));
        }
    }
}

void DrawImageShapeModel::CalcCircleBorderRects(const CircleArrayShape& a, int W, int H, QVector<QRectF>& out)
{
    const int n = a.nElementCount;
    if (W <= 0 || H <= 0 || a.nElementWidth <= 0 || a.nElementHeight <= 0 || n <= 0 || n > kMaxItems) {
        return;
    }
    if (!std::isfinite(a.dCenterX) || !std::isfinite(a.dCenterY) || !std::isfinite(a.fRadius)
        || !std::isfinite(a.fStartAngle) || !std::isfinite(a.fEndAngle)) {
        return;
    }
    const float s0 = a.fStartAngle / kDegPerRad;
    // A single element keeps step 0 and sits at the start angle, and the division by n - 1 is
    // skipped.
    float m = 0.0f;
    if (n > 1) {
        // n elements have n - 1 gaps between them, so the first lies on the start angle and the
        // last on the end angle.
        m = (a.fEndAngle / kDegPerRad - s0) / static_cast<float>(n - 1);
        const double span = static_cast<double>(a.fEndAngle) - a.fStartAngle;
        const double k = std::trunc(span);
        const double rest = std::fmod(k, 360.0);
        if (std::fabs(span) > 3.1415925 && (k == 0.0 || rest != 0.0)) {
            // The step is taken again from the span in whole degrees, less any full turns: 0 to
            // 450 with 4 elements leaves 90, so 30 degrees apart. An exact full turn keeps the
            // step above: 0 to 360 with 5 elements steps by 90, and the last lands on the first.
            m = static_cast<float>(rest / (n - 1) / static_cast<double>(kDegPerRad));
        }
    }
    const int iw = a.nElementWidth;
    const int ih = a.nElementHeight;
    for (int i = 0; i < n; ++i) {
        // Negated so that growing angles run anticlockwise in image coordinates, where y points
        // down.
        const float phi = -(s0 + static_cast<float>(i) * m);
        // The radius is a fraction of W in both directions, which keeps the circle round in
        // pixels: with W 200, H 100 and radius 0.25 it is 50 pixels across and down. Only the
        // centre's y is scaled by H.
        const double cx = W * a.dCenterX + std::cos(phi) * W * a.fRadius;
        const double cy = H * a.dCenterY + std::sin(phi) * W * a.fRadius;
        const QRectF cell(
            (cx - iw / 2) / W, (cy - ih / 2) / H, static_cast<double>(iw) / W, static_cast<double>(ih) / H);
        if (cell.width() > 0 && cell.height() > 0) {
            out.append(cell);
        }
    }
}

bool DrawImageShapeModel::IsPointInPolygon(const QPointF& p, const QVector<QPointF>& poly)
{
    const int n = poly.size();
    if (n == 0) {
        return false;
    }
    // The point is rounded to float but the vertices are not, so a point extremely close to an
    // edge may be counted on either side of it.
    const double x = static_cast<float>(p.x());
    const double y = static_cast<float>(p.y());
    bool inside = false;
    for (int i = 0; i < n; ++i) {
        const QPointF& a = poly[i];
        // The index wraps, so the last vertex joins the first and the caller need not repeat it.
        const QPointF& b = poly[(i + 1) % n];
        // The height test rules out a horizontal edge, so the division
        // below never divides by zero.
        if (((a.y() < y && y <= b.y()) || (b.y() < y && y <= a.y())) && (a.x() <= x || b.x() <= x)) {
            // Counts edges crossed to the left of the point. In the square from (0, 0) to (4, 4),
            // the point (2, 2) crosses only the edge at x = 0, so it is inside. An edge includes
            // its upper end but not its lower one, so a crossing at a shared vertex is not counted
            // for both edges that pass through it.
            if (x > a.x() + (y - a.y()) / (b.y() - a.y()) * (b.x() - a.x())) {
                inside = !inside;
            }
        }
    }
    return inside;
}

// Pixel boxes and hit tests.

QList<QRectF> DrawImageShapeModel::GetProfileCornerRectsFromProfileRect(const QRectF& r)
{
    QList<QRectF> boxes;
    // The order is part of the contract: GetProfilePointInProfileRectPos turns the index of the
    // box into a position code.
    const QPointF corners[] = { QPointF(r.x(), r.y()), QPointF(r.x() + r.width(), r.y()),
        QPointF(r.x() + r.width(), r.y() + r.height()), QPointF(r.x(), r.y() + r.height()) };
    for (const QPointF& c : corners) {
        const QPointF w = ConvertProfilePosToWidgetPos(c);
        // The box is built as 16 by 16 pixels and then converted back, so the grab area keeps its
        // screen size at any zoom.
        boxes.append(ConvertWidgetRectToProfileRect(QRectF(w.x() - 8, w.y() - 8, 16, 16)));
    }
    return boxes;
}

QList<QRectF> DrawImageShapeModel::GetProfileBorderRectsFromProfileRect(const QRectF& r)
{
    const QPointF a = ConvertProfilePosToWidgetPos(QPointF(r.x(), r.y()));
    const QPointF b = ConvertProfilePosToWidgetPos(QPointF(r.x() + r.width(), r.y()));
    const QPointF c = ConvertProfilePosToWidgetPos(QPointF(r.x() + r.width(), r.y() + r.height()));
    const QPointF d = ConvertProfilePosToWidgetPos(QPointF(r.x(), r.y() + r.height()));
    const auto vertical = [this](const QPointF& p, const QPointF& q) {
        // The band reaches 8 pixels to either side of the edge. Normalising is needed because the
        // second point usually has the smaller pixel y.
        return ConvertWidgetRectToProfileRect(
            QRectF(QPointF(p.x() - 8, p.y()), QPointF(q.x() + 8, q.y())).normalized());
    };
    const auto horizontal = [this](const QPointF& p, const QPointF& q) {
        return ConvertWidgetRectToProfileRect(
            QRectF(QPointF(p.x(), p.y() - 8), QPointF(q.x(), q.y() + 8)).normalized());
    };
    // The order is the edge at x, the edge at y, the edge at x + width and the edge at y + height,
    // matching bandCodes in the hit test.
    return { vertical(a, d), horizontal(a, b), vertical(b, c), horizontal(d, c) };
}

int DrawImageShapeModel::GetProfilePointInProfileRectPos(const QPointF& p, const QRectF& r)
{
    const QList<QRectF> corners = GetProfileCornerRectsFromProfileRect(r);
    // On a plot whose y axis points up, r's y edge is the lower one on screen. The codes therefore
    // read 4 bottom left, 3 bottom right, 2 top right and 1 top left.
    const int cornerCodes[] = { 4, 3, 2, 1 };
    for (int i = 0; i < corners.size(); ++i) {
        // Corners are tried before edges because the edge bands run into the corner boxes; the
        // other way round, a corner would often be reported as an edge.
        if (corners[i].contains(p)) {
            return cornerCodes[i];
        }
    }
    const QList<QRectF> bands = GetProfileBorderRectsFromProfileRect(r);
    // On the same upright plot these are 8 left, 9 bottom, 10 right and 11 top.
    const int bandCodes[] = { 8, 9, 10, 11 };
    for (int i = 0; i < bands.size(); ++i) {
        if (bands[i].contains(p)) {
            return bandCodes[i];
        }
    }
    // 5 is the interior and 0 a miss. The interior comes last, since the inner halves of the boxes
    // and bands lie within it.
    return r.contains(p) ? 5 : 0;
}

int DrawImageShapeModel::GetProfilePointInProfileCirclePos(
    const QPointF& pos, const QPointF& centre, float radius)
{
    // The circle has one resize handle, at centre x plus radius.
    const QPointF h = ConvertProfilePosToWidgetPos(QPointF(centre.x() + radius, centre.y()));
    // Tested before the interior because part of the handle's box lies inside the circle; 2 means
    // the handle.
    if (ConvertWidgetRectToProfileRect(QRectF(h.x() - 8, h.y() - 8, 16, 16)).contains(pos)) {
        return 2;
    }
    // The distance is taken in axis units and includes the rim. Where the two axes have different
    // scales, the area that counts as inside is not round on screen.
    return QLineF(pos, centre).length() <= radius ? 1 : 0;
}

int DrawImageShapeModel::GetProfilePointInProfilePolygonPos(
    const QPointF& p, const QVector<QPointF>& vertices)
{
    // Besides returning a code, this call records the vertex hit. Clearing it first means that an
    // interior hit or a miss leaves -1. As it writes editing state, it belongs on the GUI thread.
    m_nFocusPolygonPointIndex = -1;
    for (int i = 0; i < vertices.size(); ++i) {
        // The box reaches 5 pixels to each side of the vertex, and where boxes overlap the lowest
        // index wins. Without a plot the box is empty and contains nothing, so only the interior
        // test can succeed.
        if (GenerateProfileRectByProfileCenterPosAndAbstractLength(vertices[i], 10)
                .normalized()
                .contains(p)) {
            m_nFocusPolygonPointIndex = i;
            return 2;
        }
    }
    return IsPointInPolygon(p, vertices) ? 1 : 0;
}
