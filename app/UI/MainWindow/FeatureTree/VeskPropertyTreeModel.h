#pragma once

#include "VeskPropertyTreeItem.h"

#include <QAbstractItemModel>
#include <QStringList>

class CTreeItemValue;
class IVeskFeatureWidget;

// The item model of one feature page: two columns (name, value) over the
// item tree, seen through the page kind. The tree view switches it from
// camera to camera by giving it another root; the root itself is never a
// row. Value cells are shown by the row delegate's persistent editors; an
// edit reaches the camera through the bound page. Owns no item.
//
// GUI thread only.
class VeskPropertyTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The MIME format of a favourite being dragged: the copy's node name.
    static const char* const kMoveFavoriteMime;

    VeskPropertyTreeModel(VeskPropertyTreeItem::ParentType kind, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Resets the model onto a new root (null empties it).
    void updateData(VeskPropertyTreeItem* root);
    VeskPropertyTreeItem* rootItem() const { return m_pRootItem; }
    void resetCamearID(long cameraId) { m_lCameraID = cameraId; }
    long cameraID() const { return m_lCameraID; }
    void bindingFeatureWidget(IVeskFeatureWidget* page) { m_pFeatureWidget = page; }
    void setIsCanEdit(bool editable) { m_bEditable = editable; }
    bool isCanEditable() const { return m_bEditable; }
    void setTitle(const QStringList& titles) { m_lstTitles = titles; }

    VeskPropertyTreeItem* itemFromIndex(const QModelIndex& index) const;
    QModelIndex indexFromItem(VeskPropertyTreeItem* item, int column = 0) const;

    // Announces the children of item from row first on as inserted; the
    // caller has added them already. A first at or past the end stands for
    // the one row just appended (callers may pass the count after adding).
    void addItems(VeskPropertyTreeItem* item, int first);
    // With a child: its row is removed and the child detached (not deleted).
    // Without: every row of parentItem is announced as removed, and the
    // caller clears parentItem right after.
    void removeItems(VeskPropertyTreeItem* parentItem, VeskPropertyTreeItem* child);

    // Whether a written value equals what the item holds already.
    static bool isSameValue(const QString& tag, CTreeItemValue* value, const QVariant& v);
    static void setItemValue(VeskPropertyTreeItem* item, const QString& nodeName, const QVariant& v);

private:
    int childRows(const VeskPropertyTreeItem* parent) const;

    bool m_bEditable = true;
    VeskPropertyTreeItem::ParentType m_eParentType;
    long m_lCameraID = -1;
    IVeskFeatureWidget* m_pFeatureWidget = nullptr;
    QStringList m_lstTitles;
    VeskPropertyTreeItem* m_pRootItem = nullptr;
    // While rows are announced after the fact: the rows of this parent that
    // the model does not show yet (insert) or no longer (remove all).
    const VeskPropertyTreeItem* m_pAnnouncedParent = nullptr;
    int m_nHiddenRows = 0;
};
