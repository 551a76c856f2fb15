// The action-command tool over the real wrapper and the stand-in SDK's
// virtual GigE cameras: what each send hands the SDK (read back from the
// stand-in's log of issued commands), the acknowledgements listed, the
// failure messages; the window's wait for the first enumeration and the
// benchmark-camera chooser. Offscreen; nothing goes onto a network.

#include "CameraTaskFixture.h"
#include "IVeskDeviceList.h"
#include "QTaskManager.h"
#include "SkinFiles.h"
#include "TestWait.h"
#include "TextFit.h"
#include "VeskActionCommandWidget.h"
#include "VeskCamSelecteWidget.h"

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <basekit/VeskStringUtil.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSelectWidget.h>
#include <skinkit/CustomSpinBox.h>
#include <skinkit/CustomTreeWidget.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The id that ties the benchmark camera together in these tests: connectRegistered registers the
// task under it, the window gets it as nDeviceID through bindBenchmarkCamera, and TearDown deletes
// the task by it.
constexpr long kBenchId = 61;
const QString kOk11 = QStringLiteral("[192.168.10.11] Status:OK");
const QString kOk12 = QStringLiteral("[192.168.10.12] Status:OK");

// Goes through the wrapper's own conversion, so the addresses in the test data have the same
// integer form as those the wrapper produces.
unsigned ip(const char* text)
{
    return VeskInterface::strIP2IntIP(QString::fromLatin1(text));
}

// Builds a network card with one IPv4 address. An empty address text gives a card without any:
// nAddressCount then keeps the 0 from the memset and the mask is not looked at.
_LUMO_NETWORK_ card(const char* name, const char* address, const char* mask)
{
    _LUMO_NETWORK_ c;
    std::memset(&c, 0, sizeof c);
    std::snprintf(c.chDisplayName, sizeof c.chDisplayName, "%s", name);
    if (*address) {
        c.nAddressCount = 1;
        c.stAddress[0].nIp = ip(address);
        c.stAddress[0].nMask = ip(mask);
        c.stAddress[0].nGateWay = 0xFFFFFFFFu;
    }
    return c;
}

// The device list as the tool sees it: cards, devices and whether a pass
// has ended.
class FakeList : public QWidget, public IVeskDeviceList {
public:
    bool GetDeviceInfo(long, _LUMO_STRUCT_DEVICE_INFO_&) override { return false; }
    QString GetCameraName(long) override { return QString(); }
    bool IsCameraReceiveMode(long) override { return false; }
    void ChangeCameraMulticastInfo(long, _STRUCT_MULTICAST_&) override { }
    _VESK_TRANSMISSION_TYPE_T GetTransmissionType(const _STRUCT_MULTICAST_&) override { return {}; }
    void UpdaterMulticast(long, _STRUCT_MULTICAST_) override { }
    bool GetGenTLInterfaceInfo(long, _LUMO_GENTL_IF_INFO_&) override { return false; }
    QString GetInterfaceName(long) override { return QString(); }
    bool IsOpenByVirtualPort(long) override { return false; }
    // Reports the flag as it stands at the call, so a test can set it while the window is waiting
    // and end the wait from a timer.
    bool IsEnumDeviceOnce(bool) override
    {
        ++asked;
        return enumerated;
    }
    QVector<_LUMO_NETWORK_> GetNetWorkVector() override { return cards; }
    QVector<_LUMO_STRUCT_DEVICE_INFO_> GetDeviceVector() override { return devices; }

    // True from the start, so SetDeviceListWidget does not wait. A test of the wait must clear it
    // before handing the list to the window.
    bool enumerated = true;
    int asked = 0;
    QVector<_LUMO_NETWORK_> cards;
    QVector<_LUMO_STRUCT_DEVICE_INFO_> devices;
};

// Sized by the count at the moment of the call, then filled by index. The tests rely on the
// entries coming back in the order of issue.
std::vector<VESKSIM_ACTION_RECORD> issued()
{
    std::vector<VESKSIM_ACTION_RECORD> log(VeskSim_ActionLogCount());
    for (uint32_t i = 0; i < log.size(); ++i)
        VeskSim_ActionLogEntry(i, &log[i]);
    return log;
}

// Reads the rows from top to bottom, so comparing the result with a list checks the number and
// order of the lines as well as their text.
QStringList ackLines(VeskActionCommandWidget& w)
{
    QStringList lines;
    for (int i = 0; i < w.acknowledgementList()->count(); ++i)
        lines << w.acknowledgementList()->item(i)->text();
    return lines;
}

// Closes every message box that comes up after a while, keeping its texts
// and the most boxes ever open at once.
class BoxCloser {
public:
    // Must be created before the click that may bring up a box. A modal box runs its own event
    // loop inside the click, and this timer, still firing in that loop, is what closes the box and
    // lets the click return.
    explicit BoxCloser(int closeAfterMs = 0)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, closeAfterMs] {
            int open = 0;
            // The list is returned by value, so a box that closes inside the loop does not change
            // what is being walked.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<CustomMessageBox*>(w);
                if (!box || !box->isVisible())
                    continue;
                ++open;
                // Texts are taken once, at the first sighting. They are joined with a bar and
                // simplified, which turns line breaks and runs of blanks into single spaces so
                // that a plain contains() can find a message.
                if (!m_since.contains(box)) {
                    m_since.insert(box, 0);
                    QStringList texts;
                    for (QLabel* label : box->findChildren<QLabel*>())
                        if (!label->text().isEmpty())
                            texts << label->text();
                    m_seen << texts.join(QLatin1Char('|')).simplified();
                }
                // Time is counted in ticks of 5 ms, not by a clock. With closeAfterMs 0 the first
                // tick closes the box (5 >= 0); with 100 it is the twentieth. A late tick makes a
                // box stay longer, not shorter.
                if ((m_since[box] += 5) >= closeAfterMs) {
                    // Forgotten as it closes: a later box may take its address.
                    m_since.remove(box);
                    box->reject();
                }
            }
            // The count includes boxes closed in this same tick, so two boxes that were up
            // together give 2 even if both have just been rejected.
            m_most = std::max(m_most, open);
        });
        m_timer.start();
    }
    const QStringList& seen() const { return m_seen; }
    int most() const { return m_most; }

