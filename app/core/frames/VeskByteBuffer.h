#pragma once

#include <cstring>
#include <limits>
#include <memory>
#include <new>

// A byte buffer that grows on demand and never shrinks on its own: frame
// copies, save work buffers, decode and conversion buffers. It holds no lock;
// each owner guards it with the mutex named beside it.
class VeskByteBuffer {
public:
    // What a growth does with the bytes already held.
    enum Growth {
        Fresh, // the grown buffer starts zeroed
        KeepContents, // the old bytes are copied to its start, the rest zeroed
    };

    VeskByteBuffer() = default;
    VeskByteBuffer(const VeskByteBuffer&) = delete;
    VeskByteBuffer& operator=(const VeskByteBuffer&) = delete;

    unsigned char* data() const { return m_data.get(); }
    // Bytes usable at data(); 0 while nothing is allocated.
    unsigned size() const { return m_size; }
    bool empty() const { return !m_data; }

    // Makes at least `bytes` usable (a request of 0 allocates one byte, so
    // that data() is never null afterwards). Without memory, or for more
    // than 32-bit sizes hold, false with the buffer left as it was.
    bool Reserve(unsigned long long bytes, Growth growth = Fresh)
    {
        if (m_data && m_size >= bytes)
            return true;
        if (bytes > std::numeric_limits<unsigned>::max())
            return false;
        const unsigned size = bytes ? unsigned(bytes) : 1u;
        std::unique_ptr<unsigned char[]> grown(new (std::nothrow) unsigned char[size]());
        if (!grown)
            return false;
        if (growth == KeepContents && m_data)
            std::memcpy(grown.get(), m_data.get(), m_size < size ? m_size : size);
        m_data = std::move(grown);
        m_size = size;
        return true;
    }

    void Free()
    {
        m_data.reset();
        m_size = 0;
    }

private:
    std::unique_ptr<unsigned char[]> m_data;
    unsigned m_size = 0;
};
