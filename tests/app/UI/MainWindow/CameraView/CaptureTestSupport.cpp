/*
 * Builds and tears down camera tasks in the process-wide QTaskManager registry. A device found by
 * type and serial becomes a registered task, gets its record and name, and is then connected;
 * startGrabbing takes the resulting camera. The registry outlives each call, so tasks stay until
 * clearRegistry runs.
 */
#include "CaptureTestSupport.h"

#include "CameraTaskFixture.h"
#include "TestWait.h"

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QRenderManager.h>
#include <QTaskManager.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace CaptureTestSupport {

namespace {

// Ignores the reported size because the rectangle is in fractions: 0 to 1 both ways is the whole
// frame. `user` must be the QCameraTask itself.
void fitView(int, int, void* user)
{
    tagZQRectF full { 0.0f, 1.0f, 0.0f, 1.0f };
    static_cast<QCameraTask*>(user)->SetMainDisplayRect(&full, &full);
}

} // namespace

QCameraTask* addCamera(long id, const _LUMO_DEVICE_INFO_EX_& record, const QString& name)
{
    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(id, false);
    if (!task)
        return nullptr;
    task->_SetTaskInfo(id, record);
    task->_SetCameraName(name);
    // Zero means connected. After a refusal the task is left for clearRegistry.
    if (task->_ConnectCamera(0) != 0)
        return nullptr;
    return task->_CameraTak();
}

QCameraTask* addCamera(long id, unsigned type, const char* serial, const QString& name)
{
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!CameraTaskFixture::findDevice(type, serial, &record))
        return nullptr;
    return addCamera(id, record, name);
}

void addTask(long id, const QString& name)
{
    if (QCameraBasicTask* task = QTaskManager::Instance()->AddTask(id, false)) {
        task->_SetTaskInfo(id, _LUMO_DEVICE_INFO_EX_ {});
        task->_SetCameraName(name);
    }
}

bool startGrabbing(QCameraTask* camera)
{
    // Lets a failed addCamera result be passed straight in.
    if (!camera)
        return false;
    camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), 64);
    camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), 48);
    camera->SetDisplayWnd(CameraTaskFixture::kWindow, 200, 100);
    camera->RenderManager()->SetDisplayRectWaitMs(0);
    // Set before grabbing starts, so the first size report finds it.
    camera->SetFrameSizeChangedCallBack(&fitView, camera);
    return camera->StartGrabbing() == 0;
}

void clearRegistry()
{
    QTaskManager* registry = QTaskManager::Instance();
    for (int i = 0; i < registry->GetTaskCount(false); ++i) {
        QCameraTask* camera = registry->GetTaskByIndex(i, false)->_CameraTak();
        if (camera && camera->IsShotting())
            camera->StopGrabbing();
    }
    // Index 0 is deleted until the count is zero, so shifting indices skip no task.
    while (registry->GetTaskCount(false) > 0)
        registry->DelTaskByIndex(0, false);
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return TestWait::until(condition, timeoutMs);
}

} // namespace CaptureTestSupport
