#include "TemperatureFeature.h"

#include "TempRegionTitle.h"

#include <CTreeEnumationItemValue.h>
#include <CTreeItemValue.h>
#include <VeskFeaturePageAccess.h>
#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeItem.h>
#include <VeskPropertyTreeModel.h>

#include <skinkit/Custom.h>

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QStringList>
#include <QVector>

namespace {

const QString kPseudoMode = QStringLiteral("Custom_PseudoMode");
const QString kPalettesRow = QStringLiteral("Custom_PalettesMode");
const QString kCameraParam = QStringLiteral("Custom_CameraParam");
const QString kGlobal = QStringLiteral("Custom_GloubTempurature");
const QString kExpert = QStringLiteral("Custom_ExpertMode");
const QString kPalettesMode = QStringLiteral("PalettesMode");
const QString kRegionSelector = QStringLiteral("TempRegionSelector");
const char* const kContext = "TemperatureFeature";

struct Category {
    QString nodeName;
    QStringList features;
};

const QVector<Category>& categories()
{
    static const QVector<Category> s_categories {
        { kCameraParam,
            { QStringLiteral("Brightness"), QStringLiteral("GammaEnable"), QStringLiteral("Gamma"),
                QStringLiteral("SharpnessEnable"), QStringLiteral("Sharpness"),
                QStringLiteral("NoiseReductionEnable") } },
        { kGlobal,
            { QStringLiteral("AtmosphericTransmissivity"), QStringLiteral("TempMeasurementRange"),
                QStringLiteral("TargetDistance"), QStringLiteral("FullScreenEmissivity"),
                QStringLiteral("MtExpertMode") } },
        { kExpert,
            { QStringLiteral("TempRegionReflectEnable"), QStringLiteral("TempRegionReflectance"),
                QStringLiteral("TempRegionTargetDistance"), QStringLiteral("TempRegionEmissivity") } },
    };
    return s_categories;
}

QString expertCaption(const QVariant& selectorValue)
{
    const char* source = getTemperatureFeatureTransMap()->value(kExpert);
    return QCoreApplication::translate(kContext, source).arg(GetTitleContent(selectorValue.toInt()));
}

} // namespace

QMap<QString, const char*>* getTemperatureFeatureTransMap()
{
    static QMap<QString, const char*> s_map;
    if (s_map.isEmpty()) {
        s_map.insert(kPseudoMode, QT_TRANSLATE_NOOP("TemperatureFeature", "Palette Mode"));
        s_map.insert(kCameraParam, QT_TRANSLATE_NOOP("TemperatureFeature", "Camera Parameter"));
        s_map.insert(kGlobal, QT_TRANSLATE_NOOP("TemperatureFeature", "Global Screening"));
        s_map.insert(kExpert, QT_TRANSLATE_NOOP("TemperatureFeature", "Expert Mode -- %1"));
    }
    return &s_map;
}

TemperatureFeature::TemperatureFeature(QWidget* parent)
    : IVeskFeatureWidget(VeskPropertyTreeItem::ParentType_Temperature, parent)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTreeView);
    setLayout(layout);
    cSetBackgroundColor(QStringLiteral("#F2F3F5"), Custom::Normal);
    m_pTreeView->setObjectName(QStringLiteral("TempuratureTree"));
    m_pTreeView->setStyleSheet(m_pTreeView->styleSheet()
        + QStringLiteral(
            " QScrollBar::handle:vertical { background:#D1CFCF; border-radius:2px; border:1px solid "
            "#BFBDBD; width:10px; min-height: 15px; } "
            "QTreeView::item, QTreeView::item:selected, QTreeView::item:hover, "
            "QTreeView::item:selected:hover { background-color:#F2F3F5; color:#4d4d4d; "
            "border-bottom:0px; } "
            "QTreeView::branch, QTreeView::branch:selected, QTreeView::branch:hover, "
            "QTreeView::branch:selected:hover { border-bottom:0px; background-color:#F2F3F5; }"));
}

TemperatureFeature::~TemperatureFeature()
{
    // The borrowed feature-tree items and the region selector outlive the
    // page: they must not keep calling its view.
    const QList<long> cameras = m_mapRootItems.keys();
    for (long cameraId : cameras)
        removeCameraID(cameraId);
}

