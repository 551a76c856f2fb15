// Test control shared by both renderers.
#include "Render3DSim.h"

#include <cstring>

#include "Beamcast.h"
#include "CallLog.h"
#include "HandleTable.h"
#include "RenderEngine.h"

namespace {

// Test look-ups are not renderer calls and are not counted.
std::shared_ptr<RenderEngine> peek(void* handle)
{
    return HandleTable::instance().peek(handle);
}

} // namespace

extern "C" {

// Clears the log and the miss counters only. Live renderers stay, and destroyed handles are still
// remembered, so a stale handle used after a reset counts as destroyed and not as unknown.
RENDER3DSIM_API void Render3DSim_Reset(void)
{
    CallLog::instance().reset();
    HandleTable::instance().resetCounters();
}

RENDER3DSIM_API uint64_t Render3DSim_CallCount(const char* function)
{
    return function ? CallLog::instance().count(function) : 0;
}

RENDER3DSIM_API uint32_t Render3DSim_CallLogSize(void)
{
    return CallLog::instance().size();
}

RENDER3DSIM_API int Render3DSim_CallLogEntry(uint32_t index, char* buf, uint32_t size)
{
    std::string text;
    // The size test comes first because size - 1 below would wrap round for 0.
    if (!buf || size == 0 || !CallLog::instance().entry(index, &text))
        return -1;
    // A long entry is cut to fit and still ends in a zero: with size 8, at most 7 characters are
    // copied.
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = 0;
    return 0;
}

RENDER3DSIM_API uint64_t Render3DSim_DestroyedHandleCalls(void)
{
    return HandleTable::instance().destroyedHandleCalls();
}

RENDER3DSIM_API uint64_t Render3DSim_SecondDestroys(void)
{
    return HandleTable::instance().secondDestroys();
}

RENDER3DSIM_API uint64_t Render3DSim_UnknownHandleCalls(void)
{
    return HandleTable::instance().unknownHandleCalls();
}

RENDER3DSIM_API uint32_t Render3DSim_LiveHandles(void)
{
    return HandleTable::instance().liveHandles();
}

RENDER3DSIM_API int Render3DSim_GetBinding(void* handle, unsigned long* window, int* width, int* height)
{
    auto engine = peek(handle);
    if (!engine)
        return Q9T_ERR_BAD_HANDLE;
    int w = 0, h = 0;
    // Width and height are read together under the engine's lock, so they belong to the same
    // resize. Each output pointer may be null and is then skipped.
    engine->size(&w, &h);
    if (window)
        *window = engine->window();
    if (width)
        *width = w;
    if (height)
        *height = h;
    return Q9T_OK;
}

// 0 means either a handle that is not live or a renderer that has not finished a frame yet.
RENDER3DSIM_API uint64_t Render3DSim_FramesDrawn(void* handle)
{
    auto engine = peek(handle);
    return engine ? engine->framesDrawn() : 0;
}

// Blocks the calling thread until the total since creation reaches atLeast; a timeout is reported
// as Q9T_ERR_PARAMETER. The engine is held for the whole wait, so a destroy in the meantime does
// not end it.
RENDER3DSIM_API int Render3DSim_WaitFrames(void* handle, uint64_t atLeast, unsigned int timeoutMs)
{
    auto engine = peek(handle);
    if (!engine)
        return Q9T_ERR_BAD_HANDLE;
    return engine->waitFrames(atLeast, timeoutMs) ? Q9T_OK : Q9T_ERR_PARAMETER;
}

RENDER3DSIM_API int Render3DSim_Redraw(void* handle)
{
    auto engine = peek(handle);
    if (!engine)
        return Q9T_ERR_BAD_HANDLE;
    engine->redraw();
    return Q9T_OK;
}

// A bad handle is reported ahead of a null pointer. The count includes model points.
RENDER3DSIM_API int Render3DSim_PointCount(void* handle, uint64_t* points)
{
    auto engine = peek(handle);
    if (!engine || !points)
        return engine ? Q9T_ERR_PARAMETER : Q9T_ERR_BAD_HANDLE;
    *points = engine->pointCount();
    return Q9T_OK;
}

// The range reflects the latest data and parameters even before a frame has shown them, since the
// engine rebuilds first if needed.
RENDER3DSIM_API int Render3DSim_ColourRange(void* handle, float* low, float* high)
{
    auto engine = peek(handle);
    if (!engine || !low || !high)
        return engine ? Q9T_ERR_PARAMETER : Q9T_ERR_BAD_HANDLE;
    engine->colourRange(low, high);
    return Q9T_OK;
}

} // extern "C"
