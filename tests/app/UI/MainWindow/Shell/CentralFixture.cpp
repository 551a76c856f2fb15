#include "CentralFixture.h"
#include "TestWait.h"

#include <IVeskListen.h>
#include <QCameraBasicTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <QVeskMainWindow.h>
#include <VeskConstants.h>
#include <VeskHookInstaller.h>
#include <VeskListenTools.h>

#include <basekit/VeskStringUtil.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

namespace CentralFixture {

// Both counters are shared by all trees: the first rises when a project export starts and falls
// when it ends, the second keeps the highest value reached. A peak of 1 shows that exports ran one
// after the other.
int FakeFeatureTree::s_runningExports = 0;
int FakeFeatureTree::s_mostExportsAtOnce = 0;

// ---- device list ----------------------------------------------------------------

FakeDevList::FakeDevList(QWidget* parent)
    : QWidget(parent)
    , m_pTree(new FakeTree)
{
    m_pTree->setParent(this);
    // Registered globally so that code outside the window finds this list; the Fixture destructor
    // sets the pointer back to null.
    COMMONINTERFACE::setDevListWidget(this);
}

// Copies the descriptor of a simulated device into a record under the id the test chose. If there
// is no such device it returns false and the list stays as it was.
bool FakeDevList::addCamera(long id, unsigned type, const char* serial, unsigned state, unsigned linkSpeed)
{
    _LUMO_STRUCT_DEVICE_INFO_ device {};
    if (!SimCamera::findDevice(type, serial, &device.stDevInfo))
        return false;
    device.nDeviceID = int32_t(id);
    device.nDevState = state;
    device.stNetInfo.nLinkSpeed = linkSpeed;
    devices.insert(id, device);
    // Starts a new state history with the closed state. Opening, grabbing, stopping and closing
    // then give 1, 4, 5, 4, 1, or 7, 9, 10, 9, 7 for type 4.
    states[id] = { type == 4 ? 7 : 1 };
    return true;
}

bool FakeDevList::addInterface(long id)
{
    _LUMO_GENTL_IF_INFO_ record {};
    if (!CameraTaskFixture::findInterface(&record))
        return false;
    // The id is only the key here; it is not written into the record.
    interfaces.insert(id, record);
    return true;
}

bool FakeDevList::GetDeviceInfo(long camId, _LUMO_STRUCT_DEVICE_INFO_& out)
{
    if (!devices.contains(camId))
        return false;
    // Written only for a known id; otherwise the caller's record keeps its contents.
    out = devices.value(camId);
    return true;
}

QString FakeDevList::GetCameraName(long camId)
{
    if (!devices.contains(camId))
        return QString();
    return QString::fromLatin1(devices.value(camId).stDevInfo.chSerialNumber);
}

void FakeDevList::ChangeCameraMulticastInfo(long camId, _STRUCT_MULTICAST_&)
{
    calls << QStringLiteral("ChangeCameraMulticastInfo %1").arg(camId);
}

bool FakeDevList::GetGenTLInterfaceInfo(long ifId, _LUMO_GENTL_IF_INFO_& out)
{
    if (!interfaces.contains(ifId))
        return false;
    out = interfaces.value(ifId);
    return true;
}

QString FakeDevList::GetInterfaceName(long ifId)
{
    return interfaces.contains(ifId) ? QStringLiteral("Interface %1").arg(ifId) : QString();
}

bool FakeDevList::IsEnumDeviceOnce(bool)
{
    // Every call is counted, including those answered with false. With passesToWait at 2 the
    // answers are false, false, true, and enumChecks ends at 3.
    ++enumChecks;
    if (passesToWait > 0) {
        --passesToWait;
        return false;
    }
    return true;
}

void FakeDevList::GetAllInterfaceOpenDevice(int interfaceId, QList<long>& out)
{
    out = behind.value(interfaceId);
}

void FakeDevList::EnumInterfaceCamera(int interfaceId, void* handle)
{
    // Only whether there was a handle is noted, since its address would differ from run to run.
    calls << QStringLiteral("EnumInterfaceCamera %1 %2").arg(interfaceId).arg(handle ? "handle" : "null");
}

long FakeDevList::findCamera(FindCameraType type, const QString& value)
{
    calls << QStringLiteral("findCamera %1 %2").arg(type).arg(value);
    // Needed because key stays empty for a device that the search does not apply to, for example
    // one of another type than 1 in a search by MAC. An empty value would match it.
    if (value.isEmpty())
        return -1;
    for (auto it = devices.cbegin(); it != devices.cend(); ++it) {
        const _LUMO_DEVICE_INFO_EX_& d = it->stDevInfo;
        QString key;
        if (type == FindBySerialNumber)
            key = QString::fromLatin1(d.chSerialNumber);
        else if (type == FindByMac && d.nTLayerType == 1)
            key = VeskInterface::int2StringMacAddress(
                d.SpecialInfo.stGigEInfo.nMacAddrHigh, d.SpecialInfo.stGigEInfo.nMacAddrLow);
        else if (type == FindByIP && d.nTLayerType == 1)
            key = VeskInterface::numIP2StrIP(int(d.SpecialInfo.stGigEInfo.nCurrentIp));
        if (key == value)
            return it.key();
    }
    return -1;
}

void FakeDevList::setState(long id, int state)
{
    states[id] << state;
}

void FakeDevList::OnCameraOpen(long id)
{
    calls << QStringLiteral("OnCameraOpen %1").arg(id);
    setState(id, devices.value(id).stDevInfo.nTLayerType == 4 ? 9 : 4);
}

void FakeDevList::OnCameraClose(long id)
{
    calls << QStringLiteral("OnCameraClose %1").arg(id);
    setState(id, devices.value(id).stDevInfo.nTLayerType == 4 ? 7 : 1);
}

void FakeDevList::OnStartGrabbing(long id)
{
    calls << QStringLiteral("OnStartGrabbing %1").arg(id);
    setState(id, devices.value(id).stDevInfo.nTLayerType == 4 ? 10 : 5);
}

void FakeDevList::OnStopGrabbing(long id)
{
    calls << QStringLiteral("OnStopGrabbing %1").arg(id);
    setState(id, devices.value(id).stDevInfo.nTLayerType == 4 ? 9 : 4);
}

void FakeDevList::OnCameraDisconnect(long id)
{
    calls << QStringLiteral("OnCameraDisconnect %1").arg(id);
    // The record goes but the history in states stays. Later calls for this id get an empty record
    // from value() and so take the branch for types other than 4.
    devices.remove(id);
}

// ---- views -----------------------------------------------------------------------

FakeView::FakeView(long id)
    : m_id(id)
{
}

void FakeView::OnShowSaveMsg(QString text, QString path)
{
    note(QStringLiteral("OnShowSaveMsg"));
    savedTexts << text + QLatin1Char('|') + path;
}

IVeskRenderView* FakeViews::view(long cameraId)
{
    // Null when the id has no widget or when its widget is not a FakeView.
    return dynamic_cast<FakeView*>(COMMONINTERFACE::findRenderWidget(cameraId));
}

// ---- feature trees -------------------------------------------------------------------

VeskPropertyTreeItem* FakeFeatureTree::propertyItemByName(const QString& name)
{
    // Any non-null pointer says the feature is there; it is never used.
    if (hasTempControl && name == QLatin1String("TempControlLoad"))
        return reinterpret_cast<VeskPropertyTreeItem*>(this);
    return nullptr;
}

void FakeFeatureTree::LoadCamFeatures(bool fromProject, const QString& text)
{
    calls << QStringLiteral("LoadCamFeatures %1").arg(fromProject);
    imported << text;
    if (!fromProject)
        return;
    // The outcome is fixed when the import starts; changing importSucceeds afterwards affects only
    // later ones.
    const bool ok = importSucceeds;
    const long id = m_id;
    // The signal comes from the event loop, so never before this call has returned, even with no
    // delay. With the tree as the timer's context, deleting the tree also drops the pending
    // signal.
    QTimer::singleShot(delayMs, this, [this, ok, id] { emit SigEndImportFeature(ok, id); });
}

void FakeFeatureTree::SaveCamFeatures(bool toProject, const QString& path)
{
    calls << QStringLiteral("SaveCamFeatures %1").arg(toProject);
    if (!toProject)
        return;
    ++s_runningExports;
    s_mostExportsAtOnce = qMax(s_mostExportsAtOnce, s_runningExports);
    // The section goes to the file in two writes with a pause between, as
    // a tree that writes while it reads the camera would.
    auto append = [path](const QString& text) {
        // The file is opened and closed for each write, so two exports running into one file would
        // mix: header A, header B, features A, features B. The lambda holds its own copy of path
        // because the second write happens after the caller has returned.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(text.toUtf8());
    };
    append(g_DeviceDivisionGUID + serial + g_FeatureDivisionGUID);
    const bool ok = exportSucceeds;
    const long id = m_id;
    QTimer::singleShot(delayMs, this, [this, append, ok, id] {
        // A feature file's lines end with a line feed, its last one too.
        append(QStringLiteral("Features of %1\n").arg(serial));
        // Counted down before the signal, so that a listener starting the next export from within
        // it is not taken for a second one running at the same time.
        --s_runningExports;
        emit SigEndExportFeature(ok, id);
    });
}

FakeFeaturePanel::~FakeFeaturePanel()
{
    clearFeatureTrees();
}

FakeFeatureTree* FakeFeaturePanel::tree(long id)
{
    // Only looks up and gives null for an unknown id, unlike featureTree(), which creates the
    // tree.
    return trees.value(id);
}

IVeskFeatureTree* FakeFeaturePanel::featureTree(long cameraId, bool noTaskCheck)
{
    long id = cameraId;
    QTaskManager* manager = QTaskManager::Instance();
    // An id without a task shares the tree of -1, so 4242 ends up there. With noTaskCheck the id
    // is used as it is, task or not.
    if (!noTaskCheck && (!manager || !manager->GetTaskByID(id, false, false)))
        id = -1;
    if (!trees.contains(id)) {
        auto* tree = new FakeFeatureTree(id);
        // Runs before the caller gets the tree, so a test can set its delay and results ahead of
        // the first call on it.
        if (configure)
            configure(tree);
        trees.insert(id, tree);
    }
    return trees.value(id);
}

QWidget* FakeFeaturePanel::instance(QWidget* parent)
{
    if (!widget)
        widget = new QWidget(parent);
    return widget;
}

void FakeFeaturePanel::removeFeatureTree(long cameraId)
{
    calls << QStringLiteral("removeFeatureTree %1").arg(cameraId);
    // take() gives null for an unknown id, and deleting null does nothing.
    delete trees.take(cameraId);
}

void FakeFeaturePanel::clearFeatureTrees()
{
    qDeleteAll(trees);
    // qDeleteAll() leaves the deleted pointers in the container, so it has to be emptied as well.
    trees.clear();
}

// ---- the bus -------------------------------------------------------------------------

class BusRecorder : public IVeskListen {
public:
    void notify(int event, void* data) override
    {
        // Stays at -100 when there is no data or the event is not one of those read below.
        long value = -100;
        if (data) {
            // The bus passes untyped pointers, and the event decides the type behind them. This
            // one points to an int, the others to a long, which is larger on 64-bit Linux; reading
            // the wrong type would go past the variable.
            if (event == VESK_EVENT_CURRENT_CAMERA)
                value = *static_cast<int*>(data);
            else if (event == VESK_EVENT_RECORD_STATE || event == VESK_EVENT_RUN_ONCE_START
                || event == VESK_EVENT_RUN_ONCE_RESET || event == VESK_EVENT_RENDER_WIDGET_REMOVE)
                value = *static_cast<long*>(data);
        }
        events.append(qMakePair(event, value));
    }
    QList<QPair<int, long>> events;
};

namespace {
BusRecorder g_bus;
} // namespace

QList<QPair<int, long>> busEvents()
{
    return g_bus.events;
}

void clearBusEvents()
{
    g_bus.events.clear();
}

// ---- the fixture -----------------------------------------------------------------------

Fixture::Fixture(bool realViews)
{
    CameraTaskFixture::resetSdk();
    VeskHookInstaller::Install();
    // With real views the factory and the view access stay as installed, so view() finds no
    // FakeView then.
    if (!realViews) {
        COMMONINTERFACE::setRenderWidgetFactory([](long id) -> QWidget* { return new FakeView(id); });
        COMMONINTERFACE::setCameraViews(&views);
    }
    COMMONINTERFACE::setFeaturePanel(&panel);
    COMMONINTERFACE::setDeviceTools(&tools);
    COMMONINTERFACE::setThermalTool(&thermal);
    COMMONINTERFACE::setOptionsDialog(&options);
    COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_1X1, QString());
    COMMONINTERFACE::setCurrentCameraID(-1);
    COMMONINTERFACE::setProjectFile(QString());
    VeskListenTools::instance()->addListener(&g_bus, VeskListenTools::PriorityLevel2);
    // The recorder outlives the fixtures, so events of an earlier test have to go before this one
    // starts.
    clearBusEvents();

