/*
 * Builds one page of feature rows from a fixed table of groups and lets two rows that are no
 * camera features drive a repeating software trigger. creatRootItem turns the table into a tree of
 * items, and createTransMap supplies the translated texts for the names the page invents itself.
 * Edits arrive in setFeatureValue, which either answers them here or passes them to the camera's
 * feature tree. The visibility of the two extra rows follows the "TriggerSoftware" row, first in
 * creatRootItem and later in itemVisibleStateChanged. Both setFeatureValue and creatRootItem look
 * up the tree through m_lCameraID, so that must already name the intended camera.
 */
#include "VeskTriggerFeature.h"

#include "VeskFeaturePageAccess.h"

#include <CTreeIntergerItemValue.h>
#include <CTreeItemValue.h>
#include <VeskCameraConnection.h>
#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeItem.h>

#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/Custom.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QStringList>
#include <QVector>

namespace {

const QString kTriggerSoftware = QStringLiteral("TriggerSoftware");
const QString kPeriodRow = QStringLiteral("Custom_AutoTrigTime");
const QString kEnableRow = QStringLiteral("Custom_EnableAutoTrig");

// nodeName is also the key of the group's caption in getTriggerTransMap; names lists the child
// rows in the order they are created.
struct Group {
    QString nodeName;
    QStringList names;
};

const QVector<Group>& groups()
{
    // Built on the first call from the constants above, so that call must come after they are
    // initialized. Every "Custom_" name added here also needs an entry in getTriggerTransMap,
    // otherwise creatRootItem gives its row an empty display name.
    static const QVector<Group> s_groups {
        { QStringLiteral("Custom_Trigger"),
            { QStringLiteral("TriggerSelector"), QStringLiteral("TriggerMode"),
                QStringLiteral("TriggerSource"), QStringLiteral("TriggerActivation"),
                QStringLiteral("TriggerDelay"), kPeriodRow, kEnableRow, kTriggerSoftware } },
        { QStringLiteral("Custom_IOControl"),
            { QStringLiteral("LineSelector"), QStringLiteral("LineMode"), QStringLiteral("LineDebouncerTime"),
                QStringLiteral("LineSource"), QStringLiteral("HardwareTriggerSource"),
                QStringLiteral("HardwareTriggerActivation"), QStringLiteral("LineTriggerSoftware"),
                QStringLiteral("StrobeEnable"), QStringLiteral("StrobeLineDuration"),
                QStringLiteral("StrobeLineDelay"), QStringLiteral("StrobeLinePreDelay") } },
        { QStringLiteral("Custom_EncoderControl"),
            { QStringLiteral("EncoderSelector"), QStringLiteral("EncoderSourceA"),
                QStringLiteral("EncoderSourceB"), QStringLiteral("EncoderOutputMode"),
                QStringLiteral("EncoderCounterMode"), QStringLiteral("EncoderCounter"),
                QStringLiteral("EncoderCounterMax"), QStringLiteral("EncoderCounterReset"),
                QStringLiteral("EncoderMaxReverseCounter"), QStringLiteral("EncoderReverseCounterReset") } },
        { QStringLiteral("Custom_FrequencyConverterControl"),
            { QStringLiteral("InputSource"), QStringLiteral("PreDivider"), QStringLiteral("Multiplier"),
                QStringLiteral("PostDivider") } },
    };
    return s_groups;
}

bool isPseudoNode(const QString& name)
{
    // The prefix alone separates the page's own nodes from camera features, so a real feature
    // whose name began with it would never be written to the camera.
    return name.startsWith(QLatin1String("Custom_"));
}

} // namespace

