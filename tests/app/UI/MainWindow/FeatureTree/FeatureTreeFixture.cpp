#include "FeatureTreeFixture.h"
#include "TestWait.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>
#include <CTreeItemValue.h>
#include <VeskPropertyTreeItem.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomLoadingDialog.h>

#include <VeskCameraSim.h>

#include <QDir>
#include <QFile>
#include <QResource>

namespace FeatureTreeTest {

void Environment::SetUp()
{
    // The temporary data directory exists before the configuration singleton is first asked for
    // below.
    m_root = std::make_unique<TempDataRoot>();
    ASSERT_TRUE(m_root->isValid());
    const QString path = QStringLiteral(SKINKIT_RCC_DIR "/Skinkit_Default.rcc");
    ASSERT_TRUE(QResource::registerResource(path)) << path.toStdString();
    // The path lies inside the resource file registered above, so the registration has to come
    // first.
    Custom::addXmlPath(QStringLiteral(":/Skinkit/QSS/CustomStyleSheet.xml"));
    ASSERT_NE(QLocalCfg::Instance(), nullptr);
}

void Environment::TearDown()
{
    // The worker goes first and the temporary directory last, so the directory is still there
    // while the singletons are released.
    Worker::releaseInstance();
    QTaskManager::ReleaseInstance();
    QFunction::Release();
    VeskPropertyTreeItem::releaseTransInfo();
    QLocalCfg::ReleaseInstance();
    m_root.reset();
}

bool runUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return TestWait::until(condition, timeoutMs);
}

void spin(int milliseconds)
{
    TestWait::pumpFor(milliseconds);
}

// ---- device list -------------------------------------------------------------

bool TestDeviceList::addCamera(long id, unsigned type, const char* serial)
{
    _LUMO_STRUCT_DEVICE_INFO_ record {};
    record.nDeviceID = int32_t(id);
    record.nDevState = 1;
    // A device the simulator does not know leaves the list unchanged, so an id is never entered
    // with a half-filled record.
    if (!CameraTaskFixture::findDevice(type, serial, &record.stDevInfo))
        return false;
    m_records.insert(id, record);
    m_names.insert(id, QString::fromLatin1(serial));
    return true;
}

bool TestDeviceList::addInterface(long id)
{
    _LUMO_GENTL_IF_INFO_ record {};
    // Interfaces are kept apart from cameras, but their names share one map; an id should
    // therefore be used for one of the two only.
    if (!CameraTaskFixture::findInterface(&record))
        return false;
    m_interfaces.insert(id, record);
    m_names.insert(id, QStringLiteral("Grabber"));
    return true;
}

bool TestDeviceList::GetDeviceInfo(long camId, _LUMO_STRUCT_DEVICE_INFO_& out)
{
    if (!m_records.contains(camId))
        return false;
    out = m_records.value(camId);
    return true;
}

void TestDeviceList::ChangeCameraMulticastInfo(long camId, _STRUCT_MULTICAST_& out)
{
    // Whatever the caller passed in is overwritten. The first question for an id stores an empty
    // record, and later ones get the stored record back.
    out = m_multicast.value(camId, _STRUCT_MULTICAST_());
    m_multicast.insert(camId, out);
}

_VESK_TRANSMISSION_TYPE_T TestDeviceList::GetTransmissionType(const _STRUCT_MULTICAST_& m)
{
    _VESK_TRANSMISSION_TYPE_T t {};
    t.nDestIp = m.nGroupAddress;
    t.nDestPort = uint16_t(m.nPort);
    return t;
}

bool TestDeviceList::GetGenTLInterfaceInfo(long ifId, _LUMO_GENTL_IF_INFO_& out)
{
    if (!m_interfaces.contains(ifId))
        return false;
    out = m_interfaces.value(ifId);
    return true;
}

// ---- feature panel -----------------------------------------------------------

TestFeaturePanel::TestFeaturePanel()
{
    COMMONINTERFACE::setFeaturePanel(this);
    Worker::setFeatureThreadStopper(&VeskFeatureTree::stopCameraFeatureThreads);
}

