#pragma once

#include <DisplayWindowParam.h>
#include <IVeskTempWindowDisplay.h>
#include <TempRegionRowParam.h>

#include <QDateTime>
#include <QMap>
#include <QVector>
#include <QWidget>

class WindowDisplayItemWidget;

// The feature panel's "Temperature Window" page: the five temperature
// display windows of the current thermal camera, one row each, shown while
// the window is enabled; the last row draws the temperature curve. The
// panel makes it once and switches it to a camera with ResetCamaraID; the
// camera view feeds it through TempWindowDisplayTools, which calls the three
// update functions of its IVeskTempWindowDisplay. GUI thread only.
class TempWindowDisplayWidget : public QWidget, public IVeskTempWindowDisplay {
    Q_OBJECT
public:
    static constexpr int kWindows = 5;

    // Throws std::bad_alloc when a row cannot be made.
    explicit TempWindowDisplayWidget(QWidget* parent = nullptr);
    ~TempWindowDisplayWidget() override;

    // Relabels the rows from the camera view of the camera, if it has one.
    void ResetCamaraID(long lCameraID);
    long CameraID() const { return m_lCameraID; }

    // The five windows (index = window number) and the region records by
    // region number.
    void updateLabelInfo(DisplayWindowParam* pWindows, QMap<int, TempRegionRowParam*>& mapRegions) override;
    // Tenths of a degree; windows outside 0 to 4 are ignored.
    void updateCurrentData(int nWindow, int nValue) override;
    // Only window 4 draws a curve; the others are ignored.
    void updateCurveData(int nWindow, const QVector<float>& vecData, bool bReset, QDateTime start) override;

    WindowDisplayItemWidget* Item(int nWindow) const { return m_vecItems.value(nWindow, nullptr); }

protected:
    void changeEvent(QEvent* event) override;

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitSignals();
    bool InitLayout();
    void Release();

    long m_lCameraID = -1;
    QVector<WindowDisplayItemWidget*> m_vecItems;
};
