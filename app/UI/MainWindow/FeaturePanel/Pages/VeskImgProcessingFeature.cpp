#include "VeskImgProcessingFeature.h"

#include "MyVeskCustomScrollArea.h"
#include "VeskFeaturePageAccess.h"

#include <COMMONINTERFACE.h>
#include <CTreeEnumationItemValue.h>
#include <CTreeItemValue.h>
#include <QLUTDrawWidget.h>
#include <VeskCameraConnection.h>
#include <VeskCommonTypes.h>
#include <VeskFeatureScrollBar.h>
#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskListenTools.h>
#include <VeskPropertyTreeItem.h>

#include <basekit/VeskSystemInfo_linux.h>

#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/Custom.h>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPalette>
#include <QResizeEvent>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

const QString kLUTEnable = QStringLiteral("LUTEnable");
const QString kLineType = QStringLiteral("Custom_LUTLineType");

} // namespace

VeskImgProcessingFeature::VeskImgProcessingFeature(QWidget* parent)
    : IVeskFeatureWidget(VeskPropertyTreeItem::ParentType_ImageProcessing, parent)
{
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
    // The board the program runs on decides whether regions can be drawn
    // (drawingPossible); finding it out runs shell commands, once per
    // process: done off the GUI thread now rather than when the first
    // camera opens.
    QThreadPool::globalInstance()->start([] { VeskInterface::systemName(); });

    m_pScrollArea = new MyVeskCustomScrollArea(this);
    m_pScrollArea->setWheelEnable(true);
    m_pScrollArea->setVerticalScrollBar(new VeskFeatureScrollBar(m_pScrollArea));
    m_pContainer = new QWidget(m_pScrollArea);
    m_pLUTDrawWidget = new QLUTDrawWidget(this);

    // The tree grows with its rows; the outer area does the scrolling.
    m_pTreeView->setDisableScroll();
    m_pTreeView->installEventFilter(this);
    m_pTreeView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_pLUTDrawWidget->hide();
    m_pLUTDrawWidget->installEventFilter(this);
    m_followTimer.setSingleShot(true);
    connect(&m_followTimer, &QTimer::timeout, this, &VeskImgProcessingFeature::followCurrentCamera);

    auto* editorRow = new QHBoxLayout;
    editorRow->setContentsMargins(0, 0, 0, 0);
    editorRow->addStretch();
    editorRow->addWidget(m_pLUTDrawWidget);
    editorRow->addStretch();

    // The right margin leaves the scroll bar its room over the container.
    auto* column = new QVBoxLayout(m_pContainer);
    column->setContentsMargins(0, 0, 18, 0);
    column->setSpacing(0);
    column->addWidget(m_pTreeView);
    column->addLayout(editorRow);
    column->addStretch();
    m_pContainer->setStyleSheet(QStringLiteral("QWidget{border:0px;margin:0px;padding:0px;}"));
    m_pContainer->installEventFilter(this);

    m_pScrollArea->setContentsMargins(0, 0, 0, 0);
    m_pScrollArea->setWidget(m_pContainer);
    m_pScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pScrollArea);

    applySkinBackground();
    setAutoFillBackground(true);
}

VeskImgProcessingFeature::~VeskImgProcessingFeature()
{
    VeskListenTools::instance()->removeListener(this);
    const QList<long> cameras = m_mapRootItems.keys();
    for (long cameraId : cameras)
        removeCameraID(cameraId);
}

void VeskImgProcessingFeature::customEvent(QEvent* event)
{
    if (event && event->type() == ChangeSkinEvent::EventType)
        applySkinBackground();
    IVeskFeatureWidget::customEvent(event);
}

void VeskImgProcessingFeature::applySkinBackground()
{
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, backgroundRole(),
        Custom::getDataBaseColor(QStringLiteral("CommonColor_FeatureWidget_backgroundRole")));
    setPalette(palette);
}

