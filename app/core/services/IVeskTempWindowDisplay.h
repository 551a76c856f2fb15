#pragma once

#include <QDateTime>
#include <QMap>
#include <QVector>

struct DisplayWindowParam;
struct TempRegionRowParam;

// What the temperature-window forwarder (TempWindowDisplayTools) calls on
// the feature panel's temperature-window page. The page implements it and is
// bound to the forwarder as its widget. GUI thread only.
class IVeskTempWindowDisplay {
public:
    // Relabels the rows from the five windows (index = window number) and
    // the region records by region number.
    virtual void updateLabelInfo(DisplayWindowParam* pWindows, QMap<int, TempRegionRowParam*>& mapRegions)
        = 0;
    // The current value of a window, in tenths of a degree.
    virtual void updateCurrentData(int nWindow, int nValue) = 0;
    // The temperature curve of a window, whether it was just cut, and the
    // time its stretch began.
    virtual void updateCurveData(int nWindow, const QVector<float>& vecData, bool bReset, QDateTime start)
        = 0;

protected:
    // The page is a widget owned by its parent, never deleted through this
    // interface.
    ~IVeskTempWindowDisplay() = default;
};
