// The LUMO_3DRENDER_* names of the renderer.
#include "Beamcast.h"
#include "Lumo3DRender.h"
#include "RenderCalls.h"

extern "C" {

LUMO_3DRENDER_API int LUMO_3DRENDER_CreateHandle(void** handle, void* window, int width, int height)
{
    return RenderCalls::create("LUMO_3DRENDER_CreateHandle", handle, window, width, height);
}

LUMO_3DRENDER_API int LUMO_3DRENDER_DestroyHandle(void* handle)
{
    return RenderCalls::destroy("LUMO_3DRENDER_DestroyHandle", handle);
}

LUMO_3DRENDER_API int LUMO_3DRENDER_ResizeWindow(void* handle, int width, int height)
{
    return RenderCalls::resize("LUMO_3DRENDER_ResizeWindow", handle, width, height);
}

LUMO_3DRENDER_API int LUMO_3DRENDER_UpdateData(void* handle, int type, void* data, int length,
    LUMO_3DRENDER_COLOR* colours, int colourCount, void* extra)
{
    (void)extra;
    // -1 stands for a type this call does not take. It is passed on instead of refused here, so
    // that updateData() still logs the call and reports a bad handle before a bad type.
    int kind = -1;
    if (type == LUMO_3DRENDER_DATA_POINT_CLOUD)
        kind = Q9T_DATA_POINT_CLOUD;
    else if (type == LUMO_3DRENDER_DATA_PROFILE_LINE)
        kind = Q9T_DATA_PROFILE_LINE;
    bool uniform = false;
    RenderEngine::Colour colour { 0, 0, 0 };
    // Only the first colour is read, and it applies to the whole cloud. Black counts as no colour
    // given, which leaves the points coloured by height.
    if (colours && colourCount > 0 && (colours[0].nRed || colours[0].nGreen || colours[0].nBlue)) {
        uniform = true;
        // Channels arrive as 32-bit values and are clamped, not wrapped: 300 becomes 255, not 44.
        auto channel = [](uint32_t v) { return uint8_t(v > 255 ? 255 : v); };
        colour = { channel(colours[0].nRed), channel(colours[0].nGreen), channel(colours[0].nBlue) };
    }
    return RenderCalls::updateData("LUMO_3DRENDER_UpdateData", handle, kind, data, length, uniform, colour);
}

LUMO_3DRENDER_API int LUMO_3DRENDER_SetModelData(
    void* handle, int type, void* data, int length, LUMO_3DRENDER_COLOR* colours)
{
    (void)colours;
    // Types other than 0 and 1 go through updateData() with kind -1, which logs the call and
    // returns the handle or data type error without touching the renderer's data.
    if (type != 0 && type != 1)
        return RenderCalls::updateData("LUMO_3DRENDER_SetModelData", handle, -1, data, length);
    return RenderCalls::setModel("LUMO_3DRENDER_SetModelData", handle, data, length);
}

LUMO_3DRENDER_API int LUMO_3DRENDER_SetParam(void* handle, const char* key, const char* value)
{
    return RenderCalls::setParam("LUMO_3DRENDER_SetParam", handle, key, value);
}

} // extern "C"
