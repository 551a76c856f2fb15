#include "VeskFeatureTreeView.h"

#include "CTreeItemValue.h"
#include "IVeskFeatureWidget.h"
#include "VeskFeatureScrollBar.h"
#include "VeskPropertyTreeDelegate.h"
#include "VeskPropertyTreeModel.h"

#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomDoubleSpinBox.h>
#include <skinkit/CustomSpinBox64.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QThread>
#include <QWheelEvent>

#include <functional>

namespace {

constexpr int kMaxDepth = 1000;

bool isTwoSwitchRow(const VeskPropertyTreeItem* item)
{
    const QString tag = item->tagName();
    return tag == QLatin1String("CustomTagNameWatermark") || tag == QLatin1String("CustomTagNameEvent");
}

bool isColourMatrixRow(const VeskPropertyTreeItem* item)
{
    return item->tagName() == QLatin1String("CustomTagNameCCM");
}

} // namespace

VeskFeatureTreeView::VeskFeatureTreeView(VeskPropertyTreeItem::ParentType kind, IVeskFeatureWidget* page)
    : QTreeView(page)
    , CustomQssHelper(this)
    , m_eParentType(kind)
    , m_pPage(page)
{
    qRegisterMetaType<VeskPropertyTreeItem*>("VeskPropertyTreeItem*");
    setObjectName(QStringLiteral("FeatureTree"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBar(new VeskFeatureScrollBar(this));
    applySkinStyleSheet();
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Values are edited in the persistent editors of the row delegate only;
    // Qt's own editors would write whatever text they hold.
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_pModel = new VeskPropertyTreeModel(kind, this);
    m_pModel->resetCamearID(-1);
    m_pModel->bindingFeatureWidget(page);
    setModel(m_pModel);
    header()->setSectionResizeMode(QHeaderView::Stretch);
    header()->hide();

    // Automatic connections: a notice raised on a reader thread is queued
    // to the GUI thread, one raised there runs at once.
    connect(this, &VeskFeatureTreeView::sigUpdateEditorData, this, &VeskFeatureTreeView::onUpdateEditorData);
    connect(this, &VeskFeatureTreeView::sigSetItemVisible, this, &VeskFeatureTreeView::onSetItemVisible);
    connect(this, &VeskFeatureTreeView::sigSetItemExpended, this, &VeskFeatureTreeView::onSetItemExpended);
    connect(
        this, &VeskFeatureTreeView::sigUpdateSpecialInfo, this, &VeskFeatureTreeView::onUpdateSpecialInfo);
    connect(this, &QTreeView::expanded, this, &VeskFeatureTreeView::OnSigExpanded);
    m_flushTimer.setSingleShot(true);
    connect(&m_flushTimer, &QTimer::timeout, this, [this] { flushValueNotices(false); });
    connect(this, &QTreeView::collapsed, this, &VeskFeatureTreeView::OnSigCollapsed);
    m_editorTimer.setSingleShot(true);
    connect(&m_editorTimer, &QTimer::timeout, this, [this] { openEditorsInView(true); });
    m_editorIdleTimer.setSingleShot(true);
    connect(&m_editorIdleTimer, &QTimer::timeout, this, [this] {
        // A read that has told nothing for a while leaves the time to the
        // editors.
        if (hasPendingNotices() || (m_lastSlice.isValid() && m_lastSlice.elapsed() < kEditorIdleMs))
            m_editorIdleTimer.start(kEditorIdleMs);
        else
            openEditorsInView(true);
    });
}

VeskFeatureTreeView::~VeskFeatureTreeView() = default;

void VeskFeatureTreeView::resetData(long cameraId, VeskPropertyTreeItem* root)
{
    m_lCameraID = cameraId;
    m_pRootItem = root;
    setCurMoveItem(nullptr);
    // A reset closes every editor; the page asks for them again.
    m_pendingEditors.clear();
    m_pModel->resetCamearID(cameraId);
    m_pModel->updateData(root);
}

void VeskFeatureTreeView::clearModelInfo()
{
    if (!m_pRootItem || !m_pModel)
        return;
    // The view lets go of the rows before they are deleted.
    setCurMoveItem(nullptr);
    m_pendingEditors.clear();
    m_nameWidths.clear();
    m_pModel->updateData(nullptr);
    m_pRootItem->clear();
    m_pModel->updateData(m_pRootItem);
}

void VeskFeatureTreeView::clearDelegateInfo()
{
    if (auto* delegate = qobject_cast<VeskPropertyTreeDelegate*>(m_pDelegate))
        delegate->clearInfo();
}

void VeskFeatureTreeView::setIsCanEdit(bool editable)
{
    m_bCanEdit = editable;
    if (auto* delegate = qobject_cast<VeskPropertyTreeDelegate*>(m_pDelegate))
        delegate->setIsCanEdit(editable);
}

void VeskFeatureTreeView::setDisableScroll()
{
    m_bDisableScroll = true;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void VeskFeatureTreeView::setRowDelegate(QAbstractItemDelegate* delegate)
{
    m_pDelegate = delegate;
    setItemDelegate(delegate);
    if (auto* row = qobject_cast<VeskPropertyTreeDelegate*>(delegate)) {
        row->setIsCanEdit(m_bCanEdit);
        row->setCurMoveItem(m_pCurMoveItem);
    }
}

VeskPropertyTreeItem* VeskFeatureTreeView::itemAt(const QModelIndex& index) const
{
    return m_pModel ? m_pModel->itemFromIndex(index) : nullptr;
}

void VeskFeatureTreeView::showRow(const QModelIndex& index, bool shown)
{
    if (index.isValid() && isRowHidden(index.row(), index.parent()) == shown)
        setRowHidden(index.row(), index.parent(), !shown);
}

void VeskFeatureTreeView::updateRowsVisible(VeskPropertyTreeItem* item, bool parentVisible)
{
    std::function<void(VeskPropertyTreeItem*, bool, int)> walk
        = [&](VeskPropertyTreeItem* it, bool parentShown, int depth) {
              if (!it || depth > kMaxDepth)
                  return;
              const bool shown = m_eParentType == VeskPropertyTreeItem::ParentType_Temperature
                  ? it->visible()
                  : parentShown && it->visible() && it->groupVisible();
              for (VeskPropertyTreeItem* child : it->children())
                  walk(child, shown, depth + 1);
              if (it != m_pRootItem)
                  showRow(m_pModel->indexFromItem(it, 0), shown);
          };
    walk(item, parentVisible, 0);
}

void VeskFeatureTreeView::doParentItemVisible(VeskPropertyTreeItem* item)
{
    for (int depth = 0; item && m_pModel && item != m_pRootItem && depth <= kMaxDepth; ++depth) {
        const QModelIndex index = m_pModel->indexFromItem(item, 0);
        if (!index.isValid())
            return;
        bool anyShown = false;
        const int rows = m_pModel->rowCount(index);
        for (int row = 0; row < rows && !anyShown; ++row)
            anyShown = !isRowHidden(row, index);
        showRow(index, anyShown);
        item = item->parent(m_eParentType);
    }
}

void VeskFeatureTreeView::openRowEditors(VeskPropertyTreeItem* item, bool reopen)
{
    const QModelIndex value = m_pModel->indexFromItem(item, 1);
    if (!value.isValid())
        return;
    if (reopen)
        closePersistentEditor(value);
    openPersistentEditor(value);
    clearSelectText(value);
    if (isTwoSwitchRow(item))
        openPersistentEditor(m_pModel->indexFromItem(item, 0));
}

void VeskFeatureTreeView::openPersistentEdit(VeskPropertyTreeItem* item, bool reopen)
{
    // Without the row delegate there is no editor to open.
    if (!item || !m_pDelegate)
        return;
    // The rows of the subtree, children before their parent.
    std::vector<VeskPropertyTreeItem*> rows;
    std::function<void(VeskPropertyTreeItem*, int)> walk = [&](VeskPropertyTreeItem* it, int depth) {
        if (!it || depth > kMaxDepth)
            return;
        for (VeskPropertyTreeItem* child : it->children())
            walk(child, depth + 1);
        if (it != m_pRootItem)
            rows.push_back(it);
    };
    walk(item, 0);
    // A view out of sight in a shown window (a page of the panel not shown)
    // makes them once it is shown.
    const bool outOfSight = !isVisible() && window()->isVisible();
    if (int(rows.size()) <= kEagerEditorRows && !outOfSight) {
        for (VeskPropertyTreeItem* row : rows)
            openRowEditors(row, reopen);
        return;
    }
    for (VeskPropertyTreeItem* row : rows) {
        // A row shown before keeps its editor, made again when asked.
        if (reopen && indexWidget(m_pModel->indexFromItem(row, 1)))
            openRowEditors(row, true);
        else
            m_pendingEditors.insert(row);
    }
    openEditorsInView();
}

QList<QModelIndex> VeskFeatureTreeView::rowsInView() const
{
    QList<QModelIndex> rows;
    const int height = viewport()->height();
    for (QModelIndex row = indexAt(QPoint(1, 1)); row.isValid(); row = indexBelow(row)) {
        if (visualRect(row).top() >= height)
            break;
        rows.append(row);
    }
    return rows;
}

void VeskFeatureTreeView::openEditorsInView(bool withinSlice)
{
    if (withinSlice && m_bEndDeferral && (m_pendingEditors.isEmpty() || !isVisible())) {
        m_bEndDeferral = false;
        m_bDeferEditors = false;
    }
    if (m_bOpeningEditors || m_pendingEditors.isEmpty() || !m_pModel || !m_pDelegate || !isVisible())
        return;
    // Deferred: the rows are painted first, and the slices follow.
    if (m_bDeferEditors && !withinSlice)
        return;
    m_bOpeningEditors = true;
    // The rows as they will be painted.
    executeDelayedItemsLayout();
    QElapsedTimer slice;
    slice.start();
    bool left = false;
    bool made = false;
    for (const QModelIndex& row : rowsInView()) {
        VeskPropertyTreeItem* item = itemAt(row);
        if (!item || !m_pendingEditors.contains(item))
            continue;
        // The values read come first: while the read is deferring the
        // editors, a slice gives way to waiting notices; once the rows in
        // view are read, their editors take whole slices.
        const bool giveWay = !m_bEndDeferral && made && hasPendingNotices();
        if (withinSlice && (slice.elapsed() >= kEditorSliceMs || giveWay)) {
            left = true;
            break;
        }
        m_pendingEditors.remove(item);
        openRowEditors(item, false);
        made = true;
    }
    m_bOpeningEditors = false;
    if (left) {
        m_editorTimer.start(0);
    } else if (withinSlice && m_bEndDeferral) {
        m_bEndDeferral = false;
        m_bDeferEditors = false;
    }
}

bool VeskFeatureTreeView::hasEditorsDueInView() const
{
    if (m_pendingEditors.isEmpty() || !isVisible())
        return false;
    for (const QModelIndex& row : rowsInView()) {
        if (m_pendingEditors.contains(itemAt(row)))
            return true;
    }
    return false;
}

void VeskFeatureTreeView::setEditorsDeferred(bool deferred)
{
    m_bEndDeferral = false;
    if (m_bDeferEditors == deferred)
        return;
    if (!deferred && hasEditorsDueInView()) {
        // The rows in view keep their slices, the first one now; later rows
        // get editors at once.
        m_bEndDeferral = true;
        openEditorsInView(true);
        if (m_bEndDeferral && !m_editorTimer.isActive())
            m_editorTimer.start(0);
        return;
    }
    m_bDeferEditors = deferred;
    m_editorTimer.stop();
    m_editorIdleTimer.stop();
}

void VeskFeatureTreeView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // The rows just painted show their values; their editors follow once
    // the read has ended, or while it has nothing to tell for a while.
    if (m_bDeferEditors && !m_pendingEditors.isEmpty() && !m_editorTimer.isActive()) {
        if (m_bEndDeferral)
            m_editorTimer.start(0);
        else if (!m_editorIdleTimer.isActive())
            m_editorIdleTimer.start(kEditorIdleMs);
    }
}

bool VeskFeatureTreeView::pressMakesEditor(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_pendingEditors.isEmpty() || !m_pDelegate)
        return false;
    const QModelIndex index = indexAt(event->pos());
    VeskPropertyTreeItem* item = itemAt(index);
    if (!item || !m_pendingEditors.remove(item))
        return false;
    openRowEditors(item, false);
    QWidget* target = viewport()->childAt(event->pos());
    if (!target)
        return false;
    // Given the focus as a click would have given it.
    for (QWidget* w = target; w && w != viewport(); w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
    }
    m_pPressTarget = target;
    return forwardToPressTarget(event);
}

bool VeskFeatureTreeView::forwardToPressTarget(QMouseEvent* event)
{
    QWidget* target = m_pPressTarget.data();
    if (!target)
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        m_pPressTarget = nullptr;
    const QPoint local = target->mapFrom(viewport(), event->pos());
    QMouseEvent forwarded(event->type(), local, event->windowPos(), event->screenPos(), event->button(),
        event->buttons(), event->modifiers(), event->source());
    QApplication::sendEvent(target, &forwarded);
    return true;
}

void VeskFeatureTreeView::clearSelectText(const QModelIndex& index)
{
    QWidget* editor = indexWidget(index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->deselect();
    else if (auto* spin = qobject_cast<CustomDoubleSpinBox*>(editor))
        spin->cInterLineEdit()->deselect();
    else if (auto* spin64 = qobject_cast<CustomSpinBox64*>(editor))
        spin64->interLineEdit()->deselect();
}

void VeskFeatureTreeView::updateAllEditorData()
{
    updateEditorData();
    viewport()->update();
}

int VeskFeatureTreeView::getVisibleHeight() const
{
    if (!m_pRootItem || !m_pModel)
        return 0;
    int height = 0;
    std::function<void(const VeskPropertyTreeItem*, int)> walk
        = [&](const VeskPropertyTreeItem* item, int depth) {
              if (depth > kMaxDepth)
                  return;
              for (VeskPropertyTreeItem* child : item->children()) {
                  const QModelIndex index = m_pModel->indexFromItem(child, 0);
                  if (!index.isValid())
                      continue;
                  if (!isRowHidden(index.row(), index.parent())) {
                      if (isColourMatrixRow(child))
                          height += kColourMatrixRowHeight;
                      else if (child->parent(m_eParentType) != m_pRootItem)
                          height += kRowHeight;
                  }
                  // A hidden row that is expanded still counts its children.
                  if (isExpanded(index))
                      walk(child, depth + 1);
              }
          };
    walk(m_pRootItem, 0);
    return height;
}

bool VeskFeatureTreeView::acceptsNotice(long cameraId, VeskPropertyTreeItem* item) const
{
    return item && cameraId != -1 && cameraId == m_lCameraID && m_pModel && m_pPage
        && m_pPage->isShownItem(item);
}

bool VeskFeatureTreeView::acceptsWatchedNotice(long cameraId, VeskPropertyTreeItem* item) const
{
    // Liveness first: the page looks at the item.
    return item && cameraId != -1 && cameraId == m_lCameraID && m_pPage
        && VeskPropertyTreeItem::isLiveItem(item) && m_pPage->watchesItem(item);
}

void VeskFeatureTreeView::itemVisibleChanged(long cameraId, VeskPropertyTreeItem* item, bool visible)
{
    if (m_bForbidUpdate)
        return;
    if (QThread::currentThread() == thread())
        emit sigSetItemVisible(cameraId, item, visible);
    else
        gatherNotice({ cameraId, item, 0, false, true, visible });
}

void VeskFeatureTreeView::itemExpanded(long cameraId, VeskPropertyTreeItem* item, bool expanded)
{
    if (!m_bForbidUpdate)
        emit sigSetItemExpended(cameraId, item, expanded);
}

void VeskFeatureTreeView::itemValueChanged(
    long cameraId, VeskPropertyTreeItem* item, int type, bool needRecreateEditor)
{
    if (m_bForbidUpdate)
        return;
    if (QThread::currentThread() == thread())
        emit sigUpdateEditorData(cameraId, item, type, needRecreateEditor);
    else
        gatherNotice({ cameraId, item, type, needRecreateEditor });
}

void VeskFeatureTreeView::gatherNotice(const ValueNotice& notice)
{
    // Carried out with its neighbours on the GUI thread.
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_noticeMutex);
        m_incomingNotices.push_back(notice);
        post = !m_bFlushPosted;
        m_bFlushPosted = true;
    }
    if (post)
        QMetaObject::invokeMethod(this, "scheduleFlush", Qt::QueuedConnection);
}

