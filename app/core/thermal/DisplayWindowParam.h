#pragma once

// One temperature display window of a camera view: which statistic of
// which region it shows. The view holds five, numbered 0 to 4; the last one
// feeds the temperature curve. Not a camera feature: it lives in the view
// only. The thermal tool and the temperature-window page change the fields
// in place on the GUI thread, one whole field at a time, while the camera's
// processing side reads them.
struct DisplayWindowParam {
    DisplayWindowParam();
    void ResetDefaultValue();

    int nWindowID; // -1 until the view numbers it
    bool bEnable;
    int nRegionID; // region 0 to 21, index into the measurement list
    int nValueType; // 0 maximum, 1 minimum, 2 average, 3 variation
};
