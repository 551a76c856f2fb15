/*
 * Reads a camera's feature nodes on a worker thread and writes the results into the items of the
 * property tree. The setters fill the maps, SetThreadInfo decides whether a request may go ahead
 * beside a running pass, and run() makes one pass of the requested kind. A pass works on its own
 * copies of the maps, taken under m_mutex, and sends its items through UpdateFeature, which
 * handles access mode and texts, visibility, value and attributes in that order. m_currentMutex
 * guards the name being read, the tree's feature mutex is held for one item at a time, and an item
 * data locker covers the writes to an item. Description texts are not built in the pass: a
 * snapshot of their inputs is stored with the item and turned into coloured text on demand.
 */
#include "QGetFeaturesThread.h"

#include "CTreeBooleanItemValue.h"
#include "CTreeEnumationItemValue.h"
#include "CTreeFloatItemValue.h"
#include "CTreeIntergerItemValue.h"
#include "CTreeItemValue.h"
#include "CTreeStringItemValue.h"
#include "VeskFeatureTree.h"
#include "VeskPropertyTreeItem.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>

#include <basekit/VeskRaceCheck.h>
#include <basekit/VeskStringUtil.h>
#include <skinkit/Custom.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaType>
#include <QRect>
#include <QSet>
#include <QVariant>
#include <QVector>

#include <limits>
#include <memory>

namespace {

// Length of one polling step in milliseconds. The wait after a user set save is cut into slices of
// the same length.
constexpr int kTickMs = 50;
// The polling tick runs from 0 to 9999 and starts over, so the largest time isPollingDue sees is
// 9999 * 50 = 499950 ms. A longer period would never fall due.
constexpr int kTickWrap = 10000;
constexpr int kUserSetSaveWaitMs = 5000;
constexpr unsigned kCameraLink = 8;

// A function-local static is created on first use, so setClock works however early it is called.
std::mutex& clockMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Reach this only with clockMutex() held. An empty function in the clock means that the built-in
// time or sleep is used.
QGetFeaturesThread::Clock& installedClock()
{
    static QGetFeaturesThread::Clock clock;
    return clock;
}

qint64 steadyNow()
{
    // The lambda starts the timer once, on the first call. The value counts from that moment, so
    // only differences between two calls mean anything.
    static QElapsedTimer s_timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return s_timer.elapsed();
}

// True when the tag equals a or, if given, b. Pairs such as "Integer" and "IntReg" are handled
// alike through this.
bool isTag(const QString& tag, const char* a, const char* b = nullptr)
{
    return tag == QLatin1String(a) || (b && tag == QLatin1String(b));
}

QString html(const QString& text, const QColor& colour, bool bold)
{
    return QFunction::stringToHtmlFilter(text, colour, bold);
}

QColor titleColour()
{
    // Looked up on each call and not cached, so a text made after a change of skin gets the new
    // colour.
    return Custom::getDataBaseColor(QStringLiteral("QGetFeaturesThreadColor_FeatureTitle"), QRect()).color();
}

QColor descriptionColour()
{
    return Custom::getDataBaseColor(QStringLiteral("QGetFeaturesThreadColor_FeatureDesc"), QRect()).color();
}

} // namespace

// The camera's task and connection for one item read, kept alive for it.
struct QGetFeaturesThread::CameraRef {
    // Holding the task next to the camera keeps both alive until the item is done, even if the
    // task manager lets go of them meanwhile.
    QTaskManager::TaskRef task;
    QCameraBasicTask::CameraTaskRef camera;
    // Only the camera counts: after a failed reachCamera the task may still be set while this is
    // false. Test it before using the arrow, which hands out the bare pointer.
    explicit operator bool() const { return camera != nullptr; }
    QCameraTask* operator->() const { return camera.get(); }
};

// What the description texts are made of, taken from the item under its
// data lock and from the camera in the read, so that making a text later
// needs neither the camera nor the item.
struct QGetFeaturesThread::DocSnapshot {
    QDomElement element;
    QString displayName;
    QString translateName;
    QString descriptionEn;
    QString descriptionCn;
    QString visibility;
    // Set only when the item holds an integer value that is not marked unreadable; without it the
    // three limits below stay 0 and are not shown.
    bool isInteger = false;
    qint64 intMin = 0, intMax = 0, intInc = 0;
    bool isFloat = false;
    float floatMin = 0, floatMax = 0;
    // Per "EnumEntry" child, in document order: shown in the texts (its
    // implemented and available references hold), and the camera's Chinese
    // name of the entry (empty without one).
    QVector<bool> entryShown;
    // Runs parallel to entryShown: both get one element per entry, hidden ones included, because
    // GetFeatureValueInfo finds an entry by its position.
    QStringList entryTrans;
    // False makes the Chinese text of an enumeration leave out its value part.
    bool cameraReached = false;
    QString streamable;

    bool operator==(const DocSnapshot& o) const
    {
        // Every field has to be compared here. One left out would let UpdateOneFeature keep the
        // old description source after that field changed. The elements compare equal when they
        // refer to the same DOM node, not when their contents match.
        return element == o.element && displayName == o.displayName && translateName == o.translateName
            && descriptionEn == o.descriptionEn && descriptionCn == o.descriptionCn
            && visibility == o.visibility && isInteger == o.isInteger && intMin == o.intMin
            && intMax == o.intMax && intInc == o.intInc && isFloat == o.isFloat && floatMin == o.floatMin
            && floatMax == o.floatMax && entryShown == o.entryShown && entryTrans == o.entryTrans
            && cameraReached == o.cameraReached && streamable == o.streamable;
    }
};

