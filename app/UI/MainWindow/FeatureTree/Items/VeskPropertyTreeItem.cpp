/*
 * Builds, links and tears down feature items and passes their state changes on to the registered
 * views. A tag picks the value class through createItemValue; once the value is filled,
 * endUpdateItem compares status texts and, on a difference, goes through notifyViewUpdate to the
 * views of the item and of its mapping item. What a view is told as shown combines the item's own,
 * group and search flags. Separate locks guard the set of living items, the tree's data, and the
 * views with their running notices; the last is released before a view is called.
 */
#include "VeskPropertyTreeItem.h"

#include "CTreeBooleanItemValue.h"
#include "CTreeCommandItemValue.h"
#include "CTreeCustomCCMItemValue.h"
#include "CTreeCustomDrawItemValue.h"
#include "CTreeCustomWaterMarkItemValue.h"
#include "CTreeEnumationItemValue.h"
#include "CTreeFloatItemValue.h"
#include "CTreeIntergerItemValue.h"
#include "CTreeItemValue.h"
#include "CTreeStringItemValue.h"
#include "IVeskFeatureNotify.h"
#include "VeskPropertyTransXml.h"

#include <COMMONINTERFACE.h>
#include <QLocalCfg.h>

#include <skinkit/Custom.h>

#include <QStringList>

#include <condition_variable>

namespace {

constexpr char kRecreateMarker[] = "NeedRecreateEditor:";

// Every item that lives, by address, so that a notice queued for an item can
// be checked without touching it. Items are made and deleted on the GUI
// thread, but the check may come from anywhere.
std::mutex& liveItemsMutex()
{
    static std::mutex mutex;
    return mutex;
}
// Use only with liveItemsMutex() held. Being a function-local static, the set exists as soon as
// the first item is constructed.
QSet<const VeskPropertyTreeItem*>& liveItems()
{
    static QSet<const VeskPropertyTreeItem*> items;
    return items;
}

// ParentType_Any is a look-up wildcard, so it is refused as a key of m_mapParents; kinds 0 to 4
// pass.
bool isPageKind(int kind)
{
    return kind >= VeskPropertyTreeItem::ParentType_FeatureTree
        && kind < VeskPropertyTreeItem::ParentType_Any;
}

QString escapeHtml(const QString& text)
{
    QString escaped = text;
    // The ampersand goes first: "a<b" becomes "a&lt;b", while replacing it last would turn that
    // into "a&amp;lt;b".
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    return escaped;
}

} // namespace

// The caller owns the result. Tags are compared exactly, case included, and several tags can share
// one class, as "Integer" and "IntReg" do.
CTreeItemValue* createItemValue(const QString& tag)
{
    if (tag.isEmpty())
        return nullptr;
    if (tag == QLatin1String("Boolean"))
        return new CTreeBooleanItemValue;
    if (tag == QLatin1String("Command"))
        return new CTreeCommandItemValue;
    if (tag == QLatin1String("Integer") || tag == QLatin1String("IntReg"))
        return new CTreeIntergerItemValue;
    if (tag == QLatin1String("Enumeration") || tag == QLatin1String("CustomTagNamePalettesMode"))
        return new CTreeEnumationItemValue;
    if (tag == QLatin1String("Float") || tag == QLatin1String("Converter"))
        return new CTreeFloatItemValue;
    if (tag == QLatin1String("String") || tag == QLatin1String("StringReg"))
        return new CTreeStringItemValue;
    if (tag == QLatin1String("CustomTagNameDraw"))
        return new CTreeCustomDrawItemValue;
    if (tag == QLatin1String("CustomTagNameWatermark") || tag == QLatin1String("CustomTagNameEvent"))
        return new CTreeCustomWaterMarkItemValue;
    if (tag == QLatin1String("CustomTagNameCCM"))
        return new CTreeCustomCCMItemValue;
    return new CTreeItemValue;
}

