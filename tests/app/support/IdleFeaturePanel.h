/*
 * Answers the feature panel interface as a panel without trees, items or widgets would: pointers
 * are null, the existence check is false and commands have no effect. It keeps no state, so ids
 * passed to it are forgotten.
 */
#pragma once

#include <IVeskFeaturePanel.h>

#include <QString>

// A registered feature panel that does nothing, for doubles that answer only
// the few calls their tests watch.
class IdleFeaturePanel : public IVeskFeaturePanel {
public:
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

protected:
    // Protected, so a test cannot declare a plain IdleFeaturePanel or delete through this type; it
    // derives its own double and destroys that.
    ~IdleFeaturePanel() = default;
};
