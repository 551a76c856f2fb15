// Grabbing and frame delivery with pooled frame records.

#include <grabwire/Grabwire.h>

#include <algorithm>
#include <new>

namespace {
using ChunkMapEntry = std::pair<_LUMO_CHUNK_DATA_CONTENT_*, void*>;

// Orders m_mapChunkFrame by pair address for std::lower_bound. std::less gives a total order even
// for pointers into unrelated allocations, which a plain < does not promise.
bool chunkLess(const ChunkMapEntry& entry, _LUMO_CHUNK_DATA_CONTENT_* key)
{
    return std::less<_LUMO_CHUNK_DATA_CONTENT_*>()(entry.first, key);
}
} // namespace

unsigned int Grabwire::StartGrabbing()
{
    if (!m_hDevHandle)
        return GRABWIRE_E_NO_HANDLE;
    return VeskError2Lumo(VESK_CC_StartGrabbing(m_hDevHandle));
}

unsigned int Grabwire::StopGrabbing()
{
    if (!m_hDevHandle)
        return GRABWIRE_E_NO_HANDLE;
    return VeskError2Lumo(VESK_CC_StopGrabbing(m_hDevHandle));
}

unsigned int Grabwire::SetThrowAbnormalImage(bool drop)
{
    if (!m_hDevHandle)
        return GRABWIRE_E_NO_HANDLE;
    return VeskError2Lumo(VESK_CC_SetThrowAbnormalImage(m_hDevHandle, drop));
}

// The SDK is never asked for fewer than two nodes: 0 and 1 both become 2, while 5 stays 5.
unsigned int Grabwire::SetImageNodeNum(unsigned int count)
{
    if (!m_hDevHandle)
        return GRABWIRE_E_NO_HANDLE;
    return VeskError2Lumo(VESK_CC_SetImageNodeNum(m_hDevHandle, count < 2 ? 2 : count));
}

// Reuse starts only when the free list holds m_nPoolLimit records. With a limit of 4 and three
// free records a new one is allocated; with four, the one given back longest ago is taken. The
// caller owns the result and gets null when memory runs out.
void* Grabwire::GetFrameOut(int)
{
    std::lock_guard<std::recursive_mutex> lock(m_poolMutex);
    if (m_lstFreeFrameOut.size() >= static_cast<size_t>(m_nPoolLimit)) {
        void* record = m_lstFreeFrameOut.front();
        m_lstFreeFrameOut.erase(m_lstFreeFrameOut.begin());
        if (record)
            return record;
    }
    // Left uninitialised: the SDK fills it.
    return ::operator new(sizeof(VESK_CC_FRAME_OUT), std::nothrow);
}

// Follows the same reuse rule as GetFrameOut. A recycled pair keeps its old contents, types and
// lengths until GetFrameInfo fills it again.
_LUMO_CHUNK_DATA_CONTENT_* Grabwire::GetChunk(int)
{
    std::lock_guard<std::recursive_mutex> lock(m_poolMutex);
    if (m_lstFreeChunk.size() >= static_cast<size_t>(m_nPoolLimit)) {
        _LUMO_CHUNK_DATA_CONTENT_* pair = m_lstFreeChunk.front();
        m_lstFreeChunk.erase(m_lstFreeChunk.begin());
        if (pair)
            return pair;
    }
    auto* pair = new (std::nothrow) _LUMO_CHUNK_DATA_CONTENT_[2]();
    auto* frameInfo = new (std::nothrow) _LUMO_FRAME_INFO_();
    auto* watermark = new (std::nothrow) _LUMO_WATERMARK_INFO_();
    // Deleting null does nothing, so whichever of the three allocations succeeded are released
    // here.
    if (!pair || !frameInfo || !watermark) {
        delete[] pair;
        delete frameInfo;
        delete watermark;
        return nullptr;
    }
    // The order is fixed: freeChunkPair deletes entry 0 as frame info and entry 1 as watermark
    // info without looking at nChunkType.
    pair[0].pChunkData = reinterpret_cast<unsigned char*>(frameInfo);
    pair[0].nChunkType = LUMO_CHUNK_FRAME_INFO;
    pair[0].nChunkLen = sizeof(_LUMO_FRAME_INFO_);
    pair[1].pChunkData = reinterpret_cast<unsigned char*>(watermark);
    pair[1].nChunkType = LUMO_CHUNK_WATERMARK_INFO;
    pair[1].nChunkLen = sizeof(_LUMO_WATERMARK_INFO_);
    return pair;
}

// pChunkData is a plain byte pointer, so each block is cast back to the type it was created with
// before it is deleted.
void Grabwire::freeChunkPair(_LUMO_CHUNK_DATA_CONTENT_* pair)
{
    if (!pair)
        return;
    delete reinterpret_cast<_LUMO_FRAME_INFO_*>(pair[0].pChunkData);
    delete reinterpret_cast<_LUMO_WATERMARK_INFO_*>(pair[1].pChunkData);
    delete[] pair;
}

