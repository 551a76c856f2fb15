#include "QPreviewWidget.h"

#include "COMMONINTERFACE.h"
#include "IVeskViewCrossLine.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QLocalCfg.h"
#include "QRenderManager.h"
#include "QTaskManager.h"
#include "VeskListenTools.h"
#include "VeskPreviewBackground.h"

#include <skinkit/CustomDrawRect.h>

#include <skinkit/ChangeSkinEvent.h>

#include <QCursor>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QTimer>
#include <QWheelEvent>
#include <QtDebug>

#include <cmath>
#include <mutex>
#include <new>

namespace {

constexpr int kPixelInfoMs = 200;

// Previews the frame-size callback may still reach. The callback runs on the
// camera's processing thread; a preview leaves the set (under the mutex)
// before it is destroyed, so no report can reach a preview that is gone.
std::mutex g_livePreviewsMutex;
QSet<const void*>& livePreviews()
{
    static QSet<const void*> previews;
    return previews;
}

} // namespace

void FrameSizeChanged(int nWidth, int nHeight, void* pUser)
{
    if (!pUser)
        return;
    std::lock_guard lock(g_livePreviewsMutex);
    if (!livePreviews().contains(pUser))
        return;
    static_cast<QPreviewWidget*>(pUser)->SetRawVideoSize(nWidth, nHeight);
}

QPreviewWidget::QPreviewWidget(long lCameraID, QWidget* parent)
    : QWidget(parent)
    , m_lCameraID(lCameraID)
{
    BuildZoomRates();
    if (!InitWidget())
        throw std::bad_alloc();
    setAttribute(Qt::WA_MouseTracking, true);
    m_nBackgroundSource = VeskPreviewBackground::source();
    crateNoVideoImg(isBigNoVideoLayout(true));
    {
        std::lock_guard lock(g_livePreviewsMutex);
        livePreviews().insert(this);
    }
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
}

QPreviewWidget::~QPreviewWidget()
{
    // Off the bus before anything of it goes.
    if (VeskListenTools* bus = VeskListenTools::instance())
        bus->removeListener(this);
    {
        std::lock_guard lock(g_livePreviewsMutex);
        livePreviews().remove(this);
    }
    if (m_pPixelInfoTimer) {
        m_pPixelInfoTimer->stop();
        delete m_pPixelInfoTimer;
        m_pPixelInfoTimer = nullptr;
    }
}

bool QPreviewWidget::InitWidget()
{
    if (!InitCtrls() || !InitSignals() || !InitLayout())
        return false;
    // The pointer is sampled only while it is over the preview: the timer
    // runs from the pointer's entering to its leaving, so that a program at
    // rest is not woken five times a second per view for nothing.
    m_pPixelInfoTimer->setInterval(kPixelInfoMs);
    if (underMouse() && SamplesPointer())
        m_pPixelInfoTimer->start();
    return true;
}

bool QPreviewWidget::SamplesPointer() const
{
    // The placeholder of the one-window division shows no frame and keeps
    // its status bar hidden: a sample would only fill texts nobody sees.
    return m_lCameraID != -1;
}

bool QPreviewWidget::InitCtrls()
{
    m_pPixelInfoTimer = new (std::nothrow) QTimer(this);
    if (!m_pPixelInfoTimer)
        return false;
    m_pDisplayWidget = new (std::nothrow) QWidget(this);
    if (!m_pDisplayWidget)
        return false;
    // Only the surface gets a window of its own, when the engine asks for
    // it; the views around it stay without.
    m_pDisplayWidget->setAttribute(Qt::WA_DontCreateNativeAncestors, true);
    // The empty view's surface is never placed and nothing draws in it. Qt
    // still gives it a window once a sibling has one (the strip and the
    // overlay above the engine's drawing), and that window stays where it
    // was made, at the main window's corner, over its title: it is hidden.
    if (m_lCameraID == -1)
        m_pDisplayWidget->hide();
    return InitRegionCtrls();
}

bool QPreviewWidget::InitSignals()
{
    return connect(this, &QPreviewWidget::SigResizeEvent, this, &QPreviewWidget::OnTimerUpdateShowVideo)
        && connect(this, &QPreviewWidget::SigFrameSizeChanged, this, &QPreviewWidget::OnFrameSizeChanged)
        && connect(m_pPixelInfoTimer, &QTimer::timeout, this, &QPreviewWidget::OnTimerUpdatePixelInfo)
        && connect(this, &QPreviewWidget::SigSetDisplayRect, this, &QPreviewWidget::OnSetDisplayRect)
        && connect(
            this, &QPreviewWidget::SigCalcDrawRectViewInfo, this, &QPreviewWidget::OnCalcDrawRectViewInfo)
        && InitRegionSignals();
}

