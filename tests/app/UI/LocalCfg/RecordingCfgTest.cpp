// The Settings dialog's Recording/Capturing page over the real settings
// object in a temporary data root: loading, the quality bands and examples,
// what shows and hides, the checks with their messages, saving, a round trip
// of every key through LocalConfig.ini, the two layouts, and pictures.

#include "SkinFiles.h"
#include "TempDataRoot.h"
#include "TextFit.h"

#include <QFunction.h>
#include <QIntegerParamSetCtrl.h>
#include <QLocalCfg.h>
#include <QRecordingCfg.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomFolderSelectWidget.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomRadioButton.h>
#include <skinkit/CustomSlider.h>
#include <skinkit/CustomSpinBox.h>

#include <QDir>
#include <QKeyEvent>
#include <QLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

// googletest finds this overload by argument-dependent lookup, so it must stay in the global
// namespace, where QString itself lives. Inside the unnamed namespace below, failed comparisons
// would no longer print as quoted text.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The three messages are compared whole with the text the page hands to the message box, so a
// change of wording there must be made here too.
const QString kPathMessage
    = QStringLiteral("The saving path in Recording tab doesn't exist. Please reselect saving path.");
const QString kIntervalMessage = QStringLiteral(
    "The interval for capturing pictures should not be larger than the total capture duration.");
const QString kSpeedMessage = QStringLiteral("Custom playback speed must be larger than 0");

// Gives each test its own data root, settings object and existing output folder, and catches
// message boxes as text. Tests usually change the settings through cfg() first and then build a
// QRecordingCfg, because the page reads them when it is constructed.
class RecordingPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary root is in place before the first cfg() call creates the settings object.
        m_root = std::make_unique<TempDataRoot>();
        ASSERT_TRUE(m_root->isValid());
        ASSERT_NE(cfg(), nullptr);
        // The language is process-wide state and EachLanguageGetsItsArrangement leaves "eng"
        // behind, so it is set again for each test.
        VeskInterface::setLanguage(QStringLiteral("ENG"));
        // No real modal box opens, which would block the test waiting for a click; the content is
        // noted and 0 is returned as the answer. The lambda holds this fixture's pointer, so it
        // must not outlive the fixture.
        QFunction::setMessageBoxRunner(
            [this](QWidget*, const QString& content, const QString&, const QString&, int icon) {
                boxes << content;
                EXPECT_EQ(icon, 3);
                return 0;
            });
        // An existing folder lets an untouched page pass the path check, which the "defaults pass"
        // case and the round trip rely on.
        cfg()->SetDataOutputFolder(m_folder.path());
    }
    void TearDown() override
    {
        // Drops the runner that points into this fixture before the fixture is destroyed.
        QFunction::setMessageBoxRunner({});
        // The clock is static and replaced by the examples test; clearing it keeps a fixed time
        // out of later tests.
        QRecordingCfg::setClock({});
        // The settings object goes while its data root still exists; the root is removed after it.
        QLocalCfg::ReleaseInstance();
        m_root.reset();
    }
    // Fetched anew at each use, since the round-trip test releases the instance midway and a kept
    // pointer would dangle.
    static QLocalCfg* cfg() { return QLocalCfg::Instance(); }
    QString folder() const { return m_folder.path(); }

    // Contents of the message boxes raised so far, in order. The table test clears it before each
    // case.
    QStringList boxes;

private:
    std::unique_ptr<TempDataRoot> m_root;
    QTemporaryDir m_folder;
};

// Uses isHidden() rather than isVisible(): these pages are not shown, and Qt counts a child of an
// unshown parent as not visible even when nobody hid it. An empty list gives true.
bool allVisible(const QList<QWidget*>& widgets)
{
    for (QWidget* w : widgets)
        if (w->isHidden())
            return false;
    return true;
}

// Not the opposite of allVisible(): for one hidden and one unhidden widget both return false, so a
// half-hidden group of rows fails either expectation.
bool allHidden(const QList<QWidget*>& widgets)
{
    for (QWidget* w : widgets)
        if (!w->isHidden())
            return false;
    return true;
}

