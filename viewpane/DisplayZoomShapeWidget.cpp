#include "DisplayZoomShapeWidget.h"

#include "DrawZoomShapeWidget.h"

#include <basekit/VeskRaceCheck.h>

#include <QByteArray>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QSaveFile>
#include <QThread>
#include <QToolTip>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kTolerance = 0.0001f;

// A vector with a buffer of its own: the maps never share their data with a
// vector that lives on outside the lock.
template <typename T> QVector<T> ownCopy(const QVector<T>& shapes)
{
    QVector<T> copy = shapes;
    copy.detach();
    return copy;
}

// One kind's shapes of a group replaced or emptied under the store lock.
using RevisionMap = QMap<QPair<int, int>, quint64>;

// One kind's shapes of a group replaced or emptied under the store lock; an
// editable kind counts the change in its revision.
template <typename Map, typename T>
void replaceGroup(std::mutex& mutex, Map& map, int group, const QVector<T>& shapes,
    RevisionMap* revisions = nullptr, int kind = 0)
{
    std::lock_guard<std::mutex> lock(mutex);
    map[group] = ownCopy(shapes);
    if (revisions != nullptr) {
        ++(*revisions)[qMakePair(kind, group)];
    }
}

template <typename Map>
void clearGroup(std::mutex& mutex, Map& map, int group, RevisionMap* revisions = nullptr, int kind = 0)
{
    std::lock_guard<std::mutex> lock(mutex);
    map[group].clear();
    if (revisions != nullptr) {
        ++(*revisions)[qMakePair(kind, group)];
    }
}

template <typename T> void appendOne(QMap<int, QVector<T>>& map, const T& shape, int group)
{
    map[group].append(shape);
}

template <typename T> void appendAll(QMap<int, QVector<T>>& map, const QVector<T>& shapes, int group)
{
    QVector<T>& stored = map[group];
    for (const T& shape : shapes) {
        stored.append(shape);
    }
}

// A const look-up: a write access would detach a map that the shape layer
// shares and so redraw the layer for a read.
template <typename T> void copyOut(const QMap<int, QVector<T>>& map, QVector<T>& out, int group)
{
    const auto it = map.constFind(group);
    out = it == map.constEnd() ? QVector<T>() : ownCopy(*it);
}

// A stored arc runs from its start angle upward. Adding 360 one step at a
// time, as a user-sized gap needs, never ends for angles so large that 360
// is lost in their rounding (or infinite), so large gaps are closed in one
// step; angles that are not numbers are kept as they are.
void normaliseArcEnd(CircleArrayShape& shape)
{
    if (!(shape.fEndAngle < shape.fStartAngle)) {
        return;
    }
    if (!std::isfinite(shape.fStartAngle) || !std::isfinite(shape.fEndAngle)) {
        return;
    }
    const double gap = static_cast<double>(shape.fStartAngle) - static_cast<double>(shape.fEndAngle);
    if (gap <= 360.0 * 1000.0) {
        while (shape.fEndAngle < shape.fStartAngle) {
            shape.fEndAngle += 360.0f;
        }
        return;
    }
    const double turns = std::ceil(gap / 360.0);
    const float end = static_cast<float>(static_cast<double>(shape.fEndAngle) + turns * 360.0);
    shape.fEndAngle = end < shape.fStartAngle ? shape.fStartAngle : end;
}

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

bool isEqualFloat(float a, float b)
{
    return b < a + kTolerance && b > a - kTolerance;
}

bool isLessThanFloat(float a, float b)
{
    return a + kTolerance < b;
}

bool isGreaterThanFloat(float a, float b)
{
    return a - kTolerance > b;
}

double getArcAngle(QPoint centre, QPoint p)
{
    const double dx = static_cast<double>(p.x()) - centre.x();
    const double dy = static_cast<double>(p.y()) - centre.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) {
        return 0.0;
    }
    const double cosine = std::max(-1.0, std::min(1.0, dx / length));
    const double a = std::acos(cosine) / static_cast<double>(3.1415925f) * 180.0;
    return centre.y() < p.y() ? 360.0 - a : a;
}

DisplayZoomShapeWidget::DisplayZoomShapeWidget(QWidget* parent)
    : DisplayQImage(parent)
{
    m_nWidgetWidth = width();
    m_nWidgetHeight = height();
}

DisplayZoomShapeWidget::~DisplayZoomShapeWidget() = default;

void DisplayZoomShapeWidget::RequestRepaint()
{
    if (QThread::currentThread() == thread()) {
        update();
    } else {
        QMetaObject::invokeMethod(this, VeskRaceCheck::posted([this]() { update(); }), Qt::QueuedConnection);
    }
}

// Texts.

