#pragma once

class VeskFeatureTree;

// How the panel's pages reach a camera's feature tree: through the feature
// panel as the registry hands it out (COMMONINTERFACE::featurePanel), the
// one road from a camera identifier to its tree. GUI thread only.
class VeskFeaturePageAccess {
public:
    // The camera's tree as the panel gives it (an identifier without a task
    // gives the placeholder tree); null without a panel.
    static VeskFeatureTree* featureTree(long cameraId);
    // The camera's own tree if the panel holds one; never makes one.
    static VeskFeatureTree* existingFeatureTree(long cameraId);
};
