/*
 * Keeps one feature tree and one navigator per camera identifier in maps and shows the current
 * camera's pair through two stacks, while the three property pages are single widgets pointed at
 * whichever camera is current. A switch goes through setCurrentCameraID to DeviceFeatureInit,
 * which gets the tree and the navigator from featureTree and featureGroup; both make what is
 * missing. A removal starts in removeFeatureTree, comes back to the panel as a listener event in
 * notify, and has onBeforeDeleteFeature detach everything before the tree is deleted. The order
 * matters because navigators and pages hold items that belong to the trees, so they must let go
 * first.
 */
#include "VeskMainFeatureWidget.h"

#include "CFeatureGroupTreeView.h"
#include "VeskFeatureGroup.h"
#include "VeskFeaturePanelService.h"
#include "VeskFeatureToolBar.h"

#include <VeskCommonFeature.h>
#include <VeskImgProcessingFeature.h>
#include <VeskTriggerFeature.h>

#include <COMMONINTERFACE.h>
#include <CTreeItemValue.h>
#include <QCameraBasicTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>
#include <VeskOperateCameraThread.h>
#include <VeskPropertyTreeItem.h>

#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomDockTitleBar.h>
#include <skinkit/CustomMessageBox.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPalette>
#include <QStackedWidget>

namespace {

constexpr int kMinimumWidth = 516;
constexpr int kTitleBarHeight = 31;
constexpr int kTabTextWidth = 80;
constexpr int kTabFontPixels = 13;
// Stretch factors, not pixels, though they add up to kMinimumWidth: 195 + 321 = 516. The navigator
// gets about 38 percent of the row and the pages about 62.
constexpr int kGroupStretch = 195;
constexpr int kPageStretch = 321;
constexpr int kListenerPriority = 1;

// A step whose part the panel runs without (not installed, or not made),
// said once.
void skipOnce(bool& logged, const char* what)
{
    // The flag belongs to the caller, one static per step, so each absent part is reported
    // separately and stays reported even if the panel is deleted and made again.
    if (logged)
        return;
    logged = true;
    qWarning().noquote()
        << QStringLiteral("Feature panel: runs without %1; skipped").arg(QLatin1String(what));
}

QString& translationFileOverride()
{
    static QString s_path;
    return s_path;
}

VeskMainFeatureWidget::Hooks& hookTable()
{
    static VeskMainFeatureWidget::Hooks s_hooks;
    return s_hooks;
}

} // namespace

VeskMainFeatureWidget* VeskMainFeatureWidget::s_pInstance = nullptr;

void VeskMainFeatureWidget::SetHooks(const Hooks& hooks)
{
    // The table is copied whole. initUI reads makeTemperaturePage once, so that entry has no
    // effect on a panel already made; the other entries are looked up at each use.
    hookTable() = hooks;
}

const VeskMainFeatureWidget::Hooks& VeskMainFeatureWidget::hooks()
{
    return hookTable();
}

void VeskMainFeatureWidget::setTranslationFile(const QString& path)
{
    // Only InitTranslator reads the path, so a running panel takes a new one at its next call
    // there.
    translationFileOverride() = path;
}

VeskMainFeatureWidget* VeskMainFeatureWidget::instance(QWidget* parent)
{
    // The result of new is not stored here because the constructor sets s_pInstance itself.
    if (!s_pInstance)
        new VeskMainFeatureWidget(parent);
    return s_pInstance;
}

VeskMainFeatureWidget* VeskMainFeatureWidget::existingInstance()
{
    return s_pInstance;
}

void VeskMainFeatureWidget::Release()
{
    // Deleting null does nothing and the destructor resets s_pInstance, so a second call has no
    // effect and a later instance() makes a new panel.
    delete s_pInstance;
}

