// The transport settings dialogs over the stand-in SDK's virtual USB3 and
// GigE cameras, opened through their tasks: what they show of the values the
// SDK holds for the connection, what OK writes (only what the user changed),
// failed reads and writes, and a grabbing camera. Offscreen; pictures in each
// skin.

#include "CameraTaskFixture.h"
#include "MessageBoxTrap.h"
#include "QTaskManager.h"
#include "SkinFiles.h"
#include "TestWait.h"
#include "TextFit.h"
#include "VeskDeviceToolsService.h"
#include "VeskGVCPSetDlg.h"
#include "VeskGVSPSetDlg.h"
#include "VeskUSBTransferSetDlg.h"

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>
#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskFunction.h>
#include <grabwire/Grabwire.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Ids under which the fixtures register the two cameras with QTaskManager. They must differ, as
// one test has both connected at once, and the 404 used below as the id of no camera must stay
// different from both.
constexpr long kUsbId = 91;
constexpr long kGigeId = 92;

// The enumerators double as indexes: Usb is 0, Gvcp 1, Gvsp 2. kFunctions and the picture names
// are laid out in this order, so a reordering here has to be carried into both tables.
enum Dialog { Usb, Gvcp, Gvsp };

// The SDK functions behind each dialog's rows: read, write.
const char* const kFunctions[3][2][2] = {
    { { "VESK_USB_GetTransferSize", "VESK_USB_SetTransferSize" },
        { "VESK_USB_GetTransferWays", "VESK_USB_SetTransferWays" } },
    { { "VESK_GIGE_GetRetryGvcpTimes", "VESK_GIGE_SetRetryGvcpTimes" },
        { "VESK_GIGE_GetGvcpTimeout", "VESK_GIGE_SetGvcpTimeout" } },
    { { "VESK_GIGE_GetGvspTimeout", "VESK_GIGE_SetGvspTimeout" }, { nullptr, nullptr } },
};

// Looks the task up by id on each call rather than keeping a pointer, so callers see null once the
// task is gone, or if it was not registered, and test for that.
QCameraTask* task(long id)
{
    QCameraBasicTask* basic = QTaskManager::Instance()->GetTaskByID(id, false, false);
    return basic ? basic->_CameraTak() : nullptr;
}

// Builds the dialog for the matching camera and hands ownership to the caller. The dialog reads
// the camera while being constructed, so presets, grabbing and read faults have to be in place
// before this call. Gvsp goes through the default branch.
std::unique_ptr<VeskTransportSetDlg> make(Dialog which)
{
    switch (which) {
    case Usb:
        return std::make_unique<VeskUSBTransferSetDlg>(kUsbId);
    case Gvcp:
        return std::make_unique<VeskGVCPSetDlg>(kGigeId);
    default:
        return std::make_unique<VeskGVSPSetDlg>(kGigeId);
    }
}

// The static_cast relies on the dialog having been built by make() with the same enumerator. For
// Usb the result is always 0, which is why the USB cases with a failed read still expect 0 and
// show the failure through their disabled row instead.
int initResult(Dialog which, VeskTransportSetDlg* dialog)
{
    if (which == Gvcp)
        return static_cast<VeskGVCPSetDlg*>(dialog)->GetInitResult();
    if (which == Gvsp)
        return static_cast<VeskGVSPSetDlg*>(dialog)->GetInitResult();
    return 0;
}

// The values the camera's connection holds, row by row.
std::vector<unsigned> held(Dialog which)
{
    QCameraTask* c = task(which == Usb ? kUsbId : kGigeId);
    // A filler that matches no expected value. Without a task both fillers come back, so the
    // comparison with the expected values fails instead of passing on zeros.
    std::vector<unsigned> v(2, 0xDEADu);
    if (!c)
        return v;
    switch (which) {
    case Usb:
        c->GetUsbTransferSize(v[0]);
        c->GetUsbTransferWays(v[1]);
        break;
    case Gvcp:
        c->GetGigeRetryGvcpTimes(v[0]);
        c->GetGigeGvcpTimeout(v[1]);
        break;
    case Gvsp:
        c->GetGigeGvspTimeout(v[0]);
        // GVSP has one row, and the vector is compared as a whole with the expected one, so its
        // length has to match too.
        v.resize(1);
        break;
    }
    return v;
}

