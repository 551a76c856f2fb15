/*
 * Presents a tree of property items to Qt views as a two-column model without copying it: each
 * index carries its item's pointer, and rows and parents are worked out from the tree for the page
 * kind. An edit goes from setData to the bound page first and is stored in the item only once the
 * page accepts it. updateData swaps the root under a model reset. addItems and the clearing form
 * of removeItems announce rows that are already there or still there, so they set
 * m_pAnnouncedParent and m_nHiddenRows to make childRows report the count that views should see at
 * that moment.
 */
#include "VeskPropertyTreeModel.h"

#include "CTreeBooleanItemValue.h"
#include "CTreeCustomWaterMarkItemValue.h"
#include "CTreeEnumationItemValue.h"
#include "CTreeFloatItemValue.h"
#include "CTreeIntergerItemValue.h"
#include "CTreeItemValue.h"
#include "CTreeStringItemValue.h"
#include "IVeskFeatureWidget.h"

#include <QLocalCfg.h>

#include <skinkit/Custom.h>

#include <QBrush>
#include <QMimeData>

const char* const VeskPropertyTreeModel::kMoveFavoriteMime = "MoveFavoriteItem";

namespace {

constexpr int kColumnCount = 2;

// The second name is optional; while b is null only a is compared, so no QLatin1String is built
// from a null pointer.
bool isTag(const QString& tag, const char* a, const char* b = nullptr)
{
    return tag == QLatin1String(a) || (b && tag == QLatin1String(b));
}

// These rows hold a check state in each column, so data gives each column its own tooltip and
// setItemValue picks the state by node name.
bool isTwoSwitchRow(const QString& tag)
{
    return isTag(tag, "CustomTagNameWatermark", "CustomTagNameEvent");
}

} // namespace

VeskPropertyTreeModel::VeskPropertyTreeModel(VeskPropertyTreeItem::ParentType kind, QObject* parent)
    : QAbstractItemModel(parent)
    , m_eParentType(kind)
{
}

VeskPropertyTreeItem* VeskPropertyTreeModel::itemFromIndex(const QModelIndex& index) const
{
    // An index of another model, such as a proxy, carries a pointer of some other meaning, so it
    // must be turned away before the cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<VeskPropertyTreeItem*>(index.internalPointer());
}

int VeskPropertyTreeModel::childRows(const VeskPropertyTreeItem* parent) const
{
    if (!parent)
        return 0;
    const int rows = parent->childCount();
    // With 5 children of which 2 are held back, views are told 3 until the hold is cleared, then
    // 5. Other parents are not affected.
    return parent == m_pAnnouncedParent ? qMax(0, rows - m_nHiddenRows) : rows;
}

QModelIndex VeskPropertyTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!m_pRootItem || row < 0 || column < 0 || column >= kColumnCount)
        return QModelIndex();
    VeskPropertyTreeItem* parentItem = m_pRootItem;
    if (parent.isValid()) {
        // Only the name column has children, as the tree view asks.
        if (parent.column() != 0)
            return QModelIndex();
        if (VeskPropertyTreeItem* item = itemFromIndex(parent))
            parentItem = item;
    }
    // The limit is childRows, not childCount, so a row held back during an announcement gets no
    // index either.
    if (row >= childRows(parentItem))
        return QModelIndex();
    VeskPropertyTreeItem* child = parentItem->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex VeskPropertyTreeModel::parent(const QModelIndex& index) const
{
    VeskPropertyTreeItem* item = itemFromIndex(index);
    if (!item)
        return QModelIndex();
    // The parent depends on the page kind. Top-level rows get an invalid index, which is how Qt
    // names the invisible root.
    VeskPropertyTreeItem* parent = item->parent(m_eParentType);
    if (!parent || parent == m_pRootItem)
        return QModelIndex();
    // The row wanted here is the parent's own place among its siblings, not that of the index
    // passed in. Column 0 matches index(), which accepts children under the name column only.
    const int row = parent->indexInParent(m_eParentType);
    return row < 0 ? QModelIndex() : createIndex(row, 0, parent);
}

int VeskPropertyTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!m_pRootItem)
        return 0;
    if (!parent.isValid())
        return childRows(m_pRootItem);
    if (parent.column() != 0)
        return 0;
    // An index that does not belong to this model gives a null item, for which childRows answers
    // 0.
    return childRows(itemFromIndex(parent));
}

int VeskPropertyTreeModel::columnCount(const QModelIndex&) const
{
    return kColumnCount;
}