bool isCanVisible(const QString& nodeName)
{
    if (COMMONINTERFACE::drawingMode() == COMMONINTERFACE::DrawingMode_None)
        return true;
    // The region being drawn owns these while the drawing lasts.
    static const QStringList s_ContainList = { QStringLiteral("OffsetX"), QStringLiteral("OffsetY"),
        QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("AutoFunctionAOIWidth"),
        QStringLiteral("AutoFunctionAOIHeight"), QStringLiteral("AutoFunctionAOIOffsetX"),
        QStringLiteral("AutoFunctionAOIOffsetY") };
    return !s_ContainList.contains(nodeName);
}

QString getMatchLangue(VeskPropertyTreeItem::ParentType)
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    return cfg ? cfg->m_strFeatureLangue : QString();
}

// The item starts with a base-class value and no tag, so value() is usable before setTagName picks
// the real class. With ParentType_Any the parent is ignored and the item stands alone.
VeskPropertyTreeItem::VeskPropertyTreeItem(VeskPropertyTreeItem* parent, ParentType kind)
    : m_pValue(new CTreeItemValue)
{
    {
        std::lock_guard lock(liveItemsMutex());
        liveItems().insert(this);
    }
    if (parent && isPageKind(kind)) {
        parent->addChild(this);
        m_mapParents.insert(kind, parent);
    }
}

VeskPropertyTreeItem::~VeskPropertyTreeItem()
{
    {
        // Leaving the set comes before any teardown, so isLiveItem already answers false while the
        // members below are being dismantled.
        std::lock_guard lock(liveItemsMutex());
        liveItems().remove(this);
    }
    // The partner must forget this address, or its next change would be forwarded to a deleted
    // item.
    unpairMapping();
    clear();
    // An item deleted while it still stands in a page's rows leaves no
    // dangling entry there; a parent deleting its children has already
    // emptied its own list.
    const QList<VeskPropertyTreeItem*> parents = m_mapParents.values();
    m_mapParents.clear();
    // A parent held under two page kinds comes up twice here; the second removal finds nothing,
    // since addChild and insertChild refuse duplicates.
    for (VeskPropertyTreeItem* parent : parents)
        parent->removeChild(this);
    delete m_pValue;
}

bool VeskPropertyTreeItem::isLiveItem(const VeskPropertyTreeItem* item)
{
    if (!item)
        return false;
    // The pointer is only compared with the stored addresses, never dereferenced, so a stale one
    // may be passed. The answer holds for the moment of the call, as the lock is gone on return.
    std::lock_guard lock(liveItemsMutex());
    return liveItems().contains(item);
}

void VeskPropertyTreeItem::setTagName(const QString& tag)
{
    if (tag.isEmpty() || tag == m_strTagName || !m_pValue)
        return;
    CTreeItemValue* value = createItemValue(tag);
    // The common fields only: the new value starts with its own defaults.
    value->CTreeItemValue::copy(m_pValue, true);
    // The tag must be stored before the mapping item is told: its setTagName calls back into this
    // one, and the equal tag is what ends the recursion.
    m_strTagName = tag;
    delete m_pValue;
    m_pValue = value;
    if (m_pMappingItem)
        m_pMappingItem->setTagName(tag);
}

// Tells no view by itself. The flag goes into the status text built by endUpdateItem, so a change
// can reach the editors there.
void VeskPropertyTreeItem::setReadOnly(bool readOnly)
{
    m_bReadOnly = readOnly;
    if (m_pMappingItem)
        m_pMappingItem->m_bReadOnly = readOnly;
}

void VeskPropertyTreeItem::setExpanded(bool expanded, long cameraId)
{
    if (m_lstChildren.isEmpty())
        return;
    m_bExpanded = expanded;
    const Notice notice(this);
    for (IVeskFeatureNotify* view : notice.views())
        view->itemExpanded(cameraId, this, expanded);
    if (VeskPropertyTreeItem* mapping = m_pMappingItem) {
        const Notice mapped(mapping);
        for (IVeskFeatureNotify* view : mapped.views())
            view->itemExpanded(cameraId, mapping, expanded);
    }
}

void VeskPropertyTreeItem::setDefaultExpanded(bool expanded)
{
    m_bDefaultExpanded = expanded;
    m_bExpanded = expanded;
}

