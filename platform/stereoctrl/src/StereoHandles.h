#pragma once

#include <mutex>
#include <set>

// The stereo handles handed out: each is the camera SDK handle of the
// opened device, valid only between VeskStereoSim_Open and _Close, so that
// any other value (an SDK handle opened elsewhere, a closed one) is
// refused before the SDK is called. m_mutex guards the set only; it is not
// held across an SDK call.
class StereoHandles {
public:
    static StereoHandles& instance();

    void add(void* handle);
    bool remove(void* handle);
    bool contains(void* handle) const;

private:
    mutable std::mutex m_mutex;
    std::set<void*> m_handles;
};
