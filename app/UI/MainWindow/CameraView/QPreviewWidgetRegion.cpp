// Region drawing over the preview: the ROI/AOI dialog that the
// image-processing page drives through listener event 8 and whose rectangle
// goes straight back into the page's region items, the histogram-rectangle
// dialog of the histogram and white-balance tools, and the three-button bar
// under a drawn rectangle.
#include "QPreviewWidget.h"

#include "COMMONINTERFACE.h"
#include "CTreeIntergerItemValue.h"
#include "IVeskFeaturePanel.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "VeskCommonTypes.h"
#include "VeskListenTools.h"
#include "VeskPropertyTreeItem.h"
#include "VeskViewSkin.h"

#include <skinkit/Custom.h>
#include <skinkit/CustomDrawRect.h>
#include <skinkit/CustomLineWidget.h>
#include <skinkit/CustomMainWindow.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomWidget.h>

#include <QBoxLayout>
#include <QCursor>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Both bar sizes serve twice: InitRegionCtrls fixes the window to them, and moveROIButtons
// subtracts them to keep the bar inside the view. The gap lies between the rectangle's lower edge
// and the bar.
constexpr int kBarWidth = 104;
constexpr int kBarHeight = 26;
constexpr int kBarGap = 7;
// Tab of the feature panel that holds the region items.
constexpr int kImageProcessingTab = 3;

const char* const kRoiNames[4] = { "Custom_OffsetX", "Custom_OffsetY", "Custom_Width", "Custom_Height" };
const char* const kAoiNames[4]
    = { "Custom_AOIOffsetX", "Custom_AOIOffsetY", "Custom_AOIWidth", "Custom_AOIHeight" };
const char* const kImageAreaNames[4] = { "OffsetX", "OffsetY", "Width", "Height" };

// The four integer items of a region, x, y, width and height; valid only
// when every one exists and holds an integer value.
struct RegionItems {
    VeskPropertyTreeItem* item[4] = {};
    CTreeIntergerItemValue* value[4] = {};
    // Stays false when the search stops half-way. Some pointers may then be set and others null,
    // so callers test this before they touch an item.
    bool valid = false;
};

// Looks the names up in the order x, y, width, height, which callers rely on by index. A missing
// panel, an absent item or a value of another type ends the search early, with valid still false.
RegionItems findRegionItems(const char* const names[4])
{
    RegionItems r;
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    if (!panel)
        return r;
    for (int i = 0; i < 4; ++i) {
        r.item[i] = panel->getItemByName(QString::fromLatin1(names[i]), kImageProcessingTab);
        // The cast gives null for a value that is not an integer item, so the check below covers a
        // wrong type as well as a missing item.
        r.value[i] = r.item[i] ? dynamic_cast<CTreeIntergerItemValue*>(r.item[i]->value()) : nullptr;
        if (!r.value[i])
            return r;
    }
    r.valid = true;
    return r;
}

const char* const* namesOfMode(int mode)
{
    // Modes other than ROI, the ended mode included, yield the AOI names.
    return mode == COMMONINTERFACE::DrawingMode_ROI ? kRoiNames : kAoiNames;
}

// Region values are image pixels: far inside int, but the items are 64-bit.
int toInt(qint64 v)
{
    // Clamped rather than cast, so that a limit beyond int becomes INT_MAX or INT_MIN instead of
    // wrapping to an unrelated number.
    return int(std::max<qint64>(INT_MIN, std::min<qint64>(INT_MAX, v)));
}

QColor skinColour(const char* key)
{
    return Custom::getDataBaseColor(QString::fromLatin1(key), QRect(0, 0, -1, -1)).color();
}

// The corner form the histogram and white-balance tools take: the first and
// the last pixel of the region, both inclusive.
QRect cornerForm(int x, int y, int w, int h)
{
    // QRect's two-point form counts the second point as inside. With x = 10 and w = 30 the right
    // edge is 39 and width() is 30 again; an empty 0,0,0,0 region becomes the null rectangle.
    return QRect(QPoint(x, y), QPoint(x + w - 1, y + h - 1));
}

} // namespace

