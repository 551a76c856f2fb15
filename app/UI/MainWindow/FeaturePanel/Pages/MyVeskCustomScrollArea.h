#pragma once

#include "VeskCustomScrollArea.h"

class QWheelEvent;

// The blending scroll area whose wheel scrolling can be switched off: a page
// turns it off while the pointer is over a child that uses the wheel itself,
// so that the wheel works there without moving the page. While off, a wheel
// event is taken as handled and goes nowhere else. GUI thread only.
class MyVeskCustomScrollArea : public VeskCustomScrollArea {
    Q_OBJECT
public:
    explicit MyVeskCustomScrollArea(QWidget* parent = nullptr);

    void setWheelEnable(bool enable) { m_bWheelEnable = enable; }
    bool isWheelEnable() const { return m_bWheelEnable; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_bWheelEnable = true;
};
