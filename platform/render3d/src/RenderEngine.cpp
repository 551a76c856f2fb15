/*
 * Draws a point cloud or a series of profile lines, with an optional model, into a window owned by
 * the caller. create() opens a separate display connection, tests a GL context on the window and
 * starts a thread; from then until the join in the destructor, that thread alone uses the
 * connection and the context. Other methods change state under m_mutex, set m_dirty and in most
 * cases wake the thread through an eventfd. Its loop then calls draw(), which runs rebuild() when
 * data or parameters changed and fit() when the view must be framed again, in that order.
 */
#include "RenderEngine.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <set>

#include "Beamcast.h"

namespace {

// The view: a turn about the height axis, then a tilt towards the viewer.
constexpr float kYawDeg = -35.0f;
// rotate() and draw() must both use these angles, or the fitted box would not match the picture.
constexpr float kTiltDeg = -60.0f;
constexpr float kPi = 3.14159265358979f;

// X errors on our own connections (a window destroyed under us, a bad id
// given at create) are recorded and otherwise ignored; errors on other
// connections in the process go to the handler that was there before.
std::mutex g_trapMutex;
std::set<Display*> g_ourDisplays;
std::set<Display*> g_failedDisplays;
int (*g_previousHandler)(Display*, XErrorEvent*) = nullptr;

// Xlib has one error handler for the whole process, so this one sorts errors by display. The lock
// is released before the earlier handler runs, since that code is not ours and may take its time
// or call back.
int trapError(Display* display, XErrorEvent* event)
{
    {
        std::lock_guard<std::mutex> lock(g_trapMutex);
        if (g_ourDisplays.count(display)) {
            g_failedDisplays.insert(display);
            return 0;
        }
    }
    return g_previousHandler ? g_previousHandler(display, event) : 0;
}

void watchDisplay(Display* display)
{
    static std::once_flag once;
    // Installed once only: a second call would return trapError itself as the previous handler,
    // and a foreign error would then recurse without end.
    std::call_once(once, [] { g_previousHandler = XSetErrorHandler(trapError); });
    std::lock_guard<std::mutex> lock(g_trapMutex);
    g_ourDisplays.insert(display);
    // Xlib may give a new connection the address of a closed one, so an old failure mark must not
    // carry over.
    g_failedDisplays.erase(display);
}

// Called before XCloseDisplay, while the address cannot yet belong to another connection.
void forgetDisplay(Display* display)
{
    std::lock_guard<std::mutex> lock(g_trapMutex);
    g_ourDisplays.erase(display);
    g_failedDisplays.erase(display);
}

// X requests fail asynchronously, so XSync waits until the server has answered them all. It runs
// outside the lock because trapError() is called from within it and takes the same mutex. Reading
// the mark clears it, so each check covers the requests since the last one.
bool displayFailed(Display* display)
{
    XSync(display, False);
    std::lock_guard<std::mutex> lock(g_trapMutex);
    return g_failedDisplays.erase(display) > 0;
}

// Returns null when the window cannot be queried or no visual fits. The context is not bound here;
// whether it works with the window is settled by the trial in create().
GLXContext contextFor(Display* display, Window window)
{
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(display, window, &attributes) || !attributes.visual)
        return nullptr;
    // A context of the window's own visual can always be made current on
    // it; another visual is the fallback.
    XVisualInfo pattern {};
    pattern.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(display, VisualIDMask, &pattern, &count);
    if (visual) {
        int useGl = 0, rgba = 0;
        glXGetConfig(display, visual, GLX_USE_GL, &useGl);
        glXGetConfig(display, visual, GLX_RGBA, &rgba);
        // A visual without GL or in colour index mode is of no use here, so it is freed and the
        // fallback takes over.
        if (!useGl || !rgba) {
            XFree(visual);
            visual = nullptr;
        }
    }
    if (!visual) {
        int wanted[]
            = { GLX_RGBA, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1, GLX_DOUBLEBUFFER, None };
        visual = glXChooseVisual(display, DefaultScreen(display), wanted);
    }
    if (!visual)
        return nullptr;
    GLXContext context = glXCreateContext(display, visual, nullptr, True);
    XFree(visual);
    return context;
}

