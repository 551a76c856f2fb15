// The IP configuration worker over the stand-in SDK's virtual GigE cameras,
// reached through the real task registry, camera tasks and wrapper; the
// free-address test answered by a stub, never by the ping program.

#include "IpSimFixture.h"
#include "VeskModifyIPThread.h"

#include "QCameraBasicTask.h"
#include "QTaskManager.h"

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <basekit/VeskClientStatus.h>
#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskStringUtil.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace IpSim;

namespace {

constexpr unsigned kStatic = VeskModifyIPThread::kStatic;
constexpr unsigned kDhcp = VeskModifyIPThread::kDhcp;
constexpr unsigned kLla = VeskModifyIPThread::kLla;
constexpr unsigned kNone = 0xFFFFFFFFu;

unsigned ip(const char* text)
{
    return VeskInterface::strIP2IntIP(QString::fromLatin1(text));
}

// The texts below are compared whole with what the worker reports, down to the line break inside
// kEditFailed.
const QString kInUse = QStringLiteral("The IP address is in use.");
const QString kTypeFailed = QStringLiteral("Failed to change the IP configuration type.");
const QString kEditFailed = QStringLiteral("Failed to edit IP address. The device may be \nin use.");
const QString kReboot = QStringLiteral(
    "It is recommended to reboot the device to ensure the change of IP configuration type take effect.");
const QString kUntested = QStringLiteral("Could not test whether the IP address is in use.");

// The ForceIp and Type values make an SDK call fail and Unplugged takes the camera away, while
// NoTask and Deleting change only what the task registry holds.
enum class Fault { None, ForceIpOnce, ForceIpAlways, TypeOnce, Unplugged, NoTask, Deleting };

// One run of the worker. The first part builds the old and new settings and the conditions of the
// run; the part after "Expected" is compared with the reported result, the SDK calls, the pings,
// the device and its task.
struct Case {
    const char* name;
    bool accessible;
    // This is only what the worker is told. The simulated camera itself starts static:
    // held_type_refused passes 2 here, and the device still reads VESK_IP_CFG_STATIC after the
    // refusal.
    unsigned oldBits; // the device's configuration bits when the dialog opened
    unsigned code; // the new configuration
    const char* address; // new address, mask, gateway ("" = 0)
    const char* mask;
    const char* gateway;
    // Handed over as marks of their own, not worked out from the numbers:
    // held_static_to_dhcp_zero_first_no_search carries an address but leaves ipChanged false.
    bool ipChanged, configChanged;
    Fault fault;
    QStringList inUse; // addresses the stub answers for
    StubPing::Mode ping;
    // Expected
    bool success;
    QString message;
    unsigned failedCode; // 0: no detail; ~0u: a detail whatever its code
    // Compared only when a message is expected; rows with an empty message give 0 here.
    int icon;
    // Numbers of SDK calls made, refused ones included: acc_address_refused expects one ForceIp
    // call although it fails.
    uint64_t forceIps, types;
    QStringList pinged;
    // Null skips the read-back, and with it the check of deviceConfig.
    const char* deviceIp; // the device's address afterwards, read back
    unsigned deviceConfig; // VESK_IP_CFG_* afterwards
    // Null when the row has no task. It may differ from deviceIp: acc_static_new_address_set
    // leaves the device at .70 while the task keeps .65, whereas
    // held_static_address_set_and_stored moves both to .90.
    const char* taskIp; // the task's stored address afterwards
};

// Stands for a failure whose code comes from the simulator: a detail must be there, but its number
// is not compared.
constexpr unsigned kAnyCode = ~0u;

// Found by googletest when it prints a parameter, so a failure shows the name of the row.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Case names: way (acc / held) x old -> new x outcome.
const Case kCases[] = {
    { "acc_static_same_address_new_mask_no_ping", true, 1, kStatic, "192.168.1.65", "255.255.0.0",
        "192.168.1.1", true, false, Fault::None, {}, StubPing::Answers, true, QString(), 0, 0, 1, 0, {},
        "192.168.1.65", VESK_IP_CFG_STATIC, "192.168.1.65" },
    { "acc_static_new_address_in_use_sends_nothing", true, 1, kStatic, "192.168.1.70", "255.255.255.0",
        "192.168.1.1", true, false, Fault::None, { "192.168.1.70" }, StubPing::Answers, false, kInUse, 0, 3,
        0, 0, { "192.168.1.70" }, "192.168.1.65", VESK_IP_CFG_STATIC, "192.168.1.65" },
    { "acc_static_new_address_set", true, 1, kStatic, "192.168.1.70", "255.255.255.0", "192.168.1.1", true,
        false, Fault::None, {}, StubPing::Answers, true, QString(), 0, 0, 1, 0, { "192.168.1.70" },
        "192.168.1.70", VESK_IP_CFG_STATIC, "192.168.1.65" },
    { "acc_static_to_dhcp_type_alone_reboot_hint", true, 1, kDhcp, "", "", "", false, true, Fault::None, {},
        StubPing::Answers, true, kReboot, 0, 1, 0, 1, {}, "192.168.1.65", VESK_IP_CFG_DHCP, "192.168.1.65" },
    { "acc_dhcp_to_static_type_then_address", true, 2, kStatic, "192.168.1.80", "255.255.255.0",
        "192.168.1.1", true, true, Fault::None, {}, StubPing::Answers, true, kReboot, 0, 1, 1, 1,
        { "192.168.1.80" }, "192.168.1.80", VESK_IP_CFG_STATIC, "192.168.1.65" },
    { "acc_type_refused", true, 1, kLla, "", "", "", false, true, Fault::TypeOnce, {}, StubPing::Answers,
        false, kTypeFailed, kAnyCode, 3, 0, 1, {}, "192.168.1.65", VESK_IP_CFG_STATIC, "192.168.1.65" },
    { "acc_address_refused", true, 1, kStatic, "192.168.1.70", "255.255.255.0", "192.168.1.1", true, false,
        Fault::ForceIpOnce, {}, StubPing::Answers, false, kEditFailed, kAnyCode, 3, 1, 0, { "192.168.1.70" },
        "192.168.1.65", VESK_IP_CFG_STATIC, "192.168.1.65" },
    { "acc_no_task_type", true, 1, kDhcp, "", "", "", false, true, Fault::NoTask, {}, StubPing::Answers,
        false, kTypeFailed, VESK_CLIENT_OPERATION_FAILED, 3, 0, 0, {}, "192.168.1.65", VESK_IP_CFG_STATIC,
        nullptr },
    { "acc_no_task_address", true, 1, kStatic, "192.168.1.70", "255.255.255.0", "192.168.1.1", true, false,
        Fault::NoTask, {}, StubPing::Answers, false, kEditFailed, VESK_CLIENT_OPERATION_FAILED, 3, 0, 0,
        { "192.168.1.70" }, "192.168.1.65", VESK_IP_CFG_STATIC, nullptr },
    { "acc_unplugged_during_run", true, 1, kStatic, "192.168.1.70", "255.255.255.0", "192.168.1.1", true,
        false, Fault::Unplugged, {}, StubPing::Answers, false, kEditFailed, kAnyCode, 3, 1, 0,
        { "192.168.1.70" }, nullptr, VESK_IP_CFG_STATIC, "192.168.1.65" },
    { "acc_ping_cannot_start_fails_untested", true, 1, kStatic, "192.168.1.70", "255.255.255.0",
        "192.168.1.1", true, false, Fault::None, {}, StubPing::CannotStart, false, kUntested, 0, 3, 0, 0,
        { "192.168.1.70" }, "192.168.1.65", VESK_IP_CFG_STATIC, "192.168.1.65" },
    { "acc_ping_does_not_finish_fails_untested", true, 1, kStatic, "192.168.1.70", "255.255.255.0",
        "192.168.1.1", true, false, Fault::None, {}, StubPing::DoesNotFinish, false, kUntested, 0, 3, 0, 0,
        { "192.168.1.70" }, "192.168.1.65", VESK_IP_CFG_STATIC, "192.168.1.65" },
    { "acc_nothing_to_change", true, 1, kStatic, "192.168.1.65", "255.255.255.0", "192.168.1.1", false, false,
        Fault::None, {}, StubPing::Answers, true, QString(), 0, 0, 0, 0, {}, "192.168.1.65",
        VESK_IP_CFG_STATIC, "192.168.1.65" },
    { "acc_deleting_camera_only_the_hint", true, 1, kDhcp, "", "", "", false, true, Fault::Deleting, {},
        StubPing::Answers, true, kReboot, 0, 1, 0, 0, {}, "192.168.1.65", VESK_IP_CFG_STATIC,
        "192.168.1.65" },

    { "held_static_address_set_and_stored", false, 1, kStatic, "192.168.1.90", "255.255.255.0", "192.168.1.1",
        true, false, Fault::None, {}, StubPing::Answers, true, QString(), 0, 0, 1, 0, { "192.168.1.90" },
        "192.168.1.90", VESK_IP_CFG_STATIC, "192.168.1.90" },
    { "held_static_to_dhcp_zero_first_no_search", false, 1, kDhcp, "192.168.1.64", "255.255.255.0",
        "192.168.1.1", false, true, Fault::None, {}, StubPing::Answers, true, kReboot, 0, 1, 1, 1, {},
        "0.0.0.0", VESK_IP_CFG_DHCP, "0.0.0.0" },
    // The temporary address found by the search is set and stored, and the
    // configuration asked for is still sent.
    { "held_static_to_dhcp_search_finds_253_then_type", false, 1, kDhcp, "192.168.1.64", "255.255.255.0",
        "192.168.1.1", false, true, Fault::ForceIpOnce, {}, StubPing::Answers, true, kReboot, 0, 1, 2, 1,
        { "192.168.1.253" }, "192.168.1.253", VESK_IP_CFG_DHCP, "192.168.1.253" },
    { "held_static_to_dhcp_search_skips_used_addresses", false, 1, kDhcp, "192.168.1.64", "255.255.255.0",
        "192.168.1.1", false, true, Fault::ForceIpOnce, { "192.168.1.253", "192.168.1.252" },
        StubPing::Answers, true, kReboot, 0, 1, 2, 1, { "192.168.1.253", "192.168.1.252", "192.168.1.251" },
        "192.168.1.251", VESK_IP_CFG_DHCP, "192.168.1.251" },
    { "held_static_to_dhcp_search_ping_untested", false, 1, kDhcp, "192.168.1.64", "255.255.255.0",
        "192.168.1.1", false, true, Fault::ForceIpOnce, {}, StubPing::CannotStart, false, kUntested, 0, 3, 1,
        0, { "192.168.1.253" }, "192.168.1.64", VESK_IP_CFG_STATIC, "192.168.1.64" },
    // A suggestion outside the card's network has no candidates: the plain
    // type change follows the refused drop.
    { "held_static_to_dhcp_suggestion_off_card_no_search", false, 1, kDhcp, "10.0.0.64", "255.255.255.0",
        "10.0.0.1", false, true, Fault::ForceIpOnce, {}, StubPing::Answers, true, kReboot, 0, 1, 1, 1, {},
        "192.168.1.64", VESK_IP_CFG_DHCP, "192.168.1.64" },
    { "held_static_to_dhcp_everything_refused", false, 1, kDhcp, "192.168.1.64", "255.255.255.0",
        "192.168.1.1", false, true, Fault::ForceIpAlways, {}, StubPing::Answers, true, kReboot, 0, 1, 2, 1,
        { "192.168.1.253" }, "192.168.1.64", VESK_IP_CFG_DHCP, "192.168.1.64" },
    // A static device going link-local never searches an address.
    { "held_static_to_lla_never_searches", false, 1, kLla, "", "", "", false, true, Fault::None, {},
        StubPing::Answers, true, kReboot, 0, 1, 0, 1, {}, "192.168.1.64", VESK_IP_CFG_LLA, "192.168.1.64" },
    { "held_dhcp_to_lla_type_only", false, 2, kLla, "", "", "", false, true, Fault::None, {},
        StubPing::Answers, true, kReboot, 0, 1, 0, 1, {}, "192.168.1.64", VESK_IP_CFG_LLA, "192.168.1.64" },
    { "held_type_refused", false, 2, kLla, "", "", "", false, true, Fault::TypeOnce, {}, StubPing::Answers,
        false, kTypeFailed, kAnyCode, 3, 0, 1, {}, "192.168.1.64", VESK_IP_CFG_STATIC, "192.168.1.64" },
    { "held_address_refused", false, 1, kStatic, "192.168.1.90", "255.255.255.0", "192.168.1.1", true, false,
        Fault::ForceIpOnce, {}, StubPing::Answers, false, kEditFailed, kAnyCode, 3, 1, 0, { "192.168.1.90" },
        "192.168.1.64", VESK_IP_CFG_STATIC, "192.168.1.64" },
    // Without a task nothing reached the device: that is no success.
    { "held_no_task_static_to_dhcp", false, 1, kDhcp, "192.168.1.64", "255.255.255.0", "192.168.1.1", false,
        true, Fault::NoTask, {}, StubPing::Answers, false, kTypeFailed, VESK_CLIENT_OPERATION_FAILED, 3, 0, 0,
        {}, "192.168.1.64", VESK_IP_CFG_STATIC, nullptr },
    { "held_no_task_address", false, 1, kStatic, "192.168.1.90", "255.255.255.0", "192.168.1.1", true, false,
        Fault::NoTask, {}, StubPing::Answers, false, kEditFailed, VESK_CLIENT_OPERATION_FAILED, 3, 0, 0,
        { "192.168.1.90" }, "192.168.1.64", VESK_IP_CFG_STATIC, nullptr },
    { "held_deleting_camera", false, 1, kDhcp, "192.168.1.64", "255.255.255.0", "192.168.1.1", false, true,
        Fault::Deleting, {}, StubPing::Answers, true, kReboot, 0, 1, 0, 0, {}, "192.168.1.64",
        VESK_IP_CFG_STATIC, "192.168.1.64" },
};

// Loads the configuration afresh for each row, since many rows change the camera's address or type
// and the next one counts on a static camera at .64 or .65.
class ModifyIPThread : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { ASSERT_TRUE(load(m_dir)); }
    void TearDown() override
    {
        // Runs after a failed ASSERT too, so neither a task, a deleting mark nor an injected fault
        // reaches the next row.
        dropTasks();
        VeskSim_ClearFaults();
    }
    QTemporaryDir m_dir;
};

