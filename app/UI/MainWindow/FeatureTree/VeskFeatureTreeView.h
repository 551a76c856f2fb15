#pragma once

#include "IVeskFeatureNotify.h"
#include "VeskPropertyTreeItem.h"

#include <skinkit/CustomQssHelper.h>

#include <QMetaType>
#include <QTreeView>

#include <atomic>

class IVeskFeatureWidget;
class QAbstractItemDelegate;
class QMimeData;
class VeskPropertyTreeModel;

Q_DECLARE_METATYPE(VeskPropertyTreeItem*)

// The tree view of one feature page. It owns the page's item model, follows
// the items' notices (row visibility, expansion, editor refreshes), keeps a
// persistent editor in every value cell, can size itself to its rows for
// pages that scroll in an outer area, and carries out the drag and drop
// that reorders the favourites of the feature tree.
//
// Threads: the four IVeskFeatureNotify calls may come on the value readers'
// threads; they touch nothing but the forbid-update flag and emit a signal,
// which Qt queues to the GUI thread. Everything else runs on the GUI thread.
// A queued notice may outlive its item (favourites rebuilt, a camera
// removed): each slot first asks the page whether the item still stands in
// the rows shown, without touching it, and drops the notice otherwise.
class VeskFeatureTreeView : public QTreeView, public IVeskFeatureNotify, public CustomQssHelper {
    Q_OBJECT
public:
    // Row heights the self-sizing counts, in pixels.
    static constexpr int kRowHeight = 38;
    static constexpr int kColourMatrixRowHeight = 128;

    VeskFeatureTreeView(VeskPropertyTreeItem::ParentType kind, IVeskFeatureWidget* page);
    ~VeskFeatureTreeView() override;

    void resetData(long cameraId, VeskPropertyTreeItem* root);
    // Deletes the root's children and resets the model with the same root.
    void clearModelInfo();
    void clearDelegateInfo();
    void setIsCanEdit(bool editable);
    bool isCanEdit() const { return m_bCanEdit; }
    void setForbiddenUpdate(bool forbidden) { m_bForbidUpdate = forbidden; }
    // For pages that scroll in an outer area: the view takes the height of
    // its visible rows and lets the wheel pass on.
    void setDisableScroll();
    bool isScrollDisabled() const { return m_bDisableScroll; }

    void updateRowsVisible(VeskPropertyTreeItem* item, bool parentVisible);
    void doParentItemVisible(VeskPropertyTreeItem* item);
    void openPersistentEdit(VeskPropertyTreeItem* item, bool reopen);
    void clearSelectText(const QModelIndex& index);
    void updateAllEditorData();
    int getVisibleHeight() const;

    // The row delegate that makes the value editors; until one is set the
    // view opens no editors.
    void setRowDelegate(QAbstractItemDelegate* delegate);
    QAbstractItemDelegate* rowDelegate() const { return m_pDelegate; }

    VeskPropertyTreeModel* propertyModel() const { return m_pModel; }
    VeskPropertyTreeItem* rootItem() const { return m_pRootItem; }
    long cameraID() const { return m_lCameraID; }
    IVeskFeatureWidget* page() const { return m_pPage; }
    // The row marked as the target of a favourite being dragged.
    VeskPropertyTreeItem* curMoveItem() const { return m_pCurMoveItem; }
    bool canIndexDrop(const QModelIndex& index, const QMimeData* mimeData) const;
    // Notices taken but not yet carried out on the rows.
    bool hasPendingNotices() const { return false; }

    void itemVisibleChanged(long cameraId, VeskPropertyTreeItem* item, bool visible) override;
    void itemExpanded(long cameraId, VeskPropertyTreeItem* item, bool expanded) override;
    void itemValueChanged(
        long cameraId, VeskPropertyTreeItem* item, int type, bool needRecreateEditor) override;
    void itemSpecialInfoChanged(long cameraId, VeskPropertyTreeItem* item, int special) override;

signals:
    void sigUpdateEditorData(
        long lCameraID, VeskPropertyTreeItem* pItem, int nType, bool bNeedRecreateEditor);
    void sigSetItemVisible(long lCameraID, VeskPropertyTreeItem* pItem, bool bVisible);
    void sigSetItemExpended(long lCameraID, VeskPropertyTreeItem* pItem, bool bExpanded);
    void sigUpdateSpecialInfo(long lCameraID, VeskPropertyTreeItem* pItem, int nType);

public slots:
    void onUpdateEditorData(long lCameraID, VeskPropertyTreeItem* pItem, int nType, bool bNeedRecreateEditor);
    void onSetItemVisible(long lCameraID, VeskPropertyTreeItem* pItem, bool bVisible);
    void onSetItemExpended(long lCameraID, VeskPropertyTreeItem* pItem, bool bExpanded);
    void onUpdateSpecialInfo(long lCameraID, VeskPropertyTreeItem* pItem, int nType);
    void OnSigExpanded(const QModelIndex& index);
    void OnSigCollapsed(const QModelIndex& index);

protected:
    void updateGeometries() override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void changeEvent(QEvent* event) override;
    // A new skin: the style sheets are the new skin's.
    void customEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void applySkinStyleSheet();
    // A notice of this view's camera whose item still stands in its rows.
    bool acceptsNotice(long cameraId, VeskPropertyTreeItem* item) const;
    VeskPropertyTreeItem* itemAt(const QModelIndex& index) const;
    QPixmap dragPixmap(const QModelIndex& nameIndex) const;
    void setCurMoveItem(VeskPropertyTreeItem* item);
    void showRow(const QModelIndex& index, bool shown);

    std::atomic<bool> m_bForbidUpdate { false };
    bool m_bDisableScroll = false;
    VeskPropertyTreeItem::ParentType m_eParentType;
    long m_lCameraID = -1;
    IVeskFeatureWidget* m_pPage = nullptr;
    VeskPropertyTreeModel* m_pModel = nullptr;
    QAbstractItemDelegate* m_pDelegate = nullptr;
    VeskPropertyTreeItem* m_pRootItem = nullptr;
    bool m_bCanEdit = true;
    VeskPropertyTreeItem* m_pCurMoveItem = nullptr;
    bool m_bDragStarted = false; // a drag of this view is running
    bool m_bEnterMarked = false; // the last drag enter marked a row
    bool m_bMoveMarked = false; // the last drag move marked a row
};
