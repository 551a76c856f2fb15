// The multicast setting dialog offscreen: the group address and port
// checks with their hints while typed, the role states it is filled in, what
// OK returns or refuses, the release of a partly built dialog, the device
// tools' run of it, and pictures in each skin and language.

#include "MessageBoxTrap.h"
#include "QMulitcastSettingDlg.h"
#include "SkinFiles.h"
#include "TestWait.h"
#include "TextFit.h"
#include "VeskDeviceToolsService.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

namespace {

const QString kBadAddress = QStringLiteral("Check the validity of the IP address.");

// The skin is loaded once for the suite, while the language is set for each test and reset after
// it.
class Multicast : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SkinFiles::load("Default")); }
    static void TearDownTestSuite() { SkinFiles::unload("Default"); }
    void SetUp() override { VeskInterface::setLanguage(QStringLiteral("ENG")); }
    void TearDown() override
    {
        // The failing step is static and outlives the dialog, so a step left set would make the
        // dialogs of later tests fail to build.
        QMulitcastSettingDlg::setFailingStep(0);
        VeskInterface::setLanguage(QString());
    }
};

// Replaces the text of a field by key events, as a user would. QLineEdit::setText goes past a
// validator and does not count as editing, so it would not show what the field refuses. An empty
// text just clears the field.
void retype(CustomLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
            continue;
        }
        // A character no key of the test keyboard makes, as an input method
        // hands it over.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        // sendEvent delivers the event before it returns, so the event can live on the stack.
        QApplication::sendEvent(edit, &press);
    }
}

struct AddressCase {
    const char* text;
    bool valid;
};

const AddressCase kAddresses[] = {
    { "224.0.0.1", true }, { "239.255.255.255", true }, { "239.192.1.1", true }, { "230.0.0.0", true },
    { "223.1.1.1", false }, { "240.0.0.1", false }, { "239.1.1", false }, { "239.1.1.1.1", false },
    { "239..1.1", false }, { "239.1.1.256", false }, { "239.1.1.a", false }, { "239.1.1.", false },
    { "239.1.1.-1", false }, { " 239.1.1.1", false }, { "239.1.1.1 ", false }, { "+239.1.1.1", false },
    { "239.1.1.99999999999999999999", false },
    { "\xef\xbc\x92\xef\xbc\x93\xef\xbc\x99.1.1.1", false }, // full-width digits
};

TEST_F(Multicast, GroupAddressesPassOrShowTheHintWhileTyped)
{
    QMulitcastSettingDlg dialog;
    // The controls exist only after this call succeeds, so everything else comes after it.
    ASSERT_TRUE(dialog.InitWidget());
    dialog.SetMulitcastInfo(false, _STRUCT_MULTICAST_());
    dialog.show();
    // isVisible is false for the children of a window that is not shown, so the hint checks need
    // the dialog on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (const AddressCase& c : kAddresses) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(QMulitcastSettingDlg::CheckIPAddress(text), c.valid) << c.text;
        // A valid address passes through unfinished forms such as "224.0.0." while it is typed, so
        // the hint must be gone again by the last key.
        retype(dialog.addressEdit(), text);
        // The address field takes every character as it comes and leaves the judgement to the
        // hint, unlike the port field, which drops what it does not accept.
        EXPECT_EQ(dialog.addressEdit()->text(), text);
        EXPECT_EQ(dialog.addressHint()->isVisible(), !c.valid) << c.text;
        EXPECT_EQ(dialog.addressHint()->text(), kBadAddress);
        // The port's hint is the port's own.
        EXPECT_FALSE(dialog.portHint()->isVisible()) << c.text;
    }
    EXPECT_FALSE(QMulitcastSettingDlg::CheckIPAddress(QString()));
}

// Keeps what is typed apart from what arrives, since the port field refuses single keys.
struct PortCase {
    const char* typed;
    const char* shown; // what the field takes
    bool valid;
};

// The field refuses the key that would make the text invalid and keeps the rest. For "65536" the
// last 6 would pass 65535, so 6553 stays; for "-1" the sign is dropped and 1 stays. Leading zeros
// are kept, and an empty field is invalid although it can be reached.
const PortCase kPorts[] = {
    { "65535", "65535", true },
    { "0", "0", true },
    { "1042", "1042", true },
    { "00080", "00080", true },
    { "", "", false },
    { "65536", "6553", true },
    { "70000", "7000", true },
    { "123456", "12345", true },
    { "-1", "1", true },
    { "8a0", "80", true },
};