    // The makers and hooks below capture this fixture, which is why the destructor has to replace
    // them before its members are gone.
    QVeskCentralWindow::Makers makers;
    makers.devList = [this](QWidget* parent) -> QWidget* {
        list = new FakeDevList(parent);
        return list;
    };
    makers.buildInControl = [this](QWidget* parent) -> QWidget* {
        buildIn = new FakeBuildIn(parent);
        return buildIn.data();
    };
    makers.frameSelect = [this](QWidget*, const QPoint&, QString* text) {
        ++frameSelectRuns;
        *text = frameSelectionText;
        // Once the queued selections are used up the answer is -1; the text is filled in and the
        // run counted in either case.
        if (frameSelections.isEmpty())
            return -1;
        return frameSelections.takeFirst();
    };
    makers.customLayoutEditor = [this](QWidget*) {
        ++customEditorRuns;
        if (customEditor)
            customEditor();
    };
    QVeskCentralWindow::setMakers(makers);

    QFunction::setMessageBoxRunner(
        [this](QWidget*, const QString& content, const QString& heading, const QString&, int icon) {
            boxes.append(Box { content, heading, icon });
            return 1;
        });
    VeskShellHooks hooks;
    hooks.saveFileName = [this](QWidget*, const QString& caption, const QString& dir, const QString& fileName,
                             const QString&, const QString&, const QStringList&) {
        dialogCaptions << caption;
        // Notes the proposed file name, or the folder if no name was proposed, before an answer is
        // looked for, so a cancelled dialog is recorded too.
        dialogNames << (fileName.isEmpty() ? dir : fileName);
        if (saveAnswers.empty())
            return QString();
        const QString answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    };
    hooks.existingDirectory = [this](QWidget*, const QString& caption, const QString& dir) {
        dialogCaptions << caption;
        dialogNames << dir;
        if (folderAnswers.empty())
            return QString();
        const QString answer = folderAnswers.front();
        folderAnswers.pop_front();
        return answer;
    };
    // Takes its answers from the same queue as the save dialog, so a test has to queue them in the
    // order in which the dialogs open. It adds a caption but no name, so the indices of the two
    // lists can drift apart.
    hooks.openFileName = [this](QWidget*, const QString& caption, const QString&, const QString&) {
        dialogCaptions << caption;
        if (saveAnswers.empty())
            return QString();
        const QString answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    };
    hooks.messageBox = [this](VeskShellHooks::BoxKind kind, QWidget*, const QString& text,
                           const QString& title, const QString& heading) {
        shellBoxes.append(Box { text, heading, int(kind), title });
        return shellAnswer;
    };
    hooks.startDetached = [this](const QString& program, const QStringList& arguments) {
        started << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        return true;
    };
    hooks.openUrl = [this](const QUrl& url) {
        urls << url.toString();
        return true;
    };
    VeskShellHooks::set(hooks);
}

