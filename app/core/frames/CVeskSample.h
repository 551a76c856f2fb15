#pragma once

#include "CBufList.h"

#include <memory>

// The two lists of a frame-buffer queue: spare records waiting to be
// filled and data records waiting to be consumed. Every record is made by
// InitList, so moving frames costs no allocation.
class CVeskSample {
public:
    CVeskSample() = default;
    virtual ~CVeskSample();
    CVeskSample(const CVeskSample&) = delete;
    CVeskSample& operator=(const CVeskSample&) = delete;

    bool InitList(unsigned count, unsigned size);
    BUF_NODE* GetSpareNode();
    BUF_NODE* GetDataNode();
    BUF_NODE* HeadSpareNode() const;
    BUF_NODE* HeadDataNode() const;
    bool AddNodeToDataList(BUF_NODE* node);
    bool AddNodeToSpareList(BUF_NODE* node);
    static bool ResizeNode(BUF_NODE* node, unsigned size);
    int GetDataListCount() const;
    void ReleaseList();
    bool RemoveAllBufList();

    unsigned RecordCount() const { return m_nCount; }
    unsigned RecordSize() const { return m_nSize; }

private:
    std::unique_ptr<CBufList> m_pDataList;
    std::unique_ptr<CBufList> m_pSpareList;
    unsigned m_nCount = 0;
    unsigned m_nSize = 0;
};
