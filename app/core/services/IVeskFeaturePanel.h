#pragma once

#include <QString>

class IVeskFeatureTree;
class QObject;
class QWidget;
class VeskPropertyTreeItem;

// What other windows need of the feature panel, the dock that holds every
// camera's feature tree. The feature panel implements it and registers
// itself with COMMONINTERFACE::setFeaturePanel; while nothing is registered
// the callers skip the steps that need it. GUI thread only.
class IVeskFeaturePanel {
public:
    // The camera's feature tree, made on first use; with noTaskCheck false an
    // identifier without a task is replaced by -1. Null when none exists.
    virtual IVeskFeatureTree* featureTree(long cameraId, bool noTaskCheck) = 0;
    // The item of a node name on a page of the panel (tab 3: the image
    // processing page), or null.
    virtual VeskPropertyTreeItem* getItemByName(const QString& nodeName, int tab) = 0;
    // True when the panel has made a tree for the camera.
    virtual bool isFeatureTreeExist(long cameraId) = 0;
    // Refreshes the panel's toolbar when the camera is the current one.
    virtual void UpdateToolBarBtn(long cameraId) = 0;
    // When the panel holds a tree for the camera: tells the listeners
    // (event 3) and deletes the tree.
    virtual void removeFeatureTree(long cameraId) = 0;
    // A new colour-correction matrix editor for the item's row, owned by parent.
    virtual QWidget* createCCMWidget(VeskPropertyTreeItem* item, QWidget* parent) = 0;
    // Refreshes an editor made by createCCMWidget from its item.
    virtual void updateCCMWidget(QWidget* editor) = 0;

    // The panel widget, made on the first call with that parent (later
    // calls ignore it); the central window puts it into its Features dock.
    virtual QWidget* instance(QWidget* parent) = 0;
    // The panel itself, for connecting to its signal SigToolBarBtnClicked(int,long).
    virtual QObject* qobject() = 0;
    // Deletes every tree.
    virtual void clearFeatureTrees() = 0;
    // Shows the tree of the camera (an identifier without a task: the
    // placeholder tree of -1).
    virtual void setCurrentCameraID(long cameraId) = 0;
    // The panel's title bar, the Features dock's title bar.
    virtual QWidget* titleBar() = 0;
    // The temperature display-window page, an IVeskTempWindowDisplay
    // (TempWindowDisplayTools binds it).
    virtual QWidget* GetTempWindowWidget() = 0;
    // Commands 93, 94 and 95: device file access, user sets, refresh.
    virtual void onFileAccess() = 0;
    virtual void onSaveFeatures() = 0;
    virtual void onRefreshFeature() = 0;
    // The toolbar and every tree follow the stored user level.
    virtual void OnUserLeverChanged() = 0;

protected:
    // The panel is a widget owned by its parent, never deleted through this
    // interface.
    ~IVeskFeaturePanel() = default;
};
