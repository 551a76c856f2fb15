// The ROI and AOI rows of the image-processing page: the draw items that
// mirror the camera's region nodes while a rectangle is drawn over the
// camera view, the drawing mode shared with that view (listener message 8),
// and writing a drawn or the full rectangle to the camera.

#include "VeskImgProcessingFeature.h"

#include "VeskFeaturePageAccess.h"

#include <COMMONINTERFACE.h>
#include <CTreeCustomDrawItemValue.h>
#include <CTreeIntergerItemValue.h>
#include <IVeskCameraViews.h>
#include <IVeskRenderView.h>
#include <VeskCameraConnection.h>
#include <VeskCommonTypes.h>
#include <VeskFeatureTree.h>
#include <VeskListenTools.h>
#include <VeskOperateCameraThread.h>
#include <VeskPropertyTreeItem.h>

#include <basekit/VeskSystemInfo_linux.h>

#include <QMetaObject>
#include <QWidget>
#include <QtDebug>

#include <algorithm>
#include <climits>

namespace {

// Device kinds and board codes on which a rectangle cannot be drawn.
constexpr unsigned kCameraLinkDevice = 8;
constexpr int kLineScan = 1;
constexpr int kRaspberryPiBoard = 8;

// The draw button's requests and the view's centre request.
constexpr int kRequestNone = -1;
constexpr int kRequestReDraw = 0;
constexpr int kRequestCentre = 3;

// The values are bits for resetROIAOIValue and may be combined. Loading and showing run before the
// camera is written, whatever the order of the values, and ApplyDrawn wins if it is given together
// with RestoreMaximum.
enum Flags { LoadFromCamera = 4, ShowByMode = 8, ApplyDrawn = 2, RestoreMaximum = 1 };

// The names of one kind of rectangle, x, y, width, height in that order.
struct RegionNames {
    QString group;
    QString button;
    // An index means the same quantity in draw and camera, and the size of an axis lies two places
    // after its offset: 0 pairs with 2, 1 with 3. partnerOf depends on this, so the order cannot
    // be changed in one array alone.
    QString draw[4];
    QString camera[4];
    QString restore;
    COMMONINTERFACE::DrawingMode mode;
    int editorKind; // what the draw button's row editor is made for
};

const RegionNames& namesOf(bool roi)
{
    // The tables are static, so the returned references stay valid and each name keeps one
    // address. resetROIAOIValue compares such addresses to tell a size from an offset.
    static const RegionNames s_roi { QStringLiteral("Custom_ROI"), QStringLiteral("Custom_ROIDraw"),
        { QStringLiteral("Custom_OffsetX"), QStringLiteral("Custom_OffsetY"), QStringLiteral("Custom_Width"),
            QStringLiteral("Custom_Height") },
        { QStringLiteral("OffsetX"), QStringLiteral("OffsetY"), QStringLiteral("Width"),
            QStringLiteral("Height") },
        QStringLiteral("Custom_RecoverROI"), COMMONINTERFACE::DrawingMode_ROI, 0 };
    static const RegionNames s_aoi { QStringLiteral("Custom_AOI"), QStringLiteral("Custom_AOIDraw"),
        { QStringLiteral("Custom_AOIOffsetX"), QStringLiteral("Custom_AOIOffsetY"),
            QStringLiteral("Custom_AOIWidth"), QStringLiteral("Custom_AOIHeight") },
        { QStringLiteral("AutoFunctionAOIOffsetX"), QStringLiteral("AutoFunctionAOIOffsetY"),
            QStringLiteral("AutoFunctionAOIWidth"), QStringLiteral("AutoFunctionAOIHeight") },
        QStringLiteral("Custom_RecoverAOI"), COMMONINTERFACE::DrawingMode_AOI, 1 };
    return roi ? s_roi : s_aoi;
}

// Four integer rows of a rectangle; valid only when every one exists with
// an integer value.
struct RegionRows {
    // When a row is missing the search stops, so some of these pointers can be set while valid is
    // still false. Test valid before locking the rows or using their values.
    VeskPropertyTreeItem* item[4] = {};
    CTreeIntergerItemValue* value[4] = {};
    bool valid = false;
};

// The value readers fill the camera nodes on their own threads.
struct RowsLock {
    explicit RowsLock(const RegionRows& rows)
        : x(rows.item[0])
        , y(rows.item[1])
        , w(rows.item[2])
        , h(rows.item[3])
    {
    }
    // Members are constructed in the order declared here, so the rows are locked as x, y, width,
    // height and released in reverse. Where two sets are needed, the methods below lock the draw
    // rows before the camera rows; keep that order in new code, since opposite orders could block
    // each other.
    VeskItemDataLocker x, y, w, h;
};

int toInt(qint64 v)
{
    // Values outside the int range are clamped, because a plain cast would not keep their size:
    // 3000000000 becomes 2147483647.
    return int(std::max<qint64>(INT_MIN, std::min<qint64>(INT_MAX, v)));
}

bool visibleOf(const VeskPropertyTreeItem* item)
{
    VeskItemDataLocker lock(item);
    return item->visible();
}

// The partner of a draw item: the size of an offset's axis and the offset of
// a size's; whether the item is the offset.
struct Partner {
    // An empty name means that the item asked about is not a draw item.
    QString name;
    bool isOffset = false;
};

Partner partnerOf(const QString& nodeName)
{
    // Custom_OffsetX is found at axis 0 and gives Custom_Width with isOffset true; Custom_Height
    // is found at axis 1 and gives Custom_OffsetY with isOffset false. The camera's own node names
    // match nothing and give the empty partner.
    for (bool roi : { true, false }) {
        const RegionNames& n = namesOf(roi);
        for (int axis = 0; axis < 2; ++axis) {
            if (nodeName == n.draw[axis])
                return { n.draw[axis + 2], true };
            if (nodeName == n.draw[axis + 2])
                return { n.draw[axis], false };
        }
    }
    return {};
}

} // namespace

