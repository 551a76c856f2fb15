#pragma once

#include "CZQFairMutex.h"
#include "CZQMutex.h"

// Holds a CZQMutex or a CZQFairMutex for its scope; a null pointer holds
// nothing.
template <class Mutex> class CZQLock {
public:
    explicit CZQLock(Mutex* pMutex)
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
    Mutex* m_pMutex;
};
