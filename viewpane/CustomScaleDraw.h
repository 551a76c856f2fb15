#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>

#include <qwt_scale_draw.h>

// An axis scale draw with colours of its own for the ticks, the tick labels
// and the backbone, its own label font, and a fixed shift of every label.
class CustomScaleDraw : public QwtScaleDraw {
public:
    CustomScaleDraw();
    ~CustomScaleDraw() override;

    void setTickColor(const QColor& color);
    void setTickLabelColor(const QColor& color);
    void setTickLabelFont(const QFont& font);
    void setBaseLineColor(const QColor& color);
    void setTickLabelPosOffset(const QPoint& offset);

    QColor tickColor() const { return m_colorTick; }
    QColor tickLabelColor() const { return m_colorTickLabel; }
    QColor baseLineColor() const { return m_colorBaseLine; }
    QPoint tickLabelPosOffset() const { return m_pointTickLabelOffset; }

protected:
    void drawTick(QPainter* painter, double value, double len) const override;
    void drawBackbone(QPainter* painter) const override;
    void drawLabel(QPainter* painter, double value) const override;

private:
    QColor m_colorTick = Qt::white;
    QColor m_colorTickLabel = Qt::white;
    QFont m_fontTickLabel;
    QPoint m_pointTickLabelOffset;
    QColor m_colorBaseLine = Qt::white;
};
