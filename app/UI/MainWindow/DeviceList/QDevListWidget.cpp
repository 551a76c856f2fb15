// The device list panel: construction, selection and the current camera,
// collapsing, enumeration requests and the directory of devices. The
// information pane is in QDevListWidgetInfo.cpp, the item states and device
// lifecycle in QDevListWidgetStates.cpp, the multicast settings in
// QDevListWidgetMulticast.cpp.

#include "QDevListWidget.h"

#include "COMMONINTERFACE.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QDevListToolBar.h"
#include "QLocalCfg.h"
#include "QTaskManager.h"
#include "VeskDeviceInfoTree.h"
#include "VeskDeviceItemRecord.h"
#include "VeskGuiThread.h"
#include "VeskListenTools.h"

#include <basekit/VeskFunction.h>
#include <basekit/VeskStringUtil.h>
#include <scoutlist/VeskDeviceTree.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomMenu.h>

#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QPixmap>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QtDebug>

#include <new>

// Shared by all panels. SetDetectAutoScan reads it when it starts the timer, so a new value does
// not touch a timer that is already running.
int QDevListWidget::s_nAutoRefreshIntervalMs = 30000;

namespace {

const int kTreeIndentation = 20;
const int kCollapsedDockWidth = 48;
const int kExpandedDockMinWidth = 280;

// Relies on the camera types having consecutive values from ItemGigECamera to ItemGenTLCamera: a
// type inserted between the two counts as a camera throughout this panel.
bool isCameraType(int type)
{
    return type >= VeskDeviceTree::ItemGigECamera && type <= VeskDeviceTree::ItemGenTLCamera;
}

int itemType(const QTreeWidgetItem* item)
{
    return item->data(0, VeskDeviceTree::ItemTypeRole).toInt();
}

// An item without an id gives 0 and not -1, because an empty QVariant converts to 0.
long itemId(const QTreeWidgetItem* item)
{
    return item->data(0, VeskDeviceTree::ItemIdRole).toInt();
}

// Walks the whole tree, not just its top level. An item whose record cannot be read is left out,
// so the result may be shorter than the number of items of that type.
template <class T> QVector<T> recordsOfType(VeskDeviceTree* tree, int type)
{
    QVector<T> out;
    if (!tree)
        return out;
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it) {
        if (itemType(*it) != type)
            continue;
        T record;
        if (readItemRecord((*it)->data(0, VeskDeviceTree::ItemInfoRole), record))
            out.append(record);
    }
    return out;
}

} // namespace

QDevListWidget::QDevListWidget(QWidget* parent)
    : CustomWidget(parent)
{
    // The record types are registered before InitWidget builds the tree, whose items carry such
    // records.
    registerLumoDeviceRecordTypes();
    registerMulticastType();
    // A constructor that throws gets no destructor call, so Release is called by hand.
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
    cSetBackgroundColor(QStringLiteral("DB_COLOR_QDevListWidgetColor_Background_Gradient"), Custom::Normal);
    // The panel makes itself known to others only after InitWidget has succeeded; a failed
    // construction therefore leaves no pointer to it among the listeners or in COMMONINTERFACE.
    VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
    COMMONINTERFACE::setDevListWidget(this);
}

QDevListWidget::~QDevListWidget()
{
    // A current-camera event that comes between these two calls finds the tree pointer null, and
    // doTreeItemClicked returns at once.
    Release();
    VeskListenTools::instance()->removeListener(this);
}

// Also works on a half-built panel: the timer and the tree are tested, and deleting a null pointer
// does nothing. The deleted members are set to null, so the methods that test the tree pointer
// stay usable afterwards.
void QDevListWidget::Release()
{
    // The timer goes first, because its timeout starts an enumeration through the tree deleted
    // below.
    if (m_pRefreshTimer)
        m_pRefreshTimer->stop();
    // The tree's signals reach this panel; none may arrive while it goes.
    if (m_pDeviceTree) {
        m_pDeviceTree->disconnect(this);
        delete m_pDeviceTree;
        m_pDeviceTree = nullptr;
    }
    delete m_pTreePageLayout;
    m_pTreePageLayout = nullptr;
    delete m_pContextMenu;
    m_pContextMenu = nullptr;
}

bool QDevListWidget::InitWidget()
{
    // InitLayout places the widgets that InitCtrl creates, and InitSignals uses the tree,
    // splitter, strip and menu without testing them, so neither can move forward.
    if (!InitCtrl() || !InitLayout() || !InitSignals())
        return false;
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return false;
    // Kept for last: switching the scan on starts an enumeration at once, and the devices it
    // reports reach the panel through the signals connected just before.
    SetDetectAutoScan(cfg->GetAutoScanNewDev());
    return true;
}

