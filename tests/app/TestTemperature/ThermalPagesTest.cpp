// The screening tool's alarm page and display page: which rows and regions
// they list, the section switches, the item heights and the records they
// load and give back.

#include <AlarmFeature.h>
#include <DisplayFeature.h>
#include <MultiAlarmItemWidget.h>
#include <SingleAlarmItemWidget.h>
#include <TempRegionTitle.h>
#include <TempWindowWidget.h>

#include <skinkit/ChangeSkinEvent.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>

#include <QListWidgetItem>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Finds a descendant by object name at any depth. Rows of one page reuse names such as
// EnableCheckBox, so pass the row itself when a certain row's control is wanted. A missing name
// records a failure but still returns null, because gtest's ASSERT macros cannot be used in a
// function that returns a value.
template <typename T> T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QVector<QString> items(CustomComboBox* box)
{
    QVector<QString> texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// The list items that are not hidden, by index.
QVector<int> shownItems(AlarmFeature& page)
{
    QVector<int> shown;
    CustomListWidget* list = page.listWidget();
    for (int i = 0; i < list->count(); ++i) {
        if (!list->item(i)->isHidden())
            shown.append(i);
    }
    return shown;
}

// The list's fixed layout: item 0 heads the single section, items 1 to 22 hold slots 0 to 21, item
// 23 heads the multi section and items 24 to 27 hold the four rules. These six are what shows when
// both sections are expanded and no region is in use.
const QVector<int> kHeadersAndRules { 0, 23, 24, 25, 26, 27 };

int itemHeight(AlarmFeature& page, int index)
{
    return page.listWidget()->item(index)->sizeHint().height();
}

// The cast gives null when the item holds a row of the other type, so asking for the wrong range
// of items shows up as a null pointer.
template <typename Row> Row* rowAt(AlarmFeature& page, int index)
{
    CustomListWidget* list = page.listWidget();
    return qobject_cast<Row*>(list->itemWidget(list->item(index)));
}

} // namespace

TEST(AlarmPage, ANewPageListsTheHeadersAndTheRulesOnly)
{
    AlarmFeature page;
    CustomListWidget* list = page.listWidget();
    // 28 is two headers, 22 region rows and four rules. The region rows exist from the start and
    // are merely hidden, which is why the loops below can reach them on a new page.
    ASSERT_EQ(list->count(), 28);
    EXPECT_EQ(shownItems(page), kHeadersAndRules);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(list->item(i)->sizeHint(), QSize(272, 40)) << i;
    for (int slot = 0; slot < 22; ++slot) {
        auto* row = rowAt<SingleAlarmItemWidget>(page, slot + 1);
        ASSERT_NE(row, nullptr) << slot;
        EXPECT_EQ(child<CustomLabel>(row, "TitleLabel")->text(), GetTitleContent(slot));
    }
    for (int rule = 0; rule < 4; ++rule)
        ASSERT_NE(rowAt<MultiAlarmItemWidget>(page, rule + 24), nullptr) << rule;
    EXPECT_TRUE(page.regionsInUse().isEmpty());
}

// The list puts the skin's plain list sheet back on a skin change, in
// whatever order the widgets get the event; the page's own sheet follows.
TEST(AlarmPage, ASkinChangeLeavesTheListWithThePagesSheet)
{
    for (bool listFirst : { false, true }) {
        AlarmFeature page;
        CustomListWidget* list = page.listWidget();
        // The page's sheet is taken before any event is sent. The assertion after it matters as
        // much: if this sheet equalled the skin's plain one, the final comparison would hold even
        // when nothing had been restored.
        const QString own = list->styleSheet();
        ASSERT_NE(own, Custom::styleSheet(Custom::CustomListView));
        ChangeSkinEvent change;
        // sendEvent delivers at once, so the order of these two calls is the order in which the
        // widgets see the change. The events are processed afterwards so that posted work, if
        // there is any, has run before the sheet is compared.
        QCoreApplication::sendEvent(listFirst ? static_cast<QWidget*>(list) : &page, &change);
        QCoreApplication::sendEvent(listFirst ? static_cast<QWidget*>(&page) : list, &change);
        QCoreApplication::processEvents();
        EXPECT_EQ(list->styleSheet(), own) << (listFirst ? "list first" : "page first");
    }
}

