// What keeps a built tree current: the routing of read requests to the two
// readers, the timers and listener events that raise them, the loading
// dialog, the description pane, and the end of the page.

#include "VeskFeatureTree.h"

#include "VeskCameraConnection.h"

#include "CTreeItemValue.h"
#include "VeskFeatureTreeView.h"
#include "VeskPropertyTreeModel.h"

#include <COMMONINTERFACE.h>
#include <IVeskFeaturePanel.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>

#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMenu.h>
#include <skinkit/CustomMessageBox.h>

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Flags = QGetFeaturesThread::UpdateStatusFlags;

const Flags kFlagsAll = QGetFeaturesThread::UpdateValue | QGetFeaturesThread::UpdateVisibility
    | QGetFeaturesThread::UpdateAttributes;
// Differs from kFlagsAll in asking for UpdateVisibleValue in place of UpdateValue; visibility and
// attributes are read in both.
const Flags kFlagsRefresh = QGetFeaturesThread::UpdateVisibleValue | QGetFeaturesThread::UpdateVisibility
    | QGetFeaturesThread::UpdateAttributes;
// Polling leaves visibility out, so a timer pass does not work out again which rows are shown.
const Flags kFlagsPolling = QGetFeaturesThread::UpdateVisibleValue | QGetFeaturesThread::UpdateAttributes;

constexpr unsigned kCameraLink = 8;

// The index of the shared loading dialog a device uses.
int getLoadingIndex(int devType, long cameraId)
{
    // Devices of type kCameraLink get a dialog per camera: camera 0 uses 3 and camera 2 uses 5.
    // All other types share 1, which camera ids from 0 up cannot reach.
    return devType == int(kCameraLink) ? int(cameraId + 3) : 1;
}

} // namespace

// ---- routing -----------------------------------------------------------------

void VeskFeatureTree::UpdateFeatures(int type, const QString& name, int flags, bool clearCache, bool skipSelf)
{
    // The casts pick the overload below; passed on as plain ints, the arguments would call this
    // one again.
    UpdateFeatures(_FEATURES_UPDATE_TYPE_(type), name, Flags(flags), clearCache, skipSelf);
}

void VeskFeatureTree::UpdateFeatures(
    _FEATURES_UPDATE_TYPE_ type, const QString& name, Flags flags, bool clearCache, bool skipSelf)
{
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!camera)
        return;
    bool dropCache = clearCache;
    // A page that cannot edit drops the cache before each full read, so values written elsewhere
    // are seen. Partial reads keep it unless the caller asks otherwise.
    if (!m_bCanEdit) {
        dropCache = dropCache || type == FEATURES_UPDATE_ALL;
    } else if (m_nDevType == int(kCameraLink) && type == FEATURES_UPDATE_ALL) {
        // Two opened cameras with one serial number share the SDK's node
        // cache: a full read must not take the other camera's values.
        QTaskManager* manager = QTaskManager::Instance();
        dropCache = dropCache || (manager && manager->GetCameraCount(camera.task->_GetCameraSerialNum()) > 1);
    }
    // The cache goes before a reader is given the request, so that the pass does not pick up old
    // values.
    if (dropCache)
        camera->ClearGenIcamBuffers();
    if (!m_pChangeReader || !m_pFullReader)
        return;
    // Full and polling passes carry no names and share one reader. If it is already running it is
    // given the request but not started again.
    if (type == FEATURES_UPDATE_ALL || type == FEATURES_UPDATE_POLLING) {
        m_pFullReader->SetThreadInfo(type, QList<QString>(), flags);
        if (!m_pFullReader->isRunning())
            m_pFullReader->start();
        return;
    }
    QStringList names;
    // The changed feature is turned into the list of what has to be read after it. An empty list
    // starts no pass at all, and OnTimeInvalidaterFeaturesUpdate allows for that. Types such as
    // FEATURES_UPDATE_LOCK_DEPENDENT go on with no names.
    if (type == FEATURES_UPDATE_INVALIDATED) {
        names = GetFeatureInvalidatorList(name);
        if (skipSelf)
            names.removeOne(name);
        if (names.isEmpty())
            return;
    }
    qInfo().noquote() << QStringLiteral("VeskFeatureTree::UpdateFeatures %1").arg(name);
    m_pChangeReader->SetThreadInfo(type, names, flags);
    if (!m_pChangeReader->isRunning())
        m_pChangeReader->start();
}