bool QDevListWidget::InitCtrl()
{
    m_pDeviceTree = new (std::nothrow) VeskDeviceTree(this);
    m_pRefreshTimer = new (std::nothrow) QTimer(this);
    if (!m_pDeviceTree || !m_pRefreshTimer)
        return false;
    // The strip reports failure by throwing, even with a non-throwing new around it, because the
    // exception comes from its constructor. Turning it into false lets this failure take the same
    // way out as the others.
    try {
        m_pToolBar = new QDevListToolBar(this);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_pToolBar->setFixedHeight(40);
    m_pDeviceInfoTree = new (std::nothrow) VeskDeviceInfoTree(this);
    m_pNoDeviceImage = new (std::nothrow) CustomLabel(this);
    m_pNoDeviceText = new (std::nothrow) CustomLabel(this);
    m_pSplitter = new (std::nothrow) QSplitter(Qt::Vertical, this);
    if (!m_pDeviceInfoTree || !m_pNoDeviceImage || !m_pNoDeviceText || !m_pSplitter)
        return false;
    m_pDeviceInfoTree->setMinimumHeight(30);
    m_pNoDeviceImage->setFixedSize(148, 80);
    m_pNoDeviceImage->setPixmap(QPixmap(QStringLiteral(":/Vesk/Background/DeviceListNoCamera.png")));
    m_pNoDeviceText->cSetFontSize(14, Custom::Normal);
    m_pNoDeviceText->cSetFontColor(QStringLiteral("DB_COLOR_QDevListWidgetColor_Label_Font"), Custom::Normal);
    m_pNoDeviceText->setText(tr("No device information"));
    const QString splitter
        = Custom::getDataBaseColor(QStringLiteral("QDevListWidgetColor_Splitter"), QRect()).color().name();
    // The colour's name, a text of the form #rrggbb, replaces %1; the handle is one pixel thick in
    // either direction.
    m_pSplitter->setStyleSheet(QStringLiteral("QSplitter::handle{background:%1;}QSplitter::handle:horizontal{"
                                              "width: 1px;}QSplitter::handle:vertical{height: 1px;}")
                                   .arg(splitter));
    if (!InitDeviceInfoTree() || !InitContextMenu())
        return false;

    m_pDeviceTree->setDragEnabled(true);
    m_pDeviceTree->setVisibleItemTypes(
        QList<int>() << 1 << 2 << 3 << 8 << 6 << 7 << 4 << 5 << 11 << 12 << 13 << 16 << 15 << 14);
    m_pDeviceTree->setIndentation(kTreeIndentation);
    // Gives OnSigExpand a value to restore even if the panel is expanded before it was ever
    // collapsed.
    m_nSavedIndentation = kTreeIndentation;
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        m_pDeviceTree->setStayTopList(cfg->GetStayTopCameras());
    // Runs before InitLayout has created the pages, so ShowNoDeviceInfo has to cope with
    // m_pNoDeviceWidget and m_pInfoPage not being there yet.
    ShowNoDeviceInfo(true);
    return true;
}

bool QDevListWidget::InitLayout()
{
    m_pTreePage = new (std::nothrow) QWidget(this);
    m_pNoDeviceWidget = new (std::nothrow) QWidget(this);
    m_pInfoPage = new (std::nothrow) QWidget(this);
    if (!m_pTreePage || !m_pNoDeviceWidget || !m_pInfoPage)
        return false;
    // A layout constructed with a widget installs itself on that widget. The two rows below are
    // made without one and get their owner when addLayout puts them into the placeholder's column.
    m_pTreePageLayout = new (std::nothrow) QVBoxLayout(m_pTreePage);
    m_pNoDeviceLayout = new (std::nothrow) QVBoxLayout(m_pNoDeviceWidget);
    m_pNoDeviceImageLayout = new (std::nothrow) QHBoxLayout();
    m_pNoDeviceTextLayout = new (std::nothrow) QHBoxLayout();
    m_pInfoPageLayout = new (std::nothrow) QVBoxLayout(m_pInfoPage);
    m_pMainLayout = new (std::nothrow) QVBoxLayout(this);
    if (!m_pTreePageLayout || !m_pNoDeviceLayout || !m_pNoDeviceImageLayout || !m_pNoDeviceTextLayout
        || !m_pInfoPageLayout || !m_pMainLayout)
        return false;

    m_pTreePageLayout->setContentsMargins(0, 0, 0, 0);
    m_pTreePageLayout->setSpacing(0);
    m_pTreePageLayout->addWidget(m_pDeviceTree);

    m_pNoDeviceWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pNoDeviceWidget->setMinimumHeight(30);
    // A fixed gap above and a stretch at the end keep the picture near the top however tall the
    // pane becomes; the stretches on both sides centre the picture and the text.
    m_pNoDeviceLayout->addSpacing(58);
    m_pNoDeviceImageLayout->addStretch();
    m_pNoDeviceImageLayout->addWidget(m_pNoDeviceImage);
    m_pNoDeviceImageLayout->addStretch();
    m_pNoDeviceLayout->addLayout(m_pNoDeviceImageLayout);
    m_pNoDeviceLayout->addSpacing(9);
    m_pNoDeviceTextLayout->addStretch();
    m_pNoDeviceTextLayout->addWidget(m_pNoDeviceText);
    m_pNoDeviceTextLayout->addStretch();
    m_pNoDeviceLayout->addLayout(m_pNoDeviceTextLayout);
    m_pNoDeviceLayout->addStretch();

    m_pInfoPageLayout->setContentsMargins(0, 0, 0, 8);
    m_pInfoPageLayout->setSpacing(0);
    m_pInfoPageLayout->addWidget(m_pNoDeviceWidget);
    m_pInfoPageLayout->addWidget(m_pDeviceInfoTree);

    m_pSplitter->setContentsMargins(0, 0, 0, 0);
    m_pSplitter->addWidget(m_pTreePage);
    m_pSplitter->addWidget(m_pInfoPage);
    m_pSplitter->setStretchFactor(0, 6);
    m_pSplitter->setStretchFactor(1, 4);

    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->addSpacing(11);
    m_pMainLayout->addWidget(m_pToolBar);
    m_pMainLayout->addWidget(m_pSplitter);
    return true;
}

bool QDevListWidget::InitSignals()
{
    VeskDeviceTree* tree = m_pDeviceTree;
    // Chained with &&, so the first connection that fails skips those after it, and the
    // construction of the panel fails as a whole instead of leaving some signals unheard.
    bool ok = connect(tree, &QTreeWidget::itemDoubleClicked, this, &QDevListWidget::OnTreeItemDoubleClicked)
        && connect(tree, &QTreeWidget::itemSelectionChanged, this, &QDevListWidget::OnTreeSelectesChanged)
        && connect(tree, &VeskDeviceTree::sigUpdateDeviceItem, this, &QDevListWidget::OnUpdateCamera)
        && connect(tree, &VeskDeviceTree::sigDeleteDeviceItem, this, &QDevListWidget::OnDeleteCamera)
        && connect(tree, &VeskDeviceTree::sigNewDeviceItem, this, &QDevListWidget::OnNewCamera)
        && connect(m_pRefreshTimer, &QTimer::timeout, this, &QDevListWidget::AutoEnumGigeU3V)
        && connect(tree, &VeskDeviceTree::sigRightBtnClicked, this, &QDevListWidget::OnConnectBtnClicked)
        && connect(tree, &VeskDeviceTree::sigBeforeRefreshBtnClicked, this,
            &QDevListWidget::OnBeforeRefreshBtnClicked)
        && connect(tree->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &QDevListWidget::OnDeviceTreeScrollBarValueChanged)
        && connect(m_pSplitter, &QSplitter::splitterMoved, this, [this] { m_bSplitterMoved = true; })
        && connect(
            m_pToolBar, &QDevListToolBar::SigToolBarBtnClicked, this, &QDevListWidget::OnToolBarBtnClicked)
        && connect(
            tree, &VeskDeviceTree::sigDeleteGenTLInterfaceItem, this, &QDevListWidget::OnDeleteInterface)
        && connect(
            tree, &VeskDeviceTree::sigUpdateGenTLInterfaceItem, this, &QDevListWidget::OnUpdateInterface)
        && connect(tree, &VeskDeviceTree::sigBeforeDeleteCti, this, &QDevListWidget::OnBeforeDeleteCtiFile)
        && connect(m_pContextMenu, &QMenu::triggered, this, &QDevListWidget::OnRBtnClicked)
        && connect(tree, &QWidget::customContextMenuRequested, this,
            &QDevListWidget::OnDevListCunstomContextMenuRequested);
    if (!ok)
        qCritical("QDevListWidget: a signal of the device tree could not be connected");
    return ok;
}

// The directory queries below read tree items without a lock, so they ask here first. On another
// thread they return their empty answer (false, an empty list or text, or -1) and the log names
// the operation.
bool QDevListWidget::guiThreadOnly(const char* operation) const
{
    if (VeskGuiThread::isGuiThread())
        return true;
    qCritical(
        "QDevListWidget::%s refused: called off the GUI thread, where the device items live", operation);
    return false;
}

// ---- requests --------------------------------------------------------------

void QDevListWidget::OnToolBarBtnClicked(int nIndex)
{
    if (!m_pDeviceTree)
        return;
    QTreeWidgetItem* current = m_pDeviceTree->currentItem();
    if (!current)
        return;
    // The id goes along whatever the current item's type. Without a current item nothing is
    // emitted, and this holds for the two batch commands too.
    emit SigToolBarBtnClicked(nIndex, itemId(current));
}

void QDevListWidget::OnConnectBtnClicked(long lCamID, bool bIsGenTLInterface)
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    if (bIsGenTLInterface) {
        QCameraBasicTask* task = manager->GetTaskByID(lCamID, true, false);
        // An interface counts as open as soon as its task has a camera object, while a camera
        // below must also report that it is connected. A task that exists but is not connected
        // therefore leads to another request to open.
        if (task && task->_CameraTak())
            emit SigCloseGenTLInterface(static_cast<int>(lCamID));
        else
            emit SigOnOpenGenTLInterface(static_cast<int>(lCamID));
        return;
    }
    QCameraBasicTask* task = manager->GetTaskByID(lCamID, false, false);
    QCameraTask* camera = task ? task->_CameraTak() : nullptr;
    if (camera && camera->IsConnect())
        emit SigCloseCamera(lCamID);
    else
        emit SigOnOpenCamera(lCamID);
}

