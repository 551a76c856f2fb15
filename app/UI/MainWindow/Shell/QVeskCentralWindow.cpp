// The central window itself: its parts, the docks and panels, the signal
// wiring, the listener role, the multi-view's divisions and shut-down.
#include "QVeskCentralWindow.h"

#include "COMMONINTERFACE.h"
#include "IVeskCameraViews.h"
#include "IVeskFeaturePanel.h"
#include "IVeskFeatureTree.h"
#include "IVeskMultiView.h"
#include "IVeskRenderView.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QLocalCfg.h"
#include "QLocalTask.h"
#include "QMessageLogMngWidget.h"
#include "QTaskManager.h"
#include "QVeskMainWindow.h"
#include "TempWindowDisplayTools.h"
#include "VeskBandwidthAdjustInfoTools.h"
#include "VeskCollectInfoTools.h"
#include "VeskEmbeddedInfoTools.h"
#include "VeskListenTools.h"
#include "VeskLostPacketNotice.h"
#include "VeskMultiRenderWidget.h"
#include "VeskOperateCameraThread.h"
#include "VeskRenderViews.h"

#include <skinkit/Custom.h>
#include <skinkit/CustomDockTitleBar.h>
#include <skinkit/CustomDockWidget.h>
#include <skinkit/CustomLoadingDialog.h>

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QMetaMethod>
#include <QSet>
#include <QTimer>
#include <QtDebug>

#include <new>

namespace {

// Holds the one set of makers, built on first use, so setMakers can run during start-up before a
// window exists. InitCtrl reads the device-list maker once; the two layout makers are looked up
// again at each use.
QVeskCentralWindow::Makers& makerTable()
{
    static QVeskCentralWindow::Makers s_makers;
    return s_makers;
}

// The program's start-up installs every part; a window built without one
// (a test that installs only what it looks at) says so once per part, not
// once per call.
void missingOnce(const char* what)
{
    // The set lives as long as the program and compares the text itself, so two windows or two
    // callers that report the same part still give one line in the log.
    static QSet<QByteArray> s_logged;
    if (s_logged.contains(what))
        return;
    s_logged.insert(what);
    qWarning("The central window runs without %s: it was not installed", what);
}

bool hasSignal(const QObject* object, const char* signature)
{
    // indexOfSignal returns -1 for an unknown signature, so index 0 counts as found. A null object
    // gives false, which lets callers pass a part that may be absent.
    return object && object->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature)) >= 0;
}

bool hasSlot(const QObject* object, const char* signature)
{
    return object && object->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(signature)) >= 0;
}

// The multi-camera panels take a row for a camera with a task, under the
// name it has then.
bool panelRowName(long id, QString* name)
{
    // On false the name is left untouched, so a caller may read it only after true. The name is
    // read at the time of the call, so a later rename is not followed here.
    QTaskManager* registry = QTaskManager::Instance();
    const QTaskManager::TaskRef task = registry ? registry->GetTaskRefByID(id, false, false) : nullptr;
    if (!task)
        return false;
    *name = task->_GetCameraName();
    return true;
}

// A floating panel made by the camera views, under its object name; null
// when the camera views are not installed.
QWidget* makePanel(QWidget* (IVeskCameraViews::*make)(QWidget*), QWidget* parent, const char* name)
{
    // The member pointer picks which of the three panels to make, so one helper serves them all.
    // The result is also null when the maker itself returns null; the name is then skipped.
    IVeskCameraViews* views = COMMONINTERFACE::cameraViews();
    QWidget* panel = views ? (views->*make)(parent) : nullptr;
    if (panel)
        panel->setObjectName(QLatin1String(name));
    return panel;
}

// Connects or disconnects sender's signal to receiver's slot by their
// signatures; nothing when either side does not offer it.
void wire(bool on, QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    // SIGNAL() and SLOT() put a one-character code in front of the signature; + 1 steps over it
    // for the lookup, while connect and disconnect below need the string with its code. Checking
    // first keeps Qt from warning about views or trees that lack an optional signal.
    if (!hasSignal(sender, signal + 1) || !hasSlot(receiver, slot + 1))
        return;
    // A unique connection makes repeated wiring of the same camera harmless: a second connect adds
    // nothing, so a slot still runs once per signal and one disconnect undoes it.
    if (on)
        QObject::connect(sender, signal, receiver, slot, Qt::UniqueConnection);
    else
        QObject::disconnect(sender, signal, receiver, slot);
}

} // namespace

// Replaces the whole table: a maker left empty in the argument clears one set earlier. The
// device-list maker has to be in place before InitWidget runs, or the window is built without a
// list.
void QVeskCentralWindow::setMakers(const Makers& makers)
{
    makerTable() = makers;
}

const QVeskCentralWindow::Makers& QVeskCentralWindow::makers()
{
    return makerTable();
}

