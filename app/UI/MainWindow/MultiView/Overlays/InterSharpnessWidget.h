#pragma once

#include <skinkit/CustomWidget.h>

#include <QRect>

class QTimer;

// The ring gauge under the recording information: a ring filled clockwise
// from twelve o'clock by the sharpness percent it holds, with the number in
// its middle. The overlay moves the ring's square (centred while the
// information above is shown, to the right otherwise).
//
// Nothing in the program measures sharpness yet, so the value stays at 0
// unless someone sets it; the refresh timer runs while the gauge is shown,
// as the place a measure will hook in. GUI thread only.
class InterSharpnessWidget : public CustomWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 500;
    // Sixteenths of a degree for a full turn and for twelve o'clock.
    static constexpr int kFullCircle = 5760;
    static constexpr int kTwelveOClock = 1440;

    InterSharpnessWidget(QWidget* parent, long cameraId);
    ~InterSharpnessWidget() override;

    QRect GaugeRect() const { return m_rcGauge; }
    void SetGaugeRect(const QRect& rect);
    int SharpnessValue() const { return m_nValue; }
    // Percent; values outside 0..100 are clamped.
    void SetSharpnessValue(int percent);
    QTimer* refreshTimer() const { return m_pRefreshTimer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    long m_lCameraID;
    QRect m_rcGauge { QPoint(128, 6), QPoint(179, 57) };
    int m_nValue = 0;
    QTimer* m_pRefreshTimer = nullptr;
};