VeskMainFeatureWidget::VeskMainFeatureWidget(QWidget* parent)
    : QWidget(parent)
{
    // Set before anything else, so that code run from initUI that asks for the panel gets this one
    // instead of making a second.
    s_pInstance = this;
    VeskListenTools::instance()->addListener(this, kListenerPriority);
    initUI();
    applySkinBackground();
    // Without this Qt would not fill the widget with the palette brush that applySkinBackground
    // sets.
    setAutoFillBackground(true);
    InitTranslator();
    setContentsMargins(0, 0, 8, 0);

    // From now on the trees are reached through the panel, and closing a
    // camera stops its tree's readers.
    VeskFeaturePanelService::install();
    VeskOperateCameraThread::setFeatureThreadStopper(&VeskFeatureTree::stopCameraFeatureThreads);
}

VeskMainFeatureWidget::~VeskMainFeatureWidget()
{
    // The ways in from outside are closed first: the thread stopper, the service and the listener
    // entry all go before the maps are emptied, so no call through them meets a half-cleared
    // panel.
    VeskOperateCameraThread::setFeatureThreadStopper({});
    VeskFeaturePanelService::uninstall();
    VeskListenTools::instance()->removeListener(this);
    clearFeatureTrees();
    for (const QList<VeskPropertyTreeItem*>& items : qAsConst(m_mapSyntheticItems))
        qDeleteAll(items);
    m_mapSyntheticItems.clear();
    if (m_bTranslatorInstalled)
        QCoreApplication::removeTranslator(&m_translator);
    // A title bar no dock took is the panel's.
    if (m_pTitleBar && !m_pTitleBar->parent())
        delete m_pTitleBar.data();
    // The constructor is public and overwrites the pointer, so it is cleared only while it still
    // means this panel.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void VeskMainFeatureWidget::initUI()
{
    m_pCommonFeature = new VeskCommonFeature(this);
    m_pTriggerFeature = new VeskTriggerFeature(this);
    m_pImgProcessingFeature = new VeskImgProcessingFeature(this);
    if (hooks().makeTemperaturePage)
        m_pTempWindowWidget = hooks().makeTemperaturePage(this);
    // A hook that returned null ends up here too. The plain widget holds the place of page 4, so
    // kTemperaturePage stays a valid index.
    if (!m_pTempWindowWidget) {
        static bool s_logged = false;
        skipOnce(s_logged, "the temperature window page");
        m_pTempWindowWidget = new QWidget(this);
    }
    m_pToolBar = new VeskFeatureToolBar(this);

    // Made without a parent because a dock is to take it. Until one does, the destructor is what
    // deletes it.
    auto* titleBar = new CustomDockTitleBar(nullptr);
    titleBar->cSetTitleControls(CustomDockTitleBar::DockNoBtn);
    titleBar->setFixedHeight(kTitleBarHeight);
    titleBar->SetDrawHeightMinus();
    titleBar->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_VeskMainFeatureWidgetColor_TitleBar_Background_Gradient"));
    m_pTitleBar = titleBar;
    // The dock owns the bar once it is installed; the trees must not keep
    // writing titles into it after it went.
    connect(titleBar, &QObject::destroyed, this, [this] {
        for (VeskFeatureTree* tree : qAsConst(m_mapFeatureTrees))
            tree->setFeaturesTitleBar(nullptr);
    });

    // The stacks must exist before the two calls below, which put their widgets into them. The
    // pair for -1 is made at once so that each stack has something to show before a camera is
    // chosen.
    m_pTreeStack = new QStackedWidget(this);
    m_pGroupStack = new QStackedWidget(this);
    m_pPageStack = new QStackedWidget(this);

    featureTree(-1, false);
    featureGroup(-1);

    // The order of these calls fixes the page indexes: 0 the tree, 1 to 3 as in FeatureTabIndex, 4
    // the temperature window. onTabIndexChange hands a navigator row straight to this stack, so a
    // page inserted in between would shift the later rows onto wrong pages.
    m_pPageStack->addWidget(m_pTreeStack);
    m_pPageStack->addWidget(m_pCommonFeature);
    m_pPageStack->addWidget(m_pTriggerFeature);
    m_pPageStack->addWidget(m_pImgProcessingFeature);
    m_pPageStack->addWidget(m_pTempWindowWidget);

    QBoxLayout* layout = Custom::createLayout(Qt::Vertical);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(8);
    layout->addWidget(m_pToolBar);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_pGroupStack, kGroupStretch);
    row->addWidget(m_pPageStack, kPageStretch);
    layout->addLayout(row);
    setLayout(layout);
    setMinimumWidth(kMinimumWidth);
    m_pToolBar->setMinimumWidth(kMinimumWidth);

    // Sender and receiver are the panel itself, on one thread, so the slot runs inside the emit.
    // removeFeatureTree depends on that: a queued connection would run the slot after the tree was
    // deleted.
    connect(this, &VeskMainFeatureWidget::sigBeforeDeleteFeature, this,
        &VeskMainFeatureWidget::onBeforeDeleteFeature);
    connect(m_pToolBar, &VeskFeatureToolBar::SigToolBarBtnClicked, this,
        &VeskMainFeatureWidget::OnToolBarBtnClicked);
}

