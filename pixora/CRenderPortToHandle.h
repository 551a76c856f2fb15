#pragma once

#include "PixoraGlobals.h"

#include <cstdint>

class CZQManager;

// The process-wide table of render ports; every operation runs under
// g_csRenderManager.
class CRenderPortToHandle {
public:
    enum SlotState : uint8_t { StateNeverUsed = 1, StateInUse = 2, StateFreed = 4 };

    CRenderPortToHandle();
    // Handles still open at process exit are deliberately not torn down: their
    // GL contexts may belong to a display that is already gone.
    virtual ~CRenderPortToHandle();

    int GetPort(int* pPort);
    void FreePort(int nPort);
    CZQManager* PortToHandle(int nPort);
    int HandleToPort(void* hHandle);
    uint8_t PortState(int nPort);

private:
    struct Slot {
        CZQManager* pHandle;
        uint8_t nState;
    };
    Slot m_slots[kRenderPortCount];
};
