#pragma once

#include "CZQMutex.h"

class CZQLock {
public:
    explicit CZQLock(CZQMutex* pMutex)
        : m_pMutex(pMutex)
    {
        if (m_pMutex)
            m_pMutex->Lock();
    }
    ~CZQLock()
    {
        if (m_pMutex)
            m_pMutex->UnLock();
        m_pMutex = nullptr;
    }
    CZQLock(const CZQLock&) = delete;
    CZQLock& operator=(const CZQLock&) = delete;

private:
    CZQMutex* m_pMutex;
};
