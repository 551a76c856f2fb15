#pragma once

#include <IVeskListen.h>
#include <VeskFeatureTree.h>

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTranslator>
#include <QWidget>

#include <functional>
#include <memory>

class CustomDockTitleBar;
class QCameraBasicTask;
class QStackedWidget;
class VeskFeatureGroup;
class VeskFeatureToolBar;
class VeskCommonFeature;
class VeskImgProcessingFeature;
class VeskTriggerFeature;
class VeskPropertyTreeItem;

// The feature panel, the widget of the central window's "Features" dock; one
// per process. It owns, per camera identifier (-1, the placeholder for no
// camera, included), the camera's feature tree and its navigator
// (VeskFeatureGroup), one each of the pages that serve every camera in turn
// (1 Common Features, 2 Trigger, 3 image processing, 4 the temperature
// window of thermal cameras), the toolbar and the dock's title bar. It shows
// one camera at a time, the current camera.
//
// featureTree(id, false) is the program's road from a camera identifier to
// its tree; other windows reach it through COMMONINTERFACE::featurePanel()
// (VeskFeaturePanelService).
//
// The central window makes the panel with instance(itself), puts it into
// its dock, installs titleBar() as the dock's title bar, binds
// GetTempWindowWidget() to TempWindowDisplayTools, connects
// SigToolBarBtnClicked(int,long) to its dispatcher, and calls
// setCurrentCameraID once a camera's tree is built, removeFeatureTree when a
// camera or interface is closed, UpdateToolBarBtn when a camera's state
// changes and clearFeatureTrees when it is released.
//
// GUI thread only; listener event 3 comes only from removeFeatureTree.
class VeskMainFeatureWidget : public QWidget, public IVeskListen {
    Q_OBJECT
public:
    enum FeatureTabIndex {
        FeatureTabIndex_FeatureTree = 0,
        FeatureTabIndex_CommonFeature = 1,
        FeatureTabIndex_Trigger = 2,
        FeatureTabIndex_ImageProcessing = 3,
    };
    // The page of the temperature window; it has no FeatureTabIndex.
    static constexpr int kTemperaturePage = 4;

    // What later parts of the program provide to the panel, filled once at
    // start-up (VeskHookInstaller) before the panel is made; an empty entry
    // skips its step (an empty temperature page, no dialog, no colour-matrix
    // editor) and the step is logged once.
    struct Hooks {
        // The "Temperature Window" page, owned by parent.
        std::function<QWidget*(QWidget* parent)> makeTemperaturePage;
        // Relabels that page for a thermal camera.
        std::function<void(QWidget* page, long cameraId)> resetTemperaturePage;
        // Runs the device file access or the user set dialog of a camera
        // modally; false when the camera does not support it.
        std::function<bool(long cameraId, QWidget* parent)> runFileAccessDialog;
        std::function<bool(long cameraId, QWidget* parent)> runUserSetDialog;
        // The colour-correction matrix editor of an item's row, and its refresh.
        std::function<QWidget*(VeskPropertyTreeItem* item, QWidget* parent)> makeCCMWidget;
        std::function<void(QWidget* editor)> updateCCMWidget;
    };
    static void SetHooks(const Hooks& hooks);
    static const Hooks& hooks();

    // The panel, made on the first call with that parent; later calls
    // ignore the argument.
    static VeskMainFeatureWidget* instance(QWidget* parent = nullptr);
    // The panel if one was made, else null; never makes one.
    static VeskMainFeatureWidget* existingInstance();
    // Deletes the panel (one nobody took as a child).
    static void Release();

    explicit VeskMainFeatureWidget(QWidget* parent = nullptr);
    ~VeskMainFeatureWidget() override;

    QWidget* titleBar() const;
    QWidget* GetTempWindowWidget() const { return m_pTempWindowWidget; }
    long CurrentCameraID() const { return m_lCurrentCameraID; }

    // The camera's tree, made on first use; never null. With noTaskCheck
    // false an identifier without a task, or one removed while its task
    // lingers, gives the placeholder tree of -1.
    VeskFeatureTree* featureTree(long cameraId, bool noTaskCheck);
    bool isFeatureTreeExist(long cameraId) const { return m_mapFeatureTrees.contains(cameraId); }
    // The camera's navigator, made on first use (identifiers as featureTree).
    VeskFeatureGroup* featureGroup(long cameraId);
    // Tells the listeners (event 3), then deletes the camera's tree; the
    // placeholder of -1 stays.
    void removeFeatureTree(long cameraId);
    // Deletes every tree, with the navigators and page rows that show them.
    void clearFeatureTrees();

