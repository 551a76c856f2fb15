/*
 * Records frames to an AVI of JPEGs or to an H.264 or MPEG-4 file in MP4, on threads of its own. A
 * frame buffer circulates: acquireFrame hands it out, submit queues it, a worker encodes it and
 * release makes it available again. One worker feeds the MP4 encoder, while several compress JPEGs
 * side by side and put them back in order before writing. m_mutex guards the queue and the free
 * buffers, m_writeMutex the ordered writing, and m_failure carries the first error from the
 * workers to finish(), which joins them and completes the file.
 */
#include "VideoRecorder.h"

#include "Pixmill.h"

#include "JpegCodec.h"
#include "VideoLibraries.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace pixmill {

namespace {

std::string lowerExtension(const std::string& path)
{
    // A dot before the last slash belongs to a directory: "/data.v1/clip" has no extension,
    // "/data/Clip.MP4" gives ".mp4".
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

// Where a bit rate lies in the client's range 128..8164 kbit/s, 0..1.
double qualityOf(int bitRate)
{
    return std::clamp((double(bitRate) - 128.0) / 8036.0, 0.0, 1.0);
}

} // namespace

VideoRecorder::~VideoRecorder()
{
    finish();
}

unsigned VideoRecorder::setUpJpegStream(int bitRate)
{
    // Motion JPEG: every frame a JPEG of its own, its quality from where the
    // bit rate lies in the client's range.
    m_jpeg = true;
    // 128 kbit/s gives quality 50, 4146 gives 75 and 8164 gives 100; rates outside that range are
    // clamped to its ends.
    m_jpegQuality = int(std::lround(50.0 + 50.0 * qualityOf(bitRate)));
    m_codedWidth = m_width;
    m_codedHeight = m_height;
    // No codec context exists on this path, so the stream's parameters are filled in by hand for
    // the muxer.
    m_stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    m_stream->codecpar->codec_id = AV_CODEC_ID_MJPEG;
    m_stream->codecpar->codec_tag = MKTAG('M', 'J', 'P', 'G');
    m_stream->codecpar->width = m_width;
    m_stream->codecpar->height = m_height;
    m_stream->codecpar->format = AV_PIX_FMT_YUVJ420P;
    m_stream->codecpar->color_range = AVCOL_RANGE_JPEG;
    m_stream->time_base = m_frameTime;
    m_stream->avg_frame_rate = av_inv_q(m_frameTime);
    m_stream->r_frame_rate = av_inv_q(m_frameTime);
    m_packet = m_av->av_packet_alloc();
    return m_packet ? VESK_MP_OK : VESK_MP_E_NOMEM;
}

unsigned VideoRecorder::setUpEncoder(bool avi, double fps, int bitRate)
{
    if (m_av->avformat_alloc_output_context2(&m_format, nullptr, avi ? "avi" : "mp4", m_writerPath.c_str())
            < 0
        || !m_format)
        return VESK_MP_E_ENCODE;
    m_stream = m_av->avformat_new_stream(m_format, nullptr);
    if (!m_stream)
        return VESK_MP_E_NOMEM;
    const AVRational rate = m_av->av_d2q(fps, 1 << 20);
    // The duration of one frame, the inverse of the rate: 25 fps gives 1/25, and 29.97 gives
    // 100/2997.
    m_frameTime = av_inv_q(rate);

    if (avi) {
        const unsigned status = setUpJpegStream(bitRate);
        if (status != VESK_MP_OK)
            return status;
    } else {
        m_jpeg = false;
        const AVCodec* codec = m_av->avcodec_find_encoder(AV_CODEC_ID_H264);
        if (!codec)
            codec = m_av->avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!codec)
            return VESK_MP_E_UNSUPPORTED;
        m_codec = m_av->avcodec_alloc_context3(codec);
        if (!m_codec)
            return VESK_MP_E_NOMEM;
        // H.264 and MPEG-4 take even sizes only: an odd last row or column
        // is left out.
        m_codedWidth = m_width & ~1;
        m_codedHeight = m_height & ~1;
        m_codec->width = m_codedWidth;
        m_codec->height = m_codedHeight;
        m_codec->framerate = rate;
        m_codec->time_base = m_frameTime;
        // Zero lets the codec choose its number of threads.
        m_codec->thread_count = 0;
        m_codec->pix_fmt = AV_PIX_FMT_YUV420P;
        m_codec->bit_rate = int64_t(bitRate) * 1000;
        // A key frame about every two seconds: 50 frames at 25 fps. Below half a frame per second
        // the rounding gives 0, which is raised to 1.
        m_codec->gop_size = std::max(1, int(std::lround(fps)) * 2);
        // The result is ignored, so an H.264 encoder without this option keeps its own defaults.
        if (codec->id == AV_CODEC_ID_H264)
            m_av->av_opt_set(m_codec->priv_data, "preset", "veryfast", 0);
        // Must be set before avcodec_open2, which then puts the codec's headers in the extradata
        // instead of the stream; MP4 stores them once for the file.
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (m_av->avcodec_open2(m_codec, codec, nullptr) < 0)
            return VESK_MP_E_ENCODE;
        // Comes after the open, since only then does the context hold the extradata to copy.
        if (m_av->avcodec_parameters_from_context(m_stream->codecpar, m_codec) < 0)
            return VESK_MP_E_ENCODE;
        m_stream->time_base = m_codec->time_base;
        m_stream->avg_frame_rate = rate;
        m_stream->r_frame_rate = rate;

        m_frame = m_av->av_frame_alloc();
        m_packet = m_av->av_packet_alloc();
        if (!m_frame || !m_packet)
            return VESK_MP_E_NOMEM;
        m_frame->format = m_codec->pix_fmt;
        m_frame->width = m_codedWidth;
        m_frame->height = m_codedHeight;
        if (m_av->av_frame_get_buffer(m_frame, 0) < 0)
            return VESK_MP_E_NOMEM;
        // Both sizes are equal, so this only converts BGR to YUV. Using the coded size also crops:
        // a 641-pixel row is read for its first 640 pixels, and the stride steps over the last
        // one.
        m_scaler = m_av->sws_getContext(m_codedWidth, m_codedHeight, AV_PIX_FMT_BGR24, m_codedWidth,
            m_codedHeight, m_codec->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_scaler)
            return VESK_MP_E_ENCODE;
    }

