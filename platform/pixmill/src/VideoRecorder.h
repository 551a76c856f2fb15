#pragma once

#include <opencv2/core.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace pixmill {

struct VideoLibraries;

// Encodes BGR frames into an AVI (Motion JPEG) or MP4 (H.264, else MPEG-4
// part 2) file with FFmpeg (loaded by the first open), on threads of its own, so that the caller only
// waits when the encoder is several frames behind. Motion JPEG frames are
// independent and are compressed on several threads at once, then written
// in order. Every accepted frame is written; a failed write is reported by
// the next call.
class VideoRecorder {
public:
    VideoRecorder() = default;
    ~VideoRecorder();
    VideoRecorder(const VideoRecorder&) = delete;
    VideoRecorder& operator=(const VideoRecorder&) = delete;

    // avi: true for AVI, false for MP4; bitRate in kbit/s. Returns a library
    // status (VESK_MP_E_LIBRARY when FFmpeg cannot be loaded).
    unsigned open(const std::string& path, bool avi, double fps, int width, int height, int bitRate);

    // A frame buffer to fill (width x height, CV_8UC3); waits for one to
    // come back from the encoder when all are in use.
    cv::Mat acquireFrame();
    void submit(cv::Mat frame);
    // Gives back a frame taken with acquireFrame that will not be submitted.
    void release(cv::Mat frame);

    // The first failure of the encoder or the file since open, or 0.
    unsigned failure() const { return m_failure.load(); }

    // Writes the waiting frames, closes the file. Returns a library status.
    unsigned finish();

    bool isOpen() const { return m_open; }

private:
    unsigned setUpEncoder(bool avi, double fps, int bitRate);
    unsigned setUpJpegStream(int bitRate);
    bool encode(AVFrame* frame); // null flushes
    void run();
    void runJpeg();
    bool writeJpeg(int64_t index, const std::vector<uint8_t>& jpeg);
    void closeAll();

    // Frames handed in wait for the encoder in up to this many bytes of
    // buffers (at least kMinFrameBuffers, at most kMaxFrameBuffers frames):
    // the encoder's pauses, a key frame or the muxer's write, are taken up
    // here rather than by the caller's own queue.
    static constexpr size_t kFrameBufferBytes = size_t(128) << 20;
    static constexpr size_t kMinFrameBuffers = 6;
    static constexpr size_t kMaxFrameBuffers = 48;
    static size_t frameBuffersFor(int width, int height);
    static constexpr int kJpegThreads = 3;

    std::string m_path;
    std::string m_writerPath;
    int m_width = 0; // of the frames handed in
    int m_height = 0;
    int m_codedWidth = 0; // of the encoded frames
    int m_codedHeight = 0;
    bool m_open = false;
    int64_t m_nextPts = 0;
    std::atomic<unsigned> m_failure { 0 };

    const VideoLibraries* m_av = nullptr; // FFmpeg, loaded by the first open

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVStream* m_stream = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    bool m_headerWritten = false;
    bool m_jpeg = false;
    int m_jpegQuality = 80;
    AVRational m_frameTime { 1, 25 };

    std::mutex m_mutex; // guards the queues, m_stop and the JPEG write order
    std::condition_variable m_wake;
    std::deque<std::pair<int64_t, cv::Mat>> m_pending;
    std::vector<cv::Mat> m_free;
    size_t m_allocated = 0;
    size_t m_frameBuffers = kMinFrameBuffers;
    int64_t m_submitted = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;

    std::mutex m_writeMutex; // guards the muxer and the JPEG frames waiting for their turn
    std::map<int64_t, std::vector<uint8_t>> m_encoded;
    int64_t m_nextWrite = 0;
};

} // namespace pixmill
