// The modify-IP dialog offscreen: pre-filling from the device list's values,
// the checks and indicators while the user types, the setting it builds and
// its run of the worker over the stand-in SDK's virtual GigE cameras (the
// free-address test answered by a stub); pictures in each skin.

#include "IpSimFixture.h"
#include "QForceIPWidget.h"
#include "SkinFiles.h"
#include "TestWait.h"
#include "TextFit.h"
#include "VeskModifyIPThread.h"

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <basekit/VeskStringUtil.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomRadioButton.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace IpSim;

namespace {

// "" stands for 0 (a value the device list leaves empty).
unsigned ip(const char* text)
{
    // Reads the first character without a null check, so text must not be nullptr. The table rows
    // that hold nullptr are filtered by the caller before they get here.
    return *text ? VeskInterface::strIP2IntIP(QString::fromLatin1(text)) : 0u;
}

// Closes every message box that comes up, keeping its texts.
class BoxCloser {
public:
    // Works by polling: timers are still delivered inside the nested event loop of a modal box, so
    // the box is found while the code that opened it is waiting. The object has to exist before
    // the click that may raise a box.
    BoxCloser()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The cast gives null when no modal widget is up and also when it is one of another
            // class, so only message boxes are closed.
            auto* box = qobject_cast<CustomMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            QStringList texts;
            for (QLabel* label : box->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts << label->text();
            // One entry per box, with its label texts joined by "|". The size of the list is
            // therefore the number of boxes seen.
            m_seen << texts.join(QLatin1Char('|'));
            // Ends the box's event loop so that the waiting code goes on. The texts are taken
            // first because the box may be gone afterwards.
            box->reject();
        });
        m_timer.start();
    }
    const QStringList& seen() const { return m_seen; }

private:
    QTimer m_timer;
    QStringList m_seen;
};

// The Type steps replace the whole text of one field; the Click steps choose one of the three
// options.
enum Step { TypeAddress, TypeMask, TypeGateway, ClickStatic, ClickDhcp, ClickLla };
struct Action {
    Step step;
    // Read by the Type steps only. There "" leaves the field empty, while the Click steps ignore
    // it.
    const char* text;
};

struct Indicator {
    int state; // 0 hidden, 1 warning, 2 error
    // Compared only when state is 1 or 2, so the "" in kOff is never checked against a tooltip.
    const char* tip;
};

constexpr Indicator kOff { 0, "" };

enum Option { Static, Dhcp, Lla };

// The rows fill this struct by position. A field added or moved here shifts the values of every
// row in kCases.
struct Case {
    const char* name;
    bool accessible;
    // As the rows show, 1 opens the dialog on the static option, 2 on DHCP and 0 on LLA.
    unsigned bits; // the device list's configuration word
    // Go through ip(), so "" means 0 and nullptr is not allowed here.
    const char *address, *mask, *gateway, *nic, *nicMask;
    std::vector<Action> actions;
    // Expected after the actions
    Option option;
    const char *addressText, *maskText, *gatewayText; // nullptr: not checked
    // In row order: address, mask, gateway.
    Indicator indicators[3];
    bool ok;
    // The setting GetDeviceInfo builds
    unsigned code;
    // A nullptr newAddress skips these three and ipChanged. When newAddress is given, the other
    // two must be given as well, because ip() reads them.
    const char *newAddress, *newMask, *newGateway;
    bool ipChanged, configChanged;
};

// These texts are compared with the tooltips in full, so a change of wording in the dialog has to
// be repeated here.
const char* const kBadAddress = "Check the validity of the IP address.";
const char* const kBadMask = "Check the validity of the Subnet Mask.";
const char* const kBadGateway = "Check the validity of the Default Gateway.";
const char* const kAddressOffGateway = "Device IP Address does not match Device Gateway.";
const char* const kGatewayOffAddress = "Device Gateway Address does not match Device IP Address.";
const char* const kMaskNotNic = "Device Subnet Mask does not match NIC Subnet Mask.";
const char* const kAddressUnreachable = "The IP address is not reachable. Are you sure you want to continue?";
const char* const kGatewayUnreachable
    = "The Gateway address is not reachable. Are you sure you want to continue?";

