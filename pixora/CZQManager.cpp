/*
 * Keeps three parallel slots for each sub-port number: a record of what to show, a renderer and a
 * GLX wrapper. A sub-port is added first; UpdateFrameData then uploads one frame into every
 * sub-port that has both a record and a renderer and marks it ready, and Display draws a ready one
 * and swaps its window. The fish-eye setters only store numbers per sub-port, which Display passes
 * to the renderer before drawing. Uploading, drawing and tear-down run under g_csContext and let
 * go of the GLX context before the lock, so that another thread can make it current next.
 */
#include "CZQManager.h"

#include "COpenGLRender.h"
#include "CZQLock.h"
#include "CZQXgl.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

// The defaults describe an untouched view: both angles are zero (cosine 1, sine 0), the ranges run
// from 0 to 1, and nothing counts as ready until a frame has been uploaded.
CZQManager::CZQManager(unsigned int nPort)
    : m_nPort(nPort)
{
    for (unsigned int i = 0; i < kSubPortCount; ++i) {
        m_fPTZZoom[i] = 1.035f;
        m_fPanoramaRotation[i] = 0.0f;
        m_fHAngleCos[i] = 1.0f;
        m_fVAngleCos[i] = 1.0f;
        m_fHAngleSin[i] = 0.0f;
        m_fVAngleSin[i] = 0.0f;
        m_fRX1[i] = 0.0f;
        m_fRX2[i] = 1.0f;
        m_fRY1[i] = 0.0f;
        m_fRY2[i] = 1.0f;
        m_eFishType[i] = ZQ_EFFECT_NORMAL;
        m_bNotReady[i] = 1;
    }
}

CZQManager::~CZQManager()
{
    DeInit();
}

// Must match the malloc calls that made the record and its two rectangles. A rectangle that was
// never set is null, which free accepts.
void CZQManager::FreeRenderParam(RenderParam* pParam)
{
    if (!pParam)
        return;
    free(pParam->pSrcRect);
    free(pParam->pDstRect);
    free(pParam);
}

// Only stores the format. It reaches a renderer when its sub-port is added, so Init has to come
// before AddSubPort; renderers that exist already keep the format they were given.
int CZQManager::Init(tagZQPixelFormat eFormat, tagZQRenderEngine eEngine, unsigned int)
{
    if (eEngine != ZQ_RENDER_ENGINE_OPENGL)
        return 0;
    m_eFormat = eFormat;
    return 1;
}

// The sub-port's GL context, made on its window the first time it is needed.
// Call with the context lock held.
bool CZQManager::EnsureContext(unsigned int nSubPort, void* hWnd)
{
    if (m_pXgl[nSubPort])
        return true;
    // This makes the wrapper and ties it to the window. The GLX context itself is created later,
    // by the first ZQMakeCurrent.
    m_pXgl[nSubPort] = new (std::nothrow) CZQXgl();
    if (!m_pXgl[nSubPort])
        return false;
    return m_pXgl[nSubPort]->ZQInit(hWnd) != 0;
}

int CZQManager::AddSubPort(void* hWnd, unsigned int nSubPort, tagZQDisplayEffect eEffect)
{
    if (nSubPort >= kSubPortCount || !hWnd)
        return 0;
    // A slot is taken while it has either a record or a renderer, so adding the same number twice
    // fails and leaves the first binding as it was.
    if (m_pParam[nSubPort] || m_pRender[nSubPort])
        return 0;
    return AllocAndInitRenderParam(hWnd, nSubPort, eEffect);
}