namespace {

// An item's description texts, made from what its last read saw.
class FeatureDocSource final : public CTreeItemValue::DescriptionSource {
public:
    explicit FeatureDocSource(QGetFeaturesThread::DocSnapshot inputs)
        : m_inputs(std::move(inputs))
    {
    }
    QString text(bool chinese) const override
    {
        // Built anew on each call from the stored inputs, so it follows the skin's current colours
        // without touching the camera.
        return QGetFeaturesThread::GetFeatureDocText(m_inputs.element, m_inputs.streamable, m_inputs,
            chinese ? QStringLiteral("CH") : QStringLiteral("ENG"));
    }
    const QGetFeaturesThread::DocSnapshot& inputs() const { return m_inputs; }

private:
    // Never changed after construction. UpdateOneFeature replaces the whole source when the inputs
    // differ, so whoever still holds the old one keeps a consistent set.
    const QGetFeaturesThread::DocSnapshot m_inputs;
};

} // namespace

void QGetFeaturesThread::setClock(const Clock& clock)
{
    // Takes effect with the next pass, since run() copies the clock once at its start.
    std::lock_guard lock(clockMutex());
    installedClock() = clock;
}

QGetFeaturesThread::QGetFeaturesThread(VeskFeatureTree* tree)
    : QThread(tree)
    , m_pFeatureTree(tree)
{
    qRegisterMetaType<QVariant>("QVariant");
}

QGetFeaturesThread::~QGetFeaturesThread()
{
    // Aborts the pass and joins it, because a QThread must not be destroyed while it is running.
    StopThread(true, true);
}

void QGetFeaturesThread::SetInitThreadInfo(long cameraId, bool isInterface,
    const QMap<QString, QDomElement>& elements, const QMap<QString, VeskPropertyTreeItem*>& items,
    const QList<QString>& lockedNames, const QMap<QString, int>& polling)
{
    m_bIsInterface = isInterface;
    m_lCameraID = cameraId;
    // Second copy of the id: StopThread overwrites m_lCameraID with -1 on an abort, and ReArm
    // restores it from here.
    m_lSavedCameraID = cameraId;
    // Looked up by name for every read: a hash of it.
    QHash<QString, QDomElement> hash;
    // The hash is filled before the lock is taken, so the mutex is held only for the assignments.
    hash.reserve(elements.size());
    for (auto it = elements.cbegin(); it != elements.cend(); ++it)
        hash.insert(it.key(), it.value());
    std::lock_guard lock(m_mutex);
    m_elementMap = hash;
    m_itemMap = items;
    // The twins belong to the previous set of items, so SetTwinItems has to be called after this
    // method, not before.
    m_twinMap.clear();
    m_lockedNames = lockedNames;
    m_pollingMap = polling;
}

void QGetFeaturesThread::SetFirstNames(const QStringList& names)
{
    std::lock_guard lock(m_mutex);
    // Used up by the next full pass, which swaps the list out; passes of other kinds leave it in
    // place.
    m_firstNames = names;
}

void QGetFeaturesThread::SetTwinItems(const QMultiMap<QString, VeskPropertyTreeItem*>& twins)
{
    std::lock_guard lock(m_mutex);
    // m_itemMap holds one item per name; further rows that show the same node go in here and are
    // updated right after it by UpdateFeature.
    m_twinMap = twins;
}

void QGetFeaturesThread::SetThreadInfo(
    _FEATURES_UPDATE_TYPE_ type, const QList<QString>& names, UpdateStatusFlags flags)
{
    // A refused request changes nothing: names, flags and type stay those of the running pass.
    if (!DoThreadRunStatus(type))
        return;
    if (type == FEATURES_UPDATE_INVALIDATED) {
        // The names are appended, not replaced, so those of earlier requests that are still
        // waiting are kept. For the other update types the names argument is ignored.
        std::lock_guard lock(m_mutex);
        m_pendingNames.append(names);
    }
    m_updateStatus = int(flags);
    // Stored only after DoThreadRunStatus, which judges the running pass by the old type.
    m_updateType = int(type);
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        m_nUserLevel = cfg->GetUserLevel();
}

// Decides whether a new request may proceed, and clears the way for it. Depending on the running
// pass, the request is refused, joins that pass, waits for its end or cuts it short. It can
// therefore block the caller until the thread has ended.
bool QGetFeaturesThread::DoThreadRunStatus(_FEATURES_UPDATE_TYPE_ type)
{
    if (m_bStop)
        return false;
    if (!isRunning())
        return true;
    switch (m_updateType.load()) {
    case FEATURES_UPDATE_ALL:
        // The full pass under way already covers another full pass, and polling does not interrupt
        // it.
        if (type == FEATURES_UPDATE_ALL || type == FEATURES_UPDATE_POLLING)
            return false;
        // Other requests wait for the full pass to run to its end: without the abort flag,
        // StopThread only joins.
        StopThread(true, false);
        ReArm();
        return true;
    case FEATURES_UPDATE_INVALIDATED:
        // A running invalidation pass takes its names from m_pendingNames one by one, so names
        // added now can still be read by it and it need not be stopped.
        return true;
    case FEATURES_UPDATE_LOCK_DEPENDENT:
        // A second request of the same kind makes the running pass pointless, so it is aborted.
        // For other kinds it is allowed to finish first.
        StopThread(true, type == FEATURES_UPDATE_LOCK_DEPENDENT);
        ReArm();
        return true;
    case FEATURES_UPDATE_POLLING:
        if (type == FEATURES_UPDATE_POLLING)
            return false;
        // A polling pass loops until it is stopped or the camera is lost, so it has to be aborted;
        // a plain join could wait forever.
        StopThread(true, true);
        ReArm();
        return true;
    default:
        StopThread(true, true);
        ReArm();
        return true;
    }
}

// With abort, the pass ends at its next check of m_bStop, so a join lasts about as long as the
// read or pause under way. Without abort, it lasts as long as the rest of the pass. The stop flag
// stays set until ReArm clears it, and SetThreadInfo refuses requests meanwhile.
void QGetFeaturesThread::StopThread(bool wait, bool abort)
{
    if (abort) {
        m_bStop = true;
        // From here on reachCamera asks for id -1 and no longer for the real camera.
        m_lCameraID = -1;
    }
    if (wait) {
        quit();
        this->wait();
        // Counterpart of the handOver at the end of run(); it belongs after the join, when the
        // pass no longer touches its state.
        VeskRaceCheck::takeOver(this);
    }
}