// Puts preset values into the camera through its task, in the SDK's own units (bytes for the USB
// size). An empty vector leaves the defaults alone; otherwise Usb and Gvcp need two elements and
// Gvsp one. It returns void because ASSERT_EQ can only be used in such functions.
void hold(Dialog which, const std::vector<unsigned>& v)
{
    QCameraTask* c = task(which == Usb ? kUsbId : kGigeId);
    if (!c || v.empty())
        return;
    switch (which) {
    case Usb:
        ASSERT_EQ(c->SetUsbTransferSize(v[0]), 0u);
        ASSERT_EQ(c->SetUsbTransferWays(v[1]), 0u);
        break;
    case Gvcp:
        ASSERT_EQ(c->SetGigeRetryGvcpTimes(v[0]), 0u);
        ASSERT_EQ(c->SetGigeGvcpTimeout(v[1]), 0u);
        break;
    case Gvsp:
        ASSERT_EQ(c->SetGigeGvspTimeout(v[0]), 0u);
        break;
    }
}

// Sets a 64 by 48 image and a display window, then starts the camera. True needs both a zero
// status and the task reporting that it is shooting, so a test cannot go on with a camera that is
// still idle.
bool startGrabbing(long id)
{
    QCameraTask* c = task(id);
    if (!c)
        return false;
    c->SetIntegerNodePropertyValue(QStringLiteral("Width"), 64);
    c->SetIntegerNodePropertyValue(QStringLiteral("Height"), 48);
    c->SetDisplayWnd(CameraTaskFixture::kWindow, 200, 100);
    return c->StartGrabbing() == 0 && c->IsShotting();
}

// One scenario of the table below, filled by position, so a field added or moved here shifts the
// initialisers. The per-row vectors need one entry for each row of the dialog, two for Usb and
// Gvcp and one for Gvsp, because the test indexes them by row.
struct Case {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* name;
    Dialog dialog;
    std::vector<unsigned> preset; // held before the dialog is built; empty: the defaults
    const char* readFault; // SDK read that fails while filling
    // The camera is already grabbing when the dialog is built, unlike grabWhileOpen, which starts
    // it with edited values waiting in the rows.
    bool grabbing;
    std::vector<int> shown; // per row; -1: not checked
    std::vector<bool> enabled;
    // Works as a flag: the test compares the dialog's actual code with the translated SDK status.
    int initResult; // 0 or non-zero (1)
    // In the unit of the spin box, so KB for the USB size, whereas preset and after are in bytes.
    std::vector<int> typed; // per row, -1 left as it is
    bool grabWhileOpen; // the camera starts grabbing after the typing
    const char* writeFault; // SDK write that fails once at OK
    // After OK
    bool stayedOpen;
    std::vector<unsigned> after;
    // Write calls made by the first OK, failed ones included; they are counted before any second
    // click.
    std::vector<int> writes; // per row
};