bool VeskPropertyTreeItem::visible() const
{
    // The children lock again during the recursion, which works because the data lock is a
    // recursive mutex.
    VeskItemDataLocker lock(this);
    if (m_lstChildren.isEmpty())
        return m_bVisible;
    for (const VeskPropertyTreeItem* child : m_lstChildren) {
        if (child && child->visible())
            return true;
    }
    return false;
}

void VeskPropertyTreeItem::setVisible(bool visible, long cameraId)
{
    // The feature readers change the flags too, under the tree's lock; the
    // pages and the navigator change them on the GUI thread.
    VeskItemDataLocker lock(this);
    // With children the own flag has no say, since visible() then asks the children; there is
    // nothing to store or announce.
    if (!m_lstChildren.isEmpty() || visible == m_bVisible)
        return;
    // A request refused during drawing is not remembered: m_bVisible stays false, and the item
    // must be asked to show again once drawing ends.
    if (visible && !isCanVisible(m_pValue->m_strNodeName))
        return;
    m_bVisible = visible;
    const bool effective = visible && m_bGroupVisible && m_bSearchMatch;
    const Notice notice(this);
    for (IVeskFeatureNotify* view : notice.views())
        view->itemVisibleChanged(cameraId, this, effective);
    if (VeskPropertyTreeItem* mapping = m_pMappingItem) {
        mapping->m_bVisible = visible;
        // The copy follows the source's own and search flags but keeps its own group flag, so it
        // can stay shown under the favourites while the source's group is hidden.
        const bool shown = m_bVisible && m_bSearchMatch && mapping->m_bGroupVisible;
        const Notice mapped(mapping);
        for (IVeskFeatureNotify* view : mapped.views())
            view->itemVisibleChanged(cameraId, mapping, shown);
    }
}

void VeskPropertyTreeItem::setGroupVisible(bool visible, long cameraId)
{
    VeskItemDataLocker lock(this);
    if (visible == m_bGroupVisible)
        return;
    m_bGroupVisible = visible;
    // An item with children only remembers the flag; views are told for leaves alone.
    if (!m_lstChildren.isEmpty())
        return;
    const bool effective = visible && this->visible() && m_bSearchMatch;
    const Notice notice(this);
    for (IVeskFeatureNotify* view : notice.views())
        view->itemVisibleChanged(cameraId, this, effective);
}

void VeskPropertyTreeItem::setSearchText(const QString& text, long cameraId)
{
    VeskItemDataLocker lock(this);
    m_strSearchText = text.trimmed();
    m_strHighlight.clear();
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    const QString name = cfg->m_strFeatureLangue == QLatin1String("ENG") ? m_pValue->displayName()
                                                                         : m_pValue->translateName();
    bool effective = false;
    if (m_strSearchText.isEmpty()) {
        m_bSearchMatch = true;
        effective = visible() && m_bGroupVisible;
    } else {
        // A hit in either the node name or the name in the chosen language is enough, so searching
        // "gain" finds "GainAuto" even under a translated name.
        m_bSearchMatch = m_pValue->m_strNodeName.contains(m_strSearchText, Qt::CaseInsensitive)
            || name.contains(m_strSearchText, Qt::CaseInsensitive);
        if (m_bSearchMatch) {
            // After a hit in the node name only, the shown name holds no keyword and comes back
            // whole in the normal colour.
            m_strHighlight = toKeywordHtml(name);
            effective = visible() && m_bGroupVisible;
        }
    }
    const Notice notice(this);
    for (IVeskFeatureNotify* view : notice.views())
        view->itemVisibleChanged(cameraId, this, effective);
}

// Counts hits in the whole subtree, this item included. Items without a parent or directly under
// the root are left out: a top category that matches and has three visible features, two of them
// matching, gives 2.
int VeskPropertyTreeItem::searchChildCount() const
{
    int count = 0;
    for (const VeskPropertyTreeItem* child : m_lstChildren) {
        if (child)
            count += child->searchChildCount();
    }
    const VeskPropertyTreeItem* parent = this->parent(ParentType_Any);
    if (parent && parent->itemType() != ItemType_Root && m_bSearchMatch && visible()
        && !m_strSearchText.isEmpty())
        ++count;
    return count;
}

