// The first skinned controls: push button, check box, radio button, group
// box, label and line widget.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "SkinTestFiles.h"
#include "skinkit/Custom.h"
#include "skinkit/CustomCheckBox.h"
#include "skinkit/CustomGroupBox.h"
#include "skinkit/CustomLabel.h"
#include "skinkit/CustomLineWidget.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomRadioButton.h"

namespace {

// The tests share one skin file that is written and registered once for the suite. It defines
// three classes of its own, so the expected colours and pictures do not hang on the program's real
// skins. Tests that need icons save them through the same s_files.
class Controls : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The pictures are saved before the skin that names them is registered, so that each path
        // in it leads to a file from the start.
        s_files = new SkinFiles;
        // The 12 pixels return as a number in the size hint test of the check box.
        QImage indicator(12, 12, QImage::Format_ARGB32);
        indicator.fill(Qt::red);
        for (const char* state : { "checked", "unchecked", "partiallyChecked" })
            indicator.save(s_files->path(QStringLiteral("%1.png").arg(state)));
        // One arg() fills all three places, because QString::arg replaces each occurrence of the
        // lowest marker. The file x need not exist; its path is used to get the folder.
        Custom::addXmlPath(s_files->writeSkin("controls.xml",
            QStringLiteral(R"(
  <Class Name="IndicatorBox"><Selector Name="Default">
    <BackgroundImage:checked>%1/checked.png</BackgroundImage:checked>
    <BackgroundImage:unchecked>%1/unchecked.png</BackgroundImage:unchecked>
    <BackgroundImage:partiallyChecked>%1/partiallyChecked.png</BackgroundImage:partiallyChecked>
  </Selector></Class>
  <Class Name="HoverLabel"><Selector Name="Default">
    <FontColor>#101010</FontColor><FontColor:Hover>#f0f0f0</FontColor:Hover>
    <BackgroundColor:Hover>#0000ff</BackgroundColor:Hover>
  </Selector></Class>
  <Class Name="DerivedButton"><Selector Name="Default"><Marker>derived</Marker></Selector></Class>)")
                .arg(QFileInfo(s_files->path("x")).path())));
    }
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }
    static SkinFiles* s_files;
};
SkinFiles* Controls::s_files = nullptr;

// ---- push button ------------------------------------------------------------

TEST_F(Controls, PushButtonIsNeverDefaultAndMapsItsLooks)
{
    CustomPushButton button("OK");
    EXPECT_FALSE(button.autoDefault());
    EXPECT_FALSE(button.isDefault());
    EXPECT_EQ(button.cStyleSelector(), "Default");
    EXPECT_EQ(button.cClassName(), "CustomPushButton");
    EXPECT_EQ(button.cControlClickIndex(), -1);
    // The last two entries belong to 7 and -1, which name no look and give an empty text.
    const char* texts[] = { "Default", "GrayWhite", "DarkBlack", "LittleBase", "MiddleBase", "", "" };
    const int looks[] = { 0, 1, 2, 3, 4, 7, -1 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(CustomPushButton::styleSelectorText(looks[i]), texts[i]);
    button.cSetButtonStyleSelector(CustomPushButton::LittleBase);
    EXPECT_EQ(button.property("StyleSelector").toString(), "LittleBase");
}

// The count runs through three phases. Guarded, the second of two quick clicks is dropped, and one
// after 150 ms passes: 2. Unguarded, both clicks pass: 4. Guarded again, one of two passes: 5.
TEST_F(Controls, ClickGuardSwallowsClicksWithin100ms)
{
    CustomPushButton button("guarded");
    button.resize(80, 30);
    button.cSetControlClickEvent(true);
    // The index is -1 while the guard is off. Switching it on again later must give a higher
    // number than this one, not the same number back.
    const int first = button.cControlClickIndex();
    EXPECT_GT(first, 0);
    QSignalSpy clicks(&button, &QPushButton::clicked);

    QTest::mouseClick(&button, Qt::LeftButton);
    // No event loop runs between the two clicks, so the guard cannot expire.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    QTest::qWait(150);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);

    button.cSetControlClickEvent(false);
    EXPECT_EQ(button.cControlClickIndex(), -1);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 4);

    button.cSetControlClickEvent(true);
    EXPECT_GT(button.cControlClickIndex(), first);
    // Puts more than 100 ms between the last unguarded click and the next one, so that the earlier
    // clicks cannot affect the count.
    QTest::qWait(150);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 5);
}

