/*
 * Ties together the rows of the region list, the region records held by the camera's view and the
 * shapes drawn on the still image. Row number, region number and record key are one value, so a
 * row leads straight to its record and to the slot that fixes its kind. Selecting a row makes its
 * record the current one, and a finished drawing is then stored in that record in camera
 * coordinates. Adding and deleting show or hide a row; the record's enable flag follows when a
 * save collects the edits. Drawing needs the image size that a load has set.
 */
#include "TestTemperatureWidget.h"

#include "AlarmFeature.h"
#include "DisplayFeature.h"
#include "ROIEditItemWidget.h"
#include "TempRegionGeometry.h"

#include <COMMONINTERFACE.h>
#include <QRenderWidget.h>
#include <VeskFeaturePageAccess.h>
#include <VeskFeatureTree.h>
#include <VeskGuiThread.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <viewpane/Viewpane.h>

#include <QListWidgetItem>

#include <iterator>
#include <new>

// The region list, region selection and drawing on the still image.

namespace {

// The shape calls of this tool pass this group. The settings code defines the same number, and the
// two have to stay equal, or the shapes put up by a load would not be cleared by a selection here.
constexpr int kShapeGroup = 0x1001;
// Hiding the tool reports this instead of a shape index.
constexpr int kHideShapes = 0x1002;
// The item data under this role holds the row's kind; AddROIEditItem compares it with the user
// data of the clicked shape button.
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kRowWidth = 228;
constexpr int kRowHeight = 68;
constexpr int kSelectorUpdateFlags = 14;
constexpr int kUpdateInvalidated = 1;

const QString kEditNormal = QStringLiteral(":/Vesk/Temperature/icon_rename_normal.png");
const QString kEditActive = QStringLiteral(":/Vesk/Temperature/icon_rename_click.png");

// The view of exactly this camera; the placeholder view of cameras without
// one never lends its records to a camera.
QRenderWidget* cameraView(qint64 cameraId)
{
    auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(long(cameraId)));
    // The comparison is made with the 64-bit number that was asked for. Null means "no records" to
    // the callers, who then neither read nor make any.
    return view && qint64(view->GetCameraID()) == cameraId ? view : nullptr;
}

} // namespace

// Makes one hidden row for each slot, in slot order. Rows are later shown and hidden but not
// moved, which is what lets a row number serve as the region number.
bool TestTemperatureWidget::InitROIListWidget()
{
    for (int row = 0; row < TempRegionGeometry::kSlots; ++row) {
        const auto kind = ROIActionType(TempRegionGeometry::SlotKind(row));
        auto* item = new (std::nothrow) QListWidgetItem;
        if (!item)
            return false;
        item->setSizeHint(QSize(kRowWidth, kRowHeight));
        item->setData(kKindRole, int(kind));
        ROIEditItemWidget* widget = nullptr;
        try {
            widget = new ROIEditItemWidget(row, kind, this);
        } catch (const std::bad_alloc&) {
            // The item is not in the list yet, so nobody else would free it.
            delete item;
            return false;
        }
        if (!connect(widget, &ROIEditItemWidget::SigEditROI, this, &TestTemperatureWidget::EditROI)
            || !connect(
                widget, &ROIEditItemWidget::SigDeleteROI, this, &TestTemperatureWidget::DeleteROIEditItem)) {
            // Neither object has reached the list at this point; both are freed here before the
            // set-up is given up.
            delete item;
            delete widget;
            return false;
        }
        // The item has to be in the list first: hiding works by row number and the row widget is
        // attached to an item the list already holds.
        m_pRegionList->addItem(item);
        m_pRegionList->setRowHidden(row, true);
        m_pRegionList->setItemWidget(item, widget);
        // Appended once per pass, so the index in this vector equals the row, as RowWidget
        // expects.
        m_vecRowWidgets.append(widget);
    }
    return true;
}

ROIEditItemWidget* TestTemperatureWidget::RowWidget(int nRow) const
{
    // Null for a row out of range and, through the QPointer, for a row widget that has been
    // destroyed.
    if (!m_pRegionList || nRow < 0 || nRow >= m_vecRowWidgets.size() || !m_pRegionList->item(nRow))
        return nullptr;
    return m_vecRowWidgets.at(nRow);
}

