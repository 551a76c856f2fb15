#pragma once

#include "IVeskFeatureWidget.h"
#include "QGetFeaturesThread.h"
#include "VeskFeatureImExThread.h"
#include "VeskFeatureIndex.h"
#include "VeskFeatureTreeWriter.h"

#include <IVeskFeatureTree.h>
#include <IVeskListen.h>

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

class CustomDockTitleBar;
class CustomLabel;
class CustomMenu;
class CustomMessageBox;
class QAction;
class QCameraTask;
class QModelIndex;
class QPoint;
class QSplitter;
class QTextEdit;
class QTimer;
class QVBoxLayout;

// The text of an error of the second way of loading feature files
// (0xE0000000 to 0xE0000005), untranslated (context "VeskFeatureTree");
// empty for any other code.
QString importErrorCode2String(int code);

// Listener event 7: a feature of a camera was changed elsewhere.
struct _FEATURE_CHANGED_INFO_ {
    long lCameraID;
    const char* pFeatureName; // 8-bit text
};

// The feature page of one opened camera or GenTL interface: every category
// and feature its GenICam XML declares, from "Root" down, under a
// favourites group, in an editable two-column tree with a description pane
// below. It keeps the values current with two reader threads
// (QGetFeaturesThread) and a set of timers, and answers which features a
// write makes stale (VeskFeatureIndex).
//
// The XML comes from the camera: a missing "Root", names used twice,
// references to nothing, cycles and deep nesting give a smaller tree, never
// a loop.
//
// Favourites: copies of features under the favourites group, in the
// program-wide order of COMMONINTERFACE::GetFavoritesFeatureMap; a tree
// that changes the list tells the others (listener event 6), which rebuild
// their copies from it. Feature files: the tree asks for the file, hands
// the job to its VeskFeatureImExThread and reports the job's end (for
// project files through SigEndExportFeature / SigEndImportFeature).
//
// Threads: everything here runs on the GUI thread except
// EmitPollingFeatureChanged (reader threads). The items belong to the page
// through the root item; the readers write into them under m_itemDataMutex
// (every item's data lock) and serialise their reads on m_featureMutex. The
// tables are rebuilt only in OnCameraOpen, after the readers have been
// stopped, and are read afterwards on the GUI thread only. Before any item
// is deleted both readers are stopped and their copies of the items dropped.
class VeskFeatureTree : public IVeskFeatureWidget,
                        public IVeskListen,
                        public IVeskFeatureTree,
                        private VeskFeatureTreeWriter::Host {
    Q_OBJECT
public:
    // The end code of a feature-file job the page stopped (StopThread(true)).
    static constexpr unsigned kStatusImExStopped = 0x90006100u;

    VeskFeatureTree(long cameraId, QWidget* parent = nullptr);
    ~VeskFeatureTree() override;

    // ---- IVeskFeatureTree ----
    bool GetOstSettingData() override;
    QObject* qobject() override { return this; }
    void OnCameraOpen(unsigned int connectMode) override;
    VeskPropertyTreeItem* propertyItemByName(const QString& name) override;
    bool isInitialized(long cameraId) override;
    void ClearTreeViewInfo() override;
    void UpdateCameraItemName() override { }
    void OnCameraStartShot() override;
    void OnCameraStopShot() override;
    void readyForDelete() override;
    void StopThread(bool wait) override;
    void Release() override;
    void UpdateFeatures(int type, const QString& name, int flags, bool clearCache, bool skipSelf) override;
    unsigned setFeatureValue(VeskPropertyTreeItem* item, const QVariant& value, bool updateItem) override;
    void LoadCamFeatures(bool fromProject, const QString& pathOrText) override;
    void SaveCamFeatures(bool toProject, const QString& path) override;

    // ---- the page ----
    bool setFeatureValue(const QString& tagName, const QString& nodeName, const QVariant& value) override;
    void itemValueChanged(VeskPropertyTreeItem* item) override { m_writer.itemValueChanged(item); }
    void itemVisibleStateChanged(VeskPropertyTreeItem* item) override
    {
        m_writer.itemVisibleStateChanged(item);
    }
    // The dock title of the camera, built again (see VeskFeatureTreeWriter).
    void refreshDockTitle() { m_writer.refreshDockTitle(); }
    void removeCameraID(long cameraId) override;
    void notify(int event, void* data) override;
    VeskPropertyTreeItem* favoriteItemByName(const QString& nodeName) override;
    void moveFavorteItem(VeskPropertyTreeItem* dragged, VeskPropertyTreeItem* target) override;

    void UpdateFeatures(_FEATURES_UPDATE_TYPE_ type, const QString& name,
        QGetFeaturesThread::UpdateStatusFlags flags, bool clearCache, bool skipSelf);
    // Builds the tree from the camera's XML (the build of OnCameraOpen
    // after the camera was reached): element map, items, editors, tables.
    // task may be null (no Chinese names then).
    void buildFromDocument(const QDomDocument& document, QCameraTask* task);

    VeskPropertyTreeItem* rootItem() const { return m_pRootItem; }
    // Node name of the group, last under the root, that holds the features
    // the "Root" category lists itself; the group exists only for them.
    static const QString& otherGroupNode();
    QMap<QString, VeskPropertyTreeItem*>* AllTreeItemsMap() { return &m_mapAllItems; }
    QMap<QString, VeskPropertyTreeItem*>* favoriteItemsMap() { return &m_mapFavoriteItems; }
    void setFeaturesTitleBar(CustomDockTitleBar* titleBar) { m_pTitleBar = titleBar; }
    CustomDockTitleBar* featuresTitleBar() const { return m_pTitleBar; }
    bool isCanEdit() const { return m_bCanEdit; }
    long GetCurCameraID() const { return m_lCameraID; }
    QString GetCurCameraName() const;
    std::mutex* GetFeatureMutex() { return &m_featureMutex; }
    // The lock every item of this tree carries as its data lock.
    std::recursive_mutex* itemDataMutex() { return &m_itemDataMutex; }
    bool HadUpdatedOnce() const { return !m_bFirstUpdate; }
    bool isReadyForDelete() const { return m_bReadyForDelete; }
    bool isAcquisitionStopped() const { return m_bAcquisitionStopped; }
    int devType() const { return m_nDevType; }
    QGetFeaturesThread* changeReader() const { return m_pChangeReader; }
    QGetFeaturesThread* fullReader() const { return m_pFullReader; }
    QTimer* noCacheTimer() const { return m_pTimerNoCache; }
    QTextEdit* descriptionEdit() const { return m_pDescEdit; }
    const VeskFeatureIndex& index() const { return m_index; }
    const QStringList& categoryFeatures() const { return m_listCategoryFeatures; }
    const QMap<QString, QString>& featureCategories() const { return m_mapFeatureCategory; }

    // ---- element helpers over the element map ----
    bool GetDomElementNode(const QString& name, QDomElement& out) const;

    // ---- the dependency index (VeskFeatureIndex) ----
    QStringList GetFeatureInvalidatorList(const QString& name) const;
    bool IsFeatureInQList(const QString& name, const QStringList& list) const;
    QStringList GetFeaturesNameByPValue(const QString& node) const;
    bool GetFeatureInPair(const QString& name, QString& partner) const;
    QStringList GetFeaturesHaveSamePVariable(const QString& name) const;
    QStringList GetFeaturePVariableList(const QString& name) const;
    bool GetFeaturePSelectedList(const QString& name, QStringList& out) const;

    // ---- refresh and loading dialog ----
    void OnBtnRefresh();
    void OnUserLevelChanged();
    void notifyEditorUpdate();
    void ShowLoadingFeatures(bool show, bool setting);
    void ShowLoadingDlg(bool show, const QString& text);
    void OnCameraClose();
    // ---- favourites ----
    // Rebuilds the favourite copies under the favourites group from the
    // program-wide list; true when the page has a tree view.
    virtual bool GenerateFavoritesItems();
    // A copy of the item under the favourites group, unless it has one.
    void addFavoriteItem(VeskPropertyTreeItem* item);
    // Takes the copy out of the group and deletes it.
    void removeFavoriteItem(VeskPropertyTreeItem* copy);
    void removeAllFavoriteItems();
    // True when the program-wide list holds the node name.
    bool IsFavoritesItem(const QString& name) const;
    // Listener event 6 with this page's camera identifier.
    void notifyFavoriteFeatureChange();
    VeskPropertyTreeItem* contextItem() const { return m_pContextItem; }
    CustomMenu* contextMenu() const { return m_pMenu; }
    QAction* addFavoriteAction() const { return m_pActionAdd; }
    QAction* removeFavoriteAction() const { return m_pActionRemove; }
    QAction* removeAllFavoritesAction() const { return m_pActionRemoveAll; }

    // ---- feature files ----
    VeskFeatureImExThread* imExThread() const { return m_pImExThread; }
    QString lastFeatureFile() const { return m_strLastPath; }
    // The name the save dialog suggests: model, "_" and serial number (none
    // when empty), the extension; nothing of a device's texts can make it a
    // path or a hidden parent folder.
    static QString suggestedFeatureFileName(
        const QString& model, const QString& serialNumber, const QString& extension);

    // Reader threads: a polled feature of an interface changed.
    void EmitPollingFeatureChanged(const QString& name);

    // ---- writing (VeskFeatureTreeWriter) ----
    VeskFeatureTreeWriter& writer() { return m_writer; }
    // The page's one non-modal message box (iconStyle:
    // CustomMessageBox::HintIconStyle).
    void ShowMessage(
        QWidget* parent, const QString& text, const QString& detail, const QString& heading, int iconStyle)
    {
        m_writer.ShowMessage(parent, text, detail, heading, iconStyle);
    }
    // Executes "TriggerSoftware" every periodMs, or stops. While it runs the
    // readers keep "TriggerSoftware" read-only.
    void SetAutoSoftwareTrig(bool enable, unsigned int periodMs)
    {
        m_bAutoTriggerOn = enable && m_pTimerAutoTrigger;
        m_writer.SetAutoSoftwareTrig(m_pTimerAutoTrigger, enable, periodMs);
    }
    // Safe from the reader threads.
    bool isAutoTriggerOn() const { return m_bAutoTriggerOn.load(); }
    // The timer behind SetAutoSoftwareTrig: its period, and whether it runs.
    const QTimer* autoTriggerTimer() const { return m_pTimerAutoTrigger; }
    void OnTriggerModeChanged(int mode) { m_writer.OnTriggerModeChanged(mode); }
    bool rereadFeatureValue(VeskPropertyTreeItem* item, bool notify)
    {
        return m_writer.rereadFeatureValue(item, notify);
    }

    // What the camera operation worker calls when it closes a camera or an
    // interface: stops that tree's readers and waits for them. The feature
    // panel installs it (VeskOperateCameraThread::setFeatureThreadStopper).
    static void stopCameraFeatureThreads(long cameraId);

signals:
    void SigFirstEndUpdateFeature(long lCameraID);
    void SigEndExportFeature(bool bOk, long lCameraID);
    void SigEndImportFeature(bool bOk, long lCameraID);
    void SigFeatureChangeOsd();
    void SigPollingFeatureChanged(const QString& strFeatureName);

public slots:
    void RefreshFeatures();
    void OnChangeItem(const QModelIndex& index);
    void OnTreeFeaturesCustomContextMenuRequested(const QPoint& pos);
    void OnActionFavoriteRemove();
    void OnActionFavoriteRemoveAll();
    void OnActionFavoriteAdd();
    void OnTimerFeatureNoCache();
    void OnTimeInvalidaterFeaturesUpdate();
    void OnTimerRefreshFinished();
    void OnTimerAutoTrigger();
    void OnGetThreadEnd();
    void OnFirstNamesRead();
    void OnEndFeatureImExThread(int kind, bool ok, int errorCode);
    void OnSigFeatureChangeOsd();
    void OnPollingFeatureChanged(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A new skin: the splitter and the description take its colours.
    void customEvent(QEvent* event) override;

private slots:
    // A pass of the change reader ended: names queued after its last look
    // at the queue are read by a new pass.
    void OnChangeReaderFinished();
    // A job of the import/export worker ended; dropped when it is not the
    // job the page waits for (one it reported as stopped already).
    void onImExJobEnded(quint64 job, int kind, bool ok, int errorCode);

private:
    // ---- what the writer uses of the page ----
    long writerCameraId() const override { return m_lCameraID; }
    bool writerReadyForDelete() const override { return m_bReadyForDelete; }
    int writerDevType() const override { return m_nDevType; }
    bool& writerAcquisitionStopped() override { return m_bAcquisitionStopped; }
    void writerSetChangedFeature(const QString& name) override { m_strChangedFeature = name; }
    QTimer* writerInvalidatorTimer() override { return m_pTimerInvalidator; }
    void writerStopTimers() override;
    void writerShowLoading(bool show, bool setting) override { ShowLoadingFeatures(show, setting); }
    void writerHideLoading() override { ShowLoadingDlg(false, QString()); }
    void writerClearEditors() override { ClearTreeViewInfo(); }
    VeskFeatureTreeView* writerView() override { return m_pTreeView; }
    VeskPropertyTreeItem* writerItem(const QString& name) override { return propertyItemByName(name); }
    void writerAddItem(const QString& name, VeskPropertyTreeItem* item) override
    {
        m_mapAllItems.insert(name, item);
    }
    void writerDisableUpdate(const QStringList& names) override;
    void writerFeatureChangeOsd() override { emit SigFeatureChangeOsd(); }
    CustomDockTitleBar* writerTitleBar() override { return m_pTitleBar; }
    QWidget* writerPage() override { return this; }

    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitMenu();
    bool InitSignals();
    void InitStyleSheet();
    void RefreshWidgetInfo();
    void createItems(const QDomDocument& document, QCameraTask* task);
    // Files the item under its name and gives it the tag of its row.
    void addFeatureItem(VeskPropertyTreeItem* item, const QString& name, const QDomElement& element);
    // The node names of the rows a user sees first, in row order.
    QStringList firstShownNames() const;
    VeskPropertyTreeItem* newItem(VeskPropertyTreeItem* parent, const QString& nodeName,
        const QString& displayName, const QString& chineseName);
    // Stops both readers and the polling timer, drops the readers' copies of
    // the items, unbinds the view and empties the item tables: afterwards no
    // pointer to an item is left outside the root.
    void detachItems();
    // Feature files: the main window, when one is registered.
    QWidget* dialogParent();
    // False when a job is still running: interactively after the message
    // "Thread is running.", for a project after waiting for it.
    bool takeImExWorker(bool forProject);
    void startImExJob(VeskFeatureImExThread::ThreadType kind, const QString& pathOrText, bool withTables);
    // A job that has ended but whose end has not come in yet is reported now.
    void finishEndedImExJob();
    VeskFeatureImExThread::ThreadType imExKind(bool load, bool project) const;

    bool m_bReadyForDelete = false;
    bool m_bCanEdit = true;
    bool m_bFirstUpdate = false;
    bool m_bAcquisitionStopped = false;
    bool m_bReleased = false;
    int m_nDevType = 0;
    VeskPropertyTreeItem* m_pContextItem = nullptr;
    QDomDocument m_domDocument;
    QMap<QString, QString> m_mapFeatureCategory;
    QStringList m_listCategoryFeatures;
    VeskFeatureIndex m_index; // element map and the dependency tables
    CustomLabel* m_pDescTitle = nullptr;
    QTextEdit* m_pDescEdit = nullptr;
    QWidget* m_pTreePane = nullptr;
    QWidget* m_pDescPane = nullptr;
    QSplitter* m_pSplitter = nullptr;
    QVBoxLayout* m_pTreeLayout = nullptr;
    QVBoxLayout* m_pDescLayout = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    CustomMenu* m_pMenu = nullptr;
    QAction* m_pActionRemove = nullptr;
    QAction* m_pActionAdd = nullptr;
    QAction* m_pActionRemoveAll = nullptr;
    QTimer* m_pTimerNoCache = nullptr;
    QTimer* m_pTimerInvalidator = nullptr;
    QTimer* m_pTimerRefresh = nullptr;
    QTimer* m_pTimerAutoTrigger = nullptr;
    std::atomic<bool> m_bAutoTriggerOn { false }; // set on the GUI thread, read by the readers
    QString m_strChangedFeature;
    QGetFeaturesThread* m_pChangeReader = nullptr;
    QGetFeaturesThread* m_pFullReader = nullptr;
    VeskPropertyTreeItem* m_pRootItem = nullptr;
    QMap<QString, VeskPropertyTreeItem*> m_mapAllItems;
    QMap<QString, VeskPropertyTreeItem*> m_mapFavoriteItems;
    // The earlier rows of a feature that more than one category lists; the
    // name's entry in m_mapAllItems is its last row.
    QMultiMap<QString, VeskPropertyTreeItem*> m_mapTwinItems;
    VeskFeatureImExThread* m_pImExThread = nullptr; // owned (Qt child)
    quint64 m_nImExStarted = 0; // jobs the page has started
    quint64 m_nImExPending = 0; // the job whose end is awaited, 0 for none
    QString m_strLastPath;
    CustomDockTitleBar* m_pTitleBar = nullptr;
    std::mutex m_featureMutex; // serialises the item reads of the two readers
    std::recursive_mutex m_itemDataMutex; // what the readers write into the items
    // Writes, command reactions, the message box and the flat-field tool.
    VeskFeatureTreeWriter m_writer { this };
};