private:
    // The lambda captures this and has no context object, so its connection lasts as long as the
    // sender. With the timer as a member, the connection ends with the object.
    QTimer m_timer;
    QStringList m_seen;
    // Milliseconds counted for each box still open, keyed by its address. An entry also marks the
    // box as already recorded in m_seen.
    QHash<QWidget*, int> m_since;
    int m_most = 0;
};

// One row of the window's interface list. An empty address makes a card without IPv4. The checked
// flag is the state wanted before sending: rows start checked, and the test clicks those that
// should not be.
struct Card {
    const char* name;
    const char* address;
    const char* mask;
    bool checked;
};

// The benchmark camera's state at the click. None binds nothing; Open connects and binds it;
// OpenUnreadable does the same and makes one integer read fail; Closed binds it and then
// disconnects it.
enum class Bench { None, Open, OpenUnreadable, Closed };

// One send: the first members are what is typed and switched in the window, the rest is what must
// come out of it.
struct SendCase {
    const char* name;
    // Text exactly as typed, since reading it is part of the test: decimal, hex with and without
    // 0x, and empty.
    const char *deviceKey, *groupKey, *groupMask;
    bool scheduled;
    Bench bench;
    const char* delay;
    bool acknowledge;
    std::vector<Card> cards;
    bool issueFails; // the SDK refuses every issue
    // Expected: the issues in order (broadcast, interface or ""), keys, time
    struct Issue {
        const char* broadcast;
        // The address of the card the issue goes out through. An empty text means no card is
        // named, and bSpecialNetEnable must then be 0.
        const char* through;
    };
    std::vector<Issue> issues;
    // Device key, group key and group mask, in that order. They are compared per logged command,
    // so a case that expects no issue can leave them empty.
    uint32_t keys[3];
    long long delayAdded; // -1: no time
    QStringList acks;
    QStringList boxes; // each box's text must contain its entry
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages.
// Without it the parameter would be dumped as raw bytes.
void PrintTo(const SendCase& c, std::ostream* os)
{
    *os << c.name;
}

// All three checked, which must collapse into one plain broadcast instead of three directed ones.
const std::vector<Card> kThreeChecked = { { "eth0[192.168.1.10]", "192.168.1.10", "255.255.255.0", true },
    { "eth1[192.168.10.2]", "192.168.10.2", "255.255.255.0", true },
    { "eth2[10.0.0.5]", "10.0.0.5", "255.0.0.0", true } };
// The third card is unchecked, which forces one directed broadcast for each of the other two, in
// list order.
const std::vector<Card> kTwoOfThree = { { "eth0[192.168.1.10]", "192.168.1.10", "255.255.255.0", true },
    { "eth1[192.168.10.2]", "192.168.10.2", "255.255.255.0", true },
    { "eth2[10.0.0.5]", "10.0.0.5", "255.0.0.0", false } };

// The rows are filled by position, so a new member in SendCase has to be added at the same place
// in each row. Two pairs are worth comparing: one unchecked card sends nothing while an empty card
// list sends a plain broadcast, and 4294967295 is accepted as 0xFFFFFFFF while 4294967296 is
// refused. Text that is not decimal is tried as hex, so abc becomes 0xABC, and an empty key counts
// as 0.
const SendCase kSends[] = {
    { "all_cards_checked_one_plain_broadcast", "0x12345678", "1", "0x1", false, Bench::None, "20", true,
        kThreeChecked, false, { { "255.255.255.255", "" } }, { 0x12345678, 1, 1 }, -1, { kOk11, kOk12 }, {} },
    { "two_of_three_checked_two_directed_broadcasts", "0x12345678", "1", "0x1", false, Bench::None, "20",
        true, kTwoOfThree, false,
        { { "192.168.1.255", "192.168.1.10" }, { "192.168.10.255", "192.168.10.2" } }, { 0x12345678, 1, 1 },
        -1, { kOk11, kOk12 }, {} },
    { "group_mask_picks_one_camera", "0x12345678", "1", "0x2", false, Bench::None, "20", true, kThreeChecked,
        false, { { "255.255.255.255", "" } }, { 0x12345678, 1, 2 }, -1, { kOk12 }, {} },
    { "no_acknowledgement_no_lines", "0x12345678", "1", "0x1", false, Bench::None, "20", false, kThreeChecked,
        false, { { "255.255.255.255", "" } }, { 0x12345678, 1, 1 }, -1, {}, {} },
    { "no_card_checked_sends_nothing", "0x12345678", "1", "0x1", false, Bench::None, "20", true,
        { { "eth0", "192.168.1.10", "255.255.255.0", false } }, false, {}, {}, -1, {}, {} },
    { "no_cards_at_all_is_every_card", "0x12345678", "1", "0x1", false, Bench::None, "20", true, {}, false,
        { { "255.255.255.255", "" } }, { 0x12345678, 1, 1 }, -1, { kOk11, kOk12 }, {} },
    { "card_without_ipv4_skipped", "0x12345678", "1", "0x1", false, Bench::None, "20", true,
        { { "lo", "", "", true }, { "eth1[192.168.10.2]", "192.168.10.2", "255.255.255.0", true },
            { "eth2", "10.0.0.5", "255.0.0.0", false } },
        false, { { "192.168.10.255", "192.168.10.2" } }, { 0x12345678, 1, 1 }, -1, { kOk11, kOk12 }, {} },
    // Keys are 32-bit unsigned decimals; anything larger is refused.
    { "decimal_key_4294967295_is_all_ones", "4294967295", "0", "4294967295", false, Bench::None, "20", true,
        kThreeChecked, false, { { "255.255.255.255", "" } }, { 0xFFFFFFFFu, 0, 0xFFFFFFFFu }, -1, {}, {} },
    { "decimal_key_above_32_bits_refused", "4294967296", "1", "0x1", false, Bench::None, "20", true,
        kThreeChecked, false, {}, {}, -1, {},
        { QStringLiteral("The key 4294967296 is larger than 0xFFFFFFFF.") } },
    { "hex_without_prefix_garbage_and_empty", "abc", "", "0xFFFFFFFF", false, Bench::None, "20", true,
        kThreeChecked, false, { { "255.255.255.255", "" } }, { 0xABC, 0, 0xFFFFFFFFu }, -1, {}, {} },
    { "scheduled_without_benchmark_sends_nothing", "0x12345678", "1", "0x1", true, Bench::None, "20", true,
        kThreeChecked, false, {}, {}, -1, {}, {} },
    { "scheduled_benchmark_closed_sends_nothing", "0x12345678", "1", "0x1", true, Bench::Closed, "20", true,
        kThreeChecked, false, {}, {}, -1, {}, {} },
    { "scheduled_latched_plus_20", "0x12345678", "1", "0x1", true, Bench::Open, "20", true, kThreeChecked,
        false, { { "255.255.255.255", "" } }, { 0x12345678, 1, 1 }, 20, { kOk11, kOk12 }, {} },
    { "scheduled_delay_fraction_rounds", "0x12345678", "1", "0x1", true, Bench::Open, "20.6", true,
        kThreeChecked, false, { { "255.255.255.255", "" } }, { 0x12345678, 1, 1 }, 21, { kOk11, kOk12 }, {} },
    // A benchmark time stamp that cannot be read sends nothing: a command
    // scheduled for time 0 would fire at once instead of at the time asked.
    { "scheduled_unreadable_time_stamp_sends_nothing", "0x12345678", "1", "0x1", true, Bench::OpenUnreadable,
        "20", true, kThreeChecked, false, {}, {}, -1, {},
        { QStringLiteral("The time stamp of the benchmark camera could not be read.") } },
    { "sdk_failure_one_box_per_issue", "0x12345678", "1", "0x1", false, Bench::None, "20", true, kTwoOfThree,
        true, { { "192.168.1.255", "192.168.1.10" }, { "192.168.10.255", "192.168.10.2" } },
        { 0x12345678, 1, 1 }, -1, {},
        { QStringLiteral("Failed to send action command.(Error Code : 0x9"),
            QStringLiteral("Failed to send action command.(Error Code : 0x9") } },
};

// The skin is loaded once for the suite, as the cases do not change it. The SDK's state is shared
// by the process and is reset before each case.
class ActionCommandSend : public ::testing::TestWithParam<SendCase> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SkinFiles::load("Default")); }
    static void TearDownTestSuite() { SkinFiles::unload("Default"); }
    void SetUp() override { CameraTaskFixture::resetSdk(); }
    void TearDown() override
    {
        // The issue failure is injected as a lasting fault, so it does not run out by itself and
        // has to be cleared.
        VeskSim_ClearFaults();
        // Runs after each case, also those that connected no benchmark camera and so registered
        // nothing under this id.
        QTaskManager::Instance()->DelTaskByID(kBenchId, false);
    }
};