bool VeskFeatureTreeView::hasPendingNotices() const
{
    if (m_nTakenDone < m_takenNotices.size())
        return true;
    std::lock_guard<std::mutex> lock(m_noticeMutex);
    return !m_incomingNotices.empty();
}

void VeskFeatureTreeView::scheduleFlush()
{
    // The GUI thread stays free for longer than the last slice took, up to
    // kNoticeGapMs: a short slice of a small camera's read is followed
    // soon, a full one of a large camera's waits the whole gap.
    const qint64 gap = qMin<qint64>(kNoticeGapMs, m_nLastSliceMs * 3 / 2 + 1);
    const qint64 since = m_lastSlice.isValid() ? m_lastSlice.elapsed() : gap;
    if (!m_bLastSliceFull || since >= gap)
        flushValueNotices(false);
    else if (!m_flushTimer.isActive())
        m_flushTimer.start(int(gap - since));
}

void VeskFeatureTreeView::flushValueNotices(bool all)
{
    m_flushTimer.stop();
    std::vector<ValueNotice> incoming;
    {
        std::lock_guard<std::mutex> lock(m_noticeMutex);
        incoming.swap(m_incomingNotices);
        m_bFlushPosted = false;
    }
    // One entry per item: a later notice adds to the earlier one.
    for (const ValueNotice& notice : incoming) {
        const quintptr key = quintptr(notice.item) | quintptr(notice.visibility);
        auto found = m_takenIndex.constFind(key);
        if (found != m_takenIndex.constEnd() && *found >= m_nTakenDone) {
            ValueNotice& taken = m_takenNotices[*found];
            taken.recreate = taken.recreate || notice.recreate;
            if (taken.type == 1)
                taken.type = notice.type;
            taken.cameraId = notice.cameraId;
            // The last visibility told is the one that holds.
            taken.visible = notice.visible;
            continue;
        }
        m_takenIndex.insert(key, m_takenNotices.size());
        m_takenNotices.push_back(notice);
    }
    QElapsedTimer slice;
    slice.start();
    bool any = false;
    // Only the names of rows in view are repainted: a repaint of the whole
    // viewport paints every editor in it again.
    QSet<const VeskPropertyTreeItem*> shown;
    if (m_nTakenDone < m_takenNotices.size() && isVisible()) {
        const int height = viewport()->height();
        for (QModelIndex row = indexAt(QPoint(1, 1)); row.isValid(); row = indexBelow(row)) {
            if (visualRect(row).top() >= height)
                break;
            shown.insert(itemAt(row));
        }
    }
    int done = 0;
    // The names are repainted once, after the slice: a repaint of one row
    // asks for its place, which lays out again every row the slice has
    // hidden or shown so far.
    bool repaintNames = false;
    while (m_nTakenDone < m_takenNotices.size() && (all || !any || slice.elapsed() < kNoticeSliceMs)) {
        ++done;
        // Taken off the list first: the page's hook may raise notices.
        const ValueNotice notice = m_takenNotices[m_nTakenDone++];
        m_takenIndex.remove(quintptr(notice.item) | quintptr(notice.visibility));
        if (notice.visibility) {
            applyVisibleNotice(notice.cameraId, notice.item, notice.visible, &repaintNames, true);
        } else {
            repaintNames = repaintNames || shown.contains(notice.item);
            applyValueNotice(notice, true);
        }
        any = true;
    }
    if (any)
        fitNameColumn();
    if (repaintNames)
        viewport()->update(QRect(0, 0, qMax(0, nameColumnRight()), viewport()->height()));
    m_nLastSliceMs = slice.elapsed();
    m_lastSlice.start();
    m_bLastSliceFull = done >= kNoticeFloodCount || m_nTakenDone < m_takenNotices.size();
    if (m_nTakenDone >= m_takenNotices.size()) {
        m_takenNotices.clear();
        m_takenIndex.clear();
        m_nTakenDone = 0;
        return;
    }
    // The rest in a later slice, after what else waits on the GUI thread.
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_noticeMutex);
        post = !m_bFlushPosted;
        m_bFlushPosted = true;
    }
    if (post)
        QMetaObject::invokeMethod(this, "scheduleFlush", Qt::QueuedConnection);
}

