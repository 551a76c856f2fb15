// The rows of the image-processing page: building a camera's tree, writing
// its rows, following the camera nodes it watches, the look-up-table rows
// that drive the curve editor and the colour-matrix rows.

#include "VeskImgProcessingFeature.h"

#include "VeskFeaturePageAccess.h"

#include <COMMONINTERFACE.h>
#include <CTreeCustomCCMItemValue.h>
#include <CTreeEnumationItemValue.h>
#include <CTreeFloatItemValue.h>
#include <CTreeItemValue.h>
#include <QLUTDrawWidget.h>
#include <VeskCameraConnection.h>
#include <VeskCommonTypes.h>
#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskListenTools.h>
#include <VeskPropertyTreeItem.h>

#include <QCoreApplication>
#include <QSet>

namespace {

// Node names used more than once in the page. Names starting with "Custom_" belong to rows the
// page makes itself, while LUTEnable, LUTSelector, ColorTransformationEnable and PixelFormat are
// looked up in the camera's feature tree. Building, writing and following compare these strings
// exactly, so a spelling changed in one place only would break the match without an error.
const QString kLUTGroup = QStringLiteral("Custom_LUT");
const QString kLUTEnable = QStringLiteral("LUTEnable");
const QString kLUTSelector = QStringLiteral("LUTSelector");
const QString kLineType = QStringLiteral("Custom_LUTLineType");
const QString kGamma = QStringLiteral("Custom_LUTGamma");
const QString kContrast = QStringLiteral("Custom_LUTContrast");
const QString kLum = QStringLiteral("Custom_LUTLum");
const QString kLoadFromCamera = QStringLiteral("Custom_LUTLoadFromCamera");
const QString kSetToCamera = QStringLiteral("Custom_LUTSetToCamera");
const QString kLoadFromFile = QStringLiteral("Custom_LUTLoadFromFile");
const QString kSetToFile = QStringLiteral("Custom_LUTSetToFile");
const QString kClear = QStringLiteral("Custom_LUTClear");
const QString kCCMEnable = QStringLiteral("Custom_CCMEnable");
const QString kCCMValue = QStringLiteral("Custom_CCMValue");
const QString kColorTransformation = QStringLiteral("ColorTransformationEnable");
const QString kPixelFormat = QStringLiteral("PixelFormat");
const QString kWaterMarkGroup = QStringLiteral("Custom_WaterMarkGroup");
const QString kEventGroup = QStringLiteral("Custom_EventControlGroup");

// The line type of the editor's parametric curve (gamma, contrast, luminance).
constexpr int kParametricLine = QLUTDrawWidget::LINE_DYNAMIC;

// The nine rows that drive the curve editor, in row order, with their tags.
struct LUTRow {
    // Key by which the row is created, found again under its group and dispatched in setLUTValue.
    QString nodeName;
    // Tag given to the row once the tree is built; it has to fit the value class that
    // createLUTItems casts the row to, such as "Float" for gamma.
    QString tag;
};
// The order is a contract with createLUTItems, which addresses the rows by index: 0 is the line
// type, 1 to 3 are gamma, contrast and luminance, and 4 to 8 are the commands. A row inserted in
// the middle would shift the defaults and the visibility onto the wrong rows.
const QVector<LUTRow>& lutRows()
{
    static const QVector<LUTRow> s_rows {
        { kLineType, QStringLiteral("Enumeration") },
        { kGamma, QStringLiteral("Float") },
        { kContrast, QStringLiteral("Float") },
        { kLum, QStringLiteral("Float") },
        { kLoadFromCamera, QStringLiteral("Command") },
        { kSetToCamera, QStringLiteral("Command") },
        { kLoadFromFile, QStringLiteral("Command") },
        { kSetToFile, QStringLiteral("Command") },
        { kClear, QStringLiteral("Command") },
    };
    return s_rows;
}

// LUTEnable and LUTSelector are not in the table, so this answers false for them and their writes
// go on to the camera's feature tree instead of the curve editor.
bool isLUTRow(const QString& nodeName)
{
    for (const LUTRow& row : lutRows()) {
        if (row.nodeName == nodeName)
            return true;
    }
    return false;
}

// The same five commands as rows 4 to 8 of lutRows, by name, for code that looks rows up in a
// finished tree. A command added to one list has to be added to the other, or it would not follow
// LUTEnable's visibility.
const QStringList& lutCommands()
{
    static const QStringList s_commands { kLoadFromCamera, kSetToCamera, kLoadFromFile, kSetToFile, kClear };
    return s_commands;
}

// The union of the ROI and AOI values that setFeatureValue sends to setCustomAOIROIValue.
// afterSetFeatureValue uses it to announce a draw mode change after one of the eight was edited,
// so both places must be kept in step.
const QSet<QString>& drawItems()
{
    static const QSet<QString> s_items { QStringLiteral("Custom_OffsetX"), QStringLiteral("Custom_OffsetY"),
        QStringLiteral("Custom_Width"), QStringLiteral("Custom_Height"), QStringLiteral("Custom_AOIOffsetX"),
        QStringLiteral("Custom_AOIOffsetY"), QStringLiteral("Custom_AOIWidth"),
        QStringLiteral("Custom_AOIHeight") };
    return s_items;
}

// Names of the embedded information rows. Some of them, such as "Gain", are plain words without
// the "Custom_" prefix, so isPseudoNode does not catch them; writes to these rows are told apart
// by their tag instead.
const QSet<QString>& embeddedInformationNames()
{
    static const QSet<QString> s_names { QStringLiteral("Timestamp"), QStringLiteral("Gain"),
        QStringLiteral("Exposure"), QStringLiteral("Brightness Info"), QStringLiteral("White Balance"),
        QStringLiteral("Frame Counter"), QStringLiteral("Ext Trigger Count"),
        QStringLiteral("Line Input Output"), QStringLiteral("ROI Position") };
    return s_names;
}

bool isPseudoNode(const QString& name)
{
    return name.startsWith(QLatin1String("Custom_"));
}

// The result is computed before the lock's destructor runs, so the value is read entirely under
// the item's data lock. visibleOf and nodeNameOf follow the same pattern; callers get a copy and
// hold no lock afterwards.
bool boolValueOf(const VeskPropertyTreeItem* item)
{
    VeskItemDataLocker lock(item);
    return item->value()->value().toBool();
}

bool visibleOf(const VeskPropertyTreeItem* item)
{
    VeskItemDataLocker lock(item);
    return item->visible();
}

QString nodeNameOf(const VeskPropertyTreeItem* item)
{
    VeskItemDataLocker lock(item);
    return item->value()->m_strNodeName;
}

// Stores the value and its range directly, without notifying a view, which suits a tree still
// being built. An item whose value object is not a float one is left as it is.
void setFloat(VeskPropertyTreeItem* item, float value, float minimum, float maximum)
{
    if (auto* v = dynamic_cast<CTreeFloatItemValue*>(item->value())) {
        v->m_fValue = value;
        v->m_fMinValue = minimum;
        v->m_fMaxValue = maximum;
    }
}

} // namespace

