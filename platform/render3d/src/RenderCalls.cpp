/*
 * Carries out the renderer calls for the exported names: it formats the arguments, looks the
 * handle up, checks the values, runs the engine method and returns through logged(), so failed
 * calls are recorded too. After create(), a handle is checked before the other arguments, so a bad
 * handle wins over a bad value. The shared_ptr from the handle table keeps the engine alive until
 * the call returns. Engine methods mostly store state for the engine thread to draw later, so
 * Q9T_OK does not mean that a frame has been shown.
 */
#include "RenderCalls.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "Beamcast.h"
#include "CallLog.h"
#include "HandleTable.h"

namespace {

// 32 characters hold a 64-bit address in hex with its prefix.
std::string pointerText(const void* p)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

// Hands the status back unchanged, so a caller can log and return in one statement.
int logged(const char* function, const std::string& arguments, int status)
{
    CallLog::instance().record(function, arguments, status);
    return status;
}

// Both limits are inclusive: 1 and Q9T_WINDOW_MAX pass, 0 and negative sizes do not.
bool sizeOk(int width, int height)
{
    return width > 0 && height > 0 && width <= Q9T_WINDOW_MAX && height <= Q9T_WINDOW_MAX;
}

// Texts in the log are cut short: a caller's string need not end soon.
std::string shortText(const char* text)
{
    if (!text)
        return "(null)";
    // Reads at most Q9T_PARAM_TEXT_MAX + 1 bytes, however long the caller's string is.
    const size_t n = strnlen(text, Q9T_PARAM_TEXT_MAX + 1);
    return std::string(text, n > Q9T_PARAM_TEXT_MAX ? Q9T_PARAM_TEXT_MAX : n);
}

} // namespace

// *handle is written only on success and keeps its old value on every error return.
int RenderCalls::create(const char* function, void** handle, void* window, int width, int height)
{
    char args[96];
    std::snprintf(args, sizeof args, "window=0x%lx %dx%d", (unsigned long)(uintptr_t)window, width, height);
    if (!handle || !window || !sizeOk(width, height))
        return logged(function, args, Q9T_ERR_PARAMETER);
    std::unique_ptr<RenderEngine> engine;
    const int status = RenderEngine::create((unsigned long)(uintptr_t)window, width, height, &engine);
    if (status != Q9T_OK)
        return logged(function, args, status);
    // Ownership passes to the table here. If the table is full, the last reference goes with this
    // statement, which stops the engine thread and closes its display before the error is
    // returned.
    void* h = HandleTable::instance().add(std::shared_ptr<RenderEngine>(std::move(engine)));
    if (!h)
        return logged(function, args, Q9T_ERR_NO_MEMORY);
    *handle = h;
    return logged(function, std::string(args) + " handle=" + pointerText(h), Q9T_OK);
}

// The handle leaves the table before the engine stops, so a second destroy or a late call misses
// at once instead of reaching a renderer that is shutting down.
int RenderCalls::destroy(const char* function, void* handle)
{
    std::shared_ptr<RenderEngine> engine = HandleTable::instance().remove(handle);
    if (!engine)
        return logged(function, pointerText(handle), Q9T_ERR_BAD_HANDLE);
    engine.reset(); // stops the engine thread unless a call still holds it
    return logged(function, pointerText(handle), Q9T_OK);
}

int RenderCalls::resize(const char* function, void* handle, int width, int height)
{
    char args[64];
    std::snprintf(args, sizeof args, "%p %dx%d", handle, width, height);
    auto engine = HandleTable::instance().find(handle);
    if (!engine)
        return logged(function, args, Q9T_ERR_BAD_HANDLE);
    if (!sizeOk(width, height))
        return logged(function, args, Q9T_ERR_PARAMETER);
    engine->resize(width, height);
    return logged(function, args, Q9T_OK);
}

int RenderCalls::resetCamera(const char* function, void* handle)
{
    auto engine = HandleTable::instance().find(handle);
    if (!engine)
        return logged(function, pointerText(handle), Q9T_ERR_BAD_HANDLE);
    engine->resetCamera();
    return logged(function, pointerText(handle), Q9T_OK);
}

