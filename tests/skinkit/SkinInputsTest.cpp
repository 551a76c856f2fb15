// Spin boxes, the slider spin box and the line edits.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <limits>

#include "SkinControlSkin.h"
#include "TextFit.h"
#include "skinkit/ChangeSkinEvent.h"
#include "skinkit/CustomDoubleSpinBox.h"
#include "skinkit/CustomFolderSelectWidget.h"
#include "skinkit/CustomLineEdit.h"
#include "skinkit/CustomProcessSlider.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomSelectWidget.h"
#include "skinkit/CustomSliderSpinBox.h"
#include "skinkit/CustomSpinBox.h"
#include "skinkit/CustomSpinBox64.h"

namespace {

// Initialising this pointer registers the environment before the tests run. GoogleTest takes
// ownership of it, so it must not be deleted here.
const auto* const g_skin = ::testing::AddGlobalTestEnvironment(new DefaultSkinEnvironment);

// The ends of the 64-bit range, where a plain addition or subtraction of a step would overflow.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// ---- CustomSpinBox64 ------------------------------------------------------

struct ValidateCase {
    qint64 min, max;
    const char* input;
    QValidator::State expected;
};

TEST(SpinBox64, Validate)
{
    // Too large is only Intermediate, since "500" in 0..100 is corrected when editing ends. "5" in
    // 10..100 is Acceptable although below the minimum, as it may be the start of "50". A lone "-"
    // is accepted only where the range has negative numbers. One past kMax does not fit into
    // qint64, so it is Invalid and not merely out of range.
    const ValidateCase cases[] = {
        { 0, 100, "", QValidator::Intermediate },
        { 0, 100, "   ", QValidator::Intermediate },
        { 0, 100, "-", QValidator::Invalid },
        { 0, 100, "-5", QValidator::Invalid },
        { 0, 100, "50", QValidator::Acceptable },
        { 0, 100, "500", QValidator::Intermediate },
        { 0, 100, "abc", QValidator::Invalid },
        { 0, 100, "5x", QValidator::Invalid },
        { 10, 100, "5", QValidator::Acceptable },
        { -10, 10, "-", QValidator::Acceptable },
        { -10, 10, "-5", QValidator::Acceptable },
        { -10, 10, "-50", QValidator::Intermediate },
        { -10, 10, "--5", QValidator::Invalid },
        { -10, 10, "-x", QValidator::Invalid },
        { kMin, kMax, "-9223372036854775808", QValidator::Acceptable },
        { kMin, kMax, "9223372036854775807", QValidator::Acceptable },
        { kMin, kMax, "9223372036854775808", QValidator::Invalid },
        { -100, -10, "-5", QValidator::Intermediate },
    };
    for (const ValidateCase& c : cases) {
        CustomSpinBox64 box;
        box.setRange(c.min, c.max);
        QString input = QString::fromLatin1(c.input);
        // validate() takes the text and the cursor by reference. Starting at 1 instead of 0 lets
        // the test notice a cursor that was reset as well as a text that was rewritten.
        int pos = 1;
        EXPECT_EQ(box.validate(input, pos), c.expected) << c.min << ".." << c.max << " '" << c.input << "'";
        EXPECT_EQ(pos, 1);
        EXPECT_EQ(input, QString::fromLatin1(c.input));
    }
}

// The two flags are expected before the step, "after" is the value once stepBy(steps) has run.
struct StepCase {
    qint64 min, max, step, value;
    bool upEnabled, downEnabled;
    int steps;
    qint64 after;
};

// stepEnabled() is protected in Qt's spin box classes; the using declaration makes it callable
// from the test.
class SpinBox64Probe : public CustomSpinBox64 {
public:
    using CustomSpinBox64::stepEnabled;
};

TEST(SpinBox64, SteppingNeverWraps)
{
    // A step past the end stops at the end: 9 + 3 gives 10 and 1 - 3 gives 0. The rows with a step
    // of kMax overflow already in steps * step, before the value is added, so the product needs
    // the same care as the sum. The last row stays within range and must be exact: 1000000 steps
    // of 2 from 0 give 2000000.
    const StepCase cases[] = {
        { 0, 10, 3, 9, false, true, 1, 10 },
        { 0, 10, 3, 10, false, true, -1, 7 },
        { 0, 10, 3, 1, true, false, -1, 0 },
        { 0, kMax, 1, kMax, false, true, 1, kMax },
        { kMin, 0, 1, kMin, true, false, -1, kMin },
        { kMin, kMax, kMax, kMax - 5, false, true, 3, kMax },
        { kMin, kMax, kMax, kMin + 5, true, false, -3, kMin },
        { kMin, kMax, 2, 0, true, true, 1000000, 2000000 },
    };
    for (const StepCase& c : cases) {
        SpinBox64Probe box;
        box.setRange(c.min, c.max);
        box.setSingleStep(c.step);
        // Set after the range, because setValue() clamps to the range in force at that moment.
        box.setValue(c.value);
        const auto enabled = box.stepEnabled();
        EXPECT_EQ(bool(enabled & QAbstractSpinBox::StepUpEnabled), c.upEnabled) << c.value;
        EXPECT_EQ(bool(enabled & QAbstractSpinBox::StepDownEnabled), c.downEnabled) << c.value;
        box.stepBy(c.steps);
        EXPECT_EQ(box.value(), c.after) << c.value << " by " << c.steps;
    }
}

TEST(SpinBox64, RangeStepAndTextRules)
{
    CustomSpinBox64 box;
    EXPECT_EQ(box.interLineEdit()->text(), QString());
    QSignalSpy changed(&box, &CustomSpinBox64::valueChanged);
    // With the ends reversed the minimum wins and the maximum is raised to it, giving 10..10. The
    // value is pulled to 10, which is a change and is signalled once.
    box.setRange(10, 5);
    EXPECT_EQ(box.minimum(), 10);
    EXPECT_EQ(box.maximum(), 10);
    EXPECT_EQ(box.value(), 10);
    EXPECT_EQ(changed.count(), 1);
    // 10 lies inside 0..100, so widening the range keeps the value and sends no second signal.
    box.setRange(0, 100);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(box.interLineEdit()->text(), "10");
    // Zero and negative steps both end up as 1, so stepping can neither stall nor run backwards.
    box.setSingleStep(0);
    EXPECT_EQ(box.singleStep(), 1);
    box.setSingleStep(-4);
    EXPECT_EQ(box.singleStep(), 1);
    // Clamped to 100, which differs from 10, hence the second signal.
    box.setValue(500);
    EXPECT_EQ(box.value(), 100);
    EXPECT_EQ(changed.count(), 2);
}

TEST(SpinBox64, EditingFinishedClampsOrRestores)
{
    // Out of range input is clamped and empty input brings back the old value. In the last row
    // "500" clamps to the 100 already held: no signal is sent, but the text must still be
    // rewritten to "100".
    struct Case {
        qint64 min, max, value;
        const char* typed;
        qint64 after;
        const char* text;
        int emitted;
    } cases[] = {
        { 0, 100, 50, "500", 100, "100", 1 },
        { 10, 100, 50, "5", 10, "10", 1 },
        { 0, 100, 50, "", 50, "50", 0 },
        { 0, 100, 100, "500", 100, "100", 0 },
    };
    for (const Case& c : cases) {
        CustomSpinBox64 box;
        box.setRange(c.min, c.max);
        box.setValue(c.value);
        // Created after the range and value are set, so it counts only what the edit itself
        // causes.
        QSignalSpy changed(&box, &CustomSpinBox64::valueChanged);
        box.interLineEdit()->setText(QString::fromLatin1(c.typed));
        box.onEditingFinished();
        EXPECT_EQ(box.value(), c.after) << c.typed;
        EXPECT_EQ(box.interLineEdit()->text(), QString::fromLatin1(c.text)) << c.typed;
        EXPECT_EQ(changed.count(), c.emitted) << c.typed;
    }
}

// The signals are looked up through the type, as in Box::SigForceIn, so one set of checks serves
// all three spin box classes.
template <class Box> void checkCommitSignalsAndWheel(Box& box)
{
    QWidget window;
    box.setParent(&window);
    QLineEdit other(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    // The focus starts in another field, so that giving it to the box and taking it away again are
    // both real focus changes.
    other.setFocus();
    QSignalSpy in(&box, &Box::SigForceIn);
    QSignalSpy out(&box, &Box::SigForceOut);
    QSignalSpy save(&box, &Box::SigSaveParam);
    box.setFocus();
    other.setFocus();
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(2, 2));
    // The counts cover the whole sequence of focus in, focus out and release, so a signal sent
    // twice at any point fails the test.
    EXPECT_EQ(in.count(), 1);
    EXPECT_EQ(out.count(), 1);
    EXPECT_EQ(save.count(), 1);
    const QString before = box.text();
    // An angle delta of 120 is one notch upwards, which would step an ordinary Qt spin box.
    QWheelEvent wheel(QPointF(2, 2), box.mapToGlobal(QPoint(2, 2)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&box, &wheel);
    // Left unaccepted, the wheel event can go on to a parent, for instance a scroll area around
    // the box.
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(box.text(), before);
    // The box belongs to the caller and the window dies at the end of this function. Still being
    // its child, the box would be deleted by the window and then destroyed again by the caller.
    box.setParent(nullptr);
}

TEST(SpinBoxes, FocusAndReleaseSignalsOnceWheelNeverChanges)
{
    CustomSpinBox a;
    a.setRange(0, 10);
    // 5 is in the middle of 0..10, so a step in either direction would show and not be hidden by a
    // limit.
    a.setValue(5);
    checkCommitSignalsAndWheel(a);
    EXPECT_EQ(a.value(), 5);
    CustomDoubleSpinBox b;
    b.setRange(0, 10);
    b.setValue(5);
    checkCommitSignalsAndWheel(b);
    EXPECT_EQ(b.value(), 5);
    CustomSpinBox64 c;
    c.setRange(0, 10);
    c.setValue(5);
    checkCommitSignalsAndWheel(c);
    EXPECT_EQ(c.value(), 5);
}

TEST(DoubleSpinBox, ShowsTheNearestWholeNumber)
{
    CustomDoubleSpinBox box;
    EXPECT_EQ(box.decimals(), 0);
    const struct {
        // Halves round away from zero, so 2.5 shows 3 and -2.5 shows -3. -0.4 has to show "0"
        // without a minus sign.
        double v;
        const char* text;
    } cases[] = { { 2.5, "3" }, { -2.5, "-3" }, { 2.4, "2" }, { -0.4, "0" }, { 0.0, "0" }, { 7.0, "7" } };
    for (const auto& c : cases)
        EXPECT_EQ(box.textFromValue(c.v), c.text) << c.v;
    // Qt rounds a stored value to the number of decimals, so they are raised before setValue(2.5).
    // The value then stays 2.5 while the field shows 3: the whole number is a matter of display
    // only.
    box.setDecimals(2);
    box.setRange(-10, 10);
    box.setValue(2.5);
    EXPECT_DOUBLE_EQ(box.value(), 2.5);
    EXPECT_EQ(box.cInterLineEdit()->text(), "3");
}

TEST(SpinBoxes, SkinChangeSetsTheSheetAgain)
{
    CustomSpinBox box;
    const QString sheet = box.styleSheet();
    EXPECT_FALSE(sheet.isEmpty());
    // Emptied first, so the sheet can only be back afterwards if the event set it again.
    box.setStyleSheet(QString());
    ChangeSkinEvent event;
    QApplication::sendEvent(&box, &event);
    EXPECT_EQ(box.styleSheet(), sheet);
}

// ---- slider spin box ------------------------------------------------------

TEST(SliderSpinBox, RangeAndValueRules)
{
    CustomSliderSpinBox box(nullptr, Custom::Default, CustomSliderSpinBox::SliderBeside);
    QSignalSpy changed(&box, &CustomSliderSpinBox::sigValueChanged);
    QSignalSpy released(&box, &CustomSliderSpinBox::sigReleaseValueChanged);
    box.cSetRange(0, 1000);
    // A reversed range is ignored and 0..1000 stays in force, unlike CustomSpinBox64, which
    // collapses such a range to its minimum.
    box.cSetRange(5, 1);
    EXPECT_EQ(box.getSpinBox()->minimum(), 0);
    EXPECT_EQ(box.getSpinBox()->maximum(), 1000);
    box.cSetRange(-100, 100);
    // The dot sits at zero when the range includes it, as in -100..100, and at the minimum when
    // the range starts above zero, as in 10..100.
    EXPECT_EQ(box.getSlider()->cDotValue(), 0);
    box.cSetRange(10, 100);
    EXPECT_EQ(box.getSlider()->cDotValue(), 10);
    box.cSetValue(50);
    // Narrowing the range clamps the inner spin box to 10, but cGetValue() still returns the 50
    // that was set. Callers must not assume the two agree after a range change.
    box.cSetRange(0, 10);
    EXPECT_EQ(box.cGetValue(), 50);
    EXPECT_EQ(box.getSpinBox()->value(), 10);
    // An increment of 0 ends up as a single step of 1.
    box.cSetInc(0);
    EXPECT_EQ(box.getSpinBox()->singleStep(), 1);
    // None of the range, value and increment calls above may report a change; the signals are kept
    // for input through the slider or the spin box.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(released.count(), 0);
    EXPECT_EQ(box.getSpinBox()->width(), 85);
}

TEST(SliderSpinBox, SliderAndSpinBoxReportChangesAndCommits)
{
    CustomSliderSpinBox box(nullptr, Custom::Default, CustomSliderSpinBox::SliderBeside);
    box.cSetRange(0, 100);
    box.cSetValue(20);
    QSignalSpy changed(&box, &CustomSliderSpinBox::sigValueChanged);
    QSignalSpy released(&box, &CustomSliderSpinBox::sigReleaseValueChanged);

    box.getSlider()->cSetValue(30);
    // Emitted by hand in place of a real drag. Together with the cSetValue() before it, it must
    // add up to a single report.
    emit box.getSlider()->valueChanged(30);
    EXPECT_EQ(box.cGetValue(), 30);
    EXPECT_EQ(box.getSpinBox()->value(), 30);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(released.count(), 0);

    // A release reports the change and the commit, also without a change.
    emit box.getSlider()->sliderRelease();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(released.count(), 1);

    // Finishing an edit on the value already held, 30, is not a change, so the count stays at 2.
    box.getSpinBox()->interLineEdit()->setText("30");
    emit box.getSpinBox()->editingFinished();
    EXPECT_EQ(changed.count(), 2);
    // A new number counts as change and commit at once: it reaches the slider, and both signals go
    // up by one.
    box.getSpinBox()->interLineEdit()->setText("70");
    emit box.getSpinBox()->editingFinished();
    EXPECT_EQ(box.cGetValue(), 70);
    EXPECT_EQ(box.getSlider()->cValue(), 70);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(released.count(), 2);
}

TEST(SliderSpinBox, OnePopupAtATimeFollowingItsSpinBox)
{
    QWidget window;
    window.resize(400, 300);
    CustomSliderSpinBox first(&window, Custom::Default, CustomSliderSpinBox::SliderPopup);
    CustomSliderSpinBox second(&window, Custom::Default, CustomSliderSpinBox::SliderPopup);
    CustomSliderSpinBox beside(&window, Custom::Default, CustomSliderSpinBox::SliderBeside);
    first.setGeometry(10, 10, 120, 30);
    second.setGeometry(10, 100, 120, 30);
    beside.setGeometry(10, 200, 300, 30);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Focus alone opens the pop-up; no click is needed.
    first.getSpinBox()->setFocus();
    ASSERT_TRUE(first.cIsPopupOpen());
    const QPoint anchor = first.getSpinBox()->mapToGlobal(QPoint(0, first.getSpinBox()->height() - 1));
    // The anchor is the bottom pixel row of the spin box, in screen coordinates, and the pop-up
    // starts 4 pixels below it.
    EXPECT_EQ(first.cPopupWindow()->pos(), anchor + QPoint(0, 4));
    EXPECT_EQ(first.cPopupWindow()->width(), first.getSpinBox()->width());

    window.move(window.pos() + QPoint(40, 30));
    // The pop-up may follow the window only once events have been processed, so the position is
    // polled for up to a second and the expected point is worked out anew each time.
    QTRY_COMPARE_WITH_TIMEOUT(first.cPopupWindow()->pos(),
        first.getSpinBox()->mapToGlobal(QPoint(0, first.getSpinBox()->height() - 1)) + QPoint(0, 4), 1000);

    // The offscreen platform activates every window it shows; a window
    // manager leaves the focus where it is.
    QApplication::setActiveWindow(&window);
    // Moving the focus to the second box must close the first pop-up as well as open its own.
    second.getSpinBox()->setFocus();
    EXPECT_FALSE(first.cIsPopupOpen());
    EXPECT_TRUE(second.cIsPopupOpen());

    // A press outside the spin box and its pop-up closes it.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(390, 290));
    EXPECT_FALSE(second.cIsPopupOpen());

    QApplication::setActiveWindow(&window);
    // With the slider beside it, a box has no pop-up window at all, so focus opens nothing.
    beside.getSpinBox()->setFocus();
    EXPECT_TRUE(beside.getSpinBox()->hasFocus());
    EXPECT_EQ(beside.cPopupWindow(), nullptr);
    EXPECT_FALSE(first.cIsPopupOpen());
    EXPECT_FALSE(second.cIsPopupOpen());
}

// ---- line edits -----------------------------------------------------------

TEST(LineEdit, FirstClickSelectsAllSecondPlacesTheCursor)
{
    QWidget window;
    CustomLineEdit edit("camera one", &window);
    QLineEdit other(&window);
    other.move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    edit.setFocus();
    // The field has the focus already from setFocus(), and the first click still selects
    // everything. Only the second click acts as a normal one and drops the selection.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(20, edit.height() / 2));
    EXPECT_EQ(edit.selectedText(), "camera one");
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(20, edit.height() / 2));
    EXPECT_FALSE(edit.hasSelectedText());

    // The focus leaves and returns so that the next click counts as a first click again. Without
    // that, the missing selection would not show that the option is off.
    other.setFocus();
    edit.cSetEnableIntoSelected(false);
    edit.setFocus();
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(20, edit.height() / 2));
    EXPECT_FALSE(edit.hasSelectedText());
}

