// Record conversions, status translation and the small helpers: plain logic,
// no device needed.

#include <grabwire/CXPUpgradeProc.h>
#include <grabwire/Grabwire.h>
#include <grabwire/GrabwireUtil.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

template <size_t N> void setText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text, N);
}

template <size_t N> void fillFull(char (&field)[N], char c)
{
    std::memset(field, c, N); // no terminator at all
}

bool allZero(const void* p, size_t n)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i])
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------- statuses

struct StatusCase {
    uint32_t firstSdk;
    uint32_t lastSdk;
    uint32_t firstLumo;
};

TEST(GrabwireStatus, EveryTableEntryMapsElementByElement)
{
    const StatusCase table[] = {
        { 0x80000000, 0x80000004, 0x90006100 },
        { 0x80000006, 0x8000000D, 0x90006105 },
        { 0x8000000E, 0x8000000E, 0x9000610E },
        { 0x80000100, 0x80000108, 0x90006200 },
        { 0x800001FF, 0x800001FF, 0x900062FF },
        { 0x80000200, 0x80000206, 0x90006300 },
        { 0x80000221, 0x80000221, 0x90006307 },
        { 0x80000300, 0x80000305, 0x90006400 },
        { 0x800003FF, 0x800003FF, 0x900064FF },
        { 0x80000400, 0x80000403, 0x90006500 },
        { 0x800004FF, 0x800004FF, 0x900065FF },
    };
    int entries = 0;
    for (const StatusCase& c : table) {
        for (uint32_t code = c.firstSdk; code <= c.lastSdk; ++code, ++entries)
            EXPECT_EQ(Grabwire::VeskError2Lumo(static_cast<int>(code)), c.firstLumo + (code - c.firstSdk))
                << std::hex << code;
    }
    EXPECT_EQ(entries, 44);
}

TEST(GrabwireStatus, OnlyTheTableEntriesEscapeTheUnknownCode)
{
    // Over the whole SDK range exactly 44 codes have their own wrapper code,
    // and nothing yields the file-error code that the SDK never reports.
    int mapped = 0;
    for (uint32_t code = 0x80000000; code <= 0x800004FF; ++code) {
        unsigned r = Grabwire::VeskError2Lumo(static_cast<int>(code));
        EXPECT_NE(r, 0x9000610Du);
        if (r != 0x900061FFu)
            ++mapped;
    }
    EXPECT_EQ(mapped, 44);
}

TEST(GrabwireStatus, UnknownCodes)
{
    EXPECT_EQ(Grabwire::VeskError2Lumo(0), 0u);
    const uint32_t unknown[] = { 0x80000005, 0x800000FF, 0x8000000F, 0x80000109, 0x80000207, 0x80000220,
        0x80000306, 0x80000404, 0x80000500, 0x90006001, 0x900061FF, 1, 0x7FFFFFFF, 0xFFFFFFFF };
    for (uint32_t code : unknown)
        EXPECT_EQ(Grabwire::VeskError2Lumo(static_cast<int>(code)), 0x900061FFu) << std::hex << code;
}

TEST(GrabwireStatus, InterfaceTypeTowardsTheSdk)
{
    const std::pair<unsigned, unsigned> cases[] = { { 1, 1 }, { 2, 2 }, { 4, 4 }, { 8, 8 }, { 0, 0 },
        { 3, 0 }, { 5, 0 }, { 16, 0 }, { 31, 0 }, { 17, 0 } };
    for (auto c : cases)
        EXPECT_EQ(Grabwire::LumoInterface2veskcc(c.first), c.second) << c.first;
}

// ---------------------------------------------------------------- device records

