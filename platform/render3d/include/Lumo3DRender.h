/*
 * LUMO_3DRender: point-cloud renderer (C interface, LUMO_3DRENDER_*).
 *
 * The same renderer as Beamcast.h under the older names, with the same
 * handles, window binding, drawing, parameters and status values
 * (LUMO_3DRENDER_ERR_* equal the Q9T_ERR_* of the same name). It has no
 * camera reset and no parameter read-back.
 */
#ifndef LUMO_3DRENDER_H
#define LUMO_3DRENDER_H

#include <stdint.h>

#if defined(RENDER3D_BUILDING)
#define LUMO_3DRENDER_API __attribute__((visibility("default")))
#else
#define LUMO_3DRENDER_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define LUMO_3DRENDER_OK 0
#define LUMO_3DRENDER_ERR_BAD_HANDLE ((int)0x80090001)
#define LUMO_3DRENDER_ERR_PARAMETER ((int)0x80090002)
#define LUMO_3DRENDER_ERR_NO_DISPLAY ((int)0x80090003)
#define LUMO_3DRENDER_ERR_BAD_WINDOW ((int)0x80090004)
#define LUMO_3DRENDER_ERR_GL ((int)0x80090005)
#define LUMO_3DRENDER_ERR_UNKNOWN_KEY ((int)0x80090006)
#define LUMO_3DRENDER_ERR_VALUE_TOO_LONG ((int)0x80090007)
#define LUMO_3DRENDER_ERR_NO_MEMORY ((int)0x80090008)
#define LUMO_3DRENDER_ERR_DATA_TYPE ((int)0x80090009)

/* Data types. UpdateData: 0 replaces the cloud, 3 appends a profile line.
 * SetModelData: 0 or 1, a model cloud drawn in grey. */
#define LUMO_3DRENDER_DATA_POINT_CLOUD 0
#define LUMO_3DRENDER_DATA_PROFILE_LINE 3

/* One colour: 0..255 per channel. A first record of all zeros (or no
 * record) colours by height; any other first record colours every point
 * with it. */
typedef struct _LUMO_3DRENDER_COLOR_T {
    uint32_t nRed;
    uint32_t nGreen;
    uint32_t nBlue;
} LUMO_3DRENDER_COLOR;

LUMO_3DRENDER_API int LUMO_3DRENDER_CreateHandle(void** handle, void* window, int width, int height);
LUMO_3DRENDER_API int LUMO_3DRENDER_DestroyHandle(void* handle);
LUMO_3DRENDER_API int LUMO_3DRENDER_ResizeWindow(void* handle, int width, int height);
/* extra: reserved, NULL. */
LUMO_3DRENDER_API int LUMO_3DRENDER_UpdateData(void* handle, int type, void* data, int length,
    LUMO_3DRENDER_COLOR* colours, int colourCount, void* extra);
LUMO_3DRENDER_API int LUMO_3DRENDER_SetModelData(
    void* handle, int type, void* data, int length, LUMO_3DRENDER_COLOR* colours);
/* The keys and value rules of Beamcast.h. */
LUMO_3DRENDER_API int LUMO_3DRENDER_SetParam(void* handle, const char* key, const char* value);

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(LUMO_3DRENDER_COLOR) == 12, "colour record");
#else
_Static_assert(sizeof(LUMO_3DRENDER_COLOR) == 12, "colour record");
#endif

#endif /* LUMO_3DRENDER_H */