namespace {

RegionRows rowsOf(VeskImgProcessingFeature* page, VeskPropertyTreeItem* start, const QString (&names)[4])
{
    RegionRows rows;
    // A group that does not exist gives an invalid result, so callers can pass the outcome of
    // their lookup without testing it.
    if (!start)
        return rows;
    for (int i = 0; i < 4; ++i) {
        rows.item[i] = page->getItemByNodeName(names[i], start);
        rows.value[i] = rows.item[i] ? dynamic_cast<CTreeIntergerItemValue*>(rows.item[i]->value()) : nullptr;
        if (!rows.value[i])
            return rows;
    }
    rows.valid = true;
    return rows;
}

void refresh(const RegionRows& rows, long cameraId)
{
    // The items are used without a null test, so the rows have to be valid. The callers release
    // their row locks before they come here.
    for (VeskPropertyTreeItem* item : rows.item)
        item->notifyViewUpdate(cameraId, -1, false);
}

CTreeCustomDrawItemValue* drawValueOf(VeskPropertyTreeItem* button)
{
    return button ? dynamic_cast<CTreeCustomDrawItemValue*>(button->value()) : nullptr;
}

} // namespace

// ---- building the groups ------------------------------------------------------------

bool VeskImgProcessingFeature::drawingPossible() const
{
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!camera)
        return false;
    // Where this is false only the draw button is left out. The draw rows and the restore command
    // are still created, and settleGroup accepts a null button.
    return camera.task->_GetDevType() != kCameraLinkDevice && camera.task->_GetCamSacnType() != kLineScan
        && VeskInterface::systemName() != kRaspberryPiBoard;
}

