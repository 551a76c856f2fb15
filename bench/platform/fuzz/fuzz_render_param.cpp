// Q9T_SetParam and Q9T_GetParam with arbitrary keys and values (split at
// the first zero byte): a value is kept only when the key is one of the
// nine and the value fits, and read-back never writes more than
// Q9T_PARAM_TEXT_MAX bytes.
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
        Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 64, 64, 0, 0, 0);
        XMapWindow(d, w);
        XSync(d, False);
        if (Q9T_CreateHandle(&h, reinterpret_cast<void*>(uintptr_t(w)), 0, 64, 64) != Q9T_OK)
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
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t keyLen = zero ? size_t(zero - data) : size;
    // Heap copies ending in their terminator, so that any read past it is seen.
    std::vector<char> key(data, data + keyLen);
    key.push_back(0);
    std::vector<char> value;
    if (zero)
        value.assign(reinterpret_cast<const char*>(zero) + 1, reinterpret_cast<const char*>(data) + size);
    value.push_back(0);
    const int set = Q9T_SetParam(h, key.data(), value.data());
    std::vector<char> out(Q9T_PARAM_TEXT_MAX);
    const int get = Q9T_GetParam(h, key.data(), out.data());
    if (set == Q9T_OK && (get != Q9T_OK || std::strcmp(out.data(), value.data()) != 0))
        __builtin_trap();
    return 0;
}
