#include "DrawImageShapeModel.h"

DrawImageShapeModel::DrawImageShapeModel(QObject* parent)
    : QObject(parent)
{
}

DrawImageShapeModel::~DrawImageShapeModel() = default;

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
