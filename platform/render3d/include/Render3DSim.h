/*
 * Render3DSim: test control of the 3D renderers (libBeamcast and
 * libLUMO_3DRender share one engine, libRender3DEngine, and these
 * counters). Not part of either renderer's interface.
 */
#ifndef RENDER3D_SIM_H
#define RENDER3D_SIM_H

#include <stdint.h>

#if defined(RENDER3D_BUILDING)
#define RENDER3DSIM_API __attribute__((visibility("default")))
#else
#define RENDER3DSIM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Clears the call log and every counter (live renderers stay). */
RENDER3DSIM_API void Render3DSim_Reset(void);

/* Calls of a function since the last reset, by its name
 * ("Q9T_UpdateData", "LUMO_3DRENDER_SetParam"); "*" counts all. */
RENDER3DSIM_API uint64_t Render3DSim_CallCount(const char* function);
/* The last 256 calls, oldest first, as "<function> <arguments> -> <status>"
 * (status in hexadecimal). Entry past the end: -1. */
RENDER3DSIM_API uint32_t Render3DSim_CallLogSize(void);
RENDER3DSIM_API int Render3DSim_CallLogEntry(uint32_t index, char* buf, uint32_t size);

/* Calls that named a destroyed handle (a second destroy included), second
 * destroys alone, and calls naming a value that was never a handle. */
RENDER3DSIM_API uint64_t Render3DSim_DestroyedHandleCalls(void);
RENDER3DSIM_API uint64_t Render3DSim_SecondDestroys(void);
RENDER3DSIM_API uint64_t Render3DSim_UnknownHandleCalls(void);
RENDER3DSIM_API uint32_t Render3DSim_LiveHandles(void);

/* The window a live handle draws into and its current drawing size. */
RENDER3DSIM_API int Render3DSim_GetBinding(void* handle, unsigned long* window, int* width, int* height);
/* Frames drawn (and finished) by a live handle, and a wait for a count. */
RENDER3DSIM_API uint64_t Render3DSim_FramesDrawn(void* handle);
RENDER3DSIM_API int Render3DSim_WaitFrames(void* handle, uint64_t atLeast, unsigned int timeoutMs);
/* Asks for one more frame with unchanged data (for timing). */
RENDER3DSIM_API int Render3DSim_Redraw(void* handle);
/* Points shown now (data and model), and the height range coloured. */
RENDER3DSIM_API int Render3DSim_PointCount(void* handle, uint64_t* points);
RENDER3DSIM_API int Render3DSim_ColourRange(void* handle, float* low, float* high);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* RENDER3D_SIM_H */
