#pragma once

#include <IVeskFeaturePanel.h>

// The feature panel as the other windows reach it, through
// COMMONINTERFACE::featurePanel(): every call goes to the one
// VeskMainFeatureWidget. It is registered at start-up, so that the central
// window can make the panel through it (instance), and again whenever a
// panel is made; it goes when the panel goes. Until the panel exists the
// look-ups find nothing and the commands do nothing, except featureTree and
// instance, which make the panel.
//
// GUI thread only.
class VeskFeaturePanelService final : public IVeskFeaturePanel {
public:
    // Registers the service unless another panel is registered.
    static void install();
    // Takes the service off the registry, if it is the one registered.
    static void uninstall();
    static VeskFeaturePanelService* service();

    IVeskFeatureTree* featureTree(long cameraId, bool noTaskCheck) override;
    VeskPropertyTreeItem* getItemByName(const QString& nodeName, int tab) override;
    bool isFeatureTreeExist(long cameraId) override;
    void UpdateToolBarBtn(long cameraId) override;
    QWidget* createCCMWidget(VeskPropertyTreeItem* item, QWidget* parent) override;
    void updateCCMWidget(QWidget* editor) override;
    QWidget* instance(QWidget* parent) override;
    QObject* qobject() override;
    void removeFeatureTree(long cameraId) override;
    void clearFeatureTrees() override;
    void setCurrentCameraID(long cameraId) override;
    QWidget* titleBar() override;
    QWidget* GetTempWindowWidget() override;
    void onFileAccess() override;
    void onSaveFeatures() override;
    void onRefreshFeature() override;
    void OnUserLeverChanged() override;

private:
    VeskFeaturePanelService() = default;
    ~VeskFeaturePanelService() = default;
};