void QGetFeaturesThread::ReArm()
{
    // Call this only after the join: clearing the flag earlier could let the old pass go on.
    m_bStop = false;
    m_lCameraID = m_lSavedCameraID.load();
}

void QGetFeaturesThread::SetDisableUpdateList(const QStringList& names)
{
    {
        // The list is in place before the wait begins. beginRead checks it under the same mutex,
        // so no read of a listed name can begin after this block.
        std::lock_guard lock(m_currentMutex);
        m_disableUpdateList = names;
    }
    for (;;) {
        {
            // Locked anew for each look and released before the sleep, because endRead needs this
            // mutex to clear the name being waited for.
            std::lock_guard lock(m_currentMutex);
            if (!m_disableUpdateList.contains(m_strCurrentFeature))
                return;
        }
        QThread::msleep(5);
        // Keeps the caller's events moving while it waits, which means that other handlers can run
        // inside this call.
        QCoreApplication::processEvents();
    }
}

bool QGetFeaturesThread::hasPendingNames() const
{
    std::lock_guard lock(m_mutex);
    return !m_pendingNames.isEmpty();
}

void QGetFeaturesThread::clearItemMap()
{
    // This empties the shared maps only. A running pass goes on with its own copies, which hold
    // plain item pointers, so join the thread before deleting items.
    std::lock_guard lock(m_mutex);
    m_itemMap.clear();
    m_twinMap.clear();
    m_pendingNames.clear();
}

bool QGetFeaturesThread::beginRead(const QString& name)
{
    std::lock_guard lock(m_currentMutex);
    // The name is marked even when the read is refused; the Hold guard in UpdateOneFeature clears
    // it in both cases. Marking and checking under one lock leaves no gap for SetDisableUpdateList
    // to miss a read.
    m_strCurrentFeature = name;
    return !m_disableUpdateList.contains(name);
}

void QGetFeaturesThread::endRead()
{
    std::lock_guard lock(m_currentMutex);
    m_strCurrentFeature.clear();
}

qint64 QGetFeaturesThread::now() const
{
    return m_passClock.nowMs ? m_passClock.nowMs() : steadyNow();
}

void QGetFeaturesThread::pause(int milliseconds)
{
    if (m_passClock.sleepMs)
        m_passClock.sleepMs(milliseconds);
    else
        QThread::msleep(unsigned(qMax(0, milliseconds)));
}

// ---- rules -------------------------------------------------------------------

bool QGetFeaturesThread::IsItemVisible(const QString& visibility, int userLevel)
{
    // A node without a visibility text is shown at every user level.
    if (visibility.isEmpty())
        return true;
    if (visibility == QLatin1String("Invisible"))
        return false;
    // Level 0 sees all three grades, level 1 only "Beginner", any other level none of them.
    // "Expert", for example, is visible at level 0 and hidden at level 1. An unknown text is
    // hidden.
    if (userLevel == 0)
        return visibility == QLatin1String("Guru") || visibility == QLatin1String("Expert")
            || visibility == QLatin1String("Beginner");
    if (userLevel == 1)
        return visibility == QLatin1String("Beginner");
    return false;
}

bool QGetFeaturesThread::IsTagNameItemVisible(const QString& tag)
{
    static const QStringList s_tags = { QStringLiteral("Category"), QStringLiteral("Boolean"),
        QStringLiteral("Command"), QStringLiteral("Integer"), QStringLiteral("IntReg"),
        QStringLiteral("Enumeration"), QStringLiteral("Float"), QStringLiteral("Converter"),
        QStringLiteral("StringReg"), QStringLiteral("String") };
    // An empty tag passes; a tag outside the list makes UpdateOneFeature hide the item.
    return tag.isEmpty() || s_tags.contains(tag);
}

bool QGetFeaturesThread::isPollingDue(int tick, int period)
{
    // With a period of 1000 ms, tick 19 gives 950 and is not due, while tick 20 gives 1000 and is.
    // The test against the period keeps tick 0 from being due, since 0 divides evenly by any
    // period.
    const qint64 at = qint64(tick) * kTickMs;
    return period > 0 && at >= period && at % period == 0;
}

bool QGetFeaturesThread::GetDomElementNode(const QString& name, QDomElement& out) const
{
    // Looks in the pass's own copy, so it needs no lock but finds nothing outside a pass. On
    // failure, out is left as it was.
    auto it = m_passElements.constFind(name);
    if (it == m_passElements.constEnd() || it.value().isNull())
        return false;
    out = it.value();
    return true;
}

// ---- one pass ------------------------------------------------------------------

