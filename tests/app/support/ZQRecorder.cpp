/*
 * Stands in for the render engine with a table of functions that keep a log instead of drawing.
 * TarvoDefaultZQApi hands out the table; its entries append a ZQCall to the one shared recorder,
 * and tests read copies back through Calls, All or Count. State also passes between calls in the
 * ports list, looked up by handle: Init stores the pixel format that UpdateFrameData needs, and
 * SetCallBack stores the callback that Display runs. One non-recursive mutex guards both lists, so
 * functions release it before they call Push or outside code.
 */
#include "ZQRecorder.h"

#include <cstring>

namespace {

ZQRecorder& R()
{
    return ZQRecorder::instance();
}

// Locks the mutex itself, so a caller that still holds it would deadlock.
void Push(ZQCall call)
{
    std::lock_guard<std::mutex> lock(R().mutex);
    R().calls.push_back(std::move(call));
}

// Takes no lock: the caller must hold the mutex for as long as it uses the result. The pointer
// leads into the vector, so adding or erasing a port can invalidate it.
ZQRecorder::Port* FindPort(void* handle)
{
    for (auto& p : R().ports) {
        if (p.handle == handle)
            return &p;
    }
    return nullptr;
}

void* CreateHandle()
{
    std::lock_guard<std::mutex> lock(R().mutex);
    // Handles count up from 0x1000 and are not reused, so a destroyed handle does not match a
    // later port.
    void* h = reinterpret_cast<void*>(R().nextHandle++);
    R().ports.push_back({ h, 0, { nullptr, nullptr }, { nullptr, nullptr } });
    ZQCall c;
    c.name = "CreateHandle";
    c.handle = h;
    // Appended directly because Push would lock the mutex a second time.
    R().calls.push_back(c);
    return h;
}

int Init(void* h, tagZQPixelFormat format, tagZQRenderEngine, unsigned)
{
    int result;
    {
        std::lock_guard<std::mutex> lock(R().mutex);
        if (auto* p = FindPort(h))
            p->format = format;
        result = R().initResult;
    }
    ZQCall c;
    c.name = "Init";
    c.handle = h;
    c.value = format;
    Push(c);
    return result;
}

int AddSubPort(void* h, void* wnd, unsigned sub, tagZQDisplayEffect)
{
    ZQCall c;
    c.name = "AddSubPort";
    c.handle = h;
    c.subPort = sub;
    c.window = wnd;
    Push(c);
    return h ? 1 : 0;
}

int DelSubPort(void* h, unsigned sub)
{
    ZQCall c;
    c.name = "DelSubPort";
    c.handle = h;
    c.subPort = sub;
    Push(c);
    return 1;
}

int DestroyHandle(void* h)
{
    // Runs without the mutex, so the hook may call back into the table. The port still exists
    // here, and whatever the hook calls is logged ahead of the DestroyHandle entry.
    if (R().onDestroyHandle)
        R().onDestroyHandle(h);
    {
        std::lock_guard<std::mutex> lock(R().mutex);
        auto& ports = R().ports;
        for (size_t i = 0; i < ports.size(); ++i) {
            if (ports[i].handle == h) {
                ports.erase(ports.begin() + static_cast<long>(i));
                break;
            }
        }
    }
    ZQCall c;
    c.name = "DestroyHandle";
    c.handle = h;
    Push(c);
    return 1;
}

int SetDisplayRect(void* h, unsigned sub, tagZQRectF* src, tagZQRectF* dst)
{
    ZQCall c;
    c.name = "SetDisplayRect";
    c.handle = h;
    c.subPort = sub;
    // The rectangles are copied by value, so both pointers must be valid now but need not outlive
    // the call.
    c.src = *src;
    c.dst = *dst;
    Push(c);
    return h ? ZQRecorder::instance().setDisplayRectResult : 0;
}

int WndResolutionChange(void* h, unsigned sub)
{
    ZQCall c;
    c.name = "WndResolutionChange";
    c.handle = h;
    c.subPort = sub;
    Push(c);
    return 1;
}

int UpdateFrameData(void* h, unsigned char* data, unsigned w, unsigned hgt, void*)
{
    int format = 0;
    {
        std::lock_guard<std::mutex> lock(R().mutex);
        if (auto* p = FindPort(h))
            format = p->format;
    }
    ZQCall c;
    c.name = "UpdateFrameData";
    c.handle = h;
    c.data = data;
    c.width = w;
    c.height = hgt;
    c.value = format;
    // One byte per pixel for mono, three for other formats: 640 x 480 gives 307200 or 921600
    // bytes. Frames above 1048576 bytes are logged with pointer and size but with empty bytes.
    const size_t size = static_cast<size_t>(w) * hgt * (format == ZQ_PIXEL_FORMAT_MONO8 ? 1 : 3);
    if (data && size <= 1 << 20)
        c.bytes.assign(data, data + size);
    Push(c);
    return data ? 1 : 0;
}

int Display(void* h, unsigned sub, void* wnd)
{
    DrawCallBack cb = nullptr;
    void* user = nullptr;
    int result;
    {
        std::lock_guard<std::mutex> lock(R().mutex);
        // A port has two callback slots, so a higher sub-port number is logged but finds no
        // callback.
        if (auto* p = FindPort(h); p && sub < 2) {
            cb = p->callback[sub];
            user = p->user[sub];
        }
        result = R().displayResult;
    }
    ZQCall c;
    c.name = "Display";
    c.handle = h;
    c.subPort = sub;
    c.window = wnd;
    Push(c);
    // Called after the lock is released, because the callback may draw through the table and each
    // of those calls locks in Push. Its drawing is therefore logged after the Display entry.
    if (cb)
        cb(user, sub, 0, nullptr, 0, 0);
    return result;
}

int SetCallBack(void* h, unsigned sub, unsigned type, DrawCallBack fn, void* user)
{
    {
        std::lock_guard<std::mutex> lock(R().mutex);
        if (auto* p = FindPort(h); p && sub < 2) {
            p->callback[sub] = fn;
            p->user[sub] = user;
        }
    }
    ZQCall c;
    c.name = "SetCallBack";
    c.handle = h;
    c.subPort = sub;
    c.value = static_cast<int>(type);
    Push(c);
    return 1;
}

int SetVerticalSyncPeriod(void* h, unsigned sub, unsigned period)
{
    ZQCall c;
    c.name = "SetVerticalSyncPeriod";
    c.handle = h;
    c.subPort = sub;
    c.value = static_cast<int>(period);
    Push(c);
    return 1;
}

int Rotate(void* h, unsigned sub, tagZQTransformParam* param)
{
    ZQCall c;
    c.name = "Rotate";
    c.handle = h;
    c.subPort = sub;
    c.count = param ? param->nCount : 0;
    // Only the first transform's angle is kept; a null or empty parameter records 0.
    c.angle = param && param->nCount ? param->pRotates[0].fAngle : 0.0f;
    Push(c);
    return h && param ? ZQRecorder::instance().rotateResult : 0;
}

int DrawLines(void* h, tagZQPointF** points, unsigned count, unsigned closed, tagZQColor* colour, unsigned)
{
    ZQCall c;
    c.name = "DrawLines";
    c.handle = h;
    // Points are flattened, so (1,2) and (3,4) become 1, 2, 3, 4 while count stays 2.
    for (unsigned i = 0; i < count; ++i) {
        c.points.push_back(points[i]->fX);
        c.points.push_back(points[i]->fY);
    }
    c.count = count;
    c.closed = closed;
    c.colour = *colour;
    Push(c);
    return count >= 2 ? 1 : 0;
}

int DrawFont(void* h, tagZQRectF* rect, char* text, unsigned, unsigned, tagZQColor* colour, unsigned long)
{
    ZQCall c;
    c.name = "DrawFont";
    c.handle = h;
    c.src = *rect;
    c.text = text;
    c.colour = *colour;
    Push(c);
    return 1;
}

} // namespace

