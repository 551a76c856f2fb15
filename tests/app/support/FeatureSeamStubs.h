/*
 * Gives the feature tree and feature panel interfaces neutral bodies, so that a test double
 * derives from one and writes only the calls it cares about. Neither struct holds data: a call
 * changes nothing, and a later query gives the same answer as before. Pointer queries answer null,
 * yes-or-no queries answer false.
 */
#pragma once

#include <IVeskFeaturePanel.h>
#include <IVeskFeatureTree.h>

// Do-nothing implementations of the feature browser's seams, for tests
// that stand in for a camera's feature tree or the feature panel and
// override only the operations they watch.
struct FeatureTreeStub : IVeskFeatureTree {
    bool GetOstSettingData() override { return false; }
    // Null cannot serve as a sender or receiver in a Qt connection, so a double that takes part in
    // signals has to override this.
    QObject* qobject() override { return nullptr; }
    void OnCameraOpen(unsigned int) override { }
    VeskPropertyTreeItem* propertyItemByName(const QString&) override { return nullptr; }
    bool isInitialized(long) override { return false; }
    void ClearTreeViewInfo() override { }
    void UpdateCameraItemName() override { }
    void OnCameraStartShot() override { }
    void OnCameraStopShot() override { }
    void readyForDelete() override { }
    void StopThread(bool) override { }
    // Frees nothing: the lifetime of the double stays with the test that made it.
    void Release() override { }
    void UpdateFeatures(int, const QString&, int, bool, bool) override { }
    // The value is dropped and the result is 0 for whatever item and value come in.
    unsigned setFeatureValue(VeskPropertyTreeItem*, const QVariant&, bool) override { return 0; }
    void LoadCamFeatures(bool, const QString&) override { }
    void SaveCamFeatures(bool, const QString&) override { }
};

struct FeaturePanelStub : IVeskFeaturePanel {
    // Null whatever the flag says, in step with isFeatureTreeExist, which denies a tree for every
    // id.
    IVeskFeatureTree* featureTree(long, bool) override { return nullptr; }
    VeskPropertyTreeItem* getItemByName(const QString&, int) override { return nullptr; }
    bool isFeatureTreeExist(long) override { return false; }
    void UpdateToolBarBtn(long) override { }
    QWidget* createCCMWidget(VeskPropertyTreeItem*, QWidget*) override { return nullptr; }
    void updateCCMWidget(QWidget*) override { }
    QWidget* instance(QWidget*) override { return nullptr; }
    QObject* qobject() override { return nullptr; }
    void removeFeatureTree(long) override { }
    void clearFeatureTrees() override { }
    void setCurrentCameraID(long) override { }
    QWidget* titleBar() override { return nullptr; }
    QWidget* GetTempWindowWidget() override { return nullptr; }
    void onFileAccess() override { }
    void onSaveFeatures() override { }
    void onRefreshFeature() override { }
    void OnUserLeverChanged() override { }
};