void VeskFeatureTreeView::itemSpecialInfoChanged(long cameraId, VeskPropertyTreeItem* item, int special)
{
    if (!m_bForbidUpdate)
        emit sigUpdateSpecialInfo(cameraId, item, special);
}

void VeskFeatureTreeView::onUpdateEditorData(
    long lCameraID, VeskPropertyTreeItem* pItem, int nType, bool bNeedRecreateEditor)
{
    applyValueNotice({ lCameraID, pItem, nType, bNeedRecreateEditor }, false);
    // A value of another width may move the names' end; a view out of
    // sight fits its names when it is laid out to be shown.
    if (isVisible())
        fitNameColumn();
}

void VeskFeatureTreeView::applyValueNotice(const ValueNotice& notice, bool namesRepaintedLater)
{
    VeskPropertyTreeItem* item = notice.item;
    if (!acceptsNotice(notice.cameraId, item)) {
        if (notice.type != 1 && acceptsWatchedNotice(notice.cameraId, item))
            m_pPage->itemValueChanged(item);
        return;
    }
    if (m_pDelegate) {
        const QModelIndex name = m_pModel->indexFromItem(item, 0);
        const QModelIndex value = m_pModel->indexFromItem(item, 1);
        // A view out of sight paints every row once shown; asking for a
        // row's place would lay all of them out first.
        if (!namesRepaintedLater && isVisible())
            update(name);
        QWidget* editor = indexWidget(value);
        // A row whose editor is still to be made gets it filled from the
        // item when it comes into view.
        if (editor || !m_pendingEditors.contains(item)) {
            if (notice.recreate) {
                closePersistentEditor(value);
                openPersistentEditor(value);
                clearSelectText(value);
            } else {
                if (editor)
                    m_pDelegate->setEditorData(editor, value);
                if (isTwoSwitchRow(item)) {
                    if (QWidget* nameEditor = indexWidget(name))
                        m_pDelegate->setEditorData(nameEditor, name);
                }
            }
        }
    }
    if (notice.type != 1)
        m_pPage->itemValueChanged(item);
}