TestFeaturePanel::~TestFeaturePanel()
{
    // The worker's stopper and the global pointer are cleared before the trees go, so neither
    // leads to a tree being deleted. The pointer is left alone if another panel has taken its
    // place.
    Worker::setFeatureThreadStopper({});
    if (COMMONINTERFACE::featurePanel() == this)
        COMMONINTERFACE::setFeaturePanel(nullptr);
    // keys() returns a list of its own, so removeFeatureTree() may change the map during the loop.
    for (long id : m_trees.keys())
        removeFeatureTree(id);
}

// Returns the tree of the id and makes it when there is none. Unless the caller waives the check,
// an id without a task is replaced by -1, so all such questions share one tree: after the task of
// 61 is deleted, featureTree(61, false) gives the tree kept under -1 and not the one of camera 61.
IVeskFeatureTree* TestFeaturePanel::featureTree(long cameraId, bool noTaskCheck)
{
    if (!noTaskCheck) {
        QTaskManager* manager = QTaskManager::Instance();
        if (!manager || !manager->GetTaskByID(cameraId, false, false))
            cameraId = -1;
    }
    if (VeskFeatureTree* tree = m_trees.value(cameraId, nullptr))
        return tree;
    // A test can supply its own factory to get a prepared tree; the panel owns the result either
    // way and deletes it.
    VeskFeatureTree* tree = m_make ? m_make(cameraId) : new VeskFeatureTree(cameraId);
    tree->setObjectName(QStringLiteral("VeskFeatureTree"));
    tree->resize(420, 720);
    m_trees.insert(cameraId, tree);
    return tree;
}

void TestFeaturePanel::removeFeatureTree(long cameraId)
{
    // Taken out of the map before it is deleted, so a lookup made during the deletion does not
    // find it. An id without a tree is ignored.
    VeskFeatureTree* tree = m_trees.take(cameraId);
    if (!tree)
        return;
    // Has to come before the delete, to give the tree the chance to wind down while it is still
    // whole.
    tree->readyForDelete();
    delete tree;
}

// ---- central window ----------------------------------------------------------

void CentralWindowStandIn::notify(int event, void* data)
{
    // The data is read as an Info for this one event only; for other events the pointer may mean
    // something else.
    if (event != VESK_EVENT_OPERATE_END || !data)
        return;
    const Info info = *static_cast<Info*>(data);
    // Recorded before the check for failure, so a test can also see the operations that failed.
    m_ends.push_back(info);
    IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
    if (info.bFailed || !panel)
        return;
    switch (info.eType) {
    case Worker::OPERATE_CONNECT_CAMERA:
        // The task check is on, so a connected camera gets its own tree, which is made here if
        // need be and then built.
        panel->featureTree(info.lCameraID, false)->OnCameraOpen(m_connectMode);
        break;
    case Worker::OPERATE_OPEN_INTERFACE:
        panel->featureTree(info.lCameraID, false)->OnCameraOpen(0);
        break;
    case Worker::OPERATE_START_GRABBING:
        panel->featureTree(info.lCameraID, false)->OnCameraStartShot();
        break;
    case Worker::OPERATE_STOP_GRABBING:
        panel->featureTree(info.lCameraID, false)->OnCameraStopShot();
        break;
    default:
        break;
    }
}

// ---- configurations ----------------------------------------------------------

QString genicam(const QString& nodes)
{
    // The nodes are joined on and not put in with arg(), so percent signs in them stay as they
    // are. The Port named "Device" is added at the end, so the registers of a fixture can refer to
    // it and need not bring their own.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<RegisterDescription ModelName=\"Fixture\" VendorName=\"Vesk\" StandardNameSpace=\"None\" "
               "SchemaMajorVersion=\"1\" SchemaMinorVersion=\"1\" SchemaSubMinorVersion=\"0\" "
               "MajorVersion=\"1\" MinorVersion=\"0\" SubMinorVersion=\"0\" "
               "ProductGuid=\"11111111-2222-3333-4444-555555555555\" "
               "VersionGuid=\"11111111-2222-3333-4444-666666666666\" "
               "xmlns=\"http://www.genicam.org/GenApi/Version_1_1\">\n")
        + nodes
        + QStringLiteral("\n<Port Name=\"Device\" NameSpace=\"Standard\"/>\n</RegisterDescription>\n");
}

