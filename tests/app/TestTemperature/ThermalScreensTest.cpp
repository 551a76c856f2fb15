// The alarm and display pages in each built-in skin under X, with rules and
// windows switched on, at the width the screening tool gives its tabs: no
// text is cut, every picture they name is in the skin files, and a picture
// of each page is written for looking at.

#include "SkinFiles.h"
#include "TextFit.h"

#include <AlarmFeature.h>
#include <DisplayFeature.h>
#include <ROIEditItemWidget.h>
#include <TempWindowDisplayWidget.h>
#include <WindowDisplayItemWidget.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tool's tab pages are about this wide; tall enough to hold a
// page's expanded rows without scrolling where possible.
const QSize kPage(340, 1000);

// The name alone decides the file, so a second picture under the same name replaces the first.
// Callers that run once per skin put the skin name into it for that reason.
void save(QWidget* w, const QString& name)
{
    const QString dir = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    // QPixmap::save does not create folders, so the path is made first; mkpath also succeeds when
    // the folder is already there.
    QDir().mkpath(dir);
    const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
    EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
}

// The page's expand buttons end where its separator lines end, inside the
// page rather than on its edge.
void expectButtonsEndWithTheSeparators(QWidget* page, const QStringList& buttons)
{
    // Stays -1 when no line qualifies, which the assertion below turns into a failure instead of
    // comparing buttons with a made-up edge. When several lines qualify, the last one found
    // decides.
    int lineEnd = -1;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // The class is matched by its meta-object name, so no header is needed for it. isVisible()
        // is false until the page has been shown, so callers must show the page first; the width
        // test leaves out short lines.
        if (w->inherits("CustomLineWidget") && w->isVisible() && w->width() > 100)
            lineEnd = w->mapTo(page, QPoint(w->width(), 0)).x();
    }
    // A fatal assertion in a helper returns from the helper only; the calling test goes on and
    // still writes its picture.
    ASSERT_GT(lineEnd, 0) << "no separator line";
    for (const QString& name : buttons) {
        auto* button = page->findChild<QWidget*>(name);
        ASSERT_TRUE(button) << name.toStdString();
        // Mapped the same way as lineEnd, from one past the right edge and into page coordinates,
        // so the two can be compared exactly even if button and line have different parents.
        const int buttonEnd = button->mapTo(page, QPoint(button->width(), 0)).x();
        EXPECT_EQ(buttonEnd, lineEnd) << name.toStdString();
        // At the 340 pixel page width the buttons must end left of x = 330.
        EXPECT_LT(buttonEnd, page->width() - 10) << name.toStdString();
    }
}

// The parameter is a skin name. Widgets are locals of the test bodies, so they are built after the
// skin is loaded and destroyed before TearDown unloads it.
class ThermalScreens : public ::testing::TestWithParam<const char*> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, though TearDown still runs.
    void SetUp() override { ASSERT_TRUE(SkinFiles::load(GetParam())); }
    void TearDown() override { SkinFiles::unload(GetParam()); }
};

} // namespace