// A double click only ever asks for opening, whatever the present state; closing goes through
// OnConnectBtnClicked. Group items, network cards and controllers are ignored, and so is a camera
// item with a negative id.
void QDevListWidget::OnTreeItemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    const int type = itemType(item);
    const long id = itemId(item);
    if (type == VeskDeviceTree::ItemGenTLInterface)
        emit SigOnOpenGenTLInterface(static_cast<int>(id));
    else if (isCameraType(type) && id >= 0)
        emit SigOnOpenCamera(id);
}

void QDevListWidget::OnBeforeRefreshBtnClicked(int)
{
}

// ---- selection and the current camera ---------------------------------------

long QDevListWidget::showItemInfo(int type, long id)
{
    // The result is the id that becomes the current one: cameras and GenTL interfaces return their
    // own, the rest -1. Selecting a network card with id 3 shows card 3 but leaves no camera
    // current.
    if (isCameraType(type)) {
        ShowDeviceInfo(id);
        return id;
    }
    switch (type) {
    case VeskDeviceTree::ItemNetWork:
        ShowNetworkInfo(id);
        return -1;
    case VeskDeviceTree::ItemUSBController:
        ShowUSBControlInfo(id);
        return -1;
    case VeskDeviceTree::ItemGenTLInterface:
        ShowGenTLInterface(id);
        return id;
    default:
        ShowNoDeviceInfo(true);
        return -1;
    }
}

