#pragma once

#include "VeskCameraPanel.h"

class CustomLabel;
class CustomSlider;
class CustomSpinBox;

// The "Bandwidth Adjuster" panel: the received bandwidth and lost packets
// of every grabbing GigE camera, and per camera a spin box of the wanted
// bandwidth, which sets the camera's inter-packet delay ("GevSCPD"). A
// floating slider under the focused spin box offers the same value.
class VeskBandwidthAdjustWidget : public VeskCameraPanel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 5;
    static constexpr int kSpinColumn = 2;

    explicit VeskBandwidthAdjustWidget(QWidget* parent = nullptr);

    // The inter-packet delay that gives a wanted bandwidth (Mbps) at a
    // packet size; false for a bandwidth of 0 or less, which has none.
    static bool delayForBandwidth(qint64 packetSize, int bandwidth, qint64& delay);

    CustomSpinBox* spinBox(int row) const;
    CustomSlider* bandwidthSlider() const { return m_pBandwidthSlider; }

public slots:
    void addNamedCameraRow(long id, const QString& name) override;
    void removeCameraRow(long id) override;
    // Range and value of a camera's spin box, as the camera has them now;
    // filling writes nothing to any camera.
    void setBandwidthData(long id, unsigned int value, unsigned int minimum, unsigned int maximum);
    void OnBandwidthValueChanged(int bandwidth);
    void OnSpinboxForceIn();
    void OnSpinboxForceOut();
    void OnBandWidthSliderForceOut();
    void OnBandWidthSliderChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void initUI();
    void setTitle();
    // The row whose spin box is the widget, -1 when none.
    int rowOfSpinBox(const QObject* spin) const;

    CustomSlider* m_pBandwidthSlider = nullptr;
    CustomLabel* m_pHintIcon = nullptr;
    CustomLabel* m_pHintLabel = nullptr;
};
