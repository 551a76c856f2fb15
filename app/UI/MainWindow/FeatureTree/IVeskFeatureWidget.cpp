#include "IVeskFeatureWidget.h"

#include "CTreeItemValue.h"
#include "VeskFeatureTreeView.h"
#include "VeskPropertyTreeDelegate.h"

#include <QEvent>

#include <functional>

namespace {

// Deeper than any GenICam category nesting; only a damaged tree gets there.
constexpr int kMaxDepth = 1000;

bool isTranslatedByEditor(const QString& tag)
{
    return tag == QLatin1String("Command") || tag == QLatin1String("Enumeration");
}

VeskPropertyTreeItem* findBelow(VeskPropertyTreeItem* start, const QString& nodeName, int depth)
{
    if (depth > kMaxDepth)
        return nullptr;
    for (int row = 0; row < start->childCount(); ++row) {
        VeskPropertyTreeItem* child = start->child(row);
        if (!child)
            break;
        if (child->value()->m_strNodeName == nodeName)
            return child;
        if (VeskPropertyTreeItem* found = findBelow(child, nodeName, depth + 1))
            return found;
    }
    return nullptr;
}

} // namespace

IVeskFeatureWidget::IVeskFeatureWidget(VeskPropertyTreeItem::ParentType kind, QWidget* parent)
    : CustomWidget(parent)
    , m_eParentType(kind)
{
    m_pTreeView = new VeskFeatureTreeView(kind, this);
    // Every page edits its rows through the row delegate's persistent editors.
    m_pTreeView->setRowDelegate(new VeskPropertyTreeDelegate(kind, m_pTreeView));
    cSetBackgroundColor(QStringLiteral("DB_COLOR_IVeskFeatureWidgetColor_Background"));
}

IVeskFeatureWidget::~IVeskFeatureWidget()
{
    // Items that outlive the page (the feature tree's, or roots no camera
    // removal took) must not keep calling its view.
    std::function<void(VeskPropertyTreeItem*, int)> forget = [&](VeskPropertyTreeItem* item, int depth) {
        if (!item || depth > kMaxDepth)
            return;
        item->removeView(m_pTreeView);
        for (VeskPropertyTreeItem* child : item->children())
            forget(child, depth + 1);
    };
    for (VeskPropertyTreeItem* root : qAsConst(m_mapRootItems))
        forget(root, 0);
    m_mapRootItems.clear();
}

bool IVeskFeatureWidget::afterSetFeatureValue(const QString&)
{
    return true;
}

void IVeskFeatureWidget::itemValueChanged(VeskPropertyTreeItem*)
{
}

void IVeskFeatureWidget::itemVisibleStateChanged(VeskPropertyTreeItem*)
{
}

void IVeskFeatureWidget::itemExpandStateChanged(VeskPropertyTreeItem*, bool)
{
}

void IVeskFeatureWidget::itemSpecialInfoChanged(VeskPropertyTreeItem*, int)
{
}

void IVeskFeatureWidget::resetCamaraID(long cameraId)
{
    if (cameraId == m_lCameraID || !m_pTreeView)
        return;
    m_lCameraID = cameraId;
    const bool initialized = isInitialized(cameraId);
    VeskPropertyTreeItem* root = getRootItem(-1, true);
    if (initialized)
        updateValue();
    else
        resetSpecialItemValue();
    translate();
    m_pTreeView->resetData(cameraId, root);
    if (!root) {
        m_lCameraID = -1;
        return;
    }
    m_pTreeView->updateRowsVisible(root, true);
    m_pTreeView->openPersistentEdit(root, false);
    for (VeskPropertyTreeItem* child : root->children())
        child->setExpanded(child->isDefaultExpanded(), cameraId);
}

void IVeskFeatureWidget::removeCameraID(long cameraId)
{
    if (cameraId == m_lCameraID) {
        m_lCameraID = -1;
        if (m_pTreeView)
            m_pTreeView->resetData(-1, nullptr);
    }
    auto it = m_mapRootItems.find(cameraId);
    if (it == m_mapRootItems.end())
        return;
    VeskPropertyTreeItem* root = it.value();
    m_mapRootItems.erase(it);
    if (root) {
        removeFeatureTreeItem(root);
        delete root;
    }
}

VeskPropertyTreeItem* IVeskFeatureWidget::getRootItem(long cameraId, bool create)
{
    if (cameraId < 0)
        cameraId = m_lCameraID;
    if (cameraId == -1 || !m_pTreeView)
        return nullptr;
    auto it = m_mapRootItems.constFind(cameraId);
    if (it != m_mapRootItems.constEnd())
        return it.value();
    if (!create)
        return nullptr;
    // The new items raise notices while they are filled; the view is not
    // showing them yet.
    m_pTreeView->setForbiddenUpdate(true);
    VeskPropertyTreeItem* root = creatRootItem();
    m_pTreeView->setForbiddenUpdate(false);
    m_mapRootItems.insert(cameraId, root);
    return root;
}