// Takes the first hidden row whose kind matches the clicked button. If a kind has three rows and
// the first and third are shown, the second is used. Called other than by a button's signal, it
// does nothing, because the kind comes from the sender.
void TestTemperatureWidget::AddROIEditItem()
{
    auto* button = qobject_cast<CustomPushButton*>(sender());
    if (!button || !m_pRegionList)
        return;
    const int kind = button->cUserData().toInt();
    for (int row = 0; row < TempRegionGeometry::kSlots && row < m_pRegionList->count(); ++row) {
        QListWidgetItem* item = m_pRegionList->item(row);
        if (!item || !item->isHidden() || item->data(kKindRole).toInt() != kind)
            continue;
        m_pRegionList->setRowHidden(row, false);
        // The slot decides the kind, whatever the camera reported for it.
        if (TempRegionRowParam* region = GetRowTempParam(row)) {
            // The record may be left from an earlier use of the row: a deleted region keeps its
            // record, so its points are still there when the row is shown again.
            region->nRegionID = row;
            region->nROIType = TempRegionGeometry::SlotKind(row);
        }
        if (m_pAlarmFeature) {
            m_pAlarmFeature->SetSingleAlarmItemVisible(row, true);
            m_pAlarmFeature->UpdateMultiAlarmROIOption();
        }
        if (m_pDisplayFeature) {
            m_pDisplayFeature->SetROIChooseEnable(row, true);
            m_pDisplayFeature->UpdateROIOption();
        }
        // Selected last, when the record has its number and kind, since handling a selection reads
        // the record.
        m_pRegionList->setCurrentRow(row);
        return;
    }
    // Reached when no row of this kind is hidden any more, so there is no slot left to give out.
    CustomMessageBox::simple(nullptr,
        tr("The number of this type has reached the upper limit. Delete it first."), tr("Operation Failed."),
        QString(), CustomMessageBox::Error);
}

// Hides the row and withdraws the region from the alarm and display pages. The record stays in the
// map with its points, and its enable flag is cleared only when SaveParam finds the row hidden;
// the camera learns of it with that save.
void TestTemperatureWidget::DeleteROIEditItem(ROIActionType oType, int nRow)
{
    Q_UNUSED(oType);
    if (!m_pRegionList || !m_pAlarmFeature || !m_pDisplayFeature)
        return;
    if (nRow < 0 || nRow >= m_pRegionList->count())
        return;
    // Any answer but 1 leaves the row as it is.
    if (CustomMessageBox::ask(this, tr("Delete?"), QString()) != 1)
        return;
    m_pRegionList->setRowHidden(nRow, true);
    m_pAlarmFeature->SetSingleAlarmItemVisible(nRow, false);
    m_pAlarmFeature->UpdateMultiAlarmROIOption();
    m_pDisplayFeature->SetROIChooseEnable(nRow, false);
    m_pDisplayFeature->UpdateROIOption();
    ClearToolShapes();
}

// Switches the edit mode between row buttons. With A active, passing A turns editing off, passing
// B moves it from A to B, and passing null ends it. The button that was active gets its normal
// picture back in each case.
void TestTemperatureWidget::ResetBtnState(CustomPushButton* pBtn)
{
    if (m_pActiveEditBtn) {
        m_pActiveEditBtn->cSetBackgroundImage(kEditNormal, Custom::Normal);
        m_pActiveEditBtn->repaint();
    }
    if (pBtn == m_pActiveEditBtn) {
        m_pActiveEditBtn = nullptr;
    } else {
        m_pActiveEditBtn = pBtn;
        if (pBtn) {
            pBtn->cSetBackgroundImage(kEditActive, Custom::Normal);
            pBtn->repaint();
            if (m_pViewpane) {
                // While a shape is being drawn, moving the image and adjusting shapes are off, so
                // that the mouse serves the drawing alone.
                m_pViewpane->SetDragImageAvailable(false);
                m_pViewpane->SetAdjustShapeAvailable(false, DrawZoomShape(0));
            }
            return;
        }
    }
    if (m_pViewpane) {
        // Reached when no button is active any more: the drawing shape is reset, and adjusting and
        // dragging are allowed again.
        m_pViewpane->SetMouseDrawShape(DrawZoomShape(0));
        m_pViewpane->SetAdjustShapeAvailable(true, DrawZoomShape(0));
        m_pViewpane->SetDragImageAvailable(true);
    }
}