int CZQManager::AllocAndInitRenderParam(void* hWnd, unsigned int nSubPort, tagZQDisplayEffect eEffect)
{
    RenderParam* pParam = static_cast<RenderParam*>(malloc(sizeof(RenderParam)));
    if (!pParam)
        return 0;
    // The zeros carry meaning: null rectangles select the whole image and the whole window, and a
    // null callback is skipped when drawing.
    memset(pParam, 0, sizeof(RenderParam));
    pParam->hWnd = hWnd;
    pParam->eEffect = eEffect;
    m_pParam[nSubPort] = pParam;

    CZQLock lock(&g_csContext);
    // Looked at again because the test in AddSubPort ran before the lock was taken.
    if (m_pRender[nSubPort])
        return 0;
    if (!EnsureContext(nSubPort, hWnd))
        return 0;
    m_pRender[nSubPort] = new (std::nothrow) COpenGLRender();
    if (!m_pRender[nSubPort]) {
        // Gives the record back, so that the slot has neither record nor renderer and can be added
        // again.
        DelSubPort(nSubPort);
        return 0;
    }
    return m_pRender[nSubPort]->Init(m_eFormat, eEffect);
}

// Frees the record alone. The renderer and the GLX wrapper stay in their slots until DeInit;
// without a record, UpdateFrameData skips the sub-port and Display refuses it.
int CZQManager::DelSubPort(unsigned int nSubPort)
{
    if (nSubPort >= kSubPortCount)
        return 0;
    FreeRenderParam(m_pParam[nSubPort]);
    m_pParam[nSubPort] = nullptr;
    return 1;
}

// Copies the rectangles, so the caller's may go away after the call. They take effect at the next
// Display, which passes them to the renderer.
int CZQManager::SetDisplayRect(unsigned int nSubPort, tagZQRectF* pSrcRect, tagZQRectF* pDstRect)
{
    if (nSubPort >= kSubPortCount || !m_pParam[nSubPort])
        return 0;
    RenderParam* pParam = m_pParam[nSubPort];
    tagZQRectF** copies[2] = { &pParam->pSrcRect, &pParam->pDstRect };
    tagZQRectF* given[2] = { pSrcRect, pDstRect };
    for (int i = 0; i < 2; ++i) {
        if (given[i]) {
            // An existing copy is overwritten in place; memory is allocated only when the
            // rectangle was unset.
            if (!*copies[i]) {
                *copies[i] = static_cast<tagZQRectF*>(malloc(sizeof(tagZQRectF)));
                if (!*copies[i])
                    return 0;
            }
            **copies[i] = *given[i];
        } else {
            // A null argument is a request, not an omission: it drops the stored copy and returns
            // to the whole image or window.
            free(*copies[i]);
            *copies[i] = nullptr;
        }
    }
    return 1;
}

int CZQManager::SetCallBack(unsigned int nSubPort, unsigned int, DrawCallBack pfnCallBack, void* pUser)
{
    if (nSubPort >= kSubPortCount || !m_pParam[nSubPort])
        return 0;
    m_pParam[nSubPort]->pfnCallBack = pfnCallBack;
    m_pParam[nSubPort]->pUser = pUser;
    return 1;
}

int CZQManager::SetVerticalSyncPeriod(unsigned int nSubPort, unsigned int nPeriod)
{
    if (nSubPort >= kSubPortCount || !m_pRender[nSubPort])
        return 0;
    return m_pRender[nSubPort]->SetVerticalSyncPeriod(nPeriod);
}

int CZQManager::SetFishParam(unsigned int nSubPort, float fValue, unsigned int nSlot)
{
    if (nSubPort >= kSubPortCount || !m_pRender[nSubPort])
        return 0;
    return m_pRender[nSubPort]->SetFishParam(fValue, nSlot);
}

