// The embedded-information and event rows of the image-processing page: two
// check boxes per row, each half standing for a selector entry of the camera
// (a bit of the chunk or frame-specific register, or an event's
// notification), with the "All" box in the first row of each group.

#include "VeskImgProcessingFeature.h"

#include "VeskEventLockNode.h"
#include "VeskFeaturePageAccess.h"

#include <CTreeCustomWaterMarkItemValue.h>
#include <CTreeEnumationItemValue.h>
#include <VeskCameraConnection.h>
#include <VeskCommonTypes.h>
#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeItem.h>
#include <VeskPropertyTreeModel.h>

#include <QDomDocument>
#include <QtDebug>

namespace {

const QString kWaterMarkGroup = QStringLiteral("Custom_WaterMarkGroup");
const QString kEventGroup = QStringLiteral("Custom_EventControlGroup");
// These name the two head rows themselves. They differ from kAllWaterMark and kAllEvent below,
// which name the "All" half inside such a row and are what a click on that box is compared with.
const QString kAllWaterMarkRow = QStringLiteral("Custom_AllWaterMarkNodeName");
const QString kAllEventRow = QStringLiteral("Custom_AllEventControlNodeName");
const QString kTagWatermark = QStringLiteral("CustomTagNameWatermark");
const QString kTagEvent = QStringLiteral("CustomTagNameEvent");
const QString kChunkModeActive = QStringLiteral("ChunkModeActive");
const QString kAllWaterMark = QStringLiteral("AllWaterMark");
const QString kAllEvent = QStringLiteral("AllEvent");
const QString kChunkSelector = QStringLiteral("ChunkSelector");
const QString kFrameSpecInfo = QStringLiteral("FrameSpecInfo");
const QString kFrameSpecInfoSelector = QStringLiteral("FrameSpecInfoSelector");
const QString kChunkRegister = QStringLiteral("ChunkEnable_Reg");
const QString kFrameSpecRegister = QStringLiteral("FrameSpecInfo_Reg");
const QString kEventSelector = QStringLiteral("EventSelector");
const QString kEventNotification = QStringLiteral("EventNotification");

// The re-read the feature tree makes after the page wrote behind its back.
constexpr int kReadOne = 1;
constexpr int kReadFlags = 14;

// The embedded-information names in row order, with their bits in the chunk
// and the frame-specific register.
struct EmbeddedName {
    const char* name;
    int chunkBit;
    int frameBit;
};
// The order decides which names share a row. Each name has to equal the selector's entry text
// exactly, since initWaterMarkItems looks it up with contains(). The two bits of a name are not
// interchangeable: Gain is 0x4 in the chunk register but 0x2 in the frame-specific one, where 0x4
// is Exposure.
constexpr EmbeddedName kEmbedded[] = {
    { "Timestamp", 0x2, 0x1 },
    { "Gain", 0x4, 0x2 },
    { "Exposure", 0x8, 0x4 },
    { "Brightness Info", 0x10, 0x8 },
    { "White Balance", 0x100000, 0x10 },
    { "Frame Counter", 0x20, 0x20 },
    { "Ext Trigger Count", 0x40, 0x40 },
    { "Line Input Output", 0x80, 0x80 },
    { "ROI Position", 0x200000, 0x100 },
};

// Null comes back both for a null row and for a row whose value has another type, so one test of
// the result covers both cases.
CTreeCustomWaterMarkItemValue* marksOf(const VeskPropertyTreeItem* row)
{
    return row ? dynamic_cast<CTreeCustomWaterMarkItemValue*>(row->value()) : nullptr;
}

// The rows of a group up to the first that is not a two-box row.
QList<VeskPropertyTreeItem*> markRows(const VeskPropertyTreeItem* group)
{
    // The walk stops at the first other row instead of skipping it, so rows.at(i) is also
    // group->child(i). Callers rely on that when they start at 1 to leave out the head row. Each
    // returned row has passed marksOf(), which is why they use its result without a null test.
    QList<VeskPropertyTreeItem*> rows;
    if (!group)
        return rows;
    for (VeskPropertyTreeItem* row : group->children()) {
        if (!marksOf(row))
            break;
        rows.append(row);
    }
    return rows;
}

int checkState(bool checked)
{
    // Qt::Checked is 2, not 1, so check states cannot be summed to count boxes. The counting code
    // compares with Qt::Checked and adds the 0 or 1 of the comparison.
    return checked ? Qt::Checked : Qt::Unchecked;
}

bool readOnlyOf(const VeskPropertyTreeItem* item)
{
    // The lock lasts only for this one read, so the result is a snapshot that may be outdated once
    // the function returns. The item must not be null; updateWatermarkState tests it beforehand.
    VeskItemDataLocker lock(item);
    return item->readOnly();
}

bool visibleOf(const VeskPropertyTreeItem* item)
{
    VeskItemDataLocker lock(item);
    return item->visible();
}

QString nodeNameOf(const VeskPropertyTreeItem* item)
{
    // The name is copied out while the lock is held. Neither the item nor its value is tested, so
    // this is meant for items that carry a value.
    VeskItemDataLocker lock(item);
    return item->value()->m_strNodeName;
}

// A row that names nothing (the first row of a camera without the nodes)
// stays hidden whatever the camera's items do.
bool namesSomething(const CTreeCustomWaterMarkItemValue* marks)
{
    // One named half is enough: a last row that holds a single leftover name has an empty right
    // half and still counts.
    return !marks->m_strColumn0NodeName.isEmpty() || !marks->m_strColumn1NodeName.isEmpty();
}

} // namespace