void IVeskFeatureWidget::setExpandedAll(bool expanded)
{
    if (!m_pTreeView)
        return;
    if (expanded)
        m_pTreeView->expandAll();
    else
        m_pTreeView->collapseAll();
}

bool IVeskFeatureWidget::isInitialized(long cameraId)
{
    return m_mapRootItems.contains(cameraId);
}

void IVeskFeatureWidget::updateValue()
{
}

void IVeskFeatureWidget::translate()
{
    createTransMap();
    VeskPropertyTreeItem* root = getRootItem(-1, true);
    if (!root)
        return;
    const long cameraId = m_lCameraID;
    std::function<void(VeskPropertyTreeItem*, int)> walk = [&](VeskPropertyTreeItem* item, int depth) {
        if (depth > kMaxDepth)
            return;
        for (VeskPropertyTreeItem* child : item->children())
            walk(child, depth + 1);
        CTreeItemValue* value = item->value();
        if (!value)
            return;
        if (!item->isFeatureTreeItem()) {
            auto trans = m_mapTrans.constFind(value->m_strNodeName);
            if (trans == m_mapTrans.constEnd())
                return;
            value->m_strTranslateName = trans.value();
        }
        if (isTranslatedByEditor(item->tagName()))
            item->notifyViewUpdate(cameraId, -1, false);
    };
    walk(root, 0);
}

void IVeskFeatureWidget::createTransMap()
{
}

VeskPropertyTreeItem* IVeskFeatureWidget::creatRootItem()
{
    return nullptr;
}

void IVeskFeatureWidget::resetSpecialItemValue()
{
}

VeskPropertyTreeItem* IVeskFeatureWidget::propertyItemByName(const QString&)
{
    return nullptr;
}

VeskPropertyTreeItem* IVeskFeatureWidget::favoriteItemByName(const QString&)
{
    return nullptr;
}

void IVeskFeatureWidget::moveFavorteItem(VeskPropertyTreeItem*, VeskPropertyTreeItem*)
{
}

VeskPropertyTreeItem* IVeskFeatureWidget::createOneItem(bool createNew, VeskPropertyTreeItem* parent,
    const QString& nodeName, IVeskFeatureWidget* tree, bool isCategory, bool visible)
{
    VeskPropertyTreeItem* item = nullptr;
    if (createNew) {
        item = new VeskPropertyTreeItem(parent, m_eParentType);
        item->setIsFeatureTreeItem(false);
        item->setReadOnly(false);
        item->setItemType(
            isCategory ? VeskPropertyTreeItem::ItemType_Category : VeskPropertyTreeItem::ItemType_Feature);
        item->value()->setNodeName(nodeName);
    } else {
        if (!tree)
            return nullptr;
        item = tree->propertyItemByName(nodeName);
        if (!item)
            return nullptr;
        // It stays in the feature tree too.
        item->setParent(parent, m_eParentType);
    }
    item->registerView(m_pTreeView);
    if (!visible)
        item->setVisible(false, -1);
    return item;
}

VeskPropertyTreeItem* IVeskFeatureWidget::getItemByNodeName(
    const QString& nodeName, VeskPropertyTreeItem* start, long cameraId)
{
    if (!start)
        start = getRootItem(cameraId, false);
    return start ? findBelow(start, nodeName, 0) : nullptr;
}

void IVeskFeatureWidget::removeFeatureTreeItem(VeskPropertyTreeItem* item)
{
    if (!item)
        return;
    for (int row = item->childCount() - 1; row >= 0; --row) {
        VeskPropertyTreeItem* child = item->child(row);
        if (!child)
            break;
        if (child->isFeatureTreeItem()) {
            child->setParent(nullptr, m_eParentType);
            // Never deleted with this page's rows, whatever it records.
            item->removeChild(child);
            // The item lives on in the camera's tree; this page no longer
            // shows it.
            child->removeView(m_pTreeView);
        } else {
            removeFeatureTreeItem(child);
        }
    }
}

void IVeskFeatureWidget::setIsCanEdit(bool editable)
{
    if (m_pTreeView)
        m_pTreeView->setIsCanEdit(editable);
}

bool IVeskFeatureWidget::isShownItem(const VeskPropertyTreeItem* item) const
{
    if (!m_pTreeView || !VeskPropertyTreeItem::isLiveItem(item))
        return false;
    const VeskPropertyTreeItem* root = m_pTreeView->rootItem();
    if (!root)
        return false;
    int depth = 0;
    for (const VeskPropertyTreeItem* p = item; p && depth <= kMaxDepth;
         p = p->parent(m_eParentType), ++depth) {
        if (p == root)
            return true;
    }
    return false;
}

bool IVeskFeatureWidget::watchesItem(const VeskPropertyTreeItem*) const
{
    return false;
}

void IVeskFeatureWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    CustomWidget::changeEvent(event);
}
