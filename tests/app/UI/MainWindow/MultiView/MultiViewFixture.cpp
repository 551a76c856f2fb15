/*
 * Stands in lightweight widgets and simulated cameras for the real multi-view rendering, so tests
 * can observe what the window asks of each view. installViews hooks a widget factory, a task probe
 * and a view lookup into COMMONINTERFACE, and widgets made there record the calls they receive.
 * openCameras fills the task manager that both the probe and the views query by id, and giveFrame
 * pushes a frame through one of those tasks. uninstallViews and closeCameras undo the two setups.
 */
#include "MultiViewFixture.h"

#include "CameraTaskFixture.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalTask.h>
#include <QTaskManager.h>

#include <basekit/VeskFunction.h>
#include <grabwire/GrabwireTypes.h>

namespace MultiViewFixture {

namespace {

// Static lifetime keeps the pointer given to setCameraViews valid until uninstallViews replaces it
// with null.
LightViews g_views;

// GigE has no case of its own and takes the default, so kMono reports 11 while kUsb reports 12.
int itemTypeOf(unsigned transport)
{
    switch (transport) {
    case LUMO_INTERFACE_USB3:
        return 12;
    case LUMO_INTERFACE_CAMERALINK:
        return 13;
    case LUMO_INTERFACE_GENTL:
        return 14;
    default:
        return 11;
    }
}

struct Camera {
    long id;
    unsigned type;
    const char* serial;
};

const Camera kCameras[] = {
    { kMono, LUMO_INTERFACE_GIGE, "VKGM0001" },
    { kColour, LUMO_INTERFACE_GIGE, "VKGC0002" },
    { kUsb, LUMO_INTERFACE_USB3, "VKUC0003" },
    { kCameraLink, LUMO_INTERFACE_CAMERALINK, "VKCL0004" },
    { kThermal, LUMO_INTERFACE_GIGE, "VKTH0005" },
    { kCompressed, LUMO_INTERFACE_GIGE, "VKGJ0006" },
};

} // namespace

LightView::LightView(long id)
    : cross(std::make_unique<QWidget>())
    , m_id(id)
{
    resize(160, 120);
    cross->resize(40, 40);
    // Ids of -2 and below own a local-file task, ids from 0 up look for a camera task in the
    // manager, and -1 gets neither.
    if (id <= -2) {
        m_task = std::make_unique<QLocalTask>(id);
        connect(m_task.get(), &QLocalTask::SigErrorInfo, this, &LightView::SigClose);
    }
}

LightView::~LightView()
{
    // The signal is emitted only by views that owned a local task, after that task has been
    // released and destroyed.
    if (m_task) {
        m_task->Release();
        m_task.reset();
        emit SigLocalFileNumberDecrease();
    }
}

void LightView::OnLocalFileOpen(const QString& path)
{
    openedFiles.append(path);
    if (m_task)
        m_task->ReadLocalFile(path);
}

bool LightView::IsRenderHaveFrameData()
{
    QTaskManager* manager = QTaskManager::Instance();
    QCameraBasicTask* task = m_id >= 0 && manager ? manager->GetTaskByID(m_id, false, false) : nullptr;
    QCameraTask* camera = task ? task->_CameraTak() : nullptr;
    return camera && camera->IsHaveFrameData();
}

void LightView::renderImage(QPaintDevice*, bool withParent)
{
    ++rendered;
    renderedWithParent = withParent;
    // Reads the file at the moment of the call, so a test can tell whether the snapshot was
    // already on disk; a missing or unreadable file gives a null image.
    snapshotAtRender = QImage(
        VeskInterface::userDataPath() + QStringLiteral("/TempImage/MultiFrameTemp_%1.bmp").arg(m_id));
}

void LightView::SetCursorPostion(const QPoint&)
{
    ++cursorReports;
}

void LightView::SetCrossHelpWidgetVisible(bool visible)
{
    crossCalls.append(visible);
    cross->setVisible(visible);
}

IVeskRenderView* LightViews::view(long cameraId)
{
    // The cast yields null when no widget is found or when it is not a LightView.
    return dynamic_cast<LightView*>(COMMONINTERFACE::findRenderWidget(cameraId));
}

void installViews()
{
    COMMONINTERFACE::setRenderWidgetFactory([](long id) -> QWidget* { return new LightView(id); });
    COMMONINTERFACE::setTaskProbe([](long id, int* itemType) {
        QTaskManager* manager = QTaskManager::Instance();
        QCameraBasicTask* task = manager ? manager->GetTaskByID(id, false, false) : nullptr;
        // The caller's itemType is left untouched when no task exists, and a null pointer asks
        // only whether the task is there.
        if (task && itemType)
            *itemType = itemTypeOf(task->_GetDevType());
        return task != nullptr;
    });
    COMMONINTERFACE::setCameraViews(&g_views);
}

void uninstallViews()
{
    // Widgets are cleared while the hooks are still installed; the hooks are then reset to null.
    COMMONINTERFACE::clearRenderWidget();
    COMMONINTERFACE::setCameraViews(nullptr);
    COMMONINTERFACE::setRenderWidgetFactory(nullptr);
    COMMONINTERFACE::setTaskProbe(nullptr);
}

LightView* view(long id)
{
    return dynamic_cast<LightView*>(COMMONINTERFACE::renderWidgetInstance(id));
}

// Stops at the first device that is not found or does not connect, leaving the tasks added so far
// in the manager for closeCameras to remove.
bool openCameras()
{
    CameraTaskFixture::resetSdk();
    QTaskManager* manager = QTaskManager::Instance();
    for (const Camera& c : kCameras) {
        _LUMO_DEVICE_INFO_EX_ record {};
        if (!CameraTaskFixture::findDevice(c.type, c.serial, &record))
            return false;
        QCameraBasicTask* task = manager->AddTask(c.id, false);
        task->_SetTaskInfo(c.id, record);
        task->_SetCameraName(QString::fromLatin1(c.serial));
        if (task->_ConnectCamera(0) != 0)
            return false;
    }
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!CameraTaskFixture::findDevice(LUMO_INTERFACE_GIGE, "VKGM0001", &record))
        return false;
    // This task reuses the record of the kMono device but is never connected, giving tests a known
    // camera that is offline.
    manager->AddTask(kNotConnected, false)->_SetTaskInfo(kNotConnected, record);
    return true;
}

void closeCameras()
{
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    for (const Camera& c : kCameras) {
        if (QCameraBasicTask* task = manager->GetTaskByID(c.id, false, false))
            task->_DisConnectCamera();
        manager->DelTaskByID(c.id, false);
    }
    manager->DelTaskByID(kNotConnected, false);
}

bool giveFrame(long id)
{
    QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false);
    QCameraTask* camera = task ? task->_CameraTak() : nullptr;
    if (!camera)
        return false;
    // A 32 by 24 Mono8 image takes one byte per pixel, hence 768 bytes.
    CameraTaskFixture::MadeFrame frame(VeskPixel::Mono8, 32, 24, 32 * 24);
    // Succeeds only if the task accepts the record and then reports frame data, the same state
    // IsRenderHaveFrameData reads.
    return camera->ProcessFrameRecord(frame.record) && camera->IsHaveFrameData();
}

} // namespace MultiViewFixture