// ---- building ---------------------------------------------------------------------

VeskPropertyTreeItem* VeskImgProcessingFeature::createMarkRow(VeskPropertyTreeItem* group,
    const QString& nodeName, bool event, const QString& left, const QString& right)
{
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    VeskPropertyTreeItem* row = createOneItem(true, group, nodeName, tree, false, true);
    row->setTagName(event ? kTagEvent : kTagWatermark);
    // The names have to be stored before applyMarkTexts, which derives the shown texts from them.
    // An empty name stands for an absent half: it gets an empty text and is passed over when
    // states are read or counted.
    if (CTreeCustomWaterMarkItemValue* marks = marksOf(row)) {
        marks->m_strColumn0NodeName = left;
        marks->m_strColumn1NodeName = right;
    }
    applyMarkTexts(row, event);
    return row;
}

void VeskImgProcessingFeature::announceRows(VeskPropertyTreeItem* group, int first)
{
    // The argument first is the child index of the first new row; callers pass 1 because the head
    // row at 0 was made earlier. The model is told before the editors are opened, so
    // openPersistentEdit meets rows the model already knows.
    if (VeskPropertyTreeModel* model = m_pTreeView->propertyModel())
        model->addItems(group, first);
    translate();
    m_pTreeView->openPersistentEdit(group, false);
}

void VeskImgProcessingFeature::buildMissingRows()
{
    // Null arguments make the init methods look up the group and the feature item themselves, and
    // false makes them announce the new rows to the view. Once a group has two or more rows a
    // further call changes nothing, so this can be repeated.
    initWaterMarkItems(nullptr, nullptr, false);
    initEventControlItems(nullptr, nullptr, false);
}

void VeskImgProcessingFeature::createWaterMarkItems(VeskPropertyTreeItem* group)
{
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!group || !tree || !camera)
        return;
    const bool chunk = camera->IsSupportChunk();
    // The head row is made before the lookups that may fail, because initWaterMarkItems works only
    // on a group that has exactly this one child. After an early return below, buildMissingRows
    // can still complete the group later.
    VeskPropertyTreeItem* first
        = createMarkRow(group, kAllWaterMarkRow, false, chunk ? kChunkModeActive : QString(), QString());
    if (!chunk)
        first->setVisible(false, -1);
    const QStringList watched = chunk
        ? QStringList { QStringLiteral("ChunkEnable"), kChunkModeActive, kChunkSelector }
        : QStringList { kFrameSpecInfo, kFrameSpecInfoSelector };
    // All items are looked up before the first one is watched. A tree that lacks one of them
    // therefore leaves nothing watched and the group with just its head row.
    QList<VeskPropertyTreeItem*> items;
    for (const QString& name : watched) {
        VeskPropertyTreeItem* item = tree->propertyItemByName(name);
        if (!item)
            return;
        items.append(item);
    }
    for (VeskPropertyTreeItem* item : qAsConst(items))
        watch(m_lCameraID, item);
    initWaterMarkItems(group, tree->propertyItemByName(chunk ? kChunkModeActive : kFrameSpecInfo), true);
}

