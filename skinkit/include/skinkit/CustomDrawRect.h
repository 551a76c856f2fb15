#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>

#include "skinkit/CustomMainWindow.h"
#include "skinkit/SkinkitExport.h"

class CustomDrawRectDialogPrivate;

// Whether the rectangle dialog is see-through over the caller's display
// (with corner handles) rather than an opaque copy of the image.
SKINKIT_EXPORT bool isTranslucent_DrawRect();

// A frameless, see-through window the caller lays over its image display to
// let the user draw or edit one axis-aligned rectangle. The caller speaks in
// image pixels ("virtual" coordinates); the dialog draws on a surface that is
// the caller's area times its zoom, scrolled to the caller's viewport, and
// converts between the two on every change.
//
// The pointer is polled every 200 ms while the dialog is shown instead of
// following every move, so a drag advances in 200 ms steps.
// GUI thread only.
class SKINKIT_EXPORT CustomDrawRectDialog : public CustomMainWindow {
    Q_OBJECT
public:
    explicit CustomDrawRectDialog(QWidget* parent = nullptr);
    ~CustomDrawRectDialog() override;

    void cSetVirtualMaxRange(int x, int y, int w, int h);
    void cGetVirtualMaxRange(int& x, int& y, int& w, int& h) const;
    void cSetVirtualMinRange(int w, int h);
    void cSetVirtualRect(int x, int y, int w, int h);
    void cGetVirtualRect(int& x, int& y, int& w, int& h) const;

    // Ratios below 1.0 count as 1.0; a call with a value that is not a
    // finite number is ignored.
    void cSetZoomInRatio(float x, float y);
    // The caller's display area in screen coordinates.
    void cSetShowArea(const QRect& area);
    // Relative centre of the shown part, 0.0 to 1.0 on each axis; other
    // values are ignored.
    void cSetViewportPos(float x, float y);
    void cGetViewportPos(float& x, float& y) const;

    // For callers that receive the mouse events themselves.
    bool cDoMousePress(const QPoint& globalPos);
    void cDoMouseRelease();
    bool cIsMousePressed() const;

    // Drawing mode lasts for one rectangle: the release of its drag ends it.
    bool cDrawingMode() const;
    void cSetDrawingMode(const bool& drawing);
    void cSetDrawRectColor(const QColor& color);
    void SetCurrentBackground(QPixmap pixmap);

    CustomDrawRectDialogPrivate* drawRectData() const { return m_pPrivate; }

signals:
    void cSigWheelEvent(const QPoint& oPoint, int nDelta);
    void cSigDrawRectChange();
    void cSigFinish();
    void cSigCancel();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class CustomDrawRectDialogPrivate;
    CustomDrawRectDialogPrivate* m_pPrivate;
};
