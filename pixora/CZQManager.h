/*
 * Declares the state kept per sub-port and the calls that change it. All arrays are indexed by
 * sub-port number, so one number selects a record, a renderer, a GLX wrapper and a set of fish-eye
 * values that belong together. Most setters just store or forward; the stored values come together
 * when Display draws. Methods that return int use 0 for refusal or failure.
 */
#pragma once

#include "PixoraGlobals.h"

#include <pixora/Pixora.h>

// Declared only by name, since the class holds nothing but pointers to them; code that deletes or
// calls them needs the full definitions.
class CZQXgl;
class CZQRender;

// The display record of one sub-port (allocated with malloc, zero-filled).
struct RenderParam {
    // Called with pUser after each successfully rendered image, before the swap; null means no
    // call.
    DrawCallBack pfnCallBack;
    void* pUser;
    tagZQRectF* pSrcRect; // private copy, null = whole image
    tagZQRectF* pDstRect; // private copy, null = whole window
    // Fixed when the sub-port is added; decides whether Display sends fish-eye values to the
    // renderer.
    tagZQDisplayEffect eEffect;
    // The window handle given to AddSubPort. Display compares it with its own argument, and
    // GetWndResolution uses it to find the sub-port.
    void* hWnd;
};

// The object behind one render handle: up to 32 sub-ports, each binding one
// window to its own GLX context and renderer. One frame is uploaded into
// every sub-port; each sub-port is displayed on request. Callers hold the
// port's mutex; every OpenGL step runs under g_csContext.
class CZQManager {
public:
    explicit CZQManager(unsigned int nPort);
    ~CZQManager();
    CZQManager(const CZQManager&) = delete;
    CZQManager& operator=(const CZQManager&) = delete;

    int Init(tagZQPixelFormat eFormat, tagZQRenderEngine eEngine, unsigned int nReserved);
    int AddSubPort(void* hWnd, unsigned int nSubPort, tagZQDisplayEffect eEffect);
    int DelSubPort(unsigned int nSubPort);
    int SetDisplayRect(unsigned int nSubPort, tagZQRectF* pSrcRect, tagZQRectF* pDstRect);
    int SetCallBack(unsigned int nSubPort, unsigned int nType, DrawCallBack pfnCallBack, void* pUser);
    int SetVerticalSyncPeriod(unsigned int nSubPort, unsigned int nPeriod);
    int SetFishParam(unsigned int nSubPort, float fValue, unsigned int nSlot);
    int UpdateFrameData(unsigned char* pFrame, unsigned int nWidth, unsigned int nHeight, void* pReserved);
    int Display(unsigned int nSubPort, void* hWnd);
    int GetWndResolution(void* hWnd, int* pWidth, int* pHeight);
    int WndResolutionChange(unsigned int nSubPort);
    int DrawLines(unsigned int nSubPort, tagZQPointF** ppPoints, unsigned int nCount, unsigned int bClosed,
        tagZQColor* pColor, unsigned int nWidth);
    int DrawFont(unsigned int nSubPort, tagZQRectF* pRect, char* pText, unsigned int nReserved1,
        unsigned int nReserved2, tagZQColor* pColor, unsigned long nReserved3);
    int DrawRect(tagZQRectF*, tagZQColor*, unsigned int) { return 0; }
    int DrawPolygon(tagZQPointF**, unsigned int, unsigned int, tagZQColor*, unsigned int) { return 0; }
    int DrawCircle(tagZQPointF*, float, float, tagZQColor*, unsigned int) { return 0; }
    int DrawPixels(unsigned char*, unsigned int, unsigned int, unsigned int, unsigned int) { return 0; }
    int GetCapability(tagZQCapability*) { return 0; }
    int GetLastError() { return 0; }
    int GetCaptureData(unsigned int nSubPort, unsigned char* pData, unsigned int* pSize, unsigned int* pWidth,
        unsigned int* pHeight, unsigned int* pFormat);
    int Rotate(unsigned int nSubPort, tagZQTransformParam* pParam);
    int RegisterDisplayWnd(void*) { return 1; }