// Works from the sending row widget, whose edit button is the key for the toggle; the row number
// passed along is not needed.
void TestTemperatureWidget::EditROI(ROIActionType oType, int nRow)
{
    Q_UNUSED(nRow);
    auto* row = qobject_cast<ROIEditItemWidget*>(sender());
    if (!row)
        return;
    ResetBtnState(row->GetEditBtn());
    // A second click on the same button has just switched editing off, and then the reset made by
    // ResetBtnState must stand. The drawing shape is therefore set only while a button is active.
    if (m_pActiveEditBtn && m_pViewpane)
        m_pViewpane->SetMouseDrawShape(DrawZoomShape(TempRegionGeometry::DrawKind(oType)));
}

// Moves the current region to the selected row: the buttons of the old row go, those of the new
// row appear, the feature tree's region selector follows, and the image shows just this region's
// shape.
void TestTemperatureWidget::OnListCurrentItemChanged()
{
    if (!m_pRegionList)
        return;
    if (m_pCurrentRegion && m_pCurrentRegion->nRegionID >= 0) {
        QListWidgetItem* item = m_pRegionList->item(m_pCurrentRegion->nRegionID);
        auto* widget = item ? qobject_cast<ROIEditItemWidget*>(m_pRegionList->itemWidget(item)) : nullptr;
        if (!widget)
            return;
        widget->SetBtnVisible(false);
    }
    const int row = m_pRegionList->currentRow();
    // A list can have a current row with nothing selected, so both are checked. Without a current
    // region, later drawings are stored nowhere.
    if (row < 0 || m_pRegionList->selectedItems().isEmpty()) {
        m_pCurrentRegion = nullptr;
        return;
    }
    // The row is the region's number: records pair with rows by key, never
    // by their place in the map.
    TempRegionRowParam* region = GetRowTempParam(row);
    if (region && region == m_pCurrentRegion)
        return;
    QListWidgetItem* item = m_pRegionList->item(row);
    auto* widget = item ? qobject_cast<ROIEditItemWidget*>(m_pRegionList->itemWidget(item)) : nullptr;
    if (!widget)
        return;
    widget->SetBtnVisible(true);
    VeskFeatureTree* tree = VeskFeaturePageAccess::existingFeatureTree(long(m_lCameraID));
    // Without the camera's tree or a record a selection only shows the row.
    if (!tree || !region) {
        m_pCurrentRegion = nullptr;
        ClearToolShapes();
        return;
    }
    // ShowRecordShape takes the kind from this number, and the next selection change uses it to
    // find the row whose buttons must be hidden.
    region->nRegionID = row;
    tree->setFeatureValue(QStringLiteral("Enumeration"), QStringLiteral("TempRegionSelector"), QVariant(row));
    tree->UpdateFeatures(
        kUpdateInvalidated, QStringLiteral("TempRegionSelector"), kSelectorUpdateFlags, false, false);
    m_pCurrentRegion = region;
    ClearToolShapes();
    // Without an image size the camera coordinates cannot be scaled to the view. A region that is
    // not enabled leaves the image without a shape.
    if (region->bEnable && m_nImageWidth > 0 && m_nImageHeight > 0) {
        ShowRecordShape(region, true);
        if (m_pViewpane)
            m_pViewpane->SetAdjustShapeAvailable(true, DrawZoomShape(0));
    }
}

void TestTemperatureWidget::ClearToolShapes()
{
    if (!m_pViewpane)
        return;
    // Clears the four shape kinds of this tool's group only, since the group is passed to each
    // call.
    m_pViewpane->ClearPoints(kShapeGroup);
    m_pViewpane->ClearLines(kShapeGroup);
    m_pViewpane->ClearPolygons(kShapeGroup);
    m_pViewpane->ClearCircles(kShapeGroup);
}

// Draws one record. A numbered record is drawn as its slot's kind, even if the stored kind
// differs; the stored kind counts only while the number is negative. A record that yields no shape
// draws nothing.
void TestTemperatureWidget::ShowRecordShape(const TempRegionRowParam* pParam, bool bUpdate)
{
    if (!pParam || !m_pViewpane)
        return;
    TempRegionGeometry::Shapes shapes;
    const int kind
        = pParam->nRegionID >= 0 ? TempRegionGeometry::SlotKind(pParam->nRegionID) : pParam->nROIType;
    if (!TempRegionGeometry::AppendShape(*pParam, kind, m_nImageWidth, m_nImageHeight, shapes))
        return;
    if (!shapes.points.isEmpty())
        m_pViewpane->AddPoint(shapes.points.first(), bUpdate, kShapeGroup);
    if (!shapes.lines.isEmpty())
        m_pViewpane->AddLine(shapes.lines.first(), bUpdate, kShapeGroup);
    if (!shapes.polygons.isEmpty())
        m_pViewpane->AddPolygon(shapes.polygons.first(), bUpdate, kShapeGroup);
    if (!shapes.circles.isEmpty())
        m_pViewpane->AddCircle(shapes.circles.first(), bUpdate, kShapeGroup);
}