// Only registers the window and sets its look; docks, panels and connections come from InitWidget,
// which can report failure. Events may therefore reach the window while its parts are still null,
// which is why so many methods test their pointers first.
QVeskCentralWindow::QVeskCentralWindow(QWidget* parent)
    : QMainWindow(parent)
{
    // A part of the main window, not a window of its own.
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("QVeskCentralWindow"));
    COMMONINTERFACE::setCentralWindow(this);
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
    COMMONINTERFACE::loadFavoritesXml();
    VeskOperateCameraThread::setListener(this);
    // The colour is read once, here, and written into the style sheet as text; a later change in
    // the colour database does not reach the separators by itself.
    const QString colour
        = Custom::getDataBaseColor(QStringLiteral("QVeskCentralWindowColor_Separator_Background"))
              .color()
              .name();
    setStyleSheet(
        QStringLiteral("QMainWindow::separator{ background: %1; width:2px; height:2px;}").arg(colour));
}

// Release does nothing when it already ran after a failed InitWidget. The registration is
// withdrawn only if it still names this window, so a window registered in the meantime keeps its
// place.
QVeskCentralWindow::~QVeskCentralWindow()
{
    Release();
    VeskOperateCameraThread::setListener(nullptr);
    if (COMMONINTERFACE::centralWindow() == this)
        COMMONINTERFACE::setCentralWindow(nullptr);
}

bool QVeskCentralWindow::neverShowLostPacket() const
{
    return m_pLostPacketNotice && m_pLostPacketNotice->isSuppressed();
}

// Has no effect before InitCtrl has made the notice, and the getter then answers false; the
// setting lives in the notice, not in this window.
void QVeskCentralWindow::setNeverShowLostPacket(bool never)
{
    if (m_pLostPacketNotice)
        m_pLostPacketNotice->setSuppressed(never);
}

IVeskDevListWidget* QVeskCentralWindow::devList() const
{
    // The list is held as a plain widget because the maker supplies it, so its operations are
    // reached by a cast across to the interface. A missing list, a destroyed one and one that
    // lacks the interface all end as null, and callers must test for it.
    auto* list = dynamic_cast<IVeskDevListWidget*>(m_pDevListWidget.data());
    if (!list)
        missingOnce("the device list");
    return list;
}

QWidget* QVeskCentralWindow::statusWidget() const
{
    // The first call makes the panel: displayWidget runs the maker bound in InitCtrl, and that
    // maker stores its result in the member returned below. Without the camera views no maker is
    // bound and the result stays null.
    if (!m_pStatusWidget)
        VeskCollectInfoTools::displayWidget();
    return m_pStatusWidget;
}

QWidget* QVeskCentralWindow::embeddedWidget() const
{
    if (!m_pEmbeddedWidget)
        VeskEmbeddedInfoTools::displayWidget();
    return m_pEmbeddedWidget;
}

QWidget* QVeskCentralWindow::bandwidthWidget() const
{
    if (!m_pBandwidthWidget)
        VeskBandwidthAdjustInfoTools::displayWidget();
    return m_pBandwidthWidget;
}

IVeskRenderView* QVeskCentralWindow::renderView(long id) const
{
    return VeskRenderViews::instance(id);
}

IVeskFeatureTree* QVeskCentralWindow::featureTree(long id) const
{
    // A null result has two meanings: no feature panel is installed, which is logged, or the panel
    // has no tree for this id, which is not.
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    if (!panel) {
        missingOnce("the feature panel");
        return nullptr;
    }
    return panel->featureTree(id, false);
}

// ---- construction ------------------------------------------------------------

bool QVeskCentralWindow::InitWidget()
{
    // The steps run in this order and stop at the first failure. InitSignals must come after
    // InitCtrl, since it connects the stop timer and the dock title made there.
    if (!InitCtrl() || !InitMenu() || !InitLayout() || !InitSignals()) {
        // Release works only once per window, so after a failure here the window is no longer a
        // listener and must not be initialised again.
        Release();
        return false;
    }
    if (m_pDevListWidget)
        m_pDevListWidget->setObjectName(QStringLiteral("VeskDeviceTreeWidget"));
    if (m_pMessageLogWidget)
        m_pMessageLogWidget->setObjectName(QStringLiteral("VeskMessageLogWidget"));
    if (m_pMultiRenderWidget)
        m_pMultiRenderWidget->setObjectName(QStringLiteral("VeskMultiRenderWidget"));
    // Qt matches saved docks by object name, so this has to follow InitCtrl, which names both
    // docks. The version 1 must equal the one closeEvent gives to saveState; with another number
    // restoreState refuses the data and the default arrangement stays.
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        restoreState(cfg->GetDockState(), 1);
    // Comes after restoreState, which could otherwise bring the dock back as visible from the
    // saved state.
    m_pFeaturesDock->hide();
    return true;
}