    void setCurrentCameraID(long cameraId);
    VeskFeatureTree* DeviceFeatureInit(long cameraId);
    // The toolbar follows the camera's state when it is the current one.
    void UpdateToolBarBtn(long cameraId);

    // The item of a node name of the current camera on a page (0 to 3).
    VeskPropertyTreeItem* getItemByName(const QString& nodeName, int tab);
    void onRefreshFeature();
    void onFileAccess();
    void onSaveFeatures();
    void OnUserLeverChanged();
    void InitTranslator();
    QString GetTabCutString(const QString& text) const;
    void enabledSelfDefienedFeatures(bool enable);
    void UpdateImageOrTempTab();

    QWidget* createCCMWidget(VeskPropertyTreeItem* item, QWidget* parent);
    void updateCCMWidget(QWidget* editor);

    void notify(int event, void* data) override;
    QSize sizeHint() const override;

    VeskFeatureToolBar* toolBar() const { return m_pToolBar; }
    QStackedWidget* pageStack() const { return m_pPageStack; }
    QStackedWidget* treeStack() const { return m_pTreeStack; }
    QStackedWidget* groupStack() const { return m_pGroupStack; }
    // Pages 1 to 3, else null.
    IVeskFeatureWidget* page(int index) const;
    bool isThermal() const { return m_bThermal; }
    QTranslator* featureTranslator() { return &m_translator; }
    // The file the feature-name translator loads; empty: the one beside the
    // program. Tests point it elsewhere.
    static void setTranslationFile(const QString& path);

signals:
    void sigBeforeDeleteFeature(long lCameraID);
    void SigToolBarBtnClicked(int nIndex, long lCameraID);

public slots:
    void onTabIndexChange(int index);
    void onBeforeDeleteFeature(long lCameraID);
    void OnToolBarBtnClicked(int nIndex);

protected:
    void changeEvent(QEvent* event) override;
    // A new skin repaints the panel's background in its colour.
    void customEvent(QEvent* event) override;

private:
    void initUI();
    void applySkinBackground();
    // The identifier featureTree(id, false) stands for: -1 without a task
    // or for a removed camera whose task lingers.
    long shownCameraID(long cameraId) const;
    VeskPropertyTreeItem* makeRoot(const QString& nodeName, const QString& name, const QString& chineseName);
    void deleteGroup(long cameraId);
    // Runs a dialog hook for the current camera, or warns "Not supported.".
    void runCameraDialog(const std::function<bool(long, QWidget*)>& run, bool& logged, const char* what);

    long m_lCurrentCameraID = -1;
    bool m_bThermal = false;
    VeskCommonFeature* m_pCommonFeature = nullptr;
    VeskTriggerFeature* m_pTriggerFeature = nullptr;
    VeskImgProcessingFeature* m_pImgProcessingFeature = nullptr;
    QWidget* m_pTempWindowWidget = nullptr;
    // Roots the panel made for the navigators: the "Temperature Window" of
    // thermal cameras and empty roots of pages that had none; per camera.
    QMap<long, QList<VeskPropertyTreeItem*>> m_mapSyntheticItems;
    QMap<long, VeskFeatureTree*> m_mapFeatureTrees;
    QMap<long, VeskFeatureGroup*> m_mapFeatureGroups;
    // Navigators made before their camera's tree was built; made again once
    // it is.
    QSet<long> m_setIncompleteGroups;
    // Removed cameras whose task was still there: until that task goes,
    // their identifier stands for the placeholder.
    QMap<long, std::weak_ptr<QCameraBasicTask>> m_mapRemovedTasks;
    VeskFeatureToolBar* m_pToolBar = nullptr;
    QPointer<CustomDockTitleBar> m_pTitleBar;
    QStackedWidget* m_pTreeStack = nullptr;
    QStackedWidget* m_pGroupStack = nullptr;
    QStackedWidget* m_pPageStack = nullptr;
    QTranslator m_translator;
    bool m_bTranslatorInstalled = false;

    static VeskMainFeatureWidget* s_pInstance;
};