// Maps a node name to its English source text. QT_TRANSLATE_NOOP only marks the text for
// extraction and leaves it untranslated; createTransMap does the translation, with the same
// context name. Several keys may share one text, as "Custom_OffsetX" and "Custom_AOIOffsetX" do.
// The map is filled on the first call from the constants above, so it must not be called before
// they are constructed.
const QMap<QString, QString>& getImgTransMap()
{
    static const QMap<QString, QString> s_map {
        { QStringLiteral("Custom_ROI"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "ROI")) },
        { QStringLiteral("Custom_OffsetX"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Draw OffsetX")) },
        { QStringLiteral("Custom_OffsetY"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Draw OffsetY")) },
        { QStringLiteral("Custom_Width"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Draw Width")) },
        { QStringLiteral("Custom_Height"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Draw Height")) },
        { QStringLiteral("Custom_ROIDraw"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Draw ROI")) },
        { QStringLiteral("Custom_RecoverROI"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Restore Max. ROI")) },
        { QStringLiteral("Custom_AOI"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "AOI")) },
        { QStringLiteral("Custom_AOIDraw"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Draw AOI")) },
        { QStringLiteral("Custom_AOIOffsetX"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Draw OffsetX")) },
        { QStringLiteral("Custom_AOIOffsetY"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Draw OffsetY")) },
        { QStringLiteral("Custom_AOIWidth"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Draw Width")) },
        { QStringLiteral("Custom_AOIHeight"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Draw Height")) },
        { QStringLiteral("Custom_RecoverAOI"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Restore Max. AOI")) },
        { QStringLiteral("Custom_CCMParent"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "CCM")) },
        { kCCMEnable, QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "CCM Enable")) },
        { kLUTGroup, QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "LUT")) },
        { kLineType, QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "LUT Line Type")) },
        { kGamma, QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Gamma")) },
        { kContrast, QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Contrast")) },
        { kLum, QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Lum")) },
        { kLoadFromCamera,
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Load From Camera")) },
        { kSetToCamera, QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Apply to Camera")) },
        { kLoadFromFile, QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Import from File")) },
        { kSetToFile, QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Export to file")) },
        { kClear, QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Clear")) },
        { kWaterMarkGroup,
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Embedded Information")) },
        { QStringLiteral("ChunkModeActive"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Chunk Mode Active")) },
        { QStringLiteral("AllWaterMark"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "All")) },
        { QStringLiteral("Timestamp"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Timestamp")) },
        { QStringLiteral("Gain"), QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Gain")) },
        { QStringLiteral("Exposure"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Exposure Time")) },
        { QStringLiteral("Brightness Info"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Brightness")) },
        { QStringLiteral("White Balance"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "White Balance")) },
        { QStringLiteral("Frame Counter"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Frame Number")) },
        { QStringLiteral("Ext Trigger Count"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Triggering Number")) },
        { QStringLiteral("Line Input Output"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Line Input/Output")) },
        { QStringLiteral("ROI Position"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "ROI")) },
        { kEventGroup,
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Event Control Information")) },
        { QStringLiteral("AllEvent"), QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "All")) },
        { QStringLiteral("Custom_Other"),
            QStringLiteral(QT_TRANSLATE_NOOP("VeskImgProcessingFeature", "Other Features")) },
    };
    return s_map;
}

// Camera nodes gathered under "Custom_Other", in display order. They are real node names without
// the "Custom_" prefix, so writes to them fall through to the feature tree.
const QStringList& getAdvanceOtherFeatureList()
{
    static const QStringList s_list { QStringLiteral("BinningSelector"), QStringLiteral("BinningHorizontal"),
        QStringLiteral("BinningVertical"), QStringLiteral("DecimationHorizontal"),
        QStringLiteral("DecimationVertical"), QStringLiteral("ShadingSelector"),
        QStringLiteral("ActivateShading"), QStringLiteral("NUCEnable"), QStringLiteral("FPNCEnable"),
        QStringLiteral("PRNUCEnable"), QStringLiteral("PRNUCUserEnable"), QStringLiteral("LSCEnable") };
    return s_list;
}

// ---- building a camera's tree ---------------------------------------------------------

VeskPropertyTreeItem* VeskImgProcessingFeature::creatRootItem()
{
    // No tree is built without a connected camera, for a GenTL interface, or when the camera has
    // no feature tree. All three cases return null before anything is allocated, so callers must
    // expect a null root.
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!camera || camera.task->_IsGenTLInterface())
        return nullptr;
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    if (!tree)
        return nullptr;

    // The root has no parent item and is handed to the caller. Groups are created below it in the
    // order they are to appear.
    auto* root = new VeskPropertyTreeItem(nullptr, m_eParentType);
    root->setIsFeatureTreeItem(false);
    root->setItemType(VeskPropertyTreeItem::ItemType_Root);
    root->value()->m_strDisplayName = QStringLiteral("Advanced Features");
    root->value()->m_strTranslateName = QStringLiteral("高级属性");

    const QMap<QString, QString>& texts = getImgTransMap();
    // Makes a group row under the root and gives it its English text from getImgTransMap. The
    // lambda captures root, tree and texts by reference, so it may only be used inside this
    // function.
    auto makeGroup = [&](const QString& nodeName) {
        VeskPropertyTreeItem* group = createOneItem(true, root, nodeName, tree, true, true);
        group->value()->m_strDisplayName = texts.value(nodeName);
        return group;
    };
    // A group is visible while one of its rows is: marked hidden once
    // filled, only an empty group stays so.
    auto closeGroup = [](VeskPropertyTreeItem* group) { group->setVisible(false, -1); };

    VeskPropertyTreeItem* roi = makeGroup(QStringLiteral("Custom_ROI"));
    createROIItems(roi);
    closeGroup(roi);
    VeskPropertyTreeItem* aoi = makeGroup(QStringLiteral("Custom_AOI"));
    createAOIItems(aoi);
    closeGroup(aoi);
    // A test device gets no embedded information group at all, so
    // getItemByNodeName(kWaterMarkGroup) can return null later and each user of it has to check.
    if (!camera->IsTestTempDevice()) {
        VeskPropertyTreeItem* watermark = makeGroup(kWaterMarkGroup);
        createWaterMarkItems(watermark);
        closeGroup(watermark);
    }
    VeskPropertyTreeItem* events = makeGroup(kEventGroup);
    createEventControlItems(events);
    closeGroup(events);

    VeskPropertyTreeItem* ccm = makeGroup(QStringLiteral("Custom_CCMParent"));
    createCCMItems(ccm, tree);
    closeGroup(ccm);

    VeskPropertyTreeItem* other = makeGroup(QStringLiteral("Custom_Other"));
    // The returned rows are not needed again here, so a null result for one name does not disturb
    // the others.
    for (const QString& name : getAdvanceOtherFeatureList())
        createOneItem(false, other, name, tree, false, true);
    closeGroup(other);

    VeskPropertyTreeItem* lut = makeGroup(kLUTGroup);
    createLUTItems(lut, tree);
    closeGroup(lut);
    lut->setDefaultExpanded(false);

    // The colour matrix row follows the pixel format when the camera has no
    // colour transformation of its own to show.
    watch(m_lCameraID, tree->propertyItemByName(kPixelFormat));
    return root;
}

// Registers the page's view with a camera node so that the item handlers below hear of its
// changes. A null item is accepted, which lets callers pass a lookup result unchecked. The list
// per camera holds each item once, even if two parts of the page watch the same node.
void VeskImgProcessingFeature::watch(long cameraId, VeskPropertyTreeItem* item)
{
    if (!item)
        return;
    item->registerView(m_pTreeView);
    QList<VeskPropertyTreeItem*>& watched = m_mapWatched[cameraId];
    if (!watched.contains(item))
        watched.append(item);
}

// Looks only at the current camera's list. constFind is used so that asking about a camera without
// watched nodes adds no empty entry. The const_cast is there because the list stores non-const
// pointers; only the address is compared.
bool VeskImgProcessingFeature::watchesItem(const VeskPropertyTreeItem* item) const
{
    auto it = m_mapWatched.constFind(m_lCameraID);
    return it != m_mapWatched.constEnd() && it.value().contains(const_cast<VeskPropertyTreeItem*>(item));
}

// Both rows are the page's own. The matrix value keeps a raw pointer to the enable row, so the two
// must live and die together, which holds as they are siblings in one tree.
void VeskImgProcessingFeature::createCCMItems(VeskPropertyTreeItem* group, VeskFeatureTree* tree)
{
    if (!tree)
        return;
    const QMap<QString, QString>& texts = getImgTransMap();
    VeskPropertyTreeItem* enable = createOneItem(true, group, kCCMEnable, tree, false, true);
    enable->setTagName(QStringLiteral("Boolean"));
    enable->value()->m_strDisplayName = texts.value(kCCMEnable);
    VeskPropertyTreeItem* matrix = createOneItem(true, group, kCCMValue, tree, false, true);
    matrix->setTagName(QStringLiteral("CustomTagNameCCM"));

    VeskPropertyTreeItem* transformation = tree->propertyItemByName(kColorTransformation);
    watch(m_lCameraID, transformation);
    if (auto* value = dynamic_cast<CTreeCustomCCMItemValue*>(matrix->value())) {
        value->m_lCameraID = m_lCameraID;
        value->m_pEnableItem = enable;
        // False both when the camera has no ColorTransformationEnable node and when the node is
        // hidden. itemValueChanged redraws the matrix on a pixel format change only while this is
        // false; itemVisibleStateChanged keeps it up to date.
        value->m_bColorTransformationAvailable = transformation && visibleOf(transformation);
    }
}

// A camera without a LUTEnable node gets no rows here, and the empty group then stays hidden.
// Otherwise the camera's two nodes come first, followed by the nine editor rows in the order of
// lutRows.
void VeskImgProcessingFeature::createLUTItems(VeskPropertyTreeItem* group, VeskFeatureTree* tree)
{
    if (!tree || !tree->propertyItemByName(kLUTEnable))
        return;
    VeskPropertyTreeItem* lutEnable = createOneItem(false, group, kLUTEnable, tree, false, true);
    VeskPropertyTreeItem* selector = createOneItem(false, group, kLUTSelector, tree, false, true);
    const QMap<QString, QString>& texts = getImgTransMap();
    QList<VeskPropertyTreeItem*> rows;
    for (const LUTRow& row : lutRows()) {
        VeskPropertyTreeItem* item = createOneItem(true, group, row.nodeName, tree, false, true);
        item->value()->m_strDisplayName = texts.value(row.nodeName);
        rows.append(item);
    }
    // createOneItem can return null for a camera node. The starting state below depends on
    // LUTEnable's visibility and value, so it is set up only when both nodes have their rows.
    if (!lutEnable || !selector)
        return;
    for (int i = 0; i < rows.size(); ++i)
        rows.at(i)->setTagName(lutRows().at(i).tag);
    // Line type 0 is the first entry, "Fold Line" in translate. The parameter rows therefore start
    // hidden and both load commands follow LUTEnable like the other commands.
    if (auto* lineType = dynamic_cast<CTreeEnumationItemValue*>(rows.at(0)->value()))
        lineType->m_nValue = 0;
    // Neutral start values: gamma 1 within 0 to 1000000, contrast and luminance 0 within -1 to 1.
    // The clear command goes back to the same three values, so a changed default must be changed
    // there too.
    setFloat(rows.at(1), 1.0f, 0.0f, 1000000.0f);
    setFloat(rows.at(2), 0.0f, -1.0f, 1.0f);
    setFloat(rows.at(3), 0.0f, -1.0f, 1.0f);
    // While the tree is being built setVisible is given -1; the handlers that change a finished
    // tree pass the current camera's id instead.
    for (int i = 1; i <= 3; ++i)
        rows.at(i)->setVisible(false, -1);
    const bool shown = visibleOf(lutEnable);
    rows.at(0)->setVisible(shown, -1);
    for (int i = 4; i < rows.size(); ++i)
        rows.at(i)->setVisible(shown, -1);
    // LUTEnable's visibility decides whether the rows are shown, its value whether they can be
    // edited. A visible but switched-off table thus shows its rows read-only; itemValueChanged
    // repeats this step when the value changes.
    const bool writable = boolValueOf(lutEnable);
    for (VeskPropertyTreeItem* item : qAsConst(rows))
        item->setReadOnly(!writable);
}

// ---- writing ----------------------------------------------------------------------

bool VeskImgProcessingFeature::setFeatureValue(
    const QString& tagName, const QString& nodeName, const QVariant& value)
{
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    if (!tree)
        return false;
    if (nodeName == QLatin1String("Custom_ROIDraw"))
        return setCustomROIDraw(value.toInt());
    // Decided by tag and not by name, because a row such as "Gain" would otherwise be written to
    // the camera node of that name. ShowLoadingFeatures is called whether or not the write
    // succeeded, and the caller still gets the write's own result. Event rows are handled alike.
    if (tagName == QLatin1String("CustomTagNameWatermark")) {
        const bool written = setWaterMarkItemValue(nodeName, value);
        tree->ShowLoadingFeatures(false, true);
        return written;
    }
    if (tagName == QLatin1String("CustomTagNameEvent")) {
        const bool written = setEventItemValue(nodeName, value);
        tree->ShowLoadingFeatures(false, true);
        return written;
    }
    static const QSet<QString> s_roiValues { QStringLiteral("Custom_OffsetX"),
        QStringLiteral("Custom_OffsetY"), QStringLiteral("Custom_Width"), QStringLiteral("Custom_Height") };
    if (s_roiValues.contains(nodeName))
        return setCustomAOIROIValue(nodeName, value.toInt());
    if (nodeName == QLatin1String("Custom_RecoverROI"))
        return restoreMaximum(true);
    if (nodeName == QLatin1String("Custom_AOIDraw"))
        return setCustomAOIDraw(value);
    static const QSet<QString> s_aoiValues { QStringLiteral("Custom_AOIOffsetX"),
        QStringLiteral("Custom_AOIOffsetY"), QStringLiteral("Custom_AOIWidth"),
        QStringLiteral("Custom_AOIHeight") };
    if (s_aoiValues.contains(nodeName))
        return setCustomAOIROIValue(nodeName, value.toInt());
    if (nodeName == QLatin1String("Custom_RecoverAOI"))
        return restoreMaximum(false);
    if (isLUTRow(nodeName))
        return setLUTValue(nodeName, value);
    // The page's other rows ("Custom_CCMEnable" reaches the matrix editor
    // through the row's views) touch no camera.
    if (isPseudoNode(nodeName))
        return true;
    return tree->setFeatureValue(tagName, nodeName, value);
}

// Brings the dependent rows in line after a write: a draw value announces the draw mode, a single
// mark or event refreshes the state of its "All" row. value() yields an empty table for a camera
// without one and adds no entry. The result is true in every case, so it says nothing about the
// write.
bool VeskImgProcessingFeature::afterSetFeatureValue(const QString& nodeName)
{
    if (drawItems().contains(nodeName))
        notifyDrawModeChange(-1, true);
    else if (embeddedInformationNames().contains(nodeName) || nodeName == QLatin1String("AllWaterMark"))
        updateAllWatermarkCheckState(nullptr);
    else if (m_mapEventTables.value(m_lCameraID).contains(nodeName) || nodeName == QLatin1String("AllEvent"))
        updateAllEventControlCheckState(nullptr);
    return true;
}

// ---- the look-up table ----------------------------------------------------------------

bool VeskImgProcessingFeature::setLUTValue(const QString& nodeName, const QVariant& value)
{
    QLUTDrawWidget* editor = m_pLUTDrawWidget;
    if (!editor)
        return false;
    VeskPropertyTreeItem* group = getItemByNodeName(kLUTGroup);
    auto row = [&](const QString& name) { return group ? group->findChild(name) : nullptr; };
    if (nodeName == kLineType) {
        const int type = value.toInt();
        // The editor changes its line type before the rows are looked up, so a false result from
        // the check below means only that the rows could not be adjusted.
        editor->SetDrawLineChanged(type);
        VeskPropertyTreeItem* gamma = row(kGamma);
        VeskPropertyTreeItem* contrast = row(kContrast);
        VeskPropertyTreeItem* lum = row(kLum);
        VeskPropertyTreeItem* fromCamera = row(kLoadFromCamera);
        VeskPropertyTreeItem* fromFile = row(kLoadFromFile);
        if (!gamma || !contrast || !lum || !fromCamera || !fromFile)
            return false;
        const bool parametric = type == kParametricLine;
        for (VeskPropertyTreeItem* item : { gamma, contrast, lum })
            item->setVisible(parametric, m_lCameraID);
        // The parametric curve is made here, never read.
        for (VeskPropertyTreeItem* item : { fromCamera, fromFile })
            item->setVisible(!parametric, m_lCameraID);
        return true;
    }
    // A table shown for another camera must never reach this one: the editor
    // follows the current camera first (which reads its table).
    const bool exchange = nodeName == kLoadFromCamera || nodeName == kSetToCamera || nodeName == kLoadFromFile
        || nodeName == kSetToFile;
    // The pending follow timer is stopped because its work is done here at once. Only a load from
    // the camera is then complete. Example: the editor shows camera 1, the page camera 2, and
    // "Apply to Camera" is pressed: the editor moves to camera 2, nothing is written and false
    // comes back, so the command has to be given again.
    if (exchange && editor->cameraID() != m_lCameraID) {
        m_followTimer.stop();
        editor->resetCameraID(m_lCameraID);
        return nodeName == kLoadFromCamera;
    }
    if (nodeName == kLoadFromCamera) {
        editor->LoadFromCamera();
        return true;
    }
    if (nodeName == kSetToCamera) {
        editor->SetToCamera();
        return true;
    }
    if (nodeName == kLoadFromFile) {
        editor->LoadFromFile();
        return true;
    }
    if (nodeName == kSetToFile) {
        editor->SaveToFile();
        return true;
    }
    if (nodeName == kClear) {
        editor->ClearDraw();
        VeskPropertyTreeItem* gamma = row(kGamma);
        VeskPropertyTreeItem* contrast = row(kContrast);
        VeskPropertyTreeItem* lum = row(kLum);
        if (!gamma || !contrast || !lum)
            return false;
        // For the other line types the three parameter rows are hidden and have no part in the
        // drawing, so clearing it is enough.
        if (editor->GetCurrentDrawLine() != kParametricLine)
            return true;
        const struct {
            VeskPropertyTreeItem* item;
            float value;
        } defaults[] = { { gamma, 1.0f }, { contrast, 0.0f }, { lum, 0.0f } };
        // Setting a row's value does not reach the editor, so both sides are reset: first the
        // rows, with a view update each, then the editor's own parameters. Leaving one out would
        // let the displayed numbers and the curve disagree.
        for (const auto& d : defaults) {
            d.item->value()->setValue(double(d.value));
            d.item->notifyViewUpdate(m_lCameraID, -1, false);
        }
        editor->SetGammaValue(1.0f);
        editor->SetContrastValue(0.0f);
        editor->SetLumValue(0.0f);
        return true;
    }
    if (nodeName == kGamma)
        editor->SetGammaValue(value.toFloat());
    else if (nodeName == kContrast)
        editor->SetContrastValue(value.toFloat());
    else if (nodeName == kLum)
        editor->SetLumValue(value.toFloat());
    return true;
}

// Applies LUTEnable's visibility to the editor rows while respecting the chosen line type. It
// mirrors the rules of the line type branch in setLUTValue, so the outcome is the same whichever
// of the two changes last.
void VeskImgProcessingFeature::followLUTEnableVisibility(VeskPropertyTreeItem* lutEnable)
{
    VeskPropertyTreeItem* group = getItemByNodeName(kLUTGroup);
    if (!group)
        return;
    const bool shown = visibleOf(lutEnable);
    VeskPropertyTreeItem* lineType = group->findChild(kLineType);
    // Stands for no known line type. If the row is missing, no parametric curve is assumed: the
    // load commands follow LUTEnable and the parameters stay hidden.
    int type = -1;
    if (lineType) {
        if (auto* value = dynamic_cast<CTreeEnumationItemValue*>(lineType->value()))
            type = int(value->m_nValue);
        lineType->setVisible(shown, m_lCameraID);
    }
    const bool parametric = type == kParametricLine;
    for (const QString& name : lutCommands()) {
        VeskPropertyTreeItem* command = group->findChild(name);
        if (!command)
            continue;
        // The parametric curve keeps its load rows hidden.
        const bool load = name == kLoadFromCamera || name == kLoadFromFile;
        // With LUTEnable visible and the parametric line chosen, "Custom_LUTLoadFromFile" gives
        // true && !(true && true), so it is hidden, while "Custom_LUTClear" gives true && !(false
        // && true) and is shown.
        command->setVisible(shown && !(load && parametric), m_lCameraID);
    }
    placeCurveEditor(lutEnable);
    for (const QString& name : { kGamma, kContrast, kLum }) {
        if (VeskPropertyTreeItem* item = group->findChild(name))
            item->setVisible(shown && parametric, m_lCameraID);
    }
}

// ---- following the camera's nodes -----------------------------------------------------

void VeskImgProcessingFeature::itemValueChanged(VeskPropertyTreeItem* item)
{
    if (!item)
        return;
    const QString name = nodeNameOf(item);
    if (name == QLatin1String("ChunkModeActive")) {
        updateWatermarkState(1, nullptr, item);
    } else if (name == QLatin1String("FrameSpecInfo")) {
        // The list of marks is brought up to date first, so that the state is then applied to the
        // current rows.
        initWaterMarkItems(nullptr, nullptr, false);
        updateWatermarkState(1, nullptr, item);
    } else if (name == QLatin1String("ChunkSelector")) {
        if (VeskPropertyTreeItem* group = getItemByNodeName(kWaterMarkGroup)) {
            // The selector's entries decide which rows exist. The row count is taken before and
            // after the list is renewed, and the state is worked out again only if it differs,
            // which spares that work on ordinary selector changes. The event selector is treated
            // the same way.
            const int rows = group->childCount();
            initWaterMarkItems(group, nullptr, false);
            if (group->childCount() != rows) {
                m_nWaterMarkRegister = -1;
                updateWatermarkState(3, group, nullptr);
            }
        }
    } else if (name == QLatin1String("EventSelector")) {
        if (VeskPropertyTreeItem* group = getItemByNodeName(kEventGroup)) {
            const int rows = group->childCount();
            initEventControlItems(group, nullptr, false);
            if (group->childCount() != rows)
                updateEventState(3, group, nullptr);
        }
    } else if (name == kLUTEnable) {
        VeskPropertyTreeItem* group = getItemByNodeName(kLUTGroup);
        if (!group)
            return;
        const bool writable = boolValueOf(item);
        for (const LUTRow& row : lutRows()) {
            if (VeskPropertyTreeItem* lutRow = group->findChild(row.nodeName)) {
                // The read-only flag is set on each row before its view is told, so the view
                // redraws with the new flag.
                lutRow->setReadOnly(!writable);
                lutRow->notifyViewUpdate(m_lCameraID, -1, false);
            }
        }
    } else if (name == kPixelFormat) {
        VeskPropertyTreeItem* matrix = getItemByNodeName(kCCMValue);
        auto* value = matrix ? dynamic_cast<CTreeCustomCCMItemValue*>(matrix->value()) : nullptr;
        // While a colour transformation is available the matrix row does not depend on the pixel
        // format, so no redraw is needed.
        if (value && !value->m_bColorTransformationAvailable)
            matrix->notifyViewUpdate(m_lCameraID, -1, false);
    }
}

void VeskImgProcessingFeature::itemVisibleStateChanged(VeskPropertyTreeItem* item)
{
    if (!item)
        return;
    const QString name = nodeNameOf(item);
    if (name == kLUTEnable) {
        followLUTEnableVisibility(item);
    } else if (name == QLatin1String("ChunkModeActive") || name == QLatin1String("FrameSpecInfo")) {
        updateWatermarkState(4, nullptr, item);
    } else if (name == QLatin1String("AutoFunctionAOIWidth")) {
        // While an AOI is being drawn, its draw and restore rows are left untouched, so a node
        // that briefly hides during the drawing does not take them away. The ROI rows behave
        // likewise under "Width" in ROI mode.
        if (COMMONINTERFACE::drawingMode() == COMMONINTERFACE::DrawingMode_AOI)
            return;
        const bool shown = visibleOf(item);
        // Drawing needs both the visible node and isSupportROIDraw; restoring the maximum needs
        // only the node, so a camera without drawing support can still show the restore row.
        if (VeskPropertyTreeItem* draw = getItemByNodeName(QStringLiteral("Custom_AOIDraw")))
            draw->setVisible(shown && isSupportROIDraw(), m_lCameraID);
        if (VeskPropertyTreeItem* recover = getItemByNodeName(QStringLiteral("Custom_RecoverAOI")))
            recover->setVisible(shown, m_lCameraID);
    } else if (name == QLatin1String("Width")) {
        if (COMMONINTERFACE::drawingMode() == COMMONINTERFACE::DrawingMode_ROI)
            return;
        const bool shown = visibleOf(item);
        if (VeskPropertyTreeItem* recover = getItemByNodeName(QStringLiteral("Custom_RecoverROI")))
            recover->setVisible(shown, m_lCameraID);
        if (VeskPropertyTreeItem* draw = getItemByNodeName(QStringLiteral("Custom_ROIDraw")))
            draw->setVisible(shown && isSupportROIDraw(), m_lCameraID);
    } else if (name == kColorTransformation) {
        VeskPropertyTreeItem* matrix = getItemByNodeName(kCCMValue);
        if (!matrix)
            return;
        matrix->setTagName(QStringLiteral("CustomTagNameCCM"));
        // The flag is updated before the notification, since the view reads the row again when
        // told of the change.
        if (auto* value = dynamic_cast<CTreeCustomCCMItemValue*>(matrix->value()))
            value->m_bColorTransformationAvailable = visibleOf(item);
        matrix->notifyViewUpdate(m_lCameraID, -1, false);
    } else if (name == QLatin1String("EventSelector")) {
        updateEventState(4, getItemByNodeName(kEventGroup), nullptr);
    }
}

// Nothing on the page depends on a watched node being expanded, so the notice is dropped.
void VeskImgProcessingFeature::itemExpandStateChanged(VeskPropertyTreeItem*, bool)
{
}

void VeskImgProcessingFeature::itemSpecialInfoChanged(VeskPropertyTreeItem* item, int special)
{
    // Special notices count only once the feature tree has completed an update; earlier ones are
    // ignored. The tree is fetched through existingFeatureTree, and a null result ends the call.
    VeskFeatureTree* tree = VeskFeaturePageAccess::existingFeatureTree(m_lCameraID);
    if (!tree || !tree->HadUpdatedOnce())
        return;
    if (special == VeskPropertyTreeItem::NotifyViewSpecial_Watermark)
        updateWatermarkState(2, nullptr, item);
    else if (special == VeskPropertyTreeItem::NotifyViewSpecial_Event)
        updateEventState(2, nullptr, item);
}

// Asks the views to show the matrix row again without changing its value; nothing happens if the
// page has no such row.
void VeskImgProcessingFeature::refreshCCMValueRow()
{
    if (VeskPropertyTreeItem* matrix = getItemByNodeName(kCCMValue))
        matrix->notifyViewUpdate(m_lCameraID, -1, false);
}

// ---- texts ----------------------------------------------------------------------

void VeskImgProcessingFeature::createTransMap()
{
    m_mapTrans.clear();
    const QMap<QString, QString>& texts = getImgTransMap();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        m_mapTrans.insert(it.key(),
            QCoreApplication::translate("VeskImgProcessingFeature", it.value().toUtf8().constData()));
}

void VeskImgProcessingFeature::translate()
{
    IVeskFeatureWidget::translate();
    VeskPropertyTreeItem* lineType = getItemByNodeName(kLineType);
    auto* value = lineType ? dynamic_cast<CTreeEnumationItemValue*>(lineType->value()) : nullptr;
    if (value) {
        // The position is the enumeration value: "Fold Line" is 0, "Curve" 1 and "Free Line" 2.
        // The order must therefore match the line types that SetDrawLineChanged receives.
        const QStringList entries { QCoreApplication::translate("VeskImgProcessingFeature", "Fold Line"),
            QCoreApplication::translate("VeskImgProcessingFeature", "Curve"),
            QCoreApplication::translate("VeskImgProcessingFeature", "Free Line") };
        QMap<qint64, QString> values;
        for (int i = 0; i < entries.size(); ++i)
            values.insert(i, entries.at(i));
        // Only the entries and the number-to-text map are replaced; the Chinese list and the name
        // map are passed back as they were. The row's current value is not touched, so the
        // selection survives a language change.
        value->replaceEnumList(entries, value->displayListCN(), values, value->nameMap());
        // The entries are in the language in force: the editor keeps its font.
        value->m_bGlobalFont = false;
        lineType->notifyViewUpdate(m_lCameraID, -1, false);
    }
    for (const QString& name : { kWaterMarkGroup, kEventGroup }) {
        VeskPropertyTreeItem* group = getItemByNodeName(name);
        if (!group)
            continue;
        // Mark and event rows are created from the camera's lists, so their texts are applied row
        // by row; the flag tells applyMarkTexts which of the two groups it is dealing with.
        for (VeskPropertyTreeItem* row : group->children())
            applyMarkTexts(row, name == kEventGroup);
    }
}

void VeskImgProcessingFeature::resetSpecialItemValue()
{
}

// Creates an empty table on the first request for a camera, unlike the value() lookup in
// afterSetFeatureValue. The reference points into the map, so it must not be kept after that
// camera's entry is removed.
QMap<QString, stEventControlItemInfo>& VeskImgProcessingFeature::eventTable(long cameraId)
{
    return m_mapEventTables[cameraId];
}
