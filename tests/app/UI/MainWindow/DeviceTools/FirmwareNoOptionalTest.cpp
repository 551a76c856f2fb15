// The firmware update of a GenTL interface over the SDK build without the
// optional interface functions: the open fails with the wrapper's code for a
// missing function, and nothing is left open.

#include "FirmwareRecorder.h"
#include "FirmwareSim.h"
#include "VeskFirmwareUpdateThread.h"

#include "TempDataRoot.h"

#include <VeskCameraSim.h>
#include <basekit/VeskErrorDefine.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace FirmwareSim;

TEST(FirmwareNoOptional, AnInterfaceUpdateFailsToOpenWithTheMissingFunctionsCode)
{
    // The search path must give the variant library, or nothing is tested.
    ASSERT_EQ(dlsym(RTLD_DEFAULT, "VESK_CC_OpenInterfaceByGenTL"), nullptr);
    SimCamera::reset();
    TempDataRoot root;
    const QString path = writeFirmware(root, QStringLiteral("grabber.bin"), kInterfaceModel);
    _LUMO_GENTL_IF_INFO_ iface {};
    ASSERT_TRUE(interfaceRecord(kInterfaceId, &iface));
    VeskFirmwareUpdateThread worker;
    FakeClock clock;
    clock.install(worker);
    worker.SetThreadInfo_Gentl(iface, path);
    FirmwareRecorder seen(worker);
    worker.start();
    ASSERT_TRUE(worker.wait(10000));
    ASSERT_EQ(seen.infos().size(), 1u);
    EXPECT_EQ(seen.infos()[0].message, QStringLiteral("Failed to open device."));
    EXPECT_EQ(seen.infos()[0].detail,
        VeskInterface::GenerateErrorDesc(0x90006101) + QStringLiteral("\r\n")
            + VeskInterface::IntCode2DisplayCode(0x90006101u));
    EXPECT_TRUE(seen.infos()[0].failed);
    EXPECT_EQ(seen.progress(), std::vector<int> { 5 });
    EXPECT_EQ(seen.ends(), 1);
    EXPECT_EQ(VeskSim_CallCount("VESK_CC_LocalUpgrade"), 0u);
    EXPECT_EQ(VeskSim_HandleCount(kInterfaceId), 0u);
}
