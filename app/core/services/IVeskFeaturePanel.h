#pragma once

#include <QString>

class IVeskFeatureTree;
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

protected:
    // The panel is a widget owned by its parent, never deleted through this
    // interface.
    ~IVeskFeaturePanel() = default;
};
