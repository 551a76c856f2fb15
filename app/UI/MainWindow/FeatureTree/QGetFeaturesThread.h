#pragma once

#include <IVeskFeatureTree.h>

#include <QColor>
#include <QDomElement>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>

class VeskFeatureTree;
class VeskPropertyTreeItem;

// Brings the items of one camera's feature tree up to date from the camera:
// per item the access mode, the attributes of its XML element, the nodes it
// depends on for being implemented, available and locked, and its value
// with limits, written into the item and its value object. It touches no
// widget; the views learn of changes through the items' notices and the
// end signal. Each tree owns two: the change reader (pass types 1 and 2)
// and the full reader (types 0 and 3).
//
// Threads: the GUI thread calls everything public; run() and the item reads
// under it run on the reader's own thread. Both readers of a tree hold the
// tree's feature lock for each item read, camera calls included, so their
// reads never overlap; what a read writes into the item it writes under the
// item's data lock (VeskPropertyTreeItem::dataLock), held only between
// camera calls. m_mutex guards the queue of names and the copies of the
// tree's tables; m_currentMutex the disable list and the name being read;
// the scalars shared with the GUI thread are atomic.
//
// A stop (StopThread with abort) ends a pass after the item being read and
// makes the reader refuse requests until it is re-armed (ReArm).
class QGetFeaturesThread : public QThread {
    Q_OBJECT
public:
    enum UpdateStatus {
        UpdateValue = 1, // value and limits
        UpdateVisibleValue = 2, // value and limits of items visible at that moment
        UpdateVisibility = 4, // visibility by user level and references
        UpdateAttributes = 8, // read-only flag, representation, description texts
    };
    Q_DECLARE_FLAGS(UpdateStatusFlags, UpdateStatus)

    // The clock and pause of the passes (polling ticks, the wait after a
    // saved user set). Empty parts mean the steady clock and QThread::msleep.
    // Set only while no reader runs.
    struct Clock {
        std::function<qint64()> nowMs;
        std::function<void(int milliseconds)> sleepMs;
    };
    static void setClock(const Clock& clock);

    explicit QGetFeaturesThread(VeskFeatureTree* tree);
    ~QGetFeaturesThread() override;

    // Binds the reader to a camera with copies of the tree's tables; called
    // at every build, while the reader is idle.
    void SetInitThreadInfo(long cameraId, bool isInterface, const QMap<QString, QDomElement>& elements,
        const QMap<QString, VeskPropertyTreeItem*>& items, const QList<QString>& lockedNames,
        const QMap<QString, int>& polling);
    // The further rows of features that have more than one, read with the
    // row in the item table; after SetInitThreadInfo, which forgets them.
    void SetTwinItems(const QMultiMap<QString, VeskPropertyTreeItem*>& twins);
    // The names the next full pass (type 0) reads before the others: the
    // rows a user sees first. Every item is still read once, the rest in
    // key order; the list is used by one pass only.
    void SetFirstNames(const QStringList& names);
    // The full pass under way has read those names (any thread).
    bool firstNamesRead() const { return m_bFirstNamesRead; }
    // Stores a request when the admission rule takes it; the caller starts
    // the thread when it is not running.
    void SetThreadInfo(_FEATURES_UPDATE_TYPE_ type, const QList<QString>& names, UpdateStatusFlags flags);
    // The admission rule; may stop (and wait for) the running pass.
    bool DoThreadRunStatus(_FEATURES_UPDATE_TYPE_ type);
    // abort: the running pass ends after its item and requests are refused
    // until ReArm. wait: returns once the pass has ended.
    void StopThread(bool wait, bool abort);
    // Takes requests again, for the camera of SetInitThreadInfo.
    void ReArm();
    bool isStopped() const { return m_bStop; }
    _FEATURES_UPDATE_TYPE_ FeaturesUpdateType() const { return _FEATURES_UPDATE_TYPE_(m_updateType.load()); }
    // Keeps the named features from being read; returns once none of them
    // is being read (the event loop turns meanwhile).
    void SetDisableUpdateList(const QStringList& names);
    bool hasPendingNames() const;
    // Drops the copies of the tree's items, before the tree deletes them;
    // only while no pass runs.
    void clearItemMap();
    long cameraId() const { return m_lCameraID; }
    UpdateStatusFlags updateStatus() const { return UpdateStatusFlags(m_updateStatus.load()); }

