#pragma once

#include <string>

#include "RenderEngine.h"

#define RENDER3D_ENGINE_API __attribute__((visibility("default")))

// The calls both renderer name sets share: argument checks, handle
// look-up and the call log. `function` is the name the caller used.
class RENDER3D_ENGINE_API RenderCalls {
public:
    static int create(const char* function, void** handle, void* window, int width, int height);
    static int destroy(const char* function, void* handle);
    static int resize(const char* function, void* handle, int width, int height);
    static int resetCamera(const char* function, void* handle);
    // kind: 1 replace the cloud, 3 append a line; length in bytes.
    static int updateData(const char* function, void* handle, int kind, const void* data, int length,
        bool uniform = false, RenderEngine::Colour colour = { 0, 0, 0 });
    static int setModel(const char* function, void* handle, const void* data, int length);
    static int setParam(const char* function, void* handle, const char* key, const char* value);
    static int getParam(const char* function, void* handle, const char* key, char* out);
};
