/*
 * Passes frames from producers to consumers through a fixed set of records. A record leaves the
 * spare list, is filled without the lock, waits in the data list, and returns to the spare list
 * after it has been read. The mutex guards the lists and the generation, and one condition
 * variable wakes those waiting for a record or for room. RemoveAllFrameBuf raises the generation,
 * by which addFrame and GiveBackRecord recognise a record from before the rebuild. InitList and
 * UnInitList replace the mutex itself, so no other call may be running then.
 */
#include "QFrameBufManager.h"

#include "CBufList.h"
#include "CVeskSample.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

QFrameBufManager* QFrameBufManager::newInstance(unsigned count, unsigned size, unsigned consumerRecords)
{
    auto* manager = new (std::nothrow) QFrameBufManager;
    if (!manager)
        return nullptr;
    if (!manager->InitList(count, size, consumerRecords)) {
        delete manager;
        return nullptr;
    }
    return manager;
}

QFrameBufManager::QFrameBufManager() = default;

QFrameBufManager::~QFrameBufManager()
{
    UnInitList();
}

bool QFrameBufManager::InitList(unsigned count, unsigned size, unsigned consumerRecords)
{
    UnInitList();
    m_pSample.reset(new (std::nothrow) CVeskSample);
    m_pMutex.reset(new (std::nothrow) std::mutex);
    // The extra records let consumers borrow without starving the producer: count 4 with 2
    // consumer records makes 6, of which the queue uses 4.
    if (!m_pSample || !m_pMutex || !m_pSample->InitList(count + consumerRecords, size)) {
        UnInitList();
        return false;
    }
    m_nCapacity = count;
    return true;
}

void QFrameBufManager::UnInitList()
{
    // With both pointers null, later calls do nothing or report failure, and GiveBackRecord frees
    // the record it is given.
    m_pSample.reset();
    m_pMutex.reset();
    m_nCapacity = 0;
}

void QFrameBufManager::AddOneFrameToList(unsigned char* src, unsigned len)
{
    if (!src)
        return;
    // The fill runs before this returns, so src needs to stay valid only for the length of the
    // call.
    AddOneFrameWith(len, [src, len](unsigned char* record) { std::memcpy(record, src, len); });
}

void QFrameBufManager::AddOneFrameWith(unsigned len, const std::function<void(unsigned char*)>& fill)
{
    addFrame(len, fill, true);
}

bool QFrameBufManager::TryAddOneFrameWith(unsigned len, const std::function<void(unsigned char*)>& fill)
{
    return addFrame(len, fill, false);
}

