// The wrapper against the virtual-camera SDK: enumeration, connection,
// node and register access, callbacks, argument and handle checks.

#include "SimCamera.h"

#include <grabwire/Grabwire.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class GrabwireSdk : public ::testing::Test {
protected:
    void SetUp() override { SimCamera::reset(); }
    void TearDown() override { VeskSim_ClearFaults(); }
};

struct TypeCase {
    unsigned type;
    const char* serial;
};

} // namespace

// ---------------------------------------------------------------- enumeration

TEST_F(GrabwireSdk, EnumeratesEveryTransportAndConvertsTheRecords)
{
    const TypeCase cases[] = {
        { LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial },
        { LUMO_INTERFACE_USB3, SimCamera::kUsbSerial },
        { LUMO_INTERFACE_CAMERALINK, SimCamera::kCameraLinkSerial },
    };
    for (const TypeCase& c : cases) {
        Grabwire enumerator;
        _LUMO_DEVICE_INFO_LIST_ list = {};
        ASSERT_EQ(enumerator.EnumDevices(static_cast<_LUMO_INTERFACE_TYPE_>(c.type), &list), 0u) << c.type;
        VESK_CC_DEVICE_INFO_LIST sdkList = {};
        ASSERT_EQ(VESK_CC_EnumDevices(c.type, &sdkList), 0);
        ASSERT_EQ(list.nDeviceNum, sdkList.nDeviceNum) << c.type;
        bool found = false;
        for (unsigned i = 0; i < list.nDeviceNum; ++i) {
            const _LUMO_DEVICE_INFO_EX_* own = list.pDeviceInfo[i];
            EXPECT_EQ(own->nTLayerType, c.type);
            // The same conversion applied to the SDK's own record.
            _LUMO_DEVICE_INFO_EX_ expected;
            Grabwire::VeskccDevice2Lumo(sdkList.pDeviceInfo[i], &expected);
            EXPECT_EQ(std::memcmp(own, &expected, sizeof(expected)), 0) << c.type << " record " << i;
            if (std::strcmp(own->chSerialNumber, c.serial) == 0)
                found = true;
        }
        EXPECT_TRUE(found) << c.serial;
    }
}

TEST_F(GrabwireSdk, GigeRecordCarriesTheAddresses)
{
    Grabwire enumerator;
    _LUMO_DEVICE_INFO_LIST_ list = {};
    ASSERT_EQ(enumerator.EnumDevices(LUMO_INTERFACE_GIGE, &list), 0u);
    VESK_CC_DEVICE_INFO_LIST sdkList = {};
    ASSERT_EQ(VESK_CC_EnumDevices(VESK_TL_GIGE, &sdkList), 0);
    for (unsigned i = 0; i < list.nDeviceNum; ++i) {
        const auto& own = list.pDeviceInfo[i]->SpecialInfo.stGigEInfo;
        const auto& sdk = sdkList.pDeviceInfo[i]->SpecialInfo.stGigEInfo;
        EXPECT_EQ(own.nCurrentIp, sdk.nIpAddress);
        EXPECT_EQ(own.nCurrentSubNetMask, sdk.nSubnetMask);
        EXPECT_EQ(own.nNetExport, sdk.nHostInterfaceIp);
        EXPECT_EQ(own.nMacAddrLow, sdkList.pDeviceInfo[i]->nMacLow);
        EXPECT_EQ(own.nOccupyHostIp, sdk.nOccupyingHostIp);
        EXPECT_NE(own.nCurrentIp, 0u);
    }
}

TEST_F(GrabwireSdk, CombinedAndGentlFlagsAskForEveryTransport)
{
    Grabwire enumerator;
    _LUMO_DEVICE_INFO_LIST_ all = {};
    VESK_CC_DEVICE_INFO_LIST sdkAll = {};
    ASSERT_EQ(VESK_CC_EnumDevices(VESK_TL_UNKNOWN, &sdkAll), 0);
    for (unsigned type : { 16u, 5u, 0u, 15u }) {
        ASSERT_EQ(enumerator.EnumDevices(static_cast<_LUMO_INTERFACE_TYPE_>(type), &all), 0u);
        EXPECT_EQ(all.nDeviceNum, sdkAll.nDeviceNum) << type;
    }
}

TEST_F(GrabwireSdk, LaterEnumerationReusesTheRecords)
{
    Grabwire enumerator;
    _LUMO_DEVICE_INFO_LIST_ gige = {};
    _LUMO_DEVICE_INFO_LIST_ usb = {};
    ASSERT_EQ(enumerator.EnumDevices(LUMO_INTERFACE_GIGE, &gige), 0u);
    ASSERT_GT(gige.nDeviceNum, 0u);
    ASSERT_EQ(enumerator.EnumDevices(LUMO_INTERFACE_USB3, &usb), 0u);
    ASSERT_GT(usb.nDeviceNum, 0u);
    // The first list's pointers now show the second result.
    EXPECT_EQ(gige.pDeviceInfo[0], usb.pDeviceInfo[0]);
    EXPECT_EQ(gige.pDeviceInfo[0]->nTLayerType, 4u);
}

