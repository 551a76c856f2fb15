// End to end: every format of the virtual 3D camera, grabbed through
// libGrabwire and handed to the frame converter as a render widget does,
// gives the scene's grey values (automatic range), profile points and
// point clouds.
#include "DataProcess.h"
#include "SysFunction.h"

#include "SimCamera.h"
#include "TempDataRoot.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// Frame size set on the camera and used again when the scene is asked for its heights, so sample i
// of the frame and height i of the scene are the same pixel.
const unsigned kWidth = 320;
const unsigned kHeight = 120;

struct FormatCase {
    const char* name;
    unsigned format;
    // True checks the encoded grey image, false checks the profile and the point cloud.
    bool depth;
};

class FrameCamera : public ::testing::TestWithParam<FormatCase> {
protected:
    static void SetUpTestSuite() { SetOutsideLibraryFolderForTest(TARVO_OUTPUT_DIR); }
    // The order matters: the scene is loaded before the device is looked up, and the record found
    // there is what Init gets. A failed ASSERT here makes gtest skip the test body, yet TearDown
    // still runs.
    void SetUp() override
    {
        ASSERT_EQ(VeskSim_LoadConfig(TARVO_SIM_DIR "/scene3d.ini"), VESK_OK);
        _LUMO_DEVICE_INFO_EX_ record;
        ASSERT_TRUE(SimCamera::findDevice(LUMO_INTERFACE_GIGE, "VK3D0001", &record));
        ASSERT_EQ(m_camera.Init(&record), 0u);
        ASSERT_EQ(m_camera.Connect(VESK_ACCESS_EXCLUSIVE), 0u);
    }
    // Undoes SetUp in reverse. Results are not checked, because this also runs after a SetUp that
    // stopped halfway, when there may be nothing to stop or disconnect.
    void TearDown() override
    {
        m_camera.StopGrabbing();
        m_camera.DisConnect();
        m_camera.Deinit();
        VeskSim_LoadConfig(nullptr);
    }

    // Declared before the camera, so it is built first and destroyed last.
    TempDataRoot m_root;
    Grabwire m_camera;
};