bool QVeskCentralWindow::InitCtrl()
{
    // The log window is made first, so it can collect entries while the rest is built. Its
    // constructor throws when it cannot be built; the catch turns that into the false return used
    // for the other parts.
    try {
        m_pMessageLogWidget = new QMessageLogMngWidget(this);
    } catch (const std::bad_alloc&) {
        m_pMessageLogWidget = nullptr;
        return false;
    }
    m_pMultiRenderWidget = new (std::nothrow) VeskMultiRenderWidget(this);
    if (!m_pMultiRenderWidget)
        return false;
    // The floating panels are made when first asked for; till then their
    // forwarders keep what each would have been told.
    if (COMMONINTERFACE::cameraViews()) {
        // Binding costs no panel: each lambda runs at the first request and stores the panel in
        // its member. The lambdas hold this window, so Release has to undo the bindings before the
        // window goes.
        VeskCollectInfoTools::boundDisplayWidgetMaker(
            this,
            [this] {
                return m_pStatusWidget
                    = makePanel(&IVeskCameraViews::createCollectionWidget, this, "VeskStatusCollectWidget");
            },
            panelRowName);
        VeskEmbeddedInfoTools::boundDisplayWidgetMaker(
            this,
            [this] {
                return m_pEmbeddedWidget = makePanel(
                           &IVeskCameraViews::createEmbeddedInfoWidget, this, "VeskEmbeddededImgInfoWidget");
            },
            panelRowName);
        VeskBandwidthAdjustInfoTools::boundDisplayWidgetMaker(
            this,
            [this] {
                return m_pBandwidthWidget = makePanel(
                           &IVeskCameraViews::createBandwidthAdjustWidget, this, "VeskBandwidthAdjustWidget");
            },
            panelRowName);
    } else {
        missingOnce("the camera views' panels");
    }
    // The docks get their parent from addDockWidget further down. The timer never gets one, which
    // is why Release deletes it by hand.
    m_pDeviceDock = new (std::nothrow) CustomDockWidget();
    m_pFeaturesDock = new (std::nothrow) CustomDockWidget();
    m_pStopTimer = new (std::nothrow) QTimer;
    m_pLostPacketNotice = new (std::nothrow) VeskLostPacketNotice(this);
    if (!m_pDeviceDock || !m_pFeaturesDock || !m_pStopTimer || !m_pLostPacketNotice)
        return false;

    if (m_pMultiRenderWidget) {
        // The filters run both ways: this window sees the multi-view's events first, and the
        // multi-view sees this window's events first. Dropping either line silences one direction
        // only.
        m_pMultiRenderWidget->installEventFilter(this);
        installEventFilter(m_pMultiRenderWidget);
        m_pMultiRenderWidget->setMinimumSize(280, 280);
    }

    // Each dock is placed before its content is made, and the content is
    // made inside its dock, so that a built tree never moves: under the
    // program's style sheets every move of a built tree restyles all of it.
    m_pDeviceDock->setWindowTitle(tr("Device"));
    m_pDeviceDock->setObjectName(QStringLiteral("Device"));
    m_pDeviceDock->setAllowedAreas(Qt::LeftDockWidgetArea);
    m_pDeviceDock->cSetShadowOffset(QPointF(2.0, 0.0));
    addDockWidget(Qt::LeftDockWidgetArea, m_pDeviceDock);
    const Makers& make = makers();
    if (make.devList)
        m_pDevListWidget = make.devList(m_pDeviceDock);
    else
        missingOnce("the device list");
    if (m_pDevListWidget)
        m_pDeviceDock->setWidget(m_pDevListWidget);
    // Closable alone means the user can neither move nor float the device dock; the features dock
    // below allows both and may sit on either side.
    m_pDeviceDock->setFeatures(QDockWidget::DockWidgetClosable);
    m_pDeviceDockTitle = new (std::nothrow) CustomDockTitleBar(m_pDeviceDock);
    if (!m_pDeviceDockTitle)
        return false;
    m_pDeviceDockTitle->SetTitle(tr("Device List"));
    m_pDeviceDockTitle->cSetTitleControls(CustomDockTitleBar::DockExpandBtn);
    m_pDeviceDockTitle->setFixedHeight(28);
    m_pDeviceDock->setTitleBarWidget(m_pDeviceDockTitle);
    m_pDeviceDock->setMinimumWidth(280);

    m_pFeaturesDock->setWindowTitle(tr("Features"));
    m_pFeaturesDock->setObjectName(QStringLiteral("Features"));
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    m_pFeaturesDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, m_pFeaturesDock, Qt::Horizontal);
    // The panel may be installed yet return no content; the dock then stays without a widget, and
    // doFullScreen checks for that before showing it.
    if (panel) {
        if (QWidget* content = panel->instance(m_pFeaturesDock))
            m_pFeaturesDock->setWidget(content);
    } else {
        missingOnce("the feature panel");
    }
    m_pFeaturesDock->setFeatures(
        QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    if (panel) {
        if (QWidget* bar = panel->titleBar())
            m_pFeaturesDock->setTitleBarWidget(bar);
    }
    m_pFeaturesDock->cSetShadowEnable(false);

    if (panel) {
        if (QWidget* temperature = panel->GetTempWindowWidget())
            TempWindowDisplayTools::boundDisplayWidget(temperature);
    }

    setDockOptions(QMainWindow::AnimatedDocks);
    auto* centre = new (std::nothrow) QWidget(this);
    auto* layout = new (std::nothrow) QHBoxLayout;
    if (!centre || !layout) {
        // Either pointer may be null here, and deleting null does nothing, so whichever allocation
        // succeeded is freed.
        delete centre;
        delete layout;
        return false;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_pMultiRenderWidget)
        layout->addWidget(m_pMultiRenderWidget);
    centre->setLayout(layout);
    setCentralWidget(centre);

    LoadViewFlage();
    return true;
}