// Named by its case, not dumped byte by byte.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// A held 1048576 + 512 bytes is 1024.5 KB and shows as 1024; left untouched, it stays as held and
// is not rounded. Likewise 1024 bytes shows as the minimum 64 and 20 channels as the maximum 10.
// After a failed read, USB goes on to its other row while GVCP stops, leaving later rows disabled.
// Writes go in row order and end at the first failure: USB {1, 0} means the channels were not
// tried, GVCP {1, 1} that the resend count 7 was stored before the time-out failed.
const std::vector<Case> kCases = {
    // USB3 Vision: the transfer size is shown in KB.
    { "usb_1mb_shows_1024_and_ok_writes_nothing", Usb, {}, nullptr, false, { 1024, 8 }, { true, true }, 0,
        { -1, -1 }, false, nullptr, false, { 1048576, 8 }, { 0, 0 } },
    { "usb_kb_below_range_shown_clamped_and_kept", Usb, { 1024, 8 }, nullptr, false, { 64, 8 },
        { true, true }, 0, { -1, -1 }, false, nullptr, false, { 1024, 8 }, { 0, 0 } },
    { "usb_size_off_kb_kept", Usb, { 1048576 + 512, 2 }, nullptr, false, { 1024, 2 }, { true, true }, 0,
        { -1, -1 }, false, nullptr, false, { 1048576 + 512, 2 }, { 0, 0 } },
    { "usb_channels_above_range_shown_clamped_and_kept", Usb, { 1048576, 20 }, nullptr, false, { 1024, 10 },
        { true, true }, 0, { -1, -1 }, false, nullptr, false, { 1048576, 20 }, { 0, 0 } },
    { "usb_new_size_written_in_bytes", Usb, {}, nullptr, false, { 1024, 8 }, { true, true }, 0, { 2048, -1 },
        false, nullptr, false, { 2097152, 8 }, { 1, 0 } },
    { "usb_new_channels_written", Usb, {}, nullptr, false, { 1024, 8 }, { true, true }, 0, { -1, 3 }, false,
        nullptr, false, { 1048576, 3 }, { 0, 1 } },
    { "usb_failed_size_read_disables_its_row", Usb, {}, "VESK_USB_GetTransferSize", false, { 64, 8 },
        { false, true }, 0, { -1, 4 }, false, nullptr, false, { 1048576, 4 }, { 0, 1 } },
    { "usb_failed_channels_read_disables_its_row", Usb, {}, "VESK_USB_GetTransferWays", false, { 1024, 1 },
        { true, false }, 0, { -1, -1 }, false, nullptr, false, { 1048576, 8 }, { 0, 0 } },
    { "usb_failed_write_reported_dialog_stays", Usb, {}, nullptr, false, { 1024, 8 }, { true, true }, 0,
        { 2048, 3 }, false, "VESK_USB_SetTransferSize", true, { 1048576, 8 }, { 1, 0 } },
    { "usb_grabbing_rows_off_nothing_written", Usb, {}, nullptr, true, { 1024, 8 }, { false, false }, 0,
        { -1, -1 }, false, nullptr, false, { 1048576, 8 }, { 0, 0 } },
    { "usb_grabbing_starts_while_open_nothing_written", Usb, {}, nullptr, false, { 1024, 8 }, { true, true },
        0, { 2048, 3 }, true, nullptr, false, { 1048576, 8 }, { 0, 0 } },
    // GVCP: resend count and time-out.
    { "gvcp_defaults_ok_writes_nothing", Gvcp, {}, nullptr, false, { 3, 500 }, { true, true }, 0, { -1, -1 },
        false, nullptr, false, { 3, 500 }, { 0, 0 } },
    { "gvcp_new_timeout_written", Gvcp, {}, nullptr, false, { 3, 500 }, { true, true }, 0, { -1, 1500 },
        false, nullptr, false, { 3, 1500 }, { 0, 1 } },
    { "gvcp_failed_resend_read_stops_filling", Gvcp, {}, "VESK_GIGE_GetRetryGvcpTimes", false, { -1, -1 },
        { false, false }, 1, { -1, -1 }, false, nullptr, false, { 3, 500 }, { 0, 0 } },
    { "gvcp_failed_timeout_read", Gvcp, {}, "VESK_GIGE_GetGvcpTimeout", false, { 3, -1 }, { true, false }, 1,
        { -1, -1 }, false, nullptr, false, { 3, 500 }, { 0, 0 } },
    { "gvcp_failed_write_reported_dialog_stays", Gvcp, {}, nullptr, false, { 3, 500 }, { true, true }, 0,
        { 7, 800 }, false, "VESK_GIGE_SetGvcpTimeout", true, { 7, 500 }, { 1, 1 } },
    { "gvcp_grabbing_rows_off_nothing_written", Gvcp, {}, nullptr, true, { 3, 500 }, { false, false }, 0,
        { -1, -1 }, false, nullptr, false, { 3, 500 }, { 0, 0 } },
    // GVSP: the stream time-out.
    { "gvsp_default_ok_writes_nothing", Gvsp, {}, nullptr, false, { 300 }, { true }, 0, { -1 }, false,
        nullptr, false, { 300 }, { 0 } },
    { "gvsp_new_timeout_written", Gvsp, {}, nullptr, false, { 300 }, { true }, 0, { 5000 }, false, nullptr,
        false, { 5000 }, { 1 } },
    { "gvsp_failed_read_init_result", Gvsp, {}, "VESK_GIGE_GetGvspTimeout", false, { -1 }, { false }, 1,
        { -1 }, false, nullptr, false, { 300 }, { 0 } },
    { "gvsp_failed_write_reported_dialog_stays", Gvsp, {}, nullptr, false, { 300 }, { true }, 0, { 900 },
        false, "VESK_GIGE_SetGvspTimeout", true, { 300 }, { 1 } },
    { "gvsp_grabbing_row_off_nothing_written", Gvsp, {}, nullptr, true, { 300 }, { false }, 0, { -1 }, false,
        nullptr, false, { 300 }, { 0 } },
};