// Prepares the registry and the faults, runs the worker once, and then checks from the outside in:
// the result it reports, the calls and pings it made, and last the state left in the device and in
// the task.
TEST_P(ModifyIPThread, AppliesTheSettingOrSaysWhy)
{
    const Case& c = GetParam();
    // The accessible flag picks the camera as well as the worker's way: true runs on VKIP0002 with
    // id 42, false on VKIP0001 with id 41.
    const char* serial = c.accessible ? kFree : kHeld;
    const long id = c.accessible ? kFreeId : kHeldId;
    // Declared before the worker, so it is destroyed after it and can answer for the worker's
    // whole life.
    StubPing ping;
    ping.setInUse(c.inUse);
    ping.setMode(c.ping);
    // Without a task the worker must fail with VESK_CLIENT_OPERATION_FAILED and make neither of
    // the two counted SDK calls. The address test still takes place in acc_no_task_address, so one
    // ping is expected there.
    if (c.fault != Fault::NoTask)
        ASSERT_TRUE(addTask(id, serial));
    // For a camera marked this way the worker reports success with the reboot hint but sends
    // nothing, which is why both Deleting rows expect zero calls and an unchanged device.
    if (c.fault == Fault::Deleting)
        QTaskManager::Instance()->AddInDeletingCamera(id);
    switch (c.fault) {
    case Fault::ForceIpOnce:
        VeskSim_InjectFault("VESK_GIGE_ForceIpEx", VESK_ST_GIGE_ACCESS, VESKSIM_FAULT_ONCE, 0);
        break;
    case Fault::ForceIpAlways:
        // Here the address found by the search is refused as well. The type is still sent and
        // decides the result, so the row ends in success at the old address .64.
        VeskSim_InjectFault("VESK_GIGE_ForceIpEx", VESK_ST_GIGE_ACCESS, VESKSIM_FAULT_ALWAYS, 0);
        break;
    case Fault::TypeOnce:
        VeskSim_InjectFault("VESK_GIGE_SetIpConfig", VESK_ST_GIGE_ACCESS, VESKSIM_FAULT_ONCE, 0);
        break;
    case Fault::Unplugged:
        // The task already holds the record read by addTask, so the worker gets as far as sending
        // the address, and it is that one call that fails.
        VeskSim_Unplug(serial);
        break;
    // The remaining values need no failure from the simulator.
    default:
        break;
    }

    // The state of the camera as it was before the change, with the address of whichever camera
    // the row uses.
    _FORCEIP_SETTING_INFO old = VeskModifyIPThread::emptySetting();
    old.nFlags = c.oldBits;
    old.nDeviceIp = c.accessible ? kFreeIp : kHeldIp;
    old.nDeviceMask = kMask;
    old.nDeviceGateway = kGateway;
    old.nNetIp = kNic;
    old.nNetMask = kMask;
    old.reserved[0] = old.reserved[1] = 0;
    _FORCEIP_SETTING_INFO setting = VeskModifyIPThread::emptySetting();
    setting.nFlags = c.code;
    setting.nDeviceIp = ip(c.address);
    setting.nDeviceMask = ip(c.mask);
    setting.nDeviceGateway = ip(c.gateway);
    VeskModifyIPThread::setIpChanged(setting, c.ipChanged);
    VeskModifyIPThread::setConfigChanged(setting, c.configChanged);

    // Comes after all preparation and right before the run, so the counts below hold the worker's
    // calls alone.
    VeskSim_ResetCallCounts();
    VeskModifyIPThread worker(id);
    worker.exec(c.accessible, setting, old);
    // The result may be read only once the thread has ended; a run that takes longer than 20 s
    // stops the test here.
    ASSERT_TRUE(worker.wait(20000));

    // Starts as the opposite of the expected value, so a getResult that leaves it alone fails the
    // next check.
    bool success = !c.success;
    QString message, detail;
    int icon = -1;
    worker.getResult(success, message, detail, icon);
    EXPECT_EQ(success, c.success);
    EXPECT_EQ(message, c.message);
    // The icon belongs to the message box, so it means nothing where no message is expected.
    if (!c.message.isEmpty())
        EXPECT_EQ(icon, c.icon);
    if (c.failedCode == 0) {
        EXPECT_TRUE(detail.isEmpty()) << detail.toStdString();
    } else if (c.failedCode == kAnyCode) {
        // The line break separates the description from the code, so finding it shows that a
        // detail with both parts was built.
        EXPECT_TRUE(detail.contains(QStringLiteral("\r\n"))) << detail.toStdString();
    } else {
        // With a known code the whole detail is compared: description, line break, then the code
        // as it is displayed.
        EXPECT_EQ(detail,
            VeskInterface::GenerateErrorDesc(static_cast<int>(c.failedCode)) + QStringLiteral("\r\n")
                + VeskInterface::IntCode2DisplayCode(c.failedCode));
    }
    EXPECT_EQ(VeskSim_CallCount("VESK_GIGE_ForceIpEx"), c.forceIps);
    EXPECT_EQ(VeskSim_CallCount("VESK_GIGE_SetIpConfig"), c.types);
    // The order counts too. With .253 and .252 in use the search must ask .253, .252 and .251 in
    // that sequence and stop at the first free one.
    EXPECT_EQ(ping.asked(), c.pinged);

    // The camera has to be back before its record can be looked up again.
    if (c.fault == Fault::Unplugged)
        VeskSim_Replug(serial);
    // An ALWAYS fault would still be armed at this point. TearDown clears once more for runs that
    // an ASSERT ended earlier.
    VeskSim_ClearFaults();
    _LUMO_DEVICE_INFO_EX_ device {};
    if (c.deviceIp) {
        ASSERT_TRUE(record(serial, &device));
        EXPECT_EQ(VeskInterface::numIP2StrIP(static_cast<int>(device.SpecialInfo.stGigEInfo.nCurrentIp)),
            QLatin1String(c.deviceIp));
        EXPECT_EQ(device.SpecialInfo.stGigEInfo.nCurrentIpConfig, c.deviceConfig);
    }
    if (c.taskIp) {
        QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, true);
        ASSERT_NE(task, nullptr);
        // Overwrites the record read from the device with the task's own copy, so the comparison
        // below is about the stored address.
        task->_GetVeskCCDevInfo(device);
        EXPECT_EQ(VeskInterface::numIP2StrIP(static_cast<int>(device.SpecialInfo.stGigEInfo.nCurrentIp)),
            QLatin1String(c.taskIp));
    }
}