    if (m_av->avio_open(&m_format->pb, m_writerPath.c_str(), AVIO_FLAG_WRITE) < 0)
        return VESK_MP_E_FILE;
    // The muxer may change the stream's time base here, which is why packets are rescaled to it
    // when written.
    if (m_av->avformat_write_header(m_format, nullptr) < 0)
        return VESK_MP_E_FILE;
    m_headerWritten = true;
    return VESK_MP_OK;
}

unsigned VideoRecorder::open(
    const std::string& path, bool avi, double fps, int width, int height, int bitRate)
{
    // Ends a recording still in progress, so that its threads and contexts are gone before the
    // members are set anew. Its status is dropped.
    finish();

    // A file named without the container's extension is written under a
    // name the muxer knows and renamed at the end.
    const std::string ext = lowerExtension(path);
    const bool knownName = avi ? ext == ".avi" : (ext == ".mp4" || ext == ".m4v" || ext == ".mov");
    m_path = path;
    // For MP4, "clip" is written as "clip.mp4" and "clip.avi" as "clip.avi.mp4".
    m_writerPath = knownName ? path : path + (avi ? ".avi" : ".mp4");
    m_width = width;
    m_height = height;
    if (width < 2 || height < 2)
        return VESK_MP_E_PARAM;
    // Without the encoder's libraries no file is begun.
    m_av = VideoLibraries::shared(nullptr);
    if (!m_av)
        return VESK_MP_E_LIBRARY;

    // An unwritable place is reported with its own status before the encoder
    // is set up.
    FILE* probe = std::fopen(m_writerPath.c_str(), "wb");
    if (!probe)
        return VESK_MP_E_FILE;
    std::fclose(probe);

    const unsigned status = setUpEncoder(avi, fps, bitRate);
    if (status != VESK_MP_OK) {
        closeAll();
        std::remove(m_writerPath.c_str());
        return status;
    }
    // All shared state is reset before the first thread starts, so no lock is needed here.
    m_nextPts = 0;
    m_failure = VESK_MP_OK;
    m_stop = false;
    m_allocated = 0;
    m_frameBuffers = frameBuffersFor(width, height);
    m_submitted = 0;
    m_nextWrite = 0;
    m_encoded.clear();
    m_free.clear();
    m_pending.clear();
    m_open = true;
    if (m_jpeg) {
        for (int i = 0; i < kJpegThreads; ++i)
            m_threads.emplace_back(&VideoRecorder::runJpeg, this);
    } else {
        m_threads.emplace_back(&VideoRecorder::run, this);
    }
    return VESK_MP_OK;
}

