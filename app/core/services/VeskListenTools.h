#pragma once

#include "IVeskListen.h"

#include <QVector>

#include <atomic>
#include <mutex>

// Event numbers of the listener bus. The data pointer of each event is
// described beside it; "camera id" means a pointer to a long holding the id.
enum VeskListenEvent {
    VESK_EVENT_LAYOUT_CHANGED = 0, // null
    VESK_EVENT_CURRENT_CAMERA = 1, // int*: device-tree item type
    VESK_EVENT_RENDER_WIDGET_REMOVE = 2, // camera id
    VESK_EVENT_FEATURE_TREE_REMOVE = 3, // camera id
    VESK_EVENT_STOP_RECORD = 4, // _STOP_RECORD_INFO_*, from worker threads
    VESK_EVENT_RECORD_STATE = 5, // camera id
    VESK_EVENT_FAVORITE_CHANGED = 6, // camera id
    VESK_EVENT_FEATURE_CHANGED_ELSEWHERE = 7, // camera id (long) then the feature name (const char*)
    VESK_EVENT_DRAW_MODE_CHANGED = 8, // _DRAW_MODE_CHANGE_INFO_*
    VESK_EVENT_FULLSCREEN_CHANGED = 9, // camera id
    VESK_EVENT_OPERATE_START = 10, // OperateResultInfo*, one listener only
    VESK_EVENT_OPERATE_END = 11, // OperateResultInfo*, one listener only
    VESK_EVENT_LOCAL_TASK_READ = 12, // QLocalTask*
    VESK_EVENT_LOCAL_VIEW_CLOSED = 13, // QLocalTask*
    VESK_EVENT_LOCAL_PLAYBACK = 14, // QRenderWidget*
    VESK_EVENT_FEATURE_READ_END = 18, // camera id
    VESK_EVENT_TEMPERATURE_OSD = 19, // null
    VESK_EVENT_FULLSCREEN_TEMPERATURE = 20, // camera id, from the render thread
    VESK_EVENT_FPN_DONE = 21, // camera id
    VESK_EVENT_FPN_FAILED = 22, // camera id
    VESK_EVENT_PRNU_DONE = 23, // camera id
    VESK_EVENT_PRNU_FAILED = 24, // camera id
    VESK_EVENT_FEATURE_VALUE_CHANGED = 25, // camera id
    VESK_EVENT_RUN_ONCE_START = 26, // camera id
    VESK_EVENT_RUN_ONCE_RESET = 27, // camera id
};

// Process-wide observer bus. Listeners are called in priority groups 0, 1, 2,
// each group in registration order. The bus does not own its listeners.
//
// Listeners live on the GUI thread and are only ever called there: an event
// sent from another thread is copied (its data is only valid during the call)
// and delivered later on the GUI thread, so a listener removed on the GUI
// thread is never called afterwards. Only events whose data is null, an int,
// a camera id or a _STOP_RECORD_INFO_ may be sent from other threads.
class VeskListenTools {
public:
    enum PriorityLevel { PriorityLevel0 = 0, PriorityLevel1 = 1, PriorityLevel2 = 2 };

    static VeskListenTools* instance();
    static void release();

    void addListener(IVeskListen* listener, int level);
    void removeListener(IVeskListen* listener);
    void notifyListeners(int event, void* data);
    void notifySpecifiedListener(IVeskListen* listener, int event, void* data);

private:
    VeskListenTools() = default;
    ~VeskListenTools() = default;
    VeskListenTools(const VeskListenTools&) = delete;
    VeskListenTools& operator=(const VeskListenTools&) = delete;

    void notifyOnThisThread(int event, void* data);
    bool isOnGuiThread() const;
    void postToGuiThread(int event, void* data);

    // Read by senders on worker threads while the GUI thread may release it.
    static std::atomic<VeskListenTools*> m_pInstance;
    static constexpr int kLevelCount = 3;
    // Guards the vectors only; never held while a listener runs, so listeners
    // may add and remove listeners from inside notify().
    std::mutex m_mutex;
    QVector<IVeskListen*> m_listeners[kLevelCount];
};
