// Every VESK_STA_* on the virtual 3D cameras: node types, memory, a file
// round trip, XML, the device record's serials, grabbing, and refusal of
// values that are no stereo handle.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDataRoot.h"
#include "VeskCameraSim.h"
#include "VeskStereoAppCtrl.h"
#include "VeskStereoSim.h"

namespace {

// Calls the VESK_STA_ functions on virtual cameras that are opened by serial number, one with a
// GigE and one with a USB3 transport. The fixture loads the scene and opens the GigE camera; tests
// that need the other one, or a closed handle, open it themselves. Most checks write a value and
// read it back through the same handle, then try a request that must be refused and compare its
// status. Others look at the raw bytes of registers and records, or at the simulator's stream
// counter.
const char* const kGigE = "VK3D0001";
const char* const kUsb = "VK3DU0002";

// Holds one open stereo handle per test. If loading or opening fails, the handle stays null, the
// test body is not run and TearDown has nothing to close.
class StereoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(VeskSim_LoadConfig(TARVO_SIM_DIR "/scene3d.ini"), VESK_OK);
        ASSERT_EQ(VeskStereoSim_Open(kGigE, &m_h), VESK_OK);
    }
    void TearDown() override
    {
        if (m_h)
            VeskStereoSim_Close(m_h);
    }
    void* m_h = nullptr;
};

// Reads in binary, so no byte is translated. A file that cannot be opened gives an empty string,
// which then fails the comparison with the data written.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(StereoTest, IntegerNodesReadRangesAndWrite)
{
    VESKCC_INTVALUE_EX v;
    std::memset(&v, 0, sizeof v);
    ASSERT_EQ(VESK_STA_GetIntValue(m_h, "Width", &v), VESK_OK);
    EXPECT_EQ(v.nCurValue, 640);
    EXPECT_EQ(v.nMin, 8);
    EXPECT_EQ(v.nMax, 640);
    EXPECT_EQ(v.nInc, 8);
    // Allowed values run from 8 to 640 in steps of 8, so 320 is accepted. The 321 tried below lies
    // inside the range but between two steps, and gets the range error.
    ASSERT_EQ(VESK_STA_SetIntValue(m_h, "Width", 320), VESK_OK);
    ASSERT_EQ(VESK_STA_GetIntValue(m_h, "Width", &v), VESK_OK);
    EXPECT_EQ(v.nCurValue, 320);
    EXPECT_EQ(VESK_STA_SetIntValue(m_h, "Width", 321), VESK_ST_GC_RANGE);
    // A node that does not exist and one of another type give different errors: PixelFormat exists
    // but is an enumeration.
    EXPECT_EQ(VESK_STA_GetIntValue(m_h, "NoSuchNode", &v), VESK_ST_GC_PARAMETER);
    EXPECT_EQ(VESK_STA_GetIntValue(m_h, "PixelFormat", &v), VESK_ST_GC_PROPERTY);
    ASSERT_EQ(VESK_STA_GetIntValue(m_h, "Scan3dPointPitch", &v), VESK_OK);
    EXPECT_EQ(v.nCurValue, VESKSIM_SCENE3D_PITCH_UM);
    EXPECT_NE(VESK_STA_SetIntValue(m_h, "Scan3dPointPitch", 5), VESK_OK);
}

