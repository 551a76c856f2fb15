/*
 * Ties one X11 window to one GLX context and handles binding, swapping and size queries for it.
 * ZQInit only records and maps the window; the context is created by the first ZQMakeCurrent, with
 * the calls that suit the GLX version found. Calls that talk to the X server take g_csLock, and
 * CZQManager takes g_csContext before it when it needs both, so that order has to be kept.
 */
#include "CZQXgl.h"

#include "CZQDisplay.h"
#include "CZQLock.h"
#include "PixoraGlobals.h"

#include "GLEntryPoints.h"

#include <unistd.h>

// Counts the objects alive; atomic because the constructor and destructor change it without a
// lock.
std::atomic<int> CZQXgl::s_nLive { 0 };
// A major version of 0 means no override.
int CZQXgl::s_nOverrideMajor = 0;
int CZQXgl::s_nOverrideMinor = 0;

namespace {

// The handle carries the X window id itself in the pointer's bits; it is never dereferenced.
Window ToWindow(void* hWnd)
{
    return static_cast<Window>(reinterpret_cast<uintptr_t>(hWnd));
}

} // namespace

CZQXgl::CZQXgl()
{
    ++s_nLive;
}

CZQXgl::~CZQXgl()
{
    ZQDeInit();
    --s_nLive;
}

void CZQXgl::SetVersionOverride(int nMajor, int nMinor)
{
    CZQLock lock(&g_csLock);
    s_nOverrideMajor = nMajor;
    s_nOverrideMinor = nMinor;
}

int CZQXgl::ZQInit(void* hWnd)
{
    CZQLock lock(&g_csLock);
    if (!hWnd)
        return 0;
    // A second call succeeds but keeps the first window; only ZQDeInit clears the binding.
    if (m_bInit)
        return 1;
    Display* pDisplay = g_ZQDispaly.GetDispaly();
    if (!pDisplay)
        return 0;
    m_pDisplay = pDisplay;
    m_hWnd = hWnd;
    XMapWindow(m_pDisplay, ToWindow(m_hWnd));
    // Sent now: left in the buffer, the request could reach the server after
    // the owner has destroyed the window.
    XFlush(m_pDisplay);
    // Makes the first size query ask the server.
    m_bSizeChanged = 1;
    m_bInit = 1;
    return 1;
}

// Returns 0 when the window or its visual cannot be determined; the callers then choose a visual
// without it.
VisualID CZQXgl::WindowVisual(Display* pDisplay)
{
    if (!m_hWnd)
        return 0;
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(pDisplay, ToWindow(m_hWnd), &attributes) || !attributes.visual)
        return 0;
    return XVisualIDFromVisual(attributes.visual);
}

// Picks the creation path by version: 1.3 and later use framebuffer configurations, 1.2 and
// earlier use visuals. A reported major version of 0 is treated as 1.4, and a major version other
// than 1 is refused.
int CZQXgl::SetDrawContext(Display* pDisplay)
{
    if (!pDisplay)
        return 0;
    int nMajor = 0;
    int nMinor = 0;
    if (!glXQueryVersion(pDisplay, &nMajor, &nMinor))
        return 0;
    if (s_nOverrideMajor != 0) {
        nMajor = s_nOverrideMajor;
        nMinor = s_nOverrideMinor;
    }
    if (nMajor == 0) {
        nMajor = 1;
        nMinor = 4;
    }
    // Stored because ZQMakeCurrent must bind with the call family that matches the way the context
    // was created.
    m_nMajor = nMajor;
    m_nMinor = nMinor;
    if (m_nMajor != 1)
        return 0;
    return m_nMinor > 2 ? SetHighGLXContext(pDisplay) : SetLowGLXContext(pDisplay);
}

void CZQXgl::DestroyContext()
{
    if (m_context && m_pDisplay)
        glXDestroyContext(m_pDisplay, m_context);
    m_context = nullptr;
}

int CZQXgl::SetLowGLXContext(Display* pDisplay)
{
    XVisualInfo* pVisual = nullptr;
    // A context made for another visual than the window's cannot be made
    // current on it on every driver; use the window's own visual when it can
    // carry a double-buffered RGBA context.
    VisualID windowVisual = WindowVisual(pDisplay);
    if (windowVisual) {
        XVisualInfo pattern {};
        pattern.visualid = windowVisual;
        int nCount = 0;
        pVisual = XGetVisualInfo(pDisplay, VisualIDMask, &pattern, &nCount);
        if (pVisual) {
            int bUseGL = 0, bRGBA = 0, bDouble = 0;
            glXGetConfig(pDisplay, pVisual, GLX_USE_GL, &bUseGL);
            glXGetConfig(pDisplay, pVisual, GLX_RGBA, &bRGBA);
            glXGetConfig(pDisplay, pVisual, GLX_DOUBLEBUFFER, &bDouble);
            // All three properties are needed; a visual lacking one is freed and the general
            // search below takes over.
            if (!bUseGL || !bRGBA || !bDouble) {
                XFree(pVisual);
                pVisual = nullptr;
            }
        }
    }
    if (!pVisual) {
        int attributes[] = { GLX_RGBA, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1, GLX_DEPTH_SIZE,
            12, GLX_DOUBLEBUFFER, None };
        pVisual = glXChooseVisual(pDisplay, DefaultScreen(pDisplay), attributes);
    }
    if (!pVisual)
        return 0;
    // The old context goes only once a visual has been found, so a failed search leaves it in
    // place.
    DestroyContext();
    m_context = glXCreateContext(pDisplay, pVisual, nullptr, False);
    XFree(pVisual);
    return m_context ? 1 : 0;
}

