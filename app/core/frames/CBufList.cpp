/*
 * Links nodes through their own pointers, so adding and removing allocate nothing. Head and tail
 * are both null when the list is empty, and each change keeps them and the count in step. There is
 * no lock here; callers that share a list must bring their own.
 */
#include "CBufList.h"

#include <cstring>

CBufList::~CBufList()
{
    RemoveAll();
}

// Takes over the node, which must not be in a list already, since its links are overwritten.
bool CBufList::AddTail(BUF_NODE* node)
{
    if (!node)
        return false;
    node->pNext = nullptr;
    node->pPrev = m_pTail;
    if (m_pTail)
        m_pTail->pNext = node;
    else
        m_pHead = node;
    m_pTail = node;
    ++m_nCount;
    return true;
}

bool CBufList::AddHead(BUF_NODE* node)
{
    if (!node)
        return false;
    node->pPrev = nullptr;
    node->pNext = m_pHead;
    if (m_pHead)
        m_pHead->pPrev = node;
    else
        m_pTail = node;
    m_pHead = node;
    ++m_nCount;
    return true;
}

BUF_NODE* CBufList::RemoveHead()
{
    BUF_NODE* node = m_pHead;
    if (!node)
        return nullptr;
    m_pHead = node->pNext;
    if (m_pHead)
        m_pHead->pPrev = nullptr;
    else
        m_pTail = nullptr;
    // Cleared so that a node in the caller's hands holds no pointer to nodes that may be freed
    // later.
    node->pNext = node->pPrev = nullptr;
    --m_nCount;
    return node;
}

BUF_NODE* CBufList::RemoveTail()
{
    BUF_NODE* node = m_pTail;
    if (!node)
        return nullptr;
    m_pTail = node->pPrev;
    if (m_pTail)
        m_pTail->pNext = nullptr;
    else
        m_pHead = nullptr;
    node->pNext = node->pPrev = nullptr;
    --m_nCount;
    return node;
}

void CBufList::RemoveAll()
{
    // RemoveHead moves the head on before the node is deleted, so no link is read from freed
    // memory.
    while (BUF_NODE* node = RemoveHead())
        FreeNode(node);
}

bool CBufList::GetDataNode(int key, BUF_NODE* out) const
{
    if (!out)
        return false;
    for (BUF_NODE* node = m_pHead; node; node = node->pNext) {
        // Widened to compare as signed: with key -1 a node of key 0 matches, while an unsigned
        // comparison would turn -1 into the largest value and match nothing.
        if (static_cast<long long>(node->nKey) > key) {
            if (out->pData && node->pData && node->nLength > 0 && out->nCapacity >= node->nLength)
                std::memcpy(out->pData, node->pData, node->nLength);
            out->nLength = node->nLength;
            out->nKey = node->nKey;
            return true;
        }
    }
    return false;
}

void CBufList::FreeNode(BUF_NODE* node)
{
    if (!node)
        return;
    delete[] node->pData;
    delete node;
}