QWidget* VeskMainFeatureWidget::titleBar() const
{
    return m_pTitleBar.data();
}

IVeskFeatureWidget* VeskMainFeatureWidget::page(int index) const
{
    switch (index) {
    case FeatureTabIndex_CommonFeature:
        return m_pCommonFeature;
    case FeatureTabIndex_Trigger:
        return m_pTriggerFeature;
    case FeatureTabIndex_ImageProcessing:
        return m_pImgProcessingFeature;
    default:
        return nullptr;
    }
}

QSize VeskMainFeatureWidget::sizeHint() const
{
    return QSize(kMinimumWidth, QWidget::sizeHint().height());
}

void VeskMainFeatureWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
}

void VeskMainFeatureWidget::customEvent(QEvent* event)
{
    if (event && event->type() == ChangeSkinEvent::EventType)
        applySkinBackground();
    QWidget::customEvent(event);
}

void VeskMainFeatureWidget::applySkinBackground()
{
    // Starts from the present palette so that the other roles keep their colours. The colour is
    // looked up at each call, which is how a new skin's value gets in.
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, backgroundRole(),
        Custom::getDataBaseColor(QStringLiteral("CommonColor_FeatureWidget_backgroundRole")));
    setPalette(palette);
}

// ---- trees and navigators ------------------------------------------------------

long VeskMainFeatureWidget::shownCameraID(long cameraId) const
{
    QTaskManager* manager = QTaskManager::Instance();
    const QTaskManager::TaskRef task = manager ? manager->GetTaskRefByID(cameraId, false, false) : nullptr;
    if (!task)
        return -1;
    // Compares task objects, not just identifiers. If camera 5 is removed while its task still
    // lives, 5 gives -1; once another task stands under 5, the stored pointer no longer matches
    // and 5 gives 5 again. The map holds weak pointers, so remembering a removed camera does not
    // keep its task alive.
    auto removed = m_mapRemovedTasks.constFind(cameraId);
    if (removed != m_mapRemovedTasks.constEnd() && removed.value().lock() == task)
        return -1;
    return cameraId;
}

VeskFeatureTree* VeskMainFeatureWidget::featureTree(long cameraId, bool noTaskCheck)
{
    // Without a task for 7, featureTree(7, false) looks up -1 and returns the placeholder, leaving
    // no entry for 7. featureTree(7, true) takes the number as given and makes a tree under 7,
    // which calls with false reach only once 7 has a task.
    if (!noTaskCheck) {
        const long shown = shownCameraID(cameraId);
        // A camera opened again under a removed identifier is a new one.
        if (shown == cameraId)
            m_mapRemovedTasks.remove(cameraId);
        cameraId = shown;
    }
    if (VeskFeatureTree* tree = m_mapFeatureTrees.value(cameraId, nullptr))
        return tree;
    // Made inside the tree stack, where it is shown: a tree moved into the
    // stack later is styled again with every row it has by then, and the
    // editors of a tree out of sight wait until it is shown. It is one of
    // the stack's pages at once, hidden until it is the current one: a
    // loose child of the stack would be shown, laid out and given editors at
    // the size it was made with as soon as the panel first shows.
    auto* tree = new VeskFeatureTree(cameraId, m_pTreeStack);
    tree->setObjectName(QStringLiteral("VeskFeatureTree"));
    tree->setFeaturesTitleBar(m_pTitleBar.data());
    m_mapFeatureTrees.insert(cameraId, tree);
    if (m_pTreeStack)
        m_pTreeStack->addWidget(tree);
    return tree;
}