namespace {

// The rows of a group once made: the restore command follows the x-offset
// node, the draw items become writable hidden copies of the camera nodes.
void settleGroup(VeskImgProcessingFeature* page, VeskPropertyTreeItem* group, VeskPropertyTreeItem* button,
    bool roi, bool locked)
{
    const RegionNames& n = namesOf(roi);
    VeskPropertyTreeItem* restore = page->getItemByNodeName(n.restore, group);
    RegionRows camera;
    // Nothing is changed until the restore row and the four camera rows are found, so a camera
    // that lacks one of these nodes leaves the group as it was created.
    for (int i = 0; i < 4; ++i)
        camera.item[i] = page->getItemByNodeName(n.camera[i], group);
    if (!restore || !camera.item[0] || !camera.item[1] || !camera.item[2] || !camera.item[3])
        return;
    // The x-offset row speaks for the whole rectangle: the restore command and the draw button
    // show only if it does.
    const bool shown = visibleOf(camera.item[0]);
    restore->setTagName(QStringLiteral("Command"));
    restore->setVisible(shown, -1);
    restore->setReadOnly(locked);

    VeskPropertyTreeItem* draw[4] = {};
    // All four draw rows are collected before the first is altered, so a missing one cannot leave
    // the set half converted.
    for (int i = 0; i < 4; ++i) {
        draw[i] = page->getItemByNodeName(n.draw[i], group);
        if (!draw[i])
            return;
    }
    const QMap<QString, QString>& texts = getImgTransMap();
    for (int i = 0; i < 4; ++i) {
        // The copy has to come first. The row's own settings, writable, hidden and with its own
        // node and display name, are put on afterwards so that nothing taken over from the camera
        // node replaces them.
        draw[i]->copy(camera.item[i]);
        draw[i]->setReadOnly(false);
        draw[i]->setVisible(false, -1);
        draw[i]->value()->setNodeName(n.draw[i]);
        draw[i]->value()->m_strDisplayName = texts.value(n.draw[i]);
    }
    if (button) {
        button->setTagName(QStringLiteral("CustomTagNameDraw"));
        if (CTreeCustomDrawItemValue* value = drawValueOf(button))
            value->m_nDrawKind = n.editorKind;
        button->value()->m_strDisplayName = texts.value(n.button);
        button->setVisible(shown && page->isSupportROIDraw(), -1);
    }
}

} // namespace

void VeskImgProcessingFeature::createROIItems(VeskPropertyTreeItem* group)
{
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!group || !tree || !camera)
        return;
    const RegionNames& n = namesOf(true);
    const QMap<QString, QString>& texts = getImgTransMap();
    // Rows made by this helper are the page's own and have no camera node to take a display name
    // from, so it comes from the text map.
    auto pseudo = [&](const QString& name) {
        VeskPropertyTreeItem* item = createOneItem(true, group, name, tree, false, false);
        item->value()->m_strDisplayName = texts.value(name);
        return item;
    };
    createOneItem(false, group, QStringLiteral("RegionSelector"), tree, false, true);
    createOneItem(false, group, QStringLiteral("PixelFormat"), tree, false, true);
    VeskPropertyTreeItem* button = drawingPossible() ? pseudo(n.button) : nullptr;
    for (const QString& name : n.draw)
        pseudo(name);
    for (const QString& name : n.camera)
        createOneItem(false, group, name, tree, false, true);
    pseudo(n.restore);
    // The image area cannot change while frames are being saved.
    settleGroup(this, group, button, true, camera->IsRecording() || camera->IsCapturing());
}

void VeskImgProcessingFeature::createAOIItems(VeskPropertyTreeItem* group)
{
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
    if (!group || !tree || !camera)
        return;
    const RegionNames& n = namesOf(false);
    const QMap<QString, QString>& texts = getImgTransMap();
    auto pseudo = [&](const QString& name) {
        VeskPropertyTreeItem* item = createOneItem(true, group, name, tree, false, false);
        item->value()->m_strDisplayName = texts.value(name);
        return item;
    };
    createOneItem(false, group, QStringLiteral("AutoFunctionAOISelector"), tree, false, true);
    VeskPropertyTreeItem* button = drawingPossible() ? pseudo(n.button) : nullptr;
    for (const QString& name : n.draw)
        pseudo(name);
    for (const QString& name : n.camera)
        createOneItem(false, group, name, tree, false, true);
    pseudo(n.restore);
    createOneItem(false, group, QStringLiteral("AutoFunctionAOIUsageIntensity"), tree, false, true);
    createOneItem(false, group, QStringLiteral("AutoFunctionAOIUsageWhiteBalance"), tree, false, true);
    // The restore command of the AOI is never locked here, even while frames are saved, because
    // writing the AOI does not stop the stream.
    settleGroup(this, group, button, false, false);
}

// ---- entering and leaving drawing ---------------------------------------------------