const QMap<QString, QString>& getTriggerTransMap()
{
    // QT_TRANSLATE_NOOP only marks the texts for extraction; the stored values stay English until
    // createTransMap looks them up.
    static const QMap<QString, QString> s_map {
        { QStringLiteral("Custom_Trigger"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskTriggerFeature", "IO Input")) },
        { kPeriodRow, QStringLiteral(QT_TRANSLATE_NOOP("VeskTriggerFeature", "Auto Trigger Time(ms)")) },
        { kEnableRow, QStringLiteral(QT_TRANSLATE_NOOP("VeskTriggerFeature", "Enable Auto Trigger")) },
        { QStringLiteral("Custom_IOControl"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskTriggerFeature", "IO Output")) },
        { QStringLiteral("Custom_EncoderControl"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskTriggerFeature", "Encoder Control")) },
        { QStringLiteral("Custom_FrequencyConverterControl"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskTriggerFeature", "Frequency Converter Control")) },
    };
    return s_map;
}

VeskTriggerFeature::VeskTriggerFeature(QWidget* parent)
    : IVeskFeatureWidget(VeskPropertyTreeItem::ParentType_Trigger, parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTreeView);
    // Without auto fill, Qt would not paint the background brush that applySkinBackground puts in
    // the palette.
    setAutoFillBackground(true);
    applySkinBackground();
}

VeskTriggerFeature::~VeskTriggerFeature()
{
    // keys() returns a separate list, so the loop stays valid even if removeCameraID takes entries
    // out of m_mapRootItems.
    const QList<long> cameras = m_mapRootItems.keys();
    for (long cameraId : cameras)
        removeCameraID(cameraId);
}

void VeskTriggerFeature::customEvent(QEvent* event)
{
    if (event && event->type() == ChangeSkinEvent::EventType)
        applySkinBackground();
    IVeskFeatureWidget::customEvent(event);
}

void VeskTriggerFeature::applySkinBackground()
{
    QPalette palette = this->palette();
    // QPalette::All sets the brush for the active, inactive and disabled states alike, so the
    // colour does not change with focus.
    palette.setBrush(QPalette::All, backgroundRole(),
        Custom::getDataBaseColor(QStringLiteral("CommonColor_FeatureWidget_backgroundRole")));
    setPalette(palette);
}

bool VeskTriggerFeature::setFeatureValue(
    const QString& tagName, const QString& nodeName, const QVariant& value)
{
    // Without a tree nothing reaches the camera: the row keeps its value.
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    if (!tree)
        return false;
    // A new period takes effect the next time the auto trigger is switched on.
    if (nodeName == kPeriodRow)
        return true;
    // This test must precede the isPseudoNode check: the enable row carries the prefix too, and
    // would otherwise be accepted without switching anything.
    if (nodeName == kEnableRow) {
        VeskPropertyTreeItem* command = getItemByNodeName(kTriggerSoftware, nullptr, -1);
        VeskPropertyTreeItem* period = getItemByNodeName(kPeriodRow, nullptr, -1);
        // Both rows are needed before any state changes, so a failed lookup leaves read-only flags
        // and trigger as they were.
        if (!command || !period)
            return false;
        const bool on = value.toInt() > 0;
        command->setReadOnly(on);
        period->setReadOnly(on);
        // The period is read from its row at the moment of switching: with 250 in the row,
        // switching on calls SetAutoSoftwareTrig(true, 250). The row's upper limit of 1000000000
        // fits a 32-bit unsigned, so the cast loses nothing within the limits.
        if (auto* ms = dynamic_cast<CTreeIntergerItemValue*>(period->value()))
            tree->SetAutoSoftwareTrig(on, unsigned(ms->m_nValue));
        command->notifyViewUpdate(m_lCameraID, -1, false);
        period->notifyViewUpdate(m_lCameraID, -1, false);
        return true;
    }
    // The page's groups are no camera features.
    if (isPseudoNode(nodeName))
        return true;
    // Only real camera features get here, and the tree's result becomes the result of the edit.
    return tree->setFeatureValue(tagName, nodeName, value);
}

void VeskTriggerFeature::itemValueChanged(VeskPropertyTreeItem*)
{
}

void VeskTriggerFeature::itemVisibleStateChanged(VeskPropertyTreeItem* item)
{
    // Only "TriggerSoftware" passes. Should the setVisible calls below report back here for the
    // two extra rows, this test ends the call at once.
    if (!item || !item->value() || item->value()->m_strNodeName != kTriggerSoftware)
        return;
    VeskPropertyTreeItem* enable = getItemByNodeName(kEnableRow, nullptr, -1);
    VeskPropertyTreeItem* period = getItemByNodeName(kPeriodRow, nullptr, -1);
    if (!enable || !period)
        return;
    const bool visible = item->visible();
    enable->setVisible(visible, m_lCameraID);
    period->setVisible(visible, m_lCameraID);
}

void VeskTriggerFeature::updateValue()
{
}

void VeskTriggerFeature::createTransMap()
{
    // Clearing first lets a repeated call replace all texts with those of the translators
    // installed at that time.
    m_mapTrans.clear();
    const QMap<QString, QString>& texts = getTriggerTransMap();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        m_mapTrans.insert(
            it.key(), QCoreApplication::translate("VeskTriggerFeature", it.value().toUtf8().constData()));
}

VeskPropertyTreeItem* VeskTriggerFeature::creatRootItem()
{
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    // Checked before anything is allocated, so a camera without a tree or a task yields no root
    // and leaves nothing to release.
    if (!tree || !cameraConnectionOf(m_lCameraID).task)
        return nullptr;
    auto* root = new VeskPropertyTreeItem(nullptr, m_eParentType);
    root->setIsFeatureTreeItem(false);
    root->setItemType(VeskPropertyTreeItem::ItemType_Root);
    root->value()->m_strDisplayName = QStringLiteral("Trigger");
    root->value()->m_strTranslateName = QStringLiteral("触发");

    const QMap<QString, QString>& texts = getTriggerTransMap();
    VeskPropertyTreeItem* command = nullptr;
    VeskPropertyTreeItem* period = nullptr;
    VeskPropertyTreeItem* enable = nullptr;
    for (const Group& g : groups()) {
        VeskPropertyTreeItem* group = createOneItem(true, root, g.nodeName, tree, true, true);
        group->value()->m_strDisplayName = texts.value(g.nodeName);
        for (const QString& name : g.names) {
            const bool pseudo = isPseudoNode(name);
            VeskPropertyTreeItem* item = createOneItem(pseudo, group, name, tree, false, true);
            // A feature for which no item is created is left out, and the rest of its group is
            // still built.
            if (!item)
                continue;
            if (pseudo)
                item->value()->m_strDisplayName = texts.value(name);
            // The three rows are only remembered here, because the period and enable rows come
            // before "TriggerSoftware" in the table and its visibility is not yet known when they
            // are created.
            if (name == kTriggerSoftware)
                command = item;
            else if (name == kPeriodRow)
                period = item;
            else if (name == kEnableRow)
                enable = item;
        }
        group->setVisible(false, -1);
    }
    // With no "TriggerSoftware" item there is nothing to trigger, so both extra rows are hidden
    // while the other groups remain usable.
    if (!command) {
        period->setVisible(false, -1);
        enable->setVisible(false, -1);
        return root;
    }
    const bool visible = command->visible();
    period->setTagName(QStringLiteral("Integer"));
    // The period row has no camera feature behind it, so its value, limits and step are set here;
    // it starts at 1000 and moves in steps of 1.
    if (auto* ms = dynamic_cast<CTreeIntergerItemValue*>(period->value())) {
        ms->m_nValue = kDefaultPeriodMs;
        ms->m_nMinValue = kMinPeriodMs;
        ms->m_nMaxValue = kMaxPeriodMs;
        ms->m_nIncrement = 1;
    }
    period->setReadOnly(false);
    period->setVisible(visible, -1);
    enable->setTagName(QStringLiteral("Boolean"));
    enable->setReadOnly(false);
    enable->setVisible(visible, -1);
    return root;
}

void VeskTriggerFeature::resetSpecialItemValue()
{
}
