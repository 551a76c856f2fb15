#pragma once

#include "IVeskFeatureNotify.h"
#include "VeskPropertyTreeItem.h"

#include <skinkit/CustomQssHelper.h>

#include <QMetaType>
#include <QPointer>
#include <QTreeView>

#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <vector>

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
// Editors: a camera's tree has thousands of rows, and making an editor is
// dear (a skinned combo box takes longer than reading its feature). A small
// subtree (up to kEagerEditorRows rows: a page of its own rows, a favourite
// copy, a row made again) of a shown view gets its editors at once; a
// larger one, or any subtree of a view out of sight (a page not shown), gets
// them for the rows in view, and every other row when it first comes into
// view (shown, expanded, laid out; a row scrolled to gets its editor even
// while it is hidden). Once made, an editor stays open as long as the page
// shows that camera.
//
// Value and visibility notices of the readers come in floods (one per item
// of a pass): they are gathered as they come, in order, one per item and
// kind, and carried out on the GUI thread in slices of at most
// kNoticeSliceMs, at least kNoticeGapMs apart while they flood in, so that
// the rows a slice hides or shows are laid out once and the GUI thread
// stays free between slices; a few notices are carried out at once. Only
// the names of rows in view are repainted, and a row without its editor
// yet gets none from a notice: the editor is filled from the item when it
// is made. Notices raised on the GUI thread itself are carried out at once.
//
// Threads: the four IVeskFeatureNotify calls may come on the value readers'
// threads; they touch nothing but the forbid-update flag and the gathered
// notices (under m_noticeMutex), or emit a signal, which Qt queues to the
// GUI thread. Everything else runs on the GUI thread.
// A queued notice may outlive its item (favourites rebuilt, a camera
// removed): each slot first asks the page whether the item still stands in
// the rows shown, without touching it, and drops the notice otherwise.
class VeskFeatureTreeView : public QTreeView, public IVeskFeatureNotify, public CustomQssHelper {
    Q_OBJECT
public:
    // Row heights the self-sizing counts, in pixels.
    static constexpr int kRowHeight = 38;
    static constexpr int kColourMatrixRowHeight = 128;
    // Subtrees up to this many rows get their editors at once.
    static constexpr int kEagerEditorRows = 64;
    // The longest spell one slice of gathered notices takes, and the
    // shortest time from the end of one slice to the start of the next.
    static constexpr int kNoticeSliceMs = 8;
    static constexpr int kNoticeGapMs = 12;
    // A slice of this many notices is part of a flood: the next one waits.
    static constexpr int kNoticeFloodCount = 64;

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

    // The width of the names: that of the longest name, up to what leaves
    // the values the room their editors need (valueRoom, at least
    // kValueRoom). Values that fit kValueRoom leave at least half of a view
    // narrower than twice that; wider ones take the names down to
    // kMinNameRoom at most. The names of a narrow view are cut at different
    // places instead of all at its middle.
    static constexpr int kValueRoom = 115;
    static constexpr int kMinNameRoom = 96;
    static int nameColumnWidth(int longestName, int viewWidth, int valueRoom = kValueRoom);
    // The room the longest name of the rows asks for, from the view's left.
    int longestNameWidth() const;
    // Where the names end now, in viewport coordinates.
    int nameColumnRight() const;
    // How many names the fit has measured so far: each row's name once,
    // and again only when its text or the view's font changes.
    int nameMeasureCount() const { return m_nNameMeasures; }

    VeskPropertyTreeModel* propertyModel() const { return m_pModel; }
    VeskPropertyTreeItem* rootItem() const { return m_pRootItem; }
    long cameraID() const { return m_lCameraID; }
    IVeskFeatureWidget* page() const { return m_pPage; }
    // The row marked as the target of a favourite being dragged.
    VeskPropertyTreeItem* curMoveItem() const { return m_pCurMoveItem; }
    bool canIndexDrop(const QModelIndex& index, const QMimeData* mimeData) const;
    // Notices gathered but not yet carried out on the rows.
    bool hasPendingNotices() const;
    // Carries out every gathered notice now (a reader's pass ended: the
    // rows show what it read).
    void flushPendingNotices() { flushValueNotices(true); }
    // Rows whose editor is due once they come into view.
    int pendingEditorCount() const { return m_pendingEditors.size(); }
    // While a camera's first read runs, the rows that come into view show
    // their values painted by the row delegate and get their editors in
    // slices of at most kEditorSliceMs after they were painted and the
    // read is over (or quiet); a row
    // pressed or scrolled to gets its editor at once, and the press goes on
    // to it. Cleared, the rows in view still waiting get theirs in the
    // slices to come, and the rows that come into view after them at once.
    void setEditorsDeferred(bool deferred);
    bool editorsDeferred() const { return m_bDeferEditors; }
    // Whether a row in view still waits for its editor.
    bool hasEditorsDueInView() const;
    static constexpr int kEditorSliceMs = 8;
    // While the read runs, its values come first: the editors are made
    // once it has ended, or once it has told nothing for this long.
    static constexpr int kEditorIdleMs = 100;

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

public:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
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
    // A value notice, or (visibility set) a visibility notice.
    struct ValueNotice {
        long cameraId;
        VeskPropertyTreeItem* item;
        int type;
        bool recreate;
        bool visibility = false;
        bool visible = false;
    };