void VeskFeatureTreeView::onSetItemVisible(long lCameraID, VeskPropertyTreeItem* pItem, bool bVisible)
{
    applyVisibleNotice(lCameraID, pItem, bVisible);
}

void VeskFeatureTreeView::applyVisibleNotice(
    long lCameraID, VeskPropertyTreeItem* pItem, bool bVisible, bool* repaintLater, bool gathered)
{
    if (!acceptsNotice(lCameraID, pItem)) {
        if (acceptsWatchedNotice(lCameraID, pItem))
            m_pPage->itemVisibleStateChanged(pItem);
        return;
    }
    m_pPage->itemVisibleStateChanged(pItem);
    // The page may have rebuilt its rows in its hook.
    if (!m_pPage->isShownItem(pItem) || pItem->childCount() > 0)
        return;
    const QModelIndex index = m_pModel->indexFromItem(pItem, 0);
    if (!index.isValid())
        return;
    if (m_eParentType == VeskPropertyTreeItem::ParentType_Temperature)
        bVisible = pItem->visible();
    else if (gathered)
        bVisible = pItem->visible() && pItem->groupVisible() && pItem->searchMatched();
    if (isRowHidden(index.row(), index.parent()) == bVisible) {
        setRowHidden(index.row(), index.parent(), !bVisible);
        doParentItemVisible(pItem->parent(m_eParentType));
    } else if (bVisible) {
        // The highlighted name may have changed.
        if (repaintLater)
            *repaintLater = true;
        else
            update(index);
    }
}