// Ends the edit mode, cuts the tool's group down to the last shape of the reported type and stores
// that shape in the current record. The types handled are 1 for a point, 3 for a line, 4 for a
// circle and 7 for a polygon.
void TestTemperatureWidget::OnDrawShapeDone(int nShapeType, int nIndex)
{
    ResetBtnState(nullptr);
    // Checked before the shape type, so hiding clears the image but leaves the record's points
    // untouched.
    if (nIndex == kHideShapes) {
        ClearToolShapes();
        return;
    }
    if (!m_pViewpane)
        return;
    // May be null, for instance after "show all": the image is still tidied, but nothing is
    // stored.
    TempRegionRowParam* region = m_pCurrentRegion;
    const int w = m_nImageWidth;
    const int h = m_nImageHeight;
    auto toCamera = [&](double x, double y) { return TempRegionGeometry::ToCamera(x, y, w, h); };
    switch (nShapeType) {
    case 1: {
        // A region has one shape, so shapes of the other kinds are removed before the points are
        // looked at.
        m_pViewpane->ClearLines(kShapeGroup);
        m_pViewpane->ClearPolygons(kShapeGroup);
        m_pViewpane->ClearCircles(kShapeGroup);
        QVector<PointShape> points;
        m_pViewpane->GetPoints(points, kShapeGroup);
        if (points.isEmpty()) {
            if (region)
                region->listPoint.clear();
            break;
        }
        // The newest point wins: with points A and B in the group, B is styled, put back alone and
        // becomes the record's single position.
        PointShape last = points.last();
        TempRegionGeometry::StylePoint(last);
        m_pViewpane->SetPoints({ last }, true, kShapeGroup);
        if (region)
            region->listPoint = { toCamera(last.dX, last.dY) };
        break;
    }
    case 3: {
        m_pViewpane->ClearPoints(kShapeGroup);
        m_pViewpane->ClearPolygons(kShapeGroup);
        m_pViewpane->ClearCircles(kShapeGroup);
        QVector<LineShape> lines;
        m_pViewpane->GetLines(lines, kShapeGroup);
        // The only line deleted with the Delete key leaves none.
        if (lines.isEmpty()) {
            if (region)
                region->listPoint.clear();
            break;
        }
        const LineShape last = lines.last();
        m_pViewpane->SetLines({ last }, true, kShapeGroup);
        // A line is stored as two positions, start and then end, in the view's order.
        if (region)
            region->listPoint = { toCamera(last.dX1, last.dY1), toCamera(last.dX2, last.dY2) };
        break;
    }
    case 4: {
        m_pViewpane->ClearPoints(kShapeGroup);
        m_pViewpane->ClearLines(kShapeGroup);
        m_pViewpane->ClearPolygons(kShapeGroup);
        QVector<CircleShape> circles;
        m_pViewpane->GetCircles(circles, kShapeGroup);
        if (circles.isEmpty()) {
            if (region) {
                region->listPoint.clear();
                // -1 marks a circle that has no radius because nothing is drawn.
                region->nRadius = -1;
            }
            break;
        }
        const CircleShape last = circles.last();
        m_pViewpane->SetCircles({ last }, true, kShapeGroup);
        if (region) {
            region->listPoint = { toCamera(last.dCenterX, last.dCenterY) };
            // The centre is scaled with width and height, the radius with the width alone.
            region->nRadius = TempRegionGeometry::RadiusToCamera(last.fRadius, w);
        }
        break;
    }
    case 7: {
        m_pViewpane->ClearPoints(kShapeGroup);
        m_pViewpane->ClearLines(kShapeGroup);
        m_pViewpane->ClearCircles(kShapeGroup);
        QVector<PolygonShape> polygons;
        m_pViewpane->GetPolygons(polygons, kShapeGroup);
        if (polygons.isEmpty()) {
            if (region)
                region->listPoint.clear();
            break;
        }
        const PolygonShape last = polygons.last();
        m_pViewpane->SetPolygons({ last }, true, kShapeGroup);
        if (region) {
            // One position per corner, in drawing order. The length of this list is what a save
            // writes as the point count.
            region->listPoint.clear();
            for (const QPointF& p : last.vecPoints)
                region->listPoint.append(toCamera(p.x(), p.y()));
        }
        break;
    }
    default:
        // An unknown type leaves the record as it was, including its kind.
        return;
    }
    // A region drawn on a slot the camera reported without points gets its
    // kind from the slot, so that it is saved and shown as what was drawn.
    if (region && region->nRegionID >= 0)
        region->nROIType = TempRegionGeometry::SlotKind(region->nRegionID);
}

