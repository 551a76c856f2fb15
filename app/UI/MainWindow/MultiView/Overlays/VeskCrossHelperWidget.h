#pragma once

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>

class CrossHelperConfig;
class CustomMenu;
class QPainter;
class QAction;
class VeskCrossHelperWidgetEditor;

// The cross line a camera view lays over its image: one vertical and one
// horizontal line through a point, with a small circle where they cross. A
// frameless window whose Qt parent is the multi-view, translucent where a
// compositor blends it and cut to its pixels elsewhere (OverlayShape); the
// view places it over its preview (window coordinates) or over the preview's
// display widget (image coordinates) and hands it the image size, the shown
// image rectangle, the rotation, the pointer and, where the window is cut,
// the presses that take the cross.
//
// The settings object holds the authoritative position, in the coordinate
// system it names; the overlay's cross point (overlay pixels), colour and
// thickness are copies that updateCrossHelper refreshes. In image
// coordinates the cross stays on one image pixel through zoom and pan. The
// cross point is published as the zoom point of the local settings, where
// the preview's wheel zoom takes it.
//
// When the settings object cannot be made the overlay stays inert: nothing
// is painted, no drag starts, no menu opens. GUI thread only.
class VeskCrossHelperWidget : public QDialog {
    Q_OBJECT
public:
    // Hover states.
    enum Hover { HoverNone = 0, HoverVertical = 1, HoverHorizontal = 2, HoverCentre = 3 };
    // The context menu's actions, by their data.
    enum MenuAction { ActHide = 0, ActLock = 1, ActCentre = 2 };
    // The tip box over a hovered centre.
    static constexpr int kTipWidth = 115;
    static constexpr int kTipHeight = 31;

    // settingsName: the camera's serial number, empty for a view without one.
    VeskCrossHelperWidget(const QString& settingsName, QWidget* parent);
    ~VeskCrossHelperWidget() override;

    void setCursorPosition(const QPoint& globalPos);
    bool setCrossPressPos(const QPoint& globalPos);
    void setCrossMovePos(const QPoint& globalPos);
    void releaseCrossPress();
    void setCrossContextMenu(const QPoint& globalPos);
    bool isCrossHover() const;
    void setImageWidthHeight(int width, int height);
    void setCurImageRect(const QRect& rect);
    void setRotateDegree(float degrees);
    void showEditor(const QPoint& pos);

    bool GetCrossIsImageCoor() const;
    int GetCrossX() const;
    int GetCrossY() const;
    bool GetCrossEnableZoom() const;

    // The conversions between image pixels and overlay pixels for an overlay
    // of w x h showing the image rectangle shown (inclusive edges). A point
    // that cannot be converted (outside the rectangle, an invalid rectangle,
    // an empty overlay) comes back as (-1, -1).
    static QPoint image2WindowCoor(const QPoint& image, int w, int h, const QRect& shown);
    static QPoint window2ImageCoor(const QPoint& window, int w, int h, const QRect& shown);

    // ---- state, for the view and for tests ----
    CrossHelperConfig* config() const { return m_pConfig; }
    VeskCrossHelperWidgetEditor* editor() const;
    CustomMenu* contextMenu() const { return m_pMenu; }
    QAction* menuAction(MenuAction action) const;
    QPoint crossPoint() const { return m_ptCross; }
    int hoverState() const { return m_nHover; }
    bool isDragging() const { return m_bDragging; }
    int rotateDegree() const { return m_nRotate; }
    QRect curImageRect() const { return m_rcImage; }
    QSize imageSize() const { return QSize(m_nImageWidth, m_nImageHeight); }
    QColor lineColor() const { return m_lineColor; }
    int thickness() const { return m_nThickness; }
    // The tip box for a cross point in an overlay of w x h.
    static QRect tipRect(const QPoint& cross, int w, int h);
    // The pixels the overlay paints: the region its window is cut to where
    // no compositor blends it.
    QRegion drawnRegion() const;
    // The window is cut to its pixels: the pointer beside them reaches the
    // view below, which hands the overlay the presses that take the cross.
    bool isCut() const;

    void setVisible(bool visible) override;

signals:
    void SigHideCross();
    void SigCrossCoorChanged();

public slots:
    void updateCrossHelper();

private slots:
    void onContextActionClicked(QAction* action);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateShape();
    // Schedules a paint of what the screen shows of the overlay.
    void updateShown();
    // Draws the cross as the window shows it: antialiased with its faint
    // outer lines where it is blended, in whole pixels where it is opaque.
    void paintCross(QPainter& painter, bool smooth) const;
    void adjustCoor();
    int hoverAt(const QPoint& local) const;
    void setCursors(Qt::CursorShape shape);
    // Hands a press over another cell to that cell first; false when the
    // press lies over a cell without a view.
    bool selectCellUnder(const QPoint& globalPos);

    bool m_bDragging = false;
    int m_nImageWidth = -1;
    int m_nImageHeight = -1;
    int m_nRotate = 0;
    QRect m_rcImage { QPoint(0, 0), QPoint(-1, -1) };
    int m_nHover = HoverNone;
    int m_nThickness = 2;
    QPoint m_ptCross { -1, -1 };
    QColor m_lineColor;
    QPoint m_ptDragOffset { 0, 0 };
    CustomMenu* m_pMenu = nullptr;
    QAction* m_pActions[3] = {};
    QPointer<VeskCrossHelperWidgetEditor> m_pEditor;
    CrossHelperConfig* m_pConfig = nullptr;
};