const Case kCases[] = {
    { "static_in_card_network_as_it_is", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1",
        "192.168.1.2", "255.255.255.0", {}, Static, "192.168.1.65", "255.255.255.0", "192.168.1.1",
        { kOff, kOff, kOff }, true, VeskModifyIPThread::kStatic, "192.168.1.65", "255.255.255.0",
        "192.168.1.1", false, false },
    { "static_outside_card_network_offers_prefix", false, 1, "10.0.0.5", "255.255.255.0", "10.0.0.1",
        "192.168.1.2", "255.255.255.0", {}, Static, "192.168.1.", "255.255.255.0", "192.168.1.254",
        { { 2, kBadAddress }, kOff, kOff }, false, VeskModifyIPThread::kStatic, "255.255.255.255",
        "255.255.255.0", "192.168.1.254", true, false },
    { "static_outside_card_network_last_octet_typed", false, 1, "10.0.0.5", "255.255.255.0", "10.0.0.1",
        "192.168.1.2", "255.255.255.0", { { TypeAddress, "192.168.1.7" } }, Static, "192.168.1.7", nullptr,
        nullptr, { kOff, kOff, kOff }, true, VeskModifyIPThread::kStatic, "192.168.1.7", "255.255.255.0",
        "192.168.1.254", true, false },
    { "gateway_outside_card_network_offers_defaults", true, 1, "192.168.1.65", "255.255.0.0", "10.1.0.1",
        "192.168.1.2", "255.255.255.0", {}, Static, "192.168.1.65", "255.255.255.0", "192.168.1.254",
        { kOff, kOff, kOff }, true, VeskModifyIPThread::kStatic, "192.168.1.65", "255.255.255.0",
        "192.168.1.254", true, false },
    { "dhcp_device_rows_off", true, 2, "192.168.1.65", "255.255.255.0", "192.168.1.1", "192.168.1.2",
        "255.255.255.0", {}, Dhcp, nullptr, nullptr, nullptr, { kOff, kOff, kOff }, true,
        VeskModifyIPThread::kDhcp, "", "", "", false, false },
    { "lla_device_rows_off", true, 0, "169.254.1.9", "255.255.0.0", "", "192.168.1.2", "255.255.255.0", {},
        Lla, nullptr, nullptr, nullptr, { kOff, kOff, kOff }, true, VeskModifyIPThread::kLla, "", "", "",
        false, false },
    { "gateway_typed_outside_subnet_blocks_ok", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1",
        "192.168.1.2", "255.255.255.0", { { TypeGateway, "10.0.0.1" } }, Static, nullptr, nullptr, "10.0.0.1",
        { { 2, kAddressOffGateway }, kOff, { 2, kGatewayOffAddress } }, false, VeskModifyIPThread::kStatic,
        "192.168.1.65", "255.255.255.0", "10.0.0.1", true, false },
    { "mask_all_ones_refused", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1", "192.168.1.2",
        "255.255.255.0", { { TypeMask, "255.255.255.255" } }, Static, nullptr, nullptr, nullptr,
        { kOff, { 2, kBadMask }, kOff }, false, VeskModifyIPThread::kStatic, "192.168.1.65",
        "255.255.255.255", "192.168.1.1", true, false },
    { "mask_zero_refused", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1", "192.168.1.2",
        "255.255.255.0", { { TypeMask, "0.0.0.0" } }, Static, nullptr, nullptr, nullptr,
        { kOff, { 2, kBadMask }, kOff }, false, VeskModifyIPThread::kStatic, "192.168.1.65", "0.0.0.0",
        "192.168.1.1", true, false },
    { "mask_not_contiguous_refused", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1", "192.168.1.2",
        "255.255.255.0", { { TypeMask, "255.0.255.0" } }, Static, nullptr, nullptr, nullptr,
        { kOff, { 2, kBadMask }, kOff }, false, VeskModifyIPThread::kStatic, "192.168.1.65", "255.0.255.0",
        "192.168.1.1", true, false },
    { "mask_other_than_card_warns_only", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1",
        "192.168.1.2", "255.255.255.0", { { TypeMask, "255.255.0.0" } }, Static, nullptr, nullptr, nullptr,
        { kOff, { 1, kMaskNotNic }, kOff }, true, VeskModifyIPThread::kStatic, "192.168.1.65", "255.255.0.0",
        "192.168.1.1", true, false },
    { "address_off_card_network_warns", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1",
        "192.168.1.2", "255.255.255.0", { { TypeMask, "255.255.0.0" }, { TypeAddress, "192.168.2.9" } },
        Static, nullptr, nullptr, nullptr, { { 1, kAddressUnreachable }, { 1, kMaskNotNic }, kOff }, true,
        VeskModifyIPThread::kStatic, "192.168.2.9", "255.255.0.0", "192.168.1.1", true, false },
    { "gateway_off_card_network_warns", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1",
        "192.168.1.2", "255.255.255.0", { { TypeMask, "255.255.0.0" }, { TypeGateway, "192.168.3.1" } },
        Static, nullptr, nullptr, nullptr, { kOff, { 1, kMaskNotNic }, { 1, kGatewayUnreachable } }, true,
        VeskModifyIPThread::kStatic, "192.168.1.65", "255.255.0.0", "192.168.3.1", true, false },
    { "address_above_255_refused", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1", "192.168.1.2",
        "255.255.255.0", { { TypeAddress, "192.168.1.256" } }, Static, nullptr, nullptr, nullptr,
        { { 2, kBadAddress }, kOff, kOff }, false, VeskModifyIPThread::kStatic, nullptr, nullptr, nullptr,
        true, false },
    { "address_letters_refused", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1", "192.168.1.2",
        "255.255.255.0", { { TypeAddress, "192.x68.1.5;ls" } }, Static, nullptr, nullptr, nullptr,
        { { 2, kBadAddress }, kOff, kOff }, false, VeskModifyIPThread::kStatic, nullptr, nullptr, nullptr,
        true, false },
    { "address_network_number_refused", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1",
        "192.168.1.2", "255.255.255.0", { { TypeAddress, "192.168.1.0" } }, Static, nullptr, nullptr, nullptr,
        { { 2, kBadAddress }, kOff, kOff }, false, VeskModifyIPThread::kStatic, nullptr, nullptr, nullptr,
        true, false },
    { "gateway_empty_refused", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1", "192.168.1.2",
        "255.255.255.0", { { TypeGateway, "" } }, Static, nullptr, nullptr, "",
        { kOff, kOff, { 2, kBadGateway } }, false, VeskModifyIPThread::kStatic, nullptr, nullptr, nullptr,
        true, false },
    // The device list knows no card: nothing valid to offer.
    { "card_unknown_blocks_ok", false, 1, "", "", "", "", "", {}, Static, "0.0.0.0", "0.0.0.0", "0.0.0.0",
        { { 2, kBadAddress }, { 2, kBadMask }, { 2, kBadGateway } }, false, VeskModifyIPThread::kStatic,
        nullptr, nullptr, nullptr, true, false },
    { "card_unknown_dhcp_device", false, 2, "", "", "", "", "", {}, Dhcp, "0.0.0.", "255.255.255.0",
        "0.0.0.254", { kOff, kOff, kOff }, true, VeskModifyIPThread::kDhcp, "", "", "", false, false },
    { "static_to_dhcp_accessible_address_zero", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1",
        "192.168.1.2", "255.255.255.0", { { ClickDhcp, "" } }, Dhcp, nullptr, nullptr, nullptr,
        { kOff, kOff, kOff }, true, VeskModifyIPThread::kDhcp, "", "", "", false, true },
    { "static_to_dhcp_held_gets_suggestion", false, 1, "192.168.1.64", "255.255.255.0", "192.168.1.1",
        "192.168.1.2", "255.255.255.0", { { ClickDhcp, "" } }, Dhcp, nullptr, nullptr, nullptr,
        { kOff, kOff, kOff }, true, VeskModifyIPThread::kDhcp, "192.168.1.64", "255.255.255.0", "192.168.1.1",
        false, true },
    { "error_cleared_by_dhcp_then_back_to_static", true, 1, "192.168.1.65", "255.255.255.0", "192.168.1.1",
        "192.168.1.2", "255.255.255.0", { { TypeAddress, "1.2.3" }, { ClickDhcp, "" }, { ClickStatic, "" } },
        Static, "1.2.3", nullptr, nullptr, { { 2, kBadAddress }, kOff, kOff }, false,
        VeskModifyIPThread::kStatic, nullptr, nullptr, nullptr, true, false },
    { "dhcp_to_lla", true, 2, "192.168.1.65", "255.255.255.0", "192.168.1.1", "192.168.1.2", "255.255.255.0",
        { { ClickLla, "" } }, Lla, nullptr, nullptr, nullptr, { kOff, kOff, kOff }, true,
        VeskModifyIPThread::kLla, "", "", "", false, true },
    { "dhcp_to_static", true, 2, "192.168.1.65", "255.255.255.0", "192.168.1.1", "192.168.1.2",
        "255.255.255.0",
        { { ClickStatic, "" }, { TypeAddress, "192.168.1.66" }, { TypeGateway, "192.168.1.1" } }, Static,
        nullptr, nullptr, nullptr, { kOff, kOff, kOff }, true, VeskModifyIPThread::kStatic, "192.168.1.66",
        "255.255.255.0", "192.168.1.1", true, true },
};