// Shared by the parameterised test and by the plain TEST_F tests. The latter run without a
// parameter, so SetUp and TearDown must not call GetParam.
class TransportDialog : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SkinFiles::load("Default")); }
    static void TearDownTestSuite() { SkinFiles::unload("Default"); }
    void SetUp() override
    {
        // The tests compare English captions, tooltips and message texts, so the language is set
        // before a dialog is built.
        VeskInterface::setLanguage(QStringLiteral("ENG"));
        CameraTaskFixture::resetSdk();
        ASSERT_TRUE(CameraTaskFixture::connectRegistered(kUsbId, LUMO_INTERFACE_USB3, "VKUC0003"));
        ASSERT_TRUE(CameraTaskFixture::connectRegistered(kGigeId, LUMO_INTERFACE_GIGE, "VKGM0001"));
    }
    void TearDown() override
    {
        // Faults go first, so that one which was not used up cannot hit the clean-up calls below
        // or the next test.
        VeskSim_ClearFaults();
        for (long id : { kUsbId, kGigeId }) {
            // Grabbing is stopped while the task still exists. The null check covers a SetUp that
            // failed before this camera was registered.
            if (QCameraTask* c = task(id))
                c->StopGrabbing();
            QTaskManager::Instance()->DelTaskByID(id, false);
        }
        CameraTaskFixture::resetSdk();
        VeskInterface::setLanguage(QString());
    }
};

