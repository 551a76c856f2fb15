/*
 * Builds a page of common camera features in three groups and keeps its three white-balance rows
 * in step with the camera. Those rows exist in the page alone: setFeatureValue routes their edits
 * to the real nodes, and notices from watched tree items come back through updateWhiteBalance,
 * which syncs the rows and picks which of them show. The command row emits a queued signal that
 * runs onAWB: it neutralises the ratios, runs a modal assistant, then writes or restores them.
 * m_lCameraID is the page's current camera, so code that runs late compares its own id with it.
 */
#include "VeskCommonFeature.h"

#include "VeskFeaturePageAccess.h"

#include <COMMONINTERFACE.h>
#include <CTreeEnumationItemValue.h>
#include <CTreeIntergerItemValue.h>
#include <CTreeItemValue.h>
#include <IVeskAnalysisTools.h>
#include <QCameraTask.h>
#include <VeskCameraConnection.h>
#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeItem.h>

#include <Pixmill.h>

#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/Custom.h>

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QPalette>

#include <array>

namespace {

const QString kSelector = QStringLiteral("BalanceRatioSelector");
const QString kRatio = QStringLiteral("BalanceRatio");
const QString kAuto = QStringLiteral("BalanceWhiteAuto");
// These three names exist in this page alone. Their prefix is what isPseudoNode tests, so a
// further row of this kind must carry it too.
const QString kSelectorRow = QStringLiteral("Custom_BalanceRatioSelector");
const QString kRatioRow = QStringLiteral("Custom_BalanceRatio");
const QString kCommandRow = QStringLiteral("Custom_BalanceCommand");
const QString kMatrixSelector = QStringLiteral("ColorTransformationValueSelector");
const QString kMatrixValue = QStringLiteral("ColorTransformationValue");
// A 3x3 matrix, reached one entry at a time through its selector.
constexpr int kMatrixEntries = 9;
constexpr int kChannels = 3; // red, green, blue: the selector's entries 0, 1, 2

bool isPseudoNode(const QString& name)
{
    return name.startsWith(QLatin1String("Custom_"));
}

// The switches that make the camera's own colour processing differ from a
// plain Bayer image, in the order they are asked.
const QStringList& processingSwitches()
{
    // One switch that is on rules out the software method in applyWhiteBalanceVisibility. A switch
    // added here must also go into watchedValueNames, or a change of its value would not rerun the
    // row rules.
    static const QStringList s_list { QStringLiteral("HueEnable"), QStringLiteral("SaturationEnable"),
        QStringLiteral("GammaEnable"), QStringLiteral("ColorTransformationEnable") };
    return s_list;
}

// What the page watches in the tree: value notices, and (without the colour
// transformation) visibility notices.
const QStringList& watchedValueNames()
{
    static const QStringList s_list { kRatio, kAuto, kSelector, QStringLiteral("HueEnable"),
        QStringLiteral("SaturationEnable"), QStringLiteral("ColorTransformationEnable"),
        QStringLiteral("GammaEnable"), QStringLiteral("PixelFormat") };
    return s_list;
}

const QStringList& watchedVisibilityNames()
{
    // PixelFormat is left out as well: a change of its visibility alone does not rerun the row
    // rules.
    static const QStringList s_list { kRatio, kAuto, kSelector, QStringLiteral("HueEnable"),
        QStringLiteral("SaturationEnable"), QStringLiteral("GammaEnable") };
    return s_list;
}

// The ratio field of an entry: red for 0, blue for 2, green otherwise.
quint16& ratioOf(_VESK_WHITE_BALANCE_PARAM_& record, qint64 entry)
{
    // Returned by reference, so one choice of field serves onAWB both for storing the camera's
    // ratio and for reading what the record holds after the assistant.
    if (entry == 0)
        return record.nRatioR;
    if (entry == 2)
        return record.nRatioB;
    return record.nRatioG;
}

// The camera's colour matrix as it stood before the preparation made it the
// identity, with the selector entry it stood at.
struct SavedMatrix {
    // Stays false until all nine entries have been read. restoreMatrix does nothing while it is
    // false, so callers need not know whether a matrix was saved.
    bool saved = false;
    unsigned selector = 0;
    std::array<float, kMatrixEntries> values {};
};

// Reads the nine entries; false (nothing kept) when one cannot be read, so
// that a matrix which could not be saved is never overwritten.
bool saveMatrix(QCameraTask* camera, SavedMatrix& out)
{
    _VESKCC_ENUMVALUE_T selector = {};
    if (!camera->GetEnumerationNodePropertyValue(kMatrixSelector, &selector, nullptr, true))
        return false;
    // Filled locally and copied to out at the end, so a read that fails half-way leaves out
    // untouched.
    SavedMatrix matrix;
    matrix.selector = selector.nCurValue;
    for (int entry = 0; entry < kMatrixEntries; ++entry) {
        _VESKCC_FLOATVALUE_T value = {};
        if (!camera->SetEnumerationNodePropertyValue(kMatrixSelector, unsigned(entry))
            || !camera->GetFloatNodePropertyValue(kMatrixValue, &value, nullptr, true)) {
            // The loop has moved the selector, so it is put back before giving up; the entries
            // themselves were only read.
            camera->SetEnumerationNodePropertyValue(kMatrixSelector, matrix.selector);
            return false;
        }
        matrix.values[size_t(entry)] = value.fCurValue;
    }
    matrix.saved = true;
    out = matrix;
    return true;
}

// The first failed write ends the step; the matrix is put back afterwards
// whatever was written.
void writeIdentityMatrix(QCameraTask* camera, const SavedMatrix& matrix)
{
    for (int entry = 0; entry < kMatrixEntries; ++entry) {
        // The diagonal of a 3x3 matrix lies at 0, 4 and 8 whether it is counted by rows or by
        // columns: entry 4 is row 1, column 1 and gets 1, entry 5 is off the diagonal and gets 0.
        const float identity = (entry == 0 || entry == 4 || entry == 8) ? 1.0f : 0.0f;
        if (!camera->SetEnumerationNodePropertyValue(kMatrixSelector, unsigned(entry))
            || !camera->SetFloatNodePropertyValue(kMatrixValue, identity))
            break;
    }
    camera->SetEnumerationNodePropertyValue(kMatrixSelector, matrix.selector);
}

void restoreMatrix(QCameraTask* camera, const SavedMatrix& matrix)
{
    if (!matrix.saved)
        return;
    // Every entry is tried: one refused entry must not leave the others
    // at the identity.
    for (int entry = 0; entry < kMatrixEntries; ++entry) {
        // The value is written only once the selector has taken the entry; otherwise it would land
        // in the entry selected before.
        if (camera->SetEnumerationNodePropertyValue(kMatrixSelector, unsigned(entry)))
            camera->SetFloatNodePropertyValue(kMatrixValue, matrix.values[size_t(entry)]);
    }
    camera->SetEnumerationNodePropertyValue(kMatrixSelector, matrix.selector);
}

void skipAssistantOnce()
{
    // Lives as long as the process, so the warning is logged once however often the command row is
    // used.
    static bool s_logged = false;
    if (s_logged)
        return;
    s_logged = true;
    qWarning().noquote() << QStringLiteral(
        "Common Features: no analysis tools are registered; the white-balance assistant is skipped");
}

} // namespace