// Width and height are those of the frame after the turn. When a 100 x 50 frame turns left, the
// new one is 50 x 100, and its old top right corner (99, 0) goes to (0, 100 - 1 - 99) = (0, 0). An
// angle other than 90, 180 or 270 returns the point unchanged.
QPoint restore_(const QPoint& p, const unsigned& width, const unsigned& height, const unsigned& angle)
{
    // The last column and row are width - 1 and height - 1: a region that
    // reaches the frame's edge still ends on it after the turn.
    const int w = int(width);
    const int h = int(height);
    switch (angle) {
    case 180:
        return QPoint(w - 1 - p.x(), h - 1 - p.y());
    case 270:
        return QPoint(w - 1 - p.y(), p.x());
    case 90:
        return QPoint(p.y(), h - 1 - p.x());
    default:
        return p;
    }
}

qint64 QPreviewWidget::AdaptiveValueByInc(qint64 nValue, qint64 nInc)
{
    // A device that reports no step (0) or a nonsense one allows every value.
    if (nInc <= 0)
        nInc = 1;
    // Floor rounds towards the smaller number for negative values too: 1003 with a step of 8 gives
    // 1000, and -3 with a step of 4 gives -4, where an integer division would give 0. The result
    // can fall below an item's minimum, so writeBackDrawRect raises it afterwards.
    return qint64(double(nInc) * std::floor(double(nValue) / double(nInc)));
}

tagZQRectF QPreviewWidget::screenOrientation(const tagZQRectF& rc, const QCameraTask* task)
{
    return toScreen(rc, rotationOf(task));
}

// ---- construction ----

bool QPreviewWidget::InitRegionCtrls()
{
    // Owned by this widget through the parent, so a return with false further down leaves nothing
    // to free by hand. Members not reached yet keep their null from the class definition.
    m_pDrawRectDlg = new (std::nothrow) CustomDrawRectDialog(this);
    m_pHistogramRectDlg = new (std::nothrow) CustomDrawRectDialog(this);
    if (!m_pDrawRectDlg || !m_pHistogramRectDlg)
        return false;
    // Visibility is state here: isDrawRectDlgVisible and isHistogramRectDlgVisible decide from it
    // whether a dialog is moved or raised and whether the bar may appear.
    m_pDrawRectDlg->hide();
    m_pHistogramRectDlg->hide();
    // Set once, because the histogram dialog has one purpose. The other dialog serves ROI and AOI
    // and gets its colour in OnDrawModeChanged each time it is shown.
    m_pHistogramRectDlg->cSetDrawRectColor(skinColour("QPreviewWidgetColor_AOIRect"));

    m_pROIToolWidget = new (std::nothrow) CustomMainWindow(this);
    if (!m_pROIToolWidget)
        return false;
    m_pROIToolWidget->setFixedSize(kBarWidth, kBarHeight);
    m_pROIToolWidget->cSetTitleVisible(false);
    m_pROIToolWidget->cSetBorderWidth(1, Custom::AllEdge, Custom::Normal);
    m_pROIToolWidget->cSetBorderColor(
        QStringLiteral("DB_COLOR_QPreviewWidgetColor_QFrame_Border_Roi"), Custom::AllEdge, Custom::Normal);
    m_pROIToolWidget->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_QPreviewWidgetColor_QFrame_Background_Roi"), Custom::Normal);

    m_pBtnCenter = new (std::nothrow) CustomPushButton(m_pROIToolWidget, CustomPushButton::Default);
    m_pBtnCancel = new (std::nothrow) CustomPushButton(m_pROIToolWidget, CustomPushButton::Default);
    m_pBtnFinish = new (std::nothrow) CustomPushButton(m_pROIToolWidget, CustomPushButton::Default);
    m_pROISeparator = new (std::nothrow) CustomLineWidget(m_pROIToolWidget);
    if (!m_pBtnCenter || !m_pBtnCancel || !m_pBtnFinish || !m_pROISeparator)
        return false;
    m_pROISeparator->cSetLineType(CustomLineWidget::Vertical);
    m_pROISeparator->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_QPreviewWidgetColor_Separator"), Custom::Normal);
    m_pROISeparator->setFixedSize(2, 18);
    struct Pictures {
        CustomPushButton* button;
        const char* normal;
        const char* active;
        const char* name;
    };
    const Pictures pictures[] = {
        { m_pBtnCenter, ":/Vesk/btn/ROIAOICenter.png", ":/Vesk/btn/ROIAOICenter_sel.png", "roiCenter" },
        { m_pBtnCancel, ":/Vesk/btn/ic_error_dis.png", ":/Vesk/btn/ic_error_click.png", "roiCancel" },
        { m_pBtnFinish, ":/Vesk/btn/ic_yes_dis.png", ":/Vesk/btn/ic_yes_click.png", "roiFinish" },
    };
    for (const Pictures& p : pictures) {
        p.button->setObjectName(QString::fromLatin1(p.name));
        p.button->cSetParentClassName(QStringLiteral("QPreviewWidget"));
        p.button->setFixedSize(24, 24);
        const QString normal = QString::fromLatin1(p.normal);
        const QString active = QString::fromLatin1(p.active);
        VeskViewSkin::setPictures(p.button, normal, active, active, QString());
    }

    QBoxLayout* row = Custom::createLayout(Qt::Horizontal);
    auto* central = new (std::nothrow) CustomWidget(m_pROIToolWidget);
    if (!row || !central) {
        // The layout has no parent until setLayout, so it must be deleted here. The central widget
        // already belongs to the bar and goes with it.
        delete row;
        return false;
    }
    // The row fills the bar exactly: margins 2 x 6, buttons 3 x 24, gaps 3 x 6 and the separator 2
    // make 104, which is kBarWidth. A change to one of these sizes needs the constant adjusted
    // with it.
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(m_pBtnCenter, 0, Qt::AlignVCenter);
    row->addSpacing(6);
    row->addWidget(m_pROISeparator, 0, Qt::AlignVCenter);
    row->addSpacing(6);
    row->addWidget(m_pBtnCancel, 0, Qt::AlignVCenter);
    row->addSpacing(6);
    row->addWidget(m_pBtnFinish, 0, Qt::AlignVCenter);
    // Hands the layout to the widget, which also becomes the parent of the buttons and the
    // separator that were created under the bar.
    central->setLayout(row);
    m_pROIToolWidget->cSetCentralWidget(central);
    m_pROIToolWidget->hide();
    return true;
}