    // The rules of visibility: an empty string is visible at every level,
    // "Invisible" never; level 0 (Guru) shows "Guru", "Expert" and
    // "Beginner", level 1 (Beginner) only "Beginner", other levels nothing
    // else. Case-sensitive.
    static bool IsItemVisible(const QString& visibility, int userLevel);
    // Empty, "Category" and the nine feature tags are shown; any other tag
    // (registers, formulas) never.
    static bool IsTagNameItemVisible(const QString& tag);
    // Whether a polled feature of that period is read in polling tick k.
    static bool isPollingDue(int tick, int period);

signals:
    void sigThreadEnd();
    // A full pass has read the rows seen first (SetFirstNames) and goes on
    // with the others; emitted on the reader's thread.
    void sigFirstNamesRead();

protected:
    void run() override;

public:
    // What an item's description texts are made of, taken in a read; the
    // texts themselves are made from it when a reader asks for them
    // (CTreeItemValue::descriptionText), on whatever thread asks.
    struct DocSnapshot;
    // The description text for "ENG" or "CH", in the skin's colours of the
    // moment; reads the element, never the camera.
    static QString GetFeatureDocText(const QDomElement& element, const QString& streamable,
        const DocSnapshot& item, const QString& language);
    static QString GetFeatureValueInfo(const QDomElement& element, const DocSnapshot& item,
        const QString& language, const QColor& title, const QColor& description);

private:
    struct CameraRef;

    bool GetDomElementNode(const QString& name, QDomElement& out) const;
    bool UpdateFeature(VeskPropertyTreeItem* item, UpdateStatusFlags flags);
    bool UpdateOneFeature(VeskPropertyTreeItem* item, UpdateStatusFlags flags);
    // readable: the node's access mode lets it be read, so that a failed
    // read tells the value is not there.
    void UpdateGenICamItemValue(
        const QDomElement& element, VeskPropertyTreeItem* item, CameraRef& camera, bool readable);
    CameraRef reachCamera();
    bool IsFeatureValueLarge0(const CameraRef& camera, const QString& name);
    bool IsFeatureAvailable(const CameraRef& camera, const QString& name);
    bool IsFeatureImplemented(const CameraRef& camera, const QString& name);
    bool IsFeatureLocked(const CameraRef& camera, const QString& name);
    void addEnumerationEntry(const CameraRef& camera, const QDomElement& entry, const QString& nodeName,
        QStringList& displayList, QStringList& displayListCN, QMap<qint64, QString>& valueMap,
        QMap<QString, QString>& nameMap);
    // Marks the name as being read unless it is disabled.
    bool beginRead(const QString& name);
    void endRead();
    void pause(int milliseconds);
    qint64 now() const;

    std::atomic<bool> m_bIsInterface { false };
    std::atomic<bool> m_bStop { false };
    std::atomic<int> m_updateStatus { UpdateVisibleValue | UpdateVisibility | UpdateAttributes };
    std::atomic<int> m_nUserLevel { 0 };
    std::atomic<long> m_lCameraID { -1 };
    std::atomic<long> m_lSavedCameraID { -1 };
    std::atomic<int> m_updateType { FEATURES_UPDATE_ALL };
    VeskFeatureTree* m_pFeatureTree = nullptr;

    mutable std::mutex m_mutex; // the six containers below
    QMap<QString, VeskPropertyTreeItem*> m_itemMap;
    QHash<QString, QDomElement> m_elementMap;
    QList<QString> m_pendingNames;
    QList<QString> m_lockedNames;
    QMap<QString, int> m_pollingMap;
    QMultiMap<QString, VeskPropertyTreeItem*> m_twinMap;
    QStringList m_firstNames;
    std::atomic<bool> m_bFirstNamesRead { false };

    mutable std::mutex m_currentMutex; // the two below
    QStringList m_disableUpdateList;
    QString m_strCurrentFeature;

    // The reader thread's own copies for the pass that runs.
    QMap<QString, VeskPropertyTreeItem*> m_passItems;
    QMultiMap<QString, VeskPropertyTreeItem*> m_passTwins;
    QHash<QString, QDomElement> m_passElements;
    Clock m_passClock;
    bool m_bCameraLost = false;
    // The reference nodes read for the item being read.
    QHash<QString, bool> m_readReferences;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QGetFeaturesThread::UpdateStatusFlags)