bool QVeskCentralWindow::InitSignals()
{
    QWidget* list = m_pDevListWidget.data();
    QObject* panel = COMMONINTERFACE::featurePanel() ? COMMONINTERFACE::featurePanel()->qobject() : nullptr;
    bool ok = true;
    // The connect call is an argument, so it is made even after an earlier one has failed; one
    // failure keeps ok false to the end and makes InitWidget fail.
    auto need = [&](bool connected) { ok = ok && connected; };
    // The list is known only as a widget, so its signals are named by string and checked at run
    // time. A missing list is accepted, but an installed one must offer every signal used here or
    // the whole window fails to initialise.
    if (list) {
        need(connect(
            list, SIGNAL(SigToolBarBtnClicked(int, long)), this, SLOT(OnToolBarBtnClicked(int, long))));
        need(connect(list, SIGNAL(SigOnOpenCamera(long)), this, SLOT(OnOpenCamera(long))));
        need(connect(list, SIGNAL(SigCloseCamera(long)), this, SLOT(OnCloseCamera(long))));
        need(connect(list, SIGNAL(SigUpdatePreTitle(long)), this, SLOT(OnUpdatePreTitle(long))));
    }
    if (panel)
        need(connect(
            panel, SIGNAL(SigToolBarBtnClicked(int, long)), this, SLOT(OnToolBarBtnClicked(int, long))));
    // The window connects its own signals to its own slots. With Qt's automatic connection, an
    // emit from another thread is queued and the slot still runs in the window's thread.
    need(connect(
        this, &QVeskCentralWindow::SigCameraDisconnect, this, &QVeskCentralWindow::OnCameraDisconnect));
    need(connect(m_pStopTimer, &QTimer::timeout, this, &QVeskCentralWindow::OnSingleStopRander));
    need(connect(this, &QVeskCentralWindow::SigStopRecording, this, &QVeskCentralWindow::OnSigStopRecording));
    need(connect(this, &QVeskCentralWindow::SigLoadingDlgShow, this, &QVeskCentralWindow::OnLoadingDlgShow));
    if (list) {
        // The tree inside the list is what emits the end of a drag; a list without the interface
        // or without a tree just leaves that connection out.
        IVeskDevListWidget* ops = dynamic_cast<IVeskDevListWidget*>(list);
        QWidget* tree = ops ? ops->DragTreeWidget() : nullptr;
        if (tree && m_pMultiRenderWidget)
            need(connect(tree, SIGNAL(sigEndDrag()), m_pMultiRenderWidget, SLOT(on_endDrag())));
        need(connect(m_pDeviceDockTitle, SIGNAL(SigExpandBtn(bool)), list, SLOT(OnSigExpand(bool))));
        need(connect(list, SIGNAL(SigOnOpenGenTLInterface(int)), this, SLOT(OnOpenGenTLInterface(int))));
        need(connect(list, SIGNAL(SigCloseGenTLInterface(int)), this, SLOT(OnCloseGenTLInterface(int))));
    }
    need(connect(this, &QVeskCentralWindow::SigRunOnceAcquireOneFrame, this,
        &QVeskCentralWindow::OnRunOnceAcquireOneFrame));
    return ok;
}

void QVeskCentralWindow::LoadViewFlage()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    // These are the values used if the configuration writes nothing to them. The layout is stored
    // before the event goes out, so a listener that asks for it gets the new one.
    int kind = 0;
    QString name;
    cfg->GetFrameShowFlage(kind, name);
    COMMONINTERFACE::setRenderWidgetLayout(_RENDER_WIDGET_LAYOUT_(kind), name);
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_LAYOUT_CHANGED, nullptr);
    if (kind == RENDER_WIDGET_LAYOUT_1X1)
        placeInFirstCell(-1);
}

void QVeskCentralWindow::placeInFirstCell(long id)
{
    IVeskMultiView* multi = COMMONINTERFACE::multiView();
    if (!multi) {
        missingOnce("the multi-view");
        return;
    }
    // The id -1 stands for a view without a camera. When no view exists for the id, the cell is
    // left as it is.
    if (QWidget* view = VeskRenderViews::widget(id))
        multi->addRenderWidget(0, 0, view);
}

void QVeskCentralWindow::AfterInit()
{
    if (IVeskDevListWidget* list = devList())
        list->InitEnumDevice();
}