TEST_F(StereoTest, FloatEnumBoolAndCommandNodes)
{
    VESKCC_FLOATVALUE f;
    std::memset(&f, 0, sizeof f);
    ASSERT_EQ(VESK_STA_GetFloatValue(m_h, "Scan3dCoordinateScale", &f), VESK_OK);
    EXPECT_FLOAT_EQ(f.fCurValue, 1.0f);
    ASSERT_EQ(VESK_STA_GetFloatValue(m_h, "ExposureTime", &f), VESK_OK);
    // Taken from the node's own minimum, so the value written is not tied to a fixed exposure
    // range. The read-back may differ by up to 1, which allows for rounding in the device.
    const float lo = f.fMin;
    ASSERT_EQ(VESK_STA_SetFloatValue(m_h, "ExposureTime", lo + 100), VESK_OK);
    ASSERT_EQ(VESK_STA_GetFloatValue(m_h, "ExposureTime", &f), VESK_OK);
    EXPECT_NEAR(f.fCurValue, lo + 100, 1.0);

    VESKCC_ENUMVALUE e;
    std::memset(&e, 0, sizeof e);
    ASSERT_EQ(VESK_STA_GetEnumValue(m_h, "PixelFormat", &e), VESK_OK);
    EXPECT_EQ(e.nCurValue, VESK_PIXEL_Coord3D_C16);
    ASSERT_EQ(e.nSupportedNum, 8u);
    // The order of the list is checked too, entry by entry. Mono8 is not in it and is refused as a
    // value further down.
    const uint32_t formats[] = { VESK_PIXEL_Mono12, VESK_PIXEL_Mono16, VESK_PIXEL_Coord3D_C16, VESK_PIXEL_C32,
        VESK_PIXEL_Coord3D_ABC16, VESK_PIXEL_Coord3D_ABC32f, VESK_PIXEL_Coord3D_ABC32f_Planar,
        VESK_PIXEL_ABC32 };
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(e.nSupportValue[i], formats[i]) << i;
    ASSERT_EQ(VESK_STA_SetEnumValue(m_h, "PixelFormat", VESK_PIXEL_ABC32), VESK_OK);
    ASSERT_EQ(VESK_STA_GetEnumValue(m_h, "PixelFormat", &e), VESK_OK);
    EXPECT_EQ(e.nCurValue, VESK_PIXEL_ABC32);
    EXPECT_NE(VESK_STA_SetEnumValue(m_h, "PixelFormat", VESK_PIXEL_Mono8), VESK_OK);

    // Starts as true, so the false expected next must have been written by the call.
    bool b = true;
    ASSERT_EQ(VESK_STA_GetBoolValue(m_h, "ReverseX", &b), VESK_OK);
    EXPECT_FALSE(b);
    ASSERT_EQ(VESK_STA_SetBoolValue(m_h, "ReverseX", true), VESK_OK);
    ASSERT_EQ(VESK_STA_GetBoolValue(m_h, "ReverseX", &b), VESK_OK);
    EXPECT_TRUE(b);
    ASSERT_EQ(VESK_STA_GetBoolValue(m_h, "Scan3dInvalidDataFlag", &b), VESK_OK);
    EXPECT_TRUE(b);

    EXPECT_EQ(VESK_STA_SetCommandValue(m_h, "TimestampLatch"), VESK_OK);
    // Width is an integer node and cannot be executed as a command.
    EXPECT_EQ(VESK_STA_SetCommandValue(m_h, "Width"), VESK_ST_GC_PROPERTY);
}

TEST_F(StereoTest, AccessModesFollowTheDescription)
{
    struct Case {
        const char* node;
        VESK_XML_AccessMode mode;
    } cases[] = {
        { "Width", VESK_AM_RW },
        { "Scan3dCoordinateScale", VESK_AM_RO },
        { "Scan3dDistanceUnit", VESK_AM_RO },
        { "DeviceSerialNumber", VESK_AM_RO },
    };
    for (const Case& c : cases) {
        // Set to undefined in each round, so that a mode left over from the node before cannot
        // pass.
        VESK_XML_AccessMode mode = VESK_AM_Undefined;
        ASSERT_EQ(VESK_STA_XML_GetNodeAccessMode(m_h, c.node, &mode), VESK_OK) << c.node;
        EXPECT_EQ(mode, c.mode) << c.node;
    }
    VESK_XML_AccessMode mode = VESK_AM_Undefined;
    EXPECT_NE(VESK_STA_XML_GetNodeAccessMode(m_h, "NoSuchNode", &mode), VESK_OK);
}

TEST_F(StereoTest, MemoryRoundTrip)
{
    const char text[] = "stereo calibration words";
    // sizeof counts the terminating null, so 25 bytes are written and read, and the text read back
    // ends properly.
    ASSERT_EQ(VESK_STA_WriteAddressMem(m_h, text, 0x123456, sizeof text), VESK_OK);
    char back[sizeof text] = {};
    ASSERT_EQ(VESK_STA_ReadAddressMem(m_h, back, 0x123456, sizeof back), VESK_OK);
    EXPECT_STREQ(back, text);
    // The width register the camera streams from.
    ASSERT_EQ(VESK_STA_SetIntValue(m_h, "Width", 256), VESK_OK);
    unsigned char reg[4] = {};
    ASSERT_EQ(VESK_STA_ReadAddressMem(m_h, reg, 0x100, 4), VESK_OK);
    // Puts the four bytes together in both orders, as the test does not depend on the register's
    // byte order. 256 is 00 00 01 00 with the high byte first and 00 01 00 00 with the low byte
    // first. The casts keep the shift by 24 out of signed int.
    const uint32_t big = uint32_t(reg[0]) << 24 | uint32_t(reg[1]) << 16 | uint32_t(reg[2]) << 8 | reg[3];
    const uint32_t little = uint32_t(reg[3]) << 24 | uint32_t(reg[2]) << 16 | uint32_t(reg[1]) << 8 | reg[0];
    EXPECT_TRUE(big == 256 || little == 256) << big;
    // The address needs 33 bits, so it must not be cut down to 32 on the way and read from a valid
    // place.
    EXPECT_EQ(VESK_STA_ReadAddressMem(m_h, back, 0x1FFFFFFFFll, 4), VESK_ST_GIGE_ADDRESS);
    EXPECT_EQ(VESK_STA_ReadAddressMem(m_h, nullptr, 0, 4), VESK_ST_BAD_PARAMETER);
}