TEST(AlarmPage, RegionsComingIntoAndOutOfUseListTheirRowsOnce)
{
    struct Step {
        const char* what;
        int slot;
        bool inUse;
        QVector<int> regions;
    };
    // The steps run on one page and build on each other, so each expected list contains what the
    // earlier steps left. Repeating slot 5 must not add it twice, and removing slot 7, which was
    // never added, must change nothing.
    const Step steps[] = {
        { "slot 5 in use", 5, true, { 5 } },
        { "slot 5 again", 5, true, { 5 } },
        { "slot 12", 12, true, { 5, 12 } },
        { "slot 3", 3, true, { 5, 12, 3 } },
        { "slot 7, not in use, leaves", 7, false, { 5, 12, 3 } },
        { "slot 12 leaves", 12, false, { 5, 3 } },
        { "slot 30 is no slot", 30, true, { 5, 3 } },
    };
    AlarmFeature page;
    for (const Step& s : steps) {
        page.SetSingleAlarmItemVisible(s.slot, s.inUse);
        EXPECT_EQ(page.regionsInUse(), s.regions) << s.what;
        // The page keeps regions in the order they arrived, but the list shows them by slot. With
        // 5, 12 and 3 in use the visible region rows are items 4, 6 and 13, so the expected items
        // are sorted before comparing.
        QVector<int> rows;
        for (int slot : s.regions)
            rows.append(slot + 1);
        std::sort(rows.begin(), rows.end());
        QVector<int> expected { 0 };
        expected += rows;
        expected += QVector<int> { 23, 24, 25, 26, 27 };
        EXPECT_EQ(shownItems(page), expected) << s.what;
    }
}

TEST(AlarmPage, ACollapsedSingleSectionKeepsItsRowsHiddenUntilExpanded)
{
    AlarmFeature page;
    page.SetSingleAlarmItemVisible(8, true);
    auto* single = child<CustomPushButton>(&page, "SingleExpandButton");
    single->click();
    // The user data names the state the section is in now, while the icon shows what the next
    // click will do: "hide" goes with the open icon.
    EXPECT_EQ(single->cUserData().toString(), QStringLiteral("hide"));
    EXPECT_EQ(single->cBorderImage(), QStringLiteral(":/Vesk/Temperature/icon_open.png"));
    EXPECT_EQ(shownItems(page), kHeadersAndRules);

    page.SetSingleAlarmItemVisible(3, true);
    EXPECT_EQ(shownItems(page), kHeadersAndRules) << "item 4 stays hidden while collapsed";
    // Being in use and being visible are separate. The page records slot 3 while the section is
    // collapsed, and that record is what lets the next click bring back items 4 and 9 together.
    EXPECT_EQ(page.regionsInUse(), (QVector<int> { 8, 3 }));

    single->click();
    EXPECT_EQ(single->cUserData().toString(), QStringLiteral("show"));
    EXPECT_EQ(single->cBorderImage(), QStringLiteral(":/Vesk/Temperature/icon_close.png"));
    EXPECT_EQ(shownItems(page), (QVector<int> { 0, 4, 9, 23, 24, 25, 26, 27 }));

    // The multi section hides its rules whatever their switches.
    auto* rule = rowAt<MultiAlarmItemWidget>(page, 25);
    child<CustomCheckBox>(rule, "EnableCheckBox")->setChecked(true);
    auto* multi = child<CustomPushButton>(&page, "MultiExpandButton");
    multi->click();
    EXPECT_EQ(shownItems(page), (QVector<int> { 0, 4, 9, 23 }));
    multi->click();
    EXPECT_EQ(shownItems(page), (QVector<int> { 0, 4, 9, 23, 24, 25, 26, 27 }));
    EXPECT_TRUE(child<CustomCheckBox>(rule, "EnableCheckBox")->isChecked());
}