bool QPreviewWidget::InitRegionSignals()
{
    // After the first failed connection the remaining ones are skipped, and the result stays
    // false.
    bool ok = true;
    // Both dialogs share the wheel and change slots; OnDrawRectChanged tells them apart by
    // sender(). Finish and cancel are connected for the ROI/AOI dialog alone, as they end the
    // drawing mode.
    for (CustomDrawRectDialog* dialog : { m_pDrawRectDlg, m_pHistogramRectDlg }) {
        ok = ok
            && connect(dialog, &CustomDrawRectDialog::cSigWheelEvent, this, &QPreviewWidget::OnDrawRectWheel);
        ok = ok
            && connect(
                dialog, &CustomDrawRectDialog::cSigDrawRectChange, this, &QPreviewWidget::OnDrawRectChanged);
    }
    ok = ok
        && connect(
            m_pDrawRectDlg, &CustomDrawRectDialog::cSigFinish, this, &QPreviewWidget::OnDrawRectFinish);
    ok = ok
        && connect(
            m_pDrawRectDlg, &CustomDrawRectDialog::cSigCancel, this, &QPreviewWidget::OnDrawRectCancel);
    for (CustomPushButton* button : { m_pBtnCenter, m_pBtnCancel, m_pBtnFinish })
        ok = ok && connect(button, &QPushButton::clicked, this, &QPreviewWidget::onButtonClicked);
    return ok;
}

// ---- state ----

bool QPreviewWidget::isDrawRectDlgVisible() const
{
    return m_pDrawRectDlg && m_pDrawRectDlg->isVisible();
}

bool QPreviewWidget::isHistogramRectDlgVisible() const
{
    return m_pHistogramRectDlg && m_pHistogramRectDlg->isVisible();
}

void QPreviewWidget::OnROIRaise()
{
    if (isHistogramRectDlgVisible())
        m_pHistogramRectDlg->raise();
}

// ---- the page's requests ----

