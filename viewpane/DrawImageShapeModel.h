#pragma once

#include <QObject>
#include <QPointF>
#include <QVector>

// The ROI shapes shown over the laser-profile plot, in the plot's axis
// units. So far it offers the crossing test that the image editor shares
// with it.
class DrawImageShapeModel : public QObject {
    Q_OBJECT

public:
    explicit DrawImageShapeModel(QObject* parent = nullptr);
    ~DrawImageShapeModel() override;

    // Even-odd crossing test; false for an empty polygon.
    static bool IsPointInPolygon(const QPointF& p, const QVector<QPointF>& poly);
};
