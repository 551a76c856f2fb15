#include "DrawImageShapeModel.h"

#include <basekit/VeskRaceCheck.h>

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QWidget>

#include <qwt_interval.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include <cmath>

namespace {

constexpr double kMaxPixel = 16777216.0; // 2^24, far beyond any canvas
// A grid or arc of more items than this is not a picture anybody reads; it
// is refused rather than allocated.
constexpr qint64 kMaxItems = 65536;
constexpr float kDegPerRad = 57.295784f;

template <typename T> QVector<T> ownCopy(const QVector<T>& shapes)
{
    QVector<T> copy = shapes;
    copy.detach();
    return copy;
}

template <typename T> QMap<int, QVector<T>> ownMap(const QMap<int, QVector<T>>& map)
{
    QMap<int, QVector<T>> copy;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        copy.insert(it.key(), ownCopy(it.value()));
    }
    return copy;
}

template <typename T> void appendAll(QVector<T>& stored, const QVector<T>& shapes)
{
    for (const T& shape : shapes) {
        stored.append(shape);
    }
}

// Truncation toward zero of a value that may not be finite or may not fit.
int toInt(double v)
{
    if (!std::isfinite(v)) {
        return 0;
    }
    if (v > kMaxPixel) {
        return static_cast<int>(kMaxPixel);
    }
    if (v < -kMaxPixel) {
        return -static_cast<int>(kMaxPixel);
    }
    return static_cast<int>(v);
}

void normaliseArcEnd(CircleArrayShape& shape)
{
    if (!std::isfinite(shape.fStartAngle) || !std::isfinite(shape.fEndAngle)) {
        return;
    }
    // Adding 360 one step at a time never ends where 360 is lost in the
    // rounding of large angles, so large gaps are closed in one step.
    const double gap = static_cast<double>(shape.fStartAngle) - shape.fEndAngle;
    if (gap > 360.0 * 1000.0) {
        const float end = static_cast<float>(shape.fEndAngle + std::ceil(gap / 360.0) * 360.0);
        shape.fEndAngle = end < shape.fStartAngle ? shape.fStartAngle : end;
        return;
    }
    while (shape.fEndAngle < shape.fStartAngle) {
        shape.fEndAngle += 360.0f;
    }
}

void antialiasedPen(QPainter& painter, const QColor& color, int width)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(color);
    pen.setWidth(width);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
}

void fillPass(QPainter& painter, const QColor& color, float opacity)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    painter.setOpacity(opacity);
}

RectShape handleRect(const QRectF& box)
{
    RectShape r;
    r.dX = box.x();
    r.dY = box.y();
    r.dWidth = box.width();
    r.dHeight = box.height();
    return r;
}

} // namespace

DrawImageShapeModel::DrawImageShapeModel()
    : QObject(nullptr)
{
    // The delete-rectangle report crosses queued connections of the owner.
    qRegisterMetaType<QMap<int, QVector<int>>>("QMap<int,QVector<int> >");
    m_rectDrawing.dX = m_rectDrawing.dY = m_rectDrawing.dWidth = m_rectDrawing.dHeight = 0.0;
    m_circleDrawing.fRadius = 0.0f;
}

DrawImageShapeModel::~DrawImageShapeModel() = default;

// Set-up.

void DrawImageShapeModel::SetDrawObject(QPaintDevice* device)
{
    m_pDrawObject = device;
    m_drawWidget = dynamic_cast<QWidget*>(device);
}

void DrawImageShapeModel::SetCurrentEditType(int editType)
{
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
    const auto repaint = [this]() {
        if (m_drawWidget) {
            m_drawWidget->update();
        }
    };
    if (QThread::currentThread() == thread()) {
        repaint();
    } else {
        QMetaObject::invokeMethod(this, VeskRaceCheck::posted(repaint), Qt::QueuedConnection);
    }
}

// Every change asks for one repaint: the canvas no longer repaints on its
// own, so a change kept back by a false flag would stay unseen.
void DrawImageShapeModel::StoreChanged(bool)
{
    UpdateDisplay();
}

void DrawImageShapeModel::MarkReplaced(int kinds, int nEditType)
{
    if (nEditType == m_nCurrentEditType) {
        m_nReplacedKinds.fetch_or(kinds);
    }
}

void DrawImageShapeModel::DropReplacedSelections()
{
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
    m_nFocusPolygonPointIndex = m_nPressPolygonPointIndex = -1;
    m_bPolygonSelected = false;
}

template <typename T> QVector<T> DrawImageShapeModel::CurrentGroup(const QMap<int, QVector<T>>& map)
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    return ownCopy(map.value(m_nCurrentEditType));
}

// Store.

#define VIEWPANE_LOCKED std::lock_guard<std::mutex> lock(m_mutexShape)

void DrawImageShapeModel::AddPoint(const PointShape& shape, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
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

void DrawImageShapeModel::SetPoints(const QVector<PointShape>& shapes, bool update, int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapPoints[nEditType] = ownCopy(shapes);
    }
    StoreChanged(update);
}

void DrawImageShapeModel::GetPoints(QVector<PointShape>& out, int nEditType)
{
    VIEWPANE_LOCKED;
    out = ownCopy(m_mapPoints[nEditType]);
}

void DrawImageShapeModel::ClearPoints(int nEditType)
{
    {
        VIEWPANE_LOCKED;
        m_mapPoints[nEditType].clear();
    }
    StoreChanged(true);
}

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
        for (RectShape& r : rects) {
            if (r.nDrawID == id) {
                r = rect;
                r.nDrawID = id;
            }
        }
    }
    StoreChanged(update);
}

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

bool DrawImageShapeModel::GetVirtualPointPos(const QPointF& profilePos, QPointF& widgetPos, float, float)
{
    QwtPlot* plot = Plot();
    if (plot == nullptr) {
        widgetPos = QPointF(0, 0);
        return false;
    }
    const double x = plot->canvasMap(QwtPlot::xBottom).transform(profilePos.x());
    const double y = plot->canvasMap(QwtPlot::yLeft).transform(profilePos.y());
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxPixel || std::fabs(y) > kMaxPixel) {
        return false;
    }
    widgetPos = QPointF(static_cast<int>(x), static_cast<int>(y));
    return true;
}

QRectF DrawImageShapeModel::ConvertWidgetRectToProfileRect(const QRectF& r)
{
    const QPointF a = ConvertWidgetPosToProfilePos(QPointF(r.x(), r.y()));
    const QPointF b = ConvertWidgetPosToProfilePos(QPointF(r.x() + r.width(), r.y() + r.height()));
    return QRectF(a, b).normalized();
}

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
    float dx = 0.0f;
    float dy = 0.0f;
    ConvertWidgetLengthToProfileLength(length, &dx, &dy);
    return QRectF(centre.x() - dx * 0.5, centre.y() - dy * 0.5, dx, dy);
}

// Static helpers.

QPointF DrawImageShapeModel::GetRotatePoint(const QPointF& centre, const QPointF& point, float angle)
{
    if (angle == 0.0f) {
        return point;
    }
    const float t = angle / kDegPerRad;
    const float dx = static_cast<float>(point.x() - centre.x());
    const float dy = static_cast<float>(point.y() - centre.y());
    const float c = std::cos(t);
    const float s = std::sin(t);
    return QPointF(
        static_cast<float>(centre.x() + dx * c - dy * s), static_cast<float>(centre.y() + dx * s + dy * c));
}

