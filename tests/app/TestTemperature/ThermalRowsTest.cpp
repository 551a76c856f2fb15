// The screening tool's rows: the region title rule, the single-region and
// multi-region alarm rows with their range checks, and the region list row.

#include <MultiAlarmItemWidget.h>
#include <ROIEditItemWidget.h>
#include <SingleAlarmItemWidget.h>
#include <TempRegionTitle.h>

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomPushButton.h>

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The search covers the whole subtree of the widget. Tests that must not go on with a null result
// assert on it themselves, as a failed lookup here is only recorded.
template <typename T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The user replaces the edit's text and presses Enter.
void type(CustomLineEdit* edit, const QString& text)
{
    // Selecting and deleting first makes an empty text work too: no key is then typed, and Return
    // still ends the editing. Return matters because the edit's editingFinished signal is what
    // applies the range.
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QVector<QString> items(CustomComboBox* box)
{
    QVector<QString> texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// The rows' signals carry the region kind; the spies need it registered.
const int s_kindType = qRegisterMetaType<ROIActionType>("ROIActionType");

// Reads the region kind straight from the variant's storage. The cast relies on the variant
// holding exactly the registered type, so the type id is compared first.
ROIActionType kindArg(const QVariant& v)
{
    EXPECT_EQ(v.userType(), s_kindType);
    return *static_cast<const ROIActionType*>(v.constData());
}

// Gives the kind a row is built with. It does not check its input: a negative slot counts as a
// point and anything above 20 as a circle, so callers keep to 0 to 21.
ROIActionType kindOf(int slot)
{
    return slot <= 9 ? ROI_ACTION_POINT
        : slot <= 19 ? ROI_ACTION_POLYGON
        : slot == 20 ? ROI_ACTION_LINE
                     : ROI_ACTION_CIRCLE;
}

} // namespace

TEST(RegionTitle, NamesEachSlotByKindAndNumberWithinTheKind)
{
    struct Case {
        int slot;
        const char* title;
    };
    // The number is the slot counted from the first slot of its kind, so slot 19 is 19 - 10 and
    // reads "9.Polygon", and the line and the circle are both number 0. A slot outside 0 to 21 has
    // an empty title.
    const Case cases[] = {
        { -1, "" },
        { 0, "0.Point" },
        { 9, "9.Point" },
        { 10, "0.Polygon" },
        { 19, "9.Polygon" },
        { 20, "0.Line" },
        { 21, "0.Circle" },
        { 22, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTitleContent(c.slot), QLatin1String(c.title)) << c.slot;
}

// What the user types into an edit of the single-region row, with the
// record's default ranges (reference -273..10000, recovery 1..5).
TEST(SingleAlarmRow, EditsAreForcedIntoTheirRangesWhenEditingEnds)
{
    struct Case {
        const char* edit;
        const char* typed;
        const char* shown;
    };
    // Text that gives no finite number counts as 0, and the range is applied to that. The
    // reference range contains 0, so it stays; the recovery range starts at 1, so "x" ends as 1.
    // The same holds for "inf", which goes to 1 and not to the maximum of 5.
    const Case cases[] = {
        { "ReferenceLineEdit", "20000", "10000" },
        { "ReferenceLineEdit", "-300", "-273" },
        { "ReferenceLineEdit", "36.55", "36.55" },
        { "ReferenceLineEdit", "1234567", "10000" },
        { "ReferenceLineEdit", "abc", "0" },
        { "ReferenceLineEdit", "", "0" },
        // A NaN passed both comparisons and would have gone to the camera.
        { "ReferenceLineEdit", "nan", "0" },
        { "ReferenceLineEdit", "inf", "0" },
        { "ReferenceLineEdit", "-inf", "0" },
        // Beyond the float range: no number the camera could take.
        { "ReferenceLineEdit", "1e40", "0" },
        // The C locale's numbers: a decimal comma is no number.
        { "ReferenceLineEdit", "36,5", "0" },
        { "ReferenceLineEdit", " 42.5 ", "42.5" },
        { "RecoveryLineEdit", "0.5", "1" },
        { "RecoveryLineEdit", "7", "5" },
        { "RecoveryLineEdit", "2.5", "2.5" },
        { "RecoveryLineEdit", "nan", "1" },
        { "RecoveryLineEdit", "inf", "1" },
        { "RecoveryLineEdit", "x", "1" },
    };
    for (const Case& c : cases) {
        SingleAlarmItemWidget row(12, ROI_ACTION_POLYGON);
        TempRegionRowParam record;
        // Loading a record with its defaults is what gives the edits the ranges these cases rely
        // on.
        row.SetAlarmParam(&record);
        CustomLineEdit* edit = child<CustomLineEdit>(&row, c.edit);
        ASSERT_NE(edit, nullptr);
        type(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QLatin1String(c.shown)) << c.edit << " '" << c.typed << "'";
        // The values are read back as well as looked at, since the record is what leaves the row.
        // Both fields must be finite whichever edit was typed into.
        row.GetAlarmParam(&record);
        EXPECT_TRUE(std::isfinite(record.stAlarmReference.fCurValue)) << c.typed;
        EXPECT_TRUE(std::isfinite(record.stAlarmRecovery.fCurValue)) << c.typed;
        // Each case edits one of the two fields, so the stored value is taken from the field that
        // belongs to that edit.
        const float stored = QString::fromLatin1(c.edit) == QLatin1String("ReferenceLineEdit")
            ? record.stAlarmReference.fCurValue
            : record.stAlarmRecovery.fCurValue;
        EXPECT_FLOAT_EQ(stored, QString::fromLatin1(c.shown).toFloat()) << c.typed;
    }
}

TEST(SingleAlarmRow, ARecordsRangeIsShownInTheTipAndForcedOnlyWhenEditingEnds)
{
    struct Case {
        float minimum, maximum, value;
        const char* tip;
        const char* shown;
        const char* afterEditing;
    };
    // Loading shows a value as it came, and only the end of editing forces it: 150 stays on
    // display with a maximum of 100 until then. With the range 50 to 10, a value of 30 ends as 50
    // because the minimum has the last word.
    const Case cases[] = {
        { -20.0f, 100.0f, 150.0f, "Min:-20; Max:100;", "150", "100" },
        { -273.0f, 10000.0f, 36.55f, "Min:-273; Max:10000;", "36.55", "36.55" },
        // A camera's inverted range: the minimum wins.
        { 50.0f, 10.0f, 30.0f, "Min:50; Max:10;", "30", "50" },
        // A NaN the camera reported is shown, but never read back as one.
        { -20.0f, 100.0f, NAN, "Min:-20; Max:100;", "nan", "0" },
    };
    for (const Case& c : cases) {
        SingleAlarmItemWidget row(3, ROI_ACTION_POINT);
        TempRegionRowParam record;
        record.stAlarmReference.fMin = c.minimum;
        record.stAlarmReference.fMax = c.maximum;
        record.stAlarmReference.fCurValue = c.value;
        row.SetAlarmParam(&record);
        CustomLineEdit* edit = child<CustomLineEdit>(&row, "ReferenceLineEdit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->toolTip(), QLatin1String(c.tip));
        EXPECT_EQ(edit->text(), QLatin1String(c.shown));
        TempRegionRowParam back;
        // Read before editing has ended, so the row has not yet corrected its text. Even then the
        // "nan" on display must come back as a finite number.
        row.GetAlarmParam(&back);
        EXPECT_TRUE(std::isfinite(back.stAlarmReference.fCurValue));
        // Emitting the signal directly ends the editing without typing, so the text being
        // corrected is the loaded one.
        emit edit->editingFinished();
        EXPECT_EQ(edit->text(), QLatin1String(c.afterEditing)) << c.tip;
    }
    // The recovery edit takes its own range the same way.
    SingleAlarmItemWidget row(3, ROI_ACTION_POINT);
    TempRegionRowParam record;
    record.stAlarmRecovery.fMin = 0.5f;
    record.stAlarmRecovery.fMax = 2.0f;
    record.stAlarmRecovery.fCurValue = 1.5f;
    row.SetAlarmParam(&record);
    CustomLineEdit* recovery = child<CustomLineEdit>(&row, "RecoveryLineEdit");
    EXPECT_EQ(recovery->toolTip(), QStringLiteral("Min:0.5; Max:2;"));
    EXPECT_EQ(recovery->text(), QStringLiteral("1.5"));
    type(recovery, QStringLiteral("3"));
    EXPECT_EQ(recovery->text(), QStringLiteral("2"));
}

TEST(SingleAlarmRow, TheSwitchExpandsTheRowAndARecordRoundTrips)
{
    struct Case {
        int slot;
        bool alarm;
        int source, condition;
        float reference, recovery;
    };
    // The three rows take a point, a polygon and a circle. The point has source 2 although it
    // offers no source box, and that value must still survive the round trip.
    const Case cases[] = {
        { 4, true, 2, 1, 36.5f, 2.0f },
        { 12, true, 3, 0, -20.0f, 1.0f },
        { 21, false, 1, 1, 80.0f, 4.5f },
    };
    for (const Case& c : cases) {
        SingleAlarmItemWidget row(c.slot, kindOf(c.slot));
        // The spy is attached before the record is loaded, because the height signal is sent
        // during the load.
        QSignalSpy heights(&row, &SingleAlarmItemWidget::SigChangeHeight);
        TempRegionRowParam record;
        record.bAlarm = c.alarm;
        record.nAlarmSource = c.source;
        record.nAlarmCondition = c.condition;
        record.stAlarmReference.fCurValue = c.reference;
        record.stAlarmRecovery.fCurValue = c.recovery;
        row.SetAlarmParam(&record);
        EXPECT_EQ(child<CustomLabel>(&row, "TitleLabel")->text(), GetTitleContent(c.slot));
        if (c.alarm) {
            ASSERT_EQ(heights.size(), 1);
            EXPECT_EQ(heights.at(0).at(0).toInt(), c.slot);
            EXPECT_TRUE(heights.at(0).at(1).toBool());
        } else {
            // A new row starts switched off, so a record with its alarm off changes nothing and
            // sends no signal.
            EXPECT_TRUE(heights.isEmpty());
        }
        // A point names its one temperature instead of offering a source.
        const bool point = c.slot <= 9;
        EXPECT_EQ(!child<CustomLabel>(&row, "PointTempLabel")->isHidden(), c.alarm && point) << c.slot;
        EXPECT_EQ(!child<CustomComboBox>(&row, "SourceComboBox")->isHidden(), c.alarm && !point) << c.slot;
        EXPECT_EQ(!child<CustomLineEdit>(&row, "ReferenceLineEdit")->isHidden(), c.alarm) << c.slot;
        EXPECT_EQ(!child<CustomLineEdit>(&row, "RecoveryLineEdit")->isHidden(), c.alarm) << c.slot;

        // Collapsed or not, the row writes back all it shows; the ranges stay.
        TempRegionRowParam back;
        // The maximum and the region ID are given values the row never saw. They must be unchanged
        // after the call, which shows that the row writes only the fields it has controls for.
        back.stAlarmReference.fMax = 77.0f;
        back.nRegionID = 9;
        row.GetAlarmParam(&back);
        EXPECT_EQ(back.bAlarm, c.alarm);
        EXPECT_EQ(back.nAlarmSource, c.source);
        EXPECT_EQ(back.nAlarmCondition, c.condition);
        EXPECT_FLOAT_EQ(back.stAlarmReference.fCurValue, c.reference);
        EXPECT_FLOAT_EQ(back.stAlarmRecovery.fCurValue, c.recovery);
        EXPECT_FLOAT_EQ(back.stAlarmReference.fMax, 77.0f);
        EXPECT_EQ(back.nRegionID, 9);

        // Switching off collapses it again.
        child<CustomCheckBox>(&row, "EnableCheckBox")->setChecked(!c.alarm);
        // The switch was set to the opposite of the loaded state. For the case loaded with its
        // alarm off this is the first signal, and it reports an expansion, so the expected flag is
        // !c.alarm and not a fixed false.
        ASSERT_FALSE(heights.isEmpty());
        EXPECT_EQ(heights.last().at(1).toBool(), !c.alarm);
    }
}

TEST(SingleAlarmRow, SourceOrConditionOutsideTheBoxesKeepTheirItems)
{
    SingleAlarmItemWidget row(12, ROI_ACTION_POLYGON);
    TempRegionRowParam record;
    record.nAlarmSource = 2;
    record.nAlarmCondition = 1;
    row.SetAlarmParam(&record);
    // Source 3 is accepted by other tests, so 4 is the first index past the end; -1 lies before
    // the start and 99 far beyond. The row is reused, so the 2 and 1 loaded above are what has to
    // remain each time.
    for (int wrong : { -1, 4, 99 }) {
        TempRegionRowParam bad;
        bad.nAlarmSource = wrong;
        bad.nAlarmCondition = wrong;
        row.SetAlarmParam(&bad);
        TempRegionRowParam back;
        row.GetAlarmParam(&back);
        EXPECT_EQ(back.nAlarmSource, 2) << wrong;
        EXPECT_EQ(back.nAlarmCondition, 1) << wrong;
    }
}

TEST(MultiAlarmRow, TheReferenceIsForcedIntoTheRowsOwnRangeUntilARecordGivesOne)
{
    struct Case {
        bool loaded;
        const char* typed;
        const char* shown;
    };
    // A rule that has had no record forces the reference to at most 1000, while a default record
    // raises the limit to 10000. That is why 5000 is cut in the first case and kept in the second.
    const Case cases[] = {
        { false, "5000", "1000" },
        { true, "5000", "5000" },
        { true, "20000", "10000" },
        { true, "-300", "-273" },
        { true, "nan", "0" },
        { true, "inf", "0" },
        { false, "-inf", "0" },
        { true, "1e40", "0" },
        { true, "7,5", "0" },
    };
    for (const Case& c : cases) {
        MultiAlarmItemWidget rule(1);
        // Skipping the load for some cases leaves the row with the range it was built with.
        if (c.loaded) {
            MultiAlarmRowParam record;
            rule.SetAlarmParam(&record);
        }
        CustomLineEdit* edit = child<CustomLineEdit>(&rule, "ReferenceLineEdit");
        ASSERT_NE(edit, nullptr);
        type(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QLatin1String(c.shown)) << c.typed;
        MultiAlarmRowParam back;
        rule.GetAlarmParam(&back);
        EXPECT_TRUE(std::isfinite(back.stAlarmReference.fCurValue)) << c.typed;
    }
    MultiAlarmItemWidget rule(2);
    MultiAlarmRowParam record;
    // Here the record brings its own limits. The value above the maximum is shown unchanged after
    // loading and becomes 100 once editing ends.
    record.stAlarmReference.fMin = -20.0f;
    record.stAlarmReference.fMax = 100.0f;
    record.stAlarmReference.fCurValue = 150.0f;
    rule.SetAlarmParam(&record);
    CustomLineEdit* edit = child<CustomLineEdit>(&rule, "ReferenceLineEdit");
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Min:-20; Max:100;"));
    EXPECT_EQ(edit->text(), QStringLiteral("150"));
    emit edit->editingFinished();
    EXPECT_EQ(edit->text(), QStringLiteral("100"));
    // The title uses the rule's index as it is, so index 2 reads "Rule2" and index 0 would not
    // read as 1.
    EXPECT_EQ(child<CustomLabel>(&rule, "TitleLabel")->text(), QStringLiteral("Rule2"));
}

TEST(MultiAlarmRow, RegionBoxesOfferTheRegionsInUseInTheirOrderAndKeepTheirChoice)
{
    MultiAlarmItemWidget rule(0);
    auto* one = child<CustomComboBox>(&rule, "RegionOneComboBox");
    auto* two = child<CustomComboBox>(&rule, "RegionTwoComboBox");
    QVector<int> inUse { 12, 3, 21 };
    rule.UpdateROIOption(inUse);
    // The boxes follow the order of the list they are given, not the slot order: 12 comes first
    // here, then 3, then 21.
    const QVector<QString> offered { "2.Polygon", "3.Point", "0.Circle" };
    EXPECT_EQ(items(one), offered);
    EXPECT_EQ(items(two), offered);
    EXPECT_EQ(inUse, (QVector<int> { 12, 3, 21 })) << "the page's list is not sorted here";

    one->setCurrentIndex(1); // 3.Point
    two->setCurrentIndex(0); // 2.Polygon
    QVector<int> fewer { 3, 21 };
    // The choice is kept by region and not by position. In the first box 3.Point moves from index
    // 1 to index 0 and stays selected, where keeping the index would have switched it to 0.Circle.
    rule.UpdateROIOption(fewer);
    EXPECT_EQ(one->currentText(), QStringLiteral("3.Point"));
    EXPECT_EQ(two->currentText(), QStringLiteral("3.Point")) << "slot 12 left: the first item";

    // A record loads regions by title; one not offered leaves the box as is.
    struct Case {
        int regionOne, regionTwo;
        int storedOne, storedTwo;
    };
    // The cases run on the same rule, so a region that is not offered shows what the previous case
    // left. The first sets box one to 21; the 7 and the -1 that follow are not on offer, and 21
    // remains.
    const Case cases[] = {
        { 21, 3, 21, 3 },
        { 7, 21, 21, 21 },
        { -1, 3, 21, 3 },
    };
    for (const Case& c : cases) {
        MultiAlarmRowParam record;
        record.bEnable = true;
        record.nRegionOne = c.regionOne;
        record.nRegionTwo = c.regionTwo;
        record.nAlarmSource = 3;
        record.nAlarmCondition = 1;
        rule.SetAlarmParam(&record);
        MultiAlarmRowParam back;
        // This rule was built with index 0, so a 2 that is still there afterwards shows that the
        // row does not write the rule ID.
        back.nRuleID = 2;
        rule.GetAlarmParam(&back);
        EXPECT_TRUE(back.bEnable);
        EXPECT_EQ(back.nRegionOne, c.storedOne) << c.regionOne;
        EXPECT_EQ(back.nRegionTwo, c.storedTwo) << c.regionTwo;
        EXPECT_EQ(back.nAlarmSource, 3);
        EXPECT_EQ(back.nAlarmCondition, 1);
        EXPECT_EQ(back.nRuleID, 2);
    }
}

TEST(MultiAlarmRow, WithNoRegionInUseBothRegionsAreStoredAsNone)
{
    MultiAlarmItemWidget rule(3);
    QVector<int> none;
    rule.UpdateROIOption(none);
    MultiAlarmRowParam record;
    // The record starts with two real regions, so the -1 in both has to be written by the row and
    // is not a default left standing.
    record.nRegionOne = 5;
    record.nRegionTwo = 6;
    rule.GetAlarmParam(&record);
    EXPECT_EQ(record.nRegionOne, -1);
    EXPECT_EQ(record.nRegionTwo, -1);
    // Which the camera is sent as 0, no region; region 0 would be 1.
    EXPECT_EQ(MultiAlarmRowParam::RegionToCamera(record.nRegionOne), 0);

    // The regions leaving use empties the boxes again.
    QVector<int> some { 4 };
    // A box that was empty takes the first region as soon as one is offered, so slot 4 is stored
    // without anyone selecting it.
    rule.UpdateROIOption(some);
    rule.GetAlarmParam(&record);
    EXPECT_EQ(record.nRegionOne, 4);
    rule.UpdateROIOption(none);
    rule.GetAlarmParam(&record);
    EXPECT_EQ(record.nRegionOne, -1);
    EXPECT_EQ(record.nRegionTwo, -1);
}

TEST(MultiAlarmRow, NullSwitchesAnExpandedRuleOff)
{
    MultiAlarmItemWidget rule(1);
    QSignalSpy heights(&rule, &MultiAlarmItemWidget::SigChangeHeight);
    MultiAlarmRowParam record;
    record.bEnable = true;
    record.stAlarmReference.fCurValue = 12.5f;
    rule.SetAlarmParam(&record);
    // The rule began switched off, so loading an enabled record makes one change and sends one
    // signal.
    ASSERT_EQ(heights.size(), 1);
    EXPECT_TRUE(heights.at(0).at(1).toBool());
    EXPECT_FALSE(child<CustomLineEdit>(&rule, "ReferenceLineEdit")->isHidden());
    // Null is a request here and not an ignored argument: it switches the rule off, which sends
    // the second signal with the rule's index and collapses the row, while the texts stay.
    rule.SetAlarmParam(nullptr);
    ASSERT_EQ(heights.size(), 2);
    EXPECT_EQ(heights.at(1).at(0).toInt(), 1);
    EXPECT_FALSE(heights.at(1).at(1).toBool());
    EXPECT_TRUE(child<CustomLineEdit>(&rule, "ReferenceLineEdit")->isHidden());
    // Nothing else changed.
    EXPECT_EQ(child<CustomLineEdit>(&rule, "ReferenceLineEdit")->text(), QStringLiteral("12.5"));
}

TEST(RegionListRow, TitlesAndCheckBoxesFollowTheSlotsKind)
{
    struct Case {
        int slot;
        const char* title;
        bool maxMin;
    };
    const Case cases[] = {
        { 13, "3.Polygon", true },
        { 20, "0.Line", true },
        { 21, "0.Circle", true },
        { 4, "4.Point", false },
        { 0, "0.Point", false },
    };
    for (const Case& c : cases) {
        ROIEditItemWidget row(c.slot, kindOf(c.slot));
        // The labels have no names here and are told apart by their order among the row's
        // children, the title being the second. Adding a label or creating them in another order
        // breaks this lookup.
        const QList<CustomLabel*> labels = row.findChildren<CustomLabel*>();
        ASSERT_EQ(labels.size(), 2);
        EXPECT_EQ(labels.at(1)->text(), QLatin1String(c.title));
        EXPECT_EQ(row.height(), 68);
        const QList<CustomCheckBox*> boxes = row.findChildren<CustomCheckBox*>();
        // The boxes too are taken by position: maximum, minimum, average. A point has a single
        // temperature, so its first two are hidden and only the average box remains.
        ASSERT_EQ(boxes.size(), 3);
        EXPECT_EQ(boxes.at(0)->text(), QStringLiteral("Max"));
        EXPECT_EQ(!boxes.at(0)->isHidden(), c.maxMin) << c.slot;
        EXPECT_EQ(!boxes.at(1)->isHidden(), c.maxMin) << c.slot;
        EXPECT_FALSE(boxes.at(2)->isHidden());
        EXPECT_EQ(boxes.at(2)->text(), QStringLiteral("Avg"));
        // A point still reports all three boxes, the hidden ones as set.
        for (int mask = 0; mask < 8; ++mask) {
            // Bit 0 is the maximum, bit 1 the minimum and bit 2 the average. Mask 5 therefore sets
            // maximum and average and clears the minimum, and the eight masks cover each
            // combination.
            row.SetTempCheckState(mask & 1, mask & 2, mask & 4);
            bool max = false, min = false, avg = false;
            row.GetTempCheckState(max, min, avg);
            EXPECT_EQ(max, bool(mask & 1));
            EXPECT_EQ(min, bool(mask & 2));
            EXPECT_EQ(avg, bool(mask & 4));
        }
    }
}

TEST(RegionListRow, ButtonsShowTogetherAndSayWhichRegion)
{
    ROIEditItemWidget row(14, ROI_ACTION_POLYGON);
    CustomPushButton* edit = row.GetEditBtn();
    ASSERT_NE(edit, nullptr);
    const QList<CustomPushButton*> buttons = row.findChildren<CustomPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // The second button is the one that deletes, as the signal checks below confirm. GetEditBtn()
    // gives only the first, so this one is found by its place among the children.
    CustomPushButton* remove = buttons.at(1);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_TRUE(remove->isHidden());
    row.SetBtnVisible(true);
    EXPECT_FALSE(edit->isHidden());
    EXPECT_FALSE(remove->isHidden());

    QSignalSpy edits(&row, &ROIEditItemWidget::SigEditROI);
    QSignalSpy deletes(&row, &ROIEditItemWidget::SigDeleteROI);
    edit->click();
    remove->click();
    ASSERT_EQ(edits.size(), 1);
    // Each signal carries the kind first and the slot second, both as given to the constructor, so
    // the receiver need not ask the row.
    EXPECT_EQ(kindArg(edits.at(0).at(0)), ROI_ACTION_POLYGON);
    EXPECT_EQ(edits.at(0).at(1).toInt(), 14);
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_EQ(kindArg(deletes.at(0).at(0)), ROI_ACTION_POLYGON);
    EXPECT_EQ(deletes.at(0).at(1).toInt(), 14);
    // Called by anything else, the slot says nothing.
    row.OnBtnClicked();
    // Invoking the slot by name runs it without a button's click behind it, as the direct call
    // does. The two counts staying at one show that it needs to know which button was pressed.
    QMetaObject::invokeMethod(&row, "OnBtnClicked");
    EXPECT_EQ(edits.size(), 1);
    EXPECT_EQ(deletes.size(), 1);

    row.SetBtnVisible(false);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_TRUE(remove->isHidden());
}

TEST(RegionListRow, APressOnAControlSelectsTheRowInItsListAndStillReachesTheControl)
{
    QListWidget list;
    QVector<ROIEditItemWidget*> rows;
    for (int slot : { 0, 10, 21 }) {
        // Giving the list to the constructor appends the item, so the loop order sets the row
        // numbers: slot 0 is row 0, slot 10 is row 1 and slot 21 is row 2.
        auto* item = new QListWidgetItem(&list);
        auto* row = new ROIEditItemWidget(slot, kindOf(slot));
        item->setSizeHint(QSize(272, 68));
        // The list takes ownership of the row widget, so the test holds plain pointers and deletes
        // nothing.
        list.setItemWidget(item, row);
        rows.append(row);
    }
    // Three rows of 68 need 204 pixels, so all of them fit into the 260 without scrolling and the
    // clicks below land on widgets that are in view.
    list.resize(300, 260);
    list.show();
    // The rows get their final geometry once the list is on screen, and the simulated clicks
    // depend on it, so the test stops here if the window does not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Starting on row 0 makes the later change of the current row the result of the click alone.
    list.setCurrentRow(0);

    // The average box of the circle row: toggled, and the row is current.
    CustomCheckBox* avg = rows.at(2)->findChildren<CustomCheckBox*>().at(2);
    // The click goes near the left end of the box, at half its height, so that it falls on the
    // part that toggles.
    QTest::mouseClick(avg, Qt::LeftButton, Qt::NoModifier, QPoint(8, avg->height() / 2));
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_TRUE(avg->isChecked());

    // The polygon row's edit button, once shown.
    rows.at(1)->SetBtnVisible(true);
    QSignalSpy edits(rows.at(1), &ROIEditItemWidget::SigEditROI);
    CustomPushButton* edit = rows.at(1)->GetEditBtn();
    // The button is given a known size, so the point (5, 5) lies inside it whatever the layout
    // made of it.
    edit->resize(20, 20);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Both results are needed: the press selects the polygon's row, and the button still gets its
    // click and sends one signal. A row that swallowed the press would pass the first check and
    // fail the second.
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(edits.size(), 1);
}
