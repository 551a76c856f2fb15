/*
 * libPixora: draws live frames into native X11 windows with OpenGL.
 *
 * Plain C functions on opaque render handles. Every result is 1 (success)
 * or 0 (failure); the library logs nothing and keeps no error code.
 * The library opens its own X display connection when it is loaded, so the
 * DISPLAY environment variable must be set before the process starts.
 */
#pragma once

#if defined(PIXORA_BUILDING)
#define PIXORA_EXPORT __attribute__((visibility("default")))
#else
#define PIXORA_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Frame layouts; w and h are the frame size given to ZQ_UpdateFrameData. */
typedef enum tagZQPixelFormat {
    ZQ_PIXEL_FORMAT_YV12 = 1, /* Y w*h, then V (w/2)*(h/2), then U */
    ZQ_PIXEL_FORMAT_NV12 = 2, /* Y w*h, then (w/2)*(h/2) U,V byte pairs */
    ZQ_PIXEL_FORMAT_I420 = 4, /* Y w*h, then U (w/2)*(h/2), then V */
    ZQ_PIXEL_FORMAT_RGBA8 = 0x1000,
    ZQ_PIXEL_FORMAT_RGB8 = 0x2000,
    ZQ_PIXEL_FORMAT_BGR8 = 0x2002,
    ZQ_PIXEL_FORMAT_MONO8 = 0x40000,
    ZQ_PIXEL_FORMAT_FORCE_32BIT = 0x7fffffff
} tagZQPixelFormat,
    ZQPIXELFORMAT;

typedef enum tagZQRenderEngine {
    ZQ_RENDER_ENGINE_OPENGL = 4,
    ZQ_RENDER_ENGINE_FORCE_32BIT = 0x7fffffff
} tagZQRenderEngine,
    ZQEngine;

typedef enum tagZQDisplayEffect {
    ZQ_EFFECT_NORMAL = 0,
    ZQ_EFFECT_PTZ_CEILING = 1,
    ZQ_EFFECT_PTZ_FLOOR = 2,
    ZQ_EFFECT_PTZ_WALL = 3,
    ZQ_EFFECT_360_CEILING = 4,
    ZQ_EFFECT_180_CEILING = 5,
    ZQ_EFFECT_360_FLOOR = 6,
    ZQ_EFFECT_180_FLOOR = 7,
    ZQ_EFFECT_360_WALL = 8,
    ZQ_EFFECT_NONE = 9,
    ZQ_EFFECT_120_WALL = 10,
    ZQ_EFFECT_FORCE_32BIT = 0x7fffffff
} tagZQDisplayEffect,
    ZQDISPLAYEFFECT;

/* Fractions 0..1 of the image (source) or of the window (destination). */
typedef struct tagZQRectF {
    float fY1;
    float fY2;
    float fX1;
    float fX2;
} tagZQRectF, ZQRECTF;

/* Window pixels. */
typedef struct tagZQPointF {
    float fX;
    float fY;
} tagZQPointF, ZQPOINTF;

typedef struct tagZQColor {
    float fR;
    float fG;
    float fB;
    float fA;
} tagZQColor, ZQCOLOR;

/* One turn of the picture about an axis. Only turns in the picture's plane
 * (axis 0, 0, z) by whole multiples of 90 degrees are drawn; a positive angle
 * about +z turns the picture counter-clockwise on screen. */
typedef struct tagZQRotateEntry {
    float fAxisX;
    float fAxisY;
    float fAxisZ;
    float fAngle; /* degrees */
} tagZQRotateEntry, ZQROTATEENTRY;

typedef struct tagZQTransformParam {
    tagZQRotateEntry* pRotates;
    unsigned int nCount;
} tagZQTransformParam, ZQTRANSFORMPARAM;

/* Never filled by the library. */
typedef struct tagZQCapability {
    unsigned int nReserved[16];
} tagZQCapability, ZQCAPABILITY;

/* Called as (user, sub-port, 0, NULL, 0, 0) once per displayed frame, with the
 * sub-port's GL context current, after the frame and before the swap. */
typedef void (*DrawCallBack)(void* pUser, unsigned int nSubPort, unsigned int nReserved1, void* pReserved2,
    unsigned int nReserved3, unsigned int nReserved4);

/* ---- ZQ family ---- */
PIXORA_EXPORT void* ZQ_CreateHandle(void);
PIXORA_EXPORT int ZQ_Init(
    void* hHandle, tagZQPixelFormat eFormat, tagZQRenderEngine eEngine, unsigned int nReserved);