// The row names become part of the test names, so they must be unique and keep to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ModifyIPThread, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The worker runs again after a run, with a fresh result.
TEST(ModifyIPThreadRuns, ASecondRunStartsFromAnEmptyResult)
{
    QTemporaryDir dir;
    ASSERT_TRUE(load(dir));
    StubPing ping;
    // Only .70 is in use, so the first run must fail and the second, to .71, must go through.
    ping.setInUse({ QStringLiteral("192.168.1.70") });
    ASSERT_TRUE(addTask(kFreeId, kFree));
    _FORCEIP_SETTING_INFO old = VeskModifyIPThread::emptySetting();
    old.nFlags = 1;
    old.nDeviceIp = kFreeIp;
    old.nNetIp = kNic;
    old.nNetMask = kMask;
    _FORCEIP_SETTING_INFO setting = VeskModifyIPThread::emptySetting();
    setting.nFlags = kStatic;
    setting.nDeviceIp = ip("192.168.1.70");
    setting.nDeviceMask = kMask;
    setting.nDeviceGateway = kGateway;
    VeskModifyIPThread::setIpChanged(setting, true);
    // Both runs use this one object, as the point is what the first leaves behind in it.
    VeskModifyIPThread worker(kFreeId);
    worker.exec(true, setting, old);
    ASSERT_TRUE(worker.wait(20000));
    bool success = true;
    QString message, detail;
    int icon = 0;
    worker.getResult(success, message, detail, icon);
    EXPECT_FALSE(success);
    EXPECT_EQ(message, kInUse);

    setting.nDeviceIp = ip("192.168.1.71");
    worker.exec(true, setting, old);
    ASSERT_TRUE(worker.wait(20000));
    // The variables still hold false and the in-use message of the first run, so this call has to
    // overwrite both for the checks to pass.
    worker.getResult(success, message, detail, icon);
    EXPECT_TRUE(success);
    EXPECT_TRUE(message.isEmpty());
    // No fixture cleans up after this test, so the task it registered is dropped by hand.
    dropTasks();
}