void VeskFeatureTreeView::onSetItemExpended(long lCameraID, VeskPropertyTreeItem* pItem, bool bExpanded)
{
    if (!acceptsNotice(lCameraID, pItem))
        return;
    const QModelIndex index = m_pModel->indexFromItem(pItem, 0);
    if (index.isValid())
        setExpanded(index, bExpanded);
}

void VeskFeatureTreeView::onUpdateSpecialInfo(long lCameraID, VeskPropertyTreeItem* pItem, int nType)
{
    // A page learns of the chunk switch and event notices through items it
    // follows without showing them.
    if (!acceptsNotice(lCameraID, pItem) && !acceptsWatchedNotice(lCameraID, pItem))
        return;
    m_pPage->itemSpecialInfoChanged(pItem, nType);
}

void VeskFeatureTreeView::OnSigExpanded(const QModelIndex& index)
{
    if (VeskPropertyTreeItem* item = itemAt(index); item && m_pPage)
        m_pPage->itemExpandStateChanged(item, true);
}

void VeskFeatureTreeView::OnSigCollapsed(const QModelIndex& index)
{
    if (VeskPropertyTreeItem* item = itemAt(index); item && m_pPage)
        m_pPage->itemExpandStateChanged(item, false);
}

void VeskFeatureTreeView::updateGeometries()
{
    if (m_bDisableScroll)
        setFixedHeight(getVisibleHeight());
    QTreeView::updateGeometries();
    fitNameColumn();
    // Rows laid out anew (expanded, shown, hidden, inserted) may have come
    // into view.
    openEditorsInView();
}