namespace {

VeskImgProcessingFeature::DrawConditionFn& drawCondition()
{
    // There is one condition for all cameras and pages. It is created on first use and starts
    // empty, which selects the built-in tests.
    static VeskImgProcessingFeature::DrawConditionFn s_fn;
    return s_fn;
}

bool viewAllowsDrawing(long cameraId)
{
    // A condition that was set replaces the built-in tests entirely; they are not checked in
    // addition. Setting an empty one brings them back.
    if (drawCondition())
        return drawCondition()(cameraId);
    const VeskCameraConnection camera = cameraConnectionOf(cameraId);
    if (!camera)
        return false;
    QWidget* view = COMMONINTERFACE::renderWidgetInstance(cameraId);
    return view && view->isVisible() && camera->IsHaveFrameData() && camera->IsMeetZoomCondition();
}

} // namespace

void VeskImgProcessingFeature::setDrawConditionFn(DrawConditionFn fn)
{
    drawCondition() = std::move(fn);
}

bool VeskImgProcessingFeature::setCustomROIDraw(int request)
{
    const COMMONINTERFACE::DrawingMode previous = COMMONINTERFACE::drawingMode();
    if (previous == COMMONINTERFACE::DrawingMode_AOI || !viewAllowsDrawing(m_lCameraID))
        return false;
    // The method is a toggle: called outside ROI drawing it enters the mode, called during it it
    // leaves. While the AOI is being drawn it refuses, so the two kinds never share the view.
    const bool entering = previous != COMMONINTERFACE::DrawingMode_ROI;
    // The mode has to change before the rows are reset, because resetROIAOIValue reads it to
    // decide whether the draw rows or the camera rows show. Request 0 loads the draw rows
    // read-only.
    COMMONINTERFACE::setDrawingMode(
        entering ? COMMONINTERFACE::DrawingMode_ROI : COMMONINTERFACE::DrawingMode_None);
    // A drawing mode left switched over rows that could not be loaded would
    // keep the view drawing and refuse the other kind.
    if (!resetROIAOIValue(LoadFromCamera | ShowByMode, true, request != kRequestReDraw)) {
        COMMONINTERFACE::setDrawingMode(previous);
        return false;
    }
    // This is set before the notice goes out, since notifyDrawModeChange sends it along. On
    // leaving it is -1, and a page that receives the notice with the mode already off returns at
    // once in onDrawModeChanged.
    m_nCurrentDrawKind = entering ? COMMONINTERFACE::DrawingMode_ROI : -1;
    VeskPropertyTreeItem* button = getItemByNodeName(namesOf(true).button);
    if (CTreeCustomDrawItemValue* value = drawValueOf(button)) {
        value->m_bDrawing = entering;
        button->notifyViewUpdate(m_lCameraID, -1, false);
    }
    notifyDrawModeChange(request, false);
    return true;
}

bool VeskImgProcessingFeature::setCustomAOIDraw(const QVariant& request)
{
    const COMMONINTERFACE::DrawingMode previous = COMMONINTERFACE::drawingMode();
    if (previous == COMMONINTERFACE::DrawingMode_ROI || !viewAllowsDrawing(m_lCameraID))
        return false;
    // This toggles in the same way as the ROI, but the draw rows are loaded writable whatever the
    // request. The mode is put back if the rows cannot be loaded.
    const bool entering = previous != COMMONINTERFACE::DrawingMode_AOI;
    COMMONINTERFACE::setDrawingMode(
        entering ? COMMONINTERFACE::DrawingMode_AOI : COMMONINTERFACE::DrawingMode_None);
    if (!resetROIAOIValue(LoadFromCamera | ShowByMode, false, true)) {
        COMMONINTERFACE::setDrawingMode(previous);
        return false;
    }
    m_nCurrentDrawKind = entering ? COMMONINTERFACE::DrawingMode_AOI : -1;
    VeskPropertyTreeItem* button = getItemByNodeName(namesOf(false).button);
    if (CTreeCustomDrawItemValue* value = drawValueOf(button)) {
        value->m_bDrawing = entering;
        button->notifyViewUpdate(m_lCameraID, -1, false);
    }
    notifyDrawModeChange(request.toInt(), false);
    return true;
}