QRectF DrawImageShapeModel::GetArcPointRect(const QPointF& centre, float radius, float angle, int w, int h)
{
    const QPointF p = GetRotatePoint(centre, QPointF(centre.x() + radius, centre.y()), -angle);
    return QRectF(p.x() - w / 2, p.y() - h / 2, w, h);
}

QRectF DrawImageShapeModel::NormalizeRect(const QRectF& r, int w, int h)
{
    if (w <= 0 || h <= 0) {
        return QRectF();
    }
    return QRectF(r.x() / w, r.y() / h, r.width() / w, r.height() / h);
}

QRect DrawImageShapeModel::UnnormalizeRect(const QRectF& r, int w, int h)
{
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
    const float w = static_cast<float>(size / sx);
    const float h = static_cast<float>(size / sy);
    return QRectF(c.x() - w * 0.5, c.y() - h * 0.5, w, h);
}

void DrawImageShapeModel::GenerateRectCornerRects(const QRectF& r, QVector<QRectF>& out, float sx, float sy)
{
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
    const QRect r = UnnormalizeRect(QRectF(a.dX, a.dY, a.dWidth, a.dHeight), W, H);
    if (r.width() <= 0 || r.height() <= 0) {
        return;
    }
    // 64-bit: the counts and gaps are the caller's ints.
    const auto cells = [](qint64 length, qint64 count, qint64 gap, qint64& size) {
        size = (length - (count - 1) * gap) / count;
        if (size <= 0) {
            size = length;
        }
        return gap + size == 0 ? qint64(1) : (length - size) / (gap + size) + 1;
    };
    qint64 cw = 0;
    qint64 ch = 0;
    const qint64 nc = cells(r.width(), a.nColumns, a.nColumnGap, cw);
    const qint64 nr = cells(r.height(), a.nRows, a.nRowGap, ch);
    if (nc < 1 || nr < 1 || nc * nr > kMaxItems) {
        return;
    }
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
    float m = 0.0f;
    if (n > 1) {
        m = (a.fEndAngle / kDegPerRad - s0) / static_cast<float>(n - 1);
        const double span = static_cast<double>(a.fEndAngle) - a.fStartAngle;
        const double k = std::trunc(span);
        const double rest = std::fmod(k, 360.0);
        if (std::fabs(span) > 3.1415925 && (k == 0.0 || rest != 0.0)) {
            m = static_cast<float>(rest / (n - 1) / static_cast<double>(kDegPerRad));
        }
    }
    const int iw = a.nElementWidth;
    const int ih = a.nElementHeight;
    for (int i = 0; i < n; ++i) {
        const float phi = -(s0 + static_cast<float>(i) * m);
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
    const double x = static_cast<float>(p.x());
    const double y = static_cast<float>(p.y());
    bool inside = false;
    for (int i = 0; i < n; ++i) {
        const QPointF& a = poly[i];
        const QPointF& b = poly[(i + 1) % n];
        // The height test rules out a horizontal edge, so the division
        // below never divides by zero.
        if (((a.y() < y && y <= b.y()) || (b.y() < y && y <= a.y())) && (a.x() <= x || b.x() <= x)) {
            if (x > a.x() + (y - a.y()) / (b.y() - a.y()) * (b.x() - a.x())) {
                inside = !inside;
            }
        }
    }
    return inside;
}

// Painting.

void DrawImageShapeModel::DrawShapes(float sx, float sy)
{
    if (!CanPaint()) {
        return;
    }
    DropReplacedSelections();
    PaintDraggingShape();
    const ShapeMaps maps = TakeShapeMaps();
    for (const auto& v : maps.strings) {
        DrawStrings(v, sx, sy);
    }
    for (const auto& v : maps.points) {
        DrawPoints(v, sx, sy);
    }
    for (const auto& v : maps.pointCloud) {
        DrawPoints(v, sx, sy);
    }
    for (const auto& v : maps.lines) {
        DrawLines(v, sx, sy);
    }
    for (const auto& v : maps.circles) {
        DrawCircles(v, sx, sy);
    }
    for (const auto& v : maps.arrayCircles) {
        DrawArrayCircles(v, sx, sy);
    }
    for (const auto& v : maps.rects) {
        DrawRects(v, sy != 0.0f, sx, 1);
    }
    for (const auto& v : maps.arrayRects) {
        DrawArrayRects(v, sx, sy);
    }
    for (const auto& v : maps.polygons) {
        DrawPolygons(v, sx, sy);
    }
    for (const auto& v : maps.annuluses) {
        DrawAnnuluses(v, sx, sy);
    }
    PaintDragRectShapes(sx, sy);
    PaintDragCircleShapes(sx, sy);
    PaintDragPolygonShapes(sx, sy);
}

void DrawImageShapeModel::DrawPoints(const QVector<PointShape>& shapes, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty()) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const PointShape& s : shapes) {
        QPointF p;
        if (!GetVirtualPointPos(QPointF(s.dX, s.dY), p, sx, sy)) {
            continue;
        }
        painter.save();
        const int dot = s.fPointSize > 0 ? toInt(s.fPointSize) : toInt(2 * s.fPointSize);
        antialiasedPen(painter, s.color, dot);
        painter.drawPoint(p);
        antialiasedPen(painter, s.color, s.nLineWidth);
        const int l = s.nCrossSize;
        painter.drawLine(QPointF(p.x() - l, p.y()), QPointF(p.x() + l, p.y()));
        painter.drawLine(QPointF(p.x(), p.y() - l), QPointF(p.x(), p.y() + l));
        painter.restore();
    }
}

void DrawImageShapeModel::DrawLines(const QVector<LineShape>& shapes, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty()) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const LineShape& s : shapes) {
        QPointF p1;
        QPointF p2;
        if (!GetVirtualPointPos(QPointF(s.dX1, s.dY1), p1, sx, sy)
            || !GetVirtualPointPos(QPointF(s.dX2, s.dY2), p2, sx, sy)) {
            continue;
        }
        painter.save();
        antialiasedPen(painter, s.color, s.nLineWidth);
        painter.drawLine(p1, p2);
        const int flags = s.bInfinite ? 0 : s.nArrowFlags;
        if ((flags & 3) != 0) {
            // A is the end with the smaller x (then y); the heads keep the
            // record's first and second ends apart.
            const bool firstIsA = p1.x() < p2.x() || (p1.x() == p2.x() && p1.y() <= p2.y());
            const QPointF a = firstIsA ? p1 : p2;
            const QPointF b = firstIsA ? p2 : p1;
            QPolygonF headA;
            QPolygonF headB;
            const int dxi = static_cast<int>(b.x() - a.x());
            const auto trunc = [](const QPointF& q) { return QPointF(toInt(q.x()), toInt(q.y())); };
            if (dxi != 0) {
                const float w
                    = std::atan(static_cast<float>(static_cast<int>(b.y() - a.y())) / dxi) * kDegPerRad;
                const auto r = [](float t) { return GetRotatePoint(QPointF(0, 0), QPointF(20, 0), t); };
                headA << a << trunc(a + r(w + 30)) << trunc(a + r(w - 30));
                headB << b << trunc(b + r(w + 210)) << trunc(b + r(w + 150));
            } else {
                headA << a << trunc(QPointF(a.x() + 10, a.y() + 17.32))
                      << trunc(QPointF(a.x() - 10, a.y() + 17.32));
                headB << b << trunc(QPointF(b.x() + 10, b.y() - 17.32))
                      << trunc(QPointF(b.x() - 10, b.y() - 17.32));
            }
            const QPolygonF& headFirst = firstIsA ? headA : headB;
            const QPolygonF& headSecond = firstIsA ? headB : headA;
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen());
            painter.setBrush(QBrush(s.color, Qt::SolidPattern));
            if (flags & 1) {
                painter.drawPolygon(headFirst, Qt::OddEvenFill);
            }
            if (flags & 2) {
                painter.drawPolygon(headSecond, Qt::OddEvenFill);
            }
        }
        painter.restore();
    }
}

