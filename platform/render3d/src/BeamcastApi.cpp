// The Q9T_* names of the renderer.
#include "Beamcast.h"
#include "RenderCalls.h"

extern "C" {

// The value of reserved is ignored, so it affects neither the renderer nor the status.
Q9T_API int Q9T_CreateHandle(void** handle, void* window, int reserved, int width, int height)
{
    (void)reserved;
    return RenderCalls::create("Q9T_CreateHandle", handle, window, width, height);
}

Q9T_API int Q9T_DestroyHandle(void* handle)
{
    return RenderCalls::destroy("Q9T_DestroyHandle", handle);
}

Q9T_API int Q9T_ResizeWindow(void* handle, int width, int height)
{
    return RenderCalls::resize("Q9T_ResizeWindow", handle, width, height);
}

Q9T_API int Q9T_ResetCamera(void* handle)
{
    return RenderCalls::resetCamera("Q9T_ResetCamera", handle);
}

Q9T_API int Q9T_UpdateData(void* handle, int type, void* data, int length)
{
    return RenderCalls::updateData("Q9T_UpdateData", handle, type, data, length);
}

Q9T_API int Q9T_SetModelData(void* handle, int type, void* data, int length)
{
    // -1 matches neither Q9T_DATA_* value, so a profile line type given here cannot reach
    // updateData as a line to append. The name passed on stays that of the model call.
    if (type != Q9T_DATA_POINT_CLOUD)
        return RenderCalls::updateData("Q9T_SetModelData", handle, -1, data, length);
    return RenderCalls::setModel("Q9T_SetModelData", handle, data, length);
}

Q9T_API int Q9T_SetParam(void* handle, const char* key, const char* value)
{
    return RenderCalls::setParam("Q9T_SetParam", handle, key, value);
}

// No buffer size is passed on, so the callee cannot check it: out must have the full
// Q9T_PARAM_TEXT_MAX bytes even when a short value is expected.
Q9T_API int Q9T_GetParam(void* handle, const char* key, char* out)
{
    return RenderCalls::getParam("Q9T_GetParam", handle, key, out);
}

} // extern "C"