QString VeskPropertyTreeItem::toKeywordHtml(const QString& text) const
{
    static const QString s_strHtml = QStringLiteral(
        "<span style=\" color:%1; font-size:14px;font-family:Microsoft yahei ;font-weight:400\">%2</span>");
    // The skin in force now: colours taken once would keep the first skin's
    // text colour, unreadable on the background of a skin chosen later.
    const QString s_strColor_Normal
        = Custom::getDataBaseColor(QStringLiteral("CommonColor_FeatureTree_Font")).color().name();
    const QString s_strColor_Keyword
        = Custom::getDataBaseColor(QStringLiteral("CommonColor_PushButton_Bottom_Border")).color().name();

    const QString escaped = escapeHtml(text);
    // The two-argument arg() fills both places in one pass, so a "%1" inside a feature's text is
    // not taken for a placeholder.
    if (m_strSearchText.isEmpty())
        return s_strHtml.arg(s_strColor_Normal, escaped);
    QString html;
    int from = 0;
    // Walks the hits from left to right, continuing behind each one so that spans never overlap.
    // "ExposureTime" searched for "time" hits at 8: "Exposure" is written normal, "Time" as
    // keyword with its own capitals, and from becomes 12, the length, so no tail follows.
    for (int at = escaped.indexOf(m_strSearchText, 0, Qt::CaseInsensitive); at >= 0;
         at = escaped.indexOf(m_strSearchText, from, Qt::CaseInsensitive)) {
        if (at > from)
            html += s_strHtml.arg(s_strColor_Normal, escaped.mid(from, at - from));
        html += s_strHtml.arg(s_strColor_Keyword, escaped.mid(at, m_strSearchText.size()));
        from = at + m_strSearchText.size();
    }
    if (from < escaped.size())
        html += s_strHtml.arg(s_strColor_Normal, escaped.mid(from));
    return html;
}

VeskPropertyTreeItem* VeskPropertyTreeItem::parent(ParentType kind) const
{
    if (kind == ParentType_Any) {
        auto it = m_mapParents.constFind(ParentType_FeatureTree);
        if (it != m_mapParents.constEnd())
            return it.value();
        // QMap sorts by key, so first() is the parent of the lowest kind: with parents for kinds 2
        // and 4, that of 2.
        return m_mapParents.isEmpty() ? nullptr : m_mapParents.first();
    }
    return m_mapParents.value(kind, nullptr);
}

// Keeps both sides of the link in step, the item's parent map and the parent's list. A null parent
// only unlinks the item from that page kind.
void VeskPropertyTreeItem::setParent(VeskPropertyTreeItem* parent, ParentType kind)
{
    if (!isPageKind(kind) || parent == this)
        return;
    VeskPropertyTreeItem* current = m_mapParents.value(kind, nullptr);
    if (current == parent)
        return;
    // Must come before the check below, which would otherwise still find the old parent under this
    // kind and leave the item in its list.
    m_mapParents.remove(kind);
    // The same parent may stand for another page kind too; then the item
    // stays in its list.
    if (current && !m_mapParents.values().contains(current))
        current->removeChild(this);
    if (parent) {
        m_mapParents.insert(kind, parent);
        parent->addChild(this);
    }
}

int VeskPropertyTreeItem::indexInParent(ParentType kind) const
{
    const VeskPropertyTreeItem* parent = this->parent(kind);
    return parent ? parent->m_lstChildren.indexOf(const_cast<VeskPropertyTreeItem*>(this)) : -1;
}

VeskPropertyTreeItem* VeskPropertyTreeItem::child(int row) const
{
    return row >= 0 && row < m_lstChildren.size() ? m_lstChildren.at(row) : nullptr;
}

// Changes the list only, not the item's parent map; setParent does both. For a chosen row, call
// insertChild first and setParent after it, whose addChild then finds the item in place.
void VeskPropertyTreeItem::addChild(VeskPropertyTreeItem* item)
{
    if (item && item != this && !m_lstChildren.contains(item))
        m_lstChildren.append(item);
}

void VeskPropertyTreeItem::insertChild(int row, VeskPropertyTreeItem* item)
{
    if (!item || item == this || m_lstChildren.contains(item))
        return;
    // Rows out of range are clamped: with three children, 9 appends at 3 and -1 inserts at 0.
    m_lstChildren.insert(qBound(0, row, m_lstChildren.size()), item);
}