TEST_F(Multicast, PortsWithinTheRangePassAndTheFieldTakesNoMore)
{
    QMulitcastSettingDlg dialog;
    ASSERT_TRUE(dialog.InitWidget());
    dialog.SetMulitcastInfo(false, _STRUCT_MULTICAST_());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (const PortCase& c : kPorts) {
        retype(dialog.portEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.portEdit()->text(), QString::fromLatin1(c.shown)) << c.typed;
        // Checks the text the field holds, not the keys sent: "65536" counts as valid here because
        // it has become 6553.
        EXPECT_EQ(QMulitcastSettingDlg::CheckIPport(dialog.portEdit()->text()), c.valid) << c.typed;
        EXPECT_EQ(dialog.portHint()->isVisible(), !c.valid) << c.typed;
        EXPECT_FALSE(dialog.addressHint()->isVisible()) << c.typed;
    }
    EXPECT_TRUE(dialog.portHint()->text().contains(QStringLiteral("0 to 65535")));
    // Typing cannot bring this text into the field, so the check is called directly.
    EXPECT_FALSE(QMulitcastSettingDlg::CheckIPport(QStringLiteral("65536")));
    // Cut to 32 bits this number would be 1042 and pass, so the check must notice the overflow.
    EXPECT_FALSE(QMulitcastSettingDlg::CheckIPport(QStringLiteral("4294968338"))); // 1042 past 2^32
    // An empty text passes as a number although it is no valid port; the two checks differ on
    // this.
    EXPECT_TRUE(QMulitcastSettingDlg::CheckIsNumber(QString()));
    EXPECT_FALSE(QMulitcastSettingDlg::CheckIsNumber(QStringLiteral("1 2")));
}

// One filling of the dialog: the camera state and setting put in, what the controls must then
// show, and what OK must hand back.
struct RoleCase {
    const char* name;
    bool cameraOpen;
    _STRUCT_MULTICAST_ setting;
    QStringList entries;
    int index;
    bool roleEnabled;
    // True in the rows where the camera is open and the role is not data receiver.
    bool switchShown;
    // Follows the setting only for an open camera. A closed one shows the switch as on, so
    // closed_controller_own_group goes in disabled and comes back enabled.
    bool switchOn;
    bool rowsShown;
    // False only in the data receiver rows, whose group and port are shown but locked.
    bool fieldsEnabled;
    const char *address, *port;
    bool toggle; // the user flips the switch before OK
    // What OK returns
    int role;
    bool enable;
    unsigned group, portValue;
};

// Named by its case, not dumped byte by byte.
void PrintTo(const RoleCase& c, std::ostream* os)
{
    *os << c.name;
}

const QString kBoth = QStringLiteral("Controller and Data Receiver");
const QString kController = QStringLiteral("Controller");
const QString kReceiver = QStringLiteral("Data receiver");

_STRUCT_MULTICAST_ setting(int role, bool enable, unsigned group = 0xEFC00101u, unsigned port = 1042)
{
    _STRUCT_MULTICAST_ s;
    s.nRole = role;
    s.bEnable = enable;
    s.nGroupAddress = group;
    s.nPort = port;
    return s;
}

// The third entry, data receiver, is offered only when the setting already has that role, so the
// other rows expect a list of two. In the rows where the switch is off the address and port are
// hidden but still filled in, and OK returns them.
const std::vector<RoleCase> kRoles = {
    { "closed_default", false, _STRUCT_MULTICAST_(), { kBoth, kController }, 0, true, false, true, true, true,
        "239.192.1.1", "1042", false, 0, true, 0xEFC00101u, 1042 },
    { "closed_controller_own_group", false, setting(1, false, 0xE0000001u, 5000), { kBoth, kController }, 1,
        true, false, true, true, true, "224.0.0.1", "5000", false, 1, true, 0xE0000001u, 5000 },
    { "data_receiver_locked", false, setting(2, false, 0xEFFFFFFFu, 6000), { kBoth, kController, kReceiver },
        2, false, false, true, true, false, "239.255.255.255", "6000", false, 2, true, 0xEFFFFFFFu, 6000 },
    { "data_receiver_open_locked", true, setting(2, true), { kBoth, kController, kReceiver }, 2, false, false,
        true, true, false, "239.192.1.1", "1042", false, 2, true, 0xEFC00101u, 1042 },
    { "open_switched_off_rows_hidden", true, setting(1, false), { kBoth, kController }, 1, false, true, false,
        false, true, "239.192.1.1", "1042", false, 1, false, 0xEFC00101u, 1042 },
    { "open_switched_off_then_on", true, setting(0, false), { kBoth, kController }, 0, false, true, false,
        false, true, "239.192.1.1", "1042", true, 0, true, 0xEFC00101u, 1042 },
    { "open_switched_on", true, setting(0, true), { kBoth, kController }, 0, false, true, true, true, true,
        "239.192.1.1", "1042", false, 0, true, 0xEFC00101u, 1042 },
    { "unknown_role_first_entry", false, setting(7, true), { kBoth, kController }, 0, true, false, true, true,
        true, "239.192.1.1", "1042", false, 0, true, 0xEFC00101u, 1042 },
    { "negative_role_first_entry", true, setting(-1, true), { kBoth, kController }, 0, false, true, true,
        true, true, "239.192.1.1", "1042", false, 0, true, 0xEFC00101u, 1042 },
};