void QPreviewWidget::OnDrawModeChanged(const _DRAW_MODE_CHANGE_INFO_* info)
{
    // A record for another camera's view is ignored.
    if (!info || info->lCameraID != m_lCameraID)
        return;
    // An update changes the rectangle only; the dialog's visibility, range and colour stay as they
    // are.
    if (info->bUpdateOnly) {
        setCurDrawRect();
        return;
    }
    if (info->nRequest == 3)
        return; // the page centres the region and answers with an update
    // The record merely has to name a region kind; which set-up runs follows the shared drawing
    // mode. When sendDrawEvent ends drawing, the record still names ROI or AOI but the mode is
    // already None, so the last branch hides the dialog and the bar.
    const int mode = COMMONINTERFACE::drawingMode();
    // A record that names no region kind ends drawing like mode 0 does.
    const bool named = info->nDrawKind == COMMONINTERFACE::DrawingMode_ROI
        || info->nDrawKind == COMMONINTERFACE::DrawingMode_AOI;
    if (named && mode == COMMONINTERFACE::DrawingMode_ROI && m_pDrawRectDlg) {
        // Comes before the set-up, because initROIDrawRectInfo derives the dialog's zoom ratio and
        // centre from the view's present geometry.
        OnDisplayZoomToFit(true);
        // Request 0 starts with an empty rectangle to be drawn; other requests that get this far
        // show the region the items hold now.
        initROIDrawRectInfo(info->nRequest == 0);
        m_pDrawRectDlg->cSetDrawRectColor(skinColour("QPreviewWidgetColor_ROIRect"));
        m_pDrawRectDlg->show();
    } else if (named && mode == COMMONINTERFACE::DrawingMode_AOI && m_pDrawRectDlg) {
        initAOIDrawRectInfo(info->nRequest == 0);
        m_pDrawRectDlg->cSetDrawRectColor(skinColour("QPreviewWidgetColor_AOIRect"));
        m_pDrawRectDlg->show();
    } else {
        if (m_pDrawRectDlg)
            m_pDrawRectDlg->hide();
        if (m_pROIToolWidget)
            m_pROIToolWidget->hide();
    }
    moveROIButtons();
}

void QPreviewWidget::initROIDrawRectInfo(bool bDraw)
{
    if (!m_pDisplayWidget || !m_pDrawRectDlg)
        return;
    OnCalcDrawRectViewInfo(true, false);
    const RegionItems r = findRegionItems(kRoiNames);
    if (!r.valid)
        return;
    CTreeIntergerItemValue* const x = r.value[0];
    CTreeIntergerItemValue* const y = r.value[1];
    CTreeIntergerItemValue* const w = r.value[2];
    CTreeIntergerItemValue* const h = r.value[3];
    {
        // The new region lies inside the present one: it cannot start
        // before it nor reach beyond it.
        VeskItemDataLocker lx(r.item[0]), ly(r.item[1]), lw(r.item[2]), lh(r.item[3]);
        // With x = 200 and width = 800, x may no longer go below 200 nor the width above 800.
        // Value plus maximum width, here 1000, is the far edge that writeBackDrawRect later
        // preserves. The lockers end with this block, before the views are notified.
        x->m_nMinValue = x->m_nValue;
        y->m_nMinValue = y->m_nValue;
        w->m_nMaxValue = w->m_nValue;
        h->m_nMaxValue = h->m_nValue;
    }
    for (VeskPropertyTreeItem* item : r.item)
        item->notifyViewUpdate(m_lCameraID, -1, false);
    // The origin of this range is also what moveROIButtons subtracts to get from region
    // coordinates to pixels of the shown frame.
    m_pDrawRectDlg->cSetVirtualMaxRange(
        toInt(x->m_nValue), toInt(y->m_nValue), toInt(w->m_nValue), toInt(h->m_nValue));
    m_pDrawRectDlg->cSetVirtualMinRange(toInt(w->m_nMinValue), toInt(h->m_nMinValue));
    if (bDraw) {
        m_pDrawRectDlg->cSetDrawingMode(true);
        // An empty rectangle also keeps the button bar hidden, since moveROIButtons asks for a
        // width and height above 0.
        m_pDrawRectDlg->cSetVirtualRect(0, 0, 0, 0);
    } else {
        m_pDrawRectDlg->cSetVirtualRect(
            toInt(x->m_nValue), toInt(y->m_nValue), toInt(w->m_nValue), toInt(h->m_nValue));
    }
}

