#include "TempRegionRowParam.h"

TempRegionRowParam::TempRegionRowParam()
{
    ResetDefaultValue();
}

void TempRegionRowParam::ResetDefaultValue()
{
    bEnable = false;
    nRegionID = -1;
    nROIType = -1;
    nRadius = -1;
    bMaxTemp = false;
    bMinTemp = false;
    bAvgTemp = false;
    bAlarm = false;
    nAlarmSource = 0;
    nAlarmCondition = 0;
    stAlarmReference = _VESKCC_FLOATVALUE_T {};
    stAlarmReference.fCurValue = 0.0f;
    stAlarmReference.fMax = 10000.0f;
    stAlarmReference.fMin = -273.0f;
    stAlarmRecovery = _VESKCC_FLOATVALUE_T {};
    stAlarmRecovery.fCurValue = 1.0f;
    stAlarmRecovery.fMax = 5.0f;
    stAlarmRecovery.fMin = 1.0f;
}
