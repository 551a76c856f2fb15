/*
 * Checks the camera SDK's C interface against simulated cameras: the statuses it answers with, the
 * record fields it fills and the node values that remain afterwards. A test finds a record or
 * takes a handle through the fixture and calls the SDK on it. Tests that need other cameras write
 * a configuration into a temporary directory and load it before they open anything from it. The
 * cameras' user names and refused feature entries are looked up by serial number, apart from any
 * handle, so the order of steps inside a test matters. ASSERT guards what later lines depend on,
 * while EXPECT lets the test go on.
 */
#include <atomic>
#include <cfloat>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "SdkFixture.h"
#include "TempDataRoot.h"

#include <QDir>
#include <QStringList>

using DeviceTest = SdkFixture;

TEST_F(DeviceTest, EnumeratesEachTransportWithItsRecordFields)
{
    struct Case {
        unsigned type;
        std::set<std::string> serials;
    };
    // Type 0 stands for no filter, so its set is the union of the rows above it: four GigE
    // cameras, one USB3, one Camera Link and none for 1394, six in all. The CoaXPress camera
    // VKCX0007 is in no row, because it is reached through the GenTL producer.
    const Case cases[] = {
        { VESK_TL_GIGE, { "VKGM0001", "VKGC0002", "VKTH0005", "VKGJ0006" } },
        { VESK_TL_USB3, { "VKUC0003" } },
        { VESK_TL_CAMERALINK, { "VKCL0004" } },
        { VESK_TL_1394, {} },
        { 0, { "VKGM0001", "VKGC0002", "VKUC0003", "VKCL0004", "VKTH0005", "VKGJ0006" } },
    };
    for (const Case& c : cases) {
        VESK_CC_DEVICE_INFO_LIST list {};
        ASSERT_EQ(VESK_CC_EnumDevices(c.type, &list), VESK_OK);
        // A set, because the order of enumeration is not part of what is checked.
        std::set<std::string> got;
        for (uint32_t i = 0; i < list.nDeviceNum; ++i) {
            got.insert(serialOf(*list.pDeviceInfo[i]));
            // With type 0 the records carry different transports, so there is no single value to
            // compare with.
            if (c.type) {
                EXPECT_EQ(list.pDeviceInfo[i]->nTLayerType, c.type);
            }
        }
        EXPECT_EQ(got, c.serials) << "type " << c.type;
    }
    // A null list has to be answered with a status instead of being written through.
    EXPECT_EQ(VESK_CC_EnumDevices(16, nullptr), VESK_ST_BAD_PARAMETER);

    VESK_CC_DEVICE_INFO r {};
    ASSERT_TRUE(findDevice("VKGM0001", &r));
    const VESK_CC_GIGE_INFO& g = r.SpecialInfo.stGigEInfo;
    EXPECT_EQ(g.nIpAddress, 0xC0A80A0Bu); // 192.168.10.11, first octet high
    EXPECT_EQ(g.nSubnetMask, 0xFFFFFF00u);
    EXPECT_EQ(g.nGateway, 0xC0A80A01u);
    EXPECT_EQ(g.nHostInterfaceIp, 0xC0A80A02u);
    EXPECT_STREQ(g.chModelName, "VK-GM2448");
    EXPECT_STREQ(g.chUserDefinedName, "LineA-Top");
    // The six bytes of the MAC address are split two and four: 00:1c:2d:10:00:01 gives 0x001C in
    // the high part and 0x2d100001 in the low part.
    EXPECT_EQ(r.nMacHigh, 0x001Cu);
    EXPECT_EQ(r.nMacLow, 0x2d100001u);
    // Reading at fixed byte offsets pins the layout of the record: a field that moves fails here,
    // although the accesses by name would still compile. The pointer refers to r itself, so after
    // the next findDevice fills r it shows the new camera's bytes, and the offsets that apply
    // depend on that camera's transport.
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(&r);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw + 196)), "VKGM0001");

    ASSERT_TRUE(findDevice("VKUC0003", &r));
    EXPECT_STREQ(reinterpret_cast<const char*>(raw + 172), "VK-UC1280");
    EXPECT_STREQ(r.SpecialInfo.stUsb3Info.chUserDefinedName, "Bench");
    ASSERT_TRUE(findDevice("VKCL0004", &r));
    EXPECT_STREQ(reinterpret_cast<const char*>(raw + 32), "VK-CL-Port0");
    EXPECT_STREQ(reinterpret_cast<const char*>(raw + 96), "VK-CL4096L");
}

// Walks from the producer to its interfaces and from an interface to its cameras, first through
// the interface record and then through an opened interface handle. Both ways must find the one
// camera behind interface 0.
TEST_F(DeviceTest, GenTLProducerListsInterfacesAndTheCoaXPressCamera)
{
    VESK_CC_GENTL_IF_INFO_LIST ifs {};
    ASSERT_EQ(VESK_CC_EnumInterfacesByGenTL(&ifs, producerPath().c_str()), VESK_OK);
    ASSERT_EQ(ifs.nInterfaceNum, 2u);
    EXPECT_STREQ(ifs.pIFInfo[0]->chInterfaceID, "VKCXP-IF0");
    EXPECT_STREQ(ifs.pIFInfo[0]->chTLType, "CXP");

    char text[64] = {};
    unsigned len = sizeof text;
    ASSERT_EQ(VESK_CC_GetInterfaceExtralInfo(ifs.pIFInfo[0], VESK_GENTL_IF_INFO_SERIAL, text, &len), VESK_OK);
    EXPECT_STREQ(text, "VKG0001-P0");
    // The length is the buffer's capacity on the way in and the size needed on the way out. It has
    // to be set again before the call, since the call above may have changed it; 3 is too small
    // for the model name, so the call fails but still reports the size.
    len = 3;
    EXPECT_EQ(VESK_CC_GetInterfaceExtralInfo(ifs.pIFInfo[0], VESK_GENTL_IF_INFO_MODEL, text, &len),
        VESK_ST_OUTPUT_BUFFER_SMALL);
    EXPECT_EQ(len, 8u); // "VK-CXP4" and its terminator

    VESK_CC_GENTL_DEV_INFO_LIST devs {};
    ASSERT_EQ(VESK_CC_EnumDevicesByGenTL(ifs.pIFInfo[0], &devs), VESK_OK);
    ASSERT_EQ(devs.nDeviceNum, 1u);
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(devs.pDeviceInfo[0]);
    EXPECT_STREQ(reinterpret_cast<const char*>(raw + 256), "CXP");
    EXPECT_STREQ(reinterpret_cast<const char*>(raw + 448), "VKCX0007");
    EXPECT_STREQ(reinterpret_cast<const char*>(raw + 0), "VKCXP-IF0");
    // The same list is used again, so the count of 1 from the first interface must be replaced by
    // 0. An interface without cameras is a success with an empty list, not an error.
    ASSERT_EQ(VESK_CC_EnumDevicesByGenTL(ifs.pIFInfo[1], &devs), VESK_OK);
    EXPECT_EQ(devs.nDeviceNum, 0u);

    // An opened interface is a handle with its own node map.
    void* hIf = nullptr;
    ASSERT_EQ(VESK_CC_OpenInterfaceByGenTL(&hIf, ifs.pIFInfo[0], ""), VESK_OK);
    // Starts as the opposite of the expected value, so that a call which reports success without
    // writing the result is noticed.
    bool enabled = false;
    EXPECT_EQ(VESK_CC_GetBoolValue(hIf, "CameraDeviceEnable", &enabled), VESK_OK);
    EXPECT_TRUE(enabled);
    ASSERT_EQ(VESK_CC_EnumDevicesByGenTLEx(hIf, &devs), VESK_OK);
    EXPECT_EQ(devs.nDeviceNum, 1u);
    VESK_CC_BOARD_TYPE board {};
    EXPECT_EQ(VESK_CC_GetBoardDeviceType(hIf, &board), VESK_OK);
    EXPECT_EQ(board.nCurValue, 1u);
    // Closing by the address of the slot is accepted too.
    EXPECT_EQ(VESK_CC_CloseInterfaceByGenTL(&hIf), VESK_OK);
    // The first close ended the interface, so a second one, this time by value, finds no open
    // handle.
    EXPECT_EQ(VESK_CC_CloseInterfaceByGenTL(hIf), VESK_ST_BAD_HANDLE);

    // Two kinds of failure are told apart: the .cti path with nothing behind it is a load error,
    // while the path with another ending is a wrong argument.
    EXPECT_EQ(VESK_CC_EnumInterfacesByGenTL(&ifs, "/nonexistent/x.cti"), VESK_ST_LIBRARY_LOAD);
    EXPECT_EQ(VESK_CC_EnumInterfacesByGenTL(&ifs, "/tmp/not-a-producer.txt"), VESK_ST_BAD_PARAMETER);
    EXPECT_NE(openGenTLCamera("VKCX0007"), nullptr);
}