// Fetches an SDK frame into a pooled record, converts it into a chunk pair and remembers which
// record belongs to the pair. The image itself is not copied: the frame info carries the SDK's
// buffer address, so the record stays out until FreeFrameInfo returns it.
unsigned int Grabwire::GetFrameInfo(_LUMO_DATA_INFO_* frame, int timeoutMs)
{
    if (!frame)
        return GRABWIRE_E_PARAMETER;
    void* handle = m_hDevHandle;
    if (!handle)
        return GRABWIRE_E_NO_HANDLE;
    void* record = GetFrameOut(0);
    if (!record)
        return GRABWIRE_E_NO_MEMORY;
    // Waiting happens outside the pool mutex so frames can be given back
    // meanwhile.
    unsigned int status = VeskError2Lumo(VESK_CC_GetImageBuffer(handle, record, timeoutMs));
    // No frame arrived, for example on a timeout, so there is no image buffer to free and the
    // record goes straight back to the pool.
    if (status != 0) {
        std::lock_guard<std::recursive_mutex> lock(m_poolMutex);
        m_lstFreeFrameOut.push_back(record);
        return status;
    }
    _LUMO_CHUNK_DATA_CONTENT_* pair = GetChunk(0);
    if (!pair) {
        // The SDK buffer must be given back before the record that describes it is deleted.
        VESK_CC_FreeImageBuffer(handle, record);
        ::operator delete(record);
        return GRABWIRE_E_NO_MEMORY;
    }
    for (int i = 0; i < 2; ++i) {
        _LUMO_CHUNK_DATA_CONTENT_& chunk = pair[i];
        if (chunk.nChunkType == LUMO_CHUNK_FRAME_INFO && chunk.nChunkLen == sizeof(_LUMO_FRAME_INFO_))
            FrameOut2FrameInfo(record, reinterpret_cast<_LUMO_FRAME_INFO_*>(chunk.pChunkData));
        else if (chunk.nChunkType == LUMO_CHUNK_WATERMARK_INFO
            && chunk.nChunkLen == sizeof(_LUMO_WATERMARK_INFO_))
            FrameOut2WaterMarkInfo(record, reinterpret_cast<_LUMO_WATERMARK_INFO_*>(chunk.pChunkData));
    }
    std::lock_guard<std::recursive_mutex> lock(m_poolMutex);
    frame->pChunkList = pair;
    frame->nChunkCount = 2;
    // Inserting at the lower bound keeps the container sorted, which the binary search in
    // FreeFrameInfo relies on.
    auto it = std::lower_bound(m_mapChunkFrame.begin(), m_mapChunkFrame.end(), pair, chunkLess);
    if (it != m_mapChunkFrame.end() && it->first == pair)
        it->second = record;
    else
        m_mapChunkFrame.insert(it, ChunkMapEntry(pair, record));
    return GRABWIRE_OK;
}

// Finds the record through the pair's address, returns the image buffer to the SDK and pools both
// for reuse. The caller must not touch the chunks or the image afterwards.
unsigned int Grabwire::FreeFrameInfo(_LUMO_DATA_INFO_* frame)
{
    if (!frame)
        return GRABWIRE_E_PARAMETER;
    void* handle = m_hDevHandle;
    if (!handle)
        return GRABWIRE_E_NO_HANDLE;
    std::lock_guard<std::recursive_mutex> lock(m_poolMutex);
    _LUMO_CHUNK_DATA_CONTENT_* pair = frame->pChunkList;
    auto it = std::lower_bound(m_mapChunkFrame.begin(), m_mapChunkFrame.end(), pair, chunkLess);
    // A pair that is not registered, such as one already given back and not reissued since, is
    // ignored and reported as success.
    if (it == m_mapChunkFrame.end() || it->first != pair)
        return GRABWIRE_OK;
    void* record = it->second;
    unsigned int status = VeskError2Lumo(VESK_CC_FreeImageBuffer(handle, record));
    // Record and pair are pooled even if the SDK call failed; its status still reaches the caller.
    m_lstFreeFrameOut.push_back(record);
    m_lstFreeChunk.push_back(pair);
    m_mapChunkFrame.erase(it);
    return status;
}

// Frees idle records and pairs only. Those still held by a caller are listed in m_mapChunkFrame,
// which is left alone.
void Grabwire::releaseFreePools()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_poolMutex);
        for (void* record : m_lstFreeFrameOut)
            ::operator delete(record);
        m_lstFreeFrameOut.clear();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_poolMutex);
        for (_LUMO_CHUNK_DATA_CONTENT_* pair : m_lstFreeChunk)
            freeChunkPair(pair);
        m_lstFreeChunk.clear();
    }
}