void VeskFeatureTree::RefreshFeatures()
{
    // Without a view there are no rows to bring up to date, so no pass is started.
    if (m_pTreeView)
        UpdateFeatures(FEATURES_UPDATE_ALL, QString(), kFlagsRefresh, false, false);
}

void VeskFeatureTree::OnBtnRefresh()
{
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!camera)
        return;
    ShowLoadingFeatures(true, false);
    // Asked for here because RefreshFeatures passes false for clearCache, and UpdateFeatures then
    // drops the cache by itself in special cases only.
    camera->ClearGenIcamBuffers();
    RefreshFeatures();
    if (m_pTimerRefresh)
        m_pTimerRefresh->start(10);
}

void VeskFeatureTree::OnUserLevelChanged()
{
    if (m_lCameraID < 0 || !m_pChangeReader || !m_pFullReader)
        return;
    ShowLoadingFeatures(true, false);
    const Flags visibility = QGetFeaturesThread::UpdateVisibility;
    QGetFeaturesThread* reader = m_pFullReader;
    // A full or other real read under way keeps its request, and the other reader takes the
    // visibility pass. A mere polling pass may be replaced, as the timer brings the next one.
    if (m_pFullReader->isRunning() && m_pFullReader->FeaturesUpdateType() != FEATURES_UPDATE_POLLING)
        reader = m_pChangeReader;
    reader->SetThreadInfo(FEATURES_UPDATE_ALL, QList<QString>(), visibility);
    if (!reader->isRunning())
        reader->start();
}

void VeskFeatureTree::OnCameraStartShot()
{
    ClearTreeViewInfo();
    // The flag is set before the pass is requested, so code that looks at it during the pass finds
    // the new state.
    m_bAcquisitionStopped = false;
    if (cameraConnectionOf(m_lCameraID))
        UpdateFeatures(FEATURES_UPDATE_LOCK_DEPENDENT, QString(), kFlagsRefresh, false, false);
}

void VeskFeatureTree::OnCameraStopShot()
{
    ClearTreeViewInfo();
    m_bAcquisitionStopped = true;
    // Starting and stopping both change which features are locked, so the same kind of pass
    // follows; with the camera gone, just the flag is kept.
    if (cameraConnectionOf(m_lCameraID))
        UpdateFeatures(FEATURES_UPDATE_LOCK_DEPENDENT, QString(), kFlagsRefresh, false, false);
}

void VeskFeatureTree::notifyEditorUpdate()
{
    if (!m_pTreeView)
        return;
    // The editors are brought up to date first, then the description is made again for the current
    // row. OnChangeItem ignores an invalid index, so a tree without a selection is no problem.
    m_pTreeView->updateAllEditorData();
    OnChangeItem(m_pTreeView->currentIndex());
}

void VeskFeatureTree::OnTimerFeatureNoCache()
{
    UpdateFeatures(FEATURES_UPDATE_POLLING, QString(), kFlagsPolling, false, false);
}

void VeskFeatureTree::OnTimeInvalidaterFeaturesUpdate()
{
    // Stopped first, so that one change leads to one pass; the next change has to start the timer
    // again.
    if (m_pTimerInvalidator)
        m_pTimerInvalidator->stop();
    UpdateFeatures(FEATURES_UPDATE_INVALIDATED, m_strChangedFeature, kFlagsAll, false, false);
    // A feature nothing depends on starts no pass, and only a pass's end
    // closes the loading dialog of a write.
    if (m_nDevType == int(kCameraLink) && m_pChangeReader && !m_pChangeReader->isRunning())
        ShowLoadingDlg(false, QString());
}

void VeskFeatureTree::OnTimerRefreshFinished()
{
    if (m_pTimerRefresh)
        m_pTimerRefresh->stop();
}

void VeskFeatureTree::OnTimerAutoTrigger()
{
    if (const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID))
        camera->SetCommandNodePropertyValue(QStringLiteral("TriggerSoftware"));
}

void VeskFeatureTree::OnSigFeatureChangeOsd()
{
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_TEMPERATURE_OSD, nullptr);
}

