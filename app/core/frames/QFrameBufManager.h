#pragma once

#include <atomic>
#include <memory>
#include <mutex>

class CVeskSample;

// Fill level of a save queue for the recording tip of the view.
struct _FRAME_BUF_INFO_ {
    unsigned nUsedPercent = 0; // 0..100
    unsigned nTakenCount = 0;
    unsigned nDroppedCount = 0;
};

// The bounded queue that carries frames to be saved from frame processing
// to the save loop. One producer and one consumer. A full queue never
// blocks: the oldest record is overwritten and counted as dropped.
class QFrameBufManager {
public:
    static QFrameBufManager* newInstance(unsigned count, unsigned size);

    QFrameBufManager();
    virtual ~QFrameBufManager();
    QFrameBufManager(const QFrameBufManager&) = delete;
    QFrameBufManager& operator=(const QFrameBufManager&) = delete;

    bool InitList(unsigned count, unsigned size);
    void UnInitList();
    void AddOneFrameToList(unsigned char* src, unsigned len);
    bool GetOneFrame(unsigned char* dst, unsigned len);
    void ClearFrameBufList();
    void RemoveAllFrameBuf();
    void GetBufferUsedInfo(_FRAME_BUF_INFO_& info);

    unsigned Capacity() const { return m_nCapacity; }

private:
    std::unique_ptr<CVeskSample> m_pSample;
    // Guards both lists of m_pSample. A standard mutex: the frames it hands
    // from the pull side to the savers are megabytes, and a contended QMutex
    // hands over inside Qt, out of the race checker's sight.
    std::unique_ptr<std::mutex> m_pMutex;
    unsigned m_nCapacity = 0;
    // Each counter has one writer; the status display reads them unlocked.
    std::atomic<unsigned> m_nTaken { 0 };
    std::atomic<unsigned> m_nDropped { 0 };
};
