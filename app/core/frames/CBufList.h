#pragma once

// One record of a frame-buffer queue. The node owns its data buffer.
struct BUF_NODE {
    unsigned char* pData = nullptr;
    unsigned nCapacity = 0; // bytes allocated
    unsigned nLength = 0; // bytes in use
    unsigned nKey = 0;
    BUF_NODE* pNext = nullptr;
    BUF_NODE* pPrev = nullptr;
};

// A doubly linked FIFO of nodes. Nodes handed out by RemoveHead/RemoveTail
// belong to the caller until they are added again; the list frees only the
// nodes it holds.
class CBufList {
public:
    CBufList() = default;
    ~CBufList();
    CBufList(const CBufList&) = delete;
    CBufList& operator=(const CBufList&) = delete;

    bool AddTail(BUF_NODE* node);
    bool AddHead(BUF_NODE* node);
    BUF_NODE* RemoveHead();
    BUF_NODE* RemoveTail();
    BUF_NODE* Head() const { return m_pHead; }
    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    void RemoveAll();
    // Copies the first node whose key is greater than key, data included,
    // into out (whose buffer must hold the node's length); false when none.
    bool GetDataNode(int key, BUF_NODE* out) const;

    // Frees a node handed out by the list, with its buffer.
    static void FreeNode(BUF_NODE* node);

private:
    BUF_NODE* m_pHead = nullptr;
    BUF_NODE* m_pTail = nullptr;
    int m_nCount = 0;
};
