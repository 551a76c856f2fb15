/*
 * Forwards rendering calls to one of two shared libraries whose functions are looked up by name at
 * run time. The constructor opens both into process-wide variables; each Slot ties a function name
 * to one of them, and call() fetches the pointer and invokes it. The methods choose the library by
 * m_enLibType and pass on m_hRender, which CreateHandle fills and DestroyHandle clears. The type
 * must therefore stay the same while a handle is held, or the handle would reach the other
 * library.
 */
#include "LoadLumo3DRenderLib.h"

#include "SysFunction.h"

#include <atomic>

namespace {
std::atomic<void*> g_nLumo3DRenderInstance { nullptr };
std::atomic<void*> g_nQ9T3DRenderInstance { nullptr };

struct Slot {
    const char* name;
    // A reference, because the library variables start out null and the slot must see what is
    // stored there later.
    std::atomic<void*>& library;
    std::atomic<void*> function { nullptr };
    Slot(const char* n, std::atomic<void*>& lib)
        : name(n)
        , library(lib)
    {
    }
    // Nothing checks Fn against the function's real signature, so each call site has to spell it
    // exactly.
    template <typename Fn> Fn get()
    {
        return reinterpret_cast<Fn>(LookUpOutsideFunction(function, library, name));
    }
};

Slot g_lumoCreate("LUMO_3DRENDER_CreateHandle", g_nLumo3DRenderInstance);
Slot g_lumoDestroy("LUMO_3DRENDER_DestroyHandle", g_nLumo3DRenderInstance);
Slot g_lumoResize("LUMO_3DRENDER_ResizeWindow", g_nLumo3DRenderInstance);
Slot g_lumoUpdate("LUMO_3DRENDER_UpdateData", g_nLumo3DRenderInstance);
Slot g_lumoModel("LUMO_3DRENDER_SetModelData", g_nLumo3DRenderInstance);
Slot g_lumoSetParam("LUMO_3DRENDER_SetParam", g_nLumo3DRenderInstance);

Slot g_q9tCreate("Q9T_CreateHandle", g_nQ9T3DRenderInstance);
Slot g_q9tDestroy("Q9T_DestroyHandle", g_nQ9T3DRenderInstance);
Slot g_q9tResize("Q9T_ResizeWindow", g_nQ9T3DRenderInstance);
Slot g_q9tReset("Q9T_ResetCamera", g_nQ9T3DRenderInstance);
Slot g_q9tUpdate("Q9T_UpdateData", g_nQ9T3DRenderInstance);
Slot g_q9tModel("Q9T_SetModelData", g_nQ9T3DRenderInstance);
Slot g_q9tSetParam("Q9T_SetParam", g_nQ9T3DRenderInstance);
Slot g_q9tGetParam("Q9T_GetParam", g_nQ9T3DRenderInstance);

template <typename Fn, typename... Args> int call(Slot& slot, Args... args)
{
    Fn function = slot.get<Fn>();
    // The methods return the same code for a library type they do not handle, so a caller cannot
    // tell the two cases apart.
    if (!function)
        return LOAD_LIB_E_MISSING;
    return function(args...);
}
} // namespace

LoadLumo3DRenderLib::LoadLumo3DRenderLib()
{
    OpenOutsideLibrary(g_nLumo3DRenderInstance, "libLUMO_3DRender.so");
    OpenOutsideLibrary(g_nQ9T3DRenderInstance, "libBeamcast.so");
}

LoadLumo3DRenderLib::~LoadLumo3DRenderLib()
{
    DestroyHandle();
}

int LoadLumo3DRenderLib::CreateHandle(void* window, int width, int height)
{
    if (m_enLibType != Lumo3DRender && m_enLibType != Q9T)
        return LOAD_LIB_E_MISSING;
    // The renderer would overwrite the handle held: release it first (it
    // is gone from here whatever the renderer answers).
    if (m_hRender)
        DestroyHandle();
    // The library writes to a local, so m_hRender takes a new handle only with status 0.
    void* created = nullptr;
    // The two signatures differ: Q9T takes one more int, passed as 0, between window and width.
    const int status = m_enLibType == Lumo3DRender
        ? call<int (*)(void**, void*, int, int)>(g_lumoCreate, &created, window, width, height)
        : call<int (*)(void**, void*, int, int, int)>(g_q9tCreate, &created, window, 0, width, height);
    if (status == 0)
        m_hRender = created;
    return status;
}