// The root has no parent item, so nothing deletes it by itself. The caller must add it to
// m_mapSyntheticItems, from where deleteGroup frees it.
VeskPropertyTreeItem* VeskMainFeatureWidget::makeRoot(
    const QString& nodeName, const QString& name, const QString& chineseName)
{
    auto* root = new VeskPropertyTreeItem(nullptr, VeskPropertyTreeItem::ParentType_FeatureTree);
    root->setItemType(VeskPropertyTreeItem::ItemType_Root);
    root->setIsFeatureTreeItem(false);
    root->value()->setNodeName(nodeName);
    root->value()->m_strDisplayName = name;
    root->value()->m_strTranslateName = chineseName;
    return root;
}

VeskFeatureGroup* VeskMainFeatureWidget::featureGroup(long cameraId)
{
    cameraId = shownCameraID(cameraId);
    if (VeskFeatureGroup* group = m_mapFeatureGroups.value(cameraId, nullptr)) {
        const bool stale
            = m_setIncompleteGroups.contains(cameraId) && featureTree(cameraId, false)->rootItem();
        if (!stale)
            return group;
        deleteGroup(cameraId);
    }
    m_setIncompleteGroups.remove(cameraId);
    QList<VeskPropertyTreeItem*> roots;
    // The list is held by reference while it is filled, so nothing in the block below may call
    // deleteGroup for this camera.
    QList<VeskPropertyTreeItem*>& synthetic = m_mapSyntheticItems[cameraId];
    // The placeholder gets no roots at all, and so its navigator depends on no tree's items.
    if (cameraId >= 0) {
        // Every page keeps its row even without a root of its own, so that
        // a row of the navigator is always the page index.
        VeskPropertyTreeItem* treeRoot = featureTree(cameraId, false)->rootItem();
        if (!treeRoot) {
            treeRoot = makeRoot(QString(), QStringLiteral("Feature Tree"), QStringLiteral("属性树"));
            synthetic.append(treeRoot);
            // Only an absent tree root marks the navigator for rebuilding. An empty root made for
            // one of the pages below does not.
            m_setIncompleteGroups.insert(cameraId);
        }
        roots.append(treeRoot);
        for (int index = FeatureTabIndex_CommonFeature; index <= FeatureTabIndex_ImageProcessing; ++index) {
            VeskPropertyTreeItem* root = page(index)->getRootItem(cameraId, true);
            if (!root) {
                // If the Trigger page has no root, the list is tree, common, empty, image
                // processing, and image processing stays at row 3. Leaving the gap out would move
                // it to row 2, which opens the Trigger page.
                root = makeRoot(QString(), QString(), QString());
                synthetic.append(root);
            }
            roots.append(root);
        }
        // The row is added only while a navigator is being made, which is why DeviceFeatureInit
        // settles m_bThermal before asking for one. Appended after four roots it becomes row 4,
        // equal to kTemperaturePage.
        if (m_bThermal) {
            VeskPropertyTreeItem* temperature = makeRoot(QStringLiteral("TempWindow"),
                QStringLiteral("Temperature Window"), QStringLiteral("温度窗口"));
            synthetic.append(temperature);
            roots.append(temperature);
        }
    }
    // Made inside the navigator stack and in its place at once: a child
    // outside the stack would cover the panel, and a navigator moved into it
    // would be styled again whole.
    auto* group
        = new VeskFeatureGroup(roots, cameraId, m_pGroupStack ? static_cast<QWidget*>(m_pGroupStack) : this);
    connect(group, &VeskFeatureGroup::SigTabChanged, this, &VeskMainFeatureWidget::onTabIndexChange);
    m_mapFeatureGroups.insert(cameraId, group);
    if (m_pGroupStack)
        m_pGroupStack->addWidget(group);
    return group;
}

