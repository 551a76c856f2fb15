// The wrapper over an SDK build that lacks the five optional functions. This
// binary runs with the library search path pointing at that build.

#include "SimCamera.h"

#include <grabwire/Grabwire.h>

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

class GrabwireWithoutOptional : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Run only against the variant library, never the full one.
        if (dlsym(RTLD_DEFAULT, "VESK_CC_OpenInterfaceByGenTL") != nullptr)
            GTEST_SKIP() << "the SDK in use has the optional functions";
        SimCamera::reset();
    }
};

} // namespace

TEST_F(GrabwireWithoutOptional, InterfacesComeWithoutExtraInformation)
{
    Grabwire enumerator;
    _LUMO_GENTL_IF_INFO_LIST_ list = {};
    std::string producer = SimCamera::producerPath();
    testing::internal::CaptureStdout();
    ASSERT_EQ(enumerator.EnumInterfacesByGenTL(&list, producer.c_str()), 0u);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_GT(list.nInterfaceNum, 0u);
    for (unsigned i = 0; i < list.nInterfaceNum; ++i) {
        const _LUMO_GENTL_IF_INFO_* r = list.pIFInfo[i];
        EXPECT_EQ(r->bExtralInfoSupport, 0);
        EXPECT_STREQ(r->chSerialNumber, "");
        EXPECT_STREQ(r->chModelName, "");
        EXPECT_STREQ(r->chDeviceVersion, "");
        EXPECT_STREQ(r->chManufacturerName, "");
        EXPECT_STREQ(r->chUserDefinedName, "");
        EXPECT_NE(r->chInterfaceID[0], '\0');
    }
    // One line per query: five per interface.
    size_t lines = 0;
    for (size_t at = out.find("VESK_CC_GetInterfaceExtralInfo NULL\n"); at != std::string::npos;
         at = out.find("VESK_CC_GetInterfaceExtralInfo NULL\n", at + 1))
        ++lines;
    EXPECT_EQ(lines, 5u * list.nInterfaceNum);
}

TEST_F(GrabwireWithoutOptional, OptionalOperationsAnswerAbsent)
{
    Grabwire enumerator;
    _LUMO_GENTL_IF_INFO_LIST_ list = {};
    std::string producer = SimCamera::producerPath();
    testing::internal::CaptureStdout();
    ASSERT_EQ(enumerator.EnumInterfacesByGenTL(&list, producer.c_str()), 0u);
    testing::internal::GetCapturedStdout();
    ASSERT_GT(list.nInterfaceNum, 0u);

    Grabwire grabber;
    void* handle = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(grabber.OpenGenTLInterface(&handle, list.pIFInfo[0]), 0x90006101u);
    _LUMO_DEVICE_INFO_LIST_ devices = {};
    int dummy = 0;
    EXPECT_EQ(grabber.EnumDevicesByGenTLEx(&dummy, &devices), 0x90006101u);
    EXPECT_EQ(devices.nDeviceNum, 0u);
    EXPECT_EQ(grabber.CloseGenTLInterface(&dummy), 0x90006101u);
    char text[64];
    unsigned len = sizeof(text);
    testing::internal::CaptureStdout();
    EXPECT_EQ(grabber.GetInterfaceExtralInfo(list.pIFInfo[0], LUMO_GENTL_IF_SERIAL_NUMBER, text, &len),
        0x90006101u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "VESK_CC_GetInterfaceExtralInfo NULL\n");

    // The linked functions still work: devices behind the interface.
    EXPECT_EQ(enumerator.EnumDevicesByGenTL(list.pIFInfo[0], &devices), 0u);

    Grabwire camera;
    ASSERT_TRUE(SimCamera::open(camera, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial));
    unsigned char in[4] = { 1, 2, 3, 4 }, out[4] = {};
    EXPECT_EQ(camera.SetSecForISP(true, in, 4, out, 4), 0x90006101u);
    EXPECT_EQ(camera.Deinit(), 0u);
}