TEST_F(GrabwireSdk, FailedEnumerationLeavesTheListAlone)
{
    Grabwire enumerator;
    _LUMO_DEVICE_INFO_LIST_ list;
    std::memset(&list, 0x11, sizeof(list));
    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_EnumDevices", static_cast<int>(0x80000204), VESKSIM_FAULT_ONCE, 1), 0);
    EXPECT_EQ(enumerator.EnumDevices(LUMO_INTERFACE_GIGE, &list), 0x90006304u);
    EXPECT_EQ(list.nDeviceNum, 0x11111111u);
}

TEST_F(GrabwireSdk, GentlProducerInterfacesAndDevices)
{
    Grabwire enumerator;
    _LUMO_GENTL_IF_INFO_LIST_ interfaces = {};
    std::string producer = SimCamera::producerPath();
    ASSERT_EQ(enumerator.EnumInterfacesByGenTL(&interfaces, producer.c_str()), 0u);
    ASSERT_GT(interfaces.nInterfaceNum, 0u);
    VESK_CC_GENTL_IF_INFO_LIST sdkInterfaces = {};
    ASSERT_EQ(VESK_CC_EnumInterfacesByGenTL(&sdkInterfaces, producer.c_str()), 0);
    ASSERT_EQ(interfaces.nInterfaceNum, sdkInterfaces.nInterfaceNum);

    bool cxpFound = false;
    for (unsigned i = 0; i < interfaces.nInterfaceNum; ++i) {
        _LUMO_GENTL_IF_INFO_* record = interfaces.pIFInfo[i];
        EXPECT_STREQ(record->chInterfaceID, sdkInterfaces.pIFInfo[i]->chInterfaceID);
        EXPECT_STREQ(record->chDisplayName, sdkInterfaces.pIFInfo[i]->chDisplayName);
        EXPECT_EQ(record->nCarried, sdkInterfaces.pIFInfo[i]->nCtiIndex);
        EXPECT_EQ(record->nCleared, 0u);
        // The extra information comes from the optional SDK query.
        EXPECT_EQ(record->bExtralInfoSupport, 1);
        // Each text as the SDK gives it, every query with the full width
        // (the SDK writes the length back into its argument).
        const std::pair<int, const char*> texts[] = {
            { VESK_GENTL_IF_INFO_SERIAL, record->chSerialNumber },
            { VESK_GENTL_IF_INFO_MODEL, record->chModelName },
            { VESK_GENTL_IF_INFO_VERSION, record->chDeviceVersion },
            { VESK_GENTL_IF_INFO_MANUFACTURER, record->chManufacturerName },
            { VESK_GENTL_IF_INFO_USER_NAME, record->chUserDefinedName },
        };
        for (const auto& t : texts) {
            char expected[64] = {};
            unsigned len = sizeof(expected);
            ASSERT_EQ(VESK_CC_GetInterfaceExtralInfo(sdkInterfaces.pIFInfo[i], t.first, expected, &len), 0);
            EXPECT_STREQ(t.second, expected) << "query " << t.first;
            EXPECT_NE(expected[0], '\0');
        }
        for (const char* text : { record->chSerialNumber, record->chModelName, record->chDeviceVersion,
                 record->chManufacturerName, record->chUserDefinedName })
            EXPECT_LT(std::strlen(text), 64u);

        _LUMO_DEVICE_INFO_LIST_ devices = {};
        ASSERT_EQ(enumerator.EnumDevicesByGenTL(record, &devices), 0u);
        VESK_CC_GENTL_DEV_INFO_LIST sdkDevices = {};
        ASSERT_EQ(VESK_CC_EnumDevicesByGenTL(sdkInterfaces.pIFInfo[i], &sdkDevices), 0);
        ASSERT_EQ(devices.nDeviceNum, sdkDevices.nDeviceNum);
        for (unsigned k = 0; k < devices.nDeviceNum; ++k) {
            _LUMO_DEVICE_INFO_EX_ expected;
            Grabwire::VeskccGentlDevinfo2LumoDevice(sdkDevices.pDeviceInfo[k], &expected);
            EXPECT_EQ(std::memcmp(devices.pDeviceInfo[k], &expected, sizeof(expected)), 0);
            EXPECT_EQ(devices.pDeviceInfo[k]->nTLayerType, 16u);
            if (std::strcmp(devices.pDeviceInfo[k]->chSerialNumber, SimCamera::kCxpSerial) == 0) {
                EXPECT_STREQ(devices.pDeviceInfo[k]->SpecialInfo.stGenTLInfo.chTLType, "CXP");
                cxpFound = true;
            }
        }

        // The same devices through the opened interface.
        Grabwire grabber;
        void* handle = nullptr;
        ASSERT_EQ(grabber.OpenGenTLInterface(&handle, record), 0u);
        ASSERT_NE(handle, nullptr);
        _LUMO_DEVICE_INFO_LIST_ viaHandle = {};
        ASSERT_EQ(grabber.EnumDevicesByGenTLEx(handle, &viaHandle), 0u);
        EXPECT_EQ(viaHandle.nDeviceNum, devices.nDeviceNum);
        EXPECT_EQ(grabber.CloseGenTLInterface(handle), 0u);
    }
    EXPECT_TRUE(cxpFound);
    EXPECT_EQ(enumerator.UnloadGenTLLibrary(producer.c_str()), 0u);
}

