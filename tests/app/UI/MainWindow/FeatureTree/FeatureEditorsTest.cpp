// The typed editors of feature values: what the line edit reads from its
// text in each mode (and refuses), the slider-and-number control's snapping,
// the spin box's tooltip and the two region-drawing buttons.

#include "FeatureTestSupport.h"

#include <QIntegerParamSetCtrl.h>
#include <QPropertyLineEdit.h>
#include <VeskFeatureDrawWidget.h>
#include <VeskPropertySpinBox.h>

#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSlider.h>

#include <QEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace FeatureTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

// A line edit made ready by setUp, a typed entry, and what SaveProperty
// must make of it: refused (and the text then shown), or the typed value.
struct LineCase {
    const char* name;
    std::function<void(QPropertyLineEdit&)> setUp;
    QString typed;
    bool saved;
    QVariant value; // when saved
    // A refusal alone does not settle this text: decimal, float and address modes go back to the
    // remembered one, while hexadecimal and MAC entries stay as typed.
    QString shownAfter;
};

void set(QPropertyLineEdit& edit, const QString& remembered, int mode)
{
    edit.SetText(remembered, mode);
}

// The upper bound comes first, as in SetRange. The bounds are captured by value because the
// function runs after this call has returned. A refused entry falls back to the 50 remembered
// here.
std::function<void(QPropertyLineEdit&)> decimal(qint64 upper, qint64 lower)
{
    return [=](QPropertyLineEdit& e) {
        set(e, QStringLiteral("50"), QPropertyLineEdit::Mode_Decimal);
        e.SetRange(upper, lower);
    };
}

std::function<void(QPropertyLineEdit&)> floating(float upper, float lower)
{
    return [=](QPropertyLineEdit& e) {
        set(e, QStringLiteral("5.0000"), QPropertyLineEdit::Mode_Float);
        e.SetRange(upper, lower);
    };
}

// No range is set here, so a decimal edit made this way has both bounds at 0 and turns a typed 5
// into 0.
std::function<void(QPropertyLineEdit&)> mode(int m, const char* remembered = "1")
{
    return [=](QPropertyLineEdit& e) { set(e, QString::fromUtf8(remembered), m); };
}

// The limit counts bytes and includes one that is not for text: 16 leaves 15.
std::function<void(QPropertyLineEdit&)> text(int limit)
{
    return [=](QPropertyLineEdit& e) {
        set(e, QStringLiteral("old"), QPropertyLineEdit::Mode_Text);
        e.SetStringLength(limit);
    };
}

// Gives the variant the type LongLong, since the test compares types as well as values.
QVariant ll(qint64 v)
{
    return QVariant(qlonglong(v));
}

} // namespace