TEST(LineEdit, ReadOnlyLetsKeysThroughAndThereIsNoContextMenu)
{
    CustomLineEdit edit("path");
    EXPECT_EQ(edit.contextMenuPolicy(), Qt::NoContextMenu);
    edit.setReadOnly(true);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&edit, &key);
    // An ignored key goes on to the parent widget, so a read-only field does not swallow keys
    // meant for others.
    EXPECT_FALSE(key.isAccepted());
    EXPECT_EQ(edit.text(), "path");
    CustomFolderSelectWidget folder;
    EXPECT_TRUE(folder.isReadOnly());
    QTest::keyClicks(&folder, "xyz");
    EXPECT_EQ(folder.text(), QString());
}

TEST(LineEdit, SearchButtonSheetVisibilityAndTip)
{
    CustomLineEdit edit;
    // The sheet is made from a template, so no placeholder may be left in it. With the search
    // button off, no room is kept on the right.
    EXPECT_FALSE(edit.styleSheet().contains("*PaddingLeft*"));
    EXPECT_TRUE(edit.styleSheet().contains("padding-right: 0px"));
    edit.resize(200, 30);
    edit.show();
    EXPECT_FALSE(edit.getSearchButton()->isVisible());
    edit.cSetEnableSearchButton(true);
    // The padding that keeps the text clear of the button changes at once, although the button
    // itself does not appear yet.
    EXPECT_TRUE(edit.styleSheet().contains("padding-right: 41px"));
    // Shown only the next time the field is shown.
    EXPECT_FALSE(edit.getSearchButton()->isVisible());
    edit.hide();
    edit.show();
    EXPECT_TRUE(edit.getSearchButton()->isVisible());
    EXPECT_EQ(edit.getSearchButton()->cParentClassName(), "CustomLineEdit");

    QSignalSpy clicked(&edit, &CustomLineEdit::cSigSearchClicked);
    QTest::mouseClick(edit.getSearchButton(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);

    edit.setToolTip("field tip");
    // The point lies on the button but the help event is sent to the field, which has to handle it
    // for both.
    const QPoint onButton = edit.getSearchButton()->geometry().center();
    QHelpEvent overButton(QEvent::ToolTip, onButton, edit.mapToGlobal(onButton));
    EXPECT_TRUE(QApplication::sendEvent(&edit, &overButton));
    EXPECT_TRUE(overButton.isAccepted());
}

TEST(SelectWidget, ButtonAsksTheOwner)
{
    CustomSelectWidget select;
    EXPECT_EQ(select.cStyleSelector(), "GrayWhite");
    EXPECT_EQ(select.height(), 32);
    select.show();
    // Unlike a plain CustomLineEdit, this widget shows its button from the first time it is shown,
    // without being asked to.
    ASSERT_TRUE(select.getSearchButton()->isVisible());
    QSignalSpy asked(&select, &CustomSelectWidget::SigSelectBtn);
    QTest::mouseClick(select.getSearchButton(), Qt::LeftButton);
    EXPECT_EQ(asked.count(), 1);
}

// Rejects every dialog that opens, remembering the folder it started in.
class DialogCloser : public QObject {
public:
    DialogCloser()
    {
        // A modal dialog holds up the test in its own event loop. The timer keeps firing there,
        // which is the only way for the test to close it.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                ++count;
                folders << dialog->directory().absolutePath();
                // Rejecting hides the dialog, so the next tick does not find it and each dialog is
                // counted once.
                dialog->reject();
            }
        });
        m_timer.start(10);
    }
    int count = 0;
    QStringList folders;