void DisplayZoomShapeWidget::AddString(const StringShape& shape, bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendOne(m_mapStrings, shape, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::SetStrings(const QVector<StringShape>& shapes, bool update, int nEditType)
{
    replaceGroup(m_mutexShape, m_mapStrings, nEditType, shapes);
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::ClearStrings(int nEditType)
{
    clearGroup(m_mutexShape, m_mapStrings, nEditType);
    RequestRepaint();
}

// Points and point-cloud marks.

void DisplayZoomShapeWidget::AddPoint(const PointShape& shape, bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendOne(m_mapPoints, shape, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::AddPoints(const QVector<PointShape>& shapes, bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendAll(m_mapPoints, shapes, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::SetPoints(const QVector<PointShape>& shapes, bool update, int nEditType)
{
    replaceGroup(m_mutexShape, m_mapPoints, nEditType, shapes);
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::GetPoints(QVector<PointShape>& out, int nEditType)
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    copyOut(m_mapPoints, out, nEditType);
}

void DisplayZoomShapeWidget::ClearPoints(int nEditType)
{
    clearGroup(m_mutexShape, m_mapPoints, nEditType);
    RequestRepaint();
}

void DisplayZoomShapeWidget::SetPointClout(const QVector<PointShape>& shapes, bool update, int nEditType)
{
    replaceGroup(m_mutexShape, m_mapPointCloud, nEditType, shapes);
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::ClearPointCloud(int nEditType)
{
    clearGroup(m_mutexShape, m_mapPointCloud, nEditType);
    RequestRepaint();
}

// Lines.

void DisplayZoomShapeWidget::AddLine(const LineShape& shape, bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendOne(m_mapLines, shape, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::AddLines(const QVector<LineShape>& shapes, bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendAll(m_mapLines, shapes, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::SetLines(const QVector<LineShape>& shapes, bool update, int nEditType)
{
    replaceGroup(m_mutexShape, m_mapLines, nEditType, shapes, &m_mapStoreRevision, DRAW_LINE);
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::GetLines(QVector<LineShape>& out, int nEditType)
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    copyOut(m_mapLines, out, nEditType);
}

void DisplayZoomShapeWidget::ClearLines(int nEditType)
{
    clearGroup(m_mutexShape, m_mapLines, nEditType, &m_mapStoreRevision, DRAW_LINE);
    RequestRepaint();
}

// Circles.

void DisplayZoomShapeWidget::AddCircle(const CircleShape& shape, bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendOne(m_mapCircles, shape, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::AddCircles(const QVector<CircleShape>& shapes, bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendAll(m_mapCircles, shapes, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::SetCircles(const QVector<CircleShape>& shapes, bool update, int nEditType)
{
    replaceGroup(m_mutexShape, m_mapCircles, nEditType, shapes, &m_mapStoreRevision, DRAW_CIRCLE);
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::GetCircles(QVector<CircleShape>& out, int nEditType)
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    copyOut(m_mapCircles, out, nEditType);
}

void DisplayZoomShapeWidget::ClearCircles(int nEditType)
{
    clearGroup(m_mutexShape, m_mapCircles, nEditType, &m_mapStoreRevision, DRAW_CIRCLE);
    RequestRepaint();
}

// Circle arrays.

void DisplayZoomShapeWidget::AddArrayCircle(const CircleArrayShape& shape, bool update, int nEditType)
{
    CircleArrayShape stored = shape;
    normaliseArcEnd(stored);
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendOne(m_mapArrayCircles, stored, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::AddArrayCircles(
    const QVector<CircleArrayShape>& shapes, bool update, int nEditType)
{
    QVector<CircleArrayShape> stored = shapes;
    for (CircleArrayShape& shape : stored) {
        normaliseArcEnd(shape);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendAll(m_mapArrayCircles, stored, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::SetArrayCircles(
    const QVector<CircleArrayShape>& shapes, bool update, int nEditType)
{
    QVector<CircleArrayShape> stored = shapes;
    for (CircleArrayShape& shape : stored) {
        normaliseArcEnd(shape);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        m_mapArrayCircles[nEditType] = ownCopy(stored);
        BumpStoreRevision(DRAW_ARRAY_CIRCLE, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::GetArrayCircles(QVector<CircleArrayShape>& out, int nEditType)
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    copyOut(m_mapArrayCircles, out, nEditType);
}

void DisplayZoomShapeWidget::ClearArrayCircles(int nEditType)
{
    clearGroup(m_mutexShape, m_mapArrayCircles, nEditType, &m_mapStoreRevision, DRAW_ARRAY_CIRCLE);
    RequestRepaint();
}

// Rectangles.

bool DisplayZoomShapeWidget::AddRect(const RectShape& shape, bool update, int nEditType, bool checkOut)
{
    return AddRects(QVector<RectShape> { shape }, update, nEditType, checkOut);
}

bool DisplayZoomShapeWidget::AddRects(
    const QVector<RectShape>& shapes, bool update, int nEditType, bool checkOut)
{
    if (checkOut) {
        int w = 0;
        int h = 0;
        DeviceSize(w, h);
        for (const RectShape& shape : shapes) {
            if (CheckRectIsOut(QRectF(shape.dX, shape.dY, shape.dWidth, shape.dHeight), shape.fAngle, w, h)) {
                return false;
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendAll(m_mapRects, shapes, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
    return true;
}

bool DisplayZoomShapeWidget::SetRects(
    const QVector<RectShape>& shapes, bool update, int nEditType, bool checkOut)
{
    if (checkOut) {
        int w = 0;
        int h = 0;
        DeviceSize(w, h);
        for (const RectShape& shape : shapes) {
            if (CheckRectIsOut(QRectF(shape.dX, shape.dY, shape.dWidth, shape.dHeight), shape.fAngle, w, h)) {
                return false;
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        m_mapRects[nEditType] = ownCopy(shapes);
        BumpStoreRevision(DRAW_RECT, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
    return true;
}

void DisplayZoomShapeWidget::GetRects(QVector<RectShape>& out, int nEditType)
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    copyOut(m_mapRects, out, nEditType);
}

void DisplayZoomShapeWidget::ClearRects(int nEditType)
{
    clearGroup(m_mutexShape, m_mapRects, nEditType, &m_mapStoreRevision, DRAW_RECT);
    RequestRepaint();
}

void DisplayZoomShapeWidget::UpdateRect(int id, const RectShape& shape, bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        for (RectShape& rect : m_mapRects[nEditType]) {
            if (rect.nDrawID == id) {
                rect = shape;
                rect.nDrawID = id;
            }
        }
    }
    if (update) {
        RequestRepaint();
    }
}

// Rectangle arrays.

void DisplayZoomShapeWidget::AddArrayRect(const RectArrayShape& shape, bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendOne(m_mapArrayRects, shape, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::AddArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendAll(m_mapArrayRects, shapes, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::SetArrayRects(const QVector<RectArrayShape>& shapes, bool update, int nEditType)
{
    replaceGroup(m_mutexShape, m_mapArrayRects, nEditType, shapes, &m_mapStoreRevision, DRAW_ARRAY_RECT);
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::GetArrayRects(QVector<RectArrayShape>& out, int nEditType)
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    copyOut(m_mapArrayRects, out, nEditType);
}

void DisplayZoomShapeWidget::ClearArrayRects(int nEditType)
{
    clearGroup(m_mutexShape, m_mapArrayRects, nEditType, &m_mapStoreRevision, DRAW_ARRAY_RECT);
    RequestRepaint();
}

// Polygons.

bool DisplayZoomShapeWidget::AddPolygon(const PolygonShape& shape, bool update, int nEditType)
{
    if (shape.vecPoints.size() < 3) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendOne(m_mapPolygons, shape, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
    return true;
}

void DisplayZoomShapeWidget::AddPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        QVector<PolygonShape>& stored = m_mapPolygons[nEditType];
        for (const PolygonShape& shape : shapes) {
            if (shape.vecPoints.size() >= 3) {
                stored.append(shape);
            }
        }
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::SetPolygons(const QVector<PolygonShape>& shapes, bool update, int nEditType)
{
    replaceGroup(m_mutexShape, m_mapPolygons, nEditType, shapes, &m_mapStoreRevision, DRAW_POLYGON);
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::GetPolygons(QVector<PolygonShape>& out, int nEditType)
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    copyOut(m_mapPolygons, out, nEditType);
}

void DisplayZoomShapeWidget::ClearPolygons(int nEditType)
{
    clearGroup(m_mutexShape, m_mapPolygons, nEditType, &m_mapStoreRevision, DRAW_POLYGON);
    RequestRepaint();
}

// Annuluses.

void DisplayZoomShapeWidget::AddAnnulus(const AnnulusShape& shape, bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendOne(m_mapAnnuluses, shape, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::AddAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendAll(m_mapAnnuluses, shapes, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::SetAnnuluses(const QVector<AnnulusShape>& shapes, bool update, int nEditType)
{
    replaceGroup(m_mutexShape, m_mapAnnuluses, nEditType, shapes, &m_mapStoreRevision, DRAW_ANNULUS);
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::GetAnnuluses(QVector<AnnulusShape>& out, int nEditType)
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    copyOut(m_mapAnnuluses, out, nEditType);
}

void DisplayZoomShapeWidget::ClearShapes(bool update, int nEditType)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexShape);
        m_mapStrings[nEditType].clear();
        m_mapPoints[nEditType].clear();
        m_mapCircles[nEditType].clear();
        m_mapArrayCircles[nEditType].clear();
        m_mapLines[nEditType].clear();
        m_mapPolygons[nEditType].clear();
        m_mapRects[nEditType].clear();
        m_mapAnnuluses[nEditType].clear();
        m_mapArrayRects[nEditType].clear();
        for (int kind : { DRAW_LINE, DRAW_CIRCLE, DRAW_RECT, DRAW_POLYGON, DRAW_ANNULUS, DRAW_ARRAY_RECT,
                 DRAW_ARRAY_CIRCLE }) {
            BumpStoreRevision(kind, nEditType);
        }
    }
    if (update) {
        RequestRepaint();
    }
}

quint64 DisplayZoomShapeWidget::StoreRevision(int kind, int group) const
{
    return m_mapStoreRevision.value(qMakePair(kind, group), 0);
}

void DisplayZoomShapeWidget::BumpStoreRevision(int kind, int group)
{
    ++m_mapStoreRevision[qMakePair(kind, group)];
}

void DisplayZoomShapeWidget::SetCurrentEditType(int editType)
{
    m_nCurrentEditType = editType;
}

int DisplayZoomShapeWidget::GetCurrentEditType() const
{
    return m_nCurrentEditType;
}

void DisplayZoomShapeWidget::SetDrawPolygonMaxPointNum(int count)
{
    m_nDrawPolygonMaxPointNum = count;
}

DisplayZoomShapeWidget::ShapeSnapshot::ShapeSnapshot(std::mutex* lock)
    : m_pLock(lock)
{
}

DisplayZoomShapeWidget::ShapeSnapshot::ShapeSnapshot(ShapeSnapshot&& other) noexcept
    : strings(std::move(other.strings))
    , points(std::move(other.points))
    , pointCloud(std::move(other.pointCloud))
    , lines(std::move(other.lines))
    , circles(std::move(other.circles))
    , arrayCircles(std::move(other.arrayCircles))
    , rects(std::move(other.rects))
    , arrayRects(std::move(other.arrayRects))
    , polygons(std::move(other.polygons))
    , annuluses(std::move(other.annuluses))
    , m_pLock(other.m_pLock)
{
    other.m_pLock = nullptr;
}

DisplayZoomShapeWidget::ShapeSnapshot::~ShapeSnapshot()
{
    if (m_pLock != nullptr) {
        std::lock_guard<std::mutex> lock(*m_pLock);
        clear();
    }
}

void DisplayZoomShapeWidget::ShapeSnapshot::clear()
{
    strings.clear();
    points.clear();
    pointCloud.clear();
    lines.clear();
    circles.clear();
    arrayCircles.clear();
    rects.clear();
    arrayRects.clear();
    polygons.clear();
    annuluses.clear();
}

DisplayZoomShapeWidget::ShapeSnapshot DisplayZoomShapeWidget::TakeShapeSnapshot()
{
    ShapeSnapshot shapes(&m_mutexShape);
    std::lock_guard<std::mutex> lock(m_mutexShape);
    shapes.strings = m_mapStrings;
    shapes.points = m_mapPoints;
    shapes.pointCloud = m_mapPointCloud;
    shapes.lines = m_mapLines;
    shapes.circles = m_mapCircles;
    shapes.arrayCircles = m_mapArrayCircles;
    shapes.rects = m_mapRects;
    shapes.arrayRects = m_mapArrayRects;
    shapes.polygons = m_mapPolygons;
    shapes.annuluses = m_mapAnnuluses;
    return shapes;
}

// Device and coordinates.

QPaintDevice* DisplayZoomShapeWidget::GetPaintDevice()
{
    if (m_bPaintImageMode) {
        if (m_bImagePaintActive && QThread::currentThread() == thread()) {
            return &m_imagePaintTarget;
        }
        return &m_image;
    }
    return this;
}

void DisplayZoomShapeWidget::DeviceSize(int& w, int& h)
{
    if (m_bPaintImageMode && m_bImagePaintActive && QThread::currentThread() == thread()) {
        w = m_imagePaintTarget.width();
        h = m_imagePaintTarget.height();
        return;
    }
    if (m_bPaintImageMode) {
        std::lock_guard<std::mutex> lock(m_mutexImage);
        w = m_image.width();
        h = m_image.height();
        return;
    }
    if (QThread::currentThread() == thread()) {
        // A hidden widget gets its resize event only when shown; its size is
        // current already.
        w = width();
        h = height();
        m_nWidgetWidth = w;
        m_nWidgetHeight = h;
        return;
    }
    w = m_nWidgetWidth;
    h = m_nWidgetHeight;
}

int DisplayZoomShapeWidget::GetDeviceWidth()
{
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    return w;
}

int DisplayZoomShapeWidget::GetDeviceHieght()
{
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    return h;
}

bool DisplayZoomShapeWidget::ToDevicePixel(double value, int& pixel)
{
    // Qt's raster engine holds coordinates in 26.6 fixed point; far beyond
    // the limit they wrap, and beyond int they cannot be converted at all.
    if (!std::isfinite(value) || value > kMaxDevicePixel || value < -kMaxDevicePixel) {
        return false;
    }
    pixel = static_cast<int>(value);
    return true;
}

bool DisplayZoomShapeWidget::GetVirtualPointPos(const QPointF& normalised, QPoint& out)
{
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    if (w <= 0 || h <= 0) {
        return false;
    }
    int x = 0;
    int y = 0;
    if (!ToDevicePixel(static_cast<double>(w) * normalised.x(), x)
        || !ToDevicePixel(static_cast<double>(h) * normalised.y(), y)) {
        return false;
    }
    out = QPoint(x, y);
    return true;
}

QPointF DisplayZoomShapeWidget::NormalizePoint(const QPointF& p, int w, int h)
{
    if (w <= 0 || h <= 0) {
        return QPointF(0, 0);
    }
    return QPointF(p.x() / w, p.y() / h);
}

QPoint DisplayZoomShapeWidget::UnnormalizePoint(const QPointF& p, int w, int h)
{
    int x = 0;
    int y = 0;
    if (!ToDevicePixel(static_cast<double>(w) * p.x(), x)
        || !ToDevicePixel(static_cast<double>(h) * p.y(), y)) {
        return QPoint();
    }
    return QPoint(x, y);
}

QRectF DisplayZoomShapeWidget::NormalizeRect(const QRectF& r, int w, int h)
{
    if (w <= 0 || h <= 0) {
        return QRectF(0, 0, 0, 0);
    }
    return QRectF(r.x() / w, r.y() / h, r.width() / w, r.height() / h);
}

QRect DisplayZoomShapeWidget::UnnormalizeRect(const QRectF& r, int w, int h)
{
    QRect out;
    return UnnormalizeRectChecked(r, w, h, out) ? out : QRect();
}

bool DisplayZoomShapeWidget::UnnormalizeRectChecked(const QRectF& r, int w, int h, QRect& out)
{
    // Through five decimals, so that a product such as 56.99999999999999
    // counts as 57.
    const auto convert = [](double product, int& value) {
        int checked = 0;
        if (!ToDevicePixel(product, checked)) {
            return false;
        }
        // Away from whole numbers, and small enough for the float to hold
        // hundredths, the detour changes nothing; it costs a formatting per
        // value, which painting does for every rectangle.
        const double fraction = product - std::floor(product);
        if (std::fabs(product) < 65536.0 && fraction > 0.01 && fraction < 0.99) {
            value = static_cast<int>(product);
            return true;
        }
        value = static_cast<int>(QByteArray::number(product, 'f', 5).toFloat());
        return true;
    };
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    if (!convert(static_cast<double>(w) * r.x(), left) || !convert(static_cast<double>(h) * r.y(), top)
        || !convert(static_cast<double>(w) * r.width(), width)
        || !convert(static_cast<double>(h) * r.height(), height)) {
        return false;
    }
    out = QRect(left, top, width, height);
    return true;
}

bool DisplayZoomShapeWidget::CheckPoint(const QPointF& p)
{
    // Anything not a number, or far out, is outside; the float tests below
    // would let NaN through.
    if (!finitePoint(p) || std::fabs(p.x()) > 2.0 || std::fabs(p.y()) > 2.0) {
        return false;
    }
    const float x = static_cast<float>(p.x());
    const float y = static_cast<float>(p.y());
    return !isLessThanFloat(x, 0.0f) && !isGreaterThanFloat(x, 1.0f) && !isLessThanFloat(y, 0.0f)
        && !isGreaterThanFloat(y, 1.0f);
}

bool DisplayZoomShapeWidget::CheckRect(const QRectF& r)
{
    if (!finitePoint(r.topLeft()) || !std::isfinite(r.width()) || !std::isfinite(r.height())
        || std::fabs(r.x()) > 2.0 || std::fabs(r.y()) > 2.0 || std::fabs(r.width()) > 2.0
        || std::fabs(r.height()) > 2.0) {
        return false;
    }
    const float x = static_cast<float>(r.x());
    const float y = static_cast<float>(r.y());
    const float right = static_cast<float>(r.x() + r.width());
    const float bottom = static_cast<float>(r.y() + r.height());
    return !isLessThanFloat(x, 0.0f) && !isLessThanFloat(y, 0.0f) && !isGreaterThanFloat(right, 1.0f)
        && !isGreaterThanFloat(bottom, 1.0f) && r.width() > 0.0 && r.height() > 0.0;
}

bool DisplayZoomShapeWidget::CheckRectIsOut(const QRectF& r, float angle, int w, int h)
{
    if (w < 1 || h < 1) {
        return false;
    }
    const QPointF corners[4] = {
        QPointF(w * r.x(), h * r.y()),
        QPointF(w * (r.x() + r.width()), h * r.y()),
        QPointF(w * (r.x() + r.width()), h * (r.y() + r.height())),
        QPointF(w * r.x(), h * (r.y() + r.height())),
    };
    const QPointF centre(w * (r.x() + r.width() / 2.0), h * (r.y() + r.height() / 2.0));
    for (const QPointF& corner : corners) {
        const QPointF turned = GetRotatePoint(centre, corner, angle);
        if (!CheckPoint(QPointF(turned.x() / w, turned.y() / h))) {
            return true;
        }
    }
    return false;
}

QPointF DisplayZoomShapeWidget::GetRotatePoint(const QPointF& centre, const QPointF& point, float angle)
{
    if (angle == 0.0f) {
        return point;
    }
    const float a = angle / 57.295784f;
    const float dx = static_cast<float>(point.x() - centre.x());
    const float dy = static_cast<float>(point.y() - centre.y());
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float x = static_cast<float>(dx * c - dy * s + centre.x());
    const float y = static_cast<float>(dx * s + dy * c + centre.y());
    return QPointF(x, y);
}

QRectF DisplayZoomShapeWidget::GenerateRectByCenter(const QPointF& centre, int size)
{
    Q_UNUSED(size);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    if (w <= 0 || h <= 0) {
        return QRectF(0, 0, 0, 0);
    }
    const float width = static_cast<float>(10.0 / w);
    const float height = static_cast<float>(10.0 / h);
    return QRectF(centre.x() - width / 2.0, centre.y() - height / 2.0, width, height);
}

void DisplayZoomShapeWidget::GenerateRectCornerRects(const QRectF& r, QVector<QRectF>& out)
{
    out.append(GenerateRectByCenter(r.topLeft(), 10));
    out.append(GenerateRectByCenter(QPointF(r.x() + r.width(), r.y()), 10));
    out.append(GenerateRectByCenter(QPointF(r.x() + r.width(), r.y() + r.height()), 10));
    out.append(GenerateRectByCenter(QPointF(r.x(), r.y() + r.height()), 10));
}

void DisplayZoomShapeWidget::CalcRectInsideRects(
    const RectArrayShape& shape, int w, int h, QVector<QRectF>& out)
{
    if (w < 1 || h < 1 || shape.nColumns < 1 || shape.nRows < 1) {
        return;
    }
    QRect r;
    if (!UnnormalizeRectChecked(QRectF(shape.dX, shape.dY, shape.dWidth, shape.dHeight), w, h, r)
        || r.isEmpty()) {
        return;
    }
    // 64-bit: the counts and gaps are the caller's ints.
    const auto cells = [](qint64 length, qint64 count, qint64 gap, qint64& size) {
        size = (length - (count - 1) * gap) / count;
        if (size < 1) {
            size = length;
        }
        return gap + size == 0 ? qint64(1) : (length - size) / (gap + size) + 1;
    };
    qint64 cw = 0;
    qint64 ch = 0;
    const qint64 nc = cells(r.width(), shape.nColumns, shape.nColumnGap, cw);
    const qint64 nr = cells(r.height(), shape.nRows, shape.nRowGap, ch);
    if (nr < 1 || nc < 1) {
        return;
    }
    // No grid shows more distinct cells than the device has pixels.
    if (nc * nr > static_cast<qint64>(w) * h) {
        return;
    }
    for (qint64 i = 0; i < nr; ++i) {
        for (qint64 j = 0; j < nc; ++j) {
            out.append(QRectF(shape.dX + static_cast<double>(j * (cw + shape.nColumnGap)) / w,
                shape.dY + static_cast<double>(i * (ch + shape.nRowGap)) / h, static_cast<double>(cw) / w,
                static_cast<double>(ch) / h));
        }
    }
}

void DisplayZoomShapeWidget::CalcCircleBorderRects(
    const CircleArrayShape& shape, int w, int h, QVector<QRectF>& out)
{
    const int n = shape.nElementCount;
    if (w <= 0 || h <= 0 || shape.nElementWidth <= 0 || shape.nElementHeight <= 0 || n <= 0) {
        return;
    }
    if (!std::isfinite(shape.dCenterX) || !std::isfinite(shape.dCenterY) || !std::isfinite(shape.fRadius)
        || !std::isfinite(shape.fStartAngle) || !std::isfinite(shape.fEndAngle)) {
        return;
    }
    if (static_cast<qint64>(n) > static_cast<qint64>(w) * h) {
        return;
    }
    const float a0 = shape.fStartAngle / 57.295784f;
    float step = 0.0f;
    if (n > 1) {
        step = (shape.fEndAngle / 57.295784f - a0) / static_cast<float>(n - 1);
        const double span = static_cast<double>(shape.fEndAngle) - shape.fStartAngle;
        const double whole = std::trunc(span);
        const double rest = std::fmod(whole, 360.0);
        if (std::fabs(span) > 3.1415925 && rest != 0.0) {
            step = static_cast<float>(rest / (n - 1) / 57.29578399658203);
        }
    }
    const float radius = static_cast<float>(w) * shape.fRadius;
    const int ew = shape.nElementWidth;
    const int eh = shape.nElementHeight;
    for (int i = 0; i < n; ++i) {
        const float angle = -(a0 + static_cast<float>(i) * step);
        const double cx = w * shape.dCenterX + radius * std::cos(angle);
        const double cy = h * shape.dCenterY + radius * std::sin(angle);
        out.append(QRectF(
            (cx - ew / 2) / w, (cy - eh / 2) / h, static_cast<double>(ew) / w, static_cast<double>(eh) / h));
    }
}

bool DisplayZoomShapeWidget::CalcStraightLinePos(const LineShape& in, LineShape& out)
{
    if (!CheckPoint(QPointF(in.dX1, in.dY1)) || !CheckPoint(QPointF(in.dX2, in.dY2))) {
        return false;
    }
    const double x1 = in.dX1;
    const double y1 = in.dY1;
    const double x2 = in.dX2;
    const double y2 = in.dY2;
    if (x1 == x2) {
        out.dX1 = x1;
        out.dY1 = 0;
        out.dX2 = x1;
        out.dY2 = 1;
        return true;
    }
    if (y1 == y2) {
        out.dX1 = 0;
        out.dY1 = y1;
        out.dX2 = 1;
        out.dY2 = y1;
        return true;
    }
    const float k = static_cast<float>((y1 - y2) / (x1 - x2));
    const float b = static_cast<float>(y1 - k * x1);
    if (k == 0.0f) {
        out.dX1 = 0;
        out.dY1 = b;
        out.dX2 = 1;
        out.dY2 = b;
        return true;
    }
    if (b < 0) {
        out.dX1 = -b / k;
        out.dY1 = 0;
    } else if (b > 1) {
        out.dX1 = (1 - b) / k;
        out.dY1 = 1;
    } else {
        out.dX1 = 0;
        out.dY1 = b;
    }
    const float e = k + b;
    if (e < 0) {
        out.dX2 = -b / k;
        out.dY2 = 0;
    } else if (e > 1) {
        out.dX2 = (1 - b) / k;
        out.dY2 = 1;
    } else {
        out.dX2 = 1;
        out.dY2 = e;
    }
    return true;
}

bool DisplayZoomShapeWidget::AdaptiveLine(const LineShape& in, LineShape& out)
{
    out = in;
    float x1 = static_cast<float>(in.dX1);
    float y1 = static_cast<float>(in.dY1);
    float x2 = static_cast<float>(in.dX2);
    float y2 = static_cast<float>(in.dY2);
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
        return false;
    }
    if ((x1 < 0 && x2 < 0) || (x1 > 1 && x2 > 1) || (y1 < 0 && y2 < 0) || (y1 > 1 && y2 > 1)) {
        return false;
    }
    const auto clamp01 = [](float v) { return std::max(0.0f, std::min(1.0f, v)); };
    if (isEqualFloat(x1, x2)) {
        if (x1 > 1 || x1 < 0) {
            return false;
        }
        y1 = clamp01(y1);
        y2 = clamp01(y2);
    } else if (isEqualFloat(y1, y2)) {
        if (y1 > 1 || y1 < 0) {
            return false;
        }
        x1 = clamp01(x1);
        x2 = clamp01(x2);
    } else {
        const float dx = x2 - x1;
        const float dy = y2 - y1;
        const float yl = y1 + (0 - x1) * dy / dx;
        const float yr = y1 + (1 - x1) * dy / dx;
        const float xt = x1 + (0 - y1) * dx / dy;
        const float xb = x1 + (1 - y1) * dx / dy;
        const auto fit = [&](float& x, float& y) {
            if (x < 0) {
                x = 0;
                y = yl;
            } else if (x > 1) {
                x = 1;
                y = yr;
            }
            if (y < 0) {
                x = xt;
                y = 0;
            } else if (y > 1) {
                x = xb;
                y = 1;
            }
        };
        fit(x1, y1);
        fit(x2, y2);
    }
    out.dX1 = x1;
    out.dY1 = y1;
    out.dX2 = x2;
    out.dY2 = y2;
    return true;
}

QPoint DisplayZoomShapeWidget::CalcTextDrawPos(QPoint centre, int textWidth, int textHeight, float angle)
{
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    // The angle's whole degrees modulo 360, taken in floating point so that
    // an angle beyond int is no overflow.
    const double degrees
        = std::isfinite(angle) ? std::fmod(std::trunc(static_cast<double>(angle)), 360.0) : 0.0;
    const float a = static_cast<float>(degrees) * 0.017453292f;
    const float s = std::sin(a);
    const float c = std::cos(a);
    const int ex = static_cast<int>(s * textHeight);
    const int ey = static_cast<int>(c * textHeight);
    const int mx = std::abs(ex) + 3;
    const int my = std::abs(ey) + 3;
    const int hx = static_cast<int>(c * textWidth * 0.5f);
    const int hy = static_cast<int>(s * textWidth * 0.5f);
    const int x = centre.x() + ex / 2 + hx;
    const int y = centre.y() + ey / 2 + hy;
    const auto place = [](int v, int size, int margin, int half) {
        int result = 0;
        if (v > size - margin) {
            result = size - margin - 2 * half;
        } else if (v < margin) {
            result = std::abs(2 * half) + margin;
        } else {
            result = v - 2 * half;
        }
        return std::max(margin, std::min(result, size - margin));
    };
    return QPoint(place(x, w, mx, hx), place(y, h, my, hy));
}

// Painting.

void DisplayZoomShapeWidget::MeasureShapes(const ShapeSnapshot& shapes, int w, int h)
{
    m_nLastPaintedShapes = 0;
    m_nLastSkippedShapes = 0;
    int ignored = 0;
    const auto fits = [&ignored](double v) { return ToDevicePixel(v, ignored); };
    const auto count = [this](bool drawable) {
        if (drawable) {
            ++m_nLastPaintedShapes;
        } else {
            ++m_nLastSkippedShapes;
        }
    };
    for (const auto& group : shapes.strings) {
        for (const StringShape& s : group) {
            count(s.bImageCoordinate ? fits(s.dX) && fits(s.dY) : fits(w * s.dX) && fits(h * s.dY));
        }
    }
    for (const auto* map : { &shapes.points, &shapes.pointCloud }) {
        for (const auto& group : *map) {
            for (const PointShape& p : group) {
                count(fits(w * p.dX) && fits(h * p.dY));
            }
        }
    }
    for (const auto& group : shapes.lines) {
        for (const LineShape& l : group) {
            count(fits(w * l.dX1) && fits(h * l.dY1) && fits(w * l.dX2) && fits(h * l.dY2));
        }
    }
    for (const auto& group : shapes.circles) {
        for (const CircleShape& c : group) {
            count(fits(w * c.dCenterX) && fits(h * c.dCenterY) && fits(static_cast<double>(w) * c.fRadius));
        }
    }
    for (const auto& group : shapes.arrayCircles) {
        for (const CircleArrayShape& c : group) {
            count(fits(w * c.dCenterX) && fits(h * c.dCenterY) && fits(static_cast<double>(w) * c.fRadius));
        }
    }
    QRect pixels;
    for (const auto& group : shapes.rects) {
        for (const RectShape& r : group) {
            count(UnnormalizeRectChecked(QRectF(r.dX, r.dY, r.dWidth, r.dHeight), w, h, pixels));
        }
    }
    for (const auto& group : shapes.arrayRects) {
        for (const RectArrayShape& r : group) {
            count(fits(w * r.dX) && fits(h * r.dY) && fits(w * r.dWidth) && fits(h * r.dHeight));
        }
    }
    for (const auto& group : shapes.polygons) {
        for (const PolygonShape& p : group) {
            bool drawable = true;
            for (const QPointF& v : p.vecPoints) {
                drawable = drawable && fits(w * v.x()) && fits(h * v.y());
            }
            count(drawable);
        }
    }
    for (const auto& group : shapes.annuluses) {
        for (const AnnulusShape& a : group) {
            count(fits(w * a.dCenterX) && fits(h * a.dCenterY)
                && fits(static_cast<double>(w) * a.fInnerRadius)
                && fits(static_cast<double>(w) * a.fOuterRadius));
        }
    }
}

void DisplayZoomShapeWidget::paintEvent(QPaintEvent* event)
{
    KeepOpaquePaint();
    if (m_bPaintImageMode) {
        DisplayQImage::paintEvent(event);
        return;
    }
    if (m_bShapeLayerEnabled && PaintComposedFrame()) {
        return;
    }
    DisplayQImage::paintEvent(event);
    bool painted = false;
    if (m_bShapeLayerEnabled) {
        QPainter painter(this);
        painted = PaintShapeLayer(painter);
    }
    if (!painted) {
        DrawAll();
    }
}

void DisplayZoomShapeWidget::KeepOpaquePaint()
{
    bool opaque = false;
    {
        std::lock_guard<std::mutex> lock(m_mutexImage);
        opaque = !m_bPaintImageMode && !m_image.isNull() && !m_image.hasAlphaChannel();
    }
    // The frame covers the whole label, so under an opaque one the
    // background Qt would paint first is never seen. The attribute takes
    // effect from the next paint: when this one was spared the background
    // but the frame no longer covers it, the paint fills it as Qt would.
    if (testAttribute(Qt::WA_OpaquePaintEvent) && !opaque) {
        QPainter painter(this);
        painter.fillRect(rect(), palette().brush(backgroundRole()));
    }
    if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque) {
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    }
}

void DisplayZoomShapeWidget::SetShapeLayerEnabled(bool enabled)
{
    m_bShapeLayerEnabled = enabled;
    if (!enabled) {
        DropShapeLayer();
    }
    update();
}

bool DisplayZoomShapeWidget::PaintComposedFrame()
{
    // Frames are replaced whole, never changed in place, so a shallow copy
    // can be drawn from outside the lock.
    QImage frame;
    {
        std::lock_guard<std::mutex> lock(m_mutexImage);
        frame = m_image;
    }
    if (frame.isNull() || frame.hasAlphaChannel()) {
        m_imageComposed = QImage();
        m_nComposedFrameKey = 0;
        return false;
    }
    // A live camera's frame is painted once: composing it first would only
    // add a copy. A frame painted again (an expose, a resize, a shape
    // change, a tooltip) is composed once with the shapes and then blitted.
    const qint64 key = frame.cacheKey();
    if (key != m_nLastFrameKey) {
        m_nLastFrameKey = key;
        m_imageComposed = QImage();
        m_nComposedFrameKey = 0;
        return false;
    }
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    const qreal ratio = devicePixelRatioF();
    const double pixels = static_cast<double>(w) * h * ratio * ratio;
    if (iw < 1 || ih < 1 || w <= 0 || h <= 0 || pixels > static_cast<double>(kMaxShapeLayerPixels)
        || m_pSharedPainter != nullptr) {
        m_imageComposed = QImage();
        return false;
    }
    if (!ShapeLayerCurrent(w, h, iw, ih, ratio)) {
        RenderShapeLayer(w, h, iw, ih, ratio);
    }
    if (m_shapeLayer.image.isNull()) {
        return false;
    }
    const QSize device = m_shapeLayer.image.size();
    if (m_imageComposed.size() != device || m_nComposedFrameKey != key
        || m_nComposedLayer != m_nShapeLayerRenders) {
        if (m_imageComposed.size() != device) {
            m_imageComposed = QImage(device, QImage::Format_RGB32);
            if (m_imageComposed.isNull()) {
                return false;
            }
        }
        m_imageComposed.setDevicePixelRatio(ratio);
        QPainter composer(&m_imageComposed);
        // As the label draws it, over the same rectangle.
        composer.drawImage(
            QRectF(0, 0, width(), height()), frame, QRectF(0, 0, frame.width(), frame.height()));
        for (const QRect& part : m_shapeLayer.parts) {
            const QRectF target(
                part.x() / ratio, part.y() / ratio, part.width() / ratio, part.height() / ratio);
            composer.drawImage(target, m_shapeLayer.image, QRectF(part));
        }
        composer.end();
        m_nComposedFrameKey = key;
        m_nComposedLayer = m_nShapeLayerRenders;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_imageComposed);
    return true;
}

void DisplayZoomShapeWidget::DropShapeLayer()
{
    m_imageComposed = QImage();
    m_nComposedFrameKey = 0;
    // The snapshot gives its share back under the lock, so the layer is
    // never dropped while holding it.
    m_shapeLayer.shapes.reset();
    m_shapeLayer.image = QImage();
    m_shapeLayer.parts.clear();
}

bool DisplayZoomShapeWidget::PaintShapeLayer(QPainter& painter)
{
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    const qreal ratio = devicePixelRatioF();
    const double pixels = static_cast<double>(w) * h * ratio * ratio;
    if (iw < 1 || ih < 1 || w <= 0 || h <= 0 || pixels > static_cast<double>(kMaxShapeLayerPixels)
        || m_pSharedPainter != nullptr) {
        DropShapeLayer();
        return false;
    }
    if (!ShapeLayerCurrent(w, h, iw, ih, ratio)) {
        RenderShapeLayer(w, h, iw, ih, ratio);
    }
    if (m_shapeLayer.image.isNull()) {
        return false;
    }
    for (const QRect& part : m_shapeLayer.parts) {
        const QRectF target(part.x() / ratio, part.y() / ratio, part.width() / ratio, part.height() / ratio);
        painter.drawImage(target, m_shapeLayer.image, QRectF(part));
    }
    return true;
}

bool DisplayZoomShapeWidget::ShapeLayerCurrent(int w, int h, int iw, int ih, qreal ratio)
{
    const ShapeLayer& layer = m_shapeLayer;
    if (!layer.shapes || layer.image.isNull() || layer.widgetSize != QSize(w, h) || layer.pixelRatio != ratio
        || layer.dpiX != logicalDpiX() || layer.dpiY != logicalDpiY() || layer.imageWidth != iw
        || layer.imageHeight != ih || layer.fitRatio != m_fFitRatio || layer.fitMode != m_bFitMode
        || layer.paletteKey != palette().cacheKey() || !(layer.font == font())) {
        return false;
    }
    const ShapeSnapshot& shapes = *layer.shapes;
    std::lock_guard<std::mutex> lock(m_mutexShape);
    return m_mapStrings.isSharedWith(shapes.strings) && m_mapPoints.isSharedWith(shapes.points)
        && m_mapPointCloud.isSharedWith(shapes.pointCloud) && m_mapLines.isSharedWith(shapes.lines)
        && m_mapCircles.isSharedWith(shapes.circles) && m_mapArrayCircles.isSharedWith(shapes.arrayCircles)
        && m_mapRects.isSharedWith(shapes.rects) && m_mapArrayRects.isSharedWith(shapes.arrayRects)
        && m_mapPolygons.isSharedWith(shapes.polygons) && m_mapAnnuluses.isSharedWith(shapes.annuluses);
}

namespace {

// The rectangles of a premultiplied image that hold anything, as runs of
// non-empty tiles merged across and down; blitting only these spares the
// blend of the empty rest.
QVector<QRect> paintedParts(const QImage& image)
{
    constexpr int tile = 16;
    const int w = image.width();
    const int h = image.height();
    const int columns = (w + tile - 1) / tile;
    QVector<QRect> parts;
    QVector<QRect> open; // the last band's runs, still growing down
    QVector<char> used(columns);
    for (int top = 0; top < h; top += tile) {
        const int bottom = std::min(top + tile, h);
        std::fill(used.begin(), used.end(), 0);
        for (int y = top; y < bottom; ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int c = 0; c < columns; ++c) {
                if (used[c]) {
                    continue;
                }
                const int end = std::min((c + 1) * tile, w);
                for (int x = c * tile; x < end; ++x) {
                    if (line[x] != 0) {
                        used[c] = 1;
                        break;
                    }
                }
            }
        }
        QVector<QRect> band;
        for (int c = 0; c < columns;) {
            if (!used[c]) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns && used[c]) {
                ++c;
            }
            band.append(QRect(first * tile, top, std::min(c * tile, w) - first * tile, bottom - top));
        }
        QVector<QRect> next;
        for (QRect run : band) {
            for (int i = 0; i < open.size(); ++i) {
                if (open[i].left() == run.left() && open[i].right() == run.right()) {
                    run.setTop(open[i].top());
                    open.remove(i);
                    break;
                }
            }
            next.append(run);
        }
        parts += open;
        open = next;
    }
    parts += open;
    return parts;
}

} // namespace

void DisplayZoomShapeWidget::RenderShapeLayer(int w, int h, int iw, int ih, qreal ratio)
{
    ++m_nShapeLayerRenders;
    auto shapes = std::make_unique<ShapeSnapshot>(TakeShapeSnapshot());
    m_shapeLayer.shapes = std::move(shapes);
    ShapeLayer& layer = m_shapeLayer;
    const QSize device(qCeil(w * ratio), qCeil(h * ratio));
    if (layer.image.size() != device || layer.image.format() != QImage::Format_ARGB32_Premultiplied) {
        layer.image = QImage(device, QImage::Format_ARGB32_Premultiplied);
    }
    layer.parts.clear();
    if (layer.image.isNull()) {
        layer.shapes.reset();
        return;
    }
    layer.image.fill(Qt::transparent);
    layer.image.setDevicePixelRatio(ratio);
    // Texts given in points come out at the widget's resolution.
    layer.image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    layer.image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    layer.widgetSize = QSize(w, h);
    layer.pixelRatio = ratio;
    layer.dpiX = logicalDpiX();
    layer.dpiY = logicalDpiY();
    layer.imageWidth = iw;
    layer.imageHeight = ih;
    layer.fitRatio = m_fFitRatio;
    layer.fitMode = m_bFitMode;
    layer.font = font();
    layer.paletteKey = palette().cacheKey();

    m_lstTipRects.clear();
    MeasureShapes(*layer.shapes, w, h);
    QPainter painter;
    if (!painter.begin(&layer.image)) {
        DropShapeLayer();
        return;
    }
    // What a painter opened on the widget starts from.
    const QPalette& colours = palette();
    painter.setPen(QPen(colours.brush(foregroundRole()), 1));
    painter.setBackground(colours.brush(backgroundRole()));
    painter.setFont(QFont(font(), this));
    PaintShapes(*layer.shapes, painter);
    painter.end();
    layer.parts = paintedParts(layer.image);
}

void DisplayZoomShapeWidget::resizeEvent(QResizeEvent* event)
{
    DisplayQImage::resizeEvent(event);
    m_nWidgetWidth = event->size().width();
    m_nWidgetHeight = event->size().height();
}

// Painters.

namespace {

// Truncation toward zero of a value the caller hands in (sizes, widths,
// counts), clamped to [lo, hi] so that no product of it overflows an int;
// not a number gives lo.
int truncClamped(double v, int lo, int hi)
{
    if (!(v >= lo)) {
        return lo;
    }
    if (v >= hi) {
        return hi;
    }
    return static_cast<int>(v);
}

// Pens wider than this paint nothing a user could tell from it, at a cost
// that grows with the square of the width.
constexpr int kMaxPenWidth = 4096;
constexpr int kMaxFontSize = 4096;

QPen solidPen(const QColor& color, int width)
{
    QPen pen(color);
    pen.setWidth(std::max(0, std::min(width, kMaxPenWidth)));
    return pen;
}

// A rectangle record's pen style, a Qt::PenStyle value; what is none of the
// plain styles (the custom dash has no pattern here) draws solid.
Qt::PenStyle penStyle(int value)
{
    return value >= Qt::NoPen && value <= Qt::DashDotDotLine ? static_cast<Qt::PenStyle>(value)
                                                             : Qt::SolidLine;
}

float finiteAngle(float angle)
{
    return std::isfinite(angle) ? angle : 0.0f;
}

// An angle in sixteenths of a degree for drawArc; an angle beyond what the
// int holds is first taken modulo whole turns, which draws the same arc.
int sixteenths(double degrees)
{
    double v = degrees * 16.0;
    if (std::fabs(v) > 1073741824.0) {
        v = std::fmod(degrees, 360.0) * 16.0;
    }
    return static_cast<int>(v);
}

QPoint rotatedRounded(const QPointF& centre, const QPointF& point, float angle)
{
    const QPointF p = DisplayZoomShapeWidget::GetRotatePoint(centre, point, angle);
    return QPoint(qRound(p.x()), qRound(p.y()));
}

QPoint truncated(const QPointF& p)
{
    return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

int arrowHeadSize(const QPoint& a, const QPoint& b)
{
    const int length = static_cast<int>(QLineF(a, b).length());
    return std::max(8, std::min(length / 3, 20));
}

// The line through `through` extended to the device's top and bottom edges;
// the horizontal line at fallbackY across the device when it runs parallel
// to them.
QLineF acrossDevice(const QLineF& through, int w, int h, double fallbackY)
{
    const QLineF top(0, 0, 1, 0);
    const QLineF bottom(0, h, 1, h);
    QPointF a;
    QPointF b;
    if (qFuzzyCompare(through.p1().y(), through.p2().y())
        || through.intersects(top, &a) == QLineF::NoIntersection
        || through.intersects(bottom, &b) == QLineF::NoIntersection) {
        return QLineF(0, fallbackY, w, fallbackY);
    }
    return QLineF(a, b);
}

} // namespace

DisplayZoomShapeWidget::ImagePaintScope::ImagePaintScope(DisplayZoomShapeWidget* view)
    : m_pView(view)
{
    if (!view->m_bPaintImageMode || view->m_bImagePaintActive || QThread::currentThread() != view->thread()) {
        return;
    }
    m_bOuter = true;
    view->m_bImagePaintActive = true;
    QImage image;
    {
        std::lock_guard<std::mutex> lock(view->m_mutexImage);
        image = view->m_image;
        view->m_nImagePaintKey = view->m_image.cacheKey();
    }
    // A painter cannot open on indexed, one-bit or grey images; a camera's
    // mono frame gets the shapes in colour.
    switch (image.format()) {
    case QImage::Format_Invalid:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        view->m_imagePaintTarget = image.isNull()
            ? QImage()
            : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        break;
    default:
        view->m_imagePaintTarget = image.copy();
        break;
    }
}

DisplayZoomShapeWidget::ImagePaintScope::~ImagePaintScope()
{
    if (!m_bOuter) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_pView->m_mutexImage);
        if (m_pView->m_image.cacheKey() == m_pView->m_nImagePaintKey) {
            m_pView->m_image = m_pView->m_imagePaintTarget;
        }
    }
    m_pView->m_imagePaintTarget = QImage();
    m_pView->m_bImagePaintActive = false;
}

DisplayZoomShapeWidget::ShapePainter::ShapePainter(DisplayZoomShapeWidget* view)
    : m_pPainter(view->m_pSharedPainter)
    , m_bShared(view->m_pSharedPainter != nullptr)
{
    if (m_bShared) {
        m_pPainter->save();
    } else {
        m_own.begin(view->GetPaintDevice());
        m_pPainter = &m_own;
    }
}

DisplayZoomShapeWidget::ShapePainter::~ShapePainter()
{
    if (m_bShared) {
        m_pPainter->restore();
    }
}

int DisplayZoomShapeWidget::BasePixelSize(const QFont& font)
{
    // A font given by its point size has no pixel size of its own (-1);
    // it starts from the pixel size that point size resolves to.
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    return QFontInfo(font).pixelSize();
}

void DisplayZoomShapeWidget::DrawAll()
{
    if (QThread::currentThread() != thread()) {
        return;
    }
    const ShapeSnapshot shapes = TakeShapeSnapshot();
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    m_lstTipRects.clear();
    MeasureShapes(shapes, w, h);
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    if (iw < 1 || ih < 1 || w <= 0 || h <= 0 || m_pSharedPainter != nullptr) {
        return;
    }
    QPainter shared;
    if (!shared.begin(GetPaintDevice())) {
        return;
    }
    PaintShapes(shapes, shared);
}

void DisplayZoomShapeWidget::PaintShapes(const ShapeSnapshot& shapes, QPainter& shared)
{
    struct Sharing {
        DisplayZoomShapeWidget* view;
        ~Sharing() { view->m_pSharedPainter = nullptr; }
    } sharing { this };
    m_pSharedPainter = &shared;
    for (const auto& group : shapes.strings) {
        DrawStrings(group);
    }
    for (const auto& group : shapes.points) {
        DrawPoints(group);
    }
    for (const auto& group : shapes.pointCloud) {
        DrawPoints(group);
    }
    for (const auto& group : shapes.lines) {
        DrawLines(group);
    }
    for (const auto& group : shapes.circles) {
        DrawCircles(group);
    }
    for (const auto& group : shapes.arrayCircles) {
        DrawArrayCircles(group);
    }
    for (const auto& group : shapes.rects) {
        DrawRects(group, true);
    }
    for (const auto& group : shapes.arrayRects) {
        DrawArrayRects(group);
    }
    for (const auto& group : shapes.polygons) {
        DrawPolygons(group);
    }
    for (const auto& group : shapes.annuluses) {
        DrawAnnuluses(group);
    }
}

void DisplayZoomShapeWidget::DrawPoints(const QVector<PointShape>& points)
{
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    if (w <= 0 || h <= 0) {
        return;
    }
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    iw = std::max(iw, 1);
    ih = std::max(ih, 1);
    float s = 1.0f;
    if (m_fFitRatio > 0.0f) {
        const float sx = (static_cast<float>(w) / static_cast<float>(iw)) / m_fFitRatio;
        const float sy = (static_cast<float>(h) / static_cast<float>(ih)) / m_fFitRatio;
        s = std::sqrt(std::max(sx, sy));
    }
    for (const PointShape& point : points) {
        QPoint p;
        if (!GetVirtualPointPos(QPointF(point.dX, point.dY), p)) {
            continue;
        }
        int pw = truncClamped(2.0 * point.fPointSize, 0, kMaxPenWidth);
        int cross = std::max(-kMaxPenWidth, std::min(point.nCrossSize, kMaxPenWidth));
        if (!point.bScaleWithZoom) {
            pw = std::max(pw, 1);
        } else {
            const double scaled = s <= 1.0f ? pw * s + 0.5 : pw * std::sqrt(s) + 0.5;
            pw = std::max(truncClamped(scaled, 0, kMaxPenWidth), 1);
            cross = std::max(truncClamped(cross * s + 0.5, -kMaxPenWidth, kMaxPenWidth), 1);
        }
        ShapePainter shapePainter(this);
        QPainter& painter = *shapePainter;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(solidPen(point.color, pw));
        painter.drawPoint(p);
        painter.drawLine(p.x() - cross, p.y(), p.x() + cross, p.y());
        painter.drawLine(p.x(), p.y() - cross, p.x(), p.y() + cross);
    }
}

void DisplayZoomShapeWidget::DrawLines(const QVector<LineShape>& lines)
{
    ImagePaintScope scope(this);
    for (const LineShape& line : lines) {
        LineShape fitted;
        int flags = line.nArrowFlags;
        if (line.bInfinite) {
            if (!CalcStraightLinePos(line, fitted)) {
                continue;
            }
            flags = 0;
        } else if (!AdaptiveLine(line, fitted)) {
            continue;
        }
        QPoint a;
        QPoint b;
        if (!GetVirtualPointPos(QPointF(fitted.dX1, fitted.dY1), a)
            || !GetVirtualPointPos(QPointF(fitted.dX2, fitted.dY2), b)) {
            continue;
        }
        ShapePainter shapePainter(this);
        QPainter& painter = *shapePainter;
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen pen = solidPen(line.color, line.nLineWidth);
        if (line.bDotted) {
            pen.setStyle(Qt::DotLine);
        }
        painter.setPen(pen);
        painter.drawLine(a, b);
        if ((flags & 3) == 0) {
            continue;
        }
        const bool aFirst = a.x() < b.x() || (a.x() == b.x() && a.y() <= b.y());
        const QPoint t1 = aFirst ? a : b;
        const QPoint t2 = aFirst ? b : a;
        const bool headAtT1 = (flags & (aFirst ? 1 : 2)) != 0;
        const bool headAtT2 = (flags & (aFirst ? 2 : 1)) != 0;
        const int size = arrowHeadSize(t1, t2);
        QPoint wings1[2];
        QPoint wings2[2];
        if (t1.x() == t2.x()) {
            const int half = size / 2;
            wings1[0] = QPoint(t1.x() - half, static_cast<int>(t1.y() + half * 1.732));
            wings1[1] = QPoint(t1.x() + half, static_cast<int>(t1.y() + half * 1.732));
            wings2[0] = QPoint(t2.x() - half, static_cast<int>(t2.y() - half * 1.732));
            wings2[1] = QPoint(t2.x() + half, static_cast<int>(t2.y() - half * 1.732));
        } else {
            const float dx = static_cast<float>(t2.x() - t1.x());
            const float dy = static_cast<float>(t2.y() - t1.y());
            const float alpha = std::atan(dy / dx) * 57.295784f;
            const float beta = line.bSolidArrow ? 30.0f : 20.0f;
            const QPointF origin(0, 0);
            const QPointF arm(size, 0);
            wings1[0] = t1 + truncated(GetRotatePoint(origin, arm, alpha + beta));
            wings1[1] = t1 + truncated(GetRotatePoint(origin, arm, alpha - beta));
            wings2[0] = t2 + truncated(GetRotatePoint(origin, arm, alpha + 180.0f + beta));
            wings2[1] = t2 + truncated(GetRotatePoint(origin, arm, alpha + 180.0f - beta));
        }
        const auto head = [&](const QPoint& tip, const QPoint* wings) {
            if (!line.bSolidArrow) {
                painter.drawLine(tip, wings[0]);
                painter.drawLine(tip, wings[1]);
                return;
            }
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen());
            painter.setBrush(QBrush(line.color, Qt::SolidPattern));
            const QPoint triangle[3] = { tip, wings[0], wings[1] };
            painter.drawPolygon(triangle, 3, Qt::OddEvenFill);
            painter.restore();
        };
        if (headAtT1) {
            head(t1, wings1);
        }
        if (headAtT2) {
            head(t2, wings2);
        }
    }
}

void DisplayZoomShapeWidget::DrawCircles(const QVector<CircleShape>& circles)
{
    ImagePaintScope scope(this);
    const int w = GetDeviceWidth();
    for (const CircleShape& circle : circles) {
        QPoint o;
        int r = 0;
        if (!GetVirtualPointPos(QPointF(circle.dCenterX, circle.dCenterY), o)
            || !ToDevicePixel(static_cast<double>(w) * circle.fRadius, r)) {
            continue;
        }
        const QRect square(o.x() - r, o.y() - r, 2 * r, 2 * r);
        if (circle.bFullCircle) {
            ShapePainter shapePainter(this);
            QPainter& painter = *shapePainter;
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(solidPen(circle.color, circle.nLineWidth));
            painter.drawEllipse(square);
            if (circle.bFill) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QBrush(circle.colorFill, Qt::SolidPattern));
                painter.setOpacity(circle.fFillOpacity);
                painter.drawEllipse(square);
            }
            continue;
        }
        QPoint start;
        QPoint end;
        if (!GetVirtualPointPos(circle.ptArcStart, start) || !GetVirtualPointPos(circle.ptArcEnd, end)) {
            continue;
        }
        const int a1 = static_cast<int>(getArcAngle(o, start));
        const int a2 = static_cast<int>(getArcAngle(o, end));
        const int d = std::abs(a1 - a2);
        int from = std::min(a1, a2);
        int span = d;
        if ((!circle.bMajorArc && d > 180) || (circle.bMajorArc && d < 180)) {
            from = std::max(a1, a2);
            span = 360 - d;
        }
        ShapePainter shapePainter(this);
        QPainter& painter = *shapePainter;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(solidPen(circle.color, circle.nLineWidth));
        painter.drawArc(square, from * 16, span * 16);
    }
}

void DisplayZoomShapeWidget::DrawArrayCircles(const QVector<CircleArrayShape>& arrays)
{
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    if (w <= 0 || h <= 0) {
        return;
    }
    QVector<LineShape> lines;
    QVector<RectShape> rects;
    const auto rectRecord = [](const QRectF& r, bool rotationOff) {
        RectShape record;
        record.dX = r.x();
        record.dY = r.y();
        record.dWidth = r.width();
        record.dHeight = r.height();
        record.bFill = false;
        if (rotationOff) {
            record.bRotatable = false;
        }
        return record;
    };
    for (const CircleArrayShape& array : arrays) {
        if (!std::isfinite(array.dCenterX) || !std::isfinite(array.dCenterY) || !std::isfinite(array.fRadius)
            || !std::isfinite(array.fStartAngle) || !std::isfinite(array.fEndAngle)) {
            continue;
        }
        const QPointF o(w * array.dCenterX, h * array.dCenterY);
        const float r = static_cast<float>(w) * array.fRadius;
        const QPointF rim(o.x() + r, o.y());
        const QPointF s = GetRotatePoint(o, rim, -array.fStartAngle);
        const QPointF e = GetRotatePoint(o, rim, -array.fEndAngle);
        for (const QPointF& end : { s, e }) {
            LineShape line;
            line.dX1 = array.dCenterX;
            line.dY1 = array.dCenterY;
            const QPointF n = NormalizePoint(end, w, h);
            line.dX2 = n.x();
            line.dY2 = n.y();
            lines.append(line);
        }
        rects.append(rectRecord(
            NormalizeRect(DrawZoomShapeWidget::GetArcPointRect(o, r, array.fStartAngle, 20, 20), w, h),
            true));
        rects.append(rectRecord(
            NormalizeRect(DrawZoomShapeWidget::GetArcPointRect(o, r, array.fEndAngle, 20, 20), w, h), true));
        QVector<QRectF> elements;
        CalcCircleBorderRects(array, w, h, elements);
        for (const QRectF& element : elements) {
            rects.append(rectRecord(element, false));
        }
    }
    DrawLines(lines);
    DrawRects(rects, true);
}

void DisplayZoomShapeWidget::DrawRects(const QVector<RectShape>& rects, bool drawText)
{
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    for (const RectShape& rect : rects) {
        const QColor outline = rect.bDeleteMarked ? rect.colorDelete : rect.color;
        const QColor fill = rect.bDeleteMarked ? rect.colorDelete : rect.colorFill;
        QPoint p1;
        QPoint p2;
        if (!GetVirtualPointPos(QPointF(rect.dX, rect.dY), p1)
            || !GetVirtualPointPos(QPointF(rect.dX + rect.dWidth, rect.dY + rect.dHeight), p2)) {
            continue;
        }
        const int dw = p2.x() - p1.x();
        const int dh = p2.y() - p1.y();
        const QPoint m((p1.x() + p2.x()) / 2, (p1.y() + p2.y()) / 2);
        const float angle = finiteAngle(rect.fAngle);
        const QRect body
            = rect.bRotatable ? QRect(-(dw / 2), -(dh / 2), dw, dh) : QRect(p1.x(), p1.y(), dw, dh);

        ShapePainter shapePainter(this);
        QPainter& painter = *shapePainter;
        painter.setRenderHint(QPainter::Antialiasing, true);
        const auto turn = [&]() {
            if (rect.bRotatable) {
                painter.translate(m);
                painter.rotate(angle);
            }
        };
        QPen pen = solidPen(outline, rect.nLineWidth);
        pen.setStyle(penStyle(rect.nPenStyle));
        painter.setPen(pen);
        turn();
        painter.drawRect(body);
        painter.resetTransform();

        if (rect.bFill) {
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(QBrush(fill, Qt::SolidPattern));
            painter.setOpacity(rect.fFillOpacity);
            turn();
            painter.drawRect(body);
            painter.restore();
        }

        QFont font;
        font.setPointSize(std::max(1, std::min(rect.nFontSize, kMaxFontSize)));
        if (drawText && !rect.strText.isEmpty()) {
            painter.save();
            painter.setFont(font);
            painter.setPen(QPen(rect.colorText.isValid() ? rect.colorText : outline));
            const QFontMetrics metrics(font);
            const QRect bounds = metrics.tightBoundingRect(rect.strText);
            const QPoint t = CalcTextDrawPos(m, bounds.width(), bounds.height(), angle);
            painter.translate(t);
            painter.rotate(angle);
            QString text = rect.strText;
            if (t.x() + bounds.width() >= w) {
                text = metrics.elidedText(text, Qt::ElideRight, w - t.x());
            }
            if (rect.colorTextBack.isValid()) {
                painter.fillRect(bounds, rect.colorTextBack);
            }
            painter.drawText(0, 0, text);
            painter.restore();
        }

        if (rect.bShowSize) {
            painter.save();
            painter.setFont(font);
            painter.setPen(QPen(outline));
            const QPoint r = truncated(GetRotatePoint(m, p1, angle));
            const int sizeX = truncClamped(rect.dWidth * iw + 0.5, INT_MIN, INT_MAX);
            const int sizeY = truncClamped(rect.dHeight * ih + 0.5, INT_MIN, INT_MAX);
            painter.drawText(r.x() + dw / 2 - 10, r.y() + 15, QString::number(sizeX));
            painter.drawText(r.x() + 5, r.y() + dh / 2, QString::number(sizeY));
            painter.restore();
        }

        if (rect.nArrowType == 1 || rect.nArrowType == 2) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(solidPen(outline, 2));
            QPoint q;
            const bool down = rect.nArrowType == 1;
            const QPointF corner
                = down ? QPointF(rect.dX, rect.dY + rect.dHeight) : QPointF(rect.dX + rect.dWidth, rect.dY);
            if (GetVirtualPointPos(corner, q)) {
                const int size = arrowHeadSize(p1, q);
                const QPointF arm(size, 0);
                const QPoint w1
                    = truncated(GetRotatePoint(QPointF(0, 0), arm, angle + (down ? 290.0f : 200.0f)));
                const QPoint w2
                    = truncated(GetRotatePoint(QPointF(0, 0), arm, angle + (down ? 250.0f : 160.0f)));
                const QPoint k1 = rotatedRounded(m, q, angle);
                const QPoint k2 = rotatedRounded(m, p2, angle);
                painter.drawLine(k1 + w1, k1);
                painter.drawLine(k1 + w2, k1);
                painter.drawLine(k2 + w1, k2);
                painter.drawLine(k2 + w2, k2);
            }
            painter.restore();
        }
    }
}

void DisplayZoomShapeWidget::DrawArrayRects(const QVector<RectArrayShape>& arrays)
{
    ImagePaintScope scope(this);
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    QVector<RectShape> rects;
    for (const RectArrayShape& array : arrays) {
        if (!(array.dWidth > 0.0) || !(array.dHeight > 0.0)) {
            continue;
        }
        RectShape outline;
        outline.dX = array.dX;
        outline.dY = array.dY;
        outline.dWidth = array.dWidth;
        outline.dHeight = array.dHeight;
        outline.bFill = false;
        outline.bRotatable = false;
        outline.color = array.color;
        outline.nLineWidth = array.nLineWidth;
        rects.append(outline);
        QVector<QRectF> corners;
        GenerateRectCornerRects(QRectF(array.dX, array.dY, array.dWidth, array.dHeight), corners);
        for (const QRectF& corner : corners) {
            RectShape handle = outline;
            handle.dX = corner.x();
            handle.dY = corner.y();
            handle.dWidth = corner.width();
            handle.dHeight = corner.height();
            handle.bFill = true;
            rects.append(handle);
        }
        QVector<QRectF> cells;
        CalcRectInsideRects(array, iw, ih, cells);
        qint64 number = array.nFirstNumber;
        for (const QRectF& cell : cells) {
            RectShape record;
            record.dX = cell.x();
            record.dY = cell.y();
            record.dWidth = cell.width();
            record.dHeight = cell.height();
            record.bFill = false;
            record.nFontSize = array.nFontSize;
            if (array.bShowNumbers) {
                record.strText = QString::number(number++);
            }
            rects.append(record);
        }
    }
    DrawRects(rects, true);
}

void DisplayZoomShapeWidget::DrawPolygons(const QVector<PolygonShape>& polygons)
{
    ImagePaintScope scope(this);
    for (const PolygonShape& polygon : polygons) {
        const QColor outline = polygon.bDeleteMarked ? polygon.colorDelete : polygon.color;
        const QColor fill = polygon.bDeleteMarked ? polygon.colorDelete : polygon.colorFill;
        QPolygon vertices;
        bool convertible = true;
        for (const QPointF& v : polygon.vecPoints) {
            QPoint p;
            if (!GetVirtualPointPos(v, p)) {
                convertible = false;
                break;
            }
            vertices.append(p);
        }
        if (!convertible || vertices.isEmpty()) {
            continue;
        }
        ShapePainter shapePainter(this);
        QPainter& painter = *shapePainter;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(solidPen(outline, polygon.nLineWidth));
        if (!polygon.bClosed) {
            painter.drawPolyline(vertices);
        } else {
            painter.drawPolygon(vertices, Qt::WindingFill);
            if (polygon.bFill) {
                painter.save();
                painter.setPen(Qt::NoPen);
                painter.setBrush(QBrush(fill, Qt::SolidPattern));
                painter.setOpacity(polygon.fFillOpacity);
                painter.drawPolygon(vertices, Qt::OddEvenFill);
                painter.restore();
            }
        }
        if (polygon.bShowVertexNumbers) {
            QFont font;
            font.setPointSize(16);
            painter.setFont(font);
            painter.setPen(QPen(outline));
            const auto midpoint = [&](int i, int j) {
                return QPointF(
                    (vertices[i].x() + vertices[j].x()) / 2.0, (vertices[i].y() + vertices[j].y()) / 2.0)
                    .toPoint();
            };
            const int n = vertices.size();
            for (int k = 1; k < n; ++k) {
                painter.drawText(midpoint(k - 1, k), QString::number(k));
            }
            if (polygon.bClosed && n > 2) {
                painter.drawText(midpoint(n - 1, 0), QString::number(n));
            }
        }
    }
}

void DisplayZoomShapeWidget::DrawAnnuluses(const QVector<AnnulusShape>& annuluses)
{
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    for (const AnnulusShape& annulus : annuluses) {
        const QColor outline = annulus.bDeleteMarked ? annulus.colorDelete : annulus.color;
        const QColor fill = annulus.bDeleteMarked ? annulus.colorDelete : annulus.colorFill;
        QPoint o;
        int ro = 0;
        int ri = 0;
        if (!GetVirtualPointPos(QPointF(annulus.dCenterX, annulus.dCenterY), o)
            || !ToDevicePixel(static_cast<double>(w) * annulus.fOuterRadius, ro)
            || !ToDevicePixel(static_cast<double>(w) * annulus.fInnerRadius, ri)
            || !std::isfinite(annulus.fStartAngle) || !std::isfinite(annulus.fEndAngle)) {
            continue;
        }
        float span = annulus.fEndAngle - annulus.fStartAngle;
        if (span < 0.0f) {
            span += 360.0f;
        }
        const QRect outer(o.x() - ro, o.y() - ro, 2 * ro, 2 * ro);
        const QRect inner(o.x() - ri, o.y() - ri, 2 * ri, 2 * ri);
        {
            ShapePainter shapePainter(this);
            QPainter& painter = *shapePainter;
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(solidPen(outline, annulus.nLineWidth));
            painter.drawArc(outer, sixteenths(annulus.fStartAngle), sixteenths(span));
            painter.drawArc(inner, sixteenths(annulus.fStartAngle), sixteenths(span));
            if (annulus.bFill) {
                QPainterPath outerPath;
                outerPath.moveTo(o);
                outerPath.arcTo(outer, annulus.fStartAngle, span);
                QPainterPath innerPath;
                innerPath.moveTo(o);
                innerPath.arcTo(inner, annulus.fStartAngle, span);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QBrush(fill, Qt::SolidPattern));
                painter.setOpacity(annulus.fFillOpacity);
                painter.drawPath(outerPath.subtracted(innerPath));
            }
        }
        if (annulus.bShowDirection && w > 0 && h > 0) {
            const float a = -annulus.fStartAngle;
            const QPointF from = GetRotatePoint(o, QPointF(o.x() + w * annulus.fInnerRadius, o.y()), a);
            const QPointF to = GetRotatePoint(o, QPointF(o.x() + w * annulus.fOuterRadius, o.y()), a);
            LineShape arrow;
            const QPointF n1 = NormalizePoint(from, w, h);
            const QPointF n2 = NormalizePoint(to, w, h);
            arrow.dX1 = n1.x();
            arrow.dY1 = n1.y();
            arrow.dX2 = n2.x();
            arrow.dY2 = n2.y();
            arrow.color = annulus.color;
            arrow.nArrowFlags = 2;
            arrow.bSolidArrow = false;
            DrawLines({ arrow });
        }
    }
}

void DisplayZoomShapeWidget::DrawStrings(const QVector<StringShape>& strings)
{
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    if (w <= 0 || h <= 0) {
        return;
    }
    int iw = 0;
    int ih = 0;
    GetImageSize(&iw, &ih);
    iw = std::max(iw, 1);
    ih = std::max(ih, 1);
    float sx = 1.0f;
    float sy = 1.0f;
    float s = 1.0f;
    int d = 0;
    if (!m_bFitMode) {
        sx = static_cast<float>(w) / static_cast<float>(iw);
        sy = static_cast<float>(h) / static_cast<float>(ih);
        if (m_fFitRatio > 0.0f) {
            sx /= m_fFitRatio;
            sy /= m_fFitRatio;
        }
        s = std::max(sx, sy);
        if (s > 1.0f) {
            d = truncClamped((s - 1.0f) * 3.0f + 0.5f, 0, kMaxFontSize);
        } else if (s > 0.0f) {
            d = std::max(-truncClamped((1.0f / s - 1.0f) * 3.0f + 0.5f, 0, kMaxFontSize), -8);
        }
    }
    for (const StringShape& text : strings) {
        QPoint p;
        QRect source;
        if (text.bImageCoordinate) {
            if (!std::isfinite(text.dX) || !std::isfinite(text.dY) || std::fabs(text.dX) > kMaxDevicePixel
                || std::fabs(text.dY) > kMaxDevicePixel) {
                continue;
            }
            p = QPoint(static_cast<int>(std::round(text.dX)), static_cast<int>(std::round(text.dY)));
            source = QRect(truncClamped(std::round(text.dPixmapX), -kMaxDevicePixel, kMaxDevicePixel),
                truncClamped(std::round(text.dPixmapY), -kMaxDevicePixel, kMaxDevicePixel),
                truncClamped(std::round(text.dPixmapWidth), 0, kMaxDevicePixel),
                truncClamped(std::round(text.dPixmapHeight), 0, kMaxDevicePixel));
        } else {
            if (!GetVirtualPointPos(QPointF(text.dX, text.dY), p)) {
                continue;
            }
            source = QRect(truncClamped(w * text.dPixmapX, -kMaxDevicePixel, kMaxDevicePixel),
                truncClamped(h * text.dPixmapY, -kMaxDevicePixel, kMaxDevicePixel),
                truncClamped(w * text.dPixmapWidth, 0, kMaxDevicePixel),
                truncClamped(h * text.dPixmapHeight, 0, kMaxDevicePixel));
        }
        const int base = BasePixelSize(text.font);
        int z = base + d;
        ShapePainter shapePainter(this);
        QPainter& painter = *shapePainter;
        if (!text.pixmap.isNull()) {
            const QRect target(truncClamped(source.x() * sx, -kMaxDevicePixel, kMaxDevicePixel),
                truncClamped(source.y() * sy, -kMaxDevicePixel, kMaxDevicePixel),
                truncClamped(source.width() * sx, 0, kMaxDevicePixel),
                truncClamped(source.height() * sy, 0, kMaxDevicePixel));
            painter.drawPixmap(target, text.pixmap, source);
            if (text.bImageCoordinate) {
                p = QPoint(truncClamped(p.x() * sx, -kMaxDevicePixel, kMaxDevicePixel),
                    truncClamped(p.y() * sy, -kMaxDevicePixel, kMaxDevicePixel));
                z = truncClamped(static_cast<double>(base) * s, INT_MIN, kMaxFontSize);
            }
        }
        QFont font = text.font;
        font.setPixelSize(std::max(2, std::min(z, kMaxFontSize)));
        painter.setFont(font);
        QPen pen;
        pen.setBrush(QBrush(text.color, Qt::SolidPattern));
        painter.setPen(pen);
        const QFontMetrics metrics(font);
        const float angle = finiteAngle(text.fAngle);
        int offset = 0;
        const QRect lg = metrics.tightBoundingRect(QStringLiteral("lg"));
        for (int i = 0; i < text.strText.size() && text.strText.at(i) == QLatin1Char('\n'); ++i) {
            offset = CalcTextDrawPos(p + QPoint(0, offset), lg.width(), lg.height(), angle).y() + lg.height()
                - p.y();
        }
        const QStringList parts = text.strText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            const QRect bounds = metrics.tightBoundingRect(part);
            const QPoint t = CalcTextDrawPos(p + QPoint(0, offset), bounds.width(), bounds.height(), angle);
            painter.save();
            painter.translate(t);
            painter.rotate(angle);
            QString shown = part;
            if (t.x() + bounds.width() >= w) {
                shown = metrics.elidedText(part, Qt::ElideRight, w - t.x());
                m_lstTipRects.append(
                    qMakePair(QRect(t.x(), t.y() - bounds.height(), bounds.width(), bounds.height()), part));
            }
            painter.drawText(0, 0, shown);
            painter.restore();
            offset = t.y() + bounds.height() - p.y();
        }
    }
}

void DisplayZoomShapeWidget::DrawRolateRectEx(const RolateRectShapeEx& shape)
{
    ImagePaintScope scope(this);
    int w = 0;
    int h = 0;
    DeviceSize(w, h);
    QVector<QPointF> points;
    for (int i = 0; i < shape.vecPoints.size() && i < 3; ++i) {
        QPoint p;
        if (GetVirtualPointPos(shape.vecPoints[i], p)) {
            points.append(p);
        }
    }
    if (points.size() < 2) {
        return;
    }
    ShapePainter shapePainter(this);
    QPainter& painter = *shapePainter;
    QPen pen = solidPen(shape.color, shape.nLineWidth);
    pen.setDashPattern({ 8, 8 });
    painter.setPen(pen);
    const QLineF l1 = acrossDevice(QLineF(points[0], points[1]), w, h, points[0].y());
    QLineF normal(points[1], points[0]);
    normal.setAngle(l1.angle() + 90.0);
    const QLineF l2 = acrossDevice(normal, w, h, points[1].y());
    if (points.size() == 3) {
        const auto towards = [&](const QLineF& direction, const QLineF& other) {
            const QLineF through(points[2], points[2] + (direction.p2() - direction.p1()));
            QPointF meet;
            if (through.intersects(other, &meet) == QLineF::NoIntersection) {
                return QLineF(points[2], points[2]);
            }
            return QLineF(points[2], meet);
        };
        painter.drawLine(towards(l2, l1));
        painter.drawLine(towards(l1, l2));
    }
    painter.drawLine(l1);
    painter.drawLine(l2);
}

bool DisplayZoomShapeWidget::StartPaint2Image(const QString& path)
{
    if (QThread::currentThread() != thread()) {
        return false;
    }
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) {
        return false;
    }
    if (m_bPaintImageMode) {
        DrawAll();
    }
    const QImage image = GetImage();
    if (image.isNull()) {
        return false;
    }
    // Written beside the target and moved over it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (!image.save(&file, format.constData())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void DisplayZoomShapeWidget::mouseMoveEvent(QMouseEvent* event)
{
    DisplayQImage::mouseMoveEvent(event);
    // Shared by every view: one tooltip is on screen at a time.
    static QString s_lastTip;
    const QPoint p = event->localPos().toPoint();
    QString tip;
    for (const auto& entry : m_lstTipRects) {
        if (entry.first.contains(p)) {
            tip = entry.second;
            break;
        }
    }
    if (tip != s_lastTip) {
        s_lastTip = tip;
        QToolTip::showText(event->globalPos(), tip);
    }
}
