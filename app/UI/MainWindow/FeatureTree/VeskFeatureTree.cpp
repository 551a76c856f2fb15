// The page itself and the build of a camera's tree from its XML.

#include "VeskFeatureTree.h"

#include "CTreeItemValue.h"
#include "VeskFeatureTreeView.h"
#include "VeskPropertyTreeModel.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomMenu.h>
#include <skinkit/CustomMessageBox.h>

#include <QAction>
#include <QDebug>
#include <QHBoxLayout>
#include <QHash>
#include <QPalette>
#include <QSet>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <new>
#include <vector>

namespace {

// More items than this many per named element can only come from
// categories listed again and again by each other; the build stops there.
constexpr int kItemsPerElement = 16;
// A floor for small documents: 10 named elements would allow only 16 * 10 = 160 items, so 1000
// applies; 100 elements allow 1600.
constexpr int kItemsMinimum = 1000;

// The node name of the favourites group, also used as the key for its translated name. The static
// is built on the first call, so the returned reference stays valid afterwards.
const QString& favoritesNode()
{
    static const QString s_node = QStringLiteral("VeskCustom_Favorites");
    return s_node;
}

// The tag a feature's row takes from its element. Formulas, masked and
// float registers and integer converters yield an integer or a float: their
// rows are shown, read and written as such (the description still names
// the element's own kind).
QString rowTagOf(const QString& elementTag)
{
    static const QHash<QString, QString> s_yields = {
        { QStringLiteral("IntSwissKnife"), QStringLiteral("Integer") },
        { QStringLiteral("IntConverter"), QStringLiteral("Integer") },
        { QStringLiteral("MaskedIntReg"), QStringLiteral("IntReg") },
        { QStringLiteral("SwissKnife"), QStringLiteral("Float") },
        { QStringLiteral("FloatReg"), QStringLiteral("Float") },
    };
    // The second argument is the fallback: "MaskedIntReg" gives "IntReg", while a tag without an
    // entry, such as "Enumeration", comes back unchanged.
    return s_yields.value(elementTag, elementTag);
}

} // namespace

VeskFeatureTree::VeskFeatureTree(long cameraId, QWidget* parent)
    : IVeskFeatureWidget(VeskPropertyTreeItem::ParentType_FeatureTree, parent)
{
    // The id has to be stored before InitWidget runs, because InitCtrl passes it to the import and
    // export thread.
    m_lCameraID = cameraId;
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
    // A constructor cannot return false, so a failed step is reported as std::bad_alloc, a failed
    // signal connection included. As the constructor throws, the destructor of this class does not
    // run.
    if (!InitWidget()) {
        Release();
        Release();
        throw std::bad_alloc();
    }
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, backgroundRole(),
        Custom::getDataBaseColor(QStringLiteral("CommonColor_FeatureWidget_backgroundRole")));
    setPalette(palette);
    // A plain child widget does not paint its background by itself; without this the brush set in
    // the palette above would not show.
    setAutoFillBackground(true);
}

// The order matters, and the first failure ends the chain: InitCtrl makes the widgets that
// InitLayout arranges, and InitSignals connects the objects made by InitCtrl and the actions made
// by InitMenu.
bool VeskFeatureTree::InitWidget()
{
    return InitCtrl() && InitLayout() && InitMenu() && InitSignals();
}