void VeskFeatureTreeView::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    openEditorsInView();
}

void VeskFeatureTreeView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTreeView::scrollTo(index, hint);
    openEditorsInView();
    // The row asked for is about to be used, even while it is hidden.
    VeskPropertyTreeItem* item = itemAt(index);
    if (item && m_pDelegate && m_pendingEditors.remove(item))
        openRowEditors(item, false);
}

void VeskFeatureTreeView::showEvent(QShowEvent* event)
{
    QTreeView::showEvent(event);
    openEditorsInView();
}

void VeskFeatureTreeView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    openEditorsInView();
}

int VeskFeatureTreeView::nameColumnWidth(int longestName, int viewWidth, int valueRoom)
{
    // Values that fit the usual room leave the names at least half of a
    // narrow view; values that need more may take the names down to
    // kMinNameRoom.
    const int floor = valueRoom <= kValueRoom ? viewWidth / 2 : qMin(viewWidth / 2, kMinNameRoom);
    const int names = qMax(floor, viewWidth - qMax(valueRoom, kValueRoom));
    return qMax(0, qMin(longestName, names));
}

int VeskFeatureTreeView::longestNameWidth() const
{
    return measureRows(nullptr);
}

int VeskFeatureTreeView::measureRows(int* widestValue) const
{
    if (!m_pModel)
        return 0;
    auto* delegate = widestValue ? qobject_cast<VeskPropertyTreeDelegate*>(m_pDelegate) : nullptr;
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    // The row delegate draws a leaf's name 20 pixels left of its indentation;
    // the style keeps a margin on each side of a text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int decoration = rootIsDecorated() ? 1 : 0;
    // A name is measured again only when its text or the font changed: the
    // fit runs on every layout, and a flood of reader notices lays the rows
    // out again and again.
    if (m_nameFont != font() || m_pNameWidthsRoot != m_pRootItem) {
        m_nameWidths.clear();
        m_nameFont = font();
        m_pNameWidthsRoot = m_pRootItem;
    }
    const auto advance = [&](const VeskPropertyTreeItem* item, const QString& text) {
        auto found = m_nameWidths.find(item);
        if (found != m_nameWidths.end() && found->text == text)
            return found->advance;
        ++m_nNameMeasures;
        const int measured = metrics.horizontalAdvance(text);
        m_nameWidths.insert(item, { text, measured });
        return measured;
    };
    int widest = 0;
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        if (depth > kMaxDepth)
            return;
        const int rows = m_pModel->rowCount(parent);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = m_pModel->index(row, 0, parent);
            if (isRowHidden(row, parent))
                continue;
            const VeskPropertyTreeItem* item = itemAt(index);
            const bool group = item
                && (item->itemType() == VeskPropertyTreeItem::ItemType_Favorites
                    || item->itemType() == VeskPropertyTreeItem::ItemType_Category);
            // Groups run on into the value column by themselves; the page's
            // top rows are not drawn.
            if (parent.isValid() && !group && m_pModel->rowCount(index) == 0) {
                const int left = (depth + decoration) * indentation() - 20;
                widest
                    = qMax(widest, left + 2 * margin + advance(item, index.data(Qt::DisplayRole).toString()));
                if (delegate && item)
                    *widestValue
                        = qMax(*widestValue, delegate->valueWidth(const_cast<VeskPropertyTreeItem*>(item)));
            }
            walk(index, depth + 1);
        }
    };
    walk(QModelIndex(), 0);
    return widest;
}

