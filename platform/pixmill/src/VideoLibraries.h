#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <memory>
#include <string>

namespace pixmill {

// The FFmpeg functions the recorder calls, by the library that holds them.
#define PIXMILL_VIDEO_FUNCTIONS(X)                                                                           \
    X(0, av_d2q)                                                                                             \
    X(0, av_frame_alloc)                                                                                     \
    X(0, av_frame_free)                                                                                      \
    X(0, av_frame_get_buffer)                                                                                \
    X(0, av_frame_make_writable)                                                                             \
    X(0, av_log_set_level)                                                                                   \
    X(0, av_opt_set)                                                                                         \
    X(0, av_rescale_q)                                                                                       \
    X(1, sws_getContext)                                                                                     \
    X(1, sws_scale)                                                                                          \
    X(1, sws_freeContext)                                                                                    \
    X(2, av_new_packet)                                                                                      \
    X(2, av_packet_alloc)                                                                                    \
    X(2, av_packet_free)                                                                                     \
    X(2, av_packet_rescale_ts)                                                                               \
    X(2, av_packet_unref)                                                                                    \
    X(2, avcodec_alloc_context3)                                                                             \
    X(2, avcodec_find_encoder)                                                                               \
    X(2, avcodec_free_context)                                                                               \
    X(2, avcodec_open2)                                                                                      \
    X(2, avcodec_parameters_from_context)                                                                    \
    X(2, avcodec_receive_packet)                                                                             \
    X(2, avcodec_send_frame)                                                                                 \
    X(3, av_interleaved_write_frame)                                                                         \
    X(3, av_write_frame)                                                                                     \
    X(3, av_write_trailer)                                                                                   \
    X(3, avformat_alloc_output_context2)                                                                     \
    X(3, avformat_free_context)                                                                              \
    X(3, avformat_new_stream)                                                                                \
    X(3, avformat_write_header)                                                                              \
    X(3, avio_closep)                                                                                        \
    X(3, avio_open)

// FFmpeg, loaded when a recording first needs it rather than with the
// library: its libraries and theirs are a large share of what a process
// would otherwise load at its start, and most processes never record.
struct VideoLibraries {
#define PIXMILL_VIDEO_MEMBER(library, name) decltype(&::name) name = nullptr;
    PIXMILL_VIDEO_FUNCTIONS(PIXMILL_VIDEO_MEMBER)
#undef PIXMILL_VIDEO_MEMBER

    // libavutil, libswscale, libavcodec, libavformat.
    using Names = std::array<std::string, 4>;
    // The versions the library was built against, by their sonames.
    static Names builtNames();

    // Loaded once for the process and kept; null when a library or one of
    // its functions is missing, with the reason in *error.
    static const VideoLibraries* shared(std::string* error);

    // Loads the libraries of those names; null, with the reason, when one
    // of them or of its functions is missing (nothing stays loaded then).
    static std::unique_ptr<VideoLibraries> load(const Names& names, std::string& error);

    std::array<void*, 4> handles {};
};

} // namespace pixmill