TEST_F(Controls, ClickedSlotMayDeleteTheGuardedButton)
{
    auto* button = new CustomPushButton("bye");
    button->resize(40, 20);
    button->cSetControlClickEvent(true);
    // The button dies inside its own clicked signal, while its mouse handling is still on the
    // stack. Code that runs after the signal must therefore not touch the button without checking
    // that it still exists.
    QObject::connect(button, &QPushButton::clicked, [button]() { delete button; });
    // QPointer turns null when the object is destroyed, so the test can ask about the button
    // without using the dangling pointer.
    QPointer<CustomPushButton> watch(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(watch.isNull());
}

TEST_F(Controls, ArrowKeysGoToTheParent)
{
    // Qt passes a key event that the button ignores on to its parent, so this list records which
    // keys the button lets through. Left and Right arrive; Up stays with the button.
    class Parent : public QWidget {
    public:
        QList<int> keys;

    protected:
        void keyPressEvent(QKeyEvent* e) override { keys.append(e->key()); }
    } parent;
    auto* button = new CustomPushButton("k", &parent);
    for (int key : { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up }) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
    }
    EXPECT_EQ(parent.keys, QList<int>({ Qt::Key_Left, Qt::Key_Right }));
}

// With a style sheet of its own the button must leave the drawing to Qt. A plain QPushButton with
// the same text and sheet is the reference, so the test holds for whatever style and font the
// machine has.
TEST_F(Controls, OwnStyleSheetMakesThePlainQtButton)
{
    CustomPushButton skinned("Same text");
    QPushButton plain("Same text");
    skinned.setStyleSheet("QPushButton { padding: 3px; }");
    plain.setStyleSheet("QPushButton { padding: 3px; }");
    EXPECT_EQ(skinned.sizeHint(), plain.sizeHint());
    // Both get the same size before they are grabbed, because pictures of different sizes can
    // never be equal.
    skinned.resize(plain.sizeHint());
    plain.resize(plain.sizeHint());
    EXPECT_EQ(skinned.grab().toImage(), plain.grab().toImage());
}

TEST_F(Controls, IconForNormalIsShownAtOnceOtherStatusesOnlyStored)
{
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    const QString path = s_files->path("icon.png");
    ASSERT_TRUE(icon.save(path));
    CustomPushButton button;
    // A hover icon is kept as an attribute, and QPushButton's own icon stays empty until the
    // Normal one is set.
    button.cSetIcon(path, Custom::Hover);
    EXPECT_TRUE(button.icon().isNull());
    EXPECT_EQ(button.cAttributeValue("Icon", Custom::Hover), path);
    button.cSetIcon(path, Custom::Normal);
    EXPECT_FALSE(button.icon().isNull());
    button.cSetIconAlign(Qt::AlignTop);
    // Alignments are stored as the decimal text of the flags: AlignTop is 0x20, which is 32. Right
    // and bottom together are 0x2 + 0x40 = 66.
    EXPECT_EQ(button.cAttributeValue("IconAlignment"), "32");
    button.cSetBackgroundAlign(Qt::AlignRight | Qt::AlignBottom);
    EXPECT_EQ(button.cAttributeValue("Alignment"), "66");
}

TEST_F(Controls, PushButtonSizeHintFromTextAndIcon)
{
    CustomPushButton button;
    // A button with neither text nor icon is measured as if it read XXXX, with 10 pixels added to
    // the width and 6 to the height. The font is asked here, so the expected size follows the
    // machine.
    const QSize xxxx = QFontMetrics(button.font()).size(Qt::TextShowMnemonic, "XXXX");
    EXPECT_EQ(button.sizeHint(), QSize(xxxx.width() + 10, xxxx.height() + 6));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    const QString path = s_files->path("icon16.png");
    ASSERT_TRUE(icon.save(path));
    button.cSetIcon(path, Custom::Normal);
    button.setIconSize(QSize(16, 16));
    EXPECT_EQ(button.sizeHint(), QSize(16 + 4 + 10, 16 + 6));
}

// ---- check box and radio button -------------------------------------------

