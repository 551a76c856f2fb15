#pragma once

#include "CRenderPortToHandle.h"
#include "CZQLock.h"
#include "CZQManager.h"
#include "PixoraGlobals.h"

// The common frame of every exported call on a handle: find the handle's
// port, hold the port's mutex for the whole call, and hand out the manager
// only when the port still holds this very handle once the mutex is ours (a
// destroy and a create on the same port may have run between the look-up and
// the lock).
class CPortCall {
public:
    explicit CPortCall(void* hHandle)
    {
        m_nPort = g_cRenderPortToHandle.HandleToPort(hHandle);
        if (m_nPort < 0 || m_nPort >= kRenderPortCount)
            return;
        if (g_pfnPortLookedUp)
            g_pfnPortLookedUp(hHandle, m_nPort);
        m_pMutex = &g_csRenderPort[m_nPort];
        m_pMutex->Lock();
        CZQManager* pManager = g_cRenderPortToHandle.PortToHandle(m_nPort);
        if (pManager && static_cast<void*>(pManager) == hHandle)
            m_pManager = pManager;
    }
    ~CPortCall()
    {
        if (m_pMutex)
            m_pMutex->UnLock();
    }
    CPortCall(const CPortCall&) = delete;
    CPortCall& operator=(const CPortCall&) = delete;

    CZQManager* Manager() const { return m_pManager; }
    int Port() const { return m_nPort; }

private:
    int m_nPort = -1;
    CZQMutex* m_pMutex = nullptr;
    CZQManager* m_pManager = nullptr;
};