// ---- layout ----------------------------------------------------------------------

void VeskImgProcessingFeature::resizeEvent(QResizeEvent* event)
{
    IVeskFeatureWidget::resizeEvent(event);
    m_pContainer->setFixedWidth(width());
}

void VeskImgProcessingFeature::fitContainerHeight()
{
    const int editor = m_pLUTDrawWidget->isHidden() ? 0 : m_pLUTDrawWidget->height();
    m_pContainer->setFixedHeight(m_pTreeView->height() + editor);
}

bool VeskImgProcessingFeature::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pTreeView && event->type() == QEvent::Resize) {
        fitContainerHeight();
        const QRect at = m_pLUTDrawWidget->geometry();
        m_pLUTDrawWidget->setGeometry((width() - at.width()) / 2, at.top(), at.width(), at.height());
    } else if (watched == m_pLUTDrawWidget) {
        switch (event->type()) {
        case QEvent::Show:
            fitContainerHeight();
            bindCurveEditor();
            break;
        case QEvent::Hide:
            m_followTimer.stop();
            fitContainerHeight();
            break;
        // A user who reaches for the editor before it follows the camera
        // gets the camera's table first, under the loading dialog: a stroke
        // begun now would be drawn on a table about to be replaced.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            if (m_followTimer.isActive()) {
                m_followTimer.stop();
                followCurrentCamera();
                return true;
            }
            break;
        // The wheel zooms the editor; the page must stay where it is.
        case QEvent::Enter:
            m_pScrollArea->setWheelEnable(false);
            break;
        case QEvent::Leave:
            m_pScrollArea->setWheelEnable(true);
            break;
        default:
            break;
        }
    }
    return IVeskFeatureWidget::eventFilter(watched, event);
}

// ---- cameras ----------------------------------------------------------------------

void VeskImgProcessingFeature::resetCamaraID(long cameraId)
{
    updateEventState(2, nullptr, nullptr);
    m_nWaterMarkRegister = -1;
    if (cameraId == m_lCameraID) {
        if (cameraId == -1)
            m_pLUTDrawWidget->hide();
        return;
    }
    m_pLUTDrawWidget->hide();
    // A region drawn on the camera shown so far ends with the switch.
    const int mode = COMMONINTERFACE::drawingMode();
    if (mode != COMMONINTERFACE::DrawingMode_None) {
        COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_None);
        notifyDrawModeChange(-1, false);
        resetROIAOIValue(8, mode == COMMONINTERFACE::DrawingMode_ROI, true);
    }
    IVeskFeatureWidget::resetCamaraID(cameraId);
    if (m_lCameraID == -1)
        return;
    buildMissingRows();
    VeskPropertyTreeItem* lutEnable = getItemByNodeName(kLUTEnable);
    if (!lutEnable || !lutEnable->visible())
        return;
    if (VeskPropertyTreeItem* lineType = getItemByNodeName(kLineType)) {
        if (auto* value = dynamic_cast<CTreeEnumationItemValue*>(lineType->value()))
            m_pLUTDrawWidget->SetDrawLineChanged(int(value->m_nValue));
    }
    placeCurveEditor(lutEnable);
}

void VeskImgProcessingFeature::removeCameraID(long cameraId)
{
    // The colour-matrix editor lets go of the camera.
    if (VeskPropertyTreeItem* ccmEnable
        = getItemByNodeName(QStringLiteral("Custom_CCMEnable"), nullptr, cameraId))
        ccmEnable->notifyViewUpdate(cameraId, 3, false);
    // The watched items stay in the camera's tree; they must not keep
    // calling this page's view.
    for (VeskPropertyTreeItem* item : m_mapWatched.take(cameraId)) {
        if (VeskPropertyTreeItem::isLiveItem(item))
            item->removeView(m_pTreeView);
    }
    // Every camera ever opened would otherwise keep its table.
    m_mapEventTables.remove(cameraId);
    m_mapEventLockNodeNames.remove(cameraId);
    if (m_pLUTDrawWidget->cameraID() == cameraId)
        m_pLUTDrawWidget->resetCameraID(-1);
    if (cameraId == m_lCameraID)
        m_pLUTDrawWidget->hide();
    IVeskFeatureWidget::removeCameraID(cameraId);
}

