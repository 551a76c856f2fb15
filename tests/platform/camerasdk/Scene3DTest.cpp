// The virtual 3D cameras: a frame of every depth and profile format holds
// the scene of VeskSim_Scene3DHeight in that format's encoding, with the
// format's invalid markers where the scene has no sample.
#include <climits>
#include <cmath>

#include "SdkFixture.h"

namespace {

class Scene3DTest : public SdkFixture {
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        ASSERT_EQ(VeskSim_LoadConfig(TARVO_SIM_DIR "/scene3d.ini"), VESK_OK);
    }
};

template <typename T> T at(const unsigned char* p, size_t index)
{
    T v;
    std::memcpy(&v, p + index * sizeof(T), sizeof v);
    return v;
}

int32_t bigEndianAt(const unsigned char* p, size_t word)
{
    p += word * 4;
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

struct FormatCase {
    const char* name;
    uint32_t format;
    unsigned bytes;
    // Checks pixel/point i at (x, y) against the scene; returns a failure text.
    std::string (*check)(const unsigned char* data, size_t i, unsigned x, unsigned y, bool valid, int32_t z);
};

std::string expectEq(const char* what, double got, double want)
{
    if (got == want)
        return {};
    return std::string(what) + " " + std::to_string(got) + " != " + std::to_string(want);
}

std::string depth16(const unsigned char* d, size_t i, unsigned, unsigned, bool valid, int32_t z)
{
    return expectEq("depth", at<int16_t>(d, i), valid ? z : -32768);
}

std::string depth32(const unsigned char* d, size_t i, unsigned, unsigned, bool valid, int32_t z)
{
    return expectEq("depth", at<int32_t>(d, i), valid ? z : INT32_MIN);
}

std::string abc16(const unsigned char* d, size_t i, unsigned x, unsigned y, bool valid, int32_t z)
{
    const int p = VESKSIM_SCENE3D_PITCH_UM;
    std::string e = expectEq("A", at<int16_t>(d, i * 3), valid ? int(x) * p : -32768);
    e += expectEq("B", at<int16_t>(d, i * 3 + 1), valid ? int(y) * p : -32768);
    return e + expectEq("C", at<int16_t>(d, i * 3 + 2), valid ? z : -32768);
}

std::string abc32f(const unsigned char* d, size_t i, unsigned x, unsigned y, bool valid, int32_t z)
{
    const int p = VESKSIM_SCENE3D_PITCH_UM;
    std::string e = expectEq("A", at<float>(d, i * 3), valid ? float(int(x) * p) : 0.0f);
    e += expectEq("B", at<float>(d, i * 3 + 1), float(int(y) * p));
    return e + expectEq("C", at<float>(d, i * 3 + 2), valid ? float(z) : 0.0f);
}

std::string planar(const unsigned char* d, size_t i, unsigned x, unsigned y, bool valid, int32_t z)
{
    const int p = VESKSIM_SCENE3D_PITCH_UM;
    if (!valid) {
        std::string e;
        for (int k = 0; k < 3; ++k)
            e += expectEq("word", double(uint32_t(bigEndianAt(d, i * 3 + size_t(k)))), 4294967295.0);
        return e;
    }
    // 16.16 fixed point: whole micrometres in the upper half.
    std::string e = expectEq("A", bigEndianAt(d, i * 3) / 65536.0, int(x) * p);
    e += expectEq("B", bigEndianAt(d, i * 3 + 1) / 65536.0, int(y) * p);
    return e + expectEq("C", bigEndianAt(d, i * 3 + 2) / 65536.0, z);
}

std::string abc32(const unsigned char* d, size_t i, unsigned x, unsigned y, bool valid, int32_t z)
{
    const int p = VESKSIM_SCENE3D_PITCH_UM;
    std::string e = expectEq("A", at<int32_t>(d, i * 3), valid ? int(x) * p : 0);
    e += expectEq("B", at<int32_t>(d, i * 3 + 1), valid ? int(y) * p : 0);
    return e + expectEq("C", at<int32_t>(d, i * 3 + 2), valid ? z : 0);
}

class Scene3DFormat : public Scene3DTest, public ::testing::WithParamInterface<FormatCase> { };

TEST_P(Scene3DFormat, FrameEqualsTheSceneFunction)
{
    const FormatCase c = GetParam();
    for (const char* serial : { "VK3D0001", "VK3DU0002" }) {
        void* h = open(serial);
        ASSERT_NE(h, nullptr) << serial;
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 320), VESK_OK);
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Height", 120), VESK_OK);
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", c.format), VESK_OK);
        ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
        for (int frame = 0; frame < 2; ++frame) {
            VESK_CC_FRAME_OUT f;
            std::memset(&f, 0, sizeof f);
            ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 3000), VESK_OK);
            ASSERT_EQ(f.enPixelType, c.format);
            ASSERT_EQ(f.nWidth, 320);
            ASSERT_EQ(f.nHeight, 120);
            ASSERT_EQ(f.nFrameLen, 320u * 120u * c.bytes);
            unsigned invalid = 0;
            for (unsigned y = 0; y < 120; ++y)
                for (unsigned x = 0; x < 320; ++x) {
                    int32_t z = -1;
                    const bool valid = VeskSim_Scene3DHeight(x, y, 320, 120, &z) == 1;
                    invalid += !valid;
                    const std::string e = c.check(f.pBufAddr, size_t(y) * 320 + x, x, y, valid, z);
                    ASSERT_TRUE(e.empty()) << c.name << " " << serial << " at " << x << "," << y << ": " << e;
                }
            // The patch without samples is there, and small.
            EXPECT_EQ(invalid, 32u * 12u);
            ASSERT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
        }
        ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Scene3DFormat,
    ::testing::Values(FormatCase { "Mono12", VESK_PIXEL_Mono12, 2, depth16 },
        FormatCase { "Mono16", VESK_PIXEL_Mono16, 2, depth16 },
        FormatCase { "C16", VESK_PIXEL_Coord3D_C16, 2, depth16 },
        FormatCase { "C32", VESK_PIXEL_C32, 4, depth32 },
        FormatCase { "ABC16", VESK_PIXEL_Coord3D_ABC16, 6, abc16 },
        FormatCase { "ABC32f", VESK_PIXEL_Coord3D_ABC32f, 12, abc32f },
        FormatCase { "ABC32fPlanar", VESK_PIXEL_Coord3D_ABC32f_Planar, 12, planar },
        FormatCase { "ABC32", VESK_PIXEL_ABC32, 12, abc32 }),
    [](const auto& i) { return std::string(i.param.name); });