// Repeats on the CPU what the matrices in draw() do: a turn about z, then a tilt about x. The
// point (0, 0, 1) lands at about (0, 0.87, 0.5), so height runs up the screen and slightly towards
// the viewer.
void rotate(float x, float y, float z, float* out)
{
    const float cz = std::cos(kYawDeg * kPi / 180), sz = std::sin(kYawDeg * kPi / 180);
    const float cx = std::cos(kTiltDeg * kPi / 180), sx = std::sin(kTiltDeg * kPi / 180);
    const float x1 = x * cz - y * sz;
    const float y1 = x * sz + y * cz;
    out[0] = x1;
    out[1] = y1 * cx - z * sx;
    out[2] = y1 * sx + z * cx;
}

// Maps 0..1 to a colour and clamps values outside. 0.25 gives (0, 255, 255), 0.5 gives (0, 255, 0)
// and 0.625 gives (128, 255, 0); adding 0.5 rounds to the nearest byte.
RenderEngine::Colour ramp(float t)
{
    t = std::min(1.0f, std::max(0.0f, t));
    // blue -> cyan -> green -> yellow -> red
    const float r = std::min(1.0f, std::max(0.0f, 4 * t - 2));
    const float g = t < 0.25f ? 4 * t : (t > 0.75f ? 4 - 4 * t : 1.0f);
    const float b = std::min(1.0f, std::max(0.0f, 2 - 4 * t));
    return { uint8_t(r * 255 + 0.5f), uint8_t(g * 255 + 0.5f), uint8_t(b * 255 + 0.5f) };
}

} // namespace

int RenderEngine::create(unsigned long window, int width, int height, std::unique_ptr<RenderEngine>* out)
{
    // A busy server can refuse a connection for a moment (EAGAIN); a
    // display that is not there fails at once with another error.
    Display* display = nullptr;
    // Ten tries with 20 ms after each failure, so a busy server delays the caller by about 200 ms
    // at most. errno is cleared first so that an old EAGAIN cannot cause a retry.
    for (int attempt = 0; attempt < 10 && !display; ++attempt) {
        errno = 0;
        display = XOpenDisplay(nullptr);
        if (!display && errno != EAGAIN)
            break;
        if (!display)
            usleep(20000);
    }
    if (!display)
        return Q9T_ERR_NO_DISPLAY;
    watchDisplay(display);
    // Shared way out for errors after the connection is open. XSync comes first so that late
    // errors still arrive while the display is on our list. A context has to be destroyed before
    // this is called.
    auto fail = [display](int status) {
        XSync(display, False);
        forgetDisplay(display);
        XCloseDisplay(display);
        return status;
    };
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(display, window, &attributes) || displayFailed(display))
        return fail(Q9T_ERR_BAD_WINDOW);
    GLXContext context = contextFor(display, window);
    if (!context || displayFailed(display)) {
        if (context)
            glXDestroyContext(display, context);
        return fail(Q9T_ERR_GL);
    }
    // Tried on the caller's thread, whose own context (the program may draw
    // with GL there) is put back afterwards.
    GLXContext callerContext = glXGetCurrentContext();
    Display* callerDisplay = glXGetCurrentDisplay();
    GLXDrawable callerDraw = glXGetCurrentDrawable();
    GLXDrawable callerRead = glXGetCurrentReadDrawable();
    // The trial shows here, and not later on the engine thread, whether context and window match.
    // The context must be released again, because GLX refuses to bind one that is current in
    // another thread.
    const bool current = glXMakeCurrent(display, window, context);
    glXMakeCurrent(display, None, nullptr);
    if (callerContext && callerDisplay)
        glXMakeContextCurrent(callerDisplay, callerDraw, callerRead, callerContext);
    if (!current || displayFailed(display)) {
        glXDestroyContext(display, context);
        return fail(Q9T_ERR_GL);
    }
    // These events drive processEvents(): exposure, mapping and size changes ask for a redraw,
    // destruction ends drawing. A window that vanished in the meantime shows up only in the check
    // that follows.
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    if (displayFailed(display)) {
        glXDestroyContext(display, context);
        return fail(Q9T_ERR_BAD_WINDOW);
    }
    std::unique_ptr<RenderEngine> engine(new RenderEngine);
    engine->m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (engine->m_wakeFd < 0) {
        glXDestroyContext(display, context);
        return fail(Q9T_ERR_NO_MEMORY);
    }
    // The engine takes over the display and context only now; up to this point the error paths
    // above release them.
    engine->m_display = display;
    engine->m_context = context;
    engine->m_window = window;
    engine->m_width = width;
    engine->m_height = height;
    // Started last because run() reads the fields above without a lock. The raw pointer stays
    // good: moving the unique_ptr does not move the engine, and the destructor joins the thread.
    engine->m_thread = std::thread([e = engine.get()] { e->run(); });
    *out = std::move(engine);
    return Q9T_OK;
}