TEST_F(StereoTest, FileRoundTrip)
{
    TempDataRoot root;
    const std::string in = root.filePath("calibration.bin").toStdString();
    const std::string out = root.filePath("back.bin").toStdString();
    std::string data;
    // 31 is odd, so the low byte of i * 31 runs through all 256 values, among them zeros and line
    // ends that a text-mode copy would spoil.
    for (int i = 0; i < 5000; ++i)
        data += char(i * 31);
    // The temporary stream closes the file at the end of the statement, so all the data is on disk
    // before the upload reads it.
    std::ofstream(in, std::ios::binary) << data;
    VESK_CC_FILE_ACCESS req;
    std::memset(&req, 0, sizeof req);
    // The request only points at the names, so the strings must live as long as it is in use.
    req.pUserFileName = in.c_str();
    req.pDevFileName = "Calibration3D";
    ASSERT_EQ(VESK_STA_FileAccessWrite(m_h, &req), VESK_OK);
    req.pUserFileName = out.c_str();
    ASSERT_EQ(VESK_STA_FileAccessRead(m_h, &req), VESK_OK);
    EXPECT_EQ(readAll(out), data);
    // A device file name that leads to a parent directory is refused as a bad parameter.
    req.pDevFileName = "../escape";
    EXPECT_EQ(VESK_STA_FileAccessRead(m_h, &req), VESK_ST_BAD_PARAMETER);
}

TEST_F(StereoTest, CameraXmlIsTheOneTheDeviceRuns)
{
    unsigned int length = 0;
    // Called without a buffer, it fails but still reports the length needed. The second call then
    // gets one byte more than that.
    EXPECT_NE(VESK_STA_GetCameraXML(m_h, nullptr, 0, &length), VESK_OK);
    ASSERT_GT(length, 0u);
    std::vector<unsigned char> xml(length + 1);
    ASSERT_EQ(VESK_STA_GetCameraXML(m_h, xml.data(), unsigned(xml.size()), &length), VESK_OK);
    const std::string text(reinterpret_cast<char*>(xml.data()), length);
    EXPECT_NE(text.find("VK-3D640"), std::string::npos);
    EXPECT_NE(text.find("Coord3D_ABC32f_Planar"), std::string::npos);
    EXPECT_NE(text.find("Scan3dCoordinateScale"), std::string::npos);
}

TEST_F(StereoTest, StartAndStopStreamTheDevice)
{
    ASSERT_EQ(VESK_STA_Start(m_h), VESK_OK);
    uint64_t sent = 0;
    // Looks every 10 ms for up to about 2 seconds and stops at the first frame sent, since
    // streaming begins some time after Start returns.
    for (int i = 0; i < 200 && sent == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(VeskSim_StreamCounts(kGigE, &sent, nullptr), VESK_OK);
    }
    EXPECT_GT(sent, 0u);
    // Starting again while the stream is running is an error of call order; the stream is stopped
    // only afterwards.
    EXPECT_EQ(VESK_STA_Start(m_h), VESK_ST_CALL_ORDER);
    ASSERT_EQ(VESK_STA_Stop(m_h), VESK_OK);
}

TEST_F(StereoTest, GvcpTimeoutOnGigEOnly)
{
    ASSERT_EQ(VESK_STA_SetGvcpTimeout(m_h, 750), VESK_OK);
    unsigned ms = 0;
    ASSERT_EQ(VESK_STA_GetGvcpTimeout(m_h, &ms), VESK_OK);
    EXPECT_EQ(ms, 750u);
    EXPECT_NE(VESK_STA_SetGvcpTimeout(m_h, 0), VESK_OK);
    // The timeout belongs to the GigE control protocol, so both setting and reading it must fail
    // on the USB3 camera.
    void* usb = nullptr;
    ASSERT_EQ(VeskStereoSim_Open(kUsb, &usb), VESK_OK);
    EXPECT_NE(VESK_STA_SetGvcpTimeout(usb, 750), VESK_OK);
    EXPECT_NE(VESK_STA_GetGvcpTimeout(usb, &ms), VESK_OK);
    EXPECT_EQ(VeskStereoSim_Close(usb), VESK_OK);
}

