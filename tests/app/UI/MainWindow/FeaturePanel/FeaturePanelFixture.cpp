/*
 * Drives the feature panel through real worker operations. A helper records a device in the list,
 * queues an operation and waits for the batch; the worker's result reaches the listener, which
 * updates the panel, and the helper then asks the panel for the resulting tree. The device list,
 * the panel and the listener are shared through global registries, so setup installs them before
 * any operation is queued and teardown detaches them in a fixed order.
 */
#include "FeaturePanelFixture.h"

#include <COMMONINTERFACE.h>
#include <IVeskFeaturePanel.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>

#include <skinkit/CustomLoadingDialog.h>

#include <VeskCameraSim.h>

#include <grabwire/Grabwire.h>

namespace FeaturePanelTest {

// Returns false both when enumeration fails and when no identifier matches; nothing is inserted in
// either case. The first match wins, and its record is passed by value from the list rather than
// as a pointer into it.
bool PanelDeviceList::addInterfaceOf(long id, const std::string& producer, const char* interfaceId)
{
    Grabwire enumerator;
    _LUMO_GENTL_IF_INFO_LIST_ interfaces = {};
    if (enumerator.EnumInterfacesByGenTL(&interfaces, producer.c_str()) != 0)
        return false;
    for (unsigned i = 0; i < interfaces.nInterfaceNum; ++i) {
        if (qstrcmp(interfaces.pIFInfo[i]->chInterfaceID, interfaceId) != 0)
            continue;
        m_interfaces.insert(id, *interfaces.pIFInfo[i]);
        m_names.insert(id, QString::fromLatin1(interfaceId));
        return true;
    }
    return false;
}

void CentralStandIn::notify(int event, void* data)
{
    if (event != VESK_EVENT_OPERATE_END || !data)
        return;
    // Copied up front, so the later panel calls don't depend on the worker's buffer.
    const Info info = *static_cast<Info*>(data);
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    if (info.bFailed || !panel)
        return;
    switch (info.eType) {
    case Worker::OPERATE_CONNECT_CAMERA:
    case Worker::OPERATE_OPEN_INTERFACE:
        // The two flags act independently, and the tree is opened before the camera becomes
        // current. With m_bBuildTree off, a test can still have the camera made current.
        if (m_bBuildTree)
            panel->featureTree(info.lCameraID, false)->OnCameraOpen(0);
        if (m_bMakeCurrent)
            makeCurrent(info.lCameraID);
        break;
    case Worker::OPERATE_START_GRABBING:
        panel->featureTree(info.lCameraID, false)->OnCameraStartShot();
        panel->UpdateToolBarBtn(info.lCameraID);
        break;
    case Worker::OPERATE_STOP_GRABBING:
        panel->featureTree(info.lCameraID, false)->OnCameraStopShot();
        panel->UpdateToolBarBtn(info.lCameraID);
        break;
    case Worker::OPERATE_DISCONNECT_CAMERA:
    // No tree is requested here, only the buttons are refreshed for the closed device.
    case Worker::OPERATE_CLOSE_INTERFACE:
        panel->UpdateToolBarBtn(info.lCameraID);
        break;
    default:
        break;
    }
}

void CentralStandIn::makeCurrent(long cameraId)
{
    COMMONINTERFACE::setCurrentCameraID(cameraId);
    if (IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel())
        panel->setCurrentCameraID(cameraId);
}

void CentralStandIn::OnToolBarBtnClicked(int command, long cameraId)
{
    m_commands.append(qMakePair(command, cameraId));
}

void PanelWiring::SetUp()
{
    CameraTaskFixture::resetSdk();
    m_list = new PanelDeviceList;
    COMMONINTERFACE::setDevListWidget(m_list);
    m_panel = VeskMainFeatureWidget::instance(nullptr);
    m_panel->resize(560, 760);
    Worker::setListener(&m_central);
    // Answers every message box with 1 at once, so no test waits for a click.
    QFunction::setMessageBoxRunner(
        [](QWidget*, const QString&, const QString&, const QString&, int) { return 1; });
    // As the central window wires its dispatcher: through the registry.
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    ASSERT_NE(panel, nullptr);
    // The signatures are text matched at run time, so a mismatch shows up only as a failed
    // connection, which the assertion catches.
    ASSERT_TRUE(QObject::connect(panel->qobject(), SIGNAL(SigToolBarBtnClicked(int, long)), &m_central,
        SLOT(OnToolBarBtnClicked(int, long))));
}

void PanelWiring::TearDown()
{
    // Operations still running report to m_central, so they must end before the listener is
    // removed.
    Worker::waitForEnding(true);
    Worker::setListener(nullptr);
    VeskSim_ClearFaults();
    VeskSim_SetLatency("*", 0);
    COMMONINTERFACE::setCurrentCameraID(-1);
    VeskMainFeatureWidget::Release();
    m_panel = nullptr;
    QTaskManager* manager = QTaskManager::Instance();
    // Acquisition is stopped on every camera before its task is deleted below.
    for (int i = 0; i < manager->GetTaskCount(false); ++i) {
        QCameraTask* c = manager->GetTaskByIndex(i, false)->_CameraTak();
        if (c && c->IsShotting())
            c->StopGrabbing();
    }
    // Index 0 is deleted until the count is zero because the remaining tasks move down. With three
    // tasks, a rising index would delete the first and third and leave the second.
    while (manager->GetTaskCount(false) > 0)
        manager->DelTaskByIndex(0, false);
    while (manager->GetTaskCount(true) > 0)
        manager->DelTaskByIndex(0, true);
    Worker::releaseInstance();
    for (int index : { 1, 2 })
        CustomLoadingDialog::hideLoading(index);
    // The registry lets go of the list before it is deleted, so it never holds a dangling pointer.
    COMMONINTERFACE::setDevListWidget(nullptr);
    delete m_list;
    m_list = nullptr;
    QFunction::setMessageBoxRunner({});
    CameraTaskFixture::resetSdk();
}

void PanelWiring::runBatch(Worker::OperateType type, const QList<long>& ids)
{
    Worker::addOperateCamera(type, ids);
    Worker::waitForEnding(true);
}

// Existence is checked before the tree is requested, so a failed connection comes back as null.
VeskFeatureTree* PanelWiring::connect(long id, unsigned type, const char* serial)
{
    if (!m_list->addCamera(id, type, serial))
        return nullptr;
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { id });
    return m_panel->isFeatureTreeExist(id) ? m_panel->featureTree(id, false) : nullptr;
}

