/*
 * Carries the screening settings between the camera, the records and the pages. A load reads the
 * camera through its selectors into the records and then fills the widgets. A save goes the other
 * way in two halves: the GUI thread collects the widgets into the records and copies them into
 * m_savePlan, then a pool thread writes that plan and signals the end. An entry has to be selected
 * before the values under it are read or written, so a failed selection skips those values. Saving
 * is refused unless the last load completed for the same camera.
 */
#include "TestTemperatureWidget.h"

#include "AlarmFeature.h"
#include "DisplayFeature.h"
#include "ROIEditItemWidget.h"
#include "TempRegionGeometry.h"

#include <COMMONINTERFACE.h>
#include <CTreeEnumationItemValue.h>
#include <DisplayWindowParam.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QRenderWidget.h>
#include <QTaskManager.h>
#include <TempWindowDisplayTools.h>
#include <VeskFeaturePageAccess.h>
#include <VeskFeatureTree.h>
#include <VeskPropertyTreeItem.h>

#include <basekit/VeskClientStatus.h>
#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskRaceCheck.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMessageBox.h>
#include <viewpane/Viewpane.h>

#include <QDebug>
#include <QListWidgetItem>
#include <QtConcurrent>

#include <algorithm>
#include <functional>
#include <iterator>
#include <new>

// Reading the camera's screening settings, showing them, collecting the
// edits and writing them back.

namespace {

// Has to equal the group used by the selection and drawing code, which clears and replaces the
// shapes put up here.
constexpr int kShapeGroup = 0x1001;
// The number of rule rows collected from the alarm page. The camera's own entry count decides what
// is written: with six entries, rows 4 and 5 are written from their records without being
// collected from the page.
constexpr int kRuleRows = 4;
constexpr int kRefreshAll = 0;
constexpr int kRefreshFlags = 14;

// Choosing an entry of one of these selectors decides which region, point, alarm rule or display
// the following reads and writes refer to.
const QString kRegionSelector = QStringLiteral("TempRegionSelector");
const QString kPointSelector = QStringLiteral("TempRegionPointSelector");
const QString kAlarmSelector = QStringLiteral("TempRegionAlarmRuleSelector");
const QString kDisplaySelector = QStringLiteral("RegionDisplaySelector");
const QString kRuleSelector = QStringLiteral("MultiRegionAlarmRuleSelector");
const QString kLoadCommand = QStringLiteral("TempControlLoad");

// The task's camera half, or null; any thread (the registry locks itself).
QCameraTask* cameraTask(qint64 cameraId)
{
    // Null when there is no manager, no such task or no camera half. The methods here look the
    // task up again for each step and do not store it.
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(long(cameraId), false, false) : nullptr;
    return task ? task->_CameraTak() : nullptr;
}

QRenderWidget* cameraView(qint64 cameraId)
{
    auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(long(cameraId)));
    // A view that reports another camera number is treated as none, so records of one camera
    // cannot be filled from another.
    return view && qint64(view->GetCameraID()) == cameraId ? view : nullptr;
}

// A selector as the camera's feature tree knows it: its current entry and
// its entries in ascending order. GUI thread.
struct Selector {
    // Stays false when the feature is missing, is not an enumeration or has no valid value.
    // Callers test this flag, not the entry list, to learn whether the camera has the feature.
    bool found = false;
    qint64 current = 0;
    QList<qint64> entries;
};

Selector selectorOf(VeskFeatureTree* tree, const QString& name)
{
    Selector s;
    VeskPropertyTreeItem* item = tree ? tree->propertyItemByName(name) : nullptr;
    if (!item)
        return s;
    // Held until the return, so that the current value and the entry list are taken under the same
    // lock.
    VeskItemDataLocker lock(item);
    auto* value = dynamic_cast<CTreeEnumationItemValue*>(item->value());
    if (!value)
        return s;
    const QVariant current = value->value();
    if (!current.isValid())
        return s;
    s.found = true;
    s.current = current.toLongLong();
    s.entries = value->valueMap().keys();
    return s;
}

