#include "TempRegionGeometry.h"

#include <cmath>
#include <limits>

int TempRegionGeometry::SlotKind(int slot)
{
    if (slot >= 0 && slot <= 9)
        return ROI_ACTION_POINT;
    if (slot >= 10 && slot <= 19)
        return ROI_ACTION_POLYGON;
    if (slot == 20)
        return ROI_ACTION_LINE;
    if (slot == 21)
        return ROI_ACTION_CIRCLE;
    return -1;
}

int TempRegionGeometry::DrawKind(int roiType)
{
    switch (roiType) {
    case ROI_ACTION_POINT:
        return 1;
    case ROI_ACTION_POLYGON:
        return 7;
    case ROI_ACTION_LINE:
        return 3;
    case ROI_ACTION_CIRCLE:
        return 4;
    default:
        return 0;
    }
}

int TempRegionGeometry::PointsNeeded(int roiType)
{
    switch (roiType) {
    case ROI_ACTION_POLYGON:
        return 3;
    case ROI_ACTION_LINE:
        return 2;
    default:
        return 1;
    }
}

long long TempRegionGeometry::Snap(long long value, const _VESKCC_INTVALUE_EX_T& range)
{
    const long long inc = range.nInc;
    const long long minimum = range.nMin;
    if (inc < 1)
        return value;
    long long offset = 0;
    if (__builtin_sub_overflow(value, minimum, &offset))
        return value;
    const long long steps = (offset / inc) * inc;
    long long snapped = 0;
    if (__builtin_add_overflow(steps, minimum, &snapped))
        return value;
    return snapped;
}

int TempRegionGeometry::SnapInt(int value, const _VESKCC_INTVALUE_EX_T& range)
{
    const long long snapped = Snap(value, range);
    if (snapped < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (snapped > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(snapped);
}

QPointF TempRegionGeometry::ToShape(const QPoint& pixel, int width, int height)
{
    if (width <= 0 || height <= 0)
        return QPointF();
    const float x = float(pixel.x()) / float(width);
    const float y = float(pixel.y()) / float(height);
    return QPointF(double(x), double(y));
}

float TempRegionGeometry::RadiusToShape(int radius, int width)
{
    return width > 0 ? float(radius) / float(width) : 0.0f;
}

namespace {
// Coordinates outside the frame are shown on its edge; the record keeps them.
QPointF clipped(const QPointF& p)
{
    return QPointF(qBound(0.0, p.x(), 1.0), qBound(0.0, p.y(), 1.0));
}

int truncated(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(v);
}
} // namespace

QPoint TempRegionGeometry::ToCamera(double x, double y, int width, int height)
{
    return QPoint(truncated(double(width) * x), truncated(double(height) * y));
}

int TempRegionGeometry::RadiusToCamera(float radius, int width)
{
    const float scaled = float(width) * radius;
    return truncated(double(scaled));
}

void TempRegionGeometry::StylePoint(PointShape& point)
{
    point.bScaleWithZoom = true;
    point.nLineWidth = 3;
    point.fPointSize = 1.0f;
    point.nCrossSize = 6;
}

bool TempRegionGeometry::AppendShape(
    const TempRegionRowParam& region, int roiType, int width, int height, Shapes& out)
{
    if (width <= 0 || height <= 0 || DrawKind(roiType) == 0)
        return false;
    const QList<QPoint>& pts = region.listPoint;
    if (pts.size() < PointsNeeded(roiType))
        return false;
    // A circle read without its radius cannot be drawn.
    if (roiType == ROI_ACTION_CIRCLE && region.nRadius < 0)
        return false;
    switch (roiType) {
    case ROI_ACTION_POINT: {
        PointShape point;
        const QPointF at = clipped(ToShape(pts.first(), width, height));
        point.dX = at.x();
        point.dY = at.y();
        StylePoint(point);
        out.points.append(point);
        return true;
    }
    case ROI_ACTION_POLYGON: {
        PolygonShape polygon;
        for (const QPoint& p : pts)
            polygon.vecPoints.append(clipped(ToShape(p, width, height)));
        out.polygons.append(polygon);
        return true;
    }
    case ROI_ACTION_LINE: {
        LineShape line;
        const QPointF a = clipped(ToShape(pts.at(0), width, height));
        const QPointF b = clipped(ToShape(pts.at(1), width, height));
        line.dX1 = a.x();
        line.dY1 = a.y();
        line.dX2 = b.x();
        line.dY2 = b.y();
        line.bInfinite = false;
        out.lines.append(line);
        return true;
    }
    default: {
        CircleShape circle;
        const QPointF c = clipped(ToShape(pts.first(), width, height));
        circle.dCenterX = c.x();
        circle.dCenterY = c.y();
        circle.fRadius = RadiusToShape(region.nRadius, width);
        out.circles.append(circle);
        return true;
    }
    }
}