// GoogleTest finds this overload through the namespace of Case, so it has to stay beside the
// struct. Without it a failure would print the raw bytes of the row.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

_FORCEIP_SETTING_INFO input(const Case& c)
{
    _FORCEIP_SETTING_INFO info = VeskModifyIPThread::emptySetting();
    // On the way in nFlags holds the device list's configuration word. On the way out of
    // GetDeviceInfo the same field holds one of the VeskModifyIPThread codes, so the two must not
    // be compared with each other.
    info.nFlags = c.bits;
    info.nDeviceIp = ip(c.address);
    info.nDeviceMask = ip(c.mask);
    info.nDeviceGateway = ip(c.gateway);
    info.nNetIp = ip(c.nic);
    info.nNetMask = ip(c.nicMask);
    info.reserved[0] = info.reserved[1] = 0;
    return info;
}

// Sends real key events instead of calling setText, so the text passes through the field's own
// input handling as it would for a user.
void type(CustomLineEdit* edit, const char* text)
{
    edit->setFocus();
    // The fields come pre-filled. Without selecting everything first, Backspace would remove one
    // character and the new text would be joined to the old.
    edit->selectAll();
    // For an empty text this is the only key sent, and it is what makes the gateway_empty_refused
    // row empty its field.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

void click(QAbstractButton* button)
{
    // A disabled button ignores the click, so a caller that depends on the effect has to check
    // that the button is enabled first.
    QTest::mouseClick(button, Qt::LeftButton);
}

void run(QForceIPWidget& dialog, const std::vector<Action>& actions)
{
    // Steps run in the order given, and only the state after the last one is checked. In
    // error_cleared_by_dhcp_then_back_to_static, "1.2.3" is typed, DHCP hides the error, and going
    // back to static must bring back both the text and the error.
    for (const Action& a : actions) {
        switch (a.step) {
        case TypeAddress:
            type(dialog.addressEdit(), a.text);
            break;
        case TypeMask:
            type(dialog.maskEdit(), a.text);
            break;
        case TypeGateway:
            type(dialog.gatewayEdit(), a.text);
            break;
        case ClickStatic:
            click(dialog.staticOption());
            break;
        case ClickDhcp:
            click(dialog.dhcpOption());
            break;
        case ClickLla:
            click(dialog.llaOption());
            break;
        }
    }
}

int stateOf(const CustomPushButton* indicator)
{
    // Asks for the hidden flag before the property, so a state left on a hidden indicator does not
    // count. isHidden() also differs from !isVisible() in that it does not depend on the parent
    // being shown.
    if (indicator->isHidden())
        return 0;
    return indicator->property("indicatorState").toInt();
}

class ForceIPWidget : public ::testing::TestWithParam<Case> {
protected:
    // Loaded once for the whole suite, since the rows change only their own dialog and not the
    // skin.
    static void SetUpTestSuite() { ASSERT_TRUE(SkinFiles::load("Default")); }
    static void TearDownTestSuite() { SkinFiles::unload("Default"); }
};

TEST_P(ForceIPWidget, ChecksTheEntriesAndBuildsTheSetting)
{
    const Case& c = GetParam();
    // The same id serves accessible and inaccessible rows. No task is added for it, because this
    // test never presses OK.
    QForceIPWidget dialog(kFreeId, c.accessible, nullptr);
    ASSERT_TRUE(dialog.InitWidget());
    // Pre-fills the fields and runs the first checks. Rows without actions test the outcome of
    // this call alone.
    dialog.SetDeviceInfo(input(c));
    dialog.show();
    // The keys and clicks that follow are aimed at a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    run(dialog, c.actions);

    // All three options are compared, so a row fails both when the wrong one is checked and when a
    // second one is.
    EXPECT_EQ(dialog.staticOption()->isChecked(), c.option == Static);
    EXPECT_EQ(dialog.dhcpOption()->isChecked(), c.option == Dhcp);
    EXPECT_EQ(dialog.llaOption()->isChecked(), c.option == Lla);
    for (CustomLineEdit* edit : { dialog.addressEdit(), dialog.maskEdit(), dialog.gatewayEdit() })
        EXPECT_EQ(edit->isEnabled(), c.option == Static);
    // nullptr leaves a field unchecked, whereas "" demands that it is empty.
    if (c.addressText)
        EXPECT_EQ(dialog.addressEdit()->text(), QLatin1String(c.addressText));
    if (c.maskText)
        EXPECT_EQ(dialog.maskEdit()->text(), QLatin1String(c.maskText));
    if (c.gatewayText)
        EXPECT_EQ(dialog.gatewayEdit()->text(), QLatin1String(c.gatewayText));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(stateOf(dialog.indicator(row)), c.indicators[row].state) << "row " << row;
        // The tooltip of a hidden indicator is not looked at, so it may keep an older text.
        if (c.indicators[row].state != 0)
            EXPECT_EQ(dialog.indicator(row)->toolTip(), QLatin1String(c.indicators[row].tip))
                << "row " << row;
    }
    EXPECT_EQ(dialog.cButton(0)->isEnabled(), c.ok);

    // Starts from an empty setting instead of the input, so values from the input can only arrive
    // through GetDeviceInfo.
    _FORCEIP_SETTING_INFO setting = VeskModifyIPThread::emptySetting();
    // Called even when OK is disabled, so the rows also fix what an invalid entry turns into.
    dialog.GetDeviceInfo(setting);
    EXPECT_EQ(setting.nFlags, c.code);
    if (c.newAddress) {
        EXPECT_EQ(setting.nDeviceIp, ip(c.newAddress));
        EXPECT_EQ(setting.nDeviceMask, ip(c.newMask));
        EXPECT_EQ(setting.nDeviceGateway, ip(c.newGateway));
        // A change in any one of the three values counts: a new gateway alone expects true. The
        // zero address of an accessible device going to DHCP does not count as a change.
        EXPECT_EQ(VeskModifyIPThread::ipChanged(setting), c.ipChanged);
    }
    // Judged separately from the address: static to DHCP is a configuration change with ipChanged
    // false, and a new static address on a static device is the reverse.
    EXPECT_EQ(VeskModifyIPThread::configChanged(setting), c.configChanged);
    EXPECT_EQ(setting.nNetIp, 0u);
    EXPECT_EQ(setting.nNetMask, 0u);
}