// Types a text one character at a time, as a keyboard or input method
// delivers it (QTest's key clicks know only Latin-1 keys).
void type(QWidget* edit, const QString& text)
{
    for (const QChar ch : text) {
        // The key is left unknown on purpose; the line edit takes the character from the event's
        // text, which also works for ideographs.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        // sendEvent() delivers synchronously, so the event may live on the stack and the character
        // has been handled when the call returns.
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(edit, &release);
    }
}

// The user settles the quality slider on a value: moved, then released.
void drag(QIntegerParamSetCtrl* control, int value)
{
    // Setting the value from code emits valueChanged but not sliderReleased, which Qt sends for a
    // real release, so that signal is raised by hand afterwards.
    control->slider()->setValue(value);
    emit control->slider()->sliderReleased();
}

} // namespace

TEST_F(RecordingPage, TheChecksRefuseWithTheirMessagesAndKeepEveryEntry)
{
    // One page state and the message it must lead to. The edit runs on a freshly loaded page, so a
    // case lists just its differences from the stored settings.
    struct Case {
        const char* what;
        std::function<void(QRecordingCfg&)> edit;
        QString message; // empty: the check passes
    };
    const Case cases[] = {
        { "defaults pass", [](QRecordingCfg&) {}, QString() },
        { "empty path with auto-save on",
            [](QRecordingCfg& p) {
                p.folder()->setText(QString());
                p.autoSave()->setChecked(true);
            },
            kPathMessage },
        { "empty path with auto-save off",
            [](QRecordingCfg& p) {
                p.folder()->setText(QString());
                p.autoSave()->setChecked(false);
            },
            QString() },
        { "missing folder",
            [](QRecordingCfg& p) {
                p.folder()->setText(QStringLiteral("/no/such/folder"));
                p.autoSave()->setChecked(true);
            },
            kPathMessage },
        { "the root folder",
            [](QRecordingCfg& p) {
                // The root exists as a directory and is still refused, so the path check asks for
                // more than existence.
                p.folder()->setText(QStringLiteral("/"));
                p.autoSave()->setChecked(true);
            },
            kPathMessage },
        { "every 30 minutes, limit unchecked at 5 seconds",
            [](QRecordingCfg& p) {
                // Units 1, 2 and 3 are seconds, minutes and hours. Here 30 minutes are 1800
                // seconds against a limit of 5, and the refusal comes although the limit is
                // unchecked: the rule compares the entries whatever the box says.
                p.byTime()->click();
                p.timeInterval()->setValue(30);
                QRecordingCfg::SetCurrentIndexByData(p.intervalUnit(), 2);
                p.timeLimitCheck()->setChecked(false);
                p.timeLimit()->setValue(5);
                QRecordingCfg::SetCurrentIndexByData(p.limitUnit(), 1);
            },
            kIntervalMessage },
        { "every 30 minutes, limit at 1 hour",
            [](QRecordingCfg& p) {
                // The bare numbers, 30 against 1, would fail; converted, 1800 seconds fit into
                // 3600. This case proves that units are taken into account.
                p.byTime()->click();
                p.timeInterval()->setValue(30);
                QRecordingCfg::SetCurrentIndexByData(p.intervalUnit(), 2);
                p.timeLimit()->setValue(1);
                QRecordingCfg::SetCurrentIndexByData(p.limitUnit(), 3);
            },
            QString() },
        { "same unit, limit below the interval",
            [](QRecordingCfg& p) {
                // With equal units the numbers decide: an interval of 10 seconds exceeds a limit
                // of 9.
                p.byTime()->click();
                p.timeInterval()->setValue(10);
                p.timeLimit()->setValue(9);
                QRecordingCfg::SetCurrentIndexByData(p.intervalUnit(), 1);
                QRecordingCfg::SetCurrentIndexByData(p.limitUnit(), 1);
            },
            kIntervalMessage },
        { "the interval rule only by time",
            [](QRecordingCfg& p) {
                // The same 10 and 9 as in the case before, but in by-frame mode, where the time
                // entries must not block saving.
                p.byFrame()->click();
                p.timeInterval()->setValue(10);
                p.timeLimit()->setValue(9);
                QRecordingCfg::SetCurrentIndexByData(p.limitUnit(), 1);
            },
            QString() },
        { "custom speed 0",
            [](QRecordingCfg& p) {
                p.customRate()->click();
                p.customSpeed()->setText(QStringLiteral("0"));
            },
            kSpeedMessage },
        { "custom speed not a number",
            [](QRecordingCfg& p) {
                // An empty entry must be refused like 0. setText() is used because it bypasses the
                // restrictions on typed input.
                p.customRate()->click();
                p.customSpeed()->setText(QString());
            },
            kSpeedMessage },
        { "custom speed 12.5",
            [](QRecordingCfg& p) {
                // A fraction can reach the field from stored settings although it cannot be typed,
                // so the check has to accept it.
                p.customRate()->click();
                p.customSpeed()->setText(QStringLiteral("12.5"));
            },
            QString() },
        { "speed 0 ignored at the original rate",
            [](QRecordingCfg& p) {
                // The entry counts just while the custom rate is chosen; otherwise a leftover 0
                // would block saving.
                p.originalRate()->click();
                p.customSpeed()->setText(QStringLiteral("0"));
            },
            QString() },
    };
    for (const Case& c : cases) {
        boxes.clear();
        // A new page for each case; nothing in the loop saves, so one case's entries do not reach
        // the next.
        QRecordingCfg page;
        c.edit(page);
        // Noted after the edit and compared after check(), to prove that a refusal does not put
        // another path back into the field.
        const QString folderShown = page.folder()->text();
        EXPECT_EQ(page.check(), c.message.isEmpty()) << c.what;
        // Comparing the whole list also fails when a refusal raises two boxes or a passing check
        // raises one.
        EXPECT_EQ(boxes, c.message.isEmpty() ? QStringList() : QStringList { c.message }) << c.what;
        EXPECT_EQ(page.folder()->text(), folderShown) << c.what;
    }
    // Auto-save off: the empty path is saved as such.
    cfg()->SetRecordAutoSave(false);
    // Built after auto-save was switched off in the settings, so the page loads that state by
    // itself.
    QRecordingCfg page;
    page.folder()->setText(QString());
    ASSERT_TRUE(page.check());
    page.SaveCfgInfo();
    EXPECT_EQ(cfg()->GetDataOutputFolder(), QString());
}

