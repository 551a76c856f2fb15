/*
 * Declares a slider that holds two 64-bit values, moved with the mouse or stepped from code, on
 * top of the painted slider it inherits.
 */
#pragma once

#include "skinkit/CustomDrawSlider.h"

// Painted range slider with two handles; only a grabbed handle moves.
class SKINKIT_EXPORT CustomTwoHandleSlider : public CustomDrawSlider {
    Q_OBJECT
public:
    explicit CustomTwoHandleSlider(QWidget* parent = nullptr);
    ~CustomTwoHandleSlider() override;

    void cInitValue(qint64 first, qint64 second);
    void cIncreaseCurrentHandle();
    void cDecreaseCurrentHandle();
    void cSetLargeValue(qint64 value);
    void cSetLittleValue(qint64 value);
    qint64 cLargeValue() const;
    qint64 cLittleValue() const;
    qint64 cSecondValue() const;
    int cCurrentHandle() const;

    void initStyleOption() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The sign of the delta gives the direction, so one routine can serve both kinds of step.
    void stepCurrentHandle(qint64 delta);
};