void VeskFeatureTree::EmitPollingFeatureChanged(const QString& name)
{
    emit SigPollingFeatureChanged(name);
}

void VeskFeatureTree::OnPollingFeatureChanged(const QString& name)
{
    // What depends on the polled feature, not the feature itself.
    UpdateFeatures(FEATURES_UPDATE_INVALIDATED, name, kFlagsAll, false, true);
}

// ---- end of a pass -------------------------------------------------------------

void VeskFeatureTree::OnFirstNamesRead()
{
    // The rows a user sees first are read: their editors need not wait for
    // the rest of the first read.
    if (m_bFirstUpdate && m_pTreeView)
        m_pTreeView->setEditorsDeferred(false);
}

void VeskFeatureTree::showEvent(QShowEvent* event)
{
    IVeskFeatureWidget::showEvent(event);
    // Shown once the rows seen first were read (the page is placed while the
    // read runs): their editors are made before the rows are first painted.
    if (m_bFirstUpdate && m_pTreeView && m_pFullReader && m_pFullReader->firstNamesRead())
        m_pTreeView->setEditorsDeferred(false);
}

void VeskFeatureTree::OnGetThreadEnd()
{
    if (!m_pTreeView)
        return;
    // The rows show what the pass read before its end is reported.
    m_pTreeView->flushPendingNotices();
    m_pTreeView->viewport()->update();
    // sender() is null when this is called directly and not by a signal. The rows are still
    // repainted then, but no first read is reported and no dialog closed.
    QObject* reader = sender();
    // The first read is the full reader's; a pass of the other reader that ends earlier does not
    // count. The flag falls before the signal goes out, so a pass ending during the reports is not
    // announced as first again.
    if (reader && reader == m_pFullReader && m_bFirstUpdate) {
        m_bFirstUpdate = false;
        m_pTreeView->setEditorsDeferred(false);
        emit SigFirstEndUpdateFeature(m_lCameraID);
        long cameraId = m_lCameraID;
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_FEATURE_READ_END, &cameraId);
    }
    if (m_nDevType != int(kCameraLink) || !reader)
        return;
    // The change reader may still be at work for a write when the full reader ends. The dialog
    // then stays until the change reader's own end closes it.
    if (reader == m_pChangeReader
        || (reader == m_pFullReader && m_pChangeReader && !m_pChangeReader->isRunning()))
        ShowLoadingDlg(false, QString());
}

void VeskFeatureTree::OnChangeReaderFinished()
{
    // A reader that was stopped on purpose must not be started again from here, nor one whose page
    // is being released.
    if (m_bReleased || !m_pChangeReader || m_pChangeReader->isStopped())
        return;
    // Names handed in while the pass was on its last steps would lie unread until the next
    // request; this picks them up. A reader already running again takes care of them itself.
    if (!m_pChangeReader->hasPendingNames() || m_pChangeReader->isRunning())
        return;
    // The names are read by a pass of their kind, whatever was asked last.
    m_pChangeReader->SetThreadInfo(
        FEATURES_UPDATE_INVALIDATED, QList<QString>(), m_pChangeReader->updateStatus());
    m_pChangeReader->start();
}

// ---- the region display of the on-screen display -------------------------------

bool VeskFeatureTree::GetOstSettingData()
{
    return m_writer.GetOstSettingData();
}

// ---- loading dialog ------------------------------------------------------------

void VeskFeatureTree::ShowLoadingDlg(bool show, const QString& text)
{
    // After OnCameraClose the id is -1, and no dialog belongs to the page any more. Whoever wants
    // the dialog closed has to ask before that.
    if (m_lCameraID == -1)
        return;
    const int index = getLoadingIndex(m_nDevType, m_lCameraID);
    if (show)
        CustomLoadingDialog::showLoading(text, index);
    else
        CustomLoadingDialog::hideLoading(index);
}

void VeskFeatureTree::ShowLoadingFeatures(bool show, bool setting)
{
    if (m_nDevType != int(kCameraLink))
        return;
    // A request to hide is passed over while the change reader runs; the dialog goes with the end
    // of that pass.
    if (!show && m_pChangeReader && m_pChangeReader->isRunning())
        return;
    ShowLoadingDlg(show, setting ? tr("Setting features...") : tr("Updating features..."));
    // Lets the dialog appear before the caller goes on with longer work. Other handlers may run
    // inside this call, so a caller must not count on members being unchanged afterwards.
    QCoreApplication::processEvents();
}