void QGetFeaturesThread::run()
{
    // A pass follows the pass before it and ends before the join, both
    // ordered by QThread inside Qt: the pass state goes on from one to the
    // next and to the destructor.
    VeskRaceCheck::takeOver(this);
    // However the pass ends, no name stays marked as being read.
    struct ClearCurrent {
        QGetFeaturesThread* self;
        ~ClearCurrent()
        {
            self->endRead();
            VeskRaceCheck::handOver(self);
        }
    } clearCurrent { this };

    // An abort may come between the start of the thread and this point.
    if (m_bStop)
        return;
    {
        std::lock_guard lock(clockMutex());
        // One clock serves the whole pass; mixing two would make the measured times in the polling
        // loop meaningless.
        m_passClock = installedClock();
    }
    QList<QString> lockedNames;
    QMap<QString, int> polling;
    QStringList firstNames;
    {
        std::lock_guard lock(m_mutex);
        // Only a full pass takes the first names, and it takes them away, so the next full pass
        // does not repeat them.
        if (m_updateType.load() == FEATURES_UPDATE_ALL)
            firstNames.swap(m_firstNames);
        // Qt containers share their data until one side changes it, so these copies are cheap, and
        // the mutex is not held during the slow camera reads.
        m_passItems = m_itemMap;
        m_passTwins = m_twinMap;
        m_passElements = m_elementMap;
        lockedNames = m_lockedNames;
        polling = m_pollingMap;
    }
    // A camera lost in an earlier pass must not end this one before it has tried to reach it.
    m_bCameraLost = false;
    const auto going = [this] { return !m_bStop && !m_bCameraLost; };

    switch (m_updateType.load()) {
    case FEATURES_UPDATE_ALL: {
        // The rows seen first, then the others in key order.
        if (!firstNames.isEmpty())
            m_bFirstNamesRead = false;
        // Names already handled. It drops repeats within the first names and keeps the second loop
        // from reading those rows again: for A, B, A the items A and B are each read once.
        QSet<QString> done;
        for (const QString& name : qAsConst(firstNames)) {
            if (!going())
                break;
            auto it = m_passItems.constFind(name);
            if (it == m_passItems.cend() || done.contains(name))
                continue;
            done.insert(name);
            UpdateFeature(it.value(), updateStatus());
        }
        // Reported only if the first names were gone through without a stop or a lost camera;
        // otherwise m_bFirstNamesRead stays false.
        if (!firstNames.isEmpty() && going()) {
            m_bFirstNamesRead = true;
            emit sigFirstNamesRead();
        }
        for (auto it = m_passItems.cbegin(); it != m_passItems.cend() && going(); ++it) {
            if (done.isEmpty() || !done.contains(it.key()))
                UpdateFeature(it.value(), updateStatus());
        }
        break;
    }
    case FEATURES_UPDATE_INVALIDATED: {
        bool userSetSave = false;
        for (;;) {
            QString name;
            {
                // The lock covers the taking of one name, not its read, so SetThreadInfo can add
                // names while the pass works.
                std::lock_guard lock(m_mutex);
                if (m_pendingNames.isEmpty())
                    break;
                name = m_pendingNames.takeFirst();
            }
            if (!name.isEmpty()) {
                if (VeskPropertyTreeItem* item = m_passItems.value(name, nullptr))
                    UpdateFeature(item, updateStatus());
            }
            // Noted even if no item has this name, because the wait below concerns the camera and
            // not the row.
            if (name == QLatin1String("UserSetSave"))
                userSetSave = true;
            // After a stop, the names not yet taken stay queued; after a lost camera they are
            // cleared at the end of the pass.
            if (!going())
                break;
        }
        if (userSetSave) {
            QTaskManager* manager = QTaskManager::Instance();
            QTaskManager::TaskRef task
                = manager ? manager->GetTaskRefByID(m_lCameraID, false, false) : nullptr;
            if (!task)
                return;
            // A Camera Link camera takes its time to store a user set; the
            // wait ends early when the reader is stopped.
            if (task->_GetDevType() == kCameraLink) {
                // 5000 ms in slices of 50 makes 100 pauses, with m_bStop checked before each, so
                // an abort is noticed within about one slice.
                for (int waited = 0; waited < kUserSetSaveWaitMs && !m_bStop; waited += kTickMs)
                    pause(qMin(kTickMs, kUserSetSaveWaitMs - waited));
            }
        }
        break;
    }
    case FEATURES_UPDATE_LOCK_DEPENDENT:
        for (const QString& name : qAsConst(lockedNames)) {
            if (!going())
                break;
            if (VeskPropertyTreeItem* item = m_passItems.value(name, nullptr))
                UpdateFeature(item, updateStatus());
        }
        break;
    case FEATURES_UPDATE_POLLING: {
        int tick = 0;
        while (going()) {
            const qint64 start = now();
            for (auto it = polling.cbegin(); it != polling.cend() && going(); ++it) {
                if (!isPollingDue(tick, it.value()))
                    continue;
                VeskPropertyTreeItem* item = m_passItems.value(it.key(), nullptr);
                if (!item)
                    continue;
                // Remembered because UpdateFeature returns false when it hides an item; without
                // the comparison, a row that disappears would not be reported.
                const bool wasVisible = item->visible();
                const bool changed = UpdateFeature(item, updateStatus());
                if (m_bIsInterface && (changed || item->visible() != wasVisible) && m_pFeatureTree)
                    m_pFeatureTree->EmitPollingFeatureChanged(it.key());
            }
            tick = (tick + 1) % kTickWrap;
            // A round that took 30 ms sleeps another 20, to keep the step near 50 ms. One that
            // took 80 ms sleeps just 2, so that an overloaded reader still yields.
            const qint64 took = now() - start;
            pause(took < kTickMs ? int(kTickMs - took) : 2);
        }
        break;
    }
    default:
        break;
    }
    if (m_bCameraLost) {
        // Nothing of the camera can be read any more.
        std::lock_guard lock(m_mutex);
        m_pendingNames.clear();
    }
    // Dropped here so that the finished thread keeps no item pointers or DOM elements of this
    // pass.
    m_passItems.clear();
    m_passElements.clear();
    endRead();
    emit sigThreadEnd();
}

// ---- one item --------------------------------------------------------------------

QGetFeaturesThread::CameraRef QGetFeaturesThread::reachCamera()
{
    CameraRef ref;
    QTaskManager* manager = QTaskManager::Instance();
    // The task is looked up anew for each item read, so a camera removed between two items is
    // noticed.
    ref.task = manager ? manager->GetTaskRefByID(m_lCameraID, false, false) : nullptr;
    ref.camera = ref.task ? ref.task->_CameraTaskRef() : nullptr;
    // A camera that went away (or was unplugged) ends the pass at this read.
    if (!ref.camera || !ref.camera->IsConnect()) {
        m_bCameraLost = true;
        // Clearing the camera makes the returned reference test false, also when the task exists
        // but is disconnected.
        ref.camera.reset();
    }
    return ref;
}

