/*
 * Draws a picture stretched to the widget's size and over it a rounded shape filled with one
 * colour; the shape is built once in the constructor and only scaled when painting.
 */
#include "VeskRectRoundWidget.h"

#include <QPainter>

VeskRectRoundWidget::VeskRectRoundWidget(QWidget* parent)
    : QWidget(parent)
{
    // (10, 15) to (90, 85), corners of radius 5, counter-clockwise from the
    // top of the right edge.
    const qreal r = 5;
    const qreal d = 2 * r;
    m_outline.moveTo(90, 15 + r);
    m_outline.arcTo(90 - d, 15, d, d, 0, 90);
    m_outline.lineTo(10 + r, 15);
    m_outline.arcTo(10, 15, d, d, 90, 90);
    m_outline.lineTo(10, 85 - r);
    m_outline.arcTo(10, 85 - d, d, d, 180, 90);
    m_outline.lineTo(90 - r, 85);
    m_outline.arcTo(90 - d, 85 - d, d, d, 270, 90);
    m_outline.closeSubpath();
}

void VeskRectRoundWidget::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void VeskRectRoundWidget::setBackgroundPixmap(const QPixmap& pixmap)
{
    m_background = pixmap;
    if (!pixmap.isNull())
        setFixedSize(pixmap.size());
    update();
}

void VeskRectRoundWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!m_background.isNull())
        painter.drawPixmap(rect(), m_background);
    // Scaling starts after the picture, which is laid out in widget pixels; in a 50 x 50 widget
    // the shape's x range of 10 to 90 lands on 5 to 45.
    painter.scale(width() / 100.0, height() / 100.0);
    painter.fillPath(m_outline, QBrush(m_color, Qt::SolidPattern));
}