    void applySkinStyleSheet();
    // Opens the editors of one row (value cell, and the name cell of the
    // two-switch rows), closing the value cell's first when reopen is set.
    void openRowEditors(VeskPropertyTreeItem* item, bool reopen);
    // Opens the editors due for the rows in view; while editors are
    // deferred, only from an idle slice (withinSlice), for kEditorSliceMs.
    void openEditorsInView(bool withinSlice = false);
    // The rows in view, top to bottom, as they will be painted.
    QList<QModelIndex> rowsInView() const;
    // A press on a row still without its editor: the editor is made and
    // takes the press (and the moves and release that follow) as if it had
    // been there. False when the press stays with the view.
    bool pressMakesEditor(QMouseEvent* event);
    bool forwardToPressTarget(QMouseEvent* event);
    // What a value notice does to the row: the name repainted (unless the
    // caller repaints the names of a slice at once), the editor filled or
    // made again, the page told.
    void applyValueNotice(const ValueNotice& notice, bool namesRepaintedLater);
    // What a visibility notice does to the row (onSetItemVisible); a name
    // to repaint is left to the caller when repaintLater is given. A notice
    // gathered from a reader thread (gathered) carries what the item showed
    // when it was raised: the row follows what the item shows now instead,
    // since the GUI thread may have changed its group or search meanwhile.
    void applyVisibleNotice(long cameraId, VeskPropertyTreeItem* item, bool visible,
        bool* repaintLater = nullptr, bool gathered = false);
    // Gathers a notice raised on a reader thread.
    void gatherNotice(const ValueNotice& notice);
    // Carries out a slice now, or, in a flood, once kNoticeGapMs have passed
    // since the last one. Posted by name from the reader threads: a posted
    // functor would be made on the reader's thread and read on the GUI
    // thread through Qt's event queue, an ordering the race checker cannot
    // see.
    Q_INVOKABLE void scheduleFlush();
    // Carries out gathered notices, all of them or one slice, and asks for
    // the next slice while some are left.
    void flushValueNotices(bool all);
    // A notice of this view's camera whose item still stands in its rows.
    bool acceptsNotice(long cameraId, VeskPropertyTreeItem* item) const;
    // A notice of an item the page follows without showing it: only the
    // page's hook hears of it.
    bool acceptsWatchedNotice(long cameraId, VeskPropertyTreeItem* item) const;
    VeskPropertyTreeItem* itemAt(const QModelIndex& index) const;
    QPixmap dragPixmap(const QModelIndex& nameIndex) const;
    void setCurMoveItem(VeskPropertyTreeItem* item);
    void showRow(const QModelIndex& index, bool shown);
    // Gives the names their width through the row delegate, leaving the
    // values what their editors need.
    void fitNameColumn();
    // The longest name of the rows shown and, when asked, the widest value.
    int measureRows(int* widestValue) const;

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
    bool m_bFittingNames = false;
    // The width of each row's name as last measured, in m_nameFont, for the
    // rows under m_pNameWidthsRoot; an entry counts only for the same text.
    struct NameWidth {
        QString text;
        int advance = 0;
    };
    mutable QHash<const VeskPropertyTreeItem*, NameWidth> m_nameWidths;
    mutable QFont m_nameFont;
    mutable const VeskPropertyTreeItem* m_pNameWidthsRoot = nullptr;
    mutable int m_nNameMeasures = 0;

    // Rows whose editors are due when they come into view. Only compared
    // with the items of rows in view, never followed.
    QSet<const VeskPropertyTreeItem*> m_pendingEditors;
    bool m_bOpeningEditors = false; // openEditorsInView is running
    bool m_bDeferEditors = false;
    // Deferring ends once the rows in view have their editors.
    bool m_bEndDeferral = false;
    QTimer m_editorTimer; // the next slice of deferred editors
    QTimer m_editorIdleTimer; // a slice while the read is quiet
    // The editor made by a press, which takes the rest of that click.
    QPointer<QWidget> m_pPressTarget;

    // Notices raised on reader threads, not yet taken by the GUI
    // thread, and whether a flush is on its way: guarded by m_noticeMutex.
    mutable std::mutex m_noticeMutex;
    std::vector<ValueNotice> m_incomingNotices;
    bool m_bFlushPosted = false;
    // Taken notices, one per item in order of arrival (GUI thread only).
    std::vector<ValueNotice> m_takenNotices;
    size_t m_nTakenDone = 0;
    QElapsedTimer m_lastSlice; // since the end of the last slice
    bool m_bLastSliceFull = false; // it was part of a flood
    qint64 m_nLastSliceMs = 0; // how long it took
    QTimer m_flushTimer; // the next slice, when it has to wait
    // By item and kind (the low bit: visibility).
    QHash<quintptr, size_t> m_takenIndex;
};