TEST_F(RecordingPage, AStoredFractionalPlaybackSpeedPassesAndIsSavedUnchanged)
{
    // Both values are stored before the page is built. 12.5 is exact in binary, so neither the
    // text nor the saved value can drift through rounding.
    cfg()->SetEnableFixedPlaybackSpeeed(true);
    cfg()->SetFixedPlaybackSpeed(12.5f);
    QRecordingCfg page;
    EXPECT_TRUE(page.customRate()->isChecked());
    EXPECT_EQ(page.customSpeed()->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(page.check());
    EXPECT_TRUE(boxes.isEmpty());
    page.SaveCfgInfo();
    EXPECT_FLOAT_EQ(cfg()->GetFixedPlaybackSpeed(), 12.5f);
    EXPECT_TRUE(cfg()->GetIsEnableFixedPlaybackSpeed());
    // Typed entries stay whole numbers from 1 to 10000.
    page.customSpeed()->clear();
    page.customSpeed()->setFocus();
    // Real key clicks go through the input restriction: the point is dropped while 3 and 5 are
    // accepted, which leaves "35".
    QTest::keyClicks(page.customSpeed(), QStringLiteral("3.5"));
    EXPECT_EQ(page.customSpeed()->text(), QStringLiteral("35"));
    // Pins how Qt formats a double with arg(): 25.0 becomes "25", so a whole speed gets no
    // trailing ".0".
    EXPECT_EQ(QStringLiteral("%1").arg(25.0), QStringLiteral("25"));
}

TEST_F(RecordingPage, QualityTypesAndValuesFollowEachOther)
{
    QRecordingCfg page;
    // Dragged to 55: Better, and 55 stays.
    drag(page.videoQuality(), 55);
    EXPECT_EQ(page.videoQualityType()->currentData().toInt(), 1);
    EXPECT_EQ(page.videoQuality()->GetValue(), 55);
    // Choosing a type from the list moves the slider to that type's own value, 100 for type 2.
    QRecordingCfg::SetCurrentIndexByData(page.videoQualityType(), 2);
    EXPECT_EQ(page.videoQuality()->GetValue(), 100);
    // The type changes to 0 as a result of the drag, and the value must stay 20. If that change of
    // type were handled like a choice by the user, it would overwrite the dragged value.
    drag(page.videoQuality(), 20);
    EXPECT_EQ(page.videoQualityType()->currentData().toInt(), 0);
    EXPECT_EQ(page.videoQuality()->GetValue(), 20);

    // An image format, the quality set before type 2 is chosen, and the quality expected
    // afterwards.
    struct Case {
        int format;
        int before, after; // the image value around choosing Best
    };
    // The preset depends on the format: 90 for format 3 and 100 for format 1, while formats 0 and
    // 4 leave the 50 alone.
    const Case cases[] = { { 3, 50, 90 }, { 1, 50, 100 }, { 0, 50, 50 }, { 4, 50, 50 } };
    for (const Case& c : cases) {
        QRecordingCfg::SetCurrentIndexByData(page.imageFormat(), c.format);
        // Type 1 is chosen first so that going to type 2 is a real change, as a combo box does not
        // signal the index it already has. The value is set after this step because choosing a
        // type can move it.
        QRecordingCfg::SetCurrentIndexByData(page.imageQualityType(), 1);
        page.imageQuality()->SetValue(c.before);
        QRecordingCfg::SetCurrentIndexByData(page.imageQualityType(), 2);
        EXPECT_EQ(page.imageQuality()->GetValue(), c.after) << c.format;
    }
}

TEST_F(RecordingPage, ExamplesNameFilesAsTheRulesDo)
{
    // A fixed clock makes the time-based example predictable: one second after the epoch in UTC
    // gives "19700101000001000" for type 0.
    QRecordingCfg::setClock([] { return QDateTime::fromSecsSinceEpoch(1, Qt::UTC); });
    QRecordingCfg page;
    // An index type and the full label expected for it. Type 7 is no known type and must yield the
    // bare prefix.
    struct Case {
        int type;
        QString expected;
    };
    const Case cases[] = {
        { 2, QStringLiteral("Example:  Image_0000000000000001") },
        { 1, QStringLiteral("Example:  Image_01") },
        { 0,
            QStringLiteral("Example:  Image_")
                + QDateTime::fromSecsSinceEpoch(1, Qt::UTC).toString(QStringLiteral("yyyyMMddhhmmsszzz")) },
        { 7, QStringLiteral("Example:  Image_") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(page.GetExampleText(QStringLiteral("Image_"), c.type), c.expected) << c.type;
    // The labels follow the prefix and the index type.
    QRecordingCfg::SetCurrentIndexByData(page.imageIndex(), 2);
    EXPECT_EQ(page.imageExample()->text(), QStringLiteral("Example:  Image_0000000000000001"));
    // The prefix is changed before the index type; the label must then combine both, "Run" and
    // "01".
    page.videoPrefix()->setText(QStringLiteral("Run"));
    QRecordingCfg::SetCurrentIndexByData(page.videoIndex(), 1);
    EXPECT_EQ(page.videoExample()->text(), QStringLiteral("Example:  Run01"));
}

TEST_F(RecordingPage, PrefixesTakeWordCharactersAndIdeographsUpToTen)
{
    struct Case {
        QString typed;
        QString kept;
    };
    // In turn: a space is dropped, punctuation is dropped while the letters around it stay, the
    // eleventh letter is cut, and ideographs, underscore and digit all pass.
    const Case cases[] = {
        { QStringLiteral("a b"), QStringLiteral("ab") },
        { QStringLiteral("a.b-c/d"), QStringLiteral("abcd") },
        { QStringLiteral("abcdefghijk"), QStringLiteral("abcdefghij") },
        { QStringLiteral("相机_1"), QStringLiteral("相机_1") },
    };
    QRecordingCfg page;
    for (const Case& c : cases) {
        page.imagePrefix()->clear();
        page.imagePrefix()->setFocus();
        // Typed rather than set, because setText() would not go through the filter under test.
        type(page.imagePrefix(), c.typed);
        EXPECT_EQ(page.imagePrefix()->text(), c.kept) << c.typed.toStdString();
    }
}

TEST_F(RecordingPage, RowsShowAndHideWithTheirChoices)
{
    QRecordingCfg page;
    // RAW hides quality and playback, and the custom speed with them.
    page.customRate()->click();
    EXPECT_TRUE(allVisible(page.customSpeedRow()));
    // The custom speed row depends on two choices, the format and the rate. Format 2 must hide it
    // although the custom rate is still checked.
    QRecordingCfg::SetCurrentIndexByData(page.videoFormat(), 2);
    EXPECT_TRUE(allHidden(page.videoFormatRows()));
    EXPECT_TRUE(allHidden(page.customSpeedRow()));
    QRecordingCfg::SetCurrentIndexByData(page.videoFormat(), 0);
    EXPECT_TRUE(allVisible(page.videoFormatRows()));
    // Back at format 0 the row returns without another click, because the checked rate was kept
    // while the rows were hidden.
    EXPECT_TRUE(allVisible(page.customSpeedRow()));
    page.originalRate()->click();
    EXPECT_TRUE(allHidden(page.customSpeedRow()));

    // Only JPG shows the image quality when chosen.
    QRecordingCfg::SetCurrentIndexByData(page.imageFormat(), 1);
    EXPECT_TRUE(allVisible(page.imageQualityRows()));
    QRecordingCfg::SetCurrentIndexByData(page.imageFormat(), 3);
    EXPECT_TRUE(allHidden(page.imageQualityRows()));

    // Once a capture mode is checked, the by-frame and the by-time rows are
    // never both shown.
    for (int i = 0; i < 4; ++i) {
        (i % 2 ? page.byTime() : page.byFrame())->click();
        // Exactly one group must be wholly shown. The clicks alternate frame, time, frame, time,
        // so the switch is tried repeatedly in both directions.
        EXPECT_NE(allVisible(page.byFrameRows()), allVisible(page.byTimeRows())) << i;
        // Needed beside the check above, which a partly hidden group would also satisfy.
        EXPECT_TRUE(allHidden(i % 2 ? page.byFrameRows() : page.byTimeRows())) << i;
    }
    // The loop ended in by-time mode, so the mode that owns the frame limit is chosen again first.
    page.byFrame()->click();
    page.frameLimitCheck()->setChecked(false);
    EXPECT_FALSE(page.frameLimit()->isEnabled());
    page.frameLimitCheck()->setChecked(true);
    EXPECT_TRUE(page.frameLimit()->isEnabled());
}

TEST_F(RecordingPage, HandEditedValuesShowTheFirstEntryOrNothingAndSaveSo)
{
    // Format 1, mode 5 and the units 9 and 0 match no choice on the page, 50000 and 250 exceed
    // their ranges, and the prefix could not be typed. The page has to load all of this without
    // failing.
    cfg()->SetRecdingVideoFormat(1);
    cfg()->SetImgSaveMode(5);
    cfg()->SetImgSaveSpanTimeUnit(9);
    cfg()->SetImgSaveFixedTimeUnit(0);
    cfg()->SetImgSaveSpanFrames(50000);
    cfg()->SetVideoQuality(250);
    cfg()->SetImgSavePreFileName(QStringLiteral("a b..c/d_long_prefix"));
    QRecordingCfg page;
    EXPECT_EQ(page.videoFormat()->currentText(), QStringLiteral("AVI"));
    EXPECT_TRUE(allVisible(page.videoFormatRows()));
    EXPECT_FALSE(page.byFrame()->isChecked());
    EXPECT_FALSE(page.byTime()->isChecked());
    // With neither mode checked there is no group to hide, so both stay visible.
    EXPECT_TRUE(allVisible(page.byFrameRows()));
    EXPECT_TRUE(allVisible(page.byTimeRows()));
    EXPECT_EQ(page.intervalUnit()->currentIndex(), 0);
    EXPECT_EQ(page.frameInterval()->value(), 10000);
    // A stored prefix is shown and saved back as stored.
    EXPECT_EQ(page.imagePrefix()->text(), QStringLiteral("a b..c/d_long_prefix"));
    // Saving writes what the page shows, so bad values are normalised: the format becomes 0, the
    // units become 1, 50000 becomes 10000 and 250 becomes 100. The unmatched mode is stored as -1.
    page.SaveCfgInfo();
    EXPECT_EQ(cfg()->GetRecdingVideoFormat(), 0);
    EXPECT_EQ(cfg()->GetImgSaveMode(), -1);
    EXPECT_EQ(cfg()->GetImgSaveSpanTimeUnit(), 1);
    EXPECT_EQ(cfg()->GetImgSaveFixedTimeUnit(), 1);
    EXPECT_EQ(cfg()->GetImgSaveSpanFrames(), 10000);
    EXPECT_EQ(cfg()->GetVideoQuality(), 100);
    EXPECT_EQ(cfg()->GetImgSavePreFileName(), QStringLiteral("a b..c/d_long_prefix"));
}

// The inner block edits one page and writes it out; a second page over a newly created settings
// object must then show the same entries. A new key belongs in both halves.
TEST_F(RecordingPage, EveryKeyRoundTripsThroughTheSettingsFile)
{
    {
        QRecordingCfg page;
        page.autoSave()->setChecked(false);
        QRecordingCfg::SetCurrentIndexByData(page.videoFormat(), 2);
        QRecordingCfg::SetCurrentIndexByData(page.videoQualityType(), 1);
        // 66 is not the value that type 1 presets, so the saved number must come from the slider
        // and not from the type.
        drag(page.videoQuality(), 66);
        page.customRate()->click();
        page.customSpeed()->setText(QStringLiteral("30"));
        page.videoPrefix()->setText(QStringLiteral("Run_"));
        QRecordingCfg::SetCurrentIndexByData(page.videoIndex(), 1);
        QRecordingCfg::SetCurrentIndexByData(page.imageFormat(), 1);
        drag(page.imageQuality(), 85);
        page.byTime()->click();
        // The by-frame entries are hidden in by-time mode but must be saved as well, so they get
        // values of their own.
        page.frameInterval()->setValue(7);
        page.frameLimitCheck()->setChecked(true);
        page.frameLimit()->setValue(77);
        page.timeInterval()->setValue(3);
        QRecordingCfg::SetCurrentIndexByData(page.intervalUnit(), 2);
        page.timeLimitCheck()->setChecked(true);
        page.timeLimit()->setValue(4);
        // Hours for the limit and minutes for the interval, 4 hours against 3 minutes, so the
        // check below passes.
        QRecordingCfg::SetCurrentIndexByData(page.limitUnit(), 3);
        page.imagePrefix()->setText(QStringLiteral("Shot_"));
        QRecordingCfg::SetCurrentIndexByData(page.imageIndex(), 2);
        ASSERT_TRUE(page.check());
        // SaveCfgInfo() moves the entries from the page into the settings object; the next call
        // writes that object to the file.
        page.SaveCfgInfo();
        cfg()->SaveDataToIniFile();
    }
    // Drops the values in memory. Without this the second page would read the old object and prove
    // nothing about the file.
    QLocalCfg::ReleaseInstance();
    QRecordingCfg page;
    EXPECT_EQ(page.folder()->text(), folder());
    EXPECT_FALSE(page.autoSave()->isChecked());
    EXPECT_EQ(page.videoFormat()->currentData().toInt(), 2);
    EXPECT_EQ(page.videoQualityType()->currentData().toInt(), 1);
    EXPECT_EQ(page.videoQuality()->GetValue(), 66);
    EXPECT_TRUE(page.customRate()->isChecked());
    EXPECT_EQ(page.customSpeed()->text(), QStringLiteral("30"));
    EXPECT_EQ(page.videoPrefix()->text(), QStringLiteral("Run_"));
    EXPECT_EQ(page.videoIndex()->currentData().toInt(), 1);
    EXPECT_EQ(page.imageFormat()->currentData().toInt(), 1);
    // The image quality type was not chosen above; 2 follows from dragging the value to 85.
    EXPECT_EQ(page.imageQualityType()->currentData().toInt(), 2);
    EXPECT_EQ(page.imageQuality()->GetValue(), 85);
    EXPECT_TRUE(page.byTime()->isChecked());
    EXPECT_EQ(page.frameInterval()->value(), 7);
    EXPECT_TRUE(page.frameLimitCheck()->isChecked());
    EXPECT_EQ(page.frameLimit()->value(), 77);
    EXPECT_EQ(page.timeInterval()->value(), 3);
    EXPECT_EQ(page.intervalUnit()->currentData().toInt(), 2);
    EXPECT_TRUE(page.timeLimitCheck()->isChecked());
    EXPECT_EQ(page.timeLimit()->value(), 4);
    EXPECT_EQ(page.limitUnit()->currentData().toInt(), 3);
    EXPECT_EQ(page.imagePrefix()->text(), QStringLiteral("Shot_"));
    EXPECT_EQ(page.imageIndex()->currentData().toInt(), 2);
}

TEST_F(RecordingPage, EachLanguageGetsItsArrangement)
{
    struct Case {
        const char* language;
        int captionWidth, folderWidth, leftMargin, rightMargin;
    };
    // Case-sensitive: "eng" is the Chinese arrangement.
    const Case cases[]
        = { { "ENG", 138, 393, 38, 38 }, { "CH", 130, 200, 48, 20 }, { "eng", 130, 200, 48, 20 } };
    for (const Case& c : cases) {
        // Set before the page is built, since the arrangement is expected from the constructor.
        VeskInterface::setLanguage(QString::fromLatin1(c.language));
        QRecordingCfg page;
        // The caption has no accessor, so it is found by its text. This test loads no translation,
        // so the English text applies to all three languages.
        const auto labels = page.findChildren<CustomLabel*>();
        const CustomLabel* savingPath = nullptr;
        for (const CustomLabel* l : labels)
            if (l->text() == QStringLiteral("Saving Path:"))
                savingPath = l;
        ASSERT_NE(savingPath, nullptr);
        EXPECT_EQ(savingPath->minimumWidth(), c.captionWidth) << c.language;
        EXPECT_EQ(page.folder()->maximumWidth(), c.folderWidth) << c.language;
        EXPECT_EQ(page.layout()->contentsMargins().left(), c.leftMargin) << c.language;
        EXPECT_EQ(page.layout()->contentsMargins().right(), c.rightMargin) << c.language;
    }
}

// Independent of RecordingPage: each run sets up its own data root, skin and language. The
// parameters are the skin and the language.
class RecordingScreens : public ::testing::TestWithParam<std::tuple<const char*, const char*>> { };

TEST_P(RecordingScreens, ThePageInEachCaptureModeAndWithRaw)
{
    const char* skin = std::get<0>(GetParam());
    const QString language = QString::fromLatin1(std::get<1>(GetParam()));
    TempDataRoot root;
    ASSERT_TRUE(root.isValid());
    SkinFiles::Scope scope(skin, language);
    ASSERT_TRUE(scope.ok());
    {
        QTemporaryDir out;
        QLocalCfg::Instance()->SetDataOutputFolder(out.path());
        const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
        QDir().mkpath(dir);
        // The English arrangement is checked at a greater width, 610 against 480 pixels.
        const int width = language == QLatin1String("ENG") ? 610 : 480;
        for (const char* state : { "byframe", "bytime", "raw" }) {
            QRecordingCfg page;
            if (qstrcmp(state, "bytime") == 0)
                page.byTime()->click();
            else
                page.byFrame()->click();
            if (qstrcmp(state, "raw") == 0) {
                QRecordingCfg::SetCurrentIndexByData(page.videoFormat(), 2);
                QRecordingCfg::SetCurrentIndexByData(page.imageFormat(), 2);
            } else {
                // The two states other than "raw" show the custom speed and the JPG quality rows,
                // so that the text checks cover them as well.
                page.customRate()->click();
                QRecordingCfg::SetCurrentIndexByData(page.imageFormat(), 1);
            }
            page.resize(width, page.sizeHint().height());
            page.show();
            // Lets pending layout and paint events run before texts are measured and the picture
            // is taken.
            QCoreApplication::processEvents();
            EXPECT_EQ(TextFit::lowContrast(&page).join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_EQ(TextFit::overflows(&page), QStringList()) << state << " " << skin;
            EXPECT_TRUE(page.grab().save(dir
                + QStringLiteral("/recording_%1_%2_%3.png")
                      .arg(QLatin1String(state), QLatin1String(skin), language)));
        }
    }
    // Comes after the inner block, so the pages are gone before the settings object they use.
    QLocalCfg::ReleaseInstance();
}

// Each skin is paired with both languages, and each pair draws three states, so a skin yields six
// pictures.
INSTANTIATE_TEST_SUITE_P(SkinsAndLanguages, RecordingScreens,
    ::testing::Combine(::testing::ValuesIn(SkinFiles::kSkins), ::testing::Values("ENG", "CH")));