const QStringList& getBasicFeatureList()
{
    // The order here is the order in which creatRootItem creates the rows. A name for which
    // createOneItem gives no item does no harm, as makeGroup goes on with the next one.
    static const QStringList s_list { QStringLiteral("AcquisitionFrameRateEnable"),
        QStringLiteral("AcquisitionFrameRate"), QStringLiteral("ResultingFrameRate"),
        QStringLiteral("ExposureAuto"), QStringLiteral("ExposureTime"), QStringLiteral("GainAuto"),
        QStringLiteral("Gain"), QStringLiteral("Width"), QStringLiteral("Height"),
        QStringLiteral("PixelFormat"), QStringLiteral("TestPattern"), QStringLiteral("DigitalShift"),
        QStringLiteral("AcquisitionLineRate"), QStringLiteral("AcquisitionLineRateEnable"),
        QStringLiteral("ResultingLineRate") };
    return s_list;
}

const QStringList& getISPFeatureList()
{
    // Mixes real features with the three Custom_ rows. updateWhiteBalance looks those rows up in
    // this group by name and changes nothing when one is missing, so they have to stay in this
    // list.
    static const QStringList s_list { QStringLiteral("GammaEnable"), QStringLiteral("GammaSelector"),
        QStringLiteral("Gamma"), QStringLiteral("SharpnessEnable"), QStringLiteral("Sharpness"),
        QStringLiteral("Brightness"), QStringLiteral("HueEnable"), QStringLiteral("Hue"),
        QStringLiteral("SaturationEnable"), QStringLiteral("Saturation"), QStringLiteral("BalanceWhiteAuto"),
        QStringLiteral("BalanceColorTemperatureMode"), QStringLiteral("Custom_BalanceRatioSelector"),
        QStringLiteral("Custom_BalanceRatio"), QStringLiteral("Custom_BalanceCommand"),
        QStringLiteral("ShadingSelector"), QStringLiteral("ActivateShading"),
        QStringLiteral("FPNCUserEnable"), QStringLiteral("PRNUCUserEnable") };
    return s_list;
}