bool QPreviewWidget::InitLayout()
{
    // The surface is placed by hand (ChangeDisplayRect), never by a layout.
    return m_pDisplayWidget != nullptr;
}

QPreviewWidget::TaskRef QPreviewWidget::findTask() const
{
    TaskRef ref;
    if (m_lCameraID < 0)
        return ref;
    QTaskManager* registry = QTaskManager::Instance();
    if (!registry)
        return ref;
    ref.basic = registry->GetTaskRefByID(m_lCameraID, false, false);
    if (ref.basic)
        ref.camera = ref.basic->_CameraTaskRef();
    return ref;
}

WId QPreviewWidget::GetDisplayWnd()
{
    if (!m_pDisplayWidget)
        return 0;
    const WId id = m_pDisplayWidget->winId();
    // Qt does not paint the surface once the engine draws there, and a
    // stopped camera's engine draws only when asked: when a pop-up that lay
    // over the surface goes, the last frame must be drawn again, or the
    // pop-up's picture (or a black hole) stays.
    QWindow* window = m_pDisplayWidget->windowHandle();
    if (window && window != m_pSurfaceWindow) {
        if (m_pSurfaceWindow)
            m_pSurfaceWindow->removeEventFilter(this);
        m_pSurfaceWindow = window;
        window->installEventFilter(this);
    }
    return id;
}

bool QPreviewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pSurfaceWindow && event->type() == QEvent::Expose && m_pDisplayWidget
        && !m_pDisplayWidget->updatesEnabled() && !static_cast<QExposeEvent*>(event)->region().isEmpty())
        update(); // the paint asks the engine for the last frame again
    return QWidget::eventFilter(watched, event);
}

void QPreviewWidget::SetDisplayUpdatesEnabled(bool b)
{
    if (!m_pDisplayWidget)
        return;
    if (m_lCameraID >= 0) {
        const TaskRef task = findTask();
        if (task.camera)
            m_pDisplayWidget->setUpdatesEnabled(task.camera->IsRenderPixFormat() ? b : true);
    } else if (m_lCameraID < -1) {
        m_pDisplayWidget->setUpdatesEnabled(b);
    }
}

void QPreviewWidget::SetRawVideoSize(int nWidth, int nHeight)
{
    emit SigFrameSizeChanged(nWidth, nHeight);
}

void QPreviewWidget::OnCameraOpen()
{
    m_nZoomIndex = kActualSizeIndex;
    const TaskRef task = findTask();
    if (task.camera)
        task.camera->SetFrameSizeChangedCallBack(&FrameSizeChanged, this);
}

void QPreviewWidget::OnStartRender()
{
    m_bRenderStarted = true;
    m_bRendering = true;
}

void QPreviewWidget::OnCloseRender()
{
    if (m_lCameraID >= 0) {
        const TaskRef task = findTask();
        if (!task.camera)
            return;
        task.camera->SetFrameSizeChangedCallBack(nullptr, nullptr);
        task.camera->StopRender();
    } else if (m_lCameraID < -1) {
        if (!m_pRenderManager)
            return;
        m_pRenderManager->StopRender();
    }
    m_nShowWidth = m_nShowHeight = 0;
    m_nVideoWidth = m_nVideoHeight = 0;
    m_rcVideo = { 0.0f, 0.0f, 0.0f, 0.0f };
    m_rcDisplay = { 0.0f, 0.0f, 0.0f, 0.0f };
    m_bRendering = false;
}

void QPreviewWidget::OnRenderDisplay(bool b)
{
    m_bRenderDisplay = b;
    OnSetDisplayRect();
    update();
}

void QPreviewWidget::GetDisplayRect(tagZQRectF& rcVideo, tagZQRectF& rcDisplay) const
{
    rcVideo = m_rcVideo;
    rcDisplay = m_rcDisplay;
}

void QPreviewWidget::UpdateRectVideoShow(tagZQRectF* p)
{
    if (!p)
        return;
    m_rcVideo = *p;
    emit SigUpdateVideoDisplay();
}