void QPreviewWidget::initAOIDrawRectInfo(bool bDraw)
{
    if (!m_pDisplayWidget || !m_pDrawRectDlg)
        return;
    OnCalcDrawRectViewInfo(true, false);
    const RegionItems aoi = findRegionItems(kAoiNames);
    // Two sets of items are needed: the image area bounds the drawing, while the AOI items supply
    // the smallest size and the present rectangle.
    const RegionItems area = findRegionItems(kImageAreaNames);
    if (!aoi.valid || !area.valid)
        return;
    // The camera's present image area; the AOI items keep their limits.
    m_pDrawRectDlg->cSetVirtualMaxRange(toInt(area.value[0]->m_nValue), toInt(area.value[1]->m_nValue),
        toInt(area.value[2]->m_nValue), toInt(area.value[3]->m_nValue));
    m_pDrawRectDlg->cSetVirtualMinRange(toInt(aoi.value[2]->m_nMinValue), toInt(aoi.value[3]->m_nMinValue));
    if (bDraw) {
        m_pDrawRectDlg->cSetDrawingMode(true);
        m_pDrawRectDlg->cSetVirtualRect(0, 0, 0, 0);
    } else {
        m_pDrawRectDlg->cSetVirtualRect(toInt(aoi.value[0]->m_nValue), toInt(aoi.value[1]->m_nValue),
            toInt(aoi.value[2]->m_nValue), toInt(aoi.value[3]->m_nValue));
    }
}

// The reverse of writeBackDrawRect: carries the items' values into the dialog, for instance after
// the page has centred the region. Limits are not touched.
void QPreviewWidget::setCurDrawRect()
{
    if (!m_pDrawRectDlg)
        return;
    const RegionItems r = findRegionItems(namesOfMode(COMMONINTERFACE::drawingMode()));
    if (!r.valid)
        return;
    m_pDrawRectDlg->cSetVirtualRect(toInt(r.value[0]->m_nValue), toInt(r.value[1]->m_nValue),
        toInt(r.value[2]->m_nValue), toInt(r.value[3]->m_nValue));
}

// ---- the rectangle drawn ----

void QPreviewWidget::OnDrawRectChanged()
{
    // sender() is set only while a signal is being delivered, so a plain call from outside a slot
    // does nothing here.
    QObject* from = sender();
    if (from && from == m_pDrawRectDlg) {
        writeBackDrawRect();
    } else if (from && from == m_pHistogramRectDlg) {
        int x = 0, y = 0, w = 0, h = 0;
        m_pHistogramRectDlg->cGetVirtualRect(x, y, w, h);
        emit SigHistogramROIChanged(cornerForm(x, y, w, h));
        if (m_pROIToolWidget)
            m_pROIToolWidget->raise();
    }
}

// Stores the dialog's rectangle in the four items and moves their limits along, so that position
// and size bound each other. Missing items or contradictory limits end it before anything is
// changed.
void QPreviewWidget::writeBackDrawRect()
{
    const RegionItems r = findRegionItems(namesOfMode(COMMONINTERFACE::drawingMode()));
    if (!r.valid)
        return;
    CTreeIntergerItemValue* const x = r.value[0];
    CTreeIntergerItemValue* const y = r.value[1];
    CTreeIntergerItemValue* const w = r.value[2];
    CTreeIntergerItemValue* const h = r.value[3];
    {
        VeskItemDataLocker lx(r.item[0]), ly(r.item[1]), lw(r.item[2]), lh(r.item[3]);
        // An item whose limits contradict each other gives no region to
        // write; the page's own check keeps it from the camera.
        for (const CTreeIntergerItemValue* v : r.value)
            if (v->m_nMinValue > v->m_nMaxValue)
                return;
        int rx = 0, ry = 0, rw = 0, rh = 0;
        m_pDrawRectDlg->cGetVirtualRect(rx, ry, rw, rh);
        // Rounds down to the step first and applies the minimum after. With minimum 200 and step
        // 16, a drawn 205 becomes 192 and is then raised to 200; in the other order 192 would
        // remain.
        const qint64 nx = std::max(x->m_nMinValue, AdaptiveValueByInc(rx, x->m_nIncrement));
        const qint64 ny = std::max(y->m_nMinValue, AdaptiveValueByInc(ry, y->m_nIncrement));
        const qint64 nw = std::max(w->m_nMinValue, AdaptiveValueByInc(rw, w->m_nIncrement));
        const qint64 nh = std::max(h->m_nMinValue, AdaptiveValueByInc(rh, h->m_nIncrement));
        // The far edges of the allowed area stay where they were.
        const qint64 sx = x->m_nValue + w->m_nMaxValue;
        // Both sums must be taken before the values below are overwritten. With x = 0 and maximum
        // width 1920 the edge is 1920; storing x = 100 and width = 404 gives maximum x 1516 and
        // maximum width 1820, and 100 + 1820 is 1920 again for the next call.
        const qint64 sy = y->m_nValue + h->m_nMaxValue;
        x->m_nValue = nx;
        x->m_nMaxValue = sx - nw;
        w->m_nValue = nw;
        w->m_nMaxValue = sx - nx;
        y->m_nValue = ny;
        y->m_nMaxValue = sy - nh;
        h->m_nValue = nh;
        h->m_nMaxValue = sy - ny;
    }
    // Runs after the lockers are gone. The items become editable now that they hold a drawn
    // region.
    for (VeskPropertyTreeItem* item : r.item) {
        item->setReadOnly(false);
        item->notifyViewUpdate(m_lCameraID, -1, false);
    }
    moveROIButtons();
    // The dialog leaves its drawing mode only after it reported the first
    // rectangle: the bar comes up once that release is through.
    QMetaObject::invokeMethod(this, "moveROIButtons", Qt::QueuedConnection);
    if (m_pROIToolWidget)
        m_pROIToolWidget->raise();
}