// The model name is read from the node map of the opened camera and compared with a table keyed by
// serial number. Reading the serial back as well shows that the handle belongs to the camera asked
// for, not merely to one of the same model.
TEST_F(DeviceTest, EveryModelOpensAndNamesItself)
{
    const std::map<std::string, std::string> models = {
        { "VKGM0001", "VK-GM2448" },
        { "VKGC0002", "VK-GC1920" },
        { "VKUC0003", "VK-UC1280" },
        { "VKCL0004", "VK-CL4096L" },
        { "VKTH0005", "VK-TH640" },
        { "VKGJ0006", "VK-GJ2048" },
    };
    for (const auto& m : models) {
        void* h = open(m.first);
        ASSERT_NE(h, nullptr) << m.first;
        VESKCC_STRINGVALUE s {};
        ASSERT_EQ(VESK_CC_GetStringValue(h, "DeviceModelName", &s), VESK_OK);
        EXPECT_EQ(std::string(s.chCurValue), m.second);
        ASSERT_EQ(VESK_CC_GetStringValue(h, "DeviceSerialNumber", &s), VESK_OK);
        EXPECT_EQ(std::string(s.chCurValue), m.first);
        // This call answers with a positive number for yes, unlike the status calls around it.
        EXPECT_GT(VESK_CC_IsDriverWorking(h), 0);
    }
    void* cxp = openGenTLCamera("VKCX0007");
    ASSERT_NE(cxp, nullptr);
    VESKCC_STRINGVALUE s {};
    ASSERT_EQ(VESK_CC_GetStringValue(cxp, "DeviceModelName", &s), VESK_OK);
    EXPECT_STREQ(s.chCurValue, "VK-CXP5120");
}

// Two handles to one camera, a and b, take turns holding it. The refusals differ by cause: another
// handle's hold is an access error, while opening what is already open or closing what is already
// closed is a call-order error on the handle itself.
TEST_F(DeviceTest, OpeningFollowsAccessModes)
{
    VESK_CC_DEVICE_INFO r {};
    ASSERT_TRUE(findDevice("VKGM0001", &r));
    EXPECT_TRUE(VESK_CC_IsDeviceAccessible(&r, VESK_ACCESS_EXCLUSIVE));
    void* a = open("VKGM0001", VESK_ACCESS_EXCLUSIVE);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(VESK_CC_IsDeviceAccessible(&r, VESK_ACCESS_EXCLUSIVE));
    // Created but not opened, so b does not compete for the camera until the OpenDevice below.
    void* b = handleOf("VKGM0001");
    EXPECT_EQ(VESK_CC_OpenDevice(b, VESK_ACCESS_CONTROL, 0), VESK_ST_GIGE_ACCESS);
    EXPECT_EQ(VESK_CC_OpenDevice(a, VESK_ACCESS_CONTROL, 0), VESK_ST_CALL_ORDER);
    // The enumeration shows who holds it.
    ASSERT_TRUE(findDevice("VKGM0001", &r));
    EXPECT_EQ(r.SpecialInfo.stGigEInfo.nOccupyingHostIp, 0xC0A80A02u);
    EXPECT_EQ(VESK_CC_CloseDevice(a), VESK_OK);
    EXPECT_EQ(VESK_CC_CloseDevice(a), VESK_ST_CALL_ORDER);
    EXPECT_EQ(VESK_CC_OpenDevice(b, VESK_ACCESS_CONTROL, 0), VESK_OK);
    // At this point a is closed and b holds the camera. The answer is still the parameter error
    // and not the access error, so the mode is judged before the question of who holds the camera.
    EXPECT_EQ(VESK_CC_OpenDevice(a, 0, 0), VESK_ST_BAD_PARAMETER);

    // A device record that names no device gives no handle.
    VESK_CC_DEVICE_INFO none {};
    // A value other than null, so that the check below shows the failed call clearing the slot
    // rather than leaving it as it was.
    void* h = reinterpret_cast<void*>(1);
    EXPECT_EQ(VESK_CC_CreateHandle(&h, &none), VESK_ST_BAD_PARAMETER);
    EXPECT_EQ(h, nullptr);
    // The value was never handed out as a handle. A status can be returned here only if handles
    // are looked up before they are used as pointers.
    EXPECT_EQ(
        VESK_CC_OpenDevice(reinterpret_cast<void*>(0x1234), VESK_ACCESS_CONTROL, 0), VESK_ST_BAD_HANDLE);

    bool multicast = false;
    ASSERT_TRUE(findDevice("VKGC0002", &r));
    EXPECT_EQ(VESK_GIGE_GetMulticastStatus(&r, &multicast), VESK_OK);
    EXPECT_TRUE(multicast);
    EXPECT_TRUE(VESK_CC_IsDeviceAccessible(&r, VESK_ACCESS_MONITOR));
}

