#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QCameraBasicTask;

// The process-wide registry of device tasks: one QCameraBasicTask per
// opened camera and per opened GenTL interface, looked up by identifier.
//
// Tasks are shared: the registry holds one reference, and whoever must keep
// using a task across an operation that may remove it (a tool thread, the
// file-access thread) takes its own with GetTaskRefByID. A removed task is
// destroyed when its last reference goes, never under the registry mutex
// (destroying a task joins its pipeline loops, which look tasks up here).
class QTaskManager {
public:
    using TaskRef = std::shared_ptr<QCameraBasicTask>;

    static QTaskManager* Instance();
    static void ReleaseInstance();

    // A new task for the id, or null when one is there already. The task is
    // prepared (its id, device record, name) before any other thread can find
    // it; without a preparation it carries only its id.
    using Preparation = std::function<void(QCameraBasicTask&)>;
    QCameraBasicTask* AddTask(long id, bool isInterface, const Preparation& prepare = {});
    QCameraBasicTask* GetTaskByID(long id, bool isInterface, bool skipLocked);
    // Same search; the reference keeps the task alive after its removal.
    TaskRef GetTaskRefByID(long id, bool isInterface, bool skipLocked);
    QCameraBasicTask* GetTaskByIP(unsigned ip);
    QCameraBasicTask* GetTaskByIndex(int index, bool isInterface);
    // The same by place in the list. Another thread (the operation worker
    // after a failed connect, for one) may remove the task meanwhile: a
    // caller that goes on to look at it holds this reference.
    TaskRef GetTaskRefByIndex(int index, bool isInterface);
    int GetTaskCount(bool isInterface);
    int GetCameraCount(QString serial);
    void DelTaskByID(long id, bool isInterface);
    void DelTask(QCameraBasicTask* task, bool isInterface);
    void DelTaskByIndex(unsigned index, bool isInterface);
    bool IsHaveCameraConnected();
    bool IsDeleteRecently(long id);
    void AddInDeletingCamera(long id);
    void RemoveInDeletingCamera(long id);
    bool IsInDeleting(long id);
    void LockDevice(long id);
    void UnLockDevice(long id);

    // Test seam: the monotonic clock (milliseconds) of IsDeleteRecently;
    // null restores the steady clock.
    using ClockFn = long long (*)();
    void SetClock(ClockFn fn) { m_pClock = fn; }

    QTaskManager();
    ~QTaskManager();
    QTaskManager(const QTaskManager&) = delete;
    QTaskManager& operator=(const QTaskManager&) = delete;

private:
    TaskRef findLocked(const std::vector<TaskRef>& list, long id) const;
    TaskRef lookup(long id, bool isInterface, bool skipLocked);
    void recordDeletionLocked(long id);

    std::vector<TaskRef> m_vecCameraTasks;
    std::vector<TaskRef> m_vecInterfaceTasks;
    // Both task lists and the three id lists. A standard mutex, whose hand-over
    // between threads the race checker sees also when it is contended.
    std::mutex m_mutex;
    QList<long> m_lstDeleting;
    long m_lLastDeletedId = -1;
    long long m_nDeleteTime = -1; // clock reading of the last recorded deletion
    QList<long> m_lstLocked;
    ClockFn m_pClock = nullptr;
    long long now() const;

    static QTaskManager* ms_pTaskManager;
    static bool m_bRelease;
};
