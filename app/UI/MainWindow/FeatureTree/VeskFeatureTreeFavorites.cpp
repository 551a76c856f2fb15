// The favourites of a camera's tree: the context menu, adding, removing and
// moving favourites, and the rebuild of the copies from the program-wide
// list.

#include "VeskFeatureTree.h"

#include "CTreeItemValue.h"
#include "VeskFeatureTreeView.h"
#include "VeskPropertyTreeModel.h"

#include <COMMONINTERFACE.h>
#include <VeskListenTools.h>

#include <skinkit/CustomMenu.h>

#include <QAction>
#include <QCursor>

namespace {

using FavoriteList = QList<QPair<QString, QString>>;

// Entries are known by their node name: the display name stored beside it
// may be an older one (the first read replaces a node's name by its
// display name, a list read from the file may come from another camera).
int favoriteIndex(const FavoriteList& list, const QString& name)
{
    // The search runs from the front and stops at the first match, so with a name stored twice the
    // earlier entry counts. An empty list or an unknown name gives -1, which the callers use as
    // "not a favourite".
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).first == name)
            return i;
    }
    return -1;
}

// The group is found by its place, the root's first child, and then confirmed by its type. A tree
// without a root, without rows or with another kind of first row gives null, and the callers then
// leave the tree alone.
VeskPropertyTreeItem* favoritesGroup(VeskPropertyTreeItem* root)
{
    VeskPropertyTreeItem* group = root ? root->child(0) : nullptr;
    return group && group->itemType() == VeskPropertyTreeItem::ItemType_Favorites ? group : nullptr;
}

// The text is taken under the item's lock because the readers write to the same value. The caller
// gets a string of its own that outlives both the lock and the item. The item and its value must
// exist: neither is tested here.
QString nodeNameOf(const VeskPropertyTreeItem* item)
{
    VeskItemDataLocker lock(item);
    return item->value()->m_strNodeName;
}

QString displayNameOf(const VeskPropertyTreeItem* item)
{
    VeskItemDataLocker lock(item);
    return item->value()->displayName();
}

} // namespace

// ---- the context menu ------------------------------------------------------------

void VeskFeatureTree::OnTreeFeaturesCustomContextMenuRequested(const QPoint& pos)
{
    if (!m_pTreeView || !m_pMenu || !m_pActionAdd || !m_pActionRemove || !m_pActionRemoveAll)
        return;
    VeskPropertyTreeItem* item = m_pTreeView->propertyModel()->itemFromIndex(m_pTreeView->indexAt(pos));
    if (!item || !item->value())
        return;
    // Everything starts hidden and disabled, and the switch turns on what fits the row. A category
    // therefore shows "Add" greyed out: add becomes true there while addEnabled stays false.
    bool add = false, addEnabled = false, remove = false, removeAll = false;
    switch (item->itemType()) {
    case VeskPropertyTreeItem::ItemType_Mapping:
        remove = true;
        // The menu's actions carry no item, so the row is remembered here for their handlers. Just
        // the two kinds of row that can be added or removed set it.
        m_pContextItem = item;
        break;
    case VeskPropertyTreeItem::ItemType_Favorites:
        removeAll = true;
        break;
    case VeskPropertyTreeItem::ItemType_Feature:
        add = true;
        // The check goes by node name against the program-wide list, so a feature made a favourite
        // on another camera's page is greyed out here too.
        addEnabled = !IsFavoritesItem(nodeNameOf(item));
        m_pContextItem = item;
        break;
    case VeskPropertyTreeItem::ItemType_Category:
        add = true;
        break;
    default:
        break;
    }
    m_pActionAdd->setVisible(add);
    m_pActionAdd->setEnabled(addEnabled);
    m_pActionRemove->setVisible(remove);
    m_pActionRemove->setEnabled(remove);
    m_pActionRemoveAll->setVisible(removeAll);
    m_pMenu->exec(QCursor::pos());
}

