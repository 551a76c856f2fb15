#include "VeskListenTools.h"

#include "VeskCommonTypes.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

std::atomic<VeskListenTools*> VeskListenTools::m_pInstance { nullptr };

namespace {

// How the data of an event is copied when it has to cross to the GUI thread.
enum class PayloadKind { None, Int, CameraId, StopRecord, Unsupported };

PayloadKind payloadKind(int event)
{
    switch (event) {
    case VESK_EVENT_LAYOUT_CHANGED:
    case VESK_EVENT_TEMPERATURE_OSD:
        return PayloadKind::None;
    case VESK_EVENT_CURRENT_CAMERA:
        return PayloadKind::Int;
    case VESK_EVENT_STOP_RECORD:
        return PayloadKind::StopRecord;
    case VESK_EVENT_RENDER_WIDGET_REMOVE:
    case VESK_EVENT_FEATURE_TREE_REMOVE:
    case VESK_EVENT_RECORD_STATE:
    case VESK_EVENT_FAVORITE_CHANGED:
    case VESK_EVENT_FULLSCREEN_CHANGED:
    case VESK_EVENT_FEATURE_READ_END:
    case VESK_EVENT_FULLSCREEN_TEMPERATURE:
    case VESK_EVENT_FPN_DONE:
    case VESK_EVENT_FPN_FAILED:
    case VESK_EVENT_PRNU_DONE:
    case VESK_EVENT_PRNU_FAILED:
    case VESK_EVENT_FEATURE_VALUE_CHANGED:
    case VESK_EVENT_RUN_ONCE_START:
    case VESK_EVENT_RUN_ONCE_RESET:
        return PayloadKind::CameraId;
    default:
        return PayloadKind::Unsupported;
    }
}

struct QueuedPayload {
    PayloadKind kind = PayloadKind::None;
    bool isNull = true;
    int intValue = 0;
    long cameraId = -1;
    _STOP_RECORD_INFO_ stopRecord;

    void* data()
    {
        if (isNull)
            return nullptr;
        switch (kind) {
        case PayloadKind::Int:
            return &intValue;
        case PayloadKind::CameraId:
            return &cameraId;
        case PayloadKind::StopRecord:
            return &stopRecord;
        default:
            return nullptr;
        }
    }
};

} // namespace

VeskListenTools* VeskListenTools::instance()
{
    VeskListenTools* bus = m_pInstance.load();
    if (bus)
        return bus;
    auto* created = new VeskListenTools;
    // Two first users at once: one bus wins, the other is dropped.
    if (m_pInstance.compare_exchange_strong(bus, created))
        return created;
    delete created;
    return bus;
}

void VeskListenTools::release()
{
    delete m_pInstance.exchange(nullptr);
}

void VeskListenTools::addListener(IVeskListen* listener, int level)
{
    if (!listener || level < 0 || level >= kLevelCount)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_listeners[level].contains(listener))
        m_listeners[level].append(listener);
}

void VeskListenTools::removeListener(IVeskListen* listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& group : m_listeners) {
        const int index = group.indexOf(listener);
        if (index >= 0) {
            group.remove(index);
            return;
        }
    }
}

void VeskListenTools::notifyListeners(int event, void* data)
{
    if (isOnGuiThread())
        notifyOnThisThread(event, data);
    else
        postToGuiThread(event, data);
}

void VeskListenTools::notifySpecifiedListener(IVeskListen* listener, int event, void* data)
{
    if (listener)
        listener->notify(event, data);
}

void VeskListenTools::notifyOnThisThread(int event, void* data)
{
    // Walk by index and look at the size again before every call: a listener
    // may add or remove listeners, itself included, while it is notified.
    for (int level = 0; level < kLevelCount; ++level) {
        for (int i = 0;; ++i) {
            IVeskListen* listener = nullptr;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (i >= m_listeners[level].size())
                    break;
                listener = m_listeners[level].at(i);
            }
            listener->notify(event, data);
        }
    }
}

bool VeskListenTools::isOnGuiThread() const
{
    // Without an application object there is no event loop to hand over to;
    // such programs (tools, tests) are single-threaded as far as the bus goes.
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void VeskListenTools::postToGuiThread(int event, void* data)
{
    QueuedPayload payload;
    payload.kind = payloadKind(event);
    payload.isNull = (data == nullptr);
    switch (payload.kind) {
    case PayloadKind::None:
        payload.isNull = true;
        break;
    case PayloadKind::Int:
        if (data)
            payload.intValue = *static_cast<int*>(data);
        break;
    case PayloadKind::CameraId:
        if (data)
            payload.cameraId = *static_cast<long*>(data);
        break;
    case PayloadKind::StopRecord:
        if (data)
            payload.stopRecord = *static_cast<_STOP_RECORD_INFO_*>(data);
        break;
    case PayloadKind::Unsupported:
        // The data of these events points at objects the sender owns; it
        // cannot be carried over safely, and calling the listeners here would
        // race with the GUI thread.
        qCritical("VeskListenTools: event %d cannot be sent from a worker thread; dropped", event);
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [event, payload]() mutable {
            // The bus may have been released (and made anew) meanwhile.
            if (VeskListenTools* bus = m_pInstance.load())
                bus->notifyOnThisThread(event, payload.data());
        },
        Qt::QueuedConnection);
}