// What the values must be for the 3D views to show a plane, a bump and a
// hole: checked on the function the frames are compared with.
TEST_F(Scene3DTest, SceneIsATiltedPlaneWithABumpAndAHole)
{
    int32_t corner = 0, farCorner = 0, centre = 0, z = 0;
    ASSERT_EQ(VeskSim_Scene3DHeight(0, 0, 640, 480, &corner), 1);
    ASSERT_EQ(VeskSim_Scene3DHeight(639, 479, 640, 480, &farCorner), 1);
    ASSERT_EQ(VeskSim_Scene3DHeight(320, 240, 640, 480, &centre), 1);
    EXPECT_EQ(corner, 501);
    EXPECT_EQ(farCorner, 1999);
    EXPECT_GT(centre, 1000 + 1900);
    EXPECT_LE(centre, 4000);
    EXPECT_EQ(VeskSim_Scene3DHeight(80, 60, 640, 480, &z), 0);
    EXPECT_EQ(VeskSim_Scene3DHeight(80 + 63, 60 + 47, 640, 480, &z), 0);
    EXPECT_EQ(VeskSim_Scene3DHeight(80 + 64, 60, 640, 480, &z), 1);
    EXPECT_EQ(VeskSim_Scene3DHeight(640, 0, 640, 480, &z), 0);
    EXPECT_EQ(VeskSim_Scene3DHeight(0, 0, 640, 480, nullptr), 0);
    // Every height fits Mono12.
    for (unsigned y = 0; y < 480; y += 3)
        for (unsigned x = 0; x < 640; x += 3) {
            if (VeskSim_Scene3DHeight(x, y, 640, 480, &z)) {
                ASSERT_LE(z, 4095);
            }
        }
}

} // namespace