TEST(FeatureEditors, LineEditModes)
{
    const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
    // Ten of these take 20 bytes. Of the 15 that a limit of 16 leaves, seven use 14, and an eighth
    // would be split.
    const QString accents = QString(10, QChar(0xE9)); // two UTF-8 bytes each
    const QString longText = QString(300, QLatin1Char('x'));
    const LineCase cases[] = {
        // Decimal within (100, 0).
        { "150 held at the upper bound", decimal(100, 0), "150", true, ll(100), "100" },
        { "-5 held at the lower bound", decimal(100, 0), "-5", true, ll(0), "0" },
        { "a number inside", decimal(100, 0), "42", true, ll(42), "42" },
        { "letters are refused and rolled back", decimal(100, 0), "abc", false, {}, "50" },
        { "a mix of digits and letters", decimal(100, 0), "12a", false, {}, "50" },
        { "beyond 64 bits", decimal(100, 0), "99999999999999999999", false, {}, "50" },
        { "emptied: the old text again", decimal(100, 0), "", true, ll(50), "50" },
        { "crossed bounds: the lower wins", decimal(0, 10), "5", true, ll(10), "10" },
        { "no range given: both bounds 0", mode(QPropertyLineEdit::Mode_Decimal, "7"), "5", true, ll(0),
            "0" },
        // Float within (10, 0): both ends can be set.
        { "12 held at the maximum", floating(10.0f, 0.0f), "12", true, QVariant(10.0f), "12" },
        { "the maximum itself", floating(10.0f, 0.0f), "10", true, QVariant(10.0f), "10" },
        { "-1 held at the minimum", floating(10.0f, 0.0f), "-1", true, QVariant(0.0f), "-1" },
        { "a value inside", floating(10.0f, 0.0f), "5", true, QVariant(5.0f), "5" },
        { "a decimal comma is a typo", floating(10.0f, 0.0f), "1,5", false, {}, "5.0000" },
        { "letters are a typo", floating(10.0f, 0.0f), "abc", false, {}, "5.0000" },
        { "not a number", floating(10.0f, 0.0f), "nan", false, {}, "5.0000" },
        { "infinite", floating(10.0f, 0.0f), "inf", false, {}, "5.0000" },
        { "beyond the float range", floating(10.0f, 0.0f), "1e50", false, {}, "5.0000" },
        { "emptied float: the old text again", floating(10.0f, 0.0f), "", true, QVariant(5.0f), "5.0000" },
        // Decimal or hexadecimal.
        { "decimal 255", mode(QPropertyLineEdit::Mode_DecimalOrHex), "255", true, ll(255), "255" },
        { "hexadecimal FF", mode(QPropertyLineEdit::Mode_DecimalOrHex), "FF", true, ll(255), "FF" },
        { "hexadecimal with its prefix", mode(QPropertyLineEdit::Mode_DecimalOrHex), "0x1f", true, ll(31),
            "0x1f" },
        { "10 reads as decimal", mode(QPropertyLineEdit::Mode_DecimalOrHex), "10", true, ll(10), "10" },
        { "neither", mode(QPropertyLineEdit::Mode_DecimalOrHex), "G1", false, {}, "G1" },
        { "emptied hexadecimal stays empty", mode(QPropertyLineEdit::Mode_DecimalOrHex), "", false, {}, "" },
        { "hexadecimal beyond 64 bits", mode(QPropertyLineEdit::Mode_DecimalOrHex), "1FFFFFFFFFFFFFFFF",
            false, {}, "1FFFFFFFFFFFFFFFF" },
        // Addresses.
        { "an address", mode(QPropertyLineEdit::Mode_IPv4, "10.0.0.1"), "192.168.1.1", true, ll(3232235777),
            "192.168.1.1" },
        { "loop-back is refused", mode(QPropertyLineEdit::Mode_IPv4, "10.0.0.1"), "127.0.0.1", false, {},
            "10.0.0.1" },
        { "a broadcast address is refused", mode(QPropertyLineEdit::Mode_IPv4, "10.0.0.1"), "192.168.1.255",
            false, {}, "10.0.0.1" },
        { "an address with letters", mode(QPropertyLineEdit::Mode_IPv4, "10.0.0.1"), "192.168.a.1", false, {},
            "10.0.0.1" },
        { "a mask", mode(QPropertyLineEdit::Mode_SubnetMask, "255.0.0.0"), "255.255.255.0", true,
            ll(4294967040), "255.255.255.0" },
        { "a mask with a hole", mode(QPropertyLineEdit::Mode_SubnetMask, "255.0.0.0"), "255.0.255.0", false,
            {}, "255.0.0.0" },
        { "MAC addresses are never saved", mode(QPropertyLineEdit::Mode_Mac, "00:11:22:33:44:55"),
            "00:11:22:33:44:66", false, {}, "00:11:22:33:44:66" },
        // Text.
        { "cut to the limit less one", text(16), twenty, true, QVariant(twenty.left(15)), twenty.left(15) },
        { "cut at a character boundary", text(16), accents, true, QVariant(accents.left(7)),
            accents.left(7) },
        { "a length never read counts as 255 bytes", text(0), longText, true, QVariant(longText.left(255)),
            longText.left(255) },
        { "a length of 1 counts as 255 bytes", text(1), QStringLiteral("new"), true,
            QVariant(QStringLiteral("new")), "new" },
        // Unchanged text is refused in every mode.
        { "unchanged decimal", decimal(100, 0), "50", false, QVariant(QStringLiteral("50")), "50" },
        { "unchanged text", text(16), "old", false, QVariant(QStringLiteral("old")), "old" },
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        QPropertyLineEdit edit;
        c.setUp(edit);
        // Qt's setText changes only the shown text; the remembered one, set through SetText, is
        // what decides whether the entry counts as unchanged.
        edit.setText(c.typed);
        QVariant value;
        const bool saved = edit.SaveProperty(value);
        EXPECT_EQ(saved, c.saved);
        // The two rows for unchanged text are refused and still hand out a value, the old text as
        // a string, so a refusal with an expected value is checked too.
        if (c.saved || c.value.isValid()) {
            EXPECT_EQ(value, c.value) << value.toString().toStdString();
            // In Qt 5 comparing variants may convert between types, so an integer 5 could equal a
            // float 5; the type needs its own check.
            EXPECT_EQ(value.type(), c.value.type());
        }
        EXPECT_EQ(edit.text(), c.shownAfter);
        // An accepted save remembers the text as shown afterwards, which may be the cut or held
        // one and not what was typed.
        if (saved)
            EXPECT_EQ(edit.rememberedText(), edit.text());
        // Saving what was just saved writes nothing more.
        QVariant again;
        EXPECT_FALSE(edit.SaveProperty(again));
    }
}