TEST(AlarmPage, SwitchedOnRowsGetTheirExpandedItemHeights)
{
    struct Case {
        int item;
        int expanded;
    };
    // Items 1 and 22 are the first and last region rows, items 24 and 27 the first and last rules.
    // A region row grows to 116 and a rule to 154.
    const Case cases[] = {
        { 1, 116 },
        { 22, 116 },
        { 24, 154 },
        { 27, 154 },
    };
    AlarmFeature page;
    for (const Case& c : cases) {
        // No region is in use here, so items 1 and 22 are hidden. Their switches still drive the
        // item height, because the size hint does not depend on the row being shown.
        CustomCheckBox* on = child<CustomCheckBox>(
            page.listWidget()->itemWidget(page.listWidget()->item(c.item)), "EnableCheckBox");
        on->setChecked(true);
        EXPECT_EQ(itemHeight(page, c.item), c.expanded) << c.item;
        on->setChecked(false);
        EXPECT_EQ(itemHeight(page, c.item), 40) << c.item;
    }
    // Loading a record with its alarm on expands the row through the page.
    TempRegionRowParam record;
    record.bEnable = true;
    record.bAlarm = true;
    // One call does three things that are checked below: it puts slot 6 into use, unhides item 7
    // and switches the alarm on, which raises the item to 116.
    page.SetSingleAlarmParam(6, &record);
    EXPECT_EQ(itemHeight(page, 7), 116);
    EXPECT_EQ(page.regionsInUse(), (QVector<int> { 6 }));
    EXPECT_FALSE(page.listWidget()->item(7)->isHidden());
}

TEST(AlarmPage, RecordsGoInAndComeBackAndResetSwitchesOnlyTheRulesOff)
{
    AlarmFeature page;
    // As the tool loads a camera: each region's record, then the rules.
    TempRegionRowParam regions[22];
    // The records are filled as 12, 3, 21 but loaded below in slot order, so the regions in use
    // come out as 3, 12, 21. The reference of slot 12 becomes 40 + 12, the 52 read back later.
    for (int slot : { 12, 3, 21 }) {
        regions[slot].bEnable = true;
        regions[slot].bAlarm = true;
        regions[slot].nAlarmSource = 1;
        regions[slot].stAlarmReference.fCurValue = 40.0f + float(slot);
    }
    for (int slot = 0; slot < 22; ++slot)
        page.SetSingleAlarmParam(slot, &regions[slot]);
    page.Reset();
    // The rules' region boxes have to be filled before a rule's record is loaded. A record selects
    // its regions among the items on offer, and a region that is not offered leaves the box as it
    // was, so slots 21 and 3 would be lost in the other order.
    page.UpdateMultiAlarmROIOption();
    MultiAlarmRowParam rule;
    rule.bEnable = true;
    rule.nRegionOne = 21;
    rule.nRegionTwo = 3;
    rule.stAlarmReference.fCurValue = 5.0f;
    page.SetMultiAlarmParam(1, &rule);

    EXPECT_EQ(page.regionsInUse(), (QVector<int> { 3, 12, 21 }));
    for (int item = 24; item < 28; ++item) {
        auto* box = child<CustomComboBox>(rowAt<MultiAlarmItemWidget>(page, item), "RegionOneComboBox");
        EXPECT_EQ(items(box), (QVector<QString> { "3.Point", "2.Polygon", "0.Circle" })) << item;
    }
    TempRegionRowParam back;
    page.GetSingleAlarmParam(12, &back);
    EXPECT_TRUE(back.bAlarm);
    EXPECT_EQ(back.nAlarmSource, 1);
    EXPECT_FLOAT_EQ(back.stAlarmReference.fCurValue, 52.0f);
    MultiAlarmRowParam ruleBack;
    page.GetMultiAlarmParam(1, &ruleBack);
    EXPECT_TRUE(ruleBack.bEnable);
    EXPECT_EQ(ruleBack.nRegionOne, 21);
    EXPECT_EQ(ruleBack.nRegionTwo, 3);
    EXPECT_FLOAT_EQ(ruleBack.stAlarmReference.fCurValue, 5.0f);
    EXPECT_EQ(itemHeight(page, 25), 154);

    page.Reset();
    // ruleBack still holds the enabled rule from the first read, so a false here can only have
    // been written by this call.
    page.GetMultiAlarmParam(1, &ruleBack);
    EXPECT_FALSE(ruleBack.bEnable);
    EXPECT_EQ(itemHeight(page, 25), 40);
    page.GetSingleAlarmParam(12, &back);
    EXPECT_TRUE(back.bAlarm) << "single rows are not reset";

    // Rows and rules out of range, and null records, are ignored.
    page.SetSingleAlarmParam(22, &regions[3]);
    // regions[3] is a record with its alarm on, so the call would have had something to apply. The
    // unchanged list of regions below shows that the index was refused.
    page.SetSingleAlarmParam(-1, &regions[3]);
    page.SetSingleAlarmParam(4, nullptr);
    page.GetSingleAlarmParam(22, &back);
    page.SetMultiAlarmParam(4, &rule);
    page.GetMultiAlarmParam(-1, &ruleBack);
    page.GetMultiAlarmParam(0, nullptr);
    EXPECT_EQ(page.regionsInUse(), (QVector<int> { 3, 12, 21 }));

    // A rule whose regions all left use stores none.
    for (int slot : { 3, 12, 21 })
        page.SetSingleAlarmItemVisible(slot, false);
    // Taking the regions out of use is followed by an explicit refresh of the rule boxes. Once
    // they are empty the rule has nothing selected, and both regions are written as -1.
    page.UpdateMultiAlarmROIOption();
    page.GetMultiAlarmParam(1, &ruleBack);
    EXPECT_EQ(ruleBack.nRegionOne, -1);
    EXPECT_EQ(ruleBack.nRegionTwo, -1);
}

