/*
 * Hands out render ports, each a table slot owning one CZQManager whose address serves as the
 * handle. GetPort creates the manager, the look-ups translate between port and handle, and
 * FreePort empties the slot before deleting the manager. A freed slot can be given out again, so a
 * port number alone does not identify a handle.
 */
#include "CRenderPortToHandle.h"

#include "CZQLock.h"
#include "CZQManager.h"

#include <new>

CRenderPortToHandle::CRenderPortToHandle()
{
    for (Slot& slot : m_slots)
        slot = { nullptr, StateNeverUsed };
}

CRenderPortToHandle::~CRenderPortToHandle() = default;

int CRenderPortToHandle::GetPort(int* pPort)
{
    if (!pPort)
        return 0;
    CZQLock lock(&g_csRenderManager);
    for (int i = 0; i < kRenderPortCount; ++i) {
        // The lowest empty slot wins, whether never used or freed.
        if (m_slots[i].pHandle)
            continue;
        CZQManager* pManager = new (std::nothrow) CZQManager(static_cast<unsigned int>(i));
        if (!pManager)
            return 0;
        m_slots[i].pHandle = pManager;
        m_slots[i].nState = StateInUse;
        *pPort = i;
        return 1;
    }
    return 0;
}

void CRenderPortToHandle::FreePort(int nPort)
{
    if (nPort < 0 || nPort >= kRenderPortCount)
        return;
    CZQManager* pManager = nullptr;
    {
        CZQLock lock(&g_csRenderManager);
        pManager = m_slots[nPort].pHandle;
        if (!pManager)
            return;
        // Cleared before the delete, so no look-up can find a manager that is being torn down.
        m_slots[nPort].pHandle = nullptr;
        m_slots[nPort].nState = StateFreed;
    }
    // Torn down outside the table mutex: the tear-down takes g_csContext, and a
    // draw callback holding g_csContext may look up a handle in the table.
    // The caller still holds the port's own mutex, so nobody reaches this
    // manager meanwhile.
    delete pManager;
}

CZQManager* CRenderPortToHandle::PortToHandle(int nPort)
{
    CZQLock lock(&g_csRenderManager);
    if (nPort < 0 || nPort >= kRenderPortCount)
        return nullptr;
    if (m_slots[nPort].nState == StateFreed)
        return nullptr;
    return m_slots[nPort].pHandle;
}

int CRenderPortToHandle::HandleToPort(void* hHandle)
{
    // Empty slots hold null, so a null handle would otherwise match the first of them.
    if (!hHandle)
        return -1;
    CZQLock lock(&g_csRenderManager);
    for (int i = 0; i < kRenderPortCount; ++i) {
        if (m_slots[i].pHandle == hHandle)
            return i;
    }
    return -1;
}

uint8_t CRenderPortToHandle::PortState(int nPort)
{
    CZQLock lock(&g_csRenderManager);
    // 0 is no SlotState value, so it marks a port out of range.
    if (nPort < 0 || nPort >= kRenderPortCount)
        return 0;
    return m_slots[nPort].nState;
}