// The text to return to moves with an accepted save: 20 was saved, so the unsaved 30 gives way to
// it and not to the first 10. The mode stays.
TEST(FeatureEditors, RollbackShowsTheLastAcceptedText)
{
    QPropertyLineEdit edit;
    edit.SetText(QStringLiteral("10"), QPropertyLineEdit::Mode_Decimal);
    edit.SetRange(qint64(100), qint64(0));
    edit.setText(QStringLiteral("20"));
    QVariant value;
    ASSERT_TRUE(edit.SaveProperty(value));
    edit.setText(QStringLiteral("30"));
    edit.Rollback();
    EXPECT_EQ(edit.text(), QStringLiteral("20"));
    EXPECT_EQ(edit.mode(), QPropertyLineEdit::Mode_Decimal);
}

TEST(FeatureEditors, LineEditToolTips)
{
    QPropertyLineEdit edit;
    EXPECT_TRUE(edit.toolTip().isEmpty());
    edit.SetRange(10.0f, 0.0f);
    EXPECT_EQ(edit.toolTip(), QStringLiteral("Range: 0.000000 to 10.000000"));
    edit.SetRange(qint64(100), qint64(-5));
    EXPECT_EQ(edit.toolTip(), QStringLiteral("Range: -5 to 100"));
    edit.SetStringLength(16);
    EXPECT_EQ(edit.toolTip(), QStringLiteral("Length Limit: 15"));
    // Not one less than 255: a limit of 0 stands for 255 bytes of text, while 16 gives 15.
    edit.SetStringLength(0);
    EXPECT_EQ(edit.toolTip(), QStringLiteral("Length Limit: 255"));
    // The other modes keep the tooltip they had; a language change rebuilds
    // the one of the current mode.
    edit.SetText(QStringLiteral("1"), QPropertyLineEdit::Mode_IPv4);
    edit.setToolTip(QStringLiteral("kept"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&edit, &change);
    EXPECT_EQ(edit.toolTip(), QStringLiteral("kept"));
    // Giving a range takes the edit out of the address mode's rule, so the next language change
    // rebuilds the tooltip.
    edit.SetRange(qint64(9), qint64(1));
    // Cleared first, so that the text checked below can only come from the event.
    edit.setToolTip(QString());
    QCoreApplication::sendEvent(&edit, &change);
    EXPECT_EQ(edit.toolTip(), QStringLiteral("Range: 1 to 9"));
}

TEST(FeatureEditors, IntegerControlSnapsToItsIncrement)
{
    QIntegerParamSetCtrl control;
    // Lower bound first here, the reverse of the line edit's SetRange.
    control.SetRange(0, 100);
    control.SetInc(5);
    control.SetValue(20);
    EXPECT_EQ(control.slider()->toolTip(), QStringLiteral("Range:0 to 100"));
    EXPECT_EQ(control.lineEdit()->toolTip(), QStringLiteral("Range: 0 to 100"));
    EXPECT_EQ(control.slider()->pageStep(), 5);
    // Attached after the setup, so that only what follows is counted.
    QSignalSpy reported(&control, &QIntegerParamSetCtrl::SigValueChanged);
    // Sends a release with no press before it, which leaves the slider's position alone and tests
    // only the report.
    const auto release = [&] { QTest::mouseRelease(control.slider(), Qt::LeftButton); };

    // Released where it was set: nothing.
    release();
    EXPECT_EQ(reported.count(), 0);
    // Released at 57: snapped to 55, reported once although the release
    // arrives twice (the skin's signal and Qt's).
    control.slider()->setValue(57);
    // The number follows the slider at once and unsnapped; the step is applied on release.
    EXPECT_EQ(control.lineEdit()->text(), QStringLiteral("57"));
    // Going from down to up makes Qt emit sliderReleased; the mouse release below is the second
    // arrival.
    control.slider()->setSliderDown(true);
    control.slider()->setSliderDown(false);
    release();
    ASSERT_EQ(reported.count(), 1);
    // 55 is 11 steps of 5 from 0. Taking the report out also empties the spy, so the next count
    // starts at 0.
    EXPECT_EQ(reported.takeFirst().at(0).toInt(), 55);
    EXPECT_EQ(control.GetValue(), 55);
    EXPECT_EQ(control.lineEdit()->text(), QStringLiteral("55"));
    release();
    EXPECT_EQ(reported.count(), 0);

    // Typing 72 and Enter: 70.
    control.lineEdit()->setText(QStringLiteral("72"));
    // setText alone does not emit this signal, so the test emits it in place of Enter.
    emit control.lineEdit()->editingFinished();
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.takeFirst().at(0).toInt(), 70);
    // A typo is not read as 0: nothing reported, the number is back.
    control.lineEdit()->setText(QStringLiteral("7x"));
    emit control.lineEdit()->editingFinished();
    EXPECT_EQ(reported.count(), 0);
    EXPECT_EQ(control.lineEdit()->text(), QStringLiteral("70"));
    EXPECT_EQ(control.GetValue(), 70);

    // A value beyond the range: the slider stops at the end, the number
    // shows what was set, and the next release reports the slider's value.
    control.SetValue(150);
    EXPECT_EQ(control.GetValue(), 100);
    EXPECT_EQ(control.lineEdit()->text(), QStringLiteral("150"));
    // Unlike the release at 20 above, this one reports without a move, because the slider could
    // not take the value that was set.
    release();
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.takeFirst().at(0).toInt(), 100);
}