TEST(DisplayPage, OfferedRegionsAppearSortedInEveryWindow)
{
    DisplayFeature page;
    // The slots are offered out of order on purpose. The repeated 3 and the 40, which is no slot,
    // must leave the list at three entries.
    for (int slot : { 21, 3, 12 })
        page.SetROIChooseEnable(slot, true);
    page.SetROIChooseEnable(3, true);
    page.SetROIChooseEnable(40, true);
    EXPECT_EQ(page.regionsOffered(), (QVector<int> { 21, 3, 12 }));
    // The refresh sorts the page's own list as well as filling the boxes, so regionsOffered()
    // changes from arrival order to slot order across this call.
    page.UpdateROIOption();
    EXPECT_EQ(page.regionsOffered(), (QVector<int> { 3, 12, 21 }));
    for (int n = 0; n < DisplayFeature::kWindows; ++n) {
        auto* box = child<CustomComboBox>(page.window(n), "RegionComboBox");
        EXPECT_EQ(items(box), (QVector<QString> { "3.Point", "2.Polygon", "0.Circle" })) << n;
    }

    // A window on slot 12 keeps it when slot 3 goes; one on slot 3 falls back.
    DisplayWindowParam windows[DisplayFeature::kWindows];
    windows[0].bEnable = true;
    windows[0].nRegionID = 12;
    windows[1].bEnable = true;
    windows[1].nRegionID = 3;
    page.SetDisplayWindowParam(windows);
    // This leaves 12 and 21 on offer. The window on slot 12 keeps its region although that item
    // has moved to the front, and the window that was on slot 3 takes the front item, which is
    // also 12.
    page.SetROIChooseEnable(3, false);
    page.UpdateROIOption();
    page.GetDisplayWindowParam(windows);
    EXPECT_EQ(windows[0].nRegionID, 12);
    EXPECT_EQ(windows[1].nRegionID, 12) << "the first remaining region";
}

