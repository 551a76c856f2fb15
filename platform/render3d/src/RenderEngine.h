#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RenderParams.h"

typedef struct _XDisplay Display;
typedef struct __GLXcontextRec* GLXContext;

// One renderer bound to one native X11 window.
//
// Threads: the engine's own thread owns the X connection and the GLX
// context after create() returns; it handles exposure and draws. Every
// other member function may be called from any thread and works under
// m_mutex, which guards the data, the parameters, the drawing size, the
// view and the flags below it; the engine thread draws under it too.
class RenderEngine {
public:
    struct Colour {
        uint8_t r, g, b;
    };

    // 0 and a running engine in *out, or a Q9T_ERR_* status with nothing
    // left behind (no display, no such window, no GL for it).
    static int create(unsigned long window, int width, int height, std::unique_ptr<RenderEngine>* out);
    ~RenderEngine();
    RenderEngine(const RenderEngine&) = delete;
    RenderEngine& operator=(const RenderEngine&) = delete;

    void resize(int width, int height);
    void resetCamera();
    // Points are x, y, z float triplets; count is in points.
    void setCloud(const float* points, size_t count);
    void appendLine(const float* points, size_t count);
    void setModel(const float* points, size_t count);
    // Every point in one colour instead of colouring by height.
    void setUniformColour(bool on, Colour colour);
    int setParam(const std::string& key, const std::string& value);
    int getParam(const std::string& key, char* out);
    void redraw();

    unsigned long window() const { return m_window; }
    void size(int* width, int* height);
    uint64_t framesDrawn();
    bool waitFrames(uint64_t atLeast, unsigned timeoutMs);
    uint64_t pointCount();
    void colourRange(float* low, float* high);

private:
    RenderEngine() = default;
    void run();
    void processEvents();
    void draw();
    void rebuild();
    void fit();
    void wake();

    Display* m_display = nullptr;
    GLXContext m_context = nullptr;
    unsigned long m_window = 0;
    int m_wakeFd = -1;
    std::thread m_thread;

    std::mutex m_mutex;
    std::condition_variable m_framesChanged;
    RenderParams m_params;
    std::vector<float> m_cloud;
    std::deque<std::vector<float>> m_lines;
    std::vector<float> m_model;
    bool m_uniform = false;
    Colour m_uniformColour { 255, 255, 255 };
    // What is drawn: data then model points, with one colour per point.
    std::vector<float> m_drawPoints;
    std::vector<uint8_t> m_drawColours;
    size_t m_modelStart = 0;
    float m_low = 0, m_high = 0;
    float m_heightScale = 2;
    // Bounds of the rotated points the view was fitted to.
    float m_bounds[6] = { -1, 1, -1, 1, -1, 1 };
    int m_width = 0, m_height = 0;
    uint64_t m_frames = 0;
    bool m_dirty = true;
    bool m_rebuild = true;
    bool m_fitPending = true;
    bool m_fitted = false;
    bool m_stop = false;
    // The window was destroyed: nothing is drawn any more.
    bool m_windowGone = false;
    bool m_released = false; // engine thread only
};