void QDevListWidget::OnTreeSelectesChanged()
{
    if (!m_pDeviceTree)
        return;
    QTreeWidgetItem* current = m_pDeviceTree->currentItem();
    if (!current)
        return;
    int type = itemType(current);
    const long id = showItemInfo(type, itemId(current));
    // The panel listens to the event it is about to send. The flag makes doTreeItemClicked return
    // at once, so its own broadcast cannot change the selection again.
    m_bInBroadcast = true;
    // Set before the broadcast, since the event carries only the item type and notify looks the id
    // up in COMMONINTERFACE.
    COMMONINTERFACE::setCurrentCameraID(id);
    // The pointer refers to a local variable, so a listener may read it during the call but must
    // not keep it.
    VeskListenTools::instance()->notifyListeners(VESK_EVENT_CURRENT_CAMERA, &type);
    m_bInBroadcast = false;
}

// The opposite direction to OnTreeSelectesChanged: a current camera chosen elsewhere is followed
// in the tree and the information pane, without a new broadcast.
void QDevListWidget::doTreeItemClicked(int type, long id)
{
    if (m_bInBroadcast || !m_pDeviceTree)
        return;
    // An id that is not in the tree, such as -1, selects the GigE group instead.
    QTreeWidgetItem* item = m_pDeviceTree->findCameraItem(id);
    if (!item)
        item = m_pDeviceTree->findItem(VeskDeviceTree::ItemGigERoot, -1);
    // When the wanted item is already current, the information pane is left as it is.
    if (!item || item == m_pDeviceTree->currentItem())
        return;
    // With the slot connected, setCurrentItem would run OnTreeSelectesChanged and send the event
    // round again. That is also why the pane is filled by hand below.
    if (!disconnect(
            m_pDeviceTree, &QTreeWidget::itemSelectionChanged, this, &QDevListWidget::OnTreeSelectesChanged))
        return;
    m_pDeviceTree->setCurrentItem(item);
    // A camera shows as itself; for the group the event's kind of item
    // decides, a camera that is not listed shows the placeholder.
    if (isCameraType(itemType(item)))
        showItemInfo(itemType(item), id);
    else
        showItemInfo(isCameraType(type) ? VeskDeviceTree::ItemGigERoot : type, id);
    // No path may leave between the disconnect and this line, or later selections by the user
    // would go unnoticed.
    connect(m_pDeviceTree, &QTreeWidget::itemSelectionChanged, this, &QDevListWidget::OnTreeSelectesChanged);
}