TEST(DisplayPage, WindowsLoadAndSaveTheirRecords)
{
    struct Case {
        const char* what;
        int window;
        bool enable;
        int region;
        int valueType;
        bool storedEnable;
        int storedRegion;
        int storedValueType;
        QSize size;
    };
    // Regions 3, 12 and 21 offered.
    const Case cases[] = {
        { "curve window on", 4, true, 12, 2, true, 12, 2, QSize(272, 230) },
        { "curve window off", 4, false, 21, 1, false, 21, 1, QSize(272, 40) },
        { "value window on", 0, true, 21, 3, true, 21, 3, QSize(272, 134) },
        { "a region not offered: the first", 2, true, 7, 0, true, 3, 0, QSize(272, 134) },
        { "value type outside the box: kept", 1, true, 3, 9, true, 3, 0, QSize(272, 134) },
    };
    for (const Case& c : cases) {
        // A new page for each case keeps the fallback results independent: what the box stays on
        // is its first item, not a choice left by an earlier case.
        DisplayFeature page;
        for (int slot : { 21, 3, 12 })
            page.SetROIChooseEnable(slot, true);
        // The refresh comes before the records, since a region can only be selected once the boxes
        // offer it.
        page.UpdateROIOption();
        DisplayWindowParam windows[DisplayFeature::kWindows];
        windows[c.window].bEnable = c.enable;
        windows[c.window].nRegionID = c.region;
        windows[c.window].nValueType = c.valueType;
        page.SetDisplayWindowParam(windows);
        TempWindowWidget* window = page.window(c.window);
        EXPECT_EQ(window->size(), c.size) << c.what;
        // isHidden() is asked instead of isVisible() because the page is never shown. A child of a
        // window that is not on screen is not visible, whatever its own setting.
        EXPECT_EQ(!child<QWidget>(window, "BodyWidget")->isHidden(), c.enable) << c.what;

        DisplayWindowParam back[DisplayFeature::kWindows];
        // Each window ID is given a value of its own beforehand. Finding 10 + window afterwards
        // shows that saving leaves this field to the caller.
        for (int n = 0; n < DisplayFeature::kWindows; ++n)
            back[n].nWindowID = 10 + n;
        page.GetDisplayWindowParam(back);
        EXPECT_EQ(back[c.window].bEnable, c.storedEnable) << c.what;
        EXPECT_EQ(back[c.window].nRegionID, c.storedRegion) << c.what;
        EXPECT_EQ(back[c.window].nValueType, c.storedValueType) << c.what;
        EXPECT_EQ(back[c.window].nWindowID, 10 + c.window) << c.what;
    }
}

TEST(DisplayPage, WithNoRegionOfferedAWindowIsWrittenDisabledOnRegionZero)
{
    DisplayFeature page;
    // Nothing has been offered, so this refresh leaves the region boxes empty.
    page.UpdateROIOption();
    DisplayWindowParam windows[DisplayFeature::kWindows];
    for (DisplayWindowParam& w : windows) {
        w.bEnable = true;
        w.nRegionID = 5;
    }
    page.SetDisplayWindowParam(windows);
    // The switch shows what the record asked for. It is the saving that turns the window off,
    // because an enabled window would need a region.
    EXPECT_TRUE(child<CustomCheckBox>(page.window(2), "EnableCheckBox")->isChecked());
    page.GetDisplayWindowParam(windows);
    for (const DisplayWindowParam& w : windows) {
        EXPECT_FALSE(w.bEnable);
        EXPECT_EQ(w.nRegionID, 0);
    }
    // Regions that all left use give the same.
    page.SetROIChooseEnable(4, true);
    page.UpdateROIOption();
    page.SetROIChooseEnable(4, false);
    page.UpdateROIOption();
    // Set to true again so that the false expected next must come from the save, not from the
    // earlier one into the same array.
    windows[0].bEnable = true;
    page.GetDisplayWindowParam(windows);
    EXPECT_FALSE(windows[0].bEnable);
    EXPECT_EQ(windows[0].nRegionID, 0);
    // A null array is ignored.
    page.SetDisplayWindowParam(nullptr);
    page.GetDisplayWindowParam(nullptr);
}