private:
    QTimer m_timer;
};

// A path too long for the field is cut in the field and given whole in its
// tooltip, whoever sets it.
TEST(FolderSelectWidget, TheWholePathIsItsTooltip)
{
    QWidget host;
    auto* folder = new CustomFolderSelectWidget(&host);
    folder->setGeometry(0, 0, 160, 32);
    const QString path = QStringLiteral("/opt/Tarvo/bin/Temp/Data/Line Camera 1/EventLog_7.txt");
    folder->setText(path);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    folder->clearFocus(); // a field being typed in may scroll its text
    // setText() alone has filled the tooltip; nothing in the test has set it so far.
    EXPECT_EQ(folder->toolTip(), path);
    EXPECT_TRUE(TextFit::overflows(&host).isEmpty()) << qPrintable(TextFit::overflows(&host).join('\n'));
    // The counter-check: without the tooltip the same field is reported, which proves that the
    // path really is too long for 160 pixels and that the empty list above meant something.
    folder->setToolTip(QString());
    EXPECT_FALSE(TextFit::overflows(&host).isEmpty());
    // The next setText() fills the tooltip again, even after it was cleared from outside.
    folder->setText(QStringLiteral("/opt"));
    EXPECT_EQ(folder->toolTip(), QStringLiteral("/opt"));
}