TEST_F(Controls, CheckStateSuffixTable)
{
    CustomCheckBox box;
    EXPECT_EQ(box.cSuffixString(Qt::Unchecked), "unchecked");
    EXPECT_EQ(box.cSuffixString(Qt::PartiallyChecked), "partiallyChecked");
    EXPECT_EQ(box.cSuffixString(Qt::Checked), "checked");
    // A number outside the enum must fall back to unchecked and not to an empty suffix, which
    // would match no picture in the skin.
    EXPECT_EQ(box.cSuffixString(Qt::CheckState(7)), "unchecked");
    CustomRadioButton radio;
    EXPECT_EQ(radio.cSuffixString(true), "checked");
    EXPECT_EQ(radio.cSuffixString(false), "unchecked");
    const char* looks[] = { "Default", "GrayWhite", "DarkBlack", "GraySwitch", "DarkSwitch", "" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(CustomCheckBox::styleSelectorText(i), looks[i]);
}

// With a skinned indicator and a text, a click at x = 100 lands on the text and changes nothing,
// while x = 5 hits the 12 pixel picture at the left edge.
TEST_F(Controls, SkinnedCheckBoxTogglesOnItsIndicatorOnly)
{
    CustomCheckBox box("a long label text");
    box.cSetClassName("IndicatorBox");
    box.resize(200, 30);
    QSignalSpy states(&box, &CustomCheckBox::sigStateChanged);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(100, 15));
    EXPECT_FALSE(box.isChecked());
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 15));
    EXPECT_TRUE(box.isChecked());
    ASSERT_EQ(states.count(), 1);
    // The signal carries the new check state as a number; 2 is Qt::Checked.
    EXPECT_EQ(states.at(0).at(0).toInt(), 2);

    // Without text and icon every point hits.
    CustomCheckBox bare;
    bare.cSetClassName("IndicatorBox");
    bare.resize(60, 30);
    QTest::mouseClick(&bare, Qt::LeftButton, Qt::NoModifier, QPoint(55, 25));
    EXPECT_TRUE(bare.isChecked());

    // An own style sheet brings Qt's rule back: the label text toggles.
    CustomCheckBox sheet("a long label text");
    sheet.cSetClassName("IndicatorBox");
    sheet.setStyleSheet("QCheckBox { color: red; }");
    // The box is made just as large as its hint, so that a point 5 pixels from the right edge is
    // still within what Qt counts as the label.
    sheet.resize(sheet.sizeHint());
    QTest::mouseClick(&sheet, Qt::LeftButton, Qt::NoModifier, QPoint(sheet.width() - 5, sheet.height() / 2));
    EXPECT_TRUE(sheet.isChecked());
}

TEST_F(Controls, StateSignalOnlyForMouseChanges)
{
    CustomCheckBox box;
    // Three states let each step be a real change: code sets partial without a signal, the click
    // moves on to checked and reports 2, and the space key moves on to unchecked. That last change
    // is not reported either, so the count stays at 1.
    box.setTristate(true);
    box.resize(30, 30);
    QSignalSpy states(&box, &CustomCheckBox::sigStateChanged);
    box.setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(states.count(), 0);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.at(0).at(0).toInt(), 2);
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_EQ(states.count(), 1);
}

TEST_F(Controls, SkinnedIndicatorIsDrawnPerCheckState)
{
    CustomCheckBox box;
    box.cSetClassName("IndicatorBox");
    // A 12 pixel picture centred in 30 pixels covers about 9 to 20. The middle must therefore be
    // red, and the point (2, 2) must be anything else.
    box.resize(30, 30);
    // Without text the indicator image is centred.
    QImage image = box.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(15, 15)), QColor(Qt::red));
    EXPECT_EQ(qAlpha(image.pixel(2, 2)) == 0 || QColor(image.pixel(2, 2)) != QColor(Qt::red), true);
    // Size hint: text size plus the image, no spacing without text.
    EXPECT_EQ(box.sizeHint().width(), 12 + QFontMetrics(box.font()).size(Qt::TextShowMnemonic, "").width());
}

TEST_F(Controls, RadioButtonTogglesAnywhere)
{
    // Unlike the check box above, the radio button reacts over its whole area, even at x = 190
    // near the right edge.
    CustomRadioButton radio("radio with a text");
    radio.resize(200, 30);
    QTest::mouseClick(&radio, Qt::LeftButton, Qt::NoModifier, QPoint(190, 15));
    EXPECT_TRUE(radio.isChecked());
}