bool QVeskCentralWindow::IsEnumDeviceOnce()
{
    IVeskDevListWidget* list = devList();
    // Without a device list no pass will ever come: there is nothing to wait for.
    return !list || list->IsEnumDeviceOnce(false);
}

void QVeskCentralWindow::refreshEncodeType(int type)
{
    if (IVeskDevListWidget* list = devList())
        list->refreshEncodeType(type);
}

void QVeskCentralWindow::OnAutoUpdateDevChanged(bool on)
{
    if (IVeskDevListWidget* list = devList())
        list->SetDetectAutoScan(on);
}

void QVeskCentralWindow::UpdateShortCutTips()
{
    if (IVeskDevListWidget* list = devList())
        list->UpdateShortCutTips();
    emit SigUpdateShortCutTips();
}

void QVeskCentralWindow::OnDisplayModeChanged(int rate)
{
    // The rate reaches the camera tasks directly, and the views through the signal at the end, to
    // which disOrConnectRenderSig ties them. Registry entries without a task or camera are passed
    // over.
    if (QTaskManager* manager = QTaskManager::Instance()) {
        const int count = manager->GetTaskCount(false);
        for (int i = 0; i < count; ++i) {
            const QTaskManager::TaskRef task = manager->GetTaskRefByIndex(i, false);
            if (const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr)
                camera->SetDisplayRate(rate);
        }
    }
    emit SigDisplayModeChanged(rate);
}

void QVeskCentralWindow::doFullScreen(bool full)
{
    if (m_pDeviceDock)
        m_pDeviceDock->setVisible(!full);
    if (m_pFeaturesDock) {
        // Leaving full screen brings the features dock back only when a task exists and the dock
        // has content. With 0 tasks, doFullScreen(false) shows the device dock and keeps this one
        // hidden.
        QTaskManager* manager = QTaskManager::Instance();
        const bool anyTask = manager && manager->GetTaskCount(false) > 0;
        m_pFeaturesDock->setVisible(!full && anyTask && m_pFeaturesDock->widget());
    }
}

void QVeskCentralWindow::doParentMoveEvent(QMoveEvent*)
{
    if (!VeskRenderViews::registered())
        return;
    // Works on a local map of guarded pointers: a view destroyed meanwhile reads as null, the cast
    // of null gives null, and the entry is skipped.
    const QMap<long, QPointer<QWidget>> views = COMMONINTERFACE::allRenderWidgets();
    for (auto it = views.cbegin(); it != views.cend(); ++it) {
        if (auto* view = dynamic_cast<IVeskRenderView*>(it.value().data()))
            view->DoParentMove();
    }
}

void QVeskCentralWindow::doParentMousePressEvent(QMouseEvent*)
{
    if (IVeskFeatureTree* tree = featureTree(m_lCurrentCameraID))
        tree->ClearTreeViewInfo();
}

void QVeskCentralWindow::OnTabCurrentChange(int)
{
    // Switching tabs clears the current camera's tree just as a mouse press does. Null is
    // acceptable because that method never reads its event.
    doParentMousePressEvent(nullptr);
}

bool QVeskCentralWindow::IsHaveLocalFile()
{
    IVeskMultiView* multi = COMMONINTERFACE::multiView();
    return multi && multi->GetLocalFileNumber() > 0;
}

void QVeskCentralWindow::ExportAllDeviceInfo()
{
}

void QVeskCentralWindow::OnUpdatePreTitle(long id)
{
    // The view and the tree are updated independently, so a camera that has only one of them still
    // gets its new name there.
    if (IVeskRenderView* view = renderView(id))
        view->UpdateTitle();
    if (IVeskFeatureTree* tree = featureTree(id))
        tree->UpdateCameraItemName();
}

void QVeskCentralWindow::OnLoadingDlgShow(bool show, QString text)
{
    if (show)
        CustomLoadingDialog::showLoading(text, 0);
    else
        CustomLoadingDialog::hideLoading(0);
}

void QVeskCentralWindow::OnSigStatusChanged()
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    const int count = manager->GetTaskCount(false);
    for (int i = 0; i < count; ++i) {
        const QTaskManager::TaskRef task = manager->GetTaskRefByIndex(i, false);
        if (!task || !task->_CameraTak())
            break;
        if (IVeskRenderView* view = renderView(task->_GetCameraBasicTaskID()))
            view->UpdateStatusBar(true);
    }
}

void QVeskCentralWindow::changeFeatureWidget(long id)
{
    // The id is written in base 16, so camera 26 appears in the log as 1a.
    qInfo().noquote() << QStringLiteral("change Feature Widget [CameraID : %1]").arg(id, 0, 16);
    if (IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel())
        panel->setCurrentCameraID(id);
    else
        missingOnce("the feature panel");
}