// ---- ending and centring ----

void QPreviewWidget::sendDrawEvent(bool bAccepted, int nRequest)
{
    _DRAW_MODE_CHANGE_INFO_ info;
    info.bAccepted = bAccepted;
    info.bUpdateOnly = false;
    // Read before the mode is reset below; otherwise the record would carry None instead of the
    // kind of region that was being drawn.
    info.nDrawKind = int(COMMONINTERFACE::drawingMode());
    info.nRequest = nRequest;
    info.lCameraID = m_lCameraID;
    info.pSender = this;
    if (nRequest == -1) {
        // The mode ends first, so that every view (this one too) sees drawing
        // over when the notice arrives.
        COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None);
    }
    // The record lives on this stack frame, so its address is valid only until this method
    // returns.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_DRAW_MODE_CHANGED, &info);
}

// Request -1 ends drawing whether the region was accepted or not; listeners learn the difference
// from bAccepted.
void QPreviewWidget::DrawRectFinish(bool bAccepted)
{
    sendDrawEvent(bAccepted, -1);
}

void QPreviewWidget::OnDrawRectFinish()
{
    DrawRectFinish(true);
}

void QPreviewWidget::OnDrawRectCancel()
{
    DrawRectFinish(false);
}

void QPreviewWidget::onButtonClicked()
{
    auto* button = qobject_cast<CustomPushButton*>(sender());
    if (!button)
        return;
    // Centring leaves the drawing mode on. Request 3 is passed over by OnDrawModeChanged, and the
    // new position comes back as an update that setCurDrawRect shows.
    if (button == m_pBtnCenter)
        sendDrawEvent(false, 3);
    else if (button == m_pBtnCancel)
        DrawRectFinish(false);
    else if (button == m_pBtnFinish)
        DrawRectFinish(true);
}

// ---- placing the dialogs and the bar ----

void QPreviewWidget::OnCalcDrawRectViewInfo(bool bIsZoom, bool bIsHistogramROI)
{
    // Places one dialog over the display surface. With bIsZoom the area and the zoom ratio are
    // renewed too; without it just the centre of the visible part moves.
    CustomDrawRectDialog* dialog = bIsHistogramROI ? m_pHistogramRectDlg : m_pDrawRectDlg;
    if (!m_pDisplayWidget || !dialog)
        return;
    const int sw = m_pDisplayWidget->width();
    const int sh = m_pDisplayWidget->height();
    // The sizes are divisors below, so a surface without extent leaves the dialog as it was.
    if (sw <= 0 || sh <= 0)
        return;
    if (bIsZoom) {
        // Shown picture size over surface size: 3200 pixels on a surface of 800 give 4. A picture
        // smaller than the surface, say 400 on 800, would give 0.5 and counts as 1.
        const float zx = std::max(1.0f, float(m_nShowWidth) / float(sw));
        const float zy = std::max(1.0f, float(m_nShowHeight) / float(sh));
        dialog->cSetShowArea(QRect(m_pDisplayWidget->mapToGlobal(QPoint(0, 0)), m_pDisplayWidget->size()));
        dialog->cSetZoomInRatio(zx, zy);
    }
    // The centre is a fraction of the frame as the screen shows it, hence the turned rectangle. A
    // visible part from 0.25 to 0.75 gives 0.5.
    const tagZQRectF s = getRotateVideoRect(m_rcVideo);
    dialog->cSetViewportPos((s.fX1 + s.fX2) / 2.0f, (s.fY1 + s.fY2) / 2.0f);
}

