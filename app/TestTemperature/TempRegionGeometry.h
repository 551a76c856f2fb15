#pragma once

#include <TempRegionRowParam.h>
#include <VeskCameraControl.h>

#include <viewpane/ViewpaneDefine.h>

#include <QPoint>
#include <QPointF>
#include <QVector>

// The arithmetic between a thermal camera's regions and the screening
// tool's image view: slot kinds, the scale between camera pixels and the
// view's normalised coordinates, snapping to the camera's increments and
// the shape a region is shown as. Pure functions, usable on any thread.
class TempRegionGeometry {
public:
    TempRegionGeometry() = delete;

    static constexpr int kSlots = 22;

    // The fixed kind of a region slot: 0..9 points, 10..19 polygons, 20 the
    // line, 21 the circle; -1 for any other number.
    static int SlotKind(int slot);
    // The image view's drawing kind for a region kind (1 point, 7 polygon,
    // 3 line, 4 circle); 0 for anything else.
    static int DrawKind(int roiType);
    // How many points a kind needs before it can be shown or measured.
    static int PointsNeeded(int roiType);

    // Snaps a value to the node's grid: ((v - min) / inc) * inc + min in
    // 64-bit integers, the division truncated toward zero; unchanged for an
    // increment below 1 (and where the arithmetic would overflow). No
    // clamping to the range.
    static long long Snap(long long value, const _VESKCC_INTVALUE_EX_T& range);
    // The same, for a value kept in an int (the result is bounded to int).
    static int SnapInt(int value, const _VESKCC_INTVALUE_EX_T& range);

    // Camera pixels to the view's coordinates: each division in single
    // precision, widened to double; radii are fractions of the width.
    static QPointF ToShape(const QPoint& pixel, int width, int height);
    static float RadiusToShape(int radius, int width);
    // The view's coordinates to camera pixels, truncated toward zero (the
    // radius in single precision); values that are not finite give 0.
    static QPoint ToCamera(double x, double y, int width, int height);
    static int RadiusToCamera(float radius, int width);

    // The shapes of the regions in use, collected per kind.
    struct Shapes {
        QVector<PointShape> points;
        QVector<LineShape> lines;
        QVector<PolygonShape> polygons;
        QVector<CircleShape> circles;
        bool isEmpty() const
        {
            return points.isEmpty() && lines.isEmpty() && polygons.isEmpty() && circles.isEmpty();
        }
    };
    // Appends the shape of the record, of kind roiType, at the scale
    // width x height; false (nothing added) when the record has not the
    // points its kind needs, the kind is unknown or the scale is not
    // positive. Points outside the frame are shown on its edge. The
    // record's enable flag is the caller's business.
    static bool AppendShape(
        const TempRegionRowParam& region, int roiType, int width, int height, Shapes& out);
    // The look of a region's point on the image.
    static void StylePoint(PointShape& point);
};