void VeskImgProcessingFeature::initWaterMarkItems(
    VeskPropertyTreeItem* group, VeskPropertyTreeItem* featureItem, bool create)
{
    if (!group)
        group = getItemByNodeName(kWaterMarkGroup);
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    // One child, the head row, is the only state this method starts from. No child means the group
    // was not set up, and two or more mean the rows exist, so a repeated call cannot add them
    // twice.
    if (!group || !tree || !camera || group->childCount() == 0 || group->childCount() >= 2)
        return;
    VeskPropertyTreeItem* first = group->child(0);
    CTreeCustomWaterMarkItemValue* head = marksOf(first);
    if (!head)
        return;
    const bool chunk = camera->IsSupportChunk();
    QStringList supported;
    if (VeskPropertyTreeItem* selector
        = tree->propertyItemByName(chunk ? kChunkSelector : kFrameSpecInfoSelector)) {
        // The entry texts are copied inside the lock, which ends with this block, so it is not
        // held while rows are created. A missing selector or a value of another type leaves the
        // list empty, and then no row is made.
        VeskItemDataLocker lock(selector);
        if (auto* entries = dynamic_cast<CTreeEnumationItemValue*>(selector->value()))
            supported = entries->valueMap().values();
    }
    // A supported name waits here until a second one completes its row. With Timestamp, Gain and
    // Exposure supported, CustomWaterMark1 gets Timestamp and Gain, and CustomWaterMark2 gets
    // Exposure with an empty right half from the leftover step after the loop.
    QString pending;
    int created = 0;
    const auto addRow = [&](const QString& left, const QString& right) {
        ++created;
        createMarkRow(group, QStringLiteral("CustomWaterMark%1").arg(created), false, left, right);
    };
    for (const EmbeddedName& entry : kEmbedded) {
        const QString name = QLatin1String(entry.name);
        if (!supported.contains(name))
            continue;
        if (pending.isEmpty()) {
            pending = name;
            continue;
        }
        addRow(pending, name);
        pending.clear();
    }
    if (!pending.isEmpty())
        addRow(pending, QString());
    if (created == 0) {
        // With no supported name the head row keeps its names and visibility, and only the
        // disabled states and the mode box are refreshed.
        updateWatermarkState(1, group, featureItem);
        return;
    }
    // A chunk camera shows the mode switch and "All" side by side; without chunks "All" takes the
    // left half. updateAllWatermarkCheckState later tells the two layouts apart by whether the
    // right name is empty.
    head->m_strColumn0NodeName = chunk ? kChunkModeActive : kAllWaterMark;
    head->m_strColumn1NodeName = chunk ? kAllWaterMark : QString();
    applyMarkTexts(first, false);
    first->setVisible(true, m_lCameraID);
    // The view learns of the rows before they tell it of their states.
    if (!create)
        announceRows(group, 1);
    updateWatermarkState(7, group, featureItem);
}

void VeskImgProcessingFeature::createEventControlItems(VeskPropertyTreeItem* group)
{
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!group || !tree || !camera)
        return;
    // Reading the selector once shows whether the camera offers events. Only on success is the
    // head row named AllEvent, and initEventControlItems takes that name as its condition for
    // adding rows.
    _VESKCC_ENUMVALUE_T selector {};
    const bool readable = camera->GetEnumerationNodePropertyValue(kEventSelector, &selector);
    VeskPropertyTreeItem* first
        = createMarkRow(group, kAllEventRow, true, readable ? kAllEvent : QString(), QString());
    if (!readable) {
        first->setVisible(false, -1);
        return;
    }
    VeskPropertyTreeItem* selectorItem = tree->propertyItemByName(kEventSelector);
    VeskPropertyTreeItem* notification = tree->propertyItemByName(kEventNotification);
    if (!selectorItem || !notification)
        return;
    watch(m_lCameraID, selectorItem);
    watch(m_lCameraID, notification);
    // If the tree has no EventNotification_Reg item the argument is null, and updateEventState
    // falls back to the EventNotification item.
    initEventControlItems(group, tree->propertyItemByName(QStringLiteral("EventNotification_Reg")), true);
}