// Reads of the load. A failed boolean or float read leaves the field; a
// failed integer or enumeration read gives 0.
class Reader {
public:
    // The task is borrowed and used without a check, so a Reader may only be made after the task
    // was found.
    explicit Reader(QCameraTask* task)
        : m_task(task)
    {
    }
    bool select(const QString& selector, qint64 entry)
    {
        return m_task->SetEnumerationNodePropertyValue(selector, unsigned(entry));
    }
    void boolean(const QString& name, bool& field)
    {
        // The value goes into a local first, so a failed read cannot leave a half-made value in
        // the caller's field.
        bool v = false;
        if (m_task->GetBooleanNodePropertyValue(name, &v, nullptr, true))
            field = v;
    }
    // Returns the current value and, on request, hands out the whole record with its limits, which
    // the snapping needs later. After a failed read the result is 0 and the record is untouched.
    long long integer(const QString& name, _VESKCC_INTVALUE_EX_T* record = nullptr)
    {
        _VESKCC_INTVALUE_EX_T v {};
        if (!m_task->GetIntegerNodePropertyValue(name, &v, nullptr, true))
            return 0;
        if (record)
            *record = v;
        return v.nCurValue;
    }
    long long enumeration(const QString& name)
    {
        _VESKCC_ENUMVALUE_T v {};
        // A failure cannot be told from a real 0 by the result alone.
        return m_task->GetEnumerationNodePropertyValue(name, &v, nullptr, true) ? v.nCurValue : 0;
    }
    void floating(const QString& name, _VESKCC_FLOATVALUE_T& field)
    {
        _VESKCC_FLOATVALUE_T v {};
        if (m_task->GetFloatNodePropertyValue(name, &v, nullptr, true))
            field = v;
    }

private:
    QCameraTask* m_task;
};

// Writes of the save job: a failed one is noted (the first one is shown)
// and the walk goes on.
class Writer {
public:
    using Note = std::function<void(const QString&, int)>;
    // The task must not be null. The note function runs on the thread that does the writing.
    Writer(QCameraTask* task, Note note)
        : m_task(task)
        , m_note(std::move(note))
    {
    }
    // Callers use the result to skip the values under an entry that could not be selected;
    // otherwise they would land in whichever entry was selected before.
    bool select(const QString& selector, qint64 entry)
    {
        int code = 0;
        return done(
            selector, m_task->SetEnumerationNodePropertyValue(selector, unsigned(entry), &code), code);
    }
    bool boolean(const QString& name, bool value)
    {
        int code = 0;
        return done(name, m_task->SetBooleanNodePropertyValue(name, value, &code), code);
    }
    bool integer(const QString& name, long long value)
    {
        int code = 0;
        return done(name, m_task->SetIntegerNodePropertyValue(name, value, &code), code);
    }
    bool enumeration(const QString& name, long long value)
    {
        int code = 0;
        return done(name, m_task->SetEnumerationNodePropertyValue(name, unsigned(value), &code), code);
    }
    bool floating(const QString& name, float value)
    {
        int code = 0;
        return done(name, m_task->SetFloatNodePropertyValue(name, value, &code), code);
    }
    bool command(const QString& name)
    {
        int code = 0;
        return done(name, m_task->SetCommandNodePropertyValue(name, &code), code);
    }

private:
    bool done(const QString& name, bool ok, int code)
    {
        if (!ok)
            m_note(name, code ? code : int(VESK_CLIENT_OPERATION_FAILED));
        return ok;
    }
    QCameraTask* m_task;
    Note m_note;
};

} // namespace

// Order matters here: the camera number comes first because the reads look everything up by it,
// and the records and the image size must be in place before RefreshParam shows them.
void TestTemperatureWidget::BeforeStartWindows(qint64 lCameraID)
{
    {
        // The image job shares this image, hence the lock. Its scope ends before OnSigUpdateImage
        // is called, so the mutex is free again by then.
        QMutexLocker lock(&m_mutexImage);
        m_imgCurrent = QImage();
    }
    m_lCameraID = lCameraID;
    // Zero means "no frame known". If the camera gives no frame information below, this keeps
    // RefreshParam from drawing shapes and the image job from starting.
    m_nFrameWidth = 0;
    m_nFrameHeight = 0;
    OnSigUpdateImage();

    GetROIAndSingleAlarmAndOSD();
    GetMultiAlarmParamByCamera();
    GetDisplayWindowParamByClient();

    QCameraTask* camera = cameraTask(m_lCameraID);
    _LUMO_FRAME_INFO_ info {};
    if (camera && camera->GetFrameInfo(info)) {
        m_nFrameWidth = int(info.nWidth);
        m_nFrameHeight = int(info.nHeight);
        // The shapes are scaled with the image size, so it takes the frame's size before
        // RefreshParam runs, without waiting for the first still image.
        m_nImageWidth = m_nFrameWidth;
        m_nImageHeight = m_nFrameHeight;
    }
    // The dialog serves every camera: what it shows is always what was just
    // read, with or without a frame, never what the camera before left.
    RefreshTextsForLoad();
    RefreshParam();
    if (m_pRegionList)
        m_pRegionList->setCurrentRow(-1);
    // The pointer may lead into the records of the camera bound before, so it is dropped along
    // with the selection.
    m_pCurrentRegion = nullptr;
    if (m_nFrameWidth > 0)
        StartImageJob();
}

