/*
 * The abstract face of a sub-port's drawing code; CZQManager names a concrete renderer only where
 * it creates one. The format and effect come first through Init, then frames arrive through
 * UpdateFrameData. For each image the manager sets the fish-eye slots if the effect needs them,
 * the target size and both rectangles, and then calls Render. Swapping the window is not part of
 * this interface; CZQXgl does that.
 */
#pragma once

#include <pixora/Pixora.h>

// The renderer of one sub-port. Every operation runs with the sub-port's GL
// context current and g_csContext held; a renderer never makes a context
// current itself.
class CZQRender {
public:
    // Virtual because the manager deletes renderers through this base type.
    virtual ~CZQRender() = default;

    virtual int Init(tagZQPixelFormat eFormat, tagZQDisplayEffect eEffect) = 0;
    virtual int UpdateFrameData(
        unsigned char* pFrame, unsigned int nWidth, unsigned int nHeight, void* pReserved)
        = 0;
    virtual int Display(void* pReserved) = 0;
    virtual int DisplayBackGround(void* pReserved, unsigned int nReserved) = 0;
    virtual int GetCaptureData(unsigned char* pData, unsigned int* pSize, unsigned int* pWidth,
        unsigned int* pHeight, unsigned int* pFormat)
        = 0;
    virtual int Rotate(tagZQTransformParam* pParam) = 0;
    virtual int SetCallBack(unsigned int nType, DrawCallBack pfnCallBack, void* pUser) = 0;
    virtual int BeginDrawDC() = 0;
    virtual int EndDrawDC() = 0;
    virtual int SetVerticalSyncPeriod(unsigned int nPeriod) = 0;
    virtual int SetSurfaceParam(unsigned int nParam) = 0;
    virtual int DrawLines(tagZQPointF** ppPoints, unsigned int nCount, unsigned int bClosed,
        tagZQColor* pColor, unsigned int nWidth)
        = 0;
    virtual int DrawRect(tagZQRectF* pRect, tagZQColor* pColor, unsigned int nWidth) = 0;
    virtual int DrawPolygon(tagZQPointF** ppPoints, unsigned int nCount, unsigned int nReserved,
        tagZQColor* pColor, unsigned int nWidth)
        = 0;
    virtual int DrawFont(tagZQRectF* pRect, char* pText, unsigned int nReserved1, unsigned int nReserved2,
        tagZQColor* pColor, unsigned long nReserved3)
        = 0;
    virtual int DrawCircle(
        tagZQPointF* pCentre, float fRadiusX, float fRadiusY, tagZQColor* pColor, unsigned int nWidth)
        = 0;
    virtual int DrawPixels(unsigned char* pData, unsigned int nReserved1, unsigned int nReserved2,
        unsigned int nReserved3, unsigned int nReserved4)
        = 0;
    virtual int GetCapability(tagZQCapability* pCapability) = 0;
    virtual int GetD3DDevice(void** ppDevice) = 0;
    virtual int SetD3DDeviceAndSurface(void* pDevice, void* pSurface) = 0;
    virtual int Render() = 0;
    virtual int BeginRender() = 0;
    virtual int EndRender() = 0;
    virtual int DeInit() = 0;
    // nWhich is 1 for the source rectangle and 0 for the destination; a null rectangle stands for
    // the whole image or window.
    virtual int SetDisplayRect(tagZQRectF* pRect, unsigned int nWhich) = 0;
    // Receives the window's size in pixels, not that of the uploaded video frame, and is called
    // before each Render.
    virtual int SetFrameResolution(unsigned int nWidth, unsigned int nHeight) = 0;
    virtual int GetTexture(unsigned int nIndex) = 0;
    // Slots as the manager fills them: 0 to 3 hold RX1, RX2, RY1 and RY2; 4 the panorama rotation
    // or the PTZ zoom; 5 and 6 the horizontal cosine and sine; 7 and 8 the vertical ones.
    virtual int SetFishParam(float fValue, unsigned int nSlot) = 0;

    // Called instead of a current context when the sub-port's context cannot
    // be made current at tear-down: drop GL objects without GL calls.
    virtual void AbandonGLObjects() = 0;
};
