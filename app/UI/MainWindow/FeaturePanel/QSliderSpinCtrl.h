#pragma once

#include <QWidget>

class CustomLineEdit;
class CustomSlider;
class QHBoxLayout;

// A horizontal slider with a text field beside it, for integers or, in
// mode 1, for values with two decimals (the slider then counts hundredths).
class QSliderSpinCtrl : public QWidget {
    Q_OBJECT
public:
    QSliderSpinCtrl(QWidget* parent, int mode);
    ~QSliderSpinCtrl() override;

    void SetRange(float min, float max);
    void SetMaxValue(int v);
    void SetInc(int v);
    void SetUpdateFlage(bool quiet);
    void SetValue(float x);
    // In slider units (hundredths in mode 1).
    int inc() const { return m_nStep; }
    int minValue() const { return m_nMin; }
    int maxValue() const { return m_nMax; }
    void Release();

    CustomSlider* slider() const { return m_pSlider; }
    CustomLineEdit* edit() const { return m_pEdit; }

signals:
    void SigChanged(float nValue);

public slots:
    void OnSliderValueChanged(int v);
    void OnEditValueChanged();

private:
    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    int OnIncCtrol(int v) const;
    QString textOf(float v) const;
    void showText(float v);

    int m_nMode = 0;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nStep = 1;
    bool m_bQuiet = false;
    // The value the text field shows, put back over text that is not a number.
    float m_fShown = 0.0f;
    CustomSlider* m_pSlider = nullptr;
    CustomLineEdit* m_pEdit = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
};
