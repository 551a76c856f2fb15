#pragma once

#include <IVeskFeatureNotify.h>
// Declares the item pointer as a meta type, for the queued notices.
#include <VeskFeatureTreeView.h>

#include <QList>
#include <QMap>
#include <QTreeView>

class CFeatureGroupDelegate;
class CFeatureGroupModel;
class VeskPropertyTreeItem;

// The tree of the feature navigator of one camera: its top rows are the
// panel's pages (row = page index), the rows below them the pages' top
// groups. Choosing a group switches the panel to its page (SigTabChanged)
// and leaves that group alone group-visible on the page; a group whose
// features are all invisible is hidden, and so is a page whose groups all
// are (never the temperature page, row 4, nor the favourites group). It
// also hands the search text to every item of every page.
//
// Threads: the view is registered on every leaf below the roots, and the
// leaves' visibility notices may come on the feature readers' threads;
// itemVisibleChanged only emits a signal, which reaches the GUI thread
// queued. Everything else runs on the GUI thread.
class CFeatureGroupTreeView : public QTreeView, public IVeskFeatureNotify {
    Q_OBJECT
public:
    static constexpr int kTemperatureRow = 4;

    CFeatureGroupTreeView(
        const QList<VeskPropertyTreeItem*>& roots, long cameraId, QWidget* parent = nullptr);
    // Leaves every leaf it registered on.
    ~CFeatureGroupTreeView() override;

    // Gives every item below the roots, children before their parent, the
    // (trimmed) search text.
    void SetSearchText(const QString& text);
    // Registers on (or with remove, leaves) every leaf below item.
    void RegisterView(VeskPropertyTreeItem* item, bool remove);

    void itemVisibleChanged(long cameraId, VeskPropertyTreeItem* item, bool visible) override;

    long cameraID() const { return m_lCameraID; }
    CFeatureGroupModel* groupModel() const { return m_pModel; }
    const QList<VeskPropertyTreeItem*>& roots() const { return m_roots; }
    // The group last chosen under a root row (0 before any choice).
    int rememberedGroup(int rootRow) const { return m_mapGroupRow.value(rootRow, 0); }

signals:
    void SigTabChanged(int nIndex);
    void SigChildVisibleChanged(VeskPropertyTreeItem* pItem);

public slots:
    void OnExpanded(const QModelIndex& index);
    void OnChangedIndex(const QModelIndex& index);
    void SetItemGroupVisible(VeskPropertyTreeItem* pItem, bool bVisible);
    void OnChildVisibleChanged(VeskPropertyTreeItem* pItem);
    void ResetRootVisible(VeskPropertyTreeItem* pRootItem, int nRow);

protected:
    // A new skin: the style sheets are the new skin's.
    void customEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applySkinStyleSheet();
    VeskPropertyTreeItem* groupItem(const QModelIndex& root, int row) const;
    // Repaints the group rows whose match count differs from the one shown.
    void updateChangedCounts();
    void setRowHiddenIfChanged(int row, const QModelIndex& parent, bool hide);

    long m_lCameraID = -1;
    QList<VeskPropertyTreeItem*> m_roots;
    CFeatureGroupModel* m_pModel = nullptr;
    CFeatureGroupDelegate* m_pDelegate = nullptr;
    QMap<int, int> m_mapGroupRow; // root row -> group row chosen last
    bool m_bCountCheckPending = false;
};
