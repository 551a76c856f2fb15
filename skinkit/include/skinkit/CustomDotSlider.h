#pragma once

#include "skinkit/CustomDrawSlider.h"

// Painted slider with level dots and the tips "Low", "Middle", "High".
class SKINKIT_EXPORT CustomDotSlider : public CustomDrawSlider {
    Q_OBJECT
public:
    explicit CustomDotSlider(QWidget* parent = nullptr);
    ~CustomDotSlider() override;

    void cSetDotCount(int count);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setLevelTexts();
};
