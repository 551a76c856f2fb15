#pragma once

class QPoint;
class QWidget;

// What other windows use of one camera view: the live view of a camera (an
// identifier of 0 and above), the placeholder (-1) or a local-file view (-2
// and below). The camera view implements it; the views are reached through
// IVeskCameraViews::view. GUI thread only.
class IVeskRenderView {
public:
    // Hands the pointer's screen position to the view's cross-line overlay,
    // then shows or hides the view's floating toolbar by it.
    virtual void SetCursorPostion(const QPoint& screenPos) = 0;
    // Shows or hides the cross-line overlay and updates both toolbars'
    // cross-line buttons.
    virtual void SetCrossHelpWidgetVisible(bool visible) = 0;
    // Whether the toolbar's cross-line button is on.
    virtual bool GetCrossHelpBtnIsOpen() = 0;
    // The view's cross-line overlay, or null.
    virtual QWidget* CrossWidget() = 0;
    // True when the screen position lies on one of the view's visible
    // toolbars.
    virtual bool isInToolBtn(const QPoint& screenPos) = 0;
    // Hides the navigator sub-view and resets its status-bar button.
    virtual void OnCloseSubView() = 0;
    // Closes the view's render surface and its navigator sub-view.
    virtual void OnStopRender() = 0;
    // Hands the preview's native window and size to the camera task again.
    virtual void resetCameraWinId() = 0;

protected:
    // Views are widgets owned by the view registry, never deleted through
    // this interface.
    ~IVeskRenderView() = default;
};