// ---- listener events -------------------------------------------------------------

void VeskFeatureTree::notify(int event, void* data)
{
    // Both events below read through data, so an event without it is dropped, as is any event for
    // a page with no camera.
    if (m_lCameraID == -1 || !data)
        return;
    if (event == VESK_EVENT_FAVORITE_CHANGED) {
        // The tree that sent the event has its copies in order already. GenerateFavoritesItems
        // sends no event of its own, so the trees do not set each other off in a circle.
        if (*static_cast<long*>(data) != m_lCameraID)
            GenerateFavoritesItems();
    } else if (event == VESK_EVENT_FEATURE_CHANGED_ELSEWHERE) {
        const auto* info = static_cast<const _FEATURE_CHANGED_INFO_*>(data);
        // The name must be converted from the local 8-bit encoding, and one without a pointer is
        // passed over.
        if (info->lCameraID == m_lCameraID && info->pFeatureName)
            UpdateFeatures(FEATURES_UPDATE_INVALIDATED, QString::fromLocal8Bit(info->pFeatureName),
                kFlagsRefresh, false, false);
    }
}

// ---- description pane ------------------------------------------------------------

void VeskFeatureTree::OnChangeItem(const QModelIndex& index)
{
    // The model is tested along with row and column, because the index is handed to this tree's
    // model next. A call that fails the test leaves the old description standing.
    if (index.row() < 0 || index.column() < 0 || !index.model() || !m_pDescEdit || !m_pTreeView)
        return;
    VeskPropertyTreeItem* item = m_pTreeView->propertyModel()->itemFromIndex(index);
    QTaskManager* manager = QTaskManager::Instance();
    if (!item || !item->value() || !manager || !manager->GetTaskRefByID(m_lCameraID, false, false))
        return;
    QLocalCfg* cfg = QLocalCfg::Instance();
    const bool chinese = cfg && cfg->m_strFeatureLangue == QLatin1String("CH");
    // The shared pointer keeps the description alive once the lock is gone, even if a reader
    // replaces the item's own one meanwhile. The item itself is not used again after the block.
    std::shared_ptr<const CTreeItemValue::DescriptionSource> source;
    {
        VeskItemDataLocker lock(item);
        source = item->value()->m_descriptionSource;
    }
    // Made now, outside the item's lock, so that the readers need not wait.
    const QString text = source ? source->text(chinese) : QString();
    m_pDescEdit->clear();
    m_pDescEdit->insertHtml(text);
    // The text is read from its top.
    m_pDescEdit->moveCursor(QTextCursor::Start);
}

// ---- language ----------------------------------------------------------------------

void VeskFeatureTree::customEvent(QEvent* event)
{
    // The event goes on to the base class in any case, so the skin change reaches its handling
    // too.
    if (event && event->type() == ChangeSkinEvent::EventType)
        InitStyleSheet();
    IVeskFeatureWidget::customEvent(event);
}

void VeskFeatureTree::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
    IVeskFeatureWidget::changeEvent(event);
}

void VeskFeatureTree::RefreshWidgetInfo()
{
    // The texts are set together or not at all: a language event can come in before all four
    // widgets exist.
    if (!m_pDescTitle || !m_pActionAdd || !m_pActionRemove || !m_pActionRemoveAll)
        return;
    m_pDescTitle->setText(tr("Feature Description"));
    m_pActionAdd->setText(tr("Add to Favorites"));
    m_pActionRemove->setText(tr("Remove"));
    m_pActionRemoveAll->setText(tr("Remove All"));
}

// ---- stopping and the end of the page ----------------------------------------------

void VeskFeatureTree::StopThread(bool wait)
{
    // The feature-file job first: reporting its end may ask the readers for
    // a refresh, which the stop below then ends too.
    if (wait && m_pImExThread && m_nImExPending) {
        if (m_pImExThread->isRunning()) {
            // The kind is read before the job is stopped, as it decides how the end is reported.
            const int kind = int(m_pImExThread->threadType());
            m_pImExThread->stopFriendly();
            // Cleared before the report, so that the end signal of the stopped job, if it still
            // comes, is dropped by onImExJobEnded and the failure is not reported twice.
            m_nImExPending = 0;
            // A stopped job is reported as failed. For a project this sends its end signal, so
            // whoever waits for it is not left waiting.
            OnEndFeatureImExThread(kind, false, int(kStatusImExStopped));
        } else {
            finishEndedImExJob();
        }
    }
    // A stop without waiting stops too; only the wait differs.
    if (m_pChangeReader)
        m_pChangeReader->StopThread(wait, true);
    if (m_pFullReader)
        m_pFullReader->StopThread(wait, true);
}