void VeskFeatureTree::OnActionFavoriteAdd()
{
    // The item was remembered when the menu opened and may have been deleted since, for instance
    // by a rebuild of the favourites. Hence the isLiveItem test before anything is read through
    // the pointer.
    VeskPropertyTreeItem* item = m_pContextItem;
    if (!item || !VeskPropertyTreeItem::isLiveItem(item) || !item->value() || !m_pTreeView)
        return;
    const QString name = nodeNameOf(item);
    if (name.isEmpty())
        return;
    addFavoriteItem(item);
    FavoriteList& list = COMMONINTERFACE::GetFavoritesFeatureMap();
    // Appending just when the name is missing keeps one entry per node name, which favoriteIndex
    // and removeAt depend on: a second entry would survive a removal.
    if (favoriteIndex(list, name) < 0)
        list.append(qMakePair(name, displayNameOf(item)));
    // The other trees rebuild their copies on this event. This tree ignores its own camera id in
    // notify(), as its copy was made above.
    notifyFavoriteFeatureChange();
}

void VeskFeatureTree::OnActionFavoriteRemove()
{
    VeskPropertyTreeItem* copy = m_pContextItem;
    if (!copy || !VeskPropertyTreeItem::isLiveItem(copy) || !copy->value() || !m_pTreeView
        || copy->itemType() != VeskPropertyTreeItem::ItemType_Mapping)
        return;
    FavoriteList& list = COMMONINTERFACE::GetFavoritesFeatureMap();
    // The list entry is looked up while the copy still exists, since its name is the key and
    // removeFavoriteItem deletes it.
    const int at = favoriteIndex(list, nodeNameOf(copy));
    if (at >= 0)
        list.removeAt(at);
    removeFavoriteItem(copy);
    m_pContextItem = nullptr;
    notifyFavoriteFeatureChange();
}

void VeskFeatureTree::OnActionFavoriteRemoveAll()
{
    if (!m_pTreeView)
        return;
    // The list belongs to the whole program, so this empties the favourites of every camera's
    // tree; the others follow through the event below.
    COMMONINTERFACE::GetFavoritesFeatureMap().clear();
    removeAllFavoriteItems();
    notifyFavoriteFeatureChange();
}

// ---- the copies -------------------------------------------------------------------

bool VeskFeatureTree::IsFavoritesItem(const QString& name) const
{
    return favoriteIndex(COMMONINTERFACE::GetFavoritesFeatureMap(), name) >= 0;
}

void VeskFeatureTree::addFavoriteItem(VeskPropertyTreeItem* item)
{
    VeskPropertyTreeItem* group = favoritesGroup(m_pRootItem);
    if (!item || !group || !m_pTreeView)
        return;
    const QString name = nodeNameOf(item);
    // The map holds one copy per node name. A second request for the same name ends here, so a
    // source item gets no second copy.
    if (m_mapFavoriteItems.contains(name))
        return;
    VeskPropertyTreeItem* copy = nullptr;
    {
        // The readers reach the copy through its source while they fill it.
        std::lock_guard lock(m_itemDataMutex);
        copy = new VeskPropertyTreeItem(group, VeskPropertyTreeItem::ParentType_FeatureTree);
        copy->setDataLock(&m_itemDataMutex);
        copy->copy(item);
        copy->setVisible(true, m_lCameraID);
        copy->registerView(m_pTreeView);
        item->setMappingItem(copy);
        copy->setItemType(VeskPropertyTreeItem::ItemType_Mapping);
    }
    // The mutex is released before the view and the model are told about the new row: reading
    // names and visibility goes through the items' own lock, which for the copy is this same
    // mutex.
    m_mapFavoriteItems.insert(name, copy);
    m_pTreeView->propertyModel()->addItems(group, group->childCount());
    m_pTreeView->openPersistentEdit(copy, false);
    // The copy was made visible above just for its creation. Now it takes over the state of its
    // source, so a feature hidden at the present user level stays hidden among the favourites as
    // well.
    bool visible = false;
    {
        VeskItemDataLocker lock(item);
        visible = item->visible();
    }
    copy->setVisible(visible, m_lCameraID);
    copy->setGroupVisible(group->groupVisible(), m_lCameraID);
    group->setExpanded(true, m_lCameraID);
}

