/*
 * Exports the ZQ_ set of C functions and defines the create, destroy and version helpers shared
 * with the NOX_ set. A typical call builds a CPortCall from the handle, returns 0 if that yields
 * no manager or an argument fails its check, and otherwise returns the manager's own result while
 * the CPortCall is still in scope. The drawing functions instead cast the handle straight to the
 * manager, as they are meant to run inside the draw callback. A few entries only return 0.
 */
#include "CPortCall.h"

#include "PixoraExportHelpers.h"

#include <pixora/Pixora.h>

namespace {

// Valid sub-ports are 0 to 31. The type is unsigned, so a caller's -1 arrives as a huge number and
// is refused by the same comparison.
inline bool SubPortInRange(unsigned int nSubPort)
{
    return nSubPort < kSubPortCount;
}

} // namespace

// Reserves a port, then fetches its manager. The manager's address is itself the handle, which is
// why the drawing functions can cast it back.
void* PixoraCreateHandle()
{
    int nPort = -1;
    if (!g_cRenderPortToHandle.GetPort(&nPort))
        return nullptr;
    CZQManager* pManager = nullptr;
    {
        // The inner block releases the port's mutex before the failure path below locks it again.
        CZQLock lock(&g_csRenderPort[nPort]);
        pManager = g_cRenderPortToHandle.PortToHandle(nPort);
    }
    // A port without a manager must be given back, or it would stay reserved with no handle
    // through which to free it. The caller then receives null.
    if (!pManager) {
        CZQLock lock(&g_csRenderPort[nPort]);
        g_cRenderPortToHandle.FreePort(nPort);
    }
    return pManager;
}

int PixoraDestroyHandle(void* hHandle)
{
    CPortCall call(hHandle);
    if (!call.Manager())
        return 0;
    // The port number comes from the lookup, not from the caller. The manager must not be used
    // through this handle afterwards.
    g_cRenderPortToHandle.FreePort(call.Port());
    return 1;
}

// Needs no handle. The caller gets a pointer to the library's own constant text and must not free
// it.
int PixoraGetSDKVersion(const char** ppVersion)
{
    if (!ppVersion)
        return 0;
    *ppVersion = g_chVersion;
    return 1;
}