void VeskImgProcessingFeature::setExpandedAll(bool expanded)
{
    IVeskFeatureWidget::setExpandedAll(expanded);
    if (m_lCameraID == -1)
        return;
    VeskPropertyTreeItem* lutEnable = getItemByNodeName(kLUTEnable);
    if (!lutEnable || !lutEnable->visible())
        return;
    m_pLUTDrawWidget->setVisible(expanded);
    if (expanded)
        bindCurveEditor();
}

void VeskImgProcessingFeature::updateValue()
{
    resetSpecialItemValue();
    updateWatermarkState(7, nullptr, nullptr);
    updateEventState(7, nullptr, nullptr);
}

void VeskImgProcessingFeature::afterCurrentTabShow()
{
    refreshCCMValueRow();
    bindCurveEditor();
}

bool VeskImgProcessingFeature::placeCurveEditor(VeskPropertyTreeItem* lutEnable)
{
    // The editor stands with the LUT rows: shown while the navigator shows
    // their group, which it tells each row (the switch's own flag changes
    // before the page hears of it).
    VeskPropertyTreeItem* group = getItemByNodeName(QStringLiteral("Custom_LUT"));
    const bool shown = lutEnable && lutEnable->visible() && lutEnable->groupVisible() && group;
    m_pLUTDrawWidget->setVisible(shown);
    if (shown)
        bindCurveEditor();
    return shown;
}

void VeskImgProcessingFeature::bindCurveEditor()
{
    // Following a camera reads its whole table: only for an editor a user
    // can see, and only once per camera. The read runs behind the modal
    // loading dialog, under which Qt drops every click until the table is
    // read: the editor waits until its group has stayed chosen for the
    // double-click time, so that a second row clicked within it is the one
    // chosen however long the read would take, and a group only passed over
    // costs the camera no read.
    if (m_lCameraID == -1 || !m_pLUTDrawWidget->isVisible() || m_pLUTDrawWidget->cameraID() == m_lCameraID) {
        m_followTimer.stop();
        return;
    }
    if (!m_followTimer.isActive())
        m_followTimer.start(QApplication::doubleClickInterval());
}

void VeskImgProcessingFeature::followCurrentCamera()
{
    if (m_lCameraID != -1 && m_pLUTDrawWidget->isVisible())
        m_pLUTDrawWidget->resetCameraID(m_lCameraID);
}

// ---- listener messages --------------------------------------------------------------

void VeskImgProcessingFeature::notify(int message, void* data)
{
    switch (message) {
    case VESK_EVENT_DRAW_MODE_CHANGED:
        onDrawModeChanged(static_cast<const _DRAW_MODE_CHANGE_INFO_*>(data));
        break;
    case VESK_EVENT_RECORD_STATE: {
        if (!data || *static_cast<long*>(data) != m_lCameraID)
            return;
        const VeskCameraConnection camera = cameraConnectionOf(m_lCameraID);
        VeskPropertyTreeItem* recover = getItemByNodeName(QStringLiteral("Custom_RecoverROI"));
        if (!camera || !recover)
            return;
        // The image area cannot change while frames are being saved.
        recover->setReadOnly(camera->IsRecording() || camera->IsCapturing());
        recover->notifyViewUpdate(m_lCameraID, -1, false);
        break;
    }
    case VESK_EVENT_FEATURE_READ_END:
        if (data && *static_cast<long*>(data) == m_lCameraID && isInitialized(m_lCameraID)) {
            buildMissingRows();
            updateValue();
        }
        break;
    default:
        break;
    }
}
