/*
 * Looks up virtual interfaces and devices and turns a device record into a camera task, which
 * either the caller owns or the task registry holds. Both ways find the device first, so an
 * unknown serial ends the call before any task exists.
 */
#include "CameraTaskFixture.h"

#include <QTaskManager.h>

namespace CameraTaskFixture {

bool findInterface(_LUMO_GENTL_IF_INFO_* out)
{
    Grabwire enumerator;
    _LUMO_GENTL_IF_INFO_LIST_ interfaces = {};
    const std::string producer = producerPath();
    // The count is read only after a successful enumeration, and entry 0 only when the count is
    // above zero.
    if (enumerator.EnumInterfacesByGenTL(&interfaces, producer.c_str()) != 0 || interfaces.nInterfaceNum == 0)
        return false;
    *out = *interfaces.pIFInfo[0];
    return true;
}

std::unique_ptr<QCameraBasicTask> makeTask(long id, unsigned type, const char* serial)
{
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!findDevice(type, serial, &record))
        return nullptr;
    std::unique_ptr<QCameraBasicTask> task(QCameraBasicTask::_NewInstance(false));
    task->_SetTaskInfo(id, record);
    task->_SetCameraName(QString::fromLatin1(serial));
    return task;
}

bool connectRegistered(long id, unsigned type, const char* serial)
{
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!findDevice(type, serial, &record))
        return false;
    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(id, false);
    if (!task)
        return false;
    // The task gets its id and device record before it is told to connect; a result of 0 counts as
    // connected.
    task->_SetTaskInfo(id, record);
    return task->_ConnectCamera(0) == 0;
}

} // namespace CameraTaskFixture
