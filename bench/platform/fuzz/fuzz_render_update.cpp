// Q9T_UpdateData and Q9T_SetModelData on a live renderer (an Xvfb window):
// each record of the input is a type byte, a length word (never beyond the
// bytes given) and the points; "LineNum" changes between records. Every
// call either refuses its input or takes exactly length bytes.
#include "Beamcast.h"

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void* renderer()
{
    static void* handle = [] {
        void* h = nullptr;
        Display* d = XOpenDisplay(nullptr);
        if (!d)
            return h;
        Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 160, 120, 0, 0, 0);
        XMapWindow(d, w);
        XSync(d, False);
        if (Q9T_CreateHandle(&h, reinterpret_cast<void*>(uintptr_t(w)), 0, 160, 120) != Q9T_OK)
            h = nullptr;
        return h;
    }();
    return handle;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    void* h = renderer();
    if (!h) {
        std::fprintf(stderr, "no renderer: run under Xvfb\n");
        std::abort();
    }
    size_t at = 0;
    while (at + 5 <= size) {
        const int type = int(int8_t(data[at]));
        int32_t length;
        std::memcpy(&length, data + at + 1, 4);
        at += 5;
        const size_t left = size - at;
        if (length > 0 && size_t(length) > left)
            length = int32_t(left);
        std::vector<uint8_t> points(data + at, data + at + (length > 0 ? size_t(length) : 0));
        void* p = points.empty() ? nullptr : points.data();
        if (type & 0x40)
            Q9T_SetModelData(h, type & 3, p, length);
        else
            Q9T_UpdateData(h, type & 0x0F, p, length);
        if (type & 0x20) {
            const std::string lines = std::to_string(int(type));
            Q9T_SetParam(h, "LineNum", lines.c_str());
        }
        at += length > 0 ? size_t(length) : 0;
    }
    if (size > 0 && (data[0] & 0x80))
        Q9T_ResetCamera(h);
    return 0;
}