void TestTemperatureWidget::GetROIAndSingleAlarmAndOSD()
{
    // Withdrawn first and granted again on the last line: after an early return the number stays
    // -1, and StartSave refuses to write.
    m_lReadCameraID = -1;
    QCameraTask* task = cameraTask(m_lCameraID);
    VeskFeatureTree* tree = VeskFeaturePageAccess::existingFeatureTree(long(m_lCameraID));
    const Selector regions = selectorOf(tree, kRegionSelector);
    // Records live in the camera's view only.
    if (!task || !regions.found || !cameraView(m_lCameraID))
        return;
    // The point selector's entry count is the upper limit for a region's points. With 10 entries,
    // a reported count of 12 is cut to 10, and a failed read gives 0.
    const int pointEntries = selectorOf(tree, kPointSelector).entries.size();
    Reader read(task);
    for (qint64 v : regions.entries) {
        // Only the 22 slots have rows.
        const int kind = TempRegionGeometry::SlotKind(int(v));
        if (v < 0 || v >= TempRegionGeometry::kSlots || kind < 0)
            continue;
        if (!read.select(kRegionSelector, v))
            continue;
        // Records outlive a load. A boolean or float whose read fails therefore keeps what the
        // record held before.
        TempRegionRowParam* p = GetRowTempParam(int(v));
        if (!p)
            continue;
        p->nRegionID = int(v);
        p->nROIType = kind;
        read.boolean(QStringLiteral("TempRegionEnable"), p->bEnable);
        const long long count
            = std::clamp<long long>(read.integer(QStringLiteral("TempRegionPointNum")), 0, pointEntries);
        // Emptied before the points are appended, or each load would lengthen the list.
        p->listPoint.clear();
        if (kind == ROI_ACTION_CIRCLE) {
            // A circle is its centre and radius, whatever point count the
            // camera keeps beside them.
            const long long x
                = read.integer(QStringLiteral("TempRegionCenterPointPositionX"), &m_stPointXRange);
            // Besides the value, these reads fill the range records that AdaptivePoint and
            // AdaptiveRadius use when a save is prepared.
            const long long y
                = read.integer(QStringLiteral("TempRegionCenterPointPositionY"), &m_stPointYRange);
            p->nRadius = int(read.integer(QStringLiteral("TempRegionRadius"), &m_stRadiusRange));
            p->listPoint.append(QPoint(int(x), int(y)));
        } else {
            // A region other than a circle is nothing without points, so the walk goes on to the
            // next one and reads neither its alarm nor its display settings.
            if (count < 1)
                continue;
            for (long long i = 0; i < count; ++i) {
                // A point that cannot be selected is left out, because the position read would
                // belong to the point selected before.
                if (!read.select(kPointSelector, i))
                    continue;
                const long long x
                    = read.integer(QStringLiteral("TempRegionPointPositionX"), &m_stPointXRange);
                const long long y
                    = read.integer(QStringLiteral("TempRegionPointPositionY"), &m_stPointYRange);
                p->listPoint.append(QPoint(int(x), int(y)));
            }
        }
        // The alarm rule of a region has the region's own number, and so has its display entry
        // below.
        if (!read.select(kAlarmSelector, v))
            continue;
        read.boolean(QStringLiteral("TempRegionAlarmRuleEnable"), p->bAlarm);
        p->nAlarmSource = int(read.enumeration(QStringLiteral("TempRegionAlarmRuleSource")));
        p->nAlarmCondition = int(read.enumeration(QStringLiteral("TempRegionAlarmRuleCondition")));
        read.floating(QStringLiteral("TempRegionAlarmReferenceValue"), p->stAlarmReference);
        read.floating(QStringLiteral("TempRegionAlarmRecoveryABSValue"), p->stAlarmRecovery);
        // Display settings are read for enabled regions only, as the save writes them for enabled
        // regions only.
        if (!p->bEnable || !read.select(kDisplaySelector, v))
            continue;
        // Maximum and minimum are not read for a point region; the save leaves them out in the
        // same case.
        if (kind != ROI_ACTION_POINT) {
            read.boolean(QStringLiteral("RegionDisplayMaxTempEnable"), p->bMaxTemp);
            read.boolean(QStringLiteral("RegionDisplayMinTempEnable"), p->bMinTemp);
        }
        read.boolean(QStringLiteral("RegionDisplayAvgTempEnable"), p->bAvgTemp);
    }
    read.boolean(QStringLiteral("LegendDisplayEnable"), m_bLegendDisplay);
    m_nOSDProcessor = int(read.enumeration(QStringLiteral("OverScreenDisplayProcessor")));
    // The loop has moved the selector through the regions; it goes back to the entry the feature
    // tree showed before.
    read.select(kRegionSelector, regions.current);
    if (m_stPointXRange.nCurValue < 0) {
        read.integer(QStringLiteral("TempRegionPointPositionX"), &m_stPointXRange);
        read.integer(QStringLiteral("TempRegionPointPositionY"), &m_stPointYRange);
    }
    if (m_stRadiusRange.nCurValue < 0)
        m_stRadiusRange = m_stPointXRange;
    // Set last, so that it vouches for a walk that reached its end for this camera.
    m_lReadCameraID = m_lCameraID;
}