// Works through the node types on one open colour camera. Later parts build on earlier ones: the
// width set here feeds PayloadSize, and the pixel format stays at its first value until that size
// has been checked.
TEST_F(DeviceTest, NodesReadAndWriteWithRangesAndAccessModes)
{
    void* h = open("VKGC0002");
    ASSERT_NE(h, nullptr);
    VESKCC_INTVALUE_EX iv {};
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "Width", &iv), VESK_OK);
    EXPECT_EQ(iv.nCurValue, 1920);
    EXPECT_EQ(iv.nMax, 1920);
    EXPECT_EQ(iv.nMin, 8);
    EXPECT_EQ(iv.nInc, 8);
    // Allowed widths are 8 + n * 8 up to 1920. 1024 is 8 + 127 * 8 and is taken; 1025 lies between
    // two steps, and 4096 is a whole step but above the maximum.
    EXPECT_EQ(VESK_CC_SetIntValueEx(h, "Width", 1024), VESK_OK);
    EXPECT_EQ(VESK_CC_SetIntValueEx(h, "Width", 1025), VESK_ST_GC_RANGE); // off the increment
    EXPECT_EQ(VESK_CC_SetIntValueEx(h, "Width", 4096), VESK_ST_GC_RANGE);
    // Reading back after the two refusals shows that a refused write does not clamp or round the
    // value: it is still 1024.
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "Width", &iv), VESK_OK);
    EXPECT_EQ(iv.nCurValue, 1024);
    // PayloadSize follows through the node map's formula.
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "PayloadSize", &iv), VESK_OK);
    // One byte per pixel in BayerRG8, with the height untouched at 1200: 1024 * 1200 = 1228800. A
    // format with more bytes per pixel set before this line would change the result.
    EXPECT_EQ(iv.nCurValue, 1024 * 1200);

    VESKCC_FLOATVALUE fv {};
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "ExposureTime", 2500.0f), VESK_OK);
    ASSERT_EQ(VESK_CC_GetFloatValue(h, "ExposureTime", &fv), VESK_OK);
    EXPECT_FLOAT_EQ(fv.fCurValue, 2500.0f);
    EXPECT_FLOAT_EQ(fv.fMin, 15.0f);
    EXPECT_EQ(VESK_CC_SetFloatValue(h, "Gain", 99.0f), VESK_ST_GC_RANGE);

    VESKCC_ENUMVALUE ev {};
    ASSERT_EQ(VESK_CC_GetEnumValue(h, "PixelFormat", &ev), VESK_OK);
    EXPECT_EQ(ev.nCurValue, VESK_PIXEL_BayerRG8);
    EXPECT_EQ(ev.nSupportedNum, 15u);
    EXPECT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", VESK_PIXEL_RGB8_Packed), VESK_OK);
    // Mono16 is a valid pixel format constant but not one that this camera accepts, and such an
    // entry counts as out of range.
    EXPECT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", VESK_PIXEL_Mono16), VESK_ST_GC_RANGE);

    // Starts as true, so that the false expected next must have come from the call.
    bool on = true;
    ASSERT_EQ(VESK_CC_GetBoolValue(h, "LUTEnable", &on), VESK_OK);
    EXPECT_FALSE(on);
    EXPECT_EQ(VESK_CC_SetBoolValue(h, "LUTEnable", true), VESK_OK);
    ASSERT_EQ(VESK_CC_GetBoolValue(h, "LUTEnable", &on), VESK_OK);
    EXPECT_TRUE(on);

    EXPECT_EQ(VESK_CC_SetStringValue(h, "DeviceUserID", "Cam-7"), VESK_OK);
    VESKCC_STRINGVALUE sv {};
    ASSERT_EQ(VESK_CC_GetStringValue(h, "DeviceUserID", &sv), VESK_OK);
    EXPECT_STREQ(sv.chCurValue, "Cam-7");
    EXPECT_EQ(sv.nMaxLength, 16);
    // The text is 17 characters long, one more than the 16 reported in nMaxLength. It is refused
    // whole and not cut to fit.
    EXPECT_EQ(VESK_CC_SetStringValue(h, "DeviceUserID", "seventeen-chars!!"), VESK_ST_GC_RANGE);
    EXPECT_EQ(VESK_CC_SetCommandValue(h, "TriggerSoftware"), VESK_OK);

    // Tables behind a selector or index: one value per entry, neutral at start.
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "LUTIndex", 700), VESK_OK);
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "LUTValue", &iv), VESK_OK);
    EXPECT_EQ(iv.nCurValue, 700);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "LUTValue", 3000), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "LUTIndex", 701), VESK_OK);
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "LUTValue", &iv), VESK_OK);
    EXPECT_EQ(iv.nCurValue, 701);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "LUTIndex", 700), VESK_OK);
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "LUTValue", &iv), VESK_OK);
    EXPECT_EQ(iv.nCurValue, 3000);
    // The nine entries form a 3 by 3 matrix stored row by row. Entries 0, 4 and 8, those divisible
    // by 4, are its diagonal and hold 1, the others hold 0, which makes it the identity.
    for (unsigned entry = 0; entry < 9; ++entry) {
        ASSERT_EQ(VESK_CC_SetEnumValue(h, "ColorTransformationValueSelector", entry), VESK_OK);
        ASSERT_EQ(VESK_CC_GetFloatValue(h, "ColorTransformationValue", &fv), VESK_OK);
        EXPECT_FLOAT_EQ(fv.fCurValue, entry % 4 == 0 ? 1.0f : 0.0f) << entry;
    }
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "BalanceRatioSelector", 1), VESK_OK);
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "BalanceRatio", &iv), VESK_OK);
    EXPECT_EQ(iv.nCurValue, 1024);

    // Wrong kinds, unknown names, read-only and write-only nodes.
    EXPECT_EQ(VESK_CC_GetIntValueEx(h, "PixelFormat", &iv), VESK_ST_GC_PROPERTY);
    EXPECT_EQ(VESK_CC_GetFloatValue(h, "Width", &fv), VESK_ST_GC_PROPERTY);
    EXPECT_EQ(VESK_CC_GetIntValueEx(h, "NoSuchFeature", &iv), VESK_ST_GC_PARAMETER);
    EXPECT_EQ(VESK_CC_SetIntValueEx(h, "SensorWidth", 100), VESK_ST_GC_ACCESS);
    EXPECT_EQ(VESK_CC_SetStringValue(h, "DeviceModelName", "x"), VESK_ST_GC_ACCESS);
    EXPECT_EQ(VESK_CC_GetIntValueEx(h, "ActionDeviceKey", &iv), VESK_ST_GC_ACCESS);
    EXPECT_EQ(VESK_CC_SetIntValueEx(h, "ActionDeviceKey", 7), VESK_OK);

    // PayloadSize is computed and therefore read-only. A command such as TriggerSoftware is
    // write-only, as it can be executed but has no value to read.
    const std::pair<const char*, VESK_XML_AccessMode> modes[] = {
        { "Width", VESK_AM_RW },
        { "DeviceModelName", VESK_AM_RO },
        { "ActionDeviceKey", VESK_AM_WO },
        { "TriggerSoftware", VESK_AM_WO },
        { "PayloadSize", VESK_AM_RO },
        { "DictionaryURL", VESK_AM_RO },
    };
    for (const auto& m : modes) {
        VESK_XML_AccessMode mode = VESK_AM_Undefined;
        ASSERT_EQ(VESK_XML_GetNodeAccessMode(h, m.first, &mode), VESK_OK) << m.first;
        EXPECT_EQ(mode, m.second) << m.first;
    }
    VESK_XML_AccessMode mode;
    EXPECT_EQ(VESK_XML_GetNodeAccessMode(h, "NoSuchFeature", &mode), VESK_ST_GC_PARAMETER);

    // Not opened: node access is refused.
    void* closed = handleOf("VKUC0003");
    EXPECT_EQ(VESK_CC_GetIntValueEx(closed, "Width", &iv), VESK_ST_CALL_ORDER);
}

// Reads the description in two steps and looks for text that belongs to this camera, so a generic
// or empty description would not pass.
TEST_F(DeviceTest, GenICamXmlIsTheOneTheNodeMapRuns)
{
    void* h = open("VKGM0001");
    ASSERT_NE(h, nullptr);
    unsigned length = 0;
    // A null buffer of size 0 is the way to ask for the size: the call fails as too small but
    // fills in the length, which the vector below is sized by.
    EXPECT_EQ(VESK_XML_GetGenICamXML(h, nullptr, 0, &length), VESK_ST_OUTPUT_BUFFER_SMALL);
    ASSERT_GT(length, 1000u);
    std::vector<unsigned char> xml(length);
    ASSERT_EQ(VESK_XML_GetGenICamXML(h, xml.data(), length, &length), VESK_OK);
    // Built from the range and not from a pointer, so it does not depend on a terminating zero in
    // the buffer.
    std::string text(xml.begin(), xml.end());
    EXPECT_NE(text.find("ModelName=\"VK-GM2448\""), std::string::npos);
    EXPECT_NE(text.find("<Enumeration Name=\"PixelFormat\""), std::string::npos);
}

TEST_F(DeviceTest, FeatureFileRoundTrip)
{
    TempDataRoot root;
    std::string path = root.path().toStdString() + "/features.txt";
    void* h = open("VKGC0002");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 800), VESK_OK);
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", VESK_PIXEL_BGR8_Packed), VESK_OK);
    ASSERT_EQ(VESK_CC_FeatureSave(h, path.c_str()), VESK_OK);
    // Both values are moved away from what was saved. Without this a load that did nothing would
    // pass, since the camera would still hold 800 and BGR8.
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 1920), VESK_OK);
    ASSERT_EQ(VESK_CC_SetEnumValue(h, "PixelFormat", VESK_PIXEL_BayerRG8), VESK_OK);
    ASSERT_EQ(VESK_CC_FeatureLoad(h, path.c_str()), VESK_OK);
    VESKCC_INTVALUE_EX iv {};
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "Width", &iv), VESK_OK);
    EXPECT_EQ(iv.nCurValue, 800);
    VESKCC_ENUMVALUE ev {};
    ASSERT_EQ(VESK_CC_GetEnumValue(h, "PixelFormat", &ev), VESK_OK);
    EXPECT_EQ(ev.nCurValue, VESK_PIXEL_BGR8_Packed);
    // Another model's file is refused.
    void* other = open("VKUC0003");
    // The file names its model, and this handle is a camera of a different one, so the answer is
    // the version error even though both cameras have features such as Width.
    EXPECT_EQ(VESK_CC_FeatureLoad(other, path.c_str()), VESK_ST_VERSION);
}

