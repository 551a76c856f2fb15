/*
 * Serves the navigator's rows straight from the live property items: an index carries the item
 * pointer itself, so there is no node table to keep in step. Pointers taken out of an index pass
 * through itemFromIndex, which gives null once the item has died, and the callers then answer with
 * an empty result. The hidden item ties the roots into one tree while the model lives, and
 * rowCount cuts that tree off below the groups.
 */
#include "CFeatureGroupModel.h"

#include <CTreeItemValue.h>
#include <VeskPropertyTreeItem.h>

#include <skinkit/Custom.h>

#include <QBrush>

CFeatureGroupModel::CFeatureGroupModel(const QList<VeskPropertyTreeItem*>& roots, QObject* parent)
    : QAbstractItemModel(parent)
    , m_pHiddenRoot(new VeskPropertyTreeItem(nullptr, VeskPropertyTreeItem::ParentType_FeatureTree))
{
    for (VeskPropertyTreeItem* root : roots) {
        // A null entry is skipped without leaving a gap: from A, null, B the root B lands at
        // position 1 of m_roots.
        if (!root)
            continue;
        m_roots.append(root);
        root->setParent(m_pHiddenRoot, VeskPropertyTreeItem::ParentType_FeatureTree);
    }
}

CFeatureGroupModel::~CFeatureGroupModel()
{
    // A root a page has deleted meanwhile took itself off the hidden root.
    for (VeskPropertyTreeItem* root : m_pHiddenRoot->children()) {
        if (root)
            root->setParent(nullptr, VeskPropertyTreeItem::ParentType_FeatureTree);
    }
    // By now the roots are detached, so no page item keeps a parent that is gone.
    delete m_pHiddenRoot;
}

VeskPropertyTreeItem* CFeatureGroupModel::itemFromIndex(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    auto* item = static_cast<VeskPropertyTreeItem*>(index.internalPointer());
    return VeskPropertyTreeItem::isLiveItem(item) ? item : nullptr;
}

QModelIndex CFeatureGroupModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!m_pHiddenRoot || !hasIndex(row, column, parent))
        return QModelIndex();
    VeskPropertyTreeItem* parentItem = parent.isValid() ? itemFromIndex(parent) : m_pHiddenRoot;
    VeskPropertyTreeItem* child = parentItem ? parentItem->child(row) : nullptr;
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex CFeatureGroupModel::parent(const QModelIndex& index) const
{
    VeskPropertyTreeItem* item = itemFromIndex(index);
    VeskPropertyTreeItem* parent = item ? item->parent(VeskPropertyTreeItem::ParentType_Any) : nullptr;
    if (!parent)
        return QModelIndex();
    // The hidden item hangs under nothing, so a negative position is expected for it; that makes a
    // page root a top row without a parent.
    const int row = parent->indexInParent(VeskPropertyTreeItem::ParentType_Any);
    return row < 0 ? QModelIndex() : createIndex(row, 0, parent);
}

int CFeatureGroupModel::rowCount(const QModelIndex& parent) const
{
    if (!m_pHiddenRoot)
        return 0;
    if (!parent.isValid())
        return m_pHiddenRoot->childCount();
    // By Qt's convention only cells of column 0 have children.
    if (parent.column() != 0)
        return 0;
    VeskPropertyTreeItem* item = itemFromIndex(parent);
    if (!item)
        return 0;
    // Groups are leaves here, whatever they hold on their page.
    VeskPropertyTreeItem* up = item->parent(VeskPropertyTreeItem::ParentType_Any);
    // A page root's parent is the hidden item, which has no parent itself, so the children are
    // counted. A group's parent is a page root, which does have one, so the group reports 0 rows.
    if (up && up->parent(VeskPropertyTreeItem::ParentType_Any))
        return 0;
    return item->childCount();
}

int CFeatureGroupModel::columnCount(const QModelIndex&) const
{
    return 1;
}

Qt::ItemFlags CFeatureGroupModel::flags(const QModelIndex& index) const
{
    return QAbstractItemModel::flags(index);
}

bool CFeatureGroupModel::setData(const QModelIndex&, const QVariant&, int)
{
    return true;
}

QVariant CFeatureGroupModel::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

QVariant CFeatureGroupModel::data(const QModelIndex& index, int role) const
{
    VeskPropertyTreeItem* item = itemFromIndex(index);
    if (!item || !item->value())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const bool chinese = getMatchLangue() == QLatin1String("CH");
        // The feature readers may be renaming the item meanwhile.
        VeskItemDataLocker lock(item);
        return chinese ? item->value()->translateName() : item->value()->displayName();
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return QBrush(
            Custom::getDataBaseColor(QStringLiteral("VeskPropertyTreeModelColor_Foreground_Default"))
                .color());
    default:
        return QVariant();
    }
}
