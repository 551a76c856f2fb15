#pragma once

#include <skinkit/CustomMainWindow.h>

#include <QPointer>
#include <QRect>

class CrossHelperConfig;
class CustomCheckBox;
class CustomLabel;
class CustomPushButton;
class CustomRadioButton;
class CustomSpinBox;
class QButtonGroup;
class VeskRectRoundWidget;

// The pop-up in which the user edits a cross line's settings: coordinate
// system, position, thickness, centring, colour and zoom about the cross.
// Every change goes into the settings object at once; the overlay that opens
// the editor repaints on SigCrossParameterChange and places itself anew on
// SigCrossCoorChanged, and writes the file when the pop-up closes.
//
// The settings object belongs to the overlay; once it is gone every handler
// does nothing. GUI thread only.
class VeskCrossHelperWidgetEditor : public CustomMainWindow {
    Q_OBJECT
public:
    static constexpr int kMinLabelWidth = 44;

    VeskCrossHelperWidgetEditor(CrossHelperConfig* config, QWidget* parent = nullptr);

    // Loads the settings into the controls, the position limited to the
    // bounds; emits nothing.
    void updateData(const QRect& bounds);
    void updateText();

    // ---- the controls, for tests and screenshots ----
    CustomRadioButton* windowCoorBox() const { return m_pWidgetCoor; }
    CustomRadioButton* imageCoorBox() const { return m_pImageCoor; }
    CustomSpinBox* xSpinBox() const { return m_pX; }
    CustomSpinBox* ySpinBox() const { return m_pY; }
    CustomSpinBox* thicknessSpinBox() const { return m_pThickness; }
    CustomPushButton* centerButton() const { return m_pCenterBtn; }
    CustomCheckBox* zoomCenterBox() const { return m_pZoomBox; }
    VeskRectRoundWidget* colorSwatch() const { return m_pSwatch; }
    // The six labels of the value column, in the order of the rows.
    QList<CustomLabel*> valueLabels() const;

signals:
    void SigCrossParameterChange();
    void SigCrossCoorChanged();

public slots:
    void on_SpinBoxValueChange(int value);
    void on_CheckBox(int state);
    void on_Clicked();
    void on_BtnGroupClicked(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initUI();
    void connectSignals(bool on);
    void pickColor();
    void fitLabelHeights();

    QPointer<CrossHelperConfig> m_pConfig;
    CustomRadioButton* m_pWidgetCoor = nullptr;
    CustomRadioButton* m_pImageCoor = nullptr;
    QButtonGroup* m_pCoorGroup = nullptr;
    CustomSpinBox* m_pX = nullptr;
    CustomSpinBox* m_pY = nullptr;
    CustomSpinBox* m_pThickness = nullptr;
    CustomPushButton* m_pCenterBtn = nullptr;
    VeskRectRoundWidget* m_pSwatch = nullptr;
    CustomCheckBox* m_pZoomBox = nullptr;
    CustomLabel* m_pWindowLabel = nullptr;
    CustomLabel* m_pImageLabel = nullptr;
    CustomLabel* m_pXLabel = nullptr;
    CustomLabel* m_pYLabel = nullptr;
    CustomLabel* m_pThicknessLabel = nullptr;
    CustomLabel* m_pPositionLabel = nullptr;
    CustomLabel* m_pColorLabel = nullptr;
    CustomLabel* m_pZoomLabel = nullptr;
};
