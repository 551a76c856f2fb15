#pragma once

#include <ZQRenderApi.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A stand-in for the render engine that records every call the render
// manager makes. Display runs the sub-port's draw callback like the engine.
struct ZQCall {
    std::string name;
    void* handle = nullptr;
    unsigned subPort = 0;
    int value = 0; // format of Init, period, type of SetCallBack
    void* window = nullptr;
    tagZQRectF src {}, dst {};
    std::vector<float> points; // DrawLines: x, y pairs in window pixels
    unsigned closed = 0;
    tagZQColor colour {};
    std::string text;
    const unsigned char* data = nullptr;
    std::vector<unsigned char> bytes; // UpdateFrameData: the frame as uploaded
    unsigned width = 0, height = 0;
    float angle = 0.0f;
    unsigned count = 0;
};

class ZQRecorder {
public:
    static ZQRecorder& instance();
    void Clear();
    std::vector<ZQCall> Calls(const std::string& name);
    std::vector<ZQCall> All();
    int Count(const std::string& name);

    // Results of the next calls.
    int initResult = 1;
    int displayResult = 1;
    // Answer of SetDisplayRect on a live handle.
    int setDisplayRectResult = 1;
    // Answer of Rotate on a live handle (the engine turns the picture).
    int rotateResult = 1;
    // Runs inside DestroyHandle, before the handle is gone, so that a test
    // can act while a handle is being destroyed; Clear drops it.
    std::function<void(void* handle)> onDestroyHandle;

    std::mutex mutex;
    std::vector<ZQCall> calls;
    struct Port {
        void* handle;
        int format;
        DrawCallBack callback[2];
        void* user[2];
    };
    std::vector<Port> ports;
    long long nextHandle = 0x1000;
};
