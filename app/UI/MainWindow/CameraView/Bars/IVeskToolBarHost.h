#pragma once

class QLocalTask;

// What a view toolbar asks of the camera view that owns it. The view fills
// it for both of its toolbars; a toolbar without one skips these steps.
class IVeskToolBarHost {
public:
    // The local-file task of a local-file view; null for camera views.
    virtual QLocalTask* _LocalTask() = 0;
    // The live display of the view's camera was switched by the toolbar.
    virtual void OnRenderDisplay(bool display) = 0;
    // Zooming is possible for the view's camera (its image is not rotated).
    virtual bool IsMeetZoomCondition() = 0;

protected:
    // Never deleted through this interface.
    ~IVeskToolBarHost() = default;
};
