#include "PixoraGlobals.h"

#include "CRenderPortToHandle.h"
#include "CZQDisplay.h"

// One translation unit, so the definition order below is the construction
// order at load time.
CRenderPortToHandle g_cRenderPortToHandle;
CZQFairMutex g_csContext;
CZQMutex g_csRenderManager;
CZQMutex g_csRenderPort[kRenderPortCount];
CZQMutex g_csLock;
CZQDisplay g_ZQDispaly;

const char g_chVersion[] = "V1.0.0.1, build20171031";

PortLookedUpHook g_pfnPortLookedUp = nullptr;
