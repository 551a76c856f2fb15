#pragma once

// One camera's feature tree as the windows beside the feature browser use
// it. The feature tree implements it; it is reached through
// IVeskFeaturePanel::featureTree. GUI thread only.
class IVeskFeatureTree {
public:
    // Rewrites the current entry of "RegionDisplaySelector" so that the
    // on-screen display follows it; false when that failed.
    virtual bool GetOstSettingData() = 0;

protected:
    // The tree is a widget owned by the feature panel, never deleted through
    // this interface.
    ~IVeskFeatureTree() = default;
};
