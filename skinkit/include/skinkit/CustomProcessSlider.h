#pragma once

#include "skinkit/CustomDrawSlider.h"

// Painted slider with a handle and a second, marked value (the dot).
class SKINKIT_EXPORT CustomProcessSlider : public CustomDrawSlider {
    Q_OBJECT
public:
    explicit CustomProcessSlider(QWidget* parent = nullptr);
    ~CustomProcessSlider() override;

    void cInitValue(qint64 dot, qint64 handle);
    void cSetHandleValue(qint64 value);
    qint64 cHandleValue() const;
    void cSetDotValue(qint64 value);
    qint64 cDotValue() const;
    void cSetShowDot(bool show);

    void initStyleOption() override;
};