extern "C" {

void* ZQ_CreateHandle(void)
{
    return PixoraCreateHandle();
}

// Format 0 is refused before the manager is reached, while nReserved goes on unchanged.
int ZQ_Init(void* hHandle, tagZQPixelFormat eFormat, tagZQRenderEngine, unsigned int nReserved)
{
    CPortCall call(hHandle);
    if (!call.Manager() || eFormat == 0)
        return 0;
    // Only OpenGL exists, whatever the caller names.
    return call.Manager()->Init(eFormat, ZQ_RENDER_ENGINE_OPENGL, nReserved);
}

int ZQ_AddSubPort(void* hHandle, void* hWnd, unsigned int nSubPort, tagZQDisplayEffect eEffect)
{
    CPortCall call(hHandle);
    if (!call.Manager() || !SubPortInRange(nSubPort))
        return 0;
    return call.Manager()->AddSubPort(hWnd, nSubPort, eEffect);
}

int ZQ_SetDisplayRect(void* hHandle, unsigned int nSubPort, tagZQRectF* pSrcRect, tagZQRectF* pDstRect)
{
    CPortCall call(hHandle);
    if (!call.Manager() || !SubPortInRange(nSubPort))
        return 0;
    return call.Manager()->SetDisplayRect(nSubPort, pSrcRect, pDstRect);
}

int ZQ_SetCallBack(
    void* hHandle, unsigned int nSubPort, unsigned int nType, DrawCallBack pfnCallBack, void* pUser)
{
    CPortCall call(hHandle);
    if (!call.Manager() || !SubPortInRange(nSubPort))
        return 0;
    return call.Manager()->SetCallBack(nSubPort, nType, pfnCallBack, pUser);
}

int ZQ_SetVerticalSyncPeriod(void* hHandle, unsigned int nSubPort, unsigned int nPeriod)
{
    CPortCall call(hHandle);
    if (!call.Manager() || !SubPortInRange(nSubPort))
        return 0;
    return call.Manager()->SetVerticalSyncPeriod(nSubPort, nPeriod);
}

int ZQ_SetFishParam(void* hHandle, unsigned int nSubPort, float fValue, unsigned int nSlot)
{
    CPortCall call(hHandle);
    if (!call.Manager() || !SubPortInRange(nSubPort))
        return 0;
    return call.Manager()->SetFishParam(nSubPort, fValue, nSlot);
}

// No buffer length is passed along, so pFrame must really hold a whole frame of the format given
// to ZQ_Init. For YV12 at 640 x 480 that is 307200 + 2 * 76800 = 460800 bytes.
int ZQ_UpdateFrameData(
    void* hHandle, unsigned char* pFrame, unsigned int nWidth, unsigned int nHeight, void* pReserved)
{
    CPortCall call(hHandle);
    if (!call.Manager() || !pFrame)
        return 0;
    return call.Manager()->UpdateFrameData(pFrame, nWidth, nHeight, pReserved);
}

// The draw callback runs during this call, with the CPortCall still in scope; that is what the
// ZQ_Draw functions rely on.
int ZQ_Display(void* hHandle, unsigned int nSubPort, void* hWnd)
{
    CPortCall call(hHandle);
    if (!call.Manager() || !hWnd || !SubPortInRange(nSubPort))
        return 0;
    return call.Manager()->Display(nSubPort, hWnd);
}

// Works by window rather than sub-port, so there is no range check.
int ZQ_GetWndResolution(void* hHandle, void* hWnd, int* pWidth, int* pHeight)
{
    CPortCall call(hHandle);
    if (!call.Manager())
        return 0;
    return call.Manager()->GetWndResolution(hWnd, pWidth, pHeight);
}

int ZQ_WndResolutionChange(void* hHandle, unsigned int nSubPort)
{
    CPortCall call(hHandle);
    if (!call.Manager() || !SubPortInRange(nSubPort))
        return 0;
    return call.Manager()->WndResolutionChange(nSubPort);
}

// No CPortCall is made, since the surrounding ZQ_Display already has one. Null is the one bad
// handle caught here; any other value is used as a manager, so it must be live. Lines go to
// sub-port 0.
int ZQ_DrawLines(void* hHandle, tagZQPointF** ppPoints, unsigned int nCount, unsigned int bClosed,
    tagZQColor* pColor, unsigned int nWidth)
{
    if (!hHandle)
        return 0;
    return static_cast<CZQManager*>(hHandle)->DrawLines(0, ppPoints, nCount, bClosed, pColor, nWidth);
}

int ZQ_DrawFont(void* hHandle, tagZQRectF* pRect, char* pText, unsigned int nReserved1,
    unsigned int nReserved2, tagZQColor* pColor, unsigned long nReserved3)
{
    if (!hHandle)
        return 0;
    return static_cast<CZQManager*>(hHandle)->DrawFont(
        0, pRect, pText, nReserved1, nReserved2, pColor, nReserved3);
}

// Differs from ZQ_DrawFont in passing the caller's sub-port instead of 0.
int ZQ_DrawFontEx(void* hHandle, unsigned int nSubPort, tagZQRectF* pRect, char* pText,
    unsigned int nReserved1, unsigned int nReserved2, tagZQColor* pColor, unsigned long nReserved3)
{
    if (!hHandle)
        return 0;
    return static_cast<CZQManager*>(hHandle)->DrawFont(
        nSubPort, pRect, pText, nReserved1, nReserved2, pColor, nReserved3);
}

int ZQ_DrawRect(void* hHandle, tagZQRectF* pRect, tagZQColor* pColor, unsigned int nWidth)
{
    if (!hHandle)
        return 0;
    return static_cast<CZQManager*>(hHandle)->DrawRect(pRect, pColor, nWidth);
}

int ZQ_DrawPolygon(void* hHandle, tagZQPointF** ppPoints, unsigned int nCount, unsigned int nReserved,
    tagZQColor* pColor, unsigned int nWidth)
{
    if (!hHandle)
        return 0;
    return static_cast<CZQManager*>(hHandle)->DrawPolygon(ppPoints, nCount, nReserved, pColor, nWidth);
}

int ZQ_DrawPixels(void* hHandle, unsigned char* pData, unsigned int nReserved1, unsigned int nReserved2,
    unsigned int nReserved3, unsigned int nReserved4)
{
    if (!hHandle)
        return 0;
    return static_cast<CZQManager*>(hHandle)->DrawPixels(
        pData, nReserved1, nReserved2, nReserved3, nReserved4);
}

int ZQ_DelSubPort(void* hHandle, unsigned int nSubPort)
{
    CPortCall call(hHandle);
    if (!call.Manager() || !SubPortInRange(nSubPort))
        return 0;
    return call.Manager()->DelSubPort(nSubPort);
}

int ZQ_DestroyHandle(void* hHandle)
{
    return PixoraDestroyHandle(hHandle);
}

int ZQ_GetCapability(void* hHandle, tagZQCapability* pCapability)
{
    CPortCall call(hHandle);
    if (!call.Manager())
        return 0;
    return call.Manager()->GetCapability(pCapability);
}

int ZQ_GetSDKVersion(const char** ppVersion)
{
    return PixoraGetSDKVersion(ppVersion);
}

// A null pParam stops here, but a list with nCount 0 goes through, because an empty list is the
// way to ask for an unturned picture.
int ZQ_Rotate(void* hHandle, unsigned int nSubPort, tagZQTransformParam* pParam)
{
    CPortCall call(hHandle);
    if (!call.Manager() || !SubPortInRange(nSubPort) || !pParam)
        return 0;
    return call.Manager()->Rotate(nSubPort, pParam);
}

// Leaves the output pointers untouched, so their contents mean nothing after the call.
int ZQ_GetCaptureData(void*, unsigned char*, unsigned int*, unsigned int*, unsigned int*, unsigned int*)
{
    return 0;
}

int ZQ_RegisterListener(void*, void*)
{
    return 0;
}

int ZQ_DrawCircle(void*, tagZQPointF*, float, float, tagZQColor*, unsigned int)
{
    return 0;
}

int ZQ_GetLastError(void*)
{
    return 0;
}

} // extern "C"
