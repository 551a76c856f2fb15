#include "DevListFixture.h"

#include "CDefaultCtiSelWidget.h"
#include "VeskDeviceTreePrivate.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskDeviceInfoTree.h>
#include <VeskListenTools.h>

#include <basekit/VeskFunction.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTreeWidgetItemIterator>

#include <cstdio>

// With the check on, an identifier without a task is redirected to the shared key -1: asking for 7
// without a task creates trees[-1], and tree(7) stays null. The map keeps ownership of what is
// returned.
IVeskFeatureTree* FakeFeaturePanel::featureTree(long id, bool noTaskCheck)
{
    long key = id;
    if (!noTaskCheck) {
        QTaskManager* manager = QTaskManager::Instance();
        if (!manager || !manager->GetTaskByID(id, false, false))
            key = -1;
    }
    auto& tree = trees[key];
    if (!tree)
        tree = std::make_unique<FakeFeatureTree>();
    return tree.get();
}

CentralStandIn::CentralStandIn(QDevListWidget& panel)
    : m_panel(panel)
{
    VeskOperateCameraThread::setListener(this);
    connect(&panel, &QDevListWidget::SigOnOpenCamera, this, [](long id) {
        VeskOperateCameraThread::addOperateCamera(VeskOperateCameraThread::OPERATE_CONNECT_CAMERA, id);
    });
    connect(&panel, &QDevListWidget::SigCloseCamera, this, [](long id) {
        VeskOperateCameraThread::addOperateCamera(VeskOperateCameraThread::OPERATE_DISCONNECT_CAMERA, id);
    });
    connect(&panel, &QDevListWidget::SigOnOpenGenTLInterface, this, [](int id) {
        VeskOperateCameraThread::addOperateCamera(VeskOperateCameraThread::OPERATE_OPEN_INTERFACE, long(id));
    });
    connect(&panel, &QDevListWidget::SigCloseGenTLInterface, this, [](int id) {
        VeskOperateCameraThread::addOperateCamera(VeskOperateCameraThread::OPERATE_CLOSE_INTERFACE, long(id));
    });
}

CentralStandIn::~CentralStandIn()
{
    // The wait comes first so that operations still under way end while the listener is registered
    // and this object is whole.
    VeskOperateCameraThread::waitForEnding(true);
    VeskOperateCameraThread::setListener(nullptr);
}

// Handles end notices only. A failed operation gets no state call but is still recorded, so a
// waiting test wakes up and can check the failure.
void CentralStandIn::notify(int event, void* data)
{
    if (event != VESK_EVENT_OPERATE_END || !data)
        return;
    const auto& info = *static_cast<VeskOperateCameraThread::OperateResultInfo*>(data);
    const long id = info.lCameraID;
    if (!info.bFailed) {
        QTaskManager* manager = QTaskManager::Instance();
        switch (info.eType) {
        case VeskOperateCameraThread::OPERATE_CONNECT_CAMERA:
            m_panel.OnCameraOpen(id);
            break;
        case VeskOperateCameraThread::OPERATE_DISCONNECT_CAMERA:
            m_panel.OnCameraClose(id);
            // The central window tears the closed camera's task down.
            if (manager)
                manager->DelTaskByID(id, false);
            break;
        case VeskOperateCameraThread::OPERATE_START_GRABBING:
            m_panel.OnStartGrabbing(id);
            break;
        case VeskOperateCameraThread::OPERATE_STOP_GRABBING:
            m_panel.OnStopGrabbing(id);
            break;
        case VeskOperateCameraThread::OPERATE_OPEN_INTERFACE: {
            m_panel.OnGenTLInterfaceOpen(id);
            // Enumeration needs the handle held by the interface's own task, hence the lookup with
            // the interface flag set. Without a task or connection the step is skipped and no
            // camera pass is started from here.
            QCameraBasicTask* task = manager ? manager->GetTaskByID(id, true, false) : nullptr;
            QCameraTask* connection = task ? task->_CameraTak() : nullptr;
            if (connection)
                m_panel.EnumInterfaceCamera(int(id), connection->GetGenTLInterfaceHandle());
            break;
        }
        case VeskOperateCameraThread::OPERATE_CLOSE_INTERFACE:
            m_panel.OnGenTLInterfaceClose(id);
            // The null handle replaces the one used when the interface was opened; the task is
            // removed only after both panel calls.
            m_panel.EnumInterfaceCamera(int(id), nullptr);
            if (manager)
                manager->DelTaskByID(id, true);
            break;
        default:
            break;
        }
    }
    // Built after the state call, so it captures what the panel made of the operation. State 0 and
    // not bold remain when no camera item has this identifier.
    Ended e { info.eType, id, info.bFailed, 0, false };
    if (VeskDeviceTree* tree = m_panel.deviceTree()) {
        if (QTreeWidgetItem* item = tree->findCameraItem(id)) {
            e.stateAfter = recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(item->data(0, VeskDeviceTree::ItemInfoRole))
                               .nDevState;
            // In Qt 5 font weights, 75 is QFont::Bold and 50 is normal.
            e.boldAfter = item->font(0).weight() >= 75;
        }
    }
    ended.push_back(e);
}