void TestTemperatureWidget::OnShowAllRoi()
{
    if (m_pRegionList)
        m_pRegionList->setCurrentRow(-1);
    // Set here as well, because the list sends no change signal when its current row was already
    // -1.
    m_pCurrentRegion = nullptr;
    if (!m_pViewpane)
        return;
    // Several regions are on view and none is current, so a moved shape would have no record to go
    // to.
    m_pViewpane->SetAdjustShapeAvailable(false, DrawZoomShape(0));
    ClearToolShapes();
    TempRegionGeometry::Shapes shapes;
    const QMap<int, TempRegionRowParam*>& regions = GetTempRegionParamMap();
    for (auto it = regions.constBegin(); it != regions.constEnd(); ++it) {
        // Disabled regions are left out. The kind comes from the map key, which is the slot
        // number.
        if (it.value() && it.value()->bEnable)
            TempRegionGeometry::AppendShape(
                *it.value(), TempRegionGeometry::SlotKind(it.key()), m_nImageWidth, m_nImageHeight, shapes);
    }
    m_pViewpane->SetPoints(shapes.points, true, kShapeGroup);
    m_pViewpane->SetLines(shapes.lines, true, kShapeGroup);
    m_pViewpane->SetPolygons(shapes.polygons, true, kShapeGroup);
    m_pViewpane->SetCircles(shapes.circles, true, kShapeGroup);
}

// The returned reference points into the view of the camera bound at this moment, so it must not
// be kept over a change of camera.
QMap<int, TempRegionRowParam*>& TestTemperatureWidget::GetTempRegionParamMap()
{
    Q_ASSERT(VeskGuiThread::isGuiThread());
    // Handed out without a view and never written to: GetRowTempParam makes
    // records only in a view's map.
    static QMap<int, TempRegionRowParam*> s_noView;
    QRenderWidget* view = cameraView(m_lCameraID);
    if (!view) {
        s_noView.clear();
        return s_noView;
    }
    return *view->GetTempRegionParamMap();
}

// Finds or makes the record of a region. Null comes back without a view or without memory, so
// callers check it. A new record lives in the view's map and not in the dialog.
TempRegionRowParam* TestTemperatureWidget::GetRowTempParam(int nRegion)
{
    Q_ASSERT(VeskGuiThread::isGuiThread());
    QRenderWidget* view = cameraView(m_lCameraID);
    if (!view)
        return nullptr;
    QMap<int, TempRegionRowParam*>& regions = *view->GetTempRegionParamMap();
    auto it = regions.find(nRegion);
    // A key whose value is null counts as missing; the insert below replaces that value.
    if (it != regions.end() && it.value())
        return it.value();
    auto* region = new (std::nothrow) TempRegionRowParam;
    if (!region)
        return nullptr;
    // A number that is no slot gets a record too, but with its default number and kind.
    if (TempRegionGeometry::SlotKind(nRegion) >= 0) {
        region->nRegionID = nRegion;
        region->nROIType = TempRegionGeometry::SlotKind(nRegion);
    }
    regions.insert(nRegion, region);
    return region;
}

// Counts positions, not keys, and never makes a record. With the keys 0, 3 and 7, position 1 gives
// region 3, whereas GetRowTempParam(1) would make a record for region 1.
TempRegionRowParam* TestTemperatureWidget::GetRowTempParamByRow(int nRow)
{
    const QMap<int, TempRegionRowParam*>& regions = GetTempRegionParamMap();
    if (nRow < 0 || nRow >= regions.size())
        return nullptr;
    return *std::next(regions.constBegin(), nRow);
}
