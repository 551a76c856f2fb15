#pragma once

#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QTaskManager.h>

// A camera's task and its connection, both kept alive while a step of the
// feature tree uses them (a disconnect may run on the operation worker
// meanwhile). False when the task or its connection is missing.
struct VeskCameraConnection {
    QTaskManager::TaskRef task;
    QCameraBasicTask::CameraTaskRef camera;
    explicit operator bool() const { return camera != nullptr; }
    QCameraTask* operator->() const { return camera.get(); }
};

inline VeskCameraConnection cameraConnectionOf(long cameraId)
{
    VeskCameraConnection c;
    QTaskManager* manager = QTaskManager::Instance();
    c.task = manager ? manager->GetTaskRefByID(cameraId, false, false) : nullptr;
    c.camera = c.task ? c.task->_CameraTaskRef() : nullptr;
    return c;
}
