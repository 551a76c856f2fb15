#pragma once

#include "skinkit/Custom.h"
#include "skinkit/CustomWidget.h"
#include "skinkit/SkinkitExport.h"

class CustomProcessSlider;
class CustomSpinBox64;
class CustomSliderSpinBoxPrivate;

// A 64-bit spin box and a painted slider editing one value together. The
// slider sits to the left of the spin box, or pops up under it while it has
// focus; one pop-up at most is open in the whole process.
class SKINKIT_EXPORT CustomSliderSpinBox : public CustomWidget {
    Q_OBJECT
public:
    enum SliderPosition : int { SliderBeside = 0, SliderPopup = 1 };
    Q_ENUM(SliderPosition)

    explicit CustomSliderSpinBox(QWidget* parent = nullptr,
        Custom::CommonStyleSelector selector = Custom::Default, SliderPosition position = SliderBeside);
    ~CustomSliderSpinBox() override;

    void cSetRange(qint64 min, qint64 max);
    void cSetValue(qint64 value);
    qint64 cGetValue() const;
    void cSetInc(qint64 inc);
    void cSetSpinBoxWidth(int width);

    CustomProcessSlider* getSlider() const;
    CustomSpinBox64* getSpinBox() const;
    // The window the slider pops up in; null in beside mode.
    QWidget* cPopupWindow() const;
    bool cIsPopupOpen() const;

signals:
    void sigValueChanged();
    void sigReleaseValueChanged();

private:
    friend class CustomSliderSpinBoxPrivate;
    CustomSliderSpinBoxPrivate* d;
};
