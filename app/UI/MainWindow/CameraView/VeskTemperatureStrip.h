#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class CustomLabel;
class QWidget;

// The colour strip over a thermal camera's image: a vertical bar showing
// the camera's palette, with the whole-image temperatures written above and
// below it. It is no widget itself: its bar and two labels are children of
// the given parent (the preview), each in a window of its own; the camera
// view lays it out within the preview, shows and hides it, and deletes it. While shown, it takes the bar's
// picture from the camera's "PalettesMode" every 500 ms. GUI thread only.
class VeskTemperatureStrip : public QObject {
public:
    static constexpr int kLabelWidth = 50;
    static constexpr int kLabelHeight = 20;
    static constexpr int kPaletteMs = 500;

    VeskTemperatureStrip(long camId, QWidget* parent);
    ~VeskTemperatureStrip() override;

    void SetVisible(bool visible);
    bool IsVisible() const { return m_bVisible; }
    // The area the strip lives in; the geometry keeps to it.
    void SetMaxRect(int width, int height);
    // The bar at (x, y), w x h, with a label centred above and below it,
    // all moved into the area; an area too short for the three has the
    // labels at its top and bottom and the bar shortened between them.
    void SetCurrentGem(int x, int y, int width, int height);
    // Temperatures in tenths of a degree.
    void SetCurrentTemp(float lower, float upper);
    void OnTimerUpdate();

    // "37.0℃" for 370 tenths of a degree.
    static QString TemperatureText(float tenths);
    // The bar's picture of a palette number.
    static QString PalettePicture(int palette);

    CustomLabel* colorBar() const { return m_pColorBar; }
    CustomLabel* upperLabel() const { return m_pUpperLabel; }
    CustomLabel* lowerLabel() const { return m_pLowerLabel; }
    const QTimer& timer() const { return m_timer; }

private:
    bool m_bVisible = true;
    long m_lCameraID;
    int m_nMaxWidth = 0;
    int m_nMaxHeight = 0;
    QTimer m_timer;
    CustomLabel* m_pColorBar = nullptr;
    CustomLabel* m_pLowerLabel = nullptr;
    CustomLabel* m_pUpperLabel = nullptr;
};
