#include "QTaskManager.h"

#include "QCameraBasicTask.h"
#include "QCameraTask.h"

#include <algorithm>
#include <chrono>
#include <new>

QTaskManager* QTaskManager::ms_pTaskManager = nullptr;
bool QTaskManager::m_bRelease = false;

QTaskManager* QTaskManager::Instance()
{
    if (m_bRelease)
        return nullptr;
    if (!ms_pTaskManager)
        ms_pTaskManager = new (std::nothrow) QTaskManager();
    return ms_pTaskManager;
}

void QTaskManager::ReleaseInstance()
{
    QTaskManager* manager = ms_pTaskManager;
    ms_pTaskManager = nullptr;
    m_bRelease = true;
    delete manager;
}

QTaskManager::QTaskManager() = default;

QTaskManager::~QTaskManager()
{
    // Tasks are destroyed outside the mutex: a task joins its loops, which
    // may be waiting for it in a lookup. Interface tasks close their
    // interfaces the same way.
    std::vector<TaskRef> cameras;
    std::vector<TaskRef> interfaces;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        cameras.swap(m_vecCameraTasks);
        interfaces.swap(m_vecInterfaceTasks);
    }
    cameras.clear();
    interfaces.clear();
}

QTaskManager::TaskRef QTaskManager::findLocked(const std::vector<TaskRef>& list, long id) const
{
    for (const TaskRef& task : list) {
        if (task->_GetCameraBasicTaskID() == id)
            return task;
    }
    return nullptr;
}

QTaskManager::TaskRef QTaskManager::lookup(long id, bool isInterface, bool skipLocked)
{
    if (id < 0)
        return nullptr;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (skipLocked && m_lstLocked.contains(id))
        return nullptr;
    if (isInterface)
        return findLocked(m_vecInterfaceTasks, id);
    if (TaskRef task = findLocked(m_vecCameraTasks, id))
        return task;
    return findLocked(m_vecInterfaceTasks, id);
}

QCameraBasicTask* QTaskManager::AddTask(long id, bool isInterface, const Preparation& prepare)
{
    if (GetTaskByID(id, false, false))
        return nullptr;
    TaskRef task(QCameraBasicTask::_NewInstance(isInterface));
    if (!task)
        return nullptr;
    if (prepare)
        prepare(*task);
    else
        task->_SetTaskID(id);
    std::unique_lock<std::mutex> lock(m_mutex);
    // Another thread may have added the id meanwhile; the new task then goes
    // again, outside the lock.
    if (findLocked(m_vecCameraTasks, id) || findLocked(m_vecInterfaceTasks, id)) {
        lock.unlock();
        return nullptr;
    }
    (isInterface ? m_vecInterfaceTasks : m_vecCameraTasks).push_back(task);
    return task.get();
}

QCameraBasicTask* QTaskManager::GetTaskByID(long id, bool isInterface, bool skipLocked)
{
    return lookup(id, isInterface, skipLocked).get();
}

QTaskManager::TaskRef QTaskManager::GetTaskRefByID(long id, bool isInterface, bool skipLocked)
{
    return lookup(id, isInterface, skipLocked);
}

QCameraBasicTask* QTaskManager::GetTaskByIP(unsigned ip)
{
    if (ip == 0)
        return nullptr;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (const TaskRef& task : m_vecCameraTasks) {
        if (task->_GetIP() == ip)
            return task.get();
    }
    return nullptr;
}

QCameraBasicTask* QTaskManager::GetTaskByIndex(int index, bool isInterface)
{
    return GetTaskRefByIndex(index, isInterface).get();
}

QTaskManager::TaskRef QTaskManager::GetTaskRefByIndex(int index, bool isInterface)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::vector<TaskRef>& list = isInterface ? m_vecInterfaceTasks : m_vecCameraTasks;
    if (index < 0 || index >= int(list.size()))
        return nullptr;
    return list[size_t(index)];
}

int QTaskManager::GetTaskCount(bool isInterface)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return int((isInterface ? m_vecInterfaceTasks : m_vecCameraTasks).size());
}

int QTaskManager::GetCameraCount(QString serial)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return int(std::count_if(m_vecCameraTasks.begin(), m_vecCameraTasks.end(),
        [&](const TaskRef& task) { return task->_GetCameraSerialNum() == serial; }));
}

long long QTaskManager::now() const
{
    if (m_pClock)
        return m_pClock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void QTaskManager::recordDeletionLocked(long id)
{
    m_lLastDeletedId = id;
    m_nDeleteTime = now();
}

void QTaskManager::DelTaskByID(long id, bool isInterface)
{
    if (id < 0)
        return;
    TaskRef removed;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        std::vector<TaskRef>& list = isInterface ? m_vecInterfaceTasks : m_vecCameraTasks;
        auto it = std::find_if(
            list.begin(), list.end(), [&](const TaskRef& t) { return t->_GetCameraBasicTaskID() == id; });
        if (it == list.end())
            return;
        if (!isInterface)
            recordDeletionLocked(id);
        removed = *it;
        list.erase(it);
    }
    // Destroyed here unless someone still holds a reference.
    removed.reset();
}

void QTaskManager::DelTask(QCameraBasicTask* task, bool isInterface)
{
    if (!task)
        return;
    DelTaskByID(task->_GetCameraBasicTaskID(), isInterface);
}

void QTaskManager::DelTaskByIndex(unsigned index, bool isInterface)
{
    TaskRef removed;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        std::vector<TaskRef>& list = isInterface ? m_vecInterfaceTasks : m_vecCameraTasks;
        if (index >= list.size())
            return;
        if (isInterface)
            m_nDeleteTime = now();
        else
            recordDeletionLocked(list[index]->_GetCameraBasicTaskID());
        removed = list[index];
        list.erase(list.begin() + index);
    }
    removed.reset();
}

bool QTaskManager::IsHaveCameraConnected()
{
    std::vector<TaskRef> cameras;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        cameras = m_vecCameraTasks;
    }
    for (const TaskRef& task : cameras) {
        QCameraTask* camera = task->_CameraTak();
        if (camera && camera->IsConnect())
            return true;
    }
    return false;
}

bool QTaskManager::IsDeleteRecently(long id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (id != m_lLastDeletedId || m_nDeleteTime < 0)
        return false;
    return now() - m_nDeleteTime <= 500;
}

void QTaskManager::AddInDeletingCamera(long id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_lstDeleting.contains(id))
        m_lstDeleting.append(id);
}

void QTaskManager::RemoveInDeletingCamera(long id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_lstDeleting.removeOne(id);
}

bool QTaskManager::IsInDeleting(long id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_lstDeleting.contains(id);
}

void QTaskManager::LockDevice(long id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_lstLocked.append(id);
}

void QTaskManager::UnLockDevice(long id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_lstLocked.removeAll(id);
}
