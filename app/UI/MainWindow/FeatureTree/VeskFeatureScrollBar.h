#pragma once

#include <QScrollBar>

// The vertical scroll bar of a feature page: the page behind it sees the
// mouse presses, releases and moves too.
class VeskFeatureScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit VeskFeatureScrollBar(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