void TestTemperatureWidget::GetMultiAlarmParamByCamera()
{
    // The rule records belong to the dialog and serve one camera after another. Without the reset,
    // a camera that has no rules would show those of the camera before.
    for (MultiAlarmRowParam* rule : qAsConst(m_mapMultiAlarm))
        rule->ResetDefaultValue();
    QCameraTask* task = cameraTask(m_lCameraID);
    const Selector rules
        = selectorOf(VeskFeaturePageAccess::existingFeatureTree(long(m_lCameraID)), kRuleSelector);
    if (!task || !rules.found)
        return;
    Reader read(task);
    int row = -1;
    for (qint64 entry : rules.entries) {
        // Counted before the selection is tried, so a row always stands for the same position in
        // the entry list. If the second of three entries fails, the third still goes to row 2.
        ++row;
        if (!read.select(kRuleSelector, entry))
            continue;
        MultiAlarmRowParam* r = GetRowMultiAlarmParam(row);
        if (!r)
            continue;
        r->nRuleID = int(entry);
        read.boolean(QStringLiteral("MultiRegionAlarmRuleEnable"), r->bEnable);
        // The camera counts these regions from 1 and the records from 0: the camera's 1 becomes
        // region 0, and a 0, also the result of a failed read, becomes -1. The save adds the 1
        // again.
        r->nRegionOne = int(read.enumeration(QStringLiteral("MultiRegionIndexOne"))) - 1;
        r->nRegionTwo = int(read.enumeration(QStringLiteral("MultiRegionIndexTwo"))) - 1;
        r->nAlarmSource = int(read.enumeration(QStringLiteral("MultiRegionAlarmRuleSource")));
        r->nAlarmCondition = int(read.enumeration(QStringLiteral("MultiRegionAlarmRuleCondition")));
        read.floating(QStringLiteral("MultiRegionAlarmRuleReferenceValue"), r->stAlarmReference);
    }
    read.select(kRuleSelector, rules.current);
}

void TestTemperatureWidget::GetDisplayWindowParamByClient()
{
    // Without its own view the camera has no windows: never the last camera's.
    QRenderWidget* view = cameraView(m_lCameraID);
    // Borrowed from the view; the dialog reads and changes it but does not own it.
    m_pDisplayWindows = view ? view->GetDisplayWindowParam() : nullptr;
}

// Fills the list, the image and the pages from the records and reads nothing from the camera.
// Without a view the map is empty, and then the rows are hidden and show default values.
void TestTemperatureWidget::RefreshParam()
{
    if (!m_pRegionList || !m_pAlarmFeature || !m_pDisplayFeature)
        return;
    const QMap<int, TempRegionRowParam*>& regions = GetTempRegionParamMap();
    // Every row follows its own record; a slot without one is not in use.
    TempRegionRowParam unused;
    TempRegionGeometry::Shapes shapes;
    for (int row = 0; row < TempRegionGeometry::kSlots; ++row) {
        ROIEditItemWidget* widget = RowWidget(row);
        if (!widget)
            return;
        TempRegionRowParam* p = regions.value(row, nullptr);
        if (!p) {
            // Made new for each row, so that nothing set through the pointer for one row is
            // carried into the next.
            unused = TempRegionRowParam();
            p = &unused;
        }
        // Row visibility is the list's form of the enable flag; SaveParam turns it back into the
        // flag.
        m_pRegionList->setRowHidden(row, !p->bEnable);
        widget->SetTempCheckState(p->bMaxTemp, p->bMinTemp, p->bAvgTemp);
        m_pAlarmFeature->SetSingleAlarmParam(row, p);
        m_pDisplayFeature->SetROIChooseEnable(row, p->bEnable);
        // Shapes need the camera's frame size. Without a frame the lists stay empty, and setting
        // them below clears what was drawn.
        if (p->bEnable && m_nFrameWidth > 0)
            TempRegionGeometry::AppendShape(
                *p, TempRegionGeometry::SlotKind(row), m_nImageWidth, m_nImageHeight, shapes);
    }
    if (m_pViewpane) {
        m_pViewpane->SetPoints(shapes.points, true, kShapeGroup);
        m_pViewpane->SetLines(shapes.lines, true, kShapeGroup);
        m_pViewpane->SetPolygons(shapes.polygons, true, kShapeGroup);
        m_pViewpane->SetCircles(shapes.circles, true, kShapeGroup);
        m_pViewpane->SetAdjustShapeAvailable(false, DrawZoomShape(0));
    }
    m_pAlarmFeature->Reset();
    // The region choices are renewed before the rules are set, since a rule names regions by
    // number.
    m_pAlarmFeature->UpdateMultiAlarmROIOption();
    for (auto it = m_mapMultiAlarm.constBegin(); it != m_mapMultiAlarm.constEnd(); ++it)
        m_pAlarmFeature->SetMultiAlarmParam(it.key(), it.value());
    m_pDisplayFeature->UpdateROIOption();
    m_pDisplayFeature->SetOtherParam(m_bLegendDisplay, m_nOSDProcessor);
    // May be null when the camera has no view; the call is made all the same, so the page does not
    // go on with the windows of another camera.
    m_pDisplayFeature->SetDisplayWindowParam(m_pDisplayWindows);
}