// One sub-port's failure does not stop the others. With three sub-ports of which the second fails,
// the first and third become ready, the second is marked not ready, and the result is 0. Sub-ports
// without a record or renderer are passed over and do not count as failures, so with none added
// the result is 1.
int CZQManager::UpdateFrameData(
    unsigned char* pFrame, unsigned int nWidth, unsigned int nHeight, void* pReserved)
{
    if (!pFrame) {
        // No frame means nothing valid to show: Display refuses every sub-port until an upload
        // succeeds again.
        memset(m_bNotReady, 1, sizeof(m_bNotReady));
        return 0;
    }
    CZQLock lock(&g_csContext);
    int nResult = 1;
    for (unsigned int i = 0; i < kSubPortCount; ++i) {
        if (!m_pRender[i] || !m_pParam[i])
            continue;
        void* hWnd = m_pParam[i]->hWnd;
        CZQXgl* pXgl = m_pXgl[i];
        if (!pXgl || !pXgl->ZQMakeCurrent(hWnd, 1)) {
            m_bNotReady[i] = 1;
            nResult = 0;
            continue;
        }
        const int nUploaded = m_pRender[i]->UpdateFrameData(pFrame, nWidth, nHeight, pReserved);
        // Released before the next sub-port's turn and before the lock is dropped, since a context
        // can be current on only one thread at a time.
        const int nReleased = pXgl->ZQMakeCurrent(hWnd, 0);
        if (!nUploaded || !nReleased) {
            m_bNotReady[i] = 1;
            nResult = 0;
            continue;
        }
        m_bNotReady[i] = 0;
    }
    return nResult;
}

// Draws the frame uploaded last; it takes no image data itself. The window must be the one the
// sub-port was added with.
int CZQManager::Display(unsigned int nSubPort, void* hWnd)
{
    if (nSubPort >= kSubPortCount || !hWnd || m_bNotReady[nSubPort])
        return 0;
    CZQRender* pRender = m_pRender[nSubPort];
    RenderParam* pParam = m_pParam[nSubPort];
    CZQXgl* pXgl = m_pXgl[nSubPort];
    if (!pRender || !pParam || pParam->hWnd != hWnd || !pXgl)
        return 0;

    // This goes by the effect given to AddSubPort, while the FEC_ setters go by the type stored
    // with FEC_SaveFishType.
    if (pParam->eEffect != ZQ_EFFECT_NORMAL) {
        pRender->SetFishParam(m_fHAngleCos[nSubPort], 5);
        pRender->SetFishParam(m_fVAngleCos[nSubPort], 7);
        pRender->SetFishParam(m_fHAngleSin[nSubPort], 6);
        pRender->SetFishParam(m_fVAngleSin[nSubPort], 8);
        pRender->SetFishParam(m_fPanoramaRotation[nSubPort], 4);
        pRender->SetFishParam(m_fRX1[nSubPort], 0);
        pRender->SetFishParam(m_fRX2[nSubPort], 1);
        pRender->SetFishParam(m_fRY1[nSubPort], 2);
        pRender->SetFishParam(m_fRY2[nSubPort], 3);
        // Slot 4 serves two purposes: panorama rotation, and zoom for the PTZ effects. The zoom
        // must therefore be written after the rotation, or the rotation would replace it.
        if (pParam->eEffect == ZQ_EFFECT_PTZ_CEILING || pParam->eEffect == ZQ_EFFECT_PTZ_FLOOR
            || pParam->eEffect == ZQ_EFFECT_PTZ_WALL)
            pRender->SetFishParam(m_fPTZZoom[nSubPort], 4);
    }

    CZQLock lock(&g_csContext);
    if (pXgl->ZQMakeCurrent(hWnd, 1) != 1)
        return 1;
    const int nDrawn = OpenGLRender(nSubPort, hWnd);
    // Released even when drawing failed: a context left current here would be
    // current on this thread while another thread tries to make it current.
    const int nReleased = pXgl->ZQMakeCurrent(hWnd, 0);
    return (nDrawn && nReleased) ? 1 : 0;
}