void DrawImageShapeModel::DrawCircles(const QVector<CircleShape>& shapes, float sx, float sy)
{
    QwtPlot* plot = Plot();
    if (plot == nullptr || shapes.isEmpty()) {
        return;
    }
    const QwtInterval X = plot->axisInterval(QwtPlot::xBottom);
    const QwtInterval Y = plot->axisInterval(QwtPlot::yLeft);
    QPointF p0;
    QPointF p1;
    if (!GetVirtualPointPos(QPointF(X.minValue(), Y.minValue()), p0, sx, sy)
        || !GetVirtualPointPos(QPointF(X.maxValue(), Y.maxValue()), p1, sx, sy)) {
        return;
    }
    const int spanX = static_cast<int>(p1.x() - p0.x());
    const int spanY = static_cast<int>(p0.y() - p1.y());
    if (spanX <= 0 || spanY <= 0) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const CircleShape& s : shapes) {
        QPointF c;
        if (!GetVirtualPointPos(QPointF(s.dCenterX, s.dCenterY), c, sx, sy) || !std::isfinite(s.fRadius)) {
            continue;
        }
        const float rx = static_cast<float>(s.fRadius * spanX / (X.maxValue() - X.minValue()));
        const float ry = static_cast<float>(s.fRadius * spanY / (Y.maxValue() - Y.minValue()));
        const QRectF box(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
        painter.save();
        antialiasedPen(painter, s.color, s.nLineWidth);
        painter.drawEllipse(box);
        if (s.bFill) {
            fillPass(painter, s.colorFill, s.fFillOpacity);
            painter.drawEllipse(box);
        }
        painter.restore();
    }
}

void DrawImageShapeModel::DrawAnnuluses(const QVector<AnnulusShape>& shapes, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty() || sx <= 0 || sy <= 0) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const AnnulusShape& s : shapes) {
        QPointF c;
        if (!GetVirtualPointPos(QPointF(s.dCenterX, s.dCenterY), c, sx, sy)) {
            continue;
        }
        const int ro = toInt(sx * s.fOuterRadius);
        const int ri = toInt(sx * s.fInnerRadius);
        const float start = s.fStartAngle;
        float span = s.fEndAngle - s.fStartAngle;
        if (span < 0) {
            span += 360.0f;
        }
        const QRectF outer(c.x() - ro, c.y() - ro, 2 * ro, 2 * ro);
        const QRectF inner(c.x() - ri, c.y() - ri, 2 * ri, 2 * ri);
        painter.save();
        antialiasedPen(painter, s.color, s.nLineWidth);
        painter.drawArc(outer, toInt(start * 16), toInt(span * 16));
        painter.drawArc(inner, toInt(start * 16), toInt(span * 16));
        if (s.bFill) {
            QPainterPath p1;
            p1.moveTo(c);
            p1.arcTo(outer, start, span);
            QPainterPath p2;
            p2.moveTo(c);
            p2.arcTo(inner, start, span);
            fillPass(painter, s.colorFill, s.fFillOpacity);
            painter.drawPath(p1.subtracted(p2));
        }
        painter.restore();
    }
}

void DrawImageShapeModel::DrawRects(const QVector<RectShape>& shapes, bool drawText, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty()) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const RectShape& s : shapes) {
        QPointF p1;
        QPointF p2;
        if (!GetVirtualPointPos(QPointF(s.dX, s.dY), p1, sx, sy)
            || !GetVirtualPointPos(QPointF(s.dX + s.dWidth, s.dY + s.dHeight), p2, sx, sy)) {
            continue;
        }
        const int w = static_cast<int>(p2.x() - p1.x());
        const int h = static_cast<int>(p2.y() - p1.y());
        const QPoint m(static_cast<int>((p1.x() + p2.x()) * 0.5), static_cast<int>((p1.y() + p2.y()) * 0.5));
        painter.save();
        antialiasedPen(painter, s.color, s.nLineWidth);
        const QRect geometry
            = s.bRotatable ? QRect(-w / 2, -h / 2, w, h) : QRect(toInt(p1.x()), toInt(p1.y()), w, h);
        if (s.bRotatable) {
            painter.resetTransform();
            painter.translate(m);
            painter.rotate(s.fAngle);
        }
        painter.drawRect(geometry);
        if (s.bFill) {
            painter.save();
            fillPass(painter, s.colorFill, s.fFillOpacity);
            painter.drawRect(geometry);
            painter.restore();
        }
        painter.resetTransform();
        if (drawText && !s.strText.isEmpty()) {
            QFont font;
            font.setPointSize(s.nFontSize > 0 ? s.nFontSize : font.pointSize());
            painter.setFont(font);
            painter.setPen(QPen(s.color));
            painter.setOpacity(1.0);
            const QPointF t = GetRotatePoint(m, p1, s.fAngle);
            painter.drawText(t + QPointF(5, 15), s.strText);
        }
        painter.restore();
    }
}

void DrawImageShapeModel::DrawPolygons(const QVector<PolygonShape>& shapes, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty()) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const PolygonShape& s : shapes) {
        QPolygonF polygon;
        bool ok = true;
        for (const QPointF& v : s.vecPoints) {
            QPointF p;
            if (!GetVirtualPointPos(v, p, sx, sy)) {
                ok = false;
                break;
            }
            polygon << p;
        }
        if (!ok || polygon.isEmpty()) {
            continue;
        }
        painter.save();
        antialiasedPen(painter, s.color, s.nLineWidth);
        painter.drawPolygon(polygon, Qt::OddEvenFill);
        if (s.bFill) {
            fillPass(painter, s.colorFill, s.fFillOpacity);
            painter.drawPolygon(polygon, Qt::OddEvenFill);
        }
        painter.restore();
    }
}

void DrawImageShapeModel::DrawStrings(const QVector<StringShape>& shapes, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty()) {
        return;
    }
    QPainter painter(m_pDrawObject);
    for (const StringShape& s : shapes) {
        QPointF t(s.dX, s.dY);
        QRect r;
        if (s.bImageCoordinate) {
            r = QRect(
                qRound(s.dPixmapX), qRound(s.dPixmapY), qRound(s.dPixmapWidth), qRound(s.dPixmapHeight));
        } else {
            r = QRect(toInt(s.dPixmapX * sx), toInt(s.dPixmapY * sy), toInt(s.dPixmapWidth * sx),
                toInt(s.dPixmapHeight * sy));
            t = QPointF(sx * t.x(), sy * t.y());
        }
        QPointF p;
        if (!GetVirtualPointPos(t, p, sx, sy)) {
            continue;
        }
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (!s.pixmap.isNull()) {
            painter.drawPixmap(r, s.pixmap);
        }
        painter.save();
        painter.setFont(s.font);
        QPen pen;
        pen.setBrush(QBrush(s.color, Qt::SolidPattern));
        painter.setPen(pen);
        painter.translate(p);
        painter.rotate(s.fAngle);
        painter.drawText(QPointF(0, 0), s.strText);
        painter.restore();
        painter.restore();
    }
}