void QVeskCentralWindow::RefreshWidgetInfo()
{
    if (m_pDeviceDock)
        m_pDeviceDock->setWindowTitle(tr("Device"));
    if (m_pDeviceDockTitle)
        m_pDeviceDockTitle->SetTitle(tr("Device"));
    if (m_pFeaturesDock)
        m_pFeaturesDock->setWindowTitle(tr("Features"));
    if (m_pLostPacketNotice)
        m_pLostPacketNotice->RefreshWidgetInfo();
}

void QVeskCentralWindow::changeEvent(QEvent* event)
{
    // A language change can arrive before InitCtrl has run, so RefreshWidgetInfo tests each part
    // before it sets a text.
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
    QMainWindow::changeEvent(event);
}

bool QVeskCentralWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Nothing is consumed here; the events that InitCtrl's filter brings in from the multi-view go
    // on to it unless the base class stops them.
    return QMainWindow::eventFilter(watched, event);
}

void QVeskCentralWindow::timerEvent(QTimerEvent* event)
{
    QMainWindow::timerEvent(event);
}

// ---- packet loss ---------------------------------------------------------------

void QVeskCentralWindow::OnLossPacketSerious()
{
    // The views' signal is wired to this window rather than to the notice, so views need not know
    // the notice, and a signal without one is dropped.
    if (m_pLostPacketNotice)
        m_pLostPacketNotice->OnLossPacketSerious();
}

void QVeskCentralWindow::onButtonClicked()
{
    if (m_pLostPacketNotice)
        m_pLostPacketNotice->onButtonClicked();
}

void QVeskCentralWindow::OnSigAdjustMsgBtn(int nType)
{
    if (m_pLostPacketNotice)
        m_pLostPacketNotice->OnSigAdjustMsgBtn(nType);
}

// ---- per-camera wiring and the listener role ----------------------------------------

void QVeskCentralWindow::disOrConnectRenderSig(long id, bool on)
{
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    IVeskFeatureTree* tree = nullptr;
    if (panel) {
        // With a panel installed, a missing tree ends the call before the view is touched, so the
        // tree must exist when a camera is connected. Without any panel the view is still wired on
        // its own.
        tree = panel->featureTree(id, false);
        if (!tree)
            return;
    } else {
        missingOnce("the feature panel");
    }
    // The two directions look the view up differently: connecting asks for the id's instance,
    // disconnecting only searches for it with find. Both must use the same signal and slot pairs,
    // or a connection would outlast its camera.
    if (IVeskRenderView* view = on ? renderView(id) : VeskRenderViews::find(id)) {
        QObject* object = view->qobject();
        wire(on, object, SIGNAL(SigLostPacketSerious()), this, SLOT(OnLossPacketSerious()));
        wire(on, object, SIGNAL(SigStatusChanged()), this, SLOT(OnSigStatusChanged()));
        wire(on, object, SIGNAL(SigToolBarBtnClicked(int, long)), this, SLOT(OnToolBarBtnClicked(int, long)));
        wire(on, this, SIGNAL(SigDisplayModeChanged(int)), object, SLOT(OnDispalyRateChanged(int)));
        wire(on, this, SIGNAL(SigCrossHelperChanged(bool)), object, SLOT(OnCrossHelperChanged(bool)));
        wire(on, this, SIGNAL(SigUpdateShortCutTips()), object, SLOT(OnUpdateShortCutTips()));
    }
    if (tree) {
        QObject* object = tree->qobject();
        wire(on, object, SIGNAL(SigEndExportFeature(bool, long)), this, SLOT(OnEndFeatureExport(bool, long)));
        wire(on, object, SIGNAL(SigEndImportFeature(bool, long)), this, SLOT(OnEndFeatureImport(bool, long)));
    }
}

void QVeskCentralWindow::sendCurrentCamera(long id)
{
    // The id must be stored before the event goes out, because notify reads it back through
    // currentCameraID. The event carries only the item type, and as the address of a local
    // variable, so a listener must copy the value during the call.
    COMMONINTERFACE::setCurrentCameraID(id);
    int itemType = COMMONINTERFACE::deviceTreeItemType(id);
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_CURRENT_CAMERA, &itemType);
}