int RenderCalls::updateData(const char* function, void* handle, int kind, const void* data, int length,
    bool uniform, RenderEngine::Colour colour)
{
    char args[80];
    std::snprintf(args, sizeof args, "%p type=%d length=%d", handle, kind, length);
    auto engine = HandleTable::instance().find(handle);
    if (!engine)
        return logged(function, args, Q9T_ERR_BAD_HANDLE);
    if (kind != Q9T_DATA_POINT_CLOUD && kind != Q9T_DATA_PROFILE_LINE)
        return logged(function, args, Q9T_ERR_DATA_TYPE);
    // A point is three 4-byte floats: 36 bytes are 3 points, 40 bytes are refused. Length 0 is
    // accepted even with null data; for a cloud it empties the view of earlier points.
    if (length < 0 || length % 12 != 0 || (length > 0 && !data))
        return logged(function, args, Q9T_ERR_PARAMETER);
    const auto* points = static_cast<const float*>(data);
    try {
        // Set on every data call, so one without a colour returns the points to the height ramp.
        // It comes before the data because it does not wake the engine thread itself; setCloud()
        // or appendLine() does that.
        engine->setUniformColour(uniform, colour);
        if (kind == Q9T_DATA_POINT_CLOUD)
            engine->setCloud(points, size_t(length) / 12);
        else
            engine->appendLine(points, size_t(length) / 12);
    } catch (const std::bad_alloc&) {
        // Copying a large cloud can run out of memory; this becomes a status because the callers
        // are C functions.
        return logged(function, args, Q9T_ERR_NO_MEMORY);
    }
    return logged(function, args, Q9T_OK);
}

int RenderCalls::setModel(const char* function, void* handle, const void* data, int length)
{
    char args[64];
    std::snprintf(args, sizeof args, "%p length=%d", handle, length);
    auto engine = HandleTable::instance().find(handle);
    if (!engine)
        return logged(function, args, Q9T_ERR_BAD_HANDLE);
    // The same 12-byte point rule as in updateData(); length 0 removes the model.
    if (length < 0 || length % 12 != 0 || (length > 0 && !data))
        return logged(function, args, Q9T_ERR_PARAMETER);
    try {
        engine->setModel(static_cast<const float*>(data), size_t(length) / 12);
    } catch (const std::bad_alloc&) {
        return logged(function, args, Q9T_ERR_NO_MEMORY);
    }
    return logged(function, args, Q9T_OK);
}

int RenderCalls::setParam(const char* function, void* handle, const char* key, const char* value)
{
    const std::string args = pointerText(handle) + " " + shortText(key) + "=" + shortText(value);
    auto engine = HandleTable::instance().find(handle);
    if (!engine)
        return logged(function, args, Q9T_ERR_BAD_HANDLE);
    if (!key || !value)
        return logged(function, args, Q9T_ERR_PARAMETER);
    // Only as much of the value is read as can be kept.
    const size_t n = strnlen(value, Q9T_PARAM_TEXT_MAX);
    // A value of exactly Q9T_PARAM_TEXT_MAX characters is already too long, which leaves room for
    // a closing zero in a buffer of that size. An unknown key is reported as such even when its
    // value is too long.
    if (n >= Q9T_PARAM_TEXT_MAX)
        return logged(function, args,
            RenderParams::isKnown(shortText(key)) ? Q9T_ERR_VALUE_TOO_LONG : Q9T_ERR_UNKNOWN_KEY);
    return logged(function, args, engine->setParam(shortText(key), std::string(value, n)));
}

// No length comes with out, so the caller's buffer must have room for what RenderParams::get()
// writes.
int RenderCalls::getParam(const char* function, void* handle, const char* key, char* out)
{
    const std::string args = pointerText(handle) + " " + shortText(key);
    auto engine = HandleTable::instance().find(handle);
    if (!engine)
        return logged(function, args, Q9T_ERR_BAD_HANDLE);
    if (!key || !out)
        return logged(function, args, Q9T_ERR_PARAMETER);
    return logged(function, args, engine->getParam(shortText(key), out));
}
