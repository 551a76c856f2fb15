#include "VeskPlainFeaturePage.h"

#include <CTreeItemValue.h>

VeskPlainFeaturePage::VeskPlainFeaturePage(
    VeskPropertyTreeItem::ParentType kind, const QString& title, const QString& chineseTitle, QWidget* parent)
    : IVeskFeatureWidget(kind, parent)
    , m_strTitle(title)
    , m_strChineseTitle(chineseTitle)
{
}

VeskPlainFeaturePage::~VeskPlainFeaturePage()
{
    // The roots the base keeps are this page's own rows.
    const QList<long> cameras = m_mapRootItems.keys();
    for (long cameraId : cameras)
        removeCameraID(cameraId);
}

bool VeskPlainFeaturePage::setFeatureValue(const QString&, const QString&, const QVariant&)
{
    return false;
}

VeskPropertyTreeItem* VeskPlainFeaturePage::creatRootItem()
{
    auto* root = new VeskPropertyTreeItem(nullptr, m_eParentType);
    root->setItemType(VeskPropertyTreeItem::ItemType_Root);
    root->setIsFeatureTreeItem(false);
    root->value()->m_strDisplayName = m_strTitle;
    root->value()->m_strTranslateName = m_strChineseTitle;
    return root;
}

void VeskPlainFeaturePage::afterCurrentTabShow()
{
}
