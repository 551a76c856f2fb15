#pragma once

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QVector>
#include <QWidget>

class IVeskTempWindowDisplay;
struct DisplayWindowParam;
struct TempRegionRowParam;

// Feeds the temperature display-window panel without knowing whether it
// exists. The bound panel implements IVeskTempWindowDisplay; a widget that
// does not is refused when bound (logged), and the calls are dropped.
// The label information points at the caller's records and is passed on the
// GUI thread only; the other calls may come from any thread.
class TempWindowDisplayTools {
public:
    TempWindowDisplayTools() = delete;

    static void boundDisplayWidget(QWidget* panel);
    static void removeDisplayWidget();
    static QWidget* displayWidget();

    static void updateLabelInfo(DisplayWindowParam* window, QMap<int, TempRegionRowParam*>& regions);
    // value in tenths of a degree
    static void updateCurrentData(int index, int value);
    static void updateCurveData(int index, const QVector<float>& values, bool reset, QDateTime time);

private:
    // The bound page, null while none is bound or after it was destroyed.
    static IVeskTempWindowDisplay* page();

    static QPointer<QWidget> m_pDisplayWidget;
    // The same object as m_pDisplayWidget, valid while that is not null.
    static IVeskTempWindowDisplay* m_pDisplayPage;
};
