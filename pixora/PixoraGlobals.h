#pragma once

#include "CZQFairMutex.h"
#include "CZQMutex.h"

class CRenderPortToHandle;
class CZQDisplay;

constexpr int kRenderPortCount = 500;
constexpr unsigned int kSubPortCount = 32;

extern CRenderPortToHandle g_cRenderPortToHandle;
// All OpenGL work of every handle; handed over in arrival order.
extern CZQFairMutex g_csContext;
extern CZQMutex g_csRenderManager;
extern CZQMutex g_csRenderPort[kRenderPortCount];
extern CZQMutex g_csLock;
extern CZQDisplay g_ZQDispaly;
extern const char g_chVersion[];

// Called by every port call between finding the handle's port and taking the
// port's mutex; lets tests step into that window. Null in normal use.
using PortLookedUpHook = void (*)(void* handle, int port);
extern PortLookedUpHook g_pfnPortLookedUp;
