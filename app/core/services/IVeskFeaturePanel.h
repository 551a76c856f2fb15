#pragma once

class IVeskFeatureTree;

// What other windows need of the feature panel, the dock that holds every
// camera's feature tree. The feature panel implements it and registers
// itself with COMMONINTERFACE::setFeaturePanel; while nothing is registered
// the callers skip the steps that need it. GUI thread only.
class IVeskFeaturePanel {
public:
    // The camera's feature tree, made on first use; with noTaskCheck false an
    // identifier without a task is replaced by -1. Null when none exists.
    virtual IVeskFeatureTree* featureTree(long cameraId, bool noTaskCheck) = 0;

protected:
    // The panel is a widget owned by its parent, never deleted through this
    // interface.
    ~IVeskFeaturePanel() = default;
};
