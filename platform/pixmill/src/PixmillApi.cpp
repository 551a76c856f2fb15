// The exported C functions. Frame sizes are answered here; everything else
// is the engine's, which is loaded from beside this library when the first
// handle is made. Before that no handle can exist, so the calls that take
// one refuse it without loading anything.

#include "PixelFormat.h"
#include "PixmillEngine.h"

#include <dlfcn.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

constexpr const char* kEngineFile = "libPixmillEngine.so";

// Null until loadEngine accepts a table, then set once. An accepted engine is not closed again, so
// a table pointer read from here stays usable.
std::atomic<const PixmillEngineTable*> g_engine { nullptr };

// Beside this library, whatever folder it was installed into.
std::string enginePath()
{
    Dl_info info {};
    // Found by a function of its own: an exported one may resolve to
    // another copy of the library loaded before it.
    if (!dladdr(reinterpret_cast<void*>(&enginePath), &info) || !info.dli_fname)
        return kEngineFile;
    const std::string self = info.dli_fname;
    // Everything up to and including the last slash is kept: "/opt/cam/libA.so" gives
    // "/opt/cam/libPixmillEngine.so". A path without a slash gives the bare file name, which
    // dlopen then looks for along its own search path.
    const size_t slash = self.find_last_of('/');
    return slash == std::string::npos ? std::string(kEngineFile) : self.substr(0, slash + 1) + kEngineFile;
}

const PixmillEngineTable* loadEngine()
{
    // Threads that make their first handles together wait here for one load. A refused engine
    // counts as done too, so later calls return null without trying again or repeating the
    // message.
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string path = enginePath();
        // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, and not in the
        // middle of a later call. RTLD_LOCAL keeps the engine's symbols out of the lookups of
        // other libraries.
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        const char* why = library ? nullptr : dlerror();
        const auto entry
            = library ? reinterpret_cast<PixmillEngineEntry>(dlsym(library, PIXMILL_ENGINE_ENTRY)) : nullptr;
        const PixmillEngineTable* table = entry ? entry() : nullptr;
        // The functions are reached by their position in the table, so a table of another size
        // could send a call to the wrong one. On a 64-bit build, an engine with one function less
        // is 8 bytes short and is refused.
        if (table && table->size == sizeof(PixmillEngineTable)) {
            g_engine = table;
            return;
        }
        std::fprintf(stderr, "libPixmill: no handles can be made: %s\n",
            why ? why : (path + " is not the engine of this library").c_str());
        // Nothing of a refused engine was published in g_engine, so no caller can still hold a
        // pointer into it when it is unloaded.
        if (library)
            dlclose(library);
    });
    return g_engine.load();
}

// The engine when it is loaded; null before the first handle.
const PixmillEngineTable* engine()
{
    // Acquire pairs with the store in loadEngine: a thread that sees the pointer also sees what
    // was written before it was stored.
    return g_engine.load(std::memory_order_acquire);
}

} // namespace

extern "C" {

PIXMILL_API void* VESK_MP_CreateHandle(void)
{
    // The one call that may load the engine; the others only look at whether it is there.
    const PixmillEngineTable* e = loadEngine();
    return e ? e->createHandle() : nullptr;
}

PIXMILL_API unsigned int VESK_MP_DestroyHandle(void* handle)
{
    const PixmillEngineTable* e = engine();
    return e ? e->destroyHandle(handle) : VESK_MP_E_HANDLE;
}

PIXMILL_API unsigned int VESK_MP_GetPixelSizeEx(int pixelType, unsigned int width, unsigned int height)
{
    const pixmill::PixelFormat* format = pixmill::pixelFormat(pixelType);
    if (!format)
        return 0;
    // The count is made in 64 bits and anything above 4,294,967,295 is answered with 0, the same
    // as an unknown type. A frame of 4,900,000,000 bytes gives 0, not the wrapped 605,032,704.
    const uint64_t bytes = pixmill::frameBytes(*format, width, height);
    return bytes > UINT_MAX ? 0 : unsigned(bytes);
}

PIXMILL_API unsigned int VESK_MP_ConvertPixelTypeEx(void* handle, _VESK_CONVERT_PIXEL_PARAM_EX_* param)
{
    const PixmillEngineTable* e = engine();
    return e ? e->convertPixelType(handle, param) : VESK_MP_E_HANDLE;
}

PIXMILL_API unsigned int VESK_MP_Decode(void* handle, _VESK_DECODE_PARAM_* param)
{
    const PixmillEngineTable* e = engine();
    return e ? e->decode(handle, param) : VESK_MP_E_HANDLE;
}

PIXMILL_API unsigned int VESK_MP_GetImageInfo(void* handle, _GET_INFO_PARAM_T* param)
{
    const PixmillEngineTable* e = engine();
    return e ? e->getImageInfo(handle, param) : VESK_MP_E_HANDLE;
}

PIXMILL_API unsigned int VESK_MP_SaveImageEx(void* handle, _VESK_MP_SAVE_IMAGE_PARAM_EX_* param)
{
    const PixmillEngineTable* e = engine();
    return e ? e->saveImage(handle, param) : VESK_MP_E_HANDLE;
}

PIXMILL_API unsigned int VESK_MP_SaveImageToFileEx2(
    void* handle, _VESK_MP_SAVE_IMAGE_TO_FILE_PARAM_EX2_* param)
{
    const PixmillEngineTable* e = engine();
    return e ? e->saveImageToFile(handle, param) : VESK_MP_E_HANDLE;
}

PIXMILL_API unsigned int VESK_MP_DecodeFromFileEx(void* handle, _VESK_DECODE_FROM_FILE_PARAM_EX_* param)
{
    const PixmillEngineTable* e = engine();
    return e ? e->decodeFromFile(handle, param) : VESK_MP_E_HANDLE;
}

PIXMILL_API unsigned int VESK_MP_GetWhiteBalance(
    void* handle, _VESK_IMG_CONVERT_PARAM_* image, _VESK_WHITE_BALANCE_PARAM_* wb)
{
    const PixmillEngineTable* e = engine();
    return e ? e->getWhiteBalance(handle, image, wb) : VESK_MP_E_HANDLE;
}

PIXMILL_API unsigned int VESK_MP_WhiteBalanceProcess(
    void* handle, _VESK_IMG_CONVERT_PARAM_* image, _VESK_WHITE_BALANCE_PARAM_* wb)
{
    const PixmillEngineTable* e = engine();
    return e ? e->whiteBalanceProcess(handle, image, wb) : VESK_MP_E_HANDLE;
}

PIXMILL_API unsigned int VESK_MP_SetBayerCCMParam(void* handle, _VESK_BAYER_CCM_PARAM_* param)
{
    const PixmillEngineTable* e = engine();
    return e ? e->setBayerCcm(handle, param) : VESK_MP_E_HANDLE;
}

PIXMILL_API unsigned int VESK_MP_SetRecordParam(void* handle, _VESK_RECORD_PARAM_* param)
{
    const PixmillEngineTable* e = engine();
    return e ? e->setRecordParam(handle, param) : VESK_MP_E_HANDLE;
}

PIXMILL_API unsigned int VESK_MP_InputData(void* handle, unsigned char* data, unsigned int len)
{
    const PixmillEngineTable* e = engine();
    return e ? e->inputData(handle, data, len) : VESK_MP_E_HANDLE;
}

PIXMILL_API unsigned int VESK_MP_StopRecord(void* handle)
{
    const PixmillEngineTable* e = engine();
    return e ? e->stopRecord(handle) : VESK_MP_E_HANDLE;
}

} // extern "C"