// A ping that answers only after 4 s, beyond the ping thread's own limit, is
// still waited for: the address it finds in use is not set.
TEST(ModifyIPThreadRuns, ASlowPingIsWaitedFor)
{
    QTemporaryDir dir;
    ASSERT_TRUE(load(dir));
    StubPing ping;
    ping.setInUse({ QStringLiteral("192.168.1.70") });
    // The stub gives up at the caller's limit, and an unfinished ping is reported as kUntested.
    // Getting kInUse below therefore shows that the worker allowed its ping at least 4000 ms.
    ping.setDelayMs(4000);
    ASSERT_TRUE(addTask(kFreeId, kFree));
    _FORCEIP_SETTING_INFO old = VeskModifyIPThread::emptySetting();
    old.nFlags = 1;
    old.nDeviceIp = kFreeIp;
    old.nNetIp = kNic;
    old.nNetMask = kMask;
    _FORCEIP_SETTING_INFO setting = VeskModifyIPThread::emptySetting();
    setting.nFlags = kStatic;
    setting.nDeviceIp = ip("192.168.1.70");
    setting.nDeviceMask = kMask;
    setting.nDeviceGateway = kGateway;
    VeskModifyIPThread::setIpChanged(setting, true);
    VeskSim_ResetCallCounts();
    VeskModifyIPThread worker(kFreeId);
    worker.exec(true, setting, old);
    ASSERT_TRUE(worker.wait(20000));
    bool success = true;
    QString message, detail;
    int icon = 0;
    worker.getResult(success, message, detail, icon);
    EXPECT_FALSE(success);
    EXPECT_EQ(message, kInUse);
    // The late answer must hold back the change itself, not just alter the message.
    EXPECT_EQ(VeskSim_CallCount("VESK_GIGE_ForceIpEx"), 0u);
    dropTasks();
}

} // namespace
