// The rows and pages in Chinese: their texts come from the program's
// released translation, in the contexts of the classes that show them, and
// the region kind words from the "QObject" context.

#include "SkinFiles.h"

#include <AlarmFeature.h>
#include <DisplayFeature.h>
#include <MultiAlarmItemWidget.h>
#include <ROIEditItemWidget.h>
#include <SingleAlarmItemWidget.h>
#include <TempRegionTitle.h>
#include <TempWindowWidget.h>

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>

#include <gtest/gtest.h>

namespace {

// A missing label is reported and then read as an empty text, so the caller's comparison fails as
// well and the remaining checks still run.
QString text(QWidget* parent, const char* name)
{
    auto* label = parent->findChild<CustomLabel*>(QLatin1String(name));
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
}

} // namespace

TEST(ThermalTexts, RowsAndPagesSpeakChinese)
{
    // Has to come before the first widget and stay until the last one is gone.
    SkinFiles::Scope scope("Default", QStringLiteral("CH"));
    ASSERT_TRUE(scope.ok());

    struct Case {
        int slot;
        QString title;
    };
    // The number counts within the kind: slot 12 is polygon 2, because polygons start at slot 10,
    // while 20 and 21 are the single line and circle, both 0.
    const Case titles[] = {
        { 4, QStringLiteral("4.\u70b9") },
        { 12, QStringLiteral("2.\u591a\u8fb9\u5f62") },
        { 20, QStringLiteral("0.\u7ebf") },
        { 21, QStringLiteral("0.\u5706") },
    };
    for (const Case& c : titles)
        EXPECT_EQ(GetTitleContent(c.slot), c.title) << c.slot;

    ROIEditItemWidget region(13, ROI_ACTION_POLYGON);
    // Taken by position among the row's labels, so adding a label before this one shifts the
    // index.
    EXPECT_EQ(region.findChildren<CustomLabel*>().at(1)->text(), QStringLiteral("3.\u591a\u8fb9\u5f62"));
    EXPECT_EQ(region.findChildren<CustomCheckBox*>().at(2)->text(), QStringLiteral("\u5e73\u5747"));

    SingleAlarmItemWidget single(2, ROI_ACTION_POINT);
    EXPECT_EQ(text(&single, "PointTempLabel"), QStringLiteral("\u70b9\u6e29\u5ea6"));
    EXPECT_EQ(text(&single, "RecoveryLabel"), QStringLiteral("\u6062\u590d\u5bb9\u5dee"));

    MultiAlarmItemWidget rule(1);
    EXPECT_EQ(text(&rule, "TitleLabel"),
        QStringLiteral("\u89c4\u5219"
                       "1"));

    DisplayFeature display;
    // Window titles count from one, so index 4 reads 5.
    EXPECT_EQ(text(display.window(4), "TitleLabel"), QStringLiteral("5.\u66f2\u7ebf"));
    auto* overlap = display.findChild<CustomComboBox*>(QStringLiteral("OverlapComboBox"));
    ASSERT_NE(overlap, nullptr);
    EXPECT_EQ(overlap->itemText(1), QStringLiteral("\u76f8\u673a"));

    AlarmFeature alarms;
    bool found = false;
    // The heading is looked for by its text in any label of the page, so the check does not depend
    // on an object name or on the label order.
    for (CustomLabel* label : alarms.findChildren<CustomLabel*>())
        found = found || label->text() == QStringLiteral("\u5355\u533a\u57df\u62a5\u8b66");
    EXPECT_TRUE(found);
}
