#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class CVeskSample;
struct BUF_NODE;

// Fill level of a save queue for the recording tip of the view.
struct _FRAME_BUF_INFO_ {
    unsigned nUsedPercent = 0; // 0..100
    unsigned nTakenCount = 0;
    unsigned nDroppedCount = 0;
};

// The bounded queue that carries frames to be saved from frame processing
// to the save loop. One producer and one consumer. A full queue never
// blocks: the oldest record is overwritten and counted as dropped.
//
// A consumer may borrow the oldest record instead of copying it out
// (TakeOneRecord): it reads the record in place and gives it back
// (GiveBackRecord). Records for borrowers are made beside the capacity
// (newInstance's consumerRecords), so that a borrowed record never costs
// the queue one of its places.
class QFrameBufManager {
public:
    // count records of the queue proper (its capacity) and consumerRecords
    // more for consumers that borrow records, all of size bytes.
    static QFrameBufManager* newInstance(unsigned count, unsigned size, unsigned consumerRecords = 0);

    QFrameBufManager();
    virtual ~QFrameBufManager();
    QFrameBufManager(const QFrameBufManager&) = delete;
    QFrameBufManager& operator=(const QFrameBufManager&) = delete;

    bool InitList(unsigned count, unsigned size, unsigned consumerRecords = 0);
    void UnInitList();
    void AddOneFrameToList(unsigned char* src, unsigned len);
    // As AddOneFrameToList, but fill writes the len bytes of the record in
    // place (outside the lock), so that a frame laid out from several
    // sources is copied once.
    void AddOneFrameWith(unsigned len, const std::function<void(unsigned char* record)>& fill);
    // The same, but only into a free place: false, and nothing queued or
    // dropped, while the queue is full.
    bool TryAddOneFrameWith(unsigned len, const std::function<void(unsigned char* record)>& fill);
    bool GetOneFrame(unsigned char* dst, unsigned len);
    // The oldest record, handed to the consumer without a copy (counted as
    // taken); null when there is none. Its bytes are node->pData, node->nLength
    // long. The consumer owns it until it gives it back with the generation
    // it was told; a record of an earlier generation (the queue was emptied
    // by RemoveAllFrameBuf meanwhile) is freed instead.
    BUF_NODE* TakeOneRecord(unsigned& generation);
    void GiveBackRecord(BUF_NODE* node, unsigned generation);
    void ClearFrameBufList();
    void RemoveAllFrameBuf();
    void GetBufferUsedInfo(_FRAME_BUF_INFO_& info);
    // Waits at most timeoutMs for a queued record (the consumer) or for a
    // free place (a producer that keeps its frame rather than overwrite);
    // true when there is one. Every change of the lists wakes the waiters,
    // so neither side has to sleep a fixed time to see the other's move.
    bool WaitForRecord(int timeoutMs);
    bool WaitForRoom(int timeoutMs);

    unsigned Capacity() const { return m_nCapacity; }

private:
    bool addFrame(unsigned len, const std::function<void(unsigned char*)>& fill, bool overwrite);

    std::unique_ptr<CVeskSample> m_pSample;
    // Guards both lists of m_pSample. A standard mutex: the frames it hands
    // from the pull side to the savers are megabytes, and a contended QMutex
    // hands over inside Qt, out of the race checker's sight.
    std::unique_ptr<std::mutex> m_pMutex;
    std::condition_variable m_changed; // with m_pMutex: a record queued, taken or given back
    unsigned m_nCapacity = 0;
    // Counts RemoveAllFrameBuf: a record out of both lists across one
    // belongs to the lists made before it and is not taken back (m_pMutex).
    unsigned m_nGeneration = 0;
    // Each counter has one writer; the status display reads them unlocked.
    std::atomic<unsigned> m_nTaken { 0 };
    std::atomic<unsigned> m_nDropped { 0 };
};