// The reverse of RefreshParam: widgets into records, with nothing sent to the camera. It has to
// run on the GUI thread and before BuildSavePlan, which copies these records.
void TestTemperatureWidget::SaveParam()
{
    if (!m_pRegionList || !m_pAlarmFeature || !m_pDisplayFeature)
        return;
    // Rows pair with records by key: row r is region r.
    for (int row = 0; row < TempRegionGeometry::kSlots; ++row) {
        ROIEditItemWidget* widget = RowWidget(row);
        TempRegionRowParam* p = GetRowTempParam(row);
        if (!widget || !p)
            return;
        // A row hidden by a deletion, or never added, makes its region disabled here.
        p->bEnable = !m_pRegionList->isRowHidden(row);
        widget->GetTempCheckState(p->bMaxTemp, p->bMinTemp, p->bAvgTemp);
        m_pAlarmFeature->GetSingleAlarmParam(row, p);
    }
    for (int row = 0; row < kRuleRows; ++row)
        m_pAlarmFeature->GetMultiAlarmParam(row, GetRowMultiAlarmParam(row));
    m_pDisplayFeature->GetOtherParam(m_bLegendDisplay, m_nOSDProcessor);
    // Written straight into the view's own display record, not into the plan: these settings are
    // not among the values the save job sends.
    if (m_pDisplayWindows)
        m_pDisplayFeature->GetDisplayWindowParam(m_pDisplayWindows);
}

// Copies by value what the job will write. After this the user may edit and the view may go
// without changing a save that is under way.
void TestTemperatureWidget::BuildSavePlan()
{
    SavePlan plan;
    plan.cameraId = m_lCameraID;
    VeskFeatureTree* tree = VeskFeaturePageAccess::existingFeatureTree(long(m_lCameraID));
    const Selector regions = selectorOf(tree, kRegionSelector);
    plan.regionSelector = regions.found;
    plan.regionKeep = regions.current;
    plan.regionEntries = regions.entries;
    for (qint64 v : regions.entries) {
        // Entries beyond the slots stay in the entry list but get no copy, and the writing loop
        // passes over entries without one.
        if (v < 0 || v >= TempRegionGeometry::kSlots)
            continue;
        TempRegionRowParam* p = GetRowTempParam(int(v));
        if (!p)
            continue;
        // The kind is the slot's; a circle's radius is snapped in the
        // record itself, the positions only in what is written.
        p->nROIType = TempRegionGeometry::SlotKind(int(v));
        // A circle without a centre is not snapped, so the -1 of an empty circle is not turned
        // into a radius.
        if (p->nROIType == ROI_ACTION_CIRCLE && !p->listPoint.isEmpty())
            AdaptiveRadius(p->nRadius);
        TempRegionRowParam copy = *p;
        for (QPoint& pt : copy.listPoint)
            AdaptivePoint(pt);
        plan.regions.insert(v, copy);
    }
    const Selector rules = selectorOf(tree, kRuleSelector);
    plan.ruleSelector = rules.found;
    plan.ruleKeep = rules.current;
    plan.ruleEntries = rules.entries;
    for (int row = 0; row < rules.entries.size(); ++row) {
        if (MultiAlarmRowParam* r = GetRowMultiAlarmParam(row))
            plan.rules.insert(row, *r);
    }
    plan.legend = m_bLegendDisplay;
    plan.osd = m_nOSDProcessor;
    // Assigned in one step at the end. If anything before this throws, the plan stays the empty
    // one set by StartSave.
    m_savePlan = plan;
}

