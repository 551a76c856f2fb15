/*
 * Keeps one shared set of open handles, with each lookup and change made under its lock.
 */
#include "StereoHandles.h"

StereoHandles& StereoHandles::instance()
{
    static StereoHandles handles;
    return handles;
}

void StereoHandles::add(void* handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handles.insert(handle);
}

bool StereoHandles::remove(void* handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // When two callers remove the same handle at once, only one gets true.
    return m_handles.erase(handle) > 0;
}

bool StereoHandles::contains(void* handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handles.count(handle) > 0;
}