// Sets up the window from the case, clicks Start once and compares three results: the commands the
// SDK received, the answer lines and the message boxes. The order of the set-up matters, as the
// faults and the cleared counters must come after connecting the camera and before the click.
TEST_P(ActionCommandSend, HandsTheSdkWhatTheWindowSays)
{
    const SendCase& c = GetParam();
    // Declared before the window, so it is destroyed after it; the window is given its address.
    FakeList list;
    for (const Card& k : c.cards)
        list.cards << card(k.name, k.address, k.mask);
    VeskActionCommandWidget window;
    window.SetDeviceListWidget(&list);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Fatal on a mismatch, because the loop below takes rows by the index of the case's cards.
    ASSERT_EQ(window.interfaceList()->count(), static_cast<int>(c.cards.size()));
    for (int i = 0; i < static_cast<int>(c.cards.size()); ++i) {
        auto* box = qobject_cast<CustomCheckBox*>(
            window.interfaceList()->itemWidget(window.interfaceList()->item(i)));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(box->text(), QLatin1String(c.cards[i].name));
        // A click without a position goes to the widget's centre, which in a wide row can lie
        // beyond the text. Eight pixels from the left edge is at the indicator's end.
        if (!c.cards[i].checked)
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        EXPECT_EQ(box->isChecked(), c.cards[i].checked);
    }
    window.keyEdit(VeskActionCommandWidget::DeviceKey)->setText(QLatin1String(c.deviceKey));
    window.keyEdit(VeskActionCommandWidget::GroupKey)->setText(QLatin1String(c.groupKey));
    window.keyEdit(VeskActionCommandWidget::GroupMask)->setText(QLatin1String(c.groupMask));
    window.acknowledgeSwitch()->setChecked(c.acknowledge);
    window.scheduledSwitch()->setChecked(c.scheduled);
    EXPECT_EQ(window.delayEdit()->isVisibleTo(&window), c.scheduled);
    window.delayEdit()->setText(QLatin1String(c.delay));
    QCameraTask* camera = nullptr;
    if (c.bench != Bench::None) {
        ASSERT_TRUE(
            CameraTaskFixture::connectRegistered(kBenchId, LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial));
        // Kept for the check after sending, where the latched time stamp is read again from this
        // same camera.
        camera = QTaskManager::Instance()->GetTaskByID(kBenchId, false, false)->_CameraTak();
        ASSERT_NE(camera, nullptr);
        _LUMO_STRUCT_DEVICE_INFO_ bench;
        std::memset(&bench, 0, sizeof bench);
        bench.nDeviceID = kBenchId;
        ASSERT_TRUE(SimCamera::findDevice(LUMO_INTERFACE_GIGE, SimCamera::kGigeSerial, &bench.stDevInfo));
        window.bindBenchmarkCamera(bench);
    }
    // Disconnected after binding, so the window still has a benchmark camera chosen but finds it
    // closed when it sends.
    if (c.bench == Bench::Closed)
        ASSERT_EQ(QTaskManager::Instance()->GetTaskByID(kBenchId, false, false)->_DisConnectCamera(), 0u);
    // The fault hits a single call. It is injected after connecting and binding, as an integer
    // read during those steps would otherwise use it up before the window reads the time stamp.
    if (c.bench == Bench::OpenUnreadable)
        VeskSim_InjectFault("VESK_CC_GetIntValueEx", VESK_ST_GC_ACCESS, VESKSIM_FAULT_ONCE, 0);
    // Lasting, so that both issues of the two-card case fail and each brings its own box.
    if (c.issueFails)
        VeskSim_InjectFault("VESK_GIGE_IssueActionCommand", VESK_ST_GIGE_NETWORK, VESKSIM_FAULT_ALWAYS, 0);
    // Cleared last, so the log and the counts cover what the click causes and nothing from the
    // set-up.
    VeskSim_ClearActionLog();
    VeskSim_ResetCallCounts();
    BoxCloser boxes;
    CustomPushButton* start = window.cButton(0);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(), QStringLiteral("Start Sending"));
    QTest::mouseClick(start, Qt::LeftButton);
    TestWait::pumpFor(30);

    // A single send returns the window to idle.
    EXPECT_FALSE(window.isSending());
    EXPECT_EQ(start->text(), QStringLiteral("Start Sending"));
    EXPECT_TRUE(window.keyEdit(VeskActionCommandWidget::DeviceKey)->isEnabled());

    // Counts calls, including refused ones, so it also proves that a failure on the first card
    // does not stop the send to the second.
    EXPECT_EQ(VeskSim_CallCount("VESK_GIGE_IssueActionCommand"), c.issues.size());
    // With refused issues the log is left out, and the call count above is the check on how many
    // were tried.
    const std::vector<VESKSIM_ACTION_RECORD> log
        = c.issueFails ? std::vector<VESKSIM_ACTION_RECORD>() : issued();
    if (!c.issueFails) {
        ASSERT_EQ(log.size(), c.issues.size());
        for (size_t i = 0; i < log.size(); ++i) {
            const VESKSIM_ACTION_RECORD& r = log[i];
            EXPECT_STREQ(r.strBroadcastAddress, c.issues[i].broadcast) << i;
            // The dereference tests the first character: an empty text expects 0, an address
            // expects 1.
            EXPECT_EQ(r.bSpecialNetEnable, *c.issues[i].through ? 1u : 0u) << i;
            EXPECT_STREQ(r.strSpecialNetAddress, c.issues[i].through) << i;
            EXPECT_EQ(r.nDeviceKey, c.keys[0]);
            EXPECT_EQ(r.nGroupKey, c.keys[1]);
            EXPECT_EQ(r.nGroupMask, c.keys[2]);
            EXPECT_EQ(r.nTimeOut, c.acknowledge ? 100u : 0u);
            EXPECT_EQ(r.bActionTimeEnable, c.scheduled ? 1u : 0u);
            if (c.delayAdded >= 0) {
                // A latched value stays until the next latch, so reading it after the send gives
                // the number the window started from. If it were 1000 and the delay 20.6, the
                // command would have to carry 1021.
                _VESKCC_INTVALUE_EX_T latched {};
                ASSERT_TRUE(
                    camera->GetIntegerNodePropertyValue(QStringLiteral("GevTimestampValue"), &latched));
                EXPECT_GT(latched.nCurValue, 0);
                EXPECT_EQ(r.nActionTime, latched.nCurValue + c.delayAdded);
            } else {
                EXPECT_EQ(r.nActionTime, 0);
            }
        }
    }
    EXPECT_EQ(ackLines(window), c.acks);
    // Fatal on a mismatch, since the loop below indexes the seen boxes by the expected ones. The
    // texts seen are printed with the failure.
    ASSERT_EQ(boxes.seen().size(), c.boxes.size()) << boxes.seen().join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < c.boxes.size(); ++i)
        EXPECT_TRUE(boxes.seen()[i].contains(c.boxes[i])) << boxes.seen()[i].toStdString();
    EXPECT_LE(boxes.most(), 1);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ActionCommandSend, ::testing::ValuesIn(kSends),
    [](const ::testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

// Set-up for tests that drive the window directly. The time-out and chooser set by some of them
// are static in the widget class and outlive the window, so TearDown puts them back.
class ActionCommandWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SkinFiles::load("Default")); }
    static void TearDownTestSuite() { SkinFiles::unload("Default"); }
    void SetUp() override { CameraTaskFixture::resetSdk(); }
    void TearDown() override
    {
        VeskSim_ClearFaults();
        VeskActionCommandWidget::setEnumWaitTimeoutMs(30000);
        // A chooser set by a test captures that test's locals by reference. Left in place, it
        // would refer to variables that are gone once the test returns.
        VeskActionCommandWidget::setChooserRunner({});
    }
};

