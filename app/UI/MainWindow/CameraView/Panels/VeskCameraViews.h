#pragma once

#include <IVeskCameraViews.h>

// The camera views' operations for the other windows (IVeskCameraViews):
// the operations of a view and the three multi-camera panels. Start-up
// registers one object of it with COMMONINTERFACE::setCameraViews
// (VeskCameraViewRegistry::Install).
class VeskCameraViews : public IVeskCameraViews {
public:
    VeskCameraViews() = default;
    virtual ~VeskCameraViews() = default;

    QWidget* createCollectionWidget(QWidget* parent) override;
    QWidget* createEmbeddedInfoWidget(QWidget* parent) override;
    QWidget* createBandwidthAdjustWidget(QWidget* parent) override;
    IVeskRenderView* view(long cameraId) override;
};