TEST_F(GrabwireSdk, InterfaceLeftOpenIsClosedByDeinit)
{
    Grabwire enumerator;
    _LUMO_GENTL_IF_INFO_LIST_ interfaces = {};
    std::string producer = SimCamera::producerPath();
    ASSERT_EQ(enumerator.EnumInterfacesByGenTL(&interfaces, producer.c_str()), 0u);
    ASSERT_GT(interfaces.nInterfaceNum, 0u);
    uint64_t closes = VeskSim_CallCount("VESK_CC_CloseInterfaceByGenTL");
    {
        Grabwire grabber;
        void* handle = nullptr;
        ASSERT_EQ(grabber.OpenGenTLInterface(&handle, interfaces.pIFInfo[0]), 0u);
        EXPECT_EQ(grabber.Deinit(), 0u);
    }
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_CloseInterfaceByGenTL") - closes, 1u);
}

TEST_F(GrabwireSdk, EnumerationAfterDeinitUsesAFreshInterfaceBuffer)
{
    // Deinit frees the interface buffer; the destructor must not free it
    // again, and a later enumeration must not write into the freed block
    // (both caught by the address sanitizer build).
    Grabwire camera;
    _LUMO_GENTL_IF_INFO_LIST_ interfaces = {};
    std::string producer = SimCamera::producerPath();
    ASSERT_EQ(camera.EnumInterfacesByGenTL(&interfaces, producer.c_str()), 0u);
    ASSERT_TRUE(SimCamera::open(camera, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial));
    EXPECT_EQ(camera.Deinit(), 0u);
    EXPECT_EQ(camera.Deinit(), 0u);
    ASSERT_EQ(camera.EnumInterfacesByGenTL(&interfaces, producer.c_str()), 0u);
    ASSERT_GT(interfaces.nInterfaceNum, 0u);
    EXPECT_NE(interfaces.pIFInfo[0]->chInterfaceID[0], '\0');
    ASSERT_TRUE(SimCamera::open(camera, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial));
    EXPECT_EQ(camera.Deinit(), 0u);
}

TEST_F(GrabwireSdk, AccessibilityAndMulticastByRecord)
{
    _LUMO_DEVICE_INFO_EX_ record;
    ASSERT_TRUE(SimCamera::findDevice(LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial, &record));
    Grabwire enumerator;
    bool ok = false;
    EXPECT_EQ(enumerator.IsDeviceAccessible(&record, VESK_ACCESS_EXCLUSIVE, &ok), 0u);
    EXPECT_TRUE(ok);
    bool multicast = true;
    EXPECT_EQ(enumerator.GetMulticastStatus(&record, &multicast), 0u);
    EXPECT_FALSE(multicast);

    Grabwire holder;
    ASSERT_TRUE(SimCamera::open(holder, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial));
    EXPECT_EQ(enumerator.IsDeviceAccessible(&record, VESK_ACCESS_EXCLUSIVE, &ok), 0u);
    EXPECT_FALSE(ok);
    holder.DisConnect();
}

// ---------------------------------------------------------------- argument and handle checks