// The order matters: the stop flag is set and the lock released, the thread is woken and joined,
// and only then are the context and display closed, since the thread uses them to the end. Joining
// under m_mutex would deadlock, as the loop takes it.
RenderEngine::~RenderEngine()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    wake();
    if (m_thread.joinable())
        m_thread.join();
    if (m_display) {
        if (m_context)
            glXDestroyContext(m_display, m_context);
        XSync(m_display, False);
        forgetDisplay(m_display);
        XCloseDisplay(m_display);
    }
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

// The eventfd adds up writes until they are read, so a wake sent before the thread starts to poll
// is not lost, and several in a row cost one pass.
void RenderEngine::wake()
{
    const uint64_t one = 1;
    if (m_wakeFd >= 0 && write(m_wakeFd, &one, sizeof one) < 0) {
        // A full counter already wakes the thread.
    }
}

// Takes the new size for the viewport and projection. It neither resizes the X window nor fits the
// view again.
void RenderEngine::resize(int width, int height)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_width = width;
        m_height = height;
        m_dirty = true;
    }
    wake();
}

// The viewing angles are fixed, so resetting the camera means framing the current points again in
// the next frame.
void RenderEngine::resetCamera()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fitPending = true;
        m_dirty = true;
    }
    wake();
}

// Replaces the cloud and drops any lines, but keeps the model. The points are copied, so the
// caller's buffer is free on return.
void RenderEngine::setCloud(const float* points, size_t count)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cloud.assign(points, points + count * 3);
        m_lines.clear();
        m_rebuild = m_dirty = true;
        // Only the first data frames the view by itself; later clouds keep it, so the picture does
        // not jump between updates.
        if (!m_fitted)
            m_fitPending = true;
    }
    wake();
}

// Adds one profile line and drops the cloud, as the two are not shown together. The oldest lines
// go once there are more than LineNum.
void RenderEngine::appendLine(const float* points, size_t count)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cloud.clear();
        m_lines.emplace_back(points, points + count * 3);
        const double wanted = m_params.number("LineNum");
        // Rounded down and held between 1 and Q9T_LINE_NUM_MAX: 2.7 keeps two lines, 0 keeps one,
        // so the line just added survives.
        const size_t keep = size_t(std::min<double>(Q9T_LINE_NUM_MAX, std::max(1.0, std::floor(wanted))));
        while (m_lines.size() > keep)
            m_lines.pop_front();
        m_rebuild = m_dirty = true;
        if (!m_fitted)
            m_fitPending = true;
    }
    wake();
}

// Does not ask for a fit, so the view stays where it is; a later fit takes the model points into
// account.
void RenderEngine::setModel(const float* points, size_t count)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_model.assign(points, points + count * 3);
        m_rebuild = m_dirty = true;
    }
    wake();
}