bool QGetFeaturesThread::IsFeatureValueLarge0(const CameraRef& camera, const QString& name)
{
    // Reads the named node and tells whether it is true, or not 0 for an integer; negative numbers
    // count as true as well. A failed read counts as false, so a reference that cannot be read
    // means not implemented, not available or not locked.
    if (!camera)
        return false;
    // Entries and texts of one item often name the same node: it is read
    // once per item read.
    auto known = m_readReferences.constFind(name);
    if (known != m_readReferences.constEnd())
        return known.value();
    bool result = false;
    QDomElement element;
    if (GetDomElementNode(name, element) && element.tagName() == QLatin1String("Boolean")) {
        bool value = false;
        result = camera->GetBooleanNodePropertyValue(name, &value, nullptr, true) && value;
    } else {
        // Taken also when the name has no element in the map.
        _VESKCC_INTVALUE_EX_T value {};
        result = camera->GetIntegerNodePropertyValue(name, &value, nullptr, true) && value.nCurValue != 0;
    }
    // Failures are remembered too, so an unreadable reference costs one attempt per item read.
    m_readReferences.insert(name, result);
    return result;
}

bool QGetFeaturesThread::IsFeatureAvailable(const CameraRef& camera, const QString& name)
{
    // A node that names no such reference is available.
    return name.isEmpty() || IsFeatureValueLarge0(camera, name);
}

bool QGetFeaturesThread::IsFeatureImplemented(const CameraRef& camera, const QString& name)
{
    return name.isEmpty() || IsFeatureValueLarge0(camera, name);
}

bool QGetFeaturesThread::IsFeatureLocked(const CameraRef& camera, const QString& name)
{
    // The default is the other way round from the two methods above: without a reference the node
    // is not locked.
    return !name.isEmpty() && IsFeatureValueLarge0(camera, name);
}

bool QGetFeaturesThread::UpdateFeature(VeskPropertyTreeItem* item, UpdateStatusFlags flags)
{
    // Runs before the null check because UpdateOneFeature copes with a null item itself.
    bool changed = UpdateOneFeature(item, flags);
    if (!item || !item->value() || m_passTwins.isEmpty())
        return changed;
    // The other rows of the name show the same node.
    const QString name = item->value()->m_strNodeName;
    // Equal keys lie next to each other in a multimap, so the loop ends at the first other name.
    // The update stands left of the || so that it is made for every twin, even after a change was
    // found.
    for (auto it = m_passTwins.constFind(name); it != m_passTwins.cend() && it.key() == name; ++it)
        changed = UpdateOneFeature(it.value(), flags) || changed;
    return changed;
}