TEST_P(FrameCamera, ConvertedFrameShowsTheScene)
{
    const FormatCase c = GetParam();
    ASSERT_EQ(m_camera.SetIntegerNodeValue("Width", kWidth), 0u);
    ASSERT_EQ(m_camera.SetIntegerNodeValue("Height", kHeight), 0u);
    ASSERT_EQ(m_camera.SetEnumNodeValue("PixelFormat", c.format), 0u);
    ASSERT_EQ(m_camera.StartGrabbing(), 0u);
    _LUMO_DATA_INFO_ frame = {};
    ASSERT_EQ(m_camera.GetFrameInfo(&frame, 3000), 0u);
    // Chunk 0 is read as the frame record with the image pointer, format and size.
    ASSERT_EQ(frame.nChunkCount, 2u);
    const auto* info = reinterpret_cast<const _LUMO_FRAME_INFO_*>(frame.pChunkList[0].pChunkData);
    ASSERT_EQ(info->nPixelType, c.format);
    DataProcess dp;
    ASSERT_TRUE(dp.SetData(reinterpret_cast<const char*>(info->pImageBuf), int(info->nFrameLen),
        int(info->nPixelType), int(info->nWidth), int(info->nHeight)));
    // The frame goes back to the camera here, so info must not be used below. All later checks
    // read dp alone.
    ASSERT_EQ(m_camera.FreeFrameInfo(&frame), 0u);

    // The scene as the camera measured it.
    std::vector<int32_t> heights(kWidth * kHeight);
    std::vector<bool> valid(kWidth * kHeight);
    // 64 bits wide, so that hi - lo below cannot overflow even for heights at both ends of the
    // 32-bit range.
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    size_t validCount = 0;
    for (unsigned y = 0; y < kHeight; ++y)
        for (unsigned x = 0; x < kWidth; ++x) {
            const size_t i = size_t(y) * kWidth + x;
            valid[i] = VeskSim_Scene3DHeight(x, y, kWidth, kHeight, &heights[i]) == 1;
            if (valid[i]) {
                lo = std::min<int64_t>(lo, heights[i]);
                hi = std::max<int64_t>(hi, heights[i]);
                ++validCount;
            }
        }
    // The scene must have at least one invalid point, or the checks for invalid points would prove
    // nothing.
    ASSERT_LT(validCount, heights.size());

    if (c.depth) {
        std::vector<char> out(kWidth * kHeight * 3 + 1024);
        int length = 0;
        ASSERT_TRUE(dp.ConstructImage(out.data(), int(out.size()), &length));
        QImage image;
        ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(out.data()), length));
        ASSERT_EQ(image.size(), QSize(int(kWidth), int(kHeight)));
        for (unsigned y = 0; y < kHeight; ++y)
            for (unsigned x = 0; x < kWidth; ++x) {
                const size_t i = size_t(y) * kWidth + x;
                // Same arithmetic as the converter must give, cut off and not rounded: with lo 100
                // and hi 200, a height of 150 gives 0.5 * 255 = 127.5, so 127. An invalid point is
                // black, like the lowest valid one.
                const int want
                    = valid[i] ? int(float(double(heights[i] - lo) / double(hi - lo)) * 255.0f) : 0;
                ASSERT_EQ(qGray(image.pixel(int(x), int(y))), want) << c.name << " at " << x << "," << y;
            }
        return;
    }

    // The first line's (x, z) points: line 0 lies outside the hole.
    std::vector<double> px, pz;
    ASSERT_TRUE(dp.GetProfileData(px, pz));
    ASSERT_EQ(px.size(), size_t(kWidth));
    for (unsigned x = 0; x < kWidth; ++x) {
        ASSERT_TRUE(valid[x]);
        EXPECT_DOUBLE_EQ(px[x], double(x * VESKSIM_SCENE3D_PITCH_UM)) << c.name << " point " << x;
        EXPECT_DOUBLE_EQ(pz[x], double(heights[x])) << c.name << " point " << x;
    }

    // The whole cloud without invalid points (the float format as it came).
    int bytes = 0;
    const float* cloud = reinterpret_cast<const float*>(dp.GetPointCloud(&bytes, false));
    ASSERT_NE(cloud, nullptr);
    const bool raw = c.format == DataProcess::Coord3D_ABC32f;
    // A point is three floats, 12 bytes. The raw format keeps its invalid points, so there all
    // 38400 are counted.
    ASSERT_EQ(bytes, int((raw ? heights.size() : validCount) * 12));
    // k counts points in the cloud, i pixels in the scene. With pixel 1 invalid, pixel 2 is cloud
    // point 1 in a packed cloud but point 2 in the raw one, where k advances past invalid points
    // without checking their values.
    size_t k = 0;
    for (size_t i = 0; i < heights.size(); ++i) {
        if (!valid[i] && !raw)
            continue;
        const unsigned x = unsigned(i % kWidth), y = unsigned(i / kWidth);
        if (valid[i]) {
            ASSERT_EQ(cloud[3 * k], float(x * VESKSIM_SCENE3D_PITCH_UM)) << c.name << " at " << i;
            ASSERT_EQ(cloud[3 * k + 1], float(y * VESKSIM_SCENE3D_PITCH_UM)) << c.name << " at " << i;
            ASSERT_EQ(cloud[3 * k + 2], float(heights[i])) << c.name << " at " << i;
        }
        ++k;
    }
    // The renderer's form takes only the float format.
    EXPECT_EQ(dp.GetPointCloud(&bytes, true) != nullptr, raw);
}

// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Formats, FrameCamera,
    ::testing::Values(FormatCase { "Mono12", VESK_PIXEL_Mono12, true },
        FormatCase { "Mono16", VESK_PIXEL_Mono16, true }, FormatCase { "C16", VESK_PIXEL_Coord3D_C16, true },
        FormatCase { "C32", VESK_PIXEL_C32, true }, FormatCase { "ABC16", VESK_PIXEL_Coord3D_ABC16, false },
        FormatCase { "ABC32f", VESK_PIXEL_Coord3D_ABC32f, false },
        FormatCase { "ABC32fPlanar", VESK_PIXEL_Coord3D_ABC32f_Planar, false },
        FormatCase { "ABC32", VESK_PIXEL_ABC32, false }),
    [](const auto& i) { return std::string(i.param.name); });

} // namespace