void DrawImageShapeModel::DrawArrayCircles(const QVector<CircleArrayShape>& shapes, float sx, float sy)
{
    if (sx <= 0 || sy <= 0 || !CanPaint() || shapes.isEmpty()) {
        return;
    }
    QVector<LineShape> lines;
    QVector<RectShape> rects;
    const int W = toInt(sx);
    const int H = toInt(sy);
    const auto plainRect = [](const QRectF& box) {
        RectShape r = handleRect(box);
        r.bFill = false;
        r.bRotatable = false;
        return r;
    };
    for (const CircleArrayShape& a : shapes) {
        const QPointF o(sx * a.dCenterX, sy * a.dCenterY);
        const float d = sx * a.fRadius;
        const QPointF q(o.x() + d, o.y());
        const QPointF s = GetRotatePoint(o, q, -a.fStartAngle);
        const QPointF e = GetRotatePoint(o, q, -a.fEndAngle);
        for (const QPointF& end : { s, e }) {
            LineShape line;
            line.dX1 = a.dCenterX;
            line.dY1 = a.dCenterY;
            const QPointF n = NormalizePoint(end, W, H);
            line.dX2 = n.x();
            line.dY2 = n.y();
            lines.append(line);
        }
        rects.append(plainRect(NormalizeRect(GetArcPointRect(o, d, a.fStartAngle, 20, 20), W, H)));
        rects.append(plainRect(NormalizeRect(GetArcPointRect(o, d, a.fEndAngle, 20, 20), W, H)));
        QVector<QRectF> cells;
        CalcCircleBorderRects(a, W, H, cells);
        for (const QRectF& cell : cells) {
            rects.append(plainRect(cell));
        }
    }
    DrawLines(lines, 1, 1);
    DrawRects(rects, true, 1, 1);
}

void DrawImageShapeModel::DrawArrayRects(const QVector<RectArrayShape>& shapes, float sx, float sy)
{
    if (!CanPaint() || shapes.isEmpty()) {
        return;
    }
    QVector<RectShape> rects;
    for (const RectArrayShape& a : shapes) {
        if (!(a.dWidth > 0) || !(a.dHeight > 0)) {
            continue;
        }
        RectShape outline = handleRect(QRectF(a.dX, a.dY, a.dWidth, a.dHeight));
        outline.bFill = false;
        outline.bRotatable = false;
        outline.color = a.color;
        outline.nLineWidth = a.nLineWidth;
        rects.append(outline);
        QVector<QRectF> corners;
        GenerateRectCornerRects(QRectF(a.dX, a.dY, a.dWidth, a.dHeight), corners, sx, sy);
        for (const QRectF& c : corners) {
            RectShape r = outline;
            r.dX = c.x();
            r.dY = c.y();
            r.dWidth = c.width();
            r.dHeight = c.height();
            r.bFill = true;
            rects.append(r);
        }
        QVector<QRectF> cells;
        CalcRectInsideRects(a, toInt(sx), toInt(sy), cells);
        for (const QRectF& c : cells) {
            RectShape r = outline;
            r.dX = c.x();
            r.dY = c.y();
            r.dWidth = c.width();
            r.dHeight = c.height();
            rects.append(r);
        }
    }
    DrawRects(rects, true, 1, 1);
}

// Editing settings.

void DrawImageShapeModel::SetMouseDrawShape(DrawZoomShape kind)
{
    m_eMouseDrawShape = kind;
    switch (kind) {
    case DRAW_CIRCLE:
        m_circleDrawing = CircleShape();
        m_circleDrawing.dCenterX = m_circleDrawing.dCenterY = 0.0;
        m_circleDrawing.fRadius = 0.0f;
        break;
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
    case DRAW_DELETE_RECT:
        m_rectDrawing = RectShape();
        m_rectDrawing.dX = m_rectDrawing.dY = m_rectDrawing.dWidth = m_rectDrawing.dHeight = 0.0;
        break;
    case DRAW_POLYGON:
        m_polygonDrawing = PolygonShape();
        m_polygonDrawing.vecPoints.clear();
        break;
    default:
        break;
    }
}

DrawZoomShape DrawImageShapeModel::GetMouseDrawShape() const
{
    return m_eMouseDrawShape;
}

void DrawImageShapeModel::SetAdjustShapeAvailable(bool on, DrawZoomShape kind)
{
    // A kind switched off keeps no focus or selection: its shapes can no
    // longer be picked, so nothing of it is left for the Delete key.
    const bool rect = kind == DRAW_NONE || kind == DRAW_RECT || kind == DRAW_ROTATABLE_RECT;
    const bool circle = kind == DRAW_NONE || kind == DRAW_CIRCLE;
    const bool polygon = kind == DRAW_NONE || kind == DRAW_POLYGON;
    if (rect) {
        m_bAdjustRectEnable = on;
        if (!on) {
            ResetRectSelection();
        }
    }
    if (circle) {
        m_bAdjustCircleEnable = on;
        if (!on) {
            ResetCircleSelection();
        }
    }
    if (polygon) {
        m_bAdjustPolygonEnable = on;
        if (!on) {
            ResetPolygonSelection();
        }
    }
}

void DrawImageShapeModel::SetCurrentDrawID(int id)
{
    m_nCurrentDrawID = id;
}

void DrawImageShapeModel::SetMaxDragDrawNum(int count)
{
    m_nMaxDragDrawNum = count;
}

int DrawImageShapeModel::GetFocusRectIndex() const
{
    return m_nFocusRectIndex;
}

bool DrawImageShapeModel::IsDragDrawMax()
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    const int g = m_nCurrentEditType;
    const qint64 count = qint64(m_mapLines.value(g).size()) + m_mapPoints.value(g).size()
        + m_mapCircles.value(g).size() + m_mapRects.value(g).size() + m_mapPolygons.value(g).size()
        + m_mapAnnuluses.value(g).size();
    return count >= m_nMaxDragDrawNum;
}

bool DrawImageShapeModel::GetEditShapeState() const
{
    return m_nPressRectPos == 0 && m_nPressCirclePos == 0 && m_nPressPolygonPos == 0;
}

QCursor DrawImageShapeModel::GetMouseCursor()
{
    switch (m_nFocusRectPos) {
    case 1:
    case 3:
        return QCursor(Qt::SizeFDiagCursor);
    case 2:
    case 4:
        return QCursor(Qt::SizeBDiagCursor);
    case 5:
        return QCursor(Qt::SizeAllCursor);
    case 8:
    case 10:
        return QCursor(Qt::SizeHorCursor);
    case 9:
    case 11:
        return QCursor(Qt::SizeVerCursor);
    case 0:
        if (m_nFocusCirclePos == 1 || (m_nFocusCirclePos == 0 && m_nFocusPolygonPos == 1)) {
            return QCursor(Qt::SizeAllCursor);
        }
        break;
    default:
        break;
    }
    return QCursor(Qt::CrossCursor);
}

