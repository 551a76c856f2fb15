#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <mutex>

class CTreeItemValue;
class IVeskFeatureNotify;

// One node of the feature item tree: a GenICam feature or category of a
// camera, or a row a feature page makes for itself. It owns its value object
// (chosen by its tag) and its children, keeps one parent per page kind so
// that a feature of the camera's tree can stand in other pages without a
// copy, and tells the views registered on it when its state changes.
//
// A favourite is shown through a second item, the mapping item, placed under
// the favourites group; the two stay paired and every change of the source
// reaches the copy.
//
// Threads: the tree is built, re-parented and deleted on the GUI thread; the
// value readers fill values, flags and texts and raise notices on their own
// threads. What they write (visible and read-only flags, the visibility
// string, the value object's names, descriptions, texts and typed values) is
// guarded by the data lock of the camera's tree (dataLock(), shared by all
// its items): the readers hold it while they write, and every GUI reader of
// those fields (model, delegate, description pane, search) holds it too.
// It is never held across a camera call. Items of pages that no reader fills
// have no data lock. m_viewsMutex guards the set of views only; every notice
// walks a copy of it taken under the lock, so views may register meanwhile. A
// view that leaves waits in removeView until the notices running on other
// threads have ended, so it is never called once it has gone. Notices may come
// while the data lock is held: a view only hands them on to the GUI thread.
class VeskPropertyTreeItem {
public:
    enum ParentType {
        ParentType_FeatureTree = 0,
        ParentType_CommonFeature = 1,
        ParentType_Trigger = 2,
        ParentType_ImageProcessing = 3,
        ParentType_Temperature = 4,
        // Look-ups only: the feature-tree parent, else the lowest kind's.
        ParentType_Any = 5,
    };
    enum ITEM_TYEP {
        ItemType_Mapping = 0, // favourites copy, the only kind that can be dragged
        ItemType_Favorites = 1, // the favourites group, node "VeskCustom_Favorites"
        ItemType_Feature = 2,
        ItemType_Category = 3,
        ItemType_Root = 4,
    };
    enum NotifyViewSpecial {
        NotifyViewSpecial_Watermark = 0, // the chunk-data switch was re-read
        NotifyViewSpecial_Event = 1, // the event-notification switch changed
    };

    explicit VeskPropertyTreeItem(
        VeskPropertyTreeItem* parent = nullptr, ParentType kind = ParentType_FeatureTree);
    ~VeskPropertyTreeItem();
    VeskPropertyTreeItem(const VeskPropertyTreeItem&) = delete;
    VeskPropertyTreeItem& operator=(const VeskPropertyTreeItem&) = delete;

    // True while an item lives at that address. Safe from any thread and
    // without touching the item: for notices that may outlive their item.
    static bool isLiveItem(const VeskPropertyTreeItem* item);

    // See the class comment; null for items no reader fills.
    std::recursive_mutex* dataLock() const { return m_pDataLock; }
    void setDataLock(std::recursive_mutex* lock) { m_pDataLock = lock; }

    // Never null. Replaced by setTagName: keep no pointer across that call.
    CTreeItemValue* value() const { return m_pValue; }

    QString tagName() const { return m_strTagName; }
    // Makes the value object of the tag's class, keeping the names and
    // descriptions; the mapping item follows. Nothing for "" or the same tag.
    void setTagName(const QString& tag);

    ITEM_TYEP itemType() const { return m_eItemType; }
    void setItemType(ITEM_TYEP type) { m_eItemType = type; }
    bool readOnly() const { return m_bReadOnly; }
    void setReadOnly(bool readOnly);
    QString visibilityString() const { return m_strVisibility; }
    void setVisibilityString(const QString& visibility) { m_strVisibility = visibility; }
    bool isFeatureTreeItem() const { return m_bFeatureTreeItem; }
    void setIsFeatureTreeItem(bool featureTreeItem) { m_bFeatureTreeItem = featureTreeItem; }

    bool isExpanded() const { return m_bExpanded; }
    void setExpanded(bool expanded, long cameraId);
    bool isDefaultExpanded() const { return m_bDefaultExpanded; }
    // Sets the expanded flag too and tells no view.
    void setDefaultExpanded(bool expanded);

    // A leaf's own flag; an item with children is visible while one child is.
    bool visible() const;
    void setVisible(bool visible, long cameraId);
    bool groupVisible() const { return m_bGroupVisible; }
    void setGroupVisible(bool visible, long cameraId);
    bool searchMatched() const { return m_bSearchMatch; }

    void setSearchText(const QString& text, long cameraId);
    QString searchText() const { return m_strSearchText; }
    QString getHighlightSerachText() const { return m_strHighlight; }
    int searchChildCount() const;
    // The text as HTML spans, the search text marked in the keyword colour.
    QString toKeywordHtml(const QString& text) const;

