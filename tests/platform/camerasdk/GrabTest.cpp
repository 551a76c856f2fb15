/*
 * Drives the camera SDK's grabbing calls against simulated cameras and checks the frames, error
 * codes and callbacks that come back. A typical test opens a camera by serial through the fixture,
 * writes size, format and rate, starts grabbing, takes frames with VESK_CC_GetImageBuffer, gives
 * them back with VESK_CC_FreeImageBuffer and stops. Settings go in before the start because the
 * size is locked while the stream runs, and a taken frame occupies one of the stream's few buffers
 * until it is freed. The VeskSim_ calls play the outside world: time-outs, faults, events,
 * unplugging and stream counts. Callbacks arrive on another thread, so tests flush the events
 * before they look at what was recorded.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "SdkFixture.h"

using GrabTest = SdkFixture;

namespace {
// The moving pattern: frame n begins with byte n % 256 (raw formats).
uint8_t firstByteOf(uint32_t frame)
{
    // The number wraps with the byte: frames 1, 255, 256 and 257 begin with 1, 255, 0 and 1. Tests
    // compare this with the first byte of the buffer to tie the picture to its nFrameNum.
    return uint8_t(frame % 256);
}

size_t rawBytes(uint32_t type, uint32_t w, uint32_t h)
{
    // The + 7 rounds a partly filled last byte up: 3 pixels of 12 bits are 36 bits, and (36 + 7) /
    // 8 gives 5 bytes. Widening w first keeps the product from being computed in 32 bits where
    // size_t is larger.
    return (size_t(w) * h * VESK_PIXEL_BITS(type) + 7) / 8;
}
} // namespace

TEST_F(GrabTest, EveryPixelFormatGivesFramesOfItsSize)
{
    // One entry per camera, with pixel formats that this camera must accept; a refused format ends
    // the test at the SetEnumValue below.
    struct Case {
        const char* serial;
        std::vector<uint32_t> formats;
    };
    const Case cases[] = {
        { "VKGM0001",
            { VESK_PIXEL_Mono8, VESK_PIXEL_Mono10, VESK_PIXEL_Mono10_Packed, VESK_PIXEL_Mono12,
                VESK_PIXEL_Mono12_Packed, VESK_PIXEL_Mono16 } },
        { "VKGC0002",
            { VESK_PIXEL_BayerRG8, VESK_PIXEL_BayerGR8, VESK_PIXEL_BayerGB8, VESK_PIXEL_BayerBG8,
                VESK_PIXEL_BayerRBGG8, VESK_PIXEL_BayerRG10, VESK_PIXEL_BayerRG10_Packed,
                VESK_PIXEL_BayerRG12, VESK_PIXEL_BayerRG12_Packed, VESK_PIXEL_BayerRG16,
                VESK_PIXEL_RGB8_Packed, VESK_PIXEL_BGR8_Packed, VESK_PIXEL_YUV422_Packed,
                VESK_PIXEL_YUV422_YUYV_Packed } },
        { "VKUC0003", { VESK_PIXEL_BayerGB12, VESK_PIXEL_BayerGB12_Packed, VESK_PIXEL_RGB8_Packed } },
        { "VKCL0004", { VESK_PIXEL_Mono8, VESK_PIXEL_Mono12 } },
    };
    for (const Case& c : cases) {
        void* h = open(c.serial);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 320), VESK_OK);
        ASSERT_EQ(VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", 100.0f), VESK_OK);
        // The height is left as the camera has it and read back, so the expected frame length
        // follows the camera's own value and not a constant written here.
        VESKCC_INTVALUE_EX height {};
        ASSERT_EQ(VESK_CC_GetIntValueEx(h, "Height", &height), VESK_OK);
        for (uint32_t format : c.formats) {
            ASSERT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", format), VESK_OK) << std::hex << format;
            ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
            // Numbering begins at 1 with each StartGrabbing, so the loop counter doubles as the
            // expected frame number. A skipped or repeated frame shows up as a mismatch in
            // nFrameNum.
            for (uint32_t n = 1; n <= 3; ++n) {
                VESK_CC_FRAME_OUT f;
                // Without the fill, fields expected to be 0, such as nLostPacket and nChunkNum,
                // could pass just because the stack memory happened to be zero.
                std::memset(&f, 0xA5, sizeof f); // the SDK fills every field
                ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK) << std::hex << format;
                EXPECT_EQ(f.enPixelType, format);
                EXPECT_EQ(f.nWidth, 320);
                EXPECT_EQ(f.nHeight, uint16_t(height.nCurValue));
                EXPECT_EQ(f.nExtendWidth, 320u);
                EXPECT_EQ(f.nFrameLen, rawBytes(format, 320, uint32_t(height.nCurValue)))
                    << std::hex << format;
                EXPECT_EQ(f.nFrameNum, n);
                EXPECT_EQ(f.nFrameCounter, n);
                EXPECT_EQ(f.nLostPacket, 0u);
                EXPECT_EQ(f.pBufAddr[0], firstByteOf(n));
                EXPECT_EQ(f.nChunkNum, 0u);
                ASSERT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
            }
            ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
        }
    }
}

// The size is chosen so that the ramps hit whole values: over 256 columns red equals the column
// number, and over 52 rows green climbs from 0 to 255, which is 5 per row. Blue runs against red,
// 255 minus the column.
TEST_F(GrabTest, GradientPatternTellsWherePixelsLie)
{
    void* h = open("VKGC0002");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 256), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Height", 52), VESK_OK);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", 100.0f), VESK_OK);
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "TestPattern", 2), VESK_OK);
    struct Case {
        uint32_t format;
        int bytes; // per pixel
        // Mono8 has one channel, which rises from left to right as red does, so it is entered as
        // red at byte 0 with green absent.
        int red, green; // byte of the channel in a pixel, -1 when absent
    };
    const Case cases[] = {
        { VESK_PIXEL_RGB8_Packed, 3, 0, 1 },
        { VESK_PIXEL_BGR8_Packed, 3, 2, 1 },
        { VESK_PIXEL_Mono8, 1, 0, -1 },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", c.format), VESK_OK);
        ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
        VESK_CC_FRAME_OUT a, b;
        ASSERT_EQ(VESK_CC_GetImageBuffer(h, &a, 2000), VESK_OK);
        ASSERT_EQ(VESK_CC_GetImageBuffer(h, &b, 2000), VESK_OK);
        ASSERT_EQ(a.nFrameLen, rawBytes(c.format, 256, 52));
        // A still picture: every frame the same.
        EXPECT_EQ(0, std::memcmp(a.pBufAddr, b.pBufAddr, a.nFrameLen)) << std::hex << c.format;
        // Rows follow each other without padding. For RGB8, at(128, 40, 0) reads byte (40 * 256 +
        // 128) * 3 = 31104. The lambda reads from the buffer of frame a, so it may be used only
        // until a is freed.
        auto at
            = [&](int x, int y, int channel) { return int(a.pBufAddr[(y * 256 + x) * c.bytes + channel]); };
        EXPECT_EQ(at(0, 10, c.red), 0);
        EXPECT_EQ(at(255, 10, c.red), 255);
        EXPECT_EQ(at(128, 40, c.red), 128);
        if (c.green >= 0) {
            EXPECT_EQ(at(7, 0, c.green), 0);
            EXPECT_EQ(at(7, 51, c.green), 255);
            // The three channel offsets 0, 1 and 2 add up to 3, so what is left over is blue: 3 -
            // 0 - 1 = 2 for RGB8 and 3 - 2 - 1 = 0 for BGR8.
            EXPECT_EQ(at(0, 10, 3 - c.red - c.green), 255); // blue falls from the left
        }
        EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &a), VESK_OK);
        EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &b), VESK_OK);
        ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
    }
    // A Bayer mosaic samples the ramps at its sites; the default moving
    // pattern comes back with "Moving".
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", VESK_PIXEL_BayerRG8), VESK_OK);
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    VESK_CC_FRAME_OUT f;
    ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
    // In a BayerRG8 mosaic, even rows alternate red and green and odd rows alternate green and
    // blue, each starting at column 0. Row 50, column 254 is therefore red, while row 51 has green
    // at column 0 and blue at column 1, where 255 - 1 = 254.
    EXPECT_EQ(f.pBufAddr[50 * 256 + 254], 254); // red site: red of column 254
    EXPECT_EQ(f.pBufAddr[51 * 256 + 0], 255); // green site of the last row
    EXPECT_EQ(f.pBufAddr[51 * 256 + 1], 254); // blue site: blue of column 1
    EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
    ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "TestPattern", 1), VESK_OK);
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
    EXPECT_EQ(f.pBufAddr[0], firstByteOf(f.nFrameNum));
    EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
    ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
}

// A 10- or 12-bit value in a 16-bit word never passes its format's maximum:
// a Mono12 frame whose words ran up to 65535 was drawn almost white. The
// moving pattern still spans the range.
TEST_F(GrabTest, WideFormatsKeepTheirValuesInRange)
{
    struct Case {
        const char* serial;
        uint32_t format;
        // Significant bits of a value, not its storage: each of these formats takes a whole 16-bit
        // word per pixel.
        int bits;
    };
    const Case cases[] = {
        { "VKGM0001", VESK_PIXEL_Mono10, 10 },
        { "VKGM0001", VESK_PIXEL_Mono12, 12 },
        { "VKGM0001", VESK_PIXEL_Mono16, 16 },
        { "VKGC0002", VESK_PIXEL_BayerRG10, 10 },
        { "VKGC0002", VESK_PIXEL_BayerRG12, 12 },
        { "VKGC0002", VESK_PIXEL_BayerRG16, 16 },
        { "VKUC0003", VESK_PIXEL_BayerGB12, 12 },
    };
    for (const Case& c : cases) {
        void* h = open(c.serial);
        ASSERT_NE(h, nullptr) << c.serial;
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 320), VESK_OK);
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", c.format), VESK_OK) << std::hex << c.format;
        ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
        for (int n = 0; n < 2; ++n) {
            VESK_CC_FRAME_OUT f;
            ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
            unsigned highest = 0;
            // Words are stored low byte first. Testing i + 1 against the length keeps the second
            // byte inside the buffer even if the length were odd, and the sum cannot wrap the way
            // nFrameLen - 1 would for an empty frame.
            for (size_t i = 0; i + 1 < f.nFrameLen; i += 2)
                highest = std::max(highest, unsigned(f.pBufAddr[i]) | unsigned(f.pBufAddr[i + 1]) << 8);
            // 10 bits give 1023, 12 bits 4095 and 16 bits 65535.
            const unsigned maxValue = (1u << c.bits) - 1;
            EXPECT_LE(highest, maxValue) << std::hex << c.format;
            // The brightest word must lie in the top eighth of the range: above 1023 - 127 = 896
            // for 10 bits and above 4095 - 511 = 3584 for 12. The upper limit alone would also
            // pass a frame whose words held only 8-bit values.
            EXPECT_GT(highest, maxValue - maxValue / 8) << std::hex << c.format;
            // The frames' first byte still counts them.
            EXPECT_EQ(f.pBufAddr[0], firstByteOf(f.nFrameNum)) << std::hex << c.format;
            ASSERT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
        }
        ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
    }
}

// The still gradient of the wide mono formats rises from 0 at the left edge
// to the format's maximum at the right edge, in every row.
TEST_F(GrabTest, GradientPatternSpansTheWideMonoRanges)
{
    void* h = open("VKGM0001");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 256), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Height", 52), VESK_OK);
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "TestPattern", 2), VESK_OK);
    struct Case {
        uint32_t format;
        int bits;
        // Packed formats keep two pixels in three bytes; the others use two bytes per pixel.
        bool packed;
    };
    const Case cases[] = {
        { VESK_PIXEL_Mono10, 10, false },
        { VESK_PIXEL_Mono12, 12, false },
        { VESK_PIXEL_Mono16, 16, false },
        { VESK_PIXEL_Mono10_Packed, 10, true },
        { VESK_PIXEL_Mono12_Packed, 12, true },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", c.format), VESK_OK) << std::hex << c.format;
        ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
        VESK_CC_FRAME_OUT f;
        ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
        ASSERT_EQ(f.nFrameLen, rawBytes(c.format, 256, 52));
        // The value of pixel (x, y), unpacked as the image library reads it.
        auto at = [&](int x, int y) -> unsigned {
            // Index of the pixel counted through the whole frame. The width of 256 is even, so
            // each row starts on a fresh three-byte group and the parity of i is that of x.
            const size_t i = size_t(y) * 256 + size_t(x);
            if (!c.packed)
                return unsigned(f.pBufAddr[2 * i]) | unsigned(f.pBufAddr[2 * i + 1]) << 8;
            // The outer bytes of a group hold the upper 8 bits of the even and the odd pixel, and
            // the middle byte holds their remaining bits, the even pixel's in the low half and the
            // odd pixel's in the high half. With 12 bits, the bytes 0x12 0x34 0x56 give 0x124 and
            // 0x563.
            const uint8_t* g = f.pBufAddr + 3 * (i / 2);
            const int low = c.bits - 8;
            // The mask keeps 2 bits for a 10-bit format and 4 for a 12-bit one. For 10 bits it
            // also drops the unused bits of each half, which would otherwise spill into the value.
            const unsigned lowBits = (i % 2 == 0 ? g[1] : g[1] >> 4) & ((1u << low) - 1);
            return unsigned(g[i % 2 == 0 ? 0 : 2]) << low | lowBits;
        };
        const unsigned maxValue = (1u << c.bits) - 1;
        // First, middle and last row: the expected values depend on x alone, so a ramp that also
        // changed with the row would fail here.
        for (int y : { 0, 25, 51 }) {
            EXPECT_EQ(at(0, y), 0u) << std::hex << c.format;
            EXPECT_EQ(at(255, y), maxValue) << std::hex << c.format;
            // The + 127 rounds to the nearest value. For 12 bits, 128 * 4095 / 255 is about 2055.5
            // and gives 2056; column 51 is exactly a fifth of the way and gives 819. For 10 bits
            // that fifth is 204.6 and gives 205. Plain truncation would be one too low in such
            // cases.
            EXPECT_EQ(at(128, y), (128 * maxValue + 127) / 255) << std::hex << c.format;
            EXPECT_EQ(at(51, y), (51 * maxValue + 127) / 255) << std::hex << c.format;
        }
        EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
        ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
    }
}

// Settings written before the start must come back in the fields of the frame itself, so that a
// receiver can read them from the frame without asking the camera.
TEST_F(GrabTest, WatermarkCarriesTheSettings)
{
    void* h = open("VKGC0002");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "Gain", 6.5f), VESK_OK);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "ExposureTime", 1234.0f), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 640), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "OffsetX", 64), VESK_OK);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", 160.0f), VESK_OK);
    // The selector decides which colour the following BalanceRatio write reaches, so it has to be
    // written first. Red and green are left alone and are expected at 1024 further down.
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "BalanceRatioSelector", 2), VESK_OK); // Blue
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "BalanceRatio", 1500), VESK_OK);
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    // Size and format are locked while the stream runs.
    VESK_XML_AccessMode mode;
    ASSERT_EQ(VESK_XML_GetNodeAccessMode(h, "Width", &mode), VESK_OK);
    EXPECT_EQ(mode, VESK_AM_RO);
    EXPECT_EQ(VESK_CC_SetIntValueEx(h, "Width", 320), VESK_ST_GC_ACCESS);
    VESK_CC_FRAME_OUT a, b;
    ASSERT_EQ(VESK_CC_GetImageBuffer(h, &a, 2000), VESK_OK);
    ASSERT_EQ(VESK_CC_GetImageBuffer(h, &b, 2000), VESK_OK); // two held at once
    // A frame still held must not have its memory reused for the next one, so the two addresses
    // differ.
    EXPECT_NE(a.pBufAddr, b.pBufAddr);
    EXPECT_EQ(b.nFrameNum, a.nFrameNum + 1);
    EXPECT_FLOAT_EQ(a.fGain, 6.5f);
    EXPECT_FLOAT_EQ(a.fExposureTime, 1234.0f);
    EXPECT_EQ(a.nOffsetX, 64);
    EXPECT_EQ(a.nChunkWidth, 640);
    EXPECT_EQ(a.nRed, 1024u);
    EXPECT_EQ(a.nGreen, 1024u);
    EXPECT_EQ(a.nBlue, 1500u);
    EXPECT_EQ(a.nAverageBrightness, a.pBufAddr[0]);
    // The device time comes as two 32-bit halves. The high half is widened before the shift,
    // because shifting a 32-bit value by 32 is undefined.
    uint64_t ta = (uint64_t(a.nDevTimeStampHigh) << 32) | a.nDevTimeStampLow;
    uint64_t tb = (uint64_t(b.nDevTimeStampHigh) << 32) | b.nDevTimeStampLow;
    EXPECT_GT(tb, ta);
    // The stamp counts nanoseconds and nSecondCount its whole seconds: a stamp of 2500000000 goes
    // with a count of 2.
    EXPECT_EQ(a.nSecondCount, uint32_t(ta / 1000000000ull));
    EXPECT_GT(a.nHostTimeStamp, 1600000000000ull);
    EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &a), VESK_OK);
    EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &a), VESK_ST_BAD_PARAMETER); // not held any more
    EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &b), VESK_OK);
    ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
    ASSERT_EQ(VESK_XML_GetNodeAccessMode(h, "Width", &mode), VESK_OK);
    EXPECT_EQ(mode, VESK_AM_RW);
    // A second stop is an error and not a silent no-op, so callers have to keep track of whether a
    // stream is running.
    EXPECT_EQ(VESK_CC_StopGrabbing(h), VESK_ST_CALL_ORDER);
}

TEST_F(GrabTest, TimeOutAndBufferCount)
{
    void* h = open("VKGM0001");
    ASSERT_NE(h, nullptr);
    VESK_CC_FRAME_OUT f;
    EXPECT_EQ(VESK_CC_GetImageBuffer(h, &f, 10), VESK_ST_CALL_ORDER); // not grabbing
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 256), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Height", 256), VESK_OK);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", 500.0f), VESK_OK);
    // The number of buffers is set before the start and limits how many frames a receiver can hold
    // at once, which the time-out below relies on.
    ASSERT_EQ(VESK_CC_SetImageNodeNum(h, 3), VESK_OK);
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    // With all three buffers held nothing more arrives: a time-out.
    VESK_CC_FRAME_OUT held[3];
    for (auto& x : held)
        ASSERT_EQ(VESK_CC_GetImageBuffer(h, &x, 2000), VESK_OK);
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(VESK_CC_GetImageBuffer(h, &f, 50), VESK_ST_NO_DATA);
    // The call has to wait its time-out out and not return at once. The bound lies 5 ms under the
    // requested 50 to allow for timer granularity.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(45));
    for (auto& x : held)
        ASSERT_EQ(VESK_CC_FreeImageBuffer(h, &x), VESK_OK);
    // Giving the buffers back is enough to make the stalled stream deliver again; no restart is
    // needed.
    ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
    // A frame held across StopGrabbing stays readable and can be freed.
    ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
    EXPECT_EQ(f.pBufAddr[0], uint8_t(f.nFrameNum % 256));
    EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);

    // Makes the next two grabs answer VESK_ST_NO_DATA. The third brings frame 1, so the simulated
    // time-outs use up no frame numbers.
    ASSERT_EQ(VeskSim_TimeoutImages("VKGM0001", 2), VESK_OK);
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    EXPECT_EQ(VESK_CC_GetImageBuffer(h, &f, 5000), VESK_ST_NO_DATA);
    EXPECT_EQ(VESK_CC_GetImageBuffer(h, &f, 5000), VESK_ST_NO_DATA);
    ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
    EXPECT_EQ(f.nFrameNum, 1u); // numbering restarts with each start
    EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
}

// What the camera sent, and what it could not send while the receiver held
// every buffer, for checking a receiver's loss figures against.
TEST_F(GrabTest, StreamCountsTellSentAndUnsentFrames)
{
    void* h = open("VKGM0001");
    ASSERT_NE(h, nullptr);
    // Starting from 7 shows that the call really writes both zeros; variables that began at 0
    // would pass even if nothing were stored.
    uint64_t sent = 7, unsent = 7;
    EXPECT_EQ(VeskSim_StreamCounts("VKGM0001", &sent, &unsent), VESK_OK);
    EXPECT_EQ(sent, 0u); // not grabbing
    EXPECT_EQ(unsent, 0u);
    EXPECT_EQ(VeskSim_StreamCounts("NOSUCH", &sent, &unsent), VESK_ST_BAD_PARAMETER);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 128), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Height", 128), VESK_OK);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", 200.0f), VESK_OK);
    ASSERT_EQ(VESK_CC_SetImageNodeNum(h, 2), VESK_OK);
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);

    // Taken and given back at once: every frame sent is numbered and none is missed.
    VESK_CC_FRAME_OUT f;
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
        ASSERT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
    }
    // A null pointer is accepted for a count that is not wanted.
    ASSERT_EQ(VeskSim_StreamCounts("VKGM0001", &sent, nullptr), VESK_OK);
    // The camera may already have sent frames that nobody has taken yet, so the count can be ahead
    // of the last number seen but never behind it.
    EXPECT_GE(sent, uint64_t(f.nFrameNum));

    // Both buffers held for a while: the camera's frame times pass unsent.
    VESK_CC_FRAME_OUT held[2];
    for (auto& x : held)
        ASSERT_EQ(VESK_CC_GetImageBuffer(h, &x, 2000), VESK_OK);
    ASSERT_EQ(VeskSim_StreamCounts("VKGM0001", &sent, &unsent), VESK_OK);
    // The baseline is taken only after both buffers are held, since until then the stream could
    // still send normally.
    const uint64_t sentHeld = sent, unsentHeld = unsent;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(VeskSim_StreamCounts("VKGM0001", &sent, &unsent), VESK_OK);
    EXPECT_LE(sent, sentHeld + 2); // at most what was already on its way
    // At 200 frames a second a frame is due every 5 ms, so about 40 fall into the sleep. Asking
    // for only 10 leaves room for a slow or busy machine.
    EXPECT_GE(unsent, unsentHeld + 10);
    for (auto& x : held)
        ASSERT_EQ(VESK_CC_FreeImageBuffer(h, &x), VESK_OK);
    ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
}

// With the trigger mode on and the software source chosen, the clock alone must produce nothing.
// The frame after the command has number 1, so no earlier frame was numbered and dropped, and the
// last grab shows that one command gives one frame.
TEST_F(GrabTest, SoftwareTriggerHoldsFramesBack)
{
    void* h = open("VKGM0001");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 64), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Height", 48), VESK_OK);
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "TriggerMode", 1), VESK_OK);
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "TriggerSource", 1), VESK_OK); // Software
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    VESK_CC_FRAME_OUT f;
    EXPECT_EQ(VESK_CC_GetImageBuffer(h, &f, 150), VESK_ST_NO_DATA);
    ASSERT_EQ(VESK_CC_SetCommandValue(h, "TriggerSoftware"), VESK_OK);
    ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
    EXPECT_EQ(f.nFrameNum, 1u);
    // Mono8 is this camera's format without being set: one byte per pixel, 64 * 48 = 3072.
    EXPECT_EQ(f.nFrameLen, 64u * 48);
    EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
    EXPECT_EQ(VESK_CC_GetImageBuffer(h, &f, 150), VESK_ST_NO_DATA);
}

namespace {
// Frames that keep coming without a trigger: each within a few frame periods.
bool freeRunning(void* h, int frames)
{
    for (int i = 0; i < frames; ++i) {
        VESK_CC_FRAME_OUT f;
        // The callers run the stream at 100 frames a second, so a wait of 1000 ms covers about 100
        // periods, and running into it means the stream has stopped. Each buffer goes back at once
        // so that the stream cannot stall for lack of them.
        if (VESK_CC_GetImageBuffer(h, &f, 1000) != VESK_OK)
            return false;
        VESK_CC_FreeImageBuffer(h, &f);
    }
    return true;
}

// Takes the frames the stream sent before now: no more than its buffers
// (8 by default) and one on its way.
void drain(void* h)
{
    VESK_CC_FRAME_OUT f;
    // The limit of 12 covers the 8 buffers and the one on its way, and it also ends the loop on a
    // camera that is still running freely, where the grab would never time out. Otherwise the
    // first 150 ms without a frame ends it.
    for (int i = 0; i < 12 && VESK_CC_GetImageBuffer(h, &f, 150) == VESK_OK; ++i)
        VESK_CC_FreeImageBuffer(h, &f);
}

// No frame until a software trigger, then exactly one per trigger.
::testing::AssertionResult waitsForTriggers(void* h)
{
    // Frames sent before the switch may still be queued and would be mistaken for frames without a
    // trigger, so they are removed first.
    drain(h);
    VESK_CC_FRAME_OUT f;
    if (VESK_CC_GetImageBuffer(h, &f, 300) == VESK_OK)
        return ::testing::AssertionFailure() << "a frame came without a trigger";
    // The second round shows that the camera goes back to waiting after it has served a trigger.
    for (int n = 0; n < 2; ++n) {
        if (VESK_CC_SetCommandValue(h, "TriggerSoftware") != VESK_OK)
            return ::testing::AssertionFailure() << "the trigger was refused";
        if (VESK_CC_GetImageBuffer(h, &f, 2000) != VESK_OK)
            return ::testing::AssertionFailure() << "no frame after trigger " << n + 1;
        VESK_CC_FreeImageBuffer(h, &f);
        // One trigger must not release more than one frame, so silence is expected here and a
        // frame is the failure.
        if (VESK_CC_GetImageBuffer(h, &f, 200) == VESK_OK)
            return ::testing::AssertionFailure() << "a second frame after trigger " << n + 1;
    }
    return ::testing::AssertionSuccess();
}
} // namespace

// Trigger mode and source written while grabbing take effect on the frames
// that follow, as on a camera; triggers given while free-running are not
// kept for later.
TEST_F(GrabTest, TriggerSwitchedWhileGrabbingActsOnTheNextFrames)
{
    struct Step {
        const char* feature;
        unsigned value;
    };
    struct Case {
        const char* name;
        unsigned mode, source; // as grabbing starts
        std::vector<Step> switched; // written while grabbing
        // True only where the switch ends in mode 1 with source 1. A line source delivers frames
        // without any software command on these cameras, so mode 1 with source 0 counts as free
        // running, both before and after a switch.
        bool triggered; // afterwards: frames only on software triggers
    };
    const Case cases[] = {
        { "free run to software trigger", 0, 1, { { "TriggerMode", 1 } }, true },
        { "software trigger to free run", 1, 1, { { "TriggerMode", 0 } }, false },
        { "line trigger to software", 1, 0, { { "TriggerSource", 1 } }, true },
        { "software to line trigger", 1, 1, { { "TriggerSource", 0 } }, false },
        { "free run, both switched", 0, 0, { { "TriggerMode", 1 }, { "TriggerSource", 1 } }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly loaded configuration, so trigger settings written by one
        // case cannot decide the result of the next. The handles kept by the fixture are dropped
        // before a new one is opened.
        ASSERT_EQ(VeskSim_LoadConfig(nullptr), VESK_OK);
        m_handles.clear();
        void* h = open("VKGM0001");
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 64), VESK_OK);
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Height", 48), VESK_OK);
        ASSERT_EQ(VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", 100.0f), VESK_OK);
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "TriggerMode", c.mode), VESK_OK);
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "TriggerSource", c.source), VESK_OK);
        ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
        // The behaviour before the switch is checked too; otherwise a camera that was already in
        // the final state would pass without the writes having done anything.
        if (c.mode == 1 && c.source == 1) {
            EXPECT_TRUE(waitsForTriggers(h)) << "before the switch";
        } else {
            EXPECT_TRUE(freeRunning(h, 5)) << "before the switch";
            // Triggers while the camera does not wait for them count for
            // nothing later: more of them than the stream has buffers.
            for (int i = 0; i < 20; ++i)
                ASSERT_EQ(VESK_CC_SetCommandValue(h, "TriggerSoftware"), VESK_OK);
        }
        // In the cases that began free-running, 20 triggers have just been given. Had they been
        // kept, drain() would take at most 12 of their frames, and waitsForTriggers() would then
        // report one that came without a trigger.
        for (const Step& s : c.switched)
            ASSERT_EQ(VESK_CC_SetEnumValue(h, s.feature, s.value), VESK_OK) << s.feature;
        if (c.triggered)
            EXPECT_TRUE(waitsForTriggers(h));
        else
            EXPECT_TRUE(freeRunning(h, 10));
        EXPECT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
        // The handle is destroyed here and then removed from the fixture's list, so that no
        // destroyed handle stays in it.
        VESK_CC_DestroyHandle(h);
        m_handles.clear();
    }
}

// Fast streams started and torn down over and over, the way sessions do:
// the stream thread must be gone with the handle and the reloaded set.
// A camera starts in continuous mode, and its acquisition status follows
// grabbing however often it is read (the status is never cached).
TEST_F(GrabTest, ContinuousModeAndTheAcquisitionStatus)
{
    for (const char* serial : { "VKGM0001", "VKGC0002", "VKUC0003" }) {
        void* h = open(serial);
        ASSERT_NE(h, nullptr) << serial;
        VESKCC_ENUMVALUE mode {};
        ASSERT_EQ(VESK_CC_GetEnumValue(h, "AcquisitionMode", &mode), VESK_OK);
        EXPECT_EQ(mode.nCurValue, 2u) << serial << ": Continuous";
        // Starting from true means that a call which stored nothing would fail the check for an
        // idle camera.
        bool active = true;
        ASSERT_EQ(VESK_CC_GetBoolValue(h, "AcquisitionActive", &active), VESK_OK);
        EXPECT_FALSE(active) << serial;
        // The mode keeps what is written; continuous streams.
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "AcquisitionMode", 1), VESK_OK);
        ASSERT_EQ(VESK_CC_GetEnumValue(h, "AcquisitionMode", &mode), VESK_OK);
        EXPECT_EQ(mode.nCurValue, 1u) << serial << ": MultiFrame";
        // Continuous mode is restored before the start, because the loop below expects one frame
        // after another.
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "AcquisitionMode", 2), VESK_OK);
        ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
        ASSERT_EQ(VESK_CC_GetBoolValue(h, "AcquisitionActive", &active), VESK_OK);
        EXPECT_TRUE(active) << serial;
        for (int i = 0; i < 3; ++i) {
            VESK_CC_FRAME_OUT f;
            ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK) << serial;
            ASSERT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
        }
        ASSERT_EQ(VESK_CC_GetEnumValue(h, "AcquisitionMode", &mode), VESK_OK);
        EXPECT_EQ(mode.nCurValue, 2u) << serial;
        ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
        ASSERT_EQ(VESK_CC_GetBoolValue(h, "AcquisitionActive", &active), VESK_OK);
        EXPECT_FALSE(active) << serial;
    }
}

// Rounds 0, 3, 6, 9 and 12 destroy the handle while the stream runs and a frame is held; the other
// ten stop, free, close and destroy in order. At 1000 frames a second the stream is busy when the
// teardown arrives.
TEST_F(GrabTest, RepeatedStartStopAndTearDown)
{
    for (int round = 0; round < 15; ++round) {
        ASSERT_EQ(VeskSim_LoadConfig(nullptr), VESK_OK);
        m_handles.clear();
        void* h = open("VKGM0001");
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 64), VESK_OK);
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Height", 48), VESK_OK);
        ASSERT_EQ(VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", 1000.0f), VESK_OK);
        ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
        // The injected fault applies to one call only: the next grab reports no data, and the
        // grabs after it must succeed as if nothing had happened.
        VeskSim_InjectFault("VESK_CC_GetImageBuffer", VESK_ST_NO_DATA, VESKSIM_FAULT_ONCE, 0);
        VESK_CC_FRAME_OUT f, kept;
        EXPECT_EQ(VESK_CC_GetImageBuffer(h, &f, 1000), VESK_ST_NO_DATA);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 1000), VESK_OK);
            EXPECT_EQ(f.nFrameLen, 64u * 48);
            ASSERT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
        }
        ASSERT_EQ(VESK_CC_GetImageBuffer(h, &kept, 1000), VESK_OK);
        if (round % 3 == 0) {
            // Torn down without stopping first, a frame still held.
            ASSERT_EQ(VESK_CC_DestroyHandle(h), VESK_OK);
            // The handle is gone, so the fixture has to drop it as well. The kept frame is not
            // freed on this path, as there is no handle left to give it back to.
            forget(h);
            continue;
        }
        ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
        // The frame outlives the stop but is returned while its handle still exists, hence before
        // the close and the destroy.
        EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &kept), VESK_OK);
        ASSERT_EQ(VESK_CC_CloseDevice(h), VESK_OK);
        ASSERT_EQ(VESK_CC_DestroyHandle(h), VESK_OK);
        forget(h);
    }
}

TEST_F(GrabTest, ChunksAndThermalData)
{
    void* h = open("VKTH0005");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(VESK_CC_SetBoolValue(h, "ChunkModeActive", true), VESK_OK);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", 50.0f), VESK_OK);
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    VESK_CC_FRAME_OUT f;
    ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
    // Keyed by ID, so the checks do not depend on the order in which the camera lists its chunks.
    // The map copies the descriptors but not the data they point to, so the frame is freed only
    // after the last read.
    std::map<uint32_t, VESK_CC_CHUNK_CONTENT> chunks;
    for (uint32_t i = 0; i < f.nChunkNum; ++i)
        chunks[f.pChunkList[i].nChunkID] = f.pChunkList[i];
    // The expected length in bytes for each chunk ID. Those of the two picture-sized chunks follow
    // from 640 x 512 pixels: one byte each for the gray values and four each for the temperatures.
    const std::map<uint32_t, uint32_t> sizes = {
        { VESK_CHUNK_FRAME_COUNTER, 4 },
        { VESK_CHUNK_TIMESTAMP, 8 },
        { VESK_CHUNK_THERMAL_OUTCOME, 6616 },
        { VESK_CHUNK_THERMAL_ALARM, 5584 },
        { VESK_CHUNK_THERMAL_GRAY, 640 * 512 },
        { VESK_CHUNK_THERMAL_TEMP, 640 * 512 * 4 },
        { VESK_CHUNK_THERMAL_FULL, 12 },
        { VESK_CHUNK_THERMAL_OSD, 536 },
    };
    for (const auto& s : sizes) {
        ASSERT_TRUE(chunks.count(s.first)) << std::hex << s.first;
        EXPECT_EQ(chunks[s.first].nChunkLen, s.second) << std::hex << s.first;
    }
    uint32_t counter;
    // Chunk data is a plain byte pointer with no promised alignment, so numbers are copied out
    // with memcpy and not read through a cast pointer.
    std::memcpy(&counter, chunks[VESK_CHUNK_FRAME_COUNTER].pChunkData, 4);
    EXPECT_EQ(counter, f.nFrameNum);
    const uint8_t* outcome = chunks[VESK_CHUNK_THERMAL_OUTCOME].pChunkData;
    // Region 1 starts 316 bytes in, after 16 leading bytes and one record of 300. The chunk length
    // checked above fits this layout: 16 + 22 * 300 = 6616.
    const uint8_t* region1 = outcome + 16 + 300;
    int32_t minT, maxT, avgT;
    std::memcpy(&minT, region1 + 76, 4);
    std::memcpy(&maxT, region1 + 80, 4);
    std::memcpy(&avgT, region1 + 84, 4);
    EXPECT_EQ(region1[0], 1);
    EXPECT_EQ(region1[1], 1);
    EXPECT_LT(minT, avgT);
    EXPECT_LT(avgT, maxT);
    // Region 1 is one of the camera's start regions, a point.
    uint32_t points;
    std::memcpy(&points, region1 + 108, 4);
    EXPECT_EQ(points, 1u);
    const uint8_t* alarm1 = chunks[VESK_CHUNK_THERMAL_ALARM].pChunkData + 248;
    EXPECT_EQ(alarm1[0], 1);
    EXPECT_EQ(alarm1[1], 1);
    // The gray chunk repeats the image of the same frame byte for byte.
    EXPECT_EQ(std::memcmp(chunks[VESK_CHUNK_THERMAL_GRAY].pChunkData, f.pBufAddr, 640 * 512), 0);
    uint32_t osd[2];
    std::memcpy(osd, chunks[VESK_CHUNK_THERMAL_OSD].pChunkData, 8);
    EXPECT_EQ(osd[0], 1u);
    EXPECT_EQ(osd[1], 2u);
    EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
}

TEST_F(GrabTest, JpegAndHbStreams)
{
    void* h = open("VKGJ0006");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 320), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Height", 240), VESK_OK);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", 120.0f), VESK_OK);

    ASSERT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", VESK_PIXEL_JPEG), VESK_OK);
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    VESK_CC_FRAME_OUT f;
    ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
    EXPECT_EQ(f.enPixelType, VESK_PIXEL_JPEG);
    // This has to stop the test on failure: the end marker is read at nFrameLen - 2, which would
    // wrap to a huge index for an empty frame.
    ASSERT_GT(f.nFrameLen, 100u);
    EXPECT_LT(f.nFrameLen, 320u * 240 * 3);
    EXPECT_EQ(f.pBufAddr[0], 0xFF); // SOI
    EXPECT_EQ(f.pBufAddr[1], 0xD8);
    EXPECT_EQ(f.pBufAddr[f.nFrameLen - 2], 0xFF); // EOI
    EXPECT_EQ(f.pBufAddr[f.nFrameLen - 1], 0xD9);
    ASSERT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
    ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);

    for (uint32_t hb : { 0x81080001u, 0x81080009u, 0x810C0006u }) {
        // An HB format is a raw format with a flag set. Clearing the flag gives the format the
        // decoder must report and the size its output must have.
        uint32_t raw = hb & ~VESK_PIXEL_HB_FLAG;
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", hb), VESK_OK);
        ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
        ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
        EXPECT_EQ(f.enPixelType, hb);
        size_t decoded = rawBytes(raw, 320, 240);
        EXPECT_LT(f.nFrameLen, decoded / 2); // the pattern codes small
        // Too small a destination: the size needed comes back.
        std::vector<uint8_t> out(decoded);
        VESK_CC_HB_DECODE_PARAM p {};
        p.pSrcBuf = f.pBufAddr;
        p.nSrcLen = f.nFrameLen;
        p.pDstBuf = out.data();
        // One byte short of what is needed. The call fails but still stores the required length,
        // so a caller can allocate that much and try again, as the next lines do with the same
        // parameter block. For an 8-bit format 76799 is refused and 76800 accepted.
        p.nDstBufSize = uint32_t(decoded - 1);
        EXPECT_EQ(VESK_CC_HB_Decode(h, &p), VESK_ST_OUTPUT_BUFFER_SMALL);
        EXPECT_EQ(p.nDstBufLen, decoded);
        p.nDstBufSize = uint32_t(decoded);
        ASSERT_EQ(VESK_CC_HB_Decode(h, &p), VESK_OK);
        EXPECT_EQ(p.nWidth, 320u);
        EXPECT_EQ(p.nHeight, 240u);
        EXPECT_EQ(p.enDstPixelType, raw);
        EXPECT_EQ(p.nDstBufLen, decoded);
        // The coded data carries its own frame number, which must agree with the one delivered
        // beside it.
        EXPECT_EQ(p.stFrameSpecInfo.nFrameCounter, f.nFrameNum);
        EXPECT_EQ(out[0], firstByteOf(f.nFrameNum));
        // The decoded bytes are the raw pattern: the next frame, as raw, starts one step on.
        EXPECT_EQ(out[12], uint8_t(f.nFrameNum + 1));
        // A damaged frame is refused, not decoded into garbage.
        std::vector<uint8_t> broken(f.pBufAddr, f.pBufAddr + f.nFrameLen);
        // Only the copy is damaged, so the held frame stays as it was. The destination is already
        // large enough from the call before, so the refusal can only come from the source bytes.
        broken[0] ^= 0xFF;
        p.pSrcBuf = broken.data();
        EXPECT_EQ(VESK_CC_HB_Decode(h, &p), VESK_ST_ABNORMAL_IMAGE);
        ASSERT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
        ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
    }
}

// The compression mode chooses the coded stream whatever the pixel format.
TEST_F(GrabTest, CompressionModeCodesTheStream)
{
    void* h = open("VKGJ0006");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 256), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Height", 128), VESK_OK);
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", VESK_PIXEL_Mono8), VESK_OK);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "AcquisitionFrameRate", 120.0f), VESK_OK);
    // Pairs of compression mode and expected pixel type. Mode 0 comes last to show that the Mono8
    // format, written only once, survives the two coded modes.
    const std::pair<unsigned, uint32_t> cases[]
        = { { 1, VESK_PIXEL_JPEG }, { 2, 0x81080001u }, { 0, VESK_PIXEL_Mono8 } };
    for (const auto& c : cases) {
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "ImageCompressionMode", c.first), VESK_OK);
        ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
        VESK_CC_FRAME_OUT f;
        ASSERT_EQ(VESK_CC_GetImageBuffer(h, &f, 2000), VESK_OK);
        EXPECT_EQ(f.enPixelType, c.second) << c.first;
        if (c.first == 0) {
            // Without compression the length is exactly one byte per pixel, 32768; the coded
            // streams must stay below that.
            EXPECT_EQ(f.nFrameLen, 256u * 128);
        } else {
            EXPECT_LT(f.nFrameLen, 256u * 128) << c.first;
        }
        EXPECT_EQ(VESK_CC_FreeImageBuffer(h, &f), VESK_OK);
        ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
    }
}

namespace {
// Filled in on the callback thread and read on the test's thread. The counters are atomic and are
// raised last, after the plain fields are written, so a reader that has seen the new count also
// sees the fields belonging to it. Keep that order when adding a field.
struct Seen {
    std::atomic<int> exceptions { 0 };
    std::atomic<unsigned> lastMsg { 0 };
    std::atomic<int> events { 0 };
    std::string lastEvent;
    unsigned short lastId = 0;
    std::thread::id thread;
};
void onException(unsigned msg, void* user)
{
    Seen* s = static_cast<Seen*>(user);
    s->lastMsg = msg;
    s->thread = std::this_thread::get_id();
    ++s->exceptions;
}
void onEvent(VESK_EVENT_OUT_INFO* info, void* user)
{
    Seen* s = static_cast<Seen*>(user);
    // The name is copied into a string, so nothing is kept of the info structure after the
    // callback returns.
    s->lastEvent = info->EventName;
    s->lastId = info->nEventID;
    ++s->events;
}
} // namespace

TEST_F(GrabTest, UnplugCallsBackAndWakesTheWaitingGrab)
{
    void* h = open("VKGM0001");
    ASSERT_NE(h, nullptr);
    Seen seen;
    ASSERT_EQ(VESK_CC_RegisterExceptionCallBack(h, onException, &seen), VESK_OK);
    // Waiting for a software trigger that never comes: no frame can beat the
    // unplug, whatever the clock says.
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "TriggerMode", 1), VESK_OK);
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "TriggerSource", 1), VESK_OK); // Software
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    VESK_CC_FRAME_OUT f;
    // A plain int is enough: the waiting thread writes it and the test reads it only after join().
    int status = 0;
    std::thread waiter([&] { status = VESK_CC_GetImageBuffer(h, &f, 8000); });
    // Gives the other thread time to get into the grab, so that the unplug meets a call that is
    // already waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Neither the unplug nor the waiting grab may wait out the time-out.
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(VeskSim_Unplug("VKGM0001"), VESK_OK);
    waiter.join();
    EXPECT_EQ(status, VESK_ST_GIGE_NETWORK);
    // The limit lies far below the 8000 ms time-out, so a grab that returns within it was woken by
    // the unplug.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1500));
    // The callback runs on another thread and may not have finished when the grab returns; without
    // the flush the count could still be 0.
    VeskSim_FlushEvents();
    EXPECT_EQ(seen.exceptions, 1);
    EXPECT_EQ(seen.lastMsg, VESK_EXCEPTION_DEV_DISCONNECT);
    EXPECT_NE(seen.thread, std::this_thread::get_id());
    VESKCC_INTVALUE_EX iv {};
    EXPECT_EQ(VESK_CC_GetIntValueEx(h, "Width", &iv), VESK_ST_GIGE_NETWORK);
    VESK_CC_DEVICE_INFO r {};
    EXPECT_FALSE(findDevice("VKGM0001", &r));

    ASSERT_EQ(VeskSim_Replug("VKGM0001"), VESK_OK);
    EXPECT_TRUE(findDevice("VKGM0001", &r));
    // The old handle works again after the replug without being opened anew.
    EXPECT_EQ(VESK_CC_GetIntValueEx(h, "Width", &iv), VESK_OK);
    // A null callback unregisters.
    ASSERT_EQ(VESK_CC_RegisterExceptionCallBack(h, nullptr, nullptr), VESK_OK);
    ASSERT_EQ(VeskSim_FireException("VKGM0001", VESK_EXCEPTION_DEV_DISCONNECT), VESK_OK);
    VeskSim_FlushEvents();
    // The second exception was fired after unregistering, so the count stays at the 1 left by the
    // unplug.
    EXPECT_EQ(seen.exceptions, 1);
}

TEST_F(GrabTest, DeviceEventsFollowEventNotification)
{
    void* h = open("VKGC0002");
    ASSERT_NE(h, nullptr);
    Seen seen;
    ASSERT_EQ(VESK_CC_RegisterAllEventCallBack(h, onEvent, &seen), VESK_OK);
    // While notification is off, firing an event is refused outright, so this attempt adds nothing
    // to the count below.
    EXPECT_EQ(VeskSim_FireEvent("VKGC0002", "ExposureEnd", 0x9003, 0), VESK_ST_PRECONDITION);
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "EventNotification", 1), VESK_OK);
    ASSERT_EQ(VeskSim_FireEvent("VKGC0002", "ExposureEnd", 0x9003, 0), VESK_OK);
    VeskSim_FlushEvents();
    EXPECT_EQ(seen.events, 1);
    EXPECT_EQ(seen.lastEvent, "ExposureEnd");
    EXPECT_EQ(seen.lastId, 0x9003);
    ASSERT_EQ(VESK_CC_StartGrabbing(h), VESK_OK);
    ASSERT_EQ(VESK_CC_StopGrabbing(h), VESK_OK);
    VeskSim_FlushEvents();
    // One fired event plus one each for the start and the stop of grabbing makes 3, and the one
    // from the stop comes last.
    EXPECT_EQ(seen.events, 3);
    EXPECT_EQ(seen.lastEvent, "AcquisitionEnd");
}