void VeskImgProcessingFeature::initEventControlItems(
    VeskPropertyTreeItem* group, VeskPropertyTreeItem* featureItem, bool create)
{
    if (!group)
        group = getItemByNodeName(kEventGroup);
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!group || !tree || !camera || group->childCount() == 0 || group->childCount() >= 2)
        return;
    VeskPropertyTreeItem* first = group->child(0);
    CTreeCustomWaterMarkItemValue* head = marksOf(first);
    // A camera whose selector could not be read has no event rows at all.
    if (!head || head->m_strColumn0NodeName != kAllEvent)
        return;
    // This is a reference to a table that is still needed after the call: getEventMapValue takes
    // the selector values from it on each refresh and click. It is emptied first because
    // getInfoMap only inserts, so entries of an earlier reading would remain.
    QMap<QString, stEventControlItemInfo>& table = getEventEnumationMap();
    table.clear();
    getInfoMap(kEventSelector, table);
    if (table.isEmpty())
        return;
    // The first row shows "All" and the first event; the others pair up in
    // the order of their names.
    QString pending = kAllEvent;
    int created = 0;
    // QMap iterates in key order. With events A, B, C and D, "All" is pending first and takes A
    // into the head row, B and C form CustomEventControl1, and D is left for CustomEventControl2
    // with an empty right half.
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QString& name = it.key();
        if (pending.isEmpty()) {
            pending = name;
            continue;
        }
        if (pending == kAllEvent) {
            head->m_strColumn0NodeName = kAllEvent;
            head->m_strColumn1NodeName = name;
        } else {
            ++created;
            createMarkRow(group, QStringLiteral("CustomEventControl%1").arg(created), true, pending, name);
        }
        pending.clear();
    }
    if (!pending.isEmpty()) {
        ++created;
        createMarkRow(group, QStringLiteral("CustomEventControl%1").arg(created), true, pending, QString());
    }
    // The head row got its right-hand name only in the loop, after createMarkRow had set its
    // texts, so they have to be made again.
    applyMarkTexts(first, true);

    QDomDocument xml;
    camera->GetXMLDomDocument(xml);
    // The name of the lock node is stored per camera before updateEventState runs, which asks
    // eventLockNodeName() for the node to read.
    m_mapEventLockNodeNames.insert(m_lCameraID, VeskEventLockNode::find(xml));

    if (created == 0)
        return;
    first->setVisible(true, m_lCameraID);
    if (!create)
        announceRows(group, 1);
    updateEventState(7, group, featureItem);
}

bool VeskImgProcessingFeature::getInfoMap(
    const QString& selector, QMap<QString, stEventControlItemInfo>& table)
{
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    VeskPropertyTreeItem* item = tree ? tree->propertyItemByName(selector) : nullptr;
    if (!item || !camera)
        return false;
    // The lists are copied under the lock, and the camera is asked for translations only after it
    // is released, so the item is not held during those calls.
    QStringList displayList;
    QMap<QString, QString> names;
    QMap<qint64, QString> values;
    {
        VeskItemDataLocker lock(item);
        auto* entries = dynamic_cast<CTreeEnumationItemValue*>(item->value());
        if (!entries)
            return false;
        displayList = entries->displayList();
        names = entries->nameMap();
        values = entries->valueMap();
    }
    for (const QString& display : qAsConst(displayList)) {
        stEventControlItemInfo info;
        // The maps lead from name to display text and from value to display text, so both are
        // searched backwards by the text. A text without a value gives 0. The table is keyed by
        // the entry's name, which is also what the rows store for their halves.
        info.strName = names.key(display);
        info.strDisplayName = display;
        info.nValue = values.key(display, 0);
        info.strTranslateName = camera->GetEnumerationTrans(kEventSelector, info.strName);
        table.insert(info.strName, info);
    }
    return true;
}

int VeskImgProcessingFeature::getEventMapValue(const QString& name)
{
    const QMap<QString, stEventControlItemInfo>& table = getEventEnumationMap();
    auto it = table.constFind(name);
    // The value passes through quint32 so that its 32 bits survive in an int: 0x80000001 becomes
    // negative here and turns back into 0x80000001 when setOrGetEventNotification_Reg casts it to
    // unsigned. An unknown name gives 0.
    return it == table.constEnd() ? 0 : int(quint32(it.value().nValue));
}

int VeskImgProcessingFeature::getWaterMarkMapValue(bool chunk, const QString& name)
{
    for (const EmbeddedName& entry : kEmbedded) {
        if (name == QLatin1String(entry.name))
            return chunk ? entry.chunkBit : entry.frameBit;
    }
    // Names such as ChunkModeActive, AllWaterMark or an empty half end up here. No bit in the
    // table is negative, so callers can tell this result by its sign.
    return -1;
}

// ---- camera nodes ---------------------------------------------------------------------