namespace {

// Binary mode keeps line ends and zero bytes as they are in the file. A file that cannot be opened
// gives an empty string.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file, which the tests need because they write one path several times with
// contents of different length. The stream closes on return, so the bytes are in the file before
// the SDK opens it.
void writeText(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// What a load is judged by: the values it could have changed.
struct Held {
    // -1 marks a value that could not be read.
    int64_t width = -1, height = -1;
    float gain = -1, exposure = -1;
    // Exact comparison of floats is intended: both sides are readings of the same nodes with no
    // arithmetic between them, so an unchanged value compares equal bit for bit.
    bool operator==(const Held& o) const
    {
        return width == o.width && height == o.height && gain == o.gain && exposure == o.exposure;
    }
};

// Reads the four values one by one and keeps going when one of them fails, so the result can be
// compared even for a camera that lacks a node.
Held heldBy(void* h)
{
    Held held;
    VESKCC_INTVALUE_EX iv {};
    if (VESK_CC_GetIntValueEx(h, "Width", &iv) == VESK_OK)
        held.width = iv.nCurValue;
    if (VESK_CC_GetIntValueEx(h, "Height", &iv) == VESK_OK)
        held.height = iv.nCurValue;
    VESKCC_FLOATVALUE fv {};
    if (VESK_CC_GetFloatValue(h, "Gain", &fv) == VESK_OK)
        held.gain = fv.fCurValue;
    if (VESK_CC_GetFloatValue(h, "ExposureTime", &fv) == VESK_OK)
        held.exposure = fv.fCurValue;
    return held;
}

// Returns the refused entries of the last load as node name and status, in the order of the file.
// It is a vector and not a map because one node can be refused twice in a load, as GainRaw is
// below. The list is kept by serial number, so no handle is needed.
std::vector<std::pair<std::string, int>> refusalsOf(const char* serial)
{
    std::vector<std::pair<std::string, int>> out;
    for (uint32_t i = 0; i < VeskSim_FeatureLoadRefusalCount(serial); ++i) {
        VESKSIM_NODE_WRITE w {};
        if (VeskSim_FeatureLoadRefusal(serial, i, &w) == VESK_OK)
            out.emplace_back(w.strNode, w.nStatus);
    }
    return out;
}

} // namespace

// What a camera saves it takes back whole, every camera of the set.
TEST_F(DeviceTest, EveryCameraLoadsTheFeatureFileItSaved)
{
    TempDataRoot root;
    // Each camera gets a file of its own, named after its serial number, so that no camera is
    // given the file saved by the one before it.
    for (const char* serial : { "VKGM0001", "VKGC0002", "VKUC0003", "VKCL0004", "VKTH0005", "VKGJ0006" }) {
        SCOPED_TRACE(serial);
        const std::string path = root.path().toStdString() + "/" + serial + ".ubx";
        void* h = open(serial);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(VESK_CC_FeatureSave(h, path.c_str()), VESK_OK);
        EXPECT_EQ(VESK_CC_FeatureLoad(h, path.c_str()), VESK_OK);
        // The text after the check is evaluated only when the check fails, that is, when there is
        // at least one refusal, so front() has an element to read.
        EXPECT_TRUE(refusalsOf(serial).empty()) << refusalsOf(serial).front().first;
    }
}

// A file that is not a whole feature file of this camera's model is refused
// before anything reaches the camera.
TEST_F(DeviceTest, AFeatureFileThatIsNotWholeIsRefusedAndChangesNothing)
{
    TempDataRoot root;
    const std::string dir = root.path().toStdString();
    void* h = open("VKGM0001");
    ASSERT_NE(h, nullptr);
    const std::string saved = dir + "/saved.ubx";
    // A height chosen here gives the saved file a line that can be searched for, which is where
    // the cut case below is made.
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Height", 480), VESK_OK);
    ASSERT_EQ(VESK_CC_FeatureSave(h, saved.c_str()), VESK_OK);
    const std::string whole = readText(saved);
    // The search includes the line ends on both sides, so it finds the whole entry and not part of
    // a longer name or number. The position is that of the line end before it.
    const size_t height = whole.find("\nHeight=480\n");
    ASSERT_NE(height, std::string::npos);
    // A file with an entry the camera would take, so that a partial load shows.
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Height", 600), VESK_OK);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "Gain", 3.0f), VESK_OK);
    const std::string good = "# Vesk camera features\nModel=VK-GM2448\nGain=5\n";

    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(100);
    std::string noise(512, '\0');
    for (char& c : noise)
        c = char(random());
    // The cut keeps 9 bytes from the found position: the line end and "Height=4". That looks like
    // a good entry with the value 4, and only the absent line end shows that the file was cut. The
    // control character case is written as two literals because in one literal the b would be
    // taken as a further digit of the hexadecimal escape.
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    } const cases[] = {
        { "random bytes", noise, VESK_ST_BAD_PARAMETER },
        { "empty", "", VESK_ST_BAD_PARAMETER },
        { "cut inside a line", whole.substr(0, height + 9), VESK_ST_BAD_PARAMETER },
        { "cut after the model line's name", "Model", VESK_ST_BAD_PARAMETER },
        { "no model line", "Gain=5\n", VESK_ST_BAD_PARAMETER },
        { "a feature before the model line", "Gain=5\nModel=VK-GM2448\n", VESK_ST_BAD_PARAMETER },
        { "two model lines", good + "Model=VK-GM2448\n", VESK_ST_BAD_PARAMETER },
        { "a line without a value", good + "Gain\n", VESK_ST_BAD_PARAMETER },
        { "a name no node can have", good + "Ga in=5\n", VESK_ST_BAD_PARAMETER },
        { "a control character",
            good
                + "DeviceUserID=a\x01"
                  "b\n",
            VESK_ST_BAD_PARAMETER },
        { "another model's file", "Model=VK-UC1280\nGain=5\n", VESK_ST_VERSION },
        { "random bytes after the model line", "Model=VK-GM2448\n" + noise, VESK_ST_BAD_PARAMETER },
    };
    // A load before that refused a value: a file refused whole leaves no
    // refusal of its own.
    writeText(dir + "/partial.ubx", "Model=VK-GM2448\nGain=99999\n");
    ASSERT_EQ(VESK_CC_FeatureLoad(h, (dir + "/partial.ubx").c_str()), VESK_ST_GC_RANGE);
    ASSERT_EQ(refusalsOf("VKGM0001").size(), 1u);
    // Taken after the partial load, which left the gain at 3. The cases that contain Gain=5, and
    // the cut file with its other height, would show up as a difference if they were applied even
    // in part.
    const Held before = heldBy(h);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/case.ubx";
        writeText(path, c.bytes);
        EXPECT_EQ(VESK_CC_FeatureLoad(h, path.c_str()), c.status);
        EXPECT_TRUE(heldBy(h) == before);
        EXPECT_TRUE(refusalsOf("VKGM0001").empty());
    }

    // Line ends with a carriage return, comments and blank lines, and
    // whatever follows a zero byte (the SDK's own trailer), are a file.
    const std::string path = dir + "/crlf.ubx";
    // The length is passed because construction from the bare literal would stop at the zero byte.
    // The first 48 bytes are the file proper; the zero byte and "Gain=9" follow. If the part after
    // the zero were read as well, the gain would not end at 5.
    writeText(path, std::string("# written elsewhere\r\n\r\nModel=VK-GM2448\r\nGain=5\r\n\0Gain=9\n", 55));
    EXPECT_EQ(VESK_CC_FeatureLoad(h, path.c_str()), VESK_OK);
    EXPECT_FLOAT_EQ(heldBy(h).gain, 5.0f);
}

// Each value goes through the node map as a client's write does: what the
// node does not take never reaches the device, the rest is set, and the
// load fails with the first refusal's status and names every refusal.
TEST_F(DeviceTest, AFeatureFileSetsWhatTheNodesTakeAndNamesWhatTheyRefuse)
{
    TempDataRoot root;
    const std::string path = root.path().toStdString() + "/values.ubx";
    void* h = open("VKGM0001");
    ASSERT_NE(h, nullptr);
    // Known values to start from, so that the checks after the load can tell a refused entry from
    // one that was applied.
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "Gain", 3.0f), VESK_OK);
    ASSERT_EQ(VESK_CC_SetFloatValue(h, "ExposureTime", 5000.0f), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "GainRaw", 7), VESK_OK);
    // Good and bad entries are mixed, with Height last, so the test also shows that a refusal does
    // not end the load. "12x" begins with a usable number, and GainRaw must still stay at 7: a
    // value is converted whole or not at all.
    writeText(path,
        "Model=VK-GM2448\n"
        "OffsetX=16\n"
        "Gain=99999\n"
        "ExposureTime=-5\n"
        "Width=800\n"
        "GainRaw=abc\n"
        "GainRaw=12x\n"
        "PayloadSize=1\n"
        "NoSuchFeature=1\n"
        "PixelFormat=NoSuchFormat\n"
        "ReverseX=2\n"
        "Height=480\n");
    // The three writes above came from a client and were made before the load. Clearing the log
    // here makes the count of 0 below speak about the load alone.
    VeskSim_ClearNodeWrites("VKGM0001");
    // The status is that of the first refusal, Gain, although conversion, access and parameter
    // errors follow it.
    EXPECT_EQ(VESK_CC_FeatureLoad(h, path.c_str()), VESK_ST_GC_RANGE);

    const Held held = heldBy(h);
    EXPECT_EQ(held.width, 800);
    EXPECT_EQ(held.height, 480);
    EXPECT_FLOAT_EQ(held.gain, 3.0f);
    EXPECT_FLOAT_EQ(held.exposure, 5000.0f);
    VESKCC_INTVALUE_EX iv {};
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "OffsetX", &iv), VESK_OK);
    EXPECT_EQ(iv.nCurValue, 16);
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "GainRaw", &iv), VESK_OK);
    EXPECT_EQ(iv.nCurValue, 7);
    // In file order, with both GainRaw lines. A text that is not a number, or a boolean that is 2,
    // fails in conversion. A number outside the bounds and an unknown enumeration entry both count
    // as range errors.
    const std::vector<std::pair<std::string, int>> expected = {
        { "Gain", VESK_ST_GC_RANGE },
        { "ExposureTime", VESK_ST_GC_RANGE },
        { "GainRaw", VESK_ST_GC_CONVERSION },
        { "GainRaw", VESK_ST_GC_CONVERSION },
        { "PayloadSize", VESK_ST_GC_ACCESS },
        { "NoSuchFeature", VESK_ST_GC_PARAMETER },
        { "PixelFormat", VESK_ST_GC_RANGE },
        { "ReverseX", VESK_ST_GC_CONVERSION },
    };
    EXPECT_EQ(refusalsOf("VKGM0001"), expected);
    // The device's own writes are not a client's.
    EXPECT_EQ(VeskSim_NodeWriteCount("VKGM0001"), 0u);

    // A load that sets everything leaves no refusal behind.
    writeText(path, "Model=VK-GM2448\nGain=4\n");
    EXPECT_EQ(VESK_CC_FeatureLoad(h, path.c_str()), VESK_OK);
    EXPECT_TRUE(refusalsOf("VKGM0001").empty());
}

