// The image view's shape store and geometry: the store operations of each
// kind with their revisions and snapshot, and the conversions between
// normalised, widget and device coordinates with the shape arithmetic the
// painters use.

#include "DisplayZoomShapeWidget.h"

#include <basekit/VeskRaceCheck.h>

#include <QByteArray>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Slack of the three float comparisons below. In normalised coordinates it is 0.2 pixels on a
// device 2000 pixels wide.
constexpr float kTolerance = 0.0001f;

// A vector with a buffer of its own: the maps never share their data with a
// vector that lives on outside the lock.
template <typename T> QVector<T> ownCopy(const QVector<T>& shapes)
{
    QVector<T> copy = shapes;
    // Copying a QVector only shares its buffer; the detach makes the real copy at once instead of
    // at some later write.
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
    // The operator creates a missing group. The copy is stored and the revision raised under one
    // lock, so a reader holding that lock sees shapes and count that belong together.
    map[group] = ownCopy(shapes);
    if (revisions != nullptr) {
        ++(*revisions)[qMakePair(kind, group)];
    }
}

template <typename Map>
void clearGroup(std::mutex& mutex, Map& map, int group, RevisionMap* revisions = nullptr, int kind = 0)
{
    std::lock_guard<std::mutex> lock(mutex);
    // The group's key stays in the map with an empty vector.
    map[group].clear();
    if (revisions != nullptr) {
        ++(*revisions)[qMakePair(kind, group)];
    }
}

template <typename T> void appendOne(QMap<int, QVector<T>>& map, const T& shape, int group)
{
    // The caller holds the store lock. Appending, unlike replacing and clearing, leaves the
    // revision as it is.
    map[group].append(shape);
}

template <typename T> void appendAll(QMap<int, QVector<T>>& map, const QVector<T>& shapes, int group)
{
    // The caller holds the store lock. Appending element by element keeps the group's own buffer,
    // where assigning the vector to an empty group would share the caller's.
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
    // An unknown group empties out, so the caller never keeps shapes from an earlier call.
    out = it == map.constEnd() ? QVector<T>() : ownCopy(*it);
}

// A stored arc runs from its start angle upward. Adding 360 one step at a
// time, as a user-sized gap needs, never ends for angles so large that 360
// is lost in their rounding (or infinite), so large gaps are closed in one
// step; angles that are not numbers are kept as they are.
void normaliseArcEnd(CircleArrayShape& shape)
{
    // Written as a negation so that a NaN angle, for which the comparison is false, returns here
    // unchanged. Equal angles stay equal.
    if (!(shape.fEndAngle < shape.fStartAngle)) {
        return;
    }
    if (!std::isfinite(shape.fStartAngle) || !std::isfinite(shape.fEndAngle)) {
        return;
    }
    // Taken in double, because the difference of two large floats would be rounded.
    const double gap = static_cast<double>(shape.fStartAngle) - static_cast<double>(shape.fEndAngle);
    if (gap <= 360.0 * 1000.0) {
        // Start 350 and end 10 become 350 and 370; start 0 and end -800 take three turns to 280.
        while (shape.fEndAngle < shape.fStartAngle) {
            shape.fEndAngle += 360.0f;
        }
        return;
    }
    // Start 720100 and end 0 give 2001 turns, an end of 720360. Rounding back to float can land
    // just below the start, and the last line then uses the start itself, so the end is never the
    // smaller one.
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
    // Both bounds are exclusive, and NaN is equal to nothing.
    return b < a + kTolerance && b > a - kTolerance;
}

bool isLessThanFloat(float a, float b)
{
    // The gap must exceed the tolerance: -0.00005 is not less than 0, -0.0002 is.
    return a + kTolerance < b;
}

bool isGreaterThanFloat(float a, float b)
{
    return a - kTolerance > b;
}