bool CentralStandIn::waitEnded(int type, long id, int timeoutMs)
{
    // Events are processed while waiting, and the whole history is searched. An earlier entry of
    // the same type and identifier therefore satisfies the wait at once; clear ended before
    // waiting for a repeat.
    return QTest::qWaitFor(
        [&] {
            for (const Ended& e : ended)
                if (e.type == type && e.id == id)
                    return true;
            return false;
        },
        timeoutMs);
}

void DevListTest::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    SimCamera::reset();
    qRegisterMetaType<QTreeWidgetItem*>();
    m_net = std::make_shared<CannedNetwork::State>();
    m_net->interfaces = { CannedNetwork::card("eth0", "02:00:00:00:00:01", "192.168.10.2"),
        CannedNetwork::card("eth1", "02:00:00:00:00:02", "192.168.20.2") };
    m_net->routes = QStringLiteral("0.0.0.0 192.168.10.1 0.0.0.0 UG 100 0 0 eth0\n");
    // The hook holds its own reference to the network state, and each engine it is called for gets
    // a separate source over that one state.
    VeskDeviceTreePrivate::setEngineSetup([net = m_net](CDevicesEnum& engine, unsigned int) {
        engine.SetNetworkSource(std::make_unique<CannedNetwork>(net));
    });
    ASSERT_TRUE(QLocalCfg::Instance());
    // Message boxes are recorded and answered with 1 at once, so none blocks a test. The lambda
    // captures the fixture, which is why TearDown must remove it.
    QFunction::setMessageBoxRunner(
        [this](QWidget*, const QString& content, const QString& heading, const QString&, int icon) {
            boxes.push_back({ content, heading, icon });
            return 1;
        });
    // The registry's item types of open cameras, as start-up installs them.
    COMMONINTERFACE::setTaskProbe([](long id, int* type) {
        QTaskManager* manager = QTaskManager::Instance();
        QCameraBasicTask* task = manager ? manager->GetTaskByID(id, false, false) : nullptr;
        if (task && type)
            *type = VeskDeviceTree::deviceType2ItemType(int(task->_GetDevType()));
        return task != nullptr;
    });
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    COMMONINTERFACE::setCurrentCameraID(-1);
}

void DevListTest::TearDown()
{
    VeskOperateCameraThread::waitForEnding(true);
    if (QTaskManager* manager = QTaskManager::Instance()) {
        // Deleting index 0 until the count reaches zero avoids skipping tasks as the remaining
        // ones move down.
        while (manager->GetTaskCount(false) > 0)
            manager->DelTaskByIndex(0, false);
        while (manager->GetTaskCount(true) > 0)
            manager->DelTaskByIndex(0, true);
    }
    // The panel goes while the fakes, the hooks and the configuration it may use still exist.
    m_panel.reset();
    VeskOperateCameraThread::releaseInstance();
    COMMONINTERFACE::setFeaturePanel(nullptr);
    COMMONINTERFACE::setDeviceTools(nullptr);
    COMMONINTERFACE::setAnalysisTools(nullptr);
    COMMONINTERFACE::setTaskProbe(nullptr);
    COMMONINTERFACE::clearRenderWidget();
    COMMONINTERFACE::setCurrentCameraID(-1);
    VeskDeviceTreePrivate::setEngineSetup({});
    QFunction::setMessageBoxRunner(nullptr);
    QLocalCfg::ReleaseInstance();
    // The interval is static and outlives the panel, so a value set by one test would otherwise
    // carry into the next.
    QDevListWidget::setAutoRefreshIntervalMs(30000);
    SimCamera::reset();
}

QDevListWidget& DevListTest::panel(bool autoScan)
{
    if (!m_panel) {
        // Stored before the widget is built, and only then: after a first panel() or tree() call,
        // panel(true) returns the existing widget and its argument has no effect.
        QLocalCfg::Instance()->SetAutoScanNewDev(autoScan);
        m_panel = std::make_unique<QDevListWidget>();
        m_panel->resize(300, 700);
    }
    return *m_panel;
}

void DevListTest::play(const char* script)
{
    QStringList errors;
    const std::vector<ScriptEvent> events = TreeScript::parse(QString::fromUtf8(script), &errors);
    // A fatal assertion leaves only this helper; the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    TreeScript::replay(tree(), events);
}