// The tooltip is built when the event arrives, from the range and step set by then; sendEvent
// delivers it before returning.
TEST(FeatureEditors, SpinBoxToolTipOnLanguageChange)
{
    VeskPropertySpinBox spin(nullptr, Custom::DarkBlack);
    spin.setRange(10, 100);
    spin.setSingleStep(4);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&spin, &change);
    EXPECT_EQ(spin.toolTip(), QStringLiteral("Min:10; Max:100; Step Value:4"));
}

// A click on ReDraw takes the control: Edit is then ignored until ReDraw is clicked again, which
// lets it up and is reported as well. currentBtnClicked gives 0 for ReDraw and -1 while neither is
// taken.
TEST(FeatureEditors, DrawButtonsShowAtMostOneDown)
{
    VeskFeatureDrawWidget draw(0);
    QSignalSpy clicked(&draw, &VeskFeatureDrawWidget::SigButtonClicked);
    EXPECT_EQ(draw.reDrawButton()->text(), QStringLiteral("ReDraw"));
    EXPECT_EQ(draw.editButton()->text(), QStringLiteral("Edit"));
    EXPECT_EQ(draw.reDrawButton()->size(), QSize(65, 30));
    // In whole numbers this means not to the right of the other; equal positions, as before a
    // layout has run, pass too.
    EXPECT_LT(draw.reDrawButton()->x(), draw.editButton()->x() + 1);
    const auto downs = [&] {
        return std::make_pair(VeskFeatureDrawWidget::isDown(draw.reDrawButton()),
            VeskFeatureDrawWidget::isDown(draw.editButton()));
    };
    EXPECT_EQ(draw.currentBtnClicked(), -1);

    draw.reDrawButton()->click();
    EXPECT_EQ(draw.currentBtnClicked(), 0);
    EXPECT_EQ(downs(), std::make_pair(true, false));
    EXPECT_EQ(clicked.count(), 1);
    // The other one while ReDraw is down: nothing at all.
    draw.editButton()->click();
    EXPECT_EQ(draw.currentBtnClicked(), 0);
    EXPECT_EQ(downs(), std::make_pair(true, false));
    EXPECT_EQ(clicked.count(), 1);
    draw.reDrawButton()->click();
    EXPECT_EQ(draw.currentBtnClicked(), -1);
    EXPECT_EQ(downs(), std::make_pair(false, false));
    EXPECT_EQ(clicked.count(), 2);

    // Shown by code: neither the pressed button changes nor a report.
    draw.setButtonChecked(true, -1);
    EXPECT_EQ(downs(), std::make_pair(false, true));
    EXPECT_EQ(draw.currentBtnClicked(), -1);
    draw.setButtonChecked(true, 0);
    EXPECT_EQ(downs(), std::make_pair(true, false));
    EXPECT_EQ(clicked.count(), 2);
    // The shown state is also kept on the buttons as the text 1 or 0, and it follows
    // setButtonChecked even though no click took place.
    EXPECT_EQ(draw.reDrawButton()->cUserData().toString(), QStringLiteral("1"));
    EXPECT_EQ(draw.editButton()->cUserData().toString(), QStringLiteral("0"));
}
