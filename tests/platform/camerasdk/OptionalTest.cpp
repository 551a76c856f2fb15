#include <dlfcn.h>
#include <gtest/gtest.h>

#include "VeskCameraControl.h"

// The five functions callers look up at run time are in the library, and
// absent from its variant build; everything linked is in both.
TEST(OptionalFunctions, PresentInTheLibraryAbsentInTheVariant)
{
    const char* optional[] = { "VESK_CC_EnumDevicesByGenTLEx", "VESK_CC_OpenInterfaceByGenTL",
        "VESK_CC_CloseInterfaceByGenTL", "VESK_CC_SetSecForISP", "VESK_CC_GetInterfaceExtralInfo" };
    void* full = dlopen(VESK_FULL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(full, nullptr) << dlerror();
    void* noopt = dlopen(VESK_NOOPT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(noopt, nullptr) << dlerror();
    ASSERT_NE(full, noopt);
    for (const char* name : optional) {
        EXPECT_NE(dlsym(full, name), nullptr) << name;
        EXPECT_EQ(dlsym(noopt, name), nullptr) << name;
    }
    for (const char* name : { "VESK_CC_GetImageBuffer", "VESK_XML_GetNodeAccessMode",
             "VESK_CAML_GetSupportBauderates", "VESK_GIGE_IssueActionCommand", "VESK_USB_GetTransferWays" }) {
        EXPECT_NE(dlsym(noopt, name), nullptr) << name;
    }
    // The variant finds the shipped device set from its own folder too.
    using EnumFn = int (*)(unsigned, VESK_CC_DEVICE_INFO_LIST*);
    auto enumDevices = reinterpret_cast<EnumFn>(dlsym(noopt, "VESK_CC_EnumDevices"));
    ASSERT_NE(enumDevices, nullptr);
    VESK_CC_DEVICE_INFO_LIST list {};
    ASSERT_EQ(enumDevices(0, &list), VESK_OK);
    EXPECT_EQ(list.nDeviceNum, 6u);
    // No test-control names or internals leak into the SDK surface beyond VeskSim_.
    EXPECT_EQ(dlsym(full, "veskSimFireEvent"), nullptr);
    // Both stay loaded: the library keeps its state for the life of the process.
}