// ---- typed draw values and centring -------------------------------------------------

bool VeskImgProcessingFeature::setCustomAOIROIValue(const QString& nodeName, int newValue)
{
    // Only the other half of the pair is adjusted here. The new value is not stored, and the row
    // must still hold its old value when this runs, because the offset case computes with it.
    const Partner partner = partnerOf(nodeName);
    if (partner.name.isEmpty())
        return false;
    VeskPropertyTreeItem* item = getItemByNodeName(nodeName);
    VeskPropertyTreeItem* other = getItemByNodeName(partner.name);
    auto* value = item ? dynamic_cast<CTreeIntergerItemValue*>(item->value()) : nullptr;
    auto* otherValue = other ? dynamic_cast<CTreeIntergerItemValue*>(other->value()) : nullptr;
    if (!value || !otherValue)
        return false;
    {
        VeskItemDataLocker lockItem(item), lockOther(other);
        // Beyond what the partner leaves the rectangle would reach past the
        // image area.
        if (newValue < value->m_nMinValue || newValue > value->m_nMaxValue)
            return false;
        // Offset plus largest size stays the same, so the far edge does not move. With offset 100
        // and size limit 500, a new offset of 40 gives a limit of 500 + 100 - 40 = 560, and the
        // edge stays at 600. For a size it is the offset that gains room: limit 560, offset 40 and
        // new size 300 allow offsets up to 300, again ending at 600.
        if (partner.isOffset)
            otherValue->m_nMaxValue = otherValue->m_nMaxValue + value->m_nValue - newValue;
        else
            otherValue->m_nMaxValue = value->m_nMaxValue + otherValue->m_nValue - newValue;
    }
    other->notifyViewUpdate(m_lCameraID, -1, false);
    return true;
}

bool VeskImgProcessingFeature::setROIAOICenterValue(bool roi)
{
    VeskPropertyTreeItem* group = getItemByNodeName(namesOf(roi).group);
    const RegionRows draw = rowsOf(this, group, namesOf(roi).draw);
    // Both kinds centre inside the camera's present image area.
    const RegionRows area = rowsOf(this, getItemByNodeName(namesOf(true).group), namesOf(true).camera);
    if (!draw.valid || !area.valid)
        return false;
    {
        // Both sets of rows stay locked from reading to storing, so the centre is worked out from
        // one consistent state. The sizes are first cut to the image area, which keeps the space
        // to be halved from going negative.
        RowsLock lockDraw(draw), lockArea(area);
        CTreeIntergerItemValue* const* d = draw.value;
        CTreeIntergerItemValue* const* a = area.value;
        const qint64 w = std::min(d[2]->m_nValue, a[2]->m_nValue);
        const qint64 h = std::min(d[3]->m_nValue, a[3]->m_nValue);
        auto centre = [](qint64 offset, qint64 extent, qint64 size, const CTreeIntergerItemValue* at) {
            // With an area at offset 100 that is 1000 wide and a rectangle 300 wide, the centre is
            // 100 + 350 = 450. An increment of 16 rounds it down to 448. An increment of 0 or less
            // is taken as 1, which also avoids a division by zero.
            const qint64 c = qint64(toInt(offset + (extent - size) / 2));
            const qint64 inc = at->m_nIncrement > 0 ? at->m_nIncrement : 1;
            // Floor, also for a negative centre.
            qint64 q = c / inc;
            // Integer division cuts towards zero, so a negative centre needs one step more: -5
            // with increment 4 gives -1, then -2, and so -8. The lower limit of the row is applied
            // after that.
            if (c % inc != 0 && c < 0)
                --q;
            return std::max(at->m_nMinValue, inc * q);
        };
        d[0]->m_nValue = centre(a[0]->m_nValue, a[2]->m_nValue, w, d[0]);
        d[1]->m_nValue = centre(a[1]->m_nValue, a[3]->m_nValue, h, d[1]);
        d[2]->m_nValue = w;
        d[3]->m_nValue = h;
    }
    refresh(draw, m_lCameraID);
    return true;
}

// ---- loading, showing and writing ---------------------------------------------------