void QPreviewWidget::DoMainWindowMove()
{
    if (!m_pDisplayWidget)
        return;
    // The dialogs are windows of their own, so they need global coordinates. A move alters neither
    // zoom nor visible part, so the area is enough.
    const QRect area(m_pDisplayWidget->mapToGlobal(QPoint(0, 0)), m_pDisplayWidget->size());
    if (isInDrawMode() && isDrawRectDlgVisible()) {
        m_pDrawRectDlg->cSetShowArea(area);
        // The bar is a window of its own too.
        moveROIButtons();
    }
    if (isHistogramRectDlgVisible())
        m_pHistogramRectDlg->cSetShowArea(area);
}

// Converts a point of this widget to a pixel of the frame in screen orientation. Without frame
// geometry the result is 0, 0; a point beside the picture is not clamped and may lie outside the
// frame.
void QPreviewWidget::innerGetPtLocateInRawVideo(QPoint pt, int& x, int& y)
{
    x = y = 0;
    if (!hasFrameGeometry())
        return;
    QPointF n;
    GetPointInWnd(pt, n);
    const tagZQRectF s = getRotateVideoRect(m_rcVideo);
    const float ws = float(m_nShowWidth);
    const float hs = float(m_nShowHeight);
    // First the position within the whole scaled picture, including the part cut off at the left.
    // In a view 800 wide, filled by a picture scaled to 1600 and visible from 0.25, the point at
    // 200 gives 200 + 400 = 600.
    x = int((float(n.x()) - m_rcDisplay.fX1) * float(width()) + double(ws * s.fX1));
    y = int((float(n.y()) - m_rcDisplay.fY1) * float(height()) + double(hs * s.fY1));
    // Then from scaled to frame pixels: 600 of 1600 in a frame 3200 wide is pixel 1200.
    x = int(float(x) / ws * float(m_nVideoWidth));
    y = int(float(y) / hs * float(m_nVideoHeight));
}

// Places the bar under the lower right corner of the drawn rectangle, or hides it. Called again
// after each change of the rectangle, the mode or the window position, and harmless to repeat.
void QPreviewWidget::moveROIButtons()
{
    if (!m_pDrawRectDlg || !m_pROIToolWidget)
        return;
    int rx = 0, ry = 0, rw = 0, rh = 0;
    m_pDrawRectDlg->cGetVirtualRect(rx, ry, rw, rh);
    // Only over a rectangle being edited, and not while the picture moves.
    const bool wanted
        = isDrawRectDlgVisible() && !m_bLeftPressed && !m_pDrawRectDlg->cDrawingMode() && rw > 0 && rh > 0;
    if (!wanted || !hasFrameGeometry()) {
        if (m_pROIToolWidget->isVisible())
            m_pROIToolWidget->hide();
        return;
    }
    int mx = 0, my = 0, mw = 0, mh = 0;
    m_pDrawRectDlg->cGetVirtualMaxRange(mx, my, mw, mh);
    // Right and lower edge relative to the start of the allowed range, that is in pixels of the
    // shown frame: rx = 900, rw = 800 and mx = 100 give 1600.
    const int xr = rx - mx + rw;
    const int yb = ry - my + rh;
    const int W = width();
    const int H = height();
    const int x1 = int(float(W) * m_rcDisplay.fX1);
    const int x2 = int(float(W) * m_rcDisplay.fX2);
    const int y1 = int(float(H) * m_rcDisplay.fY1);
    const int y2 = int(float(H) * m_rcDisplay.fY2);
    int ox = 0, oy = 0, ex = 0, ey = 0;
    // The picture's two corners, taken through the same conversion as a pointer position, yield
    // the visible frame pixels and so the scale between frame and view.
    innerGetPtLocateInRawVideo(QPoint(x1, y1), ox, oy);
    innerGetPtLocateInRawVideo(QPoint(x2, y2), ex, ey);
    // Both differences become divisors, so an empty or reversed span ends here and the bar stays
    // where it is.
    if (ex - ox + 1 <= 0 || ey - oy + 1 <= 0)
        return;
    const double sx = (x2 - x1 + 1) / double(ex - ox + 1);
    const double sy = (y2 - y1 + 1) / double(ey - oy + 1);
    // Aligns the bar's right edge with the rectangle's. If a view 800 wide shows frame pixels 0 to
    // 3200, sx is 801 / 3201; edge 1600 falls on 400 and the bar starts at 296.
    int bx = std::max(0, int(float(sx) * float(xr - ox) + float(x1)) - kBarWidth);
    int by = int(float(sy) * float(yb - oy) + float(y1)) + kBarGap;
    if (W - bx < kBarWidth)
        bx = W - kBarWidth;
    // Near the lower border the bar moves up over the picture: in a view 600 high a position of
    // 590 becomes 574.
    if (H - by < kBarHeight)
        by = H - kBarHeight;
    by = std::max(0, by);
    m_pROIToolWidget->move(mapToGlobal(QPoint(bx, by)));
    if (!m_pROIToolWidget->isVisible())
        m_pROIToolWidget->show();
}

