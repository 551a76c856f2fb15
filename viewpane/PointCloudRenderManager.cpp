/*
 * Guards one 3D renderer behind a process-wide instance, so that calls from different threads
 * reach it one at a time. CreateRenderHandle binds the renderer to a window; data, parameter and
 * zoom calls then go to it until DestroyRenderHandle. Calls into the renderer library are made
 * with m_mutex held, and some of the parameter values it accepts are kept in m_records.
 */
#include "PointCloudRenderManager.h"

#include "LoadLumo3DRenderLib.h"
#include "SysFunction.h"

#include <viewpane/ViewpaneDefine.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {
// A std::mutex, not a QMutex: the race checker sees its ordering.
std::mutex g_mutexInstance;
PointCloudRenderManager* g_pInstance = nullptr;

const int kMaxWindowWidth = 1920;
const int kMaxWindowHeight = 5000;

// Reads the leading number and reports no error: "12px" gives 12 and "px" gives 0.
int toInt(const std::string& text)
{
    return int(std::strtol(text.c_str(), nullptr, 10));
}

float toFloat(const std::string& text)
{
    return float(std::strtod(text.c_str(), nullptr));
}
} // namespace

// Null when the allocation fails; the next call tries again.
PointCloudRenderManager* PointCloudRenderManager::Instance()
{
    std::lock_guard<std::mutex> lock(g_mutexInstance);
    if (!g_pInstance)
        g_pInstance = new (std::nothrow) PointCloudRenderManager;
    return g_pInstance;
}

// Pointers handed out by Instance() are invalid after this, so every user must be done first. A
// later Instance() makes a new manager.
void PointCloudRenderManager::ReleaseInstance()
{
    std::lock_guard<std::mutex> lock(g_mutexInstance);
    delete g_pInstance;
    g_pInstance = nullptr;
}

// The allocation may fail without an exception, which is why the methods check m_pRenderLib for
// null.
PointCloudRenderManager::PointCloudRenderManager()
    : m_pRenderLib(new (std::nothrow) LoadLumo3DRenderLib)
{
}

PointCloudRenderManager::~PointCloudRenderManager()
{
    DestroyRenderHandle();
}

int PointCloudRenderManager::CreateRenderHandle(void* window, int width, int height)
{
    if (IsRemoteSessionShow())
        return int(VIEWPANE_E_NOT_AVAILABLE);
    std::lock_guard<std::mutex> lock(m_mutex);
    // A width of 1920 passes and 1921 is refused, before the renderer is touched, so a handle
    // already held survives the refusal.
    if (width > kMaxWindowWidth || height > kMaxWindowHeight || !m_pRenderLib)
        return int(VIEWPANE_E_NO_TARGET);
    // A repeated call for the bound window keeps the handle and does not apply the new size;
    // ResizeWindow does that. A null window never takes this path.
    if (window && window == m_hWindow && m_pRenderLib->RenderHandle())
        return 0;
    const int status = m_pRenderLib->CreateHandle(window, width, height);
    if (status == 0) {
        m_hWindow = window;
        m_nWindowWidth = width;
        m_nWindowHeight = height;
    } else if (!m_pRenderLib->RenderHandle()) {
        // The window is forgotten only when no handle is left; a failed create that still leaves
        // one keeps the earlier record.
        m_hWindow = nullptr;
        m_nWindowWidth = m_nWindowHeight = 0;
    }
    return status;
}

int PointCloudRenderManager::ResizeWindow(int width, int height)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pRenderLib)
        return int(VIEWPANE_E_NO_TARGET);
    return m_pRenderLib->ResizeWindow(width, height);
}

int PointCloudRenderManager::UpdatePointCloudData(void* data, int length, int, bool kind3)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pRenderLib)
        return int(VIEWPANE_E_NO_TARGET);
    _LOAD_LIB_LUMO_RENDER_COLOR_ colour = {};
    // One zeroed colour goes along with either data type, and the unnamed int argument has no
    // effect.
    return m_pRenderLib->UpdateData(
        kind3 ? LOAD_LIB_Q9T_PROFILE_LINE : LOAD_LIB_Q9T_POINT_CLOUD, data, length, &colour, 1, nullptr);
}

void PointCloudRenderManager::SetParam(
    ParamTypeOf3D type, const std::string& key, const std::string& value, int* status)
{
    // These ignored calls leave *status untouched, so a caller that reads it must set it
    // beforehand.
    if (type != TextParam || key == "Rate")
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pRenderLib) {
        if (status)
            *status = int(VIEWPANE_E_NO_TARGET);
        return;
    }
    const int result = m_pRenderLib->SetParam(key.c_str(), value.c_str());
    if (status)
        *status = result;
    // A refused value leaves the earlier record in place. Keys outside the list below still reach
    // the renderer but are not recorded.
    if (result != 0)
        return;
    if (key == "NoisePercent_Down")
        m_records.fNoisePercentDown = toFloat(value);
    else if (key == "NoisePercent_Up")
        m_records.fNoisePercentUp = toFloat(value);
    else if (key == "UserMinZ")
        m_records.nUserMinZ = toInt(value);
    else if (key == "UserMaxZ")
        m_records.nUserMaxZ = toInt(value);
    else if (key == "ColorRangeType")
        m_records.nColorRangeType = toInt(value);
    else if (key == "ExpanRatio")
        m_records.nExpanRatio = toInt(value);
    else if (key == "LineNum")
        m_records.nLineNum = toInt(value);
    else if (key == "IsSaveImage")
        m_records.nIsSaveImage = toInt(value);
}

// For buffers of at least Q9T_PARAM_TEXT_MAX bytes; a smaller one needs the overload that takes a
// size.
int PointCloudRenderManager::GetParam(const char* key, char* out)
{
    return GetParam(key, out, Q9T_PARAM_TEXT_MAX);
}

int PointCloudRenderManager::GetParam(const char* key, char* out, int outSize)
{
    if (!key || !out || outSize <= 0)
        return int(VIEWPANE_E_NO_TARGET);
    // The renderer writes into a buffer of the size it promises to keep to,
    // never the caller's, which may be smaller.
    char text[Q9T_PARAM_TEXT_MAX] = {};
    int status;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pRenderLib)
            return int(VIEWPANE_E_NO_TARGET);
        status = m_pRenderLib->GetParam(key, text);
    }
    if (status != 0)
        return status;
    text[sizeof text - 1] = '\0';
    // Leaves room for the terminator: with outSize 8 the text 1234567890 gives n = 7 and the
    // caller gets 1234567. Shortened text still returns 0.
    const size_t n = std::min(std::strlen(text), size_t(outSize) - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
    return 0;
}

// Takes m_mutex itself, so it must not be called with that mutex held.
void PointCloudRenderManager::DestroyRenderHandle()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pRenderLib)
        m_pRenderLib->DestroyHandle();
    m_hWindow = nullptr;
    m_nWindowWidth = m_nWindowHeight = 0;
}

void PointCloudRenderManager::ZoomFitSize()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pRenderLib)
        m_pRenderLib->ZoomFitSize();
}

void* PointCloudRenderManager::BoundWindow() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hWindow;
}

// Returns a copy made under the lock, so the fields belong to one moment and later SetParam calls
// do not change them.
PointCloudRenderManager::ParamRecords PointCloudRenderManager::Records() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}