// Keeps the first failure and drops the later ones, which may only follow from it. During a save
// this runs on the job's thread, which holds the plan at that time.
void TestTemperatureWidget::NoteSaveFailure(const QString& feature, int status)
{
    if (!m_savePlan.failedFeature.isEmpty())
        return;
    m_savePlan.failedFeature = feature;
    m_savePlan.failedStatus = status;
    // The status is logged as eight hexadecimal digits: 5 appears as 0x00000005.
    qWarning().noquote() << QStringLiteral("Temperature screening: writing %1 failed (0x%2), [CameraID:%3]")
                                .arg(feature)
                                .arg(unsigned(status), 8, 16, QLatin1Char('0'))
                                .arg(m_savePlan.cameraId);
}

void TestTemperatureWidget::SetROIAndSingleAlarmAndOSD()
{
    // A reference to the member, not a copy. NoteSaveFailure changes the same plan meanwhile, but
    // only its two failure fields.
    const SavePlan& plan = m_savePlan;
    QCameraTask* task = cameraTask(plan.cameraId);
    // A camera without the region selector counts as a failed save. An empty plan, made when
    // collecting failed, ends here too, since its selector flag is false.
    if (!task || !plan.regionSelector) {
        NoteSaveFailure(kRegionSelector, int(VESK_CLIENT_MISSING_OBJECT));
        return;
    }
    Writer write(task, [this](const QString& name, int status) { NoteSaveFailure(name, status); });
    for (qint64 v : plan.regionEntries) {
        auto it = plan.regions.constFind(v);
        // Without a copy or a successful selection nothing is written for this entry, so no values
        // reach the region selected before.
        if (it == plan.regions.constEnd() || !write.select(kRegionSelector, v))
            continue;
        const TempRegionRowParam& p = it.value();
        write.boolean(QStringLiteral("TempRegionEnable"), p.bEnable);
        // With no positions the shape is left out, and the camera keeps the one it has; the enable
        // flag above is written in any case.
        if (!p.listPoint.isEmpty()) {
            if (p.nROIType == ROI_ACTION_CIRCLE) {
                const QPoint centre = p.listPoint.first();
                write.integer(QStringLiteral("TempRegionCenterPointPositionX"), centre.x());
                write.integer(QStringLiteral("TempRegionCenterPointPositionY"), centre.y());
                write.integer(QStringLiteral("TempRegionRadius"), p.nRadius);
            } else {
                // The count goes first, then each point under its own selector entry. A line
                // writes 2 and then the entries 0 and 1.
                write.integer(QStringLiteral("TempRegionPointNum"), p.listPoint.size());
                for (int i = 0; i < p.listPoint.size(); ++i) {
                    if (!write.select(kPointSelector, i))
                        continue;
                    const QPoint pt = p.listPoint.at(i);
                    // The plain form of the log call: no stream and no
                    // pattern parse for each of these lines.
                    write.integer(QStringLiteral("TempRegionPointPositionX"), pt.x());
                    qDebug("RegionPointPositionX : %d", pt.x());
                    write.integer(QStringLiteral("TempRegionPointPositionY"), pt.y());
                    qDebug("RegionPointPositionY : %d", pt.y());
                }
            }
        }
        // A disabled region gets its flag and its shape, but its alarm and display settings on the
        // camera are not touched.
        if (!p.bEnable)
            continue;
        if (write.select(kAlarmSelector, v)) {
            write.boolean(QStringLiteral("TempRegionAlarmRuleEnable"), p.bAlarm);
            write.enumeration(QStringLiteral("TempRegionAlarmRuleSource"), p.nAlarmSource);
            write.enumeration(QStringLiteral("TempRegionAlarmRuleCondition"), p.nAlarmCondition);
            write.floating(QStringLiteral("TempRegionAlarmReferenceValue"), p.stAlarmReference.fCurValue);
            write.floating(QStringLiteral("TempRegionAlarmRecoveryABSValue"), p.stAlarmRecovery.fCurValue);
        }
        // Independent of the alarm block: if the alarm rule cannot be selected, the display
        // settings are still written.
        if (write.select(kDisplaySelector, v)) {
            write.boolean(QStringLiteral("RegionDisplayEnable"), true);
            if (p.nROIType != ROI_ACTION_POINT) {
                write.boolean(QStringLiteral("RegionDisplayMaxTempEnable"), p.bMaxTemp);
                write.boolean(QStringLiteral("RegionDisplayMinTempEnable"), p.bMinTemp);
            }
            write.boolean(QStringLiteral("RegionDisplayAvgTempEnable"), p.bAvgTemp);
            // There is no separate setting for showing the alarm; it follows the region's alarm
            // switch.
            write.boolean(QStringLiteral("RegionDisplayAlarmEnable"), p.bAlarm);
        }
    }
    // Puts the selector back to the entry noted in the plan. The two values after it belong to the
    // camera as a whole and not to a region.
    write.select(kRegionSelector, plan.regionKeep);
    write.boolean(QStringLiteral("LegendDisplayEnable"), plan.legend);
    write.enumeration(QStringLiteral("OverScreenDisplayProcessor"), plan.osd);
}