// Brings one item up to date as far as the flags ask. The result is false on every early exit,
// also when the item has just been hidden, and otherwise what endUpdateItem reports.
bool QGetFeaturesThread::UpdateOneFeature(VeskPropertyTreeItem* item, UpdateStatusFlags flags)
{
    if (!item || !m_pFeatureTree || !item->value())
        return false;
    std::mutex* featureLock = m_pFeatureTree->GetFeatureMutex();
    // The other reader of the tree waits for this item, no longer.
    struct Hold {
        std::mutex* lock;
        QGetFeaturesThread* self;
        ~Hold()
        {
            // Runs on every return below. The name is cleared before the mutex is released, so the
            // other reader does not start while this one is still marked.
            self->endRead();
            if (lock)
                lock->unlock();
        }
    } hold { featureLock, this };
    if (featureLock)
        featureLock->lock();
    // Checked again because waiting for the mutex may have taken long enough for an abort to
    // arrive.
    if (m_bStop)
        return false;
    // The remembered references are valid for one item only; the next item has to see the camera's
    // current state.
    m_readReferences.clear();

    CTreeItemValue* value = item->value();
    const QString name = value->m_strNodeName;
    if (!beginRead(name))
        return false;
    QDomElement element;
    if (!GetDomElementNode(name, element))
        return false;
    const QString elementTag = element.tagName();
    const QString itemTag = item->tagName();
    // Taken once, so that all calls on the item get the same id even if an abort sets the member
    // to -1 in between.
    const long cameraId = m_lCameraID;
    QString pIsImplemented, pIsAvailable, pIsLocked, representation;
    QString streamable = QStringLiteral("No");
    bool readOnlyByMode = false;
    // Whether the access mode says the value can be read: only then does a
    // failed read make the value unreadable (a write-only node is never read).
    bool readableByMode = false;
    bool available = true;
    CameraRef camera;

    // When only values are asked for, the camera stays empty here and UpdateGenICamItemValue
    // reaches it itself.
    if (flags & (UpdateVisibility | UpdateAttributes)) {
        camera = reachCamera();
        if (!camera)
            return false;
        const int mode = camera->GetBaseNodeAccessMode(name);
        readOnlyByMode = mode == 3;
        readableByMode = mode == 3 || mode == 4;
        // Mode 2 counts as usable but not as readable. Outside 2 to 4 the item is hidden at once;
        // a category is exempt and is judged further down by its references.
        const bool usable = mode >= 2 && mode <= 4;
        if (!usable && elementTag != QLatin1String("Category")) {
            VeskItemDataLocker lock(item);
            item->setVisibilityString(QStringLiteral("Invisible"));
            item->setVisible(false, cameraId);
            return false;
        }
        // Stands for nodes without a Visibility element. The flags below serve a similar end: a
        // node without DisplayName or Description keeps the texts its item already has.
        QString visibility = QStringLiteral("Beginner");
        bool haveName = false, haveDescription = false;
        QString displayName, translateName, descriptionEn, descriptionCn;
        for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            const QString tag = c.tagName();
            if (tag == QLatin1String("DisplayName")) {
                haveName = true;
                displayName = c.text();
                translateName = camera->GetDisplayNameTrans(name);
            } else if (tag == QLatin1String("Description")) {
                haveDescription = true;
                descriptionEn = c.text();
                descriptionCn = camera->GetDescriptionTrans(name);
            } else if (tag == QLatin1String("Streamable")) {
                streamable = c.text();
            } else if (tag == QLatin1String("Visibility")) {
                visibility = c.text();
            } else if (tag == QLatin1String("pIsImplemented")) {
                pIsImplemented = c.text();
            } else if (tag == QLatin1String("pIsAvailable")) {
                pIsAvailable = c.text();
            } else if (tag == QLatin1String("pIsLocked")) {
                pIsLocked = c.text();
            } else if (tag == QLatin1String("Representation")) {
                representation = c.text();
            }
        }
        {
            // Taken only after the DOM walk and the translation calls to the camera, so that
            // others wait for the item as briefly as possible.
            VeskItemDataLocker lock(item);
            item->setVisibilityString(visibility);
            // Texts read again as they were are kept as they were: what the
            // item's description source holds stays shared with the item.
            const auto keep = [](QString& field, const QString& read) {
                if (field != read)
                    field = read;
            };
            if (haveName) {
                keep(value->m_strDisplayName, displayName);
                keep(value->m_strTranslateName, translateName);
            }
            if (haveDescription) {
                keep(value->m_strDescriptionEn, descriptionEn);
                keep(value->m_strDescriptionCn, descriptionCn);
            }
        }
        // Also needed when visibility is not being updated, because it feeds the read-only state
        // at the end.
        available = IsFeatureAvailable(camera, pIsAvailable);
        if (flags & UpdateVisibility) {
            // Hidden regardless of the user level: a tag that is not listed, a node that is not
            // implemented, or an unavailable category.
            const bool hidden = !IsTagNameItemVisible(itemTag)
                || !IsFeatureImplemented(camera, pIsImplemented)
                || (elementTag == QLatin1String("Category") && !available);
            VeskItemDataLocker lock(item);
            if (hidden) {
                item->setVisibilityString(QStringLiteral("Invisible"));
                item->setVisible(false, cameraId);
                return false;
            }
            // An unavailable leaf stays visible; it becomes read-only below.
            item->setVisible(IsItemVisible(visibility, m_nUserLevel), cameraId);
        }
    }

    // Must follow the visibility step, since UpdateVisibleValue relies on the state just set, and
    // must precede the attributes, whose snapshot takes the limits and the unreadable mark from
    // this read.
    if ((flags & UpdateValue) || ((flags & UpdateVisibleValue) && item->visible()))
        UpdateGenICamItemValue(element, item, camera, readableByMode);

    if (flags & UpdateAttributes) {
        const bool locked = IsFeatureLocked(camera, pIsLocked);
        DocSnapshot snapshot;
        {
            // This lock ends before the enumeration loop below, because that loop reads from the
            // camera.
            VeskItemDataLocker lock(item);
            snapshot.displayName = value->displayName();
            snapshot.translateName = value->translateName();
            snapshot.descriptionEn = value->m_strDescriptionEn;
            snapshot.descriptionCn = value->m_strDescriptionCn;
            snapshot.visibility = item->visibilityString();
            // The limits of a value never read are no limits of the camera's.
            const bool known = !value->unreadable();
            auto* i = known ? dynamic_cast<CTreeIntergerItemValue*>(value) : nullptr;
            auto* f = known ? dynamic_cast<CTreeFloatItemValue*>(value) : nullptr;
            if (i) {
                snapshot.isInteger = true;
                snapshot.intMin = i->m_nMinValue;
                snapshot.intMax = i->m_nMaxValue;
                snapshot.intInc = i->m_nIncrement;
            } else if (f) {
                snapshot.isFloat = true;
                snapshot.floatMin = f->m_fMinValue;
                snapshot.floatMax = f->m_fMaxValue;
            }
        }
        if (elementTag == QLatin1String("Enumeration")) {
            for (QDomElement e = element.firstChildElement(QStringLiteral("EnumEntry")); !e.isNull();
                 e = e.nextSiblingElement(QStringLiteral("EnumEntry"))) {
                QString implemented, entryAvailable;
                for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                    if (c.tagName() == QLatin1String("pIsImplemented"))
                        implemented = c.text();
                    else if (c.tagName() == QLatin1String("pIsAvailable"))
                        entryAvailable = c.text();
                }
                const bool shown
                    = IsFeatureImplemented(camera, implemented) && IsFeatureAvailable(camera, entryAvailable);
                // Appended for every entry, shown or not, to keep positions aligned. With A and C
                // available and B not, the list is true, false, true, and the text for C is found
                // at position 2.
                snapshot.entryShown.append(shown);
                snapshot.entryTrans.append(shown && camera
                        ? camera->GetEnumerationTrans(name, e.attribute(QStringLiteral("Name")))
                        : QString());
            }
        }
        snapshot.element = element;
        snapshot.cameraReached = bool(camera);
        snapshot.streamable = streamable;
        VeskItemDataLocker lock(item);
        // Only integer rows take the representation; a node without that element passes an empty
        // text.
        if (isTag(itemTag, "Integer", "IntReg")) {
            if (auto* i = dynamic_cast<CTreeIntergerItemValue*>(value))
                i->setRepresentation(representation);
        }
        // The tree's auto trigger owns the command while it runs.
        const bool heldByAutoTrigger
            = name == QLatin1String("TriggerSoftware") && m_pFeatureTree && m_pFeatureTree->isAutoTriggerOn();
        item->setReadOnly(locked || readOnlyByMode || !available || heldByAutoTrigger || value->unreadable());
        // Most reads of a pass find everything as it was: the source made
        // then is kept.
        auto* made = dynamic_cast<const FeatureDocSource*>(value->m_descriptionSource.get());
        if (!made || !(made->inputs() == snapshot))
            value->m_descriptionSource = std::make_shared<const FeatureDocSource>(std::move(snapshot));
    }
    // Released before the Hold guard runs, so the item lock always ends ahead of the tree's mutex.
    VeskItemDataLocker lock(item);
    return item->endUpdateItem(cameraId);
}

