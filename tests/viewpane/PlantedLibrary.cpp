// A library planted where a program might be started from: it writes its
// file name into the file TARVO_PLANTED_MARKER names as soon as it is
// loaded, before any of its functions could be looked up.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {
__attribute__((constructor)) void recordLoading()
{
    const char* marker = std::getenv("TARVO_PLANTED_MARKER");
    if (!marker)
        return;
    Dl_info info = {};
    dladdr(reinterpret_cast<void*>(&recordLoading), &info);
    if (FILE* f = std::fopen(marker, "a")) {
        std::fprintf(f, "%s\n", info.dli_fname ? info.dli_fname : "?");
        std::fclose(f);
    }
}
} // namespace

// The names the loaders look for, so that a loader that opened this file
// would also run it.
extern "C" __attribute__((visibility("default"))) int Q9T_ResizeWindow(void*, int, int)
{
    return 0;
}
extern "C" __attribute__((visibility("default"))) int VESK_CC_SaveImage(void*)
{
    return 0;
}