void RenderEngine::setUniformColour(bool on, Colour colour)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The colour is compared only when it is in use, so an unchanged setting causes no rebuild.
    // There is no wake here: the data call that follows sends it.
    if (m_uniform != on
        || (on
            && (colour.r != m_uniformColour.r || colour.g != m_uniformColour.g
                || colour.b != m_uniformColour.b))) {
        m_uniform = on;
        m_uniformColour = colour;
        m_rebuild = m_dirty = true;
    }
}

int RenderEngine::setParam(const std::string& key, const std::string& value)
{
    int status;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        status = m_params.set(key, value);
        if (status == Q9T_OK) {
            // A smaller LineNum takes effect at once instead of at the next line. The limit is
            // worked out as in appendLine(), and the two must stay alike.
            if (key == "LineNum") {
                const double wanted = m_params.number("LineNum");
                const size_t keep
                    = size_t(std::min<double>(Q9T_LINE_NUM_MAX, std::max(1.0, std::floor(wanted))));
                while (m_lines.size() > keep)
                    m_lines.pop_front();
            }
            // Range, noise and height scale parameters are read in rebuild(), so an accepted value
            // leads there. The view is not fitted again: after a new ExpanRatio the old box stays
            // until resetCamera().
            m_rebuild = m_dirty = true;
        }
    }
    wake();
    return status;
}

int RenderEngine::getParam(const std::string& key, char* out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_params.get(key, out);
}

void RenderEngine::redraw()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_dirty = true;
    }
    wake();
}

void RenderEngine::size(int* width, int* height)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    *width = m_width;
    *height = m_height;
}

uint64_t RenderEngine::framesDrawn()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

// Counts from creation, not from this call: to wait for a new frame, pass framesDrawn() + 1. Once
// the window is gone the count stands still, and a higher target runs into the timeout.
bool RenderEngine::waitFrames(uint64_t atLeast, unsigned timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_framesChanged.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return m_frames >= atLeast; });
}

// Applies pending changes first, so the answer matches the last data call without waiting for a
// frame. Points with a coordinate that is not finite are left out.
uint64_t RenderEngine::pointCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_rebuild)
        rebuild();
    return m_drawPoints.size() / 3;
}

void RenderEngine::colourRange(float* low, float* high)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_rebuild)
        rebuild();
    *low = m_low;
    *high = m_high;
}