void QDevListWidget::notify(int event, void* data)
{
    // For this event data points to an int holding the item type; an event without data is
    // ignored.
    if (event != VESK_EVENT_CURRENT_CAMERA || !data)
        return;
    doTreeItemClicked(*static_cast<int*>(data), COMMONINTERFACE::currentCameraID());
}

// ---- collapsing -------------------------------------------------------------

void QDevListWidget::OnSigExpand(bool bExpand)
{
    if (!m_pDeviceTree)
        return;
    m_pDeviceTree->setRightBtnVisible(bExpand);
    m_bExpanded = bExpand;
    // Null when the panel is not placed directly in a dock; the widths are then left alone and the
    // rest still happens.
    auto* dock = qobject_cast<QDockWidget*>(parentWidget());
    if (bExpand) {
        if (dock) {
            // The collapse fixes the width, which sets minimum and maximum alike. Both have to be
            // lifted, or the dock would stay 48 pixels wide; the minimum of 280 follows
            // afterwards.
            dock->setMinimumSize(0, 0);
            dock->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            dock->setMinimumWidth(kExpandedDockMinWidth);
        }
        m_pDeviceTree->setIndentation(m_nSavedIndentation);
        m_pDeviceTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        if (m_pInfoPage)
            m_pInfoPage->show();
        // Takes back the zero size that the collapse gave to the items that are not cameras.
        QTreeWidgetItemIterator it(m_pDeviceTree);
        for (; *it; ++it)
            if (!m_pDeviceTree->isCameraItem(*it))
                (*it)->setData(0, Qt::SizeHintRole, QSize(-1, -1));
        if (QTreeWidgetItem* current = m_pDeviceTree->currentItem()) {
            showItemInfo(itemType(current), itemId(current));
            if (m_pToolBar)
                m_pToolBar->show();
        }
        return;
    }
    if (dock)
        dock->setFixedWidth(kCollapsedDockWidth);
    if (m_pToolBar)
        m_pToolBar->hide();
    if (m_pDeviceInfoTree)
        m_pDeviceInfoTree->hide();
    if (m_pNoDeviceWidget)
        m_pNoDeviceWidget->hide();
    // The strip shows the camera icons only: the emptied details page and
    // the cut texts' scroll bar go with the rest.
    if (m_pInfoPage)
        m_pInfoPage->hide();
    m_pDeviceTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read before it is set to 0 in the next step; the other way round, expanding would restore 0
    // and the levels of the tree would no longer be set apart.
    m_nSavedIndentation = m_pDeviceTree->indentation();
    m_pDeviceTree->setIndentation(0);
    // The group items are given no size instead of being hidden, because hiding an item in a tree
    // widget hides the cameras below it as well.
    QTreeWidgetItemIterator it(m_pDeviceTree);
    for (; *it; ++it)
        if (!m_pDeviceTree->isCameraItem(*it))
            (*it)->setData(0, Qt::SizeHintRole, QSize(0, 0));
}

void QDevListWidget::OnDeviceTreeScrollBarValueChanged()
{
    // Scrolling normally moves the painted pixels and draws just the part uncovered; the collapsed
    // strip is redrawn as a whole.
    if (!m_bExpanded && m_pDeviceTree)
        m_pDeviceTree->viewport()->update();
}