TEST_F(GrabwireSdk, NullPointersAreRefusedBeforeAnythingElse)
{
    // Checked on an object without a handle: the pointer check comes first.
    Grabwire g;
    _LUMO_DEVICE_INFO_EX_ rec = {};
    _LUMO_GENTL_IF_INFO_ ifRec = {};
    unsigned u = 0;
    void* h = nullptr;
    bool b = false;
    long long ll = 0;
    char text[8];
    const std::vector<std::pair<const char*, std::function<unsigned()>>> calls = {
        { "IsDriverWorking", [&] { return g.IsDriverWorking(nullptr); } },
        { "EnumDevices", [&] { return g.EnumDevices(LUMO_INTERFACE_GIGE, nullptr); } },
        { "EnumInterfacesByGenTL list", [&] { return g.EnumInterfacesByGenTL(nullptr, "x.cti"); } },
        { "GetInterfaceExtralInfo",
            [&] { return g.GetInterfaceExtralInfo(&ifRec, LUMO_GENTL_IF_MODEL_NAME, nullptr, &u); } },
        { "GetInterfaceExtralInfo len",
            [&] { return g.GetInterfaceExtralInfo(&ifRec, LUMO_GENTL_IF_MODEL_NAME, text, nullptr); } },
        { "EnumDevicesByGenTL", [&] { return g.EnumDevicesByGenTL(nullptr, nullptr); } },
        { "OpenGenTLInterface", [&] { return g.OpenGenTLInterface(nullptr, &ifRec); } },
        { "EnumDevicesByGenTLEx", [&] { return g.EnumDevicesByGenTLEx(nullptr, nullptr); } },
        { "CloseGenTLInterface", [&] { return g.CloseGenTLInterface(nullptr); } },
        { "IsDeviceAccessible", [&] { return g.IsDeviceAccessible(&rec, 1, nullptr); } },
        { "GetMulticastStatus", [&] { return g.GetMulticastStatus(nullptr, &b); } },
        { "Init", [&] { return g.Init(nullptr); } },
        { "ChangeDeviceInfo", [&] { return g.ChangeDeviceInfo(nullptr); } },
        { "CreateCamHandle", [&] { return g.CreateCamHandle(nullptr); } },
        { "GetDeviceInfo", [&] { return g.GetDeviceInfo(nullptr); } },
        { "SetIntegerNodeValue", [&] { return g.SetIntegerNodeValue(nullptr, 1); } },
        { "SetStringNodeValue", [&] { return g.SetStringNodeValue("DeviceUserID", nullptr); } },
        { "SetCommandNodeValue", [&] { return g.SetCommandNodeValue(nullptr); } },
        { "GetIntegerNodeValue", [&] { return g.GetIntegerNodeValue("Width", nullptr, true); } },
        { "GetFloatNodeValue", [&] { return g.GetFloatNodeValue(nullptr, nullptr, false); } },
        { "GetEnumNodeValue", [&] { return g.GetEnumNodeValue("PixelFormat", nullptr, false); } },
        { "GetBoolNodeValue", [&] { return g.GetBoolNodeValue("ReverseX", nullptr, true); } },
        { "GetStringNodeValue",
            [&] { return g.GetStringNodeValue("DeviceUserID", nullptr, 8, nullptr, true); } },
        { "GetNodeAccessMode",
            [&] { return g.GetNodeAccessMode("Width", static_cast<VESK_XML_AccessMode*>(nullptr)); } },
        { "GetValueFromReg", [&] { return g.GetValueFromReg(0, nullptr, 4); } },
        { "SetValueFromReg", [&] { return g.SetValueFromReg(0, nullptr, 4); } },
        { "LoadFeatures", [&] { return g.LoadFeatures(nullptr); } },
        { "SaveFeatures", [&] { return g.SaveFeatures(nullptr); } },
        { "FileAccessRead", [&] { return g.FileAccessRead(nullptr); } },
        { "FileAccessWrite", [&] { return g.FileAccessWrite(nullptr); } },
        { "FileAccessProgress", [&] { return g.FileAccessProgress(&ll, nullptr); } },
        { "SetTransmissionType", [&] { return g.SetTransmissionType(nullptr); } },
        { "GetUsbTransferSize", [&] { return g.GetUsbTransferSize(nullptr); } },
        { "GetUsbTransferWays", [&] { return g.GetUsbTransferWays(nullptr); } },
        { "GetGigeGvcpTimeout", [&] { return g.GetGigeGvcpTimeout(nullptr); } },
        { "GetGigeRetryGvcpTimes", [&] { return g.GetGigeRetryGvcpTimes(nullptr); } },
        { "GetGigeGvspTimeout", [&] { return g.GetGigeGvspTimeout(nullptr); } },
        { "GetDeviceBaudrate", [&] { return g.GetDeviceBaudrate(nullptr); } },
        { "GetSupportBaudrate", [&] { return g.GetSupportBaudrate(nullptr); } },
        { "GetMatchInfoDetect", [&] { return g.GetMatchInfoDetect(nullptr); } },
        { "HB_Decode", [&] { return g.HB_Decode(nullptr); } },
        { "ReadDebugInfo", [&] { return g.ReadDebugInfo(0, nullptr, 8); } },
        { "IssueActionCommand", [&] { return g.IssueActionCommand(nullptr, nullptr); } },
        { "GetOptimalPacketSize", [&] { return g.GetOptimalPacketSize(nullptr); } },
        { "GetBoardDeviceType", [&] { return g.GetBoardDeviceType(nullptr); } },
        { "SetSecForISP", [&] { return g.SetSecForISP(false, nullptr, 0, nullptr, 0); } },
        { "LocalUpgrade", [&] { return g.LocalUpgrade(nullptr); } },
        { "GetUpgradeProgress", [&] { return g.GetUpgradeProgress(nullptr); } },
        { "GetFrameInfo", [&] { return g.GetFrameInfo(nullptr, 10); } },
        { "FreeFrameInfo", [&] { return g.FreeFrameInfo(nullptr); } },
        { "GetGenICamTranslateXml buf", [&] { return g.GetGenICamTranslateXml(nullptr, 8, &u); } },
        { "GetGenICamTranslateXml needed",
            [&] { return g.GetGenICamTranslateXml(reinterpret_cast<unsigned char*>(text), 8, nullptr); } },
    };
    (void)h;
    uint64_t sdkCalls = VeskSim_CallCount("*");
    for (const auto& call : calls)
        EXPECT_EQ(call.second(), 0x90006001u) << call.first;
    EXPECT_EQ(VeskSim_CallCount("*"), sdkCalls);
}