    VeskPropertyTreeItem* parent(ParentType kind) const;
    void setParent(VeskPropertyTreeItem* parent, ParentType kind);
    int indexInParent(ParentType kind) const;

    VeskPropertyTreeItem* child(int row) const;
    int childCount() const { return m_lstChildren.size(); }
    QList<VeskPropertyTreeItem*> children() const { return m_lstChildren; }
    void addChild(VeskPropertyTreeItem* item);
    void insertChild(int row, VeskPropertyTreeItem* item);
    // Takes the item out of the child list; deletes nothing.
    void removeChild(VeskPropertyTreeItem* item);
    void swapChild(VeskPropertyTreeItem* a, VeskPropertyTreeItem* b);
    VeskPropertyTreeItem* findChild(const QString& nodeName) const;
    // Deletes every child.
    void clear();

    VeskPropertyTreeItem* mappingItem() const { return m_pMappingItem; }
    void setMappingItem(VeskPropertyTreeItem* item);

    void registerView(IVeskFeatureNotify* view);
    void removeView(IVeskFeatureNotify* view);
    // A copy, taken under the lock.
    QSet<IVeskFeatureNotify*> views() const;

    void notifyViewUpdate(long cameraId, int type = -1, bool needRecreateEditor = false);
    void notifiViewSpecialUpdate(NotifyViewSpecial special, long cameraId);
    // Called by the value readers after filling the item: tells the views
    // when what the editor shows is out of date; true when it told them.
    bool endUpdateItem(long cameraId);

    // Becomes a copy of other: tag, value with its names, item type,
    // read-only flag, visibility string and visible flag; an item without a
    // data lock takes other's.
    void copy(VeskPropertyTreeItem* other);

    // Frees the program-wide table of feature-name translations; the next
    // look-up reads "Features.xml" again.
    static void releaseTransInfo();

private:
    // One notice in progress: the views it tells, and removeView held until
    // it ends.
    class Notice {
    public:
        explicit Notice(const VeskPropertyTreeItem* item);
        ~Notice();
        Notice(const Notice&) = delete;
        Notice& operator=(const Notice&) = delete;
        const QSet<IVeskFeatureNotify*>& views() const { return m_views; }

    private:
        const VeskPropertyTreeItem* m_pItem;
        QSet<IVeskFeatureNotify*> m_views;
    };

    void unpairMapping();

    std::recursive_mutex* m_pDataLock = nullptr;
    bool m_bVisible = true;
    bool m_bGroupVisible = true;
    bool m_bSearchMatch = true;
    bool m_bReadOnly = true;
    bool m_bDefaultExpanded = true;
    bool m_bExpanded = true;
    bool m_bFeatureTreeItem = true;
    ITEM_TYEP m_eItemType = ItemType_Category;
    QString m_strTagName;
    QString m_strVisibility = QStringLiteral("Beginner");
    CTreeItemValue* m_pValue = nullptr; // owned
    VeskPropertyTreeItem* m_pMappingItem = nullptr;
    mutable std::mutex m_viewsMutex; // m_setViews, m_nNotices
    QSet<IVeskFeatureNotify*> m_setViews;
    mutable int m_nNotices = 0;
    QList<VeskPropertyTreeItem*> m_lstChildren; // owned
    QMap<int, VeskPropertyTreeItem*> m_mapParents; // ParentType -> parent
    QString m_strSearchText;
    QString m_strHighlight;
};

// Holds an item's data lock for a scope; nothing for an item without one.
class VeskItemDataLocker {
public:
    explicit VeskItemDataLocker(const VeskPropertyTreeItem* item)
        : m_pLock(item ? item->dataLock() : nullptr)
    {
        if (!m_pLock)
            return;
        m_pLock->lock();
    }
    ~VeskItemDataLocker()
    {
        if (!m_pLock)
            return;
        m_pLock->unlock();
    }
    VeskItemDataLocker(const VeskItemDataLocker&) = delete;
    VeskItemDataLocker& operator=(const VeskItemDataLocker&) = delete;

private:
    std::recursive_mutex* m_pLock;
};

// False while a region is drawn on the views for the eight nodes of the
// image area, which must not be shown then; true otherwise.
bool isCanVisible(const QString& nodeName);
// The language of feature names, "ENG" or "CH" ("Feature/Langue"); empty
// without the settings store.
QString getMatchLangue(VeskPropertyTreeItem::ParentType kind = VeskPropertyTreeItem::ParentType_Any);
// A value object of the class the tag asks for (the base class for any other
// non-empty tag); null for an empty tag.
CTreeItemValue* createItemValue(const QString& tag);