void VeskMainFeatureWidget::deleteGroup(long cameraId)
{
    // The identifier is used as a plain map key, not passed through shownCameraID: during a
    // removal that would give -1 and hit the placeholder's navigator. Without a navigator the made
    // roots are still freed.
    VeskFeatureGroup* group = m_mapFeatureGroups.take(cameraId);
    if (group) {
        if (m_pGroupStack)
            m_pGroupStack->removeWidget(group);
        delete group;
    }
    // Only after the navigator let go of them.
    qDeleteAll(m_mapSyntheticItems.take(cameraId));
    m_setIncompleteGroups.remove(cameraId);
}

void VeskMainFeatureWidget::removeFeatureTree(long cameraId)
{
    VeskFeatureTree* tree = m_mapFeatureTrees.value(cameraId, nullptr);
    // With no tree the listeners are not told, so a repeated removal sends no second event.
    if (!tree || cameraId == -1)
        return;
    // The readers stop before the navigator and the pages let go of the
    // items they report on.
    tree->readyForDelete();
    QTaskManager* manager = QTaskManager::Instance();
    // Recorded before the listeners are told, so that a listener asking featureTree(id, false)
    // gets the placeholder and not the tree about to go. Without a task there is nothing to
    // record, as shownCameraID gives -1 anyway.
    if (QTaskManager::TaskRef task = manager ? manager->GetTaskRefByID(cameraId, false, false) : nullptr)
        m_mapRemovedTasks.insert(cameraId, task);
    // Listeners get a pointer to this local, valid only during the call; they must copy the
    // number.
    long notified = cameraId;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FEATURE_TREE_REMOVE, &notified);
    // The entry has to last through the notice, because onBeforeDeleteFeature finds the tree in
    // the map. It goes before the delete so that no lookup can return a dying tree.
    m_mapFeatureTrees.remove(cameraId);
    delete tree;
}

void VeskMainFeatureWidget::onBeforeDeleteFeature(long lCameraID)
{
    // The navigator goes first, since it shows roots taken from both the pages and the tree.
    deleteGroup(lCameraID);
    for (int index = FeatureTabIndex_CommonFeature; index <= FeatureTabIndex_ImageProcessing; ++index)
        page(index)->removeCameraID(lCameraID);
    // A notice for a camera without a tree makes none.
    VeskFeatureTree* tree = m_mapFeatureTrees.value(lCameraID, nullptr);
    if (!tree)
        return;
    // Read before removeWidget, which makes the stack choose another current widget. The tree
    // itself survives removeWidget and is deleted later by removeFeatureTree.
    const bool current = m_pTreeStack && m_pTreeStack->currentWidget() == tree;
    if (m_pTreeStack)
        m_pTreeStack->removeWidget(tree);
    tree->removeCameraID(lCameraID);
    if (current)
        setCurrentCameraID(-1);
}

void VeskMainFeatureWidget::clearFeatureTrees()
{
    // The navigators and the pages show the trees' items: they let go
    // first, once the readers have stopped.
    for (VeskFeatureTree* tree : qAsConst(m_mapFeatureTrees))
        tree->readyForDelete();
    // A copy of the keys, because deleteGroup takes entries out of the map during the loop.
    const QList<long> groups = m_mapFeatureGroups.keys();
    for (long cameraId : groups) {
        if (cameraId != -1)
            deleteGroup(cameraId);
    }
    // Joins the identifiers of navigators and trees, so a camera with only one of the two is still
    // dropped by the pages. Navigators for -1 and 3 with trees for -1, 3 and 8 give -1, 3 and 8.
    QSet<long> cameras = QSet<long>(groups.cbegin(), groups.cend());
    for (auto it = m_mapFeatureTrees.cbegin(); it != m_mapFeatureTrees.cend(); ++it)
        cameras.insert(it.key());
    for (long cameraId : qAsConst(cameras)) {
        for (int index = FeatureTabIndex_CommonFeature; index <= FeatureTabIndex_ImageProcessing; ++index) {
            if (IVeskFeatureWidget* shown = page(index))
                shown->removeCameraID(cameraId);
        }
    }
    // The map is emptied before the trees are deleted, so a lookup made from a tree's destructor
    // finds no dangling pointer. The placeholder tree goes as well; the next featureTree call that
    // needs it makes a new one.
    const QMap<long, VeskFeatureTree*> trees = m_mapFeatureTrees;
    m_mapFeatureTrees.clear();
    qDeleteAll(trees);
    VeskPropertyTreeItem::releaseTransInfo();
}