// A description written here, not one of the shipped models.
TEST_F(DeviceTest, LoadsAForeignGenICamXml)
{
    TempDataRoot root;
    std::string dir = root.path().toStdString();
    {
        std::ofstream xml(dir + "/foreign.xml");
        // Counter runs from 0 to 100 in steps of 5 and lives in a four-byte register at 0x2000.
        // Doubled is computed from it, and Mode keeps its value in ModeVal, a node without a
        // register. The checks below depend on these numbers.
        xml << R"(<?xml version="1.0" encoding="utf-8"?>
<RegisterDescription ModelName="Foreign" VendorName="Elsewhere" StandardNameSpace="None"
 SchemaMajorVersion="1" SchemaMinorVersion="1" SchemaSubMinorVersion="0" MajorVersion="1" MinorVersion="0"
 SubMinorVersion="0" ProductGuid="11111111-2222-3333-4444-555555555555"
 VersionGuid="11111111-2222-3333-4444-666666666666" xmlns="http://www.genicam.org/GenApi/Version_1_1">
 <Category Name="Root"><pFeature>Counter</pFeature><pFeature>Doubled</pFeature><pFeature>Mode</pFeature></Category>
 <IntReg Name="CounterReg"><Address>0x2000</Address><Length>4</Length><AccessMode>RW</AccessMode>
  <pPort>Device</pPort><Sign>Unsigned</Sign><Endianess>BigEndian</Endianess></IntReg>
 <Integer Name="Counter"><pValue>CounterReg</pValue><Min>0</Min><Max>100</Max><Inc>5</Inc></Integer>
 <IntSwissKnife Name="Doubled"><pVariable Name="C">Counter</pVariable><Formula>C * 2</Formula></IntSwissKnife>
 <Enumeration Name="Mode"><EnumEntry Name="Slow"><Value>3</Value></EnumEntry>
  <EnumEntry Name="Fast"><Value>9</Value></EnumEntry><pValue>ModeVal</pValue></Enumeration>
 <Integer Name="ModeVal"><Value>3</Value></Integer>
 <Port Name="Device"/>
</RegisterDescription>
)";
    }
    {
        std::ofstream ini(dir + "/foreign.ini");
        // The description is named without a directory; such a path is taken relative to the
        // configuration file, so both files are written side by side.
        ini << "[Device.FX01]\nTransport=USB3\nModel=Foreign\nXML=foreign.xml\n";
    }
    ASSERT_EQ(VeskSim_LoadConfig((dir + "/foreign.ini").c_str()), VESK_OK);
    void* h = open("FX01");
    ASSERT_NE(h, nullptr);
    // 35 is 7 steps of 5 and is taken. 36 is inside 0 to 100 but between two steps, so it is
    // refused and Doubled is computed from 35: 35 * 2 = 70.
    EXPECT_EQ(VESK_CC_SetIntValueEx(h, "Counter", 35), VESK_OK);
    EXPECT_EQ(VESK_CC_SetIntValueEx(h, "Counter", 36), VESK_ST_GC_RANGE);
    VESKCC_INTVALUE_EX iv {};
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "Doubled", &iv), VESK_OK);
    EXPECT_EQ(iv.nCurValue, 70);
    // The register holds the value big-endian, as the description says.
    unsigned char reg[4] = {};
    ASSERT_EQ(VESK_CC_ReadMemory(h, reg, 0x2000, 4), VESK_OK);
    // 35 is 0x23, so the four bytes are 00 00 00 23 and the value sits in the last one. In
    // little-endian order it would be in reg[0].
    EXPECT_EQ(reg[3], 35);
    VESKCC_ENUMVALUE ev {};
    ASSERT_EQ(VESK_CC_GetEnumValue(h, "Mode", &ev), VESK_OK);
    // An enumeration reports the value declared in its entry, not the position: Slow is the first
    // entry and reads as 3. That is also why Fast is set with 9.
    EXPECT_EQ(ev.nCurValue, 3u);
    EXPECT_EQ(ev.nSupportedNum, 2u);
    EXPECT_EQ(VESK_CC_SetEnumValue(h, "Mode", 9), VESK_OK);
    VESK_XML_AccessMode mode;
    ASSERT_EQ(VESK_XML_GetNodeAccessMode(h, "Doubled", &mode), VESK_OK);
    // Doubled has a formula for reading and nothing that would turn a written value back into
    // Counter, so it is read-only.
    EXPECT_EQ(mode, VESK_AM_RO);
}

// Floats whose description gives no bounds: the range is the one a float
// holds, and any float is taken.
TEST_F(DeviceTest, FloatsWithoutBoundsSpanTheFloatRange)
{
    TempDataRoot root;
    const std::string dir = root.path().toStdString();
    {
        std::ofstream ini(dir + "/floats.ini");
        // The data directory macro is joined to the neighbouring literals by the compiler, so it
        // has to be a string literal itself.
        ini << "[Device.FXFL01]\nTransport=USB3\nModel=Floats\nXML=" TARVO_TEST_DATA_DIR
               "/feature_tree/unbounded_float.xml\n"
               "[Device.FXFL02]\nTransport=USB3\nModel=Computed\nXML=" TARVO_TEST_DATA_DIR
               "/feature_tree/computed_nodes.xml\n";
    }
    ASSERT_EQ(VeskSim_LoadConfig((dir + "/floats.ini").c_str()), VESK_OK);
    struct Case {
        const char* serial;
        const char* feature;
        float min, max;
        float write; // NAN: read-only
        int writeStatus;
    };
    // The lower bound is -FLT_MAX, since FLT_MIN is the smallest positive normal float and not the
    // most negative one. Bounded is the counterpart with real limits: 10 lies outside -5 to 5 and
    // is refused. AspectRatio shows that a computed node can have the full range and still refuse
    // a write.
    const Case cases[] = {
        { "FXFL01", "Offset", -FLT_MAX, FLT_MAX, 10.0f, VESK_OK },
        { "FXFL01", "Scale", -FLT_MAX, FLT_MAX, -3.0e38f, VESK_OK },
        { "FXFL01", "Bounded", -5.0f, 5.0f, 10.0f, VESK_ST_GC_RANGE },
        { "FXFL02", "Level", -FLT_MAX, FLT_MAX, 1.0e20f, VESK_OK },
        { "FXFL02", "AspectRatio", -FLT_MAX, FLT_MAX, 2.0f, VESK_ST_GC_ACCESS },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feature);
        void* h = open(c.serial);
        ASSERT_NE(h, nullptr);
        VESKCC_FLOATVALUE before {};
        ASSERT_EQ(VESK_CC_GetFloatValue(h, c.feature, &before), VESK_OK);
        EXPECT_EQ(before.fMin, c.min);
        EXPECT_EQ(before.fMax, c.max);
        EXPECT_EQ(VESK_CC_SetFloatValue(h, c.feature, c.write), c.writeStatus);
        VESKCC_FLOATVALUE after {};
        ASSERT_EQ(VESK_CC_GetFloatValue(h, c.feature, &after), VESK_OK);
        // After a refused write the value must equal the one read before it, whatever that was, so
        // the table needs no starting values.
        EXPECT_EQ(after.fCurValue, c.writeStatus == VESK_OK ? c.write : before.fCurValue);
        // Several rows use the same camera and each opens it anew, so it is let go before the next
        // row.
        VESK_CC_CloseDevice(h);
    }
}

