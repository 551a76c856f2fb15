#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

// The colour button of the overlays' editors: a background picture with a
// rounded area of the chosen colour on it. The outline is fixed in a
// 100 x 100 unit square and scaled to the widget.
class VeskRectRoundWidget : public QWidget {
    Q_OBJECT
public:
    explicit VeskRectRoundWidget(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    // Also fixes the widget to the picture's size.
    void setBackgroundPixmap(const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QPixmap m_background;
    QPainterPath m_outline;
};