// ---- current camera ------------------------------------------------------------

void VeskMainFeatureWidget::setCurrentCameraID(long cameraId)
{
    // Cleared for every switch; DeviceFeatureInit sets it again if the new camera's tree has the
    // thermal node.
    m_bThermal = false;
    UpdateImageOrTempTab();
    // The title bar is null once its dock has deleted it, and then no camera is switched to any
    // more.
    if (!QTaskManager::Instance() || !m_pTitleBar)
        return;
    if (shownCameraID(cameraId) == cameraId && cameraId >= 0) {
        // Must be set before the next two calls: DeviceFeatureInit passes this member, not its own
        // argument, to the pages, and UpdateToolBarBtn ignores a camera that is not the current
        // one.
        m_lCurrentCameraID = cameraId;
        DeviceFeatureInit(cameraId);
        UpdateToolBarBtn(cameraId);
        // The page shown stays, unless it is the temperature window of a
        // camera that has none.
        if (m_pPageStack->currentIndex() != kTemperaturePage || m_bThermal)
            return;
    } else {
        m_lCurrentCameraID = -1;
        DeviceFeatureInit(-1);
        UpdateToolBarBtn(-1);
    }
    // Reached without a camera, whatever page was shown, and when a thermal camera's page 4 would
    // be left showing for a camera without one. A switch while page 2 is shown returns earlier and
    // stays on page 2.
    m_pPageStack->setCurrentIndex(FeatureTabIndex_FeatureTree);
}

VeskFeatureTree* VeskMainFeatureWidget::DeviceFeatureInit(long cameraId)
{
    VeskFeatureTree* tree = featureTree(cameraId, false);
    if (tree->propertyItemByName(QStringLiteral("TempControlLoad"))) {
        m_bThermal = true;
        UpdateImageOrTempTab();
        if (hooks().resetTemperaturePage)
            hooks().resetTemperaturePage(m_pTempWindowWidget, cameraId);
    }
    // The pages take the camera before its tree is shown: what they tell
    // the tree's rows as they take it (their names in the present language)
    // reaches a tree out of sight, which fits its names once, when it is
    // laid out to be shown, instead of once for every row told.
    for (int index = FeatureTabIndex_CommonFeature; index <= FeatureTabIndex_ImageProcessing; ++index) {
        IVeskFeatureWidget* shown = page(index);
        shown->setIsCanEdit(tree->isCanEdit());
        shown->resetCamaraID(m_lCurrentCameraID);
    }
    m_pImgProcessingFeature->afterCurrentTabShow();
    if (m_pTreeStack->indexOf(tree) < 0)
        m_pTreeStack->addWidget(tree);
    m_pTreeStack->setCurrentWidget(tree);
    // The context "VeskFeatureWidget" is a lookup key and differs from this class's name. Renaming
    // it to match would lose any translation stored under it.
    if (m_pTitleBar)
        m_pTitleBar->SetTitle(
            QCoreApplication::translate("VeskFeatureWidget", "Please select a connected camera."));
    // A connected camera replaces the placeholder with its own title, also
    // when its file has no user ID.
    if (VeskPropertyTreeItem* userId = tree->propertyItemByName(QStringLiteral("DeviceUserID")))
        tree->itemValueChanged(userId);
    else
        tree->refreshDockTitle();
    VeskFeatureGroup* group = featureGroup(cameraId);
    if (m_pGroupStack->indexOf(group) < 0)
        m_pGroupStack->addWidget(group);
    m_pGroupStack->setCurrentWidget(group);
    return tree;
}