// Periodic sending with every issue refused: the timer waits while a
// failure box is open, so there is never more than one.
TEST_F(ActionCommandWindow, PeriodicFailuresNeverStackBoxes)
{
    FakeList list;
    VeskActionCommandWidget window;
    window.SetDeviceListWidget(&list);
    window.show();
    window.periodicSwitch()->setChecked(true);
    // Periodic sending and acknowledgements exclude each other; turning the first on leaves the
    // second off.
    EXPECT_FALSE(window.acknowledgeSwitch()->isChecked());
    EXPECT_TRUE(window.intervalBox()->isVisibleTo(&window));
    window.intervalBox()->setValue(10);
    VeskSim_InjectFault("VESK_GIGE_IssueActionCommand", VESK_ST_GIGE_NETWORK, VESKSIM_FAULT_ALWAYS, 0);
    VeskSim_ResetCallCounts();
    BoxCloser boxes(100); // each box stays up for 100 ms
    QTest::mouseClick(window.cButton(0), Qt::LeftButton);
    EXPECT_TRUE(window.isSending());
    EXPECT_EQ(window.cButton(0)->text(), QStringLiteral("Stop Sending"));
    EXPECT_FALSE(window.keyEdit(VeskActionCommandWidget::DeviceKey)->isEnabled());
    TestWait::pumpFor(700);
    QTest::mouseClick(window.cButton(0), Qt::LeftButton);
    // Longer than the 100 ms a box stays up, so one still open at the stop is closed before issues
    // and boxes are compared.
    TestWait::pumpFor(150);
    EXPECT_FALSE(window.isSending());
    const uint64_t issues = VeskSim_CallCount("VESK_GIGE_IssueActionCommand");
    EXPECT_GE(issues, 2u);
    // Every failed issue had its box, one after the other, each open 100 ms.
    EXPECT_EQ(static_cast<uint64_t>(boxes.seen().size()), issues);
    // One cycle takes at least the 100 ms box and the 10 ms interval, so about six fit into 700
    // ms. A timer that kept running behind an open box would reach far more than 8.
    EXPECT_LE(issues, 8u);
    EXPECT_EQ(boxes.most(), 1);
}