// ---- enumeration --------------------------------------------------------------

void QDevListWidget::setAutoRefreshIntervalMs(int ms)
{
    // A value of 5000 is taken as it is, while 0 or -1 falls back to 30000; an interval of 0 would
    // make the timer fire without pause.
    s_nAutoRefreshIntervalMs = ms > 0 ? ms : 30000;
}

int QDevListWidget::autoRefreshIntervalMs() const
{
    // Reports the timer's own interval, not the static setting: it is 0 until the first start, and
    // a later change of the setting shows here after the next start.
    return m_pRefreshTimer ? m_pRefreshTimer->interval() : 0;
}

bool QDevListWidget::isAutoRefreshRunning() const
{
    return m_pRefreshTimer && m_pRefreshTimer->isActive();
}

void QDevListWidget::SetDetectAutoScan(bool on)
{
    if (!m_pRefreshTimer)
        return;
    if (!on) {
        m_pRefreshTimer->stop();
        return;
    }
    // One pass runs right away, because the first timeout comes a whole interval later. Calling
    // this while the timer runs restarts it with the present setting.
    AutoEnumGigeU3V();
    m_pRefreshTimer->start(s_nAutoRefreshIntervalMs);
}

void QDevListWidget::AutoEnumGigeU3V()
{
    // A closed gate skips the pass but leaves the timer running, so scanning resumes by itself at
    // the next timeout after the gate opens. GenTL is not part of the periodic pass.
    if (m_bRefreshGate && m_pDeviceTree)
        m_pDeviceTree->updateDeviceTypes(LUMO_INTERFACE_GIGE | LUMO_INTERFACE_USB3, false, true, true);
}

void QDevListWidget::InitEnumDevice()
{
    // Asks for GenTL along with GigE and USB3; Camera Link is requested only through
    // IsEnumDeviceOnce.
    if (m_pDeviceTree)
        m_pDeviceTree->updateDeviceTypes(
            LUMO_INTERFACE_GIGE | LUMO_INTERFACE_USB3 | LUMO_INTERFACE_GENTL, true, true, true);
}

bool QDevListWidget::IsEnumDeviceOnce(bool cameraLink)
{
    if (!m_pDeviceTree)
        return false;
    const unsigned mask
        = LUMO_INTERFACE_GIGE | LUMO_INTERFACE_USB3 | (cameraLink ? unsigned(LUMO_INTERFACE_CAMERALINK) : 0u);
    // Per transport: a later call that adds Camera Link must still start its
    // pass, or its caller waits for a pass nobody asked for.
    const unsigned missing = mask & ~m_nRequestedEnumTypes;
    // A first call without Camera Link requests GigE and USB3. A second with it finds Camera Link
    // alone missing and requests just that; a third finds nothing missing and starts no pass.
    if (missing) {
        // Noted before the request, so that a call arriving from within updateDeviceTypes does not
        // start the same pass twice.
        m_nRequestedEnumTypes |= missing;
        m_pDeviceTree->updateDeviceTypes(missing, false, true, true);
    }
    // Asks about the whole mask and not just the part requested now, so a caller can repeat the
    // call until it gets true.
    return m_pDeviceTree->hasEnumOnce(mask);
}

void QDevListWidget::EnumInterfaceCamera(int interfaceId, void* handle)
{
    if (!m_pDeviceTree)
        return;
    // The handle is stored first so that the GenTL pass started next can find it.
    m_pDeviceTree->setGenTLInterfaceHandle(interfaceId, handle);
    m_pDeviceTree->updateDeviceTypes(LUMO_INTERFACE_GENTL, true, false, true);
}

void QDevListWidget::setEnableEnumDevices(bool enable)
{
    if (m_pDeviceTree)
        m_pDeviceTree->setEnableEnumDevices(enable);
}

// ---- directory ------------------------------------------------------------------

QTreeWidgetItem* QDevListWidget::findItemOfType(int type, long id) const
{
    if (!m_pDeviceTree)
        return nullptr;
    // Cameras are looked up by id alone: a request for a GigE camera also finds a USB3 camera with
    // that id. For other items type and id are both passed to the search.
    if (isCameraType(type))
        return m_pDeviceTree->findCameraItem(id);
    return m_pDeviceTree->findItem(static_cast<VeskDeviceTree::ItemType>(type), id);
}