TEST(FolderSelectWidget, AutoSelectOpensOneDialogHowOftenItIsSwitchedOn)
{
    CustomFolderSelectWidget folder;
    EXPECT_EQ(folder.getSearchButton()->cStyleSelector(), "FolderSelect");
    folder.show();
    {
        // Each step has its own closer in its own block, so its count starts at zero and its timer
        // ends with the step.
        DialogCloser closer;
        QTest::mouseClick(folder.getSearchButton(), Qt::LeftButton);
        // Until automatic selection is switched on, a click opens no dialog.
        EXPECT_EQ(closer.count, 0);
    }
    folder.cSetAutoSelectFolder(true);
    // Switching on again must not add another connection; otherwise one click would open three
    // dialogs in a row.
    folder.cSetAutoSelectFolder(true);
    folder.cSetAutoSelectFolder(true);
    {
        DialogCloser closer;
        QTest::mouseClick(folder.getSearchButton(), Qt::LeftButton);
        EXPECT_EQ(closer.count, 1);
        ASSERT_EQ(closer.folders.size(), 1);
        // The field is empty, so the dialog starts in the home folder.
        EXPECT_EQ(closer.folders.first(), QDir::homePath());
    }
    // A cancelled dialog leaves the text.
    EXPECT_EQ(folder.text(), QString());
    // One call switches it off, however often it was switched on before.
    folder.cSetAutoSelectFolder(false);
    {
        DialogCloser closer;
        QTest::qWait(120);
        QTest::mouseClick(folder.getSearchButton(), Qt::LeftButton);
        EXPECT_EQ(closer.count, 0);
    }
}

TEST(FolderSelectWidget, StartsInTheFieldsFolderAndAFilterAsksForAFile)
{
    CustomFolderSelectWidget files(nullptr, "Images (*.bmp)");
    files.setText(QDir::tempPath());
    files.cSetAutoSelectFolder(true);
    // Has to exist before the slot is called, because the dialog blocks there until the closer
    // rejects it.
    DialogCloser closer;
    files.OnBtnSelectFolder();
    ASSERT_EQ(closer.count, 1);
    // The field's text decides where the dialog starts, also when a filter is set. Both sides go
    // through absolutePath(), so a trailing slash in the temporary path makes no difference.
    EXPECT_EQ(closer.folders.first(), QDir(QDir::tempPath()).absolutePath());
}

} // namespace