bool VeskImgProcessingFeature::resetROIAOIValue(int flags, bool roi, bool editable)
{
    const RegionNames& n = namesOf(roi);
    VeskPropertyTreeItem* group = getItemByNodeName(n.group);
    const RegionRows draw = rowsOf(this, group, n.draw);
    const RegionRows camera = rowsOf(this, group, n.camera);
    if (!draw.valid || !camera.valid)
        return false;
    // The mode is read once, after the callers have switched it, and then decides both which rows
    // show and whether the draw rows follow a restored maximum.
    const bool active = COMMONINTERFACE::drawingMode() == n.mode;

    if (flags & LoadFromCamera) {
        {
            RowsLock lockDraw(draw), lockCamera(camera);
            for (int i = 0; i < 4; ++i) {
                CTreeIntergerItemValue* d = draw.value[i];
                const CTreeIntergerItemValue* c = camera.value[i];
                // The AOI rows take over the camera's limits as they are. The ROI rows are
                // narrowed instead: at offset 64 and width 1280 the offset may only be 64 and the
                // width at most 1280. Reducing the width to 1000 then lets setCustomAOIROIValue
                // raise the offset limit to 1280 + 64 - 1000 = 344.
                if (!roi) {
                    d->m_nValue = c->m_nValue;
                    d->m_nMinValue = c->m_nMinValue;
                    d->m_nMaxValue = c->m_nMaxValue;
                    d->m_nIncrement = c->m_nIncrement;
                    d->setRepresentation(c->representation());
                } else if (i < 2) {
                    // The rectangle can only shrink inside the present ROI
                    // until a partner limit moves.
                    d->m_nValue = d->m_nMinValue = d->m_nMaxValue = c->m_nValue;
                    d->m_nIncrement = c->m_nIncrement;
                } else {
                    d->m_nValue = d->m_nMaxValue = c->m_nValue;
                    d->m_nMinValue = c->m_nMinValue;
                    d->m_nIncrement = c->m_nIncrement;
                }
            }
        }
        for (VeskPropertyTreeItem* item : draw.item)
            item->setReadOnly(!editable);
        refresh(draw, m_lCameraID);
    }
    if (flags & ShowByMode) {
        // The draw rows and the camera rows swap places, so one of the two sets is hidden at a
        // time.
        for (int i = 0; i < 4; ++i) {
            draw.item[i]->setVisible(active, m_lCameraID);
            camera.item[i]->setVisible(!active, m_lCameraID);
        }
    }
    if (!(flags & (ApplyDrawn | RestoreMaximum)))
        return true;

    const VeskCameraConnection task = cameraConnectionOf(m_lCameraID);
    if (!task)
        return false;
    VeskOperateCameraThread::OperateConfig config;
    config.bShowLoading = true;
    config.bSpare = false;
    config.bModal = false;
    VeskOperateCameraThread::setConfig(config);
    // Width and height are locked while the camera streams; the AOI is not.
    const bool restart = roi && task->IsShotting();
    if (restart) {
        if (task->IsRecording() || task->IsCapturing()) {
            QWidget* central = COMMONINTERFACE::centralWindow();
            // The slot is looked up by its full signature first, so a central window without it
            // leads to the warning instead of a failed call. The direct connection runs it in this
            // thread, before the stop of the stream is queued.
            if (central && central->metaObject()->indexOfSlot("OnActionRecord(long,bool,bool,bool,int)") >= 0)
                QMetaObject::invokeMethod(central, "OnActionRecord", Qt::DirectConnection,
                    Q_ARG(long, m_lCameraID), Q_ARG(bool, true), Q_ARG(bool, true), Q_ARG(bool, false),
                    Q_ARG(int, 0));
            else
                qWarning("The ROI is written while the camera records: no central window stops it");
        }
        VeskOperateCameraThread::addOperateCamera(
            VeskOperateCameraThread::OPERATE_STOP_GRABBING, m_lCameraID);
        // The size is written only after this wait, because the nodes are locked until the stream
        // has ended.
        VeskOperateCameraThread::waitForEnding(true);
    }

    int x = 0, y = 0, w = 0, h = 0;
    {
        // The numbers are copied out under the locks, and the locks are released before the camera
        // is written, so they are not held during those calls or the re-reading of the rows.
        RowsLock lockDraw(draw), lockCamera(camera);
        if (flags & ApplyDrawn) {
            x = toInt(draw.value[0]->m_nValue);
            y = toInt(draw.value[1]->m_nValue);
            w = toInt(draw.value[2]->m_nValue);
            h = toInt(draw.value[3]->m_nValue);
        } else {
            // The size limit is taken to be what the offset leaves over, so both are added: a
            // limit of 1820 at offset 100 gives the full 1920. A negative offset counts as 0, and
            // x and y stay 0.
            w = toInt(camera.value[2]->m_nMaxValue + std::max<qint64>(0, camera.value[0]->m_nValue));
            h = toInt(camera.value[3]->m_nMaxValue + std::max<qint64>(0, camera.value[1]->m_nValue));
        }
    }
    // The offset is written again after the size: a first write beyond the
    // old limits is taken once the size has made room.
    const struct {
        const QString& node;
        int value;
    } writes[] = { { n.camera[0], x }, { n.camera[2], w }, { n.camera[0], x }, { n.camera[1], y },
        { n.camera[3], h }, { n.camera[1], y } };
    const bool restoring = !(flags & ApplyDrawn);
    // The order serves both directions. When the rectangle grows from offset 400 and width 800 to
    // the full 1920, the offset must drop to 0 before the width fits. When it shrinks back, offset
    // 400 fits only after the width is 800, and the repeated write sets it.
    for (const auto& write : writes) {
        if (task->SetIntegerNodePropertyValue(write.node, write.value) || !restoring)
            continue;
        // A camera whose size limit does not shrink with the offset refuses
        // limit plus offset: its limit at offset 0 is the full extent.
        const bool size = &write.node == &n.camera[2] || &write.node == &n.camera[3];
        // The fallback is for the restored sizes alone. The limit is read at this point because
        // the offset of the same axis has already been written as 0. The size that was taken goes
        // back into w or h for the draw rows below.
        _VESKCC_INTVALUE_EX_T limits {};
        if (size && task->GetIntegerNodePropertyValue(write.node, &limits)
            && task->SetIntegerNodePropertyValue(write.node, limits.nMax))
            (&write.node == &n.camera[2] ? w : h) = toInt(limits.nMax);
    }

    // Only a stream that was stopped above is started again. A recording that was ended for the
    // write is not resumed.
    if (restart) {
        VeskOperateCameraThread::setConfig(config);
        VeskOperateCameraThread::addOperateCamera(
            VeskOperateCameraThread::OPERATE_START_GRABBING, m_lCameraID);
        VeskOperateCameraThread::waitForEnding(true);
    }
    VeskFeatureTree* tree = VeskFeaturePageAccess::existingFeatureTree(m_lCameraID);
    if (!tree)
        return false;
    tree->UpdateFeatures(1, n.camera[0], 9, false, false);
    tree->UpdateFeatures(1, n.camera[1], 9, false, false);
    // A camera whose size limits do not hang on the offsets still shows the
    // sizes it took.
    tree->UpdateFeatures(1, n.camera[2], 9, false, false);
    tree->UpdateFeatures(1, n.camera[3], 9, false, false);

    // When the maximum is restored during drawing, the draw rows must match the new image area:
    // offsets fixed at 0 and sizes limited to what was written. The view is then told, so that it
    // can follow the new rectangle.
    if (!(flags & ApplyDrawn) && active) {
        {
            RowsLock lockDraw(draw);
            for (int i = 0; i < 2; ++i)
                draw.value[i]->m_nValue = draw.value[i]->m_nMinValue = draw.value[i]->m_nMaxValue = 0;
            draw.value[2]->m_nValue = draw.value[2]->m_nMaxValue = w;
            draw.value[3]->m_nValue = draw.value[3]->m_nMaxValue = h;
        }
        refresh(draw, m_lCameraID);
        notifyDrawModeChange(kRequestNone, false);
    }
    return true;
}