SimConfig::SimConfig(const QString& folder)
    : m_folder(folder)
{
    QDir().mkpath(folder);
}

void SimConfig::add(
    const char* serial, const QString& transport, const QString& xml, const QStringList& lines)
{
    // The XML is named after the serial, so two cameras with the same serial in one folder would
    // share a file.
    const QString file = QStringLiteral("%1.xml").arg(QLatin1String(serial));
    QFile out(QDir(m_folder).filePath(file));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(xml.toUtf8());
    // Counted up before the model name is made: the first camera is VK-FX1.
    ++m_nCameras;
    QStringList section { QStringLiteral("[Device.%1]").arg(QLatin1String(serial)),
        QStringLiteral("Transport=%1").arg(transport), QStringLiteral("Category=0"),
        QStringLiteral("Model=VK-FX%1").arg(m_nCameras), QStringLiteral("Manufacturer=Vesk"),
        QStringLiteral("XML=%1").arg(file), QStringLiteral("Width=64"), QStringLiteral("Height=64"),
        QStringLiteral("PixelFormat=Mono8"), QStringLiteral("FrameRate=10") };
    // The caller's lines come after the common ones, inside the same section.
    section += lines;
    m_sections.append(section.join(QLatin1Char('\n')));
}

void SimConfig::addGigeCamera(const char* serial, const QString& xml, const QStringList& extra)
{
    // Uses the count before add() raises it, so the first camera ends in 01 for the MAC and 11 for
    // the IP, the second in 02 and 12. The MAC digits are written in decimal and padded to two
    // places.
    QStringList lines { QStringLiteral("MAC=00:1c:2d:20:00:%1").arg(m_nCameras + 1, 2, 10, QLatin1Char('0')),
        QStringLiteral("IP=192.168.30.%1").arg(m_nCameras + 11), QStringLiteral("Mask=255.255.255.0"),
        QStringLiteral("Gateway=192.168.30.1"), QStringLiteral("HostIP=192.168.30.2") };
    add(serial, QStringLiteral("GigE"), xml, lines + extra);
}

void SimConfig::addCameraLinkCamera(const char* serial, const QString& xml, const QStringList& extra)
{
    add(serial, QStringLiteral("CameraLink"), xml,
        QStringList { QStringLiteral("Port=VK-CL-Port9") } + extra);
}

bool SimConfig::load()
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("fixture.ini"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    out.write(QStringLiteral("[Sim]\n").toUtf8());
    out.write((m_sections.join(QStringLiteral("\n\n")) + QLatin1Char('\n')).toUtf8());
    // Closed before the simulator opens the file by its path; until then part of the text could
    // still be in the buffer.
    out.close();
    if (VeskSim_LoadConfig(path.toLocal8Bit().constData()) != 0)
        return false;
    // Calls made up to and including the loading do not count, so a test starts counting from
    // zero.
    VeskSim_ResetCallCounts();
    return true;
}

// ---- the wiring of one test ------------------------------------------------------

void FeatureTreeWiring::SetUp()
{
    CameraTaskFixture::resetSdk();
    m_list = new TestDeviceList;
    COMMONINTERFACE::setDevListWidget(m_list);
    m_panel = new TestFeaturePanel;
    Worker::setListener(&m_central);
    // Answers a message box with 1 at once; a real modal box would hold up the test until someone
    // clicked.
    QFunction::setMessageBoxRunner(
        [](QWidget*, const QString&, const QString&, const QString&, int) { return 1; });
}

