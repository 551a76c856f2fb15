#pragma once

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pixmill {

// Writes BGR frames to an AVI (Motion JPEG) or MP4 (H.264, else MPEG-4
// part 2) file on a thread of its own, so that the caller only waits when
// the encoder is several frames behind. Every accepted frame is written.
class VideoRecorder {
public:
    VideoRecorder() = default;
    ~VideoRecorder();
    VideoRecorder(const VideoRecorder&) = delete;
    VideoRecorder& operator=(const VideoRecorder&) = delete;

    // avi: true for AVI, false for MP4. Returns a library status.
    unsigned open(const std::string& path, bool avi, double fps, int width, int height);

    // A frame buffer to fill (width x height, CV_8UC3); waits for one to
    // come back from the encoder when all are in use.
    cv::Mat acquireFrame();
    void submit(cv::Mat frame);
    // Gives back a frame taken with acquireFrame that will not be submitted.
    void release(cv::Mat frame);

    // Writes the waiting frames, closes the file. Returns a library status.
    unsigned finish();

    bool isOpen() const { return m_open; }

private:
    void run();

    static constexpr size_t kFrameBuffers = 4;

    cv::VideoWriter m_writer;
    std::string m_path;
    std::string m_writerPath;
    int m_width = 0;
    int m_height = 0;
    bool m_open = false;

    std::mutex m_mutex; // guards the queues and m_stop
    std::condition_variable m_wake;
    std::deque<cv::Mat> m_pending;
    std::vector<cv::Mat> m_free;
    size_t m_allocated = 0;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace pixmill