bool VeskImgProcessingFeature::recoverROIAOIMax(bool roi)
{
    // With this flag alone the draw rows are neither loaded nor shown, and the last argument,
    // which matters only for loading, has no effect.
    return resetROIAOIValue(RestoreMaximum, roi, true);
}

bool VeskImgProcessingFeature::restoreMaximum(bool roi)
{
    const RegionNames& n = namesOf(roi);
    if (VeskPropertyTreeItem* button = getItemByNodeName(n.button)) {
        CTreeCustomDrawItemValue* value = drawValueOf(button);
        if (!value)
            return false;
        // Drawing is left before the maximum is written. The call toggles, so it is made only
        // while the button says that drawing is on. Once the mode is off, resetROIAOIValue skips
        // its update of the draw rows.
        if (value->m_bDrawing) {
            if (roi)
                setCustomROIDraw(kRequestReDraw);
            else
                setCustomAOIDraw(kRequestReDraw);
            value->m_bDrawing = false;
        }
    }
    VeskFeatureTree* tree = VeskFeaturePageAccess::featureTree(m_lCameraID);
    // The loading display is switched on before the write and off after it, whatever the write
    // returns. Without a tree only the display is skipped.
    if (tree)
        tree->ShowLoadingFeatures(true, true);
    const bool written = recoverROIAOIMax(roi);
    if (roi) {
        IVeskCameraViews* views = COMMONINTERFACE::cameraViews();
        if (IVeskRenderView* view = views ? views->view(m_lCameraID) : nullptr)
            view->OnCloseSubView();
    }
    if (tree)
        tree->ShowLoadingFeatures(false, true);
    return written;
}

