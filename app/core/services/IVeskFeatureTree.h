#pragma once

#include <basekit/VeskClientStatus.h>

#include <QString>
#include <QVariant>

class QObject;
class VeskPropertyTreeItem;

// What a read request asks the feature readers of a camera's tree for.
enum _FEATURES_UPDATE_TYPE_ {
    FEATURES_UPDATE_ALL = 0, // every item
    FEATURES_UPDATE_INVALIDATED = 1, // the features a change made stale
    FEATURES_UPDATE_LOCK_DEPENDENT = 2, // the features locked while grabbing
    FEATURES_UPDATE_POLLING = 3, // the polled and uncached features, until stopped
};

// One camera's feature tree as the windows beside the feature browser use
// it. The feature tree implements it; it is reached through
// IVeskFeaturePanel::featureTree, and nothing registers a tree globally.
// GUI thread only.
class IVeskFeatureTree {
public:
    // The status of a write the tree skipped (text in
    // VeskInterface::GenerateErrorDesc).
    static constexpr unsigned kStatusWriteSkipped = VESK_CLIENT_FEATURE_WRITE_SKIPPED;

    // Rewrites the current entry of "RegionDisplaySelector" so that the
    // on-screen display follows it; false when that failed.
    virtual bool GetOstSettingData() = 0;
    // The tree's own object, for its signals: SigFirstEndUpdateFeature(long),
    // SigEndExportFeature(bool,long), SigEndImportFeature(bool,long).
    virtual QObject* qobject() = 0;
    // Builds the tree once the camera is connected; connect mode 2 (a
    // multicast data receiver) makes it read-only.
    virtual void OnCameraOpen(unsigned int connectMode) = 0;
    // The item of a node name (exact), or null.
    virtual VeskPropertyTreeItem* propertyItemByName(const QString& nodeName) = 0;
    // True once the tree holds the camera's items.
    virtual bool isInitialized(long cameraId) = 0;
    // Closes the value editor the user has open.
    virtual void ClearTreeViewInfo() = 0;
    // Follows a new user name of the device (nothing to do so far).
    virtual void UpdateCameraItemName() = 0;
    // Acquisition started or stopped: the lock-dependent features are read again.
    virtual void OnCameraStartShot() = 0;
    virtual void OnCameraStopShot() = 0;
    // The tree is about to go: writes are refused and the readers stopped.
    virtual void readyForDelete() = 0;
    // Stops the readers; with wait, until their passes have ended.
    virtual void StopThread(bool wait) = 0;
    // Frees the items, readers and timers; safe to call twice.
    virtual void Release() = 0;
    // Asks the readers for a pass (type _FEATURES_UPDATE_TYPE_, flags the
    // readers' UpdateStatus bits: 1 value, 2 value when visible, 4
    // visibility, 8 read-only flag and descriptions).
    virtual void UpdateFeatures(int type, const QString& name, int flags, bool clearCache, bool skipSelf) = 0;
    // Writes a node on the camera; with updateItem a written value goes into
    // the item too (a refused one is read back from the camera). 0 on
    // success; kStatusWriteSkipped when the tree is being deleted or a camera
    // operation runs; else the camera's status.
    virtual unsigned setFeatureValue(VeskPropertyTreeItem* item, const QVariant& value, bool updateItem) = 0;
    // Feature files, asynchronous: end with SigEndImportFeature /
    // SigEndExportFeature; with false the user is asked for the file.
    virtual void LoadCamFeatures(bool fromProject, const QString& pathOrText) = 0;
    virtual void SaveCamFeatures(bool toProject, const QString& path) = 0;

protected:
    // The tree is a widget owned by the feature panel, never deleted through
    // this interface.
    ~IVeskFeatureTree() = default;
};
