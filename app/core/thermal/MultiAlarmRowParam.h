#pragma once

#include <VeskCameraControl.h>

// One alarm rule of a thermal camera that compares two regions. The
// screening tool owns these records.
struct MultiAlarmRowParam {
    MultiAlarmRowParam();
    void ResetDefaultValue();

    // The camera numbers the compared regions from 1, with 0 for none: the
    // value written for a region number (-1 none), and the region number of
    // a value read. Values the camera cannot mean give none.
    static int RegionToCamera(int region);
    static int RegionFromCamera(long long value);

    int nRuleID; // the selector entry the rule was read from; -1 none
    bool bEnable;
    int nRegionOne; // region 0 to 21; -1 none
    int nRegionTwo;
    int nAlarmSource; // 0 maximum, 1 minimum, 2 average, 3 variation
    int nAlarmCondition; // 0 above, 1 below
    _VESKCC_FLOATVALUE_T stAlarmReference;
};