bool QDevListWidget::GetDeviceInfo(long camId, _LUMO_STRUCT_DEVICE_INFO_& out)
{
    if (!guiThreadOnly("GetDeviceInfo") || !m_pDeviceTree)
        return false;
    QTreeWidgetItem* item = m_pDeviceTree->findCameraItem(camId);
    // An unknown id and an unreadable record both give false; out is meant to be used only after
    // true.
    return item && readItemRecord(item->data(0, VeskDeviceTree::ItemInfoRole), out);
}

QVector<_LUMO_STRUCT_DEVICE_INFO_> QDevListWidget::GetDeviceVector()
{
    QVector<_LUMO_STRUCT_DEVICE_INFO_> out;
    if (!guiThreadOnly("GetDeviceVector") || !m_pDeviceTree)
        return out;
    QTreeWidgetItemIterator it(m_pDeviceTree);
    for (; *it; ++it) {
        // Cameras come in several item types, so this tests for a camera item, where recordsOfType
        // compares with a single type.
        if (!m_pDeviceTree->isCameraItem(*it))
            continue;
        _LUMO_STRUCT_DEVICE_INFO_ record;
        if (readItemRecord((*it)->data(0, VeskDeviceTree::ItemInfoRole), record))
            out.append(record);
    }
    return out;
}

bool QDevListWidget::GetNetWorkInfo(long id, _LUMO_NETWORK_& out)
{
    if (!guiThreadOnly("GetNetWorkInfo"))
        return false;
    QTreeWidgetItem* item = findItemOfType(VeskDeviceTree::ItemNetWork, id);
    return item && readItemRecord(item->data(0, VeskDeviceTree::ItemInfoRole), out);
}

QVector<_LUMO_NETWORK_> QDevListWidget::GetNetWorkVector()
{
    if (!guiThreadOnly("GetNetWorkVector"))
        return {};
    return recordsOfType<_LUMO_NETWORK_>(m_pDeviceTree, VeskDeviceTree::ItemNetWork);
}

bool QDevListWidget::GetUSBControlInfo(long id, _LUMO_USBCONTROLLER_INFO_& out)
{
    if (!guiThreadOnly("GetUSBControlInfo"))
        return false;
    QTreeWidgetItem* item = findItemOfType(VeskDeviceTree::ItemUSBController, id);
    return item && readItemRecord(item->data(0, VeskDeviceTree::ItemInfoRole), out);
}

QVector<_LUMO_USBCONTROLLER_INFO_> QDevListWidget::GetUSBControllerVector()
{
    if (!guiThreadOnly("GetUSBControllerVector"))
        return {};
    return recordsOfType<_LUMO_USBCONTROLLER_INFO_>(m_pDeviceTree, VeskDeviceTree::ItemUSBController);
}

bool QDevListWidget::GetGenTLInterfaceInfo(long ifId, _LUMO_GENTL_IF_INFO_& out)
{
    if (!guiThreadOnly("GetGenTLInterfaceInfo"))
        return false;
    QTreeWidgetItem* item = findItemOfType(VeskDeviceTree::ItemGenTLInterface, ifId);
    return item && readItemRecord(item->data(0, VeskDeviceTree::ItemInfoRole), out);
}

QString QDevListWidget::GetCameraName(long camId)
{
    if (!guiThreadOnly("GetCameraName") || !m_pDeviceTree)
        return QString();
    QTreeWidgetItem* item = m_pDeviceTree->findCameraItem(camId);
    // The name is the text of the first column, exactly as the tree shows it.
    return item ? item->text(0) : QString();
}

QString QDevListWidget::GetInterfaceName(long ifId)
{
    if (!guiThreadOnly("GetInterfaceName"))
        return QString();
    QTreeWidgetItem* item = findItemOfType(VeskDeviceTree::ItemGenTLInterface, ifId);
    return item ? item->text(0) : QString();
}

bool QDevListWidget::IsGenTlInterface(int id)
{
    if (!guiThreadOnly("IsGenTlInterface"))
        return false;
    return findItemOfType(VeskDeviceTree::ItemGenTLInterface, id) != nullptr;
}

bool QDevListWidget::IsOpenByVirtualPort(long ifId)
{
    if (!guiThreadOnly("IsOpenByVirtualPort") || !m_pDeviceTree)
        return false;
    return m_pDeviceTree->IsOpenByVirtualPort(ifId);
}