// ---- drawing notices ----------------------------------------------------------------

void VeskImgProcessingFeature::notifyDrawModeChange(int request, bool valuesChanged)
{
    // The record lives on this stack frame, so a listener that needs it after its handler returns
    // has to copy it. The kind is taken from m_nCurrentDrawKind, which callers therefore set
    // first.
    _DRAW_MODE_CHANGE_INFO_ info;
    info.bAccepted = false;
    info.bUpdateOnly = valuesChanged;
    info.nDrawKind = m_nCurrentDrawKind;
    info.nRequest = request;
    info.lCameraID = m_lCameraID;
    info.pSender = this;
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_DRAW_MODE_CHANGED, &info);
}

void VeskImgProcessingFeature::onDrawModeChanged(const _DRAW_MODE_CHANGE_INFO_* info)
{
    if (!info || info->lCameraID != m_lCameraID)
        return;
    const COMMONINTERFACE::DrawingMode mode = COMMONINTERFACE::drawingMode();
    if (mode != COMMONINTERFACE::DrawingMode_None) {
        // While drawing is on, only the request to centre is answered. The reply is marked as a
        // change of values and carries request -1, so it does not set off another centring when it
        // arrives here.
        if (info->nDrawKind != -1 && info->nRequest == kRequestCentre) {
            setROIAOICenterValue(mode != COMMONINTERFACE::DrawingMode_AOI);
            notifyDrawModeChange(kRequestNone, true);
        }
        return;
    }
    // From here on the mode is off. A kind of -1 says that no rectangle was being drawn, so there
    // is nothing to finish.
    if (info->nDrawKind == -1)
        return;
    const bool roi = info->nDrawKind == COMMONINTERFACE::DrawingMode_ROI;
    VeskPropertyTreeItem* button = getItemByNodeName(namesOf(roi).button);
    if (!button)
        return;
    if (CTreeCustomDrawItemValue* value = drawValueOf(button))
        value->m_bDrawing = false;
    button->notifyViewUpdate(m_lCameraID, -1, false);
    // The kind is reset before the rows are, because writing the rectangle may take a while and
    // the page no longer counts as drawing.
    m_nCurrentDrawKind = -1;
    // A notice from this page itself needs no further work. One from elsewhere writes the drawn
    // rectangle if it was accepted and otherwise only brings the camera rows back. LoadFromCamera
    // is left out on purpose of the order: loading runs first and would overwrite the drawn values
    // before they are written.
    if (info->pSender != this)
        resetROIAOIValue(info->bAccepted ? (ApplyDrawn | ShowByMode) : ShowByMode, roi, true);
}
