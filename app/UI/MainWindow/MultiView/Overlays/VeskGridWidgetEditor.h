#pragma once

#include <skinkit/CustomMainWindow.h>

class CustomComboBox;
class CustomLabel;
class CustomSpinBox;
class VeskRectRoundWidget;

// The pop-up that chooses the grid's spacing (30, 60, 90 or a custom value
// of 10 to 200) and colour. It changes the local configuration at once,
// without an OK step, and announces every change of spacing or colour with
// sigGridChanged. GUI thread only.
class VeskGridWidgetEditor : public CustomMainWindow {
    Q_OBJECT
public:
    static constexpr int kCustomMin = 10;
    static constexpr int kCustomMax = 200;
    static constexpr int kCustomIndex = 3;
    static constexpr int kHeightPreset = 90;
    static constexpr int kHeightCustom = 128;

    explicit VeskGridWidgetEditor(QWidget* parent = nullptr);

    void initValue();
    void updateText();
    void updateSize();

    CustomComboBox* spacingCombo() const { return m_pCombo; }
    CustomSpinBox* customSpinBox() const { return m_pSpinBox; }
    CustomLabel* spacingLabel() const { return m_pSpacingLabel; }
    CustomLabel* sizeLabel() const { return m_pSizeLabel; }
    CustomLabel* colorLabel() const { return m_pColorLabel; }
    VeskRectRoundWidget* colorSwatch() const { return m_pSwatch; }

signals:
    void sigGridChanged();

public slots:
    void onComboChanged(int index);
    void onValueChanged(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void initUI();
    void pickColor();

    CustomLabel* m_pSpacingLabel = nullptr;
    CustomComboBox* m_pCombo = nullptr;
    CustomLabel* m_pSizeLabel = nullptr;
    CustomSpinBox* m_pSpinBox = nullptr;
    CustomLabel* m_pColorLabel = nullptr;
    VeskRectRoundWidget* m_pSwatch = nullptr;
};