void VeskFeatureTree::removeFavoriteItem(VeskPropertyTreeItem* copy)
{
    VeskPropertyTreeItem* group = favoritesGroup(m_pRootItem);
    if (!copy || !group || !m_pTreeView)
        return;
    // The name has to be read before the copy is deleted and before the mutex is taken below,
    // because nodeNameOf locks the item itself.
    m_mapFavoriteItems.remove(nodeNameOf(copy));
    if (m_pContextItem == copy)
        m_pContextItem = nullptr;
    // The model drops the row first, so that the view holds no index to the copy when it is
    // deleted. The deletion itself is done under the mutex the readers share.
    m_pTreeView->propertyModel()->removeItems(group, copy);
    std::lock_guard lock(m_itemDataMutex);
    copy->setMappingItem(nullptr);
    delete copy;
}

void VeskFeatureTree::removeAllFavoriteItems()
{
    VeskPropertyTreeItem* group = favoritesGroup(m_pRootItem);
    if (!group || group->childCount() == 0 || !m_pTreeView)
        return;
    m_mapFavoriteItems.clear();
    // The remembered item is asked for its type while the copies still exist; after group->clear()
    // the pointer could no longer be read. A remembered feature row is kept, since it is not a
    // copy.
    if (m_pContextItem && m_pContextItem->itemType() == VeskPropertyTreeItem::ItemType_Mapping)
        m_pContextItem = nullptr;
    m_pTreeView->propertyModel()->removeItems(group, nullptr);
    std::lock_guard lock(m_itemDataMutex);
    group->clear();
}

bool VeskFeatureTree::GenerateFavoritesItems()
{
    if (!m_pTreeView)
        return false;
    // The old copies must go first: addFavoriteItem skips names it already has, so without this a
    // changed order in the list would not reach the tree.
    removeAllFavoriteItems();
    // The loop walks a copy of the list, so changes made to the shared one meanwhile do not
    // disturb it.
    const FavoriteList list = COMMONINTERFACE::GetFavoritesFeatureMap();
    for (const auto& entry : list) {
        // A feature this camera lacks stays in the list for the others.
        if (VeskPropertyTreeItem* item = m_mapAllItems.value(entry.first, nullptr))
            addFavoriteItem(item);
    }
    return true;
}

void VeskFeatureTree::moveFavorteItem(VeskPropertyTreeItem* dragged, VeskPropertyTreeItem* target)
{
    if (!dragged || dragged == target)
        return;
    FavoriteList& list = COMMONINTERFACE::GetFavoritesFeatureMap();
    // Name and display name are copied now because the rebuild at the end deletes the favourite
    // copies, possibly both dragged and target.
    const QString name = nodeNameOf(dragged);
    QPair<QString, QString> entry(name, displayNameOf(dragged));
    const int from = favoriteIndex(list, name);
    // An existing entry is moved with the display name stored in it. A feature that was not a
    // favourite yet has no entry to take out and goes in as a new one.
    if (from >= 0)
        entry = list.takeAt(from);
    // Only a favourite has a place to be put before; the row after the
    // group is a category (or a feature in its own right): the end.
    const int before = target && target->itemType() == VeskPropertyTreeItem::ItemType_Mapping
        ? favoriteIndex(list, nodeNameOf(target))
        : -1;
    // The target's index was looked up after the dragged entry was taken out, so it needs no
    // correction. With A, B, C, D and A dropped on C, the list is B, C, D, C is at 1, and
    // inserting there gives B, A, C, D.
    if (before >= 0)
        list.insert(before, entry);
    else
        list.append(entry);
    // The copies are built anew from the list, which gives the rows its order; dragged and target
    // must not be used after this.
    GenerateFavoritesItems();
    notifyFavoriteFeatureChange();
}

void VeskFeatureTree::notifyFavoriteFeatureChange()
{
    long cameraId = m_lCameraID;
    // The id travels as a pointer to a local variable, so a listener has to read it during the
    // call and not keep the pointer.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_FAVORITE_CHANGED, &cameraId);
}
