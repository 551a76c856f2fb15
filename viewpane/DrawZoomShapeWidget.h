#pragma once

#include "DisplayZoomShapeWidget.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QVector>

// Both coordinates within [0.0001, 0.9999] (the float values of the bounds).
bool CheckBoundaryPoint(const QPointF& p);
float GetPoint2PointDist(const QPointF& a, const QPointF& b);
// Distance of p from the infinite line through a and b; 0 when a and b are
// closer than 0.0001.
float GetPoint2LineDist(const QPointF& p, const QPointF& a, const QPointF& b);

// The image label on which the user draws and edits shapes. This part holds
// the geometry the editor decides with: where the mouse is relative to a
// shape (the position codes below), how a shape stays inside the image and
// how three clicked points become a turned rectangle. Mouse and shape
// arguments of the hit tests are widget pixels, radii too.
//
// Position codes (0: not hit):
//   rectangle: 1-4 corner up-left / up-right / down-right / down-left of the
//     centre on the screen, 5 body, 6 rotation handle, 7 detail marker,
//     8-11 left / top / right / bottom edge strip (unturned only),
//     12 / 13 left / right side handle (rotatable only)
//   circle: 1 inside, 2 radius handle
//   arc: 1 inside, 3 start-angle handle, 4 end-angle handle
//   annulus: 1 inside the outer circle, 2 / 3 inner radius at the start /
//     end angle, 4 / 5 outer radius at the start / end angle
//   polygon: 1 inside, 2 on a vertex
//   line: 1 first end, 2 second end, 3 near the line
class DrawZoomShapeWidget : public DisplayZoomShapeWidget {
    Q_OBJECT

public:
    explicit DrawZoomShapeWidget(QWidget* parent);
    ~DrawZoomShapeWidget() override;

    // Signed angle in radians at p1 between the rays to p0 and p2; 0 when
    // either ray has no length.
    static double GetThrePointsAngle(const QPointF& p0, const QPointF& p1, const QPointF& p2);
    static int GetRectCornerPos(const QPointF& corner, const QPointF& centre);
    static void SwapTwoPoints(QPointF& a, QPointF& b);
    void AdjustPoint(QPointF& p);
    // The w x h box on the arc of radius r at the angle (degrees, counted
    // counter-clockwise on the screen).
    static QRectF GetArcPointRect(const QPointF& centre, float radius, float angle, int w, int h);
    static QList<QRectF> GetBorderRectsFromRect(const QRectF& rect, int width);

    int GetMousePosInRect(
        const QPointF& mouse, const QRectF& rect, float angle, bool showDetail, bool rotatable, float& dist);
    void GetDetailWidgetPos(const QVector<QPointF>& corners, QLineF& line, QRectF& box);
    int GetMousePosInCircle(const QPointF& mouse, const QPointF& centre, float radius, float& dist);
    int GetMousePosInArc(
        const QPointF& mouse, const QPointF& centre, float radius, float startAngle, float endAngle);
    int GetMousePosInAnnulus(const QPointF& mouse, const QPointF& centre, float innerRadius,
        float outerRadius, float startAngle, float endAngle);
    int GetMousePosInPolygon(const QPointF& mouse, const QVector<QPointF>& vertices, int& edge, float& dist);
    int GetMousePosInLine(const QPointF& mouse, const QPointF& p1, const QPointF& p2);

    // Keeps a circle (normalised centre, radius a fraction of the width)
    // inside the image: moved when keepRadius, shrunk otherwise.
    void AdapteCircleParam(float& cx, float& cy, float& radius, bool keepRadius);
    // Grows a rectangle to its minimum size in image pixels and moves it
    // back by what the growth pushed past the right or bottom border.
    void AdapteRectParam(RectShape& rect);
    bool RolateRectEx2QRectF(const RolateRectShapeEx& shape, RectShape& rect);
    // Whether the rectangle of the first three points (the third a
    // candidate) stays inside the device.
    bool CheckRolateRectExPos(QVector<QPointF>& points);

protected:
    // The corner handle under the cursor, as the last rectangle hit test
    // found it (widget pixels).
    QPointF m_pointFocusOppositeCorner;
    QPointF m_pointFocusNextCorner;
    bool m_bFocusCornerOdd = false;
    // The polygon vertex under the cursor, -1 none.
    int m_nFocusPolygonPointIndex = -1;
};