// ---- the histogram rectangle ----

void QPreviewWidget::onHistogramROIVisibleChange(bool bVis, bool bHistShow)
{
    if (!m_pHistogramRectDlg)
        return;
    if (bVis) {
        setCursor(Qt::CrossCursor);
        OnDisplayZoomToFit(true);
        // The histogram region may cover the whole frame and starts at 0, 0, unlike the ROI, whose
        // range begins at the present offset.
        m_pHistogramRectDlg->cSetVirtualMaxRange(0, 0, m_nVideoWidth, m_nVideoHeight);
        OnCalcDrawRectViewInfo(true, true);
        m_pHistogramRectDlg->show();
        // A new rectangle is drawn unless the tool already shows one.
        m_pHistogramRectDlg->cSetDrawingMode(!bHistShow);
    } else {
        setCursor(Qt::ArrowCursor);
        m_pHistogramRectDlg->hide();
        // The zero rectangle marks "no region"; OnRotate returns early when it finds it.
        m_pHistogramRectDlg->cSetVirtualRect(0, 0, 0, 0);
        m_pHistogramRectDlg->cSetDrawingMode(false);
    }
}

// Expects m_nVideoWidth and m_nVideoHeight to describe the turned frame already, since restore_
// works with the new size.
void QPreviewWidget::OnRotate(bool bLeft)
{
    const TaskRef task = findTask();
    if (!task.camera || !m_pHistogramRectDlg)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    m_pHistogramRectDlg->cGetVirtualRect(x, y, w, h);
    if (x == 0 && y == 0 && w == 0 && h == 0)
        return;
    const int x2 = x + w - 1;
    const int y2 = y + h - 1;
    // A negative size is raised to 0 first, because the conversion to unsigned would turn it into
    // a huge one.
    const unsigned fw = unsigned(std::max(0, m_nVideoWidth));
    const unsigned fh = unsigned(std::max(0, m_nVideoHeight));
    // The corners that become the new top-left and bottom-right ones.
    const unsigned angle = bLeft ? 90u : 270u;
    // Turning left, the old top right corner becomes the top left. For x = 10, y = 20, w = 30, h =
    // 40 in a new frame of 480 x 640, (39, 20) goes to (20, 600) and (10, 59) to (59, 629): a
    // region of 40 x 30, with the sides exchanged.
    const QPoint p = restore_(bLeft ? QPoint(x2, y) : QPoint(x, y2), fw, fh, angle);
    const QPoint q = restore_(bLeft ? QPoint(x, y2) : QPoint(x2, y), fw, fh, angle);
    m_pHistogramRectDlg->cSetVirtualMaxRange(0, 0, m_nVideoWidth, m_nVideoHeight);
    m_pHistogramRectDlg->cSetVirtualRect(p.x(), p.y(), q.x() - p.x() + 1, q.y() - p.y() + 1);
    OnCalcDrawRectViewInfo(true, true);
    // A hidden dialog keeps the turned rectangle without reporting it. The values are read back so
    // that listeners get what the dialog really holds.
    if (isHistogramRectDlgVisible()) {
        m_pHistogramRectDlg->cGetVirtualRect(x, y, w, h);
        emit SigHistogramROIChanged(cornerForm(x, y, w, h));
    }
}

void QPreviewWidget::OnDrawRectWheel(const QPoint& oPoint, int nDelta)
{
    // The dialog lies over the surface and receives the wheel in its place, with a global
    // position. Turns outside this widget are dropped.
    const QPoint at = mapFromGlobal(oPoint);
    if (rect().contains(at))
        doWheelEvent(at, nDelta);
}