bool VeskImgProcessingFeature::setOrGetChunkModeActive(bool set, bool& active)
{
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!camera)
        return false;
    // The parameter active is the input when set is true and the output otherwise. Without a
    // connection the method returns false and leaves it alone.
    if (set)
        return camera->SetBooleanNodePropertyValue(kChunkModeActive, active);
    return camera->GetBooleanNodePropertyValue(kChunkModeActive, &active);
}

namespace {

bool setOrGetRegister(long cameraId, const QString& name, bool set, int& value)
{
    const VeskCameraConnection camera = cameraConnectionOf(cameraId);
    if (!camera)
        return false;
    if (set)
        return camera->SetIntegerNodePropertyValue(name, qint64(value));
    // The caller's value is assigned only after a successful read, so on failure whatever it held
    // before still stands.
    _VESKCC_INTVALUE_EX_T read {};
    if (!camera->GetIntegerNodePropertyValue(name, &read))
        return false;
    value = int(read.nCurValue);
    return true;
}

} // namespace

bool VeskImgProcessingFeature::setOrGetChunkEnable_Reg(bool set, int& value)
{
    return setOrGetRegister(m_lCameraID, kChunkRegister, set, value);
}

bool VeskImgProcessingFeature::setOrGetFrameSpecInfo_Reg(bool set, int& value)
{
    return setOrGetRegister(m_lCameraID, kFrameSpecRegister, set, value);
}

bool VeskImgProcessingFeature::setOrGetEventNotification_Reg(bool set, int event, bool& on)
{
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!camera)
        return false;
    // Without the selector on the event, the notification read or written
    // would be another event's.
    if (!camera->SetEnumerationNodePropertyValue(kEventSelector, unsigned(event)))
        return false;
    if (set && !camera->SetEnumerationNodePropertyValue(kEventNotification, on ? 1u : 0u))
        return false;
    // The state is read back after a write too, so the parameter returns what the camera holds and
    // not what was asked for. Only the value 1 counts as on. After a failure at any step the
    // parameter is left unchanged.
    _VESKCC_ENUMVALUE_T notification {};
    if (!camera->GetEnumerationNodePropertyValue(kEventNotification, &notification))
        return false;
    on = notification.nCurValue == 1;
    return true;
}

// ---- refreshing -------------------------------------------------------------------

void VeskImgProcessingFeature::updateWatermarkState(
    int kind, VeskPropertyTreeItem* group, VeskPropertyTreeItem* featureItem)
{
    // The argument kind is a set of bits: 1 refreshes the disabled states and the mode box, 2 the
    // boxes from the register, 4 the visibility of the rows; the init methods pass 7 for all
    // three. A null group or feature item is looked up here, and if either cannot be found nothing
    // is refreshed.
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    VeskFeatureTree* tree = VeskFeaturePageAccess::existingFeatureTree(m_lCameraID);
    if (!camera)
        return;
    const bool chunk = camera->IsSupportChunk();
    if (!group)
        group = getItemByNodeName(kWaterMarkGroup);
    if (!featureItem && tree)
        featureItem = tree->propertyItemByName(chunk ? kChunkModeActive : kFrameSpecInfo);
    if (!group || !featureItem)
        return;
    const QList<VeskPropertyTreeItem*> rows = markRows(group);

    if (kind & 1) {
        const bool readOnly = readOnlyOf(featureItem);
        // Without chunks this stays true, so only the feature item's read-only flag disables
        // boxes. On a chunk camera a mode that is off disables the other boxes but not the mode
        // box itself, which could otherwise not be switched on again.
        bool active = true;
        if (chunk)
            setOrGetChunkModeActive(false, active);
        for (VeskPropertyTreeItem* row : rows) {
            CTreeCustomWaterMarkItemValue* marks = marksOf(row);
            if (marks->m_strColumn0NodeName == kChunkModeActive) {
                marks->m_bColumn0Disabled = readOnly;
                marks->m_nColumn0CheckState = checkState(active);
            } else {
                marks->m_bColumn0Disabled = readOnly || !active;
            }
            marks->m_bColumn1Disabled = readOnly || !active;
            row->notifyViewUpdate(m_lCameraID, -1, false);
        }
    }

    if (kind & 2) {
        int value = -1;
        const bool read
            = chunk ? setOrGetChunkEnable_Reg(false, value) : setOrGetFrameSpecInfo_Reg(false, value);
        if (!chunk)
            qDebug().noquote() << QStringLiteral("updateWatermarkState %1").arg(value);
        // A register that could not be read says nothing about the bits: the
        // boxes keep what they showed.
        if (read && value != m_nWaterMarkRegister) {
            // The last value is kept so that an equal reading repaints nothing. For a reading of
            // 0x6 a chunk camera shows Timestamp (0x2) and Gain (0x4) checked, while the
            // frame-specific register gives Gain (0x2) and Exposure (0x4).
            m_nWaterMarkRegister = value;
            // Row 0 is left out because the mode and "All" boxes have no register bit. "All" is
            // derived from the other boxes, so its update has to follow this loop.
            for (int i = 1; i < rows.size(); ++i) {
                CTreeCustomWaterMarkItemValue* marks = marksOf(rows.at(i));
                if (!marks->m_strColumn0NodeName.isEmpty())
                    marks->m_nColumn0CheckState
                        = checkState((value & getWaterMarkMapValue(chunk, marks->m_strColumn0NodeName)) != 0);
                if (!marks->m_strColumn1NodeName.isEmpty())
                    marks->m_nColumn1CheckState
                        = checkState((value & getWaterMarkMapValue(chunk, marks->m_strColumn1NodeName)) != 0);
                rows.at(i)->notifyViewUpdate(m_lCameraID, -1, false);
            }
            updateAllWatermarkCheckState(group);
        }
    }

    if (kind & 4) {
        // Only the mode or information item decides whether the rows show. When the caller passes
        // a different item, such as a selector, its visibility must not hide the group, so the
        // method stops here.
        if (nodeNameOf(featureItem) != (chunk ? kChunkModeActive : kFrameSpecInfo))
            return;
        const bool shown = visibleOf(featureItem);
        for (VeskPropertyTreeItem* row : rows)
            row->setVisible(shown && namesSomething(marksOf(row)), m_lCameraID);
    }
}