void TestTemperatureWidget::SetMultiAlarmParamToCamera()
{
    const SavePlan& plan = m_savePlan;
    QCameraTask* task = cameraTask(plan.cameraId);
    if (!task) {
        NoteSaveFailure(kRuleSelector, int(VESK_CLIENT_MISSING_OBJECT));
        return;
    }
    // A camera without multi-region rules has none to write, as the load
    // read none: its regions are saved all the same.
    if (!plan.ruleSelector)
        return;
    Writer write(task, [this](const QString& name, int status) { NoteSaveFailure(name, status); });
    // Rules are paired by position: row 0 goes to the first entry of the selector, whatever that
    // entry's number is.
    for (int row = 0; row < plan.ruleEntries.size(); ++row) {
        auto it = plan.rules.constFind(row);
        if (it == plan.rules.constEnd() || !write.select(kRuleSelector, plan.ruleEntries.at(row)))
            continue;
        const MultiAlarmRowParam& r = it.value();
        write.boolean(QStringLiteral("MultiRegionAlarmRuleEnable"), r.bEnable);
        // Undoes the shift made by the load: region 0 is written as 1, and -1, no region, as 0.
        write.enumeration(QStringLiteral("MultiRegionIndexOne"), r.nRegionOne + 1);
        write.enumeration(QStringLiteral("MultiRegionIndexTwo"), r.nRegionTwo + 1);
        write.enumeration(QStringLiteral("MultiRegionAlarmRuleSource"), r.nAlarmSource);
        write.enumeration(QStringLiteral("MultiRegionAlarmRuleCondition"), r.nAlarmCondition);
        write.floating(QStringLiteral("MultiRegionAlarmRuleReferenceValue"), r.stAlarmReference.fCurValue);
    }
    write.select(kRuleSelector, plan.ruleKeep);
}

// The body of the save job, on a pool thread. It works from the plan and the camera task alone. A
// failed write does not end it: the remaining steps run and the first failure is reported by
// OnEndSaveResult.
void TestTemperatureWidget::ExecSaveResultProc(bool bClose)
{
    if (SaveJobHookFn hook = s_saveJobHook.load())
        hook();
    VeskRaceCheck::takeOver(&m_savePlan);
    SetROIAndSingleAlarmAndOSD();
    SetMultiAlarmParamToCamera();
    // The camera takes over what was written, through its task: the feature
    // tree's writer shows its busy indicator, a widget of the GUI thread.
    if (QCameraTask* task = cameraTask(m_savePlan.cameraId)) {
        Writer write(task, [this](const QString& name, int status) { NoteSaveFailure(name, status); });
        write.command(kLoadCommand);
    } else {
        NoteSaveFailure(kLoadCommand, int(VESK_CLIENT_MISSING_OBJECT));
    }
    // Given back before the signal, because the slot on the GUI thread takes the plan over as soon
    // as it runs. The job must not touch the plan after this.
    VeskRaceCheck::handOver(&m_savePlan);
    emit SigEndSaveResult(bClose);
}

// Starts a save and returns at once. False also comes back, without a message, while another save
// is running, because both would use the same plan.
bool TestTemperatureWidget::StartSave(bool bClose)
{
    if (m_futureSave.isRunning())
        return false;
    if (m_lReadCameraID != m_lCameraID || m_lCameraID < 0) {
        // Nothing read, nothing to write: the widgets hold no camera's state.
        const QString detail = VeskInterface::GenerateErrorDesc(int(VESK_CLIENT_MISSING_OBJECT))
            + QStringLiteral("\r\n") + VeskInterface::IntCode2DisplayCode(VESK_CLIENT_MISSING_OBJECT);
        CustomMessageBox::warning(this, detail, tr("Prompt"), CustomMainWindow::OKBtn,
            tr("The camera's screening settings have not been read, so nothing was written."));
        return false;
    }
    if (bClose) {
        // The still-image job may be saving a frame: the box is up while
        // "OK" waits for it.
        CustomLoadingDialog::showLoading(tr("Waiting......"), 0);
        // Stopped before the plan is made, so "OK" does not write while a frame is still being
        // saved. "Apply Param" leaves the image job running.
        StopImageJob();
    }
    // The job is started before the edits are collected, so that its thread
    // is awake by the time they are; it waits for the plan, which is given
    // once whole, or empty (nothing to write to) if making it failed.
    m_savePlan = SavePlan();
    m_futureSave = QtConcurrent::run([this, bClose] {
        // Takes exactly the one permit given for this save, so the count is back at zero for the
        // next one.
        m_savePlanReady.acquire();
        ExecSaveResultProc(bClose);
    });
    {
        struct Give {
            SavePlan& plan;
            QSemaphore& ready;
            // Runs at the end of the block, also when collecting throws. Without the release the
            // job would wait for ever, and so would whatever waits for the job, such as hiding the
            // dialog.
            ~Give()
            {
                VeskRaceCheck::handOver(&plan);
                ready.release();
            }
        } give { m_savePlan, m_savePlanReady };
        // Widgets into records first, then records into the plan; the other way round the plan
        // would hold the values from before the edits.
        SaveParam();
        BuildSavePlan();
    }
    // For "Apply Param" the box goes up while the job already writes, so that
    // its showing does not hold back the first write. This thread does not
    // return to its event loop in between: no input reaches the dialog
    // before the box, and the end of the save, queued to this thread, comes
    // after it.
    if (!bClose)
        CustomLoadingDialog::showLoading(tr("Waiting......"), 0);
    return true;
}

