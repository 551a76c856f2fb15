#include "ShellFixture.h"

#include "CameraTaskFixture.h"

#include <QTaskManager.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

namespace ShellFixture {

QCameraTask* openCamera(long id, unsigned type, const char* serial, const QString& name)
{
    _LUMO_DEVICE_INFO_EX_ record {};
    if (!CameraTaskFixture::findDevice(type, serial, &record))
        return nullptr;
    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(id, false);
    if (!task)
        return nullptr;
    task->_SetTaskInfo(id, record);
    task->_SetCameraName(name);
    if (task->_ConnectCamera(0) != 0)
        return nullptr;
    return task->_CameraTak();
}

QCameraTask* openInterface(long id, const QString& name)
{
    _LUMO_GENTL_IF_INFO_ record {};
    if (!CameraTaskFixture::findInterface(&record))
        return nullptr;
    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(id, true);
    if (!task)
        return nullptr;
    task->_SetGenTLInfo(id, record);
    task->_SetCameraName(name);
    if (task->_ConnectCamera(0) != 0)
        return nullptr;
    return task->_CameraTak();
}

QCameraBasicTask* addTask(long id, const QString& name)
{
    QCameraBasicTask* task = QTaskManager::Instance()->AddTask(id, false);
    if (!task)
        return nullptr;
    task->_SetTaskInfo(id, _LUMO_DEVICE_INFO_EX_ {});
    task->_SetCameraName(name);
    return task;
}

void closeTask(long id)
{
    QTaskManager* manager = QTaskManager::Instance();
    if (QCameraBasicTask* task = manager->GetTaskByID(id, false, false))
        manager->DelTaskByID(id, task->_IsGenTLInterface());
}

void answerModal(const char* className, std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal && modal->inherits(className);
        if (!found && clock->elapsed() < 10000)
            return;
        timer->stop();
        timer->deleteLater();
        if (found)
            answer(modal);
    });
    timer->start(10);
}

} // namespace ShellFixture