namespace {

_LUMO_DEVICE_INFO_EX_ makeGigeRecord()
{
    _LUMO_DEVICE_INFO_EX_ r;
    std::memset(&r, 0, sizeof(r));
    r.nTLayerType = LUMO_INTERFACE_GIGE;
    setText(r.chModelName, "MV-GE501");
    setText(r.chDeviceVersion, "V2.3.1");
    setText(r.chSerialNumber, "GE0001");
    auto& g = r.SpecialInfo.stGigEInfo;
    g.nMacAddrHigh = 0x0000A1B2;
    g.nMacAddrLow = 0xC3D4E5F6;
    g.nGigeWord = 0x07000000;
    g.nCurrentIpConfig = 0x05000000;
    g.nCurrentIp = 0x7F000102;
    g.nCurrentSubNetMask = 0xFFFFFF00;
    g.nDefaultGateWay = 0x7F000101;
    setText(g.chManufacturerName, "Vesk");
    setText(g.chGigeText, "info text");
    setText(g.chUserDefinedName, "left cam");
    g.nNetExport = 0x7F000001;
    g.nSdkWords[0] = 0x7F000009;
    g.nSdkWords[1] = 0xE0000001;
    g.nSdkWords[2] = 5000;
    g.nSdkWords[3] = 1;
    g.nOccupyHostIp = 0x12345678; // not carried back to the SDK
    return r;
}

} // namespace

TEST(GrabwireRecords, GigeRoundTripKeepsEveryFieldButTheOccupyingHost)
{
    _LUMO_DEVICE_INFO_EX_ own = makeGigeRecord();
    VESK_CC_DEVICE_INFO sdk;
    std::memset(&sdk, 0, sizeof(sdk));
    Grabwire::LumoDevice2Veskcc(&own, &sdk);
    EXPECT_EQ(sdk.nTLayerType, 1u);
    EXPECT_EQ(sdk.nMacHigh, 0x0000A1B2u);
    EXPECT_EQ(sdk.nMacLow, 0xC3D4E5F6u);
    EXPECT_EQ(sdk.SpecialInfo.stGigEInfo.nIpAddress, 0x7F000102u);
    EXPECT_STREQ(sdk.SpecialInfo.stGigEInfo.chSerialNumber, "GE0001");
    EXPECT_STREQ(sdk.SpecialInfo.stGigEInfo.chManufacturer, "Vesk");
    EXPECT_EQ(sdk.SpecialInfo.stGigEInfo.nOccupyingHostIp, 0x7F000009u);

    _LUMO_DEVICE_INFO_EX_ back;
    Grabwire::VeskccDevice2Lumo(&sdk, &back);
    _LUMO_DEVICE_INFO_EX_ expected = own;
    expected.SpecialInfo.stGigEInfo.nOccupyHostIp = own.SpecialInfo.stGigEInfo.nSdkWords[0];
    EXPECT_EQ(std::memcmp(&back, &expected, sizeof(back)), 0);
}

TEST(GrabwireRecords, NarrowSdkTextsAreCopiedWithTheirOwnWidth)
{
    // Full-width texts without a terminator: a 64-byte copy from the 16-byte
    // serial field would drag the user name and the address words along.
    VESK_CC_DEVICE_INFO sdk;
    std::memset(&sdk, 0, sizeof(sdk));
    sdk.nTLayerType = VESK_TL_GIGE;
    auto& g = sdk.SpecialInfo.stGigEInfo;
    fillFull(g.chManufacturer, 'M');
    fillFull(g.chModelName, 'O');
    fillFull(g.chDeviceVersion, 'V');
    fillFull(g.chManufacturerInfo, 'I');
    fillFull(g.chSerialNumber, 'S');
    fillFull(g.chUserDefinedName, 'U');
    g.nHostInterfaceIp = 0x41414141;

    _LUMO_DEVICE_INFO_EX_ own;
    Grabwire::VeskccDevice2Lumo(&sdk, &own);
    EXPECT_EQ(std::string(own.chSerialNumber), std::string(16, 'S'));
    EXPECT_EQ(std::string(own.SpecialInfo.stGigEInfo.chUserDefinedName), std::string(16, 'U'));
    EXPECT_EQ(std::string(own.chModelName), std::string(32, 'O'));
    EXPECT_EQ(std::string(own.chDeviceVersion), std::string(32, 'V'));
    EXPECT_EQ(std::string(own.SpecialInfo.stGigEInfo.chManufacturerName), std::string(32, 'M'));
    EXPECT_EQ(std::string(own.SpecialInfo.stGigEInfo.chGigeText), std::string(48, 'I'));
    EXPECT_TRUE(allZero(own.chSerialNumber + 16, 48));

    // The other way a long text is cut to the SDK field and terminated,
    // leaving the neighbouring fields alone.
    _LUMO_DEVICE_INFO_EX_ longTexts = makeGigeRecord();
    fillFull(longTexts.chSerialNumber, 'S');
    longTexts.chSerialNumber[63] = '\0';
    VESK_CC_DEVICE_INFO out;
    std::memset(&out, 0, sizeof(out));
    Grabwire::LumoDevice2Veskcc(&longTexts, &out);
    EXPECT_EQ(std::string(out.SpecialInfo.stGigEInfo.chSerialNumber, 15), std::string(15, 'S'));
    EXPECT_EQ(out.SpecialInfo.stGigEInfo.chSerialNumber[15], '\0');
    EXPECT_STREQ(out.SpecialInfo.stGigEInfo.chUserDefinedName, "left cam");
}