class MulticastRoles : public ::testing::TestWithParam<RoleCase> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SkinFiles::load("Default")); }
    static void TearDownTestSuite() { SkinFiles::unload("Default"); }
    void SetUp() override { VeskInterface::setLanguage(QStringLiteral("ENG")); }
    void TearDown() override { VeskInterface::setLanguage(QString()); }
};

TEST_P(MulticastRoles, FillShowsTheRoleStateAndOkReturnsTheSetting)
{
    const RoleCase& c = GetParam();
    QMulitcastSettingDlg dialog;
    ASSERT_TRUE(dialog.InitWidget());
    dialog.SetMulitcastInfo(c.cameraOpen, c.setting);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Collects the list as texts, so that both the entries and their order are compared.
    QStringList entries;
    for (int i = 0; i < dialog.roleBox()->count(); ++i)
        entries << dialog.roleBox()->itemText(i);
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(dialog.roleBox()->currentIndex(), c.index);
    EXPECT_EQ(dialog.roleBox()->isEnabled(), c.roleEnabled);
    EXPECT_EQ(dialog.enableSwitch()->isVisible(), c.switchShown);
    EXPECT_EQ(dialog.enableLabel()->isVisible(), c.switchShown);
    EXPECT_EQ(dialog.enableSwitch()->isChecked(), c.switchOn);
    // Labels and fields must appear and disappear together, so all four are compared with the same
    // value.
    for (QWidget* w : std::initializer_list<QWidget*> {
             dialog.addressLabel(), dialog.addressEdit(), dialog.portLabel(), dialog.portEdit() })
        EXPECT_EQ(w->isVisible(), c.rowsShown) << w->metaObject()->className();
    EXPECT_EQ(dialog.addressEdit()->isEnabled(), c.fieldsEnabled);
    EXPECT_EQ(dialog.portEdit()->isEnabled(), c.fieldsEnabled);
    EXPECT_EQ(dialog.addressEdit()->text(), QLatin1String(c.address));
    EXPECT_EQ(dialog.portEdit()->text(), QLatin1String(c.port));
    EXPECT_FALSE(dialog.addressHint()->isVisible());
    EXPECT_FALSE(dialog.portHint()->isVisible());
    // Turning the switch on must show the hidden rows at once, with the dialog still open.
    if (c.toggle) {
        dialog.enableSwitch()->click();
        EXPECT_TRUE(dialog.addressEdit()->isVisible());
        EXPECT_TRUE(dialog.portEdit()->isVisible());
    }

    bool accepted = false;
    QObject::connect(&dialog, &QDialog::accepted, [&] { accepted = true; });
    // Set up before the click: should OK be refused, the message box is answered and noted instead
    // of blocking the test in a modal loop.
    MessageBoxTrap boxes;
    QTest::mouseClick(dialog.cButton(0), Qt::LeftButton);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join(QLatin1Char('\n')).toStdString();
    // Role -5, group 0 and port 0 are expected by no row, so a field that GetMulitcastInfo does
    // not write shows up.
    _STRUCT_MULTICAST_ out = setting(-5, false, 0, 0);
    dialog.GetMulitcastInfo(out);
    EXPECT_EQ(out.nRole, c.role);
    EXPECT_EQ(out.bEnable, c.enable);
    EXPECT_EQ(out.nGroupAddress, c.group);
    EXPECT_EQ(out.nPort, c.portValue);
}