bool DrawImageShapeModel::RemoveLastDrawingPolygonVertex()
{
    if (m_eMouseDrawShape != DRAW_POLYGON || m_bPolygonClosed || m_polygonDrawing.vecPoints.isEmpty()) {
        return false;
    }
    QVector<QPointF> vertices = m_polygonDrawing.vecPoints;
    vertices.removeLast();
    m_polygonDrawing.vecPoints = vertices;
    return true;
}

// Pixel boxes and hit tests.

QList<QRectF> DrawImageShapeModel::GetProfileCornerRectsFromProfileRect(const QRectF& r)
{
    QList<QRectF> boxes;
    const QPointF corners[] = { QPointF(r.x(), r.y()), QPointF(r.x() + r.width(), r.y()),
        QPointF(r.x() + r.width(), r.y() + r.height()), QPointF(r.x(), r.y() + r.height()) };
    for (const QPointF& c : corners) {
        const QPointF w = ConvertProfilePosToWidgetPos(c);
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
        return ConvertWidgetRectToProfileRect(
            QRectF(QPointF(p.x() - 8, p.y()), QPointF(q.x() + 8, q.y())).normalized());
    };
    const auto horizontal = [this](const QPointF& p, const QPointF& q) {
        return ConvertWidgetRectToProfileRect(
            QRectF(QPointF(p.x(), p.y() - 8), QPointF(q.x(), q.y() + 8)).normalized());
    };
    return { vertical(a, d), horizontal(a, b), vertical(b, c), horizontal(d, c) };
}

int DrawImageShapeModel::GetProfilePointInProfileRectPos(const QPointF& p, const QRectF& r)
{
    const QList<QRectF> corners = GetProfileCornerRectsFromProfileRect(r);
    const int cornerCodes[] = { 4, 3, 2, 1 };
    for (int i = 0; i < corners.size(); ++i) {
        if (corners[i].contains(p)) {
            return cornerCodes[i];
        }
    }
    const QList<QRectF> bands = GetProfileBorderRectsFromProfileRect(r);
    const int bandCodes[] = { 8, 9, 10, 11 };
    for (int i = 0; i < bands.size(); ++i) {
        if (bands[i].contains(p)) {
            return bandCodes[i];
        }
    }
    return r.contains(p) ? 5 : 0;
}

int DrawImageShapeModel::GetProfilePointInProfileCirclePos(
    const QPointF& pos, const QPointF& centre, float radius)
{
    const QPointF h = ConvertProfilePosToWidgetPos(QPointF(centre.x() + radius, centre.y()));
    if (ConvertWidgetRectToProfileRect(QRectF(h.x() - 8, h.y() - 8, 16, 16)).contains(pos)) {
        return 2;
    }
    return QLineF(pos, centre).length() <= radius ? 1 : 0;
}

int DrawImageShapeModel::GetProfilePointInProfilePolygonPos(
    const QPointF& p, const QVector<QPointF>& vertices)
{
    m_nFocusPolygonPointIndex = -1;
    for (int i = 0; i < vertices.size(); ++i) {
        if (GenerateProfileRectByProfileCenterPosAndAbstractLength(vertices[i], 10)
                .normalized()
                .contains(p)) {
            m_nFocusPolygonPointIndex = i;
            return 2;
        }
    }
    return IsPointInPolygon(p, vertices) ? 1 : 0;
}

// Hover.

void DrawImageShapeModel::UpdateMouseMoveRectParams(const QPointF& pos, float sx, float sy)
{
    if (m_bMousePressed || !m_bAdjustRectEnable) {
        return;
    }
    m_nFocusRectIndex = -1;
    m_nFocusRectPos = 0;
    const QVector<RectShape> rects = CurrentGroup(m_mapRects);
    for (int i = 0; i < rects.size(); ++i) {
        const RectShape& r = rects[i];
        if (!r.bAdjustable) {
            continue;
        }
        const int code = GetProfilePointInProfileRectPos(
            QPointF(pos.x() * sx, pos.y() * sy), QRectF(r.dX * sx, r.dY * sx, r.dWidth * sx, r.dHeight * sy));
        if (code != 0) {
            m_nFocusRectIndex = i;
            m_nFocusRectPos = code;
            return;
        }
    }
}

void DrawImageShapeModel::UpdateMouseMoveCircleParams(const QPointF& pos, float, float)
{
    if (m_bMousePressed || !m_bAdjustCircleEnable) {
        return;
    }
    m_nFocusCirclePos = 0;
    m_nFocusCircleIndex = -1;
    const QVector<CircleShape> circles = CurrentGroup(m_mapCircles);
    for (int i = 0; i < circles.size(); ++i) {
        const CircleShape& c = circles[i];
        if (!c.bAdjustable) {
            continue;
        }
        const int code = GetProfilePointInProfileCirclePos(pos, QPointF(c.dCenterX, c.dCenterY), c.fRadius);
        if (code != 0) {
            m_nFocusCircleIndex = i;
            m_nFocusCirclePos = code;
            return;
        }
    }
}

void DrawImageShapeModel::UpdateMouseMovePolygonParams(const QPointF& pos, float, float)
{
    if (m_bMousePressed || !m_bAdjustPolygonEnable) {
        return;
    }
    m_nFocusPolygonIndex = -1;
    m_nFocusPolygonPos = 0;
    const QVector<PolygonShape> polygons = CurrentGroup(m_mapPolygons);
    int vertex = -1;
    for (int i = 0; i < polygons.size(); ++i) {
        if (!polygons[i].bSelectable) {
            continue;
        }
        const int code = GetProfilePointInProfilePolygonPos(pos, polygons[i].vecPoints);
        if (code != 0) {
            m_nFocusPolygonIndex = i;
            m_nFocusPolygonPos = code;
            return;
        }
    }
    m_nFocusPolygonPointIndex = vertex;
}

// Drags.

void DrawImageShapeModel::UpdateDragRectPos(const QPointF& pos, float, float)
{
    if (!m_bMousePressed) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutexShape);
    QVector<RectShape>& rects = m_mapRects[m_nCurrentEditType];
    if (m_nPressRectIndex < 0 || m_nPressRectIndex >= rects.size()) {
        return;
    }
    RectShape& r = rects[m_nPressRectIndex];
    const double x = r.dX;
    const double y = r.dY;
    const double w = r.dWidth;
    const double h = r.dHeight;
    if (!(w > 0) || !(h > 0)) {
        return;
    }
    double nx = x;
    double ny = y;
    double nw = w;
    double nh = h;
    switch (m_nPressRectPos) {
    case 1:
        nx = pos.x();
        nw = w - (pos.x() - x);
        nh = pos.y() - y;
        break;
    case 2:
        nw = pos.x() - x;
        nh = pos.y() - y;
        break;
    case 3:
        nw = pos.x() - x;
        ny = pos.y();
        nh = h - (pos.y() - y);
        break;
    case 4:
        nx = pos.x();
        nw = w - (pos.x() - x);
        ny = pos.y();
        nh = h - (pos.y() - y);
        break;
    case 8:
        nx = pos.x();
        nw = w - (pos.x() - x);
        break;
    case 9:
        ny = pos.y();
        nh = h - (pos.y() - y);
        break;
    case 10:
        nw = pos.x() - x;
        break;
    case 11:
        nh = pos.y() - y;
        break;
    case 5: {
        const QPointF centre = m_rectPressRect.center() + (pos - m_pointPress);
        r.dX = centre.x() - w / 2;
        r.dY = centre.y() - h / 2;
        return;
    }
    default:
        return;
    }
    if (nw > 0 && nh > 0) {
        r.dX = nx;
        r.dY = ny;
        r.dWidth = nw;
        r.dHeight = nh;
    }
}