TEST_F(ActionCommandWindow, PeriodicSendingRunsUntilStoppedWithoutAcknowledgements)
{
    FakeList list;
    VeskActionCommandWidget window;
    window.SetDeviceListWidget(&list);
    window.show();
    // Switched on first on purpose: turning periodic sending on must drop it again, which shows
    // below as time-outs of 0 and an empty list.
    window.acknowledgeSwitch()->setChecked(true);
    window.periodicSwitch()->setChecked(true);
    window.intervalBox()->setValue(10);
    VeskSim_ClearActionLog();
    QTest::mouseClick(window.cButton(0), Qt::LeftButton);
    EXPECT_TRUE(TestWait::until([] { return VeskSim_ActionLogCount() >= 5; }, 5000));
    // Hidden, it goes on.
    QTest::mouseClick(window.cButton(1), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    const uint32_t hiddenAt = VeskSim_ActionLogCount();
    // At least three more commands are asked for, so that a single one already due when the window
    // was hidden cannot pass the test.
    EXPECT_TRUE(TestWait::until([&] { return VeskSim_ActionLogCount() > hiddenAt + 2; }, 5000));
    window.show();
    EXPECT_EQ(window.cButton(0)->text(), QStringLiteral("Stop Sending"));
    QTest::mouseClick(window.cButton(0), Qt::LeftButton);
    // Taken right after the stop. The 100 ms that follow are ten intervals, in which a timer still
    // running would add commands.
    const uint32_t stoppedAt = VeskSim_ActionLogCount();
    TestWait::pumpFor(100);
    EXPECT_EQ(VeskSim_ActionLogCount(), stoppedAt);
    for (const VESKSIM_ACTION_RECORD& r : issued())
        EXPECT_EQ(r.nTimeOut, 0u);
    EXPECT_TRUE(ackLines(window).isEmpty());
    // Switching acknowledgements on switches periodic sending off.
    window.acknowledgeSwitch()->setChecked(true);
    EXPECT_FALSE(window.periodicSwitch()->isChecked());
    EXPECT_FALSE(window.intervalBox()->isVisibleTo(&window));
}

// The answer lines follow the language: the shipped Chinese line, and
// translations with the address and status the other way round or twice.
TEST_F(ActionCommandWindow, AnswerLinesFollowTheTranslation)
{
    // Translates one source text of one context. For everything else it returns a null string,
    // which lets Qt go on to the next translator or the source text.
    class AnswerLine : public QTranslator {
    public:
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            return qstrcmp(context, "VeskActionCommandWidget") == 0 && qstrcmp(source, "[%1] Status:%2") == 0
                ? line
                : QString();
        }
        // A translator with no file loaded counts as empty, and installTranslator then returns
        // false and sends no language change. Saying false here makes the install take full
        // effect.
        bool isEmpty() const override { return false; }
        QString line;
    };
    FakeList list;
    VeskActionCommandWidget window;
    window.SetDeviceListWidget(&list);
    window.show();
    window.keyEdit(VeskActionCommandWidget::DeviceKey)->setText(QStringLiteral("0x12345678"));
    window.keyEdit(VeskActionCommandWidget::GroupKey)->setText(QStringLiteral("0x1"));
    window.keyEdit(VeskActionCommandWidget::GroupMask)->setText(QStringLiteral("0x1"));
    window.acknowledgeSwitch()->setChecked(true);
    for (const QString& line :
        { QStringLiteral("[%1] 状态：%2"), QStringLiteral("%2 <- %1"), QStringLiteral("%1 (%1): %2") }) {
        AnswerLine translator;
        translator.line = line;
        ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
        // Delivers the language change events posted to the window before anything is sent in the
        // new language.
        QCoreApplication::processEvents();
        window.acknowledgementList()->clear();
        QTest::mouseClick(window.cButton(0), Qt::LeftButton);
        TestWait::pumpFor(30);
        EXPECT_EQ(ackLines(window),
            QStringList({ line.arg(QStringLiteral("192.168.10.11"), QStringLiteral("OK")),
                line.arg(QStringLiteral("192.168.10.12"), QStringLiteral("OK")) }));
        QCoreApplication::removeTranslator(&translator);
        QCoreApplication::processEvents();
    }
    // With the translators gone, the same send must give the source text again.
    window.acknowledgementList()->clear();
    QTest::mouseClick(window.cButton(0), Qt::LeftButton);
    TestWait::pumpFor(30);
    EXPECT_EQ(ackLines(window), QStringList({ kOk11, kOk12 }));
}