// Leaves the item's own record of its parent as it is; setParent with null clears both sides.
void VeskPropertyTreeItem::removeChild(VeskPropertyTreeItem* item)
{
    m_lstChildren.removeOne(item);
}

// Rows are looked up in the parent that ParentType_Any gives, so call this on that parent of both
// items.
void VeskPropertyTreeItem::swapChild(VeskPropertyTreeItem* a, VeskPropertyTreeItem* b)
{
    if (!a || !b)
        return;
    const int rowA = a->indexInParent(ParentType_Any);
    const int rowB = b->indexInParent(ParentType_Any);
    if (rowA < 0 || rowB < 0 || rowA >= m_lstChildren.size() || rowB >= m_lstChildren.size())
        return;
    m_lstChildren[rowA] = b;
    m_lstChildren[rowB] = a;
}

// Looks at direct children only and returns the first match, or null.
VeskPropertyTreeItem* VeskPropertyTreeItem::findChild(const QString& nodeName) const
{
    for (VeskPropertyTreeItem* child : m_lstChildren) {
        if (child && child->m_pValue && child->m_pValue->m_strNodeName == nodeName)
            return child;
    }
    return nullptr;
}

void VeskPropertyTreeItem::clear()
{
    // The list is emptied before deleting because each child's destructor calls removeChild on its
    // parents. Children that also stand in other pages are deleted too and take themselves out of
    // those lists.
    const QList<VeskPropertyTreeItem*> children = m_lstChildren;
    m_lstChildren.clear();
    qDeleteAll(children);
}

void VeskPropertyTreeItem::setMappingItem(VeskPropertyTreeItem* item)
{
    if (item == this || item == m_pMappingItem)
        return;
    unpairMapping();
    m_pMappingItem = item;
    if (item) {
        // Keeps pairs strictly mutual: with A-B and C-D paired, pairing A with C leaves B and D
        // without a partner. Passing null only dissolves the present pair.
        if (item->m_pMappingItem)
            item->m_pMappingItem->m_pMappingItem = nullptr;
        item->m_pMappingItem = this;
    }
}

void VeskPropertyTreeItem::unpairMapping()
{
    if (m_pMappingItem && m_pMappingItem->m_pMappingItem == this)
        m_pMappingItem->m_pMappingItem = nullptr;
    m_pMappingItem = nullptr;
}

void VeskPropertyTreeItem::registerView(IVeskFeatureNotify* view)
{
    if (!view)
        return;
    std::lock_guard lock(m_viewsMutex);
    m_setViews.insert(view);
}

namespace {

// Wakes the views waiting to leave when an item's last running notice ends.
std::condition_variable_any& noticesEnded()
{
    // One condition serves the items' different mutexes at once, which std::condition_variable
    // does not allow its waiters; hence the _any kind.
    static std::condition_variable_any ended;
    return ended;
}

// Notices running on this thread: a view leaving from inside one must not
// wait, since the notice that called it cannot end before it returns.
thread_local int t_nNoticesHere = 0;

} // namespace

VeskPropertyTreeItem::Notice::Notice(const VeskPropertyTreeItem* item)
    : m_pItem(item)
{
    ++t_nNoticesHere;
    std::lock_guard lock(item->m_viewsMutex);
    // Counting and copying happen under one lock, so a leaving view is either already missing from
    // the copy or finds the count above zero and waits.
    ++item->m_nNotices;
    m_views.reserve(item->m_setViews.size());
    for (IVeskFeatureNotify* view : item->m_setViews)
        m_views.insert(view);
}

VeskPropertyTreeItem::Notice::~Notice()
{
    {
        std::lock_guard lock(m_pItem->m_viewsMutex);
        --m_pItem->m_nNotices;
    }
    --t_nNoticesHere;
    // All items share this condition, so every waiter is woken and checks its own item's count
    // again.
    noticesEnded().notify_all();
}

