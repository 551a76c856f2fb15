// The thermal records the camera view, the temperature-window page and the
// screening tool share: their defaults, their resets and the camera's
// numbering of the regions a two-region rule compares.
#include "DisplayWindowParam.h"
#include "MultiAlarmRowParam.h"
#include "TempRegionRowParam.h"

#include <gtest/gtest.h>

namespace {

// The arguments run current, maximum, minimum. The reserved words must be zero too, so a reset
// that restores only the three floats fails for a row that had filled them.
void expectRange(const _VESKCC_FLOATVALUE_T& v, float current, float maximum, float minimum)
{
    EXPECT_FLOAT_EQ(v.fCurValue, current);
    EXPECT_FLOAT_EQ(v.fMax, maximum);
    EXPECT_FLOAT_EQ(v.fMin, minimum);
    for (uint32_t word : v.nReserved)
        EXPECT_EQ(word, 0u);
}

TEST(ThermalRecords, RegionResetKeepsThePointsOnly)
{
    TempRegionRowParam fresh;
    EXPECT_TRUE(fresh.listPoint.isEmpty());
    EXPECT_EQ(fresh.nRegionID, -1);
    // The ranges stand until a camera has been read.
    expectRange(fresh.stAlarmReference, 0.0f, 10000.0f, -273.0f);
    expectRange(fresh.stAlarmRecovery, 1.0f, 5.0f, 1.0f);

    // Each field gets a value other than its default first; otherwise the checks after the reset
    // would pass even if the reset did nothing.
    TempRegionRowParam row;
    row.listPoint = { QPoint(1, 2), QPoint(30, 40), QPoint(5, 60) };
    row.bEnable = true;
    row.nRegionID = 12;
    row.nROIType = ROI_ACTION_POLYGON;
    row.nRadius = 17;
    row.bMaxTemp = row.bMinTemp = row.bAvgTemp = row.bAlarm = true;
    row.nAlarmSource = 3;
    row.nAlarmCondition = 1;
    row.stAlarmReference = { 55.5f, 300.0f, -20.0f, 0.5f, { 1, 2, 3, 4 } };
    row.stAlarmRecovery = { 2.0f, 3.0f, 1.5f, 0.0f, { 9, 9, 9, 9 } };
    row.ResetDefaultValue();
    // The points are the one thing a reset leaves in place, in their order.
    EXPECT_EQ(row.listPoint, (QList<QPoint> { QPoint(1, 2), QPoint(30, 40), QPoint(5, 60) }));
    EXPECT_FALSE(row.bEnable);
    EXPECT_EQ(row.nRegionID, -1);
    EXPECT_EQ(row.nROIType, -1);
    EXPECT_EQ(row.nRadius, -1);
    EXPECT_FALSE(row.bMaxTemp || row.bMinTemp || row.bAvgTemp || row.bAlarm);
    EXPECT_EQ(row.nAlarmSource, 0);
    EXPECT_EQ(row.nAlarmCondition, 0);
    expectRange(row.stAlarmReference, 0.0f, 10000.0f, -273.0f);
    expectRange(row.stAlarmRecovery, 1.0f, 5.0f, 1.0f);
}

TEST(ThermalRecords, RuleAndWindowDefaults)
{
    MultiAlarmRowParam rule;
    rule.nRuleID = 2;
    rule.bEnable = true;
    rule.nRegionOne = 4;
    rule.nRegionTwo = 9;
    rule.stAlarmReference.fCurValue = 80.0f;
    rule.ResetDefaultValue();
    EXPECT_EQ(rule.nRuleID, -1);
    EXPECT_FALSE(rule.bEnable);
    EXPECT_EQ(rule.nRegionOne, -1);
    EXPECT_EQ(rule.nRegionTwo, -1);
    expectRange(rule.stAlarmReference, 0.0f, 10000.0f, -273.0f);

    DisplayWindowParam window;
    EXPECT_EQ(window.nWindowID, -1) << "until the view numbers it";
    window.nWindowID = 3;
    window.bEnable = true;
    window.nRegionID = 21;
    window.nValueType = 3;
    window.ResetDefaultValue();
    EXPECT_EQ(window.nWindowID, -1);
    EXPECT_FALSE(window.bEnable);
    // A window falls back to region 0, whereas region rows and rules fall back to -1.
    EXPECT_EQ(window.nRegionID, 0);
    EXPECT_EQ(window.nValueType, 0);
}

TEST(ThermalRecords, TheCameraNumbersTheComparedRegionsFromOne)
{
    // Regions 0 to 21 are written one higher, so 2 becomes 3 and 21 becomes 22. Anything outside
    // that range, such as 22 or -5, is written as 0, which stands for no region.
    const struct Case {
        int region;
        int written;
    } writes[] = { { -1, 0 }, { 0, 1 }, { 2, 3 }, { 21, 22 }, { 22, 0 }, { -5, 0 } };
    for (const Case& c : writes)
        EXPECT_EQ(MultiAlarmRowParam::RegionToCamera(c.region), c.written) << c.region;
    // The reverse direction: 1 to 22 are read one lower, and anything else gives -1. The two
    // tables agree, as 2 is written as 3 and read back as 2, and -1 is written as 0 and read back
    // as -1. The last case is a value too wide for a 32-bit int.
    const struct Read {
        long long value;
        int region;
    } reads[] = { { 3, 2 }, { 0, -1 }, { 1, 0 }, { 22, 21 }, { 23, -1 }, { -1, -1 }, { 1LL << 40, -1 } };
    for (const Read& c : reads)
        EXPECT_EQ(MultiAlarmRowParam::RegionFromCamera(c.value), c.region) << c.value;
}

} // namespace
