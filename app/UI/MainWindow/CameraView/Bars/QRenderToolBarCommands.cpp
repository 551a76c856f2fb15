// The toolbar's state from the camera or local-file task, its clicks, keys
// and listener events.
#include "IVeskToolBarHost.h"
#include "QRenderToolBar.h"
#include "VeskRecordModeWidget.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalTask.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>

#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

namespace {

enum LocalState { LocalNothing = 0, LocalPicture = 1, LocalSingleRaw = 2, LocalPaused = 3, LocalPlaying = 4 };
enum CameraState { CameraClosed = 0, CameraConnected = 1, CameraGrabbing = 2 };

// Steps that need the owning view are skipped without one; each says so once.
void warnOnce(bool& warned, const char* what)
{
    if (warned)
        return;
    warned = true;
    qWarning("QRenderToolBar: no camera view set as host, %s skipped", what);
}

} // namespace

QCameraTask* QRenderToolBar::cameraTask() const
{
    if (m_lCameraID < 0)
        return nullptr;
    QTaskManager* tasks = QTaskManager::Instance();
    QCameraBasicTask* task = tasks ? tasks->GetTaskByID(m_lCameraID, false, false) : nullptr;
    return task ? task->_CameraTak() : nullptr;
}

QLocalTask* QRenderToolBar::localTask() const
{
    if (m_lCameraID >= -1)
        return nullptr;
    if (!m_pHost) {
        static bool warned = false;
        warnOnce(warned, "the local-file task's steps are");
        return nullptr;
    }
    return m_pHost->_LocalTask();
}

RecordInterface* QRenderToolBar::recordTask() const
{
    if (m_lCameraID >= 0)
        return cameraTask();
    if (m_lCameraID < -1)
        return localTask();
    return nullptr;
}

bool QRenderToolBar::meetsZoomCondition() const
{
    if (!m_pHost) {
        static bool warned = false;
        warnOnce(warned, "the zoom condition (cross line off) is");
        return false;
    }
    return m_pHost->IsMeetZoomCondition();
}

void QRenderToolBar::EnableToolbarBtns(bool bEnable)
{
    if (!allButtonsBut12And13())
        return;
    for (int n : { BtnGrabbing, BtnDisplay, BtnSaveImg, BtnRecord, BtnRecordEdit })
        m_pButtons[n]->setEnabled(bEnable);
    m_pButtons[BtnRunOnce]->setEnabled(bEnable && !m_bRunOnceBusy);
    if (m_lCameraID < 0 || !cameraTask())
        return;
    const bool cross = bEnable && meetsZoomCondition();
    m_pButtons[BtnCrossHelper]->setEnabled(cross);
    m_pButtons[BtnHelperEdit]->setEnabled(cross);
    for (int n = BtnGrid; n <= BtnFitActual; ++n)
        setButtonEnabled(n, bEnable);
}

void QRenderToolBar::UpdateToolBarBtn(int lCameraID)
{
    if (lCameraID != m_lCameraID || !allButtonsBut12And13())
        return;
    if (m_lCameraID == -1) {
        EnableToolbarBtns(false);
        return;
    }
    if (m_lCameraID < -1) {
        QLocalTask* local = localTask();
        if (!local)
            return;
        setButtonVisible(BtnDisplay, false);
        switch (local->GetLocalState()) {
        case LocalPicture:
        case LocalSingleRaw:
            for (int n : { BtnGrabbing, BtnRunOnce, BtnRecord, BtnRecordEdit })
                setButtonVisible(n, false);
            break;
        case LocalPaused: {
            EnableToolbarBtns(true);
            UpdateContinousShotBtn(false);
            UpdateRunOnceBtnImg(false);
            for (int n : { BtnGrabbing, BtnRunOnce, BtnRecord, BtnRecordEdit })
                setButtonVisible(n, true);
            const bool frame = local->IsHaveFrameData();
            setButtonEnabled(BtnSaveImg, frame);
            setButtonEnabled(BtnRGBExport, frame);
            break;
        }
        case LocalPlaying:
            EnableToolbarBtns(true);
            UpdateContinousShotBtn(true);
            UpdateRunOnceBtnImg(false);
            UpdateRecordBtnImg(local->IsRecording() || local->IsCapturing());
            break;
        default:
            break;
        }
        return;
    }
    QCameraTask* camera = cameraTask();
    if (!camera)
        return;
    setButtonVisible(BtnTemperatureSet, camera->IsTestTempDevice());
    switch (camera->GetCameraState()) {
    case CameraConnected: {
        EnableToolbarBtns(true);
        UpdateContinousShotBtn(false);
        UpdateRunOnceBtnImg(true);
        const bool frame = camera->IsHaveFrameData();
        for (int n : { BtnSaveImg, BtnHistogram, BtnRGBExport, BtnTemperatureSet })
            setButtonEnabled(n, frame);
        const bool cross = frame && meetsZoomCondition();
        setButtonEnabled(BtnCrossHelper, cross);
        setButtonEnabled(BtnHelperEdit, cross);
        break;
    }
    case CameraGrabbing: {
        EnableToolbarBtns(true);
        UpdateContinousShotBtn(true);
        UpdateRunOnceBtnImg(false);
        UpdateRecordBtnImg(camera->IsRecording() || camera->IsCapturing());
        const bool cross = meetsZoomCondition();
        setButtonEnabled(BtnCrossHelper, cross);
        setButtonEnabled(BtnHelperEdit, cross);
        break;
    }
    default:
        break;
    }
}