TEST_F(GrabwireSdk, WithoutAHandleEachOperationGivesItsCode)
{
    Grabwire g;
    unsigned u = 0;
    bool b = false;
    long long a = 0, c = 0;
    char text[8];
    _VESKCC_INTVALUE_EX_T iv = {};
    _VESK_CC_HB_DECODE_PARAM_T_ hb = {};
    VESK_XML_AccessMode mode = VESK_AM_RW;
    _LUMO_DATA_INFO_ frame = {};
    unsigned char buf[8];
    const std::vector<std::tuple<const char*, unsigned, std::function<unsigned()>>> calls = {
        { "IsDriverWorking", 0x90006003, [&] { return g.IsDriverWorking(&b); } },
        { "SetIntegerNodeValue", 0x90006003, [&] { return g.SetIntegerNodeValue("Width", 1); } },
        { "GetIntegerNodeValue", 0x90006003, [&] { return g.GetIntegerNodeValue("Width", &iv, false); } },
        { "GetValueFromReg", 0x90006003, [&] { return g.GetValueFromReg(0x100, buf, 4); } },
        { "FileAccessProgress", 0x90006003, [&] { return g.FileAccessProgress(&a, &c); } },
        { "SetUsbTransferSize", 0x90006003, [&] { return g.SetUsbTransferSize(1); } },
        { "GetGigeGvcpTimeout", 0x90006003, [&] { return g.GetGigeGvcpTimeout(&u); } },
        { "SetResendInfo", 0x90006003, [&] { return g.SetResendInfo(1, 2, 3); } },
        { "GetGenICamXml", 0x90006003, [&] { return g.GetGenICamXml(buf, 8, &u); } },
        { "RegisterExceptionCallBack", 0x90006003,
            [&] { return g.RegisterExceptionCallBack(nullptr, nullptr); } },
        { "InvalidateNodes", 0x90006003, [&] { return g.InvalidateNodes(); } },
        { "GetOptimalPacketSize", 0x90006003, [&] { return g.GetOptimalPacketSize(&u); } },
        { "SetSecForISP", 0x90006003, [&] { return g.SetSecForISP(false, buf, 8, buf, 8); } },
        { "LocalUpgrade", 0x90006003, [&] { return g.LocalUpgrade("/nonexistent.bin"); } },
        { "GetUpgradeProgress", 0x90006003, [&] { return g.GetUpgradeProgress(&u); } },
        { "StartGrabbing", 0x90006003, [&] { return g.StartGrabbing(); } },
        { "SetImageNodeNum", 0x90006003, [&] { return g.SetImageNodeNum(4); } },
        { "GetFrameInfo", 0x90006003, [&] { return g.GetFrameInfo(&frame, 10); } },
        { "FreeFrameInfo", 0x90006003, [&] { return g.FreeFrameInfo(&frame); } },
        { "GetGenICamTranslateXml", 0x90006003, [&] { return g.GetGenICamTranslateXml(buf, 8, &u); } },
        { "HB_Decode", 0x90006103, [&] { return g.HB_Decode(&hb); } },
        { "ReadDebugInfo", 0x90006103, [&] { return g.ReadDebugInfo(0, text, 8); } },
        { "SetISPEnable", 0x90006103, [&] { return g.SetISPEnable(1); } },
        { "GetNodeAccessMode", 0x90006103, [&] { return g.GetNodeAccessMode("Width", &mode); } },
        { "GetBoardDeviceType", 0x90006103, [&] { return g.GetBoardDeviceType(&iv); } },
        { "OpenDeviceForUpgrade", 0x90006103, [&] { return g.OpenDeviceForUpgrade(1, 0); } },
        // The readability query fails first and leaves the mode undefined.
        { "GetIntegerNodeValue checked", 0x90006206,
            [&] { return g.GetIntegerNodeValue("Width", &iv, true); } },
        { "GetStringNodeValue checked", 0x90006206,
            [&] { return g.GetStringNodeValue("DeviceUserID", text, 8, nullptr, true); } },
        { "Deinit", 0, [&] { return g.Deinit(); } },
        { "DisConnect", 0, [&] { return g.DisConnect(); } },
    };
    for (const auto& call : calls)
        EXPECT_EQ(std::get<2>(call)(), std::get<1>(call)) << std::get<0>(call);
    EXPECT_EQ(mode, VESK_AM_RW); // untouched
}