void DrawImageShapeModel::UpdateDragCirclePos(const QPointF& pos, float sx, float sy)
{
    if (!m_bMousePressed) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutexShape);
    QVector<CircleShape>& circles = m_mapCircles[m_nCurrentEditType];
    if (m_nPressCircleIndex < 0 || m_nPressCircleIndex >= circles.size()) {
        return;
    }
    CircleShape& c = circles[m_nPressCircleIndex];
    if (m_nPressCirclePos == 1) {
        const QPointF centre = m_pointPressCircleCenter + (pos - m_pointPress);
        c.dCenterX = centre.x();
        c.dCenterY = centre.y();
    } else if (m_nPressCirclePos == 2 && sx > 0) {
        const float dx = static_cast<float>(std::fabs(m_pointPressCircleCenter.x() - pos.x()));
        const float dy = static_cast<float>(std::fabs(m_pointPressCircleCenter.y() - pos.y()));
        const float k = sy / sx * dy;
        c.fRadius = std::sqrt(dx * dx + k * k);
    }
}

void DrawImageShapeModel::UpdateDragPolygonPos(const QPointF& pos, float, float)
{
    if (!m_bMousePressed) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutexShape);
    QVector<PolygonShape>& polygons = m_mapPolygons[m_nCurrentEditType];
    if (m_nPressPolygonIndex < 0 || m_nPressPolygonIndex >= polygons.size()) {
        return;
    }
    const QPointF delta = pos - m_pointPress;
    QVector<QPointF> vertices = m_vecPressPolygonPoints;
    if (m_nPressPolygonPos == 1) {
        for (QPointF& v : vertices) {
            v += delta;
        }
    } else if (m_nPressPolygonPos == 2 && m_nPressPolygonPointIndex >= 0
        && m_nPressPolygonPointIndex < vertices.size()) {
        vertices[m_nPressPolygonPointIndex] += delta;
    } else {
        return;
    }
    // A fresh vertex list: the old one may be shared with a painting copy.
    polygons[m_nPressPolygonIndex].vecPoints = vertices;
}

// Events.

void DrawImageShapeModel::AdjustMouseMovingShape(const QPointF& press, const QPointF& pos, float, float)
{
    if (IsDragDrawMax()) {
        return;
    }
    switch (m_eMouseDrawShape) {
    case DRAW_CIRCLE:
        if (m_bMousePressed) {
            m_circleDrawing.dCenterX = press.x();
            m_circleDrawing.dCenterY = press.y();
            m_circleDrawing.fRadius = static_cast<float>(QLineF(press, pos).length());
        }
        break;
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
    case DRAW_DELETE_RECT:
        if (m_bMousePressed) {
            m_rectDrawing.dX = press.x();
            m_rectDrawing.dY = press.y();
            m_rectDrawing.dWidth = pos.x() - press.x();
            m_rectDrawing.dHeight = pos.y() - press.y();
        }
        break;
    case DRAW_POLYGON:
        m_pointCursor = pos;
        break;
    default:
        break;
    }
}

void DrawImageShapeModel::OnMousePressEvent(const QPointF& pos, float, float)
{
    DropReplacedSelections();
    m_nPressRectIndex = m_nFocusRectIndex;
    m_nPressRectPos = m_nFocusRectPos;
    m_nPressCircleIndex = m_nFocusCircleIndex;
    m_nPressCirclePos = m_nFocusCirclePos;
    m_nPressPolygonIndex = m_nFocusPolygonIndex;
    m_nPressPolygonPos = m_nFocusPolygonPos;
    m_bMousePressed = true;
    m_pointPress = pos;

    if (!IsDragDrawMax()) {
        if (m_eMouseDrawShape == DRAW_CIRCLE) {
            m_circleDrawing.dCenterX = pos.x();
            m_circleDrawing.dCenterY = pos.y();
        } else if (m_eMouseDrawShape == DRAW_POLYGON) {
            QVector<QPointF> vertices = m_polygonDrawing.vecPoints;
            vertices.append(pos);
            m_polygonDrawing.vecPoints = vertices;
            if (vertices.size() == m_nDrawPolygonMaxPointNum) {
                m_bPolygonClosed = true;
            }
        } else if (m_eMouseDrawShape == DRAW_POINT) {
            PointShape point;
            point.dX = pos.x();
            point.dY = pos.y();
            point.nLineWidth = 1;
            point.nCrossSize = 10;
            int index = 0;
            {
                std::lock_guard<std::mutex> lock(m_mutexShape);
                QVector<PointShape>& points = m_mapPoints[m_nCurrentEditType];
                points.append(point);
                index = points.size() - 1;
            }
            UpdateDisplay();
            emit SigShapeChanged(DRAW_POINT, index);
        }
    }

    // The selection is what the press hit, before drawing or the one-kind
    // rule below switch the press codes off.
    m_bRectSelected = m_nPressRectPos != 0 && m_nPressRectIndex >= 0;
    m_bCircleSelected = m_nPressCirclePos != 0 && m_nPressCircleIndex >= 0;
    m_bPolygonSelected = m_nPressPolygonPos != 0 && m_nPressPolygonIndex >= 0;

    if (m_eMouseDrawShape != DRAW_NONE) {
        m_nPressRectPos = m_nPressCirclePos = m_nPressPolygonPos = 0;
    } else if (m_nPressRectPos != 0) {
        m_nPressCirclePos = m_nPressPolygonPos = 0;
    } else if (m_nPressCirclePos != 0) {
        m_nPressPolygonPos = 0;
    }

    const QVector<RectShape> rects = CurrentGroup(m_mapRects);
    if (m_nFocusRectIndex >= 0 && m_nFocusRectIndex < rects.size()) {
        const RectShape& r = rects[m_nFocusRectIndex];
        m_rectPressRect = QRectF(r.dX, r.dY, r.dWidth, r.dHeight);
    }
    const QVector<CircleShape> circles = CurrentGroup(m_mapCircles);
    if (m_nFocusCircleIndex >= 0 && m_nFocusCircleIndex < circles.size()) {
        m_pointPressCircleCenter
            = QPointF(circles[m_nFocusCircleIndex].dCenterX, circles[m_nFocusCircleIndex].dCenterY);
    }
    const QVector<PolygonShape> polygons = CurrentGroup(m_mapPolygons);
    if (m_nFocusPolygonIndex >= 0 && m_nFocusPolygonIndex < polygons.size()) {
        m_vecPressPolygonPoints = polygons[m_nFocusPolygonIndex].vecPoints;
        m_nPressPolygonPointIndex = m_nFocusPolygonPointIndex;
    }
}

void DrawImageShapeModel::OnMouseMoveEvent(const QPointF& pos, float sx, float sy)
{
    DropReplacedSelections();
    AdjustMouseMovingShape(m_pointPress, pos, 1, 1);
    UpdateMouseMoveRectParams(pos, sx, sy);
    UpdateDragRectPos(pos, sx, sy);
    UpdateMouseMoveCircleParams(pos, sx, sy);
    UpdateDragCirclePos(pos, sx, sy);
    UpdateMouseMovePolygonParams(pos, sx, sy);
    UpdateDragPolygonPos(pos, sx, sy);
    if (m_bMousePressed) {
        UpdateDisplay();
    }
}

