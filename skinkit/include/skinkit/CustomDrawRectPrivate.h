#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QWidget>

#include "skinkit/CustomObject.h"
#include "skinkit/SkinkitExport.h"

class QAction;
class CustomDrawRectDialog;
class CustomMenu;

// The drawing surface of the rectangle dialog: the caller's area times the
// zoom, holding the rectangle in its own pixels.
class SKINKIT_EXPORT CDrawRectWidget : public QWidget, public CustomObject {
    Q_OBJECT
public:
    explicit CDrawRectWidget(QWidget* parent = nullptr);
    ~CDrawRectWidget() override;

    // The surface leaves the mouse to the dialog.
    void mousePress(const QPoint& pos);
    void mouseRelease();
    void mouseMove(const QPoint& pos);
    bool isStretching() const;

    // Any change of a look attribute, by code or by a skin switch, makes
    // the next paint read the outline's colour again.
    void cNotifyUpdateValue(const QString& name, const QString& value, Custom::ItemStatus status) override;

    int m_nPenWidth = 2;
    QRect m_rect;
    QPixmap m_background;

protected:
    void paintEvent(QPaintEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    // The outline's colour as last read from the look attributes; reading
    // it on every repaint would cost more than drawing the lines.
    QColor m_penColor;
    bool m_bPenColorKnown = false;
};

// Holds the drawing surface; the wheel never scrolls it, so wheel events
// travel up to the dialog and from there to the caller.
class SKINKIT_EXPORT CDrawRectScrollArea : public QScrollArea {
public:
    explicit CDrawRectScrollArea(QWidget* parent = nullptr);
    ~CDrawRectScrollArea() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// State and geometry of one rectangle dialog. Coordinates: "virtual" are the
// caller's image pixels, "actual" the drawing surface's pixels.
class SKINKIT_EXPORT CustomDrawRectDialogPrivate {
public:
    // Results of the hit test.
    enum HitFlag : quint32 {
        HitNothing = 1,
        HitInside = 2,
        HitLeft = 4,
        HitRight = 8,
        HitTop = 16,
        HitBottom = 32,
    };

    explicit CustomDrawRectDialogPrivate(CustomDrawRectDialog* owner);
    ~CustomDrawRectDialogPrivate();

    float getXVirtual2Actual() const;
    float getYVirtual2Actual() const;
    // Places the corner handles; true when a handle or the rectangle moved.
    bool calcEditRect();
    void resetCursorShape(const QPoint& pos);
    void repaintEditRect();
    // One drag step towards the pointer.
    void strech();
    void limitCursorRect();
    void SetCurrentBackground(QPixmap pixmap);

    // Virtual rectangle to the surface, and back.
    void virtualToActual();
    void actualToVirtual();
    void applyZoom();
    int horizontalValue() const;
    int verticalValue() const;

    bool m_bShowHandles = false;
    bool m_bDrawingMode = false;
    bool m_bPressed = false;
    quint32 m_nHitFlags = HitNothing;
    int m_nOriginX = 0;
    int m_nOriginY = 0;
    int m_nMinWidth = 0;
    int m_nMinHeight = 0;
    int m_nRangeWidth = 0;
    int m_nRangeHeight = 0;
    int m_nVirtualX = 0;
    int m_nVirtualY = 0;
    int m_nVirtualWidth = 0;
    int m_nVirtualHeight = 0;
    QRect m_handleTopLeft;
    QRect m_handleTopRight;
    QRect m_handleBottomLeft;
    QRect m_handleBottomRight;
    QRect m_lastRect;
    QColor m_color;
    QPoint m_pressPoint;
    CDrawRectWidget* m_pDrawWidget = nullptr;
    CDrawRectScrollArea* m_pScrollArea = nullptr;
    CustomDrawRectDialog* m_pOwner = nullptr;
    QBasicTimer m_timer;
    float m_fZoomX = 1.0f;
    float m_fZoomY = 1.0f;
    float m_fViewportX = 0.5f;
    float m_fViewportY = 0.5f;
    CustomMenu* m_pMenu = nullptr;
    QAction* m_pFinishAction = nullptr;
    QAction* m_pCancelAction = nullptr;
};