// Expects the sub-port's context to be current and g_csContext to be held; Display sees to both.
// The order is size, rectangles, image, callback, swap.
int CZQManager::OpenGLRender(unsigned int nSubPort, void* hWnd)
{
    CZQXgl* pXgl = m_pXgl[nSubPort];
    // Asked for on every draw, so that a resized window is followed. A window without area cannot
    // be drawn to and ends the call here.
    if (!pXgl->GetWndResolution(hWnd, &m_nLastWidth, &m_nLastHeight) || m_nLastWidth == 0
        || m_nLastHeight == 0)
        return 0;
    CZQRender* pRender = m_pRender[nSubPort];
    RenderParam* pParam = m_pParam[nSubPort];
    if (!pRender || !pParam)
        return 0;
    if (!pRender->SetFrameResolution(
            static_cast<unsigned int>(m_nLastWidth), static_cast<unsigned int>(m_nLastHeight)))
        return 0;
    pRender->SetDisplayRect(pParam->pSrcRect, 1);
    pRender->SetDisplayRect(pParam->pDstRect, 0);
    if (!pRender->Render())
        return 0;
    // Called after the image and before the swap, so that whatever it draws lands on top of the
    // image and appears in the same swap. It runs with the context current and the lock held, and
    // not at all when Render failed.
    if (pParam->pfnCallBack)
        pParam->pfnCallBack(pParam->pUser, nSubPort, 0, nullptr, 0, 0);
    return pXgl->ZQSwap(hWnd);
}

// Answers only for a window that belongs to a sub-port; the outputs are written only on success.
int CZQManager::GetWndResolution(void* hWnd, int* pWidth, int* pHeight)
{
    if (!hWnd || !pWidth || !pHeight)
        return 0;
    unsigned int nSubPort = kSubPortCount;
    // If several sub-ports share the window, the lowest number is used.
    for (unsigned int i = 0; i < kSubPortCount; ++i) {
        if (m_pParam[i] && m_pParam[i]->hWnd == hWnd) {
            nSubPort = i;
            break;
        }
    }
    if (nSubPort == kSubPortCount)
        return 0;
    CZQLock lock(&g_csContext);
    if (!EnsureContext(nSubPort, hWnd))
        return 0;
    int nWidth = 0;
    int nHeight = 0;
    if (!m_pXgl[nSubPort]->GetWndResolution(hWnd, &nWidth, &nHeight))
        return 0;
    m_nLastWidth = nWidth;
    m_nLastHeight = nHeight;
    *pWidth = nWidth;
    *pHeight = nHeight;
    return 1;
}

// Measures nothing; it marks the cached size as stale, and the next size query asks the X server.
int CZQManager::WndResolutionChange(unsigned int nSubPort)
{
    if (nSubPort >= kSubPortCount || !m_pXgl[nSubPort])
        return 0;
    return m_pXgl[nSubPort]->WndResolutionChange();
}

int CZQManager::DrawLines(unsigned int nSubPort, tagZQPointF** ppPoints, unsigned int nCount,
    unsigned int bClosed, tagZQColor* pColor, unsigned int nWidth)
{
    if (nSubPort >= kSubPortCount || !m_pRender[nSubPort])
        return 0;
    return m_pRender[nSubPort]->DrawLines(ppPoints, nCount, bClosed, pColor, nWidth);
}

int CZQManager::DrawFont(unsigned int nSubPort, tagZQRectF* pRect, char* pText, unsigned int nReserved1,
    unsigned int nReserved2, tagZQColor* pColor, unsigned long nReserved3)
{
    if (nSubPort >= kSubPortCount || !m_pRender[nSubPort])
        return 0;
    return m_pRender[nSubPort]->DrawFont(pRect, pText, nReserved1, nReserved2, pColor, nReserved3);
}

int CZQManager::GetCaptureData(unsigned int nSubPort, unsigned char* pData, unsigned int* pSize,
    unsigned int* pWidth, unsigned int* pHeight, unsigned int* pFormat)
{
    if (nSubPort >= kSubPortCount || !m_pRender[nSubPort])
        return 0;
    return m_pRender[nSubPort]->GetCaptureData(pData, pSize, pWidth, pHeight, pFormat);
}

// Needs no context: the renderer keeps the turn and applies it when it draws.
int CZQManager::Rotate(unsigned int nSubPort, tagZQTransformParam* pParam)
{
    if (nSubPort >= kSubPortCount || !m_pRender[nSubPort])
        return 0;
    return m_pRender[nSubPort]->Rotate(pParam);
}

