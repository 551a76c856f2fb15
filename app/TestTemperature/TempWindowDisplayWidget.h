#pragma once

#include <DisplayWindowParam.h>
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
// update functions by name. GUI thread only.
class TempWindowDisplayWidget : public QWidget {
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
    Q_INVOKABLE void updateLabelInfo(
        DisplayWindowParam* pWindows, QMap<int, TempRegionRowParam*>& mapRegions);
    // Tenths of a degree; windows outside 0 to 4 are ignored.
    Q_INVOKABLE void updateCurrentData(int nWindow, int nValue);
    // Only window 4 draws a curve; the others are ignored.
    Q_INVOKABLE void updateCurveData(
        int nWindow, const QVector<float>& vecData, bool bReset, QDateTime start);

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
