#pragma once

#include <VeskCameraControl.h>

#include <QList>
#include <QPoint>

// The kind of a measurement region; a thermal camera's slots 0 to 9 are
// points, 10 to 19 polygons, 20 the line and 21 the circle.
enum ROIActionType {
    ROI_ACTION_POINT = 0,
    ROI_ACTION_POLYGON = 1,
    ROI_ACTION_LINE = 2,
    ROI_ACTION_CIRCLE = 3,
};

// One measurement region of a thermal camera as the screening tool edits
// it: its shape in camera pixels of the full frame, what the camera's
// overlay shows of it and its own alarm rule. The records of a camera
// belong to its view (keyed by region number), which deletes them.
struct TempRegionRowParam {
    TempRegionRowParam();
    // Every field back to its default except the points, which stay.
    void ResetDefaultValue();

    bool bEnable;
    int nRegionID; // the selector entry 0 to 21; -1 until read from the camera
    int nROIType; // an ROIActionType; -1 none yet
    int nRadius; // circle radius in camera pixels; -1 none
    QList<QPoint> listPoint; // the point, the polygon's vertices, the line's ends or the circle's centre
    bool bMaxTemp;
    bool bMinTemp;
    bool bAvgTemp;
    bool bAlarm;
    int nAlarmSource; // 0 maximum, 1 minimum, 2 average, 3 variation
    int nAlarmCondition; // 0 above, 1 below
    // Value and allowed range as the camera reports them; writes send only
    // the current value. The default ranges stand until the camera is read.
    _VESKCC_FLOATVALUE_T stAlarmReference;
    _VESKCC_FLOATVALUE_T stAlarmRecovery;
};