// ---------------------------------------------------------------- nodes and registers

namespace {

class GrabwireOpenCamera : public GrabwireSdk {
protected:
    void SetUp() override
    {
        GrabwireSdk::SetUp();
        ASSERT_TRUE(SimCamera::open(m_camera, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial));
    }
    void TearDown() override
    {
        m_camera.Deinit();
        GrabwireSdk::TearDown();
    }
    Grabwire m_camera;
};

} // namespace

TEST_F(GrabwireOpenCamera, ReadableCheckAsksTheAccessModeFirst)
{
    _VESKCC_INTVALUE_EX_T value = {};
    uint64_t reads = VeskSim_CallCount("VESK_CC_GetIntValueEx");
    // An unknown node has no access mode: refused without reading.
    EXPECT_EQ(m_camera.GetIntegerNodeValue("NoSuchNode", &value, true), 0x90006206u);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_GetIntValueEx"), reads);
    // Unchecked, the SDK itself is asked and answers with its own status.
    EXPECT_EQ(m_camera.GetIntegerNodeValue("NoSuchNode", &value, false), 0x90006201u);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_GetIntValueEx"), reads + 1);
    // A write-only node passes the check, so the read reaches the SDK.
    VESK_XML_AccessMode mode = VESK_AM_Undefined;
    ASSERT_EQ(m_camera.GetNodeAccessMode("DeviceReset", &mode), 0u);
    EXPECT_EQ(mode, VESK_AM_WO);
    EXPECT_TRUE(m_camera.IsNodeReadable("DeviceReset"));
    m_camera.GetIntegerNodeValue("DeviceReset", &value, true);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_GetIntValueEx"), reads + 2);
    EXPECT_TRUE(m_camera.IsNodeReadable("Width"));
    EXPECT_FALSE(m_camera.IsNodeReadable("NoSuchNode"));
    int intMode = -1;
    EXPECT_EQ(m_camera.GetNodeAccessMode("Width", &intMode), 0u);
    EXPECT_EQ(intMode, VESK_AM_RW);
}

TEST_F(GrabwireOpenCamera, NodesOfEveryType)
{
    // Integer
    ASSERT_EQ(m_camera.SetIntegerNodeValue("Width", 320), 0u);
    _VESKCC_INTVALUE_EX_T iv;
    std::memset(&iv, 0x5A, sizeof(iv));
    ASSERT_EQ(m_camera.GetIntegerNodeValue("Width", &iv, true), 0u);
    EXPECT_EQ(iv.nCurValue, 320);
    EXPECT_GE(iv.nMax, 320);
    EXPECT_LE(iv.nMin, 320);
    EXPECT_GT(iv.nInc, 0);
    EXPECT_EQ(m_camera.SetIntegerNodeValue("Width", 1000000000), 0x90006202u); // out of range
    // Float
    ASSERT_EQ(m_camera.SetFloatNodeValue("ExposureTime", 2500.0f), 0u);
    _VESKCC_FLOATVALUE_T fv = {};
    ASSERT_EQ(m_camera.GetFloatNodeValue("ExposureTime", &fv, true), 0u);
    EXPECT_FLOAT_EQ(fv.fCurValue, 2500.0f);
    EXPECT_GT(fv.fMax, fv.fMin);
    // Enumeration
    _VESKCC_ENUMVALUE_T ev = {};
    ASSERT_EQ(m_camera.GetEnumNodeValue("PixelFormat", &ev, true), 0u);
    ASSERT_GT(ev.nSupportedNum, 0u);
    ASSERT_LE(ev.nSupportedNum, 64u);
    unsigned other = ev.nSupportValue[ev.nSupportedNum - 1];
    ASSERT_EQ(m_camera.SetEnumNodeValue("PixelFormat", other), 0u);
    ASSERT_EQ(m_camera.GetEnumNodeValue("PixelFormat", &ev, false), 0u);
    EXPECT_EQ(ev.nCurValue, other);
    // Boolean
    ASSERT_EQ(m_camera.SetBoolNodeValue("ReverseX", true), 0u);
    bool flag = false;
    ASSERT_EQ(m_camera.GetBoolNodeValue("ReverseX", &flag, true), 0u);
    EXPECT_TRUE(flag);
    // String
    ASSERT_EQ(m_camera.SetStringNodeValue("DeviceUserID", "Hello"), 0u);
    char text[16];
    std::memset(text, 'x', sizeof(text));
    int maxLength = 0;
    ASSERT_EQ(m_camera.GetStringNodeValue("DeviceUserID", text, sizeof(text), &maxLength, true), 0u);
    EXPECT_STREQ(text, "Hello");
    EXPECT_GT(maxLength, 0);
    // Four bytes of a five-character value: no terminator, the rest untouched.
    char shortBuf[6];
    std::memset(shortBuf, 'x', sizeof(shortBuf));
    ASSERT_EQ(m_camera.GetStringNodeValue("DeviceUserID", shortBuf, 4, nullptr, true), 0u);
    EXPECT_EQ(std::string(shortBuf, 6), "Hellxx");
    // Command
    EXPECT_EQ(m_camera.SetCommandNodeValue("TimestampLatch"), 0u);
    // A node of another type.
    EXPECT_EQ(m_camera.GetFloatNodeValue("Width", &fv, false), 0x90006203u);
}

