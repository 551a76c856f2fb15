/*
 * Allocates a fixed set of records into the spare list, from where callers move them to the data
 * list and back. A record taken out is in neither list and belongs to the caller until it is added
 * again. Before InitList, or after ReleaseList, the lists are null and the accessors return null,
 * false or 0. Nothing here locks.
 */
#include "CVeskSample.h"

#include <new>

CVeskSample::~CVeskSample()
{
    ReleaseList();
}

bool CVeskSample::InitList(unsigned count, unsigned size)
{
    ReleaseList();
    m_nCount = count;
    m_nSize = size;
    m_pDataList.reset(new (std::nothrow) CBufList);
    m_pSpareList.reset(new (std::nothrow) CBufList);
    if (!m_pDataList || !m_pSpareList) {
        ReleaseList();
        return false;
    }
    // A failure part way releases the records made so far, so the lists are either complete or
    // absent.
    for (unsigned i = 0; i < count; ++i) {
        BUF_NODE* node = new (std::nothrow) BUF_NODE;
        if (!node) {
            ReleaseList();
            return false;
        }
        // Size 0 still gets a one-byte buffer, while nCapacity stays 0.
        node->pData = new (std::nothrow) unsigned char[size > 0 ? size : 1];
        if (!node->pData) {
            delete node;
            ReleaseList();
            return false;
        }
        node->nCapacity = size;
        m_pSpareList->AddTail(node);
    }
    return true;
}

BUF_NODE* CVeskSample::GetSpareNode()
{
    return m_pSpareList ? m_pSpareList->RemoveHead() : nullptr;
}

BUF_NODE* CVeskSample::GetDataNode()
{
    return m_pDataList ? m_pDataList->RemoveHead() : nullptr;
}

BUF_NODE* CVeskSample::HeadSpareNode() const
{
    return m_pSpareList ? m_pSpareList->Head() : nullptr;
}

BUF_NODE* CVeskSample::HeadDataNode() const
{
    return m_pDataList ? m_pDataList->Head() : nullptr;
}

bool CVeskSample::AddNodeToDataList(BUF_NODE* node)
{
    return node && m_pDataList && m_pDataList->AddTail(node);
}

bool CVeskSample::AddNodeToSpareList(BUF_NODE* node)
{
    return node && m_pSpareList && m_pSpareList->AddTail(node);
}

bool CVeskSample::ResizeNode(BUF_NODE* node, unsigned size)
{
    if (!node)
        return false;
    // The old contents are lost, as the buffer is freed before the new one is allocated. On
    // failure the node remains valid with a null buffer and capacity 0, and may be resized again.
    delete[] node->pData;
    node->pData = new (std::nothrow) unsigned char[size > 0 ? size : 1];
    node->nLength = 0;
    if (!node->pData) {
        node->nCapacity = 0;
        return false;
    }
    node->nCapacity = size;
    return true;
}

int CVeskSample::GetDataListCount() const
{
    return m_pDataList ? m_pDataList->GetCount() : 0;
}

void CVeskSample::ReleaseList()
{
    m_pDataList.reset();
    m_pSpareList.reset();
}

bool CVeskSample::RemoveAllBufList()
{
    // Builds a full new set. Records that callers hold at this moment are not freed with the old
    // lists; adding them again would exceed the count, so they go to FreeNode.
    return InitList(m_nCount, m_nSize);
}
