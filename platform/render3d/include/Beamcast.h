/*
 * Beamcast: laser-profile and point-cloud renderer (C interface, Q9T_*).
 *
 * A renderer handle draws into one native X11 window, with its own X
 * connection (DISPLAY) and GLX context, on a thread of its own. Points are
 * float x, y, z triplets (12 bytes each), coloured by height and shown in
 * an oblique view. The drawing is redone when data arrive, on
 * Q9T_ResizeWindow, on Q9T_ResetCamera and when the window is exposed.
 *
 * A window destroyed before its renderer is noticed: calls go on
 * succeeding and nothing more is drawn. A busy server that refuses the
 * connection for a moment is tried again for about 0.2 s.
 *
 * Handles are opaque values from a reserved address range that is never
 * readable: the library never dereferences one. A destroyed or unknown
 * handle gives Q9T_ERR_BAD_HANDLE, also for a second destroy.
 *
 * Every function returns 0 or a Q9T_ERR_* status. Functions may be called
 * from any thread; calls on one handle are serialised inside the library.
 */
#ifndef BEAMCAST_H
#define BEAMCAST_H

#include <stddef.h>

#if defined(RENDER3D_BUILDING)
#define Q9T_API __attribute__((visibility("default")))
#else
#define Q9T_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define Q9T_OK 0
#define Q9T_ERR_BAD_HANDLE ((int)0x80090001) /* unknown, destroyed or null handle */
#define Q9T_ERR_PARAMETER ((int)0x80090002) /* null pointer, bad size or length */
#define Q9T_ERR_NO_DISPLAY ((int)0x80090003) /* no X display could be opened */
#define Q9T_ERR_BAD_WINDOW ((int)0x80090004) /* the window id names no window */
#define Q9T_ERR_GL ((int)0x80090005) /* no GLX context for the window */
#define Q9T_ERR_UNKNOWN_KEY ((int)0x80090006)
#define Q9T_ERR_VALUE_TOO_LONG ((int)0x80090007) /* value over Q9T_PARAM_TEXT_MAX - 1 bytes */
#define Q9T_ERR_NO_MEMORY ((int)0x80090008)
#define Q9T_ERR_DATA_TYPE ((int)0x80090009)

/* Data types of Q9T_UpdateData and Q9T_SetModelData. What is shown is
 * either one cloud or the kept profile lines: a cloud drops the lines, and
 * a line drops a cloud. Samples that are not finite are not drawn. */
#define Q9T_DATA_POINT_CLOUD 1 /* replaces the cloud */
#define Q9T_DATA_PROFILE_LINE 3 /* appends one line; the last "LineNum" lines are kept */

/* Window sizes accepted by Q9T_CreateHandle and Q9T_ResizeWindow. */
#define Q9T_WINDOW_MAX 16384

/*
 * Parameters: text values of at most Q9T_PARAM_TEXT_MAX - 1 bytes, kept
 * as given; where a value is used, text that is not a number counts as 0.
 * Q9T_GetParam writes at most Q9T_PARAM_TEXT_MAX bytes, the terminator
 * included. Keys and their meaning (defaults in brackets):
 *   "ColorRangeType"    [0]  0: heights coloured over the range of the
 *                            data with the lowest "NoisePercent_Down" and
 *                            the highest "NoisePercent_Up" fraction of the
 *                            points left out; 1: over "UserMinZ".."UserMaxZ"
 *   "UserMinZ"          [0]  lower end of the range of type 1
 *   "UserMaxZ"          [0]  upper end of the range of type 1
 *   "NoisePercent_Down" [0.01]   fraction 0..1
 *   "NoisePercent_Up"   [0.0005] fraction 0..1
 *   "ExpanRatio"        [20] height exaggeration: heights are drawn
 *                            ExpanRatio / 10 times their size (0 or less:
 *                            true size)
 *   "LineNum"           [1000] profile lines kept (at least 1, at most
 *                            Q9T_LINE_NUM_MAX)
 *   "Rate"              [2]  stored only
 *   "IsSaveImage"       [0]  stored only
 * Colours run from blue (low) over green to red (high); heights outside
 * the range take the colour of its nearer end.
 */
#define Q9T_PARAM_TEXT_MAX 64
#define Q9T_LINE_NUM_MAX 100000

/* `reserved` is 0. On success *handle holds the new renderer. */
Q9T_API int Q9T_CreateHandle(void** handle, void* window, int reserved, int width, int height);
Q9T_API int Q9T_DestroyHandle(void* handle);
/* The size the drawing fills, from the window's lower left corner. */
Q9T_API int Q9T_ResizeWindow(void* handle, int width, int height);
/* Fits the view to the data shown now (the first data after create are
 * fitted by themselves). */
Q9T_API int Q9T_ResetCamera(void* handle);
/* length: bytes, a multiple of 12 (0 clears the cloud for type 1). */
Q9T_API int Q9T_UpdateData(void* handle, int type, void* data, int length);
/* A model cloud (type 1 only) drawn in grey beside the data. */
Q9T_API int Q9T_SetModelData(void* handle, int type, void* data, int length);
Q9T_API int Q9T_SetParam(void* handle, const char* key, const char* value);
/* out: room for Q9T_PARAM_TEXT_MAX bytes. */
Q9T_API int Q9T_GetParam(void* handle, const char* key, char* out);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* BEAMCAST_H */
