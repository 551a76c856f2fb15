#pragma once

class QWidget;

// What the central window needs of the camera views, at the level of all
// views together. The camera view implements it (VeskCameraViews) and
// registers it with COMMONINTERFACE::setCameraViews; while nothing is
// registered the central window skips the steps that need it.
//
// So far it makes the three floating multi-camera panels, which the central
// window owns, binds to their forwarders (VeskCollectInfoTools,
// VeskEmbeddedInfoTools, VeskBandwidthAdjustInfoTools) and shows; the
// operations on single views are added here by the windows that call them.
// GUI thread only.
class IVeskCameraViews {
public:
    // A new hidden "Status" panel (capture statistics per camera), owned by parent.
    virtual QWidget* createCollectionWidget(QWidget* parent) = 0;
    // A new hidden "Embedded Information" panel, owned by parent.
    virtual QWidget* createEmbeddedInfoWidget(QWidget* parent) = 0;
    // A new hidden "Bandwidth Adjuster" panel (grabbing GigE cameras), owned by parent.
    virtual QWidget* createBandwidthAdjustWidget(QWidget* parent) = 0;

protected:
    // Implemented by an object the camera view owns; never deleted through
    // this interface.
    ~IVeskCameraViews() = default;
};