TEST_F(Controls, GroupBoxReportsItsIndex)
{
    CustomGroupBox box("g");
    // A checkable group box starts out checked, so unchecking it is a change and gives the first
    // signal.
    box.setCheckable(true);
    QSignalSpy toggled(&box, &CustomGroupBox::Toggled);
    box.setChecked(false);
    ASSERT_EQ(toggled.count(), 1);
    // Until SetIndex() is called the signal carries -1; afterwards it carries the number given, so
    // that one slot can serve several boxes.
    EXPECT_EQ(toggled.at(0).at(0).toInt(), -1);
    EXPECT_FALSE(toggled.at(0).at(1).toBool());
    box.SetIndex(4);
    box.setChecked(true);
    EXPECT_EQ(toggled.at(1).at(0).toInt(), 4);
    EXPECT_TRUE(toggled.at(1).at(1).toBool());
}

// ---- label -------------------------------------------------------------------

TEST_F(Controls, LabelElidesToItsWidthAndForgetsTheFullText)
{
    // The shortened text replaces the label's text and the full one is not kept. Making the label
    // wider and eliding again therefore cannot bring it back; a caller who needs that must set the
    // full text again.
    CustomLabel label("A rather long text that cannot fit into a narrow label");
    label.resize(80, 20);
    label.cDisplayElidedText();
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026)));
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), 80);
    const QString shortened = label.text();
    label.resize(600, 20);
    label.cDisplayElidedText();
    EXPECT_EQ(label.text(), shortened);
}

TEST_F(Controls, LabelClickedForEveryButton)
{
    CustomLabel label("x");
    label.resize(20, 20);
    QSignalSpy clicked(&label, &CustomLabel::clicked);
    // The right button counts as a click too, so a slot cannot take the signal as a sign of the
    // left button.
    QTest::mouseClick(&label, Qt::RightButton);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 2);
}