// Reads the value with the camera call that fits the item's tag. The camera is asked without the
// item lock, and the result is copied in under it. After a failed read the item keeps its previous
// value and limits.
void QGetFeaturesThread::UpdateGenICamItemValue(
    const QDomElement& element, VeskPropertyTreeItem* item, CameraRef& camera, bool readable)
{
    if (!camera)
        camera = reachCamera();
    if (!camera)
        return;
    CTreeItemValue* value = item->value();
    const QString name = value->m_strNodeName;
    const QString tag = item->tagName();
    bool read = false;
    if (isTag(tag, "Boolean")) {
        bool v = false;
        read = camera->GetBooleanNodePropertyValue(name, &v, nullptr, false);
        VeskItemDataLocker lock(item);
        // The cast guards against an item whose value object does not match its tag; such an item
        // is left alone.
        if (auto* b = dynamic_cast<CTreeBooleanItemValue*>(value); b && read)
            b->m_bValue = v;
    } else if (isTag(tag, "Integer", "IntReg")) {
        _VESKCC_INTVALUE_EX_T v {};
        read = camera->GetIntegerNodePropertyValue(name, &v, nullptr, false);
        VeskItemDataLocker lock(item);
        // A success is always noted, a failure only when the access mode says the node can be
        // read. A failed read in a value-only update, where readable is false, therefore leaves
        // the mark as it was.
        if (read || readable)
            value->noteRead(read);
        if (auto* i = dynamic_cast<CTreeIntergerItemValue*>(value); i && read) {
            i->m_nValue = v.nCurValue;
            i->m_nIncrement = v.nInc;
            // A camera that reports its empty range as minimum = maximum + 1
            // holds the current value only.
            if (v.nMax != std::numeric_limits<int64_t>::max() && v.nMin == v.nMax + 1) {
                // With nMin 11, nMax 10 and a current value of 10, the range becomes 10 to 10. The
                // maximum is first compared with the largest int64 because adding 1 to that would
                // overflow.
                i->m_nMinValue = v.nCurValue;
                i->m_nMaxValue = v.nCurValue;
            } else {
                i->m_nMinValue = v.nMin;
                i->m_nMaxValue = v.nMax;
            }
        }
    } else if (isTag(tag, "Enumeration")) {
        _VESKCC_ENUMVALUE_T v {};
        read = camera->GetEnumerationNodePropertyValue(name, &v, nullptr, false);
        if (read) {
            // Collected in local containers first, since addEnumerationEntry asks the camera about
            // each entry. The item then gets all four in one step under the lock.
            QStringList displayList, displayListCN;
            QMap<qint64, QString> valueMap;
            QMap<QString, QString> nameMap;
            for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                if (e.tagName() == QLatin1String("EnumEntry"))
                    addEnumerationEntry(camera, e, name, displayList, displayListCN, valueMap, nameMap);
            }
            VeskItemDataLocker lock(item);
            if (auto* en = dynamic_cast<CTreeEnumationItemValue*>(value)) {
                // Through quint32 a value with the top bit set stays positive: 0x80000000 becomes
                // 2147483648.
                en->m_nValue = qint64(quint32(v.nCurValue));
                en->replaceEnumList(displayList, displayListCN, valueMap, nameMap);
            }
        }
    } else if (isTag(tag, "Float", "Converter")) {
        _VESKCC_FLOATVALUE_T v {};
        read = camera->GetFloatNodePropertyValue(name, &v, nullptr, false);
        VeskItemDataLocker lock(item);
        if (read || readable)
            value->noteRead(read);
        if (auto* f = dynamic_cast<CTreeFloatItemValue*>(value); f && read) {
            f->m_fValue = v.fCurValue;
            f->m_fMinValue = v.fMin;
            f->m_fMaxValue = v.fMax;
            f->m_fIncrement = v.fInc;
        }
    } else if (isTag(tag, "StringReg", "String")) {
        QString text;
        int maxLength = 0;
        read = camera->GetStringRegNodePropertyValue(name, text, &maxLength, nullptr, false);
        VeskItemDataLocker lock(item);
        if (auto* s = dynamic_cast<CTreeStringItemValue*>(value); s && read) {
            s->m_strValue = text;
            s->m_nMaxLength = maxLength;
        }
    }
    // Items whose tag matches no branch, such as commands and categories, also leave here.
    if (!read)
        return;
    // Decides which node triggers the watermark notice: ChunkEnable on a camera with chunk
    // support, FrameSpecInfo on one without.
    const bool chunk = camera->IsSupportChunk();
    if ((name == QLatin1String("ChunkEnable") && chunk)
        || (name == QLatin1String("FrameSpecInfo") && !chunk)) {
        VeskItemDataLocker lock(item);
        item->notifiViewSpecialUpdate(VeskPropertyTreeItem::NotifyViewSpecial_Watermark, m_lCameraID);
    }
}

// Adds one entry to the containers of an enumeration. Entries that are not implemented, not
// available or locked are left out; the description texts test only the first two, so a locked
// entry still appears there.
void QGetFeaturesThread::addEnumerationEntry(const CameraRef& camera, const QDomElement& entry,
    const QString& nodeName, QStringList& displayList, QStringList& displayListCN,
    QMap<qint64, QString>& valueMap, QMap<QString, QString>& nameMap)
{
    const QString entryName = entry.attribute(QStringLiteral("Name"));
    QString displayName;
    qint64 value = 0;
    QString implemented, available, locked;
    for (QDomElement c = entry.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString tag = c.tagName();
        if (tag == QLatin1String("DisplayName"))
            displayName = c.text();
        else if (tag == QLatin1String("Value"))
            value = VeskInterface::string2Int(c.text());
        else if (tag == QLatin1String("pIsImplemented"))
            implemented = c.text();
        else if (tag == QLatin1String("pIsAvailable"))
            available = c.text();
        else if (tag == QLatin1String("pIsLocked"))
            locked = c.text();
    }
    if (!IsFeatureImplemented(camera, implemented) || !IsFeatureAvailable(camera, available)
        || IsFeatureLocked(camera, locked))
        return;
    // The entry's Name attribute stands in for a missing display name.
    if (displayName.isEmpty())
        displayName = entryName;
    // Both maps are filled before the check for repeats. If the values 1 and 2 share the display
    // name "Mono", each value is found in the map while the list shows "Mono" once.
    valueMap.insert(value, displayName);
    nameMap.insert(entryName, displayName);
    if (displayList.contains(displayName))
        return;
    displayList.append(displayName);
    const QString chinese = camera ? camera->GetEnumerationTrans(nodeName, entryName) : QString();
    // Appended together with displayList, with the untranslated name as a fallback, so the same
    // index means the same entry in both lists.
    displayListCN.append(chinese.isEmpty() ? displayName : chinese);
}

