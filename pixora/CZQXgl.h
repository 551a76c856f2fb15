#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <atomic>

// One GLX rendering context bound to one sub-port window. Every X11 and GLX
// call runs under g_csLock.
class CZQXgl {
public:
    CZQXgl();
    ~CZQXgl();
    CZQXgl(const CZQXgl&) = delete;
    CZQXgl& operator=(const CZQXgl&) = delete;

    int ZQInit(void* hWnd);
    int ZQMakeCurrent(void* hWnd, unsigned int bOn);
    int ZQSwap(void* hWnd);
    int GetWndResolution(void* hWnd, int* pWidth, int* pHeight);
    int WndResolutionChange();
    int ZQSetVerticalSyncPeriod(unsigned int nPeriod);
    int ZQDeInit();

    bool HasContext() const { return m_context != nullptr; }
    int GLXMajor() const { return m_nMajor; }
    int GLXMinor() const { return m_nMinor; }

    static int LiveCount() { return s_nLive.load(); }
    // Lets tests take the GLX 1.2 visual path on a server that offers more.
    // major 0 means "use what the server reports".
    static void SetVersionOverride(int nMajor, int nMinor);

private:
    int SetDrawContext(Display* pDisplay);
    int SetLowGLXContext(Display* pDisplay);
    int SetHighGLXContext(Display* pDisplay);
    VisualID WindowVisual(Display* pDisplay);
    void DestroyContext();

    int m_nMajor = 0;
    int m_nMinor = 0;
    int m_bInit = 0;
    void* m_hWnd = nullptr;
    Display* m_pDisplay = nullptr;
    GLXContext m_context = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    XWindowAttributes m_attributes {};
    unsigned char m_bSizeChanged = 1;
    bool m_bEntryPointsTried = false;

    static std::atomic<int> s_nLive;
    static int s_nOverrideMajor;
    static int s_nOverrideMinor;
};