    // Fish-eye state of a sub-port.
    int FEC_SaveFishType(unsigned int nSubPort, tagZQDisplayEffect eFishType);
    // The position is a fraction of the image, with 0.5 as the centre on both axes.
    int FEC_UpDatePTZPosition(unsigned int nSubPort, float fX, float fY);
    int FEC_UpDateRangeParam(unsigned int nSubPort, float fRange);
    int FEC_UpDateWideScanAngle(unsigned int nSubPort, float fAngle);
    int FEC_UpDateCircyeParam(unsigned int nSubPort, float fRX1, float fRX2, float fRY1, float fRY2);

    // The fish-eye arithmetic; no state.
    static int ComputeAngleVertical(
        float fX, float fY, int nType, float* pHCos, float* pHSin, float* pVCos, float* pVSin);
    static int ComputeAngleHorizontal(
        float fX, float fY, float* pHCos, float* pHSin, float* pVCos, float* pVSin);
    // Returns 1 for a point that is inside, not outside.
    static int IsOutofImage(
        float fHCos, float fHSin, float fVCos, float fVSin, float fZoom, float fPX, float fPY, int nType);

    // A copy of one sub-port's fish-eye values, so changing it has no effect on the manager.
    struct FishState {
        float fZoom;
        float fPanoramaRotation;
        float fHCos;
        float fVCos;
        float fHSin;
        float fVSin;
        float fRX1;
        float fRX2;
        float fRY1;
        float fRY2;
        tagZQDisplayEffect eFishType;
    };
    FishState GetFishState(unsigned int nSubPort) const;
    tagZQPixelFormat PixelFormat() const { return m_eFormat; }
    // True once the latest upload into this sub-port succeeded; a null frame or a failed upload
    // makes it false again.
    bool IsReady(unsigned int nSubPort) const { return nSubPort < kSubPortCount && !m_bNotReady[nSubPort]; }
    // The manager keeps ownership; the pointer ends with DeInit. It is null for an empty slot or a
    // number out of range.
    CZQRender* Renderer(unsigned int nSubPort) const
    {
        return nSubPort < kSubPortCount ? m_pRender[nSubPort] : nullptr;
    }
    CZQXgl* Context(unsigned int nSubPort) const
    {
        return nSubPort < kSubPortCount ? m_pXgl[nSubPort] : nullptr;
    }

private:
    int AllocAndInitRenderParam(void* hWnd, unsigned int nSubPort, tagZQDisplayEffect eEffect);
    int OpenGLRender(unsigned int nSubPort, void* hWnd);
    bool EnsureContext(unsigned int nSubPort, void* hWnd);
    int DeInit();
    static void FreeRenderParam(RenderParam* pParam);

    // Owned, like the two arrays below; null marks an empty slot. A renderer has to be deleted
    // before its wrapper, because its GL objects live in that wrapper's context.
    CZQXgl* m_pXgl[kSubPortCount] = {};
    CZQRender* m_pRender[kSubPortCount] = {};
    RenderParam* m_pParam[kSubPortCount] = {};
    tagZQPixelFormat m_eFormat = ZQ_PIXEL_FORMAT_YV12;
    // The window size queried last, shared by all sub-ports, so it is valid only right after the
    // query that filled it.
    int m_nLastWidth = 0;
    int m_nLastHeight = 0;
    unsigned int m_nPort;
    // Goes to renderer slot 4, but only for the PTZ effects.
    float m_fPTZZoom[kSubPortCount];
    // Already carries its sign: negated for ceiling types.
    float m_fPanoramaRotation[kSubPortCount];
    // The angles are kept as cosine and sine pairs. All four values change together, and only
    // after a PTZ position has been accepted.
    float m_fHAngleCos[kSubPortCount];
    float m_fVAngleCos[kSubPortCount];
    float m_fHAngleSin[kSubPortCount];
    float m_fVAngleSin[kSubPortCount];
    float m_fRX1[kSubPortCount];
    float m_fRX2[kSubPortCount];
    float m_fRY1[kSubPortCount];
    float m_fRY2[kSubPortCount];
    // Set by FEC_SaveFishType and separate from the record's eEffect; the FEC_ setters consult
    // this one.
    tagZQDisplayEffect m_eFishType[kSubPortCount];
    // Inverted flag, one byte each so that memset can set them all: 1 blocks Display, 0 allows it.
    unsigned char m_bNotReady[kSubPortCount];
};
