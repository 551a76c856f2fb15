#pragma once

#include <IVeskCameraViews.h>

// The camera views' operations for the other windows (IVeskCameraViews).
// The camera view registers one object of it with
// COMMONINTERFACE::setCameraViews at start-up, when it brings the
// operations on single views; until then the central window finds none and
// makes no panels.
class VeskCameraViews : public IVeskCameraViews {
public:
    VeskCameraViews() = default;
    virtual ~VeskCameraViews() = default;

    QWidget* createCollectionWidget(QWidget* parent) override;
    QWidget* createEmbeddedInfoWidget(QWidget* parent) override;
    QWidget* createBandwidthAdjustWidget(QWidget* parent) override;
    IVeskRenderView* view(long cameraId) override;
};
