#include "DisplayWindowParam.h"

DisplayWindowParam::DisplayWindowParam()
{
    ResetDefaultValue();
}

void DisplayWindowParam::ResetDefaultValue()
{
    nWindowID = -1;
    bEnable = false;
    nRegionID = 0;
    nValueType = 0;
}