void VeskMainFeatureWidget::UpdateToolBarBtn(long cameraId)
{
    // A notice for camera 4 while camera 2 is shown is dropped. Nothing is lost, as
    // setCurrentCameraID updates the toolbar when 4 becomes current.
    if (cameraId == m_lCurrentCameraID && m_pToolBar)
        m_pToolBar->UpdateToolBarBtn(cameraId);
}

void VeskMainFeatureWidget::onTabIndexChange(int index)
{
    // With five pages 0 to 4 pass. A click on the row already shown stops here and does not fetch
    // the features again.
    if (!m_pPageStack || index < 0 || index >= m_pPageStack->count() || index == m_pPageStack->currentIndex())
        return;
    VeskFeatureTree* tree = featureTree(m_lCurrentCameraID, false);
    if (index == FeatureTabIndex_FeatureTree) {
        tree->UpdateFeatures(FEATURES_UPDATE_ALL, QString(),
            QGetFeaturesThread::UpdateVisibleValue | QGetFeaturesThread::UpdateVisibility
                | QGetFeaturesThread::UpdateAttributes,
            false, false);
    } else if (IVeskFeatureWidget* shown = page(index)) {
        shown->setIsCanEdit(tree->isCanEdit());
        shown->resetCamaraID(m_lCurrentCameraID);
        if (index == FeatureTabIndex_ImageProcessing)
            m_pImgProcessingFeature->afterCurrentTabShow();
    }
    // Page 4 arrives here without any preparation, since page() gives null for it;
    // DeviceFeatureInit has already run its reset hook. The other pages are brought up to date
    // before they come into view.
    m_pPageStack->setCurrentIndex(index);
}

// ---- items and commands of the current camera ----------------------------------------

VeskPropertyTreeItem* VeskMainFeatureWidget::getItemByName(const QString& nodeName, int tab)
{
    if (tab == FeatureTabIndex_FeatureTree)
        return featureTree(m_lCurrentCameraID, false)->propertyItemByName(nodeName);
    IVeskFeatureWidget* shown = page(tab);
    return shown ? shown->getItemByNodeName(nodeName, nullptr, -1) : nullptr;
}

void VeskMainFeatureWidget::onRefreshFeature()
{
    featureTree(m_lCurrentCameraID, false)->OnBtnRefresh();
}

void VeskMainFeatureWidget::runCameraDialog(
    const std::function<bool(long, QWidget*)>& run, bool& logged, const char* what)
{
    // An empty hook is only logged, while a hook that returns false tells the user that the camera
    // cannot do it.
    if (!run) {
        skipOnce(logged, what);
        return;
    }
    if (!run(m_lCurrentCameraID, this))
        CustomMessageBox::warning(this, QCoreApplication::translate("VeskFeatureWidget", "Not supported."),
            QCoreApplication::translate("VeskFeatureWidget", "Prompt"), CustomMainWindow::OKBtn, QString());
}

void VeskMainFeatureWidget::onFileAccess()
{
    static bool s_logged = false;
    runCameraDialog(hooks().runFileAccessDialog, s_logged, "the device file access dialog");
}

void VeskMainFeatureWidget::onSaveFeatures()
{
    static bool s_logged = false;
    runCameraDialog(hooks().runUserSetDialog, s_logged, "the user set dialog");
}

QWidget* VeskMainFeatureWidget::createCCMWidget(VeskPropertyTreeItem* item, QWidget* parent)
{
    if (hooks().makeCCMWidget)
        return hooks().makeCCMWidget(item, parent);
    static bool s_logged = false;
    skipOnce(s_logged, "the colour-correction matrix editor");
    // Callers must expect null here and go without an editor.
    return nullptr;
}

