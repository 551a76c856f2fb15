#pragma once

#include <viewpane/LoadLibDefine.h>

#include <Beamcast.h>
#include <Lumo3DRender.h>

// Data types of UpdateData for the laser-profile renderer (the point-cloud
// renderer always gets type 0).
enum _LOAD_LIB_Q9T_DATATYPE_ {
    LOAD_LIB_Q9T_POINT_CLOUD = Q9T_DATA_POINT_CLOUD,
    LOAD_LIB_Q9T_PROFILE_LINE = Q9T_DATA_PROFILE_LINE,
};
enum _LOAD_LIB_LUMO_RENDER_DATATYPE_ {
    LOAD_LIB_LUMO_POINT_CLOUD = LUMO_3DRENDER_DATA_POINT_CLOUD,
    LOAD_LIB_LUMO_PROFILE_LINE = LUMO_3DRENDER_DATA_PROFILE_LINE,
};
typedef LUMO_3DRENDER_COLOR _LOAD_LIB_LUMO_RENDER_COLOR_;

// The two 3D renderers (libLUMO_3DRender, kind 0, and libBeamcast, kind 1,
// the one this system uses), opened at run time from libViewpane's folder
// and looked up on first use, like LoadVeskCamLib. Each operation calls the
// chosen kind's function and returns its status; a kind outside 0 and 1 or
// a missing function gives LOAD_LIB_E_MISSING.
//
// The loader holds at most one renderer handle, and never hands the
// renderer a handle it has destroyed: every destroy clears it, creating
// destroys a handle still held first, and operations without a handle
// still reach the renderer, which refuses a null handle itself.
//
// Not thread-safe: the point-cloud manager calls it under its mutex.
class LoadLumo3DRenderLib {
public:
    // Any int: a kind other than these reaches no renderer.
    enum Yelk3DRenderLibType : int { Lumo3DRender = 0, Q9T = 1 };

    LoadLumo3DRenderLib();
    ~LoadLumo3DRenderLib();
    LoadLumo3DRenderLib(const LoadLumo3DRenderLib&) = delete;
    LoadLumo3DRenderLib& operator=(const LoadLumo3DRenderLib&) = delete;

    void SetRenderLibType(Yelk3DRenderLibType kind) { m_enLibType = kind; }
    Yelk3DRenderLibType RenderLibType() const { return m_enLibType; }
    void* RenderHandle() const { return m_hRender; }

    int CreateHandle(void* window, int width, int height);
    // 0 without a handle (nothing to release).
    int DestroyHandle();
    int ResizeWindow(int width, int height);
    int ZoomFitSize();
    int UpdateData(_LOAD_LIB_Q9T_DATATYPE_ type, void* data, int length,
        _LOAD_LIB_LUMO_RENDER_COLOR_* colours, int colourCount, void* extra);
    int SetModelData(
        _LOAD_LIB_LUMO_RENDER_DATATYPE_ type, void* data, int length, _LOAD_LIB_LUMO_RENDER_COLOR_* colours);
    int SetParam(const char* key, const char* value);
    // `out` holds Q9T_PARAM_TEXT_MAX bytes, the most the renderer writes.
    int GetParam(const char* key, char* out);

private:
    void* m_hRender = nullptr;
    Yelk3DRenderLibType m_enLibType = Q9T;
};
