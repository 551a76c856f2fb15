#pragma once

#include <viewpane/ViewpaneDefine.h>

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QVector>

class QTimer;

// The 24 x 24 handle in the corner of a Viewpane opposite its anchor
// corner: it shows the move icon and sets the cursor that tells a resize
// (within 5 pixels of the outer corner point) from a move (elsewhere in the
// triangle). The press, drag and release are the render widget's; the
// handle only looks and points. The icons are resources the program
// registers; without them it paints nothing.
//
// GUI thread only.
class ShowDrawCursorLabel : public QLabel {
    Q_OBJECT

public:
    static constexpr int kSize = 24;
    static constexpr int kResizeReach = 5;

    explicit ShowDrawCursorLabel(QWidget* parent);
    ~ShowDrawCursorLabel() override;

    void EnableDragCursor(bool enable);
    bool IsDragCursorEnabled() const { return m_bDragEnabled; }
    void SetCorner(_RENDER_WIDGET_FOUR_CORNER_ corner);
    _RENDER_WIDGET_FOUR_CORNER_ Corner() const { return m_corner; }
    QVector<QPoint> Triangle() const { return m_vecTriangle; }
    // The resource path of the icon shown now.
    QString PixmapPath() const { return m_strPixmapPath; }
    bool IsTimerActive() const;

    // The widget's corner point diagonally opposite the anchor corner.
    static QPoint GetCurrentCornerPos(QWidget* widget, _RENDER_WIDGET_FOUR_CORNER_ corner);
    static bool IsMouseInResizePos(const QPoint& corner, const QPoint& mouse);
    static bool IsMouseInPolygon(const QVector<QPoint>& polygon, const QPoint& p);
    static QString PixmapPathFor(_RENDER_WIDGET_FOUR_CORNER_ corner, bool hover);

    void GenerateTriangle(_RENDER_WIDGET_FOUR_CORNER_ corner);
    void UpdatePixmap(bool bHover);

public slots:
    void OnUpdateCursorTimeOut();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    _RENDER_WIDGET_FOUR_CORNER_ m_corner = CORNER_RIGHT_BOTTOM;
    QVector<QPoint> m_vecTriangle;
    QTimer* m_pTimer = nullptr;
    bool m_bDragEnabled = false;
    QPixmap m_pixmap;
    QString m_strPixmapPath;
};