void VeskFeatureTree::stopCameraFeatureThreads(long cameraId)
{
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    if (!panel) {
        // The static flag limits the warning to one per program run, as this may be called for
        // many cameras.
        static bool s_logged = false;
        if (!s_logged) {
            s_logged = true;
            qWarning() << "VeskFeatureTree: no feature panel is registered; no feature readers to stop";
        }
        return;
    }
    if (!panel->isFeatureTreeExist(cameraId))
        return;
    // Waits for the tree's threads, so that the caller can go on with the camera once this
    // returns.
    if (IVeskFeatureTree* tree = panel->featureTree(cameraId, false))
        tree->StopThread(true);
}

void VeskFeatureTree::readyForDelete()
{
    m_bReadyForDelete = true;
    // The dialog is closed while the page still has its camera id, which picks the dialog to
    // close.
    ShowLoadingDlg(false, QString());
    StopThread(true);
}

void VeskFeatureTree::OnCameraClose()
{
    // Must come first: the threads work on the items and the camera id that are taken away below.
    // This part runs even when the view is missing.
    StopThread(true);
    if (!m_pTimerNoCache || !m_pTreeView)
        return;
    m_pTimerNoCache->stop();
    // The rows go: the readers forget them first.
    if (m_pChangeReader)
        m_pChangeReader->clearItemMap();
    if (m_pFullReader)
        m_pFullReader->clearItemMap();
    // These maps hold plain pointers to the rows about to go. Left filled, GenerateFavoritesItems
    // would make copies from deleted items.
    m_mapAllItems.clear();
    m_mapTwinItems.clear();
    m_mapFavoriteItems.clear();
    m_pContextItem = nullptr;
    m_pTreeView->clearModelInfo();
    // Set last, because stopping the threads above may still report a job and close the dialog by
    // this id. From here on the page ignores listener events and dialog requests.
    m_lCameraID = -1;
    if (m_pDescEdit)
        m_pDescEdit->clear();
}

void VeskFeatureTree::Release()
{
    // Set before anything is stopped, so that OnChangeReaderFinished does not start its reader
    // again during the teardown.
    m_bReleased = true;
    ClearTreeViewInfo();
    OnCameraClose();
    detachItems();
    // The threads were stopped and waited for in OnCameraClose, which must come before this: a
    // QThread object must not be deleted while its thread runs.
    delete m_pImExThread;
    m_pImExThread = nullptr;
    m_nImExPending = 0;
    // The items can go before the readers, since these have already stopped and forgotten their
    // item maps.
    delete m_pRootItem;
    m_pRootItem = nullptr;
    delete m_pChangeReader;
    m_pChangeReader = nullptr;
    delete m_pFullReader;
    m_pFullReader = nullptr;
    m_writer.releaseFlatFieldTool();
    m_writer.releaseMessageBox();
    m_mapFeatureCategory.clear();
    m_listCategoryFeatures.clear();
    m_index.clear();
    // Without this the listener list would keep a pointer to a deleted page and the next event
    // would go to it.
    VeskListenTools::instance()->removeListener(this);
    if (m_pTimerNoCache) {
        m_pTimerNoCache->stop();
        delete m_pTimerNoCache;
        m_pTimerNoCache = nullptr;
    }
    delete m_pMainLayout;
    m_pMainLayout = nullptr;
    // Each pointer deleted here is set to null at once, so a second run finds nothing left to
    // delete. The destructor relies on this when Release was called before it.
    delete m_pMenu;
    m_pMenu = nullptr;
}

VeskFeatureTree::~VeskFeatureTree()
{
    // Has to come before Release, which sets the camera id to -1; after that the request would be
    // ignored and the dialog would stay on the screen.
    ShowLoadingDlg(false, QString());
    Release();
}