void TemperatureFeature::removeCameraID(long cameraId)
{
    VeskFeatureTree* tree = VeskFeaturePageAccess::existingFeatureTree(cameraId);
    if (VeskPropertyTreeItem* selector = tree ? tree->propertyItemByName(kRegionSelector) : nullptr)
        selector->removeView(m_pTreeView);
    IVeskFeatureWidget::removeCameraID(cameraId);
}

void TemperatureFeature::UpdateWidgetText()
{
    VeskPropertyTreeItem* palettes = getItemByNodeName(kPalettesRow);
    VeskPropertyTreeModel* model = m_pTreeView ? m_pTreeView->propertyModel() : nullptr;
    QAbstractItemDelegate* delegate = m_pTreeView ? m_pTreeView->rowDelegate() : nullptr;
    if (!palettes || !model || !delegate)
        return;
    const QModelIndex cell = model->indexFromItem(palettes, 1);
    if (QWidget* editor = cell.isValid() ? m_pTreeView->indexWidget(cell) : nullptr)
        delegate->setEditorData(editor, cell);
}

bool TemperatureFeature::setFeatureValue(
    const QString& tagName, const QString& nodeName, const QVariant& value)
{
    // The tree answers true only for a value the camera took; without a tree
    // nothing was written.
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    if (!tree)
        return false;
    if (nodeName == kPalettesRow)
        return tree->setFeatureValue(QStringLiteral("Enumeration"), kPalettesMode, value);
    return tree->setFeatureValue(tagName, nodeName, value);
}

void TemperatureFeature::itemValueChanged(VeskPropertyTreeItem* item)
{
    if (!item || item->value()->nodeName() != kRegionSelector)
        return;
    VeskPropertyTreeItem* expert = getItemByNodeName(kExpert);
    if (!expert)
        return;
    expert->value()->m_strTranslateName = expertCaption(item->value()->value());
    expert->notifyViewUpdate(m_lCameraID, -1, false);
}

void TemperatureFeature::itemVisibleStateChanged(VeskPropertyTreeItem* item)
{
    Q_UNUSED(item);
}

void TemperatureFeature::updateValue()
{
}

void TemperatureFeature::createTransMap()
{
    m_mapTrans.clear();
    const QMap<QString, const char*>& table = *getTemperatureFeatureTransMap();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QString caption = QCoreApplication::translate(kContext, it.value());
        if (it.key() != kExpert) {
            m_mapTrans.insert(it.key(), caption);
            continue;
        }
        VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
        VeskPropertyTreeItem* selector = tree ? tree->propertyItemByName(kRegionSelector) : nullptr;
        if (!selector) {
            // Without the region the caption stays unfilled and the captions
            // after it in the table are not entered.
            m_mapTrans.insert(it.key(), caption);
            return;
        }
        m_mapTrans.insert(it.key(), expertCaption(selector->value()->value()));
    }
}

VeskPropertyTreeItem* TemperatureFeature::creatRootItem()
{
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    if (!tree)
        return nullptr;
    auto* root = new VeskPropertyTreeItem(nullptr, m_eParentType);
    root->setIsFeatureTreeItem(false);

    if (VeskPropertyTreeItem* palettes = tree->propertyItemByName(kPalettesMode)) {
        VeskPropertyTreeItem* pseudo = createOneItem(true, root, kPseudoMode, tree, true, true);
        VeskPropertyTreeItem* row = createOneItem(true, pseudo, kPalettesRow, tree, false, true);
        row->setTagName(QStringLiteral("CustomTagNamePalettesMode"));
        if (auto* value = dynamic_cast<CTreeEnumationItemValue*>(row->value())) {
            value->copy(palettes->value(), false);
            // The row reads as the camera names its palette.
            value->m_strDisplayName = palettes->value()->displayName();
        }
    }

    for (const Category& category : categories()) {
        VeskPropertyTreeItem* group = createOneItem(true, root, category.nodeName, tree, true, true);
        for (const QString& name : category.features)
            createOneItem(false, group, name, tree, false, true);
        // Takes effect only while the category is empty: one with children
        // shows while any of them shows.
        if (category.nodeName == kExpert)
            group->setVisible(false, m_lCameraID);
    }

    if (VeskPropertyTreeItem* selector = tree->propertyItemByName(kRegionSelector))
        selector->registerView(m_pTreeView);
    return root;
}

bool TemperatureFeature::watchesItem(const VeskPropertyTreeItem* item) const
{
    return item && item->value()->nodeName() == kRegionSelector;
}