int VeskFeatureTreeView::nameColumnRight() const
{
    auto* delegate = qobject_cast<VeskPropertyTreeDelegate*>(m_pDelegate);
    return header()->sectionViewportPosition(0) + header()->sectionSize(0)
        + (delegate ? delegate->nameShift() : 0);
}

void VeskFeatureTreeView::fitNameColumn()
{
    auto* delegate = qobject_cast<VeskPropertyTreeDelegate*>(m_pDelegate);
    if (!delegate || m_bFittingNames || header()->count() < 2)
        return;
    m_bFittingNames = true;
    const int width = viewport()->width();
    int widestValue = 0;
    const int longest = measureRows(&widestValue);
    // The values take the room their editors need, with the margins the
    // delegate keeps around an editor in its cell.
    int valueRoom = 0;
    const QModelIndex anyValue = m_pModel->index(0, 1, QModelIndex());
    if (widestValue > 0 && anyValue.isValid()) {
        QStyleOptionViewItem option = viewOptions();
        option.rect = QRect(0, 0, width, kRowHeight);
        valueRoom = widestValue + delegate->valueCellMargin(option, anyValue);
    }
    // Both sections keep stretching; the names take their width from the
    // header's half through the delegate.
    const int shift = longest > 0 ? nameColumnWidth(longest, width, valueRoom) - header()->sectionSize(0) : 0;
    if (shift != delegate->nameShift()) {
        delegate->setNameShift(shift);
        updateEditorGeometries();
        viewport()->update();
    }
    m_bFittingNames = false;
}

void VeskFeatureTreeView::wheelEvent(QWheelEvent* event)
{
    if (m_bDisableScroll) {
        // The outer area scrolls.
        event->ignore();
        return;
    }
    QTreeView::wheelEvent(event);
}

void VeskFeatureTreeView::mousePressEvent(QMouseEvent* event)
{
    // A press on an editor that is not made yet is the editor's.
    if (pressMakesEditor(event))
        return;
    QTreeView::mousePressEvent(event);
    event->ignore();
}

void VeskFeatureTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (forwardToPressTarget(event))
        return;
    QTreeView::mouseReleaseEvent(event);
    event->ignore();
}

void VeskFeatureTreeView::mouseMoveEvent(QMouseEvent* event)
{
    if (forwardToPressTarget(event))
        return;
    QTreeView::mouseMoveEvent(event);
    event->ignore();
}

void VeskFeatureTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    if (VeskPropertyTreeItem* item = itemAt(index); item && isColourMatrixRow(item))
        return;
    QTreeView::drawBranches(painter, rect, index);
}

void VeskFeatureTreeView::customEvent(QEvent* event)
{
    if (event && event->type() == ChangeSkinEvent::EventType) {
        applySkinStyleSheet();
        // The editors of the new skin have frames of their own.
        if (auto* delegate = qobject_cast<VeskPropertyTreeDelegate*>(m_pDelegate))
            delegate->resetValueWidths();
        fitNameColumn();
    }
    QTreeView::customEvent(event);
}

void VeskFeatureTreeView::applySkinStyleSheet()
{
    setStyleSheet(Custom::styleSheet(Custom::CustomTreeWidget) + Custom::styleSheet(Custom::CustomScrollBar));
}

void VeskFeatureTreeView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        cLanguageChange();
    if (event->type() == QEvent::FontChange) {
        if (auto* delegate = qobject_cast<VeskPropertyTreeDelegate*>(m_pDelegate))
            delegate->resetValueWidths();
    }
    QTreeView::changeEvent(event);
}