void VeskImgProcessingFeature::updateEventState(
    int kind, VeskPropertyTreeItem* group, VeskPropertyTreeItem* featureItem)
{
    // Here kind 1 has an effect only together with 2: it adds the lock state to the reading of the
    // notifications. Kind 4 alone sets the visibility and leaves the camera's selector where it
    // is.
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    VeskFeatureTree* tree = VeskFeaturePageAccess::existingFeatureTree(m_lCameraID);
    if (!camera || !tree)
        return;
    if (!group)
        group = getItemByNodeName(kEventGroup);
    if (!featureItem)
        featureItem = tree->propertyItemByName(kEventNotification);
    if (!group || !featureItem)
        return;
    const QList<VeskPropertyTreeItem*> rows = markRows(group);

    if (kind & 2) {
        bool locked = false;
        if (kind & 1) {
            const QString lock = eventLockNodeName();
            _VESKCC_INTVALUE_EX_T value {};
            // With no lock node, or one that cannot be read, the events count as unlocked. Any
            // value other than 0 disables their boxes.
            locked = !lock.isEmpty() && camera->GetIntegerNodePropertyValue(lock, &value)
                && value.nCurValue != 0;
        }
        for (VeskPropertyTreeItem* row : rows) {
            CTreeCustomWaterMarkItemValue* marks = marksOf(row);
            // Each named event costs a selector write and a notification read on the camera. "All"
            // and empty halves are passed over because they stand for no selector entry.
            const auto refresh = [&](const QString& name, int& state, bool& disabled) {
                if (name.isEmpty() || name == kAllEvent)
                    return;
                bool on = false;
                // A state that could not be read stays as shown.
                if (setOrGetEventNotification_Reg(false, getEventMapValue(name), on))
                    state = checkState(on);
                if (kind & 1)
                    disabled = locked;
            };
            refresh(marks->m_strColumn0NodeName, marks->m_nColumn0CheckState, marks->m_bColumn0Disabled);
            refresh(marks->m_strColumn1NodeName, marks->m_nColumn1CheckState, marks->m_bColumn1Disabled);
            row->notifyViewUpdate(m_lCameraID, -1, false);
        }
        // The selector was moved from entry to entry behind the tree's back.
        if (kind & 1)
            tree->UpdateFeatures(kReadOne, kEventSelector, kReadFlags, false, false);
        updateAllEventControlCheckState(group);
    }

    if (kind & 4) {
        const bool shown = visibleOf(featureItem);
        for (VeskPropertyTreeItem* row : rows)
            row->setVisible(shown && namesSomething(marksOf(row)), m_lCameraID);
    }
}