// A program offers the LUT where a camera has "LUTEnable": every model that
// has it has the whole table (selector, index and values), the others none.
TEST_F(DeviceTest, EveryModelHasItsWholeLUTOrNone)
{
    TempDataRoot root;
    const std::string dir = root.path().toStdString();
    const QString models = QStringLiteral(TARVO_SIM_DIR "/models");
    // A GenTL interface's description, not a camera's.
    QStringList files = QDir(models).entryList({ QStringLiteral("*.xml") }, QDir::Files, QDir::Name);
    // Its nodes describe an interface, and it would be counted below as a camera model without a
    // LUT.
    files.removeAll(QStringLiteral("gentl_interface.xml"));
    // Guards against a wrong or nearly empty directory, where the loop would check next to
    // nothing.
    ASSERT_GE(files.size(), 10);
    {
        std::ofstream ini(dir + "/models.ini");
        // Index i gives the serial number, the MAC address and the IP address, which keeps them
        // distinct: for i = 9 they are LUT09, an address ending in 0a, and 10.3.0.10. The serial
        // number is also how the second loop finds the camera that belongs to files[i].
        for (int i = 0; i < files.size(); ++i) {
            // The buffer holds only the part of fixed form. The path is streamed after it, so a
            // long directory name cannot be cut off by the buffer's size.
            char section[160];
            std::snprintf(section, sizeof section,
                "[Device.LUT%02d]\nTransport=GigE\nMAC=00:1c:2d:30:00:%02x\nIP=10.3.0.%d\nXML=", i, i + 1,
                i + 1);
            ini << section << (models + QLatin1Char('/') + files[i]).toStdString() << "\n";
        }
    }
    ASSERT_EQ(VeskSim_LoadConfig((dir + "/models.ini").c_str()), VESK_OK);

    std::set<std::string> withLut;
    for (int i = 0; i < files.size(); ++i) {
        const std::string model = files[i].toStdString();
        char serial[16];
        std::snprintf(serial, sizeof serial, "LUT%02d", i);
        void* h = open(serial);
        ASSERT_NE(h, nullptr) << model;
        bool on = false;
        VESKCC_ENUMVALUE selector {};
        VESKCC_INTVALUE_EX index {}, value {};
        // Counts how many of the four nodes can be read. 0 and 4 are the two accepted answers; 1
        // to 3 would mean that a program which finds LUTEnable could still fail on the rest of the
        // table.
        const int present = int(VESK_CC_GetBoolValue(h, "LUTEnable", &on) == VESK_OK)
            + int(VESK_CC_GetEnumValue(h, "LUTSelector", &selector) == VESK_OK)
            + int(VESK_CC_GetIntValueEx(h, "LUTIndex", &index) == VESK_OK)
            + int(VESK_CC_GetIntValueEx(h, "LUTValue", &value) == VESK_OK);
        EXPECT_TRUE(present == 0 || present == 4) << model << " has " << present << " of the 4 LUT nodes";
        if (present != 4)
            continue;
        withLut.insert(model);
        // The last entry takes the largest value and gives it back.
        EXPECT_GE(index.nMax, 1) << model;
        EXPECT_GE(value.nMax, 1) << model;
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "LUTIndex", index.nMax), VESK_OK) << model;
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "LUTValue", value.nMax), VESK_OK) << model;
        // The index is moved to 0 and back before reading. Without that detour the value read
        // could be the one last written and not the one stored for this index.
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "LUTIndex", 0), VESK_OK) << model;
        ASSERT_EQ(VESK_CC_SetIntValueEx(h, "LUTIndex", index.nMax), VESK_OK) << model;
        VESKCC_INTVALUE_EX last {};
        ASSERT_EQ(VESK_CC_GetIntValueEx(h, "LUTValue", &last), VESK_OK) << model;
        EXPECT_EQ(last.nCurValue, value.nMax) << model;
    }
    // The list pins which models have the table. A model that lost all four nodes would pass the
    // check in the loop and be noticed here.
    EXPECT_EQ(withLut,
        (std::set<std::string> {
            "gige_colour.xml", "gige_mono.xml", "usb_colour.xml", "usb_colour_lut1024.xml" }));
}

// A node map as a camera writes it: read-only declared on the feature, on
// its register or two steps down its value's chain is read-only, and a
// write is refused with the access error, leaving the value as it was; a
// float with an increment takes its steps only, as an integer does.
TEST_F(DeviceTest, DeclaredAccessModesAndFloatIncrementsHold)
{
    TempDataRoot root;
    const std::string dir = root.path().toStdString();
    {
        std::ofstream ini(dir + "/maps.ini");
        ini << "[Device.FXNM01]\nTransport=USB3\nModel=HO-Fake\nXML=" TARVO_TEST_DATA_DIR
               "/feature_tree/camera_node_maps.xml\n";
    }
    ASSERT_EQ(VeskSim_LoadConfig((dir + "/maps.ini").c_str()), VESK_OK);
    void* h = open("FXNM01");
    ASSERT_NE(h, nullptr);

    struct AccessCase {
        const char* node;
        VESK_XML_AccessMode mode;
    };
    // The four integer rows cover a writable node and the places where read-only can be declared.
    // The two float rows, Gamma and BlackLevel, do the same for the float type.
    const AccessCase access[] = {
        { "Width", VESK_AM_RW },
        { "OffsetX", VESK_AM_RO }, // on the feature, over a writable register
        { "OffsetY", VESK_AM_RO }, // imposed on the register
        { "BinningHorizontal", VESK_AM_RO }, // on the node its value lies in
        { "Gamma", VESK_AM_RO },
        { "BlackLevel", VESK_AM_RW },
    };
    for (const AccessCase& c : access) {
        SCOPED_TRACE(c.node);
        VESK_XML_AccessMode mode = VESK_AM_Undefined;
        ASSERT_EQ(VESK_XML_GetNodeAccessMode(h, c.node, &mode), VESK_OK);
        EXPECT_EQ(mode, c.mode);
        // The writable nodes have only their mode checked in this loop.
        if (c.mode != VESK_AM_RO)
            continue;
        // Gamma is a float, and the integer calls used for the other nodes would fail on its type
        // before access came into question. 1.5 is the value that the description gives it.
        if (std::string(c.node) == "Gamma") {
            EXPECT_EQ(VESK_CC_SetFloatValue(h, c.node, 2.0f), VESK_ST_GC_ACCESS);
            VESKCC_FLOATVALUE fv {};
            ASSERT_EQ(VESK_CC_GetFloatValue(h, c.node, &fv), VESK_OK);
            EXPECT_FLOAT_EQ(fv.fCurValue, 1.5f);
            continue;
        }
        VESKCC_INTVALUE_EX before {};
        ASSERT_EQ(VESK_CC_GetIntValueEx(h, c.node, &before), VESK_OK);
        // The status has to be the access error: a range error would mean that the value was
        // judged on a node that cannot be written at all.
        EXPECT_EQ(VESK_CC_SetIntValueEx(h, c.node, before.nCurValue + 2), VESK_ST_GC_ACCESS);
        VESKCC_INTVALUE_EX after {};
        ASSERT_EQ(VESK_CC_GetIntValueEx(h, c.node, &after), VESK_OK);
        EXPECT_EQ(after.nCurValue, before.nCurValue);
    }

    // BlackLevel: -10 to 10 in steps of 2.
    struct StepCase {
        float write;
        int status;
        float held; // afterwards
    };
    // Steps are counted from the minimum: -10 + n * 2. For 4, n is 7 and for 10 it is 10, so both
    // are taken; for 3 it would be 6.5 and for -9.5 it would be 0.25, so both are refused. 0.2 * 3
    // is about 0.6 and falls between steps too. 12 would be step 11, but it lies above the
    // maximum. The rows run in order, and a refused one expects the value of the last accepted
    // row.
    const StepCase steps[] = {
        { 4.0f, VESK_OK, 4.0f },
        { 3.0f, VESK_ST_GC_RANGE, 4.0f },
        { -10.0f, VESK_OK, -10.0f },
        { -9.5f, VESK_ST_GC_RANGE, -10.0f },
        { 10.0f, VESK_OK, 10.0f },
        { 0.2f * 3, VESK_ST_GC_RANGE, 10.0f },
        { 12.0f, VESK_ST_GC_RANGE, 10.0f },
    };
    for (const StepCase& c : steps) {
        SCOPED_TRACE(c.write);
        EXPECT_EQ(VESK_CC_SetFloatValue(h, "BlackLevel", c.write), c.status);
        VESKCC_FLOATVALUE fv {};
        ASSERT_EQ(VESK_CC_GetFloatValue(h, "BlackLevel", &fv), VESK_OK);
        EXPECT_FLOAT_EQ(fv.fCurValue, c.held);
        EXPECT_FLOAT_EQ(fv.fInc, 2.0f);
    }
    // A float without an increment reports none and takes any value.
    VESKCC_FLOATVALUE gain {};
    ASSERT_EQ(VESK_CC_GetFloatValue(h, "Gain", &gain), VESK_OK);
    EXPECT_EQ(gain.fInc, 0.0f);
    EXPECT_EQ(VESK_CC_SetFloatValue(h, "Gain", 3.3f), VESK_OK);

    // The formula over the image size follows it; chunk values cannot be
    // read outside a chunk.
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Width", 320), VESK_OK);
    ASSERT_EQ(VESK_CC_SetIntValueEx(h, "Height", 200), VESK_OK);
    VESKCC_INTVALUE_EX payload {};
    ASSERT_EQ(VESK_CC_GetIntValueEx(h, "PayloadSize", &payload), VESK_OK);
    // 320 * 200 = 64000, which follows from the two writes just above and not from a stored size.
    EXPECT_EQ(payload.nCurValue, 320 * 200);
    VESKCC_INTVALUE_EX chunk {};
    // Only the failure is checked here, not which status it carries.
    EXPECT_NE(VESK_CC_GetIntValueEx(h, "ChunkInt", &chunk), VESK_OK);
    VESKCC_FLOATVALUE chunkFloat {};
    EXPECT_NE(VESK_CC_GetFloatValue(h, "ChunkFloat", &chunkFloat), VESK_OK);
}