TEST_P(ThermalScreens, PicturesTheyNameAreInTheSkinFiles)
{
    // Names without folder or extension; the loop adds both. A picture newly used by these pages
    // has to be added here by hand to be covered.
    const char* pictures[] = {
        "icon_rename_normal",
        "icon_rename_hover",
        "icon_rename_click",
        "icon_rename_disable",
        "icon_delete_normal",
        "icon_delete_hover",
        "icon_delete_click",
        "icon_delete_disable",
        "icon_list_dot",
        "icon_list_poligon",
        "icon_list_line",
        "icon_list_circle",
        "icon_question_normal",
        "icon_close",
        "icon_open",
        "bg_temperaturewindow_setting",
        "bg_temperaturewindow_setting_linecharts",
        "bg_temperaturewindow_normal",
        "bg_temperaturewindow_abnormal",
        "bg_temperaturewindow_normal_linecharts",
        "bg_temperaturewindow_abnormal_linecharts",
    };
    for (const char* name : pictures) {
        const QString path = QStringLiteral(":/Vesk/Temperature/%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        // Existence is not enough: a file that is present but cannot be decoded gives a null
        // QImage.
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }
}

TEST_P(ThermalScreens, AlarmPageWithRulesOn)
{
    AlarmFeature page;
    // Indexed by slot, 0 to 21. Three entries are filled in and handed over; the other slots stay
    // as the page made them.
    TempRegionRowParam regions[22];
    for (int slot : { 3, 12, 21 }) {
        regions[slot].bEnable = true;
        // Slots 3 and 12 get enabled rows with the alarm on, slot 21 an enabled row with the alarm
        // off, so both states are laid out on one page.
        regions[slot].bAlarm = slot != 21;
        regions[slot].nAlarmSource = 2;
        regions[slot].stAlarmReference.fCurValue = 36.5f;
        regions[slot].stAlarmRecovery.fCurValue = 2.0f;
        page.SetSingleAlarmParam(slot, &regions[slot]);
    }
    page.Reset();
    // The rule set below names regions 12 and 21, which were enabled above. The option update
    // comes between the two steps, before the rule refers to them.
    page.UpdateMultiAlarmROIOption();
    MultiAlarmRowParam rule;
    rule.bEnable = true;
    rule.nRegionOne = 12;
    rule.nRegionTwo = 21;
    rule.nAlarmSource = 3;
    rule.stAlarmReference.fCurValue = 5.0f;
    page.SetMultiAlarmParam(0, &rule);
    page.resize(kPage);
    page.show();
    // Visibility and final geometry exist only once the window is up. The short wait after it lets
    // pending layout and paint events run before anything is measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QTest::qWait(50);
    // Each entry describes one text that does not fit, so an empty list is the pass and the joined
    // list is the failure message.
    const QStringList cut = TextFit::overflows(&page);
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    expectButtonsEndWithTheSeparators(&page, { "SingleExpandButton", "MultiExpandButton" });
    save(&page, QStringLiteral("AlarmFeature_%1").arg(QLatin1String(GetParam())));
}

TEST_P(ThermalScreens, DisplayPageWithWindowsOn)
{
    DisplayFeature page;
    // The slots are passed out of ascending order on purpose of coverage: the page may not rely on
    // being told about regions from low to high.
    for (int slot : { 21, 3, 12 })
        page.SetROIChooseEnable(slot, true);
    page.UpdateROIOption();
    page.SetOtherParam(true, 2);
    DisplayWindowParam windows[DisplayFeature::kWindows];
    // Windows 0 and 2 show region 21 with value types 0 and 3, and window 4 shows region 12 with
    // type 0. Windows 1 and 3 keep their defaults, so rows that are on and off stand next to each
    // other.
    for (int n : { 0, 2, 4 }) {
        windows[n].bEnable = true;
        windows[n].nRegionID = n == 4 ? 12 : 21;
        windows[n].nValueType = n == 2 ? 3 : 0;
    }
    // The whole array is passed without a length, so it must have kWindows entries.
    page.SetDisplayWindowParam(windows);
    page.resize(kPage);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QTest::qWait(50);
    const QStringList cut = TextFit::overflows(&page);
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    // It stands on the alarm page's background, where the skin's text
    // colours are meant to be read.
    const QImage image = page.grab().toImage();
    const QColor ground
        = Custom::getDataBaseColor(QStringLiteral("TestTemperature_AlarmItemWidget_Background")).color();
    // Points near the top left, bottom left and bottom right corners of a 340 by 1000 page; they
    // have to move if kPage changes. Comparing name() compares the "#rrggbb" text and so ignores
    // alpha.
    for (const QPoint& at : { QPoint(5, 5), QPoint(5, 990), QPoint(330, 990) })
        EXPECT_EQ(image.pixelColor(at).name(), ground.name()) << at.x() << "," << at.y();
    expectButtonsEndWithTheSeparators(&page, { "BasicExpandButton", "WindowExpandButton" });
    save(&page, QStringLiteral("DisplayFeature_%1").arg(QLatin1String(GetParam())));
}

TEST_P(ThermalScreens, RegionListRows)
{
    // On the region list's colours, as the screening tool shows it.
    QListWidget list;
    // The three colours are read from the skin that SetUp loaded, so the style sheet has to be
    // built anew in each run.
    list.setStyleSheet(
        QStringLiteral("QListWidget { background:%1; border:1px solid %2; } "
                       "QListWidget::item:selected { background:%3; }")
            .arg(Custom::getDataBaseColor(
                     QStringLiteral("TestTemperature_TestTemperatureWidget_ListROI_Background"))
                     .color()
                     .name(),
                Custom::getDataBaseColor(
                    QStringLiteral("TestTemperature_TestTemperatureWidget_ListROI_Border"))
                    .color()
                    .name(),
                Custom::getDataBaseColor(
                    QStringLiteral("TestTemperature_TestTemperatureWidget_ListROI_SelectBackground"))
                    .color()
                    .name()));
    // One slot for each branch of the choice below: 3 is a point, 13 a polygon, 20 the line and 21
    // the circle.
    for (int slot : { 3, 13, 20, 21 }) {
        // Giving the list as parent inserts the item at once, which setItemWidget needs; the list
        // then owns both the item and the row widget.
        auto* item = new QListWidgetItem(&list);
        // The item has no text of its own, so without a hint the row would not get the widget's
        // height. Four rows of 68 take 272 of the list's 300 pixels.
        item->setSizeHint(QSize(260, 68));
        const ROIActionType kind = slot <= 9 ? ROI_ACTION_POINT
            : slot <= 19                     ? ROI_ACTION_POLYGON
            : slot == 20                     ? ROI_ACTION_LINE
                                             : ROI_ACTION_CIRCLE;
        auto* row = new ROIEditItemWidget(slot, kind);
        row->SetTempCheckState(true, false, true);
        // Slot 13 is the second row, the one selected below, so the picture shows the buttons on
        // the selection colour.
        row->SetBtnVisible(slot == 13);
        list.setItemWidget(item, row);
    }
    list.setCurrentRow(1);
    list.resize(280, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QTest::qWait(50);
    const QStringList cut = TextFit::overflows(&list);
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    save(&list, QStringLiteral("ROIEditItemWidget_%1").arg(QLatin1String(GetParam())));
}

TEST_P(ThermalScreens, TemperatureWindowPageLive)
{
    // The feature panel's page, at the width of the dock's page column,
    // with every window on, one alarmed and the curve drawn.
    TempWindowDisplayWidget page;
    DisplayWindowParam windows[TempWindowDisplayWidget::kWindows];
    const int regions[] = { 3, 12, 20, 21, 15 };
    // Value types run 0, 1, 2, 3 and back to 0 for window 4, so each of the four is shown at least
    // once.
    for (int i = 0; i < TempWindowDisplayWidget::kWindows; ++i) {
        windows[i].nWindowID = i;
        windows[i].bEnable = true;
        windows[i].nRegionID = regions[i];
        windows[i].nValueType = i % 4;
    }
    TempRegionRowParam alarmed;
    alarmed.bAlarm = true;
    alarmed.nAlarmSource = 1;
    alarmed.nAlarmCondition = 1;
    alarmed.stAlarmReference.fCurValue = 30.5f;
    TempRegionRowParam curve;
    curve.bAlarm = true;
    curve.nAlarmSource = 0;
    curve.nAlarmCondition = 0;
    curve.stAlarmReference.fCurValue = 37.5f;
    // Keys are region numbers, not window numbers: 12 is shown by window 1 and 15 by window 4.
    // Windows 0, 2 and 3 have no entry. The map holds plain pointers to the two locals above.
    QMap<int, TempRegionRowParam*> map { { 12, &alarmed }, { 15, &curve } };
    page.updateLabelInfo(windows, map);
    // Windows 0 to 3 get a number each, among them a negative and a four-digit one to stretch the
    // text. Window 4 gets the curve samples instead.
    page.updateCurrentData(0, 365);
    page.updateCurrentData(1, 287);
    page.updateCurrentData(2, -125);
    page.updateCurrentData(3, 1034);
    QVector<float> samples;
    // The sine argument runs from 0 to about 15, a little over two periods, and the samples stay
    // between 34 and 38. They therefore cross the 37.5 given as the reference for region 15.
    for (int i = 0; i < 600; ++i)
        samples.append(36.0f + 2.0f * float(std::sin(i / 40.0)));
    page.updateCurveData(4, samples, true, QDateTime::currentDateTime().addSecs(-300));
    page.resize(330, 760);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QTest::qWait(50);
    // Window 1 shows region 12, so this holds only if the map entry was matched by region and not
    // by window index.
    EXPECT_TRUE(page.Item(1)->IsAlarm());
    const QStringList cut = TextFit::overflows(&page);
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    save(&page, QStringLiteral("TempWindowDisplayWidget_%1").arg(QLatin1String(GetParam())));
}

// A row of the page is of fixed width: the longest value kinds, alarm
// conditions and values still show whole, side by side, each row of the
// table in both row kinds (a value row and the curve row).
TEST_P(ThermalScreens, TemperatureWindowRowsHoldTheirLongestTexts)
{
    // Each entry pairs another region with another value kind; the values include a negative one
    // and one above a thousand.
    const struct {
        int region, kind, condition;
        float threshold, value;
    } rows[] = {
        { 0, 0, 0, 10.0f, 54.8f },
        { 13, 3, 1, 100.5f, -125.3f },
        { 9, 1, 0, 37.5f, 1034.6f },
        { 21, 2, 2, 0.0f, 22.5f },
    };
    for (const auto& r : rows) {
        for (int index : { 0, 4 }) {
            // The row is a window of its own here, so no page layout can stretch it and hide a
            // text that is too long for the fixed width.
            WindowDisplayItemWidget row(index);
            row.SetROIName(r.region);
            row.SetSourceType(r.kind);
            row.SetAlarmParam(r.condition, r.threshold);
            row.SetCurrentTemp(r.value);
            row.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
            QTest::qWait(20);
            // Eight combinations share these checks, so every message carries the one that failed.
            const std::string at = QStringLiteral("row %1, region %2, value %3")
                                       .arg(index)
                                       .arg(r.region)
                                       .arg(double(r.value))
                                       .toStdString();
            const QStringList cut = TextFit::overflows(&row);
            EXPECT_TRUE(cut.isEmpty()) << at << "\n" << cut.join("\n").toStdString();
            auto* source = row.findChild<QWidget*>(QStringLiteral("SourceLabel"));
            auto* alarm = row.findChild<QWidget*>(QStringLiteral("AlarmLabel"));
            auto* value = row.findChild<QWidget*>(QStringLiteral("ValueLabel"));
            // The pointers are used right below; a renamed label must stop the test here instead
            // of crashing it.
            ASSERT_TRUE(source && alarm && value);
            // A hidden label's geometry says nothing about what is on screen, so without a visible
            // alarm text the source label is the last text before the value. right() is the last
            // column inside a widget, hence the strict comparison below.
            const int textsEnd = alarm->isVisible() ? alarm->geometry().right() : source->geometry().right();
            if (alarm->isVisible())
                EXPECT_LE(source->geometry().right(), alarm->geometry().left()) << at;
            EXPECT_LT(textsEnd, value->geometry().left()) << at;
            EXPECT_LE(value->geometry().right(), row.width()) << at;
            // Still a big figure beside the smaller texts.
            EXPECT_GE(value->font().pixelSize(), 16) << at;
        }
    }
}

// Runs each ThermalScreens case once per entry of kSkins, so a skin added to that array is tested
// without a change here.
INSTANTIATE_TEST_SUITE_P(Skins, ThermalScreens, ::testing::ValuesIn(SkinFiles::kSkins));

// The Chinese texts in the same fixed widths.
TEST(ThermalScreensChinese, BothPagesFitTheirTexts)
{
    // Declared first, so it is destroyed last: both pages are gone before the skin and language
    // scope ends.
    SkinFiles::Scope scope("Default", QStringLiteral("CH"));
    ASSERT_TRUE(scope.ok());
    AlarmFeature alarms;
    TempRegionRowParam region;
    region.bEnable = true;
    region.bAlarm = true;
    alarms.SetSingleAlarmParam(14, &region);
    alarms.UpdateMultiAlarmROIOption();
    MultiAlarmRowParam rule;
    rule.bEnable = true;
    alarms.SetMultiAlarmParam(2, &rule);
    DisplayFeature display;
    display.SetROIChooseEnable(14, true);
    display.UpdateROIOption();
    DisplayWindowParam windows[DisplayFeature::kWindows];
    windows[1].bEnable = true;
    windows[4].bEnable = true;
    display.SetDisplayWindowParam(windows);
    // The casts give the list one element type; pointers to two different classes would not
    // deduce. Both pages are shown before the common wait, so one wait serves both.
    for (QWidget* page : { static_cast<QWidget*>(&alarms), static_cast<QWidget*>(&display) }) {
        page->resize(kPage);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    }
    QTest::qWait(50);
    for (QWidget* page : { static_cast<QWidget*>(&alarms), static_cast<QWidget*>(&display) }) {
        const QStringList cut = TextFit::overflows(page);
        EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    }
    save(&alarms, QStringLiteral("AlarmFeature_Default_CH"));
    save(&display, QStringLiteral("DisplayFeature_Default_CH"));
}
