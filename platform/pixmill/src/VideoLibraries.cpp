/*
 * Opens the four FFmpeg libraries at run time and looks up each function the recorder calls,
 * storing it in a member of the same name. shared() runs load() once with builtNames() and keeps
 * the outcome, good or bad, for the whole process.
 */
#include "VideoLibraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace pixmill {

VideoLibraries::Names VideoLibraries::builtNames()
{
    // The order must match the library numbers in PIXMILL_VIDEO_FUNCTIONS, which index both names
    // and handles. A major version of 58 gives "libavutil.so.58".
    return { "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
        "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
        "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
        "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR) };
}

std::unique_ptr<VideoLibraries> VideoLibraries::load(const Names& names, std::string& error)
{
    auto libraries = std::make_unique<VideoLibraries>();
    // Closes what has been opened so far; handles not reached yet are still null.
    auto giveUp = [&](const std::string& why) {
        error = why;
        for (void* h : libraries->handles) {
            if (h)
                dlclose(h);
        }
        return nullptr;
    };
    for (size_t i = 0; i < names.size(); ++i) {
        // The structures the recorder fills are those of the version it was
        // built with, so only that version (its soname) will do.
        libraries->handles[i] = dlopen(names[i].c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!libraries->handles[i]) {
            // Read before giveUp calls dlclose, which can replace the message.
            const char* why = dlerror();
            return giveUp(why ? why : names[i] + ": cannot be loaded");
        }
    }
// The return inside the macro leaves load() at the first function not found.
#define PIXMILL_VIDEO_RESOLVE(library, name)                                                                 \
    libraries->name = reinterpret_cast<decltype(&::name)>(dlsym(libraries->handles[library], #name));        \
    if (!libraries->name)                                                                                    \
        return giveUp(names[library] + " has no " #name);
    PIXMILL_VIDEO_FUNCTIONS(PIXMILL_VIDEO_RESOLVE)
#undef PIXMILL_VIDEO_RESOLVE
    return libraries;
}

const VideoLibraries* VideoLibraries::shared(std::string* error)
{
    static std::once_flag once;
    // Kept for the rest of the process: encoder threads may still be
    // finishing a file while it exits.
    static const VideoLibraries* libraries = nullptr;
    static std::string reason;
    // A failure is remembered too: later calls do not try again, they only report the stored
    // reason.
    std::call_once(once, [] {
        libraries = load(builtNames(), reason).release();
        if (libraries)
            libraries->av_log_set_level(AV_LOG_ERROR);
        else
            std::fprintf(stderr, "libPixmill: video recording is not available: %s\n", reason.c_str());
    });
    if (!libraries && error)
        *error = reason;
    return libraries;
}

} // namespace pixmill