QVariant VeskPropertyTreeModel::data(const QModelIndex& index, int role) const
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return QVariant(false);
    VeskPropertyTreeItem* item = itemFromIndex(index);
    CTreeItemValue* value = item ? item->value() : nullptr;
    if (!value)
        return QVariant();
    // The value readers may be filling the item meanwhile.
    VeskItemDataLocker lock(item);
    const QString tag = item->tagName();
    // Called only by the roles that need a name, and while the lock above is still held.
    const auto name = [&]() {
        return getMatchLangue(m_eParentType) == QLatin1String("CH") ? value->translateName()
                                                                    : value->displayName();
    };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (tag == QLatin1String("CustomTagNamePalettesMode"))
            return QString();
        // The value column gives no text, since its persistent editor shows the value and painted
        // text would lie beneath it.
        return index.column() == 0 ? QVariant(name()) : QVariant();
    case Qt::ToolTipRole:
        if (isTwoSwitchRow(tag))
            return value->toolTip(index.column());
        return index.column() == 0 ? QVariant(name()) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole: {
        // Only the value cell is dimmed, under the same condition that keeps flags() from making
        // it editable.
        const bool dim = index.column() == 1 && (item->readOnly() || !m_bEditable);
        const QString key = dim ? QStringLiteral("VeskPropertyTreeModelColor_Foreground")
                                : QStringLiteral("VeskPropertyTreeModelColor_Foreground_Default");
        return QBrush(Custom::getDataBaseColor(key).color());
    }
    default:
        return QVariant();
    }
}

bool VeskPropertyTreeModel::setData(const QModelIndex& index, const QVariant& v, int role)
{
    // False is kept for a write the page refuses. Edits that cannot apply, such as one made with
    // no camera set (-1), are dropped and answered with true.
    if (m_lCameraID == -1 || !index.isValid() || role != Qt::EditRole || !index.model())
        return true;
    VeskPropertyTreeItem* item = itemFromIndex(index);
    CTreeItemValue* value = item ? item->value() : nullptr;
    if (!item || !m_pFeatureWidget || !value)
        return true;
    const QString tag = item->tagName();
    bool same = false;
    {
        // The lock ends with this block: setFeatureValue may run an event loop, and holding the
        // lock through it would keep the value readers out.
        VeskItemDataLocker lock(item);
        same = isSameValue(tag, value, v);
    }
    // An unchanged value is not sent to the page, but the row is still notified, with the same
    // arguments as after a refused write.
    if (same) {
        item->notifyViewUpdate(m_lCameraID, 1, false);
        return true;
    }
    // The column decides which node is written. The name is copied before the write because the
    // item, and its value with it, may be gone afterwards.
    const QString nodeName = value->nodeName(index.column());
    const bool written = m_pFeatureWidget->setFeatureValue(tag, nodeName, v);
    // The write may have run a local event loop (a loading dialog) in which
    // the page switched cameras or rebuilt its rows.
    if (m_lCameraID == -1 || !VeskPropertyTreeItem::isLiveItem(item))
        return true;
    if (!written) {
        item->notifyViewUpdate(m_lCameraID, 1, false);
        return false;
    }
    // The item is updated before the view is notified, so that a refresh reads the new value. The
    // page's follow-up comes last and gets only the node name, so it does not depend on the item
    // still being there.
    setItemValue(item, nodeName, v);
    item->notifyViewUpdate(m_lCameraID, 2, false);
    m_pFeatureWidget->afterSetFeatureValue(nodeName);
    return true;
}

QVariant VeskPropertyTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The titles are set separately and may be fewer than the columns; a section without one gets
    // no text.
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0
        && section < m_lstTitles.size())
        return m_lstTitles.at(section);
    return QVariant();
}

QStringList VeskPropertyTreeModel::mimeTypes() const
{
    return { QString::fromLatin1(kMoveFavoriteMime) };
}

QMimeData* VeskPropertyTreeModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty() || !m_pRootItem)
        return nullptr;
    // Only the first index counts, so a drag carries one item even when several cells are
    // selected. A null result keeps the view from starting a drag at all.
    VeskPropertyTreeItem* item = itemFromIndex(indexes.first());
    if (!item || item->itemType() != VeskPropertyTreeItem::ItemType_Mapping)
        return nullptr;
    // The name, not the address: the favourites may be rebuilt while the
    // drag runs, and the drop finds the copy again by name.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMoveFavoriteMime), item->value()->m_strNodeName.toUtf8());
    return data;
}