// Under m_mutex.
void RenderEngine::rebuild()
{
    // Turns the stored data and parameters into the arrays that draw() hands to GL. It needs no GL
    // context, so callers of pointCount() and colourRange() can run it on their own threads.
    m_rebuild = false;
    m_drawPoints.clear();
    auto addFinite = [this](const std::vector<float>& src) {
        for (size_t i = 0; i + 2 < src.size(); i += 3)
            if (std::isfinite(src[i]) && std::isfinite(src[i + 1]) && std::isfinite(src[i + 2]))
                m_drawPoints.insert(m_drawPoints.end(), &src[i], &src[i] + 3);
    };
    addFinite(m_cloud);
    for (const auto& line : m_lines)
        addFinite(line);
    // Points before this index are cloud or line data, those from it on are the model. The colour
    // range below looks only at the first part, so a model does not shift the colours.
    m_modelStart = m_drawPoints.size() / 3;
    addFinite(m_model);

    const size_t data = m_modelStart;
    if (m_params.number("ColorRangeType") == 1) {
        m_low = float(m_params.number("UserMinZ"));
        m_high = float(m_params.number("UserMaxZ"));
    } else if (data > 0) {
        std::vector<float> heights(data);
        for (size_t i = 0; i < data; ++i)
            heights[i] = m_drawPoints[i * 3 + 2];
        auto fraction
            = [this](const char* key) { return std::min(1.0, std::max(0.0, m_params.number(key))); };
        // Cuts the given fractions of lowest and highest points from the range. With 8 points,
        // 0.25 down and 0.125 up, the sorted positions are 2 and 8 - 1 - 1 = 6.
        size_t lowIndex = size_t(std::floor(fraction("NoisePercent_Down") * double(data)));
        size_t cut = size_t(std::floor(fraction("NoisePercent_Up") * double(data)));
        size_t highIndex = cut >= data ? 0 : data - 1 - cut;
        // Fractions near 1 could pass the end or cross over. With both at 1 and 8 points, both
        // indices end at 7 and the range shrinks to one height.
        lowIndex = std::min(lowIndex, data - 1);
        if (highIndex < lowIndex)
            highIndex = lowIndex;
        // Puts the value of that sorted position in place without sorting everything. The second
        // call may work on the reordered array, as it covers the whole of it again.
        std::nth_element(heights.begin(), heights.begin() + long(lowIndex), heights.end());
        m_low = heights[lowIndex];
        std::nth_element(heights.begin(), heights.begin() + long(highIndex), heights.end());
        m_high = heights[highIndex];
    } else {
        m_low = m_high = 0;
    }
    const double ratio = m_params.number("ExpanRatio");
    // A ratio of 10 leaves heights as they are and 25 stretches them by 2.5; 0 or less means no
    // scaling. Colours use the unscaled heights.
    m_heightScale = ratio > 0 ? float(ratio / 10) : 1.0f;

    // One colour byte per coordinate, so both arrays describe the same number of points.
    m_drawColours.resize(m_drawPoints.size());
    const float span = m_high - m_low;
    for (size_t i = 0; i < m_drawPoints.size() / 3; ++i) {
        Colour c;
        if (i >= m_modelStart)
            c = { 160, 160, 160 };
        else if (m_uniform)
            c = m_uniformColour;
        else
            c = ramp(span > 0 ? (m_drawPoints[i * 3 + 2] - m_low) / span : 0.0f);
        m_drawColours[i * 3] = c.r;
        m_drawColours[i * 3 + 1] = c.g;
        m_drawColours[i * 3 + 2] = c.b;
    }
}

// Under m_mutex.
void RenderEngine::fit()
{
    // Needs the result of rebuild(), both points and height scale. Without points the old bounds
    // stay and m_fitted is not set, so the next first data asks again.
    m_fitPending = false;
    const size_t n = m_drawPoints.size() / 3;
    if (n == 0)
        return;
    float lo[3] = { INFINITY, INFINITY, INFINITY }, hi[3] = { -INFINITY, -INFINITY, -INFINITY };
    for (size_t i = 0; i < n; ++i) {
        float r[3];
        rotate(m_drawPoints[i * 3], m_drawPoints[i * 3 + 1], m_drawPoints[i * 3 + 2] * m_heightScale, r);
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], r[k]);
            hi[k] = std::max(hi[k], r[k]);
        }
    }
    for (int k = 0; k < 3; ++k) {
        // Stored as low and high pairs for x, y and z after rotation and scaling, which is the
        // space the projection in draw() works in.
        m_bounds[k * 2] = lo[k];
        m_bounds[k * 2 + 1] = hi[k];
    }
    m_fitted = true;
}

void RenderEngine::processEvents()
{
    // XPending also sends buffered requests. The lock is taken only after an event has been
    // fetched, so other threads do not wait on Xlib.
    while (XPending(m_display)) {
        XEvent event;
        XNextEvent(m_display, &event);
        std::lock_guard<std::mutex> lock(m_mutex);
        // A size change only causes a redraw; the size itself comes from resize().
        if (event.type == DestroyNotify && event.xdestroywindow.window == m_window)
            m_windowGone = true;
        else if (event.type == Expose || event.type == ConfigureNotify || event.type == MapNotify)
            m_dirty = true;
    }
}

