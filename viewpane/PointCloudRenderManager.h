#pragma once

#include <memory>
#include <mutex>
#include <string>

class LoadLumo3DRenderLib;

// The process-wide owner of the one outside 3D renderer handle (the
// laser-profile renderer): binds it to one native window, feeds it point
// data, resizes it, resets its view, sets and reads its parameters.
//
// m_mutex serialises every renderer call and the records below; Instance()
// creation is guarded by a mutex of its own, never held with m_mutex.
// Status codes: 0, 0x2300 remote session, 0x2301 no loader, no argument or a
// window over 1920 x 5000; every other value is the renderer's (0x09001000
// when it or its function is missing).
class PointCloudRenderManager {
public:
    enum ParamTypeOf3D { TextParam = 0 };

    // What the renderer last accepted per key ("Rate" is never passed on).
    struct ParamRecords {
        int nRate = 2;
        int nUserMinZ = 0;
        int nUserMaxZ = 0;
        int nColorRangeType = 0;
        int nExpanRatio = 20;
        float fNoisePercentUp = 0.0005f;
        float fNoisePercentDown = 0.01f;
        int nLineNum = 1000;
        int nIsSaveImage = 0;
    };

    static PointCloudRenderManager* Instance();
    static void ReleaseInstance();

    PointCloudRenderManager();
    ~PointCloudRenderManager();
    PointCloudRenderManager(const PointCloudRenderManager&) = delete;
    PointCloudRenderManager& operator=(const PointCloudRenderManager&) = delete;

    // Binds the renderer to `window`. The window already bound returns 0
    // without a call; another window first releases the handle held.
    int CreateRenderHandle(void* window, int width, int height);
    int ResizeWindow(int width, int height);
    // Float x, y, z triplets, `length` bytes; kind3 appends a profile line
    // instead of replacing the cloud. nExtra is not used.
    int UpdatePointCloudData(void* data, int length, int nExtra, bool kind3);
    // Type 0 only, "Rate" ignored; *status (when given) gets the result.
    void SetParam(ParamTypeOf3D type, const std::string& key, const std::string& value, int* status);
    // `out` holds Q9T_PARAM_TEXT_MAX (64) bytes: the value with its
    // terminator, never more.
    int GetParam(const char* key, char* out);
    // At most outSize bytes with the terminator; a longer value is cut.
    int GetParam(const char* key, char* out, int outSize);
    // Releases the handle and forgets the window, so that the next create
    // binds anew.
    void DestroyRenderHandle();
    void ZoomFitSize();

    // The window bound now (null after a destroy) and the records.
    void* BoundWindow() const;
    ParamRecords Records() const;

private:
    void* m_hWindow = nullptr;
    int m_nWindowWidth = 0;
    int m_nWindowHeight = 0;
    ParamRecords m_records;
    std::unique_ptr<LoadLumo3DRenderLib> m_pRenderLib;
    mutable std::mutex m_mutex;
};
