// The image library without the parts it loads when first needed: its
// engine beside it, and FFmpeg for recordings. Each is refused with the
// reason named, and the rest goes on.

#include "Pixmill.h"
#include "VideoLibraries.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// What the call wrote to the standard error stream.
template <class Fn> std::string stderrOf(Fn fn)
{
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = dup(2);
    dup2(fileno(capture), 2);
    fn();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    std::rewind(capture);
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, capture))
        text.append(buffer, n);
    std::fclose(capture);
    return text;
}

TEST(PixmillMissingParts, WithoutItsEngineTheLibraryMakesNoHandleAndSaysWhy)
{
    // A copy of the library in a folder of its own, where no engine lies.
    Dl_info self {};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&VESK_MP_CreateHandle), &self), 0);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("libPixmill.so"));
    ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(self.dli_fname), copy));
    void* library = dlopen(QFile::encodeName(copy).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto create = reinterpret_cast<void* (*)()>(dlsym(library, "VESK_MP_CreateHandle"));
    auto size
        = reinterpret_cast<unsigned (*)(int, unsigned, unsigned)>(dlsym(library, "VESK_MP_GetPixelSizeEx"));
    auto stop = reinterpret_cast<unsigned (*)(void*)>(dlsym(library, "VESK_MP_StopRecord"));
    ASSERT_TRUE(create && size && stop);

    void* handle = reinterpret_cast<void*>(1);
    const std::string said = stderrOf([&] { handle = create(); });
    EXPECT_EQ(handle, nullptr);
    EXPECT_NE(said.find("libPixmillEngine.so"), std::string::npos) << said;
    // Sizes need no engine; calls on a handle find none.
    EXPECT_EQ(size(VESK_PIXEL_TYPE_Mono8, 10, 3), 30u);
    EXPECT_EQ(stop(nullptr), VESK_MP_E_HANDLE);
    dlclose(library);
}

TEST(PixmillMissingParts, AMissingVideoLibraryOrFunctionIsNamed)
{
    using pixmill::VideoLibraries;
    std::string error;
    const auto built = VideoLibraries::load(VideoLibraries::builtNames(), error);
    ASSERT_TRUE(built) << error;
    EXPECT_TRUE(
        built->avformat_write_header && built->avcodec_send_frame && built->sws_scale && built->av_d2q);

    const struct {
        const char* what;
        size_t library;
        const char* name;
        const char* reason;
    } cases[] = {
        { "absent", 2, "libavcodec.so.0-absent", "libavcodec.so.0-absent" },
        { "another library", 3, "libz.so.1", "libz.so.1 has no av_interleaved_write_frame" },
    };
    for (const auto& c : cases) {
        VideoLibraries::Names names = VideoLibraries::builtNames();
        names[c.library] = c.name;
        error.clear();
        EXPECT_FALSE(VideoLibraries::load(names, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