bool VeskPropertyTreeModel::canDropMimeData(
    const QMimeData*, Qt::DropAction, int, int, const QModelIndex& parent) const
{
    // Only the item dropped on decides; the data and the position are not looked at. An invalid
    // parent, as for a drop on empty space, is refused.
    const VeskPropertyTreeItem* item = itemFromIndex(parent);
    return item
        && (item->itemType() == VeskPropertyTreeItem::ItemType_Mapping
            || item->itemType() == VeskPropertyTreeItem::ItemType_Favorites);
}

bool VeskPropertyTreeModel::dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&)
{
    // The view carries the drop out.
    return true;
}

Qt::ItemFlags VeskPropertyTreeModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    VeskPropertyTreeItem* item = itemFromIndex(index);
    if (!item)
        return flags;
    // Without any flags the row can be neither selected nor edited, and Qt treats it as disabled.
    if (item->tagName() == QLatin1String("CustomTagNameCCM"))
        return Qt::NoItemFlags;
    bool readOnly = true;
    {
        // The lock covers just this read, because value readers may be filling the item.
        VeskItemDataLocker lock(item);
        readOnly = item->readOnly();
    }
    if (index.column() == 1 && !readOnly && m_bEditable)
        flags |= Qt::ItemIsEditable;
    // In the feature tree the first row is the favourites group: its rows
    // are the ones that can be dragged and dropped on.
    VeskPropertyTreeItem* first = m_pRootItem ? m_pRootItem->child(0) : nullptr;
    if (first && item->parent(VeskPropertyTreeItem::ParentType_Any) == first)
        flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return flags;
}

void VeskPropertyTreeModel::updateData(VeskPropertyTreeItem* root)
{
    // Indexes held by views point into the old tree, and the reset invalidates them. Any rows
    // still held back belonged to the old root, so the hold is cleared before the new one is
    // shown.
    beginResetModel();
    m_pRootItem = root;
    m_pAnnouncedParent = nullptr;
    m_nHiddenRows = 0;
    endResetModel();
}

QModelIndex VeskPropertyTreeModel::indexFromItem(VeskPropertyTreeItem* item, int column) const
{
    // The root gives an invalid index just as an unknown item does, so callers that must tell the
    // two apart test for the root themselves.
    if (!item || item == m_pRootItem || column < 0 || column >= kColumnCount)
        return QModelIndex();
    const int row = item->indexInParent(m_eParentType);
    return row < 0 ? QModelIndex() : createIndex(row, column, item);
}

void VeskPropertyTreeModel::addItems(VeskPropertyTreeItem* item, int first)
{
    if (!item || !m_pRootItem)
        return;
    const int count = item->childCount();
    if (count == 0)
        return;
    const QModelIndex parentIndex = item == m_pRootItem ? QModelIndex() : indexFromItem(item, 0);
    // An invalid index means the top level to beginInsertRows. Without this check, children of an
    // item not shown here would be announced as top-level rows.
    if (item != m_pRootItem && !parentIndex.isValid())
        return;
    // After a fourth child is appended, a first of 4 is bounded to 3, the new row; a first of 1
    // announces rows 1 to 3.
    const int start = qBound(0, first, count - 1);
    // The rows exist already; they are held back while the insertion is
    // announced, so that views see the count before and after it.
    m_pAnnouncedParent = item;
    // With 4 children and a start of 1, 3 rows are hidden and views see 1 row before the
    // insertion.
    m_nHiddenRows = count - start;
    beginInsertRows(parentIndex, start, count - 1);
    // The hold must end before endInsertRows, whose signal makes views ask for the new count.
    m_pAnnouncedParent = nullptr;
    m_nHiddenRows = 0;
    endInsertRows();
}