void VeskImgProcessingFeature::updateAllWatermarkCheckState(VeskPropertyTreeItem* group)
{
    if (!group)
        group = getItemByNodeName(kWaterMarkGroup);
    CTreeCustomWaterMarkItemValue* head
        = group && group->childCount() > 0 ? marksOf(group->child(0)) : nullptr;
    if (!head)
        return;
    // Empty halves are not counted, so an unused right half cannot hold "All" unchecked. With five
    // named boxes, five checked ones check "All" and four do not; with none at all it is
    // unchecked. A row of another type ends the method and leaves "All" as it was.
    int counted = 0;
    int checked = 0;
    for (int i = 1; i < group->childCount(); ++i) {
        CTreeCustomWaterMarkItemValue* marks = marksOf(group->child(i));
        if (!marks)
            return;
        if (!marks->m_strColumn0NodeName.isEmpty()) {
            ++counted;
            checked += marks->m_nColumn0CheckState == Qt::Checked;
        }
        if (!marks->m_strColumn1NodeName.isEmpty()) {
            ++counted;
            checked += marks->m_nColumn1CheckState == Qt::Checked;
        }
    }
    const int all = checkState(counted > 0 && checked == counted);
    // On a chunk camera the left half is "Chunk Mode Active".
    if (!head->m_strColumn1NodeName.isEmpty())
        head->m_nColumn1CheckState = all;
    else
        head->m_nColumn0CheckState = all;
    group->child(0)->notifyViewUpdate(m_lCameraID, -1, false);
}

void VeskImgProcessingFeature::updateAllEventControlCheckState(VeskPropertyTreeItem* group)
{
    if (!group)
        group = getItemByNodeName(kEventGroup);
    CTreeCustomWaterMarkItemValue* head
        = group && group->childCount() > 0 ? marksOf(group->child(0)) : nullptr;
    if (!head)
        return;
    int counted = 0;
    int checked = 0;
    // Unlike the embedded-information group, row 0 takes part, because its right half is the first
    // event. Only its left half, "All" itself, is left out of the count.
    for (VeskPropertyTreeItem* row : group->children()) {
        CTreeCustomWaterMarkItemValue* marks = marksOf(row);
        if (!marks)
            return;
        if (!marks->m_strColumn0NodeName.isEmpty() && marks->m_strColumn0NodeName != kAllEvent) {
            ++counted;
            checked += marks->m_nColumn0CheckState == Qt::Checked;
        }
        if (!marks->m_strColumn1NodeName.isEmpty()) {
            ++counted;
            checked += marks->m_nColumn1CheckState == Qt::Checked;
        }
    }
    head->m_nColumn0CheckState = checkState(counted > 0 && checked == counted);
    group->child(0)->notifyViewUpdate(m_lCameraID, -1, false);
}

// ---- clicks -------------------------------------------------------------------------

bool VeskImgProcessingFeature::setWaterMarkItemValue(const QString& nodeName, const QVariant& value)
{
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!tree || !camera)
        return false;
    const bool checked = value.toBool();
    const bool chunk = camera->IsSupportChunk();
    // The mode is a node of its own and no bit of the register, so it is handled before the
    // register is read.
    if (nodeName == kChunkModeActive) {
        bool active = checked;
        const bool written = setOrGetChunkModeActive(true, active);
        if (written)
            tree->UpdateFeatures(kReadOne, kChunkModeActive, kReadFlags, false, false);
        return written;
    }
    // The register is read first and only the named bits are changed, so bits that are not in the
    // table go back as they came. From 0x2, checking Gain writes 0x6; unchecking Timestamp after
    // that writes 0x4. If the read fails the click ends, since there is no value to start from.
    int bits = 0;
    if (chunk) {
        if (!setOrGetChunkEnable_Reg(false, bits))
            return false;
        tree->UpdateFeatures(kReadOne, QStringLiteral("ChunkEnable"), kReadFlags, false, false);
    } else if (!setOrGetFrameSpecInfo_Reg(false, bits)) {
        return false;
    }
    const auto apply = [&](const QString& name) {
        // Names without a bit are passed over, such as the empty right half of the last row when
        // "All" is clicked.
        const int bit = getWaterMarkMapValue(chunk, name);
        if (bit < 0)
            return;
        bits = checked ? (bits | bit) : (bits & ~bit);
    };
    if (nodeName == kAllWaterMark) {
        VeskPropertyTreeItem* group = getItemByNodeName(kWaterMarkGroup);
        if (!group)
            return false;
        const QList<VeskPropertyTreeItem*> rows = markRows(group);
        // The loop only gathers the bits; the register is written once after it, so the camera
        // gets one change instead of one for each box.
        for (int i = 1; i < rows.size(); ++i) {
            CTreeCustomWaterMarkItemValue* marks = marksOf(rows.at(i));
            marks->m_nColumn0CheckState = checkState(checked);
            marks->m_nColumn1CheckState = checkState(checked);
            apply(marks->m_strColumn0NodeName);
            apply(marks->m_strColumn1NodeName);
            rows.at(i)->notifyViewUpdate(m_lCameraID, -1, false);
        }
    } else {
        // A name without a bit would write the register unchanged or, with
        // its -1, set or clear every bit.
        if (getWaterMarkMapValue(chunk, nodeName) < 0)
            return false;
        apply(nodeName);
    }
    // The cached value is set before the write. A later refresh then repaints the boxes only if
    // the camera reports something else, as it does after a refused write that would have changed
    // the register.
    m_nWaterMarkRegister = bits;
    const bool written = chunk ? setOrGetChunkEnable_Reg(true, bits) : setOrGetFrameSpecInfo_Reg(true, bits);
    tree->UpdateFeatures(kReadOne, chunk ? kChunkSelector : kFrameSpecInfoSelector, kReadFlags, false, false);
    return written;
}