TEST_F(GrabwireOpenCamera, FailedReadLeavesTheOutputAlone)
{
    _VESKCC_INTVALUE_EX_T iv;
    std::memset(&iv, 0x5A, sizeof(iv));
    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_GetIntValueEx", static_cast<int>(0x80000005), VESKSIM_FAULT_ONCE, 1), 0);
    EXPECT_EQ(m_camera.GetIntegerNodeValue("Width", &iv, false), 0x900061FFu);
    EXPECT_EQ(iv.nCurValue, 0x5A5A5A5A5A5A5A5All);
    char text[8];
    std::memset(text, 'q', sizeof(text));
    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_GetStringValue", static_cast<int>(0x80000106), VESKSIM_FAULT_ONCE, 1),
        0);
    EXPECT_EQ(m_camera.GetStringNodeValue("DeviceUserID", text, 8, nullptr, false), 0x90006206u);
    EXPECT_EQ(text[0], 'q');
}

TEST_F(GrabwireOpenCamera, RegistersAndTransportValues)
{
    const uint32_t pattern = 0xA5C3E1F7;
    uint32_t word = pattern;
    const long long address = 0x20000;
    ASSERT_EQ(m_camera.SetValueFromReg(address, &word, 4), 0u);
    word = 0;
    ASSERT_EQ(m_camera.GetValueFromReg(address, &word, 4), 0u);
    EXPECT_EQ(word, pattern);

    ASSERT_EQ(m_camera.SetGigeGvcpTimeout(750), 0u);
    unsigned value = 0;
    ASSERT_EQ(m_camera.GetGigeGvcpTimeout(&value), 0u);
    EXPECT_EQ(value, 750u);
    ASSERT_EQ(m_camera.SetGigeRetryGvcpTimes(5), 0u);
    ASSERT_EQ(m_camera.GetGigeRetryGvcpTimes(&value), 0u);
    EXPECT_EQ(value, 5u);
    unsigned packet = 12345;
    ASSERT_EQ(m_camera.GetOptimalPacketSize(&packet), 0u);
    EXPECT_GT(packet, 0u);
    EXPECT_NE(packet, 12345u);
    ASSERT_EQ(VeskSim_InjectFault(
                  "VESK_CC_GetOptimalPacketSize", static_cast<int>(0x80000206), VESKSIM_FAULT_ONCE, 1),
        0);
    packet = 7;
    EXPECT_EQ(m_camera.GetOptimalPacketSize(&packet), 0x90006306u);
    EXPECT_EQ(packet, 7u);

    long long total = -1, completed = -1;
    EXPECT_EQ(m_camera.FileAccessProgress(&total, &completed), 0u);
    EXPECT_GE(total, 0);
    EXPECT_GE(completed, 0);

    bool working = false;
    EXPECT_EQ(m_camera.IsDriverWorking(&working), 0u);
    EXPECT_TRUE(working);

    std::vector<unsigned char> xml(4 * 1024 * 1024);
    unsigned xmlLength = 0;
    ASSERT_EQ(m_camera.GetGenICamXml(xml.data(), unsigned(xml.size()), &xmlLength), 0u);
    EXPECT_GT(xmlLength, 100u);
}

// ---------------------------------------------------------------- lifecycle

TEST_F(GrabwireSdk, ConnectWithoutInitFailsWithTheSdkStatus)
{
    Grabwire camera;
    unsigned status = camera.Connect(VESK_ACCESS_EXCLUSIVE);
    EXPECT_NE(status, 0u);
    EXPECT_NE(status, 0x90006003u);
    EXPECT_GE(status, 0x90006100u);
    EXPECT_LE(status, 0x900065FFu);
    EXPECT_EQ(camera.Deinit(), 0u);
}

TEST_F(GrabwireSdk, DisConnectReturnsTheSdkStatusUntranslated)
{
    Grabwire camera;
    ASSERT_TRUE(SimCamera::open(camera, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial));
    ASSERT_EQ(
        VeskSim_InjectFault("VESK_CC_CloseDevice", static_cast<int>(0x80000204), VESKSIM_FAULT_ONCE, 1), 0);
    EXPECT_EQ(camera.DisConnect(), 0x80000204u);
    // The handle stays: the camera can be closed and opened again.
    EXPECT_EQ(camera.DisConnect(), 0u);
    EXPECT_EQ(camera.Connect(VESK_ACCESS_EXCLUSIVE), 0u);
    EXPECT_EQ(camera.DisConnect(), 0u);
    EXPECT_EQ(camera.Connect(VESK_ACCESS_EXCLUSIVE), 0u);
    EXPECT_EQ(camera.Deinit(), 0u);
}

