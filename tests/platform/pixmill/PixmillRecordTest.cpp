/*
 * Records synthetic frames through the library's C interface and checks the resulting files with
 * OpenCV's own reader, so the writer is not judged by its own code. A recording runs in a fixed
 * order: VESK_MP_SetRecordParam opens it, VESK_MP_InputData adds one frame per call, and
 * VESK_MP_StopRecord finishes the file, which is read back only afterwards. The tests also cover
 * calls out of that order, refused parameters, and recordings ended by a restart or by destroying
 * the handle.
 */
#include "PixmillTestFrames.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <opencv2/videoio.hpp>

#include <sys/stat.h>

#include <cstring>
#include <string>

using namespace pixmilltest;

namespace {

// GoogleTest builds a new fixture for each test, so no recording state or file carries over from
// one test to the next. TearDown runs before the members are destroyed, so the handle lets go of
// its files before m_dir removes the folder.
class PixmillRecording : public ::testing::Test {
protected:
    void SetUp() override { m_handle = VESK_MP_CreateHandle(); }
    void TearDown() override { VESK_MP_DestroyHandle(m_handle); }

    std::string path(const std::string& name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

    // Builds a set of parameters meant to be valid, from which tests change single fields. Width
    // and height are narrowed to 16 bits, so they must stay below 65536.
    static _VESK_RECORD_PARAM_ params(int type, int w, int h, float fps, int format, const std::string& file)
    {
        _VESK_RECORD_PARAM_ p {};
        p.enPixelType = type;
        p.nWidth = static_cast<unsigned short>(w);
        p.nHeight = static_cast<unsigned short>(h);
        p.fFrameRate = fps;
        p.nBitRate = 3342;
        p.enRecordFormat = format;
        // Copying at most size - 1 bytes into the zeroed struct keeps the last byte zero, so the
        // path is terminated even if it had to be cut.
        std::strncpy(p.strFilePath, file.c_str(), sizeof(p.strFilePath) - 1);
        return p;
    }

    static bool exists(const std::string& file)
    {
        struct stat st;
        return ::stat(file.c_str(), &st) == 0;
    }

    QTemporaryDir m_dir;
    void* m_handle = nullptr;
};

// The frame size and the expected file size are kept apart because the two differ for odd sizes in
// MP4.
struct VideoCase {
    const char* name;
    int format;
    const char* file;
    int pixelType;
    int width, height;
    float fps;
    int fileWidth, fileHeight; // H.264 takes even sizes only
};

// The written file opens in an ordinary decoder with exactly the recorded
// number of frames, its size and rate, and frames that look like the input.
TEST_F(PixmillRecording, FilesHoldEveryFrame)
{
    // The odd sizes show the difference between the containers: AVI keeps 67x35 as it is, while
    // MP4 turns 97x65 into 96x64, dropping one column and one row.
    const VideoCase cases[] = {
        { "avi rgb", VESK_RECORD_AVI, "rgb.avi", VESK_PIXEL_TYPE_RGB8, 64, 48, 25.0f, 64, 48 },
        { "avi bayer odd size", VESK_RECORD_AVI, "bayer.avi", VESK_PIXEL_TYPE_BayerRG8, 67, 35, 12.5f, 67,
            35 },
        { "mp4 rgb", VESK_RECORD_MP4, "rgb.mp4", VESK_PIXEL_TYPE_RGB8, 64, 48, 30.0f, 64, 48 },
        { "mp4 mono12 odd size", VESK_RECORD_MP4, "mono.mp4", VESK_PIXEL_TYPE_Mono12, 97, 65, 10.0f, 96, 64 },
    };
    const int frames = 23;
    for (const VideoCase& c : cases) {
        const std::string file = path(c.file);
        _VESK_RECORD_PARAM_ p = params(c.pixelType, c.width, c.height, c.fps, c.format, file);
        ASSERT_EQ(VESK_MP_SetRecordParam(m_handle, &p), VESK_MP_OK) << c.name;
        // Uniform orange for colour frames; grey 2000/4095 for Mono12.
        const Scene scene = Scene::uniform(c.width, c.height, 8, { 230, 120, 30 });
        // The buffer length follows the pixel type: RGB8 takes 64 * 48 * 3 = 9216 bytes, BayerRG8
        // one byte per pixel (67 * 35 = 2345), and Mono12 two bytes per pixel, low byte first (97
        // * 65 * 2 = 12610).
        Bytes frame;
        if (c.pixelType == VESK_PIXEL_TYPE_RGB8)
            frame = rgbOf(scene);
        else if (c.pixelType == VESK_PIXEL_TYPE_BayerRG8)
            frame = as8(mosaic(scene, "RGGB"));
        else
            frame = as16le(std::vector<int>(size_t(c.width) * c.height, 2000));
        for (int i = 0; i < frames; ++i)
            ASSERT_EQ(VESK_MP_InputData(m_handle, frame.data(), unsigned(frame.size())), VESK_MP_OK)
                << c.name;
        // The file must be finished before it is opened below. The same handle then serves the
        // next case, so this also checks that a stopped handle can record again.
        ASSERT_EQ(VESK_MP_StopRecord(m_handle), VESK_MP_OK) << c.name;

        cv::VideoCapture capture(file);
        ASSERT_TRUE(capture.isOpened()) << c.name;
        EXPECT_EQ(capture.get(cv::CAP_PROP_FRAME_COUNT), frames) << c.name;
        EXPECT_NEAR(capture.get(cv::CAP_PROP_FPS), c.fps, 0.01) << c.name;
        // AVI must hold Motion JPEG, while for MP4 either of two codec tags is accepted.
        const int fourcc = int(capture.get(cv::CAP_PROP_FOURCC));
        if (c.format == VESK_RECORD_AVI) {
            EXPECT_EQ(fourcc, cv::VideoWriter::fourcc('M', 'J', 'P', 'G')) << c.name;
        } else {
            EXPECT_TRUE(fourcc == cv::VideoWriter::fourcc('a', 'v', 'c', '1')
                || fourcc == cv::VideoWriter::fourcc('m', 'p', '4', 'v'))
                << c.name;
        }
        EXPECT_EQ(int(capture.get(cv::CAP_PROP_FRAME_WIDTH)), c.fileWidth) << c.name;
        EXPECT_EQ(int(capture.get(cv::CAP_PROP_FRAME_HEIGHT)), c.fileHeight) << c.name;
        int read = 0;
        cv::Mat image;
        while (capture.read(image)) {
            // The input is uniform, so one pixel is enough; the centre lies away from the borders.
            const cv::Vec3b centre = image.at<cv::Vec3b>(image.rows / 2, image.cols / 2);
            if (c.pixelType == VESK_PIXEL_TYPE_Mono12) {
                // Twelve bits become eight by dropping the low four: 2000 >> 4 = 125. The margin
                // allows for lossy coding.
                EXPECT_NEAR(centre[1], 2000 >> 4, 6) << c.name;
            } else {
                EXPECT_NEAR(centre[2], 230, 12) << c.name; // BGR from the decoder
                EXPECT_NEAR(centre[1], 120, 12) << c.name;
                EXPECT_NEAR(centre[0], 30, 12) << c.name;
            }
            ++read;
        }
        // The frame count checked earlier is what the reader reports for the file; this one counts
        // the frames that really decode.
        EXPECT_EQ(read, frames) << c.name;
    }
}

// The bit rate the client derives from its video quality setting reaches
// both encoders: more bits, bigger files of the same frames.
TEST_F(PixmillRecording, BitRateSetsTheQuality)
{
    const int w = 160, h = 120;
    Bytes frame(size_t(w) * h * 3);
    for (int format : { VESK_RECORD_AVI, VESK_RECORD_MP4 }) {
        long sizes[2];
        for (int i = 0; i < 2; ++i) {
            const std::string file
                = path(std::string("rate") + char('0' + i) + (format == VESK_RECORD_AVI ? ".avi" : ".mp4"));
            _VESK_RECORD_PARAM_ p = params(VESK_PIXEL_TYPE_RGB8, w, h, 25, format, file);
            p.nBitRate = i == 0 ? 128 : 8164;
            ASSERT_EQ(VESK_MP_SetRecordParam(m_handle, &p), VESK_MP_OK);
            // The same seed for both bit rates gives both files the same ten frames. Random noise
            // compresses badly, so the bit rate, not the content, governs the file size.
            cv::RNG rng(7);
            for (int n = 0; n < 10; ++n) {
                // The matrix only wraps the memory of frame, so filling it writes straight into
                // the buffer passed to the library. The upper bound 256 is exclusive, giving bytes
                // 0 to 255.
                cv::Mat wrap(h, w, CV_8UC3, frame.data());
                rng.fill(wrap, cv::RNG::UNIFORM, 0, 256);
                ASSERT_EQ(VESK_MP_InputData(m_handle, frame.data(), unsigned(frame.size())), VESK_MP_OK);
            }
            ASSERT_EQ(VESK_MP_StopRecord(m_handle), VESK_MP_OK);
            struct stat st;
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            sizes[i] = long(st.st_size);
        }
        // The requested rates differ about 64 times (8164 / 128), but only a factor of two is
        // demanded of the files.
        EXPECT_LT(sizes[0] * 2, sizes[1]) << "format " << format;
    }
}

TEST_F(PixmillRecording, FramesArriveWithoutARecordingOnlyAsAStatus)
{
    Bytes frame(16 * 16 * 3, 1);
    EXPECT_EQ(VESK_MP_InputData(m_handle, frame.data(), unsigned(frame.size())), VESK_MP_E_STATE);
    // Stopping what never started is not an error: callers stop recordings
    // that never received their first frame.
    EXPECT_EQ(VESK_MP_StopRecord(m_handle), VESK_MP_OK);

    _VESK_RECORD_PARAM_ p = params(VESK_PIXEL_TYPE_RGB8, 16, 16, 25, VESK_RECORD_AVI, path("after.avi"));
    ASSERT_EQ(VESK_MP_SetRecordParam(m_handle, &p), VESK_MP_OK);
    // 767 bytes is one short of the 16 * 16 * 3 = 768 a frame needs. Neither this refusal nor the
    // next may end the recording or add a frame, which the final count of 1 confirms.
    EXPECT_EQ(VESK_MP_InputData(m_handle, frame.data(), unsigned(frame.size()) - 1), VESK_MP_E_DATA_SHORT);
    EXPECT_EQ(VESK_MP_InputData(m_handle, nullptr, unsigned(frame.size())), VESK_MP_E_PARAM);
    ASSERT_EQ(VESK_MP_InputData(m_handle, frame.data(), unsigned(frame.size())), VESK_MP_OK);
    ASSERT_EQ(VESK_MP_StopRecord(m_handle), VESK_MP_OK);
    EXPECT_EQ(VESK_MP_InputData(m_handle, frame.data(), unsigned(frame.size())), VESK_MP_E_STATE);
    cv::VideoCapture capture(path("after.avi"));
    EXPECT_EQ(capture.get(cv::CAP_PROP_FRAME_COUNT), 1);
}

TEST_F(PixmillRecording, BadParametersAreRefusedWithoutAFile)
{
    // Each case spoils otherwise valid parameters and names the status expected for that one
    // defect.
    struct Bad {
        const char* name;
        std::function<void(_VESK_RECORD_PARAM_&)> spoil;
        unsigned status;
    };
    const std::string file = path("bad.mp4");
    // The unterminated path fills the whole array, leaving no zero byte in it. Packed 4:2:2 shares
    // colour between two neighbouring pixels, so a width of 33 would leave half a pair.
    const Bad cases[] = {
        { "pixel type", [](auto& p) { p.enPixelType = 28; }, VESK_MP_E_UNSUPPORTED },
        { "record format", [](auto& p) { p.enRecordFormat = 2; }, VESK_MP_E_UNSUPPORTED },
        { "zero width", [](auto& p) { p.nWidth = 0; }, VESK_MP_E_PARAM },
        { "zero rate", [](auto& p) { p.fFrameRate = 0; }, VESK_MP_E_PARAM },
        { "rate not a number", [](auto& p) { p.fFrameRate = std::nanf(""); }, VESK_MP_E_PARAM },
        { "zero bit rate", [](auto& p) { p.nBitRate = 0; }, VESK_MP_E_PARAM },
        { "empty path", [](auto& p) { p.strFilePath[0] = '\0'; }, VESK_MP_E_PATH },
        { "unterminated path", [](auto& p) { std::memset(p.strFilePath, 'a', sizeof(p.strFilePath)); },
            VESK_MP_E_PATH },
        { "odd-width YUV", [](auto& p) { p.enPixelType = VESK_PIXEL_TYPE_YUV422_Packed, p.nWidth = 33; },
            VESK_MP_E_PARAM },
    };
    // Parameters are rebuilt for each case so that defects do not add up. All cases share one file
    // name in a writable folder, so a missing file is due to the refusal and not to the location.
    for (const Bad& c : cases) {
        _VESK_RECORD_PARAM_ p = params(VESK_PIXEL_TYPE_RGB8, 32, 32, 25, VESK_RECORD_MP4, file);
        c.spoil(p);
        EXPECT_EQ(VESK_MP_SetRecordParam(m_handle, &p), c.status) << c.name;
        EXPECT_FALSE(exists(file)) << c.name;
    }
    // This path is well formed but its folders do not exist, so the status is VESK_MP_E_FILE
    // rather than VESK_MP_E_PATH.
    const std::string unwritable = path("missing/folder/x.avi");
    _VESK_RECORD_PARAM_ p = params(VESK_PIXEL_TYPE_RGB8, 32, 32, 25, VESK_RECORD_AVI, unwritable);
    EXPECT_EQ(VESK_MP_SetRecordParam(m_handle, &p), VESK_MP_E_FILE);
    EXPECT_FALSE(exists(unwritable));
}

// A file named without the container's extension still gets the container
// and the name the caller asked for; a new recording finishes the old one.
TEST_F(PixmillRecording, OddNamesAndRestartsKeepEveryFile)
{
    const std::string first = path("first.video"), second = path("second.MP4");
    Bytes frame(32 * 32 * 3, 128);
    _VESK_RECORD_PARAM_ p = params(VESK_PIXEL_TYPE_RGB8, 32, 32, 25, VESK_RECORD_MP4, first);
    ASSERT_EQ(VESK_MP_SetRecordParam(m_handle, &p), VESK_MP_OK);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(VESK_MP_InputData(m_handle, frame.data(), unsigned(frame.size())), VESK_MP_OK);
    // There is deliberately no VESK_MP_StopRecord before this: setting new parameters has to
    // finish the first file by itself.
    p = params(VESK_PIXEL_TYPE_RGB8, 32, 32, 25, VESK_RECORD_MP4, second);
    ASSERT_EQ(VESK_MP_SetRecordParam(m_handle, &p), VESK_MP_OK);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(VESK_MP_InputData(m_handle, frame.data(), unsigned(frame.size())), VESK_MP_OK);
    ASSERT_EQ(VESK_MP_StopRecord(m_handle), VESK_MP_OK);
    EXPECT_FALSE(exists(first + ".mp4"));
    cv::VideoCapture a(first), b(second);
    // The different counts, 3 and 5, show that every frame went to the recording that was open
    // when it arrived.
    EXPECT_EQ(a.get(cv::CAP_PROP_FRAME_COUNT), 3);
    EXPECT_EQ(b.get(cv::CAP_PROP_FRAME_COUNT), 5);
}

// Destroying a handle in the middle of a recording closes a usable file.
TEST_F(PixmillRecording, DestroyingTheHandleFinishesTheFile)
{
    // A separate handle is used because the test destroys it itself; TearDown still destroys
    // m_handle, which must not be released twice.
    void* h = VESK_MP_CreateHandle();
    const std::string file = path("cut.avi");
    _VESK_RECORD_PARAM_ p = params(VESK_PIXEL_TYPE_Mono8, 40, 40, 25, VESK_RECORD_AVI, file);
    ASSERT_EQ(VESK_MP_SetRecordParam(h, &p), VESK_MP_OK);
    Bytes frame(40 * 40, 60);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(VESK_MP_InputData(h, frame.data(), unsigned(frame.size())), VESK_MP_OK);
    // No VESK_MP_StopRecord comes first, so all four frames can be counted below only if
    // destroying the handle completes the file.
    ASSERT_EQ(VESK_MP_DestroyHandle(h), VESK_MP_OK);
    cv::VideoCapture capture(file);
    EXPECT_EQ(capture.get(cv::CAP_PROP_FRAME_COUNT), 4);
}

} // namespace