TEST_F(ActionCommandWindow, KeysTypedInDecimalBecomeHexWhenLeft)
{
    VeskActionCommandWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Typed text and what the field shows after Return. Digits alone are decimal, so 10 becomes
    // 0xA. Values above 4294967295 and text that is not decimal stay as typed; abc is read as hex
    // later, when sending.
    const std::pair<const char*, const char*> cases[] = {
        { "4660", "0x1234" },
        { "10", "0xA" },
        { "255", "0xFF" },
        { "4294967295", "0xFFFFFFFF" },
        { "4294967296", "4294967296" }, // refused at sending
        { "99999999999999999999999", "99999999999999999999999" },
        { "abc", "abc" },
        { "0x10", "0x10" },
        { "", "" },
    };
    CustomLineEdit* edit = window.keyEdit(VeskActionCommandWidget::GroupKey);
    for (const auto& c : cases) {
        // The field is emptied by key strokes and not by setText, so the edit goes through the
        // same input path as a user's typing.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromLatin1(c.first));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), QLatin1String(c.second)) << c.first;
    }
}

TEST_F(ActionCommandWindow, TheListKeepsTheLast50Lines)
{
    VeskActionCommandWidget window;
    window.show();
    // Past the first hand-on and well beyond, the oldest line first.
    for (int total : { 51, 120 }) {
        window.acknowledgementList()->clear();
        for (int i = 1; i <= total; ++i)
            window.InsertAcknowListItem(QStringLiteral("line %1").arg(i));
        ASSERT_EQ(window.acknowledgementList()->count(), 50) << total;
        for (int row = 0; row < 50; ++row)
            EXPECT_EQ(window.acknowledgementList()->item(row)->text(),
                QStringLiteral("line %1").arg(total - 49 + row))
                << total << " row " << row;
    }
    // One cycle's answers in one change: over a part-filled list, and a burst
    // longer than the list.
    for (const auto& burst : { std::pair<int, int> { 10, 45 }, std::pair<int, int> { 30, 70 } }) {
        window.acknowledgementList()->clear();
        int n = 0;
        for (int i = 0; i < burst.first; ++i)
            window.InsertAcknowListItem(QStringLiteral("line %1").arg(++n));
        QStringList lines;
        for (int i = 0; i < burst.second; ++i)
            lines << QStringLiteral("line %1").arg(++n);
        window.InsertAcknowListItems(lines);
        ASSERT_EQ(window.acknowledgementList()->count(), 50) << burst.second;
        for (int row = 0; row < 50; ++row)
            EXPECT_EQ(
                window.acknowledgementList()->item(row)->text(), QStringLiteral("line %1").arg(n - 49 + row))
                << burst.second << " row " << row;
    }
}

// The loading text until the first enumeration, then the cards; the
// time-out and the loading dialog's cancel end the wait too.
TEST_F(ActionCommandWindow, TheFirstEnumerationWaitEndsByEnumerationTimeOutOrCancel)
{
    enum End { Enumerated, TimedOut, Cancelled };
    for (End end : { Enumerated, TimedOut, Cancelled }) {
        FakeList list;
        list.enumerated = false;
        list.cards << card("eth1[192.168.10.2]", "192.168.10.2", "255.255.255.0");
        // In the other two rounds the time-out is 20 s, well past the 5 s limit checked below, so
        // it cannot be what ended their wait.
        VeskActionCommandWidget::setEnumWaitTimeoutMs(end == TimedOut ? 300 : 20000);
        VeskActionCommandWidget window;
        bool loadingSeen = false;
        QString loadingText;
        int firedAfter = end == Enumerated ? 200 : 150;
        // SetDeviceListWidget does not return until the wait is over, so this runs from inside
        // that call. It is the one chance to see the loading dialog. In the time-out round it just
        // looks and leaves the wait alone.
        QTimer::singleShot(firedAfter, [&] {
            loadingSeen = CustomLoadingDialog::isLoading(0);
            if (CustomLoadingDialog* loading = CustomLoadingDialog::loadingDialog(0))
                loadingText = loading->cTextLabel() ? loading->cTextLabel()->text() : QString();
            if (end == Enumerated)
                list.enumerated = true;
            if (end == Cancelled)
                CustomLoadingDialog::loadingDialog(0)->reject();
        });
        QElapsedTimer clock;
        clock.start();
        window.SetDeviceListWidget(&list);
        const qint64 took = clock.elapsed();
        EXPECT_TRUE(loadingSeen) << end;
        EXPECT_EQ(
            loadingText, QStringLiteral("Searching for the camera in the same subnet with the computer..."));
        EXPECT_FALSE(CustomLoadingDialog::isLoading(0)) << end;
        // The card is listed however the wait ended, after a time-out or cancel too.
        EXPECT_EQ(window.interfaceList()->count(), 1) << end;
        EXPECT_LT(took, end == TimedOut ? 2000 : 5000) << end;
        // The lower bound shows that the call really waited: 300 ms for the time-out, 200 for the
        // enumeration and 150 for the cancel.
        EXPECT_GE(took, end == TimedOut ? 300 : firedAfter) << end;
    }
    // Enumerated already: no wait at all.
    FakeList ready;
    VeskActionCommandWidget window;
    QElapsedTimer clock;
    clock.start();
    window.SetDeviceListWidget(&ready);
    EXPECT_LT(clock.elapsed(), 100);
}