// Picks a record under the lock, fills it without the lock, then locks again to queue it. With
// overwrite a full queue gives up its oldest frame; without it the call returns false and leaves
// the queue alone.
bool QFrameBufManager::addFrame(unsigned len, const std::function<void(unsigned char*)>& fill, bool overwrite)
{
    if (!m_pMutex || !m_pSample)
        return false;
    bool dropped = false;
    BUF_NODE* node = nullptr;
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> lock(*m_pMutex);
        generation = m_nGeneration;
        // The queue holds at most its capacity; the records beyond it are
        // for borrowing consumers.
        if (unsigned(m_pSample->GetDataListCount()) < m_nCapacity)
            node = m_pSample->GetSpareNode();
        if (!node && !overwrite)
            return false;
        // Example: capacity 4 with 4 frames queued. No spare is asked for, even if one exists; the
        // oldest frame's record is taken and counts as dropped once the new frame is queued.
        if (!node) {
            node = m_pSample->GetDataNode();
            dropped = node != nullptr;
        }
        if (!node)
            node = m_pSample->GetSpareNode();
        if (!node)
            return false;
        // Records grow to the largest frame they have met. If that fails, the record goes back to
        // the spare list, so it is not lost and a later frame can try to resize it again.
        if (node->nCapacity < len && !CVeskSample::ResizeNode(node, len)) {
            m_pSample->AddNodeToSpareList(node);
            return false;
        }
    }
    // The node is in neither list now: the copy needs no lock.
    fill(node->pData);
    node->nLength = len;
    {
        std::lock_guard<std::mutex> lock(*m_pMutex);
        if (generation != m_nGeneration) {
            // Emptied meanwhile: the lists are new and complete without it.
            CBufList::FreeNode(node);
            // Reported as success: the emptying would have discarded this frame anyway.
            return true;
        }
        m_pSample->AddNodeToDataList(node);
    }
    // Wakes all, because threads waiting for room share the variable with those waiting for a
    // record; a single wake-up could go to the wrong kind.
    m_changed.notify_all();
    if (dropped)
        m_nDropped.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool QFrameBufManager::GetOneFrame(unsigned char* dst, unsigned len)
{
    if (!m_pSample || !m_pMutex || !dst)
        return false;
    BUF_NODE* node = nullptr;
    {
        std::lock_guard<std::mutex> lock(*m_pMutex);
        node = m_pSample->GetDataNode();
        if (!node)
            return false;
        // An unsuitable record is consumed, not queued again: a 1000-byte frame read with len 800
        // returns false, and the next call sees the frame after it.
        if (!node->pData || node->nLength == 0 || node->nLength > len) {
            m_pSample->AddNodeToSpareList(node);
            return false;
        }
    }
    // Clears the whole buffer so that the bytes behind a shorter frame are zero and not left over
    // from an earlier one.
    std::memset(dst, 0, len);
    std::memcpy(dst, node->pData, node->nLength);
    {
        std::lock_guard<std::mutex> lock(*m_pMutex);
        m_pSample->AddNodeToSpareList(node);
    }
    m_changed.notify_all();
    m_nTaken.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// Lends the record itself and saves the copy that GetOneFrame makes. The borrower must pass the
// node to GiveBackRecord with the generation set here, which is written only on success.
BUF_NODE* QFrameBufManager::TakeOneRecord(unsigned& generation)
{
    if (!m_pSample || !m_pMutex)
        return nullptr;
    std::lock_guard<std::mutex> lock(*m_pMutex);
    BUF_NODE* node = m_pSample->GetDataNode();
    if (!node)
        return nullptr;
    if (!node->pData || node->nLength == 0) {
        m_pSample->AddNodeToSpareList(node);
        return nullptr;
    }
    generation = m_nGeneration;
    m_nTaken.fetch_add(1, std::memory_order_relaxed);
    // Its place in the queue is free now.
    m_changed.notify_all();
    return node;
}

void QFrameBufManager::GiveBackRecord(BUF_NODE* node, unsigned generation)
{
    if (!node)
        return;
    if (m_pSample && m_pMutex) {
        std::lock_guard<std::mutex> lock(*m_pMutex);
        // A record taken at generation 3 and returned at 4 is freed below, since the rebuilt set
        // already has its full number.
        if (generation == m_nGeneration) {
            m_pSample->AddNodeToSpareList(node);
            m_changed.notify_all();
            return;
        }
    }
    CBufList::FreeNode(node);
}

void QFrameBufManager::ClearFrameBufList()
{
    if (!m_pMutex || !m_pSample)
        return;
    std::lock_guard<std::mutex> lock(*m_pMutex);
    // Reuses the queued records and leaves the generation and counters alone, so records being
    // filled or borrowed can still come back.
    while (BUF_NODE* node = m_pSample->GetDataNode())
        m_pSample->AddNodeToSpareList(node);
}

void QFrameBufManager::RemoveAllFrameBuf()
{
    if (!m_pMutex || !m_pSample)
        return;
    std::lock_guard<std::mutex> lock(*m_pMutex);
    m_pSample->RemoveAllBufList();
    // Raised under the same lock as the rebuild, so no thread can see the new lists with the old
    // number.
    ++m_nGeneration;
    m_nTaken = 0;
    m_nDropped = 0;
    m_changed.notify_all();
}

// True means that a record was queued at that moment. Another consumer may take it first, so the
// following take can still fail.
bool QFrameBufManager::WaitForRecord(int timeoutMs)
{
    if (!m_pMutex || !m_pSample)
        return false;
    std::unique_lock<std::mutex> lock(*m_pMutex);
    return m_changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [this] { return m_pSample->GetDataListCount() > 0; });
}

bool QFrameBufManager::WaitForRoom(int timeoutMs)
{
    if (!m_pMutex || !m_pSample)
        return false;
    std::unique_lock<std::mutex> lock(*m_pMutex);
    // Tests the capacity and not the spare list, matching the limit that addFrame applies.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
        [this] { return unsigned(m_pSample->GetDataListCount()) < m_nCapacity; });
}

void QFrameBufManager::GetBufferUsedInfo(_FRAME_BUF_INFO_& info)
{
    if (m_nCapacity == 0 || !m_pSample || !m_pMutex)
        return;
    std::lock_guard<std::mutex> lock(*m_pMutex);
    // The fraction is cut off below: 1 of 3 gives 33. Without a queue, info is left as the caller
    // passed it.
    const float percent
        = static_cast<float>(m_pSample->GetDataListCount()) / static_cast<float>(m_nCapacity) * 100.0f;
    info.nUsedPercent = std::min(100u, static_cast<unsigned>(percent));
    info.nTakenCount = m_nTaken.load(std::memory_order_relaxed);
    info.nDroppedCount = m_nDropped.load(std::memory_order_relaxed);
}