void FeatureTreeWiring::TearDown()
{
    // Running operations end first, while listener, panel and device list still exist for them to
    // reach.
    Worker::waitForEnding(true);
    Worker::setListener(nullptr);
    VeskSim_ClearFaults();
    // Latencies set by a test would otherwise slow down the teardown and the tests after it.
    VeskSim_SetLatency("*", 0);
    QGetFeaturesThread::setClock({});
    // The trees go before the tasks, so their readers are gone by the time the tasks they read
    // from are deleted.
    delete m_panel;
    m_panel = nullptr;
    QTaskManager* manager = QTaskManager::Instance();
    for (int i = 0; i < manager->GetTaskCount(false); ++i) {
        QCameraTask* c = manager->GetTaskByIndex(i, false)->_CameraTak();
        // Grabbing is stopped before the tasks are deleted in the loops below.
        if (c && c->IsShotting())
            c->StopGrabbing();
    }
    while (manager->GetTaskCount(false) > 0)
        manager->DelTaskByIndex(0, false);
    while (manager->GetTaskCount(true) > 0)
        manager->DelTaskByIndex(0, true);
    Worker::releaseInstance();
    for (int index : { 1, 2 })
        CustomLoadingDialog::hideLoading(index);
    // Unregistered before the delete, so the global pointer does not outlive the list.
    COMMONINTERFACE::setDevListWidget(nullptr);
    delete m_list;
    m_list = nullptr;
    QFunction::setMessageBoxRunner({});
    CameraTaskFixture::resetSdk();
}

// Returns when the worker has ended the whole batch, so the callers can use its results straight
// away.
void FeatureTreeWiring::runBatch(Worker::OperateType type, const QList<long>& ids)
{
    Worker::addOperateCamera(type, ids);
    Worker::waitForEnding(true);
}

VeskFeatureTree* FeatureTreeWiring::connect(long id, unsigned type, const char* serial)
{
    // An unknown serial gives null before anything is queued. Otherwise the tree comes back as the
    // batch left it: built if the connection succeeded, with the first read possibly still
    // running.
    if (!m_list->addCamera(id, type, serial))
        return nullptr;
    runBatch(Worker::OPERATE_CONNECT_CAMERA, { id });
    return m_panel->tree(id);
}

VeskFeatureTree* FeatureTreeWiring::openInterface(long id)
{
    if (!m_list->addInterface(id))
        return nullptr;
    runBatch(Worker::OPERATE_OPEN_INTERFACE, { id });
    return m_panel->tree(id);
}

bool FeatureTreeWiring::waitIdle(VeskFeatureTree* tree, int timeoutMs)
{
    // A full reader in a polling pass counts as idle, because polling comes back again and again
    // on a camera with polled features, and waiting for it to stop could run into the timeout.
    return runUntil(
        [&] {
            return !tree->changeReader()->isRunning()
                && (!tree->fullReader()->isRunning()
                    || tree->fullReader()->FeaturesUpdateType() == FEATURES_UPDATE_POLLING);
        },
        timeoutMs);
}

bool FeatureTreeWiring::waitFirstRead(VeskFeatureTree* tree, int timeoutMs)
{
    return runUntil([&] { return tree->HadUpdatedOnce(); }, timeoutMs);
}

QCameraTask* FeatureTreeWiring::camera(long id)
{
    QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false);
    return task ? task->_CameraTak() : nullptr;
}

QString dumpRows(const VeskPropertyTreeItem* item, int depth)
{
    // Goes depth first and writes the rows below the given item, not the item itself, which must
    // not be null. A feature Width with tag Integer one level down becomes "  Width
    // feature:Integer".
    QString out;
    for (const VeskPropertyTreeItem* child : item->children()) {
        // Indexed by the item type, so the words must stand in the order of that enumeration's
        // values, from the copy at 0 to the root at 4.
        static const char* const kinds[] = { "copy", "favorites", "feature", "category", "root" };
        out += QString(depth * 2, QLatin1Char(' ')) + child->value()->m_strNodeName + QLatin1Char(' ')
            + QLatin1String(kinds[child->itemType()]);
        if (!child->tagName().isEmpty())
            out += QLatin1Char(':') + child->tagName();
        out += QLatin1Char('\n');
        out += dumpRows(child, depth + 1);
    }
    return out;
}

} // namespace FeatureTreeTest
