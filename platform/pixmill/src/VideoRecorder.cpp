#include "VideoRecorder.h"

#include "Pixmill.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace pixmill {

namespace {

std::string lowerExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string ext = path.substr(dot);
    std::transform(
        ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

bool fileHasData(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

} // namespace

VideoRecorder::~VideoRecorder()
{
    finish();
}

unsigned VideoRecorder::open(const std::string& path, bool avi, double fps, int width, int height)
{
    finish();
    // FFmpeg picks the container by the file name's extension; a file named
    // otherwise is written under a name it knows and renamed at the end.
    const std::string ext = lowerExtension(path);
    const bool knownName = avi ? ext == ".avi" : (ext == ".mp4" || ext == ".m4v" || ext == ".mov");
    m_path = path;
    m_writerPath = knownName ? path : path + (avi ? ".avi" : ".mp4");

    // Learn about an unwritable place before the encoder does, with a clear
    // status.
    FILE* probe = std::fopen(m_writerPath.c_str(), "wb");
    if (!probe)
        return VESK_MP_E_FILE;
    std::fclose(probe);

    bool opened = false;
    try {
        const cv::Size size(width, height);
        if (avi) {
            opened = m_writer.open(
                m_writerPath, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), fps, size, true);
        } else {
            opened = m_writer.open(
                m_writerPath, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('a', 'v', 'c', '1'), fps, size, true);
            if (!opened)
                opened = m_writer.open(m_writerPath, cv::CAP_FFMPEG,
                    cv::VideoWriter::fourcc('m', 'p', '4', 'v'), fps, size, true);
        }
    } catch (const cv::Exception&) {
        opened = false;
    }
    if (!opened) {
        m_writer.release();
        std::remove(m_writerPath.c_str());
        return VESK_MP_E_ENCODE;
    }
    m_width = width;
    m_height = height;
    m_stop = false;
    m_allocated = 0;
    m_free.clear();
    m_pending.clear();
    m_open = true;
    m_thread = std::thread(&VideoRecorder::run, this);
    return VESK_MP_OK;
}

cv::Mat VideoRecorder::acquireFrame()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_free.empty() && m_allocated < kFrameBuffers) {
        ++m_allocated;
        return cv::Mat(m_height, m_width, CV_8UC3);
    }
    m_wake.wait(lock, [this] { return !m_free.empty(); });
    cv::Mat frame = m_free.back();
    m_free.pop_back();
    return frame;
}

void VideoRecorder::submit(cv::Mat frame)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(frame);
    }
    m_wake.notify_all();
}

void VideoRecorder::release(cv::Mat frame)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(frame);
    }
    m_wake.notify_all();
}

void VideoRecorder::run()
{
    for (;;) {
        cv::Mat frame;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
            if (m_pending.empty())
                return;
            frame = m_pending.front();
            m_pending.pop_front();
        }
        try {
            m_writer.write(frame);
        } catch (const cv::Exception&) {
            // The file is checked when it is closed.
        }
        release(frame);
    }
}

unsigned VideoRecorder::finish()
{
    if (!m_open)
        return VESK_MP_OK;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    m_writer.release();
    m_open = false;
    m_free.clear();
    m_pending.clear();
    if (!fileHasData(m_writerPath))
        return VESK_MP_E_ENCODE;
    if (m_writerPath != m_path && std::rename(m_writerPath.c_str(), m_path.c_str()) != 0)
        return VESK_MP_E_FILE;
    return VESK_MP_OK;
}

} // namespace pixmill