Fixture::~Fixture()
{
    // Every camera and interface goes before the windows.
    QTaskManager* manager = QTaskManager::Instance();
    if (central) {
        central->closeAllOpenCamera(QList<long>());
        // The closing work has to finish while the windows it reports to still exist.
        settle();
    }
    main.reset();
    host.reset();
    // The window belonged to main or host and was deleted with it, so this pointer must not be
    // kept.
    central = nullptr;
    // Takes the first task each time because deleting one moves up the rest. Cameras go in this
    // loop, interfaces in the next.
    while (manager && manager->GetTaskCount(false) > 0) {
        QCameraBasicTask* task = manager->GetTaskByIndex(0, false);
        manager->DelTaskByID(task->_GetCameraBasicTaskID(), false);
    }
    while (manager && manager->GetTaskCount(true) > 0) {
        QCameraBasicTask* task = manager->GetTaskByIndex(0, true);
        manager->DelTaskByID(task->_GetCameraBasicTaskID(), true);
    }
    Worker::setListener(nullptr);
    Worker::setConfig(Worker::OperateConfig());
    COMMONINTERFACE::clearRenderWidget();
    COMMONINTERFACE::setRenderWidgetFactory(nullptr);
    COMMONINTERFACE::setCameraViews(nullptr);
    COMMONINTERFACE::setFeaturePanel(nullptr);
    COMMONINTERFACE::setDeviceTools(nullptr);
    COMMONINTERFACE::setThermalTool(nullptr);
    COMMONINTERFACE::setOptionsDialog(nullptr);
    COMMONINTERFACE::setDevListWidget(nullptr);
    COMMONINTERFACE::setProjectFile(QString());
    COMMONINTERFACE::setCurrentCameraID(-1);
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
    COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_1X1, QString());
    VeskListenTools::instance()->removeListener(&g_bus);
    QVeskCentralWindow::setMakers(QVeskCentralWindow::Makers());
    QFunction::setMessageBoxRunner({});
    VeskShellHooks::reset();
    // Drops the configuration object, so that settings made by this test do not stay in memory for
    // the next.
    QLocalCfg::ReleaseInstance();
}