const QStringList& getTLFeatureList()
{
    static const QStringList s_list { QStringLiteral("GevSCPSPacketSize"), QStringLiteral("GevSCPD"),
        QStringLiteral("GevPAUSEFrameReception"), QStringLiteral("DeviceTapGeometry"),
        QStringLiteral("ClConfiguration"), QStringLiteral("DeviceConnectionConfig"),
        QStringLiteral("DeviceConnectionConfigDefault") };
    return s_list;
}

const QMap<QString, QString>& getCommonTransMap()
{
    // Serves two uses: creatRootItem takes the English texts as display names, and createTransMap
    // translates them. QT_TRANSLATE_NOOP merely marks a text for the translation tools, so its
    // context must match the one createTransMap passes to translate.
    static const QMap<QString, QString> s_map {
        { QStringLiteral("Custom_BasicGroup"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskCommonFeature", "Basic Features")) },
        { QStringLiteral("Custom_ISPGroup"), QStringLiteral(QT_TRANSLATE_NOOP("VeskCommonFeature", "ISP")) },
        { QStringLiteral("Custom_TransportLayerGroup"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskCommonFeature", "Transport Layer Control")) },
        { kCommandRow, QStringLiteral(QT_TRANSLATE_NOOP("VeskCommonFeature", "White Balance")) },
        { kSelectorRow, QStringLiteral(QT_TRANSLATE_NOOP("VeskCommonFeature", "Balance Ratio Selector")) },
        { kRatioRow, QStringLiteral(QT_TRANSLATE_NOOP("VeskCommonFeature", "Balance Ratio")) },
    };
    return s_map;
}

VeskCommonFeature::VeskCommonFeature(QWidget* parent)
    : IVeskFeatureWidget(VeskPropertyTreeItem::ParentType_CommonFeature, parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pTreeView);
    // The assistant opens once the edit of the command row has ended.
    connect(this, &VeskCommonFeature::SigAWB, this, &VeskCommonFeature::onAWB, Qt::QueuedConnection);
    // Without auto fill, Qt would not paint the brush that applySkinBackground puts into the
    // palette for this child widget.
    setAutoFillBackground(true);
    applySkinBackground();
}

VeskCommonFeature::~VeskCommonFeature()
{
    disconnect(this, &VeskCommonFeature::SigAWB, this, &VeskCommonFeature::onAWB);
    // A copy of the keys, so the loop does not depend on the map staying unchanged while cameras
    // are removed. In a destructor the call resolves to this class's removeCameraID, which takes
    // the view off the watched items while the page still exists.
    const QList<long> cameras = m_mapRootItems.keys();
    for (long cameraId : cameras)
        removeCameraID(cameraId);
}

void VeskCommonFeature::customEvent(QEvent* event)
{
    if (event && event->type() == ChangeSkinEvent::EventType)
        applySkinBackground();
    IVeskFeatureWidget::customEvent(event);
}

void VeskCommonFeature::applySkinBackground()
{
    QPalette palette = this->palette();
    // Set for all colour groups, so the page keeps its colour when it is inactive or disabled.
    palette.setBrush(QPalette::All, backgroundRole(),
        Custom::getDataBaseColor(QStringLiteral("CommonColor_FeatureWidget_backgroundRole")));
    setPalette(palette);
}

// ---- page hooks --------------------------------------------------------------------

bool VeskCommonFeature::setFeatureValue(
    const QString& tagName, const QString& nodeName, const QVariant& value)
{
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    if (!tree)
        return false;
    tree->ShowLoadingFeatures(true, true);
    // Edits arrive under the row's own name and go on to the real node, for example from
    // Custom_BalanceRatio to BalanceRatio. This has to happen before the isPseudoNode test, which
    // would swallow them as successful.
    if (nodeName == kSelectorRow)
        return tree->setFeatureValue(tagName, kSelector, value);
    if (nodeName == kRatioRow)
        return tree->setFeatureValue(tagName, kRatio, value);
    if (nodeName == kCommandRow) {
        // Reports success at once: the assistant runs later from the event loop, and its outcome
        // does not reach this return value.
        emit SigAWB(m_lCameraID);
        return true;
    }
    // The page's groups are no camera features.
    if (isPseudoNode(nodeName))
        return true;
    return tree->setFeatureValue(tagName, nodeName, value);
}

bool VeskCommonFeature::afterSetFeatureValue(const QString&)
{
    return true;
}

void VeskCommonFeature::itemValueChanged(VeskPropertyTreeItem* item)
{
    if (!item || !item->value())
        return;
    const QString name = item->value()->m_strNodeName;
    // The name is passed on because the value case chooses by it which row to sync. No root is
    // given, so the page's current one is looked up.
    if (watchedValueNames().contains(name))
        updateWhiteBalance(name, UpdateWhiteBalance_Value);
}

void VeskCommonFeature::itemVisibleStateChanged(VeskPropertyTreeItem* item)
{
    if (!item || !item->value())
        return;
    const QString name = item->value()->m_strNodeName;
    if (watchedVisibilityNames().contains(name))
        updateWhiteBalance(name, UpdateWhiteBalance_Visible);
}

void VeskCommonFeature::itemSpecialInfoChanged(VeskPropertyTreeItem*, int)
{
}

void VeskCommonFeature::removeCameraID(long cameraId)
{
    // The watched items stay in the camera's tree; they must not keep
    // calling this page's view.
    for (VeskPropertyTreeItem* item : m_mapWatched.take(cameraId)) {
        // The stored pointer may outlive its item, so it is checked before use. take() has already
        // dropped the list, so a second call for the same camera finds nothing to release here.
        if (VeskPropertyTreeItem::isLiveItem(item))
            item->removeView(m_pTreeView);
    }
    IVeskFeatureWidget::removeCameraID(cameraId);
}

void VeskCommonFeature::updateValue()
{
}

void VeskCommonFeature::createTransMap()
{
    // Rebuilt from empty, so a call after a language change leaves no text of the former language
    // behind.
    m_mapTrans.clear();
    const QMap<QString, QString>& texts = getCommonTransMap();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        m_mapTrans.insert(
            it.key(), QCoreApplication::translate("VeskCommonFeature", it.value().toUtf8().constData()));
}

void VeskCommonFeature::resetSpecialItemValue()
{
}

bool VeskCommonFeature::watchesItem(const VeskPropertyTreeItem* item) const
{
    // Looks at the current camera alone: an item watched for another camera gives false. The
    // const_cast is there to compare pointers; the item is not changed.
    auto it = m_mapWatched.constFind(m_lCameraID);
    return it != m_mapWatched.constEnd() && it.value().contains(const_cast<VeskPropertyTreeItem*>(item));
}

// ---- building the page -----------------------------------------------------------------

VeskPropertyTreeItem* VeskCommonFeature::creatRootItem()
{
    // Both are checked before the root is allocated, so this early return has nothing to free.
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!tree || !camera)
        return nullptr;
    auto* root = new VeskPropertyTreeItem(nullptr, m_eParentType);
    root->setIsFeatureTreeItem(false);
    root->setItemType(VeskPropertyTreeItem::ItemType_Root);
    root->value()->m_strDisplayName = QStringLiteral("Common Features");
    root->value()->m_strTranslateName = QStringLiteral("常用属性");

    const QMap<QString, QString>& texts = getCommonTransMap();
    // Builds one group and its children in list order. The page's own rows take their display name
    // from the text map, and hidePseudo starts them hidden until applyWhiteBalanceVisibility
    // decides which of them show.
    auto makeGroup = [&](const QString& nodeName, const QStringList& names, bool hidePseudo) {
        VeskPropertyTreeItem* group = createOneItem(true, root, nodeName, tree, true, true);
        group->value()->m_strDisplayName = texts.value(nodeName);
        for (const QString& name : names) {
            const bool pseudo = isPseudoNode(name);
            VeskPropertyTreeItem* item = createOneItem(pseudo, group, name, tree, false, true);
            if (item && pseudo) {
                item->value()->m_strDisplayName = texts.value(name);
                if (hidePseudo)
                    item->setVisible(false, -1);
            }
        }
        return group;
    };
    // The order of the groups matters: updateWhiteBalance takes child 1 of the root as the ISP
    // group, so this one has to be created before it and the transport group after.
    VeskPropertyTreeItem* basic
        = makeGroup(QStringLiteral("Custom_BasicGroup"), getBasicFeatureList(), false);
    basic->setVisible(false, -1);
    VeskPropertyTreeItem* isp = makeGroup(QStringLiteral("Custom_ISPGroup"), getISPFeatureList(), true);
    // The new root has not been returned yet, so it is passed in and not looked up. The call must
    // follow makeGroup, because the set-up searches the ISP group for the three rows.
    updateWhiteBalance(QString(), UpdateWhiteBalance_SetUp, root);
    isp->setVisible(false, -1);
    VeskPropertyTreeItem* transport
        = makeGroup(QStringLiteral("Custom_TransportLayerGroup"), getTLFeatureList(), false);
    transport->setVisible(false, -1);
    return root;
}

// ---- white-balance rows ------------------------------------------------------------

void VeskCommonFeature::updateWhiteBalance(
    const QString& nodeName, UpdateWhiteBalanceType type, VeskPropertyTreeItem* root)
{
    // Notices leave root null and use the page's current one, while the set-up passes its own.
    // Without a root, a tree or a camera nothing is changed.
    if (!root)
        root = getRootItem(-1, false);
    const long cameraId = m_lCameraID;
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(cameraId);
    const VeskCameraConnection camera = cameraConnectionOf(cameraId);
    if (!root || !tree || !camera)
        return;
    VeskPropertyTreeItem* isp = root->child(1);
    if (!isp)
        return;
    VeskPropertyTreeItem* ratio = tree->propertyItemByName(kRatio);
    VeskPropertyTreeItem* selector = tree->propertyItemByName(kSelector);
    VeskPropertyTreeItem* autoItem = tree->propertyItemByName(kAuto);
    VeskPropertyTreeItem* selectorRow = isp->findChild(kSelectorRow);
    VeskPropertyTreeItem* ratioRow = isp->findChild(kRatioRow);
    VeskPropertyTreeItem* commandRow = isp->findChild(kCommandRow);
    // All six items are needed. On a camera whose tree lacks BalanceRatio, for example, the set-up
    // ends here and the three rows stay hidden as makeGroup left them.
    if (!ratio || !selector || !autoItem || !selectorRow || !ratioRow || !commandRow)
        return;

    // Whether the rows took new values, which their editors must show.
    bool synced = true;
    switch (type) {
    case UpdateWhiteBalance_SetUp: {
        QList<VeskPropertyTreeItem*>& watched = m_mapWatched[cameraId];
        // Registers the page's view on an item of the camera's tree and remembers the item, so
        // that removeCameraID can undo it. The tree may lack a switch, hence the null test, and
        // contains keeps an item from being listed twice.
        auto watch = [&](VeskPropertyTreeItem* item) {
            if (!item)
                return;
            item->registerView(m_pTreeView);
            if (!watched.contains(item))
                watched.append(item);
        };
        watch(ratio);
        watch(selector);
        for (const QString& name : processingSwitches())
            watch(tree->propertyItemByName(name));
        // The copy has to come before the name is set: it overwrites the node name, and findChild
        // and the routing in setFeatureValue both need the row's own.
        ratioRow->copy(ratio);
        ratioRow->value()->setNodeName(kRatioRow);
        ratioRow->setReadOnly(false);
        selectorRow->copy(selector);
        selectorRow->value()->setNodeName(kSelectorRow);
        selectorRow->setReadOnly(false);
        commandRow->setTagName(QStringLiteral("Command"));
        commandRow->setReadOnly(false);
        // copy() took the tree's names; the rows keep their own.
        const QMap<QString, QString>& texts = getCommonTransMap();
        ratioRow->value()->m_strDisplayName = texts.value(kRatioRow);
        selectorRow->value()->m_strDisplayName = texts.value(kSelectorRow);
        commandRow->value()->m_strDisplayName = texts.value(kCommandRow);
        // Their translated names come with the page's next translate().
        for (VeskPropertyTreeItem* row : { ratioRow, selectorRow, commandRow })
            row->value()->m_strTranslateName = row->value()->m_strDisplayName;
        break;
    }
    case UpdateWhiteBalance_Value:
        // Rows take a new value just for the names that feed them, and PixelFormat syncs both. A
        // switch or BalanceWhiteAuto can only alter which rows show, so synced becomes false and
        // an editor is refreshed only if its row comes into view.
        if (nodeName == kSelector) {
            syncSelectorRow(camera.camera.get(), selectorRow, selector);
        } else if (nodeName == kRatio) {
            syncRatioRow(camera.camera.get(), ratioRow, ratio);
        } else if (nodeName == QLatin1String("PixelFormat")) {
            syncSelectorRow(camera.camera.get(), selectorRow, selector);
            syncRatioRow(camera.camera.get(), ratioRow, ratio);
        } else {
            synced = false;
        }
        break;
    case UpdateWhiteBalance_Visible:
        synced = false;
        break;
    }
    // Runs for all three types, because a value can change which rows apply: with BalanceWhiteAuto
    // at 0 and a Bayer frame, turning GammaEnable on hides the command row and shows the other
    // two.
    applyWhiteBalanceVisibility(
        cameraId, tree, camera.camera.get(), selectorRow, ratioRow, commandRow, synced);
}

void VeskCommonFeature::syncSelectorRow(
    QCameraTask* camera, VeskPropertyTreeItem* row, VeskPropertyTreeItem* treeItem)
{
    auto* value = dynamic_cast<CTreeEnumationItemValue*>(row->value());
    if (!value)
        return;
    // A value of -1 counts as a row that has none yet. Any other row takes the tree item's value
    // under that item's lock, without a read from the camera.
    if (value->m_nValue != -1) {
        VeskItemDataLocker lock(treeItem);
        value->setValue(treeItem->value()->value());
        return;
    }
    const QMap<qint64, QString> entries { { 0, QStringLiteral("Red") }, { 1, QStringLiteral("Green") },
        { 2, QStringLiteral("Blue") } };
    // A row without a value gets the fixed entries 0, 1 and 2, numbered as ratioOf expects, and
    // then the entry the camera stands at. If that read fails, no value is assigned.
    value->replaceEnumList(entries.values(), value->displayListCN(), entries, value->nameMap());
    _VESKCC_ENUMVALUE_T current = {};
    if (camera->GetEnumerationNodePropertyValue(kSelector, &current, nullptr, true))
        value->m_nValue = CTreeEnumationItemValue::entryValue(current.nCurValue);
}

void VeskCommonFeature::syncRatioRow(
    QCameraTask* camera, VeskPropertyTreeItem* row, VeskPropertyTreeItem* treeItem)
{
    auto* value = dynamic_cast<CTreeIntergerItemValue*>(row->value());
    if (!value)
        return;
    if (value->m_nValue != -1) {
        VeskItemDataLocker lock(treeItem);
        value->setValue(treeItem->value()->value());
        return;
    }
    _VESKCC_INTVALUE_EX_T current = {};
    if (!camera->GetIntegerNodePropertyValue(kRatio, &current, nullptr, true))
        return;
    // Value, limits and increment come from one read, so they belong together; a failed read has
    // already returned and left the row as it was.
    value->m_nValue = current.nCurValue;
    value->m_nMinValue = current.nMin;
    value->m_nMaxValue = current.nMax;
    value->m_nIncrement = current.nInc;
}

void VeskCommonFeature::applyWhiteBalanceVisibility(long cameraId, VeskFeatureTree* tree, QCameraTask* camera,
    VeskPropertyTreeItem* selectorRow, VeskPropertyTreeItem* ratioRow, VeskPropertyTreeItem* commandRow,
    bool synced)
{
    // Taken before the rules run, to tell at the end whether a row came into view in this pass.
    const bool ratioShown = ratioRow->visible();
    const bool selectorShown = selectorRow->visible();
    VeskPropertyTreeItem* autoItem = tree->propertyItemByName(kAuto);
    // Without a visible BalanceWhiteAuto all three rows go, and the return skips the editor
    // refresh, as no row is left to show. updateWhiteBalance has already made sure that the item
    // exists.
    if (!autoItem->visible()) {
        ratioRow->setVisible(false, cameraId);
        selectorRow->setVisible(false, cameraId);
        commandRow->setVisible(false, cameraId);
        return;
    }
    _VESKCC_ENUMVALUE_T mode = {};
    if (camera->GetEnumerationNodePropertyValue(kAuto, &mode, nullptr, true)) {
        // A mode other than 0 hides the command row and both manual rows. When the mode cannot be
        // read, the rows keep the visibility they had.
        if (mode.nCurValue != 0) {
            commandRow->setVisible(false, cameraId);
            ratioRow->setVisible(false, cameraId);
            selectorRow->setVisible(false, cameraId);
        } else {
            bool processed = false;
            for (const QString& name : processingSwitches()) {
                bool on = false;
                // The tree is asked first, so a feature the camera lacks causes no read. A read
                // that fails counts as off.
                if (tree->propertyItemByName(name)
                    && camera->GetBooleanNodePropertyValue(name, &on, nullptr, true) && on) {
                    processed = true;
                    break;
                }
            }
            // Software white balance measures a plain Bayer image: nothing
            // of the camera's own colour processing may stand in between.
            const bool software = !processed && camera->IsBayerFrame();
            // The command row excludes the other two. With all switches off and a Bayer frame,
            // software is true and the command row shows alone; with HueEnable on it is false, and
            // the ratio and its selector show instead.
            commandRow->setVisible(software, cameraId);
            ratioRow->setVisible(!software, cameraId);
            selectorRow->setVisible(!software, cameraId);
        }
    }
    // The editors refresh when the rows took new values or came into view;
    // a rule that changed neither leaves them alone, as it runs on every
    // watched change.
    if (synced || (!ratioShown && ratioRow->visible()))
        ratioRow->notifyViewUpdate(cameraId, -1, false);
    if (synced || (!selectorShown && selectorRow->visible()))
        selectorRow->notifyViewUpdate(cameraId, -1, false);
}

bool VeskCommonFeature::setWhiteBalanceValue(const QString& nodeName, const QVariant& value)
{
    // Writes to the camera itself and not through the tree's setFeatureValue. A name without a
    // tree item is refused before anything is sent.
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    if (!tree || !camera || !tree->propertyItemByName(nodeName))
        return false;
    return writeWhiteBalance(m_lCameraID, tree, camera.camera.get(), nodeName, value);
}

bool VeskCommonFeature::writeWhiteBalance(
    long cameraId, VeskFeatureTree* tree, QCameraTask* camera, const QString& nodeName, const QVariant& value)
{
    // The selector is written as an enumeration and any other name as an integer, so nodeName has
    // to be the selector or an integer node such as BalanceRatio.
    const bool written = nodeName == kSelector
        ? camera->SetEnumerationNodePropertyValue(nodeName, unsigned(value.toLongLong()))
        : camera->SetIntegerNodePropertyValue(nodeName, value.toLongLong());
    if (!written)
        return false;
    // The tree item follows only after the camera has accepted the value, so a refused write
    // leaves the shown value alone. tree may be null; then the camera alone is written.
    if (VeskPropertyTreeItem* item = tree ? tree->propertyItemByName(nodeName) : nullptr) {
        {
            // The lock ends with this block, so the views are not notified while the item is still
            // locked.
            VeskItemDataLocker lock(item);
            item->value()->setValue(value);
        }
        item->notifyViewUpdate(cameraId, -1, false);
    }
    return true;
}

void VeskCommonFeature::restoreRatios(
    long cameraId, VeskFeatureTree* tree, QCameraTask* camera, const quint16 ratios[3])
{
    for (int entry = 0; entry < kChannels; ++entry) {
        // BalanceRatio belongs to the channel the selector points at. Going on after a refused
        // selector would write this channel's ratio into the one before, so the loop ends; a
        // refused ratio does not stop the remaining channels.
        if (!writeWhiteBalance(cameraId, tree, camera, kSelector, entry))
            return;
        writeWhiteBalance(cameraId, tree, camera, kRatio, qint64(ratios[entry]));
    }
}

// ---- software white balance ------------------------------------------------------------

void VeskCommonFeature::onAWB(long const& lCamID)
{
    // A copy, because a reference bound to m_lCameraID would change along with it, and the
    // comparison after the modal run could then find no difference.
    const long cameraId = lCamID;
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    // The call was queued, so the page may have moved to another camera since the command was
    // given; the request is then dropped.
    if (!tree || cameraId != m_lCameraID)
        return;
    const VeskCameraConnection camera = cameraConnectionOf(cameraId);
    if (!camera)
        return;
    IVeskAnalysisTools* tools = COMMONINTERFACE::analysisTools();
    if (!tools) {
        skipAssistantOnce();
        return;
    }
    QCameraTask* task = camera.camera.get();

    // The selected entry is kept because the loop below moves the selector. If it cannot be read,
    // the run ends before anything has been written.
    _VESKCC_ENUMVALUE_T kept = {};
    if (!task->GetEnumerationNodePropertyValue(kSelector, &kept, nullptr, true))
        return;

    // Each ratio is made neutral in turn; a step that fails puts back every
    // ratio changed so far before the selector, so that the camera is left
    // as it was and no assistant opens.
    _VESK_WHITE_BALANCE_PARAM_ record = {};
    quint16 saved[kChannels] = {};
    _VESKCC_INTVALUE_EX_T lastRead = {};
    // Counts the channels already made neutral, which are the entries 0 to changed - 1. If the
    // write for blue is refused, changed is 2, and red and green are written back from saved.
    int changed = 0;
    bool complete = true;
    for (int entry = 0; entry < kChannels && complete; ++entry) {
        if (!task->SetEnumerationNodePropertyValue(kSelector, unsigned(entry))
            || !task->GetIntegerNodePropertyValue(kRatio, &lastRead, nullptr, true)) {
            complete = false;
            break;
        }
        // The same 16-bit value goes to two places: saved is kept for putting the camera back,
        // while the record is handed to the assistant.
        saved[entry] = quint16(lastRead.nCurValue & 0xFFFF);
        ratioOf(record, entry) = saved[entry];
        if (!task->SetIntegerNodePropertyValue(kRatio, kNeutralRatio)) {
            complete = false;
            for (int done = 0; done < changed; ++done) {
                if (task->SetEnumerationNodePropertyValue(kSelector, unsigned(done)))
                    task->SetIntegerNodePropertyValue(kRatio, qint64(saved[done]));
            }
            // The refused channel too, in case the camera took part of it.
            if (task->SetEnumerationNodePropertyValue(kSelector, unsigned(entry)))
                task->SetIntegerNodePropertyValue(kRatio, lastRead.nCurValue);
            break;
        }
        ++changed;
    }
    // Filled only when all three ratios became neutral and the tree has both matrix nodes.
    // Otherwise saved stays false, the camera's matrix is not written, and the restoreMatrix calls
    // below do nothing.
    SavedMatrix matrix;
    if (complete && tree->propertyItemByName(kMatrixSelector) && tree->propertyItemByName(kMatrixValue)
        && saveMatrix(task, matrix))
        writeIdentityMatrix(task, matrix);
    // Stands before the test of complete, so the selector is put back on the failed path too.
    task->SetEnumerationNodePropertyValue(kSelector, kept.nCurValue);
    if (!complete)
        return;

    // The record goes in with the camera's own ratios and is read again afterwards. The limits
    // come from the last loop pass, which read entry 2, blue.
    const int result = tools->execWhiteBalanceAssistant(
        &record, cameraId, int(lastRead.nMin), int(lastRead.nMax), task->GetActualFrameRate(), tree);

    // The modal run may have closed the camera or made another current.
    if (cameraId != m_lCameraID) {
        // The page now works on another camera, so the one this run began with is looked up again
        // by its id. Its ratios go back whatever the result was, and its tree may be null, which
        // writeWhiteBalance accepts.
        if (const VeskCameraConnection signalled = cameraConnectionOf(cameraId)) {
            restoreMatrix(signalled.camera.get(), matrix);
            VeskFeatureTree* own = VeskFeaturePageAccess::existingFeatureTree(cameraId);
            restoreRatios(cameraId, own, signalled.camera.get(), saved);
        }
        return;
    }
    // The identity was meant for the assistant's run alone, so the matrix goes back whichever
    // result came.
    restoreMatrix(task, matrix);
    // Only a result of 1 applies the record; any other puts the saved ratios back.
    if (result != 1) {
        restoreRatios(cameraId, tree, task, saved);
        return;
    }
    VeskPropertyTreeItem* ratioItem = tree->propertyItemByName(kRatio);
    VeskPropertyTreeItem* selectorItem = tree->propertyItemByName(kSelector);
    if (!ratioItem || !selectorItem)
        return;
    qint64 current = 0;
    {
        VeskItemDataLocker lock(selectorItem);
        current = selectorItem->value()->value().toLongLong();
    }
    // The selected channel comes first, as it needs no selector move: with current at 1, green is
    // written, then red and blue, each after its selector entry. A refused write ends the run, so
    // no ratio lands in a channel that was not selected.
    if (!tree->setFeatureValue(ratioItem->tagName(), kRatio, qint64(ratioOf(record, current))))
        return;
    for (qint64 entry = 0; entry < kChannels; ++entry) {
        if (entry == current)
            continue;
        if (!tree->setFeatureValue(selectorItem->tagName(), kSelector, entry)
            || !tree->setFeatureValue(ratioItem->tagName(), kRatio, qint64(ratioOf(record, entry))))
            return;
    }
}