// The row name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ForceIPWidget, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// OK over the virtual cameras: what reaches the device, the message shown,
// and whether the dialog closes.
struct RunCase {
    const char* name;
    // Also picks the camera: the free one when true, the held one when false.
    bool accessible;
    std::vector<Action> actions;
    // Addresses that the stubbed ping reports as taken.
    QStringList inUse;
    // Exact numbers of VESK_GIGE_ForceIpEx and VESK_GIGE_SetIpConfig calls expected after OK.
    uint64_t forceIps, types;
    QString box; // "" none
    bool accepted;
    // Address and configuration read back from the simulated camera at the end, not from the
    // dialog.
    const char* deviceIp;
    unsigned deviceConfig;
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

const RunCase kRuns[] = {
    { "unchanged_static_sends_nothing_and_closes", true, {}, {}, 0, 0, QString(), true, "192.168.1.65",
        VESK_IP_CFG_STATIC },
    { "new_static_address_set_and_closes", true, { { TypeAddress, "192.168.1.77" } }, {}, 1, 0, QString(),
        true, "192.168.1.77", VESK_IP_CFG_STATIC },
    { "address_in_use_stays_open", true, { { TypeAddress, "192.168.1.77" } }, { "192.168.1.77" }, 0, 0,
        QStringLiteral("The IP address is in use."), false, "192.168.1.65", VESK_IP_CFG_STATIC },
    { "static_to_dhcp_accessible_reboot_hint", true, { { ClickDhcp, "" } }, {}, 0, 1,
        QStringLiteral(
            "It is recommended to reboot the device to ensure the change of IP configuration type take "
            "effect."),
        true, "192.168.1.65", VESK_IP_CFG_DHCP },
    { "held_static_to_dhcp_drops_the_address", false, { { ClickDhcp, "" } }, {}, 1, 1,
        QStringLiteral(
            "It is recommended to reboot the device to ensure the change of IP configuration type take "
            "effect."),
        true, "0.0.0.0", VESK_IP_CFG_DHCP },
};

class ForceIPWidgetRun : public ::testing::TestWithParam<RunCase> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SkinFiles::load("Default")); }
    static void TearDownTestSuite() { SkinFiles::unload("Default"); }
    // Each test gets a new fixture object and so a new directory. The cameras are loaded again for
    // every row, because a row may change their address.
    void SetUp() override { ASSERT_TRUE(load(m_dir)); }
    // Runs even after a failed ASSERT in the body, so the task added there does not reach the next
    // row.
    void TearDown() override { dropTasks(); }
    QTemporaryDir m_dir;
};