INSTANTIATE_TEST_SUITE_P(States, MulticastRoles, ::testing::ValuesIn(kRoles),
    [](const ::testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.name); });

// Each entry gets a dialog of its own, and its fields are filled just before the click on OK.
TEST_F(Multicast, OkRefusesABadAddressOrPortAndStaysOpen)
{
    const struct {
        const char *address, *port;
        QString message;
    } cases[] = {
        { "223.1.1.1", "1042", kBadAddress },
        { "239..1.1", "", kBadAddress }, // the address is told first
        { "239.1.1.1", "", QMulitcastSettingDlg::portErrorText() },
        // Hidden fields are checked all the same.
        { "", "1042", kBadAddress },
    };
    for (const auto& c : cases) {
        QMulitcastSettingDlg dialog;
        ASSERT_TRUE(dialog.InitWidget());
        // An open camera with the switch off hides both fields, so all four entries are checked in
        // the hidden state.
        dialog.SetMulitcastInfo(true, setting(0, false));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // setText is used because keys need a visible field with focus, and because it places the
        // text without the field's filtering.
        dialog.addressEdit()->setText(QLatin1String(c.address));
        dialog.portEdit()->setText(QLatin1String(c.port));
        bool finished = false;
        // finished is emitted for accept and reject alike, so it shows that the dialog did not
        // close in either way.
        QObject::connect(&dialog, &QDialog::finished, [&] { finished = true; });
        MessageBoxTrap boxes;
        QTest::mouseClick(dialog.cButton(0), Qt::LeftButton);
        EXPECT_FALSE(finished) << c.address;
        EXPECT_TRUE(dialog.isVisible());
        // ShowMessage without detail: the text is the content, error icon.
        EXPECT_EQ(boxes.seen(), QStringList { QStringLiteral("|%1|3").arg(c.message) }) << c.address;
    }
    EXPECT_TRUE(QMulitcastSettingDlg::portErrorText().contains(QStringLiteral("0 to 65535")));
}

TEST_F(Multicast, WidthsFollowTheLanguage)
{
    // The lower-case "eng" gets the same widths as "CH", so only the exact text "ENG" selects the
    // English ones.
    const struct {
        const char* language;
        int label, field;
    } cases[] = { { "ENG", 90, 227 }, { "CH", 130, 150 }, { "eng", 130, 150 } };
    // With the Chinese texts the language's widths hold as they are.
    {
        // The Chinese texts and language are held for this block only.
        SkinFiles::Scope chinese("Default", QStringLiteral("CH"));
        ASSERT_TRUE(chinese.ok());
        QMulitcastSettingDlg dialog;
        ASSERT_TRUE(dialog.InitWidget());
        EXPECT_EQ(dialog.addressLabel()->width(), 130);
        EXPECT_EQ(dialog.portEdit()->width(), 150);
    }
    // Held for the rest of the test and given back by the unload at its end.
    ASSERT_TRUE(SkinFiles::load("Default"));
    for (const auto& c : cases) {
        VeskInterface::setLanguage(QLatin1String(c.language));
        QMulitcastSettingDlg dialog;
        ASSERT_TRUE(dialog.InitWidget());
        // The language's widths, unless a text needs more in this font (the
        // English roles without their translation do).
        EXPECT_EQ(dialog.addressLabel()->width(), std::max(c.label, dialog.roleLabel()->sizeHint().width()))
            << c.language;
        EXPECT_EQ(dialog.portEdit()->width(), std::max(c.field, dialog.roleBox()->sizeHint().width()))
            << c.language;
        // The role box and the port field share one column, so they must come out equally wide
        // whichever of them set the width.
        EXPECT_EQ(dialog.roleBox()->width(), dialog.portEdit()->width());
        EXPECT_EQ(dialog.addressEdit()->height(), 32);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("QMulitcastSettingDlg"));
        EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialog.height(), 257);
        EXPECT_GE(dialog.width(), 390);
    }
    // The suite holds the skin already: a second hold left in place would
    // stand over every skin the later tests of this program load.
    SkinFiles::unload("Default");
}