// ---- description texts -------------------------------------------------------------

QString QGetFeaturesThread::GetFeatureDocText(
    const QDomElement& element, const QString& streamable, const DocSnapshot& item, const QString& language)
{
    // Only "CH" selects Chinese, anything else English. The choice affects names and descriptions;
    // the labels stay as they are.
    const bool chinese = language == QLatin1String("CH");
    // The skin's colours of the moment, for every text.
    const QColor title = titleColour();
    const QColor description = descriptionColour();
    const QString namePart
        = html((chinese ? item.translateName : item.displayName) + QLatin1Char('\n'), title, true);
    // The English description serves the Chinese text too when there is no translation.
    QString text = item.descriptionEn;
    if (chinese && !item.descriptionCn.isEmpty())
        text = item.descriptionCn;
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    const QString descriptionPart
        = html(text, description, true) + html(QStringLiteral("\n\n"), description, true);
    // A plain label followed by a bold value and a line break.
    const auto line = [&](const QString& label, const QString& valueText) {
        return html(label, description, false) + html(valueText + QLatin1Char('\n'), title, true);
    };
    QString nameSpace = element.attribute(QStringLiteral("NameSpace"));
    if (nameSpace.isEmpty())
        nameSpace = QStringLiteral("Standard");
    // Filled part by part, in the order of the template's placeholders.
    return namePart + descriptionPart
        + line(QStringLiteral("Node Name: "), element.attribute(QStringLiteral("Name")))
        + line(QStringLiteral("Type: "), element.tagName()) + line(QStringLiteral("Name Space: "), nameSpace)
        + line(QStringLiteral("Visibility: "), item.visibility)
        + line(QStringLiteral("Streamable: "), streamable)
        + GetFeatureValueInfo(element, item, language, title, description);
}

QString QGetFeaturesThread::GetFeatureValueInfo(const QDomElement& element, const DocSnapshot& item,
    const QString& language, const QColor& title, const QColor& description)
{
    if (element.isNull())
        return QString();
    const QString name = element.attribute(QStringLiteral("Name"));
    // These nodes get no value part at all, not even the leading line break.
    if (name == QLatin1String("GevCurrentIPAddress") || name == QLatin1String("GevCurrentSubnetMask")
        || name == QLatin1String("GevCurrentDefaultGateway"))
        return QString();
    const bool chinese = language == QLatin1String("CH");
    // Unlike its namesake in GetFeatureDocText, this one adds no line break, so the callers put it
    // into the value.
    const auto line = [&](const QString& label, const QString& valueText) {
        return html(label, description, false) + html(valueText, title, true);
    };
    const QString tag = element.tagName();
    QString out = QStringLiteral("\n");
    // isInteger is false for a value that could not be read, so no made-up limits of 0 are
    // printed.
    if (isTag(tag, "Integer", "IntReg") && item.isInteger) {
        // For these names the minimum and maximum are left out, while the increment is still
        // shown.
        static const QStringList s_noRange = { QStringLiteral("GevPersistentIPAddress"),
            QStringLiteral("GevPersistentSubnetMask"), QStringLiteral("GevPersistentDefaultGateway"),
            QStringLiteral("GevSCDA"), QStringLiteral("GevSCSP") };
        if (!s_noRange.contains(name)) {
            out += line(QStringLiteral("Min: "), QStringLiteral("%1\n").arg(item.intMin));
            out += line(QStringLiteral("Max: "), QStringLiteral("%1\n").arg(item.intMax));
        }
        // An increment of 0 or less is not printed.
        if (item.intInc > 0)
            out += line(QStringLiteral("Inc: "), QStringLiteral("%1\n").arg(item.intInc));
    } else if (isTag(tag, "Float", "Converter") && item.isFloat) {
        // The range is printed only for a maximum above 0.0001, with six decimals: 24 appears as
        // 24.000000.
        if (item.floatMax - 0.0001f > 0.0f) {
            out += line(
                QStringLiteral("Min: "), QStringLiteral("%1\n").arg(double(item.floatMin), 0, 'f', 6));
            out += line(
                QStringLiteral("Max: "), QStringLiteral("%1\n").arg(double(item.floatMax), 0, 'f', 6));
        }
    } else if (tag == QLatin1String("Enumeration")) {
        if (chinese && !item.cameraReached)
            return QString();
        // Counted up in the loop header, so that it also advances past skipped entries and stays
        // in step with entryShown and entryTrans.
        int entry = 0;
        for (QDomElement e = element.firstChildElement(QStringLiteral("EnumEntry")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("EnumEntry")), ++entry) {
            const QString entryName = e.attribute(QStringLiteral("Name"));
            const QString nameSpace = e.attribute(QStringLiteral("NameSpace"));
            QString displayName, visibility = QStringLiteral("Beginner"), entryValue;
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                const QString t = c.tagName();
                if (t == QLatin1String("DisplayName"))
                    displayName = c.text();
                else if (t == QLatin1String("Visibility"))
                    visibility = c.text();
                else if (t == QLatin1String("Value"))
                    entryValue = c.text();
            }
            // The size is checked first, so an entry beyond the snapshot's list is skipped instead
            // of read out of range.
            if (entry >= item.entryShown.size() || !item.entryShown.at(entry))
                continue;
            QString shown = displayName.isEmpty() ? entryName : displayName;
            if (chinese) {
                const QString& translated = item.entryTrans.at(entry);
                shown = translated.isEmpty() ? displayName : translated;
            }
            out += html(QLatin1Char('\n') + shown + QLatin1Char('\n'), title, true);
            out += line(QStringLiteral("Enum Entry Name: "), entryName + QLatin1Char('\n'));
            out += line(QStringLiteral("Enum Entry Value: "), entryValue + QLatin1Char('\n'));
            out += line(QStringLiteral("Name Space: "), nameSpace + QLatin1Char('\n'));
            out += line(QStringLiteral("Visibility: "), visibility + QLatin1Char('\n'));
        }
    }
    return out;
}