// Can block until other threads' notices for this item end, so the caller must hold no lock those
// notices need. The wait gives up m_viewsMutex, without which ~Notice could not lower the count.
void VeskPropertyTreeItem::removeView(IVeskFeatureNotify* view)
{
    std::unique_lock lock(m_viewsMutex);
    m_setViews.remove(view);
    if (t_nNoticesHere == 0)
        noticesEnded().wait(lock, [this] { return m_nNotices == 0; });
}

QSet<IVeskFeatureNotify*> VeskPropertyTreeItem::views() const
{
    // A copy of its own, not a shared one: the readers' threads would
    // otherwise detach from the set the GUI thread changes, the hand-over
    // of the shared data going through Qt's reference count.
    QSet<IVeskFeatureNotify*> copy;
    std::lock_guard lock(m_viewsMutex);
    copy.reserve(m_setViews.size());
    for (IVeskFeatureNotify* view : m_setViews)
        copy.insert(view);
    return copy;
}

void VeskPropertyTreeItem::notifyViewUpdate(long cameraId, int type, bool needRecreateEditor)
{
    const Notice notice(this);
    for (IVeskFeatureNotify* view : notice.views())
        view->itemValueChanged(cameraId, this, type, needRecreateEditor);
    if (VeskPropertyTreeItem* mapping = m_pMappingItem) {
        // Copied before the mapping item's views are told, so that they find the new value when
        // they read it.
        mapping->m_pValue->copy(m_pValue, false);
        const Notice mapped(mapping);
        for (IVeskFeatureNotify* view : mapped.views())
            view->itemValueChanged(cameraId, mapping, type, needRecreateEditor);
    }
}

void VeskPropertyTreeItem::notifiViewSpecialUpdate(NotifyViewSpecial special, long cameraId)
{
    VeskPropertyTreeItem* mapping = m_pMappingItem;
    const Notice notice(this);
    // Views of the source hear about both items, so a view registered on both is told of the
    // mapping item twice.
    for (IVeskFeatureNotify* view : notice.views()) {
        view->itemSpecialInfoChanged(cameraId, this, special);
        if (mapping)
            view->itemSpecialInfoChanged(cameraId, mapping, special);
    }
    if (mapping) {
        mapping->m_pValue->copy(m_pValue, false);
        const Notice mapped(mapping);
        for (IVeskFeatureNotify* view : mapped.views())
            view->itemSpecialInfoChanged(cameraId, mapping, special);
    }
}

bool VeskPropertyTreeItem::endUpdateItem(long cameraId)
{
    if (!m_pValue)
        return false;
    const QString current = m_pValue->createCurrentStauts(m_bReadOnly);
    const QString& shown = m_pValue->m_strEditorStatus;
    if (current == shown)
        return false;
    const QLatin1String marker(kRecreateMarker);
    const int currentAt = current.indexOf(marker);
    const int shownAt = shown.indexOf(marker);
    // The editor is rebuilt only when both texts carry the marker and differ from it onwards. With
    // "NeedRecreateEditor:1" shown and "NeedRecreateEditor:2" current it is true; a difference
    // only before the marker just updates.
    const bool mustRecreate = currentAt >= 0 && shownAt >= 0 && current.mid(currentAt) != shown.mid(shownAt);
    if (m_pMappingItem && m_pMappingItem->m_pValue)
        m_pMappingItem->m_pValue->copy(m_pValue, true);
    notifyViewUpdate(cameraId, -1, mustRecreate);
    return true;
}

// Tells no view and leaves children, parents and pairing alone.
void VeskPropertyTreeItem::copy(VeskPropertyTreeItem* other)
{
    if (!other || other == this)
        return;
    // Adopted before locking, so from here on both items are guarded by the same mutex if this one
    // had none.
    if (!m_pDataLock)
        m_pDataLock = other->m_pDataLock;
    VeskItemDataLocker lock(other);
    // The tag goes first, so that the value is already of the class it asks for when the contents
    // are copied in.
    setTagName(other->m_strTagName);
    m_pValue->copy(other->m_pValue, true);
    m_eItemType = other->m_eItemType;
    m_bReadOnly = other->m_bReadOnly;
    m_strVisibility = other->m_strVisibility;
    m_bVisible = other->m_bVisible;
}

void VeskPropertyTreeItem::releaseTransInfo()
{
    releasePropertyTransTable();
}