double getArcAngle(QPoint centre, QPoint p)
{
    // Degrees counted counterclockwise as seen on a device whose y grows downward: from centre (0,
    // 0) the point (0, -10) lies at about 90 and (0, 10) at about 270. The differences are taken
    // in double so that distant ints cannot overflow.
    const double dx = static_cast<double>(p.x()) - centre.x();
    const double dy = static_cast<double>(p.y()) - centre.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    // A point on the centre has no direction; 0 also avoids the division by zero.
    if (length == 0.0) {
        return 0.0;
    }
    // Rounding could push the quotient just past 1 or -1, where acos gives NaN.
    const double cosine = std::max(-1.0, std::min(1.0, dx / length));
    const double a = std::acos(cosine) / static_cast<double>(3.1415925f) * 180.0;
    // acos covers only the upper half, 0 to 180; a point below the centre is mirrored into the
    // other half.
    return centre.y() < p.y() ? 360.0 - a : a;
}

DisplayZoomShapeWidget::DisplayZoomShapeWidget(QWidget* parent)
    : DisplayQImage(parent)
{
    // The cached size serves DeviceSize calls from other threads until one on the GUI thread
    // renews it.
    m_nWidgetWidth = width();
    m_nWidgetHeight = height();
}

DisplayZoomShapeWidget::~DisplayZoomShapeWidget() = default;

void DisplayZoomShapeWidget::RequestRepaint()
{
    // Store operations may come from another thread, while update() belongs to the GUI thread. A
    // queued call is dropped by Qt if the widget is destroyed first.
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
        // The lock covers just the append and ends before the repaint is requested; the other Add
        // operations keep this order too.
        std::lock_guard<std::mutex> lock(m_mutexShape);
        appendOne(m_mapStrings, shape, nEditType);
    }
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::SetStrings(const QVector<StringShape>& shapes, bool update, int nEditType)
{
    // No revision map is passed: texts, points and point-cloud marks are replaced and cleared
    // without being counted.
    replaceGroup(m_mutexShape, m_mapStrings, nEditType, shapes);
    if (update) {
        RequestRepaint();
    }
}

void DisplayZoomShapeWidget::ClearStrings(int nEditType)
{
    clearGroup(m_mutexShape, m_mapStrings, nEditType);
    // The Clear operations of a single kind have no update flag and request a repaint even if the
    // group was already empty.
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
    // The copy is finished under the lock, so the caller may change or keep it while the store
    // goes on changing.
    copyOut(m_mapPoints, out, nEditType);
}

void DisplayZoomShapeWidget::ClearPoints(int nEditType)
{
    clearGroup(m_mutexShape, m_mapPoints, nEditType);
    RequestRepaint();
}