void QRenderToolBar::CheckCrossBtns()
{
    if (m_lCameraID < 0 || !cameraTask())
        return;
    const bool cross = meetsZoomCondition();
    setButtonEnabled(BtnCrossHelper, cross);
    setButtonEnabled(BtnHelperEdit, cross);
    UpdateCrossHelperBtnImg(false);
}

void QRenderToolBar::SetToolBarCrossHelperBtnEnable()
{
    setButtonEnabled(BtnCrossHelper, true);
    setButtonEnabled(BtnHelperEdit, true);
}

void QRenderToolBar::ChangedDisplayMode()
{
    QCameraTask* camera = cameraTask();
    if (!camera)
        return;
    camera->ChangedDisplay();
    const bool display = camera->IsDisplay();
    UpdateRenderBtnImg(display);
    if (m_pHost) {
        m_pHost->OnRenderDisplay(display);
    } else {
        static bool warned = false;
        warnOnce(warned, "telling the view of the live display is");
    }
}

void QRenderToolBar::onBtnClicked(int nIndex)
{
    if (!m_pCustomToolBar)
        return;
    switch (nIndex) {
    case CmdRecordMode: {
        RecordInterface* task = recordTask();
        VeskRecordModeWidget* popup = task ? recordModeWidget() : nullptr;
        if (!popup)
            return;
        popup->setRecordMode(task->GetRecordMode());
        CaclModeChangePos();
        popup->setFixedSize(popup->sizeHint());
        popup->cPopup();
        return;
    }
    case CmdDisplay:
        ChangedDisplayMode();
        return;
    case CmdFitToWindow: {
        const bool wasFit = m_bFitToWindow;
        m_bFitToWindow = !m_bFitToWindow;
        emit SigToolBarBtnClicked(wasFit ? CmdFitToWindow : CmdActualSize);
        return;
    }
    case CmdCrossHelper:
    case CmdCrossHelperEdit: {
        if (m_lCameraID >= 0) {
            QCameraTask* camera = cameraTask();
            if (camera && !camera->IsHaveFrameData()) {
                CustomMessageBox::error(
                    this, tr("No Video."), tr("Prompt"), CustomMainWindow::OKBtn, QString());
                return;
            }
        }
        QPointer<QRenderToolBar> self(this);
        emit SigToolBarBtnClicked(nIndex);
        // Shown again, the toolbar window stays above the new overlay.
        if (self && nIndex == CmdCrossHelper && m_bFullScreenLayout && m_bCrossLineShown) {
            hide();
            show();
        }
        return;
    }
    case CmdSharpness:
        m_bSharpnessOpen = !m_bSharpnessOpen;
        emit SigToolBarBtnClicked(nIndex);
        return;
    default: {
        QPointer<QRenderToolBar> self(this);
        emit SigToolBarBtnClicked(nIndex);
        if (self && nIndex == CmdGrid && m_bFullScreenLayout && m_bGridShown) {
            hide();
            show();
        }
        return;
    }
    }
}

void QRenderToolBar::onRecordModeClicked()
{
    m_bRecordVideo = !m_bRecordVideo;
    UpdateRecordBtnImg(m_bRecording);
    const int mode = m_bRecordVideo ? 0 : 1;
    if (m_lCameraID >= 0) {
        if (QCameraTask* camera = cameraTask())
            camera->SetRecordMode(mode);
    } else if (m_lCameraID < -1) {
        if (QLocalTask* local = localTask())
            local->SetRecordMode(mode);
    }
}

void QRenderToolBar::notify(int event, void* data)
{
    if (event != VESK_EVENT_RUN_ONCE_START && event != VESK_EVENT_RUN_ONCE_RESET)
        return;
    if (!data || *static_cast<const long*>(data) != m_lCameraID)
        return;
    m_bRunOnceBusy = event == VESK_EVENT_RUN_ONCE_START;
    UpdateRunOnceBtnImg(event == VESK_EVENT_RUN_ONCE_RESET);
}

void QRenderToolBar::keyPressEvent(QKeyEvent* event)
{
    // Only Escape leaves full screen; every other key stops here.
    if (event->key() == Qt::Key_Escape
        && COMMONINTERFACE::isFullScreenMode(COMMONINTERFACE::renderFullScreenMode()))
        emit SigToolBarBtnClicked(CmdFullScreen);
}

bool QRenderToolBar::event(QEvent* event)
{
    const bool handled = CustomMainWindow::event(event);
    if (event->type() == QEvent::Hide && m_pRecordModeWidget)
        m_pRecordModeWidget->hide();
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show
        || event->type() == QEvent::LayoutRequest)
        fitZoomControls();
    return handled;
}

void QRenderToolBar::changeEvent(QEvent* event)
{
    CustomMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}