TEST_F(ActionCommandWindow, ScheduledRowsAndTheBenchmarkText)
{
    FakeList list;
    list.cards << card("eth1[192.168.10.2]", "192.168.10.2", "255.255.255.0");
    VeskActionCommandWidget window;
    window.SetDeviceListWidget(&list);
    window.show();
    EXPECT_FALSE(window.benchmarkSelector()->isVisibleTo(&window));
    EXPECT_FALSE(window.delayEdit()->isVisibleTo(&window));
    window.scheduledSwitch()->setChecked(true);
    EXPECT_TRUE(window.benchmarkSelector()->isVisibleTo(&window));
    EXPECT_TRUE(window.delayEdit()->isVisibleTo(&window));
    EXPECT_EQ(window.intervalBox()->toolTip(), QStringLiteral("Range:1 to 3600000"));

    // The chooser's answer binds the camera; a cancelled one leaves it.
    _LUMO_STRUCT_DEVICE_INFO_ device;
    std::memset(&device, 0, sizeof device);
    device.stDevInfo.nTLayerType = LUMO_INTERFACE_GIGE;
    std::strcpy(device.stDevInfo.chModelName, "ABC-123");
    std::strcpy(device.stDevInfo.chSerialNumber, "0042");
    // The runner below captures this and device by reference, so changing them later changes what
    // the next call of the chooser gives back.
    int answer = 1;
    QVector<_LUMO_NETWORK_> offered;
    // Takes the place of the chooser dialog, so no modal window opens. Its return value is read
    // like a dialog result: 1 accepts, 0 cancels.
    VeskActionCommandWidget::setChooserRunner(
        [&](VeskActionCommandWidget*, const QVector<_LUMO_NETWORK_>& cards,
            const QVector<_LUMO_STRUCT_DEVICE_INFO_>&, _LUMO_STRUCT_DEVICE_INFO_& chosen) {
            offered = cards;
            // Filled in on a cancel as well. The second round offers serial 0043 with answer 0,
            // and the text must stay at 0042, so the window has to go by the result and not by the
            // device.
            chosen = device;
            return answer;
        });
    // Stands in for a click on the selector's button.
    emit window.benchmarkSelector()->SigSelectBtn();
    EXPECT_EQ(offered.size(), 1);
    EXPECT_EQ(window.benchmarkSelector()->text(), QStringLiteral("ABC-123 (0042)"));
    EXPECT_EQ(window.benchmarkSelector()->toolTip(), QStringLiteral("ABC-123 (0042)"));
    std::strcpy(device.stDevInfo.chSerialNumber, "0043");
    answer = 0;
    emit window.benchmarkSelector()->SigSelectBtn();
    EXPECT_EQ(window.benchmarkSelector()->text(), QStringLiteral("ABC-123 (0042)"));
}

// Builds an enumerated device. The host text is the address of the computer's card that the camera
// is reached through; the chooser sorts cameras under cards by it.
_LUMO_STRUCT_DEVICE_INFO_ device(
    unsigned type, const char* model, const char* serial, const char* user, const char* host)
{
    _LUMO_STRUCT_DEVICE_INFO_ d;
    std::memset(&d, 0, sizeof d);
    d.stDevInfo.nTLayerType = type;
    std::snprintf(d.stDevInfo.chModelName, 64, "%s", model);
    std::snprintf(d.stDevInfo.chSerialNumber, 64, "%s", serial);
    // User name and host address belong to the GigE part of SpecialInfo, so for other types both
    // arguments are ignored.
    if (type == LUMO_INTERFACE_GIGE) {
        std::snprintf(d.stDevInfo.SpecialInfo.stGigEInfo.chUserDefinedName, 64, "%s", user);
        d.stDevInfo.SpecialInfo.stGigEInfo.nNetExport = ip(host);
    }
    return d;
}

