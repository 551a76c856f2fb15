#pragma once

#include <IVeskFeaturePanel.h>
#include <IVeskFeatureTree.h>

#include <QString>

// The operations of a feature tree and of the feature panel, doing nothing:
// the bases of the test stand-ins for the feature browser in the windows
// around it, which override the operations they look at.
class FeatureTreeStub : public IVeskFeatureTree {
public:
    bool GetOstSettingData() override { return true; }
    QObject* qobject() override { return nullptr; }
    void ClearTreeViewInfo() override { }
    VeskPropertyTreeItem* propertyItemByName(const QString&) override { return nullptr; }
    void LoadCamFeatures(bool, const QString&) override { }
    void SaveCamFeatures(bool, const QString&) override { }
    void OnCameraOpen(unsigned) override { }
    void OnCameraStartShot() override { }
    void OnCameraStopShot() override { }
    void readyForDelete() override { }
    void UpdateCameraItemName() override { }
    void UpdateFeatures(int, const QString&, int, bool, bool) override { }
    unsigned setFeatureValue(VeskPropertyTreeItem*, const QVariant&, bool) override { return 0; }

protected:
    ~FeatureTreeStub() = default;
};

class FeaturePanelStub : public IVeskFeaturePanel {
public:
    IVeskFeatureTree* featureTree(long, bool) override { return nullptr; }
    bool isFeatureTreeExist(long) override { return false; }
    QWidget* instance(QWidget*) override { return nullptr; }
    QObject* qobject() override { return nullptr; }
    void removeFeatureTree(long) override { }
    void clearFeatureTrees() override { }
    void setCurrentCameraID(long) override { }
    void UpdateToolBarBtn(long) override { }
    QWidget* titleBar() override { return nullptr; }
    QWidget* GetTempWindowWidget() override { return nullptr; }
    void onFileAccess() override { }
    void onSaveFeatures() override { }
    void onRefreshFeature() override { }
    void OnUserLeverChanged() override { }

protected:
    ~FeaturePanelStub() = default;
};