TEST(GrabwireRecords, FullWidthUsbTextsStayTerminated)
{
    VESK_CC_DEVICE_INFO sdk;
    std::memset(&sdk, 0, sizeof(sdk));
    sdk.nTLayerType = VESK_TL_USB3;
    fillFull(sdk.SpecialInfo.stUsb3Info.chSerialNumber, 'S');
    fillFull(sdk.SpecialInfo.stUsb3Info.chUserDefinedName, 'U');
    _LUMO_DEVICE_INFO_EX_ own;
    Grabwire::VeskccDevice2Lumo(&sdk, &own);
    EXPECT_EQ(own.chSerialNumber[63], '\0');
    EXPECT_EQ(std::string(own.chSerialNumber), std::string(63, 'S'));
    EXPECT_EQ(own.SpecialInfo.stUsb3VInfo.chUserDefinedName[63], '\0');
}

TEST(GrabwireRecords, UsbAndCameraLinkRoundTripThroughTheSdkRecord)
{
    VESK_CC_DEVICE_INFO usb;
    std::memset(&usb, 0, sizeof(usb));
    usb.nTLayerType = VESK_TL_USB3;
    auto& u = usb.SpecialInfo.stUsb3Info;
    u.nCtrlInEndpoint = 0x81;
    u.nCtrlOutEndpoint = 0x01;
    u.nStreamEndpoint = 0x82;
    u.nEventEndpoint = 0x83;
    u.nVendorId = 0x2BDF;
    u.nProductId = 0x0001;
    u.nDeviceNumber = 7;
    setText(u.chDeviceGUID, "guid-1");
    setText(u.chFamilyName, "family");
    setText(u.chModelName, "MV-U3");
    setText(u.chVendorName, "vendor");
    setText(u.chDeviceVersion, "1.0");
    setText(u.chManufacturer, "Vesk");
    setText(u.chSerialNumber, "U30001");
    setText(u.chUserDefinedName, "usb cam");
    u.nBcdUSB = 0x0300;
    u.nDeviceAddress = 12;
    u.nOccupied = 1;
    u.nVirtualFlags = 1;

    _LUMO_DEVICE_INFO_EX_ own;
    Grabwire::VeskccDevice2Lumo(&usb, &own);
    EXPECT_EQ(own.nTLayerType, 4u);
    EXPECT_STREQ(own.chSerialNumber, "U30001");
    EXPECT_STREQ(own.chModelName, "MV-U3");
    EXPECT_STREQ(own.SpecialInfo.stUsb3VInfo.chManufacturerName, "Vesk");
    EXPECT_EQ(own.SpecialInfo.stUsb3VInfo.nShortValues[0], 0x2BDF);
    VESK_CC_DEVICE_INFO back;
    std::memset(&back, 0, sizeof(back));
    Grabwire::LumoDevice2Veskcc(&own, &back);
    EXPECT_EQ(std::memcmp(&back, &usb, sizeof(back)), 0);

    VESK_CC_DEVICE_INFO cl;
    std::memset(&cl, 0, sizeof(cl));
    cl.nTLayerType = VESK_TL_CAMERALINK;
    setText(cl.SpecialInfo.stCamLInfo.chPortId, "COM3");
    setText(cl.SpecialInfo.stCamLInfo.chModelName, "CL-1");
    setText(cl.SpecialInfo.stCamLInfo.chFamilyName, "fam");
    setText(cl.SpecialInfo.stCamLInfo.chDeviceVersion, "2");
    setText(cl.SpecialInfo.stCamLInfo.chManufacturer, "Vesk");
    setText(cl.SpecialInfo.stCamLInfo.chSerialNumber, "CL0001");
    Grabwire::VeskccDevice2Lumo(&cl, &own);
    EXPECT_EQ(own.nTLayerType, 8u);
    EXPECT_STREQ(own.SpecialInfo.stCamLInfo.chPortId, "COM3");
    EXPECT_STREQ(own.chSerialNumber, "CL0001");
    std::memset(&back, 0, sizeof(back));
    Grabwire::LumoDevice2Veskcc(&own, &back);
    EXPECT_EQ(std::memcmp(&back, &cl, sizeof(back)), 0);
}

