/*
 * Draws an axis scale through QwtScaleDraw, setting its own pen, font or label shift on the
 * painter just before each base call. The setters only store values, so a change shows at the next
 * repaint.
 */
#include "CustomScaleDraw.h"

#include <QPainter>

CustomScaleDraw::CustomScaleDraw()
{
    m_fontTickLabel.setFamily(QStringLiteral("Microsoft YaHei"));
}

CustomScaleDraw::~CustomScaleDraw() = default;

void CustomScaleDraw::setTickColor(const QColor& color)
{
    m_colorTick = color;
}

void CustomScaleDraw::setTickLabelColor(const QColor& color)
{
    m_colorTickLabel = color;
}

void CustomScaleDraw::setTickLabelFont(const QFont& font)
{
    m_fontTickLabel = font;
}

void CustomScaleDraw::setBaseLineColor(const QColor& color)
{
    m_colorBaseLine = color;
}

void CustomScaleDraw::setTickLabelPosOffset(const QPoint& offset)
{
    m_pointTickLabelOffset = offset;
}

void CustomScaleDraw::drawTick(QPainter* painter, double value, double len) const
{
    if (painter != nullptr) {
        painter->setPen(QPen(m_colorTick));
    }
    QwtScaleDraw::drawTick(painter, value, len);
}

void CustomScaleDraw::drawBackbone(QPainter* painter) const
{
    if (painter != nullptr) {
        painter->setPen(QPen(m_colorBaseLine));
    }
    QwtScaleDraw::drawBackbone(painter);
}

void CustomScaleDraw::drawLabel(QPainter* painter, double value) const
{
    if (painter == nullptr) {
        QwtScaleDraw::drawLabel(painter, value);
        return;
    }
    painter->setPen(QPen(m_colorTickLabel));
    painter->setFont(m_fontTickLabel);
    // Save and restore undo only the shift: with an offset of (0, 5) each label moves 5 down, and
    // without the restore the next would move 10. Pen and font are set before the save and stay on
    // the painter.
    painter->save();
    painter->translate(m_pointTickLabelOffset);
    QwtScaleDraw::drawLabel(painter, value);
    painter->restore();
}