void RenderEngine::run()
{
    // The context stays current on this thread until the loop ends or the window is gone.
    glXMakeCurrent(m_display, m_window, m_context);
    for (;;) {
        processEvents();
        bool dirty;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                break;
            dirty = m_dirty;
        }
        if (dirty) {
            draw();
            // The window went away under us (destroyed by its owner before
            // the renderer): the GL drawable must not be used again.
            if (displayFailed(m_display)) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_windowGone = true;
            }
            // Looks at events and the stop flag again before sleeping: the sync after drawing may
            // have moved events into Xlib's queue, where poll() would not see them.
            continue;
        }
        pollfd fds[2] = { { ConnectionNumber(m_display), POLLIN, 0 }, { m_wakeFd, POLLIN, 0 } };
        // Sleeps until an X event or a wake arrives. The 200 ms limit also picks up changes made
        // without a wake, as in setUniformColour().
        if (poll(fds, 2, 200) > 0 && (fds[1].revents & POLLIN)) {
            uint64_t count;
            // Resets the counter; left unread, it would make every later poll() return at once.
            if (read(m_wakeFd, &count, sizeof count) < 0) {
                // Nothing was pending.
            }
        }
    }
    if (!m_released)
        glXMakeCurrent(m_display, None, nullptr);
}

void RenderEngine::draw()
{
    // Held for the whole frame, because GL reads the point arrays directly and another thread
    // could rebuild them. Calls that change state wait until the frame is done.
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cleared at the start under the lock, so a change made after this frame sets it again and
    // gets its own.
    m_dirty = false;
    if (m_windowGone) {
        // The context is released once, and later calls return without drawing or counting a
        // frame.
        if (!m_released) {
            glXMakeCurrent(m_display, None, nullptr);
            m_released = true;
        }
        return;
    }
    if (m_rebuild)
        rebuild();
    if (m_fitPending)
        fit();
    const int w = std::max(1, m_width), h = std::max(1, m_height);
    glViewport(0, 0, w, h);
    // Nearer points hide farther ones where the window has a depth buffer;
    // without one they are drawn in data order.
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    if (depthBits > 0) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glClearColor(0.08f, 0.08f, 0.10f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | (depthBits > 0 ? GL_DEPTH_BUFFER_BIT : 0));

    // Keep the fitted box in view whatever the window's shape.
    const float aspect = float(w) / float(h);
    const float cu = (m_bounds[0] + m_bounds[1]) / 2, cv = (m_bounds[2] + m_bounds[3]) / 2;
    // Takes the larger of the box's half width and the half width its height needs, plus 5
    // percent. A box 2 wide and 4 high in an 800x400 window gives max(1, 2 * 2) * 1.05 = 4.2, and
    // halfH is 2.1.
    float halfW = std::max((m_bounds[1] - m_bounds[0]) / 2, aspect * (m_bounds[3] - m_bounds[2]) / 2) * 1.05f;
    // A single point has a box of no size, which would make glOrtho fail.
    if (!(halfW > 0))
        halfW = 1;
    const float halfH = halfW / aspect;
    // A margin of a tenth of the depth plus one unit, so a flat box still has some depth.
    const float depth = (m_bounds[5] - m_bounds[4]) * 0.1f + 1;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // GL looks along negative z, so near and far are the negated bounds in swapped order: z from 2
    // to 12 with a margin of 2 gives -14 and 0.
    glOrtho(cu - halfW, cu + halfW, cv - halfH, cv + halfH, -m_bounds[5] - depth, -m_bounds[4] + depth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // GL applies the last call first: scale, turn, then tilt, the same order as in fit() and
    // rotate().
    glRotatef(kTiltDeg, 1, 0, 0);
    glRotatef(kYawDeg, 0, 0, 1);
    glScalef(1, 1, m_heightScale);

    const size_t n = m_drawPoints.size() / 3;
    if (n > 0) {
        glPointSize(n < 200000 ? 2.0f : 1.0f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_drawPoints.data());
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, m_drawColours.data());
        glDrawArrays(GL_POINTS, 0, GLsizei(n));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    glXSwapBuffers(m_display, m_window);
    // Waits until GL has carried out the frame, so that a frame counted below is a finished one.
    glFinish();
    ++m_frames;
    // Waiters need m_mutex to go on, so they continue once this method has returned.
    m_framesChanged.notify_all();
}