// Category, a camera that answers only by address, a USB2 link and the
// stream destination of a multicast camera.
TEST_F(DeviceTest, CategoryAddressOnlyCamerasAndMulticastDestination)
{
    VESK_CC_DEVICE_INFO r {};
    ASSERT_TRUE(findDevice("VKGM0001", &r));
    EXPECT_EQ(r.SpecialInfo.stGigEInfo.nVirtualFlags, 0u); // the default set lists ordinary cameras
    ASSERT_TRUE(findDevice("VKUC0003", &r));
    EXPECT_EQ(r.SpecialInfo.stUsb3Info.nVirtualFlags, 0u);

    TempDataRoot root;
    std::string dir = root.path().toStdString();
    const std::string models = std::string(TARVO_SIM_DIR) + "/models/";
    {
        std::ofstream ini(dir + "/keys.ini");
        // HID01 is left out of discovery, MC01 is closed to control but sends to a multicast
        // group, and U201 reports USB version 2.1 and a category of its own. The two GigE cameras
        // share one description and differ in these keys alone.
        ini << "[Device.HID01]\nTransport=GigE\nDiscoverable=0\nIP=10.1.2.3\nMAC=00:1c:2d:20:00:01\nXML="
            << models << "gige_mono.xml\n"
            << "[Device.MC01]\nTransport=GigE\nAccessible=0\nMulticast=1\nMulticastIP=239.1.2.3\n"
               "MulticastPort=5000\nIP=10.1.2.4\nXML="
            << models << "gige_mono.xml\n"
            << "[Device.U201]\nTransport=USB3\nBcdUSB=0x0210\nCategory=2\nXML=" << models
            << "usb_colour.xml\n";
    }
    ASSERT_EQ(VeskSim_LoadConfig((dir + "/keys.ini").c_str()), VESK_OK);

    EXPECT_FALSE(findDevice("HID01", &r)); // never listed
    ASSERT_TRUE(findDevice("MC01", &r));
    // The value comes from the absent key: U201 names its category as 2 and reports 2, while MC01
    // names none and reports 1.
    EXPECT_EQ(r.SpecialInfo.stGigEInfo.nVirtualFlags, 1u); // no Category key: virtual
    ASSERT_TRUE(findDevice("U201", &r));
    EXPECT_EQ(r.SpecialInfo.stUsb3Info.nBcdUSB, 0x0210u);
    EXPECT_EQ(r.SpecialInfo.stUsb3Info.nVirtualFlags, 2u);

    // A record holding only the address reaches the hidden camera.
    VESK_CC_DEVICE_INFO byIp {};
    byIp.nTLayerType = VESK_TL_GIGE;
    byIp.SpecialInfo.stGigEInfo.nIpAddress = 0x0A010203;
    void* h = nullptr;
    ASSERT_EQ(VESK_CC_CreateHandle(&h, &byIp), VESK_OK);
    // A separate record for the answer, so that the serial number and MAC address found in it
    // cannot come from the request.
    VESK_CC_DEVICE_INFO full {};
    ASSERT_EQ(VESK_CC_GetDeviceInfo(h, &full), VESK_OK);
    EXPECT_EQ(serialOf(full), "HID01");
    EXPECT_EQ(full.nMacLow, 0x2d200001u);
    ASSERT_EQ(VeskSim_Unplug("HID01"), VESK_OK);
    // The handle outlives the camera: asking for the device fails once it is unplugged, but the
    // handle can still be destroyed, and has to be, since it was created here and not through the
    // fixture.
    EXPECT_NE(VESK_CC_GetDeviceInfo(h, &full), VESK_OK);
    EXPECT_EQ(VESK_CC_DestroyHandle(h), VESK_OK);
    byIp.SpecialInfo.stGigEInfo.nIpAddress = 0x0A010299; // nobody there
    EXPECT_NE(VESK_CC_CreateHandle(&h, &byIp), VESK_OK);

    // The multicast camera names its group and port as stream destination.
    void* mc = open("MC01", VESK_ACCESS_MONITOR);
    ASSERT_NE(mc, nullptr);
    VESKCC_INTVALUE_EX iv {};
    ASSERT_EQ(VESK_CC_GetIntValueEx(mc, "GevSCDA", &iv), VESK_OK);
    EXPECT_EQ(iv.nCurValue, 0xEF010203);
    ASSERT_EQ(VESK_CC_GetIntValueEx(mc, "GevSCPHostPort", &iv), VESK_OK);
    EXPECT_EQ(iv.nCurValue, 5000);
}

// The program turns an opened interface's CameraDeviceEnable off unless it
// uses the virtual port: the producer still lists the cameras behind it,
// and only those.
TEST_F(DeviceTest, OpenedInterfaceListsItsCamerasWhateverCameraDeviceEnableSays)
{
    struct Case {
        unsigned interfaceIndex;
        bool cameraDeviceEnable;
        std::vector<std::string> serials;
    };
    // Interface 0 has one camera behind it and interface 1 has none. Running both with the switch
    // off and on shows that the list depends on the interface and not on the switch.
    const Case cases[] = {
        { 0, false, { "VKCX0007" } },
        { 0, true, { "VKCX0007" } },
        { 1, false, {} },
        { 1, true, {} },
    };
    VESK_CC_GENTL_IF_INFO_LIST ifs {};
    ASSERT_EQ(VESK_CC_EnumInterfacesByGenTL(&ifs, producerPath().c_str()), VESK_OK);
    ASSERT_EQ(ifs.nInterfaceNum, 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "interface " << c.interfaceIndex << ", CameraDeviceEnable " << c.cameraDeviceEnable);
        void* hIf = nullptr;
        ASSERT_EQ(VESK_CC_OpenInterfaceByGenTL(&hIf, ifs.pIFInfo[c.interfaceIndex], ""), VESK_OK);
        ASSERT_EQ(VESK_CC_SetBoolValue(hIf, "CameraDeviceEnable", c.cameraDeviceEnable), VESK_OK);
        // Starts as the opposite of what was written, so the read has to deliver the value.
        bool now = !c.cameraDeviceEnable;
        ASSERT_EQ(VESK_CC_GetBoolValue(hIf, "CameraDeviceEnable", &now), VESK_OK);
        EXPECT_EQ(now, c.cameraDeviceEnable);
        VESK_CC_GENTL_DEV_INFO_LIST devs {};
        ASSERT_EQ(VESK_CC_EnumDevicesByGenTLEx(hIf, &devs), VESK_OK);
        // Kept as a vector, so that a camera listed twice would fail the comparison.
        std::vector<std::string> got;
        for (uint32_t i = 0; i < devs.nDeviceNum; ++i)
            got.push_back(devs.pDeviceInfo[i]->chSerialNumber);
        EXPECT_EQ(got, c.serials);
        // What is listed opens.
        for (uint32_t i = 0; i < devs.nDeviceNum; ++i) {
            void* h = nullptr;
            ASSERT_EQ(VESK_CC_CreateHandleByGenTL(&h, devs.pDeviceInfo[i]), VESK_OK);
            EXPECT_EQ(VESK_CC_OpenDevice(h, VESK_ACCESS_CONTROL, 0), VESK_OK);
            // The handle is destroyed without closing the device first, and that must release the
            // camera: the next row opens the same one again. The interface itself is closed after
            // its cameras.
            EXPECT_EQ(VESK_CC_DestroyHandle(h), VESK_OK);
        }
        EXPECT_EQ(VESK_CC_CloseInterfaceByGenTL(hIf), VESK_OK);
    }
}