// A build that fails at any step leaves the window to Release, which
// deletes what no layout owns yet; one that did not fail keeps its layouts
// for the window to delete. Either way the window goes without a second
// delete of anything.
TEST_F(Multicast, ReleaseDeletesOnlyWhatTheLayoutsDoNotOwn)
{
    // Step 0 stands for a build without failure; each of the steps 1 to 9 must make InitWidget
    // return false.
    for (int step = 0; step <= 9; ++step) {
        QMulitcastSettingDlg::setFailingStep(step);
        // Made on the heap so that the test decides when the window goes, after Release has run.
        auto* dialog = new QMulitcastSettingDlg;
        QPointer<QMulitcastSettingDlg> alive(dialog);
        EXPECT_EQ(dialog->InitWidget(), step == 0) << step;
        // QPointer turns null when its object is deleted, so the checks below can ask what is
        // still alive without touching freed memory.
        QPointer<QVBoxLayout> main(dialog->mainLayout());
        // Has to be read before Release, which clears the dialog's pointer and deletes a layout
        // that has no parent yet.
        const bool installed = main && main->parent();
        QPointer<CustomLineEdit> address(dialog->addressEdit());
        dialog->Release();
        EXPECT_EQ(dialog->mainLayout(), nullptr) << step;
        EXPECT_EQ(dialog->addressEdit(), nullptr) << step;
        EXPECT_EQ(dialog->portEdit(), nullptr) << step;
        EXPECT_EQ(dialog->addressLabel(), nullptr) << step;
        EXPECT_EQ(dialog->portHint(), nullptr) << step;
        EXPECT_TRUE(address.isNull()) << step;
        // An installed layout belongs to the central widget.
        EXPECT_EQ(!main.isNull(), installed) << step;
        // Released controls make the other operations do nothing.
        dialog->SetMulitcastInfo(false, _STRUCT_MULTICAST_());
        // Starts with recognisable values: after Release the call must leave role 1 and group 5 as
        // they are.
        _STRUCT_MULTICAST_ out = setting(1, false, 5, 6);
        dialog->GetMulitcastInfo(out);
        EXPECT_EQ(out.nRole, 1);
        EXPECT_EQ(out.nGroupAddress, 5u);
        dialog->RefreshWidgetInfo();
        // A second Release finds its pointers cleared and must delete nothing again.
        dialog->Release();
        delete dialog;
        // A layout that survived Release must go with the window that owns it.
        EXPECT_TRUE(main.isNull()) << step;
        EXPECT_TRUE(alive.isNull());
    }
}

