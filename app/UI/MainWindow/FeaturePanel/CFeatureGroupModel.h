#pragma once

#include <QAbstractItemModel>
#include <QList>

class VeskPropertyTreeItem;

// The item model of the feature navigator: the page roots as top rows, in
// the order given (a root's row is its page index), and each root's direct
// children, its groups, below it. One column. The roots and groups belong to
// their pages; the model only hangs the roots under a hidden root of its own
// for the time it lives.
//
// GUI thread only. An index whose item is gone (a page dropped its rows)
// gives no data and no parent.
class CFeatureGroupModel : public QAbstractItemModel {
    Q_OBJECT
public:
    CFeatureGroupModel(const QList<VeskPropertyTreeItem*>& roots, QObject* parent = nullptr);
    // Takes the roots off the hidden root again; deletes none of them.
    ~CFeatureGroupModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The item of an index of this model; null for an invalid or stale one.
    VeskPropertyTreeItem* itemFromIndex(const QModelIndex& index) const;
    const QList<VeskPropertyTreeItem*>& roots() const { return m_roots; }
    VeskPropertyTreeItem* hiddenRoot() const { return m_pHiddenRoot; }

private:
    QList<VeskPropertyTreeItem*> m_roots;
    VeskPropertyTreeItem* m_pHiddenRoot = nullptr; // owned
};