void DisplayZoomShapeWidget::SetPointClout(const QVector<PointShape>& shapes, bool update, int nEditType)
{
    // These marks have a map apart from the points; ClearShapes leaves it alone and
    // ClearPointCloud empties it.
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
    // The kind and the group together form the revision key, so replacing lines does not change
    // the count of circles in the same group.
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
    // Done on a copy and before locking: the caller's shape stays as it was, and the lock is not
    // held for the arithmetic.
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
    // The loop writes through references and so detaches the copy from the caller's vector, which
    // keeps its angles.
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
        // Written out here instead of calling replaceGroup, which takes the lock itself and would
        // deadlock inside this block. The bump must stay in the same block as the assignment.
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
    // All or nothing: one rectangle outside the device refuses the whole call before anything is
    // stored. The test comes before the shape lock because DeviceSize may take the image mutex,
    // and the two are not nested here. On a device without size nothing counts as out.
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
    // Same test as in AddRects. A refusal leaves the old group, its revision and the display
    // untouched.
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
        // The non-const loop detaches the group from a snapshot that shares it, so a painter keeps
        // the old rectangles. More than one entry can carry the id, and each of them is replaced.
        for (RectShape& rect : m_mapRects[nEditType]) {
            if (rect.nDrawID == id) {
                rect = shape;
                // The given shape may carry another id; restoring it lets the next UpdateRect find
                // the entry again.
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
    // Fewer than three corners enclose no area; nothing is stored and no repaint is requested.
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
            // Polygons with too few corners are skipped one by one and the rest are stored,
            // without a report to the caller.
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
        // One lock over all the clears, so a snapshot sees the group either complete or emptied,
        // not half of it.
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
        // The kinds with a revision; each is counted even if its group held nothing. Strings and
        // points have none.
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
    // Reads without inserting: a pair that was never replaced or cleared counts as 0. No lock is
    // taken here, so the caller needs m_mutexShape against writers on other threads.
    return m_mapStoreRevision.value(qMakePair(kind, group), 0);
}

void DisplayZoomShapeWidget::BumpStoreRevision(int kind, int group)
{
    // Must run with m_mutexShape held, in the same block as the change it counts. The first change
    // makes the count 1.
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
    // The emptied source must not lock on destruction; the duty to release under the lock passes
    // to the new object.
    other.m_pLock = nullptr;
}

DisplayZoomShapeWidget::ShapeSnapshot::~ShapeSnapshot()
{
    // The maps share their data with the store. Dropping them under the lock keeps the sharing
    // from ending in the middle of a store operation. For the same reason a thread holding
    // m_mutexShape must not destroy a snapshot, as it would lock the mutex twice.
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
    // Declared before the lock guard on purpose of order: locals are destroyed in reverse, so the
    // mutex is free again if this object's destructor has to lock it.
    ShapeSnapshot shapes(&m_mutexShape);
    std::lock_guard<std::mutex> lock(m_mutexShape);
    // Copying a QMap only shares it, so the lock is held briefly whatever the number of shapes. A
    // later store write detaches the store's map, and the snapshot keeps the state of this moment.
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
    // In paint-image mode the GUI thread draws into m_imagePaintTarget while that painting is
    // active; otherwise the held image is the device. Without the mode it is the widget.
    // DeviceSize makes the same choice, so the two must change together.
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
        // Locks the image mutex, so a caller already holding it must not come here in paint-image
        // mode.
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
        // Renewed on each GUI-thread call that reaches this point, which keeps the cache useful
        // for the other threads.
        m_nWidgetWidth = w;
        m_nWidgetHeight = h;
        return;
    }
    // Another thread must not ask the widget itself for its geometry, so it gets the last cached
    // size.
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
    // The cast cuts toward zero, so 12.9 becomes 12 and -0.7 becomes 0. On a refusal above, pixel
    // keeps its old value.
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
    // No test against 0 to 1: on a width of 640, 0.5 gives 320, 1.0 gives 640, one past the last
    // pixel, and 1.5 gives 960. Both axes must convert before out is written.
    if (!ToDevicePixel(static_cast<double>(w) * normalised.x(), x)
        || !ToDevicePixel(static_cast<double>(h) * normalised.y(), y)) {
        return false;
    }
    out = QPoint(x, y);
    return true;
}

QPointF DisplayZoomShapeWidget::NormalizePoint(const QPointF& p, int w, int h)
{
    // Without a device size the origin is returned instead of dividing by zero; the result does
    // not tell this from a real origin.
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
        // A failure looks like the pixel (0, 0); GetVirtualPointPos reports it separately.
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
    // A failed conversion gives a null rectangle, which isEmpty() recognises.
    return UnnormalizeRectChecked(r, w, h, out) ? out : QRect();
}

bool DisplayZoomShapeWidget::UnnormalizeRectChecked(const QRectF& r, int w, int h, QRect& out)
{
    // Through five decimals, so that a product such as 56.99999999999999
    // counts as 57.
    const auto convert = [](double product, int& value) {
        int checked = 0;
        // The range test comes first, so that neither cast below can meet NaN or a value beyond
        // int.
        if (!ToDevicePixel(product, checked)) {
            return false;
        }
        // Away from whole numbers, and small enough for the float to hold
        // hundredths, the detour changes nothing; it costs a formatting per
        // value, which painting does for every rectangle.
        const double fraction = product - std::floor(product);
        // floor keeps the fraction between 0 and 1 for negative products as well, so one test
        // serves both signs.
        if (std::fabs(product) < 65536.0 && fraction > 0.01 && fraction < 0.99) {
            value = static_cast<int>(product);
            return true;
        }
        // Only a value that five decimals round up to a whole number moves: 56.999 is written as
        // 56.99900 and still becomes 56.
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
    // Reached only when all four numbers converted, so out is never half filled.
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
    // The tolerance admits rounding drift at the border: -0.00005 passes as inside, 1.0002 does
    // not.
    return !isLessThanFloat(x, 0.0f) && !isGreaterThanFloat(x, 1.0f) && !isLessThanFloat(y, 0.0f)
        && !isGreaterThanFloat(y, 1.0f);
}

bool DisplayZoomShapeWidget::CheckRect(const QRectF& r)
{
    // As in CheckPoint, NaN and far values go first; the comparisons further down are false for
    // NaN and would accept it.
    if (!finitePoint(r.topLeft()) || !std::isfinite(r.width()) || !std::isfinite(r.height())
        || std::fabs(r.x()) > 2.0 || std::fabs(r.y()) > 2.0 || std::fabs(r.width()) > 2.0
        || std::fabs(r.height()) > 2.0) {
        return false;
    }
    const float x = static_cast<float>(r.x());
    const float y = static_cast<float>(r.y());
    const float right = static_cast<float>(r.x() + r.width());
    const float bottom = static_cast<float>(r.y() + r.height());
    // The edges have the tolerance, the size has not: a width or height of zero or less is refused
    // however small the error.
    return !isLessThanFloat(x, 0.0f) && !isLessThanFloat(y, 0.0f) && !isGreaterThanFloat(right, 1.0f)
        && !isGreaterThanFloat(bottom, 1.0f) && r.width() > 0.0 && r.height() > 0.0;
}

bool DisplayZoomShapeWidget::CheckRectIsOut(const QRectF& r, float angle, int w, int h)
{
    if (w < 1 || h < 1) {
        return false;
    }
    // The corners are turned in device pixels, since a turn in normalised units would skew the
    // rectangle on a device that is not square. On 200 by 100 a centred square of 100 pixels fits
    // at angle 0; at 45 its top corner reaches y = 50 - 70.7 = -20.7 and it is out.
    const QPointF corners[4] = {
        QPointF(w * r.x(), h * r.y()),
        QPointF(w * (r.x() + r.width()), h * r.y()),
        QPointF(w * (r.x() + r.width()), h * (r.y() + r.height())),
        QPointF(w * r.x(), h * (r.y() + r.height())),
    };
    const QPointF centre(w * (r.x() + r.width() / 2.0), h * (r.y() + r.height() / 2.0));
    for (const QPointF& corner : corners) {
        const QPointF turned = GetRotatePoint(centre, corner, angle);
        // Back to normalised units for the test. A NaN angle gives NaN corners, which CheckPoint
        // refuses, so such a rectangle is out too.
        if (!CheckPoint(QPointF(turned.x() / w, turned.y() / h))) {
            return true;
        }
    }
    return false;
}

QPointF DisplayZoomShapeWidget::GetRotatePoint(const QPointF& centre, const QPointF& point, float angle)
{
    // Without a turn the point comes back in full double precision; the path below rounds to
    // float.
    if (angle == 0.0f) {
        return point;
    }
    const float a = angle / 57.295784f;
    const float dx = static_cast<float>(point.x() - centre.x());
    const float dy = static_cast<float>(point.y() - centre.y());
    const float c = std::cos(a);
    const float s = std::sin(a);
    // With y growing downward a positive angle turns clockwise on the device: (10, 0) about the
    // origin at 90 degrees goes to about (0, 10).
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
    // The square measures 10 device pixels at every zoom, so its normalised size shrinks as the
    // device grows: 0.02 on a width of 500, 0.01 on 1000.
    const float width = static_cast<float>(10.0 / w);
    const float height = static_cast<float>(10.0 / h);
    return QRectF(centre.x() - width / 2.0, centre.y() - height / 2.0, width, height);
}

void DisplayZoomShapeWidget::GenerateRectCornerRects(const QRectF& r, QVector<QRectF>& out)
{
    // Appends clockwise from the top left: top left, top right, bottom right, bottom left. What
    // out already holds stays, and the corners are those of the unturned rectangle.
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
    // The outer rectangle must come to at least one pixel each way; otherwise out is left without
    // new cells.
    if (!UnnormalizeRectChecked(QRectF(shape.dX, shape.dY, shape.dWidth, shape.dHeight), w, h, r)
        || r.isEmpty()) {
        return;
    }
    // 64-bit: the counts and gaps are the caller's ints.
    const auto cells = [](qint64 length, qint64 count, qint64 gap, qint64& size) {
        // 100 pixels for 3 cells with gaps of 5 give (100 - 10) / 3 = 30 per cell. The count is
        // then worked out again from what fits, (100 - 30) / 35 + 1 = 3. Because the size is
        // rounded down, it can exceed the request: 30 cells without gaps get 3 pixels each, and 33
        // of them fit.
        size = (length - (count - 1) * gap) / count;
        // Gaps that use up the length leave one cell over all of it: 3 cells with gaps of 60 in
        // 100 pixels come to a negative size, so size becomes 100 and the count 1.
        if (size < 1) {
            size = length;
        }
        // A negative gap can cancel the cell size exactly; every cell would then lie on the first,
        // so one is enough and the division by zero is avoided.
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
            // Cells go out row by row. Whole-pixel steps are added to the unrounded origin, so the
            // spacing is even in pixels while the grid starts exactly where the shape does.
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
    // The same bound as for rectangle arrays: more elements than device pixels are not generated,
    // which limits the work a huge count can cause.
    if (static_cast<qint64>(n) > static_cast<qint64>(w) * h) {
        return;
    }
    const float a0 = shape.fStartAngle / 57.295784f;
    // Stays 0 for a single element, which then sits at the start angle.
    float step = 0.0f;
    if (n > 1) {
        // n elements have n - 1 gaps, so the last one lands on the end angle: 0 to 90 degrees with
        // 4 elements steps by 30.
        step = (shape.fEndAngle / 57.295784f - a0) / static_cast<float>(n - 1);
        const double span = static_cast<double>(shape.fEndAngle) - shape.fStartAngle;
        const double whole = std::trunc(span);
        const double rest = std::fmod(whole, 360.0);
        if (std::fabs(span) > 3.1415925 && rest != 0.0) {
            // Whole turns are dropped from the span: 450 degrees with 4 elements leaves 90 and
            // again steps by 30. A span of exactly 360 leaves no rest and keeps the step above, so
            // first and last element coincide.
            step = static_cast<float>(rest / (n - 1) / 57.29578399658203);
        }
    }
    // The radius is a fraction of the width and is used for both axes, which keeps the circle
    // round: 0.25 on 800 by 400 is 200 pixels each way.
    const float radius = static_cast<float>(w) * shape.fRadius;
    const int ew = shape.nElementWidth;
    const int eh = shape.nElementHeight;
    for (int i = 0; i < n; ++i) {
        // The sign makes angles run counterclockwise on a device with y downward, as getArcAngle
        // measures them: 90 degrees is above the centre.
        const float angle = -(a0 + static_cast<float>(i) * step);
        const double cx = w * shape.dCenterX + radius * std::cos(angle);
        const double cy = h * shape.dCenterY + radius * std::sin(angle);
        out.append(QRectF(
            (cx - ew / 2) / w, (cy - eh / 2) / h, static_cast<double>(ew) / w, static_cast<double>(eh) / h));
    }
}

bool DisplayZoomShapeWidget::CalcStraightLinePos(const LineShape& in, LineShape& out)
{
    // Both ends must lie within the unit square; otherwise out is not touched. On success only its
    // four coordinates are written, now reaching from border to border.
    if (!CheckPoint(QPointF(in.dX1, in.dY1)) || !CheckPoint(QPointF(in.dX2, in.dY2))) {
        return false;
    }
    const double x1 = in.dX1;
    const double y1 = in.dY1;
    const double x2 = in.dX2;
    const double y2 = in.dY2;
    // A vertical line has no slope and must be handled before the division by x1 - x2.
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
    // Two different y values can still give a slope too small for a float; it becomes 0 and the
    // divisions by k below would fail.
    if (k == 0.0f) {
        out.dX1 = 0;
        out.dY1 = b;
        out.dX2 = 1;
        out.dY2 = b;
        return true;
    }
    // b is the height at x = 0. If it lies outside the square, the line enters through the top or
    // bottom border instead: (0.5, 0.25) to (0.75, 0.75) has k = 2 and b = -0.75, so it starts at
    // (0.375, 0).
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
    // The height at x = 1, treated the same way: in that example e is 1.25, so the line ends at
    // (0.875, 1).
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
    // Carries over whatever the shape holds besides its ends. When the result is false, out is
    // this unclipped copy.
    out = in;
    float x1 = static_cast<float>(in.dX1);
    float y1 = static_cast<float>(in.dY1);
    float x2 = static_cast<float>(in.dX2);
    float y2 = static_cast<float>(in.dY2);
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
        return false;
    }
    // Both ends beyond the same border: no part of the line can cross the square.
    if ((x1 < 0 && x2 < 0) || (x1 > 1 && x2 > 1) || (y1 < 0 && y2 < 0) || (y1 > 1 && y2 > 1)) {
        return false;
    }
    const auto clamp01 = [](float v) { return std::max(0.0f, std::min(1.0f, v)); };
    // Nearly vertical or horizontal lines are clamped along their length, as the slopes below
    // would divide by almost nothing.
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
        // The heights at the left and right border and the x positions at the top and bottom one.
        // They are computed before either end is moved, so both ends are clipped on the original
        // line.
        const float yl = y1 + (0 - x1) * dy / dx;
        const float yr = y1 + (1 - x1) * dy / dx;
        const float xt = x1 + (0 - y1) * dx / dy;
        const float xb = x1 + (1 - y1) * dx / dy;
        const auto fit = [&](float& x, float& y) {
            // First to the side borders, then the new height is tested against top and bottom, so
            // the order matters. For (-0.5, 0) to (0.5, 0.5), yl is 0.25 and the first end becomes
            // (0, 0.25).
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
    // The text's height turned by the angle, as whole device pixels; hx and hy are half its width
    // along the writing direction.
    const int ex = static_cast<int>(s * textHeight);
    const int ey = static_cast<int>(c * textHeight);
    // The margin to the device border is the turned height's extent plus 3 pixels.
    const int mx = std::abs(ex) + 3;
    const int my = std::abs(ey) + 3;
    const int hx = static_cast<int>(c * textWidth * 0.5f);
    const int hy = static_cast<int>(s * textWidth * 0.5f);
    // The far end of the text's lower edge. With centre (100, 100), a text of 40 by 10 and angle 0
    // this is (120, 105); place goes back the full width and draws from (80, 105).
    const int x = centre.x() + ex / 2 + hx;
    const int y = centre.y() + ey / 2 + hy;
    const auto place = [](int v, int size, int margin, int half) {
        int result = 0;
        // The far end would pass the border, so the text is pushed back: with centre x 190 on a
        // width of 200 it is 210, beyond 197, and the start becomes 200 - 3 - 40 = 157.
        if (v > size - margin) {
            result = size - margin - 2 * half;
        } else if (v < margin) {
            result = std::abs(2 * half) + margin;
        } else {
            result = v - 2 * half;
        }
        // Keeps the start within the margins; on a device too small for both of them the near
        // margin wins, because max is applied last.
        return std::max(margin, std::min(result, size - margin));
    };
    return QPoint(place(x, w, mx, hx), place(y, h, my, hy));
}