VeskFeatureTree* PanelWiring::openInterface(long id)
{
    if (!m_list->addInterface(id))
        return nullptr;
    runBatch(Worker::OPERATE_OPEN_INTERFACE, { id });
    return m_panel->isFeatureTreeExist(id) ? m_panel->featureTree(id, false) : nullptr;
}

VeskFeatureTree* PanelWiring::openInterfaceOf(long id, const std::string& producer, const char* interfaceId)
{
    if (!m_list->addInterfaceOf(id, producer, interfaceId))
        return nullptr;
    runBatch(Worker::OPERATE_OPEN_INTERFACE, { id });
    return m_panel->isFeatureTreeExist(id) ? m_panel->featureTree(id, false) : nullptr;
}

// Waits for the first read, then for the readers to settle. Each wait has its own timeout, 20000
// ms by default, so a failure can take about 40 seconds; the camera stays connected until
// teardown.
VeskFeatureTree* PanelWiring::connectRead(long id, unsigned type, const char* serial)
{
    VeskFeatureTree* tree = connect(id, type, serial);
    if (tree && (!waitFirstRead(tree) || !waitIdle(tree)))
        return nullptr;
    return tree;
}

// A full reader that is polling counts as idle, since waiting for it to stop could use up the
// timeout. Any other running full read, or a running change reader, keeps the wait going.
bool PanelWiring::waitIdle(VeskFeatureTree* tree, int timeoutMs)
{
    return runUntil(
        [&] {
            return !tree->changeReader()->isRunning()
                && (!tree->fullReader()->isRunning()
                    || tree->fullReader()->FeaturesUpdateType() == FEATURES_UPDATE_POLLING);
        },
        timeoutMs);
}

bool PanelWiring::waitFirstRead(VeskFeatureTree* tree, int timeoutMs)
{
    return runUntil([&] { return tree->HadUpdatedOnce(); }, timeoutMs);
}

QCameraTask* PanelWiring::camera(long id)
{
    QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false);
    return task ? task->_CameraTak() : nullptr;
}

} // namespace FeaturePanelTest