size_t VideoRecorder::frameBuffersFor(int width, int height)
{
    // The lower bound of 1 keeps the division below from dividing by zero. A frame of 1920 by 1080
    // counts as 6,220,800 bytes; larger frames get fewer buffers, within the two limits.
    const size_t frameBytes = size_t(std::max(width, 1)) * size_t(std::max(height, 1)) * 3;
    return std::min(kMaxFrameBuffers, std::max(kMinFrameBuffers, kFrameBufferBytes / frameBytes));
}

cv::Mat VideoRecorder::acquireFrame()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Buffers are made on demand up to the limit. After that the caller waits for a worker to
    // release one, which holds back a source faster than the encoder. A buffer taken must come
    // back through submit or release, or it is lost to the pool.
    if (m_free.empty() && m_allocated < m_frameBuffers) {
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
        // Copying a cv::Mat shares its pixels, so the caller must not write to the frame after
        // this. The number fixes its place in the file.
        m_pending.emplace_back(m_submitted++, frame);
    }
    m_wake.notify_all();
}

void VideoRecorder::release(cv::Mat frame)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(frame);
    }
    // Wakes all waiters because m_wake serves two kinds, callers waiting for a buffer and workers
    // waiting for a frame; waking just one could pick the wrong kind.
    m_wake.notify_all();
}

// Sends one frame and writes whatever packets are ready, which may be none, as the encoder can
// hold frames back. A null frame starts the final drain. A failed write is stored in m_failure;
// for other failures the caller chooses the status.
bool VideoRecorder::encode(AVFrame* frame)
{
    if (m_av->avcodec_send_frame(m_codec, frame) < 0)
        return false;
    for (;;) {
        const int got = m_av->avcodec_receive_packet(m_codec, m_packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (got < 0)
            return false;
        m_av->av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        const int written = m_av->av_interleaved_write_frame(m_format, m_packet);
        m_av->av_packet_unref(m_packet);
        if (written < 0) {
            m_failure = VESK_MP_E_FILE;
            return false;
        }
    }
}

void VideoRecorder::run()
{
    for (;;) {
        cv::Mat image;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
            // After a stop the queue is emptied first, so frames already submitted are still
            // recorded.
            if (m_pending.empty())
                return;
            image = m_pending.front().second;
            m_pending.pop_front();
        }
        // After a failure frames are still taken and released, just not encoded; otherwise
        // acquireFrame would wait forever.
        if (m_failure == VESK_MP_OK) {
            const uint8_t* planes[1] = { image.data };
            const int strides[1] = { int(image.step[0]) };
            // The encoder may still refer to the previous picture's buffer; this gives the frame a
            // new one in that case.
            if (m_av->av_frame_make_writable(m_frame) < 0) {
                m_failure = VESK_MP_E_NOMEM;
            } else {
                m_av->sws_scale(
                    m_scaler, planes, strides, 0, m_codedHeight, m_frame->data, m_frame->linesize);
                m_frame->pts = m_nextPts++;
                if (!encode(m_frame) && m_failure == VESK_MP_OK)
                    m_failure = VESK_MP_E_ENCODE;
            }
        }
        release(image);
    }
}

// Called with m_writeMutex held, since the JPEG threads share m_packet and the muxer.
bool VideoRecorder::writeJpeg(int64_t index, const std::vector<uint8_t>& jpeg)
{
    if (m_av->av_new_packet(m_packet, int(jpeg.size())) < 0)
        return false;
    std::memcpy(m_packet->data, jpeg.data(), jpeg.size());
    // Frame 50 at 25 fps is 50 in a time base of 1/25, and 100 in one of 1/50.
    m_packet->pts = m_packet->dts = m_av->av_rescale_q(index, m_frameTime, m_stream->time_base);
    m_packet->duration = m_av->av_rescale_q(1, m_frameTime, m_stream->time_base);
    // Each JPEG decodes without the others, so each is a key frame.
    m_packet->flags |= AV_PKT_FLAG_KEY;
    m_packet->stream_index = m_stream->index;
    const int written = m_av->av_write_frame(m_format, m_packet);
    m_av->av_packet_unref(m_packet);
    return written >= 0;
}