// Makes the threads, timers and widgets the later steps rely on. Only running out of memory is
// turned into false; another exception passes through to the caller of the constructor.
bool VeskFeatureTree::InitCtrl()
{
    try {
        m_pImExThread = new VeskFeatureImExThread(m_lCameraID, this);
        m_pTimerNoCache = new QTimer(this);
        m_pTimerInvalidator = new QTimer(this);
        m_pTimerRefresh = new QTimer(this);
        m_pTimerAutoTrigger = new QTimer(this);
        // Qt's default coarse timers may be off by about five percent of their interval; this one
        // asks for millisecond accuracy.
        m_pTimerAutoTrigger->setTimerType(Qt::PreciseTimer);
        // Each widget is made under the parent it keeps: a widget moved under
        // a styled parent has its style sheets parsed again and its whole
        // subtree restyled.
        m_pSplitter = new QSplitter(Qt::Vertical, this);
        m_pTreePane = new QWidget(m_pSplitter);
        m_pDescPane = new QWidget(m_pSplitter);
        m_pDescTitle = new CustomLabel(m_pDescPane);
        m_pDescEdit = new QTextEdit(m_pDescPane);
        m_pChangeReader = new QGetFeaturesThread(this);
        m_pFullReader = new QGetFeaturesThread(this);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Both readers are of one class. QThread passes its object name to the system when it starts,
    // where the platform supports that, so the names tell the two apart in a debugger.
    m_pChangeReader->setObjectName(QStringLiteral("FeatureChangeReader"));
    m_pFullReader->setObjectName(QStringLiteral("FeatureFullReader"));
    m_pDescTitle->setText(tr("Feature Description"));
    m_pDescTitle->cSetFontSize(14);
    m_pDescTitle->cSetFontColor(QStringLiteral("DB_COLOR_CommonColor_Font_Little_Black"));
    m_pDescTitle->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_VeskFeatureTreeColor_Label_Background_FeatureDocTitle"));
    m_pDescTitle->cSetFontColor(QStringLiteral("DB_COLOR_VeskFeatureTreeColor_Label_Font_FeatureDocTitle"));
    m_pDescTitle->cSetFontSize(14);
    // Has to come after the splitter and the description box are made, as InitStyleSheet returns
    // without doing anything when either is null.
    InitStyleSheet();
    return true;
}

bool VeskFeatureTree::InitLayout()
{
    try {
        m_pTreeLayout = new QVBoxLayout;
        m_pTreeLayout->setSpacing(3);
        m_pTreeLayout->addWidget(m_pTreeView);
        m_pTreeLayout->setContentsMargins(0, 0, 0, 0);
        m_pTreeLayout->setSpacing(0);

        // The title "Feature Description" is kept but never shown.
        auto* titleRow = new QWidget(m_pDescPane);
        auto* titleLayout = new QHBoxLayout(titleRow);
        titleLayout->setSpacing(10);
        titleLayout->addWidget(m_pDescTitle);
        titleLayout->setContentsMargins(0, 0, 0, 0);
        titleRow->setFixedHeight(24);
        // A hidden widget takes no room in its layout, so the description box gets the whole pane
        // in spite of the fixed height of 24 set above.
        titleRow->setVisible(false);

        m_pDescLayout = new QVBoxLayout;
        m_pDescLayout->setContentsMargins(0, 0, 0, 0);
        m_pDescLayout->setSpacing(0);
        m_pDescLayout->addWidget(titleRow);
        m_pDescEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_pDescLayout->addWidget(m_pDescEdit);

        // Until here the two pane layouts have no parent. setLayout hands each one to its pane,
        // which then owns it and becomes the parent of the widgets added to it, the tree view
        // included.
        m_pTreePane->setLayout(m_pTreeLayout);
        m_pDescPane->setLayout(m_pDescLayout);
        m_pSplitter->addWidget(m_pTreePane);
        m_pSplitter->addWidget(m_pDescPane);
        // Index 0 is the tree pane and 1 the description pane, in the order they were added. Extra
        // height is shared out at about 85 to 15.
        m_pSplitter->setStretchFactor(0, 85);
        m_pSplitter->setStretchFactor(1, 15);
        // What remains once the splitter computes its own limits is a
        // minimum width of one pixel: the page never takes its minimum width
        // from the tree.
        m_pSplitter->setFixedWidth(1);

        m_pMainLayout = new QVBoxLayout;
        m_pMainLayout->setSpacing(8);
        m_pMainLayout->addWidget(m_pSplitter);
        m_pMainLayout->setContentsMargins(0, 0, 0, 0);
        setLayout(m_pMainLayout);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool VeskFeatureTree::InitMenu()
{
    try {
        m_pMenu = new CustomMenu(this);
        m_pActionAdd = new QAction(tr("Add to Favorites"), this);
        m_pActionRemove = new QAction(tr("Remove from Favorites"), this);
        m_pActionRemoveAll = new QAction(tr("Remove All"), this);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Adding an action to a menu does not pass on its ownership: the three actions stay children
    // of the page, and InitSignals connects them through their members.
    m_pMenu->addAction(m_pActionAdd);
    m_pMenu->addAction(m_pActionRemove);
    m_pMenu->addAction(m_pActionRemoveAll);
    return true;
}

// Each connect result converts to true when the connection was made. The &= operator does not cut
// short, so all connections are tried, and a single failure makes the result false, which the
// constructor turns into an exception.
bool VeskFeatureTree::InitSignals()
{
    bool ok = true;
    ok &= bool(
        connect(m_pChangeReader, &QGetFeaturesThread::sigThreadEnd, this, &VeskFeatureTree::OnGetThreadEnd));
    ok &= bool(
        connect(m_pFullReader, &QGetFeaturesThread::sigThreadEnd, this, &VeskFeatureTree::OnGetThreadEnd));
    // Only the full reader is connected here, as OnCameraOpen gives the list of first names to
    // that reader alone.
    ok &= bool(connect(
        m_pFullReader, &QGetFeaturesThread::sigFirstNamesRead, this, &VeskFeatureTree::OnFirstNamesRead));
    ok &= bool(connect(m_pTreeView, &QAbstractItemView::pressed, this, &VeskFeatureTree::OnChangeItem));
    ok &= bool(connect(m_pTreeView, &QWidget::customContextMenuRequested, this,
        &VeskFeatureTree::OnTreeFeaturesCustomContextMenuRequested));
    ok &= bool(connect(m_pActionAdd, &QAction::triggered, this, &VeskFeatureTree::OnActionFavoriteAdd));
    ok &= bool(connect(m_pActionRemove, &QAction::triggered, this, &VeskFeatureTree::OnActionFavoriteRemove));
    ok &= bool(
        connect(m_pActionRemoveAll, &QAction::triggered, this, &VeskFeatureTree::OnActionFavoriteRemoveAll));
    ok &= bool(connect(m_pTimerNoCache, &QTimer::timeout, this, &VeskFeatureTree::OnTimerFeatureNoCache));
    ok &= bool(connect(
        m_pTimerInvalidator, &QTimer::timeout, this, &VeskFeatureTree::OnTimeInvalidaterFeaturesUpdate));
    ok &= bool(connect(m_pTimerRefresh, &QTimer::timeout, this, &VeskFeatureTree::OnTimerRefreshFinished));
    ok &= bool(connect(m_pTimerAutoTrigger, &QTimer::timeout, this, &VeskFeatureTree::OnTimerAutoTrigger));
    ok &= bool(
        connect(m_pImExThread, &VeskFeatureImExThread::SigJobEnded, this, &VeskFeatureTree::onImExJobEnded));
    ok &= bool(
        connect(this, &VeskFeatureTree::SigFeatureChangeOsd, this, &VeskFeatureTree::OnSigFeatureChangeOsd));
    // The road from a reader thread to the GUI thread: queued, as the page
    // lives there.
    ok &= bool(connect(
        this, &VeskFeatureTree::SigPollingFeatureChanged, this, &VeskFeatureTree::OnPollingFeatureChanged));
    // QThread emits finished from the ending thread. The page lives in the GUI thread, so the
    // automatic connection queues the call and the slot runs there.
    ok &= bool(connect(m_pChangeReader, &QThread::finished, this, &VeskFeatureTree::OnChangeReaderFinished));
    return ok;
}

void VeskFeatureTree::InitStyleSheet()
{
    if (!m_pDescEdit || !m_pSplitter)
        return;
    // QColor::name gives the form #rrggbb, which a style sheet accepts; an alpha part of the
    // stored colour is not carried over.
    const QString handle
        = Custom::getDataBaseColor(QStringLiteral("VeskFeatureTreeColor_Splitter_Background")).color().name();
    m_pSplitter->setStyleSheet(QStringLiteral("QSplitter::handle{background:%1;} "
                                              "QSplitter::handle:horizontal{width: 1px;} "
                                              "QSplitter::handle:vertical{height: 1px;}")
                                   .arg(handle));
    m_pDescEdit->setReadOnly(true);
    const QString background
        = Custom::getDataBaseColor(QStringLiteral("VeskFeatureTreeColor_TextEdit_Background_FeatureDoc"))
              .color()
              .name();
    const QString border
        = Custom::getDataBaseColor(QStringLiteral("VeskFeatureTreeColor_TextEdit_Border_FeatureDoc"))
              .color()
              .name();
    // setStyleSheet replaces the whole sheet of a widget, so the shared scroll bar rules and the
    // rules of the box are joined into one string. The 23 pixel left border forms a coloured strip
    // beside the text.
    m_pDescEdit->setStyleSheet(Custom::styleSheet(Custom::CustomScrollBar)
        + QStringLiteral("QTextEdit{background:%1;border:0px;border-left:23px solid %2}")
              .arg(background, border));
    if (m_pTreeView)
        m_pTreeView->cSetPrivateFontFamily(Custom::globalFontFamily(Custom::En_us));
}

// ---- the build ---------------------------------------------------------------

void VeskFeatureTree::OnCameraOpen(unsigned int connectMode)
{
    // A page that already has items ignores a further open. removeCameraID has to drop the root
    // item before the tree can be built again through this method.
    if (isInitialized(m_lCameraID) || !m_pTreeView)
        return;
    QTaskManager* manager = QTaskManager::Instance();
    // Each link may be absent: the manager, the task for this id or its camera. The page then
    // stays without items, so isInitialized remains false and a later call can try again.
    QTaskManager::TaskRef task = manager ? manager->GetTaskRefByID(m_lCameraID, false, false) : nullptr;
    QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
    if (!camera)
        return;
    camera->GetXMLDomDocument(m_domDocument);
    m_nDevType = int(task->_GetDevType());
    // Mode 2 turns editing off for the page and for the view, before any row is built.
    if (connectMode == 2) {
        m_bCanEdit = false;
        m_pTreeView->setIsCanEdit(false);
    }
    // While the first read runs, the rows a user sees are painted with what
    // is read, and their editors follow when the GUI thread is idle.
    m_pTreeView->setEditorsDeferred(m_pChangeReader && m_pFullReader);
    // Has to run before the readers are set up: it fills the element map, the item table, the
    // locked features and the polling times that they are given below.
    buildFromDocument(m_domDocument, camera.get());
    if (!m_pChangeReader || !m_pFullReader)
        return;
    const bool isInterface = task->_IsGenTLInterface();
    m_pChangeReader->SetInitThreadInfo(m_lCameraID, isInterface, m_index.elementMap(), m_mapAllItems,
        m_index.lockedFeatures(), m_index.pollingTimes());
    // The full reader gets the same tables as the change reader, except for an empty list in place
    // of the locked features.
    m_pFullReader->SetInitThreadInfo(m_lCameraID, isInterface, m_index.elementMap(), m_mapAllItems,
        QList<QString>(), m_index.pollingTimes());
    // The item table holds one row for each name. A name listed in several places has an earlier
    // row too, which the readers can reach only through this second table.
    m_pChangeReader->SetTwinItems(m_mapTwinItems);
    m_pFullReader->SetTwinItems(m_mapTwinItems);
    // A tree built again after its items were removed has stopped readers.
    m_pChangeReader->ReArm();
    m_pFullReader->ReArm();
    m_bFirstUpdate = true;
    ShowLoadingFeatures(true, false);
    // The first read fills the rows a user sees first before the rest.
    m_pFullReader->SetFirstNames(firstShownNames());
    UpdateFeatures(FEATURES_UPDATE_ALL, QString(),
        QGetFeaturesThread::UpdateValue | QGetFeaturesThread::UpdateVisibility
            | QGetFeaturesThread::UpdateAttributes,
        false, false);
    // The group these items go under was made by createItems, so this can only follow the build.
    GenerateFavoritesItems();
    if (m_pTimerNoCache)
        m_pTimerNoCache->start(2000);
    // The index keeps its own QDomElement handles to the nodes it needs; only the page's hold on
    // the document is dropped.
    m_domDocument.clear();
}

// Builds the index and the rows from one document. The order is fixed: createItems needs the
// element map, and the reference tables need the names of the rows that createItems made. A null
// task is allowed and only leaves the rows without names from the translation table.
void VeskFeatureTree::buildFromDocument(const QDomDocument& document, QCameraTask* task)
{
    if (!m_pTreeView)
        return;
    // createItems appends to these while it walks, so without clearing them a second build would
    // add to the entries of the first.
    m_listCategoryFeatures.clear();
    m_mapFeatureCategory.clear();
    // One walk gives the element map and the feature elements whose
    // references the invalidator map follows.
    QMap<QString, QDomElement> elements;
    QVector<QDomElement> indexed;
    VeskFeatureIndex::GenerateDomElementMap(document.documentElement(), elements, &indexed);
    m_index.clear();
    // The map has to be in place before createItems, which looks features up in it and derives its
    // limit on the number of rows from its size.
    m_index.setElementMap(elements);
    m_pTreeView->setDragEnabled(true);
    m_pTreeView->setAcceptDrops(true);
    createItems(document, task);
    // Works on the rows that createItems has just handed to the view, so it cannot come earlier.
    m_pTreeView->openPersistentEdit(m_pRootItem, false);
    // The names that got a row are known only now. The tables generated below cover these tree
    // features, so the list has to be set first.
    m_index.setTreeFeatures(m_mapAllItems.keys());
    m_index.ResetFeaturesInvalidatorMap(indexed);
    // pValue, pair, locked and pSelected tables, then polling.
    m_index.GenerateTreeFeatureTables();
    m_index.GenerateFeatureNoCacheList();
    if (m_pDescEdit)
        m_pDescEdit->clear();
}

// Makes one row, filled with its names and registered with the view. The rows of createItems all
// come through here and share the one m_itemDataMutex. The item type is left to the caller, which
// has to set it.
VeskPropertyTreeItem* VeskFeatureTree::newItem(VeskPropertyTreeItem* parent, const QString& nodeName,
    const QString& displayName, const QString& chineseName)
{
    auto* item = new VeskPropertyTreeItem(parent, VeskPropertyTreeItem::ParentType_FeatureTree);
    item->setDataLock(&m_itemDataMutex);
    CTreeItemValue* value = item->value();
    value->setNodeName(nodeName);
    value->m_strDisplayName = displayName;
    value->m_strTranslateName = chineseName;
    item->registerView(m_pTreeView);
    return item;
}

// Replaces all rows by those of the document. The favourites group comes first, then the
// categories in the order "Root" lists them, then a group for features listed directly in "Root".
// The walk is depth first with its own stack in place of recursion, so deep nesting cannot exhaust
// the call stack. Names that neither a category nor another element defines get no row and are
// reported once at the end.
void VeskFeatureTree::createItems(const QDomDocument& document, QCameraTask* task)
{
    const auto chinese
        = [task](const QString& name) { return task ? task->GetDisplayNameTrans(name) : QString(); };
    // The root is made once and emptied for each later build; removeCameraID is what deletes it.
    if (!m_pRootItem) {
        m_pRootItem = newItem(nullptr, QString(), QStringLiteral("Feature Tree"), QStringLiteral("属性树"));
        m_pRootItem->setItemType(VeskPropertyTreeItem::ItemType_Root);
    }
    // The view lets go of the rows before they are deleted.
    m_pTreeView->resetData(-1, nullptr);
    m_pRootItem->clear();
    // These tables hold plain pointers to the rows that were just deleted, so they have to be
    // emptied before new rows are entered.
    m_mapAllItems.clear();
    m_mapTwinItems.clear();
    m_mapFavoriteItems.clear();

    // This group is made even when the document has no categories, so after a build the root has
    // at least one child, which is what isInitialized tests. It is not entered in m_mapAllItems,
    // so propertyItemByName does not find it.
    VeskPropertyTreeItem* favorites
        = newItem(m_pRootItem, favoritesNode(), QStringLiteral("Favorites"), chinese(favoritesNode()));
    favorites->setItemType(VeskPropertyTreeItem::ItemType_Favorites);

    // The first "Category" of each name, in document order, stands for it.
    const QDomNodeList categories = document.elementsByTagName(QStringLiteral("Category"));
    QHash<QString, QDomElement> firstCategory;
    for (int i = 0, count = categories.count(); i < count; ++i) {
        const QDomElement e = categories.at(i).toElement();
        const QString name = e.attribute(QStringLiteral("Name"));
        if (!firstCategory.contains(name))
            firstCategory.insert(name, e);
    }
    // Without a category named "Root" this is a null element: the walk is left out and the tree
    // consists of the favourites group alone.
    const QDomElement root = firstCategory.value(QStringLiteral("Root"));
    std::vector<QDomElement> rootFeatures;
    QStringList broken;
    QSet<QString> brokenSeen;
    if (!root.isNull()) {
        // Each frame is a category whose "pFeature" children are being
        // visited; the names of the frames are the path from "Root", so a
        // category that lists one of its ancestors (itself included) gets
        // its item but is not entered again.
        struct Frame {
            QDomElement next;
            VeskPropertyTreeItem* parent;
            QString name;
        };
        std::vector<Frame> frames;
        QSet<QString> path;
        // The path check ends cycles, but it does not limit repetition: if "Root" and ten
        // categories all listed one another, the walk would unfold into millions of rows. The
        // budget bounds that number.
        const int budget = qMax(kItemsMinimum, kItemsPerElement * m_index.elementMap().size());
        int made = 0;
        frames.push_back({ root.firstChildElement(), m_pRootItem, QStringLiteral("Root") });
        path.insert(QStringLiteral("Root"));
        while (!frames.empty()) {
            // The reference points into the vector, so it must not be used after the pop_back or
            // push_back below; the next pass takes a new one.
            Frame& frame = frames.back();
            const QDomElement pf = frame.next;
            if (pf.isNull()) {
                // The category is finished and leaves the path, so another branch that lists it
                // may enter it again. The name has to be removed before pop_back destroys the
                // frame that holds it.
                path.remove(frame.name);
                frames.pop_back();
                continue;
            }
            // The frame moves on before anything is decided about this child, so each continue
            // below goes on with the next sibling; otherwise the loop would meet the same child
            // for ever.
            frame.next = pf.nextSiblingElement();
            if (pf.tagName() != QLatin1String("pFeature"))
                continue;
            if (made >= budget) {
                // The flag is static, so the warning appears once per run of the program, not once
                // per camera. The rows made up to this point are kept.
                static bool s_logged = false;
                if (!s_logged) {
                    s_logged = true;
                    qWarning() << "VeskFeatureTree: the camera's categories list each other too often;"
                                  " the rest of the tree is left out";
                }
                break;
            }
            const QString name = pf.text();
            // The name is noted before it is resolved, so both tables also hold categories, and
            // names that no element defines.
            m_listCategoryFeatures.append(name);
            m_mapFeatureCategory.insert(name, frame.name);
            // Categories are looked up first, so a name that belongs to both a category and a
            // feature gives a category row.
            auto category = firstCategory.constFind(name);
            if (category == firstCategory.constEnd()) {
                QDomElement element;
                if (!m_index.GetDomElementNode(name, element)) {
                    // A row for it would be blank and could never be read.
                    if (!brokenSeen.contains(name)) {
                        // The set makes the repeat test quick, while the list keeps the order of
                        // discovery for the log.
                        brokenSeen.insert(name);
                        broken.append(name);
                    }
                    continue;
                }
                // Rows directly under the root are group headers, one pixel
                // high: Root's own features go to a group of their own.
                if (frame.parent == m_pRootItem) {
                    // Kept until the walk has ended, so their group becomes the last one under the
                    // root and is made only when there is something to put in it.
                    rootFeatures.push_back(element);
                    continue;
                }
                VeskPropertyTreeItem* item = newItem(frame.parent, name, name, chinese(name));
                ++made;
                addFeatureItem(item, name, element);
                continue;
            }
            VeskPropertyTreeItem* item = newItem(frame.parent, name, name, chinese(name));
            ++made;
            // A category may get several rows. If "Root" lists A and B, and A lists B as well, the
            // row below A is made first; when "Root" reaches B, that row moves to the twin table
            // and the new one takes its place in m_mapAllItems.
            if (VeskPropertyTreeItem* earlier = m_mapAllItems.value(name, nullptr))
                m_mapTwinItems.insert(name, earlier);
            m_mapAllItems.insert(name, item);
            item->setItemType(VeskPropertyTreeItem::ItemType_Category);
            if (!path.contains(name)) {
                path.insert(name);
                frames.push_back({ category->firstChildElement(), item, name });
            }
        }
    }
    if (!rootFeatures.empty()) {
        QString chineseOther = chinese(otherGroupNode());
        // A translation table placed before the group existed has no entry.
        if (chineseOther.isEmpty())
            chineseOther = QStringLiteral("其他");
        VeskPropertyTreeItem* other
            = newItem(m_pRootItem, otherGroupNode(), QStringLiteral("Other"), chineseOther);
        other->setItemType(VeskPropertyTreeItem::ItemType_Category);
        // Only the element was kept during the walk. Its "Name" is the same text it was found by,
        // so the row is registered under the name the category used.
        for (const QDomElement& element : rootFeatures) {
            const QString name = element.attribute(QStringLiteral("Name"));
            addFeatureItem(newItem(other, name, name, chinese(name)), name, element);
        }
    }
    if (!broken.isEmpty()) {
        // The stream collects its parts and writes them as one message when it is destroyed at the
        // end of this block, so all the names appear together.
        QDebug log = qWarning();
        log << "VeskFeatureTree: camera" << m_lCameraID
            << "- its GenICam file lists features that no element defines, left out of the tree:";
        for (const QString& name : qAsConst(broken))
            log << name;
    }
    // The view gets the root only when all the rows exist, so it does not see a half-built tree.
    // This ends the detached state begun by the reset to null above.
    m_pTreeView->resetData(m_lCameraID, m_pRootItem);
}

// Enters a feature row in the item table, moving a row already there under that name to the twin
// table, and gives it the tag it works with. For an element tagged "SwissKnife" that tag is
// "Float".
void VeskFeatureTree::addFeatureItem(
    VeskPropertyTreeItem* item, const QString& name, const QDomElement& element)
{
    if (VeskPropertyTreeItem* earlier = m_mapAllItems.value(name, nullptr))
        m_mapTwinItems.insert(name, earlier);
    m_mapAllItems.insert(name, item);
    item->setItemType(VeskPropertyTreeItem::ItemType_Feature);
    item->setTagName(rowTagOf(element.tagName()));
}

const QString& VeskFeatureTree::otherGroupNode()
{
    static const QString s_node = QStringLiteral("VeskCustom_Other");
    return s_node;
}

// Lists the names the full reader should read first: the favourites this camera has, then
// categories and features from the top of the tree until the count is reached. Empty when there is
// no root or no view.
QStringList VeskFeatureTree::firstShownNames() const
{
    // Rows are at least this high; a page shows no more of them than fit.
    constexpr int kLowestRow = 16;
    constexpr int kMinimumRows = 64;
    QStringList names;
    if (!m_pRootItem || !m_pTreeView)
        return names;
    // A view 1600 pixels high gives 1600 / 16 = 100 names. One of 480 pixels would give 30, which
    // is raised to 64; this also covers a view that has no real height yet.
    const int count = qMax(kMinimumRows, m_pTreeView->viewport()->height() / kLowestRow);
    // The favourites first: the tree opens on them.
    for (const auto& entry : COMMONINTERFACE::GetFavoritesFeatureMap()) {
        // The favourites map is not tied to this camera, so names without a row here are left out.
        if (m_mapAllItems.contains(entry.first))
            names.append(entry.first);
    }
    // Then depth first, in row order: the rows as they stand with their
    // categories open.
    std::vector<const VeskPropertyTreeItem*> stack;
    const QList<VeskPropertyTreeItem*>& top = m_pRootItem->children();
    // Pushed in reverse because the stack gives back the last one first: children a, b, c go on as
    // c, b, a, and a is taken first. The children below are treated the same way.
    for (auto it = top.crbegin(); it != top.crend(); ++it)
        stack.push_back(*it);
    while (!stack.empty() && names.size() < count) {
        const VeskPropertyTreeItem* item = stack.back();
        stack.pop_back();
        // The favourites group is neither type, so its own name is not listed.
        if (item->itemType() == VeskPropertyTreeItem::ItemType_Category
            || item->itemType() == VeskPropertyTreeItem::ItemType_Feature)
            names.append(item->value()->m_strNodeName);
        const QList<VeskPropertyTreeItem*>& children = item->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack.push_back(*it);
    }
    return names;
}

// ---- look-ups ------------------------------------------------------------------

bool VeskFeatureTree::isInitialized(long)
{
    // The id is ignored, as the page serves one camera. The favourites group counts as a child, so
    // this is true after any completed build, even one without features.
    return m_pRootItem && m_pRootItem->childCount() > 0;
}

// Gives the row made last when a name has several, and null for an unknown name or when there is
// no view.
VeskPropertyTreeItem* VeskFeatureTree::propertyItemByName(const QString& name)
{
    if (!m_pTreeView)
        return nullptr;
    return m_mapAllItems.value(name, nullptr);
}

VeskPropertyTreeItem* VeskFeatureTree::favoriteItemByName(const QString& nodeName)
{
    return m_mapFavoriteItems.value(nodeName, nullptr);
}

// The task is looked up on each call and not kept, so a task that has gone gives an empty name.
QString VeskFeatureTree::GetCurCameraName() const
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(m_lCameraID, false, false) : nullptr;
    return task ? task->_GetCameraName() : QString();
}

void VeskFeatureTree::ClearTreeViewInfo()
{
    if (m_pTreeView)
        m_pTreeView->clearDelegateInfo();
}

// This and the look-ups below answer from m_index, which buildFromDocument fills. detachItems does
// not empty it, so they do not depend on the rows being there.
bool VeskFeatureTree::GetDomElementNode(const QString& name, QDomElement& out) const
{
    return m_index.GetDomElementNode(name, out);
}

QStringList VeskFeatureTree::GetFeatureInvalidatorList(const QString& name) const
{
    return m_index.GetFeatureInvalidatorList(name);
}

bool VeskFeatureTree::IsFeatureInQList(const QString& name, const QStringList& list) const
{
    return m_index.IsFeatureInQList(name, list);
}

QStringList VeskFeatureTree::GetFeaturesNameByPValue(const QString& node) const
{
    return m_index.GetFeaturesNameByPValue(node);
}

bool VeskFeatureTree::GetFeatureInPair(const QString& name, QString& partner) const
{
    return m_index.GetFeatureInPair(name, partner);
}

QStringList VeskFeatureTree::GetFeaturesHaveSamePVariable(const QString& name) const
{
    return m_index.GetFeaturesHaveSamePVariable(name);
}

QStringList VeskFeatureTree::GetFeaturePVariableList(const QString& name) const
{
    return m_index.GetFeaturePVariableList(name);
}

bool VeskFeatureTree::GetFeaturePSelectedList(const QString& name, QStringList& out) const
{
    return m_index.GetFeaturePSelectedList(name, out);
}

// ---- removing the camera's items --------------------------------------------

void VeskFeatureTree::detachItems()
{
    // The readers hold copies of the item table and may be reading an item:
    // they stop first, and forget the items before any of them goes.
    if (m_pChangeReader)
        m_pChangeReader->StopThread(true, true);
    if (m_pFullReader)
        m_pFullReader->StopThread(true, true);
    if (m_pChangeReader)
        m_pChangeReader->clearItemMap();
    if (m_pFullReader)
        m_pFullReader->clearItemMap();
    // Both timers serve the rows, so they stop before the rows are let go. OnCameraOpen starts the
    // first of them again.
    if (m_pTimerNoCache)
        m_pTimerNoCache->stop();
    if (m_pTimerInvalidator)
        m_pTimerInvalidator->stop();
    if (m_pTreeView) {
        m_pTreeView->resetData(-1, nullptr);
        // Nothing is due any more; a new build starts its own first read.
        m_pTreeView->setEditorsDeferred(false);
    }
    // The tables and the context item hold plain pointers. Nothing is deleted here, but
    // removeCameraID deletes the root right afterwards, and a pointer left in one of them would
    // then dangle.
    m_mapAllItems.clear();
    m_mapTwinItems.clear();
    m_mapFavoriteItems.clear();
    m_pContextItem = nullptr;
}

// Undoes OnCameraOpen, so that the tree can be built again. The id is ignored, as in
// isInitialized. detachItems has to come before the delete, because until then the readers and the
// view still refer to the rows.
void VeskFeatureTree::removeCameraID(long)
{
    m_writer.releaseFlatFieldTool();
    detachItems();
    VeskPropertyTreeItem* root = m_pRootItem;
    // The member is cleared before the delete, so code that runs while the items are destroyed
    // finds no root. With no tree built, the delete gets a null pointer and does nothing.
    m_pRootItem = nullptr;
    delete root;
}

// ---- writing ----------------------------------------------------------------

bool VeskFeatureTree::setFeatureValue(const QString& tagName, const QString& nodeName, const QVariant& value)
{
    return m_writer.setFeatureValue(tagName, nodeName, value);
}

unsigned VeskFeatureTree::setFeatureValue(VeskPropertyTreeItem* item, const QVariant& value, bool updateItem)
{
    return m_writer.setFeatureValue(item, value, updateItem);
}

// Stops three of the page's four timers; the auto trigger timer keeps running. Stopping an idle
// timer has no effect, so this may be called at any time and repeatedly.
void VeskFeatureTree::writerStopTimers()
{
    for (QTimer* timer : { m_pTimerInvalidator, m_pTimerNoCache, m_pTimerRefresh }) {
        if (timer)
            timer->stop();
    }
}

// The list goes to the change reader only; the full reader is not told of it.
void VeskFeatureTree::writerDisableUpdate(const QStringList& names)
{
    if (m_pChangeReader)
        m_pChangeReader->SetDisableUpdateList(names);
}