TEST(GrabwireRecords, OtherTypesConvertToNothing)
{
    for (unsigned type : { 0u, 2u, 16u, 3u }) {
        VESK_CC_DEVICE_INFO sdk;
        std::memset(&sdk, 0x5A, sizeof(sdk));
        sdk.nTLayerType = type;
        _LUMO_DEVICE_INFO_EX_ own;
        std::memset(&own, 0x77, sizeof(own));
        Grabwire::VeskccDevice2Lumo(&sdk, &own);
        EXPECT_TRUE(allZero(&own, sizeof(own))) << type;

        _LUMO_DEVICE_INFO_EX_ src = makeGigeRecord();
        src.nTLayerType = type;
        VESK_CC_DEVICE_INFO out;
        std::memset(&out, 0, sizeof(out));
        Grabwire::LumoDevice2Veskcc(&src, &out);
        EXPECT_TRUE(allZero(&out, sizeof(out))) << type;
    }
    // Null pointers do nothing.
    Grabwire::VeskccDevice2Lumo(nullptr, nullptr);
    Grabwire::LumoDevice2Gentl(nullptr, nullptr);
    Grabwire::FrameOut2FrameInfo(nullptr, nullptr);
}

TEST(GrabwireRecords, GentlDeviceAndInterfaceRecords)
{
    VESK_CC_GENTL_DEV_INFO sdk;
    std::memset(&sdk, 0, sizeof(sdk));
    setText(sdk.chInterfaceID, "IF0");
    setText(sdk.chDeviceID, "DEV0");
    setText(sdk.chVendorName, "Vesk");
    setText(sdk.chModelName, "CXP-12");
    setText(sdk.chTLType, "CXP");
    setText(sdk.chDisplayName, "grabber cam");
    setText(sdk.chUserDefinedName, "user");
    setText(sdk.chSerialNumber, "CXP0001");
    setText(sdk.chDeviceVersion, "3.0");
    sdk.nCtiIndex = 2;
    _LUMO_DEVICE_INFO_EX_ own;
    std::memset(&own, 0x33, sizeof(own));
    Grabwire::VeskccGentlDevinfo2LumoDevice(&sdk, &own);
    EXPECT_EQ(own.nTLayerType, 16u);
    EXPECT_STREQ(own.chSerialNumber, "CXP0001");
    EXPECT_STREQ(own.chModelName, "CXP-12");
    EXPECT_STREQ(own.chDeviceVersion, "3.0");
    EXPECT_STREQ(own.SpecialInfo.stGenTLInfo.chTLType, "CXP");
    EXPECT_STREQ(own.SpecialInfo.stGenTLInfo.chManufacturerName, "Vesk");
    EXPECT_EQ(own.SpecialInfo.stGenTLInfo.nCarried, 2u);
    EXPECT_TRUE(allZero(own.SpecialInfo.stGenTLInfo.reserved, sizeof(own.SpecialInfo.stGenTLInfo.reserved)));
    VESK_CC_GENTL_DEV_INFO back;
    std::memset(&back, 0, sizeof(back));
    Grabwire::LumoDevice2Gentl(&own, &back);
    EXPECT_EQ(std::memcmp(&back, &sdk, sizeof(back)), 0);

    VESK_CC_GENTL_IF_INFO sdkIf;
    std::memset(&sdkIf, 0, sizeof(sdkIf));
    setText(sdkIf.chInterfaceID, "IF0");
    setText(sdkIf.chTLType, "CXP");
    setText(sdkIf.chDisplayName, "Frame grabber 0");
    sdkIf.nCtiIndex = 1;
    _LUMO_GENTL_IF_INFO_ ownIf;
    std::memset(&ownIf, 0, sizeof(ownIf));
    ownIf.nCleared = 99;
    Grabwire::VeskccGentlInfo2Lumo(&sdkIf, &ownIf);
    EXPECT_STREQ(ownIf.chInterfaceID, "IF0");
    EXPECT_STREQ(ownIf.chCarriedText, "CXP");
    EXPECT_STREQ(ownIf.chDisplayName, "Frame grabber 0");
    EXPECT_EQ(ownIf.nCarried, 1u);
    EXPECT_EQ(ownIf.nCleared, 0u);
    VESK_CC_GENTL_IF_INFO backIf;
    std::memset(&backIf, 0, sizeof(backIf));
    Grabwire::LumoGentlInfo2Veskcc(&ownIf, &backIf);
    EXPECT_EQ(std::memcmp(&backIf, &sdkIf, sizeof(backIf)), 0);
}