// Each renderer is deleted while its own context is current, because GL objects can only be
// deleted there. Then the context is released, and only then is its wrapper deleted.
int CZQManager::DeInit()
{
    CZQLock lock(&g_csContext);
    for (unsigned int i = 0; i < kSubPortCount; ++i) {
        CZQXgl* pXgl = m_pXgl[i];
        // A sub-port whose context was never created (no frame uploaded yet)
        // has nothing to make current; its objects are freed all the same,
        // and so are those of every later sub-port.
        bool bCurrent = false;
        // The null window is enough here: ZQMakeCurrent binds the window it stored and needs the
        // argument only when it still has to create a context.
        if (pXgl && pXgl->HasContext())
            bCurrent = pXgl->ZQMakeCurrent(nullptr, 1) == 1;

        FreeRenderParam(m_pParam[i]);
        m_pParam[i] = nullptr;

        if (m_pRender[i]) {
            // GL calls without a current context would not reach this sub-port's objects, so the
            // renderer is told to forget them before its destructor runs.
            if (!bCurrent)
                m_pRender[i]->AbandonGLObjects();
            delete m_pRender[i];
            m_pRender[i] = nullptr;
        }
        if (pXgl) {
            if (bCurrent)
                pXgl->ZQMakeCurrent(nullptr, 0);
            delete pXgl;
            m_pXgl[i] = nullptr;
        }
    }
    return 1;
}

// Returns a snapshot by value. For a number out of range every field is zero, including the zoom,
// which is above 1 for a real sub-port.
CZQManager::FishState CZQManager::GetFishState(unsigned int nSubPort) const
{
    FishState state {};
    if (nSubPort >= kSubPortCount)
        return state;
    state.fZoom = m_fPTZZoom[nSubPort];
    state.fPanoramaRotation = m_fPanoramaRotation[nSubPort];
    state.fHCos = m_fHAngleCos[nSubPort];
    state.fVCos = m_fVAngleCos[nSubPort];
    state.fHSin = m_fHAngleSin[nSubPort];
    state.fVSin = m_fVAngleSin[nSubPort];
    state.fRX1 = m_fRX1[nSubPort];
    state.fRX2 = m_fRX2[nSubPort];
    state.fRY1 = m_fRY1[nSubPort];
    state.fRY2 = m_fRY2[nSubPort];
    state.eFishType = m_eFishType[nSubPort];
    return state;
}

// Has to come before the other FEC_ setters: they read this type to decide whether they apply and
// which formula to use.
int CZQManager::FEC_SaveFishType(unsigned int nSubPort, tagZQDisplayEffect eFishType)
{
    if (nSubPort >= kSubPortCount)
        return 0;
    m_eFishType[nSubPort] = eFishType;
    return 1;
}

int CZQManager::FEC_UpDateCircyeParam(unsigned int nSubPort, float fRX1, float fRX2, float fRY1, float fRY2)
{
    if (nSubPort >= kSubPortCount || m_eFishType[nSubPort] == ZQ_EFFECT_NORMAL)
        return 0;
    m_fRX1[nSubPort] = fRX1;
    m_fRX2[nSubPort] = fRX2;
    m_fRY1[nSubPort] = fRY1;
    m_fRY2[nSubPort] = fRY2;
    return 1;
}

// The angle is stored as given for the floor types and negated for the ceiling types, so 30
// becomes -30 on a ceiling. Other types are refused and keep their rotation.
int CZQManager::FEC_UpDateWideScanAngle(unsigned int nSubPort, float fAngle)
{
    if (nSubPort >= kSubPortCount)
        return 0;
    switch (static_cast<int>(m_eFishType[nSubPort])) {
    case ZQ_EFFECT_360_FLOOR:
    case ZQ_EFFECT_180_FLOOR:
        m_fPanoramaRotation[nSubPort] = fAngle;
        return 1;
    case ZQ_EFFECT_360_CEILING:
    case ZQ_EFFECT_180_CEILING:
        m_fPanoramaRotation[nSubPort] = -fAngle;
        return 1;
    default:
        return 0;
    }
}

