// The camera view: its parts and their wiring, the camera and local-file
// life cycle, rotation, commands, the context menu and the listener events.
#include "QRenderWidget.h"

#include "IVeskAnalysisTools.h"
#include "IVeskFeaturePanel.h"
#include "IVeskFeatureTree.h"
#include "QPrevStatusBar.h"
#include "QPrevTitleBar.h"
#include "QPreviewWidget.h"
#include "QRenderToolBar.h"
#include "QStatusItemSelectWidget.h"
#include "QSubPrevWidget.h"
#include "VeskCrossHelperWidget.h"
#include "VeskGridWidget.h"
#include "VeskRecordingTipWidget.h"
#include "VeskTemperatureStrip.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QLocalTask.h>
#include <QTaskManager.h>
#include <TempRegionRowParam.h>
#include <VeskListenTools.h>

#include <skinkit/CustomMenu.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

#include <new>
#include <utility>

namespace {

// A part whose construction fails stays null; the caller then fails too.
template <class T, class... Args> T* make(Args&&... args)
{
    // Only std::bad_alloc is turned into null. Anything else that T's constructor throws passes
    // through to the caller, so a null result means out of memory and nothing else.
    try {
        return new T(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The context menu's entries are translated under the view's object name.
QString menuText(const char* text)
{
    // The context string is fixed, so the entries are looked up under "VeskRenderWidget" and not
    // under this class's own name. A translation filed under QRenderWidget would not be found.
    return QCoreApplication::translate("VeskRenderWidget", text);
}

// The pointer is taken by reference so that the owning member itself becomes null. Deleting null
// does nothing, which lets Release run again on a view that is already partly or wholly freed.
template <class T> void freeOwned(T*& p)
{
    delete p;
    p = nullptr;
}

} // namespace

// ---- construction and ownership ----

QRenderWidget::QRenderWidget(long camId, QWidget*)
    : QWidget(nullptr)
    , m_lCameraID(camId)
{
    for (int i = 0; i < kDisplayWindows; ++i)
        m_aDisplayWindowParam[i].nWindowID = i;
    // On failure InitWidget has already released the parts, and the second Release finds null
    // pointers. The throw leaves the constructor, so ~QRenderWidget does not run for this object;
    // what has to be freed by hand must be freed here.
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    setAttribute(Qt::WA_MouseTracking, true);
    // The view joins the bus after its parts exist, so an event cannot reach a half-built view,
    // and one whose construction failed was never registered.
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
    // Called directly, not through the bus: the new view alone runs applyModeChange for the
    // current full-screen mode. The data pointer is null on this path, unlike an event that brings
    // its own data.
    notify(VESK_EVENT_FULLSCREEN_CHANGED, nullptr);
}

QRenderWidget::~QRenderWidget()
{
    // Off the bus before anything of the view goes.
    if (VeskListenTools* bus = VeskListenTools::instance())
        bus->removeListener(this);
    // This has to come before Release. It closes the rendering through the preview and the sub
    // view, and once those pointers are null its steps would be skipped.
    OnStopRender();
    Release();
    qDeleteAll(m_mapTempRegionParam);
    m_mapTempRegionParam.clear();
}

bool QRenderWidget::InitWidget()
{
    // The order matters: the layout places widgets that InitCtrl made, and the signals connect
    // those same widgets. The first step that fails stops the later ones, so they can use the
    // required parts without testing them again.
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    UpdateStatusBar(false);
    return true;
}

bool QRenderWidget::InitCtrl()
{
    m_pFrameInfoTimer = make<QTimer>(this);
    m_pEmbeddedInfoTimer = make<QTimer>(this);
    m_pTempInfoTimer = make<QTimer>(this);
    if (!m_pFrameInfoTimer || !m_pEmbeddedInfoTimer || !m_pTempInfoTimer)
        return false;
    m_pCaptureInfoThread = make<VeskCaptureInfoThread>(this);
    if (!m_pCaptureInfoThread)
        return false;
    m_pPreviewWidget = make<QPreviewWidget>(m_lCameraID, this);
    // Each part is made only if the one before it exists, so the single test of the title bar
    // below covers the preview, the status bar and the title bar together.
    m_pStatusBar = m_pPreviewWidget ? make<QPrevStatusBar>(this) : nullptr;
    m_pTitleBar = m_pStatusBar ? make<QPrevTitleBar>(m_lCameraID, this) : nullptr;
    if (!m_pTitleBar)
        return false;
    m_pStatusBar->SetStatusItemChecker(this);
    m_pTempStrip = make<VeskTemperatureStrip>(m_lCameraID, m_pPreviewWidget);
    if (!m_pTempStrip)
        return false;

    // Without a multi-view the chooser and the floating toolbar are windows
    // of their own.
    QWidget* multiView = COMMONINTERFACE::multiRenderWidget();
    m_pSubPrevWidget = make<QSubPrevWidget>(this);
    if (!m_pSubPrevWidget)
        return false;
    m_pSubPrevWidget->hide();
    m_pStatusItemSelect = make<QStatusItemSelectWidget>(multiView);
    if (!m_pStatusItemSelect)
        return false;
    // A view whose overlay cannot be made works on without it. The overlay
    // stays hidden until a recording, a capture or the gauge asks for it.
    m_pRecordingTip = make<VeskRecordingTipWidget>(m_pPreviewWidget, m_lCameraID);
    if (m_pRecordingTip) {
        // The engine draws the image into a window of its own: the overlay
        // needs one too to lie above it, without making the preview and the
        // views around it native. That window cannot be translucent: X gives
        // a translucent child a deeper visual than the main window's, into
        // which the main window's backing store cannot be put, so the
        // overlay would never be drawn and show stale pixels instead. Nothing
        // could be blended through it anyway, the engine's drawing being a
        // window of its own.
        m_pRecordingTip->setAttribute(Qt::WA_TranslucentBackground, false);
        // Set before WA_NativeWindow. Once a widget is native Qt may create its window, and
        // without this attribute it would give the ancestors native windows as well.
        m_pRecordingTip->setAttribute(Qt::WA_DontCreateNativeAncestors, true);
        m_pRecordingTip->setAttribute(Qt::WA_NativeWindow, true);
        m_pRecordingTip->hide();
    }

    // The grid and the cross line are windows of the multi-view laid over
    // the preview; a view whose overlay cannot be made works on without it.
    // The view filters them for the wheel, which zooms the preview. The grid
    // is made when first asked for (ensureGrid).
    m_pCrossHelperWidget = make<VeskCrossHelperWidget>(GetCrossHelperConfigName(), multiView);
    if (m_pCrossHelperWidget) {
        m_pCrossHelperWidget->hide();
        m_pCrossHelperWidget->installEventFilter(this);
    }

    m_pTitleBar->installEventFilter(this);
    m_pPreviewWidget->installEventFilter(this);
    if (QWidget* surface = m_pPreviewWidget->displayWidget())
        surface->installEventFilter(this);

    m_pContextMenu = make<CustomMenu>(this);
    if (!m_pContextMenu)
        return false;
    // The position in this table is the index into m_pActions, so it must keep the order of the
    // Act... constants that contextMenuEvent uses for texts and visibility. The command goes into
    // the action's data, where OnRBtnClicked reads it back. Swapping two entries here would put
    // one command under another's label.
    static const int kMenuCommands[ActionCount] = { CmdZoomIn, CmdZoomOut, CmdFitToWindow, CmdActualSize,
        CmdRotateLeft, CmdRotateRight, CmdFullScreen, CmdDrawFinish, CmdDrawCancel };
    for (int i = 0; i < ActionCount; ++i) {
        m_pActions[i] = make<QAction>(this);
        if (!m_pActions[i])
            return false;
        m_pActions[i]->setData(kMenuCommands[i]);
        m_pContextMenu->addAction(m_pActions[i]);
    }

    // The sign of the ID selects the kind of view. -1 is the placeholder and gets no toolbars; 0
    // and above is a camera; -2 and below is a local file. So ID 3 gets toolbars but no file task,
    // ID -2 gets both, and ID -1 gets neither, which is why the rest of the class tests these
    // pointers before use.
    if (m_lCameraID != -1) {
        m_pFloatToolBar = make<QRenderToolBar>(m_lCameraID, multiView);
        if (!m_pFloatToolBar)
            return false;
        m_pFloatToolBar->SetHost(this);
        m_pFloatToolBar->hide();
        m_pToolBar = make<QRenderToolBar>(m_lCameraID, this);
        if (!m_pToolBar)
            return false;
        m_pToolBar->SetHost(this);
        // Empty flags make the toolbar a plain child widget that can sit in the view's layout. The
        // floating one above keeps the window flags it was built with.
        m_pToolBar->setWindowFlags(Qt::WindowFlags());
        m_pToolBar->setFixedHeight(40);
        m_pToolBar->hide();
        m_pSubPrevWidget->setFixedSize(200, 200);
        if (m_lCameraID <= -2) {
            // The file task is made without a parent object, so Release is what frees it. The sub
            // view and the recording overlay receive the same pointer and do not own it.
            m_pLocalTask = make<QLocalTask>(m_lCameraID);
            if (!m_pLocalTask)
                return false;
            m_pSubPrevWidget->SetLocalTaskHandle(m_pLocalTask);
            if (m_pRecordingTip)
                m_pRecordingTip->SetLocalTaskHandle(m_pLocalTask);
        }
        // The histogram tool is made on first use (ensureHistogram).
    }
    m_pStatusBar->setFixedHeight(29);
    return true;
}

bool QRenderWidget::InitLayout()
{
    // Made without a parent on purpose: addLayout below hands it to the main layout, which owns it
    // from then on. The preview gets a grid cell of its own between the toolbar and the status
    // bar.
    m_pGridLayout = make<QGridLayout>();
    if (!m_pGridLayout)
        return false;
    m_pGridLayout->setSpacing(0);
    m_pGridLayout->setContentsMargins(0, 0, 0, 0);
    m_pGridLayout->addWidget(m_pPreviewWidget, 0, 0);
    m_pStatusItemSelect->hide();

    m_pMainLayout = make<QVBoxLayout>(this);
    if (!m_pMainLayout)
        return false;
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->addWidget(m_pTitleBar);
    // The placeholder view has no toolbar. For the others it takes its place between the title bar
    // and the picture, and while hidden it uses no room in the layout.
    if (m_pToolBar)
        m_pMainLayout->addWidget(m_pToolBar);
    m_pMainLayout->addLayout(m_pGridLayout);
    m_pMainLayout->addWidget(m_pStatusBar);
    return true;
}

bool QRenderWidget::InitSignals()
{
    bool ok = true;
    // The connect call is an argument, so it is made even after an earlier one has failed; only
    // the result is accumulated. One failed connection makes InitSignals return false, and the
    // constructor then throws.
    auto link = [&ok](bool connected) { ok = ok && connected; };
    link(connect(
        m_pPreviewWidget, &QPreviewWidget::SigMousePos, this, &QRenderWidget::OnPreviewWidgetMouseMove));
    link(connect(
        m_pPreviewWidget, &QPreviewWidget::SigZoomInfo, this, &QRenderWidget::OnPreviewWidgetZoomInfo));
    link(connect(
        m_pPreviewWidget, &QPreviewWidget::SigFrameSizeChanged, this, &QRenderWidget::OnFrameSizeChanged));
    link(connect(
        m_pPreviewWidget, &QPreviewWidget::SigUpdateVideoDisplay, this, &QRenderWidget::OnUpdateDisplayRect));
    link(connect(m_pFrameInfoTimer, &QTimer::timeout, this, &QRenderWidget::OnTimerUpdateFrameInfo));
    link(connect(m_pEmbeddedInfoTimer, &QTimer::timeout, this, &QRenderWidget::OnTimerUpdateEmbeddedInfo));
    link(connect(m_pTempInfoTimer, &QTimer::timeout, this, &QRenderWidget::OnTimerUpdateTempInfo));
    link(connect(m_pStatusBar, &QPrevStatusBar::SigItemSelectBtnPressed, this,
        &QRenderWidget::OnItemSelectBtnPressed));
    link(connect(
        m_pStatusBar, &QPrevStatusBar::SigSubViewBtnPressed, this, &QRenderWidget::OnSubViewBtnPressed));
    // The chooser talks to the status bar directly when an item is toggled. The view itself hears
    // of the change through SigStatusChanged, connected next.
    link(connect(m_pStatusItemSelect, &QStatusItemSelectWidget::SigItemToggled, m_pStatusBar,
        &QPrevStatusBar::OnItemSelectWidgetToggled));
    link(connect(m_pStatusItemSelect, &QStatusItemSelectWidget::SigStatusChanged, this,
        &QRenderWidget::OnStatusChanged));
    link(connect(m_pCaptureInfoThread, &VeskCaptureInfoThread::SigUpdateCaputure, this,
        &QRenderWidget::OnUpdateCaptureInfo));
    if (m_pFloatToolBar)
        link(connect(m_pFloatToolBar, &QRenderToolBar::SigToolBarBtnClicked, this,
            &QRenderWidget::onToolBarBtnClicked));
    link(connect(m_pContextMenu, &QMenu::triggered, this, &QRenderWidget::OnRBtnClicked));
    link(connect(m_pTitleBar, &QPrevTitleBar::SigClose, this, &QRenderWidget::SigClose));
    // The view connects its own signal to its own slot. With the default connection type a call of
    // OnShowSaveMsg from another thread is queued to the view's thread, where the dialog may be
    // opened.
    link(connect(this, &QRenderWidget::SigShowSaveMsg, this, &QRenderWidget::OnSigShowSaveMsg));
    if (m_pToolBar)
        link(connect(
            m_pToolBar, &QRenderToolBar::SigToolBarBtnClicked, this, &QRenderWidget::onToolBarBtnClicked));
    if (m_pLocalTask) {
        // Whatever the local-file task reports as an error closes the view.
        link(connect(m_pLocalTask, &QLocalTask::SigErrorInfo, this, &QRenderWidget::SigClose));
        link(connect(
            m_pLocalTask, &QLocalTask::SigThreadFinished, this, &QRenderWidget::OnLocalThreadFinished));
        link(connect(m_pLocalTask, &QLocalTask::SigFileRename, this, &QRenderWidget::OnRefreshTitle));
    }
    link(connect(
        this, &QRenderWidget::sigROIVisible, m_pPreviewWidget, &QPreviewWidget::onHistogramROIVisibleChange));
    link(
        connect(this, &QRenderWidget::SigFullScreenTmpChanged, this, &QRenderWidget::OnFullScreenTmpChanged));
    // The strip is laid out again when the view resizes (while shown), the
    // frame size changes and the zoom steps (while both toolbars exist).
    link(connect(this, &QRenderWidget::SigResize, this, [this] {
        if (m_pTempStrip && m_pTempStrip->IsVisible())
            resizeTempStrip();
    }));
    link(
        connect(m_pPreviewWidget, &QPreviewWidget::SigFrameSizeChanged, this, [this] { resizeTempStrip(); }));
    link(connect(m_pPreviewWidget, &QPreviewWidget::SigZoomInfo, this, [this] {
        if (m_pStatusBar && embeddedToolBar() && floatToolBar())
            resizeTempStrip();
    }));
    // The message object's stop signal carries a camera ID and reaches each view that is connected
    // to it; OnSigStopRender drops the ones meant for another camera.
    if (QFunction* messages = QFunction::Instance())
        link(connect(messages, &QFunction::SigStopRender, this, &QRenderWidget::OnSigStopRender));
    connectHistogram();
    if (m_pCrossHelperWidget) {
        link(connect(m_pCrossHelperWidget, &VeskCrossHelperWidget::SigHideCross, this,
            &QRenderWidget::OnCrossHelperBtnClicked));
        link(connect(m_pCrossHelperWidget, &VeskCrossHelperWidget::SigCrossCoorChanged, this,
            &QRenderWidget::CalcCrossHelperGemotry));
    }
    return ok;
}

// Makes the histogram tool on first use and returns whether there is one. A tool that exists is
// kept, so repeated calls are cheap and do not wire it twice. False is an ordinary result here,
// and the caller then simply does nothing.
bool QRenderWidget::ensureHistogram()
{
    if (m_pHistogramWidget)
        return true;
    // A view whose histogram tool cannot be made works on without it; the
    // placeholder has none, and a released view makes none.
    IVeskAnalysisTools* tools = COMMONINTERFACE::analysisTools();
    if (m_lCameraID == -1 || !tools || !m_pPreviewWidget)
        return false;
    m_pHistogramWidget = tools->createHistogramWidget(m_lCameraID, COMMONINTERFACE::multiRenderWidget());
    if (!m_pHistogramWidget)
        return false;
    m_pHistogramSubWidget = tools->createHistogramSubWidget(this, COMMONINTERFACE::mainWindow());
    // Wired before it is told to work, so that what it emits from then on already has its
    // receivers. The overlay may be null at this point; connectHistogram then connects the tool
    // alone.
    connectHistogram();
    // Told what the view has told the tool it did not have yet.
    if (m_bHistogramWork)
        tools->histogramSetWork(m_pHistogramWidget, true);
    // OnLocalFileOpen makes the same call when the tool is already there. This one serves a tool
    // that is first opened after the file was, so both orders end with the callback in place.
    if (m_pLocalTask)
        tools->histogramLocalFileSetCallBack(m_pHistogramWidget, m_pLocalTask);
    return true;
}

// Makes the grid overlay on first use and returns whether there is one. It starts hidden and has
// the view as its event filter, as the cross line does; showing it is left to the caller.
bool QRenderWidget::ensureGrid()
{
    if (m_pGridWidget)
        return true;
    // A released view makes none.
    if (!m_pPreviewWidget)
        return false;
    m_pGridWidget = make<VeskGridWidget>(COMMONINTERFACE::multiRenderWidget());
    if (!m_pGridWidget)
        return false;
    m_pGridWidget->hide();
    m_pGridWidget->installEventFilter(this);
    return true;
}

void QRenderWidget::connectHistogram()
{
    QWidget* tool = m_pHistogramWidget;
    QWidget* overlay = m_pHistogramSubWidget;
    if (!tool)
        return;
    // By signature: the tool's classes are the analysis tools', above the view.
    bool ok = connect(this, SIGNAL(SigMousePos(QPoint)), tool, SLOT(onMousePos(QPoint)))
        && connect(tool, SIGNAL(sigROIVisible(bool, bool)), m_pPreviewWidget,
            SLOT(onHistogramROIVisibleChange(bool, bool)))
        && connect(m_pPreviewWidget, SIGNAL(SigHistogramROIChanged(QRect)), tool, SLOT(onROIChanged(QRect)))
        && connect(tool, SIGNAL(SigCloseHistogram()), this, SLOT(OnCloseHistogram()));
    // The && chain above stops at the first connection that fails, and the overlay is then not
    // connected at all. Because these names are matched as strings at run time, renaming a signal
    // or slot still compiles and shows up here as a failed connect.
    if (ok && overlay) {
        ok = connect(tool, SIGNAL(sigShow(bool)), overlay, SLOT(onHistogramShow(bool)))
            && connect(overlay, SIGNAL(sigShow(bool)), tool, SLOT(onSubHistogramShow(bool)))
            && connect(this, SIGNAL(SigResize()), overlay, SLOT(onResize()))
            && connect(tool,
                SIGNAL(sigPlotDataOut(QVector<double>, QVector<double>, _DataRange_, int, bool, bool)),
                overlay, SLOT(onPlotDataIn(QVector<double>, QVector<double>, _DataRange_, int, bool, bool)));
    }
    // A failure is logged and not returned: the histogram is optional, and the view goes on
    // working without its links.
    if (!ok)
        qCritical("Camera view: the histogram tool could not be wired to the view.");
}

// Frees the parts and sets their pointers to null, which is also how the other methods recognise a
// released view. It runs after a failed construction as well as from the destructor, so each step
// must cope with a part that was never made.
void QRenderWidget::Release()
{
    // The tool first: it takes its callback off the camera's or the file's
    // render manager, and the overlay keeps a pointer to this view.
    freeOwned(m_pHistogramSubWidget);
    freeOwned(m_pHistogramWidget);
    // The strip was built on the preview, so it is hidden and freed while the preview still
    // exists.
    if (m_pTempStrip) {
        m_pTempStrip->SetVisible(false);
        freeOwned(m_pTempStrip);
    }
    if (m_pCaptureInfoThread) {
        // Blocks until the thread's loop has ended.
        m_pCaptureInfoThread->setCameraID(-1);
        m_pCaptureInfoThread->setStatusFlage(0);
        // Deleting a QThread that is still running aborts the program, so the loop must have ended
        // through setCameraID(-1) before this line.
        freeOwned(m_pCaptureInfoThread);
    }
    // The pointer is cleared and nothing is deleted here. The overlay was made on the preview,
    // which is freed a few lines down; clearing it first keeps OnSetRecord and others from
    // reaching it afterwards.
    m_pRecordingTip = nullptr;
    // The timers are children of the view that Qt would delete with it. Deleting a child early
    // takes it off its parent's list, so it is not deleted a second time, and no timeout can
    // arrive while the remaining parts go.
    freeOwned(m_pFrameInfoTimer);
    freeOwned(m_pEmbeddedInfoTimer);
    freeOwned(m_pTempInfoTimer);
    freeOwned(m_pTitleBar);
    freeOwned(m_pPreviewWidget);
    freeOwned(m_pStatusBar);
    if (m_pSubPrevWidget && m_pSubPrevWidget->isVisible())
        m_pSubPrevWidget->StopPreview();
    freeOwned(m_pSubPrevWidget);
    freeOwned(m_pStatusItemSelect);
    // Clearing the pointer along with the task means the signal goes out once per file view,
    // however often Release runs. Camera views and the placeholder have no file task and do not
    // send it.
    if (m_pLocalTask) {
        freeOwned(m_pLocalTask);
        emit SigLocalFileNumberDecrease();
    }
    // The loop goes over the addresses of the members, so freeOwned clears the members and not
    // copies of them. It uses the members directly because floatToolBar and embeddedToolBar return
    // null for retired toolbars, which would then not be freed here.
    for (QRenderToolBar** bar : { &m_pFloatToolBar, &m_pToolBar }) {
        if (*bar) {
            (*bar)->close();
            freeOwned(*bar);
        }
    }
    // Windows of the multi-view, so the view frees them itself; the cross
    // line writes its settings as it goes.
    freeOwned(m_pGridWidget);
    freeOwned(m_pCrossHelperWidget);
    ClearTempCurveData();
}

// Looks the camera's task up afresh on each call. Both parts of the result are null for the
// placeholder and for local files, whose IDs are negative, and when the registry or the task is
// not there. basic can be set while camera is null, so callers test the part they use.
QRenderWidget::TaskRef QRenderWidget::findTask() const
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

// Returns null once the toolbars are retired, even though the widget still exists. Code that
// updates buttons goes through these two accessors; code that must reach the widget itself, as
// Release does, uses the member.
QRenderToolBar* QRenderWidget::floatToolBar() const
{
    return m_bToolBarsRetired ? nullptr : m_pFloatToolBar;
}

QRenderToolBar* QRenderWidget::embeddedToolBar() const
{
    return m_bToolBarsRetired ? nullptr : m_pToolBar;
}

// Floating first, then embedded; neither without the floating one.
template <class Fn> void QRenderWidget::forEachToolBar(Fn fn)
{
    // Since both accessors turn null together when the toolbars are retired, the forwarders below
    // become no-ops for such a view without a test of their own.
    QRenderToolBar* floating = floatToolBar();
    if (!floating)
        return;
    fn(floating);
    if (QRenderToolBar* embedded = embeddedToolBar())
        fn(embedded);
}

// ---- queries ----

WId QRenderWidget::GetRenderWnd()
{
    return m_pPreviewWidget ? m_pPreviewWidget->GetDisplayWnd() : 0;
}

bool QRenderWidget::IsRenderHaveFrameData()
{
    const TaskRef task = findTask();
    return task.camera && task.camera->IsHaveFrameData();
}

bool QRenderWidget::IsStatusItemChecked(int index)
{
    return m_pStatusItemSelect && m_pStatusItemSelect->IsItemChecked(index);
}

// Fills the caller's rectangle with the shown part of the image and drops the display part.
// Without a preview the rectangle is left as it came in, so the caller should set it beforehand.
void QRenderWidget::GetDisplayRectVideo(tagZQRectF& rect)
{
    if (!m_pPreviewWidget)
        return;
    tagZQRectF display;
    m_pPreviewWidget->GetDisplayRect(rect, display);
}

bool QRenderWidget::IsMeetZoomCondition()
{
    const TaskRef task = findTask();
    return task.camera && task.camera->IsMeetZoomCondition();
}

// ---- forwarders to the preview ----

void QRenderWidget::UpdatePrevWidgetRectVideoShow(tagZQRectF* rect)
{
    if (m_pPreviewWidget)
        m_pPreviewWidget->UpdateRectVideoShow(rect);
}

void QRenderWidget::SetZoomActionBySubPrev(int delta, const QPointF& point)
{
    if (m_pPreviewWidget)
        m_pPreviewWidget->SetZoomActionBySubPrev(delta, point);
}

void QRenderWidget::updateRealRender()
{
    if (m_pPreviewWidget)
        m_pPreviewWidget->update();
}

void QRenderWidget::DisplayZoomIn()
{
    if (m_pPreviewWidget)
        m_pPreviewWidget->OnDisplayZoomIn();
}

void QRenderWidget::DisplayZoomOut()
{
    if (m_pPreviewWidget)
        m_pPreviewWidget->OnDisplayZoomOut();
}

// Besides zooming, this flips the shared fit/actual-size button of the embedded toolbar: false
// after fitting, true after DisplayResume. The two methods must stay opposite, or the button would
// show the wrong state.
void QRenderWidget::DisplayZoomToFit()
{
    if (!m_pPreviewWidget)
        return;
    m_pPreviewWidget->OnDisplayZoomToFit(true);
    if (QRenderToolBar* embedded = embeddedToolBar())
        embedded->UpdateFitToWindowActualSizeBtnImg(false);
}

void QRenderWidget::DisplayResume()
{
    if (!m_pPreviewWidget)
        return;
    m_pPreviewWidget->OnDisplayResume();
    if (QRenderToolBar* embedded = embeddedToolBar())
        embedded->UpdateFitToWindowActualSizeBtnImg(true);
}

// ---- forwarders to both toolbars ----

void QRenderWidget::UpdateToolBarBtn(int camId)
{
    forEachToolBar([camId](QRenderToolBar* bar) { bar->UpdateToolBarBtn(camId); });
}

void QRenderWidget::OnUpdateShortCutTips()
{
    forEachToolBar([](QRenderToolBar* bar) { bar->UpdateShortCutTips(); });
}

void QRenderWidget::OnCrossHelperChanged(bool bShow)
{
    forEachToolBar([bShow](QRenderToolBar* bar) { bar->UpdateCrossHelperBtnImg(bShow); });
}

void QRenderWidget::OnSetRecord(bool record, bool start)
{
    // The overlay gets both flags and is positioned only when a recording starts. The toolbar
    // buttons further down follow start alone.
    if (m_pRecordingTip) {
        m_pRecordingTip->SetRecordState(record, start);
        if (start)
            CalcRecordTipWidgetShowPos();
    }
    forEachToolBar([start](QRenderToolBar* bar) { bar->UpdateRecordBtnImg(start); });
}

void QRenderWidget::SetToolBarCrossHelperBtnEnable()
{
    forEachToolBar([](QRenderToolBar* bar) { bar->SetToolBarCrossHelperBtnEnable(); });
}

// ---- title ----

void QRenderWidget::UpdateTitle()
{
    if (!m_pTitleBar)
        return;
    // A camera's title comes from its task and stays unchanged if there is none. A file's title is
    // the name kept by OnRefreshTitle. ID -1 matches neither branch, so the placeholder's title is
    // not touched.
    if (m_lCameraID >= 0) {
        const TaskRef task = findTask();
        if (task.basic)
            m_pTitleBar->SetPrevTitle(task.basic->_GetCameraName());
    } else if (m_lCameraID < -1) {
        m_pTitleBar->SetPrevTitle(m_strLocalFileName);
    }
}

// Also runs when the file task reports a rename. For "/data/run1/part.raw" the title becomes
// "part.raw"; the name is kept in the member so that later UpdateTitle calls can use it again.
void QRenderWidget::OnRefreshTitle(QString strName)
{
    // The file's own name, whatever folder the path runs through.
    m_strLocalFileName = QFileInfo(strName).fileName();
    UpdateTitle();
}

// ---- camera life cycle ----

void QRenderWidget::OnCameraOpen()
{
    if (m_pPreviewWidget)
        m_pPreviewWidget->OnCameraOpen();
    const TaskRef task = findTask();
    if (task.basic && task.basic->_GetDevType() == LUMO_INTERFACE_CAMERALINK && !m_bToolBarsRetired) {
        // A Camera Link camera takes its commands from the context menu and
        // the central window only. The toolbars stay hidden and off the
        // screen's way until Release frees them.
        for (QRenderToolBar* bar : { m_pFloatToolBar, m_pToolBar })
            if (bar)
                bar->hide();
        // Set after the loop has hidden the toolbars. From here floatToolBar, embeddedToolBar and
        // forEachToolBar act as if there were none, and the test above keeps this block from
        // running again when the camera is reopened.
        m_bToolBarsRetired = true;
    }
    UpdateTitle();
}

// Hands the camera the preview's current native window and size. It is needed whenever that window
// has been replaced, since the old handle no longer names a window to draw into.
void QRenderWidget::resetCameraWinId()
{
    if (!m_pPreviewWidget)
        return;
    const TaskRef task = findTask();
    if (!task.camera)
        return;
    task.camera->SetDisplayWnd(reinterpret_cast<void*>(m_pPreviewWidget->GetDisplayWnd()),
        m_pPreviewWidget->width(), m_pPreviewWidget->height());
}

// Passes the shown part of the image on to whatever draws it: the camera's task for IDs from 0 up,
// the file task otherwise. The display rectangle that GetDisplayRect also returns is not used; the
// target is the constant whole, 0 to 1 in both directions.
void QRenderWidget::OnUpdateDisplayRect()
{
    if (!m_pPreviewWidget)
        return;
    tagZQRectF source;
    tagZQRectF display;
    m_pPreviewWidget->GetDisplayRect(source, display);
    tagZQRectF whole { 0.0f, 1.0f, 0.0f, 1.0f };
    // A pan moves the shown part without a zoom step: the cross line on an
    // image pixel follows it here.
    if (m_pCrossHelperWidget)
        m_pCrossHelperWidget->setCurImageRect(m_pPreviewWidget->curIamgeRect());
    if (m_lCameraID >= 0) {
        const TaskRef task = findTask();
        if (task.camera)
            task.camera->SetMainDisplayRect(&source, &whole);
    } else if (m_pLocalTask) {
        m_pLocalTask->SetMainDisplayRect(&source, &whole);
    }
}

void QRenderWidget::OnStartRender()
{
    // Local files have no camera task and stop here; what corresponds to this for them is in
    // OnLocalFileOpen.
    const TaskRef task = findTask();
    if (!task.camera)
        return;
    if (IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel()) {
        IVeskFeatureTree* tree = panel->featureTree(m_lCameraID, false);
        // Only a camera with an on-screen display selector has a setting to
        // write back; for any other there is nothing to do and nothing failed.
        if (tree && tree->propertyItemByName(QStringLiteral("RegionDisplaySelector"))) {
            if (tree->GetOstSettingData())
                resizeTempStrip();
            else
                qCritical("GetOstSettingData Failed");
        }
    } else {
        // The flag is static, so the warning appears once per program run and not once per view or
        // per start.
        static bool s_logged = false;
        if (!s_logged) {
            s_logged = true;
            qWarning("Camera view: no feature panel is registered, the on-screen display setting is not "
                     "read when display starts");
        }
    }
    // This test also covers the three timers used below without one of their own: InitCtrl makes
    // them before the thread, and Release frees them together with it.
    if (!m_pCaptureInfoThread || !m_pStatusItemSelect)
        return;
    // The ID and the status flags are set before start, so the loop finds them on its first pass.
    // Starting a QThread that is already running does nothing, so a repeated call only refreshes
    // the two values.
    m_pCaptureInfoThread->setCameraID(m_lCameraID);
    m_pCaptureInfoThread->setStatusFlage(m_pStatusItemSelect->GetStatusFlage());
    m_pCaptureInfoThread->start(QThread::InheritPriority);

    UpdateTitle();
    if (m_pPreviewWidget)
        m_pPreviewWidget->OnStartRender();
    m_pFrameInfoTimer->start(kFrameInfoMs);
    m_pEmbeddedInfoTimer->start(kEmbeddedInfoMs);
    m_pTempInfoTimer->start(kTempInfoMs);

    // Qt's painting and the engine's drawing exclude each other. With the display on, m_bDisplay
    // is true and Qt's updates are switched off; with it off, Qt paints the area again.
    SetDisplayUpdatesEnabled(!m_bDisplay);
    UpdateStatusBar(true);
    OnCloseSubView();
    setHistogramWork(true);
    update();
}

void QRenderWidget::setHistogramWork(bool on)
{
    // The state is remembered even when there is no tool yet. ensureHistogram reads it later, so a
    // tool opened in the middle of a running display starts working at once.
    m_bHistogramWork = on;
    IVeskAnalysisTools* tools = COMMONINTERFACE::analysisTools();
    if (tools && m_pHistogramWidget)
        tools->histogramSetWork(m_pHistogramWidget, on);
}

void QRenderWidget::OnStopGrabbing()
{
    if (!m_pCaptureInfoThread)
        return;
    // Must come before setCameraID(-1): the last values are fetched while the thread still has its
    // camera, and the next call takes the camera away and ends the loop.
    m_pCaptureInfoThread->updateLastInfo();
    m_pCaptureInfoThread->setCameraID(-1);
    // The timers stop first, and two of their handlers are then called once by hand, so the
    // figures of the last frame are shown and no later timeout overwrites them.
    m_pFrameInfoTimer->stop();
    m_pEmbeddedInfoTimer->stop();
    m_pTempInfoTimer->stop();
    // The last values stay on show, the histogram's last picture too.
    OnTimerUpdateFrameInfo();
    OnTimerUpdateEmbeddedInfo();
    setHistogramWork(false);
}

// The preview closes its rendering before Qt's updates are switched on again, so the two do not
// draw into the same window. Each step tolerates missing parts, and the method can be called when
// nothing is being rendered.
void QRenderWidget::OnStopRender()
{
    if (m_pPreviewWidget)
        m_pPreviewWidget->OnCloseRender();
    OnCloseSubView();
    SetDisplayUpdatesEnabled(true);
}

void QRenderWidget::OnSigStopRender(long lCameraID)
{
    if (lCameraID == m_lCameraID)
        OnStopRender();
}

void QRenderWidget::SetDisplayUpdatesEnabled(bool enabled)
{
    // While the engine draws into the native window Qt keeps off it.
    if (m_pPreviewWidget)
        m_pPreviewWidget->SetDisplayUpdatesEnabled(enabled);
    if (m_pSubPrevWidget)
        m_pSubPrevWidget->SetDisplayUpdatesEnabled(enabled);
}

void QRenderWidget::ChangedDisplayMode()
{
    const TaskRef task = findTask();
    if (!task.camera)
        return;
    // The task does the switching, and the new state is then read back from it. The buttons,
    // m_bDisplay and the preview thus follow what the task reports and not an assumed toggle.
    task.camera->ChangedDisplay();
    const bool on = task.camera->IsDisplay();
    forEachToolBar([on](QRenderToolBar* bar) { bar->UpdateRenderBtnImg(on); });
    OnRenderDisplay(on);
}

void QRenderWidget::OnRenderDisplay(bool display)
{
    m_bDisplay = display;
    SetDisplayUpdatesEnabled(!display);
    if (m_pPreviewWidget)
        m_pPreviewWidget->OnRenderDisplay(display);
}

void QRenderWidget::OnDispalyRateChanged(int nDisplayRate)
{
    const TaskRef task = findTask();
    if (!task.camera)
        return;
    // The rate is stored only for a view that has a camera task. Qt's updates are then set by
    // whether frame data exists: with a frame the engine keeps the area, without one Qt paints it.
    m_nDisplayRate = nDisplayRate;
    SetDisplayUpdatesEnabled(!task.camera->IsHaveFrameData());
}

void QRenderWidget::StartOrStopCaptureInfo(bool on)
{
    if (!m_pCaptureInfoThread)
        return;
    if (!on) {
        m_pCaptureInfoThread->setCameraID(-1);
        m_pCaptureInfoThread->setStatusFlage(0);
        return;
    }
    const TaskRef task = findTask();
    if (!task.camera)
        return;
    m_pCaptureInfoThread->setCameraID(m_lCameraID);
    if (!m_pStatusItemSelect)
        return;
    m_pCaptureInfoThread->setStatusFlage(m_pStatusItemSelect->GetStatusFlage());
    // The thread is started only while the camera is grabbing and the loop is not running yet.
    // Otherwise the ID and flags set above are enough: a running loop goes on with them, and
    // OnStartRender starts an idle one.
    if (task.camera->IsShotting() && !m_pCaptureInfoThread->isRunning())
        m_pCaptureInfoThread->start(QThread::InheritPriority);
}

// ---- rotation ----

void QRenderWidget::RotateLeft()
{
    rotate(true);
}

void QRenderWidget::RotateRight()
{
    rotate(false);
}

void QRenderWidget::rotate(bool left)
{
    // The cross line takes the new angle and is switched off while the
    // turned image allows no zoom; the turn itself needs only the camera's
    // task.
    const TaskRef task = findTask();
    if (!task.camera || !m_pPreviewWidget)
        return;
    OnCloseSubView();
    // The picture is fitted before the turn and again after it, so that a zoom chosen for the old
    // orientation is not carried over to the turned image.
    DisplayZoomToFit();
    if (left)
        task.camera->RotateLeft();
    else
        task.camera->RotateRight();
    // Read after the turn, so the cross line gets the new angle. Asking before it would leave the
    // cross one step behind the picture.
    if (m_pCrossHelperWidget)
        m_pCrossHelperWidget->setRotateDegree(task.camera->RotateDegree());
    m_pPreviewWidget->OnDisplayZoomToFitByRotate();
    DisplayZoomToFit();
    m_pPreviewWidget->OnRotate(left);

    const bool zoomable = task.camera->IsMeetZoomCondition();
    // A cross tied to image pixels is switched off through the same handler as the button, so its
    // stored state changes too. It must be tested for being shown first, because the handler would
    // otherwise switch a hidden cross on.
    if (m_pCrossHelperWidget && !zoomable && GetCrossIsImageCoor() && !m_pCrossHelperWidget->isHidden())
        OnCrossHelperBtnClicked();
    // Evaluated after the possible switch-off above, so it sees the new state. A cross that is not
    // tied to the image skips that step but is hidden as well while no zoom is possible:
    // IsCrossVisible true and zoomable false gives false.
    const bool crossVisible = IsCrossVisible() && zoomable;
    if (m_pCrossHelperWidget)
        m_pCrossHelperWidget->setVisible(crossVisible);
    forEachToolBar([crossVisible](QRenderToolBar* bar) { bar->UpdateCrossHelperBtnImg(crossVisible); });
    // The embedded toolbar is refreshed only while visible. For the floating one the full-screen
    // mode decides and not its visibility.
    QRenderToolBar* embedded = embeddedToolBar();
    if (embedded && embedded->isVisible())
        embedded->CheckCrossBtns();
    const int mode = COMMONINTERFACE::renderFullScreenMode();
    if (QRenderToolBar* floating = floatToolBar()) {
        if (mode == 1 || mode == 2 || mode == 4 || mode == 5)
            floating->CheckCrossBtns();
    }
}

// ---- local files ----

void QRenderWidget::OnLocalFileOpen(const QString& path)
{
    UpdateStatusBar(false);
    OnCloseSubView();
    OnRefreshTitle(path);
    if (!m_pLocalTask)
        return;
    IVeskAnalysisTools* tools = COMMONINTERFACE::analysisTools();
    if (tools && m_pHistogramWidget)
        tools->histogramLocalFileSetCallBack(m_pHistogramWidget, m_pLocalTask);
    // The window, the render manager and the interpolation are set before ReadLocalFile, so the
    // first picture already has its target and settings.
    m_pLocalTask->SetDisplayWnd(reinterpret_cast<void*>(GetRenderWnd()));
    if (m_pPreviewWidget)
        m_pPreviewWidget->DeliverRenderManagerHandle(m_pLocalTask->RenderManager());
    // Qt may paint the area as long as no picture is loaded. Once the file is read and its state
    // is 1 or 2, the updates follow m_bDisplay again.
    SetDisplayUpdatesEnabled(true);
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        m_pLocalTask->SetBayerInterpolation(cfg->GetBayerInterpolationType());

    // A failing file reports its error itself, which closes the view.
    if (!m_pLocalTask->ReadLocalFile(path))
        return;

    UpdateToolBarBtn(int(m_lCameraID));
    const int state = m_pLocalTask->GetLocalState();
    if (state == 1 || state == 2) {
        SetDisplayUpdatesEnabled(!m_bDisplay);
        UpdateStatusBar(true);
    }
    // In modes 2 and 4 the embedded toolbar stays hidden; in the others it is shown when a file
    // opens.
    const int mode = COMMONINTERFACE::renderFullScreenMode();
    if (mode != 2 && mode != 4) {
        QRenderToolBar* embedded = embeddedToolBar();
        if (!embedded)
            return;
        embedded->show();
    }
    // A file needs the frame information alone. The timers for embedded information and
    // temperature are started in OnStartRender, which a file does not get through.
    m_pFrameInfoTimer->start(kFrameInfoMs);
}

void QRenderWidget::OnActionLocalPlaying()
{
    if (!m_pLocalTask)
        return;
    m_pLocalTask->ActionLocalPlaying();
    UpdateStatusBar(true);
    SetDisplayUpdatesEnabled(!m_bDisplay);
}

void QRenderWidget::OnLocalThreadFinished()
{
    // The view passes itself as the data, so a listener can tell which file has finished playing
    // when several are open.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_LOCAL_PLAYBACK, this);
}

// ---- commands ----

void QRenderWidget::onToolBarBtnClicked(int nIndex)
{
    // Commands for the overlays and analysis tools end inside the view. The others leave through
    // SigToolBarBtnClicked with the view's ID, so a new command reaches the receivers of that
    // signal unless a case for it is added here.
    switch (nIndex) {
    case CmdCrossHelper:
        OnCrossHelperBtnClicked();
        return;
    case CmdCrossHelperEdit:
        OnCrossLineEditorBtnClicked();
        return;
    case CmdGrid:
        OnGridBtnClicked();
        return;
    case CmdGridEdit:
        OnGridEditorBtnClicked();
        return;
    case CmdHistogram:
        OnHistogramBtnClicked();
        return;
    case CmdSharpness:
        OnSharpnessClicked();
        return;
    default:
        emit SigToolBarBtnClicked(nIndex, m_lCameraID);
    }
}

void QRenderWidget::OnHistogramBtnClicked()
{
    if (!ensureHistogram())
        return;
    // The button toggles. A tool that has just been made and not yet shown counts as hidden, so
    // the first click opens it.
    const bool show = m_pHistogramWidget->isHidden();
    if (show) {
        m_pHistogramWidget->show();
        m_pHistogramWidget->raise();
    } else {
        m_pHistogramWidget->hide();
        // Hiding the tool leaves its region on the preview and possibly a drawing cursor, so both
        // are taken back here.
        emit sigROIVisible(false, false);
        setCursor(Qt::ArrowCursor);
    }
    for (QRenderToolBar* bar : { m_pToolBar, m_pFloatToolBar }) {
        if (bar)
            bar->UpdateHistogramBtnImg(show);
    }
}

// Runs when the tool closes by itself. It does the same clean-up as the button's hide branch,
// without hiding the tool again, and puts the buttons back.
void QRenderWidget::OnCloseHistogram()
{
    emit sigROIVisible(false, false);
    setCursor(Qt::ArrowCursor);
    for (QRenderToolBar* bar : { m_pToolBar, m_pFloatToolBar }) {
        if (bar)
            bar->UpdateHistogramBtnImg(false);
    }
}

void QRenderWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Over the cross the cross line's own menu opens instead.
    if (m_pCrossHelperWidget && m_pCrossHelperWidget->isCrossHover()) {
        m_pCrossHelperWidget->setCrossContextMenu(event->globalPos());
        event->accept();
        return;
    }
    event->ignore(); // reaches the multi-view behind the view unless a menu opens
    const TaskRef task = findTask();
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!task.camera || !task.camera->IsHaveFrameData() || !cfg || !m_pContextMenu)
        return;
    // The first seven entries must exist before the menu is filled. Finish and Cancel are tested
    // one by one where they are used.
    for (int i = ActZoomIn; i <= ActFullScreen; ++i)
        if (!m_pActions[i])
            return;

    // QMenu shows what follows a tab in the shortcut column. "Zoom In" with the configured key
    // text after the tab therefore gives a label on the left and the key on the right. This is
    // text only; it does not make the key work.
    auto withShortcut = [cfg](const QString& text, _SHORTCUT_KEY_EVENT_ action) {
        return text + QLatin1Char('\t') + cfg->GenerateShortCutString(action, nullptr);
    };
    // The texts are set at each opening and not once in InitCtrl, so a changed language or
    // shortcut shows up the next time the menu opens.
    m_pActions[ActZoomIn]->setText(withShortcut(menuText("Zoom In"), SHORTCUT_KEY_ZOOMIN));
    m_pActions[ActZoomOut]->setText(withShortcut(menuText("Zoom Out"), SHORTCUT_KEY_ZOOMOUT));
    m_pActions[ActFitToWindow]->setText(withShortcut(menuText("Fit to Window"), SHORTCUT_KEY_FITTOWINDOW));
    m_pActions[ActActualSize]->setText(withShortcut(menuText("Actual Size"), SHORTCUT_KEY_ACTUALSIZE));
    m_pActions[ActRotateLeft]->setText(menuText("Rotate Left"));
    m_pActions[ActRotateRight]->setText(menuText("Rotate Right"));
    if (COMMONINTERFACE::isFullScreenMode(COMMONINTERFACE::renderFullScreenMode()))
        m_pActions[ActFullScreen]->setText(menuText("Exit Full Screen") + QStringLiteral("\tEsc"));
    else
        m_pActions[ActFullScreen]->setText(withShortcut(menuText("Full Screen"), SHORTCUT_KEY_FULLSCREEN));
    if (m_pActions[ActFinish])
        m_pActions[ActFinish]->setText(menuText("Finish"));
    if (m_pActions[ActCancel])
        m_pActions[ActCancel]->setText(menuText("Cancel"));

    const bool drawing = COMMONINTERFACE::drawingMode() != COMMONINTERFACE::DrawingMode_None;
    m_pActions[ActRotateLeft]->setVisible(false);
    m_pActions[ActRotateRight]->setVisible(false);
    // The menu has two faces. While something is being drawn it offers Finish and Cancel; at other
    // times the zoom and full-screen entries take their place.
    for (int i : { ActZoomIn, ActZoomOut, ActFitToWindow, ActActualSize, ActFullScreen })
        m_pActions[i]->setVisible(!drawing);
    for (int i : { ActFinish, ActCancel })
        if (m_pActions[i])
            m_pActions[i]->setVisible(drawing);

    // The range ends before the full-screen entry, which therefore stays usable when the display
    // is switched off.
    for (int i = ActZoomIn; i <= ActRotateRight; ++i)
        m_pActions[i]->setEnabled(m_bDisplay);
    if (m_bDisplay && task.camera->IsGDIRender()) {
        const bool grabbing = task.camera->IsShotting();
        m_pActions[ActRotateLeft]->setEnabled(grabbing);
        m_pActions[ActRotateRight]->setEnabled(grabbing);
    }

    // exec runs its own event loop, and the chosen command is carried out inside it through
    // OnRBtnClicked. The view can be deleted before exec returns, so the guarded pointer is
    // checked before going on, and no member is used afterwards.
    QPointer<QRenderWidget> alive(this);
    m_pContextMenu->exec(event->globalPos());
    if (alive)
        event->accept();
}

void QRenderWidget::OnRBtnClicked(QAction* pAction)
{
    if (!pAction || !m_pPreviewWidget)
        return;
    const int command = pAction->data().toInt();
    // Finishing and cancelling a drawing are settled in the preview first, with true for keeping
    // the shape and false for dropping it. The command is then sent out like the others, so
    // receivers hear of it after the preview has acted.
    if (command == CmdDrawFinish)
        m_pPreviewWidget->DrawRectFinish(true);
    else if (command == CmdDrawCancel)
        m_pPreviewWidget->DrawRectFinish(false);
    emit SigToolBarBtnClicked(command, m_lCameraID);
}

// ---- save messages ----

void QRenderWidget::OnShowSaveMsg(QString msg, QString path)
{
    // A second notice while one is open is dropped, not queued.
    if (m_bSaveMsgShowing)
        return;
    // The dialog is not opened here but in the connected slot. Called from the view's own thread
    // this runs the slot directly and returns after the dialog has closed; from another thread it
    // is queued and returns at once.
    emit SigShowSaveMsg(msg, path);
}

void QRenderWidget::OnSigShowSaveMsg(QString strMsg, QString strSavePath)
{
    // Set before the dialog opens, because its event loop goes on delivering calls to
    // OnShowSaveMsg and those must find the flag.
    m_bSaveMsgShowing = true;
    QPointer<QRenderWidget> alive(this);
    auto* hint = new CustomSaveDoneHintDlg(COMMONINTERFACE::multiRenderWidget(), QString(), QString());
    // The dialog's parent may be destroyed while exec runs and would take the dialog with it. The
    // guarded pointer is then null and the delete below does nothing, so it is not freed twice.
    QPointer<CustomSaveDoneHintDlg> hintAlive(hint);
    hint->SetMsgText(strMsg, strSavePath, false);
    hint->exec();
    delete hintAlive.data();
    // The flag is a member, so it is reset only if the view outlived the dialog.
    if (alive)
        m_bSaveMsgShowing = false;
}

// ---- listener events ----

void QRenderWidget::notify(int event, void* data)
{
    switch (event) {
    case VESK_EVENT_DRAW_MODE_CHANGED: {
        const auto* info = static_cast<const _DRAW_MODE_CHANGE_INFO_*>(data);
        // The event goes to all listeners, so a view ignores it when it carries another camera's
        // ID or no data.
        if (!info || info->lCameraID != m_lCameraID)
            return;
        // Starting to draw clears the sub view and the histogram out of the way. When drawing ends
        // nothing is done here, so they are not reopened by this event.
        if (COMMONINTERFACE::drawingMode() != COMMONINTERFACE::DrawingMode_None) {
            OnCloseSubView();
            if (m_pHistogramSubWidget)
                m_pHistogramSubWidget->hide();
            if (m_pHistogramWidget)
                m_pHistogramWidget->close();
        }
        return;
    }
    case VESK_EVENT_FULLSCREEN_CHANGED:
        // The data is passed on unread and can be null, as in the constructor's own call, so
        // applyModeChange has to accept that.
        applyModeChange(data);
        return;
    case VESK_EVENT_TEMPERATURE_OSD:
        resizeTempStrip();
        return;
    case VESK_EVENT_FULLSCREEN_TEMPERATURE:
        // The data points to a camera ID of type long. A view with ID 2 reacts when the value is 2
        // and ignores 3 as well as a null pointer, unlike the temperature event above, which lays
        // the strip out again in whichever view receives it.
        if (data && *static_cast<const long*>(data) == m_lCameraID)
            emit SigFullScreenTmpChanged();
        return;
    default:
        return;
    }
}

// ---- events passed on ----

void QRenderWidget::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
}

void QRenderWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
}