void TestTemperatureWidget::OnSingleSetParam()
{
    StartSave(false);
}

void TestTemperatureWidget::cOnOKClicked()
{
    // The base class is not called here: the dialog closes in OnEndSaveResult, and only once the
    // writes have succeeded.
    StartSave(true);
}

// The end of a save on the GUI thread. It takes the plan back from the job, then either reports
// the first failure or, for "OK", closes the dialog.
void TestTemperatureWidget::OnEndSaveResult(bool bClose)
{
    VeskRaceCheck::takeOver(&m_savePlan);
    // Looked up by the plan's camera number, the one that was written.
    if (QRenderWidget* view = cameraView(m_savePlan.cameraId))
        view->ClearTempCurveData();
    if (m_pDisplayWindows)
        TempWindowDisplayTools::updateLabelInfo(m_pDisplayWindows, GetTempRegionParamMap());
    // The busy box goes before a message can appear, so that the message is not shown beneath it.
    CustomLoadingDialog::hideLoading(0);
    const QString failed = m_savePlan.failedFeature;
    if (!failed.isEmpty()) {
        // The dialog stays open with the edits, so that the user can try again.
        const unsigned status = unsigned(m_savePlan.failedStatus);
        const QString detail = VeskInterface::GenerateErrorDesc(int(status)) + QStringLiteral("\r\n")
            + VeskInterface::IntCode2DisplayCode(status);
        CustomMessageBox::warning(
            this, detail, tr("Prompt"), CustomMainWindow::OKBtn, tr("Failed to write %1.").arg(failed));
        // "OK" stopped the still-image job before the save. As the dialog stays open after a
        // failure, the job is started again, provided the dialog is still visible and a frame size
        // is known.
        if (bClose && isVisible() && m_nFrameWidth > 0)
            StartImageJob();
    } else if (bClose) {
        // The base class's handling is what closes the dialog; the override in this class would
        // start another save.
        CustomMainWindow::cOnOKClicked();
    }
    // Done after a failure as well, since part of the values may have reached the camera and the
    // tree should show what it holds now.
    if (VeskFeatureTree* tree = VeskFeaturePageAccess::existingFeatureTree(long(m_savePlan.cameraId)))
        tree->UpdateFeatures(kRefreshAll, QString(), kRefreshFlags, false, false);
}

void TestTemperatureWidget::AdaptivePoint(QPoint& pt)
{
    // Each axis has its own range record, filled by the last load. BuildSavePlan passes copies of
    // the points, so the records keep the positions as drawn.
    pt.setX(TempRegionGeometry::SnapInt(pt.x(), m_stPointXRange));
    pt.setY(TempRegionGeometry::SnapInt(pt.y(), m_stPointYRange));
}

void TestTemperatureWidget::AdaptiveRadius(int& nRadius)
{
    // Changes the caller's value in place; BuildSavePlan passes the record's own radius, so the
    // snapped value stays after the save.
    nRadius = TempRegionGeometry::SnapInt(nRadius, m_stRadiusRange);
}

// Looks the rule up by row number in the dialog's own map and adds a default one if there is none.
// The result is null only when memory runs out.
MultiAlarmRowParam* TestTemperatureWidget::GetRowMultiAlarmParam(int nRow)
{
    auto it = m_mapMultiAlarm.find(nRow);
    if (it != m_mapMultiAlarm.end() && it.value())
        return it.value();
    auto* rule = new (std::nothrow) MultiAlarmRowParam;
    if (rule)
        m_mapMultiAlarm.insert(nRow, rule);
    return rule;
}

// Goes by position in the map and makes nothing. With rules for the rows 0 and 2, position 1 gives
// the rule of row 2.
MultiAlarmRowParam* TestTemperatureWidget::GetRowMultiAlarmParamByRow(int nRow)
{
    if (nRow < 0 || nRow >= m_mapMultiAlarm.size())
        return nullptr;
    return *std::next(m_mapMultiAlarm.constBegin(), nRow);
}