QPixmap VeskFeatureTreeView::dragPixmap(const QModelIndex& nameIndex) const
{
    const QModelIndex valueIndex = nameIndex.sibling(nameIndex.row(), 1);
    const QRect nameRect = visualRect(nameIndex);
    const QRect valueRect = visualRect(valueIndex);
    const int width = qMax(1, valueRect.right() + 1);
    const int height = qMax(1, valueRect.height());
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setOpacity(0.5);
    QAbstractItemDelegate* delegate = m_pDelegate ? m_pDelegate : itemDelegate();
    QStyleOptionViewItem option = viewOptions();
    option.state |= QStyle::State_Selected;
    option.rect = QRect(valueRect.left(), 0, valueRect.width(), height);
    // The value cell without its text: the editor is drawn over it.
    QStyleOptionViewItem valueOption = option;
    valueOption.text.clear();
    delegate->paint(&painter, valueOption, valueIndex);
    option.rect = QRect(nameRect.left(), 0, nameRect.width(), height);
    delegate->paint(&painter, option, nameIndex);
    if (QWidget* editor = indexWidget(valueIndex)) {
        const QPoint at(valueRect.left(), 3);
        const QRect area(at, editor->size());
        if (auto* check = qobject_cast<CustomCheckBox*>(editor)) {
            QStyleOptionButton button;
            check->initCheckBoxOption(&button);
            check->cDrawWidget(Custom::CheckBox, &painter, area, &button);
        } else if (auto* combo = qobject_cast<CustomComboBox*>(editor)) {
            QStyleOptionComboBox box;
            combo->initComboBoxOption(&box);
            combo->cDrawWidget(Custom::ComboBox, &painter, area, &box);
        } else {
            editor->render(&painter, at);
        }
    }
    return pixmap;
}

void VeskFeatureTreeView::startDrag(Qt::DropActions)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.column() != 0)
        return;
    QMimeData* mime = m_pModel->mimeData({ current });
    if (!mime)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(dragPixmap(current));
    drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - visualRect(current).topLeft());
    m_bDragStarted = true;
    drag->exec(Qt::CopyAction);
    m_bDragStarted = false;
}

bool VeskFeatureTreeView::canIndexDrop(const QModelIndex& index, const QMimeData* mimeData) const
{
    if (!mimeData || !mimeData->hasFormat(QString::fromLatin1(VeskPropertyTreeModel::kMoveFavoriteMime))
        || !m_bDragStarted)
        return false;
    const QModelIndex parent = index.parent();
    if (!parent.isValid()) {
        // Just below the favourites group.
        VeskPropertyTreeItem* item = itemAt(index);
        return item && m_pRootItem && m_pRootItem->child(1) == item;
    }
    VeskPropertyTreeItem* parentItem = itemAt(parent);
    return parentItem && parentItem->itemType() == VeskPropertyTreeItem::ItemType_Favorites;
}

void VeskFeatureTreeView::setCurMoveItem(VeskPropertyTreeItem* item)
{
    m_pCurMoveItem = item;
    // The row delegate draws the marker.
    if (auto* delegate = qobject_cast<VeskPropertyTreeDelegate*>(m_pDelegate))
        delegate->setCurMoveItem(item);
}

void VeskFeatureTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    event->accept();
    if (canIndexDrop(index, event->mimeData())) {
        setState(DraggingState);
        setCurMoveItem(itemAt(index));
        m_bEnterMarked = true;
        viewport()->update();
    } else if (m_bEnterMarked) {
        m_bEnterMarked = false;
        setCurMoveItem(nullptr);
        viewport()->update();
    }
}

void VeskFeatureTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (canIndexDrop(index, event->mimeData())) {
        event->accept();
        setState(DraggingState);
        if (hasAutoScroll())
            startAutoScroll();
        setCurMoveItem(itemAt(index));
        m_bMoveMarked = true;
        viewport()->update();
    } else {
        event->ignore();
        if (m_bMoveMarked) {
            m_bMoveMarked = false;
            setCurMoveItem(nullptr);
            viewport()->update();
        }
    }
}

void VeskFeatureTreeView::dragLeaveEvent(QDragLeaveEvent*)
{
    stopAutoScroll();
    setState(NoState);
    setCurMoveItem(nullptr);
    viewport()->update();
}

void VeskFeatureTreeView::dropEvent(QDropEvent* event)
{
    stopAutoScroll();
    setState(NoState);
    setCurMoveItem(nullptr);
    const QMimeData* mime = event->mimeData();
    const QModelIndex targetIndex = indexAt(event->pos());
    if (m_pPage && canIndexDrop(targetIndex, mime)) {
        // The copy is found again by name: the favourites may have been
        // rebuilt since the drag started, and then nothing is moved.
        const QString nodeName
            = QString::fromUtf8(mime->data(QString::fromLatin1(VeskPropertyTreeModel::kMoveFavoriteMime)));
        VeskPropertyTreeItem* dragged = m_pPage->favoriteItemByName(nodeName);
        VeskPropertyTreeItem* target = itemAt(targetIndex);
        if (dragged && target && target->parent(VeskPropertyTreeItem::ParentType_Any)) {
            m_pPage->moveFavorteItem(dragged, target);
            event->acceptProposedAction();
        }
    }
    viewport()->update();
}