void VeskMainFeatureWidget::updateCCMWidget(QWidget* editor)
{
    if (editor && hooks().updateCCMWidget)
        hooks().updateCCMWidget(editor);
}

void VeskMainFeatureWidget::OnUserLeverChanged()
{
    // The toolbar changes its level box silently; a command 96 sent from there would come back
    // through OnToolBarBtnClicked and call this method again. Every tree is told, not just the one
    // shown, because the level holds for all cameras.
    if (m_pToolBar)
        m_pToolBar->OnChangedUserLever();
    for (VeskFeatureTree* tree : qAsConst(m_mapFeatureTrees))
        tree->OnUserLevelChanged();
}

void VeskMainFeatureWidget::OnToolBarBtnClicked(int nIndex)
{
    switch (nIndex) {
    case VeskFeatureToolBar::Command_Langue:
        for (VeskFeatureTree* tree : qAsConst(m_mapFeatureTrees))
            tree->notifyEditorUpdate();
        // Runs before the navigators are repainted, so that their rows are drawn with the new
        // translator. All navigators are covered, as the translator serves the whole program.
        InitTranslator();
        for (VeskFeatureGroup* group : qAsConst(m_mapFeatureGroups)) {
            group->ClearSearch();
            // The rows take their names in the new language.
            group->treeView()->viewport()->update();
        }
        break;
    case VeskFeatureToolBar::Command_UserLevel:
        OnUserLeverChanged();
        break;
    default:
        // The camera is -1 when none is current, so the receiver has to handle that value.
        emit SigToolBarBtnClicked(nIndex, m_lCurrentCameraID);
        break;
    }
}

void VeskMainFeatureWidget::InitTranslator()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    // The old translator is taken out first on every call, which makes repeated calls harmless.
    // Going from "CH" to "ENG" ends at the language check below with nothing installed; going back
    // loads the file again.
    if (m_bTranslatorInstalled) {
        QCoreApplication::removeTranslator(&m_translator);
        m_bTranslatorInstalled = false;
    }
    if (!cfg || cfg->m_strFeatureLangue != QLatin1String("CH"))
        return;
    const QString path = translationFileOverride().isEmpty()
        ? QCoreApplication::applicationDirPath() + QStringLiteral("/Translation/FeatureTree_zh_CN.qm")
        : translationFileOverride();
    if (!m_translator.load(path)) {
        qWarning().noquote() << QStringLiteral(
            "Feature panel: the feature names' translation %1 cannot be loaded;"
            " they stay in English")
                                    .arg(path);
        return;
    }
    // installTranslator can refuse, for example a file without translations, so the flag keeps its
    // result and removal is tried only for a translator that went in.
    m_bTranslatorInstalled = QCoreApplication::installTranslator(&m_translator);
}

// ---- listener and small helpers ----------------------------------------------------

void VeskMainFeatureWidget::notify(int event, void* data)
{
    // Other events and a null pointer are ignored. The number is passed on by value, so slots do
    // not depend on the sender's variable.
    if (event == VESK_EVENT_FEATURE_TREE_REMOVE && data)
        emit sigBeforeDeleteFeature(*static_cast<long*>(data));
}

QString VeskMainFeatureWidget::GetTabCutString(const QString& text) const
{
    // The font is built here and sized in pixels, so the result does not depend on the widget's
    // own font. Text wider than 80 pixels is cut to fit with an ellipsis at the end; shorter text
    // comes back unchanged.
    QFont font(Custom::globalFontFamily());
    font.setPixelSize(kTabFontPixels);
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, kTabTextWidth);
}

void VeskMainFeatureWidget::enabledSelfDefienedFeatures(bool enable)
{
    if (!m_pCommonFeature || !m_pTriggerFeature || !m_pImgProcessingFeature)
        return;
    m_pCommonFeature->setEnabled(enable);
    m_pTriggerFeature->setEnabled(enable);
    m_pImgProcessingFeature->setEnabled(enable);
}

void VeskMainFeatureWidget::UpdateImageOrTempTab()
{
}