TEST_F(Controls, LabelHoverLookAndNormalOnlyImmediateUpdates)
{
    CustomLabel label("hover");
    label.cSetClassName("HoverLabel");
    // Nothing shows or polishes the label in this test, so the normal colour has to come from
    // these selector calls. Taking the look when the label is shown has a test of its own further
    // down.
    label.cSetStyleSelector("Other");
    label.cSetStyleSelector("Default");
    EXPECT_EQ(label.palette().color(label.foregroundRole()), QColor("#101010"));
    // The events are sent by hand, so the result does not depend on where the real pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&label, &enter);
    EXPECT_EQ(label.palette().color(label.foregroundRole()), QColor("#f0f0f0"));
    EXPECT_EQ(label.palette().color(label.backgroundRole()), QColor("#0000ff"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_EQ(label.palette().color(label.foregroundRole()), QColor("#101010"));

    // A hover colour set while the label is not hovered must leave the visible colour alone. The
    // call below without a status means Normal and works at once.
    label.cSetFontColor("#00ff00", Custom::Hover);
    EXPECT_EQ(label.palette().color(label.foregroundRole()), QColor("#101010"));
    label.cSetFontColor("#ff0000");
    EXPECT_EQ(label.palette().color(label.foregroundRole()), QColor("#ff0000"));
    // The colour goes into the Text role as well as into the label's own foreground role.
    EXPECT_EQ(label.palette().color(QPalette::Text), QColor("#ff0000"));
    label.cSetBackgroundColor("#123456");
    EXPECT_TRUE(label.autoFillBackground());
    EXPECT_EQ(label.palette().color(label.backgroundRole()), QColor("#123456"));
}

// ---- line widget -------------------------------------------------------------

TEST_F(Controls, LineDashPatternTable)
{
    // n is length / thickness in whole numbers, because a dash pattern is measured in pen widths.
    // One dash and gap take 3 + 2 = 5 units, and the pair is repeated n / 5 times, rounded up: 6
    // gives two pairs. A thickness of 0 must give no pattern and no division by zero.
    struct Case {
        int length, thickness;
        QVector<qreal> pattern;
    };
    const Case cases[] = {
        { 20, 2, { 3, 2, 3, 2 } }, // n = 10
        { 5, 1, { 3, 2 } }, // n = 5
        { 6, 1, { 3, 2, 3, 2 } }, // n = 6 rounds up
        { 1, 1, { 3, 2 } }, // n = 1
        { 1, 2, {} }, // n = 0: no pattern
        { 40, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + "/" + std::to_string(c.thickness));
        EXPECT_EQ(CustomLineWidget::dashPattern(c.length, c.thickness), c.pattern);
    }
}

// Draws the line onto a transparent picture. Passing DrawChildren alone leaves out the window
// background, so any pixel with alpha was painted by the line itself.
QImage paintLine(CustomLineWidget* line)
{
    QImage image(line->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    line->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST_F(Controls, VerticalOnePixelLineThroughXZero)
{
    CustomLineWidget line;
    line.setAttribute(Qt::WA_TranslucentBackground);
    line.cSetBackgroundColor("#ff0000");
    line.cSetLineType(CustomLineWidget::Vertical);
    line.resize(1, 40);
    const QImage image = paintLine(&line);
    // The first and last rows are left out, and any alpha above 0 will do. The test asks that the
    // line is there at x = 0, not how sharp its edges are.
    for (int y = 1; y < 39; ++y) {
        EXPECT_GT(qAlpha(image.pixel(0, y)), 0) << y;
        EXPECT_EQ(qRed(image.pixel(0, y)) > 0, true);
    }
    EXPECT_EQ(line.cAttributeValue("LineType"), "0");
}

TEST_F(Controls, DashedHorizontalLineHasGaps)
{
    CustomLineWidget line;
    line.cSetBackgroundColor("#ff0000");
    line.cSetLineType(CustomLineWidget::Horizontal);
    line.cSetIsDottedLine(true);
    EXPECT_EQ(line.cAttributeValue("IsDottedLine"), "1");
    // 40 / 2 = 20 units give four pairs, so dashes of 6 pixels and gaps of 4. The test asks for
    // three gaps or more, which leaves room for how the ends are drawn.
    line.resize(40, 2);
    const QImage image = paintLine(&line);
    int gaps = 0;
    // Starting as if a dash came before, the loop counts each change from painted to empty, and so
    // each gap once however wide it is.
    bool previous = true;
    for (int x = 0; x < 40; ++x) {
        const bool on = qAlpha(image.pixel(x, 1)) > 128;
        if (previous && !on)
            ++gaps;
        previous = on;
    }
    EXPECT_GE(gaps, 3);
    // The same line with the dashes off must be unbroken, which shows that the gaps above came
    // from the pattern.
    line.cSetIsDottedLine(false);
    const QImage solid = paintLine(&line);
    for (int x = 1; x < 39; ++x)
        EXPECT_GT(qAlpha(solid.pixel(x, 1)), 128) << x;
}

} // namespace

#include "DerivedButton.h"

namespace {
// Marker stands in the test skin under DerivedButton alone. Finding it shows that the lookup used
// the subclass's own name, although the subclass sets none; the plain button must find nothing.
TEST_F(Controls, DerivedButtonLooksUpItsOwnClass)
{
    DerivedButton derived;
    EXPECT_EQ(derived.cAttributeValue("Marker"), "derived");
    CustomPushButton plain;
    EXPECT_EQ(plain.cAttributeValue("Marker"), "");
}
} // namespace

namespace {
// ensurePolished() does what the first showing would do. No selector or colour is set here, so the
// colour can come from that step alone.
TEST_F(Controls, LabelTakesTheNormalLookWhenShown)
{
    CustomLabel label("shown");
    label.cSetClassName("HoverLabel");
    label.ensurePolished();
    EXPECT_EQ(label.palette().color(label.foregroundRole()), QColor("#101010"));
}

// A window sets its style sheets again on a skin change, after or before its
// labels took the new skin's colours: a label keeps the colour set last.
TEST_F(Controls, ALabelKeepsItsColourWhenAnAncestorsStyleSheetIsSetAgain)
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget{ background:#ffffff; }"));
    auto* label = new CustomLabel(QStringLiteral("caption"), &window);
    label->cSetFontColor(QStringLiteral("#202020"), Custom::Normal);
    window.show();
    label->ensurePolished();
    // This colour is set after the label was polished and must outlast the sheet below. That sheet
    // differs in its colour value, so it is a real change, which makes Qt style the children
    // again.
    label->cSetFontColor(QStringLiteral("#c0c0c0"), Custom::Normal);
    window.setStyleSheet(QStringLiteral("QWidget{ background:#fefefe; }"));
    EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor("#c0c0c0"));
}
} // namespace
