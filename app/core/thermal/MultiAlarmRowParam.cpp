#include "MultiAlarmRowParam.h"

namespace {
constexpr int kRegionCount = 22;
}

MultiAlarmRowParam::MultiAlarmRowParam()
{
    ResetDefaultValue();
}

void MultiAlarmRowParam::ResetDefaultValue()
{
    nRuleID = -1;
    bEnable = false;
    nRegionOne = -1;
    nRegionTwo = -1;
    nAlarmSource = 0;
    nAlarmCondition = 0;
    stAlarmReference = _VESKCC_FLOATVALUE_T {};
    stAlarmReference.fCurValue = 0.0f;
    stAlarmReference.fMax = 10000.0f;
    stAlarmReference.fMin = -273.0f;
}

int MultiAlarmRowParam::RegionToCamera(int region)
{
    return region >= 0 && region < kRegionCount ? region + 1 : 0;
}

int MultiAlarmRowParam::RegionFromCamera(long long value)
{
    return value >= 1 && value <= kRegionCount ? int(value - 1) : -1;
}