void DrawImageShapeModel::OnMouseReleaseEvent(const QPointF& pos, float sx, float sy)
{
    DropReplacedSelections();
    const int group = m_nCurrentEditType;
    const auto finish = [this]() {
        m_bMousePressed = false;
        UpdateDisplay();
    };
    if (m_eMouseDrawShape == DRAW_DELETE_RECT && m_bMousePressed) {
        const QRectF d = NormalizeRect(QRectF(m_pointPress.x(), m_pointPress.y(), pos.x() - m_pointPress.x(),
                                           pos.y() - m_pointPress.y()),
            toInt(sx), toInt(sy));
        HandleDrawingDeleteRectEvent(d, 1, 1);
        m_rectDrawing.dX = m_rectDrawing.dY = m_rectDrawing.dWidth = m_rectDrawing.dHeight = 0.0;
        finish();
        return;
    }
    if (!IsDragDrawMax()) {
        if (m_eMouseDrawShape == DRAW_CIRCLE) {
            m_circleDrawing.nDrawID = m_nCurrentDrawID;
            AddCircle(m_circleDrawing, true, group);
            m_circleDrawing.fRadius = 0.0f;
            QVector<CircleShape> circles;
            GetCircles(circles, group);
            emit SigShapeChanged(DRAW_CIRCLE, circles.size() - 1);
            finish();
            return;
        }
        if (m_eMouseDrawShape == DRAW_RECT || m_eMouseDrawShape == DRAW_ROTATABLE_RECT) {
            const QRectF g
                = QRectF(m_rectDrawing.dX, m_rectDrawing.dY, m_rectDrawing.dWidth, m_rectDrawing.dHeight)
                      .normalized();
            m_rectDrawing.dX = g.x();
            m_rectDrawing.dY = g.y();
            m_rectDrawing.dWidth = g.width();
            m_rectDrawing.dHeight = g.height();
            if (g.width() > 0 && g.height() > 0) {
                m_rectDrawing.nDrawID = m_nCurrentDrawID;
                if (m_eMouseDrawShape == DRAW_ROTATABLE_RECT) {
                    m_rectDrawing.bRotatable = true;
                }
                AddRect(m_rectDrawing, true, group);
                QVector<RectShape> rects;
                GetRects(rects, group);
                emit SigShapeChanged(m_eMouseDrawShape, rects.size() - 1);
            }
            finish();
            return;
        }
        if (m_eMouseDrawShape == DRAW_POLYGON && m_bPolygonClosed) {
            m_polygonDrawing.nDrawID = m_nCurrentDrawID;
            AddPolygon(m_polygonDrawing, true, group);
            m_polygonDrawing.vecPoints = QVector<QPointF>();
            m_bPolygonClosed = false;
            QVector<PolygonShape> polygons;
            GetPolygons(polygons, group);
            emit SigShapeChanged(DRAW_POLYGON, polygons.size() - 1);
            finish();
            return;
        }
    }
    if (m_nPressRectPos != 0) {
        QVector<RectShape> rects;
        GetRects(rects, group);
        if (m_nPressRectIndex >= 0 && m_nPressRectIndex < rects.size()) {
            emit SigShapeChanged(
                rects[m_nPressRectIndex].bRotatable ? DRAW_ROTATABLE_RECT : DRAW_RECT, m_nPressRectIndex);
        }
    } else if (m_nPressPolygonPos != 0) {
        emit SigShapeChanged(DRAW_POLYGON, m_nPressPolygonIndex);
    } else if (m_nPressCirclePos != 0) {
        emit SigShapeChanged(DRAW_CIRCLE, m_nPressCircleIndex);
    }
    finish();
}

void DrawImageShapeModel::OnMouseDoubleClickEvent(const QPointF&, float, float)
{
    if (IsDragDrawMax() || m_eMouseDrawShape != DRAW_POLYGON || m_bPolygonClosed
        || m_polygonDrawing.vecPoints.size() < 3) {
        return;
    }
    QVector<QPointF> vertices = m_polygonDrawing.vecPoints;
    const QPointF last = vertices[vertices.size() - 1];
    const QPointF before = vertices[vertices.size() - 2];
    if (std::fabs(last.x() - before.x()) < 0.01 && std::fabs(last.y() - before.y()) < 0.01) {
        vertices.removeLast();
    }
    m_polygonDrawing.vecPoints = vertices;
    if (vertices.size() >= 3) {
        m_bPolygonClosed = true;
    }
}

void DrawImageShapeModel::OnDeleteKeyPressed()
{
    DropReplacedSelections();
    int type = 0;
    int index = 0;
    bool removedRect = false;
    bool removedCircle = false;
    bool removedPolygon = false;
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        const int g = m_nCurrentEditType;
        // Only what the last press picked: a kind whose press hit nothing
        // keeps its shapes, whatever index it still remembers.
        QVector<RectShape>& rects = m_mapRects[g];
        if (m_bRectSelected && m_nPressRectIndex >= 0 && m_nPressRectIndex < rects.size()) {
            type = rects[m_nPressRectIndex].bRotatable ? DRAW_ROTATABLE_RECT : DRAW_RECT;
            index = m_nPressRectIndex;
            rects.remove(m_nPressRectIndex);
            removedRect = true;
        }
        QVector<CircleShape>& circles = m_mapCircles[g];
        if (m_bCircleSelected && m_nPressCircleIndex >= 0 && m_nPressCircleIndex < circles.size()) {
            type = DRAW_CIRCLE;
            index = m_nPressCircleIndex;
            circles.remove(m_nPressCircleIndex);
            removedCircle = true;
        }
        QVector<PolygonShape>& polygons = m_mapPolygons[g];
        if (m_bPolygonSelected && m_nPressPolygonIndex >= 0 && m_nPressPolygonIndex < polygons.size()) {
            type = DRAW_POLYGON;
            index = m_nPressPolygonIndex;
            polygons.remove(m_nPressPolygonIndex);
            removedPolygon = true;
        }
    }
    // The removed shape's index now names its neighbour.
    if (removedRect) {
        ResetRectSelection();
    }
    if (removedCircle) {
        ResetCircleSelection();
    }
    if (removedPolygon) {
        ResetPolygonSelection();
    }
    if (removedRect || removedCircle || removedPolygon) {
        UpdateDisplay();
    }
    emit SigShapeChanged(type, index);
}