bool VeskImgProcessingFeature::setEventItemValue(const QString& nodeName, const QVariant& value)
{
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!tree || !camera)
        return false;
    const bool checked = value.toBool();
    bool result = true;
    if (nodeName == kAllEvent) {
        VeskPropertyTreeItem* group = getItemByNodeName(kEventGroup);
        if (!group)
            return false;
        // Events have no common register here, so "All" writes them one by one through the
        // selector. The head row is included because its right half is an event.
        for (VeskPropertyTreeItem* row : markRows(group)) {
            CTreeCustomWaterMarkItemValue* marks = marksOf(row);
            const auto write = [&](const QString& name, int& state) {
                if (name.isEmpty() || name == kAllEvent)
                    return;
                // The variable starts from the click for each event, because the call overwrites
                // it with the state read back. The box then shows that state even where it differs
                // from the click.
                bool on = checked;
                // An event that could not be written keeps the state shown.
                if (setOrGetEventNotification_Reg(true, getEventMapValue(name), on))
                    state = checkState(on);
            };
            write(marks->m_strColumn0NodeName, marks->m_nColumn0CheckState);
            write(marks->m_strColumn1NodeName, marks->m_nColumn1CheckState);
            row->notifyViewUpdate(m_lCameraID, -1, false);
        }
    } else {
        bool on = checked;
        // A notification that reads back otherwise was not taken.
        result = setOrGetEventNotification_Reg(true, getEventMapValue(nodeName), on) && on == checked;
    }
    // This runs after a failure as well, because a refused notification may already have moved the
    // selector to its event.
    tree->UpdateFeatures(kReadOne, kEventSelector, kReadFlags, false, false);
    return result;
}

// ---- texts --------------------------------------------------------------------------

void VeskImgProcessingFeature::applyMarkTexts(VeskPropertyTreeItem* row, bool event)
{
    CTreeCustomWaterMarkItemValue* marks = marksOf(row);
    if (!marks)
        return;
    const bool chinese = getMatchLangue(m_eParentType) == QLatin1String("CH");
    // For a camera that is not in the map, value() returns an empty table and inserts nothing,
    // which operator[] would do.
    const QMap<QString, stEventControlItemInfo> table = m_mapEventTables.value(m_lCameraID);
    // The page's own translations come first; after them embedded names use the image text map and
    // events use the event table. A name found nowhere, or an event whose text in the table is
    // empty, is shown as it stands.
    const auto text = [&](const QString& name) -> QString {
        if (name.isEmpty())
            return QString();
        auto known = m_mapTrans.constFind(name);
        if (known != m_mapTrans.constEnd())
            return known.value();
        if (!event)
            return getImgTransMap().value(name, name);
        auto entry = table.constFind(name);
        if (entry == table.constEnd())
            return name;
        const QString shown = chinese ? entry.value().strTranslateName : entry.value().strDisplayName;
        return shown.isEmpty() ? name : shown;
    };
    marks->m_strColumn0Text = text(marks->m_strColumn0NodeName);
    marks->m_strColumn1Text = text(marks->m_strColumn1NodeName);
    row->notifyViewUpdate(m_lCameraID, -1, false);
}