void VeskPropertyTreeModel::removeItems(VeskPropertyTreeItem* parentItem, VeskPropertyTreeItem* child)
{
    if (!parentItem)
        return;
    const QModelIndex parentIndex = parentItem == m_pRootItem ? QModelIndex() : indexFromItem(parentItem, 0);
    // An invalid parent index is acceptable only for the root; for another item it means that no
    // view shows its rows.
    const bool shown = m_pRootItem && (parentItem == m_pRootItem || parentIndex.isValid());
    if (child) {
        // A child that sits under another parent for this page kind is left untouched.
        if (child->parent(m_eParentType) != parentItem)
            return;
        const int row = child->indexInParent(m_eParentType);
        // Views know nothing of this row, so it is detached without an announcement; a negative
        // row must not reach beginRemoveRows.
        if (!shown || row < 0) {
            child->setParent(nullptr, m_eParentType);
            return;
        }
        // The row is looked up and announced while the child is still attached, since detaching it
        // changes the count and the rows after it.
        beginRemoveRows(parentIndex, row, row);
        child->setParent(nullptr, m_eParentType);
        endRemoveRows();
        return;
    }
    const int count = parentItem->childCount();
    if (!shown || count == 0)
        return;
    // The caller deletes the rows right after; until then they are held back.
    beginRemoveRows(parentIndex, 0, count - 1);
    // The hold starts only after beginRemoveRows, so views first see the full count. With 4
    // children, 4 are then hidden and endRemoveRows finds 0.
    m_pAnnouncedParent = parentItem;
    m_nHiddenRows = count;
    endRemoveRows();
    // From here childRows counts the children again, so the caller must clear them before a view
    // asks.
    m_pAnnouncedParent = nullptr;
    m_nHiddenRows = 0;
}

// The tag picks the value class. A failed cast or a tag not listed, such as a two-switch row,
// counts as different, so the edit is written.
bool VeskPropertyTreeModel::isSameValue(const QString& tag, CTreeItemValue* value, const QVariant& v)
{
    if (!value)
        return false;
    if (isTag(tag, "Boolean")) {
        auto* b = dynamic_cast<CTreeBooleanItemValue*>(value);
        return b && b->m_bValue == v.toBool();
    }
    if (isTag(tag, "Integer", "IntReg")) {
        auto* i = dynamic_cast<CTreeIntergerItemValue*>(value);
        return i && i->m_nValue == v.toLongLong();
    }
    if (isTag(tag, "Enumeration", "CustomTagNamePalettesMode")) {
        auto* e = dynamic_cast<CTreeEnumationItemValue*>(value);
        // The new value goes through entryValue here as it does in setItemValue, so both sides are
        // compared in the stored form.
        return e && e->m_nValue == CTreeEnumationItemValue::entryValue(v.toLongLong());
    }
    if (isTag(tag, "Float", "Converter")) {
        auto* f = dynamic_cast<CTreeFloatItemValue*>(value);
        // Narrowed to float as setItemValue stores it: 0.1 as a double differs from the 0.1 kept
        // as a float, and an unchanged value would be written again.
        const float wanted = float(v.toDouble());
        return f && !(f->m_fValue > wanted) && !(wanted > f->m_fValue);
    }
    if (isTag(tag, "String", "StringReg")) {
        auto* s = dynamic_cast<CTreeStringItemValue*>(value);
        return s && s->m_strValue == v.toString();
    }
    return false;
}

void VeskPropertyTreeModel::setItemValue(
    VeskPropertyTreeItem* item, const QString& nodeName, const QVariant& v)
{
    if (!item)
        return;
    // Taken here for the whole store, so callers need not hold the lock.
    VeskItemDataLocker lock(item);
    CTreeItemValue* value = item->value();
    const QString tag = item->tagName();
    // The tags and conversions match isSameValue; change them together, or a value just stored
    // would no longer compare as equal.
    if (isTag(tag, "Boolean")) {
        if (auto* b = dynamic_cast<CTreeBooleanItemValue*>(value))
            b->m_bValue = v.toBool();
    } else if (isTag(tag, "Integer", "IntReg")) {
        if (auto* i = dynamic_cast<CTreeIntergerItemValue*>(value))
            i->m_nValue = v.toLongLong();
    } else if (isTag(tag, "Enumeration", "CustomTagNamePalettesMode")) {
        if (auto* e = dynamic_cast<CTreeEnumationItemValue*>(value))
            e->m_nValue = CTreeEnumationItemValue::entryValue(v.toLongLong());
    } else if (isTag(tag, "Float", "Converter")) {
        if (auto* f = dynamic_cast<CTreeFloatItemValue*>(value))
            f->m_fValue = float(v.toDouble());
    } else if (isTag(tag, "String", "StringReg")) {
        if (auto* s = dynamic_cast<CTreeStringItemValue*>(value))
            s->m_strValue = v.toString();
    } else if (isTwoSwitchRow(tag)) {
        if (auto* w = dynamic_cast<CTreeCustomWaterMarkItemValue*>(value)) {
            const int state = v.toBool() ? Qt::Checked : Qt::Unchecked;
            // Any node name other than that of column 0 sets the state of column 1.
            if (nodeName == w->m_strColumn0NodeName)
                w->m_nColumn0CheckState = state;
            else
                w->m_nColumn1CheckState = state;
        }
    }
}
