/*
 * Exports the NOX_ set of C functions, which work on the same handles as the ZQ_ set. Many entries
 * pass straight to their ZQ_ twin, so the argument checks made there apply here too, while
 * creation, destruction and version go to the shared Pixora helpers. Init, the fish-eye type and
 * four NOX_FEC_ updates open a CPortCall themselves and return 0 when it yields no manager. The
 * remaining entries ignore their arguments and return a constant.
 */
#include "CPortCall.h"
#include "PixoraExportHelpers.h"

#include <pixora/Pixora.h>

extern "C" {

void* NOX_CreateHandle(void)
{
    return PixoraCreateHandle();
}

// The unnamed third argument is dropped: the manager gets OpenGL as the engine and 1 as the last
// value, whatever the caller passes. ZQ_Init, by contrast, hands its own nReserved on.
int NOX_Init(void* hHandle, tagZQPixelFormat eFormat, unsigned int)
{
    CPortCall call(hHandle);
    if (!call.Manager())
        return 0;
    return call.Manager()->Init(eFormat, ZQ_RENDER_ENGINE_OPENGL, 1);
}

// This form has no reserved pointer, so null is passed in its place. A null pFrame gives 0 through
// the check in ZQ_UpdateFrameData.
int NOX_UpdateFrameData(void* hHandle, unsigned char* pFrame, unsigned int nWidth, unsigned int nHeight)
{
    return ZQ_UpdateFrameData(hHandle, pFrame, nWidth, nHeight, nullptr);
}

int NOX_AddSubPortEx(void* hHandle, void* hWnd, unsigned int nSubPort, tagZQDisplayEffect eEffect)
{
    return ZQ_AddSubPort(hHandle, hWnd, nSubPort, eEffect);
}

// Checks the range itself because it does not go through ZQ_AddSubPort: 31 is the last sub-port
// accepted, and 32 gives 0 before the manager is called.
int NOX_AddSubPort(void* hHandle, unsigned int nSubPort, tagZQDisplayEffect eFishType)
{
    CPortCall call(hHandle);
    if (!call.Manager() || nSubPort >= kSubPortCount)
        return 0;
    return call.Manager()->FEC_SaveFishType(nSubPort, eFishType);
}

int NOX_DelSubPort(void* hHandle, unsigned int nSubPort)
{
    return ZQ_DelSubPort(hHandle, nSubPort);
}

int NOX_Display(void* hHandle, unsigned int nSubPort, void* hWnd, unsigned int)
{
    return ZQ_Display(hHandle, nSubPort, hWnd);
}

int NOX_SetDisplayRect(void* hHandle, unsigned int nSubPort, tagZQRectF* pSrcRect, tagZQRectF* pDstRect)
{
    return ZQ_SetDisplayRect(hHandle, nSubPort, pSrcRect, pDstRect);
}

int NOX_SetCallBack(
    void* hHandle, unsigned int nSubPort, unsigned int nType, DrawCallBack pfnCallBack, void* pUser)
{
    return ZQ_SetCallBack(hHandle, nSubPort, nType, pfnCallBack, pUser);
}

int NOX_SetVerticalSyncPeriod(void* hHandle, unsigned int nSubPort, unsigned int nPeriod)
{
    return ZQ_SetVerticalSyncPeriod(hHandle, nSubPort, nPeriod);
}

int NOX_GetWndResolution(void* hHandle, void* hWnd, int* pWidth, int* pHeight)
{
    return ZQ_GetWndResolution(hHandle, hWnd, pWidth, pHeight);
}

int NOX_WndResolutionChange(void* hHandle, unsigned int nSubPort)
{
    return ZQ_WndResolutionChange(hHandle, nSubPort);
}

int NOX_DestroyHandle(void* hHandle)
{
    return PixoraDestroyHandle(hHandle);
}

int NOX_GetSDKVersion(const char** ppVersion)
{
    return PixoraGetSDKVersion(ppVersion);
}

int NOX_FEC_UpDatePTZPosition(void* hHandle, unsigned int nSubPort, float fX, float fY)
{
    // The object lives until the function returns, so finding the manager and updating it belong
    // to one port call.
    CPortCall call(hHandle);
    if (!call.Manager())
        return 0;
    return call.Manager()->FEC_UpDatePTZPosition(nSubPort, fX, fY);
}

int NOX_FEC_UpDateRangeParam(void* hHandle, unsigned int nSubPort, float fRange)
{
    CPortCall call(hHandle);
    if (!call.Manager())
        return 0;
    return call.Manager()->FEC_UpDateRangeParam(nSubPort, fRange);
}

int NOX_FEC_UpDateWideScanAngle(void* hHandle, unsigned int nSubPort, float fAngle)
{
    CPortCall call(hHandle);
    if (!call.Manager())
        return 0;
    return call.Manager()->FEC_UpDateWideScanAngle(nSubPort, fAngle);
}

int NOX_FEC_UpDateCircyeParam(
    void* hHandle, unsigned int nSubPort, float fRX1, float fRX2, float fRY1, float fRY2)
{
    CPortCall call(hHandle);
    if (!call.Manager())
        return 0;
    return call.Manager()->FEC_UpDateCircyeParam(nSubPort, fRX1, fRX2, fRY1, fRY2);
}

// The result 1 is fixed and says nothing about the handle; position and range reach the manager
// through their two separate functions.
int NOX_FEC_UpDatePTZandRangeParam(void*, unsigned int, float, float, float)
{
    return 1;
}

int NOX_SetTransform(void*, unsigned int, tagZQTransformParam*)
{
    return 0;
}

int NOX_Reset(void*, unsigned int)
{
    return 0;
}

// None of the output pointers is written, so the caller's variables keep their earlier values.
int NOX_GetCaptureData(void*, unsigned char*, unsigned int*, unsigned int*, unsigned int*, unsigned int*)
{
    return 0;
}

int NOX_DrawLine(void*, tagZQPointF**, unsigned int, unsigned int, tagZQColor*, unsigned int)
{
    return 0;
}

int NOX_DrawRect(void*, tagZQRectF*, tagZQColor*, unsigned int)
{
    return 0;
}

int NOX_DrawCircle(void*, tagZQPointF*, float, float, tagZQColor*, unsigned int)
{
    return 0;
}

int NOX_DrawPixels(void*, unsigned char*, unsigned int, unsigned int, unsigned int, unsigned int)
{
    return 0;
}

int NOX_GetCapability(void*, tagZQCapability*)
{
    return 0;
}

int NOX_GetLastError(void*)
{
    return 0;
}

} // extern "C"