int CZQXgl::SetHighGLXContext(Display* pDisplay)
{
    int attributes[] = { GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, None };
    int nCount = 0;
    GLXFBConfig* pConfigs = glXChooseFBConfig(pDisplay, DefaultScreen(pDisplay), attributes, &nCount);
    if (!pConfigs || nCount <= 0) {
        if (pConfigs)
            XFree(pConfigs);
        return 0;
    }
    // Prefer the configuration of the window's own visual (see
    // SetLowGLXContext); the first one otherwise.
    GLXFBConfig chosen = pConfigs[0];
    VisualID windowVisual = WindowVisual(pDisplay);
    // Skipped altogether when the window's visual is unknown, which leaves the first configuration
    // chosen.
    for (int i = 0; windowVisual && i < nCount; ++i) {
        int nVisual = 0;
        if (glXGetFBConfigAttrib(pDisplay, pConfigs[i], GLX_VISUAL_ID, &nVisual) == Success
            && static_cast<VisualID>(nVisual) == windowVisual) {
            chosen = pConfigs[i];
            break;
        }
    }
    DestroyContext();
    m_context = glXCreateNewContext(pDisplay, chosen, GLX_RGBA_TYPE, nullptr, True);
    XFree(pConfigs);
    if (!m_context)
        return 0;
    return glXIsDirect(pDisplay, m_context) ? 1 : 0;
}

// Binds the context for bOn equal to 1 and releases it for other values. The window bound is the
// stored one; hWnd matters only while no context exists, when a null makes the call fail instead
// of creating one.
int CZQXgl::ZQMakeCurrent(void* hWnd, unsigned int bOn)
{
    CZQLock lock(&g_csLock);
    Display* pDisplay = g_ZQDispaly.GetDispaly();
    if (!pDisplay)
        return 0;
    if (!m_context) {
        if (!hWnd)
            return 0;
        if (!SetDrawContext(pDisplay))
            return 0;
    }
    if (m_nMajor != 1)
        return 0;
    Bool bResult = False;
    Window window = ToWindow(m_hWnd);
    // glXMakeContextCurrent belongs to GLX 1.3, hence the same version test as in SetDrawContext.
    if (m_nMinor > 2) {
        if (bOn == 1)
            bResult = glXMakeContextCurrent(pDisplay, window, window, m_context);
        else
            bResult = glXMakeContextCurrent(pDisplay, None, None, nullptr);
    } else {
        if (bOn == 1)
            bResult = glXMakeCurrent(pDisplay, window, m_context);
        else
            bResult = glXMakeCurrent(pDisplay, None, nullptr);
    }
    // Resolved only after a successful bind, since GL functions may depend on the current context;
    // the flag limits it to one attempt for each object.
    if (bResult && bOn == 1 && !m_bEntryPointsTried) {
        m_bEntryPointsTried = true;
        PixoraResolveGLEntryPoints();
    }
    return bResult ? 1 : 0;
}

int CZQXgl::ZQSwap(void* hWnd)
{
    CZQLock lock(&g_csLock);
    Display* pDisplay = g_ZQDispaly.GetDispaly();
    if (!hWnd || !pDisplay)
        return 0;
    glXSwapBuffers(pDisplay, ToWindow(hWnd));
    return 1;
}

// Answers from a cached size, so drawing every frame does not cost a round trip to the X server.
// The cache is refreshed after WndResolutionChange or while no size is known.
int CZQXgl::GetWndResolution(void* hWnd, int* pWidth, int* pHeight)
{
    CZQLock lock(&g_csLock);
    Display* pDisplay = g_ZQDispaly.GetDispaly();
    if (!hWnd || !pWidth || !pHeight || !pDisplay)
        return 0;
    if (m_bSizeChanged || m_nWidth == 0 || m_nHeight == 0) {
        if (!XGetWindowAttributes(pDisplay, ToWindow(hWnd), &m_attributes) || m_attributes.width == 0
            || m_attributes.height == 0)
            return 0;
        // Announced as changed, yet the same as before: with 640 x 480 cached and 640 x 480
        // reported, it waits 50 ms and asks once more. The second answer is accepted even if it is
        // still the same.
        if (m_attributes.width == m_nWidth && m_attributes.height == m_nHeight) {
            // An announced resize may not have reached the server yet.
            usleep(50000);
            if (!XGetWindowAttributes(pDisplay, ToWindow(hWnd), &m_attributes) || m_attributes.width == 0
                || m_attributes.height == 0)
                return 0;
        }
        m_nWidth = m_attributes.width;
        m_nHeight = m_attributes.height;
        m_bSizeChanged = 0;
    }
    *pWidth = m_nWidth;
    *pHeight = m_nHeight;
    return 1;
}

int CZQXgl::WndResolutionChange()
{
    // Only sets the flag; the next GetWndResolution does the query.
    m_bSizeChanged = 1;
    return 1;
}

int CZQXgl::ZQSetVerticalSyncPeriod(unsigned int)
{
    return 1;
}

// Leaves the window itself alone and only forgets it. With m_bInit cleared, ZQInit can bind the
// object to a window again.
int CZQXgl::ZQDeInit()
{
    CZQLock lock(&g_csLock);
    DestroyContext();
    if (m_pDisplay)
        XFlush(m_pDisplay);
    m_hWnd = nullptr;
    m_bInit = 0;
    return 1;
}