// The order of the steps carries the meaning: preset, grabbing, read fault, count reset,
// construction, checks, typing, then the write fault and OK. Moving a fault earlier could let
// another call use it up.
TEST_P(TransportDialog, ShowsTheHeldValuesAndWritesOnlyWhatChanged)
{
    const Case& c = GetParam();
    hold(c.dialog, c.preset);
    const long id = c.dialog == Usb ? kUsbId : kGigeId;
    if (c.grabbing) {
        ASSERT_TRUE(startGrabbing(id));
    }
    // The fault fires once, so the dialog's own read consumes it and the later reads in held() get
    // the real value.
    if (c.readFault)
        VeskSim_InjectFault(c.readFault, VESK_ST_GIGE_NETWORK, VESKSIM_FAULT_ONCE, 0);
    // Reset after the preset has been stored, so that those writes are not counted as the
    // dialog's.
    VeskSim_ResetCallCounts();
    // Set up before the dialog exists, so a box raised during construction is recorded as well as
    // one raised by OK.
    MessageBoxTrap boxes;
    std::unique_ptr<VeskTransportSetDlg> dialog = make(c.dialog);
    // Read before show(), since the outcome is already settled by construction.
    EXPECT_EQ(initResult(c.dialog, dialog.get()) != 0, c.initResult != 0);
    if (c.initResult) {
        EXPECT_EQ(
            unsigned(initResult(c.dialog, dialog.get())), Grabwire::VeskError2Lumo(VESK_ST_GIGE_NETWORK));
    }
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Fatal on a mismatch, because the loops below use the row number as an index into the case's
    // vectors.
    ASSERT_EQ(dialog->rowCount(), int(c.shown.size()));
    for (int row = 0; row < dialog->rowCount(); ++row) {
        if (c.shown[size_t(row)] >= 0) {
            EXPECT_EQ(dialog->spinBox(row)->value(), c.shown[size_t(row)]) << row;
        }
        EXPECT_EQ(dialog->spinBox(row)->isEnabled(), c.enabled[size_t(row)]) << row;
    }
    for (int row = 0; row < dialog->rowCount(); ++row)
        if (c.typed[size_t(row)] >= 0)
            dialog->spinBox(row)->setValue(c.typed[size_t(row)]);
    // Started after the typing, so OK finds changed rows and a busy camera together. The case
    // expects the dialog to close with the camera still holding 1048576 and 8.
    if (c.grabWhileOpen) {
        ASSERT_TRUE(startGrabbing(id));
    }
    // Injected last, so that the first call to this write function after it is the one made by OK.
    if (c.writeFault)
        VeskSim_InjectFault(c.writeFault, VESK_ST_GIGE_NETWORK, VESKSIM_FAULT_ONCE, 0);

    // Neither of QDialog's standard results, 0 for rejected and 1 for accepted, so -1 still means
    // that the dialog has not finished.
    int finished = -1;
    QObject::connect(dialog.get(), &QDialog::finished, [&](int result) { finished = result; });
    QTest::mouseClick(dialog->cButton(0), Qt::LeftButton);
    TestWait::pumpFor(10);
    EXPECT_EQ(finished, c.stayedOpen ? -1 : 1);
    EXPECT_EQ(dialog->isVisible(), c.stayedOpen);
    EXPECT_EQ(held(c.dialog), c.after);
    // Index 1 picks the write function. The null pair of GVSP is not reached, as that dialog has a
    // single row.
    for (int row = 0; row < dialog->rowCount(); ++row)
        EXPECT_EQ(VeskSim_CallCount(kFunctions[c.dialog][row][1]), uint64_t(c.writes[size_t(row)])) << row;
    if (c.writeFault) {
        const unsigned code = Grabwire::VeskError2Lumo(VESK_ST_GIGE_NETWORK);
        // Pins the whole list, so a second box would fail the test as well as a wrong text. The
        // description and the displayed code both come from the translated status, not from the
        // raw SDK one.
        EXPECT_EQ(boxes.seen(),
            QStringList { QStringLiteral("Operation failed.|%1\r\n%2|3")
                              .arg(VeskInterface::GenerateErrorDesc(int(code)),
                                  VeskInterface::IntCode2DisplayCode(code)) });
        // Once the camera takes it, the next OK writes what is left and closes.
        QTest::mouseClick(dialog->cButton(0), Qt::LeftButton);
        // The write fault was spent by the first click, so this one succeeds.
        EXPECT_EQ(finished, 1);
        std::vector<unsigned> changed = held(c.dialog);
        for (int row = 0; row < dialog->rowCount(); ++row)
            if (c.typed[size_t(row)] >= 0) {
                // The USB size is held in bytes and typed in KB, hence the shift by 10: 2097152 >>
                // 10 is 2048. The other rows compare unshifted.
                EXPECT_EQ(changed[size_t(row)] >> (c.dialog == Usb && row == 0 ? 10 : 0),
                    unsigned(c.typed[size_t(row)]))
                    << row;
            }
    } else {
        // Covers the failed-read cases too: they disable rows or set the init result, but open no
        // message box.
        EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TransportDialog, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Needs no preset: captions, ranges and sizes are compared with fixed values for each dialog.
TEST_F(TransportDialog, RangesTooltipsAndSizes)
{
    const struct {
        Dialog dialog;
        const char* title;
        QStringList captions;
        QStringList tips;
    } cases[] = {
        { Usb, "U3V Transfer Setting", { "Packet Size", "Streaming Channel(s)" },
            { "Min:64; Max:20480; Step Value:1", "Min:1; Max:10; Step Value:1" } },
        { Gvcp, "GVCP Settings", { "Resending Times", "Timeout" },
            { "Min:0; Max:100; Step Value:1", "Min:0; Max:10000; Step Value:1" } },
        { Gvsp, "GVSP Settings", { "Timeout" }, { "Min:10; Max:2147483647; Step Value:1" } },
    };
    for (const auto& c : cases) {
        std::unique_ptr<VeskTransportSetDlg> dialog = make(c.dialog);
        ASSERT_EQ(dialog->rowCount(), c.captions.size());
        // The caption column is at least 100 wide and otherwise as wide as the widest caption.
        // With captions of 100 or less the dialog is expected to be 363 by 225.
        int width = 100;
        for (int row = 0; row < dialog->rowCount(); ++row) {
            EXPECT_EQ(dialog->caption(row)->text(), c.captions[row]);
            EXPECT_EQ(dialog->spinBox(row)->toolTip(), c.tips[row]) << c.title;
            EXPECT_EQ(dialog->spinBox(row)->size(), QSize(157, 32));
            width = std::max(width, dialog->caption(row)->width());
        }
        // Measured before show(), as the exact size holds only until the layout may enlarge the
        // window.
        EXPECT_EQ(dialog->size(), QSize(width + 263, 225)) << c.title;
        // Shown, it may grow to hold its rows (by the frame), never shrink.
        dialog->show();
        EXPECT_GE(dialog->width(), width + 263);
        EXPECT_LE(dialog->width(), width + 263 + 10);
        EXPECT_GE(dialog->height(), 225);
    }
    // The resend count takes 0; the stream time-out nothing below 10.
    VeskGVCPSetDlg gvcp(kGigeId);
    gvcp.spinBox(0)->setValue(0);
    EXPECT_EQ(gvcp.spinBox(0)->value(), 0);
    // A value under the minimum is raised to it, so 5 reads back as 10.
    VeskGVSPSetDlg gvsp(kGigeId);
    gvsp.spinBox(0)->setValue(5);
    EXPECT_EQ(gvsp.spinBox(0)->value(), 10);
}

// Goes through the service rather than make(), so the dialogs run in their own modal loops and the
// test has to act on them from timers.
TEST_F(TransportDialog, TheDeviceToolsRunOrRefuseTheDialogs)
{
    IVeskDeviceTools* tools = VeskDeviceToolsService::service();
    QWidget parent;
    parent.show();
    // A failed read: the status, and no dialog runs.
    VeskSim_InjectFault("VESK_GIGE_GetGvspTimeout", VESK_ST_GIGE_NETWORK, VESKSIM_FAULT_ONCE, 0);
    bool shown = false;
    QTimer watch;
    // A guard against hanging. If a dialog did open after the failed read, its modal loop would
    // block the test, so the timer records it and rejects it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<CustomMainWindow*>(QApplication::activeModalWidget())) {
            shown = true;
            d->reject();
        }
    });
    watch.start(10);
    EXPECT_EQ(tools->execGVSPDialog(kGigeId, &parent), Grabwire::VeskError2Lumo(VESK_ST_GIGE_NETWORK));
    EXPECT_FALSE(shown);
    VeskSim_InjectFault("VESK_GIGE_GetGvcpTimeout", VESK_ST_GIGE_NETWORK, VESKSIM_FAULT_ONCE, 0);
    EXPECT_EQ(tools->execGVCPDialog(kGigeId, &parent), Grabwire::VeskError2Lumo(VESK_ST_GIGE_NETWORK));
    EXPECT_FALSE(shown);
    // Stopped before the runs below, where dialogs are meant to open and the timer would reject
    // them.
    watch.stop();

    // A camera without a task: nothing to offer, and OK writes nothing.
    {
        // No task is registered under 404, so there are no values to read and both rows stay
        // disabled.
        VeskUSBTransferSetDlg orphan(404);
        EXPECT_FALSE(orphan.spinBox(0)->isEnabled());
        EXPECT_FALSE(orphan.spinBox(1)->isEnabled());
    }

    // Read: each runs modally over the parent; OK writes the change.
    const struct {
        Dialog dialog;
        // The USB run changes row 1, whose unit is the same in the spin box and in the camera, so
        // the final check needs no shift from bytes to KB.
        int row, value;
    } runs[] = { { Usb, 1, 5 }, { Gvcp, 0, 9 }, { Gvsp, 0, 700 } };
    for (const auto& r : runs) {
        QString seen;
        // Queued before the exec call, which does not return until the dialog closes; the lambda
        // then runs inside that loop. It waits up to 5000 ms for the modal window. If none of the
        // expected type appears, seen stays empty and the name check fails.
        QTimer::singleShot(0, [&] {
            TestWait::until([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
            auto* d = qobject_cast<VeskTransportSetDlg*>(QApplication::activeModalWidget());
            if (!d)
                return;
            seen = d->objectName();
            EXPECT_EQ(d->parentWidget(), &parent);
            d->spinBox(r.row)->setValue(r.value);
            // Clicking OK is what ends the modal loop and lets the exec call below return.
            QTest::mouseClick(d->cButton(0), Qt::LeftButton);
        });
        switch (r.dialog) {
        case Usb:
            tools->execUSBTransferDialog(kUsbId, &parent);
            EXPECT_EQ(seen, QStringLiteral("VeskUSBTransferSetDlg"));
            break;
        case Gvcp:
            EXPECT_EQ(tools->execGVCPDialog(kGigeId, &parent), 0u);
            EXPECT_EQ(seen, QStringLiteral("VeskGVCPSetDlg"));
            break;
        case Gvsp:
            EXPECT_EQ(tools->execGVSPDialog(kGigeId, &parent), 0u);
            EXPECT_EQ(seen, QStringLiteral("VeskGVSPSetDlg"));
            break;
        }
        EXPECT_EQ(held(r.dialog)[size_t(r.row)], unsigned(r.value));
    }
}

// The parameter is a skin and a language. Unlike in TransportDialog, neither is set by the
// fixture: the test applies both for its own duration. TearDown has no faults or grabbing to undo,
// as the test uses neither.
class TransportPictures : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {
protected:
    void SetUp() override
    {
        CameraTaskFixture::resetSdk();
        ASSERT_TRUE(CameraTaskFixture::connectRegistered(kUsbId, LUMO_INTERFACE_USB3, "VKUC0003"));
        ASSERT_TRUE(CameraTaskFixture::connectRegistered(kGigeId, LUMO_INTERFACE_GIGE, "VKGM0001"));
    }
    void TearDown() override
    {
        for (long id : { kUsbId, kGigeId })
            QTaskManager::Instance()->DelTaskByID(id, false);
        CameraTaskFixture::resetSdk();
        VeskInterface::setLanguage(QString());
    }
};

TEST_P(TransportPictures, TheDialogsFit)
{
    const char* skin = std::get<0>(GetParam());
    const char* language = std::get<1>(GetParam());
    // Has to outlive the dialogs built below, which are created, measured and pictured under this
    // skin and language.
    SkinFiles::Scope scope(skin, QLatin1String(language));
    ASSERT_TRUE(scope.ok());
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    // Indexed by Dialog; these become the first part of the picture file names.
    const char* const names[] = { "usb-transfer", "gvcp", "gvsp" };
    for (Dialog which : { Usb, Gvcp, Gvsp }) {
        std::unique_ptr<VeskTransportSetDlg> dialog = make(which);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        // Lets pending layout and paint events run before anything is measured or grabbed.
        TestWait::pumpFor(30);
        // The joined list is compared with an empty string, so a failure prints the offending
        // texts and not just a count.
        EXPECT_EQ(TextFit::lowContrast(dialog.get()).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(TextFit::overflows(dialog.get()).join(QLatin1Char('\n')).toStdString(), "")
            << names[which] << " " << skin << " " << language;
        // Each row keeps its height, the rows apart and above the OK button.
        const int okTop = dialog->cButton(0)->mapTo(dialog.get(), QPoint(0, 0)).y();
        // Starts at -1, so the first row must begin at 5 or lower down in the dialog.
        int previousBottom = -1;
        for (int row = 0; row < dialog->rowCount(); ++row) {
            // Mapped into the dialog's coordinates, because positions relative to different parent
            // widgets could not be compared.
            const QRect place(
                dialog->spinBox(row)->mapTo(dialog.get(), QPoint(0, 0)), dialog->spinBox(row)->size());
            EXPECT_EQ(place.height(), 32) << names[which] << " " << row;
            // QRect::bottom() is the last pixel inside the rectangle. A row at 100 with height 32
            // ends at 131, so the next must start at 137 or later, which leaves at least 5 free
            // pixels between them.
            EXPECT_GE(place.top(), previousBottom + 6) << names[which] << " " << row;
            EXPECT_LT(place.bottom(), okTop) << names[which] << " " << row;
            EXPECT_EQ(dialog->caption(row)->mapTo(dialog.get(), QPoint(0, 0)).y(), place.top());
            // The spin boxes stand in one column.
            EXPECT_EQ(place.left(), dialog->spinBox(0)->mapTo(dialog.get(), QPoint(0, 0)).x()) << row;
            previousBottom = place.bottom();
        }
        // Saving is part of the check, so an unwritable folder fails the test. The USB dialog in
        // the Default skin and English would give usb-transfer-Default-ENG.png.
        EXPECT_TRUE(dialog->grab().save(dir
            + QStringLiteral("/%1-%2-%3.png")
                  .arg(QLatin1String(names[which]), QLatin1String(skin), QLatin1String(language))));
    }
}

// Runs the test for each pairing of a skin in kSkins with the two languages, so a skin added there
// is covered without a change here.
INSTANTIATE_TEST_SUITE_P(SkinsAndLanguages, TransportPictures,
    ::testing::Combine(::testing::ValuesIn(SkinFiles::kSkins), ::testing::Values("ENG", "CH")));

} // namespace