int CZQManager::FEC_UpDateRangeParam(unsigned int nSubPort, float fRange)
{
    if (nSubPort >= kSubPortCount)
        return 0;
    const int nType = m_eFishType[nSubPort];
    if (nType != ZQ_EFFECT_PTZ_CEILING && nType != ZQ_EFFECT_PTZ_FLOOR && nType != ZQ_EFFECT_PTZ_WALL)
        return 0;
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // Zero is refused as well.
    if (!(fRange >= 0.00001f && fRange <= 1.0f))
        return 0;
    // Maps the range linearly to a zoom of just over 1 up to 8: 0.5 gives 4.5 and 1.0 gives 8.
    m_fPTZZoom[nSubPort] = 1.0f + 7.0f * fRange;
    return 1;
}

// Turns a target point in the image, with (0.5, 0.5) as its centre, into view angles. They are
// stored only if the view passes the edge tests below; a refused move leaves the previous angles
// untouched.
int CZQManager::FEC_UpDatePTZPosition(unsigned int nSubPort, float fX, float fY)
{
    if (nSubPort >= kSubPortCount)
        return 0;
    const int nType = m_eFishType[nSubPort];
    float fHCos = 0, fHSin = 0, fVCos = 0, fVSin = 0;
    int nComputed = 0;
    if (nType == ZQ_EFFECT_PTZ_CEILING || nType == ZQ_EFFECT_PTZ_FLOOR)
        nComputed = ComputeAngleVertical(fX, fY, nType, &fHCos, &fHSin, &fVCos, &fVSin);
    else if (nType == ZQ_EFFECT_PTZ_WALL)
        nComputed = ComputeAngleHorizontal(fX, fY, &fHCos, &fHSin, &fVCos, &fVSin);
    // Also taken for types other than the three PTZ ones, for which nothing was computed.
    if (!nComputed)
        return 0;

    struct ViewPoint {
        bool bChecked;
        float fPX;
        float fPY;
    };
    // Edge midpoints and corners of the output view, each tested only when the target lies on that
    // side of the centre. A target of (0.7, 0.2) tests (1, 0.5), (0.5, 0) and (1, 0); the exact
    // centre tests none.
    const ViewPoint points[] = {
        { fX > 0.5f, 1.0f, 0.5f },
        { fX < 0.5f, 0.0f, 0.5f },
        { fY > 0.5f, 0.5f, 1.0f },
        { fY < 0.5f, 0.5f, 0.0f },
        { fX < 0.5f && fY < 0.5f, 0.0f, 0.0f },
        { fX < 0.5f && fY > 0.5f, 0.0f, 1.0f },
        { fX > 0.5f && fY > 0.5f, 1.0f, 1.0f },
        { fX > 0.5f && fY < 0.5f, 1.0f, 0.0f },
    };
    const float fZoom = m_fPTZZoom[nSubPort];
    for (const ViewPoint& point : points) {
        // Despite its name, IsOutofImage returns 1 when the point is acceptable, so a 0 rejects
        // the move.
        if (point.bChecked && !IsOutofImage(fHCos, fHSin, fVCos, fVSin, fZoom, point.fPX, point.fPY, nType))
            return 0;
    }
    m_fHAngleCos[nSubPort] = fHCos;
    m_fHAngleSin[nSubPort] = fHSin;
    m_fVAngleCos[nSubPort] = fVCos;
    m_fVAngleSin[nSubPort] = fVSin;
    return 1;
}

// The offset from the centre gives the horizontal angle by its direction and the vertical angle by
// its length e, with 0.5 as the radius. For a ceiling, (0.5, 0.2) gives e = 0.3, horizontal cosine
// 1 and sine 0, vertical cosine 0.8 and sine 0.6.
int CZQManager::ComputeAngleVertical(
    float fX, float fY, int nType, float* pHCos, float* pHSin, float* pVCos, float* pVSin)
{
    if (nType != ZQ_EFFECT_PTZ_CEILING && nType != ZQ_EFFECT_PTZ_FLOOR)
        return 0;
    const double dx = static_cast<double>(fX) - 0.5;
    const double dy = static_cast<double>(fY) - 0.5;
    const float e = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    // Keeps the vertical sine at 0.8 or less, so the square root below stays well away from a
    // negative argument.
    if (e > 0.4f)
        return 0;
    // At the centre the direction is undefined and the divisions by e would blow up, so a straight
    // view is returned.
    if (e < 0.001f) {
        *pHCos = 1.0f;
        *pHSin = 0.0f;
        *pVCos = 1.0f;
        *pVSin = 0.0f;
        return 1;
    }
    *pHCos = nType == ZQ_EFFECT_PTZ_CEILING ? (0.5f - fY) / e : (fY - 0.5f) / e;
    *pHSin = (0.5f - fX) / e;
    *pVCos = std::sqrt(0.25f - e * e) / 0.5f;
    *pVSin = e / 0.5f;
    return 1;
}