void QDevListWidget::GetAllInterfaceOpenDevice(int interfaceId, QList<long>& out)
{
    // Cleared ahead of the checks, so that a refused or failed call leaves an empty list and not
    // the caller's old contents.
    out.clear();
    if (!guiThreadOnly("GetAllInterfaceOpenDevice"))
        return;
    QTreeWidgetItem* item = findItemOfType(VeskDeviceTree::ItemGenTLInterface, interfaceId);
    QTaskManager* manager = QTaskManager::Instance();
    if (!item || !manager)
        return;
    for (int i = 0; i < item->childCount(); ++i) {
        const long id = itemId(item->child(i));
        // A camera counts as open here when a task exists for it; unlike OnConnectBtnClicked, this
        // does not ask whether it is connected.
        if (manager->GetTaskByID(id, false, false))
            out.append(id);
    }
}

long QDevListWidget::findCamera(FindCameraType type, const QString& value)
{
    // The result -1 covers an empty search value, a missing tree and a call from another thread as
    // well as a camera that was not found.
    if (value.isEmpty() || !m_pDeviceTree || !guiThreadOnly("findCamera"))
        return -1;
    QTreeWidgetItemIterator it(m_pDeviceTree);
    for (; *it; ++it) {
        if (!m_pDeviceTree->isCameraItem(*it))
            continue;
        _LUMO_STRUCT_DEVICE_INFO_ record;
        if (!readItemRecord((*it)->data(0, VeskDeviceTree::ItemInfoRole), record))
            continue;
        const _LUMO_DEVICE_INFO_EX_& info = record.stDevInfo;
        // Starts empty for each camera, and an empty key never matches; a camera that cannot
        // supply the wanted value is thereby passed over.
        QString key;
        switch (type) {
        case FindByMac:
            key = VeskInterface::int2StringMacAddress(
                info.SpecialInfo.stGigEInfo.nMacAddrHigh, info.SpecialInfo.stGigEInfo.nMacAddrLow);
            break;
        case FindByIP:
            // The current IP belongs to the GigE part of the record, so cameras on other
            // transports keep an empty key.
            if (info.nTLayerType == LUMO_INTERFACE_GIGE)
                key = VeskInterface::numIP2StrIP(static_cast<int>(info.SpecialInfo.stGigEInfo.nCurrentIp));
            break;
        case FindBySerialNumber:
            // The array's size is passed along as the limit for reading the serial number.
            key = VeskInterface::uchar2QStringLocale(
                reinterpret_cast<const unsigned char*>(info.chSerialNumber), sizeof info.chSerialNumber);
            break;
        }
        // The comparison is exact, so value must be written the way the conversions above write
        // it. With duplicates, the first camera in tree order wins.
        if (!key.isEmpty() && key == value)
            return record.nDeviceID;
    }
    return -1;
}

// ---- forwarders -------------------------------------------------------------------

void QDevListWidget::refreshEncodeType(int encoding)
{
    if (m_pDeviceTree)
        m_pDeviceTree->refreshEncodeType(encoding);
}

void QDevListWidget::UpdateToolBarBtn(int id)
{
    if (m_pToolBar)
        m_pToolBar->UpdateToolBarBtn(id);
}

void QDevListWidget::UpdateShortCutTips()
{
    if (m_pToolBar)
        m_pToolBar->UpdateShortCutTips();
}

// ---- events ------------------------------------------------------------------------

void QDevListWidget::changeEvent(QEvent* event)
{
    CustomWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QDevListWidget::RefreshWidgetInfo()
{
    if (m_pNoDeviceText)
        m_pNoDeviceText->setText(tr("No device information"));
    if (!m_pDeviceTree)
        return;
    // The width of the first column depends on the language: 150 pixels for English, 130 for the
    // others.
    if (m_pDeviceInfoTree)
        m_pDeviceInfoTree->setColumnWidth(0, VeskInterface::language() == QLatin1String("ENG") ? 150 : 130);
    // Showing the current item again fills the pane with texts in the new language; the current
    // camera stays the same and no event is sent.
    if (QTreeWidgetItem* current = m_pDeviceTree->currentItem())
        showItemInfo(itemType(current), itemId(current));
    // Queued, so the fitting runs from the event loop after the present change has been handled.
    // Qt drops the call if the panel is destroyed before that.
    QMetaObject::invokeMethod(this, &QDevListWidget::fitInfoPane, Qt::QueuedConnection);
}

QWidget* QDevListWidget::DragTreeWidget()
{
    // The tree still belongs to the panel, so the caller must not delete it or keep the pointer
    // beyond the panel's life; the result is null after Release.
    return m_pDeviceTree;
}