ZQRecorder& ZQRecorder::instance()
{
    static ZQRecorder recorder;
    return recorder;
}

// Ports and nextHandle are left alone, so objects that hold a handle across a Clear keep their
// format and callbacks.
void ZQRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.clear();
    initResult = 1;
    displayResult = 1;
    setDisplayRectResult = 1;
    rotateResult = 1;
    onDestroyHandle = nullptr;
}

std::vector<ZQCall> ZQRecorder::Calls(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<ZQCall> out;
    for (const auto& c : calls) {
        if (c.name == name)
            out.push_back(c);
    }
    return out;
}

std::vector<ZQCall> ZQRecorder::All()
{
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
}

int ZQRecorder::Count(const std::string& name)
{
    // Must not lock here, since Calls takes the mutex.
    return static_cast<int>(Calls(name).size());
}

const ZQRenderApi& TarvoDefaultZQApi()
{
    // Entries are matched by position, so their order must follow the members of ZQRenderApi.
    // DelSubPort and WndResolutionChange share a signature, and swapping them would still compile.
    static const ZQRenderApi api = {
        CreateHandle,
        Init,
        AddSubPort,
        DelSubPort,
        DestroyHandle,
        SetDisplayRect,
        WndResolutionChange,
        UpdateFrameData,
        Display,
        SetCallBack,
        SetVerticalSyncPeriod,
        Rotate,
        DrawLines,
        DrawFont,
    };
    return api;
}