TEST_F(Multicast, TheDeviceToolsRunTheDialogAndReturnTheChoice)
{
    IVeskDeviceTools* tools = VeskDeviceToolsService::service();
    QWidget parent;
    parent.show();
    // OK after a new port: 1 and the setting as chosen.
    _STRUCT_MULTICAST_ settings = setting(0, false);
    bool seen = false;
    // Queued before the call below, which blocks until the dialog closes, so this runs inside the
    // dialog's own event loop.
    QTimer::singleShot(0, [&] {
        // The timer may fire before the dialog is up, so it waits up to 5 s for a modal widget.
        TestWait::until([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        auto* dialog = qobject_cast<QMulitcastSettingDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        EXPECT_EQ(dialog->parentWidget(), &parent);
        EXPECT_FALSE(dialog->enableSwitch()->isVisible());
        dialog->portEdit()->setText(QStringLiteral("2000"));
        QTest::mouseClick(dialog->cButton(0), Qt::LeftButton);
    });
    EXPECT_EQ(tools->execMulticastDialog(&parent, false, settings), 1);
    // Shows that the checks in the timer really ran, which a return value of 1 alone would not.
    EXPECT_TRUE(seen);
    EXPECT_EQ(settings.nRole, 0);
    // Went in as false: for a closed camera the hidden switch counts as on.
    EXPECT_TRUE(settings.bEnable);
    EXPECT_EQ(settings.nGroupAddress, 0xEFC00101u);
    EXPECT_EQ(settings.nPort, 2000u);

    // Cancel: 0 and the setting untouched.
    _STRUCT_MULTICAST_ kept = setting(1, false, 0xE0000001u, 7);
    QTimer::singleShot(0, [&] {
        TestWait::until([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        if (auto* dialog = qobject_cast<QMulitcastSettingDlg*>(QApplication::activeModalWidget())) {
            // Changes the port from 7 to 9 before the cancel, so that the check for 7 below means
            // something.
            dialog->portEdit()->setText(QStringLiteral("9"));
            QTest::mouseClick(dialog->cButton(1), Qt::LeftButton);
        }
    });
    EXPECT_EQ(tools->execMulticastDialog(&parent, true, kept), 0);
    EXPECT_EQ(kept.nRole, 1);
    EXPECT_EQ(kept.nPort, 7u);

    // A dialog that cannot be built: -1, nothing left behind.
    QMulitcastSettingDlg::setFailingStep(5);
    EXPECT_EQ(tools->execMulticastDialog(&parent, false, kept), -1);
    // Gives pending events 10 ms before the parent's children are counted.
    TestWait::pumpFor(10);
    EXPECT_TRUE(parent.findChildren<QMulitcastSettingDlg*>().isEmpty());
}

// Pictures of the dialog in each skin and language: a closed camera's
// default, a data receiver, an open camera switched off, and bad entries
// with both hints; every text fits.
class MulticastPictures : public ::testing::TestWithParam<std::tuple<const char*, const char*>> { };

// Goes through the four states for one skin and language, checks contrast, text fit and placing,
// and saves a picture of each.
TEST_P(MulticastPictures, TheDialogFits)
{
    const char* skin = std::get<0>(GetParam());
    const char* language = std::get<1>(GetParam());
    SkinFiles::Scope scope(skin, QLatin1String(language));
    ASSERT_TRUE(scope.ok());
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    const struct {
        const char* name;
        bool open;
        _STRUCT_MULTICAST_ setting;
        const char *address, *port;
    } states[] = {
        { "closed-default", false, _STRUCT_MULTICAST_(), nullptr, nullptr },
        { "data-receiver", false, setting(2, true, 0xEFFFFFFFu, 6000), nullptr, nullptr },
        { "open-switched-off", true, setting(1, false), nullptr, nullptr },
        { "bad-entries", false, _STRUCT_MULTICAST_(), "239..1.1", "" },
    };
    for (const auto& s : states) {
        QMulitcastSettingDlg dialog;
        ASSERT_TRUE(dialog.InitWidget());
        dialog.SetMulitcastInfo(s.open, s.setting);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Null keeps the values the dialog was filled with. Only the bad entries are typed, which
        // is what brings up both hints; the empty port is typed as well, to clear the default.
        if (s.address) {
            retype(dialog.addressEdit(), QLatin1String(s.address));
            retype(dialog.portEdit(), QLatin1String(s.port));
            EXPECT_TRUE(dialog.addressHint()->isVisible());
            EXPECT_TRUE(dialog.portHint()->isVisible());
        }
        // Lets layout and painting settle before anything is measured or grabbed.
        TestWait::pumpFor(30);
        // Compared as joined text, so a failure prints the offending entries rather than a count.
        EXPECT_EQ(TextFit::lowContrast(&dialog).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(TextFit::overflows(&dialog).join(QLatin1Char('\n')).toStdString(), "")
            << s.name << " " << skin << " " << language;
        // The rows shown have room of their own, inside the window's content
        // (above the OK button).
        std::vector<QRect> places;
        // Hidden controls are left out, as their geometry says nothing about the picture. The
        // positions are mapped to the dialog because only rectangles in the same coordinates can
        // be compared.
        for (QWidget* w : std::initializer_list<QWidget*> { dialog.roleBox(), dialog.enableSwitch(),
                 dialog.addressEdit(), dialog.addressHint(), dialog.portEdit(), dialog.portHint() })
            if (w->isVisible())
                places.push_back(QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()));
        const int okTop = dialog.cButton(0)->mapTo(&dialog, QPoint(0, 0)).y();
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].height(), 32) << s.name << " " << i;
            EXPECT_LT(places[i].bottom(), okTop) << s.name << " " << i;
            // Starts at i + 1, so each pair is compared once and no rectangle with itself.
            for (size_t j = i + 1; j < places.size(); ++j)
                EXPECT_FALSE(places[i].intersects(places[j])) << s.name << " " << i << " " << j;
        }
        // save returns false when the file cannot be written, so a missing output directory fails
        // the test. State, skin and language in the name keep the pictures from overwriting each
        // other.
        EXPECT_TRUE(dialog.grab().save(dir
            + QStringLiteral("/multicast-%1-%2-%3.png")
                  .arg(QLatin1String(s.name), QLatin1String(skin), QLatin1String(language))));
    }
    // This suite has no TearDown of its own, so the language is reset here.
    VeskInterface::setLanguage(QString());
}

// Combine pairs each skin with both languages, and every pair is a test of its own.
INSTANTIATE_TEST_SUITE_P(SkinsAndLanguages, MulticastPictures,
    ::testing::Combine(::testing::ValuesIn(SkinFiles::kSkins), ::testing::Values("ENG", "CH")));

} // namespace