QVeskCentralWindow* Fixture::makeCentral()
{
    host = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    central = new QVeskCentralWindow(host.get());
    if (!central->InitWidget())
        return nullptr;
    layout->addWidget(central);
    host->resize(1280, 800);
    return central;
}

QVeskMainWindow* Fixture::makeMain()
{
    main = std::make_unique<QVeskMainWindow>(nullptr);
    if (!main->InitWidget())
        return nullptr;
    // Taken over only after a successful InitWidget(); the main window remains the owner.
    central = main->centralWindow();
    return main.get();
}

bool Fixture::connect(long id, unsigned type, const char* serial)
{
    // A camera that is already listed is not added again, so a record the test has prepared and
    // its state history are kept.
    if (!list || (!list->devices.contains(id) && !list->addCamera(id, type, serial)))
        return false;
    list->emitOpen(id);
    settle();
    QCameraTask* task = camera(id);
    return task && task->IsConnect();
}

bool Fixture::startGrabbing(long id)
{
    // Command 46 toggles, so this must be called on a stopped camera; a running one would be
    // stopped and the result false. True means that a frame has arrived, not just that grabbing
    // began.
    central->OnToolBarBtnClicked(46, id);
    settle();
    QCameraTask* task = camera(id);
    return task && task->IsShotting() && TestWait::until([task] { return task->IsHaveFrameData(); }, 10000);
}

void Fixture::settle()
{
    Worker::waitForEnding(true);
    QCoreApplication::processEvents();
    // Events handled in the first round may hand new work to the worker, and its results arrive as
    // events again. The second round covers that; a longer chain needs another call.
    Worker::waitForEnding(true);
    QCoreApplication::processEvents();
}

QCameraTask* Fixture::camera(long id)
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = manager ? manager->GetTaskByID(id, false, false) : nullptr;
    return task ? task->_CameraTak() : nullptr;
}

FakeView* Fixture::view(long id) const
{
    return dynamic_cast<FakeView*>(COMMONINTERFACE::findRenderWidget(id));
}

FakePanelWidget* Fixture::statusPanel() const
{
    return central ? qobject_cast<FakePanelWidget*>(central->statusWidget()) : nullptr;
}

FakePanelWidget* Fixture::embeddedPanel() const
{
    return central ? qobject_cast<FakePanelWidget*>(central->embeddedWidget()) : nullptr;
}

FakePanelWidget* Fixture::bandwidthPanel() const
{
    return central ? qobject_cast<FakePanelWidget*>(central->bandwidthWidget()) : nullptr;
}

} // namespace CentralFixture
