// The loaders of the shared libViewpane, as the program has them: the
// outside libraries come from libViewpane's own folder (this program links
// none of them and runs elsewhere), the camera SDK's device record is read
// as the SDK writes it, and an unknown handle type stops every wrapper but
// the image encoder.
#include <viewpane/LoadVeskCamLib.h>

#include <VeskCameraControl.h>

#include "TempDataRoot.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

const std::string kBin = TARVO_OUTPUT_DIR;

void* loaded(const std::string& name)
{
    return dlopen((kBin + "/" + name).c_str(), RTLD_LAZY | RTLD_NOLOAD);
}

template <typename Fn> Fn symbol(const char* library, const char* name)
{
    void* handle = loaded(library);
    return handle ? reinterpret_cast<Fn>(dlsym(handle, name)) : nullptr;
}

class OutsideLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(m_previous, sizeof m_previous), nullptr);
        // Nothing of the libraries where the program runs.
        ASSERT_EQ(chdir(m_root.path().toLocal8Bit().constData()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(m_previous), 0); }

    TempDataRoot m_root;
    char m_previous[PATH_MAX] = {};
};

TEST_F(OutsideLoad, LibrariesComeFromViewpanesOwnFolder)
{
    ASSERT_EQ(loaded("libVeskCameraControl.so"), nullptr);
    ASSERT_EQ(loaded("libVeskStereoAppCtrl.so"), nullptr);
    LoadVeskCamLib lib;
    EXPECT_NE(loaded("libVeskCameraControl.so"), nullptr);
    EXPECT_NE(loaded("libVeskStereoAppCtrl.so"), nullptr);
}

struct SerialCase {
    const char* name;
    unsigned transport;
    const char* serial;
};

class SerialNumber : public OutsideLoad, public ::testing::WithParamInterface<SerialCase> { };

TEST_P(SerialNumber, ReadFromTheSdksDeviceRecord)
{
    const SerialCase c = GetParam();
    LoadVeskCamLib lib;
    auto load = symbol<int (*)(const char*)>("libVeskCameraControl.so", "VeskSim_LoadConfig");
    auto enumerate = symbol<int (*)(unsigned, VESK_CC_DEVICE_INFO_LIST*)>(
        "libVeskCameraControl.so", "VESK_CC_EnumDevices");
    auto create = symbol<int (*)(void**, const VESK_CC_DEVICE_INFO*)>(
        "libVeskCameraControl.so", "VESK_CC_CreateHandle");
    auto destroy = symbol<int (*)(void*)>("libVeskCameraControl.so", "VESK_CC_DestroyHandle");
    ASSERT_TRUE(load && enumerate && create && destroy);
    ASSERT_EQ(load(nullptr), VESK_OK);
    VESK_CC_DEVICE_INFO_LIST list = {};
    ASSERT_EQ(enumerate(c.transport, &list), VESK_OK);
    void* handle = nullptr;
    for (unsigned i = 0; i < list.nDeviceNum && !handle; ++i) {
        const VESK_CC_DEVICE_INFO* d = list.pDeviceInfo[i];
        const char* serial = c.transport == VESK_TL_GIGE ? d->SpecialInfo.stGigEInfo.chSerialNumber
                                                         : d->SpecialInfo.stUsb3Info.chSerialNumber;
        if (std::strcmp(serial, c.serial) == 0) {
            ASSERT_EQ(create(&handle, d), VESK_OK);
        }
    }
    ASSERT_NE(handle, nullptr) << c.serial;
    lib.SetCameraHandle(handle, LoadVeskCamLib::SDK);
    char out[64];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(lib.GetDeviceSerialNum(out), 0);
    EXPECT_STREQ(out, c.serial);
    _LOAD_LIB_DEVICE_INFO_ info = {};
    EXPECT_EQ(lib.GetDeviceInfo(info), 0);
    EXPECT_EQ(info.nTLayerType, c.transport);
    EXPECT_EQ(destroy(handle), VESK_OK);
}

INSTANTIATE_TEST_SUITE_P(Transports, SerialNumber,
    ::testing::Values(
        SerialCase { "GigE", VESK_TL_GIGE, "VKGM0001" }, SerialCase { "USB3", VESK_TL_USB3, "VKUC0003" }),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(OutsideLoad, StereoHandleIsServedByTheStereoLibrary)
{
    LoadVeskCamLib lib;
    auto load = symbol<int (*)(const char*)>("libVeskCameraControl.so", "VeskSim_LoadConfig");
    auto open = symbol<int (*)(const char*, void**)>("libVeskStereoAppCtrl.so", "VeskStereoSim_Open");
    auto close = symbol<int (*)(void*)>("libVeskStereoAppCtrl.so", "VeskStereoSim_Close");
    ASSERT_TRUE(load && open && close);
    ASSERT_EQ(load((kBin + "/vesksim/scene3d.ini").c_str()), VESK_OK);
    void* stereo = nullptr;
    ASSERT_EQ(open("VK3DU0002", &stereo), VESK_OK);
    lib.SetCameraHandle(stereo, LoadVeskCamLib::Stereo);
    char out[64] = {};
    EXPECT_EQ(lib.GetDeviceSerialNum(out), 0);
    EXPECT_STREQ(out, "VK3DU0002");
    _LOAD_LIB_INTVALUE_EX_ width = {};
    EXPECT_EQ(lib.GetIntValue("Width", width), 0);
    EXPECT_EQ(width.nCurValue, 640);
    EXPECT_EQ(close(stereo), VESK_OK);
}

TEST_F(OutsideLoad, UnknownTypeStopsEveryWrapperButTheEncoder)
{
    LoadVeskCamLib lib;
    auto count = symbol<uint64_t (*)()>("libVeskCameraControl.so", "VeskSim_SaveImageCount");
    ASSERT_NE(count, nullptr);
    lib.SetCameraHandle(reinterpret_cast<void*>(0x10), LoadVeskCamLib::SDKHandleType(2));
    _LOAD_LIB_INTVALUE_EX_ i = {};
    _LOAD_LIB_DEVICE_INFO_ info = {};
    unsigned u = 0;
    char serial[64];
    EXPECT_EQ(lib.GetIntValue("Width", i), LOAD_LIB_E_UNSUPPORTED);
    EXPECT_EQ(lib.StartGrabbing(), LOAD_LIB_E_UNSUPPORTED);
    EXPECT_EQ(lib.GetGvcpTimeout(&u), LOAD_LIB_E_UNSUPPORTED);
    EXPECT_EQ(lib.GetDeviceInfo(info), LOAD_LIB_E_UNSUPPORTED);
    EXPECT_EQ(lib.GetDeviceSerialNum(serial), LOAD_LIB_E_UNSUPPORTED);

    const unsigned char pixels[4] = { 1, 2, 3, 4 };
    unsigned char file[64] = {};
    _LOAD_LIB_SAVE_IMAGE_PARAM_T_EX_ param = {};
    param.pSrcData = pixels;
    param.nSrcDataLen = 4;
    param.enPixelType = VESK_PIXEL_Mono8;
    param.nWidth = param.nHeight = 2;
    param.pImageBuffer = file;
    param.nBufferSize = sizeof file;
    param.enImageType = VESK_IMAGE_TYPE_PNM;
    const uint64_t before = count();
    EXPECT_EQ(lib.SaveImageEx(&param), VESK_OK);
    EXPECT_EQ(count(), before + 1);
    EXPECT_EQ(std::memcmp(file, "P5", 2), 0);
    EXPECT_EQ(std::memcmp(file + param.nImageLen - 4, pixels, 4), 0);
}

} // namespace