TEST_P(ForceIPWidgetRun, OkRunsTheWorkerAndShowsItsResult)
{
    const RunCase& c = GetParam();
    // serial and id have to name the same camera: the dialog works by id, while the record at the
    // end is read by serial.
    const char* serial = c.accessible ? kFree : kHeld;
    const long id = c.accessible ? kFreeId : kHeldId;
    ASSERT_TRUE(addTask(id, serial));
    // Declared before the dialog and so destroyed after it. The dialog's destructor waits for the
    // worker, which may still be asking the stub until then.
    StubPing ping;
    ping.setInUse(c.inUse);
    BoxCloser boxes;
    _FORCEIP_SETTING_INFO info = VeskModifyIPThread::emptySetting();
    info.nFlags = 1;
    info.nDeviceIp = c.accessible ? kFreeIp : kHeldIp;
    info.nDeviceMask = kMask;
    info.nDeviceGateway = kGateway;
    info.nNetIp = kNic;
    info.nNetMask = kMask;
    info.reserved[0] = info.reserved[1] = 0;

    // Clears what loading and earlier rows have counted, so that the numbers below come from this
    // dialog alone.
    VeskSim_ResetCallCounts();
    QForceIPWidget dialog(id, c.accessible, nullptr);
    ASSERT_TRUE(dialog.InitWidget());
    dialog.SetDeviceInfo(info);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    run(dialog, c.actions);
    // Without this check a disabled OK would only show up as the 20 second wait running out.
    ASSERT_TRUE(dialog.cButton(0)->isEnabled());
    int finished = 0;
    // Connected before the click, since a worker with nothing to send could end before a later
    // connection was made.
    QObject::connect(dialog.worker(), &QThread::finished, [&finished] { ++finished; });
    click(dialog.cButton(0));
    // The worker has to run in every row, the unchanged one included, where it ends without a
    // camera call. The signal comes from a thread that is still winding up, so isRunning() is
    // asked as well.
    ASSERT_TRUE(TestWait::until([&] { return finished == 1 && !dialog.worker()->isRunning(); }, 20000));
    // The result is handled on the dialog's side of the queued signal.
    ASSERT_TRUE(TestWait::until(
        [&] { return c.box.isEmpty() ? (c.accepted ? !dialog.isVisible() : true) : !boxes.seen().isEmpty(); },
        5000));
    // Gives the dialog time to close after its box, and gives an unexpected second box time to
    // appear and be recorded by the 10 ms timer.
    TestWait::pumpFor(50);

    EXPECT_EQ(VeskSim_CallCount("VESK_GIGE_ForceIpEx"), c.forceIps);
    EXPECT_EQ(VeskSim_CallCount("VESK_GIGE_SetIpConfig"), c.types);
    if (c.box.isEmpty()) {
        EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join(QLatin1Char('\n')).toStdString();
    } else {
        // An ASSERT, because front() below needs an entry in the list.
        ASSERT_EQ(boxes.seen().size(), 1);
        // The box wraps its text.
        EXPECT_TRUE(boxes.seen().front().simplified().contains(c.box)) << boxes.seen().front().toStdString();
    }
    // result() is Rejected for a dialog that was never closed, too, so the visibility check after
    // it is what tells "still open" from "cancelled".
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(dialog.isVisible(), !c.accepted);
    _LUMO_DEVICE_INFO_EX_ device {};
    ASSERT_TRUE(record(serial, &device));
    EXPECT_EQ(VeskInterface::numIP2StrIP(static_cast<int>(device.SpecialInfo.stGigEInfo.nCurrentIp)),
        QLatin1String(c.deviceIp));
    EXPECT_EQ(device.SpecialInfo.stGigEInfo.nCurrentIpConfig, c.deviceConfig);
    if (!c.accepted) {
        // The entries stay for another attempt, and OK with them.
        EXPECT_EQ(dialog.addressEdit()->text(), QStringLiteral("192.168.1.77"));
        EXPECT_TRUE(dialog.cButton(0)->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ForceIPWidgetRun, ::testing::ValuesIn(kRuns),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// A dialog closed while its worker runs waits for it before the worker goes.
TEST(ForceIPWidgetLife, DeletingTheDialogWaitsForARunningWorker)
{
    QTemporaryDir dir;
    ASSERT_TRUE(load(dir));
    ASSERT_TRUE(addTask(kFreeId, kFree));
    StubPing ping;
    // Holds the worker inside the address test long enough for the dialog to be deleted while it
    // runs.
    ping.setDelayMs(300);
    auto dialog = std::make_unique<QForceIPWidget>(kFreeId, true, nullptr);
    ASSERT_TRUE(dialog->InitWidget());
    _FORCEIP_SETTING_INFO info = VeskModifyIPThread::emptySetting();
    info.nFlags = 1;
    info.nDeviceIp = kFreeIp;
    info.nDeviceMask = kMask;
    info.nDeviceGateway = kGateway;
    info.nNetIp = kNic;
    info.nNetMask = kMask;
    info.reserved[0] = info.reserved[1] = 0;
    dialog->SetDeviceInfo(info);
    // The dialog is never shown here, so the text is set and the OK slot called directly instead
    // of through keys and clicks.
    dialog->addressEdit()->setText(QStringLiteral("192.168.1.78"));
    dialog->cOnOKClicked();
    // Turns null when the worker is destroyed; a plain pointer would dangle after the reset below.
    QPointer<VeskModifyIPThread> worker = dialog->worker();
    // Once the stub has been asked, the worker is known to be in the middle of its run and not
    // merely started.
    ASSERT_TRUE(TestWait::until([&] { return !ping.asked().isEmpty(); }, 5000));
    EXPECT_TRUE(worker->isRunning());
    dialog.reset();
    // No events are processed in between, so the worker must be gone when the destructor returns
    // and not just be scheduled for deletion.
    EXPECT_TRUE(worker.isNull());
    _LUMO_DEVICE_INFO_EX_ device {};
    ASSERT_TRUE(record(kFree, &device));
    // The destructor lets the worker finish and does not cancel it: the new address has reached
    // the camera.
    EXPECT_EQ(device.SpecialInfo.stGigEInfo.nCurrentIp, ip("192.168.1.78"));
    EXPECT_FALSE(CustomLoadingDialog::isLoading(0));
    dropTasks();
}

// A full search of 253 candidates, each answered after 50 ms, runs while the
// GUI thread goes on serving its events: a 10 ms timer keeps firing.
TEST(ForceIPWidgetLife, TheGuiServesEventsThroughAFullSearch)
{
    // This is a plain TEST without a fixture, so skin, cameras and tasks are set up and dropped by
    // hand.
    SkinFiles::load("Default");
    QTemporaryDir dir;
    ASSERT_TRUE(load(dir));
    ASSERT_TRUE(addTask(kHeldId, kHeld));
    StubPing ping;
    ping.setDelayMs(50);
    QStringList all;
    for (int n = 253; n >= 1; --n)
        all << QStringLiteral("192.168.1.%1").arg(n);
    ping.setInUse(all);
    // The drop to 0.0.0.0 is refused, so that the search runs.
    VeskSim_InjectFault("VESK_GIGE_ForceIpEx", VESK_ST_GIGE_ACCESS, VESKSIM_FAULT_ONCE, 0);
    BoxCloser boxes;
    QForceIPWidget dialog(kHeldId, false, nullptr);
    ASSERT_TRUE(dialog.InitWidget());
    _FORCEIP_SETTING_INFO info = VeskModifyIPThread::emptySetting();
    info.nFlags = 1;
    info.nDeviceIp = kHeldIp;
    info.nDeviceMask = kMask;
    info.nDeviceGateway = kGateway;
    info.nNetIp = kNic;
    info.nNetMask = kMask;
    info.reserved[0] = info.reserved[1] = 0;
    dialog.SetDeviceInfo(info);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Leaving static on a held camera is what makes the worker drop the address first and, once
    // that is refused, search for a free one.
    click(dialog.dhcpOption());

    QElapsedTimer clock;
    // The time of every tick. The gaps between neighbours show how long the GUI thread was kept
    // from its events.
    std::vector<qint64> ticks;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(clock.elapsed()); });
    // Clock and timer start before the click, so the ticks cover the whole search.
    clock.start();
    timer.start();
    click(dialog.cButton(0));
    // The dialog stays visible until the result is handled, so the wait cannot end before the
    // worker has done its work. The limit of 40 s leaves room over the 12.65 s that the stub's
    // delays alone take.
    ASSERT_TRUE(TestWait::until([&] { return !dialog.worker()->isRunning() && !dialog.isVisible(); }, 40000));
    const qint64 took = clock.elapsed();
    timer.stop();

    EXPECT_EQ(ping.asked().size(), 253);
    // 253 * 50 = 12650 ms: the candidates were asked one after another.
    EXPECT_GE(took, 253 * 50);
    qint64 longest = 0;
    // With fewer than two ticks the loop does not run and longest stays 0. The tick count below is
    // what catches that case.
    for (size_t i = 1; i < ticks.size(); ++i)
        longest = std::max(longest, ticks[i] - ticks[i - 1]);
    // A loaded machine stretches ticks; a blocked GUI thread would leave no
    // tick at all for the whole search.
    EXPECT_GE(ticks.size(), static_cast<size_t>(took / 10 / 4)) << took << " ms";
    EXPECT_LT(longest, 1000) << "the GUI thread stalled";
    // No free candidate: the plain type change follows.
    EXPECT_EQ(VeskSim_CallCount("VESK_GIGE_SetIpConfig"), 1u);
    ASSERT_EQ(boxes.seen().size(), 1);
    dropTasks();
    SkinFiles::unload("Default");
}

// Pictures of the dialog in each indicator state and skin; every text fits.
class ForceIPWidgetPictures : public ::testing::TestWithParam<const char*> { };

TEST_P(ForceIPWidgetPictures, EachIndicatorStateFits)
{
    const char* skin = GetParam();
    // Loaded in the body and not per suite, because the skin is the test's parameter.
    ASSERT_TRUE(SkinFiles::load(skin));
    const struct {
        const char* name;
        unsigned bits;
        std::vector<Action> actions;
        int states[3];
    } states[] = {
        { "static-valid", 1, {}, { 0, 0, 0 } },
        { "warnings", 1,
            { { TypeMask, "255.255.0.0" }, { TypeAddress, "192.168.2.9" }, { TypeGateway, "192.168.3.1" } },
            { 1, 1, 1 } },
        { "errors", 1,
            { { TypeAddress, "192.168.1." }, { TypeMask, "255.0.255.0" }, { TypeGateway, "10.0.0" } },
            { 2, 2, 2 } },
        { "gateway-mismatch", 1, { { TypeGateway, "10.0.0.1" } }, { 2, 0, 2 } },
        { "dhcp", 2, {}, { 0, 0, 0 } },
    };
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    // Saving a picture does not create directories, so without this the save check below would
    // fail.
    QDir().mkpath(dir);
    for (const auto& st : states) {
        // A new dialog for each state, so that no entry or indicator carries over from the one
        // before.
        QForceIPWidget dialog(kFreeId, true, nullptr);
        ASSERT_TRUE(dialog.InitWidget());
        _FORCEIP_SETTING_INFO info = VeskModifyIPThread::emptySetting();
        info.nFlags = st.bits;
        info.nDeviceIp = kFreeIp;
        info.nDeviceMask = kMask;
        info.nDeviceGateway = kGateway;
        info.nNetIp = kNic;
        info.nNetMask = kMask;
        info.reserved[0] = info.reserved[1] = 0;
        dialog.SetDeviceInfo(info);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        run(dialog, st.actions);
        // Confirms that the picture really shows the state it is named after.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(stateOf(dialog.indicator(row)), st.states[row]) << st.name << " row " << row;
        // Lets pending layout and paint events run before the texts are measured and the picture
        // is taken.
        TestWait::pumpFor(30);
        // Comparing the joined list with "" makes a failure print every text concerned instead of
        // a bare count.
        EXPECT_EQ(TextFit::lowContrast(&dialog).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(TextFit::overflows(&dialog).join(QLatin1Char('\n')).toStdString(), "")
            << st.name << " " << skin;
        // Skin and state are both in the name, so no picture overwrites another: skin Default with
        // state errors gives modify-ip-Default-errors.png.
        EXPECT_TRUE(dialog.grab().save(
            dir + QStringLiteral("/modify-ip-%1-%2.png").arg(QLatin1String(skin), QLatin1String(st.name))));
    }
    SkinFiles::unload(skin);
}

// No name function is given, so these tests are numbered by their place in kSkins; the overflow
// message therefore prints the skin.
INSTANTIATE_TEST_SUITE_P(Skins, ForceIPWidgetPictures, ::testing::ValuesIn(SkinFiles::kSkins));

} // namespace