// The chooser: checked cards with their GigE cameras; USB3 cameras and
// cameras behind other cards never offered; OK on a card keeps it open.
TEST_F(ActionCommandWindow, TheChooserOffersGigECamerasOfTheCheckedCards)
{
    const QVector<_LUMO_NETWORK_> cards = { card("eth0[192.168.1.10]", "192.168.1.10", "255.255.255.0"),
        card("eth1[192.168.10.2]", "192.168.10.2", "255.255.255.0") };
    // The first three sit behind the second card. The fourth names a card that is not offered and
    // the fifth is USB3, so three children are left in the whole tree.
    const QVector<_LUMO_STRUCT_DEVICE_INFO_> devices = {
        device(LUMO_INTERFACE_GIGE, "VK-GM2448", "VKGM0001", "LineA-Top", "192.168.10.2"),
        device(LUMO_INTERFACE_GIGE, "VK-GC1920", "VKGC0002", "", "192.168.10.2"),
        device(LUMO_INTERFACE_GIGE, "VK-GC1920", "VKGC0009", "", "192.168.10.2"),
        device(LUMO_INTERFACE_GIGE, "VK-GM2448", "VKGM0077", "Behind", "10.0.0.5"), // card not checked
        device(LUMO_INTERFACE_USB3, "VK-UC1280", "VKUC0003", "", ""),
    };
    VeskCamSelecteWidget chooser;
    chooser.InitVectors(cards, devices);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    CustomTreeWidget* tree = chooser.cameraTree();
    // A card gets its row even when no camera is behind it.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* empty = tree->topLevelItem(0);
    EXPECT_EQ(empty->text(0), QStringLiteral("eth0[192.168.1.10]"));
    EXPECT_EQ(empty->childCount(), 0);
    EXPECT_TRUE(empty->isExpanded());
    EXPECT_EQ(empty->data(0, Qt::FontRole).value<QFont>().weight(), 75);
    QTreeWidgetItem* used = tree->topLevelItem(1);
    ASSERT_EQ(used->childCount(), 3);
    // The user-defined name stands before the serial number where there is one; without it the
    // model name takes its place, as in the next two rows.
    EXPECT_EQ(used->child(0)->text(0), QStringLiteral("LineA-Top (VKGM0001)"));
    EXPECT_EQ(used->child(1)->text(0), QStringLiteral("VK-GC1920 (VKGC0002)"));
    EXPECT_EQ(used->child(2)->text(0), QStringLiteral("VK-GC1920 (VKGC0009)"));

    tree->setCurrentItem(empty);
    // The current row is a card, not a camera, so OK has nothing to bind and must not accept the
    // dialog.
    QTest::mouseClick(chooser.cButton(0), Qt::LeftButton);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_NE(chooser.result(), QDialog::Accepted);
    tree->setCurrentItem(used->child(1));
    QTest::mouseClick(chooser.cButton(0), Qt::LeftButton);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_STREQ(chooser.GetBindDevice().stDevInfo.chSerialNumber, "VKGC0002");
}

// Pictures of the window (idle, sending, with the scheduled rows and some
// acknowledgements) and of the chooser in each skin; every text fits.
class ActionCommandPictures : public ::testing::TestWithParam<const char*> { };

// Loads its skin itself, since the skin is the parameter and differs from one run to the next.
TEST_P(ActionCommandPictures, TheWindowAndTheChooserFit)
{
    const char* skin = GetParam();
    ASSERT_TRUE(SkinFiles::load(skin));
    CameraTaskFixture::resetSdk();
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    // Saving an image does not create missing folders, so the output folder has to exist first.
    QDir().mkpath(dir);
    // The window has the room to show its short entries whole: a tooltip
    // does not excuse a cut one there.
    const auto save = [&](QWidget* w, const char* name) {
        TestWait::pumpFor(30);
        EXPECT_EQ(TextFit::overflows(w, TextFit::Tips::Ignore).join(QLatin1Char('\n')).toStdString(), "")
            << name << " " << skin;
        EXPECT_EQ(TextFit::lowContrast(w).join(QLatin1Char('\n')).toStdString(), "") << name << " " << skin;
        EXPECT_TRUE(
            w->grab().save(dir + QStringLiteral("/%1-%2.png").arg(QLatin1String(name), QLatin1String(skin))));
    };
    FakeList list;
    list.cards << card("eth0[192.168.1.10]", "192.168.1.10", "255.255.255.0")
               << card("eth1[192.168.10.2]", "192.168.10.2", "255.255.255.0");
    list.devices << device(LUMO_INTERFACE_GIGE, "VK-GM2448", "VKGM0001", "LineA-Top", "192.168.10.2")
                 << device(LUMO_INTERFACE_GIGE, "VK-GC1920", "VKGC0002", "", "192.168.10.2");
    {
        VeskActionCommandWidget window;
        window.SetDeviceListWidget(&list);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        save(&window, "action-command-idle");

        window.keyEdit(VeskActionCommandWidget::DeviceKey)->setText(QStringLiteral("0x12345678"));
        window.keyEdit(VeskActionCommandWidget::GroupKey)->setText(QStringLiteral("0x1"));
        window.keyEdit(VeskActionCommandWidget::GroupMask)->setText(QStringLiteral("0x1"));
        // Sent before the scheduled switch is turned on: the benchmark camera bound below is not
        // connected, and a scheduled send would then issue nothing and leave the answer list empty
        // in the picture.
        QTest::mouseClick(window.cButton(0), Qt::LeftButton);
        window.scheduledSwitch()->setChecked(true);
        // Bound just to fill the selector's text; nothing is sent while the scheduled rows are
        // showing.
        window.bindBenchmarkCamera(list.devices[0]);
        save(&window, "action-command-scheduled");

        // Has to be off before the next start, for the same reason: with the benchmark camera not
        // connected, a scheduled send would issue nothing.
        window.scheduledSwitch()->setChecked(false);
        window.periodicSwitch()->setChecked(true);
        window.intervalBox()->setValue(500);
        QTest::mouseClick(window.cButton(0), Qt::LeftButton);
        EXPECT_TRUE(window.isSending());
        save(&window, "action-command-sending");
        // Stopped before the window goes out of scope, which also checks that the window returns
        // to idle after the picture.
        QTest::mouseClick(window.cButton(0), Qt::LeftButton);
        EXPECT_FALSE(window.isSending());
    }
    VeskCamSelecteWidget chooser;
    chooser.InitVectors(list.cards, list.devices);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    save(&chooser, "camera-chooser");
    SkinFiles::unload(skin);
}

// One run for each entry of kSkins, so a skin added there is covered without a change here.
INSTANTIATE_TEST_SUITE_P(Skins, ActionCommandPictures, ::testing::ValuesIn(SkinFiles::kSkins));

} // namespace