PIXORA_EXPORT int ZQ_AddSubPort(void* hHandle, void* hWnd, unsigned int nSubPort, tagZQDisplayEffect eEffect);
PIXORA_EXPORT int ZQ_SetDisplayRect(
    void* hHandle, unsigned int nSubPort, tagZQRectF* pSrcRect, tagZQRectF* pDstRect);
PIXORA_EXPORT int ZQ_SetCallBack(
    void* hHandle, unsigned int nSubPort, unsigned int nType, DrawCallBack pfnCallBack, void* pUser);
PIXORA_EXPORT int ZQ_SetVerticalSyncPeriod(void* hHandle, unsigned int nSubPort, unsigned int nPeriod);
PIXORA_EXPORT int ZQ_SetFishParam(void* hHandle, unsigned int nSubPort, float fValue, unsigned int nSlot);
PIXORA_EXPORT int ZQ_UpdateFrameData(
    void* hHandle, unsigned char* pFrame, unsigned int nWidth, unsigned int nHeight, void* pReserved);
PIXORA_EXPORT int ZQ_Display(void* hHandle, unsigned int nSubPort, void* hWnd);
PIXORA_EXPORT int ZQ_GetWndResolution(void* hHandle, void* hWnd, int* pWidth, int* pHeight);
PIXORA_EXPORT int ZQ_WndResolutionChange(void* hHandle, unsigned int nSubPort);
/* The draw calls take the handle itself and no lock: call them only from the
 * draw callback of the same handle. */
PIXORA_EXPORT int ZQ_DrawLines(void* hHandle, tagZQPointF** ppPoints, unsigned int nCount,
    unsigned int bClosed, tagZQColor* pColor, unsigned int nWidth);
PIXORA_EXPORT int ZQ_DrawFont(void* hHandle, tagZQRectF* pRect, char* pText, unsigned int nReserved1,
    unsigned int nReserved2, tagZQColor* pColor, unsigned long nReserved3);
PIXORA_EXPORT int ZQ_DrawFontEx(void* hHandle, unsigned int nSubPort, tagZQRectF* pRect, char* pText,
    unsigned int nReserved1, unsigned int nReserved2, tagZQColor* pColor, unsigned long nReserved3);
PIXORA_EXPORT int ZQ_DrawRect(void* hHandle, tagZQRectF* pRect, tagZQColor* pColor, unsigned int nWidth);
PIXORA_EXPORT int ZQ_DrawPolygon(void* hHandle, tagZQPointF** ppPoints, unsigned int nCount,
    unsigned int nReserved, tagZQColor* pColor, unsigned int nWidth);
PIXORA_EXPORT int ZQ_DrawPixels(void* hHandle, unsigned char* pData, unsigned int nReserved1,
    unsigned int nReserved2, unsigned int nReserved3, unsigned int nReserved4);
PIXORA_EXPORT int ZQ_DelSubPort(void* hHandle, unsigned int nSubPort);
PIXORA_EXPORT int ZQ_DestroyHandle(void* hHandle);
PIXORA_EXPORT int ZQ_GetCapability(void* hHandle, tagZQCapability* pCapability);
PIXORA_EXPORT int ZQ_GetSDKVersion(const char** ppVersion);
/* Draws the sub-port's picture turned by the sum of the list's angles (not
 * added to an earlier turn; an empty list draws it unturned) from the next
 * ZQ_Display on. The source rectangle stays in the frame's own coordinates
 * and is shown turned; the destination rectangle and the ZQ_DrawLines points
 * are in window coordinates and are not turned. 0, leaving the turn as it
 * was, for a sub-port without renderer, a null list, or an angle or axis that
 * cannot be drawn. */
PIXORA_EXPORT int ZQ_Rotate(void* hHandle, unsigned int nSubPort, tagZQTransformParam* pParam);
PIXORA_EXPORT int ZQ_GetCaptureData(void* hHandle, unsigned char* pData, unsigned int* pSize,
    unsigned int* pWidth, unsigned int* pHeight, unsigned int* pFormat);
PIXORA_EXPORT int ZQ_RegisterListener(void* hHandle, void* pListener);
PIXORA_EXPORT int ZQ_DrawCircle(void* hHandle, tagZQPointF* pCentre, float fRadiusX, float fRadiusY,
    tagZQColor* pColor, unsigned int nWidth);
PIXORA_EXPORT int ZQ_GetLastError(void* hHandle);

/* ---- NOX family: same port table and handles as the ZQ family ---- */
PIXORA_EXPORT void* NOX_CreateHandle(void);
PIXORA_EXPORT int NOX_Init(void* hHandle, tagZQPixelFormat eFormat, unsigned int nReserved);
PIXORA_EXPORT int NOX_UpdateFrameData(
    void* hHandle, unsigned char* pFrame, unsigned int nWidth, unsigned int nHeight);