void DevListTest::playFile(const QString& name)
{
    QStringList errors;
    const std::vector<ScriptEvent> events = TreeScript::load(TreeTest::dataPath(name), &errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // An empty script would replay nothing and let a test pass without exercising the tree.
    ASSERT_FALSE(events.empty());
    TreeScript::replay(tree(), events);
}

void DevListTest::rounds(unsigned types, bool requeue)
{
    // The spy must exist before the update starts, or an early finish would be missed.
    QSignalSpy finished(&tree(), &VeskDeviceTree::sigFinishEnumOnce);
    int expected = 0;
    // One finish is expected per requested type: types 5 has bits 1 and 4, so expected is 2. More
    // finishes are accepted, and other bits add nothing.
    for (unsigned flag : { 1u, 4u, 8u, 16u })
        expected += (types & flag) ? 1 : 0;
    tree().updateDeviceTypes(types, true, requeue, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() >= expected; }, 15000));
}

QTreeWidgetItem* DevListTest::cameraBySerial(const char* serial)
{
    QTreeWidgetItemIterator it(&tree());
    for (; *it; ++it)
        if (tree().getCameraSerial(*it) == QLatin1String(serial))
            return *it;
    return nullptr;
}

QCameraBasicTask* DevListTest::addTask(long id, bool isInterface)
{
    // Filled in before the registry shows the task: an operation worker of
    // an earlier step may be looking tasks up meanwhile.
    _LUMO_GENTL_IF_INFO_ ifRecord {};
    // Zeroed so that the task gets defined fields even if the lookup fills nothing in.
    _LUMO_STRUCT_DEVICE_INFO_ devRecord {};
    if (isInterface)
        panel().GetGenTLInterfaceInfo(id, ifRecord);
    else
        panel().GetDeviceInfo(id, devRecord);
    return QTaskManager::Instance()->AddTask(id, isInterface, [&](QCameraBasicTask& task) {
        if (isInterface)
            task._SetGenTLInfo(id, ifRecord);
        else
            task._SetTaskInfo(id, devRecord);
    });
}

// A missing camera also reads as 0, so check that the item exists where the difference matters.
unsigned DevListTest::stateOf(long id)
{
    QTreeWidgetItem* item = camera(id);
    return item ? recordFrom<_LUMO_STRUCT_DEVICE_INFO_>(item->data(0, VeskDeviceTree::ItemInfoRole)).nDevState
                : 0;
}

bool DevListTest::isBold(long id)
{
    QTreeWidgetItem* item = camera(id);
    return item && item->font(0).weight() >= 75;
}

QStringList DevListTest::infoRows()
{
    QStringList rows;
    VeskDeviceInfoTree* pane = panel().deviceInfoTree();
    for (int i = 0; i < pane->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = pane->topLevelItem(i);
        rows << group->text(0);
        for (int j = 0; j < group->childCount(); ++j)
            rows << group->child(j)->text(0) + QLatin1Char('=') + group->child(j)->text(1);
    }
    return rows;
}

void DevListTest::loadDevices(const std::string& sections)
{
    // Written under the test's temporary root, so each test has its own configuration.
    const std::string path = m_root.filePath(QStringLiteral("devices.ini")).toStdString();
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::string text = sections;
    const std::string models = std::string(TARVO_SIM_DIR) + "/models/";
    size_t at = 0;
    while ((at = text.find("XML=", at)) != std::string::npos) {
        // Turns XML=a.xml into XML= followed by the simulator's models directory and a.xml. The
        // position then moves past the inserted path, so the search goes on behind it and ends.
        text.insert(at + 4, models);
        at += 4 + models.size();
    }
    std::fputs(text.c_str(), f);
    // Closing flushes the buffered text, which must be on disk before the simulator loads the
    // file.
    std::fclose(f);
    ASSERT_EQ(VeskSim_LoadConfig(path.c_str()), 0);
}

void DevListTest::installProducer(bool virtualPort)
{
    if (virtualPort) {
        // The inner scope destroys the settings object, which writes the choice to disk before the
        // producer is installed.
        QSettings choice(CDefaultCtiSelWidget::configFilePath(), QSettings::IniFormat);
        choice.setValue(QStringLiteral("Common/CtiDefault"), QStringLiteral("VeskFG_SimCXP.cti:2;"));
    }
    const std::string path
        = SimCamera::installProducer(CDefaultCtiSelWidget::GetCtiDir().toStdString(), "VeskFG_SimCXP.cti");
    ASSERT_FALSE(path.empty());
    // Named as the producer menu names it.
    m_producer = CDefaultCtiSelWidget::GetCtiDir() + QStringLiteral("VeskFG_SimCXP.cti");
}
