#pragma once

class IVeskRenderView;
class QWidget;

// What other windows need of the camera views, at the level of all views
// together. The camera view implements it (VeskCameraViews) and registers it
// with COMMONINTERFACE::setCameraViews; while nothing is registered the
// callers skip the steps that need it.
//
// It makes the three floating multi-camera panels, which the central window
// owns, makes when each is first asked for through its forwarder
// (VeskCollectInfoTools, VeskEmbeddedInfoTools,
// VeskBandwidthAdjustInfoTools) and shows, and it hands out the operations
// of single views. GUI thread only.
class IVeskCameraViews {
public:
    // A new hidden "Status" panel (capture statistics per camera), owned by parent.
    virtual QWidget* createCollectionWidget(QWidget* parent) = 0;
    // A new hidden "Embedded Information" panel, owned by parent.
    virtual QWidget* createEmbeddedInfoWidget(QWidget* parent) = 0;
    // A new hidden "Bandwidth Adjuster" panel (grabbing GigE cameras), owned by parent.
    virtual QWidget* createBandwidthAdjustWidget(QWidget* parent) = 0;
    // The operations of the view the registry keeps under this identifier,
    // or null when there is none or it offers none.
    virtual IVeskRenderView* view(long cameraId) = 0;

protected:
    // Implemented by an object the camera view owns; never deleted through
    // this interface.
    ~IVeskCameraViews() = default;
};
