/*
 * Turns clicks, expansions and visibility notices into page switches, group-visible flags and
 * hidden rows. A choice ends up in OnChangedIndex, whether it comes from a click, an expansion, a
 * show event or the constructor, and m_mapGroupRow brings a page back to its last group. Leaf
 * notices go through SigChildVisibleChanged to OnChildVisibleChanged, which updates the group's
 * row first and its page's row after it. Match counts are compared with what the delegate last
 * painted, so only rows that differ are redrawn.
 */
#include "CFeatureGroupTreeView.h"

#include "CFeatureGroupDelegate.h"
#include "CFeatureGroupModel.h"

#include <VeskPropertyTreeItem.h>

#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/Custom.h>

#include <QHeaderView>
#include <QShowEvent>
#include <QTimer>

#include <functional>

namespace {

// Deeper than any GenICam category nesting; only a damaged tree gets there.
constexpr int kMaxDepth = 1000;

using Item = VeskPropertyTreeItem;

} // namespace

CFeatureGroupTreeView::CFeatureGroupTreeView(const QList<Item*>& roots, long cameraId, QWidget* parent)
    : QTreeView(parent)
    , m_lCameraID(cameraId)
{
    // Needed before a notice can arrive from another thread: a queued signal carries only argument
    // types that Qt's meta-type system knows.
    qRegisterMetaType<VeskPropertyTreeItem*>("VeskPropertyTreeItem*");
    for (Item* root : roots) {
        if (root)
            m_roots.append(root);
    }
    // The view owns its model: the model hangs the roots under its hidden
    // root, which must not outlive the view that shows them.
    m_pModel = new CFeatureGroupModel(m_roots, this);
    m_pDelegate = new CFeatureGroupDelegate(this);
    setModel(m_pModel);
    setItemDelegate(m_pDelegate);

    setObjectName(QStringLiteral("FeatureTree"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFrameShape(QFrame::NoFrame);
    // Every row is one line of text: the view need not measure each row it
    // lays out or paints, which a search repaints at every keystroke.
    setUniformRowHeights(true);
    applySkinStyleSheet();
    // No context menu: the requests go nowhere.
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->hide();

    // Runs before the connections below, so expand does not also call OnExpanded; the choice is
    // made by hand instead. Nobody outside can be connected to SigTabChanged during construction;
    // showEvent repeats the choice later.
    const QModelIndex first = m_pModel->index(0, 0);
    if (first.isValid()) {
        expand(first);
        const QModelIndex group = m_pModel->index(0, 0, first);
        if (group.isValid()) {
            setCurrentIndex(group);
            OnChangedIndex(group);
        }
    }

    connect(this, &QTreeView::expanded, this, &CFeatureGroupTreeView::OnExpanded);
    connect(this, &QAbstractItemView::clicked, this, &CFeatureGroupTreeView::OnChangedIndex);
    connect(this, &CFeatureGroupTreeView::SigChildVisibleChanged, this,
        &CFeatureGroupTreeView::OnChildVisibleChanged);

    for (Item* root : qAsConst(m_roots))
        RegisterView(root, false);

    for (int j = 0; j < m_roots.size(); ++j) {
        Item* root = m_roots.at(j);
        m_mapGroupRow.insert(j, 0);
        const QModelIndex rootIndex = m_pModel->index(j, 0);
        for (int k = 0; k < root->childCount(); ++k) {
            Item* group = root->child(k);
            // The favourites row is left shown. Since ResetRootVisible looks at the rows' hidden
            // state, a page with such a row counts as having something to show.
            if (!group || group->itemType() == Item::ItemType_Favorites)
                continue;
            setRowHidden(k, rootIndex, !group->visible());
        }
        ResetRootVisible(root, j);
    }
}

CFeatureGroupTreeView::~CFeatureGroupTreeView()
{
    for (Item* root : qAsConst(m_roots)) {
        // A page may have deleted its root before the view goes, so only live roots are walked.
        if (Item::isLiveItem(root))
            RegisterView(root, true);
    }
}

// Walks down to the items without children and registers on, or leaves, just those; an item that
// has no children is its own leaf. The depth limit keeps a tree that loops back on itself from
// recursing until the stack overflows.
void CFeatureGroupTreeView::RegisterView(Item* item, bool remove)
{
    std::function<void(Item*, int)> walk = [&](Item* at, int depth) {
        if (!at || depth > kMaxDepth)
            return;
        if (at->childCount() == 0) {
            if (remove)
                at->removeView(this);
            else
                at->registerView(this);
            return;
        }
        for (Item* child : at->children())
            walk(child, depth + 1);
    };
    walk(item, 0);
}

Item* CFeatureGroupTreeView::groupItem(const QModelIndex& root, int row) const
{
    return m_pModel->itemFromIndex(m_pModel->index(row, 0, root));
}

void CFeatureGroupTreeView::OnChangedIndex(const QModelIndex& index)
{
    if (!index.isValid() || index.model() != m_pModel)
        return;
    QModelIndex root;
    QModelIndex group;
    // A group is taken as it is and remembered for its page. A page is resolved to its remembered
    // group: if page 2 last had group row 3, a click on page 2 makes row 3 current again.
    if (index.parent().isValid()) {
        root = index.parent();
        group = index;
        m_mapGroupRow.insert(root.row(), index.row());
    } else {
        root = index;
        const int row = m_mapGroupRow.value(root.row(), 0);
        m_mapGroupRow.insert(root.row(), row);
        group = m_pModel->index(row, 0, root);
        if (group.isValid())
            setCurrentIndex(group);
    }
    // Sent before the group check, so a page without groups can still be opened.
    emit SigTabChanged(root.row());
    if (!group.isValid())
        return;
    const int groups = m_pModel->rowCount(root);
    // Works on the chosen page alone: one group gets the flag, its siblings lose it, and the
    // groups of other pages keep what they had.
    for (int row = 0; row < groups; ++row) {
        Item* item = groupItem(root, row);
        if (!item)
            continue;
        if (row == group.row()) {
            SetItemGroupVisible(item, true);
            item->setExpanded(true, m_lCameraID);
        } else {
            SetItemGroupVisible(item, false);
        }
    }
}

void CFeatureGroupTreeView::SetItemGroupVisible(Item* pItem, bool bVisible)
{
    std::function<void(Item*, int)> walk = [&](Item* item, int depth) {
        if (!item || depth > kMaxDepth)
            return;
        {
            // The readers combine the flag with what they write.
            VeskItemDataLocker lock(item);
            item->setGroupVisible(bVisible, m_lCameraID);
        }
        // The parent's lock is released before its children are visited, so this walk holds one
        // item lock at a time.
        for (Item* child : item->children())
            walk(child, depth + 1);
    };
    walk(pItem, 0);
}

// Keeps a single page open. Collapsing the others emits collapsed, not expanded, so the slot does
// not call itself through that loop.
void CFeatureGroupTreeView::OnExpanded(const QModelIndex& index)
{
    if (!index.isValid() || index.parent().isValid())
        return;
    const int rows = m_pModel->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (row != index.row())
            collapse(m_pModel->index(row, 0));
    }
    const int groupRow = m_mapGroupRow.value(index.row(), 0);
    m_mapGroupRow.insert(index.row(), groupRow);
    const QModelIndex group = m_pModel->index(groupRow, 0, index);
    if (group.isValid()) {
        setCurrentIndex(group);
        OnChangedIndex(group);
    }
}

void CFeatureGroupTreeView::showEvent(QShowEvent* event)
{
    // Choosing the current row again sends the page signal and sets the group flags anew each time
    // the view appears.
    QTreeView::showEvent(event);
    const QModelIndex current = currentIndex();
    if (current.isValid())
        OnChangedIndex(current);
}

void CFeatureGroupTreeView::itemVisibleChanged(long cameraId, Item* item, bool)
{
    // Reads only the camera number, which is set at construction, because the caller may be on a
    // reader's thread.
    if (cameraId == m_lCameraID)
        emit SigChildVisibleChanged(item);
}

void CFeatureGroupTreeView::OnChildVisibleChanged(Item* pItem)
{
    // The notice may have waited in the queue while its item went.
    if (!Item::isLiveItem(pItem))
        return;
    // An item can have a different parent for each kind of tree, so each kind is climbed on its
    // own. The variable group trails parent by one step: for leaf, category, group, root the loop
    // stops with parent at the root and group just below it. An item directly under a root is its
    // own group.
    for (int kind = Item::ParentType_FeatureTree; kind <= Item::ParentType_ImageProcessing; ++kind) {
        const auto type = Item::ParentType(kind);
        Item* group = pItem;
        Item* parent = pItem->parent(type);
        for (int depth = 0; parent && parent->itemType() != Item::ItemType_Root && depth <= kMaxDepth;
             ++depth) {
            group = parent;
            parent = parent->parent(type);
        }
        if (!parent || parent->itemType() != Item::ItemType_Root)
            continue;
        const int row = group->indexInParent(type);
        if (row < 0 || group->itemType() == Item::ItemType_Favorites)
            continue;
        const int rootRow = m_roots.indexOf(parent);
        if (rootRow < 0)
            continue;
        setRowHiddenIfChanged(row, m_pModel->index(rootRow, 0), !group->visible());
        // Comes after the group's row is set, because the page's state is worked out from the
        // hidden state of its rows.
        ResetRootVisible(parent, rootRow);
    }
    // A match that appeared or went changes its group's count. A search or
    // a full read sends a notice per feature: the rows are checked once
    // after them.
    if (!m_bCountCheckPending) {
        m_bCountCheckPending = true;
        // The view is the timer's context, so the call is dropped if the view is destroyed first.
        QTimer::singleShot(0, this, [this] {
            m_bCountCheckPending = false;
            updateChangedCounts();
        });
    }
}

void CFeatureGroupTreeView::setRowHiddenIfChanged(int row, const QModelIndex& parent, bool hide)
{
    // Qt lays every row out again and repaints the whole view at each call,
    // even when nothing changes; a search notifies per feature.
    if (isRowHidden(row, parent) != hide)
        setRowHidden(row, parent, hide);
}

void CFeatureGroupTreeView::ResetRootVisible(Item* pRootItem, int nRow)
{
    if (nRow == kTemperatureRow || !pRootItem)
        return;
    const QModelIndex rootIndex = m_pModel->index(nRow, 0);
    if (!rootIndex.isValid())
        return;
    // One shown row is enough to keep the page. A page without groups never enters the loop and is
    // hidden.
    bool allHidden = true;
    const int groups = m_pModel->rowCount(rootIndex);
    for (int row = 0; row < groups && allHidden; ++row)
        allHidden = isRowHidden(row, rootIndex);
    setRowHiddenIfChanged(nRow, QModelIndex(), allHidden);
}

void CFeatureGroupTreeView::SetSearchText(const QString& text)
{
    std::function<void(Item*, int)> walk = [&](Item* item, int depth) {
        if (!item || depth > kMaxDepth)
            return;
        // Children go first, so when a parent takes the text, everything below it already holds
        // the new one.
        for (Item* child : item->children())
            walk(child, depth + 1);
        item->setSearchText(text, m_lCameraID);
    };
    // The roots are the pages themselves, never a row a search could hide.
    for (Item* root : qAsConst(m_roots)) {
        for (Item* group : root->children())
            walk(group, 1);
    }
    updateChangedCounts();
}

void CFeatureGroupTreeView::updateChangedCounts()
{
    // Only a row's count and the room its text leaves for it change; the
    // rows whose count stays are not painted again at each keystroke.
    const int width = viewport()->width();
    for (int rootRow = 0; rootRow < m_pModel->rowCount(); ++rootRow) {
        const QModelIndex root = m_pModel->index(rootRow, 0);
        const int groups = m_pModel->rowCount(root);
        for (int row = 0; row < groups; ++row) {
            const QModelIndex index = m_pModel->index(row, 0, root);
            Item* group = m_pModel->itemFromIndex(index);
            const int painted = group ? m_pDelegate->paintedCount(group) : -1;
            // A row never painted needs no update, since its first paint reads the current count.
            // A row painted with 3 is skipped while the count is 3 and redrawn when it drops to 0.
            if (painted < 0 || painted == group->searchChildCount())
                continue;
            const QRect rect = visualRect(index);
            // The strip starts at 0 and not at the row's own left edge, because the delegate draws
            // groups shifted to the left of that edge.
            if (rect.isValid())
                viewport()->update(QRect(0, rect.top(), width, rect.height()));
        }
    }
}

void CFeatureGroupTreeView::customEvent(QEvent* event)
{
    if (event && event->type() == ChangeSkinEvent::EventType)
        applySkinStyleSheet();
    QTreeView::customEvent(event);
}

void CFeatureGroupTreeView::applySkinStyleSheet()
{
    setStyleSheet(Custom::styleSheet(Custom::CustomTreeWidget) + Custom::styleSheet(Custom::CustomScrollBar));
}