PIXORA_EXPORT int NOX_AddSubPortEx(
    void* hHandle, void* hWnd, unsigned int nSubPort, tagZQDisplayEffect eEffect);
/* Records only the fish-eye type that the NOX_FEC_* functions work with. */
PIXORA_EXPORT int NOX_AddSubPort(void* hHandle, unsigned int nSubPort, tagZQDisplayEffect eFishType);
PIXORA_EXPORT int NOX_DelSubPort(void* hHandle, unsigned int nSubPort);
PIXORA_EXPORT int NOX_Display(void* hHandle, unsigned int nSubPort, void* hWnd, unsigned int nReserved);
PIXORA_EXPORT int NOX_SetDisplayRect(
    void* hHandle, unsigned int nSubPort, tagZQRectF* pSrcRect, tagZQRectF* pDstRect);
PIXORA_EXPORT int NOX_SetCallBack(
    void* hHandle, unsigned int nSubPort, unsigned int nType, DrawCallBack pfnCallBack, void* pUser);
PIXORA_EXPORT int NOX_SetVerticalSyncPeriod(void* hHandle, unsigned int nSubPort, unsigned int nPeriod);
PIXORA_EXPORT int NOX_GetWndResolution(void* hHandle, void* hWnd, int* pWidth, int* pHeight);
PIXORA_EXPORT int NOX_WndResolutionChange(void* hHandle, unsigned int nSubPort);
PIXORA_EXPORT int NOX_DestroyHandle(void* hHandle);
PIXORA_EXPORT int NOX_GetSDKVersion(const char** ppVersion);
PIXORA_EXPORT int NOX_FEC_UpDatePTZPosition(void* hHandle, unsigned int nSubPort, float fX, float fY);
PIXORA_EXPORT int NOX_FEC_UpDateRangeParam(void* hHandle, unsigned int nSubPort, float fRange);
PIXORA_EXPORT int NOX_FEC_UpDateWideScanAngle(void* hHandle, unsigned int nSubPort, float fAngle);
PIXORA_EXPORT int NOX_FEC_UpDateCircyeParam(
    void* hHandle, unsigned int nSubPort, float fRX1, float fRX2, float fRY1, float fRY2);
PIXORA_EXPORT int NOX_FEC_UpDatePTZandRangeParam(
    void* hHandle, unsigned int nSubPort, float fX, float fY, float fRange);
PIXORA_EXPORT int NOX_SetTransform(void* hHandle, unsigned int nSubPort, tagZQTransformParam* pParam);
PIXORA_EXPORT int NOX_Reset(void* hHandle, unsigned int nSubPort);
PIXORA_EXPORT int NOX_GetCaptureData(void* hHandle, unsigned char* pData, unsigned int* pSize,
    unsigned int* pWidth, unsigned int* pHeight, unsigned int* pFormat);
PIXORA_EXPORT int NOX_DrawLine(void* hHandle, tagZQPointF** ppPoints, unsigned int nCount,
    unsigned int bClosed, tagZQColor* pColor, unsigned int nWidth);
PIXORA_EXPORT int NOX_DrawRect(void* hHandle, tagZQRectF* pRect, tagZQColor* pColor, unsigned int nWidth);
PIXORA_EXPORT int NOX_DrawCircle(void* hHandle, tagZQPointF* pCentre, float fRadiusX, float fRadiusY,
    tagZQColor* pColor, unsigned int nWidth);
PIXORA_EXPORT int NOX_DrawPixels(void* hHandle, unsigned char* pData, unsigned int nReserved1,
    unsigned int nReserved2, unsigned int nReserved3, unsigned int nReserved4);
PIXORA_EXPORT int NOX_GetCapability(void* hHandle, tagZQCapability* pCapability);
PIXORA_EXPORT int NOX_GetLastError(void* hHandle);

/* Fragment program texts of the fish-eye views (GLSL 1.10). */
PIXORA_EXPORT extern const char shader_fsh_ptz_ceiling[];
PIXORA_EXPORT extern const char shader_fsh_ptz_floor[];
PIXORA_EXPORT extern const char shader_fsh_ptz_wall[];
PIXORA_EXPORT extern const char shader_fsh_360_ceiling[];
PIXORA_EXPORT extern const char shader_fsh_180_ceiling[];
PIXORA_EXPORT extern const char shader_fsh_360_floor[];
PIXORA_EXPORT extern const char shader_fsh_180_floor[];
PIXORA_EXPORT extern const char shader_fsh_360_wall[];
PIXORA_EXPORT extern const char shader_fsh_120_wall[];

#ifdef __cplusplus
}
#endif