void QVeskCentralWindow::notify(int event, void* data)
{
    switch (event) {
    case VESK_EVENT_CURRENT_CAMERA: {
        if (!data)
            return;
        const int itemType = *static_cast<int*>(data);
        // Item types 11 to 15 keep the current camera id; others give -1. With camera 7 current,
        // type 12 sets 7, while type 10 sets -1 and the feature panel and tool bar are told that
        // no camera is selected.
        m_lCurrentCameraID = itemType >= 11 && itemType <= 15 ? COMMONINTERFACE::currentCameraID() : -1;
        changeFeatureWidget(m_lCurrentCameraID);
        UpdateToolBarBtn(itemType, m_lCurrentCameraID);
        break;
    }
    case VESK_EVENT_STOP_RECORD: {
        if (!data)
            return;
        const auto* info = static_cast<_STOP_RECORD_INFO_*>(data);
        // The fields are copied into signal arguments, so the caller's structure need not outlive
        // this call even when the slot runs later, queued from another thread.
        emit SigStopRecording(info->lCameraID, info->bShowImg, info->bFromReading, info->nErrorCode);
        break;
    }
    case VESK_EVENT_OPERATE_END:
        // The result is handled before the waits are woken, so a condition that waitUntil tests
        // again already sees the finished operation.
        NotifyOperateEnd(event, data);
        quitWaits();
        break;
    case VESK_EVENT_LOCAL_TASK_READ:
    case VESK_EVENT_LOCAL_VIEW_CLOSED:
        // Reading a local file connects its view and tree, closing it disconnects them; both
        // events carry the local task, from which the camera id is taken.
        if (data)
            disOrConnectRenderSig(
                static_cast<QLocalTask*>(data)->GetCameraID(), event == VESK_EVENT_LOCAL_TASK_READ);
        break;
    case VESK_EVENT_LOCAL_PLAYBACK: {
        if (!data || !VeskRenderViews::registered())
            return;
        // Only a view the registry holds is taken at its word.
        const QMap<long, QPointer<QWidget>> views = COMMONINTERFACE::allRenderWidgets();
        for (auto it = views.cbegin(); it != views.cend(); ++it) {
            QWidget* widget = it.value().data();
            // Addresses are compared as QWidget pointers, so the sender must pass the widget's
            // address. A pointer to the view interface may differ from it under multiple
            // inheritance and would match nothing. The view is cast and used only after a match.
            if (static_cast<void*>(widget) != data)
                continue;
            auto* view = dynamic_cast<IVeskRenderView*>(widget);
            if (!view)
                return;
            const long viewId = view->GetCameraID();
            view->UpdateToolBarBtn(int(viewId));
            QLocalTask* local = view->_LocalTask();
            if (local && (local->GetLocalState() == 3 || local->GetLocalState() == 0)) {
                if (local->IsRecording())
                    OnActionRecord(viewId, true, true, false, 0);
                if (local->IsCapturing())
                    OnActionRecord(viewId, true, true, false, 0);
            }
            return;
        }
        break;
    }
    default:
        break;
    }
}

// ---- divisions of the multi-view ------------------------------------------------------

void QVeskCentralWindow::renderLayoutChange()
{
    // Acts only on the single-cell division. An empty multi-view gets a view without a camera;
    // otherwise the camera in cell (0, 0) stays there and becomes current. If that cell holds
    // camera 7, then 7 is placed again, announced and selected; if it has no camera, nothing is
    // announced.
    IVeskMultiView* multi = COMMONINTERFACE::multiView();
    if (COMMONINTERFACE::renderWidgetLayout() != RENDER_WIDGET_LAYOUT_1X1 || !QTaskManager::Instance())
        return;
    if (!multi) {
        missingOnce("the multi-view");
        return;
    }
    if (multi->renderWidgetCount() == 0) {
        placeInFirstCell(-1);
        return;
    }
    auto* first = dynamic_cast<IVeskRenderView*>(multi->renderWidget(0, 0));
    const long id = first ? first->GetCameraID() : -1;
    placeInFirstCell(id);
    if (id != -1) {
        sendCurrentCamera(id);
        multi->setCurrentIndex(0, 0);
    }
}

void QVeskCentralWindow::OnActionMultiFrameEditor()
{
    auto* main = qobject_cast<QVeskMainWindow*>(COMMONINTERFACE::mainWindow());
    if (!main)
        return;
    if (!makers().frameSelect) {
        missingOnce("the window-division pop-up");
        return;
    }
    QString selected;
    // The pop-up opens 45 pixels below the editor's position. A negative index means no choice was
    // made, and nothing changes.
    const int index
        = makers().frameSelect(main, main->getMultiFrameEditorPosition() + QPoint(0, 45), &selected);
    if (index < 0)
        return;
    QString previousName;
    const int previousKind = COMMONINTERFACE::renderWidgetLayout(previousName);
    int kind = previousKind;
    QString name;
    // Indexes 0 to 2 are the built-in kinds themselves, 3 opens the editor, and 4 to 7 pick a
    // saved division by name. Index 5 with the name "A" therefore gives the custom kind and "A".
    if (index >= 0 && index <= 2) {
        kind = index;
    } else if (index == 3) {
        OnCustomRenderLayout();
        return;
    } else if (index >= 4 && index <= 7) {
        kind = RENDER_WIDGET_LAYOUT_CUSTOM;
        name = selected;
    } else {
        return;
    }
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        cfg->SetFrameShowFlage(kind, name);
    COMMONINTERFACE::setRenderWidgetLayout(_RENDER_WIDGET_LAYOUT_(kind), name);
    // All custom divisions share one kind, so between two of them only the name shows a change:
    // going from "A" to "B" leaves the kind equal but must still notify the listeners.
    const bool changed
        = previousKind == RENDER_WIDGET_LAYOUT_CUSTOM ? previousName != selected : kind != previousKind;
    if (changed)
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_LAYOUT_CHANGED, nullptr);
    renderLayoutChange();
    qInfo().noquote() << QStringLiteral("Current RenderWidgetLayout : %1").arg(kind);
}