void VideoRecorder::runJpeg()
{
    for (;;) {
        std::pair<int64_t, cv::Mat> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
            if (m_pending.empty())
                return;
            job = m_pending.front();
            m_pending.pop_front();
        }
        std::vector<uint8_t> jpeg;
        bool encoded = false;
        // Runs without a lock, so that the threads compress in parallel.
        if (m_failure == VESK_MP_OK)
            encoded = encodeJpeg(job.second, m_jpegQuality, jpeg) == VESK_MP_OK;
        // The pixels are no longer needed, so the buffer goes back before the wait for the write
        // lock.
        release(job.second);
        std::lock_guard<std::mutex> lock(m_writeMutex);
        if (!encoded) {
            if (m_failure == VESK_MP_OK)
                m_failure = VESK_MP_E_ENCODE;
            continue;
        }
        // Frames finish out of order; the file takes them in order.
        m_encoded.emplace(job.first, std::move(jpeg));
        // If frame 1 is ready before frame 0 it waits in m_encoded; when frame 0 arrives, both are
        // written. After a failure, entries are still removed but not written.
        for (auto next = m_encoded.find(m_nextWrite); next != m_encoded.end();
             next = m_encoded.find(m_nextWrite)) {
            if (m_failure == VESK_MP_OK && !writeJpeg(next->first, next->second))
                m_failure = VESK_MP_E_FILE;
            m_encoded.erase(next);
            ++m_nextWrite;
        }
    }
}

// Also cleans up after a setup that stopped halfway: these FFmpeg functions accept null for what
// was never made. The stream belongs to m_format and goes with it.
void VideoRecorder::closeAll()
{
    if (!m_av)
        return;
    if (m_format && m_format->pb)
        m_av->avio_closep(&m_format->pb);
    m_av->sws_freeContext(m_scaler);
    m_scaler = nullptr;
    m_av->av_packet_free(&m_packet);
    m_av->av_frame_free(&m_frame);
    m_av->avcodec_free_context(&m_codec);
    m_av->avformat_free_context(m_format);
    m_format = nullptr;
    m_stream = nullptr;
    m_headerWritten = false;
}

unsigned VideoRecorder::finish()
{
    if (!m_open)
        return VESK_MP_OK;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so that a worker between its check and its wait cannot miss the
        // wake-up.
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
    m_open = false;
    m_encoded.clear();
    m_free.clear();
    m_pending.clear();

    unsigned status = m_failure.load();
    // Draining is possible here because the workers have been joined and nobody else uses the
    // encoder. JPEG recordings have no m_codec and skip it.
    if (status == VESK_MP_OK && m_codec && !encode(nullptr))
        status = m_failure != VESK_MP_OK ? m_failure.load() : VESK_MP_E_ENCODE;
    // The trailer is tried even after an earlier failure, but the first error is the one returned.
    if (m_headerWritten && m_av->av_write_trailer(m_format) < 0 && status == VESK_MP_OK)
        status = VESK_MP_E_FILE;
    // Closing writes out buffered data and can fail too. It sets pb to null, so closeAll does not
    // close it again.
    if (m_format && m_format->pb && m_av->avio_closep(&m_format->pb) < 0 && status == VESK_MP_OK)
        status = VESK_MP_E_FILE;
    closeAll();
    if (status == VESK_MP_OK && !fileHasData(m_writerPath))
        status = VESK_MP_E_FILE;
    // Only a complete file takes the requested name; after a failure it stays under the writer's
    // name.
    if (status == VESK_MP_OK && m_writerPath != m_path
        && std::rename(m_writerPath.c_str(), m_path.c_str()) != 0)
        status = VESK_MP_E_FILE;
    return status;
}

} // namespace pixmill