// A camera whose GenICam file is missing is named with the file's path as
// the configuration (or the producer naming it) is loaded, and is not
// listed; the cameras beside it are.
TEST_F(DeviceTest, CameraWithAMissingGenICamFileIsReportedAndNotListed)
{
    TempDataRoot root;
    const std::string dir = root.path().toStdString();
    const std::string models = std::string(TARVO_SIM_DIR) + "/models/";
    {
        std::ofstream ini(dir + "/cameras.ini");
        // The two bad sections use the two kinds of path, one relative to the configuration and
        // one absolute. Each stands next to a good camera, to show that one bad section does not
        // spoil the load.
        ini << "[Device.OK01]\nTransport=GigE\nIP=192.168.10.61\nMAC=00:1c:2d:60:00:01\nXML=" << models
            << "gige_mono.xml\n"
            << "[Device.GONE01]\nTransport=GigE\nIP=192.168.10.62\nMAC=00:1c:2d:60:00:02\nXML=gone.xml\n"
            << "[Device.GONE02]\nTransport=USB3\nXML=/nonexistent/usb.xml\n"
            << "[Device.OK02]\nTransport=USB3\nXML=" << models << "usb_colour.xml\n";
    }
    // The report goes to stderr, so the output is captured around each load separately. That is
    // how the checks below can tell which load reported which camera.
    testing::internal::CaptureStderr();
    ASSERT_EQ(VeskSim_LoadConfig((dir + "/cameras.ini").c_str()), VESK_OK);
    const std::string configLog = testing::internal::GetCapturedStderr();

    {
        std::ofstream cti(dir + "/Producer.cti");
        cti << "[Interface.IF0]\nTLType=CXP\nDisplayName=Port 0\nXML=" << models << "gentl_interface.xml\n"
            << "[Device.CXOK]\nInterface=IF0\nTLType=CXP\nXML=" << models << "cxp_camera.xml\n"
            << "[Device.CXGONE]\nInterface=IF0\nTLType=CXP\nXML=models/none.xml\n";
    }
    testing::internal::CaptureStderr();
    VESK_CC_GENTL_IF_INFO_LIST ifs {};
    // The status is kept and checked after the capture has ended. An ASSERT in between would leave
    // the test with stderr still redirected.
    const int loaded = VESK_CC_EnumInterfacesByGenTL(&ifs, (dir + "/Producer.cti").c_str());
    const std::string producerLog = testing::internal::GetCapturedStderr();
    ASSERT_EQ(loaded, VESK_OK);
    ASSERT_EQ(ifs.nInterfaceNum, 1u);

    // Holds a pointer to the log that must name the camera, so the rows for the configuration and
    // for the producer can share one loop.
    struct Case {
        const std::string* log;
        const char* serial;
        std::string path;
    };
    // The expected text is the resolved path: gone.xml was given without a directory and must
    // appear with the one of the configuration file, and models/none.xml with the one of the
    // producer file.
    const Case missing[] = {
        { &configLog, "GONE01", dir + "/gone.xml" },
        { &configLog, "GONE02", "/nonexistent/usb.xml" },
        { &producerLog, "CXGONE", dir + "/models/none.xml" },
    };
    for (const Case& c : missing) {
        SCOPED_TRACE(c.serial);
        EXPECT_NE(c.log->find(c.path), std::string::npos) << *c.log;
        EXPECT_NE(c.log->find(c.serial), std::string::npos) << *c.log;
    }
    for (const char* fine : { "OK01", "OK02", "CXOK" }) {
        // The good cameras must appear in neither log, so a load that listed every camera it read
        // would fail here.
        EXPECT_EQ(configLog.find(fine), std::string::npos) << configLog;
        EXPECT_EQ(producerLog.find(fine), std::string::npos) << producerLog;
    }

    VESK_CC_DEVICE_INFO_LIST list {};
    ASSERT_EQ(VESK_CC_EnumDevices(0, &list), VESK_OK);
    std::set<std::string> listed;
    for (uint32_t i = 0; i < list.nDeviceNum; ++i)
        listed.insert(serialOf(*list.pDeviceInfo[i]));
    // The comparison is exact. It also shows that loading a configuration replaces the cameras
    // present before it, and that the producer's camera CXOK does not appear in the ordinary
    // enumeration.
    EXPECT_EQ(listed, (std::set<std::string> { "OK01", "OK02" }));
    EXPECT_NE(open("OK01"), nullptr);

    VESK_CC_GENTL_DEV_INFO_LIST devs {};
    ASSERT_EQ(VESK_CC_EnumDevicesByGenTL(ifs.pIFInfo[0], &devs), VESK_OK);
    ASSERT_EQ(devs.nDeviceNum, 1u);
    EXPECT_STREQ(devs.pDeviceInfo[0]->chSerialNumber, "CXOK");
    // Unloading comes last, after the final use of the interface and device records obtained
    // through this producer.
    EXPECT_EQ(VESK_CC_UnloadGenTLLibrary((dir + "/Producer.cti").c_str()), VESK_OK);
}

// A camera renamed through DeviceUserID answers the next enumeration with
// the name it now holds, also after it was closed; a refused write changes
// nothing.
TEST_F(DeviceTest, EnumerationReportsTheUserNameTheCameraHolds)
{
    const struct {
        const char* serial;
        const char* configured;
    } cases[] = {
        { "VKGC0002", "Colour" },
        { "VKUC0003", "Bench" },
    };
    // Enumerates anew on each call, since the point is what the next enumeration says. The GigE
    // name is read with a limit of 16 because a name of full length leaves no room for a
    // terminator. A camera that is not found gives a text that no camera is named, so the
    // comparison shows the cause.
    const auto userName = [this](const char* serial) {
        VESK_CC_DEVICE_INFO r {};
        if (!findDevice(serial, &r))
            return std::string("(not listed)");
        return r.nTLayerType == VESK_TL_GIGE ? std::string(r.SpecialInfo.stGigEInfo.chUserDefinedName,
                   strnlen(r.SpecialInfo.stGigEInfo.chUserDefinedName, 16))
                                             : std::string(r.SpecialInfo.stUsb3Info.chUserDefinedName);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(userName(c.serial), c.configured);
        void* h = open(c.serial);
        ASSERT_NE(h, nullptr);
        // Too long for the node: refused, the name stays.
        EXPECT_EQ(VESK_CC_SetStringValue(h, "DeviceUserID", std::string(80, 'x').c_str()), VESK_ST_GC_RANGE);
        // Checked through the enumeration and not through the node, so the refused text must not
        // have reached the record either.
        EXPECT_EQ(userName(c.serial), c.configured);
        ASSERT_EQ(VESK_CC_SetStringValue(h, "DeviceUserID", "Renamed-1"), VESK_OK);
        EXPECT_EQ(userName(c.serial), "Renamed-1");
        ASSERT_EQ(VESK_CC_CloseDevice(h), VESK_OK);
        // The camera is closed here, so the new name cannot depend on an open handle.
        EXPECT_EQ(userName(c.serial), "Renamed-1");
        // Opened again, the node holds the name too.
        ASSERT_EQ(VESK_CC_OpenDevice(h, VESK_ACCESS_CONTROL, 0), VESK_OK);
        VESKCC_STRINGVALUE value {};
        ASSERT_EQ(VESK_CC_GetStringValue(h, "DeviceUserID", &value), VESK_OK);
        EXPECT_STREQ(value.chCurValue, "Renamed-1");
    }
    // Another node's write leaves the name alone.
    void* h = open("VKGM0001");
    // Two cameras now have changed names, and each must keep its own.
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(VESK_CC_SetStringValue(h, "DeviceUserID", "LineB"), VESK_OK);
    EXPECT_EQ(userName("VKGC0002"), "Renamed-1");
    EXPECT_EQ(userName("VKGM0001"), "LineB");
    // A fresh configuration brings the configured names back.
    for (void* open : m_handles)
        VESK_CC_DestroyHandle(open);
    m_handles.clear();
    // With null instead of a path the call sets up the configured cameras again, and the name
    // written above is gone.
    ASSERT_EQ(VeskSim_LoadConfig(nullptr), VESK_OK);
    EXPECT_EQ(userName("VKGC0002"), "Colour");
}

// A node call on a handle another thread is closing gets an answer: the
// node's, or the call-order status of a closed handle (run under the race
// checker too).
TEST_F(DeviceTest, ANodeCallWhileAnotherThreadClosesTheHandleGetsAnAnswer)
{
    void* h = open("VKGM0001");
    ASSERT_NE(h, nullptr);
    // Set by the closing thread when its rounds are done and read by the loop below. It is atomic
    // because both threads use it without a lock.
    std::atomic<bool> stop { false };
    // Each round closes and then opens again, so the handle is open whenever the thread has
    // finished, which the last CloseDevice of the test depends on. Only this thread opens and
    // closes, so its own calls are expected to succeed every time.
    std::thread closer([&] {
        for (int i = 0; i < 50 && !stop; ++i) {
            EXPECT_EQ(VESK_CC_CloseDevice(h), VESK_OK);
            EXPECT_EQ(VESK_CC_OpenDevice(h, VESK_ACCESS_CONTROL, 0), VESK_OK);
        }
        stop = true;
    });
    // Collects the distinct statuses while the race runs and leaves judging them until later,
    // which keeps the loop tight and reports each wrong status once.
    std::set<int> answers;
    while (!stop) {
        VESK_XML_AccessMode mode {};
        answers.insert(VESK_XML_GetNodeAccessMode(h, "Width", &mode));
    }
    // The thread refers to h and stop on this stack, so it has to end before the function does.
    // After the join there is also no one left to change the handle's state.
    closer.join();
    for (int st : answers)
        EXPECT_TRUE(st == VESK_OK || st == VESK_ST_CALL_ORDER) << std::hex << st;
    EXPECT_EQ(VESK_CC_CloseDevice(h), VESK_OK);
}