// The loader reads the transport at 12, the GigE serial (16 bytes) at 196
// and the USB3 serial (64 bytes) at 428 of a 572-byte record.
TEST_F(StereoTest, DeviceRecordCarriesTheSerials)
{
    struct Case {
        const char* serial;
        uint32_t transport;
        size_t offset;
    } cases[] = { { kGigE, VESK_TL_GIGE, 196 }, { kUsb, VESK_TL_USB3, 428 } };
    for (const Case& c : cases) {
        void* h = nullptr;
        // For the GigE serial this is a second handle on a camera the fixture already has open,
        // and the open has to succeed.
        ASSERT_EQ(VeskStereoSim_Open(c.serial, &h), VESK_OK) << c.serial;
        unsigned char record[sizeof(VESK_CC_DEVICE_INFO)];
        // The fill is not zero, so the serial compares equal only if its terminating null was
        // written as well.
        std::memset(record, 0xEE, sizeof record);
        ASSERT_EQ(VESK_STA_GetDeviceInfo(h, reinterpret_cast<VESK_CC_DEVICE_INFO*>(record)), VESK_OK);
        uint32_t transport = 0;
        // Copied out, because a byte array need not be aligned for a 32-bit read.
        std::memcpy(&transport, record + 12, 4);
        EXPECT_EQ(transport, c.transport);
        EXPECT_STREQ(reinterpret_cast<char*>(record + c.offset), c.serial);
        // The full structure is larger than the part the call may fill; the bytes behind it must
        // keep the pattern.
        for (size_t i = VESK_STA_DEVICE_INFO_BYTES; i < sizeof record; ++i)
            ASSERT_EQ(record[i], 0xEE) << "byte " << i << " past the loader's record";
        EXPECT_EQ(VeskStereoSim_Close(h), VESK_OK);
    }
    EXPECT_EQ(VESK_STA_GetDeviceInfo(m_h, nullptr), VESK_ST_BAD_PARAMETER);
}

TEST_F(StereoTest, ValuesThatAreNoStereoHandleAreRefused)
{
    // A handle that was valid once. Its value is kept after the close and used below beside null
    // and a pointer to an ordinary variable.
    void* closed = nullptr;
    ASSERT_EQ(VeskStereoSim_Open(kUsb, &closed), VESK_OK);
    ASSERT_EQ(VeskStereoSim_Close(closed), VESK_OK);
    EXPECT_EQ(VeskStereoSim_Close(closed), VESK_ST_BAD_HANDLE);
    int local = 0;
    // These stay unset on purpose: the handle has to be refused before an argument is read, and
    // the file request in particular would hold stray pointers.
    VESKCC_INTVALUE_EX iv;
    VESKCC_FLOATVALUE fv;
    VESKCC_ENUMVALUE ev;
    VESK_CC_FILE_ACCESS fa;
    VESK_CC_DEVICE_INFO info;
    VESK_XML_AccessMode mode;
    bool b;
    unsigned u;
    unsigned char buf[16];
    for (void* bad : { static_cast<void*>(nullptr), closed, static_cast<void*>(&local) }) {
        // Twenty calls for each of the three values. All must give the bad-handle status and not
        // an error about their other arguments.
        const int statuses[] = {
            VESK_STA_GetIntValue(bad, "Width", &iv),
            VESK_STA_SetIntValue(bad, "Width", 64),
            VESK_STA_GetFloatValue(bad, "ExposureTime", &fv),
            VESK_STA_SetFloatValue(bad, "ExposureTime", 100),
            VESK_STA_GetEnumValue(bad, "PixelFormat", &ev),
            VESK_STA_SetEnumValue(bad, "PixelFormat", VESK_PIXEL_ABC32),
            VESK_STA_GetBoolValue(bad, "ReverseX", &b),
            VESK_STA_SetBoolValue(bad, "ReverseX", true),
            VESK_STA_SetCommandValue(bad, "TimestampLatch"),
            VESK_STA_ReadAddressMem(bad, buf, 0x100, 4),
            VESK_STA_WriteAddressMem(bad, buf, 0x123456, 4),
            VESK_STA_FileAccessRead(bad, &fa),
            VESK_STA_FileAccessWrite(bad, &fa),
            VESK_STA_Start(bad),
            VESK_STA_Stop(bad),
            VESK_STA_SetGvcpTimeout(bad, 500),
            VESK_STA_GetGvcpTimeout(bad, &u),
            VESK_STA_GetDeviceInfo(bad, &info),
            VESK_STA_XML_GetNodeAccessMode(bad, "Width", &mode),
            VESK_STA_GetCameraXML(bad, buf, sizeof buf, &u),
        };
        for (int st : statuses)
            EXPECT_EQ(st, VESK_ST_BAD_HANDLE);
    }
    // Opening reports an unknown serial and a null one as a bad parameter, since no handle is
    // involved yet.
    EXPECT_EQ(VeskStereoSim_Open("NoSuchSerial", &closed), VESK_ST_BAD_PARAMETER);
    EXPECT_EQ(VeskStereoSim_Open(nullptr, &closed), VESK_ST_BAD_PARAMETER);
}

} // namespace