// Here the vertical angle comes from dy alone, and dx is then scaled by its cosine. For (0.74,
// 0.8), dy = 0.3 gives sine 0.6 and cosine 0.8; dx = 0.24 gives 0.48 / 0.8 = 0.6 as the horizontal
// sine.
int CZQManager::ComputeAngleHorizontal(
    float fX, float fY, float* pHCos, float* pHSin, float* pVCos, float* pVSin)
{
    const float dx = fX - 0.5f;
    const float dy = fY - 0.5f;
    // The squared form of the same 0.4 radius. It also keeps cos(aV) at about 0.6 or more, so the
    // division below cannot be by zero.
    if (dx * dx + dy * dy > 0.16f)
        return 0;
    const float aV = std::asin(dy / 0.5f);
    const float q = (dx / 0.5f) / std::cos(aV);
    // Outside -1 to 1 asin would return NaN.
    if (q > 1.0f || q < -1.0f)
        return 0;
    const float aH = std::asin(q);
    *pHCos = std::cos(aH);
    *pHSin = std::sin(aH);
    *pVCos = std::cos(aV);
    *pVSin = std::sin(aV);
    return 1;
}

// Returns 1 when the view point is usable and 0 when it is not, the reverse of what the name
// suggests.
int CZQManager::IsOutofImage(
    float fHCos, float fHSin, float fVCos, float fVSin, float fZoom, float fPX, float fPY, int nType)
{
    if (nType == ZQ_EFFECT_PTZ_CEILING || nType == ZQ_EFFECT_PTZ_FLOOR) {
        const float o = fPX - 0.5f;
        const float r = 0.5f - fPY;
        // The view point and the zoom form a ray (o, r, fZoom), which is tilted here by the
        // vertical angle; t and u are its turned components.
        const float t = r * fVCos + fZoom * fVSin;
        const float u = fZoom * fVCos - r * fVSin;
        // Ray length plus forward component. Dividing by it brings the ray back to a position in
        // the fish-eye image, relative to the centre.
        const float w = std::sqrt(o * o + t * t + u * u) + u;
        const float a = 0.5f * o / w;
        const float b = 0.5f * t / w;
        const float m = a * fHCos - b * fHSin + 0.5f;
        const float n = 0.5f - (a * fHSin + b * fHCos);
        const double dm = static_cast<double>(m) - 0.5;
        const double dn = static_cast<double>(n) - 0.5;
        // The position must lie within 0.45 of the centre. With vertical cosine 0.8 and sine 0.6,
        // horizontal cosine 1, zoom 1.035 and view point (0.5, 0), b comes to about 0.304, so the
        // point passes.
        return std::sqrt(dm * dm + dn * dn) <= 0.45 ? 1 : 0;
    }
    if (nType == ZQ_EFFECT_PTZ_WALL) {
        const float o = fPX - 0.5f;
        const float r = fPY - 0.5f;
        const float u = fZoom * fVCos - r * fVSin;
        // For a wall the ray only has to point forwards after both turns. With cosines 0.8, sines
        // 0.6, zoom 1.035 and view point (1, 1), u is 0.528 and the result 0.4224 - 0.3 = 0.1224,
        // which passes.
        return (u * fHCos - o * fHSin > 0.0f) ? 1 : 0;
    }
    return 1;
}