void QVeskCentralWindow::OnCustomRenderLayout()
{
    if (!makers().customLayoutEditor) {
        missingOnce("the custom-division editor");
        return;
    }
    makers().customLayoutEditor(this);
    QString name;
    COMMONINTERFACE::renderWidgetLayout(name);
    // An empty name after the editor closes means a built-in division is in use, which the
    // editor's changes do not affect.
    if (name.isEmpty())
        return;
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    // The division in use no longer has any stored cells, so it was removed or emptied in the
    // editor. The window falls back to 1x1 and saves that, so the next start does not ask for it
    // again.
    if (cfg->GetCustomInfo(name).isEmpty()) {
        cfg->SetFrameShowFlage(RENDER_WIDGET_LAYOUT_1X1, QString());
        COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_1X1, QString());
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_LAYOUT_CHANGED, nullptr);
        renderLayoutChange();
        return;
    }
    IVeskMultiView* multi = COMMONINTERFACE::multiView();
    // The name still exists, but its cells may have been edited; listeners are told only when the
    // stored cells differ from those on display.
    if (multi && cfg->GetCustomInfo(name) != multi->currentCeilInfo()) {
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_LAYOUT_CHANGED, nullptr);
        renderLayoutChange();
    }
}

// ---- waits -----------------------------------------------------------------------

void QVeskCentralWindow::waitUntil(const std::function<bool()>& done, int checkMs)
{
    // Waits without blocking the window: each pass runs an event loop until quitWaits or checkMs
    // ends it, then tests the condition again. With checkMs 50 and a condition met after 120 ms
    // without a wake-up, the third pass notices it at about 150 ms. There is no time limit, so the
    // condition must come true eventually, and because user input is handled too, other slots can
    // run meanwhile.
    while (!done()) {
        QEventLoop loop;
        m_waits.append(&loop);
        QTimer::singleShot(checkMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::AllEvents);
        // The list holds addresses of loops on the stack, so each must be taken out before its
        // loop is destroyed at the end of the pass.
        m_waits.removeOne(&loop);
    }
}

void QVeskCentralWindow::quitWaits()
{
    // Waits can be nested, so every loop is told to quit. This ends only the current pass; each
    // waitUntil still decides by its own condition whether to go on.
    for (QEventLoop* loop : qAsConst(m_waits))
        loop->quit();
}

// ---- shut-down --------------------------------------------------------------------

void QVeskCentralWindow::closeEvent(QCloseEvent* event)
{
    // Both docks are put into their standard form before saveState, so the stored arrangement has
    // the features dock hidden and asks for a device dock 280 wide, whatever the user left.
    if (m_pFeaturesDock)
        m_pFeaturesDock->hide();
    if (m_pDeviceDock)
        resizeDocks({ m_pDeviceDock }, { 280 }, Qt::Horizontal);
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        cfg->SetDockState(saveState(1));
    closeAllOpenCamera(QList<long>());
    // The listener stays set until the wait is over, so operations that finish during it can still
    // report to this window; only then is it taken away.
    VeskOperateCameraThread::waitForEnding(true);
    VeskOperateCameraThread::setListener(nullptr);
    QMainWindow::closeEvent(event);
}

void QVeskCentralWindow::Release()
{
    if (m_bReleased)
        return;
    // Set before any work, so the later call from the destructor returns at once and nothing is
    // removed or saved twice.
    m_bReleased = true;
    COMMONINTERFACE::setMultiRenderWidget(nullptr);
    COMMONINTERFACE::clearRenderWidget();
    if (IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel())
        panel->clearFeatureTrees();
    VeskCollectInfoTools::removeDisplayWidget();
    VeskEmbeddedInfoTools::removeDisplayWidget();
    TempWindowDisplayTools::removeDisplayWidget();
    // The shared panel is removed only when it is the one this window made. The maker below is
    // withdrawn in any case, because it captured this window and must not run after it is gone.
    if (m_pBandwidthWidget && VeskBandwidthAdjustInfoTools::madeDisplayWidget() == m_pBandwidthWidget)
        VeskBandwidthAdjustInfoTools::removeDisplayWidget();
    VeskBandwidthAdjustInfoTools::removeDisplayWidgetMaker(this);
    VeskListenTools::instance()->removeListener(this);
    // The counterpart of the load in the constructor; it also runs when InitWidget has failed.
    COMMONINTERFACE::saveFavoritesXml();
    if (m_pStopTimer) {
        m_pStopTimer->stop();
        delete m_pStopTimer;
        m_pStopTimer = nullptr;
    }
}

void QVeskCentralWindow::OnSingleStopRander()
{
    // Stops the camera that is current when the timer fires, not the one current when it was
    // started. The timer is stopped afterwards because a QTimer repeats by default.
    OnStopGrabbing(m_lCurrentCameraID, true, true);
    if (m_pStopTimer)
        m_pStopTimer->stop();
}