TEST(GrabwireRecords, FrameDescriptionAndWatermark)
{
    VESK_CC_FRAME_OUT f;
    std::memset(&f, 0, sizeof(f));
    static unsigned char pixels[16];
    f.pBufAddr = pixels;
    f.nWidth = 640;
    f.nHeight = 480;
    f.enPixelType = VESK_PIXEL_Mono8;
    f.nFrameNum = 42;
    f.nDevTimeStampHigh = 1;
    f.nDevTimeStampLow = 2;
    f.nHostTimeStamp = 0x0123456789ABCDEFull;
    f.nFrameLen = 640 * 480;
    f.nSecondCount = 11;
    f.nCycleCount = 12;
    f.nCycleOffset = 13;
    f.fGain = 1.5f;
    f.fExposureTime = 5000.25f;
    f.nAverageBrightness = 100;
    f.nRed = 1;
    f.nGreen = 2;
    f.nBlue = 3;
    f.nFrameCounter = 77;
    f.nTriggerIndex = 5;
    f.nInput = 0x3;
    f.nOutput = 0x4;
    f.nOffsetX = 8;
    f.nOffsetY = 16;
    f.nChunkWidth = 320;
    f.nChunkHeight = 240;
    f.nLostPacket = 9;
    f.nChunkNum = 3;
    f.pChunkList_slot = 0x1122334455667788ull;

    _LUMO_FRAME_INFO_ info;
    std::memset(&info, 0xEE, sizeof(info));
    Grabwire::FrameOut2FrameInfo(&f, &info);
    EXPECT_EQ(info.nWidth, 640u);
    EXPECT_EQ(info.nHeight, 480u);
    EXPECT_EQ(info.nPixelType, VESK_PIXEL_Mono8);
    EXPECT_EQ(info.nFrameNum, 42u);
    EXPECT_EQ(info.nDevTimeStampHigh, 1u);
    EXPECT_EQ(info.nDevTimeStampLow, 2u);
    EXPECT_EQ(info.nHostTimeStamp, 0x0123456789ABCDEFull);
    EXPECT_EQ(info.nLostPacket, 9u);
    EXPECT_EQ(info.nFrameLen, 640u * 480u);
    EXPECT_EQ(info.pImageBuf, pixels);

    // Only both extended sizes together replace the 16-bit ones.
    f.nExtendWidth = 70000;
    Grabwire::FrameOut2FrameInfo(&f, &info);
    EXPECT_EQ(info.nWidth, 640u);
    f.nExtendHeight = 66000;
    Grabwire::FrameOut2FrameInfo(&f, &info);
    EXPECT_EQ(info.nWidth, 70000u);
    EXPECT_EQ(info.nHeight, 66000u);

    _LUMO_WATERMARK_INFO_ wm;
    Grabwire::FrameOut2WaterMarkInfo(&f, &wm);
    EXPECT_EQ(wm.nTimeStamp1, 11u);
    EXPECT_EQ(wm.nTimeStamp3, 13u);
    float gain;
    std::memcpy(&gain, &wm.nGain, 4);
    EXPECT_EQ(gain, 1.5f);
    EXPECT_EQ(wm.nFrameCounter, 77u);
    EXPECT_EQ(wm.nOutputLineStatus, 4u);
    EXPECT_EQ(wm.nOffsetY, 16);
    EXPECT_EQ(wm.nRoiWidth, 320);
    EXPECT_EQ(wm.nRoiHeight, 240);
    EXPECT_EQ(wm.nCarried, 3u);
    EXPECT_EQ(wm.nCarriedSlot, 0x1122334455667788ull);
}