TEST(DisplayPage, TitlesBasicSettingsAndSections)
{
    DisplayFeature page;
    const char* titles[] = { "1.Value", "2.Value", "3.Value", "4.Value", "5.Curve" };
    for (int n = 0; n < DisplayFeature::kWindows; ++n) {
        // The number in a title is the window's index plus one. Index 4 is the only curve window,
        // which is also why its size differs below.
        EXPECT_EQ(child<CustomLabel>(page.window(n), "TitleLabel")->text(), QLatin1String(titles[n]));
        EXPECT_EQ(items(child<CustomComboBox>(page.window(n), "SourceComboBox")),
            (QVector<QString> { "Max", "Min", "Avg", "Var" }));
        // Built expanded with the switch off, until a record comes.
        EXPECT_EQ(page.window(n)->size(), n == 4 ? QSize(272, 230) : QSize(272, 134));
        EXPECT_EQ(child<CustomLabel>(page.window(n), "ExampleLabel")->text(), QStringLiteral("0 \u2103"));
    }

    struct Case {
        bool bar;
        int overlap;
        bool storedBar;
        int storedOverlap;
    };
    // The cases share one page and their order matters. The third selects overlay 1, and the two
    // refused values after it are expected to leave exactly that selection, while the bar setting
    // in the same call is still taken.
    const Case cases[] = {
        { true, 2, true, 2 },
        { false, 0, false, 0 },
        { true, 1, true, 1 },
        { false, 3, false, 1 }, // no such overlay: the box keeps its item
        { true, -1, true, 1 },
    };
    for (const Case& c : cases) {
        page.SetOtherParam(c.bar, c.overlap);
        // Both variables start with values the case does not expect, the opposite flag and -5, so
        // an output that was never written fails the check.
        bool bar = !c.storedBar;
        int overlap = -5;
        page.GetOtherParam(bar, overlap);
        EXPECT_EQ(bar, c.storedBar) << c.overlap;
        EXPECT_EQ(overlap, c.storedOverlap) << c.overlap;
    }
    EXPECT_EQ(items(child<CustomComboBox>(&page, "OverlapComboBox")),
        (QVector<QString> { "None", "Camera", "Client" }));

    // Collapsing the window section hides all five at once; their switches
    // and sizes stay.
    DisplayWindowParam windows[DisplayFeature::kWindows];
    // Only the curve window is switched on. Loading the whole array therefore shrinks the other
    // four from the 134 they were built with to 40, which is the size checked after collapsing.
    windows[4].bEnable = true;
    page.SetDisplayWindowParam(windows);
    auto* button = child<CustomPushButton>(&page, "WindowExpandButton");
    QWidget* body = child<QWidget>(&page, "WindowWidget");
    button->click();
    // The section hides the container around the windows and leaves the windows alone. That is how
    // each one still has its own size and switch when the section opens again.
    EXPECT_TRUE(body->isHidden());
    EXPECT_EQ(button->cUserData().toString(), QStringLiteral("hide"));
    EXPECT_EQ(button->cBorderImage(), QStringLiteral(":/Vesk/Temperature/icon_open.png"));
    EXPECT_EQ(page.window(4)->size(), QSize(272, 230));
    EXPECT_EQ(page.window(0)->size(), QSize(272, 40));
    button->click();
    EXPECT_FALSE(body->isHidden());
    EXPECT_TRUE(child<CustomCheckBox>(page.window(4), "EnableCheckBox")->isChecked());

    auto* basic = child<CustomPushButton>(&page, "BasicExpandButton");
    basic->click();
    EXPECT_TRUE(child<QWidget>(&page, "BasicWidget")->isHidden());
    basic->click();
    EXPECT_FALSE(child<QWidget>(&page, "BasicWidget")->isHidden());
}