TEST_F(GrabwireSdk, GetDeviceInfoCreatesTheHandleFromTheStoredRecord)
{
    _LUMO_DEVICE_INFO_EX_ record;
    ASSERT_TRUE(SimCamera::findDevice(LUMO_INTERFACE_USB3, SimCamera::kUsbSerial, &record));
    Grabwire camera;
    ASSERT_EQ(camera.ChangeDeviceInfo(&record), 0u);
    _LUMO_DEVICE_INFO_EX_ info = {};
    ASSERT_EQ(camera.GetDeviceInfo(&info), 0u);
    EXPECT_STREQ(info.chSerialNumber, SimCamera::kUsbSerial);
    EXPECT_EQ(info.nTLayerType, 4u);
    EXPECT_EQ(camera.Connect(VESK_ACCESS_EXCLUSIVE), 0u);
    EXPECT_EQ(camera.Deinit(), 0u);
}

TEST_F(GrabwireSdk, ForceIpRewritesTheStoredAddressAndDropsTheHandle)
{
    Grabwire camera;
    ASSERT_TRUE(SimCamera::open(camera, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial));
    ASSERT_EQ(camera.DisConnect(), 0u);
    const unsigned ip = 0xC0A80A4D, mask = 0xFFFFFF00, gateway = 0xC0A80A01; // 192.168.10.77/24, simulated
    ASSERT_EQ(camera.ForceIP(ip, mask, gateway), 0u);
    // No handle now: plain operations answer so until Connect recreates it.
    _VESKCC_INTVALUE_EX_T iv = {};
    EXPECT_EQ(camera.GetIntegerNodeValue("Width", &iv, false), 0x90006003u);
    ASSERT_EQ(camera.Connect(VESK_ACCESS_EXCLUSIVE), 0u);
    _LUMO_DEVICE_INFO_EX_ info = {};
    ASSERT_EQ(camera.GetDeviceInfo(&info), 0u);
    EXPECT_EQ(info.SpecialInfo.stGigEInfo.nCurrentIp, ip);
    EXPECT_EQ(info.SpecialInfo.stGigEInfo.nCurrentSubNetMask, mask);
    EXPECT_EQ(camera.Deinit(), 0u);
}

TEST_F(GrabwireSdk, SdkVersionText)
{
    unsigned v = VESK_CC_GetSDKVersion();
    QString expected
        = QString("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
    EXPECT_EQ(Grabwire::GetSdkVersion(), expected);
    uint64_t calls = VeskSim_CallCount("VESK_CC_GetSDKVersion");
    EXPECT_EQ(Grabwire::GetSdkVersion(true), expected);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_GetSDKVersion"), calls);
}

// ---------------------------------------------------------------- callbacks

namespace {
struct CallbackLog {
    std::atomic<int> disconnects { 0 };
    std::atomic<void*> user { nullptr };
    std::atomic<int> events { 0 };
};

void onException(unsigned int type, void* user)
{
    auto* log = static_cast<CallbackLog*>(user);
    if (type == VESK_EXCEPTION_DEV_DISCONNECT)
        ++log->disconnects;
    log->user = user;
}

void onEvent(VESK_EVENT_OUT_INFO*, void* user)
{
    ++static_cast<CallbackLog*>(user)->events;
}
} // namespace

TEST_F(GrabwireOpenCamera, DisconnectAndEventCallbacks)
{
    CallbackLog log;
    ASSERT_EQ(m_camera.RegisterExceptionCallBack(onException, &log), 0u);
    ASSERT_EQ(m_camera.RegisterAllCameraEventCB(onEvent, &log), 0u);
    ASSERT_EQ(VeskSim_FireEvent(SimCamera::kGigeSerial, "ExposureEnd", 0x9001, 1), 0);
    VeskSim_FlushEvents();
    EXPECT_EQ(log.events.load(), 1);
    ASSERT_EQ(VeskSim_Unplug(SimCamera::kGigeSerial), 0);
    VeskSim_FlushEvents();
    EXPECT_EQ(log.disconnects.load(), 1);
    EXPECT_EQ(log.user.load(), &log);
    // The vanished device answers with a status, never a crash.
    _VESKCC_INTVALUE_EX_T iv = {};
    EXPECT_EQ(m_camera.GetIntegerNodeValue("Width", &iv, false), 0x90006306u);
    EXPECT_FALSE(m_camera.IsNodeReadable("Width"));
    EXPECT_EQ(m_camera.GetIntegerNodeValue("Width", &iv, true), 0x90006206u);
    EXPECT_NE(m_camera.DisConnect(), 0xFFFFFFFFu); // any status, no crash
}
