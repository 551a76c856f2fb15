// The device tools' one implementation of IVeskDeviceTools: how it registers,
// how it reads the device's IP-configuration word, and the tool windows it
// makes.

#include "COMMONINTERFACE.h"
#include "IVeskDeviceList.h"
#include "LogKeeper.h"
#include "VeskDeviceToolsService.h"

#include <VeskCameraControl.h>

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(DeviceToolsService, ReadsTheSdkCodeOrTheBitsOfTheConfiguration)
{
    const std::pair<unsigned, unsigned> cases[] = {
        { VESK_IP_CFG_STATIC, 1u },
        { VESK_IP_CFG_DHCP, 2u },
        { VESK_IP_CFG_LLA, 0u },
        { 1u, 1u },
        { 2u, 2u },
        { 3u, 3u },
        { 0u, 0u },
    };
    for (const auto& c : cases)
        EXPECT_EQ(VeskDeviceToolsService::ipConfigBits(c.first), c.second) << std::hex << c.first;
}

TEST(DeviceToolsService, RegistersOnceAndLeavesOtherToolsInPlace)
{
    COMMONINTERFACE::setDeviceTools(nullptr);
    VeskDeviceToolsService::install();
    EXPECT_EQ(COMMONINTERFACE::deviceTools(), VeskDeviceToolsService::service());
    VeskDeviceToolsService::install();
    EXPECT_EQ(COMMONINTERFACE::deviceTools(), VeskDeviceToolsService::service());
    VeskDeviceToolsService::uninstall();
    EXPECT_EQ(COMMONINTERFACE::deviceTools(), nullptr);

    // Tools registered before stay; uninstalling leaves them too.
    struct Other : IVeskDeviceTools {
        int execMulticastDialog(QWidget*, bool, _STRUCT_MULTICAST_&) override { return 0; }
        QWidget* createActionCommandWidget(QWidget*) override { return nullptr; }
        void SetDeviceListWidget(QWidget*, QWidget*) override { }
        int execBauderatesDlg(long, const _LUMO_DEVICE_INFO_EX_&, QWidget*) override { return 0; }
        int execForceIPDialog(long, bool, const _FORCEIP_SETTING_INFO&, QWidget*) override { return 0; }
        unsigned execGVCPDialog(long, QWidget*) override { return 0; }
        unsigned execGVSPDialog(long, QWidget*) override { return 0; }
        void execUSBTransferDialog(long, QWidget*) override { }
        QWidget* createFirmwareUpdateWidget(QWidget*) override { return nullptr; }
        void setFirmwareDeviceInfo(QWidget*, const _LUMO_STRUCT_DEVICE_INFO_&) override { }
        void setFirmwareInterfaceInfo(QWidget*, const _LUMO_GENTL_IF_INFO_&) override { }
    } other;
    COMMONINTERFACE::setDeviceTools(&other);
    VeskDeviceToolsService::install();
    EXPECT_EQ(COMMONINTERFACE::deviceTools(), &other);
    VeskDeviceToolsService::uninstall();
    EXPECT_EQ(COMMONINTERFACE::deviceTools(), &other);
    COMMONINTERFACE::setDeviceTools(nullptr);
}

TEST(DeviceToolsService, TheWindowsAreMadeHiddenAsChildrenOfTheirParent)
{
    LogKeeper log;
    IVeskDeviceTools* tools = VeskDeviceToolsService::service();
    QWidget parent;
    QWidget* window = tools->createActionCommandWidget(&parent);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &parent);
    EXPECT_FALSE(window->isVisible());
    QWidget* firmware = tools->createFirmwareUpdateWidget(&parent);
    ASSERT_NE(firmware, nullptr);
    EXPECT_EQ(firmware->parentWidget(), &parent);
    EXPECT_FALSE(firmware->isVisible());
    // Making the windows logs nothing of the service's own.
    EXPECT_TRUE(LogKeeper::lines().filter(QStringLiteral("Device tools:")).isEmpty());
}

} // namespace