// ---------------------------------------------------------------- helpers

TEST(GrabwireHelpers, MyHtonlReversesBytes)
{
    EXPECT_EQ(static_cast<uint32_t>(MyHtonl(0x12345678)), 0x78563412u);
    EXPECT_EQ(static_cast<uint32_t>(MyHtonl(static_cast<int>(0x80000001u))), 0x01000080u);
}

TEST(GrabwireHelpers, CrossPlatMemcpy)
{
    unsigned char dst[8];
    const unsigned char src[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    std::memset(dst, 9, sizeof(dst));
    EXPECT_EQ(CrossPlatMemcpy_s(dst, 8, src, 0), dst);
    EXPECT_EQ(dst[0], 9);
    CrossPlatMemcpy_s(dst, 8, src, 4);
    EXPECT_EQ(dst[3], 4);
    EXPECT_EQ(dst[4], 9);
    CrossPlatMemcpy_s(dst, 8, src, 9);
    EXPECT_TRUE(allZero(dst, 8));
    std::memset(dst, 9, sizeof(dst));
    CrossPlatMemcpy_s(dst, 8, nullptr, 2);
    EXPECT_TRUE(allZero(dst, 8));
}

struct BomCase {
    const char* name;
    std::string input;
    unsigned removed;
    std::string front; // expected start of the buffer afterwards
};

TEST(GrabwireHelpers, DeleteBomCases)
{
    const std::string decl = "<?xml version=\"1.0\"?>";
    const BomCase cases[] = {
        { "utf8 mark, declaration, line end", "\xEF\xBB\xBF" + decl + "\n<root/>",
            3u + unsigned(decl.size()) + 1u, "<root/>" },
        { "utf8 mark, declaration, root", "\xEF\xBB\xBF" + decl + "<root/>", 3u + unsigned(decl.size()),
            "<root/>" },
        { "utf16 big-endian mark", std::string("\xFE\xFF", 2) + decl + "\r<a/>",
            2u + unsigned(decl.size()) + 1u, "<a/>" },
        { "utf32 little-endian mark", std::string("\xFF\xFE\x00\x00", 4) + decl + "\n<a/>",
            4u + unsigned(decl.size()) + 1u, "<a/>" },
        { "no mark keeps its declaration", decl + "\n<root/>", 0, decl },
        { "mark without declaration end", "\xEF\xBB\xBF<root/>", 0, "\xEF\xBB\xBF<root/>" },
        { "three bytes", "\xEF\xBB\xBF", 0, "\xEF\xBB\xBF" },
        { "exactly four bytes", "\xEF\xBB\xBF<", 0, "\xEF\xBB\xBF<" },
        { "declaration end as last byte", "\xEF\xBB\xBF<?x?>", 8, "" },
    };
    for (const BomCase& c : cases) {
        std::vector<unsigned char> buf(c.input.begin(), c.input.end());
        unsigned removed = DeleteBOM(buf.data(), static_cast<unsigned>(buf.size()));
        EXPECT_EQ(removed, c.removed) << c.name;
        std::string after(buf.begin(), buf.begin() + (buf.size() - removed));
        EXPECT_EQ(after.substr(0, c.front.size()), c.front) << c.name;
    }
    EXPECT_EQ(DeleteBOM(nullptr, 100), 0u);
}

// ---------------------------------------------------------------- CoaXPress upload pieces

TEST(GrabwireCxp, ChecksumShiftsArithmetically)
{
    EXPECT_EQ(CXPUpgradeProc::Crc32Check("abc", 3), 0x356598D0u);
    std::vector<unsigned char> zeros(76, 0);
    EXPECT_EQ(CXPUpgradeProc::Crc32Check(zeros.data(), 76), 0u);
    EXPECT_EQ(CXPUpgradeProc::Crc32Check(nullptr, 10), 0u);
    // Continuing from a value equals checking the whole at once.
    unsigned part = CXPUpgradeProc::Crc32Check("ab", 2);
    EXPECT_EQ(CXPUpgradeProc::Crc32CheckInner(static_cast<int>(part), "c", 1), 0x356598D0u);
}

TEST(GrabwireCxp, PacketHeaderAndPayloadSize)
{
    EXPECT_EQ(CXPUpgradeProc::PayloadSize(96), 76u);
    EXPECT_EQ(CXPUpgradeProc::PayloadSize(999), 979u);
    EXPECT_EQ(CXPUpgradeProc::PayloadSize(1000), 980u);
    EXPECT_EQ(CXPUpgradeProc::PayloadSize(0), 980u);
    EXPECT_EQ(CXPUpgradeProc::PayloadSize(20), 0u);

    const unsigned char payload[8] = { 'a', 'b', 'c', 0, 1, 2, 3, 4 };
    unsigned char packet[28];
    CXPUpgradeProc::BuildPackage(packet, payload, 8, 160, 152);
    auto le32 = [&](int at) {
        return uint32_t(packet[at]) | uint32_t(packet[at + 1]) << 8 | uint32_t(packet[at + 2]) << 16
            | uint32_t(packet[at + 3]) << 24;
    };
    EXPECT_EQ(packet[0] | packet[1] << 8, 1);
    EXPECT_EQ(packet[2] | packet[3] << 8, 8);
    EXPECT_EQ(le32(4), CXPUpgradeProc::Crc32Check(payload, 8));
    EXPECT_EQ(le32(8), 0u);
    EXPECT_EQ(le32(12), 160u);
    EXPECT_EQ(le32(16), 152u);
    EXPECT_EQ(std::memcmp(packet + 20, payload, 8), 0);
}

TEST(GrabwireCxp, CameraErrorTable)
{
    const std::pair<int, unsigned> cases[] = {
        { 0x8001, 0x80000403 },
        { 0x8002, 0x80000002 },
        { 0x8003, 0x80000001 },
        { 0x8007, 0x80000001 },
        { 0x8008, 0x80000001 },
        { 0x8005, 0x80000400 },
        { 0x8006, 0x80000400 },
        { 0x8009, 0x80000004 },
        { 0x800A, 0x80000004 },
        { 0x800B, 0x80000402 },
        { 0x8FFF, 0x800004FF },
        { 0x8004, 0 },
        { 0x800C, 0 },
        { 0x0001, 0 },
        { 0, 0 },
    };
    for (auto c : cases)
        EXPECT_EQ(CXPUpgradeProc::CameraError2Vesk(c.first), c.second) << std::hex << c.first;
}