QRect QPreviewWidget::curIamgeRect() const
{
    const float w = float(m_nVideoWidth);
    const float h = float(m_nVideoHeight);
    const int x1 = int(m_rcVideo.fX1 * w);
    const int y1 = int(m_rcVideo.fY1 * h);
    const int x2 = x1 + int((m_rcVideo.fX2 - m_rcVideo.fX1) * w) - 1;
    const int y2 = y1 + int((m_rcVideo.fY2 - m_rcVideo.fY1) * h) - 1;
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

IVeskViewCrossLine* QPreviewWidget::viewCrossLine() const
{
    // Never creates a view: a tool's preview has none.
    auto* cross = dynamic_cast<IVeskViewCrossLine*>(COMMONINTERFACE::findRenderWidget(m_lCameraID));
    if (!cross || !cross->HasCrossWidget()) {
        static bool s_logged = false;
        if (!s_logged && m_lCameraID != -1) {
            s_logged = true;
            qWarning() << "The camera view offers no cross line; the preview zooms and pans as if none "
                          "were shown.";
        }
        return nullptr;
    }
    return cross;
}

bool QPreviewWidget::isInDrawMode() const
{
    return COMMONINTERFACE::drawingMode() != COMMONINTERFACE::DrawingMode_None
        && COMMONINTERFACE::currentCameraID() == m_lCameraID;
}

// ---- events ----

void QPreviewWidget::notify(int nEvent, void* pData)
{
    if (nEvent == 0)
        crateNoVideoImg(isBigNoVideoLayout(false));
    else if (nEvent == VESK_EVENT_DRAW_MODE_CHANGED)
        OnDrawModeChanged(static_cast<const _DRAW_MODE_CHANGE_INFO_*>(pData));
    else if (nEvent == 9)
        crateNoVideoImg(isBigNoVideoLayout(true));
}

void QPreviewWidget::customEvent(QEvent* event)
{
    if (event && event->type() == ChangeSkinEvent::EventType) {
        m_nBackgroundSource = VeskPreviewBackground::source();
        update();
    }
    QWidget::customEvent(event);
}

void QPreviewWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        OnROIRaise();
        // A region dialog that takes the press draws, moves or stretches its
        // rectangle; the picture stays where it is.
        const QPoint global = event->globalPos();
        if (isInDrawMode() && isDrawRectDlgVisible() && m_pDrawRectDlg->cDoMousePress(global))
            return;
        if (isHistogramRectDlgVisible() && m_pHistogramRectDlg->cDoMousePress(global))
            return;
        m_bLeftPressed = true;
        setCursor(Qt::OpenHandCursor);
        m_ptLastDrag = event->pos();
    }
    QWidget::mousePressEvent(event);
}

void QPreviewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    for (CustomDrawRectDialog* dialog : { m_pDrawRectDlg, m_pHistogramRectDlg })
        if (dialog && dialog->cIsMousePressed())
            dialog->cDoMouseRelease();
    setCursor(Qt::ArrowCursor);
    m_bLeftPressed = false;
    QWidget::mouseReleaseEvent(event);
}

void QPreviewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bLeftPressed && !m_bCtrlPressed)
        DragStep(event->localPos());
    QWidget::mouseMoveEvent(event);
}

void QPreviewWidget::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
    doWheelEvent(event->position().toPoint(), delta);
}

void QPreviewWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_bCtrlPressed = true;
    else
        event->ignore();
}

void QPreviewWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_bCtrlPressed = false;
    else
        event->ignore();
}

void QPreviewWidget::enterEvent(QEvent* event)
{
    m_bMouseIn = true;
    if (m_pPixelInfoTimer && !m_pPixelInfoTimer->isActive() && SamplesPointer())
        m_pPixelInfoTimer->start();
    QWidget::enterEvent(event);
}

void QPreviewWidget::leaveEvent(QEvent* event)
{
    m_bMouseIn = false;
    if (m_pPixelInfoTimer)
        m_pPixelInfoTimer->stop();
    QWidget::leaveEvent(event);
}

void QPreviewWidget::resizeEvent(QResizeEvent* event)
{
    m_szWidget = event->size();
    m_bLeftPressed = false;
    m_bResized = true;
    emit SigResizeEvent();
    if (isInDrawMode())
        OnCalcDrawRectViewInfo(true, false);
    if (isHistogramRectDlgVisible())
        OnCalcDrawRectViewInfo(true, true);
    QWidget::resizeEvent(event);
}

void QPreviewWidget::hideEvent(QHideEvent* event)
{
    // A region left half drawn would stay over whatever comes in its place.
    if (isInDrawMode())
        DrawRectFinish(false);
    QWidget::hideEvent(event);
}

void QPreviewWidget::OnTimerUpdatePixelInfo()
{
    if (m_bMouseIn)
        emit SigMousePos(mapFromGlobal(QCursor::pos()));
}
