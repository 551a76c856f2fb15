#pragma once

#include <QWidget>

class CustomSlider;
class QHBoxLayout;
class QPropertyLineEdit;

// One integer with a range and an increment, set with a slider and a
// number field beside it. It reports the value the user settled on (a
// released slider, or a number entered), snapped to the increment grid that
// starts at the minimum. GUI thread only.
class QIntegerParamSetCtrl : public QWidget {
    Q_OBJECT
public:
    explicit QIntegerParamSetCtrl(QWidget* parent = nullptr);
    ~QIntegerParamSetCtrl() override;

    void SetRange(int minimum, int maximum);
    void SetInc(int increment);
    // Shows the value without reporting it.
    void SetValue(int value);
    int GetValue() const;

    CustomSlider* slider() const { return m_pSlider; }
    QPropertyLineEdit* lineEdit() const { return m_pLineEdit; }

signals:
    void SigValueChanged(int nValue);

public slots:
    void OnValueChanged(int value);
    void OnSliderReleased();
    void OnIntegerPropertyChanged();

private:
    bool build();

    int m_nLastValue = -1;
    int m_nIncrement = 1;
    int m_nMinimum = 0;
    int m_nMaximum = 0;
    CustomSlider* m_pSlider = nullptr;
    QPropertyLineEdit* m_pLineEdit = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
};