void DrawImageShapeModel::HandleDrawingDeleteRectEvent(const QRectF& d, float sx, float sy)
{
    QMap<int, QVector<int>> touched;
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        const int g = m_nCurrentEditType;
        QVector<RectShape>& rects = m_mapRects[g];
        for (int i = 0; i < rects.size(); ++i) {
            const bool hit
                = d.intersects(QRectF(rects[i].dX, rects[i].dY, rects[i].dWidth, rects[i].dHeight));
            rects[i].bDeleteMarked = hit;
            if (hit) {
                touched[DRAW_RECT].append(i);
            }
        }
        QVector<AnnulusShape>& annuluses = m_mapAnnuluses[g];
        for (int i = 0; i < annuluses.size(); ++i) {
            const AnnulusShape& a = annuluses[i];
            const double ri = a.fInnerRadius;
            const double ro = a.fOuterRadius;
            const double ds[] = { std::fabs(a.dCenterX - d.x()), std::fabs(a.dCenterX - (d.x() + d.width())),
                std::fabs(a.dCenterY - d.y()), std::fabs(a.dCenterY - (d.y() + d.height())) };
            bool hit = false;
            for (double v : ds) {
                hit = hit || (v >= ri && v <= ro);
            }
            annuluses[i].bDeleteMarked = hit;
            if (hit) {
                touched[DRAW_ANNULUS].append(i);
            }
        }
        const QLineF sides[] = { QLineF(d.topLeft(), d.topRight()), QLineF(d.topRight(), d.bottomRight()),
            QLineF(d.bottomRight(), d.bottomLeft()), QLineF(d.bottomLeft(), d.topLeft()) };
        const auto box = [](const QLineF& l) {
            QRectF b = QRectF(l.p1(), l.p2()).normalized();
            if (b.width() == 0) {
                b.setWidth(0.01);
            }
            if (b.height() == 0) {
                b.setHeight(0.01);
            }
            return b;
        };
        const QRect u = UnnormalizeRect(d, toInt(sx), toInt(sy));
        const QPointF corners[] = { QPointF(u.left(), u.top()), QPointF(u.left() + u.width(), u.top()),
            QPointF(u.left() + u.width(), u.top() + u.height()), QPointF(u.left(), u.top() + u.height()) };
        QVector<PolygonShape>& polygons = m_mapPolygons[g];
        for (int i = 0; i < polygons.size(); ++i) {
            const QVector<QPointF>& v = polygons[i].vecPoints;
            const int n = v.size();
            bool hit = false;
            for (int k = 0; k < n && !hit; ++k) {
                const QLineF edge(v[k], v[(k + 1) % n]);
                for (const QLineF& side : sides) {
                    QPointF x;
                    if (edge.intersects(side, &x) != QLineF::NoIntersection && box(edge).contains(x)
                        && box(side).contains(x)) {
                        hit = true;
                        break;
                    }
                }
            }
            for (int k = 0; k < n && !hit; ++k) {
                hit = d.contains(v[k]);
            }
            if (!hit) {
                QVector<QPointF> scaled;
                for (const QPointF& p : v) {
                    scaled.append(QPointF(p.x() * sx, p.y() * sy));
                }
                for (const QPointF& c : corners) {
                    if (IsPointInPolygon(c, scaled)) {
                        hit = true;
                        break;
                    }
                }
            }
            polygons[i].bDeleteMarked = hit;
            if (hit) {
                touched[DRAW_POLYGON].append(i);
            }
        }
    }
    emit SigDrawDeleteROIDone(touched);
}

// Painting of the interaction.

void DrawImageShapeModel::PaintDraggingShape()
{
    if (IsDragDrawMax()) {
        return;
    }
    switch (m_eMouseDrawShape) {
    case DRAW_CIRCLE:
        DrawCircles({ m_circleDrawing }, 1, 1);
        break;
    case DRAW_RECT:
    case DRAW_ROTATABLE_RECT:
    case DRAW_DELETE_RECT:
        DrawRects({ m_rectDrawing }, true, 1, 1);
        break;
    case DRAW_POLYGON: {
        PolygonShape polygon = m_polygonDrawing;
        QVector<QPointF> vertices = polygon.vecPoints;
        if (vertices.isEmpty()) {
            break;
        }
        vertices.append(m_pointCursor);
        if (vertices.size() == 2) {
            LineShape line;
            line.dX1 = vertices[0].x();
            line.dY1 = vertices[0].y();
            line.dX2 = vertices[1].x();
            line.dY2 = vertices[1].y();
            DrawLines({ line }, 1, 1);
        } else {
            polygon.vecPoints = vertices;
            DrawPolygons({ polygon }, 1, 1);
        }
        break;
    }
    case DRAW_ARRAY_RECT: {
        RectShape r;
        r.bFill = false;
        DrawRects({ r }, true, 1, 1);
        break;
    }
    case DRAW_ARRAY_CIRCLE: {
        CircleShape c;
        c.bFill = false;
        DrawCircles({ c }, 1, 1);
        break;
    }
    default:
        break;
    }
}

void DrawImageShapeModel::PaintDragRectShapes(float sx, float sy)
{
    if (!m_bAdjustRectEnable || sx <= 0 || sy <= 0) {
        return;
    }
    int index = -1;
    if (m_bMousePressed && m_nPressRectPos != 0) {
        index = m_nPressRectIndex;
    } else if (m_nFocusRectPos != 0) {
        index = m_nFocusRectIndex;
    }
    const QVector<RectShape> rects = CurrentGroup(m_mapRects);
    if (index < 0 || index >= rects.size()) {
        return;
    }
    const RectShape& r = rects[index];
    QVector<RectShape> handles;
    for (const QRectF& c : GetProfileCornerRectsFromProfileRect(QRectF(r.dX, r.dY, r.dWidth, r.dHeight))) {
        // The corner boxes are 16 pixels for the hit test; the handle
        // shown is the 10-pixel box around the same corner.
        RectShape h = r;
        const QRectF box = GenerateProfileRectByProfileCenterPosAndAbstractLength(c.center(), 10);
        h.dX = box.x();
        h.dY = box.y();
        h.dWidth = box.width();
        h.dHeight = box.height();
        handles.append(h);
    }
    DrawRects(handles, true, 1, 1);
}

void DrawImageShapeModel::PaintDragCircleShapes(float, float)
{
    if (!m_bAdjustCircleEnable) {
        return;
    }
    int index = -1;
    if (m_bMousePressed && m_nPressCirclePos != 0) {
        index = m_nPressCircleIndex;
    } else if (m_nFocusCirclePos != 0) {
        index = m_nFocusCircleIndex;
    }
    const QVector<CircleShape> circles = CurrentGroup(m_mapCircles);
    if (index < 0 || index >= circles.size()) {
        return;
    }
    const CircleShape& c = circles[index];
    const QPointF h = ConvertProfilePosToWidgetPos(QPointF(c.dCenterX + c.fRadius, c.dCenterY));
    RectShape handle = handleRect(ConvertWidgetRectToProfileRect(QRectF(h.x() - 8, h.y() - 8, 16, 16)));
    handle.color = c.color;
    handle.colorFill = c.colorFill;
    DrawRects({ handle }, true, 1, 1);
}

void DrawImageShapeModel::PaintDragPolygonShapes(float, float)
{
    if (!m_bAdjustPolygonEnable) {
        return;
    }
    int index = -1;
    if (m_bMousePressed && m_nPressPolygonPos != 0) {
        index = m_nPressPolygonIndex;
    } else if (m_nFocusPolygonPos != 0) {
        index = m_nFocusPolygonIndex;
    }
    const QVector<PolygonShape> polygons = CurrentGroup(m_mapPolygons);
    if (index < 0 || index >= polygons.size()) {
        return;
    }
    const PolygonShape& p = polygons[index];
    QVector<RectShape> handles;
    for (const QPointF& v : p.vecPoints) {
        RectShape handle = handleRect(GenerateProfileRectByProfileCenterPosAndAbstractLength(v, 10));
        handle.color = p.color;
        handle.colorFill = p.colorFill;
        handles.append(handle);
    }
    DrawRects(handles, true, 1, 1);
}