int LoadLumo3DRenderLib::DestroyHandle()
{
    if (m_enLibType != Lumo3DRender && m_enLibType != Q9T)
        return LOAD_LIB_E_MISSING;
    auto destroy = (m_enLibType == Lumo3DRender ? g_lumoDestroy : g_q9tDestroy).get<int (*)(void*)>();
    // Checked before the handle: without the function even a null handle gives LOAD_LIB_E_MISSING,
    // not 0.
    if (!destroy)
        return LOAD_LIB_E_MISSING;
    // Lets the destructor follow an explicit DestroyHandle: the second call ends here with 0.
    if (!m_hRender)
        return 0;
    void* handle = m_hRender;
    // Whatever the renderer answers, the handle is not handed to it again.
    m_hRender = nullptr;
    return destroy(handle);
}

int LoadLumo3DRenderLib::ResizeWindow(int width, int height)
{
    switch (m_enLibType) {
    case Lumo3DRender:
        return call<int (*)(void*, int, int)>(g_lumoResize, m_hRender, width, height);
    case Q9T:
        return call<int (*)(void*, int, int)>(g_q9tResize, m_hRender, width, height);
    }
    return LOAD_LIB_E_MISSING;
}

int LoadLumo3DRenderLib::ZoomFitSize()
{
    // Only Q9T has a slot for this. Lumo3DRender gets LOAD_LIB_E_MISSING, unlike in GetParam,
    // which answers LOAD_LIB_E_UNSUPPORTED for it.
    if (m_enLibType == Q9T)
        return call<int (*)(void*)>(g_q9tReset, m_hRender);
    return LOAD_LIB_E_MISSING;
}

int LoadLumo3DRenderLib::UpdateData(_LOAD_LIB_Q9T_DATATYPE_ type, void* data, int length,
    _LOAD_LIB_LUMO_RENDER_COLOR_* colours, int colourCount, void* extra)
{
    // Each library gets only part of the arguments: Lumo3DRender is passed 0 in place of type, and
    // Q9T receives none of colours, colourCount and extra.
    switch (m_enLibType) {
    case Lumo3DRender:
        return call<int (*)(void*, int, void*, int, LUMO_3DRENDER_COLOR*, int, void*)>(
            g_lumoUpdate, m_hRender, 0, data, length, colours, colourCount, extra);
    case Q9T:
        return call<int (*)(void*, int, void*, int)>(g_q9tUpdate, m_hRender, int(type), data, length);
    }
    return LOAD_LIB_E_MISSING;
}

int LoadLumo3DRenderLib::SetModelData(
    _LOAD_LIB_LUMO_RENDER_DATATYPE_ type, void* data, int length, _LOAD_LIB_LUMO_RENDER_COLOR_* colours)
{
    switch (m_enLibType) {
    case Lumo3DRender:
        return call<int (*)(void*, int, void*, int, LUMO_3DRENDER_COLOR*)>(
            g_lumoModel, m_hRender, int(type), data, length, colours);
    // Q9T is not given colours, so they have no effect on this branch.
    case Q9T:
        return call<int (*)(void*, int, void*, int)>(g_q9tModel, m_hRender, int(type), data, length);
    }
    return LOAD_LIB_E_MISSING;
}

int LoadLumo3DRenderLib::SetParam(const char* key, const char* value)
{
    switch (m_enLibType) {
    case Lumo3DRender:
        return call<int (*)(void*, const char*, const char*)>(g_lumoSetParam, m_hRender, key, value);
    case Q9T:
        return call<int (*)(void*, const char*, const char*)>(g_q9tSetParam, m_hRender, key, value);
    }
    return LOAD_LIB_E_MISSING;
}

int LoadLumo3DRenderLib::GetParam(const char* key, char* out)
{
    switch (m_enLibType) {
    case Lumo3DRender:
        // Returns without touching out, so the caller must not read it after this status.
        return LOAD_LIB_E_UNSUPPORTED;
    case Q9T:
        // No buffer size is passed, so out must be large enough for whatever the library writes.
        return call<int (*)(void*, const char*, char*)>(g_q9tGetParam, m_hRender, key, out);
    }
    return LOAD_LIB_E_MISSING;
}
